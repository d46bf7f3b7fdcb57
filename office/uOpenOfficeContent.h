#pragma once

// The Writer layer's text contents besides tables: bookmarks, text frames and pictures.

#include "uOpenOfficeCursors.h"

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
