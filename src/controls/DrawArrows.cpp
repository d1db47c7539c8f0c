/*
 * Draws straight lines and filled triangles through the caller's painter, keeping no state of its
 * own. The variants with double coordinates round through Pixel first.
 */
#include "controls/DrawArrows.h"

#include "controls/ClassicPaint.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

int Pixel(double v)
{
    // NaN and infinities have no pixel and become 0. Finite values are clamped because converting
    // a double beyond the int range is undefined; 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

} // namespace

void DrawHorzLine(QPainter& painter, int x, int y, int length)
{
    LineToExcl(painter, x, y, x + length, y);
}

void DrawVertLine(QPainter& painter, int x, int y, int length)
{
    LineToExcl(painter, x, y, x, y + length);
}

void DrawHorzLineF(QPainter& painter, double x1, double x2, double y)
{
    LineToExcl(painter, Pixel(x1), Pixel(y), Pixel(x2), Pixel(y));
}

void DrawVertLineF(QPainter& painter, double x, double y1, double y2)
{
    LineToExcl(painter, Pixel(x), Pixel(y1), Pixel(x), Pixel(y2));
}

void DrawArrowHead(QPainter& painter, const QPoint& tip, int direction)
{
    static const QPoint bases[4][2] = {
        {{40, -20}, {40, 20}},   // left
        {{-40, -20}, {-40, 20}}, // right
        {{-20, 40}, {20, 40}},   // up
        {{-20, -40}, {20, -40}}, // down
    };
    if (direction < 0 || direction > 3)
        return;
    // The table holds offsets from the tip: pointing right at (100, 50), the base corners are (60,
    // 30) and (60, 70).
    const QPolygon triangle{tip, tip + bases[direction][0], tip + bases[direction][1]};
    painter.drawPolygon(triangle);
    // The outline reaches every corner, as the window system draws it.
    if (painter.pen().style() != Qt::NoPen)
        painter.drawPoints(triangle);
}
