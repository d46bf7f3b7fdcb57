/*
 * Puts every dialog, message box and desktop "open" action behind one replaceable object, so
 * callers get plain answers: a path, a line of text or a bool. The free functions hold no dialogs
 * of their own; they reach the user through the currently installed object, so a replacement
 * answers for them too. Cancelling a path or text question gives an empty string, which callers
 * must test before using the result. The installed pointer is plain shared state with no locking.
 */
#include "dialogs/uPrompts.h"

#include <QCoreApplication>

#include "config/uLocalization.h"
#include "presentation/uBoardTexts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

Prompts realPrompts;
// Never null: it starts on the built-in object, and setPrompts turns a null into that object
// again, so prompts() can dereference it unchecked.
Prompts *current = &realPrompts;

// File names and the engine's words are shown as they are, never read as markup.
QMessageBox::StandardButton showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // Closing the box with Escape counts as its escape button: No in a Yes/No box, so dismissing a
    // question never confirms it.
    return QMessageBox::StandardButton(box.exec());
}

QString runFileDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

Prompts &prompts() { return *current; }

bool ConfirmItemDeletion(QWidget *parent, const QString &description)
{
    return prompts().confirm(parent, Text("sMsgDeleteItem").arg(ShortText(description, 80)));
}

QString OkButtonText()
{
    // Qt's catalogues of some languages keep the Latin word: those say it in their own letters,
    // so that its mnemonic is typed as the rest of the dialog's («ОК» beside «Отмена»).
    const QString qt = QCoreApplication::translate("QPlatformTheme", "OK");
    // translate() gives back the source text when no catalogue has an entry, so a missing
    // translation also takes the interface's own word.
    return qt == QLatin1String("OK") ? Text("sBtnOk") : qt;
}

// A replacement must outlive its installation: restore with nullptr before destroying it, or the
// pointer dangles.
void setPrompts(Prompts *replacement) { current = replacement ? replacement : &realPrompts; }

QString QtFileFilter(const QString &filter)
{
    // Names and patterns alternate: "Text|*.a;*.b" splits into two parts and becomes "Text (*.a
    // *.b)", since Qt parts patterns by spaces. A last name without a pattern is dropped, and an
    // empty filter gives an empty result.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = QString(parts[i + 1]).replace(u';', u' ');
        const QString name = parts[i];
        // Qt reads the patterns from the parentheses, so a name that already has some is passed as
        // it is and its separate pattern goes unused.
        filters << (name.contains(u'(') ? name : name + QStringLiteral(" (") + pattern + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString Prompts::saveFileName(QWidget *parent, const QString &title, const QString &filter,
                              const QString &defaultSuffix, const QString &folder)
{
    QFileDialog dialog(parent, title, folder, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // The command itself decides what happens to an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QString path = runFileDialog(dialog);
    // Covers a dialog that returns the name without applying the default suffix: "claim" with
    // "odt" becomes "claim.odt", while "claim.v2" already has a suffix and stays.
    if (!path.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + defaultSuffix;
    return path;
}

QString Prompts::openFileName(QWidget *parent, const QString &filter, const QString &folder)
{
    QFileDialog dialog(parent, QString(), folder, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

void Prompts::message(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void Prompts::error(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool Prompts::confirm(QWidget *parent, const QString &text)
{
    return showBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString Prompts::askText(QWidget *parent, const QString &label, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QApplication::applicationDisplayName(), label,
                                               QLineEdit::Normal, initial, &ok);
    return ok ? text : QString();
}

bool Prompts::offer(QWidget *parent, const QString &text, const QString &action)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    const QAbstractButton *chosen = box.addButton(action, QMessageBox::ActionRole);
    // Enter accepts OK, so the extra action runs only when picked on purpose.
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // The added button has no standard code to compare, so the pointer decides; the box owns the
    // button, which is valid only while the box lives.
    return box.clickedButton() == chosen;
}

bool Prompts::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

void OpenFolder(QWidget *parent, const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    // Checked first so that a missing folder gets its own message instead of the one about the
    // desktop failing to open it.
    if (!QFileInfo(folder).isDir())
        prompts().error(parent, Text("sMsgFolderNotFound").arg(shown));
    else if (!prompts().openUrl(QUrl::fromLocalFile(folder)))
        prompts().error(parent, Text("sMsgNoFolderViewer").arg(shown));
}

QString CalculationFolder(const QString &calculation)
{
    // Works on the path alone: the file need not exist, and a relative path is resolved against
    // the working folder.
    if (!calculation.isEmpty())
        return QFileInfo(calculation).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString AskDocumentPath(QWidget *parent, const QString &title, const QString &filter, const QString &suffix,
                        const QString &suggested)
{
    const QString path = prompts().saveFileName(parent, title, filter, suffix, suggested);
    // The path already carries its suffix here, so the test is on the name that will be written.
    // Refusing the replacement returns empty, just like cancelling, and the file dialog is not
    // shown again.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return path;
    return prompts().confirm(parent, Text("sMsgReplaceFile").arg(QDir::toNativeSeparators(path))) ? path : QString();
}
