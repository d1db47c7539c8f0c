// The stock animations of the animation control, drawn by the program: a sheet of paper flying
// from a folder into another folder or into the bin, sheets flying out of the bin, a magnifier
// searching a folder or a computer.
#include "base/Win7Animate.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Ties an animation to its resource number, frame count and frame size in pixels. Resource serves
// only as a search key and a return value here; the pictures themselves come from Paint.
struct TStockInfo {
    TCommonAVI Avi;
    int Resource;
    int Frames;
    int Width;
    int Height;
};

// The lookups below take the first row that matches, so both Avi and Resource have to stay unique.
// A new row also needs a case in Paint, or its animation comes out empty.
constexpr TStockInfo StockTable[] = {
    {aviFindFolder, 150, 29, 80, 50},    {aviFindFile, 151, 8, 16, 16},     {aviFindComputer, 152, 8, 16, 16},
    {aviCopyFiles, 160, 31, 272, 60},    {aviCopyFile, 161, 20, 272, 60},   {aviRecycleFile, 162, 23, 272, 60},
    {aviEmptyRecycle, 163, 24, 304, 60}, {aviDeleteFile, 164, 24, 304, 60},
};

const QColor Outline(64, 64, 64);

void DrawFolder(QPainter& p, const QRectF& r)
{
    const qreal tab = r.height() * 0.2;
    QPainterPath back;
    back.moveTo(r.left(), r.top() + tab);
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + r.width() * 0.4, r.top());
    back.lineTo(r.left() + r.width() * 0.5, r.top() + tab);
    back.closeSubpath();
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(214, 160, 32));
    p.drawPath(back);
    p.setBrush(QColor(250, 204, 72));
    p.drawRect(QRectF(r.left(), r.top() + tab, r.width(), r.height() - tab));
}

// Draws a sheet turned by angle degrees about its own centre: the translation comes before the
// rotation, and the rectangle is laid out around the origin. Save and restore keep the opacity and
// the transform from reaching whatever is drawn next.
void DrawSheet(QPainter& p, QPointF centre, qreal size, qreal angle, qreal opacity)
{
    p.save();
    p.setOpacity(opacity);
    p.translate(centre);
    p.rotate(angle);
    const QRectF sheet(-size * 0.38, -size * 0.5, size * 0.76, size);
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(70, 110, 200), 1));
    // Gives five text lines at any size, since the start, the step and the end all scale with it.
    // For size 22 they lie at -6.6, -3.08, 0.44, 3.96 and 7.48, the limit being 8.36.
    for (qreal y = sheet.top() + size * 0.2; y < sheet.bottom() - size * 0.12; y += size * 0.16)
        p.drawLine(QPointF(sheet.left() + size * 0.12, y), QPointF(sheet.right() - size * 0.12, y));
    p.restore();
}

void DrawBin(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(150, 170, 190));
    QPainterPath body;
    body.moveTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.2);
    body.lineTo(r.right() - r.width() * 0.1, r.top() + r.height() * 0.2);
    body.lineTo(r.right() - r.width() * 0.2, r.bottom());
    body.lineTo(r.left() + r.width() * 0.2, r.bottom());
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(120, 140, 165));
    // The lid ends at 0.2 of the height, exactly where the body begins.
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.08, r.width(), r.height() * 0.12));
    p.setPen(QPen(QColor(90, 105, 125), 1));
    for (int i = 1; i < 4; ++i) {
        const qreal x = r.left() + r.width() * (0.2 + 0.15 * i);
        p.drawLine(QPointF(x, r.top() + r.height() * 0.3), QPointF(x, r.bottom() - r.height() * 0.1));
    }
}

void DrawMagnifier(QPainter& p, QPointF centre, qreal radius)
{
    // The handle goes first so that the lens covers its inner end. The lower limit of 1 keeps thin
    // strokes visible: at radius 3 the rim would otherwise be 0.75 wide.
    p.setPen(QPen(QColor(90, 60, 30), std::max(1.0, radius * 0.45), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.6, radius * 1.6));
    p.setPen(QPen(Outline, std::max(1.0, radius * 0.25)));
    p.setBrush(QColor(190, 225, 255, 200));
    p.drawEllipse(centre, radius, radius);
}

void DrawComputer(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.72));
    p.setBrush(QColor(40, 90, 170));
    p.drawRect(QRectF(r.left() + 2, r.top() + 2, r.width() - 4, r.height() * 0.72 - 4));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.78, r.width() * 0.4, r.height() * 0.2));
}

// The point of a flight from a to b in an arc of the given height, t from 0 to 1.
QPointF Flight(QPointF a, QPointF b, qreal t, qreal arc)
{
    // The sine is 0 at both ends, so the flight starts at a and lands on b; it is subtracted
    // because y grows downwards. From (40, 30) to (232, 30) with arc 18, the point at t = 0.5 is
    // (136, 12).
    return QPointF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t - std::sin(std::numbers::pi * t) * arc);
}

using TFramePainter = std::function<void(QPainter& p, qreal t, int frame)>;

// Calls paint once for each frame, on a fresh image, with t as the progress of the whole run and
// frame as the plain index, which the painters use for steady spinning.
TAnimationFrames Render(const TStockInfo& info, const TFramePainter& paint)
{
    TAnimationFrames frames;
    frames.FrameCount = info.Frames;
    frames.Width = info.Width;
    frames.Height = info.Height;
    frames.MicroSecPerFrame = 66666;
    frames.Background = 0xFFFFFFFF;
    for (int i = 0; i < info.Frames; ++i) {
        QImage image(info.Width, info.Height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it must be cleared before anything is drawn on it.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Dividing by Frames - 1 makes the last frame reach t = 1 exactly; a single frame gets 0
        // instead of a division by zero.
        paint(p, info.Frames > 1 ? qreal(i) / (info.Frames - 1) : 0, i);
        p.end();
        frames.Frames.push_back(image);
    }
    return frames;
}

TAnimationFrames Paint(const TStockInfo& info)
{
    switch (info.Avi) {
    case aviCopyFiles:
    case aviCopyFile: {
        const bool many = info.Avi == aviCopyFiles;
        return Render(info, [=](QPainter& p, qreal t, int frame) {
            DrawFolder(p, QRectF(8, 20, 56, 36));
            DrawFolder(p, QRectF(info.Width - 64, 20, 56, 36));
            DrawSheet(p, Flight({40, 30}, {info.Width - 40.0, 30}, t, 18), 22, many ? frame * 24.0 : 0, 1);
            // The second sheet runs half a flight behind the first. With 31 frames it appears at
            // frame 16 and is at the top of its arc when the first one lands.
            if (many && t > 0.5)
                DrawSheet(p, Flight({40, 30}, {info.Width - 40.0, 30}, t - 0.5, 18), 22, frame * 24.0, 1);
        });
    }
    case aviRecycleFile:
        return Render(info, [=](QPainter& p, qreal t, int frame) {
            DrawFolder(p, QRectF(8, 20, 56, 36));
            DrawBin(p, QRectF(info.Width - 56, 14, 44, 44));
            DrawSheet(p, Flight({40, 30}, {info.Width - 34.0, 26}, t, 20), 20, frame * 15.0, 1);
        });
    case aviEmptyRecycle:
        return Render(info, [=](QPainter& p, qreal t, int frame) {
            DrawBin(p, QRectF(12, 14, 44, 44));
            for (int k = 0; k < 3; ++k) {
                // Spaces the three sheets a third of a flight apart and wraps them round: at t =
                // 0.5 sheet 2 is at 0.167. Fading by 1 - tk hides the jump back to the bin.
                const qreal tk = std::fmod(t + k / 3.0, 1.0);
                DrawSheet(p, Flight({34, 26}, {info.Width - 30.0, 20}, tk, 16), 16, frame * 20.0 + k * 40, 1 - tk);
            }
        });
    case aviDeleteFile:
        return Render(info, [=](QPainter& p, qreal t, int frame) {
            DrawFolder(p, QRectF(8, 20, 56, 36));
            // There is no target on the right; the sheet fades to a tenth of its opacity as it
            // flies.
            DrawSheet(p, Flight({40, 30}, {info.Width - 40.0, 30}, t, 14), 22, frame * 10.0, 1 - t * 0.9);
        });
    case aviFindFolder:
        return Render(info, [=](QPainter& p, qreal t, int) {
            DrawFolder(p, QRectF(16, 10, 48, 34));
            // One full turn over the run, so the last frame puts the lens where the first did.
            const qreal angle = 2 * std::numbers::pi * t;
            DrawMagnifier(p, QPointF(40 + std::cos(angle) * 14, 26 + std::sin(angle) * 8), 8);
        });
    case aviFindFile:
    case aviFindComputer: {
        const bool computer = info.Avi == aviFindComputer;
        return Render(info, [=](QPainter& p, qreal t, int) {
            if (computer)
                DrawComputer(p, QRectF(0.5, 0.5, 12, 12));
            else
                DrawSheet(p, QPointF(6, 8), 12, 0, 1);
            const qreal angle = 2 * std::numbers::pi * t;
            DrawMagnifier(p, QPointF(8 + std::cos(angle) * 3, 8 + std::sin(angle) * 3), 3);
        });
    }
    case aviNone: break;
    }
    return TAnimationFrames();
}

} // namespace

int CommonAVIResource(TCommonAVI avi)
{
    for (const TStockInfo& info : StockTable)
        if (info.Avi == avi)
            return info.Resource;
    return 0;
}

// Draws all frames anew on each call. A value without a row in the table, such as aviNone, gives
// an empty result.
TAnimationFrames StockAnimation(TCommonAVI avi)
{
    for (const TStockInfo& info : StockTable)
        if (info.Avi == avi)
            return Paint(info);
    return TAnimationFrames();
}

TAnimationFrames StockAnimationByResource(int resource)
{
    for (const TStockInfo& info : StockTable)
        if (info.Resource == resource)
            return Paint(info);
    return TAnimationFrames();
}
