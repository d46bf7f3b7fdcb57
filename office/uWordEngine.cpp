/*
 * Answers the "Word.Application" automation class inside the program, building .docx documents
 * through DocxDocument instead of Word. Register() ties the class name to ApplicationObject, from
 * which callers reach the documents, tables, ranges and selection; a call by name goes through
 * WordObject::invoke into that object's dispatch. The objects of one instance share a WordState
 * (open documents, active one, selection, find settings), so a change made through one is seen by
 * the others. A document must be added or opened before text can be typed. Turning Visible on
 * saves the active document as a new file and opens it, and Quit ends the instance for its
 * remaining objects too.
 */
#include "office/uWordEngine.h"

#include "office/uAutomation.h"
#include "office/uDocx.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace WordEngine {

namespace {

// A local static is built at its first use, so the setting does not depend on the order in which
// other statics are initialised. An empty folder means that none was chosen, and outputFolder()
// then works one out.
QString &folderSetting()
{
    static QString folder;
    return folder;
}

// Holds the way a shown document is opened. The default tells whether xdg-open could be started,
// not whether the document appeared, as startDetached() does not wait for the program to end.
std::function<bool(const QString &)> &openerSetting()
{
    static std::function<bool(const QString &)> opener = [](const QString &path) {
        return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
    };
    return opener;
}

using Kind = AutoObject::Kind;

// The state of one application instance, shared by all its objects.
struct WordState {
    // Cleared by Quit and never set again; check() then makes every object of this instance throw,
    // including those a caller still holds.
    bool alive = true;
    bool visible = false;
    // In the order they were added or opened. Documents.Item counts along this list, and the last
    // one left becomes active when the active one is closed.
    std::vector<std::shared_ptr<DocxDocument>> documents;
    std::shared_ptr<DocxDocument> active;
    // Character positions in the active document, with start <= end. Equal values are an insertion
    // point, the only state in which TypeText works.
    int selectionStart = 0, selectionEnd = 0;
    // The find settings, which Word keeps between searches.
    QString findText, replacementText;
    DocxDocument::FindOptions options;
    bool forward = true, format = false, soundsLike = false, allForms = false, wildcards = false;
    int wrap = 0;
    // The titles set through the documents' built-in properties; a shown document is named
    // by its title.
    std::map<const DocxDocument *, QString> titles;

    void check() const
    {
        if (!alive)
            throw DolmiraError(QStringLiteral("The Word.Application server has gone away (it was quit)."));
    }
    // For members that need an open document: it throws when there is none, so callers use the
    // reference without a test. Do not keep the reference past a Close or Quit, which may drop the
    // last owner.
    DocxDocument &document() const
    {
        check();
        if (!active)
            throw DolmiraError(QStringLiteral("This command is not available because no document is open."));
        return *active;
    }
    void activate(std::shared_ptr<DocxDocument> doc)
    {
        // The list takes its own share before doc is moved into `active`, which leaves doc empty.
        // The selection goes back to 0 because the old positions belonged to another document.
        documents.push_back(doc);
        active = std::move(doc);
        selectionStart = selectionEnd = 0;
    }
};
using State = std::shared_ptr<WordState>;

// Member names match without regard to letter case.
bool isMember(const QString &name, const char *lower);

// The base of the engine's objects: member lookup without regard to letter case.
class WordObject : public AutoObject {
public:
    // For objects that hold a share of the state themselves. m_state is read from m_keep, as the
    // parameter is already empty after the move.
    WordObject(State state, const char *typeName) : m_keep(std::move(state)), m_state(m_keep.get()), m_type(typeName) {}
    // An object kept alive by the object that made it, which holds the state.
    WordObject(WordState *state, const char *typeName) : m_state(state), m_type(typeName) {}

    // The entry for calls by name, which no object overrides. It refuses calls after Quit, notes
    // the member's name for messages, and turns a value of the wrong type into an error naming
    // object and member, such as "Range.Text", so a dispatch can convert arguments without
    // catching anything.
    OleVariant invoke(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) final
    {
        m_state->check();
        m_member = &name;
        try {
            return dispatch(name, kind, args, named);
        } catch (const OleTypeMismatch &e) {
            throw DolmiraError(e.message(what()));
        }
    }

protected:
    // An override compares the name with the members it has and ends in unknown(), which throws,
    // so a misspelt member is reported instead of being ignored. A Put on a member that can only
    // be read or called ends there too.
    virtual OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) = 0;

    [[noreturn]] void unknown() const
    {
        throw DolmiraError(QStringLiteral("Unknown name \"%1\": the %2 object of Word.Application has no such member.")
                               .arg(member(), QString::fromLatin1(m_type)));
    }
    [[noreturn]] void readOnly() const
    {
        throw DolmiraError(QStringLiteral("The property \"%1\" of %2 cannot be set.").arg(member(), QString::fromLatin1(m_type)));
    }
    QString member() const { return m_member ? *m_member : QString(); }
    QString what() const { return QString::fromLatin1(m_type) + u'.' + member(); }
    // For arguments a member cannot do without; positions count from 0. Optional arguments go to
    // FindArgument directly, where null means "not given".
    const OleVariant &required(const OleArgs &args, const OleNamedArgs &named, int index, const char *argument) const
    {
        const OleVariant *value = FindArgument(args, named, index, QLatin1String(argument));
        if (!value)
            throw DolmiraError(QStringLiteral("Argument \"%1\" of %2 is missing.").arg(QString::fromLatin1(argument), what()));
        return *value;
    }
    // The value to set is the last argument, so any arguments before it would not be mistaken for
    // it.
    const OleVariant &putValue(const OleArgs &args) const
    {
        if (args.empty())
            throw DolmiraError(QStringLiteral("No value given for %1.").arg(what()));
        return args.back();
    }
    // A Boolean property: read, or set from the value.
    OleVariant flag(bool &field, Kind kind, const OleArgs &args) const
    {
        // A Put goes on to the return below as well and so answers with the value just set.
        if (kind == Kind::Put)
            field = putValue(args).toBool();
        return field;
    }

    // Must stay declared before m_state: members are initialised in the order of their
    // declaration, and the first constructor reads m_keep to set m_state.
    State m_keep; // null when an owner keeps the state alive
    WordState *m_state;

private:
    const char *m_type;
    // Borrowed from the caller and set anew by each invoke(), so member() and what() make sense
    // only while a dispatch is running.
    const QString *m_member = nullptr; // the member being invoked, for messages
};

// Member names match without regard to letter case.
bool isMember(const QString &name, const char *lower)
{
    // Member names are ASCII: a letter matches its lower-case form, anything else itself.
    const QChar *c = name.constData();
    // Both strings must end together: "Cells" against "cell" stops at the end of `lower`, and
    // "Cell" against "cells" leaves the 's' over, so neither matches. `lower` has to be written in
    // lower case, as a capital in it would match nothing.
    for (qsizetype i = 0; i < name.size(); ++i, ++lower) {
        const char16_t u = c[i].unicode(), folded = u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
        if (!*lower || folded != char16_t(*lower))
            return false;
    }
    return !*lower;
}

// Makes an engine object and wraps it in the variant that a dispatch returns. The arguments pick
// the constructor: passing a State gives an object that shares ownership of the state, passing a
// WordState pointer one that relies on its owner.
template <typename T, typename... A>
OleVariant object(A &&...args)
{
    return OleObject::make<T>(std::forward<A>(args)...);
}

// Two kinds of range in one class, told apart by m_table: a stretch of a document's text, or the
// whole text of a table cell. The first owns its document; the second holds its cell object, which
// holds the table object and through it the document.
class RangeObject : public WordObject {
public:
    // A range of the document's text.
    RangeObject(State state, std::shared_ptr<DocxDocument> doc, int start, int end)
        : WordObject(std::move(state), "Range"), m_doc(doc.get()), m_document(std::move(doc)), m_start(start), m_end(end)
    {
    }
    // The whole text of one table cell, kept alive by the cell object that made it.
    RangeObject(WordState *state, OleObject cell, DocxDocument *doc, DocxDocument::Table *table, int index)
        : WordObject(state, "Range"), m_doc(doc), m_owner(std::move(cell)), m_table(table), m_cell(index)
    {
    }

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &) override
    {
        if (isMember(name, "text")) {
            if (kind == Kind::Put) {
                const QString text = putValue(args).toString();
                // A cell's text is set as a whole, while a document range takes text only as an
                // insertion at an empty place. The range does not grow over what it inserted:
                // after putting "abc" into 5..5 it is still 5..5.
                if (m_table)
                    m_doc->setCellText(*m_table, m_cell, text);
                else if (m_start == m_end)
                    m_doc->insertText(m_start, text);
                else
                    throw DolmiraError(QStringLiteral("Replacing the text of a range that is not empty is not supported."));
                return {};
            }
            return m_table ? m_doc->cellText(*m_table, m_cell) : m_doc->text(m_start, m_end);
        }
        if (isMember(name, "start") || isMember(name, "end")) {
            if (kind == Kind::Put) {
                const int value = putValue(args).toInt();
                (isMember(name, "start") ? m_start : m_end) = value;
                return {};
            }
            return isMember(name, "start") ? m_start : m_end;
        }
        unknown();
    }

private:
    // Must stay declared before m_document: the constructor takes doc.get() for this pointer first
    // and then moves doc away.
    DocxDocument *m_doc;
    std::shared_ptr<DocxDocument> m_document; // a document range's document
    OleObject m_owner;                    // a cell range's cell
    // Plain numbers, not anchors in the text. An edit further up does not shift them, so fetch a
    // new range after inserting or adding a table before it.
    int m_start = 0, m_end = 0;
    DocxDocument::Table *m_table = nullptr; // with a cell: its table
    int m_cell = -1;

    // Tables.Add reads the range's document, table and start directly.
    friend class TablesObject;
    friend class DocumentObject;
};

class BordersObject : public WordObject {
public:
    BordersObject(State state, std::shared_ptr<DocxDocument::Table> table)
        : WordObject(std::move(state), "Borders"), m_table(std::move(table))
    {
    }

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &) override
    {
        const bool inside = isMember(name, "insidelinestyle");
        if (inside || isMember(name, "outsidelinestyle")) {
            if (kind == Kind::Put) {
                DocxDocument::setBorders(*m_table, inside, putValue(args).toInt());
                return {};
            }
            return DocxDocument::borders(*m_table, inside);
        }
        // Setting Enable gives both the outside and the inside lines style 1 or 0. Reading it
        // looks at the outside lines only, so a table with nothing but a frame reads as true.
        if (isMember(name, "enable")) {
            if (kind != Kind::Put)
                return DocxDocument::borders(*m_table, false) != 0;
            const int style = putValue(args).toBool() ? 1 : 0;
            DocxDocument::setBorders(*m_table, false, style);
            DocxDocument::setBorders(*m_table, true, style);
            return {};
        }
        unknown();
    }

private:
    std::shared_ptr<DocxDocument::Table> m_table;
};

class CellObject : public WordObject {
public:
    // A cell of a table, kept alive by the table object that made it.
    CellObject(WordState *state, OleObject owner, DocxDocument *doc, DocxDocument::Table *table, int cell)
        : WordObject(state, "Cell"), m_owner(std::move(owner)), m_doc(doc), m_table(table), m_cell(cell)
    {
    }

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &, const OleNamedArgs &) override
    {
        // The cell passes itself as the range's owner, so whoever keeps the range also keeps the
        // cell, its table object and the document. The raw state pointer is passed on because
        // m_keep is null in a cell.
        if (isMember(name, "range") && kind != Kind::Put)
            return object<RangeObject>(m_state, OleObject::of(this), m_doc, m_table, m_cell);
        unknown();
    }

private:
    // Keeps the table object alive, and with it the state, the document and the table that the raw
    // pointers refer to. Without it they would dangle once the caller let go of the table.
    OleObject m_owner;
    DocxDocument *m_doc;
    DocxDocument::Table *m_table;
    int m_cell; // its index in the table
};

// Answers Rows and Columns, of which only Count is offered. The number is taken when the object is
// made and does not follow later changes to the table.
class CountObject : public WordObject {
public:
    CountObject(State state, int count) : WordObject(std::move(state), "Rows"), m_count(count) {}

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &, const OleNamedArgs &) override
    {
        if (isMember(name, "count") && kind != Kind::Put)
            return m_count;
        unknown();
    }

private:
    int m_count;
};

// Word's AutoFitBehavior: wdAutoFitFixed, wdAutoFitContent, wdAutoFitWindow.
enum AutoFit { AutoFitFixed = 0, AutoFitContent = 1, AutoFitWindow = 2 };

// A text's width in twips as the document's 12-point Times shows it, estimated from its
// letters: narrow marks and spaces, wide capitals, the rest half an em.
double textWidth(QStringView text)
{
    static const QString narrow = QStringLiteral(" .,;:!|'`()[]-ilIjtfr1");
    static const QString wide = QStringLiteral("MWmwЖШЩЮМФЫжшщюмфы@%—");
    constexpr double Em = 240;
    double width = 0;
    for (const QChar c : text)
        width += Em * (narrow.contains(c) ? 0.28 : wide.contains(c) ? 0.8 : c.isUpper() ? 0.66 : 0.5);
    return width;
}

// A cell's widths: the widest line (what it needs to show without a break) and its widest
// word (what it needs at least, as words are never split).
std::pair<double, double> cellWidths(const QString &text)
{
    double line = 0, word = 0;
    // Paragraph ends, line breaks and cell marks each end a line. "Total sum\r5" gives a line of
    // about 1032 twips ("Total sum") and a word of about 533 ("Total"); an empty text gives 0 for
    // both.
    for (const QString &paragraph : text.split(QRegularExpression(QStringLiteral("[\r\v\a\n]")), Qt::SkipEmptyParts)) {
        line = std::max(line, textWidth(paragraph));
        for (const QString &part : paragraph.split(u' ', Qt::SkipEmptyParts))
            word = std::max(word, textWidth(part));
    }
    return {line, word};
}

// Sizes the table's columns as Word's AutoFit does: to their content (each column as wide as
// its widest line, or, where the lines do not fit together, its widest word and a share of
// the rest by how much more it would take), or to the window (the columns together as wide
// as the table's width, the text between the margins, each keeping its share). Cells take
// the grid's widths; the table keeps its width.
void autoFit(const DocxDocument &doc, const DocxDocument::Table &table, int behaviour)
{
    pugi::xml_node grid = table.node.child("w:tblGrid");
    std::vector<pugi::xml_node> columns;
    for (pugi::xml_node col = grid.child("w:gridCol"); col; col = col.next_sibling("w:gridCol"))
        columns.push_back(col);
    // A table without grid columns has nothing to size, and the fixed behaviour means leaving the
    // widths as they are.
    if (columns.empty() || behaviour == AutoFitFixed)
        return;
    pugi::xml_node tblW = table.node.child("w:tblPr").child("w:tblW");
    double window = 0;
    // Only the type "dxa" states the width in twips; with other types the number means something
    // else or nothing, so the sum of the present grid columns is taken as the width to fill.
    if (QLatin1String(tblW.attribute("w:type").as_string()) == QLatin1String("dxa"))
        window = tblW.attribute("w:w").as_double();
    if (window <= 0)
        for (const pugi::xml_node col : columns)
            window += col.attribute("w:w").as_double();
    const size_t n = columns.size();
    std::vector<double> widths(n);
    if (behaviour == AutoFitContent) {
        // 246 twips, which is also what a column of empty cells gets, so no column starts from
        // zero and sumLeast below is positive when it is divided by.
        constexpr double Padding = 2 * 108 + 30; // the cell's margins and a little air
        std::vector<double> most(n, Padding), least(n, Padding);
        // Cells are numbered row by row, so the remainder gives the column: with 3 columns, cell 4
        // lies in the second one. Places without a cell are passed over, and so are columns beyond
        // the grid, for which `most` and `least` have no entry.
        for (int cell = 0; cell < int(table.cells.size()); ++cell) {
            if (!table.cells[size_t(cell)])
                continue;
            const size_t column = size_t(cell % table.columns);
            if (column >= n)
                continue;
            const auto [line, word] = cellWidths(doc.cellText(table, cell));
            most[column] = std::max(most[column], line + Padding);
            least[column] = std::max(least[column], word + Padding);
        }
        double sumMost = 0, sumLeast = 0;
        for (size_t c = 0; c < n; ++c) {
            sumMost += most[c];
            sumLeast += least[c];
        }
        // With a window of 9000, widest lines of 6000 and 6000 and widest words of 1000 and 3000,
        // the lines need 12000 and the words 4000. Each column gets its word plus 5000/8000 of
        // what its line would add: 4125 and 4875, together 9000. If even the words do not fit,
        // they shrink in proportion: 6000 and 4000 in a window of 5000 become 3000 and 2000. The
        // last case is reached only with sumLeast < window < sumMost, so its divisor is positive.
        for (size_t c = 0; c < n; ++c) {
            if (sumMost <= window)
                widths[c] = most[c];
            else if (sumLeast >= window)
                widths[c] = least[c] * window / sumLeast;
            else
                widths[c] = least[c] + (most[c] - least[c]) * (window - sumLeast) / (sumMost - sumLeast);
        }
    } else {
        for (size_t c = 0; c < n; ++c)
            widths[c] = columns[c].attribute("w:w").as_double();
    }
    double total = 0;
    for (double width : widths)
        total += width;
    // Columns of 2000 and 4000 in a window of 9000 are scaled by 1.5 to 3000 and 6000. Fitting to
    // content has already settled the widths, so its scale stays 1, and a grid whose widths add up
    // to 0 is not divided by.
    const double scale = behaviour == AutoFitWindow && total > 0 ? window / total : 1.0;
    int written = 0;
    for (size_t c = 0; c < n; ++c) {
        // The last column takes what rounding left, so that the columns fill the table.
        const int width = c + 1 < n ? int(std::lround(widths[c] * scale)) : int(std::lround(total * scale)) - written;
        // Three columns sharing 10000 equally come out as 3333, 3333 and 3334. The lower bound of
        // 1 keeps a zero or negative width out of the grid, as the last column's remainder can be
        // one.
        columns[c].attribute("w:w").set_value(std::max(width, 1));
        written += width;
    }
}

class TableObject : public WordObject {
public:
    TableObject(State state, std::shared_ptr<DocxDocument> doc, std::shared_ptr<DocxDocument::Table> table)
        : WordObject(std::move(state), "Table"), m_doc(std::move(doc)), m_table(std::move(table))
    {
    }

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) override
    {
        if (kind == Kind::Put)
            unknown();
        // Borders and the counts get m_keep and so hold the state themselves, while a cell gets
        // the raw pointer together with this table object as its owner.
        if (isMember(name, "borders"))
            return object<BordersObject>(m_keep, m_table);
        if (isMember(name, "cell")) {
            const int row = required(args, named, 0, "Row").toInt();
            const int column = required(args, named, 1, "Column").toInt();
            const int cell = m_table->index(row, column);
            // A negative index means that the table has no such cell. It is refused here, so that
            // a CellObject starts out with an index that index() has accepted.
            if (cell < 0)
                throw DolmiraError(QStringLiteral("The requested member of the collection does not exist: cell (%1, %2) of a "
                                                  "table of %3 rows and %4 columns.")
                                       .arg(row).arg(column).arg(m_table->rows).arg(m_table->columns));
            return object<CellObject>(m_state, OleObject::of(this), m_doc.get(), m_table.get(), cell);
        }
        if (isMember(name, "autofitbehavior")) {
            const int behaviour = required(args, named, 0, "Behavior").toInt();
            // Checked here because autoFit() treats a value other than fixed or content as fitting
            // to the window.
            if (behaviour < AutoFitFixed || behaviour > AutoFitWindow)
                throw DolmiraError(QStringLiteral("AutoFitBehavior %1 is not one of Word's.").arg(behaviour));
            autoFit(*m_doc, *m_table, behaviour);
            return {};
        }
        if (isMember(name, "rows"))
            return object<CountObject>(m_keep, m_table->rows);
        if (isMember(name, "columns"))
            return object<CountObject>(m_keep, m_table->columns);
        unknown();
    }

private:
    // Needed beside the table: autoFit() reads the cells' text through the document, and the cell
    // objects made here use it by raw pointer.
    std::shared_ptr<DocxDocument> m_doc;
    std::shared_ptr<DocxDocument::Table> m_table;
};

class TablesObject : public WordObject {
public:
    TablesObject(State state, std::shared_ptr<DocxDocument> doc) : WordObject(std::move(state), "Tables"), m_doc(std::move(doc)) {}

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) override
    {
        if (kind == Kind::Put)
            unknown();
        if (isMember(name, "add")) {
            const OleObject range = required(args, named, 0, "Range").toObject();
            const auto *place = dynamic_cast<RangeObject *>(range.get());
            // Refuses an object that is not a range, a range inside a table cell, and a range of
            // another document, whose positions would mean nothing in this one. `range` stays in
            // scope so that `place` remains valid until the table is made.
            if (!place || place->m_table || place->m_doc != m_doc.get())
                throw DolmiraError(QStringLiteral("%1: the Range must be a range of this document.").arg(what()));
            const int rows = required(args, named, 1, "NumRows").toInt();
            const int columns = required(args, named, 2, "NumColumns").toInt();
            // The table goes to the start of the range; its end is not looked at.
            return object<TableObject>(m_keep, m_doc, m_doc->addTable(place->m_start, rows, columns));
        }
        if (isMember(name, "count"))
            return m_doc->tableCount();
        if (isMember(name, "item")) {
            const int index = required(args, named, 0, "Index").toInt();
            auto table = m_doc->table(index);
            if (!table)
                throw DolmiraError(QStringLiteral("The requested member of the collection does not exist."));
            return object<TableObject>(m_keep, m_doc, table);
        }
        unknown();
    }

private:
    std::shared_ptr<DocxDocument> m_doc;
};

class ReplacementObject : public WordObject {
public:
    explicit ReplacementObject(State state) : WordObject(std::move(state), "Replacement") {}

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &) override
    {
        if (isMember(name, "text")) {
            if (kind == Kind::Put)
                m_state->replacementText = putValue(args).toString();
            return m_state->replacementText;
        }
        // Nothing has to be cleared, as no formatting is kept for the replacement. The call is
        // accepted so that the usual sequence of Word calls runs through.
        if (isMember(name, "clearformatting"))
            return {};
        unknown();
    }
};

class FindObject : public WordObject {
public:
    explicit FindObject(State state) : WordObject(std::move(state), "Find") {}

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) override
    {
        WordState &s = *m_state;
        if (isMember(name, "text")) {
            if (kind == Kind::Put)
                s.findText = putValue(args).toString();
            return s.findText;
        }
        if (isMember(name, "matchcase"))
            return flag(s.options.matchCase, kind, args);
        if (isMember(name, "matchwholeword"))
            return flag(s.options.wholeWord, kind, args);
        if (isMember(name, "matchsoundslike"))
            return flag(s.soundsLike, kind, args);
        if (isMember(name, "matchallwordforms"))
            return flag(s.allForms, kind, args);
        if (isMember(name, "matchwildcards"))
            return flag(s.wildcards, kind, args);
        if (isMember(name, "format"))
            return flag(s.format, kind, args);
        if (isMember(name, "forward"))
            return flag(s.forward, kind, args);
        if (isMember(name, "wrap")) {
            if (kind == Kind::Put)
                s.wrap = putValue(args).toInt();
            return s.wrap;
        }
        // The settings above can be both read and set, so they come before this test; what follows
        // can only be read or called.
        if (kind == Kind::Put)
            unknown();
        if (isMember(name, "clearformatting"))
            return {};
        if (isMember(name, "replacement"))
            return object<ReplacementObject>(m_keep);
        if (isMember(name, "execute"))
            return execute(args, named);
        unknown();
    }

private:
    // Execute's arguments in Word's order; named ones override the settings for this call.
    OleVariant execute(const OleArgs &args, const OleNamedArgs &named)
    {
        WordState &s = *m_state;
        // An argument that is given overwrites the shared setting and so holds for later searches
        // too; one left out keeps the value set before, through a property or an earlier Execute.
        // The numbers are the arguments' positions, counted from 0.
        const auto text = [&](int index, const char *argument, QString &field) {
            if (const OleVariant *v = FindArgument(args, named, index, QLatin1String(argument)))
                field = v->toString();
        };
        const auto boolean = [&](int index, const char *argument, bool &field) {
            if (const OleVariant *v = FindArgument(args, named, index, QLatin1String(argument)))
                field = v->toBool();
        };
        text(0, "FindText", s.findText);
        boolean(1, "MatchCase", s.options.matchCase);
        boolean(2, "MatchWholeWord", s.options.wholeWord);
        boolean(3, "MatchWildcards", s.wildcards);
        boolean(4, "MatchSoundsLike", s.soundsLike);
        boolean(5, "MatchAllWordForms", s.allForms);
        boolean(6, "Forward", s.forward);
        if (const OleVariant *v = FindArgument(args, named, 7, QLatin1String("Wrap")))
            s.wrap = v->toInt();
        boolean(8, "Format", s.format);
        text(9, "ReplaceWith", s.replacementText);
        int replace = 0;
        if (const OleVariant *v = FindArgument(args, named, 10, QLatin1String("Replace")))
            replace = v->toInt();
        // Refused rather than run as a plain search, which would find something else. The flags
        // are stored by now and outlast the error, so they have to be set back to false before
        // another Execute can succeed.
        if (s.wildcards || s.soundsLike || s.allForms)
            throw DolmiraError(QStringLiteral("%1: wildcards, sounds-like and word-form searches are not supported.").arg(what()));
        DocxDocument &doc = s.document();
        // Without a Replace argument the value is 0: the call tells whether the text occurs in the
        // document and leaves the selection where it is, so repeating it does not step from match
        // to match. Replacing just the next match is refused.
        switch (replace) {
        case 0: return doc.text(0, doc.length()).contains(s.findText, s.options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
        case 2: return doc.replaceAll(s.findText, s.replacementText, s.options);
        default: throw DolmiraError(QStringLiteral("%1: only Replace:=2 (replace all) is supported.").arg(what()));
        }
    }
};

class SelectionObject : public WordObject {
public:
    explicit SelectionObject(State state) : WordObject(std::move(state), "Selection") {}

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) override
    {
        WordState &s = *m_state;
        if (isMember(name, "start") || isMember(name, "end")) {
            int &field = isMember(name, "start") ? s.selectionStart : s.selectionEnd;
            if (kind == Kind::Put) {
                const int length = s.document().length();
                // The last position allowed is length - 1. In a document of length 10 with the
                // selection 3..5, setting Start to 20 stores 9 and the lines below move End to 9
                // as well; setting End to 2 gives 2..2.
                field = std::clamp(putValue(args).toInt(), 0, length - 1);
                // Word keeps start <= end: moving one past the other moves both.
                if (s.selectionStart > s.selectionEnd)
                    (isMember(name, "start") ? s.selectionEnd : s.selectionStart) = field;
                return {};
            }
            return field;
        }
        if (kind == Kind::Put)
            unknown();
        if (isMember(name, "typetext")) {
            const QString text = required(args, named, 0, "Text").toString();
            DocxDocument &doc = s.document();
            if (s.selectionStart != s.selectionEnd)
                throw DolmiraError(QStringLiteral("Typing over a selection that is not empty is not supported."));
            // The insertion point moves by what the document grew, not by text.size(), so it is
            // right even if insertText() counts the text differently. With the point at 4, a
            // document growing from 10 to 13 puts it at 7.
            const int before = doc.length();
            doc.insertText(s.selectionStart, text);
            s.selectionStart = s.selectionEnd = s.selectionStart + doc.length() - before;
            return {};
        }
        if (isMember(name, "typeparagraph")) {
            DocxDocument &doc = s.document();
            doc.insertParagraph(s.selectionStart);
            // The new paragraph mark takes one position, and typing goes on behind it.
            s.selectionStart = s.selectionEnd = s.selectionStart + 1;
            return {};
        }
        if (isMember(name, "find"))
            return object<FindObject>(m_keep);
        // Reads at least one character: an insertion point at 4 gives the text of 4..5, the
        // character that follows it.
        if (isMember(name, "text"))
            return s.document().text(s.selectionStart, std::max(s.selectionEnd, s.selectionStart + 1));
        unknown();
    }
};

// One of a document's built-in properties; only its title is kept.
class DocumentPropertyObject : public WordObject {
public:
    DocumentPropertyObject(State state, std::shared_ptr<DocxDocument> doc)
        : WordObject(std::move(state), "DocumentProperty"), m_doc(std::move(doc))
    {
    }

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &) override
    {
        if (isMember(name, "value")) {
            // Looking the title up adds an empty entry when there is none. That does no harm,
            // since show() treats an empty title like a missing one.
            QString &title = m_state->titles[m_doc.get()];
            if (kind == Kind::Put)
                title = putValue(args).toString();
            return title;
        }
        if (isMember(name, "name") && kind != Kind::Put)
            return QStringLiteral("Title");
        unknown();
    }

private:
    std::shared_ptr<DocxDocument> m_doc;
};

class DocumentObject : public WordObject {
public:
    DocumentObject(State state, std::shared_ptr<DocxDocument> doc) : WordObject(std::move(state), "Document"), m_doc(std::move(doc)) {}

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) override
    {
        if (kind == Kind::Put)
            unknown();
        if (isMember(name, "range")) {
            const int length = m_doc->length();
            const OleVariant *start = FindArgument(args, named, 0, QLatin1String("Start"));
            const OleVariant *end = FindArgument(args, named, 1, QLatin1String("End"));
            // Start is limited to the document and End to what follows Start, so from <= to holds.
            // In a document of length 20, Start 5 with End 3 gives the empty range 5..5, where
            // text can be inserted; leaving both out gives the whole document.
            const int from = start ? std::clamp(start->toInt(), 0, length) : 0;
            const int to = end ? std::clamp(end->toInt(), from, length) : length;
            return object<RangeObject>(m_keep, m_doc, from, to);
        }
        if (isMember(name, "content"))
            return object<RangeObject>(m_keep, m_doc, 0, m_doc->length());
        if (isMember(name, "tables"))
            return object<TablesObject>(m_keep, m_doc);
        if (isMember(name, "builtindocumentproperties")) {
            const QString property = required(args, named, 0, "Index").toString();
            // Other properties are refused instead of being dropped silently. The title matters
            // because a shown document's file is named by it.
            if (property.compare(QLatin1String("Title"), Qt::CaseInsensitive) != 0)
                throw DolmiraError(QStringLiteral("The built-in document property \"%1\" is not kept.").arg(property));
            return object<DocumentPropertyObject>(m_keep, m_doc);
        }
        if (isMember(name, "saveas") || isMember(name, "saveas2")) {
            m_doc->save(required(args, named, 0, "FileName").toString());
            return {};
        }
        if (isMember(name, "close")) {
            // Closes without saving. The title goes with the document because the map is keyed by
            // address, which a later document could be given again. If this was the active
            // document, the last one in the list takes its place, or none; closing another leaves
            // the active one alone.
            WordState &s = *m_state;
            s.documents.erase(std::remove(s.documents.begin(), s.documents.end(), m_doc), s.documents.end());
            s.titles.erase(m_doc.get());
            if (s.active == m_doc)
                s.active = s.documents.empty() ? nullptr : s.documents.back();
            return {};
        }
        unknown();
    }

private:
    std::shared_ptr<DocxDocument> m_doc;
};

class DocumentsObject : public WordObject {
public:
    explicit DocumentsObject(State state) : WordObject(std::move(state), "Documents") {}

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) override
    {
        if (kind == Kind::Put)
            unknown();
        WordState &s = *m_state;
        if (isMember(name, "add")) {
            const OleVariant *templatePath = FindArgument(args, named, 0, QLatin1String("Template"));
            // Loading comes before activate(), so when it throws, the list, the active document
            // and the selection are as they were.
            std::shared_ptr<DocxDocument> doc = templatePath ? DocxDocument::load(templatePath->toString())
                                                             : DocxDocument::createEmpty();
            if (templatePath)
                doc->stampAsNew(QDateTime::currentDateTime());
            s.activate(doc);
            return object<DocumentObject>(m_keep, doc);
        }
        if (isMember(name, "open")) {
            std::shared_ptr<DocxDocument> doc = DocxDocument::load(required(args, named, 0, "FileName").toString());
            if (const OleVariant *readOnly = FindArgument(args, named, 2, QLatin1String("ReadOnly")))
                (void)readOnly->toBool(); // a shown document is a new file: the original is never written
            s.activate(doc);
            return object<DocumentObject>(m_keep, doc);
        }
        if (isMember(name, "count"))
            return int(s.documents.size());
        if (isMember(name, "item")) {
            const int index = required(args, named, 0, "Index").toInt();
            // Item counts from 1 in the order of opening, so closing a document moves the later
            // ones down by one.
            if (index < 1 || index > int(s.documents.size()))
                throw DolmiraError(QStringLiteral("The requested member of the collection does not exist."));
            return object<DocumentObject>(m_keep, s.documents[size_t(index - 1)]);
        }
        unknown();
    }
};

class ApplicationObject : public WordObject {
public:
    // Each application makes a state of its own, so two instances share neither documents nor find
    // settings. The state lives until the last object that holds it is gone.
    ApplicationObject() : WordObject(std::make_shared<WordState>(), "Application") {}

protected:
    OleVariant dispatch(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &) override
    {
        WordState &s = *m_state;
        if (isMember(name, "visible")) {
            if (kind == Kind::Put) {
                const bool visible = putValue(args).toBool();
                // Only the change from hidden to visible writes and opens a file; setting Visible
                // to true again does nothing more. `visible` is set after show(), so if that
                // throws, the instance still counts as hidden and setting Visible again makes
                // another attempt.
                if (visible && !s.visible && s.active) {
                    const auto titled = s.titles.find(s.active.get());
                    show(*s.active, titled == s.titles.end() ? QString() : titled->second);
                }
                s.visible = visible;
                return {};
            }
            return s.visible;
        }
        if (kind == Kind::Put)
            unknown();
        if (isMember(name, "documents"))
            return object<DocumentsObject>(m_keep);
        if (isMember(name, "activedocument")) {
            // Called for its check alone: it throws when no document is open, so a DocumentObject
            // is never made around a null pointer.
            s.document();
            return object<DocumentObject>(m_keep, s.active);
        }
        if (isMember(name, "selection"))
            return object<SelectionObject>(m_keep);
        if (isMember(name, "quit")) {
            // Unsaved documents are dropped without a question. Objects still held by a caller
            // remain valid memory but throw at their next call, because invoke() checks `alive`
            // first.
            s.documents.clear();
            s.titles.clear();
            s.active = nullptr;
            s.alive = false;
            return {};
        }
        if (isMember(name, "name"))
            return QStringLiteral("Dolmira Word engine");
        unknown();
    }

private:
    static void show(const DocxDocument &doc, const QString &title)
    {
        const QString path = newShownPath(title, QStringLiteral("docx"));
        // The document is saved before it is opened, so the file stays on disk when no program
        // could be started for it. The error carries the path, which lets the caller tell the user
        // where to find it.
        doc.save(path);
        if (!openShown(path))
            throw DocumentNotShown(Text("sMsgDocumentNotShown")
                                       .arg(QDir::toNativeSeparators(path)),
                                   path);
    }
};

} // namespace

// Each request for the class makes a new, independent application, as the server function runs
// once per creation. Call this before the class is first asked for.
void Register()
{
    RegisterOleServer(QStringLiteral("Word.Application"), [] { return OleObject::make<ApplicationObject>(); });
}

// An empty folder brings back the default of outputFolder().
void setOutputFolder(const QString &folder) { folderSetting() = folder; }

QString outputFolder()
{
    if (!folderSetting().isEmpty())
        return folderSetting();
    // Without a chosen folder, documents go to "Dolmira" in the user's documents folder, or in the
    // home folder when the system names none. The folder need not exist yet; newShownPath()
    // creates it.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + QStringLiteral("/Dolmira");
}

// Replaces xdg-open for the whole process. The function must not be empty, as openShown() calls it
// without a test and an empty std::function throws; its result says whether the document could be
// opened.
void setOpener(std::function<bool(const QString &)> opener) { openerSetting() = std::move(opener); }

bool openShown(const QString &path) { return openerSetting()(path); }

// Turns a title into a file name without its extension: "Act 1/2: draft." becomes "Act 1_2_
// draft". The result may be empty, for a name made of dots for instance, and the caller has to
// deal with that.
QString fileSafeStem(const QString &name)
{
    // Characters no file name on the desktops the documents go to may hold, and the ones
    // that act in a path, become '_'; line breaks and tabs become spaces; control and
    // formatting characters (direction overrides among them) and non-characters go.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        // Spaces are tested first because tabs and line breaks are control characters as well; the
        // next test would drop them and run two words together. simplified() below then reduces
        // runs of spaces to one.
        if (c.isSpace())
            safe += u' ';
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c.isNonCharacter())
            continue;
        else if (forbidden.contains(c))
            safe += u'_';
        else
            safe += c;
    }
    safe = safe.simplified();
    // No hidden file, no "." or "..": leading dots go, and so do trailing dots and spaces,
    // which some file systems drop.
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    // Room for " (99).docx" within the 255 bytes a file name may take, in UTF-8, cut at a
    // whole character (a surrogate pair stays together).
    constexpr int MaxBytes = 200;
    // Measured in UTF-8 bytes, not in characters: 150 Cyrillic letters take 300 bytes and are cut
    // to 100. A low surrogate at the end is removed together with its partner, since half a pair
    // is no valid character.
    while (safe.toUtf8().size() > MaxBytes) {
        int cut = safe.size() - 1;
        if (cut > 0 && safe.at(cut).isLowSurrogate())
            --cut;
        safe.truncate(cut);
    }
    // Comes after the cut, which may itself have left a dot or a space at the end.
    while (!safe.isEmpty() && (safe.endsWith(u'.') || safe.endsWith(u' ')))
        safe.chop(1);
    return safe.trimmed();
}

QString newShownPath(const QString &name, const QString &suffix)
{
    const QDir folder(outputFolder());
    // mkpath() creates missing parent folders too and succeeds when the folder is already there,
    // so an error here means that it really could not be made.
    if (!folder.mkpath(QStringLiteral(".")))
        throw DolmiraError(Text("sMsgFolderNotCreated").arg(QDir::toNativeSeparators(folder.path())));
    const QString stem = fileSafeStem(name);
    // A title that leaves nothing usable is replaced by the program's name with date and time. The
    // time is written with dots because a colon would be turned into '_' by freePath().
    return freePath(folder.path(), stem.isEmpty() ? QStringLiteral("Dolmira ") +
                                                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"))
                                                   : stem,
                    suffix);
}

// Finds a name not yet taken in the folder, without creating the file. The name is cleaned here
// too, for callers that pass a raw title; it should leave something after cleaning, or the file
// would be named by its extension alone.
QString freePath(const QString &folder, const QString &name, const QString &suffix)
{
    const QDir dir(folder);
    const QString stem = fileSafeStem(name);
    QString file = stem + u'.' + suffix;
    // Counting starts at 2, as the plain name is the first: with "Act.docx" and "Act (2).docx"
    // present, the result is "Act (3).docx". An existing file is therefore never chosen.
    for (int n = 2; dir.exists(file); ++n)
        file = QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(suffix);
    return dir.filePath(file);
}

} // namespace WordEngine
