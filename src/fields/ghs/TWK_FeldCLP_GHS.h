#pragma once
// TFeldCLP_GHS, the GHS/CLP hazard block (type 21, file tag 0xFF14, "GHS-CLP-Feld"): GHS
// pictograms or dangerous-goods transport labels from the catalogue (TWK_CLP_GHS_Symbole.h), a
// signal word, product name with subtitle and quantity, company, an additional text, and the
// hazard and precautionary statements, whose memos hold references such as [H225] or
// [P378|Sand] (TWK_CLP_GHS_Saetze.h). Lengths in tenths of a millimetre; every text of the block
// keeps the inner margin 10 (1 mm). The block turns with the field.
//
// Layout kinds: 0 pictograms, signal word and one text; 1 to 4 the divisions A to D (pictogram
// column left of header, statements and footer; header and footer across with the column and
// the statements between; a top strip of header and pictogram row; header across, then a strip
// of signal word and pictogram row). Any other kind paints the background and frame only. The
// pictograms are laid out in a single line, tiled zigzag (from three) or as a square of diamonds
// (from four), at the optimal size for their area or at a relative or fixed size.
//
// Record (after the common field record): Int layout kind, Int signal word, Int signal-word
// alignment (its low byte taken signed), Bool transport kind, Int n and n Int pictogram ids in
// id order, Int arrangement, Float area share, Int size mode, Floats fixed, relative, minimum and
// maximum size and edge distance, the eight texts (simple text, product name, subtitle,
// quantity, company, extra text, H and P statements), Bools H heading, P heading, separator and
// frame, Int64 frame colour, Float frame width, Bools round corners and inner lines, Int64
// inner-line colour, Float inner-line width, Int64 fill colour, then eight font records (all but
// the signal-word font, which a read block has at its default). No version of its own. Ids the
// catalogue does not know are skipped; a pictogram count beyond what the stream can hold is
// the stream's read error before anything is allocated. Sizes that are not numbers, infinite or
// negative are drawn as their defaults.
#include "document/FeldBasis.h"
#include "text/FontInfo.h"

#include <QString>

#include <memory>
#include <vector>

class TGHSSymbol;
class TGPBlockText;
class TGPGraphicsPath;
class TPictureView;
class IGHSBlockTarget;
template <class T>
class TObjPool;

class TFeldCLP_GHS : public TFeldBasis {
public:
    // Every text of the block keeps this margin.
    static constexpr float TextMargin = 10;

    TFeldCLP_GHS(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldCLP_GHS() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    QString GetTypeName() const override;
    void PaintShadow(TGPGraphics& graphics) override;
    void Paint(TGPGraphics& graphics) override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    bool UsesData() const override { return true; }
    // The base copy, then every setting, the eight texts, the pictograms (the same catalogue
    // entries) and all nine fonts.
    void Assign(const TFeldBasis& source) override;

    // --- pictograms -------------------------------------------------------------------------
    bool HasSymbol(int id) const;
    // Adds a catalogue entry unless one of the same id is present.
    void AddSymbol(TGHSSymbol* entry);
    void RemoveSymbol(TGHSSymbol* entry);
    // Empties the pictograms.
    void ClearSymbols();
    int PictogramCount() const;
    TGHSSymbol* Pictogram(int index) const;
    // The dialog's picture view: every catalogue entry of the shown kind, in catalogue order,
    // ticked when the block has it.
    void FillPictogramView(TPictureView& view) const;
    // The pictograms of the shown kind (transport labels or GHS pictograms), in id order.
    std::vector<TGHSSymbol*> VisiblePictograms() const;

    // --- drawing ------------------------------------------------------------------------------
    // Background, the layout of the kind and the frame into R (the field rectangle relative to
    // its centre).
    void PaintBlock(TGPGraphics& graphics, const TGPRectF& rect);
    // The layout of the kind into R (inside the frame) on a target.
    void LayoutBlock(const TGPRectF& rect, IGHSBlockTarget& target) const;
    // A statement memo expanded and laid out as glyph paths (one marker group a character) into
    // the rectangle, top left, with the font; the laid-out height. Breaks at carriage returns,
    // blanks, after "-" and "/", and at the break marks, where a hyphen is drawn.
    float LayoutStatementText(const QString& memo, const TFontInfo& font, const TGPRectF& rect, TGPGraphicsPath& path);
    // The statement memo drawn: laid out into the rectangle deflated by the text margin and
    // filled in the font's colour; the laid-out height + 2 x the margin.
    float DrawStatementText(TGPGraphics& graphics, const QString& memo, const TFontInfo& font, const TGPRectF& rect);
    // The rectangle the background and the frame stroke use: R deflated by half the frame width.
    TGPRectF FrameRect(const TGPRectF& rect) const;

    // --- settings (the dialog writes them directly) --------------------------------------------
    std::uint8_t LayoutKind = 0;  // 0 simple, 1 to 4 the divisions A to D
    std::uint8_t SignalWord = 0;  // 0 none, 1 "Achtung", 2 "Gefahr"
    int SignalWordAlign = 1;      // 0 left, 1 centre, 2 right
    bool TransportKind = false;   // the block shows the transport labels
    std::uint8_t Arrangement = 0; // 0 each alone, 1 tiled from three, 2 a square from four
    float AreaShare = 0.4f;       // of the width (kinds 1, 2) or height (kinds 3, 4)
    std::uint8_t SizeMode = 0;    // 0 optimal, 1 relative, 2 fixed
    float FixedSize = 300;        // the side of the diamond
    float RelativeSize = 0.067f;  // fraction of the field area
    float MinSize = 100;
    float MaxSize = 500;
    float EdgeDistance = 10;
    QString SimpleText;
    QString ProductName;
    QString Subtitle;
    QString Quantity;
    QString Company;
    QString ExtraText;
    QString HStatements;
    QString PStatements;
    bool ShowHHeading = false;
    bool ShowPHeading = false;
    bool ShowSeparator = false;
    TFontInfo TextFont;
    TFontInfo ProductNameFont;
    TFontInfo SubtitleFont;
    TFontInfo SignalWordFont;
    TFontInfo QuantityFont;
    TFontInfo CompanyFont;
    TFontInfo ExtraTextFont;
    TFontInfo HStatementFont;
    TFontInfo PStatementFont;
    bool FrameOn = true;
    ARGB FrameColour = 0xFF000000;
    float FrameWidth = 2;
    bool RoundCorners = false; // only while FrameOn
    bool InnerLines = true;
    ARGB InnerLineColour = 0xFF808080;
    float InnerLineWidth = 1;
    ARGB FillColour = 0xFFFFFFFF;

private:
    std::unique_ptr<TObjPool<TGHSSymbol>> FPictograms; // sorted by id, not owning
    std::unique_ptr<TGHSSymbol> FKey;
    std::unique_ptr<TGPBlockText> FStatementLayouter;
    // The glyphs of the statement being drawn, its memory kept from paint to paint.
    std::unique_ptr<TGPGraphicsPath> FStatementPath;
    TLogFont FLayouterFont;
    bool FLayouterFontSet = false;
};

// A closed rounded rectangle whose corner arcs have the radius min(0.1 x min(w, h), 30).
void RoundedFramePath(TGPGraphicsPath& path, const TGPRectF& rect);
float RoundedFrameRadius(const TGPRectF& rect);
