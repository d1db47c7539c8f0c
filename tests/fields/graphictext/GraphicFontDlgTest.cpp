// The chooser of a missing graphic font under QTest (its texts and size, the list, the answer
// however it is closed, the sound) with a screenshot, the painter of list items and the glyph
// preview's grid.
#include "DocTestSupport.h"
#include "GraphicTestFonts.h"
#include "TestSupport.h"
#include "controls/ControlsStart.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/SoundHook.h"
#include "controls/TextBox.h"
#include "drawing/ColorStuff.h"
#include "fields/graphictext/GraphicFontDlg.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using GraphicTest::Font;
using GraphicTest::PoolGuard;
using TestSupport::PixelAt;

namespace {

// Answers the chooser through the modal hook, counting the sounds, for one test.
class ChooserRun {
public:
    // Saves the sound hook before the body replaces it, so the destructor can put it back. Two
    // runs must not overlap: each one clears the shared sound list, and whichever ends first
    // removes the modal hook of the other.
    explicit ChooserRun(std::function<void(TDlgGraphicFont&)> answer) : FSound(MessageSoundProc)
    {
        Sounds().clear();
        MessageSoundProc = [](TSoundType sound) { Sounds().push_back(sound); };
        // The hook stands in for the user while the dialog is shown. It captures this, so the run
        // has to outlive every dialog shown; the destructor takes the hook away again.
        SetModalHook([this, answer](QDialog& dialog) {
            auto* chooser = qobject_cast<TDlgGraphicFont*>(&dialog);
            // A failed ASSERT leaves only this lambda and not the test. Shown then stays false,
            // which is why tests check it after the call.
            ASSERT_NE(chooser, nullptr);
            Shown = true;
            answer(*chooser);
        });
    }
    ~ChooserRun()
    {
        SetModalHook(nullptr);
        MessageSoundProc = FSound;
    }
    ChooserRun(const ChooserRun&) = delete;
    ChooserRun& operator=(const ChooserRun&) = delete;
    // The list is static so that the sound lambda needs no capture. It therefore keeps its
    // contents from one run to the next until a constructor clears it.
    static std::vector<TSoundType>& Sounds()
    {
        static std::vector<TSoundType> sounds;
        return sounds;
    }
    bool Shown = false;

private:
    TMessageSoundProc FSound;
};

class GraphicFontChooser : public ::testing::Test {
protected:
    // The pictures of the buttons, as the program's start makes them.
    GraphicFontChooser() { StartControls(); }
    // As a member it is built before the constructor's body runs and destroyed after the test's
    // body, so it spans all the fonts a test adds.
    PoolGuard FGuard;
    // Adds the fonts out of order on purpose: the tests expect Holz at index 0, Kreide at 1 and
    // Leer at 2. Leer has no glyphs at all and still has to be offered.
    void AddFonts()
    {
        GraphicFontsPool().AddFont(Font(QStringLiteral("Kreide"), QStringLiteral("KB"), 20, 40));
        GraphicFontsPool().AddFont(Font(QStringLiteral("Holz"), QStringLiteral("H"), 30, 30));
        GraphicFontsPool().AddFont(Font(QStringLiteral("Leer"), QString(), 1, 1));
    }
};

} // namespace

TEST_F(GraphicFontChooser, ShowsTheMissingNameTheTextAndThePoolsFonts)
{
    AddFonts();
    // These checks run inside the later call of ChooseMissingGraphicFont, while the dialog exists;
    // here the answer is only handed over.
    ChooserRun run([](TDlgGraphicFont& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Grafik-Schrift nicht gefunden!"));
        EXPECT_EQ(dlg.size(), QSize(289, 282));
        auto* name = dlg.findChild<TFormatLabel*>(QStringLiteral("FLSchrift"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->Caption(),
                  QStringLiteral("Die Grafik-Schrift \"Buche\" konnte auf diesem Rechner nicht gefunden werden!"));
        EXPECT_EQ(name->geometry(), QRect(8, 8, 265, 49));
        auto* label1 = dlg.findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(label1, nullptr);
        EXPECT_EQ(
            label1->text(),
            QStringLiteral("Diese Grafik-Schrift wird bei dem Grafik-Textfeld\nmit dem folgendem Text verwendet:"));
        auto* label2 = dlg.findChild<QLabel*>(QStringLiteral("Label2"));
        ASSERT_NE(label2, nullptr);
        EXPECT_EQ(label2->text(),
                  QStringLiteral("Wählen Sie die Grafik-Schrift aus, die alternativ\nverwendet werden soll:"));
        auto* text = dlg.findChild<TTextBox*>(QStringLiteral("TBText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), QStringLiteral("Frohe Ostern\r\nund Grüße"));
        EXPECT_EQ(text->geometry(), QRect(8, 88, 273, 65));
        TDataComboBox* box = dlg.FontBox();
        EXPECT_EQ(box->objectName(), QStringLiteral("CBSchrift"));
        EXPECT_EQ(box->ItemHeight(), 40);
        // Has to hold before the items are read by index, hence ASSERT and not EXPECT.
        ASSERT_EQ(box->ItemCount(), 3);
        EXPECT_EQ(box->ItemString(0), QStringLiteral("Holz"));
        EXPECT_EQ(box->ItemString(2), QStringLiteral("Leer"));
        EXPECT_EQ(box->ItemIndex(), 0) << "the first font selected";
        auto* ok = dlg.findChild<TImgButton*>(QStringLiteral("BtnOK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_TRUE(ok->Default());
        EXPECT_EQ(ok->geometry(), QRect(92, 248, 105, 25));

        // Moves away from the preselected Holz to Kreide. The screenshot shows this choice, and
        // the name checked after the call can only come from it.
        box->SetItemIndex(1);
        const QImage shot = dlg.grab().toImage();
        // Saved before the comparison, so the picture is there to look at when the comparison
        // fails.
        shot.save(TestSupport::OutputPath(QStringLiteral("fields/graphictext_chooser.png")));
        EXPECT_TRUE(TestSupport::MatchesReference(shot.convertToFormat(QImage::Format_RGB32),
                                                  QStringLiteral("fields/graphictext_chooser"), 40, 0.02));
        // Comes last because the click answers the dialog; what is read from the controls has to
        // be read before it.
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    TGraphicFont* chosen =
        ChooseMissingGraphicFont(nullptr, QStringLiteral("Buche"), QStringLiteral("Frohe Ostern\r\nund Grüße"));
    EXPECT_TRUE(run.Shown);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Name, QStringLiteral("Kreide"));
    // Compares the whole list, so a second sound would fail the test as much as a missing one.
    EXPECT_EQ(ChooserRun::Sounds(), std::vector<TSoundType>{sndError}) << "the error sound first";
}

// Closing without OK is no cancel here: the caller gets the selected font in both cases, so null
// cannot be used to detect that the user backed out.
TEST_F(GraphicFontChooser, EscapeAndTheCloseBoxStillGiveTheSelection)
{
    AddFonts();
    // Each pass builds its own run, whose destructor removes the hook before the next pass sets
    // one with the other way of closing.
    for (bool escape : {true, false}) {
        ChooserRun run([escape](TDlgGraphicFont& dlg) {
            // Picks the last font rather than the preselected one, so an answer that fell back to
            // the first font would be noticed.
            dlg.FontBox()->SetItemIndex(2);
            if (escape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                dlg.reject();
        });
        TGraphicFont* chosen = ChooseMissingGraphicFont(nullptr, QStringLiteral("X"), QStringLiteral("Text"));
        ASSERT_NE(chosen, nullptr) << escape;
        EXPECT_EQ(chosen->Name, QStringLiteral("Leer")) << escape;
    }
    // Enter takes the selection as well.
    ChooserRun enter([](TDlgGraphicFont& dlg) { QTest::keyClick(&dlg, Qt::Key_Return); });
    // Nothing was selected by hand in this run, so the result is the preselected index 0, Holz.
    // The empty text is accepted too.
    EXPECT_EQ(ChooseMissingGraphicFont(nullptr, QStringLiteral("X"), QString())->Name, QStringLiteral("Holz"));
}

// With no fonts the dialog is still shown, with an empty list, and the result is null. Callers
// have to expect that.
TEST_F(GraphicFontChooser, AnEmptyPoolGivesNoFont)
{
    ChooserRun run([](TDlgGraphicFont& dlg) {
        EXPECT_EQ(dlg.FontBox()->ItemCount(), 0);
        dlg.reject();
    });
    EXPECT_EQ(ChooseMissingGraphicFont(nullptr, QStringLiteral("X"), QStringLiteral("Text")), nullptr);
    EXPECT_TRUE(run.Shown);
}

// --- painters -----------------------------------------------------------------------------------------------

TEST_F(GraphicFontChooser, ListItemsShowTheFirstGlyphAndTheName)
{
    // The first glyph is the one in the lowest slot, not the first letter of the string: "B" has
    // slot 1 and comes before "K".
    auto font = Font(QStringLiteral("Kreide"), QStringLiteral("KB"), 20, 40); // first glyph "B"
    auto empty = Font(QStringLiteral("Leer"), QString(), 1, 1);
    QImage img(300, 90, QImage::Format_ARGB32);
    img.fill(0xFF808080);
    {
        // The block ends the painter before the pixels are read. The two items cover y 0 to 40 and
        // 50 to 90, which leaves a grey strip between them for the last check.
        QPainter painter(&img);
        DrawGraphicFontItem(font.get(), painter, QRect(0, 0, 300, 40), odSelected);
        DrawGraphicFontItem(empty.get(), painter, QRect(0, 50, 300, 40), 0);
    }
    const unsigned highlight = ColorToARGB(clHighlight);
    const unsigned window = ColorToARGB(clWindow);
    const unsigned glyph = 0xFF000000u | GraphicTest::ColourOf(u'B');
    // The glyph stretched into the square (2, 2) to (38, 38), the highlight around it.
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(img, 3, 3), glyph, 8));
    // Keeping its 20 x 40 shape, the glyph would be 18 wide in the 36 high square, about x 11 to
    // 29, and x 36 would stay empty.
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(img, 36, 20), glyph, 8)) << "stretched to the square's width";
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(img, 1, 20), highlight, 2));
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(img, 290, 2), highlight, 2));
    // The name in the highlight text colour beside the square.
    const unsigned nameColour = ColorToARGB(clHighlightText);
    // Counts pixels instead of comparing a picture, since the shapes of letters depend on the
    // installed fonts. The wide tolerance admits smoothed edges, and x starts at 42, clear of the
    // square that ends at 38.
    int nameInk = 0;
    for (int y = 2; y < 38; ++y)
        for (int x = 42; x < 140; ++x)
            nameInk += TestSupport::ColorNear(PixelAt(img, x, y), nameColour, 60);
    EXPECT_GT(nameInk, 40);
    // A font without glyphs: an empty square in the window colour, and its name.
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(img, 20, 70), window, 2));
    // Counts whatever differs from the window colour, so this check does not depend on the colour
    // of the text.
    int emptyInk = 0;
    for (int y = 52; y < 88; ++y)
        for (int x = 42; x < 140; ++x)
            emptyInk += !TestSupport::ColorNear(PixelAt(img, x, y), window, 30);
    EXPECT_GT(emptyInk, 40);
    // Nothing is drawn outside the item.
    EXPECT_EQ(PixelAt(img, 150, 45), 0xFF808080u);
}

TEST_F(GraphicFontChooser, PreviewCellsPerRow)
{
    // Eight glyphs; each cell shows its glyph (20 x 40, fitted: 20 wide in the middle of the cell).
    auto font = Font(QStringLiteral("Raster"), QStringLiteral("ABCDEFGH"), 20, 40);
    // Draws the preview into a rectangle of the given right and bottom edge and returns the number
    // of filled cells for each row from the top. The image stays 200 x 400 whatever the rectangle,
    // so cells drawn beyond its edges would be counted too.
    const auto cellsAt = [&](float right, float bottom) {
        const QImage img = DocTest::Render(200, 400, [&](TMyGraphics& g) {
            DrawGraphicFontPreview(font.get(), g, TGPRectF{0, 0, right, bottom});
        });
        // The centre of each cell: (24 + 44 i, 24 + 44 j).
        std::vector<int> rows;
        for (int j = 0; j < 8; ++j) {
            // Cell i spans 4 + 44 i to 44 + 44 i, so its centre lies inside the glyph, which is 20
            // wide. A centre that is still white means no cell was drawn there.
            int n = 0;
            for (int i = 0; i < 4; ++i)
                n += PixelAt(img, 24 + 44 * i, 24 + 44 * j) != 0xFFFFFFFFu;
            if (n == 0)
                break;
            rows.push_back(n);
        }
        return rows;
    };
    EXPECT_EQ(cellsAt(130, 400), (std::vector<int>{2, 2, 2, 2})) << "a third cell would end at 132";
    EXPECT_EQ(cellsAt(88, 400), (std::vector<int>{2, 2, 2, 2})) << "the second cell ends exactly at 88";
    // One unit less than 88 and the second cell no longer fits, so the eight glyphs stand in one
    // column. Its last row ends at 352, within the 400.
    EXPECT_EQ(cellsAt(87, 400), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}));
    // A row that would end below the bottom is not started; the first row always is.
    EXPECT_EQ(cellsAt(130, 132), (std::vector<int>{2, 2, 2}));
    // The third row would end at 4 + 88 + 40 = 132, one below the bottom, so only two rows are
    // left.
    EXPECT_EQ(cellsAt(130, 131), (std::vector<int>{2, 2}));
    EXPECT_EQ(cellsAt(130, 10), (std::vector<int>{2}));
    // Each picture keeps its aspect ratio inside its 40 x 40 cell.
    const QImage img = DocTest::Render(200, 100, [&](TMyGraphics& g) {
        DrawGraphicFontPreview(font.get(), g, TGPRectF{0, 0, 200, 100});
    });
    // The glyph fills the first cell's height, y 4 to 44, and is centred across it from x 14 to
    // 34. So x 15 is painted, while x 12 and x 36 are inside the cell but beside the picture.
    EXPECT_NE(PixelAt(img, 15, 5), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(img, 12, 24), 0xFFFFFFFFu) << "left of the fitted picture";
    EXPECT_EQ(PixelAt(img, 36, 24), 0xFFFFFFFFu) << "right of it";
}
