// Reads whole layout documents (".twl": magic, versions, preview, textures, structures, memory
// pictures, the sheet record with its data source settings, the field list and its side data)
// from arbitrary bytes, with every field kind the program registers and the serial-print source
// started, as the open command reads them. Formats read join a catalogue in a private
// temporary folder.
//
// The input is the file itself: its header carries the versions. A document that reads must
// write again, read that writing back and write the same bytes once more; one that does not
// read must leave no field behind. The preview reader of the open dialog gets the same bytes and
// may only give a picture or its own error.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/EtikettenPool.h"
#include "document/LayoutDokument.h"
#include "drawing/GPTextures.h"
#include "editor/file/LayoutFile.h"
#include "fields/FieldKinds.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

TLayoutReadResult Read(TLayoutDokument& document, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadLayoutDocument(buffer, document);
}

// The document as a save writes it, with a white preview picture.
QByteArray Written(TLayoutDokument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteLayoutDocument(buffer, document, {});
    return bytes;
}

void ReadPreview(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        const QImage picture = ReadLayoutPreview(buffer);
        Check(!picture.isNull(), "a preview without an error is a picture");
    } catch (const EInvalidLayoutPreview&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    static const bool started = [] {
        TexturesStart();
        RegisterFieldKinds();
        TWK_SeriendruckStart();
        return true;
    }();
    (void)started;
    // Formats read join the catalogue of a private folder.
    static QTemporaryDir folder;
    EtikettenPool().SetFolder(folder.path());
    // Kept to the end of the process and never destroyed: its fields hold pictures of the memory
    // picture pool, a static made after it and so gone before it at exit.
    static TLayoutDokument& document = *new TLayoutDokument;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    ReadPreview(input);
    const TLayoutReadResult result = Read(document, input);
    UseProgramReadVersions();
    if (result != TLayoutReadResult::Read) {
        Check(document.Felder().GetCount() == 0, "a document that does not read leaves no field");
        return 0;
    }
    const QByteArray bytes = Written(document);
    Check(Read(document, bytes) == TLayoutReadResult::Read, "the written document reads");
    UseProgramReadVersions();
    Check(Written(document) == bytes, "the document reads back to the same bytes");
    ReadPreview(bytes);
    return 0;
}
