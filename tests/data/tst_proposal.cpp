#include "data/uProposal.h"
#include "testlib/testmain.h"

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
                items.push_back(item(qint64(random.bounded(100000, 2000000000)), wishes[random.bounded(3)],
                                     wishes[random.bounded(3)]));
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

        Items odd(59, item(200));
        odd.push_back(item(101));
        const Proposal bounded = ProposeDivision(odd, DivisionVariant::FirstPartWish);
        // 59 × 200 splits as 200 too many on one side; the 101 brings it to 99, which the
        // bound (the total's parity, 1) cannot prove.
        QCOMPARE(std::llabs(bounded.difference), qint64(99));
        QCOMPARE(bounded.bound, qint64(1));
        QVERIFY(!bounded.optimal);
    }
};

DOLMIRA_TEST_MAIN(TestProposal)
#include "tst_proposal.moc"
