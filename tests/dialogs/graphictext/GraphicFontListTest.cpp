// The list of graphic fonts, and a font made end to end: pictures dropped and typed, a line moved,
// saved, read back, listed, chosen in the graphic text dialog and drawn.
#include "FieldPaintSupport.h"
#include "GraphicTextFixture.h"
#include "base/Optionen.h"
#include "controls/DataComboBox.h"
#include "controls/PaintBox.h"
#include "dialogs/graphictext/DlgFeldGrafikText.h"
#include "dialogs/graphictext/GraphicsFontCharsInfo.h"
#include "dialogs/graphictext/GraphicsFontsFrame.h"
#include "fields/graphictext/FeldGrafikText.h"

#include <QListWidget>
#include <QPushButton>

using namespace DialogTest;
using namespace GraphicTextTest;

namespace {

// Runs the font list and the dialogs it leads to as one chain, and finally counts coloured pixels
// to see that a newly made font is really drawn. The steps for each dialog are stored in Script
// and run while that dialog is open, so they must be set before the call or click that opens it;
// those for an inner dialog are set from within the outer one. The fixture directs the global font
// and picture folders to temporary ones and frees the shared dialog instances before and after
// each test.
int CountColour(const QImage& image, QRgb colour, int tolerance = 16)
{
    int n = 0;
    const QColor want(colour);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance
                && std::abs(c.blue() - want.blue()) <= tolerance;
        }
    return n;
}

class FontList : public DialogEditor {
protected:
    FontList()
    {
        EXPECT_TRUE(Pictures.isValid() && Fonts.isValid());
        GraphicFontsFolder = Fonts.path() + "/";
        SavedPath = OptGSPath;
        OptGSPath = Pictures.path() + "/";
        SavedAsk = TDlgGraphicFonts::AskSaveName;
        // Instances left by an earlier test could still show its folders and fonts, so they are
        // freed once the new paths are set.
        TDlgGraphicsFontVerw::FreeInstance();
        TDlgGraphicsFontChars::FreeInstance();
    }
    ~FontList() override
    {
        // The dialogs go first, while the temporary folders still exist; those are removed only
        // when the members are destroyed after this body.
        TDlgGraphicsFontVerw::FreeInstance();
        TDlgGraphicsFontChars::FreeInstance();
        TDlgGraphicFonts::AskSaveName = SavedAsk;
        OptGSPath = SavedPath;
    }
    static QImage Preview(TDlgGraphicsFontVerw& d)
    {
        // The tests read single pixels at fixed positions, which hold only for a known size of the
        // preview.
        d.Preview()->resize(200, 100);
        return d.Preview()->grab().toImage();
    }

    PoolGuard Guard;
    QTemporaryDir Pictures;
    QTemporaryDir Fonts;
    QString SavedPath;
    TDlgGraphicFonts::TAskSaveName SavedAsk;
    TScript Script;
};

} // namespace

TEST_F(FontList, AnEmptyPoolShowsNothingToEdit)
{
    int shown = 0;
    // These checks run inside Execute; shown proves afterwards that the list was opened at all.
    Script.ListSteps = [&](TDlgGraphicsFontVerw& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), "Verwaltung der Grafik-Schriften:");
        EXPECT_EQ(d.FontList()->count(), 0);
        EXPECT_FALSE(d.EditButton()->isEnabled());
        const QImage preview = Preview(d);
        EXPECT_EQ(preview.pixelColor(10, 10), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(preview.pixelColor(150, 80), QColor(0xC0, 0xC0, 0xC0));
        // A cancelled editor leaves the pool as it was.
        Script.EditorSteps = [](TDlgGraphicFonts& editor) {
            EXPECT_EQ(editor.windowTitle(), "Neue Grafik-Schrift festlegen ...");
        };
        // The click returns only after the editor has closed, so the next two lines see the pool
        // and the list as the cancelled editor left them.
        d.NewButton()->click();
        EXPECT_EQ(GraphicFontsPool().Count(), 0);
        EXPECT_EQ(d.FontList()->count(), 0);
    };
    TDlgGraphicsFontVerw::Execute();
    EXPECT_EQ(shown, 1);
}

TEST_F(FontList, SelectingAFontShowsItsGlyphsInCharacterOrder)
{
    // Both the fonts and the letters \"CA\" are given out of order, so the test sees that the list
    // sorts by name and the preview by character.
    GraphicFontsPool().AddFont(Font("Beta", "B", 20, 20));
    GraphicFontsPool().AddFont(Font("Alpha", "CA", 20, 40));
    Script.ListSteps = [&](TDlgGraphicsFontVerw& d) {
        ASSERT_EQ(d.FontList()->count(), 2);
        EXPECT_EQ(d.FontList()->item(0)->text(), "Alpha");
        d.FontList()->setCurrentRow(0);
        EXPECT_EQ(d.SelectedFont(), GraphicFontsPool().FindFont("Alpha"));
        EXPECT_TRUE(d.EditButton()->isEnabled());
        const QImage preview = Preview(d);
        // "A" in the first square, "C" in the second (4 + 44), each fitted into 40 x 40.
        EXPECT_EQ(preview.pixel(4 + 20, 4 + 20), ColourOf('A'));
        EXPECT_EQ(preview.pixel(48 + 20, 4 + 20), ColourOf('C'));
        // A glyph of 20 x 40 fills the height of its square and leaves 10 pixels free on each
        // side. In the second square it covers x from 58 to 77, so x = 50 is background.
        EXPECT_NE(preview.pixel(48 + 2, 4 + 20), ColourOf('C')) << "half as wide as high: centred";
        d.FontList()->clearSelection();
        EXPECT_FALSE(d.EditButton()->isEnabled());
    };
    TDlgGraphicsFontVerw::Execute();
}

TEST_F(FontList, AFontMadeEndToEnd)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QString a = WritePng(Pictures.path(), "rot.png", 40, 60, red);
    // The path is not kept: this picture has to be found by the assignment dialog, which lists the
    // files of the folder.
    WritePng(Pictures.path(), "blau.png", 40, 60, blue);
    GraphicFontsPool().AddFont(Font("Alpha", "XYZ", 20, 20));
    TDlgGraphicFonts::AskSaveName = [&](QWidget*, const QString& folder) { return folder + "Eigen.zfn"; };
    float descent = 0;
    Script.EditorSteps = [&](TDlgGraphicFonts& editor) {
        // "A" by a drop; "B" typed in the picture assignment.
        editor.Cell(0)->DropTarget()->DropFiles({a});
        // Set from within the editor's steps, before the click on BtnZuordnen that opens the
        // assignment.
        Script.AssignSteps = [&](TDlgGraphicsFontChars& assign) {
            TFraGraphicFontFile* blau = nullptr;
            for (TFraGraphicFontFile* cell : assign.FileCells())
                if (cell->Info()->FileName().endsWith("blau.png"))
                    blau = cell;
            ASSERT_NE(blau, nullptr);
            EXPECT_EQ(assign.CharCell(0)->FrameColor(), QColor(0, 0x80, 0)) << "A's file lies in the folder";
            // The click selects the picture's cell, so that the typed letter assigns this picture
            // to B.
            QTest::mouseClick(blau, Qt::LeftButton, {}, QPoint(30, 30));
            QTest::keyClicks(blau, "B");
            assign.OkButton()->click();
        };
        editor.findChild<QPushButton*>("BtnZuordnen")->click();
        // Confirming the assignment adds B and must keep the picture that was dropped on A before.
        ASSERT_TRUE(editor.Cell(1)->HasPicture());
        EXPECT_TRUE(editor.Cell(0)->HasPicture());
        // The base line of "A" a quarter up.
        TFraGraphicsFonts* cell = editor.Cell(0);
        const QPoint from = cell->HandleRect(1).center();
        const int up = cell->ImageRect().height() / 4;
        QTest::mousePress(cell->PaintBox(), Qt::LeftButton, {}, from);
        QTest::mouseMove(cell->PaintBox(), from - QPoint(0, up));
        QTest::mouseRelease(cell->PaintBox(), Qt::LeftButton, {}, from - QPoint(0, up));
        descent = cell->Descent();
        // Dividing by 4 drops a fraction of a pixel, so the result may miss 25 by the share of one
        // pixel; the small addend covers float rounding.
        EXPECT_NEAR(descent, 25, 100.0 / cell->ImageRect().height() + 1e-3);
        editor.findChild<QPushButton*>("BtnUebernehmen")->click();
        EXPECT_FALSE(editor.isVisible());
    };
    Script.ListSteps = [&](TDlgGraphicsFontVerw& d) {
        d.NewButton()->click();
        ASSERT_EQ(d.FontList()->count(), 2);
        ASSERT_NE(d.SelectedFont(), nullptr);
        EXPECT_EQ(d.SelectedFont()->Name, "Eigen");
        EXPECT_EQ(d.FontList()->currentItem()->text(), "Eigen");
    };
    TDlgGraphicsFontVerw::Execute();
    TGraphicFont* made = GraphicFontsPool().FindFont("Eigen");
    ASSERT_NE(made, nullptr);

    // Read back through the pool, as at the next start.
    GlyphImageCache().Clear();
    GraphicFontsPool().Clear();
    GraphicFontsPool().LoadAll(GraphicFontsFolder);
    made = GraphicFontsPool().FindFont("Eigen");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->Glyph(0), nullptr);
    ASSERT_NE(made->Glyph(1), nullptr);
    EXPECT_EQ(made->GlyphCount(), 2);
    EXPECT_NEAR(made->Glyph(0)->DescentPercent, descent, 1e-3);

    // Chosen in the graphic text dialog and drawn.
    GraphicFontsPool().AddFont(Font("Alpha", "XYZ", 20, 20));
    auto* field = static_cast<TFeldGrafikText*>(AddExisting(ftGrafikText, 100, 100, 600, 300));
    field->SetGraphicText("AB");
    T.Doc.MarkSaved();
    Script.FieldSteps = [&](TFieldDialog& d) {
        auto& dialog = static_cast<TDlgFeldGrafikText&>(d);
        TDataComboBox* list = dialog.FontList();
        int eigen = -1;
        for (int i = 0; i < list->ItemCount(); ++i)
            if (list->ItemString(i) == "Eigen")
                eigen = i;
        ASSERT_GE(eigen, 0);
        // Chosen with the keyboard, as the user does.
        list->setFocus();
        // Starts on a neighbour of Eigen, so that one key press really changes the selection. With
        // Alpha at 0 and Eigen at 1 it starts at 0 and goes down.
        list->SetItemIndex(eigen > 0 ? eigen - 1 : 1);
        QTest::keyClick(list, eigen > 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(field->GraphicFont(), made);
        ClickBar(d, TFraDlgButtons::acUebernehmen);
    };
    EXPECT_EQ(Dispatch.EditCurrentField(-1), TFieldDialogDispatch::Accepted);
    // Drawn as the layout window draws it, one sheet unit a pixel.
    const QImage shot = FieldTest::Painted(*field, 800, 500);
    // The pictures are plain red and plain blue, so each colour stands for one letter; finding
    // both shows that the dropped and the typed glyph survived the file.
    EXPECT_GT(CountColour(shot, red), 50) << "the glyph of A";
    EXPECT_GT(CountColour(shot, blue), 50) << "the glyph of B";
}
