#include "data/dmCon.h"
#include "data/uBoard.h"
#include "documents/uClaimFigures.h"
#include "documents/uCourtText.h"
#include "documents/uStateDuty.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace testlib;

Q_DECLARE_METATYPE(Grid)

// The figures a claim takes from the board: the state duty by the scale, the claim value and
// the compensation's direction.
class TestClaimFigures : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    // Each bracket's join with the next, the kopeck that rounds, and the cap.
    void stateDuty_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("duty");
        QTest::newRow("nothing") << 0.0 << qint64(4000);
        QTest::newRow("100 000") << 100000.0 << qint64(4000);
        QTest::newRow("100 016,66: 0,4998 rounds down") << 100016.66 << qint64(4000);
        QTest::newRow("100 016,67: 0,5001 rounds up") << 100016.67 << qint64(4001);
        QTest::newRow("300 000") << 300000.0 << qint64(10000);
        QTest::newRow("300 001") << 300001.0 << qint64(10000);
        QTest::newRow("500 000") << 500000.0 << qint64(15000);
        QTest::newRow("1 000 000") << 1000000.0 << qint64(25000);
        QTest::newRow("3 000 000") << 3000000.0 << qint64(45000);
        QTest::newRow("4 180 000") << 4180000.0 << qint64(53260);
        QTest::newRow("8 000 000") << 8000000.0 << qint64(80000);
        QTest::newRow("24 000 000") << 24000000.0 << qint64(136000);
        QTest::newRow("50 000 000") << 50000000.0 << qint64(214000);
        QTest::newRow("100 000 000") << 100000000.0 << qint64(314000);
        QTest::newRow("just under the cap") << 490666000.0 << qint64(899999);
        QTest::newRow("the cap") << 490666666.67 << qint64(900000);
        QTest::newRow("far over the cap") << 1e12 << qint64(900000);
        QTest::newRow("the largest amount") << 1e15 << qint64(900000);
    }

    void stateDuty()
    {
        QFETCH(double, value);
        QTEST(StateDuty(value), "duty");
        // The scale joins: the duty never falls as the value grows.
        QVERIFY(StateDuty(value + 0.01) >= StateDuty(value));
    }

    // Court papers write amounts and dates one way under every interface locale.
    void courtTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text"); // "_" for a no-break space
        QTest::newRow("millions") << 4180000.0 << "4_180_000,00_руб.";
        QTest::newRow("kopecks") << 1234.5 << "1_234,50_руб.";
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0,30_руб.";
        QTest::newRow("rounds to the kopeck") << 999.995 << "1_000,00_руб.";
        QTest::newRow("three digits") << 100.0 << "100,00_руб.";
        QTest::newRow("negative") << -1500000.25 << "-1_500_000,25_руб.";
        QTest::newRow("the largest amount") << 1e15 << "1_000_000_000_000_000,00_руб.";
    }

    void courtTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(CourtAmountText(value), text.replace(u'_', QChar(0x00A0)));
        QCOMPARE(CourtRublesText(53260), QString("53\u00A0260\u00A0руб."));
        QCOMPARE(CourtRublesText(900), QString("900\u00A0руб."));
        QCOMPARE(CourtDateText("1985-03-12"), QString("12.03.1985"));
        QCOMPARE(CourtDateText("весной 1985"), QString("весной 1985"));
    }

    void rubles()
    {
        for (const char *name : {"RUB", "rub", "руб.", "РУБ.", "₽", "рублей", " RUB "})
            QVERIFY2(IsRubles(QString::fromUtf8(name)), name);
        for (const char *name : {"USD", "EUR", "руб", "рубль", ""})
            QVERIFY2(!IsRubles(QString::fromUtf8(name)), name);
    }

    // The claimant follows the variant; the compensation runs from the party whose section
    // sums more, under every price basis; the claim value is half of both sections.
    void figures_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("basis");
        QTest::addColumn<Grid>("claimant");
        QTest::addColumn<Grid>("payer");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("claimValue");
        // Under the husband's wish he gets the flat, she the car; under hers, the reverse.
        QTest::newRow("husband's wish, his prices") << 0 << 0 << Grid::First << Grid::First << 1500.0 << 2500.0;
        QTest::newRow("husband's wish, her prices") << 0 << 1 << Grid::First << Grid::First << 1000.0 << 2000.0;
        QTest::newRow("husband's wish, agreed") << 0 << 2 << Grid::First << Grid::First << 1250.0 << 2250.0;
        QTest::newRow("wife's wish, his prices") << 1 << 0 << Grid::Second << Grid::Second << 1500.0 << 2500.0;
        QTest::newRow("wife's wish, her prices") << 1 << 1 << Grid::Second << Grid::Second << 1000.0 << 2000.0;
        QTest::newRow("wife's wish, agreed") << 1 << 2 << Grid::Second << Grid::Second << 1250.0 << 2250.0;
    }

    void figures()
    {
        QFETCH(int, variant);
        QFETCH(int, basis);
        const QString file = m_dir.filePath(QStringLiteral("figures-%1-%2.dop").arg(variant).arg(basis));
        makeCalculation(file, {{"Flat", 1, 2, 4000, 3000, 3500}, {"Car", 2, 1, 1000, 1000, 1000}});
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::ReadOnly));
        board.Show(DivisionVariant(variant), PriceBasis(basis));
        const ClaimFigures figures = ClaimFiguresOf(board, "RUB");
        QTEST(figures.claimant, "claimant");
        QTEST(figures.compensation.payer, "payer");
        QTEST(figures.compensation.amount, "amount");
        QTEST(figures.claimValue, "claimValue");
        QCOMPARE(figures.duty, std::optional<qint64>(4000));
        QVERIFY(!figures.claimValueTyped);

        // A value the lawyer typed replaces the computed one; a claim in another currency has
        // no duty.
        const ClaimFigures typed = ClaimFiguresOf(board, "USD", 4180000.0);
        QCOMPARE(typed.claimValue, 4180000.0);
        QVERIFY(typed.claimValueTyped);
        QCOMPARE(typed.duty, std::optional<qint64>());
    }
};

DOLMIRA_TEST_MAIN(TestClaimFigures)
#include "tst_claim_figures.moc"
