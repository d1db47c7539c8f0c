/*
 * Builds small Windows and enhanced metafiles byte by byte, loads them with TGPMetafile::FromData
 * and checks status, size and the colour of chosen pixels. Records are joined into one string,
 * which Wmf or Emf turns into a whole file; a TPlaceable adds the frame and its units an inch.
 * Playback keeps state, so a brush or pen has to be created and selected before the shape that
 * uses it. Some tests draw the metafile through TGPGraphics instead and read the target's pixels
 * once the graphics has ended.
 */
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImageAttributes.h"
#include "platform/gdiplus/GpMetafile.h"

#include "MetafileBytes.h"
#include "MetafileProbes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace MetafileBytes;
using namespace MetafileProbes;
using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

// Selects a solid brush of the colour (object 0) and the null pen (object 1).
QByteArray SolidFill(int r, int g, int b)
{
    // Objects take the lowest free slot, so the brush is 0 and the pen 1 only if nothing was
    // created before: these records go ahead of other creations. Without the null pen the shapes
    // would get the default outline.
    return WmfRecord(0x02FC, {0, ColorLow(r, g), ColorHigh(b), 0}) + WmfRecord(0x012D, {0})
        + WmfRecord(0x02FA, {5, 0, 0, 0, 0}) + WmfRecord(0x012D, {1});
}

} // namespace

// The width of 2000 units is 2 inches, 192 pixels at 96 an inch; the red ends at unit 1000, pixel
// 96, between the probes at 90 and 100.
TEST(GpMetafile, PlaceableWindowsMetafileHasItsFrameSizeAndDraws)
{
    // 2 x 1 inch at 1000 units an inch; the left half filled red.
    const QByteArray wmf = Wmf(SolidFill(255, 0, 0) + WmfRect(0, 0, 1000, 1000), TPlaceable{0, 0, 2000, 1000, 1000});
    const auto metafile = TGPMetafile::FromData(wmf);
    ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
    EXPECT_EQ(metafile->GetWidth(), 192u);
    EXPECT_EQ(metafile->GetHeight(), 96u);
    EXPECT_NEAR(metafile->GetHorizontalResolution(), 96, 0.05);
    EXPECT_EQ(metafile->GetRawFormat(), ImageCodecs::TImageFormat::Wmf);
    EXPECT_EQ(metafile->GetPixelFormat(), TPixelFormat::Format32bppARGB);
    ASSERT_NE(metafile->Vector(), nullptr);
    ExpectProbes(*metafile, {{10, 10, Red}, {90, 90, Red}, {100, 10, Clear}, {180, 90, Clear}});
    EXPECT_FALSE(metafile->DrawsNothing());
    const auto copy = metafile->Clone();
    ASSERT_NE(copy->Vector(), nullptr);
    ExpectProbes(*copy, {{10, 10, Red}, {100, 10, Clear}});
}

TEST(GpMetafile, WindowsMetafileFramesFromTheWindowOrWhatIsDrawn)
{
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        int Width, Height;
        std::vector<TProbe> Probes;
    };
    // Origin and extent records hold y before x, so {200, 400} is a window 400 wide and 200 high,
    // taken at one pixel a unit. In the second case the box gives the size, 1440 units or 96
    // pixels, and the 10 x 5 window is stretched over it, so that 5 units reach pixel 48. In the
    // third the height of -100 puts y = 0 at the bottom, and the rectangle fills the lower half.
    // Without a window the size is 50 - 10 by 40 - 20.
    const std::vector<TCase> cases = {
        {"window of a metafile without placeable header",
         Wmf(WmfRecord(0x020B, {100, 100}) + WmfRecord(0x020C, {200, 400}) + SolidFill(255, 0, 0)
             + WmfRect(100, 100, 300, 300)),
         400,
         200,
         {{5, 100, Red}, {195, 100, Red}, {205, 100, Clear}, {395, 100, Clear}}},
        {"window inside the placeable box",
         Wmf(WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {5, 10}) + SolidFill(255, 0, 0) + WmfRect(0, 0, 5, 5),
             TPlaceable{0, 0, 1440, 720, 1440}),
         96,
         48,
         {{24, 24, Red}, {72, 24, Clear}}},
        {"window with the y axis upwards",
         Wmf(WmfRecord(0x020B, {100, 0}) + WmfRecord(0x020C, {-100, 200}) + SolidFill(255, 0, 0)
             + WmfRect(0, 0, 200, 50)),
         200,
         100,
         {{100, 75, Red}, {100, 25, Clear}}},
        {"no window: the drawing's extent",
         Wmf(SolidFill(0, 0, 255) + WmfRect(10, 20, 50, 40)),
         40,
         20,
         {{5, 5, Blue}, {35, 15, Blue}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto metafile = TGPMetafile::FromData(c.Bytes);
        ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
        EXPECT_NEAR(int(metafile->GetWidth()), c.Width, 1);
        EXPECT_NEAR(int(metafile->GetHeight()), c.Height, 1);
        ExpectProbes(*metafile, c.Probes);
    }
}

TEST(GpMetafile, WindowsMetafileShapes)
{
    // A 100 x 100 pixel frame (96 units an inch), blue fill, no outline unless set.
    const QByteArray fill = SolidFill(0, 0, 255);
    QByteArray dib; // 2 x 2 pixels, 24 bits, bottom-up: bottom row red, green; top row blue, white
    // A 40-byte bitmap header: its size, width, height, planes and bits a pixel, then six fields
    // left zero, which mean uncompressed and no palette.
    PutDWord(dib, 40);
    PutDWord(dib, 2);
    PutDWord(dib, 2);
    PutWord(dib, 1);
    PutWord(dib, 24);
    for (int i = 0; i < 6; ++i)
        PutDWord(dib, 0);
    // Each pixel is blue, green, red, and each row is filled up to a multiple of 4 bytes: 2 pixels
    // take 6 bytes and 2 of padding.
    dib.append(QByteArray::fromHex("0000ff00ff000000"
                                   "ff0000ffffff0000"));
    struct TCase {
        const char* Name;
        QByteArray Records;
        std::vector<TProbe> Probes;
    };
    // Boxes are stored in the reverse of the GDI call: {90, 90, 10, 10} is bottom, right, top,
    // left. The pie names its end (50, 10) before its start (90, 50), each y first, and runs
    // counter-clockwise, so only the upper right quarter is filled. The raster operation
    // 0x00CC0020, a plain copy, has its low word first. Restoring 0xFFFF, which is -1, takes the
    // state saved last.
    const std::vector<TCase> cases = {
        {"ellipse", fill + WmfRecord(0x0418, {90, 90, 10, 10}), {{50, 50, Blue}, {13, 13, Clear}, {50, 12, Blue}}},
        {"polygon",
         fill + WmfRecord(0x0324, {3, 10, 90, 90, 90, 50, 10}),
         {{50, 80, Blue}, {15, 20, Clear}, {85, 20, Clear}}},
        {"two polygons",
         fill + WmfRecord(0x0538, {2, 4, 4, 10, 10, 40, 10, 40, 40, 10, 40, 60, 60, 90, 60, 90, 90, 60, 90}),
         {{25, 25, Blue}, {50, 50, Clear}, {75, 75, Blue}}},
        {"pie from the right to the top",
         fill + WmfRecord(0x081A, {10, 50, 50, 90, 90, 90, 10, 10}),
         {{65, 35, Blue}, {35, 35, Clear}, {35, 65, Clear}, {65, 65, Clear}}},
        {"rounded rectangle",
         fill + WmfRecord(0x061C, {40, 40, 90, 90, 10, 10}),
         {{50, 50, Blue}, {11, 11, Clear}, {50, 11, Blue}}},
        {"line of a 4-unit pen",
         WmfRecord(0x02FA, {0, 4, 0, ColorLow(255, 0), ColorHigh(0)}) + WmfRecord(0x012D, {0})
             + WmfRecord(0x0214, {50, 10}) + WmfRecord(0x0213, {50, 90}),
         {{50, 50, Red}, {50, 44, Clear}, {5, 50, Clear}}},
        {"bitmap stretched over the frame",
         WmfRecordBytes(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, dib),
         {{25, 25, Blue}, {75, 25, 0xFFFFFFFF}, {25, 75, Red}, {75, 75, 0xFF00FF00}}},
        // Hatch lines one pixel wide, eight apart, through the frame's origin; between them the
        // transparent background mode leaves the picture clear.
        {"hatch down from left to right",
         WmfRecord(0x0102, {1}) + WmfRecord(0x02FC, {2, ColorLow(0, 0), ColorHigh(255), 2}) + WmfRecord(0x012D, {0})
             + WmfRect(0, 0, 100, 100),
         {{16, 16, Blue}, {17, 17, Blue}, {17, 15, Clear}, {15, 17, Clear}}},
        {"hatch up from left to right",
         WmfRecord(0x0102, {1}) + WmfRecord(0x02FC, {2, ColorLow(0, 0), ColorHigh(255), 3}) + WmfRecord(0x012D, {0})
             + WmfRect(0, 0, 100, 100),
         {{16, 15, Blue}, {17, 14, Blue}, {17, 16, Clear}, {15, 14, Clear}}},
        {"clip rectangle",
         fill + WmfRecord(0x0416, {100, 50, 0, 0}) + WmfRect(0, 0, 100, 100),
         {{25, 50, Blue}, {75, 50, Clear}}},
        {"saved state restored",
         fill + WmfRecord(0x001E, {}) + WmfRecord(0x0416, {100, 50, 0, 0}) + WmfRecord(0x0127, {0xFFFF})
             + WmfRect(0, 0, 100, 100),
         {{25, 50, Blue}, {75, 50, Blue}}},
        {"deleted brush slot taken by the next one",
         fill + WmfRecord(0x01F0, {0}) + WmfRecord(0x02FC, {0, ColorLow(255, 0), ColorHigh(0), 0})
             + WmfRecord(0x012D, {0}) + WmfRect(0, 0, 100, 100),
         {{50, 50, Red}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // 96 units an inch make one unit one pixel, so the probes use the same coordinates as the
        // records.
        const auto metafile = TGPMetafile::FromData(Wmf(c.Records, TPlaceable{0, 0, 100, 100, 96}));
        ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
        ASSERT_EQ(metafile->GetWidth(), 100u);
        ExpectProbes(*metafile, c.Probes);
    }
}

TEST(GpMetafile, WindowsMetafileTextStandsWhereItsAlignmentSays)
{
    // "HH", 40 units high (em), at (50, 50): dark pixels only on the side the alignment says.
    const QByteArray font = WmfRecord(0x02FB, {0xFFD8, 0, 0, 0, 400, 0, 0, 0, 0}); // height -40, no face: Arial
    struct TCase {
        const char* Name;
        int Align;
        // The side of (50, 50) on which the letters are expected: right alignment puts them to its
        // left, base line alignment above it.
        bool Right, Below;
    };
    for (const TCase& c : {TCase{"left, top", 0, true, true}, TCase{"right, top", 2, false, true},
                           TCase{"left, base line", 24, true, false}}) {
        SCOPED_TRACE(c.Name);
        QByteArray text; // length, characters, y, x
        // The length counts 16-bit words: 2 for itself and 1 for the function, then the count, the
        // two letters in one word, and 2 for the position.
        PutDWord(text, 3 + 1 + 1 + 2);
        PutWord(text, 0x0521);
        PutWord(text, 2);
        text.append("HH");
        PutWord(text, 50);
        PutWord(text, 50);
        // The transparent background mode: only the letters draw, not their cells.
        const QByteArray bytes =
            Wmf(WmfRecord(0x0102, {1}) + font + WmfRecord(0x012D, {0}) + WmfRecord(0x012E, {c.Align})
                    + WmfRecord(0x0209, {ColorLow(0, 0), ColorHigh(0)}) + text,
                TPlaceable{0, 0, 100, 100, 96});
        const auto metafile = TGPMetafile::FromData(bytes);
        ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
        ExpectInkSides(*metafile, c.Right, c.Below);
    }
}

TEST(GpMetafile, EnhancedMetafileHasItsFrameSizeAndDraws)
{
    // Frame 50.8 x 25.4 mm (192 x 96 pixels); a red square over the left half.
    const QByteArray records = EmfRecord(39, {1, 0, 0x000000FF, 0}) + EmfRecord(37, {1}) + EmfRecord(37, {0x80000008})
        + EmfRecord(43, {0, 0, 96, 96});
    // The frame counts hundredths of a millimetre: 5080 is 2 inches, 192 pixels at 96 an inch. The
    // bounds are inclusive pixels, hence 191 and 95.
    const auto metafile = TGPMetafile::FromData(Emf(records, {0, 0, 191, 95}, {0, 0, 5080, 2540}));
    ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
    EXPECT_EQ(metafile->GetWidth(), 192u);
    EXPECT_EQ(metafile->GetHeight(), 96u);
    EXPECT_EQ(metafile->GetRawFormat(), ImageCodecs::TImageFormat::Emf);
    ExpectProbes(*metafile, {{10, 10, Red}, {80, 80, Red}, {110, 10, Clear}, {180, 90, Clear}});
    EXPECT_FALSE(metafile->DrawsNothing());
}

TEST(GpMetafile, DamagedOrForeignBytesGiveAFailedMetafileOrWhatFits)
{
    const QByteArray emf = Emf(EmfRecord(43, {0, 0, 10, 10}), {0, 0, 99, 99}, {0, 0, 2646, 2646});
    // The header alone takes 88 bytes, so 60 leave it incomplete.
    QByteArray emfShortened = emf.left(60);
    QByteArray emfBadRecord = emf;
    // A record starts with 4 bytes of type and then 4 of size; the low size byte goes from 24 to
    // 240.
    emfBadRecord[88 + 4] = char(0xF0); // the rectangle claims more than the file holds
    // Only a header: 100000 x 100000 pixels of 4 bytes would need 40 GB, and no pixel data
    // follows.
    QByteArray hugeBitmap;
    PutDWord(hugeBitmap, 40);
    PutDWord(hugeBitmap, 100000);
    PutDWord(hugeBitmap, 100000);
    PutWord(hugeBitmap, 1);
    PutWord(hugeBitmap, 32);
    for (int i = 0; i < 6; ++i)
        PutDWord(hugeBitmap, 0);
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        TStatus Status;
        int Width;
    };
    // The status tells bytes not recognised as a metafile (UnknownImageFormat) from a readable one
    // without a size (GenericError). Damage in a later record leaves it Ok, and the frame alone
    // gives the width of 100. The bytes ffff0000 claim 65535 words for a rectangle whose arguments
    // do not follow; the polygon claims 30000 points and holds one.
    const std::vector<TCase> cases = {
        {"empty", QByteArray(), TStatus::UnknownImageFormat, 0},
        {"text", QByteArray("kein Bild, nur Text und noch mehr Text"), TStatus::UnknownImageFormat, 0},
        {"enhanced metafile cut in its header", emfShortened, TStatus::UnknownImageFormat, 0},
        {"record longer than the file: drawn up to it", emfBadRecord, TStatus::Ok, 100},
        {"windows metafile without frame or drawing", Wmf(QByteArray()), TStatus::GenericError, 0},
        {"windows record longer than the file: drawn up to it",
         Wmf(SolidFill(255, 0, 0) + QByteArray::fromHex("ffff00001b04"), TPlaceable{0, 0, 100, 100, 96}), TStatus::Ok,
         100},
        {"polygon count past its record", Wmf(WmfRecord(0x0324, {30000, 1, 2}), TPlaceable{0, 0, 100, 100, 96}),
         TStatus::Ok, 100},
        {"bitmap too large to decode",
         Wmf(WmfRecordBytes(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, hugeBitmap),
             TPlaceable{0, 0, 100, 100, 96}),
         TStatus::Ok, 100},
        {"windows metafile of a frame and state records only",
         Wmf(SolidFill(255, 0, 0), TPlaceable{0, 0, 100, 100, 96}), TStatus::Ok, 100},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto metafile = TGPMetafile::FromData(c.Bytes);
        EXPECT_EQ(metafile->GetLastStatus(), c.Status);
        EXPECT_EQ(int(metafile->GetWidth()), c.Width);
        EXPECT_EQ(metafile->Vector() != nullptr, c.Width > 0);
        EXPECT_TRUE(metafile->DrawsNothing()) << "no record drew";
        if (c.Width > 0) // nothing that fits was drawn
            ExpectProbes(*metafile, {{50, 50, Clear}});
    }
}

// At 96 an inch the frame would be 9600 pixels wide; it is held to 4096, the height follows in
// proportion, and the resolution drops to about 40.96. The rectangle's 1000 units are 10 inches,
// 409.6 pixels, so 200 is inside and 420 outside.
TEST(GpMetafile, LargeFramesKeepTheirPhysicalSizeAtALowerResolution)
{
    // 100 x 50 inches.
    const auto metafile = TGPMetafile::FromData(
        Wmf(SolidFill(255, 0, 0) + WmfRect(0, 0, 1000, 1000), TPlaceable{0, 0, 10000, 5000, 100}));
    ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
    EXPECT_EQ(metafile->GetWidth(), 4096u);
    EXPECT_EQ(metafile->GetHeight(), 2048u);
    EXPECT_NEAR(metafile->GetWidth() / metafile->GetHorizontalResolution(), 100, 0.1);
    ExpectProbes(*metafile, {{200, 200, Red}, {420, 200, Clear}});
}

TEST(GpMetafile, DrawnAsVectorsUnlessColoursAreAdjusted)
{
    // A 10 x 10 pixel frame, its left half red, drawn 20 times enlarged: the edge stays sharp.
    const auto metafile =
        TGPMetafile::FromData(Wmf(SolidFill(255, 0, 0) + WmfRect(0, 0, 5, 10), TPlaceable{0, 0, 10, 10, 96}));
    ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
    TGPBitmap target(200, 200);
    {
        TGPGraphics g(&target);
        g.Clear(0xFFFFFFFF);
        ASSERT_EQ(g.DrawImage(metafile.get(), TGPRectF{0, 0, 200, 200}), TStatus::Ok);
    }
    // Red ends at 5 * 20 = 100. Three pixels either side the colours must be pure, whereas
    // enlarging a 10-pixel picture with smoothing would blend them across the edge.
    EXPECT_TRUE(ColorNear(PixelAt(target.Image(), 97, 100), Red, 2)) << std::hex << PixelAt(target.Image(), 97, 100);
    EXPECT_TRUE(ColorNear(PixelAt(target.Image(), 103, 100), 0xFFFFFFFF, 2));
    // A source rectangle clips: only the right half, which is empty.
    {
        TGPGraphics g(&target);
        g.Clear(0xFFFFFFFF);
        // Source columns 5 to 10 now span the 200 pixels, so x = 50 shows column 6.25, which is
        // empty; in the whole picture it was red.
        g.DrawImage(metafile.get(), TGPRectF{0, 0, 200, 200}, 5, 0, 5, 10, TUnit::Pixel);
    }
    EXPECT_TRUE(ColorNear(PixelAt(target.Image(), 50, 100), 0xFFFFFFFF, 2));
    // Greyed through a colour matrix: the picture in pixels, grey.
    TColorMatrix grey{};
    // Rows are the source channels and columns the results, so each result is a third of red,
    // green and blue together: pure red gives 255 / 3 = 85, which is 0x55.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grey.m[row][column] = 1.0f / 3;
    // Alpha passes unchanged; without its 1 the picture would turn transparent.
    grey.m[3][3] = grey.m[4][4] = 1;
    TGPImageAttributes attributes;
    attributes.SetColorMatrix(&grey);
    {
        TGPGraphics g(&target);
        g.Clear(0xFFFFFFFF);
        g.DrawImage(metafile.get(), TGPRectF{0, 0, 200, 200}, 0, 0, 10, 10, TUnit::Pixel, &attributes);
    }
    EXPECT_TRUE(ColorNear(PixelAt(target.Image(), 40, 100), 0xFF555555, 3))
        << std::hex << PixelAt(target.Image(), 40, 100);
}

TEST(GpMetafile, VectorsFillTheirRectangleAtEveryDeviceResolution)
{
    // The same frame, its left half red, on surfaces of several resolutions (a printer page or a
    // PDF file has hundreds of pixels an inch): the picture fills the rectangle it is given there
    // too, its edge in the middle, nothing beyond it.
    const auto metafile =
        TGPMetafile::FromData(Wmf(SolidFill(255, 0, 0) + WmfRect(0, 0, 5, 10), TPlaceable{0, 0, 10, 10, 96}));
    ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
    for (const float dpi : {72.0f, 96.0f, 254.0f, 300.0f, 600.0f, 1200.0f}) {
        SCOPED_TRACE(dpi);
        TGPBitmap target(300, 300);
        ASSERT_EQ(target.SetResolution(dpi, dpi), TStatus::Ok);
        {
            TGPGraphics g(&target);
            // With pixels as the unit the rectangle covers 50 to 250 at each resolution and the
            // red ends at 150; the probes lie 3 or 4 pixels from these lines.
            g.SetPageUnit(TUnit::Pixel);
            g.Clear(0xFFFFFFFF);
            ASSERT_EQ(g.DrawImage(metafile.get(), TGPRectF{50, 50, 200, 200}), TStatus::Ok);
        }
        const QImage& drawn = target.Image();
        EXPECT_TRUE(ColorNear(PixelAt(drawn, 53, 53), Red, 2)) << std::hex << PixelAt(drawn, 53, 53);
        EXPECT_TRUE(ColorNear(PixelAt(drawn, 147, 246), Red, 2)) << std::hex << PixelAt(drawn, 147, 246);
        EXPECT_TRUE(ColorNear(PixelAt(drawn, 153, 150), 0xFFFFFFFF, 2)) << std::hex << PixelAt(drawn, 153, 150);
        EXPECT_TRUE(ColorNear(PixelAt(drawn, 100, 254), 0xFFFFFFFF, 2)) << "below the rectangle";
        EXPECT_TRUE(ColorNear(PixelAt(drawn, 46, 100), 0xFFFFFFFF, 2)) << "left of the rectangle";
    }
}

TEST(GpMetafile, WindowsMetafileObjectTableStaysBoundedAndReusesFreedSlots)
{
    // 70,000 brushes fill the table's 65,535 slots; those beyond are dropped. A slot freed in
    // the full table takes the next brush, found without searching the whole table again for
    // each of the brushes that came before.
    QByteArray records;
    // 70000 - 65535 = 4465 brushes are dropped; the slots kept are 0 to 65534, all blue.
    for (int i = 0; i < 70000; ++i)
        records += WmfRecord(0x02FC, {0, ColorLow(0, 0), ColorHigh(255), 0});
    // Slot 7 is freed and the red brush takes it. Slot 65534 then paints the upper half blue,
    // which shows that the table was filled to its end, and slot 7 the lower half red.
    records += WmfRecord(0x01F0, {7}) + WmfRecord(0x02FC, {0, ColorLow(255, 0), ColorHigh(0), 0})
        + WmfRecord(0x012D, {65534}) + WmfRect(0, 0, 100, 50) + WmfRecord(0x012D, {7}) + WmfRect(0, 50, 100, 100);
    const auto metafile = TGPMetafile::FromData(Wmf(records, TPlaceable{0, 0, 100, 100, 96}));
    ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
    ExpectProbes(*metafile, {{50, 25, Blue}, {50, 75, Red}});
}

TEST(GpMetafile, DrawsAtItsPlaceOnDevicesOfAnyResolution)
{
    // A 200 x 100 window, its left half red, drawn into (20, 10, 100, 50) of pictures of 96, 254
    // and 600 dots an inch: the red lies there whatever the resolution.
    const QByteArray wmf =
        Wmf(WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {100, 200}) + SolidFill(255, 0, 0) + WmfRect(0, 0, 100, 100));
    const auto metafile = TGPMetafile::FromData(wmf);
    ASSERT_NE(metafile->Vector(), nullptr);
    for (int dpi : {96, 254, 600}) {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        // QImage keeps dots a metre, so the dots an inch are divided by 0.0254: 254 gives 10000.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(0xFFFFFFFF);
        {
            // The graphics is declared after the painter and so ends first; both are gone before
            // the image is converted.
            QPainter painter(&image);
            TGPGraphics g(&painter, true);
            ASSERT_EQ(g.DrawImage(metafile.get(), TGPRectF{20, 10, 100, 50}), TStatus::Ok);
        }
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        // The red half covers x 20 to 70 and y 10 to 60. The probes lie at least 5 pixels from
        // these edges, clear of any smoothing, so the colours are compared exactly.
        EXPECT_EQ(PixelAt(argb, 25, 15), 0xFFFF0000u) << dpi;
        EXPECT_EQ(PixelAt(argb, 65, 55), 0xFFFF0000u) << dpi;
        EXPECT_EQ(PixelAt(argb, 75, 35), 0xFFFFFFFFu) << dpi << ": the right half is empty";
        EXPECT_EQ(PixelAt(argb, 25, 65), 0xFFFFFFFFu) << dpi << ": nothing below the rectangle";
        EXPECT_EQ(PixelAt(argb, 150, 35), 0xFFFFFFFFu) << dpi << ": nothing right of it";
    }
}
