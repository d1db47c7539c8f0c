// Drawing rich text on a graphics: scale, rotation, vertical alignment, colours, leaders, the
// graphics state, and a reference picture of a text with tabs, bullets and mixed fonts.
#include "TestSupport.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpGraphics.h"
#include "text/RtfDraw.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

constexpr unsigned White = 0xFFFFFFFF;

// A white picture with a graphics on it: millimetre units (one world unit a pixel, counted as
// a tenth of a millimetre of the label) or pixel units; the origin in the middle.
class TSheet {
public:
    TSheet(int w, int h, bool pixelUnit = false, unsigned background = White)
        : FImage(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        FImage.fill(QColor::fromRgba(background));
        FPainter = std::make_unique<QPainter>(&FImage);
        G = TMyGraphics::CreateCanvas(FPainter.get(), false, pixelUnit);
        G->TranslateTransform(w / 2.0f, h / 2.0f);
    }
    // The picture, the graphics ended.
    QImage Image()
    {
        G.reset();
        if (FPainter) {
            FPainter->end();
            FPainter.reset();
        }
        return FImage.convertToFormat(QImage::Format_ARGB32);
    }
    ~TSheet() { G.reset(); }

private:
    QImage FImage;
    std::unique_ptr<QPainter> FPainter;

public:
    std::unique_ptr<TMyGraphics> G;
};

// The box of the pixels that differ clearly from the background.
QRect InkBounds(const QImage& image, unsigned background = White)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!ColorNear(PixelAt(image, x, y), background, 60))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The first and last rows holding ink in the column range.
std::vector<int> InkRows(const QImage& image, int x0, int x1)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (!ColorNear(PixelAt(image, x, y), White, 60)) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// The tops of the ink blocks of the rows (a new block starts after a gap of empty rows).
std::vector<int> BlockTops(const std::vector<int>& rows)
{
    std::vector<int> tops;
    for (size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i] > rows[i - 1] + 1)
            tops.push_back(rows[i]);
    return tops;
}

const QString Fonts = QStringLiteral("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}");

QString Rtf(const QString& body)
{
    return QStringLiteral("{\\rtf1\\ansi") + Fonts + body + QStringLiteral("}");
}

} // namespace

TEST(RtfDraw, NothingIsDrawnWithoutTextToShow)
{
    struct TCase {
        const char* Name;
        QString Rtf;
        TGPRectF Rect;
    };
    const TGPRectF rect{-150, -50, 300, 100};
    const TCase cases[] = {
        {"no brace", QStringLiteral("\\b Text\\par"), rect},
        {"no par", Rtf(QStringLiteral("\\fs40 Text")), rect},
        {"empty paragraph", Rtf(QStringLiteral("\\fs40\\par")), rect},
        {"no width", Rtf(QStringLiteral("\\fs40 Text\\par")), TGPRectF{-150, -50, 0, 100}},
        {"negative width", Rtf(QStringLiteral("\\fs40 Text\\par")), TGPRectF{-150, -50, -300, 100}},
        {"not a number", Rtf(QStringLiteral("\\fs40 Text\\par")), TGPRectF{NAN, -50, 300, 100}},
    };
    for (const TCase& c : cases) {
        TSheet sheet(320, 120);
        DrawRTFText(*sheet.G, c.Rtf, c.Rect, TRTFVAlign::Top, 0);
        EXPECT_TRUE(InkBounds(sheet.Image()).isEmpty()) << c.Name;
    }
    // The same text with its "\par" is drawn.
    TSheet sheet(320, 120);
    DrawRTFText(*sheet.G, Rtf(QStringLiteral("\\fs40 Text\\par")), rect, TRTFVAlign::Top, 0);
    EXPECT_FALSE(InkBounds(sheet.Image()).isEmpty());
}

// Twips follow the label: on a millimetre graphics a world unit is a tenth of a millimetre
// whatever the zoom, on a pixel graphics a pixel of 96 dpi. Two lines of 36-point Arial lie
// one line spacing (1.149 em) apart.
TEST(RtfDraw, ScaleOfTheTwips)
{
    struct TCase {
        bool PixelUnit;
        double EmPixels;
    };
    const TCase cases[] = {{false, 36 * 254.0 / 72}, {true, 36 * 96.0 / 72}};
    for (const TCase& c : cases) {
        TSheet sheet(300, 400, c.PixelUnit);
        DrawRTFText(*sheet.G, Rtf(QStringLiteral("\\fs72 H\\line H\\par")), TGPRectF{-140, -190, 280, 380},
                    TRTFVAlign::Top, 0);
        const QImage image = sheet.Image();
        const std::vector<int> tops = BlockTops(InkRows(image, 0, 300));
        ASSERT_EQ(tops.size(), 2u) << c.PixelUnit;
        const TGPFontFamily arial(QStringLiteral("Arial"));
        const double spacing = c.EmPixels * arial.GetLineSpacing(0) / arial.GetEmHeight(0);
        EXPECT_NEAR(tops[1] - tops[0], spacing, 1.5) << c.PixelUnit;
        // The first line begins at the rectangle's top: its cap height below the ascent.
        const double capTop = 10 + c.EmPixels * (arial.GetCellAscent(0) - 1409.0) / arial.GetEmHeight(0);
        EXPECT_NEAR(tops[0], capTop, 2) << c.PixelUnit;
        EXPECT_NEAR(InkBounds(image).left(), 10 + c.EmPixels * 0.08, 2) << c.PixelUnit;
    }
}

// An angle of 90 turns the block clockwise about the rectangle's centre; a half turn of the
// caller's transform turns it as well.
TEST(RtfDraw, RotationAboutTheCentre)
{
    const QString rtf = Rtf(QStringLiteral("\\fs40 Tafelwerk\\par"));
    const TGPRectF rect{-200, -60, 400, 120};
    struct TCase {
        float Angle;
        bool HalfTurn;
    };
    QRect ink[4];
    const TCase cases[] = {{0, false}, {90, false}, {0, true}, {180, false}};
    for (int i = 0; i < 4; ++i) {
        TSheet sheet(500, 500);
        if (cases[i].HalfTurn)
            sheet.G->RotateTransform(180);
        DrawRTFText(*sheet.G, rtf, rect, TRTFVAlign::Top, cases[i].Angle);
        ink[i] = InkBounds(sheet.Image());
        ASSERT_FALSE(ink[i].isEmpty()) << i;
    }
    // Upright: a wide line at the rectangle's top left (centre at 250, 250).
    EXPECT_GT(ink[0].width(), 3 * ink[0].height());
    EXPECT_NEAR(ink[0].left(), 50, 4);
    EXPECT_NEAR(ink[0].top(), 190 + 15, 4);
    // Turned by 90: a tall column at the right, starting at the top of the turned rectangle.
    EXPECT_GT(ink[1].height(), 3 * ink[1].width());
    EXPECT_NEAR(ink[1].top(), 50 + (ink[0].left() - 50), 2);
    EXPECT_NEAR(ink[1].right(), 310 - (ink[0].top() - 190), 2);
    EXPECT_NEAR(ink[1].width(), ink[0].height(), 2);
    EXPECT_NEAR(ink[1].height(), ink[0].width(), 2);
    // A half turn of the caller and an angle of 180 give the same: the line at the bottom
    // right, upside down.
    for (int i : {2, 3}) {
        EXPECT_NEAR(ink[i].right(), 500 - 1 - ink[0].left(), 2) << i;
        EXPECT_NEAR(ink[i].bottom(), 500 - 1 - ink[0].top(), 2) << i;
        EXPECT_NEAR(ink[i].width(), ink[0].width(), 2) << i;
    }
}

TEST(RtfDraw, VerticalAlignment)
{
    const QString rtf = Rtf(QStringLiteral("\\fs40 Zeile\\par"));
    const TGPRectF rect{-150, -100, 300, 200};
    QRect ink[3];
    const TRTFVAlign aligns[] = {TRTFVAlign::Top, TRTFVAlign::Centre, TRTFVAlign::Bottom};
    for (int i = 0; i < 3; ++i) {
        TSheet sheet(320, 220);
        DrawRTFText(*sheet.G, rtf, rect, aligns[i], 0);
        ink[i] = InkBounds(sheet.Image());
    }
    // One line of 20 points is 20 x 1.149 x 254 / 72 = 81 units high.
    const double line = 20 * 1.149 * 254 / 72;
    EXPECT_NEAR(ink[1].top() - ink[0].top(), (200 - line) / 2, 2);
    EXPECT_NEAR(ink[2].top() - ink[0].top(), 200 - line, 2);
    EXPECT_EQ(ink[0].left(), ink[2].left());
    // Text higher than the rectangle starts at its top whatever the alignment.
    const QString tall = Rtf(QStringLiteral("\\fs40 A\\line B\\line C\\par"));
    QRect high[2];
    for (int i = 0; i < 2; ++i) {
        TSheet sheet(320, 220);
        DrawRTFText(*sheet.G, tall, TGPRectF{-150, -100, 300, 100}, aligns[i * 2], 0);
        high[i] = InkBounds(sheet.Image());
    }
    EXPECT_EQ(high[0].top(), high[1].top());
    EXPECT_GT(high[0].bottom(), 110 + 10);
}

TEST(RtfDraw, ColoursAndHighlights)
{
    constexpr unsigned grey = 0xFF808080;
    const QString rtf = Rtf(QStringLiteral("{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}"
                                           "\\fs50\\cf1\\highlight2 MMM \\cf7\\highlight9 MMM\\par"));
    TSheet sheet(600, 200, false, grey);
    DrawRTFText(*sheet.G, rtf, TGPRectF{-290, -90, 580, 180}, TRTFVAlign::Top, 0);
    const QImage image = sheet.Image();
    // Count the colours over the first and the second word.
    auto count = [&](int x0, int x1, unsigned color) {
        int n = 0;
        for (int y = 10; y < 10 + 120; ++y)
            for (int x = x0; x < x1; ++x)
                n += ColorNear(PixelAt(image, x, y), color, 30);
        return n;
    };
    // Each word is about 220 units wide.
    const QRect ink = InkBounds(image, grey);
    EXPECT_GT(count(ink.left(), ink.left() + 200, 0xFF0000FF), 500);  // blue text
    EXPECT_GT(count(ink.left(), ink.left() + 200, 0xFFFFFF00), 2000); // yellow highlight
    EXPECT_EQ(count(ink.left(), ink.left() + 200, 0xFF000000), 0);
    // Colour indexes outside the table: black text on a white highlight.
    EXPECT_GT(count(ink.right() - 200, ink.right(), 0xFF000000), 500);
    EXPECT_GT(count(ink.right() - 200, ink.right(), White), 2000);
    EXPECT_EQ(count(ink.right() - 200, ink.right(), 0xFF0000FF), 0);
}

// A dotted leader fills the gap up to the stop and no further; the text after the right stop
// ends at the stop.
TEST(RtfDraw, LeaderUpToTheStop)
{
    // The stop at 4000 twips is 4000 x 254 / 1440 = 705.6 units from the left edge.
    const QString rtf = Rtf(QStringLiteral("\\fs24\\tqr\\tldot\\tx4000 A\\tab 9\\par"));
    TSheet sheet(800, 100);
    DrawRTFText(*sheet.G, rtf, TGPRectF{-390, -40, 780, 80}, TRTFVAlign::Top, 0);
    const QImage image = sheet.Image();
    const QRect ink = InkBounds(image);
    const double stop = 10 + 4000 * 254.0 / 1440;
    EXPECT_NEAR(ink.right(), stop, 3);
    // Dots all along the gap: in every stretch of 20 units after "A" there is ink on the
    // baseline rows.
    const std::vector<int> rows = InkRows(image, 0, 40); // the "A"
    ASSERT_FALSE(rows.empty());
    const int baseline = rows.back();
    for (int x = 60; x < int(stop) - 60; x += 20) {
        bool dot = false;
        for (int dx = 0; dx < 20 && !dot; ++dx)
            for (int y = baseline - 4; y <= baseline; ++y)
                dot = dot || !ColorNear(PixelAt(image, x + dx, y), White, 60);
        EXPECT_TRUE(dot) << x;
    }
}

// A face that is not installed is drawn in Arial.
TEST(RtfDraw, MissingFontsBecomeArial)
{
    QImage images[2];
    const QString names[] = {QStringLiteral("Arial"), QStringLiteral("Keine Solche Schrift")};
    for (int i = 0; i < 2; ++i) {
        TSheet sheet(400, 100);
        DrawRTFText(*sheet.G,
                    QStringLiteral("{\\rtf1{\\fonttbl{\\f0 %1;}}\\fs40 Schrift\\f5 Index\\par}").arg(names[i]),
                    TGPRectF{-190, -40, 380, 80}, TRTFVAlign::Top, 0);
        images[i] = sheet.Image();
    }
    EXPECT_FALSE(InkBounds(images[0]).isEmpty());
    EXPECT_EQ(TestSupport::CompareImages(images[0], images[1], 0).differingPixels, 0);
}

// The graphics comes back as it was given, whatever the text did.
TEST(RtfDraw, GraphicsStateIsRestored)
{
    TSheet sheet(200, 100);
    sheet.G->RotateTransform(30);
    sheet.G->SetClip(TGPRectF{-50, -50, 100, 100});
    TGPMatrix before;
    sheet.G->GetTransform(&before);
    float m0[6], m1[6];
    before.GetElements(m0);
    TGPRectF clip0;
    sheet.G->GetClipBounds(clip0);
    const TUnit unit = sheet.G->GetPageUnit();
    const float scale = sheet.G->GetPageScale();
    DrawRTFText(*sheet.G, Rtf(QStringLiteral("\\qj\\fs30 x\\tab y\\line z\\par")), TGPRectF{-90, -40, 180, 80},
                TRTFVAlign::Bottom, 45);
    TGPMatrix after;
    sheet.G->GetTransform(&after);
    after.GetElements(m1);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(m0[i], m1[i]) << i;
    EXPECT_EQ(sheet.G->GetPageUnit(), unit);
    EXPECT_EQ(sheet.G->GetPageScale(), scale);
    TGPRectF clip;
    sheet.G->GetClipBounds(clip);
    EXPECT_FLOAT_EQ(clip.X, clip0.X);
    EXPECT_FLOAT_EQ(clip.Width, clip0.Width);
    EXPECT_FLOAT_EQ(clip.Height, clip0.Height);
}

TEST(RtfDraw, DeeplyNestedTextIsDrawn)
{
    const QString rtf = QStringLiteral("{\\rtf1\\fs40 ") + QString(200000, u'{') + QStringLiteral("Tief")
        + QString(200000, u'}') + QStringLiteral("\\par}");
    TSheet sheet(300, 100);
    DrawRTFText(*sheet.G, rtf, TGPRectF{-140, -40, 280, 80}, TRTFVAlign::Top, 0);
    EXPECT_FALSE(InkBounds(sheet.Image()).isEmpty());
}

// A price list with a centred bold heading in Times New Roman, italic, underlined and
// highlighted words, bullets in a hanging indent with dotted leaders up to a right stop, decimal
// and centre stops, Courier New, sub- and superscript in colour, and a justified paragraph.
TEST(RtfDraw, ReferencePicture)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\froman Times New Roman;}{\\f3\\fmodern Courier New;}}\r\n"
        "{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green0\\blue192;\\red255\\green255\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\qc\\f2\\fs36\\b Preisliste\\b0\\par\r\n"
        "\\pard\\f0\\fs20 Fr\\'fcchte aus \\i eigenem\\i0  Anbau, \\ul frisch\\ulnone  und "
        "\\highlight3 g\\'fcnstig\\highlight0 .\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360"
        "\\tqr\\tldot\\tx4600 \\'c4pfel\\tab 2,49 \\u8364?\\par\r\n"
        "{\\pntext\\f1\\'B7\\tab}Birnen Williams\\tab\\cf1 12,90 \\u8364?\\cf0\\par\r\n"
        "\\pard\\tqdec\\tx2600\\tqc\\tx4000 Summe:\\tab 1.234,56\\tab\\f3 Mitte\\f0\\par\r\n"
        "\\pard\\qr\\cf2 H\\sub 2\\nosupersub O und x\\super 2\\nosupersub\\cf0\\par\r\n"
        "\\pard\\qj\\uld Blocksatz\\ulnone  verteilt den Platz zwischen den W\\'f6rtern gleichm\\'e4\\'dfig "
        "bis an den rechten Rand.\\par\r\n}");
    TSheet sheet(900, 520);
    DrawRTFText(*sheet.G, rtf, TGPRectF{-440, -250, 880, 500}, TRTFVAlign::Top, 0);
    EXPECT_TRUE(TestSupport::MatchesReference(sheet.Image(), QStringLiteral("text/rich_text")));
}
