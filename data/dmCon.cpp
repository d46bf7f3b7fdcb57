/*
 * Keeps one calculation, an SQLite file, open in m_db and does its reading and writing for the
 * program. Opening closes the previous file, settles the journal mode and reads the version; the
 * property, division and export queries share that connection and must be closed before it. A
 * method that changes rows, replayStep aside, begins a transaction, has a TStepRecorder touch each
 * row before it is changed or just after it is inserted, and ends in commitStep, which commits and
 * then announces the step through stepWritten. Failures leave as exceptions before the commit.
 * Particulars and shares sit in extra tables joined to an item by its ID, made when first needed,
 * so readers check that a table exists.
 */
#include "data/dmCon.h"

#include "data/uDivisionQuery.h"
#include "data/uFileCopy.h"
#include "data/uPropertyQuery.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "config/uErrors.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// The star lets a settings table without a Version column still be read; readOpenedFile then looks
// the column up by name and reports its absence itself.
constexpr auto SqlSelectSettings = "SELECT * FROM settings";

// A null text for an empty one: what the user left empty is stored as NULL.
QString orNull(const QString &text) { return text.isEmpty() ? QString() : text; }

// The view borrows the bytes. A temporary passed here lives until the end of the full expression,
// long enough for a Statement's constructor call, but the view must not be kept in a variable.
std::string_view View(const QByteArray &text) { return {text.constData(), size_t(text.size())}; }

// Table names cannot be bound as parameters, so they are joined into the SQL text; coming from
// here, they are one of two fixed names and not user input.
QByteArray TableOf(ItemTable table) { return table == ItemTable::Own ? OwnPropertyTable : "property"; }

// The columns an item's row has in `property` and in "own_property" alike.
constexpr char ItemColumns[] =
    "ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, PriceBySecondPart, PriceByExpert";

// The particulars of a row read by SqlSelectItemDetails, from its second column on.
constexpr char SqlSelectItemDetails[] =
    "SELECT ItemID, Kind, Identifier, Acquired, TitleDocument, Creditor, Notes, OwnBecause FROM item_details";
// Columns count from 0 in the order of SqlSelectItemDetails, so a change to that list must be made
// here too. Column 0, the ItemID, is left to the callers, who use it as the key.
ItemDetails DetailsOf(const sql::Statement &st)
{
    ItemDetails details;
    // A NULL Kind is handed on as "no value" rather than as the 0 that SQLite gives when NULL is
    // read as an integer, so KindOf can tell the two apart.
    details.Kind = KindOf(st.isNull(1) ? std::nullopt : std::optional<qint64>(st.int64(1)));
    details.Identifier = st.text(2);
    details.Acquired = st.text(3);
    details.TitleDocument = st.text(4);
    details.Creditor = st.text(5);
    details.Notes = st.text(6);
    details.OwnBecause = st.text(7);
    return details;
}


// Binds an item's ID and particulars to a statement over "item_details" whose values are, in
// this order, ItemID, Kind, Identifier, Acquired, TitleDocument, Creditor, Notes, OwnBecause.
sql::Statement &BindDetails(sql::Statement &st, const QString &id, const ItemDetails &details)
{
    // Parameters count from 1 while result columns count from 0, so each number is one higher than
    // in DetailsOf: Kind is column 1 there and parameter 2 here. The statement is returned so that
    // the caller can chain run().
    return st.bind(1, id)
        .bind(2, qint64(details.Kind))
        .bind(3, orNull(details.Identifier))
        .bind(4, orNull(details.Acquired))
        .bind(5, orNull(details.TitleDocument))
        .bind(6, orNull(details.Creditor))
        .bind(7, orNull(details.Notes))
        .bind(8, orNull(details.OwnBecause));
}

// The row of `table`, one of the tables of our own kept by the item's ID, that holds the item
// `id`, touched in `step` before the change writes it; none when the item has no row there.
std::optional<qint64> TouchItemRow(sql::Database &db, const char *table, const QString &id, TStepRecorder &step)
{
    // The table name is joined in and must be one of the fixed names; the ID comes from the file
    // and is bound.
    sql::Statement rowOf(db, View(QByteArray("SELECT rowid FROM ") + table + " WHERE ItemID = ?"), sql::Work::Read);
    rowOf.bind(1, id);
    if (!rowOf.next())
        return std::nullopt;
    // The rowid, not the ItemID, identifies the row for the recorder. Callers also use its
    // presence to tell an update from an insert after an upsert.
    const qint64 row = rowOf.int64(0);
    step.touch(table, row);
    return row;
}

// Deletes what `table`, one of the tables of our own kept by the item's ID, holds for the item
// at `item` of `property`, each row touched in `step` first; unless another row of `property`
// has the same ID, whose the rows are too.
void DeleteItemRows(sql::Database &db, const char *table, ItemKey item, TStepRecorder &step)
{
    // A calculation that never needed this table has none, and preparing the query below would
    // fail on it.
    if (!TableExists(db, table))
        return;
    // The rowids are gathered first, and the inner block ends the reading statement before the
    // deletes begin, so the table is not changed under an open cursor.
    std::vector<qint64> rows;
    {
        // The ID is found through the item's row in `property`, so this must run while that row
        // still exists. If two rows share the ID, the count is 2 and nothing is selected; a NULL
        // ID matches nothing either, because NULL = NULL is not true in SQL.
        sql::Statement st(db,
                          View(QByteArray("SELECT t.rowid FROM ") + table +
                               " t JOIN property p ON t.ItemID = p.ID WHERE p.rowid = ? AND "
                               "(SELECT count(*) FROM property q WHERE q.ID = p.ID) = 1"),
                          sql::Work::Read);
        st.bind(1, item);
        while (st.next())
            rows.push_back(st.int64(0));
    }
    for (const qint64 row : rows) {
        // Touched before the delete, while the row's contents can still be read.
        step.touch(table, row);
        sql::Statement remove(db, View(QByteArray("DELETE FROM ") + table + " WHERE rowid = ?"), sql::Work::Write);
        remove.bind(1, row).run();
    }
}
} // namespace

// The queries take m_db by reference and have this object as their parent. QObject deletes its
// children after the members of this class are gone, so the queries outlast m_db during
// destruction.
TconDm::TconDm(QObject *parent)
    : QObject(parent), m_propertyQ(new TPropertyQuery(m_db, PropertySelection::Everything(), this)),
      m_firstPropertyQ(new TPropertyQuery(m_db, PropertySelection::Everything(), this)),
      m_secondPropertyQ(new TPropertyQuery(m_db, PropertySelection::Everything(), this)),
      m_divisionQ(new TDivisionQuery(m_db, this)),
      m_qExport(new TPropertyQuery(m_db, PropertySelection::Everything(), this))
{
}

// Closing here, in the destructor's body, ends the queries while m_db still exists; by the time
// the children are deleted it is already destroyed.
TconDm::~TconDm() { close(); }

// The schema of a new file, in the order it must be run: the settings table has to exist before
// its version row is inserted. The tables for particulars, shares, own property and case details
// are not here; the writing methods make them through EnsureOwnTable.
const QStringList &TconDm::CreateStatements()
{
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE [division] ([ID] CHAR(36), [FirstPart] VARCHAR(255), [FirstAddress] "
                       "VARCHAR(255), [SecondPart] VARCHAR(255), [SecondAddress] VARCHAR(255), CONSTRAINT [] "
                       "PRIMARY KEY ([ID]))"),
        QStringLiteral("CREATE TABLE [property] ([ID] CHAR(36), [Description] VARCHAR(255), [ToByFirstPart] "
                       "TINYINT(1), [ToBySecondPart] TINYINT(1), [PriceByFirstPart] REAL, [PriceBySecondPart] "
                       "REAL, [PriceByExpert] REAL, CONSTRAINT [] PRIMARY KEY ([ID]))"),
        QStringLiteral("CREATE TABLE [settings] ([Version] VARCHAR(25))"),
        QStringLiteral("INSERT INTO settings (Version) VALUES ('1.0.0.0')"),
    };
    return statements;
}

// The queries go first because they read through m_db, which is closed last. Both opening methods
// and the destructor call this, so it must also work when nothing is open.
void TconDm::close()
{
    m_propertyQ->close();
    m_firstPropertyQ->close();
    m_secondPropertyQ->close();
    m_divisionQ->close();
    m_qExport->close();
    m_settingsVersion.clear();
    m_db.close();
}

// Opens a calculation for work, falling back to read-only when the file cannot be written. The
// previous one is closed first, so a path that is not a file leaves nothing open and raises no
// error here; the caller has to check for that.
void TconDm::OpenDB(const QString &DBpath)
{
    close();
    if (!QFileInfo(DBpath).isFile())
        return;
    m_db.open(DBpath);
    if (m_db.readOnly()) {
        // Nothing can be changed: read it without making a journal, "-wal" or "-shm" beside it,
        // and leave a WAL file's mode as it is.
        m_db.openReadOnly(DBpath);
        // Returns before the journal mode is looked at, since changing it would be a write.
        readOpenedFile();
        return;
    }
    // Another tool may have left the file in WAL mode, where committed changes can sit in a
    // "-wal" file beside it. Back in the rollback-journal mode, the .dop file alone holds the
    // whole calculation again.
    const auto journalMode = [this](const char *pragma, sql::Work work) {
        sql::Statement st(m_db, pragma, work);
        return st.next() ? st.text(0).toLower() : QString();
    };
    if (journalMode("PRAGMA journal_mode", sql::Work::Read) == QLatin1String("wal") &&
        journalMode("PRAGMA journal_mode=DELETE", sql::Work::Write) != QLatin1String("delete"))
        m_db.fail(SQLITE_BUSY, sql::Work::Write);
    readOpenedFile();
}

// Opens a file for reading whatever its permissions are. Unlike OpenDB, it neither checks that the
// path is a file nor touches the journal mode.
void TconDm::OpenDBReadOnly(const QString &path)
{
    close();
    m_db.openReadOnly(path);
    readOpenedFile();
}

// The last part of opening, common to both ways. It opens the division query only; the property
// queries stay closed until someone opens them.
void TconDm::readOpenedFile()
{
    m_divisionQ->open();
    sql::Statement st(m_db, SqlSelectSettings, sql::Work::Read);
    // The column is looked up before the first row is fetched, so a table without it is refused
    // even when it has no rows. With the column but no row, the version is an empty text.
    const int version = st.column("Version");
    if (version < 0)
        m_db.fail(SQLITE_ERROR, sql::Work::Read);
    m_settingsVersion = st.next() ? st.text(version) : QString();
}

// Makes a new file without opening it: m_db and whatever it has open are untouched. The caller
// opens the result with OpenDB.
void TconDm::CreateDatabase(const QString &path)
{
    const QFileInfo target(path);
    // exists() follows a link, so it is false for one whose target is gone; isSymLink() catches
    // that case and keeps the link from being overwritten.
    if (target.exists() || target.isSymLink())
        throw DolmiraError(Text("sMsgFileExists"));
    // The lambda fills a part file that CreateWhole then puts in place, so an error halfway leaves
    // no half-made calculation under the chosen name.
    FileCopy::CreateWhole(path, [](const QString &part) {
        sql::Database db;
        db.open(part, true);
        // One transaction covers the whole schema, so the part file holds all the tables and the
        // version row or none of them.
        sql::Transaction transaction(db, sql::Work::Create);
        for (const QString &statement : CreateStatements()) {
            const QByteArray text = statement.toUtf8();
            db.exec(std::string_view(text.constData(), size_t(text.size())), sql::Work::Create);
        }
        transaction.commit();
        // Closed before the lambda returns, so that nothing holds the part file when it takes its
        // final name.
        db.close();
    });
}

// Writes the open calculation to another path. m_db stays on its own file; going over to the copy
// is up to the caller.
void TconDm::CopyTo(const QString &path)
{
    if (!m_db.isOpen())
        throw DolmiraError(QStringLiteral("No calculation is open."));
    // Canonical paths resolve links, so a link that leads to the open file is recognised as that
    // file. They are empty for a missing file, which is why existence is checked first.
    const QFileInfo target(path);
    // A copy onto the open file itself would destroy it.
    if (target.exists() && target.canonicalFilePath() == QFileInfo(m_db.path()).canonicalFilePath())
        throw DolmiraError(Text("sMsgFileOpenElsewhere")
                               .arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    // Copied through the engine into a hidden file beside the target, which then replaces the
    // target in one rename.
    FileCopy::ReplaceWhole(target.absoluteFilePath(), [this](const QString &part) {
        // A connection of its own receives the copy and is closed before the part file replaces
        // the target.
        sql::Database copy;
        copy.open(part, true);
        copy.copyFrom(m_db);
        copy.close();
    });
}

// Reads the division and the three property queries again after a change; the export query is not
// among them.
void TconDm::Refresh()
{
    m_divisionQ->refresh();
    m_propertyQ->refresh();
    m_firstPropertyQ->refresh();
    m_secondPropertyQ->refresh();
}

// Looks at the count of the latest write on the connection, so it must be called right after that
// write, before another one. An UPDATE or DELETE by rowid that counts 0 means the row is gone.
// Throwing here skips the caller's commit.
void TconDm::expectOneChange() const
{
    if (m_db.changes() < 1)
        throw DolmiraError(Text("sMsgItemGone"));
}

// Gives nothing when the row is gone. SQLite leaves rowid out of `*`, so it is asked for by name
// for the item to carry its own key.
std::optional<PropertyItem> TconDm::readProperty(ItemKey item)
{
    sql::Statement st(m_db, "SELECT rowid AS _rowid, * FROM property WHERE rowid = ?", sql::Work::Read);
    st.bind(1, item);
    std::vector<PropertyItem> rows = ReadProperties(st);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// The item is taken by value so that a missing ID can be filled in; an ID that was given is kept.
// The ID returned is the one stored.
QString TconDm::insertProperty(PropertyItem item)
{
    if (item.ID.isEmpty())
        item.ID = GenerateID();
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, StepKind::Add);
    insertRow(item, step);
    commitStep(transaction, step);
    return item.ID;
}

// Adds an item and its particulars as one step. The reference returned may lead to own_property
// rather than `property`, depending on the kind.
ItemRef TconDm::insertProperty(PropertyItem item, const ItemDetails &details)
{
    if (item.ID.isEmpty())
        item.ID = GenerateID();
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, StepKind::Add);
    insertRow(item, step);
    // Taken before writeDetails, whose own inserts would change the last inserted rowid.
    ItemRef ref{ItemTable::Property, m_db.lastInsertRowId()};
    // The false leaves the signs of the amounts as the caller gave them. `ref` is passed by
    // reference and changed if the item moves to the other table.
    writeDetails(ref, details, false, step);
    commitStep(transaction, step);
    return ref;
}

// Adds all the items in one transaction and one step. Each gets a new ID whatever it came with, so
// the same list can be added twice without the IDs clashing.
void TconDm::insertProperties(const std::vector<PropertyItem> &items, StepKind kind)
{
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, kind);
    for (PropertyItem item : items) {
        item.ID = GenerateID();
        insertRow(item, step);
    }
    commitStep(transaction, step);
}

void TconDm::insertProperties(const std::vector<DetailedItem> &items, StepKind kind)
{
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, kind);
    // Prepared at first need and then reused for later items. They cannot be prepared up front,
    // because their tables may not exist yet, and a list that needs no such table should not
    // create one.
    std::optional<sql::Statement> details, shares;
    for (const auto &[given, particulars, ownership] : items) {
        PropertyItem item = given;
        item.ID = GenerateID();
        // Unlike writeDetails, which moves a row that is already stored, this puts an own item
        // straight into own_property.
        if (IsOwn(particulars.Kind)) {
            // EnsureOwnTable answers true when it had to make the table; the step then notes that,
            // as the new table is part of the change.
            if (EnsureOwnTable(m_db, OwnPropertyTable))
                step.setMadeTable(OwnPropertyTable);
            insertRow(item, step, ItemTable::Own);
        } else {
            insertRow(item, step);
        }
        // Only joint property is divided in shares of ownership.
        if (ownership && particulars.Kind == ItemKind::Joint) {
            if (!shares) {
                if (EnsureOwnTable(m_db, ItemSharesTable))
                    step.setMadeTable(ItemSharesTable);
                shares.emplace(m_db, "INSERT INTO item_shares (ItemID, FirstPartShare) VALUES (?, ?)", sql::Work::Write);
            }
            shares->bind(1, item.ID).bind(2, ShareText(*ownership)).run();
            // The rowid is read straight after the insert, before the insert into item_details
            // below replaces it.
            step.touchNew(ItemSharesTable, m_db.lastInsertRowId());
            // A statement that has run must be reset before it can be bound again for the next
            // item.
            shares->reset();
        }
        // Plain particulars get no row: readItemDetails gives default particulars for an item
        // without one.
        if (particulars.isPlain())
            continue;
        if (!details) {
            if (EnsureOwnTable(m_db, ItemDetailsTable))
                step.setMadeTable(ItemDetailsTable);
            details.emplace(m_db,
                            "INSERT INTO item_details (ItemID, Kind, Identifier, Acquired, TitleDocument, "
                            "Creditor, Notes, OwnBecause) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                            sql::Work::Write);
        }
        BindDetails(*details, item.ID, particulars).run();
        step.touchNew(ItemDetailsTable, m_db.lastInsertRowId());
        details->reset();
    }
    commitStep(transaction, step);
}

// Adds one row inside the caller's transaction and records it in the caller's step. The
// placeholders follow the order of ItemColumns, so the two must change together.
void TconDm::insertRow(const PropertyItem &item, TStepRecorder &step, ItemTable table)
{
    const QByteArray target = TableOf(table);
    sql::Statement st(m_db,
                      View("INSERT INTO " + target + " (" + ItemColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      sql::Work::Write);
    st.bind(1, item.ID)
        .bind(2, orNull(item.Description))
        .bind(3, item.ToByFirstPart)
        .bind(4, item.ToBySecondPart)
        .bind(5, item.PriceByFirstPart)
        .bind(6, item.PriceBySecondPart)
        .bind(7, item.PriceByExpert)
        .run();
    expectOneChange();
    // A new row can be recorded only after the insert, since its rowid is not known before. This
    // leaves the last inserted rowid for callers to read as well.
    step.touchNew(target.constData(), m_db.lastInsertRowId());
}

// Writes just the chosen columns and answers false, with nothing touched, when none is left to
// write. With Description and PriceByExpert chosen, the text is "UPDATE property SET Description =
// ?, PriceByExpert = ? WHERE rowid = ?" and the parameters are 1, 2 and, for the rowid, 3. If
// PriceByExpert is marked invalid, it drops out and the rowid becomes parameter 2.
bool TconDm::updateRow(const PropertyItem &item, PropertyFields fields, TStepRecorder &step)
{
    // The column names are fixed identifiers; every value is bound.
    static const std::pair<PropertyField, const char *> columns[] = {
        {fieldDescription, "Description"},
        {fieldToByFirstPart, "ToByFirstPart"},
        {fieldToBySecondPart, "ToBySecondPart"},
        {fieldPriceByFirstPart, "PriceByFirstPart"},
        {fieldPriceBySecondPart, "PriceBySecondPart"},
        {fieldPriceByExpert, "PriceByExpert"},
    };
    // A valuation the item read as no amount is not written: the file keeps what it holds.
    fields &= ~item.invalid;
    QByteArray text = "UPDATE property SET ";
    bool first = true;
    for (const auto &[field, name] : columns) {
        if (!(fields & field))
            continue;
        text += (first ? "" : ", ") + QByteArray(name) + " = ?";
        first = false;
    }
    // Without this, the text would have an empty SET list, which is not valid SQL.
    if (first)
        return false;
    text += " WHERE rowid = ?";
    step.touch("property", item.rowid);
    sql::Statement st(m_db, std::string_view(text.constData(), size_t(text.size())), sql::Work::Write);
    int index = 0;
    // These tests must keep the order of `columns`: the placeholders were written in that order
    // and `index` merely counts them, so a swap would put values in the wrong columns.
    if (fields & fieldDescription)
        st.bind(++index, orNull(item.Description));
    if (fields & fieldToByFirstPart)
        st.bind(++index, item.ToByFirstPart);
    if (fields & fieldToBySecondPart)
        st.bind(++index, item.ToBySecondPart);
    if (fields & fieldPriceByFirstPart)
        st.bind(++index, item.PriceByFirstPart);
    if (fields & fieldPriceBySecondPart)
        st.bind(++index, item.PriceBySecondPart);
    if (fields & fieldPriceByExpert)
        st.bind(++index, item.PriceByExpert);
    st.bind(++index, item.rowid).run();
    expectOneChange();
    return true;
}

// With no field to write, the transaction ends without a commit and no step is announced.
void TconDm::updateProperty(const PropertyItem &item, PropertyFields fields)
{
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, StepKind::Edit);
    if (updateRow(item, fields, step))
        commitStep(transaction, step);
}

ItemRef TconDm::updateItem(const PropertyItem &item, PropertyFields fields, const ItemDetails &details)
{
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, StepKind::Edit);
    // Touched here because updateRow does so only if it has a field to write, and the row must be
    // recorded before its first change.
    step.touch("property", item.rowid);
    // The answer is ignored on purpose: the particulars are written even when no column of the
    // item changes.
    updateRow(item, fields, step);
    ItemRef ref{ItemTable::Property, item.rowid};
    // The amounts were just written as the caller gave them, so their signs are not turned again.
    writeDetails(ref, details, false, step);
    commitStep(transaction, step);
    return ref;
}

// Removes an item with its particulars and its share in one step, so that all of them are recorded
// together.
void TconDm::deleteProperty(ItemKey item)
{
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, StepKind::Delete);
    step.touch("property", item);
    // The item's particulars go with it, unless another row of `property` has its ID too.
    DeleteItemRows(m_db, ItemDetailsTable, item, step);
    deleteItemShare(item, step);
    // The item's own row goes last, because DeleteItemRows finds the ID of the dependent rows
    // through it.
    sql::Statement st(m_db, "DELETE FROM property WHERE rowid = ?", sql::Work::Write);
    st.bind(1, item).run();
    expectOneChange();
    commitStep(transaction, step);
}

// A list of one item, so a single move follows the same checks and recording as many.
void TconDm::setAllocation(ItemKey item, DivisionVariant variant, std::optional<Wish> wish)
{
    setAllocations({{item, wish}}, variant, StepKind::Move);
}

// Sets the wishes of many items for one variant, all or none: if one row is gone, the exception
// leaves the whole transaction uncommitted. `readFrom`, when given, is the image of `property` the
// wishes were worked out from; any difference from the present table refuses them all.
void TconDm::setAllocations(const std::vector<std::pair<ItemKey, std::optional<Wish>>> &wishes,
                            DivisionVariant variant, StepKind kind, const TableImage *readFrom)
{
    sql::Transaction transaction(m_db, sql::Work::Write);
    // Checked under the write lock: no other program can change a row between this and the writes.
    if (readFrom && ReadTable(m_db, "property") != *readFrom)
        throw RowsChanged(Text("sMsgProposalStale"));
    TStepRecorder step(m_db, kind);
    // The variant picks the column: SecondPartWish writes ToBySecondPart, every other variant
    // ToByFirstPart. The statement is prepared once and reused for each item.
    sql::Statement st(m_db,
                      variant == DivisionVariant::SecondPartWish ? "UPDATE property SET ToBySecondPart = ? WHERE rowid = ?"
                                                                 : "UPDATE property SET ToByFirstPart = ? WHERE rowid = ?",
                      sql::Work::Write);
    for (const auto &[item, wish] : wishes) {
        step.touch("property", item);
        // An empty wish goes through WishCode too, so clearing an allocation is an ordinary update
        // and not a special case.
        st.bind(1, WishCode(wish)).bind(2, item).run();
        expectOneChange();
        st.reset();
    }
    commitStep(transaction, step);
}

// Leaves the work to ReplayStep and does not pass through commitStep, so no stepWritten is emitted
// from here.
void TconDm::replayStep(const DataStep &step, StepDirection direction) { ReplayStep(m_db, step, direction); }

// The one way out for a recorded change. The recorder is finished while the transaction is still
// open, and the signal comes after the commit, so a receiver that reads the file finds the change
// in it. A step without rows is committed but not announced.
void TconDm::commitStep(sql::Transaction &transaction, TStepRecorder &recorder)
{
    DataStep step = recorder.finish();
    transaction.commit();
    if (!step.rows.empty())
        emit stepWritten(step);
}

// Gives an empty map when the file has no such table. Rows with a NULL key are passed over.
QMap<QString, QString> TconDm::readCaseDetails()
{
    QMap<QString, QString> details;
    {
        sql::Statement exists(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'case_details'",
                              sql::Work::Read);
        if (!exists.next())
            return details;
    }
    sql::Statement st(m_db, "SELECT Key, Value FROM case_details", sql::Work::Read);
    while (st.next())
        if (!st.isNull(0))
            details.insert(st.text(0), st.text(1));
    return details;
}

// Changes the given keys alone; keys not in the map keep their values. An empty value deletes its
// key: {A: "x", B: ""} stores A and removes B. An empty map does nothing.
void TconDm::writeCaseDetails(const QMap<QString, QString> &details)
{
    if (details.isEmpty())
        return;
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, StepKind::CaseDetails);
    if (EnsureOwnTable(m_db, DetailsTable))
        step.setMadeTable(DetailsTable);
    // Prepared after EnsureOwnTable, since the table must exist by then, and reused for each key.
    sql::Statement rowOf(m_db, "SELECT rowid FROM case_details WHERE Key = ?", sql::Work::Read);
    auto findRow = [&](const QString &key) -> std::optional<qint64> {
        rowOf.bind(1, key);
        std::optional<qint64> rowid;
        if (rowOf.next())
            rowid = rowOf.int64(0);
        // Ends the read before the same table is written and readies the statement for the next
        // key.
        rowOf.reset();
        return rowid;
    };
    for (auto it = details.cbegin(); it != details.cend(); ++it) {
        // Looked up before the write, because afterwards an upsert no longer shows whether the row
        // was there. A key that is absent and has an empty value records nothing.
        const std::optional<qint64> existing = findRow(it.key());
        if (existing)
            step.touch("case_details", *existing);
        if (it.value().isEmpty()) {
            sql::Statement st(m_db, "DELETE FROM case_details WHERE Key = ?", sql::Work::Write);
            st.bind(1, it.key()).run();
        } else {
            sql::Statement st(m_db,
                              "INSERT INTO case_details (Key, Value) VALUES (?, ?) "
                              "ON CONFLICT (Key) DO UPDATE SET Value = excluded.Value",
                              sql::Work::Write);
            st.bind(1, it.key()).bind(2, it.value()).run();
            // An upsert that updates keeps the row, already touched above, and does not set the
            // last inserted rowid; reading that here would record some other row.
            if (!existing)
                step.touchNew("case_details", m_db.lastInsertRowId());
        }
    }
    commitStep(transaction, step);
}

// A missing ID, a missing table and a missing row all give default particulars, so callers need
// not tell them apart.
ItemDetails TconDm::readItemDetails(const QString &id)
{
    if (id.isEmpty() || !TableExists(m_db, ItemDetailsTable))
        return {};
    sql::Statement st(m_db, View(QByteArray(SqlSelectItemDetails) + " WHERE ItemID = ?"), sql::Work::Read);
    st.bind(1, id);
    return st.next() ? DetailsOf(st) : ItemDetails{};
}

// Keyed by item ID and not by rowid, so it covers the items of `property` and own_property alike.
// Items without particulars have no entry.
QHash<QString, ItemDetails> TconDm::readAllItemDetails()
{
    QHash<QString, ItemDetails> all;
    if (!TableExists(m_db, ItemDetailsTable))
        return all;
    sql::Statement st(m_db, SqlSelectItemDetails, sql::Work::Read);
    while (st.next())
        if (!st.isNull(0))
            all.insert(st.text(0), DetailsOf(st));
    return all;
}

// Rowids of the items in `property` whose particulars say debt. The kind decides, not the sign of
// the amounts; an item without particulars is not included.
QSet<ItemKey> TconDm::debtRows()
{
    QSet<ItemKey> rows;
    if (!TableExists(m_db, ItemDetailsTable))
        return rows;
    sql::Statement st(m_db,
                      "SELECT p.rowid FROM property p JOIN item_details d ON d.ItemID = p.ID WHERE d.Kind = ?",
                      sql::Work::Read);
    st.bind(1, qint64(ItemKind::Debt));
    while (st.next())
        rows.insert(st.int64(0));
    return rows;
}

std::vector<OwnItem> TconDm::readOwnProperty()
{
    std::vector<OwnItem> own;
    if (!TableExists(m_db, OwnPropertyTable))
        return own;
    // The particulars of own property alone: the board reads them again after every change.
    QHash<QString, ItemDetails> details;
    if (TableExists(m_db, ItemDetailsTable)) {
        sql::Statement st(m_db, View(QByteArray(SqlSelectItemDetails) + " WHERE ItemID IN (SELECT ID FROM own_property)"),
                          sql::Work::Read);
        while (st.next())
            if (!st.isNull(0))
                details.insert(st.text(0), DetailsOf(st));
    }
    sql::Statement st(m_db, "SELECT rowid AS _rowid, * FROM own_property ORDER BY rowid", sql::Work::Read);
    for (PropertyItem &item : ReadProperties(st)) {
        // Read before the next line moves the item away, since the lookup needs its ID. An item
        // without an entry gets default particulars.
        ItemDetails particulars = details.value(item.ID);
        own.push_back({std::move(item), std::move(particulars)});
    }
    return own;
}

// Changes the particulars of a stored item and, when it becomes or stops being a debt, the signs
// of its amounts. The row can move to the other table under a new rowid, so the caller must go on
// with the reference returned, not the one passed in.
ItemRef TconDm::writeItemDetails(ItemRef item, const ItemDetails &details)
{
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, StepKind::Edit);
    writeDetails(item, details, true, step);
    commitStep(transaction, step);
    return item;
}

// Stores particulars within the caller's transaction in this order: read the row, give it an ID if
// needed, drop a share that no longer applies, move the row if its table changes, turn the signs,
// write item_details. `item` is updated at the very end, so an exception leaves it as it was.
void TconDm::writeDetails(ItemRef &item, const ItemDetails &details, bool turnSign, TStepRecorder &step)
{
    const QByteArray source = TableOf(item.table);
    if (!TableExists(m_db, source))
        throw DolmiraError(Text("sMsgItemGone"));
    // Touched before the first change below, which may already be the new ID.
    step.touch(source.constData(), item.rowid);
    QString id;
    {
        sql::Statement st(m_db, View("SELECT ID, Description FROM " + source + " WHERE rowid = ?"),
                          sql::Work::Read);
        st.bind(1, item.rowid);
        if (!st.next())
            throw DolmiraError(Text("sMsgItemGone"));
        id = st.isNull(0) ? QString() : st.text(0);
        step.setSubject(st.isNull(1) ? QString() : st.text(1));
    }
    // The particulars are kept by ID: a row another tool left without one is given one.
    if (id.isEmpty()) {
        id = GenerateID();
        sql::Statement st(m_db, View("UPDATE " + source + " SET ID = ? WHERE rowid = ?"), sql::Work::Write);
        st.bind(1, id).bind(2, item.rowid).run();
        expectOneChange();
    }
    // The old particulars are needed further down to see whether the item was a debt, so they are
    // read before item_details is written.
    const ItemDetails before = readItemDetails(id);

    // Only joint property is divided in shares of ownership: a debt or own property is whole.
    if (item.table == ItemTable::Property && details.Kind != ItemKind::Joint)
        deleteItemShare(item.rowid, step);

    // The share has to go before the move below: deleteItemShare looks the item up in `property`,
    // where it would no longer be found.
    ItemRef result = item;
    const ItemTable placed = IsOwn(details.Kind) ? ItemTable::Own : ItemTable::Property;
    if (placed != item.table) {
        const QByteArray target = TableOf(placed);
        if (EnsureOwnTable(m_db, target))
            step.setMadeTable(OwnPropertyTable);
        // Copied inside the engine, so each value keeps the type it is stored with, even one that
        // could not be read as an amount. The ID is copied too, and so the particulars still
        // belong to the item.
        sql::Statement copy(m_db,
                            View("INSERT INTO " + target + " (" + ItemColumns + ") SELECT " + ItemColumns + " FROM " +
                                 source + " WHERE rowid = ?"),
                            sql::Work::Write);
        copy.bind(1, item.rowid).run();
        expectOneChange();
        // For example, row 7 of `property` may become row 3 of own_property; from here on,
        // `result` is the row to change, while `item` still names the old one for the delete.
        result = {placed, m_db.lastInsertRowId()};
        sql::Statement remove(m_db, View("DELETE FROM " + source + " WHERE rowid = ?"), sql::Work::Write);
        remove.bind(1, item.rowid).run();
        step.touchNew(target.constData(), result.rowid);
    }

    // Only an item in `property` counts as having been a debt, whatever kind is stored for a row
    // of own_property.
    const bool wasDebt = item.table == ItemTable::Property && before.Kind == ItemKind::Debt;
    const bool isDebt = details.Kind == ItemKind::Debt;
    if (turnSign && wasDebt != isDebt) {
        // A debt's valuations are what is owed, taken away: stored as negative numbers.
        const QByteArray sign = isDebt ? "-abs" : "abs";
        // Built for the row's present table, as the item may just have moved.
        QByteArray text = "UPDATE " + TableOf(result.table) + " SET ";
        bool first = true;
        for (const char *column : {"PriceByFirstPart", "PriceBySecondPart", "PriceByExpert"}) {
            const QByteArray name(column);
            // An amount of 1500 becomes -abs(1500) = -1500 when the item turns into a debt, and
            // abs(-1500) = 1500 when it stops being one; an amount that already has the right sign
            // stays. NULL and text fail the typeof test and are kept as they are.
            text += (first ? "" : ", ") + name + " = CASE WHEN typeof(" + name + ") IN ('integer', 'real') THEN " +
                    sign + "(" + name + ") ELSE " + name + " END";
            first = false;
        }
        text += " WHERE rowid = ?";
        sql::Statement st(m_db, View(text), sql::Work::Write);
        st.bind(1, result.rowid).run();
    }

    // The table is made only when there is something to store, so plain particulars do not add it
    // to a file that lacks it.
    if (!details.isPlain() && EnsureOwnTable(m_db, ItemDetailsTable))
        step.setMadeTable(ItemDetailsTable);
    if (TableExists(m_db, ItemDetailsTable)) {
        // Touches an existing row before the delete or upsert; the answer also tells below whether
        // the upsert inserted a new one.
        const std::optional<qint64> existing = TouchItemRow(m_db, ItemDetailsTable, id, step);
        // Going back to plain particulars removes the row, which reads the same as storing
        // defaults.
        if (details.isPlain()) {
            sql::Statement st(m_db, "DELETE FROM item_details WHERE ItemID = ?", sql::Work::Write);
            st.bind(1, id).run();
        } else {
            sql::Statement st(m_db,
                              "INSERT INTO item_details (ItemID, Kind, Identifier, Acquired, TitleDocument, "
                              "Creditor, Notes, OwnBecause) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                              "ON CONFLICT (ItemID) DO UPDATE SET Kind = excluded.Kind, "
                              "Identifier = excluded.Identifier, Acquired = excluded.Acquired, "
                              "TitleDocument = excluded.TitleDocument, Creditor = excluded.Creditor, "
                              "Notes = excluded.Notes, OwnBecause = excluded.OwnBecause",
                              sql::Work::Write);
            BindDetails(st, id, details).run();
            if (!existing)
                step.touchNew(ItemDetailsTable, m_db.lastInsertRowId());
        }
    }
    item = result;
}

// The item must still be in `property`, because its ID is found through that row. Without a share
// or a table of shares, this does nothing.
void TconDm::deleteItemShare(ItemKey item, TStepRecorder &step)
{
    // Only when no other row of `property` has the item's ID.
    DeleteItemRows(m_db, ItemSharesTable, item, step);
}

// Divides an item in shares or, given no share, makes it whole again; the kind of step follows
// from that. Only the first part's share is stored.
void TconDm::setItemShare(ItemKey item, std::optional<Share> firstPartShare)
{
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, firstPartShare ? StepKind::Split : StepKind::Whole);
    QString id;
    {
        sql::Statement st(m_db, "SELECT ID, Description FROM property WHERE rowid = ?", sql::Work::Read);
        st.bind(1, item);
        if (!st.next())
            throw DolmiraError(Text("sMsgItemGone"));
        id = st.isNull(0) ? QString() : st.text(0);
        step.setSubject(st.isNull(1) ? QString() : st.text(1));
    }
    if (firstPartShare) {
        // Checked before anything is written, so a refusal leaves the file unchanged.
        if (readItemDetails(id).Kind != ItemKind::Joint)
            throw DolmiraError(Text("sMsgSplitOnlyJoint"));
        // The share is kept by ID: a row another tool left without one is given one.
        if (id.isEmpty()) {
            // Touched before the new ID is written; when the row already has an ID, it is not
            // changed and need not be recorded.
            step.touch("property", item);
            id = GenerateID();
            sql::Statement st(m_db, "UPDATE property SET ID = ? WHERE rowid = ?", sql::Work::Write);
            st.bind(1, id).bind(2, item).run();
            expectOneChange();
        }
        if (EnsureOwnTable(m_db, ItemSharesTable))
            step.setMadeTable(ItemSharesTable);
        // Decides whether the upsert replaces a share, whose old row is recorded here, or adds
        // one, which is recorded after the insert.
        const std::optional<qint64> existing = TouchItemRow(m_db, ItemSharesTable, id, step);
        sql::Statement st(m_db,
                          "INSERT INTO item_shares (ItemID, FirstPartShare) VALUES (?, ?) "
                          "ON CONFLICT (ItemID) DO UPDATE SET FirstPartShare = excluded.FirstPartShare",
                          sql::Work::Write);
        st.bind(1, id).bind(2, ShareText(*firstPartShare)).run();
        if (!existing)
            step.touchNew(ItemSharesTable, m_db.lastInsertRowId());
    } else {
        deleteItemShare(item, step);
    }
    commitStep(transaction, step);
}

// Shares by rowid, for the items that have one. A text that ParseShare does not accept is left
// out, so that item looks undivided. Rows of `property` with the same ID each get the share.
QHash<ItemKey, Share> TconDm::itemShares()
{
    QHash<ItemKey, Share> shares;
    if (!TableExists(m_db, ItemSharesTable))
        return shares;
    sql::Statement st(m_db, "SELECT p.rowid, s.FirstPartShare FROM property p JOIN item_shares s ON s.ItemID = p.ID",
                      sql::Work::Read);
    while (st.next())
        if (const std::optional<Share> share = ParseShare(st.text(1)))
            shares.insert(st.int64(0), *share);
    return shares;
}

// Stores the parties: a rowId of 0 or more updates that row, a negative one inserts a new row. An
// update leaves the row's ID as it is.
void TconDm::postDivision(const DivisionRow &row, qint64 rowId)
{
    sql::Transaction transaction(m_db, sql::Work::Write);
    TStepRecorder step(m_db, StepKind::Parties);
    if (rowId >= 0) {
        step.touch("division", rowId);
        sql::Statement st(m_db,
                          "UPDATE division SET FirstPart = ?, FirstAddress = ?, SecondPart = ?, SecondAddress = ? "
                          "WHERE rowid = ?",
                          sql::Work::Write);
        st.bind(1, orNull(row.FirstPart))
            .bind(2, orNull(row.FirstAddress))
            .bind(3, orNull(row.SecondPart))
            .bind(4, orNull(row.SecondAddress))
            .bind(5, rowId)
            .run();
    } else {
        sql::Statement st(m_db,
                          "INSERT INTO division (ID, FirstPart, FirstAddress, SecondPart, SecondAddress) "
                          "VALUES (?, ?, ?, ?, ?)",
                          sql::Work::Write);
        // A null or empty ID gets a new one; otherwise the one given is kept.
        const QString id = row.ID.isNull() || row.ID.toString().isEmpty() ? GenerateID() : row.ID.toString();
        st.bind(1, id)
            .bind(2, orNull(row.FirstPart))
            .bind(3, orNull(row.FirstAddress))
            .bind(4, orNull(row.SecondPart))
            .bind(5, orNull(row.SecondAddress))
            .run();
        if (m_db.changes() > 0)
            step.touchNew("division", m_db.lastInsertRowId());
    }
    // Serves both branches: the count is still that of the UPDATE or INSERT above. Zero after the
    // update means the row is gone, and throwing here keeps the step from being committed or
    // announced.
    if (m_db.changes() < 1)
        throw DolmiraError(Text("sMsgPartiesGone"));
    commitStep(transaction, step);
}

// Chooses the message for a path that OpenDB would not open: one for a folder, and "not found" for
// everything else.
QString NoCalculationFileMessage(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    return QFileInfo(path).isDir() ? Text("sMsgPathIsFolder").arg(shown) : Text("sMsgFileNotFound").arg(shown);
}
