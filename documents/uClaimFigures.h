#pragma once

#include "data/uBoard.h"

#include <QString>

#include <optional>

// The figures of a claim, from the board's variant and price basis: the claimant is the
// party whose wish the variant follows.
struct ClaimFigures {
    Grid claimant = Grid::First; // the claimant's section: the husband's under his own wish
    GridTotal first, second;     // what each party receives
    EqualisingPayment compensation;
    // The claimant's equal share of the property the claim divides: half the sum of the two
    // parties' sections; it is what the claimant receives in property and compensation
    // together. A value the lawyer typed takes its place.
    double claimValue = 0;
    bool claimValueTyped = false;
    std::optional<qint64> duty; // in whole rubles; none for a claim not valued in rubles
};

ClaimFigures ClaimFiguresOf(const TBoard &board, const QString &currency, std::optional<double> typedClaimValue = {});
