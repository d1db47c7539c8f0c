// The start of the base units and of the central unit, in process.
#include "base/BaseUnits.h"
#include "base/Basics.h"
#include "base/Cursors.h"
#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/FrmStatus.h"
#include "base/MyRegistry.h"
#include "base/Optionen.h"
#include "base/ProductInfo.h"
#include "base/QlxCtrl.h"
#include "base/Zentral.h"
#include "controls/ControlsStart.h"
#include "datasources/TWK_Zentral.h"

#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// One recorded call of a pool hook, with the arguments just as the hook received them.
struct TPoolCall {
    QString folder;
    QStringList extensions;
};

// The hook lambdas capture nothing, so whatever they record has to live here at namespace scope.
QList<TPoolCall> gTexturePools;
QList<TPoolCall> gStructurePools;
QStringList gScanners;
int gScannersFreed = 0;

// Clears the records before pointing the four hooks at the recorders, so that each count a test
// checks starts at zero.
void InstallTestHooks()
{
    gTexturePools.clear();
    gStructurePools.clear();
    gScanners.clear();
    gScannersFreed = 0;
    LoadTexturePoolProc = [](const QString& folder, const QStringList& ext) { gTexturePools.push_back({folder, ext}); };
    LoadStructurePoolProc = [](const QString& folder, const QStringList& ext) {
        gStructurePools.push_back({folder, ext});
    };
    CreateScannerProc = [](const QString& name) { gScanners << name; };
    FreeScannerProc = [] { ++gScannersFreed; };
}

// Sets the hooks back to null, so that later tests in the same process do not go on recording
// here.
void RemoveTestHooks()
{
    LoadTexturePoolProc = nullptr;
    LoadStructurePoolProc = nullptr;
    CreateScannerProc = nullptr;
    FreeScannerProc = nullptr;
}

} // namespace

TEST(BaseStart, UnitsStartInOrderAndEndInReverse)
{
    StartControls();
    EndBaseUnits(); // whatever other tests started
    StartBaseUnits();
    EXPECT_NE(FrmStatus, nullptr);
    ASSERT_NE(ExtDlgSymbols(), nullptr);
    EXPECT_EQ(ExtDlgSymbols()->Count(), 43);
    EXPECT_FALSE(TempDir.isEmpty());
    EXPECT_FALSE(ProgramFilesDir.isEmpty());
    // The pointer is kept because comparing it later shows that the second start did not build a
    // new form.
    TFrmStatus* status = FrmStatus;

    // A second start is counted and changes nothing; only the matching end ends the units.
    StartBaseUnits();
    EXPECT_EQ(FrmStatus, status);
    // Two starts are open here. The first end leaves one, so the form stays; the next leaves none,
    // and the form and the symbols are gone.
    EndBaseUnits();
    EXPECT_EQ(FrmStatus, status);
    EndBaseUnits();
    EXPECT_EQ(FrmStatus, nullptr);
    EXPECT_EQ(ExtDlgSymbols(), nullptr);
    EndBaseUnits(); // one end too many does nothing
}

TEST(BaseStart, CentralStart)
{
    StartControls();
    StartBaseUnits();
    TWK_ZentralStart();
    InstallTestHooks();
    // ZentralStart runs only once until it is ended. Another test may have left the central unit
    // running, and then the start below would call none of the hooks. This end may itself free a
    // scanner, which is why the counter is set back right after it.
    ZentralEnd();
    gScannersFreed = 0;

    ZentralStart();
    EXPECT_EQ(ApplicationHelpFile(), IncludeTrailingChar(ProgramFilesDir, QLatin1Char('/')) + QStringLiteral("help"));
    EXPECT_EQ(ProgMinorVersion, 27);
    EXPECT_TRUE(IsDirectory(FillPatternDir));
    EXPECT_TRUE(IsDirectory(UserDataDir));
    const QStringList extensions{"bmp", "jpg", "png", "gif"};
    // The size is asserted, not just expected, because the next lines read element 0.
    ASSERT_EQ(gTexturePools.size(), 1);
    EXPECT_EQ(gTexturePools[0].folder, FillPatternDir);
    EXPECT_EQ(gTexturePools[0].extensions, extensions);
    ASSERT_EQ(gStructurePools.size(), 1);
    EXPECT_EQ(gStructurePools[0].folder, StructureDir);
    EXPECT_EQ(gStructurePools[0].extensions, extensions);
    // The scanner carries the product's name and version.
    EXPECT_EQ(gScanners, QStringList{ProductInfo.TitleVersion});
    EXPECT_TRUE(gScanners[0].contains(QStringLiteral("3.06")));
    for (int number : {crPipette, crAddCtrlPtr, crDelCtrlPtr, crMoveCtrlPtr, crVertCtrlPtr}) {
        EXPECT_TRUE(CursorRegistered(number)) << number;
        EXPECT_EQ(ScreenCursor(number).shape(), Qt::BitmapCursor) << number;
    }
    EXPECT_FALSE(CursorRegistered(201));
    for (int i = 0; i < FontFamilyPictureCount; ++i)
        EXPECT_FALSE(FontFamilyBitmap(TFontFamilyPicture(i)).isNull()) << i;
    EXPECT_EQ(CommonFieldClipFormatName, QStringLiteral("KMZ: ZRW-Field"));
    EXPECT_EQ(CommonFieldClipFormat, QStringLiteral("application/x-kmz-zrw-field"));

    // Runs once.
    ZentralStart();
    // Still one entry in each list: the second start did not call the hooks again.
    EXPECT_EQ(gTexturePools.size(), 1);
    EXPECT_EQ(gScanners.size(), 1);

    ZentralEnd();
    // The first end frees the scanner and drops the pictures and the clipboard format. The second
    // end finds nothing running, so the count stays at 1.
    EXPECT_EQ(gScannersFreed, 1);
    EXPECT_TRUE(FontFamilyBitmap(ffpSwiss).isNull());
    EXPECT_TRUE(CommonFieldClipFormat.isEmpty());
    ZentralEnd();
    EXPECT_EQ(gScannersFreed, 1);
    RemoveTestHooks();
    TWK_ZentralEnd();
    EndBaseUnits();
}

TEST(BaseStart, CentralCursorsAndFontFamilyPictures)
{
    const char* const names[] = {"CR_PIPETTE", "CR_ADDCTRLPTR", "CR_DELCTRLPTR", "CR_MOVECTRLPTR", "CR_VERTCTRLPTR"};
    // The sheet is 376 pixels wide: five cursor cells of 40, a gap of 8 and room for seven cells
    // of 24.
    QImage sheet(5 * 40 + 8 + 7 * 24, 40, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&sheet);
    for (int i = 0; i < 5; ++i) {
        QPoint hot;
        const QImage picture = CursorPicture(QLatin1String(names[i]), &hot).toImage();
        ASSERT_EQ(picture.size(), QSize(32, 32)) << names[i];
        // The hot spot lies on a drawn pixel, and the far corner stays free.
        EXPECT_GT(qAlpha(picture.pixel(std::min(hot.x() + 1, 31), std::min(hot.y() + 1, 31))), 0) << names[i];
        EXPECT_EQ(qAlpha(picture.pixel(31, 0)), 0) << names[i];
        // A margin of 4 on both sides of the 32 pixel picture fills the cell of 40.
        p.drawImage(4 + i * 40, 4, picture);
    }
    StartControls();
    StartBaseUnits();
    TWK_ZentralStart();
    // Unlike the cursor pictures above, the font family pictures exist only between ZentralStart
    // and ZentralEnd, so the units have to run for this part.
    ZentralStart();
    for (int i = 0; i < FontFamilyPictureCount; ++i) {
        const QImage& picture = FontFamilyBitmap(TFontFamilyPicture(i));
        EXPECT_EQ(picture.size(), QSize(20, 14));
        // The first picture starts at x = 208. Steps of 24 leave 4 pixels between pictures 20
        // wide, and y = 13 centres a height of 14 in the 40 rows.
        p.drawImage(5 * 40 + 8 + i * 24, 13, picture);
    }
    p.end();
    ZentralEnd();
    TWK_ZentralEnd();
    EndBaseUnits();
    EXPECT_TRUE(TestSupport::MatchesReference(sheet, QStringLiteral("base/central_cursors"), 24, 0.02));
}

TEST(BaseStart, MaintenanceModeIsASettingOfTheOptionsFile)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/TWK.opt");
    // The options are global, so anything an earlier test opened has to go before the case without
    // options can be checked.
    OptionsIni.reset();
    EXPECT_FALSE(IsMaintenanceMode()); // no options at all

    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // The file has the section but not the key, and a missing key counts as off.
    plain.write("[Main]\r\nNewFunc=0\r\n");
    plain.close();
    ASSERT_TRUE(OpenOptions(file));
    EXPECT_FALSE(IsMaintenanceMode());
    OptionsIni.reset();

    // Opening with WriteOnly empties the file, so the second text replaces the first. Only the
    // added Wartungsmodus line can then change the answer.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("[Main]\r\nNewFunc=0\r\nWartungsmodus=1\r\n");
    plain.close();
    ASSERT_TRUE(OpenOptions(file));
    EXPECT_TRUE(IsMaintenanceMode());
    // Closes the options before the temporary folder is deleted and leaves none open for later
    // tests.
    OptionsIni.reset();
}
