/*
 * Records a drawing given in document units and replays it as images into a rectangle of another
 * painter. BeginDrawAt fixes the unit factors, the surface and the band size and opens the
 * recorder; the drawing calls convert to surface pixels and go through FCanvas into FRecording.
 * DrawTo closes the recording, renders it band by band and ends the drawing, so every picture
 * needs its own BeginDraw or BeginDrawAt.
 */
#include "drawing/ZanCanvas.h"

#include "base/FileStuff.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxBandWidth = 8191;

} // namespace

TZanCanvas::TZanCanvas(int UnitMode, std::uint64_t MemoryBudget) : FUnitMode(std::clamp(UnitMode, 0, 2))
{
    // The 64-bit product holds large memory sizes, and the lower bound of 1 MB keeps the budget
    // above zero: 8192 MB give 1 GiB, 1 MB gives 131072 bytes.
    FMemoryBudget = MemoryBudget != 0 ? MemoryBudget : std::uint64_t(std::max(GetTotalMemoryMB(), 1)) * 1048576 / 8;
}

TZanCanvas::~TZanCanvas()
{
    EndBand();
}

// Integer halving: a width of 20000 becomes 10000, then 5000. With a height of 8000 and a budget
// of 50000000 bytes, the height goes to 4000 (60000000 bytes) and then to 2000 (30000000). The
// height stops at 1, so a single row may still exceed the budget.
void TZanCanvas::CalcBandSize(int WidthPx, int HeightPx, std::uint64_t Budget, int& BandWidth, int& BandHeight)
{
    BandWidth = std::max(WidthPx, 1);
    BandHeight = std::max(HeightPx, 1);
    while (BandWidth > MaxBandWidth)
        BandWidth /= 2;
    while (BandHeight > 1 && std::uint64_t(BandWidth) * std::uint64_t(BandHeight) * 3 > Budget)
        BandHeight /= 2;
}

void TZanCanvas::BeginDrawAt(double OriginX, double OriginY, double Width, double Height, int Dpi, TColor Background)
{
    EndBand();
    // At least 1, because the factors below divide by it.
    FDpi = std::max(Dpi, 1);
    switch (FUnitMode) {
    case 1:
        // An inch has 254 tenths of a millimetre: at 300 dpi a width of 2100 units becomes 2480
        // pixels.
        FPixelsPerUnit = FDpi / 254.0;
        FUnitsPerPixel = 254.0 / FDpi;
        break;
    case 2:
        FPixelsPerUnit = FDpi / 2540.0;
        FUnitsPerPixel = 2540.0 / FDpi;
        break;
    default:
        FPixelsPerUnit = 1;
        FUnitsPerPixel = 1;
        break;
    }
    FPixelsPerPoint = FDpi / 72.0;
    FWidth = Width;
    FHeight = Height;
    FWidthPx = std::max(UnitsToPixels(Width), 0);
    FHeightPx = std::max(UnitsToPixels(Height), 0);
    CalcBandSize(FWidthPx, FHeightPx, FMemoryBudget, FBandWidth, FBandHeight);
    FOriginX = std::isfinite(OriginX) ? OriginX : 0;
    FOriginY = std::isfinite(OriginY) ? OriginY : 0;
    // The whole surface is recorded without an offset; DrawTo moves each band into place with the
    // painter's transform.
    FBandOffsetX = 0;
    FBandOffsetY = 0;
    FBackground = Background == clNone ? QColor(Qt::white) : OpaqueQColor(Background);

    FRecording = QPicture();
    FRecorder = std::make_unique<QPainter>(&FRecording);
    FCanvas = std::make_unique<TGdiCanvas>(FRecorder.get());
}

void TZanCanvas::BeginDraw(double Width, double Height, int Dpi, TColor Background)
{
    BeginDrawAt(0, 0, Width, Height, Dpi, Background);
}

int TZanCanvas::UnitsToPixels(double Length) const
{
    return GpRound(Length * FPixelsPerUnit);
}

// The origin is taken off before rounding, and the offset is subtracted in 64 bits so that the
// clamp sees the true value. With unit mode 1 at 254 dpi and origin 100, X = 350 gives 250.
int TZanCanvas::XToBand(double X) const
{
    return GpClamp32(std::int64_t(UnitsToPixels(X - FOriginX)) - FBandOffsetX);
}

int TZanCanvas::YToBand(double Y) const
{
    return GpClamp32(std::int64_t(UnitsToPixels(Y - FOriginY)) - FBandOffsetY);
}

void TZanCanvas::RectToBand(double Left, double Top, double Right, double Bottom, TRect& BandRect) const
{
    BandRect = TRect{XToBand(Left), YToBand(Top), XToBand(Right), YToBand(Bottom)};
}

void TZanCanvas::SetPen(double Width, TColor Color, int Style)
{
    if (!FCanvas)
        return;
    FCanvas->SelectPen(GdiPen(Style | GdiPenStyle::Geometric, UnitsToPixels(Width), OpaqueQColor(Color)));
}

void TZanCanvas::MoveTo(double X, double Y)
{
    if (FCanvas)
        FCanvas->MoveTo(XToBand(X), YToBand(Y));
}

void TZanCanvas::BeginPath()
{
    if (FCanvas)
        FCanvas->BeginPath();
}

void TZanCanvas::EndPath()
{
    if (FCanvas)
        FCanvas->EndPath();
}

void TZanCanvas::StrokePath()
{
    if (FCanvas)
        FCanvas->StrokePath();
}

void TZanCanvas::DrawTo(QPainter& Canvas, const TRect& Rect)
{
    if (FCanvas && Canvas.isActive() && FWidthPx > 0 && FHeightPx > 0 && Rect.Right > Rect.Left
        && Rect.Bottom > Rect.Top) {
        // The picture is complete only once its painter has ended, so this comes before any
        // replay.
        FRecorder->end();
        const double targetWidth = double(Rect.Right) - Rect.Left;
        const double targetHeight = double(Rect.Bottom) - Rect.Top;
        // Rendering more than twice the target's pixels shows nothing more after scaling down.
        const double scale = std::min(1.0, std::max(2 * targetWidth / FWidthPx, 2 * targetHeight / FHeightPx));
        // A 4000 x 2000 surface shown in 400 x 200 gets the scale 0.2 and is rendered as 800 x
        // 400.
        const int width = std::max(1, int(std::ceil(FWidthPx * scale)));
        const int height = std::max(1, int(std::ceil(FHeightPx * scale)));
        const int bandWidth = std::min(FBandWidth, width);
        const int bandHeight = std::min(FBandHeight, height);
        // Neighbouring bands compute their common edge with the same call, so rounding leaves
        // neither gap nor overlap.
        const auto targetX = [&](int x) { return Rect.Left + int(std::lround(double(x) * targetWidth / width)); };
        const auto targetY = [&](int y) { return Rect.Top + int(std::lround(double(y) * targetHeight / height)); };
        QImage band(bandWidth, bandHeight, QImage::Format_RGB888);
        if (!band.isNull()) {
            Canvas.save();
            Canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
            for (int top = 0; top < height; top += bandHeight)
                for (int left = 0; left < width; left += bandWidth) {
                    const int w = std::min(bandWidth, width - left);
                    const int h = std::min(bandHeight, height - top);
                    // One image serves all bands, so the previous band must be painted over.
                    band.fill(FBackground);
                    {
                        QPainter painter(&band);
                        // The shift is in rendered pixels and therefore has to come before the
                        // scaling.
                        painter.translate(-left, -top);
                        painter.scale(scale, scale);
                        painter.drawPicture(0, 0, FRecording);
                    }
                    // QRect includes its bottom right point, hence the -1. A band that shrinks to
                    // no target pixel gives an invalid rectangle and is left out.
                    const QRect target(QPoint(targetX(left), targetY(top)),
                                       QPoint(targetX(left + w) - 1, targetY(top + h) - 1));
                    if (target.isValid())
                        Canvas.drawImage(target, band, QRect(0, 0, w, h));
                }
            Canvas.restore();
        }
    }
    EndBand();
}

void TZanCanvas::EndBand()
{
    if (!FCanvas)
        return;
    // The canvas works on the recorder and the recorder on FRecording, so they are released in
    // that order. DrawTo may have ended the recorder already.
    FCanvas.reset();
    if (FRecorder && FRecorder->isActive())
        FRecorder->end();
    FRecorder.reset();
    FRecording = QPicture();
}

void PolylineToCanvas(TGdiCanvas& Canvas, const std::vector<TPoint>& Points)
{
    Canvas.PolylineTo(Points.data(), int(Points.size()));
}
