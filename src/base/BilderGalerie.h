#pragma once
// "Zandt's Bilder-Galerie": pictures on the maker's server, sorted into topics, from which the
// user takes pictures for picture fields.
//
// The gallery folder (the setting "Galerie" of the section "Server") holds:
//   the index GalleryIndexName: a zlib stream of typed values: the magic GalleryIndexMagic,
//     the version 1, then for each topic True, name, folder, and for each of its pictures True,
//     id, name, size in KB, description, then False; after the topics False;
//   the thumbnails <topic folder>/<tag>ThumbnailSuffix, pictures in any format Qt reads;
//   the picture containers <tag>PictureSuffix: RC4-encrypted (key: CryptStuff) zlib streams of
//     typed values: the magic GalleryPictureMagic, the version (at most 1), the size n as a
//     64-bit integer, then n raw bytes of the picture file.
// A picture's tag is "ZMT" and its id with six digits ("ZMT000042").
//
// Everything from the server is untrusted: sizes are checked against the data and against
// MaxPictureBytes before anything is allocated, unpacking never goes beyond the limits.
#include "base/ObjPool.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class TBilderThema;

// Fixed names and magics of the gallery files.
extern const QString GalleryIndexName;    // "galerie.zx"
extern const QString GalleryIndexMagic;   // "ZMTINDEX"
extern const QString ThumbnailSuffix;     // ".tn"
extern const QString PictureSuffix;       // ".zb"
extern const QString GalleryPictureMagic; // "ZMTB"
inline constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;

// The gallery folder's address; empty when no gallery server is set.
QString GalleryAddress();
// The pass phrase of the containers (the setting "GalerieSchluessel").
QString GalleryPassPhrase();

// Result codes of a picture.
enum TPictureResult { prOk = 0, prDownload = 1, prDecrypt = 2, prRead = 3, prMagic = 4, prVersion = 5 };
// Result codes of the index.
enum TIndexResult { irOk = 0, irRead = 1, irMagic = 2, irVersion = 3 };

// Decrypts and unpacks a downloaded container (the bytes are decrypted in place) into target.
int DecodePictureContainer(QByteArray& downloaded, QByteArray& target);
// A container of the picture bytes as the server makes it (for tools and tests).
QByteArray EncodePictureContainer(const QByteArray& picture, int version = 1,
                                  const QString& magic = GalleryPictureMagic);

class TGalerieBildInfo {
public:
    TGalerieBildInfo(TBilderThema* topic, qint32 id, const QString& name, qint32 sizeKB, const QString& description);

    TBilderThema* Topic() const { return FTopic; }
    qint32 Id() const { return FId; }
    const QString& Name() const { return FName; }
    qint32 SizeKB() const { return FSizeKB; }
    const QString& Description() const { return FDescription; }

    // "ZMT" and the id with six digits.
    QString GetPictureName() const;
    // The description and "  (ca. %d KB)", or "  (ca. %01.02f MB)" above 896 KB.
    QString GetCaption() const;
    // The thumbnail, fetched on first use (an empty picture when the server has none); errors of
    // the transfer pass on.
    const QImage& GetThumbnail();
    QRect GetThumbnailRect();
    bool ThumbnailLoaded() const { return FThumbnailLoaded; }
    // The picture's bytes: those held, or downloaded (and then held on success). A result code.
    int GetPictureData(QByteArray& data);
    // Downloads and decodes the picture into data (nothing is held). A result code.
    int DownloadPicture(QByteArray& data);
    bool HasPictureData() const { return !FPictureData.isEmpty(); }
    void FreeDownloaded() { FPictureData.clear(); }

    QString ThumbnailAddress() const;
    QString ContainerAddress() const;

private:
    TBilderThema* FTopic;
    qint32 FId;
    QString FName;
    qint32 FSizeKB;
    QString FDescription;
    QByteArray FPictureData;
    QImage FThumbnail;
    bool FThumbnailLoaded = false;
};

class TBilderThema {
public:
    TBilderThema(const QString& name, const QString& folder);

    const QString& Name() const { return FName; }
    // The folder below the gallery, with "/".
    const QString& Folder() const { return FFolder; }
    int PictureCount() const { return FPictures.Count(); }
    TGalerieBildInfo* Picture(int index) const { return FPictures.Items(index); }
    // The picture of a tag; nullptr when there is none (a tag whose end is no number finds none).
    TGalerieBildInfo* FindPicture(const QString& tag) const;
    void FreeDownloaded();
    // Reads the pictures of the topic (until False).
    void ReadPictures(class TReader& reader);

private:
    QString FName;
    QString FFolder;
    TObjPool<TGalerieBildInfo> FPictures;
};

class TBilderInfos {
public:
    TBilderInfos();

    // Fetches and reads the index; a result code.
    int LoadIndex();
    // Reads an index from its unpacked bytes; a result code.
    int ReadIndex(const QByteArray& data);
    int LoadResult() const { return FResult; }
    int TopicCount() const { return FTopics.Count(); }
    TBilderThema* Topic(int index) const { return FTopics.Items(index); }
    // Each topic as "%s (%d)" with its picture count, the topic as object.
    void FillTopicList(TStrings& strings) const;
    TBilderThema* FindTopic(const QString& name) const;
    void FreeAllDownloaded();

private:
    TObjPool<TBilderThema> FTopics;
    int FResult = irOk;
};

// The gallery's index of this program run (created by the first OpenGallery that loads it).
TBilderInfos* BilderInfos();
void FreeBilderInfos();

// The picture dialog's way into the gallery: asks before the first connection of a run (option
// "GalerieConfirm"), tests the connection, loads the index once per run and shows the gallery
// dialog. True when a picture was chosen: bytes then hold the picture file (the array is filled
// anew), topic and tag name the choice; a topic and tag given on entry preselect them.
bool OpenGallery(QByteArray& bytes, QString& topic, QString& tag);
