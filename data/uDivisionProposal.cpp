#include "data/uDivisionProposal.h"

#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"

#include <cmath>

namespace {

// A valuation in kopecks; none for a missing one and for one beyond what an amount may be.
std::optional<qint64> Kopecks(const std::optional<double> &price)
{
    if (!price || !IsAmount(*price))
        return std::nullopt;
    // Rounded, not cut off: 0.29 * 100 comes out just below 29 in a double, and a plain cast would
    // lose a kopeck.
    return std::llround(*price * 100);
}

// All values together stay this far below what a kopeck count can hold, so that no sum of
// them overflows: items beyond it (only a made-up file has them) are not placed.
constexpr qint64 KopeckBudget = qint64(1) << 61;

Placement PlacementOf(std::optional<Wish> wish)
{
    if (!wish)
        return Placement::Unallocated;
    return *wish == Wish::ToFirstPart ? Placement::Husband : Placement::Wife;
}

} // namespace

std::vector<size_t> DivisionProposal::changed() const
{
    std::vector<size_t> indexes;
    // Items not placed keep whatever wishes they have.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kopecks && !items[i].split && current[i] != proposal.placements[i])
            indexes.push_back(i);
    return indexes;
}

std::vector<size_t> DivisionProposal::notPlaced() const
{
    std::vector<size_t> indexes;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].kopecks)
            indexes.push_back(i);
    return indexes;
}

DivisionProposal ProposeFor(TBoard &board, std::chrono::milliseconds budget)
{
    DivisionProposal result;
    result.variant = board.variant();
    qint64 total = 0;
    std::vector<PropertyItem> items;
    QHash<ItemKey, Share> divided;
    Shares shares;
    {
        sql::Database &db = board.dataModule().uc();
        sql::Transaction snapshot(db, sql::Work::Read);
        items = board.Items();
        // Read with the items, also for a board that shows no sections (the command line).
        divided = board.dataModule().itemShares();
        shares = SharesOf(board.dataModule().readCaseDetails());
        result.read = ReadTable(db, "property");
        snapshot.commit();
    }
    for (const PropertyItem &item : items) {
        ProposalItem proposed{item.rowid, item.Description, Kopecks(item.Price), WishOf(item.ToByFirstPart),
                              WishOf(item.ToBySecondPart), std::nullopt};
        if (const auto share = divided.constFind(item.rowid); share != divided.cend())
            proposed.split = *share;
        const Placement now = PlacementOf(result.variant == DivisionVariant::SecondPartWish ? proposed.wifeWish
                                                                                             : proposed.husbandWish);
        result.current.push_back(now);
        result.items.push_back(std::move(proposed));
    }
    // The shares weigh every value (by the divisor, 2 for halves): the budget is the weighted values'.
    const qint64 budgetLeft = KopeckBudget / ProposalDivisor(shares) * 2;
    for (ProposalItem &proposed : result.items) {
        if (!proposed.kopecks)
            continue;
        const qint64 magnitude = *proposed.kopecks < 0 ? -*proposed.kopecks : *proposed.kopecks;
        if (magnitude > budgetLeft - total)
            proposed.kopecks.reset();
        else
            total += magnitude;
    }
    result.unequalShares = !shares.equal();
    result.currentDifference = ProposalDifference(result.items, result.current, shares);
    result.proposal = ProposeDivision(result.items, result.variant, budget, shares);
    return result;
}

void ApplyProposal(TconDm &dm, const DivisionProposal &proposal)
{
    std::vector<std::pair<ItemKey, std::optional<Wish>>> wishes;
    for (size_t i : proposal.changed()) {
        const Placement to = proposal.proposal.placements[i];
        wishes.emplace_back(proposal.items[i].item, to == Placement::Unallocated ? std::nullopt
                                                    : std::optional<Wish>(to == Placement::Husband ? Wish::ToFirstPart
                                                                                                     : Wish::ToSecondPart));
    }
    if (!wishes.empty())
        dm.setAllocations(wishes, proposal.variant, StepKind::Proposal, &proposal.read);
}

double PaymentOf(qint64 difference, qint64 divisor, bool inKopecks)
{
    const qint64 magnitude = difference < 0 ? -difference : difference;
    if (!inKopecks)
        return double(magnitude) / (100.0 * double(divisor));
    const qint64 kopecks = magnitude / divisor + (2 * (magnitude % divisor) >= divisor ? 1 : 0);
    return double(kopecks) / 100.0;
}
