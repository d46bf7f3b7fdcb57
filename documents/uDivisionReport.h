#pragma once

#include "data/uBoard.h"
#include "data/uItemDetails.h"
#include "data/uProperty.h"

#include <QHash>
#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QString>

#include <array>
#include <vector>

class QPagedPaintDevice;

// A one-document summary of the division the board shows, made without any office suite: the
// case, the three sections with every valuation and both wishes (each section's property, then
// its common debts with the sums owed, each item's particulars under it), the sums with the
// property, the debts and the net value, the equalising payment, a bar chart of the sums, and
// each spouse's own property apart, painted page by page onto a PDF writer or a printer.

struct ReportSection {
    Grid grid = Grid::First;
    std::vector<PropertyItem> items; // with the basis's valuation as Price
    GridTotal total;
};

struct DivisionReport {
    QString calculation; // the file it was made from
    QDate made;
    QString husband, wife, husbandAddress, wifeAddress;
    QString court;
    DivisionVariant variant = DivisionVariant::FirstPartWish;
    PriceBasis basis = PriceBasis::ByFirstPart;
    QString currency;
    std::array<ReportSection, 3> sections; // the husband's, the unallocated, the wife's
    EqualisingPayment payment;
    Shares shares; // the spouses' shares the payment follows
    QHash<QString, ItemDetails> details; // the kind and particulars of the sections' items, by ID
    std::vector<OwnItem> own;            // each spouse's own property, not divided
};

// The items of a party's section as the report lists them: one divided in shares of
// ownership with the party's share beside its description and the share's valuations.
void ShowSharesOfOwnership(const TBoard &board, Grid party, std::vector<PropertyItem> &items);

// The report of the board's calculation for what it shows; the board must show its sections.
DivisionReport DivisionReportOf(const TBoard &board, const QString &court, const QString &currency,
                                const QDate &made = QDate::currentDate());

// The conventions the report's amounts and dates follow: those of the interface language's
// country (Russian: "7 950 000,00", "15.12.2026"; Bulgarian likewise, the date with "г.";
// English: "7,950,000.00", "15 December 2026"), whatever the desktop's locale.
QLocale ReportLocale(const QString &language);
QLocale ReportLocale();
QString ReportDateText(const QDate &date, const QLocale &locale);

// A4 upright with the margins of court papers: left 30 mm, right 10 mm, top and bottom 20 mm.
QPageLayout ReportPageLayout();

// Paints the report onto a device laid out with ReportPageLayout(): a running header and the
// page number on every page, a table's column headings again on each page it runs over, texts
// in the interface language and amounts in `locale`. Returns the number of pages.
int PaintDivisionReport(QPagedPaintDevice &device, const DivisionReport &report, const QLocale &locale = ReportLocale());

// The report as a PDF document, its fonts embedded.
QByteArray DivisionReportPdf(const DivisionReport &report, const QLocale &locale = ReportLocale());
// Where the report's PDF is offered to go: beside the calculation, named as the documents are
// (DocumentName), "Отчёт о разделе — Кузнецов, Кузнецова — 2026-12-15.pdf", with " (2)" and
// so on when a file there has that name.
QString ReportPdfSuggestion(const DivisionReport &report);
// Writes it to `path` (never over the calculation `calculation`): to a hidden file beside it
// first, renamed into place once complete.
void SaveDivisionReportPdf(const DivisionReport &report, const QString &path, const QString &calculation,
                           const QLocale &locale = ReportLocale());
