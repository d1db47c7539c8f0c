/*
 * Shows the windows of the program update and joins them to the check and the download. At program
 * start the settings are loaded, the user is asked once for an interval, and a due check that
 * finds a newer version opens the update dialog with its release notes. From there the setup can
 * be downloaded into the chosen folder. A manual search takes the same path without asking whether
 * a check is due. The dialogs read and write the global update settings; radio button ids 0 to 3
 * stand for the intervals 1 to 4.
 */
#include "base/ProgUpdateDlg.h"

#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/MyDate.h"
#include "base/ProductInfo.h"
#include "base/ProgUpdate.h"
#include "base/ServerSettings.h"
#include "base/Zentral.h"
#include "base/QlxCtrl.h"
#include "platform/http/HttpGet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString FolderTitle = QStringLiteral("Download-Verzeichnis für Updates ändern:");

// The position is the button id, and id + 1 is the stored interval: "Keine Suche" at position 3 is
// saved as 4, which IsUpdateCheckDue answers with false. Reordering the texts would change the
// meaning of saved settings.
const char* const IntervalTexts[] = {"Bei jedem Programmstart", "Nur beim ersten Programmstart des Tages (empfohlen)",
                                     "Nur beim ersten Programmstart der aktuellen Kalenderwoche",
                                     "Keine Suche nach Programm-Updates"};

// Builds the radio buttons shared by two dialogs. None is checked yet; the caller selects one, and
// until then checkedId() gives -1.
QButtonGroup* IntervalGroup(QWidget* owner, QVBoxLayout* layout)
{
    auto* box = new QGroupBox(QStringLiteral("Wann soll nach einem Programm-Update gesucht werden?"), owner);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(IntervalTexts[i]), box);
        group->addButton(button, i);
        boxLayout->addWidget(button);
    }
    layout->addWidget(box);
    return group;
}

QString WithoutTrailingSlash(const QString& folder)
{
    // The size test keeps the root folder "/" whole; "/home/x/" becomes "/home/x". Meant for
    // display, as the stored path keeps its delimiter.
    return folder.size() > 1 && IsPathDelimiter(folder.back()) ? folder.left(folder.size() - 1) : folder;
}

// The folder dialog, answerable by the program's modal handling.
QString RunFolderDialog(QWidget* owner, const QString& start)
{
    QFileDialog dialog(owner, FolderTitle, start);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    // An empty result means that nothing was chosen, and both callers then keep their present
    // folder.
    if (ShowModalForm(dialog) != mrOk || dialog.selectedFiles().isEmpty())
        return QString();
    return IncludeTrailingChar(dialog.selectedFiles().first(), QLatin1Char('/'));
}

// A result other than mrNone makes the button close the dialog with that result. With mrNone the
// caller connects the button itself.
QPushButton* AddButton(QHBoxLayout* row, QWidget* owner, const QString& text, int result)
{
    auto* button = new QPushButton(text, owner);
    row->addWidget(button);
    // The owner must be a QDialog, as the cast is unchecked. As the context object of the
    // connection it also ends the connection when it is destroyed.
    if (result != mrNone)
        QObject::connect(button, &QPushButton::clicked, owner,
                         [owner, result] { static_cast<QDialog*>(owner)->done(result); });
    return button;
}

} // namespace

// --- release notes ----------------------------------------------------------------------------

TReleaseNotesBrowser::TReleaseNotesBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Without this the browser would follow a clicked link itself and replace the notes.
    // anchorClicked is still sent, and the handler below passes web addresses to the system's
    // browser while other schemes, such as file, do nothing.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });
}

// Qt asks here for images, style sheets and other resources named in the HTML. The empty answer
// keeps the notes from loading anything from disk or network; the counter records how often that
// happened.
QVariant TReleaseNotesBrowser::loadResource(int, const QUrl&)
{
    ++FRefused;
    return QVariant();
}

// --- the update dialog ------------------------------------------------------------------------

TDlgProgUpdate::TDlgProgUpdate(QWidget* owner, const QString& versionText) : TModalForm(owner), FVersion(versionText)
{
    setWindowTitle(ProductInfo.TitleVersion);
    SetHelpContext(this, 245);
    // Relies on the form that Execute has checked: from "3.07" the first character gives 3, and
    // the two characters after the point give 7.
    FMajor = versionText.left(1).toInt();
    FMinor = versionText.mid(2, 2).toInt();
    auto* layout = new QVBoxLayout(this);
    FHeadline =
        new QLabel(QStringLiteral("Es ist eine neue Version (%1) dieses Programms verfügbar!").arg(versionText), this);
    QFont bold = FHeadline->font();
    bold.setBold(true);
    FHeadline->setFont(bold);
    layout->addWidget(FHeadline);
    FNotes = new TReleaseNotesBrowser(this);
    FNotes->setMinimumSize(520, 300);
    layout->addWidget(FNotes, 1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Download-Verzeichnis:"), this));
    FFolder = new QLabel(this);
    folderRow->addWidget(FFolder, 1);
    auto* other = new QPushButton(QStringLiteral("Anderes Verzeichnis ..."), this);
    folderRow->addWidget(other);
    layout->addLayout(folderRow);
    FStart = new QCheckBox(QStringLiteral("Nach dem Download das Installationsprogramm automatisch aufrufen."), this);
    // A Windows setup cannot run here; it is only downloaded.
    FStart->setChecked(false);
    FStart->setEnabled(false);
    FStart->setToolTip(QStringLiteral("Das Installationsprogramm ist ein Windows-Programm und wird nur gespeichert."));
    layout->addWidget(FStart);
    auto* buttons = new QHBoxLayout;
    // This button has no closing result, since LoadUpdate decides whether the dialog ends.
    QPushButton* load = AddButton(buttons, this, QStringLiteral("Update laden ..."), mrNone);
    buttons->addStretch();
    QPushButton* cancel = AddButton(buttons, this, QStringLiteral("Abbrechen"), mrNo);
    cancel->setProperty("Cancel", true);
    QPushButton* help = AddButton(buttons, this, QStringLiteral("Hilfe"), mrNone);
    layout->addLayout(buttons);
    load->setDefault(true);
    connect(load, &QPushButton::clicked, this, &TDlgProgUpdate::LoadUpdate);
    connect(other, &QPushButton::clicked, this, &TDlgProgUpdate::ChangeFolder);
    connect(help, &QPushButton::clicked, this, [] { ApplicationHelpContext(245); });
    ShowFolder();
}

// Checks the text before the dialog is built, because the constructor takes it apart by position
// without testing. A text of another form gives false and shows nothing.
bool TDlgProgUpdate::Execute(QWidget* owner, const QString& versionText)
{
    // Major: the first character; minor: the third and fourth.
    bool majorOk = false;
    bool minorOk = false;
    versionText.left(1).toInt(&majorOk);
    versionText.mid(2, 2).toInt(&minorOk);
    if (!majorOk || !minorOk || !IsValidVersionText(versionText))
        return false;
    TDlgProgUpdate dialog(owner, versionText);
    // The notes are fetched before the dialog appears, so it opens with its content complete.
    dialog.FillNotes();
    return ShowModalForm(dialog) == mrYes;
}

void TDlgProgUpdate::FillNotes()
{
    // Qt stacks override cursors, so this call needs its matching restore. BuildReleaseNotes
    // catches the standard exceptions of a failed fetch, which lets control come back here with
    // the notes collected so far.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString html =
        BuildReleaseNotes(FMajor, FMinor, ProductInfo.VersionMajor, ProductInfo.VersionMinor, FetchReleaseNotes);
    QApplication::restoreOverrideCursor();
    FNotes->setHtml(html);
}

void TDlgProgUpdate::ShowFolder()
{
    FFolder->setText(WithoutTrailingSlash(UpdateDownloadPath));
}

// The new folder is put into the global setting and saved at once, so it stays even if the dialog
// is then cancelled.
void TDlgProgUpdate::ChangeFolder()
{
    const QString folder = RunFolderDialog(this, UpdateDownloadPath);
    if (folder.isEmpty())
        return;
    UpdateDownloadPath = folder;
    ShowFolder();
    SaveUpdateSettings();
}

// Downloads while the dialog is open. After an error the method returns without closing it, so the
// user can choose another folder or try again.
void TDlgProgUpdate::LoadUpdate()
{
    QString fileName;
    try {
        DownloadSetup(FVersion, fileName);
    } catch (const Http::EHttpError& error) {
        // A failed transfer gets its own message with the reason in place of "%s"; other errors,
        // such as a file that cannot be created, go to the general error display.
        ExtMessage(this, QStringLiteral("Fehler beim Download!"), mtError,
                   {QStringLiteral("Der Download wurde vorzeitig mit folgender Meldung beendet:"), QString(),
                    QStringLiteral("%s")},
                   {mbOK}, {error.Message()});
        return;
    } catch (const std::exception& error) {
        ShowApplicationError(error);
        return;
    }
    FDownloaded = fileName;
    // The three values at the end fill the "%s" places in order: file, folder, file.
    ExtMessage(this, QStringLiteral("Download beendet ..."), mtInformation,
               {QStringLiteral("Der Download der Datei \"%s\""), QStringLiteral("in das Verzeichnis \"%s\""),
                QStringLiteral("wurde ohne Fehler beendet."), QString(),
                QStringLiteral("Sie können die Installation der neuen Version"),
                QStringLiteral("durch Aufruf der Datei \"%s\""),
                QStringLiteral("jeder Zeit - nach dem Beenden diese Programmes -"),
                QStringLiteral("manuell durchführen.")},
               {mbOK}, {fileName, WithoutTrailingSlash(UpdateDownloadPath), fileName});
    // Closes with mrNo, so Execute returns false after a finished download just as after
    // "Abbrechen".
    done(mrNo);
}

// --- the first-run question -------------------------------------------------------------------

TDlgProgUpdateStart::TDlgProgUpdateStart(QWidget* owner) : TModalForm(owner)
{
    setWindowTitle(QStringLiteral("Automatisches Programm-Update:"));
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {"Dieses Programm kann im Internet nachsehen, ob es eine neuere Version gibt.",
                             "Ist eine neuere Version verfügbar, werden ihre Neuerungen angezeigt,",
                             "und das Installationsprogramm kann in das Download-Verzeichnis geladen werden."})
        layout->addWidget(new QLabel(QString::fromUtf8(text), this));
    FChoice = IntervalGroup(this, layout);
    // Id 1 is the recommended choice, the first start of the day. As one button is checked from
    // the beginning, checkedId() is never -1 in this dialog.
    FChoice->button(1)->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* ok = AddButton(row, this, QStringLiteral("OK"), mrOk);
    ok->setDefault(true);
    layout->addLayout(row);
}

void TDlgProgUpdateStart::Execute(QWidget* owner)
{
    TDlgProgUpdateStart dialog(owner);
    // The result is ignored: closing the window in another way than by OK also stores the selected
    // choice.
    ShowModalForm(dialog);
    // Ids 0 to 3 become 1 to 4. The value 0, which brings up this question, cannot result, so the
    // question does not return once the setting is saved.
    UpdateInterval = dialog.FChoice->checkedId() + 1;
    SaveUpdateSettings();
}

// --- the settings -----------------------------------------------------------------------------

QString LastSearchText(double lastSearch, double today)
{
    // 0 marks that no search has succeeded yet and must be caught before it is converted into a
    // date.
    if (lastSearch == 0)
        return QStringLiteral("Noch nie");
    const QDate day = DateTimeValueToQDateTime(lastSearch).date();
    const QDate now = DateTimeValueToQDateTime(today).date();
    // Compares calendar days, not elapsed hours: a search on the previous day counts as "Gestern"
    // even if it was minutes ago. Other days appear as a date in the short format.
    if (day == now)
        return QStringLiteral("Heute");
    if (day == now.addDays(-1))
        return QStringLiteral("Gestern");
    return FormatSettings.Locale.toString(day, FormatSettings.ShortDateFormat);
}

TDlgProgUpdateEinst::TDlgProgUpdateEinst(QWidget* owner) : TModalForm(owner)
{
    setWindowTitle(QStringLiteral("Einstellungen des automatischen Programm-Updates: "));
    SetHelpContext(this, 246);
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Letzte Suche nach einem Programm-Update:"), this));
    FLastSearch = new QLabel(::LastSearchText(UpdateLastSearch, NowDateTimeValue()), this);
    searchRow->addWidget(FLastSearch, 1);
    layout->addLayout(searchRow);
    FChoice = IntervalGroup(this, layout);
    // Interval 2 checks button 1. For 0, or a value above 4, the group has no such button and
    // returns null, so nothing is selected.
    if (QAbstractButton* button = FChoice->button(UpdateInterval - 1))
        button->setChecked(true);
    auto* folderRow = new QHBoxLayout;
    // The dialog works on its own copy of the folder, so "Verwerfen" leaves the global setting
    // untouched.
    FFolderPath = UpdateDownloadPath;
    FFolder = new QLabel(WithoutTrailingSlash(FFolderPath), this);
    folderRow->addWidget(FFolder, 1);
    auto* other = new QPushButton(QStringLiteral("Anderes Verzeichnis ..."), this);
    folderRow->addWidget(other);
    layout->addLayout(folderRow);
    auto* row = new QHBoxLayout;
    QPushButton* take = AddButton(row, this, QStringLiteral("Übernehmen"), mrYes);
    QPushButton* drop = AddButton(row, this, QStringLiteral("Verwerfen"), mrNo);
    drop->setProperty("Cancel", true);
    row->addStretch();
    QPushButton* help = AddButton(row, this, QStringLiteral("Hilfe"), mrNone);
    layout->addLayout(row);
    take->setDefault(true);
    connect(other, &QPushButton::clicked, this, &TDlgProgUpdateEinst::ChangeFolder);
    connect(help, &QPushButton::clicked, this, [] { ApplicationHelpContext(246); });
}

// Changes only the copy and its label; Execute takes it over after "Übernehmen".
void TDlgProgUpdateEinst::ChangeFolder()
{
    const QString folder = RunFolderDialog(this, FFolderPath);
    if (folder.isEmpty())
        return;
    FFolderPath = folder;
    FFolder->setText(WithoutTrailingSlash(folder));
}

void TDlgProgUpdateEinst::Execute(QWidget* owner)
{
    TDlgProgUpdateEinst dialog(owner);
    if (ShowModalForm(dialog) != mrYes)
        return;
    // Without a selection checkedId() is -1. The interval then keeps its value, so a 0 stays 0 and
    // the question still comes at the next start.
    if (dialog.FChoice->checkedId() >= 0)
        UpdateInterval = dialog.FChoice->checkedId() + 1;
    // Keeps the rule that the stored folder ends with "/".
    UpdateDownloadPath = IncludeTrailingChar(dialog.FFolderPath, QLatin1Char('/'));
    SaveUpdateSettings();
}

// --- from the main window ---------------------------------------------------------------------

bool UpdateOnStart(QWidget* owner)
{
    // Must come first: the interval tested below and the values that a check saves again are read
    // here.
    LoadUpdateSettings();
    // Without a server neither the question nor a search would make sense.
    if (UpdateFolderAddress().isEmpty())
        return false;
    // The answer changes UpdateInterval before the test below reads it, so choosing "Keine Suche"
    // already prevents the search of this start.
    if (UpdateInterval == 0)
        TDlgProgUpdateStart::Execute(owner);
    QString version;
    // The due test stands first, so the server is contacted only when a search is due.
    if (IsUpdateCheckDue(NowDateTimeValue())
        && CheckForUpdate(ProductInfo.VersionMajor, ProductInfo.VersionMinor, version))
        return TDlgProgUpdate::Execute(owner, version);
    return false;
}

// Searches whatever the interval says. The settings are not loaded here: they must have been
// loaded before, since a successful check saves all of them.
void SearchForUpdates(QWidget* owner)
{
    if (UpdateFolderAddress().isEmpty()) {
        ShowOnlineUnavailable();
        return;
    }
    QString version;
    if (CheckForUpdate(ProductInfo.VersionMajor, ProductInfo.VersionMinor, version))
        TDlgProgUpdate::Execute(owner, version);
}
