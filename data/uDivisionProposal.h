#pragma once

#include "data/uHistory.h"
#include "data/uProposal.h"

#include <chrono>
#include <vector>

class TBoard;
class TconDm;

double PaymentOf(qint64 difference, qint64 divisor, bool inKopecks);

// The proposed division for the calculation a board shows: every item as the proposal sees it
// (its value on the board's price basis, both wishes), where each stands now under the board's
// variant, and the proposal. Shared by the window and the command line.
struct DivisionProposal {
    DivisionVariant variant = DivisionVariant::FirstPartWish;
    std::vector<ProposalItem> items;
    std::vector<Placement> current;  // where each item stands now
    Proposal proposal;
    // What the husband receives now beyond his share, in the units of proposal.difference.
    qint64 currentDifference = 0;
    // Every item row as it was read, all in one state of the file: applying the proposal
    // checks that the file still holds exactly these.
    TableImage read;
    // Whether the spouses' shares are other than halves: the payment is then in whole kopecks,
    // as the board gives it.
    bool unequalShares = false;

    // The items the proposal moves, as indexes into items.
    std::vector<size_t> changed() const;
    // The items without a value on the price basis: the proposal does not place them, and
    // applying it leaves their wishes as they are (so it does for items divided in shares).
    std::vector<size_t> notPlaced() const;
    // The payment a difference of the proposal's makes.
    double paymentOf(qint64 difference) const { return PaymentOf(difference, proposal.divisor, unequalShares); }
};

// Reads every item of the board's calculation, in one read transaction, and proposes the
// division for the variant and price basis the board shows.
DivisionProposal ProposeFor(TBoard &board, std::chrono::milliseconds budget = std::chrono::milliseconds(2000));

// Writes the variant's wish of every item the proposal changes, in one transaction, as one step.
// When the items are no longer exactly as the proposal read them (another program changed,
// added or removed one), throws RowsChanged and writes nothing.
void ApplyProposal(TconDm &dm, const DivisionProposal &proposal);

// The payment a difference of ProposeDivision makes, in roubles: its magnitude over the
// divisor, in kopecks (with half each, half the difference); `inKopecks`, rounded to whole
// kopecks, half away from zero, as the board rounds a payment under unequal shares.
double PaymentOf(qint64 difference, qint64 divisor = 2, bool inKopecks = false);
