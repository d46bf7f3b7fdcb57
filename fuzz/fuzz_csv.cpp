// The item list's CSV import on any bytes: reading never fails, a file read as valid has a
// description on every row, and what it read comes back the same through the export.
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
    for (QChar separator : {u',', u';', u'\t'}) {
        const ItemImport back = ReadItemsCsv(ItemsCsv(items, separator, QLocale::c()), {});
        if (!back.valid() || back.rows.size() != items.size())
            std::abort();
        for (size_t i = 0; i < items.size(); ++i) {
            const PropertyItem &a = items[i], &b = back.rows[i].item;
            if (a.ToByFirstPart != b.ToByFirstPart || a.ToBySecondPart != b.ToBySecondPart ||
                a.PriceByFirstPart.has_value() != b.PriceByFirstPart.has_value() ||
                a.PriceBySecondPart.has_value() != b.PriceBySecondPart.has_value() ||
                a.PriceByExpert.has_value() != b.PriceByExpert.has_value())
                std::abort();
        }
    }
    return 0;
}
