#pragma once

#include "uAutomation.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

// LibreOffice Writer as an object layer, driven by member name through the automation class
// "com.sun.star.ServiceManager".
//
// How every class of the layer behaves:
// - A parent makes each child wrapper once and owns it. An accessor points the child at the
//   parent's current UNO object and returns that same instance; an item accessor (GetTable,
//   GetCell, GetRow, ...) re-points the collection's one item wrapper. A caller never keeps
//   two items of one collection at once and never frees what an accessor returns.
// - ReleaseObjects empties a wrapper's own references, then those of its children.
// - Enumerations pass as ordinals, Booleans as Booleans, lengths in the suite's units.
//   Colours are 0x00BBGGRR here (red in the lowest byte) and 0x00RRGGBB in the suite.
// - The layer's own checks throw DolmiraError with a fixed English message; the suite's
//   errors reach the caller unchanged as DolmiraError with the suite's message.

// A set of flags of an enumeration: one bit per value, the first value in the lowest bit.
template <typename E>
class TOpenSet {
public:
    constexpr TOpenSet() = default;
    constexpr TOpenSet(std::initializer_list<E> values)
    {
        for (E value : values)
            m_bits |= 1u << unsigned(value);
    }
    static constexpr TOpenSet fromBits(unsigned bits)
    {
        TOpenSet set;
        set.m_bits = bits;
        return set;
    }
    constexpr bool contains(E value) const { return m_bits & (1u << unsigned(value)); }
    constexpr unsigned bits() const { return m_bits; }

private:
    unsigned m_bits = 0;
};

enum TOpenOMValue { oomHidden, oomAsTemplate, oomReadOnly };
using TOpenOM = TOpenSet<TOpenOMValue>;
// The suite's macro execution modes 0-9.
enum TOpenMM {
    ommNever, ommList, ommAlways, ommConfig, ommAlwaysNoWarn, ommConfigReject, ommConfigApprove,
    ommListNoWarn, ommListSignedWarn, ommListSignedNoWarn
};
enum TOpenIP { oipCurrent, oipEnd, oipEndNewPage };
enum TOpenSPValue { ospWholeWords, ospCaseSensitive, ospBackwards, ospRegExp };
using TOpenSP = TOpenSet<TOpenSPValue>;
enum TOpenRPValue { orpWholeWords, orpCaseSensitive };
using TOpenRP = TOpenSet<TOpenRPValue>;
enum TOpenBT { obtNone, obtColumnBefore, obtColumnAfter, obtColumnBoth, obtPageBefore, obtPageAfter, obtPageBoth };
enum TOpenSF { osfNone, osfTopLeft, osfTopRight, osfBottomLeft, osfBottomRight };
enum TOpenFHO { ofhoNone, ofhoRight, ofhoCenter, ofhoLeft, ofhoInside, ofhoOutside, ofhoFull, ofhoLeftWidth };
enum TOpenFVO {
    ofvoNone, ofvoTop, ofvoCenter, ofvoBottom, ofvoCharTop, ofvoCharCenter, ofvoCharBottom, ofvoLineTop,
    ofvoLineCenter, ofvoLineBottom
};
// Whether a cursor may stand for a Writer text position (insertions, copied positions).
enum TOpenCT { octOther, octWriter };
// Which header or footer text a page-style cursor is placed in.
enum TOpenWH { owhNone, owhHeader, owhLeftPageHeader, owhRightPageHeader, owhFooter, owhLeftPageFooter, owhRightPageFooter };
// Content type of a table cell, in the suite's order.
enum TOpenDT { odtEmpty, odtNumber, odtText, odtFormula };
// Which lines TOOTableBorder::SetAll draws.
enum TOpenTB { otbNone, otbOuter, otbOuterHori, otbOuterVert, otbOuterHoriVert };

// 0x00BBGGRR.
using TOpenColor = quint32;

struct TOpenLocale {
    QString Language, Country, Variant;
    friend bool operator==(const TOpenLocale &, const TOpenLocale &) = default;
};

// Travels as com.sun.star.table.BorderLine.
struct TOpenBorderLine {
    TOpenColor Color = 0;
    qint32 InnerLineWidth = 0;
    qint32 OuterLineWidth = 0;
    qint32 LineDistance = 0;
    friend bool operator==(const TOpenBorderLine &, const TOpenBorderLine &) = default;
};

// Travels as com.sun.star.table.ShadowFormat.
struct TOpenShadowFormat {
    TOpenSF Location = osfNone;
    qint32 ShadowWidth = 0;
    bool IsTransparent = false;
    TOpenColor Color = 0;
    friend bool operator==(const TOpenShadowFormat &, const TOpenShadowFormat &) = default;
};

// The file URL the suite knows a file by. Relative paths are taken from the working folder.
// The conversion is the office SDK's own once its UNO server is registered, so that a URL
// made here equals the one the suite reports for the same file.
QString PathToFileURL(const QString &Path);
// Installs the conversion PathToFileURL uses (the UNO server does).
void SetFileUrlConverter(std::function<QString(const QString &path)> converter);

// A com.sun.star.beans.PropertyValue made through the service manager.
OleObject NewPropertyValue(const OleObject &ServiceManager, const QString &Name, const OleVariant &Value);

// The automation class of the suite.
inline constexpr auto OpenOfficeProgId = "com.sun.star.ServiceManager";

class TOOTables;
class TOOModelCursor;
class TOOViewCursor;

// The connection to the running suite and the one document bound to it.
class TOpenOffice {
public:
    TOpenOffice();
    // Drops the references; closes nothing and leaves the suite running.
    virtual ~TOpenOffice();
    TOpenOffice(const TOpenOffice &) = delete;
    TOpenOffice &operator=(const TOpenOffice &) = delete;

    virtual void ReleaseObjects();
    // Binds the open document of that file, or loads it (a new document when FileName is
    // empty) in a new frame.
    virtual void OpenDocument(const QString &FileName, TOpenOM OpenMode, TOpenMM Macro);
    virtual void SaveDocument(const QString &FileName, const QString &FileType) = 0;
    // Stores a PDF copy; ".pdf" is appended unless the name ends in it.
    virtual void ExportToPDF(const QString &FileName);

    // True while the suite's desktop is held. Writing true connects and never throws: a
    // suite that cannot be reached leaves it false. Writing false releases the document only.
    bool Connect() const { return !FDesktop.isNull(); }
    void SetConnect(bool Value);
    bool Visible() const;
    void SetVisible(bool Value);
    bool Modified() const;
    void SetModified(bool Value);
    TOpenLocale DocLocale() const;
    void SetDocLocale(const TOpenLocale &Value);

    // Binds the document of that file when the suite has it open.
    bool ConnectTo(const QString &FileName);
    // Closes the document; ends the suite when that was its last frame.
    void CloseDocument();
    void ShowPreview();
    void ClosePreview();
    void ExecMacro(const QString &MacroName);

protected:
    QString FNewName;
    QString FProgType;
    OleObject FDesktop;
    OleObject FDocument;

private:
    void dispatch(const OleObject &frame, const QString &command);
};

// A Writer document.
class TOOWriter : public TOpenOffice {
public:
    TOOWriter();
    ~TOOWriter() override;

    void ReleaseObjects() override;
    // As the inherited one; afterwards both cursors stand at the end of the document.
    void OpenDocument(const QString &FileName, TOpenOM OpenMode, TOpenMM Macro) override;
    // Stores as a Writer file (.odt) or, for FileType "Word97" or a .doc name, a Word 97 file.
    void SaveDocument(const QString &FileName, const QString &FileType) override;
    void InsertDocument(const QString &FileName, TOpenIP InsertPosition);
    // A new search from the start; the match is selected in the model cursor.
    bool FindFirst(const QString &SearchString, TOpenSP Param);
    bool FindNext();
    // Replaces every match literally; how many is not reported.
    void ReplaceAll(const QString &SearchString, const QString &ReplaceString, TOpenRP Param);
    qint32 PageCount() const;

    TOOTables &Tables();
    TOOModelCursor &ModelCursor();
    TOOViewCursor &ViewCursor();

private:
    // Selects the last match in the model cursor; a failure there is no failure of the search.
    bool found();

    OleObject FSD;
    OleObject FSF;
    std::unique_ptr<TOOTables> FTables;
    std::unique_ptr<TOOModelCursor> FModelCursor;
    std::unique_ptr<TOOViewCursor> FViewCursor;
};

// ---- Cursors ----

class TOOBaseCursor {
public:
    TOOBaseCursor() = default;
    virtual ~TOOBaseCursor() = default;
    TOOBaseCursor(const TOOBaseCursor &) = delete;
    TOOBaseCursor &operator=(const TOOBaseCursor &) = delete;

    virtual void ReleaseObjects();
    virtual void GotoEnd(bool Expand);

    bool GoLeft(int Count, bool Expand);
    bool GoRight(int Count, bool Expand);
    bool GoUp(int Count, bool Expand);
    bool GoDown(int Count, bool Expand);
    void GotoStart(bool Expand);
    TOpenCT CursorType() const { return FCursorType; }

protected:
    friend class TOOWriter;
    friend class TOOTables;
    friend class TOOTable;
    friend class TOOModelCursor;
    friend class TOOViewCursor;

    OleObject FDocument;
    TOpenCT FCursorType = octOther;
    OleObject FCursorObj;
};

class TOOBaseTextCursor : public TOOBaseCursor {
public:
    // Moves to the end; without Expand the cursor ends collapsed there.
    void GotoEnd(bool Expand) override;
    QString Text() const;
    void SetText(const QString &Value);
    void CollapseToStart();
    void CollapseToEnd();
    bool IsCollapsed() const;
};

class TOOTextCursor : public TOOBaseTextCursor {
public:
    TOOTextCursor() { FCursorType = octWriter; }

    TOpenBT BreakType() const;
    void SetBreakType(TOpenBT Value);
    void InsertDateTime(bool IsFixed, bool IsDate, int Format, int Adjust);
    void InsertPageNumber();
    void InsertPageCount();

private:
    void insertField(const OleObject &field);
    void insertNumberField(const QString &service);
};

// A cursor of the document model, invisible to the user.
class TOOModelCursor : public TOOTextCursor {
public:
    // Spans what the other cursor spans; it must be a Writer cursor.
    void SyncFrom(const TOOBaseCursor &Cursor);
    bool GotoNextWord(bool Expand);
    bool GotoPreviousWord(bool Expand);
    bool GotoStartOfWord(bool Expand);
    bool GotoEndOfWord(bool Expand);
    bool GotoNextSentence(bool Expand);
    bool GotoPreviousSentence(bool Expand);
    bool GotoStartOfSentence(bool Expand);
    bool GotoEndOfSentence(bool Expand);
    bool GotoNextParagraph(bool Expand);
    bool GotoPreviousParagraph(bool Expand);
    bool GotoStartOfParagraph(bool Expand);
    bool GotoEndOfParagraph(bool Expand);
    bool IsStartOfWord() const;
    bool IsEndOfWord() const;
    bool IsStartOfSentence() const;
    bool IsEndOfSentence() const;
    bool IsStartOfParagraph() const;
    bool IsEndOfParagraph() const;
    // A new cursor on the range's own text (the body, a cell, a frame) selecting the range.
    void SelectRange(const OleObject &Range);

private:
    bool move(const QString &member, bool Expand);
    bool ask(const QString &member) const;
};

// The cursor of the document's view: moving it moves the visible text cursor.
class TOOViewCursor : public TOOTextCursor {
public:
    QString PageStyleName() const;
    void SetPageStyleName(const QString &Value);
    qint32 PageNumber() const;
    void SyncFrom(const TOOBaseCursor &Cursor);
    bool JumpToPage(int PageNumber);
    bool JumpToFirstPage();
    bool JumpToLastPage();
    bool JumpToNextPage();
    bool JumpToPreviousPage();
    bool JumpToStartOfPage();
    bool JumpToEndOfPage();
    void GotoStartOfLine(bool Expand);
    void GotoEndOfLine(bool Expand);
    bool IsAtStartOfLine() const;
    bool IsAtEndOfLine() const;
};

// A cell cursor of a text table.
class TOOTextTableCursor : public TOOBaseCursor {
public:
    QString RangeName() const;
    bool GotoCellByName(const QString &CellName, bool Expand);
    bool MergeRange();
    bool SplitRange(int Count, bool Horizontal);
};

// ---- Tables ----

// The suite's name of the cell at a 0-based column and row: A1, C10, and for columns from 26
// on the names Writer itself gives (a..z, then AA, AB, ...).
QString CellNameFromPosition(int Col, int Row);

class TOOTable;
class TOOWriterTableRow;

class TOOTables {
public:
    TOOTables();
    virtual ~TOOTables();
    TOOTables(const TOOTables &) = delete;
    TOOTables &operator=(const TOOTables &) = delete;

    virtual void ReleaseObjects();
    qint32 Count() const;
    TOOTable &GetTable(int Index);
    TOOTable &GetTableByName(const QString &TableName);
    // A table of Rows x Cols at the cursor, which must be a Writer cursor. An empty name
    // leaves the suite's own.
    void Insert(int Cols, int Rows, const QString &TableName, const TOOBaseCursor &Cursor);
    bool IsExist(const QString &TableName) const;
    void DeleteByIndex(int Index);
    void DeleteByName(const QString &TableName);

private:
    friend class TOOWriter;
    OleObject tables() const;
    TOOTable &point(const OleObject &table);

    OleObject FDocument;
    std::unique_ptr<TOOTable> FTable;
};

class TOOWriterTableRows {
public:
    TOOWriterTableRows();
    virtual ~TOOWriterTableRows();
    TOOWriterTableRows(const TOOWriterTableRows &) = delete;
    TOOWriterTableRows &operator=(const TOOWriterTableRows &) = delete;

    virtual void ReleaseObjects();
    qint32 Count() const;
    TOOWriterTableRow &GetRow(int Index);
    // Count is passed to the suite as it is.
    void Append(int Count);
    // Nothing happens for a Count of 0 or less.
    void Insert(int Index, int Count);
    void Delete(int Index, int Count);

private:
    friend class TOOTable;
    OleObject FParentTableObj;
    std::unique_ptr<TOOWriterTableRow> FRow;
};

class TOOWriterTableColumns {
public:
    virtual ~TOOWriterTableColumns() = default;
    virtual void ReleaseObjects();
    qint32 Count() const;
    void Append(int Count);
    void Insert(int Index, int Count);
    void Delete(int Index, int Count);

private:
    friend class TOOTable;
    OleObject FParentTableObj;
};

class TOOWriterTableRow {
public:
    virtual ~TOOWriterTableRow() = default;
    virtual void ReleaseObjects();
    TOpenColor BackColor() const;
    void SetBackColor(TOpenColor Value);
    bool BackColorTransparent() const;
    void SetBackColorTransparent(bool Value);
    qint32 Height() const;
    void SetHeight(qint32 Value);
    bool AutoHeight() const;
    void SetAutoHeight(bool Value);
    qint32 GetSeparator(int Num) const;
    void SetSeparator(int Num, qint32 Value);

private:
    friend class TOOWriterTableRows;
    OleObject FRowObj;
};

class TOOBaseCell {
public:
    TOOBaseCell() = default;
    virtual ~TOOBaseCell() = default;
    TOOBaseCell(const TOOBaseCell &) = delete;
    TOOBaseCell &operator=(const TOOBaseCell &) = delete;
    virtual void ReleaseObjects();

protected:
    friend class TOOTable;
    OleObject FCellObj;
};

class TOOWriterBaseCell : public TOOBaseCell {
public:
    void ReleaseObjects() override;
    TOpenColor BackColor() const;
    void SetBackColor(TOpenColor Value);
    bool BackColorTransparent() const;
    void SetBackColorTransparent(bool Value);
    TOpenFVO VertAlignment() const;
    void SetVertAlignment(TOpenFVO Value);
    QString RangeName() const;
    bool Merge();
    bool Split(int Count, bool Horizontal);

protected:
    friend class TOOTable;
    // A text-table cursor on the same cell or range.
    OleObject FTTCursor;
};

class TOOWriterCell : public TOOWriterBaseCell {
public:
    TOpenDT DataType() const;
    QString AsText() const;
    void SetAsText(const QString &Value);
    double AsNumber() const;
    void SetAsNumber(double Value);
    // A date-time serial number: days since 30 December 1899, the time of day as the fraction.
    QDateTime AsDate() const;
    void SetAsDate(const QDateTime &Value);
    QString AsFormula() const;
    void SetAsFormula(const QString &Value);
};

class TOOWriterCellRange : public TOOWriterBaseCell {
public:
    // Rows of cell values.
    OleVariant AsArray() const;
    void SetAsArray(const OleVariant &Value);
};

class TOOTableBorder {
public:
    virtual ~TOOTableBorder() = default;
    virtual void ReleaseObjects();
    TOpenBorderLine Left() const;
    void SetLeft(const TOpenBorderLine &Value);
    TOpenBorderLine Right() const;
    void SetRight(const TOpenBorderLine &Value);
    TOpenBorderLine Top() const;
    void SetTop(const TOpenBorderLine &Value);
    TOpenBorderLine Bottom() const;
    void SetBottom(const TOpenBorderLine &Value);
    TOpenBorderLine Horizontal() const;
    void SetHorizontal(const TOpenBorderLine &Value);
    TOpenBorderLine Vertical() const;
    void SetVertical(const TOpenBorderLine &Value);
    // Every line at once: the outer four, and the inner ones as Lines says; the others empty.
    void SetAll(const TOpenBorderLine &Value, TOpenTB Lines);

private:
    friend class TOOTable;
    TOpenBorderLine line(const QString &name) const;
    void setLine(const QString &name, const TOpenBorderLine &Value);

    OleObject FTableBorderObj;
};

class TOOTable {
public:
    TOOTable();
    virtual ~TOOTable();
    TOOTable(const TOOTable &) = delete;
    TOOTable &operator=(const TOOTable &) = delete;

    virtual void ReleaseObjects();
    TOOWriterCell &GetCell(int Col, int Row);
    TOOWriterCell &GetCellByName(const QString &CellName);
    TOOWriterCellRange &GetCellRange(int StartCol, int StartRow, int EndCol, int EndRow);
    // A range such as "A1:C3".
    TOOWriterCellRange &GetCellRangeByName(const QString &CellRange);
    qint32 GetSeparator(int Num) const;
    void SetSeparator(int Num, qint32 Value);
    QString Name() const;
    void SetName(const QString &Value);
    // One cursor per table, made at A1 the first time and kept where its user left it.
    TOOTextTableCursor &TextTableCursor();
    TOOWriterTableRows &Rows();
    TOOWriterTableColumns &Columns();
    TOOTableBorder &TableBorder();

    bool RepeatHeadline() const;
    void SetRepeatHeadline(bool Value);
    TOpenColor BackColor() const;
    void SetBackColor(TOpenColor Value);
    bool BackColorTransparent() const;
    void SetBackColorTransparent(bool Value);
    TOpenShadowFormat ShadowFormat() const;
    void SetShadowFormat(const TOpenShadowFormat &Value);
    TOpenBT BreakType() const;
    void SetBreakType(TOpenBT Value);
    TOpenFHO HoriOrient() const;
    void SetHoriOrient(TOpenFHO Value);
    bool KeepTogether() const;
    void SetKeepTogether(bool Value);
    bool Split() const;
    void SetSplit(bool Value);
    qint32 PageNumberOffset() const;
    void SetPageNumberOffset(qint32 Value);
    QString PageDescName() const;
    void SetPageDescName(const QString &Value);
    qint32 HeaderRowCount() const;
    void SetHeaderRowCount(qint32 Value);
    qint32 Width() const;
    void SetWidth(qint32 Value);
    qint32 RelativeWidth() const;
    void SetRelativeWidth(qint32 Value);
    bool IsWidthRelative() const;
    void SetIsWidthRelative(bool Value);

private:
    friend class TOOTables;
    TOOWriterCellRange &pointRange(const OleObject &range, const QString &cursorName, const QString &endName);

    std::unique_ptr<TOOWriterTableRows> FRows;
    std::unique_ptr<TOOWriterTableColumns> FColumns;
    std::unique_ptr<TOOWriterCell> FCell;
    std::unique_ptr<TOOWriterCellRange> FCellRange;
    OleObject FTableObj;
    std::unique_ptr<TOOTableBorder> FTableBorder;
    std::unique_ptr<TOOTextTableCursor> FTextTableCursor;
    QString FOldName;
};
