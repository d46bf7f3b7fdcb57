// The Word engine's edits: text and paragraphs typed at a position, tables made and filled,
// and find and replace.
#include "office/uDocx.h"

#include "office/uDocxTree.h"

#include "config/uErrors.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace docx {

void setText(pugi::xml_node t, const QString &text)
{
    // Encoded into a buffer kept between calls: filling a table sets tens of thousands.
    static thread_local std::string buffer;
    buffer.resize(size_t(text.size()) * 3 + 1);
    static QStringEncoder utf8(QStringEncoder::Utf8);
    const char *end = utf8.appendToBuffer(buffer.data(), text);
    t.text().set(buffer.data(), size_t(end - buffer.data()));
    if (needsPreserve(text) && !t.attribute("xml:space"))
        t.append_attribute("xml:space") = "preserve";
}

} // namespace docx

namespace {

using namespace docx;

constexpr auto MarkerName = "dolmira:marker";   // a split point while the tree is changed
constexpr auto ParagraphMarkName = "dolmira:p"; // a paragraph mark still to be made

// A marker element at `offset` of paragraph `p`. At a boundary between two items it stands
// with the item before (`before`) or the item after: typed text takes the formatting of what
// precedes it, a replacement that of where the match begins. Inside a w:t the text is split.
pugi::xml_node insertMarker(pugi::xml_node p, int offset, bool before)
{
    const std::vector<Item> items = itemsOf(p);
    int start = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        const int end = start + item.length;
        const bool here = before ? (offset > start && offset <= end) || (offset == 0 && i == 0)
                                 : offset >= start && offset < end;
        if (here) {
            const int k = offset - start;
            if (k == 0)
                return item.node.parent().insert_child_before(MarkerName, item.node);
            if (k == item.length)
                return item.node.parent().insert_child_after(MarkerName, item.node);
            // Split the text element: the marker goes between its two halves.
            const QString text = QString::fromUtf8(item.node.text().get());
            pugi::xml_node right = item.node.parent().insert_copy_after(item.node, item.node);
            setText(item.node, text.left(k));
            setText(right, text.mid(k));
            return item.node.parent().insert_child_after(MarkerName, item.node);
        }
        start = end;
    }
    if (!items.empty())
        return items.back().node.parent().insert_child_after(MarkerName, items.back().node);
    const pugi::xml_node properties = p.child("w:pPr");
    return properties ? p.insert_child_after(MarkerName, properties) : p.prepend_child(MarkerName);
}

// Writes text as run content before `before` (at the end when it is null), inside `run`.
// Returns the number of positions written.
int emitContent(pugi::xml_node run, pugi::xml_node before, const QString &text)
{
    int written = 0;
    const auto add = [&](const char *name) {
        return before ? run.insert_child_before(name, before) : run.append_child(name);
    };
    QString plain;
    const auto flush = [&] {
        if (plain.isEmpty())
            return;
        written += int(plain.size());
        setText(add("w:t"), plain);
        plain.clear();
    };
    // Text without control characters is one text element.
    if (isPlain(text)) {
        if (!text.isEmpty())
            setText(add("w:t"), text);
        return int(text.size());
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\t') {
            flush();
            add("w:tab");
            ++written;
        } else if (c == u'\v') {
            flush();
            add("w:br");
            ++written;
        } else if (c == u'\f') {
            flush();
            add("w:br").append_attribute("w:type") = "page";
            ++written;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\n' && i > 0 && text[i - 1] == u'\r')
                continue;
            flush();
            add(ParagraphMarkName);
            ++written;
        } else if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            continue; // not allowed in XML
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            plain += c;
            plain += text[++i];
        } else if (c.isSurrogate()) {
            continue; // a lone surrogate has no UTF-8 form
        } else {
            plain += c;
        }
    }
    flush();
    return written;
}

// Puts text where the marker stands (in its run, or in a new run carrying the paragraph
// mark's formatting) and removes the marker.
void replaceMarker(pugi::xml_node marker, const QString &text)
{
    pugi::xml_node parent = marker.parent();
    if (is(parent, "w:r")) {
        emitContent(parent, marker, text);
    } else {
        pugi::xml_node run = parent.insert_child_before("w:r", marker);
        pugi::xml_node p = parent;
        while (p && !is(p, "w:p"))
            p = p.parent();
        if (const pugi::xml_node markProperties = p.child("w:pPr").child("w:rPr")) {
            pugi::xml_node properties = run.append_copy(markProperties);
            // Revision marks of the paragraph mark do not belong to a run.
            properties.remove_child("w:ins");
            properties.remove_child("w:del");
        }
        emitContent(run, pugi::xml_node(), text);
    }
    parent.remove_child(marker);
}

// Splits the paragraph holding `marker` there: what follows the marker moves into a new
// paragraph after it, with the same paragraph properties. Returns the new paragraph.
pugi::xml_node splitParagraph(pugi::xml_node marker)
{
    std::vector<pugi::xml_node> chain; // from the marker up to the paragraph, exclusive
    pugi::xml_node p = marker;
    while (p && !is(p, "w:p")) {
        chain.push_back(p);
        p = p.parent();
    }
    pugi::xml_node fresh = p.parent().insert_child_after("w:p", p);
    for (pugi::xml_attribute a = p.first_attribute(); a; a = a.next_attribute())
        fresh.append_attribute(a.name()) = a.value();
    if (const pugi::xml_node properties = p.child("w:pPr"))
        fresh.append_copy(properties);
    // Top-down: a shell of each container on the way, with its attributes and properties.
    pugi::xml_node target = fresh;
    std::vector<pugi::xml_node> targets(chain.size());
    for (size_t level = chain.size() - 1; level >= 1; --level) {
        const pugi::xml_node container = chain[level];
        pugi::xml_node shell = target.append_child(container.name());
        for (pugi::xml_attribute a = container.first_attribute(); a; a = a.next_attribute())
            shell.append_attribute(a.name()) = a.value();
        if (is(container, "w:r"))
            if (const pugi::xml_node properties = container.child("w:rPr"))
                shell.append_copy(properties);
        targets[level - 1] = shell;
        target = shell;
    }
    // Bottom-up: what follows the node at each level moves into the shell of its parent.
    for (size_t level = 0; level < chain.size(); ++level) {
        pugi::xml_node into = level + 1 < chain.size() ? targets[level] : fresh;
        pugi::xml_node next = chain[level].next_sibling();
        while (next) {
            pugi::xml_node following = next.next_sibling();
            into.append_move(next);
            next = following;
        }
    }
    // Shells the split left empty (a run with only its properties) are dropped.
    for (pugi::xml_node shell : targets) {
        if (!shell)
            continue;
        bool empty = true;
        for (pugi::xml_node c = shell.first_child(); c && empty; c = c.next_sibling())
            empty = is(c, "w:rPr");
        if (empty)
            shell.parent().remove_child(shell);
    }
    marker.parent().remove_child(marker);
    return fresh;
}

// Makes the paragraph marks that were written as markers in paragraph `p`. Returns the last
// of the paragraphs it became; they follow one another.
pugi::xml_node splitAtParagraphMarks(pugi::xml_node p)
{
    for (;;) {
        const pugi::xml_node mark = p.find_node([](pugi::xml_node n) { return is(n, ParagraphMarkName); });
        if (!mark)
            return p;
        p = splitParagraph(mark);
    }
}

// Find text with its codes resolved: "^^" a caret, "^t" a tab, "^l" a line break.
QString findPattern(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'^' && i + 1 < text.size()) {
            const QChar code = text[i + 1];
            if (code == u'^' || code == u't' || code == u'l') {
                out += code == u'^' ? u'^' : code == u't' ? u'\t' : u'\v';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Replacement text with its codes resolved; "^&" becomes the found text.
QString replacementText(const QString &text, const QString &found)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'^' && i + 1 < text.size()) {
            const QChar code = text[i + 1];
            QString resolved;
            bool known = true;
            switch (code.unicode()) {
            case u'^': resolved = QStringLiteral("^"); break;
            case u't': resolved = QStringLiteral("\t"); break;
            case u'l': resolved = QStringLiteral("\v"); break;
            case u'p': resolved = QStringLiteral("\r"); break;
            case u'm': resolved = QStringLiteral("\f"); break;
            case u'&': resolved = found; break;
            default: known = false;
            }
            if (known) {
                out += resolved;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Word's line styles by number, as WordprocessingML border values.
const char *const LineStyles[] = {"nil", "single", "dotted", "dashSmallGap", "dashed", "dotDash", "dotDotDash", "double"};

} // namespace

void DocxDocument::insertText(int position, const QString &text)
{
    const Spot spot = locate(std::clamp(position, 0, length() - 1));
    const int before = paragraphLength(spot.p) + 1;
    replaceMarker(insertMarker(spot.p, spot.offset, true), text);
    const pugi::xml_node last = splitAtParagraphMarks(spot.p);
    // The length follows by what the paragraph (now perhaps several) gained.
    int after = 0;
    for (pugi::xml_node p = spot.p;; p = p.next_sibling()) {
        after += paragraphLength(p) + 1;
        if (p == last)
            break;
    }
    m_cache.moved(after - before);
}

void DocxDocument::insertParagraph(int position) { insertText(position, QStringLiteral("\r")); }

std::shared_ptr<DocxDocument::Table> DocxDocument::addTable(int position, int rows, int columns)
{
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63)
        throw DolmiraError(QStringLiteral("The requested table size is out of range: %1 x %2").arg(rows).arg(columns));
    const Spot spot = locate(std::clamp(position, 0, length() - 1));
    // The empty table adds its cell and row marks, a split one paragraph mark.
    m_cache.moved(rows * (columns + 1) + (spot.offset > 0 ? 1 : 0));
    pugi::xml_node after = spot.p; // the table goes before this paragraph
    if (spot.offset > 0)
        after = splitParagraph(insertMarker(spot.p, spot.offset, true));

    // The width between the margins, shared by the columns.
    int width = 9355;
    const pugi::xml_node section = m_cache.outline().child("w:sectPr");
    if (const int page = section.child("w:pgSz").attribute("w:w").as_int()) {
        const pugi::xml_node margins = section.child("w:pgMar");
        const int text = page - margins.attribute("w:left").as_int() - margins.attribute("w:right").as_int();
        if (text > 0)
            width = text;
    }
    const std::string columnWidth = std::to_string(width / columns);

    auto table = std::make_shared<Table>();
    table->rows = rows;
    table->columns = columns;
    pugi::xml_node tbl = after.parent().insert_child_before("w:tbl", after);
    table->node = tbl;
    pugi::xml_node tblPr = tbl.append_child("w:tblPr");
    pugi::xml_node tblW = tblPr.append_child("w:tblW");
    tblW.append_attribute("w:w") = std::to_string(width).c_str();
    tblW.append_attribute("w:type") = "dxa";
    pugi::xml_node look = tblPr.append_child("w:tblLook");
    look.append_attribute("w:val") = "04A0";
    pugi::xml_node grid = tbl.append_child("w:tblGrid");
    for (int c = 0; c < columns; ++c)
        grid.append_child("w:gridCol").append_attribute("w:w") = columnWidth.c_str();

    // The rows are written as markup and parsed in one go: the parser's nodes keep their names
    // in its buffer, where nodes made one by one would each store a copy. The grid gives the
    // cells their widths.
    std::string row = "<w:tr>";
    for (int c = 0; c < columns; ++c)
        row += NewCellMarkup;
    row += "</w:tr>";
    std::string markup;
    markup.reserve(row.size() * size_t(rows));
    for (int r = 0; r < rows; ++r)
        markup += row;
    if (!tbl.append_buffer(markup.data(), markup.size(), pugi::parse_minimal, pugi::encoding_utf8))
        throw DolmiraError(QStringLiteral("The table could not be made."));
    // The rows just parsed follow the grid, and hold nothing but their cells.
    table->cells.reserve(size_t(rows) * size_t(columns));
    for (pugi::xml_node tr = tbl.child("w:tr"); tr; tr = tr.next_sibling())
        for (pugi::xml_node tc = tr.first_child(); tc; tc = tc.next_sibling())
            table->cells.push_back(tc);
    m_cache.add(table, true);
    return table;
}

void DocxDocument::setBorders(const Table &table, bool inside, int lineStyle)
{
    if (lineStyle < 0 || lineStyle >= int(std::size(LineStyles)))
        throw DolmiraError(QStringLiteral("The line style %1 is not supported").arg(lineStyle));
    pugi::xml_node tblPr = table.node.child("w:tblPr");
    pugi::xml_node borders = tblPr.child("w:tblBorders");
    if (!borders)
        borders = tblPr.insert_child_after("w:tblBorders", tblPr.child("w:tblW"));
    // Child order is fixed by the schema: top, left, bottom, right, insideH, insideV.
    static const char *const order[] = {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"};
    for (int i = 0; i < 6; ++i) {
        if ((i >= 4) != inside)
            continue;
        pugi::xml_node edge = borders.child(order[i]);
        if (!edge) {
            pugi::xml_node next;
            for (int j = i + 1; j < 6 && !next; ++j)
                next = borders.child(order[j]);
            edge = next ? borders.insert_child_before(order[i], next) : borders.append_child(order[i]);
        }
        edge.remove_attributes();
        edge.append_attribute("w:val") = LineStyles[lineStyle];
        if (lineStyle != 0) {
            edge.append_attribute("w:sz") = "4";
            edge.append_attribute("w:space") = "0";
            edge.append_attribute("w:color") = "auto";
        }
    }
}

int DocxDocument::borders(const Table &table, bool inside)
{
    const char *value = table.node.child("w:tblPr").child("w:tblBorders").child(inside ? "w:insideH" : "w:top")
                            .attribute("w:val").value();
    for (int i = 0; i < int(std::size(LineStyles)); ++i)
        if (!std::strcmp(value, LineStyles[i]))
            return i;
    return 0;
}

void DocxDocument::setCellText(Table &table, int index, const QString &text)
{
    // Plain text for a new cell is kept aside; its length is the text's.
    if (m_cache.keep(table, index, text))
        return;
    pugi::xml_node cell = table.cells.at(size_t(index));
    const pugi::xml_node first = cell.child("w:p");
    pugi::xml_node p;
    if (first && !first.first_child() && !first.next_sibling()) {
        p = first; // a new cell: its one empty paragraph takes the text; its length is its mark
    } else {
        // The document's length follows by the cell's own change: its text and its marks.
        m_cache.moved(-(containerLength(cell) - 1));
        // Everything but the cell's properties goes; the first paragraph's formatting stays.
        const pugi::xml_node paragraphProperties = first.child("w:pPr");
        p = cell.append_child("w:p");
        if (paragraphProperties)
            p.append_copy(paragraphProperties);
        for (pugi::xml_node child = cell.first_child(); child != p;) {
            pugi::xml_node next = child.next_sibling();
            if (!is(child, "w:tcPr"))
                cell.remove_child(child);
            child = next;
        }
    }
    if (text.isEmpty())
        return;
    const int written = emitContent(p.append_child("w:r"), pugi::xml_node(), text);
    m_cache.moved(written);
    if (text.contains(u'\r') || text.contains(u'\n'))
        splitAtParagraphMarks(p);
}

QString DocxDocument::cellText(const Table &table, int index) const
{
    if (const QString *kept = m_cache.pending(table, size_t(index)))
        return *kept;
    const pugi::xml_node cell = table.cells.at(size_t(index));
    QString text;
    for (pugi::xml_node p = cell.child("w:p"); p; p = p.next_sibling("w:p")) {
        if (!text.isEmpty() || p != cell.child("w:p"))
            text += u'\r';
        for (const Item &item : itemsOf(p))
            text += itemText(item);
    }
    return text;
}

int DocxDocument::tableCount() const
{
    int n = 0;
    for (pugi::xml_node t = m_cache.outline().child("w:tbl"); t; t = t.next_sibling("w:tbl"))
        ++n;
    return n;
}

std::shared_ptr<DocxDocument::Table> DocxDocument::table(int index) const
{
    int n = 0;
    for (pugi::xml_node t = m_cache.outline().child("w:tbl"); t; t = t.next_sibling("w:tbl"))
        if (++n == index)
            return tableOf(t);
    return nullptr;
}

std::shared_ptr<DocxDocument::Table> DocxDocument::tableOf(pugi::xml_node tbl) const
{
    if (auto known = m_cache.find(tbl))
        return known;
    std::vector<std::vector<pugi::xml_node>> rows;
    for (pugi::xml_node tr = tbl.child("w:tr"); tr; tr = tr.next_sibling("w:tr")) {
        rows.emplace_back();
        for (pugi::xml_node tc = tr.child("w:tc"); tc; tc = tc.next_sibling("w:tc"))
            rows.back().push_back(tc);
    }
    auto table = std::make_shared<Table>();
    table->node = tbl;
    table->rows = int(rows.size());
    for (const auto &row : rows)
        table->columns = std::max(table->columns, int(row.size()));
    // Ragged rows are padded with null cells so that (row, column) stays a grid.
    for (auto &row : rows) {
        row.resize(size_t(table->columns));
        table->cells.insert(table->cells.end(), row.begin(), row.end());
    }
    m_cache.add(table, false);
    return table;
}

bool DocxDocument::replaceAll(const QString &find, const QString &replacement, const FindOptions &options)
{
    const QString pattern = findPattern(find);
    if (pattern.isEmpty())
        return false;
    const pugi::xml_node body = m_cache.body();
    m_cache.forget(); // the replacements change the length by amounts not counted here
    const Qt::CaseSensitivity sensitivity = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::vector<pugi::xml_node> paragraphs;
    for (pugi::xpath_node found : body.select_nodes(".//w:p"))
        paragraphs.push_back(found.node());
    bool any = false;
    for (pugi::xml_node p : paragraphs) {
        QString text;
        for (const Item &item : itemsOf(p))
            text += itemText(item);
        std::vector<qsizetype> matches;
        for (qsizetype at = text.indexOf(pattern, 0, sensitivity); at >= 0;
             at = text.indexOf(pattern, at + pattern.size(), sensitivity)) {
            const qsizetype end = at + pattern.size();
            if (options.wholeWord && ((at > 0 && isWordCharacter(text[at - 1])) ||
                                      (end < text.size() && isWordCharacter(text[end]))))
                continue;
            matches.push_back(at);
        }
        // From the last match back, so that the offsets of the earlier ones still hold.
        for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
            const int start = int(*m), end = int(*m + pattern.size());
            const pugi::xml_node endMarker = insertMarker(p, end, true);
            const pugi::xml_node startMarker = insertMarker(p, start, false);
            int at = 0;
            for (const Item &item : itemsOf(p)) {
                if (at >= start && at + item.length <= end)
                    item.node.parent().remove_child(item.node);
                at += item.length;
            }
            replaceMarker(startMarker, replacementText(replacement, text.mid(start, end - start)));
            endMarker.parent().remove_child(endMarker);
            any = true;
        }
        if (!matches.empty())
            splitAtParagraphMarks(p);
    }
    return any;
}
