#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;
class QWidget;

// Mnemonics for menus, picked at run time for whatever language the captions are in: each
// caption gets the first free letter or digit, preferring the first letters of words, so
// that the letters are unique among the menu bar's titles and within each menu. Captions
// keep their text; a literal "&" is kept as one.
namespace Accelerators {

// The captions with mnemonics marked by "&". Captions that already carry "&" lose it first.
QStringList Assign(const QStringList &captions);
// The same, leaving out letters already `used` (lower case).
QStringList Assign(const QStringList &captions, QList<QChar> used);
// Assigns them to the menu bar's titles and to the items of every menu.
void Assign(QMenuBar *bar);
// Assigns them to the items of one menu, for captions that change while the program runs.
void Assign(QMenu *menu);
// Assigns them within a dialog: its buttons first, then the captions of its fields (labels
// with a buddy), group boxes and tabs; the fields of each tab page share the letters left.
void Assign(QWidget *dialog);
// The mnemonic letter of a caption ("&File" -> 'F'), or a null character.
QChar MnemonicOf(const QString &caption);

} // namespace Accelerators
