// The pattern fill designer with the element fill pop-up open, on a real X server: this test
// program runs itself as a child on a private Xvfb; the child opens the designer on a flower fill,
// opens the pop-up under an element fill box of the flowers page, photographs both, and then
// clicks outside the pop-up with the server's own pointer (XTEST), which must hide it and close
// its box.
#include "TestSupport.h"
#include "ScreenChild.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/ExpandBox.h"
#include "controls/ImgButton.h"
#include "controls/PaintBox.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/PatternFills.h"
#include "drawing/Patterns.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const char* const ShotFolderVariable = "TAFELWERK_FILL_DESIGNER_SHOTS";

QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// A press and release of the left button at a screen point, through the X server.
void ServerClick(const QPoint& at)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
}

} // namespace

TEST(FillDesignerScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of DesignerWithThePopupOpen";
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    TexturesStart();
    {
        TFillInfo fill(true, 1);
        fill.SetBlending(TFillBlending(bfVert, 0xFFFFF4D0, 0xFFB0C8FF));
        fill.SetSecondBlending(TFillBlending(bfHorz, 0xFFE04060, 0xFFFFD040));
        auto flower = TPatternFlower::CreateCopy(NoPattern());
        flower->DeltaX = flower->DeltaY = 160;
        fill.SetPattern(flower.get());

        SetModalHook([&](QDialog& shown) {
            auto* designer = qobject_cast<TDlgFuellung*>(&shown);
            ASSERT_NE(designer, nullptr);
            designer->move(40, 40);
            designer->FillPages()->SetActivePage(designer->ElementPage());
            // The element fill box of the flowers page, as its petal fill.
            TCheckTabSheet* page = designer->PatternPage(pkFlower);
            auto* box = new TExpandBox(page);
            box->setGeometry(20, 20, 160, 24);
            box->OnDraw = [&](QWidget*, QPainter& canvas, const QRect& r) {
                designer->Flower().PetalFill->PaintPreview(&canvas,
                                                           TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
            };
            box->show();
            QTest::qWait(400);
            designer->Flower().PetalFill->Kind = pfkColorList;
            QObject::connect(box, &TExpandBox::OnOpen, box, [&, box] {
                TFrmPatternFill::Instance()->ShowFor(
                    box, designer->Flower().PetalFill.get(), [box](TFraPatternFill*) { box->update(); }, true,
                    QStringLiteral("Innere Farbe:"));
            });
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(150, 12));
            QTest::qWait(700);
            TFrmPatternFill* popup = TFrmPatternFill::Instance();
            ASSERT_TRUE(popup->isVisible());
            const QRect both = designer->frameGeometry().united(popup->geometry());
            ASSERT_TRUE(Grab(both).save(folder + "/designer-popup.png", "PNG"));
            std::cout << "popup " << popup->x() - box->mapToGlobal(QPoint(0, 0)).x() << ' '
                      << popup->y() - box->mapToGlobal(QPoint(0, box->height())).y() << ' ' << popup->width() << ' '
                      << popup->height() << std::endl;

            // A click on the designer's preview, outside the pop-up.
            ServerClick(designer->Preview()->mapToGlobal(QPoint(150, 150)));
            QTest::qWait(600);
            std::cout << "after click " << popup->isVisible() << ' ' << box->IsOpen() << std::endl;
            QTest::mouseClick(designer->DiscardButton(), Qt::LeftButton);
        });
        const bool applied = TDlgFuellung::Execute(&fill);
        SetModalHook(nullptr);
        std::cout << "applied " << applied << std::endl;
        TFrmPatternFill::FreeInstance();
        TDlgFuellung::FreeInstance();
    }
    TexturesEnd();
    EndControls();
}

TEST(FillDesignerScreen, DesignerWithThePopupOpen)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "FillDesignerScreen.Child", out, 180000));
    // Under its box, left-aligned, with the colour list and the extra colour row; hidden by the
    // click outside, its box closed; the designer left with "Verwerfen".
    EXPECT_TRUE(out.contains("popup 0 0 449 306")) << out.toStdString();
    EXPECT_TRUE(out.contains("after click 0 0")) << out.toStdString();
    EXPECT_TRUE(out.contains("applied 0")) << out.toStdString();

    QImage image(dir.path() + "/designer-popup.png");
    ASSERT_FALSE(image.isNull());
    image = image.convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(TestSupport::MatchesReference(image, "dialogs/fill-designer-popup", 8, 0.02));
}
