/*
 * Turns exceptions thrown by commands into message boxes, and shows long work with a wait cursor
 * and a progress dialog that can be cancelled. The work calls the function from report() between
 * its steps; it moves the bar on, or throws to stop the work. Under Guarded that exception ends up
 * in ReportException.
 */
#include "dialogs/uCommand.h"

#include "dialogs/uPrompts.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include "documents/uDocumentOutput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QString>

void ReportException(QWidget *parent, std::exception_ptr error)
{
    // The error must not be null. Handlers are tried from top to bottom, so std::exception has to
    // stay below the more specific types.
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
    // Qt stacks override cursors, so nested objects each take off one.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

BusyWork::BusyWork(QWidget *parent, const QString &label, int limitMinutes)
    : m_parent(parent), m_label(label), m_limitMinutes(limitMinutes), m_started(std::make_unique<QElapsedTimer>())
{
    m_started->start();
}

BusyWork::~BusyWork() = default;

void BusyWork::makeDialog()
{
    // showNow() and each progress report come through here; the first call makes the dialog.
    if (m_dialog)
        return;
    // Made with the parent alone, the dialog has Qt's own Cancel button, in the interface
    // language.
    m_dialog = std::make_unique<QProgressDialog>(m_parent);
    m_dialog->setLabelText(m_label);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(1000);
    // With either left on, a step reporting `done` equal to `total` would reset the dialog while
    // work may still follow.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
}

void BusyWork::showNow()
{
    makeDialog();
    m_dialog->setRange(0, 0); // busy, until the work says how far it is
    m_dialog->show();
    QCoreApplication::processEvents();
}

std::function<void(int, int)> BusyWork::report()
{
    // Captures this object, which must outlive the returned function.
    return [this](int done, int total) {
        makeDialog();
        m_dialog->setMaximum(total);
        // A window-modal progress dialog keeps the window painted while the office works,
        // and takes the click on Cancel.
        m_dialog->setValue(done);
        if (m_dialog->wasCanceled())
            throw SilentAbort();
        // Counted from construction: 10 minutes are 600,000 ms.
        if (m_started->elapsed() >= qint64(m_limitMinutes) * 60000)
            throw DocumentStopped(Text("sMsgOfficeTimeLimit").arg(m_limitMinutes));
    };
}
