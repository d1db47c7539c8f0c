// The main window of the real program on an X server: a small layout named on the command line
// opens in it, and the window shows its label with the field.
#include "DocumentFakes.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "XvfbDisplay.h"
#include "editor/file/LayoutFile.h"
#include "fields/FieldKinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QColor>
#include <QRect>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DocFakes;

using TestSupport::ProgramPath;

namespace {

// A layout of one 100 x 60 mm label with one area field in it (its default fill, blue to cyan).
void WriteSmallLayout(const QString& pathWithoutExtension)
{
    RegisterFieldKinds();
    TestDocument doc(1000, 600);
    doc.Add(ftFlaeche, 200, 150, 400, 250);
    WriteLayoutFile(
        pathWithoutExtension, doc.Doc, [](TMyGraphics&) {}, false);
}

} // namespace

TEST(MainWindow, ShowsALayoutFromTheCommandLine)
{
    ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable()) << "build the program first";
    TestSupport::XvfbDisplay x(1280, 1024);
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start (package xvfb)";
    QTemporaryDir home;
    QTemporaryDir work;
    const QString layout = work.path() + "/Klein";
    WriteSmallLayout(layout);
    ASSERT_TRUE(QFileInfo(layout + ".twl").isFile());

    const QString shot = work.path() + "/fenster.png";
    ASSERT_EQ(TestSupport::RunProgram(home.path(), {layout + ".twl"}, ProgramPath(),
                                      {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display(),
                                       "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1", "TAFELWERK_QUIT_WHEN_SHOWN=0",
                                       "TAFELWERK_SCREENSHOT=" + shot}),
              0);
    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    image = image.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.size(), QSize(1000, 720));
    // The 100 x 60 mm label lies at the page's corner with the 40 x 25 mm field 20 mm from its left
    // and 15 mm from its top; the page's scale follows the room the window leaves the layout
    // window, so the field is found first: the field's fill runs from blue at its top to cyan at
    // its bottom, white lies around it, and the grey page beyond the label.
    using TestSupport::PixelAt;
    QRect field;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(PixelAt(image, x, y));
            if (c.blue() > 200 && c.red() < 60)
                field |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(field.isEmpty()) << "the field is not shown";
    const double perMM = field.width() / 40.0;
    EXPECT_NEAR(field.height() / perMM, 25, 1.5) << "the field keeps its proportions";
    const int middleY = field.center().y();
    EXPECT_EQ(PixelAt(image, field.left() - int(10 * perMM), middleY), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, field.center().x(), field.bottom() + int(10 * perMM)), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, field.right() + int(20 * perMM), middleY), 0xFFFFFFFFu);
    const QColor top = QColor::fromRgba(PixelAt(image, field.center().x(), field.top() + 2));
    EXPECT_GT(top.blue(), 200);
    EXPECT_LT(top.red(), 60);
    EXPECT_LT(top.green(), 80);
    const QColor bottom = QColor::fromRgba(PixelAt(image, field.center().x(), field.bottom() - 2));
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_GT(bottom.green(), 200);
    EXPECT_LT(bottom.red(), 60);
    EXPECT_NE(PixelAt(image, field.right() + int(50 * perMM), middleY), 0xFFFFFFFFu) << "the page beyond the label";
    EXPECT_TRUE(TestSupport::MatchesReference(image, "app/main-window-small-layout", 8, 0.01));
}
