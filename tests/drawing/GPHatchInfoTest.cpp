/*
 * Checks a hatch description made of a style and two ARGB colours, its two stored forms, and the
 * functions that paint it. The record tests put integers in a writer, or spell out the bytes, and
 * compare what the readers make of them. The painter tests hand a callback to a render helper,
 * which returns an image, and then probe single pixels or whole rows and columns; untouched areas
 * are expected white. The last two flags of the fill calls choose the texture form, whose tile
 * follows the world scale, and a quarter turn of that tile.
 */
#include "drawing/GPHatchInfo.h"

#include "PaintTargets.h"
#include "TestSupport.h"
#include "base/TypedStream.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

using TestSupport::ColorNear;
using TestSupport::PixelAt;

TEST(GPHatchInfo, DefaultsAndOpacity)
{
    const TGPHatchInfo h;
    EXPECT_EQ(h.Style, 3);
    EXPECT_EQ(h.Foreground, 0xFFBFBF00u);
    EXPECT_EQ(h.Background, 0xFFF0E68Cu);
    EXPECT_TRUE(h.IsOpaque());
    // Opaque needs alpha 0xFF in both colours: here the foreground misses it by one step, in the
    // next check only the background fails.
    EXPECT_FALSE(TGPHatchInfo(0, 0xFEFFFFFF, 0xFF000000).IsOpaque());
    EXPECT_FALSE(TGPHatchInfo(0, 0xFF000000, 0x00FFFFFF).IsOpaque());

    TGPHatchInfo copy;
    copy.Assign(TGPHatchInfo::CreateStyle(7, 1, 2));
    EXPECT_EQ(copy, TGPHatchInfo(7, 1, 2));
}

TEST(GPHatchInfo, RecordBytesAndRoundTrip)
{
    TWriter writer;
    TGPHatchInfo().WriteToWriter(writer);
    // Style 3, then both colours beyond the signed 32-bit range as 64-bit integers.
    EXPECT_EQ(writer.TakeData().toHex(),
              QByteArray("0203"
                         "1300bfbfff00000000"
                         "138ce6f0ff00000000"));

    // The values sit at edges of the encoding: 0x7FFFFFFF is the largest colour that fits a signed
    // 32-bit integer, the colours from 0x80000000 up need the wide form, and -5 checks that the
    // sign of a style survives.
    const TGPHatchInfo cases[] = {
        {0, 0xFF000000, 0x80FFFFFF},
        {52, 0x81123456, 0x00FFFFFF},
        {53, 0x7FFFFFFF, 0xFFFFFFFF},
        {-5, 0, 0},
    };
    for (const TGPHatchInfo& h : cases) {
        TWriter w;
        h.WriteToWriter(w);
        TReader r(w.TakeData());
        // Starts from values found in none of the cases, so a field that the reader skipped would
        // show up as 1.
        TGPHatchInfo back(1, 1, 1);
        back.ReadFromReader(r);
        EXPECT_EQ(back, h) << h.Style;
    }

    // Only the style's low byte is written, sign-extended; colours keep their low 32 bits.
    TWriter w;
    TGPHatchInfo(200, 0, 0).WriteToWriter(w);
    TReader r(w.TakeData());
    TGPHatchInfo back;
    back.ReadFromReader(r);
    EXPECT_EQ(back.Style, -56);
    // A 64-bit 0x1FF000000 loses its top bit and becomes 0xFF000000. The background comes as a
    // one-byte zero, so a colour is also accepted in the short integer form.
    TReader wide(QByteArray::fromHex("0205"
                                     "13000000ff01000000"
                                     "0200"));
    back.ReadFromReader(wide);
    EXPECT_EQ(back, TGPHatchInfo(5, 0xFF000000, 0));
}

TEST(GPHatchInfo, OldRecord)
{
    TWriter w;
    // Order in the old record: style, first colour, its alpha, second colour, its alpha. The alpha
    // 0x180 is too large for a byte on purpose; reading keeps 0x80.
    for (qint64 v : {9, 0x0000FF, 0x180, 0xFF0000, 0x40})
        w.WriteInteger(v);
    const QByteArray bytes = w.TakeData();
    {
        TReader r(bytes);
        THatchRec rec;
        ReadHatchRecord(r, rec);
        EXPECT_EQ(rec, (THatchRec{9, 0x0000FF, 0x80, 0xFF0000, 0x40}));
    }
    TReader r(bytes);
    TGPHatchInfo h;
    h.ReadOldRecord(r);
    // Old colours hold red in the lowest byte, so red and blue change places: 0x0000FF with alpha
    // 0x80 becomes 0x80FF0000, and 0xFF0000 with alpha 0x40 becomes 0x400000FF.
    EXPECT_EQ(h, TGPHatchInfo(9, 0x80FF0000, 0x400000FF));

    // With one byte missing, the last integer is incomplete; the reader must throw instead of
    // returning a partly filled record.
    TReader cut(bytes.left(bytes.size() - 1));
    THatchRec rec;
    EXPECT_THROW(ReadHatchRecord(cut, rec), EReadError);
}

// --- painters ---------------------------------------------------------------------------------

namespace {

// The rectangle is the bounding box, so its corners stay outside the path; the solid style test
// relies on that.
TGPGraphicsPath EllipsePath(const TGPRectF& r)
{
    TGPGraphicsPath path;
    path.AddEllipse(r);
    return path;
}

} // namespace

TEST(GPHatchInfo, SolidStyleWithTransparentForeground)
{
    // The rectangle painter falls back to the background, the path painter fills with the
    // invisible foreground; on images and on PDF alike.
    for (bool pdf : {false, true}) {
        const QImage image = PaintTargets::RenderGraphics(
            100, 50,
            [](TGPGraphics& g) {
                FillRectHatchStyle(g, TGPRectF{0, 0, 50, 50}, HatchStyleSolid, 0x00FFFFFF, 0xFF0000FF, false, false);
                const TGPGraphicsPath path = EllipsePath(TGPRectF{50, 0, 50, 50});
                FillPathHatchStyle(g, path, HatchStyleSolid, 0x00FFFFFF, 0xFF0000FF, false, false);
            },
            pdf);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(PixelAt(image, 25, 25), 0xFF0000FFu) << pdf;
        EXPECT_EQ(PixelAt(image, 75, 25), 0xFFFFFFFFu) << pdf;
    }
}

TEST(GPHatchInfo, SolidStyleWithForeground)
{
    for (bool pdf : {false, true}) {
        // A solid fill has no pattern to scale or turn, so the result must be the same for either
        // form and with the turn off or on.
        for (bool texture : {false, true}) {
            const QImage image = PaintTargets::RenderGraphics(
                100, 50,
                [&](TGPGraphics& g) {
                    const TGPHatchInfo hatch(HatchStyleSolid, 0xFFFF0000, 0xFF0000FF);
                    FillRectHatch(g, TGPRectF{0, 0, 50, 50}, hatch, texture, false);
                    FillPathHatch(g, EllipsePath(TGPRectF{50, 0, 50, 50}), hatch, texture, true);
                },
                pdf);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(PixelAt(image, 25, 25), 0xFFFF0000u) << pdf;
            EXPECT_EQ(PixelAt(image, 75, 25), 0xFFFF0000u) << pdf;
            EXPECT_EQ(PixelAt(image, 52, 2), 0xFFFFFFFFu) << pdf; // outside the ellipse
        }
    }
}

namespace {

// Whether row y (or column x) of the picture is all foreground over the range.
bool RowIs(const QImage& image, int y, int x0, int x1, unsigned colour)
{
    // The end of the range is exclusive, and an empty range counts as a match. The tolerance of 8
    // allows for slight colour shifts in rendering.
    for (int x = x0; x < x1; ++x)
        if (!ColorNear(PixelAt(image, x, y), colour, 8))
            return false;
    return true;
}

bool ColumnIs(const QImage& image, int x, int y0, int y1, unsigned colour)
{
    for (int y = y0; y < y1; ++y)
        if (!ColorNear(PixelAt(image, x, y), colour, 8))
            return false;
    return true;
}

} // namespace

TEST(GPHatchInfo, RotatedTextureShowsVerticalLines)
{
    // Style 0 (horizontal) in the texture form turned by 90 degrees, at world scale 4: the tile's
    // top row turns into its rightmost column, so lines 4 units wide run down at 28..31 of every
    // 32 units. PDF viewers smooth the tile's edges: there only the line cores are probed.
    for (bool pdf : {false, true}) {
        for (bool rotate : {true, false}) {
            const QImage image = PaintTargets::RenderGraphics(
                128, 128,
                [&](TGPGraphics& g) {
                    g.ScaleTransform(4, 4);
                    // Without nearest neighbour sampling the enlarged tile would blur at its
                    // edges, and the exact count of line columns below would fail.
                    g.SetInterpolationMode(TInterpolationMode::NearestNeighbor);
                    FillRectHatchStyle(g, TGPRectF{0, 0, 32, 32}, 0, 0xFF000000, 0xFFFFFFFF, true, rotate);
                },
                pdf);
            ASSERT_FALSE(image.isNull());
            // The matrix swaps x and y, so the horizontal lines of the unturned tile can go
            // through the same column checks as the turned ones.
            const QImage probe =
                rotate ? image : image.transformed(QTransform(0, 1, 1, 0, 0, 0)); // mirrored diagonally
            for (int k = 0; k < 4; ++k) {
                // Unturned the lines lie at rows 0..3; mirrored they become columns 0..3.
                const int core = rotate ? 32 * k + 29 : 32 * k + 1;
                EXPECT_TRUE(ColumnIs(probe, core, 0, 128, 0xFF000000)) << pdf << rotate << " line " << k;
                EXPECT_TRUE(ColumnIs(probe, core + 1, 0, 128, 0xFF000000)) << pdf << rotate << " line " << k;
                EXPECT_TRUE(ColumnIs(probe, 32 * k + 14, 0, 128, 0xFFFFFFFF)) << pdf << rotate << " gap " << k;
            }
            int lineColumns = 0;
            for (int x = 0; x < 128; ++x) {
                lineColumns += ColumnIs(probe, x, 0, 128, 0xFF000000);
                EXPECT_FALSE(RowIs(probe, x, 0, 128, 0xFF000000)) << pdf << rotate << " row " << x;
            }
            // Four lines of four columns each make 16. Smoothed PDF edges could miss the
            // tolerance, so only direct images are counted.
            if (!pdf)
                EXPECT_EQ(lineColumns, 16) << rotate;
        }
    }
}

TEST(GPHatchInfo, DeviceFormKeepsItsPitchTextureFormScales)
{
    auto rowsWithLines = [](bool texture) {
        const QImage image = PaintTargets::RenderGraphics(
            64, 64,
            [&](TGPGraphics& g) {
                g.ScaleTransform(2, 2);
                g.SetInterpolationMode(TInterpolationMode::NearestNeighbor);
                FillRectHatchStyle(g, TGPRectF{0, 0, 32, 32}, 0, 0xFF000000, 0xFFFFFFFF, texture, false);
            },
            false);
        std::vector<int> rows;
        for (int y = 0; y < 64; ++y)
            if (RowIs(image, y, 0, 64, 0xFF000000))
                rows.push_back(y);
        return rows;
    };
    // At world scale 2 the device form still draws lines one pixel thick, 8 apart. The texture
    // form doubles both: rows 0 and 1, then 16 and 17.
    EXPECT_EQ(rowsWithLines(false), (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56}));
    EXPECT_EQ(rowsWithLines(true), (std::vector<int>{0, 1, 16, 17, 32, 33, 48, 49}));
}

TEST(GPHatchInfo, StylesOutsideTheRangePaintNothing)
{
    for (int style : {-1, 54, 127}) {
        const QImage image = PaintTargets::RenderGraphics(
            16, 16,
            [&](TGPGraphics& g) {
                // Both colours are black, so painting with either one would darken the centre
                // pixel, which lies inside the rectangle and the ellipse.
                FillRectHatchStyle(g, TGPRectF{0, 0, 16, 16}, style, 0xFF000000, 0xFF000000, false, false);
                FillPathHatchStyle(g, EllipsePath(TGPRectF{0, 0, 16, 16}), style, 0xFF000000, 0xFF000000, true, false);
            },
            false);
        EXPECT_EQ(PixelAt(image, 8, 8), 0xFFFFFFFFu) << style;
    }
    // Style 52 still gets a texture brush and 53 gets null, so callers have to check the result.
    EXPECT_EQ(CreateHatchTextureBrush(53, 0, 0, false), nullptr);
    EXPECT_NE(CreateHatchTextureBrush(52, 0, 0, false), nullptr);
}

TEST(GPHatchInfo, CanvasRectangleInPixels)
{
    // Vertical lines (style 1) in device pixels, from the device origin.
    const QImage image = PaintTargets::RenderImage(40, 20, [](QPainter& p) {
        FillCanvasRectHatch(p, TRect{4, 2, 36, 18}, 1, 0xFF808080, 0xFFFFFFFF);
    });
    // Lines fall on multiples of 8 counted from the image edge; counted from the rectangle's left
    // side at 4 they would be at 4, 12 and 20.
    EXPECT_EQ(PixelAt(image, 8, 10), 0xFF808080u);
    EXPECT_EQ(PixelAt(image, 9, 10), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, 16, 2), 0xFF808080u);
    // Column 0 would carry a line, so white here proves the clipping. Likewise column 16 is grey
    // at row 2 but white at row 18: the top edge is included, the bottom edge is not.
    EXPECT_EQ(PixelAt(image, 0, 10), 0xFFFFFFFFu); // outside the rectangle
    EXPECT_EQ(PixelAt(image, 16, 18), 0xFFFFFFFFu);
}
