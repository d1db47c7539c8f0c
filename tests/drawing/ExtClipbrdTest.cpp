/*
 * Puts file lists, bitmaps and raw formats on the real application clipboard and checks what
 * ExtClipboard() makes of them. PutFiles writes a list in one of two MIME forms; GetFileList,
 * GetPictureFiles, GetMetafileFiles and the Has and Count calls then read it back. The clipboard
 * is shared by the tests, so each one sets the content it needs before reading. Open and Close
 * have to be paired, since writes between them are held back until the outermost Close.
 */
#include "drawing/ExtClipbrd.h"

#include "TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The GNOME form starts with an action line, here "copy", before the URLs. Names are
// percent-encoded, so "/tmp/Ä b.emf" survives as one line. The clipboard takes ownership of the
// QMimeData, so it is not deleted here.
void PutFiles(const QStringList& files, const QString& format = QStringLiteral("text/uri-list"))
{
    auto* data = new QMimeData;
    QByteArray text;
    if (format == QStringLiteral("x-special/gnome-copied-files"))
        text = "copy\n";
    for (const QString& file : files)
        text += QUrl::fromLocalFile(file).toEncoded() + "\r\n";
    data->setData(format, text);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

// The kind comes from the ending alone, whatever its case; the files need not exist. A dot in a
// directory name does not count, so "/a.png/noext" has no kind. The short endings "jp" and "e" are
// accepted, while gif is neither picture nor metafile.
TEST(ExtClipbrd, FileKinds)
{
    struct Case {
        const char* name;
        bool picture;
        bool metafile;
    };
    const Case cases[] = {
        {"/a/foto.JPG", true, false}, {"/a/scan.Tiff", true, false},  {"/a/anim.gif", false, false},
        {"/a/cut.jp", true, false},   {"/a/README", false, false},    {"/a/x.e", false, true},
        {"/a/clip.EMF", false, true}, {"/a.png/noext", false, false}, {"/a/bild.jpeg", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TExtClipboard::IsPictureFile(QString::fromUtf8(c.name)), c.picture) << c.name;
        EXPECT_EQ(TExtClipboard::IsMetafileFile(QString::fromUtf8(c.name)), c.metafile) << c.name;
    }
}

// With several names the first moves to the end: A, B, C is read as B, C, A. The filtered lists
// keep that order, so dropping B.gif leaves C, A.
TEST(ExtClipbrd, FileListOrder)
{
    // A stale entry shows that GetFileList replaces the list instead of adding to it, even when
    // the clipboard is empty.
    QStringList list{QStringLiteral("stale")};
    QGuiApplication::clipboard()->clear();
    ExtClipboard().GetFileList(list);
    EXPECT_TRUE(list.isEmpty());

    PutFiles({QStringLiteral("/tmp/A.png"), QStringLiteral("/tmp/B.gif"), QStringLiteral("/tmp/C.jpg")});
    ExtClipboard().GetFileList(list);
    EXPECT_EQ(list,
              (QStringList{QStringLiteral("/tmp/B.gif"), QStringLiteral("/tmp/C.jpg"), QStringLiteral("/tmp/A.png")}));
    EXPECT_TRUE(ExtClipboard().GetPictureFiles(list));
    EXPECT_EQ(list, (QStringList{QStringLiteral("/tmp/C.jpg"), QStringLiteral("/tmp/A.png")}));
    EXPECT_FALSE(ExtClipboard().GetMetafileFiles(list));
    EXPECT_TRUE(list.isEmpty());
    int count = -1;
    EXPECT_TRUE(ExtClipboard().CountPictures(count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(ExtClipboard().HasPicture());
    EXPECT_FALSE(ExtClipboard().HasMetafile());

    // One name stays as it is; the GNOME form is read as well.
    PutFiles({QStringLiteral("/tmp/Ä b.emf")}, QStringLiteral("x-special/gnome-copied-files"));
    ExtClipboard().GetFileList(list);
    EXPECT_EQ(list, QStringList{QStringLiteral("/tmp/Ä b.emf")});
    EXPECT_TRUE(ExtClipboard().HasMetafile());
    EXPECT_FALSE(ExtClipboard().HasPicture());
    // Without pictures the count is set to 0 rather than left at the 2 from before.
    EXPECT_FALSE(ExtClipboard().CountPictures(count));
    EXPECT_EQ(count, 0);
}

// The parser is tested on plain bytes, without the clipboard. The same rotation applies here, so
// two names simply change places, and %20 comes back as a space. Comment lines and http addresses
// are dropped.
TEST(ExtClipbrd, FileListDataOfBothForms)
{
    const struct {
        const char* data;
        bool gnome;
        QStringList files;
    } cases[] = {
        {"file:///a/1.png\r\nfile:///a/2.png\r\nfile:///a/3.png\r\n", false, {"/a/2.png", "/a/3.png", "/a/1.png"}},
        {"# Kommentar\nhttp://host.invalid/x.png\nfile:///a/b%20c.bmp\n", false, {"/a/b c.bmp"}},
        {"copy\nfile:///a/1.wmf\nfile:///a/2.emf", true, {"/a/2.emf", "/a/1.wmf"}},
        {"cut\nfile:///a/1.wmf", true, {"/a/1.wmf"}},
        {"file:///a/1.wmf", true, {}}, // the first line of the GNOME form is the action
        // Lines that name no local file are passed over.
        {"file:\nfile://\n\n  \nfile:///a/x.png", false, {"/a/x.png"}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(TExtClipboard::ParseFileList(QByteArray(c.data), c.gnome), c.files);
    }
}

// A bitmap takes precedence over file names: two png files are offered as well, yet the count is
// 0. The return value therefore matters, as true with 0 means a bitmap and false with 0 means no
// picture.
TEST(ExtClipbrd, BitmapCountsAsPictureWithCountZero)
{
    auto* data = new QMimeData;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    data->setImageData(image);
    data->setUrls(
        {QUrl::fromLocalFile(QStringLiteral("/tmp/x.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/y.png"))});
    QGuiApplication::clipboard()->setMimeData(data);
    int count = -1;
    EXPECT_TRUE(ExtClipboard().CountPictures(count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(ExtClipboard().HasPicture());
    EXPECT_EQ(ExtClipboard().GetBitmap().size(), QSize(3, 2));

    auto* metafile = new QMimeData;
    // Forty equal bytes are no readable metafile, so it is the offered format that is recognised,
    // not the content.
    metafile->setData(QStringLiteral("image/x-emf"), QByteArray(40, '\1'));
    QGuiApplication::clipboard()->setMimeData(metafile);
    EXPECT_TRUE(ExtClipboard().HasMetafile());
    EXPECT_FALSE(ExtClipboard().HasPicture());
    EXPECT_TRUE(ExtClipboard().GetBitmap().isNull());
}

TEST(ExtClipbrd, RawFormats)
{
    const QString fields = QStringLiteral("application/x-tafelwerk-fields");
    const QString common = QStringLiteral("application/x-kmz-zrw-field");
    // The length is given because the zero in the second byte would otherwise end the data: three
    // bytes plus the seven of " record" make 10.
    const QByteArray bytes("\x01\x00\xFF record", 10);
    ExtClipboard().SetFormatData(fields, bytes);
    QByteArray read("stale");
    ASSERT_TRUE(ExtClipboard().GetFormatData(fields, read));
    EXPECT_EQ(read, bytes);
    // A format that is not there also empties the output, so no old bytes are left for the caller.
    EXPECT_FALSE(ExtClipboard().GetFormatData(common, read));
    EXPECT_TRUE(read.isEmpty());

    // Outside Open/Close each call replaces the clipboard; inside, the formats are put together.
    ExtClipboard().SetFormatData(common, "c");
    EXPECT_FALSE(ExtClipboard().GetFormatData(fields, read));
    // Open calls nest. The inner Close publishes nothing, so the read after it still finds the
    // earlier "c"; the outer Close puts both formats on the clipboard together.
    ExtClipboard().Open();
    ExtClipboard().SetFormatData(fields, "f");
    ExtClipboard().Open();
    ExtClipboard().SetFormatData(common, "c2");
    ExtClipboard().Close();
    EXPECT_TRUE(ExtClipboard().GetFormatData(common, read));
    EXPECT_EQ(read, "c"); // nothing put yet
    ExtClipboard().Close();
    ASSERT_TRUE(ExtClipboard().GetFormatData(fields, read));
    EXPECT_EQ(read, "f");
    ASSERT_TRUE(ExtClipboard().GetFormatData(common, read));
    EXPECT_EQ(read, "c2");
}
