// The Writer layer's text cursors.
#include "office/uOpenOffice.h"
#include "office/uOpenOfficeShared.h"

namespace {

// The names the office is called by: services, members and properties.
using UnoName = QString;
using namespace oo;

} // namespace

// Drives the suite's text, view and table cursors through FCursorObj, turning each move or query
// into a UNO call and passing its answer back. Whoever owns a cursor sets FCursorObj, and also
// FDocument if fields are to be inserted, before the methods are used. Copying a position from one
// cursor to another goes through SpanLike, after a check of the cursor's type. Font and Para are
// groups repointed at the current cursor object whenever they are asked for, because SelectRange
// can replace that object.
void oo::RequireWriterCursor(const TOOBaseCursor &cursor)
{
    // The type starts as octOther and TOOTextCursor's constructor changes it to octWriter, so a
    // table's cell cursor, which leaves it alone, is refused here.
    if (cursor.CursorType() == octOther)
        Fail(NotWriterCursor);
}

// The two groups hold copies of the cursor reference, so they are released too; otherwise the
// suite's cursor would outlive this call.
void TOOBaseCursor::ReleaseObjects()
{
    FCursorObj = OleObject();
    FDocument = OleObject();
    FFont.ReleaseObjects();
    FPara.ReleaseObjects();
}

TOOCharProperties &TOOBaseCursor::Font() { return oo::PointedAt(FFont, FCursorObj); }

TOOParaProperties &TOOBaseCursor::Para() { return oo::PointedAt(FPara, FCursorObj); }

void TOOBaseCursor::GotoEnd(bool Expand) { FCursorObj.call(UnoName("GotoEnd"), {Expand}); }

// For a text cursor, false can still mean that it moved part of the way: asked for 5 characters
// with 3 left, it goes 3 and reports false.
bool TOOBaseCursor::GoLeft(int Count, bool Expand) { return FCursorObj.call(UnoName("GoLeft"), {Count, Expand}).toBool(); }

bool TOOBaseCursor::GoRight(int Count, bool Expand) { return FCursorObj.call(UnoName("GoRight"), {Count, Expand}).toBool(); }

// Moving up or down needs a view cursor or a table's cell cursor; the suite's model text cursor
// knows no lines and has no such member.
bool TOOBaseCursor::GoUp(int Count, bool Expand) { return FCursorObj.call(UnoName("GoUp"), {Count, Expand}).toBool(); }

bool TOOBaseCursor::GoDown(int Count, bool Expand) { return FCursorObj.call(UnoName("GoDown"), {Count, Expand}).toBool(); }

void TOOBaseCursor::GotoStart(bool Expand) { FCursorObj.call(UnoName("GotoStart"), {Expand}); }

void TOOBaseTextCursor::GotoEnd(bool Expand)
{
    FCursorObj.call(UnoName("GotoEnd"), {Expand});
    if (!Expand)
        FCursorObj.call(UnoName("CollapseToEnd"));
}

QString TOOBaseTextCursor::Text() const { return FCursorObj.call(UnoName("GetString")).toString(); }

// Replaces whatever the cursor spans. On a collapsed cursor nothing is replaced, so the text is
// simply inserted.
void TOOBaseTextCursor::SetText(const QString &Value) { FCursorObj.call(UnoName("SetString"), {Value}); }

void TOOBaseTextCursor::CollapseToStart() { FCursorObj.call(UnoName("CollapseToStart")); }

void TOOBaseTextCursor::CollapseToEnd() { FCursorObj.call(UnoName("CollapseToEnd")); }

bool TOOBaseTextCursor::IsCollapsed() const { return FCursorObj.call(UnoName("IsCollapsed")).toBool(); }

// The enumeration travels as a plain integer both ways, so TOpenBT's values have to agree with the
// suite's own.
TOpenBT TOOTextCursor::BreakType() const { return TOpenBT(FCursorObj.get(UnoName("BreakType")).toInt()); }

void TOOTextCursor::SetBreakType(TOpenBT Value) { FCursorObj.set(UnoName("BreakType"), int(Value)); }

void TOOTextCursor::insertField(const OleObject &field)
{
    // The cursor's own text does the inserting, so the field also works in a cell, frame or
    // header. With absorb false, selected text is kept.
    FCursorObj.call(UnoName("GetText")).toObject().call(UnoName("InsertTextContent"), {FCursorObj, field, false});
}

void TOOTextCursor::InsertDateTime(bool IsFixed, bool IsDate, int Format, int Adjust)
{
    const OleObject field = FDocument.call(UnoName("CreateInstance"), {UnoName("com.sun.star.text.TextField.DateTime")}).toObject();
    // Set outside the try: if the choice between date and time is refused, the exception leaves
    // the method and no field is inserted.
    field.call(UnoName("SetPropertyValue"), {UnoName("IsDate"), IsDate});
    // The first refusal ends the whole group. If NumberFormat is rejected, IsFixed and Adjust are
    // not attempted and keep the field's defaults.
    try {
        field.call(UnoName("SetPropertyValue"), {UnoName("NumberFormat"), Format});
        field.call(UnoName("SetPropertyValue"), {UnoName("IsFixed"), IsFixed});
        field.call(UnoName("SetPropertyValue"), {UnoName("Adjust"), Adjust});
    } catch (const std::exception &) {
        // The field goes in with what the suite accepted.
    }
    insertField(field);
}

void TOOTextCursor::insertNumberField(const QString &service)
{
    // FDocument creates the field, so it must have been set on this cursor beforehand.
    const OleObject field = FDocument.call(UnoName("CreateInstance"), {service}).toObject();
    field.call(UnoName("SetPropertyValue"), {UnoName("NumberingType"), 4}); // arabic numbers
    insertField(field);
}

void TOOTextCursor::InsertPageNumber() { insertNumberField(UnoName("com.sun.star.text.TextField.PageNumber")); }

void TOOTextCursor::InsertPageCount() { insertNumberField(UnoName("com.sun.star.text.TextField.PageCount")); }

namespace {

// Makes `target` span what `source` spans.
void SpanLike(const OleObject &target, const OleObject &source)
{
    // Moving without expanding drops the target's old selection; the second call then stretches it
    // to the end. For a source over 10 to 25 the target stands at 10, then spans 10 to 25. The
    // source must be a different cursor, since the first move would collapse it too.
    target.call(UnoName("GotoRange"), {source.call(UnoName("GetStart")), false});
    target.call(UnoName("GotoRange"), {source.call(UnoName("GetEnd")), true});
}

} // namespace

void TOOModelCursor::SyncFrom(const TOOBaseCursor &Cursor)
{
    // Stricter than RequireWriterCursor: any type but octWriter is refused, not just octOther.
    if (Cursor.CursorType() != octWriter)
        Fail(NotWriterCursor);
    // A model cursor is tied to the text it was created on, so both cursors have to be in the same
    // text. SelectRange is the way into another one.
    SpanLike(FCursorObj, Access::cursor(Cursor));
}

// Shared by the word, sentence and paragraph moves, whose UNO members all take the single Expand
// flag and answer with a boolean.
bool TOOModelCursor::move(const QString &member, bool Expand) { return FCursorObj.call(member, {Expand}).toBool(); }

bool TOOModelCursor::ask(const QString &member) const { return FCursorObj.call(member).toBool(); }

bool TOOModelCursor::GotoNextWord(bool Expand) { return move(UnoName("GotoNextWord"), Expand); }
bool TOOModelCursor::GotoPreviousWord(bool Expand) { return move(UnoName("GotoPreviousWord"), Expand); }
bool TOOModelCursor::GotoStartOfWord(bool Expand) { return move(UnoName("GotoStartOfWord"), Expand); }
bool TOOModelCursor::GotoEndOfWord(bool Expand) { return move(UnoName("GotoEndOfWord"), Expand); }
bool TOOModelCursor::GotoNextSentence(bool Expand) { return move(UnoName("GotoNextSentence"), Expand); }
bool TOOModelCursor::GotoPreviousSentence(bool Expand) { return move(UnoName("GotoPreviousSentence"), Expand); }
bool TOOModelCursor::GotoStartOfSentence(bool Expand) { return move(UnoName("GotoStartOfSentence"), Expand); }
bool TOOModelCursor::GotoEndOfSentence(bool Expand) { return move(UnoName("GotoEndOfSentence"), Expand); }
bool TOOModelCursor::GotoNextParagraph(bool Expand) { return move(UnoName("GotoNextParagraph"), Expand); }
bool TOOModelCursor::GotoPreviousParagraph(bool Expand) { return move(UnoName("GotoPreviousParagraph"), Expand); }
bool TOOModelCursor::GotoStartOfParagraph(bool Expand) { return move(UnoName("GotoStartOfParagraph"), Expand); }
bool TOOModelCursor::GotoEndOfParagraph(bool Expand) { return move(UnoName("GotoEndOfParagraph"), Expand); }
bool TOOModelCursor::IsStartOfWord() const { return ask(UnoName("IsStartOfWord")); }
bool TOOModelCursor::IsEndOfWord() const { return ask(UnoName("IsEndOfWord")); }
bool TOOModelCursor::IsStartOfSentence() const { return ask(UnoName("IsStartOfSentence")); }
bool TOOModelCursor::IsEndOfSentence() const { return ask(UnoName("IsEndOfSentence")); }
bool TOOModelCursor::IsStartOfParagraph() const { return ask(UnoName("IsStartOfParagraph")); }
bool TOOModelCursor::IsEndOfParagraph() const { return ask(UnoName("IsEndOfParagraph")); }

void TOOModelCursor::SelectRange(const OleObject &Range)
{
    // The old cursor is let go before the new one is requested, so if the range yields no text
    // this object is left without a cursor, not at its former place.
    FCursorObj = OleObject();
    FCursorObj = Range.call(UnoName("GetText")).toObject().call(UnoName("CreateTextCursor")).toObject();
    // A newly created cursor does not select the range yet, so it still has to be spread over it.
    // Groups obtained earlier from Font or Para stay on the old cursor until they are asked for
    // again.
    SpanLike(FCursorObj, Range);
}

QString TOOViewCursor::PageStyleName() const { return FCursorObj.get(UnoName("PageStyleName")).toString(); }

// Reading and writing use different properties because PageStyleName is read-only in the suite.
// Setting PageDescName starts a new page with that style at the cursor's paragraph.
void TOOViewCursor::SetPageStyleName(const QString &Value) { FCursorObj.set(UnoName("PageDescName"), Value); }

qint32 TOOViewCursor::PageNumber() const { return FCursorObj.call(UnoName("GetPage")).toInt(); }

// Moves the cursor the user sees, so the selection in the window is replaced by the other cursor's
// span.
void TOOViewCursor::SyncFrom(const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    SpanLike(FCursorObj, Access::cursor(Cursor));
}

bool TOOViewCursor::JumpToPage(int PageNumber) { return FCursorObj.call(UnoName("JumpToPage"), {PageNumber}).toBool(); }
bool TOOViewCursor::JumpToFirstPage() { return FCursorObj.call(UnoName("JumpToFirstPage")).toBool(); }
bool TOOViewCursor::JumpToLastPage() { return FCursorObj.call(UnoName("JumpToLastPage")).toBool(); }
bool TOOViewCursor::JumpToNextPage() { return FCursorObj.call(UnoName("JumpToNextPage")).toBool(); }
bool TOOViewCursor::JumpToPreviousPage() { return FCursorObj.call(UnoName("JumpToPreviousPage")).toBool(); }
bool TOOViewCursor::JumpToStartOfPage() { return FCursorObj.call(UnoName("JumpToStartOfPage")).toBool(); }
bool TOOViewCursor::JumpToEndOfPage() { return FCursorObj.call(UnoName("JumpToEndOfPage")).toBool(); }
// Lines exist only in the laid-out view, which is why these moves belong to the view cursor. The
// suite returns nothing for them, so there is no success flag to pass on.
void TOOViewCursor::GotoStartOfLine(bool Expand) { FCursorObj.call(UnoName("GotoStartOfLine"), {Expand}); }
void TOOViewCursor::GotoEndOfLine(bool Expand) { FCursorObj.call(UnoName("GotoEndOfLine"), {Expand}); }
bool TOOViewCursor::IsAtStartOfLine() const { return FCursorObj.call(UnoName("IsAtStartOfLine")).toBool(); }
bool TOOViewCursor::IsAtEndOfLine() const { return FCursorObj.call(UnoName("IsAtEndOfLine")).toBool(); }

QString TOOTextTableCursor::RangeName() const { return FCursorObj.call(UnoName("GetRangeName")).toString(); }

// With Expand the starting cell stays the other corner of the selection: from A1, going to B2
// selects four cells, ready for MergeRange or SplitRange.
bool TOOTextTableCursor::GotoCellByName(const QString &CellName, bool Expand)
{
    return FCursorObj.call(UnoName("GotoCellByName"), {CellName, Expand}).toBool();
}

bool TOOTextTableCursor::MergeRange() { return FCursorObj.call(UnoName("MergeRange")).toBool(); }

// Acts on the cells now selected, and Count applies to each of them, not to the range as a whole.
bool TOOTextTableCursor::SplitRange(int Count, bool Horizontal)
{
    return FCursorObj.call(UnoName("SplitRange"), {Count, Horizontal}).toBool();
}
