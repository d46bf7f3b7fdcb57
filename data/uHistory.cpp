#include "data/uHistory.h"

#include "config/uLocalization.h"

namespace {

constexpr char DetailsTable[] = "case_details";

// A name from the file, quoted as an SQL identifier.
QByteArray Quoted(const QByteArray &name)
{
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

std::string_view View(const QByteArray &text) { return {text.constData(), size_t(text.size())}; }

bool TableExists(sql::Database &db, const QByteArray &table)
{
    sql::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", sql::Work::Read);
    st.bind(1, QString::fromUtf8(table));
    return st.next();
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
        text = "INSERT INTO " + Quoted(table) + " (rowid";
        for (const auto &column : target->columns)
            text += ", " + Quoted(column.first);
        text += ") VALUES (?";
        for (size_t i = 0; i < target->columns.size(); ++i)
            text += ", ?";
        text += ")";
    }
    sql::Statement st(db, View(text), sql::Work::Write);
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

QString RowImage::text(const char *column) const
{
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
        row.after = ReadRow(m_db, row.table, row.rowid);
        if (row.before != row.after)
            changed.push_back(std::move(row));
    }
    m_step.rows = std::move(changed);
    for (const RowChange &row : m_step.rows) {
        if (row.table == "property") {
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
    bool details = false;
    for (const RowChange &row : step.rows)
        details = details || row.table == DetailsTable;
    // Going forward the table may not be there yet; going back it must be, or the rows are gone.
    if (details && !TableExists(db, DetailsTable)) {
        if (back)
            throw StepConflict(Text("sMsgStepChanged"));
        db.exec("CREATE TABLE case_details (Key TEXT PRIMARY KEY, Value TEXT)", sql::Work::Write);
    }
    // Undo in the reverse order of the writes, so rows that depend on each other come back in turn.
    auto replay = [&](const RowChange &row) {
        const auto &expected = back ? row.after : row.before;
        const auto &target = back ? row.before : row.after;
        const auto current = ReadRow(db, row.table, row.rowid);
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
    if (back && step.madeDetailsTable) {
        bool empty;
        {
            sql::Statement count(db, "SELECT count(*) FROM case_details", sql::Work::Read);
            empty = count.next() && count.int64(0) == 0;
        }
        if (empty)
            db.exec("DROP TABLE case_details", sql::Work::Write);
    }
    transaction.commit();
}
