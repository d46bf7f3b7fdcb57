// The calculation file opener on mutated small calculations: opening, reading the board and
// writing may refuse a file with DolmiraError, and must neither crash nor hang.
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uDivisionQuery.h"
#include "data/uPropertyQuery.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One folder serves every input of the process, so each run has to clear what the one before
    // it left.
    static QTemporaryDir dir;
    // The static initialiser runs once, before the first TconDm is made, so the limit is already
    // set when a database opens.
    static const bool limited = [] {
        sql::Database::setDefaultTimeLimit(std::chrono::milliseconds(200));
        return true;
    }();
    (void)limited;
    const QString path = dir.filePath(QStringLiteral("fuzz.dop"));
    // SQLite keeps its journal and shared memory beside the database; a leftover from the previous
    // input could be applied to this one and make a result impossible to reproduce.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    {
        // The inner scope closes the file, and so flushes it, before the board opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TconDm dm;
    TBoard board(dm);
    try {
        if (!board.Open(path, TBoard::Access::Edit))
            return 0;
        board.Show(DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        for (const PropertyItem &item : board.WholeSection(Grid::Centre).rows()) {
            (void)ShadeOf(item);
            (void)NumberText(item.Price.value_or(0));
        }
        (void)board.Payment();
        // An empty grid has no front entry to take, so the move is tried only when there is one.
        if (!board.Section(Grid::Centre).entries().empty())
            board.Move(board.Section(Grid::Centre).entries().front().rowid, Grid::First);
        PropertyItem item;
        item.Description = QStringLiteral("fuzz");
        dm.insertProperty(item);
        // The current division's row id is passed when the query stands on a row, otherwise -1.
        dm.postDivision({QVariant(), QStringLiteral("A"), {}, QStringLiteral("B"), {}},
                        dm.divisionQ()->row() ? dm.divisionQ()->rowId() : -1);
    } catch (const DolmiraError &) {
    }
    return 0;
}
