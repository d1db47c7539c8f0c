#pragma once
// SchriftInfo: the text effects of a text-bearing field, and the building and drawing of its
// text as glyph outlines.
//
// The builds lay the text out by the mode of the field's text layout (block or string layout in
// a rectangle, stacked characters, along a curve, on circles, in the strips of a shape) and
// return one path plus the list of its characters with the dancing offsets and rotations
// applied. DrawTextPaths draws a built path in this order: clip to the field, the owner's
// background around the text, the text background, the effect (shadow, relief, engrave,
// extrusion, glow), the fill and the outline.
//
// Coordinates: the fields pass a text rectangle centred on the origin of their drawing
// coordinates (the field's centre), in tenths of a millimetre; all widths are in the same unit.
// Angles are degrees.
//
// Printers and PDF files. The built path keeps, glyph by glyph, which glyph of which face it is
// and how it was placed (platform/gdiplus/GpPath.h); every layout here places glyphs by affine
// steps (lines, alignment, turns, dancing, curves, circles, the strips of a shape), so the fill
// of the font colour or of several colours, and shadows, reliefs, engravings and extrusions
// under an opaque fill (filled copies of the path), reach a printer or PDF page as text in the
// font. Strokes (outlines, glowing lines, the glow effect, the oversized background), the
// own fill (clipped to the glyphs) and the see-through kinds (field background, field fill)
// draw the outlines. On such a device the build leaves overlapping glyphs unmerged unless a
// stroke needs the merged outline, and marks the character list BuiltForVectorDevice; a field
// rebuilds such a list before it paints on a screen. On a screen a stroked text merges all its
// glyphs, a text that is only filled merges only the glyphs whose boxes overlap.
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFillInfo;
class TFontInfo;
class TGPTextCharPaths;
class TMyGraphics;
class TReader;
class TTextInfo;
class TWriter;

// Paints the owner's field background: graphics, field rectangle, field rotation.
using TBackgroundPainter = std::function<void(TGPGraphics&, const TGPRectF&, float)>;

enum TTextEffect : std::uint8_t { teNone = 0, teShadow = 1, teRelief = 2, teEngrave = 3, teExtrude = 4, teGlow = 5 };
enum TTextFillKind : std::uint8_t {
    tfFieldBackground = 0,
    tfFieldFill = 1,
    tfNone = 2,
    tfFontColor = 3,
    tfOwnFill = 4,
    tfMultiColour = 5,
};
enum TTextOutline : std::uint8_t { toNone = 0, toLine = 1, toDouble = 2, toGlowing = 3, toMultiColour = 4 };
enum TTextBackground : std::uint8_t { tbNone = 0, tbGlow = 1, tbOversized = 2, tbArea = 3 };
// How the own fill is turned: 0 not, 1 with the field, 2 with the text, 3 per character.
enum TTextFillRotation : std::uint8_t { frNone = 0, frField = 1, frText = 2, frPerChar = 3 };

// Captions of the editor's choices, by value.
const QStringList& TextEffectCaptions();
const QStringList& TextFillKindCaptions();
const QStringList& TextOutlineCaptions();
const QStringList& TextBackgroundCaptions();
const QStringList& TextAreaFormCaptions();
const QStringList& TextFillRotationCaptions();

class TSchriftInfo {
public:
    explicit TSchriftInfo(TBackgroundPainter backgroundPainter = {});
    ~TSchriftInfo();
    TSchriftInfo(const TSchriftInfo&) = delete;
    TSchriftInfo& operator=(const TSchriftInfo&) = delete;

    // Every setting, the own fill as a copy; the background painter stays.
    void Assign(const TSchriftInfo& source);
    // With the own fill in use, marks its structure as used before a document is written.
    void MarkFillUsed();

    // The current record; a document of minor version 22 or below holds the old one, which is
    // then read instead. Values beyond what the editor offers are brought into its ranges.
    void ReadFromReader(TReader& reader);
    // The old record: an effect code with its width, outline on, outline colour, the own fill;
    // settings it does not hold keep their values.
    void ReadOldFormat(TReader& reader);
    // Always the current record.
    void WriteToWriter(TWriter& writer) const;

    // --- building ------------------------------------------------------------------------------
    // Builds the text of the field into path (reset first) and returns its characters. bounds
    // gets the rectangle the own fill is fitted to.
    std::unique_ptr<TGPTextCharPaths> BuildTextPaths(TMyGraphics& graphics, const QString& text, TGPRectF& bounds,
                                                     const TGPPointF& rotationCentre,
                                                     const TGPPointF& fieldRotationCentre, TGPGraphicsPath& path,
                                                     float fieldRotation, TTextInfo& textInfo, const TFontInfo& font,
                                                     const TGPRectF& textRect) const;
    // The plain and stacked layouts with an explicit text angle; overlapping glyphs are not
    // merged.
    std::unique_ptr<TGPTextCharPaths> BuildTextPathsRotated(TMyGraphics& graphics, const QString& text,
                                                            TGPRectF& bounds, const TGPPointF& rotationCentre,
                                                            const TGPPointF& fieldRotationCentre, TGPGraphicsPath& path,
                                                            float textAngle, float fieldRotation, TTextInfo& textInfo,
                                                            const TFontInfo& font, const TGPRectF& textRect) const;
    // The text in the strips of the shape's outline ("Text füllt die Form aus"). bounds keeps
    // the value passed in where the fill is fitted to it unturned.
    std::unique_ptr<TGPTextCharPaths> BuildShapeFillPaths(TMyGraphics& graphics, const QString& text, TGPRectF& bounds,
                                                          TGPGraphicsPath& path, float fieldRotation,
                                                          const TTextInfo& textInfo, const TFontInfo& font,
                                                          const TGPGraphicsPath& shapeOutline,
                                                          const TGPRectF& textRect) const;

    // --- drawing -------------------------------------------------------------------------------
    // Draws the built path with the effects; the graphics' state is left as it was found.
    // chars may be null (no text background of the glow and area kinds then); the glowing
    // background keeps the area it computes in the list for the next paint.
    void DrawTextPaths(TGPGraphics& graphics, TGPTextCharPaths* chars, const TGPPointF& rotationCentre,
                       float extraAngle, float fieldRotation, const TTextInfo& textInfo, const TFontInfo& font,
                       const TGPRectF& textRect, const TGPRectF& fieldRect, const TGPRectF& fillRect,
                       const TGPGraphicsPath& path) const;

    // --- list editing of the editor (fill colours, line colours, offsets, rotations) -----------
    template <class T>
    static void ListAdd(std::vector<T>& list, const T& value)
    {
        list.push_back(value);
    }
    // A negative count counts as 0; new items are default values.
    template <class T>
    static void ListSetCount(std::vector<T>& list, int count)
    {
        list.resize(std::size_t(count < 0 ? 0 : count));
    }
    // Nothing for an index outside the list.
    template <class T>
    static void ListDelete(std::vector<T>& list, int index)
    {
        if (index >= 0 && std::size_t(index) < list.size())
            list.erase(list.begin() + index);
    }
    // An index beyond the end appends; a negative one inserts at the start.
    template <class T>
    static void ListInsert(std::vector<T>& list, int index, const T& value)
    {
        const std::size_t at = index < 0 ? 0 : std::min(std::size_t(index), list.size());
        list.insert(list.begin() + std::ptrdiff_t(at), value);
    }
    // The others keep their order; nothing when either index is outside the list.
    template <class T>
    static void ListMove(std::vector<T>& list, int from, int to)
    {
        const int n = int(list.size());
        if (from < 0 || from >= n || to < 0 || to >= n || from == to)
            return;
        T item = list[std::size_t(from)];
        list.erase(list.begin() + from);
        list.insert(list.begin() + to, item);
    }

    // --- settings ------------------------------------------------------------------------------
    std::uint8_t Effect = teNone;
    std::uint8_t FillKind = tfFontColor;
    std::uint8_t Outline = toNone;
    std::uint8_t TextBackground = tbNone;
    std::uint8_t AreaForm = 4;  // 0 rectangle ... 5 bulged sides
    bool AreaWholeText = false; // one area around the whole (multi-line) text
    std::uint8_t FillRotation = frText;
    std::uint8_t EffectDirection = 0; // 0 bottom-right, 1 bottom-left, 2 top-left, 3 top-right
    ARGB ShadowColor = 0x80000000;
    ARGB ReliefLightColor = 0x80FFFFFF;
    ARGB ReliefDarkColor = 0x80000000;
    ARGB ExtrudeColor = 0xFF000000;
    ARGB GlowColor = 0xFFC0C0C0;
    float ShadowWidth = 2;
    float ReliefWidth = 2;
    float ExtrudeDepth = 4;
    float GlowWidth = 10;
    bool SoftEdge = false;
    std::unique_ptr<TFillInfo> OwnFill; // fill kind 4; never null
    TGPColors FillColors{0xFF0000FF, 0xFFFFA500, 0xFF008000, 0xFFFFFF00, 0xFFFF0000, 0xFFFF00FF};
    bool FillColorsOscillate = false;
    std::uint8_t FillColorRange = 4; // settings of the editor's random colours
    bool FillColorsGrey = false;
    ARGB OuterLineColor = 0xFFFFFF00; // also the colour of the single line
    ARGB InnerLineColor = 0xFFFF0000;
    ARGB GlowingLineColor = 0xFF00FA9A;
    ARGB LineGlowColor = 0xFFFFFF00;
    TGPColors LineColors{0xFFDA70D6, 0xFF8B4513, 0xFF48D1CC, 0xFFC71585};
    bool LineColorsOscillate = false;
    std::uint8_t LineColorRange = 2;
    bool LineColorsGrey = false;
    bool RoundedLines = false;
    float OuterLineWidth = 1; // also the width of the single and multi-coloured lines
    float InnerLineWidth = 2;
    float GlowingLineWidth = 1;
    float LineGlowWidth = 3;
    bool RotateChars = false; // "Zeichen einzeln drehen:"
    float MaxRandomRotation = 10;
    std::vector<float> CharRotations{-5, 5};
    bool OffsetChars = false; // "Zeichen einzeln verschieben:"
    float MaxRandomOffsetX = 9.9f;
    float MaxRandomOffsetY = 9.9f;
    TPointFDynArray CharOffsets{{0, 2}, {0, -2}};
    ARGB BackGlowColor = 0xFFC0C0C0;
    ARGB OversizedColor = 0xFFFF0000;
    ARGB AreaColor = 0xFFC0C0C0;
    // Fractions of the font size in points.
    float BackGlowWidth = 0.5f;
    float OversizedWidth = 0.25f;
    float AreaHorzOverhang = 0.5f;
    float AreaVertOverhang = 0.5f;
    float AreaFadeWidth = 0.7f;
    float RoundingSize = 0.25f;
    float ChamferSize = 0.25f;
    float HexagonSize = 0.5f;
    float BulgeSize = 0.2f;
    TBackgroundPainter BackgroundPainter;

private:
    std::unique_ptr<TGPTextCharPaths> BuildPlain(TMyGraphics& graphics, const QString& text, TGPRectF& bounds,
                                                 const TGPPointF& rotationCentre, const TGPPointF& fieldRotationCentre,
                                                 TGPGraphicsPath& path, float textAngle, float fieldRotation,
                                                 TTextInfo& textInfo, const TFontInfo& font,
                                                 const TGPRectF& textRect) const;
    std::unique_ptr<TGPTextCharPaths> BuildOnCurve(TMyGraphics& graphics, const QString& text, TGPRectF& bounds,
                                                   TGPGraphicsPath& path, float fieldRotation,
                                                   const TTextInfo& textInfo, const TFontInfo& font,
                                                   const TGPRectF& textRect) const;
    std::unique_ptr<TGPTextCharPaths> BuildCircular(TMyGraphics& graphics, const QString& text, TGPRectF& bounds,
                                                    TGPGraphicsPath& path, float fieldRotation,
                                                    const TTextInfo& textInfo, const TFontInfo& font,
                                                    const TGPRectF& textRect) const;
    void DrawOwnFill(TGPGraphics& graphics, const TGPTextCharPaths* chars, const TGPPointF& rotationCentre,
                     float fieldRotation, float textAngle, const TGPRectF& fillRect, const TGPGraphicsPath& path) const;
    // The size the area form takes (rounding, chamfer, hexagon or bulge; 0 for the others).
    float AreaFormSize() const;
    // Some drawing strokes along the text's outline (outlines, the glow effect, the oversized
    // background): it needs the overlapping glyphs merged.
    bool StrokesOutline() const;
    // The fill paints every glyph opaquely (the font colour or multi-coloured, all opaque).
    bool FillCoversGlyphs(const TFontInfo& font) const;
};
