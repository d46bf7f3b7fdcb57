/*
 * Gives typed access to a document's page styles, from finding, adding and removing a style to
 * changing its measures, header and footer. The collection looks a style up in the office and
 * points a style wrapper at it; the wrapper's properties then read and write that office object
 * directly. Because the properties refer to the wrapper's FItemObj by address, they follow it when
 * it is pointed at another style. Margin, border and cursor helpers are owned by the wrapper and
 * share its object, so ReleaseObjects has to let go of them too.
 */
#pragma once

// The Writer layer's page styles: the document's style family "PageStyles" and its styles.

#include "office/uOpenOfficeCollection.h"
#include "office/uOpenOfficeCursors.h"

// A wrapper around one page style object of the office. It keeps no copy of the style's values:
// each read or assignment of a property goes to the object in FItemObj, which must be set before
// use.
class TOOPageStyle : public TOODocumentItem {
public:
    TOOPageStyle();
    virtual ~TOOPageStyle();
    // Copying is ruled out because the properties below hold the address of this object's
    // FItemObj; copied ones would go on working on the source's style.
    TOOPageStyle(const TOOPageStyle &) = delete;
    TOOPageStyle &operator=(const TOOPageStyle &) = delete;
    void ReleaseObjects() override;

    QString Name() const;
    // Only a user-defined style can be renamed.
    void SetName(const QString &Value);
    // False for the styles the office supplies itself; SetName and the collection's delete methods
    // refuse those.
    bool IsUserDefined() const;
    bool IsInUse() const;
    bool Landscape() const;
    // Turns the page: width and height are exchanged when the orientation changes.
    void SetLandscape(bool Value);
    // The reference stays valid as long as this wrapper, but it speaks for whichever style the
    // wrapper pointed at when Margin() was last called. The same holds for Border().
    TOOMargin &Margin();
    TOOHeaderBorderDistance &Border();

protected:
    // Created in the constructor and never replaced, so neither pointer is null during the
    // wrapper's life.
    std::unique_ptr<TOOHeaderBorderDistance> FBorder;
    std::unique_ptr<TOOMargin> FMargin;

public:
    // The quoted text is the office's own property name and must match it exactly. Size covers the
    // same measures as Width and Height, so writing one shows in the other.
    TOOProperty<TOpenSize> Size{&FItemObj, "Size"};
    TOOProperty<qint32> Width{&FItemObj, "Width"};
    TOOProperty<qint32> Height{&FItemObj, "Height"};
    TOOProperty<TOpenColor> BackColor{&FItemObj, "BackColor"};
    // The member name and the office's name differ here, as they do for the header and footer
    // counterparts.
    TOOProperty<bool> BackColorTransparent{&FItemObj, "BackTransparent"};
    TOOProperty<TOpenPL> PageStyleLayout{&FItemObj, "PageStyleLayout"};
    TOOProperty<TOpenShadowFormat> ShadowFormat{&FItemObj, "ShadowFormat"};
    TOOProperty<qint32> Distance{&FItemObj, "Distance"};

    // The header block. The office applies these while the header is switched on, so set
    // HeaderIsOn before the rest.
    TOOProperty<bool> HeaderIsOn{&FItemObj, "HeaderIsOn"};
    TOOProperty<bool> HeaderIsShared{&FItemObj, "HeaderIsShared"};
    TOOProperty<bool> HeaderIsDynamicHeight{&FItemObj, "HeaderIsDynamicHeight"};
    TOOProperty<qint32> HeaderLeftMargin{&FItemObj, "HeaderLeftMargin"};
    TOOProperty<qint32> HeaderRightMargin{&FItemObj, "HeaderRightMargin"};
    TOOProperty<qint32> HeaderLeftDistance{&FItemObj, "HeaderLeftDistance"};
    TOOProperty<qint32> HeaderRightDistance{&FItemObj, "HeaderRightDistance"};
    TOOProperty<qint32> HeaderTopDistance{&FItemObj, "HeaderTopDistance"};
    TOOProperty<qint32> HeaderBottomDistance{&FItemObj, "HeaderBottomDistance"};
    TOOProperty<qint32> HeaderDistance{&FItemObj, "HeaderDistance"};
    TOOProperty<qint32> HeaderBodyDistance{&FItemObj, "HeaderBodyDistance"};
    TOOProperty<qint32> HeaderHeight{&FItemObj, "HeaderHeight"};
    TOOProperty<TOpenColor> HeaderBackColor{&FItemObj, "HeaderBackColor"};
    TOOProperty<bool> HeaderBackColorTransparent{&FItemObj, "HeaderBackTransparent"};
    TOOProperty<TOpenShadowFormat> HeaderShadowFormat{&FItemObj, "HeaderShadowFormat"};
    TOOProperty<TOpenBorderLine> HeaderLeftBorder{&FItemObj, "HeaderLeftBorder"};
    TOOProperty<TOpenBorderLine> HeaderRightBorder{&FItemObj, "HeaderRightBorder"};
    TOOProperty<TOpenBorderLine> HeaderTopBorder{&FItemObj, "HeaderTopBorder"};
    TOOProperty<TOpenBorderLine> HeaderBottomBorder{&FItemObj, "HeaderBottomBorder"};

    // The footer block mirrors the header block property for property; a change to one usually
    // needs its twin here.
    TOOProperty<bool> FooterIsOn{&FItemObj, "FooterIsOn"};
    TOOProperty<bool> FooterIsShared{&FItemObj, "FooterIsShared"};
    TOOProperty<bool> FooterIsDynamicHeight{&FItemObj, "FooterIsDynamicHeight"};
    TOOProperty<qint32> FooterLeftMargin{&FItemObj, "FooterLeftMargin"};
    TOOProperty<qint32> FooterRightMargin{&FItemObj, "FooterRightMargin"};
    TOOProperty<qint32> FooterLeftDistance{&FItemObj, "FooterLeftDistance"};
    TOOProperty<qint32> FooterRightDistance{&FItemObj, "FooterRightDistance"};
    TOOProperty<qint32> FooterTopDistance{&FItemObj, "FooterTopDistance"};
    TOOProperty<qint32> FooterBottomDistance{&FItemObj, "FooterBottomDistance"};
    TOOProperty<qint32> FooterDistance{&FItemObj, "FooterDistance"};
    TOOProperty<qint32> FooterBodyDistance{&FItemObj, "FooterBodyDistance"};
    TOOProperty<qint32> FooterHeight{&FItemObj, "FooterHeight"};
    TOOProperty<TOpenColor> FooterBackColor{&FItemObj, "FooterBackColor"};
    TOOProperty<bool> FooterBackColorTransparent{&FItemObj, "FooterBackTransparent"};
    TOOProperty<TOpenShadowFormat> FooterShadowFormat{&FItemObj, "FooterShadowFormat"};
    TOOProperty<TOpenBorderLine> FooterLeftBorder{&FItemObj, "FooterLeftBorder"};
    TOOProperty<TOpenBorderLine> FooterRightBorder{&FItemObj, "FooterRightBorder"};
    TOOProperty<TOpenBorderLine> FooterTopBorder{&FItemObj, "FooterTopBorder"};
    TOOProperty<TOpenBorderLine> FooterBottomBorder{&FItemObj, "FooterBottomBorder"};
};

// Adds access to the header and footer texts through a single cursor that is reused for all of
// them.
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
    // The kind FModelCursor was last made for; owhNone means there is no cursor yet, which is why
    // callers may not ask for that value.
    TOpenWH FOldCursorType = owhNone;
};

// The document's page styles: the style family "PageStyles" of its StyleFamilies.
class TOOPageStyles : public TOOCollection<TOOWriterPageStyle> {
public:
    // The name of the document call that the base collection reads from; collection() then picks
    // the page style family out of its result.
    TOOPageStyles() : TOOCollection("GetStyleFamilies") {}
    // A new user-defined style of that name.
    void Append(const QString &StyleName);
    // Only user-defined styles can be removed.
    void DeleteByName(const QString &StyleName);
    // Resolves the index to a style name, because removal goes by name.
    void DeleteByIndex(int Index);

protected:
    // Overridden to step from the style families to the page styles.
    OleObject collection() const override;
};

// Public access to single styles; both methods forward to the base's item(), by position or by
// name.
class TOOWriterPageStyles : public TOOPageStyles {
public:
    TOOWriterPageStyle &GetPageStyle(int Index) { return item(Index); }
    TOOWriterPageStyle &GetPageStyleByName(const QString &StyleName) { return item(StyleName); }
};
