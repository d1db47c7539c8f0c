#include "drawing/BlendInfo.h"

#include "PaintTargets.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "base/TypedStream.h"
#include "drawing/FillTypes.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <new>
#include <set>
#include <string>

using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

constexpr ARGB RedArgb = 0xFFFF0000;
constexpr ARGB BlueArgb = 0xFF0000FF;

unsigned Mix(double t)
{
    return LerpARGB(RedArgb, BlueArgb, t);
}

} // namespace

// --- the description and its record -------------------------------------------------------------

TEST(BlendInfo, DefaultsCaptionsAndPickerOrder)
{
    const TBlendInfo b;
    EXPECT_EQ(b, TBlendInfo(bfVert, 0xFF0000FF, 0xFF00FFFF));
    EXPECT_TRUE(b.IsOpaque());
    EXPECT_FALSE(TBlendInfo(bfVert, 0xFE000000, 0xFF000000).IsOpaque());
    EXPECT_FALSE(TBlendInfo(bfVert, 0xFF000000, 0x00FFFFFF).IsOpaque());

    EXPECT_EQ(BlendFillTypeCaption(bfColor1), "einfarbig 1");
    EXPECT_EQ(BlendFillTypeCaption(bfHorzM), "horz. zur Mitte");
    EXPECT_EQ(BlendFillTypeCaption(bfToOuter), QString::fromUtf8("nach außen"));
    EXPECT_EQ(BlendFillTypeCaption(bfDiagBR), "diag. von untenrechts");
    EXPECT_EQ(BlendFillTypeCaption(bfDiagForew), "diag. / nach innen");
    EXPECT_EQ(BlendFillTypeCaption(bfDiagBackw), " diag. \\ nach innen");
    EXPECT_EQ(BlendFillTypeCaption(TBlendFillType(31)), QString());

    const int order[] = {0,  1,  2,  25, 3,  4,  26, 5,  27, 28, 29, 30, 6,  7,  8, 9,
                         10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    std::set<QString> captions;
    for (int i = 0; i < BlendFillTypeCount; ++i) {
        EXPECT_EQ(int(BlendPickerOrder[size_t(i)]), order[i]) << i;
        captions.insert(BlendFillTypeCaption(BlendPickerOrder[size_t(i)]));
    }
    EXPECT_EQ(captions.size(), size_t(BlendFillTypeCount)); // every caption distinct and present
}

TEST(BlendInfo, RecordBytesAndRoundTrip)
{
    TWriter writer;
    TBlendInfo().WriteToWriter(writer);
    // Opaque colours exceed the signed 32-bit range: 64-bit integers.
    EXPECT_EQ(writer.TakeData().toHex(),
              QByteArray("13ff0000ff00000000"
                         "13ffff00ff00000000"
                         "0202"));

    const TBlendInfo cases[] = {
        {bfColor1, 0xFFFFFFFF, 0xFF000000},
        {bfDiagBackw, 0x00FFFFFF, 0x80123456},
        {TBlendFillType(200), 0, 0x7FFFFFFF},
    };
    for (const TBlendInfo& b : cases) {
        TWriter w;
        b.WriteToWriter(w);
        TReader r(w.TakeData());
        TBlendInfo back(bfConic, 1, 2);
        back.ReadFromReader(r);
        EXPECT_EQ(back, b) << int(b.Kind);
    }
    // Low 32 bits of the colours, low byte of the kind.
    TReader wide(QByteArray::fromHex("13010000ff01000000"
                                     "0200"
                                     "031401"));
    TBlendInfo back;
    back.ReadFromReader(wide);
    EXPECT_EQ(back, TBlendInfo(bfConic, 0xFF000001, 0));
}

TEST(BlendInfo, LegacyRecordsOfEveryVersion)
{
    struct Case {
        void (TBlendInfo::*read)(TReader&);
        std::vector<qint64> values;
        TBlendInfo expected;
    };
    const std::vector<Case> cases = {
        {&TBlendInfo::ReadV1, {0x0000FF, 0xFF0000, 6}, {bfCircular, 0xFFFF0000, 0xFF0000FF}},
        {&TBlendInfo::ReadV1, {0x0000FF, 0xFF0000, 8}, {bfColor1, 0xFFFF0000, 0xFF0000FF}},
        {&TBlendInfo::ReadV2, {clTransparent, 0x00FF00, 20}, {bfConic, 0x00FFFFFF, 0xFF00FF00}},
        {&TBlendInfo::ReadV3, {0x0000FF, 0x00FF00, 0x80, 0x40, 21}, {bfDiagTL, 0x80FF0000, 0x4000FF00}},
    };
    for (const Case& c : cases) {
        TWriter w;
        for (qint64 v : c.values)
            w.WriteInteger(v);
        TReader r(w.TakeData());
        TBlendInfo b;
        (b.*c.read)(r);
        EXPECT_EQ(b, c.expected) << int(c.expected.Kind);
    }
}

// --- the 31 kinds -------------------------------------------------------------------------------

namespace {

// Where a kind shows colour 1, its half-way colour and colour 2 on 200 x 100 (red to blue).
struct TKindProbe {
    TBlendFillType kind;
    QPoint start;  // colour 1
    QPoint middle; // the mix at middleShare of colour 2
    QPoint end;    // colour 2 (colour 1 again for the two inward diagonals)
    double middleShare = 0.5;
};

const std::vector<TKindProbe>& KindProbes()
{
    static const std::vector<TKindProbe> probes = {
        {bfColor1, {1, 1}, {100, 50}, {198, 98}, 0},      {bfColor2, {1, 1}, {100, 50}, {198, 98}, 1},
        {bfVert, {100, 1}, {100, 50}, {100, 98}},         {bfVertM, {100, 0}, {100, 24}, {100, 50}},
        {bfHorz, {1, 50}, {100, 50}, {198, 50}},          {bfHorzM, {0, 50}, {49, 50}, {100, 50}},
        {bfSquareM, {20, 50}, {74, 50}, {100, 50}},       {bfSquareTL, {150, 50}, {50, 50}, {1, 1}},
        {bfSquareTR, {50, 50}, {149, 50}, {198, 1}},      {bfSquareBL, {150, 50}, {50, 49}, {1, 98}},
        {bfSquareBR, {50, 50}, {149, 49}, {198, 98}},     {bfRectM, {1, 50}, {50, 50}, {100, 50}},
        {bfRectTL, {198, 98}, {99, 49}, {1, 1}},          {bfRectTR, {1, 98}, {100, 49}, {198, 1}},
        {bfRectBL, {198, 1}, {99, 50}, {1, 98}},          {bfRectBR, {1, 1}, {100, 50}, {198, 98}},
        {bfCircular, {20, 50}, {74, 50}, {100, 50}},      {bfElliptic, {3, 3}, {49, 50}, {100, 50}},
        {bfRounded, {1, 50}, {49, 50}, {100, 50}},        {bfOval, {2, 2}, {100, 24}, {100, 50}},
        {bfConic, {1, 50}, {100, 1}, {198, 50}},          {bfDiagTL, {1, 1}, {100, 50}, {198, 98}},
        {bfDiagTR, {198, 1}, {100, 50}, {1, 98}},         {bfDiagBL, {1, 98}, {100, 50}, {198, 1}},
        {bfDiagBR, {198, 98}, {100, 50}, {1, 1}},         {bfVertR, {100, 98}, {100, 50}, {100, 1}},
        {bfHorzR, {198, 50}, {100, 50}, {1, 50}},         {bfToOuter, {100, 50}, {50, 50}, {1, 50}},
        {bfToInner, {1, 50}, {50, 50}, {100, 50}},        {bfDiagForew, {0, 0}, {100, 50}, {199, 99}, 0.8},
        {bfDiagBackw, {199, 0}, {100, 50}, {0, 99}, 0.8},
    };
    return probes;
}

void ExpectProbes(const QImage& image, const TKindProbe& p, const char* what)
{
    const bool inward = p.kind == bfDiagForew || p.kind == bfDiagBackw;
    const unsigned start = PixelAt(image, p.start.x(), p.start.y());
    const unsigned middle = PixelAt(image, p.middle.x(), p.middle.y());
    const unsigned end = PixelAt(image, p.end.x(), p.end.y());
    const unsigned first = p.kind == bfColor2 ? BlueArgb : RedArgb;
    const unsigned last = p.kind == bfColor1 || inward ? RedArgb : BlueArgb;
    EXPECT_TRUE(ColorNear(start, first, 12)) << what << " kind " << int(p.kind) << " start " << std::hex << start;
    EXPECT_TRUE(ColorNear(middle, Mix(p.middleShare), 12))
        << what << " kind " << int(p.kind) << " middle " << std::hex << middle << " want " << Mix(p.middleShare);
    EXPECT_TRUE(ColorNear(end, last, 12)) << what << " kind " << int(p.kind) << " end " << std::hex << end;
}

} // namespace

TEST(BlendInfo, EveryKindInARectangle)
{
    ASSERT_EQ(KindProbes().size(), size_t(BlendFillTypeCount));
    for (bool pdf : {false, true}) {
        for (const TKindProbe& p : KindProbes()) {
            const QImage image = PaintTargets::RenderGraphics(
                200, 100,
                [&](TGPGraphics& g) {
                    PaintBlend(g, TGPRectF{0, 0, 200, 100}, RedArgb, BlueArgb, p.kind);
                },
                pdf);
            ASSERT_FALSE(image.isNull());
            ExpectProbes(image, p, pdf ? "pdf" : "image");
        }
    }
}

TEST(BlendInfo, EveryKindInAPath)
{
    // The path is the rectangle itself; the blend takes the rectangle's geometry, ungrown.
    for (bool pdf : {false, true}) {
        for (const TKindProbe& p : KindProbes()) {
            const QImage image = PaintTargets::RenderGraphics(
                200, 100,
                [&](TGPGraphics& g) {
                    TGPGraphicsPath path;
                    path.AddRectangle(TGPRectF{0, 0, 200, 100});
                    PaintBlendInfoPath(g, path, TGPRectF{0, 0, 200, 100}, TBlendInfo(p.kind, RedArgb, BlueArgb));
                },
                pdf);
            ASSERT_FALSE(image.isNull());
            ExpectProbes(image, p, pdf ? "pdf path" : "image path");
        }
    }
}

TEST(BlendInfo, NothingOutsideTheRectangleOrThePath)
{
    for (int kind = 0; kind <= 31; ++kind) {
        const QImage image = PaintTargets::RenderGraphics(
            120, 80,
            [&](TGPGraphics& g) {
                g.SetSmoothingMode(TSmoothingMode::AntiAlias);
                PaintBlend(g, TGPRectF{10, 10, 100, 60}, RedArgb, BlueArgb, TBlendFillType(kind));
                TGPGraphicsPath ellipse;
                ellipse.AddEllipse(TGPRectF{10, 10, 100, 60});
                PaintBlendInfoPath(g, ellipse, TGPRectF{10, 10, 100, 60},
                                   TBlendInfo(TBlendFillType(kind), RedArgb, BlueArgb));
            },
            false);
        // The one-unit ring around the rectangle stays white.
        for (int x = 9; x <= 110; ++x) {
            ASSERT_EQ(PixelAt(image, x, 9), 0xFFFFFFFFu) << kind << " at " << x;
            ASSERT_EQ(PixelAt(image, x, 70), 0xFFFFFFFFu) << kind << " at " << x;
        }
        for (int y = 9; y <= 70; ++y) {
            ASSERT_EQ(PixelAt(image, 9, y), 0xFFFFFFFFu) << kind << " at " << y;
            ASSERT_EQ(PixelAt(image, 110, y), 0xFFFFFFFFu) << kind << " at " << y;
        }
        // Inside, a kind above 30 paints nothing, every other kind something.
        EXPECT_EQ(PixelAt(image, 60, 40) == 0xFFFFFFFFu, kind > 30) << kind;
    }
}

TEST(BlendInfo, PathFormStaysInThePath)
{
    for (int kind = 0; kind < BlendFillTypeCount; ++kind) {
        const QImage image = PaintTargets::RenderGraphics(
            100, 100,
            [&](TGPGraphics& g) {
                TGPGraphicsPath ellipse;
                ellipse.AddEllipse(TGPRectF{0, 0, 100, 100});
                PaintBlendInfoPath(g, ellipse, TGPRectF{0, 0, 100, 100},
                                   TBlendInfo(TBlendFillType(kind), RedArgb, BlueArgb));
            },
            false);
        EXPECT_EQ(PixelAt(image, 3, 3), 0xFFFFFFFFu) << kind;
        EXPECT_EQ(PixelAt(image, 96, 96), 0xFFFFFFFFu) << kind;
        EXPECT_NE(PixelAt(image, 50, 50), 0xFFFFFFFFu) << kind;
    }
}

TEST(BlendInfo, OutlineKindsFollowThePath)
{
    // bfToInner on a path: colour 1 along the path's own outline, colour 2 at its centre.
    const QImage image = PaintTargets::RenderGraphics(
        100, 100,
        [](TGPGraphics& g) {
            TGPGraphicsPath ellipse;
            ellipse.AddEllipse(TGPRectF{0, 0, 100, 100});
            PaintBlendInfoPath(g, ellipse, TGPRectF{0, 0, 100, 100}, TBlendInfo(bfToInner, RedArgb, BlueArgb));
        },
        false);
    EXPECT_TRUE(ColorNear(PixelAt(image, 50, 1), RedArgb, 12));
    EXPECT_TRUE(ColorNear(PixelAt(image, 15, 15), RedArgb, 24)); // on the round outline, not the rectangle's
    EXPECT_TRUE(ColorNear(PixelAt(image, 50, 50), BlueArgb, 12));
}

TEST(BlendInfo, OutsideTheShapeShowsColourOne)
{
    // A square of 80 x 80 in 200 x 100 for the square kinds, a circle for bfCircular: the ends of
    // the rectangle show colour 1, except for bfRectM whose gradient covers the whole rectangle.
    for (TBlendFillType kind : {bfSquareM, bfSquareTL, bfSquareBR, bfCircular, bfElliptic, bfRounded, bfOval}) {
        const QImage image = PaintTargets::RenderGraphics(
            200, 100,
            [&](TGPGraphics& g) {
                PaintBlend(g, TGPRectF{0, 0, 200, 100}, RedArgb, BlueArgb, kind);
            },
            false);
        const bool leftOpen = kind != bfSquareTL && kind != bfElliptic && kind != bfRounded && kind != bfOval;
        const bool rightOpen = kind != bfSquareBR && kind != bfElliptic && kind != bfRounded && kind != bfOval;
        if (leftOpen)
            EXPECT_EQ(PixelAt(image, 30, 50), RedArgb) << int(kind);
        if (rightOpen)
            EXPECT_EQ(PixelAt(image, 170, 50), RedArgb) << int(kind);
        const QPoint corner = kind == bfSquareTL ? QPoint(199, 99) : QPoint(0, 0); // outside the shape
        EXPECT_EQ(PixelAt(image, corner.x(), corner.y()), RedArgb) << int(kind);
    }
    const QImage rect = PaintTargets::RenderGraphics(
        200, 100,
        [](TGPGraphics& g) {
            PaintBlend(g, TGPRectF{0, 0, 200, 100}, RedArgb, BlueArgb, bfRectM);
        },
        false);
    EXPECT_NE(PixelAt(rect, 30, 50), RedArgb);
    EXPECT_NE(PixelAt(rect, 0, 50), RedArgb);
}

namespace {

// The areas of the edge test, in tenths of a millimetre: a flat ellipse of 40 x 2 mm, a rectangle,
// a rounded rectangle and an oval shaped as the rounded kinds' own shapes, a circle.
enum class TAreaForm { Ellipse, Rectangle, Rounded, Oval, Circle };
struct TEdgeArea {
    const char* Name;
    TAreaForm Form;
    TGPRectF Rect;
};

TGPGraphicsPath EdgeAreaPath(const TEdgeArea& area)
{
    TGPGraphicsPath path;
    const TGPRectF& r = area.Rect;
    const float side = std::min(r.Width, r.Height);
    switch (area.Form) {
    case TAreaForm::Ellipse:
    case TAreaForm::Circle: path.AddEllipse(r); break;
    case TAreaForm::Rectangle: path.AddRectangle(r); break;
    case TAreaForm::Rounded: path.AddRoundRect(r, side / 10, side / 10); break;
    case TAreaForm::Oval: path.AddRoundRect(r, side / 2, side / 2); break;
    }
    return path;
}

// How a blend reaches an area: a field's fill (the blend painted into the field's rectangle under
// the clip of its path), a pattern element's fill (the blend painted into the path, laid over the
// path's bounds), a line field's legacy record clipped to the path, one clipped to a rectangle (the
// bands of a line field), one whose path the field's edge cuts (an element reaching beyond the
// field; the last two for rectangles only), and a pattern's second fill (the blend painted through
// the elements of a star grid over the field, the field's edge cutting those that cross it).
enum class TBlendRoute { Field, Element, Legacy, Band, Cut, Pattern };

// The middle half of the rectangle's height, reaching beyond its right edge by half its width.
TGPRectF BeyondTheEdge(const TGPRectF& r)
{
    return TGPRectF{r.X, r.Y + r.Height / 4, r.Width * 1.5f, r.Height / 2};
}

// What a solid fill paints of the area through the route: the area, or what the field's edge
// leaves of the element beyond it.
TGPGraphicsPath ExpectedArea(const TEdgeArea& area, TBlendRoute route)
{
    if (route != TBlendRoute::Cut)
        return EdgeAreaPath(area);
    TGPGraphicsPath path;
    const TGPRectF beyond = BeyondTheEdge(area.Rect);
    path.AddRectangle(TGPRectF{beyond.X, beyond.Y, area.Rect.Width, beyond.Height});
    return path;
}

// Stars of 0.2 mm, 0.25 mm apart: more than a thousand elements on the areas, which once made the
// clip of their area a layer.
std::unique_ptr<TPatternStar> PatternStars()
{
    TexturesStart(); // the pattern's own element fill
    auto stars = std::make_unique<TPatternStar>();
    stars->SetCorners(5);
    stars->SetRadius(1);
    stars->DeltaX = stars->DeltaY = 0.5f;
    stars->OffsetX = 0.7f;
    stars->OffsetY = 0.4f;
    stars->UsesSecondFill = true;
    return stars;
}

void PaintBlendRoute(TGPGraphics& g, TBlendRoute route, const TEdgeArea& area, TBlendFillType kind, ARGB colour)
{
    const TGPGraphicsPath path = EdgeAreaPath(area);
    switch (route) {
    case TBlendRoute::Pattern: {
        TSavedState state(g);
        g.SetClip(&path, TCombineMode::Intersect);
        PatternStars()->DrawWithFill(g, area.Rect, TFillBlending(kind, colour, colour));
        break;
    }
    case TBlendRoute::Field: TFillBlending(kind, colour, colour).FillPath(g, area.Rect, path); break;
    case TBlendRoute::Element: {
        TGPRectF bounds;
        FlattenedPathBounds(path, bounds);
        PaintBlendInfoPath(g, path, bounds, TBlendInfo(kind, colour, colour));
        break;
    }
    case TBlendRoute::Legacy:
    case TBlendRoute::Band:
    case TBlendRoute::Cut: {
        const TColor c = TColor(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
        const TBlendRec rec{c, std::uint8_t(colour >> 24), c, std::uint8_t(colour >> 24), kind, true};
        if (route == TBlendRoute::Legacy) {
            PaintBlendRecPath(g, path, area.Rect, rec);
        } else if (route == TBlendRoute::Band) {
            PaintBlendRecClipped(g, area.Rect, area.Rect, rec);
        } else {
            TGPGraphicsPath beyond;
            beyond.AddRectangle(BeyondTheEdge(area.Rect));
            PaintBlendRecPath(g, beyond, area.Rect, rec);
        }
        break;
    }
    }
}

const char* const BlendRouteNames[] = {
    "field", "element", "legacy record", "band", "element cut by the edge", "pattern's second fill"};

// The area painted at 96 dpi (a window at 100 %, where an edge pixel is widest), turned about its
// centre, on a bitmap (the drawing layer on an image, smoothing on) or as the layout window paints
// (a painter whose transform maps tenths of a millimetre onto the screen's pixels).
QImage PaintEdgeArea(const TEdgeArea& area, float turn, bool window, const std::function<void(TGPGraphics&)>& paint)
{
    const double scale = 96 / 254.0;
    const QPointF centre(area.Rect.X + area.Rect.Width / 2.0, area.Rect.Y + area.Rect.Height / 2.0);
    const int side = int(std::ceil(std::hypot(area.Rect.Width, area.Rect.Height) * scale)) + 8;
    const QTransform place = QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotate(turn)
        * QTransform::fromScale(scale, scale) * QTransform::fromTranslate(side / 2.0 + 0.3, side / 2.0 + 0.2);
    return PaintTargets::RenderImage(side, side, [&](QPainter& painter) {
        if (window) {
            painter.setTransform(place);
            paint(*TMyGraphics::CreateCanvas(&painter, false, true));
            return;
        }
        TGPGraphics g(&painter);
        g.SetPageUnit(TUnit::Pixel);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        const TGPMatrix m(place);
        g.SetTransform(&m);
        paint(g);
    });
}

} // namespace

// A blend of every kind in one colour is a solid fill of its area in that colour, pixel for pixel
// within a few levels: its edge as smooth as the solid fill's (no edge painted twice, none cut
// into whole pixels), no lighter seam where colour 1 round a shape meets the blend in it, no
// colour shown twice where it is translucent; opaque and translucent, upright and turned, on a
// bitmap and in the window, through a field's fill, a pattern element, a line's legacy record
// (whole or cut by the field's edge), a line's band and a pattern's second fill (where it is the
// pattern with a solid second fill).
TEST(BlendInfo, OneColourBlendOfEveryKindIsTheSolidFill)
{
    const TEdgeArea areas[] = {
        {"flat ellipse", TAreaForm::Ellipse, {100, 100, 400, 20}},
        {"rectangle", TAreaForm::Rectangle, {100, 100, 160, 80}},
        {"rounded", TAreaForm::Rounded, {100, 100, 160, 80}},
        {"oval", TAreaForm::Oval, {100, 100, 160, 80}},
        {"circle", TAreaForm::Circle, {100, 100, 90, 90}},
    };
    for (const TEdgeArea& area : areas)
        for (const float turn : {0.0f, 20.0f})
            for (const bool window : {false, true})
                for (const ARGB colour : {ARGB(0xFF1E50A0), ARGB(0x801E50A0)})
                    for (const TBlendRoute route : {TBlendRoute::Field, TBlendRoute::Element, TBlendRoute::Legacy,
                                                    TBlendRoute::Band, TBlendRoute::Cut, TBlendRoute::Pattern}) {
                        const bool rectangleOnly = route == TBlendRoute::Band || route == TBlendRoute::Cut;
                        // A pattern's second fill on the turned rectangle and circle (its elements
                        // cut by a straight and a curved edge).
                        const bool pattern = route == TBlendRoute::Pattern;
                        if ((window && route != TBlendRoute::Field)
                            || (rectangleOnly && area.Form != TAreaForm::Rectangle)
                            || (pattern
                                && (turn == 0
                                    || (area.Form != TAreaForm::Rectangle && area.Form != TAreaForm::Circle))))
                            continue;
                        const QImage solid = PaintEdgeArea(area, turn, window, [&](TGPGraphics& g) {
                            if (route == TBlendRoute::Pattern) {
                                PaintBlendRoute(g, route, area, bfColor1, colour);
                                return;
                            }
                            const TGPSolidBrush brush(colour);
                            const TGPGraphicsPath path = ExpectedArea(area, route);
                            g.FillPath(&brush, &path);
                        });
                        for (int kind = 0; kind < BlendFillTypeCount; ++kind)
                            for (const bool bands : {false, true}) {
                                // A device beyond the bound of one picture (the conic blend's is
                                // the only picture here): bands of a few rows.
                                if (bands && kind != bfConic)
                                    continue;
                                const GpPictureMemory::TScopedLimits limits(
                                    bands ? GpPictureMemory::TLimits{2000, INT64_MAX} : GpPictureMemory::TLimits());
                                const QImage blend = PaintEdgeArea(area, turn, window, [&](TGPGraphics& g) {
                                    PaintBlendRoute(g, route, area, TBlendFillType(kind), colour);
                                });
                                const auto diff = TestSupport::CompareImages(blend, solid, 3);
                                EXPECT_EQ(diff.differingPixels, 0)
                                    << area.Name << ", kind " << kind << " as " << BlendRouteNames[int(route)]
                                    << ", turned " << turn << (window ? " in the window" : " on a bitmap") << ", alpha "
                                    << (colour >> 24) << (bands ? ", in bands" : "") << ": up to "
                                    << diff.maxChannelDelta << " levels off";
                            }
                    }
}

TEST(BlendInfo, FocusScales)
{
    // With focus scales 0.5 the inner half of the rectangle is colour 2 throughout.
    auto draw = [](bool focus) {
        return PaintTargets::RenderGraphics(
            200, 100,
            [&](TGPGraphics& g) {
                PaintBlend(g, TGPRectF{0, 0, 200, 100}, RedArgb, BlueArgb, bfRectM, focus, 0.5f, 0.5f);
            },
            false);
    };
    EXPECT_TRUE(ColorNear(PixelAt(draw(true), 60, 50), BlueArgb, 4));
    EXPECT_TRUE(ColorNear(PixelAt(draw(false), 60, 50), Mix(0.6), 12));
}

TEST(BlendInfo, ConicWedges)
{
    // 129 colours, entry 0 (colour 2) on the zero-width first wedge: the fans show entries 1 to
    // 128, each a solid wedge without anti-aliased seams.
    EXPECT_EQ(MakeConicColorTable(0x00000000, 0xFF804020)[64], 0x80402010u);
    EXPECT_EQ(MakeConicColorTable(0x00000000, 0xFF804020)[1], 0x02010000u); // 1.99, 1, 0.5 -> 0, 0.25
    const QImage image = PaintTargets::RenderGraphics(
        200, 200,
        [](TGPGraphics& g) {
            g.SetSmoothingMode(TSmoothingMode::AntiAlias); // the conic blend switches it off
            PaintBlend(g, TGPRectF{0, 0, 200, 200}, 0xFF000000, 0xFFFFFFFF, bfConic);
        },
        false);
    std::set<unsigned> colours;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            colours.insert(PixelAt(image, x, y));
    EXPECT_EQ(colours.size(), 128u);
    EXPECT_EQ(colours.count(0xFFFFFFFFu), 0u);
    EXPECT_EQ(colours.count(0xFF000000u), 1u);
    // Symmetric above and below.
    EXPECT_EQ(PixelAt(image, 150, 60), PixelAt(image, 150, 139));

    const QImage empty = PaintTargets::RenderGraphics(
        20, 20,
        [](TGPGraphics& g) {
            PaintBlend(g, TGPRectF{10, 10, 0, 0}, RedArgb, BlueArgb, bfConic);
        },
        false);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(PixelAt(empty, x, y), 0xFFFFFFFFu);
}

TEST(BlendInfo, LegacyRecordClippedToPathOrRectangle)
{
    const TBlendRec rec{0x0000FF, 0x80, 0xFF0000, 255, bfHorz, false}; // half-transparent red to blue
    const QImage image = PaintTargets::RenderGraphics(
        200, 100,
        [&](TGPGraphics& g) {
            TGPGraphicsPath ellipse;
            ellipse.AddEllipse(TGPRectF{0, 0, 100, 100});
            PaintBlendRecPath(g, ellipse, TGPRectF{0, 0, 100, 100}, rec);
            PaintBlendRecClipped(g, TGPRectF{150, 0, 50, 100}, TGPRectF{100, 0, 100, 100}, rec);
        },
        false);
    EXPECT_EQ(PixelAt(image, 2, 2), 0xFFFFFFFFu);                 // outside the ellipse
    EXPECT_TRUE(ColorNear(PixelAt(image, 1, 50), 0xFFFF7F7F, 6)); // red at alpha 128 over white
    EXPECT_EQ(PixelAt(image, 140, 50), 0xFFFFFFFFu);              // outside the clip rectangle
    EXPECT_TRUE(ColorNear(PixelAt(image, 198, 50), BlueArgb, 8));
}

namespace {

// The blend of the kind painted into the rectangle (a translucent colour 1) seen through the
// path's coverage as a mask, over white: what clipping the blend to the path shows, worked out
// pixel by pixel.
QImage ThroughPathMask(const TGPRectF& rect, const TBlendRec& rec, const std::function<void(TGPGraphics&)>& place,
                       const std::function<TGPGraphicsPath()>& path)
{
    const auto transparent = [&](const std::function<void(TGPGraphics&)>& draw) {
        return PaintTargets::RenderImage(
                   200, 100,
                   [&](QPainter& painter) {
                       TGPGraphics g(&painter);
                       g.SetPageUnit(TUnit::Pixel);
                       g.SetSmoothingMode(TSmoothingMode::AntiAlias);
                       place(g);
                       draw(g);
                   },
                   0x00000000, QImage::Format_ARGB32_Premultiplied)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage blend = transparent([&](TGPGraphics& g) {
        PaintBlend(g, rect, MakeARGB(rec.Alpha1, rec.Color1), MakeARGB(rec.Alpha2, rec.Color2), rec.Kind);
    });
    const QImage mask = transparent([&](TGPGraphics& g) {
        const TGPGraphicsPath p = path();
        const TGPSolidBrush black(0xFF000000);
        g.FillPath(&black, &p);
    });
    QImage out(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb b = blend.pixel(x, y); // premultiplied
            const double m = qAlpha(mask.pixel(x, y)) / 255.0;
            const double a = qAlpha(b) / 255.0 * m;
            const auto channel = [&](int c) { return int(std::lround(c * m + 255 * (1 - a))); };
            out.setPixel(x, y, qRgb(channel(qRed(b)), channel(qGreen(b)), channel(qBlue(b))));
        }
    return out;
}

} // namespace

// A legacy record painted into a path is what the blend painted into the rectangle shows
// through the path, for every kind: a path of overlapping figures under the alternate rule
// (their overlaps are holes) and curves, antialiased, on a plain and on a turned world.
TEST(BlendInfo, LegacyRecordInAPathIsTheBlendSeenThroughThePath)
{
    const auto figures = [] {
        TGPGraphicsPath path(TFillMode::Alternate);
        for (int k = 0; k < 12; ++k)
            path.AddEllipse(TGPRectF{float(6 + 14 * k), float(10 + 3 * (k % 4)), 20, 70});
        path.AddRectangle(TGPRectF{0, 40, 200, 12});
        return path;
    };
    const TGPRectF rect{4, 6, 190, 86};
    for (const float turn : {0.0f, 21.0f}) {
        const auto place = [&](TGPGraphics& g) {
            g.TranslateTransform(100, 50);
            g.RotateTransform(turn);
            g.TranslateTransform(-100, -50);
        };
        for (int kind = 0; kind <= BlendFillTypeCount; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " turned " + std::to_string(turn));
            const TBlendRec rec{0x0000FF, 0xC0, 0xFF8000, 255, TBlendFillType(kind), true};
            const QImage painted = PaintTargets::RenderGraphics(
                200, 100,
                [&](TGPGraphics& g) {
                    g.SetSmoothingMode(TSmoothingMode::AntiAlias);
                    place(g);
                    PaintBlendRecPath(g, figures(), rect, rec);
                },
                false);
            const QImage seen = ThroughPathMask(rect, rec, place, figures);
            const auto diff = TestSupport::CompareImages(painted, seen, 3);
            EXPECT_LE(diff.differingPixels, 20) << "largest difference " << diff.maxChannelDelta;
            EXPECT_LE(diff.maxChannelDelta, 12);
            int inked = 0;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x)
                    inked += PixelAt(painted, x, y) != 0xFFFFFFFFu;
            if (kind < BlendFillTypeCount)
                EXPECT_GT(inked, 3000);
            else
                EXPECT_EQ(inked, 0) << "a kind above 30 paints nothing";
        }
    }
}

// On a PDF page the wedges of a conic blend meet without seams in a viewer that smooths every
// fill (pdftoppm as a printer of 600 dpi and as a screen of 144): inside the area no pixel shows
// more of the white page between two wedges than the blend's own alpha lets through, near the
// centre (where wedges are thinner than a pixel) neither. Opaque wedges overlap; translucent ones
// (which would darken where they overlap) go to the page as pictures of its pixels.
TEST(BlendInfo, ConicWedgesMeetWithoutSeamsOnAPdfPage)
{
    constexpr double Dpi = 600, Scale = Dpi / 254; // pixels per tenth of a millimetre
    const TGPRectF area{20, 20, 260, 160};
    for (const unsigned alpha : {0xFFu, 0x80u}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("conic.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(int(Dpi));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setPageSize(QPageSize(QSizeF(30, 20), QPageSize::Millimeter));
            QPainter painter(&writer);
            const auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
            graphics->ScaleTransform(float(Scale), float(Scale));
            TGPGraphicsPath ellipse;
            ellipse.AddEllipse(area);
            // Dark red to blue: no colour of the blend has any green; the page's white through
            // the blend gives each pixel the green of its alpha, white between wedges more.
            PaintBlendInfoPath(*graphics, ellipse, area,
                               TBlendInfo(bfConic, (alpha << 24) | 0x800000, (alpha << 24) | 0x0000C0));
        }
        const int green = int(255 - alpha);
        for (const double viewer : {Dpi, 144.0}) {
            SCOPED_TRACE("alpha " + std::to_string(alpha) + " at " + std::to_string(int(viewer)) + " dpi");
            const QImage page = TestSupport::RasterisedPdfPage(pdf, viewer, dir.path());
            ASSERT_FALSE(page.isNull());
            const double scale = viewer / 254;
            // Pixels three pixels and more inside the ellipse's outline.
            const double inset = 3 / scale;
            const double a = area.Width / 2 - inset, b = area.Height / 2 - inset;
            const double cx = area.X + area.Width / 2.0, cy = area.Y + area.Height / 2.0;
            int inside = 0, seams = 0, largest = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const double u = ((x + 0.5) / scale - cx) / a, v = ((y + 0.5) / scale - cy) / b;
                    if (u * u + v * v > 1)
                        continue;
                    ++inside;
                    const int off = std::abs(qGreen(page.pixel(x, y)) - green);
                    seams += off > 8;
                    largest = std::max(largest, off);
                }
            EXPECT_GT(inside, viewer == Dpi ? 40000 : 2000);
            EXPECT_EQ(seams, 0) << "up to " << largest << " levels off";
        }
    }
}

// A conic blend whose picture passes the band bound is made in bands of rows that meet without a
// seam: the same pixels as in one picture. Where memory runs out the paint ends saying so, the
// bands laid before as they are, the rows after them untouched; without memory for even a small
// band it lays nothing.
TEST(BlendInfo, ConicPictureInBandsOrWithoutMemory)
{
    const auto paintOn = [](QImage& image, TSmoothingMode smoothing) {
        QPainter painter(&image);
        TGPGraphics g(&painter);
        g.SetPageUnit(TUnit::Pixel);
        g.SetSmoothingMode(smoothing);
        g.TranslateTransform(110, 90);
        g.RotateTransform(45);
        g.TranslateTransform(-100, -70);
        TGPGraphicsPath ellipse;
        ellipse.AddEllipse(TGPRectF{0, 0, 200, 140});
        PaintBlendInfoPath(g, ellipse, TGPRectF{0, 0, 200, 140}, TBlendInfo(bfConic, 0xFF800000, 0xC00000C0));
    };
    const auto blank = [] {
        QImage image(220, 180, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFFFFFFF);
        return image;
    };
    const auto paint = [&](TSmoothingMode smoothing) {
        QImage image = blank();
        paintOn(image, smoothing);
        return image;
    };
    const QImage whole = paint(TSmoothingMode::AntiAlias);
    const QImage plain = paint(TSmoothingMode::HighSpeed);
    // Smoothed and plain differ along the ellipse's edge only.
    const int edge = TestSupport::CompareImages(whole, plain, 2).differingPixels;
    EXPECT_GT(edge, 100);
    for (const std::int64_t band : {std::int64_t(220 * 3), std::int64_t(220 * 50)}) {
        const GpPictureMemory::TScopedLimits scoped({band, INT64_MAX});
        const auto diff = TestSupport::CompareImages(paint(TSmoothingMode::AntiAlias), whole, 0);
        EXPECT_EQ(diff.differingPixels, 0) << "bands of " << band << " pixels: up to " << diff.maxChannelDelta;
    }
    // Bands of 25 rows; memory for two, then none.
    const GpPictureMemory::TScopedLimits scoped({220 * 50, INT64_MAX});
    for (const std::int64_t laid : {2, 0}) {
        SCOPED_TRACE(std::to_string(laid) + " bands laid");
        QImage banded = blank();
        {
            const GpPictureMemory::TScopedBudget budget(laid + 1, true);
            EXPECT_THROW(paintOn(banded, TSmoothingMode::AntiAlias), std::bad_alloc);
            EXPECT_GT(budget.Refused(), 0);
        }
        int inked = 0, changed = 0;
        for (int y = 0; y < banded.height(); ++y)
            for (int x = 0; x < banded.width(); ++x) {
                // Each pixel as the whole paint has it, or untouched.
                const QRgb p = banded.pixel(x, y);
                inked += p != 0xFFFFFFFF;
                changed += p != 0xFFFFFFFF && p != whole.pixel(x, y);
            }
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(inked > 0, laid > 0);
    }
}

// --- colour-list ramps ---------------------------------------------------------------------------

TEST(BlendInfo, ColourListRampsRunOnAcrossCalls)
{
    const std::vector<TColor> list = {0x0000FF, 0x00FF00, 0xFF0000}; // red, green, blue
    TGPBitmap bitmap(100, 100);
    int cursor = 0;
    // Top side left to right, right side top to bottom, bottom right to left, left bottom to top.
    PaintColorListBitmapH(bitmap, TGPRectF{0, 0, 100, 10}, list, 50, 2, cursor);
    EXPECT_EQ(cursor, 2);
    PaintColorListBitmapV(bitmap, TGPRectF{90, 10, 10, 80}, list, 7, 2, cursor); // 7 * 2 != 80: 40
    EXPECT_EQ(cursor, 1);
    PaintColorListBitmapHRev(bitmap, TGPRectF{0, 90, 100, 10}, list, 50, 1, cursor);
    EXPECT_EQ(cursor, 2);
    PaintColorListBitmapVRev(bitmap, TGPRectF{0, 10, 10, 80}, list, 80, 1, cursor);
    EXPECT_EQ(cursor, 0);
    const QImage image = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(ColorNear(PixelAt(image, 0, 5), 0xFFFF0000, 8));   // red ...
    EXPECT_TRUE(ColorNear(PixelAt(image, 49, 5), 0xFF00FF00, 12)); // ... to green, green ...
    EXPECT_TRUE(ColorNear(PixelAt(image, 99, 5), 0xFF0000FF, 12)); // ... to blue
    EXPECT_TRUE(ColorNear(PixelAt(image, 95, 10), 0xFF0000FF, 8)); // blue down to red
    EXPECT_TRUE(ColorNear(PixelAt(image, 95, 49), 0xFFFF0000, 12));
    EXPECT_TRUE(ColorNear(PixelAt(image, 95, 89), 0xFF00FF00, 12)); // red down to green
    EXPECT_TRUE(ColorNear(PixelAt(image, 99, 95), 0xFF00FF00, 12)); // green at the right ...
    EXPECT_TRUE(ColorNear(PixelAt(image, 0, 95), 0xFF0000FF, 12));  // ... to blue at the left
    EXPECT_TRUE(ColorNear(PixelAt(image, 5, 89), 0xFF0000FF, 12));  // blue at the bottom ...
    EXPECT_TRUE(ColorNear(PixelAt(image, 5, 10), 0xFFFF0000, 12));  // ... up to red

    // One colour: every segment that colour, the cursor stays 0; no segments: nothing.
    TGPBitmap single(40, 10);
    int one = 0;
    PaintColorListBitmapH(single, TGPRectF{0, 0, 40, 10}, {0x00FF00}, 10, 4, one);
    EXPECT_EQ(one, 0);
    const QImage s = single.Image().convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(PixelAt(s, x, 5), 0xFF00FF00u) << x;
    TGPBitmap none(10, 10);
    PaintColorListBitmapV(none, TGPRectF{0, 0, 10, 10}, list, 5, 0, cursor);
    PaintColorListBitmapV(none, TGPRectF{0, 0, 10, 10}, {}, 5, 2, cursor);
    EXPECT_EQ(PixelAt(none.Image(), 5, 5), 0u);
}
