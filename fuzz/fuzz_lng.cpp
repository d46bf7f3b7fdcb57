// The language file reader on any bytes: it may refuse them with DolmiraError, nothing else.
#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const QList<LanguageSection> sections =
            ParseLanguageFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QStringLiteral("x.lng"));
        for (const LanguageSection &section : sections)
            (void)AnsiCodePage(section.lcid);
    } catch (const DolmiraError &) {
    }
    return 0;
}
