/*
 * Converts text between Windows-1251, UTF-8 and UTF-32, so that the declension code can work on
 * strings with one element per character. The Windows-1251 pair shares one table for the upper
 * half of the code page, while values below 0x80 map to themselves. No function reports an error:
 * a character missing from the code page becomes '?', and a UTF-8 byte that cannot start a
 * complete sequence becomes U+FFFD.
 */
#pragma once

// Windows-1251 <-> UTF-32, the single-byte text of the declension library's interface.

#include <string>
#include <string_view>

namespace padeg {

// Entry i belongs to byte 0x80 + i, so byte 0xC0 is entry 64, U+0410. Both directions rely on this
// order; 0xFFFD fills the place of an unassigned byte.
inline constexpr char32_t Cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

inline std::u32string decodeCp1251(std::string_view bytes)
{
    std::u32string text;
    text.reserve(bytes.size());
    // The bytes are taken as unsigned, since a signed char above 0x7F would give a negative index.
    for (unsigned char c : bytes)
        text.push_back(c < 0x80 ? char32_t(c) : Cp1251High[c - 0x80]);
    return text;
}

// Characters without a Windows-1251 form become '?'.
inline std::string encodeCp1251(std::u32string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            bytes.push_back(char(c));
            continue;
        }
        // Stays '?' unless the table has the character. U+FFFD is kept out of the match, or it
        // would find the filler entry.
        char out = '?';
        for (int i = 0; i < 128; ++i)
            if (Cp1251High[i] == c && c != 0xFFFD) {
                out = char(0x80 + i);
                break;
            }
        bytes.push_back(out);
    }
    return bytes;
}

// UTF-8 helpers for the rules files and the command-line tool.
inline std::u32string fromUtf8(std::string_view s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // Counts the continuation bytes from the lead byte; -1 marks a byte that cannot lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A bad lead byte, or a sequence cut off by the end, costs one byte, and decoding resumes
        // at the next.
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: for 0xD0 0x90, 0xD0 & 0x1F is 0x10, and (0x10 <<
        // 6) | 0x10 gives 0x410.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

inline std::string toUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace padeg
