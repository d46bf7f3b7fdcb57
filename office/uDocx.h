#pragma once

#include "office/uDocxCache.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

// A WordprocessingML document held as its package parts, with the main part as an XML tree.
// Positions count as Word counts them: every character, paragraph mark, end-of-cell mark and
// end-of-row mark is one, and the whole text ends after the final paragraph mark.
class DocxDocument {
public:
    // A new empty document: one empty paragraph on an A4 page.
    static std::unique_ptr<DocxDocument> createEmpty();
    // A document read from an OOXML package of any extension (.docx, .dotx, .dot, ...): its
    // content, styles, numbering, fonts, headers, footers and page set-up. Throws DolmiraError
    // naming the file and the reason: not found, not a Word document, damaged, or a legacy
    // binary Word 97-2003 file.
    static std::unique_ptr<DocxDocument> load(const QString &path);

    // Position after the final paragraph mark.
    int length() const;
    // The text from start to end: "\r" for paragraph marks, "\a" after a cell, "\t", "\v".
    QString text(int start, int end) const;
    // Inserts text at a position: "\t" a tab, "\v" a line break, "\r" or "\n" a paragraph mark
    // ("\r\n" one mark); other control characters are dropped. It takes the formatting of the
    // text before it.
    void insertText(int position, const QString &text);
    void insertParagraph(int position);

    // A table handed out: its element and its cells as a grid.
    using Table = docx::Table;
    // A table of that size at the position, with a paragraph after it.
    std::shared_ptr<Table> addTable(int position, int rows, int columns);
    // Word's line styles: 0 none, 1 single, 2 dotted, ... 7 double.
    static void setBorders(const Table &table, bool inside, int lineStyle);
    static int borders(const Table &table, bool inside);
    // The text of the table's cell at `index` replaced: each line of `text` a paragraph.
    void setCellText(Table &table, int index, const QString &text);
    QString cellText(const Table &table, int index) const;
    int tableCount() const;
    std::shared_ptr<Table> table(int index) const; // counted from 1

    struct FindOptions {
        bool matchCase = false;
        bool wholeWord = false;
    };
    // Replaces every occurrence in the body, table cells included, also where formatting or
    // revision marks split the text across runs. The replacement takes the formatting of the
    // run where the match begins. Find codes: "^^", "^t", "^l"; replacement codes: "^^",
    // "^t", "^l" (line break), "^p" (paragraph mark), "^&" (the found text). Returns whether
    // anything was found.
    bool replaceAll(const QString &find, const QString &replacement, const FindOptions &options);

    // Writes the document as a .docx package (through a temporary file beside `path`).
    void save(const QString &path) const;

    // A new document made from a template, as Word makes one: its core properties (the
    // title, subject and author the template gives) dated `now`, as created and last
    // modified, revision 1. A template without core properties is left so.
    void stampAsNew(const QDateTime &now);

private:
    DocxDocument() = default;
    void parseMain(const QString &path);
    // The main part's markup, in pieces that follow one another.
    std::vector<std::string> mainPart() const;
    // The paragraph holding a position (reduced to an offset in it).
    struct Spot {
        pugi::xml_node p;
        int offset = 0;
    };
    Spot locate(int position) const;
    std::shared_ptr<Table> tableOf(pugi::xml_node tbl) const;

    std::map<std::string, std::string> m_parts; // every part but the main one, by name
    std::vector<std::string> m_order;           // part names in the package's order
    std::string m_mainName = "word/document.xml";
    pugi::xml_document m_xml;
    // The body, the text's length and the texts kept for new cells, under one rule.
    docx::TextCache m_cache;
};
