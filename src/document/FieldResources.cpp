/*
 * Builds the drawing resources that fields share: bitmaps for marks and handles, brushes, a font
 * and a pen, and the caption tables for anchors. One constant set is made on the first call of
 * FieldResources and then handed out by reference. Its constructor draws the bitmaps with the
 * local helpers, while TurnedMark and TurnedRotateArc make a new image for the angle given in each
 * call. The marks are drawn on opaque black squares, not on transparent ones.
 */
#include "document/FieldResources.h"

#include "drawing/ColorStuff.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpStringFormat.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;
// Cyan inverts white to red: the highlighted arrow.
constexpr QRgb Highlight = 0xFF00FFFF;

QImage Blank(int size)
{
    // A QImage made from a size has undefined pixels, so the fill must come before any drawing.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Black);
    return image;
}

QImage MakeNormMark()
{
    QImage image = Blank(15);
    QPainter p(&image);
    p.fillRect(1, 1, 13, 13, White);
    return image;
}

QImage MakeGroupMark()
{
    QImage image = Blank(15);
    QPainter p(&image);
    // Nested squares, each painted over the one before: a row through the middle reads 1 black, 2
    // white, 3 black, 3 white, 3 black, 2 white and 1 black, 15 pixels in all.
    p.fillRect(1, 1, 13, 13, White);
    p.fillRect(3, 3, 9, 9, Black);
    p.fillRect(6, 6, 3, 3, White);
    return image;
}

// A filled arrow head with its tip at the point, pointing along the unit direction.
void ArrowHead(QPainter& p, QPointF tip, QPointF dir, const TArrowPen& pen, QRgb colour)
{
    // The caps of the wide pen are kept to the size of the thin pen's, so that both arrows
    // fit the work bitmap.
    const double scale = std::min<double>(pen.Width, ArrowPenThin.Width);
    const double length = pen.CapHeight * scale * 0.75;
    // Half the base is at least the pen's full width, so the head is never narrower than twice its
    // shaft.
    const double half = std::max<double>(pen.CapWidth * scale * 0.4, pen.Width);
    // The direction turned by a right angle: (0, -1), pointing up, gives (1, 0), so the base
    // corners lie to the right and left of the shaft. A direction that is not of unit length would
    // distort the head.
    const QPointF normal(-dir.y(), dir.x());
    const QPointF base = tip - dir * length;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(base + normal * half);
    head.lineTo(base - normal * half);
    head.closeSubpath();
    p.fillPath(head, QColor::fromRgb(colour));
}

// The up-down double arrow of a resize handle on a turned field.
QImage MakeAnchorArrow(QRgb colour, const TArrowPen& pen)
{
    QImage image = Blank(MarkWorkSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double c = MarkWorkSize / 2.0;
    p.setPen(QPen(QColor::fromRgb(colour), pen.Width, Qt::SolidLine, Qt::FlatCap));
    // The shaft stops 14 pixels from the edge and the tips lie at 5, so a head must be at least 9
    // pixels long to close the gap to the flat line end.
    p.drawLine(QPointF(c, 14), QPointF(c, MarkWorkSize - 14));
    ArrowHead(p, QPointF(c, 5), QPointF(0, -1), pen, colour);
    ArrowHead(p, QPointF(c, MarkWorkSize - 5), QPointF(0, 1), pen, colour);
    return image;
}

// The rotate arc for the top left corner, in coordinates centred on the work bitmap.
void DrawRotateArc(QPainter& p, const TArrowPen& pen)
{
    const QPointF centre(12, 12);
    const double radius = 26;
    const double from = 95, to = 175; // degrees, counter-clockwise from three o'clock
    p.setPen(QPen(QColor::fromRgb(White), pen.Width, Qt::SolidLine, Qt::FlatCap));
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt counts arc angles in sixteenths of a degree: start 95 * 16 = 1520, span 80 * 16 = 1280.
    // The middle of the arc, at 135 degrees, falls near (-6.4, -6.4), up and left of the bitmap's
    // centre.
    p.drawArc(box, int(from * 16), int((to - from) * 16));
    auto at = [&](double deg) {
        const double a = deg * M_PI / 180;
        // The sine is negated because y grows downwards on the bitmap while the angles run
        // counter-clockwise.
        return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
    };
    auto tangent = [](double deg) { // direction of growing angle on screen
        const double a = deg * M_PI / 180;
        return QPointF(-std::sin(a), -std::cos(a));
    };
    // The tips sit 6 degrees beyond the arc's ends, at 181 and 89, which is about 2.7 pixels at
    // radius 26. The second head takes the negated tangent, so that the two point away from each
    // other.
    ArrowHead(p, at(to + 6), tangent(to), pen, White);
    ArrowHead(p, at(from - 6), -tangent(from), pen, White);
}

} // namespace

// The brush colours pass through ColorToARGB, whereas the pen gets its ARGB value directly, with
// the opaque alpha in the top byte.
TFieldResources::TFieldResources()
    : ScreenPPIX(ScreenPixelsPerInch()), ScreenPPIY(ScreenPixelsPerInch()),
      DraftBrush(std::make_unique<TGPSolidBrush>(ColorToARGB(0xC0C0C0))),
      CaptionFont(std::make_unique<TGPFont>(QStringLiteral("Arial"), 12.0f, FontStyle::Regular, TUnit::Millimeter)),
      CaptionBrush(std::make_unique<TGPSolidBrush>(ColorToARGB(0xFF0000))),
      CaptionFormat(std::make_unique<TGPStringFormat>(0)), EditingPen(std::make_unique<TGPPen>(0xFF800000, 3.0f))
{
    CaptionFormat->SetAlignment(TStringAlignment::Center);
    CaptionFormat->SetLineAlignment(TStringAlignment::Center);
    EditingPen->SetDashStyle(TDashStyle::DashDotDot);
    NormMark = MakeNormMark();
    GroupMark = MakeGroupMark();
    RotMark = TurnedRotateArc(0).convertToFormat(QImage::Format_RGB888);
    AnchorSizeN = MakeAnchorArrow(White, ArrowPenThin);
    AnchorSizeO = MakeAnchorArrow(Highlight, ArrowPenWide);
}

// Defined here because the unique_ptr members need the complete brush, font, format and pen types
// to delete them.
TFieldResources::~TFieldResources() = default;

const TFieldResources& FieldResources()
{
    // Built once, on the first call, and kept until the program ends; the screen resolution read
    // then does not follow later changes.
    static const TFieldResources resources;
    return resources;
}

QImage TurnedMark(const QImage& picture, double angle)
{
    QImage work = Blank(MarkWorkSize);
    QPainter p(&work);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(MarkWorkSize / 2.0, MarkWorkSize / 2.0);
    p.rotate(angle);
    // With the origin at the centre of the work bitmap, starting at minus half the size turns the
    // picture about its own middle; a 15 pixel mark starts at -7.5. What reaches past the work
    // bitmap is cut off.
    p.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
    return work;
}

// Draws the arc anew under the turned coordinates instead of resampling a bitmap. Positive angles
// turn clockwise: 0 leaves the arc at the top left, 90 brings it to the top right.
QImage TurnedRotateArc(double angle)
{
    QImage work = Blank(MarkWorkSize);
    QPainter p(&work);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(MarkWorkSize / 2.0, MarkWorkSize / 2.0);
    p.rotate(angle);
    DrawRotateArc(p, ArrowPenThin);
    return work;
}

// The number belongs to the caption and is not its place in the list: the first entry carries 1
// and the last one 0. Code that goes from a list index to an anchor has to read the number.
const std::array<TAnchorCaption, 4>& HorzAnchorCaptions()
{
    static const std::array<TAnchorCaption, 4> captions = {{
        {QStringLiteral("von der linken Rand-Markierung"), 1},
        {QStringLiteral("von der Mitte der Rand-Markierung"), 2},
        {QStringLiteral("von der rechten Rand-Markierung"), 3},
        {QStringLiteral("Absolute Position im Bereich"), 0},
    }};
    return captions;
}

// Keeps the same order and numbers as the horizontal table, so 1 is the upper margin mark here and
// the left one there.
const std::array<TAnchorCaption, 4>& VertAnchorCaptions()
{
    static const std::array<TAnchorCaption, 4> captions = {{
        {QStringLiteral("von der oberen Rand-Markierung"), 1},
        {QStringLiteral("von der Mitte der Rand-Markierung"), 2},
        {QStringLiteral("von der unteren Rand-Markierung"), 3},
        {QStringLiteral("Absolute Position im Bereich"), 0},
    }};
    return captions;
}
