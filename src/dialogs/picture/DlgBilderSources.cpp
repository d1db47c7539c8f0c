// The picture dialog's sources: files, the clipboard, the scanner, the gallery and the serial-print
// picture folder.
#include "dialogs/picture/DlgBilder.h"

#include "base/BilderGalerieDlg.h"
#include "base/FileStuff.h"
#include "base/QlxCtrl.h"
#include "controls/CustomInput.h"
#include "controls/DlgSelectDirectory.h"
#include "controls/ZanColorBox.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/common/DialogTools.h"
#include "controls/PaintBox.h"
#include "drawing/ColorStuff.h"
#include "drawing/ExtClipbrd.h"
#include "drawing/TWK_Bilder.h"
#include "drawing/TwainStuff.h"
#include "drawing/ZvqStuff.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/InputGuard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QActionGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Captions and patterns alternate between the bars, so the even entries are captions and the odd
// ones patterns. QtFilter counts on this pairing: a new format needs both halves, and its caption
// must repeat the patterns in brackets.
const QString Filter = QStringLiteral("Alle Dateien (*.jpg;*.jpeg;*.bmp;*.png;*.zvq)|*.jpg;*.jpeg;*.bmp;*.png;*.zvq|"
                                      "JPEG Bilddatei (*.jpg)|*.jpg|JPEG Bilddatei (*.jpeg)|*.jpeg|"
                                      "Bitmaps (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png|"
                                      "Zandt's Grafik Format (*.zvq)|*.zvq");

// The filter in Qt's form: "caption;;caption" (the captions carry their patterns).
QString QtFilter()
{
    // Splitting gives caption, patterns, caption, patterns and so on; stepping by two keeps the
    // captions. Qt reads the patterns from the brackets and wants blanks between them, so
    // "(*.jpg;*.jpeg)" becomes "(*.jpg *.jpeg)".
    QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList captions;
    for (int i = 0; i < parts.size(); i += 2)
        captions << QString(parts[i]).replace(QLatin1Char(';'), QLatin1Char(' '));
    return captions.join(QStringLiteral(";;"));
}

// The fourth argument stays unnamed because Qt needs the form QtFilter builds, not the
// bar-separated list the caller hands over. A cancelled dialog gives an empty string, which
// ChooseFileClick takes as "change nothing".
QString DefaultChooseFile(const QString& title, const QString& folder, const QString& name, const QString&)
{
    return QFileDialog::getOpenFileName(ActiveForm(), title, QDir(folder).filePath(name), QtFilter());
}

// A picture file decoded as the dialog shows it; a bitmap of size 0 when it does not decode.
std::unique_ptr<TGPBitmap> DecodeFile(const QString& path)
{
    std::unique_ptr<TGPBitmap> bitmap = TGPBitmap::FromFile(path);
    if (bitmap && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0)
        return bitmap;
    QImage image;
    // The ZVQ loader gets its turn only after the general decoder gave no usable picture. The
    // extension check ignores case, so "A.ZVQ" is accepted too.
    if (ExtractFileExt(path).compare(QStringLiteral(".zvq"), Qt::CaseInsensitive) == 0 && LoadZvqFile(path, image)
        && !image.isNull())
        return std::make_unique<TGPBitmap>(image);
    // Failure comes back as a null pointer, which SetPictureFrom handles the same way as a bitmap
    // without width or height.
    return nullptr;
}

QString WithoutTrailingSeparator(QString folder)
{
    // Stopping at one character keeps a bare root "/" intact, while "/a//" is cut down to "/a".
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

} // namespace

// A static member shared by all instances of the dialog, so replacing it swaps the file selection
// everywhere. The arguments are title, start folder, preselected name and the bar-separated
// filter.
std::function<QString(const QString&, const QString&, const QString&, const QString&)> TDlgBilder::ChooseFile =
    DefaultChooseFile;

QString TDlgBilder::ShownFolder() const
{
    // An empty FDataFolder stands for the standard picture folder. Display, loading and the
    // directory dialog all come through here and so agree on the folder.
    return WithoutTrailingSeparator(FDataFolder.isEmpty() ? GetPicturesDir() : FDataFolder);
}

// --- sources ---------------------------------------------------------------------------------

void TDlgBilder::SetPictureFrom(std::unique_ptr<TGPBitmap> bitmap)
{
    if (bitmap && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0) {
        // Ownership moves into FPicture before the crop is set, because the crop is measured on
        // the new picture and covers all of it.
        FPicture = std::move(bitmap);
        FCrop = Rect(0, 0, int(FPicture->GetWidth()), int(FPicture->GetHeight()));
        FNewPicture = true;
    } else {
        // A source that yields nothing also removes the previous picture, so the dialog doesn't go
        // on showing one that no longer matches its source. FNewPicture keeps its value here.
        FPicture.reset();
        FCrop = Rect(0, 0, 0, 0);
    }
    UpdateViewSizes();
    RebuildWorkBitmap();
}

// The current source tab decides where the picture comes from, so callers must fill in the fields
// of their source first. Each branch also sets FStoreData and the "no picture" group: the database
// and serial-print pages clear the former and enable the latter, the other two do the opposite. A
// branch without a usable source leaves the bitmap null, which clears the picture.
void TDlgBilder::LoadFromSource()
{
    QWidget* page = FPCBildQuelle->currentWidget();
    std::unique_ptr<TGPBitmap> bitmap;
    if (page == FTSZFR) {
        // The picture of the current medium of the home video database.
        FStoreData = false;
        // Both callbacks may be unset, so each is tested before it is called; the picture is
        // requested only when there is a current medium.
        if (CurrentMediumProc && CurrentMediumProc() && MediumPictureProc)
            bitmap = MediumPictureProc(FNUDBQAufnNr->Value(), FNUDBQBildNr->Value());
        FGBKeinBild->setEnabled(true);
    } else if (page == FTSSerD) {
        FStoreData = false;
        if (SeriendruckInfo)
            SeriendruckInfo->LoadPicture(FDataField, ShownFolder(), bitmap);
        FGBKeinBild->setEnabled(true);
    } else if (page == FTSZMT) {
        FStoreData = true;
        if (FHasGalleryData)
            bitmap = TGPBitmap::FromData(FGalleryData);
        FGBKeinBild->setEnabled(false);
    } else {
        FStoreData = true;
        // Folder and name are joined without a separator, so the folder has to end with one.
        if (!FName.isEmpty())
            bitmap = DecodeFile((FFolder.isEmpty() ? GetPicturesDir() : FFolder) + FName);
        FGBKeinBild->setEnabled(false);
    }
    SetPictureFrom(std::move(bitmap));
}

void TDlgBilder::ChooseFileClick()
{
    // With a file already chosen the dialog opens where that file lies; otherwise it opens in the
    // folder used last.
    const QString start = FName.isEmpty() ? FLastFolder : (FFolder.isEmpty() ? GetPicturesDir() : FFolder);
    const QString file = ChooseFile(QStringLiteral("Bild-Datei auswählen:"), start, FName, Filter);
    if (file.isEmpty())
        return;
    FName = ExtractFileName(file);
    FFolder = ExtractFilePath(file);
    // Remembered before the next step may empty FFolder, so that the last folder survives even
    // when it is the standard one.
    FLastFolder = FFolder;
    // Exact comparison: Linux file names tell letter case apart.
    if (QDir::cleanPath(FFolder) == QDir::cleanPath(GetPicturesDir()))
        FFolder.clear();
    LoadFromSource();
    // For a file in the standard folder FFolder is empty by now and only the name appears; other
    // files show their full path.
    FTxtBQDatei->setText(FFolder + FName);
}

// Shared last step for clipboard and scanner pictures. There is no file to read again, so it sets
// picture, crop and views itself instead of going through LoadFromSource, and the given name is
// just a caption.
void TDlgBilder::TakeBitmap(const QImage& bitmap, const QString& name)
{
    if (bitmap.isNull())
        return;
    FPicture = std::make_unique<TGPBitmap>(bitmap.convertToFormat(QImage::Format_ARGB32));
    FReplaced = true;
    FFolder.clear();
    FName = name;
    FTxtBQDatei->setText(name);
    // The radio buttons react to "clicked", which setChecked does not emit, so the rebuild at the
    // end is the only one this switch needs.
    FRBBildKomplett->setChecked(true);
    FCrop = Rect(0, 0, int(FPicture->GetWidth()), int(FPicture->GetHeight()));
    FPCBild->setCurrentIndex(FPCBild->count() - 1);
    UpdateViewSizes();
    RebuildWorkBitmap();
}

void TDlgBilder::ClipboardClick()
{
    TExtClipboard clipboard;
    const QImage bitmap = clipboard.GetBitmap();
    // Image data takes precedence; copied files are looked at only when the clipboard holds no
    // bitmap.
    if (!bitmap.isNull()) {
        TakeBitmap(bitmap, QStringLiteral("(über Zwischenablage)"));
        return;
    }
    QStringList files;
    if (!clipboard.GetPictureFiles(files) || files.isEmpty())
        return;
    // Of several copied files just the first is used. FLastFolder is left alone, unlike in
    // ChooseFileClick.
    const QString file = files.first();
    FName = ExtractFileName(file);
    FFolder = ExtractFilePath(file);
    if (QDir::cleanPath(FFolder) == QDir::cleanPath(GetPicturesDir()))
        FFolder.clear();
    LoadFromSource();
    FTxtBQDatei->setText(FFolder + FName);
}

void TDlgBilder::UpdateClipboardButton()
{
    FBtnBQZwAblage->setEnabled(TExtClipboard().HasPicture());
}

void TDlgBilder::BuildScannerMenu()
{
    FPMScanner->clear();
    // Asked before TwainScanner is used; when it is not ready the button is disabled and the menu
    // stays empty.
    const bool ready = ScannerReady();
    FBtnBQScanner->setEnabled(ready);
    if (!ready)
        return;
    const QStringList sources = TwainScanner->GetSources();
    const int current = TwainScanner->GetSourceIndex();
    auto* group = new QActionGroup(FPMScanner);
    for (int i = 0; i < sources.size(); ++i) {
        QAction* item = FPMScanner->addAction(QStringLiteral("Quelle: ") + sources[i]);
        item->setCheckable(true);
        item->setChecked(i == current);
        item->setData(i);
        group->addAction(item);
        // Index and name are captured by value because the source list is gone by the time an
        // entry is clicked.
        connect(item, &QAction::triggered, this, [this, i, name = sources[i]] {
            TwainScanner->SetSourceIndex(i);
            FBtnBQScanner->setToolTip(QStringLiteral("Einscannen von\r") + name);
        });
    }
    // The current index may lie outside the list, in which case the tooltip stays as it was.
    if (current >= 0 && current < sources.size())
        FBtnBQScanner->setToolTip(QStringLiteral("Einscannen von\r") + sources[current]);
}

void TDlgBilder::ScannerClick()
{
    if (!ScannerReady())
        return;
    QImage scanned;
    bool ok = false;
    try {
        // The scan lets the message loop run until the picture is there: the windows stay
        // painted but take no input (a command meanwhile would change the dialog the picture
        // goes to).
        const TInputGuard input;
        // The guard ends with the try block, after an exception as well, so the windows accept
        // input again before TakeBitmap runs.
        ok = TwainScanner->AcquireBitmap(scanned);
    } catch (const ETwainError&) {
        ok = false;
    }
    if (ok && !scanned.isNull())
        TakeBitmap(scanned, QStringLiteral("(über Scanner/Twain)"));
}

void TDlgBilder::GalleryClick()
{
    QByteArray bytes;
    QString topic, name;
    if (!TDlgBilderGalerie::Execute(bytes, topic, name))
        return;
    // Nothing was touched before this point, so cancelling keeps the earlier choice. The bytes and
    // their flag must be set before LoadFromSource, which decodes them when the gallery page is
    // current.
    FGalleryData = bytes;
    FHasGalleryData = true;
    FTopic = topic;
    FGalleryName = name;
    FTxtBQZMT->setText(topic + QStringLiteral(": ") + name);
    LoadFromSource();
}

void TDlgBilder::SerialFolderClick()
{
    QString folder;
    if (!SelectDirectoryDlg(QStringLiteral("Bild-Dateien sind im Verzeichnis ..."), ShownFolder(), folder, true))
        return;
    // The folder is kept as chosen; the separator is trimmed for display here and in ShownFolder
    // for loading.
    FDataFolder = folder;
    FTxtBQSerDVerz->setText(WithoutTrailingSeparator(folder));
    LoadFromSource();
}

void TDlgBilder::SerialStandardClick()
{
    FDataFolder.clear();
    // With FDataFolder empty, ShownFolder now gives the standard folder, so the clear has to come
    // first.
    FTxtBQSerDVerz->setText(ShownFolder());
    LoadFromSource();
}

void TDlgBilder::ResetClick()
{
    {
        // The controls are reset under the loading flag; the fields behind them follow by hand,
        // and one rebuild at the end covers all the changes.
        TLoadingScope loading(FBinder.LoadingFlag());
        for (QSlider* bar : {FTBRot, FTBGruen, FTBBlau, FTBHelligkeit, FTBKontrast, FTBSaettigung})
            bar->setValue(0);
        FCBGraustufen->setChecked(false);
    }
    FGBFarbanteile->setEnabled(true);
    FRed = FGreen = FBlue = FBrightness = FContrast = 0;
    // Neutral saturation is 256 in the field but 0 on the slider, so the two values must not be
    // copied into each other unchanged.
    FSaturation = 256;
    FGrey = false;
    RebuildWorkBitmap();
}
