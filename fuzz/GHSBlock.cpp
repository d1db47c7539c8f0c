// Reads the record of a GHS/CLP hazard block (the common field record and the block's own items,
// without the file tag) from arbitrary bytes, then paints it in every layout kind and copies it.
//
// The first input byte is the major version being read (taken modulo 20), the second the minor
// version (modulo 28); the rest is the record. A record that reads must write again, and that
// writing read back must give the same bytes; a damaged one may only raise the stream's read
// error.
#include "FuzzApp.h"
#include "FieldFuzzSheet.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldKinds.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"

#include <QBuffer>

#include <cstdint>

namespace {

QByteArray Record(const TFeldCLP_GHS& block)
{
    TWriter writer;
    block.WriteToWriter(writer);
    return writer.TakeData();
}

void Paint(TFeldCLP_GHS& block)
{
    TGPBitmap target(64, 48, TPixelFormat::Format32bppARGB);
    auto graphics = TMyGraphics::CreateBitmap(&target);
    graphics->SetPageUnit(TUnit::Millimeter);
    graphics->SetPageScale(0.1f);
    const std::uint8_t kind = block.LayoutKind;
    for (int k = 0; k <= 5; ++k) {
        block.LayoutKind = std::uint8_t(k == 5 ? kind : k);
        block.Paint(*graphics);
    }
    FieldDraftPaint = true;
    block.Paint(*graphics);
    FieldDraftPaint = false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TexturesStart(); // runs once
    RegisterFieldKinds();
    SetLayoutBlatt(&FieldFuzzSheet());
    if (size < 2)
        return 0;
    ReadMajorVersion = data[0] % 20;
    ReadMinorVersion = data[1] % 28;
    QByteArray input(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    TFeldCLP_GHS block(nullptr, TGPPointF{}, nullptr);
    try {
        QBuffer stream(&input);
        stream.open(QIODevice::ReadOnly);
        TReader reader(stream);
        block.ReadFromReader(reader);
    } catch (const EReadError&) {
        return 0;
    }
    const QByteArray record = Record(block);
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
    QByteArray copy = record;
    QBuffer back(&copy);
    back.open(QIODevice::ReadOnly);
    TFeldCLP_GHS again(nullptr, TGPPointF{}, nullptr);
    {
        TReader reader(back);
        Check(reader.ReadInteger() == 0xFF14, "the tag comes first");
        again.ReadFromReader(reader);
        Check(reader.BytesLeft() == 0, "the written record is read to its end");
    }
    Check(Record(again) == record, "the record reads back to the same bytes");
    TFeldCLP_GHS assigned(nullptr, TGPPointF{}, nullptr);
    assigned.Assign(again);
    Check(Record(assigned) == record, "a copy writes the same bytes");
    // Paint at a small size and a large one.
    again.SetWidth(300);
    again.SetHeight(200);
    Paint(again);
    return 0;
}
