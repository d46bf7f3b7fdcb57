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
        QTest::addColumn<QString>("husbandPays");
        QTest::addColumn<QString>("wifePays");
        QTest::newRow("husband gets more") << 300.0 << 100.0 << "100" << "0";
        QTest::newRow("wife gets more") << 0.0 << 250.5 << "0" << "125,25";
        QTest::newRow("equal") << 80.0 << 80.0 << "0" << "0";
        QTest::newRow("empty") << 0.0 << 0.0 << "0" << "0";
    }

    void totals()
    {
        QFETCH(double, s1);
        QFETCH(double, s2);
        const TotalsCaptions captions{"Count:", "Value", "Husband pays", "Wife pays"};
        const TotalsTexts t = BuildTotalsTexts({2, s1}, {5, 7.5}, {1, s2}, captions, "RUB",
                                               QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(t.countFirst, QString("Count: 2"));
        QCOMPARE(t.countCentre, QString("Count: 5"));
        QCOMPARE(t.countSecond, QString("Count: 1"));
        QCOMPARE(t.priceCentre, QString("Value (RUB): 7,5"));
        QCOMPARE(t.priceFirst, "Value (RUB): " + NumberText(s1, QLocale(QLocale::Russian)));
        QTEST(t.surchargeFirst.mid(QString("Husband pays (RUB): ").size()), "husbandPays");
        QTEST(t.surchargeSecond.mid(QString("Wife pays (RUB): ").size()), "wifePays");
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
