#pragma once

#include "data/uProperty.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

// A proposed division: the one with the smallest equalising payment, to the kopeck, for the
// variant shown. An item both spouses wish to the same party goes to that party; an item
// without a value is not placed; every other item goes to the husband or the wife.

struct ProposalItem {
    ItemKey item = -1;
    QString description;
    std::optional<qint64> kopecks;      // the value on the price basis; none: not placed
    std::optional<Wish> husbandWish;    // ToByFirstPart
    std::optional<Wish> wifeWish;       // ToBySecondPart
};

enum class Placement { Unallocated, Husband, Wife };

struct Proposal {
    std::vector<Placement> placements; // one per item, in the items' order
    // The difference of the two parties' sums in kopecks (husband's minus wife's); the
    // payment is half of its magnitude.
    qint64 difference = 0;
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
                         std::chrono::milliseconds budget = std::chrono::milliseconds(2000));
