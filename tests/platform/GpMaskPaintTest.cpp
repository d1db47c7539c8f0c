// Painting through the area of many copies of a shape (the elements of a pattern) must give the
// pixels the area built as one path gives, in bands of any size and under any memory: the copies'
// coverage, stamped or drawn copy by copy, is the coverage of the path of them all; cut by a clip
// (a rectangle, an ellipse, upright or turned) it is what setting both as the clip paints; a band
// whose memory cannot be had is painted in smaller bands, never lost; a vector page keeps few
// copies as its clip and takes many as pictures.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpCoverage.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpMaskFigures.h"
#include "platform/gdiplus/GpMaskPaint.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include "PdfContent.h"
#include "PixelDifference.h"
#include "TestSupport.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr ARGB White = 0xFFFFFFFF;
constexpr ARGB Blue = 0xFF1E50A0;

// A five-pointed star of curves with a ring round it (two figures, the alternate rule: the ring
// a hole where it crosses the star), about the origin; radius in world units.
TGPGraphicsPath Element(float radius)
{
    TGPGraphicsPath path(TFillMode::Alternate);
    path.StartFigure();
    for (int k = 0; k < 5; ++k) {
        const double a = -std::numbers::pi / 2 + k * 2 * std::numbers::pi / 5, step = 2 * std::numbers::pi / 5;
        const TGPPointF p{float(radius * std::cos(a)), float(radius * std::sin(a))};
        const TGPPointF q{float(radius * std::cos(a + step)), float(radius * std::sin(a + step))};
        const TGPPointF i{float(0.3 * radius * std::cos(a + step / 2)), float(0.3 * radius * std::sin(a + step / 2))};
        path.AddBezier(p, i, i, q);
    }
    path.CloseFigure();
    path.AddEllipse(TGPRectF{-0.7f * radius, -0.7f * radius, 1.4f * radius, 1.4f * radius});
    return path;
}

// Centres of a grid of columns x rows copies, step units apart, from (start, start).
std::vector<TGPPointF> Grid(int columns, int rows, float start, float step)
{
    std::vector<TGPPointF> centres;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            centres.push_back(TGPPointF{start + c * step, start + r * step});
    return centres;
}

// A copy built where it lies (as a pattern builds its elements: its points rounded there).
void BuildCopy(const TGPGraphicsPath& shape, const TGPPointF& c, TGPGraphicsPath& to)
{
    TGPGraphicsPath copy(shape);
    TGPMatrix move;
    move.Translate(c.X, c.Y);
    copy.Transform(&move);
    to.AddPath(copy, false);
}

// The copies as one path, each built where it lies.
TGPGraphicsPath AllCopies(const TGPGraphicsPath& shape, const std::vector<TGPPointF>& centres)
{
    TGPGraphicsPath all(TFillMode::Alternate);
    for (const TGPPointF& c : centres)
        BuildCopy(shape, c, all);
    return all;
}

// The copies placed in device coordinates as the mask places them: the shape mapped without the
// move, moved to where each centre lies.
QPainterPath PlacedCopies(const TGPGraphicsPath& shape, const std::vector<TGPPointF>& centres,
                          const QTransform& toDevice)
{
    const QTransform linear(toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), 0, 0);
    const QPainterPath copy = shape.ToQPainterPath(linear);
    QPainterPath copies;
    copies.setFillRule(Qt::OddEvenFill);
    for (const TGPPointF& c : centres)
        copies.addPath(copy.translated(toDevice.map(QPointF(c.X, c.Y))));
    return copies;
}

// The copies' area, in world units.
const TGPRectF Area{0, 0, 360, 240};

// A view of the world: pixels per unit, turned about the picture's middle.
struct TView {
    const char* Name;
    double Scale;
    float Turn;
    int Width, Height;
};

void SetView(TGPGraphics& g, const TView& view, const TGPRectF& area)
{
    g.SetPageUnit(TUnit::Pixel);
    g.TranslateTransform(view.Width / 2.0f, view.Height / 2.0f);
    g.RotateTransform(view.Turn);
    g.ScaleTransform(float(view.Scale), float(view.Scale));
    g.TranslateTransform(-(area.X + area.Width / 2), -(area.Y + area.Height / 2));
}

QImage Paint(const TView& view, bool antialias, const std::function<void(TGPGraphics&)>& paint)
{
    TGPBitmap bitmap(view.Width, view.Height, TPixelFormat::Format32bppPARGB);
    {
        TGPGraphics g(&bitmap);
        g.Clear(White);
        g.SetSmoothingMode(antialias ? TSmoothingMode::AntiAlias : TSmoothingMode::None);
        paint(g);
    }
    return bitmap.Image().copy();
}

void FillBlue(TGPGraphics& g, const TGPRectF& rect)
{
    const TGPSolidBrush brush(Blue);
    g.FillRectangle(&brush, rect);
}

// What a clip layer of the device area lays on the picture: blue times the area's coverage (the
// view of the world about the middle of world).
QImage Covered(const TView& view, bool antialias, const std::function<QPainterPath(TGPGraphics&)>& area,
               const TGPRectF& world = Area)
{
    return Paint(view, antialias, [&](TGPGraphics& g) {
        SetView(g, view, world);
        QImage blue(view.Width, view.Height, QImage::Format_ARGB32_Premultiplied);
        blue.fill(Blue);
        GpInternal::MultiplyByCoverage(blue, blue.rect(), area(g), QTransform(), antialias);
        QPainter* p = g.PrepareDevicePainter(false);
        p->resetTransform();
        p->drawImage(0, 0, blue);
    });
}

// The figures of a device path one by one.
void EachFigure(const QPainterPath& path, const std::function<void(const QPainterPath&)>& take)
{
    QPainterPath figure;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!figure.isEmpty())
                take(figure);
            figure = QPainterPath();
            figure.setFillRule(path.fillRule());
            figure.moveTo(e.x, e.y);
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            figure.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
        } else {
            figure.lineTo(e.x, e.y);
        }
    }
    if (!figure.isEmpty())
        take(figure);
}

// The area of a device path within a clip as the clip of a graphics takes them, but for the cut of
// each figure by itself: a path of many figures under the alternate rule keeps the figures wholly
// inside the clip as they are and leaves out those beyond it; other paths have every figure cut.
// A polygon cuts as combining clips cuts (curves stay curves); a clip of curves goes through Qt's
// general path operation, which makes every curve lines, figure by figure (taken at once, many
// crossing figures lose area there).
QPainterPath CutFigureByFigure(const QPainterPath& path, const QPainterPath& clip)
{
    const GpInternal::TAreaSides sides(clip);
    const bool sorted = path.fillRule() == Qt::OddEvenFill;
    bool curved = false;
    for (int i = 0; i < clip.elementCount(); ++i)
        curved = curved || clip.elementAt(i).isCurveTo();
    QPainterPath cut;
    cut.setFillRule(path.fillRule());
    EachFigure(path, [&](const QPainterPath& figure) {
        switch (sorted ? sides.Side(figure.controlPointRect()) : GpInternal::TAreaSides::Across) {
        case GpInternal::TAreaSides::Inside: cut.addPath(figure); break;
        case GpInternal::TAreaSides::Across:
            cut.addPath(curved ? figure.intersected(clip) : GpInternal::IntersectedAreas(figure, clip));
            break;
        default: break;
        }
    });
    cut.setFillRule(path.fillRule());
    return cut;
}

// 0.4 and 2.5 pixels a unit lay copies 11.25 units apart at two and eight fractions of a pixel
// (stamps serve them); 96 and 600 dpi of tenths of a millimetre lay each at its own.
const TView Views[] = {
    {"0.4 px, upright", 0.4, 0, 180, 130},           {"96 dpi, upright", 96 / 254.0, 0, 180, 130},
    {"96 dpi, turned 30", 96 / 254.0, 30, 200, 200}, {"2.5 px, upright", 2.5, 0, 920, 620},
    {"600 dpi, upright", 600 / 254.0, 0, 900, 600},  {"600 dpi, turned 30", 600 / 254.0, 30, 1000, 1000},
};


} // namespace

namespace {

// How a picture differs from a reference of the same area painted blue over white: the pixels
// more than a level apart, the most a channel differs, and how many of those pixels lie away from
// every edge (the reference's pixel and its eight neighbours all white or all blue).
struct TEdgeDiff {
    int Differing = 0, Most = 0, AwayFromEdges = 0;
};

TEdgeDiff DiffOnEdges(const QImage& picture, const QImage& reference)
{
    TEdgeDiff d;
    const auto plain = [&](int x, int y) {
        const QRgb p =
            reference.pixel(std::clamp(x, 0, reference.width() - 1), std::clamp(y, 0, reference.height() - 1));
        return p == White || p == Blue;
    };
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y), b = reference.pixel(x, y);
            const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (most <= 1)
                continue;
            ++d.Differing;
            d.Most = std::max(d.Most, most);
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || !plain(x + dx, y + dy);
            d.AwayFromEdges += near ? 0 : 1;
        }
    return d;
}

// Copies stamped at the nearest of a few fractions of a pixel move by up to a 64th: the pixels
// their edges cross change by up to 16 levels, no other pixel changes.
void ExpectStampedMoves(const QImage& picture, const QImage& reference)
{
    const TEdgeDiff diff = DiffOnEdges(picture, reference);
    EXPECT_LE(diff.Most, 16);
    EXPECT_EQ(diff.AwayFromEdges, 0);
}

// Whether the last paint through a mask stamped copies at the nearest of a few fractions.
bool StampedAtNearest()
{
    const int fractions = GpInternal::LastMaskReport().StampFractions;
    return fractions > 0 && fractions <= GpInternal::TCopiesMask::MostNearestPhases;
}

} // namespace

// Without a clip the copies' coverage is that of the path of them all, their points on the 64ths
// of a pixel where each lies: stamped where copies share their fraction of a pixel, copy by copy
// where they do not. Built where it lies, each copy's points are rounded to single precision
// first: a point that rounding moves across a 64th of a pixel changes a pixel or two by a few
// levels, one in some thousands at most, unless the copies that rounding can decide are taken as
// they are built.
TEST(GpMaskPaint, CopiesCoverAsThePathOfThemAll)
{
    const TGPGraphicsPath shape = Element(5);
    // 32 x 21 copies, two figures each: more than a clip layer takes.
    const std::vector<TGPPointF> centres = Grid(32, 21, 5.5f, 11.25f);
    const TGPGraphicsPath all = AllCopies(shape, centres);
    int stampedAtNearest = 0;
    for (const TView& view : Views) {
        SCOPED_TRACE(view.Name);
        const QImage masked = Paint(view, true, [&](TGPGraphics& g) {
            SetView(g, view, Area);
            EXPECT_TRUE(g.PaintThroughCopies(shape, centres, Area, [&](TGPGraphics& band) { FillBlue(band, Area); }));
        });
        EXPECT_EQ(GpInternal::LastMaskReport().Figures, int(centres.size()));
        // Where the copies lie at fractions that hardly repeat (96 dpi), they may be stamped at
        // the nearest of a few fractions of a pixel, which moves the pixels their edges cross
        // by up to 16 levels; elsewhere the pixels are those of the copies where they lie.
        const bool nearest = StampedAtNearest();
        stampedAtNearest += nearest ? 1 : 0;
        // The copies placed in device coordinates as the mask places them.
        const QImage placed =
            Covered(view, true, [&](TGPGraphics& g) { return PlacedCopies(shape, centres, g.WorldToDevice()); });
        auto diff = TestSupport::CompareImages(masked, placed, 1);
        if (nearest)
            ExpectStampedMoves(masked, placed);
        else
            EXPECT_EQ(diff.differingPixels, 0) << "up to " << diff.maxChannelDelta << " levels off";
        // Each copy built where it lies.
        const QImage built = Covered(view, true, [&](TGPGraphics& g) { return all.ToQPainterPath(g.WorldToDevice()); });
        diff = TestSupport::CompareImages(masked, built, 1);
        if (nearest) {
            ExpectStampedMoves(masked, built);
        } else {
            EXPECT_LE(diff.differingPixels, view.Width * view.Height / 4'000);
            EXPECT_LE(diff.maxChannelDelta, 4);
        }
        // The copies the rounding can decide taken as built.
        const QImage exact = Paint(view, true, [&](TGPGraphics& g) {
            SetView(g, view, Area);
            EXPECT_TRUE(g.PaintThroughCopies(
                shape, centres, Area, [&](TGPGraphics& band) { FillBlue(band, Area); },
                [&](std::size_t i, TGPGraphicsPath& copy) { BuildCopy(shape, centres[i], copy); }));
        });
        diff = TestSupport::CompareImages(exact, built, 1);
        if (nearest)
            ExpectStampedMoves(exact, built);
        else
            EXPECT_EQ(diff.differingPixels, 0) << "up to " << diff.maxChannelDelta << " levels off";
        EXPECT_GT(TestSupport::CompareImages(masked, Paint(view, true, [](TGPGraphics&) {}), 1).differingPixels,
                  view.Width * view.Height / 40);
    }
    EXPECT_GT(stampedAtNearest, 0);
}


// Many small copies at every fraction of a pixel (a fine grid whose step is no whole number of
// pixels) are stamped at the 64th of a pixel nearest to where each lies: a stamp for each 64th
// that serves, not an outline for each copy; those across a clip's edge are cut as they are drawn.
// Their points move by a 64th at most: the pixels their edges cross change by a few levels (16 at
// most), no other pixel changes.
namespace {

// Copies painted through a mask, each built where it lies, in each view, under no clip, a
// rectangle and an ellipse (inner): check gets the clip (0, 1, 2), the paint's report, its
// picture and the copies where they lie (their points on the 64ths there) cut by the clip as the
// clip of a graphics cuts them.
void PaintCopiesUnderClips(
    const TGPGraphicsPath& shape, const std::vector<TGPPointF>& centres, const TGPRectF& area, const TGPRectF& inner,
    const std::vector<TView>& views,
    const std::function<void(int, const GpInternal::TMaskReport&, const QImage&, const QImage&)>& check)
{
    const char* const clips[] = {"no clip", "rectangle", "ellipse"};
    for (int clip = 0; clip < 3; ++clip)
        for (const TView& view : views) {
            SCOPED_TRACE(std::string(clips[clip]) + ", " + view.Name);
            TGPGraphicsPath field;
            if (clip == 1)
                field.AddRectangle(inner);
            else if (clip == 2)
                field.AddEllipse(inner);
            const QImage masked = Paint(view, true, [&](TGPGraphics& g) {
                SetView(g, view, area);
                if (clip != 0)
                    g.SetClip(&field);
                EXPECT_TRUE(g.PaintThroughCopies(
                    shape, centres, area, [&](TGPGraphics& band) { FillBlue(band, area); },
                    [&](std::size_t i, TGPGraphicsPath& copy) { BuildCopy(shape, centres[i], copy); }));
            });
            const GpInternal::TMaskReport report = GpInternal::LastMaskReport();
            const QImage placed = Covered(
                view, true,
                [&](TGPGraphics& g) {
                    const QPainterPath copies = PlacedCopies(shape, centres, g.WorldToDevice());
                    return clip == 0 ? copies : CutFigureByFigure(copies, field.ToQPainterPath(g.WorldToDevice()));
                },
                area);
            check(clip, report, masked, placed);
        }
}

} // namespace

TEST(GpMaskPaint, ManyCopiesAtAnyFractionAreStampedAtTheNearest64th)
{
    // 300 x 200 copies some 2 pixels apart.
    PaintCopiesUnderClips(
        Element(2.5f), Grid(300, 200, -270, 3.3f), TGPRectF{-273, -273, 993, 663},
        TGPRectF{-200.5f, -180.25f, 850, 500},
        {{"0.61 px, upright", 0.61, 0, 610, 410}, {"0.6 px, turned 30", 0.6, 30, 600, 450}},
        [](int clip, const GpInternal::TMaskReport& report, const QImage& masked, const QImage& placed) {
            EXPECT_GT(report.Figures, clip == 0 ? 50'000 : 20'000);
            EXPECT_GE(report.Stamped * 2, report.Figures);
            const TEdgeDiff diff = DiffOnEdges(masked, placed);
            EXPECT_GT(diff.Differing, 0); // (the stamps are not where the copies lie)
            EXPECT_LE(diff.Most, 16);
            EXPECT_EQ(diff.AwayFromEdges, 0);
        });
}

// A six-cornered star of lines about the origin (one figure, the alternate rule); radius in
// world units.
TGPGraphicsPath Star(float radius)
{
    TGPGraphicsPath path(TFillMode::Alternate);
    std::vector<TGPPointF> corners;
    for (int k = 0; k < 12; ++k) {
        const double a = -std::numbers::pi / 2 + k * std::numbers::pi / 6, r = k % 2 == 0 ? radius : radius / 2;
        corners.push_back(TGPPointF{float(r * std::cos(a)), float(r * std::sin(a))});
    }
    path.AddPolygon(corners.data(), int(corners.size()));
    return path;
}

// Pixels of a reference painted blue over white whose eight neighbours are of their own colour.
int PlainPixels(const QImage& reference)
{
    int plain = 0;
    for (int y = 1; y + 1 < reference.height(); ++y)
        for (int x = 1; x + 1 < reference.width(); ++x) {
            const QRgb c = reference.pixel(x, y);
            bool same = c == White || c == Blue;
            for (int dy = -1; dy <= 1 && same; ++dy)
                for (int dx = -1; dx <= 1 && same; ++dx)
                    same = reference.pixel(x + dx, y + dy) == c;
            plain += same ? 1 : 0;
        }
    return plain;
}

// Copies that overlap their neighbours in rows (a grid made dense by a negative spacing) are
// stamped a run of them at a time: far fewer pieces laid than copies. A run's copies lie where
// its first copy's fraction of a pixel puts them, each at most a 64th of a pixel from where it
// lies: the pixels their edges cross change by up to 16 levels, no other pixel changes; across a
// clip's edge the copies are cut as they are drawn.
TEST(GpMaskPaint, OverlappingCopiesInRowsAreStampedByRuns)
{
    // (Runs pay for millions of copies; these few take them all the same.)
    GpInternal::TCopiesMask::SetRunsAlways(true);
    // 150 x 110 copies 3.3 units apart, each over its neighbours.
    PaintCopiesUnderClips(
        Star(4.5f), Grid(150, 110, -240, 3.3f), TGPRectF{-245, -245, 505, 375}, TGPRectF{-200.5f, -180.25f, 420, 280},
        {{"1.21 px, upright", 1.21, 0, 620, 460}, {"1.2 px, turned 30", 1.2, 30, 640, 580}},
        [](int clip, const GpInternal::TMaskReport& report, const QImage& masked, const QImage& placed) {
            EXPECT_GT(report.Figures, clip == 0 ? 15'000 : 8'000);
            EXPECT_GE(report.Stamped * 5, report.Figures * 4);
            // Runs of at least four copies each: under a third of the pieces.
            EXPECT_LT(report.Laid * 3, report.Figures) << report.Laid << " pieces";
            // (Pixels away from every edge, to hold still.)
            EXPECT_GT(PlainPixels(placed), placed.width() * placed.height() / 40);
            const TEdgeDiff diff = DiffOnEdges(masked, placed);
            EXPECT_LE(diff.Most, 16);
            EXPECT_EQ(diff.AwayFromEdges, 0);
        });
    GpInternal::TCopiesMask::SetRunsAlways(false);
}

// Copies of fewer figures than a clip layer takes go to the painter's own clip on a raster device
// (the caller sets them as the clip); a PDF page takes many as pictures (below).
TEST(GpMaskPaint, FewCopiesGoToThePaintersClip)
{
    const TGPGraphicsPath shape = Element(5);
    for (const int columns : {8, 32}) {
        const std::vector<TGPPointF> centres = Grid(columns, 24, 5.5f, 11.25f);
        Paint(Views[1], true, [&](TGPGraphics& g) {
            SetView(g, Views[1], Area);
            EXPECT_EQ(g.PaintThroughCopies(shape, centres, Area, [&](TGPGraphics& band) { FillBlue(band, Area); }),
                      columns == 32);
        });
    }
}

namespace {

// Clips of a field: its rectangle and its ellipse, a little inside the copies' area so that copies
// lie across them.
struct TClip {
    const char* Name;
    bool Ellipse;
};
const TClip Clips[] = {{"rectangle", false}, {"ellipse", true}};

TGPGraphicsPath ClipPath(const TClip& clip)
{
    TGPGraphicsPath path;
    const TGPRectF r{13, 9, 331, 219};
    if (clip.Ellipse)
        path.AddEllipse(r);
    else
        path.AddRectangle(r);
    return path;
}

} // namespace

// Cut by a clip, the copies paint what the clip of a graphics cuts of the path of them all, and for
// a rectangle what setting the clip and that path as the clip paints: the copies across the
// clip's edge cut as that clip cuts them, an ellipse's figure by figure.
TEST(GpMaskPaint, ClippedCopiesPaintAsTheClipCutsThem)
{
    const TGPGraphicsPath shape = Element(4);
    // 40 x 26 copies, two figures each: more than a clip layer takes of those within the ellipse.
    const std::vector<TGPPointF> centres = Grid(40, 26, 5.5f, 9);
    const TGPGraphicsPath all = AllCopies(shape, centres);
    for (const TClip& clip : Clips)
        for (const TView& view : Views)
            for (const bool antialias : {true, false}) {
                // (The views on whole pixels tell nothing more here.)
                if ((!antialias && view.Scale > 1) || view.Scale == 0.4 || view.Scale == 2.5)
                    continue;
                SCOPED_TRACE(std::string(clip.Name) + ", " + view.Name + (antialias ? "" : ", aliased"));
                const TGPGraphicsPath field = ClipPath(clip);
                const QImage masked = Paint(view, antialias, [&](TGPGraphics& g) {
                    SetView(g, view, Area);
                    g.SetClip(&field);
                    EXPECT_TRUE(g.PaintThroughCopies(
                        shape, centres, Area, [&](TGPGraphics& band) { FillBlue(band, Area); },
                        [&](std::size_t i, TGPGraphicsPath& copy) { BuildCopy(shape, centres[i], copy); }));
                });
                const QImage cut = Covered(view, antialias, [&](TGPGraphics& g) {
                    return CutFigureByFigure(all.ToQPainterPath(g.WorldToDevice()),
                                             field.ToQPainterPath(g.WorldToDevice()));
                });
                // (An ellipse's cut is worked out point by point otherwise than by the path
                // operation: a pixel in a hundred thousand may round a level or two apart. Copies
                // stamped at the nearest of a few fractions of a pixel move the pixels their edges
                // cross by up to 16 levels.)
                auto diff = TestSupport::CompareImages(masked, cut, 1);
                if (StampedAtNearest()) {
                    ExpectStampedMoves(masked, cut);
                    continue;
                }
                EXPECT_LE(diff.differingPixels, clip.Ellipse ? view.Width * view.Height / 100'000 : 0);
                EXPECT_LE(diff.maxChannelDelta, 3);
                if (clip.Ellipse)
                    continue;
                const QImage clipped = Paint(view, antialias, [&](TGPGraphics& g) {
                    SetView(g, view, Area);
                    g.SetClip(&field);
                    g.SetClip(&all, TCombineMode::Intersect);
                    FillBlue(g, Area);
                });
                diff = TestSupport::CompareImages(masked, clipped, 1);
                EXPECT_EQ(diff.differingPixels, 0) << "up to " << diff.maxChannelDelta << " levels off";
            }
}

// A path through a clip (the rays of a rays pattern, a winding path of many wedges and a circle
// over them) paints what the clip of a graphics cuts of it, figure by figure.
TEST(GpMaskPaint, PathPaintsAsTheClipCutsIt)
{
    TGPGraphicsPath rays(TFillMode::Winding);
    const TGPPointF centre{180, 120};
    for (int k = 0; k < 200; ++k) {
        const double a = k * 2 * std::numbers::pi / 200, w = 0.6 * std::numbers::pi / 200;
        const TGPPointF wedge[3] = {centre,
                                    {float(centre.X + 400 * std::cos(a - w)), float(centre.Y + 400 * std::sin(a - w))},
                                    {float(centre.X + 400 * std::cos(a + w)), float(centre.Y + 400 * std::sin(a + w))}};
        rays.AddPolygon(wedge, 3);
    }
    rays.AddEllipse(TGPRectF{centre.X - 30, centre.Y - 30, 60, 60});
    for (const TClip& clip : Clips)
        for (const TView& view : Views) {
            if (view.Scale == 0.4 || view.Scale == 2.5)
                continue;
            SCOPED_TRACE(std::string(clip.Name) + ", " + view.Name);
            const TGPGraphicsPath field = ClipPath(clip);
            const QImage masked = Paint(view, true, [&](TGPGraphics& g) {
                SetView(g, view, Area);
                g.SetClip(&field);
                EXPECT_TRUE(g.PaintThroughPath(rays, Area, [&](TGPGraphics& band) { FillBlue(band, Area); }));
            });
            const QImage cut = Covered(view, true, [&](TGPGraphics& g) {
                return CutFigureByFigure(rays.ToQPainterPath(g.WorldToDevice()),
                                         field.ToQPainterPath(g.WorldToDevice()));
            });
            const auto diff = TestSupport::CompareImages(masked, cut, 1);
            EXPECT_EQ(diff.differingPixels, 0) << "up to " << diff.maxChannelDelta << " levels off";
        }
}

namespace {

// Copies under a turned ellipse, filled with a gradient and a hatch (brushes that step along the
// spans) and a solid colour, at 96 dpi.
QImage PaintCopies(const std::function<void(TGPGraphics&, const TGPRectF&)>& fill)
{
    const TView& view = Views[2];
    const TGPGraphicsPath shape = Element(4);
    const std::vector<TGPPointF> centres = Grid(40, 26, 5.5f, 9);
    const TGPGraphicsPath field = ClipPath(Clips[1]);
    return Paint(view, true, [&](TGPGraphics& g) {
        SetView(g, view, Area);
        g.SetClip(&field);
        EXPECT_TRUE(g.PaintThroughCopies(shape, centres, Area, [&](TGPGraphics& band) { fill(band, Area); }));
    });
}

const std::function<void(TGPGraphics&, const TGPRectF&)> Fills[] = {
    FillBlue,
    [](TGPGraphics& g, const TGPRectF& r) {
        const TGPLinearGradientBrush brush(r, 0xFFC02020, 0xFF2020C0, TLinearGradientMode::ForwardDiagonal);
        g.FillRectangle(&brush, r);
    },
    [](TGPGraphics& g, const TGPRectF& r) {
        const TGPHatchBrush brush(THatchStyle::DiagonalCross, 0xFF008000, 0x8000FFFF);
        g.FillRectangle(&brush, r);
    },
};

// Restores the band settings however a test ends.
struct TBandSettings {
    ~TBandSettings() { GpInternal::SetMaskBandPixels(0); }
};

} // namespace

// Bands of any size paint the pixels of one band.
TEST(GpMaskPaint, BandsPaintAsOneBand)
{
    const TBandSettings restore;
    for (const auto& fill : Fills) {
        GpInternal::SetMaskBandPixels(100'000'000);
        const QImage whole = PaintCopies(fill);
        EXPECT_EQ(GpInternal::LastMaskReport().Bands, 1);
        GpInternal::SetMaskBandPixels(150);
        const QImage banded = PaintCopies(fill);
        EXPECT_GT(GpInternal::LastMaskReport().Bands, 100);
        GpInternal::SetMaskBandPixels(0);
        const auto diff = TestSupport::CompareImages(banded, whole, 0);
        EXPECT_EQ(diff.differingPixels, 0) << "up to " << diff.maxChannelDelta << " levels off";
    }
}

// Bands whose memory cannot be had are made in halves, down to single rows of at most 64 pixels:
// the same pixels, more slowly. Where not even such a row can be had the paint ends for want of
// memory, having laid nothing.
TEST(GpMaskPaint, FailedBandMemoryPaintsTheSamePixels)
{
    const TBandSettings restore;
    for (const auto& fill : Fills) {
        const QImage free = PaintCopies(fill);
        QImage limited;
        {
            const GpPictureMemory::TScopedLimits scoped({GpPictureMemory::TLimits().BandPixels, 4'000});
            limited = PaintCopies(fill);
        }
        EXPECT_LE(GpInternal::LastMaskReport().SmallestBand * 8, 4'000);
        EXPECT_GT(GpInternal::LastMaskReport().SmallestBand, 64) << "bands no smaller than memory asks";
        // Narrower bands start a gradient's steps elsewhere: a level at most.
        const auto diff = TestSupport::CompareImages(limited, free, 1);
        EXPECT_EQ(diff.differingPixels, 0) << "up to " << diff.maxChannelDelta << " levels off";
        const GpPictureMemory::TScopedLimits none({GpPictureMemory::TLimits().BandPixels, 1});
        EXPECT_THROW(PaintCopies(fill), std::bad_alloc);
    }
}

// A PDF page keeps copies within its budget as its clip (the caller sets them), and takes more as
// one picture of its resolution, made band by band, laid under the clip.
TEST(GpMaskPaint, VectorPageTakesManyCopiesAsOnePicture)
{
    const TGPGraphicsPath shape = Element(2);
    const TGPGraphicsPath field = ClipPath(Clips[1]);
    const TBandSettings restore;
    GpInternal::SetMaskBandPixels(5000);
    for (const int columns : {20, 150}) {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        bool masked = false;
        {
            QPdfWriter writer(&file);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&writer);
            TGPGraphics g(&painter);
            g.SetPageUnit(TUnit::Millimeter);
            g.SetPageScale(0.1f);
            g.SetSmoothingMode(TSmoothingMode::AntiAlias);
            g.SetClip(&field);
            const std::vector<TGPPointF> centres = Grid(columns, columns * 2 / 3, 3, 360.0f / columns);
            masked = g.PaintThroughCopies(shape, centres, Area, [&](TGPGraphics& band) { FillBlue(band, Area); });
        }
        SCOPED_TRACE(columns);
        EXPECT_EQ(masked, columns > 20);
        if (masked) {
            EXPECT_TRUE(GpInternal::LastMaskReport().Vector);
            EXPECT_GT(GpInternal::LastMaskReport().Bands, 10);
            // One picture of all bands (and the picture of its alpha): no seam where two would meet.
            EXPECT_EQ(file.data().count("/Subtype /Image"), 2);
        }
    }
}

// The picture of a paint through a mask goes to a PDF page with its colours taken apart from its
// alpha in place (so that the PDF writer need not copy it to do so): the page gets the very bytes
// a premultiplied picture gives it, every alpha included, the transparent and the faint. A raster
// device gets the picture as it is.
TEST(GpMaskPaint, PictureForAPdfPageGivesTheSameBytes)
{
    QImage premultiplied(97, 61, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y)
        for (int x = 0; x < premultiplied.width(); ++x) {
            const int alpha = (x * 37 + y * 11) % 5 == 0 ? 0 : (x * 7 + y * 13) % 256;
            premultiplied.setPixel(x, y, qPremultiply(qRgba((x * 29) & 255, (y * 17) & 255, (x + y) & 255, alpha)));
        }
    const auto page = [](QImage picture, bool ready) {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&file);
            writer.setResolution(300);
            writer.setCreator(QStringLiteral("t"));
            QPainter painter(&writer);
            painter.setRenderHint(QPainter::LosslessImageRendering, true);
            if (ready) {
                GpInternal::PictureForDevice(picture, painter);
                EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
            }
            painter.drawImage(QPointF(40, 30), picture, QRectF(picture.rect()));
        }
        return file.data();
    };
    // The writer's clock aside.
    const auto withoutDate = [](QByteArray pdf) {
        const int at = pdf.indexOf("/CreationDate (D:");
        if (at >= 0)
            pdf.remove(at, pdf.indexOf(')', at) - at + 1);
        return pdf;
    };
    const QByteArray asIs = withoutDate(page(premultiplied, false));
    const QByteArray ready = withoutDate(page(premultiplied, true));
    EXPECT_EQ(asIs.count("/Subtype /Image"), 2); // the colours and their alpha
    EXPECT_EQ(ready, asIs);
    // A raster device's picture stays premultiplied, its pixels untouched.
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter raster(&device);
    QImage kept = premultiplied;
    GpInternal::PictureForDevice(kept, raster);
    EXPECT_EQ(kept.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(kept, premultiplied);
}

// A PDF page gets the picture of a paint through a mask with its colours apart from its alpha, as
// its writer keeps them: the colours are the paint's (for a solid fill one colour, where the mask
// leaves a pixel out too, which packs into next to nothing), the alpha the mask's coverage, the
// very levels a raster device of the page's resolution gets. A reader shows it.
TEST(GpMaskPaint, PdfPageGetsThePaintsColoursWithTheMaskAsAlpha)
{
    ASSERT_TRUE(TestSupport::ToolFound(QStringLiteral("pdftoppm")));
    const TGPGraphicsPath shape = Element(1.5f);
    // (Within the area: a vector page cuts the copies across its edge by its own clip.)
    const std::vector<TGPPointF> centres = Grid(88, 58, 3, 4);
    constexpr double Dpi = 300;
    const QPoint corner(100, 140); // the area's corner on the page, in pixels
    const auto paint = [&](TGPGraphics& g, QPoint at) {
        g.SetPageUnit(TUnit::Pixel);
        g.TranslateTransform(float(at.x()), float(at.y()));
        g.ScaleTransform(float(Dpi / 254), float(Dpi / 254));
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        EXPECT_TRUE(g.PaintThroughCopies(shape, centres, Area, [&](TGPGraphics& band) { FillBlue(band, Area); }));
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QPdfWriter writer(&file);
        writer.setResolution(int(Dpi));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        TGPGraphics g(&painter);
        paint(g, corner);
    }
    EXPECT_TRUE(GpInternal::LastMaskReport().Vector);
    // The same on a transparent raster device: the mask's levels as its alpha.
    const QSize size(430, 290);
    TGPBitmap bitmap(size.width(), size.height(), TPixelFormat::Format32bppPARGB);
    {
        TGPGraphics g(&bitmap);
        g.Clear(0);
        paint(g, QPoint(0, 0));
    }
    const QImage raster = bitmap.Image().copy();
    QRect covered;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            if (qAlpha(raster.pixel(x, y)) != 0)
                covered |= QRect(x, y, 1, 1);
    ASSERT_FALSE(covered.isEmpty());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The pictures: the colours and their alpha, of the part the mask covers.
    static const QRegularExpression images(QStringLiteral(
        "\\n(\\d+) 0 obj\\n<<[^>]*/Subtype /Image[^>]*/Width (\\d+)[^>]*/Height (\\d+)[^>]*/ColorSpace /(\\w+)"));
    int found = 0;
    for (auto it = images.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); ++found) {
        const auto m = it.next();
        const QByteArray packed = PdfContent::StreamOf(bytes, m.captured(1).toInt());
        const QByteArray data = PdfContent::Inflate(packed);
        const int width = m.captured(2).toInt(), height = m.captured(3).toInt();
        SCOPED_TRACE(m.captured(4).toStdString());
        ASSERT_EQ(QSize(width, height), covered.size());
        if (m.captured(4) == QLatin1String("DeviceRGB")) {
            ASSERT_EQ(data.size(), 3 * width * height);
            qsizetype others = 0;
            for (qsizetype i = 0; i < data.size(); i += 3)
                others += QByteArray::fromRawData(data.constData() + i, 3) != QByteArray("\x1E\x50\xA0", 3);
            EXPECT_EQ(others, 0);
            EXPECT_LT(packed.size() * 100, data.size());
            continue;
        }
        ASSERT_EQ(data.size(), width * height);
        int differing = 0, partial = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int alpha = std::uint8_t(data[y * width + x]);
                differing += alpha != qAlpha(raster.pixel(covered.left() + x, covered.top() + y));
                partial += alpha > 0 && alpha < 255;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(partial, width * height / 10);
    }
    EXPECT_EQ(found, 2);
    // Read back, the page holds the ink of the raster picture on white (the reader may lay the
    // picture a fraction of a pixel off and blend neighbouring pixels: a colour other than the
    // paint's under the transparent ones would darken it).
    const QImage page = TestSupport::RasterisedPdfPage(pdf, Dpi, folder.path(), QRect(corner, size));
    ASSERT_FALSE(page.isNull());
    QImage onWhite(size, QImage::Format_ARGB32_Premultiplied);
    onWhite.fill(White);
    QPainter(&onWhite).drawImage(0, 0, raster);
    const PixelTest::TPixelDifference difference = PixelTest::Difference(onWhite, page);
    EXPECT_GT(difference.InkOfA, 1000.0 * 255);
    EXPECT_LT(difference.Ink, 0.02);
}

// The levels of a coverage: the covered share in 256ths, cut off, at most 255 (whatever lies
// beyond 0 to 1, or is no number); each channel of a premultiplied pixel times its level,
// rounded, four pixels at a time or one by one. Sums of cells made coverage: their size at most
// 1, or modulo two folded (the alternate rule), also four at a time.
TEST(GpMaskPaint, CoverageLevelsMultiplyEveryChannel)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> coverage{0.0f, 1.0f, 0.5f,  1.0f / 256, 0.999f, 254.9f / 256, 255.0f / 256, -0.25f,   1.5f,
                                nan,  0.3f, 0.77f, 0.0039f,    0.62f,  0.91f,        0.12f,        0.999999f};
    std::vector<QRgb> pixels;
    for (std::size_t i = 0; i < coverage.size(); ++i)
        pixels.push_back(qPremultiply(qRgba(int(i * 53) & 255, int(i * 97 + 11) & 255, 255, int(255 - i * 13))));
    pixels[1] = 0xFFFFFFFF;
    for (const int width : {int(coverage.size()), 4, 3}) {
        std::vector<QRgb> row(pixels.begin(), pixels.begin() + width);
        GpInternal::MultiplyByLevels(row.data(), coverage.data(), width);
        for (int x = 0; x < width; ++x) {
            const float c = coverage[std::size_t(x)];
            const int level = std::isnan(c) ? 0 : std::min(255, int(std::clamp(c, 0.0f, 1.0f) * 256 + 1e-3f));
            const auto scaled = [&](int channel) { return (channel * level + 127) / 255; };
            const QRgb p = pixels[std::size_t(x)];
            SCOPED_TRACE(testing::Message() << "width " << width << ", pixel " << x << ", level " << level);
            EXPECT_NEAR(qRed(row[std::size_t(x)]), scaled(qRed(p)), 0);
            EXPECT_NEAR(qGreen(row[std::size_t(x)]), scaled(qGreen(p)), 0);
            EXPECT_NEAR(qBlue(row[std::size_t(x)]), scaled(qBlue(p)), 0);
            EXPECT_NEAR(qAlpha(row[std::size_t(x)]), scaled(qAlpha(p)), 0);
        }
    }
    std::vector<float> sums{0.0f, 0.25f, -0.25f, 1.0f, -1.0f, 1.25f, 2.0f, 2.5f, -3.75f, 4.0f, 7.5f, nan, 1e9f, 0.5f};
    for (const bool alternate : {false, true}) {
        std::vector<float> folded = sums;
        GpInternal::FoldSums(folded.data(), int(folded.size()), alternate);
        for (std::size_t x = 0; x < sums.size(); ++x) {
            const double size = std::abs(double(sums[x]));
            double want = std::isnan(size) ? 1 : std::min(1.0, size);
            if (alternate) {
                const double twice = std::isnan(size) || size > (1 << 20) ? 0 : std::fmod(size, 2.0);
                want = std::min(twice, 2 - twice);
            }
            EXPECT_FLOAT_EQ(folded[x], float(want)) << sums[x] << (alternate ? ", alternate" : "");
        }
    }
}

// A copy's edges added from its points kept in 64ths (within the cells' columns) give the cells
// the copy's edges give one by one: at any fraction of a pixel, on the middle between two 64ths
// (halves go away from zero), and with the copy above or below the cells' rows (negative 64ths).
TEST(GpMaskPaint, CopyEdgesInSixtyFourthsCoverAsEdgeByEdge)
{
    QPainterPath shape;
    shape.setFillRule(Qt::OddEvenFill);
    shape.addEllipse(QPointF(0, 0), 5.3, 4.1);
    shape.addEllipse(QPointF(0.4, -0.2), 2.2, 3.05);
    shape.addRect(QRectF(-1.0 / 128, -6.5, 0.75, 13.0)); // corners on the middle of two 64ths
    GpInternal::TFlatFigures fast = GpInternal::TAreaEdges(shape, QTransform(), false).Flattened();
    ASSERT_EQ(fast.Scaled.size(), 2 * fast.Points.size());
    GpInternal::TFlatFigures general = fast;
    general.Scaled.clear(); // the way of edges one by one
    struct Case {
        QPointF Offset;
        int Top;
    };
    const Case cases[] = {
        {{10.0, 8.0}, 0},
        {{10.37, 8.81}, 0},
        {{11.5 / 64 + 10, 7.0 + 0.5 / 64}, 0},
        {{10.0, 5.5 - 1.0 / 128}, 0}, // the middle of two 64ths above the cells
        {{10.2, 2.4}, 0},
        {{10.9, 13.7}, 0},
        {{12.123456, 3.2}, 5}, // rows cut above the cells
        {{10.01, -1.3}, -4},
        {{9.999, 5.5}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Offset.x() << ", " << c.Offset.y() << " top " << c.Top);
        GpInternal::TCoverage a(24, 12), b(24, 12);
        GpInternal::AddFigures(fast, c.Offset, a, 0, c.Top);
        GpInternal::AddFigures(general, c.Offset, b, 0, c.Top);
        std::vector<float> rowA(26), rowB(26);
        float most = 0;
        for (int y = 0; y < 12; ++y) {
            a.Row(y, rowA.data(), true);
            b.Row(y, rowB.data(), true);
            for (int x = 0; x < 24; ++x) {
                EXPECT_NEAR(rowA[x], rowB[x], 1e-5f) << x << ", " << y;
                most = std::max(most, rowA[x]);
            }
        }
        EXPECT_GT(most, 0.5f); // the copy reaches the cells
    }
}
