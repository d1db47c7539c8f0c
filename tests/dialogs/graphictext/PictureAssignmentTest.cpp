// The picture assignment dialog of graphic fonts: the folder scan, assigning by drops and typing,
// and what "Übernehmen" hands to the font.
#include "GraphicTextFixture.h"
#include "base/Optionen.h"
#include "controls/DirTreeView.h"
#include "controls/ImgButton.h"
#include "controls/ZanScrollBox.h"
#include "dialogs/graphictext/GraphicsFontCharsInfo.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPushButton>

using namespace GraphicTextTest;

namespace {

// A test fills a temporary folder with picture files, gives a font some glyphs and runs the dialog
// on it. The steps drop, type or delete on the file cells and character cells; their changes stay
// in the dialog until "OK" is clicked, and the font is checked after Execute has returned. The
// fixture points OptGSPath at the folder, so the scan finds just the files of that test, and frees
// the dialog's instance before and after. The scan is tested without the dialog, and for it this
// function supplies the bytes of a real JPEG.
QByteArray Jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 120, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Each test gets its own folder, pool and dialog. The folder option is global and the dialog
// rewrites it on "OK", so the old value is saved and put back.
class PictureAssignment : public ::testing::Test {
protected:
    PictureAssignment()
    {
        EXPECT_TRUE(Folder.isValid());
        SavedPath = OptGSPath;
        // The slash at the end belongs to the form in which the dialog reports its folder; Run
        // compares the two texts exactly.
        OptGSPath = Folder.path() + "/";
        // Execute is static and the instance can outlast a run; freeing it makes the test start
        // without cells or a folder from an earlier one.
        TDlgGraphicsFontChars::FreeInstance();
    }
    ~PictureAssignment() override
    {
        // Runs while the members still exist, so the dialog goes before its folder is deleted and
        // before the hook is taken out.
        TDlgGraphicsFontChars::FreeInstance();
        OptGSPath = SavedPath;
    }
    // Runs the dialog on the font with the steps; answers whether it took the changes.
    bool Run(TGraphicFont& font, const std::function<void(TDlgGraphicsFontChars&)>& steps)
    {
        Script.AssignSteps = [&](TDlgGraphicsFontChars& d) {
            EXPECT_EQ(d.CurrentFolder(), Folder.path() + "/") << "the scan ran when the dialog showed";
            steps(d);
            // Steps that neither accept nor cancel leave the dialog open; this click ends it so
            // that Execute can return.
            if (d.isVisible())
                d.CancelButton()->click();
        };
        return TDlgGraphicsFontChars::Execute(font);
    }
    // Looks for the name without its folder, and with exact case. Cells without an info are passed
    // over, and an unknown name is reported as a failure of the test.
    static TFraGraphicFontFile* FileCell(TDlgGraphicsFontChars& d, const QString& name)
    {
        for (TFraGraphicFontFile* cell : d.FileCells())
            if (cell->Info() && QFileInfo(cell->Info()->FileName()).fileName() == name)
                return cell;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }
    // The same slot number leads to the cell in the dialog and to the glyph in the font, so the
    // tests can compare both by character.
    static TFraGraphicFontChar* CharCell(TDlgGraphicsFontChars& d, QChar ch) { return d.CharCell(GraphicCharSlot(ch)); }
    // Selects a picture cell with the mouse and types a character, as the user does.
    static void Type(TFraGraphicFontFile* cell, const QString& ch)
    {
        // The click selects the cell first, because the typed character is assigned to the picture
        // that is selected.
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::keyClicks(cell, ch);
    }

    // Members are destroyed from the last to the first: the hook is removed, then the folder
    // deleted, and the pool guard goes at the end.
    PoolGuard Guard;
    QTemporaryDir Folder;
    QString SavedPath;
    TScript Script;
};

} // namespace

TEST(PictureScan, TakesPicturesOnlySortedIgnoringCase)
{
    QTemporaryDir dir;
    WritePng(dir.path(), "a.png", 10, 10, qRgb(1, 2, 3));
    WriteFile(dir.path(), "B.JPG", Jpeg(10, 10));
    WriteFile(dir.path(), "notiz.txt", "Text");
    // Holds a real PNG and is still left out: the scan goes by the whole ending of the name, and
    // parts such as "jp" or "mf" are not enough.
    WritePng(dir.path(), "halb.jp", 10, 10, qRgb(1, 2, 3));
    WriteFile(dir.path(), "halb.mf", "x");
    // A leading dot hides a file from the scan. The folder made below has a picture's ending and
    // must not be taken for a file.
    WritePng(dir.path(), ".versteckt.png", 10, 10, qRgb(1, 2, 3));
    QDir().mkpath(dir.path() + "/unter.png");
    TGraphicsFontCharsInfos infos;
    ASSERT_TRUE(infos.ScanFolder(dir.path()));
    ASSERT_EQ(infos.GetCount(), 2);
    // Sorting by character codes would put "B.JPG" first, since capital letters come before small
    // ones.
    EXPECT_EQ(QFileInfo(infos.GetItem(0)->FileName()).fileName(), "a.png");
    EXPECT_EQ(QFileInfo(infos.GetItem(1)->FileName()).fileName(), "B.JPG");
    // The search ignores case too: "b.jpg" finds "B.JPG".
    EXPECT_EQ(infos.FindByFileName(dir.path() + "/b.jpg"), 1);
    EXPECT_EQ(infos.FindByFileName(dir.path() + "/c.jpg"), -1);
    // Thumbnails: 100 x 100, made once; a file that does not decode gets none.
    EXPECT_TRUE(infos.GetItem(1)->LoadThumbnail());
    // The answer tells whether a thumbnail was made by this call, so it is false once there is
    // one.
    EXPECT_FALSE(infos.GetItem(1)->LoadThumbnail());
    ASSERT_NE(infos.GetItem(1)->GetThumbnail(), nullptr);
    // The ending is enough for the scan, which does not look inside; the failure shows when the
    // thumbnail is loaded.
    WriteFile(dir.path(), "c.png", "kein Bild");
    ASSERT_TRUE(infos.ScanFolder(dir.path()));
    // A new scan replaces the old list: a, B and c give three entries, not the two old ones and
    // three more.
    ASSERT_EQ(infos.GetCount(), 3);
    EXPECT_FALSE(infos.GetItem(2)->LoadThumbnail());
    EXPECT_TRUE(infos.GetItem(2)->ThumbnailFailed());
    QTemporaryDir empty;
    // No pictures means false, and the entries of the previous folder are cleared all the same.
    EXPECT_FALSE(infos.ScanFolder(empty.path()));
    EXPECT_EQ(infos.GetCount(), 0);
}

TEST_F(PictureAssignment, TypedCharactersKeepTheirCase)
{
    WritePng(Folder.path(), "bild.png", 20, 30, qRgb(0, 0, 250));
    TGraphicFont font;
    const bool taken = Run(font, [&](TDlgGraphicsFontChars& d) {
        // Nothing has been assigned yet, so there is nothing to take over.
        EXPECT_FALSE(d.OkButton()->isEnabled());
        ASSERT_EQ(d.FileCells().size(), 1u);
        TFraGraphicFontFile* cell = FileCell(d, "bild.png");
        Type(cell, "b");
        EXPECT_TRUE(CharCell(d, 'b')->ShowsPicture());
        EXPECT_FALSE(CharCell(d, 'B')->ShowsPicture());
        EXPECT_FALSE(CharCell(d, 'A')->ShowsPicture());
        EXPECT_EQ(cell->AssignedChar(), QChar('b'));
        // Green marks a picture that comes from a file in the shown folder; one from elsewhere has
        // a blue frame, as the next test shows.
        EXPECT_EQ(CharCell(d, 'b')->FrameColor(), QColor(0, 0x80, 0));
        EXPECT_TRUE(d.OkButton()->isEnabled());
        // Characters outside the set are ignored.
        Type(cell, "~");
        d.OkButton()->click();
    });
    EXPECT_TRUE(taken);
    ASSERT_NE(font.Glyph(GraphicCharSlot('b')), nullptr);
    // A glyph taken from the dialog is marked as changed in the font.
    EXPECT_TRUE(font.Glyph(GraphicCharSlot('b'))->Changed);
    EXPECT_EQ(font.Glyph(GraphicCharSlot('B')), nullptr);
    EXPECT_EQ(font.GlyphCount(), 1);
    EXPECT_EQ(OptGSPath, Folder.path() + "/") << "the folder is remembered";
}

TEST_F(PictureAssignment, MovingAOntoALeavesAEmpty)
{
    TGraphicFont font;
    font.SetGlyph(GraphicCharSlot('A'), Glyph(20, 20, qRgb(200, 0, 0)));
    font.SetGlyph(GraphicCharSlot('Z'), Glyph(20, 20, qRgb(0, 200, 0)));
    // Slot 0 is "A". The bytes are kept here because the slot will be empty after the move.
    const QByteArray picture = font.Glyph(0)->PictureData();
    const bool taken = Run(font, [&](TDlgGraphicsFontChars& d) {
        TFraGraphicFontChar* a = CharCell(d, 'A');
        TFraGraphicFontChar* small = CharCell(d, 'a');
        EXPECT_EQ(a->FrameColor(), QColor(0, 0, 0xFF)) << "a picture from elsewhere";
        EXPECT_EQ(small->FrameColor(), QColor(0x80, 0x80, 0x80));
        // The target comes first, the source second. Dropping a character cell moves its picture;
        // the source keeps nothing.
        d.DropOn(*small, a);
        EXPECT_FALSE(a->ShowsPicture());
        EXPECT_TRUE(small->ShowsPicture());
        d.OkButton()->click();
    });
    EXPECT_TRUE(taken);
    EXPECT_EQ(font.Glyph(GraphicCharSlot('A')), nullptr);
    ASSERT_NE(font.Glyph(GraphicCharSlot('a')), nullptr);
    // The same bytes as before: the move does not encode the picture again.
    EXPECT_EQ(font.Glyph(GraphicCharSlot('a'))->PictureData(), picture);
    ASSERT_NE(font.Glyph(GraphicCharSlot('Z')), nullptr) << "untouched cells leave their slots";
}

TEST_F(PictureAssignment, NoToTheWarningChangesNothingAndVerwerfenAsks)
{
    WritePng(Folder.path(), "neu.png", 20, 30, qRgb(0, 0, 250));
    TGraphicFont font;
    font.SetGlyph(GraphicCharSlot('C'), Glyph(20, 20, qRgb(200, 0, 0)));
    const QByteArray old = font.Glyph(GraphicCharSlot('C'))->PictureData();
    const bool taken = Run(font, [&](TDlgGraphicsFontChars& d) {
        TFraGraphicFontFile* file = FileCell(d, "neu.png");
        // Has to be set before the drop, because the question is asked and answered inside DropOn.
        Script.Replies["Warnung!"] = mrNo;
        d.SelectFile(file);
        d.DropOn(*CharCell(d, 'C'), file);
        ASSERT_EQ(Script.Titles(), QStringList{"Warnung!"});
        EXPECT_TRUE(Script.Messages[0].contains("Für das Zeichen \"C\" gibt es bereits eine Grafik!"));
        EXPECT_FALSE(d.Changed());
        EXPECT_TRUE(file->AssignedChar().isNull());
        EXPECT_FALSE(d.OkButton()->isEnabled());
        // Without a change "Verwerfen" closes at once; after one it asks.
        Script.Replies["Warnung!"] = mrYes;
        d.DropOn(*CharCell(d, 'C'), file);
        EXPECT_TRUE(d.Changed());
        Script.Replies["Verwerfen?"] = mrNo;
        d.CancelButton()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Script.Titles().last(), "Verwerfen?");
        Script.Replies["Verwerfen?"] = mrYes;
        d.CancelButton()->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Discarding makes Execute answer false, and the font still has the old picture of "C"
    // although the dialog showed the new one.
    EXPECT_FALSE(taken);
    ASSERT_NE(font.Glyph(GraphicCharSlot('C')), nullptr);
    EXPECT_EQ(font.Glyph(GraphicCharSlot('C'))->PictureData(), old);
}

TEST_F(PictureAssignment, DeletingAndUnreadablePictures)
{
    WriteFile(Folder.path(), "kaputt.png", "kein Bild");
    TGraphicFont font;
    font.SetGlyph(GraphicCharSlot('D'), Glyph(20, 20, qRgb(200, 0, 0)));
    const bool taken = Run(font, [&](TDlgGraphicsFontChars& d) {
        TFraGraphicFontFile* broken = FileCell(d, "kaputt.png");
        EXPECT_FALSE(broken->HasThumbnail());
        EXPECT_TRUE(broken->Info()->ThumbnailFailed()) << "tried with the visible ones: stays \"?\"";
        // An unreadable file brings a message and no assignment, and "E" stays empty.
        d.DropOn(*CharCell(d, 'E'), broken);
        EXPECT_EQ(Script.Titles(), QStringList{"Fehlerhafte Grafik!"});
        EXPECT_FALSE(CharCell(d, 'E')->ShowsPicture());
        TImgButton* remove = CharCell(d, 'D')->DeleteButton();
        ASSERT_TRUE(remove->isVisible());
        remove->click();
        EXPECT_FALSE(CharCell(d, 'D')->ShowsPicture());
        // Deleting is a change as well, so "OK" becomes available without a picture having been
        // assigned.
        EXPECT_TRUE(d.OkButton()->isEnabled());
        d.OkButton()->click();
    });
    EXPECT_TRUE(taken);
    // "D" was deleted and "E" was refused, so the font ends without glyphs.
    EXPECT_EQ(font.GlyphCount(), 0);
}

TEST_F(PictureAssignment, AFolderWithoutPicturesEmptiesThePictureBox)
{
    WritePng(Folder.path(), "x.png", 20, 30, qRgb(0, 0, 250));
    QTemporaryDir empty;
    TGraphicFont font;
    Run(font, [&](TDlgGraphicsFontChars& d) {
        EXPECT_EQ(d.FileCells().size(), 1u);
        d.FolderTree()->SetDirectory(empty.path() + "/");
        // Gives the event loop time to handle the change of folder before the cells are checked.
        QTest::qWait(50);
        EXPECT_EQ(d.CurrentFolder(), empty.path() + "/");
        EXPECT_TRUE(d.FileCells().empty());
    });
}

TEST_F(PictureAssignment, VisibleThumbnailsComeFirstTheRestInTheBackground)
{
    for (int i = 0; i < 40; ++i)
        WritePng(Folder.path(), QString("p%1.png").arg(i, 2, 10, QChar('0')), 12, 12, qRgb(i * 5, 0, 0));
    TGraphicFont font;
    Run(font, [&](TDlgGraphicsFontChars& d) {
        ASSERT_EQ(d.FileCells().size(), 40u);
        const auto& cells = d.FileCells();
        EXPECT_TRUE(cells.front()->HasThumbnail());
        // Forty pictures do not fit into the box, so the last cell is out of view and its
        // thumbnail has to wait.
        EXPECT_FALSE(cells.back()->IsInView());
        EXPECT_FALSE(cells.back()->HasThumbnail()) << "not yet";
        EXPECT_TRUE(d.Loading());
        // Waits at most 200 times 25 ms, five seconds, and stops as soon as the last thumbnail is
        // there. The background loading goes on during these waits.
        for (int i = 0; i < 200 && !cells.back()->HasThumbnail(); ++i)
            QTest::qWait(25);
        EXPECT_TRUE(cells.back()->HasThumbnail());
        // The layout: six a row.
        EXPECT_EQ(cells[7]->pos(), QPoint(TFraGraphicFontFile::CellWidth, TFraGraphicFontFile::CellHeight));
        // "I" is the ninth character and starts the second row, so eight stand in a row here, with
        // a margin of 4.
        EXPECT_EQ(CharCell(d, 'I')->pos(), QPoint(4, 4 + TFraGraphicFontChar::CellHeight));
    });
}

TEST_F(PictureAssignment, APictureIsDraggedOntoACharacterWithTheMouse)
{
    WritePng(Folder.path(), "maus.png", 20, 30, qRgb(0, 0, 250));
    TGraphicFont font;
    font.SetGlyph(GraphicCharSlot('B'), Glyph(20, 20, qRgb(200, 0, 0)));
    const bool taken = Run(font, [&](TDlgGraphicsFontChars& d) {
        // The dialog is made large enough for both boxes, and its layout is finished before
        // positions are worked out from it.
        d.resize(1300, 900);
        QCoreApplication::processEvents();
        TFraGraphicFontFile* file = FileCell(d, "maus.png");
        TFraGraphicFontChar* target = CharCell(d, 'C');
        const QPoint from = file->rect().center();
        // The cell that was pressed goes on receiving the moves and the release, so the target's
        // centre is given in that cell's own coordinates, even though it lies outside it.
        const QPoint to = file->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mousePress(file, Qt::LeftButton, {}, from);
        EXPECT_TRUE(file->Selected());
        // A short move starts the drag before the jump to the target.
        QTest::mouseMove(file, from + QPoint(10, 10));
        QTest::mouseMove(file, to);
        QTest::mouseRelease(file, Qt::LeftButton, {}, to);
        EXPECT_TRUE(target->ShowsPicture());
        EXPECT_EQ(file->AssignedChar(), QChar('C'));
        // The character cell "B" dragged onto "C": asks, then "C" takes B's picture and B is empty.
        Script.Replies["Warnung!"] = mrYes;
        TFraGraphicFontChar* b = CharCell(d, 'B');
        const QPoint bFrom = b->rect().center();
        const QPoint bTo = b->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mousePress(b, Qt::LeftButton, {}, bFrom);
        QTest::mouseMove(b, bFrom + QPoint(10, 10));
        QTest::mouseMove(b, bTo);
        QTest::mouseRelease(b, Qt::LeftButton, {}, bTo);
        // A single question: "C" was still empty at the first drop, and that one went through
        // without asking.
        EXPECT_EQ(Script.Titles(), QStringList{"Warnung!"});
        EXPECT_FALSE(b->ShowsPicture());
        EXPECT_TRUE(file->AssignedChar().isNull()) << "the file lost its character with the picture it gave";
        d.OkButton()->click();
    });
    EXPECT_TRUE(taken);
    EXPECT_EQ(font.Glyph(GraphicCharSlot('B')), nullptr);
    ASSERT_NE(font.Glyph(GraphicCharSlot('C')), nullptr);
    // "C" holds exactly the bytes that "B" had, and not those of the file dropped on it before.
    EXPECT_EQ(font.Glyph(GraphicCharSlot('C'))->PictureData(), SolidPng(20, 20, qRgb(200, 0, 0)));
}
