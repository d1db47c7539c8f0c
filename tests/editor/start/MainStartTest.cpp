// The start of the program around its main window: the command line, the notices of the first
// starts, the printer check, the data folders, the two start steps with a fake main window, and
// the application-wide error handler.
#include "editor/start/MainStart.h"

#include "base/DataFolders.h"
#include "base/Optionen.h"
#include "base/ModalForm.h"
#include "base/Zentral.h"
#include "datasources/TWK_Zentral.h"
#include "document/EtikettenPool.h"
#include "document/FavoritenPool.h"
#include "editor/print/ZanPrinters.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpPictureMemory.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractButton>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

class FakeHost : public TStartHost {
public:
    QStringList Log;
    bool EndOnUpdate = false;
    QStringList Readable; // layouts that open
    QString Recent;       // the top recent entry
    bool WelcomeStarts = true;
    int WelcomeChoice = -1; // the user's choice; -1 keeps the proposed one
    int NewFunc = 2;
    bool TickNotices = false;

    bool UpdateOnStart() override
    {
        Log << "update";
        return EndOnUpdate;
    }
    void PrepareStart() override { Log << "prepare"; }
    void SetStarting(bool on) override { Log << (on ? "starting on" : "starting off"); }
    void StartShapeAuthoring() override { Log << "shape authoring"; }
    bool OpenLayout(const QString& name) override
    {
        Log << "open " + name;
        return Readable.contains(name);
    }
    QString RecentTopEntry() override { return Recent; }
    bool ShowWelcome(const QString& proposed, int& choice) override
    {
        Log << QString("welcome '%1' %2").arg(proposed).arg(choice);
        if (WelcomeChoice >= 0)
            choice = WelcomeChoice;
        return WelcomeStarts;
    }
    void SetUpDataSources() override { Log << "data sources"; }
    void NewLayout() override { Log << "new"; }
    void RefreshFieldInfo() override { Log << "field info"; }
    void RemindBackup() override { Log << "backup"; }
    bool ShowNotice(int notice) override
    {
        Log << QString("notice %1").arg(notice);
        return TickNotices;
    }
    int ReadNewFunc() override { return NewFunc; }
    void WriteNewFunc(int value) override
    {
        Log << QString("NewFunc %1").arg(value);
        NewFunc = value;
    }
    void ShowMainWindow() override { Log << "show"; }
    void Terminate() override { Log << "terminate"; }
};

// Runs both steps through the event loop.
QStringList RunStart(FakeHost& host, const QStringList& params, int& choice)
{
    TStartSequence start(host, choice, params);
    start.Start();
    EXPECT_TRUE(host.Log.isEmpty()) << "nothing runs before the event loop";
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(start.Step1Runs(), 1);
    EXPECT_LE(start.Step2Runs(), 1);
    return host.Log;
}

class MainStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        FLayouts = LayoutsFolder;
        SetDataRootFolder("/daten/");
    }
    void TearDown() override { SetDataRootFolder(FLayouts.isEmpty() ? QString() : FLayouts + "/.."); }
    QString FLayouts;
};

} // namespace

TEST(StartCommandLine, LayoutNameAndSwitches)
{
    struct Case {
        QStringList params;
        bool shape;
        const char* layout;
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"/home/anna/Gläser.twl"}, false, "/home/anna/Gläser.twl"},
        {{"-Debug", "Adressen"}, false, "Adressen"},
        {{"-ln", "/tmp/a.twl"}, false, "/tmp/a.twl"},
        {{"/SAVE=/media/usb", "/tmp/b.twl"}, false, "/tmp/b.twl"},
        {{"/save=/media/usb"}, false, ""},
        {{"-SHP"}, true, ""},
        {{"/tmp/c.twl", "-shpx"}, true, ""},
        {{"-Debug"}, false, ""},
    };
    for (const Case& c : cases) {
        const TStartCommandLine line = ParseStartCommandLine(c.params);
        EXPECT_EQ(line.ShapeAuthoring, c.shape) << c.params.join(' ').toStdString();
        EXPECT_EQ(line.LayoutName, QString::fromUtf8(c.layout)) << c.params.join(' ').toStdString();
    }
}

TEST(StartNotices, NewFuncTable)
{
    struct Case {
        int newFunc;
        bool tickFirst, tickSecond;
        QList<int> shown;
        int after;
    };
    const Case cases[] = {
        {0, false, false, {1, 2}, 0}, {0, true, false, {1, 2}, 1},  {0, false, true, {1, 2}, 2},
        {0, true, true, {1, 2}, 2},   {-3, true, false, {1, 2}, 1}, {1, false, false, {2}, 1},
        {1, false, true, {2}, 2},     {2, true, true, {}, 2},       {7, true, true, {}, 7},
    };
    for (const Case& c : cases) {
        QList<int> shown;
        const int after = RunStartNotices(c.newFunc, [&](int n) {
            shown << n;
            return n == 1 ? c.tickFirst : c.tickSecond;
        });
        EXPECT_EQ(shown, c.shown) << c.newFunc;
        EXPECT_EQ(after, c.after) << c.newFunc << c.tickFirst << c.tickSecond;
    }
    EXPECT_EQ(StartNoticeLines(1).size(), 8);
    EXPECT_EQ(StartNoticeLines(1)[3], "kann es sein, dass die Ausgabe alter Layouts, die noch mit der ");
    EXPECT_EQ(StartNoticeLines(2)[0], "Mit der Version 3.04 wurden die Textausgaben verbessert.");
}

TEST(StartPrinters, WarningOptionTable)
{
    struct Case {
        bool printers, option, ticked;
        bool warned, after;
    };
    const Case cases[] = {
        {true, false, true, false, true}, {true, true, true, false, true},    {false, true, true, true, false},
        {false, true, false, true, true}, {false, false, true, false, false},
    };
    for (const Case& c : cases) {
        bool option = c.option;
        bool warned = false;
        CheckPrintersAtStart(c.printers, option, [&] {
            warned = true;
            return c.ticked;
        });
        EXPECT_EQ(warned, c.warned);
        EXPECT_EQ(option, c.after);
    }
}

TEST(StartDataFolders, MissingRootAsksAndCreatesTheFourFolders)
{
    QTemporaryDir tmp;
    const QString savedRoot = OptRootPath;
    OptRootPath = tmp.path() + "/Fehlt/";
    QString asked;
    CheckDataFolders([&](QString& root) {
        asked = root;
        root = tmp.path() + "/Gewählt";
        return true;
    });
    EXPECT_EQ(asked, tmp.path() + "/Fehlt/");
    EXPECT_EQ(OptRootPath, tmp.path() + "/Gewählt/");
    for (const char* sub : {"Daten", "Bilder", "Grafik", "Layouts"})
        EXPECT_TRUE(QFileInfo(tmp.path() + "/Gewählt/" + sub).isDir()) << sub;
    EXPECT_EQ(CassetteFolder, tmp.path() + "/Gewählt/Daten/");

    // An existing root with its folders asks nothing.
    bool again = false;
    CheckDataFolders([&](QString&) { return again = true; });
    EXPECT_FALSE(again);
    OptRootPath = savedRoot;
    SetDataRootFolder(savedRoot);
}

TEST_F(MainStart, LayoutOnTheCommandLineOpensWithoutWelcome)
{
    FakeHost host;
    host.Readable = {"/tmp/Gläser.twl"};
    host.Recent = "Adressen";
    int choice = 1;
    const QStringList log = RunStart(host, {"/tmp/Gläser.twl"}, choice);
    EXPECT_EQ(log,
              QStringList({"update", "prepare", "starting on", "open /tmp/Gläser.twl", "starting off", "field info",
                           "backup", "show"}));
    EXPECT_EQ(choice, 2);
}

TEST_F(MainStart, UnreadableLayoutGivesTheWelcomeAfterItsMessage)
{
    FakeHost host;
    host.Recent = "Adressen";
    host.Readable = {"/daten/Layouts/Adressen.twl"};
    host.NewFunc = 1;
    int choice = 2;
    const QStringList log = RunStart(host, {"/tmp/kaputt.twl"}, choice);
    EXPECT_EQ(
        log,
        QStringList({"update", "prepare", "starting on", "open /tmp/kaputt.twl", "starting off",
                     "welcome '/daten/Layouts/Adressen.twl' 0", "data sources", "open /daten/Layouts/Adressen.twl",
                     "starting off", "field info", "backup", "notice 2", "show"}));
    EXPECT_EQ(choice, 0);
}

TEST_F(MainStart, WelcomeChoicesAndTheFirstStart)
{
    struct Case {
        const char* recent;
        int userChoice;
        const char* proposedShown;
        const char* action;
    };
    const Case cases[] = {
        {"", -1, "welcome '' 2", "new"},
        {"/home/anna/Alt", -1, "welcome '/home/anna/Alt.twl' 0", "open /home/anna/Alt.twl"},
        {"Adressen", 1, "welcome '/daten/Layouts/Adressen.twl' 0", "open "},
        {"Adressen", 2, "welcome '/daten/Layouts/Adressen.twl' 0", "new"},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Recent = c.recent;
        host.WelcomeChoice = c.userChoice;
        host.NewFunc = 0;
        host.TickNotices = true;
        int choice = 0;
        const QStringList log = RunStart(host, {}, choice);
        EXPECT_EQ(log,
                  QStringList({"update", "prepare", "starting on", c.proposedShown, "data sources", c.action,
                               "starting off", "field info", "backup", "notice 1", "notice 2", "NewFunc 2", "show"}))
            << c.recent;
    }
}

TEST_F(MainStart, EndingInAStepShowsNoWindow)
{
    {
        FakeHost host;
        host.WelcomeStarts = false;
        int choice = 0;
        EXPECT_EQ(RunStart(host, {"-Debug"}, choice),
                  QStringList({"update", "prepare", "starting on", "starting off", "welcome '' 2", "terminate"}));
    }
    {
        FakeHost host;
        host.EndOnUpdate = true;
        int choice = 0;
        EXPECT_EQ(RunStart(host, {}, choice), QStringList({"update", "terminate"}));
    }
    {
        FakeHost host;
        int choice = 0;
        EXPECT_EQ(RunStart(host, {"-Shp", "/tmp/x.twl"}, choice),
                  QStringList({"update", "prepare", "starting on", "shape authoring", "starting off", "field info",
                               "backup", "show"}));
        EXPECT_EQ(choice, 2);
    }
}

TEST_F(MainStart, EachStepRunsOnceAndTheSecondAfterTheFirst)
{
    FakeHost host;
    host.Readable = {"a.twl"};
    int choice = 0;
    TStartSequence start(host, choice, {"a.twl"});
    start.Step1();
    EXPECT_EQ(host.Log, QStringList({"update", "prepare"})) << "the second step waits for the event loop";
    start.Step1();
    EXPECT_EQ(start.Step1Runs(), 2);
    EXPECT_EQ(host.Log.count("prepare"), 1);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(host.Log.count("show"), 1);
    start.Step2();
    EXPECT_EQ(host.Log.count("show"), 1);
}

namespace {

class ETableFake : public Exception {
public:
    using Exception::Exception;
};

struct ProcGuard {
    decltype(IsTableErrorProc) table = IsTableErrorProc;
    decltype(IsPrinterErrorProc) printer = IsPrinterErrorProc;
    decltype(ApplicationErrorProc) report = ApplicationErrorProc;
    ~ProcGuard()
    {
        IsTableErrorProc = table;
        IsPrinterErrorProc = printer;
        ApplicationErrorProc = report;
    }
};

QStringList gReported;

class Throwing : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw EPrinter(QString::fromUtf8(PrinterMsg::NotPrinting));
        return QObject::event(e);
    }
};

} // namespace

TEST(ApplicationErrors, TitleByTheErrorsKind)
{
    ProcGuard guard;
    IsTableErrorProc = [](const std::exception& e) { return dynamic_cast<const ETableFake*>(&e) != nullptr; };
    IsPrinterErrorProc = [](const std::exception& e) { return dynamic_cast<const EPrinter*>(&e) != nullptr; };
    struct Case {
        std::function<void()> raise;
        const char* title;
        int lines;
    };
    const Case cases[] = {
        {[] { throw EPrinter("Druckvorgang läuft"); }, "Fehler bei Zugriff auf Drucker!", 3},
        {[] { throw ETableFake("Tabelle gesperrt"); }, "Im Programm ist ein Fehler aufgetreten!", 4},
        {[] { throw EReadError("Lesefehler"); }, "Schwerer Programm-Fehler", 4},
        {[] { throw std::bad_alloc(); }, "Schwerer Programm-Fehler", 4},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            FAIL();
        } catch (const std::exception& e) {
            const TErrorMessage m = ApplicationErrorMessage(e);
            EXPECT_EQ(m.Title, QString::fromUtf8(c.title));
            EXPECT_EQ(m.Lines.size(), c.lines);
        }
    }
    // The real dialog carries that title.
    QString shownTitle;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shownTitle = w->windowTitle();
            w->close();
        }
    });
    ReportApplicationError(EPrinter("Druckvorgang läuft"));
    EXPECT_EQ(shownTitle, "Fehler bei Zugriff auf Drucker!");
}

TEST(ApplicationErrors, AnErrorInAnEventIsReportedAndTheProgramGoesOn)
{
    ProcGuard guard;
    gReported.clear();
    SetApplicationExceptionHandler([](const std::exception& e) { gReported << ExceptionText(e); });
    Throwing object;
    QEvent event(QEvent::User);
    EXPECT_FALSE(DeliverGuarded([&] { return QApplication::instance()->notify(&object, &event); }));
    EXPECT_EQ(gReported, QStringList({"Der Drucker druckt aktuell nicht"}));
    QEvent other(QEvent::User);
    EXPECT_FALSE(DeliverGuarded([] {
        throw 42;
        return true;
    }));
    EXPECT_EQ(gReported.size(), 2) << "an exception of no known kind is reported too";
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    EXPECT_EQ(gReported.size(), 2);
    SetApplicationExceptionHandler(nullptr);

    // Installed, both the event loop's handler and the windows' error report show the dialog
    // of the error's kind.
    InstallApplicationErrorHandler();
    IsPrinterErrorProc = [](const std::exception& e) { return dynamic_cast<const EPrinter*>(&e) != nullptr; };
    EXPECT_EQ(ApplicationErrorProc, &ReportApplicationError);
    QString shownTitle;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shownTitle = w->windowTitle();
            w->close();
        }
    });
    EXPECT_FALSE(DeliverGuarded([&] { return QApplication::instance()->notify(&object, &event); }));
    EXPECT_EQ(shownTitle, "Fehler bei Zugriff auf Drucker!");
    SetApplicationExceptionHandler(nullptr);
}

// A paint that runs out of memory reports it, and the program goes on: a shortage thrown by a
// drawing, and one a graphics could only note as it ended with its last drawing unlaid (the
// layer of a clip of many figures), both reported as "Zu wenig Arbeitsspeicher", once.
TEST(ApplicationErrors, APaintOutOfMemoryIsReportedAndTheProgramGoesOn)
{
    ProcGuard guard;
    gReported.clear();
    SetApplicationExceptionHandler([](const std::exception& e) { gReported << ExceptionText(e); });
    const auto paint = [](bool endsInADrawing) {
        QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFFFFFFF);
        QPainter painter(&image);
        TGPGraphics g(&painter);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        TGPGraphicsPath dots;
        for (int i = 0; i < 1500; ++i)
            dots.AddEllipse(TGPRectF{float(i % 50) * 4, float(i / 50) * 4, 2.5f, 2.5f});
        g.SetClip(&dots);
        const TGPSolidBrush ink(0x802060C0);
        g.FillRectangle(&ink, TGPRectF{0, 0, 200, 120});
        if (endsInADrawing)
            g.ResetClip();
    };
    // The layer recorded, to be laid in bands.
    const GpPictureMemory::TScopedLimits bands({200 * 30, INT64_MAX});
    for (const bool endsInADrawing : {true, false}) {
        SCOPED_TRACE(endsInADrawing ? "laid in a drawing" : "laid as the graphics ends");
        gReported.clear();
        std::int64_t asked = 0;
        {
            const GpPictureMemory::TScopedBudget count(0, false);
            paint(endsInADrawing);
            asked = count.Asked();
        }
        {
            // Memory to record the drawing, none for its last bands (nor for the painter's clip).
            const GpPictureMemory::TScopedBudget budget(asked - 1, true);
            EXPECT_EQ(DeliverGuarded([&] {
                          paint(endsInADrawing);
                          return true;
                      }),
                      !endsInADrawing);
        }
        EXPECT_EQ(gReported, QStringList({"Zu wenig Arbeitsspeicher"}));
        EXPECT_TRUE(DeliverGuarded([&] {
            paint(endsInADrawing);
            return true;
        }));
        EXPECT_EQ(gReported.size(), 1) << "the next paint has the memory it needs";
    }
    SetApplicationExceptionHandler(nullptr);
}

TEST(StartCatalogues, DamagedFilesAreReportedAndTheStartGoesOn)
{
    QTemporaryDir folder;
    TEtikettenPool sheets;
    sheets.SetFolder(folder.path());
    sheets.SetShippedStandardFile(folder.path() + "/fehlt.zbk");
    TFavoritenPool favourites(sheets);
    favourites.SetFolder(folder.path());
    QStringList reports;
    const auto report = [&](const QString& what, const QString& reason) { reports << what + ": " + reason; };

    // No files at all: nothing to report (a first start).
    LoadCataloguesAtStart(sheets, favourites, report);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();

    // Damaged user sheets and favourites: both reported with their reasons, in this order.
    for (const char* file : {UserSheetFile, FavouritesFile}) {
        QFile damaged(QDir(folder.path()).filePath(QString::fromUtf8(file)));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("kein Katalog");
    }
    TEtikettenPool sheets2;
    sheets2.SetFolder(folder.path());
    sheets2.SetShippedStandardFile(folder.path() + "/fehlt.zbk");
    TFavoritenPool favourites2(sheets2);
    favourites2.SetFolder(folder.path());
    LoadCataloguesAtStart(sheets2, favourites2, report);
    ASSERT_EQ(reports.size(), 2) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports[0].startsWith("Etiketten-Definitionen: ")) << reports[0].toStdString();
    EXPECT_GT(reports[0].size(), QString("Etiketten-Definitionen: ").size());
    EXPECT_TRUE(reports[1].startsWith("Etiketten-Favoriten: ")) << reports[1].toStdString();
    EXPECT_EQ(CatalogueErrorLines(), QStringList({"Fehler beim Lesen der %s!", "", "Grund:", "%s"}));
}

TEST(StartProgramHost, RecentEntryAndDataSourcesWithoutDatabases)
{
    class Host : public TProgramStartHost {
    public:
        Host() : TProgramStartHost(nullptr) {}
        void PrepareStart() override {}
        void SetStarting(bool) override {}
        void StartShapeAuthoring() override {}
        bool OpenLayout(const QString&) override { return false; }
        void NewLayout() override {}
        void RefreshFieldInfo() override {}
        void ShowMainWindow() override {}
    } host;
    const QStringList saved = HistoryList;
    HistoryList = {"Adressen", "/home/anna/Gläser"};
    EXPECT_EQ(host.RecentTopEntry(), "Adressen");
    HistoryList.clear();
    EXPECT_EQ(host.RecentTopEntry(), "");
    HistoryList = saved;

    DataSourceFlags.UseZFR = true;
    host.SetUpDataSources();
    EXPECT_FALSE(DataSourceFlags.AnyConnected());
    EXPECT_FALSE(DataSourceFlags.UseZFR);
}

TEST(MainEnd, CloseAsksToSaveAndTheEndStoresOptionsAndPlacement)
{
    int asked = 0;
    EXPECT_FALSE(MainCloseQuery(nullptr, [&] { return ++asked, false; })) << "Cancel in the save question";
    EXPECT_TRUE(MainCloseQuery(nullptr, [&] { return ++asked, true; }));
    EXPECT_EQ(asked, 2);

    QTemporaryDir dir;
    std::unique_ptr<TMyMemIniFile> saved = std::move(OptionsIni);
    OptionsIni = std::make_unique<TMyMemIniFile>(dir.path() + "/TWK.opt");
    QWidget window;
    window.setObjectName("FrmMain");
    window.setGeometry(40, 50, 640, 480);
    bool stored = false;
    MainWindowEnd(window, false, [&] { stored = true; });
    EXPECT_TRUE(stored);
    EXPECT_FALSE(OptionsIni->SectionExists("FrmMain")) << "a window never shown keeps no placement";
    MainWindowEnd(window, true, {});
    EXPECT_TRUE(OptionsIni->SectionExists("FrmMain"));
    OptionsIni = std::move(saved);
}

TEST(StartNotices, ClosingTheNoticeEndsItWithTheCheckBoxAsLeft)
{
    struct Case {
        bool tick;
        bool escape; // closed with Escape instead of OK
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        int shown = 0;
        QStringList titles;
        SetModalHook([&](QDialog& w) {
            ++shown;
            titles << w.windowTitle();
            if (auto* box = w.findChild<QCheckBox*>())
                box->setChecked(c.tick);
            if (c.escape) {
                QTest::keyClick(&w, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
                if (b->text().remove('&') == "OK") {
                    b->click();
                    return;
                }
        });
        EXPECT_EQ(ShowStartNotice(nullptr, 2), c.tick);
        SetModalHook(nullptr);
        EXPECT_EQ(shown, 1) << "the notice is not shown again";
        EXPECT_EQ(titles, QStringList({"Wichtiger Hinweis!"}));
    }
}
