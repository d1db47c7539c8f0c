// The layout window: arrangement, scroll bars, zoom, rulers and pointer markers.
#include "editor/view/LayoutWindow.h"

#include "controls/ClassicPaint.h"
#include "editor/view/ScrollBar95.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int BarThickness = 13;
constexpr int BarRoom = 17;
constexpr int ShortTick = 3;
constexpr int LongTick = 6;

} // namespace

TLayoutWindow::TLayoutWindow(QWidget* parent)
    : QWidget(parent), FPreview(new TPreview(this)), FHorz(new TScrollBar95(Qt::Horizontal, this)),
      FVert(new TScrollBar95(Qt::Vertical, this)), FUnitText(QStringLiteral("cm")), FColor(clBtnFace)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // The small dialog font of the classic desktop (8 points at 96 dpi), so that the rulers'
    // numbers fit their strips.
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(11);
    setFont(small);
    FPreview->SetScrollX(0);
    FPreview->SetScrollY(0);
    FHorz->OnScroll = [this](QObject*, TScrollCode code, int& pos) { BarScrolled(FHorz, code, pos); };
    FVert->OnScroll = [this](QObject*, TScrollCode code, int& pos) { BarScrolled(FVert, code, pos); };
    FPreview->OnMouseDown = [this](TPreview*, Qt::MouseButton b, TShiftState s, int x, int y) {
        if (OnLayoutMouseDown)
            OnLayoutMouseDown(this, b, s, x, y);
    };
    FPreview->OnMouseUp = [this](TPreview*, Qt::MouseButton b, TShiftState s, int x, int y) {
        if (OnLayoutMouseUp)
            OnLayoutMouseUp(this, b, s, x, y);
    };
    FPreview->OnMouseMove = [this](TPreview*, TShiftState s, int x, int y) { PreviewMouseMove(s, x, y); };
    FPreview->OnMouseLeaving = [this](TPreview*) { PreviewMouseLeaving(); };
    FPreview->OnDblClick = [this](TPreview*) {
        if (OnLayoutDblClick)
            OnLayoutDblClick(this);
    };
    FPreview->OnClick = [this](TPreview*) {
        if (OnClick)
            OnClick(this);
    };
    FPreview->OnPaint = [this](TPreview*) {
        if (OnPaint)
            OnPaint(this);
    };
    FPreview->OnAcceptFiles = [this](TPreview*, const QStringList& files, bool& accept) {
        if (OnAcceptFiles)
            OnAcceptFiles(this, files, accept);
    };
    FPreview->OnDropFiles = [this](TPreview*, const QStringList& files, const QPoint& point) {
        if (OnDropFiles)
            OnDropFiles(this, files, point);
    };
    resize(100, 100);
    Arrange();
}

TLayoutWindow::~TLayoutWindow() = default;

// --- properties ------------------------------------------------------------------------------------

void TLayoutWindow::SetBevelInner(TBevelCut value)
{
    FBevelInner = value;
    Arrange();
}

void TLayoutWindow::SetBevelOuter(TBevelCut value)
{
    FBevelOuter = value;
    Arrange();
}

void TLayoutWindow::SetBevelWidth(int value)
{
    FBevelWidth = std::max(1, value);
    Arrange();
}

void TLayoutWindow::SetBorderWidth(int value)
{
    FBorderWidth = std::max(0, value);
    Arrange();
}

void TLayoutWindow::SetRulerWidth(int value)
{
    FRulerWidth = std::clamp(value, 0, 255);
    Arrange();
}

void TLayoutWindow::SetRulerHeight(int value)
{
    FRulerHeight = std::clamp(value, 0, 255);
    Arrange();
}

void TLayoutWindow::SetShowRuler(bool value)
{
    if (value == FShowRuler)
        return;
    FShowRuler = value;
    Arrange();
}

void TLayoutWindow::ShowScrollBars(bool value)
{
    FShowScrollBars = value;
    FHorz->setVisible(value);
    FVert->setVisible(value);
}

void TLayoutWindow::SetUnitText(const QString& value)
{
    FUnitText = value;
    FBackgroundValid = false;
    update();
}

void TLayoutWindow::SetColor(TColor value)
{
    FColor = value;
    FBackgroundValid = false;
    update();
}

void TLayoutWindow::SetCentered(bool value)
{
    FPreview->SetCentered(value);
    UpdateScrollRanges();
    FBackgroundValid = false;
    update();
}

void TLayoutWindow::SetPrinterPage(bool value)
{
    FPreview->SetPrinterPage(value);
    UpdateScrollRanges();
    FBackgroundValid = false;
    update();
}

void TLayoutWindow::SetUserPage(int height, int width, int borderX, int borderY)
{
    FPreview->SetUserPage(height, width, borderX, borderY);
    UpdateScrollRanges();
    FBackgroundValid = false;
    update();
}

void TLayoutWindow::SetZoom(int value)
{
    value = std::max(50, value);
    if (value == FPreview->Zoom())
        return;
    update();
    FPreview->SetZoom(value);
    UpdateScrollRanges();
    FPreview->SetScrollX(FHorz->Position());
    FPreview->SetScrollY(FVert->Position());
    FBackgroundValid = false;
}

// --- arrangement -----------------------------------------------------------------------------------

void TLayoutWindow::Arrange()
{
    const int outer = FBorderWidth + (FBevelOuter != bvNone ? FBevelWidth : 0);
    FInner = rect().adjusted(outer, outer, -outer, -outer);
    const int innerLeft = FInner.left(), innerTop = FInner.top();
    const int innerRight = FInner.left() + FInner.width(), innerBottom = FInner.top() + FInner.height();
    const int bevel = FBevelInner != bvNone ? FBevelWidth : 0;

    // Scroll bars start after the rulers and the inner bevel.
    const int startX = innerLeft + (FShowRuler ? FRulerWidth : 0) + bevel;
    const int startY = innerTop + (FShowRuler ? FRulerHeight : 0) + bevel;
    FHorz->setGeometry(startX, innerBottom - 15, std::max(0, innerRight - startX - 2), BarThickness);
    FVert->setGeometry(innerRight - 15, startY, BarThickness, std::max(0, innerBottom - startY - 15));

    FPageArea =
        QRect(QPoint(startX, startY), QPoint(innerRight - BarRoom - bevel - 1, innerBottom - BarRoom - bevel - 1));
    const QRect view = FPageArea.adjusted(1, 1, -1, -1);
    FPreview->setGeometry(view.isValid() ? view : QRect(view.topLeft(), QSize(0, 0)));

    // The ruler strips run along the page view.
    FHorzStrip = QRect(QPoint(FPreview->x(), innerTop + 1),
                       QPoint(FPreview->x() + FPreview->width() - 1, innerTop + FRulerHeight - 3));
    FVertStrip = QRect(QPoint(innerLeft + 1, FPreview->y()),
                       QPoint(innerLeft + FRulerWidth - 3, FPreview->y() + FPreview->height() - 1));

    UpdateScrollRanges();
    FPreview->SetScrollX(FHorz->Position());
    FPreview->SetScrollY(FVert->Position());
    FBackgroundValid = false;
    update();
}

void TLayoutWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TLayoutWindow::UpdateScrollRanges()
{
    auto update = [](TScrollBar95* bar, int max, int page) {
        bar->SetPageSize(page);
        bar->SetMax(max);
        bar->SetSmallChange(page / 10);
        bar->SetLargeChange(page / 2);
        bar->setEnabled(page < max);
    };
    const QRect print = FPreview->PrintRect();
    update(FHorz, print.width(), FPreview->width());
    update(FVert, print.height(), FPreview->height());
}

// --- scrolling -----------------------------------------------------------------------------------

void TLayoutWindow::BarScrolled(TScrollBar95* bar, TScrollCode code, int position)
{
    if (FUpdateRuler || code == scEndScroll) {
        if (bar == FHorz)
            FPreview->SetScrollX(position);
        else
            FPreview->SetScrollY(position);
        if (FShowRuler) {
            FBackgroundValid = false;
            update(bar == FHorz ? FHorzStrip.adjusted(-5, 0, 0, 0) : FVertStrip.adjusted(0, -10, 0, 0));
        }
    }
    const TLayoutScrollEvent& handler = bar == FHorz ? OnHorzScroll : OnVertScroll;
    if (handler)
        handler(bar, code, position);
}

void TLayoutWindow::ScrollBySmallStep(TShiftState shift, bool down)
{
    TScrollBar95* bar = (shift & ssShift) ? FHorz : FVert;
    const int step = bar->SmallChange();
    bar->Scroll(scEndScroll, bar->Position() + (down ? step : -step));
}

int TLayoutWindow::OptimalZoom(double width, double height) const
{
    if (!(width > 0) || !(height > 0))
        return FPreview->Zoom();
    return std::min(GpRound(FPreview->PrintWidthMM() / width * 100), GpRound(FPreview->PrintHeightMM() / height * 100));
}

// --- rulers ------------------------------------------------------------------------------------------

int TLayoutWindow::RulerPixelX(double mm) const
{
    return GpRound(mm * FPreview->PixelsPerMMX() * FPreview->Zoom() / 100.0) - FPreview->ScrollX() + FPreview->x()
        + std::max(FPreview->PageRect().left(), 0);
}

int TLayoutWindow::RulerPixelY(double mm) const
{
    return GpRound(mm * FPreview->PixelsPerMMY() * FPreview->Zoom() / 100.0) - FPreview->ScrollY() + FPreview->y()
        + std::max(FPreview->PageRect().top(), 0);
}

TLayoutWindow::TRulerScale TLayoutWindow::HorzRulerScale() const
{
    const double zp = FPreview->PixelsPerMMX() * FPreview->Zoom() / 100.0;
    const QFontMetrics fm(font());
    const int w5 = fm.horizontalAdvance(QStringLiteral("00000"));
    const int w3 = fm.horizontalAdvance(QStringLiteral("000"));
    TRulerScale s;
    if (FPreview->PrintWidthMM() <= 500 || 20 * zp >= w5) {
        s = {1, 5, 10, 10 * zp >= w3 ? 10 : (20 * zp >= w3 ? 20 : 50)};
    } else {
        s = {10, 50, 100, 50};
        if (100 * zp < w5)
            s.Number = 200;
        else if (50 * zp < w5)
            s.Number = 100;
        else
            s.Long = 50;
    }
    return s;
}

TLayoutWindow::TRulerScale TLayoutWindow::VertRulerScale() const
{
    const double zp = FPreview->PixelsPerMMY() * FPreview->Zoom() / 100.0;
    const int th = QFontMetrics(font()).height() + 4;
    if (FPreview->PrintHeightMM() <= 500 || 20 * zp >= th)
        return {1, 5, 10, 10 * zp >= th ? 10 : (20 * zp >= th ? 20 : 50)};
    return {10, 50, 100, 100 * zp < th ? 200 : 100};
}

namespace {

// The length of the tick at p millimetres (0 for none).
int TickLength(int p, const TLayoutWindow::TRulerScale& s, double stepPixels)
{
    if (p % s.Minor != 0)
        return stepPixels > 3 ? ShortTick : 0;
    if (p % s.Long != 0)
        return stepPixels < 4 ? ShortTick : LongTick;
    return LongTick;
}

} // namespace

void TLayoutWindow::DrawHorzRuler(QPainter& p) const
{
    const QRect clip = FHorzStrip.adjusted(-5, 0, 0, 0);
    p.save();
    p.setClipRect(clip);
    p.setPen(QPen(Qt::black, 0));
    const TRulerScale s = HorzRulerScale();
    const double stepPixels = s.Step * FPreview->PixelsPerMMX() * FPreview->Zoom() / 100.0;
    const int bottom = FPageArea.top() - FBevelWidth - 3;
    const QFontMetrics fm(font());
    const int last = FPreview->PrintWidthMM();
    for (int mm = 0; mm <= last; mm += s.Step) {
        const int x = RulerPixelX(mm);
        if (x > FHorzStrip.right())
            break;
        if (const int len = TickLength(mm, s, stepPixels))
            p.drawLine(x, bottom - len + 1, x, bottom);
        if (mm % s.Number != 0)
            continue;
        // Centred on the tick, one empty row above a long tick; left out when cut at an end.
        const QString text = QString::number(mm / 10);
        const int w = fm.horizontalAdvance(text);
        const int left = x - w / 2;
        if (left < clip.left() || left + w > clip.left() + clip.width())
            continue;
        p.drawText(QPoint(left, bottom - LongTick - 1 - fm.descent()), text);
    }
    p.restore();
}

void TLayoutWindow::DrawVertRuler(QPainter& p) const
{
    const QRect clip = FVertStrip.adjusted(0, -10, 0, 0);
    p.save();
    p.setClipRect(clip);
    p.setPen(QPen(Qt::black, 0));
    const TRulerScale s = VertRulerScale();
    const double stepPixels = s.Step * FPreview->PixelsPerMMY() * FPreview->Zoom() / 100.0;
    const int right = FPageArea.left() - FBevelWidth - 3;
    const QFontMetrics fm(font());
    const int last = FPreview->PrintHeightMM();
    for (int mm = 0; mm <= last; mm += s.Step) {
        const int y = RulerPixelY(mm);
        if (y > FVertStrip.bottom())
            break;
        if (const int len = TickLength(mm, s, stepPixels))
            p.drawLine(right - len + 1, y, right, y);
        if (mm % s.Number != 0)
            continue;
        // Right-aligned, two empty columns before a long tick, centred on the tick.
        const QString text = QString::number(mm / 10);
        const int w = fm.horizontalAdvance(text);
        p.drawText(QPoint(right - LongTick - 2 - w, y - fm.height() / 2 + fm.ascent()), text);
    }
    p.restore();
}

void TLayoutWindow::RenderBackground()
{
    const qreal ratio = devicePixelRatioF();
    const QSize device(std::max(1, int(std::ceil(width() * ratio))), std::max(1, int(std::ceil(height() * ratio))));
    if (FBackground.size() != device || FBackground.devicePixelRatio() != ratio) {
        FBackground = QImage(device, QImage::Format_RGB32);
        FBackground.setDevicePixelRatio(ratio);
    }
    QPainter p(&FBackground);
    p.setFont(font());
    p.fillRect(rect(), QColorOf(FColor));
    if (FBevelOuter != bvNone) {
        QRect r = rect();
        const bool lowered = FBevelOuter == bvLowered;
        Frame3D(p, r, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    }
    if (FBevelInner != bvNone) {
        QRect r = FPageArea.adjusted(-FBevelWidth, -FBevelWidth, FBevelWidth, FBevelWidth);
        const bool lowered = FBevelInner == bvLowered;
        Frame3D(p, r, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    }
    if (FShowRuler) {
        p.setPen(Qt::black);
        p.drawText(QRect(FInner.topLeft() + QPoint(1, 1), QSize(FRulerWidth, FRulerHeight)),
                   Qt::AlignLeft | Qt::AlignTop, FUnitText);
        DrawHorzRuler(p);
        DrawVertRuler(p);
    }
    FBackgroundValid = true;
}

QRect TLayoutWindow::HorzMarkerRect(int x) const
{
    return QRect(x, FHorzStrip.top(), 1, FHorzStrip.height());
}

QRect TLayoutWindow::VertMarkerRect(int y) const
{
    return QRect(FVertStrip.left(), y, FVertStrip.width(), 1);
}

void TLayoutWindow::paintEvent(QPaintEvent* event)
{
    UpdateScrollRanges();
    if (!FBackgroundValid)
        RenderBackground();
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(QPoint(0, 0), FBackground);
    if (!FShowRuler)
        return;
    // The markers: dotted lines that invert what lies under them.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    QPen pen(Qt::black, 0, Qt::DotLine);
    pen.setCosmetic(true);
    p.setPen(pen);
    if (FMarkerX >= 0)
        p.drawLine(FMarkerX, FHorzStrip.top(), FMarkerX, FHorzStrip.bottom());
    if (FMarkerY >= 0)
        p.drawLine(FVertStrip.left(), FMarkerY, FVertStrip.right(), FMarkerY);
}

// --- pointer ---------------------------------------------------------------------------------------

void TLayoutWindow::SetMarkers(int x, int y)
{
    if (FShowRuler) {
        if (FMarkerX >= 0)
            update(HorzMarkerRect(FMarkerX));
        if (FMarkerY >= 0)
            update(VertMarkerRect(FMarkerY));
    }
    FMarkerX = x;
    FMarkerY = y;
    if (FShowRuler) {
        if (x >= 0)
            update(HorzMarkerRect(x));
        if (y >= 0)
            update(VertMarkerRect(y));
    }
}

void TLayoutWindow::PreviewMouseMove(TShiftState shift, int x, int y)
{
    const int units = FPreview->UnitsPerMM();
    const bool inside =
        x >= 0 && y >= 0 && x <= FPreview->PrintWidthMM() * units && y <= FPreview->PrintHeightMM() * units;
    if (inside) {
        SetMarkers(RulerPixelX(double(x) / units), RulerPixelY(double(y) / units));
        FPreview->SetMouseCapture(true);
    } else {
        SetMarkers(-1, -1);
    }
    if (OnLayoutMouseMove)
        OnLayoutMouseMove(this, shift, x, y);
}

void TLayoutWindow::PreviewMouseLeaving()
{
    SetMarkers(-1, -1);
    if (OnLayoutMouseLeaving)
        OnLayoutMouseLeaving(this);
}
