// Saving survives being killed: a child process saves a large document of mixed fields over and
// over, alternating between two versions of it, while this test watches the temporary file grow
// and kills the child with SIGKILL part-way through writing it. After every kill the document
// file and its backup copy must each hold, byte for byte, one of the two versions.
#include "editor/file/LayoutFile.h"

#include "DocumentFakes.h"
#include "MixedLayout.h"
#include "QuietLayoutUi.h"
#include "base/Optionen.h"
#include "document/DocumentState.h"
#include "editor/print/LabelPainting.h"
#include "fields/FieldKinds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

using namespace DocFakes;

namespace {

constexpr int FieldCount = 1000;
const char* const ChildVariable = "TAFELWERK_SAVE_CHILD";

// The document in both versions, saved through the program's save with its preview picture.
class TSaver {
public:
    TSaver() : Doc(2000, 1500), File(Doc.Doc, Ui)
    {
        Doc.Doc.Sheet().FixedDate = 45000.5; // every process writes the same bytes
        MixedLayout::AddFields(Doc.Doc, Doc.Area(), FieldCount);
        File.PreviewPainter = [this](TMyGraphics& g) {
            TLabelPainter(Doc.Doc.Sheet(), [this](TGPGraphics& graphics, const TLayoutBereich* area) {
                Doc.Doc.Felder().Paint(graphics, area);
            }).PaintPreviewLabel(g);
        };
    }
    // Version 0 or 1: one field stands elsewhere.
    bool Save(const QString& path, int version)
    {
        Doc.Doc.Felder().GetItem(FieldCount / 2)->SetLeft(version == 0 ? 100.0f : 900.0f);
        DocumentModified = true;
        File.SetDocumentPath(path);
        return File.SaveLayout(false);
    }

private:
    TestDocument Doc;
    TQuietLayoutUi Ui;
    TLayoutFile File;
};

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 SizeOf(const QString& path)
{
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

} // namespace

// The child: saves version 1, 0, 1 … of the document, announcing each save before it starts.
TEST(LayoutFileKill, Child)
{
    const QString path = qEnvironmentVariable(ChildVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs as the child of LayoutFileKill.SavesSurviveSigkill";
    RegisterFieldKinds();
    OptBackupFile = true;
    TSaver saver;
    for (int n = 1;; ++n) {
        std::cout << "saving " << n << std::endl;
        ASSERT_TRUE(saver.Save(path, n % 2));
    }
}

TEST(LayoutFileKill, SavesSurviveSigkill)
{
    if (!qEnvironmentVariable(ChildVariable).isEmpty())
        GTEST_SKIP();
    constexpr int WantedKills = 6;
    constexpr qint64 TimeCapMs = 600000;
    RegisterFieldKinds();
    OptBackupFile = true;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/Gross");
    const QString document = path + LayoutExtension, temp = path + LayoutTempExtension,
                  backup = path + LayoutBackupExtension;
    QByteArray versions[2];
    {
        TSaver saver;
        for (int v : {0, 1}) {
            ASSERT_TRUE(saver.Save(dir.path() + QStringLiteral("/Version%1").arg(v), v));
            versions[v] = FileBytes(dir.path() + QStringLiteral("/Version%1.twl").arg(v));
        }
        // The document and a backup copy, before the child saves.
        ASSERT_TRUE(saver.Save(path, 1));
        ASSERT_TRUE(saver.Save(path, 0));
    }
    ASSERT_NE(versions[0], versions[1]);
    ASSERT_EQ(FileBytes(document), versions[0]);
    const qint64 size = versions[0].size();
    const auto whichVersion = [&](const QString& file) {
        const QByteArray bytes = FileBytes(file);
        return bytes == versions[0] ? 0 : bytes == versions[1] ? 1 : -1;
    };

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "random seed " << seed << ", file of " << size << " bytes");
    QElapsedTimer total;
    total.start();
    int kills = 0, whileWriting = 0;
    while (kills < WantedKills && total.elapsed() < TimeCapMs) {
        QFile::remove(temp); // what a killed child left: its size would mislead the watch
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(ChildVariable, path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LayoutFileKill.Child"});
        ASSERT_TRUE(child.waitForStarted(30000));
        // The kill falls when the temporary file has grown to a random part of a whole document,
        // in the child's first or second save.
        const qint64 killAt = qint64((0.05 + random.bounded(0.9)) * double(size));
        const int inSave = 1 + int(random.bounded(2));
        QByteArray out;
        qint64 seen = -1;
        while (child.state() == QProcess::Running && total.elapsed() < TimeCapMs) {
            child.waitForReadyRead(0);
            out += child.readAllStandardOutput();
            if (out.count("saving ") >= inSave && (seen = SizeOf(temp)) >= killAt)
                break;
            ::usleep(100);
        }
        ASSERT_EQ(child.state(), QProcess::Running) << out.toStdString() << child.readAllStandardError().toStdString();
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(30000);
        ++kills;
        whileWriting += seen < size ? 1 : 0;
        SCOPED_TRACE(testing::Message() << "kill " << kills << " at " << seen << " bytes of the temporary file");
        ASSERT_NE(whichVersion(document), -1) << "the document is neither version";
        ASSERT_NE(whichVersion(backup), -1) << "the backup copy is missing or neither version";
    }
    EXPECT_EQ(kills, WantedKills) << "in " << total.elapsed() << " ms";
    EXPECT_GE(whileWriting, WantedKills / 2) << "most kills fall while the temporary file is written";
}
