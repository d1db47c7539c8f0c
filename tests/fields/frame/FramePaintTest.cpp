// Painting line frames, picture bands and ornaments with their inner fill and picture: rows drawn
// inside their outline, alpha, style 12, the fill under and inside the frame, the band's colour,
// bevels and turned texture, fitting the frame to its picture, frames without rows, and line
// frames staying vectors on a PDF page.
#include "FrameTestSupport.h"

#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "PdfContent.h"
#include "ToolOutput.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/TWK_Bilder.h"
#include "fields/frame/FramePatterns.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSet>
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

// Rows of a line frame alternating red and blue, one unit thick and one apart.
TRLinienInfos ThinRows(int count)
{
    TRLinienInfos rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({i % 2 ? 0xFF0000 : 0x0000FF, 255, 1, 1, std::uint8_t(i % 3 ? 0 : 2), 10});
    return rows;
}

TEST_F(FramePaint, RowsOfAFrameShrunkToNothingAreNotDrawn)
{
    // A hundred thousand rows in 300 x 200: each moves in by 2, so 50 still have room.
    auto f = Frame(raLinien);
    f->LineRows = ThinRows(100000);
    const QImage all = PaintedFrame(*f, Box);
    EXPECT_EQ(f->PaintedRows(), 50);
    EXPECT_EQ(f->InnerRect(), DeflateRectF(Box, 200000, 200000)) << "where every row would have left it";
    EXPECT_EQ(f->LineRows.size(), 100000u) << "the record keeps every row";
    // The same picture as the rows that have room alone, and they reach the middle.
    auto some = Frame(raLinien);
    some->LineRows = ThinRows(50);
    EXPECT_TRUE(PaintedFrame(*some, Box) == all);
    EXPECT_EQ(some->PaintedRows(), 50);
    EXPECT_TRUE(FrameTest::IsInk(PixelAt(all, 150, 150))) << std::hex << PixelAt(all, 150, 150);
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(all, 40, 150)));
}

TEST_F(FramePaint, RowsOutOfSightAreNotDrawn)
{
    // Two thousand rows of 5 units, 5 apart, in a frame far larger than the 400 x 300 picture.
    TRLinienInfos rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back({i % 2 ? 0xFF0000 : 0x0000FF, 255, 5, 5, 2, 20});
    auto f = Frame(raLinien);
    f->LineRows = rows;
    struct TCase {
        const char* name;
        TGPRectF rect;
        int least, most;
    };
    const TCase cases[] = {
        {"the picture in the hole", TGPRectF{-60000, -60000, 120000, 120000}, 0, 0},
        {"the picture round the top left corner", TGPRectF{50, 50, 100000, 100000}, 25, 28},
        {"the picture beside the frame", TGPRectF{1000, 1000, 5000, 5000}, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = PaintedFrame(*f, c.rect);
        EXPECT_GE(f->PaintedRows(), c.least);
        EXPECT_LE(f->PaintedRows(), c.most);
        // Exactly what the rows that show draw: the first 40 rows alone give the same picture.
        auto first = Frame(raLinien);
        first->LineRows.assign(rows.begin(), rows.begin() + 40);
        EXPECT_TRUE(PaintedFrame(*first, c.rect) == image);
    }
}

// The printer seen in tenths of a millimetre, as the print engine sees it.
class TTenthMMPdf : public TPagedPrintTarget {
public:
    using TPagedPrintTarget::TPagedPrintTarget;
    QTransform PageTransform() const override { return QTransform::fromScale(600 / 254.0, 600 / 254.0); }
};

// Pages of A4 at 600 dpi painted one after the other, antialiased, as the print engine paints.
bool PaintPdfPages(const QString& pdf, int pages, const std::function<void(TMyGraphics&)>& paint)
{
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TTenthMMPdf target(&writer);
    auto g = TMyGraphics::CreatePrinter(target, true);
    if (!g)
        return false;
    g->SetSmoothingMode(TSmoothingMode::AntiAlias);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !target.NewPage())
            return false;
        paint(*g);
    }
    return true;
}

TEST_F(FramePaint, ALineFrameStaysVectorOnAPdfPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rahmen.pdf"));
    auto f = Frame(raLinien);
    f->LineRows[1].CornerStyle = 5;
    f->LineRows[1].CornerSize = 60;
    ASSERT_TRUE(PaintPdfPages(pdf, 1, [&](TMyGraphics& g) { f->PaintFrame(g, TGPRectF{200, 200, 1000, 700}); }));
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

// A frame with two rows in colour sequences, as a label design would hold it.
std::unique_ptr<TFeldRahmen> SequenceFrame()
{
    auto f = Frame(raMuster);
    TRMusterInfo row;
    row.Thickness = 6;
    row.OuterHeight = row.InnerHeight = 15;
    row.PatternLength = 60;
    row.Gap = 20;
    row.Gradient = true;
    row.Colours = {0x0000FF, 0x00FFFF, 0xFF0000};
    row.ColourDistance = 120;
    TRMusterInfo second = row;
    second.Colours = {0x008000, 0xFF00FF};
    second.PatternType = 2;
    f->PatternRows = {row, second};
    return f;
}

// The pictures a PDF draws (not their soft masks), one entry per use: the object that holds the
// picture and its size.
struct TPdfImageUse {
    QString Object;
    QString Size;
};
std::vector<TPdfImageUse> PdfImageUses(const QString& pdf)
{
    const QString list = TestSupport::ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    std::vector<TPdfImageUse> uses;
    for (const QString& line : list.split(QLatin1Char('\n'))) {
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (cells.size() > 11 && cells[2] == QLatin1String("image"))
            uses.push_back({cells[10] + QLatin1Char(' ') + cells[11], cells[3] + QLatin1Char('x') + cells[4]});
    }
    return uses;
}

TEST_F(FramePaint, EveryLabelOfAPrintJobReusesTheStripsOfItsColourRows)
{
    const QString pdf = TestSupport::OutputPath(QStringLiteral("fields/frame/etiketten.pdf"));
    const std::int64_t builds = FrameStripWork().Strips;
    const TGPRectF label{0, 0, 600, 400};
    // Two pages of three labels, each label with a frame of its own with the same settings.
    ASSERT_TRUE(PaintPdfPages(pdf, 2, [&](TMyGraphics& g) {
        for (int i = 0; i < 3; ++i) {
            auto f = SequenceFrame();
            f->PaintFrame(g, TGPRectF{label.X + 100, label.Y + 100 + 700 * float(i), label.Width, label.Height});
        }
    }));
    EXPECT_EQ(FrameStripWork().Strips - builds, 8) << "one set of four strips per row";
    const std::vector<TPdfImageUse> uses = PdfImageUses(pdf);
    ASSERT_EQ(uses.size(), 6u * 8u) << "every label draws its eight strips";
    QSet<QString> objects, sizes;
    for (const TPdfImageUse& use : uses) {
        objects.insert(use.Object);
        sizes.insert(use.Size);
    }
    // Four strips per row, each stored once: 8 image objects for the 6 labels of 2 pages.
    EXPECT_EQ(objects.size(), 8) << QStringList(objects.begin(), objects.end()).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(sizes.size(), 4) << "per row, top and bottom of one size, right and left of another";
    const auto pages = PdfContent::Pages(pdf);
    ASSERT_EQ(pages.Contents.size(), 2);
    for (const QByteArray& content : pages.Contents)
        EXPECT_EQ(PdfContent::CountOperator(content, "Do"), 3 * 8) << "every label draws its strips";
}

TEST_F(FramePaint, KeptStripsLookAsIfDrawnAnewAndFollowEveryChange)
{
    const TGPRectF box{20, 20, 360, 260};
    SetFrameStripCacheBudget(0); // nothing kept: drawn anew each time
    auto f = SequenceFrame();
    const QImage fresh = PaintedFrame(*f, box);
    SetFrameStripCacheBudget(-1);
    const std::int64_t builds = FrameStripWork().Strips;
    PaintedFrame(*f, box);
    const QImage kept = PaintedFrame(*f, box);
    EXPECT_EQ(FrameStripWork().Strips - builds, 8);
    EXPECT_TRUE(kept == fresh) << "the same pixels from kept strips";
    // Any change of a row or of the size draws that row's strips anew.
    struct TCase {
        const char* name;
        std::function<void(TFeldRahmen&, TGPRectF&)> change;
    };
    const TCase cases[] = {
        {"colour", [](TFeldRahmen& g, TGPRectF&) { g.PatternRows[0].Colours[0] = 0x000000; }},
        {"distance", [](TFeldRahmen& g, TGPRectF&) { g.PatternRows[1].ColourDistance = 90; }},
        {"width", [](TFeldRahmen&, TGPRectF& r) { r.Width -= 40; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = SequenceFrame();
        TGPRectF r = box;
        c.change(*g, r);
        const std::int64_t before = FrameStripWork().Strips;
        const QImage changed = PaintedFrame(*g, r);
        EXPECT_GE(FrameStripWork().Strips - before, 4);
        EXPECT_FALSE(changed == fresh);
        SetFrameStripCacheBudget(0);
        EXPECT_TRUE(PaintedFrame(*g, r) == changed) << "as drawn without kept strips";
        SetFrameStripCacheBudget(-1);
    }
    // Black now runs where blue ran: the first colour of the first row shows at the top left.
    auto black = SequenceFrame();
    black->PatternRows[0].Colours[0] = 0x000000;
    const QImage dark = PaintedFrame(*black, box);
    int darkInk = 0;
    for (int x = 40; x < 120; ++x)
        for (int y = 20; y < 80; ++y)
            darkInk += FrameTest::Red(PixelAt(dark, x, y)) < 60 && FrameTest::Green(PixelAt(dark, x, y)) < 60
                && FrameTest::Blue(PixelAt(dark, x, y)) < 60;
    EXPECT_GT(darkInk, 20);
}

} // namespace
