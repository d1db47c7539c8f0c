#include "drawing/PatternShown.h"

#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

QRectF ToRect(const TGPRectF& r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height);
}

// Closed rectangles meet when they share a point.
bool Touch(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

TShownWorld::TShownWorld(const TGPGraphics& graphics)
{
    FKnown = VisibleWorld(graphics, FArea);
}

bool TShownWorld::Meets(const TGPRectF& rect) const
{
    if (!FKnown)
        return true;
    // A rectangle of undefined corners may be anywhere.
    if (!std::isfinite(rect.X) || !std::isfinite(rect.Y) || !std::isfinite(rect.Width) || !std::isfinite(rect.Height))
        return true;
    return Touch(ToRect(rect), ToRect(FArea));
}

bool TShownWorld::MeetsTurned(const TGPRectF& rect, const TGPPointF& centre, float angle) const
{
    if (!FKnown)
        return true;
    TGPMatrix turn;
    turn.RotateAt(angle, centre);
    const QTransform& toWorld = turn.ToQTransform();
    bool invertible = false;
    const QTransform back = toWorld.inverted(&invertible);
    if (!invertible)
        return true;
    const QRectF r = ToRect(rect), shown = ToRect(FArea);
    const QRectF turned = toWorld.mapRect(r), shownTurned = back.mapRect(shown);
    for (const QRectF& q : {turned, shownTurned})
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || !std::isfinite(q.width()) || !std::isfinite(q.height()))
            return true;
    // Two rectangles apart are parted along an edge of one of them.
    return Touch(turned, shown) && Touch(r, shownTurned);
}

float PenReach(const TGPPen* pen)
{
    if (!pen)
        return 0;
    const float width = pen->GetWidth();
    if (!(width > 0) || !std::isfinite(width))
        return 0;
    const float limit = std::max(pen->GetMiterLimit(), 2.0f);
    return width / 2 * (std::isfinite(limit) ? limit : 2.0f);
}

TGPRectF PointBounds(const TGPGraphicsPath& path)
{
    TGPRectF bounds;
    path.GetBounds(bounds);
    return bounds;
}

TGPRectF GrownRect(const TGPRectF& rect, float d)
{
    return TGPRectF{rect.X - d, rect.Y - d, rect.Width + 2 * d, rect.Height + 2 * d};
}
