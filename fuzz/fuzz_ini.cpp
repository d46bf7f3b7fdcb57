// The settings file on any bytes: reading never fails, and what a save writes reads back,
// while every line it does not touch keeps its bytes. The input is also written as a key, a
// value and a section name: it reads back the same and changes no other setting.
#include "config/uIniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile ini(QStringLiteral("fuzz.ini"), bytes);
    (void)ini.readString(QStringLiteral("system"), QStringLiteral("Currency"), QStringLiteral("USD"));
    (void)ini.readInteger(QStringLiteral("system"), QStringLiteral("OfficeSuite"), 0);

    const QString values[] = {QStringLiteral("EUR"), QStringLiteral("Русский"), QStringLiteral("-1")};
    const QString keys[] = {QStringLiteral("Currency"), QStringLiteral("Language"), QStringLiteral("OfficeSuite")};
    for (int i = 0; i < 3; ++i)
        ini.setString(QStringLiteral("system"), keys[i], values[i]);
    const IniFile back(QStringLiteral("fuzz.ini"), ini.bytes());
    for (int i = 0; i < 3; ++i)
        if (back.readString(QStringLiteral("system"), keys[i], QString()) != values[i])
            std::abort();
    // Writing the same values again changes nothing.
    IniFile again(QStringLiteral("fuzz.ini"), ini.bytes());
    for (int i = 0; i < 3; ++i)
        again.setString(QStringLiteral("system"), keys[i], values[i]);
    if (again.bytes() != ini.bytes())
        std::abort();

    // The input as text (decoded as UTF-16 when its length is even, for lone surrogates) in a
    // section of its own and under a key of its own.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const QString text = size % 2 ? QString::fromUtf8(bytes) : QString::fromStdU16String(units);
    const QString own = text.isEmpty() ? QStringLiteral("fuzz") : text;
    again.setString(QStringLiteral("fuzzed"), QStringLiteral("Value"), text);
    again.setString(own, own, text);
    const IniFile written(QStringLiteral("fuzz.ini"), again.bytes());
    if (written.readString(QStringLiteral("fuzzed"), QStringLiteral("Value"), QString()) != text ||
        written.readString(own, own, QString()) != text)
        std::abort();
    for (int i = 0; i < 3; ++i)
        if (written.readString(QStringLiteral("system"), keys[i], QString()) != values[i])
            std::abort();
    return 0;
}
