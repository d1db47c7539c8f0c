// The texture chooser: layout, list from the pool, selection, the add button and its dialog.
#include "controls/GPMusterBox.h"

#include "PictureBytes.h"
#include "TestSupport.h"
#include "base/ModalForm.h"
#include "base/FileStuff.h"
#include "controls/ImgButton.h"
#include "drawing/GPTextures.h"

#include <QFile>
#include <QFileInfo>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <new>

using TestSupport::PixelAt;

namespace {

// The box with the dialog replaced by a chosen file.
class TChoosingBox : public TGPMusterBox {
public:
    QString Choice;
    int DialogRuns = 0;

protected:
    QString RunAddDialog() override
    {
        ++DialogRuns;
        return Choice;
    }
};

class MusterBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        TexturesStart();
        GPTextures().Clear();
        ASSERT_TRUE(FFolder.isValid());
        ASSERT_TRUE(FElsewhere.isValid());
        FolderPath = FFolder.path() + "/";
        Save(FolderPath + "holz.png", Qt::darkYellow);
        Save(FolderPath + "Marmor.png", Qt::lightGray);
        Save(FolderPath + "Beton.png", Qt::gray);
        GPTextures().LoadFolder(FolderPath, {"bmp", "jpg", "png", "gif"});
    }
    void TearDown() override { GPTextures().Clear(); }

    static void Save(const QString& path, Qt::GlobalColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path));
    }
    static QStringList Items(const TGPMusterBox& box)
    {
        QStringList items;
        for (int i = 0; i < box.List()->count(); ++i)
            items << box.List()->itemText(i);
        return items;
    }

    QTemporaryDir FFolder, FElsewhere;
    QString FolderPath;
};

} // namespace

TEST_F(MusterBox, Layout)
{
    TGPMusterBox box;
    EXPECT_EQ(box.size(), QSize(241, 33));
    EXPECT_EQ(box.minimumWidth(), 162);
    EXPECT_EQ(box.Button()->text(), QString::fromUtf8("Hinzufügen ..."));
    const QRect button = box.Button()->geometry();
    EXPECT_EQ(button.height(), 25);
    EXPECT_EQ(button.top(), 4);
    EXPECT_EQ(button.right() + 1, 241 - 4);
    const QRect list = box.List()->geometry();
    EXPECT_EQ(list.topLeft(), QPoint(4, 4));
    EXPECT_EQ(list.height(), 25);
    EXPECT_EQ(list.width(), button.left() - 12);

    box.SetBtnWidth(90);
    EXPECT_EQ(box.BtnWidth(), 90);
    EXPECT_EQ(box.Button()->geometry(), QRect(241 - 4 - 90, 4, 90, 25));
    EXPECT_EQ(box.List()->width(), 241 - 4 - 90 - 12);
    box.show();
    box.resize(300, 33);
    EXPECT_EQ(box.Button()->x(), 300 - 4 - 90);
}

TEST_F(MusterBox, ListSelectionAndChange)
{
    TGPMusterBox box;
    QSignalSpy changes(&box, &TGPMusterBox::OnChange);
    EXPECT_EQ(box.GetTexture(), &NoTexture());
    EXPECT_EQ(box.GetTextureName(), QString());

    box.FillList();
    EXPECT_EQ(Items(box), QStringList({"Beton", "holz", "Marmor"}));
    EXPECT_EQ(box.GetTextureName(), "Beton");
    EXPECT_EQ(box.GetTexture(), GPTextures().FindByName("Beton"));

    box.SelectTexture("Marmor");
    EXPECT_EQ(box.GetTexture(), GPTextures().FindByName("Marmor"));
    box.SelectTextureObject(GPTextures().FindByName("holz"));
    EXPECT_EQ(box.GetTextureName(), "holz");
    box.SelectTexture("Fehlt");
    box.SelectTextureObject(&NoTexture());
    EXPECT_EQ(box.GetTextureName(), "holz");
    EXPECT_EQ(changes.count(), 0); // selecting in code fires nothing

    // Choosing an entry fires once; choosing the same entry again fires nothing.
    box.List()->setCurrentIndex(2);
    Q_EMIT box.List()->activated(2);
    EXPECT_EQ(changes.count(), 1);
    Q_EMIT box.List()->activated(2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(box.GetTextureName(), "Marmor");
}

TEST_F(MusterBox, AddButtonCopiesIntoTheFolder)
{
    TChoosingBox box;
    box.FolderPath = FolderPath;
    box.FillList();
    QSignalSpy changes(&box, &TGPMusterBox::OnChange);
    QSignalSpy clicks(&box, &TGPMusterBox::OnBtnClick);

    // Without AutoLoad the button only reports the click.
    box.Button()->click();
    EXPECT_EQ(box.DialogRuns, 0);
    EXPECT_EQ(clicks.count(), 1);

    // A picture from elsewhere whose name is taken in the folder: copied as holz1.png.
    box.SetAutoLoad(true);
    box.Choice = FElsewhere.path() + "/holz.png";
    Save(box.Choice, Qt::red);
    box.Button()->click();
    EXPECT_EQ(box.DialogRuns, 1);
    EXPECT_TRUE(QFile::exists(FolderPath + "holz1.png"));
    EXPECT_EQ(Items(box), QStringList({"Beton", "holz", "holz1", "Marmor"}));
    EXPECT_EQ(box.GetTextureName(), "holz1");
    EXPECT_EQ(box.GetTexture(), GPTextures().FindByName("holz1"));
    EXPECT_EQ(GPTextures().Count(), 4);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clicks.count(), 2);

    // A file already in the folder is used where it lies and listed once more.
    box.Choice = FolderPath + "Beton.png";
    box.Button()->click();
    EXPECT_EQ(Items(box), QStringList({"Beton", "Beton", "holz", "holz1", "Marmor"}));
    EXPECT_EQ(GPTextures().Count(), 5);
    EXPECT_EQ(QDir(FolderPath).entryList(QDir::Files).size(), 4);

    // A cancelled dialog adds nothing.
    box.Choice.clear();
    box.Button()->click();
    EXPECT_EQ(GPTextures().Count(), 5);
    EXPECT_EQ(clicks.count(), 4);

    // A TIFF picture stays pooled for the session, but the next start does not load it.
    box.Choice = FElsewhere.path() + "/Scan.tif";
    Save(box.Choice, Qt::blue);
    box.Button()->click();
    EXPECT_NE(GPTextures().FindByName("Scan"), &NoTexture());
    GPTextures().LoadFolder(FolderPath, {"bmp", "jpg", "png", "gif"});
    EXPECT_EQ(GPTextures().FindByName("Scan"), &NoTexture());
    EXPECT_TRUE(QFile::exists(FolderPath + "Scan.tif"));
}

// A picture file the pool refuses is not added and leaves no copy in the folder, nor the folder
// when it was made for the copy; the user is told which file and why (a picture too large to
// decode by its size in pixels), and the button still reports its click. One that lay in the
// folder stays. A failure of another kind while the file is read (memory running out) leaves
// nothing behind either, and goes on to the program's handler.
TEST_F(MusterBox, ARefusedPictureLeavesNoCopyBehind)
{
    TChoosingBox box;
    box.FolderPath = FolderPath;
    box.FillList();
    box.SetAutoLoad(true);
    QSignalSpy changes(&box, &TGPMusterBox::OnChange);
    QSignalSpy clicks(&box, &TGPMusterBox::OnBtnClick);
    QStringList messages;
    SetModalHook([&](QDialog& dialog) {
        messages << dialog.windowTitle() + "|" + dialog.accessibleDescription();
        dialog.done(1);
    });
    const auto writeFile = [](const QString& path, const QByteArray& bytes, qint64 size) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        EXPECT_TRUE(file.resize(size));
    };
    const QByteArray huge = PictureBytes::JpegDeclaring(8500, 8500);
    const QByteArray small = PictureBytes::JpegDeclaring(16, 16);
    ASSERT_FALSE(huge.isEmpty());
    const QString newFolder = FFolder.path() + "/Neu/Texturen/";
    const struct {
        QString File;
        QByteArray Bytes;
        qint64 Size;
        const char* Reason; // nullptr: memory runs out while the file is read
        QString Folder;     // the pool's folder
    } rows[] = {
        {FElsewhere.path() + "/Riesig.png", "GIF89a", (qint64(64) << 20) + 1, "ist zu groß", FolderPath},
        {FElsewhere.path() + "/Notiz.png", "GIF89a", 10, "enthält kein Bild", FolderPath},
        {FolderPath + "Kaputt.gif", "GIF89a", 6, "enthält kein Bild", FolderPath},
        {FElsewhere.path() + "/Riesenbild.jpg", huge, huge.size(), "ist zu groß: 8.500 × 8.500 Pixel", FolderPath},
        {FElsewhere.path() + "/Notiz.png", "GIF89a", 10, "enthält kein Bild", newFolder},
        {FElsewhere.path() + "/Knapp.jpg", small, small.size(), nullptr, FolderPath},
        {FElsewhere.path() + "/Knapp.jpg", small, small.size(), nullptr, newFolder},
    };
    int clicked = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE((row.File + " into " + row.Folder).toStdString());
        writeFile(row.File, row.Bytes, row.Size);
        const QStringList before = QDir(FolderPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        messages.clear();
        box.FolderPath = row.Folder;
        if (row.Reason) {
            box.Choice = row.File;
            box.Button()->click();
            ++clicked;
        } else {
            ChosenPictureRead = [](const QString&) { throw std::bad_alloc(); };
            EXPECT_THROW(box.AddPictureFile(row.File), std::bad_alloc);
            ChosenPictureRead = nullptr;
        }
        EXPECT_EQ(QDir(FolderPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), before);
        EXPECT_EQ(GPTextures().Count(), 3);
        EXPECT_EQ(Items(box), QStringList({"Beton", "holz", "Marmor"}));
        if (!row.Reason) {
            EXPECT_TRUE(messages.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Datei nicht hinzugefügt|")) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(row.File)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(row.Reason))) << messages[0].toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(FFolder.path() + "/Neu")) << "the folders made for the copy are gone";
    EXPECT_TRUE(QFile::exists(FolderPath + "Kaputt.gif"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(clicks.count(), clicked);
    SetModalHook(nullptr);
}

TEST_F(MusterBox, AddDialog)
{
    const std::unique_ptr<QFileDialog> dialog = TGPMusterBox::CreateAddDialog(nullptr);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Musterdatei hinzufügen:"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "&Hinzufügen");
    EXPECT_EQ(dialog->labelText(QFileDialog::Reject), "&Abbrechen");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(dialog->testOption(QFileDialog::HideNameFilterDetails));
    const QStringList filters = dialog->nameFilters();
    ASSERT_EQ(filters.size(), 6);
    EXPECT_EQ(filters[0],
              "Alle Dateien (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff) "
              "(*.bmp *.png *.jpg *.jpeg *gif *.tif *.tiff)");
    EXPECT_EQ(filters[5], "TIFF Bilddateien (*.tif, *.tiff) (*.tif *.tiff)");
    // The first entry is chosen; the dialog shows the descriptions alone.
    EXPECT_EQ(dialog->selectedNameFilter(), "Alle Dateien (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff)");
}

TEST_F(MusterBox, ItemsShowPictureAndName)
{
    TGPMusterBox box;
    box.FillList();
    QImage image(200, 19, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        box.List()->DrawItem(painter, QRect(0, 0, 200, 19), 1, false); // "holz"
    }
    const unsigned yellow = QColor(Qt::darkYellow).rgba();
    EXPECT_EQ(PixelAt(image, 2, 9), yellow);
    EXPECT_EQ(PixelAt(image, 56, 9), yellow);
    EXPECT_NE(PixelAt(image, 57, 9), yellow);
    int textPixels = 0;
    for (int y = 0; y < 19; ++y)
        for (int x = 60; x < 120; ++x)
            textPixels += qGray(PixelAt(image, x, y)) < 128;
    EXPECT_GT(textPixels, 5);
    for (int y = 0; y < 19; ++y)
        EXPECT_GT(qGray(PixelAt(image, 58, y)), 200) << y; // nothing between picture and text
}
