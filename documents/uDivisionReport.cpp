/*
 * Gathers a board's division into a DivisionReport and lays it out on a paged device, chiefly as a
 * PDF held in memory. DivisionReportOf reads the board and its data module once; the painting code
 * then works from that report alone. PaintDivisionReport runs the same layout twice, first without
 * a painter to count the pages, then with one to draw them, so both runs must move down the page
 * by equal amounts. Within a run, the drawing methods share the position on the page, the page
 * number and the columns of the current table. The report's sections stand in the order husband,
 * unallocated, wife, and several places rely on those indexes.
 */
#include "documents/uDivisionReport.h"

#include "documents/uDocumentText.h"
#include "documents/uItemParticulars.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uItemCsv.h"
#include "data/uItemFields.h"
#include "data/uPropertyQuery.h"
#include "documents/uDocumentOutput.h"
#include "office/uWordEngine.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

// Widths of the table's columns in millimetres; the item's column takes what is left.
constexpr double NumberMm = 9, ValueMm = 24, WishMm = 18;
// The colours of the three sections, as the window's pictures show the parties.
const QColor SectionColours[] = {QColor(0x3b, 0x73, 0xc4), QColor(0xd9, 0xa4, 0x00), QColor(0xd4, 0x57, 0x8b)};

// Lays the report out from top to bottom, page by page. Without a painter it only measures,
// to learn the number of pages the page numbers name.
class ReportPainter {
public:
    // Takes its scale from the device, so the device must have its resolution and page layout
    // before a painter is made. The references are kept, not copied: device, report and locale
    // must outlive the object.
    ReportPainter(QPagedPaintDevice &device, QPainter *painter, const DivisionReport &report, const QLocale &locale,
                  int pages)
        : m_device(device), m_painter(painter), m_report(report), m_locale(locale), m_pages(pages)
    {
        // Device units in a millimetre: at 300 dots per inch, 300 / 25.4 is about 11.8. Lengths
        // below are in device units once they have passed through mm().
        m_mm = device.logicalDpiY() / 25.4;
        m_width = device.width();
        m_height = device.height();
        const QString family = QStringLiteral("DejaVu Sans");
        m_body = QFont(family);
        m_body.setPointSizeF(9.5);
        m_small = QFont(family);
        m_small.setPointSizeF(8);
        m_smallBold = m_small;
        m_smallBold.setBold(true);
        m_title = QFont(family);
        m_title.setPointSizeF(14);
        m_title.setBold(true);
        m_bold = m_body;
        m_bold.setBold(true);
        m_italic = m_small;
        m_italic.setItalic(true);
        m_note = QFont(family);
        m_note.setPointSizeF(7);
        // Comes last, since fitting the columns measures with the bold small font and needs the
        // scale and the page width set above.
        m_columns = tableColumns();
    }

    // Runs the whole layout once and returns the number of the last page. The page number is not
    // reset here, so each run needs an object of its own.
    int paint()
    {
        startPage();
        text(Text("sReportTitle"), m_title, Qt::AlignHCenter);
        space(2);
        text(Text("sReportMade").arg(ReportDateText(m_report.made, m_locale)), m_body, Qt::AlignRight);
        space(3);
        party(Text("sReportHusband"), m_report.husband, m_report.husbandAddress);
        party(Text("sReportWife"), m_report.wife, m_report.wifeAddress);
        if (!m_report.court.trimmed().isEmpty())
            text(Text("sReportCourt").arg(m_report.court), m_body);
        // From here to the summary the order is fixed by reading, not by the code: each block
        // starts where the one before left m_y.
        space(2);
        text(variantText() + u'\n' + basisText(), m_body);
        // The summary first, so that the first page tells the outcome; the tables follow.
        chart();
        space(1);
        text(paymentText(), m_bold);
        // Equal shares are not spelled out; the line appears when the shares differ.
        if (!m_report.shares.equal())
            text(sharesText(), m_body);
        for (const ReportSection &section : m_report.sections)
            sectionTable(section);
        ownTable();
        finishPage();
        return m_page;
    }

private:
    double mm(double millimetres) const { return millimetres * m_mm; }
    // The page number takes the lowest 6 mm and 2 mm stay clear above it. On the report's A4 page,
    // 257 mm high inside its margins, content ends at 249 mm.
    double bottom() const { return m_height - mm(8); } // above the page number

    QString amount(double value) const { return GroupedAmountText(value, m_locale); }
    QString money(double value) const { return amount(value) + u' ' + m_report.currency; }

    // A blank name gives way to the word for the party, so headings and labels are never empty on
    // its account. A grid other than First is taken for the wife, so the unallocated section must
    // be handled by the caller.
    QString partyName(Grid grid) const
    {
        const QString &name = grid == Grid::First ? m_report.husband : m_report.wife;
        if (!name.trimmed().isEmpty())
            return name;
        return Text(grid == Grid::First ? "sPartyHusband" : "sPartyWife");
    }
    QString variantText() const
    {
        return Text(m_report.variant == DivisionVariant::SecondPartWish ? "sReportVariantWife" : "sReportVariantHusband");
    }
    QString basisText() const
    {
        switch (m_report.basis) {
        case PriceBasis::BySecondPart: return Text("sReportBasisWife");
        case PriceBasis::ByExpert: return Text("sReportBasisAgreed");
        // A basis that is neither the wife's nor the agreed one is reported as the husband's.
        default: return Text("sReportBasisHusband");
        }
    }
    QString paymentText() const
    {
        // When no payment is due the amount handed on is 0, whatever the payment holds.
        const EqualisingPayment &payment = m_report.payment;
        return Text("sReportPayment")
            .arg(PaymentText(payment, money(payment.due() ? payment.amount : 0), partyName(Grid::First),
                             partyName(Grid::Second)));
    }

    // The spouses' shares, each with what it is worth.
    QString sharesText() const
    {
        // Indexes 0 and 2 are the husband's and the wife's sections, as DivisionReportOf fills
        // them; index 1 is the unallocated property.
        const GridTotal &first = m_report.sections[0].total, &second = m_report.sections[2].total;
        const Share husband = m_report.shares.first, wife = m_report.shares.second();
        // The values go in through one call of arg, which replaces the placeholders in a single
        // pass. A percent sign and digit inside a party's name is therefore not taken for a
        // placeholder, as it could be with chained calls.
        return Text("sReportShares")
            .arg(partyName(Grid::First), ShareText(husband), money(ShareWorth(first, second, m_report.shares, Grid::First)),
                 partyName(Grid::Second), ShareText(wife),
                 money(ShareWorth(first, second, m_report.shares, Grid::Second)));
    }

    double height(const QString &text, const QFont &font, double width) const
    {
        // The device is given to the metrics so that the result is in its units. The rectangle is
        // far higher than any page, so that the width alone limits the text.
        const QFontMetricsF metrics(font, &m_device);
        return metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
    }

    // Puts the position at the top of the page, or under the running header from the second page
    // on. The first page has the report's title instead and starts at 0.
    void startPage()
    {
        m_y = 0;
        if (m_page > 1 || m_painter) {
            // The running header: what the report is and whose case.
            const QString header = Text("sReportTitle") + QStringLiteral(" — ") + partyName(Grid::First) +
                                   QStringLiteral(" / ") + partyName(Grid::Second);
            const double h = height(header, m_small, m_width);
            if (m_painter && m_page > 1) {
                m_painter->setFont(m_small);
                m_painter->setPen(Qt::darkGray);
                m_painter->drawText(QRectF(0, 0, m_width, h), Qt::AlignLeft | Qt::TextWordWrap, header);
                m_painter->drawLine(QPointF(0, h + mm(1)), QPointF(m_width, h + mm(1)));
                m_painter->setPen(Qt::black);
            }
            // Done in the measuring run too, though nothing is drawn there: without it that run
            // would fit more on a page and count too few pages. The 4 mm leave room for the rule
            // drawn 1 mm under the header.
            if (m_page > 1)
                m_y = h + mm(4);
        }
    }
    // Writes the page number into the strip below bottom(), which no content is placed in by
    // keep(). The measuring run leaves at once, as the number of pages is not known yet.
    void finishPage()
    {
        if (!m_painter)
            return;
        m_painter->setFont(m_small);
        m_painter->setPen(Qt::darkGray);
        m_painter->drawText(QRectF(0, m_height - mm(6), m_width, mm(6)), Qt::AlignHCenter | Qt::AlignBottom,
                            Text("sReportPage").arg(m_page).arg(m_pages));
        m_painter->setPen(Qt::black);
    }
    void newPage()
    {
        // The old page gets its number before the device turns to the next one, because drawing
        // goes to the current page.
        finishPage();
        if (m_painter)
            m_device.newPage();
        // Counted with or without a painter: this count is what the measuring run is for.
        ++m_page;
        startPage();
    }
    // Starts a new page unless `needed` still fits on this one.
    void keep(double needed)
    {
        // A block that fits exactly stays. With the end at 249 mm and the position at 240 mm, 9 mm
        // still go on this page and 10 mm start a new one.
        if (m_y + needed > bottom())
            newPage();
    }
    void space(double millimetres) { m_y += mm(millimetres); }

    // Writes a paragraph over the full width and moves below it, with 1 mm of space after it.
    // Callers that reserve room for a paragraph beforehand add the same 1 mm, so a change of the
    // gap here must be made there as well.
    void text(const QString &value, const QFont &font, Qt::Alignment align = Qt::AlignLeft)
    {
        const double h = height(value, font, m_width);
        keep(h);
        if (m_painter) {
            m_painter->setFont(font);
            m_painter->drawText(QRectF(0, m_y, m_width, h), align | Qt::TextWordWrap, value);
        }
        m_y += h + mm(1);
    }
    void party(const QString &caption, const QString &name, const QString &address)
    {
        QString line = caption.arg(name);
        // The address is joined to the party's own line, so that both wrap as one paragraph; a
        // blank address adds neither the separator nor its caption.
        if (!address.trimmed().isEmpty())
            line += QStringLiteral("; ") + Text("sReportAddress").arg(address);
        text(line, m_body);
    }

    // Cells are written as brace lists in the order of these members, so moving or inserting a
    // member changes the meaning of the lists below.
    struct Cell {
        QString text;
        bool right = false;
        bool marked = false; // a value that is not there, in italics
        QString note;        // a line under the text, smaller and grey: the item's particulars
    };

    // A column of the section's tables: the running number, or one of an item's fields.
    struct Column {
        // Points into what ItemFields() returns, which must stay in place as long as the columns
        // are used.
        const ItemField *field = nullptr; // none: the number
        Cell heading;
        // Zero for the column that fitWidths gives the remaining room; for the others a least
        // width, which a long word in the heading can raise.
        double width = 0;
    };
    // The number, then every field of an item in the order of ItemFields, valuations in the
    // currency. Each column is at least as wide as its heading's longest word, so that a
    // heading breaks between words only; the description takes what is left.
    std::vector<Column> tableColumns() const
    {
        const QString unit = QStringLiteral(", ") + m_report.currency;
        std::vector<Column> columns{{nullptr, {Text("sReportColNo")}, mm(NumberMm)}};
        for (const ItemField &field : ItemFields()) {
            switch (field.type) {
            case FieldType::Text: columns.push_back({&field, {Text(field.reportCaption)}, 0}); break;
            case FieldType::Amount: columns.push_back({&field, {Text(field.reportCaption) + unit, true}, mm(ValueMm)}); break;
            case FieldType::Wish: columns.push_back({&field, {Text(field.reportCaption)}, mm(WishMm)}); break;
            case FieldType::Kind:   // by where the item stands: among the property or the debts
            case FieldType::Detail: // under the item's description
            case FieldType::Date:
            case FieldType::Share: break; // beside the item's description
            }
        }
        fitWidths(columns);
        return columns;
    }
    // The columns of own property: the number, the item with its particulars, whose it is and
    // why.
    std::vector<Column> ownColumns() const
    {
        // A null field stands here for the owner and the reason as well, not for the number alone.
        // ownTable therefore builds its cells itself; itemRow would put the running number in all
        // three.
        std::vector<Column> columns{{nullptr, {Text("sReportColNo")}, mm(NumberMm)},
                                    {&ItemFields().front(), {Text("sReportColItem")}, 0},
                                    {nullptr, {Text("sReportColOwner")}, mm(40)},
                                    {nullptr, {Text("sTvPropertyOwnBecause")}, mm(50)}};
        fitWidths(columns);
        return columns;
    }
    // Each column at least as wide as its heading's longest word; the description's column
    // takes what is left.
    void fitWidths(std::vector<Column> &columns) const
    {
        const QFontMetricsF metrics(m_smallBold, &m_device);
        double fixed = 0;
        Column *rest = nullptr;
        for (Column &column : columns) {
            if (column.field && column.field->type == FieldType::Text && !rest) {
                rest = &column;
                continue;
            }
            // The padding on both sides is added because layRow takes it off again before laying
            // out the text; the half millimetre is spare room for the word.
            for (const QString &word : column.heading.text.split(u' ', Qt::SkipEmptyParts))
                column.width = std::max(column.width, metrics.horizontalAdvance(word) + 2 * cellPad() + mm(0.5));
            fixed += column.width;
        }
        if (rest)
            rest->width = std::max(m_width - fixed, mm(30));
    }
    double cellPad() const { return mm(1); }

    // Lays a cell's text out in lines of `width`. A heading breaks between words only (its
    // column is wide enough for each word); a value breaks a word longer than a line anywhere
    // rather than cut it off. Returns the height.
    double layOut(QTextLayout &layout, const Cell &cell, double width, bool heading) const
    {
        QTextOption option(cell.right ? Qt::AlignRight : Qt::AlignLeft);
        option.setWrapMode(heading ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width comes before the position and the height: setting it is what fills the
            // line with text, and until then the line has no height to add.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }
    // A row's cells laid out, and its height.
    struct LaidRow {
        // Held by pointer because a QTextLayout cannot be copied. The layouts are kept so that
        // row() draws the very lines it measured.
        std::vector<std::unique_ptr<QTextLayout>> layouts;
        double height = 0;
    };
    // Lays out each cell in the column of the same index, so there must be no more cells than
    // m_columns has entries. Draws nothing, and so also serves to learn a row's height before
    // deciding on a page break. The height is that of the tallest cell plus the padding above and
    // below.
    LaidRow layRow(const std::vector<Cell> &cells, bool heading) const
    {
        LaidRow laid;
        for (size_t i = 0; i < cells.size(); ++i) {
            const QFont &font = heading ? m_smallBold : cells[i].marked ? m_italic : m_small;
            const Cell &cell = cells[i];
            if (cell.note.isEmpty()) {
                laid.layouts.push_back(std::make_unique<QTextLayout>(cell.text, font, &m_device));
            } else {
                // Text and note share one layout, parted by a line separator, so that the note
                // starts a new line and the height covers both.
                laid.layouts.push_back(
                    std::make_unique<QTextLayout>(cell.text + QChar(QChar::LineSeparator) + cell.note, font, &m_device));
                QTextLayout::FormatRange note;
                // The separator takes one position: after a text of 4 characters, at positions 0
                // to 3, it stands at 4 and the note starts at 5.
                note.start = int(cell.text.size()) + 1;
                note.length = int(cell.note.size());
                note.format.setFont(m_note);
                note.format.setForeground(QColor(0x55, 0x55, 0x55));
                laid.layouts.back()->setFormats({note});
            }
            // The formats are set before this call, since the note's smaller font changes where
            // its lines break and how high they are.
            laid.height = std::max(laid.height, layOut(*laid.layouts.back(), cells[i], m_columns[i].width - 2 * cellPad(), heading));
        }
        laid.height += 2 * cellPad();
        return laid;
    }
    // One row of cells; the heading row has a grey ground.
    void row(const std::vector<Cell> &cells, bool heading)
    {
        const LaidRow laid = layRow(cells, heading);
        const double h = laid.height;
        if (m_y + h > bottom()) {
            newPage();
            // The table's headings are repeated above a row carried over. A heading row that
            // itself moved to the new page does not ask for another, which also ends the
            // recursion.
            if (!heading)
                row(headings(), true);
        }
        if (m_painter) {
            double x = 0;
            for (size_t i = 0; i < cells.size(); ++i) {
                const QRectF box(x, m_y, m_columns[i].width, h);
                if (heading)
                    m_painter->fillRect(box, QColor(0xe8, 0xe8, 0xe8));
                // A pen of width 0 draws a line one device pixel wide at any scale.
                m_painter->setPen(QPen(Qt::gray, 0));
                m_painter->drawRect(box);
                m_painter->setPen(cells[i].marked ? QColor(0xa0, 0x20, 0x20) : QColor(Qt::black));
                laid.layouts[i]->draw(m_painter, QPointF(x + cellPad(), m_y + cellPad()));
                x += m_columns[i].width;
            }
            m_painter->setPen(Qt::black);
        }
        m_y += h;
    }
    // A row across the whole table, on a light ground: a part of a section ("Общие долги"),
    // kept on one page with the row that follows, `next` high.
    void spanRow(const QString &caption, double next)
    {
        // The sum of the columns, not the page's width, so that the row ends where the table does.
        double width = 0;
        for (const Column &column : m_columns)
            width += column.width;
        const double h = height(caption, m_smallBold, width - 2 * cellPad()) + 2 * cellPad();
        // The caller passes the height of the row to come, so the caption and that row move
        // together. After a page break the column headings come first, as they do in row().
        if (m_y + h + next > bottom()) {
            newPage();
            row(headings(), true);
        }
        if (m_painter) {
            const QRectF box(0, m_y, width, h);
            m_painter->fillRect(box, QColor(0xf4, 0xf4, 0xf4));
            m_painter->setPen(QPen(Qt::gray, 0));
            m_painter->drawRect(box);
            m_painter->setPen(Qt::black);
            m_painter->setFont(m_smallBold);
            m_painter->drawText(box.adjusted(cellPad(), cellPad(), -cellPad(), -cellPad()), Qt::AlignLeft | Qt::TextWordWrap,
                                caption);
        }
        m_y += h;
    }
    // Reads the current columns, so the headings repeated after a page break are those of the
    // table being drawn, own property included.
    std::vector<Cell> headings() const
    {
        std::vector<Cell> cells;
        for (const Column &column : m_columns)
            cells.push_back(column.heading);
        return cells;
    }
    // The valuation an amount field holds, on the basis it is.
    static PriceBasis basisOf(const ItemField &field)
    {
        return field.bit == fieldPriceBySecondPart ? PriceBasis::BySecondPart
               : field.bit == fieldPriceByExpert   ? PriceBasis::ByExpert
                                                   : PriceBasis::ByFirstPart;
    }
    ItemDetails detailsOf(const PropertyItem &item) const
    {
        // An item without an ID gets empty details and is not looked up, so it shows no
        // particulars of its own from the report.
        return item.ID.isEmpty() ? ItemDetails{} : m_report.details.value(item.ID);
    }
    QString particulars(const ItemDetails &details, bool withOwnBecause) const
    {
        return ParticularsLine(
            details, [this](const QString &stored) {
                // Stored dates are read in ISO form and written in the report's way. A text that
                // is not such a date is shown as it stands rather than dropped.
                const QDate date = QDate::fromString(stored, Qt::ISODate);
                return date.isValid() ? ReportDateText(date, m_locale) : stored;
            },
            withOwnBecause);
    }
    // An item's row: its number, then each field's value, the particulars under the
    // description, a debt's valuations as the sums owed.
    std::vector<Cell> itemRow(const PropertyItem &item, int number, Grid section) const
    {
        const ItemDetails details = detailsOf(item);
        std::vector<Cell> cells;
        for (const Column &column : m_columns) {
            if (!column.field) {
                cells.push_back({QString::number(number), true});
                continue;
            }
            const ItemField &field = *column.field;
            switch (field.type) {
            case FieldType::Text: cells.push_back({item.*field.text, false, false, particulars(details, true)}); break;
            case FieldType::Amount:
                cells.push_back(valuation(item, ShownValuation(details.Kind, item.*field.amount), field.bit, basisOf(field)));
                break;
            case FieldType::Wish: cells.push_back(wish(item.*field.wish, section)); break;
            case FieldType::Kind:
            case FieldType::Detail:
            case FieldType::Date:
            case FieldType::Share: break;
            }
        }
        return cells;
    }
    Cell valuation(const PropertyItem &item, const std::optional<double> &value, PropertyField field,
                   PriceBasis basis) const
    {
        // The invalid mark is tested before the value, so a value that is present but marked
        // invalid is not printed as a sum.
        if (item.invalid & field)
            return {Text("sInvalidValue"), true, true};
        if (value)
            return {amount(*value), true};
        // The valuation the division counts: its absence is marked.
        if (basis == m_report.basis)
            return {Text("sReportNoValue"), true, true};
        return {QStringLiteral("—"), true};
    }

    // A wish; one missing from an item a party's section holds is said to be missing, since
    // the item is listed there alone.
    static Cell wish(const std::optional<int> &code, Grid section)
    {
        if (!code && section != Grid::Centre)
            return {Text("sReportWishMissing"), false, true};
        return {WishWord(code)};
    }

    void sectionTable(const ReportSection &section)
    {
        space(4);
        const QString caption = section.grid == Grid::Centre ? Text("sLblUnallocated")
                                : section.grid == Grid::First ? Text("sReportToHusband").arg(partyName(Grid::First))
                                                              : Text("sReportToWife").arg(partyName(Grid::Second));
        // The section's property first, then its common debts under a heading of their own.
        std::vector<const PropertyItem *> property, debts;
        // The pointers lead into the report's own items, which the painter does not change. Each
        // group keeps the order the items have in the section.
        for (const PropertyItem &item : section.items)
            (detailsOf(item).Kind == ItemKind::Debt ? debts : property).push_back(&item);
        // A heading is not left alone at the foot of a page: it goes with its table's heading
        // row and first row, or with the line that says the section is empty.
        const PropertyItem *first = !property.empty() ? property.front() : !debts.empty() ? debts.front() : nullptr;
        // Adds up what is about to be drawn. The first item is laid out with number 1, the number
        // it will have whether it is property or a debt.
        const double start = !first ? height(Text("sReportEmpty"), m_small, m_width) + mm(1)
                                    : layRow(headings(), true).height + layRow(itemRow(*first, 1, section.grid), false).height;
        keep(height(caption, m_bold, m_width) + mm(1) + start);
        text(caption, m_bold);
        if (!first) {
            text(Text("sReportEmpty"), m_small);
        } else {
            row(headings(), true);
            // One numbering runs through both groups: after three items of property the first debt
            // is number 4.
            int number = 0;
            for (const PropertyItem *item : property)
                row(itemRow(*item, ++number, section.grid), false);
            if (!debts.empty()) {
                // The first debt is measured with the number it will get; the counter itself moves
                // on in the loop below.
                spanRow(Text("sReportDebts"), layRow(itemRow(*debts.front(), number + 1, section.grid), false).height);
                for (const PropertyItem *item : debts)
                    row(itemRow(*item, ++number, section.grid), false);
            }
        }
        space(1);
        const GridTotal &total = section.total;
        // The longer line, with property and debts apart, is used when the section's debts are not
        // zero.
        QString totals = total.debts ? Text("sReportTotalsDebts")
                                           .arg(total.count)
                                           .arg(money(total.property()), money(total.debts), money(total.sum))
                                     : Text("sReportTotals").arg(total.count).arg(money(total.sum));
        // Tells the reader that items counted in the section are missing from its sum because
        // their value is invalid.
        if (total.invalid > 0)
            totals += Text("sInvalidLeftOut").arg(total.invalid);
        text(totals, m_small);
    }

    // Each spouse's own property, apart from the division: whose it is and why, when there is
    // any.
    void ownTable()
    {
        if (m_report.own.empty())
            return;
        // Puts the columns of own property in place of the usual ones, because row, layRow and
        // headings all read m_columns. From here to the end of the method there must be no early
        // return, or the divided columns would not come back.
        const std::vector<Column> divided = std::exchange(m_columns, ownColumns());
        space(6);
        const auto cells = [this](const OwnItem &own, int number) {
            // The wife owns what is marked as the second party's own; any other kind in this list
            // goes to the husband.
            const Grid owner = own.details.Kind == ItemKind::SecondPartOwn ? Grid::Second : Grid::First;
            return std::vector<Cell>{{QString::number(number), true},
                                     {own.item.Description, false, false, particulars(own.details, false)},
                                     {partyName(owner)},
                                     {own.details.OwnBecause}};
        };
        keep(height(Text("sReportOwnProperty"), m_bold, m_width) + mm(1) + layRow(headings(), true).height +
             layRow(cells(m_report.own.front(), 1), false).height);
        text(Text("sReportOwnProperty"), m_bold);
        row(headings(), true);
        int number = 0;
        for (const OwnItem &own : m_report.own)
            row(cells(own, ++number), false);
        m_columns = divided;
    }

    // Bars of the husband's, the unallocated and the wife's sums, to one scale.
    void chart()
    {
        // On a page 170 mm wide, 170 - 55 - 38 - 2 = 75 mm are left for the longest bar.
        const double barHeight = mm(7), gap = mm(3), labelWidth = mm(55), amountWidth = mm(38);
        const double title = height(Text("sReportChart"), m_bold, m_width);
        space(4);
        // Keeps title and bars on one page: three bars of 7 mm with gaps of 3 mm take 30 mm. The 3
        // is the number of sections.
        keep(title + mm(2) + 3 * (barHeight + gap));
        text(Text("sReportChart"), m_bold);
        double largest = 0;
        // Compared without the sign, as a section whose debts outweigh its property can have a
        // negative sum. Its bar is as long as that of the same positive sum; the amount printed
        // beside it keeps the sign.
        for (const ReportSection &section : m_report.sections)
            largest = std::max(largest, std::fabs(section.total.sum));
        const double room = m_width - labelWidth - amountWidth - mm(2);
        for (size_t i = 0; i < m_report.sections.size(); ++i) {
            const ReportSection &section = m_report.sections[i];
            if (m_painter) {
                const QString label = section.grid == Grid::Centre ? Text("sLblUnallocated") : partyName(section.grid);
                m_painter->setFont(m_small);
                m_painter->drawText(QRectF(0, m_y, labelWidth - mm(2), barHeight),
                                    Qt::AlignRight | Qt::AlignVCenter,
                                    QFontMetricsF(m_small, &m_device).elidedText(label, Qt::ElideRight, labelWidth - mm(2)));
                // With 75 mm of room, sums of 300 000 and 150 000 give bars of 75 and 37.5 mm.
                // When all sums are 0 the length is 0 and nothing is divided by zero.
                const double length = largest > 0 ? room * std::fabs(section.total.sum) / largest : 0;
                // At least one device unit wide, so that an empty section still shows a mark. The
                // colour goes by index, so SectionColours must follow the order of the sections.
                m_painter->fillRect(QRectF(labelWidth, m_y, std::max(length, 1.0), barHeight), SectionColours[i]);
                m_painter->drawText(QRectF(labelWidth + length + mm(2), m_y, amountWidth, barHeight),
                                    Qt::AlignLeft | Qt::AlignVCenter, money(section.total.sum));
            }
            // Outside the test for a painter, so that the measuring run moves down as well.
            m_y += barHeight + gap;
        }
    }

    QPagedPaintDevice &m_device;
    // Null in the measuring run, so each use has to be guarded; steps that change m_y or m_page
    // must stay outside the guard.
    QPainter *m_painter;
    const DivisionReport &m_report;
    const QLocale &m_locale;
    int m_pages;
    double m_mm = 1, m_width = 0, m_height = 0, m_y = 0;
    int m_page = 1;
    QFont m_body, m_small, m_smallBold, m_title, m_bold, m_italic, m_note;
    // The columns of the table being drawn; ownTable swaps them for a time.
    std::vector<Column> m_columns;
};

} // namespace

// Changes the items in place, so it must run once on a list: a second run would take the part of a
// part and name the share twice. Items without a share of ownership stay as they are. Price is not
// changed, only the three valuations the table prints.
void ShowSharesOfOwnership(const TBoard &board, Grid party, std::vector<PropertyItem> &items)
{
    for (PropertyItem &item : items) {
        const std::optional<Share> share = board.ShareOfItem(item.rowid);
        if (!share)
            continue;
        const bool husband = party == Grid::First;
        // The board's share is the husband's; the wife's list shows what it leaves.
        item.Description = Text("sShareOfItem").arg(item.Description, ShareText(husband ? *share : share->rest()));
        // Goes through the valuations by pointer so that they are changed in the item itself; one
        // that is not set stays unset.
        for (std::optional<double> *value : {&item.PriceByFirstPart, &item.PriceBySecondPart, &item.PriceByExpert})
            if (*value)
                **value = PartOfItem(**value, *share, husband);
    }
}

// Takes everything the painter needs from the board, in an order that matters: the texts are
// prepared first, then shares are written into them, and the unallocated items are thinned out
// once both parties' sections are filled.
DivisionReport DivisionReportOf(const TBoard &board, const QString &court, const QString &currency, const QDate &made)
{
    DivisionReport report;
    report.calculation = board.dataModule().databasePath();
    report.made = made;
    // Without parties the names stay empty, and the painter uses the words for husband and wife.
    if (const auto &parties = board.Parties()) {
        report.husband = DocumentText(parties->FirstPart);
        report.wife = DocumentText(parties->SecondPart);
        report.husbandAddress = DocumentText(parties->FirstAddress);
        report.wifeAddress = DocumentText(parties->SecondAddress);
    }
    // The user's texts as the office documents take them.
    report.court = DocumentText(court);
    report.variant = board.variant();
    report.basis = board.priceBasis();
    report.currency = currency;
    // This order gives the sections their indexes, which the loops over 0 and 2 below, the shares'
    // text and the chart's colours depend on.
    const Grid grids[] = {Grid::First, Grid::Centre, Grid::Second};
    for (size_t i = 0; i < 3; ++i) {
        report.sections[i].grid = grids[i];
        report.sections[i].items = board.WholeSection(grids[i]).rows().items();
        for (PropertyItem &item : report.sections[i].items)
            item.Description = DocumentText(item.Description);
        report.sections[i].total = board.Total(grids[i]);
    }
    report.payment = board.Payment();
    TconDm &dm = board.dataModule();
    for (auto [id, details] : dm.readAllItemDetails().asKeyValueRange())
        report.details.insert(id, DocumentDetails(details));
    report.own = dm.readOwnProperty();
    for (OwnItem &own : report.own) {
        own.item.Description = DocumentText(own.item.Description);
        own.details = DocumentDetails(own.details);
    }
    report.shares = board.shares();
    // The parties' sections alone: an unallocated item is listed whole, with its full valuations.
    for (size_t i : {size_t(0), size_t(2)})
        ShowSharesOfOwnership(board, grids[i], report.sections[i].items);
    // An item with one wish unset is in a party's section and among the unallocated on the
    // board: on paper it is listed once, under the party, and counted once.
    std::set<ItemKey> placed;
    for (size_t i : {size_t(0), size_t(2)})
        for (const PropertyItem &item : report.sections[i].items)
            placed.insert(item.rowid);
    ReportSection &centre = report.sections[1];
    std::erase_if(centre.items, [&placed](const PropertyItem &item) { return placed.count(item.rowid) > 0; });
    // The board's total still counts the items just removed, so it is built anew from those that
    // are left.
    centre.total = {};
    for (const PropertyItem &item : centre.items) {
        ++centre.total.count;
        // An invalid price is counted but not added, and a missing one adds 0. Prices of 1000 and
        // -200, the second a debt, and one invalid give a count of 3, 1 invalid, a sum of 800 and
        // debts of 200.
        if (item.invalid & fieldPrice)
            ++centre.total.invalid;
        else
            centre.total.sum += item.Price.value_or(0.0);
        // Subtracting turns a debt's negative price into a positive sum of debts, while the sum
        // above has already been lowered by it.
        if (!(item.invalid & fieldPrice) && !item.ID.isEmpty() && report.details.value(item.ID).Kind == ItemKind::Debt)
            centre.total.debts -= item.Price.value_or(0.0);
    }
    return report;
}

QLocale ReportLocale() { return ReportLocale(Settings.Language); }

// Compares with the language's name as written in that language, letter for letter; any other name
// gives British English.
QLocale ReportLocale(const QString &language)
{
    if (language == QStringLiteral("Русский"))
        return QLocale(QLocale::Russian, QLocale::Russia);
    if (language == QStringLiteral("Български"))
        return QLocale(QLocale::Bulgarian, QLocale::Bulgaria);
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString ReportDateText(const QDate &date, const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Russian: return date.toString(QStringLiteral("dd.MM.yyyy"));
    // The quotes keep the letters after the year out of the pattern, so they are printed as they
    // are.
    case QLocale::Bulgarian: return date.toString(QStringLiteral("dd.MM.yyyy 'г.'"));
    default: return locale.toString(date, QStringLiteral("d MMMM yyyy"));
    }
}

QPageLayout ReportPageLayout()
{
    // The margins are given as left, top, right, bottom. They leave 170 by 257 mm of the A4 sheet;
    // the wider left margin leaves room for binding.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(30, 20, 10, 20),
                       QPageLayout::Millimeter);
}

int PaintDivisionReport(QPagedPaintDevice &device, const DivisionReport &report, const QLocale &locale)
{
    // First measured, so that every page can say how many there are.
    const int pages = ReportPainter(device, nullptr, report, locale, 0).paint();
    QPainter painter(&device);
    // A new object starts again at page 1 with the same fonts and widths, so its breaks fall where
    // the first run put them and the printed total holds.
    ReportPainter(device, &painter, report, locale, pages).paint();
    return pages;
}

QByteArray DivisionReportPdf(const DivisionReport &report, const QLocale &locale)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Resolution and layout are set before painting, because the painter reads its scale and
        // page size from the writer when it is made.
        writer.setResolution(300);
        writer.setPageLayout(ReportPageLayout());
        writer.setTitle(Text("sReportTitle"));
        writer.setCreator(QStringLiteral("Dolmira"));
        PaintDivisionReport(writer, report, locale);
    }
    return pdf;
}

// Proposes the folder of the calculation's database and a name made from the parties and the day
// of the report.
QString ReportPdfSuggestion(const DivisionReport &report)
{
    return WordEngine::freePath(QFileInfo(report.calculation).absolutePath(),
                                DocumentName(DocumentKind::Report, report.husband, report.wife, report.made),
                                QStringLiteral("pdf"));
}

void SaveDivisionReportPdf(const DivisionReport &report, const QString &path, const QString &calculation,
                           const QLocale &locale)
{
    // The PDF is complete in memory before the writing function is called with the path, so the
    // painting itself does not touch the file.
    WriteDocumentFile(path, DivisionReportPdf(report, locale), calculation);
}
