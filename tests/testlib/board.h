#pragma once

#include "data/dmCon.h"
#include "data/uBoard.h"

#include <QString>

namespace testlib {

// A calculation opened on a board of its own and showing `variant` on `basis`, as the
// documents, the dialogs and the command line read it. `opened` is false for a file of a
// version the program does not read; a file that cannot be read throws.
struct ShownBoard {
    ShownBoard(const QString &file, DivisionVariant variant, PriceBasis basis,
               TBoard::Access access = TBoard::Access::ReadOnly)
        : opened(board.Open(file, access))
    {
        if (opened)
            board.Show(variant, basis);
    }

    TconDm dm;
    TBoard board{dm};
    const bool opened;
};

} // namespace testlib
