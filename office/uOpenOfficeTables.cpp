// The Writer layer's tables, rows, columns, cells and borders.
#include "office/uOpenOffice.h"
#include "office/uOpenOfficeShared.h"

#include "config/uErrors.h"

namespace {

// The names the office is called by: services, members and properties.
using UnoName = QString;
using namespace oo;

// The position of column separator `Num` of a table or row; DolmiraError when out of range.
qint32 SeparatorOf(const OleObject &object, int Num)
{
    // Kept in a local because the vector reference below may point into it.
    const OleVariant value = object.get(QStringLiteral("TableColumnSeparators"));
    const std::vector<OleVariant> &separators = value.toArray();
    // The sign is tested before the cast, since a negative number turned into size_t would become
    // a huge index. With two separators, 0 and 1 are valid.
    if (Num < 0 || size_t(Num) >= separators.size())
        throw DolmiraError(QStringLiteral("List index out of bounds (%1)").arg(Num));
    return separators[size_t(Num)].toObject().get(QStringLiteral("Position")).toInt();
}

// Follows the same range rule as SeparatorOf, and then returns the whole separator array to the
// table or row.
void SetSeparatorOf(const OleObject &object, int Num, qint32 Value)
{
    const OleVariant separators = object.get(QStringLiteral("TableColumnSeparators"));
    const std::vector<OleVariant> &items = separators.toArray();
    if (Num < 0 || size_t(Num) >= items.size())
        throw DolmiraError(QStringLiteral("List index out of bounds (%1)").arg(Num));
    items[size_t(Num)].toObject().set(QStringLiteral("Position"), Value);
    // Changing the fetched array does not move anything by itself; the office takes the new
    // position when the property is assigned.
    object.set(QStringLiteral("TableColumnSeparators"), separators);
}

// A com.sun.star.table.BorderLine made from the value.
OleObject NewBorderLine(const OleObject &manager, const TOpenBorderLine &value)
{
    return Value<TOpenBorderLine>::make(value, manager);
}

} // namespace

// Col and Row count from 0, so (0, 0) gives "A1", (26, 0) gives "a1" and (53, 2) gives "AB3". Both
// must not be negative.
QString CellNameFromPosition(int Col, int Row)
{
    // Writer names columns A..Z, then a..z, then with two letters AA..Az, BA.., and so on:
    // digits of base 52, the leading ones counted from 1.
    QString name;
    int column = Col;
    for (;;) {
        // The last letter comes first and each further one is put in front. For column 104 the
        // digit is 0, giving "A"; 104 / 52 - 1 leaves 1, giving "B" in front, so the name starts
        // with "BA".
        const int digit = column % 52;
        name.prepend(QChar(digit < 26 ? u'A' + digit : u'a' + digit - 26));
        column /= 52;
        if (column == 0)
            break;
        // There is no zero among the leading letters, so one is taken off: column 52 leaves 1,
        // which becomes 0 and yields "AA" rather than "BA".
        --column;
    }
    return name + QString::number(Row + 1);
}

// Splits text longer than MaxWriterCellParagraph into paragraphs by inserting carriage returns,
// preferably at spaces. With a limit of 5, "abc defgh" becomes "abc", a break and "defgh". Shorter
// text is returned unchanged.
QString WriterCellText(const QString &text)
{
    if (text.size() <= MaxWriterCellParagraph)
        return text;
    QString result;
    result.reserve(text.size() + text.size() / MaxWriterCellParagraph + 1);
    qsizetype start = 0;
    while (text.size() - start > MaxWriterCellParagraph) {
        qsizetype end = start + MaxWriterCellParagraph; // the first character of the next stretch
        // The search starts at `end` itself: a space just behind a full stretch still lets that
        // stretch keep its whole length.
        const qsizetype space = text.lastIndexOf(u' ', end);
        // A space at `start` would yield an empty paragraph and a missing one gives -1; both cases
        // fall through to the hard cut.
        if (space > start) {
            result += QStringView(text).sliced(start, space - start);
            result += u'\r';
            // The space is dropped, since the break takes its place.
            start = space + 1;
            continue;
        }
        // A character outside the basic plane takes two code units; the cut moves one back so that
        // the pair stays together in the next paragraph.
        if (text[end].isLowSurrogate() && text[end - 1].isHighSurrogate())
            --end;
        result += QStringView(text).sliced(start, end - start);
        result += u'\r';
        start = end;
    }
    // The rest fits the limit and gets no break after it.
    result += QStringView(text).sliced(start);
    return result;
}

// The cursor is checked before the table is created, so a wrong cursor leaves the document
// untouched.
void TOOTables::Insert(int Cols, int Rows, const QString &TableName, const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    const OleObject table = NewContent(FParent, "com.sun.star.text.TextTable");
    // The office expects rows before columns, the reverse of this method's parameters, and the
    // size has to be given before the table is inserted.
    table.call(UnoName("Initialize"), {Rows, Cols});
    // Passing false for `absorb` keeps the text the cursor has selected; an empty TableName leaves
    // the office's own name.
    InsertContent(BodyText(FParent), Cursor, table, false, TableName);
}

void TOOTables::DeleteByIndex(int Index)
{
    // The lookup is passed as a function so that RemoveFound can turn a failure in finding or in
    // removing into this one message.
    RemoveFound(FParent, [&] { return at(Index); }, "Table index out of bounds.");
}

void TOOTables::DeleteByName(const QString &TableName)
{
    RemoveFound(FParent, [&] { return named(TableName); }, "Table with specified name not exist.");
}

namespace {

// Rows and columns of a table are collections of the same kind ("GetRows", "GetColumns").
qint32 CountOf(const OleObject &table, const QString &collection)
{
    return table.call(collection).toObject().get(UnoName("Count")).toInt();
}

// Inserts at the index equal to the present count, which is just behind the last item: with 3 rows
// and Count 2 the call is InsertByIndex(3, 2) and the table ends with 5.
void AppendTo(const OleObject &table, const QString &collection, int Count)
{
    const OleObject items = table.call(collection).toObject();
    items.call(UnoName("InsertByIndex"), {items.get(UnoName("Count")), Count});
}

// The new items go in front of the one at Index. A Count of zero or less does nothing.
void InsertInto(const OleObject &table, const QString &collection, int Index, int Count)
{
    if (Count > 0)
        table.call(collection).toObject().call(UnoName("InsertByIndex"), {Index, Count});
}

// Removes Count items starting at Index; a Count of zero or less does nothing. Index is passed to
// the office unchecked.
void RemoveFrom(const OleObject &table, const QString &collection, int Index, int Count)
{
    if (Count > 0)
        table.call(collection).toObject().call(UnoName("RemoveByIndex"), {Index, Count});
}

} // namespace

void TOOWriterTableRows::Append(int Count) { AppendTo(FParent, UnoName("GetRows"), Count); }
void TOOWriterTableRows::Insert(int Index, int Count) { InsertInto(FParent, UnoName("GetRows"), Index, Count); }
void TOOWriterTableRows::Delete(int Index, int Count) { RemoveFrom(FParent, UnoName("GetRows"), Index, Count); }

// Columns keep their own reference to the table, where the rows use the FParent of their
// collection class; TOOTable::Columns sets it.
void TOOWriterTableColumns::ReleaseObjects() { FParentTableObj = OleObject(); }
qint32 TOOWriterTableColumns::Count() const { return CountOf(FParentTableObj, UnoName("GetColumns")); }
void TOOWriterTableColumns::Append(int Count) { AppendTo(FParentTableObj, UnoName("GetColumns"), Count); }
void TOOWriterTableColumns::Insert(int Index, int Count) { InsertInto(FParentTableObj, UnoName("GetColumns"), Index, Count); }
void TOOWriterTableColumns::Delete(int Index, int Count) { RemoveFrom(FParentTableObj, UnoName("GetColumns"), Index, Count); }

void TOOWriterTableRow::ReleaseObjects() { FRowObj = OleObject(); }
// A row carries its own separators, so its cell borders can differ from those of the table's other
// rows.
qint32 TOOWriterTableRow::GetSeparator(int Num) const { return SeparatorOf(FRowObj, Num); }
void TOOWriterTableRow::SetSeparator(int Num, qint32 Value) { SetSeparatorOf(FRowObj, Num, Value); }

// The helpers hold the cell object as well, so clearing FCellObj alone would keep it referenced.
void TOOBaseCell::ReleaseObjects()
{
    FCellObj = OleObject();
    FFont.ReleaseObjects();
    FPara.ReleaseObjects();
    FBorder.ReleaseObjects();
}

// Points the helper at the cell object itself; TOOWriterBaseCell replaces this and Para() with
// versions that use the cursor.
TOOCharProperties &TOOBaseCell::Font() { return oo::PointedAt(FFont, FCellObj); }

TOOParaProperties &TOOBaseCell::Para() { return oo::PointedAt(FPara, FCellObj); }

TOOBorder &TOOBaseCell::Border() { return oo::PointedAt(FBorder, FCellObj); }

// Uses the table cursor and not the cell object, so the formatting covers everything the cursor
// has selected, be it a single cell or a range.
TOOCharProperties &TOOWriterBaseCell::Font() { return oo::PointedAt(FFont, FTTCursor); }

TOOParaProperties &TOOWriterBaseCell::Para() { return oo::PointedAt(FPara, FTTCursor); }

// The base releases the cell object and the helpers, which leaves the table cursor to be dropped
// here.
void TOOWriterBaseCell::ReleaseObjects()
{
    TOOBaseCell::ReleaseObjects();
    FTTCursor = OleObject();
}

QString TOOWriterBaseCell::RangeName() const { return FTTCursor.call(UnoName("GetRangeName")).toString(); }
// Works on the cursor's selection, so it takes effect on a range wrapper whose cursor spans
// several cells. The result is the office's answer and should be checked.
bool TOOWriterBaseCell::Merge() { return FTTCursor.call(UnoName("MergeRange")).toBool(); }
bool TOOWriterBaseCell::Split(int Count, bool Horizontal) { return FTTCursor.call(UnoName("SplitRange"), {Count, Horizontal}).toBool(); }

// Cast from the office's cell content type without translation, so TOpenDT must use the same
// numbers.
TOpenDT TOOWriterCell::DataType() const { return TOpenDT(FCellObj.get(UnoName("Type")).toInt()); }
QString TOOWriterCell::AsText() const { return FCellObj.call(UnoName("GetString")).toString(); }
void TOOWriterCell::SetAsText(const QString &Value) { FCellObj.call(UnoName("SetString"), {Value}); }
double TOOWriterCell::AsNumber() const { return FCellObj.call(UnoName("GetValue")).toDouble(); }
void TOOWriterCell::SetAsNumber(double Value) { FCellObj.call(UnoName("SetValue"), {Value}); }
QString TOOWriterCell::AsFormula() const { return FCellObj.call(UnoName("GetFormula")).toString(); }
void TOOWriterCell::SetAsFormula(const QString &Value) { FCellObj.call(UnoName("SetFormula"), {Value}); }

namespace {

// Day zero of the date serials. It is fixed in UTC so that adding days never crosses a daylight
// saving change.
const QDateTime &SerialEpoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return epoch;
}

} // namespace

// The cell's number counts days, with the time of day as its fraction: 1.75 is 151200000
// milliseconds after the epoch, which is 31 December 1899 at 18:00.
QDateTime TOOWriterCell::AsDate() const
{
    const double serial = AsNumber();
    // Rounded to the nearest millisecond, because a fraction of a day is seldom exact in a double
    // and truncation could lose one.
    const qint64 msecs = qint64(std::llround(serial * 86400000.0));
    const QDateTime utc = SerialEpoch().addMSecs(msecs);
    // Takes over the calendar date and clock time as they stand, now as local time; converting
    // from UTC instead would shift the hour.
    return QDateTime(utc.date(), utc.time());
}

// The reverse of AsDate: the clock reading is relabelled as UTC before the difference is taken, so
// the local offset does not enter the serial. 1 January 1900 at 06:00 becomes 2.25.
void TOOWriterCell::SetAsDate(const QDateTime &Value)
{
    const QDateTime wall(Value.date(), Value.time(), Qt::UTC);
    SetAsNumber(double(SerialEpoch().msecsTo(wall)) / 86400000.0);
}

// Passes the office's own array of rows through unconverted; SetAsArray expects the same form,
// with the size of the range.
OleVariant TOOWriterCellRange::AsArray() const { return FCellObj.call(UnoName("GetDataArray")); }

void TOOWriterCellRange::SetAsArray(const OleVariant &Value) { FCellObj.call(UnoName("SetDataArray"), {Value}); }

void TOOTableBorder::ReleaseObjects() { FTableBorderObj = OleObject(); }

// Reads one line out of the TableBorder structure; `name` is one of the names in LineName.
TOpenBorderLine TOOTableBorder::line(const QString &name) const
{
    // The structure is read afresh for each field.
    return oo::Value<TOpenBorderLine>::fromFields(
        [&](const QString &field) { return FTableBorderObj.object(UnoName("TableBorder")).object(name).get(field); });
}

namespace {

// The outer four lines come first and the two inner ones last; SetAll relies on this order.
const QString &LineName(int i)
{
    static const QString names[] = {UnoName("LeftLine"), UnoName("RightLine"), UnoName("TopLine"), UnoName("BottomLine"), UnoName("HorizontalLine"), UnoName("VerticalLine")};
    return names[i];
}

// Runs parallel to LineName: the flag at an index belongs to the line at the same index, so both
// arrays must change together.
const QString &ValidName(int i)
{
    static const QString names[] = {UnoName("IsLeftLineValid"),   UnoName("IsRightLineValid"),      UnoName("IsTopLineValid"),
                                    UnoName("IsBottomLineValid"), UnoName("IsHorizontalLineValid"), UnoName("IsVerticalLineValid")};
    return names[i];
}

} // namespace

// Changes one line and leaves the others alone. It sends a new structure in which the validity
// flag is set for that line and cleared for the other five, and the office ignores lines marked
// invalid.
void TOOTableBorder::setLine(const QString &name, const TOpenBorderLine &Value)
{
    const OleObject manager = ServiceManager();
    const OleObject border = NewStruct(manager, UnoName("com.sun.star.table.TableBorder"));
    border.set(name, NewBorderLine(manager, Value));
    for (int i = 0; i < 6; ++i)
        border.set(ValidName(i), LineName(i) == name);
    // Marked invalid so that the initial distance in the new structure does not overwrite the
    // table's own.
    border.set(UnoName("IsDistanceValid"), false);
    FTableBorderObj.set(UnoName("TableBorder"), border);
}

TOpenBorderLine TOOTableBorder::Left() const { return line(UnoName("LeftLine")); }
void TOOTableBorder::SetLeft(const TOpenBorderLine &Value) { setLine(UnoName("LeftLine"), Value); }
TOpenBorderLine TOOTableBorder::Right() const { return line(UnoName("RightLine")); }
void TOOTableBorder::SetRight(const TOpenBorderLine &Value) { setLine(UnoName("RightLine"), Value); }
TOpenBorderLine TOOTableBorder::Top() const { return line(UnoName("TopLine")); }
void TOOTableBorder::SetTop(const TOpenBorderLine &Value) { setLine(UnoName("TopLine"), Value); }
TOpenBorderLine TOOTableBorder::Bottom() const { return line(UnoName("BottomLine")); }
void TOOTableBorder::SetBottom(const TOpenBorderLine &Value) { setLine(UnoName("BottomLine"), Value); }
TOpenBorderLine TOOTableBorder::Horizontal() const { return line(UnoName("HorizontalLine")); }
void TOOTableBorder::SetHorizontal(const TOpenBorderLine &Value) { setLine(UnoName("HorizontalLine"), Value); }
TOpenBorderLine TOOTableBorder::Vertical() const { return line(UnoName("VerticalLine")); }
void TOOTableBorder::SetVertical(const TOpenBorderLine &Value) { setLine(UnoName("VerticalLine"), Value); }

// Sets all six lines in one assignment. Lines that Lines leaves out are not kept but cleared: with
// otbOuterHori the four outer lines and the horizontal one get Value, and the vertical one becomes
// empty.
void TOOTableBorder::SetAll(const TOpenBorderLine &Value, TOpenTB Lines)
{
    const OleObject manager = ServiceManager();
    const OleObject border = NewStruct(manager, UnoName("com.sun.star.table.TableBorder"));
    const OleObject filled = NewBorderLine(manager, Value);
    const OleObject empty = NewBorderLine(manager, TOpenBorderLine{});
    // Each choice other than otbNone includes the four outer lines.
    const bool outer = Lines != otbNone;
    const bool horizontal = Lines == otbOuterHori || Lines == otbOuterHoriVert;
    const bool vertical = Lines == otbOuterVert || Lines == otbOuterHoriVert;
    for (int i = 0; i < 4; ++i)
        border.set(LineName(i), outer ? filled : empty);
    border.set(LineName(4), horizontal ? filled : empty);
    border.set(LineName(5), vertical ? filled : empty);
    // All flags are set, including those of the empty lines; an empty line marked invalid would
    // leave the old one standing.
    for (int i = 0; i < 6; ++i)
        border.set(ValidName(i), true);
    border.set(UnoName("IsDistanceValid"), false);
    FTableBorderObj.set(UnoName("TableBorder"), border);
}

// The helpers are made once and pointed at the table when asked for, so the references handed out
// keep naming the same objects.
TOOTable::TOOTable()
    : FRows(std::make_unique<TOOWriterTableRows>()), FColumns(std::make_unique<TOOWriterTableColumns>()),
      FCell(std::make_unique<TOOWriterCell>()), FCellRange(std::make_unique<TOOWriterCellRange>()),
      FTableBorder(std::make_unique<TOOTableBorder>()), FTextTableCursor(std::make_unique<TOOTextTableCursor>()),
      FMargin(std::make_unique<TOOMargin>())
{
}

TOOTable::~TOOTable() = default;

void TOOTable::ReleaseObjects()
{
    // Clearing the name makes TextTableCursor create a new cursor when it is next used.
    FOldName.clear();
    FTableObj = OleObject();
    FRows->ReleaseObjects();
    FColumns->ReleaseObjects();
    FCell->ReleaseObjects();
    FCellRange->ReleaseObjects();
    FTableBorder->ReleaseObjects();
    FTextTableCursor->ReleaseObjects();
    FMargin->ReleaseObjects();
}

// Positions count from 0. The cell object serves the content and the table cursor serves
// formatting, merging and splitting, so both are needed for the same cell.
TOOWriterCell &TOOTable::GetCell(int Col, int Row)
{
    const OleObject cell = FTableObj.call(UnoName("GetCellByPosition"), {Col, Row}).toObject();
    const OleObject cursor = FTableObj.call(UnoName("CreateCursorByCellName"), {CellNameFromPosition(Col, Row)}).toObject();
    // Assigned after both lookups, so a lookup that throws leaves the previous pair intact. FCell
    // is a single object: the next GetCell or GetCellByName redirects a reference obtained here.
    FCell->FCellObj = cell;
    FCell->FTTCursor = cursor;
    return *FCell;
}

TOOWriterCell &TOOTable::GetCellByName(const QString &CellName)
{
    const OleObject cell = FTableObj.call(UnoName("GetCellByName"), {CellName}).toObject();
    const OleObject cursor = FTableObj.call(UnoName("CreateCursorByCellName"), {CellName}).toObject();
    FCell->FCellObj = cell;
    FCell->FTTCursor = cursor;
    return *FCell;
}

// Shared end of both range getters: gives the range wrapper its range object and a cursor that
// spans the same cells. Like FCell, the wrapper is reused by the next call.
TOOWriterCellRange &TOOTable::pointRange(const OleObject &range, const QString &cursorName, const QString &endName)
{
    const OleObject cursor = FTableObj.call(UnoName("CreateCursorByCellName"), {cursorName}).toObject();
    // The argument true extends the selection instead of just moving, so the cursor ends up
    // covering the range as far as `endName`.
    cursor.call(UnoName("GotoCellByName"), {endName, true});
    FCellRange->FCellObj = range;
    FCellRange->FTTCursor = cursor;
    return *FCellRange;
}

// Both corners belong to the range and count from 0: (0, 0, 1, 2) yields the cursor name "A1:B3"
// and the end cell "B3".
TOOWriterCellRange &TOOTable::GetCellRange(int StartCol, int StartRow, int EndCol, int EndRow)
{
    const OleObject range = FTableObj.call(UnoName("GetCellRangeByPosition"), {StartCol, StartRow, EndCol, EndRow}).toObject();
    const QString end = CellNameFromPosition(EndCol, EndRow);
    return pointRange(range, CellNameFromPosition(StartCol, StartRow) + u':' + end, end);
}

TOOWriterCellRange &TOOTable::GetCellRangeByName(const QString &CellRange)
{
    const OleObject range = FTableObj.call(UnoName("GetCellRangeByName"), {CellRange}).toObject();
    const qsizetype colon = CellRange.indexOf(u':');
    // The part behind the colon is the end cell, "C3" for "A1:C3"; a name without a colon is a
    // single cell and serves as its own end.
    return pointRange(range, CellRange, colon < 0 ? CellRange : CellRange.mid(colon + 1));
}

qint32 TOOTable::GetSeparator(int Num) const { return SeparatorOf(FTableObj, Num); }

void TOOTable::SetSeparator(int Num, qint32 Value) { SetSeparatorOf(FTableObj, Num, Value); }

QString TOOTable::Name() const { return FTableObj.call(UnoName("GetName")).toString(); }

void TOOTable::SetName(const QString &Value)
{
    // Drops the remembered name, so the cursor is made anew after a rename.
    FOldName.clear();
    FTableObj.call(UnoName("SetName"), {Value});
}

// The cursor keeps its place between calls while the table's name stays the same. When the wrapper
// is pointed at a table of another name, the comparison fails and a new cursor starts in cell A1.
TOOTextTableCursor &TOOTable::TextTableCursor()
{
    const QString name = Name();
    if (FOldName != name) {
        Access::setCursor(*FTextTableCursor, FTableObj.call(UnoName("CreateCursorByCellName"), {UnoName("A1")}).toObject());
        FOldName = name;
    }
    return *FTextTableCursor;
}

// The parent is set on each call, so the rows follow the wrapper when it is pointed at another
// table. Columns, Margin and TableBorder below do the same.
TOOWriterTableRows &TOOTable::Rows() { return Access::withParent(*FRows, FTableObj); }

TOOWriterTableColumns &TOOTable::Columns()
{
    FColumns->FParentTableObj = FTableObj;
    return *FColumns;
}

TOOMargin &TOOTable::Margin() { return oo::PointedAt(*FMargin, FTableObj); }

TOOTableBorder &TOOTable::TableBorder()
{
    FTableBorder->FTableBorderObj = FTableObj;
    return *FTableBorder;
}
