// The Writer layer's bookmarks, text frames and pictures.
#include "office/uOpenOffice.h"
#include "office/uOpenOfficeShared.h"

#include <QFileInfo>

namespace {

// The names the office is called by: services, members and properties.
using UnoName = QString;
using namespace oo;

} // namespace

// Creates, names, fills and removes the bookmarks, text frames and pictures of a Writer document
// by calling the suite's UNO objects. An Append checks that the name is free, has the document
// build the content through NewContent, and lets InsertContent anchor it at the cursor. Bookmarks
// leave again through RemoveContent, which works on the body text. The item wrappers act on
// FItemObj, and the margin, border and cursor objects they own hold references of their own, so
// ReleaseObjects has to clear those as well.
OleObject oo::BodyText(const OleObject &document) { return document.get(UnoName("Text")).toObject(); }

// The document is the factory for its own contents. What comes back is not yet in any text;
// InsertContent has to place it.
OleObject oo::NewContent(const OleObject &document, const char *service)
{
    return document.call(UnoName("CreateInstance"), {QString::fromLatin1(service)}).toObject();
}

// The content is named after it has been inserted. With absorb true it takes over the range the
// cursor spans instead of going in beside it.
void oo::InsertContent(const OleObject &text, const TOOBaseCursor &cursor, const OleObject &content, bool absorb, const QString &Name)
{
    text.call(UnoName("InsertTextContent"), {Access::cursor(cursor), content, absorb});
    if (!Name.isEmpty())
        content.call(UnoName("SetName"), {Name});
}

void oo::RemoveContent(const OleObject &document, const OleObject &content)
{
    BodyText(document).call(UnoName("RemoveTextContent"), {content});
}

// The lookup runs inside the try as well, so a missing item and a refused removal both end in the
// one failure message.
void oo::RemoveFound(const OleObject &document, const std::function<OleObject()> &find, const char *failure)
{
    try {
        RemoveContent(document, find());
    } catch (const std::exception &) {
        Fail(failure);
    }
}

QString TOOBookmark::Name() const { return FItemObj.call(UnoName("GetName")).toString(); }

void TOOBookmark::SetName(const QString &Value) { FItemObj.call(UnoName("SetName"), {Value}); }

void TOOBookmark::SetCursorPosition(const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    const OleObject anchor = FItemObj.call(UnoName("GetAnchor")).toObject();
    // The first call collapses the cursor at the bookmark's start, and the second extends it to
    // the end. For a bookmark over positions 5 to 9 the cursor goes to 5, then selects 5 to 9.
    Access::cursor(Cursor).call(UnoName("GotoRange"), {anchor.call(UnoName("GetStart")), false});
    Access::cursor(Cursor).call(UnoName("GotoRange"), {FItemObj.call(UnoName("GetAnchor")).toObject().call(UnoName("GetEnd")), true});
}

void TOOBookmarks::Append(const QString &BookmarkName, const TOOBaseCursor &Cursor)
{
    if (IsExist(BookmarkName))
        Fail("Bookmark with specified name is already exists.");
    const OleObject bookmark = NewContent(FParent, "com.sun.star.text.Bookmark");
    InsertContent(BodyText(FParent), Cursor, bookmark, true, BookmarkName);
}

void TOOBookmarks::DeleteByIndex(int Index)
{
    RemoveFound(FParent, [&] { return at(Index); }, "Bookmark index out of bounds.");
}

void TOOBookmarks::DeleteByName(const QString &BookmarkName)
{
    RemoveFound(FParent, [&] { return named(BookmarkName); }, "Bookmark with specified name not exist.");
}

void TOOBookmarks::DeleteAll()
{
    // Removing an item moves the later ones down, so index 0 is taken each time and Count is asked
    // again. With three bookmarks, counting an index upwards would skip the second.
    while (Count() > 0)
        RemoveContent(FParent, at(0));
}

TOOBaseFrame::TOOBaseFrame() : FMargin(std::make_unique<TOOMargin>()), FBorder(std::make_unique<TOOBorder>()) {}

TOOBaseFrame::~TOOBaseFrame() = default;

// Margin and border keep their own references to the frame object, which would hold it alive if
// just the base were released.
void TOOBaseFrame::ReleaseObjects()
{
    TOODocumentItem::ReleaseObjects();
    FMargin->ReleaseObjects();
    FBorder->ReleaseObjects();
}

QString TOOBaseFrame::Name() const { return FItemObj.call(UnoName("GetName")).toString(); }

void TOOBaseFrame::SetName(const QString &Value) { FItemObj.call(UnoName("SetName"), {Value}); }

// The same group object is handed out on each call, pointed afresh at the current item, so ask
// again after the wrapper has moved to another frame.
TOOMargin &TOOBaseFrame::Margin() { return oo::PointedAt(*FMargin, FItemObj); }

TOOBorder &TOOBaseFrame::Border() { return oo::PointedAt(*FBorder, FItemObj); }

TOOTextFrame::TOOTextFrame() : FModelCursor(std::make_unique<TOOModelCursor>()) {}

TOOTextFrame::~TOOTextFrame() = default;

void TOOTextFrame::ReleaseObjects()
{
    TOOBaseFrame::ReleaseObjects();
    FModelCursor->ReleaseObjects();
    FOldName.clear();
}

// Forgetting the old name first makes the next ModelCursor call build a new cursor, even if the
// renaming itself fails.
void TOOTextFrame::SetName(const QString &Value)
{
    FOldName.clear();
    TOOBaseFrame::SetName(Value);
}

TOOModelCursor &TOOTextFrame::ModelCursor()
{
    const QString name = Name();
    // The name tells which frame the kept cursor belongs to. If the wrapper passes from frame "A"
    // to frame "B", the names differ and a cursor is made in B's text.
    if (FOldName != name) {
        Access::setCursor(*FModelCursor, OleObject());
        Access::setCursor(*FModelCursor, FItemObj.call(UnoName("GetText")).toObject().call(UnoName("CreateTextCursor")).toObject());
        FOldName = name;
    }
    // The document is passed on with each call because the cursor's field insertions create their
    // fields through it.
    return Access::withDocument(*FModelCursor, FDocument);
}

void TOOGraphicFrame::LoadFromFile(const QString &FileName)
{
    if (!QFileInfo(FileName).isFile())
        Fail("File not found.");
    // Declared outside the block so that the format failure is raised after the provider,
    // descriptor and manager references have been let go.
    int type = 0;
    {
        const OleObject manager = oo::ServiceManager();
        const OleObject provider = manager.call(UnoName("CreateInstance"), {UnoName("com.sun.star.graphic.GraphicProvider")}).toObject();
        const OleVariant arguments(std::vector<OleVariant>{NewPropertyValue(manager, UnoName("URL"), PathToFileURL(FileName))});
        const OleObject descriptor = provider.call(UnoName("QueryGraphicDescriptor"), {arguments}).toObject();
        // The type is a single byte in UNO, so just the low eight bits count; 0 means the provider
        // recognised no picture. That is checked before the frame is touched, so an unknown format
        // leaves the present picture in place.
        type = descriptor.call(UnoName("GetPropertyValue"), {UnoName("GraphicType")}).toInt() & 0xFF;
        if (type != 0) {
            if (!FItemObj.get(UnoName("Graphic")).isEmpty())
                FItemObj.set(UnoName("Graphic"), OleVariant());
            FItemObj.set(UnoName("Graphic"), provider.call(UnoName("QueryGraphic"), {arguments}));
        }
    }
    if (type == 0)
        Fail("File format not support.");
}

void TOOTextFrames::Append(const QString &TextFrameName, const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    // Frames and pictures share one set of names, so the pictures are searched too.
    if (IsExist(TextFrameName) || FParent.call(UnoName("GetGraphicObjects")).toObject().call(UnoName("HasByName"), {TextFrameName}).toBool())
        Fail("Text frame with specified name is already exists.");
    const OleObject frame = NewContent(FParent, "com.sun.star.text.TextFrame");
    InsertContent(BodyText(FParent), Cursor, frame, true, TextFrameName);
}

void TOOGraphicFrames::Append(const QString &GraphicFrameName, const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    // The mirror of the check for text frames: a name already held by a text frame is refused as
    // well.
    if (IsExist(GraphicFrameName) || FParent.call(UnoName("GetTextFrames")).toObject().call(UnoName("HasByName"), {GraphicFrameName}).toBool())
        Fail("Frame with specified name is already exists.");
    const OleObject picture = NewContent(FParent, "com.sun.star.text.TextGraphicObject");
    // Into whatever text the cursor stands in: the body, a cell, a frame, a header.
    InsertContent(Access::cursor(Cursor).call(UnoName("GetText")).toObject(), Cursor, picture, true, GraphicFrameName);
}
