// Drawing pictures: the choice of the bitmap (rendered picture, stock preview picture or
// placeholder), the layout by fit mode, strips and alignment, frame, vignette background and
// missing-picture fill, and the previews of the picture dialog.
#include "drawing/BilderBasis.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "drawing/GdiPStuff.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Sides of the placeholder bitmap beyond this are scaled down (keeping the aspect ratio, which
// is all the layout uses of it).
constexpr double MaxPlaceholderSide = 4096;

// Every side must be finite and above zero: Layout divides the width by the height, and
// PlaceholderSize converts both sides to int, which NaN and infinity do not survive.
bool UsableRect(const TGPRectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height) && r.Width > 0
        && r.Height > 0;
}

// The stock preview pictures that stand in for every picture while the document's preview is
// drawn: a landscape and a portrait scene.
QImage PaintStockPreview(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x4A, 0x8F, 0xD8));
    sky.setColorAt(1, QColor(0xCF, 0xE6, 0xF8));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD2, 0x3F));
    const double sun = std::min(width, height) * 0.18;
    p.drawEllipse(QPointF(width * 0.72, height * 0.28), sun, sun);
    // Two hills, each from the left edge at y0 over a curve to the right edge at y3.
    auto hill = [&](double y0, double x1, double y1, double x2, double y2, double y3, QColor colour) {
        QPainterPath path;
        path.moveTo(0, height * y0);
        path.cubicTo(width * x1, height * y1, width * x2, height * y2, width, height * y3);
        path.lineTo(width, height);
        path.lineTo(0, height);
        p.fillPath(path, colour);
    };
    hill(0.72, 0.3, 0.45, 0.55, 0.62, 0.55, QColor(0x5E, 0x9E, 0x4A));
    hill(0.85, 0.4, 0.7, 0.7, 0.95, 0.8, QColor(0x3C, 0x7A, 0x2E));
    return image;
}

const TGPBitmap& StockPreview(bool landscape)
{
    static const TGPBitmap wide(PaintStockPreview(160, 120)); // "IMG_PREV_L"
    static const TGPBitmap tall(PaintStockPreview(120, 160)); // "IMG_PREV_P"
    return landscape ? wide : tall;
}

std::unique_ptr<TGPBitmap>& PlaceholderSlot()
{
    static std::unique_ptr<TGPBitmap> placeholder;
    return placeholder;
}

// The size of the placeholder for a target: whole units, at most MaxPlaceholderSide a side.
QSize PlaceholderSize(const TGPRectF& rect)
{
    // A target of 8192 x 2048 has scale 0.5 and becomes 4096 x 1024. A side that rounds to 0 is
    // raised to 1 pixel; with both at 0 the division gives infinity and the scale stays 1.
    double w = std::round(double(rect.Width)), h = std::round(double(rect.Height));
    const double scale = std::min(1.0, MaxPlaceholderSide / std::max(w, h));
    w = std::max(1.0, std::round(w * scale));
    h = std::max(1.0, std::round(h * scale));
    return QSize(int(w), int(h));
}

// Text centred in a rectangle on a white box of the measured text's size.
void DrawTextFilled(QPainter& p, const QRectF& box, const QString& text, const QFont& font, QRgb colour)
{
    p.setFont(font);
    const QRectF measured = QFontMetricsF(font).boundingRect(box, Qt::AlignCenter, text);
    p.fillRect(measured, Qt::white);
    p.setPen(QColor::fromRgba(colour));
    p.drawText(box, Qt::AlignCenter, text);
}

void DrawFrameLine(TGPGraphics& graphics, const TGPRectF& rect, float width, TColor colour)
{
    // A pen straddles its line, so the line is moved inwards by half the width: at width 4 it runs
    // 2 units inside and its outer edge lies on rect.
    TGPPen pen(ColorToARGB(colour), width);
    graphics.DrawRectangle(&pen, DeflateRectF(rect, width / 2, width / 2));
}

} // namespace

const TGPBitmap* MakeMissingPictureBitmap(const TGPRectF& rect, bool pixelUnits, bool preview)
{
    auto& slot = PlaceholderSlot();
    // The same placeholder again is the same picture: every label of a job that misses its
    // picture draws it, and a PDF stores it once.
    static QSize slotSize;
    static bool slotPixelUnits = false, slotPreview = false;
    if (!UsableRect(rect)) {
        slot.reset();
        return nullptr;
    }
    // Rounded sizes are compared, so targets 199.8 and 200.2 units wide share one bitmap. A change
    // of size, unit or preview flag replaces it, and the pointer returned earlier is then dead.
    const QSize size = PlaceholderSize(rect);
    if (slot && slotSize == size && slotPixelUnits == pixelUnits && slotPreview == preview)
        return slot.get();
    slotSize = size;
    slotPixelUnits = pixelUnits;
    slotPreview = preview;
    slot = std::make_unique<TGPBitmap>(size.width(), size.height(), TPixelFormat::Format32bppARGB);
    const float iw = float(size.width() - 8), ih = float(size.height() - 8);
    if (iw <= 0 || ih <= 0)
        return slot.get(); // too small for the frame: a clear bitmap
    const TGPRectF inset{4, 4, iw, ih};
    {
        // The block ends this graphics before a QPainter opens on the same pixels below, as an
        // image takes one painter at a time.
        auto graphics = TMyGraphics::CreateBitmap(slot.get());
        graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
        TGPPen pen(ColorToARGB(0x808080), 3);
        graphics->DrawLine(&pen, inset.X, inset.Y, inset.X + iw, inset.Y + ih);
        graphics->DrawLine(&pen, inset.X + iw, inset.Y, inset.X, inset.Y + ih);
        graphics->DrawRectangle(&pen, inset);
    }
    // The font: pixels on a pixel graphics, else millimetres (on the bitmap's 96 dpi).
    const double side = std::min(iw, ih);
    // On a pixel graphics a side of 200 gives 200 / 5 = 40 pixels, at most 50. Otherwise a tenth
    // of the side is taken as millimetres: 100 gives 10, and 10 * 96 / 25.4 = 37.8, rounded to 38
    // pixels.
    const double pixels = pixelUnits ? std::min(50.0, side / 5) : std::min(12.0, side / 10) * 96 / 25.4;
    if (pixels < 1)
        return slot.get();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(std::round(pixels)));
    QPainter p(&slot->ImageRef());
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(inset.X, inset.Y, iw, ih);
    if (preview)
        DrawTextFilled(p, box, QStringLiteral("?"), font, 0xFF808080);
    else
        DrawTextFilled(p, box, QStringLiteral("Hier fehlt Ihr Bild"), font, 0xFFFF0000);
    return slot.get();
}

// --- layout ----------------------------------------------------------------------------------

void TBildBasis::Layout(const TGPRectF& T, const TGPBitmap* bitmap, int mode, int hAlign, int vAlign)
{
    // The result goes to SrcRect (bitmap pixels) and DestRect (target coordinates). Without a
    // bitmap only DestRect is set, to the whole target, and SrcRect keeps its earlier values.
    const float w = bitmap ? float(bitmap->GetWidth()) : 0;
    const float h = bitmap ? float(bitmap->GetHeight()) : 0;
    if (w == 0 || h == 0) {
        DestRect = T;
        return;
    }
    const float W = T.Width, H = T.Height;
    SrcRect = TGPRectF{0, 0, w, h};
    auto place = [&](float width, float height) {
        DestRect = AlignRectF(T, TGPRectF{0, 0, width, height}, std::uint8_t(hAlign), std::uint8_t(vAlign));
    };
    if (mode == fmOriginal) {
        // In this mode a bitmap pixel covers 5 target units. A picture that fits both ways is
        // drawn whole and only aligned.
        if (5 * w <= W && 5 * h <= H) {
            place(5 * w, 5 * h);
            return;
        }
        float destW = 5 * w, destH = 5 * h;
        // dx and dy are half the free space, negative where the picture overhangs. With w = 100
        // and W = 400, dx is -50: 10 pixels are cut at the left, and (500 - 100) / 5 = 80 remain,
        // which fill the 400 units. The cut is central; the alignment acts only on an axis with
        // room left.
        const float dx = (W - 5 * w) / 2, dy = (H - 5 * h) / 2;
        if (dx < 0) {
            destW = W;
            SrcRect.X = std::abs(dx) / 5;
            SrcRect.Width = (5 * w - 2 * std::abs(dx)) / 5;
        }
        if (dy < 0) {
            destH = H;
            SrcRect.Y = std::abs(dy) / 5;
            SrcRect.Height = (5 * h - 2 * std::abs(dy)) / 5;
        }
        place(destW, destH);
        return;
    }
    // C below D means that the bitmap is wider in shape than the target, so the width limits the
    // fitted size; otherwise the height does. fmFill becomes whichever of fmHeight and fmWidth
    // cuts the overhang instead of leaving a gap.
    const float C = W / H, D = w / h;
    float fittedW, fittedH;
    if (C < D) {
        fittedW = W;
        fittedH = W / D;
        if (mode == fmFill)
            mode = fmHeight;
    } else {
        fittedW = H * D;
        fittedH = H;
        if (mode == fmFill)
            mode = fmWidth;
    }
    // Target 100 x 200 and bitmap 400 x 200 give C = 0.5, D = 2 and a fitted size of 100 x 50.
    // fmHeight then fills the target from the middle 200 * 0.5 = 100 pixels, starting at x = 150.
    // If the fitted height already equals H, nothing overhangs and the last branch places the
    // whole bitmap.
    if (mode == fmHeight && fittedH != H) {
        place(W, H);
        SrcRect = TGPRectF{(w - h * C) / 2, 0, h * C, h};
    } else if (mode == fmWidth && fittedW != W) {
        place(W, H);
        SrcRect = TGPRectF{0, (h - w / C) / 2, w, w / C};
    } else {
        place(fittedW, fittedH);
    }
}

// The order of the tests decides: a rendered bitmap with pixels wins even in preview mode, then
// comes the stock scene, then the placeholder. The placeholder lives in the shared slot, so the
// result must be used before another one is asked for.
const TGPBitmap* TBildBasis::ChooseBitmap(const TGPRectF& rect, bool pixelUnits, bool preview)
{
    if (RenderedBitmap && RenderedBitmap->GetWidth() > 0 && RenderedBitmap->GetHeight() > 0)
        return RenderedBitmap;
    if (PreviewPictureMode)
        return &StockPreview(rect.Width > rect.Height);
    if (StoreData)
        return MakeMissingPictureBitmap(rect, pixelUnits, preview);
    return nullptr;
}

void TBildBasis::LayoutPicture(TGPGraphics* graphics, const TGPRectF& rect, int hAlign, int vAlign, bool preview)
{
    if (!UsableRect(rect))
        return;
    // Strips is tested last and so beats the preview's fmOptimal as well as FitMode. DrawEx
    // chooses the mode the same way; the two must agree for a layout to match the drawing.
    int mode = preview ? int(fmOptimal) : int(FitMode);
    if (Strips)
        mode = fmHeight;
    GetCurrentBitmap(false);
    const bool pixelUnits = graphics && graphics->GetPageUnit() == TUnit::Pixel;
    Layout(rect, ChooseBitmap(rect, pixelUnits, preview), mode, hAlign, vAlign);
}

TGPRectF TBildBasis::CalcDrawRect(const TGPRectF& rect)
{
    GetCurrentBitmap(false);
    if (!RenderedBitmap || RenderedBitmap->GetWidth() == 0 || RenderedBitmap->GetHeight() == 0 || !UsableRect(rect))
        return TGPRectF{0, 0, 0, 0};
    // Layout writes to the members, so the last layout is saved and put back; asking for a
    // rectangle must not disturb it.
    const TGPRectF oldSrc = SrcRect, oldDest = DestRect;
    Layout(rect, RenderedBitmap, FitMode, 1, 1);
    const TGPRectF result = DestRect;
    SrcRect = oldSrc;
    DestRect = oldDest;
    return result;
}

// --- drawing ---------------------------------------------------------------------------------

void TBildBasis::Draw(TGPGraphics& graphics, const TGPRectF& rect, bool preview)
{
    DrawEx(graphics, rect, 1, 1, 0, preview);
}

void TBildBasis::DrawEx(TGPGraphics& graphics, const TGPRectF& rect, int hAlign, int vAlign, float angle, bool preview)
{
    if (!UsableRect(rect))
        return;
    GetCurrentBitmap(true);
    const bool rendered = RenderedBitmap && RenderedBitmap->GetWidth() > 0 && RenderedBitmap->GetHeight() > 0;
    const TGPBitmap* bitmap = ChooseBitmap(rect, graphics.GetPageUnit() == TUnit::Pixel, preview);
    // Fill and frame take the whole rect here, and angle is not applied.
    if (!bitmap) {
        if (FillMissing) {
            TGPSolidBrush brush(ColorToARGB(MissingColor));
            graphics.FillRectangle(&brush, rect);
        }
        if (Framed)
            DrawFrameLine(graphics, rect, FrameWidth, FrameColor);
        return;
    }
    int mode = preview ? int(fmOptimal) : int(FitMode);
    if (Strips)
        mode = fmHeight;
    Layout(rect, bitmap, mode, hAlign, vAlign);

    TGPRectF R = DestRect;
    // The layout was worked out unrotated; the turn now acts on everything drawn below, about the
    // origin of the graphics' coordinates and not the middle of rect.
    if (angle != 0 && std::isfinite(angle))
        graphics.RotateTransform(-angle, TMatrixOrder::Prepend);
    // The picture reaches a tenth of the frame width under the frame, so no gap shows: with
    // FrameWidth 10 it starts 9 units in, while the line covers 10.
    if (Framed)
        R = DeflateRectF(R, 0.9f * FrameWidth, 0.9f * FrameWidth);
    // The fade colour goes down first, to lie behind the picture's faded edge. FadeTo 3 paints
    // nothing and leaves what is already on the graphics.
    if (Vignette && (rendered || PreviewPictureMode) && FadeTo != 3) {
        const ARGB background = FadeTo == 0 ? 0xFFFFFFFF : FadeTo == 1 ? 0xFF000000 : FadeColor;
        TGPSolidBrush brush(background);
        graphics.FillRectangle(&brush, R);
    }
    if (R.Width > 0 && R.Height > 0) {
        // A picture drawn much smaller than its pixels is drawn from a halved copy of the
        // rendered bitmap, made once and shared by every field that shows it.
        const TGPBitmap* source = bitmap;
        TGPRectF src = SrcRect;
        if (RenderEntry && rendered && bitmap == RenderEntry->Bitmap()) {
            // hypot gives the length of each transformed axis, so the factors also hold under
            // rotation. They are device pixels per bitmap pixel: 4000 pixels shown on 500 give
            // 0.125.
            const QTransform device = graphics.WorldToDevice();
            const double scaleX = std::hypot(device.m11(), device.m12()) * R.Width / std::max(1e-6f, SrcRect.Width);
            const double scaleY = std::hypot(device.m21(), device.m22()) * R.Height / std::max(1e-6f, SrcRect.Height);
            const double scale = std::min(scaleX, scaleY);
            if (scale > 0 && scale < 0.5) {
                // Rounding down keeps the copy from being coarser than the output on the axis that
                // set scale: 0.125 gives level 3, while 0.3 gives log2(3.33) = 1.7 and so level 1.
                const int level = std::min(16, int(std::floor(std::log2(1 / scale))));
                const TGPBitmap* reduced = RenderEntry->Reduced(level);
                if (reduced && reduced != bitmap) {
                    const float fx = float(reduced->GetWidth()) / float(bitmap->GetWidth());
                    const float fy = float(reduced->GetHeight()) / float(bitmap->GetHeight());
                    src = TGPRectF{SrcRect.X * fx, SrcRect.Y * fy, SrcRect.Width * fx, SrcRect.Height * fy};
                    source = reduced;
                }
            }
        }
        graphics.DrawImage(source, R, src.X, src.Y, src.Width, src.Height, TUnit::Pixel);
    }
    // The frame comes last and follows DestRect, not the smaller R, to cover the picture's edge.
    if (Framed)
        DrawFrameLine(graphics, DestRect, FrameWidth, FrameColor);
    if (Vignette && (LowMemory || GetFreeMemoryMB() <= 128))
        VignetteBitmap.reset();
}

// --- previews of the picture dialog ----------------------------------------------------------

bool ShowPictureInPaintBoxRect(QPainter& canvas, const QSize& box, const TGPBitmap* bitmap, TRect& rect,
                               const TGPImageAttributes* attributes)
{
    rect = Rect(0, 0, box.width(), box.height());
    if (box.isEmpty())
        return false;
    if (!bitmap || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0) {
        canvas.fillRect(QRect(QPoint(0, 0), box), Qt::white);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        font.setBold(true);
        canvas.setFont(font);
        canvas.setPen(QColor::fromRgba(0xFFFF0000));
        canvas.drawText(QRect(QPoint(0, 0), box), Qt::AlignCenter, QStringLiteral("Kein Bild verfügbar!"));
        return false;
    }
    TGPBitmap offscreen(box.width(), box.height(), TPixelFormat::Format32bppARGB);
    const TGPRect place = FitRect(TGPRect{0, 0, int(bitmap->GetWidth()), int(bitmap->GetHeight())},
                                  TGPRect{0, 0, box.width(), box.height()});
    {
        // The graphics must be finished before the offscreen image is copied to the canvas, hence
        // the block.
        auto graphics = TMyGraphics::CreateBitmap(&offscreen);
        graphics->SetPageUnit(TUnit::Pixel);
        graphics->Clear(0xFFFFFFFF);
        const TGPRectF target = GPRectToRectF(place);
        // The checkerboard lies only under the picture, where it shows through transparent pixels;
        // the margins stay white.
        graphics->FillRectangle(SharedCheckerBrush, target);
        graphics->DrawImage(bitmap, target, 0, 0, float(bitmap->GetWidth()), float(bitmap->GetHeight()), TUnit::Pixel,
                            attributes);
    }
    canvas.drawImage(QPoint(0, 0), offscreen.Image());
    rect = Rect(place.X, place.Y, place.X + place.Width, place.Y + place.Height);
    return true;
}

bool ShowPictureInPaintBox(QPainter& canvas, const QSize& box, const TGPBitmap* bitmap,
                           const TGPImageAttributes* attributes)
{
    TRect rect;
    return ShowPictureInPaintBoxRect(canvas, box, bitmap, rect, attributes);
}

bool ShowPictureInPaintBoxScaled(QPainter& canvas, const QSize& box, const TGPBitmap* bitmap,
                                 const TGPImageAttributes* attributes, double& scaleX, double& scaleY)
{
    TRect rect;
    const bool drawn = ShowPictureInPaintBoxRect(canvas, box, bitmap, rect, attributes);
    // The factors relate the box to the bitmap, not to the place drawn: a 600 x 800 bitmap in a
    // 300 x 200 box gives 0.5 and 0.25. Without a picture both are 1 and bitmap, which may be
    // null, is not touched.
    scaleX = scaleY = 1;
    if (drawn) {
        scaleX = double(box.width()) / bitmap->GetWidth();
        scaleY = double(box.height()) / bitmap->GetHeight();
    }
    return drawn;
}
