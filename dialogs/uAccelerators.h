#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QAction;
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
// New captions for menu entries, given to them in one go by Assign: each entry's text is then
// set once, with its mnemonic, rather than once as written and again marked.
class MenuCaptions {
public:
    void set(QAction *action, const QString &caption) { m_captions.insert(action, caption); }
    void set(QMenu *menu, const QString &title);
    // The entry's new caption, or the text it has.
    QString of(const QAction *action) const;
    // The entries with new captions.
    QList<QAction *> entries() const { return m_captions.keys(); }

private:
    QHash<QAction *, QString> m_captions;
};

// Assigns them to the menu bar's titles and to the items of every menu, which take the new
// `captions` given them; entries of `captions` outside the menu bar take theirs as written.
void Assign(QMenuBar *bar, const MenuCaptions &captions = {});
// Assigns them to the items of one menu, for captions that change while the program runs.
void Assign(QMenu *menu, const MenuCaptions &captions = {});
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
