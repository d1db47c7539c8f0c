// Reads the document sheet record (sheet settings, sheet format, sheet base, pages, areas) from
// arbitrary typed value streams.
//
// The first input byte is the major version being read (taken modulo 20), the second the minor
// version (modulo 28); the rest is the record. A record that reads must write again, and that
// writing read back must give the same bytes; a record that does not read must leave the sheet
// exactly as it was. Formats read join a catalogue in a private temporary folder.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/EtikettenPool.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray Written(const TLayoutBlatt& sheet)
{
    TWriter writer;
    sheet.WriteToWriter(writer);
    return writer.TakeData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TexturesStart(); // runs once
    static QTemporaryDir folder;
    EtikettenPool().SetFolder(folder.path());
    if (size < 2)
        return 0;
    ReadMajorVersion = data[0] % 20;
    ReadMinorVersion = data[1] % 28;
    const QByteArray record(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    TLayoutBlatt sheet;
    sheet.UpdateBereiche(true);
    const QByteArray before = Written(sheet);
    TReader reader(record);
    if (!sheet.ReadFromReader(reader)) {
        Check(!sheet.LastReadError.isEmpty(), "a failed read has a message");
        Check(Written(sheet) == before, "a failed read changed the sheet");
        return 0;
    }
    const QByteArray bytes = Written(sheet);
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
    TLayoutBlatt again;
    TReader back(bytes);
    Check(again.ReadFromReader(back), "the written record reads");
    Check(back.Position() == bytes.size(), "the written record is read to its end");
    Check(Written(again) == bytes, "the record reads back to the same bytes");
    again.CountLabels();
    (void)again.GetPrintDate();
    return 0;
}
