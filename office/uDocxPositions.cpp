// The Word engine's positions: the text of the tree as Word counts it, and the paragraph that
// holds a position.
#include "office/uDocx.h"

#include "office/uDocxTree.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace docx {

namespace {

// UTF-16 length of UTF-8 text, as Word counts characters.
int utf16Length(const char *utf8)
{
    int n = 0;
    for (const auto *b = reinterpret_cast<const unsigned char *>(utf8); *b; ++b) {
        if ((*b & 0xC0) != 0x80)
            ++n;
        if (*b >= 0xF0)
            ++n; // outside the BMP: a surrogate pair
    }
    return n;
}

// Elements that stand for one character.
QChar singleCharacter(pugi::xml_node node)
{
    const char *name = node.name();
    if (std::strncmp(name, "w:", 2) != 0)
        return {};
    name += 2;
    if (!std::strcmp(name, "tab") || !std::strcmp(name, "ptab"))
        return u'\t';
    if (!std::strcmp(name, "br") || !std::strcmp(name, "cr")) {
        const char *type = node.attribute("w:type").value();
        return !std::strcmp(type, "page") ? u'\f' : u'\v';
    }
    if (!std::strcmp(name, "noBreakHyphen"))
        return QChar(0x2011);
    if (!std::strcmp(name, "softHyphen"))
        return QChar(0x00AD);
    if (!std::strcmp(name, "sym") || !std::strcmp(name, "drawing") || !std::strcmp(name, "pict") ||
        !std::strcmp(name, "object"))
        return QChar(1); // never matches text
    return {};
}

// The text items of paragraph `p`, in order: runs nested in hyperlinks, fields, insertions
// and content controls count; paragraph and run properties, deleted text and the paragraphs
// of text boxes do not.
void collectItems(pugi::xml_node node, std::vector<Item> &items)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (is(child, "w:t")) {
            items.push_back({child, utf16Length(child.text().get()), {}});
            continue;
        }
        const QChar single = singleCharacter(child);
        if (!single.isNull()) {
            items.push_back({child, 1, single});
            continue;
        }
        if (is(child, "w:pPr") || is(child, "w:rPr") || is(child, "w:del") || is(child, "w:p") ||
            is(child, "w:instrText") || is(child, "w:moveFrom"))
            continue;
        collectItems(child, items);
    }
}

} // namespace

std::vector<Item> itemsOf(pugi::xml_node p)
{
    std::vector<Item> items;
    collectItems(p, items);
    return items;
}

int paragraphLength(pugi::xml_node p)
{
    int n = 0;
    for (const Item &item : itemsOf(p))
        n += item.length;
    return n;
}

QString itemText(const Item &item)
{
    return item.ch.isNull() ? QString::fromUtf8(item.node.text().get()) : QString(item.ch);
}

namespace {

int blockLength(pugi::xml_node block)
{
    if (is(block, "w:p"))
        return paragraphLength(block) + 1;
    if (is(block, "w:tbl")) {
        int n = 0;
        for (pugi::xml_node row = block.child("w:tr"); row; row = row.next_sibling("w:tr")) {
            for (pugi::xml_node cell = row.child("w:tc"); cell; cell = cell.next_sibling("w:tc"))
                n += containerLength(cell);
            ++n; // end-of-row mark
        }
        return n;
    }
    if (is(block, "w:sdt"))
        return containerLength(block.child("w:sdtContent"));
    return 0;
}

} // namespace

int containerLength(pugi::xml_node container)
{
    int n = 0;
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            n += blockLength(child);
    return n;
}

namespace {

struct Place {
    pugi::xml_node p;
    int offset = 0;
};

// The paragraph holding `position` (start-relative) in `container`; `position` is reduced
// by the lengths passed.
Place locateIn(pugi::xml_node container, int &position)
{
    Place last;
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (is(child, "w:p")) {
            const int length = paragraphLength(child);
            if (position <= length)
                return {child, position};
            position -= length + 1;
            last = {child, length};
        } else if (is(child, "w:tbl")) {
            const int length = blockLength(child);
            if (position >= length) {
                position -= length;
                continue;
            }
            for (pugi::xml_node row = child.child("w:tr"); row; row = row.next_sibling("w:tr")) {
                for (pugi::xml_node cell = row.child("w:tc"); cell; cell = cell.next_sibling("w:tc")) {
                    const int cellLength = containerLength(cell);
                    if (position < cellLength)
                        return locateIn(cell, position);
                    position -= cellLength;
                    last = {cell.last_child(), paragraphLength(cell.last_child())};
                }
                if (position == 0)
                    return last; // the end-of-row mark: the end of the row's last cell
                --position;
            }
        } else if (is(child, "w:sdt")) {
            const int length = blockLength(child);
            if (position < length)
                return locateIn(child.child("w:sdtContent"), position);
            position -= length;
        }
    }
    return last;
}

} // namespace

} // namespace docx

using namespace docx;

int DocxDocument::length() const { return m_cache.length(); }

DocxDocument::Spot DocxDocument::locate(int position) const
{
    // Most positions asked for are in the final paragraph: the end of the document. It is one
    // of the body's own paragraphs, which never hold a kept cell text.
    pugi::xml_node last = m_cache.outline().last_child();
    while (last && !is(last, "w:p") && !is(last, "w:tbl") && !is(last, "w:sdt"))
        last = last.previous_sibling();
    if (last && is(last, "w:p")) {
        const int lastLength = paragraphLength(last);
        const int lastStart = length() - lastLength - 1;
        if (position >= lastStart)
            return {last, std::min(position - lastStart, lastLength)};
    }
    int rest = position;
    const Place spot = locateIn(m_cache.body(), rest);
    return {spot.p, spot.offset};
}

QString DocxDocument::text(int start, int end) const
{
    QString all;
    const std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node container) {
        for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
            if (is(child, "w:p")) {
                for (const Item &item : itemsOf(child))
                    all += itemText(item);
                all += u'\r';
            } else if (is(child, "w:tbl")) {
                for (pugi::xml_node row = child.child("w:tr"); row; row = row.next_sibling("w:tr")) {
                    for (pugi::xml_node cell = row.child("w:tc"); cell; cell = cell.next_sibling("w:tc")) {
                        walk(cell);
                        all[all.size() - 1] = u'\a'; // the end-of-cell mark
                    }
                    all += u'\a';
                }
            } else if (is(child, "w:sdt")) {
                walk(child.child("w:sdtContent"));
            }
        }
    };
    walk(m_cache.body());
    start = std::clamp(start, 0, int(all.size()));
    end = std::clamp(end, start, int(all.size()));
    return all.mid(start, end - start);
}
