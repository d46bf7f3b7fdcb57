#include "dialogs/uAccelerators.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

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

QStringList Assign(const QStringList &captions)
{
    QList<QChar> used;
    QStringList result;
    for (const QString &caption : captions) {
        const QString plain = Plain(caption);
        qsizetype chosen = -1;
        // First the first letters of words, then any letter or digit, then any other sign
        // (a menu called "?" is reached with Alt+?).
        for (int pass = 0; pass < 3 && chosen < 0; ++pass) {
            for (qsizetype i = 0; i < plain.size(); ++i) {
                const QChar c = plain[i];
                const bool wordStart = i == 0 || !plain[i - 1].isLetterOrNumber();
                const bool usable = pass == 2 ? !c.isSpace() && c != u'&' : c.isLetterOrNumber();
                if (!usable || (pass == 0 && !wordStart) || used.contains(c.toLower()))
                    continue;
                chosen = i;
                break;
            }
        }
        if (chosen >= 0)
            used << plain[chosen].toLower();
        result << Marked(plain, chosen);
    }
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
        QMenu *menu = titles[i]->menu();
        if (!menu)
            continue;
        QList<QAction *> items;
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && !a->text().isEmpty()) {
                items << a;
                texts << a->text();
            }
        const QStringList itemsMarked = Assign(texts);
        for (qsizetype j = 0; j < items.size(); ++j)
            items[j]->setText(itemsMarked[j]);
    }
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
