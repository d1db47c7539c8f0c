#pragma once
// Pattern frames: each pattern row (TRMusterInfo) is one closed line around the frame that repeats
// a wave along every side. One repeat of length L has nine pieces A..H and the rest I: straight
// on the base line, a transition (slope shape s1) to level 1, straight there, back (s2), straight,
// to level 2 (s3), straight, back (s4), the rest straight. Levels by PatternType: 0 outer / inner,
// 1 inner / outer, 2 both outer, 3 both inner, any other both on the base line (a plain line).
// The outer level lies O (OuterHeight) outside the base line, the inner one I (InnerHeight)
// inside. Piece lengths are part x L (whole numbers) / 100; the rest is L minus their sum.
//
// A side's band runs O in from both ends of the side; it holds n = round(band) div L repeats;
// with Dynamic and a remainder r above 2, L grows by r div n and r becomes what is then left;
// r / 2 (whole) goes before the first repeat. A side shorter than L is straight. A side that would
// need more than MaxPatternRepeats (2 m at the shortest pattern length of 1 mm; far below the
// 16-bit count the stored form could ask for) is not drawn: its row is left out, and so is a
// row whose colour sequence would take more than MaxColourSteps steps.
//
// A row in one colour is a vector path. A row with its colour sequence is drawn side by side into
// strip bitmaps at one pixel per tenth of a millimetre (at most MaxStripPixels long; longer
// strips are drawn at a lower resolution and stretched; a device that shows far less than one
// pixel per unit gets strips of a few pixels per device pixel): the pattern as a mask, coloured by the
// sequence's linear blends, whose running index goes on from side to side so that the colours
// pass the corners without a jump. The strips of the latest rows are kept (by the row's values
// and the rectangle's size, within a memory budget) and drawn again as the very same pictures:
// every label of a sheet that shows the same frame reuses them, and a PDF holds them once.
//
// The work of a paint follows what the view shows: a view that shows less than half of a long
// strip gets only the part it shows (with a margin), drawn for that paint and not kept; a strip
// is stroked in tiles along it, each with the part of the path near it; a row in one colour is
// drawn with the part of its path near what the view shows.
#include "fields/frame/FeldRahmen.h"
#include "fields/frame/FrameElements.h"
#include "platform/gdiplus/GpTypes.h"

#include <array>
#include <cstdint>

class TGdiCanvas;
class TGPGraphicsPath;

enum TFrameSide : int { fsTop = 0, fsRight = 1, fsBottom = 2, fsLeft = 3 };

constexpr int MaxPatternRepeats = 2048;
constexpr int MaxColourSteps = 8192;
constexpr int MaxStripPixels = 16384;

// Repeats of a band: their count, the (possibly grown) repeat length and the straight lead.
struct TEdgeRepeats {
    int Count = 0;
    int Length = 0;
    int Lead = 0;
    bool Overflow = false; // more than MaxPatternRepeats: the side is not drawn
};
TEdgeRepeats EdgeRepeats(double bandLength, int length, bool dynamic);

// Whether a row can be drawn at all: a pattern length above 0 and, with its colour sequence, a
// colour distance above 0 and at least one colour.
bool PatternRowDrawable(const TRMusterInfo& row);

// Adds the pattern of one side of the row (values within the dialog's ranges) in the rectangle to
// the path, whose last point is where the side starts: the top and right sides run forwards, the
// bottom and left ones backwards. False, with nothing added, when the side needs too many
// repeats.
bool AddEdgePattern(TGPGraphicsPath& path, const TGPRectF& rect, TFrameSide side, const TRMusterInfo& row, float O,
                    float I, int L, float t);
inline bool AddEdgePatternH(TGPGraphicsPath& path, const TGPRectF& rect, bool backwards, const TRMusterInfo& row,
                            float O, float I, int L, float t)
{
    return AddEdgePattern(path, rect, backwards ? fsBottom : fsTop, row, O, I, L, t);
}
inline bool AddEdgePatternV(TGPGraphicsPath& path, const TGPRectF& rect, bool backwards, const TRMusterInfo& row,
                            float O, float I, int L, float t)
{
    return AddEdgePattern(path, rect, backwards ? fsLeft : fsRight, row, O, I, L, t);
}

// The same in whole pixels on a canvas, from the canvas's pen position (the preview of the frame
// dialog): piece lengths L x part div 100, straight pieces as lines, slopes 1 and 2 as polylines,
// 3 to 10 as Béziers.
void DrawEdgePatternCanvas(TGdiCanvas& canvas, const TRect& rect, bool backwards, const TRMusterInfo& row, int O, int I,
                           int L, int t);

// The colour sequence of a row: its colours, run forth and back without repeating the ends when
// it oscillates and has more than two.
TColors ColourSequence(const TRMusterInfo& row);

// How the colour steps of a row in a rectangle of w x h are laid out.
struct TColourSteps {
    int Entries = 0;
    int Cycles = 0;
    int Count = 0;              // N = Cycles x Entries
    float Step = 0;             // length of one step
    std::array<int, 4> Sides{}; // steps on top, right, bottom, left
};
// False when the perimeter holds no whole cycle, or more than MaxColourSteps steps (the row is
// then left out).
bool ColourStepsOf(const TRMusterInfo& row, float width, float height, TColourSteps& steps);

// The strips drawn since the program started and their pixels (for tests of the reuse and of
// the work a paint takes).
struct TFrameStripWork {
    std::int64_t Strips = 0;
    std::int64_t Pixels = 0;
};
TFrameStripWork FrameStripWork();
// The memory the kept strips may take (64 MB; a negative value restores that); setting it drops
// those kept.
void SetFrameStripCacheBudget(std::int64_t bytes);
