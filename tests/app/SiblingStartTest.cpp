// The program started on a real X server with mini databases of the sibling products registered
// in its own registry file: it connects each product once (the newer tape organiser only), says
// so in its status, chooses the remembered database source, and reports a locked and a damaged
// database. Unattended, the status and the messages go to the error output.
#include "ProgramRun.h"
#include "SiblingFixture.h"
#include "TestSupport.h"
#include "XvfbDisplay.h"
#include "platform/paradox/MyTables.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestSupport::ProgramPath;
using TestSupport::RunProgram;

namespace {

class SiblingStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable()) << "build the program first";
        ASSERT_FALSE(X.Display().isEmpty()) << "Xvfb did not start (package xvfb)";
        // The program's registry file and maker folder in its home.
        const QString maker = Home.path() + "/.config/K+M Zandt";
        RegistryStore::SetFileName(maker + "/Registry.ini");
        const bool installed = InstallSiblingDatabase(3, Work.filePath("filmregal4"), maker)
            && InstallSiblingDatabase(5, Work.filePath("bandarchiv1"), maker)
            && InstallSiblingDatabase(6, Work.filePath("bandarchiv2"), maker);
        RegistryStore::SetFileName(QString());
        ASSERT_TRUE(installed);
        // The options remember the home video database as the source and the data page.
        const QString data = Home.path() + "/.local/share/K+M Zandt";
        ASSERT_TRUE(QDir().mkpath(data));
        QFile options(data + "/TWK.opt");
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write("[Status]\r\nDaten-Art=1\r\nDaten-Quelle=1\r\nZFR-Kass-Nr=5\r\nProgramm-Start=2\r\n");
    }
    // Runs the program; its error output.
    QString Run(const QString& screenshot = QString())
    {
        QStringList env{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + X.Display(),
                        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"};
        if (!screenshot.isEmpty())
            env << "TAFELWERK_QUIT_WHEN_SHOWN=0"
                << "TAFELWERK_SCREENSHOT=" + screenshot;
        QString errors;
        EXPECT_EQ(RunProgram(Home.path(), {}, ProgramPath(), env, &errors), 0);
        return errors;
    }

    TestSupport::XvfbDisplay X{1280, 1024};
    QTemporaryDir Home;
    QTemporaryDir Work;
};

QString Status(const char* product)
{
    return QStringLiteral("Verbindung zur Datenbank von Zandt's %1 wird aufgebaut ...").arg(QLatin1String(product));
}

TEST_F(SiblingStart, ConnectsEachProductOnceAndShowsTheDatabaseSource)
{
    const QString shot = TestSupport::OutputPath("app/sibling-start.png");
    QDir().mkpath(QFileInfo(shot).absolutePath());
    const QString errors = Run(shot);
    EXPECT_EQ(errors.count(Status("Filmregal 4")), 1) << errors.toStdString();
    EXPECT_EQ(errors.count(Status("Bandarchiv 2")), 1);
    EXPECT_EQ(errors.count(Status("Bandarchiv 1")), 0) << "version 2 is in use";
    EXPECT_EQ(errors.count(Status("Filmregal 5")), 0) << "not installed";
    EXPECT_FALSE(errors.contains("Datenbank-Fehler!") || errors.contains("Datenbank gesperrt!"));
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 800);
}

TEST_F(SiblingStart, LockedAndDamagedDatabasesAreReported)
{
    // Another program holds the home video database: asked, and left without connection.
    TMyTable* held = OpenTable(Work.filePath("filmregal4"), QStringLiteral("ZFR_Kassetten"), QString(), false, false);
    ASSERT_NE(held, nullptr);
    QString errors = Run();
    FreeTable(held);
    EXPECT_EQ(errors.count("Datenbank gesperrt! Zandt's Filmregal 4"), 1) << errors.toStdString();
    EXPECT_EQ(errors.count(Status("Bandarchiv 2")), 1);
    // A damaged index of the tape organiser 2: the error, then version 1 connects.
    ASSERT_TRUE(QFile::remove(Work.filePath("bandarchiv2/DB/ZBA2-Medien.PX")));
    errors = Run();
    EXPECT_EQ(errors.count("Datenbank-Fehler! Zandt's Bandarchiv 2"), 1) << errors.toStdString();
    EXPECT_EQ(errors.count(Status("Bandarchiv 1")), 1);
    EXPECT_FALSE(errors.contains("Datenbank gesperrt!"));
}

} // namespace
