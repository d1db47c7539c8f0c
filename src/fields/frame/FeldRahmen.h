#pragma once
// TFeldRahmen, the decorative frame field (type 10, file tag 0xFF09): a frame drawn along the
// inside of the field rectangle, with an optional inner fill and picture. Five kinds:
//   0 "Linien-Rahmen"  nested outline rows with shaped corners (FrameElements.h),
//   1 "Bilder-Rahmen"  a band of four mitred trapezoids, coloured or textured, optionally bevelled,
//   2 "Symbol-Rahmen"  rows of symbols along the sides: a character of a symbol font or a metafile,
//   3 "Muster-Rahmen"  nested rows of a repeated wave, in one colour or a colour sequence,
//   4 "Schmuck-Rahmen" nothing: the whole rectangle is the inner area.
// Every kind keeps its settings in the field while another kind is active, but only the active
// kind's settings are stored; a reader keeps the defaults of the others.
//
// Record (after the tag and the common field record): Integer kind, the fill record, the picture
// record (without vignette), Boolean show picture, Boolean fit to picture, Integer horizontal and
// vertical alignment, Boolean fill inner, then the active kind's data:
//   0: Integer n; n rows of Integer colour, thickness, gap, corner style, corner size, alpha;
//   1: Integer bevel, band width, band fill, band colour, String texture name;
//   2: Integer symbol kind; Boolean True, String face, Integer size, Integer colour, Char character;
//      the horizontal and the vertical graphic (Boolean False, or Boolean True, the metafile as a
//      binary block 0x0A + 32-bit length + its bytes exactly as stored, Integer height, Integer
//      width); Boolean turn, Integer distance, Boolean fixed, Integer variation, Integer minimum;
//   3: Integer n; n pattern rows (TRMusterInfo below, each with its colour list);
//   4 and unknown kinds: nothing.
// Records below minor version 13 keep an older fill of their own (fill kind, blend of version 2
// below minor 10 else 3, texture name, hatch above minor 9), the picture flags only above major
// version 7 (before, an old picture fill shows the picture), line rows without alpha below
// minor 10 (opaque) and pattern rows only above minor 8.
//
// Untrusted records: counts are checked against the stream before anything is allocated, and a
// negative count or one the stream cannot hold raises the stream's read error. Values are kept as
// read (so that a record writes back byte for byte) and brought within the frame dialog's ranges
// where they are used (the Bounded… helpers): no file asks for millions of repeats.
//
// Painting (FeldRahmenPaint.cpp, FramePatterns.cpp, FrameSymbols.cpp) runs in the field's own
// coordinates (origin at the field centre, tenths of a millimetre) and leaves the area inside the
// frame of kinds 0, 1, 2 and 4 in InnerRect, which is neither stored nor copied.
#include "document/FeldBasis.h"
#include "drawing/ColorStuff.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TBild;
class TFillInfo;
class TGPBitmap;
class TGPGraphics;
struct TFrameView;

// The kinds and their type names.
enum TRahmenArt : std::uint8_t { raLinien = 0, raBilder = 1, raSymbole = 2, raMuster = 3, raSchmuck = 4 };
constexpr int FrameKindCount = 5;
// "Linien-Rahmen" … "Schmuck-Rahmen"; empty for any other kind.
QString FrameKindName(int kind);

// The size variations of symbol frames.
enum TRahmenSymbolVariation : std::uint8_t {
    rsvGleich = 0,
    rsvIKleiner = 1,
    rsvIGroesser = 2,
    rsvWKleiner = 3,
    rsvWGroesser = 4,
    rsvKleiner = 5,
    rsvGroesser = 6,
};

// One line row of a line frame (row 0 is the outermost). Lengths in tenths of a millimetre.
struct TRLinienInfo {
    TColor Colour = 0;
    std::uint8_t Alpha = 255;
    std::int32_t Thickness = 0;
    std::int32_t Gap = 0;         // to the next inner row
    std::uint8_t CornerStyle = 0; // 0..16
    std::int32_t CornerSize = 0;
    bool operator==(const TRLinienInfo&) const = default;
};
using TRLinienInfos = std::vector<TRLinienInfo>;

// The row within the dialog's ranges: thickness 1..50, gap 0..100, corner size 10..500.
TRLinienInfo BoundedLineRow(const TRLinienInfo& row);

using TColors = std::vector<TColor>;

// One pattern row of a pattern frame. Lengths in tenths of a millimetre, pieces in percent of
// the pattern length.
struct TRMusterInfo {
    std::uint8_t PatternType = 0; // 0 out/in, 1 in/out, 2 both out, 3 both in, others straight
    TColor Colour = 0x008000;
    std::int32_t Thickness = 2;
    std::int32_t Gap = 50;
    bool Dynamic = false;
    std::int32_t OuterHeight = 25;
    std::int32_t InnerHeight = 25;
    std::int32_t PatternLength = 100;
    std::array<std::int32_t, 8> PartPercent{12, 0, 25, 0, 25, 0, 25, 0}; // A..H
    std::int32_t RestPercent = 13;                                       // I; stored, not drawn
    std::array<std::uint8_t, 4> Slopes{0, 0, 0, 0};                      // of B, D, F, H: 0..10
    bool Gradient = false;
    bool Oscillating = true;
    TColors Colours{0x0000FF, 0x00FFFF, 0x008000};
    std::int32_t ColourDistance = 100;
    bool operator==(const TRMusterInfo&) const = default;
};
using TRMusterInfos = std::vector<TRMusterInfo>;

// The row within the dialog's ranges: thickness 1..20, gap 0..100, heights 0..100, length
// 10..500, A 0..50, B, D, F, H -90..150, C, E, G -50..70, slopes 0..10, colour distance 10..500.
TRMusterInfo BoundedPatternRow(const TRMusterInfo& row);

// The character symbol of a symbol frame.
struct TRahmenZeichen {
    QString FaceName = QStringLiteral("Wingdings");
    std::int32_t Size = 20; // points
    TColor Colour = 0;
    std::uint8_t Char = '!'; // the code of the character in the face
    bool operator==(const TRahmenZeichen&) const = default;
};

// A symbol graphic: the metafile's bytes (an enhanced metafile or a placeable Windows metafile,
// kept exactly as stored) and the cell size of one symbol.
class TRSMetaInfo {
public:
    TRSMetaInfo(const QByteArray& metafile, std::int32_t height, std::int32_t width)
        : Metafile(metafile), Height(height), Width(width)
    {
    }
    static std::unique_ptr<TRSMetaInfo> CreateCopy(const TRSMetaInfo& source);
    // After the leading Boolean True: the binary block, Integer height, Integer width.
    static std::unique_ptr<TRSMetaInfo> CreateFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

    QByteArray Metafile;
    std::int32_t Height;
    std::int32_t Width;
};

class TFeldRahmen : public TFeldBasis {
public:
    // A frame with every default: three line rows (blue 0.2 mm, red 0.4 mm, blue 0.2 mm), one
    // green pattern row, a silver raised band of 5 mm, "Wingdings" 20 pt "!" symbols.
    TFeldRahmen(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldRahmen() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    // The kind's name; empty for an unknown kind.
    QString GetTypeName() const override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    bool HasFill() const override;
    // The file becomes a picture fill, switched on.
    void SetFillPicture(const QString& fileName) override;
    // Draft view: the type name; otherwise the frame (PaintFrame).
    void Paint(TGPGraphics& graphics) override;
    void PrepareSave() override;
    // Every setting of another frame; graphics, colour lists and the font record deep.
    // InnerRect is not copied.
    void Assign(const TFeldBasis& source) override;

    // The record read by nested readers.
    void ReadNested(TReader& reader) { ReadFromReader(reader); }
    // Adds the face the symbol font resolves to (once) to the list; done for every kind.
    void CollectFonts(QStringList& fonts) const;

    // --- what the frame dialog uses --------------------------------------------------------------
    // +1 appends a zeroed row, -1 drops the last one; other deltas by as many rows.
    void ResizeLinienInfos(int delta);
    void ResizeMusterInfos(int delta);
    // A name the texture pool does not know is dropped (TextureName empty, no image).
    void SetTextureName(const QString& name);
    // The graphic of the horizontal (vertical) sides becomes a copy of the metafile bytes.
    void SetSymbolGrafikH(const QByteArray& metafile, std::int32_t width, std::int32_t height);
    void SetSymbolGrafikV(const QByteArray& metafile, std::int32_t width, std::int32_t height);
    void ClearSymbolGrafikV() { SymbolGraphicV.reset(); }

    // --- painting ---------------------------------------------------------------------------------
    // Fits the rectangle to the picture when asked, then the painter of the kind.
    void PaintFrame(TGPGraphics& graphics, const TGPRectF& rect);
    // The fill, then the picture when shown, into the rectangle.
    void PaintInner(TGPGraphics& graphics, const TGPRectF& rect) const;
    // The rectangle the frame is drawn into after fitting it to the picture (unchanged unless
    // the picture is shown and fitted and the kind is not 2).
    TGPRectF FittedRect(const TGPRectF& rect) const;
    const TGPRectF& InnerRect() const { return FInnerRect; }
    // How many rows the last paint of a line or pattern frame drew: rows in a frame already
    // shrunk to nothing and rows wholly outside what the graphics shows are passed over (the
    // record keeps them all).
    int PaintedRows() const { return FPaintedRows; }

    std::uint8_t Kind = raLinien;
    bool FillInner = false;
    bool ShowPicture = false;
    bool FitToPicture = false;
    std::uint8_t PictureHAlign = 1; // 0 left, 1 centre, 2 right
    std::uint8_t PictureVAlign = 1; // 0 top, 1 centre, 2 bottom
    TRLinienInfos LineRows;
    TRMusterInfos PatternRows;
    std::uint8_t BevelStyle = 1; // 0 "flach", 1 "erhoben", 2 "vertieft"
    std::int32_t BandWidth = 50;
    std::uint8_t BandFill = 1; // 0 none, 1 colour, 2 texture
    TColor BandColour = 0xC0C0C0;
    std::uint8_t SymbolKind = 0; // 0 character, 1 graphic
    TRahmenZeichen SymbolFont;
    std::unique_ptr<TRSMetaInfo> SymbolGraphicH;
    std::unique_ptr<TRSMetaInfo> SymbolGraphicV;
    bool TurnSymbols = true;
    std::int32_t SymbolDistance = 5;
    bool FixedDistance = false;
    std::uint8_t SizeVariation = rsvGleich;
    std::int32_t MinSizePercent = 50;

    TFillInfo& Fill() const { return *FFill; }
    TBild& Picture() const { return *FPicture; }
    const QString& TextureName() const { return FTextureName; }
    // The pooled texture of TextureName; not owned.
    const TGPBitmap* TextureImage() const { return FTextureImage; }

private:
    void ReadOldRecord(TReader& reader);
    void ReadKindData(TReader& reader, bool withAlpha, bool withPatterns);
    void WriteKindData(TWriter& writer) const;

    // The painters of the kinds; each but the pattern painter sets FInnerRect.
    void PaintLines(TGPGraphics& graphics, const TGPRectF& rect);
    void PaintPictureBand(TGPGraphics& graphics, const TGPRectF& rect);
    void PaintSymbols(TGPGraphics& graphics, const TGPRectF& rect);
    void PaintPatterns(TGPGraphics& graphics, const TGPRectF& rect);
    void PaintOrnament(const TGPRectF& rect);
    void PaintCharSymbols(TGPGraphics& graphics, const TGPRectF& rect);
    void PaintGraphicSymbols(TGPGraphics& graphics, const TGPRectF& rect);
    // The band of kind 1's pieces: the texture, the colour or nothing.
    void FillBand(TGPGraphics& graphics, const std::array<std::array<TGPPointF, 4>, 4>& pieces) const;
    // One pattern row in its colour sequence into the rectangle; false when the row has no
    // whole cycle and is left out.
    bool PaintPatternRowColours(TGPGraphics& graphics, const TRMusterInfo& row, const TGPRectF& rect,
                                const TFrameView& view) const;

    std::unique_ptr<TFillInfo> FFill;
    std::unique_ptr<TBild> FPicture;
    QString FTextureName;
    const TGPBitmap* FTextureImage = nullptr;
    TGPRectF FInnerRect;
    int FPaintedRows = 0;
};

// The three rows of a new frame and the one pattern row.
TRLinienInfos DefaultLineRows();
TRMusterInfos DefaultPatternRows();
