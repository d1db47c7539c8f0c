/*
 * Finds out how far an element's pixels change when it moves by part of a pixel, judging those
 * near its outline apart from the rest. TrialPhases hands FirstCoarsePhases a test that draws the
 * element at a phase and at places shifted from it, then compares the pictures through a mask of
 * edge pixels. The drawings share one scratch picture, so each result is copied out before the
 * next.
 */
#include "drawing/PatternStampTrial.h"

#include "drawing/PatternColourMark.h"
#include "drawing/PatternStamps.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QPainter>
#include <QPen>
#include <QRgba64>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

QImage StampEdgePixels(const QPainterPath& outline, double reach, const QSize& size)
{
    QImage edges(size, QImage::Format_Alpha8);
    if (edges.isNull())
        return edges;
    // A new QImage holds undefined pixels, and any value but 0 would count as an edge.
    edges.fill(0);
    AddStampEdgePixels(outline, reach, edges);
    return edges;
}

void AddStampEdgePixels(const QPainterPath& outline, double reach, QImage& edges)
{
    if (edges.isNull())
        return;
    // A band of reach and a pixel each side of the outline: every pixel the outline (or a
    // stroke along it) passes through has its centre within it, so that the band covers it
    // well beyond the smooth edge's last level.
    QPainter painter(&edges);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black);
    // The pen lies centred on the outline, so its width is twice the band: a reach of 1.5 gives 5,
    // or 2.5 pixels each side.
    pen.setWidthF(2 * (std::max(reach, 0.0) + 1));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

TStampTrialMove StampTrialMove(const QImage& a, const QImage& b, const QImage& edges)
{
    TStampTrialMove move;
    const int w = std::min({a.width(), b.width(), edges.width()});
    const int h = std::min({a.height(), b.height(), edges.height()});
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const QRgba64*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgba64*>(b.constScanLine(y));
        const auto* re = edges.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Rounding comes before comparing: channels of 32896 and 32900 both become 128 and
            // count as equal.
            const QRgb pa = ra[x].toArgb32(), pb = rb[x].toArgb32();
            if (pa == pb)
                continue;
            const int d = std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                                    std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb))});
            int& largest = re[x] != 0 ? move.Edges : move.Inside;
            largest = std::max(largest, d);
        }
    }
    return move;
}

// --- the trials of TElementStamps -----------------------------------------------------------------

int TElementStamps::TrialPhases(const TGPPointF& centre)
{
    const TColourMark mark(FGrid);
    const QPointF at = FWorldToPixels.map(QPointF(centre.X, centre.Y));
    const QPointF anchor(FAnchor, FAnchor);
    // The element at c drawn with its centre at phase (from the scratch picture's anchor on).
    const auto drawn = [&](const TGPPointF& c, const QPointF& phase) {
        // Subtracting c's own pixel position lands every place on the same spot: with an anchor of
        // 7 and phase 0.5, an element at x 103.2 shifts by -95.7 to 7.5.
        DrawOnScratch(c, QPoint(0, 0), phase + anchor - FWorldToPixels.map(QPointF(c.X, c.Y)));
        // Gives back the colours this drawing took, so that the next one takes the same and only
        // the move can differ.
        mark.Restore();
        return FScratch.copy();
    };
    TGPGraphicsPath path;
    FGrid.AddElementPath(centre, path);
    const QPainterPath outline = path.ToQPainterPath(FWorldToPixels);
    const double perUnit = std::max(std::hypot(FWorldToPixels.m11(), FWorldToPixels.m12()),
                                    std::hypot(FWorldToPixels.m21(), FWorldToPixels.m22()));
    // The reach exceeds the outline's by the strokes on both sides, hence the half: widths 14 and
    // 10 at 2 pixels a unit give 4.
    const double strokes = std::max(0.0, double(FReach.Width - FGrid.OutlineReach().Width) / 2 * perUnit);
    const auto outlineAt = [&](const QPointF& phase) { return outline.translated(phase + anchor - at); };
    std::vector<TGPPointF> places{centre};
    places.insert(places.end(), FTrialPlaces.begin(), FTrialPlaces.end());
    return FirstCoarsePhases([&](const QPointF& phase, double half) {
        const QImage middle = drawn(centre, phase);
        const QImage edgesHere = StampEdgePixels(outlineAt(phase), strokes, FScratch.size());
        if (middle.isNull() || edgesHere.isNull())
            return false;
        for (std::size_t i = 0; i < places.size(); ++i)
            for (const QPointF move : {QPointF(0, 0), QPointF(half, half), QPointF(half, -half), QPointF(-half, half),
                                       QPointF(-half, -half)}) {
                // The centre unmoved would be compared with itself; other places are compared
                // unmoved too.
                if (i == 0 && move.isNull())
                    continue;
                // The mask joins both positions, as a pixel crossed in either may change;
                // edgesHere stays unchanged for the next move.
                QImage edges = edgesHere;
                AddStampEdgePixels(outlineAt(phase + move), strokes, edges);
                const TStampTrialMove m = StampTrialMove(middle, drawn(places[i], phase + move), edges);
                if (m.Edges > MaxLevels || m.Inside != 0)
                    return false;
            }
        return true;
    });
}
