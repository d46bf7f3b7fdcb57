#pragma once

#include "data/uProperty.h"
#include "data/uShares.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

// A proposed division: the one with the smallest equalising payment, to the kopeck, for the
// variant shown and the spouses' shares. An item both spouses wish to the same party goes to
// that party; an item without a value is not placed; an item divided in shares of ownership
// stays so; every other item goes to the husband or the wife.

struct ProposalItem {
    ItemKey item = -1;
    QString description;
    std::optional<qint64> kopecks;      // the value on the price basis; none: not placed
    std::optional<Wish> husbandWish;    // ToByFirstPart
    std::optional<Wish> wifeWish;       // ToBySecondPart
    // The husband's share of ownership of an item divided in shares: kept as it is.
    std::optional<Share> split;
};

enum class Placement { Unallocated, Husband, Wife };

struct Proposal {
    std::vector<Placement> placements; // one per item, in the items' order; a divided item's as it was
    // What the husband receives beyond his share, in kopecks times `divisor` (the shares'
    // denominator, times that of the items' shares of ownership): with half each and no item
    // in shares, the husband's sum less the wife's, of which the payment is half. The payment
    // is its magnitude over the divisor; positive, the husband pays.
    qint64 difference = 0;
    qint64 divisor = 2;
    // Whether no division gives a smaller payment. Divided exactly (up to ExactLimit disputed
    // items) it also honours the most wishes among those with that payment.
    bool optimal = false;
    // When not proven optimal: no division has a difference of smaller magnitude than this.
    qint64 bound = 0;
};

// Disputed items up to this many are divided exactly.
inline constexpr int ExactLimit = 40;

// Among divisions with the same payment, the one that honours more wishes of the spouse whose
// variant is shown wins, then more of the other's. With more than ExactLimit disputed items the
// best division found within `budget` is given, optimal only when it meets the bound.
Proposal ProposeDivision(const std::vector<ProposalItem> &items, DivisionVariant shown,
                         std::chrono::milliseconds budget = std::chrono::milliseconds(2000), const Shares &shares = {});

// The divisor of the differences ProposeDivision gives under these shares: every value is in
// whole kopecks, a divided item's parts too, so the shares' denominator alone.
qint64 ProposalDivisor(const Shares &shares);
// What the husband receives beyond his share when every item stands at `placements`
// (a divided item at its shares), in the units of ProposeDivision.
qint64 ProposalDifference(const std::vector<ProposalItem> &items, const std::vector<Placement> &placements,
                          const Shares &shares);
