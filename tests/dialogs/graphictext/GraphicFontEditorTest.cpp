// The graphic font editor: cells, lines, loading pictures, closing and saving.
#include "GraphicTextFixture.h"
#include "base/QlxCtrl.h"
#include "controls/CustomInput.h"
#include "controls/ImgButton.h"
#include "controls/PaintBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/graphictext/GraphicsFontsFrame.h"

#include <QFileInfo>
#include <QPushButton>

using namespace DialogTest;
using namespace GraphicTextTest;

namespace {

// Works the graphic font editor through its ninety cells with drops, drags and clicks, and checks
// what reaches the font. LoadFont has to fill the cells from the TGraphicFont before they are
// used; changes then stay in the cells until a save succeeds, and StoreFont can copy them into
// another font for checking. The fixture points the global GraphicFontsFolder at a temporary
// folder and keeps the static AskSaveName so that it can be put back. Questions and error messages
// are answered and recorded by a TScript, which a test creates before the step that raises them.
class FontEditor : public ::testing::Test {
protected:
    FontEditor()
    {
        EXPECT_TRUE(Pictures.isValid() && Fonts.isValid());
        // The slash at the end is part of the value, as the tests append file names to it
        // directly.
        GraphicFontsFolder = Fonts.path() + "/";
        SavedAsk = TDlgGraphicFonts::AskSaveName;
    }
    // A test may install a function that refers to its own local variables, so it must not stay in
    // the static member after the test.
    ~FontEditor() override { TDlgGraphicFonts::AskSaveName = SavedAsk; }

    // Drags a handle of the cell's picture by (dx, dy) with the mouse.
    static void DragHandle(TFraGraphicsFonts& cell, int handle, QPoint by)
    {
        // Handles 1 and 2 both move the base line, 3 the left edge and 4 the right edge. The start
        // point is read once, so the whole drag is measured from where the handle was when
        // pressed.
        QWidget* box = cell.PaintBox();
        const QPoint from = cell.HandleRect(handle).center();
        QTest::mouseMove(box, from);
        QTest::mousePress(box, Qt::LeftButton, {}, from);
        // A stop halfway gives the cell more than one move with the button held, as in a real
        // drag.
        QTest::mouseMove(box, from + by / 2);
        QTest::mouseMove(box, from + by);
        QTest::mouseRelease(box, Qt::LeftButton, {}, from + by);
    }

    PoolGuard Guard;
    QTemporaryDir Pictures;
    QTemporaryDir Fonts;
    TDlgGraphicFonts::TAskSaveName SavedAsk;
};

} // namespace

TEST_F(FontEditor, ANewFontShowsNinetyEmptyCellsUnderItsCaption)
{
    TGraphicFont font;
    TDlgGraphicFonts editor(font);
    editor.LoadFont();
    // A font with an empty name counts as new, with its own caption and help context 89; the named
    // font at the end gets 83.
    EXPECT_EQ(editor.windowTitle(), "Neue Grafik-Schrift festlegen ...");
    EXPECT_EQ(HelpContextOf(&editor), 89);
    for (int i = 0; i < GraphicGlyphCount; ++i) {
        TFraGraphicsFonts* cell = editor.Cell(i);
        EXPECT_FALSE(cell->HasPicture());
        EXPECT_FALSE(cell->DeleteButton()->isEnabled());
        // Six cells to a row at a distance of 150, with a margin of 4: cell 7 is in column 1 of
        // row 1, at (154, 154).
        EXPECT_EQ(cell->pos(), QPoint(4 + 150 * (i % 6), 4 + 150 * (i / 6))) << i;
    }
    EXPECT_EQ(editor.Cell(89)->Char(), QChar('?'));
    EXPECT_DOUBLE_EQ(editor.SpaceInput()->Value(), 100);
    EXPECT_DOUBLE_EQ(editor.SpacingInput()->Value(), 10);
    // An empty cell shows its character in grey.
    editor.Cell(0)->resize(142, 142);
    const QImage shot = editor.Cell(0)->PaintBox()->grab().toImage();
    int grey = 0;
    // Only the exact grey is counted; blended pixels at the edge of the letter do not match.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            grey += shot.pixelColor(x, y) == QColor(0x80, 0x80, 0x80);
    EXPECT_GT(grey, 200) << "the grey A";

    font.Name = "Holz";
    TDlgGraphicFonts named(font);
    EXPECT_EQ(named.windowTitle(), "Grafik-Schrift \"Holz\" verwalten ...");
    EXPECT_EQ(HelpContextOf(&named), 83);
}

TEST_F(FontEditor, SevenFilesOnYFillYToZeroInNameOrder)
{
    QStringList files;
    // The names are given out of order, so that filling the cells in the order of the list would
    // fail below.
    for (const char* name : {"g7.png", "g3.png", "G1.png", "g2.png", "g6.png", "g5.png", "g4.png"})
        files << WritePng(Pictures.path(), name, 10, 20, qRgb(200, 0, 0));
    TGraphicFont font;
    TDlgGraphicFonts editor(font);
    editor.LoadFont();
    TFraGraphicsFonts* y = editor.Cell(24);
    ASSERT_EQ(y->Char(), QChar('Y'));
    // One drop on Y serves the following cells too: seven files fill cells 24 to 30, and the
    // neighbours 23 and 31 must stay empty.
    y->DropTarget()->DropFiles(files);
    const QString expected[] = {"G1.png", "g2.png", "g3.png", "g4.png", "g5.png", "g6.png", "g7.png"};
    const QString chars = QString::fromUtf8("YZÄÖÜ@0");
    for (int k = 0; k < 7; ++k) {
        TFraGraphicsFonts* cell = editor.Cell(24 + k);
        EXPECT_EQ(cell->Char(), chars.at(k));
        EXPECT_EQ(QFileInfo(cell->FileName()).fileName(), expected[k]) << k;
        EXPECT_TRUE(cell->Changed());
    }
    EXPECT_FALSE(editor.Cell(31)->HasPicture());
    EXPECT_FALSE(editor.Cell(23)->HasPicture());
    // Near the end the files beyond the last cell are left out.
    editor.AssignFiles(files, 87);
    EXPECT_TRUE(editor.Cell(89)->HasPicture());
    EXPECT_EQ(QFileInfo(editor.Cell(89)->FileName()).fileName(), "g3.png");
    // Drops of other kinds of file do not count.
    const QString text = WriteFile(Pictures.path(), "liesmich.txt", "Text");
    editor.Cell(40)->DropTarget()->DropFiles({text});
    EXPECT_FALSE(editor.Cell(40)->HasPicture());
}

TEST_F(FontEditor, TheLinesStayInTheirHalvesAndSurviveStoring)
{
    TGraphicFont font;
    // The last three numbers are the percentages for the base line (23), the left margin (11) and
    // the right margin (17).
    font.SetGlyph(0, Glyph(60, 90, qRgb(0, 0, 200), 23, 11, 17));
    TDlgGraphicFonts editor(font);
    editor.LoadFont();
    editor.show();
    TFraGraphicsFonts* cell = editor.Cell(0);
    const QRect r = cell->ImageRect();
    // The lines lie on whole pixels, and one pixel is 100 / height percent. A height above 50
    // keeps that tolerance below 2 percent.
    ASSERT_GT(r.height(), 50);
    // Loaded: the lines where the percentages put them; stored back within a pixel.
    EXPECT_EQ(cell->BaseY(), r.y() + r.height() - int(std::lround(r.height() * 0.23)));
    EXPECT_EQ(cell->LeftX(), r.x() + int(std::lround(r.width() * 0.11)));
    std::unique_ptr<TGFCharInfo> stored;
    cell->StoreCharInfo(stored);
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->DescentPercent, 23, 100.0 / r.height());
    EXPECT_NEAR(stored->LeftMarginPercent, 11, 100.0 / r.width());
    EXPECT_NEAR(stored->RightMarginPercent, 17, 100.0 / r.width());
    EXPECT_EQ(stored->PictureData(), font.Glyph(0)->PictureData());
    // Storing only reads the cell; neither loading nor storing may mark it as changed.
    EXPECT_FALSE(cell->Changed());

    // The base line cannot go above the middle, the edges not past it.
    DragHandle(*cell, 1, {0, -200});
    EXPECT_EQ(cell->BaseY(), r.y() + r.height() / 2);
    EXPECT_NEAR(cell->Descent(), 50, 100.0 / r.height());
    DragHandle(*cell, 3, {200, 0});
    EXPECT_EQ(cell->LeftX(), r.x() + r.width() / 2);
    // The left edge already stands in the middle, so the two edges may meet there but not cross.
    DragHandle(*cell, 4, {-200, 0});
    EXPECT_EQ(cell->RightX(), r.x() + r.width() / 2);
    // The other limit: pulled far down, the base line stops at the lower edge, where the descent
    // is 0.
    DragHandle(*cell, 2, {0, 300});
    EXPECT_EQ(cell->BaseY(), r.y() + r.height());
    EXPECT_FLOAT_EQ(cell->Descent(), 0);
    EXPECT_TRUE(cell->Changed());
    EXPECT_TRUE(editor.IsModified());
    EXPECT_EQ(font.Glyph(0)->DescentPercent, 23) << "the font changes only by a save";
}

TEST_F(FontEditor, ClosingAfterMovingALineAsks)
{
    TGraphicFont font;
    font.Name = "Holz";
    font.SetGlyph(3, Glyph(40, 40, qRgb(0, 100, 0)));
    TDlgGraphicFonts editor(font);
    editor.LoadFont();
    editor.show();
    TScript script;
    auto* discard = editor.findChild<QPushButton*>("BtnVerwerfen");
    discard->click();
    EXPECT_TRUE(script.Messages.isEmpty()) << "nothing changed: closes at once";
    EXPECT_FALSE(editor.isVisible());

    editor.show();
    DragHandle(*editor.Cell(3), 1, {0, -10});
    // The script finds its reply by the title of the question. With mrNo the editor stays open and
    // keeps the moved line, so the next attempt has to ask again.
    script.Replies["Verwerfen?"] = mrNo;
    discard->click();
    ASSERT_EQ(script.Titles(), QStringList{"Verwerfen?"});
    EXPECT_TRUE(editor.isVisible());
    script.Replies["Verwerfen?"] = mrYes;
    // Closing the window asks the same question as the button, which makes the second recorded
    // message.
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(script.Messages.size(), 2);
}

TEST_F(FontEditor, RemovingAPictureAsksAndCounts)
{
    TGraphicFont font;
    font.SetGlyph(5, Glyph(40, 40, qRgb(0, 100, 0)));
    TDlgGraphicFonts editor(font);
    editor.LoadFont();
    TScript script;
    // The removal is refused first, to show that the picture goes only after a yes.
    script.Replies["Entfernen?"] = mrNo;
    editor.Cell(5)->DeleteButton()->click();
    EXPECT_TRUE(editor.Cell(5)->HasPicture());
    ASSERT_EQ(script.Messages.size(), 1);
    EXPECT_TRUE(script.Messages[0].contains("Soll die Grafik für das Zeichen F")) << script.Messages[0].toStdString();
    script.Replies["Entfernen?"] = mrYes;
    editor.Cell(5)->DeleteButton()->click();
    EXPECT_FALSE(editor.Cell(5)->HasPicture());
    EXPECT_FALSE(editor.Cell(5)->DeleteButton()->isEnabled());
    EXPECT_TRUE(editor.IsModified());
    // Storing into a separate font shows what a save would contain without writing a file; the
    // removed glyph is null there.
    TGraphicFont copy;
    editor.StoreFont(copy);
    EXPECT_EQ(copy.Glyph(5), nullptr);
}

TEST_F(FontEditor, AnUnreadablePictureIsReportedAndChangesNothing)
{
    TGraphicFont font;
    font.SetGlyph(0, Glyph(40, 40, qRgb(0, 100, 0)));
    TDlgGraphicFonts editor(font);
    editor.LoadFont();
    // The file begins with the PNG signature but has no valid content after it, so it passes as a
    // PNG by name and first bytes and fails when decoded.
    const QString broken = WriteFile(Pictures.path(), "kaputt.png", QByteArray("\x89PNG\r\n\x1a\n-not-a-picture"));
    TScript script;
    editor.Cell(0)->DropTarget()->DropFiles({broken});
    EXPECT_EQ(script.Titles(), QStringList{"Fehlerhafte Grafik!"});
    EXPECT_TRUE(editor.Cell(0)->HasPicture());
    // A failed load keeps the old picture and must not mark the cell as changed, otherwise closing
    // would ask for no reason.
    EXPECT_FALSE(editor.Cell(0)->Changed());
    editor.Cell(1)->DropTarget()->DropFiles({broken});
    EXPECT_FALSE(editor.Cell(1)->HasPicture());
    EXPECT_EQ(script.Messages.size(), 2);
}

TEST_F(FontEditor, ANewFontIsSavedOnlyIntoTheFontFolder)
{
    const QString picture = WritePng(Pictures.path(), "a.png", 30, 40, qRgb(250, 0, 0));
    TGraphicFont font;
    TDlgGraphicFonts editor(font);
    editor.LoadFont();
    editor.Cell(0)->DropTarget()->DropFiles({picture});
    // The first answer lies outside the font folder; the empty second one means that the question
    // was cancelled.
    QStringList answers = {Pictures.path() + "/Fremd.zfn", QString()};
    TDlgGraphicFonts::AskSaveName = [&](QWidget*, const QString& folder) {
        EXPECT_EQ(folder, GraphicFontsFolder);
        // Once the list is used up every further question counts as cancelled, so repeated asking
        // comes to an end.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    TScript script;
    // Another folder: "Falscher Ordner!", then the question again, cancelled: the editor stays.
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(script.Titles(), QStringList{"Falscher Ordner!"});
    EXPECT_TRUE(script.Messages[0].contains("Ordern zum Speichern")) << script.Messages[0].toStdString();
    // A refused save leaves the font unnamed, so it still counts as new for the second attempt.
    EXPECT_TRUE(font.Name.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Pictures.path() + "/Fremd.zfn"));

    answers = {GraphicFontsFolder + "Eigen.zfn"};
    EXPECT_TRUE(editor.Save());
    // The font takes its name from the chosen file, without the folder and the ending.
    EXPECT_EQ(font.Name, "Eigen");
    ASSERT_NE(font.Glyph(0), nullptr);
    EXPECT_TRUE(QFileInfo::exists(GraphicFontsFolder + "Eigen.zfn"));
    TGraphicFont read;
    ASSERT_TRUE(read.LoadFromPath(GraphicFontsFolder + "Eigen.zfn"));
    ASSERT_NE(read.Glyph(0), nullptr);
    EXPECT_EQ(read.Glyph(0)->PictureData(), font.Glyph(0)->PictureData());
}

TEST(FontFolderCheck, ComparesTheResolvedFolderExactly)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Grafik-Schriften/";
    QDir().mkpath(folder);
    QDir().mkpath(dir.path() + "/grafik-schriften");
    struct Row {
        QString path;
        bool inside;
    };
    // Only files directly in the folder count. A path through \"..\" is resolved first and
    // accepted; a folder that differs in case, a subfolder, the parent folder and an empty path
    // are refused.
    const Row rows[] = {{folder + "A.zfn", true},
                        {dir.path() + "/Grafik-Schriften/../Grafik-Schriften/B.zfn", true},
                        {dir.path() + "/grafik-schriften/A.zfn", false},
                        {folder + "unter/A.zfn", false},
                        {dir.path() + "/A.zfn", false},
                        {QString(), false}};
    for (const Row& r : rows)
        EXPECT_EQ(IsInGraphicFontsFolder(r.path, folder), r.inside) << r.path.toStdString();
}

TEST_F(FontEditor, AFailedWriteLeavesTheFontAndThePoolAsTheyWere)
{
    auto owned = Font("Holz", "AB", 20, 30);
    // The pointer is taken before the pool receives the ownership; it stays valid afterwards and
    // later shows that the pool still holds the same object.
    TGraphicFont* font = owned.get();
    GraphicFontsPool().AddFont(std::move(owned));
    // The font's file cannot be made: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(GraphicFontsFolder + "Holz.zfn"));
    const QByteArray glyphA = font->Glyph(0)->PictureData();
    const int revision = font->Revision();
    TDlgGraphicFonts editor(*font);
    editor.LoadFont();
    editor.show();
    editor.Cell(0)->DropTarget()->DropFiles({WritePng(Pictures.path(), "neu.png", 8, 8, qRgb(0, 0, 0))});
    // The drop changes a glyph and this a value of the whole font, so the checks below would
    // notice either one reaching the font before the file was written.
    ASSERT_TRUE(TypeInto(editor.SpaceInput(), 50));
    TScript script;
    editor.findChild<QPushButton*>("BtnUebernehmen")->click();
    ASSERT_EQ(script.Messages.size(), 1);
    EXPECT_TRUE(script.Messages[0].contains("Holz.zfn")) << script.Messages[0].toStdString();
    EXPECT_TRUE(editor.isVisible()) << "the editor stays open";
    EXPECT_FALSE(editor.Saved());
    EXPECT_EQ(font->Glyph(0)->PictureData(), glyphA);
    EXPECT_FLOAT_EQ(font->SpaceWidthPercent, 100);
    EXPECT_EQ(font->Revision(), revision);
    EXPECT_EQ(GraphicFontsPool().FindFont("Holz"), font);
    // The failed save leaves the changes in the editor, so closing it asks, and the answer must be
    // ready.
    script.Replies["Verwerfen?"] = mrYes;
    editor.close();
}
