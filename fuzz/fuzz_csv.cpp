// The item list's CSV import on any bytes: reading never fails, a file read as valid has a
// description on every row, and what it read comes back the same through the export, values
// to the last digit.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ItemImport import = ReadItemsCsv(bytes, {});
    if (!import.valid())
        return 0;
    std::vector<PropertyItem> items;
    for (const ImportedRow &row : import.rows) {
        if (row.item.Description.trimmed().isEmpty())
            std::abort();
        items.push_back(row.item);
    }
    // The separators a locale's export uses; the amounts read back without a doubt.
    const std::pair<QChar, QLocale> exports[] = {{u',', QLocale::c()}, {u';', QLocale(QLocale::Russian, QLocale::Russia)}};
    for (const auto &[separator, locale] : exports) {
        const ItemImport back = ReadItemsCsv(ItemsCsv(items, separator, locale), {});
        if (!back.valid() || back.rows.size() != items.size())
            std::abort();
        for (size_t i = 0; i < items.size(); ++i) {
            const PropertyItem &a = items[i], &b = back.rows[i].item;
            if (a.ToByFirstPart != b.ToByFirstPart || a.ToBySecondPart != b.ToBySecondPart ||
                a.PriceByFirstPart != b.PriceByFirstPart || a.PriceBySecondPart != b.PriceBySecondPart ||
                a.PriceByExpert != b.PriceByExpert)
                std::abort();
        }
    }
    return 0;
}
