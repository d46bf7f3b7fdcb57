#pragma once

// What the document's tree and its package share inside the Word engine: element tests and
// the markup of a new table's cell.
#include <QString>

#include <pugixml.hpp>

#include <cstring>

namespace docx {

inline constexpr auto NewCellMarkup = "<w:tc><w:p/></w:tc>"; // a cell of a new table

inline bool is(pugi::xml_node node, const char *name) { return std::strcmp(node.name(), name) == 0; }

// Whether a text node must keep its spaces (xml:space="preserve").
inline bool needsPreserve(const QString &text) { return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace()); }

} // namespace docx
