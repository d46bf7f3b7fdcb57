/*
 * Turns the board's division into the figures of a claim, in one pass. The claimant and the shares
 * are settled first, because the compensation, the two readings of the claim value and the duties
 * are worked out from them.
 */
#include "documents/uClaimFigures.h"

#include "documents/uStateDuty.h"

ClaimFigures ClaimFiguresOf(const TBoard &board, const QString &currency, std::optional<double> typedClaimValue,
                            bool byClaimed, std::optional<Shares> shares)
{
    ClaimFigures figures;
    figures.claimant = board.variant() == DivisionVariant::SecondPartWish ? Grid::Second : Grid::First;
    figures.first = board.Total(Grid::First);
    figures.second = board.Total(Grid::Second);
    // Shares passed in replace only the board's shares: both totals still come from the board, so
    // what each party receives stays the same.
    figures.shares = shares ? *shares : board.shares();
    figures.compensation = PaymentBetween(figures.first, figures.second, figures.shares);
    figures.claimValueTyped = typedClaimValue.has_value();
    // The value of the property claimed: common debts are no property the claimant claims, and
    // they neither add to it nor take from it.
    figures.share = ShareOfTotal(figures.first.property() + figures.second.property(),
                                 figures.claimant == Grid::First ? figures.shares.first : figures.shares.second());
    figures.claimed = (figures.claimant == Grid::First ? figures.first : figures.second).property();
    figures.byClaimed = byClaimed;
    // A typed value wins over both readings, even a typed zero, since the optional is tested and
    // not the number.
    figures.claimValue = typedClaimValue ? *typedClaimValue : byClaimed ? figures.claimed : figures.share;
    if (IsRubles(currency)) {
        figures.duty = StateDuty(figures.claimValue);
        figures.shareDuty = StateDuty(figures.share);
        figures.claimedDuty = StateDuty(figures.claimed);
    }
    return figures;
}
