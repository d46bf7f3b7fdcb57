#pragma once

#include "documents/uClaimCase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The placeholders of a claim template and their values, in the order they are filled. The
// first seven are those of every template; the rest come from the case and the board. A
// value is a list of lines, joined by the office's line separator; no value leaves the
// placeholder standing (the property list of a calculation without items). A detail that is
// not set gives a blank to write in by hand.
struct ClaimField {
    QString placeholder;
    std::optional<QStringList> lines;
    // The lines are paragraphs of their own, as Writer makes every line; Word then parts them
    // by paragraph marks, not line breaks.
    bool paragraphs = false;
};
QList<ClaimField> ClaimFields(const ClaimCase &claim);

// The placeholders alone, in that order.
const QStringList &ClaimPlaceholders();
