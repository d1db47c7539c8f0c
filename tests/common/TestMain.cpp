// Test entry point shared by every test program: a private home and XDG set, a headless
// QApplication, then GoogleTest.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "TestSupport.h"
#include "platform/gdi/SysColors.h"

int main(int argc, char** argv)
{
    // Never touch the real home of whoever runs the tests.
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tafelwerk-test-XXXXXX");
    if (!home->isValid())
        return 2;
    const QByteArray root = home->path().toLocal8Bit();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/.cache").constData(), 1);
    setenv("XDG_STATE_HOME", (root + "/.local/state").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/run").constData(), 1);
    QDir().mkpath(home->path() + "/run");
    QFile::setPermissions(home->path() + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TestSupport::SetTestHome(home->path());

    QApplication app(argc, argv);
    // The system colours follow the desktop's palette: the tests run with the classic colours
    // whatever the machine's theme.
    QApplication::setPalette(SysColors::ClassicPalette());
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    home.reset();
    return result;
}
