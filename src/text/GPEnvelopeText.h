#pragma once
// Text as paths of glyph outlines, in the logical units of the selected font (tenths of a
// millimetre for the fonts of labels, whose height is the negative size in tenths of a
// millimetre).
//
// TGPGraphicsText reads each glyph's outline once per font, keeps it in a cache and applies the
// font's kerning pairs when it measures characters or appends them to a path. Every glyph ends
// with a path marker, so one marker group of a text path is one character, and each glyph's
// outline carries the glyph of the installed face it is (platform/gdiplus/GpPath.h), so that
// printers and PDF files get the text as text; the blanks between the words of a line are
// recorded as glyphs without points (AddBlank). Fonts selected by their description are kept
// for the whole run with their kerning pairs and glyphs, shared by every layouter that selects
// the same description: a serial print reads each glyph once per font and size, not per record.
//
// The layouters break a text into lines and align them: TGPBlockText one line below the other
// in a rectangle, TGPEnvelopeText in the horizontal strips that lie inside a closed outline.
// Their result is one path, not drawn text.
//
// Characters are UTF-16 units; the text of labels is single-byte text (Windows-1252) held as
// Unicode. The character U+00A6 marks a place where a word may be broken with a hyphen; it is
// never drawn and takes no width.
#include "base/ObjPool.h"
#include "base/SortList.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdiplus/GpPath.h"

class TGPFont;
class TGPGraphics;

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The kerning pairs of the current font, sorted by first + second × 65536 as one signed
// 32-bit value.
class TETKernings : public TSortList<TKerningPair> {
public:
    TETKernings();
    // Adds all pairs unsorted, then sorts once.
    void SetPairs(const std::vector<TKerningPair>& pairs);
    // The amount of the pair; 0 when absent.
    std::int32_t Amount(char16_t first, char16_t second) const;
};

int CompareKerningPairs(const TKerningPair* a, const TKerningPair* b, std::intptr_t user);

// One cached glyph.
class TGlyphData {
public:
    char16_t Ch = 0;
    TGPGraphicsPath Path; // empty for glyphs without outline (the space)
    TGPPointF BlackBox;   // BlackBoxX, BlackBoxY
    TGPPointF Advance;    // CellIncX, CellIncY
    // For a glyph without outline: the glyph of the installed face it is, placed at the origin
    // (what a text path records for a blank between words); no face when the font has none.
    TGPPathGlyph Blank;
};

int CompareGlyphData(const TGlyphData* a, const TGlyphData* b);

// The glyphs of the current font, sorted by character; at most one entry per character.
class TGPGlyphCache : public TObjPool<TGlyphData> {
public:
    TGPGlyphCache();
    TGlyphData* FindGlyph(char16_t ch) const;

private:
    mutable TGlyphData FKey;
};

// A font as the layouters use it: the font, its kerning pairs and the glyphs read so far.
struct TGPTextFont {
    std::unique_ptr<TGdiFont> Font;
    TETKernings Kernings;
    TGPGlyphCache Cache;
    bool YDown = true;
};

class TGPGraphicsText {
public:
    TGPGraphicsText();
    virtual ~TGPGraphicsText();
    TGPGraphicsText(const TGPGraphicsText&) = delete;
    TGPGraphicsText& operator=(const TGPGraphicsText&) = delete;

    // Selects the font of the description with its kerning pairs and the glyphs read before
    // (the same description selected anywhere before in the run, under the same font
    // configuration, shares them). A font that cannot be made leaves no font selected.
    void SetFont(const TLogFont& logFont, bool yDown = true);
    // The font of a drawing font as the desktop sees it on the graphics: its face and style
    // with the em in device pixels (outline units are then device pixels; on a millimetre
    // context they are world units).
    void SetFontFromGPFont(const TGPGraphics& graphics, const TGPFont& font, bool yDown = true);
    // Selects a font made elsewhere (nullptr: none) with an empty glyph cache and its kerning
    // pairs, for this object alone.
    void SetFontObject(std::unique_ptr<TGdiFont> font, bool yDown = true);

    // The advance of Ch plus the kerning amount of the pair (Prev, Ch).
    float CharWidth(char16_t prev, char16_t ch);
    // Appends Ch's outline moved to the pen, then moves the pen by Ch's advance and the
    // kerning amount of (Ch, Next).
    void AddGlyph(char16_t ch, char16_t next, TGPGraphicsPath& path, TGPPointF& pen);
    // Records Ch, a character without outline (a blank between words), at the pen in the path
    // (TGPGraphicsPath::AddBlankGlyph), so that printers and PDF files get it with the text; the
    // pen does not move. A character with an outline records nothing.
    void AddBlank(char16_t ch, TGPGraphicsPath& path, const TGPPointF& pen);

    TGdiFont* Font() const { return FData->Font.get(); }
    bool HasFont() const { return FData->Font != nullptr; }
    // The text metrics of the font; false (all 0) without a font.
    bool GetTextMetrics(TTextMetric& metrics) const;
    const TETKernings& Kernings() const { return FData->Kernings; }
    const TGPGlyphCache& GlyphCache() const { return FData->Cache; }

protected:
    // The cached glyph of a character, read from the font on a miss.
    TGlyphData* Glyph(char16_t ch);

private:
    TGlyphData* LoadGlyph(char16_t ch);

    std::shared_ptr<TGPTextFont> FData;
};

// --- layouters -------------------------------------------------------------------------------

// Crossing of a text line with an outline: kind 1 the line's top line, 2 its baseline.
struct TPointX {
    float X = 0;
    std::uint8_t Kind = 0;
};

// Crossings sorted by x rounded to the nearest integer; equal rounded values compare equal.
class TPointsX : public TSortList<TPointX> {
public:
    TPointsX();
    void AddPoint(float x, std::uint8_t kind);
};

int ComparePointsX(const TPointX* a, const TPointX* b, std::intptr_t user);

struct TBTStrip {
    float X = 0;
    float Y = 0; // of the pen's baseline
    float Width = 0;
};
using TBTStrips = std::vector<TBTStrip>;

// Horizontal alignments: 0 left, 1 centre, 2 right, 3 justify, 4 fill.
// Vertical alignments: 0 top, 1 centre, 2 bottom.
//
// Break kinds are bit sets: 2 the line may be stretched when it ends here, 4 the character is
// skipped at the start of a line, 8 a hyphen glyph ends a line broken here; 1 is a break the
// layout forces.
namespace BreakKind {
constexpr std::uint8_t None = 0;
constexpr std::uint8_t Forced = 1;
constexpr std::uint8_t AfterHyphen = 3;
constexpr std::uint8_t LineFeed = 4;
constexpr std::uint8_t Return = 5;
constexpr std::uint8_t Space = 7;
constexpr std::uint8_t SoftHyphen = 11;
constexpr std::uint8_t Stretch = 2;
constexpr std::uint8_t Skip = 4;
constexpr std::uint8_t Hyphen = 8;
} // namespace BreakKind

constexpr char16_t SoftHyphenMark = 0xA6;

class TGPBlockText : public TGPGraphicsText {
public:
    TGPBlockText();

    float MinCompression = 0.99f;
    float MaxStretch = 1.02f;
    char16_t HyphenChar = u'-';
    std::uint8_t HorzAlign = 3;

    // The break kind of Ch after Prev (0: none before it).
    virtual std::uint8_t BreakKindOf(char16_t prev, char16_t ch) const;
    // The break kind of the character at the 1-based position of the text.
    virtual std::uint8_t BreakKindAt(const QString& text, int position) const;

    // Lays the text into the rectangle; returns the count of characters consumed. LineHeight
    // and Bounds (of the path) are returned.
    int LayoutText(TGPGraphicsPath& path, const QString& text, float& lineHeight, TGPRectF& bounds,
                   const QString& separator, bool repeat, bool variableWidth, bool descent, std::uint8_t vertAlign,
                   std::uint8_t horzAlign, const TGPRectF& rect);
    int LayoutTextSimple(TGPGraphicsPath& path, const QString& text, std::uint8_t vertAlign, std::uint8_t horzAlign,
                         const TGPRectF& rect);

    // Breaks the text into lines of the width, baselines from startY down by lineHeight.
    int LayoutLines(TGPGraphicsPath& path, const QString& text, bool& hasDescender, const QString& separator,
                    bool repeat, bool variableWidth, float lineHeight, float startY, float maxY, float width);
    // Fills the strips in order.
    int LayoutStrips(TGPGraphicsPath& path, const QString& text, const TBTStrips& strips, const QString& separator,
                     bool repeat, bool variableWidth);

private:
    class TLayoutRun;
    int LayoutCore(TGPGraphicsPath& path, const QString& text, bool& hasDescender, const QString& separator,
                   bool repeat, bool variableWidth, float lineHeight, float startY, float maxY, float width,
                   const TBTStrips* strips);
};

class TGPEnvelopeText : public TGPBlockText {
public:
    // Keeps a copy of the outline flattened with the flatness.
    TGPEnvelopeText(const TGPGraphicsPath& outline, float flatness);

    // Lays the text into the strips of the outline (alignment fill with Fill, else justify);
    // returns the count of characters consumed.
    int LayoutEnvelope(TGPGraphicsPath& path, const QString& text, float& lineHeight, const QString& separator,
                       bool repeat, bool variableWidth, bool fill);
    // The strips of the outline for the current font.
    TBTStrips ComputeStrips() const;
    const TGPGraphicsPath& Outline() const { return FOutline; }

private:
    TGPGraphicsPath FOutline;
};

// Crossings of the outline's segments (closing segments of closed figures included) with the
// horizontal line y, half-open: one end at or above the line, the other below it.
void CollectCrossings(const TGPGraphicsPath& outline, float y, std::uint8_t kind, TPointsX& points);
