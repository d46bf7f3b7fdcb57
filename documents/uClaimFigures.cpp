/*
 * Derives a claim's money figures in one pass: the sections' totals, the payment between them, the
 * claim value and, from that value, the duty.
 */
#include "documents/uClaimFigures.h"

#include "documents/uStateDuty.h"

ClaimFigures ClaimFiguresOf(const TBoard &board, const QString &currency, std::optional<double> typedClaimValue)
{
    ClaimFigures figures;
    figures.claimant = board.variant() == DivisionVariant::SecondPartWish ? Grid::Second : Grid::First;
    figures.first = board.Total(Grid::First);
    figures.second = board.Total(Grid::Second);
    figures.compensation = PaymentBetween(figures.first, figures.second);
    figures.claimValueTyped = typedClaimValue.has_value();
    // Sections of 600 and 400 give 500; a typed value, even zero, takes precedence.
    figures.claimValue = typedClaimValue ? *typedClaimValue : (figures.first.sum + figures.second.sum) / 2;
    if (IsRubles(currency))
        figures.duty = StateDuty(figures.claimValue);
    return figures;
}
