#pragma once
// Two-colour blends of older documents: the blend kinds, the legacy blend record with its three
// stored versions, and the band painters that draw such a blend with solid bands on a plain
// painter (no gradients), clipped to a rectangle or a region. The line field draws its blends
// with them; the frame dialogs draw their colour-list strips with GdiDrawColorListBands.
//
// Colours here are Windows colours used as they are (red in the low byte, then green and
// blue); only the whole value clTransparent (0x10FFFFFF) means transparent. Coordinates are the
// painter's logical coordinates, regions are in device coordinates. Nothing is anti-aliased.
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/GpTypes.h"

#include <QRegion>

#include <cstdint>
#include <vector>

class QPainter;
class TReader;

// The 31 two-colour blend kinds; a stored kind above bfDiagBackw paints nothing.
enum TBlendFillType : std::uint8_t {
    bfColor1 = 0,
    bfColor2 = 1,
    bfVert = 2,
    bfVertM = 3,
    bfHorz = 4,
    bfHorzM = 5,
    bfSquareM = 6,
    bfSquareTL = 7,
    bfSquareTR = 8,
    bfSquareBL = 9,
    bfSquareBR = 10,
    bfRectM = 11,
    bfRectTL = 12,
    bfRectTR = 13,
    bfRectBL = 14,
    bfRectBR = 15,
    bfCircular = 16,
    bfElliptic = 17,
    bfRounded = 18,
    bfOval = 19,
    bfConic = 20,
    bfDiagTL = 21,
    bfDiagTR = 22,
    bfDiagBL = 23,
    bfDiagBR = 24,
    bfVertR = 25,
    bfHorzR = 26,
    bfToOuter = 27,
    bfToInner = 28,
    bfDiagForew = 29,
    bfDiagBackw = 30,
};
constexpr int BlendFillTypeCount = 31;

// The legacy blend record.
struct TBlendRec {
    TColor Color1 = 0;
    std::uint8_t Alpha1 = 255;
    TColor Color2 = 0;
    std::uint8_t Alpha2 = 255;
    TBlendFillType Kind = bfColor1;
    bool Enabled = false;
    friend bool operator==(const TBlendRec&, const TBlendRec&) = default;
};

// The three stored forms, each a row of integers:
// 1: colour 1, colour 2, old kind (0..7 map to bfColor1, bfColor2, bfVert, bfHorz, bfSquareM,
//    bfRectM, bfCircular, bfElliptic; any other old kind reads as bfColor1); alphas 255.
// 2: colour 1, colour 2, kind; a colour stored as clTransparent becomes 0x00FFFFFF with alpha 0,
//    every other colour keeps alpha 255.
// 3: colour 1, colour 2, alpha 1, alpha 2, kind.
// Alphas and kinds are the low bytes of their integers; every form reads as enabled.
void ReadBlendV1(TReader& reader, TBlendRec& blendRec);
void ReadBlendV2(TReader& reader, TBlendRec& blendRec);
void ReadBlendV3(TReader& reader, TBlendRec& blendRec);

// Kind bfColor1 needs colour 1 to be other than transparent, bfColor2 colour 2, every other
// kind at least one of the two.
bool BlendRecVisible(TBlendFillType kind, TColor color1, TColor color2);

// A legacy blend into paintRect, clipped to clipRect (logical coordinates). Nothing when the
// blend is not visible.
void GdiFillBlendRect(QPainter* dc, const TRect& clipRect, const TRect& paintRect, TColor color1, TColor color2,
                      TBlendFillType kind, int bands, int stepDivisor);
// A legacy blend into paintRect, clipped to the region (device coordinates). An empty paintRect
// stands for the region's bounds. When exactly one colour is transparent, the other colour is
// laid over what the painter shows, weighted by a grey mask of the blend: on a painter of an
// image without alpha channel by reading its pixels back, on every other painter (printers,
// PDF, widgets, images with alpha) by alpha compositing.
void GdiFillBlendRgn(QPainter* dc, const QRegion& region, TRect paintRect, TColor color1, TColor color2,
                     TBlendFillType kind, int bands, int stepDivisor);

// --- the band painters ---------------------------------------------------------------------
// Each clips to the region (device coordinates) for its painting, uses the low byte of bands
// but at least 3 bands, and fills every band with one solid colour.

// n + 1 colours from a to b: entry i = a + (b - a) / n * i per channel, rounded.
std::vector<TColor> MakeGdiColorTable(TColor a, TColor b, int n);
// The bands count as the painters take it: the low byte, at least 3.
int GdiBandCount(int bands);

void GdiFillRgnSolid(QPainter* dc, const QRegion& region, const TRect& rect, TColor color);
// Mode 0: a to b from top to bottom; 1: a at top and bottom, b in the middle; 2 and 3 the same
// from left to right.
void GdiLinearBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int mode, int bands);
// Shapes: 0 centred square, 1..4 square in the top-left, top-right, bottom-left, bottom-right
// corner, 5 the rectangle shrinking to its centre, 6..9 the rectangle anchored at those corners.
void GdiRectBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int shape, int bands,
                  int stepDivisor);
// Shapes: 0 circle in the centred square, 1 ellipse in the rectangle.
void GdiEllipseBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int shape, int bands,
                     int stepDivisor);
// Shapes: 0 small corners (min side div 10), 1 oval (min side div 2).
void GdiRoundRectBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int shape, int bands,
                       int stepDivisor);
// Colour 2 on the ray right of the centre, colour 1 on the ray to the left.
void GdiConicBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor color1, TColor color2, int bands);
// Bands across the rectangle at an angle in whole degrees (-45: a at the top left).
void GdiAngleBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int angle, int bands);

// result = colour + (background - colour) * mask / 256 per channel, rounded down; three images
// of one size (the result takes that size and format RGB32).
void BlendBitmapThroughMask(const QImage& mask, const QImage& background, TColor color, QImage& result);

// A horizontal ramp from a to b in at most 128 bands, not clipped.
void GdiHorzRamp(QPainter* dc, const TRect& rect, TColor a, TColor b);
// count segments across rect, each a ramp from list[cursor] to the next entry; the cursor
// advances per segment, wraps to 0 and carries over to the next call. Nothing for count 0 or an
// empty list.
void GdiDrawColorListBands(QPainter* dc, const TRect& rect, const std::vector<TColor>& colorList, double segmentLength,
                           int count, int& cursor);
