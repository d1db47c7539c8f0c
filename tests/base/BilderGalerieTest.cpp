// The picture gallery against a server on 127.0.0.1: index and container result codes, tags and
// captions, lazy thumbnails, the cells, and the way in through OpenGallery.
#include "base/BilderGalerie.h"
#include "base/BilderGalerieDlg.h"

#include "base/CryptStuff.h"
#include "base/ExtDlg.h"
#include "base/FrmStatus.h"
#include "base/MyIniFile.h"
#include "base/Optionen.h"
#include "base/PhpStuff.h"
#include "base/ServerSettings.h"
#include "base/TypedStream.h"
#include "base/ZLibStreams.h"
#include "controls/ControlsStart.h"
#include "platform/crypto/Crypto.h"
#include "platform/http/HttpGet.h"

#include "BaseTestSupport.h"
#include "OnlineTestSupport.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One picture as the index stores it. IndexValues writes the fields in the order of their
// declaration and decodes the texts from UTF-8.
struct TPic {
    qint32 id;
    const char* name;
    qint32 sizeKB;
    const char* description;
};
// One topic with its pictures. An empty picture list is valid, as with "Autos" below, and the
// topic is still written and listed.
struct TTopic {
    const char* name;
    const char* folder;
    QList<TPic> pictures;
};

// Builds the index values before compression: magic, version, then the topics, each followed by
// its pictures. The format holds no counts; a true announces one more record and a false ends the
// run. With the default arguments the result is a valid index, other values for magic or version
// give the ones that ReadIndex has to refuse.
QByteArray IndexValues(const QList<TTopic>& topics, const QString& magic = GalleryIndexMagic, int version = 1)
{
    TWriter w;
    w.WriteString(magic);
    w.WriteInteger(version);
    for (const TTopic& t : topics) {
        w.WriteBoolean(true);
        w.WriteString(QString::fromUtf8(t.name));
        w.WriteString(QString::fromUtf8(t.folder));
        for (const TPic& p : t.pictures) {
            w.WriteBoolean(true);
            w.WriteInteger(p.id);
            w.WriteString(QString::fromUtf8(p.name));
            w.WriteInteger(p.sizeKB);
            w.WriteString(QString::fromUtf8(p.description));
        }
        // Ends the pictures of this topic. Without it the flag of the next topic would be read as
        // the announcement of another picture.
        w.WriteBoolean(false);
    }
    // Ends the topics, and is written for an empty list too.
    w.WriteBoolean(false);
    return w.TakeData();
}

// Encodes an image of one colour as PNG. Since colour and size are free, a test can recognise
// which picture it sees from one pixel or from the shape.
QByteArray Png(QColor colour, QSize size = QSize(40, 20))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Unsorted on purpose: the cat with id 42 stands before the dog with id 7, and the lower-case
// "blumen" would come after "Tiere" if case counted. The sizes 896 and 897 lie on the two sides of
// the change from KB to MB in the caption.
const QList<TTopic> Topics = {
    {"Tiere", "tiere", {{42, "Katze", 120, "Eine Katze"}, {7, "Hund", 897, "Ein Hund"}}},
    {"blumen", "blumen", {{3, "Rose", 896, "Rose"}}},
    {"Autos", "autos", {}},
};

// Runs the gallery against a local server that answers from the map files. A test changes what the
// server delivers by assigning to the map or to pingOk, even between two calls, because the
// handler looks both up when a request arrives.
class Galerie : public TOnlineTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the lines below already use its server.
        TOnlineTest::SetUp();
        // Base() ends with a slash, so the name follows directly. The setting itself has no slash
        // at the end; the addresses made from it get one.
        SetServerSetting("Galerie", server.Base() + "galerie");
        SetServerSetting("Skript", server.Base() + "skript.php");
        SetServerSetting("GalerieSchluessel", "Eine geheime Phrase");
        SetServerSetting("Support", "hilfe@example.org");
        // Each test starts with the question before going online switched on. A test that wants to
        // get straight to the gallery has to switch it off.
        OptGalerieConfirm = true;
        pingOk = true;
        // Requests to the script are the connection test and depend on pingOk; the rest is looked
        // up in files.
        server.Handler = [this](const QByteArray& target) {
            if (target.startsWith("/skript.php?")) {
                TTestHttpServer::TResponse r;
                // The script's answer has to be scrambled. "RC=PRUEF" counts as a working
                // connection, while "RC=NEIN" makes OpenGallery report that there is none.
                r.Body = ScrambleQuery(pingOk ? "RC=PRUEF" : "RC=NEIN").toLatin1();
                return r;
            }
            // Cuts off the query, so that "/galerie/galerie.zx?a=1" finds the entry
            // "/galerie/galerie.zx". Without a question mark indexOf gives -1 and the whole target
            // is the path.
            const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
            // A path without an entry is answered with 404, so removing an entry is enough to play
            // a missing file.
            return files.value(path, TTestHttpServer::TResponse{404, "Not Found", "nichts"});
        };
        // The index is deflated but not encrypted, and the thumbnails are plain PNG files in the
        // folder of their topic. The container of a picture lies directly below the gallery
        // address, without the topic folder.
        files["/galerie/galerie.zx"] = {200, "OK", DeflateBytes(IndexValues(Topics), 9)};
        files["/galerie/tiere/ZMT000042.tn"] = {200, "OK", Png(Qt::red)};
        // Upright, while the other thumbnail lies flat, so that one cell is limited by its height
        // and the other by its width.
        files["/galerie/tiere/ZMT000007.tn"] = {200, "OK", Png(Qt::blue, QSize(20, 40))};
        // Green and 64x32, unlike the red thumbnail of 40x20, so a test can tell the downloaded
        // picture from its thumbnail.
        files["/galerie/ZMT000042.zb"] = {200, "OK", EncodePictureContainer(Png(Qt::green, QSize(64, 32)))};
    }
    void TearDown() override
    {
        // OpenGallery keeps the loaded index for later calls. If it were not freed here, the next
        // test would find this test's topics and send no request for the index.
        FreeBilderInfos();
        TOnlineTest::TearDown();
    }

    // Compares whole request targets, so a request with a query is not counted under its bare
    // path.
    int Count(const QByteArray& path) const { return int(server.Requests.count(path)); }

    // Answers by path without query; read anew for each request.
    QMap<QByteArray, TTestHttpServer::TResponse> files;
    bool pingOk = true;
};

TEST_F(Galerie, TagsCaptionsAndTopics)
{
    TBilderInfos infos;
    // ReadIndex takes the inflated values. LoadIndex, used further down, fetches and inflates them
    // first and then gives the same result codes.
    ASSERT_EQ(infos.ReadIndex(IndexValues(Topics)), irOk);
    ASSERT_EQ(infos.TopicCount(), 3);
    // Sorted by name without regard to case; folders get "/".
    EXPECT_EQ(infos.Topic(0)->Name(), "Autos");
    EXPECT_EQ(infos.Topic(1)->Name(), "blumen");
    EXPECT_EQ(infos.Topic(2)->Name(), "Tiere");
    EXPECT_EQ(infos.Topic(2)->Folder(), "tiere/");
    TStringList lines;
    infos.FillTopicList(lines);
    EXPECT_EQ(lines.Get(2), "Tiere (2)");
    // Each line carries its topic as object, so the topic can be had from the list without taking
    // the text "Tiere (2)" apart.
    EXPECT_EQ(lines.GetObject(2), infos.Topic(2));
    EXPECT_EQ(infos.FindTopic("TIERE"), infos.Topic(2));
    EXPECT_EQ(infos.FindTopic("Pflanzen"), nullptr);

    TBilderThema* tiere = infos.Topic(2);
    EXPECT_EQ(tiere->Picture(0)->Id(), 7); // sorted by id
    TGalerieBildInfo* katze = tiere->FindPicture("ZMT000042");
    ASSERT_NE(katze, nullptr);
    EXPECT_EQ(katze->GetPictureName(), "ZMT000042");
    EXPECT_EQ(katze->Name(), "Katze");
    // Two ways not to find a picture: a tag without a number after the prefix, and a well-formed
    // tag whose id is not in the topic. Both give null.
    EXPECT_EQ(tiere->FindPicture("ZMTabc"), nullptr);
    EXPECT_EQ(tiere->FindPicture("ZMT000043"), nullptr);
    // The id is padded to six digits, 42 becoming ZMT000042. The thumbnail's address contains the
    // topic folder, the container's does not.
    EXPECT_EQ(katze->ThumbnailAddress(), server.Base() + "galerie/tiere/ZMT000042.tn");
    EXPECT_EQ(katze->ContainerAddress(), server.Base() + "galerie/ZMT000042.zb");

    // The decimal comma in "0,88 MB" depends on the locale.
    TLocaleGuard german(TLocaleGuard::German());
    EXPECT_EQ(infos.Topic(1)->Picture(0)->GetCaption(), "Rose  (ca. 896 KB)");
    // The caption is built from the description, "Ein Hund", not from the name "Hund". 896 KB is
    // still shown in KB, 897 KB is not: 897 / 1024 = 0.876, rounded to 0,88 MB.
    EXPECT_EQ(tiere->FindPicture("ZMT000007")->GetCaption(), "Ein Hund  (ca. 0,88 MB)");
}

TEST_F(Galerie, IndexResultCodes)
{
    const QByteArray good = IndexValues(Topics);
    struct Case {
        const char* name;
        QByteArray values;
        int code;
    };
    // In "cut" the data stops before the flag that ends the topics, which is a read error and not
    // a shorter gallery. Version 0 is refused here, whereas a picture container with version 0 is
    // accepted.
    const Case cases[] = {
        {"good", good, irOk},
        {"cut", good.left(good.size() - 20), irRead},
        {"other magic", IndexValues(Topics, "ZMTINDEY"), irMagic},
        {"version 2", IndexValues(Topics, GalleryIndexMagic, 2), irVersion},
        {"version 0", IndexValues(Topics, GalleryIndexMagic, 0), irVersion},
        {"no values", QByteArray(), irRead},
    };
    // Every case gets an object of its own, so topics read by one case cannot influence the next.
    for (const Case& c : cases) {
        TBilderInfos infos;
        EXPECT_EQ(infos.ReadIndex(c.values), c.code) << c.name;
        files["/galerie/galerie.zx"] = {200, "OK", DeflateBytes(c.values, 9)};
        // LoadIndex takes a very short answer for a gallery without topics, see the 10 bytes
        // below. Values that deflate to no more than that are therefore checked with ReadIndex
        // only, where they are a read error.
        if (DeflateBytes(c.values, 9).size() > 10) {
            EXPECT_EQ(infos.LoadIndex(), c.code) << c.name;
        }
    }
    TBilderInfos infos;
    // With 15 bytes this is longer than the short answer that means an empty gallery, so it does
    // reach the inflating and fails there.
    files["/galerie/galerie.zx"] = {200, "OK", "kein zlib-Strom"};
    EXPECT_EQ(infos.LoadIndex(), irRead);
    files["/galerie/galerie.zx"] = {200, "OK", "0123456789"}; // 10 bytes: a gallery without topics
    EXPECT_EQ(infos.LoadIndex(), irOk);
    EXPECT_EQ(infos.TopicCount(), 0);
}

TEST_F(Galerie, ContainerResultCodes)
{
    const QByteArray picture = Png(Qt::green);
    // Packs values as the server does, deflating first and encrypting afterwards. The reader has
    // to undo this in reverse order, decrypting before it inflates.
    auto container = [&](const QByteArray& values) {
        QByteArray bytes = DeflateBytes(values, 9);
        TCryptClass(GalleryPassPhrase()).Encrypt(bytes);
        return bytes;
    };
    // The length n is passed apart from the data, so that a case can announce more bytes than
    // follow, or a negative number.
    auto values = [&](const QString& magic, int version, qint64 n, const QByteArray& data) {
        TWriter w;
        w.WriteString(magic);
        w.WriteInteger(version);
        w.WriteInteger(n);
        w.Write(data);
        return w.TakeData();
    };
    struct Case {
        const char* name;
        TTestHttpServer::TResponse response;
        int code;
    };
    // The announced size is checked against the data: 2 to the power of 40, 1000 and -5 for the
    // three bytes "abc" are all read errors. Of the versions only the higher one is refused.
    const Case cases[] = {
        {"good", {200, "OK", EncodePictureContainer(picture)}, prOk},
        {"short answer", {200, "OK", "12345"}, prDownload},
        {"wrong key",
         {200, "OK",
          [&] {
              // These are valid values under another key. RC4 cannot notice a wrong key, it merely
              // yields other bytes, so the failure shows when reading and the code is prRead
              // instead of prDecrypt.
              QByteArray b = DeflateBytes(values(GalleryPictureMagic, 1, picture.size(), picture), 9);
              TCryptClass("andere Phrase").Encrypt(b);
              return b;
          }()},
         prRead},
        {"absurd size", {200, "OK", container(values(GalleryPictureMagic, 1, qint64(1) << 40, "abc"))}, prRead},
        {"size beyond the data", {200, "OK", container(values(GalleryPictureMagic, 1, 1000, "abc"))}, prRead},
        {"negative size", {200, "OK", container(values(GalleryPictureMagic, 1, -5, "abc"))}, prRead},
        {"wrong magic", {200, "OK", EncodePictureContainer(picture, 1, "ZMTX")}, prMagic},
        {"version 2", {200, "OK", EncodePictureContainer(picture, 2)}, prVersion},
        {"version 0", {200, "OK", EncodePictureContainer(picture, 0)}, prOk},
    };
    TBilderThema topic("Tiere", "tiere/");
    TGalerieBildInfo info(&topic, 42, "Katze", 10, "Katze");
    // One object serves for all cases, because DownloadPicture asks the server on each call.
    // GetPictureData, in contrast, keeps the bytes it got.
    for (const Case& c : cases) {
        files["/galerie/ZMT000042.zb"] = c.response;
        QByteArray data;
        EXPECT_EQ(info.DownloadPicture(data), c.code) << c.name;
        if (c.code == prOk) {
            EXPECT_EQ(data, picture) << c.name;
        }
        // The status window has to be gone after every outcome, the failed downloads included.
        EXPECT_FALSE(FrmStatus->isVisible());
    }
    // Without a pass phrase nothing can be decrypted.
    files["/galerie/ZMT000042.zb"] = {200, "OK", EncodePictureContainer(picture)};
    // The container was encoded while the phrase was still set, so the answer is a good one and
    // the missing phrase alone causes the error.
    SetServerSetting("GalerieSchluessel", "");
    QByteArray data;
    EXPECT_EQ(info.DownloadPicture(data), prDecrypt);
    // An HTTP error passes on.
    files.remove("/galerie/ZMT000042.zb");
    // Failures of the connection come as exceptions and not as result codes, so a caller has to
    // expect both.
    EXPECT_THROW(info.DownloadPicture(data), Http::EHttpError);
}

TEST_F(Galerie, KeyIsTheDigestOfThePassPhrase)
{
    QByteArray data = "Klartext";
    TCryptClass crypt("Eine geheime Phrase");
    ASSERT_TRUE(crypt.Encrypt(data));
    QByteArray direct = "Klartext";
    // Does by hand what TCryptClass does: the MD5 digest of the phrase is the RC4 key.
    ASSERT_TRUE(Crypto::Rc4(Crypto::Md5("Eine geheime Phrase"), direct));
    EXPECT_EQ(data, direct);
    EXPECT_NE(data, "Klartext");
    // RC4 is its own inverse as long as the key stream starts anew. That Decrypt works on the same
    // object after Encrypt shows that no stream position is carried from one call to the next.
    EXPECT_TRUE(crypt.Decrypt(data));
    EXPECT_EQ(data, "Klartext");
    // Checks Md5 against a known digest, since the comparison above uses it on both sides and
    // would not notice an error in it.
    EXPECT_EQ(Crypto::Md5("abc").toHex(), "900150983cd24fb0d6963f7d28e17f72");
    // RC4 test vector: key "Key", plain text "Plaintext".
    QByteArray vector = "Plaintext";
    ASSERT_TRUE(Crypto::Rc4("Key", vector));
    EXPECT_EQ(vector.toHex(), "bbf316e8d940af0ad3");
    EXPECT_FALSE(TCryptClass("").Decrypt(data));
}

TEST_F(Galerie, PictureBytesAreKeptAndFreed)
{
    TBilderThema topic("Tiere", "tiere/");
    TGalerieBildInfo info(&topic, 42, "Katze", 10, "Katze");
    QByteArray a;
    QByteArray b;
    EXPECT_EQ(info.GetPictureData(a), prOk);
    // The second call is served from memory, hence the single request counted below.
    EXPECT_EQ(info.GetPictureData(b), prOk);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Count("/galerie/ZMT000042.zb"), 1);
    // Drops the kept bytes; otherwise the next call would return them and not see the changed
    // answer.
    info.FreeDownloaded();
    // Three bytes that are no picture suffice, because the version is refused.
    files["/galerie/ZMT000042.zb"] = {200, "OK", EncodePictureContainer("png", 2)};
    EXPECT_EQ(info.GetPictureData(a), prVersion);
    // A failed download leaves nothing behind that a later call could take for the picture.
    EXPECT_FALSE(info.HasPictureData());
}

TEST_F(Galerie, CellsAndLazyThumbnails)
{
    TBilderInfos infos;
    ASSERT_EQ(infos.ReadIndex(IndexValues(Topics)), irOk);
    TBilderThema* tiere = infos.FindTopic("Tiere");
    TGalleryPictureView view;
    // Both cells have to be visible, as their pixels are read from the viewport.
    view.resize(600, 300);
    view.ShowPictures(tiere);
    view.show();
    EXPECT_EQ(Count("/galerie/tiere/ZMT000042.tn"), 0); // nothing fetched before painting
    // Painting the cells is what requests their thumbnails. The wait after it lets the event loop
    // run so that they can arrive.
    view.grab();
    QTest::qWait(50);
    EXPECT_EQ(view.FetchedThumbnails(), 2);
    EXPECT_EQ(Count("/galerie/tiere/ZMT000042.tn"), 1);
    EXPECT_EQ(tiere->FindPicture("ZMT000042")->GetThumbnailRect(), QRect(0, 0, 40, 20));
    view.setCurrentRow(1); // the cat, id 42
    // Taken from the viewport, because visualItemRect gives its rectangles in viewport
    // coordinates.
    const QImage shot = view.viewport()->grab().toImage();
    const QRect cell0 = view.visualItemRect(view.item(0));
    const QRect cell1 = view.visualItemRect(view.item(1));
    // Unselected cell colour at the inner corner, selected colour likewise.
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(shot, cell0.left() + 4, cell0.top() + 4), 0xFFF8F8FF));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(shot, cell1.left() + 4, cell1.top() + 4), 0xFFFFE4E1));
    // Outside the inner rectangle the view's own background.
    EXPECT_FALSE(TestSupport::ColorNear(TestSupport::PixelAt(shot, cell1.left() + 1, cell1.top() + 1), 0xFFFFE4E1));
    // The thumbnails fitted and centred in the picture area.
    const QRect picture1 = TGalleryCellDelegate::PictureRect(cell1, QSize(40, 20));
    // Small thumbnails are enlarged with their proportions kept. 40x20 is limited by the width:
    // 264 / 40 = 6.6 and 20 * 6.6 = 132.
    EXPECT_EQ(picture1.width(), 264);
    EXPECT_EQ(picture1.height(), 132);
    EXPECT_TRUE(
        TestSupport::ColorNear(TestSupport::PixelAt(shot, picture1.center().x(), picture1.center().y()), 0xFFFF0000));
    const QRect picture0 = TGalleryCellDelegate::PictureRect(cell0, QSize(20, 40));
    // 20x40 is limited by the height instead, which leaves free space on the left and right.
    EXPECT_EQ(picture0.height(), 244);
    EXPECT_TRUE(
        TestSupport::ColorNear(TestSupport::PixelAt(shot, picture0.center().x(), picture0.center().y()), 0xFF0000FF));
    // Beside the upright picture the cell colour shows, so the picture is not stretched over the
    // area.
    EXPECT_TRUE(
        TestSupport::ColorNear(TestSupport::PixelAt(shot, cell0.left() + 20, picture0.center().y()), 0xFFF8F8FF));
    // The caption strip: red text on the selected cell, grey on the other.
    auto hasInk = [&](const QRect& strip, QRgb ink) {
        // Searches the whole strip, as the place of the letters depends on the font. The tolerance
        // of 40 allows for smoothed edges.
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                if (TestSupport::ColorNear(TestSupport::PixelAt(shot, x, y), ink, 40))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInk(TGalleryCellDelegate::TextRect(cell1), 0xFFFF0000));
    EXPECT_TRUE(hasInk(TGalleryCellDelegate::TextRect(cell0), 0xFF808080));
    EXPECT_FALSE(hasInk(TGalleryCellDelegate::TextRect(cell0), 0xFFFF0000));
    shot.save(TestSupport::OutputPath("gallery/cells.png"));
}

TEST_F(Galerie, OpenGalleryAsksOnceAndLoadsTheIndexOnce)
{
    QStringList titles;
    QString question;
    // The hook plays the user and is called for each modal window. It knows the gallery by its
    // type and takes any other window for the question.
    SetModalHook([&](QDialog& window) {
        if (auto* gallery = qobject_cast<TDlgBilderGalerie*>(&window)) {
            titles << gallery->windowTitle();
            EXPECT_FALSE(gallery->LoadButton()->isEnabled());
            gallery->Topics()->setCurrentRow(2); // "Tiere (2)"
            // The pictures are sorted by id, so row 1 is number 42 after number 7.
            gallery->Pictures()->setCurrentRow(1);
            EXPECT_EQ(gallery->CaptionText()->text(), "Eine Katze  (ca. 120 KB)");
            EXPECT_TRUE(gallery->LoadButton()->isEnabled());
            QTest::qWait(50); // the thumbnails arrive
            gallery->grab().toImage().save(TestSupport::OutputPath("gallery/dialog.png"));
            // A successful Load closes the dialog with its result, so the hook does not call done
            // itself.
            gallery->Load();
            return;
        }
        titles << window.windowTitle();
        question = window.accessibleDescription();
        // The check box switches off the question for the future; OptGalerieConfirm is false
        // afterwards.
        window.findChild<QCheckBox*>()->setChecked(true);
        window.done(1); // "Weiter"
    });
    QByteArray bytes;
    QString topic;
    QString tag;
    ASSERT_TRUE(OpenGallery(bytes, topic, tag));
    EXPECT_EQ(titles, QStringList({"Bild auswählen ...", "Zandt's Bilder-Galerie:"}));
    EXPECT_TRUE(
        question.startsWith("Die Bilder von Zandt's Bilder-Galerie befinden sich auf unserem Server \"127.0.0.1\"."));
    EXPECT_FALSE(OptGalerieConfirm);
    EXPECT_EQ(topic, "Tiere");
    EXPECT_EQ(tag, "ZMT000042");
    // The size of the picture in the container, not that of the thumbnail.
    EXPECT_EQ(QImage::fromData(bytes).size(), QSize(64, 32));
    EXPECT_EQ(Count("/galerie/galerie.zx"), 1);

    // The second time: no question, no index, only the connection test; the tag preselects.
    titles.clear();
    // Even with the option on again no question may come, since the hook below accepts no window
    // but the gallery.
    OptGalerieConfirm = true;
    const qsizetype before = server.Requests.size();
    SetModalHook([&](QDialog& window) {
        auto* gallery = qobject_cast<TDlgBilderGalerie*>(&window);
        ASSERT_NE(gallery, nullptr);
        EXPECT_EQ(gallery->CurrentTopic()->Name(), "Tiere");
        EXPECT_EQ(gallery->Pictures()->CurrentPicture()->GetPictureName(), "ZMT000042");
        window.done(mrCancel);
    });
    // topic and tag still hold the result of the first call and are now the input for the
    // preselection.
    EXPECT_FALSE(OpenGallery(bytes, topic, tag));
    EXPECT_EQ(Count("/galerie/galerie.zx"), 1);
    // Exactly one request more also means that no thumbnail was fetched by the dialog that closes
    // at once.
    ASSERT_EQ(server.Requests.size(), before + 1);
    EXPECT_TRUE(server.Requests.last().startsWith("/skript.php?"));
}

TEST_F(Galerie, OpenGalleryFailures)
{
    QStringList messages;
    SetModalHook([&](QDialog& window) {
        // Keeps the first two lines of the text, which is enough to tell the messages apart.
        messages << window.windowTitle() + ": " + window.accessibleDescription().section('\n', 0, 1);
        // 1 is "Weiter" in the question. The check box stays untouched, so the question returns
        // with each call and the checks below look at the last message.
        window.done(window.windowTitle() == "Bild auswählen ..." ? 1 : mrOk);
    });
    QByteArray bytes;
    QString topic;
    QString tag;
    pingOk = false;
    EXPECT_FALSE(OpenGallery(bytes, topic, tag));
    EXPECT_EQ(messages.last(),
              "Keine Verbindung!: Es kann z.Z. keine Verbindung zum Server \"127.0.0.1\" hergestellt werden!\n");
    pingOk = true;
    files["/galerie/galerie.zx"] = {200, "OK", DeflateBytes(IndexValues(Topics, GalleryIndexMagic, 2), 9)};
    EXPECT_FALSE(OpenGallery(bytes, topic, tag));
    EXPECT_EQ(messages.last(),
              "Fehler!: Um Zandt's Bilder-Galerie nutzen zu können\nbenötigen Sie eine aktuellere Version dieses "
              "Programms!");
    // Because a refused index is not kept, the next call requests it again and gets to see the
    // other magic.
    EXPECT_EQ(BilderInfos(), nullptr); // freed again
    // A wrong magic is reported as a general read error; only the version leads to the advice to
    // get a newer program.
    files["/galerie/galerie.zx"] = {200, "OK", DeflateBytes(IndexValues(Topics, "XXXXXXXX"), 9)};
    EXPECT_FALSE(OpenGallery(bytes, topic, tag));
    EXPECT_EQ(messages.last(),
              "Fehler!: Beim Lesen von Informationen zu Zandt's Bilder-Galerie\ntrat ein allgemeiner Lesefehler auf.");
    // The question is answered with "Abbrechen": nothing goes online.
    const qsizetype before = server.Requests.size();
    SetModalHook([&](QDialog& window) { window.done(2); });
    EXPECT_FALSE(OpenGallery(bytes, topic, tag));
    EXPECT_EQ(server.Requests.size(), before);
    // Without a gallery server the function says it is not there.
    SetServerSetting("Galerie", "");
    SetModalHook([&](QDialog& window) {
        messages << window.accessibleDescription();
        window.done(mrOk);
    });
    EXPECT_FALSE(OpenGallery(bytes, topic, tag));
    EXPECT_TRUE(messages.last().startsWith("Diese Funktion ist nicht verfügbar:"));
    EXPECT_EQ(server.Requests.size(), before);
}

TEST_F(Galerie, LoadShowsItsErrorsAndStays)
{
    // Both containers hold a good picture and fail by their header alone: number 42 by its
    // version, number 7 by its magic.
    files["/galerie/ZMT000042.zb"] = {200, "OK", EncodePictureContainer(Png(Qt::green), 2)};
    files["/galerie/ZMT000007.zb"] = {200, "OK", EncodePictureContainer(Png(Qt::green), 1, "FALS")};
    QStringList messages;
    bool stayed = false;
    // The hook is entered again while it runs: Load shows its error in a window of its own, which
    // goes through the lower branch before Load returns.
    SetModalHook([&](QDialog& window) {
        if (auto* gallery = qobject_cast<TDlgBilderGalerie*>(&window)) {
            gallery->Topics()->setCurrentRow(2);
            gallery->Pictures()->setCurrentRow(1);
            gallery->Load();
            gallery->Pictures()->setCurrentRow(0);
            gallery->Load();
            stayed = gallery->isVisible();
            // Since a failed Load leaves the dialog open, it has to be closed here.
            window.done(mrCancel);
            return;
        }
        messages << window.windowTitle() + ": " + window.accessibleDescription();
        window.done(mrOk);
    });
    // A value to recognise: it must still be there after the failures.
    QByteArray bytes = "vorher";
    QString topic;
    QString tag;
    // Without the question, messages holds nothing but the two errors.
    OptGalerieConfirm = false;
    EXPECT_FALSE(OpenGallery(bytes, topic, tag));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(bytes, "vorher");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0],
              "Falsche Dateiversion!: Damit das ausgewählte Bild geladen werden kann,\nbenötigen Sie eine aktuellere "
              "Version dieses Programms.");
    // The wrong magic has no text of its own and appears as a download error with its code.
    EXPECT_TRUE(messages[1].startsWith(
        "Fehler beim Download!: Beim Download des Bildes kam es zu einem Fehler.\nError-Code: 4\n"));
}

TEST_F(Galerie, PreviewSizes)
{
    // The picture is fitted into 80 percent of the screen, here 800x640, with its proportions
    // kept. 100x50 grows to 800x400, 4000x1000 shrinks to 800x200, and 300x3000 is limited by the
    // height, 300 * 640 / 3000 = 64.
    EXPECT_EQ(TDlgBilderGalerieVorschau::PreviewSize(QSize(100, 50), QSize(1000, 800)), QSize(800, 400));
    EXPECT_EQ(TDlgBilderGalerieVorschau::PreviewSize(QSize(4000, 1000), QSize(1000, 800)), QSize(800, 200));
    EXPECT_EQ(TDlgBilderGalerieVorschau::PreviewSize(QSize(300, 3000), QSize(1000, 800)), QSize(64, 640));

    TBilderThema topic("Tiere", "tiere/");
    TGalerieBildInfo info(&topic, 42, "Katze", 10, "Katze");
    QSize shown;
    SetModalHook([&](QDialog& window) {
        auto* preview = qobject_cast<TDlgBilderGalerieVorschau*>(&window);
        ASSERT_NE(preview, nullptr);
        // The preview keeps the picture in its own size, although the window shows it scaled.
        shown = preview->Picture().size();
        const QImage shot = preview->grab().toImage();
        // Green is the colour of the container's picture; the thumbnail would be red.
        EXPECT_TRUE(
            TestSupport::ColorNear(TestSupport::PixelAt(shot, shot.width() / 2, shot.height() / 2), 0xFF00FF00));
        window.done(mrOk);
    });
    EXPECT_EQ(ShowPreview(&info), prOk);
    EXPECT_EQ(shown, QSize(64, 32));
    EXPECT_TRUE(info.HasPictureData()); // kept for "Laden"
}

} // namespace
