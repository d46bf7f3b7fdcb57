#include "uDivisionExport.h"

#include "../office/uOpenOffice.h"
#include "../office/uWord.h"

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
    const DocumentProgress &m_progress;
    int m_total;
    int m_done = 0;
};

int CellsOf(const DocumentTable &table) { return int(table.captions.size() * (table.rows.size() + 1)); }

// Word's cells count from 1, row first.
void FillWordTable(const OleObject &table, const DocumentTable &content, CellCounter &counter)
{
    const auto cell = [&table](int row, int column, const QString &text) {
        table.call(QStringLiteral("Cell"), {row, column}).toObject().object(QStringLiteral("Range")).set(QStringLiteral("Text"), text);
    };
    for (int j = 0; j < content.captions.size(); ++j)
        cell(1, j + 1, content.captions[j]);
    counter.row(int(content.captions.size()));
    for (int r = 0; r < content.rows.size(); ++r) {
        for (int j = 0; j < content.captions.size(); ++j)
            cell(r + 2, j + 1, content.rows[r].value(j));
        counter.row(int(content.captions.size()));
    }
}

OleObject AddWordTable(TWord &word, const DocumentTable &content)
{
    return word.AddTable(int(content.rows.size()) + 1, int(content.captions.size()));
}

int CellsOf(const QList<DivisionSection> &sections)
{
    int total = 0;
    for (const DivisionSection &section : sections)
        total += CellsOf(section.table);
    return total;
}

} // namespace

void ExportDivisionToWord(const QList<DivisionSection> &sections, const DocumentTarget &target, const DocumentProgress &progress)
{
    CellCounter counter(progress, CellsOf(sections));
    TWord word;
    word.Create();
    word.NewDoc();
    for (const DivisionSection &section : sections) {
        word.AddParagraph(section.title);
        FillWordTable(AddWordTable(word, section.table), section.table, counter);
    }
    FinishInWord(word, target);
}

void ExportDivisionToWriter(const QList<DivisionSection> &sections, const DocumentTarget &target, const DocumentProgress &progress)
{
    CellCounter counter(progress, CellsOf(sections));
    TOOWriter writer;
    ConnectWriter(writer);
    writer.OpenDocument({}, target.shown() ? TOpenOM{} : TOpenOM{oomHidden}, ommNever);
    for (int k = 0; k < sections.size(); ++k) {
        const DocumentTable &content = sections[k].table;
        const int columns = int(content.captions.size());
        // The titles of all but the last section end their paragraph; the last table follows
        // its title directly.
        writer.ViewCursor().SetText(sections[k].title + (k + 1 < sections.size() ? QStringLiteral("\r") : QString()));
        writer.ViewCursor().GotoEnd(false);
        writer.ViewCursor().CollapseToEnd();
        writer.Tables().Insert(columns, int(content.rows.size()) + 1, {}, writer.ViewCursor());
        for (int j = 0; j < columns; ++j)
            writer.Tables().GetTable(k).GetCell(j, 0).SetAsText(content.captions[j]);
        counter.row(columns);
        for (int r = 0; r < content.rows.size(); ++r) {
            for (int j = 0; j < columns; ++j)
                writer.Tables().GetTable(k).GetCell(j, r + 1).SetAsText(content.rows[r].value(j));
            counter.row(columns);
        }
        writer.ViewCursor().GotoEnd(false);
    }
    FinishInWriter(writer, target);
}

void ExportTableToWord(const DocumentTable &table, const DocumentTarget &target, const DocumentProgress &progress)
{
    CellCounter counter(progress, CellsOf(table));
    TWord word;
    word.Create();
    word.NewDoc();
    FillWordTable(AddWordTable(word, table), table, counter);
    FinishInWord(word, target);
}
