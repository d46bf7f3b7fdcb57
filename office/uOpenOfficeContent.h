#pragma once

// The Writer layer's text contents besides tables: bookmarks, text frames and pictures.

#include "uOpenOfficeCollection.h"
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
    template <typename>
    friend class TOOCollection;
    void pointAt(const OleObject &document, const OleObject &bookmark)
    {
        FDocument = document;
        FBookmarkObj = bookmark;
    }
    OleObject FDocument;
    OleObject FBookmarkObj;
};

// The document's bookmarks: its GetBookmarks.
class TOOBookmarks : public TOOCollection<TOOBookmark> {
public:
    TOOBookmarks() : TOOCollection("GetBookmarks") {}
    TOOBookmark &GetBookmark(int Index) { return item(Index); }
    TOOBookmark &GetBookmarkByName(const QString &BookmarkName) { return item(BookmarkName); }
    using TOOCollection::IsExist;
    // A bookmark over the cursor's selection; an empty name leaves the suite's own.
    void Append(const QString &BookmarkName, const TOOBaseCursor &Cursor);
    void DeleteByIndex(int Index);
    void DeleteByName(const QString &BookmarkName);
    void DeleteAll();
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
    template <typename>
    friend class TOOCollection;
    void pointAt(const OleObject &document, const OleObject &frame)
    {
        FDocument = document;
        FFrameObj = frame;
    }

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

// The document's text frames: its GetTextFrames.
class TOOTextFrames : public TOOCollection<TOOTextFrame> {
public:
    TOOTextFrames() : TOOCollection("GetTextFrames") {}
    TOOTextFrame &GetTextFrame(int Index) { return item(Index); }
    TOOTextFrame &GetTextFrameByName(const QString &Name) { return item(Name); }
    using TOOCollection::IsExist;
    // A new frame at the cursor; its name may be taken by no frame or picture.
    void Append(const QString &TextFrameName, const TOOBaseCursor &Cursor);
};

// The document's pictures: its GetGraphicObjects.
class TOOGraphicFrames : public TOOCollection<TOOGraphicFrame> {
public:
    TOOGraphicFrames() : TOOCollection("GetGraphicObjects") {}
    TOOGraphicFrame &GetGraphicFrame(int Index) { return item(Index); }
    TOOGraphicFrame &GetGraphicFrameByName(const QString &Name) { return item(Name); }
    using TOOCollection::IsExist;
    // A new picture object in the text the cursor stands in.
    void Append(const QString &GraphicFrameName, const TOOBaseCursor &Cursor);
};
