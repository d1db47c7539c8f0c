// Reads a graphic font file (".zfn") from arbitrary bytes, as the pool does at the start. A font
// that reads must write again, and that writing read back must give the same bytes; a damaged
// file may only be refused (false or the stream's read error). Whatever was read, the font's
// glyphs are then measured, laid out in lines and along a curve, drawn, and given a preview.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"
#include "drawing/GdiPStuff.h"
#include "fields/graphictext/GraphicFont.h"
#include "fields/graphictext/GraphicFontDlg.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "fields/graphictext/GraphicTextLayout.h"
#include "platform/gdiplus/GpPath.h"

#include <QBuffer>

#include <cstdint>

namespace {

bool Read(TGraphicFont& font, QByteArray bytes)
{
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    try {
        TReader reader(file, 1024);
        return font.ReadFromStream(reader);
    } catch (const EReadError&) {
        return false;
    }
}

QByteArray Written(const TGraphicFont& font)
{
    TWriter writer;
    font.WriteToStream(writer);
    return writer.TakeData();
}

void Exercise(TGraphicFont& font)
{
    font.ComputeMetrics();
    const QString text = QStringLiteral("Äpfel & Birnen?\r\nzwei ß é 0123");
    const TGPRectF rect{-150, -80, 300, 160};
    TGraphicTextList lines = font.LayoutBlock(rect, text, 10, 1, 1, 40);
    ApplyGlyphRotations(lines, {-5, 5});
    ApplyGlyphOffsets(lines, {{0, 2}, {0, -2}});
    TGPGraphicsPath curve;
    curve.AddArc(TGPRectF{-140, -60, 280, 200}, 180, 180);
    TGPBitmap target(64, 48, TPixelFormat::Format32bppARGB);
    auto graphics = TMyGraphics::CreateBitmap(&target);
    graphics->TranslateTransform(32, 24);
    graphics->ScaleTransform(0.2f, 0.2f);
    TGPGraphicsPath outline;
    for (int alignment = 0; alignment < 3; ++alignment) {
        const TGraphicTextList placed =
            font.LayoutOnPath(curve, alignment, alignment != 1, 40, QStringLiteral("Grafik-Schrift"), rect);
        for (const auto& c : placed) {
            c->Draw(*graphics, rect);
            c->AddToPath(outline, rect);
        }
    }
    for (const auto& c : lines)
        c->Draw(*graphics, rect);
    graphics->ResetTransform();
    DrawGraphicFontPreview(&font, *graphics, TGPRectF{0, 0, 64, 48});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TGraphicFont font;
    if (Read(font, input)) {
        const QByteArray written = Written(font);
        TGraphicFont again;
        Check(Read(again, written), "a written font reads");
        Check(Written(again) == written, "the written font reads back to the same bytes");
    }
    Exercise(font);
    GlyphImageCache().Clear();
    return 0;
}
