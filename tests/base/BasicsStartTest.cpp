/*
 * Starts the base unit with different command lines and checks what the start sets up: debug mode
 * and its log, the data folders, the fixed number format, the editor cursors and the shared
 * folders copied on a first start. The fixture's Restart ends the unit, sets the parameters and
 * starts it again, in that order, because a start on a running unit changes nothing. The last test
 * stands outside the fixture and does these steps itself. The state is global to the process, so
 * changed settings such as the default locale, the program folder and the progress hook are put
 * back at the end of the test.
 */
#include "base/Basics.h"
#include "base/Cursors.h"
#include "base/FileStuff.h"
#include "base/MyRegistry.h"

#include "BaseTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Counts the progress steps. It is a global because CountStep is a plain function without any
// context of its own.
int gSteps = 0;
void CountStep()
{
    ++gSteps;
}

// Each test starts the unit anew with its own command line.
class BasicsTest : public ::testing::Test {
protected:
    // The parameters have to be set before BasicsStart, which works out DebugMode from them.
    // Without the end first, the start would keep the old state.
    void Restart(const QStringList& params)
    {
        BasicsEnd();
        SetCommandLineParams(params);
        BasicsStart();
    }
    // Leaves the unit running without parameters, so that debug mode does not carry over into the
    // next test.
    void TearDown() override { Restart({}); }
};

} // namespace

TEST_F(BasicsTest, DebugSwitch)
{
    struct Case {
        QStringList params;
        bool debug;
    };
    // The switch is compared as a prefix, without regard to case and at any place in the list, so
    // "-dEbUg=1" after a file name counts. The dash and the whole word are needed at the very
    // beginning: "/Debug", "-Deb" and "x-Debug" do not count.
    const Case cases[] = {
        {{}, false},          {{"-Debug"}, true},  {{"-debug"}, true},
        {{"-DEBUG"}, true},   {{"-DebugX"}, true}, {{"Datei.twl", "-dEbUg=1"}, true},
        {{"/Debug"}, false},  {{"Debug"}, false},  {{"-Deb"}, false},
        {{"x-Debug"}, false},
    };
    for (const Case& c : cases) {
        Restart(c.params);
        EXPECT_EQ(DebugMode, c.debug) << c.params.join(' ').toStdString();
    }
}

TEST_F(BasicsTest, SecondStartDoesNothing)
{
    Restart({});
    // The parameters change without an end in between. If the second start read them, DebugMode
    // would become true.
    SetCommandLineParams({"-Debug"});
    BasicsStart();
    EXPECT_FALSE(DebugMode);
}

TEST_F(BasicsTest, NoLogWithoutDebugMode)
{
    Restart({});
    // A log left by an earlier run would make the check below fail, so it is removed first.
    QFile::remove(DebugLogFileName());
    DebugLog("eins");
    EXPECT_FALSE(QFileInfo::exists(DebugLogFileName()));
}

TEST_F(BasicsTest, DebugLogLinesAreFlushedAndARerunReplacesTheLog)
{
    Restart({"-Debug"});
    const QString log = DebugLogFileName();
    EXPECT_EQ(log, GetLocalDataDir() + "@DebugProt-" + GetLoginUserName() + ".txt");
    EXPECT_FALSE(GetLoginUserName().isEmpty());
    DebugLog("eins");
    // The umlaut shows the encoding: in the UTF-8 log ü becomes the two bytes C3 BC. Each line
    // ends in CR LF, and an empty text still writes a bare line end.
    DebugLog(QString::fromUtf8("zwei: Füllmuster"));
    DebugLog("");
    // Still open: every line is on disk already.
    EXPECT_EQ(ReadFileBytes(log), QByteArray("eins\r\nzwei: F\xC3\xBCllmuster\r\n\r\n"));

    // The new start empties the log at once, before the first line is written.
    Restart({"-Debug"});
    EXPECT_EQ(ReadFileBytes(log), QByteArray());
    DebugLog("drei");
    EXPECT_EQ(ReadFileBytes(log), QByteArray("drei\r\n"));
}

TEST_F(BasicsTest, FoldersFollowTheXdgFolders)
{
    Restart({});
    const QString home = TestSupport::TestHome();
    EXPECT_EQ(LocalAppDataDir, home + "/.local/share/");
    EXPECT_EQ(PersonalDir, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/");
    EXPECT_TRUE(TempDir.endsWith('/'));
    EXPECT_TRUE(QFileInfo(TempDir).isDir());
    EXPECT_EQ(GetLocalDataDir(), home + "/.local/share/K+M Zandt/");
    EXPECT_TRUE(QFileInfo(GetLocalDataDir()).isDir());
    EXPECT_EQ(GetCommonDataDir(), home + "/.local/share/K+M Zandt/");
    EXPECT_TRUE(QFileInfo(GetCommonDataDir()).isDir());

    // The folder is removed so that EnsureUserDataDir has to create it.
    QDir(home + "/.config/K+M Zandt").removeRecursively();
    EnsureUserDataDir();
    EXPECT_EQ(UserDataDir, home + "/.config/K+M Zandt/");
    EXPECT_TRUE(QFileInfo(UserDataDir).isDir());
    // The name is put below the base folder and not below the current one; an empty name leads
    // back to the base folder.
    SetUserDataDir("Vorlagen");
    EXPECT_EQ(UserDataDir, home + "/.config/K+M Zandt/Vorlagen/");
    SetUserDataDir("");
    EXPECT_EQ(UserDataDir, home + "/.config/K+M Zandt/");
}

TEST_F(BasicsTest, LowMemoryAtHalfAGigabyteOrLess)
{
    EXPECT_TRUE(IsLowMemory(256));
    // The limit belongs to the low side: 512 is low, 513 is not.
    EXPECT_TRUE(IsLowMemory(512));
    EXPECT_FALSE(IsLowMemory(513));
    EXPECT_FALSE(IsLowMemory(16384));
}

TEST_F(BasicsTest, FixedFormatUsesAPointOnAGermanSystem)
{
    Restart({});
    // A default-constructed QLocale takes the default of this moment, so it can restore it at the
    // end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Makes sure the comma is really in force, or the points expected below would prove nothing.
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    EXPECT_EQ(FixedFormatSettings.DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(FixedFormatSettings.ThousandSeparator, QLatin1Char(','));
    EXPECT_EQ(FloatToStr(1234.5, FixedFormatSettings), "1234.5");
    EXPECT_EQ(FloatToStr(-0.125, FixedFormatSettings), "-0.125");
    EXPECT_EQ(FloatToStr(0.1, FixedFormatSettings), "0.1");
    double v = 0;
    // Blanks around the number are accepted, but the decimal separator must be that of the given
    // settings: "2,25" fails here and "2.5" fails with the German ones.
    EXPECT_TRUE(TryStrToFloat(" 2.25 ", v, FixedFormatSettings));
    EXPECT_EQ(v, 2.25);
    EXPECT_FALSE(TryStrToFloat("2,25", v, FixedFormatSettings));
    const TFormatSettings german = TFormatSettings::FromLocale(QLocale());
    ASSERT_EQ(german.DecimalSeparator, QLatin1Char(','));
    // No thousands separator is written, although the German settings have one.
    EXPECT_EQ(FloatToStr(1234.5, german), "1234,5");
    EXPECT_TRUE(TryStrToFloat("2,5", v, german));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(TryStrToFloat("2.5", v, german));
    QLocale::setDefault(before);
}

TEST_F(BasicsTest, EditorCursorsAreRegistered)
{
    Restart({});
    // The order matters: entry i must be the picture of cursor number crHandZu + i, since the loop
    // compares the hot spots of both.
    const char* names[] = {"CR_HANDZU", "CR_HAND",   "CR_MOVE",    "CR_ROTATE",   "CR_ADDOBJ",
                           "CR_CENTER", "CR_ZOOMIN", "CR_ZOOMOUT", "CR_EDITCROSS"};
    QImage sheet(9 * 40, 40, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(128, 160, 128));
    QPainter p(&sheet);
    for (int i = 0; i < 9; ++i) {
        const int number = crHandZu + i;
        ASSERT_TRUE(CursorRegistered(number)) << number;
        const QCursor cursor = ScreenCursor(number);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << number;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << number;
        QPoint hot;
        const QImage picture = CursorPicture(names[i], &hot).toImage();
        EXPECT_EQ(cursor.hotSpot(), hot) << number;
        // Every cursor leaves its corner free and has opaque pixels.
        EXPECT_EQ(qAlpha(picture.pixel(31, 0)), 0) << number;
        // Counts the fully opaque pixels among the 1024, so that an empty or merely translucent
        // picture fails.
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                opaque += qAlpha(picture.pixel(x, y)) == 255;
        EXPECT_GT(opaque, 40) << number;
        p.drawImage(4 + i * 40, 4, picture);
    }
    p.end();
    // An unknown number gives the arrow, while an unknown name gives a null picture.
    EXPECT_FALSE(CursorRegistered(107));
    EXPECT_EQ(ScreenCursor(107).shape(), Qt::ArrowCursor);
    EXPECT_TRUE(CursorPicture("CR_UNKNOWN").isNull());

    // The hot spots: the tip of the new-object arrow, the centre of the centring cross and
    // of the lens.
    using TestSupport::PixelAt;
    QPoint hot;
    EXPECT_EQ(qAlpha(PixelAt(CursorPicture("CR_ADDOBJ", &hot).toImage(), 2, 3)), 255);
    EXPECT_EQ(hot, QPoint(1, 1));
    // The mask drops the alpha byte, so only the colour, black, is compared.
    EXPECT_EQ(PixelAt(CursorPicture("CR_CENTER", &hot).toImage(), 16, 16) & 0xFFFFFFu, 0u);
    EXPECT_EQ(hot, QPoint(16, 16));
    EXPECT_EQ(PixelAt(CursorPicture("CR_ZOOMIN", &hot).toImage(), 12, 12), 0xFF000000u);
    // No hot spot is asked for here, so the next line still checks the one stored by CR_ZOOMIN.
    EXPECT_EQ(PixelAt(CursorPicture("CR_ZOOMOUT", nullptr).toImage(), 12, 9), 0xFFFFFFFFu);
    EXPECT_EQ(hot, QPoint(12, 12));
    EXPECT_TRUE(TestSupport::MatchesReference(sheet, "base/cursors"));
}

TEST(SharedFolders, FirstStartCopiesEveryFileAndLaterStartsNothing)
{
    BasicsEnd();
    SetCommandLineParams({});
    BasicsStart();
    QTemporaryDir installed;
    // The program folder is pointed at a temporary folder that plays the installed program, and is
    // put back at the end.
    const QString savedProgramFiles = ProgramFilesDir;
    ProgramFilesDir = installed.path();
    const QString src = installed.path() + "/Gemeinsame Dateien/";
    ASSERT_TRUE(WriteFileBytes(src + QString::fromUtf8("Füllmuster/Holz.bmp"), "holz"));
    // A hidden file must be copied too, while the file in a subfolder below must not.
    ASSERT_TRUE(WriteFileBytes(src + QString::fromUtf8("Füllmuster/.versteckt.png"), "hidden"));
    ASSERT_TRUE(WriteFileBytes(src + QString::fromUtf8("Füllmuster/Unterordner/nicht.bmp"), "no"));
    ASSERT_TRUE(WriteFileBytes(src + "Strukturen/Leinen.jpg", "leinen neu"));
    ASSERT_TRUE(WriteFileBytes(src + "R-Symbole/R.emf", "r"));
    // Removing the shared folders makes this a first start. The old Leinen.jpg written next does
    // not change that, because only "Füllmuster" decides.
    QDir(GetCommonDataDir() + "Gemeinsame Dateien").removeRecursively();
    ASSERT_TRUE(WriteFileBytes(GetCommonDataDir() + "Gemeinsame Dateien/Strukturen/Leinen.jpg", "leinen alt"));

    gSteps = 0;
    const TProgressStepProc savedStep = ProgressStepProc;
    ProgressStepProc = CountStep;
    CentralStartFolders();
    EXPECT_EQ(SharedFilesSourceDir, src);
    EXPECT_EQ(SharedFilesDir, GetCommonDataDir() + "Gemeinsame Dateien/");
    EXPECT_EQ(FillPatternDir, SharedFilesDir + QString::fromUtf8("Füllmuster/"));
    EXPECT_EQ(StructureDir, SharedFilesDir + "Strukturen/");
    EXPECT_EQ(RSymbolDir, SharedFilesDir + "R-Symbole/");
    // One step for each file copied: two from "Füllmuster", one from "Strukturen" and one from
    // "R-Symbole".
    EXPECT_EQ(gSteps, 4);
    EXPECT_EQ(ReadFileBytes(FillPatternDir + "Holz.bmp"), "holz");
    EXPECT_EQ(ReadFileBytes(FillPatternDir + ".versteckt.png"), "hidden");
    EXPECT_FALSE(QFileInfo::exists(FillPatternDir + "Unterordner"));
    // On a first start a file of the same name that is already there is overwritten.
    EXPECT_EQ(ReadFileBytes(StructureDir + "Leinen.jpg"), "leinen neu");
    EXPECT_EQ(ReadFileBytes(RSymbolDir + "R.emf"), "r");
    EXPECT_TRUE(QFileInfo(UserDataDir).isDir());

    // With "Füllmuster" there, nothing is copied, even when the others are missing.
    QDir(RSymbolDir).removeRecursively();
    QFile::remove(StructureDir + "Leinen.jpg");
    gSteps = 0;
    EXPECT_FALSE(CopySharedFoldersOnFirstStart());
    EXPECT_EQ(gSteps, 0);
    EXPECT_FALSE(QFileInfo::exists(RSymbolDir));
    EXPECT_FALSE(QFileInfo::exists(StructureDir + "Leinen.jpg"));

    // Missing installed folders only give empty shared folders.
    QDir(SharedFilesDir).removeRecursively();
    // "Füllmuster" is gone again, so this counts as a first start, now with a source folder that
    // does not exist.
    ProgramFilesDir = installed.path() + "/nirgends";
    CentralStartFolders();
    EXPECT_TRUE(QFileInfo(FillPatternDir).isDir());
    EXPECT_TRUE(QFileInfo(RSymbolDir).isDir());
    ProgramFilesDir = savedProgramFiles;
    ProgressStepProc = savedStep;
}
