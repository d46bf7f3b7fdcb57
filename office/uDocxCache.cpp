/*
 * Holds cell texts back from the pugixml tree until something asks for body(), when flush() turns
 * each into a run of its cell. Tables enter through add(), which settles whether they start fresh;
 * a flush ends that state for all of them. The length is counted on demand, then adjusted by
 * keep() as texts come and go.
 */
#include "office/uDocxCache.h"

#include "office/uDocxTree.h"

namespace docx {

int Table::index(int row, int column) const
{
    if (row < 1 || column < 1 || row > rows || column > columns)
        return -1;
    // With 3 columns, row 2 column 1 gives 3; a null node there also yields -1.
    const int at = (row - 1) * columns + (column - 1);
    return cells[size_t(at)] ? at : -1;
}

void TextCache::reset(pugi::xml_node body)
{
    m_body = body;
    m_length = -1;
    m_tables.clear();
}

int TextCache::length() const
{
    // body() flushes before the count, so kept texts are counted as tree text.
    if (m_length < 0)
        m_length = containerLength(body());
    return m_length;
}

void TextCache::add(std::shared_ptr<Table> table, bool made) const
{
    table->m_fresh = made && table->node.parent() == m_body;
    m_tables.push_back(std::move(table));
}

std::shared_ptr<Table> TextCache::find(pugi::xml_node tbl) const
{
    for (const auto &known : m_tables)
        if (known->node == tbl)
            return known;
    return nullptr;
}

bool TextCache::keep(Table &table, int index, const QString &text)
{
    // at() throws for the -1 that Table::index() can return, before any state changes.
    const pugi::xml_node cell = table.cells.at(size_t(index));
    // A new cell: every cell of a fresh table, or one of a body table that holds one empty
    // paragraph (a kept text is not in the tree).
    if (!table.m_fresh) {
        if (table.node.parent() != m_body)
            return false;
        const pugi::xml_node first = cell.child("w:p");
        if (!first || first.first_child() || first.next_sibling())
            return false;
    }
    if (table.m_texts.empty())
        table.m_texts.resize(table.cells.size());
    QString &kept = table.m_texts[size_t(index)];
    // The old text leaves the length first: "abc" replaced by "hello" moves it by -3, then +5.
    moved(-int(kept.size()));
    kept = QString();
    if (!isPlain(text)) {
        table.m_fresh = false; // the cell's tree is about to change
        return false;
    }
    // An empty text stays null, so flush() makes no run for it.
    if (!text.isEmpty())
        kept = text;
    moved(int(text.size()));
    return true;
}

std::vector<const Table *> TextCache::keeping() const
{
    std::vector<const Table *> tables;
    for (const auto &table : m_tables)
        if (!table->m_texts.empty())
            tables.push_back(table.get());
    return tables;
}

void TextCache::flush() const
{
    for (const auto &table : m_tables) {
        for (size_t i = 0; i < table->m_texts.size(); ++i)
            if (!table->m_texts[i].isNull())
                setText(table->cells[i].child("w:p").append_child("w:r").append_child("w:t"), table->m_texts[i]);
        // Without this, the next flush would append the same runs again.
        table->m_texts.clear();
        table->m_fresh = false;
    }
}

} // namespace docx
