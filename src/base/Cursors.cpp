/*
 * Draws the program's own cursors with QPainter and keeps them in a table under their numbers.
 * CursorPicture finds the drawing function and hot spot for a name, LoadCursorResource makes a
 * QCursor of them, and the two registering functions at the end put the results into the table
 * that ScreenCursor reads. An unknown name or number gives the normal arrow. The registering
 * functions need a running QGuiApplication and do nothing without one; the table is emptied when
 * the application goes.
 */
#include "base/Cursors.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <initializer_list>

namespace {

// The shapes use fixed coordinates within this square, so another value would crop or pad them,
// not scale them.
constexpr int CursorSize = 32;

// Declared early because Table() and ClearTable() refer to each other.
void ClearTable();

QHash<int, QCursor>& Table()
{
    static QHash<int, QCursor> table;
    // The initializer of a local static runs once, so the clean-up is registered a single time
    // however often Table() is called.
    static const bool cleanUp = [] {
        // Cursor pictures must go before the GUI application does.
        qAddPostRoutine(ClearTable);
        return true;
    }();
    Q_UNUSED(cleanUp);
    return table;
}

void ClearTable()
{
    Table().clear();
}

// Shapes are filled white with a black outline, so that they show on dark and light ground.
void FillOutlined(QPainter& p, const QPainterPath& shape)
{
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(shape);
}

// Lines are drawn black over a white halo.
void StrokeHaloed(QPainter& p, const QPainterPath& lines, qreal width)
{
    p.setBrush(Qt::NoBrush);
    // The white line goes first and is 2 wider, which leaves a rim of 1 on either side of the
    // black one.
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(lines);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(lines);
}

QPainterPath Segments(std::initializer_list<QLineF> lines)
{
    QPainterPath path;
    for (const QLineF& line : lines) {
        // Each moveTo starts a new subpath, so the segments are not joined to each other.
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    return path;
}

QPainterPath RoundedRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

void DrawOpenHand(QPainter& p)
{
    QPainterPath hand = RoundedRect(8, 14, 17, 15, 5);
    const qreal tops[] = {6, 3, 4, 7};
    // The height makes each finger end at y = 20 whatever its top: the first runs from 6 over 14
    // units. That lies inside the palm, so uniting them leaves one outline.
    for (int i = 0; i < 4; ++i)
        hand = hand.united(RoundedRect(8.5 + i * 4, tops[i], 4, 16 - tops[i] + 4, 2));
    QPainterPath thumb = RoundedRect(0, 0, 4, 10, 2);
    // The mapping turns first and moves afterwards: the upper end stays near (4, 15) at the left,
    // while the lower end reaches into the palm.
    thumb = QTransform().translate(4, 15).rotate(-40).map(thumb);
    FillOutlined(p, hand.united(thumb));
    p.setPen(QPen(Qt::black, 1));
    // Draws again the borders between the fingers, which the union has removed; 12.5 is 8.5 plus
    // one finger width of 4.
    p.drawPath(Segments({{12.5, 10, 12.5, 17}, {16.5, 10, 16.5, 17}, {20.5, 10, 20.5, 17}}));
}

void DrawClosedHand(QPainter& p)
{
    QPainterPath hand = RoundedRect(8, 13, 17, 14, 5);
    for (int i = 0; i < 4; ++i)
        hand = hand.united(RoundedRect(8.5 + i * 4, 9, 4, 8, 2));
    hand = hand.united(QTransform().translate(5, 15).rotate(-20).map(RoundedRect(0, 0, 4, 7, 2)));
    FillOutlined(p, hand);
}

// Builds a shaft and an open head. The two points must differ, as the direction is divided by
// their distance. From (16, 16) to (16, 2) with head 5, the barbs start at (19.5, 7) and (12.5,
// 7).
QPainterPath Arrow(QPointF from, QPointF to, qreal head)
{
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    path.moveTo(to - u * head + n * head * 0.7);
    path.lineTo(to);
    path.lineTo(to - u * head - n * head * 0.7);
    return path;
}

void DrawMove(QPainter& p)
{
    const QPointF c(16, 16);
    // The four arrows share one path, so the whole halo lies below the black lines and no arrow's
    // halo covers another arrow.
    QPainterPath lines;
    lines.addPath(Arrow(c, QPointF(16, 2), 5));
    lines.addPath(Arrow(c, QPointF(16, 30), 5));
    lines.addPath(Arrow(c, QPointF(2, 16), 5));
    lines.addPath(Arrow(c, QPointF(30, 16), 5));
    StrokeHaloed(p, lines, 2);
}

void DrawRotate(QPainter& p)
{
    QPainterPath arc;
    const QRectF box(6, 6, 20, 20);
    // Sets the start point; arcTo would otherwise draw a line from the origin to the arc. Angles
    // run counterclockwise from three o'clock, and 60 + 280 ends at 340, leaving a gap of 80
    // degrees.
    arc.arcMoveTo(box, 60);
    arc.arcTo(box, 60, 280);
    // Arrowhead at the end of the arc (at 340°), pointing along the turn.
    const qreal a = qDegreesToRadians(340.0);
    // The sine is subtracted because y grows downwards on screen.
    const QPointF end(16 + 10 * std::cos(a), 16 - 10 * std::sin(a));
    const QPointF along(-std::sin(a), -std::cos(a)); // the way the arc runs, on screen
    const QPointF across(std::cos(a), -std::sin(a));
    arc.moveTo(end - along * 5 + across * 4);
    arc.lineTo(end);
    arc.lineTo(end - along * 5 - across * 4);
    StrokeHaloed(p, arc, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(16, 16), 1.5, 1.5);
}

QPainterPath Pointer()
{
    QPainterPath arrow;
    // The tip at (1, 1) is also the hot spot of the cursors built on this shape; move both
    // together.
    arrow.addPolygon(QPolygonF({{1, 1}, {1, 19}, {5.5, 14.5}, {9, 22}, {12, 20.5}, {8.5, 13.5}, {14.5, 13.5}}));
    arrow.closeSubpath();
    return arrow;
}

void DrawAddObject(QPainter& p)
{
    FillOutlined(p, Pointer());
    FillOutlined(p, RoundedRect(18.5, 18.5, 12, 12, 1.5));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(24.5, 21), QPointF(24.5, 28));
    p.drawLine(QPointF(21, 24.5), QPointF(28, 24.5));
}

void DrawCenter(QPainter& p)
{
    QPainterPath lines = Segments({{16, 3, 16, 29}, {3, 16, 29, 16}});
    lines.addEllipse(QPointF(16, 16), 7, 7);
    StrokeHaloed(p, lines, 1);
}

void DrawMagnifier(QPainter& p, bool plus)
{
    // The handle comes first, so that the filled lens covers its round end.
    StrokeHaloed(p, Segments({{18, 18, 28, 28}}), 4);
    QPainterPath lens;
    lens.addEllipse(QPointF(12, 12), 8.5, 8.5);
    FillOutlined(p, lens);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    if (plus)
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
}

void DrawEditCross(QPainter& p)
{
    // The arms stop 3 units before the centre, which keeps the spot under the hot spot (16, 16)
    // visible.
    StrokeHaloed(p, Segments({{16, 1, 16, 13}, {16, 19, 16, 31}, {1, 16, 13, 16}, {19, 16, 31, 16}}), 1);
}

// An eyedropper with its tip at the bottom left.
void DrawPipette(QPainter& p)
{
    // The pipette is laid out along the x axis with its tip at the origin; this turns it upwards
    // to the right and puts the tip at (3, 29).
    const QTransform turn = QTransform().translate(3, 29).rotate(-45);
    QPainterPath tube = RoundedRect(2, -2.5, 16, 5, 1.5);
    tube.moveTo(0, 0);
    tube.lineTo(2, -1.5);
    tube.lineTo(2, 1.5);
    tube.closeSubpath();
    FillOutlined(p, turn.map(tube.simplified()));
    QPainterPath bulb = RoundedRect(18, -4.5, 9, 9, 4);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::black);
    p.drawPath(turn.map(bulb));
}

// The pointer with a control point square and a sign beside it.
void DrawControlPointer(QPainter& p, char sign)
{
    FillOutlined(p, Pointer());
    FillOutlined(p, RoundedRect(20, 8, 6, 6, 0.5));
    QPainterPath marks;
    // Another sign leaves marks empty, so just the pointer and the square appear.
    switch (sign) {
    case '+': marks = Segments({{18, 24, 28, 24}, {23, 19, 23, 29}}); break;
    case '-': marks = Segments({{18, 24, 28, 24}}); break;
    case 'm':
        marks.addPath(Arrow(QPointF(23, 24), QPointF(16, 24), 3));
        marks.addPath(Arrow(QPointF(23, 24), QPointF(30, 24), 3));
        marks.addPath(Arrow(QPointF(23, 24), QPointF(23, 17), 3));
        marks.addPath(Arrow(QPointF(23, 24), QPointF(23, 31), 3));
        break;
    case 'v':
        marks.addPath(Arrow(QPointF(23, 24), QPointF(23, 16), 3.5));
        marks.addPath(Arrow(QPointF(23, 24), QPointF(23, 31), 3.5));
        break;
    }
    StrokeHaloed(p, marks, 1.6);
}

} // namespace

QPixmap CursorPicture(const QString& resourceName, QPoint* hotSpot)
{
    // The hot spot is in pixels of the finished picture and has to match what the drawing function
    // paints. Lambdas fit the function pointer only as long as they capture nothing.
    struct TEntry {
        const char* name;
        void (*draw)(QPainter&);
        QPoint hotSpot;
    };
    static const TEntry entries[] = {
        {"CR_HANDZU", DrawClosedHand, {16, 16}},
        {"CR_HAND", DrawOpenHand, {16, 16}},
        {"CR_MOVE", DrawMove, {16, 16}},
        {"CR_ROTATE", DrawRotate, {16, 16}},
        {"CR_ADDOBJ", DrawAddObject, {1, 1}},
        {"CR_CENTER", DrawCenter, {16, 16}},
        {"CR_ZOOMIN", [](QPainter& p) { DrawMagnifier(p, true); }, {12, 12}},
        {"CR_ZOOMOUT", [](QPainter& p) { DrawMagnifier(p, false); }, {12, 12}},
        {"CR_EDITCROSS", DrawEditCross, {16, 16}},
        {"CR_PIPETTE", DrawPipette, {3, 28}},
        {"CR_ADDCTRLPTR", [](QPainter& p) { DrawControlPointer(p, '+'); }, {1, 1}},
        {"CR_DELCTRLPTR", [](QPainter& p) { DrawControlPointer(p, '-'); }, {1, 1}},
        {"CR_MOVECTRLPTR", [](QPainter& p) { DrawControlPointer(p, 'm'); }, {1, 1}},
        {"CR_VERTCTRLPTR", [](QPainter& p) { DrawControlPointer(p, 'v'); }, {1, 1}},
    };
    for (const TEntry& e : entries) {
        if (resourceName != QLatin1String(e.name))
            continue;
        QImage image(CursorSize, CursorSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it must be cleared before drawing.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Whole coordinates fall on pixel centres, so that thin lines stay crisp.
        p.translate(0.5, 0.5);
        e.draw(p);
        // Painting has to be finished before the image is converted.
        p.end();
        if (hotSpot)
            *hotSpot = e.hotSpot;
        return QPixmap::fromImage(image);
    }
    // An unknown name gives a null pixmap and leaves hotSpot untouched. The comparison is
    // case-sensitive.
    return QPixmap();
}

QCursor LoadCursorResource(const QString& resourceName)
{
    QPoint hotSpot;
    const QPixmap picture = CursorPicture(resourceName, &hotSpot);
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(picture, hotSpot.x(), hotSpot.y());
}

void RegisterCursor(int number, const QCursor& cursor)
{
    // A number already in the table gets the new cursor in place of the old one.
    Table().insert(number, cursor);
}

QCursor ScreenCursor(int number)
{
    return Table().value(number, QCursor(Qt::ArrowCursor));
}

// Tells a registered cursor from the arrow that ScreenCursor returns as a fallback.
bool CursorRegistered(int number)
{
    return Table().contains(number);
}

void RegisterBaseCursors()
{
    // Pixmaps and cursors need the GUI application; with a plain QCoreApplication, or none at all,
    // the cast gives nullptr.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // The order is tied to the cursor numbers: entry i gets crHandZu + i, so CR_MOVE becomes
    // crHandZu + 2. A new name also needs the loop's limit raised.
    static const char* const names[] = {"CR_HANDZU", "CR_HAND",   "CR_MOVE",    "CR_ROTATE",   "CR_ADDOBJ",
                                        "CR_CENTER", "CR_ZOOMIN", "CR_ZOOMOUT", "CR_EDITCROSS"};
    for (int i = 0; i < 9; ++i)
        RegisterCursor(crHandZu + i, LoadCursorResource(QLatin1String(names[i])));
}

void RegisterCentralCursors()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Registered one by one, so these numbers need not follow one another.
    RegisterCursor(crPipette, LoadCursorResource(QStringLiteral("CR_PIPETTE")));
    RegisterCursor(crAddCtrlPtr, LoadCursorResource(QStringLiteral("CR_ADDCTRLPTR")));
    RegisterCursor(crDelCtrlPtr, LoadCursorResource(QStringLiteral("CR_DELCTRLPTR")));
    RegisterCursor(crMoveCtrlPtr, LoadCursorResource(QStringLiteral("CR_MOVECTRLPTR")));
    RegisterCursor(crVertCtrlPtr, LoadCursorResource(QStringLiteral("CR_VERTCTRLPTR")));
}
