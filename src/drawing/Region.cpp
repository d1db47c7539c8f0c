/*
 * Keeps pixel regions as QRegion values and answers box, hit and fill questions about them. The
 * factories turn the program's rectangles and points into a QRegion and pass it to the private
 * constructor, which enters the object in a register shared by this unit; the destructor takes it
 * out again. Degenerate shapes give an empty region, not a null pointer.
 */
#include "drawing/Region.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <vector>

namespace {

std::vector<TRegion*>& Register()
{
    // Made on first use, so a region created while other units are still initialising their
    // statics finds the register ready.
    static std::vector<TRegion*> regions;
    return regions;
}

QRect ToQtRect(const TRect& r)
{
    // Widths beyond the integer range give an empty rectangle rather than an overflow.
    const std::int64_t w = std::int64_t(r.Right) - r.Left, h = std::int64_t(r.Bottom) - r.Top;
    // Left 10 and Right 30 give a width of 20, pixels 10 to 29; reversed edges end here as an
    // empty rectangle.
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
        return QRect();
    return QRect(r.Left, r.Top, int(w), int(h));
}

} // namespace

TRegion::TRegion(const QRegion& region) : FRegion(region)
{
    Register().push_back(this);
}

TRegion::~TRegion()
{
    auto& reg = Register();
    reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
}

std::unique_ptr<TRegion> TRegion::CreateRect(const TRect& Rect)
{
    return std::unique_ptr<TRegion>(new TRegion(QRegion(ToQtRect(Rect))));
}

std::unique_ptr<TRegion> TRegion::CreateEllipse(const TRect& Rect)
{
    const QRect r = ToQtRect(Rect);
    return std::unique_ptr<TRegion>(new TRegion(r.isEmpty() ? QRegion() : QRegion(r, QRegion::Ellipse)));
}

std::unique_ptr<TRegion> TRegion::CreatePolygon(const TPoint* Points, int Count, int FillMode)
{
    QPolygon polygon;
    // Fewer than three points enclose no area; the polygon then stays empty and the size test
    // below yields an empty region.
    if (Points && Count >= 3)
        for (int i = 0; i < Count; ++i)
            polygon << QPoint(Points[i].X, Points[i].Y);
    const Qt::FillRule rule = FillMode == WindingFill ? Qt::WindingFill : Qt::OddEvenFill;
    return std::unique_ptr<TRegion>(new TRegion(polygon.size() >= 3 ? QRegion(polygon, rule) : QRegion()));
}

int TRegion::GetBox(TRect& Rect) const
{
    const QRect b = FRegion.boundingRect();
    if (FRegion.isEmpty()) {
        Rect = TRect{};
        return NullRegion;
    }
    // QRect::right() is the last column inside, so the outer edge comes from the width: left 10
    // and width 20 give Right 30, not 29.
    Rect = TRect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return FRegion.rectCount() == 1 ? SimpleRegion : ComplexRegion;
}

void TRegion::Fill(const TRegion* Region, QPainter& Canvas)
{
    if (!Region)
        return;
    // The rectangles of a QRegion do not overlap, so a translucent brush covers each pixel once.
    for (const QRect& r : Region->FRegion)
        Canvas.fillRect(r, Canvas.brush());
}

bool TRegion::ContainsPoint(const TRegion* Region, int X, int Y)
{
    return Region && Region->FRegion.contains(QPoint(X, Y));
}

bool TRegion::ContainsPt(const TRegion* Region, const TPoint& P)
{
    return ContainsPoint(Region, P.X, P.Y);
}

bool TRegion::IntersectsRect(const TRegion* Region, const TRect& Rect)
{
    return Region && Region->FRegion.intersects(ToQtRect(Rect));
}

int RegionRegisterCount()
{
    return int(Register().size());
}

// No unique_ptr may still own a listed region at this point, or it would delete the region a
// second time.
void FreeAllRegions()
{
    // Each destructor takes its region off the register.
    while (!Register().empty())
        delete Register().front();
}
