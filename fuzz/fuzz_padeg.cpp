// GetFIOPadegFSAS on any name, case and capacity, with a guard region after the buffer: it
// must never write past the capacity it was given. Input: case byte, capacity byte, name.
#include "padeg/padeg.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace {

using Decline = int32_t (*)(const char *, int32_t, char *, int32_t *);

Decline library()
{
    // The library as the program loads it, with its rules beside it.
    static const Decline decline = [] {
        void *handle = dlopen(PADEG_LIBRARY, RTLD_NOW);
        return handle ? reinterpret_cast<Decline>(dlsym(handle, "GetFIOPadegFSAS")) : nullptr;
    }();
    if (!decline)
        std::abort();
    return decline;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t padeg = int32_t(data[0] % 8);
    const int32_t capacity = int32_t(data[1]);
    const std::string name(reinterpret_cast<const char *>(data + 2), size - 2);
    constexpr size_t Guard = 64;
    std::vector<char> buffer(size_t(capacity) + Guard, '\x5A');
    int32_t length = capacity;
    const int32_t rc = library()(name.c_str(), padeg, capacity ? buffer.data() : nullptr, &length);
    for (size_t i = size_t(capacity); i < buffer.size(); ++i)
        if (buffer[i] != '\x5A')
            std::abort(); // written past the capacity
    if (rc == 0 && (length < 0 || length > capacity))
        std::abort();
    if (rc == PADEG_BUFFER_SMALL && length <= capacity)
        std::abort(); // a result that does not fit reports the capacity that holds it
    if (rc != 0 && rc != PADEG_BUFFER_SMALL && length != capacity)
        std::abort(); // any other failure reports no length
    if (rc == PADEG_BUFFER_SMALL) {
        // The capacity it asks for holds the result.
        std::vector<char> room(size_t(length) + Guard, '\x5A');
        const int32_t asked = length;
        if (library()(name.c_str(), padeg, room.data(), &length) != 0 || length < 0 || length > asked)
            std::abort();
        for (size_t i = size_t(asked); i < room.size(); ++i)
            if (room[i] != '\x5A')
                std::abort();
    }
    return 0;
}
