#pragma once
// The picture an embedded OLE object caches in its storage, read without running the object.
//
// A saved object is what a container writes for it: a header of three 32-bit words (a
// signature, the draw aspect and the number of bytes that follow) and then the object's
// compound file (the structured storage of OLE); a saved object may also be the compound file
// alone. The compound file is opened with libgsf. Of its streams, the reader takes:
//   - "\x01CompObj": the object's class name (its programmatic identifier, else the user type);
//   - "\x02OlePres000", "\x02OlePres001" …: the presentations the object's cache holds, each a
//     clipboard format (standard formats by number), a target device, the aspect, the index,
//     the advise flags, a reserved word, the width and height in 0.01 mm, the data size and the
//     data; the first one of the content aspect whose format is a picture is taken;
//   - "CONTENTS": the picture of a static object, in the same layout or as a bitmap file.
// Pictures are metafile pictures (a Windows metafile without its placeable header), enhanced
// metafiles and device-independent bitmaps.
//
// Contract: every count, length and size is checked against the bytes that hold it before it is
// used or anything is allocated; streams larger than the saved object cannot exist. Damaged or
// foreign bytes give an object that is not Readable, or one without Picture: nothing throws.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace OleStorage {

// Standard clipboard formats of the pictures.
constexpr std::uint32_t CfMetafilePict = 3;
constexpr std::uint32_t CfDib = 8;
constexpr std::uint32_t CfEnhMetafile = 14;
// The aspect of the object's full content.
constexpr std::uint32_t AspectContent = 1;

// The largest saved object read (larger ones stay kept, but are not drawn).
constexpr qsizetype MaxObjectBytes = qsizetype(256) * 1024 * 1024;
// The presentation streams looked at, at most.
constexpr int MaxPresentations = 1000;

struct TPresentation {
    std::uint32_t Format = 0; // standard clipboard format; 0 for a registered one
    std::uint32_t Aspect = 0;
    std::int32_t Width = 0;  // 0.01 mm
    std::int32_t Height = 0; // 0.01 mm
    QByteArray Data;
};

struct TStoredObject {
    bool Readable = false; // a compound file was found and opened
    QString ClassName;     // empty when the storage does not record it
    std::optional<TPresentation> Picture;
};

// Where the compound file of a saved object lies: after the container's header of 12 bytes
// (whose size word must fit the bytes) or at the start. nullopt when neither holds one.
struct TSpan {
    qsizetype Offset = 0;
    qsizetype Length = 0;
};
std::optional<TSpan> CompoundFileOf(QByteArrayView saved);

// The object's class name, presentation and readability.
TStoredObject Read(QByteArrayView saved);

// One presentation stream; nullopt when it is damaged.
std::optional<TPresentation> ParsePresentation(QByteArrayView stream);

// The class name of a "\x01CompObj" stream; empty when it has none or is damaged.
QString ParseClassName(QByteArrayView compObj);

} // namespace OleStorage
