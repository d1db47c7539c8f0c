// Test entry point shared by every test program: the fonts of the packages in packages.txt alone
// (TestSupport::FontConfigurationFile), a private home and XDG set, a headless QApplication, then
// GoogleTest.
//
// CTest runs a long program as several entries, each one shard of its tests (GoogleTest's
// GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX). A run that has no test to run fails: a shard or
// filter that matches nothing is a fault of the set-up, not a pass. The sharding and filter
// variables are taken out of the environment once the tests are chosen, so that a test which
// starts this program again as its child (with its own filter) is not sharded a second time.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <iostream>
#include <memory>

#include "TestSupport.h"
#include "platform/gdi/SysColors.h"

namespace {

class TForgetSelection : public ::testing::EmptyTestEventListener {
    void OnTestIterationStart(const ::testing::UnitTest&, int) override
    {
        unsetenv("GTEST_TOTAL_SHARDS");
        unsetenv("GTEST_SHARD_INDEX");
        unsetenv("GTEST_FILTER");
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The same faces on every machine, whatever the desktop has installed; the programs the tests
    // start inherit the setting. Static objects of the core have asked fontconfig for faces before
    // main, so a program started without the setting (by hand; CTest sets it) starts again with it.
    const QString fonts = TestSupport::FontConfigurationFile();
    if (!QFile::exists(fonts)) {
        std::cerr << "The font configuration of the tests is missing: " << fonts.toStdString()
                  << " (configure the build again)." << std::endl;
        return 2;
    }
    const QByteArray fontsSetting = QFile::encodeName(fonts);
    const char* current = std::getenv("FONTCONFIG_FILE");
    if (!current || fontsSetting != current) {
        setenv("FONTCONFIG_FILE", fontsSetting.constData(), 1);
        execv("/proc/self/exe", argv);
        std::cerr << "The test program could not start again with its fonts." << std::endl;
        return 2;
    }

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new TForgetSelection);
    int result = RUN_ALL_TESTS();
    if (result == 0 && !GTEST_FLAG_GET(list_tests) && ::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::cerr << "No test ran: the filter or shard chose none of the "
                  << ::testing::UnitTest::GetInstance()->total_test_count() << " tests." << std::endl;
        result = 1;
    }
    home.reset();
    return result;
}
