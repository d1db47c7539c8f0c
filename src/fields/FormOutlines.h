#pragma once
// The outlines of the 19 kinds of the form field (fields/FeldForm.h): how each form is laid into
// a rectangle, and the three paths that come out of it.
//
// The builders take the field's drawing rectangle R and a shaping rectangle S (R itself, R
// shrunk by the line's alignment for the fill, or R shrunk by half the line width for the
// stroke), in the drawing units (tenths of a millimetre), y growing downwards. Angles are
// degrees counter-clockwise from the positive x axis: a point at angle a and radius r about
// (cx, cy) is (cx + r cos a, cy - r sin a). Out of them come
//   - the form path: the outline of the form in S, filled and stroked;
//   - the shadow path: the form grown by the outline (the field shadow and the drag outline);
//   - the text path: the region the text may use (its bounds are the text rectangle).
// Most kinds derive the other two from the form path: the text path is the inner contour of the
// form path widened by the text inset (empty when the widening leaves no inner contour; the
// form path itself for an inset of 0), the shadow path its outer contour widened by the line
// width (the form path itself without an outline). The star (kind 9) is solid: its form path
// fills with the winding rule, so that the middle where its edges cross is part of it.
//
// Values from files are brought into the ranges the form dialog offers when they are used: the
// number of corners to 3..50 (stars 5..50), the sharpness to 0..99, the indentation percent of
// the crosses to 0..45 and that of parallelogram and trapezium to 0..100, the stripe height to
// 0..100, radii to at least 0 and at most half the side they round. A stripe position outside
// 0..3 counts as 3.
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpTypes.h"

#include <array>
#include <vector>

// The form kinds.
enum TFormKind : int {
    fkRechteck = 0,
    fkAbgrRechteck = 1,
    fkAchteck = 2,
    fkOval = 3,
    fkEllipse = 4,
    fkRaute = 5,
    fkSechseckLiegend = 6,
    fkSechseckStehend = 7,
    fkPolygon = 8,
    fkStern = 9,
    fkSternPolygon = 10,
    fkKreuzEckig = 11,
    fkKreuzKonkav = 12,
    fkKreuzRund = 13,
    fkParallelogramm = 14,
    fkTrapez = 15,
    fkTafelErhoeht = 16,
    fkTafelVertieft = 17,
    fkStreifen = 18,
};
constexpr int FormKindCount = 19;

// The settings of a form that its outline depends on (the form field's fields of that name).
struct TFormShape {
    int Kind = fkRechteck;
    bool UniformRounding = true;
    int Rounding = 100;
    int HorzRounding = 200;
    int VertRounding = 100;
    int Corners = 5;
    int Rotation = 0;
    int Sharpness = 50;
    bool IndentRelative = true;
    int Percent = 25;
    float FrameWidth = 50;
    int StripePosition = 3;
    int StripeHeight = 33;
    bool CornerTopLeft = true;
    bool CornerTopRight = true;
    bool CornerBottomLeft = true;
    bool CornerBottomRight = true;
};

struct TFormPaths {
    TGPGraphicsPath Shadow;
    TGPGraphicsPath Form;
    TGPGraphicsPath Text;
    // The stripe (kind 18) gives its text an angle, its own text rectangle and reference point;
    // the other kinds leave TextAngle 0 and OwnTextRect off.
    float TextAngle = 0;
    bool OwnTextRect = false;
    TGPRectF TextRect{0, 0, 0, 0};
    TGPPointF ReferencePoint{0, 0};
    void Clear();
};

// Builds the paths of the shape's kind. lineWidth is the outline's width (0 when the outline is
// off), textInset the line width (when on) plus the inner margin, margin the inner margin. The
// boards (16, 17) give the form path of their drag outline: the four bevels of the frame width
// along S, the shadow path R and the text path R shrunk by the text inset. Other kinds give
// three empty paths.
void BuildFormPaths(const TFormShape& shape, const TGPRectF& r, const TGPRectF& s, float lineWidth, float textInset,
                    float margin, TFormPaths& paths);

// --- the pieces, for the form field's painting and for tests -----------------------------------

// The corners of a regular polygon of n vertices (n clamped to 3..50) in the centre of S, its
// radius half the shorter side: vertex k at angle rotation + 90 + (k + 1) * 360 / n.
std::vector<TGPPointF> RegularVertices(const TGPRectF& s, int n, float rotation);
// The distance from the centre to the inner corners of the star through every second one of
// the vertices (where two neighbouring star edges cross, from the last two vertices).
float StarInnerRadius(const std::vector<TGPPointF>& vertices, const TGPPointF& centre);
// The indentation of the crosses in R.
float CrossIndentation(const TFormShape& shape, const TGPRectF& r);
// The four bevels of a board along B with the frame width f: left, top, right, bottom.
std::array<std::array<TGPPointF, 4>, 4> BoardBevels(const TGPRectF& b, float f);
// The number of corners as the kind uses it.
int FormCorners(int kind, int corners);
