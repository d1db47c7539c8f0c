// The main window on a real X server with its field inspector floating beside it: this test
// program runs itself as a child on a private Xvfb, the child shows the window with two fields,
// floats the inspector and photographs the screen.
#include "editor/window/FrmMain.h"

#include "TestSupport.h"
#include "XvfbDisplay.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/window/FeldInspektorFrm.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/editing/MouseEditing.h"
#include "fields/FieldKinds.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const char* const ShotVariable = "TAFELWERK_INSPECTOR_SHOT";
// Where the child puts the floating inspector, in screen pixels.
const QRect InspectorPlace(1030, 60, 230, 420);

TFeldBasis* AddField(TFrmMain& window, int type, float left, float top, float width, float height)
{
    auto field = CreateFieldOfType(type, &window.LayoutWindow());
    field->SetArea(window.State().CurrentArea());
    field->SetLeft(left);
    field->SetTop(top);
    field->SetWidth(width);
    field->SetHeight(height);
    TFeldBasis* added = window.Document().Felder().Add(std::move(field));
    window.Document().Felder().AddFieldTreeNode(added);
    return added;
}

} // namespace

TEST(MainWindowScreen, Child)
{
    const QString shot = qEnvironmentVariable(ShotVariable);
    if (shot.isEmpty())
        GTEST_SKIP() << "runs as the child of FloatingInspectorBesideTheWindow";
    RegisterFieldKinds();
    TFrmMain window{{}};
    window.NewLayout();
    AddField(window, ftFlaeche, 60, 60, 300, 180);
    TFeldBasis* form = AddField(window, ftForm, 420, 90, 220, 160);
    window.Document().Felder().RebuildTree();
    window.move(0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.MouseEditor().SelectFromTree(form, true, true);
    TFrmFeldInspektor& inspector = window.Inspector();
    inspector.setFloating(true);
    inspector.setGeometry(InspectorPlace);
    inspector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
    QTest::qWait(700);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_TRUE(screen.save(shot, "PNG"));
    const QRect placed = inspector.geometry();
    std::cout << "inspector " << placed.x() << ' ' << placed.y() << ' ' << placed.width() << ' ' << placed.height()
              << " floating " << inspector.isFloating() << std::endl;
}

TEST(MainWindowScreen, FloatingInspectorBesideTheWindow)
{
    if (!qEnvironmentVariable(ShotVariable).isEmpty())
        GTEST_SKIP();
    TestSupport::XvfbDisplay x(1280, 1024);
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start (package xvfb)";
    QTemporaryDir dir;
    const QString shot = dir.path() + "/inspektor.png";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ShotVariable, shot);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.Display());
    // The X keyboard library reads past its strings' ends where strict string checks look.
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=MainWindowScreen.Child"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    ASSERT_TRUE(out.contains("floating 1")) << out.toStdString();

    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    image = image.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(1280, 1024));
    using TestSupport::PixelAt;
    // The inspector's tree lies where it was put: a plain white patch in its lower half (below
    // the few nodes), where the bare screen beside the windows is a pattern.
    const QPoint inTree = InspectorPlace.center() + QPoint(0, InspectorPlace.height() / 4);
    for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx)
            ASSERT_EQ(PixelAt(image, inTree.x() + dx, inTree.y() + dy), 0xFFFFFFFFu) << dx << ' ' << dy;
    bool plain = true;
    const QPoint bare(1140, 700);
    for (int dx = 0; dx < 8 && plain; ++dx)
        plain = PixelAt(image, bare.x() + dx, bare.y()) == PixelAt(image, bare.x(), bare.y());
    EXPECT_FALSE(plain && PixelAt(image, bare.x(), bare.y()) == 0xFFFFFFFFu) << "the screen beside is no tree";
    // The main window and the inspector as a person sees them.
    EXPECT_TRUE(TestSupport::MatchesReference(image.copy(0, 0, 1280, 730), "editor/main-window-floating-feldinspektor",
                                              8, 0.02));
}
