// The Writer layer's bookmarks, text frames and pictures.
#include "uOpenOffice.h"
#include "uOpenOfficeShared.h"

#include <QFileInfo>

namespace {

using S = QString;
using oo::Access;
using oo::Fail;
using oo::RequireWriterCursor;

// Removes a text content from the document's body text.
void RemoveFromText(const OleObject &document, const OleObject &content)
{
    document.get(S("Text")).toObject().call(S("RemoveTextContent"), {content});
}

} // namespace

// ---- Bookmarks ----

QString TOOBookmark::Name() const { return FBookmarkObj.call(S("GetName")).toString(); }

void TOOBookmark::SetName(const QString &Value) { FBookmarkObj.call(S("SetName"), {Value}); }

void TOOBookmark::SetCursorPosition(const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    const OleObject anchor = FBookmarkObj.call(S("GetAnchor")).toObject();
    Access::cursor(Cursor).call(S("GotoRange"), {anchor.call(S("GetStart")), false});
    Access::cursor(Cursor).call(S("GotoRange"), {FBookmarkObj.call(S("GetAnchor")).toObject().call(S("GetEnd")), true});
}

TOOBookmarks::TOOBookmarks() : FBookmark(std::make_unique<TOOBookmark>()) {}

TOOBookmarks::~TOOBookmarks() = default;

void TOOBookmarks::ReleaseObjects()
{
    FDocument = OleObject();
    FBookmark->ReleaseObjects();
}

OleObject TOOBookmarks::bookmarks() const { return FDocument.call(S("GetBookmarks")).toObject(); }

TOOBookmark &TOOBookmarks::point(const OleObject &bookmark)
{
    FBookmark->FDocument = FDocument;
    FBookmark->FBookmarkObj = bookmark;
    return *FBookmark;
}

qint32 TOOBookmarks::Count() const { return bookmarks().get(S("Count")).toInt(); }

TOOBookmark &TOOBookmarks::GetBookmark(int Index) { return point(bookmarks().call(S("GetByIndex"), {Index}).toObject()); }

TOOBookmark &TOOBookmarks::GetBookmarkByName(const QString &BookmarkName)
{
    return point(bookmarks().call(S("GetByName"), {BookmarkName}).toObject());
}

bool TOOBookmarks::IsExist(const QString &BookmarkName) const
{
    return bookmarks().call(S("HasByName"), {BookmarkName}).toBool();
}

void TOOBookmarks::Append(const QString &BookmarkName, const TOOBaseCursor &Cursor)
{
    if (IsExist(BookmarkName))
        Fail("Bookmark with specified name is already exists.");
    const OleObject bookmark = FDocument.call(S("CreateInstance"), {S("com.sun.star.text.Bookmark")}).toObject();
    FDocument.get(S("Text")).toObject().call(S("InsertTextContent"), {Access::cursor(Cursor), bookmark, true});
    if (!BookmarkName.isEmpty())
        bookmark.call(S("SetName"), {BookmarkName});
}

void TOOBookmarks::DeleteByIndex(int Index)
{
    try {
        RemoveFromText(FDocument, bookmarks().call(S("GetByIndex"), {Index}).toObject());
    } catch (const std::exception &) {
        Fail("Bookmark index out of bounds.");
    }
}

void TOOBookmarks::DeleteByName(const QString &BookmarkName)
{
    try {
        RemoveFromText(FDocument, bookmarks().call(S("GetByName"), {BookmarkName}).toObject());
    } catch (const std::exception &) {
        Fail("Bookmark with specified name not exist.");
    }
}

void TOOBookmarks::DeleteAll()
{
    while (Count() > 0)
        RemoveFromText(FDocument, bookmarks().call(S("GetByIndex"), {0}).toObject());
}

// ---- Frames ----

TOOBaseFrame::TOOBaseFrame() : FMargin(std::make_unique<TOOMargin>()), FBorder(std::make_unique<TOOBorder>()) {}

TOOBaseFrame::~TOOBaseFrame() = default;

void TOOBaseFrame::ReleaseObjects()
{
    FDocument = OleObject();
    FFrameObj = OleObject();
    FMargin->ReleaseObjects();
    FBorder->ReleaseObjects();
}

QString TOOBaseFrame::Name() const { return FFrameObj.call(S("GetName")).toString(); }

void TOOBaseFrame::SetName(const QString &Value) { FFrameObj.call(S("SetName"), {Value}); }

TOOMargin &TOOBaseFrame::Margin()
{
    FMargin->PointAt(FFrameObj);
    return *FMargin;
}

TOOBorder &TOOBaseFrame::Border()
{
    FBorder->PointAt(FFrameObj);
    return *FBorder;
}

TOOTextFrame::TOOTextFrame() : FModelCursor(std::make_unique<TOOModelCursor>()) {}

TOOTextFrame::~TOOTextFrame() = default;

void TOOTextFrame::ReleaseObjects()
{
    TOOBaseFrame::ReleaseObjects();
    FModelCursor->ReleaseObjects();
    FOldName.clear();
}

void TOOTextFrame::SetName(const QString &Value)
{
    FOldName.clear();
    TOOBaseFrame::SetName(Value);
}

TOOModelCursor &TOOTextFrame::ModelCursor()
{
    const QString name = Name();
    if (FOldName != name) {
        Access::setCursor(*FModelCursor, OleObject());
        Access::setCursor(*FModelCursor, FFrameObj.call(S("GetText")).toObject().call(S("CreateTextCursor")).toObject());
        FOldName = name;
    }
    Access::setDocument(*FModelCursor, FDocument);
    return *FModelCursor;
}

void TOOGraphicFrame::LoadFromFile(const QString &FileName)
{
    if (!QFileInfo(FileName).isFile())
        Fail("File not found.");
    int type = 0;
    {
        const OleObject manager = oo::ServiceManager();
        const OleObject provider = manager.call(S("CreateInstance"), {S("com.sun.star.graphic.GraphicProvider")}).toObject();
        const OleVariant arguments(std::vector<OleVariant>{NewPropertyValue(manager, S("URL"), PathToFileURL(FileName))});
        const OleObject descriptor = provider.call(S("QueryGraphicDescriptor"), {arguments}).toObject();
        type = descriptor.call(S("GetPropertyValue"), {S("GraphicType")}).toInt() & 0xFF;
        if (type != 0) {
            if (!FFrameObj.get(S("Graphic")).isEmpty())
                FFrameObj.set(S("Graphic"), OleVariant());
            FFrameObj.set(S("Graphic"), provider.call(S("QueryGraphic"), {arguments}));
        }
    }
    if (type == 0)
        Fail("File format not support.");
}

void TOOTextFrames::Append(const QString &TextFrameName, const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    if (IsExist(TextFrameName) || FDocument.call(S("GetGraphicObjects")).toObject().call(S("HasByName"), {TextFrameName}).toBool())
        Fail("Text frame with specified name is already exists.");
    const OleObject frame = FDocument.call(S("CreateInstance"), {S("com.sun.star.text.TextFrame")}).toObject();
    FDocument.get(S("Text")).toObject().call(S("InsertTextContent"), {Access::cursor(Cursor), frame, true});
    if (!TextFrameName.isEmpty())
        frame.call(S("SetName"), {TextFrameName});
}

void TOOGraphicFrames::Append(const QString &GraphicFrameName, const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    if (IsExist(GraphicFrameName) || FDocument.call(S("GetTextFrames")).toObject().call(S("HasByName"), {GraphicFrameName}).toBool())
        Fail("Frame with specified name is already exists.");
    const OleObject picture = FDocument.call(S("CreateInstance"), {S("com.sun.star.text.TextGraphicObject")}).toObject();
    // Into whatever text the cursor stands in: the body, a cell, a frame, a header.
    Access::cursor(Cursor).call(S("GetText")).toObject().call(S("InsertTextContent"), {Access::cursor(Cursor), picture, true});
    if (!GraphicFrameName.isEmpty())
        picture.call(S("SetName"), {GraphicFrameName});
}
