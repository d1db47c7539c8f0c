#pragma once
// Colour blends: two ARGB colours and one of the 31 blend kinds, with the blend's record, its
// conversion from the legacy blend record, and the painters that turn a blend into pixels in a
// rectangle or a path through the drawing layer's gradient brushes. Also the colour-list ramps,
// which paint a cyclic list of colours as a row of small gradients.
#include "drawing/BlendRec.h"
#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TGPBitmap;
class TGPBrush;
class TGPGraphics;
class TGPGraphicsPath;
class TGPLinearGradientBrush;
class TReader;
class TWriter;

class TBlendInfo {
public:
    // Opaque blue to opaque cyan, from top to bottom.
    TBlendInfo() = default;
    TBlendInfo(TBlendFillType kind, ARGB color1, ARGB color2) : Color1(color1), Color2(color2), Kind(kind) {}
    static TBlendInfo CreateKind(TBlendFillType kind, ARGB color1, ARGB color2)
    {
        return TBlendInfo(kind, color1, color2);
    }
    void Assign(const TBlendInfo& source) { *this = source; }

    // Both colours have alpha 255.
    bool IsOpaque() const;

    // The record: both colours as integers of up to 64 bits (the ARGB values zero-extended),
    // then the kind. Reading takes the low 32 bits of each colour and the kind's low byte.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

    // Colours from the record's colours and alphas, and its kind.
    void TakeLegacyRecord(const TBlendRec& blendRec);
    // A legacy record of the stored version, then TakeLegacyRecord.
    void ReadV1(TReader& reader);
    void ReadV2(TReader& reader);
    void ReadV3(TReader& reader);

    ARGB Color1 = 0xFF0000FF;
    ARGB Color2 = 0xFF00FFFF;
    TBlendFillType Kind = bfVert;

    friend bool operator==(const TBlendInfo&, const TBlendInfo&) = default;
};

// The caption every list of blend kinds shows (empty for a kind above bfDiagBackw).
QString BlendFillTypeCaption(TBlendFillType kind);
// The order in which the blend picker lists the kinds.
extern const std::array<TBlendFillType, BlendFillTypeCount> BlendPickerOrder;

// --- painters ---------------------------------------------------------------------------------

// One blend into rect, clipped to rect; the gradients are laid on rect grown by one unit. The
// focus scales apply to the path gradient kinds (bfSquareM to bfOval) when useFocusScales is
// set. A kind above bfDiagBackw paints nothing.
void PaintBlend(TGPGraphics& graphics, const TGPRectF& rect, ARGB color1, ARGB color2, TBlendFillType kind,
                bool useFocusScales = false, float focusScaleX = 0.75f, float focusScaleY = 0.75f);
void PaintBlendInfo(TGPGraphics& graphics, const TGPRectF& rect, const TBlendInfo& blendInfo);
// A blend into a path, rect giving the blend's geometry; the two-colour outline kinds follow the
// path's own outline.
void PaintBlendInfoPath(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPRectF& rect,
                        const TBlendInfo& blendInfo);
// The brush PaintBlendInfoPath fills a path with for the solid and linear kinds (rect giving the
// blend's geometry); nullptr for the other kinds.
std::unique_ptr<TGPBrush> BlendInfoStraightBrush(const TGPRectF& rect, const TBlendInfo& blendInfo);
// A legacy record (its enabled flag not consulted) clipped to the path or to clipRect.
void PaintBlendRecPath(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPRectF& rect,
                       const TBlendRec& blendRec);
void PaintBlendRecClipped(TGPGraphics& graphics, const TGPRectF& clipRect, const TGPRectF& rect,
                          const TBlendRec& blendRec);

// The conic blend: colour 2 on the ray right of the centre, colour 1 on the ray to the left,
// both fans of 129 wedges without anti-aliasing; clipped to the path when given, else to rect.
// On a raster device the edge of what it fills is as smooth as any other fill's under the
// graphics' smoothing.
void PaintConicBlend(TGPGraphics& graphics, const TGPRectF& rect, ARGB color1, ARGB color2,
                     const TGPGraphicsPath* path);
// 129 colours from first (entry 0) to last (entry 128), every channel alpha included rounded.
std::array<ARGB, 129> MakeConicColorTable(ARGB first, ARGB last);
// A path gradient with outlineColour at the path's outline and centreColour at its centre.
void FillPathPresetBlend(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB outlineColour, ARGB centreColour);
// The brush of bfDiagForew (forward diagonal) and bfDiagBackw (backward diagonal): colour 1 in
// both corners, 80 % of the way to colour 2 along the middle diagonal.
std::unique_ptr<TGPLinearGradientBrush> CreateDiagInwardBrush(const TGPRectF& rect, ARGB color1, ARGB color2,
                                                              TLinearGradientMode mode);

// --- colour-list ramps -------------------------------------------------------------------------
// n segments of rect on the bitmap, each a linear gradient from list[cursor] to the next entry;
// the cursor advances per segment, wraps to 0, and carries over to the next call, so that
// consecutive calls continue the list. A segment length that does not fill the rectangle becomes
// its width (height) / n; segments overlap by one unit. Nothing for n <= 0 or an empty list.

// Segments from left to right, each from the current colour (left) to the next (right).
void PaintColorListBitmapH(TGPBitmap& bitmap, const TGPRectF& rect, const std::vector<TColor>& colorList,
                           float segmentLength, int count, int& cursor);
// From top to bottom, each from the current colour (top) to the next (bottom).
void PaintColorListBitmapV(TGPBitmap& bitmap, const TGPRectF& rect, const std::vector<TColor>& colorList,
                           float segmentLength, int count, int& cursor);
// From right to left, each from the next colour (left) to the current (right).
void PaintColorListBitmapHRev(TGPBitmap& bitmap, const TGPRectF& rect, const std::vector<TColor>& colorList,
                              float segmentLength, int count, int& cursor);
// From bottom to top, each from the next colour (top) to the current (bottom).
void PaintColorListBitmapVRev(TGPBitmap& bitmap, const TGPRectF& rect, const std::vector<TColor>& colorList,
                              float segmentLength, int count, int& cursor);
