// The calculation file opener on mutated small calculations: opening, reading the board and
// writing may refuse a file with DolmiraError, and must neither crash nor hang.
#include "../config/uConfig.h"
#include "../config/uErrors.h"
#include "../data/dmCon.h"
#include "../data/uBoard.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const bool limited = [] {
        sql::Database::setDefaultTimeLimit(std::chrono::milliseconds(200));
        return true;
    }();
    (void)limited;
    const QString path = dir.filePath(QStringLiteral("fuzz.dop"));
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TconDm dm;
    try {
        dm.OpenDB(path);
        if (!IsVersionCompatible(dm.settingsVersion(), QLatin1String(RequiredFileVersion)))
            return 0;
        const BoardQueries queries = BuildBoardQueries(FirstPartWish, ByExpert);
        dm.firstPropertyQ()->setSQL(queries.first);
        dm.propertyQ()->setSQL(queries.centre);
        dm.firstPropertyQ()->open();
        dm.propertyQ()->open();
        for (const PropertyItem &item : dm.propertyQ()->rows()) {
            (void)ShadeOf(item);
            (void)NumberText(item.Price.value_or(0));
        }
        if (!dm.propertyQ()->rows().empty())
            dm.setAllocation(dm.propertyQ()->rows().front().rowid, QStringLiteral("ToByFirstPart"), 1);
        PropertyItem item;
        item.Description = QStringLiteral("fuzz");
        dm.insertProperty(item);
        dm.postDivision({QVariant(), QStringLiteral("A"), {}, QStringLiteral("B"), {}},
                        dm.divisionQ()->row() ? dm.divisionQ()->rowId() : -1);
    } catch (const DolmiraError &) {
    }
    return 0;
}
