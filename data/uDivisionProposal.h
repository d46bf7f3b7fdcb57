#pragma once

#include "data/uHistory.h"
#include "data/uProposal.h"

#include <chrono>
#include <vector>

class TBoard;
class TconDm;

// The proposed division for the calculation a board shows: every item as the proposal sees it
// (its value on the board's price basis, both wishes), where each stands now under the board's
// variant, and the proposal. Shared by the window and the command line.
struct DivisionProposal {
    DivisionVariant variant = DivisionVariant::FirstPartWish;
    std::vector<ProposalItem> items;
    std::vector<Placement> current;  // where each item stands now
    Proposal proposal;
    qint64 currentDifference = 0;    // husband's minus wife's sum now, in kopecks
    // Every item row as it was read, all in one state of the file: applying the proposal
    // checks that the file still holds exactly these.
    TableImage read;

    // The items the proposal moves, as indexes into items.
    std::vector<size_t> changed() const;
    // The items without a value on the price basis: the proposal does not place them, and
    // applying it leaves their wishes as they are.
    std::vector<size_t> notPlaced() const;
};

// Reads every item of the board's calculation, in one read transaction, and proposes the
// division for the variant and price basis the board shows.
DivisionProposal ProposeFor(TBoard &board, std::chrono::milliseconds budget = std::chrono::milliseconds(2000));

// Writes the variant's wish of every item the proposal changes, in one transaction, as one step.
// When the items are no longer exactly as the proposal read them (another program changed,
// added or removed one), throws RowsChanged and writes nothing.
void ApplyProposal(TconDm &dm, const DivisionProposal &proposal);

// The payment that half of a difference in kopecks makes, in roubles.
double PaymentOf(qint64 difference);
