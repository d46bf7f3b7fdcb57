#pragma once

// What the Writer layer's units share inside the layer (not for its callers): the one error of
// the layer's own checks, the check that a cursor stands for a Writer text position, and the
// access to a cursor's own UNO objects.
#include "uOpenOfficeCursors.h"

namespace oo {

// Throws the layer's own check as DolmiraError with its fixed message.
[[noreturn]] void Fail(const char *message);
inline constexpr auto NotWriterCursor = "Cursor must be a Writer property.";

// Fails with NotWriterCursor unless the cursor is a Writer cursor.
void RequireWriterCursor(const TOOBaseCursor &cursor);

// How the layer's own classes reach what a cursor wrapper keeps from its callers: the suite's
// text cursor under it (which a document, table, page style or frame places, and which
// insertions and other cursors read), and the document it makes its fields in.
struct Access {
    static const OleObject &cursor(const TOOBaseCursor &wrapper) { return wrapper.FCursorObj; }
    static void setCursor(TOOBaseCursor &wrapper, const OleObject &cursor) { wrapper.FCursorObj = cursor; }
    static void setDocument(TOOBaseCursor &wrapper, const OleObject &document) { wrapper.FDocument = document; }
};

} // namespace oo
