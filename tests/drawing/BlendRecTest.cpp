#include "drawing/BlendRec.h"

#include "PaintTargets.h"
#include "TestSupport.h"
#include "base/TypedStream.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <initializer_list>

using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

// A stored record as the older program versions wrote it: a row of integers.
QByteArray IntegerRow(std::initializer_list<qint64> values)
{
    TWriter writer;
    for (qint64 v : values)
        writer.WriteInteger(v);
    return writer.TakeData();
}

constexpr TColor RedColor = 0x0000FF; // Windows layout: red in the low byte
constexpr TColor BlueColor = 0xFF0000;
constexpr TColor BlackColor = 0x000000;
constexpr TColor WhiteColor = 0xFFFFFF;


QImage Canvas(int w, int h, unsigned fill = 0xFF00FF00, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(fill);
    return image;
}

// Grey of table entry i of a black-to-white table of n bands.
int Grey(int i, int n)
{
    return GpRound(255.0 / n * i);
}

} // namespace

// --- records --------------------------------------------------------------------------------

TEST(BlendRec, VersionOneBytesAndKindMap)
{
    // colour 1 = red (int16), colour 2 = blue (int32), old kind 5.
    const QByteArray bytes = QByteArray::fromHex("03ff00"
                                                 "040000ff00"
                                                 "0205");
    TReader reader(bytes);
    TBlendRec rec;
    ReadBlendV1(reader, rec);
    EXPECT_EQ(rec, (TBlendRec{RedColor, 255, BlueColor, 255, bfRectM, true}));
    EXPECT_EQ(reader.Position(), bytes.size());

    const TBlendFillType map[8] = {bfColor1, bfColor2, bfVert, bfHorz, bfSquareM, bfRectM, bfCircular, bfElliptic};
    for (int old = -1; old <= 9; ++old) {
        TReader r(IntegerRow({RedColor, BlueColor, old}));
        ReadBlendV1(r, rec);
        EXPECT_EQ(rec.Kind, old >= 0 && old < 8 ? map[old] : bfColor1) << old;
    }
}

TEST(BlendRec, VersionTwoTransparentColours)
{
    struct Case {
        TColor stored1, stored2;
        qint64 kind;
        TBlendRec expected;
    };
    const Case cases[] = {
        {clTransparent, BlueColor, 17, {0x00FFFFFF, 0, BlueColor, 255, bfElliptic, true}},
        {RedColor, clTransparent, 2, {RedColor, 255, 0x00FFFFFF, 0, bfVert, true}},
        {0x00FFFFFF, BlackColor, 0x114, {0x00FFFFFF, 255, BlackColor, 255, bfConic, true}}, // kind: low byte
        {TColor(0x80000005), RedColor, 30, {TColor(0x80000005), 255, RedColor, 255, bfDiagBackw, true}},
    };
    for (const Case& c : cases) {
        TReader reader(IntegerRow({c.stored1, c.stored2, c.kind}));
        TBlendRec rec;
        ReadBlendV2(reader, rec);
        EXPECT_EQ(rec, c.expected) << std::hex << c.stored1;
    }
}

TEST(BlendRec, VersionThreeLowBytes)
{
    const QByteArray bytes = QByteArray::fromHex("03ff00"
                                                 "040000ff00"
                                                 "038001"
                                                 "0240"
                                                 "031801");
    TReader reader(bytes);
    TBlendRec rec;
    ReadBlendV3(reader, rec);
    EXPECT_EQ(rec, (TBlendRec{RedColor, 0x80, BlueColor, 0x40, bfDiagBR, true}));
    EXPECT_EQ(reader.Position(), bytes.size());

    // A kind above 30 is kept as read and paints nothing.
    TReader r(IntegerRow({RedColor, BlueColor, 255, 255, 31}));
    ReadBlendV3(r, rec);
    EXPECT_EQ(int(rec.Kind), 31);
}

TEST(BlendRec, CutShortRecordsRaise)
{
    TBlendRec rec;
    for (auto read : {ReadBlendV1, ReadBlendV2, ReadBlendV3}) {
        TReader reader(IntegerRow({RedColor, BlueColor}));
        EXPECT_THROW(read(reader, rec), EReadError);
    }
    TReader wrongKind(QByteArray::fromHex("0602414202"));
    EXPECT_THROW(ReadBlendV1(wrongKind, rec), EReadError);
}

TEST(BlendRec, Visibility)
{
    struct Case {
        TBlendFillType kind;
        TColor c1, c2;
        bool visible;
    };
    const Case cases[] = {
        {bfColor1, RedColor, BlueColor, true},          {bfColor1, clTransparent, BlueColor, false},
        {bfColor1, RedColor, clTransparent, true},      {bfColor2, clTransparent, BlueColor, true},
        {bfColor2, RedColor, clTransparent, false},     {bfVert, clTransparent, BlueColor, true},
        {bfVert, RedColor, clTransparent, true},        {bfVert, clTransparent, clTransparent, false},
        {bfConic, clTransparent, clTransparent, false}, {bfColor1, 0x00FFFFFF, BlueColor, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendRecVisible(c.kind, c.c1, c.c2), c.visible) << int(c.kind) << " " << std::hex << c.c1;
}

// --- band painters ---------------------------------------------------------------------------

TEST(BlendRec, ColorTable)
{
    const std::vector<TColor> t = MakeGdiColorTable(RGBToColor(0, 100, 255), RGBToColor(255, 0, 0), 4);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0], RGBToColor(0, 100, 255));
    EXPECT_EQ(t[1], RGBToColor(64, 75, 191));  // 63.75, 75, 191.25
    EXPECT_EQ(t[2], RGBToColor(128, 50, 128)); // 127.5 rounds to even
    EXPECT_EQ(t[4], RGBToColor(255, 0, 0));
}

TEST(BlendRec, KindsThatPaintNothing)
{
    const TRect r{0, 0, 60, 40};
    struct Case {
        TBlendFillType kind;
        TColor c1, c2;
    };
    const Case cases[] = {
        {bfDiagForew, RedColor, BlueColor},        {bfDiagBackw, RedColor, BlueColor},
        {bfDiagForew, RedColor, clTransparent},    {bfDiagBackw, clTransparent, BlueColor},
        {bfColor1, clTransparent, BlueColor},      {bfVert, clTransparent, clTransparent},
        {TBlendFillType(31), RedColor, BlueColor},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(60, 40);
        const QImage before = image;
        {
            QPainter p(&image);
            GdiFillBlendRect(&p, r, r, c.c1, c.c2, c.kind, 128, 2);
        }
        EXPECT_EQ(image, before) << int(c.kind);
    }
}

TEST(BlendRec, SolidKindWithOneTransparentColour)
{
    for (auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage image = Canvas(40, 30, 0xFF00FF00, format);
        {
            QPainter p(&image);
            GdiFillBlendRect(&p, TRect{0, 0, 40, 30}, TRect{5, 5, 35, 25}, RedColor, clTransparent, bfColor1, 128, 2);
        }
        EXPECT_EQ(PixelAt(image, 20, 15), 0xFFFF0000u);
        EXPECT_EQ(PixelAt(image, 2, 2), 0xFF00FF00u);
        EXPECT_EQ(PixelAt(image, 35, 25), 0xFF00FF00u);
    }
}

TEST(BlendRec, BandCountBelowThreeBecomesThree)
{
    // Three bands of 10 rows: entries 0, 1, 2 of a black-to-white table of 3 steps; on an image
    // and on a PDF page alike.
    for (bool pdf : {false, true}) {
        for (int bands : {0, 1, 2, 3, 256 + 3}) {
            auto paint = [&](QPainter& p) {
                p.fillRect(0, 0, 10, 30, QColor(0, 255, 0));
                GdiFillBlendRect(&p, TRect{0, 0, 10, 30}, TRect{0, 0, 10, 30}, BlackColor, WhiteColor, bfVert, bands,
                                 2);
            };
            QImage image = Canvas(10, 30);
            if (pdf) {
                image = PaintTargets::RenderPdf(10, 30, paint);
                ASSERT_FALSE(image.isNull());
            } else {
                QPainter p(&image);
                paint(p);
            }
            EXPECT_EQ(PixelAt(image, 5, 5), 0xFF000000u) << bands << pdf;
            EXPECT_EQ(PixelAt(image, 5, 15), 0xFF555555u) << bands << pdf;
            EXPECT_EQ(PixelAt(image, 5, 25), 0xFFAAAAAAu) << bands << pdf;
        }
    }
}

TEST(BlendRec, SquareTopLeftOnWideRectangle)
{
    // A 512 square at the left; 64 bands anchored at the top-left corner, each 8 units smaller,
    // with table entries 0 to 63; the rest keeps colour 1.
    QImage image = Canvas(1024, 512);
    {
        QPainter p(&image);
        GdiFillBlendRect(&p, TRect{0, 0, 1024, 512}, TRect{0, 0, 1024, 512}, BlackColor, WhiteColor, bfSquareTL, 128,
                         2);
    }
    for (int k : {0, 1, 12, 51, 63}) {
        // The corner of band k, just inside its edge, shows entry k.
        const int inner = 512 - 8 * k - 1;
        const unsigned g = unsigned(Grey(k, 128));
        EXPECT_EQ(PixelAt(image, inner, inner), 0xFF000000u | g << 16 | g << 8 | g) << k;
        EXPECT_EQ(PixelAt(image, inner, 0), 0xFF000000u | g << 16 | g << 8 | g) << k;
    }
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF7E7E7Eu); // entry 63: 125.5 rounds to 126
    EXPECT_EQ(PixelAt(image, 600, 10), 0xFF000000u);
    EXPECT_EQ(PixelAt(image, 1023, 511), 0xFF000000u);
}

TEST(BlendRec, SmallSquareAdvancesTheIndexByTwo)
{
    // Side 50, 128 bands: the step rounds to 0 and becomes 2; the index moves by 128 div 51 = 2.
    QImage image = Canvas(50, 50);
    {
        QPainter p(&image);
        GdiFillBlendRect(&p, TRect{0, 0, 50, 50}, TRect{0, 0, 50, 50}, BlackColor, WhiteColor, bfSquareM, 128, 2);
    }
    for (int k : {0, 1, 5, 12}) {
        const unsigned g = unsigned(Grey(2 * k, 128));
        EXPECT_EQ(PixelAt(image, 2 * k, 25), 0xFF000000u | g << 16 | g << 8 | g) << k;
    }
    EXPECT_EQ(PixelAt(image, 25, 25), 0xFF303030u); // entry 24 of 128
}

TEST(BlendRec, CircleOnWideRectangle)
{
    // A circle of diameter 76 centred on 100 x 50, overlapping the top and bottom edges.
    QImage image = Canvas(100, 50);
    {
        QPainter p(&image);
        GdiFillBlendRect(&p, TRect{0, 0, 100, 50}, TRect{0, 0, 100, 50}, BlackColor, WhiteColor, bfCircular, 128, 2);
    }
    EXPECT_EQ(PixelAt(image, 5, 25), 0xFF000000u);  // left of the circle: colour 1
    EXPECT_EQ(PixelAt(image, 95, 25), 0xFF000000u); // right of it
    EXPECT_EQ(PixelAt(image, 10, 25), 0xFF000000u); // 39.5 from the centre: just outside
    // The top and bottom rows lie inside the circle (radius 38, 25 from the centre): band 6.
    EXPECT_NE(PixelAt(image, 50, 0), 0xFF000000u);
    EXPECT_NE(PixelAt(image, 50, 49), 0xFF000000u);
    EXPECT_TRUE(ColorNear(PixelAt(image, 50, 0), 0xFF0C0C0C, 2)) << std::hex << PixelAt(image, 50, 0);
    // 19 circles shrinking by 2 on every side: entry 18 in the middle.
    EXPECT_TRUE(ColorNear(PixelAt(image, 50, 25), 0xFF242424, 2)) << std::hex << PixelAt(image, 50, 25);
}

namespace {

bool Mostly(unsigned argb, bool red)
{
    const int r = int((argb >> 16) & 0xFF), b = int(argb & 0xFF);
    return red ? r >= 200 && b <= 55 : b >= 200 && r <= 55;
}

bool Mixed(unsigned argb)
{
    const int r = int((argb >> 16) & 0xFF), b = int(argb & 0xFF);
    return r >= 80 && r <= 176 && b >= 80 && b <= 176;
}

} // namespace

TEST(BlendRec, DirectionOfTheBandKinds)
{
    // Probes at the start (colour 1), the end (colour 2) and, for the straight kinds, half-way,
    // on 200 x 100 from red to blue. The shrinking shapes get 16 bands so that their steps do not
    // round away on so small a rectangle.
    struct Case {
        TBlendFillType kind;
        int bands;
        QPoint start, end;
        bool middleMixed;
    };
    const Case cases[] = {
        {bfVert, 128, {100, 1}, {100, 98}, true},   {bfVertR, 128, {100, 98}, {100, 1}, true},
        {bfHorz, 128, {1, 50}, {198, 50}, true},    {bfHorzR, 128, {198, 50}, {1, 50}, true},
        {bfVertM, 128, {100, 1}, {100, 50}, false}, {bfHorzM, 128, {1, 50}, {100, 50}, false},
        {bfDiagTL, 128, {1, 1}, {198, 98}, true},   {bfDiagTR, 128, {198, 1}, {1, 98}, true},
        {bfDiagBL, 128, {1, 98}, {198, 1}, true},   {bfDiagBR, 128, {198, 98}, {1, 1}, true},
        {bfRectM, 16, {1, 1}, {100, 50}, false},    {bfElliptic, 16, {1, 1}, {100, 50}, false},
        {bfRounded, 16, {1, 1}, {100, 50}, false},  {bfOval, 16, {1, 1}, {100, 50}, false},
        {bfToInner, 16, {1, 1}, {100, 50}, false},  {bfToOuter, 16, {100, 50}, {1, 1}, false},
        {bfSquareM, 16, {1, 1}, {100, 50}, false},  {bfCircular, 16, {1, 1}, {100, 50}, false},
        {bfRectTL, 128, {197, 97}, {1, 1}, false},  {bfSquareBR, 128, {101, 1}, {198, 98}, false},
        {bfConic, 128, {1, 50}, {198, 50}, false},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(200, 100);
        {
            QPainter p(&image);
            GdiFillBlendRect(&p, TRect{0, 0, 200, 100}, TRect{0, 0, 200, 100}, RedColor, BlueColor, c.kind, c.bands, 2);
        }
        const unsigned s = PixelAt(image, c.start.x(), c.start.y());
        const unsigned e = PixelAt(image, c.end.x(), c.end.y());
        EXPECT_TRUE(Mostly(s, true)) << int(c.kind) << " start " << std::hex << s;
        if (c.kind == bfRectTL || c.kind == bfSquareBR) // the anchored corner kinds run out half-way
            EXPECT_TRUE(Mixed(e)) << int(c.kind) << " end " << std::hex << e;
        else
            EXPECT_TRUE(Mostly(e, false)) << int(c.kind) << " end " << std::hex << e;
        if (c.middleMixed) {
            const unsigned m = PixelAt(image, (c.start.x() + c.end.x()) / 2, (c.start.y() + c.end.y()) / 2);
            EXPECT_TRUE(Mixed(m)) << int(c.kind) << " middle " << std::hex << m;
        }
    }
}

TEST(BlendRec, ClippedToTheClipRectangle)
{
    QImage image = Canvas(100, 100);
    {
        QPainter p(&image);
        p.translate(10, 20); // logical coordinates move; the clip follows them
        GdiFillBlendRect(&p, TRect{10, 10, 50, 50}, TRect{0, 0, 80, 80}, RedColor, BlueColor, bfHorz, 128, 2);
    }
    EXPECT_EQ(PixelAt(image, 19, 29), 0xFF00FF00u);
    EXPECT_NE(PixelAt(image, 20, 30), 0xFF00FF00u);
    EXPECT_NE(PixelAt(image, 59, 69), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(image, 60, 69), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(image, 59, 70), 0xFF00FF00u);
}

TEST(BlendRec, RegionClipAndEmptyPaintRect)
{
    // An empty paint rectangle takes the region's bounds.
    QImage image = Canvas(60, 60);
    QRegion region(QRect(10, 10, 40, 40), QRegion::Ellipse);
    {
        QPainter p(&image);
        GdiFillBlendRgn(&p, region, TRect{}, RedColor, BlueColor, bfHorz, 128, 2);
    }
    EXPECT_EQ(PixelAt(image, 11, 11), 0xFF00FF00u); // outside the ellipse
    EXPECT_TRUE(ColorNear(PixelAt(image, 11, 30), 0xFFFF0000, 16));
    EXPECT_TRUE(ColorNear(PixelAt(image, 48, 30), 0xFF0000FF, 16));
}

// --- transparency ----------------------------------------------------------------------------

namespace {

// Red to transparent from left to right over green, on a surface of the format or on PDF.
QImage TransparentBlend(bool pdf, QImage::Format format)
{
    auto paint = [](QPainter& p) {
        p.fillRect(0, 0, 256, 64, QColor(0, 255, 0));
        GdiFillBlendRect(&p, TRect{0, 0, 256, 64}, TRect{0, 0, 256, 64}, RedColor, clTransparent, bfHorz, 128, 2);
    };
    if (pdf)
        return PaintTargets::RenderPdf(256, 64, paint);
    QImage image = Canvas(256, 64, 0xFF000000, format);
    QPainter p(&image);
    paint(p);
    p.end();
    return image;
}

} // namespace

TEST(BlendRec, TransparentColourOnEveryTarget)
{
    // Mask black at the left (the colour), white at the right (the background), step divisor 5.
    const QImage raster = TransparentBlend(false, QImage::Format_RGB32);
    // On the left red, at the right green, in the middle about half of each.
    EXPECT_EQ(PixelAt(raster, 0, 32), 0xFFFF0000u);
    // At x 255 the mask is entry 127 of 128 (253): 255 - 253 and 252.
    EXPECT_EQ(PixelAt(raster, 255, 32), 0xFF02FC00u);
    EXPECT_EQ(PixelAt(raster, 128, 32), 0xFF7F7F00u);

    const QImage alpha = TransparentBlend(false, QImage::Format_ARGB32_Premultiplied);
    const QImage pdf = TransparentBlend(true, QImage::Format_Invalid);
    ASSERT_FALSE(pdf.isNull()) << "PDF could not be rendered";
    ASSERT_EQ(pdf.size(), raster.size());
    for (int x : {0, 3, 64, 128, 190, 252}) {
        EXPECT_TRUE(ColorNear(PixelAt(alpha, x, 32), PixelAt(raster, x, 32), 2))
            << x << " " << std::hex << PixelAt(alpha, x, 32) << " " << PixelAt(raster, x, 32);
        EXPECT_TRUE(ColorNear(PixelAt(pdf, x, 32), PixelAt(raster, x, 32), 3))
            << x << " " << std::hex << PixelAt(pdf, x, 32) << " " << PixelAt(raster, x, 32);
    }
}

TEST(BlendRec, MaskFormulaRoundsDown)
{
    QImage mask(3, 1, QImage::Format_RGB32), background(3, 1, QImage::Format_RGB32), result;
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(128, 128, 128));
    mask.setPixel(2, 0, qRgb(255, 255, 255));
    background.fill(qRgb(0, 100, 255));
    BlendBitmapThroughMask(mask, background, RGBToColor(255, 101, 0), result);
    EXPECT_EQ(result.pixel(0, 0), qRgb(255, 101, 0));
    // 255 + (0 - 255) * 128 / 256 = 127.5 -> 127; 101 + (-1 * 128) / 256 -> 100; 0 + 255 * 128 / 256 = 127.5 -> 127
    EXPECT_EQ(result.pixel(1, 0), qRgb(127, 100, 127));
    EXPECT_EQ(result.pixel(2, 0), qRgb(255 - 255 * 255 / 256 - 1, 100, 254));
}

TEST(BlendRec, LegacyBlendThroughPdf)
{
    // The opaque band painters print as they paint.
    auto paint = [](QPainter& p) {
        GdiFillBlendRect(&p, TRect{0, 0, 200, 100}, TRect{0, 0, 200, 100}, BlackColor, WhiteColor, bfSquareTL, 128, 2);
    };
    const QImage pdf = PaintTargets::RenderPdf(200, 100, paint);
    ASSERT_FALSE(pdf.isNull());
    QImage raster = Canvas(200, 100);
    {
        QPainter p(&raster);
        paint(p);
    }
    for (QPoint pt : {QPoint(2, 2), QPoint(50, 50), QPoint(98, 3), QPoint(150, 50)})
        EXPECT_TRUE(ColorNear(PixelAt(pdf, pt.x(), pt.y()), PixelAt(raster, pt.x(), pt.y()), 3))
            << pt.x() << "," << pt.y();
}

// --- colour-list strips -----------------------------------------------------------------------

TEST(BlendRec, ColourListStripCarriesTheCursor)
{
    const std::vector<TColor> list = {RedColor, BlueColor, WhiteColor};
    QImage image = Canvas(200, 10);
    int cursor = 0;
    {
        QPainter p(&image);
        GdiDrawColorListBands(&p, TRect{0, 0, 200, 10}, list, 33, 2, cursor); // 33 * 2 != 200: length 100
    }
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(PixelAt(image, 0, 5), 0xFFFF0000u);
    EXPECT_TRUE(ColorNear(PixelAt(image, 99, 5), 0xFF0000FF, 6));
    EXPECT_EQ(PixelAt(image, 100, 5), 0xFF0000FFu);
    EXPECT_TRUE(ColorNear(PixelAt(image, 199, 5), 0xFFFFFFFF, 6));
    {
        QPainter p(&image);
        GdiDrawColorListBands(&p, TRect{0, 0, 200, 10}, list, 100, 2, cursor);
    }
    EXPECT_EQ(cursor, 1); // white, red, then blue: wrapped once
    EXPECT_EQ(PixelAt(image, 0, 5), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, 100, 5), 0xFFFF0000u);

    const QImage before = image;
    {
        QPainter p(&image);
        GdiDrawColorListBands(&p, TRect{0, 0, 200, 10}, list, 100, 0, cursor);
        GdiDrawColorListBands(&p, TRect{0, 0, 200, 10}, {}, 100, 2, cursor);
    }
    EXPECT_EQ(image, before);
    EXPECT_EQ(cursor, 1);
}

TEST(BlendRec, HorizontalRampOnNarrowRectangle)
{
    // 10 units wide: 10 bands of width 2, the last ones cut at the right edge.
    QImage image = Canvas(20, 4);
    {
        QPainter p(&image);
        GdiHorzRamp(&p, TRect{5, 0, 15, 4}, BlackColor, WhiteColor);
    }
    EXPECT_EQ(PixelAt(image, 4, 1), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(image, 5, 1), 0xFF000000u);
    EXPECT_EQ(PixelAt(image, 14, 1), 0xFFE6E6E6u); // entry 9 of 10: 229.5 -> 230
    EXPECT_EQ(PixelAt(image, 15, 1), 0xFF00FF00u);
}
