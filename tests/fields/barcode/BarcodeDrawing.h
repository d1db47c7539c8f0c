/*
 * Draw turns a TCall into a TDrawn: it settles the width, places the bar rectangle, and lets
 * DrawCall pick one engine operation by Kind while the picture is being rendered. If the call
 * gives no width, DefaultWidth asks the engine for the EAN/UPC limits or has LinearModules encode
 * the data once just to count modules. The engine then gets the raw data, not that trial symbol,
 * so both switches must choose the same encoding options for a kind.
 */
#pragma once
// One call of the barcode engine's draw operations on a white picture, one pixel a world unit,
// with white margins around the bar rectangle: for reading symbols back and for pixel probes.
#include "DocTestSupport.h"
#include "base/Basics.h"
#include "fields/barcode/BarCodeStuff.h"
#include "platform/gdiplus/GpBrush.h"
#include "text/FontInfo.h"

#include <QImage>

#include <algorithm>

namespace BarcodeTest {

struct TCall {
    int Kind = bkEAN13;
    QString Data;
    QString AddOn;
    bool AddOnAbove = true;
    // Reaches the four EAN/UPC operations only; the add-on fields go to the same ones except
    // EAN-8.
    bool QuietZoneMarks = true;
    bool CheckChar = false; // Code 39
    float Width = 0;        // 0: 5 pixels a module (EAN/UPC: the widest symbol allowed)
    float Height = 300;
    float Margin = 80;
};

struct TDrawn {
    QImage Picture;
    TGPRectF BarRect;
    TGPRectF Out;
    QString Data; // as the operation left it
};

// The module count of a linear symbology's data (0 when it cannot be encoded).
inline int LinearModules(const TCall& call)
{
    TLinearSymbol s;
    switch (call.Kind) {
    case bk2of5Industrial:
    case bk2of5Interleaved: s = Encode2of5(call.Data, call.Kind == bk2of5Interleaved); break;
    case bkCode39:
    case bkCode39Extended: s = EncodeCode39(call.Data, call.CheckChar, call.Kind == bkCode39Extended); break;
    case bkCode128B:
    case bkCode128C: s = EncodeCode128(call.Data, call.Kind == bkCode128C); break;
    // Must match the set chosen in DrawCall, or the width would be worked out for a different
    // symbol: "1234" takes set C, "12a4" set B.
    case bkCode128Auto: s = EncodeCode128(call.Data, IsAllDigits(call.Data)); break;
    case bkGS1128: s = EncodeGS1128(call.Data); break;
    default: s = EncodeITF14(call.Data); break;
    }
    return s.Fault ? 0 : s.ModuleCount();
}

inline float DefaultWidth(const TCall& call)
{
    switch (call.Kind) {
    case bkEAN13:
    case bkUPCA: return float(WidthLimitsEAN13(call.AddOn).Max);
    case bkUPCE: return float(WidthLimitsUPCE(call.AddOn).Max);
    case bkEAN8: return float(WidthLimitsEAN8().Max);
    case bkITF14:
    case bkITF14Bearers:
    // The float factor comes before 215 / 195, which alone would be the integer 1. A valid number
    // has 135 modules: 675 * 215 / 195 + 40 is about 784. Faulty data counts 0 and falls back to
    // 100 modules, about 591.
    case bkITF14Frame: return std::max(LinearModules(call), 100) * 5.f * 215 / 195 + 40;
    // The floor of 80 modules keeps a 400 pixel rectangle for short or faulty data.
    default: return std::max(LinearModules(call), 80) * 5.f;
    }
}

// The operation of the call's symbology (any other number draws nothing).
inline void DrawCall(TMyGraphics& g, TGPSolidBrush& bars, const TCall& call, const TGPRectF& rect,
                     const TGPFontInfo* font, TDrawn& drawn)
{
    const bool marks = call.QuietZoneMarks, above = call.AddOnAbove;
    switch (call.Kind) {
    case bkEAN13: DrawEAN13(g, bars, drawn.Out, marks, above, call.AddOn, drawn.Data, rect, font); break;
    case bkUPCA: DrawUPCA(g, bars, drawn.Out, marks, above, call.AddOn, drawn.Data, rect, font); break;
    case bkUPCE: DrawUPCE(g, bars, drawn.Out, marks, above, call.AddOn, drawn.Data, rect, font); break;
    case bkEAN8: DrawEAN8(g, bars, drawn.Out, marks, drawn.Data, rect, font); break;
    case bk2of5Industrial:
    case bk2of5Interleaved: Draw2of5(g, bars, drawn.Out, call.Kind == bk2of5Interleaved, drawn.Data, rect, font); break;
    case bkCode39:
    case bkCode39Extended:
        DrawCode39(g, bars, drawn.Out, call.CheckChar, call.Kind == bkCode39Extended, drawn.Data, rect, font);
        break;
    case bkCode128B:
    case bkCode128C: DrawCode128(g, bars, drawn.Out, call.Kind == bkCode128C, drawn.Data, rect, font); break;
    case bkCode128Auto: DrawCode128(g, bars, drawn.Out, IsAllDigits(drawn.Data), drawn.Data, rect, font); break;
    case bkGS1128: DrawGS1128(g, bars, drawn.Out, drawn.Data, rect, font); break;
    case bkITF14:
    case bkITF14Bearers:
    case bkITF14Frame: DrawITF14(g, bars, drawn.Out, call.Kind, drawn.Data, rect, font); break;
    default: break;
    }
}

inline TDrawn Draw(const TCall& call, const TGPFontInfo* font)
{
    TDrawn drawn;
    // The operation works on this copy, so the caller's TCall stays unchanged.
    drawn.Data = call.Data;
    const float width = call.Width > 0 ? call.Width : DefaultWidth(call);
    drawn.BarRect = TGPRectF{call.Margin, call.Margin, width, call.Height};
    // The extra 60 goes below the bars: with the defaults the picture is 300 + 160 + 60 = 520
    // high.
    const int w = int(width + 2 * call.Margin), h = int(call.Height + 2 * call.Margin + 60);
    // The lambda fills Out and Data through the reference; Picture is assigned only once Render
    // returns.
    drawn.Picture = DocTest::Render(w, h, [&](TMyGraphics& g) {
        TGPSolidBrush bars(0xFF000000);
        DrawCall(g, bars, call, drawn.BarRect, font, drawn);
    });
    return drawn;
}

inline TDrawn Draw(const TCall& call)
{
    const TFontInfo font;
    return Draw(call, &font);
}

} // namespace BarcodeTest
