/*
 * Puts the division report into Qt's print preview and adds a command that saves it as PDF. The
 * preview has its pages painted on request from the stored report, while saving writes the file
 * from that same report, not from the previewed pages.
 */
#include "dialogs/frmReportPreview.h"

#include "dialogs/uCommand.h"
#include "dialogs/uPrompts.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"

#include <QAction>
#include <QToolBar>

namespace {

QPrinter *NewReportPrinter()
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(ReportPageLayout());
    printer->setDocName(Text("sReportTitle"));
    return printer;
}

} // namespace

// The base class does not own a printer passed to it, so m_printer takes the one just made back
// through printer() and deletes it.
TReportPreviewFrm::TReportPreviewFrm(DivisionReport report, QWidget *parent)
    : QPrintPreviewDialog(NewReportPrinter(), parent), m_printer(printer()), m_report(std::move(report))
{
    setWindowTitle(Text("sMiDivisionReport").remove(QStringLiteral("...")).remove(u'…'));
    // Runs whenever Qt wants the pages again; the page count is that of the latest painting, and 0
    // before the first.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) {
        BusyCursor busy;
        m_pages = PaintDivisionReport(*printer, m_report);
    });
    aSavePdf = new QAction(Text("sReportSavePdf"), this);
    connect(aSavePdf, &QAction::triggered, this, Guarded(this, [this] { aSavePdfExecute(); }));
    // Qt's preview has one tool bar; the command joins it at the end.
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addAction(aSavePdf);
    }
    resize(900, 760);
}

void TReportPreviewFrm::aSavePdfExecute()
{
    const QString path = AskDocumentPath(this, Text("sCaptionSaveReport"), Text("sPdfFilter"), QStringLiteral("pdf"),
                                         ReportPdfSuggestion(m_report));
    if (path.isEmpty())
        return;
    BusyCursor busy;
    SaveDivisionReportPdf(m_report, path, m_report.calculation);
}
