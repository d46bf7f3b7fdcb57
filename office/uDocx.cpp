#include "uDocx.h"

#include "uZip.h"

#include "../config/uErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <thread>
#include <unordered_set>

namespace {

constexpr auto ContentTypesName = "[Content_Types].xml";
constexpr auto MainContentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr auto MarkerName = "dolmira:marker";   // a split point while the tree is changed
constexpr auto ParagraphMarkName = "dolmira:p"; // a paragraph mark still to be made
constexpr auto NewCellMarkup = "<w:tc><w:p/></w:tc>"; // a cell of a new table

// ---- Text of the tree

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

bool is(pugi::xml_node node, const char *name) { return std::strcmp(node.name(), name) == 0; }

// One piece of a paragraph's text: a w:t element, or a one-character element.
struct Item {
    pugi::xml_node node;
    int length;
    QChar ch; // for one-character items
};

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

// ---- Blocks and positions

int containerLength(pugi::xml_node container);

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

int containerLength(pugi::xml_node container)
{
    int n = 0;
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            n += blockLength(child);
    return n;
}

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

// ---- Changing the tree

// Whether text is one text element's worth: no tab, break, paragraph mark or other control
// character, and nothing that has no place in XML.
bool isPlain(const QString &text)
{
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.isSurrogate() || c.unicode() >= 0xFFFE; });
}

// Blanks at either end of a text element survive only where the element says so.
bool needsPreserve(const QString &text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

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

// ---- Find and replace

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

// ---- The package

struct ZipCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

// Bounds on a template, which is outside input: a small package can declare or unpack to far
// more than it holds. Real templates have a few dozen parts and unpack to a few MB; their
// parts deflate up to about 35 times (styles.xml). A part smaller than RatioCheckedFrom is let
// through at any ratio: all of them together stay under MaxUnpacked.
constexpr zip_int64_t MaxParts = 10'000;
constexpr zip_uint64_t MaxUnpacked = 100 << 20;
constexpr zip_uint64_t MaxRatio = 100;
constexpr zip_uint64_t RatioCheckedFrom = 4 << 20;
// Word's documents nest elements a few dozen levels deep; the text is read by recursion.
constexpr int MaxDepth = 1000;

struct DepthLimit : pugi::xml_tree_walker {
    bool exceeded = false;
    bool for_each(pugi::xml_node &) override { return !(exceeded = depth() >= MaxDepth); }
};

// Whether a part name is a relative path of plain segments, so that whoever unpacks the
// document writes nothing outside its folder: no leading slash, drive, backslash, "." or ".."
// segment, empty segment or control character. A folder's name ends in a slash.
bool isSafePartName(std::string_view name)
{
    if (!name.empty() && name.back() == '/')
        name.remove_suffix(1);
    if (name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
            return c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
        }))
        return false;
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether bytes are text an XML reader takes: UTF-8, or UTF-16 after its byte-order mark (the
// two encodings of a package's XML), holding only characters XML allows. pugixml checks
// neither, and a part that fails here makes Word and LibreOffice refuse the whole document.
bool isXmlText(std::string_view bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const bool little = b[0] == 0xFF;
        const auto unit = [b, little](size_t i) { return char32_t(little ? b[i] | b[i + 1] << 8 : b[i] << 8 | b[i + 1]); };
        if (n % 2)
            return false;
        for (size_t i = 2; i < n; i += 2) {
            char32_t c = unit(i);
            if (c >= 0xD800 && c <= 0xDBFF && i + 2 < n && (unit(i + 2) & 0xFC00) == 0xDC00) {
                c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
                i += 2;
            }
            if (!isXmlCharacter(c)) // a lone surrogate too
                return false;
        }
        return true;
    }
    size_t i = n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
    while (i < n) {
        const unsigned char lead = b[i];
        if (lead < 0x80) {
            if (lead < 0x20 && !isXmlCharacter(lead))
                return false;
            ++i;
            continue;
        }
        // The shortest form only: overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (extra == 0 || lead > 0xF4 || n - i <= extra)
            return false;
        char32_t c = lead & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                return false;
            c = c << 6 | (b[i + k] & 0x3F);
        }
        constexpr char32_t Shortest[] = {0, 0x80, 0x800, 0x10000};
        if (c < Shortest[extra] || !isXmlCharacter(c))
            return false;
        i += extra + 1;
    }
    return true;
}

bool isXmlPartName(std::string_view name)
{
    const QLatin1StringView latin(name.data(), qsizetype(name.size()));
    return latin.endsWith(QLatin1StringView(".xml"), Qt::CaseInsensitive) ||
           latin.endsWith(QLatin1StringView(".rels"), Qt::CaseInsensitive);
}

[[noreturn]] void templateError(const QString &path, const QString &reason)
{
    throw DolmiraError(QStringLiteral("The document \"%1\" cannot be used: %2").arg(QDir::toNativeSeparators(path), reason));
}

std::string emptyDocumentXml()
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body><w:p/>)"
           R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
           R"(<w:pgMar w:top="1134" w:right="850" w:bottom="1134" w:left="1701" w:header="709" w:footer="709" w:gutter="0"/>)"
           R"(</w:sectPr></w:body></w:document>)";
}

const char *const EmptyParts[][2] = {
    {ContentTypesName,
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
     R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
     R"(<Default Extension="xml" ContentType="application/xml"/>)"
     R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
     R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
     R"(</Types>)"},
    {"_rels/.rels",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
     R"(</Relationships>)"},
    {"word/_rels/document.xml.rels",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
     R"(</Relationships>)"},
    {"word/styles.xml",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
     R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
     R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="Times New Roman" w:cs="Times New Roman"/>)"
     R"(<w:sz w:val="24"/><w:szCs w:val="24"/><w:lang w:val="ru-RU" w:eastAsia="en-US" w:bidi="ar-SA"/></w:rPr></w:rPrDefault>)"
     R"(<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>)"
     R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>)"
     R"(<w:style w:type="character" w:default="1" w:styleId="DefaultParagraphFont"><w:name w:val="Default Paragraph Font"/><w:uiPriority w:val="1"/><w:semiHidden/></w:style>)"
     R"(<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/><w:semiHidden/>)"
     R"(<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/>)"
     R"(<w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>)"
     R"(</w:styles>)"},
};

// Word's line styles by number, as WordprocessingML border values.
const char *const LineStyles[] = {"nil", "single", "dotted", "dashSmallGap", "dashed", "dotDash", "dotDotDash", "double"};

} // namespace

int DocxDocument::Table::index(int row, int column) const
{
    if (row < 1 || column < 1 || row > rows || column > columns)
        return -1;
    const int at = (row - 1) * columns + (column - 1);
    return cells[size_t(at)] ? at : -1;
}

std::unique_ptr<DocxDocument> DocxDocument::createEmpty()
{
    std::unique_ptr<DocxDocument> doc(new DocxDocument);
    for (const auto &[name, content] : EmptyParts) {
        doc->m_parts[name] = content;
        doc->m_order.push_back(name);
    }
    doc->m_order.insert(doc->m_order.begin() + 2, doc->m_mainName);
    doc->m_xml.load_string(emptyDocumentXml().c_str(), pugi::parse_default | pugi::parse_declaration);
    doc->m_body = doc->m_xml.child("w:document").child("w:body");
    return doc;
}

std::unique_ptr<DocxDocument> DocxDocument::load(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        templateError(path, QStringLiteral("the file does not exist"));
    if (!file.open(QIODevice::ReadOnly))
        templateError(path, file.errorString());
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        templateError(path, QStringLiteral("it is a binary Word 97-2003 file, which is not supported; "
                                           "open it in a word processor and save it as a Word document (.docx)"));
    if (!head.startsWith("PK"))
        templateError(path, QStringLiteral("it is not a Word document (.docx, .dotx)"));

    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
    if (!archive)
        templateError(path, QStringLiteral("the file is damaged (not a readable ZIP package)"));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > MaxParts)
        templateError(path, QStringLiteral("the file has too many parts (more than %1)").arg(MaxParts));

    // Every entry is judged by what it declares before anything is unpacked.
    std::vector<zip_stat_t> parts;
    std::unordered_set<std::string_view> names;
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_COMP_SIZE))
            templateError(path, QStringLiteral("the file is damaged"));
        const std::string_view name = stat.name;
        if (!isSafePartName(name))
            templateError(path, QStringLiteral("the file is unsafe (part name \"%1\" is not a path inside the package)")
                                    .arg(QString::fromUtf8(name)));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive.get(), zip_uint64_t(i), 0, &system, &attributes);
        const zip_uint32_t type = attributes >> 16 & S_IFMT;
        if (system == ZIP_OPSYS_UNIX && type != 0 && type != S_IFREG && type != S_IFDIR)
            templateError(path, QStringLiteral("the file is unsafe (part %1 is a symbolic link or a device, not a file)")
                                    .arg(QString::fromUtf8(name)));
        if (!names.insert(name).second)
            templateError(path, QStringLiteral("the file is damaged (part %1 appears twice)").arg(QString::fromUtf8(name)));
        if (name.back() == '/')
            continue; // a folder entry
        if (stat.size > RatioCheckedFrom && stat.size / MaxRatio > stat.comp_size)
            templateError(path, QStringLiteral("the file is unsafe (part %1 unpacks to more than %2 times its packed size)")
                                    .arg(QString::fromUtf8(name))
                                    .arg(MaxRatio));
        if (stat.size > MaxUnpacked - total)
            templateError(path, QStringLiteral("the file is too large (its parts unpack to more than %1 MB)").arg(MaxUnpacked >> 20));
        total += stat.size;
        parts.push_back(stat);
    }

    std::unique_ptr<DocxDocument> doc(new DocxDocument);
    for (const zip_stat_t &stat : parts) {
        std::string content(size_t(stat.size), '\0');
        // Read to the declared size and one byte more: a part that inflates beyond what it
        // declares is damaged, and is never read further.
        bool whole = false;
        if (zip_file_t *entry = zip_fopen_index(archive.get(), stat.index, 0)) {
            char beyond;
            whole = zip_fread(entry, content.data(), stat.size) == zip_int64_t(stat.size) && zip_fread(entry, &beyond, 1) == 0;
            zip_fclose(entry);
        }
        if (!whole)
            templateError(path, QStringLiteral("the file is damaged (part %1 cannot be read)").arg(QString::fromUtf8(stat.name)));
        doc->m_order.push_back(stat.name);
        doc->m_parts[stat.name] = std::move(content);
    }

    if (!doc->m_parts.count(ContentTypesName))
        templateError(path, QStringLiteral("it is not a Word document (the package has no content types)"));

    // The main part is the target of the package's officeDocument relationship.
    pugi::xml_document rels;
    if (!doc->m_parts.count("_rels/.rels") || !rels.load_string(doc->m_parts["_rels/.rels"].c_str()))
        templateError(path, QStringLiteral("it is not a Word document (the package has no relationships)"));
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship")) {
        const std::string type = r.attribute("Type").value();
        if (type.size() >= 15 && type.compare(type.size() - 15, 15, "/officeDocument") == 0) {
            std::string target = r.attribute("Target").value();
            if (!target.empty() && target.front() == '/')
                target.erase(0, 1);
            doc->m_mainName = target;
        }
    }
    // The XML parts copied through must read as XML; the main part is read next.
    for (const auto &[name, content] : doc->m_parts) {
        if (name == doc->m_mainName || !isXmlPartName(name))
            continue;
        if (!isXmlText(content))
            templateError(path, QStringLiteral("the file is damaged (part %1 is not valid XML text)").arg(QString::fromUtf8(name)));
        pugi::xml_document xml;
        if (!xml.load_buffer(content.data(), content.size(), pugi::parse_minimal) ||
            (name == ContentTypesName && !xml.child("Types")))
            templateError(path, QStringLiteral("the file is damaged (part %1 is not well-formed XML)").arg(QString::fromUtf8(name)));
    }
    doc->parseMain(path);
    return doc;
}

void DocxDocument::parseMain(const QString &path)
{
    const auto found = m_parts.find(m_mainName);
    if (found == m_parts.end())
        templateError(path, QStringLiteral("it is not a Word document (it has no main document part)"));
    if (!isXmlText(found->second))
        templateError(path, QStringLiteral("the file is damaged (part %1 is not valid XML text)").arg(QString::fromStdString(m_mainName)));
    const pugi::xml_parse_result result = m_xml.load_buffer(
        found->second.data(), found->second.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
    if (!result)
        templateError(path, QStringLiteral("the file is damaged (%1 at byte %2 of the document)")
                                .arg(QString::fromUtf8(result.description()))
                                .arg(result.offset));
    if (m_xml.first_child().type() != pugi::node_declaration) {
        pugi::xml_node declaration = m_xml.prepend_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        declaration.append_attribute("standalone") = "yes";
    }
    m_body = m_xml.child("w:document").child("w:body");
    if (!m_body)
        templateError(path, QStringLiteral("it is not a Word document (the main part has no body)"));
    DepthLimit limit;
    m_xml.traverse(limit);
    if (limit.exceeded)
        templateError(path, QStringLiteral("the file is damaged (the document nests more than %1 levels deep)").arg(MaxDepth));
    m_parts.erase(found);
    // A body must end in a paragraph (before its section properties).
    pugi::xml_node last = m_body.last_child();
    if (last && is(last, "w:sectPr"))
        last = last.previous_sibling();
    if (!last || !is(last, "w:p")) {
        const pugi::xml_node sectPr = m_body.child("w:sectPr");
        sectPr ? m_body.insert_child_before("w:p", sectPr) : m_body.append_child("w:p");
    }
}

int DocxDocument::length() const
{
    if (m_length < 0) {
        applyCellTexts();
        m_length = containerLength(m_body);
    }
    return m_length;
}

DocxDocument::Spot DocxDocument::locate(int position) const
{
    // Most positions asked for are in the final paragraph: the end of the document.
    pugi::xml_node last = m_body.last_child();
    while (last && !is(last, "w:p") && !is(last, "w:tbl") && !is(last, "w:sdt"))
        last = last.previous_sibling();
    if (last && is(last, "w:p")) {
        const int lastLength = paragraphLength(last);
        const int lastStart = length() - lastLength - 1;
        if (position >= lastStart)
            return {last, std::min(position - lastStart, lastLength)};
    }
    applyCellTexts();
    int rest = position;
    const Place spot = locateIn(m_body, rest);
    return {spot.p, spot.offset};
}

QString DocxDocument::text(int start, int end) const
{
    applyCellTexts();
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
    walk(m_body);
    start = std::clamp(start, 0, int(all.size()));
    end = std::clamp(end, start, int(all.size()));
    return all.mid(start, end - start);
}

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
    if (m_length >= 0)
        m_length += after - before;
}

void DocxDocument::insertParagraph(int position) { insertText(position, QStringLiteral("\r")); }

std::shared_ptr<DocxDocument::Table> DocxDocument::addTable(int position, int rows, int columns)
{
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63)
        throw DolmiraError(QStringLiteral("The requested table size is out of range: %1 x %2").arg(rows).arg(columns));
    const Spot spot = locate(std::clamp(position, 0, length() - 1));
    // The empty table adds its cell and row marks, a split one paragraph mark.
    if (m_length >= 0)
        m_length += rows * (columns + 1) + (spot.offset > 0 ? 1 : 0);
    pugi::xml_node after = spot.p; // the table goes before this paragraph
    if (spot.offset > 0)
        after = splitParagraph(insertMarker(spot.p, spot.offset, true));

    // The width between the margins, shared by the columns.
    int width = 9355;
    const pugi::xml_node section = m_body.child("w:sectPr");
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
    table->fresh = tbl.parent() == m_body;
    m_tables.push_back(table);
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
    pugi::xml_node cell = table.cells.at(size_t(index));
    if (isNewBodyCell(table, cell)) {
        // Plain text for a new cell is kept aside; its length is the text's.
        if (table.texts.empty())
            table.texts.resize(table.cells.size());
        QString &kept = table.texts[size_t(index)];
        if (m_length >= 0)
            m_length -= int(kept.size());
        kept = QString();
        if (isPlain(text)) {
            if (!text.isEmpty())
                kept = text;
            if (m_length >= 0)
                m_length += int(text.size());
            return;
        }
        table.fresh = false;
    }
    const pugi::xml_node first = cell.child("w:p");
    pugi::xml_node p;
    if (first && !first.first_child() && !first.next_sibling()) {
        p = first; // a new cell: its one empty paragraph takes the text; its length is its mark
    } else {
        // The document's length follows by the cell's own change: its text and its marks.
        if (m_length >= 0)
            m_length -= containerLength(cell) - 1;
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
    if (m_length >= 0)
        m_length += written;
    if (text.contains(u'\r') || text.contains(u'\n'))
        splitAtParagraphMarks(p);
}

bool DocxDocument::isNewBodyCell(const Table &table, pugi::xml_node cell) const
{
    if (table.fresh)
        return true;
    if (table.node.parent() != m_body)
        return false;
    const pugi::xml_node first = cell.child("w:p");
    return first && !first.first_child() && !first.next_sibling();
}

void DocxDocument::applyCellTexts() const
{
    for (const auto &table : m_tables) {
        for (size_t i = 0; i < table->texts.size(); ++i)
            if (!table->texts[i].isNull())
                emitContent(table->cells[i].child("w:p").append_child("w:r"), pugi::xml_node(), table->texts[i]);
        table->texts.clear();
        table->fresh = false;
    }
}

QString DocxDocument::cellText(const Table &table, int index) const
{
    if (size_t(index) < table.texts.size() && !table.texts[size_t(index)].isNull())
        return table.texts[size_t(index)];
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
    for (pugi::xml_node t = m_body.child("w:tbl"); t; t = t.next_sibling("w:tbl"))
        ++n;
    return n;
}

std::shared_ptr<DocxDocument::Table> DocxDocument::table(int index) const
{
    int n = 0;
    for (pugi::xml_node t = m_body.child("w:tbl"); t; t = t.next_sibling("w:tbl"))
        if (++n == index)
            return tableOf(t);
    return nullptr;
}

std::shared_ptr<DocxDocument::Table> DocxDocument::tableOf(pugi::xml_node tbl) const
{
    for (const auto &known : m_tables)
        if (known->node == tbl)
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
    m_tables.push_back(table);
    return table;
}

bool DocxDocument::replaceAll(const QString &find, const QString &replacement, const FindOptions &options)
{
    const QString pattern = findPattern(find);
    if (pattern.isEmpty())
        return false;
    applyCellTexts();
    changed();
    const Qt::CaseSensitivity sensitivity = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::vector<pugi::xml_node> paragraphs;
    for (pugi::xpath_node found : m_body.select_nodes(".//w:p"))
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

namespace {

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void *data, size_t size) override { out.append(static_cast<const char *>(data), size); }
};

constexpr auto OutputFlags = pugi::format_raw | pugi::format_no_declaration;

// Writes the start tag of an element as the serializer does: attribute values with "&",
// "<", ">" and '"' escaped, control characters as character references.
void appendStartTag(std::string &out, pugi::xml_node element)
{
    out += '<';
    out += element.name();
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        out += ' ';
        out += a.name();
        out += "=\"";
        for (const char *c = a.value(); *c; ++c) {
            switch (*c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                if (static_cast<unsigned char>(*c) < 32) {
                    out += "&#";
                    out += char('0' + *c / 10);
                    out += char('0' + *c % 10);
                    out += ';';
                } else {
                    out += *c;
                }
            }
        }
        out += '"';
    }
    out += '>';
}

// A piece of the main part's markup: a node written whole, or an opened element's start or
// end tag. A row of a table with kept cell texts carries the table and its row number.
struct Unit {
    enum Kind : unsigned char { Whole, Start, End };
    pugi::xml_node node;
    Kind kind;
    int row = 0;
    const DocxDocument::Table *table = nullptr;
};

// The markup of `parent`'s children as units. The document element, the body and the body's
// tables are opened up, so that their children (paragraphs, table rows) are units of their
// own: the bulk of a long document then shares out evenly between threads.
void collectUnits(pugi::xml_node parent, int depth, const std::vector<const DocxDocument::Table *> &kept,
                  std::vector<Unit> &units)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        const bool open = depth < 3 && child.first_child() && child.type() == pugi::node_element &&
                          (depth == 0 || is(child, depth == 1 ? "w:body" : "w:tbl"));
        if (!open) {
            units.push_back({child, Unit::Whole});
            continue;
        }
        units.push_back({child, Unit::Start});
        if (depth == 2) {
            // A table of the body: its rows numbered for the kept texts of its cells.
            const auto table = std::find_if(kept.begin(), kept.end(), [&](const auto *t) { return t->node == child; });
            int row = 0;
            for (pugi::xml_node part = child.first_child(); part; part = part.next_sibling()) {
                if (table != kept.end() && is(part, "w:tr"))
                    units.push_back({part, Unit::Whole, row++, *table});
                else
                    units.push_back({part, Unit::Whole});
            }
        } else {
            collectUnits(child, depth + 1, kept, units);
        }
        units.push_back({child, Unit::End});
    }
}

// Writes text as character data: "&", "<" and ">" escaped.
void appendCharacters(std::string &out, const QString &text, QStringEncoder &utf8)
{
    const size_t start = out.size();
    out.resize(start + size_t(text.size()) * 3);
    char *end = utf8.appendToBuffer(out.data() + start, text);
    out.resize(size_t(end - out.data()));
    size_t special = start;
    while (special < out.size() && out[special] != '&' && out[special] != '<' && out[special] != '>')
        ++special;
    if (special == out.size())
        return;
    std::string escaped = out.substr(special);
    out.resize(special);
    for (char c : escaped) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

// Writes a table row whose cells may have kept texts: such a cell's empty paragraph is
// written with a run holding the text, as the tree would have it.
void writeRow(StringWriter &writer, const Unit &unit, QStringEncoder &utf8)
{
    const DocxDocument::Table &table = *unit.table;
    std::string &out = writer.out;
    size_t at = size_t(unit.row) * size_t(table.columns);
    const auto appendRun = [&out, &utf8](const QString &text) {
        out += needsPreserve(text) ? "<w:r><w:t xml:space=\"preserve\">" : "<w:r><w:t>";
        appendCharacters(out, text, utf8);
        out += "</w:t></w:r>";
    };
    if (table.fresh) {
        // The row as the table was made, its cells' texts added: nothing else to read.
        out += "<w:tr>";
        for (int c = 0; c < table.columns; ++c, ++at) {
            if (table.texts[at].isNull()) {
                out += NewCellMarkup;
                continue;
            }
            out += "<w:tc><w:p>";
            appendRun(table.texts[at]);
            out += "</w:p></w:tc>";
        }
        out += "</w:tr>";
        return;
    }
    appendStartTag(out, unit.node);
    for (pugi::xml_node cell = unit.node.first_child(); cell; cell = cell.next_sibling()) {
        const QString *text = nullptr;
        if (at < table.cells.size() && table.cells[at] == cell) {
            if (!table.texts[at].isNull())
                text = &table.texts[at];
            ++at;
        }
        if (!text) {
            cell.print(writer, "", OutputFlags, pugi::encoding_utf8);
            continue;
        }
        appendStartTag(out, cell);
        const pugi::xml_node p = cell.child("w:p");
        for (pugi::xml_node child = cell.first_child(); child; child = child.next_sibling()) {
            if (child != p) {
                child.print(writer, "", OutputFlags, pugi::encoding_utf8);
                continue;
            }
            appendStartTag(out, p);
            appendRun(*text);
            out += "</w:p>";
        }
        out += "</w:tc>";
    }
    out += "</w:tr>";
}

// Writes the units [begin, end) as the serializer writes them.
std::string writeUnits(const Unit *begin, const Unit *end)
{
    StringWriter writer;
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (const Unit *unit = begin; unit != end; ++unit) {
        switch (unit->kind) {
        case Unit::Whole:
            if (unit->table)
                writeRow(writer, *unit, utf8);
            else
                unit->node.print(writer, "", OutputFlags, pugi::encoding_utf8);
            break;
        case Unit::Start:
            appendStartTag(writer.out, unit->node);
            break;
        case Unit::End:
            writer.out += "</";
            writer.out += unit->node.name();
            writer.out += '>';
            break;
        }
    }
    return std::move(writer.out);
}

} // namespace

std::vector<std::string> DocxDocument::mainPart() const
{
    std::vector<const Table *> kept;
    for (const auto &table : m_tables)
        if (!table->texts.empty())
            kept.push_back(table.get());
    std::vector<Unit> units;
    collectUnits(m_xml, 0, kept, units);
    // Large documents are written on several threads, each a run of units, in order.
    const size_t threads = units.size() < 2000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    const auto write = [&units, threads](size_t k) {
        return writeUnits(units.data() + units.size() * k / threads, units.data() + units.size() * (k + 1) / threads);
    };
    std::vector<std::future<std::string>> work;
    for (size_t k = 0; k + 1 < threads; ++k)
        work.push_back(std::async(std::launch::async, write, k));
    std::string last = write(threads - 1);
    std::vector<std::string> pieces;
    for (auto &w : work)
        pieces.push_back(w.get());
    pieces.push_back(std::move(last));
    return pieces;
}

void DocxDocument::save(const QString &path) const
{
    const std::vector<std::string> main = mainPart();
    // A template's main part becomes a document's.
    const std::string typesName = ContentTypesName;
    const auto stored = m_parts.find(typesName);
    std::string types = stored != m_parts.end() ? stored->second : std::string();
    pugi::xml_document typesXml;
    if (typesXml.load_string(types.c_str(), pugi::parse_default | pugi::parse_declaration)) {
        for (pugi::xml_node o : typesXml.child("Types").children("Override"))
            if (std::string(o.attribute("PartName").value()) == "/" + m_mainName)
                o.attribute("ContentType") = MainContentType;
        StringWriter writer;
        typesXml.save(writer, "", OutputFlags, pugi::encoding_utf8);
        types = writer.out;
    }

    // The content types first, then the parts in the package's order, then any others.
    std::vector<ZipEntry> entries{{typesName, {types}}};
    std::unordered_set<std::string_view> added{typesName};
    const auto add = [&](const std::string &name) {
        if (!added.insert(name).second)
            return;
        if (name == m_mainName)
            entries.push_back({name, {main.begin(), main.end()}});
        else if (const auto part = m_parts.find(name); part != m_parts.end())
            entries.push_back({name, {part->second}});
    };
    for (const std::string &name : m_order)
        add(name);
    add(m_mainName);
    for (const auto &part : m_parts)
        add(part.first);
    WriteZip(path, entries);
}
