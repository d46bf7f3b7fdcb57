#pragma once

// The Writer layer's page styles: the document's style family "PageStyles" and its styles.

#include "uOpenOfficeCollection.h"
#include "uOpenOfficeCursors.h"

// ---- Page styles ----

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
    template <typename>
    friend class TOOCollection;
    void pointAt(const OleObject &document, const OleObject &style)
    {
        FDocument = document;
        FStyleObj = style;
    }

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

// The document's page styles: the style family "PageStyles" of its StyleFamilies.
class TOOPageStyles : public TOOCollection<TOOWriterPageStyle> {
public:
    TOOPageStyles() : TOOCollection("GetStyleFamilies") {}
    // A new user-defined style of that name.
    void Append(const QString &StyleName);
    // Only user-defined styles can be removed.
    void DeleteByName(const QString &StyleName);
    void DeleteByIndex(int Index);

protected:
    OleObject collection() const override;
};

class TOOWriterPageStyles : public TOOPageStyles {
public:
    TOOWriterPageStyle &GetPageStyle(int Index) { return item(Index); }
    TOOWriterPageStyle &GetPageStyleByName(const QString &StyleName) { return item(StyleName); }
};
