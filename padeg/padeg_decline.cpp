// padeg-decline "Иванов Иван Иванович" 5
// Declines a full name with libpadeg and prints the result, for checking names by hand.
// Case numbers: 1 nominative, 2 genitive, 3 dative, 4 accusative, 5 instrumental, 6 prepositional.

#include "cp1251.h"
#include "padeg.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s \"Surname First-name Patronymic\" [case 1-6, default 5]\n", argv[0]);
        return 2;
    }
    const int padegCase = argc == 3 ? std::atoi(argv[2]) : 5;
    const std::string name = padeg::encodeCp1251(padeg::fromUtf8(argv[1]));
    std::vector<char> buffer(name.size() + 64);
    int32_t length = int32_t(buffer.size());
    const int32_t code = GetFIOPadegFSAS(name.c_str(), padegCase, buffer.data(), &length);
    if (code != PADEG_OK) {
        std::fprintf(stderr, "error %d\n", code);
        return 1;
    }
    std::printf("%s\n", padeg::toUtf8(padeg::decodeCp1251(std::string(buffer.data(), size_t(length)))).c_str());
    return 0;
}
