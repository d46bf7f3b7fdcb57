#include "dialogs/uAccelerators.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>
#include <functional>

namespace Accelerators {

namespace {

// The caption without mnemonic markers: "&&" stands for a literal "&".
QString Plain(const QString &caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

QString Marked(const QString &plain, qsizetype at)
{
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i == at)
            out += u'&';
        out += plain[i];
        if (plain[i] == u'&')
            out += u'&';
    }
    return out;
}

} // namespace

QStringList Assign(const QStringList &captions) { return Assign(captions, {}); }

namespace {

// The positions a caption's mnemonic may take, best first: the first letters of words, then
// any letter or digit. Only a caption with neither may take another sign (a menu called "?"
// is reached with Alt+?); a colon or a bracket beside letters is never marked.
QList<qsizetype> candidatesOf(const QString &plain)
{
    QList<qsizetype> starts, letters, signs;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        if (c.isLetterOrNumber())
            (i == 0 || !plain[i - 1].isLetterOrNumber() ? starts : letters) << i;
        else if (!c.isSpace() && c != u'&')
            signs << i;
    }
    return starts.isEmpty() && letters.isEmpty() ? signs : starts + letters;
}

} // namespace

QChar KeyOf(QChar letter)
{
    // The Cyrillic letters drawn as Latin ones (in either case) are those Latin ones.
    const QChar lower = letter.toLower();
    switch (lower.unicode()) {
    case u'а': return u'a';
    case u'в': return u'b';
    case u'е': return u'e';
    case u'к': return u'k';
    case u'м': return u'm';
    case u'н': return u'h';
    case u'о': return u'o';
    case u'р': return u'p';
    case u'с': return u'c';
    case u'т': return u't';
    case u'у': return u'y';
    case u'х': return u'x';
    default: return lower;
    }
}

QStringList Assign(const QStringList &captions, QList<QChar> used)
{
    // Each caption's candidate positions, best first, with the letter each is matched as.
    struct Candidate {
        qsizetype at;
        QChar key;
    };
    QStringList plain;
    QList<QList<Candidate>> candidates;
    plain.reserve(captions.size());
    candidates.reserve(captions.size());
    for (const QString &caption : captions) {
        plain << Plain(caption);
        QList<Candidate> own;
        for (const qsizetype at : candidatesOf(plain.back()))
            own.append({at, KeyOf(plain.back()[at])});
        candidates << own;
    }
    QList<QChar> reserved;
    for (const QChar c : std::as_const(used))
        reserved << KeyOf(c);
    // Which caption holds a letter: few letters are taken, so a list is searched.
    QList<std::pair<QChar, qsizetype>> owners;
    const auto ownerOf = [&owners](QChar c) {
        for (const auto &[letter, caption] : std::as_const(owners))
            if (letter == c)
                return caption;
        return qsizetype(-1);
    };
    const auto release = [&owners](QChar c) {
        owners.removeIf([c](const std::pair<QChar, qsizetype> &owner) { return owner.first == c; });
    };
    // Each caption in turn takes its best free letter.
    QList<qsizetype> chosen(captions.size(), -1); // the index of its candidate
    for (qsizetype i = 0; i < captions.size(); ++i)
        for (qsizetype k = 0; k < candidates[i].size(); ++k)
            if (const QChar c = candidates[i][k].key; !reserved.contains(c) && ownerOf(c) < 0) {
                chosen[i] = k;
                owners.append({c, i});
                break;
            }
    // A caption left without one takes a letter another caption can give up for a free one
    // of its own, so that as many fields as possible are reached from the keyboard.
    std::function<bool(qsizetype, QList<bool> &)> take = [&](qsizetype i, QList<bool> &seen) {
        for (qsizetype k = 0; k < candidates[i].size(); ++k) {
            const QChar c = candidates[i][k].key;
            if (reserved.contains(c))
                continue;
            if (const qsizetype other = ownerOf(c); other >= 0) {
                if (seen[other])
                    continue;
                seen[other] = true;
                if (!take(other, seen))
                    continue;
            }
            if (chosen[i] >= 0)
                release(candidates[i][chosen[i]].key);
            chosen[i] = k;
            owners.append({c, i});
            return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < captions.size(); ++i)
        if (chosen[i] < 0 && !candidates[i].isEmpty()) {
            QList<bool> seen(captions.size(), false);
            seen[i] = true;
            take(i, seen);
        }
    QStringList result;
    result.reserve(captions.size());
    for (qsizetype i = 0; i < captions.size(); ++i)
        result << Marked(plain[i], chosen[i] >= 0 ? candidates[i][chosen[i]].at : -1);
    return result;
}

void MenuCaptions::set(QMenu *menu, const QString &title) { set(menu->menuAction(), title); }

QString MenuCaptions::of(const QAction *action) const
{
    const auto found = m_captions.constFind(const_cast<QAction *>(action));
    return found != m_captions.constEnd() ? *found : action->text();
}

namespace {

// Sets the entries' captions marked as `marked` has them, in order, and notes them as set.
void setMarked(const QList<QAction *> &entries, const QStringList &marked, QList<QAction *> &set)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        entries[i]->setText(marked[i]);
        set << entries[i];
    }
}

void assignItems(QMenu *menu, const MenuCaptions &captions, QList<QAction *> &set)
{
    QList<QAction *> items;
    QStringList texts;
    for (QAction *a : menu->actions())
        if (const QString caption = captions.of(a); !a->isSeparator() && !caption.isEmpty()) {
            items << a;
            texts << caption;
        }
    setMarked(items, Assign(texts), set);
}

// The entries of `captions` not `set` take their new captions as written.
void setTheRest(const MenuCaptions &captions, const QList<QAction *> &set)
{
    for (QAction *a : captions.entries())
        if (!set.contains(a))
            a->setText(captions.of(a));
}

} // namespace

void Assign(QMenuBar *bar, const MenuCaptions &captions)
{
    const QList<QAction *> titles = bar->actions();
    QStringList texts;
    for (const QAction *a : titles)
        texts << captions.of(a);
    QList<QAction *> set;
    setMarked(titles, Assign(texts), set);
    for (QAction *title : titles)
        if (QMenu *menu = title->menu())
            assignItems(menu, captions, set);
    setTheRest(captions, set);
}

void Assign(QMenu *menu, const MenuCaptions &captions)
{
    QList<QAction *> set;
    assignItems(menu, captions, set);
    setTheRest(captions, set);
}

namespace {

// A control whose caption can carry a mnemonic, and how to read and write that caption.
struct Captioned {
    QWidget *control;
    QString text;
    std::function<void(const QString &)> set;
};

// Whether `w` lies on a page of a stacked widget (a tab widget's pages are one) that is itself
// below `scope`: such a page is a key space of its own, seen only while it is shown.
bool onAPage(QWidget *w, QWidget *scope)
{
    for (QWidget *p = w->parentWidget(); p && p != scope; p = p->parentWidget())
        if (qobject_cast<QStackedWidget *>(p))
            return true;
    return false;
}

// The captioned controls below `scope` that are live with it, outside the pages of its stacked
// widgets: buttons first, so that they keep the letters users expect, then the tabs, whose
// letters hold on every page, then the captions of fields (labels with a buddy) and group boxes.
QList<Captioned> captionedIn(QWidget *scope)
{
    const auto here = [scope](QWidget *w) { return !onAPage(w, scope); };
    QList<Captioned> buttons, tabs, others;
    // A button drawn with a sign alone («×») keeps it plain: no key types the sign.
    const auto hasLetters = [](const QString &text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    for (QAbstractButton *b : scope->findChildren<QAbstractButton *>())
        if (hasLetters(b->text()) && here(b) && !qobject_cast<QTabBar *>(b->parentWidget()))
            buttons.append({b, b->text(), [b](const QString &t) { b->setText(t); }});
    for (QTabBar *bar : scope->findChildren<QTabBar *>())
        if (here(bar))
            for (int i = 0; i < bar->count(); ++i)
                tabs.append({bar, bar->tabText(i), [bar, i](const QString &t) { bar->setTabText(i, t); }});
    for (QLabel *l : scope->findChildren<QLabel *>())
        if (l->buddy() && !l->text().isEmpty() && here(l))
            others.append({l, l->text(), [l](const QString &t) { l->setText(t); }});
    for (QGroupBox *g : scope->findChildren<QGroupBox *>())
        if (!g->title().isEmpty() && here(g))
            others.append({g, g->title(), [g](const QString &t) { g->setTitle(t); }});
    return buttons + tabs + others;
}

// The letters a menu bar's titles hold: they keep them, and whatever shares the window avoids them.
QList<QChar> menuLetters(QWidget *scope)
{
    QList<QChar> letters;
    for (QMenuBar *bar : scope->findChildren<QMenuBar *>())
        for (const QAction *title : bar->actions())
            if (const QChar letter = MnemonicOf(title->text()); !letter.isNull())
                letters << letter;
    return letters;
}

QStringList textsOf(const QList<Captioned> &controls)
{
    QStringList texts;
    for (const Captioned &c : controls)
        texts << c.text;
    return texts;
}

QList<QChar> lettersOf(const QStringList &marked, QList<QChar> letters)
{
    for (const QString &caption : marked)
        if (const QChar letter = MnemonicOf(caption); !letter.isNull())
            letters << letter;
    return letters;
}

// How many of the marked captions that could carry a letter were left without one.
qsizetype unreached(const QStringList &marked)
{
    return std::count_if(marked.begin(), marked.end(), [](const QString &caption) {
        return MnemonicOf(caption).isNull() && !candidatesOf(Plain(caption)).isEmpty();
    });
}

// Assigns the controls of `scope` around the letters `reserved`, then each page of its stacked
// widgets around the letters taken so far: a page's letters need differ only from those live
// beside it (the buttons, the tabs, the menu bar) and from each other. The letters of `scope`'s
// own controls are chosen so that as many captions as possible are reached on every page: they
// are matched alone, and together with each page's in turn, and the choice that leaves the
// fewest captions without a letter is kept.
void assignWithin(QWidget *scope, const QList<QChar> &reserved)
{
    const QList<Captioned> controls = captionedIn(scope);
    const QStringList own = textsOf(controls);
    QList<QWidget *> pages;
    for (QStackedWidget *stack : scope->findChildren<QStackedWidget *>())
        if (!onAPage(stack, scope))
            for (int i = 0; i < stack->count(); ++i)
                pages << stack->widget(i);
    QList<QStringList> onPages;
    for (QWidget *page : std::as_const(pages))
        onPages << textsOf(captionedIn(page));
    QList<QStringList> choices{Assign(own, reserved)};
    for (const QStringList &page : std::as_const(onPages))
        if (!page.isEmpty())
            choices << Assign(own + page, reserved).mid(0, own.size());
    QStringList best;
    std::pair<qsizetype, qsizetype> fewest{-1, -1};
    for (const QStringList &choice : std::as_const(choices)) {
        const QList<QChar> taken = lettersOf(choice, reserved);
        std::pair<qsizetype, qsizetype> left{unreached(choice), 0};
        for (const QStringList &page : std::as_const(onPages))
            left.second += unreached(Assign(page, taken));
        if (fewest.first < 0 || left < fewest) {
            fewest = left;
            best = choice;
        }
    }
    for (qsizetype i = 0; i < controls.size(); ++i)
        controls[i].set(best[i]);
    const QList<QChar> used = lettersOf(best, reserved);
    for (QWidget *page : std::as_const(pages))
        assignWithin(page, used);
}

} // namespace

void Assign(QWidget *scope)
{
    // The key space is the whole window: a part of it (a bar shown in a window) keeps clear of
    // the letters held outside it, above all the menu bar's.
    QWidget *window = scope->window();
    QList<QChar> held = menuLetters(window);
    if (window != scope)
        for (const Captioned &c : captionedIn(window))
            if (const QChar letter = MnemonicOf(c.text); !letter.isNull() && !scope->isAncestorOf(c.control))
                held << letter;
    assignWithin(scope, held);
}

QChar MnemonicOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1];
        ++i;
    }
    return {};
}

} // namespace Accelerators
