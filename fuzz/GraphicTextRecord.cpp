// Reads the record of the graphic-text field (the common field record, the area record and the
// field's own items, without the file tag) from arbitrary bytes, then paints it in every text
// mode, edits its curve and its lists. The first input byte is the major version being read
// (modulo 20), the second the minor version (modulo 28). The pool holds one font; a font name the
// pool lacks is answered with it. A record that reads must write again, and that writing read
// back must give the same bytes; a damaged one may only raise the stream's read error.
#include "FuzzApp.h"
#include "FieldFuzzSheet.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "text/TextInfo.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>

namespace {

// A font of three glyphs, made once.
void FillPool()
{
    if (GraphicFontsPool().Count() > 0)
        return;
    auto font = std::make_unique<TGraphicFont>();
    font->Name = QStringLiteral("Holz");
    const char* chars = "Ab?";
    for (int i = 0; i < 3; ++i) {
        QImage image(8 + 4 * i, 16, QImage::Format_ARGB32);
        image.fill(qRgba(40 * i, 90, 160, 255));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        auto glyph = std::make_unique<TGFCharInfo>(bytes);
        glyph->DescentPercent = float(10 * i);
        font->SetGlyph(GraphicCharSlot(QLatin1Char(chars[i])), std::move(glyph));
    }
    font->ComputeMetrics();
    GraphicFontsPool().AddFont(std::move(font));
    ChooseMissingGraphicFontProc = [](const QString&, const QString&) { return GraphicFontsPool().FirstFont(); };
}

QByteArray Written(const TFeldGrafikText& field)
{
    TWriter writer;
    field.WriteToWriter(writer);
    return writer.TakeData();
}

void Exercise(TFeldGrafikText& field)
{
    TGPBitmap target(48, 32, TPixelFormat::Format32bppARGB);
    auto graphics = TMyGraphics::CreateBitmap(&target);
    graphics->SetPageUnit(TUnit::Millimeter);
    graphics->SetPageScale(0.1f);
    for (int mode : {-1, int(tmVertical), int(tmCurved), int(tmRotated)}) {
        if (mode >= 0) {
            field.TextLayout().Mode = TTextMode(mode);
            field.ResetTextCache();
        }
        field.Paint(*graphics);
    }
    field.PaintTextPathEditor(*graphics, true, 2);
    (void)field.TextPathHitTest(TPoint{100, 100}, true, true);
    (void)field.TextPathMouseDown(TPoint{100, 100}, true, false);
    field.TextPathMouseMove(TPoint{120, 90});
    field.MoveRotation(0, 1);
    field.InsertOffset({1, 1}, 1);
    field.SetAngle(30);
    field.Paint(*graphics);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TexturesStart(); // runs once
    FillPool();
    SetLayoutBlatt(&FieldFuzzSheet());
    if (size < 2)
        return 0;
    ReadMajorVersion = data[0] % 20;
    ReadMinorVersion = data[1] % 28;
    const QByteArray input(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    TFeldGrafikText field(nullptr, TGPPointF{}, nullptr);
    try {
        TReader reader(input);
        field.ReadFromReader(reader);
    } catch (const EReadError&) {
        return 0;
    }
    const QByteArray record = Written(field);
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
    TFeldGrafikText again(nullptr, TGPPointF{}, nullptr);
    {
        TReader reader(record);
        Check(reader.ReadInteger() == 0xFF13, "the tag comes first");
        again.ReadFromReader(reader);
        Check(reader.BytesLeft() == 0, "the written record is read to its end");
    }
    Check(Written(again) == record, "the record reads back to the same bytes");
    again.SetArea(FieldFuzzSheet().GetFirstBereich());
    Exercise(again);
    return 0;
}
