#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uPropertyQuery.h"
#include "data/uSqlite.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <bit>
#include <memory>

using namespace testlib;

// Both types appear as columns in the data tables, and QFETCH can only return types registered
// with the meta-type system.
Q_DECLARE_METATYPE(testlib::OptDouble)
Q_DECLARE_METATYPE(Grid)

namespace {

// Keeps the row order of the query, so comparing two results checks order as well as membership.
QStringList descriptions(const TPropertyQuery &query)
{
    QStringList names;
    for (const PropertyItem &item : query.rows())
        names << item.Description;
    return names;
}

// Every field of every row, in order, for comparing what two reads returned.
QStringList rowsOf(const std::vector<PropertyItem> &rows)
{
    // Seventeen significant digits are enough to tell any two doubles apart, so rows compare equal
    // only if the stored numbers are identical. An unset value becomes a dash.
    const auto number = [](const auto &value) { return value ? QString::number(*value, 'g', 17) : QStringLiteral("-"); };
    // Keeps NULL apart from the empty string; makeOddCalculation stores both.
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("<NULL>") : value; };
    QStringList out;
    // The first arg fills %1, the eight strings fill %2 to %9 in one call, and the last fills %10.
    for (const PropertyItem &item : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                   .arg(item.rowid)
                   .arg(text(item.ID), text(item.Description), number(item.ToByFirstPart), number(item.ToBySecondPart),
                        number(item.PriceByFirstPart), number(item.PriceBySecondPart), number(item.PriceByExpert),
                        number(item.Price))
                   .arg(item.invalid);
    return out;
}

// What each section's own query returns now, read on a connection of its own into items,
// apart from how datasets hold their rows.
QStringList sectionRead(const QString &file, Grid grid, DivisionVariant variant, PriceBasis basis)
{
    // A second connection sees only what has been committed, so this also shows that the board's
    // changes really reached the file.
    TconDm dm;
    dm.OpenDBReadOnly(file);
    // mid(7) cuts off "SELECT " with its blank, and the new head puts the rowid in front: "SELECT
    // rowid AS _rowid, ID, Description, ...". This relies on the section's SQL starting with
    // exactly those seven characters.
    const QByteArray sql = ("SELECT rowid AS _rowid, " + PropertySelection::Section(grid, variant, basis).sql().mid(7)).toUtf8();
    // The string view points into the byte array, which is therefore a named local that lives as
    // long as the statement. The variable sql does not hide the namespace, since a name before ::
    // is looked up among namespaces and types only.
    sql::Statement st(dm.uc(), std::string_view(sql.constData(), size_t(sql.size())), sql::Work::Read);
    return rowsOf(ReadProperties(st));
}

// Items with every kind of wish another tool may have stored: both codes, NULL, another
// code, text, a fraction and a blob; and valuations stored as text or as no amount.
void makeOddCalculation(const QString &file)
{
    // Each entry is a description, the husband's and the wife's wish, then the valuations by
    // husband, wife and expert. Left-out or empty ones are NULL.
    makeCalculation(file, {{"a", 1, 1, 10, 20, 30}, {"b", 1, {}, 1.5}, {"c", 2, 2, {}, 5}, {"d", {}, {}},
                           {"e", 3, 1}, {"f", 2, {}, 7, 7, 7}, {"g", {}, 2, 1, 2, 3}, {"h", 1, 2}});
    // The column order is ID, Description, the two wishes, then the three valuations. Rows
    // inserted after the deletion get rowids above the highest one, so the gap left by d stays
    // open. The last two rows set NULL and the empty string against each other in ID and
    // Description.
    execSql(file, {"INSERT INTO property VALUES ('id-i', 'i', 'x', 1, '12.5', 'много', NULL)",
                   "INSERT INTO property VALUES ('id-j', 'j', 1.5, 2, X'01', 3, 4)",
                   "INSERT INTO property VALUES ('id-k', 'k', 2, X'02', 1, 1, 1)",
                   "DELETE FROM property WHERE Description = 'd'", // a gap in the rowids
                   "INSERT INTO property VALUES ('id-l', 'l', NULL, 1, 8, 8, 8)",
                   "INSERT INTO property VALUES (NULL, '', 1, NULL, 9, 9, 9)",
                   "INSERT INTO property VALUES ('', NULL, 2, 2, 1e300, -0.5, 0)"});
}

// A calculation of `items` items, more than a section reads at first: item i (from 1) wants
// to go by the husband's wish to i % 3 (0 for NULL) and by the wife's to i % 4 (0 for NULL,
// 3 another code), with prices whose sum depends on the order they are added in; every tenth
// husband's valuation is NULL and every 97th a text that is no amount.
void makeLargeCalculation(const QString &file, int items)
{
    makeCalculation(file);
    execSql(file, {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO property SELECT 'id-' || i, 'Item ' || i, nullif(i % 3, 0), "
                                  "nullif(i % 4, 0), CASE WHEN i % 97 = 0 THEN 'много' WHEN i % 10 = 0 THEN NULL "
                                  "ELSE i * 1.37 + 0.01 END, i * 0.1, 1e12 / i FROM n")
                       .arg(items)});
}

// The totals of every row a section's own query returns, added in the order of the file.
GridTotal totalOfRead(const QString &file, Grid grid, DivisionVariant variant, PriceBasis basis)
{
    TconDm dm;
    dm.OpenDBReadOnly(file);
    const QByteArray sql = ("SELECT rowid AS _rowid, " + PropertySelection::Section(grid, variant, basis).sql().mid(7)).toUtf8();
    sql::Statement st(dm.uc(), std::string_view(sql.constData(), size_t(sql.size())), sql::Work::Read);
    GridTotal total;
    AmountSum sum;
    for (const PropertyItem &item : ReadProperties(st)) {
        ++total.count;
        if (item.invalid & fieldPrice)
            ++total.invalid;
        else
            sum.add(item.Price.value_or(0));
    }
    total.sum = sum.value();
    return total;
}

// Two totals alike to the bit.
bool sameTotal(const GridTotal &a, const GridTotal &b)
{
    return a.count == b.count && a.invalid == b.invalid && std::bit_cast<quint64>(a.sum) == std::bit_cast<quint64>(b.sum);
}

} // namespace

class TestBoard : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the class and deleted with it, so file names must differ between
    // tests and between data rows that build their own file.
    QTemporaryDir m_dir;

private slots:
    // Code 1 gives an item to the husband, 2 to the wife. The variant decides whose wish fills the
    // outer grids, while the centre lists items with either wish unset and is the same in both
    // variants. An item can therefore appear twice: "1-" is in the husband's grid under his
    // variant and also in the centre.
    void membership_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("centre");
        QTest::addColumn<QStringList>("second");
        // Items are named by their two codes: husband's wish, wife's wish (- for NULL).
        QTest::newRow("husband's variant") << 0 << QStringList{"1-", "11", "12"} << QStringList{"--", "1-", "2-", "-1", "-2"}
                                           << QStringList{"2-", "21", "22"};
        QTest::newRow("wife's variant") << 1 << QStringList{"-1", "11", "21"} << QStringList{"--", "1-", "2-", "-1", "-2"}
                                        << QStringList{"-2", "12", "22"};
    }

    void membership()
    {
        QFETCH(int, variant);
        const QString file = m_dir.filePath(QStringLiteral("membership%1.dop").arg(variant));
        const OptInt none;
        // All nine combinations of NULL, 1 and 2 for the two wishes. The expected lists follow the
        // order of insertion.
        makeCalculation(file, {{"--", none, none},
                               {"1-", 1, none},
                               {"2-", 2, none},
                               {"-1", none, 1},
                               {"-2", none, 2},
                               {"11", 1, 1},
                               {"12", 1, 2},
                               {"21", 2, 1},
                               {"22", 2, 2}});
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        for (PriceBasis basis : {PriceBasis::ByFirstPart, PriceBasis::BySecondPart, PriceBasis::ByExpert}) {
            board.Show(DivisionVariant(variant), basis);
            // The price basis never changes who is listed where.
            QTEST(descriptions(board.Section(Grid::First)), "first");
            QTEST(descriptions(board.Section(Grid::Centre)), "centre");
            QTEST(descriptions(board.Section(Grid::Second)), "second");
        }
    }

    // Compares the SQL character by character, blanks included. The section queries have two
    // blanks before WHERE and one at the end, while the Priced query ends right after the table
    // name.
    void queryTexts()
    {
        const auto text = [](Grid grid, DivisionVariant variant, PriceBasis basis) {
            return PropertySelection::Section(grid, variant, basis).sql();
        };
        const QString head = "SELECT ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, "
                             "PriceBySecondPart, PriceByExpert, PriceByExpert AS Price FROM property ";
        const DivisionVariant wife = DivisionVariant::SecondPartWish, husband = DivisionVariant::FirstPartWish;
        QCOMPARE(text(Grid::First, wife, PriceBasis::ByExpert), head + " WHERE ToBySecondPart=1 ");
        QCOMPARE(text(Grid::Second, wife, PriceBasis::ByExpert), head + " WHERE ToBySecondPart=2 ");
        // The wish of the variant shown comes first in the condition; the husband's variant,
        // checked below, has the two the other way round.
        QCOMPARE(text(Grid::Centre, wife, PriceBasis::ByExpert), head + " WHERE (ToBySecondPart IS NULL OR ToByFirstPart IS NULL) ");
        QVERIFY(text(Grid::First, husband, PriceBasis::BySecondPart).contains(", PriceBySecondPart AS Price FROM"));
        QVERIFY(text(Grid::Centre, husband, PriceBasis::ByFirstPart).endsWith(" WHERE (ToByFirstPart IS NULL OR ToBySecondPart IS NULL) "));
        QCOMPARE(PropertySelection::Priced(PriceBasis::ByExpert).sql(),
                 QString("SELECT ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, PriceBySecondPart, "
                         "PriceByExpert, PriceByExpert AS Price FROM property"));
        QCOMPARE(PropertySelection::Everything().sql(), QString("SELECT * FROM property"));
    }

    // A move sets the wish of the variant shown, and only that one; the sections, their
    // totals and the payment follow at once.
    void move_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<Grid>("target");
        QTest::addColumn<QString>("stored"); // the husband's and the wife's wish after the move
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("husbandPays");
        // House starts as NULL/2 and both prices are the husband's: Car 100, House 200. With both
        // items he holds 300 against 0 and pays half the difference, 150. With House on her side
        // it is 100 against 200, so she pays and his column reads 0.
        QTest::newRow("husband's variant, to him") << 0 << Grid::First << "1/2" << QStringList{"Car", "House"} << "150";
        QTest::newRow("husband's variant, to her") << 0 << Grid::Second << "2/2" << QStringList{"Car"} << "0";
        // Moving to the centre stores NULL as the wish. House then counts for neither side,
        // leaving 100 against 0 and a payment of 50.
        QTest::newRow("husband's variant, back") << 0 << Grid::Centre << "NULL/2" << QStringList{"Car"} << "50";
        // Under the wife's variant an item the husband has no wish for is also unallocated.
        QTest::newRow("wife's variant, to him") << 1 << Grid::First << "NULL/1" << QStringList{"Car", "House"} << "150";
        // House already has the wife's wish 2, so this move stores the value that is there, and
        // the test still expects one changed signal.
        QTest::newRow("wife's variant, to her") << 1 << Grid::Second << "NULL/2" << QStringList{"Car"} << "0";
    }

    void move()
    {
        QFETCH(int, variant);
        QFETCH(Grid, target);
        const QString file = m_dir.filePath(QStringLiteral("move-%1.dop").arg(QTest::currentDataTag()));
        makeCalculation(file, {{"Car", 1, 1, 100, 100, 100}, {"House", {}, 2, 200, 200, 200}});
        testlib::ShownBoard shown(file, DivisionVariant(variant), PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        const ItemKey house = queryColumn(file, "SELECT rowid FROM property WHERE Description = 'House'").value(0).toLongLong();
        QSignalSpy changed(&shown.board, &TBoard::changed);
        shown.board.Move(house, target);
        QCOMPARE(changed.count(), 1);
        QTEST(queryColumn(file, "SELECT quote(ToByFirstPart) || '/' || quote(ToBySecondPart) FROM property WHERE "
                                "Description = 'House'").value(0),
              "stored");
        QTEST(descriptions(shown.board.Section(Grid::First)), "first");
        const EqualisingPayment payment = shown.board.Payment();
        QTEST(payment.payer == Grid::First ? NumberText(payment.amount, QLocale::c()) : QString("0"), "husbandPays");
    }

    // The board reads its three sections in one pass: what it shows is what each section's
    // own query returns, row for row and in the same order, whatever the file holds.
    void onePassMatchesTheSectionQueries()
    {
        const QString file = m_dir.filePath("one-pass.dop");
        makeOddCalculation(file);
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        for (DivisionVariant variant : {DivisionVariant::FirstPartWish, DivisionVariant::SecondPartWish})
            for (PriceBasis basis : {PriceBasis::ByFirstPart, PriceBasis::BySecondPart, PriceBasis::ByExpert}) {
                board.Show(variant, basis);
                for (Grid grid : {Grid::First, Grid::Centre, Grid::Second}) {
                    // Wishes that are neither NULL, 1 nor 2 leave an item out of all three grids,
                    // such as e with the husband's wish 3 under his variant. Comparing grid by
                    // grid with the separate query catches a one-pass read that sorts such rows
                    // into a grid after all.
                    QCOMPARE(rowsOf(board.Section(grid).rows().items()), sectionRead(file, grid, variant, basis));
                    QCOMPARE(board.Section(grid).selection(), PropertySelection::Section(grid, variant, basis));
                }
            }
        QCOMPARE(board.Section(Grid::Centre).rowCount(), 5); // b, f, g, l and the nameless one: one wish unset
    }

    // A move puts the moved row in its place in each section, as the views see it: rows come
    // and go, the sections are not read anew. They then hold what a new read would.
    void moveUpdatesTheSectionsInPlace()
    {
        const QString file = m_dir.filePath("in-place.dop");
        makeOddCalculation(file);
        // Read once up front: moves change wishes but neither add nor delete rows, so the rowids
        // stay valid through both variants.
        const QStringList rowids = queryColumn(file, "SELECT rowid FROM property ORDER BY rowid");
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        for (DivisionVariant variant : {DivisionVariant::FirstPartWish, DivisionVariant::SecondPartWish}) {
            board.Show(variant, PriceBasis::ByExpert);
            // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds
            // pointers.
            std::vector<std::unique_ptr<QSignalSpy>> resets;
            // Attached after Show, which may reset the models. From here to the end of the pass no
            // reset is allowed, because a view loses its selection and scroll position on one.
            for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
                resets.push_back(std::make_unique<QSignalSpy>(&board.Section(grid), &QAbstractItemModel::modelReset));
            // Counts from 0 again in each variant and appears in the failure message to identify
            // the move.
            int step = 0;
            for (const QString &rowid : rowids)
                for (Grid target : {Grid::First, Grid::Second, Grid::Centre, Grid::First}) {
                    board.Move(rowid.toLongLong(), target);
                    // All three grids are compared after every move, not just source and target,
                    // since a move can change a row that stays listed in the centre.
                    for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
                        QVERIFY2(rowsOf(board.Section(grid).rows().items()) == sectionRead(file, grid, variant, PriceBasis::ByExpert),
                                 qPrintable(QStringLiteral("step %1, grid %2").arg(step).arg(int(grid))));
                    ++step;
                }
            for (const auto &spy : resets)
                QCOMPARE(spy->count(), 0);
        }
    }

    // Another program's change since the sections were read shows after the next move too:
    // then everything is read again.
    void moveAfterAnotherProgramsChange()
    {
        const QString file = m_dir.filePath("other-program.dop");
        makeCalculation(file, {{"Car", 1, 1, 100, 100, 100}, {"House", 2, 2, 200, 200, 200}});
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        execSql(file, {"UPDATE property SET Description = 'Boat', ToByFirstPart = 2 WHERE Description = 'Car'",
                       "INSERT INTO property VALUES ('id-x', 'Flat', 1, 1, 5, 5, 5)"});
        const ItemKey house = queryColumn(file, "SELECT rowid FROM property WHERE Description = 'House'").value(0).toLongLong();
        shown.board.Move(house, Grid::First);
        QCOMPARE(descriptions(shown.board.Section(Grid::First)), (QStringList{"House", "Flat"}));
        QCOMPARE(descriptions(shown.board.Section(Grid::Second)), QStringList{"Boat"});
        QCOMPARE(shown.board.Total(Grid::First).sum, 205.0);
    }

    // A large section holds its first rows, reads more as a view asks, a batch at a time, and
    // knows every row from the start: its counts and sums (to the bit), which items it holds.
    void largeSectionsReadOnDemand()
    {
        const QString file = m_dir.filePath("large.dop");
        makeLargeCalculation(file, 3000);
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        for (DivisionVariant variant : {DivisionVariant::FirstPartWish, DivisionVariant::SecondPartWish}) {
            board.Show(variant, PriceBasis::ByFirstPart);
            for (Grid grid : {Grid::First, Grid::Centre, Grid::Second}) {
                TPropertyQuery &section = board.Section(grid);
                const QStringList read = sectionRead(file, grid, variant, PriceBasis::ByFirstPart);
                QVERIFY(size_t(read.size()) > TPropertyQuery::FirstRows + TPropertyQuery::FetchRows);
                QCOMPARE(section.rowCount(), int(TPropertyQuery::FirstRows));
                QCOMPARE(section.entries().size(), size_t(read.size()));
                QVERIFY(sameTotal(board.Total(grid), totalOfRead(file, grid, variant, PriceBasis::ByFirstPart)));
                const ItemKey last = read.last().section(u'|', 0, 0).toLongLong();
                QVERIFY(board.Holds(grid, last)); // a row not held yet
                QVERIFY(!board.Holds(grid, last + 1));

                QSignalSpy inserted(&section, &QAbstractItemModel::rowsInserted);
                QVERIFY(section.canFetchMore({}));
                section.fetchMore({});
                QCOMPARE(section.rowCount(), int(TPropertyQuery::FirstRows + TPropertyQuery::FetchRows));
                QCOMPARE(inserted.count(), 1);
                QCOMPARE(inserted.at(0).at(1).toInt(), int(TPropertyQuery::FirstRows));
                QCOMPARE(rowsOf(section.rows().items()), read.mid(0, section.rowCount()));
                while (section.canFetchMore({}))
                    section.fetchMore({});
                QCOMPARE(rowsOf(section.rows().items()), read);
            }
            const QString allocated = queryColumn(file, QStringLiteral("SELECT count(*) FROM property WHERE %1 IN (1, 2) "
                                                                       "AND (ToByFirstPart IS NULL OR ToBySecondPart IS NULL)")
                                                            .arg(variant == DivisionVariant::FirstPartWish ? "ToByFirstPart"
                                                                                                           : "ToBySecondPart"))
                                          .value(0);
            QCOMPARE(board.AllocatedInCentre(), allocated.toInt());
        }
        // Documents read every row of a section at once.
        board.Show(DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QCOMPARE(rowsOf(board.WholeSection(Grid::Centre).rows().items()),
                 sectionRead(file, Grid::Centre, DivisionVariant::FirstPartWish, PriceBasis::ByExpert));
    }

    // A move in a section read in part: a row among those held comes and goes as the views
    // see it; a row past them changes the counts and sums alone, and is there when the view
    // reads that far. Either way the section then holds what a new read would.
    void moveInPartlyReadSections_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<Grid>("target");
        QTest::addColumn<bool>("shownInTarget");
        // Item 2 (2/2) is among the first rows of the wife's section, item 2998 (1/2) past the
        // first rows of every section.
        QTest::newRow("held row to a held place") << 2 << Grid::First << true;
        QTest::newRow("held row to the centre") << 2 << Grid::Centre << true;
        QTest::newRow("row past those held, to the husband") << 2998 << Grid::Second << false;
        QTest::newRow("row past those held, to the centre") << 2998 << Grid::Centre << false;
    }

    void moveInPartlyReadSections()
    {
        QFETCH(int, item);
        QFETCH(Grid, target);
        QFETCH(bool, shownInTarget);
        const QString file = m_dir.filePath(QStringLiteral("large-move-%1-%2.dop").arg(item).arg(int(target)));
        makeLargeCalculation(file, 3000);
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        const ItemKey rowid = queryColumn(file, QStringLiteral("SELECT rowid FROM property WHERE Description = 'Item %1'")
                                                    .arg(item))
                                  .value(0)
                                  .toLongLong();
        QSignalSpy inserted(&shown.board.Section(target), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&shown.board.Section(target), &QAbstractItemModel::modelReset);
        shown.board.Move(rowid, target);
        QCOMPARE(inserted.count(), shownInTarget ? 1 : 0);
        QCOMPARE(reset.count(), 0);
        QVERIFY(shown.board.Holds(target, rowid));
        for (Grid grid : {Grid::First, Grid::Centre, Grid::Second}) {
            QVERIFY(sameTotal(shown.board.Total(grid), totalOfRead(file, grid, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart)));
            QCOMPARE(rowsOf(shown.board.WholeSection(grid).rows().items()),
                     sectionRead(file, grid, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart));
        }
    }

    // Another program changes rows a section has yet to read: the section reads none of
    // them, and the board is read anew once the view is done; a document refuses to be made
    // from the rows in the meantime.
    void anotherProgramChangesRowsNotYetRead()
    {
        const QString file = m_dir.filePath("large-other-program.dop");
        makeLargeCalculation(file, 3000);
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        QSignalSpy changed(&shown.board, &TBoard::changed);
        execSql(file, {"UPDATE property SET ToByFirstPart = 2, ToBySecondPart = 2 WHERE Description = 'Item 2997'"});
        TPropertyQuery &centre = shown.board.Section(Grid::Centre);
        QSignalSpy inserted(&centre, &QAbstractItemModel::rowsInserted);
        while (centre.canFetchMore({}) && changed.isEmpty() && centre.rowCount() < 3000) {
            const int held = centre.rowCount();
            centre.fetchMore({});
            if (centre.rowCount() == held)
                break;
        }
        QVERIFY(!centre.whole());
        QVERIFY_THROWS_EXCEPTION(DolmiraError, shown.board.WholeSection(Grid::Centre));
        QTRY_COMPARE(changed.count(), 1);
        for (Grid grid : {Grid::First, Grid::Centre, Grid::Second}) {
            QVERIFY(sameTotal(shown.board.Total(grid), totalOfRead(file, grid, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart)));
            QCOMPARE(rowsOf(shown.board.WholeSection(grid).rows().items()),
                     sectionRead(file, grid, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart));
        }
    }

    // Opening checks the file: a version this program does not read is refused and leaves
    // nothing open; a file that is not there is an error naming it.
    void open()
    {
        const QString current = m_dir.filePath("current.dop"), older = m_dir.filePath("older.dop");
        makeCalculation(current, {{"Car", 1, 1, 100, 100, 100}}, "Иванов Иван Иванович", "Иванова Мария Петровна");
        makeCalculation(older, {{"Car", 1, 1, 100, 100, 100}});
        // The stored version is the one thing that makes this file unreadable for the board; the
        // tables are the same as in a current one.
        execSql(older, {"UPDATE settings SET Version = '0.9.0.0'"});
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(current, TBoard::Access::ReadOnly));
        QCOMPARE(board.Parties()->SecondPart, QString("Иванова Мария Петровна"));
        QCOMPARE(board.Section(Grid::First).rowCount(), 0); // the sections wait for Show
        board.Show(DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
        QCOMPARE(board.Section(Grid::First).rowCount(), 1);
        // A refused version is reported by returning false, a missing file by throwing. Callers
        // have to handle both.
        QVERIFY(!board.Open(older, TBoard::Access::Edit));
        QVERIFY(!board.isOpen());
        // The failed Open also emptied the section that had shown a row of the previous file.
        QCOMPARE(board.Section(Grid::First).rowCount(), 0);
        // Stays empty if nothing is thrown, so the check for the file name below fails in that
        // case too.
        QString message;
        try {
            board.Open(m_dir.filePath("missing.dop"), TBoard::Access::Edit);
        } catch (const DolmiraError &e) {
            message = e.message();
        }
        QVERIFY2(message.contains("missing.dop"), qPrintable(message));
        QVERIFY(!board.isOpen());
    }

    // Numbers are rounded to fifteen significant digits, written plainly from 0.00001 up to
    // fifteen whole digits and in E notation beyond that. The choice is made after rounding:
    // 999999999999999.9 rounds to sixteen digits and so becomes 1E15. The decimal sign follows the
    // locale, but digits are never grouped, and the exponent has neither a plus sign nor leading
    // zeros.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << false << "0";
        QTest::newRow("whole") << 1500.0 << false << "1500";
        QTest::newRow("comma separator") << 1234.5 << true << "1234,5";
        QTest::newRow("no grouping") << 1234567.25 << true << "1234567,25";
        QTest::newRow("negative") << -3.75 << false << "-3.75";
        // The sum is stored as 0.30000000000000004; the excess lies beyond the fifteenth digit.
        QTest::newRow("binary noise rounded") << 0.1 + 0.2 << false << "0.3";
        QTest::newRow("fifteen digits") << 1.0 / 3 << false << "0.333333333333333";
        QTest::newRow("smallest plain") << 0.00001 << false << "0.00001";
        QTest::newRow("too small for plain") << 0.000001 << true << "1E-6";
        QTest::newRow("largest plain") << 999999999999999.0 << false << "999999999999999";
        QTest::newRow("sixteen digits") << 1e15 << false << "1E15";
        QTest::newRow("rounds up into E notation") << 999999999999999.9 << false << "1E15";
        QTest::newRow("long mantissa") << 123456789012345678.0 << true << "1,23456789012346E17";
    }

    void numberText()
    {
        QFETCH(double, value);
        QFETCH(bool, comma);
        const QLocale locale = comma ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
        QTEST(NumberText(value, locale), "expected");
    }

    // Unlike NumberText, the grid's format groups digits and always shows two decimals, so
    // 1234567.5 ends in .50.
    void gridNumberText()
    {
        QCOMPARE(GridNumberText(1234567.5, QLocale(QLocale::English)), QString("1,234,567.50"));
        QCOMPARE(GridNumberText(-0.5, QLocale(QLocale::German)), QString("-0,50"));
        const QLocale bulgarian("bg_BG");
        // The expected text is put together from the locale's own signs, because those come from
        // Qt's locale data and can differ between Qt versions.
        QCOMPARE(GridNumberText(5000000, bulgarian),
                 "5" + bulgarian.groupSeparator() + "000" + bulgarian.groupSeparator() + "000" + bulgarian.decimalPoint() + "00");
    }

    // Amounts grouped to kopecks, half away from zero on the digits typed, under the
    // locale's own grouping and decimal sign ("_" and "," stand for them here).
    void groupedAmountText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a payment") << 2225000.375 << "2_225_000,38";
        QTest::newRow("half a kopeck up") << 0.125 << "0,13";
        QTest::newRow("half a kopeck, negative") << -0.125 << "-0,13";
        QTest::newRow("as typed, not as stored") << 1.005 << "1,01";
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0,30";
        QTest::newRow("nothing") << 0.0 << "0,00";
        QTest::newRow("below a kopeck") << -0.001 << "0,00";
        QTest::newRow("the largest amount") << 9999999999999.99 << "9_999_999_999_999,99";
        QTest::newRow("fifteen digits to the kopeck") << 1234567890123.43 << "1_234_567_890_123,43";
        QTest::newRow("beyond the largest amount") << 12345678901234.43 << "12345678901234,4";
    }

    // Sums to the kopeck however many amounts they add, up to the largest amount.
    void amountSum_data()
    {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QString>("expected");
        QList<double> kopecks{9999999000000.0};
        for (int i = 0; i < 100; ++i)
            kopecks << 0.01;
        QTest::newRow("kopecks onto a large sum") << kopecks << "9,999,999,000,001.00";
        QList<double> tenths;
        for (int i = 0; i < 1000; ++i)
            tenths << 0.1;
        QTest::newRow("a thousand tenths") << tenths << "100.00";
        QTest::newRow("up to the largest amount")
            << QList<double>{9999999999998.0, 0.33, 0.33, 0.33, 0.33, 0.33, 0.34} << "9,999,999,999,999.99";
    }
    void amountSum()
    {
        QFETCH(QList<double>, amounts);
        AmountSum sum;
        for (double amount : amounts)
            sum.add(amount);
        QTEST(GroupedAmountText(sum.value(), QLocale::c()), "expected");
    }

    void groupedAmountText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        const QLocale locale;
        QString shown;
        for (const QChar c : expected)
            shown += c == u'_' ? locale.groupSeparator() : c == u',' ? locale.decimalPoint() : c == u'-' ? locale.negativeSign() : QString(c);
        expected = shown;
        QCOMPARE(GroupedAmountText(value, locale), expected);
        // Every group of three, under the locales the lawyers use, whatever Qt's own grouping.
        for (const char *name : {"ru_RU", "bg_BG"}) {
            const QLocale named(QString::fromLatin1(name));
            QCOMPARE(GroupedAmountText(1234567.125, named),
                     "1" + named.groupSeparator() + "234" + named.groupSeparator() + "567" + named.decimalPoint() + "13");
        }
        QCOMPARE(GroupedAmountText(0.00499999999999999, QLocale::c()), QString("0.00"));
        // Beyond the largest amount the number is not spelt out digit by digit.
        QCOMPARE(GroupedAmountText(1e16, QLocale::c()), QString("1E16"));
        const TotalsTexts t = BuildTotalsTexts({1, 300.25}, {}, {1, 100}, {"", "Value", "Husband pays", "Wife pays", ""},
                                               "RUB", QLocale::c(), AmountStyle::Grouped);
        QCOMPARE(t.priceFirst, QString("Value (RUB): 300.25"));
        QCOMPARE(t.surchargeFirst, QString("Husband pays (RUB): 100.13"));
        QCOMPARE(t.surchargeSecond, QString("Wife pays (RUB): 0.00"));
    }

    // One rule decides whether a payment is due: the half difference, worked out in decimal
    // on the sums' digits, rounded half away from zero to kopecks, is not 0,00.
    void paymentDue_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("amount"); // grouped, as the totals and documents write it
        QTest::addColumn<Grid>("payer");
        QTest::newRow("no difference") << 0.0 << 0.0 << false << "0.00" << Grid::Second;
        QTest::newRow("equal sums") << 1000000.0 << 1000000.0 << false << "0.00" << Grid::Second;
        QTest::newRow("below half a kopeck") << 1000.0099998 << 1000.0 << false << "0.00" << Grid::First;
        QTest::newRow("half a kopeck") << 1000.01 << 1000.0 << true << "0.01" << Grid::First;
        QTest::newRow("above half a kopeck") << 1000.0 << 1000.0100002 << true << "0.01" << Grid::Second;
        QTest::newRow("a fraction of a kopeck") << 1000000.008 << 1000000.0 << false << "0.00" << Grid::First;
        QTest::newRow("a large payment") << 2225000.75 << 0.0 << true << "1,112,500.38" << Grid::First;
        QTest::newRow("the wife pays") << 100.0 << 300.5 << true << "100.25" << Grid::Second;
        QTest::newRow("beyond the largest amount") << 3e13 << 0.0 << true << "15000000000000" << Grid::First;
    }

    void paymentDue()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        const EqualisingPayment payment = PaymentBetween(GridTotal{1, first, 0}, GridTotal{1, second, 0});
        QTEST(payment.due(), "due");
        QTEST(GroupedAmountText(payment.amount, QLocale::c()), "amount");
        QTEST(payment.payer, "payer");
        QCOMPARE(payment.payee(), payment.payer == Grid::First ? Grid::Second : Grid::First);
    }

    void totals_data()
    {
        QTest::addColumn<double>("s1");
        QTest::addColumn<double>("s2");
        QTest::addColumn<int>("leftOut"); // prices of the wife's grid that are no amount
        QTest::addColumn<QString>("husbandPays");
        QTest::addColumn<QString>("wifePays");
        QTest::newRow("husband gets more") << 300.0 << 100.0 << 0 << "100" << "0";
        // Half of 250.5 is 125.25, shown with a comma because totals() formats under a Russian
        // locale.
        QTest::newRow("wife gets more") << 0.0 << 250.5 << 0 << "0" << "125,25";
        QTest::newRow("equal") << 80.0 << 80.0 << 0 << "0" << "0";
        QTest::newRow("empty") << 0.0 << 0.0 << 0 << "0" << "0";
        const QString note = " (не учтено недопустимых значений: 2)";
        // The note is expected on both payments, because each is worked out from the wife's
        // incomplete sum.
        QTest::newRow("wife's sum leaves two out") << 300.0 << 100.0 << 2 << "100" + note << "0" + note;
    }

    void totals()
    {
        QFETCH(double, s1);
        QFETCH(double, s2);
        QFETCH(int, leftOut);
        const TotalsCaptions captions{"Count:", "Value", "Husband pays", "Wife pays", ""};
        const TotalsTexts t = BuildTotalsTexts({2, s1}, {5, 7.5}, {3, s2, leftOut}, captions, "RUB",
                                               QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(t.countFirst, QString("Count: 2"));
        QCOMPARE(t.countCentre, QString("Count: 5"));
        QCOMPARE(t.countSecond, QString("Count: 3"));
        QCOMPARE(t.priceCentre, QString("Value (RUB): 7,5"));
        QCOMPARE(t.priceFirst, "Value (RUB): " + NumberText(s1, QLocale(QLocale::Russian)));
        QCOMPARE(t.priceSecond, "Value (RUB): " + NumberText(s2, QLocale(QLocale::Russian)) +
                                    (leftOut ? QString(" (не учтено недопустимых значений: %1)").arg(leftOut) : QString()));
        QTEST(t.surchargeFirst.mid(QString("Husband pays (RUB): ").size()), "husbandPays");
        QTEST(t.surchargeSecond.mid(QString("Wife pays (RUB): ").size()), "wifePays");
    }

    // What another tool may have stored as a valuation, read through a board dataset: an
    // amount is shown and summed; anything else is marked, coloured like a missing value and
    // left out. `typed` puts it in the program's REAL column, else in an untyped column.
    void storedValuations_data()
    {
        QTest::addColumn<QString>("stored"); // an SQL literal
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("storage"); // what SQLite holds: typeof()
        QTest::addColumn<QString>("cell");    // the board grid's text; "!" for the invalid mark
        QTest::addColumn<QString>("plain");   // the property list's text of the valuation
        QTest::newRow("real") << "1234.5" << true << "real" << "1,234.50" << "1234.5";
        QTest::newRow("integer") << "-7" << false << "integer" << "-7.00" << "-7";
        QTest::newRow("null") << "NULL" << true << "null" << "" << "";
        QTest::newRow("largest amount") << "9999999999999.99" << true << "real" << "9,999,999,999,999.99"
                                        << "9999999999999.99";
        QTest::newRow("the next kopeck above it") << "10000000000000" << true << "real" << "!" << "!";
        QTest::newRow("fourteen whole digits") << "12345678901234.43" << true << "real" << "!" << "!";
        QTest::newRow("1e15") << "1e15" << true << "real" << "!" << "!";
        QTest::newRow("1e308") << "1e308" << true << "real" << "!" << "!";
        QTest::newRow("huge integer") << "9223372036854775807" << false << "integer" << "!" << "!";
        QTest::newRow("+inf") << "1e999" << true << "real" << "!" << "!";
        QTest::newRow("-inf") << "-1e999" << true << "real" << "!" << "!";
        QTest::newRow("text with grouping and comma") << "'1 000,50'" << true << "text" << "!" << "!";
        QTest::newRow("NaN text") << "'NaN'" << true << "text" << "!" << "!";
        QTest::newRow("inf text") << "'inf'" << false << "text" << "!" << "!";
        QTest::newRow("empty text") << "''" << true << "text" << "!" << "!";
        QTest::newRow("blob") << "x'31303030'" << true << "blob" << "!" << "!";
        // A REAL column turns a number's text into the number; elsewhere it stays text and
        // is read as the same number.
        QTest::newRow("number's text, REAL column") << "'1000'" << true << "real" << "1,000.00" << "1000";
        QTest::newRow("number's text, untyped column") << "'1000'" << false << "text" << "1,000.00" << "1000";
        QTest::newRow("number's text with a blank") << "' 1000'" << false << "text" << "!" << "!";
    }

    void storedValuations()
    {
        QFETCH(QString, stored);
        QFETCH(bool, typed);
        QFETCH(QString, cell);
        QFETCH(QString, plain);
        const QString file = m_dir.filePath(QStringLiteral("stored-%1.dop").arg(QTest::currentDataTag()));
        if (typed) {
            makeCalculation(file, {{"Item", 1, 1, 0, 0, 0}, {"Other", 1, 1, 5, 5, 5}});
        } else {
            execSql(file, {TconDm::CreateStatements().at(0), TconDm::CreateStatements().at(2),
                           TconDm::CreateStatements().at(3),
                           "CREATE TABLE property (ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, "
                           "PriceBySecondPart, PriceByExpert)",
                           "INSERT INTO property VALUES ('A', 'Item', 1, 1, 0, 0, 0), ('B', 'Other', 1, 1, 5, 5, 5)"});
        }
        execSql(file, {"UPDATE property SET PriceByFirstPart = " + stored + " WHERE Description = 'Item'"});
        QTEST(queryColumn(file, "SELECT typeof(PriceByFirstPart) FROM property WHERE Description = 'Item'").value(0),
              "storage");

        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        TPropertyQuery &grid = shown.board.Section(Grid::First);
        QCOMPARE(grid.rowCount(), 2);
        const bool invalid = cell == "!";
        const QString mark = QString::fromUtf8(InvalidValueText);
        const QModelIndex price = grid.index(0, TPropertyQuery::colPrice);
        QCOMPARE(price.data().toString(), invalid ? mark : cell);
        QCOMPARE(grid.index(0, TPropertyQuery::colPriceByFirstPart).data().toString(), invalid ? mark : plain);
        QCOMPARE(price.data(Qt::ToolTipRole).toString(), invalid ? QString::fromUtf8(InvalidValueHint) : QString());
        QCOMPARE(bool(grid.rows()[0].invalid & fieldPrice), invalid);
        QCOMPARE(bool(grid.rows()[0].invalid & fieldPriceByFirstPart), invalid);
        QCOMPARE(grid.rows()[0].invalid & ~(fieldPrice | fieldPriceByFirstPart), 0);
        const bool missing = invalid || stored == "NULL";
        QCOMPARE(price.data(TPropertyQuery::ShadeRole).toInt(), int(missing ? RowShade::Missing : RowShade::Plain));
        // The other row is untouched by its neighbour.
        QCOMPARE(grid.index(1, TPropertyQuery::colPrice).data().toString(), QString("5.00"));
        QCOMPARE(grid.rows()[1].invalid, 0);
    }

    // A missing valuation, including the agreed one, outranks equality. Otherwise only the
    // husband's and the wife's valuations are compared, so an agreed 90 beside two of 100 still
    // counts as Equal. Zero is a value and not a missing one.
    void shading_data()
    {
        QTest::addColumn<OptDouble>("first");
        QTest::addColumn<OptDouble>("second");
        QTest::addColumn<OptDouble>("expert");
        QTest::addColumn<int>("shade");
        QTest::newRow("all equal but agreed lower") << OptDouble(100) << OptDouble(100) << OptDouble(90) << int(RowShade::Equal);
        QTest::newRow("unequal") << OptDouble(100) << OptDouble(100.01) << OptDouble(100) << int(RowShade::Plain);
        QTest::newRow("agreed missing") << OptDouble(100) << OptDouble(100) << OptDouble() << int(RowShade::Missing);
        QTest::newRow("husband's missing") << OptDouble() << OptDouble(5) << OptDouble(5) << int(RowShade::Missing);
        QTest::newRow("zeros are values") << OptDouble(0) << OptDouble(0) << OptDouble(0) << int(RowShade::Equal);
    }

    void shading()
    {
        QFETCH(OptDouble, first);
        QFETCH(OptDouble, second);
        QFETCH(OptDouble, expert);
        PropertyItem item;
        item.PriceByFirstPart = first;
        item.PriceBySecondPart = second;
        item.PriceByExpert = expert;
        // Cast to int because QTEST needs the same type as the table's column, which holds the
        // shade as a number.
        QTEST(int(ShadeOf(item)), "shade");
    }
};

// The moc output is included after this line because a class with Q_OBJECT that is defined in a
// .cpp file needs its meta-object code compiled in the same file.
DOLMIRA_TEST_MAIN(TestBoard)
#include "tst_board.moc"
