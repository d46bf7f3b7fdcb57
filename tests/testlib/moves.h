#pragma once

#include "data/uProperty.h"
#include "testlib/calculation.h"

#include <QString>
#include <QStringList>

#include <vector>

// The moves between the board's three grids, under both variants, that the presenter and the
// window each take through their own paths.
namespace testlib {

struct MoveCase {
    const char *name;
    int variant; // a DivisionVariant
    Grid source, target;
    const char *codes; // ToByFirstPart/ToBySecondPart of the moved item afterwards
};

// Each grid to another, and onto itself (refused), from the calculation MakeMoveCalculation
// makes.
inline const std::vector<MoveCase> &MoveCases()
{
    static const std::vector<MoveCase> cases = {
        {"husband: centre to wife", 0, Grid::Centre, Grid::Second, "2/NULL"},
        {"husband: centre to husband", 0, Grid::Centre, Grid::First, "1/NULL"},
        {"husband: husband to centre", 0, Grid::First, Grid::Centre, "NULL/NULL"},
        {"husband: husband to wife", 0, Grid::First, Grid::Second, "2/NULL"},
        {"husband: wife to husband", 0, Grid::Second, Grid::First, "1/2"},
        {"husband: onto itself refused", 0, Grid::First, Grid::First, "1/NULL"},
        {"wife: husband to centre", 1, Grid::First, Grid::Centre, "NULL/NULL"},
        {"wife: centre to wife", 1, Grid::Centre, Grid::Second, "NULL/2"},
        {"wife: wife to husband", 1, Grid::Second, Grid::First, "2/1"},
        {"wife: onto itself refused", 1, Grid::Centre, Grid::Centre, "NULL/NULL"},
    };
    return cases;
}

// One item in each grid of the variant, named by its grid: "centre" -/-, "first" 1/-,
// "second" 2/2 under the husband's variant; the wife's variant has the mirrored items.
inline QStringList MakeMoveCalculation(const QString &file, int variant)
{
    const OptInt none;
    if (variant == int(DivisionVariant::SecondPartWish))
        return makeCalculation(file, {{"centre", none, none, 1, 1, 1}, {"first", none, 1, 10, 10, 10}, {"second", 2, 2, 100, 100, 100}});
    return makeCalculation(file, {{"centre", none, none, 1, 1, 1}, {"first", 1, none, 10, 10, 10}, {"second", 2, 2, 100, 100, 100}});
}

// The item MakeMoveCalculation puts in `grid`.
inline QString MovedItem(Grid grid)
{
    return grid == Grid::First ? QStringLiteral("first") : grid == Grid::Second ? QStringLiteral("second") : QStringLiteral("centre");
}

} // namespace testlib
