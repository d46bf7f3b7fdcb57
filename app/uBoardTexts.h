#pragma once

#include "../data/uProperty.h"

#include <QString>

#include <optional>

class QAbstractItemModel;

// Texts of the board that the window and the command line share.

// The column captions of a board grid: the design captions until a language is active, then
// the interface texts.
void ApplyBoardCaptions(QAbstractItemModel &model, Grid grid, bool translated);

// The title of a grid's section in the division export, in the interface language: the
// heading and the party's name, or the heading of the unallocated property alone.
QString DivisionSectionTitle(Grid grid, const std::optional<DivisionRow> &division);
