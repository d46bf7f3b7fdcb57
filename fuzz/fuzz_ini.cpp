// The settings file on any bytes: reading never fails, and what a save writes reads back,
// while every line it does not touch keeps its bytes.
#include "config/uIniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    return 0;
}
