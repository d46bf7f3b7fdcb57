// The Writer layer's page styles, bookmarks, frames, printer, locale data and number
// formats. The property groups are declared as tables in uOpenOfficeFormat.h.
#include "uOpenOffice.h"
#include "uOpenOfficeShared.h"

#include "../config/uErrors.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

using S = QString;
using oo::Fail;

void RequireWriterCursor(const TOOBaseCursor &cursor)
{
    if (cursor.CursorType() == octOther)
        Fail(oo::NotWriterCursor);
}

// Removes a text content from the document's body text.
void RemoveFromText(const OleObject &document, const OleObject &content)
{
    document.get(S("Text")).toObject().call(S("RemoveTextContent"), {content});
}

} // namespace

// ---- Page styles ----

OleObject TOOPageStyles::family() const
{
    return FDocument.call(S("GetStyleFamilies")).toObject().call(S("GetByName"), {S("PageStyles")}).toObject();
}

qint32 TOOPageStyles::Count() const { return family().get(S("Count")).toInt(); }

void TOOPageStyles::Append(const QString &StyleName)
{
    if (StyleName.isEmpty())
        Fail("Cannot append new page style with empty name.");
    const OleObject style = FDocument.call(S("CreateInstance"), {S("com.sun.star.style.PageStyle")}).toObject();
    style.call(S("SetName"), {StyleName});
    family().call(S("InsertByName"), {StyleName, style});
}

void TOOPageStyles::DeleteByName(const QString &StyleName)
{
    const OleObject styles = family();
    if (!styles.call(S("HasByName"), {StyleName}).toBool())
        Fail("Page style with specified name not exist.");
    if (!styles.call(S("GetByName"), {StyleName}).toObject().call(S("IsUserDefined")).toBool())
        Fail("Specified page style is the default style.");
    styles.call(S("RemoveByName"), {StyleName});
}

void TOOPageStyles::DeleteByIndex(int Index)
{
    const OleObject styles = family();
    if (Index < 0 || Index >= styles.get(S("Count")).toInt())
        Fail("Page style index out of bounds.");
    const OleObject style = styles.call(S("GetByIndex"), {Index}).toObject();
    if (!style.call(S("IsUserDefined")).toBool())
        Fail("Specified page style is the default style.");
    // The family of page styles removes by name only.
    styles.call(S("RemoveByName"), {style.call(S("GetName"))});
}

TOOPageStyle::TOOPageStyle() : FBorder(std::make_unique<TOOHeaderBorderDistance>()), FMargin(std::make_unique<TOOMargin>()) {}

TOOPageStyle::~TOOPageStyle() = default;

void TOOPageStyle::ReleaseObjects()
{
    FDocument = OleObject();
    FStyleObj = OleObject();
    FBorder->ReleaseObjects();
    FMargin->ReleaseObjects();
}

QString TOOPageStyle::Name() const { return FStyleObj.call(S("GetName")).toString(); }

void TOOPageStyle::SetName(const QString &Value)
{
    if (!IsUserDefined())
        Fail("Specified page style is the default style.");
    FStyleObj.call(S("SetName"), {Value});
}

bool TOOPageStyle::IsUserDefined() const { return FStyleObj.call(S("IsUserDefined")).toBool(); }

bool TOOPageStyle::IsInUse() const { return FStyleObj.call(S("IsInUse")).toBool(); }

bool TOOPageStyle::Landscape() const { return FStyleObj.get(S("IsLandscape")).toBool(); }

void TOOPageStyle::SetLandscape(bool Value)
{
    if (Landscape() == Value)
        return;
    const qint32 width = Width, height = Height;
    Width = height;
    Height = width;
    FStyleObj.set(S("IsLandscape"), Value);
}

TOOMargin &TOOPageStyle::Margin()
{
    FMargin->PointAt(FStyleObj);
    return *FMargin;
}

TOOHeaderBorderDistance &TOOPageStyle::Border()
{
    FBorder->PointAt(FStyleObj);
    return *FBorder;
}

TOOWriterPageStyle::TOOWriterPageStyle() : FModelCursor(std::make_unique<TOOModelCursor>()) {}

TOOWriterPageStyle::~TOOWriterPageStyle() = default;

void TOOWriterPageStyle::ReleaseObjects()
{
    TOOPageStyle::ReleaseObjects();
    FModelCursor->ReleaseObjects();
    FOldCursorType = owhNone;
}

TOOModelCursor &TOOWriterPageStyle::GetModelCursor(TOpenWH CursorType)
{
    if (CursorType == owhNone)
        Fail("Cursor type \"owhNone\" only for internal use.");
    if (CursorType != FOldCursorType) {
        static const char *const texts[] = {nullptr,          "HeaderText",     "HeaderTextLeft", "HeaderTextRight",
                                            "FooterText",     "FooterTextLeft", "FooterTextRight"};
        FModelCursor->FCursorObj = OleObject();
        const OleObject text = FStyleObj.object(QString::fromLatin1(texts[CursorType]));
        FModelCursor->FCursorObj = text.call(S("GetText")).toObject().call(S("CreateTextCursor")).toObject();
        FOldCursorType = CursorType;
    }
    FModelCursor->FDocument = FDocument;
    return *FModelCursor;
}

TOOWriterPageStyles::TOOWriterPageStyles() : FStyle(std::make_unique<TOOWriterPageStyle>()) {}

TOOWriterPageStyles::~TOOWriterPageStyles() = default;

void TOOWriterPageStyles::ReleaseObjects()
{
    TOOPageStyles::ReleaseObjects();
    FStyle->ReleaseObjects();
}

TOOWriterPageStyle &TOOWriterPageStyles::point(const OleObject &style)
{
    FStyle->FDocument = FDocument;
    FStyle->FStyleObj = style;
    return *FStyle;
}

TOOWriterPageStyle &TOOWriterPageStyles::GetPageStyle(int Index)
{
    return point(family().call(S("GetByIndex"), {Index}).toObject());
}

TOOWriterPageStyle &TOOWriterPageStyles::GetPageStyleByName(const QString &StyleName)
{
    return point(family().call(S("GetByName"), {StyleName}).toObject());
}

// ---- Bookmarks ----

QString TOOBookmark::Name() const { return FBookmarkObj.call(S("GetName")).toString(); }

void TOOBookmark::SetName(const QString &Value) { FBookmarkObj.call(S("SetName"), {Value}); }

void TOOBookmark::SetCursorPosition(const TOOBaseCursor &Cursor)
{
    RequireWriterCursor(Cursor);
    const OleObject anchor = FBookmarkObj.call(S("GetAnchor")).toObject();
    Cursor.FCursorObj.call(S("GotoRange"), {anchor.call(S("GetStart")), false});
    Cursor.FCursorObj.call(S("GotoRange"), {FBookmarkObj.call(S("GetAnchor")).toObject().call(S("GetEnd")), true});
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
    FDocument.get(S("Text")).toObject().call(S("InsertTextContent"), {Cursor.FCursorObj, bookmark, true});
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
        FModelCursor->FCursorObj = OleObject();
        FModelCursor->FCursorObj = FFrameObj.call(S("GetText")).toObject().call(S("CreateTextCursor")).toObject();
        FOldName = name;
    }
    FModelCursor->FDocument = FDocument;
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
    FDocument.get(S("Text")).toObject().call(S("InsertTextContent"), {Cursor.FCursorObj, frame, true});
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
    Cursor.FCursorObj.call(S("GetText")).toObject().call(S("InsertTextContent"), {Cursor.FCursorObj, picture, true});
    if (!GraphicFrameName.isEmpty())
        picture.call(S("SetName"), {GraphicFrameName});
}

// ---- Printing ----

OleVariant TOOPrinter::entry(const QString &getter, const QString &name) const
{
    const OleVariant settings = FDocument.call(getter);
    for (const OleVariant &item : settings.toArray()) {
        const OleObject property = item.toObject();
        if (property.get(S("Name")).toString().toLower() == name.toLower())
            return property.get(S("Value"));
    }
    return {};
}

void TOOPrinter::setEntry(const QString &getter, const QString &setter, const QString &name, const OleVariant &value)
{
    const OleVariant settings = FDocument.call(getter);
    for (const OleVariant &item : settings.toArray()) {
        const OleObject property = item.toObject();
        if (property.get(S("Name")).toString().toLower() == name.toLower()) {
            property.set(S("Value"), value);
            break;
        }
    }
    FDocument.call(setter, {settings});
}

QString TOOPrinter::Name() const { return entry(S("GetPrinter"), S("Name")).toString(); }
void TOOPrinter::SetName(const QString &Value) { setEntry(S("GetPrinter"), S("SetPrinter"), S("Name"), Value); }

TOpenPF TOOPrinter::PaperFormat() const
{
    const OleVariant value = entry(S("GetPrinter"), S("PaperFormat"));
    return TOpenPF(value.isEmpty() ? 0 : value.toInt());
}
void TOOPrinter::SetPaperFormat(TOpenPF Value) { setEntry(S("GetPrinter"), S("SetPrinter"), S("PaperFormat"), int(Value)); }

TOpenPO TOOPrinter::PaperOrientation() const
{
    const OleVariant value = entry(S("GetPrinter"), S("PaperOrientation"));
    return TOpenPO(value.isEmpty() ? 0 : value.toInt());
}
void TOOPrinter::SetPaperOrientation(TOpenPO Value)
{
    setEntry(S("GetPrinter"), S("SetPrinter"), S("PaperOrientation"), int(Value));
}

TOpenSize TOOPrinter::PaperSize() const
{
    const OleVariant value = entry(S("GetPrinter"), S("PaperSize"));
    return value.isObject() ? oo::Value<TOpenSize>::from(value, S("PaperSize")) : TOpenSize{};
}

void TOOPrinter::SetPaperSize(const TOpenSize &Value)
{
    const OleVariant settings = FDocument.call(S("GetPrinter"));
    for (const OleVariant &item : settings.toArray()) {
        const OleObject property = item.toObject();
        if (property.get(S("Name")).toString() != QLatin1String("PaperSize"))
            continue;
        // The size is a structure held by value: changed, then put back into the entry.
        const OleObject size = property.get(S("Value")).toObject();
        size.set(S("Width"), Value.Width);
        size.set(S("Height"), Value.Height);
        property.set(S("Value"), size);
        FDocument.call(S("SetPrinter"), {settings});
        return;
    }
}

bool TOOPrinter::IsBusy() const
{
    const OleVariant value = entry(S("GetPrinter"), S("IsBusy"));
    return !value.isEmpty() && value.toBool();
}

void TOOPrinter::SetCopyCount(qint32 Value)
{
    if (Value <= 0)
        throw std::out_of_range("CopyCount property must be greater then 0.");
    FCopyCount = Value;
}

void TOOPrinter::SetFileName(const QString &Value) { FFileName = PathToFileURL(Value); }

OleVariant TOOPrinter::printOptions(TOpenPT Options) const
{
    const OleObject manager = oo::ServiceManager();
    std::vector<OleVariant> options;
    if (Options.contains(optCopyCount))
        options.push_back(NewPropertyValue(manager, S("CopyCount"), FCopyCount));
    if (Options.contains(optFileName))
        options.push_back(NewPropertyValue(manager, S("FileName"), FFileName));
    if (Options.contains(optCollate))
        options.push_back(NewPropertyValue(manager, S("Collate"), FCollate));
    if (Options.contains(optPages))
        options.push_back(NewPropertyValue(manager, S("Pages"), FPages));
    return OleVariant(std::move(options));
}

void TOOPrinter::Print(TOpenPT Options) { FDocument.call(S("Print"), {printOptions(Options)}); }

qint32 TOOWriterPrinter::setting(const char *name) const
{
    const OleVariant value = entry(S("GetPagePrintSettings"), QString::fromLatin1(name));
    return value.isEmpty() ? 0 : value.toInt();
}

void TOOWriterPrinter::setSetting(const char *name, const OleVariant &value)
{
    setEntry(S("GetPagePrintSettings"), S("SetPagePrintSettings"), QString::fromLatin1(name), value);
}

qint32 TOOWriterPrinter::LeftMargin() const { return setting("LeftMargin"); }
void TOOWriterPrinter::SetLeftMargin(qint32 Value) { setSetting("LeftMargin", Value); }
qint32 TOOWriterPrinter::RightMargin() const { return setting("RightMargin"); }
void TOOWriterPrinter::SetRightMargin(qint32 Value) { setSetting("RightMargin", Value); }
qint32 TOOWriterPrinter::TopMargin() const { return setting("TopMargin"); }
void TOOWriterPrinter::SetTopMargin(qint32 Value) { setSetting("TopMargin", Value); }
qint32 TOOWriterPrinter::BottomMargin() const { return setting("BottomMargin"); }
void TOOWriterPrinter::SetBottomMargin(qint32 Value) { setSetting("BottomMargin", Value); }
qint32 TOOWriterPrinter::PageRows() const { return setting("PageRows"); }
void TOOWriterPrinter::SetPageRows(qint32 Value) { setSetting("PageRows", Value); }
qint32 TOOWriterPrinter::PageColumns() const { return setting("PageColumns"); }
void TOOWriterPrinter::SetPageColumns(qint32 Value) { setSetting("PageColumns", Value); }
qint32 TOOWriterPrinter::HoriMargin() const { return setting("HoriMargin"); }
void TOOWriterPrinter::SetHoriMargin(qint32 Value) { setSetting("HoriMargin", Value); }
qint32 TOOWriterPrinter::VertMargin() const { return setting("VertMargin"); }
void TOOWriterPrinter::SetVertMargin(qint32 Value) { setSetting("VertMargin", Value); }

bool TOOWriterPrinter::Landscape() const
{
    const OleVariant value = entry(S("GetPagePrintSettings"), S("IsLandscape"));
    return !value.isEmpty() && value.toBool();
}
void TOOWriterPrinter::SetLandscape(bool Value) { setSetting("IsLandscape", Value); }

void TOOWriterPrinter::PrintPages(TOpenPT Options) { FDocument.call(S("PrintPages"), {printOptions(Options)}); }

// ---- Locale data and number formats ----

QString TOOGlobalLocale::item(const QString &name, const OleObject *locale) const
{
    const OleObject data = oo::ServiceManager().call(S("CreateInstance"), {S("com.sun.star.i18n.LocaleData")}).toObject();
    const OleVariant which = locale ? OleVariant(*locale) : FDocument.get(S("CharLocale"));
    return data.call(S("GetLocaleItem"), {which}).toObject().get(name).toString();
}

QString TOOGlobalLocale::item(const QString &name, const QString &Language, const QString &Country, const QString &VarLocale) const
{
    const OleObject locale = oo::NewStruct(oo::ServiceManager(), S("com.sun.star.lang.Locale"));
    locale.set(S("Language"), Language);
    locale.set(S("Country"), Country);
    locale.set(S("Variant"), VarLocale);
    return item(name, &locale);
}

QString TOOGlobalLocale::DateSeparator() const { return item(S("DateSeparator"), nullptr); }
QString TOOGlobalLocale::DateSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("DateSeparator"), L, C, V);
}
QString TOOGlobalLocale::TimeSeparator() const { return item(S("TimeSeparator"), nullptr); }
QString TOOGlobalLocale::TimeSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("TimeSeparator"), L, C, V);
}
QString TOOGlobalLocale::Time100SecSeparator() const { return item(S("Time100SecSeparator"), nullptr); }
QString TOOGlobalLocale::Time100SecSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("Time100SecSeparator"), L, C, V);
}
QString TOOGlobalLocale::ThousandSeparator() const { return item(S("ThousandSeparator"), nullptr); }
QString TOOGlobalLocale::ThousandSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("ThousandSeparator"), L, C, V);
}
QString TOOGlobalLocale::DecimalSeparator() const { return item(S("DecimalSeparator"), nullptr); }
QString TOOGlobalLocale::DecimalSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("DecimalSeparator"), L, C, V);
}
QString TOOGlobalLocale::MeasurementSystem() const { return item(S("MeasurementSystem"), nullptr); }
QString TOOGlobalLocale::MeasurementSystem(const QString &L, const QString &C, const QString &V) const
{
    return item(S("MeasurementSystem"), L, C, V);
}

namespace {

OleObject EmptyLocale() { return oo::NewStruct(oo::ServiceManager(), S("com.sun.star.lang.Locale")); }

} // namespace

qint32 TOONumberFormats::Find(const QString &Format) const
{
    const OleObject locale = EmptyLocale();
    return FDocument.call(S("GetNumberFormats")).toObject().call(S("QueryKey"), {Format, locale, false}).toInt();
}

qint32 TOONumberFormats::Add(const QString &Format)
{
    const OleObject locale = EmptyLocale();
    const OleObject formats = FDocument.call(S("GetNumberFormats")).toObject();
    const qint32 key = formats.call(S("QueryKey"), {Format, locale, false}).toInt();
    return key != -1 ? key : formats.call(S("AddNew"), {Format, locale}).toInt();
}
