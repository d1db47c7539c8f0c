// Reads area field records (the common field record and the area record, without the file tag)
// from arbitrary typed value streams, then paints, hit-tests and edits the field.
//
// The first input byte is the major version being read (taken modulo 20), the second the minor
// version (modulo 28); the rest is the record. The fields find their areas on a sheet of two
// label kinds. A record that reads must write again, and that writing read back must give the
// same bytes; a damaged one may only raise the stream's read error.
#include "FuzzApp.h"
#include "FieldFuzzSheet.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "fields/FeldFlaeche.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray Written(const TFeldBasis& field)
{
    TWriter writer;
    field.WriteToWriter(writer);
    return writer.TakeData();
}

TLayoutBlatt& Sheet()
{
    return FieldFuzzSheet();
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
    (void)field.ContainsPoint(50, 50);
    (void)field.InsideRect(TGPRectF{0, 0, 500, 500});
    field.MoveBy(10, -10);
    field.ResizeBy(reRight | reBottom, 5, 5);
    field.RecalcBounds();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TexturesStart(); // runs once
    SetLayoutBlatt(&Sheet());
    if (size < 2)
        return 0;
    ReadMajorVersion = data[0] % 20;
    ReadMinorVersion = data[1] % 28;
    const QByteArray record(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    auto field = TFeldFlaeche::CreateEmpty(nullptr);
    try {
        TReader reader(record);
        field->ReadFromReader(reader);
    } catch (const EReadError&) {
        return 0;
    }
    const QByteArray bytes = Written(*field);
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
    TReader back(bytes);
    Check(back.ReadInteger() == FieldTagOfType(ftFlaeche), "the tag comes first");
    auto again = TFeldFlaeche::CreateEmpty(nullptr);
    again->ReadFromReader(back);
    Check(back.Position() == bytes.size(), "the written record is read to its end");
    Check(Written(*again) == bytes, "the record reads back to the same bytes");
    Exercise(*again);
    return 0;
}
