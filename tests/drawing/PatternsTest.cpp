#include "drawing/Patterns.h"

#include "PatternTestSupport.h"
#include "PatternWalkTestSupport.h"
#include "TestSupport.h"
#include "drawing/FillTypes.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineStyle.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternStamps.h"
#include "drawing/PatternTiles.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpMaskPaint.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using PatternTest::RecordOf;
using PatternTest::Render;
using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

class Patterns : public ::testing::Test {
protected:
    void SetUp() override { PatternTest::StartUnits(); }
    void TearDown() override
    {
        TElementStamps::SetStampsEnabled(true);
        TPatternRepeat::SetPixelsOnVectorPages(true);
    }
};

TPatternPtr ReadBack(const QByteArray& bytes)
{
    TReader reader(bytes);
    return ReadPatternObject(reader);
}

int NonWhite(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

void WriteDefaultElementFill(TWriter& w)
{
    w.WriteInteger(1);
    w.WriteInteger(qint64(0xFF0000FF));
    w.WriteInteger(qint64(0xFF00FFFF));
    w.WriteInteger(2);
    w.WriteInteger(0);
    w.WriteInteger(0);
    w.WriteInteger(3);
    w.WriteInteger(qint64(0xFFBFBF00));
    w.WriteInteger(qint64(0xFFF0E68C));
    w.WriteInteger(2);
    w.WriteInteger(qint64(0xFFBA55D3));
    w.WriteInteger(qint64(0xFFFFE4E1));
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
}

// Each kind with values away from its defaults.
std::vector<std::function<TPatternPtr()>> ChangedPatterns()
{
    return {
        [] {
            auto p = std::make_unique<TPatternFlower>();
            p->OffsetX = 3;
            p->DeltaY = -7;
            p->Stagger = true;
            p->PetalCount = 5;
            p->Angle = 30;
            p->PetalsDiffer = true;
            p->PetalFill->Kind = pfkColorList;
            p->CenterLine->Enabled = true;
            return TPatternPtr(p.release());
        },
        [] {
            auto p = std::make_unique<TPatternStar>();
            p->SetCorners(5);
            p->SetConcav(-20);
            p->SetRadius(50);
            p->InShape = true;
            p->InnerColor = 0x80FF00FF;
            p->UsesSecondFill = false;
            return TPatternPtr(p.release());
        },
        [] {
            auto p = std::make_unique<TPatternCircles>();
            p->OuterCount = 9;
            p->OuterRadius = 14;
            p->CirclesDiffer = true;
            p->InnerLine->DashStyle = 4;
            return TPatternPtr(p.release());
        },
        [] {
            auto p = std::make_unique<TPatternRays>();
            p->RayCount = 33;
            p->AsLines = true;
            p->CenterX = 0.25f;
            p->InnerSize = 0.2f;
            p->RayLine->Color = 0xFF102030;
            return TPatternPtr(p.release());
        },
        [] {
            auto p = std::make_unique<TPatternStripes>();
            auto s = std::make_unique<TPatternStripe>();
            s->Width = 33;
            s->Gap = 4;
            s->Fill->Kind = pfkHatch;
            p->AddStripe(std::move(s));
            p->Angle = -22.5f;
            p->SameGaps = true;
            p->SameGap = 0;
            return TPatternPtr(p.release());
        },
        [] {
            auto p = std::make_unique<TPatternThreads>();
            p->Curved = true;
            p->PatternSize = 64;
            p->ThreadCount = 77;
            p->Rotation = 12.5;
            p->AddColor(0xFF0000FF);
            p->Spread = true;
            return TPatternPtr(p.release());
        },
        [] {
            auto tile = std::make_unique<TPatternTileParkett>();
            tile->SetLayout(3);
            tile->Angle = 10;
            return TPatternPtr(TPatternTiles::CreateWithTile(*tile).release());
        },
        [] {
            auto p = std::make_unique<TPatternVichy>();
            p->Mode = 2;
            p->HatchStyle = 21;
            p->AddStripeX(std::make_unique<TPatternWebStripe>(0xFFFF0000));
            p->StartWithGapY = true;
            p->Angle = 45;
            return TPatternPtr(p.release());
        },
        [] {
            auto p = std::make_unique<TPatternTartan>();
            p->HatchStyle = 12;
            p->Opaque = true;
            p->AddBand(TPatternTartanBand::CreateCopyWithColor(*p->LastBand(), 0xFFFFFF00));
            p->GetBand(0)->ClearStripes();
            return TPatternPtr(p.release());
        },
    };
}

} // namespace

TEST_F(Patterns, DefaultFlowerRecord)
{
    TWriter w;
    w.WriteInteger(1);
    w.WriteBoolean(true);
    for (int i = 0; i < 4; ++i)
        w.WriteFloat(0);
    w.WriteBoolean(false);
    for (double v : {20.0, 2.0, 40.0, 20.0})
        w.WriteFloat(v);
    w.WriteInteger(8);
    w.WriteFloat(0);
    w.WriteBoolean(false);
    WriteDefaultElementFill(w);
    WriteDefaultElementFill(w);
    for (int i = 0; i < 2; ++i) {
        w.WriteBoolean(false);
        w.WriteInteger(qint64(0xFF008000));
        w.WriteFloat(1);
        w.WriteInteger(0);
    }
    const QByteArray expected = w.TakeData();
    EXPECT_EQ(RecordOf(TPatternFlower()).toHex(), expected.toHex());
    EXPECT_EQ(RecordOf(*ReadBack(expected)), expected);
}

TEST_F(Patterns, NoPatternAndUnknownKinds)
{
    EXPECT_EQ(RecordOf(NoPattern()), QByteArray::fromHex("0200"));
    for (qint64 kind : {0, 12, 127, -1}) {
        TWriter w;
        w.WriteInteger(kind);
        w.WriteString(u"next");
        TReader r(w.TakeData());
        TPatternPtr p = ReadPatternObject(r);
        EXPECT_EQ(p.get(), &NoPattern()) << kind;
        EXPECT_EQ(r.ReadString(), QStringLiteral("next")); // nothing more was read
    }
    // Only the low seven bits count: 129 is a flower.
    TWriter w;
    TPatternFlower().WriteToWriter(w);
    QByteArray bytes = w.TakeData();
    bytes[1] = char(0x81);
    bytes.insert(2, char(0)); // 16-bit integer 129
    bytes[0] = char(0x03);
    EXPECT_EQ(ReadBack(bytes)->Kind(), pkFlower);
    EXPECT_EQ(NoPattern().Clone().get(), &NoPattern());
}

TEST_F(Patterns, EveryKindRoundTripsAndCopies)
{
    int kind = 1;
    for (const auto& make : ChangedPatterns()) {
        TPatternPtr p = make();
        ASSERT_EQ(p->Kind(), kind);
        const QByteArray bytes = RecordOf(*p);
        TPatternPtr back = ReadBack(bytes);
        EXPECT_EQ(back->Kind(), kind);
        EXPECT_EQ(RecordOf(*back), bytes) << kind;
        EXPECT_EQ(RecordOf(*p->Clone()), bytes) << kind;
        ++kind;
    }
    // A copy from another kind is the default of the receiver's kind.
    const TPatternCircles circles;
    EXPECT_EQ(RecordOf(*TPatternStar::CreateCopy(circles)), RecordOf(TPatternStar()));
    EXPECT_EQ(RecordOf(*TPatternTartan::CreateCopy(TPatternVichy())), RecordOf(TPatternTartan()));
}

TEST_F(Patterns, StarElementSize)
{
    TPatternStar star;
    EXPECT_EQ(star.ElementSize(), 200);
    star.SetConcav(-50);
    EXPECT_GT(star.ElementSize(), 200);
    star.SetCorners(3);
    EXPECT_FLOAT_EQ(star.ElementSize(), 200);
    star.SetRadius(40);
    EXPECT_FLOAT_EQ(star.ElementSize(), 80);
}

// The star's outline is worked out with the turns of its corners kept from one star to the
// next: every point must be the very float the turn of that point gives on its own, also after
// the corners or the angle change on the same pattern.
TEST_F(Patterns, StarOutlinePointsAreTheirOwnTurns)
{
    struct TCase {
        int Corners;
        float Angle, Concav;
        TGPPointF Centre;
    };
    const TCase cases[] = {
        {6, 0, 40, {2.5f, 7.5f}},          {6, 0, 40, {1234.5f, 877.25f}}, {3, 0, 40, {1234.5f, 877.25f}},
        {3, 17.3f, -60, {-51.125f, 3.7f}}, {40, 359.9f, 95, {0.1f, 1e5f}}, {40, 180, 0, {7.3f, -7.3f}},
    };
    TPatternStar star;
    star.SetRadius(2.03f);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Corners);
        star.SetCorners(c.Corners);
        star.SetConcav(c.Concav);
        star.Angle = c.Angle;
        TGPGraphicsPath path;
        star.AddElementPath(c.Centre, path);
        TGPGraphicsPath expected;
        const double a = 360.0 / c.Corners;
        const double d = double(star.Radius()) * std::cos(a / 2 * DegToRad);
        const float inner = float(d - d * double(c.Concav) / 100);
        const TGPPointF outer{c.Centre.X + star.Radius(), c.Centre.Y};
        expected.StartFigure();
        for (int k = 0; k < c.Corners; ++k) {
            const double b = -(double(c.Angle) + 90) - k * a;
            expected.AddBezier(RotatePoint(c.Centre, outer, b * DegToRad),
                               RotatePoint(c.Centre, {c.Centre.X + inner, c.Centre.Y}, (b - a / 2) * DegToRad),
                               RotatePoint(c.Centre, {c.Centre.X + inner, c.Centre.Y}, (b - a / 2) * DegToRad),
                               RotatePoint(c.Centre, outer, (b - a) * DegToRad));
        }
        expected.CloseFigure();
        ASSERT_EQ(path.GetPointCount(), expected.GetPointCount());
        for (int i = 0; i < path.GetPointCount(); ++i) {
            EXPECT_EQ(path.Points()[std::size_t(i)].X, expected.Points()[std::size_t(i)].X) << i;
            EXPECT_EQ(path.Points()[std::size_t(i)].Y, expected.Points()[std::size_t(i)].Y) << i;
        }
        EXPECT_EQ(path.Types(), expected.Types());
    }
}

// Under a clip of one convex outline of curves (an elliptic field) the elements wholly outside
// it are left out (their colours taken as drawing them takes them) and those deep inside it are
// filled without it: the picture must be the one the same clip gives with a second figure beside
// it, off the picture, which ends both ways.
TEST_F(Patterns, ElementGridInAnEllipsePaintsAsThroughAnyClip)
{
    // (Stamps are laid only inside a clip of one outline: each element drawn.)
    TElementStamps::SetStampsEnabled(false);
    int grids = 0;
    for (const PatternWalkTest::TWalkCase& c : PatternWalkTest::WalkCases()) {
        if (!dynamic_cast<TPatternRepeat*>(c.Make().get()))
            continue;
        SCOPED_TRACE(c.Name);
        ++grids;
        const float turn = grids % 2 == 0 ? 30.0f : 0.0f;
        const TGPRectF field{1.3f, 0.7f, 60, 42};
        bool leftOut = false;
        const auto paint = [&](bool aside) {
            // (A fresh pattern: the colour walks start alike.)
            const TPatternPtr pattern = c.Make();
            SeedSharedRandom(7);
            return Render(250, 176, [&](TGPGraphics& g) {
                g.ScaleTransform(4, 4);
                g.TranslateTransform(31, 22);
                g.RotateTransform(turn);
                g.TranslateTransform(-31, -22);
                TGPGraphicsPath clip;
                clip.AddEllipse(field);
                if (aside)
                    clip.AddRectangle(TGPRectF{-30, -30, 2, 2});
                g.SetClip(&clip);
                leftOut = g.ClipLeavesOut(TGPRectF{field.X, field.Y, 2, 2}, 4);
                pattern->Draw(g, field);
            });
        };
        const QImage alone = paint(false);
        EXPECT_TRUE(leftOut);
        const QImage besides = paint(true);
        EXPECT_FALSE(leftOut);
        int differing = 0, painted = 0;
        QPoint first;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                if (alone.pixel(x, y) != besides.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
                painted += alone.pixel(x, y) != 0xFFFFFFFF;
            }
        EXPECT_EQ(differing, 0) << "first at " << first.x() << ", " << first.y() << ": " << std::hex
                                << alone.pixel(first) << " against " << besides.pixel(first);
        EXPECT_GT(painted, 10000);
    }
    EXPECT_GE(grids, 5);
}

// Every centre of the grid's walk over rect, in drawing order.
std::vector<TGPPointF> AllCentres(const TPatternRepeat& grid, const TGPRectF& rect)
{
    std::vector<TGPPointF> points;
    TGridArea everywhere;
    everywhere.Left = everywhere.Top = -1e30;
    everywhere.Right = everywhere.Bottom = 1e30;
    grid.Walk(rect).Walk(
        everywhere, [](std::int64_t) {},
        [&](float x, float y) {
            points.push_back({x, y});
        });
    return points;
}

TEST_F(Patterns, ElementGrid)
{
    TPatternCircles c; // element 2 x (20 + 5 + 20) = 90
    const TGPRectF rect{0, 0, 200, 100};
    auto pts = AllCentres(c, rect);
    // Centres from 45 by 90 while below 200 + 90, rows at 45 and 135 (below 100 + 90).
    ASSERT_EQ(pts.size(), 6u);
    EXPECT_EQ(c.Walk(rect).Elements(), 6);
    EXPECT_EQ(pts[0].X, 45);
    EXPECT_EQ(pts[2].X, 225); // one step beyond the right edge
    EXPECT_EQ(pts[3].Y, 135);

    c.Stagger = true;
    c.DeltaX = 10; // column step 100
    pts = AllCentres(c, rect);
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts[0].X, 45);
    EXPECT_EQ(pts[1].X, 245);
    const auto row1 = std::find_if(pts.begin(), pts.end(), [](const TGPPointF& p) { return p.Y > 45; });
    ASSERT_NE(row1, pts.end());
    EXPECT_EQ(row1->X, -55); // one column step left of row 0

    // Steps that do not advance give no elements; a grid of any size has all of them.
    c.DeltaX = -90;
    EXPECT_TRUE(c.Walk(rect).Empty());
    c.DeltaX = -89.99f;
    const TGridWalk huge = c.Walk(TGPRectF{0, 0, 1e6f, 1e6f});
    ASSERT_FALSE(huge.Empty());
    EXPECT_GT(huge.Elements(), std::int64_t(1e10));
}

namespace {

// The patterns with a second fill at their finest on a field of 200 x 200 mm: the element grids
// (cells of 0.5 mm, some 160,000 elements; and 0.4 mm stars 0.1 mm apart from centre to centre by
// a negative spacing, 4 million), the most rays and ray lines, tiles of 5 mm.
struct TShownPattern {
    const char* Name;
    std::function<TPatternPtr()> Make;
};

template <class T>
TPatternPtr Grid(std::unique_ptr<T> grid)
{
    const float element = grid->GetElementSize().Width;
    grid->DeltaX = grid->DeltaY = 5 - element;
    grid->UsesSecondFill = true;
    return TPatternPtr(grid.release());
}

const TShownPattern ShownPatterns[] = {
    {"stars",
     [] {
         auto star = std::make_unique<TPatternStar>();
         star->SetCorners(3);
         star->SetConcav(2);
         star->SetRadius(2);
         return Grid(std::move(star));
     }},
    {"stars, negative spacing",
     [] {
         auto star = std::make_unique<TPatternStar>();
         star->SetCorners(6);
         star->SetRadius(2);
         star->DeltaX = star->DeltaY = 1 - star->GetElementSize().Width;
         star->UsesSecondFill = true;
         return TPatternPtr(star.release());
     }},
    {"flowers",
     [] {
         auto flower = std::make_unique<TPatternFlower>();
         flower->PetalCount = 40;
         flower->Radius = 0.67f;
         flower->Distance = 0;
         flower->PetalLength = 1.33f;
         flower->PetalWidth = 0.67f;
         return Grid(std::move(flower));
     }},
    {"circles",
     [] {
         auto circles = std::make_unique<TPatternCircles>();
         circles->OuterCount = 40;
         circles->InnerRadius = circles->OuterRadius = 0.67f;
         circles->OuterDistance = 0;
         return Grid(std::move(circles));
     }},
    {"rays",
     [] {
         auto rays = std::make_unique<TPatternRays>();
         rays->RayCount = 200;
         rays->UsesSecondFill = true;
         return TPatternPtr(rays.release());
     }},
    {"ray lines",
     [] {
         auto rays = std::make_unique<TPatternRays>();
         rays->RayCount = 200;
         rays->AsLines = true;
         rays->UsesSecondFill = true;
         return TPatternPtr(rays.release());
     }},
    {"tiles",
     [] {
         TPatternTileRechteck tile;
         tile.TileWidth = tile.TileHeight = 50;
         auto tiles = TPatternTiles::CreateWithTile(tile);
         tiles->UsesSecondFill = true;
         return TPatternPtr(tiles.release());
     }},
};

// A solid second fill that keeps what it paints under: how many figures its clip has and their
// bounds on the device (a fill painted through a mask has no clip of its own).
class TClipKeepingFill : public TFillBlending {
public:
    TClipKeepingFill() : TFillBlending(bfColor1, 0xFF2060C0, 0xFF2060C0) {}
    void Paint(TGPGraphics& graphics, const TGPRectF& rect) const override
    {
        TGPRegion clip;
        graphics.GetClip(&clip);
        if (!clip.Infinite()) {
            const QPainterPath area = clip.Path();
            for (int i = 0; i < area.elementCount(); ++i)
                Figures += area.elementAt(i).isMoveTo();
            Bounds = graphics.WorldToDevice().mapRect(area.boundingRect());
        }
        TFillBlending::Paint(graphics, rect);
    }
    mutable int Figures = 0;
    mutable QRectF Bounds;
};

// The pattern painted over field onto a device of the painter whose top left pixel shows the
// world point corner (one world unit a pixel), under the field's clip.
void PaintThrough(QPainter& painter, TPatternBasic& pattern, const TGPRectF& field, QPoint corner)
{
    auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    graphics->TranslateTransform(float(-corner.x()), float(-corner.y()));
    graphics->SetClip(field);
    pattern.Draw(*graphics, field);
}

// A pattern without a second fill painted through a window of 48 x 32 pixels over a field of
// 112 x 84 (or the case's height): the window paints the field's pixels there exactly, draws far fewer figures than the
// whole field takes, and leaves every colour walk (the cursors, the shared generator) where the
// whole field leaves it.
void ExpectWindowPaintsWhatShows(const PatternWalkTest::TWalkCase& c)
{
    // Every element drawn, and drawn as vectors on the counting device: what is drawn is counted.
    TElementStamps::SetStampsEnabled(false);
    TPatternRepeat::SetPixelsOnVectorPages(false);
    const TGPRectF field{0, 0, 112, float(c.FieldHeight)};
    const QPoint corner(64, 52);
    const TPatternPtr whole = c.Make(), window = c.Make();
    SeedSharedRandom(11);
    QImage all(112, c.FieldHeight, QImage::Format_ARGB32_Premultiplied);
    all.fill(0xFFFFFFFF);
    {
        QPainter painter(&all);
        PaintThrough(painter, *whole, field, QPoint(0, 0));
    }
    const quint32 nextAfterAll = SharedRandom().generate();
    SeedSharedRandom(11);
    QImage part(48, 32, QImage::Format_ARGB32_Premultiplied);
    part.fill(0xFFFFFFFF);
    {
        QPainter painter(&part);
        PaintThrough(painter, *window, field, corner);
    }
    EXPECT_EQ(SharedRandom().generate(), nextAfterAll);
    const std::vector<TPatternFill*> wholeFills = c.Fills(*whole), windowFills = c.Fills(*window);
    for (std::size_t i = 0; i < wholeFills.size(); ++i) {
        EXPECT_EQ(windowFills[i]->ColorCursor(), wholeFills[i]->ColorCursor()) << "fill " << i;
        EXPECT_EQ(windowFills[i]->StartIndex(), wholeFills[i]->StartIndex()) << "fill " << i;
    }
    const TestSupport::ImageDiff diff = TestSupport::CompareImages(part, all.copy(QRect(corner, part.size())), 0);
    EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
    EXPECT_GT(NonWhite(part.convertToFormat(QImage::Format_ARGB32)), 48 * 32 / 4);

    PatternWalkTest::TCountingDevice small(48, 32), large(112, c.FieldHeight);
    for (auto* device : {&small, &large}) {
        QPainter painter(device);
        PaintThrough(painter, *c.Make(), field, device == &small ? corner : QPoint(0, 0));
    }
    EXPECT_GT(small.Drawings(), 0);
    EXPECT_LT(small.Drawings() * 3, large.Drawings()) << small.Drawings() << " of " << large.Drawings();
    TElementStamps::SetStampsEnabled(true);
    TPatternRepeat::SetPixelsOnVectorPages(true);
}

} // namespace

// Fine patterns on a large field under a second fill, seen through a window of 48 x 32 pixels: the
// fill's clip (fewer figures than a clip layer takes) or mask holds the elements, rays or tiles
// that reach what the window shows, a few hundred at most, wherever it looks, and they cover all
// of it. The element grids take any count: on a field of 22 x 2,560 mm they hold some 240,000
// elements, and the window paints those it shows, with the second fill and without.
TEST_F(Patterns, SecondFillTakesTheElementsTheDeviceShows)
{
    struct TField {
        TGPRectF Rect;
        std::vector<QPointF> Windows;
    };
    const TField square{{0, 0, 2000, 2000}, {QPointF(0, 0), QPointF(1000, 700), QPointF(1930, 1960)}};
    const TField strip{{0, 0, 220, 25600}, {QPointF(0, 0), QPointF(100, 12000), QPointF(150, 25550)}};
    // An A4 label: 0.5 mm cells give some 210,000 elements there.
    const TField label{{0, 0, 1900, 2770}, {QPointF(0, 0), QPointF(950, 1400), QPointF(1850, 2730)}};
    // Tenths of a millimetre at 96 dpi, the window's corner at the world point corner.
    const auto windowOn = [](QPainter& painter, const QPointF& corner, const TGPRectF& field) {
        auto g = std::make_unique<TGPGraphics>(&painter);
        g->SetPageUnit(TUnit::Millimeter);
        g->SetPageScale(0.1f);
        g->TranslateTransform(float(-corner.x()), float(-corner.y()));
        g->SetClip(field);
        return g;
    };
    for (const TShownPattern& kind : ShownPatterns) {
        const TPatternPtr pattern = kind.Make();
        auto* grid = dynamic_cast<TPatternRepeat*>(pattern.get());
        if (grid) {
            ASSERT_GT(grid->Walk(square.Rect).Elements(), 100000) << kind.Name;
            ASSERT_GT(grid->Walk(strip.Rect).Elements(), 200000) << kind.Name;
            ASSERT_GT(grid->Walk(label.Rect).Elements(), 200000) << kind.Name;
        }
        for (const TField* field : {&square, &strip, &label}) {
            if (!grid && field != &square)
                continue;
            for (const QPointF corner : field->Windows) {
                SCOPED_TRACE(QStringLiteral("%1, field %2 high, window at %3, %4")
                                 .arg(QLatin1String(kind.Name))
                                 .arg(field->Rect.Height)
                                 .arg(corner.x())
                                 .arg(corner.y())
                                 .toStdString());
                QImage image(48, 32, QImage::Format_ARGB32_Premultiplied);
                image.fill(0xFFFFFFFF);
                QPainter painter(&image);
                const auto g = windowOn(painter, corner, field->Rect);
                const int paints = GpInternal::LastMaskReport().Paints;
                const std::int64_t painted = TPatternRepeat::ElementsPainted();
                const TClipKeepingFill fill;
                pattern->DrawWithFill(*g, field->Rect, fill);
                const GpInternal::TMaskReport mask = GpInternal::LastMaskReport();
                const bool masked = mask.Paints == paints + 1;
                const int figures = masked ? mask.Figures : fill.Figures;
                const QRectF bounds = masked ? mask.Bounds : fill.Bounds;
                EXPECT_GT(figures, 0);
                EXPECT_LT(figures, 1000);
                if (grid) {
                    EXPECT_GT(TPatternRepeat::ElementsPainted(), painted);
                }
                // The window's pixels that show the field; the figures cover them to the gaps between
                // them (a tile's joint of 0.4 mm).
                const QRectF shown =
                    QRectF(0, 0, 48, 32)
                        .intersected(
                            QRectF(-corner * 0.378, QSizeF(field->Rect.Width * 0.378, field->Rect.Height * 0.378)));
                EXPECT_TRUE(bounds.contains(shown.adjusted(2, 2, -2, -2)))
                    << bounds.x() << "," << bounds.y() << " " << bounds.width() << " x " << bounds.height();
                // And the fill shows there.
                EXPECT_GT(NonWhite(image), int(shown.width() * shown.height() / 10));
                if (!grid)
                    continue;
                // Without the second fill: the elements in their own colours.
                QImage own(48, 32, QImage::Format_ARGB32_Premultiplied);
                own.fill(0xFFFFFFFF);
                QPainter ownPainter(&own);
                const std::int64_t drawn = TPatternRepeat::ElementsPainted();
                pattern->Draw(*windowOn(ownPainter, corner, field->Rect), field->Rect);
                EXPECT_GT(TPatternRepeat::ElementsPainted(), drawn);
                EXPECT_GT(NonWhite(own), int(shown.width() * shown.height() / 10));
            }
        }
    }
    // Without a second fill every kind paints the elements that reach what the device shows.
    for (const PatternWalkTest::TWalkCase& c : PatternWalkTest::WalkCases()) {
        SCOPED_TRACE(c.Name);
        ExpectWindowPaintsWhatShows(c);
    }
}

TEST_F(Patterns, HostileValuesAreBroughtIntoRange)
{
    TPatternFlower f;
    f.PetalCount = 0;
    f.Radius = -5;
    f.DeltaX = -5000;
    TReader r(RecordOf(f));
    auto back = ReadBack(RecordOf(f));
    auto* flower = dynamic_cast<TPatternFlower*>(back.get());
    ASSERT_TRUE(flower);
    EXPECT_EQ(flower->PetalCount, 3);
    EXPECT_EQ(flower->Radius, 0);
    EXPECT_EQ(flower->DeltaX, -1000);
    // Drawn, the too-small grid draws nothing and ends.
    const QImage img = Render(50, 50, [&](TGPGraphics& g) { flower->Draw(g, TGPRectF{0, 0, 50, 50}); });
    EXPECT_EQ(NonWhite(img), 0);

    // Empty lists read from a record paint nothing.
    TWriter w;
    w.WriteInteger(pkStripes);
    w.WriteBoolean(false);
    w.WriteInteger(0);
    w.WriteFloat(45);
    w.WriteBoolean(false);
    w.WriteFloat(0);
    w.WriteBoolean(true);
    w.WriteFloat(-10);
    auto stripes = ReadBack(w.TakeData());
    const QImage s = Render(50, 50, [&](TGPGraphics& g) { stripes->Draw(g, TGPRectF{0, 0, 50, 50}); });
    EXPECT_EQ(NonWhite(s), 0);
}

TEST_F(Patterns, EmptyListsReadFromRecordsDrawNothing)
{
    // Vichy without stripes on either side and a tartan without bands read back and draw
    // nothing; a tartan whose one band has no stripes still lays the band's own colour.
    std::vector<std::function<TPatternPtr()>> makers = {
        [] {
            auto v = std::make_unique<TPatternVichy>();
            while (v->StripeCountX() > 0)
                v->DeleteStripeX(0);
            while (v->StripeCountY() > 0)
                v->DeleteStripeY(0);
            return TPatternPtr(v.release());
        },
        [] {
            auto t = std::make_unique<TPatternTartan>();
            while (t->BandCount() > 0)
                t->DeleteBand(0);
            return TPatternPtr(t.release());
        },
        [] {
            auto t = std::make_unique<TPatternTartan>();
            while (t->BandCount() > 1)
                t->DeleteBand(0);
            t->GetBand(0)->ClearStripes();
            return TPatternPtr(t.release());
        },
    };
    for (std::size_t i = 0; i < makers.size(); ++i) {
        const QByteArray bytes = RecordOf(*makers[i]());
        TPatternPtr back = ReadBack(bytes);
        EXPECT_EQ(RecordOf(*back), bytes) << i;
        const QImage img = Render(60, 60, [&](TGPGraphics& g) { back->Draw(g, TGPRectF{0, 0, 60, 60}); });
        EXPECT_EQ(NonWhite(img), i < 2 ? 0 : 60 * 60) << i;
    }
}

TEST_F(Patterns, ThreadsAreReproducibleWithTheSameSeed)
{
    TPatternThreads t;
    t.PatternSize = 64;
    SeedSharedRandom(42);
    t.Generate();
    const QImage first = t.Texture().copy();
    ASSERT_EQ(first.size(), QSize(64, 64));
    SeedSharedRandom(42);
    t.Generate();
    EXPECT_EQ(t.Texture(), first);
    t.Generate();
    EXPECT_NE(t.Texture(), first);

    // Reading the same record twice gives two different textures.
    const QByteArray bytes = RecordOf(t);
    auto a = ReadBack(bytes), b = ReadBack(bytes);
    EXPECT_NE(static_cast<TPatternThreads*>(a.get())->Texture(), static_cast<TPatternThreads*>(b.get())->Texture());

    // The largest threads the designer offers stop after a bounded number of pixels.
    TPatternThreads largest;
    largest.PatternSize = 64;
    largest.ThreadCount = 10000;
    largest.MaxLength = 1000;
    largest.Thickness = 10;
    largest.Generate();
    EXPECT_FALSE(largest.Texture().isNull());

    EXPECT_EQ(t.GetColor(1), 0x00FFFFFFu);
    t.DeleteColor(0);
    t.Generate();
    EXPECT_TRUE(t.Texture().isNull()); // no colour, nothing to draw
}

TEST_F(Patterns, VichyAndTartanTextures)
{
    TPatternVichy v;
    const QImage tex = v.Texture();
    ASSERT_EQ(tex.size(), QSize(100, 100));
    auto alphaAt = [&](int x, int y) { return qAlpha(tex.pixel(x, y)); };
    EXPECT_NEAR(alphaAt(75, 20), 128, 3); // the horizontal stripe only
    EXPECT_NEAR(alphaAt(20, 75), 128, 3); // the vertical stripe only
    EXPECT_NEAR(alphaAt(20, 20), 192, 3); // both: the colour laid twice
    EXPECT_EQ(alphaAt(75, 75), 0);
    EXPECT_NEAR(alphaAt(75, 99), 128, 3); // the next period begins at the far edge

    v.StartWithGapX = true;
    v.BuildTexture();
    EXPECT_EQ(v.Texture().size(), QSize(100, 100));
    EXPECT_NEAR(qAlpha(v.Texture().pixel(75, 75)), 128, 3); // X stripes moved down by the gap
    v.Mode = 0;
    v.BuildTexture();
    EXPECT_EQ(v.Texture().size(), QSize(100, 100));

    v.Opaque = true;
    v.Mode = 4;
    v.StartWithGapX = false;
    v.GetStripeX(0)->Color = 0x90FF0000;
    v.BuildTexture();
    EXPECT_EQ(qAlpha(v.Texture().pixel(75, 20)), 255);
    EXPECT_EQ(qAlpha(v.Texture().pixel(75, 75)), 0);

    // Drawn, a repeat begins at the area's top left corner; a turn of 90 degrees swaps the
    // stripes of a one-sided pattern.
    TPatternVichy drawn;
    drawn.Mode = 0;
    drawn.BuildTexture();
    QImage img = Render(140, 140, [&](TGPGraphics& g) { drawn.Draw(g, TGPRectF{10, 10, 120, 120}); });
    EXPECT_NE(PixelAt(img, 80, 30), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(img, 80, 85), 0xFFFFFFFFu);
    drawn.Angle = 90;
    img = Render(140, 140, [&](TGPGraphics& g) { drawn.Draw(g, TGPRectF{10, 10, 120, 120}); });
    EXPECT_EQ(PixelAt(img, 80, 30) == 0xFFFFFFFFu, PixelAt(img, 30, 80) != 0xFFFFFFFFu);
    EXPECT_NE(PixelAt(img, 80, 30), PixelAt(img, 30, 80));

    TPatternTartan t;
    EXPECT_EQ(t.SettSize(), 180);
    EXPECT_EQ(t.Texture().size(), QSize(180, 180));

    // A long repeat is drawn into a texture of bounded size.
    for (int i = 0; i < 30; ++i)
        v.AddStripeY(std::make_unique<TPatternWebStripe>(0xFF00FF00));
    for (int i = 0; i < v.StripeCountY(); ++i) {
        v.GetStripeY(i)->Width = 1000;
        v.GetStripeY(i)->Gap = 1000;
    }
    v.BuildTexture();
    EXPECT_LE(v.Texture().width(), TPatternVichy::MaxTextureSide);
}

TEST_F(Patterns, VichyHatchedStripesInterleave)
{
    // With the 50 percent hatch, the horizontal stripe lies between the hatch lines and the
    // vertical one on them: each alone covers part of its place, crossed they cover all of it.
    TPatternVichy v;
    v.Opaque = true;
    v.HatchStyle = 12;
    v.GetStripeX(0)->Color = 0xFFFF0000;
    v.GetStripeY(0)->Color = 0xFF0000FF;
    v.BuildTexture();
    const QImage tex = v.Texture().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(tex.size(), QSize(100, 100));
    struct Count {
        int red = 0, blue = 0, clear = 0;
    };
    auto count = [&](int x0, int y0) {
        Count c;
        for (int y = y0; y < y0 + 32; ++y)
            for (int x = x0; x < x0 + 32; ++x) {
                const QRgb p = tex.pixel(x, y);
                c.clear += qAlpha(p) == 0;
                c.red += qAlpha(p) == 255 && p == 0xFFFF0000;
                c.blue += qAlpha(p) == 255 && p == 0xFF0000FF;
            }
        return c;
    };
    const Count horizontal = count(60, 8), vertical = count(8, 60), crossing = count(8, 8), empty = count(60, 60);
    EXPECT_GT(horizontal.red, 0);
    EXPECT_GT(horizontal.clear, 0);
    EXPECT_EQ(horizontal.red + horizontal.clear, 32 * 32);
    EXPECT_GT(vertical.blue, 0);
    EXPECT_GT(vertical.clear, 0);
    EXPECT_EQ(vertical.blue + vertical.clear, 32 * 32);
    EXPECT_EQ(crossing.clear, 0);
    EXPECT_EQ(crossing.red, horizontal.red);
    EXPECT_EQ(crossing.blue, vertical.blue);
    EXPECT_EQ(empty.clear, 32 * 32);
}

TEST_F(Patterns, TartanRowsAndStripes)
{
    // Two opaque bands, red then blue, without stripes but one black stripe of width 4 at the
    // trailing edge of the red band. The first row starts half a band above the top bound, at
    // y = -51; rows lie over the columns, later bands over earlier ones, stripes over all bands.
    auto sett = [](float overlap) {
        TPatternTartan t;
        t.Opaque = true;
        t.GetBand(0)->Color = 0xFFFF0000;
        t.GetBand(0)->Overlap = overlap;
        t.GetBand(0)->ClearStripes();
        auto stripe = std::make_unique<TPatternTartanStripe>(0xFF000000);
        stripe->Width = 4;
        stripe->Position = 1;
        t.GetBand(0)->AddStripe(std::move(stripe));
        t.GetBand(1)->Color = 0xFF0000FF;
        t.GetBand(1)->Overlap = 0;
        t.GetBand(1)->ClearStripes();
        return Render(200, 200, [&](TGPGraphics& g) { t.DrawSett(g, TGPRectF{0, 0, 200, 200}); });
    };
    struct Probe {
        int y;
        unsigned colour;
    };
    // Overlap 0: red -51..49 with its stripe at 45..49, blue 49..149, red again from 149.
    for (const Probe& p : {Probe{40, 0xFFFF0000}, Probe{47, 0xFF000000}, Probe{50, 0xFF0000FF}, Probe{147, 0xFF0000FF},
                           Probe{151, 0xFFFF0000}}) {
        EXPECT_EQ(PixelAt(sett(0), 100, p.y), p.colour) << "overlap 0, y " << p.y;
    }
    // Overlap 0.1: blue starts ten units earlier, at 39, and lies over red; the stripe stays on top.
    const QImage img = sett(0.1f);
    for (const Probe& p : {Probe{37, 0xFFFF0000}, Probe{42, 0xFF0000FF}, Probe{47, 0xFF000000}, Probe{51, 0xFF0000FF},
                           Probe{141, 0xFFFF0000}}) {
        EXPECT_EQ(PixelAt(img, 100, p.y), p.colour) << "overlap 0.1, y " << p.y;
    }
}

TEST_F(Patterns, StripeStarts)
{
    TPatternStripes s;
    s.GetStripe(0)->Fill = TPatternFill::CreateColor(0xFF000000);
    s.GetStripe(0)->Width = 10;
    s.GetStripe(0)->Gap = 20;
    s.Angle = 0;
    QImage img = Render(100, 100, [&](TGPGraphics& g) { s.Draw(g, TGPRectF{0, 0, 100, 100}); });
    EXPECT_EQ(PixelAt(img, 50, 2), 0xFF000000u);  // the first stripe at the top edge
    EXPECT_EQ(PixelAt(img, 50, 20), 0xFFFFFFFFu); // then its gap
    EXPECT_EQ(PixelAt(img, 50, 32), 0xFF000000u);
    s.Angle = 90;
    img = Render(100, 100, [&](TGPGraphics& g) { s.Draw(g, TGPRectF{0, 0, 100, 100}); });
    EXPECT_EQ(PixelAt(img, 2, 50), 0xFF000000u); // at the left edge
    EXPECT_EQ(PixelAt(img, 20, 50), 0xFFFFFFFFu);
    s.SameGaps = true;
    s.SameGap = 0;
    s.Angle = 45;
    img = Render(100, 100, [&](TGPGraphics& g) { s.Draw(g, TGPRectF{0, 0, 100, 100}); });
    EXPECT_EQ(NonWhite(img), 100 * 100); // touching stripes cover the area
}

TEST_F(Patterns, FlowerRingClosesUnderTheFirstPetal)
{
    TPatternFlower f;
    f.PetalFill = TPatternFill::CreateColor(0xFFFF0000);
    f.PetalsDiffer = true;
    f.PetalFill->AddColor(0xFF0000FF);
    f.PetalCount = 4;
    f.PetalFill->AddColor(0xFF00FF00);
    f.PetalFill->AddColor(0xFFFFFF00);
    f.PetalWidth = 60; // wide petals overlap their neighbours
    const float side = f.GetElementSize().Width;
    const QImage img = Render(int(side), int(side), [&](TGPGraphics& g) { f.Draw(g, TGPRectF{0, 0, side, side}); });
    const QPointF c(side / 2, side / 2);
    // Between the first petal (up, red) and the last (to the right, yellow) the first one lies
    // on top.
    const int r = int(f.Radius + f.Distance + 12);
    EXPECT_TRUE(ColorNear(PixelAt(img, int(c.x()) + r / 2, int(c.y()) - r), 0xFFFF0000, 40));
}

TEST_F(Patterns, EveryKindDraws)
{
    // One picture per kind with its defaults (flowers, stars and circles in colour lists).
    const char* names[] = {"", "flower", "star", "circles", "rays", "stripes", "threads", "tiles", "vichy", "tartan"};
    SeedSharedRandom(3);
    for (int kind = 1; kind <= 9; ++kind) {
        TPatternPtr p;
        switch (kind) {
        case pkFlower: {
            auto f = std::make_unique<TPatternFlower>();
            f->PetalLine->Enabled = true;
            f->CenterFill = TPatternFill::CreateColor(0xFFFFD700);
            p.reset(f.release());
            break;
        }
        case pkStar: p.reset(new TPatternStar); break;
        case pkCircles: {
            auto c = std::make_unique<TPatternCircles>();
            c->OuterLine->Enabled = true;
            p.reset(c.release());
            break;
        }
        case pkRays: p.reset(new TPatternRays); break;
        case pkStripes: p.reset(new TPatternStripes); break;
        case pkThreads:
            SeedSharedRandom(7); // seeded threads repeat
            p.reset(new TPatternThreads);
            break;
        case pkTiles: p.reset(new TPatternTiles); break;
        case pkVichy: p.reset(new TPatternVichy); break;
        case pkTartan: p.reset(new TPatternTartan); break;
        }
        const QImage img = Render(300, 200, [&](TGPGraphics& g) { p->Draw(g, TGPRectF{0, 0, 300, 200}); });
        EXPECT_GT(NonWhite(img), 300 * 200 / 10) << names[kind];
        EXPECT_TRUE(TestSupport::MatchesReference(img, QStringLiteral("patterns/%1").arg(names[kind]))) << names[kind];
    }
}

TEST_F(Patterns, StarColoursFromInside)
{
    // Colours laid from the centre outwards: two make a ring gradient, one fills the star, none
    // leaves only the outline.
    TPatternStar star;
    star.InShape = true;
    star.FromInside = true;
    star.Line->Enabled = false;
    auto draw = [&] { return Render(200, 200, [&](TGPGraphics& g) { star.Draw(g, TGPRectF{0, 0, 200, 200}); }); };
    star.Fill = TPatternFill::CreateColor(0xFFFF0000);
    star.Fill->AddColor(0xFF0000FF);
    QImage img = draw();
    EXPECT_NE(PixelAt(img, 100, 100), PixelAt(img, 100, 20));
    star.Fill->DeleteColor(1);
    img = draw();
    EXPECT_TRUE(ColorNear(PixelAt(img, 100, 100), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(img, 100, 20), 0xFFFF0000));
    star.Fill->DeleteColor(0);
    img = draw();
    EXPECT_EQ(NonWhite(img), 0);
}

TEST_F(Patterns, RaySectorsTakeEveryCornerTheyPass)
{
    // Sectors around the centre of a 200 x 100 area, angles clockwise from the right.
    struct Case {
        double s1, s2;
        std::vector<TGPPointF> inside, outside;
    };
    const Case cases[] = {
        {-10, 10, {{195, 50}}, {{195, 5}, {5, 50}}},             // within the right edge
        {-60, 60, {{197, 3}, {197, 97}}, {{5, 50}}},             // top edge round to the bottom edge
        {-90, 90, {{197, 3}, {197, 97}, {150, 50}}, {{50, 50}}}, // ends straight above and below
        {30, 200, {{3, 97}, {3, 40}}, {{197, 3}, {197, 60}}},    // bottom and left edges
        {-180, 180, {{3, 3}, {197, 3}, {197, 97}, {3, 97}}, {}}, // one ray, the whole turn
    };
    TPatternRays rays;
    const TPatternRays::TRayGeometry g = rays.GeometryOf(TGPRectF{0, 0, 200, 100});
    for (const Case& c : cases) {
        TGPGraphicsPath path;
        rays.AddClippedSector(g, path, c.s1, c.s2);
        for (const TGPPointF& p : c.inside)
            EXPECT_TRUE(path.IsVisible(p)) << c.s1 << ".." << c.s2 << " at " << p.X << "," << p.Y;
        for (const TGPPointF& p : c.outside)
            EXPECT_FALSE(path.IsVisible(p)) << c.s1 << ".." << c.s2 << " at " << p.X << "," << p.Y;
    }
}

TEST_F(Patterns, RayInnerEnds)
{
    // 200 x 200 area, the ray at angle 0 running right from the centre (100, 100); wedges of
    // 13.5 degrees. RayStart 0 starts them at the centre; RayStart 0.5 puts the inner circle at
    // radius 50, where a ring sector is already wide and a peaked wedge only begins.
    auto draw = [](float rayStart, bool peaked) {
        TPatternRays rays;
        rays.RayLine->Enabled = false;
        rays.RayStart = rayStart;
        rays.Peaked = peaked;
        return Render(200, 200, [&](TGPGraphics& g) { rays.Draw(g, TGPRectF{0, 0, 200, 200}); });
    };
    QImage img = draw(0, false);
    EXPECT_NE(PixelAt(img, 104, 100), 0xFFFFFFFFu);
    img = draw(0.5f, false);
    EXPECT_EQ(PixelAt(img, 120, 100), 0xFFFFFFFFu);
    EXPECT_NE(PixelAt(img, 155, 105), 0xFFFFFFFFu);
    img = draw(0.5f, true);
    EXPECT_EQ(PixelAt(img, 120, 100), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(img, 155, 105), 0xFFFFFFFFu);
    EXPECT_NE(PixelAt(img, 160, 100), 0xFFFFFFFFu);
}

TEST_F(Patterns, DrawProbes)
{
    // Default star: a blue outline around a gradient, centred in its 200-unit cell.
    TPatternStar star;
    QImage img = Render(200, 200, [&](TGPGraphics& g) { star.Draw(g, TGPRectF{0, 0, 200, 200}); });
    EXPECT_EQ(PixelAt(img, 2, 2), 0xFFFFFFFFu); // corners of the cell stay empty
    const unsigned centre = PixelAt(img, 100, 100);
    EXPECT_GT(qBlue(centre), 200);
    EXPECT_LT(qRed(centre), 40);
    EXPECT_TRUE(ColorNear(PixelAt(img, 100, 1), 0xFF0000FF, 60)); // the top point, outlined

    // Rays: wedge fill and the outline colour reach the area's border; the centre stays free.
    TPatternRays rays;
    img = Render(200, 100, [&](TGPGraphics& g) { rays.Draw(g, TGPRectF{0, 0, 200, 100}); });
    EXPECT_EQ(PixelAt(img, 100, 50), 0xFFFFFFFFu);
    EXPECT_NE(PixelAt(img, 198, 50), 0xFFFFFFFFu); // the ray at angle 0 to the right border

    // Tiles: the joints are grey between the bricks.
    TPatternTiles tiles;
    img = Render(200, 100, [&](TGPGraphics& g) { tiles.Draw(g, TGPRectF{0, 0, 200, 100}); });
    EXPECT_TRUE(ColorNear(PixelAt(img, 1, 20), 0xFF808080, 8));
    EXPECT_TRUE(ColorNear(PixelAt(img, 30, 20), 0xFFB22222, 8));
}
