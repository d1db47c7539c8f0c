// The area, graphic and object field dialogs and the label area dialog on a real X server: this
// test program runs itself as a child on a private Xvfb; the child opens the main window with one
// field of each kind, photographs every page of each field dialog and the label area dialog
// opened by the main window's command.
#include "DialogShots.h"
#include "MetafileBytes.h"
#include "ScreenChild.h"
#include "TestSupport.h"
#include "dialogs/area/DlgBereichLayout.h"
#include "document/FeldTypes.h"
#include "drawing/LineInfo.h"
#include "editor/editing/MainCommands.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldGrafik.h"
#include "fields/FeldObjekt.h"

#include <QTemporaryDir>

#include <iostream>

using namespace DialogShots;

namespace {

const char* const ShotFolderVariable = "TAFELWERK_AREA_DIALOG_SHOTS";

struct TShotDialog {
    int Type;
    const char* Prefix;
    int Pages;
};

const TShotDialog Dialogs[] = {
    {ftFlaeche, "area-dialog", 3},
    {ftGrafik, "graphic-dialog", 4},
    {ftObjekt, "object-dialog", 4},
};

void Prepare(TFeldBasis& field)
{
    if (auto* graphic = dynamic_cast<TFeldGrafik*>(&field)) {
        using namespace MetafileBytes;
        graphic->SetData(Wmf(WmfRecord(0x02FC, {0, ColorLow(200, 0), ColorHigh(0), 0}) + WmfRecord(0x012D, {0})
                                 + WmfRecord(0x0418, {100, 200, 0, 0}),
                             TPlaceable{0, 0, 200, 100, 1000}));
        graphic->Name = "ellipse.wmf";
    }
    if (auto* object = dynamic_cast<TFeldObjekt*>(&field))
        object->LoadOleObject(QByteArray::fromHex("D0CF11E0A1B11AE1") + "object");
    if (auto* area = dynamic_cast<TFeldFlaeche*>(&field)) {
        area->SetOutlineOn(true);
        area->Line().Width = 10;
    }
}

} // namespace

TEST(AreaDialogsScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPageOfTheFourDialogs";
    TShotStart start;
    {
        TFrmMain window{{}};
        ASSERT_TRUE(ShowMainWindow(window));
        for (const TShotDialog& shot : Dialogs) {
            auto made = MakeField(window, shot.Type, QRectF(100, 100, 400, 200));
            Prepare(*made);
            PlaceField(window, std::move(made));
            TPageShots shots = TitledPageShots(folder, shot.Prefix, shot.Pages);
            ShootFieldDialog(window, shots);
            QTest::qWait(200);
        }

        // The label area dialog behind the main window's command.
        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TDlgBereichLayout*>(&shown);
            if (!dialog) {
                shown.done(mrOk);
                return;
            }
            dialog->move(120, 60);
            std::cout << "label-area title " << dialog->windowTitle().toStdString() << std::endl;
            EXPECT_TRUE(Save(*dialog, folder, "label-area-dialog-page1"));
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        });
        window.Commands().DoLabel();
        SetModalHook(nullptr);
        QTest::qWait(200);
    }
}

TEST(AreaDialogsScreen, EveryPageOfTheFourDialogs)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "AreaDialogsScreen.Child", out, 240000));
    EXPECT_TRUE(out.contains("area-dialog title Eigenschaften des Flächenfeldes:")) << out.toStdString();
    EXPECT_TRUE(out.contains("graphic-dialog title Eigenschaften des Grafik-Feldes:")) << out.toStdString();
    EXPECT_TRUE(out.contains("object-dialog title Informationen zum Objekt: ")) << out.toStdString();
    EXPECT_TRUE(out.contains("label-area title Layout: ")) << out.toStdString();

    QStringList names{"label-area-dialog-page1"};
    for (const TShotDialog& shot : Dialogs)
        for (int page = 1; page <= shot.Pages; ++page)
            names << QString("%1-page%2").arg(shot.Prefix).arg(page);
    TestSupport::ExpectScreensMatch(dir.path(), names);
}
