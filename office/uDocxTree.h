#pragma once

// What the Word engine's units share about the document's tree: element tests, the text of
// paragraphs and containers as Word counts it (uDocxPositions.cpp), text elements written
// (uDocxEdits.cpp), and the markup of a new table's cell.
#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace docx {

inline constexpr auto NewCellMarkup = "<w:tc><w:p/></w:tc>"; // a cell of a new table

inline bool is(pugi::xml_node node, const char *name) { return std::strcmp(node.name(), name) == 0; }

// Whether a text node must keep its spaces (xml:space="preserve").
inline bool needsPreserve(const QString &text) { return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace()); }

// Whether text is one text element's worth: no tab, break, paragraph mark or other control
// character, and nothing that has no place in XML.
inline bool isPlain(const QString &text)
{
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.isSurrogate() || c.unicode() >= 0xFFFE; });
}

// The text of the tree, defined in uDocxPositions.cpp.

// One piece of a paragraph's text: a w:t element, or a one-character element.
struct Item {
    pugi::xml_node node;
    int length;
    QChar ch; // for one-character items
};

// The text items of paragraph `p`, in order: runs nested in hyperlinks, fields, insertions
// and content controls count; paragraph and run properties, deleted text and the paragraphs
// of text boxes do not.
std::vector<Item> itemsOf(pugi::xml_node p);
// The length of a paragraph's text, its mark not counted.
int paragraphLength(pugi::xml_node p);
QString itemText(const Item &item);
// The length of the blocks in a body, cell or content control: paragraphs with their marks,
// tables with their end-of-cell and end-of-row marks.
int containerLength(pugi::xml_node container);

// Writing text, defined in uDocxEdits.cpp.

// Sets a text element's text; blanks at either end survive only where the element says so.
void setText(pugi::xml_node t, const QString &text);

} // namespace docx
