#include "data/dmCon.h"
#include "data/uBoard.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace testlib;

Q_DECLARE_METATYPE(testlib::OptDouble)

namespace {

QStringList descriptions(const TPropertyQuery *query)
{
    QStringList names;
    for (const PropertyItem &item : query->rows())
        names << item.Description;
    return names;
}

} // namespace

class TestBoard : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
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
        dm.OpenDB(file);
        for (int basis : {ByFirstPart, BySecondPart, ByExpert}) {
            const BoardQueries q = BuildBoardQueries(variant, basis);
            dm.firstPropertyQ()->setSQL(q.first);
            dm.propertyQ()->setSQL(q.centre);
            dm.secondPropertyQ()->setSQL(q.second);
            dm.firstPropertyQ()->open();
            dm.propertyQ()->open();
            dm.secondPropertyQ()->open();
            // The price basis never changes who is listed where.
            QTEST(descriptions(dm.firstPropertyQ()), "first");
            QTEST(descriptions(dm.propertyQ()), "centre");
            QTEST(descriptions(dm.secondPropertyQ()), "second");
        }
    }

    void queryTexts()
    {
        const BoardQueries q = BuildBoardQueries(SecondPartWish, ByExpert);
        const QString head = "SELECT ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, "
                             "PriceBySecondPart, PriceByExpert, PriceByExpert AS Price FROM property ";
        QCOMPARE(q.first, head + " WHERE ToBySecondPart=1 ");
        QCOMPARE(q.second, head + " WHERE ToBySecondPart=2 ");
        QCOMPARE(q.centre, head + " WHERE (ToBySecondPart IS NULL OR ToByFirstPart IS NULL) ");
        QVERIFY(BuildBoardQueries(FirstPartWish, BySecondPart).first.contains(", PriceBySecondPart AS Price FROM"));
        QVERIFY(BuildBoardQueries(FirstPartWish, ByFirstPart).centre.endsWith(
            " WHERE (ToByFirstPart IS NULL OR ToBySecondPart IS NULL) "));
    }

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

    void gridNumberText()
    {
        QCOMPARE(GridNumberText(1234567.5, QLocale(QLocale::English)), QString("1,234,567.50"));
        QCOMPARE(GridNumberText(-0.5, QLocale(QLocale::German)), QString("-0,50"));
    }

    void totals_data()
    {
        QTest::addColumn<double>("s1");
        QTest::addColumn<double>("s2");
        QTest::addColumn<int>("leftOut"); // prices of the wife's grid that are no amount
        QTest::addColumn<QString>("husbandPays");
        QTest::addColumn<QString>("wifePays");
        QTest::newRow("husband gets more") << 300.0 << 100.0 << 0 << "100" << "0";
        QTest::newRow("wife gets more") << 0.0 << 250.5 << 0 << "0" << "125,25";
        QTest::newRow("equal") << 80.0 << 80.0 << 0 << "0" << "0";
        QTest::newRow("empty") << 0.0 << 0.0 << 0 << "0" << "0";
        const QString note = " (не учтено недопустимых значений: 2)";
        QTest::newRow("wife's sum leaves two out") << 300.0 << 100.0 << 2 << "100" + note << "0" + note;
    }

    void totals()
    {
        QFETCH(double, s1);
        QFETCH(double, s2);
        QFETCH(int, leftOut);
        const TotalsCaptions captions{"Count:", "Value", "Husband pays", "Wife pays"};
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
        QTest::newRow("largest amount") << "1e15" << true << "real" << "1,000,000,000,000,000.00" << "1E+15";
        QTest::newRow("next number above it") << "1000000000000000.125" << true << "real" << "!" << "!";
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

        TconDm dm;
        dm.OpenDB(file);
        TPropertyQuery &grid = *dm.firstPropertyQ();
        grid.setSQL(BuildBoardQueries(FirstPartWish, ByFirstPart).first);
        grid.open();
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
        QTEST(int(ShadeOf(item)), "shade");
    }
};

DOLMIRA_TEST_MAIN(TestBoard)
#include "tst_board.moc"
