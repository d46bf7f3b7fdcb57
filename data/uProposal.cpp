#include "data/uProposal.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>

namespace {

// An item either party may receive: what it adds to the difference given to the husband or
// to the wife, and what each placement scores in honoured wishes (the shown spouse's counts 64
// times the other's, so that it always decides first).
struct Disputed {
    size_t index;
    qint64 byHusband, byWife;
    int toHusband, toWife;
    // What giving it to the husband instead of the wife adds.
    qint64 swing() const { return byHusband - byWife; }
};

bool honours(const std::optional<Wish> &wish, Placement placement)
{
    return wish && ((*wish == Wish::ToFirstPart && placement == Placement::Husband) ||
                    (*wish == Wish::ToSecondPart && placement == Placement::Wife));
}

qint64 magnitude(qint64 value) { return value < 0 ? -value : value; }

// One half of the disputed items, every way of dividing it: bit i set gives item i to the
// husband. The sums start from `offset`.
struct Half {
    std::vector<qint64> sums;
    std::vector<int> scores;
};

Half enumerate(const std::vector<Disputed> &items, size_t from, size_t count, qint64 offset)
{
    Half half;
    const size_t size = size_t(1) << count;
    half.sums.resize(size);
    half.scores.resize(size);
    qint64 start = offset;
    int score = 0;
    for (size_t i = 0; i < count; ++i) {
        start += items[from + i].byWife;
        score += items[from + i].toWife;
    }
    half.sums[0] = start;
    half.scores[0] = score;
    for (size_t mask = 1; mask < size; ++mask) {
        const size_t lowest = size_t(std::countr_zero(mask));
        const Disputed &item = items[from + lowest];
        half.sums[mask] = half.sums[mask & (mask - 1)] + item.swing();
        half.scores[mask] = half.scores[mask & (mask - 1)] + item.toHusband - item.toWife;
    }
    return half;
}

// The exact division: both halves enumerated, the second sorted by sum keeping the best score
// of each sum; for every way of dividing the first half the closest sums of the second are
// tried. Returns the husband's items as a bit set.
std::uint64_t exactDivision(const std::vector<Disputed> &items, qint64 fixed)
{
    const size_t first = items.size() / 2, second = items.size() - first;
    const Half a = enumerate(items, 0, first, fixed);
    const Half b = enumerate(items, first, second, 0);

    struct Entry {
        qint64 sum;
        int score;
        std::uint32_t mask;
    };
    std::vector<Entry> sorted(b.sums.size());
    for (size_t mask = 0; mask < b.sums.size(); ++mask)
        sorted[mask] = {b.sums[mask], b.scores[mask], std::uint32_t(mask)};
    std::sort(sorted.begin(), sorted.end(), [](const Entry &x, const Entry &y) {
        return x.sum != y.sum ? x.sum < y.sum : x.score > y.score;
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end(), [](const Entry &x, const Entry &y) { return x.sum == y.sum; }),
                 sorted.end());

    qint64 bestDifference = -1;
    int bestScore = 0;
    std::uint64_t best = 0;
    for (size_t mask = 0; mask < a.sums.size(); ++mask) {
        const qint64 target = -a.sums[mask];
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), target,
                                         [](const Entry &e, qint64 value) { return e.sum < value; });
        for (auto candidate : {at, at == sorted.begin() ? sorted.end() : at - 1}) {
            if (candidate == sorted.end())
                continue;
            const qint64 difference = magnitude(a.sums[mask] + candidate->sum);
            const int score = a.scores[mask] + candidate->score;
            if (bestDifference < 0 || difference < bestDifference || (difference == bestDifference && score > bestScore)) {
                bestDifference = difference;
                bestScore = score;
                best = std::uint64_t(mask) | (std::uint64_t(candidate->mask) << first);
            }
        }
    }
    return best;
}

// The smallest difference any division could have: the fixed part beyond what all disputed
// items can offset, and the remainder that every swing, a multiple of the divisor, leaves
// (with half each, the parity of the total).
qint64 lowerBound(const std::vector<Disputed> &items, qint64 fixed, qint64 divisor)
{
    qint64 low = fixed, high = fixed, allToWife = fixed;
    for (const Disputed &item : items) {
        low += std::min(item.byHusband, item.byWife);
        high += std::max(item.byHusband, item.byWife);
        allToWife += item.byWife;
    }
    if (low > 0)
        return low;
    if (high < 0)
        return -high;
    const qint64 remainder = (allToWife % divisor + divisor) % divisor;
    return std::min(remainder, divisor - remainder);
}

// For many items: the largest first, each to the side that needs it, then single moves and
// exchanges that bring the sums closer, until the bound is met or the time is up.
std::vector<bool> searchedDivision(const std::vector<Disputed> &items, qint64 fixed, qint64 bound,
                                   std::chrono::steady_clock::time_point deadline)
{
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A debt is a negative value: the largest in magnitude first, each to the side it brings
    // the sums closer on.
    std::sort(order.begin(), order.end(),
              [&items](size_t x, size_t y) { return magnitude(items[x].swing()) > magnitude(items[y].swing()); });
    std::vector<bool> husband(items.size());
    qint64 difference = fixed;
    for (size_t i : order) {
        husband[i] = magnitude(difference + items[i].byHusband) <= magnitude(difference + items[i].byWife);
        difference += husband[i] ? items[i].byHusband : items[i].byWife;
    }
    bool improved = true;
    while (improved && magnitude(difference) > bound && std::chrono::steady_clock::now() < deadline) {
        improved = false;
        // A single item to the other side changes the difference by its swing.
        for (size_t i = 0; i < items.size() && !improved; ++i) {
            const qint64 moved = difference + (husband[i] ? -items[i].swing() : items[i].swing());
            if (magnitude(moved) < magnitude(difference)) {
                husband[i] = !husband[i];
                difference = moved;
                improved = true;
            }
        }
        // An exchange of a husband's item for a wife's.
        for (size_t i = 0; i < items.size() && !improved; ++i) {
            if (!husband[i])
                continue;
            if ((i & 63) == 0 && std::chrono::steady_clock::now() >= deadline)
                break;
            for (size_t j = 0; j < items.size(); ++j) {
                if (husband[j])
                    continue;
                const qint64 moved = difference - items[i].swing() + items[j].swing();
                if (magnitude(moved) < magnitude(difference)) {
                    husband[i] = false;
                    husband[j] = true;
                    difference = moved;
                    improved = true;
                    break;
                }
            }
        }
    }
    return husband;
}

// Items divided anew at a time when refining a division of many: both halves of 2^16 ways,
// a few milliseconds a round.
constexpr size_t RefineSize = 32;

// Refines a division of many items: a random choice of RefineSize items is divided exactly
// against all the others as they stand, and taken when it brings the sums no further apart,
// until the bound is met or the time is up. Reproducible: the choices follow a fixed seed.
void refineDivision(const std::vector<Disputed> &items, qint64 fixed, qint64 bound,
                    std::chrono::steady_clock::time_point deadline, std::vector<bool> &husband)
{
    qint64 difference = fixed;
    for (size_t i = 0; i < items.size(); ++i)
        difference += husband[i] ? items[i].byHusband : items[i].byWife;
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::mt19937_64 random(items.size());
    std::vector<Disputed> chosen(RefineSize);
    while (magnitude(difference) > bound && std::chrono::steady_clock::now() < deadline) {
        qint64 rest = difference;
        for (size_t k = 0; k < RefineSize; ++k) {
            std::swap(order[k], order[k + random() % (order.size() - k)]);
            const size_t i = order[k];
            chosen[k] = items[i];
            rest -= husband[i] ? items[i].byHusband : items[i].byWife;
        }
        const std::uint64_t mask = exactDivision(chosen, rest);
        qint64 divided = rest;
        for (size_t k = 0; k < RefineSize; ++k)
            divided += (mask >> k) & 1 ? chosen[k].byHusband : chosen[k].byWife;
        if (magnitude(divided) > magnitude(difference))
            continue;
        for (size_t k = 0; k < RefineSize; ++k)
            husband[order[k]] = (mask >> k) & 1;
        difference = divided;
    }
}

// What each item adds to the difference: n/d is the husband's share, m/d the wife's; every
// value in whole kopecks.
struct Weights {
    qint64 n, m;
    explicit Weights(const Shares &shares)
        : n(shares.first.numerator), m(shares.first.denominator - shares.first.numerator)
    {
    }
    // The husband receives beyond his share m/d of what he receives, less n/d of hers.
    qint64 toHusband(qint64 kopecks) const { return m * kopecks; }
    qint64 toWife(qint64 kopecks) const { return -n * kopecks; }
    // An item divided in shares of ownership: the husband's part and the wife's, the rest.
    // His part is in whole kopecks, half away from zero, hers the rest, as the board has them.
    qint64 divided(qint64 kopecks, const Share &ownership) const
    {
        const qint64 magnitude = kopecks < 0 ? -kopecks : kopecks;
        const qint64 product = magnitude * ownership.numerator;
        qint64 husband = product / ownership.denominator +
                         (2 * (product % ownership.denominator) >= ownership.denominator ? 1 : 0);
        if (kopecks < 0)
            husband = -husband;
        return m * husband - n * (kopecks - husband);
    }
};

} // namespace

qint64 ProposalDivisor(const Shares &shares) { return shares.first.denominator; }

qint64 ProposalDifference(const std::vector<ProposalItem> &items, const std::vector<Placement> &placements,
                          const Shares &shares)
{
    const Weights weights(shares);
    qint64 difference = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const ProposalItem &item = items[i];
        if (!item.kopecks)
            continue;
        if (item.split)
            difference += weights.divided(*item.kopecks, *item.split);
        else if (placements[i] == Placement::Husband)
            difference += weights.toHusband(*item.kopecks);
        else if (placements[i] == Placement::Wife)
            difference += weights.toWife(*item.kopecks);
    }
    return difference;
}

Proposal ProposeDivision(const std::vector<ProposalItem> &items, DivisionVariant shown, std::chrono::milliseconds budget,
                         const Shares &shares)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    const Weights weights(shares);
    Proposal proposal;
    proposal.divisor = ProposalDivisor(shares);
    proposal.placements.assign(items.size(), Placement::Unallocated);
    qint64 fixed = 0;
    std::vector<Disputed> disputed;
    for (size_t i = 0; i < items.size(); ++i) {
        const ProposalItem &item = items[i];
        if (!item.kopecks)
            continue;
        if (item.split) {
            // Kept as it is: its parts count, its wishes are not the proposal's.
            fixed += weights.divided(*item.kopecks, *item.split);
            continue;
        }
        if (item.husbandWish && item.husbandWish == item.wifeWish) {
            const bool toHusband = *item.husbandWish == Wish::ToFirstPart;
            proposal.placements[i] = toHusband ? Placement::Husband : Placement::Wife;
            fixed += toHusband ? weights.toHusband(*item.kopecks) : weights.toWife(*item.kopecks);
            continue;
        }
        const bool husbandShown = shown == DivisionVariant::FirstPartWish;
        const std::optional<Wish> &own = husbandShown ? item.husbandWish : item.wifeWish;
        const std::optional<Wish> &other = husbandShown ? item.wifeWish : item.husbandWish;
        const auto score = [&](Placement placement) { return 64 * honours(own, placement) + honours(other, placement); };
        disputed.push_back({i, weights.toHusband(*item.kopecks), weights.toWife(*item.kopecks),
                            score(Placement::Husband), score(Placement::Wife)});
    }

    std::vector<bool> husband(disputed.size());
    if (disputed.size() <= size_t(ExactLimit)) {
        const std::uint64_t chosen = exactDivision(disputed, fixed);
        for (size_t i = 0; i < disputed.size(); ++i)
            husband[i] = (chosen >> i) & 1;
        proposal.optimal = true;
    } else {
        proposal.bound = lowerBound(disputed, fixed, proposal.divisor);
        husband = searchedDivision(disputed, fixed, proposal.bound, deadline);
        refineDivision(disputed, fixed, proposal.bound, deadline, husband);
    }
    proposal.difference = fixed;
    for (size_t i = 0; i < disputed.size(); ++i) {
        proposal.placements[disputed[i].index] = husband[i] ? Placement::Husband : Placement::Wife;
        proposal.difference += husband[i] ? disputed[i].byHusband : disputed[i].byWife;
    }
    if (!proposal.optimal)
        proposal.optimal = magnitude(proposal.difference) == proposal.bound;
    if (proposal.optimal)
        proposal.bound = magnitude(proposal.difference);
    return proposal;
}
