// The Writer layer's text cursors.
#include "office/uOpenOffice.h"
#include "office/uOpenOfficeShared.h"

namespace {

using S = QString;
using namespace oo;

} // namespace

void oo::RequireWriterCursor(const TOOBaseCursor &cursor)
{
    if (cursor.CursorType() == octOther)
        Fail(NotWriterCursor);
}

void TOOBaseCursor::ReleaseObjects()
{
    FCursorObj = OleObject();
    FDocument = OleObject();
    FFont.ReleaseObjects();
    FPara.ReleaseObjects();
}

TOOCharProperties &TOOBaseCursor::Font() { return oo::PointedAt(FFont, FCursorObj); }

TOOParaProperties &TOOBaseCursor::Para() { return oo::PointedAt(FPara, FCursorObj); }

void TOOBaseCursor::GotoEnd(bool Expand) { FCursorObj.call(S("GotoEnd"), {Expand}); }

bool TOOBaseCursor::GoLeft(int Count, bool Expand) { return FCursorObj.call(S("GoLeft"), {Count, Expand}).toBool(); }

bool TOOBaseCursor::GoRight(int Count, bool Expand) { return FCursorObj.call(S("GoRight"), {Count, Expand}).toBool(); }

bool TOOBaseCursor::GoUp(int Count, bool Expand) { return FCursorObj.call(S("GoUp"), {Count, Expand}).toBool(); }

bool TOOBaseCursor::GoDown(int Count, bool Expand) { return FCursorObj.call(S("GoDown"), {Count, Expand}).toBool(); }

void TOOBaseCursor::GotoStart(bool Expand) { FCursorObj.call(S("GotoStart"), {Expand}); }

void TOOBaseTextCursor::GotoEnd(bool Expand)
{
    FCursorObj.call(S("GotoEnd"), {Expand});
    if (!Expand)
        FCursorObj.call(S("CollapseToEnd"));
}

QString TOOBaseTextCursor::Text() const { return FCursorObj.call(S("GetString")).toString(); }

void TOOBaseTextCursor::SetText(const QString &Value) { FCursorObj.call(S("SetString"), {Value}); }

void TOOBaseTextCursor::CollapseToStart() { FCursorObj.call(S("CollapseToStart")); }

void TOOBaseTextCursor::CollapseToEnd() { FCursorObj.call(S("CollapseToEnd")); }

bool TOOBaseTextCursor::IsCollapsed() const { return FCursorObj.call(S("IsCollapsed")).toBool(); }

TOpenBT TOOTextCursor::BreakType() const { return TOpenBT(FCursorObj.get(S("BreakType")).toInt()); }

void TOOTextCursor::SetBreakType(TOpenBT Value) { FCursorObj.set(S("BreakType"), int(Value)); }

void TOOTextCursor::insertField(const OleObject &field)
{
    FCursorObj.call(S("GetText")).toObject().call(S("InsertTextContent"), {FCursorObj, field, false});
}

void TOOTextCursor::InsertDateTime(bool IsFixed, bool IsDate, int Format, int Adjust)
{
    const OleObject field = FDocument.call(S("CreateInstance"), {S("com.sun.star.text.TextField.DateTime")}).toObject();
    field.call(S("SetPropertyValue"), {S("IsDate"), IsDate});
    try {
        field.call(S("SetPropertyValue"), {S("NumberFormat"), Format});
        field.call(S("SetPropertyValue"), {S("IsFixed"), IsFixed});
        field.call(S("SetPropertyValue"), {S("Adjust"), Adjust});
    } catch (const std::exception &) {
        // The field goes in with what the suite accepted.
    }
    insertField(field);
}

void TOOTextCursor::insertNumberField(const QString &service)
{
    const OleObject field = FDocument.call(S("CreateInstance"), {service}).toObject();
    field.call(S("SetPropertyValue"), {S("NumberingType"), 4}); // arabic numbers
    insertField(field);
}

void TOOTextCursor::InsertPageNumber() { insertNumberField(S("com.sun.star.text.TextField.PageNumber")); }

void TOOTextCursor::InsertPageCount() { insertNumberField(S("com.sun.star.text.TextField.PageCount")); }

namespace {

// Makes `target` span what `source` spans.
void SpanLike(const OleObject &target, const OleObject &source)
{
    target.call(S("GotoRange"), {source.call(S("GetStart")), false});
    target.call(S("GotoRange"), {source.call(S("GetEnd")), true});
}

} // namespace

void TOOModelCursor::SyncFrom(const TOOBaseCursor &Cursor)
{
    if (Cursor.CursorType() != octWriter)
        Fail(NotWriterCursor);
    SpanLike(FCursorObj, Access::cursor(Cursor));
}

bool TOOModelCursor::move(const QString &member, bool Expand) { return FCursorObj.call(member, {Expand}).toBool(); }

bool TOOModelCursor::ask(const QString &member) const { return FCursorObj.call(member).toBool(); }

bool TOOModelCursor::GotoNextWord(bool Expand) { return move(S("GotoNextWord"), Expand); }
bool TOOModelCursor::GotoPreviousWord(bool Expand) { return move(S("GotoPreviousWord"), Expand); }
bool TOOModelCursor::GotoStartOfWord(bool Expand) { return move(S("GotoStartOfWord"), Expand); }
bool TOOModelCursor::GotoEndOfWord(bool Expand) { return move(S("GotoEndOfWord"), Expand); }
bool TOOModelCursor::GotoNextSentence(bool Expand) { return move(S("GotoNextSentence"), Expand); }
bool TOOModelCursor::GotoPreviousSentence(bool Expand) { return move(S("GotoPreviousSentence"), Expand); }
bool TOOModelCursor::GotoStartOfSentence(bool Expand) { return move(S("GotoStartOfSentence"), Expand); }
bool TOOModelCursor::GotoEndOfSentence(bool Expand) { return move(S("GotoEndOfSentence"), Expand); }
bool TOOModelCursor::GotoNextParagraph(bool Expand) { return move(S("GotoNextParagraph"), Expand); }
bool TOOModelCursor::GotoPreviousParagraph(bool Expand) { return move(S("GotoPreviousParagraph"), Expand); }
bool TOOModelCursor::GotoStartOfParagraph(bool Expand) { return move(S("GotoStartOfParagraph"), Expand); }
bool TOOModelCursor::GotoEndOfParagraph(bool Expand) { return move(S("GotoEndOfParagraph"), Expand); }
bool TOOModelCursor::IsStartOfWord() const { return ask(S("IsStartOfWord")); }
bool TOOModelCursor::IsEndOfWord() const { return ask(S("IsEndOfWord")); }
bool TOOModelCursor::IsStartOfSentence() const { return ask(S("IsStartOfSentence")); }
bool TOOModelCursor::IsEndOfSentence() const { return ask(S("IsEndOfSentence")); }
bool TOOModelCursor::IsStartOfParagraph() const { return ask(S("IsStartOfParagraph")); }
bool TOOModelCursor::IsEndOfParagraph() const { return ask(S("IsEndOfParagraph")); }

void TOOModelCursor::SelectRange(const OleObject &Range)
{
    FCursorObj = OleObject();
    FCursorObj = Range.call(S("GetText")).toObject().call(S("CreateTextCursor")).toObject();
    SpanLike(FCursorObj, Range);
}

QString TOOViewCursor::PageStyleName() const { return FCursorObj.get(S("PageStyleName")).toString(); }

void TOOViewCursor::SetPageStyleName(const QString &Value) { FCursorObj.set(S("PageDescName"), Value); }

qint32 TOOViewCursor::PageNumber() const { return FCursorObj.call(S("GetPage")).toInt(); }

void TOOViewCursor::SyncFrom(const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    SpanLike(FCursorObj, Access::cursor(Cursor));
}

bool TOOViewCursor::JumpToPage(int PageNumber) { return FCursorObj.call(S("JumpToPage"), {PageNumber}).toBool(); }
bool TOOViewCursor::JumpToFirstPage() { return FCursorObj.call(S("JumpToFirstPage")).toBool(); }
bool TOOViewCursor::JumpToLastPage() { return FCursorObj.call(S("JumpToLastPage")).toBool(); }
bool TOOViewCursor::JumpToNextPage() { return FCursorObj.call(S("JumpToNextPage")).toBool(); }
bool TOOViewCursor::JumpToPreviousPage() { return FCursorObj.call(S("JumpToPreviousPage")).toBool(); }
bool TOOViewCursor::JumpToStartOfPage() { return FCursorObj.call(S("JumpToStartOfPage")).toBool(); }
bool TOOViewCursor::JumpToEndOfPage() { return FCursorObj.call(S("JumpToEndOfPage")).toBool(); }
void TOOViewCursor::GotoStartOfLine(bool Expand) { FCursorObj.call(S("GotoStartOfLine"), {Expand}); }
void TOOViewCursor::GotoEndOfLine(bool Expand) { FCursorObj.call(S("GotoEndOfLine"), {Expand}); }
bool TOOViewCursor::IsAtStartOfLine() const { return FCursorObj.call(S("IsAtStartOfLine")).toBool(); }
bool TOOViewCursor::IsAtEndOfLine() const { return FCursorObj.call(S("IsAtEndOfLine")).toBool(); }

QString TOOTextTableCursor::RangeName() const { return FCursorObj.call(S("GetRangeName")).toString(); }

bool TOOTextTableCursor::GotoCellByName(const QString &CellName, bool Expand)
{
    return FCursorObj.call(S("GotoCellByName"), {CellName, Expand}).toBool();
}

bool TOOTextTableCursor::MergeRange() { return FCursorObj.call(S("MergeRange")).toBool(); }

bool TOOTextTableCursor::SplitRange(int Count, bool Horizontal)
{
    return FCursorObj.call(S("SplitRange"), {Count, Horizontal}).toBool();
}
