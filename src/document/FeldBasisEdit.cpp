// The field base: painting step, hit testing, selection marks, editing by deltas, the bounds
// check and the inspector tree node.
#include "document/FeldBasis.h"

#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "document/FieldResources.h"
#include "document/LayoutBasis.h"
#include "document/LayoutView.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpBrush.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// Turns mouse and key input on a placed field into hits, drawn marks and changed geometry.
// Painting starts with BeginPaint, then Paint empties the handle rectangles; DrawSelectionMarks
// fills them again, and HitTest, HighlightHandle and InvalidateMarks read them, so they depend on
// marks having been drawn since the last Paint. MoveBy and ResizeBy change the rectangles directly
// and set check flags, and RecalcBounds later settles size, position and anchored x and y from
// them. A field counts as turned here when FHasHitRegion is set, which selects the corner polygon
// instead of the plain rectangle.
constexpr TRect EmptySlot{-1, -1, -1, -1};

// Hit code of each handle slot 1 to 8.
constexpr int SlotCode[9] = {hcNone,        hcTopLeft, hcTop,        hcTopRight, hcRight,
                             hcBottomRight, hcBottom,  hcBottomLeft, hcLeft};

// Handle slot of a hit code (for highlighting), 0 for none.
int SlotOfCode(int code)
{
    switch (code) {
    case hcTopLeft: return 1;
    case hcTop: return 2;
    case hcTopRight: return 3;
    case hcLeft: return 8;
    case hcRight: return 4;
    case hcBottomLeft: return 7;
    case hcBottom: return 6;
    case hcBottomRight: return 5;
    default: return 0;
    }
}

// The right and bottom edges are excluded, so an empty slot of (-1, -1, -1, -1) can't be hit, not
// even by the point (-1, -1).
bool InHandle(const TRect& r, int x, int y)
{
    return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
}

// The far edges are added up in double, so a large float position doesn't lose the fraction of the
// width before the comparison.
bool InRectInclusive(const TGPRectF& r, double x, double y)
{
    return x >= r.X && x <= double(r.X) + r.Width && y >= r.Y && y <= double(r.Y) + r.Height;
}

// Whether the point lies in the polygon of the four corners by the winding rule, its outline
// included.
bool InCorners(const std::array<TPoint, 4>& c, int x, int y)
{
    int winding = 0;
    for (size_t i = 0; i < 4; ++i) {
        const TPoint& a = c[i];
        const TPoint& b = c[(i + 1) % 4];
        // The sign tells on which side of the edge a to b the point lies. The product is taken in
        // 64 bits, since two differences of 100000 already give 10000000000.
        const qint64 cross = qint64(b.X - a.X) * (y - a.Y) - qint64(x - a.X) * (b.Y - a.Y);
        if (cross == 0 && std::min(a.X, b.X) <= x && x <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= y
            && y <= std::max(a.Y, b.Y))
            return true; // on the outline
        // An edge counts when it crosses the height y, with one end included and the other not, so
        // a corner shared by two edges isn't counted twice. For the square (0,0), (10,0), (10,10),
        // (0,10) and the point (5,5), the right edge has cross 50 and adds 1, the left edge adds
        // nothing, and the result is 1: inside.
        if (a.Y <= y) {
            if (b.Y > y && cross > 0)
                ++winding;
        } else if (b.Y <= y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

QPolygon CornerPolygon(const std::array<TPoint, 4>& c)
{
    QPolygon polygon;
    for (const TPoint& p : c)
        polygon << QPoint(p.X, p.Y);
    return polygon;
}

// A square of side s around the point.
TRect SquareAround(const TPoint& centre, int s)
{
    // Halving in whole numbers puts the spare unit of an odd side to the right and below: side 7
    // around x 100 runs from 97 to 104.
    const int left = centre.X - s / 2;
    const int top = centre.Y - s / 2;
    return TRect{left, top, left + s, top + s};
}

// Logical units per device pixel of a painter (the larger of the two axes).
double UnitsPerPixel(const QPainter& canvas)
{
    // The lengths of the transformed unit vectors give pixels per unit even under a turned
    // painter. At 0.25 pixels per unit the answer is 4, so a 28 pixel handle becomes 112 units. A
    // collapsed transform answers 1 instead of dividing by zero.
    const QTransform t = canvas.combinedTransform();
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    if (!(sx > 0) || !(sy > 0))
        return 1;
    return std::max(1 / sx, 1 / sy);
}

// Turn of a resize arrow in a handle slot of a turned field (degrees, clockwise on screen).
double ArrowTurn(int slot, double display)
{
    // Opposite slots share a turn because the arrow points both ways. The display angle is
    // subtracted because it counts counter-clockwise: slot 3 on a field shown at 30 degrees gets
    // 45 - 30 = 15.
    switch (slot) {
    case 1:
    case 5: return -display - 45;
    case 3:
    case 7: return 45 - display;
    case 4:
    case 8: return -display - 90;
    default: return -display; // 2 and 6
    }
}

} // namespace

// --- painting -----------------------------------------------------------------------------------------

TGraphicsState TFeldBasis::BeginPaint(TGPGraphics& graphics)
{
    // The geometry must be current before the centre is read, and the state saved before the
    // origin moves, so that restoring it undoes the move. A field rectangle at (100, 50) of 200 by
    // 80 puts the origin at (200, 90) and gives the paint rectangle (-100, -40, 200, 80). The turn
    // isn't applied here.
    UpdateGeometry();
    const TGraphicsState state = graphics.Save();
    const TGPPointF centre = RectFCenter(FFieldRect);
    graphics.TranslateTransform(centre.X, centre.Y);
    FPaintRect = TGPRectF{-FFieldRect.Width / 2, -FFieldRect.Height / 2, FFieldRect.Width, FFieldRect.Height};
    return state;
}

void TFeldBasis::Paint(TGPGraphics& graphics)
{
    // From here until the marks are drawn again, HitTest can find the body but no handle.
    FHandles.fill(EmptySlot);
    if (FieldDraftPaint)
        graphics.FillRectangle(FieldResources().DraftBrush.get(), FPaintRect);
    else
        PaintShadow(graphics);
}

void TFeldBasis::Invalidate() const
{
    if (FView)
        FView->InvalidateSheetRect(FBounds);
}

std::array<TGPPointF, 8> TFeldBasis::MarkPoints() const
{
    std::array<TGPPointF, 8> points;
    for (size_t i = 0; i < 4; ++i) {
        const TPoint& a = FCorners[i];
        const TPoint& b = FCorners[(i + 1) % 4];
        // Corners go to the even indexes and edge middles to the odd ones, the same clockwise
        // order as the handle slots.
        points[2 * i] = TGPPointF{float(a.X), float(a.Y)};
        points[2 * i + 1] = TGPPointF{(float(a.X) + float(b.X)) / 2, (float(a.Y) + float(b.Y)) / 2};
    }
    return points;
}

void TFeldBasis::InvalidateMarks(bool drawnOnly) const
{
    if (!FView)
        return;
    // Pixels an arrow turned with the field or a mark's smoothing reaches beyond its handle.
    constexpr int ArrowRoom = 8;
    bool drawn = false;
    for (const TRect& h : FHandles) {
        // When marks are about to be shown, each rectangle is skipped, so the code falls through
        // to the mark points below. Otherwise just the empty slots are passed over.
        if (!drawnOnly || h.Right <= h.Left || h.Bottom <= h.Top)
            continue;
        drawn = true;
        FView->InvalidateSheetRectBy(
            TGPRectF{float(h.Left), float(h.Top), float(h.Right - h.Left), float(h.Bottom - h.Top)}, ArrowRoom);
    }
    if (drawn)
        return;
    for (const TGPPointF& p : MarkPoints())
        FView->InvalidateSheetRect(TGPRectF{p.X, p.Y, 0, 0});
}

void TFeldBasis::DrawEditOutline(bool)
{
    if (!FSelected)
        return;
    if (!FHasHitRegion) {
        Invalidate();
        return;
    }
    TPageMapping mapping(FView);
    QPainter* canvas = mapping.Painter();
    if (!canvas)
        return;
    canvas->save();
    canvas->setRenderHint(QPainter::Antialiasing, false);
    // The inverted blue pen flips the red and green of what lies beneath: white turns blue, black
    // turns yellow. A second call with unchanged corners flips them back, so the corners mustn't
    // change between drawing and removing. Antialiasing is off because blended edge pixels
    // wouldn't restore exactly.
    canvas->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QPen pen(QColor(0, 0, 255), 0, Qt::DotLine);
    pen.setCosmetic(true);
    canvas->setPen(pen);
    canvas->setBrush(Qt::NoBrush);
    canvas->drawPolygon(CornerPolygon(FCorners));
    canvas->restore();
}

// --- hit testing --------------------------------------------------------------------------------------

int TFeldBasis::HitTest(int x, int y) const
{
    // A locked field answers hcLocked for any point, even one far outside it, so this result alone
    // doesn't show that the field was hit.
    if (FLocked)
        return hcLocked;
    // For an unturned field the body comes before the handles. The handles adjoin the rectangle
    // from outside, so a point on the shared edge moves the field rather than resizing it.
    if (!FHasHitRegion && InRectInclusive(FFieldRect, x, y))
        return hcBody;
    int slot = 0;
    for (int i = 1; i <= 8 && !slot; ++i)
        if (InHandle(FHandles[size_t(i - 1)], x, y))
            slot = i;
    // For a turned field the handles were tried first, because its arrows are centred on the
    // outline and cover part of the body.
    if (!slot)
        return FHasHitRegion && InCorners(FCorners, x, y) ? hcBody : hcNone;
    // Odd slots are the corners. Edge slots may still hold rectangles from before rotate mode was
    // switched on, and those answer nothing.
    if (FRotateMode)
        return slot % 2 == 1 ? hcRotate : hcNone;
    return SlotCode[slot];
}

bool TFeldBasis::ContainsPoint(int x, int y, const TLayoutBereich* area) const
{
    // A null area skips this test and the point is compared with the field's geometry alone.
    if (area && area != FArea)
        return false;
    return FHasHitRegion ? InCorners(FCorners, x, y) : InRectInclusive(FFieldRect, x, y);
}

bool TFeldBasis::InsideRect(const TGPRectF& rect) const
{
    if (!FHasHitRegion)
        return RectFInside(FFieldRect, rect);
    // Touching is enough here, so a band that crosses one corner of a turned field already selects
    // it. The band is rounded to whole units like the corners it is compared with.
    QPainterPath region;
    region.setFillRule(Qt::WindingFill);
    region.addPolygon(QPolygonF(CornerPolygon(FCorners)));
    region.closeSubpath();
    const QRectF r(GpRound(rect.X), GpRound(rect.Y), GpRound(rect.Width), GpRound(rect.Height));
    return region.intersects(r);
}

// --- selection marks ----------------------------------------------------------------------------------

void TFeldBasis::DrawMark(QPainter& canvas, const QImage& picture, const TRect& r) const
{
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Drawing the same picture into the same rectangle again removes it, which HighlightHandle
    // relies on to swap arrows.
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.drawImage(QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), picture);
    canvas.restore();
}

// Draws into the recorded handle rectangle, so the slot must have been filled before the call.
void TFeldBasis::DrawArrowAt(QPainter& canvas, int slot, bool highlighted) const
{
    const TFieldResources& res = FieldResources();
    const QImage arrow =
        TurnedMark(highlighted ? res.AnchorSizeO : res.AnchorSizeN, ArrowTurn(slot, GetDisplayAngle()));
    DrawMark(canvas, arrow, FHandles[size_t(slot - 1)]);
}

void TFeldBasis::DrawSelectionMarks(QPainter& canvas)
{
    // The arrows drawn below are the normal ones, so a remembered highlight would make
    // HighlightHandle erase a picture that isn't there.
    FHighlighted = 0;
    const TFieldResources& res = FieldResources();
    const double k = UnitsPerPixel(canvas);
    const float x = FFieldRect.X, y = FFieldRect.Y, w = FFieldRect.Width, h = FFieldRect.Height;
    const double display = GetDisplayAngle();
    if (FRotateMode) {
        const int s = GpRound(28 * k);
        // The arcs sit diagonally outside the corners, half a side away on both axes. The offset
        // is applied before turning, so it follows the field's own axes.
        const float hs = s / 2.0f;
        const TGPPointF centres[4] = {
            {x - hs, y - hs}, {x + w + hs, y - hs}, {x + w + hs, y + h + hs}, {x - hs, y + h + hs}};
        const double turns[4] = {0, 90, 180, -90};
        for (int i = 0; i < 4; ++i) {
            TRect& slot = FHandles[size_t(2 * i)]; // slots 1, 3, 5, 7
            slot = SquareAround(RotatePoint(centres[i].X, centres[i].Y), s);
            DrawMark(canvas, TurnedRotateArc(turns[i] - display), slot);
            // Clearing the edge slots keeps resize handles from an earlier drawing from being hit
            // or repainted in rotate mode.
            FHandles[size_t(2 * i + 1)] = EmptySlot;
        }
        return;
    }
    if (!FHasHitRegion) {
        const int s = GpRound(14 * k);
        const int midX = GpRound((w - s) / 2 + x), midY = GpRound((h - s) / 2 + y);
        // The marks lie outside and touch the rectangle. With x 100, width 200 and s 14, the left
        // marks start at 86, the middle ones at 193 and the right ones at 300.
        const int left = GpRound(x - s), top = GpRound(y - s), right = GpRound(x + w), bottom = GpRound(y + h);
        const TPoint origins[8] = {{left, top},     {midX, top},    {right, top},   {right, midY},
                                   {right, bottom}, {midX, bottom}, {left, bottom}, {left, midY}};
        const QImage& picture = FLocked ? res.GroupMark : res.NormMark;
        for (size_t i = 0; i < 8; ++i) {
            FHandles[i] = TRect{origins[i].X, origins[i].Y, origins[i].X + s, origins[i].Y + s};
            DrawMark(canvas, picture, FHandles[i]);
        }
        return;
    }
    // Turned: handles at the corners and edge middles of the unrotated rectangle, turned with it;
    // a locked field's moved outwards by half their size.
    const int s = GpRound((FLocked ? 14 : 28) * k);
    const float o = FLocked ? s / 2.0f : 0;
    const TGPPointF centres[8] = {{x - o, y - o},         {x + w / 2, y - o},     {x + w + o, y - o},
                                  {x + w + o, y + h / 2}, {x + w + o, y + h + o}, {x + w / 2, y + h + o},
                                  {x - o, y + h + o},     {x - o, y + h / 2}};
    for (int i = 0; i < 8; ++i) {
        FHandles[size_t(i)] = SquareAround(RotatePoint(centres[i].X, centres[i].Y), s);
        if (FLocked)
            DrawMark(canvas, res.GroupMark, FHandles[size_t(i)]);
        else
            DrawArrowAt(canvas, i + 1, false);
    }
}

void TFeldBasis::ShowSelectionMarks()
{
    TPageMapping mapping(FView);
    if (QPainter* canvas = mapping.Painter())
        DrawSelectionMarks(*canvas);
}

void TFeldBasis::HighlightHandle(int code)
{
    // Only unlocked turned fields outside rotate mode show arrows; the other marks have no
    // highlighted picture.
    if (!FHasHitRegion || FLocked || FRotateMode)
        return;
    const int slot = SlotOfCode(code);
    if (slot == FHighlighted)
        return;
    TPageMapping mapping(FView);
    QPainter* canvas = mapping.Painter();
    if (!canvas)
        return;
    // Exclusive-or drawing needs two steps: drawing the highlighted arrow again erases it, then
    // the normal one takes its place. The new slot is swapped the other way round. This works only
    // while the marks drawn by DrawSelectionMarks still stand on the view.
    if (FHighlighted) {
        DrawArrowAt(*canvas, FHighlighted, true);
        DrawArrowAt(*canvas, FHighlighted, false);
    }
    if (slot) {
        DrawArrowAt(*canvas, slot, false);
        DrawArrowAt(*canvas, slot, true);
    }
    // Stored after the drawing, so the early return without a painter leaves it matching what the
    // view shows.
    FHighlighted = std::uint8_t(slot);
}

void TFeldBasis::SetSelected(bool on)
{
    FSelected = on;
    if (on)
        FRotateMode = false;
}

// --- editing by deltas ------------------------------------------------------------------------------

void TFeldBasis::MoveBy(float dx, float dy)
{
    if (dx == 0 && dy == 0)
        return;
    FNeedsBoundsCheck = true;
    // With a far anchor x counts leftwards from the right margin, so a move of 30 to the right
    // turns x 100 into 70, while the rectangles below shift by the plain delta.
    FX += FHAnchor == anFar ? -dx : dx;
    FY += FVAnchor == anFar ? -dy : dy;
    // Rectangles and rotation centre must shift together; a centre left behind would swing the
    // corners of a turned field elsewhere. The area's limits aren't applied until RecalcBounds.
    OffsetRectF(FFieldRect, dx, dy);
    OffsetRectF(FUnrotRect, dx, dy);
    FRotCenter.X += dx;
    FRotCenter.Y += dy;
    UpdateCorners();
    UpdateTreeNode();
}

void TFeldBasis::ResizeBy(int edges, float dx, float dy)
{
    if (dx == 0 && dy == 0)
        return;
    FNeedsBoundsCheck = true;
    double ddx = dx, ddy = dy;
    if (FRotated) {
        // Into the field's own axes: turned by minus the angle.
        const double c = std::cos(-FAngle), s = std::sin(-FAngle);
        ddx = c * dx - s * dy;
        ddy = s * dx + c * dy;
    }
    if (ddx != 0) {
        // Moving the left edge changes x and width by opposite amounts so the right edge stays: x
        // 100 and width 200 with a delta of 30 give 130 and 170. Left wins if both bits are set.
        // The width may turn negative during a drag; RecalcBounds turns it round.
        if (edges & reLeft) {
            FFieldRect.X += float(ddx);
            FFieldRect.Width -= float(ddx);
        } else if (edges & reRight) {
            FFieldRect.Width += float(ddx);
        }
    }
    if (ddy != 0) {
        if (edges & reTop) {
            FFieldRect.Y += float(ddy);
            FFieldRect.Height -= float(ddy);
        } else if (edges & reBottom) {
            FFieldRect.Height += float(ddy);
        }
    }
    FUnrotRect = FFieldRect;
    // Resizing by hand ends the automatic size, but just for the axis whose edges were named; the
    // other keeps its flag and its anchored position.
    if (edges & (reLeft | reRight)) {
        FAutoWidth = false;
        FX = FUnrotRect.X; // the absolute left until RecalcBounds anchors it again
        FWidth = FUnrotRect.Width;
    }
    if (edges & (reTop | reBottom)) {
        FAutoHeight = false;
        FY = FUnrotRect.Y;
        FHeight = FUnrotRect.Height;
    }
    // The rotation centre is deliberately still the old one, so the edges that weren't dragged
    // keep their place on the sheet. RecalcBounds finds the new centre.
    UpdateCorners();
    ResetTextCache();
    SizeChanged();
    UpdateTreeNode();
    FNeedsSizeCheck = true;
}

// Works on the field rectangle, not on the turned corners. The right and bottom limits come last
// and therefore win: a field 1200 wide in an area from 0 to 1000 ends at x -200.
void TFeldBasis::PushBackIntoArea()
{
    if (!FArea)
        return;
    const TGPRectF& a = FArea->WorkRect();
    TGPRectF& r = FFieldRect;
    if (r.X < a.X)
        r.X = a.X;
    if (r.Y < a.Y)
        r.Y = a.Y;
    if (r.X + r.Width > a.X + a.Width)
        r.X = a.X + a.Width - r.Width;
    if (r.Y + r.Height > a.Y + a.Height)
        r.Y = a.Y + a.Height - r.Height;
}

void TFeldBasis::RecalcBounds()
{
    if (!FNeedsBoundsCheck)
        return;
    FNeedsBoundsCheck = false;
    if (FNeedsSizeCheck) {
        TGPRectF& r = FFieldRect;
        // A resized turned field was still turned about its old centre. Its rectangle is restated
        // about the new one, or UpdateGeometry would make it jump. With sine 1 and cosine 0, a
        // rectangle (0, 0, 100, 40) widened by 20 has corners (70, -30) and (30, 90); the new
        // centre is (50, 30), and turning back gives (-10, 10, 120, 40).
        if (FHasHitRegion) {
            // The field rectangle from the corners, turned back about the centre of their bounds.
            const double cx = FBounds.X + FBounds.Width / 2.0, cy = FBounds.Y + FBounds.Height / 2.0;
            auto back = [&](const TPoint& p) {
                const double dx = p.X - cx, dy = p.Y - cy;
                return TGPPointF{float(cx + FCos * dx + FSin * dy), float(cy - FSin * dx + FCos * dy)};
            };
            const TGPPointF a = back(FCorners[0]), b = back(FCorners[2]);
            r = TGPRectF{a.X, a.Y, b.X - a.X, b.Y - a.Y};
            FRotCenter = TGPPointF{float(cx), float(cy)};
        }
        // An edge dragged past its opposite leaves a negative size: x 300 with width -50 becomes x
        // 250 with width 50.
        if (r.Width < 0) {
            r.X += r.Width;
            r.Width = -r.Width;
        }
        if (r.Height < 0) {
            r.Y += r.Height;
            r.Height = -r.Height;
        }
        // A side of 20 or less is replaced, not raised to 20: it becomes 500 for a new field and
        // 10 for a loaded one, while 21 stays.
        const float minimum = FNewField ? NewFieldSize : LoadedFieldSize;
        float w = r.Width <= MinFieldSize ? minimum : r.Width;
        float h = r.Height <= MinFieldSize ? minimum : r.Height;
        if (FEqualSides)
            w = h = std::max(w, h);
        if (FArea) {
            // Margins larger than the area leave no usable size: the field keeps the smallest.
            const TGPRectF u = UsableRect();
            w = std::min(w, std::max(u.Width, LoadedFieldSize));
            h = std::min(h, std::max(u.Height, LoadedFieldSize));
            if (FEqualSides)
                w = h = std::max(w, h);
        }
        r.Width = w;
        r.Height = h;
        FWidth = w;
        FHeight = h;
        // The size must be final first, since the right and bottom limits use it. Then the
        // absolute left and top become x and y by the anchors, replacing the absolute values
        // ResizeBy stored.
        PushBackIntoArea();
        FX = XOfLeft(r.X);
        FY = YOfTop(r.Y);
        SizeChanged();
        ResetTextCache();
    } else {
        // After a mere move the size and the text cache stay untouched; just the position is
        // brought back and anchored.
        PushBackIntoArea();
        FX = XOfLeft(FFieldRect.X);
        FY = YOfTop(FFieldRect.Y);
    }
    // Rebuilds rectangles, centre, corners and bounds from the anchored values, so x and y must be
    // settled before this call.
    UpdateGeometry();
    UpdateTreeNode();
    FNeedsSizeCheck = false;
}

// --- inspector tree -----------------------------------------------------------------------------------

QString TFeldBasis::TreeNodeText() const
{
    const QString content = GetContentText();
    if (!content.isEmpty())
        return content;
    const QString caption = FType == ftForm ? GetTypeName() : QStringLiteral("Position");
    return caption + QStringLiteral(": ") + MMText(GetLeft(), 1) + QStringLiteral(" / ") + MMText(GetTop(), 1);
}

void TFeldBasis::UpdateTreeNode()
{
    if (!FTreeNode)
        return;
    FTreeNode->SetText(TreeNodeText());
    FTreeNode->SetData(this);
    // The selected image goes by FSelected, so SetSelected has to run before this for the node to
    // show the change. A field without an area gets image 0.
    FTreeNode->SetImageIndex(FSelected ? SelectedNodeImage : FArea ? FArea->IconIndex : 0);
}

void TFeldBasis::MarkSelectedNode(bool select)
{
    if (FTreeNode) {
        // With select false the node gets the selected image but its own selection in the tree is
        // left alone.
        if (select)
            FTreeNode->SetSelected(true);
        FTreeNode->SetImageIndex(SelectedNodeImage);
    }
    InvalidateMarks(false);
}

void TFeldBasis::Deselect()
{
    if (FTreeNode) {
        FTreeNode->SetSelected(false);
        // Leaves FSelected as it is; if that is still set, the next UpdateTreeNode brings the
        // selected image back.
        FTreeNode->SetImageIndex(FArea ? FArea->IconIndex : 0);
    }
    // The recorded handle rectangles tell where the marks stand, so this has to come before a
    // Paint empties them; after that the mark points are used.
    InvalidateMarks(true);
}
