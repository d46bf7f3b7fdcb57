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
#include <QTabWidget>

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

QStringList Assign(const QStringList &captions, QList<QChar> used)
{
    QStringList plain;
    QList<QList<qsizetype>> candidates;
    for (const QString &caption : captions) {
        plain << Plain(caption);
        candidates << candidatesOf(plain.back());
    }
    const QList<QChar> reserved = used;
    // Each caption in turn takes its best free letter.
    QList<qsizetype> chosen(captions.size(), -1);
    QHash<QChar, qsizetype> owner; // letter -> caption
    const auto letterAt = [&](qsizetype caption, qsizetype at) { return plain[caption][at].toLower(); };
    for (qsizetype i = 0; i < captions.size(); ++i)
        for (qsizetype at : candidates[i])
            if (const QChar c = letterAt(i, at); !reserved.contains(c) && !owner.contains(c)) {
                chosen[i] = at;
                owner.insert(c, i);
                break;
            }
    // A caption left without one takes a letter another caption can give up for a free one
    // of its own, so that as many fields as possible are reached from the keyboard.
    std::function<bool(qsizetype, QList<bool> &)> take = [&](qsizetype i, QList<bool> &seen) {
        for (qsizetype at : candidates[i]) {
            const QChar c = letterAt(i, at);
            if (reserved.contains(c))
                continue;
            const auto held = owner.constFind(c);
            if (held != owner.constEnd()) {
                const qsizetype other = *held;
                if (seen[other])
                    continue;
                seen[other] = true;
                if (!take(other, seen))
                    continue;
            }
            if (chosen[i] >= 0)
                owner.remove(letterAt(i, chosen[i]));
            chosen[i] = at;
            owner.insert(c, i);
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
    for (qsizetype i = 0; i < captions.size(); ++i)
        result << Marked(plain[i], chosen[i]);
    return result;
}

void Assign(QMenuBar *bar)
{
    const QList<QAction *> titles = bar->actions();
    QStringList captions;
    for (const QAction *a : titles)
        captions << a->text();
    const QStringList marked = Assign(captions);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        titles[i]->setText(marked[i]);
        if (QMenu *menu = titles[i]->menu())
            Assign(menu);
    }
}

void Assign(QMenu *menu)
{
    QList<QAction *> items;
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && !a->text().isEmpty()) {
            items << a;
            texts << a->text();
        }
    const QStringList marked = Assign(texts);
    for (qsizetype j = 0; j < items.size(); ++j)
        items[j]->setText(marked[j]);
}

namespace {

// A control whose caption can carry a mnemonic, and how to read and write that caption.
struct Captioned {
    QString text;
    std::function<void(const QString &)> set;
};

// The captioned controls below `scope`, buttons first so that they keep the letters users
// expect; controls on the pages of a tab widget are left to those pages.
QList<Captioned> captionedIn(QWidget *scope)
{
    const auto onAPage = [scope](QWidget *w) {
        for (QWidget *p = w->parentWidget(); p && p != scope; p = p->parentWidget())
            if (qobject_cast<QStackedWidget *>(p))
                return true;
        return false;
    };
    QList<Captioned> buttons, others;
    for (QAbstractButton *b : scope->findChildren<QAbstractButton *>())
        if (!b->text().isEmpty() && !onAPage(b) && !qobject_cast<QTabBar *>(b->parentWidget()))
            buttons.append({b->text(), [b](const QString &t) { b->setText(t); }});
    for (QLabel *l : scope->findChildren<QLabel *>())
        if (l->buddy() && !l->text().isEmpty() && !onAPage(l))
            others.append({l->text(), [l](const QString &t) { l->setText(t); }});
    for (QGroupBox *g : scope->findChildren<QGroupBox *>())
        if (!g->title().isEmpty() && !onAPage(g))
            others.append({g->title(), [g](const QString &t) { g->setTitle(t); }});
    for (QTabWidget *tabs : scope->findChildren<QTabWidget *>())
        if (!onAPage(tabs))
            for (int i = 0; i < tabs->count(); ++i)
                others.append({tabs->tabText(i), [tabs, i](const QString &t) { tabs->setTabText(i, t); }});
    return buttons + others;
}

QList<QChar> assignTo(const QList<Captioned> &controls, const QList<QChar> &reserved)
{
    QStringList texts;
    for (const Captioned &c : controls)
        texts << c.text;
    const QStringList marked = Assign(texts, reserved);
    QList<QChar> used = reserved;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        controls[i].set(marked[i]);
        if (const QChar letter = MnemonicOf(marked[i]); !letter.isNull())
            used << letter.toLower();
    }
    return used;
}

} // namespace

void Assign(QWidget *dialog)
{
    const QList<QChar> used = assignTo(captionedIn(dialog), {});
    // Each page of a tab widget is seen alone: its letters need only differ from the
    // dialog's own and from each other.
    for (QTabWidget *tabs : dialog->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            assignTo(captionedIn(tabs->widget(i)), used);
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
