/*
 * Keeps a copy of the first division row and its rowid, and emits changed() after each open or
 * close. An empty table still counts as open, with no row and a rowId of -1.
 */
#include "data/uDivisionQuery.h"

#include "data/dmCon.h"
#include "data/uSqlite.h"

namespace {

// The star does not bring an implicit rowid along, so it is asked for under a name that column()
// can look up.
constexpr auto SqlSelectDivision = "SELECT rowid AS _rowid, * FROM division";
constexpr auto RowIdColumn = "_rowid";

} // namespace

TDivisionQuery::TDivisionQuery(sql::Database &db, QObject *parent) : QObject(parent), m_db(db) {}

TDivisionQuery::TDivisionQuery(TconDm &dm, QObject *parent) : TDivisionQuery(dm.uc(), parent) {}

void TDivisionQuery::open()
{
    sql::Statement st(m_db, SqlSelectDivision, sql::Work::Read);
    // Cleared before reading, so a refresh that finds no row does not keep the old one.
    m_row.reset();
    m_rowId = -1;
    if (st.next()) {
        const int id = st.column("ID");
        DivisionRow row;
        // A NULL ID stays unset, apart from an empty text.
        if (!st.isNull(id))
            row.ID = st.text(id);
        row.FirstPart = st.text(st.column("FirstPart"));
        row.FirstAddress = st.text(st.column("FirstAddress"));
        row.SecondPart = st.text(st.column("SecondPart"));
        row.SecondAddress = st.text(st.column("SecondAddress"));
        m_row = row;
        m_rowId = st.int64(st.column(RowIdColumn));
    }
    m_open = true;
    emit changed();
}

void TDivisionQuery::close()
{
    m_open = false;
    m_row.reset();
    m_rowId = -1;
    emit changed();
}

void TDivisionQuery::refresh()
{
    if (m_open)
        open();
}
