#pragma once
// TFeldGrafikText, the graphic-text field (type 20, file tag 0xFF13, "Grafiktext"): an area field
// (fields/FeldFlaeche.h) that draws a text with the glyph pictures of a graphic font
// (fields/graphictext/GraphicFont.h), rotatable, its fill and outline off when new.
//
// Layout by the text layout's mode (text/TextInfo.h): a text holding a CR is laid out in lines
// whatever the mode; otherwise mode 4 stacks the characters one per line, mode 6 runs them along
// the layout's curve (made for the content rectangle with a margin of half the character height;
// the horizontal alignment code picks from the start, centred or towards the end), and every
// other mode lays out lines (horizontal alignment code 0 left, 1 centre, 2 right; vertical 0 top,
// 1 middle, 2 bottom). Modes 1 to 3 then turn the laid-out text about the field's centre by the
// layout's rotation, inside the unturned clip of the content rectangle. With "Zeichen einzeln
// drehen" the rotation list is added glyph by glyph (round and round), then with "Zeichen einzeln
// verschieben" the offset list. The content rectangle is the field's shrunk by the outline while
// it is on, then by the inner margin.
//
// The layout is kept (LayoutCache) and reused by every paint, on screen and in print, until
// ResetTextCache: every setter below resets it, the field base resets it after a turn and a
// geometry edit, and Assign resets it; a paint for another content size or after the font's
// glyphs changed lays out again as well. A blank text (spaces and control characters only) or no
// font draws nothing, and so does a text whose characters the font lacks.
//
// Record (after the area record of TFeldFlaeche, without its tag), no version branches: String
// text, String font name (empty without a font), Float character height, Float line spacing, the
// text layout record, Boolean rotate characters, Float largest random rotation, the rotations
// (Integer count, a Float each), Boolean offset characters, Floats largest horizontal and vertical
// offset, the offsets (Integer count, x and y Floats each). Reading looks the font name up in the
// pool (GraphicFontsPool.h); a name the pool lacks is put to ChooseMissingGraphicFontProc with the
// field's text (the same record serves documents, undo and the field clipboard, so the question
// can come up there too), and its answer becomes the font; without the procedure the field keeps
// no font. An empty name keeps the font the field had (a new field: the pool's first). Lengths
// that are not numbers or negative read as 0, beyond 100 m as 100 m; other values that are not
// numbers read as their defaults; list counts beyond the data raise the stream's read error.
//
// Text-path editing (mode 6 with the free curve or a Bézier curve) as in the text fields: the hit
// test answers 202 to 205 (fields/FeldTextBasis.h), handles are hit within 50 units divided by the
// view's zoom, and the editor draws the glyphs along the curve without caching them. While
// selected, the field shows the rectangles of its placed glyphs as a green dotted outline drawn
// with NOT-XOR on the view.
#include "fields/FeldFlaeche.h"
#include "fields/graphictext/GraphicFont.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TGPGraphicsPath;
class TTextInfo;

// Asks for a font in place of a missing one (the name the record gave, the field's text);
// answers the font chosen or none. The program sets it to the chooser dialog
// (fields/graphictext/GraphicFontDlg.h); tests and fuzzing set their own.
using TChooseMissingGraphicFontProc = std::function<TGraphicFont*(const QString& name, const QString& text)>;
extern TChooseMissingGraphicFontProc ChooseMissingGraphicFontProc;

class TFeldGrafikText : public TFeldFlaeche {
public:
    // A new field with the pool's first font (or none), 20 mm characters, line spacing 10 %,
    // rotations (-5, 5) and offsets (0, 2), (0, -2), both off.
    TFeldGrafikText(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldGrafikText() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    // --- overrides ---------------------------------------------------------------------------------
    bool CanEditTextPath() const override;
    void PaintTextPathEditor(TGPGraphics& graphics, bool showText, double zoom) override;
    void DrawEditOutline(bool rebuild = false) override;
    bool TextPathMouseDown(const TPoint& point, bool add, bool remove) override;
    int TextPathHitTest(const TPoint& point, bool add, bool remove) override;
    void TextPathMouseMove(const TPoint& point) override;
    void AlignLeft(bool alsoText) override;
    void AlignHCenter(bool alsoText) override;
    void AlignRight(bool alsoText) override;
    void AlignTop(bool alsoText) override;
    void AlignVCenter(bool alsoText) override;
    void AlignBottom(bool alsoText) override;
    void Paint(TGPGraphics& graphics) override;
    void ResetTextCache() override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    // The area field's copy, then every stored member (the font by reference); the layout is
    // made again at the next paint.
    void Assign(const TFeldBasis& source) override;

    // Draws the text into the drawing rectangle (in the coordinates BeginPaint set up).
    void DrawContent(TGPGraphics& graphics, const TGPRectF& drawRect);

    // --- settings (each resets the layout) ---------------------------------------------------------
    const QString& GraphicText() const { return FGraphicText; }
    void SetGraphicText(const QString& text);
    TGraphicFont* GraphicFont() const { return FGraphicFont; }
    void SetGraphicFont(TGraphicFont* font);
    float CharHeight() const { return FCharHeight; }
    void SetCharHeight(float height);
    float LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(float percent);
    // The text layout; who changes it calls ResetTextCache.
    TTextInfo& TextLayout() const { return *FTextLayout; }
    bool RotateChars() const { return FRotateChars; }
    void SetRotateChars(bool on);
    float MaxRotation() const { return FMaxRotation; }
    void SetMaxRotation(float degrees) { FMaxRotation = degrees; }
    bool OffsetChars() const { return FOffsetChars; }
    void SetOffsetChars(bool on);
    float MaxOffsetH() const { return FMaxOffsetH; }
    float MaxOffsetV() const { return FMaxOffsetV; }
    void SetMaxOffsets(float horizontal, float vertical);

    // The per-glyph rotations (degrees) and offsets; indexes outside the list change nothing.
    const std::vector<float>& Rotations() const { return FRotations; }
    const std::vector<TGPPointF>& Offsets() const { return FOffsets; }
    void AddRotation(float angle);
    void SetRotationCount(int n);
    void DeleteRotation(int index);
    void InsertRotation(int index, float angle);
    void MoveRotation(int from, int to);
    void SetRotation(int index, float angle);
    void AddOffset(const TGPPointF& offset);
    void SetOffsetCount(int n);
    void DeleteOffset(int index);
    void InsertOffset(const TGPPointF& offset, int index);
    void MoveOffset(int from, int to);
    void SetOffset(int index, const TGPPointF& offset);

    // --- the last layout ------------------------------------------------------------------------------
    // The placed glyphs of the cached layout (none before the first paint).
    const TGraphicTextList* LayoutCache() const { return FLayoutCache.get(); }
    // The rectangles of every placed glyph, relative to the field's centre, unturned.
    const TGPGraphicsPath& GlyphOutline() const { return *FGlyphOutline; }
    const TGPRectF& EditRect() const { return FEditRect; }
    int PathHandle() const { return FPathHandle; }

private:
    // The content rectangle of the drawing rectangle.
    TGPRectF ContentRect(const TGPRectF& drawRect) const;
    // The layout of the text for the content rectangle, with the variations applied.
    TGraphicTextList BuildLayout(const TGPRectF& content) const;
    void AlignText(bool horizontal, int code);
    bool TextIsBlank() const;
    double ViewZoom() const;

    QString FGraphicText;
    TGraphicFont* FGraphicFont = nullptr;
    float FCharHeight = 200;
    float FLineSpacing = 10;
    std::unique_ptr<TTextInfo> FTextLayout;
    bool FRotateChars = false;
    float FMaxRotation = 10;
    std::vector<float> FRotations{-5, 5};
    bool FOffsetChars = false;
    float FMaxOffsetH = 9.9f;
    float FMaxOffsetV = 9.9f;
    std::vector<TGPPointF> FOffsets{{0, 2}, {0, -2}};

    std::unique_ptr<TGraphicTextList> FLayoutCache;
    TGPRectF FLayoutRect{0, 0, 0, 0}; // the content rectangle the cache was made for
    const TGraphicFont* FLayoutFont = nullptr;
    int FLayoutFontRevision = 0;
    TGPRectF FEditRect{0, 0, 0, 0};
    std::unique_ptr<TGPGraphicsPath> FGlyphOutline;
    int FPathHandle = -2;
};
