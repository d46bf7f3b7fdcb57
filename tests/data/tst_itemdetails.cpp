/*
 * Checks how TconDm keeps an item's particulars and its kind: joint property, a debt, or one
 * party's own. The particulars live in item_details under the item's ID, while the item's row sits
 * in property or, for own property, in own_property. writeItemDetails may move the row between
 * these tables and returns an ItemRef to its present place, which later calls have to use. The
 * tests look at the file with direct SQL beside TconDm and TBoard, to see stored types, signs and
 * totals. Each kind of write must also be one DataStep that can be replayed both ways.
 */
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uItemDetails.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

using namespace testlib;

using Change = std::function<void(TconDm &dm)>;
// Lets these types be used as columns of test data.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ItemKind)
Q_DECLARE_METATYPE(StepKind)

namespace {

// A flat, a car loan and a dacha: the loan still joint property, as an older file holds it.
void makeCase(const QString &path)
{
    // The values after the name are his wish, her wish, then the valuations by him, by her and by
    // the expert. In his variant the flat and the dacha go to him and the loan to her.
    makeCalculation(path,
                    {{"Квартира", 1, 2, 6800000, 7000000, 6900000},
                     {"Кредит на автомобиль", 2, 2, 400000, 400000, 400000},
                     {"Дача", 1, 1, 1500000, 1400000, std::nullopt}},
                    QStringLiteral("Иванов Иван"), QStringLiteral("Иванова Мария"));
}

// Asks sqlite_master, so it sees whether a table exists even when it is empty. The name is pasted
// into the SQL, which suits the fixed names used here.
bool hasTable(const QString &path, const QString &table)
{
    return !queryColumn(path, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'")
                .isEmpty();
}

// Collects what stepWritten reports while the change runs and insists on exactly one step, as a
// change spread over several could not be undone in one go.
DataStep recordOne(TconDm &dm, const Change &change)
{
    QSignalSpy spy(&dm, &TconDm::stepWritten);
    change(dm);
    if (spy.size() != 1)
        qFatal("expected one step, got %d", int(spy.size()));
    return spy.at(0).at(0).value<DataStep>();
}

// Sets Creditor and leaves OwnBecause unset; wifesOwn does the reverse.
ItemDetails debt()
{
    ItemDetails details;
    details.Kind = ItemKind::Debt;
    details.Identifier = "договор № 625/0018-0123456";
    details.Acquired = "2021-04-15";
    details.TitleDocument = "кредитный договор № 625/0018-0123456 от 15.04.2021";
    details.Creditor = "Банк ВТБ (ПАО)";
    return details;
}

ItemDetails wifesOwn()
{
    ItemDetails details;
    details.Kind = ItemKind::SecondPartOwn;
    details.Identifier = "кадастровый номер 50:20:0010203:45";
    details.TitleDocument = "свидетельство о праве на наследство по закону";
    details.OwnBecause = "получена по наследству";
    return details;
}

} // namespace

class TestItemDetails : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); m_path = m_dir.filePath(QString::number(++m_count) + ".dop"); }

    // Opening a file and reading what it has of the new data writes nothing: an older file
    // has every item as joint property without particulars.
    void readingMakesNothing()
    {
        makeCase(m_path);
        const QString before = dumpCalculation(m_path);
        {
            // The inner scope destroys dm before the file is dumped again, so a write made on
            // closing would show up too.
            TconDm dm;
            dm.OpenDB(m_path);
            // Particulars are looked up by the item's ID, not its rowid, hence the readProperty
            // call first.
            QCOMPARE(dm.readItemDetails(dm.readProperty(1)->ID), ItemDetails{});
            QVERIFY(dm.readAllItemDetails().isEmpty());
            QVERIFY(dm.readOwnProperty().empty());
        }
        QCOMPARE(dumpCalculation(m_path), before);
    }

    // The particulars are kept by the item's ID and read back as written; the item's own row
    // is left as it was, and the four tables keep their definitions.
    void particularsKept()
    {
        makeCase(m_path);
        // ORDER BY gives the definitions a fixed order, so the two lists can be compared directly.
        const QStringList schemaBefore = queryColumn(m_path, "SELECT sql FROM sqlite_master WHERE name IN "
                                                             "('division', 'property', 'settings') ORDER BY name");
        // Kind is left at its default, which keeps the item in property.
        ItemDetails flat;
        flat.Identifier = "кадастровый номер 69:40:0100123:456";
        flat.Acquired = "2015-08-01";
        flat.TitleDocument = "выписка из ЕГРН от 10.01.2026";
        flat.Notes = "ипотека";
        TconDm dm;
        dm.OpenDB(m_path);
        // quote() renders a value as an SQL literal, so a change of storage type, such as a number
        // turned into text, would be noticed as well as a change of value.
        const QString rowBefore = queryColumn(m_path, "SELECT quote(PriceByFirstPart) || quote(ToByFirstPart) FROM "
                                                      "property WHERE rowid = 1")
                                      .join(' ');
        // The item stays joint property, so the returned reference must name the same table and
        // rowid.
        const ItemRef ref = dm.writeItemDetails({ItemTable::Property, 1}, flat);
        QCOMPARE(ref.table, ItemTable::Property);
        QCOMPARE(ref.rowid, 1);
        QVERIFY(hasTable(m_path, "item_details"));
        // own_property is not made until an item needs it.
        QVERIFY(!hasTable(m_path, "own_property"));
        QCOMPARE(dm.readItemDetails(dm.readProperty(1)->ID), flat);
        QCOMPARE(dm.readAllItemDetails().size(), 1);
        QCOMPARE(queryColumn(m_path, "SELECT quote(PriceByFirstPart) || quote(ToByFirstPart) FROM property WHERE "
                                     "rowid = 1")
                     .join(' '),
                 rowBefore);
        QCOMPARE(queryColumn(m_path, "SELECT sql FROM sqlite_master WHERE name IN ('division', 'property', "
                                     "'settings') ORDER BY name"),
                 schemaBefore);
        // Adding a table must leave the version stored in the file as it was.
        QCOMPARE(queryColumn(m_path, "SELECT Version FROM settings"), QStringList{"1.0.0.0"});
        // Particulars emptied again leave no row behind.
        dm.writeItemDetails(ref, ItemDetails{});
        QVERIFY(dm.readAllItemDetails().isEmpty());
    }

    // An item another tool wrote without an ID is given one, so that its particulars have a key.
    void itemWithoutIdGetsOne()
    {
        makeCase(m_path);
        // Recreates what another tool may leave; without an ID, a row in item_details could not be
        // tied to this item.
        execSql(m_path, {"UPDATE property SET ID = NULL WHERE rowid = 3"});
        TconDm dm;
        dm.OpenDB(m_path);
        // As own property the row also changes tables, so the new ID has to be the same in both
        // places for readOwnProperty to match them.
        dm.writeItemDetails({ItemTable::Property, 3}, wifesOwn());
        const std::vector<OwnItem> own = dm.readOwnProperty();
        QCOMPARE(own.size(), size_t(1));
        QVERIFY(!own.front().item.ID.isEmpty());
        QCOMPARE(own.front().details, wifesOwn());
    }

    // A debt's valuations are stored as negative numbers: turning an item into a debt and back
    // turns their sign; what is no amount is kept as it is.
    void debtSign_data()
    {
        QTest::addColumn<QString>("stored");   // the three valuations as SQL literals
        QTest::addColumn<ItemKind>("from");
        QTest::addColumn<ItemKind>("to");
        QTest::addColumn<QString>("expected"); // quote() of the three afterwards

        // 400000 becomes -400000.0 and 380000.5 becomes -380000.5, while a missing valuation stays
        // NULL and does not become 0.
        QTest::newRow("joint to debt") << "400000, 380000.5, NULL" << ItemKind::Joint << ItemKind::Debt
                                       << "-400000.0 -380000.5 NULL";
        // The text passes through unchanged, and zero must come out as 0.0 without a minus sign.
        QTest::newRow("an integer and a text") << "400000, 'по договору', 0" << ItemKind::Joint << ItemKind::Debt
                                               << "-400000.0 'по договору' 0.0";
        // The sign is not simply flipped on the way to a debt: 7.0 becomes -7.0, but -5.0 is
        // already negative and stays so.
        QTest::newRow("a negative joint value stays negative") << "-5.0, 7.0, NULL" << ItemKind::Joint
                                                               << ItemKind::Debt << "-5.0 -7.0 NULL";
        QTest::newRow("debt to joint") << "-400000.0, -1.0, NULL" << ItemKind::Debt << ItemKind::Joint
                                       << "400000.0 1.0 NULL";
        // Writing particulars to an item that is already a debt must not turn the sign a second
        // time.
        QTest::newRow("debt stays a debt") << "-400000.0, -1.0, NULL" << ItemKind::Debt << ItemKind::Debt
                                           << "-400000.0 -1.0 NULL";
        // Here the sign turns and the row moves in the same write, so the result has to be read
        // from own_property.
        QTest::newRow("debt to own property") << "-400000.0, -1.0, NULL" << ItemKind::Debt
                                              << ItemKind::FirstPartOwn << "400000.0 1.0 NULL";
    }
    void debtSign()
    {
        QFETCH(QString, stored);
        QFETCH(ItemKind, from);
        QFETCH(ItemKind, to);
        QFETCH(QString, expected);
        makeCase(m_path);
        // The scratch table turns one string of three literals into three columns. Its columns
        // have no declared type, so integers and texts arrive as written. It is dropped again
        // before the file is opened.
        execSql(m_path, {"CREATE TABLE t (a, b, c)", "INSERT INTO t VALUES (" + stored + ")",
                         "UPDATE property SET (PriceByFirstPart, PriceBySecondPart, PriceByExpert) = "
                         "(SELECT a, b, c FROM t) WHERE rowid = 2",
                         "DROP TABLE t"});
        TconDm dm;
        dm.OpenDB(m_path);
        // The starting kind is written in SQL and not through writeItemDetails, which might turn
        // the valuations before the write under test. Joint needs no row, since an item without
        // particulars counts as joint. dm is already open, so the table appears under a live
        // connection.
        if (from != ItemKind::Joint) {
            execSql(m_path, {"CREATE TABLE item_details (ItemID CHAR(36) PRIMARY KEY, Kind INTEGER, Identifier "
                             "TEXT, Acquired TEXT, TitleDocument TEXT, Creditor TEXT, Notes TEXT, OwnBecause TEXT)",
                             "INSERT INTO item_details (ItemID, Kind) SELECT ID, " + QString::number(int(from)) +
                                 " FROM property WHERE rowid = 2"});
        }
        ItemDetails details;
        details.Kind = to;
        const ItemRef ref = dm.writeItemDetails({ItemTable::Property, 2}, details);
        // The returned reference tells which table holds the row now; for own property it is no
        // longer in property.
        const QString table = ref.table == ItemTable::Own ? "own_property" : "property";
        QCOMPARE(queryColumn(m_path, "SELECT quote(PriceByFirstPart) || ' ' || quote(PriceBySecondPart) || ' ' || "
                                     "quote(PriceByExpert) FROM " + table + " WHERE rowid = " +
                                         QString::number(ref.rowid))
                     .join('|'),
                 expected);
    }

    // Own property leaves `property` with its row as it is, so that the board (and whatever
    // reads only `property`) neither shows nor sums it; back as joint property it is there again.
    void ownPropertyLeavesTheDivision()
    {
        makeCase(m_path);
        // Ends in "FROM " so that a table name and a condition can be added. The same text then
        // reads the row from either table, and equal results mean that ID, description, wishes and
        // valuations survived the move.
        const QString row = "SELECT ID || '|' || Description || '|' || quote(ToByFirstPart) || quote(ToBySecondPart) "
                            "|| '|' || quote(PriceByFirstPart) || quote(PriceBySecondPart) || quote(PriceByExpert) FROM ";
        const QStringList dacha = queryColumn(m_path, row + "property WHERE rowid = 3");
        // In his variant, by his valuations, the flat and the dacha are on his side: 6800000 +
        // 1500000 = 8300000.
        testlib::ShownBoard shown(m_path, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        QCOMPARE(shown.board.Total(Grid::First).sum, 6800000.0 + 1500000.0);

        const ItemRef ref = shown.dm.writeItemDetails({ItemTable::Property, 3}, wifesOwn());
        QCOMPARE(ref.table, ItemTable::Own);
        QCOMPARE(queryColumn(m_path, "SELECT count(*) FROM property"), QStringList{"2"});
        // Needs no condition, as the dacha is the single row there.
        QCOMPARE(queryColumn(m_path, row + "own_property"), dacha);
        // The write went through dm, so the board is refreshed before its totals are read.
        shown.board.Refresh();
        QCOMPARE(shown.board.Total(Grid::First).sum, 6800000.0);
        // The flat alone is left with him and the loan with her. The dacha must not fall into the
        // centre either, where items without a wish stand.
        QCOMPARE(shown.board.Total(Grid::First).count, 1);
        QCOMPARE(shown.board.Total(Grid::Second).count, 1);
        QCOMPARE(shown.board.Total(Grid::Centre).count, 0);
        const std::vector<OwnItem> own = shown.dm.readOwnProperty();
        QCOMPARE(own.size(), size_t(1));
        QCOMPARE(own.front().item.Description, QString("Дача"));
        QCOMPARE(own.front().details, wifesOwn());

        // Changes just the kind and keeps the other particulars, so this is a move back and not a
        // clearing.
        ItemDetails joint = wifesOwn();
        joint.Kind = ItemKind::Joint;
        // Uses the reference from the first write; the dacha is no longer at rowid 3 of property.
        const ItemRef back = shown.dm.writeItemDetails(ref, joint);
        QCOMPARE(back.table, ItemTable::Property);
        // The rowid comes from the new reference, so the test does not assume the row gets its old
        // number back.
        QCOMPARE(queryColumn(m_path, row + "property WHERE rowid = " + QString::number(back.rowid)), dacha);
        // The table itself remains once its last row has left.
        QCOMPARE(queryColumn(m_path, "SELECT count(*) FROM own_property"), QStringList{"0"});
        shown.board.Refresh();
        QCOMPARE(shown.board.Total(Grid::First).sum, 6800000.0 + 1500000.0);
    }

    // A debt sums as what it takes away, on the board and in the plain sum of `property` an
    // older copy of the program makes.
    void debtsSumTheSameForAnOlderCopy()
    {
        makeCase(m_path);
        TconDm dm;
        TBoard board(dm);
        // Opening through the board also opens the file for dm, which the writes below go through.
        QVERIFY(board.Open(m_path, TBoard::Access::Edit));
        dm.writeItemDetails({ItemTable::Property, 2}, debt());
        dm.writeItemDetails({ItemTable::Property, 3}, wifesOwn());
        // Shown after both writes. The flat and the loan have ToBySecondPart = 2, so her side is
        // 6900000 - 400000 = 6500000 by the expert's valuations.
        board.Show(DivisionVariant::SecondPartWish, PriceBasis::ByExpert);
        QCOMPARE(board.Total(Grid::Second).sum, 6900000.0 - 400000.0);
        // Compares text with text: one decimal gives "6500000.0", the form in which SQLite returns
        // a sum of reals.
        QCOMPARE(queryColumn(m_path, "SELECT sum(PriceByExpert) FROM property WHERE ToBySecondPart = 2"),
                 QStringList{QString::number(board.Total(Grid::Second).sum, 'f', 1)});
    }

    // Each new kind of change is one step, taken back and made again exactly.
    void stepBackAndForward_data()
    {
        QTest::addColumn<QString>("setup"); // statements run on the file first
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<StepKind>("kind");

        // Two statements joined by a semicolon with none at the end, so the rows that add
        // statements begin theirs with one. own_property repeats the columns of property in the
        // same order, which INSERT ... SELECT * relies on.
        const QString ownTables =
            "CREATE TABLE own_property (ID CHAR(36) PRIMARY KEY, Description VARCHAR(255), ToByFirstPart "
            "TINYINT(1), ToBySecondPart TINYINT(1), PriceByFirstPart REAL, PriceBySecondPart REAL, PriceByExpert "
            "REAL);CREATE TABLE item_details (ItemID CHAR(36) PRIMARY KEY, Kind INTEGER, Identifier TEXT, Acquired "
            "TEXT, TitleDocument TEXT, Creditor TEXT, Notes TEXT, OwnBecause TEXT)";
        // The item's own row does not change here, yet the step still counts as an edit of that
        // item and carries its description.
        QTest::newRow("first particulars") << QString() << Change([](TconDm &dm) {
            ItemDetails details;
            details.Identifier = "кадастровый номер 69:40:0100123:456";
            dm.writeItemDetails({ItemTable::Property, 1}, details);
        }) << "Квартира" << StepKind::Edit;
        QTest::newRow("to a debt") << QString()
                                   << Change([](TconDm &dm) { dm.writeItemDetails({ItemTable::Property, 2}, debt()); })
                                   << "Кредит на автомобиль" << StepKind::Edit;
        QTest::newRow("to own property") << QString() << Change([](TconDm &dm) {
            dm.writeItemDetails({ItemTable::Property, 3}, wifesOwn());
        }) << "Дача" << StepKind::Edit;
        // The order of the setup matters: the dacha is copied, then deleted from property, and its
        // particulars take their ID from own_property, where it is the only row and so has rowid
        // 1. Writing an empty ItemDetails moves it back and clears the particulars at once.
        QTest::newRow("own property back to joint")
            << ownTables +
                   ";INSERT INTO own_property SELECT * FROM property WHERE rowid = 3;DELETE FROM property WHERE rowid = 3"
                   ";INSERT INTO item_details (ItemID, Kind, OwnBecause) SELECT ID, 2, 'дар' FROM own_property"
            << Change([](TconDm &dm) { dm.writeItemDetails({ItemTable::Own, 1}, ItemDetails{}); }) << "Дача" << StepKind::Edit;
        QTest::newRow("particulars changed") << ownTables + ";INSERT INTO item_details (ItemID, Kind, Creditor) "
                                                            "SELECT ID, 1, 'Банк' FROM property WHERE rowid = 2"
                                             << Change([](TconDm &dm) {
                                                    ItemDetails details = debt();
                                                    details.Creditor = "ПАО Сбербанк";
                                                    dm.writeItemDetails({ItemTable::Property, 2}, details);
                                                }) << "Кредит на автомобиль" << StepKind::Edit;
        // The step has to hold the row of property and the row of item_details, or taking it back
        // would return the item without its particulars.
        QTest::newRow("an item deleted with its particulars")
            << ownTables + ";INSERT INTO item_details (ItemID, Kind, Creditor) SELECT ID, 1, 'Банк' FROM property "
                           "WHERE rowid = 2"
            << Change([](TconDm &dm) { dm.deleteProperty(2); }) << "Кредит на автомобиль" << StepKind::Delete;
        // An import: joint property, a debt and own property with their particulars, and the
        // tables they need, as one step.
        QTest::newRow("an import of every kind") << QString() << Change([](TconDm &dm) {
            // The loan's valuation is given as a negative number from the start, the way debts are
            // stored.
            PropertyItem loan, dacha, tv;
            loan.Description = "Ипотека";
            loan.PriceByExpert = -3200000;
            dacha.Description = "Дача в Кратово";
            tv.Description = "Телевизор";
            // Three items of three kinds make one step, which takes its subject from the first of
            // them. The empty braces give the television default particulars, so it is joint
            // property.
            dm.insertProperties(std::vector<DetailedItem>{{loan, debt()}, {dacha, wifesOwn()}, {tv, {}}},
                                StepKind::Import);
        }) << "Ипотека" << StepKind::Import;
    }
    void stepBackAndForward()
    {
        QFETCH(QString, setup);
        QFETCH(Change, change);
        QFETCH(QString, subject);
        QFETCH(StepKind, kind);
        makeCase(m_path);
        // The setup is cut at each semicolon, so a statement in it must not contain one, not even
        // inside a text value.
        if (!setup.isEmpty())
            execSql(m_path, setup.split(';'));
        // Taken after the setup, so its tables and rows count as the state to return to.
        const QString before = dumpCalculation(m_path);

        TconDm dm;
        dm.OpenDB(m_path);
        const DataStep step = recordOne(dm, change);
        QCOMPARE(step.kind, kind);
        QCOMPARE(step.subject, subject);
        // An empty string means that both directions matched; otherwise the text says what went
        // wrong.
        QCOMPARE(stepReplayFault(dm, m_path, step, before), QString());
    }

    // Deleting an item takes its particulars with it.
    void deletingTakesTheParticulars()
    {
        makeCase(m_path);
        TconDm dm;
        dm.OpenDB(m_path);
        dm.writeItemDetails({ItemTable::Property, 2}, debt());
        // The rowid still holds after the write above, because a debt stays in property.
        dm.deleteProperty(2);
        QVERIFY(dm.readAllItemDetails().isEmpty());
    }

private:
    // One directory serves the whole run; the counter gives each test its own file in it, so no
    // test sees another's tables.
    QTemporaryDir m_dir;
    QString m_path;
    int m_count = 0;
};

DOLMIRA_TEST_MAIN(TestItemDetails)
#include "tst_itemdetails.moc"
