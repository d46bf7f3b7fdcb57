#pragma once

#include <QString>

class QLineEdit;

// The length limit of a text field applies to what the user types, not to what the file
// holds: text another tool or an import stored longer is shown whole and written back whole
// when left alone. The field never grows past the limit, nor past the text it was given.
void LimitTyping(QLineEdit *edit, int limit);

// Shows text read from the file in a field made by LimitTyping, whole.
void ShowStoredText(QLineEdit *edit, const QString &text);
