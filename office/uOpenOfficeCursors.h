#pragma once

// The Writer layer's text cursors: the model cursor, the view cursor and a table's cursor.

#include "office/uOpenOfficeFormat.h"

namespace oo {
struct Access;
}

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
    // The characters and paragraphs under the cursor.
    TOOCharProperties &Font();
    TOOParaProperties &Para();

protected:
    // The layer's own classes place and read the suite's cursor through oo::Access.
    friend struct oo::Access;

    OleObject FDocument;
    TOpenCT FCursorType = octOther;
    TOOCharProperties FFont;
    TOOParaProperties FPara;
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
