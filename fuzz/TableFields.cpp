// Reads the records of the collection field and the data-bound table field (the common field
// record and the kind's own items, without the file tag) from arbitrary bytes, then paints the
// field against a cassette of four recordings, in the normal and the draft view, and edits it.
//
// The first input byte is the major version being read (taken modulo 20), the second the minor
// version (modulo 28), the third picks the kind (even: collection, odd: table); the rest is the
// record. A record that reads must write again, and that writing read back must give the same
// bytes; a damaged one may only raise the stream's read error.
#include "FuzzApp.h"
#include "FieldFuzzSheet.h"
#include "FuzzCassette.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "document/DocumentState.h"
#include "document/FeldBasis.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldKinds.h"


#include <cstdint>

namespace {

QByteArray Record(const TFeldBasis& field)
{
    TWriter writer;
    field.WriteToWriter(writer);
    return writer.TakeData();
}

void Exercise(TFeldBasis& field)
{
    PaintFieldBothViews(field, 64, 48);
    field.SetWidth(field.GetWidth() / 2);
    field.ResizeBy(reRight | reBottom, 5, 5);
    field.RecalcBounds();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    static const bool started = [] {
        TexturesStart();
        RegisterFieldKinds();
        SetLayoutBlatt(&FieldFuzzSheet());
        FillFuzzCassette();
        return true;
    }();
    (void)started;
    if (size < 3)
        return 0;
    ReadMajorVersion = data[0] % 20;
    ReadMinorVersion = data[1] % 28;
    const int type = data[2] % 2 == 0 ? ftSammel : ftTabelle;
    const QByteArray input(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));

    auto field = CreateFieldOfType(type, nullptr);
    Check(field != nullptr, "both kinds are registered");
    try {
        TReader reader(input);
        field->ReadFromReader(reader);
    } catch (const EReadError&) {
        return 0;
    }
    const QByteArray record = Record(*field);
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
    auto again = CreateFieldOfType(type, nullptr);
    {
        TReader reader(record);
        Check(reader.ReadInteger() == FieldTagOfType(type), "the tag comes first");
        again->ReadFromReader(reader);
        Check(reader.Position() == record.size(), "the written record is read to its end");
    }
    Check(Record(*again) == record, "the record reads back to the same bytes");
    Exercise(*again);
    return 0;
}
