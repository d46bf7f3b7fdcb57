#pragma once

// The Writer layer's page styles, bookmarks, frames, printer, locale data and number formats.

#include "uOpenOfficeFormat.h"

// ---- Page styles ----

class TOOWriterPageStyle;

// The document's page styles: the style family "PageStyles" of its StyleFamilies.
class TOOPageStyles {
public:
    virtual ~TOOPageStyles() = default;
    virtual void ReleaseObjects() { FDocument = OleObject(); }
    qint32 Count() const;
    // A new user-defined style of that name.
    void Append(const QString &StyleName);
    // Only user-defined styles can be removed.
    void DeleteByName(const QString &StyleName);
    void DeleteByIndex(int Index);

protected:
    friend class TOOWriter;
    OleObject family() const;
    OleObject FDocument;
};

class TOOPageStyle {
public:
    TOOPageStyle();
    virtual ~TOOPageStyle();
    TOOPageStyle(const TOOPageStyle &) = delete;
    TOOPageStyle &operator=(const TOOPageStyle &) = delete;
    virtual void ReleaseObjects();

    QString Name() const;
    // Only a user-defined style can be renamed.
    void SetName(const QString &Value);
    bool IsUserDefined() const;
    bool IsInUse() const;
    bool Landscape() const;
    // Turns the page: width and height are exchanged when the orientation changes.
    void SetLandscape(bool Value);
    TOOMargin &Margin();
    TOOHeaderBorderDistance &Border();

protected:
    friend class TOOWriterPageStyles;
    OleObject FDocument;
    OleObject FStyleObj;
    std::unique_ptr<TOOHeaderBorderDistance> FBorder;
    std::unique_ptr<TOOMargin> FMargin;

public:
    TOOProperty<TOpenSize> Size{&FStyleObj, "Size"};
    TOOProperty<qint32> Width{&FStyleObj, "Width"};
    TOOProperty<qint32> Height{&FStyleObj, "Height"};
    TOOProperty<TOpenColor> BackColor{&FStyleObj, "BackColor"};
    TOOProperty<bool> BackColorTransparent{&FStyleObj, "BackTransparent"};
    TOOProperty<TOpenPL> PageStyleLayout{&FStyleObj, "PageStyleLayout"};
    TOOProperty<TOpenShadowFormat> ShadowFormat{&FStyleObj, "ShadowFormat"};
    TOOProperty<qint32> Distance{&FStyleObj, "Distance"};

    TOOProperty<bool> HeaderIsOn{&FStyleObj, "HeaderIsOn"};
    TOOProperty<bool> HeaderIsShared{&FStyleObj, "HeaderIsShared"};
    TOOProperty<bool> HeaderIsDynamicHeight{&FStyleObj, "HeaderIsDynamicHeight"};
    TOOProperty<qint32> HeaderLeftMargin{&FStyleObj, "HeaderLeftMargin"};
    TOOProperty<qint32> HeaderRightMargin{&FStyleObj, "HeaderRightMargin"};
    TOOProperty<qint32> HeaderLeftDistance{&FStyleObj, "HeaderLeftDistance"};
    TOOProperty<qint32> HeaderRightDistance{&FStyleObj, "HeaderRightDistance"};
    TOOProperty<qint32> HeaderTopDistance{&FStyleObj, "HeaderTopDistance"};
    TOOProperty<qint32> HeaderBottomDistance{&FStyleObj, "HeaderBottomDistance"};
    TOOProperty<qint32> HeaderDistance{&FStyleObj, "HeaderDistance"};
    TOOProperty<qint32> HeaderBodyDistance{&FStyleObj, "HeaderBodyDistance"};
    TOOProperty<qint32> HeaderHeight{&FStyleObj, "HeaderHeight"};
    TOOProperty<TOpenColor> HeaderBackColor{&FStyleObj, "HeaderBackColor"};
    TOOProperty<bool> HeaderBackColorTransparent{&FStyleObj, "HeaderBackTransparent"};
    TOOProperty<TOpenShadowFormat> HeaderShadowFormat{&FStyleObj, "HeaderShadowFormat"};
    TOOProperty<TOpenBorderLine> HeaderLeftBorder{&FStyleObj, "HeaderLeftBorder"};
    TOOProperty<TOpenBorderLine> HeaderRightBorder{&FStyleObj, "HeaderRightBorder"};
    TOOProperty<TOpenBorderLine> HeaderTopBorder{&FStyleObj, "HeaderTopBorder"};
    TOOProperty<TOpenBorderLine> HeaderBottomBorder{&FStyleObj, "HeaderBottomBorder"};

    TOOProperty<bool> FooterIsOn{&FStyleObj, "FooterIsOn"};
    TOOProperty<bool> FooterIsShared{&FStyleObj, "FooterIsShared"};
    TOOProperty<bool> FooterIsDynamicHeight{&FStyleObj, "FooterIsDynamicHeight"};
    TOOProperty<qint32> FooterLeftMargin{&FStyleObj, "FooterLeftMargin"};
    TOOProperty<qint32> FooterRightMargin{&FStyleObj, "FooterRightMargin"};
    TOOProperty<qint32> FooterLeftDistance{&FStyleObj, "FooterLeftDistance"};
    TOOProperty<qint32> FooterRightDistance{&FStyleObj, "FooterRightDistance"};
    TOOProperty<qint32> FooterTopDistance{&FStyleObj, "FooterTopDistance"};
    TOOProperty<qint32> FooterBottomDistance{&FStyleObj, "FooterBottomDistance"};
    TOOProperty<qint32> FooterDistance{&FStyleObj, "FooterDistance"};
    TOOProperty<qint32> FooterBodyDistance{&FStyleObj, "FooterBodyDistance"};
    TOOProperty<qint32> FooterHeight{&FStyleObj, "FooterHeight"};
    TOOProperty<TOpenColor> FooterBackColor{&FStyleObj, "FooterBackColor"};
    TOOProperty<bool> FooterBackColorTransparent{&FStyleObj, "FooterBackTransparent"};
    TOOProperty<TOpenShadowFormat> FooterShadowFormat{&FStyleObj, "FooterShadowFormat"};
    TOOProperty<TOpenBorderLine> FooterLeftBorder{&FStyleObj, "FooterLeftBorder"};
    TOOProperty<TOpenBorderLine> FooterRightBorder{&FStyleObj, "FooterRightBorder"};
    TOOProperty<TOpenBorderLine> FooterTopBorder{&FStyleObj, "FooterTopBorder"};
    TOOProperty<TOpenBorderLine> FooterBottomBorder{&FStyleObj, "FooterBottomBorder"};
};

class TOOWriterPageStyle : public TOOPageStyle {
public:
    TOOWriterPageStyle();
    ~TOOWriterPageStyle() override;
    void ReleaseObjects() override;
    // A cursor in one of the style's header or footer texts, kept where its user left it
    // while the same kind is asked for.
    TOOModelCursor &GetModelCursor(TOpenWH CursorType);

private:
    std::unique_ptr<TOOModelCursor> FModelCursor;
    TOpenWH FOldCursorType = owhNone;
};

class TOOWriterPageStyles : public TOOPageStyles {
public:
    TOOWriterPageStyles();
    ~TOOWriterPageStyles() override;
    void ReleaseObjects() override;
    TOOWriterPageStyle &GetPageStyle(int Index);
    TOOWriterPageStyle &GetPageStyleByName(const QString &StyleName);

private:
    TOOWriterPageStyle &point(const OleObject &style);
    std::unique_ptr<TOOWriterPageStyle> FStyle;
};

// ---- Bookmarks ----

class TOOBookmark {
public:
    virtual ~TOOBookmark() = default;
    virtual void ReleaseObjects()
    {
        FDocument = OleObject();
        FBookmarkObj = OleObject();
    }
    QString Name() const;
    void SetName(const QString &Value);
    // Makes the cursor, which must be a Writer cursor, span the bookmark.
    void SetCursorPosition(const TOOBaseCursor &Cursor);

private:
    friend class TOOBookmarks;
    OleObject FDocument;
    OleObject FBookmarkObj;
};

class TOOBookmarks {
public:
    TOOBookmarks();
    virtual ~TOOBookmarks();
    TOOBookmarks(const TOOBookmarks &) = delete;
    TOOBookmarks &operator=(const TOOBookmarks &) = delete;
    virtual void ReleaseObjects();
    qint32 Count() const;
    TOOBookmark &GetBookmark(int Index);
    TOOBookmark &GetBookmarkByName(const QString &BookmarkName);
    bool IsExist(const QString &BookmarkName) const;
    // A bookmark over the cursor's selection; an empty name leaves the suite's own.
    void Append(const QString &BookmarkName, const TOOBaseCursor &Cursor);
    void DeleteByIndex(int Index);
    void DeleteByName(const QString &BookmarkName);
    void DeleteAll();

private:
    friend class TOOWriter;
    OleObject bookmarks() const;
    TOOBookmark &point(const OleObject &bookmark);
    OleObject FDocument;
    std::unique_ptr<TOOBookmark> FBookmark;
};

// ---- Frames ----

class TOOBaseFrame {
public:
    TOOBaseFrame();
    virtual ~TOOBaseFrame();
    TOOBaseFrame(const TOOBaseFrame &) = delete;
    TOOBaseFrame &operator=(const TOOBaseFrame &) = delete;
    virtual void ReleaseObjects();
    QString Name() const;
    virtual void SetName(const QString &Value);
    TOOMargin &Margin();
    TOOBorder &Border();

protected:
    template <typename Frame>
    friend class TOOFrameCollection;
    OleObject FDocument;
    std::unique_ptr<TOOMargin> FMargin;
    OleObject FFrameObj;
    std::unique_ptr<TOOBorder> FBorder;

public:
    TOOProperty<qint32> Width{&FFrameObj, "Width"};
    TOOProperty<qint32> Height{&FFrameObj, "Height"};
    TOOProperty<qint32> RelativeWidth{&FFrameObj, "RelativeWidth"};
    TOOProperty<qint32> RelativeHeight{&FFrameObj, "RelativeHeight"};
    TOOProperty<qint32> Distance{&FFrameObj, "Distance"};
    TOOProperty<qint32> HoriOrientPosition{&FFrameObj, "HoriOrientPosition"};
    TOOProperty<qint32> VertOrientPosition{&FFrameObj, "VertOrientPosition"};
    TOOProperty<TOpenColor> BackColor{&FFrameObj, "BackColor"};
    TOOProperty<bool> BackColorTransparent{&FFrameObj, "BackTransparent"};
    TOOProperty<bool> ContentProtected{&FFrameObj, "ContentProtected"};
    TOOProperty<bool> PositionProtected{&FFrameObj, "PositionProtected"};
    TOOProperty<bool> SizeProtected{&FFrameObj, "SizeProtected"};
    TOOProperty<bool> Opaque{&FFrameObj, "Opaque"};
    TOOProperty<bool> PageToggle{&FFrameObj, "PageToggle"};
    TOOProperty<bool> Print{&FFrameObj, "Print"};
    TOOProperty<bool> SyncWidthToHeight{&FFrameObj, "IsSyncWidthToHeight"};
    TOOProperty<bool> SyncHeightToWidth{&FFrameObj, "IsSyncHeightToWidth"};
    TOOProperty<TOpenShadowFormat> ShadowFormat{&FFrameObj, "ShadowFormat"};
    TOOProperty<TOpenFSR> Surround{&FFrameObj, "Surround"};
    TOOProperty<TOpenFHO> HoriOrient{&FFrameObj, "HoriOrient"};
    TOOProperty<TOpenRO> HoriOrientRelation{&FFrameObj, "HoriOrientRelation"};
    TOOProperty<TOpenFVO> VertOrient{&FFrameObj, "VertOrient"};
    TOOProperty<TOpenRO> VertOrientRelation{&FFrameObj, "VertOrientRelation"};
};

class TOOTextFrame : public TOOBaseFrame {
public:
    TOOTextFrame();
    ~TOOTextFrame() override;
    void ReleaseObjects() override;
    void SetName(const QString &Value) override;
    // A cursor in the frame's text, kept while the frame keeps its name.
    TOOModelCursor &ModelCursor();

    TOOProperty<bool> AutoHeight{&FFrameObj, "FrameIsAutomaticHeight"};

private:
    std::unique_ptr<TOOModelCursor> FModelCursor;
    QString FOldName;
};

class TOOGraphicFrame : public TOOBaseFrame {
public:
    // Loads a picture file (any format the suite knows) into the picture object.
    void LoadFromFile(const QString &FileName);

    TOOProperty<bool> SurroundContour{&FFrameObj, "SurroundContour"};
    TOOProperty<bool> ContourOutside{&FFrameObj, "ContourOutside"};
    TOOProperty<bool> HoriMirroredOnEvenPages{&FFrameObj, "HoriMirroredOnEvenPages"};
    TOOProperty<bool> HoriMirroredOnOddPages{&FFrameObj, "HoriMirroredOnOddPages"};
    TOOProperty<bool> VertMirrored{&FFrameObj, "VertMirrored"};
    TOOProperty<TOpenGraphicCrop> Crop{&FFrameObj, "GraphicCrop"};
    TOOProperty<TOpenSize> ActualSize{&FFrameObj, "ActualSize"};
    TOOProperty<qint32> AdjustLuminance{&FFrameObj, "AdjustLuminance"};
    TOOProperty<qint32> AdjustContrast{&FFrameObj, "AdjustContrast"};
    TOOProperty<qint32> AdjustRed{&FFrameObj, "AdjustRed"};
    TOOProperty<qint32> AdjustGreen{&FFrameObj, "AdjustGreen"};
    TOOProperty<qint32> AdjustBlue{&FFrameObj, "AdjustBlue"};
    TOOProperty<qint32> Transparency{&FFrameObj, "Transparency"};
    TOOProperty<double> Gamma{&FFrameObj, "Gamma"};
    TOOProperty<bool> IsInverted{&FFrameObj, "GraphicIsInverted"};
    TOOProperty<TOpenCR> ColorMode{&FFrameObj, "GraphicColorMode"};
};

// The text frames or the pictures of a document: a collection named by its getter, with its
// one item wrapper.
template <typename Frame>
class TOOFrameCollection {
public:
    virtual ~TOOFrameCollection() = default;
    TOOFrameCollection(const TOOFrameCollection &) = delete;
    TOOFrameCollection &operator=(const TOOFrameCollection &) = delete;
    virtual void ReleaseObjects()
    {
        FDocument = OleObject();
        FItem->ReleaseObjects();
    }
    qint32 Count() const { return collection().get(QStringLiteral("Count")).toInt(); }
    bool IsExist(const QString &Name) const { return collection().call(QStringLiteral("HasByName"), {Name}).toBool(); }

protected:
    explicit TOOFrameCollection(const char *getter) : FItem(std::make_unique<Frame>()), m_getter(getter) {}
    OleObject collection() const { return FDocument.call(QString::fromLatin1(m_getter)).toObject(); }
    Frame &item(int Index) { return point(collection().call(QStringLiteral("GetByIndex"), {Index}).toObject()); }
    Frame &item(const QString &Name) { return point(collection().call(QStringLiteral("GetByName"), {Name}).toObject()); }
    Frame &point(const OleObject &frame)
    {
        FItem->FDocument = FDocument;
        FItem->FFrameObj = frame;
        return *FItem;
    }

    friend class TOOWriter;
    OleObject FDocument;
    std::unique_ptr<Frame> FItem;

private:
    const char *m_getter;
};

class TOOTextFrames : public TOOFrameCollection<TOOTextFrame> {
public:
    TOOTextFrames() : TOOFrameCollection("GetTextFrames") {}
    TOOTextFrame &GetTextFrame(int Index) { return item(Index); }
    TOOTextFrame &GetTextFrameByName(const QString &Name) { return item(Name); }
    // A new frame at the cursor; its name may be taken by no frame or picture.
    void Append(const QString &TextFrameName, const TOOBaseCursor &Cursor);
};

class TOOGraphicFrames : public TOOFrameCollection<TOOGraphicFrame> {
public:
    TOOGraphicFrames() : TOOFrameCollection("GetGraphicObjects") {}
    TOOGraphicFrame &GetGraphicFrame(int Index) { return item(Index); }
    TOOGraphicFrame &GetGraphicFrameByName(const QString &Name) { return item(Name); }
    // A new picture object in the text the cursor stands in.
    void Append(const QString &GraphicFrameName, const TOOBaseCursor &Cursor);
};

// ---- Printing ----

// The document's printer: its settings (a property-value array) and the options of a print
// call, kept in this object from its construction on.
class TOOPrinter {
public:
    virtual ~TOOPrinter() = default;
    virtual void ReleaseObjects() { FDocument = OleObject(); }

    QString Name() const;
    void SetName(const QString &Value);
    TOpenPF PaperFormat() const;
    void SetPaperFormat(TOpenPF Value);
    TOpenPO PaperOrientation() const;
    void SetPaperOrientation(TOpenPO Value);
    TOpenSize PaperSize() const;
    void SetPaperSize(const TOpenSize &Value);
    bool IsBusy() const;

    qint32 CopyCount() const { return FCopyCount; }
    // Greater than 0; otherwise std::out_of_range, and the count stays.
    void SetCopyCount(qint32 Value);
    // The file to print into, kept as its file URL.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &Value);
    bool Collate() const { return FCollate; }
    void SetCollate(bool Value) { FCollate = Value; }
    // A page range in the suite's notation ("1-3;5").
    QString Pages() const { return FPages; }
    void SetPages(const QString &Value) { FPages = Value; }
    void Print(TOpenPT Options);

protected:
    friend class TOOWriter;
    // The print call's options, in their order, as property values.
    OleVariant printOptions(TOpenPT Options) const;
    // An entry of a settings array ("GetPrinter", "GetPagePrintSettings") by name, letter
    // case ignored; empty when there is none.
    OleVariant entry(const QString &getter, const QString &name) const;
    // Writes the entry's value and hands the array back; a missing entry is not added.
    void setEntry(const QString &getter, const QString &setter, const QString &name, const OleVariant &value);

    OleObject FDocument;
    qint32 FCopyCount = 1;
    QString FFileName;
    bool FCollate = false;
    QString FPages;
};

class TOOWriterPrinter : public TOOPrinter {
public:
    qint32 LeftMargin() const;
    void SetLeftMargin(qint32 Value);
    qint32 RightMargin() const;
    void SetRightMargin(qint32 Value);
    qint32 TopMargin() const;
    void SetTopMargin(qint32 Value);
    qint32 BottomMargin() const;
    void SetBottomMargin(qint32 Value);
    qint32 PageRows() const;
    void SetPageRows(qint32 Value);
    qint32 PageColumns() const;
    void SetPageColumns(qint32 Value);
    qint32 HoriMargin() const;
    void SetHoriMargin(qint32 Value);
    qint32 VertMargin() const;
    void SetVertMargin(qint32 Value);
    bool Landscape() const;
    void SetLandscape(bool Value);
    void PrintPages(TOpenPT Options);

private:
    qint32 setting(const char *name) const;
    void setSetting(const char *name, const OleVariant &value);
};

// ---- Locale data and number formats ----

class TOOGlobalLocale {
public:
    virtual ~TOOGlobalLocale() = default;
    virtual void ReleaseObjects() { FDocument = OleObject(); }
    // Each for the document's CharLocale, or for the locale given.
    QString DateSeparator() const;
    QString DateSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString TimeSeparator() const;
    QString TimeSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString Time100SecSeparator() const;
    QString Time100SecSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString ThousandSeparator() const;
    QString ThousandSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString DecimalSeparator() const;
    QString DecimalSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString MeasurementSystem() const;
    QString MeasurementSystem(const QString &Language, const QString &Country, const QString &VarLocale) const;

private:
    friend class TOpenOffice;
    QString item(const QString &name, const OleObject *locale) const;
    QString item(const QString &name, const QString &Language, const QString &Country, const QString &VarLocale) const;
    OleObject FDocument;
};

class TOONumberFormats {
public:
    virtual ~TOONumberFormats() = default;
    virtual void ReleaseObjects() { FDocument = OleObject(); }
    // The key of a format code, or -1 when the document has none such.
    qint32 Find(const QString &Format) const;
    // The key of the format code, added when the document has none such.
    qint32 Add(const QString &Format);

private:
    friend class TOpenOffice;
    OleObject FDocument;
};
