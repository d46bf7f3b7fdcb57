#pragma once

// The Writer layer's tables: the collection, rows, columns, cells and borders.

#include "office/uOpenOfficeCollection.h"
#include "office/uOpenOfficeCursors.h"

// The suite's name of the cell at a 0-based column and row: A1, C10, and for columns from 26
// on the names Writer itself gives (a..z, then AA, AB, ...).
QString CellNameFromPosition(int Col, int Row);

// Characters a paragraph of a Writer table cell is given at most by WriterCellText.
constexpr qsizetype MaxWriterCellParagraph = 2000;

// A text for a Writer table cell, as paragraphs of at most MaxWriterCellParagraph characters.
// The office lays out one paragraph of a cell in time that grows with the square of its length
// (a 300,000-character description takes it minutes), several short ones in time that grows
// with their sum. A long text is parted at the last space of each stretch, the space giving
// way to the paragraph break, so the words and their order stay; a stretch without a space is
// parted where it ends (never inside a surrogate pair). Texts within the limit come back as
// they are. The text is expected free of breaks of its own (as DocumentText leaves it).
QString WriterCellText(const QString &text);

class TOOWriterTableRow {
public:
    virtual ~TOOWriterTableRow() = default;
    virtual void ReleaseObjects();
    qint32 GetSeparator(int Num) const;
    void SetSeparator(int Num, qint32 Value);

private:
    template <typename>
    friend class TOOCollection;
    void pointAt(const OleObject &, const OleObject &row) { FRowObj = row; }
    OleObject FRowObj;

public:
    TOOProperty<TOpenColor> BackColor{&FRowObj, "BackColor"};
    TOOProperty<bool> BackColorTransparent{&FRowObj, "BackTransparent"};
    TOOProperty<qint32> Height{&FRowObj, "Height"};
    TOOProperty<bool> AutoHeight{&FRowObj, "IsAutoHeight"};
};

// The rows of a table: its GetRows.
class TOOWriterTableRows : public TOOCollection<TOOWriterTableRow> {
public:
    TOOWriterTableRows() : TOOCollection("GetRows") {}
    TOOWriterTableRow &GetRow(int Index) { return item(Index); }
    // Count is passed to the suite as it is.
    void Append(int Count);
    // Nothing happens for a Count of 0 or less.
    void Insert(int Index, int Count);
    void Delete(int Index, int Count);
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

class TOOBaseCell {
public:
    TOOBaseCell() = default;
    virtual ~TOOBaseCell() = default;
    TOOBaseCell(const TOOBaseCell &) = delete;
    TOOBaseCell &operator=(const TOOBaseCell &) = delete;
    virtual void ReleaseObjects();
    // Characters and paragraphs of the cell (a Writer cell: of its table cursor).
    virtual TOOCharProperties &Font();
    virtual TOOParaProperties &Para();
    TOOBorder &Border();
    // The number-format key of the cell (see TOONumberFormats).
    TOOProperty<qint32> Format{&FCellObj, "NumberFormat"};

protected:
    friend class TOOTable;
    TOOCharProperties FFont;
    TOOParaProperties FPara;
    TOOBorder FBorder;
    OleObject FCellObj;
};

class TOOWriterBaseCell : public TOOBaseCell {
public:
    void ReleaseObjects() override;
    TOOCharProperties &Font() override;
    TOOParaProperties &Para() override;
    TOOProperty<TOpenColor> BackColor{&FCellObj, "BackColor"};
    TOOProperty<bool> BackColorTransparent{&FCellObj, "BackTransparent"};
    TOOProperty<TOpenFVO> VertAlignment{&FCellObj, "VertOrient"};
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
    // LeftMargin, RightMargin, TopMargin, BottomMargin of the table.
    TOOMargin &Margin();

private:
    template <typename>
    friend class TOOCollection;
    // A table keeps no parent: it is reached through its own object alone.
    void pointAt(const OleObject &, const OleObject &table) { FTableObj = table; }
    TOOWriterCellRange &pointRange(const OleObject &range, const QString &cursorName, const QString &endName);

    std::unique_ptr<TOOWriterTableRows> FRows;
    std::unique_ptr<TOOWriterTableColumns> FColumns;
    std::unique_ptr<TOOWriterCell> FCell;
    std::unique_ptr<TOOWriterCellRange> FCellRange;
    OleObject FTableObj;
    std::unique_ptr<TOOTableBorder> FTableBorder;
    std::unique_ptr<TOOTextTableCursor> FTextTableCursor;
    std::unique_ptr<TOOMargin> FMargin;
    QString FOldName;

public:
    TOOProperty<bool> RepeatHeadline{&FTableObj, "RepeatHeadline"};
    TOOProperty<TOpenColor> BackColor{&FTableObj, "BackColor"};
    TOOProperty<bool> BackColorTransparent{&FTableObj, "BackTransparent"};
    TOOProperty<TOpenShadowFormat> ShadowFormat{&FTableObj, "ShadowFormat"};
    TOOProperty<TOpenBT> BreakType{&FTableObj, "BreakType"};
    TOOProperty<TOpenFHO> HoriOrient{&FTableObj, "HoriOrient"};
    TOOProperty<bool> KeepTogether{&FTableObj, "KeepTogether"};
    TOOProperty<bool> Split{&FTableObj, "Split"};
    TOOProperty<qint32> PageNumberOffset{&FTableObj, "PageNumberOffset"};
    TOOProperty<QString> PageDescName{&FTableObj, "PageDescName"};
    TOOProperty<qint32> HeaderRowCount{&FTableObj, "HeaderRowCount"};
    TOOProperty<qint32> Width{&FTableObj, "Width"};
    TOOProperty<qint32> RelativeWidth{&FTableObj, "RelativeWidth"};
    TOOProperty<bool> IsWidthRelative{&FTableObj, "IsWidthRelative"};
};

// The document's text tables: its GetTextTables.
class TOOTables : public TOOCollection<TOOTable> {
public:
    TOOTables() : TOOCollection("GetTextTables") {}
    TOOTable &GetTable(int Index) { return item(Index); }
    TOOTable &GetTableByName(const QString &TableName) { return item(TableName); }
    // A table of Rows x Cols at the cursor, which must be a Writer cursor. An empty name
    // leaves the suite's own.
    void Insert(int Cols, int Rows, const QString &TableName, const TOOBaseCursor &Cursor);
    using TOOCollection::IsExist;
    void DeleteByIndex(int Index);
    void DeleteByName(const QString &TableName);
};
