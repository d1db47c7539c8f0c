#pragma once
// What the program knows of embedded OLE objects, which it cannot run: their saved data is kept
// as opaque bytes. Documents store the saved objects one after the other without a length, so
// the length of one is taken from its own structure: saved objects hold a compound file (the
// structured storage of OLE), possibly after a short header of the container; the compound
// file's header and allocation table tell how many sectors it takes. Every offset, count and
// table read from the bytes is checked against them before it is used.
#include <QByteArrayView>

namespace OleStream {

// The eight bytes that begin a compound file.
extern const QByteArrayView CompoundFileSignature;
// How far into a saved object its compound file may begin.
constexpr qsizetype MaxHeaderBytes = 512;

// The number of bytes the saved object at the start of data takes: the bytes before its
// compound file plus the sectors that file's allocation table uses. 0 when no compound file
// begins within the first MaxHeaderBytes, when its header or tables are damaged, or when the
// sectors it uses reach beyond data.
qsizetype SavedObjectLength(QByteArrayView data);

} // namespace OleStream
