/*
 * Exercises TconDm on real database files in a temporary folder: creating, opening, writing,
 * copying, and refusing files that are damaged, locked or gone. A test typically prepares a file
 * with makeCalculation, execSql or raw bytes, acts on it through TconDm, then reads the result
 * back with queryColumn, so that what was stored is judged by a separate route and not by the
 * object that wrote it. The folder is shared by the whole run, so files need distinct names.
 * Failures are expected as DolmiraError, often down to the wording of the message.
 */
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uDivisionQuery.h"
#include "data/uPropertyQuery.h"
#include "testlib/calculation.h"
#include "testlib/files.h"
#include "testlib/permissions.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <sys/stat.h>

#include <functional>

using namespace testlib;

using Setup = std::function<void(const QString &path)>;
// Lets a Setup travel through QTest::addColumn and QFETCH. The macro has to stand outside any
// namespace, which is why it comes before the anonymous one.
Q_DECLARE_METATYPE(Setup)

namespace {

// Replaces the whole content of the file; the bytes are on disk once the QFile is destroyed at the
// end of the function.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY returns from this helper alone: after a failed open the test is marked as failed,
    // but the calling code carries on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A connection of the test's own that stays open, like another program holding the file.
struct RawConnection {
    explicit RawConnection(const QString &path) { sqlite3_open(QFile::encodeName(path).constData(), &db); }
    // Closing rolls back a transaction still open and releases its locks, so a BEGIN given to
    // exec() holds for as long as the object lives. The object owns the handle and must not be
    // copied, or it would be closed twice.
    ~RawConnection() { sqlite3_close(db); }
    void exec(const char *sql) const
    {
        // sqlite3_exec runs all the statements of a semicolon-separated string and stops at the
        // first that fails. A failure ends the test program through qFatal, so callers have no
        // result to check.
        char *error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("%s: %s", sql, error);
    }
    sqlite3 *db = nullptr;
};

// The state another program leaves behind when it dies: the file and its side file as they
// were at that moment, copied while the program still holds them.
void snapshot(const QString &from, const QString &to, const char *sideSuffix)
{
    // QFile::copy does not overwrite, so `to` must be a new name. Its results are not checked
    // here; a caller that depends on the side file has to look for it.
    QFile::copy(from, to);
    QFile::copy(from + QLatin1String(sideSuffix), to + QLatin1String(sideSuffix));
}

// The schema with `property` replaced by a view over `body`.
void makeWithPropertyView(const QString &path, const QString &body)
{
    // Statement 1 is left out because it creates the table `property`, whose name the view needs.
    // The single row goes to `realprop` with both wishes NULL, and `body` decides what of it the
    // view shows.
    execSql(path, {TconDm::CreateStatements().at(0), TconDm::CreateStatements().at(2),
                   TconDm::CreateStatements().at(3),
                   "CREATE TABLE realprop (ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, "
                   "PriceBySecondPart, PriceByExpert)",
                   "INSERT INTO realprop VALUES ('A', 'Car', NULL, NULL, 1, 2, 3)", "CREATE VIEW property AS " + body});
}

// Reads the centre section as the board would and returns the error message, or an empty string if
// it went well. The rows stay in dm.propertyQ(), where the caller can look at them afterwards.
QString boardError(TconDm &dm)
{
    try {
        dm.propertyQ()->select(PropertySelection::Section(Grid::Centre, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart));
        dm.propertyQ()->open();
        return {};
    } catch (const DolmiraError &e) {
        return e.message();
    }
}

// Meant for a file with a single item, as the query sets no order. With no rows, value(0) is an
// empty string and the result is 0.
qint64 firstRowId(const QString &file) { return queryColumn(file, "SELECT rowid FROM property").value(0).toLongLong(); }

} // namespace

class TestDmCon : public QObject {
    Q_OBJECT

private:
    // Deleted with its content when the test object is destroyed, so files left by one test are
    // still there for the next ones.
    QTemporaryDir m_dir;
    // Builds a name without creating anything. Names must be Latin-1; the data-driven tests build
    // theirs from the tag of the data set instead.
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    // Has to be set before the first connection is opened. It keeps the endless query among the
    // hostile files short; the message there gives the limit in whole seconds, so 700 ms appears
    // as 1 s.
    void initTestCase() { sql::Database::setDefaultTimeLimit(std::chrono::milliseconds(700)); }

    // SQLite keeps the text of each CREATE statement in sqlite_master, so the new file can be
    // compared with the program's own statements word for word.
    void newFileHoldsExactlyTheSchema()
    {
        const QString file = path("new.dop");
        // What a crash while creating leaves behind does not stand in the way.
        writeBytes(m_dir.filePath(".new.dop.part"), "half a file");
        TconDm dm;
        dm.CreateDatabase(file);
        // Creating a file does not open it: that takes a separate call to OpenDB.
        QVERIFY(!dm.connected());
        // The first three statements create the tables, and rowid order in sqlite_master is the
        // order of creation. A table missing, added or made in another order breaks the
        // comparison.
        QStringList expected = TconDm::CreateStatements().mid(0, 3);
        QCOMPARE(queryColumn(file, "SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"), expected);
        // Rules out views and triggers. Indexes are let through because SQLite adds some by itself
        // for keys.
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM sqlite_master WHERE type NOT IN ('table', 'index')"),
                 QStringList{"0"});
        // quote() shows the type along with the value: text comes back in quotes, a number would
        // not. The one-element list also proves that there is exactly one settings row.
        QCOMPARE(queryColumn(file, "SELECT quote(Version) FROM settings"), QStringList{"'1.0.0.0'"});
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM property"), QStringList{"0"});
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM division"), QStringList{"0"});
        // WAL mode is recorded in the file itself, so "delete" seen by a fresh connection means
        // the file was not left in it.
        QCOMPARE(queryColumn(file, "PRAGMA journal_mode"), QStringList{"delete"});
        // The name begins with a dot, so without QDir::Hidden the list would be empty even if the
        // partial file were still there.
        QCOMPARE(QDir(m_dir.path()).entryList({".new.dop*"}, QDir::Hidden | QDir::Files), QStringList());
    }

    void createRefusesAnExistingFileAndAnImpossiblePath()
    {
        const QString file = path("exists.dop");
        writeBytes(file, "keep me");
        TconDm dm;
        QVERIFY_THROWS_EXCEPTION(DolmiraError, dm.CreateDatabase(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));

        const QString open = path("open-while-creating.dop");
        // A calculation is opened first so that the failed creation below can be shown to leave it
        // open.
        makeCalculation(open);
        dm.OpenDB(open);
        const QString impossible = path("no/such/folder/x.dop");
        try {
            dm.CreateDatabase(impossible);
            // QFAIL returns from the test rather than throwing, so the catch below does not
            // swallow it.
            QFAIL("created a file in a missing folder");
        } catch (const DolmiraError &e) {
            // The message names the file the user chose, not the hidden one it was built as.
            QVERIFY2(e.message().contains("«" + impossible + "»"), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(".part"), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(impossible));
        QVERIFY(dm.connected()); // the open calculation is untouched
        QCOMPARE(dm.databasePath(), open);
    }

    void openReadsDivisionAndVersion()
    {
        const QString file = path("open.dop");
        makeCalculation(file, {{"Car", 1, 2, 100, 200, 150}}, "Иванов Иван", "Иванова Мария");
        TconDm dm;
        // A missing file is no error here: OpenDB returns without a connection. It must not create
        // the file either, which SQLite does by default when it opens a name that does not exist.
        dm.OpenDB(path("missing.dop"));
        QVERIFY(!dm.connected());
        QVERIFY(!QFile::exists(path("missing.dop")));
        dm.OpenDB(file);
        QVERIFY(dm.connected());
        QCOMPARE(dm.settingsVersion(), QString("1.0.0.0"));
        QVERIFY(dm.divisionQ()->row());
        QCOMPARE(dm.divisionQ()->row()->FirstPart, QString("Иванов Иван"));
        QCOMPARE(dm.divisionQ()->row()->SecondPart, QString("Иванова Мария"));
    }

    // The case details live in a table of their own, made on the first write: a file without
    // it is read (also read-only) without being changed, the four tables and the version stay
    // as they are, a write is one transaction, and an empty value removes its key.
    void caseDetails()
    {
        const QString file = path("details.dop");
        makeCalculation(file, {{"Car", 1, 2, 100, 200, 150}}, "Иванов Иван", "Иванова Мария");
        // Taken before the first opening, so that the comparison below covers everything both ways
        // of opening might write.
        const QByteArray before = fileHash(file);
        // Indexes that SQLite makes for keys have a NULL sql and are left out.
        const QStringList schema = queryColumn(file, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name");
        {
            // The same object opens the file twice, for reading and then for changes. The block
            // ends its life, and with it the connection, before the file is hashed again.
            TconDm dm;
            dm.OpenDBReadOnly(file);
            QCOMPARE(dm.readCaseDetails(), (QMap<QString, QString>()));
            dm.OpenDB(file);
            QCOMPARE(dm.readCaseDetails(), (QMap<QString, QString>()));
        }
        QCOMPARE(fileHash(file), before);

        TconDm dm;
        dm.OpenDB(file);
        // The quote would end an SQL literal and the rest would run as a statement if the value
        // were pasted into the text of the query. It has to come back unchanged.
        const QString hostile = "«паспорт 4510 123456», выдан ОВД 'Арбат'; DROP TABLE property; --";
        dm.writeCaseDetails({{"Court", "Тверской районный суд г. Москвы"}, {"FirstPartIdentifier", hostile},
                             {"FirstPartBirthDate", "1985-03-12"}});
        // Ordered by name, `case_details` comes before `division`, `property` and `settings`, so
        // the new table is expected in front of the old schema.
        QCOMPARE(queryColumn(file, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"),
                 QStringList{"CREATE TABLE case_details (Key TEXT PRIMARY KEY, Value TEXT)"} + schema);
        QCOMPARE(queryColumn(file, "SELECT Version FROM settings"), QStringList{"1.0.0.0"});
        QCOMPARE(queryColumn(file, "SELECT Value FROM case_details WHERE Key = 'FirstPartIdentifier'"), QStringList{hostile});

        // A write merges with what is stored. Of the three keys, Court is removed by its empty
        // value, the two that are not mentioned stay, and MarriageDate is added, which makes three
        // again.
        dm.writeCaseDetails({{"Court", ""}, {"MarriageDate", "2010-06-19"}});
        const QMap<QString, QString> expected{{"FirstPartIdentifier", hostile}, {"FirstPartBirthDate", "1985-03-12"},
                                              {"MarriageDate", "2010-06-19"}};
        QCOMPARE(dm.readCaseDetails(), expected);

        // A write that fails half-way leaves every detail as it was.
        execSql(file, {"CREATE TRIGGER refuse BEFORE INSERT ON case_details WHEN NEW.Key = 'Zed' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
        // In key order MarriageDate comes before Zed, so the date may already be changed when the
        // trigger aborts. Seeing 2010-06-19 again afterwards needs the whole write to be rolled
        // back, not just the refused row.
        QVERIFY_THROWS_EXCEPTION(DolmiraError, dm.writeCaseDetails({{"MarriageDate", "2011-01-01"}, {"Zed", "x"}}));
        QCOMPARE(dm.readCaseDetails(), expected);
    }

    void writesStoreValuesExactlyAndAtOnce()
    {
        const QString file = path("writes.dop");
        makeCalculation(file);
        TconDm dm;
        dm.OpenDB(file);
        // Holds both kinds of quotes, a comment mark and letters outside ASCII, so a fault in
        // quoting or in encoding would show in the value read back.
        const QString hostile = "O'Brien\"; DROP TABLE property; -- ' OR 1=1 «ёлка»";
        PropertyItem item;
        item.Description = hostile;
        item.PriceByFirstPart = 1234.5;
        item.ToBySecondPart = 2;
        const QString id = dm.insertProperty(item);
        // The ID is made during the insert, as the item had none. 36 characters is the length of a
        // UUID without braces: 32 hex digits and four hyphens.
        QCOMPARE(id.size(), 36);
        // Visible through a second connection at once: nothing waits for a save.
        QCOMPARE(queryColumn(file, "SELECT Description FROM property"), QStringList{hostile});
        // Joining with NULL gives NULL for the whole string in SQL, so columns expected to be
        // empty go through quote(), which turns NULL into the word NULL.
        QCOMPARE(queryColumn(file, "SELECT quote(ToByFirstPart) || ',' || ToBySecondPart || ',' || PriceByFirstPart "
                                   "|| ',' || quote(PriceBySecondPart) || ',' || quote(PriceByExpert) FROM property"),
                 QStringList{"NULL,2,1234.5,NULL,NULL"});

        // Items are addressed by rowid, not by the ID text that insertProperty returns.
        const ItemKey key = firstRowId(file);
        // Both columns change: the husband's wish goes from NULL to 1, and nullopt clears the
        // wife's wish, which was stored as 2.
        dm.setAllocation(key, DivisionVariant::FirstPartWish, Wish::ToFirstPart);
        dm.setAllocation(key, DivisionVariant::SecondPartWish, std::nullopt);
        QCOMPARE(queryColumn(file, "SELECT ToByFirstPart || '/' || quote(ToBySecondPart) FROM property"),
                 QStringList{"1/NULL"});

        PropertyItem stored = *dm.readProperty(key);
        QCOMPARE(stored.ID, id);
        stored.PriceByExpert = 99;
        stored.PriceByFirstPart.reset();
        // This change must not arrive: the mask below leaves the column out, so the stored 1
        // stays. The other two do, a price reset to NULL and an expert price of 99, hence
        // "NULL,99.0,1".
        stored.ToByFirstPart = 2;
        // Only the chosen columns are written.
        dm.updateProperty(stored, AllPropertyFields & ~fieldToByFirstPart);
        QCOMPARE(queryColumn(file, "SELECT quote(PriceByFirstPart) || ',' || PriceByExpert || ',' || ToByFirstPart "
                                   "FROM property"),
                 QStringList{"NULL,99.0,1"});

        dm.deleteProperty(key);
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM property"), QStringList{"0"});
    }

    void emptyFieldsAreStoredAsNull()
    {
        const QString file = path("nulls.dop");
        makeCalculation(file);
        TconDm dm;
        dm.OpenDB(file);
        // Nothing is filled in, yet the row still gets an ID of 36 characters; the other columns
        // must be NULL rather than empty strings or zeros.
        dm.insertProperty(PropertyItem{});
        QCOMPARE(queryColumn(file, "SELECT length(ID) || ',' || quote(Description) || ',' || quote(ToByFirstPart) || "
                                   "',' || quote(PriceByExpert) FROM property"),
                 QStringList{"36,NULL,NULL,NULL"});
        // The fields are the ID, then name and address of the first part, then of the second. The
        // -1 stands for "no row yet" and leads to an insert. The two empty strings are stored as
        // NULL.
        dm.postDivision({QVariant(), "Петров", "", "", "Москва"}, -1);
        QCOMPARE(queryColumn(file, "SELECT FirstPart || ',' || quote(FirstAddress) || ',' || quote(SecondPart) || ',' "
                                   "|| SecondAddress FROM division"),
                 QStringList{"Петров,NULL,NULL,Москва"});
    }

    // Rows made elsewhere: an ID that is NULL or a BLOB is no obstacle, since rows are
    // addressed by rowid; a write that changes nothing says so.
    void writesReachEveryRowAndReportWhatChangedNothing()
    {
        const QString file = path("odd-ids.dop");
        makeCalculation(file);
        execSql(file, {"INSERT INTO property (ID, Description) VALUES (NULL, 'no id')",
                       "INSERT INTO property (ID, Description) VALUES (x'00ff10', 'blob id')"});
        TconDm dm;
        dm.OpenDB(file);
        // Taken in rowid order, so keys[0] is the row without an ID and keys[1] the one with a
        // BLOB.
        const QStringList keys = queryColumn(file, "SELECT rowid FROM property ORDER BY rowid");
        for (const QString &key : keys) {
            dm.setAllocation(key.toLongLong(), DivisionVariant::FirstPartWish, Wish::ToSecondPart);
            PropertyItem item = *dm.readProperty(key.toLongLong());
            item.PriceByExpert = 5;
            dm.updateProperty(item);
        }
        QCOMPARE(queryColumn(file, "SELECT ToByFirstPart || ',' || PriceByExpert FROM property"),
                 (QStringList{"2,5.0", "2,5.0"}));
        dm.deleteProperty(keys[1].toLongLong());
        QCOMPARE(queryColumn(file, "SELECT Description FROM property"), QStringList{"no id"});

        // Runs a write and returns its error message. If nothing is thrown it returns "no error",
        // so the comparison fails with a readable difference.
        const auto gone = [](const std::function<void()> &write) {
            try {
                write();
            } catch (const DolmiraError &e) {
                return e.message();
            }
            return QString("no error");
        };
        // The row was deleted just above. Nothing may be inserted before these checks, since
        // SQLite can give the freed rowid to a new row.
        const ItemKey missing = keys[1].toLongLong();
        QCOMPARE(gone([&] { dm.setAllocation(missing, DivisionVariant::FirstPartWish, Wish::ToFirstPart); }), QString("The item is no longer in the calculation."));
        QCOMPARE(gone([&] { dm.deleteProperty(missing); }), QString("The item is no longer in the calculation."));
        // Only the rowid is set, as that is what updateProperty finds the row by.
        PropertyItem ghost;
        ghost.rowid = missing;
        QCOMPARE(gone([&] { dm.updateProperty(ghost); }), QString("The item is no longer in the calculation."));
        // Reading a missing item gives an empty result, whereas the writes above throw.
        QVERIFY(!dm.readProperty(missing));

        // A trigger that silently drops every change.
        execSql(file, {"CREATE TRIGGER keep BEFORE UPDATE ON property BEGIN SELECT RAISE(IGNORE); END"});
        // RAISE(IGNORE) skips the row without an SQL error, so the statement succeeds with no row
        // changed. The error can therefore come only from noticing that nothing changed; the wish
        // stays 2.
        QCOMPARE(gone([&] { dm.setAllocation(keys[0].toLongLong(), DivisionVariant::FirstPartWish, Wish::ToFirstPart); }), QString("The item is no longer in the calculation."));
        QCOMPARE(queryColumn(file, "SELECT ToByFirstPart FROM property"), QStringList{"2"});
    }

    void divisionRowIsInsertedOnceThenUpdatedEvenWithoutId()
    {
        const QString file = path("division.dop");
        makeCalculation(file);
        // A row whose ID is NULL cannot be found by comparing IDs, because NULL equals nothing in
        // SQL.
        execSql(file, {"INSERT INTO division VALUES (NULL, 'a', 'b', 'c', 'd')"});
        TconDm dm;
        dm.OpenDB(file);
        QVERIFY(dm.divisionQ()->row()->ID.isNull());
        DivisionRow row = *dm.divisionQ()->row();
        row.FirstPart = "Петров П. П.";
        // The rowId() given here makes this an update. Had a row been inserted instead, the query
        // below would return two entries.
        dm.postDivision(row, dm.divisionQ()->rowId());
        QCOMPARE(queryColumn(file, "SELECT quote(ID) || '|' || FirstPart FROM division"),
                 QStringList{"NULL|Петров П. П."});

        const QString fresh = path("division2.dop");
        makeCalculation(fresh);
        // Opening another file with the same object replaces the calculation it held.
        dm.OpenDB(fresh);
        QVERIFY(!dm.divisionQ()->row());
        dm.postDivision({QVariant(), "A", "B", "C", "D"}, -1);
        // Reads the row back from the file, so the checks below see what was stored, including the
        // ID made during the insert.
        dm.Refresh();
        QCOMPARE(dm.divisionQ()->row()->ID.toString().size(), 36);
        QCOMPARE(dm.divisionQ()->row()->SecondAddress, QString("D"));
    }

    // Files made or left behind by other programs. `error` is a part of the message opening
    // must fail with (empty: it opens); `board` likewise for reading the board's rows.
    void hostileFiles_data()
    {
        // The function is kept in the table and called by the test with the path to build, so a
        // file is made only when its data set runs.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("board");

        // Without the SQLite header the content is rejected as soon as it is read.
        QTest::newRow("not a database") << Setup([](const QString &p) { writeBytes(p, QByteArray(4096, 'x')); })
                                        << "не является файлом расчета.\nSQLite: file is not a database" << ""
                                        << "";
        // To SQLite a file of zero bytes is a valid empty database, so the refusal comes from the
        // missing table and not from the format.
        QTest::newRow("empty file") << Setup([](const QString &p) { writeBytes(p, {}); })
                                    << "не является файлом расчета.\nSQLite: no such table: division" << "" << "";
        // 16 + 84 = 100 bytes, the exact length of a SQLite header with no page content behind it.
        // The length 16 is given so that the zero byte ending the signature is kept. No SQLite
        // text is expected, just the program's own part of the message.
        QTest::newRow("truncated header")
            << Setup([](const QString &p) { writeBytes(p, QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\1')); })
            << "не является файлом расчета." << "" << "";
        QTest::newRow("view named property")
            << Setup([](const QString &p) { makeWithPropertyView(p, "SELECT * FROM realprop"); }) << ""
            << "1.0.0.0" << "";
        // Creating such a view succeeds, and so does opening the file; the collation is looked up
        // when the view is queried, so the error belongs to the board.
        QTest::newRow("unknown collation")
            << Setup([](const QString &p) {
                   makeWithPropertyView(p, "SELECT * FROM realprop ORDER BY ID COLLATE nosuch");
               })
            << "" << "1.0.0.0" << "не является файлом расчета.\nSQLite: no such collation sequence: nosuch";
        // The recursion has no end condition, so the view yields rows without end. Opening must
        // not depend on reading them all, and the board's query has to be stopped by the time
        // limit.
        QTest::newRow("query that never ends")
            << Setup([](const QString &p) {
                   makeWithPropertyView(p, "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                           "SELECT n AS ID, '' AS Description, n AS ToByFirstPart, NULL AS ToBySecondPart, "
                                           "1 AS PriceByFirstPart, 1 AS PriceBySecondPart, 1 AS PriceByExpert FROM r");
               })
            << "" << "1.0.0.0" << "остановлена: она длилась дольше 1 с.";
        // The first column holds other text, so the version is right only if it is read by name.
        QTest::newRow("Version not the first column")
            << Setup([](const QString &p) {
                   execSql(p, {TconDm::CreateStatements().at(0), TconDm::CreateStatements().at(1),
                               "CREATE TABLE settings (Note TEXT, Version VARCHAR(25))",
                               "INSERT INTO settings VALUES ('made elsewhere', '1.2.0.0')"});
               })
            << "" << "1.2.0.0" << "";
        // The value looks like a version but stands in another column, and must not be taken for
        // one.
        QTest::newRow("no Version column")
            << Setup([](const QString &p) {
                   execSql(p, {TconDm::CreateStatements().at(0), TconDm::CreateStatements().at(1),
                               "CREATE TABLE settings (Note TEXT)", "INSERT INTO settings VALUES ('1.0.0.0')"});
               })
            << "не является файлом расчета." << "" << "";
        // Here and in the next data set the version must come back as the text that is stored,
        // with its fifth part or its leading zeros.
        QTest::newRow("version with five parts")
            << Setup([](const QString &p) {
                   makeCalculation(p);
                   execSql(p, {"UPDATE settings SET Version = '1.0.0.0.7'"});
               })
            << "" << "1.0.0.0.7" << "";
        QTest::newRow("version with leading zeros")
            << Setup([](const QString &p) {
                   makeCalculation(p);
                   execSql(p, {"UPDATE settings SET Version = '01.002.0.0'"});
               })
            << "" << "01.002.0.0" << "";
        QTest::newRow("UTF-16 database")
            << Setup([](const QString &p) {
                   // The encoding can be set only while the database is still empty, so this has
                   // to come before the statements that create the tables.
                   QStringList statements{"PRAGMA encoding = 'UTF-16le'"};
                   statements << TconDm::CreateStatements()
                              << "INSERT INTO division VALUES ('X', 'Иванов Иван', '', 'Иванова Мария', '')"
                              << "INSERT INTO property (ID, Description) VALUES ('Y', 'Дача')";
                   execSql(p, statements);
               })
            << "" << "1.0.0.0" << "";
        QTest::newRow("hot journal of a crashed writer")
            << Setup([](const QString &p) {
                   const QString source = p + ".source";
                   makeCalculation(source, {{"Car"}, {"Flat"}, {"Dacha"}});
                   RawConnection writer(source);
                   // The transaction is left open so that its journal stays on disk. A cache of
                   // one page leaves SQLite little room to hold changes back, so they may reach
                   // the main file before a commit.
                   writer.exec("PRAGMA cache_size = 1; BEGIN; UPDATE property SET Description = 'half-written'");
                   // Must happen while `writer` is alive: its destructor would roll back the
                   // change and remove the journal.
                   snapshot(source, p, "-journal");
               })
            << "" << "1.0.0.0" << "";
    }

    // Opens the file that the data set builds. A refused file ends the test in the catch block;
    // one that opens goes on to its version, its board and, for some tags, the content.
    void hostileFiles()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, error);
        QFETCH(QString, version);
        QFETCH(QString, board);
        const QString file = m_dir.filePath(QStringLiteral("hostile-%1.dop").arg(QTest::currentDataTag()));
        setup(file);

        TconDm dm;
        try {
            dm.OpenDB(file);
            QVERIFY2(error.isEmpty(), "opened a file that should be refused");
        } catch (const DolmiraError &e) {
            // An error for a file that should open is reported with its own message, which says
            // more than a bare failure.
            QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().startsWith("Файл «" + file + "» "), qPrintable(e.message()));
            QVERIFY2(e.message().contains(error), qPrintable(e.message()));
            return;
        }
        QCOMPARE(dm.settingsVersion(), version);
        // Has to come before the checks by tag below, because this call fills dm.propertyQ() with
        // the rows they look at.
        const QString boardMessage = boardError(dm);
        if (board.isEmpty())
            QVERIFY2(boardMessage.isEmpty(), qPrintable(boardMessage));
        else
            QVERIFY2(boardMessage.contains(board), qPrintable(boardMessage));

        const QString tag = QTest::currentDataTag();
        if (tag == "UTF-16 database") {
            QCOMPARE(dm.divisionQ()->row()->SecondPart, QString("Иванова Мария"));
            QCOMPARE(dm.propertyQ()->rows().at(0).Description, QString("Дача"));
        } else if (tag == "hot journal of a crashed writer") {
            // The half-done change is rolled back, not read as data.
            QCOMPARE(queryColumn(file, "PRAGMA integrity_check"), QStringList{"ok"});
            QCOMPARE(dm.propertyQ()->rowCount(), 3);
            QCOMPARE(dm.propertyQ()->rows().at(0).Description, QString("Car"));
        } else if (tag == "view named property") {
            // Its rows are shown but cannot be written.
            QCOMPARE(dm.propertyQ()->rowCount(), 1);
            PropertyItem item;
            try {
                // SQLite refuses an insert into a view that has no INSTEAD OF trigger. The message
                // must name the file and pass on SQLite's own reason.
                dm.insertProperty(item);
                QFAIL("wrote into a view");
            } catch (const DolmiraError &e) {
                QVERIFY2(e.message().contains("Не удалось записать изменение в файл «" + file + "».\nSQLite: "),
                         qPrintable(e.message()));
            }
        }
    }

    // A writer stopped in the middle of a change left its journal: opened for reading alone,
    // the file is rolled back to what was committed; where the folder cannot be written, the
    // message says that the change must be rolled back and how, whichever way it is opened.
    void anInterruptedChange_data()
    {
        QTest::addColumn<bool>("readAlone");
        QTest::addColumn<bool>("lockedFolder");
        // The fourth combination, opening for changes in a writable folder, is covered by the "hot
        // journal" data set of hostileFiles.
        QTest::newRow("read alone") << true << false;
        QTest::newRow("read alone, in a read-only folder") << true << true;
        QTest::newRow("for changes, in a read-only folder") << false << true;
    }
    void anInterruptedChange()
    {
        QFETCH(bool, readAlone);
        QFETCH(bool, lockedFolder);
        // Every data set has a folder of its own, because it is the folder's permissions that are
        // changed, not just the file's.
        const QString folder = path("interrupted") + u'/' + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/case.dop";
        makeCalculation(file, {{"Дача", 1, 2, 300}}, "Иванов", "Иванова");
        const QString committed = dumpCalculation(file);
        QVERIFY(interruptChange(file));
        // Hashed after the interruption, as that may already have changed the main file.
        // `committed` above was taken before it and is what the rollback must restore.
        const QByteArray bytes = fileHash(file);
        // Rolling back ends with removing the journal, which needs write permission on the folder.
        // Mode 0555 allows listing and entering it, but no changes.
        if (lockedFolder)
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        // Runs however the test is left, also from a failed check. Without write permission the
        // temporary folder could not be cleaned up afterwards.
        const auto unlock = qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder).constData(), 0755); });
        TconDm dm;
        try {
            // Declared inside the try block, so it covers the opening alone and is gone before the
            // permissions are restored.
            HonourFileModes modes;
            readAlone ? dm.OpenDBReadOnly(file) : dm.OpenDB(file);
            // Getting here with a locked folder means that the file opened without the expected
            // error.
            QVERIFY(!lockedFolder);
        } catch (const DolmiraError &e) {
            QVERIFY2(lockedFolder, qPrintable(e.message()));
            QVERIFY2(e.message().startsWith(Text("sMsgHotJournal").arg(file, "case.dop-journal") + "\nSQLite: "),
                     qPrintable(e.message()));
            // A refused opening must leave the half-changed file byte for byte as it was, so that
            // it can still be rolled back later.
            QCOMPARE(fileHash(file), bytes);
            return;
        }
        QCOMPARE(dm.divisionQ()->row()->FirstPart, QString("Иванов"));
        // Closed first, so that the journal and the content are judged as they are left on disk.
        dm.close();
        QVERIFY(!QFile::exists(file + "-journal"));
        QCOMPARE(dumpCalculation(file), committed);
    }

    void aLockedFileIsReportedAsBusy()
    {
        const QString file = path("locked.dop");
        makeCalculation(file);
        RawConnection other(file);
        // With a rollback journal an exclusive transaction keeps other connections even from
        // reading. `other` lives to the end of the test, so the lock holds throughout the opening.
        other.exec("BEGIN EXCLUSIVE");
        TconDm dm;
        try {
            dm.OpenDB(file);
            QFAIL("read a file another program holds locked");
        } catch (const DolmiraError &e) {
            QVERIFY2(e.message().startsWith("Файл «" + file + "» занят другой программой.\nSQLite: database is locked"),
                     qPrintable(e.message()));
        }
    }

    // The file was deleted or renamed while open: a write says so rather than calling the
    // file read-only, and a copy saved then still holds the whole calculation.
    void aFileGoneWhileOpenIsReportedAndCanBeCopied_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("deleted") << false;
        QTest::newRow("renamed") << true;
    }

    void aFileGoneWhileOpenIsReportedAndCanBeCopied()
    {
        QFETCH(bool, renamed);
        const QString file = m_dir.filePath(QStringLiteral("gone-%1.dop").arg(QTest::currentDataTag()));
        const QString moved = file + ".moved", copy = file + ".copy";
        makeCalculation(file, {{"Car", 1, 2, 100, 200, 150}});
        TconDm dm;
        dm.OpenDB(file);
        // On Unix an open file stays usable after its name is removed or changed, which is what
        // lets CopyTo read the data further down.
        QVERIFY(renamed ? QFile::rename(file, moved) : QFile::remove(file));
        try {
            // SQLite notices that the file is no longer at its path and refuses the write as
            // read-only. The program has to tell this apart from a file that really is
            // write-protected.
            dm.insertProperty(PropertyItem{});
            QFAIL("wrote into a file that is gone");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), "Файл «" + file + "» больше не существует: он удален или перемещен. Изменение не "
                                  "сохранено. Расчет еще открыт: «Сохранить как» сохранит его в новый файл.\n"
                                  "SQLite: attempt to write a readonly database");
        }
        dm.CopyTo(copy);
        // One row: the car is copied in full, and the refused insert has left nothing behind.
        QCOMPARE(queryColumn(copy, "SELECT Description || '|' || PriceByExpert FROM property"), QStringList{"Car|150.0"});
        // Saving a copy must not bring the old name back. After a rename, the moved file still has
        // its single item.
        QVERIFY(!QFile::exists(file));
        if (renamed)
            QCOMPARE(queryColumn(moved, "SELECT count(*) FROM property"), QStringList{"1"});
    }

    // Another tool left the file in WAL mode with committed changes still in the "-wal" file.
    void walFileIsTakenBackToRollbackModeAndCopiedWhole()
    {
        const QString source = path("wal-source.dop"), file = path("wal.dop"), copy = path("wal-copy.dop");
        makeCalculation(source, {{"Car"}});
        {
            RawConnection other(source);
            // With automatic checkpoints off, the new row stays in the "-wal" file and is not
            // moved into the main one.
            other.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                       "INSERT INTO property (ID, Description) VALUES ('W', 'only in the wal file')");
            // Copied before `other` is closed, because the last connection to close moves the
            // changes into the main file and deletes the "-wal" file.
            snapshot(source, file, "-wal");
        }
        // Checks the premise, since snapshot does not report a failed copy; without this file the
        // test would prove nothing about WAL.
        QVERIFY(QFile::exists(file + "-wal"));
        TconDm dm;
        dm.OpenDB(file);
        // Opening alone has to change the mode, as no write has been made through `dm`.
        QCOMPARE(queryColumn(file, "PRAGMA journal_mode"), QStringList{"delete"});
        dm.CopyTo(copy);
        QCOMPARE(queryColumn(copy, "SELECT Description FROM property ORDER BY rowid"),
                 (QStringList{"Car", "only in the wal file"}));
        QCOMPARE(queryColumn(copy, "PRAGMA journal_mode"), QStringList{"delete"});
        // The two patterns look for side files and for a hidden partial file. Only the finished
        // copy may remain.
        QCOMPARE(QDir(m_dir.path()).entryList({"wal-copy.dop*", ".wal-copy.dop*"}, QDir::Files | QDir::Hidden),
                 QStringList{"wal-copy.dop"});
    }

    void copyReplacesATargetOnlyWithACompleteCopy()
    {
        const QString file = path("copy-source.dop"), target = path("copy-target.dop");
        makeCalculation(file, {{"Car", 1, 2, 100, 200, 150}});
        // Not a database, so the copy cannot be written into it; the old content has to be
        // replaced as a whole.
        writeBytes(target, "an older file");
        TconDm dm;
        dm.OpenDB(file);
        dm.CopyTo(target);
        QCOMPARE(queryColumn(target, "SELECT Description || PriceByExpert FROM property"), QStringList{"Car150.0"});
        QVERIFY(dm.connected());
        // Making a copy does not switch over to it: later changes still go to the source file.
        QCOMPARE(dm.databasePath(), file);

        // Onto the open file itself, and into a missing folder: refused, nothing touched.
        QVERIFY_THROWS_EXCEPTION(DolmiraError, dm.CopyTo(file));
        // The item is still there, so the refused copy has not emptied or replaced its own source.
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM property"), QStringList{"1"});
        QVERIFY_THROWS_EXCEPTION(DolmiraError, dm.CopyTo(path("no/such/folder/x.dop")));
    }
};

// The class is declared in a source file, so the code moc generates for it has to be included
// below, after the class is complete.
DOLMIRA_TEST_MAIN(TestDmCon)
#include "tst_dmcon.moc"
