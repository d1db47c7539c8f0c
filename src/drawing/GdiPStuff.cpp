// The drawing context, the shared drawing objects and the path, region and transform helpers.
#include "drawing/GdiPStuff.h"

#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

// --- print targets --------------------------------------------------------------------------

TPagedPrintTarget::TPagedPrintTarget(QPagedPaintDevice* device) : FDevice(device)
{
    // A painter exists only after a successful begin. With a null device or a failed begin it
    // stays null, and PagePainter and NewPage report that to the caller.
    if (device) {
        FPainter = std::make_unique<QPainter>();
        if (!FPainter->begin(device))
            FPainter.reset();
    }
}

TPagedPrintTarget::~TPagedPrintTarget()
{
    // Ending the painter finishes the output, so the device must still exist here; the target does
    // not delete it.
    if (FPainter)
        FPainter->end();
}

QPainter* TPagedPrintTarget::PagePainter()
{
    // The painter stays owned by the target and must not be used after it is gone.
    return FPainter.get();
}
int TPagedPrintTarget::ResolutionX() const
{
    // The 0 for a missing device makes SetUp fall back to 96.
    return FDevice ? FDevice->logicalDpiX() : 0;
}
int TPagedPrintTarget::ResolutionY() const
{
    return FDevice ? FDevice->logicalDpiY() : 0;
}
bool TPagedPrintTarget::NewPage()
{
    return FDevice && FPainter && FDevice->newPage();
}

// --- drawing context ------------------------------------------------------------------------

int ScreenPixelsPerInch()
{
    // Only a GUI application has screens; under a plain QCoreApplication the cast yields null and
    // the fallback of 96 is used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const int dpi = int(std::lround(screen->logicalDotsPerInchX()));
            if (dpi > 0)
                return dpi;
        }
    }
    return 96;
}

void TMyGraphics::SetUp(bool clear, bool pixelUnit, int dpi)
{
    if (dpi <= 0)
        dpi = 96;
    // An inch has 25.4 mm, so 96 dpi gives about 0.2646 mm per pixel.
    MMPerPixel = float(25.4 / dpi);
    SetResolution(float(dpi), float(dpi));
    if (pixelUnit)
        SetPageUnit(TUnit::Pixel);
    else {
        // Millimetres scaled by the size of one pixel make one drawing unit equal one pixel at
        // this resolution, so coordinates mean the same in both unit modes.
        SetPageUnit(TUnit::Millimeter);
        SetPageScale(MMPerPixel);
    }
    SetTextRenderingHint(TTextRenderingHint::AntiAlias);
    SetSmoothingMode(TSmoothingMode::AntiAlias);
    if (clear)
        Clear(0xFFFFFFFF);
}

std::unique_ptr<TMyGraphics> TMyGraphics::CreateCanvas(QPainter* Canvas, bool Clear, bool PixelUnit)
{
    std::unique_ptr<TMyGraphics> g(new TMyGraphics(Canvas, false));
    g->SetUp(Clear, PixelUnit, ScreenPixelsPerInch());
    return g;
}

std::unique_ptr<TMyGraphics> TMyGraphics::CreatePrinter(TPrintTarget& Printer, bool Clear)
{
    std::unique_ptr<TMyGraphics> g(new TMyGraphics(Printer.PagePainter(), Printer.PageTransform()));
    const int dpi = Printer.ResolutionX();
    // SetUp applies the horizontal resolution to both axes, so the vertical one can only be set
    // after it. MMPerPixel keeps the horizontal value.
    g->SetUp(Clear, false, dpi);
    // Vertical units follow the printer's own vertical resolution.
    if (Printer.ResolutionY() > 0 && dpi > 0)
        g->SetResolution(float(dpi), float(Printer.ResolutionY()));
    return g;
}

std::unique_ptr<TMyGraphics> TMyGraphics::CreateBitmap(TGPBitmap* Bitmap)
{
    std::unique_ptr<TMyGraphics> g(new TMyGraphics(Bitmap));
    // SetUp is not called here: the bitmap keeps its contents and resolution, and the text and
    // smoothing settings stay at their defaults. MMPerPixel comes from the screen, not from the
    // bitmap.
    g->MMPerPixel = float(25.4 / ScreenPixelsPerInch());
    g->SetPageUnit(TUnit::Pixel);
    return g;
}

// --- shared objects -------------------------------------------------------------------------

TGPPen* SharedPen = nullptr;
// These pointers are null until TSharedObjects is constructed. The objects are changeable and
// shared by all callers, so code that uses the pen or this brush should set what it needs just
// before drawing.
TGPSolidBrush* SharedBrush = nullptr;
TGPSolidBrush* SharedBlackBrush = nullptr;
TGPSolidBrush* SharedWhiteBrush = nullptr;
TGPSolidBrush* SharedGreyBrush = nullptr;
TGPHatchBrush* SharedCheckerBrush = nullptr;
TGPStringFormat* SharedTrimFormat = nullptr;
TGPStringFormat* SharedCenterFormat = nullptr;
TGPStringFormat* SharedTypographicFormat = nullptr;
TGPFontFamily* ArialFamily = nullptr;
TGPImageAttributes* SharedGreyAttributes = nullptr;

// Rows are the source channels and columns the results, so red, green and blue each receive the
// same weighted sum. The weights add up to 1, which keeps white white; pure red of 255 becomes
// about 77 in every channel. Alpha passes through unchanged.
TColorMatrix GreyColorMatrix()
{
    TColorMatrix m;
    for (int i = 0; i < 3; ++i) {
        m.m[0][i] = 0.3f;
        m.m[1][i] = 0.59f;
        m.m[2][i] = 0.11f;
    }
    m.m[3][3] = 1;
    m.m[4][4] = 1;
    return m;
}

namespace {

// Makes the shared objects when the program starts, in this order, and frees them at its end.
struct TSharedObjects {
    TSharedObjects()
    {
        SharedPen = new TGPPen(0xFF000000, 1);
        SharedBrush = new TGPSolidBrush(0xFF000000);
        SharedBlackBrush = new TGPSolidBrush(0xFF000000);
        SharedWhiteBrush = new TGPSolidBrush(0xFFFFFFFF);
        SharedGreyBrush = new TGPSolidBrush(ColorToARGB(0x808080));
        SharedCheckerBrush = new TGPHatchBrush(THatchStyle::LargeCheckerBoard, 0xFFA9A9A9, 0xFFC0C0C0);
        SharedTrimFormat = new TGPStringFormat(0, LangNeutral);
        SharedTrimFormat->SetTrimming(TStringTrimming::Word);
        SharedCenterFormat = new TGPStringFormat(0);
        SharedCenterFormat->SetAlignment(TStringAlignment::Center);
        SharedCenterFormat->SetLineAlignment(TStringAlignment::Center);
        // The release hands ownership to the raw pointer, which the destructor deletes.
        SharedTypographicFormat = TGPStringFormat::GenericTypographic().release();
        ArialFamily = new TGPFontFamily(QStringLiteral("Arial"));
        SharedGreyAttributes = new TGPImageAttributes();
        const TColorMatrix grey = GreyColorMatrix();
        SharedGreyAttributes->SetColorMatrix(&grey);
    }
    // The objects are deleted in the reverse of the order in which they were made.
    ~TSharedObjects()
    {
        delete SharedGreyAttributes;
        delete ArialFamily;
        delete SharedTypographicFormat;
        delete SharedCenterFormat;
        delete SharedTrimFormat;
        delete SharedCheckerBrush;
        delete SharedGreyBrush;
        delete SharedWhiteBrush;
        delete SharedBlackBrush;
        delete SharedBrush;
        delete SharedPen;
        SharedPen = nullptr;
    }
};

// Its construction at program start fills the pointers. The order between source files is not
// fixed by the language, so static initialisers elsewhere must not count on them.
const TSharedObjects SharedObjects;

} // namespace

void SetSharedPenARGB(ARGB Color, TDashStyle DashStyle, float Width)
{
    // Colour, width, dash style and dash cap are set together, so nothing of these remains from
    // the previous user. Other pen properties, such as the alignment, are left as they are.
    SharedPen->SetColor(Color);
    SharedPen->SetWidth(Width);
    SharedPen->SetDashStyle(DashStyle);
    SharedPen->SetDashCap(TDashCap::Flat);
}

void SetSharedPen(TColor Color, TDashStyle DashStyle, float Width)
{
    SetSharedPenARGB(ColorToARGB(Color), DashStyle, Width);
}

// --- path, region and transform operations --------------------------------------------------

void PathToGdiPath(QPainterPath& DC, const TGPGraphicsPath& Path)
{
    using namespace PathPointType;
    // The target is replaced, not added to, so whatever it held before is lost.
    DC = QPainterPath();
    const auto& pts = Path.Points();
    const auto& types = Path.Types();
    const size_t n = pts.size();
    // Each point, control points included, is snapped to whole units.
    auto rounded = [&](size_t i) { return QPointF(GpRound(pts[i].X), GpRound(pts[i].Y)); };
    for (size_t i = 0; i < n; ++i) {
        // The type byte also carries flags such as CloseSubpath, so the kind must be masked out
        // before comparing.
        const std::uint8_t kind = types[i] & TypeMask;
        size_t last = i;
        if (kind == Start)
            DC.moveTo(rounded(i));
        else if (kind == Line)
            DC.lineTo(rounded(i));
        else if (kind == Bezier) {
            // A Bézier takes this point and the next two; a triple cut off at the end is left out.
            if (i + 2 >= n)
                break;
            // With i = 1 the curve uses points 1, 2 and 3; i then becomes 3 and the loop goes on
            // with point 4.
            DC.cubicTo(rounded(i), rounded(i + 1), rounded(i + 2));
            last = i + 2;
        }
        // The closing flag sits on the last point of a segment, which for a Bézier is the third
        // one and not the point at i.
        if (types[last] & CloseSubpath)
            DC.closeSubpath();
        i = last;
    }
}

TStatus FlattenedPathBounds(const TGPGraphicsPath& Path, TGPRectF& Bounds)
{
    // The work happens on a copy because Outline replaces the curves by short lines. The bounds
    // then fit the drawn shape instead of control points that may lie far outside it.
    TGPGraphicsPath copy(Path);
    const TStatus s = copy.Outline(nullptr, 0.25f);
    if (s != TStatus::Ok)
        return s;
    return copy.GetBounds(Bounds);
}

TStatus PathOutline(const TGPGraphicsPath& Path, TGPGraphicsPath& Result, bool First, float Width)
{
    // The shared pen takes on this width too, so callers that draw with it afterwards must set
    // their own.
    SharedPen->SetWidth(Width);
    // A plain pen of the width: whatever dash style or alignment a renderer left on the
    // shared pen must not cut the outline.
    TGPPen pen(0xFF000000, Width);
    // Copying first leaves Path untouched and lets Result be the same object as Path. If a step
    // fails, Result keeps its old contents.
    TGPGraphicsPath copy(Path);
    // Widening turns the line into a band reaching half the width to either side. For a simple
    // closed figure the band has two borders, which Outline leaves as separate figures.
    TStatus s = copy.Widen(&pen, nullptr, 0.25f);
    if (s == TStatus::Ok)
        s = copy.Outline(nullptr, 0.25f);
    if (s != TStatus::Ok)
        return s;
    TGPGraphicsPathIterator it(&copy);
    TGPGraphicsPath first, second;
    bool closed = false;
    it.NextSubpath(&first, closed);
    const bool hasSecond = it.NextSubpath(&second, closed) > 0;
    Result.Reset();
    // When the band has just one figure, that one is returned even if the second was asked for.
    return Result.AddPath(!First && hasSecond ? second : first, false);
}

TStatus PathOutlineInner(const TGPGraphicsPath& Path, TGPGraphicsPath& Result, bool Inner, float Width)
{
    // Inner picks the second figure of the outline, which is why the flag is inverted.
    return PathOutline(Path, Result, !Inner, Width);
}

namespace {

// The sides of the rectangle a point lies beyond: 1 left, 2 right, 4 above, 8 below.
unsigned SidesBeyond(const QRectF& keep, double x, double y)
{
    // Sides combine as bits: a point to the left and above gives 1 + 4 = 5, and a point within the
    // rectangle or on its edge gives 0.
    return (x < keep.left() ? 1u : 0u) | (x > keep.right() ? 2u : 0u) | (y < keep.top() ? 4u : 0u)
        | (y > keep.bottom() ? 8u : 0u);
}

} // namespace

QPainterPath PathNear(const QPainterPath& Path, const QRectF& Keep)
{
    QPainterPath result;
    result.setFillRule(Path.fillRule());
    const int n = Path.elementCount();
    // A run of elements beyond a side (those of runSides) waits to be replaced by a line to its
    // end; any of its points lies in the half-plane beyond that side, and so does the line.
    unsigned runSides = 0;
    QPointF runEnd, current;
    const auto endRun = [&] {
        // The whole run collapses into one line to its last point, so the next segment starts
        // where it did in the original path.
        if (runSides)
            result.lineTo(runEnd);
        runSides = 0;
    };
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = Path.elementAt(i);
        if (e.isMoveTo()) {
            // A pending run belongs to the figure that ends here and must be written before the
            // new figure starts.
            endRun();
            result.moveTo(e.x, e.y);
            current = QPointF(e.x, e.y);
            continue;
        }
        // Qt stores a cubic curve as three elements: the first control point as the curve element,
        // then the second control point and the end.
        const bool curve = e.isCurveTo() && i + 2 < n;
        const QPainterPath::Element last = curve ? Path.elementAt(i + 2) : e;
        // A segment may be replaced only if all its points lie beyond one common side; a curve
        // stays within the hull of its control points, so it cannot reach back. From sides 5 to
        // sides 1 leaves 1. From left (1) to right (2) leaves 0, and the segment is kept because
        // it may cross the rectangle.
        unsigned sides = SidesBeyond(Keep, current.x(), current.y()) & SidesBeyond(Keep, e.x, e.y)
            & SidesBeyond(Keep, last.x, last.y);
        if (curve)
            sides &= SidesBeyond(Keep, Path.elementAt(i + 1).x, Path.elementAt(i + 1).y);
        const QPointF end(last.x, last.y);
        // The run goes on while one side is common to all of it. Sides 5 followed by 1 narrow the
        // run to 1; a following segment with only 4 shares nothing and starts a new run.
        if (sides && (runSides & sides)) {
            runSides &= sides;
        } else if (sides) {
            endRun();
            runSides = sides;
        } else {
            endRun();
            if (curve)
                result.cubicTo(e.x, e.y, Path.elementAt(i + 1).x, Path.elementAt(i + 1).y, last.x, last.y);
            else
                result.lineTo(end);
        }
        // This must come after endRun, which still needs the end of the previous run.
        if (sides)
            runEnd = end;
        current = end;
        if (curve)
            i += 2;
    }
    // A path may finish while a run is waiting; without this its last stretch would be missing.
    endRun();
    return result;
}

void KeepPathNear(TGPGraphicsPath& Path, const TGPRectF& Keep)
{
    // The fill mode is saved because Reset does not preserve it, and the shortened path is built
    // before Reset empties the source.
    const TFillMode mode = Path.GetFillMode();
    const QPainterPath near = PathNear(Path.ToQPainterPath(), QRectF(Keep.X, Keep.Y, Keep.Width, Keep.Height));
    Path.Reset();
    Path.AddQPainterPath(near);
    Path.SetFillMode(mode);
}

TStatus InflatePath(TGPGraphicsPath& Path, float Distance)
{
    TGPRectF b;
    Path.GetBounds(b);
    // Without extent along an axis the scale of that axis is undefined: it stays 1.
    const double sx = b.Width > 0 ? 2.0 * Distance / b.Width + 1 : 1.0;
    const double sy = b.Height > 0 ? 2.0 * Distance / b.Height + 1 : 1.0;
    // A distance that is not finite is refused before the path has been changed.
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return TStatus::InvalidParameter;
    TGPMatrix scale;
    scale.Scale(float(sx), float(sy));
    // Scaling works from the origin and so also shifts the path. A span from 50 to 150 with
    // Distance = 5 has the factor 1.1 and becomes 55 to 165.
    Path.Transform(&scale);
    TGPRectF b2;
    Path.GetBounds(b2);
    TGPMatrix move;
    // This brings the centre back to its old place. In the example the move is 50 - 55 + (100 -
    // 110) / 2 = -10, giving 45 to 155, which is 5 more on each side.
    move.Translate(b.X - b2.X + (b.Width - b2.Width) / 2, b.Y - b2.Y + (b.Height - b2.Height) / 2);
    return Path.Transform(&move);
}

TStatus FillPathAt(TGPGraphics& Graphics, const TGPBrush& Brush, const TGPGraphicsPath& Path, const TGPPointF& Offset)
{
    // The copy is moved instead of the graphics, so neither the caller's path nor the transform
    // changes.
    TGPGraphicsPath copy(Path);
    TGPMatrix move;
    move.Translate(Offset.X, Offset.Y);
    copy.Transform(&move);
    return Graphics.FillPath(&Brush, &copy);
}

TStatus RotateTransformAt(TGPGraphics& Graphics, const TGPPointF& Centre, float Angle)
{
    if (Angle == 0)
        return TStatus::Ok;
    // Each call applies before those already made, so a point is first shifted by -Centre, then
    // turned, then shifted back. The transform stays changed, and the caller has to restore it.
    Graphics.TranslateTransform(Centre.X, Centre.Y);
    Graphics.RotateTransform(Angle);
    return Graphics.TranslateTransform(-Centre.X, -Centre.Y);
}

bool VisibleWorld(const TGPGraphics& Graphics, TGPRectF& Visible)
{
    TGPRectF r;
    if (Graphics.GetVisibleClipBounds(r) != TStatus::Ok || !std::isfinite(r.X) || !std::isfinite(r.Y)
        || !std::isfinite(r.Width) || !std::isfinite(r.Height))
        return false;
    const QTransform m = Graphics.WorldToPixels();
    // The two lengths are the pixels covered by one world unit along each axis; the smaller one
    // gives the larger margin, which is enough for both.
    const double perUnit = std::min(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
    // The margin is two pixels plus one unit: at 0.5 pixels per unit it is 2 / 0.5 + 1 = 5 units.
    // A transform that flattens an axis gives an infinite margin and is refused below, leaving
    // Visible unset.
    const double margin = 2 / perUnit + 1;
    if (!std::isfinite(margin) || margin > 1e30)
        return false;
    Visible = InflatedRectF(r, float(margin), float(margin));
    return true;
}

bool RegionsOverlap(const TGPRegion& A, const TGPRegion& B)
{
    TGPRegion both(A);
    both.Intersect(&B);
    // With the identity matrix the overlap is judged in the regions' own units, independent of any
    // graphics.
    const TGPMatrix identity;
    return both.GetRegionScansCount(&identity) > 0;
}

bool RegionsIntersectOn(const TGPGraphics& Graphics, const TGPRegion& A, const TGPRegion& B)
{
    // An infinite region is not broken into scans; the combined region is tested for emptiness
    // instead.
    if (A.Infinite() || B.Infinite()) {
        TGPRegion both(A);
        both.Intersect(&B);
        return !both.IsEmpty(&Graphics);
    }
    // A pixel lies in both when its centre lies in each: no need to combine the areas.
    return ScansOverlap(RegionScansOn(Graphics, A), RegionScansOn(Graphics, B));
}

std::vector<TGPRectF> RegionScansOn(const TGPGraphics& Graphics, const TGPRegion& Region)
{
    // The scans come out in device pixels under the current transform, so lists are comparable
    // only when taken from the same graphics in the same state.
    const TGPMatrix device(Graphics.WorldToDevice());
    std::vector<TGPRectF> scans;
    Region.GetRegionScans(&device, scans);
    return scans;
}

bool ScansInside(const std::vector<TGPRectF>& Inner, const std::vector<TGPRectF>& Outer)
{
    std::vector<std::pair<float, float>> row;
    for (const TGPRectF& r : Inner) {
        // Rows are tested one at a time in steps of 1, which relies on scans covering whole pixel
        // rows.
        for (float y = r.Y; y < r.Y + r.Height; ++y) {
            // The spans of Outer on this row, in order, must cover the rectangle's span.
            row.clear();
            for (const TGPRectF& o : Outer)
                if (o.Y <= y && y < o.Y + o.Height)
                    row.emplace_back(o.X, o.X + o.Width);
            std::sort(row.begin(), row.end());
            // The covered part grows from the left. For a span 0 to 10, pieces 0 to 4 and 3 to 10
            // cover it, while 0 to 4 and 5 to 10 leave a gap at 4 and the test fails.
            float covered = r.X;
            for (const auto& [left, right] : row) {
                if (left > covered)
                    break;
                // The maximum matters when a piece lies wholly within an earlier one; it must not
                // pull the covered edge back.
                covered = std::max(covered, right);
            }
            if (covered < r.X + r.Width)
                return false;
        }
    }
    // An empty Inner has nothing uncovered and counts as inside.
    return true;
}

bool ScansOverlap(const std::vector<TGPRectF>& A, const std::vector<TGPRectF>& B)
{
    // The comparisons are strict, so rectangles that merely share an edge do not overlap, and an
    // empty list overlaps nothing. Every pair may be compared, so the cost grows with the product
    // of the two lengths.
    for (const TGPRectF& a : A)
        for (const TGPRectF& b : B)
            if (a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height)
                return true;
    return false;
}
