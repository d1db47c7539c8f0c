// Image lists, the built-in image sets and the glyph and caption layout of buttons.
#include "controls/ControlsStart.h"
#include "controls/ImageButtons.h"
#include "controls/MyImgList.h"
#include "platform/resources/Resources.h"

#include "TestSupport.h"

#include <QPainter>
#include <QPalette>
#include <QHash>

namespace {

// The painter is a plain function without state of its own, so it leaves its log in this one
// static list, and the tests read it through the reference. The list outlives each test, so a test
// that counts requests clears it first.
QStringList& RequestedNames()
{
    static QStringList names;
    return names;
}

QImage RecordingPainter(const QString& name)
{
    // Logged before the picture is refused, so a failed request counts as well. The test for
    // missing pictures relies on this when it expects two entries.
    RequestedNames() << name;
    if (name.endsWith(QLatin1String("99")))
        return {}; // the one picture this painter does not have
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

int CountNonWhite(const QImage& image)
{
    int n = 0;
    // The mask drops the alpha byte, so the opaque white that Blank fills in counts as empty. Each
    // comparison adds 0 or 1.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

} // namespace

TEST(ImageList, LoadResourceImagesAsksForEveryNameWithTwoDigits)
{
    RegisterResourcePainter(QStringLiteral("TESTGLYPH"), RecordingPainter);
    RequestedNames().clear();
    TMyImageList list(22, 22);
    // The last argument is the highest index, not a count: 76 loads 00 to 76, which makes 77
    // pictures, and 0 below still loads one.
    LoadResourceImages(list, QStringLiteral("TESTGLYPH"), 76);
    EXPECT_EQ(list.Count(), 77);
    ASSERT_EQ(RequestedNames().size(), 77);
    EXPECT_EQ(RequestedNames().first(), QStringLiteral("TESTGLYPH00"));
    EXPECT_EQ(RequestedNames()[9], QStringLiteral("TESTGLYPH09"));
    EXPECT_EQ(RequestedNames().last(), QStringLiteral("TESTGLYPH76"));

    RequestedNames().clear();
    TMyImageList one(22, 22);
    LoadResourceImages(one, QStringLiteral("TESTGLYPH"), 0);
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(RequestedNames(), QStringList{QStringLiteral("TESTGLYPH00")});
}

TEST(ImageList, MissingResourceRaisesTheResourceError)
{
    RegisterResourcePainter(QStringLiteral("TESTGLYPH"), RecordingPainter);
    TMyImageList list(16, 16);
    // Caught by hand because the message is checked too. FAIL leaves the test at once, so the
    // count below is checked only after the expected error.
    try {
        list.AddImageFromResource(QStringLiteral("TESTGLYPH99"));
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ressource TESTGLYPH99 wurde nicht gefunden"));
    }
    // The failed load must not leave an empty entry behind, or the indices of pictures added later
    // would shift.
    EXPECT_EQ(list.Count(), 0);
    // Bytes that cannot be read as a picture raise the same error type as an unknown name.
    EXPECT_THROW(list.AddImageFromStream(QByteArray("no picture"), QStringLiteral("X")), EResNotFound);
}

TEST(ImageList, NamedBitmapsAreLoadedOnceByUpperCaseName)
{
    RegisterResourcePainter(QStringLiteral("TESTGLYPH"), RecordingPainter);
    RequestedNames().clear();
    // The addresses are compared, not the pixels: two spellings must lead to one stored picture.
    // The single logged request in capitals shows that the name is converted before the painter is
    // asked. This needs a name that GetNamedBitmap has not loaded before.
    const QImage& first = GetNamedBitmap(QStringLiteral("testglyph05"));
    const QImage& again = GetNamedBitmap(QStringLiteral("TestGlyph05"));
    EXPECT_EQ(&first, &again);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(RequestedNames(), QStringList{QStringLiteral("TESTGLYPH05")});

    // Other names loaded later leave the first reference valid.
    for (int i = 10; i < 40; ++i)
        GetNamedBitmap(QStringLiteral("TESTGLYPH%1").arg(i));
    // The thirty names 10 to 39 make the store grow in between. Callers may hold the reference, so
    // growth must not move a picture that is already loaded.
    EXPECT_EQ(&GetNamedBitmap(QStringLiteral("TESTGLYPH05")), &first);

    // A missing picture raises and is not remembered.
    RequestedNames().clear();
    // Both attempts have to reach the painter. If the first failure were stored, the second call
    // would return without an error and the log would hold one name instead of two.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            GetNamedBitmap(QStringLiteral("testglyph99"));
            ADD_FAILURE() << "no error for a missing picture";
        } catch (const EResNotFound& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Ressource TESTGLYPH99 wurde nicht gefunden"));
        }
    }
    EXPECT_EQ(RequestedNames().size(), 2);
}

TEST(ImageList, ChangeNoticeOnAddAndClearButNotOnCopy)
{
    TMyImageList list(8, 8);
    int notices = 0;
    QObject::connect(&list, &TCustomImageList::Changed, [&] { ++notices; });
    // AddImageCopy adds the picture silently and AddImage reports it, so the list holds two
    // pictures after a single notice.
    list.AddImageCopy(Blank(8, 8));
    EXPECT_EQ(notices, 0);
    list.AddImage(Blank(8, 8));
    EXPECT_EQ(notices, 1);
    // Starts with another size on purpose: Assign has to take over the width as well as the two
    // pictures.
    TMyImageList other(4, 4);
    other.Assign(list);
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(other.Width(), 8);
    EXPECT_TRUE(other.SameImages(list));
    list.ClearImages();
    // One notice from AddImage and one from ClearImages. Being the source of Assign gave none.
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(list.Count(), 0);
    // The target keeps its two pictures when the source is cleared, so the lists now differ.
    EXPECT_FALSE(other.SameImages(list));
}

// The same red picture goes into both list classes, because the disabled look depends on the
// class: TMyImageList greys by brightness, TImageList embosses.
TEST(ImageList, DisabledLooks)
{
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    TMyImageList alpha(4, 4);
    alpha.AddImage(red);
    TImageList plain(4, 4);
    plain.AddImage(red);

    QImage canvas = Blank(4, 4);
    {
        // The block ends the painter before the canvas is read and before it is replaced by a
        // fresh one.
        QPainter p(&canvas);
        alpha.Draw(p, 0, 0, 0, false);
    }
    // Greyed by 0.3 R + 0.59 G + 0.11 B: 76.5 of pure red.
    const unsigned grey = TestSupport::PixelAt(canvas, 2, 2);
    // 0.3 * 255 is 76.5, and 0x4C is 76. The tolerance of 1 accepts rounding either way.
    EXPECT_TRUE(TestSupport::ColorNear(grey, 0xFF4C4C4C, 1)) << std::hex << grey;

    canvas = Blank(4, 4);
    {
        QPainter p(&canvas);
        plain.Draw(p, 0, 0, 0, false);
    }
    // The embossed look paints the visible pixels in one shadow colour, whatever their colour.
    const QColor shadow = QPalette().color(QPalette::Disabled, QPalette::Shadow);
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(canvas, 1, 1), shadow.rgba(), 1));

    canvas = Blank(4, 4);
    {
        QPainter p(&canvas);
        plain.Draw(p, 0, 0, 0, true);
        plain.Draw(p, 0, 0, 5, true); // outside the list: nothing
    }
    // Enabled drawing keeps the red unchanged, and index 5 in a list of one picture neither fails
    // nor paints over it.
    EXPECT_EQ(TestSupport::PixelAt(canvas, 1, 1), 0xFFFF0000u);
}

TEST(BuiltInImages, SetsHoldTheirPictures)
{
    StartControls();
    ASSERT_NE(BuiltInImages18(), nullptr);
    // The 18-pixel sets stop after 44 pictures, indices 0 to 43, while the larger sets go on to
    // index 76.
    EXPECT_EQ(BuiltInImages18()->Count(), 44);
    EXPECT_EQ(BuiltInImages18Disabled()->Count(), 44);
    EXPECT_EQ(BuiltInImages22()->Count(), 77);
    EXPECT_EQ(BuiltInImages32()->Count(), 77);
    EXPECT_EQ(BuiltInImages18()->Width(), 18);
    EXPECT_EQ(BuiltInImages22()->Height(), 22);
    EXPECT_EQ(BuiltInImages32()->Width(), 32);
}

// The sets are drawn when first asked for, once, and are gone after the end.
TEST(BuiltInImages, AreMadeOnFirstUseAndFreedAtTheEnd)
{
    StartControls();
    TImageList* first = BuiltInImages18();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BuiltInImages18(), first);
    // From here on the old pointer is dead and is not used again. After the end the getters return
    // null instead of drawing the sets anew; only StartImageButtons makes them available again.
    EndImageButtons();
    EXPECT_EQ(BuiltInImages18(), nullptr);
    EXPECT_EQ(BuiltInImages32(), nullptr);
    StartImageButtons();
    ASSERT_NE(BuiltInImages32(), nullptr);
    EXPECT_EQ(BuiltInImages32()->Count(), 77);
    EXPECT_EQ(BuiltInImages18Disabled()->Count(), 44);
}

TEST(BuiltInImages, EditDeleteHasNoPictureAtEighteenPixels)
{
    StartControls();
    const int editDelete = bkEditDelete - 1; // image 44
    // The casts give the braced list one element type, the common interface that DrawGlyph takes.
    for (const IImageList* set :
         {static_cast<const IImageList*>(BuiltInImages18()), static_cast<const IImageList*>(BuiltInImages22()),
          static_cast<const IImageList*>(BuiltInImages32())}) {
        // Large enough for the biggest picture: 32 pixels from offset 2 end at 34.
        QImage canvas = Blank(40, 40);
        QPainter p(&canvas);
        DrawGlyph(p, set, editDelete, true, QPoint(2, 2));
        // The painter is still in scope here, so it is ended explicitly before the pixels are
        // counted.
        p.end();
        // Index 44 lies just past the last 18-pixel picture, and DrawGlyph must then leave the
        // canvas untouched.
        if (set == BuiltInImages18())
            EXPECT_EQ(CountNonWhite(canvas), 0);
        else
            EXPECT_GT(CountNonWhite(canvas), 20) << set->Width();
    }
    // The last 18-pixel picture (ArrowEnd) is there.
    QImage canvas = Blank(20, 20);
    QPainter p(&canvas);
    DrawGlyph(p, BuiltInImages18(), bkArrowEnd - 1, true, QPoint(1, 1));
    p.end();
    EXPECT_GT(CountNonWhite(canvas), 20);
}

TEST(BuiltInImages, EveryPictureIsDrawnAndDistinct)
{
    StartControls();
    QHash<QByteArray, int> seen;
    for (int i = 0; i < BuiltInImages32()->Count(); ++i) {
        const QImage& image = BuiltInImages32()->Image(i);
        int visible = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                visible += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(visible, 40) << "picture " << i;
        // The raw bytes serve as the key and the index as the value, so a repeated picture is
        // reported together with the one it repeats.
        const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        EXPECT_FALSE(seen.contains(bits)) << "picture " << i << " repeats " << seen.value(bits);
        seen.insert(bits, i);
    }
}

struct PlacementCase {
    const char* name;
    QSize client, glyph, text;
    TButtonLayout layout;
    int margin, spacing;
    QPoint glyphPos, textPos;
};

class GlyphPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(GlyphPlacement, Places)
{
    const PlacementCase& c = GetParam();
    // Example "centred": 16 + 4 + 40 = 60 wide, so the glyph starts at (100 - 60) / 2 = 20 and the
    // text at 20 + 16 + 4 = 40. Example "spread": 100 - 16 - 40 = 44 free, a third is 14, so the
    // text starts at 14 + 16 + 14 = 44. Across the layout direction each part is centred alone:
    // (24 - 16) / 2 = 4 and (24 - 14) / 2 = 5.
    const TGlyphPlacement p = PlaceGlyphAndText(c.client, c.glyph, c.text, c.layout, c.margin, c.spacing);
    EXPECT_EQ(p.glyph, c.glyphPos) << c.name;
    EXPECT_EQ(p.text, c.textPos) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphPlacement,
    ::testing::Values(
        // Margin -1, Spacing 4: the group is centred.
        PlacementCase{"centred", {100, 24}, {16, 16}, {40, 14}, blGlyphLeft, -1, 4, {20, 4}, {40, 5}},
        // Margin and Spacing -1: the free room divided by three.
        PlacementCase{"spread", {100, 24}, {16, 16}, {40, 14}, blGlyphLeft, -1, -1, {14, 4}, {44, 5}},
        PlacementCase{"right", {100, 24}, {16, 16}, {40, 14}, blGlyphRight, -1, 4, {64, 4}, {20, 5}},
        PlacementCase{"top", {60, 80}, {16, 16}, {40, 14}, blGlyphTop, -1, 4, {22, 23}, {10, 43}},
        PlacementCase{"bottom", {60, 80}, {16, 16}, {40, 14}, blGlyphBottom, 5, 4, {22, 59}, {10, 41}},
        // Margin given, Spacing -1: the caption centred in the rest.
        PlacementCase{"margin spread", {100, 24}, {16, 16}, {40, 14}, blGlyphLeft, 4, -1, {4, 4}, {40, 5}},
        // Spacing -2: the caption centred in the whole face, the glyph at its margin.
        PlacementCase{"caption centred", {100, 24}, {16, 16}, {40, 14}, blGlyphLeft, 4, -2, {4, 4}, {30, 5}},
        // An empty caption: spacing 0, the glyph centred.
        PlacementCase{"no caption", {100, 24}, {16, 16}, {0, 0}, blGlyphLeft, -1, 4, {42, 4}, {58, 12}},
        // No glyph: the caption centred without spacing.
        PlacementCase{"no glyph", {100, 24}, {0, 0}, {40, 14}, blGlyphLeft, -1, 4, {30, 12}, {30, 5}}));

TEST(GlyphLayout, BlankSquareWithoutImageListAndMovedByClientAndOffset)
{
    QImage canvas = Blank(200, 50);
    QPainter painter(&canvas);
    QPoint glyphPos;
    QRect textBounds;
    // Without a list, an image index of 16 reserves a 16 x 16 square.
    CalcGlyphLayout(painter, nullptr, 16, QRect(10, 5, 100, 24), QPoint(1, 1), QString(), blGlyphLeft, -1, 4, false,
                    glyphPos, textBounds);
    // The position inside the face, 42 and 4 as in the "no caption" case, is moved by the client's
    // corner and then by the offset, giving (53, 10).
    EXPECT_EQ(glyphPos, QPoint(10 + 42 + 1, 5 + 4 + 1));
    // An empty caption gives an empty text box at the text position.
    EXPECT_EQ(textBounds.size(), QSize(0, 0));
    EXPECT_EQ(textBounds.topLeft(), QPoint(10 + 58 + 1, 5 + 12 + 1));

    // Index below 5 without a list reserves nothing.
    CalcGlyphLayout(painter, nullptr, 4, QRect(0, 0, 100, 24), QPoint(0, 0), QStringLiteral("Text"), blGlyphLeft, -1, 4,
                    false, glyphPos, textBounds);
    // Measured in the painter's own font, so the expectation follows whichever font the machine
    // provides. The tolerance below absorbs the rounding of the halved rest.
    const int width = QFontMetrics(painter.font()).horizontalAdvance(QStringLiteral("Text"));
    EXPECT_NEAR(textBounds.left(), (100 - width + 1) / 2, 1);
}
