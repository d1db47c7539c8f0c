#pragma once
// Draws rich text (RTF) into a rectangle of a graphics, at any scale and rotation: the text of
// rich text fields in the layout window, in previews and on the printer.
//
// DrawRTFText reads the RTF anew on every call (RtfReader.h), lays it out in twips
// (RtfLayout.h) and draws it with the graphics' text output. Nothing is kept between calls and
// the graphics' state is the same afterwards. It reports nothing: text it cannot read is
// skipped, a font that is not installed is drawn in "Arial", and RTF without a "{" or without
// a "\par" draws nothing.
//
// Scale: a twip is 1/1440 inch of the label, where one world unit of a millimetre graphics
// counts as a tenth of a millimetre (its page scale, MMPerPixel, is the zoom), one world unit
// of a point, inch or document graphics as one such unit, and one world unit of any other
// graphics as one pixel of its resolution. The rectangle is in world units under the
// graphics' whole transform; the text is turned by Angle (degrees, clockwise on screen) about
// the rectangle's centre. Text that does not fit the height runs beyond the rectangle.
// TwipsPerUnit, when above 0, gives the size of a world unit outright instead: fields pass
// RTFTwipsPerTenthMM, as their world unit is a tenth of a millimetre of the label on every
// graphics (the layout window's pixel graphics maps it through its transform).
#include "platform/gdiplus/GpTypes.h"
#include "text/RtfLayout.h"

#include <QStringView>

#include <cstdint>
#include <memory>

class TGPGraphics;

enum class TRTFVAlign : std::uint8_t { Top = 0, Centre = 1, Bottom = 2 };

inline constexpr double RTFTwipsPerTenthMM = 1440.0 / 254;

void DrawRTFText(TGPGraphics& Graphics, QStringView RTF, const TGPRectF& Rect, TRTFVAlign VAlign, float Angle,
                 double TwipsPerUnit = 0);

// Twips of the text per world unit of the graphics (by its page unit).
double RTFTwipsPerWorldUnit(const TGPGraphics& Graphics);

// A measurer on a graphics, with the fonts of a font table: each face that is not installed
// becomes "Arial". Fonts are made at 20 world units per point, so that world units are twips.
class TRTFGraphicsMeasurer : public TRTFMeasurer {
public:
    TRTFGraphicsMeasurer(const TGPGraphics& Graphics, const QStringList& FontNames);
    ~TRTFGraphicsMeasurer() override;
    TRTFFontMetrics SelectFont(std::int32_t FontIndex, std::uint8_t Flags, TRTFVerticalKind Vertical,
                               float Size) override;
    float TextWidth(QStringView Text) override;
    // The current font; nullptr before the first selection.
    const class TGPFont* Font() const;
    // The text as the current font draws it (the bullet of the "Symbol" face where that face is
    // missing).
    QString Shown(QStringView Text) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
