/*
 * Supplies pattern tests with a paint device that discards drawing but counts it, and with a table
 * of ready-made patterns and their colour fills. A painter opened on the device hands its
 * primitives to the engine, which only raises a counter that the device reports. Each table entry
 * pairs a maker, which builds a fresh pattern at every call, with a function that picks out the
 * fills to compare. A test can so paint two patterns of one entry from the same random seed and
 * compare their fills pair by pair. The fill pointers are borrowed, so the pattern must outlive
 * them.
 */
#pragma once
// What the tests of the patterns' walks share: a device that counts what is drawn on it, and
// fine patterns of every kind that paint without a second fill, with the fills whose colour
// walks they take.
#include "drawing/LineStyle.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <functional>
#include <memory>
#include <vector>

namespace PatternWalkTest {

// A paint engine that draws nothing and counts the drawings that reach it. It is no raster
// engine: the drawing layer takes it for a vector page.
class TCountingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating what the engine lacks, which would
    // change the number of calls that arrive here.
    TCountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Must return true: on false QPainter::begin fails and nothing drawn afterwards reaches the
    // counters.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // Counts calls, not shapes: a path of a hundred figures adds one, as does a single rectangle.
    void drawPath(const QPainterPath&) override { ++Drawings; }
    // Lines have no override here; QPaintEngine's own drawLines passes them on as two-point
    // polylines, so they are counted too.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++Drawings; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++Drawings; }
    // An array of rectangles passed in one call adds one, whatever its length.
    void drawRects(const QRectF*, int) override { ++Drawings; }
    void drawRects(const QRect*, int) override { ++Drawings; }
    void drawEllipse(const QRectF&) override { ++Drawings; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++Drawings; }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { ++Drawings; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++Drawings; }
    Type type() const override { return QPaintEngine::User; }
    // Runs over the engine's whole life, as begin and end do not reset it; use a fresh device for
    // each count.
    int Drawings = 0;
};

// A device of width x height pixels at 96 dpi that counts what is drawn on it.
class TCountingDevice : public QPaintDevice {
public:
    TCountingDevice(int width, int height) : FWidth(width), FHeight(height) {}
    ~TCountingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &FEngine; }
    int Drawings() const { return FEngine.Drawings; }

protected:
    // Answers the painter's questions about the device. Sizes and resolution must agree with each
    // other, since page units such as millimetres are worked out from them.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return FWidth;
        case PdmHeight: return FHeight;
        // 25.4 mm an inch over 96 dots is 254 / 960. Multiplying first keeps the precision until
        // the one integer division, which cuts off the rest: 48 pixels give 12192 / 960 = 12 mm.
        case PdmWidthMM: return FWidth * 254 / 960;
        case PdmHeightMM: return FHeight * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDevicePixelRatio: return 1;
        // Qt reads this ratio as a fixed-point number, so the scale itself stands for a ratio of
        // 1, matching the plain ratio above.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Reached for any metric not listed above.
        return 0;
    }

private:
    int FWidth, FHeight;
    // Mutable because paintEngine() is const in QPaintDevice yet has to give out a pointer through
    // which the engine is changed.
    mutable TCountingEngine FEngine;
};

// A colour list of the colours, in order unless random.
inline std::unique_ptr<TPatternFill> ListOf(std::vector<ARGB> colours, bool random = false, bool fixed = false)
{
    // The first colour creates the fill, so the list must not be empty: front() of an empty vector
    // is undefined. The loop then starts at 1 so that this colour is not added twice.
    auto fill = TPatternFill::CreateColor(colours.front());
    for (std::size_t i = 1; i < colours.size(); ++i)
        fill->AddColor(colours[i]);
    fill->RandomOrder = random;
    fill->FixedColor = fixed;
    return fill;
}

// A pattern without a second fill and the fills of its colour walk.
struct TWalkCase {
    const char* Name;
    // Builds a new pattern at each call, so that two paintings of one case start with their colour
    // walks in the same state.
    std::function<TPatternPtr()> Make;
    // Takes only a pattern from this same case's Make, since the functions cast without a check.
    // The fills come in a fixed order, so index i means the same fill in two patterns of the case.
    std::function<std::vector<TPatternFill*>(TPatternBasic&)> Fills;
    // The field's height (stripes cross the whole field: a tall one shows few of them through a
    // small window).
    int FieldHeight = 84;
};

template <class T>
TPatternPtr Own(std::unique_ptr<T> pattern)
{
    // The pointer passes from one owner to the other; the pattern handed in is empty afterwards.
    return TPatternPtr(pattern.release());
}

inline std::unique_ptr<TPatternStar> FineStar(float radius = 1.6f)
{
    auto star = std::make_unique<TPatternStar>();
    star->SetCorners(5);
    star->SetRadius(radius);
    // The spacing follows the radius, so a larger star keeps its proportions: 1.6 gives 0.8 and
    // 2.4 gives 1.2.
    star->DeltaX = star->DeltaY = radius / 2;
    star->Line->Enabled = true;
    star->Line->Width = 0.4f;
    return star;
}

inline std::unique_ptr<TPatternTiles> TilesOf(std::unique_ptr<TPatternTileBasic> tile)
{
    tile->GapWidth = 1;
    // Comes after the gap here and after the size, angle and layout set by the callers; a value
    // changed later would need another call.
    tile->UpdateCache();
    // The tile passed in is destroyed when this function returns, so its fills must not be kept;
    // the ones to look at are those of the pattern's own Tile.
    return TPatternTiles::CreateWithTile(*tile);
}

// Each kind that paints without a second fill, fine enough that a small window shows few of its
// elements, with colour lists in order, fixed and at random.
inline std::vector<TWalkCase> WalkCases()
{
    std::vector<TWalkCase> cases;
    // The makers run after this function has returned, so they capture these colours by value;
    // references would dangle.
    const ARGB a = 0xFFC02020, b = 0xFF20A040, c = 0xFF2040C0, d = 0xFFE0C020;
    cases.push_back(
        {"star, colours in order",
         [=] {
             auto s = FineStar();
             s->Fill = ListOf({a, b, c});
             return Own(std::move(s));
         },
         [](TPatternBasic& p) { return std::vector<TPatternFill*>{static_cast<TPatternStar&>(p).Fill.get()}; }});
    cases.push_back(
        {"star, colours from inside",
         [=] {
             auto s = FineStar(2.4f);
             s->Fill = ListOf({a, b, c, d});
             s->InShape = s->FromInside = true;
             return Own(std::move(s));
         },
         [](TPatternBasic& p) { return std::vector<TPatternFill*>{static_cast<TPatternStar&>(p).Fill.get()}; }});
    cases.push_back(
        {"star, corner colours at random",
         [=] {
             auto s = FineStar();
             // The second argument sets the random order. Two paintings can match only if the
             // shared generator is seeded alike before each.
             s->Fill = ListOf({a, b, c, d}, true);
             s->InShape = true;
             return Own(std::move(s));
         },
         [](TPatternBasic& p) { return std::vector<TPatternFill*>{static_cast<TPatternStar&>(p).Fill.get()}; }});
    cases.push_back({"flower, petals differ, centres at random",
                     [=] {
                         auto f = std::make_unique<TPatternFlower>();
                         f->Radius = 0.8f;
                         f->Distance = 0.2f;
                         f->PetalLength = 1.4f;
                         f->PetalWidth = 0.8f;
                         f->PetalCount = 5;
                         f->DeltaX = f->DeltaY = 0.6f;
                         f->PetalsDiffer = true;
                         // With differing petals each takes the next colour: the first flower's
                         // five take a, b, c, a, b and so stop partway through the list.
                         f->PetalFill = ListOf({a, b, c});
                         f->CenterFill = ListOf({c, d}, true);
                         f->PetalLine->Enabled = true;
                         f->PetalLine->Width = 0.2f;
                         return Own(std::move(f));
                     },
                     [](TPatternBasic& p) {
                         auto& f = static_cast<TPatternFlower&>(p);
                         return std::vector<TPatternFill*>{f.PetalFill.get(), f.CenterFill.get()};
                     }});
    cases.push_back({"circles, one brush a ring, a fixed colour",
                     [=] {
                         auto r = std::make_unique<TPatternCircles>();
                         r->InnerRadius = 0.8f;
                         r->OuterDistance = 0.2f;
                         r->OuterRadius = 0.5f;
                         r->OuterCount = 5;
                         r->DeltaX = r->DeltaY = 0.7f;
                         r->OuterFill = ListOf({a, b, c});
                         // The second argument is the random order and the third the fixed colour,
                         // so this list is fixed and not random.
                         r->InnerFill = ListOf({d, a}, false, true);
                         r->OuterLine->Enabled = true;
                         r->OuterLine->Width = 0.2f;
                         return Own(std::move(r));
                     },
                     [](TPatternBasic& p) {
                         auto& r = static_cast<TPatternCircles&>(p);
                         return std::vector<TPatternFill*>{r.OuterFill.get(), r.InnerFill.get()};
                     }});
    cases.push_back(
        {"rays",
         [=] {
             auto r = std::make_unique<TPatternRays>();
             // 1.8 degrees a ray. A window from (64, 52) to (112, 84) on a 112 x 84 field spans
             // about 69 degrees seen from the centre at (56, 42), so some 38 of the 200 rays.
             r->RayCount = 200;
             r->RayFill = ListOf({a, b, c});
             return Own(std::move(r));
         },
         [](TPatternBasic& p) { return std::vector<TPatternFill*>{static_cast<TPatternRays&>(p).RayFill.get()}; }});
    cases.push_back(
        {"rays as lines, at random",
         [=] {
             auto r = std::make_unique<TPatternRays>();
             r->RayCount = 200;
             r->AsLines = true;
             r->LineWidth = 1;
             r->RayFill = ListOf({a, b, c}, true);
             return Own(std::move(r));
         },
         [](TPatternBasic& p) { return std::vector<TPatternFill*>{static_cast<TPatternRays&>(p).RayFill.get()}; }});
    // The stripes repeat every 2 + 1 + 1 + 1 = 5 units. At 10 degrees a 48 x 32 window spans about
    // 40 units across them and a field 112 x 84 only about 102, less than three times as much; at
    // a height of 600 it is about 610.
    cases.push_back(
        {"stripes nearly across, one at random",
         [=] {
             auto p = std::make_unique<TPatternStripes>();
             // A new stripe pattern already holds one stripe, which is changed here; the one added
             // below gets index 1, where the fills function looks for it.
             p->GetStripe(0)->Fill = ListOf({a, b, c});
             p->GetStripe(0)->Width = 2;
             p->GetStripe(0)->Gap = 1;
             auto second = std::make_unique<TPatternStripe>();
             second->Fill = ListOf({c, d}, true);
             second->Width = 1;
             second->Gap = 1;
             p->AddStripe(std::move(second));
             p->Angle = 10;
             return Own(std::move(p));
         },
         [](TPatternBasic& p) {
             auto& stripes = static_cast<TPatternStripes&>(p);
             return std::vector<TPatternFill*>{stripes.GetStripe(0)->Fill.get(), stripes.GetStripe(1)->Fill.get()};
         },
         600});
    // Shared by all the tile cases: finds the tile's kind at run time and returns its fills, one
    // to four of them.
    const auto tileFills = [](TPatternBasic& p) {
        TPatternTileBasic* t = static_cast<TPatternTiles&>(p).Tile.get();
        if (auto* r = dynamic_cast<TPatternTileRechteck*>(t))
            return std::vector<TPatternFill*>{r->TileFill.get()};
        if (auto* r = dynamic_cast<TPatternTileRaute*>(t))
            return std::vector<TPatternFill*>{r->TileFill.get()};
        if (auto* h = dynamic_cast<TPatternTileSechseck*>(t))
            return std::vector<TPatternFill*>{h->TileFill.get()};
        if (auto* o = dynamic_cast<TPatternTileAchteck*>(t))
            return std::vector<TPatternFill*>{o->OctagonFill.get(), o->SquareFill.get()};
        if (auto* e = dynamic_cast<TPatternTileEllenbogen*>(t))
            return std::vector<TPatternFill*>{e->FillH.get(), e->FillV.get()};
        // The last kind is assumed, not tested: a new tile kind needs its own branch above, or
        // this cast would treat it as a Parkett tile.
        auto* k = static_cast<TPatternTileParkett*>(t);
        return std::vector<TPatternFill*>{k->FillH1.get(), k->FillH2.get(), k->FillV1.get(), k->FillV2.get()};
    };
    cases.push_back({"rectangle tiles turned",
                     [=] {
                         auto t = std::make_unique<TPatternTileRechteck>();
                         t->TileWidth = 6;
                         t->TileHeight = 3;
                         t->TileFill = ListOf({a, b, c});
                         t->Angle = 30;
                         return Own(TilesOf(std::move(t)));
                     },
                     tileFills});
    cases.push_back({"rhombus tiles at random",
                     [=] {
                         auto t = std::make_unique<TPatternTileRaute>();
                         t->TileWidth = 5;
                         t->TileHeight = 8;
                         t->TileFill = ListOf({a, b, c}, true);
                         return Own(TilesOf(std::move(t)));
                     },
                     tileFills});
    cases.push_back({"hexagon tiles",
                     [=] {
                         auto t = std::make_unique<TPatternTileSechseck>();
                         t->TileSize = 5;
                         t->TileFill = ListOf({a, b, c});
                         return Own(TilesOf(std::move(t)));
                     },
                     tileFills});
    cases.push_back({"octagon tiles, fixed squares",
                     [=] {
                         auto t = std::make_unique<TPatternTileAchteck>();
                         t->TileSize = 7;
                         t->OctagonFill = ListOf({a, b, c});
                         // In order and fixed, beside an octagon list that moves on, so one tile
                         // pattern holds both sorts of walk.
                         t->SquareFill = ListOf({c, d}, false, true);
                         return Own(TilesOf(std::move(t)));
                     },
                     tileFills});
    cases.push_back({"elbow bond",
                     [=] {
                         auto t = std::make_unique<TPatternTileEllenbogen>();
                         t->StoneLength = 6;
                         t->FillH = ListOf({a, b, c});
                         // Two colours against three in the other list, so the two walks come
                         // round at different lengths and a mix-up of the fills can show.
                         t->FillV = ListOf({c, d});
                         return Own(TilesOf(std::move(t)));
                     },
                     tileFills});
    cases.push_back({"parquet bond",
                     [=] {
                         auto t = std::make_unique<TPatternTileParkett>();
                         t->StoneLength = 6;
                         t->SetLayout(1);
                         t->FillH1 = ListOf({a, b, c});
                         t->FillH2 = ListOf({b, d});
                         // The only random list of the four: its draws from the shared generator
                         // happen among three walks that go in order.
                         t->FillV1 = ListOf({c, a, d}, true);
                         t->FillV2 = ListOf({d, c});
                         return Own(TilesOf(std::move(t)));
                     },
                     tileFills});
    return cases;
}

} // namespace PatternWalkTest
