// One picture of every brush kind and pen feature, compared with a reference a person has
// looked at.
#include "platform/gdiplus/Gdiplus.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Draws brushes, pens and a clip at fixed places on one white bitmap and returns it as ARGB32 for
// the test below to compare with a stored reference. One drawing context paints the whole picture,
// so the smoothing set at the start holds for every item, and the clip set for the last item would
// cut whatever was drawn after it. The context's block ends before the bitmap is read.
QImage Showcase()
{
    TGPBitmap bitmap(480, 360, TPixelFormat::Format32bppARGB);
    {
        TGPGraphics g(&bitmap);
        g.Clear(0xFFFFFFFF);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        // The 53 hatch styles, 9 in a row.
        for (int s = 0; s < HatchStyleCount; ++s) {
            TGPHatchBrush hatch(THatchStyle(s), 0xFF000080, 0xFFFFFFE0);
            // Cells of 24 pixels at a pitch of 26 leave gaps of 2; style 52 lands in column 7, row
            // 5, at (186, 134).
            g.FillRectangle(&hatch, TGPRectF{float(4 + (s % 9) * 26), float(4 + (s / 9) * 26), 24, 24});
        }
        // Linear gradients by mode and with a blend.
        TGPLinearGradientBrush diag(TGPRectF{240, 4, 110, 70}, 0xFFFF0000, 0xFF0000FF,
                                    TLinearGradientMode::ForwardDiagonal);
        g.FillRectangle(&diag, TGPRectF{240, 4, 110, 70});
        TGPLinearGradientBrush band(TGPRectF{360, 4, 110, 70}, 0xFF008000, 0xFFFFFF00, 30.0f, false);
        // Factor 0 is the first colour and 1 the second, so the band runs from green to yellow
        // halfway and back to green.
        const float f[] = {0, 1, 0}, p[] = {0, 0.5f, 1};
        band.SetBlend(f, p, 3);
        g.FillEllipse(&band, TGPRectF{360, 4, 110, 70});
        // A five-pointed star with a colour per point and a white centre.
        TGPPointF star[10];
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            // Even points lie on the outer radius, odd ones on the inner, 36 degrees apart from
            // the top: point 0 is (300, 90), point 5 is (300, 188).
            const double r = i % 2 ? 28 : 70;
            star[i] = TGPPointF{float(300 + r * std::cos(a)), float(160 + r * std::sin(a))};
        }
        TGPPathGradientBrush starBrush(star, 10);
        const ARGB colours[] = {0xFFFF0000, 0xFFFF8000, 0xFFFFFF00, 0xFF80FF00, 0xFF00FF00,
                                0xFF00FFFF, 0xFF0000FF, 0xFF8000FF, 0xFFFF00FF, 0xFF800000};
        int n = 10;
        starBrush.SetSurroundColors(colours, n);
        starBrush.SetCenterColor(0xFFFFFFFF);
        g.FillPolygon(&starBrush, star, 10);
        // An ellipse with a focus plateau.
        TGPGraphicsPath ellipse;
        ellipse.AddEllipse(TGPRectF{380, 95, 90, 130});
        TGPPathGradientBrush focus(&ellipse);
        focus.SetCenterColor(0xFF0000A0);
        ARGB rim = 0xFFE0E0FF;
        int one = 1;
        focus.SetSurroundColors(&rim, one);
        // The centre colour fills a copy of the ellipse scaled to 0.4 of its width and 0.6 of its
        // height, 36 x 78, before the blend to the rim starts.
        focus.SetFocusScales(0.4f, 0.6f);
        g.FillPath(&focus, &ellipse);
        // Texture with flips.
        TGPBitmap tex(12, 12);
        {
            TGPGraphics t(&tex);
            t.Clear(0xFFFFE0C0);
            TGPSolidBrush b(0xFF804000);
            // The triangle covers one corner of the tile only, so each flip shows; flipped both
            // ways, the pattern repeats every 24 pixels.
            const TGPPointF tri[] = {{0, 0}, {12, 0}, {0, 12}};
            t.FillPolygon(&b, tri, 3);
        }
        TGPTextureBrush texture(&tex, TWrapMode::TileFlipXY);
        g.FillRectangle(&texture, TGPRectF{4, 250, 110, 100});
        // Pens: each dash style, round dash caps, inset, compound, triangle caps.
        for (int d = 0; d < 5; ++d) {
            TGPPen pen(0xFF000000, 3);
            pen.SetDashStyle(TDashStyle(d));
            if (d == 4)
                pen.SetDashCap(TDashCap::Round);
            g.DrawLine(&pen, 124, float(160 + d * 12), 220, float(160 + d * 12));
        }
        TGPPen inset(0xA0FF0000, 10);
        inset.SetAlignment(TPenAlignment::Inset);
        g.DrawRectangle(&inset, TGPRectF{124, 230, 60, 50});
        TGPPen outline(0xFF000000, 1);
        // The thin outline marks the rectangle's true edge, which the inset stroke must not cross.
        g.DrawRectangle(&outline, TGPRectF{124, 230, 60, 50});
        TGPPen compound(0xFF006000, 14);
        // Pairs of start and end across the pen's width: of 14 units, lines of 3.5, 1.4 and 1.4
        // with gaps of 3.5 and 4.2.
        const float c[] = {0, 0.25f, 0.5f, 0.6f, 0.9f, 1};
        compound.SetCompoundArray(c, 6);
        TGPGraphicsPath round;
        round.AddRoundRect(TGPRectF{200, 240, 100, 80}, 20, 20);
        g.DrawPath(&compound, &round);
        TGPPen arrow(0xFF0000C0, 8);
        arrow.SetLineCap(TLineCap::Round, TLineCap::Triangle, TDashCap::Flat);
        arrow.SetLineJoin(TLineJoin::Round);
        const TGPPointF curve[] = {{320, 250}, {360, 330}, {400, 260}, {460, 330}};
        g.DrawCurve(&arrow, curve, 4);
        // Clip with a hole: a hatch band everywhere but a circle.
        g.SetClip(TGPRectF{124, 290, 70, 60});
        TGPGraphicsPath hole;
        hole.AddEllipse(TGPRectF{140, 300, 40, 40});
        g.SetClip(&hole, TCombineMode::Exclude);
        TGPHatchBrush cross(THatchStyle::DiagonalCross, 0xFFC00000, 0xFFFFFFFF);
        // The fill spans the whole picture, so only the clip shapes what shows.
        g.FillRectangle(&cross, TGPRectF{0, 0, 480, 360});
    }
    return bitmap.Image().convertToFormat(QImage::Format_ARGB32);
}

TEST(GpShowcase, MatchesReference)
{
    EXPECT_TRUE(TestSupport::MatchesReference(Showcase(), "platform/gp_showcase"));
}

} // namespace
