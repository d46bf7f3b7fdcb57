#pragma once

// The Writer layer's formatting groups: characters, paragraphs, margins and borders.

#include "office/uOpenOfficeTypes.h"

// Each group formats the object its owner points it at; its properties are listed below as
// members naming their UNO properties (see uOOProperty.h).

class TOOPropertyGroup {
public:
    virtual ~TOOPropertyGroup() = default;
    virtual void ReleaseObjects() { FObj = OleObject(); }
    void PointAt(const OleObject &object) { FObj = object; }

protected:
    OleObject FObj;
};

namespace oo {

// The group (or other child wrapper with PointAt) pointed at the object, as an owner's
// accessor hands it out.
template <typename Group>
Group &PointedAt(Group &group, const OleObject &object)
{
    group.PointAt(object);
    return group;
}

} // namespace oo

// Characters: "Char" and the property's name, but BackColorTransparent is CharBackTransparent.
class TOOCharProperties : public TOOPropertyGroup {
public:
    TOOProperty<QString> FontName{&FObj, "CharFontName"};
    TOOProperty<QString> FontStyleName{&FObj, "CharFontStyleName"};
    TOOProperty<QString> StyleName{&FObj, "CharStyleName"};
    TOOProperty<QString> CombinePrefix{&FObj, "CharCombinePrefix"};
    TOOProperty<QString> CombineSuffix{&FObj, "CharCombineSuffix"};
    TOOProperty<TOpenColor> Color{&FObj, "CharColor"};
    TOOProperty<TOpenColor> BackColor{&FObj, "CharBackColor"};
    TOOProperty<TOpenColor> UnderlineColor{&FObj, "CharUnderlineColor"};
    TOOProperty<qint32> Escapement{&FObj, "CharEscapement"};
    TOOProperty<qint32> Height{&FObj, "CharHeight"};
    TOOProperty<qint32> Weight{&FObj, "CharWeight"};
    TOOProperty<qint32> Kerning{&FObj, "CharKerning"};
    TOOProperty<qint32> Rotation{&FObj, "CharRotation"};
    TOOProperty<qint32> ScaleWidth{&FObj, "CharScaleWidth"};
    TOOProperty<qint32> EscapementHeight{&FObj, "CharEscapementHeight"};
    TOOProperty<TOpenFU> Underline{&FObj, "CharUnderline"};
    TOOProperty<TOpenFP> Posture{&FObj, "CharPosture"};
    TOOProperty<TOpenCM> CaseMap{&FObj, "CharCaseMap"};
    TOOProperty<TOpenFS> Strikeout{&FObj, "CharStrikeout"};
    TOOProperty<TOpenFE> Emphasis{&FObj, "CharEmphasis"};
    TOOProperty<TOpenFR> Relief{&FObj, "CharRelief"};
    TOOProperty<bool> AutoKerning{&FObj, "CharAutoKerning"};
    TOOProperty<bool> BackColorTransparent{&FObj, "CharBackTransparent"};
    TOOProperty<bool> CrossedOut{&FObj, "CharCrossedOut"};
    TOOProperty<bool> Flash{&FObj, "CharFlash"};
    TOOProperty<bool> WordMode{&FObj, "CharWordMode"};
    TOOProperty<bool> KeepTogether{&FObj, "CharKeepTogether"};
    TOOProperty<bool> NoLineBreak{&FObj, "CharNoLineBreak"};
    TOOProperty<bool> Shadowed{&FObj, "CharShadowed"};
    TOOProperty<bool> Contoured{&FObj, "CharContoured"};
    TOOProperty<bool> CombineIsOn{&FObj, "CharCombineIsOn"};
    TOOProperty<bool> RotationIsFitToLine{&FObj, "CharRotationIsFitToLine"};
    TOOProperty<bool> NoHyphenation{&FObj, "CharNoHyphenation"};
    TOOProperty<bool> UnderlineHasColor{&FObj, "CharUnderlineHasColor"};
    TOOProperty<bool> Hidden{&FObj, "CharHidden"};
};

// One property for each side (margins, border lines), under the suite's four names.
template <typename T>
class TOOSides : public TOOPropertyGroup {
public:
    TOOProperty<T> Left;
    TOOProperty<T> Right;
    TOOProperty<T> Top;
    TOOProperty<T> Bottom;

protected:
    TOOSides(const char *left, const char *right, const char *top, const char *bottom)
        : Left{&FObj, left}, Right{&FObj, right}, Top{&FObj, top}, Bottom{&FObj, bottom}
    {
    }
};

// Four integer margins of a table, page style or frame.
class TOOMargin : public TOOSides<qint32> {
public:
    TOOMargin() : TOOSides("LeftMargin", "RightMargin", "TopMargin", "BottomMargin") {}
};

// A paragraph's margins.
class TOOParaMargin : public TOOSides<qint32> {
public:
    TOOParaMargin() : TOOSides("ParaLeftMargin", "ParaRightMargin", "ParaTopMargin", "ParaBottomMargin") {}
};

// The four border lines of a cell or frame.
class TOOBorder : public TOOSides<TOpenBorderLine> {
public:
    TOOBorder() : TOOSides("LeftBorder", "RightBorder", "TopBorder", "BottomBorder") {}
};

// The border lines of a paragraph or page style and their distances to its text. (Both name
// the distances LeftBorderDistance ...; there is no "LeftDistance".)
class TOOBorderDistance : public TOOBorder {
public:
    TOOProperty<qint32> LeftDistance{&FObj, "LeftBorderDistance"};
    TOOProperty<qint32> RightDistance{&FObj, "RightBorderDistance"};
    TOOProperty<qint32> TopDistance{&FObj, "TopBorderDistance"};
    TOOProperty<qint32> BottomDistance{&FObj, "BottomBorderDistance"};
};

// A page style's border lines and their distances to the page's text: the same properties.
using TOOHeaderBorderDistance = TOOBorderDistance;

// Paragraphs.
class TOOParaProperties : public TOOPropertyGroup {
public:
    void ReleaseObjects() override
    {
        TOOPropertyGroup::ReleaseObjects();
        FParaMargin.ReleaseObjects();
        FBorder.ReleaseObjects();
    }
    TOOParaMargin &Margin() { return oo::PointedAt(FParaMargin, FObj); }
    TOOBorderDistance &Border() { return oo::PointedAt(FBorder, FObj); }

private:
    TOOParaMargin FParaMargin;
    TOOBorderDistance FBorder;

public:
    TOOProperty<TOpenPHA> HoriAlignment{&FObj, "ParaAdjust"};
    TOOProperty<TOpenPVA> VertAlignment{&FObj, "ParaVertAlignment"};
    TOOProperty<TOpenPHA> LastLineAlignment{&FObj, "ParaLastLineAdjust"};
    TOOProperty<TOpenLineSpacing> LineSpacing{&FObj, "ParaLineSpacing"};
    TOOProperty<TOpenColor> BackColor{&FObj, "ParaBackColor"};
    TOOProperty<bool> BackColorTransparent{&FObj, "ParaBackTransparent"};
    TOOProperty<qint32> FirstLineIndent{&FObj, "ParaFirstLineIndent"};
    TOOProperty<bool> IsAutoFirstLineIndent{&FObj, "ParaIsAutoFirstLineIndent"};
    TOOProperty<bool> ExpandSingleWord{&FObj, "ParaExpandSingleWord"};
    TOOProperty<bool> LineNumberCount{&FObj, "ParaLineNumberCount"};
    TOOProperty<qint32> LineNumberStartValue{&FObj, "ParaLineNumberStartValue"};
    TOOProperty<QString> PageDescName{&FObj, "PageDescName"};
    TOOProperty<qint32> PageNumberOffset{&FObj, "PageNumberOffset"};
    TOOProperty<bool> RegisterModeActive{&FObj, "ParaRegisterModeActive"};
    TOOProperty<QString> StyleName{&FObj, "ParaStyleName"};
    TOOReadOnlyProperty<QString> PageStyleName{&FObj, "PageStyleName"};
    TOOProperty<TOpenDropCapFormat> DropCapFormat{&FObj, "DropCapFormat"};
    TOOProperty<bool> DropCapWholeWord{&FObj, "DropCapWholeWord"};
    TOOProperty<QString> DropCapCharStyleName{&FObj, "DropCapCharStyleName"};
    TOOProperty<bool> KeepTogether{&FObj, "ParaKeepTogether"};
    TOOProperty<bool> Split{&FObj, "ParaSplit"};
    TOOProperty<qint32> NumberingLevel{&FObj, "NumberingLevel"};
    TOOProperty<qint32> NumberingStartValue{&FObj, "NumberingStartValue"};
    TOOProperty<bool> IsNumberingRestart{&FObj, "ParaIsNumberingRestart"};
    TOOProperty<QString> NumberingStyleName{&FObj, "NumberingStyleName"};
    TOOProperty<qint32> Orphans{&FObj, "ParaOrphans"};
    TOOProperty<qint32> Widows{&FObj, "ParaWidows"};
    // Paragraphs call their shadow ParaShadowFormat; there is no "ShadowFormat" on them.
    TOOProperty<TOpenShadowFormat> ShadowFormat{&FObj, "ParaShadowFormat"};
    TOOProperty<qint32> BorderDistance{&FObj, "BorderDistance"};
    TOOProperty<TOpenBT> BreakType{&FObj, "BreakType"};
    TOOProperty<bool> IsHyphenation{&FObj, "ParaIsHyphenation"};
    TOOProperty<qint32> HyphenationMaxHyphens{&FObj, "ParaHyphenationMaxHyphens"};
    TOOProperty<qint32> HyphenationMaxLeadingChars{&FObj, "ParaHyphenationMaxLeadingChars"};
    TOOProperty<qint32> HyphenationMaxTrailingChars{&FObj, "ParaHyphenationMaxTrailingChars"};
    TOOProperty<bool> IsConnectBorder{&FObj, "ParaIsConnectBorder"};
};
