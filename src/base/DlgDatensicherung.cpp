/*
 * Runs backups and restores from a dialog with three pages. The pages only collect choices;
 * DoBackup writes the archive for StartBackup, RunAutoBackup and the free DoBackup, while
 * StartRestore leads through DoRestore to the checks, the options member and the data members.
 * FBackupPending and FRestorePending mark a choice not yet carried out, and LeavePage asks about
 * it. FError and the archive's Abort flag carry failure back to the caller, so success is reported
 * only when both stayed false. Execute loads the settings, shows the dialog and stores them again.
 */
#include "base/DlgDatensicherung.h"

#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/FrmBackupCopy.h"
#include "base/MyDate.h"
#include "base/Optionen.h"
#include "base/ProductInfo.h"
#include "base/QlxCtrl.h"
#include "base/ZipCompress.h"
#include "base/Zentral.h"
#include "platform/shell/Drives.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/InputGuard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The first dialog made while none exists; further ones made meanwhile do not replace it. The
// QPointer goes back to null by itself when that dialog is destroyed, so Instance never returns a
// dangling pointer.
QPointer<TDlgDatensicherung> CurrentDialog;

const QString OptionsPart = QStringLiteral("Einstellungen");

void MsgErfolg(QWidget* owner, const QString& what)
{
    ExtMessage(owner, QStringLiteral("Information"), mtInformation,
               {QStringLiteral("Die %s der Datenbank "), QStringLiteral("wurde erfolgreich beendet!")}, {mbOK}, {what});
}

QStringList NewerVersionLines()
{
    return {QStringLiteral("Die ausgewählte Sicherungs-Datei wurde von einer"),
            QStringLiteral("höheren Programm-Version (%d.%s) erstellt.")};
}

// A file dialog that the program's modal handling (and the tests) can answer.
QString RunFileDialog(QWidget* owner, bool save, const QString& title, const QString& start)
{
    QFileDialog dialog(owner, title);
    // The dialog does not ask about overwriting, since StartBackup asks its own question before it
    // writes.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(ProductInfo.BackupFileExt);
    SetFileDialogFilter(dialog, ProductInfo.BackupFileFilter);
    // "-" is the mark of an empty slot in the manual backup list, which ChooseTarget passes in as
    // it is; it must not be taken for a file name.
    if (!start.isEmpty() && start != QLatin1String("-")) {
        const QFileInfo info(NativePath(start));
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (ShowModalForm(dialog) != mrOk || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// Fills lines and returns an empty string, or returns the reason and leaves lines untouched.
// RestoreChecks shows that reason to the user.
QString ReadTextLines(const QString& fileName, QStringList& lines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.size() > 64 * 1024)
        return QStringLiteral("Die Datei ist zu groß.");
    // Latin-1 matches the toLatin1 that DoBackup writes the description with. Each of the three
    // line endings is accepted, and blank lines are dropped.
    const QString text = QString::fromLatin1(file.readAll());
    lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    return QString();
}

} // namespace

TDlgDatensicherung* TDlgDatensicherung::Instance()
{
    return CurrentDialog;
}

TDlgDatensicherung::TDlgDatensicherung(QWidget* parent) : TModalForm(parent)
{
    setWindowTitle(QStringLiteral("Datensicherung"));
    if (!CurrentDialog)
        CurrentDialog = this;
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    layout->addWidget(FPages);
    auto* autoPage = new QWidget;
    auto* backupPage = new QWidget;
    auto* restorePage = new QWidget;
    BuildAutoPage(autoPage);
    BuildBackupPage(backupPage);
    BuildRestorePage(restorePage);
    FPages->addTab(autoPage, QStringLiteral("Autosicherung"));
    FPages->addTab(backupPage, QStringLiteral("Sicherung"));
    FPages->addTab(restorePage, QStringLiteral("Wiederherstellen"));
    SetHelpContext(FPages, 315);
    SetHelpContext(backupPage, 329);
    SetHelpContext(restorePage, 330);
    // Owned by the dialog as its child, and made here so that DoBackup also works on a dialog that
    // is never shown, as in RemindAutoBackup.
    FProgress = new TFrmBackupCopy(this);
    ShowLastBackup();
    FTarget.clear();
    FStartBackup->setEnabled(false);
    FComplete->setChecked(true);
    FPages->setCurrentIndex(pgBackup);
    FCurrentPage = pgBackup;
    // Connected only after the page is chosen and FCurrentPage set by hand; otherwise PageChanged
    // would run while the dialog is still being built and treat the choice as leaving a page.
    connect(FPages, &QTabWidget::currentChanged, this, &TDlgDatensicherung::PageChanged);
    CenterOnMainForm(this);
}

TDlgDatensicherung::~TDlgDatensicherung() = default;

// --- pages ------------------------------------------------------------------------------------

void TDlgDatensicherung::BuildAutoPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* whenBox = new QGroupBox(QStringLiteral("Sicherungszeitpunkt: "), page);
    auto* whenLayout = new QVBoxLayout(whenBox);
    // The button ids are the values of AutoBackupWhen: 0 off, 1 at program start, 2 at program
    // end. AutoBackupReminderText compares the same numbers with its moment, so the order of the
    // texts must not change.
    FWhen = new QButtonGroup(this);
    const char* whenTexts[] = {"&Deaktiviert", "beim Programm&start", "beim Programm&ende"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(whenTexts[i]), whenBox);
        FWhen->addButton(button, i);
        whenLayout->addWidget(button);
    }
    layout->addWidget(whenBox);
    auto* numbers = new QGridLayout;
    FGenerations = new QSpinBox(page);
    FGenerations->setRange(1, 9);
    FInterval = new QSpinBox(page);
    FInterval->setRange(0, 99);
    auto* generationsLabel = new QLabel(QStringLiteral("Anzahl der &Generationen:"), page);
    generationsLabel->setBuddy(FGenerations);
    auto* intervalLabel = new QLabel(QStringLiteral("Sicherungsintervall (in &Tagen):"), page);
    intervalLabel->setBuddy(FInterval);
    numbers->addWidget(generationsLabel, 0, 0);
    numbers->addWidget(FGenerations, 0, 1);
    numbers->addWidget(intervalLabel, 1, 0);
    numbers->addWidget(FInterval, 1, 1);
    numbers->addWidget(new QLabel(QStringLiteral("Letzte Sicherung:"), page), 2, 0);
    FLastBackup = new QLabel(page);
    numbers->addWidget(FLastBackup, 2, 1);
    layout->addLayout(numbers);
    layout->addWidget(new QLabel(QStringLiteral("Dateiverzeichnis für Datensicherung:"), page));
    FFolderLabel = new QLabel(page);
    FFolderLabel->setMinimumWidth(100);
    layout->addWidget(FFolderLabel);
    FFolderTree = new QTreeView(page);
    FFolderTree->setHeaderHidden(true);
    FFolderTree->setMinimumHeight(160);
    layout->addWidget(FFolderTree, 1);
    auto* buttons = new QHBoxLayout;
    auto* now = new QPushButton(QStringLiteral("&Jetzt sichern"), page);
    auto* ok = new QPushButton(QStringLiteral("OK"), page);
    buttons->addWidget(now);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // idClicked reports clicks but not setChecked, so SetAutoPageValues calls UpdateAutoEnabled
    // itself.
    connect(FWhen, &QButtonGroup::idClicked, this, [this] { UpdateAutoEnabled(); });
    connect(now, &QPushButton::clicked, this, &TDlgDatensicherung::BackupNow);
    connect(ok, &QPushButton::clicked, this, [this] {
        TakeAutoSettings();
        done(mrOk);
    });
}

void TDlgDatensicherung::BuildBackupPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* choose = new QPushButton(QStringLiteral("&Festlegen der Zieldatei "), page);
    layout->addWidget(choose, 0, Qt::AlignLeft);
    FTargetLabel = new QLabel(page);
    FTargetLabel->setWordWrap(true);
    layout->addWidget(FTargetLabel);
    auto* levelBox = new QGroupBox(QStringLiteral("Komprimierung:"), page);
    auto* levelLayout = new QVBoxLayout(levelBox);
    // The ids 0 to 3 are the compression levels themselves: CompressionLevel returns the checked
    // id, DoBackup casts it to TCompressionLevel, and the option "Kompression" stores it.
    FLevel = new QButtonGroup(this);
    const char* levels[] = {"Keine Komprimierung (sehr schnell)", "Gering (schnell)", "Mittel", "Maximal (langsam)"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(levels[i]), levelBox);
        FLevel->addButton(button, i);
        levelLayout->addWidget(button);
    }
    FLevel->button(2)->setChecked(true);
    layout->addWidget(levelBox);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    FStartBackup = new QPushButton(QStringLiteral("&Sicherung starten "), page);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), page);
    buttons->addWidget(FStartBackup);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(choose, &QPushButton::clicked, this, &TDlgDatensicherung::ChooseTarget);
    connect(FStartBackup, &QPushButton::clicked, this, &TDlgDatensicherung::StartBackup);
    connect(cancel, &QPushButton::clicked, this, &TDlgDatensicherung::CancelPage);
}

void TDlgDatensicherung::BuildRestorePage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    FEntryBox = new QComboBox(page);
    FEntryBox->setMinimumWidth(360);
    layout->addWidget(FEntryBox);
    auto* other = new QPushButton(QStringLiteral("&Andere Sicherungs-Datei auswählen"), page);
    layout->addWidget(other, 0, Qt::AlignLeft);
    FComplete = new QRadioButton(QStringLiteral("&Komplett"), page);
    FPartial = new QRadioButton(QStringLiteral("&Teilweise:"), page);
    layout->addWidget(FComplete);
    layout->addWidget(FPartial);
    auto* partsBox = new QGroupBox(page);
    auto* partsLayout = new QVBoxLayout(partsBox);
    // Id 0 is data and id 1 is options, one less than the numbers RestoreParts returns for them,
    // where 0 already means everything.
    FPartialWhich = new QButtonGroup(this);
    auto* data = new QRadioButton(QStringLiteral("nur &Daten"), partsBox);
    auto* options = new QRadioButton(QStringLiteral("nur &") + OptionsPart, partsBox);
    FPartialWhich->addButton(data, 0);
    FPartialWhich->addButton(options, 1);
    data->setChecked(true);
    partsLayout->addWidget(data);
    partsLayout->addWidget(options);
    partsBox->setEnabled(false);
    layout->addWidget(partsBox);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    FStartRestore = new QPushButton(QStringLiteral("&Einlesen der gesicherten Daten"), page);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), page);
    buttons->addWidget(FStartRestore);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // toggled also fires when the program changes the button, so SetRestoreParts enables the box
    // without further code.
    connect(FPartial, &QRadioButton::toggled, partsBox, &QWidget::setEnabled);
    connect(other, &QPushButton::clicked, this, &TDlgDatensicherung::ChooseOtherArchive);
    // activated comes only from the user's choice. ShowEntries sets the index from code and
    // therefore does not mark a restore as pending.
    connect(FEntryBox, &QComboBox::activated, this, &TDlgDatensicherung::SelectEntry);
    connect(FStartRestore, &QPushButton::clicked, this, &TDlgDatensicherung::StartRestore);
    connect(cancel, &QPushButton::clicked, this, &TDlgDatensicherung::CancelPage);
}

// The list is built at each showing because it depends on ManualBackups and on what the backup
// folder holds now; Execute loads the settings before it shows the dialog. An archive added by
// ChooseOtherArchive in an earlier showing drops out again unless the collection finds it.
void TDlgDatensicherung::showEvent(QShowEvent* event)
{
    TModalForm::showEvent(event);
    FillBackupList();
}

// 0 restores everything, 1 only the data, 2 only the options. DoRestore tests for "not 1" and "not
// 2", so 0 passes both.
int TDlgDatensicherung::RestoreParts() const
{
    if (FComplete->isChecked())
        return 0;
    return FPartialWhich->checkedId() == 1 ? 2 : 1;
}

void TDlgDatensicherung::SetRestoreParts(int parts)
{
    if (parts == 0) {
        FComplete->setChecked(true);
        return;
    }
    FPartial->setChecked(true);
    FPartialWhich->button(parts == 2 ? 1 : 0)->setChecked(true);
}

int TDlgDatensicherung::CompressionLevel() const
{
    return std::max(0, FLevel->checkedId());
}

void TDlgDatensicherung::SetCompressionLevel(int level)
{
    if (QAbstractButton* button = FLevel->button(std::clamp(level, 0, 3)))
        button->setChecked(true);
}

// --- page changes -----------------------------------------------------------------------------

void TDlgDatensicherung::PageChanged(int index)
{
    // FCurrentPage already names the new page while LeavePage asks its modal question, and the old
    // page goes in as the argument. ShowAutoSettings comes last because it overwrites the controls
    // of the automatic page with the stored options; on the first visit it also builds the folder
    // tree.
    const int left = FCurrentPage;
    FCurrentPage = index;
    LeavePage(left);
    if (index == pgAuto)
        ShowAutoSettings();
}

// Returns true only if the user agreed to run the pending backup or restore, whatever its outcome.
// Declining leaves the pending flag set, so the same question returns the next time the page is
// left.
bool TDlgDatensicherung::LeavePage(int page)
{
    if (page == pgAuto && AutoSettingsChanged()) {
        const int answer = ExtMessage(this, QStringLiteral("Automatische Sicherung"), mtConfirmation,
                                      {QStringLiteral("Sie haben Einstellungen bei der"),
                                       QStringLiteral("\"Automatischen Sicherung\" geändert!"),
                                       QStringLiteral("Sollen die Änderungen übernommen werden?")},
                                      {}, {}, {QStringLiteral("&Übernehmen"), QStringLiteral("&Verwerfen")});
        // 1 is the first button, "Übernehmen"; another answer discards the changes by loading the
        // stored values back into the controls.
        if (answer == 1) {
            TakeAutoSettings();
            FillBackupList();
        } else {
            ShowAutoSettings();
        }
    } else if (page == pgBackup && FBackupPending) {
        const int answer = ExtMessage(this, QStringLiteral("Bestätigung"), mtConfirmation,
                                      {QStringLiteral("Sie haben eine Zieldatei für die Datensicherung ausgewählt"),
                                       QStringLiteral("es wurde aber keine Datensicherung durchgeführt."), QString(),
                                       QStringLiteral("Soll die Datensicherung nun durchgeführt werden?")},
                                      {mbYes, mbNo});
        if (answer == mrYes) {
            StartBackup();
            return true;
        }
    } else if (page == pgRestore && FRestorePending) {
        const int answer = ExtMessage(this, QStringLiteral("Bestätigung"), mtConfirmation,
                                      {QStringLiteral("Sie haben eine Sicherung-Datei ausgewählt,"),
                                       QStringLiteral("es wurde aber keine Wiederherstellung durchgeführt."), QString(),
                                       QStringLiteral("Soll die Wiederherstellung nun durchgeführt werden?")},
                                      {mbYes, mbNo});
        if (answer == mrYes) {
            StartRestore();
            return true;
        }
    }
    return false;
}

// When LeavePage has started the backup or restore, a successful run has already closed the dialog
// with mrOk, and mrCancel here would replace that result. After a failed run the dialog stays open
// for another try.
void TDlgDatensicherung::CancelPage()
{
    // With something chosen but not done, the user may still do it; the dialog then stays.
    if (FCurrentPage == pgAuto || !LeavePage(FCurrentPage))
        done(mrCancel);
}

// --- page "Autosicherung" ---------------------------------------------------------------------

void TDlgDatensicherung::EnsureFolderTree()
{
    if (FFolderModel)
        return;
    FFolderModel = new QFileSystemModel(this);
    FFolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    FFolderModel->setRootPath(QStringLiteral("/"));
    FFolderTree->setModel(FFolderModel);
    for (int column = 1; column < FFolderModel->columnCount(); ++column)
        FFolderTree->hideColumn(column);
    // Connected after setModel, because the view gets a new selection model with each model. The
    // label shows a shortened path, so FTreeFolder holds the full one.
    connect(FFolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                FTreeFolder = IncludeTrailingChar(FFolderModel->filePath(index), QLatin1Char('/'));
                FFolderLabel->setText(FFolderLabel->fontMetrics().elidedText(FTreeFolder, Qt::ElideMiddle,
                                                                             std::max(100, FFolderLabel->width())));
            });
}

QString TDlgDatensicherung::TreeFolder() const
{
    return FTreeFolder;
}

void TDlgDatensicherung::SetAutoPageValues(int when, int generations, int interval, const QString& folder)
{
    EnsureFolderTree();
    if (QAbstractButton* button = FWhen->button(std::clamp(when, 0, 2)))
        button->setChecked(true);
    FGenerations->setValue(generations);
    FInterval->setValue(interval);
    const QString path = IncludeTrailingChar(NativePath(folder), QLatin1Char('/'));
    // The folder is created first, since the model has an index only for a path that exists.
    QDir().mkpath(path);
    const QModelIndex index = FFolderModel->index(path);
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        FFolderTree->expand(parent);
    FFolderTree->setCurrentIndex(index);
    FFolderTree->scrollTo(index);
    // Set after setCurrentIndex, whose handler writes FTreeFolder from the model: the given path
    // then stands even if the model has no index for it or the current row did not change.
    FTreeFolder = path;
    FFolderLabel->setText(
        FFolderLabel->fontMetrics().elidedText(path, Qt::ElideMiddle, std::max(100, FFolderLabel->width())));
    UpdateAutoEnabled();
}

void TDlgDatensicherung::ShowAutoSettings()
{
    SetAutoPageValues(AutoBackupWhen, AutoBackupGenerations, AutoBackupInterval, AutoBackupDir);
    ShowLastBackup();
    if (FFolderTree->isEnabled())
        FFolderTree->setFocus();
}

void TDlgDatensicherung::TakeAutoSettings()
{
    // Without max, the -1 of a group with nothing checked would become 255 in the 8-bit value.
    AutoBackupWhen = std::uint8_t(std::max(0, FWhen->checkedId()));
    AutoBackupGenerations = FGenerations->value();
    AutoBackupInterval = FInterval->value();
    if (!FTreeFolder.isEmpty())
        AutoBackupDir = FTreeFolder;
    if (OptionsIni)
        SaveOptions();
}

bool TDlgDatensicherung::AutoSettingsChanged() const
{
    if (!FFolderModel)
        return false; // the page was never shown
    // cleanPath removes the final delimiter, so "/a/b/" and "/a/b" count as the same folder, as do
    // paths that differ only in case.
    return FWhen->checkedId() != AutoBackupWhen || FGenerations->value() != AutoBackupGenerations
        || FInterval->value() != AutoBackupInterval
        || QDir::cleanPath(FTreeFolder).compare(QDir::cleanPath(NativePath(AutoBackupDir)), Qt::CaseInsensitive) != 0;
}

void TDlgDatensicherung::UpdateAutoEnabled()
{
    const bool on = FWhen->checkedId() == 1 || FWhen->checkedId() == 2;
    for (QWidget* w :
         {static_cast<QWidget*>(FGenerations), static_cast<QWidget*>(FInterval), static_cast<QWidget*>(FLastBackup),
          static_cast<QWidget*>(FFolderTree), static_cast<QWidget*>(FFolderLabel)})
        w->setEnabled(on);
}

void TDlgDatensicherung::ShowLastBackup()
{
    FLastBackup->setText(AutoBackupDate == 0 ? QString() : BackupDateTimeText(AutoBackupDate));
}

void TDlgDatensicherung::BackupNow()
{
    // The settings go first because RunAutoBackup builds its file names from AutoBackupDir; they
    // stay stored even if the backup then fails or is cancelled.
    TakeAutoSettings();
    try {
        RunAutoBackup();
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    }
    ShowLastBackup();
}

// Writes number 0, shown to the user under its final number 1, and shifts the generations only
// when it is complete. A cancelled or failed backup thus leaves the numbered ones as they were.
// AutoBackupDate moves only after the renames succeeded, so after a failure the reminder still
// counts from the older backup.
bool TDlgDatensicherung::RunAutoBackup()
{
    if (!DoBackup(AutoBackupFileName(0), AutoBackupFileName(1), 2))
        return false;
    if (!RotateAutoBackups())
        throw EInOutError(QStringLiteral("Die älteren Sicherungen in \"%1\" konnten nicht umbenannt werden.")
                              .arg(NativePath(AutoBackupDir)));
    FillBackupList();
    MsgErfolg(this, QStringLiteral("Automatische Sicherung"));
    AutoBackupDate = NowDateTimeValue();
    if (OptionsIni)
        SaveOptions();
    ShowLastBackup();
    return true;
}

void TDlgDatensicherung::RemindAutoBackup(QWidget* mainWindow, int moment)
{
    const QString text = AutoBackupReminderText(moment, NowDateTimeValue());
    if (text.isEmpty())
        return;
    // This dialog is never shown; it supplies the progress window and the backup functions that
    // RunAutoBackup needs.
    TDlgDatensicherung dialog(mainWindow);
    CenterFormOn(&dialog, ckOwner);
    const int answer = ExtMessage(mainWindow, QStringLiteral("Automatische Datensicherung"), mtInformation,
                                  text.split(QLatin1Char('\r')), {}, {},
                                  {QStringLiteral("&Datensicherung"), QStringLiteral("&Verschieben")});
    if (answer != 1)
        return;
    try {
        dialog.RunAutoBackup();
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    }
}

// --- page "Sicherung" -------------------------------------------------------------------------

void TDlgDatensicherung::ChooseTarget()
{
    const QString file =
        RunFileDialog(this, true, QStringLiteral("Zieldatei der Datensicherung festlegen"), ManualBackups[0].File);
    if (file.isEmpty())
        return;
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir())
        return; // the folder must exist
    FTarget = file;
    FTargetLabel->setText(file);
    FStartBackup->setEnabled(true);
    FStartBackup->setFocus();
    FBackupPending = true;
}

void TDlgDatensicherung::StartBackup()
{
    if (FTarget.isEmpty())
        return;
    if (QFileInfo::exists(FTarget)) {
        const int answer = ExtMessage(this, QStringLiteral("Warnung!"), mtWarning,
                                      {QStringLiteral("Sie haben für die aktuelle Datensicherung"),
                                       QStringLiteral("eine bereits bestehende Datensicherung-Datei"),
                                       QStringLiteral("\"%s\""), QStringLiteral("ausgewählt."), QString(),
                                       QStringLiteral("Der alte Inhalt dieser Datei wird dabei durch"),
                                       QStringLiteral("die aktuellen Daten ersetzt. Die alten Daten"),
                                       QStringLiteral("sind damit endgültig verloren."), QString(),
                                       QStringLiteral("Soll die alte Datei trotzdem überschrieben werden?")},
                                      {mbYes, mbNo}, {FTarget});
        if (answer != mrYes)
            return;
    }
    bool ok = false;
    try {
        ok = DoBackup(FTarget, FTarget, CompressionLevel());
    } catch (const std::exception& error) {
        ShowApplicationError(error);
        return;
    }
    if (!ok)
        return;
    // Only a complete backup reaches this point. The record goes into the list before
    // FillBackupList, which reads that list, and is stored at once, not only when the dialog
    // closes.
    FBackupPending = false;
    RememberManualBackup(FTarget, NowDateTimeValue());
    SaveBackupSettings();
    FillBackupList();
    MsgErfolg(this, QStringLiteral("Sicherung"));
    done(mrOk);
}

// Returns true for a complete archive and false when the user cancelled, and throws on errors. The
// archive grows under a temporary name; on a drive that is not removable it takes the target's
// place only when finished, so an older backup stays there until then. For a removable drive it is
// finished in the temporary folder and then spread over the disks.
bool TDlgDatensicherung::DoBackup(const QString& archive, const QString& shown, int level)
{
    // Nothing the user does reaches the program until the archive is written; the disk prompt,
    // run modally, takes its answer.
    const TInputGuard guard;
    FError = false;
    FProgress->ShowBackup(shown);
    // Hides the window on each way out, exceptions included.
    struct THide {
        TFrmBackupCopy* Window;
        ~THide() { Window->hide(); }
    } hide{FProgress};

    // Backup.txt and, for a removable drive, the archive before it goes onto disks: in a folder
    // of our own, readable by the user only.
    QTemporaryDir temp(IncludeTrailingChar(TempDir.isEmpty() ? QDir::tempPath() : NativePath(TempDir), QLatin1Char('/'))
                       + QStringLiteral("bkup-XXXXXX"));
    if (!temp.isValid())
        throw EYCCannotCreateTemp();
    const QString description = temp.filePath(QString::fromLatin1(BackupDescriptionName));
    {
        QFile file(description);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(BackupDescriptionLines().join(QStringLiteral("\r\n")).toLatin1() + "\r\n") < 0)
            throw EYCCouldNotCreateFile(description);
    }
    // The description has to be the first member, where RestoreChecks looks for it. What follows
    // comes from the product's procedure, and DoRestore takes the next member for the options.
    QStringList files{description};
    if (ProductInfo.BackupFileListProc)
        ProductInfo.BackupFileListProc(files);

    TYsflCompress zip;
    zip.FileSuffix = ProductInfo.BackupFileExt;
    zip.SetFilesToProcess(files);
    zip.CompressionLevel = TCompressionLevel(std::clamp(level, 0, 3));
    zip.OnStatus = [this](TYsflCompress& z, TlzhFileStats& s) { BackupStatus(z, s); };
    zip.OnNewDisk = [this](TYsflCompress& z, int disk, QString& path, bool again) {
        NewDiskPrompt(z, disk, path, again);
    };
    const QString target = NativePath(archive);
    const bool removable = IsRemovableDrive(target);
    // Beside the target the temporary file is on the same file system, which rename needs; a
    // target "/b/x.zip", for example, is first written as "/b/x.~zf".
    const QString tempArchive =
        removable ? temp.filePath(QStringLiteral("~bkup.~zf")) : ChangeFileExtension(target, QStringLiteral(".~zf"));
    zip.SetCompressedFile(tempArchive);
    bool ok = false;
    try {
        zip.Compress(false);
        if (removable && !zip.Abort)
            zip.CopyToDisks(ExtractFilePath(target), target);
    } catch (...) {
        // The half-written file goes before the exception travels on; no rename has touched the
        // target yet.
        FError = true;
        QFile::remove(tempArchive);
        throw;
    }
    if (zip.Abort)
        FError = true;
    // After the copy to disks or a cancellation the temporary archive has no further use.
    // Cancelling on a drive that is not removable leaves ok false and the target as it was.
    if (removable || zip.Abort) {
        QFile::remove(tempArchive);
        // A set of disks is complete when nothing stopped it.
        ok = removable && !FError;
    } else if (QFileInfo(tempArchive).size() == zip.ArchiveSize()) {
        // The old backup is replaced in one step, never deleted first.
        if (std::rename(QFile::encodeName(tempArchive).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(tempArchive);
            throw EYCCouldNotCreateFile(target);
        }
        ok = !FError;
    } else {
        // A file whose size on disk differs from what the compressor reports must not replace the
        // older backup.
        QFile::remove(tempArchive);
        throw EInOutError(QStringLiteral("Die Datensicherung ist unvollständig: Die Datei \"%1\" ist nicht so groß wie "
                                         "geschrieben. Die alte Datensicherung bleibt erhalten.")
                              .arg(target));
    }
    return ok;
}

void TDlgDatensicherung::BackupStatus(TYsflCompress&, TlzhFileStats& stats)
{
    FProgress->SetMember(stats.MemberPath);
    FProgress->SetPercent(stats.TotalPercent);
    // Lets the progress window repaint during the long call; the input guard held by DoBackup or
    // StartRestore keeps the user's input out meanwhile.
    ProcessMessages();
}

// The archive calls this back while it works. Cancelling only sets Abort, which the callers test
// afterwards: DoBackup then returns false, and DoRestore sets FError.
void TDlgDatensicherung::NewDiskPrompt(TYsflCompress& zip, int disk, QString& path, bool again)
{
    FProgress->PauseAnimation(true);
    const int answer =
        ExtMessage(this, QStringLiteral("Diskettenwechsel!"), mtInformation,
                   {QStringLiteral("Bitte legen Sie %sdie Diskette #%d"), QStringLiteral("in das Laufwerk %s ein!")},
                   {mbOK, mbCancel}, {again ? QStringLiteral("NOCH EINMAL ") : QString(), disk, path});
    if (answer != mrOk)
        zip.Abort = true;
    FProgress->PauseAnimation(false);
}

// --- page "Wiederherstellen" ------------------------------------------------------------------

void TDlgDatensicherung::FillBackupList()
{
    try {
        FEntries = CollectBackupEntries();
    } catch (const std::exception&) {
        FEntries.clear();
    }
    ShowEntries(0);
}

// Row i of the box is FEntries[i]; SelectEntry, ChooseOtherArchive and StartRestore rely on that,
// so a change of FEntries must be followed by this call. An index beyond the end is pulled back: 5
// with three entries selects 2.
void TDlgDatensicherung::ShowEntries(int select)
{
    FEntryBox->clear();
    for (const TBackupEntry& entry : FEntries)
        FEntryBox->addItem(entry.DateText + QLatin1Char(' ') + entry.Path);
    FEntryBox->setCurrentIndex(FEntries.empty() ? -1 : std::clamp(select, 0, int(FEntries.size()) - 1));
    FStartRestore->setEnabled(!FEntries.empty());
}

void TDlgDatensicherung::SelectEntry(int index)
{
    if (index >= 0 && index < int(FEntries.size())) {
        FEntryBox->setCurrentIndex(index);
        FRestorePending = true;
    }
}

void TDlgDatensicherung::ChooseOtherArchive()
{
    const int current = FEntryBox->currentIndex();
    const QString start = current >= 0 && current < int(FEntries.size()) ? FEntries[size_t(current)].Path : QString();
    const QString file = RunFileDialog(this, false, QStringLiteral("Sicherungsdatei auswählen"), start);
    if (file.isEmpty())
        return;
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        return;
    const TBackupEntry entry = MakeBackupEntry(file, QDateTimeToValue(QFileInfo(file).lastModified()));
    FEntries.push_back(entry);
    SortBackupEntries(FEntries);
    // Sorting moves the new entry, and a duplicate is merged away, so its row has to be looked up
    // by value.
    const auto found = std::find(FEntries.begin(), FEntries.end(), entry);
    ShowEntries(int(found - FEntries.begin()));
    FRestorePending = true;
}

void TDlgDatensicherung::StartRestore()
{
    const int index = FEntryBox->currentIndex();
    if (index < 0 || index >= int(FEntries.size()))
        return;
    // A copy, so that the question and the restore keep their entry even if FEntries is filled
    // anew meanwhile.
    const TBackupEntry entry = FEntries[size_t(index)];
    const int parts = RestoreParts();
    const QString what = parts == 0 ? QStringLiteral("Daten, ") + OptionsPart
        : parts == 1                ? QStringLiteral("Daten")
                                    : OptionsPart;
    const int answer = ExtMessage(this, QStringLiteral("Wiederherstellen"), mtConfirmation,
                                  {QStringLiteral("Sind Sie sicher, daß Sie die"), QStringLiteral("%s"),
                                   QStringLiteral("mit dem Stand vom %s"), QStringLiteral("wiederherstellen möchten."),
                                   QStringLiteral("Alle Änderungen, die nach der Erzeugung"),
                                   QStringLiteral("der Sicherung erfolgten, werden damit verworfen!"), QString(),
                                   QStringLiteral("Mit dem Wiederherstellen fortfahren?")},
                                  {mbYes, mbNo}, {what, entry.DateText});
    if (answer != mrYes)
        return;
    // Cleared once the user has agreed: a restore that then fails is not asked about again on
    // leaving the page.
    FRestorePending = false;
    FError = false;
    try {
        // Nothing the user does reaches the program until the files are back; the questions of
        // the restore, run modally, take their answers.
        const TInputGuard guard;
        // Guard and progress window both end with the try block, also on an exception, so the
        // error or success message below is shown without them.
        const auto hide = qScopeGuard([this] { FProgress->hide(); });
        FProgress->ShowRestore(entry.Path);
        DoRestore(entry.Path);
    } catch (const std::exception& error) {
        // A damaged archive or a file that cannot be written: the reason in German.
        FError = true;
        ShowRestoreError(entry.Path, ArchiveErrorText(error));
        return;
    }
    // FError without an exception means that the restore was refused or cancelled. A refusal has
    // already been explained, and the dialog stays open for another choice.
    if (!FError) {
        MsgErfolg(this, QStringLiteral("Wiederherstellung"));
        done(mrOk);
    }
}

// RestoreChecks sets first to 1 if the archive starts with a description, else to 0. With a
// description the options are member 1 and the data begin at 2; without one they are 0 and 1.
// Errors reach StartRestore as exceptions, refusals and cancellation through FError.
void TDlgDatensicherung::DoRestore(const QString& archive)
{
    TYsflCompress zip;
    zip.FileSuffix = ProductInfo.BackupFileExt;
    zip.OnStatus = [this](TYsflCompress& z, TlzhFileStats& s) { BackupStatus(z, s); };
    zip.OnNewDisk = [this](TYsflCompress& z, int disk, QString& path, bool again) {
        NewDiskPrompt(z, disk, path, again);
    };
    zip.Overwrite = owAlways;
    zip.SetCompressedFile(archive);
    int first = 0;
    if (!RestoreChecks(zip, first))
        return;
    const int parts = RestoreParts();
    if (parts != 1 && first < zip.FileCount())
        RestoreOptionsMember(zip, first);
    if (parts != 2)
        RestoreDataMembers(zip, first + 1);
    if (!FError)
        FError = zip.Abort;
    // Skipped members do not set FError: the user gets a warning with their names, and the restore
    // still counts as finished.
    if (!zip.SkippedMembers.empty())
        ShowSkippedMembers(zip.SkippedMembers);
}

void TDlgDatensicherung::ShowRestoreError(const QString& archive, const QString& reason)
{
    ExtMessage(this, QStringLiteral("Fehler"), mtError,
               {QStringLiteral("Bei der Wiederherstellung der Datenbank gab es einen Fehler!"),
                QStringLiteral("Datei: %s "), QStringLiteral("Grund: %s"), QString(),
                QStringLiteral("Die Wiederherstellung ist vermutlich nicht vollständig. ")},
               {mbOK}, {archive, reason});
}

void TDlgDatensicherung::ShowSkippedMembers(const std::vector<TSkippedMember>& skipped)
{
    QStringList lines{QStringLiteral("Folgende Dateien der Sicherung wurden nicht wiederhergestellt:"), QString()};
    // Limits the height of the message: with 23 skipped members 20 are listed and "... und 3
    // weitere" follows.
    constexpr size_t MaxListed = 20;
    for (size_t i = 0; i < skipped.size() && i < MaxListed; ++i)
        lines << QStringLiteral("\"%1\": %2").arg(skipped[i].StoredPath, skipped[i].Reason);
    if (skipped.size() > MaxListed)
        lines << QStringLiteral("... und %1 weitere").arg(skipped.size() - MaxListed);
    FProgress->hide();
    ExtMessage(this, QStringLiteral("Wiederherstellen"), mtWarning, lines, {mbOK});
    FProgress->ShowAgain();
}

// True means go on; false means stop, with FError set and the user already told why or having
// declined. An empty archive, or one whose first member is not a description, passes unchecked
// with firstMember 0.
bool TDlgDatensicherung::RestoreChecks(TYsflCompress& zip, int& firstMember)
{
    firstMember = 0;
    if (zip.FileCount() == 0
        || !ExtractFileName(zip.Headers().Item(0).StoredPath)
                .endsWith(QString::fromLatin1(BackupDescriptionName), Qt::CaseInsensitive))
        return true;
    firstMember = 1;
    QTemporaryDir temp(IncludeTrailingChar(TempDir.isEmpty() ? QDir::tempPath() : NativePath(TempDir), QLatin1Char('/'))
                       + QStringLiteral("restore-XXXXXX"));
    QStringList lines;
    QString reason;
    try {
        zip.ExtractDirectory = temp.path();
        // Level 0 drops the stored folders, so the file lies directly in the temporary folder;
        // ExtractTargetName gets the same 0 to find it.
        zip.PathLevels = 0;
        zip.Extract(0, 1);
        // If the member was skipped without an exception, the file is missing in the new folder,
        // and its failed opening gives the reason.
        reason = ReadTextLines(ExtractTargetName(temp.path(), zip.Headers().Item(0).StoredPath, 0), lines);
    } catch (const std::exception& error) {
        reason = ArchiveErrorText(error);
    }
    if (!reason.isEmpty()) {
        FError = true;
        ShowRestoreError(zip.CompressedFile(), reason);
        return false;
    }
    const TBackupDescription d = CheckBackupDescription(lines);
    const QString title = QStringLiteral("Problem beim Wiederherstellen!");
    switch (d.Check) {
    case TBackupCheck::NoCheck:
    case TBackupCheck::Ok: return true;
    case TBackupCheck::OtherProgram:
        FProgress->hide();
        ExtMessage(this, title, mtError,
                   {QStringLiteral("Die ausgewählte Sicherungs-Datei wurde von einem anderen"),
                    QStringLiteral("Programm erstellt und kann nicht verwendet werden."), QString(),
                    QStringLiteral("Bitte wählen Sie eine andere Sicherungs-Datei aus.")},
                   {mbOK});
        break;
    case TBackupCheck::NewerMajor:
        FProgress->hide();
        ExtMessage(this, title, mtError,
                   NewerVersionLines()
                       + QStringList{QString(), QStringLiteral("Diese Sicherungs-Datei kann nicht verarbeitet werden."),
                                     QString(), QStringLiteral("Bitte wählen Sie eine andere Sicherungs-Datei aus.")},
                   {mbOK}, {d.Major, QStringLiteral("%1").arg(d.Minor, 2, 10, QLatin1Char('0'))});
        break;
    case TBackupCheck::NewerMinor: {
        FProgress->hide();
        const int answer = ExtMessage(
            this, title, mtConfirmation,
            NewerVersionLines()
                + QStringList{QString(), QStringLiteral("Diese Sicherungs-Datei kann von diesem Programm zwar"),
                              QStringLiteral("gelesen und verarbeit werden, allerdings ist die Verwendung"),
                              QStringLiteral("dieser Sicherungs-Datei nicht zu empfehlen."), QString(),
                              QStringLiteral("Die ausgewählte Sicherungs-Datei trotzdem verwenden?")},
            {mbYes, mbNo}, {d.Major, QStringLiteral("%1").arg(d.Minor, 2, 10, QLatin1Char('0'))});
        if (answer == mrYes) {
            // Hidden for the question, the window has to come back because the restore goes on.
            FProgress->ShowAgain();
            return true;
        }
        break;
    }
    }
    // Reached by the refused cases; without FError StartRestore would report success.
    FError = true;
    return false;
}

// Replaces the program's options by those of the archive, but carries three things across: the
// manual list, and the date and folder of the automatic backups. They are saved first, because
// loading may overwrite the globals, then put back and written into the loaded options. Without
// this the program could point at the backup state of the day the archive was made.
void TDlgDatensicherung::RestoreOptionsMember(TYsflCompress& zip, int member)
{
    // The bookkeeping of backups belongs to this installation, not to the backup.
    const std::array<TManualBackup, 4> manual = ManualBackups;
    const double autoDate = AutoBackupDate;
    const QString autoDir = AutoBackupDir;
    // Into the folder of the options file: the maker's folder of the local application data.
    zip.ExtractDirectory =
        ProductInfo.OptionsFileName.isEmpty() ? GetLocalDataDir() : ExtractFilePath(ProductInfo.OptionsFileName);
    zip.PathLevels = 0;
    zip.Extract(member, 1);
    const QString restored = ExtractTargetName(zip.ExtractDirectory, zip.Headers().Item(member).StoredPath, 0);
    if (OptionsIni) {
        QFile file(restored);
        if (file.open(QIODevice::ReadOnly) && file.size() <= TMemIniFile::MaxFileSize)
            OptionsIni->FromBytes(file.readAll());
        LoadOptions();
    }
    ManualBackups = manual;
    AutoBackupDate = autoDate;
    AutoBackupDir = autoDir;
    SaveBackupSettings();
    if (OptionsIni) {
        OptionsIni->WriteDateTime(QStringLiteral("Datensicherung\\Automatisch"), QStringLiteral("Datum"),
                                  AutoBackupDate);
        OptionsIni->WriteString(QStringLiteral("Datensicherung\\Automatisch"), QStringLiteral("Pfad"), AutoBackupDir);
        // The extracted file still holds the archive's bookkeeping until this writes the corrected
        // values to disk.
        OptionsIni->UpdateFile();
    }
}

void TDlgDatensicherung::RestoreDataMembers(TYsflCompress& zip, int first)
{
    const QString dataRoot = RestoreDataDir.isEmpty() ? OptRootPath : RestoreDataDir;
    const QString catalogue = QStringLiteral("AnwEtiketten.zbk");
    for (int i = first; i < zip.FileCount(); ++i) {
        // The user's label sheet catalogue goes back into the shared folder it came from.
        const bool isCatalogue = !SharedFilesDir.isEmpty()
            && ExtractFileName(zip.Headers().Item(i).StoredPath).compare(catalogue, Qt::CaseInsensitive) == 0;
        // Target folder and path levels are set anew for each member, because the catalogue goes
        // without its folders into the shared folder, while the rest keeps RestoreDataLevels
        // folders below the data root. That is why the members are extracted one at a time.
        zip.ExtractDirectory = isCatalogue ? SharedFilesDir : dataRoot;
        zip.PathLevels = isCatalogue ? 0 : RestoreDataLevels;
        zip.Extract(i, 1);
        // After a cancelled disk prompt the remaining members are left out; files already written
        // are not taken back.
        if (zip.Abort)
            return;
    }
}

// --- running the dialog -----------------------------------------------------------------------

bool TDlgDatensicherung::Execute()
{
    std::unique_ptr<TDlgDatensicherung> made;
    // An existing dialog is used again and not deleted here; only one made in this call belongs to
    // made.
    TDlgDatensicherung* dialog = CurrentDialog;
    if (!dialog) {
        made = std::make_unique<TDlgDatensicherung>(ActiveForm());
        dialog = made.get();
    }
    // Has to come before the showing, because showEvent builds the restore list from
    // ManualBackups.
    LoadBackupSettings();
    dialog->SetCompressionLevel(BackupCompression);
    dialog->FPages->setCurrentIndex(pgBackup);
    const int result = ShowModalForm(*dialog);
    // The chosen level is kept even when the dialog was cancelled.
    BackupCompression = dialog->CompressionLevel();
    SaveBackupSettings();
    return result == mrOk;
}

// Writes an archive without opening the dialog. An existing dialog lends its progress window;
// otherwise a hidden one is made for this call. Exceptions from the member function pass through
// to the caller.
bool DoBackup(const QString& archive, const QString& shown, int level)
{
    if (TDlgDatensicherung* dialog = TDlgDatensicherung::Instance())
        return dialog->DoBackup(archive, shown, level);
    TDlgDatensicherung dialog(ActiveForm());
    return dialog.DoBackup(archive, shown, level);
}
