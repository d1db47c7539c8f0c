#pragma once
// Small pieces the field kinds share: the guard that restores the state a field's BeginPaint
// saved, narrowing the clip to a path, the caption of the draft view, the option symbols of
// recordings, the decisions of the text-path editor, and the checks of values and counts read
// from records.
#include "document/EtikettenInfos.h"
#include "platform/gdiplus/GpGraphics.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>

class QImage;
class TGPGraphicsPath;
class TLayoutView;
class TReader;
class TTextInfo;

// Cursor ids of the text-path editor.
enum : int {
    crTextPathAdd = 202,
    crTextPathDelete = 203,
    crTextPathMove = 204,
    crTextPathEnd = 205,
};

// Restores a saved graphics state on every way out.
class TStateGuard {
public:
    TStateGuard(TGPGraphics& graphics, TGraphicsState state) : FGraphics(graphics), FState(state) {}
    ~TStateGuard() { FGraphics.Restore(FState); }
    TStateGuard(const TStateGuard&) = delete;
    TStateGuard& operator=(const TStateGuard&) = delete;

private:
    TGPGraphics& FGraphics;
    TGraphicsState FState;
};

// Narrows the clip to the inside of the path (in the current world coordinates).
void IntersectClipPath(TGPGraphics& graphics, const TGPGraphicsPath& path);

// The caption of the draft view: the text centred in the rectangle with the shared caption
// font, brush and format.
void DrawDraftCaption(TGPGraphics& graphics, const QString& text, const TGPRectF& rect);

// A recording's option symbol stretched into the square, its transparent colour keyed out;
// nothing for a null picture.
void DrawOptionSymbol(TGPGraphics& graphics, const QImage& symbol, const TGPRectF& square);

// Strokes the path (in sheet units) green, dotted or dashed, on the view's back buffer with the
// NOT-XOR raster operation: drawing it twice leaves the view as it was. Nothing without a view
// or when the view cannot be drawn on now.
void XorOutlineOnView(TLayoutView* view, const TGPGraphicsPath& path, bool dashed = false);

// The view's zoom (pixels per millimetre); 1 without a view or for a zoom that is no number.
double FieldViewZoom(const TLayoutView* view);

// The text-path editor's cursor for a point (field coordinates) over the layout's curve in the
// rectangle, given the handle HitTestHandle found there: on the free curve 203 for an inner point
// when removing is allowed and more than 3 points are left (else 204), 205 for an end point, 202
// where adding is allowed and the point lies on the curve; on the other curves 204 for an inner
// point, 205 for an end point; 0 otherwise.
int TextPathCursor(const TTextInfo& layout, const TGPPointF& local, const TGPRectF& rect, int handle, bool add,
                   bool remove);
// A press of the text-path editor: with add and no handle a point is inserted where the point
// lies on the free curve, with remove and an inner handle that point is deleted. Answers whether
// the press was taken; changed tells whether the curve changed.
bool TextPathPress(TTextInfo& layout, const TGPPointF& local, const TGPRectF& rect, int handle, bool add, bool remove,
                   bool& changed);

// A length of a record that cannot be negative (a margin, a width): not a number and below 0
// read as 0, beyond 100 m as 100 m.
inline float RecordWidth(double v)
{
    if (!std::isfinite(v) || v < 0)
        return 0;
    return float(std::min(v, double(MaxLength)));
}

// A fraction of a record (a length share, an opacity): not a number reads as 0, the rest is kept
// within 0 to 1.
inline float RecordFraction(double v)
{
    return std::isfinite(v) ? float(std::clamp(v, 0.0, 1.0)) : 0.0f;
}

// The low byte of an integer of a record, as the byte fields of the older records were.
inline std::uint8_t RecordByte(qint64 v)
{
    return std::uint8_t(v & 0xFF);
}

// A count of a record (items, columns, rows) whose entries take at least minBytesEach bytes of
// the stream each: a negative count raises the read error "Ungültiger Eigenschaftswert", one
// that more than the rest of the stream would have to hold raises "Stream-Lesefehler", before
// anything is allocated for it.
qint32 ReadRecordCount(TReader& reader, qint64 minBytesEach);
