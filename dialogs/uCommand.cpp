/*
 * Supports commands with error reports, a wait cursor and a progress dialog.
 */
#include "dialogs/uCommand.h"

#include "dialogs/uPrompts.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QString>

void ReportException(QWidget *parent, std::exception_ptr error)
{
    // Rethrowing lets the catch clauses sort the error by type. They are tried in order, so the
    // general ones must stay last; error must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
    } catch (const DocumentNotShown &e) {
        if (prompts().offer(parent, e.message(), Text("sBtnOpenFolder")))
            OpenFolder(parent, QFileInfo(e.path()).absolutePath());
    } catch (const DolmiraError &e) {
        prompts().error(parent, e.message());
    } catch (const std::exception &e) {
        prompts().error(parent, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        prompts().error(parent, Text("sMsgUnknownError"));
    }
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor()
{
    // Override cursors form a stack, so nested objects each remove one level.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

BusyWork::BusyWork(QWidget *parent, const QString &label) : m_parent(parent), m_label(label) {}

BusyWork::~BusyWork() = default;

std::function<void(int, int)> BusyWork::report()
{
    // The returned function captures this, so the BusyWork must outlive it.
    return [this](int done, int total) {
        if (!m_dialog) {
            m_dialog = std::make_unique<QProgressDialog>(m_label, QString(), 0, total, m_parent);
            m_dialog->setWindowModality(Qt::WindowModal);
            m_dialog->setCancelButton(nullptr);
            m_dialog->setMinimumDuration(1000);
            // Keeps the dialog from closing when done reaches total; it goes with the BusyWork.
            m_dialog->setAutoClose(false);
        }
        m_dialog->setMaximum(total);
        // A window-modal progress dialog keeps the window painted while the office works.
        m_dialog->setValue(done);
    };
}
