// The drawing of the stripes pattern: the walk across the area, the stripes that reach what the
// device shows, and the average of a period where the device cannot tell its stripes apart.
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternAverage.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternShown.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Where a stripe lies: its rectangle about the point at, turned by angle (degrees, as the world is
// turned); and the part of the walk's line it covers (from..to).
struct TStripePlace {
    TGPPointF At;
    float Angle = 0;
    TGPRectF Stripe;
    double From = 0, To = 0;
    // Drawn upright (angle 0), the stripe is its own rectangle in the area's world.
    bool Upright = false;
};

} // namespace

template <class Lay>
void TPatternStripes::Walk(const TGPRectF& rect, Lay&& lay) const
{
    std::size_t i = 0;
    const auto next = [&] {
        if (++i >= FStripes.size())
            i = 0;
    };
    const TGPPointF c = RectFCenter(rect);
    if (Angle == 0) {
        for (float y = rect.Y; y <= rect.Y + rect.Height;) {
            const TPatternStripe& s = *FStripes[i];
            const float w = WidthOf(s);
            TStripePlace place;
            place.Upright = true;
            place.Stripe = TGPRectF{rect.X, y, rect.Width, w + 1};
            place.From = y;
            place.To = double(y) + w + 1;
            lay(i, place);
            const float after = y + w + GapOf(s);
            if (after == y)
                break;
            y = after;
            next();
        }
        return;
    }
    if (Angle == 90) {
        for (float x = rect.X; x <= rect.X + rect.Width;) {
            const TPatternStripe& s = *FStripes[i];
            const float w = WidthOf(s);
            const float start = x;
            x += w / 2;
            TStripePlace place;
            place.At = TGPPointF{x, c.Y};
            place.Angle = -90;
            place.Stripe = TGPRectF{-rect.Height / 2, -w / 2, rect.Height, w + 1};
            place.From = double(x) - w / 2;
            place.To = double(x) + w / 2 + 1;
            lay(i, place);
            x += w / 2 + GapOf(s);
            if (x == start)
                break;
            next();
        }
        return;
    }
    const double a = double(Angle) * DegToRad;
    const double ux = std::sin(a), uy = std::cos(a);
    const double d = std::hypot(double(rect.Width), double(rect.Height));
    double lo = 0, hi = 0;
    AlongWalk(rect, c, lo, hi);
    double t = -d / 2;
    bool drawn = false;
    // (Every stripe moves the walk on by half its width at least, and the walk ends past the
    // area: at most four times its length in steps of half the least width.)
    for (;;) {
        const TPatternStripe& s = *FStripes[i];
        const float w = WidthOf(s);
        t += w / 2.0;
        const bool meets = t - w / 2.0 < hi && t + w / 2.0 + 1 > lo;
        if (!meets) {
            if (drawn || t > hi + w)
                break;
            t += w / 2.0;
            continue;
        }
        TStripePlace place;
        place.At = TGPPointF{float(c.X + t * ux), float(c.Y + t * uy)};
        place.Angle = -Angle;
        place.Stripe = TGPRectF{float(-d / 2), -w / 2, float(d), w + 1};
        place.From = t - w / 2.0;
        place.To = t + w / 2.0 + 1;
        lay(i, place);
        t += w / 2.0 + GapOf(s);
        next();
        drawn = true;
    }
}

float TPatternStripes::WidthOf(const TPatternStripe& s) const
{
    // Every stripe must move the walk on; widths below one unit are taken as one.
    return std::max(std::max(SameSizes ? SameSize : s.Width, 0.0f), 1.0f);
}

float TPatternStripes::GapOf(const TPatternStripe& s) const
{
    return std::max(SameGaps ? SameGap : s.Gap, 0.0f);
}

void TPatternStripes::AlongWalk(const TGPRectF& area, const TGPPointF& c, double& lo, double& hi) const
{
    const double a = double(Angle) * DegToRad;
    const double ux = std::sin(a), uy = std::cos(a);
    const double corners[4][2] = {{area.X, area.Y},
                                  {area.X + area.Width, area.Y},
                                  {area.X, area.Y + area.Height},
                                  {area.X + area.Width, area.Y + area.Height}};
    for (int k = 0; k < 4; ++k) {
        const double p = (corners[k][0] - c.X) * ux + (corners[k][1] - c.Y) * uy;
        lo = k == 0 ? p : std::min(lo, p);
        hi = k == 0 ? p : std::max(hi, p);
    }
}

double TPatternStripes::Period() const
{
    double period = 0;
    for (const auto& s : FStripes)
        period += double(WidthOf(*s)) + GapOf(*s);
    return period;
}

ARGB TPatternStripes::AverageColour(const TGPRectF& rect) const
{
    // Each stripe is a unit thicker than its width: where its gap is narrower than that, the next
    // stripe lies over that part of it.
    const std::size_t n = FStripes.size();
    const double d = std::hypot(double(rect.Width), double(rect.Height));
    std::vector<TMeanColour> colours;
    for (const auto& s : FStripes) {
        const float w = WidthOf(*s);
        colours.push_back(MeanColourOfRect(*s->Fill, TGPRectF{float(-d / 2), -w / 2, float(d), w + 1}));
    }
    const double period = Period();
    TMeanColour mean;
    if (!(period > 0))
        return 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TPatternStripe& s = *FStripes[i];
        const std::size_t before = (i + n - 1) % n;
        const double under = std::max(0.0, 1.0 - GapOf(*FStripes[before]));
        const double alone = WidthOf(s) + std::min(1.0f, GapOf(s)) - under;
        mean.Add(colours[before].Under(colours[i]), under / period);
        mean.Add(colours[i], alone / period);
    }
    return mean.ToArgb();
}

void TPatternStripes::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    if (FStripes.empty() || !UsableArea(rect))
        return;
    const std::size_t n = FStripes.size();
    // The colour walks of the stripes passed over, taken before the next stripe is painted (the
    // order of a walk at random is the order of the stripes).
    std::vector<std::int64_t> passed(n, 0);
    const auto takePassed = [&] {
        for (std::size_t k = 0; k < n; ++k)
            if (passed[k] > 0) {
                FStripes[k]->Fill->SkipFills(passed[k]);
                passed[k] = 0;
            }
    };
    // A period narrower than a device pixel across the stripes: the area in the period's average.
    const double a = double(Angle) * DegToRad;
    const QTransform m = graphics.WorldToPixels();
    const double across =
        std::hypot(m.m11() * std::sin(a) + m.m21() * std::cos(a), m.m12() * std::sin(a) + m.m22() * std::cos(a));
    if (Period() * across < 1) {
        Walk(rect, [&](std::size_t i, const TStripePlace&) { ++passed[i]; });
        takePassed();
        const ARGB colour = AverageColour(rect);
        if (colour >> 24) {
            TGPSolidBrush brush(colour);
            graphics.FillRectangle(&brush, rect);
        }
        return;
    }
    // Stripes that cannot reach what the device shows are left out, their colours taken: the part
    // of the walk's line the shown area covers.
    const TShownWorld shown(graphics);
    double shownFrom = -HUGE_VAL, shownTo = HUGE_VAL;
    if (shown.Known()) {
        const TGPRectF& area = shown.Area();
        if (Angle == 0) {
            shownFrom = area.Y;
            shownTo = double(area.Y) + area.Height;
        } else if (Angle == 90) {
            shownFrom = area.X;
            shownTo = double(area.X) + area.Width;
        } else {
            AlongWalk(area, RectFCenter(rect), shownFrom, shownTo);
        }
        // The shown area beside the field shows none of it.
        if (!shown.Meets(rect))
            shownFrom = HUGE_VAL;
    }
    Walk(rect, [&](std::size_t i, const TStripePlace& place) {
        if (place.To < shownFrom || place.From > shownTo) {
            ++passed[i];
            return;
        }
        takePassed();
        TPatternStripe& s = *FStripes[i];
        if (place.Upright) {
            s.Fill->FillRect(graphics, place.Stripe, false, nullptr);
            return;
        }
        TSavedState state(graphics);
        graphics.TranslateTransform(place.At.X, place.At.Y);
        graphics.RotateTransform(place.Angle);
        s.Fill->FillRect(graphics, place.Stripe, true, nullptr);
    });
    takePassed();
}
