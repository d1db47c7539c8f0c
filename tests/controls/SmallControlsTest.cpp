// Info and format labels, the text box, the line and arrow painters and the hatch style box.
#include "PixelHelpers.h"
#include "controls/DrawArrows.h"
#include "controls/GPHatchStyleBox.h"
#include "controls/InfoLabel.h"
#include "controls/TextBox.h"
#include "drawing/GPHatchInfo.h"

#include "TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

using TestSupport::PixelAt;

namespace {

// A new QImage has undefined pixels, so the fill is required. It also makes each pixel opaque,
// which Painted relies on when it compares with 0xFFFFFFFF, alpha included.
QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The bounding box of the pixels that are not white.
QRect Painted(const QImage& image)
{
    // The box starts as a null rectangle, and uniting that with the first painted pixel gives just
    // that pixel. An all-white image therefore returns a null rectangle, which the arrow and line
    // tests use as "nothing drawn".
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) != 0xFFFFFFFFu)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(InfoLabel, WhichTextsArePaths)
{
    // The C++ literals double each backslash. "C:" fails because no backslash follows the colon,
    // while a bare "\\server" without a share already counts as a path.
    const struct {
        const char* text;
        bool path;
    } cases[] = {
        {"C:\\Programme\\Tafelwerk\\Etiketten.twk", true},
        {"\\\\server\\freigabe\\liste.db", true},
        {"\\\\server", true},
        {"/home/anna/Etiketten/liste.twk", true},
        {"C:", false},
        {"D:x\\y", false}, // ":\" must be the 2nd and 3rd character
        {"Ein langer Satz ohne Pfad", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TInfoLabel::IsPath(QString::fromUtf8(c.text)), c.path) << c.text;
}

TEST(InfoLabel, LongTextsAreShortened)
{
    TInfoLabel label;
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text widths independent of the screen's resolution, so the limits
    // of 200, 180 and 60 pixels below stay meaningful.
    font.setPixelSize(12);
    label.setFont(font);
    const QFontMetrics metrics(font);
    const QString path = QStringLiteral("C:\\Programme\\Tafelwerk\\Vorlagen\\Adressen\\Etiketten.twk");
    const QString sentence = QStringLiteral("Ein ziemlich langer Satz, der nicht in das Feld passt");
    const QString linuxPath = QStringLiteral("/home/anna/Dokumente/Vorlagen/Etiketten.twk");
    const int width = 200;
    // A path loses its middle: the start and the whole file name stay, with the dots before the
    // last separator. The sentence further down has no separator and simply ends in dots.
    const QString shortPath = label.ShortenedText(path, width);
    EXPECT_TRUE(shortPath.startsWith(QStringLiteral("C:\\Pro"))) << shortPath.toStdString();
    EXPECT_TRUE(shortPath.endsWith(QStringLiteral("...\\Etiketten.twk"))) << shortPath.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shortPath), width);
    const QString shortLinux = label.ShortenedText(linuxPath, 180);
    EXPECT_TRUE(shortLinux.startsWith(QStringLiteral("/home"))) << shortLinux.toStdString();
    EXPECT_TRUE(shortLinux.endsWith(QStringLiteral(".../Etiketten.twk"))) << shortLinux.toStdString();
    const QString shortSentence = label.ShortenedText(sentence, width);
    EXPECT_TRUE(shortSentence.startsWith(QStringLiteral("Ein ziemlich")));
    EXPECT_TRUE(shortSentence.endsWith(QStringLiteral("...")));
    EXPECT_LE(metrics.horizontalAdvance(shortSentence), width);
    // What fits stays whole; a last part too long for the label is cut at its end.
    EXPECT_EQ(label.ShortenedText(path, 2000), path);
    // At 60 pixels not even "...\Etiketten.twk" fits, so the start of the path is dropped entirely
    // and the file name itself is cut.
    const QString tiny = label.ShortenedText(path, 60);
    EXPECT_TRUE(tiny.startsWith(QStringLiteral("...\\Eti"))) << tiny.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(tiny), 60);
}

TEST(InfoLabel, LooksLikeAnEditBoxAndEmbossesWhenDisabled)
{
    TInfoLabel label;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    label.setFont(font);
    label.resize(160, 24);
    label.SetCaption(QStringLiteral("Drucker 1"));
    // Counts the pixels that pass the test, leaving out the outermost row and column on each side
    // so that the label's frame doesn't add to the result.
    auto count = [](const QImage& image, auto test) {
        int n = 0;
        for (int y = 1; y < image.height() - 1; ++y)
            for (int x = 1; x < image.width() - 1; ++x)
                n += test(PixelAt(image, x, y));
        return n;
    };
    // Brightness below 96 of 255 counts as dark, which takes in black text and the darker part of
    // its smoothed edges.
    auto dark = [](unsigned c) { return qGray(c) < 0x60; };
    // Accepts red values from 151 to 169 with green equal to red. The tolerance allows for slight
    // variation around 0xA0; blue isn't checked.
    auto grey = [](unsigned c) { return std::abs(qRed(c) - 0xA0) < 10 && qRed(c) == qGreen(c); };
    QImage image = Grab(label);
    EXPECT_EQ(PixelAt(image, 0, 10), 0xFF7A7A7Au);  // the frame
    EXPECT_EQ(PixelAt(image, 150, 3), 0xFFFFFFFFu); // white inside
    EXPECT_GT(count(image, dark), 30);
    // The text starts Indent pixels in and is centred vertically.
    const QRect text = Painted(image.copy(1, 1, 158, 22));
    // The copy cut one pixel off each side, so these coordinates count from the inner edge of the
    // frame, not from the label's corner.
    EXPECT_GE(text.left(), 2);
    EXPECT_LE(text.left(), 4);
    // Top plus bottom is twice the vertical middle, which avoids halving. Rows 5 to 15 would give
    // exactly 20; the tolerance of 6 lets the middle lie anywhere from row 7 to row 13.
    EXPECT_LE(std::abs((text.top() + text.bottom()) - 20), 6);
    label.setEnabled(false);
    image = Grab(label);
    EXPECT_EQ(count(image, dark), 0);
    EXPECT_GT(count(image, grey), 30);
}

TEST(InfoLabel, AutoSizeAddsTheIndentTwice)
{
    TInfoLabel label;
    label.SetIndent(5);
    label.SetCaption(QStringLiteral("Wert"));
    label.SetAutoSize(true);
    // Neither label gets a font of its own, so the comparison holds whatever the default font is.
    // The widths differ by 5 pixels on each side, the heights not at all.
    TFormatLabel plain; // a label sized to the same text
    plain.SetFormat(QStringLiteral("Wert"));
    EXPECT_EQ(label.width(), plain.width() + 10);
    EXPECT_EQ(label.height(), plain.height());
}

TEST(FormatLabel, FillsTheFormatOrShowsWhyNot)
{
    TFormatLabel label;
    label.SetFormat(QStringLiteral("Seite %d von %d"));
    EXPECT_EQ(label.Caption(), QStringLiteral("Seite %d von %d")); // the format alone
    const QString mismatch = QStringLiteral("Format 'Seite %d von %d' ungültig oder nicht kompatibel mit Argument");
    // A value of the wrong type or a missing one gives the message, whereas a surplus value is
    // ignored.
    const struct {
        QVariantList values;
        QString caption;
    } cases[] = {
        {{3, 10}, QStringLiteral("Seite 3 von 10")},
        {{QStringLiteral("drei"), 10}, mismatch},
        {{3}, mismatch}, // a value missing
        {{3, 10, 11}, QStringLiteral("Seite 3 von 10")},
    };
    // The cases share one label and run in order, so the last one also shows that a proper caption
    // returns after a mismatch.
    for (const auto& c : cases) {
        label.SetValues(c.values);
        EXPECT_EQ(label.Caption(), c.caption);
    }
    // The label takes its text's size.
    label.SetValues({3, 10});
    EXPECT_EQ(label.width(), QFontMetrics(label.font()).horizontalAdvance(QStringLiteral("Seite 3 von 10")));
    // Setting the same format again keeps the caption.
    label.SetFormat(QStringLiteral("Seite %d von %d"));
    // The values survive too: had the format been applied afresh, the caption would show the bare
    // placeholders as it did after the first SetFormat.
    EXPECT_EQ(label.Caption(), QStringLiteral("Seite 3 von 10"));
    label.SetFormat(QStringLiteral("%s: %.1f %%"));
    label.SetValues({QStringLiteral("Deckung"), 42.25});
    // 42.25 is exact in binary and lies halfway between 42.2 and 42.3; the expected result rounds
    // it up. The doubled percent sign yields a single one.
    EXPECT_EQ(label.Caption(), QStringLiteral("Deckung: 42,3 %")) << "numbers are German on every desktop";
}

TEST(TextBox, ScrollsVerticallyOnly)
{
    TTextBox box;
    EXPECT_EQ(box.size(), QSize(185, 41));
    box.show();
    box.SetText(QStringLiteral("Kurz"));
    EXPECT_FALSE(box.verticalScrollBar()->isVisible());
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("Ein Satz, der umbricht. ");
    box.SetText(text);
    // Layout and scroll bar changes can wait in the event queue, so the queue is run before
    // visibility is checked.
    QApplication::processEvents();
    EXPECT_TRUE(box.verticalScrollBar()->isVisible());
    EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
    // The text wraps inside the box, 2 pixels in.
    EXPECT_EQ(box.Label()->x(), 2);
    EXPECT_LE(box.Label()->width(), box.viewport()->width() - 4);
    EXPECT_GT(box.Label()->height(), box.height());
    // Without AutoScroll no scroll bar shows.
    box.SetAutoScroll(false);
    QApplication::processEvents();
    EXPECT_FALSE(box.verticalScrollBar()->isVisible());
    // The own caption stands in for an empty text.
    box.SetCaption(QStringLiteral("Eigen"));
    // A caption set while the box has a text doesn't replace it; it only shows once the text is
    // empty.
    EXPECT_EQ(box.Text(), text);
    box.SetText(QString());
    EXPECT_EQ(box.Text(), QStringLiteral("Eigen"));
}

TEST(DrawArrows, ArrowHeadsInEveryDirection)
{
    // The given point (100, 50) is the tip, and the body extends 40 pixels away from it and 20 to
    // either side. QRect made from two points includes both corners, so the left arrow covers x
    // 100 to 140, which is 41 columns.
    const struct {
        int direction;
        QRect box; // of the triangle's pixels
        QPoint inside;
    } cases[] = {
        {ArrowLeft, QRect(QPoint(100, 30), QPoint(140, 70)), QPoint(125, 50)},
        {ArrowRight, QRect(QPoint(60, 30), QPoint(100, 70)), QPoint(75, 50)},
        {ArrowUp, QRect(QPoint(80, 50), QPoint(120, 90)), QPoint(100, 75)},
        {ArrowDown, QRect(QPoint(80, 10), QPoint(120, 50)), QPoint(100, 25)},
    };
    for (const auto& c : cases) {
        QImage image = White(200, 120);
        QPainter p(&image);
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        DrawArrowHead(p, QPoint(100, 50), c.direction);
        // The painter must be finished before the image is read, so that all drawing has reached
        // the pixels.
        p.end();
        EXPECT_EQ(Painted(image), c.box) << c.direction;
        EXPECT_EQ(PixelAt(image, c.inside.x(), c.inside.y()), 0xFF000000u) << c.direction;
        EXPECT_EQ(PixelAt(image, 100, 50), 0xFF000000u) << c.direction; // the tip
    }
    // Numbers outside the four directions draw nothing at all. The pen is left at Qt's default
    // black, so even a stray outline would be noticed.
    for (int direction : {-1, 4, 255}) {
        QImage image = White(200, 120);
        QPainter p(&image);
        p.setBrush(Qt::black);
        DrawArrowHead(p, QPoint(100, 50), direction);
        p.end();
        EXPECT_TRUE(Painted(image).isEmpty()) << direction;
    }
}

TEST(DrawArrows, LinesLeaveOutTheirEnd)
{
    // The integer functions take a start and a signed length, the F functions a start and an end
    // coordinate. A length of -20 from x 30 paints 30 down to 11 and leaves out 10. For the F
    // case, 10.5, 20.5 and 3.5 round to 10, 20 and 4, giving x 10 to 19 on row 4.
    const struct {
        void (*draw)(QPainter&);
        QRect pixels;
    } cases[] = {
        {[](QPainter& p) { DrawHorzLine(p, 10, 5, 20); }, QRect(10, 5, 20, 1)},
        {[](QPainter& p) { DrawHorzLine(p, 30, 5, -20); }, QRect(11, 5, 20, 1)},
        {[](QPainter& p) { DrawVertLine(p, 7, 2, 10); }, QRect(7, 2, 1, 10)},
        {[](QPainter& p) { DrawHorzLineF(p, 10.5, 20.5, 3.5); }, QRect(10, 4, 10, 1)}, // halves to even
        {[](QPainter& p) { DrawVertLineF(p, 2.5, 1.4, 11.6); }, QRect(2, 1, 1, 11)},
        {[](QPainter& p) { DrawHorzLine(p, 10, 5, 0); }, QRect()},
    };
    for (const auto& c : cases) {
        QImage image = White(60, 20);
        QPainter p(&image);
        p.setPen(Qt::black);
        c.draw(p);
        p.end();
        // Prints the index of the failing case, as a function pointer would say nothing useful in
        // the message.
        EXPECT_EQ(Painted(image), c.pixels) << (&c - cases);
    }
}

TEST(HatchStyleBox, StyleAndColours)
{
    TGPHatchStyleBox box;
    ASSERT_EQ(box.count(), 54);
    EXPECT_EQ(box.itemText(0), QStringLiteral("X"));
    // 53 is also the index of the last item, so HatchStyle alone can't tell an empty selection
    // from that style; currentIndex can.
    EXPECT_EQ(box.HatchStyle(), 53); // nothing selected
    box.SetHatchStyle(5);
    EXPECT_EQ(box.HatchStyle(), 5);
    box.FillItems(); // refilling keeps the style
    EXPECT_EQ(box.HatchStyle(), 5);
    EXPECT_EQ(box.count(), 54);
    // With 54 items the valid styles run from 0 to 53. The first number beyond them clears the
    // selection instead of keeping style 5.
    box.SetHatchStyle(54);
    EXPECT_EQ(box.currentIndex(), -1);
    // Style 0 must be kept apart from "nothing selected", which a plain test for zero would
    // confuse.
    box.SetHatchStyle(0);
    EXPECT_EQ(box.HatchStyle(), 0);
    box.SetHatchStyle(-1);
    EXPECT_EQ(box.HatchStyle(), 53);

    EXPECT_EQ(box.BackARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(box.ForeARGB(), 0xFF000000u);
    box.SetBackARGB(0x80FF0000);
    // Only the colour part is replaced: 0x80FF0000 with green becomes 0x8000FF00.
    box.SetBackColor(RGBToColor(0, 255, 0)); // keeps the alpha
    EXPECT_EQ(box.BackARGB(), 0x8000FF00u);
    box.SetBackAlpha(0x40); // keeps the colour
    EXPECT_EQ(box.BackARGB(), 0x4000FF00u);
    box.SetForeColorAlpha(0x20, RGBToColor(0, 0, 255));
    EXPECT_EQ(box.ForeARGB(), 0x200000FFu);
    EXPECT_EQ(box.ForeAlpha(), 0x20);
    EXPECT_EQ(box.ForeColor(), RGBToColor(0, 0, 255));
    // The foreground comes before the background in this constructor, and one call sets the style
    // and both colours.
    box.SetHatchInfo(TGPHatchInfo(7, 0xFF112233, 0xFF445566));
    EXPECT_EQ(box.HatchStyle(), 7);
    EXPECT_EQ(box.ForeARGB(), 0xFF112233u);
    EXPECT_EQ(box.BackARGB(), 0xFF445566u);
}

TEST(HatchStyleBox, ItemsAreDrawnInTheirColours)
{
    TGPHatchStyleBox box;
    box.SetForeARGB(0xFFFF0000);
    box.SetBackARGB(0xFF0000FF);
    // Each call paints one item on a fresh white canvas, so no pixels of an earlier state can
    // carry over into the next check.
    auto draw = [&](int index, bool selected) {
        QImage image = White(40, 16);
        QPainter p(&image);
        box.DrawItem(p, QRect(0, 0, 40, 16), index, selected);
        p.end();
        return image;
    };
    QImage solid = draw(53, false);
    EXPECT_EQ(PixelAt(solid, 20, 8), 0xFFFF0000u); // the solid fill in the foreground
    EXPECT_EQ(PixelAt(solid, 2, 8), 0xFFFFFFFFu);  // the white frame
    EXPECT_EQ(PixelAt(solid, 0, 8), 0xFFFFFFFFu);  // the list's colour
    QImage selected = draw(53, true);
    // Without selection the frame and the list's background are both white. Only the selected item
    // shows that x 0 lies outside the frame and x 2 on it.
    EXPECT_EQ(PixelAt(selected, 0, 8), 0xFF0078D7u); // the selection colour
    EXPECT_EQ(PixelAt(selected, 2, 8), 0xFFFFFFFFu);
    // A line pattern holds both colours.
    QImage horizontal = draw(0, false);
    // The loops stay within columns 3 to 36 and rows 3 to 12, inside the frame, so the colours
    // found come from the pattern itself. Which line has which colour is left open.
    QSet<unsigned> colours;
    for (int y = 3; y < 13; ++y)
        for (int x = 3; x < 37; ++x)
            colours.insert(PixelAt(horizontal, x, y));
    EXPECT_TRUE(colours.contains(0xFFFF0000u));
    EXPECT_TRUE(colours.contains(0xFF0000FFu));
    // Disabled: grey on white.
    box.setEnabled(false);
    QImage disabled = draw(53, false);
    EXPECT_EQ(PixelAt(disabled, 20, 8), 0xFF6D6D6Du);
    // With this switched off, the box paints its own colours although it is still disabled.
    box.SetShowEnabled(false);
    EXPECT_EQ(PixelAt(draw(53, false), 20, 8), 0xFFFF0000u);
}
