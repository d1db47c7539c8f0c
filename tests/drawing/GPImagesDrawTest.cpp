/*
 * Checks picture keying, drawing, saving, loading and record storage against small images built in
 * memory, whose expected pixels can be worked out by hand. The helpers paint or encode a picture,
 * a test sends it through the drawing, stream or record functions, and the outcome is read back as
 * pixels, sizes, status codes or leading bytes. Drawing tests keep the painter in an inner block,
 * so painting has ended before the target is examined. In the loading tests a picture that fails
 * to decode comes back as an object of size 0 with a failed status, not as a null pointer.
 */
#include "drawing/BitmapEffects.h"
#include "drawing/GPImages.h"
#include "drawing/GdiPStuff.h"

#include "MetafileBytes.h"
#include "TestSupport.h"
#include "platform/resources/Resources.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

using ImageCodecs::TImageFormat;
using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

// 32-bit ARGB: left half near-white (0xF4F8FF), right half blue, one white pixel at (0, 0).
TGPBitmap KeyPicture()
{
    QImage image(8, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, x < 4 ? qRgb(0xF4, 0xF8, 0xFF) : qRgb(0, 0, 255));
    image.setPixel(0, 0, qRgb(255, 255, 255));
    // Red 0xEF is one below the 0xF0 that the keying tests use as lower bound, while green and
    // blue lie inside the range, so this pixel checks the edge of the range.
    image.setPixel(1, 0, qRgb(0xEF, 0xFF, 0xFF)); // red just below the range: kept
    return TGPBitmap(image);
}

QImage Canvas(int width, int height, QRgb fill)
{
    // A QImage made from a size has undefined pixels until it is filled, so the fill must come
    // before any drawing or comparison.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

QByteArray Encoded(const QImage& image, TImageFormat format, int quality = -1)
{
    QByteArray bytes;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and compiles only in void
    // functions. After a failure the caller goes on with whatever bytes were produced.
    EXPECT_EQ(ImageCodecs::Encode(image, format, bytes, quality), TStatus::Ok);
    return bytes;
}

// A gradient in which every pixel has its own colour, so misplaced pixels show up in an exact
// comparison. At 30 x 20 red reaches 29 * 8 = 232 and green 19 * 12 = 228. From 33 columns or 23
// rows on a channel would pass 255 and wrap, repeating colours.
QImage Photo(int width = 30, int height = 20)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 8, y * 12, 100));
    return image;
}

// A device that claims to hold far more than any picture and hands out zeros.
class HugeDevice : public QIODevice {
public:
    // Opened here because the loaders under test are handed the device as it is and never open it
    // in these tests.
    HugeDevice() { open(QIODevice::ReadOnly); }
    // 3 GiB, above the 2^31 - 1 that a signed 32-bit length can hold. The cast comes before the
    // shift because 3 << 30 does not fit an int.
    qint64 size() const override { return qint64(3) << 30; }
    // Counts the bytes handed out, so a test can tell a refusal based on the size alone from one
    // made after reading.
    qint64 bytesRead = 0;

protected:
    qint64 readData(char* data, qint64 max) override
    {
        std::memset(data, 0, size_t(max));
        bytesRead += max;
        return max;
    }
    // QIODevice declares this pure virtual, so it must exist for the class to be instantiated. -1
    // reports an error for any write.
    qint64 writeData(const char*, qint64) override { return -1; }
};

// Ignores the name and paints the same 3 x 2 picture every time. That unusual size is how the
// resource test recognises that this painter was used.
QImage ResourcePainterForTests(const QString&)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgb(1, 2, 3));
    return image;
}

} // namespace

TEST(KeyOutColorRange, KeysTheRangeOnly)
{
    TGPBitmap bitmap = KeyPicture();
    // The bounds are colours with the alpha byte on top: 0x00F0F0F0 to 0xFFFFFFFF takes in
    // near-white at any alpha. Pixels inside get alpha 0 but keep their colour, so 0xFFF4F8FF
    // becomes 0x00F4F8FF, and pixels outside keep their alpha too.
    ASSERT_TRUE(KeyOutColorRange(&bitmap, 0x00F0F0F0, 0xFFFFFFFF));
    ARGB c = 0;
    bitmap.GetPixel(0, 0, c);
    EXPECT_EQ(c, 0x00FFFFFFu);
    bitmap.GetPixel(2, 2, c);
    EXPECT_EQ(c, 0x00F4F8FFu);
    bitmap.GetPixel(1, 0, c);
    EXPECT_EQ(c, 0xFFEFFFFFu);
    bitmap.GetPixel(6, 2, c);
    EXPECT_EQ(c, 0xFF0000FFu);
    EXPECT_FALSE(KeyOutColorRange(nullptr, 0, 0));
    // Braces are needed: with round brackets this line would declare a function instead of a
    // bitmap. The bitmap wraps a null image, which has no pixels to key, and the call must report
    // false as it does for a null pointer.
    TGPBitmap empty{QImage()};
    EXPECT_FALSE(KeyOutColorRange(&empty, 0, 0xFFFFFFFF));
}

TEST(GPImagesDraw, DrawBitmapFastKeysTheBitmapItself)
{
    TGPBitmap bitmap = KeyPicture();
    QImage target = Canvas(8, 4, qRgb(255, 0, 0));
    {
        QPainter painter(&target);
        // Declared after the painter, so it is destroyed before the painter it draws through, and
        // both are gone when the target is read.
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        // The three flags are key near-white, grey and fast, in that order. With fast set the
        // keying is done in the bitmap passed in, so the caller's picture is changed for good.
        ASSERT_EQ(graphics->DrawBitmap(&bitmap, MakeRectF(0, 0, 8, 4), true, false, true), TStatus::Ok);
    }
    // The bitmap keeps its transparent near-white pixels after the call.
    ARGB c = 0;
    bitmap.GetPixel(2, 2, c);
    EXPECT_EQ(AlphaOf(c), 0);
    // The red below shows through where the picture was near-white.
    EXPECT_EQ(PixelAt(target, 2, 2), 0xFFFF0000u);
    EXPECT_TRUE(ColorNear(PixelAt(target, 6, 2), 0xFF0000FFu));
    EXPECT_TRUE(ColorNear(PixelAt(target, 1, 0), 0xFFEFFFFFu));
}

TEST(GPImagesDraw, DrawBitmapSlowLeavesTheBitmapAlone)
{
    // One combination of the key and grey flags, with the colours expected at (2, 2) in the
    // near-white half and at (6, 2) in the blue half. Red in the keyed area means the canvas shows
    // through.
    struct Case {
        bool keyWhite, grey;
        QRgb keyedArea, blueArea;
    };
    const Case cases[] = {
        {true, false, 0xFFFF0000, 0xFF0000FF},
        {false, true, 0xFFF6F6F6, 0xFF1C1C1C}, // grey of 0xF4F8FF and of blue (0.11 * 255 = 28)
        {true, true, 0xFFFF0000, 0xFF1C1C1C},  // keyed and grey together
        {false, false, 0xFFF4F8FF, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        TGPBitmap bitmap = KeyPicture();
        // A deep copy that shares no pixel memory with the bitmap, so a change made in place could
        // not appear on both sides of the comparison.
        const QImage before = bitmap.Image().copy();
        QImage target = Canvas(8, 4, qRgb(255, 0, 0));
        {
            QPainter painter(&target);
            auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
            ASSERT_EQ(graphics->DrawBitmap(&bitmap, MakeRectF(0, 0, 8, 4), c.keyWhite, c.grey, false), TStatus::Ok);
        }
        // Without the fast flag, keying and grey must act on the drawn result only. The two flags
        // are printed after a failure to tell which case it was.
        EXPECT_EQ(bitmap.Image(), before) << c.keyWhite << c.grey;
        EXPECT_TRUE(ColorNear(PixelAt(target, 2, 2), c.keyedArea, 2))
            << c.keyWhite << c.grey << " " << std::hex << PixelAt(target, 2, 2);
        EXPECT_TRUE(ColorNear(PixelAt(target, 6, 2), c.blueArea, 2))
            << c.keyWhite << c.grey << " " << std::hex << PixelAt(target, 6, 2);
    }
}

TEST(GPImagesDraw, FastGreyUsesTheSharedAttributes)
{
    // Opaque red on a blue canvas: a draw that did nothing would leave blue, and one that skipped
    // the grey would leave red, so neither can pass.
    TGPBitmap bitmap(QImage(Canvas(4, 4, qRgb(255, 0, 0))));
    QImage target = Canvas(4, 4, qRgb(0, 0, 255));
    {
        QPainter painter(&target);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        graphics->DrawBitmap(&bitmap, MakeRectF(0, 0, 4, 4), false, true, true);
    }
    // 0.3 * 255 = 76.5 on all three channels.
    const unsigned p = PixelAt(target, 2, 2);
    // 76.5 may be rounded to 0x4C (76) or 0x4D (77), so either is accepted.
    EXPECT_TRUE(ColorNear(p, 0xFF4C4C4C, 1) || ColorNear(p, 0xFF4D4D4D, 1)) << std::hex << p;
}

TEST(GPImagesDraw, FittedAndThumbnail)
{
    // A 20 x 10 green picture fitted into 100 x 100: 100 x 50, centred.
    TGPBitmap picture(QImage(Canvas(20, 10, qRgb(0, 200, 0))));
    QImage target = Canvas(100, 100, qRgb(255, 255, 255));
    TGPRectF used;
    {
        QPainter painter(&target);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        ASSERT_EQ(graphics->DrawImageFittedRect(&picture, MakeRectF(0, 0, 100, 100), used), TStatus::Ok);
        EXPECT_EQ(graphics->DrawImageFitted(nullptr, MakeRectF(0, 0, 100, 100)), TStatus::InvalidParameter);
    }
    // The scale is the smaller of 100 / 20 = 5 and 100 / 10 = 10, giving 100 x 50 with (100 - 50)
    // / 2 = 25 above. Rows 25 to 74 are covered, so the probes at rows 10 and 90 lie in the empty
    // bands.
    EXPECT_EQ(used, MakeRectF(0, 25, 100, 50));
    EXPECT_EQ(PixelAt(target, 50, 10), 0xFFFFFFFFu);
    EXPECT_TRUE(ColorNear(PixelAt(target, 50, 50), 0xFF00C800u));
    EXPECT_EQ(PixelAt(target, 50, 90), 0xFFFFFFFFu);

    // Scaled by 16 / 20 = 0.8 to 16 x 8, the picture covers rows 4 to 11. Rows 1 and 14 must keep
    // the cleared colour and row 8 must be green.
    const std::unique_ptr<TGPBitmap> thumbnail = ImageThumbnail(&picture, 16, 16);
    ASSERT_EQ(thumbnail->GetWidth(), 16u);
    EXPECT_EQ(thumbnail->GetPixelFormat(), TPixelFormat::Format32bppARGB);
    ARGB c = 0;
    thumbnail->GetPixel(8, 1, c);
    EXPECT_EQ(c, 0x00FFFFFFu); // cleared to transparent white
    thumbnail->GetPixel(8, 8, c);
    EXPECT_TRUE(ColorNear(c, 0xFF00C800u));
    thumbnail->GetPixel(8, 14, c);
    EXPECT_EQ(c, 0x00FFFFFFu);

    // A picture smaller than the thumbnail is drawn enlarged; a tall one fills the height.
    TGPBitmap small(QImage(Canvas(2, 4, qRgb(200, 0, 0))));
    // The scale is min(16 / 2, 16 / 4) = 4, so the picture becomes 8 x 16 and covers columns 4 to
    // 11. Column 8 is coloured even in row 1, while column 1 stays clear.
    const std::unique_ptr<TGPBitmap> enlarged = ImageThumbnail(&small, 16, 16);
    enlarged->GetPixel(8, 1, c);
    EXPECT_TRUE(ColorNear(c, 0xFFC80000u));
    enlarged->GetPixel(1, 8, c);
    EXPECT_EQ(c, 0x00FFFFFFu);
    // Large 24-bit pictures (as photos are held) reduced by averaging: the channels stay in place.
    for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB888}) {
        // 96 x 48 shrinks by 6 to 16 x 8, so each thumbnail pixel averages a 6 x 6 block. Column 3
        // comes from the plain left half. Column 12 comes from the checkerboard, where green
        // averages (0 + 100) / 2 = 50 = 0x32. Both halves have clearly different red and blue, so
        // swapped channels would be noticed.
        QImage photo(96, 48, QImage::Format_RGB32);
        photo.fill(qRgb(250, 20, 0));
        for (int y = 0; y < 48; ++y)
            for (int x = 48; x < 96; ++x)
                photo.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 250) : qRgb(0, 100, 250));
        const TGPBitmap large(photo.convertToFormat(format));
        const std::unique_ptr<TGPBitmap> reduced = ImageThumbnail(&large, 16, 16);
        reduced->GetPixel(3, 8, c);
        EXPECT_TRUE(ColorNear(c, 0xFFFA1400u, 3)) << std::hex << c;
        reduced->GetPixel(12, 8, c);
        EXPECT_TRUE(ColorNear(c, 0xFF0032FAu, 3)) << std::hex << c; // the checkerboard averaged
        reduced->GetPixel(8, 2, c);
        EXPECT_EQ(c, 0x00FFFFFFu);
    }
    // With alpha the average is weighted by it: opaque blue beside transparent red gives a
    // half-transparent blue, not a dark purple.
    QImage glass(96, 48, QImage::Format_ARGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 96; ++x)
            glass.setPixel(x, y, (x + y) % 2 ? qRgba(0, 0, 250, 255) : qRgba(250, 0, 0, 0));
    const TGPBitmap large(glass);
    const std::unique_ptr<TGPBitmap> reduced = ImageThumbnail(&large, 16, 16);
    reduced->GetPixel(8, 8, c);
    // Half the pixels are opaque, so the mean alpha is 255 / 2, about 128. A plain mean of red
    // would be 125, whereas weighting by alpha leaves out the red of the transparent pixels, hence
    // the low limit on red.
    EXPECT_NEAR(AlphaOf(c), 128, 3);
    EXPECT_LE(RedOf(c), 8) << std::hex << c;
    // No picture: the cleared bitmap.
    ImageThumbnail(nullptr, 4, 4)->GetPixel(2, 2, c);
    EXPECT_EQ(c, 0x00FFFFFFu);
}

TEST(GPImagesDraw, PathOnBitmap)
{
    TGPBitmap bitmap(20, 20);
    TGPGraphicsPath path;
    path.AddRectangle(MakeRectF(5, 5, 10, 10));
    // A pen 2 wide on the edge at y = 5 covers y from 4 to 6, so (10, 5) is painted. The centre
    // (10, 10) is well inside and stays transparent, which shows that the path is stroked and not
    // filled. The loose alpha limit allows for a partly covered pixel.
    TGPPen pen(0xFFFF0000, 2);
    ASSERT_EQ(DrawPathOnBitmap(&bitmap, &pen, &path), TStatus::Ok);
    ARGB c = 0;
    bitmap.GetPixel(10, 5, c);
    EXPECT_EQ(RedOf(c), 255);
    EXPECT_GT(AlphaOf(c), 128);
    bitmap.GetPixel(10, 10, c);
    EXPECT_EQ(AlphaOf(c), 0);
    EXPECT_EQ(DrawPathOnBitmap(&bitmap, nullptr, &path), TStatus::InvalidParameter);
}

TEST(GPImagesDraw, WindowSystemBitmaps)
{
    // Transparent colour keyed out; the automatic transparent colour is the bottom-left pixel.
    TBitmap vcl;
    vcl.SetPixelFormat(pf24bit);
    vcl.SetSize(4, 4);
    vcl.Paint([](QPainter& p) {
        p.fillRect(0, 0, 4, 4, QColor(255, 0, 255));
        p.fillRect(0, 0, 2, 2, QColor(0, 128, 0));
    });
    EXPECT_EQ(vcl.Image().format(), QImage::Format_BGR888);
    // The bottom-left pixel is (0, 3), outside the green 2 x 2 corner, so the automatic colour is
    // magenta.
    EXPECT_EQ(vcl.TransparentColor(), 0xFF00FF);
    // Keying happens only on request: the transparent colour can be read above while this flag has
    // not been set.
    vcl.Transparent = true;
    QImage target = Canvas(4, 4, qRgb(255, 255, 255));
    {
        QPainter painter(&target);
        TGPGraphics graphics(&painter, true);
        graphics.SetPageUnit(TUnit::Pixel);
        ASSERT_EQ(DrawVclBitmap(graphics, vcl, MakeRectF(0, 0, 4, 4)), TStatus::Ok);
    }
    EXPECT_EQ(PixelAt(target, 3, 3), 0xFFFFFFFFu);
    EXPECT_TRUE(ColorNear(PixelAt(target, 0, 0), 0xFF008000u));
    vcl.SetTransparentColor(0x008000); // green, as TColor
    vcl.Transparent = true;
    // The first drawing left green at (0, 0). Without a refill that pixel could not show whether
    // green is now keyed out.
    target.fill(qRgb(255, 255, 255));
    {
        QPainter painter(&target);
        TGPGraphics graphics(&painter, true);
        graphics.SetPageUnit(TUnit::Pixel);
        DrawVclBitmap(graphics, vcl, MakeRectF(0, 0, 4, 4));
    }
    EXPECT_EQ(PixelAt(target, 0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(ColorNear(PixelAt(target, 3, 3), 0xFFFF00FFu));

    // An image drawn into a bitmap: the pixel format follows the image for pfCustom.
    TGPBitmap argb(QImage(Canvas(5, 3, qRgba(0, 0, 255, 255))));
    // The bitmap is reused on purpose: it arrives as 4 x 4, 24-bit and transparent, and the call
    // has to replace the size, the format and the flag.
    DrawImageToVclBitmap(vcl, &argb, pfCustom);
    EXPECT_FALSE(vcl.Transparent);
    EXPECT_EQ(vcl.PixelFormat(), pf32bit);
    ASSERT_EQ(vcl.Image().size(), QSize(5, 3));
    EXPECT_TRUE(ColorNear(vcl.Image().pixel(2, 1), 0xFF0000FFu));
    TGPBitmap rgb(Photo().convertToFormat(QImage::Format_BGR888));
    ASSERT_EQ(rgb.GetPixelFormat(), TPixelFormat::Format24bppRGB);
    DrawImageToVclBitmap(vcl, &rgb, pfCustom);
    EXPECT_EQ(vcl.PixelFormat(), pf24bit);
    // A definite format wins over that of the image, so a 24-bit picture is reduced to a palette
    // while its size stays 30 x 20.
    DrawImageToVclBitmap(vcl, &rgb, pf8bit);
    EXPECT_EQ(vcl.PixelFormat(), pf8bit);
    EXPECT_EQ(vcl.Image().format(), QImage::Format_Indexed8);
    EXPECT_EQ(vcl.Image().size(), QSize(30, 20));
}

TEST(GPImagesDraw, PixelFormatMap)
{
    struct Case {
        TPixelFormat gp;
        TVclPixelFormat vcl;
    };
    // The mapping cannot be reversed: three different 16-bit layouts share pf16bit. Of the 32-bit
    // layouts only plain ARGB gets pf32bit. The others, like 48-bit and undefined, fall to
    // pfCustom.
    const Case cases[] = {
        {TPixelFormat::Format16bppRGB555, pf16bit},    {TPixelFormat::Format16bppRGB565, pf16bit},
        {TPixelFormat::Format16bppGrayScale, pf16bit}, {TPixelFormat::Format24bppRGB, pf24bit},
        {TPixelFormat::Format1bppIndexed, pf1bit},     {TPixelFormat::Format4bppIndexed, pf4bit},
        {TPixelFormat::Format8bppIndexed, pf8bit},     {TPixelFormat::Format32bppARGB, pf32bit},
        {TPixelFormat::Format32bppRGB, pfCustom},      {TPixelFormat::Format32bppPARGB, pfCustom},
        {TPixelFormat::Format48bppRGB, pfCustom},      {TPixelFormat::Undefined, pfCustom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GPPixelFormatToVcl(c.gp), c.vcl) << std::hex << unsigned(c.gp);
}

TEST(GPImagesSave, EncodersAndNativeFormat)
{
    TImageFormat clsid = TImageFormat::Unknown;
    EXPECT_EQ(GetEncoderClsid("IMAGE/PNG", clsid), 4);
    EXPECT_EQ(clsid, TImageFormat::Png);
    // An unsupported type returns -1 and leaves the output as the previous call set it, so callers
    // must test the result and not the format.
    EXPECT_EQ(GetEncoderClsid("image/webp", clsid), -1);
    EXPECT_EQ(clsid, TImageFormat::Png);

    const TGPBitmap bitmap(Photo());
    struct Case {
        TStatus (*save)(const TGPBitmap*, QIODevice&);
        const char* signature;
    };
    // These three savers share one signature and can be called through a pointer. The JPEG saver
    // takes a quality as well and is checked separately. "II*" opens a little-endian TIFF file.
    const Case cases[] = {{&SaveBitmapAsBmp, "BM"}, {&SaveBitmapAsGif, "GIF89a"}, {&SaveBitmapAsTiff, "II*"}};
    for (const Case& c : cases) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_EQ(c.save(&bitmap, out), TStatus::Ok);
        EXPECT_TRUE(out.data().startsWith(c.signature)) << c.signature;
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_EQ(SaveImageAsPng(&bitmap, png), TStatus::Ok);
    EXPECT_TRUE(png.data().startsWith("\x89PNG"));
    QBuffer low, high;
    low.open(QIODevice::WriteOnly);
    high.open(QIODevice::WriteOnly);
    ASSERT_EQ(SaveBitmapAsJpeg(&bitmap, low, 5), TStatus::Ok);
    ASSERT_EQ(SaveBitmapAsJpeg(&bitmap, high, 100), TStatus::Ok);
    // The same pixels at quality 5 and 100 must differ in size, otherwise the quality argument
    // would not be reaching the encoder.
    EXPECT_LT(low.data().size(), high.data().size());
    QBuffer none;
    none.open(QIODevice::WriteOnly);
    EXPECT_EQ(SaveBitmapAsBmp(nullptr, none), TStatus::InvalidParameter);
    EXPECT_EQ(SaveImageNative(nullptr, none), TStatus::InvalidParameter);

    // Native: a JPEG picture as JPEG at quality 100, PNG, GIF and TIFF as they are, a bitmap
    // made in memory as BMP.
    const QByteArray jpeg = Encoded(Photo(), TImageFormat::Jpeg, 40);
    const auto fromJpeg = TGPBitmap::FromData(jpeg);
    QBuffer native;
    native.open(QIODevice::WriteOnly);
    ASSERT_EQ(SaveImageNative(fromJpeg.get(), native), TStatus::Ok);
    // Compared with the decoded pixels encoded afresh at 100, not with the loaded bytes: saving
    // encodes again and does not carry over the 40 the picture was first stored with.
    EXPECT_EQ(native.data(), Encoded(fromJpeg->Image(), TImageFormat::Jpeg, 100));
    for (TImageFormat format : {TImageFormat::Png, TImageFormat::Gif, TImageFormat::Tiff, TImageFormat::Bmp}) {
        const auto decoded = TGPBitmap::FromData(Encoded(Photo(), format));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_EQ(SaveImageNative(decoded.get(), out), TStatus::Ok);
        EXPECT_EQ(ImageCodecs::DetectFormat(out.data()), format) << int(format);
    }
    // Never decoded from a file, so it has no format of its own to keep.
    const TGPBitmap memory(8, 8);
    QBuffer bmp;
    bmp.open(QIODevice::WriteOnly);
    ASSERT_EQ(SaveImageNative(&memory, bmp), TStatus::Ok);
    EXPECT_EQ(ImageCodecs::DetectFormat(bmp.data()), TImageFormat::Bmp);
}

TEST(GPImagesLoad, StreamsAndResources)
{
    // From the stream's position to its end.
    QByteArray bytes = "prefix" + Encoded(Photo(), TImageFormat::Png);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // "prefix" is 6 bytes long, so reading starts exactly at the PNG signature. A loader that went
    // back to the start would meet the text and fail.
    buffer.seek(6);
    const auto bitmap = BitmapFromStream(buffer);
    EXPECT_EQ(bitmap->GetLastStatus(), TStatus::Ok);
    EXPECT_EQ(bitmap->GetWidth(), 30u);
    EXPECT_EQ(bitmap->GetRawFormat(), TImageFormat::Png);

    // An owned stream.
    auto owned = std::make_unique<QBuffer>();
    // The data goes in before the buffer is opened, because QBuffer ignores setData while it is
    // open.
    owned->setData(Encoded(Photo(), TImageFormat::Gif));
    owned->open(QIODevice::ReadOnly);
    const auto image = ImageFromStream(std::move(owned));
    EXPECT_EQ(image->GetHeight(), 20u);
    EXPECT_EQ(image->GetRawFormat(), TImageFormat::Gif);

    // Garbage: an image of size 0 with a failed status.
    QByteArray junk("BMjunk");
    // The bytes start with the BMP signature but no valid header follows, so recognising the first
    // two letters is not enough to succeed.
    QBuffer junkBuffer(&junk);
    junkBuffer.open(QIODevice::ReadOnly);
    const auto failed = BitmapFromStream(junkBuffer);
    EXPECT_NE(failed->GetLastStatus(), TStatus::Ok);
    EXPECT_EQ(failed->GetWidth(), 0u);

    // A stream far larger than any picture is refused before reading it.
    HugeDevice huge;
    const auto tooBig = BitmapFromStream(huge);
    EXPECT_EQ(tooBig->GetLastStatus(), TStatus::OutOfMemory);
    // Nothing was read, so the refusal rests on the reported size alone and no memory was needed
    // for the contents.
    EXPECT_EQ(huge.bytesRead, 0);

    // Resources by name.
    RegisterResourcePainter("TESTPICTURE", &ResourcePainterForTests);
    // Registered as TESTPICTURE but found as TestPicture1 and TestPicture2: the registered name
    // matches as a prefix, without regard to case.
    const auto resource = BitmapFromResource("TestPicture1", "RT_RCDATA");
    EXPECT_EQ(resource->GetLastStatus(), TStatus::Ok);
    EXPECT_EQ(resource->GetWidth(), 3u);
    EXPECT_EQ(ImageFromResource("TestPicture2", "BITMAP")->GetHeight(), 2u);
    const auto missing = BitmapFromResource("NoSuchPictureAnywhere", "RT_RCDATA");
    EXPECT_EQ(missing->GetLastStatus(), TStatus::FileNotFound);
    EXPECT_EQ(missing->GetWidth(), 0u);
}

TEST(GPImagesLoad, Metafiles)
{
    // A 2 x 1 inch Windows metafile, its left half red.
    using namespace MetafileBytes;
    const QByteArray wmf =
        Wmf(WmfRecord(0x02FC, {0, ColorLow(255, 0), ColorHigh(0), 0}) + WmfRecord(0x012D, {0})
                + WmfRecord(0x02FA, {5, 0, 0, 0, 0}) + WmfRecord(0x012D, {1}) + WmfRecord(0x041B, {1000, 1000, 0, 0}),
            TPlaceable{0, 0, 2000, 1000, 1000});

    // Rewound first, whatever the stream's position.
    QByteArray bytes = wmf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // At the end of the stream nothing is left to read, so success proves the rewind. Bitmaps
    // differ: BitmapFromStream starts at the current position, and callers must not treat the two
    // alike.
    buffer.seek(bytes.size());
    const auto metafile = MetafileFromStream(buffer);
    ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
    // 2000 units at 1000 per inch are 2 inches, which gives 192 pixels at 96 per inch. The height
    // of 1 inch gives 96.
    EXPECT_EQ(metafile->GetWidth(), 192u);
    EXPECT_EQ(metafile->GetRawFormat(), TImageFormat::Wmf);

    // Pictures and metafiles apart.
    auto owned = std::make_unique<QBuffer>();
    owned->setData(wmf);
    owned->open(QIODevice::ReadOnly);
    const auto image = ImageFromStream(std::move(owned));
    // Vector() is what tells the two kinds apart behind the common image type: set for a metafile,
    // null for the PNG below.
    EXPECT_NE(image->Vector(), nullptr);
    EXPECT_EQ(image->GetHeight(), 96u);
    QByteArray png = Encoded(Photo(), TImageFormat::Png);
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(ImageFromStream(pngBuffer)->Vector(), nullptr);

    // Not a metafile, or none at all.
    QByteArray notMetafile = Encoded(Photo(), TImageFormat::Png);
    QBuffer notBuffer(&notMetafile);
    notBuffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(MetafileFromStream(notBuffer)->GetLastStatus(), TStatus::UnknownImageFormat);
    // A null stream is accepted and still yields an object, so the result can be used without a
    // null check.
    EXPECT_EQ(MetafileFromStream(std::unique_ptr<QIODevice>())->GetWidth(), 0u);
    HugeDevice huge;
    EXPECT_EQ(MetafileFromStream(huge)->GetLastStatus(), TStatus::OutOfMemory);

    // Saved in its own format: a metafile as BMP.
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    ASSERT_EQ(SaveImageNative(metafile.get(), saved), TStatus::Ok);
    EXPECT_EQ(ImageCodecs::DetectFormat(saved.data()), TImageFormat::Bmp);

    // Fitted into a tall rectangle: centred with empty bands above and below; the thumbnail too.
    QImage target = Canvas(100, 100, qRgb(255, 255, 255));
    {
        QPainter painter(&target);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        ASSERT_EQ(graphics->DrawImageFitted(metafile.get(), MakeRectF(0, 0, 100, 100)), TStatus::Ok);
    }
    // 192 x 96 fits as 100 x 50 in rows 25 to 74, so rows 20 and 80 are empty bands. Red fills
    // columns 0 to 49. The right half has no drawing in it and lets the white canvas through.
    EXPECT_EQ(PixelAt(target, 25, 20), 0xFFFFFFFFu);
    EXPECT_TRUE(ColorNear(PixelAt(target, 25, 50), 0xFFFF0000u));
    EXPECT_EQ(PixelAt(target, 75, 50), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(target, 25, 80), 0xFFFFFFFFu);
    // Fitted to 64 x 32 in rows 16 to 47, with red in columns 0 to 31. At (48, 32) the metafile
    // draws nothing, so alpha stays 0.
    const std::unique_ptr<TGPBitmap> thumbnail = ImageThumbnail(metafile.get(), 64, 64);
    ARGB c = 0;
    thumbnail->GetPixel(16, 32, c);
    EXPECT_TRUE(ColorNear(c, 0xFFFF0000u)) << std::hex << c;
    thumbnail->GetPixel(48, 32, c);
    EXPECT_EQ(c >> 24, 0u);
}

TEST(GPImagesRecords, BitmapRecords)
{
    // A PNG record of an image reads back as an image of the same size.
    const TGPBitmap source(Photo(25, 17));
    TWriter writer;
    // Four values go into one stream: a PNG record, a BMP record, a null value and the integer 3.
    // They have to be read back in this order, and each read must stop exactly where the next
    // value begins.
    WriteImageRecordPng(writer, &source);
    WriteImageRecord(writer, &source, irfBmp, 0);
    writer.WriteValue(TValueType::vaNull);
    writer.WriteInteger(3);
    TReader reader(writer.TakeData());
    const std::unique_ptr<TGPImage> png = ReadImageRecord(reader);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->GetWidth(), 25u);
    EXPECT_EQ(png->GetHeight(), 17u);
    const std::unique_ptr<TGPBitmap> bmp = ReadBitmapRecord(reader);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->GetRawFormat(), TImageFormat::Bmp);
    // QImage equality also compares the format, so the decoded picture is first brought to the
    // format Photo uses. BMP loses nothing, so the match is exact.
    EXPECT_EQ(bmp->Image().convertToFormat(QImage::Format_RGB32), Photo(25, 17));
    // Not a record: nothing, one byte consumed.
    EXPECT_EQ(ReadBitmapRecord(reader), nullptr);
    // Reading 3 here proves that the failed record read took the null value's single byte and no
    // more.
    EXPECT_EQ(reader.ReadInteger(), 3);

    // A record that does not decode: an image of size 0 with its failure.
    TReader bad(QByteArray("\x0A\x03\x00\x00\x00GIF", 8));
    const std::unique_ptr<TGPImage> failed = ReadImageRecord(bad);
    // A record with a proper tag and length always gives an object, even when its contents are cut
    // short. Null is kept for the case where no record was there.
    ASSERT_NE(failed, nullptr);
    EXPECT_NE(failed->GetLastStatus(), TStatus::Ok);
    EXPECT_EQ(failed->GetWidth(), 0u);
    // A missing bitmap writes a record of length 0.
    TWriter empty;
    // The cast selects the bitmap overload, since a bare nullptr does not say which kind of
    // picture is meant.
    WriteImageRecord(empty, static_cast<const TGPBitmap*>(nullptr), irfPng, 0);
    // The tag byte 10 and a 32-bit length of 0. The size 5 is passed explicitly because a C string
    // would end at the first zero byte.
    EXPECT_EQ(empty.TakeData(), QByteArray("\x0A\x00\x00\x00\x00", 5));
}

TEST(MyPicture, HoldsACopy)
{
    TMyPicture picture;
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_FALSE(picture.HasData());
    const auto source = TGPBitmap::FromData(Encoded(Photo(), TImageFormat::Png));
    picture.SetImage(source.get());
    ASSERT_FALSE(picture.IsEmpty());
    // The picture owns its own copy, so the source may be changed or destroyed afterwards.
    EXPECT_NE(picture.Image(), source.get());
    EXPECT_EQ(picture.Width(), 30);
    EXPECT_EQ(picture.Height(), 20);
    EXPECT_TRUE(picture.HasData());
    // Its own image again: nothing happens.
    TGPImage* own = picture.Image();
    // This case needs its own handling: replacing the held image before copying would destroy the
    // very object being copied from.
    picture.SetImage(own);
    EXPECT_EQ(picture.Image(), own);

    TMyPicture other;
    other.Assign(&picture);
    EXPECT_EQ(other.Width(), 30);
    EXPECT_NE(other.Image(), picture.Image());
    other.Assign(nullptr);
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(other.Width(), 0);

    // The data property: the copy is a bitmap made in memory, so it is stored as BMP; data in
    // another format read back keeps its format.
    QBuffer data;
    data.open(QIODevice::WriteOnly);
    ASSERT_EQ(picture.WriteData(data), TStatus::Ok);
    EXPECT_TRUE(data.data().startsWith("BM"));
    QByteArray png = Encoded(Photo(12, 7), TImageFormat::Png);
    QBuffer pngStream(&png);
    pngStream.open(QIODevice::ReadOnly);
    other.ReadData(pngStream);
    EXPECT_EQ(other.Width(), 12);
    EXPECT_EQ(other.Height(), 7);
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    ASSERT_EQ(other.WriteData(again), TStatus::Ok);
    EXPECT_TRUE(again.data().startsWith("\x89PNG"));

    // Bytes that do not decode: an image of size 0.
    QByteArray junk("junk");
    QBuffer junkStream(&junk);
    junkStream.open(QIODevice::ReadOnly);
    other.ReadData(junkStream);
    // IsEmpty tells whether an image object is held, not whether it has pixels. After a failed
    // read the old 12 x 7 picture is gone and a 0-wide image stands in its place, so code that
    // needs pixels must check the size as well.
    EXPECT_FALSE(other.IsEmpty());
    EXPECT_EQ(other.Width(), 0);
    picture.Clear();
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.Height(), 0);
}
