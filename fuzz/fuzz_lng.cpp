// The language file reader on any bytes, and the lookup of its texts: it may refuse them with
// DolmiraError, nothing else.
#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const QList<LanguageSection> sections =
            ParseLanguageFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QStringLiteral("x.lng"));
        // A text is decoded when it is looked up: names the shipped files have, in other cases too.
        for (const LanguageSection &section : sections) {
            (void)AnsiCodePage(section.lcid);
            for (const char *name : {"smifile", "SMIFILE", "sAppName", "sWelcome", "sMsgLanguageFileMissing"})
                (void)section.texts.text(QString::fromLatin1(name));
            (void)section.texts.text(QStringLiteral("Ключ"));
        }
    } catch (const DolmiraError &) {
    }
    return 0;
}
