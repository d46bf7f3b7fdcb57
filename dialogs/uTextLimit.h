#pragma once

#include <QString>

class QLineEdit;

// The length limit of a text field applies to what the user types, not to what the file
// holds: text another tool or an import stored longer is shown whole and written back whole
// when left alone. The field never grows past the limit, nor past the text it was given.
void LimitTyping(QLineEdit *edit, int limit);

// Shows text read from the file in a field, whole (room made past a limit LimitTyping set),
// from its start: the cursor at the beginning, and the whole text selected from the end back
// to the beginning when Tab brings the focus.
void ShowStoredText(QLineEdit *edit, const QString &text);
