// The language file reader on any bytes, and the lookup of its texts: it may refuse them with
// DolmiraError, nothing else.
#include "config/uErrors.h"
#include "config/uLanguageFile.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const QList<LanguageSection> sections =
            ParseLanguageFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QStringLiteral("x.lng"));
        // A text is decoded when it is looked up: names of the input's own lines, as they stand
        // and in capitals, and names the shipped files have.
        QStringList names{QStringLiteral("smifile"), QStringLiteral("sAppName"), QStringLiteral("Ключ")};
        const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
        for (qsizetype from = 0; from < input.size() && names.size() < 24;) {
            const qsizetype end = input.indexOf('\n', from);
            const QByteArrayView line = input.sliced(from, (end < 0 ? input.size() : end) - from);
            if (const qsizetype eq = line.indexOf('='); eq > 0) {
                names << QString::fromLatin1(line.first(eq)).trimmed();
                names << names.last().toUpper();
            }
            from = end < 0 ? input.size() : end + 1;
        }
        for (const LanguageSection &section : sections) {
            (void)AnsiCodePage(section.lcid);
            for (const QString &name : std::as_const(names))
                (void)section.texts.text(name);
        }
    } catch (const DolmiraError &) {
    }
    return 0;
}
