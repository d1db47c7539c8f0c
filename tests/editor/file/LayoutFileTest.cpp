// The layout document file: the version table on hand-built files, refused and damaged files,
// save -> open -> save, the temporary file and the backup copy, a save stopped between its file
// steps, the modified flag, the save question, the recent-files list and the preview picture.
#include "editor/file/LayoutFile.h"

#include "DocTestSupport.h"
#include "DocumentFakes.h"
#include "MixedLayout.h"
#include "PixelDifference.h"
#include "RecordBytes.h"
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/FileStuff.h"
#include "base/Optionen.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/DocumentState.h"
#include "document/FeldGruppe.h"
#include "editor/print/LabelPainting.h"
#include "fields/FeldFlaeche.h"
#include "fields/FieldKinds.h"
#include "drawing/Fuellungen.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

// Answers the file commands' questions from queues and records what they showed.
class TFakeUi : public TLayoutFileUi {
public:
    QString AskOpenFileName(const QString&) override { return Take(OpenNames); }
    QString AskSaveFileName(const QString& folder, const QString& proposed) override
    {
        Proposed << proposed;
        return Take(SaveNames);
    }
    int Message(const QString& title, TMsgDlgType, const QStringList& lines, TBtnSystemSet,
                const QVariantList& args) override
    {
        Titles << title;
        Lines << lines;
        Args << args;
        if (Answers.empty())
            return mrOk;
        const int answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }
    void SelectSheetPrinter(const TLayoutBlatt&) override { ++PrinterChecks; }
    void ShowStatus(const QString& text, int maximum) override
    {
        Status << text;
        Maximum = maximum;
    }
    void StepStatus() override { ++Steps; }
    void HideStatus() override { ++Hides; }

    QStringList OpenNames, SaveNames, Proposed, Titles, Status;
    QList<QStringList> Lines;
    QList<QVariantList> Args;
    std::vector<int> Answers;
    int PrinterChecks = 0, Maximum = 0, Steps = 0, Hides = 0;

private:
    static QString Take(QStringList& queue) { return queue.isEmpty() ? QString() : queue.takeFirst(); }
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The file steps of a save, each recorded by its kind and the bare names of its files; the save
// is stopped before step StopAt as a kill would stop it: the steps before are done, and a file
// being written holds only the first half of its bytes.
class TStoppingFiles : public TSaveFiles {
public:
    struct TStopped {};
    int StopAt = -1;      // -1: the save runs to its end
    bool NoLinks = false; // a file system without hard links
    QStringList Steps;

    void WriteFile(const QString& path, int mode, const std::function<void(QIODevice&)>& fill) override
    {
        if (Stops()) {
            QBuffer whole;
            whole.open(QIODevice::WriteOnly);
            fill(whole);
            const QByteArray half = whole.data().left(whole.data().size() / 2);
            TSaveFiles::WriteFile(path, mode, [&](QIODevice& device) { device.write(half); });
            throw TStopped{};
        }
        TSaveFiles::WriteFile(path, mode, fill);
        Steps << "write " + Bare(path);
    }
    bool Link(const QString& existing, const QString& name) override
    {
        if (Stops())
            throw TStopped{};
        Steps << "link " + Bare(existing) + " " + Bare(name);
        return !NoLinks && TSaveFiles::Link(existing, name);
    }
    bool Rename(const QString& from, const QString& to) override
    {
        if (Stops())
            throw TStopped{};
        Steps << "rename " + Bare(from) + " " + Bare(to);
        return TSaveFiles::Rename(from, to);
    }
    bool Remove(const QString& path) override
    {
        if (Stops())
            throw TStopped{};
        Steps << "remove " + Bare(path);
        return TSaveFiles::Remove(path);
    }
    void SyncFolder(const QString& folder) override
    {
        if (Stops())
            throw TStopped{};
        Steps << "sync";
        TSaveFiles::SyncFolder(folder);
    }

private:
    bool Stops() const { return StopAt >= 0 && Steps.size() == StopAt; }
    static QString Bare(const QString& path) { return QFileInfo(path).fileName(); }
};

// A layouts folder of its own, the program's field kinds, the data source started and the
// options the commands read.
class LayoutFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        RegisterFieldKinds();
        TWK_SeriendruckStart();
        FOldLayouts = LayoutsFolder;
        LayoutsFolder = FDir.path() + QStringLiteral("/Layouts/");
        QDir().mkpath(LayoutsFolder);
        FOldHistory = HistoryList;
        HistoryList.clear();
        FOldBackup = OptBackupFile;
        OptBackupFile = true;
        Painter = std::make_unique<TLabelPainter>(
            T.Doc.Sheet(), [this](TGPGraphics& g, const TLayoutBereich* area) { T.Doc.Felder().Paint(g, area); });
        File.PreviewPainter = [this](TMyGraphics& g) { Painter->PaintPreviewLabel(g); };
    }
    void TearDown() override
    {
        LayoutsFolder = FOldLayouts;
        HistoryList = FOldHistory;
        OptBackupFile = FOldBackup;
        TWK_SeriendruckEnd();
        DocumentModified = false;
        UseProgramReadVersions();
    }
    QString Layout(const QString& name) const { return LayoutsFolder + name; }
    // A document with area fields of several kinds of fill, outline, anchor and rotation, one
    // with a picture fill, two of them in a group.
    void FillDocument()
    {
        const QString picture = FDir.path() + QStringLiteral("/muster.png");
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 40));
        image.save(picture);
        for (int i = 0; i < 6; ++i) {
            auto* f = static_cast<TFeldFlaeche*>(T.Add(ftFlaeche, 20 + 90 * i, 30 + 40 * i, 80, 50));
            f->SetOutlineOn(i % 2 == 0);
            f->SetHAnchor(std::uint8_t(i % 4));
            if (i == 3)
                f->SetAngle(30);
            if (i == 4)
                f->SetFillPicture(picture);
        }
        TFelder& list = T.Doc.Felder();
        auto group = TFeldGruppe::CreateFromFields({list.GetItem(0), list.GetItem(1)}, list);
        list.Add(std::move(group));
        DocumentModified = true;
    }

    QTemporaryDir FDir;
    TestDocument T{1000, 600};
    TFakeUi Ui;
    TLayoutFile File{T.Doc, Ui};
    std::unique_ptr<TLabelPainter> Painter;
    QString FOldLayouts;
    QStringList FOldHistory;
    bool FOldBackup = true;
};

// The header of a layout file: magic, major version, and the minor version when given.
TRecordBytes Header(int major, int minor = -1)
{
    TRecordBytes b;
    b.Str(QStringLiteral("@@TWK-TWL@@")).Int(major);
    if (minor >= 0)
        b.Int(minor);
    return b;
}

// A document's sheet of one label kind for the hand-built files.
struct TOldSheet {
    TEtikettenBlatt Format;
    TLayoutBlatt Sheet;
    TOldSheet()
    {
        Format.PapierArt = paFrei;
        Format.BlattBreite = 1800;
        Format.BlattHoehe = 1200;
        Format.Etikett1->Breite = 700;
        Format.Etikett1->Hoehe = 400;
        Format.Etikett1->Spalten = 2;
        Format.Etikett1->Reihen = 3;
        Sheet.SetFormat(&Format);
        Sheet.UpdateBereiche(true);
        Sheet.Counters[0].Start = 41;
        Sheet.Counters[0].Step = 3;
    }
    ~TOldSheet() { Sheet.SetFormat(nullptr); }
};

// The sheet record as major version 12 wrote it: the format of version 2, the settings, counter
// A, then the base record of old layouts (the first area's record, then each area's).
QByteArray Sheet12(const TOldSheet& s)
{
    return DocTest::Written([&](TWriter& w) {
        DocTest::WriteFormatV2(w, s.Format);
        w.WriteBoolean(false);
        w.WriteBoolean(true);
        w.WriteInteger(15);
        w.WriteInteger(s.Sheet.Counters[0].Start);
        w.WriteInteger(s.Sheet.Counters[0].Step);
        DocTest::OldArea first;
        first.Width = 1800;
        first.Height = 1200;
        DocTest::OldArea area;
        area.Width = 700;
        area.Height = 400;
        DocTest::WriteOldArea(w, first, 12);
        DocTest::WriteOldArea(w, area, 12);
        w.WriteInteger(0); // no data source
    });
}

QByteArray OldMetafile()
{
    QByteArray metafile(18, '\0');
    qToLittleEndian<quint16>(1, metafile.data());
    qToLittleEndian<quint16>(9, metafile.data() + 2);
    qToLittleEndian<quint32>(20, metafile.data() + 6); // 40 bytes
    return metafile + QByteArray(22, 'w');
}

TLayoutReadResult ReadBytes(const QByteArray& bytes, TLayoutDokument& doc)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ReadLayoutDocument(buffer, doc);
}

} // namespace

// --- the version table ----------------------------------------------------------------------

TEST_F(LayoutFile, VersionTableOfHandBuiltFiles)
{
    const FakeKinds kinds;
    TOldSheet old;
    const QByteArray png = [] {
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_RGB32).save(&b, "PNG");
        return bytes;
    }();
    QByteArray previewBlock = TRecordBytes().Bool(true).Bytes();
    previewBlock += char(0x0A);
    QByteArray length(4, '\0');
    qToLittleEndian<qint32>(qint32(png.size()), length.data());
    previewBlock += length + png;
    const QByteArray noFields = TRecordBytes().Int(0).Bytes();
    const QByteArray graphics16 = TRecordBytes().Int(2).Bytes() + Record16(ftGrafik, true) + Record16(ftGrafik, false);

    struct Case {
        const char* what;
        QByteArray bytes;
        TLayoutReadResult result;
        int major, minor;
    };
    const Case cases[] = {
        // No preview, no pools: the sheet record follows the versions at once.
        {"major 12", Header(12).Bytes() + Sheet12(old) + noFields, TLayoutReadResult::Read, 12, 12},
        // No minor version: it is 16; no structures, no memory pictures; the side data starts
        // with the graphics' metafiles.
        {"major 16",
         Header(16).Bool(false).Bool(false).Bytes() + DocTest::SheetAs(old.Sheet, 16, 16) + graphics16 + OldMetafile(),
         TLayoutReadResult::Read, 16, 16},
        {"18 with 27",
         Header(18, 27).Bytes() + previewBlock + TRecordBytes().Bool(false).Bool(false).Bool(false).Bytes()
             + DocTest::SheetAs(old.Sheet, 18, 27) + noFields,
         TLayoutReadResult::Read, 18, 27},
        {"19 with 28", Header(19, 28).Bool(false).Bytes(), TLayoutReadResult::Refused, 19, 28},
        {"20", Header(20, 27).Bool(false).Bytes(), TLayoutReadResult::Refused, 20, 27},
        {"wrong magic", TRecordBytes().Str(QStringLiteral("@@TWK-TWX@@")).Int(19).Int(27).Bytes(),
         TLayoutReadResult::Refused, -1, -1},
        {"not a layout at all", QByteArray("\x89PNG\r\n\x1a\n", 8), TLayoutReadResult::Damaged, -1, -1},
        // A sheet record of its own version 4 with a paper kind no format has.
        {"sheet refused",
         Header(19, 27).Bool(false).Bool(false).Bool(false).Bool(false).Int(4).Int(9).Int(2970).Int(2100).Bytes()
             + QByteArray(60, '\x02'),
         TLayoutReadResult::Refused, 19, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadMajorVersion = ReadMinorVersion = -1;
        T.Add(ftFlaeche, 10, 10, 50, 50); // replaced or emptied in every case
        EXPECT_EQ(ReadBytes(c.bytes, T.Doc), c.result);
        if (c.major >= 0) {
            EXPECT_EQ(ReadMajorVersion, c.major) << "the versions read stay set";
            EXPECT_EQ(ReadMinorVersion, c.minor);
        }
        if (c.result != TLayoutReadResult::Read) {
            EXPECT_EQ(T.Doc.Felder().GetCount(), 0);
            continue;
        }
        EXPECT_EQ(T.Doc.Sheet().Format().Etikett1->Breite, 700);
        EXPECT_EQ(T.Doc.Sheet().GetFirstBereich()->GetWidth(), 700);
    }
    // Major 12 keeps counter A's start; major 16 gave its graphics their metafiles.
    ASSERT_EQ(ReadBytes(cases[0].bytes, T.Doc), TLayoutReadResult::Read);
    EXPECT_EQ(T.Doc.Sheet().Counters[0].Start, 41);
    ASSERT_EQ(ReadBytes(cases[1].bytes, T.Doc), TLayoutReadResult::Read);
    ASSERT_EQ(T.Doc.Felder().GetCount(), 2);
    EXPECT_EQ(static_cast<FakeGraphic*>(T.Doc.Felder().GetItem(0))->Metafile, OldMetafile());
}

TEST_F(LayoutFile, DamageAnywhereGivesTheMessageAnEmptyDocumentAndNoName)
{
    FillDocument();
    ASSERT_TRUE(File.OpenLayout(QString()) == false) << "Cancel in the open dialog changes nothing";
    EXPECT_EQ(T.Doc.Felder().GetCount(), 5) << "four fields and the group of two";
    Ui.SaveNames << Layout("Gut.twl");
    ASSERT_TRUE(File.SaveLayout(false));
    const QByteArray good = ReadAll(Layout("Gut.twl"));
    // Cut short at several places: every cut gives one message, never a crash.
    for (qsizetype cut : {qsizetype(20), good.size() / 3, good.size() / 2, good.size() - 9}) {
        SCOPED_TRACE(cut);
        WriteAll(Layout("Kaputt.twl"), good.left(cut));
        Ui.Titles.clear();
        DocumentModified = true;
        EXPECT_FALSE(File.OpenLayout(Layout("Kaputt")));
        ASSERT_EQ(Ui.Titles.size(), 1);
        EXPECT_EQ(Ui.Titles[0], "Fehler in Layout-Datei!");
        EXPECT_EQ(Ui.Lines.last(),
                  (QStringList{"Beim Lesen der Layout-Datei trat ein Fehler auf.", "",
                               "Vermutlich ist die Datei beschädigt."}));
        EXPECT_EQ(T.Doc.Felder().GetCount(), 0);
        EXPECT_TRUE(File.DocumentName().isEmpty());
        EXPECT_FALSE(DocumentModified);
    }
    // A newer program's file: the other message, the same result.
    WriteAll(Layout("Neu.twl"), Header(20, 27).Bool(false).Bytes());
    Ui.Titles.clear();
    EXPECT_FALSE(File.OpenLayout(Layout("Neu")));
    EXPECT_EQ(Ui.Titles, QStringList{"Falsche Layout-Version"});
    EXPECT_EQ(Ui.Lines.last().first(), "Die angegebene Datei kann nicht verarbeitet werden!");
    // The good file opens again.
    EXPECT_TRUE(File.OpenLayout(QStringLiteral("Gut")));
    EXPECT_EQ(T.Doc.Felder().GetCount(), 5);
    EXPECT_EQ(File.DocumentName(), "Gut");
    EXPECT_EQ(T.Doc.UndoCount(), 0);
}

TEST_F(LayoutFile, AFileThatCannotBeOpenedSaysSoAndKeepsTheDocument)
{
    FillDocument();
    File.SetDocumentPath(Layout("Meins"));
    EXPECT_FALSE(File.OpenLayout(Layout("Fehlt")));
    EXPECT_EQ(Ui.Titles, QStringList{"Fehler in Layout-Datei!"});
    EXPECT_EQ(T.Doc.Felder().GetCount(), 5);
    EXPECT_EQ(File.DocumentName(), "Meins");
    EXPECT_TRUE(DocumentModified);
}

// --- writing --------------------------------------------------------------------------------------

TEST_F(LayoutFile, SaveOpenSaveIsByteIdentical)
{
    FillDocument();
    SeriendruckInfo->InitTextSource({"Name", "Ort"});
    SeriendruckInfo->SourceKind = skOtherText;
    SeriendruckInfo->SourceFile = FDir.path() + QStringLiteral("/adressen.txt");
    WriteAll(SeriendruckInfo->SourceFile, "Name\tOrt\r\nAnna\tBonn\r\n");
    File.SetDocumentPath(Layout("Rund"));
    ASSERT_TRUE(File.SaveLayout(false));
    EXPECT_FALSE(DocumentModified);
    const QByteArray first = ReadAll(Layout("Rund.twl"));
    ASSERT_GT(first.size(), 500);
    EXPECT_TRUE(first.startsWith(TRecordBytes().Str("@@TWK-TWL@@").Int(19).Int(27).Bool(true).Bytes()));
    // The status: the name and one step per memory picture, field and pool.
    EXPECT_EQ(Ui.Status.last(), "\"Rund\" wird gespeichert ...");
    EXPECT_EQ(Ui.Maximum, 1 + T.Doc.Felder().GetCount() + 3);

    ASSERT_TRUE(File.OpenLayout(Layout("Rund.twl")));
    EXPECT_EQ(T.Doc.Felder().GetCount(), 5);
    EXPECT_EQ(SeriendruckInfo->SourceKind, skOtherText);
    EXPECT_EQ(SeriendruckInfo->GetRecordCount(), 1) << "the data are loaded after the open";
    EXPECT_EQ(Ui.PrinterChecks, 1);
    ASSERT_TRUE(File.SaveLayout(false));
    EXPECT_EQ(ReadAll(Layout("Rund.twl")), first);
    EXPECT_EQ(ReadAll(Layout("Rund.twbak")), first) << "the backup holds the previous save";
}

TEST_F(LayoutFile, BackupCopyOnAndOff)
{
    T.Add(ftFlaeche, 10, 10, 100, 100);
    File.SetDocumentPath(Layout("Sicher"));
    OptBackupFile = false;
    ASSERT_TRUE(File.SaveLayout(false));
    EXPECT_FALSE(QFile::exists(Layout("Sicher.twbak"))) << "no backup without the option";
    EXPECT_FALSE(QFile::exists(Layout("Sicher.~twl"))) << "the temporary file took the name";
    WriteAll(Layout("Sicher.twbak"), "alt");
    T.Add(ftFlaeche, 200, 10, 100, 100);
    ASSERT_TRUE(File.SaveLayout(false));
    EXPECT_EQ(ReadAll(Layout("Sicher.twbak")), "alt") << "an existing backup stays untouched";

    OptBackupFile = true;
    const QByteArray previous = ReadAll(Layout("Sicher.twl"));
    T.Add(ftFlaeche, 400, 10, 100, 100);
    ASSERT_TRUE(File.SaveLayout(false));
    EXPECT_EQ(ReadAll(Layout("Sicher.twbak")), previous);
    EXPECT_NE(ReadAll(Layout("Sicher.twl")), previous);
    // A backup copy opens like a document and saves as the document.
    ASSERT_TRUE(File.OpenLayout(QString()) == false);
    Ui.OpenNames << Layout("Sicher.twbak");
    ASSERT_TRUE(File.OpenLayout(QString()));
    EXPECT_EQ(T.Doc.Felder().GetCount(), 2);
    EXPECT_EQ(File.DocumentPath(), Layout("Sicher"));
}

// A save stopped before any of its file steps, as a kill stops it, leaves the document complete
// (the old or the new one) and, where there was a backup, a complete backup (the old one or the
// old document). The next save then leaves the document, its backup and no temporary file.
TEST_F(LayoutFile, SaveStoppedBeforeAnyFileStepKeepsTheDocumentAndACompleteBackup)
{
    // Three versions: the old backup, the old document and the one being saved.
    QByteArray versions[3];
    for (int v = 0; v < 3; ++v) {
        T.Add(ftFlaeche, 20 + 100 * v, 10, 80, 80);
        const QString path = FDir.path() + QStringLiteral("/Version%1").arg(v);
        WriteLayoutFile(path, T.Doc, File.PreviewPainter, false);
        versions[v] = ReadAll(path + ".twl");
    }
    const QByteArray &oldBackup = versions[0], &oldDocument = versions[1], &saved = versions[2];
    ASSERT_NE(oldBackup, oldDocument);
    ASSERT_NE(oldDocument, saved);
    const QStringList linked = {"write Stopp.~twl",
                                "remove Stopp.~twbak",
                                "link Stopp.twl Stopp.~twbak",
                                "rename Stopp.~twbak Stopp.twbak",
                                "rename Stopp.~twl Stopp.twl",
                                "sync"};
    const QStringList copied = {"write Stopp.~twl",
                                "remove Stopp.~twbak",
                                "link Stopp.twl Stopp.~twbak",
                                "write Stopp.~twbak",
                                "rename Stopp.~twbak Stopp.twbak",
                                "rename Stopp.~twl Stopp.twl",
                                "sync"};
    const struct {
        const char* what;
        bool backup, noLinks, hadBackup;
        QStringList steps; // of a whole save
    } cases[] = {
        {"backup as a second name", true, false, true, linked},
        {"backup as a copy", true, true, true, copied},
        {"first backup", true, false, false, linked},
        {"no backup", false, false, true, {"write Stopp.~twl", "rename Stopp.~twl Stopp.twl", "sync"}},
    };
    int folders = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int stop = 0; stop <= int(c.steps.size()); ++stop) {
            SCOPED_TRACE(stop < c.steps.size() ? "stopped before " + c.steps[stop].toStdString() : "not stopped");
            const QString folder = FDir.path() + QStringLiteral("/Stopp%1/").arg(folders++);
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + "Stopp";
            WriteAll(path + ".twl", oldDocument);
            if (c.hadBackup)
                WriteAll(path + ".twbak", oldBackup);
            TStoppingFiles files;
            files.StopAt = stop;
            files.NoLinks = c.noLinks;
            bool stopped = false;
            try {
                WriteLayoutFile(path, T.Doc, File.PreviewPainter, c.backup, {}, files);
            } catch (const TStoppingFiles::TStopped&) {
                stopped = true;
            }
            EXPECT_EQ(stopped, stop < c.steps.size());
            EXPECT_EQ(files.Steps, c.steps.mid(0, stop));

            const QByteArray document = ReadAll(path + ".twl");
            EXPECT_TRUE(document == oldDocument || document == saved) << "the document is complete";
            if (!c.backup)
                EXPECT_EQ(ReadAll(path + ".twbak"), oldBackup) << "the backup is left alone";
            else if (c.hadBackup || QFile::exists(path + ".twbak"))
                EXPECT_TRUE(ReadAll(path + ".twbak") == oldBackup || ReadAll(path + ".twbak") == oldDocument)
                    << "a complete backup";
            if (!stopped) {
                EXPECT_EQ(document, saved);
                if (c.backup)
                    EXPECT_EQ(ReadAll(path + ".twbak"), oldDocument);
            }

            // The next save takes up what the stopped one left.
            WriteLayoutFile(path, T.Doc, File.PreviewPainter, c.backup);
            EXPECT_EQ(ReadAll(path + ".twl"), saved);
            if (c.backup)
                EXPECT_EQ(ReadAll(path + ".twbak"), document) << "the document before it";
            QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            left.sort();
            EXPECT_EQ(left, (QStringList{"Stopp.twbak", "Stopp.twl"})) << "no temporary file stays";
        }
    }
}

TEST_F(LayoutFile, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    T.Add(ftFlaeche, 10, 10, 100, 100);
    File.SetDocumentPath(Layout("Fest"));
    ASSERT_TRUE(File.SaveLayout(false));
    const QByteArray saved = ReadAll(Layout("Fest.twl"));
    T.Add(ftFlaeche, 200, 10, 100, 100);
    DocumentModified = true;
    // The temporary file cannot be made (a folder has its name).
    ASSERT_TRUE(QDir().mkpath(Layout("Fest.~twl")));
    Ui.Hides = 0;
    Ui.Titles.clear();
    Ui.Args.clear();
    EXPECT_FALSE(File.SaveLayout(false));
    EXPECT_TRUE(DocumentModified);
    EXPECT_EQ(ReadAll(Layout("Fest.twl")), saved);
    EXPECT_EQ(Ui.Hides, 1) << "the status window closes";
    // The failure is shown with its reason, not passed on as an error of the program.
    ASSERT_EQ(Ui.Titles, QStringList{"Fehler beim Speichern!"});
    EXPECT_EQ(Ui.Args.last().value(0).toString(), "Fest");
    EXPECT_TRUE(Ui.Args.last().value(1).toString().contains("Fest.~twl"))
        << Ui.Args.last().value(1).toString().toStdString();
    QDir(Layout("Fest.~twl")).removeRecursively();
    // The final name cannot be taken (a folder with something in it has it).
    QFile::remove(Layout("Fest.twl"));
    QFile::remove(Layout("Fest.twbak"));
    ASSERT_TRUE(QDir().mkpath(Layout("Fest.twl/inhalt")));
    EXPECT_FALSE(File.SaveLayout(false));
    EXPECT_TRUE(DocumentModified);
    EXPECT_TRUE(HistoryList.isEmpty() || HistoryList.first() == "Fest") << "only the first save entered it";
}

// A saved document keeps the permissions the user gave it (the temporary file it is written to
// would otherwise bring the umask's), and the program's file dialogs show each filter as it is
// written and every file it reads, ".docx" data sources too.
TEST_F(LayoutFile, SavingKeepsThePermissionsAndTheDialogsShowTheirFiles)
{
    T.Add(ftFlaeche, 10, 10, 100, 100);
    File.SetDocumentPath(Layout("Rechte"));
    ASSERT_TRUE(File.SaveLayout(false));
    for (const QFile::Permissions mode :
         {QFile::ReadOwner | QFile::WriteOwner, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup,
          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner}) {
        ASSERT_TRUE(QFile::setPermissions(Layout("Rechte.twl"), mode));
        DocumentModified = true;
        ASSERT_TRUE(File.SaveLayout(false));
        EXPECT_EQ(QFile::permissions(Layout("Rechte.twl")) & 0x7077, mode & 0x7077) << std::hex << int(mode);
    }

    // The filters as the dialogs show them.
    const struct {
        QString filter;
        QStringList shown;
    } filters[] = {
        {"Layout-Dateien (*.twl)|*.twl|Backup-Dateien (*.twbak)|*.twbak",
         {"Layout-Dateien (*.twl)", "Backup-Dateien (*.twbak)"}},
        {GetDataSourceFileFilter(),
         {"Datenquellen (*.txt; *.csv; *.doc; *.docx)", "Textdateien (*.txt; *.csv)", "Word97-Datenquelle (*.doc)",
          "Word-Datenquelle (*.docx)", "Alle Dateien (*.*)"}},
    };
    for (const auto& f : filters) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        SetFileDialogFilter(dialog, f.filter);
        auto* box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(box, nullptr);
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        EXPECT_EQ(shown, f.shown);
        dialog.selectNameFilter(dialog.nameFilters().last());
        EXPECT_EQ(SelectedFileDialogFilter(dialog), int(f.shown.size()));
    }

    // The data-source dialog's first entry lists a Word table of either form and a CSV file.
    const QString sources = FDir.path() + QStringLiteral("/Quellen");
    QDir().mkpath(sources);
    for (const char* name : {"liste.txt", "tabelle.doc", "tabelle.docx", "bild.png", "export.csv"})
        WriteAll(sources + u'/' + QString::fromUtf8(name), "x");
    QFileDialog dialog(nullptr, QString(), sources);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    SetFileDialogFilter(dialog, GetDataSourceFileFilter());
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    // The dialog's model reads the folder in a thread of its own.
    QStringList listed;
    QElapsedTimer clock;
    clock.start();
    while (listed.size() < 4 && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        listed.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            listed << view->model()->index(r, 0, root).data().toString();
        listed.sort();
    }
    EXPECT_EQ(listed, (QStringList{"export.csv", "liste.txt", "tabelle.doc", "tabelle.docx"}));
}

// --- the save question and the save dialog ---------------------------------------------------------

TEST_F(LayoutFile, SaveQuestion)
{
    const struct {
        const char* what;
        bool modified, named;
        std::vector<int> answers;
        QStringList saveNames;
        bool result, modifiedAfter;
    } cases[] = {
        {"unmodified", false, true, {}, {}, true, false},
        {"yes saves", true, true, {mrYes}, {}, true, false},
        {"no discards", true, true, {mrNo}, {}, true, false},
        {"cancel", true, true, {mrCancel}, {}, false, true},
        {"yes, then cancel in the save dialog", true, false, {mrYes}, {}, false, true},
        {"yes, then a name", true, false, {mrYes}, {"Neu.twl"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        File.SetDocumentPath(c.named ? Layout("Frage") : QString());
        DocumentModified = c.modified;
        Ui.Titles.clear();
        Ui.Args.clear();
        Ui.Answers = c.answers;
        Ui.SaveNames.clear();
        for (const QString& n : c.saveNames)
            Ui.SaveNames << Layout(n);
        EXPECT_EQ(File.ConfirmSaveChanges(), c.result);
        EXPECT_EQ(DocumentModified, c.modifiedAfter);
        if (!c.modified) {
            EXPECT_TRUE(Ui.Titles.isEmpty());
            continue;
        }
        EXPECT_EQ(Ui.Titles.first(), "Änderungen speichern?");
        EXPECT_EQ(Ui.Args.first(), QVariantList{c.named ? QStringLiteral("Frage") : QStringLiteral("<ohne Namen>")});
    }
    EXPECT_TRUE(QFile::exists(Layout("Frage.twl")));
    EXPECT_TRUE(QFile::exists(Layout("Neu.twl")));
}

TEST_F(LayoutFile, SaveOutsideTheLayoutsFolderAsksFirst)
{
    const QString elsewhere = FDir.path() + QStringLiteral("/anderswo");
    QDir().mkpath(elsewhere);
    // No: the dialog comes back in the layouts folder with the same name; then yes.
    Ui.SaveNames << elsewhere + "/Fremd.twl" << elsewhere + "/Fremd";
    Ui.Answers = {mrNo, mrYes};
    ASSERT_TRUE(File.SaveLayout(true));
    EXPECT_EQ(Ui.Titles, (QStringList{"Bestätigung?", "Bestätigung?"}));
    EXPECT_EQ(Ui.Args.first(), (QVariantList{elsewhere, LayoutsFolder}));
    EXPECT_EQ(Ui.Proposed[1], Layout("Fremd.twl"));
    EXPECT_EQ(File.DocumentPath(), elsewhere + "/Fremd");
    EXPECT_TRUE(QFile::exists(elsewhere + "/Fremd.twl")) << "the default extension is added";
    EXPECT_EQ(HistoryList, QStringList{elsewhere + "/Fremd"});
}

TEST_F(LayoutFile, SaveAsKeepsTheWholeNameAndAsksBeforeReplacing)
{
    // Files already in the layouts folder.
    for (const char* name : {"Dialogtest.twl", "Saft 0.twl", "Alt.twl"})
        WriteAll(Layout(QString::fromUtf8(name)), "alt");
    const struct {
        const char* typed;
        std::vector<int> answers; // to the question before replacing
        const char* written;      // the file of the document; empty: not saved
        int questions;
    } cases[] = {
        {"Saft 0.7 l", {}, "Saft 0.7 l.twl", 0},
        {"Saft 0.5 l.twl", {}, "Saft 0.5 l.twl", 0},
        {"Dialogtest.twlXyz", {}, "Dialogtest.twlXyz.twl", 0},
        {"Groß.TWL", {}, "Groß.twl", 0},
        {"Alt", {mrNo}, "", 1},
        {"Alt.twl", {mrYes}, "Alt.twl", 1},
        {"Dialogtest", {mrNo}, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        File.SetDocumentPath(Layout("Vorher"));
        DocumentModified = true;
        Ui.Titles.clear();
        Ui.Args.clear();
        Ui.Proposed.clear();
        Ui.Answers = c.answers;
        Ui.SaveNames = {Layout(QString::fromUtf8(c.typed))}; // then Cancel
        const QString written = QString::fromUtf8(c.written);
        EXPECT_EQ(File.SaveLayout(true), !written.isEmpty());
        EXPECT_EQ(Ui.Titles.count(QStringLiteral("Speichern unter bestätigen")), c.questions);
        if (c.questions > 0) {
            const QString target = LayoutSaveFileName(Layout(QString::fromUtf8(c.typed)));
            EXPECT_EQ(Ui.Args.first(), QVariantList{QFileInfo(target).fileName()});
        }
        if (written.isEmpty()) {
            EXPECT_EQ(File.DocumentPath(), Layout("Vorher"));
            EXPECT_EQ(ReadAll(LayoutSaveFileName(Layout(QString::fromUtf8(c.typed)))), "alt");
            ASSERT_EQ(Ui.Proposed.size(), 2) << "the dialog comes back after No";
            EXPECT_EQ(Ui.Proposed[1], LayoutSaveFileName(Layout(QString::fromUtf8(c.typed))));
            continue;
        }
        EXPECT_EQ(File.DocumentPath() + LayoutExtension, Layout(written));
        EXPECT_TRUE(ReadAll(Layout(written)).contains("@@TWK-TWL@@"));
    }
    // Nothing else was replaced.
    for (const char* name : {"Dialogtest.twl", "Saft 0.twl"})
        EXPECT_EQ(ReadAll(Layout(QString::fromUtf8(name))), "alt") << name;
}

// --- recent files ------------------------------------------------------------------------------

TEST_F(LayoutFile, RecentFiles)
{
    const QString lay = LayoutsFolder;
    const struct {
        QString path;
        QString entry;
    } entries[] = {
        {lay + "Etiketten", "Etiketten"},
        {lay + "Kunden/Etiketten", lay + "Kunden/Etiketten"}, // a sub-folder keeps its path
        {"/home/anna/Etiketten", "/home/anna/Etiketten"},
        {lay + "Etiketten.v2", "Etiketten.v2"},
    };
    for (const auto& e : entries)
        EXPECT_EQ(HistoryEntryOf(e.path, lay), e.entry) << e.path.toStdString();

    File.AddToHistory(lay + "Etiketten");
    File.AddToHistory(lay + "A");
    File.AddToHistory(lay + "Etiketten");
    EXPECT_EQ(HistoryList, (QStringList{"Etiketten", "A"})) << "moved up, not added twice";
    File.AddToHistory(lay + "B");
    File.AddToHistory(lay + "C");
    File.AddToHistory(lay + "D");
    EXPECT_EQ(HistoryList, (QStringList{"D", "C", "B", "Etiketten"})) << "a fifth pushes the oldest out";

    QMenu menu;
    HistoryList = QStringList{"Eins", "/tmp/Zwei"};
    TLayoutFile::UpdateHistoryMenu(menu);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[0]->text(), "&1 Eins");
    EXPECT_EQ(menu.actions()[1]->text(), "&2 /tmp/Zwei");
    EXPECT_TRUE(menu.actions()[1]->isVisible());
    EXPECT_FALSE(menu.actions()[2]->isVisible());
    // A sub-folder entry reopens its own file.
    T.Add(ftFlaeche, 10, 10, 100, 100);
    QDir().mkpath(lay + "Kunden");
    File.SetDocumentPath(lay + "Kunden/Etiketten");
    ASSERT_TRUE(File.SaveLayout(false));
    EXPECT_TRUE(File.OpenLayout(HistoryList.first()));
    EXPECT_EQ(File.DocumentPath(), lay + "Kunden/Etiketten");
}

// --- preview ---------------------------------------------------------------------------------------

// The preview picture of layouts as users fill theirs (texts, areas, lines, shapes and EAN-13
// symbols, some turned) keeps the look it had before its drawing was made cheaper: against those
// pictures, looked at once, for a label drawn at 0.4 pixels a tenth of a millimetre and one at
// 0.2. Where bars of a symbol share a pixel the picture now holds the ink of both (no lighter
// seam): coverages a and b gave a + b - ab and give a + b, at most a quarter (64 levels) more.
// Tolerance: no channel of a pixel differs by more than those 64 levels, at most 3 % of the
// pixels by more than 8 (bar edges at 0.2 pixels a tenth, and glyph edges placed to an eighth
// of a pixel), and the ink of the whole picture stays within 1 %; a field moved by a pixel or
// left out fails.
TEST_F(LayoutFile, PreviewOfMixedFieldsKeepsItsLook)
{
    const struct {
        float Width, Height;
        const char* Reference;
        QSize Size;
    } cases[] = {
        {1000, 600, "editor/mixed-fields-preview", QSize(400, 240)},
        {2000, 1500, "editor/mixed-fields-preview-large", QSize(400, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reference);
        TestDocument doc(c.Width, c.Height);
        MixedLayout::AddFields(doc.Doc, doc.Area(), 60);
        TLabelPainter painter(doc.Doc.Sheet(),
                              [&](TGPGraphics& g, const TLayoutBereich* area) { doc.Doc.Felder().Paint(g, area); });
        QBuffer file;
        file.open(QIODevice::ReadWrite);
        WriteLayoutDocument(file, doc.Doc, [&](TMyGraphics& g) { painter.PaintPreviewLabel(g); });
        file.seek(0);
        const QImage preview = ReadLayoutPreview(file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(preview.size(), c.Size);
        EXPECT_TRUE(TestSupport::MatchesReference(preview, QString::fromLatin1(c.Reference), 8, 0.03));
        const QImage before(TestSupport::DataPath(QStringLiteral("reference/%1.png").arg(c.Reference)));
        const PixelTest::TPixelDifference d =
            PixelTest::Difference(before.convertToFormat(QImage::Format_ARGB32), preview);
        EXPECT_GT(d.InkOfA, 255.0 * preview.width() * preview.height() * 0.1) << "the fields are in it";
        EXPECT_LE(d.Ink, 0.01);
        EXPECT_LE(d.Worst, 64);
    }
}

TEST_F(LayoutFile, PreviewOfTheFirstLabel)
{
    T.Add(ftFlaeche, 0, 0, 1000, 600); // the whole label in its gradient
    File.SetDocumentPath(Layout("Bild"));
    ASSERT_TRUE(File.SaveLayout(false));
    QFile file(Layout("Bild.twl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage preview = ReadLayoutPreview(file);
    // Half the label's size in tenths of a millimetre (500 x 300), bounded to the thumbnail's
    // longest side.
    EXPECT_EQ(preview.size(), QSize(400, 240));
    EXPECT_NE(TestSupport::PixelAt(preview, 200, 120), 0xFFFFFFFFu) << "the field is in it";
    EXPECT_NE(TestSupport::PixelAt(preview, 398, 238), 0xFFFFFFFFu) << "the whole label is in it";
    EXPECT_EQ(LayoutPreviewOfFile(Layout("Bild.twl")).size(), QSize(400, 240));

    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"other file", QByteArray("GIF89a"), "Unbekannter Inhalt"},
        {"other magic", TRecordBytes().Str("@@TWK-XYZ@@").Int(19).Bytes(), "Unbekannter Inhalt"},
        {"major 12", Header(12).Bytes(), "Frühere Datei-Version"},
        {"no picture", Header(16).Bool(false).Bytes(), "Kein Image vorhanden"},
        {"broken picture", Header(19, 27).Bool(true).Bytes() + QByteArray("\x0A\x04\x00\x00\x00junk", 9),
         "Fehler beim Lesen des Images"},
        {"cut short", Header(19, 27).Bool(true).Bytes() + QByteArray("\x0A\xFF\xFF\x00\x00", 5),
         "Fehler beim Lesen des Images"},
    };
    for (const auto& c : cases) {
        QByteArray copy = c.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        try {
            ReadLayoutPreview(buffer);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EInvalidLayoutPreview& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.what;
        }
    }
    EXPECT_TRUE(LayoutPreviewOfFile(Layout("Fehlt.twl")).isNull());
}
