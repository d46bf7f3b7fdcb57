#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uDivisionProposal.h"
#include "data/uProposal.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <QRandomGenerator>

using Items = std::vector<ProposalItem>;
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(std::vector<Placement>)

namespace {

constexpr auto H = Wish::ToFirstPart;
constexpr auto W = Wish::ToSecondPart;

ProposalItem item(std::optional<qint64> kopecks, std::optional<Wish> husband = {}, std::optional<Wish> wife = {})
{
    return {-1, {}, kopecks, husband, wife};
}

// Every division of the disputed items: the smallest difference there is.
qint64 smallestByTrying(const Items &items)
{
    qint64 fixed = 0;
    std::vector<qint64> values;
    for (const ProposalItem &i : items) {
        if (!i.kopecks)
            continue;
        if (i.husbandWish && i.husbandWish == i.wifeWish)
            fixed += *i.husbandWish == H ? *i.kopecks : -*i.kopecks;
        else
            values.push_back(*i.kopecks);
    }
    qint64 best = -1;
    for (std::uint64_t mask = 0; mask < (std::uint64_t(1) << values.size()); ++mask) {
        qint64 d = fixed;
        for (size_t k = 0; k < values.size(); ++k)
            d += (mask >> k) & 1 ? values[k] : -values[k];
        if (best < 0 || std::llabs(d) < best)
            best = std::llabs(d);
    }
    return best;
}

} // namespace

// The division with the smallest payment, and the wishes that decide between equal ones.
class TestProposal : public QObject {
    Q_OBJECT

private slots:
    void propose_data()
    {
        QTest::addColumn<Items>("items");
        QTest::addColumn<int>("shown");
        QTest::addColumn<std::vector<Placement>>("placements");
        QTest::addColumn<qint64>("difference");
        using P = Placement;
        // No wishes: either side of an equal split will do (an empty list checks no placement).
        QTest::newRow("a perfect split") << Items{item(300), item(100), item(200)} << 0 << std::vector<P>{} << qint64(0);
        QTest::newRow("no perfect split") << Items{item(500), item(300)} << 0 << std::vector<P>{} << qint64(200);
        QTest::newRow("all fixed") << Items{item(500, H, H), item(300, W, W), item(100, W, W)} << 0
                                   << std::vector<P>{P::Husband, P::Wife, P::Wife} << qint64(100);
        QTest::newRow("one disputed against a fixed one") << Items{item(10000, H, H), item(3000, H, W)} << 0
                                                          << std::vector<P>{P::Husband, P::Wife} << qint64(7000);
        QTest::newRow("kopecks decide") << Items{item(10000001), item(10000000), item(1)} << 0 << std::vector<P>{}
                                        << qint64(0);
        QTest::newRow("no value: not placed") << Items{item({}, H, H), item(700, H), item(700, W)} << 0
                                              << std::vector<P>{P::Unallocated, P::Husband, P::Wife} << qint64(0);
        // Two equal items both spouses want: the shown spouse's wishes win the tie.
        QTest::newRow("the husband's wishes when his variant is shown")
            << Items{item(500, W, H), item(500, H, W)} << 0 << std::vector<P>{P::Wife, P::Husband} << qint64(0);
        QTest::newRow("the wife's wishes when hers is shown")
            << Items{item(500, W, H), item(500, H, W)} << 1 << std::vector<P>{P::Husband, P::Wife} << qint64(0);
        QTest::newRow("then the other's wishes") << Items{item(500, {}, H), item(500, {}, W)} << 0
                                                 << std::vector<P>{P::Husband, P::Wife} << qint64(0);
        QTest::newRow("nothing to divide") << Items{} << 0 << std::vector<P>{} << qint64(0);
        // Common debts are negative values that either party may take.
        QTest::newRow("a debt offsets property") << Items{item(1000), item(-600), item(400)} << 0
                                                 << std::vector<P>{} << qint64(0);
        QTest::newRow("debts only") << Items{item(-400), item(-100)} << 0 << std::vector<P>{} << qint64(300);
        QTest::newRow("a debt goes with the larger share") << Items{item(10000, H, H), item(-3000), item(4000, W, W)}
                                                           << 0 << std::vector<P>{P::Husband, P::Husband, P::Wife}
                                                           << qint64(3000);
    }

    void propose()
    {
        QFETCH(Items, items);
        QFETCH(int, shown);
        QFETCH(std::vector<Placement>, placements);
        const Proposal proposal = ProposeDivision(items, DivisionVariant(shown));
        if (!placements.empty() || items.empty())
            QCOMPARE(proposal.placements, placements);
        QTEST(std::llabs(proposal.difference), "difference");
        QVERIFY(proposal.optimal);
    }

    // The exact division against every division tried, on cases with no perfect split.
    void exactAgainstTrying()
    {
        QRandomGenerator random(20261214);
        for (int run = 0; run < 40; ++run) {
            Items items;
            const int count = 1 + random.bounded(16);
            for (int i = 0; i < count; ++i) {
                const std::optional<Wish> wishes[] = {std::nullopt, H, W};
                // One item in four a common debt: a negative value.
                const qint64 value = qint64(random.bounded(100000, 2000000000)) * (random.bounded(4) ? 1 : -1);
                items.push_back(item(value, wishes[random.bounded(3)], wishes[random.bounded(3)]));
            }
            const Proposal proposal = ProposeDivision(items, DivisionVariant::FirstPartWish);
            QCOMPARE(std::llabs(proposal.difference), smallestByTrying(items));
            QVERIFY(proposal.optimal);
        }
    }

    // Beyond the exact limit the best division found, optimal only when it meets the bound.
    void manyItems()
    {
        Items even(60, item(200));
        const Proposal found = ProposeDivision(even, DivisionVariant::FirstPartWish);
        QCOMPARE(found.difference, qint64(0));
        QVERIFY(found.optimal);

        // Debts among many: 44 items of 300 and 46 debts of 200 split evenly.
        Items mixed(44, item(300));
        mixed.insert(mixed.end(), 46, item(-200));
        const Proposal withDebts = ProposeDivision(mixed, DivisionVariant::FirstPartWish);
        QCOMPARE(withDebts.difference, qint64(0));
        QVERIFY(withDebts.optimal);

        Items odd(59, item(200));
        odd.push_back(item(101));
        const Proposal bounded = ProposeDivision(odd, DivisionVariant::FirstPartWish, std::chrono::milliseconds(200));
        // 59 × 200 splits as 200 too many on one side; the 101 brings it to 99, which the
        // bound (the total's parity, 1) cannot prove.
        QCOMPARE(std::llabs(bounded.difference), qint64(99));
        QCOMPARE(bounded.bound, qint64(1));
        QVERIFY(!bounded.optimal);
    }

    // The proposal for a calculation: where each item stands under the variant shown, the
    // payment now, only the variant's wishes written on Apply, as one step that undo takes
    // back to the file as it was.
    void applyThenUndo_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("wishesAfter"); // the variant's wish column, item by item
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        // Квартира 10 000 is fixed to him, Гараж 4 000 to her; Дача and Лодка, 3 000 each, are
        // disputed and both go to her; Картина has no value and keeps its wishes.
        QTest::newRow("husband's variant") << 0 << QStringList{"1", "2", "2", "1", "2"} << qint64(1200000)
                                           << qint64(0);
        QTest::newRow("wife's variant") << 1 << QStringList{"1", "2", "2", "2", "2"} << qint64(300000)
                                        << qint64(0);
    }
    void applyThenUndo()
    {
        QFETCH(int, variant);
        QTemporaryDir dir;
        const QString file = dir.filePath("case.dop");
        testlib::makeCalculation(file,
                                 {{"Квартира", 1, 1, 10000}, {"Дача", 1, 2, 3000}, {"Гараж", 2, 2, 4000}, {"Картина", 1, 2},
                                  {"Лодка", 1, std::nullopt, 3000}},
                                 "Иванов", "Иванова");
        const QString before = testlib::dumpCalculation(file);
        testlib::ShownBoard shown(file, DivisionVariant(variant), PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        const DivisionProposal proposal = ProposeFor(shown.board);
        QTEST(std::llabs(proposal.currentDifference), "before");
        QTEST(std::llabs(proposal.proposal.difference), "after");
        QVERIFY(proposal.proposal.optimal);
        QCOMPARE(proposal.notPlaced(), std::vector<size_t>{3});

        QSignalSpy steps(&shown.dm, &TconDm::stepWritten);
        ApplyProposal(shown.dm, proposal);
        QCOMPARE(steps.size(), 1);
        const DataStep step = steps.at(0).at(0).value<DataStep>();
        QCOMPARE(step.kind, StepKind::Proposal);
        const char *column = variant ? "ToBySecondPart" : "ToByFirstPart";
        const char *other = variant ? "ToByFirstPart" : "ToBySecondPart";
        QTEST(testlib::queryColumn(file, QString("SELECT %1 FROM property ORDER BY rowid").arg(column)), "wishesAfter");
        QCOMPARE(testlib::queryColumn(file, QString("SELECT %1 FROM property ORDER BY rowid").arg(other)),
                 variant ? QStringList({"1", "1", "2", "1", "1"}) : QStringList({"1", "2", "2", "2", "NULL"}));
        shown.dm.replayStep(step, StepDirection::Back);
        QCOMPARE(testlib::dumpCalculation(file), before);
    }

    // Another program changes the items between the proposal and Apply: Apply refuses, and
    // the file holds exactly that program's change.
    void staleApply_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a price the proposal weighed") << "UPDATE property SET PriceByFirstPart = 5000 WHERE rowid = 2";
        QTest::newRow("a wish of an item it does not move") << "UPDATE property SET ToByFirstPart = 2 WHERE rowid = 1";
        QTest::newRow("a description") << "UPDATE property SET Description = 'Дача у реки' WHERE rowid = 2";
        QTest::newRow("an item added")
            << "INSERT INTO property (ID, Description, PriceByFirstPart) VALUES ('X', 'Катер', 7000)";
        QTest::newRow("an item removed") << "DELETE FROM property WHERE rowid = 5";
    }
    void staleApply()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString file = dir.filePath("case.dop");
        testlib::makeCalculation(file,
                                 {{"Квартира", 1, 1, 10000}, {"Дача", 1, 2, 3000}, {"Гараж", 2, 2, 4000}, {"Картина", 1, 2},
                                  {"Лодка", 1, std::nullopt, 3000}});
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        const DivisionProposal proposal = ProposeFor(shown.board);
        QVERIFY(!proposal.changed().empty());

        testlib::execSql(file, {change});
        const QString changed = testlib::dumpCalculation(file);
        QSignalSpy steps(&shown.dm, &TconDm::stepWritten);
        QVERIFY_THROWS_EXCEPTION(RowsChanged, ApplyProposal(shown.dm, proposal));
        QCOMPARE(steps.size(), 0);
        QCOMPARE(testlib::dumpCalculation(file), changed);
        // Proposed again from the file as it is now, it applies.
        ApplyProposal(shown.dm, ProposeFor(shown.board));
        QCOMPARE(steps.size(), 1);
    }
};

DOLMIRA_TEST_MAIN(TestProposal)
#include "tst_proposal.moc"
