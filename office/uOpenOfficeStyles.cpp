// The Writer layer's page styles.
#include "office/uOpenOffice.h"
#include "office/uOpenOfficeShared.h"

namespace {

// The names the office is called by: services, members and properties.
using UnoName = QString;
using oo::Access;
using oo::Fail;

} // namespace

// The base collection yields the document's style families; this override goes one step deeper and
// returns the family "PageStyles", so what the base reads through collection() are page styles.
OleObject TOOPageStyles::collection() const
{
    return TOOCollection::collection().call(UnoName("GetByName"), {UnoName("PageStyles")}).toObject();
}

// Refuses an empty name before anything is created in the document.
void TOOPageStyles::Append(const QString &StyleName)
{
    if (StyleName.isEmpty())
        Fail("Cannot append new page style with empty name.");
    // The document itself is the factory here, since a style belongs to the document that creates
    // it.
    const OleObject style = FParent.call(UnoName("CreateInstance"), {UnoName("com.sun.star.style.PageStyle")}).toObject();
    style.call(UnoName("SetName"), {StyleName});
    collection().call(UnoName("InsertByName"), {StyleName, style});
}

// Checks existence first and IsUserDefined second, so a wrong name and a built-in style get
// different messages and neither reaches RemoveByName.
void TOOPageStyles::DeleteByName(const QString &StyleName)
{
    const OleObject styles = collection();
    if (!styles.call(UnoName("HasByName"), {StyleName}).toBool())
        Fail("Page style with specified name not exist.");
    if (!styles.call(UnoName("GetByName"), {StyleName}).toObject().call(UnoName("IsUserDefined")).toBool())
        Fail("Specified page style is the default style.");
    styles.call(UnoName("RemoveByName"), {StyleName});
}

void TOOPageStyles::DeleteByIndex(int Index)
{
    const OleObject styles = collection();
    // With three styles the valid indices are 0 to 2; checking here gives the layer's own message
    // instead of an error from the office.
    if (Index < 0 || Index >= styles.get(UnoName("Count")).toInt())
        Fail("Page style index out of bounds.");
    const OleObject style = styles.call(UnoName("GetByIndex"), {Index}).toObject();
    if (!style.call(UnoName("IsUserDefined")).toBool())
        Fail("Specified page style is the default style.");
    // The family of page styles removes by name only.
    styles.call(UnoName("RemoveByName"), {style.call(UnoName("GetName"))});
}

TOOPageStyle::TOOPageStyle() : FBorder(std::make_unique<TOOHeaderBorderDistance>()), FMargin(std::make_unique<TOOMargin>()) {}

TOOPageStyle::~TOOPageStyle() = default;

// The margin and border helpers hold the style's object too, so they are released along with it.
void TOOPageStyle::ReleaseObjects()
{
    TOODocumentItem::ReleaseObjects();
    FBorder->ReleaseObjects();
    FMargin->ReleaseObjects();
}

QString TOOPageStyle::Name() const { return FItemObj.call(UnoName("GetName")).toString(); }

void TOOPageStyle::SetName(const QString &Value)
{
    // Built-in styles are refused before the office is asked to rename them.
    if (!IsUserDefined())
        Fail("Specified page style is the default style.");
    FItemObj.call(UnoName("SetName"), {Value});
}

bool TOOPageStyle::IsUserDefined() const { return FItemObj.call(UnoName("IsUserDefined")).toBool(); }

bool TOOPageStyle::IsInUse() const { return FItemObj.call(UnoName("IsInUse")).toBool(); }

bool TOOPageStyle::Landscape() const { return FItemObj.get(UnoName("IsLandscape")).toBool(); }

// The flag alone does not turn the page, so the measures are exchanged as well. A page of 21000 by
// 29700 becomes 29700 by 21000.
void TOOPageStyle::SetLandscape(bool Value)
{
    // Without this return, setting the same orientation twice would swap the measures back.
    if (Landscape() == Value)
        return;
    // Both are read before either is written; otherwise the second assignment would read the value
    // just stored by the first.
    const qint32 width = Width, height = Height;
    Width = height;
    Height = width;
    FItemObj.set(UnoName("IsLandscape"), Value);
}

// Returns the one helper owned by this style, pointed at the current style object on each call.
TOOMargin &TOOPageStyle::Margin() { return oo::PointedAt(*FMargin, FItemObj); }

TOOHeaderBorderDistance &TOOPageStyle::Border() { return oo::PointedAt(*FBorder, FItemObj); }

TOOWriterPageStyle::TOOWriterPageStyle() : FModelCursor(std::make_unique<TOOModelCursor>()) {}

TOOWriterPageStyle::~TOOWriterPageStyle() = default;

void TOOWriterPageStyle::ReleaseObjects()
{
    TOOPageStyle::ReleaseObjects();
    FModelCursor->ReleaseObjects();
    // Forgets the kind, so the next GetModelCursor call makes a new cursor instead of returning
    // the released one.
    FOldCursorType = owhNone;
}

// Makes a new cursor when the kind differs from the last one asked for, and otherwise returns the
// existing one. The same TOOModelCursor object serves all kinds, so a reference obtained earlier
// moves to the new text as well.
TOOModelCursor &TOOWriterPageStyle::GetModelCursor(TOpenWH CursorType)
{
    if (CursorType == owhNone)
        Fail("Cursor type \"owhNone\" only for internal use.");
    if (CursorType != FOldCursorType) {
        // Indexed by the TOpenWH value, so the order must follow that enumeration; the null slot
        // belongs to owhNone, which was rejected above.
        static const char *const texts[] = {nullptr,          "HeaderText",     "HeaderTextLeft", "HeaderTextRight",
                                            "FooterText",     "FooterTextLeft", "FooterTextRight"};
        Access::setCursor(*FModelCursor, OleObject());
        const OleObject text = FItemObj.object(QString::fromLatin1(texts[CursorType]));
        Access::setCursor(*FModelCursor, text.call(UnoName("GetText")).toObject().call(UnoName("CreateTextCursor")).toObject());
        FOldCursorType = CursorType;
    }
    // The document is set on every call, also when the cursor is kept, because the cursor makes
    // its fields in it.
    return Access::withDocument(*FModelCursor, FDocument);
}
