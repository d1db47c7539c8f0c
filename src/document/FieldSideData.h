#pragma once
// What the field list and the group field need of field kinds that carry data outside their
// typed record, and the framing of that data.
//
// Object fields (type 9) hold an embedded object as opaque bytes that this program keeps but
// never activates. At the top level of a document the bytes follow the typed data as side data
// (TFelder::WriteSideData); inside a group they follow the member's record as a binary block.
// Graphic fields (type 8) of documents of minor version 16 or less kept their metafile the same
// way. The kinds implement these interfaces next to TFeldBasis; the list finds them by type.
//
// Side data of object fields is framed in this program's own documents: the marker
// OleSideDataMarker, then one binary block (tag 0x0A, 32-bit length, bytes) per object field
// that holds an object, in list order. Documents without such a field carry no side data, as
// before. Side data without the marker is the unframed form of older documents: the bytes of
// the objects one after the other, without lengths. Where a saved object's own structure tells
// its length (a compound file, platform/ole/OleStream.h) the next object follows it; the last
// object expected, and one whose length cannot be told, takes everything up to the end, and the
// objects after it stay empty (their bytes cannot be told apart).
//
// The global progress line follows the position after each metafile and object
// (FieldReadProc, document/FeldBasis.h).
//
// Every length of side data comes from a file or a snapshot: it is checked against the bytes
// that remain before anything is allocated, and damage raises the stream's read error.
#include <QByteArray>
#include <QByteArrayView>

#include <memory>

class QIODevice;
class TFeldBasis;

class TOleObjectData {
public:
    virtual ~TOleObjectData() = default;
    // The field holds an object now (decides whether its data is written).
    virtual bool HasOleObject() const = 0;
    // The record just read said the field has an object (decides whether data is read).
    virtual bool OleObjectInRecord() const = 0;
    virtual QByteArray OleObjectBytes() const = 0;
    virtual void LoadOleObject(const QByteArray& bytes) = 0;
};

class TOldMetafileData {
public:
    virtual ~TOldMetafileData() = default;
    // The record just read (minor version 16 or less) said a metafile follows.
    virtual bool MetafileInRecord() const = 0;
    // The metafile that followed; empty when the record had none (the field drops its picture).
    virtual void TakeOldMetafile(const QByteArray& bytes) = 0;
};

// The interfaces of a field of the right type, or none.
TOleObjectData* OleObjectDataOf(TFeldBasis& field);
const TOleObjectData* OleObjectDataOf(const TFeldBasis& field);
TOldMetafileData* OldMetafileDataOf(TFeldBasis& field);

// Set by the text kinds at their start: for a text field (type 2) read from a document of minor
// version below 20, the field that takes its place (a text field in mode 4 becomes a rich text
// field), or none to keep it.
extern std::unique_ptr<TFeldBasis> (*ReplaceOldTextFieldProc)(TFeldBasis& field);

inline constexpr QByteArrayView OleSideDataMarker{"TWK-OLE\x01", 8};

// The length of the metafile (enhanced, placeable or plain Windows metafile) that starts with
// the bytes, from its own header; -1 when they start no metafile this program knows. The first
// MetafileHeaderBytes bytes hold every header it needs.
constexpr qsizetype MetafileHeaderBytes = 88;
qint64 MetafileLengthFromHeader(QByteArrayView head);

// Exactly count bytes from the device; fewer available raises the stream's read error. The
// array grows only with the data that actually comes.
QByteArray ReadDeviceBytes(QIODevice& device, qint64 count);
