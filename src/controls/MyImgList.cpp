/*
 * Stores pictures in one pixel format and draws them by index, with a separate look for disabled
 * ones. Images enter a list through AddImageCopy, whether from memory, a stream or the resources;
 * Draw checks the index and size and leaves the painting to the subclass's DoDraw. Changes of
 * content or size are announced through Change, except for a bare AddImageCopy, after which the
 * caller has to call Change itself. A separate cache serves single named pictures outside the
 * lists.
 */
#include "controls/MyImgList.h"

#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/ImageCodecs.h"
#include "platform/resources/Resources.h"

#include <QPainter>
#include <QPalette>

#include <map>
#include <memory>

EResNotFound::EResNotFound(const QString& name)
    : Exception(QStringLiteral("Ressource %1 wurde nicht gefunden").arg(name))
{
}

TCustomImageList::TCustomImageList(int width, int height, QObject* owner)
    : QObject(owner), FWidth(width), FHeight(height)
{
}

void TCustomImageList::SetSize(int width, int height)
{
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    Change();
}

int TCustomImageList::AddImageCopy(const QImage& image)
{
    // The common format lets SameImages compare like with like.
    FImages.push_back(image.convertToFormat(QImage::Format_ARGB32));
    return int(FImages.size()) - 1;
}

int TCustomImageList::AddImage(const QImage& image)
{
    const int index = AddImageCopy(image);
    Change();
    return index;
}

void TCustomImageList::AddImageFromStream(const QByteArray& data, const QString& name)
{
    const QImage image = ImageCodecs::DecodeAny(data);
    // Checked before adding, so a failed load leaves the list and its indexes unchanged and sends
    // no notice.
    if (image.isNull())
        throw EResNotFound(name);
    AddImage(image);
}

void TCustomImageList::AddImageFromResource(const QString& name)
{
    const QImage image = ResourceImage(name);
    if (image.isNull())
        throw EResNotFound(name);
    AddImage(image);
}

void TCustomImageList::ClearImages()
{
    FImages.clear();
    Change();
}

void TCustomImageList::Assign(const TCustomImageList& source)
{
    if (&source == this)
        return;
    FWidth = source.FWidth;
    FHeight = source.FHeight;
    FImages = source.FImages;
    Change();
}

void TCustomImageList::Change()
{
    Q_EMIT Changed();
}

void TCustomImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const
{
    // An index of -1 can thus stand for "no image". A list without a positive size draws nothing,
    // even in TImageList, which otherwise ignores the size.
    if (index < 0 || index >= Count() || FWidth <= 0 || FHeight <= 0)
        return;
    DoDraw(painter, x, y, FImages[size_t(index)], enabled);
}

QImage GreyedImage(const QImage& image)
{
    return SharedGreyAttributes->Apply(image);
}

QImage EmbossMask(const QImage& image, const QColor& color)
{
    QImage mask(image.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, and the loop writes only the inked pixels.
    mask.fill(Qt::transparent);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb ink = color.rgba();
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // A pixel drawn onto white that stays white is not part of the mask.
            const QRgb c = in[x];
            // Pixels under half opacity and pure white ones stay transparent. An opaque (255, 255,
            // 254) already counts as visible and gets the full ink colour, so soft edges become
            // hard.
            if (qAlpha(c) >= 128 && (qRed(c) < 255 || qGreen(c) < 255 || qBlue(c) < 255))
                out[x] = ink;
        }
    }
    return mask;
}

void TImageList::DoDraw(QPainter& painter, int x, int y, const QImage& image, bool enabled) const
{
    if (enabled) {
        painter.drawImage(x, y, image);
        return;
    }
    const QPalette palette;
    painter.drawImage(x, y, EmbossMask(image, palette.color(QPalette::Disabled, QPalette::Shadow)));
}

TMyImageList::TMyImageList(QObject* owner) : TCustomImageList(22, 22, owner)
{
}

TMyImageList::TMyImageList(int width, int height, QObject* owner) : TCustomImageList(width, height, owner)
{
}

bool TMyImageList::SameImages(const TMyImageList& other) const
{
    // The lists' own sizes are not compared: a 16x16 and a 22x22 list with the same pictures are
    // equal.
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (Image(i) != other.Image(i))
            return false;
    }
    return true;
}

void TMyImageList::DoDraw(QPainter& painter, int x, int y, const QImage& image, bool enabled) const
{
    // Through the drawing layer in pixels: scaled into the list's size, greyed when disabled.
    const std::unique_ptr<TMyGraphics> graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    const TGPBitmap bitmap(image);
    // The target has the list's size and the source rectangle below the picture's own, so a 16x16
    // picture fills a 22x22 list completely; differing proportions are stretched.
    const TGPRectF target{float(x), float(y), float(Width()), float(Height())};
    graphics->SetInterpolationMode(TInterpolationMode::HighQualityBicubic);
    graphics->DrawImage(&bitmap, target, 0, 0, float(image.width()), float(image.height()), TUnit::Pixel,
                        enabled ? nullptr : SharedGreyAttributes);
}

void LoadResourceImages(TCustomImageList& list, const QString& prefix, int last)
{
    // With last = 2 this loads "00", "01" and "02"; a negative last loads nothing. Each picture
    // sends its own change notice, and a missing one throws with the earlier ones already in the
    // list.
    for (int i = 0; i <= last; ++i)
        list.AddImageFromResource(prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
}

const QImage& GetNamedBitmap(const QString& name)
{
    // A map keeps its elements where they are, so handed-out references stay valid.
    static std::map<QString, QImage> cache;
    // Spellings that differ only in case share one entry and one loaded picture.
    const QString key = name.toUpper();
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    QImage image = ResourceImage(key);
    // Thrown before anything is stored, so no null picture enters the cache.
    if (image.isNull())
        throw EResNotFound(key);
    return cache.emplace(key, std::move(image)).first->second;
}
