// Window placement, menu item painting and the keyboard state.
#include "base/Basics.h"

#include "BaseTestSupport.h"
#include "TestSupport.h"
#include "platform/vcl/Forms.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<QWidget> MakeForm(int x, int y, int w, int h, QWidget* owner = nullptr)
{
    auto form = std::make_unique<QWidget>(owner, Qt::Window);
    form->setGeometry(x, y, w, h);
    return form;
}

// Clears the main window registration when a test ends.
struct TMainFormGuard {
    ~TMainFormGuard() { SetMainForm(nullptr); }
};

QPoint Origin(const QWidget& w)
{
    return w.frameGeometry().topLeft();
}

} // namespace

TEST(FormPlacement, CenterFormOnScreenMainFormOwnerAndActiveForm)
{
    TMainFormGuard guard;
    const TRect screen = ScreenRect();
    ASSERT_GT(RectWidth(screen), 0);
    auto form = MakeForm(0, 0, 200, 100);

    CenterFormOn(form.get(), ckScreen);
    EXPECT_EQ(Origin(*form),
              QPoint(screen.Left + (RectWidth(screen) - 200) / 2, screen.Top + (RectHeight(screen) - 100) / 2));

    auto mainForm = MakeForm(100, 100, 401, 301);
    SetMainForm(mainForm.get());
    CenterFormOn(form.get(), ckMainForm);
    EXPECT_EQ(Origin(*form), QPoint(200, 200));

    // An owner is the reference for kind 3; without one the main window is.
    auto owner = MakeForm(50, 60, 300, 200);
    auto owned = MakeForm(0, 0, 100, 50, owner.get());
    CenterFormOn(owned.get(), ckOwner);
    EXPECT_EQ(Origin(*owned), QPoint(150, 135));
    form->move(0, 0);
    CenterFormOn(form.get(), ckOwner);
    EXPECT_EQ(Origin(*form), QPoint(200, 200));

    // Without an active window kind 4 falls back to the main window, and without that to the screen.
    ASSERT_EQ(ActiveForm(), nullptr);
    form->move(0, 0);
    CenterFormOn(form.get(), ckActiveForm);
    EXPECT_EQ(Origin(*form), QPoint(200, 200));
    SetMainForm(nullptr);
    CenterFormOn(form.get(), ckActiveForm);
    EXPECT_EQ(Origin(*form),
              QPoint(screen.Left + (RectWidth(screen) - 200) / 2, screen.Top + (RectHeight(screen) - 100) / 2));

    // Other kinds leave the window where it is.
    form->move(7, 8);
    CenterFormOn(form.get(), 0);
    CenterFormOn(form.get(), 5);
    EXPECT_EQ(Origin(*form), QPoint(7, 8));
}

TEST(FormPlacement, CenterFormOnTheActiveForm)
{
    auto active = MakeForm(10, 20, 300, 300);
    active->show();
    QApplication::setActiveWindow(active.get());
    ASSERT_EQ(ActiveForm(), active.get());
    auto form = MakeForm(0, 0, 100, 100);
    CenterFormOn(form.get(), ckActiveForm);
    const QRect frame = active->frameGeometry();
    EXPECT_EQ(Origin(*form),
              QPoint(frame.left() + (frame.width() - 100) / 2, frame.top() + (frame.height() - 100) / 2));
    active->hide();
    QApplication::setActiveWindow(nullptr);
}

// A window that stands aside (the help window) is never the active form, nor is a window inside
// it: a dialog or message started while it has the focus belongs to the modal dialog that runs,
// else to the main window, and is centred there.
TEST(FormPlacement, AWindowStandingAsideIsNeverTheActiveForm)
{
    TMainFormGuard guard;
    auto mainForm = MakeForm(0, 0, 600, 400);
    auto dialog = std::make_unique<QDialog>(mainForm.get());
    dialog->setGeometry(100, 100, 300, 200);
    auto aside = MakeForm(450, 50, 200, 300, dialog.get());
    MarkStandsAside(aside.get());
    auto insideAside = std::make_unique<QDialog>(aside.get());
    auto plain = MakeForm(700, 0, 50, 50);
    const auto windows = {mainForm.get(), static_cast<QWidget*>(dialog.get()), aside.get(),
                          static_cast<QWidget*>(insideAside.get()), plain.get()};
    for (QWidget* window : windows)
        window->show();
    EXPECT_TRUE(StandsAside(aside.get()));
    EXPECT_TRUE(StandsAside(insideAside.get()));
    EXPECT_FALSE(StandsAside(dialog.get()));
    EXPECT_FALSE(StandsAside(nullptr));

    const struct {
        const char* What;
        QWidget* Active;
        QDialog* Modal; // runs modally
        QWidget* Main;  // the registered main window
        QWidget* Expected;
    } rows[] = {
        {"a plain window", plain.get(), nullptr, mainForm.get(), plain.get()},
        {"the running dialog", dialog.get(), dialog.get(), mainForm.get(), dialog.get()},
        {"aside beside a running dialog", aside.get(), dialog.get(), mainForm.get(), dialog.get()},
        {"inside the aside window", insideAside.get(), dialog.get(), mainForm.get(), dialog.get()},
        {"aside, no dialog runs", aside.get(), nullptr, mainForm.get(), mainForm.get()},
        {"aside, the running dialog inside it", aside.get(), insideAside.get(), mainForm.get(), mainForm.get()},
        {"aside, no dialog, no main window", aside.get(), nullptr, nullptr, nullptr},
        {"no active window", nullptr, dialog.get(), mainForm.get(), nullptr},
    };
    for (const auto& row : rows) {
        SetMainForm(row.Main);
        if (row.Modal) {
            row.Modal->setWindowModality(Qt::ApplicationModal);
            row.Modal->show();
        }
        QApplication::setActiveWindow(row.Active);
        ASSERT_EQ(QApplication::activeWindow(), row.Active) << row.What;
        EXPECT_EQ(ActiveForm(), row.Expected) << row.What;
        // A window centred on the active form lands on that window.
        if (row.Expected) {
            auto form = MakeForm(0, 0, 20, 10);
            CenterFormOn(form.get(), ckActiveForm);
            EXPECT_EQ(form->frameGeometry().center(), row.Expected->frameGeometry().center()) << row.What;
        }
        if (row.Modal) {
            row.Modal->hide();
            row.Modal->setWindowModality(Qt::NonModal);
        }
    }
    QApplication::setActiveWindow(nullptr);
}

TEST(FormPlacement, CenterOnMainForm)
{
    TMainFormGuard guard;
    auto mainForm = MakeForm(100, 100, 400, 300);
    SetMainForm(mainForm.get());
    auto form = MakeForm(0, 0, 200, 100);

    CenterOnMainForm(form.get(), Rect(0, 0, 700, 500));
    EXPECT_EQ(Origin(*form), QPoint(200, 200));
    EXPECT_EQ(form->size(), QSize(200, 100));

    // A narrow screen: a resizable window takes the whole screen.
    CenterOnMainForm(form.get(), Rect(0, 0, 699, 500));
    EXPECT_EQ(form->frameGeometry(), QRect(0, 0, 699, 500));

    // A window of fixed size keeps it and is centred on the screen.
    auto fixed = MakeForm(0, 0, 200, 100);
    fixed->setFixedSize(200, 100);
    CenterOnMainForm(fixed.get(), Rect(0, 0, 640, 480));
    EXPECT_EQ(fixed->frameGeometry(), QRect(220, 190, 200, 100));

    // Without a main window even a wide screen centres on the screen.
    SetMainForm(nullptr);
    CenterOnMainForm(fixed.get(), Rect(0, 0, 1000, 800));
    EXPECT_EQ(Origin(*fixed), QPoint(400, 350));
}

namespace {

constexpr QRgb Background = 0xFF00FF00; // green: what the item does not paint
constexpr QRgb Brush = 0xFF0000FF;      // blue: the item background set by the menu
constexpr QRgb IconColour = 0xFFFF0000; // red

QIcon RedIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor::fromRgb(IconColour));
    return QIcon(pixmap);
}

QImage DrawItem(const QAction& action, TOwnerDrawState state, QSize imageSize = QSize(16, 16))
{
    QImage image(200, 24, QImage::Format_ARGB32);
    image.fill(Background);
    QPainter painter(&image);
    painter.setBrush(QColor::fromRgb(Brush));
    painter.setPen(Qt::white);
    DrawImageMenuItem(&action, painter, Rect(0, 0, 200, 24), state, imageSize);
    painter.end();
    return image;
}

unsigned MenuColour()
{
    return QApplication::palette("QMenu").color(QPalette::Window).rgba();
}

// Leftmost and rightmost column in [from, to) holding a pixel that is not the brush colour.
std::pair<int, int> InkColumns(const QImage& image, int from, int to)
{
    int first = -1, last = -1;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != Brush) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

TEST(MenuItem, AreasOfImageAndText)
{
    QAction action(RedIcon(), "&Datei");
    const QImage image = DrawItem(action, 0);
    using TestSupport::PixelAt;
    // Column 0 and the two-pixel gap after the image area are not painted.
    EXPECT_EQ(PixelAt(image, 0, 5), Background);
    EXPECT_EQ(PixelAt(image, 18, 5), Background);
    EXPECT_EQ(PixelAt(image, 19, 5), Background);
    // The image area (columns 1 to 17) in the menu colour with the icon at (2, 1).
    EXPECT_EQ(PixelAt(image, 1, 0), MenuColour());
    EXPECT_EQ(PixelAt(image, 17, 17), MenuColour());
    EXPECT_EQ(PixelAt(image, 2, 1), IconColour);
    EXPECT_EQ(PixelAt(image, 17, 16), IconColour);
    EXPECT_EQ(PixelAt(image, 2, 17), MenuColour());
    // The text area from column 20 in the brush colour, with the caption in it.
    EXPECT_EQ(PixelAt(image, 20, 0), Brush);
    EXPECT_EQ(PixelAt(image, 199, 23), Brush);
    const auto [first, last] = InkColumns(image, 20, 200);
    EXPECT_GE(first, 21);
    EXPECT_LT(last, 80);
}

TEST(MenuItem, CheckedAndSelectedEdges)
{
    QAction action(RedIcon(), "Datei");
    const QPalette palette = QApplication::palette();
    const unsigned light = palette.color(QPalette::Light).rgba();
    const unsigned dark = palette.color(QPalette::Dark).rgba();
    ASSERT_NE(light, dark);
    using TestSupport::PixelAt;

    action.setCheckable(true);
    action.setChecked(true);
    QImage image = DrawItem(action, odSelected);
    EXPECT_EQ(PixelAt(image, 1, 0), dark);
    EXPECT_EQ(PixelAt(image, 1, 20), dark);
    EXPECT_EQ(PixelAt(image, 17, 23), light);

    action.setChecked(false);
    image = DrawItem(action, odSelected);
    EXPECT_EQ(PixelAt(image, 1, 0), light);
    EXPECT_EQ(PixelAt(image, 17, 23), dark);

    image = DrawItem(action, 0);
    EXPECT_EQ(PixelAt(image, 1, 0), MenuColour());

    // A disabled item gets no raised edge and a greyed image.
    action.setEnabled(false);
    image = DrawItem(action, odSelected);
    EXPECT_EQ(PixelAt(image, 1, 0), MenuColour());
    EXPECT_NE(PixelAt(image, 9, 8), IconColour);
}

TEST(MenuItem, ShortCutEndsTenPixelsBeforeTheEdge)
{
    QAction action("Speichern");
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    const QImage image = DrawItem(action, 0);
    const auto [first, last] = InkColumns(image, 120, 200);
    EXPECT_GT(first, 120);
    EXPECT_LT(last, 190);
    EXPECT_GE(last, 180);
}

TEST(MenuItem, AcceleratorPrefixHiddenOnRequest)
{
    QAction withPrefix("&Datei");
    EXPECT_NE(DrawItem(withPrefix, 0), DrawItem(withPrefix, odNoAccel));
    QAction plain("Datei");
    EXPECT_EQ(DrawItem(plain, 0), DrawItem(plain, odNoAccel));
    // The hidden prefix draws the caption as without it.
    EXPECT_EQ(DrawItem(withPrefix, odNoAccel), DrawItem(plain, 0));
}

TEST(MenuItem, MenuWithoutImages)
{
    QAction action(RedIcon(), "Datei");
    const QImage image = DrawItem(action, 0, QSize());
    using TestSupport::PixelAt;
    EXPECT_EQ(PixelAt(image, 1, 5), MenuColour());
    EXPECT_EQ(PixelAt(image, 2, 5), Background);
    EXPECT_EQ(PixelAt(image, 4, 0), Brush);
    for (int y = 0; y < 24; ++y)
        EXPECT_NE(PixelAt(image, 2, y), IconColour);
}

TEST(ShiftState, FollowsKeyAndMouseEvents)
{
    QWidget widget;
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    QTest::keyPress(&widget, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(GetShiftState() & (ssShift | ssCtrl | ssAlt), ssShift | ssCtrl);
    QTest::keyPress(&widget, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(GetShiftState() & (ssShift | ssCtrl | ssAlt), ssAlt);
    QTest::keyPress(&widget, Qt::Key_C);
    EXPECT_EQ(GetShiftState() & (ssShift | ssCtrl | ssAlt), 0u);

    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(GetShiftState() & (ssLeft | ssRight | ssMiddle), ssLeft);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(GetShiftState() & (ssLeft | ssRight | ssMiddle), 0u);
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(GetShiftState() & (ssLeft | ssRight | ssMiddle), ssRight);
    QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
}

TEST(FormPlacement, MainFormFallsBackToTheVisibleMainWindow)
{
    TMainFormGuard guard;
    EXPECT_EQ(MainForm(), nullptr);
    QMainWindow window;
    window.show();
    EXPECT_EQ(MainForm(), &window);
    auto registered = MakeForm(0, 0, 10, 10);
    SetMainForm(registered.get());
    EXPECT_EQ(MainForm(), registered.get());
}
