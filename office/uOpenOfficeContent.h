#pragma once

// The Writer layer's text contents besides tables: bookmarks, text frames and pictures.

#include "office/uOpenOfficeCollection.h"
#include "office/uOpenOfficeCursors.h"

class TOOBookmark : public TOODocumentItem {
public:
    QString Name() const;
    void SetName(const QString &Value);
    // Makes the cursor, which must be a Writer cursor, span the bookmark.
    void SetCursorPosition(const TOOBaseCursor &Cursor);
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

class TOOBaseFrame : public TOODocumentItem {
public:
    TOOBaseFrame();
    virtual ~TOOBaseFrame();
    TOOBaseFrame(const TOOBaseFrame &) = delete;
    TOOBaseFrame &operator=(const TOOBaseFrame &) = delete;
    void ReleaseObjects() override;
    QString Name() const;
    virtual void SetName(const QString &Value);
    TOOMargin &Margin();
    TOOBorder &Border();

protected:
    std::unique_ptr<TOOMargin> FMargin;
    std::unique_ptr<TOOBorder> FBorder;

public:
    TOOProperty<qint32> Width{&FItemObj, "Width"};
    TOOProperty<qint32> Height{&FItemObj, "Height"};
    TOOProperty<qint32> RelativeWidth{&FItemObj, "RelativeWidth"};
    TOOProperty<qint32> RelativeHeight{&FItemObj, "RelativeHeight"};
    TOOProperty<qint32> Distance{&FItemObj, "Distance"};
    TOOProperty<qint32> HoriOrientPosition{&FItemObj, "HoriOrientPosition"};
    TOOProperty<qint32> VertOrientPosition{&FItemObj, "VertOrientPosition"};
    TOOProperty<TOpenColor> BackColor{&FItemObj, "BackColor"};
    TOOProperty<bool> BackColorTransparent{&FItemObj, "BackTransparent"};
    TOOProperty<bool> ContentProtected{&FItemObj, "ContentProtected"};
    TOOProperty<bool> PositionProtected{&FItemObj, "PositionProtected"};
    TOOProperty<bool> SizeProtected{&FItemObj, "SizeProtected"};
    TOOProperty<bool> Opaque{&FItemObj, "Opaque"};
    TOOProperty<bool> PageToggle{&FItemObj, "PageToggle"};
    TOOProperty<bool> Print{&FItemObj, "Print"};
    TOOProperty<bool> SyncWidthToHeight{&FItemObj, "IsSyncWidthToHeight"};
    TOOProperty<bool> SyncHeightToWidth{&FItemObj, "IsSyncHeightToWidth"};
    TOOProperty<TOpenShadowFormat> ShadowFormat{&FItemObj, "ShadowFormat"};
    TOOProperty<TOpenFSR> Surround{&FItemObj, "Surround"};
    TOOProperty<TOpenFHO> HoriOrient{&FItemObj, "HoriOrient"};
    TOOProperty<TOpenRO> HoriOrientRelation{&FItemObj, "HoriOrientRelation"};
    TOOProperty<TOpenFVO> VertOrient{&FItemObj, "VertOrient"};
    TOOProperty<TOpenRO> VertOrientRelation{&FItemObj, "VertOrientRelation"};
};

class TOOTextFrame : public TOOBaseFrame {
public:
    TOOTextFrame();
    ~TOOTextFrame() override;
    void ReleaseObjects() override;
    void SetName(const QString &Value) override;
    // A cursor in the frame's text, kept while the frame keeps its name.
    TOOModelCursor &ModelCursor();

    TOOProperty<bool> AutoHeight{&FItemObj, "FrameIsAutomaticHeight"};

private:
    std::unique_ptr<TOOModelCursor> FModelCursor;
    QString FOldName;
};

class TOOGraphicFrame : public TOOBaseFrame {
public:
    // Loads a picture file (any format the suite knows) into the picture object.
    void LoadFromFile(const QString &FileName);

    TOOProperty<bool> SurroundContour{&FItemObj, "SurroundContour"};
    TOOProperty<bool> ContourOutside{&FItemObj, "ContourOutside"};
    TOOProperty<bool> HoriMirroredOnEvenPages{&FItemObj, "HoriMirroredOnEvenPages"};
    TOOProperty<bool> HoriMirroredOnOddPages{&FItemObj, "HoriMirroredOnOddPages"};
    TOOProperty<bool> VertMirrored{&FItemObj, "VertMirrored"};
    TOOProperty<TOpenGraphicCrop> Crop{&FItemObj, "GraphicCrop"};
    TOOProperty<TOpenSize> ActualSize{&FItemObj, "ActualSize"};
    TOOProperty<qint32> AdjustLuminance{&FItemObj, "AdjustLuminance"};
    TOOProperty<qint32> AdjustContrast{&FItemObj, "AdjustContrast"};
    TOOProperty<qint32> AdjustRed{&FItemObj, "AdjustRed"};
    TOOProperty<qint32> AdjustGreen{&FItemObj, "AdjustGreen"};
    TOOProperty<qint32> AdjustBlue{&FItemObj, "AdjustBlue"};
    TOOProperty<qint32> Transparency{&FItemObj, "Transparency"};
    TOOProperty<double> Gamma{&FItemObj, "Gamma"};
    TOOProperty<bool> IsInverted{&FItemObj, "GraphicIsInverted"};
    TOOProperty<TOpenCR> ColorMode{&FItemObj, "GraphicColorMode"};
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
