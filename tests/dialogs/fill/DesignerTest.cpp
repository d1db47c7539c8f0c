// The pattern fill designer on an area field's fill: "Verwerfen" after changes everywhere leaves
// the fill's objects and bytes as they were, the write-back in place or by replacement, the pages
// a fill opens on, the element fill page by pattern kind, and the structure overlay.
#include "FillTestSupport.h"
#include "PictureBytes.h"
#include "base/Basics.h"
#include "controls/CheckPageControl.h"
#include "controls/GPHatchStyleBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraFuellung.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <new>

using namespace FillTest;

namespace {

// Opens the fill designer on the fixture's fill and checks what comes back. A test prepares Fill,
// hands OnDesigner a script that plays the user, and then calls Run, which opens the modal
// designer and returns when the script has closed it: true for Apply, false for discarding or
// closing. The designer edits working copies, one for each pattern and tile kind, and Apply writes
// the active ones back. Results are compared by serialised bytes for content and by address for
// whether an object was kept, replaced or is a shared empty one. The structure pool and folder are
// shared state that some tests clear or redirect.
class Designer : public FillFixture {
protected:
    // Clicks the real button, so that the designer's own write-back runs.
    void Apply(TDlgFuellung& d) { QTest::mouseClick(d.ApplyButton(), Qt::LeftButton); }
    void Discard(TDlgFuellung& d) { QTest::mouseClick(d.DiscardButton(), Qt::LeftButton); }
    // Returns once the designer has closed, so each script must end by applying, discarding or
    // rejecting; otherwise the modal loop goes on.
    bool Run() { return TDlgFuellung::Execute(&Fill()); }
};

} // namespace

TEST_F(Designer, DiscardAfterChangesEverywhereLeavesTheFillUntouched)
{
    // The pools are filled first, so that the texture button has something to choose and the
    // structure grid has a cell to select.
    AddTextures();
    Strukturen().AddFile(WritePng(Files.path(), "Leinen.png", 0xFFEEDDCC));
    Fill().Active = true;
    Fill().SetBlending(TFillBlending(bfHorz, 0xFF010203, 0xFF040506));
    Fill().SetSecondHatch(TFillHatch());
    Fill().SetPattern(TPatternFlower::CreateCopy(NoPattern()).get());
    const QByteArray before = FillBytes();
    // Equal bytes would also result from swapping an object for an equal copy, so the addresses
    // are kept as well.
    const TFillBasic* base = &Fill().BaseFill();
    const TFillBasic* second = &Fill().SecondFill();
    const TPatternBasic* pattern = &Fill().Pattern();
    const TStruktur* structure = Fill().Structure();

    OnDesigner([](TDlgFuellung& d) {
        for (TFraFuellung* frame : {d.BackgroundFrame(), d.ElementFrame()}) {
            // The frame's page must be in front before its buttons are clicked, as a mouse click
            // is meant for a visible control.
            d.FillPages()->SetActivePage(frame == d.BackgroundFrame() ? d.BackgroundPage() : d.ElementPage());
            // The gradient comes last and stays chosen, so the hatch colour set below is an edit
            // to a kind that is not the active one.
            for (int kind : {fkHatch, fkTexture, fkBlending}) {
                QTest::mouseClick(frame->KindButton(kind), Qt::LeftButton);
                EXPECT_EQ(frame->Kind(), kind);
            }
            frame->Gradient()->SetColor1(0x0000FF00);
            frame->HatchForeground()->SetARGB(0xFFFF00FF);
        }
        for (int kind = 0; kind < 10; ++kind) {
            d.PatternPages()->SetActivePage(d.PatternPage(kind));
            EXPECT_EQ(d.PatternKind(), kind);
        }
        for (int tile = 0; tile < 6; ++tile) {
            d.TilePages()->SetActivePage(d.TilePage(tile));
            // The six tile kinds keep separate working copies, and a change is made in each of
            // them.
            d.Tile(tile).GapWidth = 33;
        }
        d.Flower().PetalCount = 17;
        d.Star().SetCorners(9);
        // Inverts whatever state the fill opened with, so this is a change in either case.
        d.StructurePanel()->SetChecked(!d.StructurePanel()->Checked());
        d.StructureGrid()->setCurrentCell(0, 0);
        EXPECT_NE(d.Structure(), &NoStructure());
        QTest::mouseClick(d.DiscardButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(Run());
    // Shows that the script really ran; a false from Run alone would not prove that the designer
    // had opened.
    EXPECT_EQ(DesignerRuns, 1);
    EXPECT_EQ(FillBytes(), before);
    EXPECT_EQ(&Fill().BaseFill(), base);
    EXPECT_EQ(&Fill().SecondFill(), second);
    EXPECT_EQ(&Fill().Pattern(), pattern);
    EXPECT_EQ(Fill().Structure(), structure);

    // The close box too.
    OnDesigner([](TDlgFuellung& d) {
        QTest::mouseClick(d.BackgroundFrame()->KindButton(fkNone), Qt::LeftButton);
        // reject takes the way of the close box, past the discard button, and must restore just as
        // much.
        d.reject();
    });
    EXPECT_FALSE(Run());
    EXPECT_EQ(FillBytes(), before);
    EXPECT_EQ(&Fill().BaseFill(), base);
}

TEST_F(Designer, AGradientIsAssignedInPlaceOrReplacesAnotherKind)
{
    Fill().SetBlending(TFillBlending(bfHorz, 0xFF010203, 0xFF040506));
    const TFillBasic* gradient = &Fill().BaseFill();
    OnDesigner([this](TDlgFuellung& d) {
        EXPECT_TRUE(d.BackgroundFrame()->KindButton(fkBlending)->isChecked());
        d.BackgroundFrame()->Gradient()->SetColor1(0x0000FF00);
        Apply(d);
    });
    EXPECT_TRUE(Run());
    // The kind is unchanged, so the new values go into the existing object and its address stays.
    EXPECT_EQ(&Fill().BaseFill(), gradient);
    // The colour was given as 0x0000FF00 without alpha and is stored opaque, as 0xFF00FF00.
    EXPECT_EQ(static_cast<const TFillBlending&>(Fill().BaseFill()).Blend.Color1, 0xFF00FF00u);

    AddTextures();
    Fill().SetTexture(*TFillTexture::CreateByName("Rot"));
    const TFillBasic* texture = &Fill().BaseFill();
    OnDesigner([this](TDlgFuellung& d) {
        EXPECT_EQ(d.BackgroundFills().Kind, fkTexture);
        QTest::mouseClick(d.BackgroundFrame()->KindButton(fkBlending), Qt::LeftButton);
        Apply(d);
    });
    EXPECT_TRUE(Run());
    // A gradient cannot be written into a texture object, so the base fill is replaced by a new
    // one.
    EXPECT_NE(&Fill().BaseFill(), texture);
    EXPECT_EQ(Fill().BaseFill().Kind, fkBlending);
    // The default gradient, as the candidate was made for a texture base.
    EXPECT_EQ(static_cast<const TFillBlending&>(Fill().BaseFill()).Blend.Kind, TBlendInfo().Kind);

    // "Keine" leaves the shared empty fill.
    OnDesigner([this](TDlgFuellung& d) {
        QTest::mouseClick(d.BackgroundFrame()->KindButton(fkNone), Qt::LeftButton);
        Apply(d);
    });
    EXPECT_TRUE(Run());
    // Compared by address: no fill is stored as the one shared empty object, not as a new object
    // of that kind.
    EXPECT_EQ(&Fill().BaseFill(), &EmptyFill());
}

TEST_F(Designer, ApplyWithoutChangesLeavesTheRecordAsItWas)
{
    AddTextures();
    Strukturen().AddFile(WritePng(Files.path(), "Leinen.png", 0xFFEEDDCC));
    struct TCase {
        const char* Name;
        std::function<void(TFillInfo&)> Make;
    };
    // The cases run one after another on the same fill, so a later one starts from what the
    // earlier ones left: the overlay switched off in the first is still off in the second.
    const TCase cases[] = {
        {"gradient and flowers, overlay off",
         [](TFillInfo& f) {
             f.SetBlending(TFillBlending(bfHorz, 0xFF010203, 0xFF040506));
             f.SetPattern(TPatternFlower::CreateCopy(NoPattern()).get());
             f.UseStructure = false;
         }},
        {"texture and hatched stripes",
         [](TFillInfo& f) {
             f.SetTexture(*TFillTexture::CreateByName("Rot"));
             f.SetSecondHatch(TFillHatch());
             f.SetPattern(TPatternStripes::CreateCopy(NoPattern()).get());
         }},
        {"overlay on with its structure",
         [](TFillInfo& f) {
             f.UseStructure = true;
             f.SetStructure(Strukturen().Items(0));
             f.SetPattern(TPatternTiles::CreateWithTile(TPatternTileAchteck()).get());
         }},
    };
    for (const TCase& c : cases) {
        c.Make(Fill());
        // Taken after Make, so that the comparison covers the designer's write-back and not the
        // preparation.
        const QByteArray before = FillBytes();
        OnDesigner([](TDlgFuellung& d) { QTest::mouseClick(d.ApplyButton(), Qt::LeftButton); });
        EXPECT_TRUE(Run()) << c.Name;
        EXPECT_EQ(FillBytes(), before) << c.Name;
    }
}

TEST_F(Designer, AParquetFillOpensOnItsTilePageWithDefaultsElsewhere)
{
    TPatternTileParkett parquet;
    // 21 marks the loaded tile, so that it can be told from the defaults the other tile pages must
    // show.
    parquet.GapWidth = 21;
    Fill().SetPattern(TPatternTiles::CreateWithTile(parquet).get());
    OnDesigner([](TDlgFuellung& d) {
        EXPECT_EQ(d.PatternPages()->ActivePage(), d.PatternPage(pkTiles));
        EXPECT_EQ(d.PatternPages()->ActivePage()->Caption(), "Kacheln");
        EXPECT_EQ(d.TilePages()->ActivePage()->Caption(), "Parkettverband");
        EXPECT_EQ(d.TileKind(), tkParkett);
        // With the tile patterns open the help number follows the tile page: 1008 here and 1011
        // after the change to tkSechseck.
        EXPECT_EQ(d.HelpContext(), 1008);
        EXPECT_EQ(d.Tile(tkParkett).GapWidth, 21);
        EXPECT_EQ(d.Tile(tkRechteck).GapWidth, TPatternTileRechteck().GapWidth);
        EXPECT_EQ(d.Tile(tkParkett).Kind(), tkParkett);
        EXPECT_EQ(d.Tile(tkAchteck).Kind(), tkAchteck);
        EXPECT_TRUE(d.ElementPage()->TabVisible());
        // Another tile kind is written as a tile pattern of that kind.
        d.TilePages()->SetActivePage(d.TilePage(tkSechseck));
        EXPECT_EQ(d.HelpContext(), 1011);
        d.Tile(tkSechseck).GapWidth = 44;
        QTest::mouseClick(d.ApplyButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(Run());
    const auto& tiles = static_cast<const TPatternTiles&>(Fill().Pattern());
    // Stops the test before Tile is read through the cast if the pattern is of another kind.
    ASSERT_EQ(tiles.Kind(), pkTiles);
    EXPECT_EQ(tiles.Tile->Kind(), tkSechseck);
    EXPECT_EQ(tiles.Tile->GapWidth, 44);
}

TEST_F(Designer, FlowersStarsFlowersWritesOnlyTheFlowers)
{
    auto flower = TPatternFlower::CreateCopy(NoPattern());
    // 12 is the loaded value and 15 the edited one, so each check shows which state it sees.
    flower->PetalCount = 12;
    Fill().SetPattern(flower.get());
    OnDesigner([](TDlgFuellung& d) {
        EXPECT_EQ(d.PatternKind(), pkFlower);
        EXPECT_EQ(d.Flower().PetalCount, 12);
        // The fill holds no star, so the star page starts from the defaults of a new TPatternStar.
        EXPECT_EQ(d.Star().Corners(), TPatternStar().Corners());
        d.Flower().PetalCount = 15;
        d.PatternPages()->SetActivePage(d.PatternPage(pkStar));
        // The star's edit stays in its own working copy and is dropped, because the flower page is
        // in front when Apply is clicked.
        d.Star().SetCorners(5);
        d.PatternPages()->SetActivePage(d.PatternPage(pkFlower));
        // Going to the star page and back must not load the flower from the fill again, which
        // would bring back 12.
        EXPECT_EQ(d.Flower().PetalCount, 15);
        QTest::mouseClick(d.ApplyButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(Run());
    ASSERT_EQ(Fill().Pattern().Kind(), pkFlower);
    EXPECT_EQ(static_cast<const TPatternFlower&>(Fill().Pattern()).PetalCount, 15);

    // "Ohne Muster" stores the shared no-pattern object.
    OnDesigner([](TDlgFuellung& d) {
        d.PatternPages()->SetActivePage(d.PatternPage(pkNone));
        QTest::mouseClick(d.ApplyButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(Run());
    // As with the empty base fill, the shared object itself is expected and not a copy.
    EXPECT_EQ(&Fill().Pattern(), &NoPattern());
}

TEST_F(Designer, TheElementFillPageShowsForElementPatternsAndTilesOnly)
{
    OnDesigner([](TDlgFuellung& d) {
        // A fill without pattern opens on "Ohne Muster" without the element page.
        EXPECT_EQ(d.PatternPages()->ActivePage(), d.PatternPage(pkNone));
        EXPECT_FALSE(d.ElementPage()->TabVisible());
        // Both tables are indexed by pattern kind. The element page belongs to kinds 1 to 4 and 7,
        // so for kind 5 it has to disappear.
        const bool expected[10] = {false, true, true, true, true, false, false, true, false, false};
        const int help[10] = {1000, 1003, 1013, 1012, 1014, 1015, 1004, 1010, 1017, 1016};
        for (int kind = 0; kind < 10; ++kind) {
            d.PatternPages()->SetActivePage(d.PatternPage(kind));
            EXPECT_EQ(d.ElementPage()->TabVisible(), expected[kind]) << kind;
            EXPECT_EQ(d.HelpContext(), help[kind]) << kind;
        }
        // Leaving for stripes while the element page is active shows the background page.
        d.PatternPages()->SetActivePage(d.PatternPage(pkFlower));
        // The element page is brought to the front on purpose: the change to stripes hides its
        // tab, and a hidden page must not stay active.
        d.FillPages()->SetActivePage(d.ElementPage());
        d.PatternPages()->SetActivePage(d.PatternPage(pkStripes));
        EXPECT_EQ(d.FillPages()->ActivePage(), d.BackgroundPage());
        QTest::mouseClick(d.DiscardButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(Run());
    // The checks sit inside the script, so they count for something only if it ran.
    EXPECT_EQ(DesignerRuns, 1);
}

TEST_F(Designer, AnEmptyStructurePoolShowsTheMessageAndStoresNoStructure)
{
    // An empty pool makes the message take the place of the grid.
    Strukturen().Clear();
    Fill().UseStructure = false;
    OnDesigner([](TDlgFuellung& d) {
        EXPECT_TRUE(d.StructureGrid()->isHidden());
        EXPECT_FALSE(d.NoStructuresText()->isHidden());
        EXPECT_EQ(d.NoStructuresText()->text(), "Es wurden keine Strukturen gefunden bzw. geladen!");
        EXPECT_EQ(d.Structure(), &NoStructure());
        // The overlay can be switched on without a structure: the flag is stored, and the
        // structure remains the shared NoStructure object.
        d.StructurePanel()->SetChecked(true);
        QTest::mouseClick(d.ApplyButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Fill().UseStructure);
    EXPECT_EQ(Fill().Structure(), &NoStructure());
}

TEST_F(Designer, AStructureAddedTwiceIsCopiedUnderAFreeName)
{
    Strukturen().Clear();
    // StructureDir is global, so the old value is kept here and put back at the end for the tests
    // that follow.
    const QString saved = StructureDir;
    QTemporaryDir shared;
    // The folder is not created here; the designer has to make it when it copies the first file.
    StructureDir = shared.path() + "/Strukturen/";
    const QString source = WritePng(Files.path(), "Korn.png", 0xFF808080);
    int added = 0;
    const auto chooser = TDlgFuellung::ChooseStructureFile;
    // Stands in for the file dialog. It captures locals of this test by reference, so the old
    // chooser must be back before they go.
    TDlgFuellung::ChooseStructureFile = [&](QWidget*) {
        ++added;
        return source;
    };
    TStruktur* second = nullptr;
    OnDesigner([&](TDlgFuellung& d) {
        EXPECT_FALSE(d.NoStructuresText()->isHidden());
        // The add button works only while the overlay is on.
        EXPECT_FALSE(d.StructureAddButton()->isEnabled());
        d.StructurePanel()->SetChecked(true);
        QTest::mouseClick(d.StructureAddButton(), Qt::LeftButton);
        EXPECT_TRUE(d.NoStructuresText()->isHidden());
        EXPECT_FALSE(d.StructureGrid()->isHidden());
        // The same source a second time: the name Korn.png is taken in the folder, so the copy
        // gets another one and the grid a second column.
        QTest::mouseClick(d.StructureAddButton(), Qt::LeftButton);
        second = d.Structure();
        EXPECT_EQ(d.StructureGrid()->columnCount(), 2);
        // The cell carries the address of its structure as a number in the user role, which ties
        // the selected column to the pool entry.
        EXPECT_EQ(d.StructureGrid()->item(0, d.StructureGrid()->currentColumn())->data(Qt::UserRole).value<quintptr>(),
                  reinterpret_cast<quintptr>(second));
        d.StructurePanel()->SetChecked(true);
        QTest::mouseClick(d.ApplyButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(Run());
    EXPECT_EQ(added, 2);
    const QStringList files = QDir(StructureDir).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 2) << files.join(",").toStdString();
    EXPECT_TRUE(files.contains("Korn.png"));
    ASSERT_NE(second, nullptr);
    // The name chosen for the second copy is left open; it has to differ from the first and exist
    // in the folder.
    EXPECT_NE(second->Name, "Korn.png");
    EXPECT_TRUE(files.contains(second->Name)) << second->Name.toStdString();
    EXPECT_EQ(Fill().Structure(), second);

    // A file inside the structures folder is used where it lies; an unreadable one adds nothing.
    TDlgFuellung::ChooseStructureFile = [&](QWidget*) { return StructureDir + "Korn.png"; };
    OnDesigner([&](TDlgFuellung& d) {
        // The applied structure and overlay are back on reopening, so the add button is enabled
        // without another click.
        EXPECT_EQ(d.Structure(), second);
        EXPECT_TRUE(d.StructurePanel()->Checked());
        QTest::mouseClick(d.StructureAddButton(), Qt::LeftButton);
        TDlgFuellung::ChooseStructureFile = [&](QWidget*) { return Files.path() + "/fehlt.png"; };
        QTest::mouseClick(d.StructureAddButton(), Qt::LeftButton);
        // The two copies plus the file already in the folder make 3 columns, although that file is
        // listed once before; the missing file adds none.
        EXPECT_EQ(d.StructureGrid()->columnCount(), 3);
        QTest::mouseClick(d.DiscardButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(Run());
    // Still two files, as a source that lies in the folder is not copied into it again.
    EXPECT_EQ(QDir(StructureDir).entryList(QDir::Files).size(), 2);
    EXPECT_GE(OtherWindows, 1); // the error message of the missing file
    TDlgFuellung::ChooseStructureFile = chooser;
    StructureDir = saved;
}

// A structure file the pool turns away leaves no copy in the structures folder, nor the folder
// when it was made for the copy, and is not added; the user reads which file and why (a picture too
// large to decode by its size in pixels), without the advice to end the program that unexpected
// faults get. A refused file that lay in the folder before stays there. Memory running out while
// the file is read is such a fault: it is reported as one, and leaves nothing behind either.
TEST_F(Designer, ARefusedStructureFileLeavesNoCopyBehind)
{
    Strukturen().Clear();
    const QString saved = StructureDir;
    QTemporaryDir shared;
    const QString folder = shared.path() + "/Strukturen/";
    // Neither Neu nor Strukturen exists, so a refused copy has two levels of folders to take away
    // again.
    const QString newFolder = shared.path() + "/Neu/Strukturen/";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Writes the bytes and then sets the length, so a huge file needs no huge buffer: resize
    // extends it past the few bytes written.
    const auto writeFile = [](const QString& path, const QByteArray& bytes, qint64 size) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        EXPECT_TRUE(file.resize(size));
    };
    const QString tooLarge = Files.path() + "/Riesig.png";
    // 64 << 20 is 67108864, so the file is one byte longer than 64 MiB. It starts with the PNG
    // signature, but the expected reason is its size.
    writeFile(tooLarge, "\x89PNG\r\n\x1a\n", (qint64(64) << 20) + 1);
    const QString text = Files.path() + "/Notiz.png";
    writeFile(text, "kein Bild!", 10);
    const QString inFolder = folder + "Kaputt.png";
    // Put into the folder beforehand, this broken file must survive each refusal, including its
    // own.
    writeFile(inFolder, "GIF89a", 6);
    // The file itself is small; 8500 by 8500, or 72.25 million pixels, is what it declares, so the
    // refusal has to come from the picture's dimensions and not from the file length.
    const QByteArray hugeBytes = PictureBytes::JpegDeclaring(8500, 8500);
    const QString huge = Files.path() + "/Riesenbild.jpg";
    writeFile(huge, hugeBytes, hugeBytes.size());
    // 16 by 16 pixels are far from any size refusal, so the row gets as far as the read that runs
    // out of memory.
    const QByteArray smallBytes = PictureBytes::JpegDeclaring(16, 16);
    const QString small = Files.path() + "/Knapp.jpg";
    writeFile(small, smallBytes, smallBytes.size());
    const struct {
        QString File;
        const char* Reason; // nullptr: memory runs out while the file is read
        QString Folder;
    } rows[] = {
        {tooLarge, "ist zu groß", folder},
        {text, "enthält kein Bild", folder},
        {Files.path() + "/fehlt.png", "konnte nicht", folder},
        {inFolder, "enthält kein Bild", folder},
        {huge, "ist zu groß: 8.500 × 8.500 Pixel", folder},
        {text, "enthält kein Bild", newFolder},
        {Files.path() + "/fehlt.png", "konnte nicht", newFolder},
        {small, nullptr, folder},
        {small, nullptr, newFolder},
    };
    const auto chooser = TDlgFuellung::ChooseStructureFile;
    for (const auto& row : rows) {
        SCOPED_TRACE((row.File + " into " + row.Folder).toStdString());
        StructureDir = row.Folder;
        // Cleared for each row, because exactly one message is expected and its title and text are
        // read at index 0.
        OtherWindows = 0;
        OtherTitles.clear();
        OtherTexts.clear();
        if (!row.Reason)
            ChosenPictureRead = [](const QString&) { throw std::bad_alloc(); };
        TDlgFuellung::ChooseStructureFile = [&](QWidget*) { return row.File; };
        OnDesigner([&](TDlgFuellung& d) {
            // The add button is disabled while the overlay is off.
            d.StructurePanel()->SetChecked(true);
            QTest::mouseClick(d.StructureAddButton(), Qt::LeftButton);
            EXPECT_FALSE(d.NoStructuresText()->isHidden());
            EXPECT_EQ(d.Structure(), &NoStructure());
            QTest::mouseClick(d.DiscardButton(), Qt::LeftButton);
        });
        EXPECT_FALSE(Run());
        // Reset before the next row, as the hook would otherwise throw for files that are to fail
        // for their own reason.
        ChosenPictureRead = nullptr;
        EXPECT_EQ(Strukturen().Count(), 0);
        // Checked for the rows with the new folder too: nothing may be written to the old one by
        // mistake.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Kaputt.png"});
        EXPECT_FALSE(QFileInfo::exists(shared.path() + "/Neu")) << "the folders made for the copy are gone";
        // An ASSERT, since the lines below read element 0 of the lists.
        ASSERT_EQ(OtherWindows, 1);
        if (!row.Reason) {
            EXPECT_NE(OtherTitles[0], "Datei nicht hinzugefügt") << "reported as a fault of the program";
            // There is no reason text for running out of memory, so the checks of the refusal
            // message are left out.
            continue;
        }
        EXPECT_EQ(OtherTitles[0], "Datei nicht hinzugefügt");
        EXPECT_TRUE(OtherTexts[0].contains(row.File)) << OtherTexts[0].toStdString();
        EXPECT_TRUE(OtherTexts[0].contains(QString::fromUtf8(row.Reason))) << OtherTexts[0].toStdString();
        EXPECT_FALSE(OtherTexts[0].contains("beenden")) << OtherTexts[0].toStdString();
    }
    // The last row left StructureDir on the folder that does not exist.
    StructureDir = folder;
    // A file that loads is still copied and added.
    TDlgFuellung::ChooseStructureFile = [&](QWidget*) { return WritePng(Files.path(), "Korn.png", 0xFF808080); };
    OnDesigner([&](TDlgFuellung& d) {
        d.StructurePanel()->SetChecked(true);
        QTest::mouseClick(d.StructureAddButton(), Qt::LeftButton);
        QTest::mouseClick(d.ApplyButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(Run());
    EXPECT_EQ(Strukturen().Count(), 1);
    // Sorted by name, so the order of the list is fixed; the broken file is still there beside the
    // new copy.
    EXPECT_EQ(QDir(StructureDir).entryList(QDir::Files, QDir::Name), (QStringList{"Kaputt.png", "Korn.png"}));
    TDlgFuellung::ChooseStructureFile = chooser;
    StructureDir = saved;
}

TEST_F(Designer, ThePreviewPaintsTheWorkingStateAtFortyPercent)
{
    Fill().Active = true;
    Fill().SetSolidColor(0xFFFF0000);
    OnDesigner([](TDlgFuellung& d) {
        QImage image(200, 100, QImage::Format_ARGB32);
        // Starts fully transparent, so that an unpainted pixel reads 0 and cannot pass for red.
        image.fill(0);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            d.PaintPreview(painter, image.size());
        }
        // The far corner shows that the whole image is covered. If just the target area were
        // shrunk to 40 percent, painting would end at 80 by 40 and leave this pixel at 0.
        EXPECT_EQ(image.pixel(199, 99), 0xFFFF0000u);
        EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
        // "Keine" shows the chequer.
        QTest::mouseClick(d.BackgroundFrame()->KindButton(fkNone), Qt::LeftButton);
        // Cleared again, so that red from the first pass cannot remain and a missing chequer would
        // show as alpha 0.
        image.fill(0);
        {
            QPainter painter(&image);
            d.PaintPreview(painter, image.size());
        }
        EXPECT_NE(image.pixel(50, 50), 0xFFFF0000u);
        // Full alpha shows that the chequer was painted: an untouched pixel would also differ from
        // red.
        EXPECT_EQ(qAlpha(image.pixel(50, 50)), 255);
        QTest::mouseClick(d.DiscardButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(Run());
}
