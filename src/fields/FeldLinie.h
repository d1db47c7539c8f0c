#pragma once
// TFeldLinie, the line field (type 7, file tag 0xFF06): a thick horizontal or vertical line
// through the middle of the field, or a frame of four such lines along its edges, each filled
// with a two-colour gradient, optionally overlaid by a row of small pattern elements
// (rectangles, ovals, diamonds, hexagons, slanted bars) filled with a second gradient. The
// gradients are the legacy colour blends of the drawing layer (drawing/BlendRec.h).
//
// Bands. The frame's four bands do not overlap: the side bands are shortened by the thickness at
// both ends; top and right run forward, bottom and left reversed. The pattern band is centred
// across the line band, its thickness a percentage of the line's; the elements' length and the
// gap between them are percentages of the pattern thickness. A horizontal band starts its
// elements at its left end (reversed: its right end) and may cut the last one only at the
// field's edge; a vertical band holds a whole number of elements, centred. Elements whose step
// is not above 0 are left out, and a band draws at most MaxPatternElements of them. Painting
// builds only the elements that can show (those that meet the graphics' visible clip), and fills
// them with the pattern's blend rather than clipping the blend to them, so that a band of many
// elements costs what its visible part holds. Elements closer than a quarter of a pixel of the
// device (measured with the painter's own transform, a window's zoom or a printer's
// resolution, included) are not built at all: the band shows as stripes along it in the
// pattern's blend, each as opaque as the share of it the elements cover (by the alternate rule,
// as their path fills).
//
// Record (after the common record): Integer kind, thickness, Boolean with background, the line
// colours as five Integers (colour 1, colour 2, alpha 1, alpha 2, blend kind), Boolean pattern
// on, Integer pattern type, the pattern colours as five Integers, Integer pattern thickness,
// length and gap. Colour blends of minor versions 3 to 9 are three Integers (a colour stored as
// 0x10FFFFFF reads as transparent white), below 3 three Integers with an old blend kind.
#include "document/FeldBasis.h"
#include "drawing/BlendRec.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>

class QPainter;

// The kinds of line.
enum TLinienArt : std::uint8_t { laRahmen = 0, laHorizontal = 1, laVertikal = 2 };
// The pattern types.
enum TMusterTyp : std::uint8_t {
    mtKeins = 0,
    mtRechteck = 1,
    mtOval = 2,
    mtRaute = 3,
    mtSechseck = 4,
    mtSchraeg1 = 5,
    mtSchraeg2 = 6,
};

// The most pattern elements one band draws.
constexpr int MaxPatternElements = 20000;

// Elements [Begin, End) of a band's run.
struct TElementRange {
    int Begin = 0;
    int End = 0;
};
// Of a run of count elements, element k starting at first + k x step along the band (step may be
// negative) and reaching reach beyond its start, those that may meet [from, to]: a range holding
// every one that does, with at most a few more at either end; all of them when it cannot be told.
TElementRange PatternElementsMeeting(double first, double step, double reach, double from, double to, int count);
// The pattern elements built for painting since the program started (for tests of the work a
// paint takes).
std::int64_t PatternElementsBuilt();

// The dialog's captions of the kinds ("Rahmen", "Horizontal", "Vertikal").
const QStringList& LineKindCaptions();

class TFeldLinie : public TFeldBasis {
public:
    // A horizontal red-to-yellow line of 5 mm without pattern.
    TFeldLinie(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldLinie() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    // "Linie: Rahmen", "horiz. Linie", "vert. Linie"; the base name for other kinds.
    QString GetTypeName() const override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    void Paint(TGPGraphics& graphics) override;
    void Assign(const TFeldBasis& source) override;

    // The bands of the kind into the rectangle (X, Y, W, H), in BeginPaint's coordinates.
    void DrawBands(TGPGraphics& graphics, const TGPRectF& rect) const;
    // One band clipped to the field rectangle: the line colours, then the pattern. The line
    // colours reach on beneath the rectangles under first (across the joints with bands painted
    // later).
    void DrawBand(TGPGraphics& graphics, const TGPRectF& fieldRect, const TGPRectF& band, bool vertical, bool reverse,
                  std::initializer_list<TGPRectF> under = {}) const;
    // How far opaque line colours reach under the band painted after theirs, in world units: a
    // pixel and a half of the device; 0 for translucent colours, bands without a background, or
    // bands too narrow for it.
    float JointOverlap(const TGPGraphics& graphics, float across, float along) const;
    // The horizontal band of the given pattern type with the window system's painter in whole
    // device units, without alphas: the entries of the line dialog's pattern list.
    void DrawPatternSample(QPainter& canvas, const TRect& rect, bool reverse, int patternType,
                           const TRect& bandRect) const;

    std::uint8_t Kind = laHorizontal;
    std::int32_t Thickness = 50;
    bool WithBackground = true;
    TBlendRec LineColors;
    bool PatternOn = false;
    std::uint8_t PatternType = mtKeins;
    TBlendRec PatternColors;
    std::int32_t PatternThickness = 100; // percent of the thickness
    std::int32_t PatternLength = 200;    // percent of the pattern thickness
    std::int32_t PatternGap = 200;       // percent of the pattern thickness

private:
    // The pattern band across the band (heights or widths by vertical) and the element
    // length and step along it; false when no element can be drawn.
    bool PatternGeometry(const TGPRectF& band, bool vertical, TGPRectF& patternBand, float& length, float& step) const;
};
