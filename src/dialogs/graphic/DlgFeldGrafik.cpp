/*
 * Builds the dialog that sets how a metafile fills a graphic field and where that metafile comes
 * from. A new picture arrives through ClipboardClick or FileClick; both change the field first and
 * then call ChangedLive, and both return without a report when nothing was taken or chosen. Around
 * a run, BeforeShow tests the clipboard, starts watching it and may ask for a file at once, and
 * Leaving ends the watch. The file question goes through the replaceable ChooseFile, which starts
 * out as AskForFile.
 */
#include "dialogs/graphic/DlgFeldGrafik.h"

#include "base/FileStuff.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/MyButtonControls.h"
#include "drawing/ExtClipbrd.h"
#include "fields/FeldGrafik.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The file question as a file dialog of our own, shown through the program's modal path.
QString AskForFile(const QString& title, const QString& folder, const QString& name, const QString& filter)
{
    QFileDialog dialog(ActiveForm(), title, folder);
    // Set ahead of the other settings, because Qt expects this option to be in place before
    // further properties of the dialog change.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt adds this suffix to a typed name that has none: "logo" becomes "logo.emf", so a .wmf file
    // must be typed with its extension.
    dialog.setDefaultSuffix(QStringLiteral("emf"));
    SetFileDialogFilter(dialog, filter);
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (ShowModalForm(dialog) != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.selectedFiles().value(0);
    // value(0) yields an empty string for an empty selection, and isFile() rejects that too, so
    // the caller gets either an existing file or an empty string.
    return QFileInfo(chosen).isFile() ? chosen : QString();
}

} // namespace

TDlgFeldGrafik::TChooseFile TDlgFeldGrafik::ChooseFile = AskForFile;
const QString TDlgFeldGrafik::FileTitle = QStringLiteral("Grafik aus Datei laden ...");
const QString TDlgFeldGrafik::FileFilter = QStringLiteral("Alle (*.emf;*.wmf)|*.emf;*.wmf|"
                                                          "Erweiterte Metadateien (*.emf)|*.emf|"
                                                          "Metadateien (*.wmf)|*.wmf");

TDlgFeldGrafik::TDlgFeldGrafik(QWidget* parent) : TAreaFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldGrafik"));
    setWindowTitle(QStringLiteral("Eigenschaften des Grafik-Feldes:"));
    HideShadowWithoutArea = true;

    TCheckTabSheet* page = AddPage("TSGrafik", QStringLiteral("Eigenschaften der Grafik"), 59);
    auto* layout = new QVBoxLayout(page);
    auto* show = new QGroupBox(QStringLiteral("Anzeige der Grafik:"), page);
    show->setObjectName(QStringLiteral("GBAnzeige"));
    const auto radios =
        TPageBuilder(Binder(), show)
            .Radios(
                QString(),
                {{"RBScale", QStringLiteral("Seitenverhältnis beibehalten"), 0},
                 {"RBStretch", QStringLiteral("Komplett ausfüllend"), 1}},
                [this] { return Graphic().Stretch ? 1 : 0; }, [this](int value) { Graphic().Stretch = value == 1; });
    // The positions follow the order of the radio list above, not the values 0 and 1 given there.
    FRBScale = radios.at(0);
    FRBStretch = radios.at(1);
    layout->addWidget(show);

    FBtnZwischenablage = new QPushButton(QStringLiteral("Grafik aus Zwischenablage"), page);
    FBtnZwischenablage->setObjectName(QStringLiteral("BtnZwischenablage"));
    // Stays disabled until BeforeShow has tested the clipboard.
    FBtnZwischenablage->setEnabled(false);
    FBtnDatei = new QPushButton(FileTitle, page);
    FBtnDatei->setObjectName(QStringLiteral("BtnDatei"));
    for (QPushButton* button : {FBtnZwischenablage, FBtnDatei}) {
        button->setMinimumHeight(36);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    connect(FBtnZwischenablage, &QPushButton::clicked, this, [this] { ClipboardClick(); });
    connect(FBtnDatei, &QPushButton::clicked, this, [this] { FileClick(); });

    AddFrameFillPage();
    AddShadowPage();
    AddPositionPage(false);
}

// Needs a current field that really is a TFeldGrafik: the pointer is dereferenced and cast without
// a test.
TFeldGrafik& TDlgFeldGrafik::Graphic() const
{
    return static_cast<TFeldGrafik&>(*Field());
}

void TDlgFeldGrafik::LoadControls()
{
    LoadAreaControls();
    TLoadingScope loading(Binder().LoadingFlag());
    Binder().Load();
}

void TDlgFeldGrafik::UpdateClipboardButton()
{
    FBtnZwischenablage->setEnabled(ExtClipboard().HasMetafile());
}

void TDlgFeldGrafik::BeforeShow()
{
    // Must come before the question below, which reads the button's state as the answer to "is
    // there a metafile to paste?".
    UpdateClipboardButton();
    // The clipboard viewer: the button follows the clipboard while the dialog runs.
    FClipboardWatch =
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateClipboardButton(); });
    if (!Graphic().HasData() && !FBtnZwischenablage->isEnabled())
        FileClick();
}

void TDlgFeldGrafik::Leaving(int)
{
    // Each run connects anew in BeforeShow; without this, a dialog run twice would answer each
    // clipboard change twice.
    disconnect(FClipboardWatch);
}

void TDlgFeldGrafik::ClipboardClick()
{
    if (!Graphic().PasteFromClipboard())
        return;
    ChangedLive();
}

void TDlgFeldGrafik::FileClick()
{
    TFeldGrafik& graphic = Graphic();
    const QString folder = graphic.Folder.isEmpty() ? GetGraphicsDir() : graphic.Folder;
    const QString chosen = ChooseFile(FileTitle, folder, graphic.Name, FileFilter);
    if (chosen.isEmpty())
        return;
    graphic.SetFileName(chosen);
    ChangedLive();
}
