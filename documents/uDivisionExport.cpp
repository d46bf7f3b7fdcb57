#include "documents/uDivisionExport.h"

#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uItemDetails.h"
#include "data/uPropertyQuery.h"
#include "documents/uDivisionReport.h"
#include "documents/uItemParticulars.h"
#include "office/uOpenOffice.h"
#include "office/uWord.h"

#include <algorithm>

// Without a division row the party's caption stands with no name after it. Centre leaves the
// switch and gets the title for unallocated items.
QString DivisionSectionTitle(Grid grid, const std::optional<DivisionRow> &division)
{
    switch (grid) {
    case Grid::First: return GetInterfaceText(QStringLiteral("sLblFirstPart")) + u' ' + (division ? division->FirstPart : QString());
    case Grid::Second:
        return GetInterfaceText(QStringLiteral("sLblSecondPart")) + u' ' + (division ? division->SecondPart : QString());
    case Grid::Centre: break;
    }
    return GetInterfaceText(QStringLiteral("sLblUnallocated"));
}

QList<DivisionSection> DivisionSectionsOf(const TBoard &board)
{
    TconDm &dm = board.dataModule();
    const QHash<QString, ItemDetails> details = dm.readAllItemDetails();
    const std::vector<OwnItem> own = dm.readOwnProperty();
    const auto detailsOf = [&details](const PropertyItem &item) {
        return item.ID.isEmpty() ? ItemDetails{} : details.value(item.ID);
    };
    const auto particulars = [](const ItemDetails &of, bool withOwnBecause) {
        return ParticularsLine(of, ItemDateText, withOwnBecause);
    };
    // The particulars have a column of their own where any item has some: a case without
    // them is exported as before.
    bool anyParticulars = false;
    for (Grid grid : {Grid::First, Grid::Second, Grid::Centre})
        for (const PropertyItem &item : board.WholeSection(grid).rows().items())
            anyParticulars = anyParticulars || !particulars(detailsOf(item), true).isEmpty();
    for (const OwnItem &item : own)
        anyParticulars = anyParticulars || !particulars(item.details, false).isEmpty();

    const auto amount = [](double value) { return GridNumberText(value); };
    QList<DivisionSection> sections;
    for (Grid grid : {Grid::First, Grid::Second, Grid::Centre}) {
        const TPropertyQuery &section = board.WholeSection(grid);
        DocumentTable table;
        table.captions << section.headerData(TPropertyQuery::colDescription, Qt::Horizontal).toString();
        if (anyParticulars)
            table.captions << Text("sExportColParticulars");
        table.captions << section.headerData(TPropertyQuery::colPrice, Qt::Horizontal).toString();
        const auto line = [&](const QString &first, const QString &second, const QString &value) {
            QStringList cells{first};
            if (anyParticulars)
                cells << second;
            cells << value;
            table.rows << cells;
        };
        // The section's property, then its common debts under a line of their own, each with
        // the sum owed; then the totals.
        // An item divided in shares of ownership is named with the party's share.
        std::vector<PropertyItem> items = section.rows().items();
        if (grid != Grid::Centre)
            ShowSharesOfOwnership(board, grid, items);
        std::vector<const PropertyItem *> property, debts;
        for (const PropertyItem &item : items)
            (detailsOf(item).Kind == ItemKind::Debt ? debts : property).push_back(&item);
        const auto itemLine = [&](const PropertyItem &item) {
            const ItemDetails of = detailsOf(item);
            const std::optional<double> value = ShownValuation(of.Kind, item.Price);
            line(item.Description, particulars(of, true),
                 item.invalid & fieldPrice ? Text("sInvalidValue") : value ? amount(*value) : QString());
        };
        for (const PropertyItem *item : property)
            itemLine(*item);
        if (!debts.empty()) {
            line(Text("sReportDebts") + u':', {}, {});
            for (const PropertyItem *item : debts)
                itemLine(*item);
        }
        const GridTotal total = board.Total(grid);
        if (total.debts) {
            line(Text("sExportProperty"), {}, amount(total.property()));
            line(Text("sExportDebts"), {}, amount(total.debts));
            line(Text("sExportNet"), {}, amount(total.sum));
        } else {
            line(Text("sExportTotal"), {}, amount(total.sum));
        }
        sections.append({DivisionSectionTitle(grid, board.Parties()), table});
    }

    // Each spouse's own property, apart: whose it is and why.
    if (!own.empty()) {
        DocumentTable table;
        table.captions << board.Section(Grid::First).headerData(TPropertyQuery::colDescription, Qt::Horizontal).toString();
        if (anyParticulars)
            table.captions << Text("sExportColParticulars");
        table.captions << Text("sReportColOwner") << Text("sTvPropertyOwnBecause");
        const std::optional<DivisionRow> &parties = board.Parties();
        for (const OwnItem &item : own) {
            const bool wife = item.details.Kind == ItemKind::SecondPartOwn;
            QString owner = parties ? (wife ? parties->SecondPart : parties->FirstPart) : QString();
            if (owner.trimmed().isEmpty())
                owner = Text(wife ? "sPartyWife" : "sPartyHusband");
            QStringList cells{item.item.Description};
            if (anyParticulars)
                cells << particulars(item.details, false);
            cells << owner << item.details.OwnBecause;
            table.rows << cells;
        }
        sections.append({Text("sReportOwnProperty"), table});
    }
    return sections;
}

namespace {

// Counts the cells written, for the progress shown during long exports.
class CellCounter {
public:
    CellCounter(const DocumentProgress &progress, int total) : m_progress(progress), m_total(total) {}
    // After a row of `cells` cells.
    void row(int cells)
    {
        m_done += cells;
        if (m_progress)
            m_progress(m_done, m_total);
    }

private:
    // Held by reference, so the callback must outlive the counter; an empty one is allowed and
    // simply not called.
    const DocumentProgress &m_progress;
    int m_total;
    int m_done = 0;
};

// The added row is the captions: 5 columns and 10 rows count as 55 cells.
int CellsOf(const DocumentTable &table) { return int(table.captions.size() * (table.rows.size() + 1)); }

int CellsOf(const QList<DivisionSection> &sections)
{
    int total = 0;
    for (const DivisionSection &section : sections)
        total += CellsOf(section.table);
    return total;
}

// Rows a Word table holds at most, its caption row included.
constexpr int MaxWordTableRows = 32767;

// The table as ruled Word tables: one, or, past the rows a Word table holds, several in a
// row, each beginning with the captions and parted by an empty paragraph (tables that touch
// would join into one). Word's cells count from 1, row first. Returns the tables made.
QList<OleObject> AddWordTables(TWord &word, const DocumentTable &content, CellCounter &counter)
{
    QList<OleObject> tables;
    const int columns = int(content.captions.size());
    const int perTable = MaxWordTableRows - 1;
    qsizetype first = 0;
    do {
        const int rows = int(std::min<qsizetype>(perTable, content.rows.size() - first));
        if (first > 0)
            word.AddParagraph(QString());
        const OleObject table = word.AddTable(rows + 1, columns);
        tables << table;
        const auto cell = [&table](int row, int column, const QString &text) {
            table.call(QStringLiteral("Cell"), {row, column})
                .toObject()
                .object(QStringLiteral("Range"))
                .set(QStringLiteral("Text"), DocumentText(text));
        };
        for (int j = 0; j < columns; ++j)
            cell(1, j + 1, content.captions[j]);
        counter.row(columns);
        for (int r = 0; r < rows; ++r) {
            const QStringList &texts = content.rows[first + r];
            for (int j = 0; j < columns; ++j)
                cell(r + 2, j + 1, texts.value(j));
            counter.row(columns);
        }
        first += rows;
    } while (first < content.rows.size());
    return tables;
}

// Rows a Writer table is given at most. The office's time for a table grows with the square
// of its rows (each cell written looks at the table's other cells), so a long section is made
// of tables of this many rows that follow each other without a paragraph between: they read
// as one table, the captions heading the first, and the time grows with the rows.
constexpr int MaxWriterTableRows = 500;

void FillWriter(TOOWriter &writer, const QList<DivisionSection> &sections, CellCounter &counter)
{
    int tables = 0; // in a new document, the tables are indexed in the order they were inserted
    for (int k = 0; k < sections.size(); ++k) {
        const DocumentTable &content = sections[k].table;
        const int columns = int(content.captions.size());
        // The titles of all but the last section end their paragraph; the last table follows
        // its title directly.
        writer.ViewCursor().SetText(DocumentText(sections[k].title) + (k + 1 < sections.size() ? QStringLiteral("\r") : QString()));
        const auto row = [columns](const QStringList &texts) {
            std::vector<OleVariant> cells;
            cells.reserve(size_t(columns));
            for (int j = 0; j < columns; ++j)
                cells.emplace_back(WriterCellText(DocumentText(texts.value(j))));
            return OleVariant(std::move(cells));
        };
        // The captions, then the records: rows 0 .. records of the section.
        const qsizetype total = content.rows.size() + 1;
        qsizetype first = 0;
        do {
            const qsizetype count = columns > 0 ? std::min<qsizetype>(MaxWriterTableRows, total - first) : total;
            writer.ViewCursor().GotoEnd(false);
            writer.ViewCursor().CollapseToEnd();
            writer.Tables().Insert(columns, int(count), {}, writer.ViewCursor());
            if (columns > 0) {
                // A table's texts in one call: the office's cost is per call, not per cell.
                std::vector<OleVariant> rows;
                rows.reserve(size_t(count));
                for (qsizetype r = first; r < first + count; ++r)
                    rows.push_back(row(r == 0 ? content.captions : content.rows[r - 1]));
                writer.Tables().GetTable(tables).GetCellRange(0, 0, columns - 1, int(count) - 1).SetAsArray(std::move(rows));
            }
            ++tables;
            counter.row(columns * int(count));
            first += count;
        } while (first < total);
        writer.ViewCursor().GotoEnd(false);
    }
}

} // namespace

void ExportDivisionToWord(const QList<DivisionSection> &sections, const DocumentTarget &target, const DocumentProgress &progress)
{
    CellCounter counter(progress, CellsOf(sections));
    TWord word;
    word.Create();
    word.NewDoc();
    for (const DivisionSection &section : sections) {
        word.AddParagraph(DocumentText(section.title));
        AddWordTables(word, section.table, counter);
    }
    FinishInWord(word, target);
}

// Works in a document the caller has already opened, and leaves finishing or abandoning it to the
// caller.
void FillDivisionInWriter(TOOWriter &writer, const QList<DivisionSection> &sections, const DocumentProgress &progress)
{
    CellCounter counter(progress, CellsOf(sections));
    FillWriter(writer, sections, counter);
}

void ExportDivisionToWriter(const QList<DivisionSection> &sections, const DocumentTarget &requested,
                            const DocumentProgress &progress)
{
    const DocumentTarget target = WriterTargetFor(requested);
    CellCounter counter(progress, CellsOf(sections));
    TOOWriter writer;
    ConnectWriter(writer);
    try {
        writer.OpenDocument({}, target.shown() ? TOpenOM{} : TOpenOM{oomHidden}, ommNever);
        const WriterControllersLocked locked(writer);
        FillWriter(writer, sections, counter);
        FinishInWriter(writer, target);
    } catch (...) {
        AbandonInWriter(writer, target);
        throw;
    }
    if (target.path != requested.path)
        TellWrittenInsteadOfShown(target.path);
}

void ExportTableToWord(const DocumentTable &table, const DocumentTarget &target, const DocumentProgress &progress)
{
    CellCounter counter(progress, CellsOf(table));
    TWord word;
    word.Create();
    word.NewDoc();
    // Each column as wide as its content needs, the table across the page: as the user would
    // set it with AutoFit to contents, then to the window.
    constexpr int wdAutoFitContent = 1, wdAutoFitWindow = 2;
    for (const OleObject &made : AddWordTables(word, table, counter)) {
        made.call(QStringLiteral("AutoFitBehavior"), {wdAutoFitContent});
        made.call(QStringLiteral("AutoFitBehavior"), {wdAutoFitWindow});
    }
    FinishInWord(word, target);
}
