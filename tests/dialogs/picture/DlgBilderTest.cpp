// The picture dialog on real pictures: untouched values survive, the write-back branches, the
// sources (files of the pictures folder and of others, damaged files, the clipboard, SANE's test
// scanner, the home video database), transparency and the crop editor, and the command "&Bild-Eigenschaften" with its
// own undo step.
#include "ChildWidget.h"
#include "DialogFixture.h"
#include "TestSupport.h"
#include "base/Optionen.h"
#include "controls/CustomInput.h"
#include "controls/PaintBox.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/picture/DlgBilder.h"
#include "drawing/BildInfo.h"
#include "drawing/TWK_Bilder.h"
#include "drawing/TwainStuff.h"
#include "fields/FeldBild.h"
#include "platform/gdiplus/GpImage.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <dlfcn.h>

using namespace DialogTest;

namespace {

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A small photo: a blue-to-green ramp with a white bottom row.
QImage SmallPhoto(int w = 64, int h = 48)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, y == h - 1 ? 0xFFFFFFFF : qRgb(40, x * 255 / w, 255 - y * 255 / h));
    return image;
}

// Counts the pure red pixels of the message "Kein Bild verfügbar!".
int RedPixels(const QImage& shot)
{
    int count = 0;
    const QImage image = shot.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == 0xFFFF0000u)
                ++count;
    return count;
}

class PictureDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemBilder().Clear();
        FOldRoot = OptRootPath;
        OptRootPath = FRoot.path() + QStringLiteral("/Daten/");
        QDir().mkpath(GetPicturesDir());
        PhotoPath = GetPicturesDir() + QStringLiteral("foto.png");
        WriteFile(PhotoPath, Png(SmallPhoto()));
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        TDlgBilder::ChooseFile = FOldChooser;
        TDlgBilder::FreeInstance();
        QApplication::clipboard()->clear();
        OptRootPath = FOldRoot;
    }
    // Runs the dialog on the picture: the steps, then the button (unless the steps closed it).
    bool Run(TBild& picture, const std::function<void(TDlgBilder&)>& steps, const char* button = "BtnUebernehmen")
    {
        SetModalHook([&](QDialog& window) {
            auto* dialog = qobject_cast<TDlgBilder*>(&window);
            if (!dialog) {
                window.done(1);
                return;
            }
            Dialog = dialog;
            if (steps)
                steps(*dialog);
            if (dialog->isVisible())
                Child<QPushButton>(*dialog, button)->click();
        });
        const bool result = TDlgBilder::Execute(picture, true);
        SetModalHook(nullptr);
        return result;
    }
    void Load(TBild& picture) { ASSERT_TRUE(picture.LoadFromFile(PhotoPath)); }

    QTemporaryDir FRoot;
    QString FOldRoot;
    std::function<QString(const QString&, const QString&, const QString&, const QString&)> FOldChooser =
        TDlgBilder::ChooseFile;
    QString PhotoPath;
    TDlgBilder* Dialog = nullptr;
};

} // namespace

TEST_F(PictureDialog, UntouchedUebernehmenKeepsEveryValue)
{
    TBildInfo picture;
    Load(picture);
    const int corrections[] = {-256, -255, -37, 0, 37, 255, 256};
    for (int value : corrections) {
        picture.RedOffset = value;
        picture.GreenOffset = -value;
        picture.BlueOffset = value / 2;
        picture.Brightness = value;
        picture.Contrast = -value;
        ASSERT_TRUE(Run(picture, {}));
        EXPECT_EQ(picture.RedOffset, value);
        EXPECT_EQ(picture.GreenOffset, -value);
        EXPECT_EQ(picture.BlueOffset, value / 2);
        EXPECT_EQ(picture.Brightness, value);
        EXPECT_EQ(picture.Contrast, -value);
    }
    for (int saturation : {0, 1, 511, 512}) {
        picture.Saturation = saturation;
        ASSERT_TRUE(Run(picture, {}));
        EXPECT_EQ(picture.Saturation, saturation);
    }
    for (int opacity = 0; opacity <= 255; ++opacity) {
        picture.MaxAlpha = opacity;
        ASSERT_TRUE(Run(picture, {}));
        ASSERT_EQ(picture.MaxAlpha, opacity);
    }
    EXPECT_EQ(Dialog->LastWriteBack(), TDlgBilder::wbApplyEffects);
}

TEST_F(PictureDialog, BarsWriteAtTheEndOfAScroll)
{
    TBildInfo picture;
    Load(picture);
    picture.RedOffset = 37;
    ASSERT_TRUE(Run(picture, [](TDlgBilder& d) {
        Child<QSlider>(d, "TBRot")->setValue(50);
        Child<QSlider>(d, "TBSaettigung")->setValue(-100);
        Child<QSlider>(d, "TBDeckungsgrad")->setValue(40);
    }));
    EXPECT_EQ(picture.RedOffset, 128);
    EXPECT_EQ(picture.Saturation, 0);
    EXPECT_EQ(picture.MaxAlpha, 40 * 255 / 100);
    // "&Originalwerte" then Verwerfen: nothing reaches the picture.
    picture.Grey = true;
    EXPECT_FALSE(Run(
        picture, [](TDlgBilder& d) { Child<QPushButton>(d, "BtnReset")->click(); }, "BtnVerwerfen"));
    EXPECT_EQ(picture.RedOffset, 128);
    EXPECT_TRUE(picture.Grey);
    ASSERT_TRUE(Run(picture, [](TDlgBilder& d) { Child<QPushButton>(d, "BtnReset")->click(); }));
    EXPECT_EQ(picture.RedOffset, 0);
    EXPECT_EQ(picture.Saturation, 256);
    EXPECT_FALSE(picture.Grey);
}

TEST_F(PictureDialog, TransparencyTurnsFillingIntoOptimalSize)
{
    TBildInfo picture;
    Load(picture);
    picture.FitMode = fmFill;
    ASSERT_TRUE(Run(picture, [](TDlgBilder& d) {
        Child<QCheckBox>(d, "CBTransparent")->click();
        EXPECT_TRUE(Child<QRadioButton>(d, "RGBildFormat3")->isChecked());
        // Automatic: the bottom-left pixel (white) is keyed out, the blue ramp stays.
        const QImage shown = d.TransparentPreview();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(qAlpha(shown.pixel(3, shown.height() - 1)), 0);
        EXPECT_EQ(qAlpha(shown.pixel(3, 3)), 255);
    }));
    EXPECT_EQ(picture.FitMode, fmOptimal);
    EXPECT_TRUE(picture.Transparent);
}

TEST_F(PictureDialog, FilesOfThePicturesFolderAreStoredWithoutFolder)
{
    // A folder that differs from the pictures folder only in letter case is another folder.
    const QString other = OptRootPath + QStringLiteral("bilder/");
    WriteFile(other + QStringLiteral("zwei.png"), Png(SmallPhoto(30, 20)));
    struct TCase {
        QString File;
        QString Folder;
        QSize Size;
    } cases[] = {{PhotoPath, QString(), QSize(64, 48)}, {other + QStringLiteral("zwei.png"), other, QSize(30, 20)}};
    for (const TCase& c : cases) {
        TBildInfo picture;
        TDlgBilder::ChooseFile = [&](const QString& title, const QString&, const QString&, const QString& filter) {
            EXPECT_EQ(title, QStringLiteral("Bild-Datei auswählen:"));
            EXPECT_TRUE(filter.startsWith(QStringLiteral("Alle Dateien (*.jpg;*.jpeg;*.bmp;*.png;*.zvq)")));
            return c.File;
        };
        ASSERT_TRUE(Run(picture, [&](TDlgBilder& d) {
            Child<QToolButton>(d, "BtnBQDatei")->click();
            ASSERT_NE(d.WorkPicture(), nullptr);
            EXPECT_EQ(d.Crop(), Rect(0, 0, c.Size.width(), c.Size.height()));
        }));
        EXPECT_EQ(picture.Folder, c.Folder);
        EXPECT_EQ(picture.FileName, QFileInfo(c.File).fileName());
        EXPECT_EQ(Dialog->LastWriteBack(), TDlgBilder::wbReload);
        ASSERT_NE(picture.MemBild, nullptr);
        auto decoded = GetDecodedPicture(picture);
        EXPECT_EQ(QSize(int(decoded->GetWidth()), int(decoded->GetHeight())), c.Size);
    }
}

TEST_F(PictureDialog, DamagedFilesShowNoPicture)
{
    QByteArray jpeg = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000FFDB");
    jpeg.append(200, '\x11');
    const QByteArray zvq = QByteArray("ZVQ") + QByteArray(5, '\0');
    const struct {
        const char* Name;
        QByteArray Bytes;
    } files[] = {{"kaputt.jpg", jpeg}, {"kurz.zvq", zvq}, {"text.png", "Dies ist kein Bild.\n"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.Name);
        const QString path = FRoot.path() + QStringLiteral("/") + f.Name;
        WriteFile(path, f.Bytes);
        TBildInfo picture;
        Load(picture);
        picture.RedOffset = 37;
        picture.FitMode = fmWidth;
        TDlgBilder::ChooseFile = [&](const QString&, const QString&, const QString&, const QString&) { return path; };
        ASSERT_TRUE(Run(picture, [&](TDlgBilder& d) {
            Child<QToolButton>(d, "BtnBQDatei")->click();
            EXPECT_EQ(d.WorkPicture(), nullptr);
            EXPECT_EQ(d.Crop(), Rect(0, 0, 0, 0));
            auto* view = Child<TPaintBox>(d, "PBFarbeBild");
            view->resize(200, 120);
            EXPECT_GT(RedPixels(view->grab().toImage()), 20) << "Kein Bild verfügbar!";
        }));
        EXPECT_EQ(picture.CropRect, Rect(0, 0, 0, 0));
        EXPECT_EQ(picture.RedOffset, 37);
        EXPECT_EQ(picture.FitMode, fmWidth);
        EXPECT_EQ(picture.FileName, QString::fromLatin1(f.Name));
    }
}

TEST_F(PictureDialog, CropDraggedUpAndLeftIsNormalised)
{
    TBildInfo picture;
    Load(picture);
    ASSERT_TRUE(Run(picture, [](TDlgBilder& d) {
        Child<QRadioButton>(d, "RBBildAusschnitt")->click();
        auto* view = Child<TPaintBox>(d, "PBOriginalBild");
        view->resize(128, 96); // the photo twice its size
        view->grab();
        d.CropMouseDown(Qt::RightButton, QPoint(100, 80));
        d.CropMouseMove(Qt::RightButton, QPoint(60, 50));
        d.CropMouseMove(Qt::RightButton, QPoint(20, 10));
        d.CropMouseUp();
        EXPECT_EQ(d.Crop(), Rect(10, 5, 50, 40));
        // The cropped working bitmap.
        ASSERT_NE(d.WorkBitmap(), nullptr);
        EXPECT_EQ(d.WorkBitmap()->GetWidth(), 40u);
        EXPECT_EQ(d.WorkBitmap()->GetHeight(), 35u);
        // Dragging the middle moves the whole frame.
        view->grab();
        d.CropMouseMove(Qt::NoButton, QPoint(60, 44));
        EXPECT_EQ(d.ActiveZone(), 5);
        d.CropMouseMove(Qt::LeftButton, QPoint(70, 54));
        d.CropMouseUp();
        EXPECT_EQ(d.Crop(), Rect(15, 10, 55, 45));
    }));
    EXPECT_FALSE(picture.WholePicture);
    EXPECT_EQ(picture.CropRect, Rect(15, 10, 55, 45));
}

TEST(RectHitZone, ZonesOfTheFrame)
{
    const QRect frame(20, 20, 60, 40);
    const struct {
        QPoint At;
        int Zone;
    } cases[] = {{{18, 18}, 1}, {{50, 18}, 2}, {{81, 18}, 3}, {{18, 40}, 4}, {{50, 40}, 5},
                 {{81, 40}, 6}, {{18, 61}, 7}, {{50, 61}, 8}, {{81, 61}, 9}, {{10, 10}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RectHitZone(frame, c.At), c.Zone) << c.At.x() << "," << c.At.y();
}

TEST_F(PictureDialog, WriteBackBranches)
{
    // Gallery data: set from the copied stream.
    {
        TBildInfo picture;
        Load(picture);
        picture.SourceKind = psGallery;
        picture.Folder = QStringLiteral("Tiere");
        picture.FileName = QStringLiteral("Katze");
        ASSERT_TRUE(Run(picture, [](TDlgBilder& d) {
            EXPECT_EQ(Child<QLineEdit>(d, "TxtBQZMT")->text(), QStringLiteral("Tiere: Katze"));
        }));
        EXPECT_EQ(Dialog->LastWriteBack(), TDlgBilder::wbGallery);
        EXPECT_EQ(picture.SourceKind, psGallery);
        EXPECT_EQ(picture.Folder, QStringLiteral("Tiere"));
        ASSERT_NE(picture.MemBild, nullptr);
    }
    // A pasted bitmap: SetImage; the button follows the clipboard.
    {
        TBildInfo picture;
        Load(picture);
        QApplication::clipboard()->clear();
        ASSERT_TRUE(Run(picture, [](TDlgBilder& d) {
            auto* paste = Child<QToolButton>(d, "BtnBQZwAblage");
            EXPECT_FALSE(paste->isEnabled());
            QApplication::clipboard()->setImage(SmallPhoto(20, 10));
            QCoreApplication::processEvents();
            EXPECT_TRUE(paste->isEnabled());
            paste->click();
            ASSERT_NE(d.WorkPicture(), nullptr);
            EXPECT_EQ(d.WorkPicture()->GetWidth(), 20u);
            EXPECT_EQ(Child<QLineEdit>(d, "TxtBQDatei")->text(), QStringLiteral("(über Zwischenablage)"));
        }));
        EXPECT_EQ(Dialog->LastWriteBack(), TDlgBilder::wbSetImage);
        EXPECT_EQ(picture.FileName, QStringLiteral("(über Zwischenablage)"));
        EXPECT_TRUE(picture.Folder.isEmpty());
        EXPECT_EQ(picture.CropRect, Rect(0, 0, 20, 10));
        EXPECT_EQ(GetDecodedPicture(picture)->GetWidth(), 20u);
    }
    // Verwerfen after a paste: the picture keeps its data.
    {
        TBildInfo picture;
        Load(picture);
        TMemBild* before = picture.MemBild;
        QApplication::clipboard()->setImage(SmallPhoto(20, 10));
        EXPECT_FALSE(Run(
            picture, [](TDlgBilder& d) { Child<QToolButton>(d, "BtnBQZwAblage")->click(); }, "BtnVerwerfen"));
        EXPECT_EQ(picture.MemBild, before);
        EXPECT_EQ(picture.FileName, QStringLiteral("foto.png"));
    }
}

namespace {

// SANE's test backend as the only scanner (SANE reads SANE_CONFIG_DIR once per process).
bool UseSaneTestBackend()
{
    static QTemporaryDir dir;
    static const bool set = [] {
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
        for (const char* folder :
             {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib/aarch64-linux-gnu/sane", "/usr/lib/sane"})
            if (dlopen((std::string(folder) + "/libsane-test.so.1").c_str(), RTLD_NOW | RTLD_NODELETE))
                break;
        QFile dll(dir.filePath(QStringLiteral("dll.conf")));
        QFile test(dir.filePath(QStringLiteral("test.conf")));
        return dll.open(QIODevice::WriteOnly) && dll.write("test\n") > 0 && test.open(QIODevice::WriteOnly)
            && test.write("number_of_devices 1\n") > 0;
    }();
    return set;
}

} // namespace

TEST_F(PictureDialog, ScanFromTheSaneTestDevice)
{
    ASSERT_TRUE(UseSaneTestBackend());
    TTwain32 scanner(QStringLiteral("Tafelwerk"));
    ASSERT_TRUE(scanner.IsAvailable());
    scanner.ScanOptions = {{QStringLiteral("mode"), QStringLiteral("Color")},
                           {QStringLiteral("resolution"), 25.0},
                           {QStringLiteral("br-x"), 40.0},
                           {QStringLiteral("br-y"), 20.0}};
    TwainScanner = &scanner;
    TBildInfo picture;
    Load(picture);
    const bool accepted = Run(picture, [](TDlgBilder& d) {
        auto* button = Child<QToolButton>(d, "BtnBQScanner");
        EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("Einscannen von\r")));
        ASSERT_FALSE(button->menu()->actions().isEmpty());
        EXPECT_TRUE(button->menu()->actions().first()->text().startsWith(QStringLiteral("Quelle: ")));
        button->click();
        ASSERT_NE(d.WorkPicture(), nullptr);
        EXPECT_NEAR(int(d.WorkPicture()->GetWidth()), 39, 1);
        EXPECT_TRUE(Child<QRadioButton>(d, "RBBildKomplett")->isChecked());
    });
    TwainScanner = nullptr;
    ASSERT_TRUE(accepted);
    EXPECT_EQ(Dialog->LastWriteBack(), TDlgBilder::wbSetImage);
    EXPECT_EQ(picture.FileName, QStringLiteral("(über Scanner/Twain)"));
    EXPECT_NEAR(int(GetDecodedPicture(picture)->GetWidth()), 39, 1);
}

// "&Bild-Eigenschaften" on the current picture field: one undo step, only with Übernehmen.
class PictureCommand : public DialogEditor {
protected:
    void SetUp() override
    {
        FOldRoot = OptRootPath;
        OptRootPath = FRoot.path() + QStringLiteral("/Daten/");
        WriteFile(GetPicturesDir() + QStringLiteral("foto.png"), Png(SmallPhoto()));
    }
    void TearDown() override
    {
        TDlgBilder::FreeInstance();
        OptRootPath = FOldRoot;
    }
    QTemporaryDir FRoot;
    QString FOldRoot;
};

TEST_F(PictureCommand, OwnUndoStepOnlyWithUebernehmen)
{
    auto* field = static_cast<TFeldBild*>(AddExisting(ftBild));
    ASSERT_TRUE(field->LoadPicture(GetPicturesDir() + QStringLiteral("foto.png")));
    T.Doc.ClearUndo();
    T.Doc.MarkSaved();
    const QByteArray before = T.Data();
    for (const char* button : {"BtnVerwerfen", "BtnUebernehmen"}) {
        SetModalHook([&](QDialog& window) {
            auto* d = qobject_cast<TDlgBilder*>(&window);
            ASSERT_NE(d, nullptr);
            Child<QSlider>(*d, "TBHelligkeit")->setValue(30);
            Child<QPushButton>(*d, button)->click();
        });
        const auto outcome = Dispatch.EditCurrentPicture();
        SetModalHook(nullptr);
        if (QByteArray(button) == "BtnVerwerfen") {
            EXPECT_EQ(outcome, TFieldDialogDispatch::Cancelled);
            EXPECT_EQ(T.Data(), before);
            EXPECT_EQ(T.Doc.UndoCount(), 0);
            EXPECT_FALSE(T.Doc.Modified());
        } else {
            EXPECT_EQ(outcome, TFieldDialogDispatch::Accepted);
            EXPECT_EQ(field->Picture().Brightness, 30 * 256 / 100);
            EXPECT_TRUE(T.Doc.Modified());
            ASSERT_EQ(T.Doc.UndoCount(), 1);
            T.Doc.PopUndo();
            EXPECT_EQ(T.Data(), before);
        }
    }
    // Another current field: no dialog.
    AddExisting(ftLinie);
    EXPECT_EQ(Dispatch.EditCurrentPicture(), TFieldDialogDispatch::NoDialog);
}

namespace {

bool gMediumShown = false;
std::unique_ptr<TGPBitmap> HomeVideoPicture(int recording, int picture)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(recording == 2 && picture == 3 ? qRgb(0, 200, 0) : qRgb(200, 0, 200));
    return std::make_unique<TGPBitmap>(image);
}

} // namespace

// The page "Zandt's Filmregal" shows only while a home video database is connected: then the
// picture's numbers are shown, a typed number shows that picture of the current medium, and
// Übernehmen stores the numbers with the database as the source.
TEST_F(PictureDialog, DataFieldPictureKeepsItsSourceWithOrWithoutADataSource)
{
    const auto restore = qScopeGuard([] { TWK_SeriendruckEnd(); });
    const struct {
        const char* what;
        bool started;       // the program's data source exists
        QStringList fields; // its field names
    } cases[] = {
        {"no data source", false, {}},
        {"a data source without fields", true, {}},
        {"a data source with other fields", true, {"Name", "Ort"}},
        {"a data source with the field", true, {"Name", "Foto"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TWK_SeriendruckEnd();
        if (c.started) {
            TWK_SeriendruckStart();
            SeriendruckInfo->SetFieldNames(c.fields);
        }
        TBildInfo picture;
        Load(picture);
        picture.SourceKind = psDataField;
        picture.DataField = QStringLiteral("Foto");
        picture.DataFolder = FRoot.path() + QStringLiteral("/Fotos/");
        QString page, field;
        ASSERT_TRUE(Run(picture, [&](TDlgBilder& d) {
            page = Child<QTabWidget>(d, "PCBildQuelle")->currentWidget()->objectName();
            field = Child<QComboBox>(d, "CBBQSerDFeld")->currentText();
        }));
        EXPECT_EQ(page, "TSSerD");
        EXPECT_EQ(field, "Foto");
        EXPECT_EQ(picture.SourceKind, psDataField);
        EXPECT_EQ(picture.DataField, "Foto");
        EXPECT_EQ(picture.DataFolder, FRoot.path() + QStringLiteral("/Fotos/"));
        EXPECT_EQ(Dialog->LastWriteBack(), TDlgBilder::wbApplyEffects) << "the picture itself is not reloaded";
    }
}

TEST_F(PictureDialog, EscapeDiscardsAndReturnTakes)
{
    const struct {
        Qt::Key key;
        bool taken;
    } cases[] = {{Qt::Key_Escape, false}, {Qt::Key_Return, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TBildInfo picture;
        Load(picture);
        picture.Framed = false;
        bool stillOpen = true;
        SetModalHook([&](QDialog& window) {
            auto* dialog = qobject_cast<TDlgBilder*>(&window);
            ASSERT_NE(dialog, nullptr);
            Child<QRadioButton>(*dialog, "RBRahmenMit")->click();
            Child<QPushButton>(*dialog, "BtnUebernehmen")->setFocus();
            QTest::keyClick(dialog, c.key);
            QCoreApplication::processEvents();
            stillOpen = dialog->isVisible();
        });
        EXPECT_EQ(TDlgBilder::Execute(picture, true), c.taken);
        SetModalHook(nullptr);
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(picture.Framed, c.taken);
    }
}

TEST_F(PictureDialog, HomeVideoPageWhileADatabaseIsConnected)
{
    const TDataSourceFlags savedFlags = DataSourceFlags;
    CurrentMediumProc = [] { return gMediumShown; };
    MediumPictureProc = &HomeVideoPicture;
    const auto restore = qScopeGuard([&] {
        DataSourceFlags = savedFlags;
        CurrentMediumProc = nullptr;
        MediumPictureProc = nullptr;
    });
    TBildInfo picture;
    Load(picture);
    picture.RecordingNo = 2;
    picture.PictureNo = 1;
    const auto pageShown = [](TDlgBilder& d) {
        auto* pages = Child<QTabWidget>(d, "PCBildQuelle");
        return pages->isTabVisible(pages->indexOf(Child<QWidget>(d, "TSZFR")));
    };
    bool shown = true;
    ASSERT_TRUE(Run(picture, [&](TDlgBilder& d) { shown = pageShown(d); }));
    EXPECT_FALSE(shown) << "no database connected";
    EXPECT_EQ(picture.SourceKind, psFile);

    DataSourceFlags.ZFR5Connected = true;
    gMediumShown = true;
    int recording = 0, number = 0;
    ASSERT_TRUE(Run(picture, [&](TDlgBilder& d) {
        shown = pageShown(d);
        recording = Child<TIntInput>(d, "NUDBQAufnNr")->Value();
        auto* pages = Child<QTabWidget>(d, "PCBildQuelle");
        pages->setCurrentWidget(Child<QWidget>(d, "TSZFR"));
        EXPECT_TRUE(TypeInto(Child<TIntInput>(d, "NUDBQBildNr"), 3));
        number = Child<TIntInput>(d, "NUDBQBildNr")->Value();
    }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(recording, 2);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(picture.SourceKind, psDatabase);
    EXPECT_EQ(picture.RecordingNo, 2);
    EXPECT_EQ(picture.PictureNo, 3);
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(QImage::fromData(picture.MemBild->Data()).pixel(1, 1), qRgb(0, 200, 0)) << "recording 2, picture 3";
}
