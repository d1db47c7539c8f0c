#pragma once
// The barcode engine: draws one symbol of one of fifteen symbologies into a bar rectangle of a
// drawing context, in tenths of a millimetre, and answers the rectangle the symbol occupies.
//
// Every draw operation encodes its data (BarCodeEncode.h), finds the symbol's module count M
// and draws each run of n modules as a rectangle n * (width / M) wide: bars filled with the bar
// brush, spaces left alone (the caller painted the background). Module widths stay fractional;
// nothing is snapped to device pixels. The EAN/UPC operations draw their digits, quiet-zone
// marks "<" ">" and add-on texts themselves, in the field's font at its own size with the bar
// brush; the other symbologies leave their text line to the field.
//
// A symbol that cannot be drawn is replaced by the error box (DrawBarcodeError) with its German
// message; an EAN/UPC add-on that is not all digits by the red error pattern, the main symbol
// staying as drawn. Nothing raises, and a bar rectangle that is not finite draws nothing. The
// engine keeps no state: fonts and formats are made for the call.
//
// Output rectangle: Code 128 and GS1-128 answer the bar rectangle without their two quiet zones
// of 10 modules; all others the whole bar rectangle. DrawCode39 and DrawITF14 also change the
// data text in place (the check character appended, Code 39 upper-cased; ITF-14's "?" replaced
// by its check digit), and the field shows the changed text.
//
// The font of a call is the field's description, drawn with an em of its size in tenths of a
// millimetre whatever the context's unit (CreateBarcodeFont), so digits keep their size to the
// bars on screen, in pictures and on paper. Without a font no digits are drawn.
#include "fields/barcode/BarCodeEncode.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TGPFont;
class TGPFontInfo;
class TGPSolidBrush;
class TMyGraphics;
class TStrings;

// --- the symbologies ---------------------------------------------------------------------------

enum TBarcodeKind : std::uint8_t {
    bkEAN13 = 0,
    bkEAN8 = 1,
    bk2of5Industrial = 2,
    bk2of5Interleaved = 3,
    bkCode39 = 4,
    bkCode39Extended = 5,
    bkCode128B = 6,
    bkCode128C = 7,
    bkCode128Auto = 8, // set C when the text is all digits (or empty), else set B
    bkUPCA = 9,
    bkUPCE = 10,
    bkGS1128 = 11,
    bkITF14 = 12,        // without bearer bars
    bkITF14Bearers = 13, // bearers at the top and the bottom
    bkITF14Frame = 14,   // bearers on all sides
};
inline constexpr int BarcodeKindCount = 15;

// The name of a symbology number ("EAN-Code 13" ...); empty outside 0 to 14.
QString BarcodeKindName(int kind);
// The order of the symbology list: 0, 1, 9 to 14, 2 to 8.
const std::array<std::uint8_t, BarcodeKindCount>& BarcodeKindOrder();

struct TBarcodeKindItem {
    QString Name;
    int Kind = 0;
};
// The 15 symbologies in list order, for a list control.
std::vector<TBarcodeKindItem> ListBarcodeKinds();
// Adds the 15 names in list order, each with its number as the item's object (clears nothing).
void FillBarcodeKinds(TStrings& list);
// Whether the engine draws the symbology's digits itself: EAN-13, EAN-8, UPC-A, UPC-E.
bool IsEanUpcKind(int kind);

// --- heights, limits, messages ------------------------------------------------------------------

// The standard symbol height for a bar rectangle width, by the add-on text's length (2 or 5
// digits, else none).
float NormHeightEAN13(const QString& addOn, float width);
float NormHeightUPCA(const QString& addOn, float width);
float NormHeightUPCE(const QString& addOn, float width);
float NormHeightEAN8(float width);

// The smallest and largest bar rectangle widths of EAN-13 and UPC-A (the same), UPC-E and
// EAN-8 for an add-on text.
struct TWidthLimits {
    double Min = 0;
    double Max = 0;
};
TWidthLimits WidthLimitsEAN13(const QString& addOn);
TWidthLimits WidthLimitsUPCE(const QString& addOn);
TWidthLimits WidthLimitsEAN8();

// The widths "Feld zu klein" and "Feld zu groß" name for a limit of the bar rectangle (tenths of a
// millimetre): the limit rounded up (the minimum) or down (the maximum) to a whole tenth of a
// millimetre, so that a bar rectangle of the width named draws the code; a limit that is a whole
// tenth stays as it is.
double ShownMinimum(double limit);
double ShownMaximum(double limit);

// The German message of a fault about a data text; line breaks are LF CR. "Feld zu klein" and
// "Feld zu groß" name those widths of the bar rectangle, in millimetres with one decimal: a field
// draws the code from that width plus its margins on both sides.
QString BarcodeFaultMessage(const TBarcodeFault& fault, const QString& data);

// A font of the description with an em of its size (times scale) in tenths of a millimetre
// (world units), the face's stand-in when it is not installed, Arial when the face is unknown.
std::unique_ptr<TGPFont> CreateBarcodeFont(TMyGraphics& graphics, const TGPFontInfo& font, double scale = 1);

// --- drawing ------------------------------------------------------------------------------------

// EAN-13, UPC-A and UPC-E with an optional add-on (its text's length 2 or 5 chooses it) above
// or below its digits; quiet-zone marks "<" ">" (UPC-A: only after an add-on).
void DrawEAN13(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool quietZoneMarks, bool addOnAbove,
               const QString& addOn, const QString& data, const TGPRectF& barRect, const TGPFontInfo* font);
void DrawUPCA(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool quietZoneMarks, bool addOnAbove,
              const QString& addOn, const QString& data, const TGPRectF& barRect, const TGPFontInfo* font);
void DrawUPCE(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool quietZoneMarks, bool addOnAbove,
              const QString& addOn, const QString& data, const TGPRectF& barRect, const TGPFontInfo* font);
void DrawEAN8(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool quietZoneMarks,
              const QString& data, const TGPRectF& barRect, const TGPFontInfo* font);
// Interleaved or Industrial, the bars over the whole rectangle, no quiet zones.
void Draw2of5(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool interleaved, const QString& data,
              const TGPRectF& barRect, const TGPFontInfo* font);
void DrawCode39(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool checkChar, bool extended,
                QString& data, const TGPRectF& barRect, const TGPFontInfo* font);
void DrawCode128(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool setC, const QString& data,
                 const TGPRectF& barRect, const TGPFontInfo* font);
void DrawGS1128(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, const QString& data,
                const TGPRectF& barRect, const TGPFontInfo* font);
// kind is 12 to 14: no bearers, bearers at top and bottom (c = 2 * width / 223 thick), bearers
// on all sides. The 14 digits are drawn as 2 of 5 Interleaved between quiet zones of 10 / 215 of
// the width inside the bearers.
void DrawITF14(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, int kind, QString& data,
               const TGPRectF& barRect, const TGPFontInfo* font);

// The error box: the rectangle grown by 1 mm, outlined and crossed in red (width 1 mm), the
// message centred in it in red on a white box of its measured size. The message's line feed and
// carriage return pair is one break, and its font is made smaller when its widest line would
// not fit the box, so that its lines never wrap.
void DrawBarcodeError(TMyGraphics& graphics, const TGPFontInfo* font, const TGPRectF& rect, const QString& message);
