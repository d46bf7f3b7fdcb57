#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;
class QWidget;

// Mnemonics for menus and windows, picked at run time for whatever language the captions are
// in: each caption gets the first free letter or digit, preferring the first letters of words,
// so that the letters are unique among the menu bar's titles, within each menu, and among the
// controls a window offers at one time. A Cyrillic letter drawn as a Latin one («О», «O») counts
// as that letter: two underlined «O» would look the same. Captions keep their text; a literal
// "&" is kept as one.
namespace Accelerators {

// The captions with mnemonics marked by "&". Captions that already carry "&" lose it first.
QStringList Assign(const QStringList &captions);
// The same, leaving out letters already `used` (lower case).
QStringList Assign(const QStringList &captions, QList<QChar> used);
// Assigns them to the menu bar's titles and to the items of every menu.
void Assign(QMenuBar *bar);
// Assigns them to the items of one menu, for captions that change while the program runs.
void Assign(QMenu *menu);
// Assigns them within a window's key space: the buttons first, then the tabs, then the captions
// of fields (labels with a buddy) and group boxes, all clear of the menu bar's titles. The
// controls of each page of a stacked widget (a tab widget's pages) share the letters left, as
// they are live only while their page is shown; the letters of the controls beside the pages
// are picked so that as many captions as possible are reached on every page. Given a part of a
// window (a bar in it), assigns that part around the letters the rest of the window holds.
void Assign(QWidget *scope);
// The letter a mnemonic is seen and matched as: lower case, a Cyrillic look-alike as Latin.
QChar KeyOf(QChar letter);
// The mnemonic letter of a caption ("&File" -> 'F'), or a null character.
QChar MnemonicOf(const QString &caption);

} // namespace Accelerators
