// The sibling video databases as the program meets them: a home video database of version 5
// with 2,000 media and 20,000 titles (ten per medium, each with its recording data), found
// through the registry and its info file and connected by the start step (find, check, open,
// lists), then the window's cassette source built over the connected reader and its first
// medium loaded (which builds the title lists of all media). Then one medium of ten titles
// loaded into the current cassette data, as the navigation does. Then 65 media chosen from the
// window's cassette source (by their records, as the print dialog's chooser gives them) printed as
// video labels to the built-in PDF printer on an A4 sheet of 3 x 8 labels: each label with the
// medium's number and title and a list of its recordings' titles (Liberation Sans), laid out
// from a saved layout file opened again.
#include "base/Basics.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "datasources/siblings/SiblingReader.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GPTextures.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/data/DatabasePrintCassettes.h"
#include "editor/data/SiblingDatabases.h"
#include "editor/file/LayoutFile.h"
#include "editor/print/LabelPainting.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/ZanPrinters.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"
#include "platform/paradox/MyTables.h"
#include "platform/printing/PrintBackend.h"
#include "platform/registry/Registry.h"
#include "text/FontInfo.h"

#include "BenchLayout.h"
#include "BenchMain.h"
#include "SiblingFixture.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr int Media = 2000;
constexpr int TitlesPerMedium = 10;

class TQuietConnectUi : public TConnectUi {
public:
    void ShowStatus(const QString&) override {}
    void DamagedIndex(const QString&) override {}
    int AskLocked(const QString&) override { return 2; }
};

class TQuietDataUi : public TDataSourceUi {
public:
    int Message(const QString&, TMsgDlgType, const QStringList&, TBtnSystemSet, const QVariantList&) override
    {
        return mrCancel;
    }
};

// The database, written once and registered in a registry file of its own.
QTemporaryDir& Installed()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        RegistryStore::SetFileName(dir.filePath(QStringLiteral("Registry.ini")));
        UserDataDir = dir.filePath(QStringLiteral("maker/"));
        return InstallSiblingDatabase(4, dir.filePath(QStringLiteral("filmregal5")), dir.filePath("maker"), Media,
                                      TitlesPerMedium);
    }();
    if (!written)
        std::abort();
    return dir;
}

void ConnectVersion5Database(benchmark::State& state)
{
    Installed();
    TQuietConnectUi ui;
    std::size_t media = 0;
    for (auto _ : state) {
        ConnectSiblingDatabases(ui);
        const std::unique_ptr<TCassetteDatabase> database = CassetteDatabaseOf(cdFilmregal, 5);
        if (!database) {
            state.SkipWithError("not connected");
            break;
        }
        media = database->Media().size();
        database->LoadMedium(0);
        state.PauseTiming();
        DisconnectSiblingDatabases();
        CloseAllTables();
        state.ResumeTiming();
    }
    state.counters["media"] = double(media);
}
BENCHMARK(ConnectVersion5Database)->Unit(benchmark::kMillisecond)->Iterations(3);

void LoadOneMedium(benchmark::State& state)
{
    Installed();
    TQuietConnectUi ui;
    ConnectSiblingDatabases(ui);
    const std::unique_ptr<TCassetteDatabase> database = CassetteDatabaseOf(cdFilmregal, 5);
    if (!database) {
        state.SkipWithError("not connected");
        return;
    }
    // As choosing the database source does: the group tables, the fixed person functions.
    database->OpenGroupTables(QStringLiteral("ZFR5-"), false);
    database->ResolveLookups();
    database->LoadMedium(0);
    int index = 0;
    for (auto _ : state) {
        database->LoadMedium(3 + index++ % Media);
        benchmark::DoNotOptimize(MediumData.Count);
    }
    state.counters["titles"] = MediumData.Count;
    DisconnectSiblingDatabases();
    CloseAllTables();
}
BENCHMARK(LoadOneMedium)->Unit(benchmark::kMillisecond);

TFeldText& AddText(TLayoutDokument& document, float top, float height, std::uint8_t mode, int code, float size)
{
    TLayoutBlatt& sheet = document.Sheet();
    auto text = std::make_unique<TFeldText>(sheet.GetFirstBereich(), TGPPointF{20, top}, nullptr);
    text->SetBoundsLeft(20);
    text->SetBoundsTop(top);
    text->SetBoundsWidth(660);
    text->SetBoundsHeight(height);
    text->SetMode(mode);
    text->SetDataCode(code);
    text->SetUseAreaFont(false);
    text->OwnFont().SetName(QStringLiteral("Liberation Sans"));
    text->OwnFont().Size = size;
    TFeldText& field = *text;
    document.Felder().Add(std::move(text));
    return field;
}

void VideoLabelsToPdf(benchmark::State& state)
{
    QTemporaryDir& dir = Installed();
    TexturesStart();
    RegisterFieldKinds();
    TQuietConnectUi ui;
    ConnectSiblingDatabases(ui);
    TSiblingReader* reader = SiblingConnections().Reader(cdFilmregal);
    const std::unique_ptr<TCassetteDatabase> database = CassetteDatabaseOf(cdFilmregal, 5);
    if (!reader || !database) {
        state.SkipWithError("not connected");
        return;
    }
    database->OpenGroupTables(QStringLiteral("ZFR5-"), false);
    // The data-field catalogue with the connected database, as the window builds it.
    BuildDataIDCatalogue();
    database->ResolveLookups();
    Printing::SetPdfOutputFolder(dir.path());
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    TQuietLayoutUi layoutUi;
    const QString layout = dir.filePath(QStringLiteral("Videos"));
    {
        TEtikettenBlatt format;
        SetUpA4ThreeByEight(format);
        TLayoutDokument document;
        document.Sheet().SetFormat(&format);
        document.Sheet().UpdateBereiche(true);
        AddText(document, 20, 60, tmCassette, 0xF101, 10);    // "VHS-101"
        AddText(document, 80, 60, tmCassette, 0xF104, 10);    // the title
        AddText(document, 140, 220, tmRecordings, 0xF201, 7); // the recordings' titles
        TLayoutFile file(document, layoutUi);
        file.SetDocumentPath(layout);
        const bool saved = file.SaveLayout(false);
        document.Sheet().SetFormat(nullptr);
        if (!saved) {
            state.SkipWithError("layout not saved");
            return;
        }
    }
    TLayoutDokument document;
    TLayoutFile file(document, layoutUi);
    if (!file.OpenLayout(layout + LayoutExtension)) {
        state.SkipWithError("layout not opened");
        return;
    }
    // The window's cassette source on the connected database, and the chosen cassettes as the
    // print dialog's chooser gives them (caption and record).
    TLayoutWindow window;
    TMainActions actions;
    TMainState mainState{document, window, actions};
    TQuietDataUi dataUi;
    TDataSourceCommands commands{document, mainState, actions, dataUi};
    ConnectCassetteDatabase = CassetteDatabaseOf;
    commands.ConnectDatabases();
    commands.UseDatabase(cdFilmregal);
    const TCassetteDatabase* source = commands.Database(cdFilmregal);
    if (!source || source->Media().size() < 65 * 29) {
        state.SkipWithError("no cassette source");
        return;
    }
    PrintSettings = TPrintSettings();
    PrintSettings.Mode = pkVideoEtiketten;
    for (int i = 0; i < 65; ++i)
        PrintSettings.Cassettes << DatabaseCassetteIdentifier(source->MediumCaption(i * 29), source->MediumId(i * 29));
    TDatabasePrintCassettes cassettes(commands);
    TPrintJobHost host;
    const auto fields = [&](TGPGraphics& g, const TLayoutBereich* area) { document.Felder().Paint(g, area); };
    for (auto _ : state) {
        TPrinterPageSink sink(Printer());
        TPrintEngine engine(document.Sheet(), fields, sink, host);
        engine.SetCassettes(&cassettes);
        if (!engine.RunPrintJob()) {
            state.SkipWithError("job not run");
            break;
        }
    }
    state.counters["sheets"] = 3;
    FreePrinter();
    PrintSettings = TPrintSettings();
    ConnectCassetteDatabase = nullptr;
    DisconnectSiblingDatabases();
    CloseAllTables();
}
BENCHMARK(VideoLabelsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
