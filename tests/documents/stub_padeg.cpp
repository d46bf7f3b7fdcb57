// A stand-in for the declension library: answers with a configured code and text, and
// records what it was called with.

#include <cstdint>
#include <cstring>
#include <string>

namespace {
int32_t answerCode = 0;
std::string answerText;
int32_t answerLength = 0;
std::string lastName;
int32_t lastCase = 0, lastCapacity = 0, calls = 0;
int32_t needed = 0;   // a capacity below this answers "too small", asking for this one
int32_t lastSex = -9; // -9: the call without a sex
} // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT void StubConfigure(int32_t code, const char *text, int32_t length)
{
    answerCode = code;
    answerText = text ? text : "";
    answerLength = length;
}

EXPORT void StubNeeds(int32_t capacity) { needed = capacity; }

EXPORT int32_t StubLastSex() { return lastSex; }

EXPORT void StubLastCall(const char **name, int32_t *padeg, int32_t *capacity, int32_t *count)
{
    *name = lastName.c_str();
    *padeg = lastCase;
    *capacity = lastCapacity;
    *count = calls;
}

namespace {
int32_t answer(const char *fio, int32_t padeg, char *result, int32_t *length)
{
    ++calls;
    lastName = fio;
    lastCase = padeg;
    lastCapacity = *length;
    if (*length < needed) {
        *length = needed;
        return -3;
    }
    if (answerCode == 0) {
        std::memset(result, 'X', size_t(*length)); // anything past the reported length is not the result
        std::memcpy(result, answerText.data(), std::min(answerText.size(), size_t(*length)));
        *length = answerLength;
    }
    return answerCode;
}
} // namespace

EXPORT int32_t GetFIOPadegFSAS(const char *fio, int32_t padeg, char *result, int32_t *length)
{
    lastSex = -9;
    return answer(fio, padeg, result, length);
}

EXPORT int32_t GetFIOPadegFSASSex(const char *fio, int32_t sex, int32_t padeg, char *result, int32_t *length)
{
    lastSex = sex;
    return answer(fio, padeg, result, length);
}
