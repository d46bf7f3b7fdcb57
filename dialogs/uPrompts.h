#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// The seam between commands and the user's answers: file dialogs, message boxes and the
// desktop's "open" action. Tests install their own Prompts to answer them.
class Prompts {
public:
    virtual ~Prompts() = default;

    // `filter` uses the "description|pattern" form; the dialog starts in `folder`; an empty
    // result means cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &filter,
                                 const QString &defaultSuffix, const QString &folder = {});
    virtual QString openFileName(QWidget *parent, const QString &filter, const QString &folder = {});
    // A plain message with an OK button.
    virtual void message(QWidget *parent, const QString &text);
    virtual void error(QWidget *parent, const QString &text);
    // Yes/No question; true for Yes.
    virtual bool confirm(QWidget *parent, const QString &text);
    // Information with OK and one more button, `action`; true when that button was chosen.
    virtual bool offer(QWidget *parent, const QString &text, const QString &action);
    // A line of text, `initial` filled in; empty when cancelled.
    virtual QString askText(QWidget *parent, const QString &label, const QString &initial);
    // Opens a folder or a web address with the desktop's default application; false when
    // the desktop could not.
    virtual bool openUrl(const QUrl &url);
};

Prompts &prompts();
// Replaces the prompts (nullptr restores the real ones); the caller keeps ownership.
void setPrompts(Prompts *replacement);

// Opens `folder` in the desktop's file manager; says so in an error box when it is missing
// or the desktop cannot open it.
void OpenFolder(QWidget *parent, const QString &folder);

// Where a file dialog for a calculation's own files starts: the folder of `calculation`, or
// the user's documents folder (the home folder where there is none) when no file is open.
QString CalculationFolder(const QString &calculation);

// Asks where to save a document the program writes itself; a file already there is replaced
// only when the user says so. Empty when the user cancels. The dialog starts on `suggested`
// when given (a path: its folder, its name filled in).
QString AskDocumentPath(QWidget *parent, const QString &title, const QString &filter, const QString &suffix,
                        const QString &suggested = QString());

// Asks whether to delete the item with this description; the board and the list ask alike.
bool ConfirmItemDeletion(QWidget *parent, const QString &description);

// An OK button's caption as Qt's own message boxes and dialogs write it in the interface
// language ("Добре" in Bulgarian), or the interface's own word where Qt's is the plain "OK"
// ("OK" in English, "ОК" in Cyrillic letters in Russian).
QString OkButtonText();

// "Name|*.ext|Other|*.x" -> "Name (*.ext);;Other (*.x)"
QString QtFileFilter(const QString &filter);
