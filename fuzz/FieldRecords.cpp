// Reads the records of the picture, form, line, graphic, object, text, rich text, shape and
// barcode fields and of every other registered kind (the common field record and the kind's own
// items, without the file tag) and the side data of graphic and object fields from arbitrary
// bytes, then paints, hit-tests and edits the field.
//
// The first input byte is the major version being read (taken modulo 20), the second the minor
// version (modulo 28), the third picks the kind: 0x80 plus a field type names that type when it
// is one of the kinds below, 0x40 + t the registered field type t (the frame: 0x4A), any other
// value picks by its index (modulo their number: picture, form, line, graphic, object, text, rich
// text, shape, barcode);
// the rest is the record, followed by the side data that the document would carry after its
// typed data (the metafile of a graphic field of minor version 16 and below, the saved object of
// an object field), read and written by the field list as in a document. A record that reads
// must write again, and that writing read back must give the same bytes; a damaged one may only
// raise the stream's read error.
#include "FuzzApp.h"
#include "FieldFuzzSheet.h"
#include "FuzzCheck.h"
#include "FuzzRecordKinds.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "document/FeldBasis.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldKinds.h"

#include <QBuffer>

#include <cstdint>
#include <iterator>
#include <cstdio>
#include <cstdlib>

namespace {

TLayoutBlatt& Sheet()
{
    return FieldFuzzSheet();
}

// The record of the list's only field and the list's side data.
void Write(const TFelder& list, QByteArray& record, QByteArray& side)
{
    TWriter writer;
    list.GetItem(0)->WriteToWriter(writer);
    record = writer.TakeData();
    side.clear();
    QBuffer buffer(&side);
    buffer.open(QIODevice::WriteOnly);
    list.WriteSideData(buffer);
}

// Reads the record of the list's only field, then the list's side data, from the stream.
void Read(TFelder& list, QIODevice& stream)
{
    {
        TReader reader(stream);
        list.GetItem(0)->ReadFromReader(reader);
    }
    list.ReadSideData(stream);
}

void Exercise(TFeldBasis& field)
{
    TGPBitmap target(48, 32, TPixelFormat::Format32bppARGB);
    {
        auto graphics = TMyGraphics::CreateBitmap(&target);
        graphics->SetPageUnit(TUnit::Millimeter);
        graphics->SetPageScale(0.1f);
        field.Paint(*graphics);
        FieldDraftPaint = true;
        field.Paint(*graphics);
        FieldDraftPaint = false;
    }
    (void)field.HitTest(100, 100);
    (void)field.GetBoundsLeft();
    (void)field.GetBoundsWidth();
    field.SetBoundsWidth(field.GetBoundsWidth() + 10);
    field.AlignLeft(true);
    field.MoveBy(10, -10);
    field.ResizeBy(reRight | reBottom, 5, 5);
    field.RecalcBounds();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TexturesStart(); // runs once
    RegisterFieldKinds();
    SetLayoutBlatt(&Sheet());
    if (size < 3)
        return 0;
    ReadMajorVersion = data[0] % 20;
    ReadMinorVersion = data[1] % 28;
    const int type = FuzzRecordKindOf(data[2]);
    if (type == ftGruppe || !IsFieldType(type) || !FieldKindFactory(type))
        return 0;
    QByteArray input(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));

    auto field = CreateFieldOfType(type, nullptr);
    Check(field != nullptr, "every kind is registered");
    TFelder list;
    list.Add(std::move(field));
    try {
        QBuffer stream(&input);
        stream.open(QIODevice::ReadOnly);
        Read(list, stream);
    } catch (const EReadError&) {
        return 0;
    }
    QByteArray record, side;
    Write(list, record, side);
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
    QByteArray both = record + side;
    QBuffer back(&both);
    back.open(QIODevice::ReadOnly);
    {
        TReader reader(back);
        Check(reader.ReadInteger() == FieldTagOfType(type), "the tag comes first");
    }
    TFelder again;
    again.Add(CreateFieldOfType(type, nullptr));
    Read(again, back);
    Check(back.atEnd(), "the written record and side data are read to their end");
    QByteArray record2, side2;
    Write(again, record2, side2);
    Check(record2 == record, "the record reads back to the same bytes");
    Check(side2 == side, "the side data reads back to the same bytes");
    Exercise(*again.GetItem(0));
    return 0;
}
