// Strokes of compound bands and inset pens with dashes: the straight dashes that stand apart from
// the rest of their figure get their bands as quads, and those cover what cutting the bands with
// path operations covers, on figures that run either way round, turn, cross themselves, are
// wound twice, end open or leave too little room between their sides.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpInternal.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr ARGB Blue = 0xFF0000FF;

struct TFigure {
    const char* Name;
    std::function<void(TGPGraphics&, const TGPPen&)> Draw;
    bool Apart; // has dashes that stand apart from the rest of the figure
};

void Polygon(TGPGraphics& g, const TGPPen& pen, std::vector<TGPPointF> points)
{
    g.DrawPolygon(&pen, points.data(), int(points.size()));
}

const TFigure Figures[] = {
    {"a rectangle",
     [](TGPGraphics& g, const TGPPen& p) {
         g.DrawRectangle(&p, TGPRectF{30, 30, 250, 150});
     },
     true},
    {"the rectangle the other way round",
     [](TGPGraphics& g, const TGPPen& p) {
         Polygon(g, p, {{30, 30}, {30, 180}, {280, 180}, {280, 30}});
     },
     true},
    {"the rectangle turned",
     [](TGPGraphics& g, const TGPPen& p) {
         g.TranslateTransform(155, 105);
         g.RotateTransform(30);
         g.DrawRectangle(&p, TGPRectF{-110, -60, 220, 120});
     },
     true},
    {"an open zigzag",
     [](TGPGraphics& g, const TGPPen& p) {
         const TGPPointF points[] = {{20, 150}, {110, 40}, {200, 150}, {300, 60}};
         g.DrawLines(&p, points, 4);
     },
     true},
    {"a rectangle thinner than its stroke reaches",
     [](TGPGraphics& g, const TGPPen& p) {
         g.DrawRectangle(&p, TGPRectF{30, 90, 250, 9});
     },
     false},
    {"a bow tie (crossing itself)",
     [](TGPGraphics& g, const TGPPen& p) {
         Polygon(g, p, {{30, 30}, {280, 180}, {280, 30}, {30, 180}});
     },
     true},
    {"a spiral (its middle wound twice)",
     [](TGPGraphics& g, const TGPPen& p) {
         Polygon(g, p,
                 {{20, 20}, {290, 20}, {290, 190}, {20, 190}, {20, 60}, {250, 60}, {250, 150}, {60, 150}, {60, 60}});
     },
     true},
    {"an L",
     [](TGPGraphics& g, const TGPPen& p) {
         Polygon(g, p, {{30, 30}, {130, 30}, {130, 120}, {280, 120}, {280, 190}, {30, 190}});
     },
     true},
};

struct TPenCase {
    const char* Name;
    std::function<void(TGPPen&)> Set;
    bool Quads; // dashes of flat ends, which may be made as quads
};

const TPenCase Pens[] = {
    {"a stripe across the middle, dashed",
     [](TGPPen& p) {
         const float stripe[] = {0.4f, 0.6f};
         p.SetCompoundArray(stripe, 2);
         p.SetDashStyle(TDashStyle::Dash);
     },
     true},
    {"a stripe on either side, dash dot",
     [](TGPPen& p) {
         const float stripes[] = {0.0f, 0.3f, 0.5f, 1.0f};
         p.SetCompoundArray(stripes, 4);
         p.SetDashStyle(TDashStyle::DashDot);
     },
     true},
    {"inset, a stripe, dotted",
     [](TGPPen& p) {
         const float stripe[] = {0.2f, 0.9f};
         p.SetCompoundArray(stripe, 2);
         p.SetAlignment(TPenAlignment::Inset);
         p.SetDashStyle(TDashStyle::Dot);
     },
     true},
    {"round dash caps",
     [](TGPPen& p) {
         const float stripe[] = {0.1f, 0.7f};
         p.SetCompoundArray(stripe, 2);
         p.SetDashStyle(TDashStyle::Dash);
         p.SetDashCap(TDashCap::Round);
     },
     false},
};

QImage Drawn(const TFigure& figure, const TPenCase& pen, std::int64_t& elements)
{
    TGPBitmap bitmap(310, 210, TPixelFormat::Format32bppARGB);
    {
        TGPGraphics g(&bitmap);
        g.Clear(0xFFFFFFFF);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        TGPPen p(Blue, 8);
        pen.Set(p);
        GpInternal::DropKeptStrokes();
        const std::int64_t start = GpInternal::BandedStrokeElements();
        figure.Draw(g, p);
        elements = GpInternal::BandedStrokeElements() - start;
    }
    return bitmap.Image().copy();
}

} // namespace

TEST(GpBandedStroke, QuadsOfDashesApartCoverWhatPathOperationsCover)
{
    for (const TFigure& figure : Figures) {
        for (const TPenCase& pen : Pens) {
            SCOPED_TRACE(std::string(figure.Name) + ", " + pen.Name);
            std::int64_t cut = 0, quads = 0;
            GpInternal::SetBandQuadsEnabled(false);
            const QImage byPaths = Drawn(figure, pen, cut);
            GpInternal::SetBandQuadsEnabled(true);
            const QImage withQuads = Drawn(figure, pen, quads);
            // The same within four levels on smoothed edges (the rasteriser sees the same edges
            // cut into other polygons).
            const auto diff = TestSupport::CompareImages(withQuads, byPaths, 4);
            EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
            const int inked = int(
                std::count_if(reinterpret_cast<const QRgb*>(byPaths.constBits()),
                              reinterpret_cast<const QRgb*>(byPaths.constBits()) + byPaths.width() * byPaths.height(),
                              [](QRgb p) { return p != 0xFFFFFFFFu; }));
            EXPECT_GT(inked, 500) << "the stroke is drawn";
            if (figure.Apart && pen.Quads)
                EXPECT_LT(quads * 3, cut * 2) << "dashes made as quads";
            else
                EXPECT_EQ(quads, cut) << "every dash cut with path operations";
        }
    }
}
