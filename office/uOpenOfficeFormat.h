#pragma once

// The Writer layer's formatting groups: characters, paragraphs, margins and borders.

#include "uOpenOfficeTypes.h"

// ---- Property groups ----
// Each group formats the object its owner points it at; its properties are listed below as
// members naming their UNO properties (see uOOProperty.h).

// Characters: "Char" and the property's name, but BackColorTransparent is CharBackTransparent.
class TOOCharProperties {
public:
    virtual ~TOOCharProperties() = default;
    virtual void ReleaseObjects() { FCharPropertiesObj = OleObject(); }
    void PointAt(const OleObject &object) { FCharPropertiesObj = object; }

private:
    OleObject FCharPropertiesObj;

public:
    TOOProperty<QString> FontName{&FCharPropertiesObj, "CharFontName"};
    TOOProperty<QString> FontStyleName{&FCharPropertiesObj, "CharFontStyleName"};
    TOOProperty<QString> StyleName{&FCharPropertiesObj, "CharStyleName"};
    TOOProperty<QString> CombinePrefix{&FCharPropertiesObj, "CharCombinePrefix"};
    TOOProperty<QString> CombineSuffix{&FCharPropertiesObj, "CharCombineSuffix"};
    TOOProperty<TOpenColor> Color{&FCharPropertiesObj, "CharColor"};
    TOOProperty<TOpenColor> BackColor{&FCharPropertiesObj, "CharBackColor"};
    TOOProperty<TOpenColor> UnderlineColor{&FCharPropertiesObj, "CharUnderlineColor"};
    TOOProperty<qint32> Escapement{&FCharPropertiesObj, "CharEscapement"};
    TOOProperty<qint32> Height{&FCharPropertiesObj, "CharHeight"};
    TOOProperty<qint32> Weight{&FCharPropertiesObj, "CharWeight"};
    TOOProperty<qint32> Kerning{&FCharPropertiesObj, "CharKerning"};
    TOOProperty<qint32> Rotation{&FCharPropertiesObj, "CharRotation"};
    TOOProperty<qint32> ScaleWidth{&FCharPropertiesObj, "CharScaleWidth"};
    TOOProperty<qint32> EscapementHeight{&FCharPropertiesObj, "CharEscapementHeight"};
    TOOProperty<TOpenFU> Underline{&FCharPropertiesObj, "CharUnderline"};
    TOOProperty<TOpenFP> Posture{&FCharPropertiesObj, "CharPosture"};
    TOOProperty<TOpenCM> CaseMap{&FCharPropertiesObj, "CharCaseMap"};
    TOOProperty<TOpenFS> Strikeout{&FCharPropertiesObj, "CharStrikeout"};
    TOOProperty<TOpenFE> Emphasis{&FCharPropertiesObj, "CharEmphasis"};
    TOOProperty<TOpenFR> Relief{&FCharPropertiesObj, "CharRelief"};
    TOOProperty<bool> AutoKerning{&FCharPropertiesObj, "CharAutoKerning"};
    TOOProperty<bool> BackColorTransparent{&FCharPropertiesObj, "CharBackTransparent"};
    TOOProperty<bool> CrossedOut{&FCharPropertiesObj, "CharCrossedOut"};
    TOOProperty<bool> Flash{&FCharPropertiesObj, "CharFlash"};
    TOOProperty<bool> WordMode{&FCharPropertiesObj, "CharWordMode"};
    TOOProperty<bool> KeepTogether{&FCharPropertiesObj, "CharKeepTogether"};
    TOOProperty<bool> NoLineBreak{&FCharPropertiesObj, "CharNoLineBreak"};
    TOOProperty<bool> Shadowed{&FCharPropertiesObj, "CharShadowed"};
    TOOProperty<bool> Contoured{&FCharPropertiesObj, "CharContoured"};
    TOOProperty<bool> CombineIsOn{&FCharPropertiesObj, "CharCombineIsOn"};
    TOOProperty<bool> RotationIsFitToLine{&FCharPropertiesObj, "CharRotationIsFitToLine"};
    TOOProperty<bool> NoHyphenation{&FCharPropertiesObj, "CharNoHyphenation"};
    TOOProperty<bool> UnderlineHasColor{&FCharPropertiesObj, "CharUnderlineHasColor"};
    TOOProperty<bool> Hidden{&FCharPropertiesObj, "CharHidden"};
};

// Four integer margins of a table, page style or frame.
class TOOMargin {
public:
    virtual ~TOOMargin() = default;
    virtual void ReleaseObjects() { FMarginObj = OleObject(); }
    void PointAt(const OleObject &object) { FMarginObj = object; }

private:
    OleObject FMarginObj;

public:
    TOOProperty<qint32> Left{&FMarginObj, "LeftMargin"};
    TOOProperty<qint32> Right{&FMarginObj, "RightMargin"};
    TOOProperty<qint32> Top{&FMarginObj, "TopMargin"};
    TOOProperty<qint32> Bottom{&FMarginObj, "BottomMargin"};
};

// A paragraph's margins.
class TOOParaMargin {
public:
    virtual ~TOOParaMargin() = default;
    virtual void ReleaseObjects() { FMarginObj = OleObject(); }
    void PointAt(const OleObject &object) { FMarginObj = object; }

private:
    OleObject FMarginObj;

public:
    TOOProperty<qint32> Left{&FMarginObj, "ParaLeftMargin"};
    TOOProperty<qint32> Right{&FMarginObj, "ParaRightMargin"};
    TOOProperty<qint32> Top{&FMarginObj, "ParaTopMargin"};
    TOOProperty<qint32> Bottom{&FMarginObj, "ParaBottomMargin"};
};

// The four border lines of a cell or frame.
class TOOBorder {
public:
    virtual ~TOOBorder() = default;
    virtual void ReleaseObjects() { FBorderObj = OleObject(); }
    void PointAt(const OleObject &object) { FBorderObj = object; }

protected:
    OleObject FBorderObj;

public:
    TOOProperty<TOpenBorderLine> Left{&FBorderObj, "LeftBorder"};
    TOOProperty<TOpenBorderLine> Right{&FBorderObj, "RightBorder"};
    TOOProperty<TOpenBorderLine> Top{&FBorderObj, "TopBorder"};
    TOOProperty<TOpenBorderLine> Bottom{&FBorderObj, "BottomBorder"};
};

// A paragraph's border lines and their distances to the text. (Paragraphs name the
// distances LeftBorderDistance ... as page styles do; there is no "LeftDistance".)
class TOOBorderDistance : public TOOBorder {
public:
    TOOProperty<qint32> LeftDistance{&FBorderObj, "LeftBorderDistance"};
    TOOProperty<qint32> RightDistance{&FBorderObj, "RightBorderDistance"};
    TOOProperty<qint32> TopDistance{&FBorderObj, "TopBorderDistance"};
    TOOProperty<qint32> BottomDistance{&FBorderObj, "BottomBorderDistance"};
};

// A page style's border lines and their distances to the page's text.
class TOOHeaderBorderDistance : public TOOBorder {
public:
    TOOProperty<qint32> LeftDistance{&FBorderObj, "LeftBorderDistance"};
    TOOProperty<qint32> RightDistance{&FBorderObj, "RightBorderDistance"};
    TOOProperty<qint32> TopDistance{&FBorderObj, "TopBorderDistance"};
    TOOProperty<qint32> BottomDistance{&FBorderObj, "BottomBorderDistance"};
};

// Paragraphs.
class TOOParaProperties {
public:
    virtual ~TOOParaProperties() = default;
    virtual void ReleaseObjects()
    {
        FParaPropertiesObj = OleObject();
        FParaMargin.ReleaseObjects();
        FBorder.ReleaseObjects();
    }
    void PointAt(const OleObject &object) { FParaPropertiesObj = object; }
    TOOParaMargin &Margin()
    {
        FParaMargin.PointAt(FParaPropertiesObj);
        return FParaMargin;
    }
    TOOBorderDistance &Border()
    {
        FBorder.PointAt(FParaPropertiesObj);
        return FBorder;
    }

private:
    TOOParaMargin FParaMargin;
    OleObject FParaPropertiesObj;
    TOOBorderDistance FBorder;

public:
    TOOProperty<TOpenPHA> HoriAlignment{&FParaPropertiesObj, "ParaAdjust"};
    TOOProperty<TOpenPVA> VertAlignment{&FParaPropertiesObj, "ParaVertAlignment"};
    TOOProperty<TOpenPHA> LastLineAlignment{&FParaPropertiesObj, "ParaLastLineAdjust"};
    TOOProperty<TOpenLineSpacing> LineSpacing{&FParaPropertiesObj, "ParaLineSpacing"};
    TOOProperty<TOpenColor> BackColor{&FParaPropertiesObj, "ParaBackColor"};
    TOOProperty<bool> BackColorTransparent{&FParaPropertiesObj, "ParaBackTransparent"};
    TOOProperty<qint32> FirstLineIndent{&FParaPropertiesObj, "ParaFirstLineIndent"};
    TOOProperty<bool> IsAutoFirstLineIndent{&FParaPropertiesObj, "ParaIsAutoFirstLineIndent"};
    TOOProperty<bool> ExpandSingleWord{&FParaPropertiesObj, "ParaExpandSingleWord"};
    TOOProperty<bool> LineNumberCount{&FParaPropertiesObj, "ParaLineNumberCount"};
    TOOProperty<qint32> LineNumberStartValue{&FParaPropertiesObj, "ParaLineNumberStartValue"};
    TOOProperty<QString> PageDescName{&FParaPropertiesObj, "PageDescName"};
    TOOProperty<qint32> PageNumberOffset{&FParaPropertiesObj, "PageNumberOffset"};
    TOOProperty<bool> RegisterModeActive{&FParaPropertiesObj, "ParaRegisterModeActive"};
    TOOProperty<QString> StyleName{&FParaPropertiesObj, "ParaStyleName"};
    TOOReadOnlyProperty<QString> PageStyleName{&FParaPropertiesObj, "PageStyleName"};
    TOOProperty<TOpenDropCapFormat> DropCapFormat{&FParaPropertiesObj, "DropCapFormat"};
    TOOProperty<bool> DropCapWholeWord{&FParaPropertiesObj, "DropCapWholeWord"};
    TOOProperty<QString> DropCapCharStyleName{&FParaPropertiesObj, "DropCapCharStyleName"};
    TOOProperty<bool> KeepTogether{&FParaPropertiesObj, "ParaKeepTogether"};
    TOOProperty<bool> Split{&FParaPropertiesObj, "ParaSplit"};
    TOOProperty<qint32> NumberingLevel{&FParaPropertiesObj, "NumberingLevel"};
    TOOProperty<qint32> NumberingStartValue{&FParaPropertiesObj, "NumberingStartValue"};
    TOOProperty<bool> IsNumberingRestart{&FParaPropertiesObj, "ParaIsNumberingRestart"};
    TOOProperty<QString> NumberingStyleName{&FParaPropertiesObj, "NumberingStyleName"};
    TOOProperty<qint32> Orphans{&FParaPropertiesObj, "ParaOrphans"};
    TOOProperty<qint32> Widows{&FParaPropertiesObj, "ParaWidows"};
    // Paragraphs call their shadow ParaShadowFormat; there is no "ShadowFormat" on them.
    TOOProperty<TOpenShadowFormat> ShadowFormat{&FParaPropertiesObj, "ParaShadowFormat"};
    TOOProperty<qint32> BorderDistance{&FParaPropertiesObj, "BorderDistance"};
    TOOProperty<TOpenBT> BreakType{&FParaPropertiesObj, "BreakType"};
    TOOProperty<bool> IsHyphenation{&FParaPropertiesObj, "ParaIsHyphenation"};
    TOOProperty<qint32> HyphenationMaxHyphens{&FParaPropertiesObj, "ParaHyphenationMaxHyphens"};
    TOOProperty<qint32> HyphenationMaxLeadingChars{&FParaPropertiesObj, "ParaHyphenationMaxLeadingChars"};
    TOOProperty<qint32> HyphenationMaxTrailingChars{&FParaPropertiesObj, "ParaHyphenationMaxTrailingChars"};
    TOOProperty<bool> IsConnectBorder{&FParaPropertiesObj, "ParaIsConnectBorder"};
};
