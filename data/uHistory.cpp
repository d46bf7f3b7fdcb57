/*
 * Keeps rows of the calculation as images, column by column, and uses them to take a change back
 * or make it again. The recorder reads a row's image when it is named and once more at the finish,
 * and drops the row if the two agree. The replay checks the file against the image on the side it
 * leaves and writes the one on the side it goes to. Rows are found by table name and rowid
 * throughout. The recorder works inside its caller's transaction, while the replay opens and
 * commits its own.
 */
#include "data/uHistory.h"

#include "config/uLocalization.h"

namespace {

// A name from the file, quoted as an SQL identifier.
QByteArray Quoted(const QByteArray &name)
{
    // Identifiers cannot be bound as parameters, so they go into the statement's text; a quote
    // inside is doubled: a"b becomes "a""b".
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// Borrows the bytes without copying: the view of a temporary must not outlive the full expression
// it is made in.
std::string_view View(const QByteArray &text) { return {text.constData(), size_t(text.size())}; }

// The statement that makes a table of our own, or null for any other table.
const char *OwnTableStatement(const QByteArray &table)
{
    if (table == DetailsTable)
        return "CREATE TABLE case_details (Key TEXT PRIMARY KEY, Value TEXT)";
    if (table == ItemDetailsTable)
        return "CREATE TABLE item_details (ItemID CHAR(36) PRIMARY KEY, Kind INTEGER, Identifier TEXT, "
               "Acquired TEXT, TitleDocument TEXT, Creditor TEXT, Notes TEXT, OwnBecause TEXT)";
    if (table == OwnPropertyTable)
        // The columns of `property`, so that an item moves between the two as it is.
        return "CREATE TABLE own_property (ID CHAR(36) PRIMARY KEY, Description VARCHAR(255), "
               "ToByFirstPart TINYINT(1), ToBySecondPart TINYINT(1), PriceByFirstPart REAL, "
               "PriceBySecondPart REAL, PriceByExpert REAL)";
    if (table == ItemSharesTable)
        return "CREATE TABLE item_shares (ItemID CHAR(36) PRIMARY KEY, FirstPartShare TEXT)";
    // Null also tells ReplayStep that a table is not ours to make or drop.
    return nullptr;
}

// Brings the row from `current` to `target` (either may be absent).
void WriteRow(sql::Database &db, const QByteArray &table, qint64 rowid, const std::optional<RowImage> &current,
              const std::optional<RowImage> &target)
{
    if (!target) {
        if (!current)
            return;
        sql::Statement st(db, View("DELETE FROM " + Quoted(table) + " WHERE rowid = ?"), sql::Work::Write);
        st.bind(1, rowid).run();
        return;
    }
    QByteArray text;
    if (current) {
        text = "UPDATE " + Quoted(table) + " SET ";
        for (size_t i = 0; i < target->columns.size(); ++i)
            text += (i ? ", " : "") + Quoted(target->columns[i].first) + " = ?";
        text += " WHERE rowid = ?";
    } else {
        // The row gets its former rowid back, because recorded changes find it by that number. For
        // columns A and B the text ends (rowid, "A", "B") VALUES (?, ?, ?).
        text = "INSERT INTO " + Quoted(table) + " (rowid";
        for (const auto &column : target->columns)
            text += ", " + Quoted(column.first);
        text += ") VALUES (?";
        for (size_t i = 0; i < target->columns.size(); ++i)
            text += ", ?";
        text += ")";
    }
    sql::Statement st(db, View(text), sql::Work::Write);
    // Parameters count from 1 and follow the text above: the rowid comes first in an INSERT, last
    // in an UPDATE.
    int index = 0;
    if (!current)
        st.bind(++index, rowid);
    for (const auto &column : target->columns)
        st.bind(++index, column.second);
    if (current)
        st.bind(++index, rowid);
    st.run();
}

} // namespace

bool TableExists(sql::Database &db, const QByteArray &table)
{
    sql::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", sql::Work::Read);
    st.bind(1, QString::fromUtf8(table));
    return st.next();
}

bool EnsureOwnTable(sql::Database &db, const QByteArray &table)
{
    const char *statement = OwnTableStatement(table);
    // False has two meanings here: the table is not one of ours, or it is already there.
    if (!statement || TableExists(db, table))
        return false;
    db.exec(statement, sql::Work::Write);
    return true;
}

QString RowImage::text(const char *column) const
{
    // Column names match without regard to case, as in SQLite. A value stored as anything but
    // text, such as a number, also gives a null text.
    for (const auto &[name, value] : columns)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return value.storage == sql::Storage::Text ? QString::fromUtf8(value.bytes) : QString();
    return {};
}

std::optional<RowImage> ReadRow(sql::Database &db, const QByteArray &table, qint64 rowid)
{
    sql::Statement st(db, View("SELECT * FROM " + Quoted(table) + " WHERE rowid = ?"), sql::Work::Read);
    st.bind(1, rowid);
    if (!st.next())
        return std::nullopt;
    RowImage image;
    const int count = st.columnCount();
    image.columns.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        image.columns.emplace_back(st.columnName(i), st.value(i));
    return image;
}

TableImage ReadTable(sql::Database &db, const QByteArray &table)
{
    // The fixed order lets two images of a table be compared row against row; column 0 is the
    // rowid and stays out of the image.
    sql::Statement st(db, View("SELECT _rowid_, * FROM " + Quoted(table) + " ORDER BY _rowid_"), sql::Work::Read);
    TableImage rows;
    const int count = st.columnCount();
    while (st.next()) {
        RowImage image;
        image.columns.reserve(size_t(count - 1));
        // The columns after the rowid, named as ReadRow names them.
        for (int i = 1; i < count; ++i)
            image.columns.emplace_back(st.columnName(i), st.value(i));
        rows.emplace_back(st.int64(0), std::move(image));
    }
    return rows;
}

void TStepRecorder::touch(const char *table, qint64 rowid)
{
    // Only the first naming counts: reading again after a write would replace the original state
    // with a changed one.
    if (m_touched.contains({table, rowid}))
        return;
    m_touched.insert({table, rowid});
    m_step.rows.push_back({table, rowid, ReadRow(m_db, table, rowid), std::nullopt});
}

void TStepRecorder::touchNew(const char *table, qint64 rowid)
{
    m_touched.insert({table, rowid});
    m_step.rows.push_back({table, rowid, std::nullopt, std::nullopt});
}

DataStep TStepRecorder::finish()
{
    std::vector<RowChange> changed;
    for (RowChange &row : m_step.rows) {
        // Read once at the end, so several writes to one row fold into a single change. A row both
        // added and deleted within the step is absent on both sides and drops out.
        row.after = ReadRow(m_db, row.table, row.rowid);
        if (row.before != row.after)
            changed.push_back(std::move(row));
    }
    m_step.rows = std::move(changed);
    if (m_subject) {
        m_step.subject = *m_subject;
        return std::move(m_step);
    }
    for (const RowChange &row : m_step.rows) {
        if (row.table == "property" || row.table == OwnPropertyTable) {
            // A deleted row has only its earlier image. One of the two is present, since rows
            // absent from both were dropped above.
            m_step.subject = (row.after ? row.after : row.before)->text("Description");
            break;
        }
    }
    return std::move(m_step);
}

void ReplayStep(sql::Database &db, const DataStep &step, StepDirection direction)
{
    const bool back = direction == StepDirection::Back;
    sql::Transaction transaction(db, sql::Work::Write);
    // Going forward a table of our own may not be there yet; going back it must be, or the
    // rows are gone.
    for (const RowChange &row : step.rows) {
        // Done before any row is replayed, because ReadRow needs the table to exist.
        if (!OwnTableStatement(row.table) || TableExists(db, row.table))
            continue;
        if (back)
            throw StepConflict(Text("sMsgStepChanged"));
        EnsureOwnTable(db, row.table);
    }
    // Undo in the reverse order of the writes, so rows that depend on each other come back in turn.
    auto replay = [&](const RowChange &row) {
        // For an added row, before is absent: going back expects the after image and deletes the
        // row, going forward expects no row and inserts it.
        const auto &expected = back ? row.after : row.before;
        const auto &target = back ? row.before : row.after;
        const auto current = ReadRow(db, row.table, row.rowid);
        // Every column is compared, also those the step left alone. Rows replayed earlier in the
        // loop are still uncommitted when this throws.
        if (current != expected)
            throw StepConflict(Text("sMsgStepChanged"));
        WriteRow(db, row.table, row.rowid, current, target);
    };
    if (back)
        for (auto it = step.rows.rbegin(); it != step.rows.rend(); ++it)
            replay(*it);
    else
        for (const RowChange &row : step.rows)
            replay(row);
    for (const QByteArray &table : back ? step.madeTables : std::vector<QByteArray>{}) {
        if (!OwnTableStatement(table) || !TableExists(db, table))
            continue;
        bool empty;
        {
            // The inner block ends the count's statement before the DROP, which SQLite refuses
            // while a read of the table is still open.
            sql::Statement count(db, View("SELECT count(*) FROM " + Quoted(table)), sql::Work::Read);
            empty = count.next() && count.int64(0) == 0;
        }
        if (empty)
            db.exec(View("DROP TABLE " + Quoted(table)), sql::Work::Write);
    }
    transaction.commit();
}
