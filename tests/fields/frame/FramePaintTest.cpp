// Painting line frames, picture bands and ornaments with their inner fill and picture: rows drawn
// inside their outline, alpha, style 12, the fill under and inside the frame, the band's colour,
// bevels and turned texture, fitting the frame to its picture, frames without rows, and line
// frames staying vectors on a PDF page.
#include "FrameTestSupport.h"

#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "PdfContent.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/TWK_Bilder.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using FrameTest::Frame;
using FrameTest::PaintedFrame;
using TestSupport::PixelAt;

namespace {

const TGPRectF Box{50, 50, 300, 200};
constexpr unsigned Green = 0xFF00A000u;

bool IsGreen(unsigned argb)
{
    return TestSupport::ColorNear(argb, Green, 6);
}

void SolidFill(TFeldRahmen& f, ARGB colour = Green)
{
    f.Fill().SetSolidColor(colour);
    f.Fill().Active = true;
}

class FramePaint : public ::testing::Test {
protected:
    FieldTest::InstalledSheet FSheet; // the fills need the pools
};

TEST_F(FramePaint, LineRowsLieInsideTheirOutlineRowAfterRow)
{
    auto f = Frame(raLinien); // 0.2 mm blue, 0.4 mm red, 0.2 mm blue, 0.5 mm apart
    const QImage image = PaintedFrame(*f, Box);
    EXPECT_EQ(f->InnerRect(), DeflateRectF(Box, 23, 23));
    // Across the left side at half height, from outside inwards.
    struct TProbe {
        int x;
        std::function<bool(unsigned)> test;
    };
    const TProbe probes[] = {{49, FrameTest::IsWhite},   {50, FrameTest::IsBluish}, {51, FrameTest::IsBluish},
                             {52, FrameTest::IsWhite},   {56, FrameTest::IsWhite},  {57, FrameTest::IsReddish},
                             {60, FrameTest::IsReddish}, {61, FrameTest::IsWhite},  {66, FrameTest::IsBluish},
                             {67, FrameTest::IsBluish},  {68, FrameTest::IsWhite},  {200, FrameTest::IsWhite}};
    for (const TProbe& p : probes)
        EXPECT_TRUE(p.test(PixelAt(image, p.x, 150))) << p.x << ": " << std::hex << PixelAt(image, p.x, 150);
    // The bottom side likewise, mirrored.
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(image, 200, 249)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(image, 200, 250)));
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(image, 200, 241)));

    // A translucent row lets the paper through.
    f->LineRows = {{0x0000FF, 128, 10, 0, 0, 20}};
    const unsigned pink = PixelAt(PaintedFrame(*f, Box), 55, 150);
    EXPECT_NEAR(FrameTest::Red(pink), 255, 2);
    EXPECT_NEAR(FrameTest::Green(pink), 127, 3);
    EXPECT_EQ(f->InnerRect(), DeflateRectF(Box, 10, 10));
}

TEST_F(FramePaint, StyleTwelveIsFourLinesAndFourCircles)
{
    auto f = Frame(raLinien);
    f->LineRows = {{0x000000, 255, 2, 0, 12, 40}};
    SolidFill(*f);
    const QImage image = PaintedFrame(*f, Box);
    // A circle of diameter 40 in each corner square, drawn inside its outline.
    for (const auto& [cx, cy] :
         std::initializer_list<std::pair<int, int>>{{70, 70}, {330, 70}, {330, 230}, {70, 230}}) {
        SCOPED_TRACE(testing::Message() << cx << "," << cy);
        EXPECT_TRUE(FrameTest::IsInk(PixelAt(image, cx, cy - 19)));
        EXPECT_TRUE(FrameTest::IsInk(PixelAt(image, cx - 19, cy)));
        EXPECT_FALSE(IsGreen(PixelAt(image, cx - 15, cy - 15))) << "the corner is outside the fill";
    }
    // The lines run s / 2 inside the edges between the corner squares; nothing on the edges.
    EXPECT_EQ(FrameTest::Red(PixelAt(image, 200, 70)), 0);
    EXPECT_EQ(FrameTest::Red(PixelAt(image, 70, 150)), 0);
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(image, 200, 51)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(image, 51, 150)));
    // The fill under the frame reaches the quarter-arc outline, grown by half the thickness.
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(image, 65, 150)));
    EXPECT_TRUE(IsGreen(PixelAt(image, 75, 150)));
    EXPECT_TRUE(IsGreen(PixelAt(image, 200, 150)));
}

TEST_F(FramePaint, TheFillUnderTheFrameStaysInsideItsCorners)
{
    for (int style : {1, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(style);
        auto f = Frame(raLinien);
        f->LineRows = {{0x000000, 255, 2, 6, std::uint8_t(style), 40}};
        SolidFill(*f);
        const QImage image = PaintedFrame(*f, Box);
        for (const auto& [x, y] :
             std::initializer_list<std::pair<int, int>>{{54, 54}, {345, 54}, {345, 245}, {54, 245}})
            EXPECT_TRUE(FrameTest::IsWhite(PixelAt(image, x, y))) << x << "," << y;
        EXPECT_TRUE(IsGreen(PixelAt(image, 200, 150)));
        EXPECT_TRUE(IsGreen(PixelAt(image, 53, 150))) << "under the whole frame, between row and edge";
    }
}

TEST_F(FramePaint, FillInnerKeepsTheFillInsideTheLastRow)
{
    auto f = Frame(raLinien);
    SolidFill(*f);
    f->FillInner = true;
    const QImage inner = PaintedFrame(*f, Box);
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(inner, 54, 150))) << "between the rows";
    EXPECT_TRUE(IsGreen(PixelAt(inner, 75, 150)));
    EXPECT_TRUE(IsGreen(PixelAt(inner, 200, 150)));
    f->FillInner = false;
    const QImage under = PaintedFrame(*f, Box);
    EXPECT_TRUE(IsGreen(PixelAt(under, 54, 150)));
    // Without rows there is no frame: the fill covers the rectangle, which is the inner one.
    f->LineRows.clear();
    const QImage bare = PaintedFrame(*f, Box);
    EXPECT_EQ(f->InnerRect(), Box);
    EXPECT_TRUE(IsGreen(PixelAt(bare, 51, 51)));
    EXPECT_TRUE(IsGreen(PixelAt(bare, 348, 248)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(bare, 49, 150)));
}

TEST_F(FramePaint, PictureBandColoursAndBevels)
{
    // Silver 192 with white or black laid over at alpha 48 (left, right) or 64 (top, bottom).
    const int light48 = 204, light64 = 208, dark48 = 156, dark64 = 144;
    struct TCase {
        std::uint8_t bevel;
        int left, top, right, bottom;
    };
    const TCase cases[] = {
        {0, 192, 192, 192, 192}, {1, light48, light64, dark48, dark64}, {2, dark48, dark64, light48, light64}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.bevel));
        auto f = Frame(raBilder);
        f->BandWidth = 30;
        f->BevelStyle = c.bevel;
        SolidFill(*f);
        const QImage image = PaintedFrame(*f, Box);
        EXPECT_EQ(f->InnerRect(), DeflateRectF(Box, 30, 30));
        EXPECT_NEAR(FrameTest::Red(PixelAt(image, 60, 150)), c.left, 2);
        EXPECT_NEAR(FrameTest::Red(PixelAt(image, 200, 60)), c.top, 2);
        EXPECT_NEAR(FrameTest::Red(PixelAt(image, 340, 150)), c.right, 2);
        EXPECT_NEAR(FrameTest::Red(PixelAt(image, 200, 240)), c.bottom, 2);
        // Mitred: near the top-left corner the top piece lies above the diagonal, the left one
        // below it.
        EXPECT_NEAR(FrameTest::Red(PixelAt(image, 70, 55)), c.top, 2);
        EXPECT_NEAR(FrameTest::Red(PixelAt(image, 55, 70)), c.left, 2);
        // The band always keeps its fill inside.
        EXPECT_TRUE(IsGreen(PixelAt(image, 200, 150)));
        EXPECT_FALSE(IsGreen(PixelAt(image, 60, 150)));
    }
    // Without a band fill only the shades show; a band of width 0 draws nothing.
    auto f = Frame(raBilder);
    f->BandFill = 0;
    f->BevelStyle = 0;
    EXPECT_EQ(FrameTest::InkIn(PaintedFrame(*f, Box), QRect(0, 0, 400, 300)), 0);
    f->BandFill = 1;
    f->BevelStyle = 1;
    f->BandWidth = 0;
    EXPECT_EQ(FrameTest::InkIn(PaintedFrame(*f, Box), QRect(0, 0, 400, 300)), 0);
    EXPECT_EQ(f->InnerRect(), Box);
}

TEST_F(FramePaint, TheTextureTurnsOnTheLeftAndRightPieces)
{
    // A texture of vertical stripes, red and blue, 4 pixels each.
    QTemporaryDir dir;
    QImage stripes(16, 16, QImage::Format_RGB32);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            stripes.setPixel(x, y, (x / 4) % 2 ? 0xFF0000FF : 0xFFFF0000);
    ASSERT_TRUE(stripes.save(dir.filePath(QStringLiteral("Streifen.png"))));
    GPTextures().LoadFolder(dir.path(), {"png"});
    auto f = Frame(raBilder);
    f->BandWidth = 40;
    f->BevelStyle = 0;
    f->BandFill = 2;
    f->SetTextureName(QStringLiteral("Streifen"));
    ASSERT_NE(f->TextureImage(), nullptr);
    const QImage image = PaintedFrame(*f, Box);
    // Changes of colour along a line of pixels.
    auto changes = [&](int x, int y, int dx, int dy) {
        int n = 0;
        for (int i = 1; i < 24; ++i)
            n += PixelAt(image, x + dx * i, y + dy * i) != PixelAt(image, x + dx * (i - 1), y + dy * (i - 1));
        return n;
    };
    EXPECT_GE(changes(180, 65, 1, 0), 4) << "top: stripes across the band";
    EXPECT_EQ(changes(190, 52, 0, 1), 0);
    EXPECT_GE(changes(65, 130, 0, 1), 4) << "left: the stripes turned";
    EXPECT_EQ(changes(52, 140, 1, 0), 0);
    EXPECT_GE(changes(335, 130, 0, 1), 4) << "right";
    // An unknown texture leaves the band empty.
    f->SetTextureName(QStringLiteral("gibt es nicht"));
    EXPECT_EQ(FrameTest::InkIn(PaintedFrame(*f, Box), QRect(0, 0, 400, 300)), 0);
}

TEST_F(FramePaint, TheOrnamentDrawsNothingAndLeavesTheWholeRectangle)
{
    auto f = Frame(raSchmuck);
    SolidFill(*f);
    f->ShowPicture = true;
    EXPECT_EQ(FrameTest::InkIn(PaintedFrame(*f, Box), QRect(0, 0, 400, 300)), 0);
    EXPECT_EQ(f->InnerRect(), Box);
}

TEST_F(FramePaint, FittingTheFrameToThePicture)
{
    auto f = Frame(raLinien); // rows of 2 + 5, 4 + 5, 2 + 5: 23 wide
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(0xFF804020);
    ASSERT_TRUE(f->Picture().LoadFromBitmap(photo));
    f->Picture().FitMode = fmOptimal;
    const TGPRectF wide{0, 0, 400, 100};
    EXPECT_EQ(f->FittedRect(wide), wide) << "only with the picture shown and fitted";
    f->ShowPicture = true;
    f->FitToPicture = true;
    // Without the inner fill the frame hugs the picture (fitted to 400 x 100: 200 x 100).
    EXPECT_EQ(f->FittedRect(wide), (TGPRectF{100, 0, 200, 100}));
    // With it the frame keeps its own width around the picture (354 x 54 gives 108 x 54).
    f->FillInner = true;
    struct TCase {
        std::uint8_t align;
        TGPRectF fitted;
    };
    for (const TCase& c : {TCase{0, {0, 0, 154, 100}}, TCase{1, {123, 0, 154, 100}}, TCase{2, {246, 0, 154, 100}}}) {
        f->PictureHAlign = c.align;
        EXPECT_EQ(f->FittedRect(wide), c.fitted) << int(c.align);
    }
    // Right-aligned: the frame keeps the field's right edge and hugs the picture on the left.
    const QImage image = PaintedFrame(*f, wide, 420, 120);
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(image, 246, 50)));
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(image, 399, 50)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(image, 200, 50)));
    EXPECT_EQ(f->InnerRect(), DeflateRectF(TGPRectF{246, 0, 154, 100}, 23, 23));
    // Higher than the picture: vertically the same by the vertical alignment.
    const TGPRectF tall{0, 0, 100, 400};
    f->PictureVAlign = 0;
    f->FillInner = false;
    EXPECT_EQ(f->FittedRect(tall), (TGPRectF{0, 0, 100, 50}));
    // Symbol frames and frames without a picture are not fitted.
    f->Kind = raSymbole;
    EXPECT_EQ(f->FittedRect(wide), wide);
    f->Kind = raLinien;
    f->Picture().Reset();
    auto empty = Frame(raLinien);
    empty->ShowPicture = empty->FitToPicture = true;
    EXPECT_EQ(empty->FittedRect(wide), wide);
}

// The printer seen in tenths of a millimetre, as the print engine sees it.
class TTenthMMPdf : public TPagedPrintTarget {
public:
    using TPagedPrintTarget::TPagedPrintTarget;
    QTransform PageTransform() const override { return QTransform::fromScale(600 / 254.0, 600 / 254.0); }
};

TEST_F(FramePaint, ALineFrameStaysVectorOnAPdfPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rahmen.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TTenthMMPdf target(&writer);
        auto g = TMyGraphics::CreatePrinter(target, true);
        ASSERT_TRUE(g);
        auto f = Frame(raLinien);
        f->LineRows[1].CornerStyle = 5;
        f->LineRows[1].CornerSize = 60;
        g->SetSmoothingMode(TSmoothingMode::AntiAlias);
        f->PaintFrame(*g, TGPRectF{200, 200, 1000, 700});
    }
    const auto pages = PdfContent::Pages(pdf);
    ASSERT_EQ(pages.Contents.size(), 1);
    const QByteArray& content = pages.Contents[0];
    EXPECT_EQ(PdfContent::CountOperator(content, "Do"), 0) << "no pictures";
    EXPECT_GE(PdfContent::CountOperator(content, "f") + PdfContent::CountOperator(content, "S")
                  + PdfContent::CountOperator(content, "f*"),
              3)
        << content.left(2000).toStdString();
    EXPECT_GE(PdfContent::CountOperator(content, "l"), 4 * 8) << "the rounded corners as outlines";
}

} // namespace
