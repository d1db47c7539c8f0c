#pragma once
// TFeldTextBasis, the base of the fields that carry a text laid out as glyph outlines (the text
// field, the form field and the shape field). It is an area field (fields/FeldFlaeche.h) with
// no type and no file tag of its own, and adds the text with its font, its effects and its
// layout (text/FontInfo.h, text/SchriftInfo.h, text/TextInfo.h), the inner margin, and the
// editing of the text's baseline curve on the layout window.
//
// Font. The field keeps a font of its own, copied from its area's font when it is made in an
// area; while "use area font" is on (the default) the text takes the area's current font.
//
// Glyph cache. The laid-out glyphs are kept between paints and rebuilt only after
// ResetTextCache. The field base calls it after a turn and at the end of each geometry edit; the
// owners of the field (the field list, the property dialogs) call it after every change of text,
// font, effects or layout; Assign drops it, as the copied settings replace those it was laid out
// for. A text that is empty or blank builds nothing and draws nothing.
// Glyphs are built and drawn only on the program's drawing contexts (TMyGraphics), which every
// paint of the program uses: their text measurement needs the context's millimetres per pixel.
// Glyphs built on a printer or PDF page (which keep the text as text, text/SchriftInfo.h) are
// built anew before the field paints on a screen; those built on a screen serve printing too,
// so a text without placeholders is laid out once for a whole print job.
//
// Record (after the area record): the font, Boolean use area font, the effects, String text,
// Float inner margin (tenths of a millimetre), the layout. The version branches lie inside the
// font, effects and layout readers. A margin that is not a number or negative reads as 0,
// beyond 100 m as 100 m.
//
// Text-path editing. The layout window asks TextPathHitTest for the cursor of a point (202 add
// a point, 203 delete it, 204 move an inner point, 205 move an end point, 0 none), which also
// grabs the handle under the point; TextPathMouseDown then inserts or deletes a point of the
// free curve, and TextPathMouseMove drags the grabbed handle. Handles are hit within 50 sheet
// units divided by the view's zoom (pixels per millimetre).
#include "fields/FeldFlaeche.h"
#include "fields/FieldHelpers.h"

#include <QString>

#include <memory>

class TFontInfo;
class TGPTextCharPaths;
class TMyGraphics;
class TSchriftInfo;
class TTextInfo;

class TFeldTextBasis : public TFeldFlaeche {
public:
    ~TFeldTextBasis() override;

    // --- overrides of the field base --------------------------------------------------------------
    bool CanEditTextPath() const override;
    QString GetContentText() const override { return FText; }
    void PaintTextPathEditor(TGPGraphics& graphics, bool showText, double zoom) override;
    void DrawEditOutline(bool rebuild = false) override;
    bool TextPathMouseDown(const TPoint& point, bool add, bool remove) override;
    int TextPathHitTest(const TPoint& point, bool add, bool remove) override;
    void TextPathMouseMove(const TPoint& point) override;
    // The area field's paint, then the text (or, in the draft view, the type name).
    void Paint(TGPGraphics& graphics) override;
    // Text stays inside the field, but a text background, text that fills a shape and the text
    // of a field of no size do not.
    TGPRectF PaintReach() override;
    void ResetTextCache() override;
    void PrepareSave() override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    void Assign(const TFeldBasis& source) override;

    // Lays out and draws the text into the content rectangle; nothing here.
    virtual void PaintText(TGPGraphics& graphics, const TGPRectF& fieldRect, const TGPRectF& contentRect) {}

    // --- text and settings ---------------------------------------------------------------------------
    const QString& Text() const { return FText; }
    // A changed text is stored, the layout becomes multi-line when it holds a CR, and the tree
    // node is refreshed; the same text again changes nothing.
    void SetText(const QString& text);
    // The area's font while UseAreaFont is on (and the field has an area), else the own font.
    const TFontInfo& GetFont() const;
    TFontInfo& OwnFont() const { return *FFont; }
    bool UseAreaFont() const { return FUseAreaFont; }
    void SetUseAreaFont(bool on) { FUseAreaFont = on; }
    TSchriftInfo& Effects() const { return *FEffects; }
    TTextInfo& Layout() const { return *FLayout; }
    void SetInnerMargin(float margin) { SetMargin(margin); }

    // --- the last layout ------------------------------------------------------------------------------
    const TGPRectF& TextRect() const { return FTextRect; }
    const TGPGraphicsPath& TextOutline() const { return *FTextOutline; }
    bool HasGlyphPaths() const { return FGlyphPaths != nullptr; }
    int GrabbedHandle() const { return FGrabbedHandle; }

protected:
    // A new field of a text-bearing kind (the fill off); the caller sets its own type.
    TFeldTextBasis(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);

    // The record after the area record.
    void ReadTextRecord(TReader& reader);
    void WriteTextRecord(TWriter& writer) const;

    // Builds the glyph paths unless they are cached or the text is blank: with a shape path and
    // the layout's mode 7 the text fills the shape, otherwise it is laid into the text
    // rectangle about the reference point.
    void BuildShapeTextPaths(TGPGraphics& graphics, const TGPGraphicsPath* shapePath);
    // The plain layout of another text than the field's own (a text of data), about the
    // reference point.
    void BuildTextPathsOf(TGPGraphics& graphics, const QString& text);
    // The plain layout with an explicit text angle (degrees); a single-line text of the stacked
    // mode is stacked one character per line first.
    void BuildTextPathsRotated(TGPGraphics& graphics, float angle);
    // Draws the cached glyph paths with the effects.
    void DrawTextPaths(TGPGraphics& graphics, float textAngle, const TGPRectF& fieldRect);

    void SetTextRect(const TGPRectF& rect) { FTextRect = rect; }
    void SetReferencePoint(const TGPPointF& point) { FRefPoint = point; }
    const TGPPointF& ReferencePoint() const { return FRefPoint; }
    TGPRectF& TextBounds() { return FTextBounds; }
    TGPGraphicsPath& TextOutlinePath() { return *FTextOutline; }
    TGPTextCharPaths* GlyphPaths() const { return FGlyphPaths.get(); }
    // The text with leading and trailing blanks removed is empty.
    bool TextIsBlank() const;
    // The drawing context the text engine works with, or none for another kind of context.
    static TMyGraphics* TextGraphics(TGPGraphics& graphics);
    // The view's zoom (pixels per millimetre), 1 without a view.
    double ViewZoom() const;

private:
    // The context to build the glyphs on; none when they are cached, the text is blank (the
    // outline is emptied then) or the context is not the program's.
    TMyGraphics* GraphicsToBuild(TGPGraphics& graphics, bool blank);

    std::unique_ptr<TFontInfo> FFont;
    bool FUseAreaFont = true;
    std::unique_ptr<TSchriftInfo> FEffects;
    QString FText;
    std::unique_ptr<TTextInfo> FLayout;
    TGPRectF FTextRect{0, 0, 0, 0};
    std::unique_ptr<TGPGraphicsPath> FTextOutline;
    std::unique_ptr<TGPTextCharPaths> FGlyphPaths;
    TGPRectF FTextBounds{0, 0, 0, 0};
    TGPPointF FRefPoint{0, 0};
    int FGrabbedHandle = -2;
};
