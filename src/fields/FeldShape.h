#pragma once
// TFeldShape, the shape field (type 19, file tag 0xFF12, "Shape"): one outline of the shape
// catalogue (shapes/GdiPExtPolygons.h) drawn with the area field's outline and fill, with a text
// of the text base (fields/FeldTextBasis.h) laid into the shape's text rectangle, filling the
// shape (text mode 7) or bent into the shape's envelope (text mode 8).
//
// A new field shows shape 22 (the wave-sided rectangle) with a coral outline of width 3 and a
// horizontal violet gradient. A second outline (shape 19, the ellipse, with a line and a fill of
// its own and two flags) is kept, copied, stored and prepared for saving with the field; no
// drawing uses it.
//
// Painting (drawing rectangle R, w the line width while the outline is on, else 0): the outline
// path is the shape in R shrunk by w / 2, the fill path its outer boundary widened by w, the text
// path its inner boundary at w plus the inner margin. The area is filled inside the fill path and
// stroked (PaintArea, also the text effects' background painter, so that the text fill
// "Feldhintergrund" paints the area itself with the letters cut out); the text is laid out in the
// shape's text rectangle of R shrunk by the line's width and the margin, clipped to the fill and
// the text paths. In text mode 8 a shape with a text envelope bends the laid-out text into its
// borders; without an envelope, or when the bend fails, the text is drawn as in the other modes.
//
// Text rectangle editing (not in text mode 7): PaintShapeEditor draws the editing rectangle (R
// shrunk by the line's width), the shape's text rectangle in it and the text clipped to it; the
// layout window then grabs an edge with TextRectMouseDown, asks TextRectHitTest for the cursor
// (a Qt::CursorShape) and drags the edge with TextRectMouseMove.
//
// Record (after the text base record): the shape record, Boolean second outline on, the second
// shape record, Boolean second outline flag, the second line and the second fill (its active
// flag at the start). Reading calls SizeChanged.
#include "fields/FeldTextBasis.h"

#include "platform/gdiplus/GpPath.h"

#include <memory>

class TGPExtPolygons;

// The shapes of a new field.
constexpr int DefaultShapeNumber = 22;
constexpr int DefaultSecondShapeNumber = 19;

class TFeldShape : public TFeldTextBasis {
public:
    TFeldShape(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldShape() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    // --- overrides ---------------------------------------------------------------------------------
    // With the shadow on: the shadow of the shape in the drawing rectangle.
    void PaintShadow(TGPGraphics& graphics) override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    // True unless the text fills the shape (text mode 7).
    bool CanEditShape() const override;
    void PaintShapeEditor(TGPGraphics& graphics, bool showText, double zoom) override;
    // For a selected field: the text base's outline, then the shape in the field rectangle,
    // turned with the field, dotted green, exclusive-or.
    void DrawEditOutline(bool rebuild = false) override;
    bool TextRectMouseDown(const TPoint& point) override;
    int TextRectHitTest(const TPoint& point) override;
    void TextRectMouseMove(const TPoint& point) override;
    void Paint(TGPGraphics& graphics) override;
    // Empties the fill and text paths.
    void SizeChanged() override;
    void PrepareSave() override;
    void Assign(const TFeldBasis& source) override;
    // False while the text fill is "Feldhintergrund": the text effects paint the area then.
    bool PaintsArea() const override;

    // Fill and outline of the shape as the last paint built it, turned by the angle (degrees).
    void PaintShapeArea(TGPGraphics& graphics, const TGPRectF& rect, float angle) const;

    // --- settings ------------------------------------------------------------------------------------
    TGPExtPolygons& Shape() const { return *FShape; }
    int GetShapeKind() const;
    // Another number rebuilds the shape (and its standard text rectangle while it uses that) and
    // drops the cached glyphs; the current number changes nothing.
    void SetShapeKind(int n);

    bool SecondOutlineOn = false;
    bool SecondOutlineFlag = true;
    TGPExtPolygons& SecondShape() const { return *FSecondShape; }
    TLineInfo& SecondLine() const { return *FSecondLine; }
    TFillInfo& SecondFill() const { return *FSecondFill; }

    // --- the last paint -------------------------------------------------------------------------------
    const TGPGraphicsPath& OutlinePath() const { return FOutlinePath; }
    const TGPGraphicsPath& FillPath() const { return FFillPath; }
    const TGPGraphicsPath& TextPath() const { return FTextPath; }
    const TGPRectF& StrokeRect() const { return FStrokeRect; }

private:
    // Outline, fill and text paths of the shape in the drawing rectangle.
    void BuildPaths(const TGPRectF& r);
    // The glyphs, clipped and (in mode 8) bent into the shape; R the drawing rectangle.
    void PaintShapeText(TGPGraphics& graphics, const TGPRectF& r);
    // The shape's text rectangle in r less the inner margin; a rectangle narrower or lower than
    // twice the margin (the composite shapes without one have (0, 0, 0, 0)) shrinks to its
    // centre line, never to a negative size.
    TGPRectF MarginedTextRect(const TGPRectF& r) const;

    std::unique_ptr<TGPExtPolygons> FShape;
    std::unique_ptr<TGPExtPolygons> FSecondShape;
    std::unique_ptr<TLineInfo> FSecondLine;
    std::unique_ptr<TFillInfo> FSecondFill;
    TGPGraphicsPath FOutlinePath;
    TGPGraphicsPath FFillPath;
    TGPGraphicsPath FTextPath;
    TGPRectF FStrokeRect{0, 0, 0, 0};
};
