/*
 * Checks how a picture is fitted into a target rectangle and what reaches the pixels, from the
 * plain layout calculation to frames, placeholders, rotation, vignette and the shared picture
 * cache. The layout cases compare source and destination rectangles without drawing. Most of the
 * others render through DrawnInto onto a white bitmap at one unit per pixel, then probe single
 * pixels or count a colour. The cache and the preview flag are global, so the fixture resets them
 * around the tests that use it.
 */
#include "drawing/BildInfo.h"

#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using TestSupport::PixelAt;

namespace {

// The cache is emptied before and after each test so that no test finds pictures or counts left by
// another. A test may switch PreviewPictureMode on and leave it, since the teardown switches it
// off even after a failed assertion.
class PictureDrawing : public ::testing::Test {
protected:
    void SetUp() override { MemBilder().Clear(); }
    void TearDown() override
    {
        PreviewPictureMode = false;
        // The pictures a test declares are destroyed before this runs, so each of them must have
        // taken itself off the list by then.
        EXPECT_TRUE(PicturesList().empty());
        MemBilder().Clear();
    }
};

// Draws the picture into a white bitmap of the given size in pixels.
QImage DrawnInto(TBildBasis& picture, int w, int h, const TGPRectF& rect, bool preview = false)
{
    TGPBitmap target(w, h, TPixelFormat::Format32bppARGB);
    {
        // The inner scope ends the graphics before the bitmap's image is taken.
        auto graphics = TMyGraphics::CreateBitmap(&target);
        graphics->SetPageUnit(TUnit::Pixel);
        graphics->Clear(0xFFFFFFFF);
        // The two ones centre the picture in both directions and the zero leaves it unturned.
        picture.DrawEx(*graphics, rect, 1, 1, 0, preview);
    }
    return target.Image();
}

// With the default tolerance of 0 only exact matches count. Text needs a tolerance, because its
// smoothed edges mix the colour with the background.
int CountPixels(const QImage& image, QRgb colour, int tolerance = 0)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += TestSupport::ColorNear(PixelAt(image, x, y), colour, tolerance);
    return n;
}

void ExpectRect(const TGPRectF& actual, float x, float y, float w, float h)
{
    EXPECT_NEAR(actual.X, x, 1e-3);
    EXPECT_NEAR(actual.Y, y, 1e-3);
    EXPECT_NEAR(actual.Width, w, 1e-3);
    EXPECT_NEAR(actual.Height, h, 1e-3);
}

} // namespace

TEST(PictureCaptions, FitModes)
{
    EXPECT_EQ(FitModeCaption(0), QStringLiteral("Original Größe"));
    EXPECT_EQ(FitModeCaption(1), QStringLiteral("Höhe wie Ausgabe-Bereich"));
    EXPECT_EQ(FitModeCaption(2), QStringLiteral("Breite wie Ausgabe-Bereich"));
    EXPECT_EQ(FitModeCaption(3), QStringLiteral("Optimale Größe"));
    EXPECT_EQ(FitModeCaption(4), QStringLiteral("Komplett ausfüllend"));
}

TEST_F(PictureDrawing, LayoutTable)
{
    struct Case {
        const char* what;
        int w, h;   // picture
        float W, H; // target at (10, 20)
        // The values are those of the captions tested above: 0 original size, 1 height, 2 width, 3
        // optimal, 4 filling.
        int mode;
        bool strips;
        // 0 is left or top, 1 centred, 2 right or bottom.
        int hAlign, vAlign;
        bool preview;
        // src is measured in pixels of the picture, dest in units of the target.
        TGPRectF src, dest;
    };
    // At original size a pixel takes 5 units here: 100 x 50 becomes 500 x 250, centred at 10 +
    // (1000 - 500) / 2 = 260 and 20 + (1000 - 250) / 2 = 395. A target only 300 wide holds 60
    // pixels, so the source starts at (100 - 60) / 2 = 20. Optimal takes the smaller scale, 0.5
    // for 200 x 100 in 100 x 100, and leaves a gap of 50 that vAlign distributes. Filling takes
    // the larger scale and crops the rest. Strips and preview both override the original size set
    // in their rows.
    const Case cases[] = {
        {"original fits, centred", 100, 50, 1000, 1000, 0, false, 1, 1, false, {0, 0, 100, 50}, {260, 395, 500, 250}},
        {"original fits, top left", 100, 50, 1000, 1000, 0, false, 0, 0, false, {0, 0, 100, 50}, {10, 20, 500, 250}},
        {"original too wide", 100, 50, 300, 1000, 0, false, 1, 1, false, {20, 0, 60, 50}, {10, 395, 300, 250}},
        {"original too high", 50, 100, 1000, 300, 0, false, 2, 1, false, {0, 20, 50, 60}, {760, 20, 250, 300}},
        {"height, cropped sides", 200, 100, 100, 100, 1, false, 1, 1, false, {50, 0, 100, 100}, {10, 20, 100, 100}},
        {"optimal", 200, 100, 100, 100, 3, false, 1, 1, false, {0, 0, 200, 100}, {10, 45, 100, 50}},
        {"optimal, bottom right", 200, 100, 100, 100, 3, false, 2, 2, false, {0, 0, 200, 100}, {10, 70, 100, 50}},
        {"fill as height", 200, 100, 100, 100, 4, false, 1, 1, false, {50, 0, 100, 100}, {10, 20, 100, 100}},
        {"fill as width", 200, 100, 400, 100, 4, false, 1, 1, false, {0, 25, 200, 50}, {10, 20, 400, 100}},
        {"width, cropped top and bottom",
         100,
         100,
         200,
         100,
         2,
         false,
         1,
         1,
         false,
         {0, 25, 100, 50},
         {10, 20, 200, 100}},
        {"width already matching", 200, 100, 100, 100, 2, false, 1, 1, false, {0, 0, 200, 100}, {10, 45, 100, 50}},
        {"strips show the middle third",
         300,
         100,
         100,
         100,
         3,
         true,
         1,
         1,
         false,
         {100, 0, 100, 100},
         {10, 20, 100, 100}},
        {"strips over original", 300, 100, 100, 100, 0, true, 1, 1, false, {100, 0, 100, 100}, {10, 20, 100, 100}},
        {"preview is optimal", 200, 100, 100, 100, 0, false, 1, 1, true, {0, 0, 200, 100}, {10, 45, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBildInfo picture;
        ASSERT_TRUE(picture.LoadFromBitmap(Solid(c.w, c.h, qRgb(0, 0, 200))));
        picture.FitMode = std::uint8_t(c.mode);
        picture.Strips = c.strips;
        // Set in every case, so the rows with Strips off also show that the number alone changes
        // nothing.
        picture.StripNumber = 7;
        // The layout works without a graphics object, which is why null can be passed here.
        picture.LayoutPicture(nullptr, TGPRectF{10, 20, c.W, c.H}, c.hAlign, c.vAlign, c.preview);
        ExpectRect(picture.SrcRect, c.src.X, c.src.Y, c.src.Width, c.src.Height);
        ExpectRect(picture.DestRect, c.dest.X, c.dest.Y, c.dest.Width, c.dest.Height);
    }
    // The drawing rectangle: own fit mode, centred, without strips; empty without a picture.
    TBildInfo picture;
    picture.LoadFromBitmap(Solid(300, 100, qRgb(0, 0, 200)));
    picture.Strips = true;
    picture.FitMode = 3;
    // The whole 300 x 100 picture is scaled by 1/3 to 100 x 33.3 and starts at (100 - 33.3) / 2 =
    // 33.3. If the strips counted, a square third would fill the full 100 x 100.
    ExpectRect(picture.CalcDrawRect(TGPRectF{0, 0, 100, 100}), 0, 100.0f / 3, 100, 100.0f / 3);
    TBildInfo empty;
    ExpectRect(empty.CalcDrawRect(TGPRectF{0, 0, 100, 100}), 0, 0, 0, 0);
}

TEST_F(PictureDrawing, PicturesAreDrawnIntoTheirPlace)
{
    TBildInfo picture;
    picture.LoadFromBitmap(Solid(20, 10, qRgb(0, 0, 255)));
    const QImage drawn = DrawnInto(picture, 120, 120, TGPRectF{10, 10, 100, 100});
    // Optimal: 100 x 50, centred vertically.
    EXPECT_EQ(PixelAt(drawn, 60, 60), 0xFF0000FFu);
    // The picture covers x from 10 to 110 and y from 35 to 85. This point lies just inside its
    // upper left corner, while rows 30 and 90 lie just outside.
    EXPECT_EQ(PixelAt(drawn, 12, 37), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(drawn, 60, 30), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(drawn, 60, 90), 0xFFFFFFFFu);
    ExpectRect(picture.DestRect, 10, 35, 100, 50);
}

TEST_F(PictureDrawing, FrameCoversTheEdge)
{
    TBildInfo picture;
    picture.LoadFromBitmap(Solid(10, 10, qRgb(0, 0, 255)));
    picture.Framed = true;
    // The frame takes the units from 10 to 20 at the top and left, and the picture starts at 19.
    // The overlap of one unit keeps the background from showing between them.
    picture.FrameWidth = 10;
    // Red is in the lowest byte here, whereas the pixel values checked below have it in the third
    // byte, after alpha.
    picture.FrameColor = 0x0000FF; // red
    const QImage drawn = DrawnInto(picture, 120, 120, TGPRectF{10, 10, 100, 100});
    // The picture shrinks by 9 on every side; the frame line lies on the outer 10 units.
    EXPECT_EQ(PixelAt(drawn, 60, 60), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(drawn, 60, 20), 0xFF0000FFu); // inside the picture, past the frame
    EXPECT_EQ(PixelAt(drawn, 60, 11), 0xFFFF0000u); // frame
    EXPECT_EQ(PixelAt(drawn, 60, 18), 0xFFFF0000u); // frame over the picture's edge
    EXPECT_EQ(PixelAt(drawn, 60, 5), 0xFFFFFFFFu);  // outside DestRect
    EXPECT_EQ(PixelAt(drawn, 11, 60), 0xFFFF0000u);
}

TEST_F(PictureDrawing, EmptyTargetsDrawNothing)
{
    TBildInfo picture;
    picture.LoadFromBitmap(Solid(10, 10, qRgb(0, 0, 255)));
    picture.Framed = true;
    picture.FillMissing = true;
    // Frame and fill are both switched on, so anything drawn would leave coloured pixels. NaN
    // needs its own case because every ordered comparison with it is false: a test for width <= 0
    // alone lets it pass, and infinity as well.
    for (const TGPRectF& rect : {TGPRectF{10, 10, 0, 50}, TGPRectF{10, 10, 50, 0}, TGPRectF{10, 10, -5, 20},
                                 TGPRectF{10, 10, NAN, 20}, TGPRectF{10, 10, 20, INFINITY}}) {
        const QImage drawn = DrawnInto(picture, 60, 60, rect);
        EXPECT_EQ(CountPixels(drawn, 0xFFFFFFFF), 60 * 60);
    }
    TBildInfo missing;
    const QImage drawn = DrawnInto(missing, 60, 60, TGPRectF{0, 0, 0, 0});
    EXPECT_EQ(CountPixels(drawn, 0xFFFFFFFF), 60 * 60);
}

TEST_F(PictureDrawing, PlaceholderTexts)
{
    // The caller does not own the result. It is a shared bitmap that a later call with the same
    // size and kind returns again, so it must not be deleted or drawn on.
    const TGPBitmap* normal = MakeMissingPictureBitmap(TGPRectF{0, 0, 300, 160}, true, false);
    ASSERT_NE(normal, nullptr);
    ASSERT_EQ(normal->GetWidth(), 300u);
    const QImage image = normal->Image();
    EXPECT_TRUE(TestSupport::MatchesReference(image, QStringLiteral("drawing/missing_picture"), 24, 0.02));
    EXPECT_GT(CountPixels(image, 0xFFFF0000, 40), 50); // "Hier fehlt Ihr Bild" in red
    // The diagonals cross at the middle; the corner outside the inset frame stays clear.
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(image, 4, 4), 0xFF808080, 60));
    EXPECT_EQ(qAlpha(PixelAt(image, 0, 0)), 0);

    // Asked for again, the very same picture (a PDF then keeps it once); another kind is new.
    EXPECT_EQ(MakeMissingPictureBitmap(TGPRectF{0, 0, 300.2f, 160}, true, false), normal);
    // A width of 300.2 leads to the same 300 pixel bitmap. An unchanged cache key shows that its
    // content was not drawn anew, since Qt gives an image a new key when it is modified.
    EXPECT_EQ(normal->Image().cacheKey(), image.cacheKey());
    const QImage question = MakeMissingPictureBitmap(TGPRectF{0, 0, 300, 160}, true, true)->Image();
    EXPECT_NE(question.cacheKey(), image.cacheKey());
    // The last argument selects the preview variant, which has no red text.
    EXPECT_EQ(CountPixels(question, 0xFFFF0000, 40), 0);
    EXPECT_TRUE(TestSupport::MatchesReference(question, QStringLiteral("drawing/missing_picture_preview"), 24, 0.02));

    // Tiny targets get a clear bitmap; no placeholder without area.
    const TGPBitmap* tiny = MakeMissingPictureBitmap(TGPRectF{0, 0, 6, 5}, true, false);
    ASSERT_NE(tiny, nullptr);
    // All 6 x 5 = 30 pixels are fully transparent.
    EXPECT_EQ(CountPixels(tiny->Image(), 0x00000000), 30);
    EXPECT_EQ(MakeMissingPictureBitmap(TGPRectF{0, 0, 0, 5}, true, false), nullptr);
    // Huge targets keep their aspect ratio within the size limit.
    const TGPBitmap* huge = MakeMissingPictureBitmap(TGPRectF{0, 0, 1e7f, 5e6f}, false, false);
    ASSERT_NE(huge, nullptr);
    // The longer side is brought down to 4096 and the other follows: 5e6 * 4096 / 1e7 = 2048.
    EXPECT_EQ(huge->GetWidth(), 4096u);
    EXPECT_EQ(huge->GetHeight(), 2048u);

    // The dialog preview without a picture.
    QImage box(200, 60, QImage::Format_ARGB32);
    // Black beforehand, so the white found at (2, 2) must have been painted by the function.
    box.fill(Qt::black);
    QPainter painter(&box);
    TRect place;
    EXPECT_FALSE(ShowPictureInPaintBoxRect(painter, box.size(), nullptr, place, nullptr));
    painter.end();
    EXPECT_EQ(place.Right, 200);
    EXPECT_EQ(PixelAt(box, 2, 2), 0xFFFFFFFFu);
    EXPECT_GT(CountPixels(box, 0xFFFF0000, 60), 10); // "Kein Bild verfügbar!"
    EXPECT_TRUE(TestSupport::MatchesReference(box, QStringLiteral("drawing/no_picture_available"), 24, 0.02));
}

TEST_F(PictureDrawing, PreviewOfTheDialog)
{
    TGPBitmap bitmap(Solid(40, 20, qRgb(0, 200, 0)));
    // Not filled beforehand, so the white checked at the end has to come from the function itself.
    QImage box(100, 100, QImage::Format_ARGB32);
    QPainter painter(&box);
    double sx = 0, sy = 0;
    EXPECT_TRUE(ShowPictureInPaintBoxScaled(painter, box.size(), &bitmap, nullptr, sx, sy));
    painter.end();
    // The scales are box size over picture size for each axis separately, 100 / 40 and 100 / 20.
    // They are not the common factor of the fit, which would be 2.5 for both and gives a place
    // from row 25 to row 75.
    EXPECT_DOUBLE_EQ(sx, 2.5);
    EXPECT_DOUBLE_EQ(sy, 5.0);
    EXPECT_EQ(PixelAt(box, 50, 50), qRgb(0, 200, 0));
    EXPECT_EQ(PixelAt(box, 50, 10), 0xFFFFFFFFu); // white around the fitted place
}

TEST_F(PictureDrawing, MissingPictureDrawsPlaceholderOrFill)
{
    TBildInfo stored;
    const QImage withPlaceholder = DrawnInto(stored, 200, 100, TGPRectF{0, 0, 200, 100});
    EXPECT_GT(CountPixels(withPlaceholder, 0xFFFF0000, 40), 20);
    // In preview: "?".
    const QImage preview = DrawnInto(stored, 200, 100, TGPRectF{0, 0, 200, 100}, true);
    EXPECT_EQ(CountPixels(preview, 0xFFFF0000, 40), 0);

    // A data-source picture that is missing: the fill, or nothing.
    TBildInfo source;
    // From here on the picture data is not kept with the object. A missing picture then gives no
    // placeholder: the target stays untouched unless FillMissing is set.
    source.StoreData = false;
    EXPECT_EQ(CountPixels(DrawnInto(source, 50, 50, TGPRectF{0, 0, 50, 50}), 0xFFFFFFFF), 2500);
    source.FillMissing = true;
    // The lowest byte is red again, so this value is blue, as the pixel 0xFF0000FF below confirms.
    source.MissingColor = 0xFF0000; // blue
    EXPECT_EQ(CountPixels(DrawnInto(source, 50, 50, TGPRectF{0, 0, 50, 50}), 0xFF0000FF), 2500);

    // While the document's preview is drawn: the stock pictures.
    PreviewPictureMode = true;
    const QImage stock = DrawnInto(source, 200, 100, TGPRectF{0, 0, 200, 100});
    // FillMissing is still on, but the stock picture takes precedence, so less than half of the
    // area may be blue.
    EXPECT_LT(CountPixels(stock, 0xFF0000FF), 200 * 100 / 2);
    // The stock picture has the ratio 160 : 120. At the full height of 100 it is 133.3 wide and
    // centred in 200, so it starts at 33.3.
    ExpectRect(source.DestRect, 100.0f - 100.0f * 160 / 120 / 2, 0, 100.0f * 160 / 120, 100);
}

TEST_F(PictureDrawing, RotationStaysOnTheGraphics)
{
    TBildInfo picture;
    picture.LoadFromBitmap(Solid(40, 10, qRgb(255, 0, 0)));
    TGPBitmap target(100, 100, TPixelFormat::Format32bppARGB);
    {
        auto graphics = TMyGraphics::CreateBitmap(&target);
        graphics->SetPageUnit(TUnit::Pixel);
        graphics->Clear(0xFFFFFFFF);
        graphics->TranslateTransform(50, 50);
        // The origin was moved to (50, 50), so the unturned bar would cover x from 10 to 90 and y
        // from 40 to 60. Turned by 90 degrees the ranges change places: (50, 20) becomes red and
        // (20, 50), inside the unturned bar, stays white.
        picture.Draw(*graphics, TGPRectF{-40, -10, 80, 20}, 0, 0, 90);
    }
    // Turned by a quarter: the bar stands upright through the middle.
    EXPECT_EQ(PixelAt(target.Image(), 50, 20), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(target.Image(), 50, 80), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(target.Image(), 20, 50), 0xFFFFFFFFu);
}

TEST_F(PictureDrawing, VignetteFadesTheEdge)
{
    TBildInfo picture;
    picture.LoadFromBitmap(Solid(100, 100, qRgb(0, 0, 0)));
    picture.Vignette = true;
    picture.FadeTo = 0;         // into white
    picture.VignetteShape = 16; // circular
    picture.FitMode = 3;
    const QImage drawn = DrawnInto(picture, 100, 100, TGPRectF{0, 0, 100, 100});
    // Opaque black in the middle, white at the corners.
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(drawn, 50, 50), 0xFF000000, 12));
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(drawn, 1, 1), 0xFFFFFFFF, 30));
    ASSERT_NE(picture.VignetteBitmap, nullptr);
    // The target is white, so a corner painted white and a transparent one look alike in the drawn
    // image. The alpha of the kept bitmap shows that the edge fades by transparency.
    EXPECT_LT(qAlpha(picture.VignetteBitmap->Image().pixel(0, 0)), 40);
    EXPECT_GT(qAlpha(picture.VignetteBitmap->Image().pixel(50, 50)), 240);
}

// One photograph on 65 label positions is decoded once and rendered once.
TEST_F(PictureDrawing, SixtyFiveLabelsDecodeAndRenderOnce)
{
    QImage photo(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QByteArray jpeg;
    ASSERT_EQ(ImageCodecs::Encode(photo, ImageCodecs::TImageFormat::Jpeg, jpeg, 85), TStatus::Ok);
    TBildInfo picture;
    picture.LoadFromStream(jpeg);
    // A separate object with the same bytes. Sharing has to work by content, not by object.
    TBildInfo second;
    second.LoadFromStream(jpeg);
    // Taken after both pictures are loaded, so the single decode counted below happens while
    // drawing, not while loading.
    const TMemPictureCounters before = MemPictureCounters();
    TGPBitmap sheet(1000, 1300, TPixelFormat::Format32bppARGB);
    {
        auto graphics = TMyGraphics::CreateBitmap(&sheet);
        graphics->SetPageUnit(TUnit::Pixel);
        for (int i = 0; i < 65; ++i) {
            // Five columns and thirteen rows: the last label, i = 64, starts at (800, 1200) and
            // still fits on the sheet. All labels have the same size, which lets one rendered
            // bitmap serve them all; a second size would need another rendering. Even and odd
            // positions alternate between the two objects.
            const TGPRectF label{float(i % 5) * 200, float(i / 5) * 100, 190, 90};
            (i % 2 ? second : picture).Draw(*graphics, label, false);
        }
    }
    EXPECT_EQ(MemPictureCounters().Decodes - before.Decodes, 1);
    EXPECT_EQ(MemPictureCounters().Renders - before.Renders, 1);
    EXPECT_EQ(MemBilder().GetCount(), 1);
    EXPECT_EQ(MemImages().GetCount(), 1);
}
