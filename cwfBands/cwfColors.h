// cwfColors: the banded grid's colour set (TcwfColors) and its own option set
// (TcwfOptions), with their form-file type information.
#pragma once

#include <cstdint>

#include "vcl/classes/Classes.h"
#include "vcl/graphics/Colors.h"

namespace cwf {

using vcl::TColor;

// Ordinals are the colours' places in TcwfColors and their property indexes.
enum TcwfColorName : uint8_t {
    cwfcBandLine, cwfcColLine, cwfcFixedLine, cwfcFlatBorder, cwfcHeaderBlank, cwfcRowBlank, cwfcRowLine,
    cwfcStripe0, cwfcStripe1
};
constexpr int cwfColorCount = 9;

// Bit n of TcwfOptions = the option of ordinal n.
enum TcwfOption : uint8_t {
    cwfAppendCtrlIns, cwfBandLines, cwfBandResize, cwfCellHint, cwfColumnAltResize, cwfDiscreteBandHeight,
    cwfEnterLikeTab, cwfExpandedBottomBar, cwfExpandIcon, cwfStripedRows, cwfTitleFocusRect, cwfTitlePush
};
using TcwfOptions = vcl::Set<TcwfOption>;
extern const vcl::TEnumInfo TcwfOptionInfo;

// Options whose change asks for a new layout, and those that ask for a repaint.
constexpr TcwfOptions cwfLayoutOptions{cwfBandLines, cwfBandResize, cwfExpandedBottomBar};
constexpr TcwfOptions cwfRepaintOptions{cwfBandResize, cwfExpandIcon, cwfStripedRows, cwfTitleFocusRect};
constexpr TcwfOptions cwfDefaultAltOptions{cwfBandLines, cwfDiscreteBandHeight};

// What the colour set asks of its grid: a repaint after a change.
class TcwfColorsOwner {
public:
    virtual ~TcwfColorsOwner() = default;
    virtual void ColorsChanged() = 0;
};

class TcwfColors : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TcwfColors, vcl::TPersistent)
public:
    // Grid (may be nullptr) is told of every change; not owned, owns this.
    explicit TcwfColors(TcwfColorsOwner* Grid);

    TColor GetColor(TcwfColorName Name) const { return FColors[Name]; }
    // Index = the colour's ordinal (0..8; others are ignored). Stores when
    // different, then the grid repaints.
    void SetColor(int Index, TColor Value);
    void SetColorN(TcwfColorName Name, TColor Value) { SetColor(Name, Value); }
    // All nine colours from another TcwfColors (then one repaint); any other
    // source is ignored without error.
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override;

    static TColor DefaultColor(TcwfColorName Name);

private:
    TcwfColorsOwner* FGrid;          // not owned
    TColor FColors[cwfColorCount];   // colour = FColors[TcwfColorName]
};

} // namespace cwf
