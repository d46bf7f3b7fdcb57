#pragma once

#include "data/uProperty.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;

// Texts of the board that the window and the command line share.

// The column captions of a board grid: the design captions until a language is active, then
// the interface texts.
void ApplyBoardCaptions(QAbstractItemModel &model, Grid grid, bool translated);

// The selectors' titles and choices, in their order: the design texts until a language is
// active, then the interface texts.
struct SelectorTexts {
    QString variantTitle;
    QStringList variants; // the husband's wish, the wife's wish
    QString basisTitle;
    QStringList bases; // the husband's valuation, the wife's, the agreed one
};
SelectorTexts BoardSelectorTexts(bool translated);

// A text cut to `limit` characters with an ellipsis, for labels: a name of megabytes made
// elsewhere must not stall the window while it is laid out. A character outside the BMP is
// never split.
QString ShortText(const QString &text, qsizetype limit = 300);
