#pragma once

// The Writer layer's enumerations, flag sets and structures (see uOpenOffice.h).

#include "office/uAutomation.h"
#include "office/uOOProperty.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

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
