#pragma once
// TFeldText, the text field (type 2, file tag 0xFF01, "Textfeld"): a text of the text base
// (fields/FeldTextBasis.h) taken from one of five sources, the text mode:
//   0 the current cassette's value of the data-field entry,
//   1 the entry's value for each recording of the current cassette, drawn as a list,
//   2 the data text with its "»name«" placeholders filled from the current serial-print record
//     (a line break inside a value becomes the text's line break, CR LF, laid out as one typed),
//   3 the field's own text,
//   4 rich text of older files, shown as "Mengentext" (such fields become rich text fields when
//     they are read, document/FieldSideData.h ReplaceOldTextFieldProc).
// Every text then goes through the AutoText expansion (text/AutoText.h). Missing data shows as
// text: "<? Daten-Quelle ?>" for an entry of the wrong level, "<???>" for an empty own text,
// "???" for a mode outside 0 to 4.
//
// The data-field entry is kept by its code and looked up in the catalogue where it is used (a
// code the catalogue lacks acts as "Keine Daten-Quelle!", 0xF340), so that a document read
// before its data source is chosen keeps its entries.
//
// Mode 1 draws its rows as plain strings without text effects (one recording listed draws it as
// glyph text with the effects): at most "recordings listed" rows (0: all), a gap between rows
// with an optional separator line in its middle. The rating entry (0xF232) draws its rating in
// the symbol face "Wingdings" (drawing/SymbolFonts.h maps it to Unicode symbols), symbol
// entries draw the recording's option symbol.
//
// Record (after the text base record): Integer mode, Integer entry code, String data text,
// Integer recordings listed, Float gap, Boolean separator lines, Float line width, Float line
// length factor, 64-bit Integer line colour (the ARGB value zero-extended), Integer dash style.
// Records of minor version 16 and below start with the older integer common record (also for
// 13 to 16) and keep their own order, with the rich text of mode 4 from version 9 on.
#include "fields/FeldTextBasis.h"

#include "drawing/GdiPStuff.h"

#include <QString>

#include <cstdint>
#include <memory>

struct TDataID;

// Texts shown for missing data.
extern const QString RichTextModeText;  // "Mengentext"
extern const QString EmptyConstantText; // "<???>"
extern const QString UnknownModeText;   // "???"
extern const QString NoDataSourceText;  // "<? Daten-Quelle ?>"

enum TTextFieldMode : std::uint8_t {
    tmCassette = 0,
    tmRecordings = 1,
    tmSerialData = 2,
    tmConstant = 3,
    tmRichText = 4
};

// The code of the rating entry ("Allgemeine Wertung"), drawn in the symbol face.
inline constexpr int RatingDataCode = 0xF232;

class TFeldText : public TFeldTextBasis {
public:
    TFeldText(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldText() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    // --- overrides ---------------------------------------------------------------------------------
    // At least 100 (10 mm).
    void SetHeight(float v) override;
    void SetWidth(float v) override;
    // GetText(0) cut for the inspector tree: up to a line break after its first character
    // followed by "...", or the first 25 characters and "..." from 26 characters on.
    QString GetContentText() const override;
    bool UsesData() const override { return true; }
    void AlignLeft(bool alsoText) override;
    void AlignHCenter(bool alsoText) override;
    void AlignRight(bool alsoText) override;
    void AlignTop(bool alsoText) override;
    void AlignVCenter(bool alsoText) override;
    void AlignBottom(bool alsoText) override;
    // False while the text fill is "Feldhintergrund": the text effects paint the area then.
    bool PaintsArea() const override;
    void PaintText(TGPGraphics& graphics, const TGPRectF& fieldRect, const TGPRectF& contentRect) override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    void Assign(const TFeldBasis& source) override;

    // The text shown (for modes 0 and 1 that of the recording index, from 0), expanded.
    QString GetText(int index) const;

    // --- settings ----------------------------------------------------------------------------------
    std::uint8_t Mode() const { return FMode; }
    void SetMode(std::uint8_t mode) { FMode = mode; }
    bool IsRichTextMode() const { return FMode == tmRichText; }
    // The entry (never null) and its code.
    const TDataID& DataEntry() const;
    int DataCode() const { return FDataCode; }
    void SetDataCode(int code) { FDataCode = code; }
    const QString& DataText() const { return FDataText; }
    // A changed data text is stored, the layout becomes multi-line when it holds a CR, and the
    // tree node is refreshed.
    void SetDataText(const QString& text);
    // RTF of an older mode-4 field (read from minor versions 9 to 16, never written).
    const QString& OldRichText() const { return FOldRichText; }

    std::int32_t RecordingsListed = 0; // mode 1: rows at most, 0 all
    float Gap = 10;                    // mode 1: between two rows
    bool SeparatorLines = true;        // mode 1: a line in the middle of each gap
    float LineWidth = 1;
    float LineLengthFactor = 0.8f; // of the row width
    ARGB LineColor = 0xFFFF0000;
    std::uint8_t LineDashStyle = 0; // a GDI+ dash style

    // The rows and separator lines the last recording list drew (for checks of the layout).
    int LastListRows() const { return FLastListRows; }
    int LastListLines() const { return FLastListLines; }

private:
    void ReadOldRecord(TReader& reader);
    void AlignText(bool horizontal, int code);
    // Glyph text of the string with the effects.
    void PaintGlyphText(TGPGraphics& graphics, const QString& text, const TGPRectF& textRect,
                        const TGPRectF& contentRect);
    void PaintRecordingList(TGPGraphics& graphics, const TGPRectF& rect);

    std::uint8_t FMode = tmConstant;
    std::int32_t FDataCode;
    QString FDataText;
    QString FOldRichText;
    QString FLastDrawnText;
    int FLastListRows = 0;
    int FLastListLines = 0;
};
