// The Word engine's package: a template read from its ZIP parts and checked before it is used,
// and a document written back as a .docx package.
#include "office/uDocx.h"

#include "office/uDocxTree.h"
#include "office/uWordTemplate.h"
#include "office/uZip.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <sstream>
#include <thread>
#include <unordered_set>

namespace {

using namespace docx;

constexpr auto ContentTypesName = "[Content_Types].xml";
constexpr auto MainContentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

// Bounds on a template, which is outside input: a small package can declare or unpack to far
// more than it holds. Real templates have a few dozen parts and unpack to a few MB; their
// parts deflate up to about 35 times (styles.xml). A part smaller than RatioCheckedFrom is let
// through at any ratio: all of them together stay under MaxUnpacked.
constexpr size_t MaxParts = 10'000;
constexpr std::uint64_t MaxUnpacked = 100 << 20;
constexpr std::uint64_t MaxRatio = 100;
constexpr std::uint64_t RatioCheckedFrom = 4 << 20;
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

// Whether an XML part declares a document type. A package's parts never do; one that does
// may define entities, which some readers expand without bound.
bool declaresDocumentType(const pugi::xml_document &xml)
{
    for (pugi::xml_node node = xml.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_doctype)
            return true;
    return false;
}

[[noreturn]] void templateError(const QString &path, const QString &reason)
{
    throw DolmiraError(Text("sMsgTemplateUnusable").arg(QDir::toNativeSeparators(path), reason));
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

} // namespace

std::unique_ptr<DocxDocument> DocxDocument::createEmpty()
{
    std::unique_ptr<DocxDocument> doc(new DocxDocument);
    for (const auto &[name, content] : EmptyParts) {
        doc->m_parts[name] = content;
        doc->m_order.push_back(name);
    }
    doc->m_order.insert(doc->m_order.begin() + 2, doc->m_mainName);
    doc->m_xml.load_string(emptyDocumentXml().c_str(), pugi::parse_default | pugi::parse_declaration);
    doc->m_cache.reset(doc->m_xml.child("w:document").child("w:body"));
    return doc;
}

std::unique_ptr<DocxDocument> DocxDocument::load(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        templateError(path, Text("sWhyTplMissing"));
    if (!file.open(QIODevice::ReadOnly))
        templateError(path, file.errorString());
    const QByteArray head = file.read(8);
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        templateError(path, Text("sWhyTplBinaryWord"));
    if (!head.startsWith("PK"))
        templateError(path, Text("sWhyTplNotWord"));

    // The package is read in place, from the file mapped into memory.
    const qint64 fileSize = file.size();
    const uchar *mapped = fileSize > 0 ? file.map(0, fileSize) : nullptr;
    ZipReader archive;
    if (!mapped || !archive.open(std::string_view(reinterpret_cast<const char *>(mapped), size_t(fileSize))))
        templateError(path, Text("sWhyTplNotZip"));
    if (archive.entries().size() > MaxParts)
        templateError(path, Text("sWhyTplTooManyParts").arg(MaxParts));

    // Every entry is judged by what it declares before anything is unpacked.
    std::vector<const ZipReader::Entry *> parts;
    std::unordered_set<std::string_view> names;
    std::uint64_t total = 0;
    for (const ZipReader::Entry &stat : archive.entries()) {
        const std::string_view name = stat.name;
        // Names are UTF-8 in every package Word or an office writes; the document written
        // from the template declares them so.
        if (!QByteArrayView(name.data(), qsizetype(name.size())).isValidUtf8())
            templateError(path, Text("sWhyTplDamaged"));
        if (!isSafePartName(name))
            templateError(path, Text("sWhyTplUnsafeName")
                                    .arg(QString::fromUtf8(name)));
        const std::uint32_t type = stat.attributes >> 16 & S_IFMT;
        if (stat.system == ZipReader::SystemUnix && type != 0 && type != S_IFREG && type != S_IFDIR)
            templateError(path, Text("sWhyTplUnsafeLink")
                                    .arg(QString::fromUtf8(name)));
        if (!names.insert(name).second)
            templateError(path, Text("sWhyTplTwice").arg(QString::fromUtf8(name)));
        if (name.back() == '/')
            continue; // a folder entry
        if (stat.size > RatioCheckedFrom && stat.size / MaxRatio > stat.packedSize)
            templateError(path, Text("sWhyTplRatio")
                                    .arg(QString::fromUtf8(name))
                                    .arg(MaxRatio));
        if (stat.size > MaxUnpacked - total)
            templateError(path, Text("sWhyTplTooLarge").arg(MaxUnpacked >> 20));
        total += stat.size;
        parts.push_back(&stat);
    }

    std::unique_ptr<DocxDocument> doc(new DocxDocument);
    for (const ZipReader::Entry *stat : parts) {
        // A part that inflates beyond what it declares is damaged, and is never read further.
        std::string content;
        if (!archive.read(*stat, content))
            templateError(path, Text("sWhyTplUnreadable").arg(QString::fromUtf8(stat->name)));
        doc->m_order.push_back(stat->name);
        doc->m_parts[stat->name] = std::move(content);
    }

    if (!doc->m_parts.count(ContentTypesName))
        templateError(path, Text("sWhyTplNoTypes"));

    // The main part is the target of the package's officeDocument relationship.
    pugi::xml_document rels;
    if (!doc->m_parts.count("_rels/.rels") || !rels.load_string(doc->m_parts["_rels/.rels"].c_str()))
        templateError(path, Text("sWhyTplNoRelations"));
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
            templateError(path, Text("sWhyTplBadText").arg(QString::fromUtf8(name)));
        pugi::xml_document xml;
        if (!xml.load_buffer(content.data(), content.size(), pugi::parse_minimal | pugi::parse_doctype) ||
            (name == ContentTypesName && !xml.child("Types")))
            templateError(path, Text("sWhyTplBadXml").arg(QString::fromUtf8(name)));
        if (declaresDocumentType(xml))
            templateError(path, Text("sWhyTplDocType").arg(QString::fromUtf8(name)));
    }
    doc->parseMain(path);
    return doc;
}

void CheckWordTemplate(const QString &path) { DocxDocument::load(path); }

void DocxDocument::parseMain(const QString &path)
{
    const auto found = m_parts.find(m_mainName);
    if (found == m_parts.end())
        templateError(path, Text("sWhyTplNoMain"));
    if (!isXmlText(found->second))
        templateError(path, Text("sWhyTplBadText").arg(QString::fromStdString(m_mainName)));
    const pugi::xml_parse_result result =
        m_xml.load_buffer(found->second.data(), found->second.size(),
                          pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_ws_pcdata_single);
    if (!result)
        templateError(path, Text("sWhyTplXmlError")
                                .arg(QString::fromUtf8(result.description()))
                                .arg(result.offset));
    if (declaresDocumentType(m_xml))
        templateError(path, Text("sWhyTplDocType").arg(QString::fromStdString(m_mainName)));
    if (m_xml.first_child().type() != pugi::node_declaration) {
        pugi::xml_node declaration = m_xml.prepend_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        declaration.append_attribute("standalone") = "yes";
    }
    pugi::xml_node body = m_xml.child("w:document").child("w:body");
    if (!body)
        templateError(path, Text("sWhyTplNoBody"));
    DepthLimit limit;
    m_xml.traverse(limit);
    if (limit.exceeded)
        templateError(path, Text("sWhyTplTooDeep").arg(MaxDepth));
    m_parts.erase(found);
    // A body must end in a paragraph (before its section properties).
    pugi::xml_node last = body.last_child();
    if (last && is(last, "w:sectPr"))
        last = last.previous_sibling();
    if (!last || !is(last, "w:p")) {
        const pugi::xml_node sectPr = body.child("w:sectPr");
        sectPr ? body.insert_child_before("w:p", sectPr) : body.append_child("w:p");
    }
    m_cache.reset(body);
}


namespace {

using namespace docx;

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
    const Table *table = nullptr;
};

// The markup of `parent`'s children as units. The document element, the body and the body's
// tables are opened up, so that their children (paragraphs, table rows) are units of their
// own: the bulk of a long document then shares out evenly between threads.
void collectUnits(pugi::xml_node parent, int depth, const std::vector<const Table *> &kept,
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
    const Table &table = *unit.table;
    std::string &out = writer.out;
    size_t at = size_t(unit.row) * size_t(table.columns);
    const auto appendRun = [&out, &utf8](const QString &text) {
        out += needsPreserve(text) ? "<w:r><w:t xml:space=\"preserve\">" : "<w:r><w:t>";
        appendCharacters(out, text, utf8);
        out += "</w:t></w:r>";
    };
    if (TextCache::fresh(table)) {
        // The row as the table was made, its cells' texts added: nothing else to read.
        out += "<w:tr>";
        for (int c = 0; c < table.columns; ++c, ++at) {
            const QString *text = TextCache::pending(table, at);
            if (!text) {
                out += NewCellMarkup;
                continue;
            }
            out += "<w:tc><w:p>";
            appendRun(*text);
            out += "</w:p></w:tc>";
        }
        out += "</w:tr>";
        return;
    }
    appendStartTag(out, unit.node);
    for (pugi::xml_node cell = unit.node.first_child(); cell; cell = cell.next_sibling()) {
        const QString *text = nullptr;
        if (at < table.cells.size() && table.cells[at] == cell)
            text = TextCache::pending(table, at++);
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

// document.xml is written on several threads from this many units. The division export has
// 3 x rows + 22 units. Measured with bench_word (the .docx written alone, median ms; one
// thread against two on a 2-core machine under a load of about 4; in memory; in brackets
// with glibc's heap never given back (GLIBC_TUNABLES), which leaves the threads' work alone):
//     rows (units)      one thread       two threads
//     20 (82)            7.5 [0.14]       7.9 [0.34]
//     200 (622)          2.4 [0.47]       9.3 [0.80]
//     500 (1,522)        3.2              5.9
//     600 (1,822)        8.0              6.0
//     2,000 (6,022)     13.9 [3.36]      13.6 [3.53]   on disk 22.3 against 19.1
//     10,000 (30,022)   72.3 [9.82]      22.1 [8.27]
// Below about 1,700 units a thread costs more than it saves; above, it saves. That gain
// comes mostly through glibc's heap: one thread's single large piece is given back and faulted
// in again at every save (10,000 rows: 3,330 page faults a run against 740), the pieces of
// several threads are not. Their share of the work alone breaks even at about 18,000 units.
constexpr size_t ThreadsFrom = 2000;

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
    // The kept cell texts are written where the tree would have them, not flushed into it.
    const std::vector<const Table *> kept = m_cache.keeping();
    std::vector<Unit> units;
    collectUnits(m_xml, 0, kept, units);
    // Large documents are written on several threads, each a run of units, in order.
    const size_t threads = units.size() < ThreadsFrom ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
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

void DocxDocument::stampAsNew(const QDateTime &now)
{
    const auto found = m_parts.find("docProps/core.xml");
    if (found == m_parts.end())
        return;
    pugi::xml_document core;
    if (!core.load_buffer(found->second.data(), found->second.size(), pugi::parse_default | pugi::parse_declaration))
        return;
    pugi::xml_node root = core.child("cp:coreProperties");
    if (!root)
        return;
    const std::string stamp = now.toUTC().toString(Qt::ISODate).toStdString();
    const auto set = [&root](const char *name, const std::string &text, bool dated) {
        pugi::xml_node node = root.child(name);
        if (!node)
            node = root.append_child(name);
        node.text().set(text.c_str());
        if (dated && !node.attribute("xsi:type")) {
            node.append_attribute("xsi:type") = "dcterms:W3CDTF";
            if (!root.attribute("xmlns:xsi"))
                root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
        }
    };
    if (!root.attribute("xmlns:dcterms"))
        root.append_attribute("xmlns:dcterms") = "http://purl.org/dc/terms/";
    set("cp:revision", "1", false);
    set("dcterms:created", stamp, true);
    set("dcterms:modified", stamp, true);
    std::ostringstream out;
    core.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    found->second = out.str();
}
