// The item list's CSV import on any bytes, with the file deciding and with a separator and an
// encoding chosen: reading never fails, a file read as valid has on every row a description
// the editor could hold (no longer than its limit, no control character but a tab or a line
// break, nothing the encoding could not read), and what it read comes back the same through
// the export, values to the last digit.
#include "data/uItemCsv.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The column names of every language are looked for beside the program.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

namespace {

bool Holdable(const QString &description)
{
    if (description.trimmed().isEmpty() || description.size() > DescriptionLimit)
        return false;
    for (QChar c : description)
        if ((c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r') ||
            c == QChar(QChar::ReplacementCharacter))
            return false;
    return true;
}

void Check(const ItemImport &import)
{
    if (!import.valid())
        return;
    for (const ImportedRow &row : import.rows)
        if (!Holdable(row.item.Description))
            std::abort();
    const std::vector<DetailedItem> items = ImportedItems(import);
    // The separators a locale's export uses; the amounts, kinds and particulars read back
    // without a doubt.
    const std::pair<QChar, QLocale> exports[] = {{u',', QLocale::c()}, {u';', QLocale(QLocale::Russian, QLocale::Russia)}};
    for (const auto &[separator, locale] : exports) {
        const ItemImport back = ReadItemsCsv(ItemsCsv(items, separator, locale), {});
        if (!back.valid() || back.rows.size() != items.size())
            std::abort();
        for (size_t i = 0; i < items.size(); ++i) {
            const PropertyItem &a = items[i].item, &b = back.rows[i].item;
            if (a.Description != b.Description || a.ToByFirstPart != b.ToByFirstPart ||
                a.ToBySecondPart != b.ToBySecondPart || a.PriceByFirstPart != b.PriceByFirstPart ||
                a.PriceBySecondPart != b.PriceBySecondPart || a.PriceByExpert != b.PriceByExpert ||
                !(items[i].details == back.rows[i].details))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ItemImport import = ReadItemsCsv(bytes, {});
    Check(import);
    // The same bytes read as a choice of the preview would, the choice taken from the first byte.
    if (size > 0) {
        const QChar separators[] = {u',', u';', u'\t'};
        CsvChoice choice;
        choice.separator = separators[data[0] % 3];
        if (data[0] & 4)
            choice.encoding = data[0] & 8 ? CsvEncoding::Windows1251 : CsvEncoding::Utf8;
        Check(ReadItemsCsv(import, choice));
    }
    return 0;
}
