/*
 * Paints a stroke along a path from a stored line description, and copies, reads and writes that
 * description. Drawing builds one pen from width, dash style and cap, then lays down up to three
 * layers in turn: the gaps between dashes, the line itself, and the stripes on top. A solid fill
 * goes straight through the pen, while other fills are painted into the widened outline of the
 * path. A stripe covers a fraction of the line's width and borrows the line's pen settings at each
 * draw. The stream methods depend on reading in the order of writing, with branches on
 * ReadMinorVersion for older data.
 */
#include "drawing/LineInfo.h"

#include "base/ObjPool.h"
#include "base/Zentral.h"
#include "drawing/ColorStuff.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpPath.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <cmath>

// --- stripes ---------------------------------------------------------------------------------

TMultiLineInfo::TMultiLineInfo(ARGB color, float start, float width)
    : FColor(color), FStart(start), FWidth(width), FPen(color, 1)
{
    UpdateCompound();
}

// Goes through the constructor, so the copy builds its own pen from colour, start and width. The
// pen's width and dashes need no copying because Draw sets them each time.
std::unique_ptr<TMultiLineInfo> TMultiLineInfo::CreateCopy(const TMultiLineInfo& source)
{
    return std::make_unique<TMultiLineInfo>(source.FColor, source.FStart, source.FWidth);
}

std::unique_ptr<TMultiLineInfo> TMultiLineInfo::CreateFromReader(TReader& reader)
{
    auto stripe = std::make_unique<TMultiLineInfo>();
    stripe->ReadFromReader(reader);
    return stripe;
}

void TMultiLineInfo::SetColor(ARGB color)
{
    if (color == FColor)
        return;
    FColor = color;
    FPen.SetColor(color);
}

// Start and width are fractions of the line's width, so any change has to reach the pen's compound
// array through UpdateCompound.
void TMultiLineInfo::SetStart(float start)
{
    if (start == FStart)
        return;
    FStart = start;
    UpdateCompound();
}

void TMultiLineInfo::SetWidth(float width)
{
    if (width == FWidth)
        return;
    FWidth = width;
    UpdateCompound();
}

// Cuts the stripe to the part of the line between 0 and 1 and returns false if nothing is left.
// Start 0.8 with width 0.5 gives 0.8 to 1; start -0.2 with width 0.5 gives 0 to 0.3. The outputs
// are written even when the result is false, so callers must test it first.
bool TMultiLineInfo::Band(float& from, float& to) const
{
    from = FStart;
    to = std::min(FStart + FWidth, 1.0f);
    // A NaN start or width ends up in one of the two values and is caught here, before the
    // comparisons below.
    if (!std::isfinite(from) || !std::isfinite(to))
        return false;
    from = std::max(from, 0.0f);
    return from < to;
}

// With an empty band the pen keeps its previous array. That does no harm to painting, since Draw
// makes the same Band test and returns before using the pen.
void TMultiLineInfo::UpdateCompound()
{
    float band[2];
    if (Band(band[0], band[1]))
        FPen.SetCompoundArray(band, 2);
}

void TMultiLineInfo::Draw(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPExtPen& linePen)
{
    float from, to;
    if (!Band(from, to))
        return;
    FPen.SetWidth(linePen.GetWidth());
    FPen.SetDashStyle(linePen.GetDashStyle());
    FPen.SetDashCap(linePen.GetDashCap());
    graphics.DrawPath(&FPen, &path);
}

void TMultiLineInfo::ReadFromReader(TReader& reader)
{
    // Data before minor version 13 holds a TColor that needs converting; later data holds the ARGB
    // value itself, in 64 bits.
    const ARGB color = ReadMinorVersion < 13 ? ColorToARGB(reader.ReadInteger()) : ARGB(reader.ReadInt64());
    const float start = float(reader.ReadFloat());
    const float width = float(reader.ReadFloat());
    SetColor(color);
    // The fields are set directly instead of through the setters, so the pen's band is computed
    // once, from the new start and width together.
    FStart = start;
    FWidth = width;
    UpdateCompound();
}

void TMultiLineInfo::WriteToWriter(TWriter& writer) const
{
    // Widened to 64 bits because an opaque colour such as 0xFF000000 does not fit a signed 32-bit
    // integer.
    writer.WriteInteger(qint64(FColor));
    writer.WriteFloat(FStart);
    writer.WriteFloat(FWidth);
}

// A new list starts with one default stripe; code that fills a list from elsewhere has to clear it
// first, as CreateFromReader and Assign do.
TMultiLineInfos::TMultiLineInfos() : FItems(TObjPool<TMultiLineInfo>::Create(true))
{
    Add(std::make_unique<TMultiLineInfo>());
}

TMultiLineInfos::~TMultiLineInfos() = default;

std::unique_ptr<TMultiLineInfos> TMultiLineInfos::CreateFromReader(TReader& reader)
{
    auto stripes = std::make_unique<TMultiLineInfos>();
    stripes->Clear();
    stripes->ReadFromReader(reader);
    return stripes;
}

int TMultiLineInfos::Count() const
{
    return FItems->Count();
}

TMultiLineInfo* TMultiLineInfos::GetItem(int index) const
{
    return FItems->Items(index);
}

// Ownership passes from the unique_ptr to the pool here.
void TMultiLineInfos::Add(std::unique_ptr<TMultiLineInfo> stripe)
{
    FItems->Add(stripe.release());
}

void TMultiLineInfos::Delete(int index)
{
    FItems->Delete(index);
}

// Changes what is seen where stripes overlap, because Draw paints in index order and later stripes
// cover earlier ones.
void TMultiLineInfos::Exchange(int index1, int index2)
{
    FItems->Exchange(index1, index2);
}

void TMultiLineInfos::Clear()
{
    FItems->Clear();
}

void TMultiLineInfos::Assign(const TMultiLineInfos& source)
{
    // Without this test, assigning a list to itself would empty it in Clear before anything was
    // copied.
    if (&source == this)
        return;
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Add(TMultiLineInfo::CreateCopy(*source.GetItem(i)));
}

void TMultiLineInfos::Draw(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPExtPen& linePen)
{
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->Draw(graphics, path, linePen);
}

void TMultiLineInfos::ReadFromReader(TReader& reader)
{
    // Each stripe is read before it is added: a count beyond the data ends in the read error
    // without anything allocated ahead.
    const qint32 count = reader.ReadInteger();
    for (qint32 i = 0; i < count; ++i)
        Add(TMultiLineInfo::CreateFromReader(reader));
}

void TMultiLineInfos::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(Count());
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->WriteToWriter(writer);
}

// --- line info -------------------------------------------------------------------------------

TLineInfo::TLineInfo(TBlendFillType blendKind, ARGB color1, ARGB color2, float width)
    : Width(width), FLineFill(TFillLine::CreateWith(blendKind, color1, color2, true)),
      FGapFill(TFillLine::CreateWith(bfVert, 0xFFFF0000, 0xFFFFFF00, false)),
      FStripes(std::make_unique<TMultiLineInfos>())
{
}

TLineInfo::~TLineInfo() = default;

// Fills and stripe list are assigned in place, so this line keeps its own objects and shares none
// with the source. ReadFromReader, by contrast, replaces those objects, and pointers to the old
// ones then dangle.
void TLineInfo::Assign(const TLineInfo& source)
{
    if (&source == this)
        return;
    Width = source.Width;
    DashStyle = source.DashStyle;
    DashCap = source.DashCap;
    Alignment = source.Alignment;
    Compound = source.Compound;
    FLineFill->Assign(*source.FLineFill);
    FGapFill->Assign(*source.FGapFill);
    FStripes->Assign(*source.FStripes);
}

namespace {

// The colour a solid line fill strokes with: colour 1 for blend kind 0, colour 2 for kind 1.
ARGB SolidColor(const TFillLine& fill)
{
    const TBlendInfo& blend = fill.Blending().Blend;
    return blend.Kind == bfColor1 ? blend.Color1 : blend.Color2;
}

// DashCap is read from the stream unchecked, so every value other than 2 and 3 has to land
// somewhere: it becomes a flat cap.
TDashCap DashCapOf(std::int32_t cap)
{
    switch (cap) {
    case 2: return TDashCap::Round;
    case 3: return TDashCap::Triangle;
    default: return TDashCap::Flat;
    }
}

// Outlines of more figures than this (dense dashes along long paths) clip in groups of figures.
constexpr int FiguresPerClip = 256;

// Paints the fill into the outline that the pen covers along the path.
//
// Combining a clip with an outline costs more than linearly in its figures, and the fill's own
// clipping (the shapes of path gradients) combines with it again; an outline of thousands of tiny
// dashes would take seconds. Such outlines are therefore painted group by group, every group
// with the fill over the bounds of the whole outline, so that gradients run across the whole
// stroke. Where figures of different groups overlap, a translucent fill is laid on twice.
void FillWidened(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPPen& pen, const TFillLine& fill,
                 TGPGraphicsPath& work)
{
    work.Reset();
    // In GDI+, Reset puts the fill mode back to alternate, so winding is set again; with it,
    // overlapping parts of the outline stay filled instead of cancelling out.
    work.SetFillMode(TFillMode::Winding);
    work.AddPath(path, false);
    work.CloseFigure();
    work.Widen(&pen, nullptr, 0.1f);
    TGPRectF bounds;
    work.GetBounds(bounds);
    std::vector<std::pair<int, int>> figures; // first and last point of each
    TGPGraphicsPathIterator it(&work);
    int first = 0, last = 0;
    bool closed = false;
    while (it.NextSubpath(first, last, closed) > 0)
        figures.emplace_back(first, last);
    if (figures.size() <= size_t(FiguresPerClip)) {
        fill.FillPath(graphics, bounds, work);
    } else {
        const TGPPointF* points = work.Points().data();
        const std::uint8_t* types = work.Types().data();
        for (size_t i = 0; i < figures.size(); i += FiguresPerClip) {
            // Index of the group's last figure, inclusive. With 600 figures the groups are 0 to
            // 255, 256 to 511 and 512 to 599. The figures' points lie one after another, so a
            // single range of points covers a group.
            const size_t end = std::min(figures.size(), i + FiguresPerClip) - 1;
            const int from = figures[i].first, to = figures[end].second;
            const TGPGraphicsPath group(points + from, types + from, to - from + 1, TFillMode::Winding);
            fill.FillPath(graphics, bounds, group);
        }
    }
    work.Reset();
}

} // namespace

void TLineInfo::DrawPath(TGPGraphics& graphics, const TGPGraphicsPath& path) const
{
    // The black is only a starting colour: solid fills replace it before drawing, and widening
    // uses the pen's shape alone.
    TGPExtPen pen(0xFF000000, Width);
    pen.SetDashStyle(DashStyle);
    pen.SetDashCap(DashCapOf(DashCap));
    TGPGraphicsPath work(TFillMode::Winding);

    // Gaps: the pen in its gap mode draws what lies between the dashes; the mode is switched
    // off again however painting ends.
    if (FGapFill->On && DashStyle != 0) {
        struct TGapMode {
            TGPExtPen& Pen;
            ~TGapMode() { Pen.SetGapMode(false); }
        } gapMode{pen};
        pen.SetGapMode(true);
        if (FGapFill->IsSolid()) {
            pen.SetColor(SolidColor(*FGapFill));
            graphics.DrawPath(&pen, &path);
        } else {
            FillWidened(graphics, path, pen, *FGapFill, work);
        }
    }
    // The gap mode ended with the block above, so the same pen covers the dashes again.
    if (FLineFill->On) {
        if (FLineFill->IsSolid()) {
            pen.SetColor(SolidColor(*FLineFill));
            graphics.DrawPath(&pen, &path);
        } else {
            FillWidened(graphics, path, pen, *FLineFill, work);
        }
    }
    // Depends on Compound alone, so stripes are drawn even when the line fill is off.
    if (Compound)
        FStripes->Draw(graphics, path, pen);
}

// Width 4 deflates by 2 for laCenter and by 4 for laOutside; any other alignment leaves the
// rectangle as it is.
void TLineInfo::AdjustRectForAlignment(TGPRectF& rect) const
{
    if (Alignment == laCenter)
        rect = DeflateRectF(rect, Width / 2, Width / 2);
    else if (Alignment == laOutside)
        rect = DeflateRectF(rect, Width, Width);
}

void TLineInfo::GetPaintBounds(const TGPRectF& rect, TGPRectF& out) const
{
    out = rect;
    AdjustRectForAlignment(out);
}

void TLineInfo::DeflateByWidth(TGPRectF& rect) const
{
    rect = DeflateRectF(rect, Width, Width);
}

void TLineInfo::DeflatedByWidth(const TGPRectF& rect, TGPRectF& out) const
{
    out = DeflateRectF(rect, Width, Width);
}

void TLineInfo::DeflatedByHalfWidth(const TGPRectF& rect, TGPRectF& out) const
{
    out = DeflateRectF(rect, Width / 2, Width / 2);
}

float BoundedLineWidth(double width)
{
    // Written as a negated comparison so that NaN also yields MinLineWidth. The upper limit is
    // tested while the value is still a double, before it is narrowed to float.
    if (!(width >= MinLineWidth))
        return MinLineWidth;
    return width > MaxLineWidth ? MaxLineWidth : float(width);
}

// Everything is read into locals first and stored afterwards, so a read that throws leaves the
// line unchanged. The order must match WriteToWriter.
void TLineInfo::ReadFromReader(TReader& reader)
{
    const float width = BoundedLineWidth(reader.ReadFloat());
    const std::uint8_t dashStyle = std::uint8_t(reader.ReadInteger() & 0xFF);
    const std::int32_t dashCap = reader.ReadInteger();
    const std::uint8_t alignment = std::uint8_t(reader.ReadInteger() & 0xFF);
    const bool compound = reader.ReadBoolean();
    std::unique_ptr<TFillLine> lineFill = TFillLine::CreateFromReader(reader);
    std::unique_ptr<TFillLine> gapFill = TFillLine::CreateFromReader(reader);
    std::unique_ptr<TMultiLineInfos> stripes = TMultiLineInfos::CreateFromReader(reader);
    Width = width;
    DashStyle = dashStyle;
    DashCap = dashCap;
    Alignment = alignment;
    Compound = compound;
    FLineFill = std::move(lineFill);
    FGapFill = std::move(gapFill);
    FStripes = std::move(stripes);
}

void TLineInfo::WriteToWriter(TWriter& writer) const
{
    writer.WriteFloat(Width);
    writer.WriteInteger(DashStyle);
    writer.WriteInteger(DashCap);
    writer.WriteInteger(Alignment);
    writer.WriteBoolean(Compound);
    FLineFill->WriteToWriter(writer);
    FGapFill->WriteToWriter(writer);
    FStripes->WriteToWriter(writer);
}

// Updates the width and the line fill only; dashes, alignment, gap fill and stripes keep their
// values.
void TLineInfo::ReadOldFormat(TReader& reader)
{
    const int kind = ConvertOldFillKind(reader.ReadInteger());
    const float width = BoundedLineWidth(double(reader.ReadInteger()));
    TFillBlending blending;
    blending.ReadOldBlend(reader);
    const QString textureName = reader.ReadString();
    // Starts from the current hatch, which is therefore kept for data before minor version 10,
    // where no hatch record is read.
    TGPHatchInfo hatch = FLineFill->Hatch().Hatch;
    if (ReadMinorVersion >= 10)
        hatch.ReadOldRecord(reader);
    FLineFill->Kind = std::uint8_t(kind);
    Width = width;
    FLineFill->Blending().Blend = blending.Blend;
    FLineFill->Texture().SetName(textureName);
    FLineFill->Hatch().Hatch = hatch;
    FLineFill->On = kind != fkNone;
}

// Takes over just the blend and makes it the active kind; the fill's On flag and the line's width
// stay as they were.
void TLineInfo::ReadOldFill(TReader& reader)
{
    TFillBlending blending;
    blending.ReadV1(reader);
    FLineFill->Kind = fkBlending;
    FLineFill->Blending().Blend = blending.Blend;
}
