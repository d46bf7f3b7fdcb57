#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uCaseDetails.h"
#include "data/uDivisionProposal.h"
#include "data/uItemCsv.h"
#include "data/uPropertyQuery.h"
#include "data/uShares.h"
#include "presentation/uUndoHistory.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <vector>

using namespace testlib;

namespace {

// An item of the case: to whom both wishes give it, its value, whether it is a common
// debt, and the husband's share of ownership when it is divided in shares.
struct Entry {
    int to; // 1 the husband, 2 the wife, 0 neither
    double value;
    bool debt = false;
    QString divided = {};
};
using Entries = std::vector<Entry>;

// The file as the program leaves it, written with plain SQL; with the spouses' shares in the
// case details when given.
void makeCase(const QString &path, const Entries &entries, const QString &husbandShare = {},
              const QString &wifeShare = {})
{
    makeCalculation(path, {}, QStringLiteral("Иванов Иван"), QStringLiteral("Иванова Мария"));
    QStringList sql{"CREATE TABLE item_details (ItemID CHAR(36) PRIMARY KEY, Kind INTEGER, Identifier TEXT, "
                    "Acquired TEXT, TitleDocument TEXT, Creditor TEXT, Notes TEXT, OwnBecause TEXT)",
                    "CREATE TABLE item_shares (ItemID CHAR(36) PRIMARY KEY, FirstPartShare TEXT)",
                    "CREATE TABLE case_details (Key TEXT PRIMARY KEY, Value TEXT)"};
    int n = 0;
    for (const Entry &e : entries) {
        const QString id = QStringLiteral("item-%1").arg(++n);
        const QString value = QString::number(e.debt ? -e.value : e.value, 'f', 2);
        // Both spouses wish it to the same party: only the dacha is unallocated.
        const QString to = e.to ? QString::number(e.to) : QStringLiteral("NULL");
        sql << QStringLiteral("INSERT INTO property (ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart) "
                              "VALUES ('%1', '%1', %2, %2, %3)")
                   .arg(id, to, value);
        if (e.debt)
            sql << QStringLiteral("INSERT INTO item_details (ItemID, Kind) VALUES ('%1', 1)").arg(id);
        if (!e.divided.isEmpty())
            sql << QStringLiteral("INSERT INTO item_shares (ItemID, FirstPartShare) VALUES ('%1', '%2')").arg(id, e.divided);
    }
    if (!husbandShare.isEmpty())
        sql << QStringLiteral("INSERT INTO case_details VALUES ('FirstPartShare', '%1'), ('SecondPartShare', '%2')")
                   .arg(husbandShare, wifeShare);
    execSql(path, sql);
}

} // namespace

Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Grid)
Q_DECLARE_METATYPE(std::optional<Share>)

class TestShares : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QString::number(++m_count) + ".dop");
    }

    void parseShare_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<Share>>("share");
        QTest::newRow("a half") << "1/2" << std::optional<Share>(Share{1, 2});
        QTest::newRow("two thirds, with blanks") << " 2 / 3 " << std::optional<Share>(Share{2, 3});
        QTest::newRow("reduced") << "4/6" << std::optional<Share>(Share{2, 3});
        QTest::newRow("a percentage") << "60%" << std::optional<Share>(Share{3, 5});
        QTest::newRow("a percentage with a comma") << "33,5 %" << std::optional<Share>(Share{67, 200});
        QTest::newRow("a percentage with a point") << "12.25%" << std::optional<Share>(Share{49, 400});
        QTest::newRow("nothing") << "0/3" << std::optional<Share>();
        QTest::newRow("the whole") << "3/3" << std::optional<Share>();
        QTest::newRow("more than the whole") << "4/3" << std::optional<Share>();
        QTest::newRow("no denominator") << "1/0" << std::optional<Share>();
        QTest::newRow("negative") << "-1/2" << std::optional<Share>();
        QTest::newRow("a decimal") << "0,5" << std::optional<Share>();
        QTest::newRow("all of it in percent") << "100%" << std::optional<Share>();
        QTest::newRow("three decimals") << "33,333%" << std::optional<Share>();
        QTest::newRow("a denominator beyond the limit") << "1/10001" << std::optional<Share>();
        QTest::newRow("empty") << "" << std::optional<Share>();
    }
    void parseShare()
    {
        QFETCH(QString, typed);
        QTEST(ParseShare(typed), "share");
    }

    void typedShares_data()
    {
        QTest::addColumn<QString>("husband");
        QTest::addColumn<QString>("wife");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("problem");
        QTest::newRow("neither: halves") << "" << "" << true << "";
        QTest::newRow("a third and two thirds") << "1/3" << "2/3" << true << "";
        QTest::newRow("a fraction and a percentage") << "40%" << "3/5" << true << "";
        QTest::newRow("not a whole") << "2/3" << "1/2" << false << Text("sMsgSharesNotWhole").arg("2/3", "1/2");
        QTest::newRow("more than a whole") << "60%" << "60%" << false << Text("sMsgSharesNotWhole").arg("3/5", "3/5");
        QTest::newRow("one left empty") << "1/3" << "" << false << Text("sMsgNotAShare").arg("");
        QTest::newRow("no share") << "a third" << "2/3" << false << Text("sMsgNotAShare").arg("a third");
    }
    void typedShares()
    {
        QFETCH(QString, husband);
        QFETCH(QString, wife);
        QString problem;
        const std::optional<Shares> shares = TypedShares(husband, wife, &problem);
        QTEST(shares.has_value(), "taken");
        QTEST(problem, "problem");
    }

    // Stored shares that make no whole (another tool wrote them) are half each.
    void storedSharesThatMakeNoWhole()
    {
        const auto stored = [](const QString &husband, const QString &wife) {
            QMap<QString, QString> details;
            if (!husband.isEmpty())
                details.insert(QString(CaseDetail::FirstPartShare), husband);
            if (!wife.isEmpty())
                details.insert(QString(CaseDetail::SecondPartShare), wife);
            return SharesOf(details).first;
        };
        QCOMPARE(stored("1/3", "2/3"), (Share{1, 3}));
        QCOMPARE(stored("1/3", "1/3"), Share{});
        QCOMPARE(stored("1/3", ""), Share{});
        QCOMPARE(stored("", ""), Share{});
    }

    // With half each the payment is half the difference, worked out in decimal as before the
    // spouses had shares: the same payer and the same double, to the last bit.
    void halvesAsBefore_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<Grid>("payer");
        QTest::addColumn<double>("amount");
        QTest::newRow("a half kopeck") << 1000000.01 << 1000000.0 << Grid::First << 0.005;
        QTest::newRow("as entered, beyond kopecks") << 2225000.75 << 0.0 << Grid::First << 1112500.375;
        QTest::newRow("the wife pays") << 100.0 << 300.5 << Grid::Second << 100.25;
        QTest::newRow("equal") << 5000.0 << 5000.0 << Grid::Second << 0.0;
        // Equal in their 15 digits, a hair apart in binary: the larger names the payer of nothing.
        QTest::newRow("binary fractions") << 0.1 + 0.2 << 0.3 << Grid::First << 0.0;
        QTest::newRow("the largest amounts") << 9999999999999.99 << 0.01 << Grid::First << 4999999999999.99;
        QTest::newRow("a net below nothing") << -1000000.0 << 1000000.0 << Grid::Second << 1000000.0;
        QTest::newRow("beyond the largest amount") << 3e13 << 0.0 << Grid::First << 1.5e13;
        QTest::newRow("far apart") << 1.23456789012345e13 << 1.23456789012345e-7 << Grid::First << 6172839450617.25;
    }
    void halvesAsBefore()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(double, amount);
        const EqualisingPayment now = PaymentBetween(GridTotal{1, first}, GridTotal{1, second}, Shares{});
        QTEST(now.payer, "payer");
        QVERIFY2(now.amount == amount && !std::signbit(now.amount),
                 qPrintable(QString::number(now.amount, 'g', 17) + " != " + QString::number(amount, 'g', 17)));
        QCOMPARE(now.amount, HalfDifference(now.payer == Grid::First ? first : second,
                                            now.payer == Grid::First ? second : first));
    }

    // The payment brings each spouse to its share of the net value of both sections.
    void payment_data()
    {
        QTest::addColumn<QString>("husbandShare");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<Grid>("payer");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("husbandWorth");
        QTest::newRow("halves") << "1/2" << 6000000.0 << 2000000.0 << Grid::First << "2,000,000.00" << "4,000,000.00";
        QTest::newRow("two thirds to the wife, she receives more")
            << "1/3" << 1500000.0 << 9000000.0 << Grid::Second << "2,000,000.00" << "3,500,000.00";
        QTest::newRow("two thirds to the wife, the husband receives more")
            << "1/3" << 6000000.0 << 2100000.0 << Grid::First << "3,300,000.00" << "2,700,000.00";
        QTest::newRow("three quarters to the husband") << "3/4" << 100.0 << 100.0 << Grid::Second << "50.00" << "150.00";
        QTest::newRow("a third of a kopeck") << "1/3" << 0.01 << 0.0 << Grid::First << "0.01" << "0.00";
        QTest::newRow("each at its share") << "1/3" << 1000000.0 << 2000000.0 << Grid::Second << "0.00" << "1,000,000.00";
        // Net values: a flat of 5,000,000 with its mortgage of 4,000,000 to the husband.
        QTest::newRow("a debt on the husband's side, at his share")
            << "1/3" << 1000000.0 << 2000000.0 << Grid::Second << "0.00" << "1,000,000.00";
        QTest::newRow("debts larger than the husband's property")
            << "1/3" << -1000000.0 << 4000000.0 << Grid::Second << "2,000,000.00" << "1,000,000.00";
        QTest::newRow("debts larger than all property")
            << "2/5" << -1000000.0 << -500000.0 << Grid::Second << "400,000.00" << "-600,000.00";
    }
    void payment()
    {
        QFETCH(QString, husbandShare);
        QFETCH(double, first);
        QFETCH(double, second);
        const Shares shares{*ParseShare(husbandShare)};
        const GridTotal husband{1, first}, wife{1, second};
        const EqualisingPayment payment = PaymentBetween(husband, wife, shares);
        QTEST(GroupedAmountText(payment.amount, QLocale::c()), "amount");
        if (payment.due())
            QTEST(payment.payer, "payer");
        QTEST(GroupedAmountText(ShareWorth(husband, wife, shares, Grid::First), QLocale::c()), "husbandWorth");
        // The totals name each share and what it is worth.
        const TotalsCaptions captions{"Count:", "Value", "Husband pays", "Wife pays", "", "Share %1"};
        const TotalsTexts texts = BuildTotalsTexts(husband, {}, wife, captions, "RUB", QLocale::c(),
                                                   AmountStyle::Grouped, shares);
        QFETCH(QString, husbandWorth);
        QCOMPARE(texts.shareFirst, "Share " + husbandShare + " (RUB): " + husbandWorth);
        QVERIFY(texts.shareSecond.startsWith("Share " + ShareText(shares.second()) + " (RUB): "));
        // Whoever pays, each ends at its share: the husband's sum less what he pays.
        const double paid = payment.payer == Grid::First ? payment.amount : -payment.amount;
        QCOMPARE(GroupedAmountText(first - paid, QLocale::c()),
                 GroupedAmountText(ShareWorth(husband, wife, shares, Grid::First), QLocale::c()));
    }

    // Under shares other than halves a payment and a share's worth are whole kopecks, as money
    // changes hands; under halves the half kopeck of a difference stays.
    void unequalSharesInKopecks()
    {
        const GridTotal husband{1, 1000000}, wife{1, 0};
        QCOMPARE(PaymentBetween(husband, wife, Shares{{1, 3}}).amount, 666666.67);
        QCOMPARE(ShareWorth(husband, wife, Shares{{1, 3}}, Grid::First), 333333.33);
        QCOMPARE(ShareWorth(husband, wife, Shares{{1, 3}}, Grid::Second), 666666.67);
        // A quarter of 40,02 is 10,005: the payment is rounded once, and each worth is what its
        // party ends with, so that the worths make the whole and the payment agrees with them.
        const GridTotal odd{1, 40.02};
        QCOMPARE(PaymentBetween(odd, {}, Shares{{1, 4}}).amount, 30.02);
        QCOMPARE(ShareWorth(odd, {}, Shares{{1, 4}}, Grid::First), 10.0);
        QCOMPARE(ShareWorth(odd, {}, Shares{{1, 4}}, Grid::Second), 30.02);
        // Of a claim value, the smaller part is whole kopecks and the larger the rest.
        QCOMPARE(ShareOfTotal(40.02, {1, 4}), 10.01);
        QCOMPARE(ShareOfTotal(40.02, {3, 4}), 30.01);
        QCOMPARE(ShareOfTotal(100.01, {1, 2}), 50.005);
        // The parts of an item divided in shares are whole kopecks and make the item.
        QCOMPARE(PartOfItem(100.01, {1, 2}, true), 50.01);
        QCOMPARE(PartOfItem(100.01, {1, 2}, false), 50.0);
        QCOMPARE(PartOfItem(1000000, {1, 3}, true), 333333.33);
        QCOMPARE(PartOfItem(1000000, {1, 3}, false), 666666.67);
        QCOMPARE(PaymentBetween(GridTotal{1, 1000.01}, GridTotal{1, 1000}, Shares{}).amount, 0.005);
        // The proposal's payment, in kopecks times its divisor, rounds the same way.
        QCOMPARE(PaymentOf(200000000, 3, true), 666666.67);
        QCOMPARE(PaymentOf(200001, 2), 1000.005);
    }

    // The lawyer's case: 2/3 to the wife, a flat divided 1/2 and 1/2, a car to the husband, a
    // garage and the mortgage to the wife, a dacha not yet allocated.
    void sharesAndDividedItemOnTheBoard_data()
    {
        QTest::addColumn<QString>("husbandShare");
        QTest::addColumn<QString>("wifeShare");
        QTest::addColumn<Grid>("payer");
        QTest::addColumn<double>("payment");
        QTest::newRow("2/3 to the wife") << "1/3" << "2/3" << Grid::First << 3300000.0;
        QTest::newRow("half each") << "" << "" << Grid::First << 1950000.0;
    }
    void sharesAndDividedItemOnTheBoard()
    {
        QFETCH(QString, husbandShare);
        QFETCH(QString, wifeShare);
        makeCase(m_path, {{1, 9000000, false, "1/2"}, {1, 1500000}, {2, 600000}, {2, 3000000, true}, {0, 700000}},
                 husbandShare, wifeShare);
        testlib::ShownBoard shown(m_path, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        // The flat is in both parties' sections, each with half of its value, and not unallocated.
        QCOMPARE(shown.board.Section(Grid::First).rows().size(), size_t(2));
        QCOMPARE(shown.board.Section(Grid::Second).rows().size(), size_t(3));
        QCOMPARE(shown.board.Section(Grid::Centre).rows().size(), size_t(1));
        QCOMPARE(shown.board.Section(Grid::First).rows().at(0).Price, std::optional<double>(4500000));
        QCOMPARE(shown.board.Section(Grid::Second).rows().at(0).Price, std::optional<double>(4500000));
        QCOMPARE(shown.board.Total(Grid::First).sum, 6000000.0);
        QCOMPARE(shown.board.Total(Grid::Second).sum, 2100000.0);
        QCOMPARE(shown.board.Total(Grid::Second).debts, 3000000.0);
        QTEST(shown.board.Payment().payer, "payer");
        QTEST(shown.board.Payment().amount, "payment");

        // What an older copy of the program sums: the flat whole, where its wish puts it.
        const auto plain = [&](const QString &condition) {
            return queryColumn(m_path, "SELECT total(PriceByFirstPart) FROM property WHERE " + condition).value(0).toDouble();
        };
        QCOMPARE(plain("ToByFirstPart = 1"), 10500000.0);
    }

    // A board reads a long section's rows as a view asks: an item divided in shares far down
    // the list is read with the party's share of its value in each party's section, never
    // among the unallocated, and the sums are those of the whole lists.
    void dividedItemReadOnDemand()
    {
        Entries entries(300, Entry{1, 1000});
        entries[250] = {0, 9000000, false, "1/3"};
        entries[299] = {2, 500};
        makeCase(m_path, entries);
        testlib::ShownBoard shown(m_path, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
        QVERIFY(shown.opened);
        TPropertyQuery &first = shown.board.Section(Grid::First);
        QVERIFY(first.rows().size() < 299);
        QCOMPARE(shown.board.Total(Grid::First).count, 299);
        QCOMPARE(shown.board.Total(Grid::First).sum, 298 * 1000.0 + 3000000);
        QCOMPARE(shown.board.Total(Grid::Second).sum, 500.0 + 6000000);
        QCOMPARE(shown.board.Total(Grid::Centre).count, 0);
        first.fetchAll();
        QVERIFY(first.whole());
        QCOMPARE(first.rows().size(), size_t(299));
        QCOMPARE(first.rows().at(250).Price, std::optional<double>(3000000));
        QCOMPARE(first.rows().at(250).Description, QString("item-251"));
        const PropertyRows &second = shown.board.WholeSection(Grid::Second).rows();
        QCOMPARE(second.size(), size_t(2));
        QCOMPARE(second.at(0).Price, std::optional<double>(6000000));
        QVERIFY(shown.board.WholeSection(Grid::Centre).rows().empty());
    }

    // A divided item of an odd kopeck: the husband's half is rounded to the kopeck and the
    // wife's is the rest, so that each part is money and the two make the item, on the board
    // and in every document.
    void halfKopeckShares()
    {
        makeCase(m_path, {{1, 1000000.01, false, "1/2"}, {2, 0.02}});
        testlib::ShownBoard shown(m_path, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        QCOMPARE(shown.board.Total(Grid::First).sum, 500000.01);
        QCOMPARE(shown.board.Total(Grid::Second).sum, 500000.02);
        QCOMPARE(shown.board.Payment().payer, Grid::Second);
        QCOMPARE(shown.board.Payment().amount, 0.005);
    }

    // Dividing in shares and giving back whole are one step each, named for the item, which
    // undo and redo replay; the first division makes the table and its undo removes it again.
    void divideAndWholeAsUndoSteps()
    {
        makeCalculation(m_path, {{"Квартира", 1, 2, 9000000, 9000000, 9000000}}, "Иванов", "Иванова");
        testlib::ShownBoard shown(m_path, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        QSignalSpy steps(&shown.dm, &TconDm::stepWritten);
        const ItemKey flat = shown.board.Section(Grid::First).rows().rowid(0);
        const auto sums = [&] { return std::pair{shown.board.Total(Grid::First).sum, shown.board.Total(Grid::Second).sum}; };

        shown.board.DivideInShares(flat, Share{1, 3});
        QCOMPARE(sums(), std::pair(3000000.0, 6000000.0));
        QCOMPARE(shown.board.ShareOfItem(flat), std::optional<Share>(Share{1, 3}));
        QCOMPARE(steps.size(), 1);
        const DataStep split = steps.at(0).at(0).value<DataStep>();
        QCOMPARE(split.kind, StepKind::Split);
        QCOMPARE(StepText(split), Text("sStepSplit").arg("Квартира"));
        // The wishes stay as they were.
        QCOMPARE(queryColumn(m_path, "SELECT ToByFirstPart || ',' || ToBySecondPart FROM property"), QStringList{"1,2"});

        shown.board.DivideInShares(flat, std::nullopt);
        QCOMPARE(sums(), std::pair(9000000.0, 0.0));
        QCOMPARE(steps.size(), 2);
        const DataStep whole = steps.at(1).at(0).value<DataStep>();
        QCOMPARE(whole.kind, StepKind::Whole);
        QCOMPARE(StepText(whole), Text("sStepWhole").arg("Квартира"));

        shown.dm.replayStep(whole, StepDirection::Back);
        shown.board.Refresh();
        QCOMPARE(sums(), std::pair(3000000.0, 6000000.0));
        shown.dm.replayStep(split, StepDirection::Back);
        shown.board.Refresh();
        QCOMPARE(sums(), std::pair(9000000.0, 0.0));
        QVERIFY(!TableExists(shown.dm.uc(), ItemSharesTable));
        shown.dm.replayStep(split, StepDirection::Forward);
        shown.board.Refresh();
        QCOMPARE(sums(), std::pair(3000000.0, 6000000.0));
    }

    // A divided item stays where it is: a move is refused, and a debt is not divided in shares.
    void divideRefusals()
    {
        makeCase(m_path, {{1, 9000000, false, "1/2"}, {2, 100000, true}});
        testlib::ShownBoard shown(m_path, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        const ItemKey flat = shown.board.Section(Grid::First).rows().rowid(0);
        QVERIFY_THROWS_EXCEPTION(DolmiraError, shown.board.Move(flat, Grid::Centre));
        QCOMPARE(queryColumn(m_path, "SELECT ToByFirstPart FROM property WHERE ID = 'item-1'"), QStringList{"1"});
        const ItemKey debt = shown.board.Section(Grid::Second).rows().rowid(1);
        QVERIFY_THROWS_EXCEPTION(DolmiraError, shown.board.DivideInShares(debt, Share{1, 2}));
        // Made a debt or own property, an item is whole again, in the same step.
        shown.dm.writeItemDetails({ItemTable::Property, flat}, ItemDetails{ItemKind::Debt});
        QCOMPARE(queryColumn(m_path, "SELECT count(*) FROM item_shares"), QStringList{"0"});
        shown.board.Refresh();
        QVERIFY(!shown.board.ShareOfItem(flat));
        shown.dm.writeItemDetails({ItemTable::Property, flat}, ItemDetails{});
        shown.board.DivideInShares(flat, Share{1, 2});
        // Deleted, a divided item takes its share with it.
        shown.board.Remove(flat);
        QCOMPARE(queryColumn(m_path, "SELECT count(*) FROM item_shares"), QStringList{"0"});
    }

    // CSV carries an item's share of ownership in a column of its own: written as a fraction,
    // read back in either notation, empty for an item that is whole; a share that is none is a
    // faulty line; the import writes the shares with the items, in one step.
    void csvRoundTrip()
    {
        makeCase(m_path, {{1, 9000000, false, "1/2"}, {2, 1500000}});
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(m_path, TBoard::Access::Edit));
        const QByteArray csv = ItemsCsv(CsvItemsOf(dm, board.Items()), u',', QLocale::c());
        const QStringList lines = QString::fromUtf8(csv).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QVERIFY2(lines.value(0).endsWith("," + Text("sCsvOwnershipShare")), qPrintable(lines.value(0)));
        QVERIFY2(lines.value(1).endsWith(",1/2"), qPrintable(lines.value(1)));
        QVERIFY2(lines.value(2).endsWith(","), qPrintable(lines.value(2)));

        const ItemImport back = ReadItemsCsv(csv, {});
        QVERIFY(back.valid());
        QCOMPARE(back.rows.at(0).ownership, std::optional<Share>(Share{1, 2}));
        QCOMPARE(back.rows.at(1).ownership, std::optional<Share>());
        const QByteArray typed = QString(Text("sCsvDescription") + "," + Text("sCsvOwnershipShare") +
                                         "\nДача,40%\nЛодка,\nГараж,половина\n").toUtf8();
        const ItemImport read = ReadItemsCsv(typed, {});
        QCOMPARE(read.rows.at(0).ownership, std::optional<Share>(Share{2, 5}));
        QCOMPARE(read.problems.size(), 1);
        QCOMPARE(read.problems.at(0).line, 4);
        // Only joint property is divided in shares.
        const QByteArray onDebt = QString(Text("sCsvDescription") + "," + Text("sCsvKind") + "," +
                                          Text("sCsvOwnershipShare") + "\nКредит," + KindWord(ItemKind::Debt) + ",1/2\n")
                                      .toUtf8();
        const ItemImport debt = ReadItemsCsv(onDebt, {});
        QCOMPARE(debt.problems.size(), 1);
        QCOMPARE(debt.problems.at(0).reason, Text("sMsgSplitOnlyJoint"));

        QSignalSpy steps(&dm, &TconDm::stepWritten);
        dm.insertProperties(ImportedItems(back), StepKind::Import);
        QCOMPARE(steps.size(), 1);
        board.Show(DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
        QCOMPARE(dm.itemShares().size(), 2);
        QCOMPARE(board.Total(Grid::First).sum, 9000000.0);
        QCOMPARE(board.Total(Grid::Second).sum, 12000000.0);
    }

    // The proposal divides towards the shares and keeps a divided item as it is.
    void proposalTowardsShares_data()
    {
        QTest::addColumn<QString>("husbandShare");
        QTest::addColumn<QString>("wifeShare");
        QTest::addColumn<double>("payment");
        QTest::newRow("half each: the car and the garage apart") << "" << "" << 0.0;
        // The flat gives each 3,000,000: with both items the wife has 5,000,000 of her 2/3 of
        // 8,000,000, and the husband pays her the third of a million he has beyond his share, in
        // kopecks.
        QTest::newRow("2/3 to the wife: both to her") << "1/3" << "2/3" << 333333.33;
    }
    void proposalTowardsShares()
    {
        QFETCH(QString, husbandShare);
        QFETCH(QString, wifeShare);
        // The flat divided 1/2 and 1/2; a car and a garage of a million each, disputed.
        makeCase(m_path, {{1, 6000000, false, "1/2"}, {1, 1000000}, {1, 1000000}}, husbandShare, wifeShare);
        execSql(m_path, {"UPDATE property SET ToBySecondPart = 2 WHERE ID <> 'item-1'"});
        testlib::ShownBoard shown(m_path, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        const DivisionProposal proposal = ProposeFor(shown.board);
        QVERIFY(proposal.proposal.optimal);
        QTEST(proposal.paymentOf(proposal.proposal.difference), "payment");
        // The flat is never among the changes.
        for (size_t i : proposal.changed())
            QVERIFY(proposal.items[i].description != "item-1");
        ApplyProposal(shown.dm, proposal);
        shown.board.Refresh();
        QTEST(shown.board.Payment().due() ? shown.board.Payment().amount : 0.0, "payment");
        QCOMPARE(shown.board.Section(Grid::Second).rows().at(0).Description, QString("item-1"));
    }

    // Beyond the exact limit the search works on the same weighted differences: the difference
    // it reports is the one its placements make, never below its bound.
    void searchedProposalWithShares_data()
    {
        QTest::addColumn<QString>("husbandShare");
        QTest::newRow("half each") << "1/2";
        QTest::newRow("a third to the husband") << "1/3";
        QTest::newRow("three fifths to the husband") << "60%";
    }
    void searchedProposalWithShares()
    {
        QFETCH(QString, husbandShare);
        const Shares shares{*ParseShare(husbandShare)};
        std::vector<ProposalItem> items;
        for (int i = 0; i < 60; ++i)
            items.push_back({i, QString::number(i), qint64(100000 + 7919 * i % 100003), Wish::ToFirstPart,
                             Wish::ToSecondPart, std::nullopt});
        items[3].split = Share{1, 2};
        items[4].split = Share{2, 5};
        const Proposal proposal = ProposeDivision(items, DivisionVariant::FirstPartWish, std::chrono::milliseconds(300),
                                                  shares);
        QCOMPARE(proposal.divisor, shares.first.denominator);
        QCOMPARE(proposal.difference, ProposalDifference(items, proposal.placements, shares));
        QVERIFY(std::llabs(proposal.difference) >= proposal.bound);
        // The payment it gives is what the board would compute for those placements.
        double husband = 0, wife = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const double value = double(*items[i].kopecks) / 100;
            if (items[i].split) {
                husband += PartOfItem(value, *items[i].split, true);
                wife += PartOfItem(value, *items[i].split, false);
            } else {
                (proposal.placements[i] == Placement::Husband ? husband : wife) += value;
            }
        }
        const EqualisingPayment payment = PaymentBetween(GridTotal{1, husband}, GridTotal{1, wife}, shares);
        QCOMPARE(GroupedAmountText(payment.amount, QLocale::c()),
                 GroupedAmountText(PaymentOf(proposal.difference, proposal.divisor, !shares.equal()), QLocale::c()));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_count = 0;
};

DOLMIRA_TEST_MAIN(TestShares)
#include "tst_shares.moc"
