#pragma once

#include "uAutomation.h"
#include "uOOProperty.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

// LibreOffice Writer as an object layer, driven by member name through the automation class
// "com.sun.star.ServiceManager".
//
// How every class of the layer behaves:
// - A parent makes each child wrapper once and owns it. An accessor points the child at the
//   parent's current UNO object and returns that same instance; an item accessor (GetTable,
//   GetCell, GetRow, ...) re-points the collection's one item wrapper. A caller never keeps
//   two items of one collection at once and never frees what an accessor returns.
// - ReleaseObjects empties a wrapper's own references, then those of its children.
// - Enumerations pass as ordinals, Booleans as Booleans, lengths in the suite's units.
//   Colours are 0x00BBGGRR here (red in the lowest byte) and 0x00RRGGBB in the suite.
// - The layer's own checks throw DolmiraError with a fixed English message; the suite's
//   errors reach the caller unchanged as DolmiraError with the suite's message.

// A set of flags of an enumeration: one bit per value, the first value in the lowest bit.
template <typename E>
class TOpenSet {
public:
    constexpr TOpenSet() = default;
    constexpr TOpenSet(std::initializer_list<E> values)
    {
        for (E value : values)
            m_bits |= 1u << unsigned(value);
    }
    static constexpr TOpenSet fromBits(unsigned bits)
    {
        TOpenSet set;
        set.m_bits = bits;
        return set;
    }
    constexpr bool contains(E value) const { return m_bits & (1u << unsigned(value)); }
    constexpr unsigned bits() const { return m_bits; }

private:
    unsigned m_bits = 0;
};

enum TOpenOMValue { oomHidden, oomAsTemplate, oomReadOnly };
using TOpenOM = TOpenSet<TOpenOMValue>;
// The suite's macro execution modes 0-9.
enum TOpenMM {
    ommNever, ommList, ommAlways, ommConfig, ommAlwaysNoWarn, ommConfigReject, ommConfigApprove,
    ommListNoWarn, ommListSignedWarn, ommListSignedNoWarn
};
enum TOpenIP { oipCurrent, oipEnd, oipEndNewPage };
enum TOpenSPValue { ospWholeWords, ospCaseSensitive, ospBackwards, ospRegExp };
using TOpenSP = TOpenSet<TOpenSPValue>;
enum TOpenRPValue { orpWholeWords, orpCaseSensitive };
using TOpenRP = TOpenSet<TOpenRPValue>;
enum TOpenBT { obtNone, obtColumnBefore, obtColumnAfter, obtColumnBoth, obtPageBefore, obtPageAfter, obtPageBoth };
enum TOpenSF { osfNone, osfTopLeft, osfTopRight, osfBottomLeft, osfBottomRight };
enum TOpenFHO { ofhoNone, ofhoRight, ofhoCenter, ofhoLeft, ofhoInside, ofhoOutside, ofhoFull, ofhoLeftWidth };
enum TOpenFVO {
    ofvoNone, ofvoTop, ofvoCenter, ofvoBottom, ofvoCharTop, ofvoCharCenter, ofvoCharBottom, ofvoLineTop,
    ofvoLineCenter, ofvoLineBottom
};
// Whether a cursor may stand for a Writer text position (insertions, copied positions).
enum TOpenCT { octOther, octWriter };
// Which header or footer text a page-style cursor is placed in.
enum TOpenWH { owhNone, owhHeader, owhLeftPageHeader, owhRightPageHeader, owhFooter, owhLeftPageFooter, owhRightPageFooter };
// Content type of a table cell, in the suite's order.
enum TOpenDT { odtEmpty, odtNumber, odtText, odtFormula };
// Which lines TOOTableBorder::SetAll draws.
enum TOpenTB { otbNone, otbOuter, otbOuterHori, otbOuterVert, otbOuterHoriVert };
// Character underline, posture, case map, strikeout, emphasis and relief.
enum TOpenFU {
    ofuNone, ofuSingle, ofuDouble, ofuDotted, ofuDontKnow, ofuDash, ofuLongDash, ofuDashDot, ofuDashDotDot,
    ofuSmallWave, ofuWave, ofuDoubleWave, ofuBold, ofuBoldDotted, ofuBoldDash, ofuBoldLongDash, ofuBoldDashDot,
    ofuBoldDashDotDot, ofuBoldWave
};
enum TOpenFP { ofpNone, ofpOblique, ofpItalic, ofpDontKnow, ofpReverseOblique, ofpReverseItalic };
enum TOpenCM { ocmNone, ocmUpper, ocmLower, ocmTitle, ocmSmallcaps };
enum TOpenFS { ofsNone, ofsSingle, ofsDouble, ofsDontKnow, ofsBold, ofsSlash, ofsX };
enum TOpenFE {
    ofeNone, ofeDotAbove, ofeCircleAbove, ofeDiskAbove, ofeAccentAbove, ofeDotBelow, ofeCircleBelow, ofeDiskBelow,
    ofeAccentBelow
};
enum TOpenFR { ofrNone, ofrEmbossed, ofrEngraved };

// Emphasis marks: the suite numbers those below the text from 11 (FontEmphasis), so the
// four below take 11 to 14 there; the others pass as their ordinal.
template <>
struct oo::Value<TOpenFE> {
    static TOpenFE from(const OleVariant &v, const QString &what)
    {
        const int mark = v.isEmpty() ? 0 : v.toInt(what);
        return TOpenFE(mark > ofeAccentAbove ? mark - 6 : mark);
    }
    static OleVariant to(TOpenFE v, const OleObject &) { return int(v > ofeAccentAbove ? v + 6 : v); }
};
// Paragraph alignment (also of the last line), vertical alignment, line spacing mode.
enum TOpenPHA { ophLeft, ophRight, ophBlock, ophCenter, ophStretch };
enum TOpenPVA { opvAutomatic, opvBaseLine, opvTop, opvCenter, opvBottom };
enum TOpenLS { olsProp, olsMinimum, olsLeading, olsFix };
// Page style layout; frame text wrap and orientation relation; picture colour mode.
enum TOpenPL { oplAll, oplLeft, oplRight, oplMirrored };
enum TOpenFSR { owmNone, owmThrought, owmParallel, owmDynamic, owmLeft, owmRight };
enum TOpenRO {
    oroFrame, oroPrintArea, oroChar, oroPageLeft, oroPageRight, oroFrameLeft, oroFrameRight, oroPageFrame,
    oroPagePrintArea
};
enum TOpenCR { ocrStandard, ocrGreys, ocrMono, ocrWatermark };
// Printer paper format and orientation; which options a print call passes.
enum TOpenPF { opfA3, opfA4, opfA5, opfB4, opfB5, opfLetter, opfLegal, opfTabloid, opfUser };
enum TOpenPO { opoPortrait, opoLandscape };
enum TOpenPTValue { optCopyCount, optFileName, optCollate, optPages };
using TOpenPT = TOpenSet<TOpenPTValue>;

struct TOpenLocale {
    QString Language, Country, Variant;
    friend bool operator==(const TOpenLocale &, const TOpenLocale &) = default;
};

// Travels as com.sun.star.table.BorderLine.
struct TOpenBorderLine {
    TOpenColor Color = 0;
    qint32 InnerLineWidth = 0;
    qint32 OuterLineWidth = 0;
    qint32 LineDistance = 0;
    friend bool operator==(const TOpenBorderLine &, const TOpenBorderLine &) = default;
};

// Travels as com.sun.star.table.ShadowFormat.
struct TOpenShadowFormat {
    TOpenSF Location = osfNone;
    qint32 ShadowWidth = 0;
    bool IsTransparent = false;
    TOpenColor Color = 0;
    friend bool operator==(const TOpenShadowFormat &, const TOpenShadowFormat &) = default;
};

struct TOpenSize {
    qint32 Width = 0, Height = 0;
    friend bool operator==(const TOpenSize &, const TOpenSize &) = default;
};

struct TOpenLineSpacing {
    TOpenLS Mode = olsProp;
    qint32 Height = 0;
    friend bool operator==(const TOpenLineSpacing &, const TOpenLineSpacing &) = default;
};

struct TOpenDropCapFormat {
    qint32 Lines = 0, Count = 0, Distance = 0;
    friend bool operator==(const TOpenDropCapFormat &, const TOpenDropCapFormat &) = default;
};

struct TOpenGraphicCrop {
    qint32 Top = 0, Bottom = 0, Left = 0, Right = 0;
    friend bool operator==(const TOpenGraphicCrop &, const TOpenGraphicCrop &) = default;
};

// The UNO structures the records travel as, field by field.
template <>
struct TOOStructInfo<TOpenBorderLine> {
    static constexpr const char *typeName = "com.sun.star.table.BorderLine";
    static constexpr auto fields()
    {
        using S = TOpenBorderLine;
        return std::tuple{TOOField<S, TOpenColor>{"Color", &S::Color}, TOOField<S, qint32>{"InnerLineWidth", &S::InnerLineWidth},
                          TOOField<S, qint32>{"OuterLineWidth", &S::OuterLineWidth}, TOOField<S, qint32>{"LineDistance", &S::LineDistance}};
    }
};
template <>
struct TOOStructInfo<TOpenShadowFormat> {
    static constexpr const char *typeName = "com.sun.star.table.ShadowFormat";
    static constexpr auto fields()
    {
        using S = TOpenShadowFormat;
        return std::tuple{TOOField<S, TOpenSF>{"Location", &S::Location}, TOOField<S, qint32>{"ShadowWidth", &S::ShadowWidth},
                          TOOField<S, bool>{"IsTransparent", &S::IsTransparent}, TOOField<S, TOpenColor>{"Color", &S::Color}};
    }
};
template <>
struct TOOStructInfo<TOpenSize> {
    static constexpr const char *typeName = "com.sun.star.awt.Size";
    static constexpr auto fields()
    {
        return std::tuple{TOOField<TOpenSize, qint32>{"Width", &TOpenSize::Width}, TOOField<TOpenSize, qint32>{"Height", &TOpenSize::Height}};
    }
};
template <>
struct TOOStructInfo<TOpenLineSpacing> {
    static constexpr const char *typeName = "com.sun.star.style.LineSpacing";
    static constexpr auto fields()
    {
        using S = TOpenLineSpacing;
        return std::tuple{TOOField<S, TOpenLS>{"Mode", &S::Mode}, TOOField<S, qint32>{"Height", &S::Height}};
    }
};
template <>
struct TOOStructInfo<TOpenDropCapFormat> {
    static constexpr const char *typeName = "com.sun.star.style.DropCapFormat";
    static constexpr auto fields()
    {
        using S = TOpenDropCapFormat;
        return std::tuple{TOOField<S, qint32>{"Lines", &S::Lines}, TOOField<S, qint32>{"Count", &S::Count},
                          TOOField<S, qint32>{"Distance", &S::Distance}};
    }
};
template <>
struct TOOStructInfo<TOpenGraphicCrop> {
    static constexpr const char *typeName = "com.sun.star.text.GraphicCrop";
    static constexpr auto fields()
    {
        using S = TOpenGraphicCrop;
        return std::tuple{TOOField<S, qint32>{"Top", &S::Top}, TOOField<S, qint32>{"Bottom", &S::Bottom},
                          TOOField<S, qint32>{"Left", &S::Left}, TOOField<S, qint32>{"Right", &S::Right}};
    }
};

// The file URL the suite knows a file by. Relative paths are taken from the working folder.
// The conversion is the office SDK's own once its UNO server is registered, so that a URL
// made here equals the one the suite reports for the same file.
QString PathToFileURL(const QString &Path);
// Installs the conversion PathToFileURL uses (the UNO server does).
void SetFileUrlConverter(std::function<QString(const QString &path)> converter);

// A com.sun.star.beans.PropertyValue made through the service manager.
OleObject NewPropertyValue(const OleObject &ServiceManager, const QString &Name, const OleVariant &Value);

// The automation class of the suite.
inline constexpr auto OpenOfficeProgId = "com.sun.star.ServiceManager";

class TOOTables;
class TOOModelCursor;
class TOOViewCursor;
class TOONumberFormats;
class TOOGlobalLocale;
class TOOWriterPageStyles;
class TOOBookmarks;
class TOOTextFrames;
class TOOGraphicFrames;
class TOOWriterPrinter;

// The connection to the running suite and the one document bound to it.
class TOpenOffice {
public:
    TOpenOffice();
    // Drops the references; closes nothing and leaves the suite running.
    virtual ~TOpenOffice();
    TOpenOffice(const TOpenOffice &) = delete;
    TOpenOffice &operator=(const TOpenOffice &) = delete;

    virtual void ReleaseObjects();
    // Binds the open document of that file, or loads it (a new document when FileName is
    // empty) in a new frame. A template (oomAsTemplate) is always loaded, read-only, as a new
    // untitled document.
    virtual void OpenDocument(const QString &FileName, TOpenOM OpenMode, TOpenMM Macro);
    virtual void SaveDocument(const QString &FileName, const QString &FileType) = 0;
    // Stores a PDF copy; ".pdf" is appended unless the name ends in it.
    virtual void ExportToPDF(const QString &FileName);

    // True while the suite's desktop is held. Writing true connects and never throws: a
    // suite that cannot be reached leaves it false. Writing false releases the document only.
    bool Connect() const { return !FDesktop.isNull(); }
    void SetConnect(bool Value);
    bool Visible() const;
    void SetVisible(bool Value);
    bool Modified() const;
    void SetModified(bool Value);
    TOpenLocale DocLocale() const;
    void SetDocLocale(const TOpenLocale &Value);

    // Binds the document of that file when the suite has it open.
    bool ConnectTo(const QString &FileName);
    // Closes the document; ends the suite when that was its last frame.
    void CloseDocument();
    void ShowPreview();
    void ClosePreview();
    void ExecMacro(const QString &MacroName);
    TOONumberFormats &NumberFormats();
    TOOGlobalLocale &GlobalLocale();

protected:
    QString FNewName;
    QString FProgType;
    std::unique_ptr<TOONumberFormats> FNumberFormats;
    std::unique_ptr<TOOGlobalLocale> FLocale;
    OleObject FDesktop;
    OleObject FDocument;

private:
    void dispatch(const OleObject &frame, const QString &command);
};

// A Writer document.
class TOOWriter : public TOpenOffice {
public:
    TOOWriter();
    ~TOOWriter() override;

    void ReleaseObjects() override;
    // As the inherited one; afterwards both cursors stand at the end of the document.
    void OpenDocument(const QString &FileName, TOpenOM OpenMode, TOpenMM Macro) override;
    // Stores as a Writer file (.odt) or, for FileType "Word97" or a .doc name, a Word 97 file.
    void SaveDocument(const QString &FileName, const QString &FileType) override;
    // Stores a copy in the same formats, as ExportToPDF does: the file does not become the
    // document's own, so the office neither locks it nor writes to it afterwards.
    void StoreCopy(const QString &FileName, const QString &FileType);
    void InsertDocument(const QString &FileName, TOpenIP InsertPosition);
    // A new search from the start; the match is selected in the model cursor.
    bool FindFirst(const QString &SearchString, TOpenSP Param);
    bool FindNext();
    // Replaces every match literally; how many is not reported.
    void ReplaceAll(const QString &SearchString, const QString &ReplaceString, TOpenRP Param);
    qint32 PageCount() const;

    TOOTables &Tables();
    TOOModelCursor &ModelCursor();
    TOOViewCursor &ViewCursor();
    TOOWriterPageStyles &PageStyles();
    TOOBookmarks &Bookmarks();
    TOOTextFrames &TextFrames();
    TOOGraphicFrames &GraphicFrames();
    TOOWriterPrinter &Printer();

private:
    // Selects the last match in the model cursor; a failure there is no failure of the search.
    bool found();
    void store(const char *method, const QString &FileName, const QString &FileType);

    OleObject FSD;
    OleObject FSF;
    std::unique_ptr<TOOTables> FTables;
    std::unique_ptr<TOOModelCursor> FModelCursor;
    std::unique_ptr<TOOViewCursor> FViewCursor;
    std::unique_ptr<TOOWriterPageStyles> FPageStyles;
    std::unique_ptr<TOOBookmarks> FBookmarks;
    std::unique_ptr<TOOTextFrames> FTextFrames;
    std::unique_ptr<TOOGraphicFrames> FGraphicFrames;
    std::unique_ptr<TOOWriterPrinter> FPrinter;
};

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

// ---- Cursors ----

class TOOBaseCursor {
public:
    TOOBaseCursor() = default;
    virtual ~TOOBaseCursor() = default;
    TOOBaseCursor(const TOOBaseCursor &) = delete;
    TOOBaseCursor &operator=(const TOOBaseCursor &) = delete;

    virtual void ReleaseObjects();
    virtual void GotoEnd(bool Expand);

    bool GoLeft(int Count, bool Expand);
    bool GoRight(int Count, bool Expand);
    bool GoUp(int Count, bool Expand);
    bool GoDown(int Count, bool Expand);
    void GotoStart(bool Expand);
    TOpenCT CursorType() const { return FCursorType; }
    // The characters and paragraphs under the cursor.
    TOOCharProperties &Font();
    TOOParaProperties &Para();

protected:
    friend class TOOWriter;
    friend class TOOTables;
    friend class TOOTable;
    friend class TOOModelCursor;
    friend class TOOViewCursor;
    friend class TOOWriterPageStyle;
    friend class TOOTextFrame;
    friend class TOOBookmarks;
    friend class TOOBookmark;
    friend class TOOTextFrames;
    friend class TOOGraphicFrames;

    OleObject FDocument;
    TOpenCT FCursorType = octOther;
    TOOCharProperties FFont;
    TOOParaProperties FPara;
    OleObject FCursorObj;
};

class TOOBaseTextCursor : public TOOBaseCursor {
public:
    // Moves to the end; without Expand the cursor ends collapsed there.
    void GotoEnd(bool Expand) override;
    QString Text() const;
    void SetText(const QString &Value);
    void CollapseToStart();
    void CollapseToEnd();
    bool IsCollapsed() const;
};

class TOOTextCursor : public TOOBaseTextCursor {
public:
    TOOTextCursor() { FCursorType = octWriter; }

    TOpenBT BreakType() const;
    void SetBreakType(TOpenBT Value);
    void InsertDateTime(bool IsFixed, bool IsDate, int Format, int Adjust);
    void InsertPageNumber();
    void InsertPageCount();

private:
    void insertField(const OleObject &field);
    void insertNumberField(const QString &service);
};

// A cursor of the document model, invisible to the user.
class TOOModelCursor : public TOOTextCursor {
public:
    // Spans what the other cursor spans; it must be a Writer cursor.
    void SyncFrom(const TOOBaseCursor &Cursor);
    bool GotoNextWord(bool Expand);
    bool GotoPreviousWord(bool Expand);
    bool GotoStartOfWord(bool Expand);
    bool GotoEndOfWord(bool Expand);
    bool GotoNextSentence(bool Expand);
    bool GotoPreviousSentence(bool Expand);
    bool GotoStartOfSentence(bool Expand);
    bool GotoEndOfSentence(bool Expand);
    bool GotoNextParagraph(bool Expand);
    bool GotoPreviousParagraph(bool Expand);
    bool GotoStartOfParagraph(bool Expand);
    bool GotoEndOfParagraph(bool Expand);
    bool IsStartOfWord() const;
    bool IsEndOfWord() const;
    bool IsStartOfSentence() const;
    bool IsEndOfSentence() const;
    bool IsStartOfParagraph() const;
    bool IsEndOfParagraph() const;
    // A new cursor on the range's own text (the body, a cell, a frame) selecting the range.
    void SelectRange(const OleObject &Range);

private:
    bool move(const QString &member, bool Expand);
    bool ask(const QString &member) const;
};

// The cursor of the document's view: moving it moves the visible text cursor.
class TOOViewCursor : public TOOTextCursor {
public:
    QString PageStyleName() const;
    void SetPageStyleName(const QString &Value);
    qint32 PageNumber() const;
    void SyncFrom(const TOOBaseCursor &Cursor);
    bool JumpToPage(int PageNumber);
    bool JumpToFirstPage();
    bool JumpToLastPage();
    bool JumpToNextPage();
    bool JumpToPreviousPage();
    bool JumpToStartOfPage();
    bool JumpToEndOfPage();
    void GotoStartOfLine(bool Expand);
    void GotoEndOfLine(bool Expand);
    bool IsAtStartOfLine() const;
    bool IsAtEndOfLine() const;
};

// A cell cursor of a text table.
class TOOTextTableCursor : public TOOBaseCursor {
public:
    QString RangeName() const;
    bool GotoCellByName(const QString &CellName, bool Expand);
    bool MergeRange();
    bool SplitRange(int Count, bool Horizontal);
};

// ---- Tables ----

// The suite's name of the cell at a 0-based column and row: A1, C10, and for columns from 26
// on the names Writer itself gives (a..z, then AA, AB, ...).
QString CellNameFromPosition(int Col, int Row);

class TOOTable;
class TOOWriterTableRow;

class TOOTables {
public:
    TOOTables();
    virtual ~TOOTables();
    TOOTables(const TOOTables &) = delete;
    TOOTables &operator=(const TOOTables &) = delete;

    virtual void ReleaseObjects();
    qint32 Count() const;
    TOOTable &GetTable(int Index);
    TOOTable &GetTableByName(const QString &TableName);
    // A table of Rows x Cols at the cursor, which must be a Writer cursor. An empty name
    // leaves the suite's own.
    void Insert(int Cols, int Rows, const QString &TableName, const TOOBaseCursor &Cursor);
    bool IsExist(const QString &TableName) const;
    void DeleteByIndex(int Index);
    void DeleteByName(const QString &TableName);

private:
    friend class TOOWriter;
    OleObject tables() const;
    TOOTable &point(const OleObject &table);

    OleObject FDocument;
    std::unique_ptr<TOOTable> FTable;
};

class TOOWriterTableRows {
public:
    TOOWriterTableRows();
    virtual ~TOOWriterTableRows();
    TOOWriterTableRows(const TOOWriterTableRows &) = delete;
    TOOWriterTableRows &operator=(const TOOWriterTableRows &) = delete;

    virtual void ReleaseObjects();
    qint32 Count() const;
    TOOWriterTableRow &GetRow(int Index);
    // Count is passed to the suite as it is.
    void Append(int Count);
    // Nothing happens for a Count of 0 or less.
    void Insert(int Index, int Count);
    void Delete(int Index, int Count);

private:
    friend class TOOTable;
    OleObject FParentTableObj;
    std::unique_ptr<TOOWriterTableRow> FRow;
};

class TOOWriterTableColumns {
public:
    virtual ~TOOWriterTableColumns() = default;
    virtual void ReleaseObjects();
    qint32 Count() const;
    void Append(int Count);
    void Insert(int Index, int Count);
    void Delete(int Index, int Count);

private:
    friend class TOOTable;
    OleObject FParentTableObj;
};

class TOOWriterTableRow {
public:
    virtual ~TOOWriterTableRow() = default;
    virtual void ReleaseObjects();
    qint32 GetSeparator(int Num) const;
    void SetSeparator(int Num, qint32 Value);

private:
    friend class TOOWriterTableRows;
    OleObject FRowObj;

public:
    TOOProperty<TOpenColor> BackColor{&FRowObj, "BackColor"};
    TOOProperty<bool> BackColorTransparent{&FRowObj, "BackTransparent"};
    TOOProperty<qint32> Height{&FRowObj, "Height"};
    TOOProperty<bool> AutoHeight{&FRowObj, "IsAutoHeight"};
};

class TOOBaseCell {
public:
    TOOBaseCell() = default;
    virtual ~TOOBaseCell() = default;
    TOOBaseCell(const TOOBaseCell &) = delete;
    TOOBaseCell &operator=(const TOOBaseCell &) = delete;
    virtual void ReleaseObjects();
    // Characters and paragraphs of the cell (a Writer cell: of its table cursor).
    virtual TOOCharProperties &Font();
    virtual TOOParaProperties &Para();
    TOOBorder &Border();
    // The number-format key of the cell (see TOONumberFormats).
    TOOProperty<qint32> Format{&FCellObj, "NumberFormat"};

protected:
    friend class TOOTable;
    TOOCharProperties FFont;
    TOOParaProperties FPara;
    TOOBorder FBorder;
    OleObject FCellObj;
};

class TOOWriterBaseCell : public TOOBaseCell {
public:
    void ReleaseObjects() override;
    TOOCharProperties &Font() override;
    TOOParaProperties &Para() override;
    TOOProperty<TOpenColor> BackColor{&FCellObj, "BackColor"};
    TOOProperty<bool> BackColorTransparent{&FCellObj, "BackTransparent"};
    TOOProperty<TOpenFVO> VertAlignment{&FCellObj, "VertOrient"};
    QString RangeName() const;
    bool Merge();
    bool Split(int Count, bool Horizontal);

protected:
    friend class TOOTable;
    // A text-table cursor on the same cell or range.
    OleObject FTTCursor;
};

class TOOWriterCell : public TOOWriterBaseCell {
public:
    TOpenDT DataType() const;
    QString AsText() const;
    void SetAsText(const QString &Value);
    double AsNumber() const;
    void SetAsNumber(double Value);
    // A date-time serial number: days since 30 December 1899, the time of day as the fraction.
    QDateTime AsDate() const;
    void SetAsDate(const QDateTime &Value);
    QString AsFormula() const;
    void SetAsFormula(const QString &Value);
};

class TOOWriterCellRange : public TOOWriterBaseCell {
public:
    // Rows of cell values.
    OleVariant AsArray() const;
    void SetAsArray(const OleVariant &Value);
};

class TOOTableBorder {
public:
    virtual ~TOOTableBorder() = default;
    virtual void ReleaseObjects();
    TOpenBorderLine Left() const;
    void SetLeft(const TOpenBorderLine &Value);
    TOpenBorderLine Right() const;
    void SetRight(const TOpenBorderLine &Value);
    TOpenBorderLine Top() const;
    void SetTop(const TOpenBorderLine &Value);
    TOpenBorderLine Bottom() const;
    void SetBottom(const TOpenBorderLine &Value);
    TOpenBorderLine Horizontal() const;
    void SetHorizontal(const TOpenBorderLine &Value);
    TOpenBorderLine Vertical() const;
    void SetVertical(const TOpenBorderLine &Value);
    // Every line at once: the outer four, and the inner ones as Lines says; the others empty.
    void SetAll(const TOpenBorderLine &Value, TOpenTB Lines);

private:
    friend class TOOTable;
    TOpenBorderLine line(const QString &name) const;
    void setLine(const QString &name, const TOpenBorderLine &Value);

    OleObject FTableBorderObj;
};

class TOOTable {
public:
    TOOTable();
    virtual ~TOOTable();
    TOOTable(const TOOTable &) = delete;
    TOOTable &operator=(const TOOTable &) = delete;

    virtual void ReleaseObjects();
    TOOWriterCell &GetCell(int Col, int Row);
    TOOWriterCell &GetCellByName(const QString &CellName);
    TOOWriterCellRange &GetCellRange(int StartCol, int StartRow, int EndCol, int EndRow);
    // A range such as "A1:C3".
    TOOWriterCellRange &GetCellRangeByName(const QString &CellRange);
    qint32 GetSeparator(int Num) const;
    void SetSeparator(int Num, qint32 Value);
    QString Name() const;
    void SetName(const QString &Value);
    // One cursor per table, made at A1 the first time and kept where its user left it.
    TOOTextTableCursor &TextTableCursor();
    TOOWriterTableRows &Rows();
    TOOWriterTableColumns &Columns();
    TOOTableBorder &TableBorder();
    // LeftMargin, RightMargin, TopMargin, BottomMargin of the table.
    TOOMargin &Margin();


private:
    friend class TOOTables;
    TOOWriterCellRange &pointRange(const OleObject &range, const QString &cursorName, const QString &endName);

    std::unique_ptr<TOOWriterTableRows> FRows;
    std::unique_ptr<TOOWriterTableColumns> FColumns;
    std::unique_ptr<TOOWriterCell> FCell;
    std::unique_ptr<TOOWriterCellRange> FCellRange;
    OleObject FTableObj;
    std::unique_ptr<TOOTableBorder> FTableBorder;
    std::unique_ptr<TOOTextTableCursor> FTextTableCursor;
    std::unique_ptr<TOOMargin> FMargin;
    QString FOldName;

public:
    TOOProperty<bool> RepeatHeadline{&FTableObj, "RepeatHeadline"};
    TOOProperty<TOpenColor> BackColor{&FTableObj, "BackColor"};
    TOOProperty<bool> BackColorTransparent{&FTableObj, "BackTransparent"};
    TOOProperty<TOpenShadowFormat> ShadowFormat{&FTableObj, "ShadowFormat"};
    TOOProperty<TOpenBT> BreakType{&FTableObj, "BreakType"};
    TOOProperty<TOpenFHO> HoriOrient{&FTableObj, "HoriOrient"};
    TOOProperty<bool> KeepTogether{&FTableObj, "KeepTogether"};
    TOOProperty<bool> Split{&FTableObj, "Split"};
    TOOProperty<qint32> PageNumberOffset{&FTableObj, "PageNumberOffset"};
    TOOProperty<QString> PageDescName{&FTableObj, "PageDescName"};
    TOOProperty<qint32> HeaderRowCount{&FTableObj, "HeaderRowCount"};
    TOOProperty<qint32> Width{&FTableObj, "Width"};
    TOOProperty<qint32> RelativeWidth{&FTableObj, "RelativeWidth"};
    TOOProperty<bool> IsWidthRelative{&FTableObj, "IsWidthRelative"};
};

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
