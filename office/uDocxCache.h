#pragma once

// What a Word document keeps beside its tree, and the one rule that keeps it true.
//
// Two things are kept so that filling a large table stays cheap:
// - the text's length (the position after the final paragraph mark), so that it is not
//   counted over the whole tree at every call;
// - the plain texts given to new cells, kept out of the tree, so that filling a table makes no
//   run and text nodes at all; the package writer writes them straight into the markup.
//
// The rule:
// - The length is valid from the moment it is counted until an edit of the text that cannot
//   say by how much the text grew. An edit that can (typing, a paragraph, a new table, a cell's
//   text) moves it with moved(); one that cannot (replace all) calls forget(), and the next
//   length() counts the tree again. The kept texts are counted in it.
// - A text is kept for a cell that is still new (one empty paragraph, in a table of the body)
//   when the text is plain (no tab, break or paragraph mark). keep() decides, and drops the
//   cell's earlier kept text either way.
// - Every kept text is flushed, written into the tree as a run of its cell, before anything
//   reads or changes the body's text: body() flushes first and is the only way to it. The body's
//   own paragraphs never hold a kept text, so outline() gives the body as it stands for its
//   structure (its blocks, tables and section properties) and the text of its own paragraphs,
//   never what is inside its tables. A flush leaves the length valid.
// - Two readers take the kept texts where they are, with no flush: a cell's own text
//   (pending() first), and the package writer.
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace docx {

// A table of the document as handed out: its element and its cells as a grid.
struct Table {
    pugi::xml_node node;
    int rows = 0, columns = 0;
    std::vector<pugi::xml_node> cells; // row by row; a null node where a ragged row is short
    int index(int row, int column) const; // counted from 1; -1 when outside

private:
    friend class TextCache;
    // The texts kept for its cells, by cell (a null text: none), or none at all.
    std::vector<QString> m_texts;
    // Every cell still new: a table of the body just made, its tree not read or changed since.
    bool m_fresh = false;
};

class TextCache {
public:
    // A new tree: no length known, no text kept.
    void reset(pugi::xml_node body);

    // The body with every kept text in its tree: for reading or changing the text.
    pugi::xml_node body() const
    {
        flush();
        return m_body;
    }
    // The body as it stands: for its structure and its own paragraphs only (see above).
    pugi::xml_node outline() const { return m_body; }

    // The text's length, counted when not known.
    int length() const;
    // An edit that changed the length by `delta`.
    void moved(int delta)
    {
        if (m_length >= 0)
            m_length += delta;
    }
    // An edit that changed the text by an amount it does not know.
    void forget() { m_length = -1; }

    // A table handed out, kept until the document goes: the texts it keeps are the
    // document's. `made`: the document has just made it, every cell new.
    void add(std::shared_ptr<Table> table, bool made) const;
    // The table handed out for a w:tbl element, or null.
    std::shared_ptr<Table> find(pugi::xml_node tbl) const;

    // Sets the cell's text as a kept text when it can be kept, and says whether it was. When
    // not, the cell holds no kept text any more, and its text goes into its tree.
    bool keep(Table &table, int index, const QString &text);
    // The text kept for a cell, or null.
    static const QString *pending(const Table &table, size_t index)
    {
        return index < table.m_texts.size() && !table.m_texts[index].isNull() ? &table.m_texts[index] : nullptr;
    }
    // Whether the table is as it was made, its kept texts aside.
    static bool fresh(const Table &table) { return table.m_fresh; }
    // The tables that keep texts.
    std::vector<const Table *> keeping() const;

private:
    // Writes every kept text into its cell's tree.
    void flush() const;

    pugi::xml_node m_body;
    mutable int m_length = -1; // -1: not known
    mutable std::vector<std::shared_ptr<Table>> m_tables;
};

} // namespace docx
