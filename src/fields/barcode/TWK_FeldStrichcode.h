#pragma once
// TFeldStrichcode, the barcode field (type 15, file tag 0xFF0E, "Strichcode"): a data text with
// serial-print placeholders ("»name«") and AutoText placeholders, drawn as one symbol of the
// barcode engine (fields/barcode/BarCodeStuff.h) with its human-readable line, add-on, colours,
// margins and font. The field is rotatable and uses data.
//
// Texts of a paint. The display text is the data text with the serial-print placeholders
// expanded as the screen shows them (field names while the data source shows names and nothing
// is printed), then the AutoText placeholders; a line break inside a record's value becomes a
// blank, as the code and its line are one line each. The bars always encode the current record:
// the encoded text is the display text expanded with the current record, without spaces when
// RemoveSpaces is on and without every character of StripChars; the display text keeps both.
// The EAN/UPC add-on text is expanded like the display text.
//
// Painting. The whole field is filled with the background colour; the bar rectangle is the
// field less MarginH left and right and MarginV at the top and bottom. EAN-13, EAN-8, UPC-A and
// UPC-E draw their own digits; with NormHeight their bar rectangle takes the standard height for
// its width, placed by VertAlign (0 top, 1 middle, 2 bottom). The other symbologies give up the
// height of their human-readable line (when ShowText is on and the display text is not empty)
// plus TextDistance, above or below the bars; the line is aligned by TextAlign (0 at the start,
// 1 at the end, 2 in the middle of the bars) in the font's colour. Code 39 shows the text the
// engine encoded (upper-cased for Code 39, with its computed check character; framed by "*"
// with ShowStartStop), ITF-14 its text with the computed check digit, the others the display
// text. Invalid data never raises: the engine draws its error box. Its "Mind. Breite" and "Max.
// Breite" are the bar rectangle's: the field itself is 2 x MarginH wider at its limits.
//
// Record (after the common record): String CodeText, Integer BarcodeKind, Boolean NormHeight,
// Integer VertAlign, Boolean QuietZoneMarks, String AddOnText, Boolean AddOnTextAbove, Boolean
// RemoveSpaces, String StripChars, Float MarginH, Float MarginV, Boolean ShowText, Boolean
// TextAbove, Float TextDistance, Integer TextAlign, Int64 BarColour, Int64 BackColour (the ARGB
// values zero-extended), Boolean CheckChar, Boolean ShowStartStop, the font record, Boolean
// UseAreaFont. The reader goes by the major version: up to 16 without the add-on items
// (QuietZoneMarks to AddOnTextAbove), with Integer margins and distance, Windows colours and the
// old font record; 17 and 18 without CheckChar and ShowStartStop. Lengths read are kept within 0
// to 100 m; byte items keep the low byte of their Integer.
#include "document/FeldBasis.h"
#include "platform/gdiplus/GpBase.h"

#include <QString>

#include <cstdint>
#include <memory>

class TFontInfo;
class TGPSolidBrush;
class TMyGraphics;

class TFeldStrichcode : public TFeldBasis {
public:
    // The defaults of the table below; in an area the font is a copy of the area's.
    TFeldStrichcode(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldStrichcode() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    // "Strichcode".
    QString GetTypeName() const override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    bool UsesData() const override { return true; }
    void Paint(TGPGraphics& graphics) override;
    // A code of more modules than the field holds is drawn wider, its line of text unclipped.
    TGPRectF PaintReach() override { return UnboundedReach(); }
    // The base, then every member; the font by value.
    void Assign(const TFeldBasis& source) override;

    // The area's font when UseAreaFont is on and the field has an area, else BarcodeFont().
    const TFontInfo& GetFont() const;
    TFontInfo& BarcodeFont() { return *FBarcodeFont; }
    const TFontInfo& BarcodeFont() const { return *FBarcodeFont; }

    // The texts of a paint (see above).
    QString DisplayText() const;
    QString EncodedText(const QString& displayText) const;
    QString AddOnDisplayText() const;
    // The background, bars and line into the rectangle (BeginPaint's coordinates), turned by
    // the field's angle.
    void DrawBarcode(TGPGraphics& graphics, const TGPRectF& rect) const;
    // The human-readable line the last paint drew (empty when it drew none).
    const QString& LastLineText() const { return FLastLine; }

    // --- the settings ----------------------------------------------------------------------------
    QString CodeText;             // the data text with placeholders
    std::uint8_t BarcodeKind = 0; // symbology 0 to 14 (TBarcodeKind)
    bool NormHeight = true;       // EAN/UPC: the standard height for the width ("Normhöhe")
    std::uint8_t VertAlign = 1;   // EAN/UPC with NormHeight: 0 top, 1 middle, 2 bottom
    bool QuietZoneMarks = true;   // EAN/UPC: the "<" and ">" marks
    QString AddOnText;            // EAN-13, UPC-A, UPC-E: 2 or 5 digits, with placeholders
    bool AddOnTextAbove = true;   // the add-on's digits above its bars, else below
    bool RemoveSpaces = false;    // every space removed from the encoded text
    QString StripChars;           // every character of it removed from the encoded text
    float MarginH = 25;           // bar rectangle from the left and right edges
    float MarginV = 25;           // from the top and bottom edges
    bool ShowText = true;         // the human-readable line of the other symbologies
    bool TextAbove = false;       // the line above the bars, else below
    float TextDistance = 25;      // gap between the line and the bars
    std::uint8_t TextAlign = 2;   // 0 at the start, 1 at the end, 2 in the middle
    ARGB BarColour = 0xFF000000;
    ARGB BackColour = 0xFFFFFFFF;
    bool CheckChar = false;     // Code 39: the check character
    bool ShowStartStop = false; // Code 39: the line framed by "*"
    bool UseAreaFont = true;

private:
    void DrawEanUpc(TMyGraphics& graphics, TGPSolidBrush& bars, TGPRectF barRect, const QString& encoded) const;
    void DrawLinear(TMyGraphics& graphics, TGPSolidBrush& bars, TGPRectF barRect, const QString& display,
                    const QString& encoded) const;

    std::unique_ptr<TFontInfo> FBarcodeFont;
    mutable QString FLastLine;
};
