// The shape, form and multi-line text dialogs on a real X server: this test program runs itself as
// a child on a private Xvfb; the child opens the main window with one field of each kind, opens
// each field's dialog as a double click does and photographs every page.
#include "DialogShots.h"
#include "ScreenChild.h"
#include "TestSupport.h"
#include "document/FeldTypes.h"
#include "fields/FeldForm.h"
#include "fields/FeldMengenText.h"
#include "fields/FeldShape.h"

#include <QTemporaryDir>

#include <iostream>

using namespace DialogShots;

namespace {

const char* const ShotFolderVariable = "TAFELWERK_SHAPE_FORM_TEXT_SHOTS";

struct TDialogShots {
    const char* Name;
    int Type;
    int Pages;
};
const TDialogShots Dialogs[] = {{"shape", ftShape, 7}, {"form", ftForm, 7}, {"mengentext", ftMengenText, 4}};

void Prepare(TFeldBasis& field, int type)
{
    if (type == ftShape) {
        static_cast<TFeldShape&>(field).SetShapeKind(2);
        static_cast<TFeldShape&>(field).SetText("Shape");
    } else if (type == ftForm) {
        static_cast<TFeldForm&>(field).SetText("Form");
    } else {
        static_cast<TFeldMengenText&>(field).SetRTF(
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs24 Ein "
            "{\\b fetter} Mengentext\\par}");
    }
}

} // namespace

TEST(ShapeFormTextScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPage";
    TShotStart start(true);
    {
        TFrmMain window{{}};
        ASSERT_TRUE(ShowMainWindow(window));
        for (const TDialogShots& shot : Dialogs) {
            auto made = MakeField(window, shot.Type, QRectF(100, 100, 500, 300));
            Prepare(*made, shot.Type);
            PlaceField(window, std::move(made), 200);
            TPageShots shots{folder, [&shot](int page) { return QString("%1-page%2").arg(shot.Name).arg(page); },
                             shot.Pages, QPoint(60, 40), 400};
            ShootFieldDialog(window, shots);
            std::cout << "shot " << shot.Name << std::endl;
            QTest::qWait(200);
        }
    }
}

TEST(ShapeFormTextScreen, EveryPage)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "ShapeFormTextScreen.Child", out, 300000));
    QStringList names;
    for (const TDialogShots& shots : Dialogs) {
        EXPECT_TRUE(out.contains(QString("shot ") + shots.Name)) << shots.Name;
        for (int page = 1; page <= shots.Pages; ++page)
            names << QString("%1-page%2").arg(shots.Name).arg(page);
    }
    if (qEnvironmentVariableIsSet("TAFELWERK_KEEP_SHOTS"))
        for (const QString& name : names)
            QImage(dir.path() + "/" + name + ".png").save(TestSupport::OutputPath(name + ".png"));
    TestSupport::ExpectScreensMatch(dir.path(), names);
}
