#include "data/dmCon.h"
#include "data/uBoard.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QTemporaryDir>

#include <vector>

using namespace testlib;

namespace {

// An item of the case: to whom the husband's wish gives it, its value, and whether it is a
// common debt (its value then what is owed, stored taken away).
struct Entry {
    int to; // 1 the husband, 2 the wife, 0 neither
    double value;
    bool debt = false;
};
using Entries = std::vector<Entry>;

// The totals of a section: the property, the debts, the net value.
struct Sums {
    double property, debts, net;
};

// The file as the program leaves it, written with plain SQL: debts stored as negative
// valuations and named in the table of particulars.
void makeCase(const QString &path, const Entries &entries)
{
    makeCalculation(path, {}, QStringLiteral("Иванов Иван"), QStringLiteral("Иванова Мария"));
    QStringList sql{"CREATE TABLE item_details (ItemID CHAR(36) PRIMARY KEY, Kind INTEGER, Identifier TEXT, "
                    "Acquired TEXT, TitleDocument TEXT, Creditor TEXT, Notes TEXT, OwnBecause TEXT)"};
    int n = 0;
    for (const Entry &e : entries) {
        const QString id = QStringLiteral("item-%1").arg(++n);
        const QString value = QString::number(e.debt ? -e.value : e.value, 'f', 2);
        sql << QStringLiteral("INSERT INTO property (ID, Description, ToByFirstPart, PriceByFirstPart) VALUES "
                              "('%1', '%1', %2, %3)")
                   .arg(id, e.to ? QString::number(e.to) : QStringLiteral("NULL"), value);
        if (e.debt)
            sql << QStringLiteral("INSERT INTO item_details (ItemID, Kind) VALUES ('%1', 1)").arg(id);
    }
    execSql(path, sql);
}

} // namespace

Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Sums)
Q_DECLARE_METATYPE(Grid)

class TestDebts : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); m_path = m_dir.filePath(QString::number(++m_count) + ".dop"); }

    // Each section's property, debts and net value, and the payment worked out on the net values.
    void sumsAndPayment_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<Sums>("husband");
        QTest::addColumn<Sums>("wife");
        QTest::addColumn<Grid>("payer");
        QTest::addColumn<double>("payment");

        QTest::newRow("no debts") << Entries{{1, 6000000}, {2, 2000000}} << Sums{6000000, 0, 6000000}
                                  << Sums{2000000, 0, 2000000} << Grid::First << 2000000.0;
        QTest::newRow("a debt on the husband's side")
            << Entries{{1, 6000000}, {1, 1000000, true}, {2, 2000000}} << Sums{6000000, 1000000, 5000000}
            << Sums{2000000, 0, 2000000} << Grid::First << 1500000.0;
        QTest::newRow("debts on both sides")
            << Entries{{1, 6000000}, {1, 2000000, true}, {2, 2000000}, {2, 500000, true}, {0, 100000, true}}
            << Sums{6000000, 2000000, 4000000} << Sums{2000000, 500000, 1500000} << Grid::First << 1250000.0;
        QTest::newRow("a debt larger than the property")
            << Entries{{1, 500000}, {1, 1500000, true}, {2, 1000000}} << Sums{500000, 1500000, -1000000}
            << Sums{1000000, 0, 1000000} << Grid::Second << 1000000.0;
        QTest::newRow("only a debt") << Entries{{1, 300000.5, true}} << Sums{0, 300000.5, -300000.5} << Sums{0, 0, 0}
                                     << Grid::Second << 150000.25;
    }
    void sumsAndPayment()
    {
        QFETCH(Entries, entries);
        QFETCH(Sums, husband);
        QFETCH(Sums, wife);
        QFETCH(Grid, payer);
        QFETCH(double, payment);
        makeCase(m_path, entries);
        testlib::ShownBoard shown(m_path, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        for (const auto &[grid, sums] : {std::pair{Grid::First, husband}, std::pair{Grid::Second, wife}}) {
            const GridTotal total = shown.board.Total(grid);
            QCOMPARE(total.property(), sums.property);
            QCOMPARE(total.debts, sums.debts);
            QCOMPARE(total.sum, sums.net);
        }
        QCOMPARE(shown.board.Payment().payer, payer);
        QCOMPARE(shown.board.Payment().amount, payment);

        // What an older copy of the program sums: the plain sections of `property`.
        const auto plain = [&](const QString &condition) {
            return queryColumn(m_path, "SELECT total(PriceByFirstPart) FROM property WHERE " + condition)
                .value(0)
                .toDouble();
        };
        QCOMPARE(plain("ToByFirstPart = 1"), shown.board.Total(Grid::First).sum);
        QCOMPARE(plain("ToByFirstPart = 2"), shown.board.Total(Grid::Second).sum);
        QCOMPARE(plain("ToByFirstPart IS NULL OR ToBySecondPart IS NULL"), shown.board.Total(Grid::Centre).sum);
    }

    // The totals name the debts and the net value beside the property, only where there are debts.
    void totalsTexts()
    {
        const TotalsCaptions captions{"Count:", "Value", "Husband pays", "Wife pays", "; debts: %1; net: %2"};
        GridTotal first{2, 5000000, 0, 1000000};
        const TotalsTexts t = BuildTotalsTexts(first, {}, {1, 2000000}, captions, "RUB", QLocale::c(),
                                               AmountStyle::Grouped);
        QCOMPARE(t.priceFirst, QString("Value (RUB): 6,000,000.00; debts: 1,000,000.00; net: 5,000,000.00"));
        QCOMPARE(t.priceSecond, QString("Value (RUB): 2,000,000.00"));
        QCOMPARE(t.surchargeFirst, QString("Husband pays (RUB): 1,500,000.00"));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_count = 0;
};

DOLMIRA_TEST_MAIN(TestDebts)
#include "tst_debts.moc"
