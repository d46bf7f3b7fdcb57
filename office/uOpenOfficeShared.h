#pragma once

// What the Writer layer's units share inside the layer (not for its callers): the one error of
// the layer's own checks, and the column separators of tables and rows.
#include "uOpenOfficeTypes.h"

namespace oo {

// Throws the layer's own check as DolmiraError with its fixed message.
[[noreturn]] void Fail(const char *message);
inline constexpr auto NotWriterCursor = "Cursor must be a Writer property.";

// The position of column separator `Num` of a table or row; DolmiraError when out of range.
qint32 SeparatorOf(const OleObject &object, int Num);
void SetSeparatorOf(const OleObject &object, int Num, qint32 Value);

// A com.sun.star.table.BorderLine made from the value.
OleObject NewBorderLine(const OleObject &manager, const TOpenBorderLine &value);

} // namespace oo
