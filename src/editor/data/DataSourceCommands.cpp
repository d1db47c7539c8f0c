// The serial-print commands of the main window and the wiring of the data panel.
#include "editor/data/DataSourceCommands.h"

#include "base/DataFolders.h"
#include "base/FileStuff.h"
#include "base/Optionen.h"
#include "controls/NumEdit.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/LayoutDokument.h"
#include "drawing/BilderBasis.h"
#include "editor/data/DatenEingabe.h"
#include "editor/data/KassOpenDlg.h"
#include "editor/data/TWK_DQBearbeitenDlg.h"
#include "editor/data/TWK_DQOptionenDlg.h"
#include "editor/data/TWK_DQStrukturDlg.h"
#include "editor/data/TWK_TextImportDlg.h"
#include "platform/vcl/Forms.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <algorithm>

QString TCassetteDatabase::MediumCaption(int index) const
{
    const std::vector<TCassetteEntry> media = Media();
    if (index < 0 || index >= int(media.size()))
        return {};
    const TCassetteEntry& medium = media[size_t(index)];
    QString caption;
    if (UsesPrefixes() && !medium.Prefix.isEmpty())
        caption = medium.Prefix + Separator();
    caption += QString::number(medium.Number);
    if (medium.SubNumber > 0)
        caption += u'.' + QString::number(medium.SubNumber);
    return caption;
}

// --- the window's services --------------------------------------------------------------------------

QWidget* TDataSourceUi::Owner() const
{
    return ActiveForm();
}

int TDataSourceUi::Message(const QString& title, TMsgDlgType type, const QStringList& lines, TBtnSystemSet buttons,
                           const QVariantList& args)
{
    return ExtMessage(Owner(), title, type, lines, buttons, args);
}

QString TDataSourceUi::AskDataSourceFile(const QString& folder, const QString& fileName)
{
    QFileDialog dialog(Owner(), QStringLiteral("Vorhande Datenquelle auswählen ..."), folder);
    SetFileDialogFilter(dialog, GetDataSourceFileFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!fileName.isEmpty())
        dialog.selectFile(QFileInfo(fileName).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

namespace {

// The dialogs of the data sources that this program does not have yet.
bool NotAvailable(TDataSourceUi& ui, const QString& what)
{
    ui.Message(QStringLiteral("Hinweis!"), mtInformation,
               {what, QStringLiteral("steht in dieser Version noch nicht zur Verfügung.")}, {mbOK});
    return false;
}

} // namespace

bool TDataSourceUi::NewSourceDialog()
{
    return TDlgDQStruktur::Execute(Owner(), true);
}
bool TDataSourceUi::RecordEditor()
{
    bool changed = false;
    TDlgDQBearbeiten::Execute(Owner(), nullptr, &changed);
    return changed;
}
bool TDataSourceUi::QueryOptionsDialog()
{
    return TDlgDQOptionen::Execute(Owner());
}
bool TDataSourceUi::ImportTextWizard(const QString& fileName)
{
    return TFrmTextImport::Execute(Owner(), fileName);
}
QString TDataSourceUi::AskCassetteFile(const QString&)
{
    // The chooser shows the own data folder or the cover designer's, and makes the folder of
    // the chosen file the cassette folder.
    QString fileName;
    bool useSibling = OptAltDataPath;
    if (!TDlgKassOpen::Execute(DataFolder, GetCoverDesignerDataDir(), useSibling, fileName, Owner()))
        return {};
    OptAltDataPath = useSibling;
    return fileName;
}
bool TDataSourceUi::MediumEntryDialog(bool newMedium)
{
    return TDlgDatenEingabe::Execute(Owner(), newMedium);
}
void TDataSourceUi::ViewCutFlags(bool& cutMarks, bool& cutLines) const
{
    cutMarks = OptMarkSchnittM;
    cutLines = OptMarkSchnittL;
}

void TDataSourceUi::PrintSerialOutput(bool, bool)
{
    NotAvailable(*this, QStringLiteral("Die Druckausgabe"));
}

// --- construction ------------------------------------------------------------------------------------

TDataSourceCommands::TDataSourceCommands(TLayoutDokument& document, TMainState& state, TMainActions& actions,
                                         TDataSourceUi& ui, QObject* parent)
    : QObject(parent), FDocument(document), FState(state), FActions(actions), FUi(ui), FPanel(new TDataPanel)
{
    CreateActions();
    Connect();
}

TDataSourceCommands::~TDataSourceCommands()
{
    if (FPictureSource == this)
        FPictureSource = nullptr;
    if (!FPanel->parent())
        delete FPanel;
}

void TDataSourceCommands::CreateActions()
{
    auto make = [this](const QString& caption, bool checkable = false) {
        auto* action = new QAction(caption, this);
        action->setCheckable(checkable);
        return action;
    };
    AcSDQuelleNeu = make(QStringLiteral("&Neue Datenquelle anlegen"));
    AcSDQuelleVorhanden = make(QStringLiteral("&Vorhandene Datenquelle verwenden"));
    AcSDBearbeiten = make(QStringLiteral("&Datenquelle bearbeiten"));
    AcSDOptionen = make(QStringLiteral("&Abfrage-Optionen"));
    AcSDEditModus = make(QStringLiteral("&Seriendruck-Vorschau"), true);
    ACSDTrennen = make(QStringLiteral("&Von Datenquelle trennen"));
    MIDQDatei = make(QStringLiteral("&Datei"), true);
    MIDQDatei->setChecked(true);
    MIDQNeu = make(QStringLiteral("&Neue Datei ..."));
    MIDQOeffnen = make(QStringLiteral("&Öffnen ..."));
    MIDQ_ZFR = make(QStringLiteral("Zandt's &Filmregal"), true);
    MIDQ_ZBA = make(QStringLiteral("Zandt's &Bandarchiv"), true);
    MIDQ_ZFR->setEnabled(false);
    MIDQ_ZBA->setEnabled(false);
    FActions.CassetteEdit->setEnabled(false);
}

void TDataSourceCommands::FillSerialPrintMenu(QMenu& menu) const
{
    menu.addActions({AcSDQuelleNeu, AcSDQuelleVorhanden, AcSDBearbeiten, AcSDOptionen, FActions.PrintOutput});
    menu.addSeparator();
    menu.addActions(
        {AcSDEditModus, FActions.FirstRecord, FActions.PrevRecord, FActions.NextRecord, FActions.LastRecord});
    menu.addSeparator();
    menu.addAction(ACSDTrennen);
}

void TDataSourceCommands::FillDataSourceMenu(QMenu& menu) const
{
    QMenu* file = menu.addMenu(MIDQDatei->text());
    file->menuAction()->setCheckable(true);
    connect(MIDQDatei, &QAction::toggled, file->menuAction(), &QAction::setChecked);
    file->menuAction()->setChecked(MIDQDatei->isChecked());
    file->addActions({MIDQNeu, MIDQOeffnen, FActions.CassetteEdit, FActions.CassetteDelete});
    menu.addActions({MIDQ_ZFR, MIDQ_ZBA});
}

namespace {

// The printer glyph of the output: paper over a printer body.
QIcon PrintIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 6);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(1, 6, 13, 6);
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 5);
    return QIcon(pixmap);
}

} // namespace

void TDataSourceCommands::Connect()
{
    TDataPanel& p = *FPanel;
    // The panel's tool bars show glyphs; the captions are their hints.
    const QStyle* style = QApplication::style();
    const std::pair<QAction*, QStyle::StandardPixmap> glyphs[] = {
        {AcSDEditModus, QStyle::SP_FileDialogContentsView},  {FActions.FirstRecord, QStyle::SP_MediaSkipBackward},
        {FActions.PrevRecord, QStyle::SP_MediaSeekBackward}, {FActions.NextRecord, QStyle::SP_MediaSeekForward},
        {FActions.LastRecord, QStyle::SP_MediaSkipForward},  {AcSDQuelleNeu, QStyle::SP_FileIcon},
        {AcSDQuelleVorhanden, QStyle::SP_DialogOpenButton},  {AcSDBearbeiten, QStyle::SP_FileDialogDetailedView},
        {AcSDOptionen, QStyle::SP_FileDialogListView},       {ACSDTrennen, QStyle::SP_DialogDiscardButton},
    };
    for (const auto& [action, glyph] : glyphs)
        action->setIcon(style->standardIcon(glyph));
    FActions.PrintOutput->setIcon(PrintIcon());
    p.TBSDNavigation->addAction(AcSDEditModus);
    p.TBSDNavigation->addAction(FActions.FirstRecord);
    p.TBSDNavigation->addAction(FActions.PrevRecord);
    p.TBSDNavigation->addWidget(p.NESDRecNo);
    p.TBSDNavigation->addAction(FActions.NextRecord);
    p.TBSDNavigation->addAction(FActions.LastRecord);
    p.TBSDQuelle->addActions(
        {AcSDQuelleNeu, AcSDQuelleVorhanden, AcSDBearbeiten, AcSDOptionen, FActions.PrintOutput, ACSDTrennen});

    connect(AcSDQuelleNeu, &QAction::triggered, this, [this] { NewSource(); });
    connect(AcSDQuelleVorhanden, &QAction::triggered, this, [this] { UseExistingSource(); });
    connect(AcSDBearbeiten, &QAction::triggered, this, [this] { EditSource(); });
    connect(AcSDOptionen, &QAction::triggered, this, [this] { QueryOptions(); });
    connect(FActions.PrintOutput, &QAction::triggered, this, [this] { PrintOutput(); });
    connect(AcSDEditModus, &QAction::triggered, this, [this] { ToggleEditMode(); });
    connect(ACSDTrennen, &QAction::triggered, this, [this] { Disconnect(); });
    connect(FActions.FirstRecord, &QAction::triggered, this, [this] { GoToPosition(0); });
    connect(FActions.PrevRecord, &QAction::triggered, this,
            [this] { GoToPosition(SeriendruckInfo->GetCurrentPos() - 1); });
    connect(FActions.NextRecord, &QAction::triggered, this,
            [this] { GoToPosition(SeriendruckInfo->GetCurrentPos() + 1); });
    connect(FActions.LastRecord, &QAction::triggered, this,
            [this] { GoToPosition(SeriendruckInfo->GetFilteredCount() - 1); });
    connect(p.NESDRecNo, &TCustomNumEdit::OnExit, this, [this] { RecordNumberEntered(); });
    p.NESDRecNo->OnKeyPress = [this](QObject*, QChar& key) {
        if (key == QChar(13))
            RecordNumberEntered();
    };

    ConnectCassetteControls();
}

// --- serial print ------------------------------------------------------------------------------------

bool TDataSourceCommands::NavigationEnabled() const
{
    const TSeriendruckInfo* source = SeriendruckInfo;
    return source && source->GetFieldCount() > 0 && source->GetFilteredCount() > 0;
}

void TDataSourceCommands::UpdateSerialPrintActions()
{
    const TSeriendruckInfo* source = SeriendruckInfo;
    const bool fields = source && source->GetFieldCount() > 0;
    const bool records = NavigationEnabled();
    AcSDBearbeiten->setEnabled(fields && source->SourceKind == skOwnText);
    AcSDOptionen->setEnabled(fields);
    FActions.PrintOutput->setEnabled(records);
    AcSDEditModus->setEnabled(fields);
    AcSDEditModus->setChecked(source && !source->ShowFieldNames);
    ACSDTrennen->setEnabled(fields);
    FPanel->TBSDNavigation->setEnabled(records);
    FPanel->NESDRecNo->SetValue(source ? source->GetCurrentPos() + 1 : 0);
    FState.UpdateRecordActions(records);
    ShowRecordSummary();
    ReloadPicturesBySource(psDataField);
}

void TDataSourceCommands::ShowRecordSummary()
{
    const TSeriendruckInfo* source = SeriendruckInfo;
    FPanel->NESDRecNo->setToolTip(source ? source->GetRecordSummary(source->GetCurrentPos()) : QString());
}

void TDataSourceCommands::NewSource()
{
    if (FUi.NewSourceDialog())
        FDocument.SetModified();
    UpdateSerialPrintActions();
    FUi.Repaint();
}

void TDataSourceCommands::UseExistingSource()
{
    TSeriendruckInfo& source = *SeriendruckInfo;
    const QString fileName = FUi.AskDataSourceFile(DataFolder, source.SourceFile);
    if (fileName.isEmpty())
        return;
    // The source takes the chosen name; when the file cannot be used, the source it still holds
    // keeps its own name, so that writing it back never lands in the chosen file.
    const QString previousFile = source.SourceFile;
    source.SourceFile = fileName;
    if (WordInstalled && IsWordDocumentFileName(fileName)) {
        if (!source.LoadWordDocument()) {
            source.SourceFile = previousFile;
            FUi.Message(QStringLiteral("Keine Word-Datenquelle!"), mtWarning,
                        {QStringLiteral("Das angegebene Word-Dokument"), u'"' + fileName + u'"',
                         QStringLiteral("ist vermutlich keine Seriendruck-Datenquelle."), QString(),
                         QStringLiteral("Das Word-Dokument besitzt keine"),
                         QStringLiteral("oder mehr als eine Tabelle und kann"),
                         QStringLiteral("daher nicht verwendet werden.")},
                        {mbOK});
            return;
        }
        FDocument.SetModified();
    } else if (FUi.ImportTextWizard(fileName)) {
        FDocument.SetModified();
    } else if (source.SourceFile == fileName) {
        source.SourceFile = previousFile;
    }
    UpdateSerialPrintActions();
    FUi.Repaint();
}

void TDataSourceCommands::EditSource()
{
    if (FUi.RecordEditor())
        FDocument.SetModified();
    UpdateSerialPrintActions();
    FUi.Repaint();
}

void TDataSourceCommands::QueryOptions()
{
    if (FUi.QueryOptionsDialog())
        FDocument.SetModified();
    // A new filter may leave fewer records (or none): the navigation follows.
    UpdateSerialPrintActions();
    FUi.Repaint();
}

void TDataSourceCommands::PrintOutput()
{
    TSeriendruckInfo& source = *SeriendruckInfo;
    source.BuildRecordList();
    if (source.GetFilteredCount() > 0) {
        bool cutMarks = false, cutLines = false;
        FUi.ViewCutFlags(cutMarks, cutLines);
        FUi.PrintSerialOutput(cutMarks, cutLines);
    } else {
        FUi.Message(QStringLiteral("Hinweis!"), mtInformation,
                    {QStringLiteral("Es gibt entweder keine Datensätze oder"),
                     QStringLiteral("es wurden alle Datensätze ausgefiltert.")},
                    {mbOK});
    }
    UpdateSerialPrintActions();
}

void TDataSourceCommands::ToggleEditMode()
{
    // The action ticks itself when triggered; the source shows placeholders while unticked.
    SeriendruckInfo->ShowFieldNames = !AcSDEditModus->isChecked();
    FUi.Repaint();
}

void TDataSourceCommands::Disconnect()
{
    TSeriendruckInfo& source = *SeriendruckInfo;
    const int answer =
        FUi.Message(QStringLiteral("Bestätigung ..."), mtConfirmation,
                    {QStringLiteral("Soll die Seriendruck-Quelldatei"), u'"' + source.SourceFile + u'"',
                     QStringLiteral("von der aktuellen Etiketten-Layout-Datei getrennt werden?"), QString(),
                     QStringLiteral("(Die Seriendruck-Quelldatei wird dabei nicht gelöscht!)")},
                    {mbYes, mbNo});
    if (answer != mrYes)
        return;
    source.Clear();
    FDocument.SetModified();
    UpdateSerialPrintActions();
    FUi.Repaint();
}

void TDataSourceCommands::GoToPosition(int position)
{
    TSeriendruckInfo& source = *SeriendruckInfo;
    const int count = source.GetFilteredCount();
    if (count <= 0)
        return;
    source.SetCurrentPos(std::clamp(position, 0, count - 1));
    AfterPosition();
}

void TDataSourceCommands::AfterPosition()
{
    const TSeriendruckInfo& source = *SeriendruckInfo;
    FPanel->NESDRecNo->SetValue(source.GetCurrentPos() + 1);
    FState.UpdateRecordActions(NavigationEnabled());
    ShowRecordSummary();
    ReloadPicturesBySource(psDataField);
    FUi.Repaint();
}

void TDataSourceCommands::RecordNumberEntered()
{
    if (!NavigationEnabled())
        return;
    GoToPosition(FPanel->NESDRecNo->Value() - 1);
}
