// The cassette source of the main window: a cassette file or one of the two sibling video
// databases, with the navigation and search among the media of a database.
#include "editor/data/DataSourceCommands.h"

#include "base/DataFolders.h"
#include "base/Optionen.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "drawing/BilderBasis.h"
#include "platform/gdiplus/GpImage.h"
#include "drawing/TWK_Bilder.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

std::function<std::unique_ptr<TCassetteDatabase>(int product, int version)> ConnectCassetteDatabase;

QString GroupTablePrefix(int product, int version)
{
    if (product == cdFilmregal)
        return version >= 5 ? QStringLiteral("ZFR5-") : QStringLiteral("ZFR_");
    return version >= 2 ? QStringLiteral("ZBA2-") : QStringLiteral("ZBA_");
}

namespace {

QString ProductName(int kind)
{
    return kind == cdFilmregal ? QStringLiteral("Filmregal") : QStringLiteral("Bandarchiv");
}

int& RememberedId(int kind)
{
    return kind == cdFilmregal ? CurKassNrZFR : CurKassNrZBA;
}

} // namespace

int TDataSourceCommands::CurDatenQuelleValue()
{
    return CurDatenQuelle;
}

TDataSourceCommands* TDataSourceCommands::FPictureSource = nullptr;

namespace {

// The pictures of database fields: the current medium of the database source in use.
bool CurrentDatabaseMedium();
std::unique_ptr<TGPBitmap> CurrentMediumPicture(int recordingNo, int pictureNo);

} // namespace

TCassetteDatabase* TDataSourceCommands::Database(int kind) const
{
    return kind == cdFilmregal || kind == cdBandarchiv ? FDatabases[size_t(kind - 1)].get() : nullptr;
}

void TDataSourceCommands::ConnectCassetteControls()
{
    TDataPanel& p = *FPanel;
    // A radio that gets ticked chooses its source; the menu entries tick their radio first.
    connect(p.RBDQDatei, &QRadioButton::clicked, this, [this] { UseCassetteFile(); });
    connect(p.RBDQ_ZFR, &QRadioButton::clicked, this, [this] { UseDatabase(cdFilmregal); });
    connect(p.RBDQ_ZBA, &QRadioButton::clicked, this, [this] { UseDatabase(cdBandarchiv); });
    connect(MIDQ_ZFR, &QAction::triggered, this, [this] { UseDatabase(cdFilmregal); });
    connect(MIDQ_ZBA, &QAction::triggered, this, [this] { UseDatabase(cdBandarchiv); });
    // Each entry of the "&Datei" submenu chooses the file source first, then clicks its button.
    auto viaFile = [this](void (TDataSourceCommands::*command)()) {
        return [this, command] {
            UseCassetteFile();
            (this->*command)();
        };
    };
    connect(MIDQNeu, &QAction::triggered, this, viaFile(&TDataSourceCommands::NewCassette));
    connect(MIDQOeffnen, &QAction::triggered, this, viaFile(&TDataSourceCommands::OpenCassette));
    connect(FActions.CassetteEdit, &QAction::triggered, this, viaFile(&TDataSourceCommands::EditCassette));
    connect(FActions.CassetteDelete, &QAction::triggered, this, viaFile(&TDataSourceCommands::DeleteCassette));
    connect(p.BtnDQOeffnen, &QPushButton::clicked, this, [this] { OpenCassette(); });
    connect(p.BtnDQNeu, &QPushButton::clicked, this, [this] { NewCassette(); });
    connect(p.BtnDQBearbeiten, &QPushButton::clicked, this, [this] { EditCassette(); });
    connect(p.BtnDQLoeschen, &QPushButton::clicked, this, [this] { DeleteCassette(); });
    // The file buttons follow their menu entries, which the main state enables.
    connect(FActions.CassetteEdit, &QAction::changed, this, [this] { SyncCassetteControls(); });
    connect(FActions.CassetteDelete, &QAction::changed, this, [this] { SyncCassetteControls(); });

    connect(p.BtnKassNrFirst, &QPushButton::clicked, this, [this] { FirstMedium(); });
    connect(p.BtnKassNrLast, &QPushButton::clicked, this, [this] { LastMedium(); });
    connect(p.BtnKassNrPrior, &QPushButton::clicked, this, [this] { PriorMedium(); });
    connect(p.BtnKassNrNext, &QPushButton::clicked, this, [this] { NextMedium(); });
    connect(p.BtnKassPraeFirst, &QPushButton::clicked, this, [this] { PrefixFirst(); });
    connect(p.BtnKassPraeLast, &QPushButton::clicked, this, [this] { PrefixLast(); });
    connect(p.CBKassPraefix, qOverload<int>(&QComboBox::activated), this, [this] { SearchTyped(); });
    connect(p.EdtKassNr, &TKassNrEdit::Search, this, [this] { SearchTyped(); });
    connect(p.EdtKassNr, &TKassNrEdit::Step, this, [this](int step) { StepMedium(step); });
}

void TDataSourceCommands::SyncCassetteControls()
{
    FPanel->BtnDQBearbeiten->setEnabled(FActions.CassetteEdit->isEnabled());
    FPanel->BtnDQLoeschen->setEnabled(FActions.CassetteDelete->isEnabled());
    FPanel->TxtKassette->setText(FState.CassetteCaption());
}

void TDataSourceCommands::SetSourceTicks(int kind)
{
    FPanel->PnlDatei->setEnabled(kind == 0);
    FPanel->PnlDatenbank->setEnabled(kind != 0);
    MIDQDatei->setChecked(kind == 0);
    MIDQ_ZFR->setChecked(kind == cdFilmregal);
    MIDQ_ZBA->setChecked(kind == cdBandarchiv);
    QRadioButton* radio = kind == cdFilmregal ? FPanel->RBDQ_ZFR
        : kind == cdBandarchiv                ? FPanel->RBDQ_ZBA
                                              : FPanel->RBDQDatei;
    radio->setChecked(true);
    CurDatenQuelle = kind;
}

void TDataSourceCommands::RememberMedium(int kind)
{
    const TCassetteDatabase* database = Database(kind);
    if (!database)
        return;
    RememberedId(kind) = FCurrentMedium >= 0 ? database->MediumId(FCurrentMedium) : -1;
}

// --- choosing the source -------------------------------------------------------------------------------

void TDataSourceCommands::UseCassetteFile()
{
    FDatabasePictureFolder.clear();
    if (CurDatenQuelle == cdFilmregal || CurDatenQuelle == cdBandarchiv)
        RememberMedium(CurDatenQuelle);
    SetSourceTicks(0);
    FCurrentMedium = -1;
    FState.CassetteList.clear();
    FState.LoadCassetteFile(OptDatKassNr);
    OptDatKassNr = FState.CassetteNumber();
    SyncCassetteControls();
    FUi.ClearVideoLabelList();
}

void TDataSourceCommands::UseDatabase(int kind)
{
    TCassetteDatabase* database = Database(kind);
    if (!database) {
        // No reader of that database has connected it.
        FUi.Message(QStringLiteral("Hinweis!"), mtInformation,
                    {QStringLiteral("Die Datenbank \"%s\" kann von diesem Programm noch nicht gelesen werden.")},
                    {mbOK}, {ProductName(kind)});
        const int current = CurDatenQuelle;
        QRadioButton* radio = current == cdFilmregal ? FPanel->RBDQ_ZFR
            : current == cdBandarchiv                ? FPanel->RBDQ_ZBA
                                                     : FPanel->RBDQDatei;
        radio->setChecked(true);
        MIDQ_ZFR->setChecked(current == cdFilmregal);
        MIDQ_ZBA->setChecked(current == cdBandarchiv);
        return;
    }
    const int other = kind == cdFilmregal ? cdBandarchiv : cdFilmregal;
    if (CurDatenQuelle == other)
        RememberMedium(other);
    FState.CassetteList = database->Media();
    FState.IgnorePrefixesForNavigation = database->IgnorePrefixesForNavigation();
    FPanel->CBKassPraefix->clear();
    FPanel->CBKassPraefix->addItems(database->Prefixes());
    FPanel->LbKassTrenner->setText(database->Separator());
    FDatabasePictureFolder = database->PictureFolder();
    FPictureSource = this;
    CurrentMediumProc = &CurrentDatabaseMedium;
    MediumPictureProc = &CurrentMediumPicture;
    bool& opened = FGroupTablesOpened[size_t(kind - 1)];
    database->OpenGroupTables(GroupTablePrefix(kind, database->Version()), opened);
    opened = true;
    if (kind == cdFilmregal)
        database->ResolveLookups();
    SetSourceTicks(kind);
    ShowMedium(database->IndexOfId(RememberedId(kind)), true);
    FUi.ClearVideoLabelList();
}

bool TDataSourceCommands::HasCassetteSource() const
{
    return FPanel->RBDQ_ZFR->isChecked() || FPanel->RBDQ_ZBA->isChecked() || FPanel->BtnDQBearbeiten->isEnabled();
}

// --- the medium shown ----------------------------------------------------------------------------------

void TDataSourceCommands::ShowMedium(int index, bool updateEdits)
{
    const std::vector<TCassetteEntry>& list = FState.CassetteList;
    if (index < 0 || index >= int(list.size()))
        index = -1;
    FCurrentMedium = index;
    TCassetteDatabase* database = Database(CurDatenQuelle);
    const bool prefixes = database && database->UsesPrefixes();
    TDataPanel& p = *FPanel;
    if (index < 0) {
        p.CBKassPraefix->setCurrentIndex(-1);
        p.EdtKassNr->clear();
    } else if (updateEdits) {
        const TCassetteEntry& medium = list[size_t(index)];
        if (prefixes)
            p.CBKassPraefix->setCurrentIndex(p.CBKassPraefix->findText(medium.Prefix));
        p.EdtKassNr->setText(medium.SubNumber > 0 ? QStringLiteral("%1.%2").arg(medium.Number).arg(medium.SubNumber)
                                                  : QString::number(medium.Number));
    }
    const int count = int(list.size());
    const bool several = count >= 2 && index >= 0;
    const bool notFirst = several && index > 0;
    const bool notLast = several && index < count - 1;
    p.BtnKassNrFirst->setEnabled(notFirst);
    p.BtnKassNrPrior->setEnabled(notFirst);
    p.BtnKassNrLast->setEnabled(notLast);
    p.BtnKassNrNext->setEnabled(notLast);
    const bool byPrefix = prefixes && !FState.IgnorePrefixesForNavigation;
    p.BtnKassPraeFirst->setEnabled(byPrefix && notFirst
                                   && list[size_t(index - 1)].Prefix == list[size_t(index)].Prefix);
    p.BtnKassPraeLast->setEnabled(byPrefix && notLast && list[size_t(index + 1)].Prefix == list[size_t(index)].Prefix);
    if (index >= 0)
        LoadMediumData(index);
    FUi.Repaint();
}

void TDataSourceCommands::LoadMediumData(int index)
{
    TCassetteDatabase* database = Database(CurDatenQuelle);
    if (!database || index < 0 || index >= int(FState.CassetteList.size()))
        return;
    database->LoadMedium(index);
    if (CurDatenQuelle == cdFilmregal)
        ReloadPicturesBySource(psDatabase);
}

void TDataSourceCommands::ReloadCurrentMedium()
{
    LoadMediumData(FCurrentMedium);
}

// --- navigation and search -----------------------------------------------------------------------------

void TDataSourceCommands::FirstMedium()
{
    ShowMedium(::FirstMedium(FState.CassetteList), true);
}
void TDataSourceCommands::LastMedium()
{
    ShowMedium(::LastMedium(FState.CassetteList), true);
}
void TDataSourceCommands::PriorMedium()
{
    ShowMedium(::PrevMedium(FState.CassetteList, FCurrentMedium), true);
}
void TDataSourceCommands::NextMedium()
{
    ShowMedium(::NextMedium(FState.CassetteList, FCurrentMedium), true);
}
void TDataSourceCommands::PrefixFirst()
{
    SearchMedium(FPanel->CBKassPraefix->currentText(), QStringLiteral("1"));
}
void TDataSourceCommands::PrefixLast()
{
    SearchMedium(FPanel->CBKassPraefix->currentText(), QStringLiteral("9999.99"));
}

void TDataSourceCommands::SearchMedium(const QString& prefix, const QString& numberText)
{
    if (!Database(CurDatenQuelle))
        return;
    ShowMedium(::FindMedium(FState.CassetteList, prefix, numberText, FState.IgnorePrefixesForNavigation), true);
}

void TDataSourceCommands::SearchTyped()
{
    SearchMedium(FPanel->CBKassPraefix->currentText(), FPanel->EdtKassNr->text());
}

void TDataSourceCommands::StepMedium(int step)
{
    if (!Database(CurDatenQuelle))
        return;
    switch (step) {
    case TKassNrEdit::stNext: NextMedium(); break;
    case TKassNrEdit::stPrev: PriorMedium(); break;
    case TKassNrEdit::stLast: LastMedium(); break;
    case TKassNrEdit::stFirst: FirstMedium(); break;
    case TKassNrEdit::stPrefixLast: PrefixLast(); break;
    case TKassNrEdit::stPrefixFirst: PrefixFirst(); break;
    default: break;
    }
}

// --- painting the sheet view with further data ----------------------------------------------------------

void TDataSourceCommands::PrepareSerialLabel(int start, int labelIndex)
{
    TSeriendruckInfo& source = *SeriendruckInfo;
    const int position = start + labelIndex;
    source.SetCurrentPos(position >= 0 && position < source.GetFilteredCount() ? position : -1);
    ReloadPicturesBySource(psDataField);
}

void TDataSourceCommands::BeginMediumLabels()
{
    FPreparedMedium = FCurrentMedium;
}

bool TDataSourceCommands::NextMediumLabel()
{
    TCassetteDatabase* database = Database(CurDatenQuelle);
    const int count = int(FState.CassetteList.size());
    if (!database || FPreparedMedium < 0 || FPreparedMedium >= count)
        return false;
    LoadMediumData(FPreparedMedium);
    FPreparedMedium = FPreparedMedium + 1 < count ? FPreparedMedium + 1 : -1;
    return true;
}

// --- the file source -----------------------------------------------------------------------------------

void TDataSourceCommands::OpenCassette()
{
    const QString fileName = FUi.AskCassetteFile(CassetteFolder);
    if (fileName.isEmpty())
        return;
    FState.LoadCassetteFile(fileName);
    OptDatKassNr = FState.CassetteNumber();
    SyncCassetteControls();
}

void TDataSourceCommands::NewCassette()
{
    if (FUi.MediumEntryDialog(true))
        LoadStoredMedium();
}

void TDataSourceCommands::EditCassette()
{
    if (!FState.CassetteNumber().isEmpty() && FUi.MediumEntryDialog(false))
        LoadStoredMedium();
}

void TDataSourceCommands::LoadStoredMedium()
{
    // The dialog stored the medium in the file of its prefix and number.
    const TMediumInfo& medium = MediumData.Medium;
    FState.LoadCassetteFile(CassetteFileNameOf(medium.Praefix, medium.Nummer));
    OptDatKassNr = FState.CassetteNumber();
    SyncCassetteControls();
}

void TDataSourceCommands::DeleteCassette()
{
    if (FState.CassetteNumber().isEmpty())
        return;
    const int answer = FUi.Message(QStringLiteral("Bestätigung?"), mtConfirmation,
                                   {QStringLiteral("Soll die Datei der angezeigten Kassette (%s)"),
                                    QStringLiteral("wirklich gelöscht werden?"), QString(),
                                    QStringLiteral("(Alle Informationen zur Kassette und "),
                                    QStringLiteral("den Aufnahmen gehen dabei verloren. "),
                                    QStringLiteral("Dies lässt sich nicht mehr rückgängig machen!)")},
                                   {mbYes, mbNo}, {FState.CassetteCaption()});
    if (answer != mrYes)
        return;
    if (!DeleteCassetteFile()) {
        FUi.Message(QStringLiteral("Fehler!"), mtError,
                    {QStringLiteral("Die Datei der Kassette (%s) konnte nicht gelöscht werden.")}, {mbOK},
                    {FState.CassetteCaption()});
        return;
    }
    FState.LoadCassetteFile(QString());
    OptDatKassNr.clear();
    SyncCassetteControls();
}

namespace {

bool CurrentDatabaseMedium()
{
    const TDataSourceCommands* commands = TDataSourceCommands::PictureSource();
    return commands && commands->Database(commands->SourceKind()) && commands->CurrentMedium() >= 0;
}

std::unique_ptr<TGPBitmap> CurrentMediumPicture(int recordingNo, int pictureNo)
{
    if (!CurrentDatabaseMedium())
        return nullptr;
    const TDataSourceCommands* commands = TDataSourceCommands::PictureSource();
    return commands->Database(commands->SourceKind())->MediumPicture(commands->CurrentMedium(), recordingNo, pictureNo);
}

} // namespace

// --- start and end -------------------------------------------------------------------------------------

void TDataSourceCommands::ConnectDatabases()
{
    const struct {
        int product, newer, older;
        QRadioButton* radio;
        QAction* entry;
    } products[] = {{cdFilmregal, 5, 4, FPanel->RBDQ_ZFR, MIDQ_ZFR}, {cdBandarchiv, 2, 1, FPanel->RBDQ_ZBA, MIDQ_ZBA}};
    for (const auto& product : products) {
        std::unique_ptr<TCassetteDatabase>& slot = FDatabases[size_t(product.product - 1)];
        slot.reset();
        if (ConnectCassetteDatabase) {
            slot = ConnectCassetteDatabase(product.product, product.newer);
            if (!slot)
                slot = ConnectCassetteDatabase(product.product, product.older);
        }
        FUi.HideStatus();
        product.radio->setEnabled(slot != nullptr);
        product.entry->setEnabled(slot != nullptr);
    }
    DataSourceFlags.ZFR5Connected = FDatabases[0] && FDatabases[0]->Version() >= 5;
    DataSourceFlags.ZFR4Connected = FDatabases[0] && FDatabases[0]->Version() < 5;
    DataSourceFlags.ZBA2Connected = FDatabases[1] && FDatabases[1]->Version() >= 2;
    DataSourceFlags.ZBA1Connected = FDatabases[1] && FDatabases[1]->Version() < 2;
    SetDataSourcesInUse(DataSourceFlags.ZFR5Connected && !FDatabases[0]->Media().empty(),
                        DataSourceFlags.ZFR4Connected && !FDatabases[0]->Media().empty(),
                        DataSourceFlags.ZBA2Connected && !FDatabases[1]->Media().empty(),
                        DataSourceFlags.ZBA1Connected && !FDatabases[1]->Media().empty());
    BuildDataIDCatalogue();
    FState.LoadCassetteFile(OptDatKassNr);
    OptDatKassNr = FState.CassetteNumber();
    SyncCassetteControls();

    int kind = OptDatenQuelleStart;
    if (!Database(kind))
        kind = 0;
    if (!FDatabases[0] && !FDatabases[1]) {
        CurDatenQuelle = 0;
        FPanel->setCurrentIndex(0);
        return;
    }
    if (kind == 0)
        UseCassetteFile();
    else
        UseDatabase(kind);
    FPanel->setCurrentIndex(std::clamp(OptDatenArt, 0, FPanel->count() - 1));
    if (FPanel->currentIndex() == 1) {
        QRadioButton* radio = kind == cdFilmregal ? FPanel->RBDQ_ZFR
            : kind == cdBandarchiv                ? FPanel->RBDQ_ZBA
                                                  : FPanel->RBDQDatei;
        radio->setFocus();
    }
}

void TDataSourceCommands::RememberState()
{
    if (CurDatenQuelle == cdFilmregal || CurDatenQuelle == cdBandarchiv)
        RememberMedium(CurDatenQuelle);
    OptDatenArt = FPanel->currentIndex();
    OptDatKassNr = FState.CassetteNumber();
}
