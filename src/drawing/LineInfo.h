#pragma once
// The stroke of areas, shapes and frames: a width, one of the 17 dash styles with a dash cap, an
// alignment against the field's rectangle, a line fill for the dashes and a gap fill for the gaps
// (each a gradient, texture or hatch, on or off), and optionally compound stripes: further lines
// of their own colours inside the stroke, each a band between two fractions of its width.
#include "base/TypedStream.h"
#include "drawing/FillTypes.h"
#include "drawing/GPExtPen.h"
#include "platform/gdiplus/GpTypes.h"

#include <cstdint>
#include <memory>

class TGPGraphics;
class TGPGraphicsPath;
template <class T>
class TObjPool;

// One compound stripe.
class TMultiLineInfo {
public:
    explicit TMultiLineInfo(ARGB color = 0xFF0000FF, float start = 0.4f, float width = 0.2f);
    static std::unique_ptr<TMultiLineInfo> CreateCopy(const TMultiLineInfo& source);
    static std::unique_ptr<TMultiLineInfo> CreateFromReader(TReader& reader);

    ARGB Color() const { return FColor; }
    float Start() const { return FStart; }
    float Width() const { return FWidth; }
    // Only a changed value has an effect: the colour goes to the pen, start and width rebuild
    // the pen's band.
    void SetColor(ARGB color);
    void SetStart(float start);
    void SetWidth(float width);

    // The band across the pen: start and min(start + width, 1). A band outside 0 to 1 is cut
    // to what lies within; one with nothing left (or not a number) draws nothing.
    bool Band(float& from, float& to) const;
    const TGPExtPen& Pen() const { return FPen; }

    // Strokes the path with the stripe's pen at the line pen's width and dash style.
    void Draw(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPExtPen& linePen);

    // Colour (ARGB as a 64-bit value; an integer Windows colour below minor version 13), start,
    // width.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

private:
    void UpdateCompound();
    ARGB FColor;
    float FStart;
    float FWidth;
    TGPExtPen FPen;
};

// The stripes in drawing order.
class TMultiLineInfos {
public:
    // One default stripe.
    TMultiLineInfos();
    ~TMultiLineInfos();
    // Empty, then the stripes of the record.
    static std::unique_ptr<TMultiLineInfos> CreateFromReader(TReader& reader);

    int Count() const;
    TMultiLineInfo* GetItem(int index) const;
    void Add(std::unique_ptr<TMultiLineInfo> stripe);
    void Delete(int index);
    void Exchange(int index1, int index2);
    void Clear();
    // Copies of the source's stripes.
    void Assign(const TMultiLineInfos& source);
    void Draw(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPExtPen& linePen);
    // Count, then each stripe; reading appends.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

private:
    std::unique_ptr<TObjPool<TMultiLineInfo>> FItems;
};

enum TLineAlignment : std::uint8_t { laCenter = 0, laInside = 1, laOutside = 2 };

// Line widths a stored record may give (tenths of a millimetre): a tenth of the thinnest line
// the editor offers, up to a metre. Thinner lines would be cut into countless dashes.
constexpr float MinLineWidth = 0.1f;
constexpr float MaxLineWidth = 10000.0f;
// A stored width brought into that range (NaN and anything below the least become the least).
float BoundedLineWidth(double width);

class TLineInfo {
public:
    // The line fill a gradient of the kind and colours, switched on; the gap fill vertical red to
    // yellow, off; solid, flat dash cap, centred; one default stripe, compound off.
    TLineInfo(TBlendFillType blendKind, ARGB color1, ARGB color2, float width);
    ~TLineInfo();
    TLineInfo(const TLineInfo&) = delete;
    TLineInfo& operator=(const TLineInfo&) = delete;

    float Width;
    std::uint8_t DashStyle = 0;
    std::int32_t DashCap = 0; // 0 flat, 2 round, 3 triangle
    std::uint8_t Alignment = laCenter;
    bool Compound = false;
    TFillLine& LineFill() const { return *FLineFill; }
    TFillLine& GapFill() const { return *FGapFill; }
    TMultiLineInfos& Stripes() const { return *FStripes; }

    void Assign(const TLineInfo& source);
    // Strokes the path: gaps, dashes, then the stripes.
    void DrawPath(TGPGraphics& graphics, const TGPGraphicsPath& path) const;

    // Centre shrinks by half the width, outside by the whole width, inside not at all.
    void AdjustRectForAlignment(TGPRectF& rect) const;
    void GetPaintBounds(const TGPRectF& rect, TGPRectF& out) const;
    void DeflateByWidth(TGPRectF& rect) const;
    void DeflatedByWidth(const TGPRectF& rect, TGPRectF& out) const;
    void DeflatedByHalfWidth(const TGPRectF& rect, TGPRectF& out) const;

    // The current record: width, dash style, dash cap, alignment, compound, line fill, gap fill,
    // stripes. A record that cannot be read leaves the line as it was.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;
    // The older record of minor versions 3 to 12.
    void ReadOldFormat(TReader& reader);
    // The line fill of minor versions below 3 (a version-1 legacy blend).
    void ReadOldFill(TReader& reader);

private:
    std::unique_ptr<TFillLine> FLineFill;
    std::unique_ptr<TFillLine> FGapFill;
    std::unique_ptr<TMultiLineInfos> FStripes;
};
