// Saving survives being killed: a child process saves a large document over and over while
// this test kills it with SIGKILL at random moments; after every kill the document file (and
// its backup copy, when there is one) must be a complete document.
#include "editor/file/LayoutFile.h"

#include "DocumentFakes.h"
#include "base/Optionen.h"
#include "document/DocumentState.h"
#include "editor/print/LabelPainting.h"
#include "fields/FeldFlaeche.h"
#include "fields/FieldKinds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <iostream>

using namespace DocFakes;

namespace {

constexpr int FieldCount = 400;
const char* const ChildVariable = "TAFELWERK_SAVE_CHILD";

class TQuietUi : public TLayoutFileUi {
public:
    int Message(const QString&, TMsgDlgType, const QStringList&, TBtnSystemSet, const QVariantList&) override
    {
        return mrOk;
    }
    void SelectSheetPrinter(const TLayoutBlatt&) override {}
    void ShowStatus(const QString&, int) override {}
    void StepStatus() override {}
    void HideStatus() override {}
};

// A document of many area fields of varied size, outline and rotation.
void FillLargeDocument(TestDocument& t)
{
    for (int i = 0; i < FieldCount; ++i) {
        auto* f = static_cast<TFeldFlaeche*>(t.Add(ftFlaeche, float(10 + (i * 37) % 900), float(10 + (i * 53) % 500),
                                                   float(20 + i % 60), float(15 + i % 40)));
        f->SetOutlineOn(i % 2 == 0);
        if (i % 5 == 0)
            f->SetAngle(float(i % 90));
    }
}

// Whether the file holds the whole large document.
bool CompleteDocument(const QString& path, QString& why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = "missing";
        return false;
    }
    TestDocument check;
    const TLayoutReadResult result = ReadLayoutDocument(file, check.Doc);
    if (result != TLayoutReadResult::Read) {
        why = result == TLayoutReadResult::Refused ? "refused" : "damaged";
        return false;
    }
    if (check.Doc.Felder().GetCount() != FieldCount) {
        why = QStringLiteral("%1 fields").arg(check.Doc.Felder().GetCount());
        return false;
    }
    return true;
}

} // namespace

// The child: saves the document again and again, reporting each finished save.
TEST(LayoutFileKill, Child)
{
    const QString path = qEnvironmentVariable(ChildVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs as the child of LayoutFileKill.SavesSurviveSigkill";
    RegisterFieldKinds();
    OptBackupFile = true;
    TestDocument t;
    FillLargeDocument(t);
    TQuietUi ui;
    TLayoutFile file(t.Doc, ui);
    TLabelPainter painter(t.Doc.Sheet(),
                          [&](TGPGraphics& g, const TLayoutBereich* area) { t.Doc.Felder().Paint(g, area); });
    file.PreviewPainter = [&](TMyGraphics& g) { painter.PaintPreviewLabel(g); };
    file.SetDocumentPath(path);
    for (int n = 1;; ++n) {
        // Each save changes the document a little, so that every file differs from the last.
        t.Doc.Felder().GetItem(n % FieldCount)->SetLeft(float(n % 700));
        DocumentModified = true;
        ASSERT_TRUE(file.SaveLayout(false));
        std::cout << "saved " << n << std::endl;
    }
}

// Children are killed until 50 saves were seen and at least 10 kills were made; the time cap
// only ends a run whose saves have become pathologically slow.
TEST(LayoutFileKill, SavesSurviveSigkill)
{
    if (!qEnvironmentVariable(ChildVariable).isEmpty())
        GTEST_SKIP();
    constexpr int WantedSaves = 50, WantedKills = 10;
    // The kill falls at a random moment within this many saves after the child's first one,
    // so that each child saves a few times (starting a child costs more than a save).
    constexpr int SavesPerChild = 8;
    constexpr qint64 TimeCapMs = 600000;
    RegisterFieldKinds();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/Gross");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "random seed " << seed);

    QElapsedTimer total;
    total.start();
    int saves = 0, kills = 0;
    qint64 saveMs = 0; // the time one save takes, learnt from the first child
    while ((saves < WantedSaves || kills < WantedKills) && total.elapsed() < TimeCapMs) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(ChildVariable, path);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LayoutFileKill.Child"});
        ASSERT_TRUE(child.waitForStarted(30000));
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        auto waitForSaves = [&](int count) {
            while (int(out.count("saved ")) < count && child.state() == QProcess::Running
                   && total.elapsed() < TimeCapMs) {
                child.waitForReadyRead(20);
                out += child.readAllStandardOutput();
            }
        };
        // Wait until the child saves in its loop, then for a random part of the next saves.
        waitForSaves(1);
        if (saveMs == 0) {
            const qint64 first = clock.elapsed();
            waitForSaves(2);
            saveMs = std::max<qint64>(1, clock.elapsed() - first);
        }
        QThread::msleep(random.bounded(quint32(SavesPerChild * saveMs + 1)));
        ASSERT_EQ(child.state(), QProcess::Running) << out.toStdString() << child.readAllStandardError().toStdString();
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(30000);
        out += child.readAllStandardOutput();
        saves += int(out.count("saved "));
        ++kills;
        if (!QFile::exists(path + ".twl"))
            continue; // killed before its first save finished
        QString why;
        ASSERT_TRUE(CompleteDocument(path + ".twl", why)) << "after kill " << kills << ": " << why.toStdString();
        if (QFile::exists(path + ".twbak")) {
            ASSERT_TRUE(CompleteDocument(path + ".twbak", why))
                << "backup after kill " << kills << ": " << why.toStdString();
        }
    }
    EXPECT_GE(saves, WantedSaves) << "in " << total.elapsed() << " ms";
    EXPECT_GE(kills, WantedKills);
}
