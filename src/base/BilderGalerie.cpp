/*
 * Lets the user pick a picture from an online gallery and hands back its bytes, topic and tag.
 * OpenGallery is the way in: it checks the connection, loads the index on first use and then runs
 * the dialog. The index is a list of topics, each holding its pictures; thumbnails and full
 * pictures are fetched when first asked for and kept in the picture object. Full pictures arrive
 * as compressed and encrypted containers, which DecodePictureContainer unpacks. One shared index
 * serves the whole program until FreeBilderInfos drops it, and its mere existence tells
 * OpenGallery that loading is done.
 */
#include "base/BilderGalerie.h"
#include "base/GermanNumbers.h"

#include "base/BilderGalerieDlg.h"
#include "base/Basics.h"
#include "base/CryptStuff.h"
#include "base/ExtDlg.h"
#include "base/FrmStatus.h"
#include "base/HTTPClientStuff.h"
#include "base/Optionen.h"
#include "base/ServerSettings.h"
#include "base/TypedStream.h"
#include "base/ZLibStreams.h"
#include "platform/gdiplus/ImageCodecs.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QUrl>

const QString GalleryIndexName = QStringLiteral("galerie.zx");
const QString GalleryIndexMagic = QStringLiteral("ZMTINDEX");
const QString ThumbnailSuffix = QStringLiteral(".tn");
const QString PictureSuffix = QStringLiteral(".zb");
const QString GalleryPictureMagic = QStringLiteral("ZMTB");

namespace {

// Thumbnails are small pictures; anything larger is no thumbnail.
constexpr int MaxThumbnailSide = 2048;

// A null pointer means that no index is loaded. OpenGallery relies on this, so a half-loaded index
// must not stay here.
std::unique_ptr<TBilderInfos>& Infos()
{
    static std::unique_ptr<TBilderInfos> infos;
    return infos;
}

QString ServerHost()
{
    return QUrl(GalleryAddress()).host();
}

int Message(const QString& title, TMsgDlgType type, const QStringList& lines)
{
    return ExtMessage(ActiveForm(), title, type, lines);
}

void MsgNoConnect()
{
    Message(QStringLiteral("Keine Verbindung!"), mtError,
            {QStringLiteral("Es kann z.Z. keine Verbindung zum Server \"%1\" hergestellt werden!").arg(ServerHost()),
             QString(), QStringLiteral("Dies kann daran liegen, dass z.Z. kein Zugang oder keine Verbindung zum"),
             QStringLiteral("Internet besteht. Dies sollten Sie zunächst überprüfen."), QString(),
             QStringLiteral("Es ist auch möglich, dass das Internet als solches gestört ist oder der Server"),
             QStringLiteral("vorübergehen offline ist. Versuchen Sie es ggf. später noch einmal.")});
}

// Asks before going online; true to go on. With the box ticked the question is not asked again.
bool DlgGalerieInternet()
{
    TExtDialog dialog(ActiveForm());
    dialog.SetTitle(QStringLiteral("Bild auswählen ..."));
    dialog.SetDialogType(mtConfirmation);
    dialog.SetInfo(
        {QStringLiteral("Die Bilder von Zandt's Bilder-Galerie befinden sich auf unserem Server \"%1\".")
             .arg(ServerHost()),
         QStringLiteral("Damit diese geladen und von Ihnen ausgewählt werden können,  muss eine Verbindung"),
         QStringLiteral("zum Internet aufgebaut werden."), QString(),
         QStringLiteral("Wenn Sie dies nicht möchten, dann klicken Sie auf \"Abbrechen\". Dann können Sie allerdings "),
         QStringLiteral("keine Bilder aus Zandt's Bilder-Galerie verwenden."), QString(),
         QStringLiteral("Dieses Meldungsfenster erscheint nur jeweils nach einem Neustart dieses Programms und "),
         QStringLiteral("beim ersten Mal, wenn Sie ein Bild aus Zandt's Bilder-Galerie auswählen möchten.")});
    dialog.AddDlgButton({QStringLiteral("Weiter")});
    dialog.AddDlgButton({QStringLiteral("Abbrechen")});
    dialog.SetBtnSystem({});
    dialog.SetCheckBoxCaption(QStringLiteral("Dieses Meldungsfenster in Zukunft nicht mehr anzeigen."));
    const bool go = dialog.Execute() == 1;
    // The tick counts only together with going on; after a cancel the question comes again next
    // time.
    if (go && dialog.CheckBoxChecked())
        OptGalerieConfirm = false;
    return go;
}

void MsgIndexError(int code)
{
    // An unknown index version gets its own text because a newer program helps there; the other
    // codes share the general read error.
    if (code == irVersion) {
        Message(QStringLiteral("Fehler!"), mtError,
                {QStringLiteral("Um Zandt's Bilder-Galerie nutzen zu können"),
                 QStringLiteral("benötigen Sie eine aktuellere Version dieses Programms!")});
        return;
    }
    Message(QStringLiteral("Fehler!"), mtError,
            {QStringLiteral("Beim Lesen von Informationen zu Zandt's Bilder-Galerie"),
             QStringLiteral("trat ein allgemeiner Lesefehler auf."), QString(),
             QStringLiteral("Sollte diese Fehlermeldung auch bei mehrmaligen Versuchen"),
             QStringLiteral("immer wieder erscheinen, so melden Sie diesses"),
             QStringLiteral("Problem bitte per E-Mail an \"%1\".").arg(ServerSetting(QStringLiteral("Support")))});
}

// The status window and the hourglass, put back when the scope ends.
class TBusy {
public:
    TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy()
    {
        if (FrmStatus)
            FrmStatus->HideStatus(true);
        QApplication::restoreOverrideCursor();
    }
    // Override cursors form a stack, so a copy would pop it a second time in its destructor and
    // remove a cursor that someone else had set.
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;
    void Show(const QString& text)
    {
        if (FrmStatus)
            FrmStatus->ShowStatus(text, true);
    }
};

} // namespace

QString GalleryAddress()
{
    return ServerAddress(QStringLiteral("Galerie"), true);
}

QString GalleryPassPhrase()
{
    return ServerSetting(QStringLiteral("GalerieSchluessel"));
}

// --- containers -------------------------------------------------------------------------------

int DecodePictureContainer(QByteArray& downloaded, QByteArray& target)
{
    // Undoes EncodePictureContainer in reverse order: decrypt, inflate, then read magic, version,
    // 64-bit length and picture bytes. Decryption works in place, so the caller's downloaded bytes
    // are changed. The target is assigned last and keeps its old content on failure.
    const TCryptClass crypt(GalleryPassPhrase());
    if (!crypt.Decrypt(downloaded))
        return prDecrypt;
    try {
        // The 1024 bytes on top of the picture limit leave room for the header fields in front of
        // the picture.
        TReader reader(InflateBytes(downloaded, MaxPictureBytes + 1024));
        if (reader.ReadString() != GalleryPictureMagic)
            return prMagic;
        // Version 1 and lower ones are accepted, whereas ReadIndex insists on exactly 1.
        if (reader.ReadInteger() > 1)
            return prVersion;
        const qint64 n = reader.ReadInt64();
        // The length comes from the download, so it is checked before ReadBytes is asked for that
        // many bytes. Zero is allowed and gives an empty picture.
        if (n < 0 || n > MaxPictureBytes)
            return prRead;
        target = reader.ReadBytes(n);
    } catch (const EStreamError&) {
        return prRead;
    }
    return prOk;
}

QByteArray EncodePictureContainer(const QByteArray& picture, int version, const QString& magic)
{
    TWriter writer;
    writer.WriteString(magic);
    writer.WriteInteger(version);
    // The size always as a 64-bit value, as the server writes it.
    writer.WriteValue(TValueType::vaInt64);
    char size[8];
    // The value is laid out by hand to match what ReadInt64 expects after the type mark: 8 bytes,
    // lowest first, on every machine. A picture of 300 bytes gives 2C 01 and six zero bytes.
    qToLittleEndian<qint64>(picture.size(), size);
    writer.Write(size, 8);
    writer.Write(picture);
    QByteArray container = DeflateBytes(writer.Data(), 9);
    // Compression has to come before encryption, since encrypted bytes hardly shrink and decoding
    // expects this order.
    TCryptClass(GalleryPassPhrase()).Encrypt(container);
    return container;
}

// --- a picture --------------------------------------------------------------------------------

TGalerieBildInfo::TGalerieBildInfo(TBilderThema* topic, qint32 id, const QString& name, qint32 sizeKB,
                                   const QString& description)
    : FTopic(topic), FId(id), FName(name), FSizeKB(sizeKB), FDescription(description)
{
}

QString TGalerieBildInfo::GetPictureName() const
{
    // The number is padded to six digits, so id 42 gives "ZMT000042". FindPicture depends on the
    // prefix being three characters long.
    return QStringLiteral("ZMT%1").arg(FId, 6, 10, QLatin1Char('0'));
}

QString TGalerieBildInfo::GetCaption() const
{
    // Up to 896 KB, seven eighths of a megabyte, the size is shown in KB; above that it is divided
    // by 1024, so 1536 KB is shown as 1.5 MB with two decimals. The arg call acts on the literal
    // alone, so a "%1" in the description stays as it is.
    if (FSizeKB <= 896)
        return FDescription + QStringLiteral("  (ca. %1 KB)").arg(FSizeKB);
    return FDescription + QStringLiteral("  (ca. %1 MB)").arg(GermanNumbers::Format(double(FSizeKB) / 1024.0, 2));
}

QString TGalerieBildInfo::ThumbnailAddress() const
{
    // Thumbnails lie in the folder of their topic, while the containers lie directly below the
    // gallery address. The topic must not be null here, as it is in the search key of FindPicture.
    return GalleryAddress() + FTopic->Folder() + GetPictureName() + ThumbnailSuffix;
}

QString TGalerieBildInfo::ContainerAddress() const
{
    return GalleryAddress() + GetPictureName() + PictureSuffix;
}

const QImage& TGalerieBildInfo::GetThumbnail()
{
    if (FThumbnailLoaded)
        return FThumbnail;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    QByteArray bytes;
    // Set before the download, so a failed attempt counts as well: later calls return the empty
    // image at once instead of asking the server on every repaint.
    FThumbnailLoaded = true;
    if (HTTPClient().GetStream(ThumbnailAddress(), bytes)) {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // The size is taken from the image header before the full decoding, so an oversized
        // picture is not unpacked. A side of exactly 2048 still passes; an unreadable header gives
        // an invalid size and leaves the thumbnail empty.
        const QSize size = reader.size();
        if (size.isValid() && size.width() <= MaxThumbnailSide && size.height() <= MaxThumbnailSide)
            FThumbnail = ImageCodecs::DecodeAny(bytes);
    }
    return FThumbnail;
}

QRect TGalerieBildInfo::GetThumbnailRect()
{
    const QImage& thumbnail = GetThumbnail();
    // Without a thumbnail this is an empty rectangle of 0 by 0.
    return QRect(0, 0, thumbnail.width(), thumbnail.height());
}

int TGalerieBildInfo::DownloadPicture(QByteArray& data)
{
    if (FrmStatus)
        FrmStatus->ShowProgress(QStringLiteral("Download des Bildes ..."), 100);
    // The destructor hides the status window on both returns below and also when an exception
    // passes through.
    struct THide {
        ~THide()
        {
            if (FrmStatus)
                FrmStatus->HideStatus(true);
        }
    } hide;
    QByteArray downloaded;
    if (!HTTPClient().GetStream(ContainerAddress(), downloaded))
        return prDownload;
    return DecodePictureContainer(downloaded, data);
}

int TGalerieBildInfo::GetPictureData(QByteArray& data)
{
    // Empty means not loaded, so unlike a thumbnail a failed picture is fetched again on the next
    // call. On failure data is left untouched and the error code of the download or the decoding
    // is passed on.
    if (FPictureData.isEmpty()) {
        const int code = DownloadPicture(FPictureData);
        if (code != prOk) {
            FPictureData.clear();
            return code;
        }
    }
    data = FPictureData;
    return prOk;
}

// --- a topic ----------------------------------------------------------------------------------

TBilderThema::TBilderThema(const QString& name, const QString& folder)
    : FName(name), FFolder(folder),
      FPictures([](const TGalerieBildInfo* a,
                   const TGalerieBildInfo* b) { return a->Id() < b->Id() ? -1 : a->Id() > b->Id(); },
                true, {})
{
}

TGalerieBildInfo* TBilderThema::FindPicture(const QString& tag) const
{
    bool ok = false;
    // Skips the three-letter prefix without checking it and reads the rest as decimal: "ZMT000042"
    // gives 42. A tag without a valid number finds nothing.
    const int id = tag.mid(3).toInt(&ok);
    // The list compares ids alone, so a temporary picture with just the id set serves as search
    // key.
    const TGalerieBildInfo key(nullptr, ok ? id : -1, QString(), 0, QString());
    return ok ? FPictures.Find(&key) : nullptr;
}

void TBilderThema::FreeDownloaded()
{
    for (int i = 0; i < FPictures.Count(); ++i)
        FPictures.Items(i)->FreeDownloaded();
}

void TBilderThema::ReadPictures(TReader& reader)
{
    // A true flag announces each picture and a false one ends the list. A stream that breaks off
    // raises EStreamError, which ReadIndex catches.
    while (reader.ReadBoolean()) {
        // The fields are read into variables one by one because C++ does not fix the order in
        // which call arguments are evaluated; reading inside the constructor call could mix them
        // up.
        const qint32 id = reader.ReadInteger();
        const QString name = reader.ReadString();
        const qint32 size = reader.ReadInteger();
        const QString description = reader.ReadString();
        FPictures.Add(new TGalerieBildInfo(this, id, name, size, description));
    }
}

// --- the index --------------------------------------------------------------------------------

TBilderInfos::TBilderInfos()
    : FTopics(
        [](const TBilderThema* a, const TBilderThema* b) { return a->Name().compare(b->Name(), Qt::CaseInsensitive); },
        true, {})
{
}

int TBilderInfos::ReadIndex(const QByteArray& data)
{
    FTopics.Clear();
    // Sorting is off while the topics come in and is switched on again below, after a read error
    // too.
    FTopics.SetSorted(false);
    try {
        TReader reader(data);
        if (reader.ReadString() != GalleryIndexMagic)
            FResult = irMagic;
        else if (reader.ReadInteger() != 1)
            FResult = irVersion;
        else {
            while (reader.ReadBoolean()) {
                const QString name = reader.ReadString();
                // The slash is added here because ThumbnailAddress simply joins address, folder
                // and file name.
                const QString folder = reader.ReadString() + QLatin1Char('/');
                // The topic lives on the heap because its pictures keep a pointer to it. Until the
                // list takes it over, the unique_ptr frees it if reading its pictures fails.
                auto topic = std::make_unique<TBilderThema>(name, folder);
                topic->ReadPictures(reader);
                FTopics.Add(topic.release());
            }
            FResult = irOk;
        }
    } catch (const EStreamError&) {
        // Topics read before the error stay in the list, so a caller must look at the result;
        // OpenGallery discards the whole index then.
        FResult = irRead;
    }
    FTopics.SetSorted(true);
    return FResult;
}

int TBilderInfos::LoadIndex()
{
    QByteArray data;
    try {
        if (!HTTPClient().GetInflated(GalleryAddress() + GalleryIndexName, data))
            return FResult = irOk; // nothing there: a gallery without topics
    } catch (const EZDecompressionError&) {
        // Data that arrives but cannot be unpacked is reported as a read error, unlike an index
        // that could not be fetched.
        return FResult = irRead;
    }
    return ReadIndex(data);
}

void TBilderInfos::FillTopicList(TStrings& strings) const
{
    strings.Clear();
    for (int i = 0; i < FTopics.Count(); ++i) {
        TBilderThema* topic = FTopics.Items(i);
        // Shows the topic with its number of pictures, such as "Tiere (12)". The entry carries the
        // topic itself, not a copy, so the list must be refilled once the index is read again or
        // dropped.
        strings.AddObject(QStringLiteral("%1 (%2)").arg(topic->Name()).arg(topic->PictureCount()), topic);
    }
}

TBilderThema* TBilderInfos::FindTopic(const QString& name) const
{
    // A topic with just the name serves as key; the comparison ignores letter case.
    const TBilderThema key(name, QString());
    return FTopics.Find(&key);
}

void TBilderInfos::FreeAllDownloaded()
{
    for (int i = 0; i < FTopics.Count(); ++i)
        FTopics.Items(i)->FreeDownloaded();
}

TBilderInfos* BilderInfos()
{
    // Null before the first successful OpenGallery and after FreeBilderInfos, so callers have to
    // check it.
    return Infos().get();
}

void FreeBilderInfos()
{
    // The next OpenGallery then loads the index anew and, if the option is still set, asks the
    // question again.
    Infos().reset();
}

// --- the way in -------------------------------------------------------------------------------

bool OpenGallery(QByteArray& bytes, QString& topic, QString& tag)
{
    if (GalleryAddress().isEmpty()) {
        ShowOnlineUnavailable();
        return false;
    }
    // With the index already loaded, a check of the connection is enough; neither the question nor
    // the download is repeated.
    if (Infos()) {
        if (!HTTPClient().Ping()) {
            MsgNoConnect();
            return false;
        }
        return TDlgBilderGalerie::Execute(bytes, topic, tag);
    }
    if (OptGalerieConfirm && !DlgGalerieInternet())
        return false;
    int code = irOk;
    bool connected = false;
    {
        // The inner scope ends the hourglass and the status window before a message or the gallery
        // dialog opens.
        TBusy busy;
        busy.Show(QStringLiteral("Internetverbindung wird hergestellt ... "));
        connected = HTTPClient().Ping();
        if (connected) {
            busy.Show(QStringLiteral("Bilder werden gesucht ... "));
            Infos() = std::make_unique<TBilderInfos>();
            try {
                code = Infos()->LoadIndex();
            } catch (...) {
                // Without this the empty object would remain, and the next call would take it for
                // a loaded index and show a gallery without topics.
                Infos().reset();
                throw;
            }
        }
    }
    if (!connected) {
        MsgNoConnect();
        return false;
    }
    if (code != irOk) {
        MsgIndexError(code);
        // Dropping the failed index makes the next call load it again from the start.
        Infos().reset();
        return false;
    }
    return TDlgBilderGalerie::Execute(bytes, topic, tag);
}
