#pragma once

#include "documents/uDivisionReport.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

class QAction;

// The division report in Qt's print preview: pages, zoom and Print as Qt gives them, and
// "Save as PDF…" in its tool bar. No office suite takes part.
class TReportPreviewFrm : public QPrintPreviewDialog {
    Q_OBJECT
public:
    TReportPreviewFrm(DivisionReport report, QWidget *parent = nullptr);

    // Asks for a file name and writes the report there as PDF.
    void aSavePdfExecute();
    // The pages the preview shows.
    int pageCount() const { return m_pages; }

    QAction *aSavePdf;

private:
    std::unique_ptr<QPrinter> m_printer; // made before the dialog, which keeps it
    DivisionReport m_report;
    int m_pages = 0;
};
