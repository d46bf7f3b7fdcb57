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
    // The claimant's share of the property the claim divides: the claimant's share (half
    // each unless the case details fix others) of the value of the property of the two
    // parties' sections, their common debts not taken away (a debt is no property claimed).
    // A value the lawyer typed takes its place.
    double claimValue = 0;
    bool claimValueTyped = false;
    std::optional<qint64> duty; // in whole rubles; none for a claim not valued in rubles
    // The two readings of the claim value: the claimant's share, and the value of the property
    // the claimant asks to receive (the property of the claimant's section, without its
    // debts), with the duty on each. Which one
    // is the claim value is the lawyer's choice (`byClaimed`), unless a value was typed.
    double share = 0, claimed = 0;
    std::optional<qint64> shareDuty, claimedDuty;
    bool byClaimed = false;
    Shares shares; // the spouses' shares the figures follow
};

// The figures for the board's division; with `shares`, for those shares instead of the ones
// the board read (the case details dialog shows what typed shares change).
ClaimFigures ClaimFiguresOf(const TBoard &board, const QString &currency, std::optional<double> typedClaimValue = {},
                            bool byClaimed = false, std::optional<Shares> shares = {});
