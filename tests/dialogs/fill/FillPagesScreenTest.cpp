// The pages of the pattern kinds on a real X server: this test program runs itself as a child on
// a private Xvfb; the child opens the designer on a fill and photographs it with each pattern page
// and each tile page active. The pictures are compared with references a person has looked at.
#include "TestSupport.h"
#include "ScreenChild.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/ImgButton.h"
#include "dialogs/fill/DlgFuellung.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/PaintValues.h"
#include "drawing/Patterns.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char* const ShotFolderVariable = "TAFELWERK_FILL_PAGES_SHOTS";

// The pattern pages photographed, by kind, and the tile pages, by tile kind.
struct Shot {
    const char* Name;
    int Kind;
    int TileKind;
};
const Shot Shots[] = {
    {"fill-page-flower", pkFlower, 0},    {"fill-page-star", pkStar, 0},         {"fill-page-circles", pkCircles, 0},
    {"fill-page-rays", pkRays, 0},        {"fill-page-stripes", pkStripes, 0},   {"fill-page-threads", pkThreads, 0},
    {"fill-page-vichy", pkVichy, 0},      {"fill-page-tartan", pkTartan, 0},     {"fill-tile-rechteck", pkTiles, 0},
    {"fill-tile-raute", pkTiles, 1},      {"fill-tile-sechseck", pkTiles, 2},    {"fill-tile-achteck", pkTiles, 3},
    {"fill-tile-ellenbogen", pkTiles, 4}, {"fill-tile-parkett", pkTiles, 5},
};

QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

} // namespace

TEST(FillPagesScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPatternAndTilePage";
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    TexturesStart();
    {
        TFillInfo fill(true, 1);
        fill.SetBlending(TFillBlending(bfVert, 0xFFFFF4D0, 0xFFB0C8FF));
        fill.SetSecondBlending(TFillBlending(bfHorz, 0xFFE04060, 0xFFFFD040));
        SetModalHook([&](QDialog& shown) {
            auto* designer = qobject_cast<TDlgFuellung*>(&shown);
            ASSERT_NE(designer, nullptr);
            designer->move(20, 20);
            // The same threads in every run.
            SeedSharedRandom(1);
            designer->Threads().Generate();
            for (const Shot& s : Shots) {
                designer->PatternPages()->SetActivePage(designer->PatternPage(s.Kind));
                if (s.Kind == pkTiles)
                    designer->TilePages()->SetActivePage(designer->TilePage(s.TileKind));
                QTest::qWait(300);
                ASSERT_TRUE(Grab(designer->frameGeometry()).save(folder + "/" + s.Name + ".png", "PNG"));
            }
            QTest::mouseClick(designer->DiscardButton(), Qt::LeftButton);
        });
        TDlgFuellung::Execute(&fill);
        SetModalHook(nullptr);
        TDlgFuellung::FreeInstance();
    }
    TexturesEnd();
    EndControls();
}

TEST(FillPagesScreen, EveryPatternAndTilePage)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "FillPagesScreen.Child", out, 180000));
    for (const Shot& s : Shots) {
        QImage image(dir.path() + "/" + s.Name + ".png");
        ASSERT_FALSE(image.isNull()) << s.Name;
        image = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(TestSupport::MatchesReference(image, QStringLiteral("dialogs/") + s.Name, 8, 0.02)) << s.Name;
    }
}
