// The picture field dialog and the picture dialog on a real X server, with a photo: this test
// program runs itself as a child on a private Xvfb; the child opens the main window with a
// picture field and photographs every page of both dialogs.
#include "DialogShots.h"
#include "ScreenChild.h"
#include "TestSupport.h"
#include "base/Optionen.h"
#include "dialogs/picture/DlgBilder.h"
#include "document/FeldTypes.h"
#include "drawing/BildInfo.h"
#include "fields/FeldBild.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cmath>

using namespace DialogShots;

namespace {

const char* const ShotFolderVariable = "TAFELWERK_PICTURE_DIALOG_SHOTS";

// A landscape photo: sky, sun, hills and a house, drawn the same on every run.
QImage Photo()
{
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(190, 220, 250));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(380, 70), 38, 38);
    p.setBrush(QColor(70, 140, 60));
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
    OptRootPath = folder + QStringLiteral("/Daten/");
    QDir().mkpath(GetPicturesDir());
    const QString photo = GetPicturesDir() + QStringLiteral("landschaft.png");
    ASSERT_TRUE(Photo().save(photo, "PNG"));
    TShotStart start;
    {
        TFrmMain window{{}};
        ASSERT_TRUE(ShowMainWindow(window));
        auto made = MakeField(window, ftBild, QRectF(100, 100, 450, 300));
        auto* picture = static_cast<TFeldBild*>(made.get());
        ASSERT_TRUE(picture->LoadPicture(photo));
        picture->Picture().Vignette = true;
        picture->Picture().VignetteShape = 17;
        PlaceField(window, std::move(made));
        ShootFieldDialog(window, {folder, [](int page) { return QString("field%1").arg(page); }, 4, QPoint(120, 40)});

        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TDlgBilder*>(&shown);
            if (!dialog) {
                shown.done(mrOk);
                return;
            }
            dialog->move(40, 40);
            auto* previews = dialog->findChild<QTabWidget*>("PCBild");
            for (int page = 0; page < previews->count(); ++page) {
                previews->setCurrentIndex(page);
                EXPECT_TRUE(Save(*dialog, folder, QString("picture%1").arg(page + 1)));
            }
            dialog->findChild<QPushButton*>("BtnVerwerfen")->click();
        });
        window.Dialogs().EditCurrentPicture();
        SetModalHook(nullptr);
        QTest::qWait(300);
    }
}

TEST(PictureDialogScreen, EveryPageWithAPhoto)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "PictureDialogScreen.Child", out, 180000));

    TestSupport::ExpectScreensMatch(dir.path(), {"field1", "field2", "field3", "field4"},
                                    "dialogs/picture-field-dialog-");
    TestSupport::ExpectScreensMatch(dir.path(), {"picture1", "picture2", "picture3", "picture4", "picture5"},
                                    "dialogs/picture-dialog-");
}
