#pragma once

#include <QByteArray>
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

    struct Table {
        pugi::xml_node node;
        int rows = 0, columns = 0;
        std::vector<pugi::xml_node> cells; // row by row
        // Plain texts given to new cells, by cell, kept out of the tree until it is read or
        // changed and written straight into the stored markup (a null text: none). Filling a
        // large table then makes no run and text nodes at all.
        std::vector<QString> texts;
        // Every cell still new: a table of the body just made, the tree not read or changed
        // since (then the kept texts go into it).
        bool fresh = false;
        int index(int row, int column) const; // counted from 1; -1 when outside
    };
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
    void changed() { m_length = -1; }
    // Whether `cell` of `table` is a new cell (one empty paragraph) and the table in the body.
    bool isNewBodyCell(const Table &table, pugi::xml_node cell) const;
    // Writes the kept texts of new cells into the tree.
    void applyCellTexts() const;
    std::shared_ptr<Table> tableOf(pugi::xml_node tbl) const;

    // The text's length, kept while only cell texts change (as when a table is filled).
    mutable int m_length = -1;
    std::map<std::string, std::string> m_parts; // every part but the main one, by name
    std::vector<std::string> m_order;           // part names in the package's order
    std::string m_mainName = "word/document.xml";
    pugi::xml_document m_xml;
    pugi::xml_node m_body;
    // The tables handed out, one each: the texts they keep belong to the document.
    mutable std::vector<std::shared_ptr<Table>> m_tables;
};
