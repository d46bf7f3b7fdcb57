/*
 * Stands in for the program's prompts for as long as the object lives. Each request is logged
 * first and then answered from the front of its queue, so a test fills the queues before it runs a
 * command and reads the lists afterwards.
 */
#pragma once

#include "dialogs/uPrompts.h"

#include <QQueue>
#include <QStringList>
#include <QUrl>

// Answers file dialogs and questions from queues, and records every message shown.
class StubPrompts : public Prompts {
public:
    StubPrompts() { setPrompts(this); }
    // Sets nullptr, not the prompts that were set before, so lifetimes of two stubs must not
    // overlap.
    ~StubPrompts() override { setPrompts(nullptr); }

    QString saveFileName(QWidget *, const QString &title, const QString &filter, const QString &suffix,
                         const QString &folder) override
    {
        dialogs << QStringLiteral("save|%1|%2|%3").arg(title, filter, suffix);
        folders << folder;
        // Save and open dialogs share this queue, so answers go in the order the dialogs appear;
        // an empty queue gives a null string.
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
    QString openFileName(QWidget *, const QString &filter, const QString &folder) override
    {
        dialogs << QStringLiteral("open|%1").arg(filter);
        folders << folder;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
    void message(QWidget *, const QString &text) override { messages << text; }
    void error(QWidget *, const QString &text) override { errors << text; }
    bool confirm(QWidget *, const QString &text) override
    {
        questions << text;
        return confirmAnswers.isEmpty() ? false : confirmAnswers.dequeue();
    }
    bool offer(QWidget *, const QString &text, const QString &action) override
    {
        offers << text + u'|' + action;
        return offerAnswers.isEmpty() ? false : offerAnswers.dequeue();
    }
    QString askText(QWidget *, const QString &label, const QString &initial) override
    {
        questions << label + u'|' + initial;
        return textAnswers.isEmpty() ? QString() : textAnswers.dequeue();
    }
    bool openUrl(const QUrl &url) override
    {
        openedUrls << url;
        return desktopOpens;
    }

    QQueue<QString> fileAnswers, textAnswers;
    QQueue<bool> confirmAnswers, offerAnswers;
    // One fixed answer for every openUrl call, not a queue.
    bool desktopOpens = true;
    // `dialogs` and `folders` grow together, so folders[i] belongs to dialogs[i].
    QStringList dialogs, folders, messages, errors, questions, offers;
    QList<QUrl> openedUrls;
};
