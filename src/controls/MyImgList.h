#pragma once
// Image lists: equally sized images drawn by index. TImageList draws its images as they are
// and a disabled image in the embossed look of classic buttons; TMyImageList keeps 32-bit
// images with full alpha, scales them into the list's size and greys disabled images.
#include "base/ControlServices.h"
#include "platform/vcl/SysUtils.h"

#include <QImage>
#include <QObject>

#include <vector>

// A picture resource that does not exist (or holds no picture).
class EResNotFound : public Exception {
public:
    explicit EResNotFound(const QString& name);
};

class TCustomImageList : public QObject, public IImageList {
    Q_OBJECT
public:
    TCustomImageList(int width, int height, QObject* owner = nullptr);

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    int Count() const override { return int(FImages.size()); }
    void SetSize(int width, int height);

    // Adds a copy of the image; returns its index. No change notice.
    int AddImageCopy(const QImage& image);
    // AddImageCopy, then Change.
    int AddImage(const QImage& image);
    // Decodes the stream (PNG, BMP, JPEG, GIF) and adds the picture; a stream that holds no
    // picture raises the resource error with the given name.
    void AddImageFromStream(const QByteArray& data, const QString& name = QString());
    // Adds the program's picture resource of that name; a missing one raises
    // "Ressource %s wurde nicht gefunden".
    void AddImageFromResource(const QString& name);
    void ClearImages();
    // Replaces size and images by those of another list, then Change.
    void Assign(const TCustomImageList& source);
    // Tells every linked control that the images changed.
    virtual void Change();

    const QImage& Image(int index) const { return FImages.at(size_t(index)); }
    // Draws image index at (x, y); nothing for an index outside the list.
    void Draw(QPainter& painter, int x, int y, int index, bool enabled) const override;

Q_SIGNALS:
    void Changed();

protected:
    virtual void DoDraw(QPainter& painter, int x, int y, const QImage& image, bool enabled) const = 0;

private:
    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
};

// A list drawn at its own size; disabled images in the embossed shadow look.
class TImageList : public TCustomImageList {
    Q_OBJECT
public:
    using TCustomImageList::TCustomImageList;

protected:
    void DoDraw(QPainter& painter, int x, int y, const QImage& image, bool enabled) const override;
};

// A list of full-alpha images, scaled into the list's size; disabled images are greyed.
class TMyImageList : public TCustomImageList {
    Q_OBJECT
public:
    explicit TMyImageList(QObject* owner = nullptr);
    TMyImageList(int width, int height, QObject* owner = nullptr);

    // Equal when both hold the same number of images, pairwise of equal pixels.
    bool SameImages(const TMyImageList& other) const;

protected:
    void DoDraw(QPainter& painter, int x, int y, const QImage& image, bool enabled) const override;
};

// Adds the picture resources prefix + "00" up to prefix + last (at least two digits), that is
// last + 1 images, to the list.
void LoadResourceImages(TCustomImageList& list, const QString& prefix, int last);

// The program's picture resource of that name (upper-cased), loaded on the first request and
// kept for the rest of the run; the reference stays valid. A missing one raises the resource
// error and is asked for again next time.
const QImage& GetNamedBitmap(const QString& name);

// The image greyed by luminance 0.3 R + 0.59 G + 0.11 B, alpha kept.
QImage GreyedImage(const QImage& image);
// The shadow of the image's visible, non-white pixels in one colour (the embossed look).
QImage EmbossMask(const QImage& image, const QColor& color);
