// The picture field dialog and the picture dialog on a real X server, with a photo: this test
// program runs itself as a child on a private Xvfb; the child opens the main window with a
// picture field and photographs every page of both dialogs.
#include "TestSupport.h"
#include "ScreenChild.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "base/Optionen.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/picture/DlgBilder.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "drawing/BildInfo.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldBild.h"
#include "fields/FieldKinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

// The variable carries the folder for the pictures and also decides the role: without it Child
// skips itself, with it EveryPageWithAPhoto does, so the child cannot start another child.
const char* const ShotFolderVariable = "TAFELWERK_PICTURE_DIALOG_SHOTS";

// Takes the pixels from the screen itself, in screen coordinates, so the window frame and whatever
// lies on top are in the picture too. The window has to be exposed and painted before.
QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// A landscape photo: sky, sun, hills and a house, drawn the same on every run.
QImage Photo()
{
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient ends at y 200; below that the last colour simply continues, and the hills cover
    // most of it.
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(190, 220, 250));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(380, 70), 38, 38);
    p.setBrush(QColor(70, 140, 60));
    // The ellipse reaches past the left and lower edge of the 480 x 320 image, so only its upper
    // arc is seen as a hill. Later shapes cover earlier ones, which is why the house comes last.
    p.drawEllipse(QRectF(-120, 180, 460, 260));
    p.setBrush(QColor(50, 115, 50));
    p.drawEllipse(QRectF(180, 200, 440, 240));
    p.setBrush(QColor(200, 80, 60));
    p.drawPolygon(QPolygonF({QPointF(120, 200), QPointF(170, 160), QPointF(220, 200)}));
    p.setBrush(QColor(240, 230, 210));
    p.drawRect(QRectF(130, 200, 80, 60));
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(QRectF(160, 225, 20, 35));
    return image;
}

} // namespace

TEST(PictureDialogScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPageWithAPhoto";
    // The number format is fixed, so the inputs look the same on every machine and can match the
    // reference pictures.
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    // The data folder lies below the folder of the pictures, which the parent creates as a
    // temporary one, so the photo disappears with it.
    OptRootPath = folder + QStringLiteral("/Daten/");
    QDir().mkpath(GetPicturesDir());
    const QString photo = GetPicturesDir() + QStringLiteral("landschaft.png");
    ASSERT_TRUE(Photo().save(photo, "PNG"));
    StartControls();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    {
        // The block ends the life of the window before the field dialogs are unregistered and the
        // controls are shut down below.
        TFrmMain window{{}};
        window.NewLayout();
        auto made = CreateFieldOfType(ftBild, &window.LayoutWindow());
        auto* picture = static_cast<TFeldBild*>(made.get());
        picture->SetArea(window.State().CurrentArea());
        picture->SetLeft(100);
        picture->SetTop(100);
        picture->SetWidth(450);
        picture->SetHeight(300);
        ASSERT_TRUE(picture->LoadPicture(photo));
        picture->Picture().Vignette = true;
        picture->Picture().VignetteShape = 17;
        picture->ClearNewField();
        // Add takes over the field, so made is no longer used from here on and the code continues
        // with the returned pointer.
        TFeldBasis* field = window.Document().Felder().Add(std::move(made));
        window.Document().Felder().AddFieldTreeNode(field);
        window.Document().Felder().RebuildTree();
        window.move(0, 0);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // EditCurrentField and EditCurrentPicture work on the current field, so it has to be
        // selected first.
        window.MouseEditor().SelectFromTree(field, true, true);
        QTest::qWait(300);

        // Set before the dialog is opened, since the call that opens it returns only after the
        // dialog was closed. A window of another kind is confirmed at once and not photographed.
        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TFieldDialog*>(&shown);
            if (!dialog) {
                shown.done(mrOk);
                return;
            }
            // A fixed place over the main window keeps the same background around the dialog in
            // every run.
            dialog->move(120, 40);
            for (int page = 0; page < 4; ++page) {
                dialog->Pages()->SetActivePage(dialog->Page(page));
                // The pause runs the event loop, so the new page is laid out and painted before
                // the screen is read. Files count from 1: page 0 becomes field1.png, the first
                // name the parent looks for.
                QTest::qWait(500);
                ASSERT_TRUE(Grab(dialog->frameGeometry()).save(folder + QString("/field%1.png").arg(page + 1), "PNG"));
            }
            // Leaving with Verwerfen keeps the field as it was for the picture dialog that
            // follows.
            QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acVerwerfen), Qt::LeftButton);
        });
        window.Dialogs().EditCurrentField(0);

        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TDlgBilder*>(&shown);
            if (!dialog) {
                shown.done(mrOk);
                return;
            }
            dialog->move(40, 40);
            auto* previews = dialog->findChild<QTabWidget*>("PCBild");
            // The number of pages comes from the dialog, while the parent looks for picture1 to
            // picture5; a page too few is noticed there as a missing file.
            for (int page = 0; page < previews->count(); ++page) {
                previews->setCurrentIndex(page);
                QTest::qWait(500);
                ASSERT_TRUE(
                    Grab(dialog->frameGeometry()).save(folder + QString("/picture%1.png").arg(page + 1), "PNG"));
            }
            dialog->findChild<QPushButton*>("BtnVerwerfen")->click();
        });
        window.Dialogs().EditCurrentPicture();
        // The hook refers to local variables of this block and must not outlive them.
        SetModalHook(nullptr);
        QTest::qWait(300);
    }
    UnregisterFieldDialogs();
    EndControls();
}

TEST(PictureDialogScreen, EveryPageWithAPhoto)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    // The folder is deleted with this object, so it has to exist until the last picture has been
    // compared.
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "PictureDialogScreen.Child", out, 180000));

    const char* const field[] = {"field1", "field2", "field3", "field4"};
    const char* const picture[] = {"picture1", "picture2", "picture3", "picture4", "picture5"};
    for (const char* name : field) {
        QImage image(dir.path() + "/" + name + ".png");
        // A file the child did not write loads as a null image, so a missing page fails here by
        // name before any comparison.
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(TestSupport::MatchesReference(image.convertToFormat(QImage::Format_ARGB32),
                                                  QString("dialogs/picture-field-dialog-") + name, 8, 0.02))
            << name;
    }
    for (const char* name : picture) {
        QImage image(dir.path() + "/" + name + ".png");
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(TestSupport::MatchesReference(image.convertToFormat(QImage::Format_ARGB32),
                                                  QString("dialogs/picture-dialog-") + name, 8, 0.02))
            << name;
    }
}
