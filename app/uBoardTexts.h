#pragma once

#include "data/uProperty.h"

#include <QString>

class QAbstractItemModel;

// Texts of the board that the window and the command line share.

// The column captions of a board grid: the design captions until a language is active, then
// the interface texts.
void ApplyBoardCaptions(QAbstractItemModel &model, Grid grid, bool translated);
