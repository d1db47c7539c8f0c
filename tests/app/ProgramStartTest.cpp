// The program itself, started with a fresh home: its start-up finds or creates its folders and
// files, and a second start keeps them.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include "ProgramRun.h"
#include "TestSupport.h"
#include "XvfbDisplay.h"
#include <gtest/gtest.h>

using TestSupport::ProgramPath;
using TestSupport::RunProgram;

TEST(ProgramStart, FirstRunCreatesTheFoldersAndTheOptionsFile)
{
    ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable()) << "build the program first";
    QTemporaryDir home;
    ASSERT_EQ(RunProgram(home.path(), {"-Debug"}), 0);
    const QString maker = home.path() + "/.local/share/K+M Zandt/";
    EXPECT_TRUE(QFileInfo(maker + QString::fromUtf8("Gemeinsame Dateien/Füllmuster")).isDir());
    EXPECT_TRUE(QFileInfo(maker + "Gemeinsame Dateien/Strukturen").isDir());
    EXPECT_TRUE(QFileInfo(maker + "Gemeinsame Dateien/R-Symbole").isDir());
    EXPECT_TRUE(QFileInfo(home.path() + "/.config/K+M Zandt").isDir());
    const QStringList logs = QDir(maker).entryList({"@DebugProt-*.txt"}, QDir::Files);
    EXPECT_EQ(logs.size(), 1);

    QFile options(maker + "TWK.opt");
    ASSERT_TRUE(options.open(QIODevice::ReadOnly));
    const QByteArray text = options.readAll();
    // No earlier version was installed: the notices for its users are marked as seen.
    EXPECT_TRUE(text.startsWith("[Main]\r\nNewFunc=2\r\n\r\n[Status]\r\n"));
    EXPECT_TRUE(text.contains("\r\nPfad=" + home.path().toUtf8() + "/.local/share/Sicherungen/\r\n"));
    options.close();

    // A second start reads the file and writes the same back.
    ASSERT_EQ(RunProgram(home.path(), {}), 0);
    ASSERT_TRUE(options.open(QIODevice::ReadOnly));
    EXPECT_EQ(options.readAll(), text);
}

TEST(ProgramStart, SaveFolderOnTheCommandLineIsStored)
{
    ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable()) << "build the program first";
    QTemporaryDir home;
    ASSERT_EQ(RunProgram(home.path(), {}), 0);
    ASSERT_EQ(RunProgram(home.path(), {"/SAVE=/media/usb/Sicherung"}), 0);
    QFile options(home.path() + "/.local/share/K+M Zandt/TWK.opt");
    ASSERT_TRUE(options.open(QIODevice::ReadOnly));
    EXPECT_TRUE(options.readAll().contains("\r\nPfad=/media/usb/Sicherung/\r\n"));
}

TEST(ProgramStart, InstalledProgramRunsFromItsPrefix)
{
    ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable()) << "build the program first";
    const QString cmake = QStandardPaths::findExecutable("cmake");
    ASSERT_FALSE(cmake.isEmpty());
    QTemporaryDir prefix;
    QProcess install;
    install.start(cmake, {"--install", QCoreApplication::applicationDirPath() + "/..", "--prefix", prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QString share = prefix.path() + "/share/";
    for (const char* file :
         {"applications/tafelwerk.desktop", "mime/packages/tafelwerk.xml", "icons/hicolor/scalable/apps/tafelwerk.svg",
          "icons/hicolor/48x48/apps/tafelwerk.png", "icons/hicolor/256x256/apps/tafelwerk.png",
          "tafelwerk/data/StdEtiketten.zbk", "tafelwerk/resources/help/index.htm"})
        EXPECT_TRUE(QFileInfo(share + file).isFile()) << file;
    EXPECT_FALSE(QFileInfo::exists(share + "tafelwerk/resources/desktop"));

    // The desktop's MIME database made from the installed type knows layout documents by their
    // extension and by their first bytes.
    const QString updateMime = QStandardPaths::findExecutable("update-mime-database");
    ASSERT_FALSE(updateMime.isEmpty()) << "package shared-mime-info";
    {
        QProcess mime;
        mime.start(updateMime, {share + "mime"});
        ASSERT_TRUE(mime.waitForFinished(60000));
        QFile globs(share + "mime/globs2");
        ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
        EXPECT_TRUE(globs.readAll().contains("application/x-tafelwerk-layout:*.twl"));
        QFile magic(share + "mime/magic");
        ASSERT_TRUE(magic.open(QIODevice::ReadOnly));
        EXPECT_TRUE(magic.readAll().contains("@@TWK-TWL@@"));
    }
    QFile desktop(share + "applications/tafelwerk.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QByteArray entry = desktop.readAll();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-tafelwerk-layout;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=tafelwerk\n"));
    EXPECT_TRUE(entry.contains("\nExec=tafelwerk %f\n"));

    // A pattern only the installed copy has reaches the user's shared folder at the first start:
    // the installed program takes its files from its prefix, not from the build.
    const QString patterns = share + QString::fromUtf8("tafelwerk/resources/Gemeinsame Dateien/Füllmuster/");
    ASSERT_TRUE(QFileInfo(patterns).isDir());
    ASSERT_TRUE(QFile::copy(patterns + "Holz.png", patterns + "Nur-Installiert.png"));
    QTemporaryDir home;
    ASSERT_EQ(RunProgram(home.path(), {}, prefix.path() + "/bin/tafelwerk"), 0);
    EXPECT_TRUE(QFileInfo(home.path()
                          + QString::fromUtf8("/.local/share/K+M Zandt/Gemeinsame Dateien/Füllmuster/"
                                              "Nur-Installiert.png"))
                    .isFile());
}

TEST(ProgramStart, StartsOnARealXServer)
{
    ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable()) << "build the program first";
    TestSupport::XvfbDisplay x;
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start (package xvfb)";
    QTemporaryDir home;
    // The X keyboard library reads its strings with strndup beyond their end as that function
    // allows; the sanitizer's strict string checks would take that for an overflow.
    EXPECT_EQ(
        RunProgram(home.path(), {}, ProgramPath(),
                   {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display(), "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"}),
        0);
}

// Unattended, nobody answers a message box: a damaged standard catalogue and an options file that
// cannot be written are told on the error output, and the run goes on to its end.
TEST(ProgramStart, UnattendedRunTellsItsMessagesAndEnds)
{
    ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable()) << "build the program first";
    const QString maker = QStringLiteral("/.local/share/K+M Zandt/");
    const struct {
        const char* what;
        std::function<bool(const QString& home)> damage;
        const char* told;
    } cases[] = {
        {"a damaged standard catalogue",
         [&](const QString& home) {
             QFile catalogue(home + maker + QStringLiteral("Gemeinsame Dateien/StdEtiketten.zbk"));
             return catalogue.exists() && catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate)
                 && catalogue.write("kein Katalog") == 12;
         },
         "Fehler beim Lesen der Etiketten-Definitionen!"},
        {"a folder in place of the options file",
         [&](const QString& home) {
             return QFile::remove(home + maker + "TWK.opt") && QDir().mkpath(home + maker + "TWK.opt");
         },
         "Die Datei \"TWK.opt\" konnte nicht gespeichert werden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_EQ(RunProgram(home.path(), {}), 0);
        ASSERT_TRUE(c.damage(home.path()));
        QString errors;
        EXPECT_EQ(RunProgram(home.path(), {}, ProgramPath(), {}, &errors), 0) << "-1: it waited";
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.told))) << errors.toStdString();
    }
}
