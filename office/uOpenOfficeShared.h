#pragma once

// What the Writer layer's units share inside the layer (not for its callers): the one error of
// the layer's own checks, and the check that a cursor stands for a Writer text position.
#include "uOpenOfficeCursors.h"

namespace oo {

// Throws the layer's own check as DolmiraError with its fixed message.
[[noreturn]] void Fail(const char *message);
inline constexpr auto NotWriterCursor = "Cursor must be a Writer property.";

// Fails with NotWriterCursor unless the cursor is a Writer cursor.
void RequireWriterCursor(const TOOBaseCursor &cursor);

} // namespace oo
