#include "uPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

Prompts realPrompts;
Prompts *current = &realPrompts;

QString runFileDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

Prompts &prompts() { return *current; }

void setPrompts(Prompts *replacement) { current = replacement ? replacement : &realPrompts; }

QString QtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = QString(parts[i + 1]).replace(u';', u' ');
        const QString name = parts[i];
        filters << (name.contains(u'(') ? name : name + QStringLiteral(" (") + pattern + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString Prompts::saveFileName(QWidget *parent, const QString &title, const QString &filter,
                              const QString &defaultSuffix)
{
    QFileDialog dialog(parent, title, QString(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // The command itself decides what happens to an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QString path = runFileDialog(dialog);
    if (!path.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + defaultSuffix;
    return path;
}

QString Prompts::openFileName(QWidget *parent, const QString &filter)
{
    QFileDialog dialog(parent, QString(), QString(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

void Prompts::message(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
}

void Prompts::error(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
}

bool Prompts::confirm(QWidget *parent, const QString &text)
{
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Prompts::openUrl(const QUrl &url) { QDesktopServices::openUrl(url); }
