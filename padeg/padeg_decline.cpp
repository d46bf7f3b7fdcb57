// padeg-decline "Иванов Иван Иванович" 5 [m|f]
// Declines a full name with libpadeg and prints the result, for checking names by hand, as
// the program would write it: a name with a letter outside Windows-1251, which the library
// cannot read, is printed as it was typed, undeclined, with a note on standard error.
// Case numbers: 1 nominative, 2 genitive, 3 dative, 4 accusative, 5 instrumental, 6 prepositional.
// The sex: m (a man), f (a woman); without it the library finds it from the name.

#include "cp1251.h"
#include "padeg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s \"Surname First-name Patronymic\" [case 1-6, default 5] [m|f]\n", argv[0]);
        return 2;
    }
    int padegCase = 5;
    if (argc >= 3) {
        const std::string text = argv[2];
        if (text.size() != 1 || text[0] < '0' || text[0] > '9') {
            std::fprintf(stderr, "%s: the case is a number from 1 to 6\n", argv[0]);
            return 2;
        }
        padegCase = text[0] - '0';
    }
    int32_t sex = PADEG_SEX_FROM_NAME;
    if (argc == 4) {
        if (std::strcmp(argv[3], "m") == 0)
            sex = PADEG_SEX_MALE;
        else if (std::strcmp(argv[3], "f") == 0)
            sex = PADEG_SEX_FEMALE;
        else {
            std::fprintf(stderr, "%s: the sex is m or f\n", argv[0]);
            return 2;
        }
    }
    const std::u32string typed = padeg::fromUtf8(argv[1]);
    const std::string name = padeg::encodeCp1251(typed);
    if (padeg::decodeCp1251(name) != typed) {
        std::fprintf(stderr, "%s: a letter outside Windows-1251: the name stays as typed\n", argv[0]);
        std::printf("%s\n", argv[1]);
        return 0;
    }
    std::vector<char> buffer(name.size() + 10);
    int32_t length = int32_t(buffer.size());
    int32_t code = GetFIOPadegFSASSex(name.c_str(), sex, padegCase, buffer.data(), &length);
    if (code == PADEG_BUFFER_SMALL && length > int32_t(buffer.size())) {
        buffer.resize(size_t(length));
        code = GetFIOPadegFSASSex(name.c_str(), sex, padegCase, buffer.data(), &length);
    }
    if (code != PADEG_OK) {
        std::fprintf(stderr, "error %d\n", code);
        return 1;
    }
    std::printf("%s\n", padeg::toUtf8(padeg::decodeCp1251(std::string(buffer.data(), size_t(length)))).c_str());
    return 0;
}
