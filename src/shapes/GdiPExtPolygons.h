#pragma once
// The shape of a shape field: a shape number of the catalogue (1 to 411), the user's adjustment
// values, the outlines the number produced, and the field's text rectangle.
//
// Contract for the shape field:
// - Build: TGPExtPolygons(n) makes shape n with the default values (20 % each, equal values on)
//   and takes its standard text rectangle. To change the number of an existing shape: Clear,
//   SetShapeType(n), then SetStandardTextRect while UsesStandardTextRect() (SetShapeType on a
//   shape that still has outlines adds to them and resets the number to 0).
// - Adjust: SetEqualValues, SetEqualValue, SetValue1 to SetValue4 (percent) store the value and
//   reshape the current outline when the value is in force; GetAdjustKind says which values a
//   dialog offers (0: none).
// - Draw: BuildPath puts every outline into a path, stretched into a rectangle (no aspect
//   correction), with the alternate fill rule, so pieces of composite shapes make holes where
//   they overlap. WidenPathFirst gives the outer boundary of the widened outline (what the fill
//   covers when the outline is stroked at that width), WidenPathSecond the inner one (where the
//   text may go); both want the BuildPath result in the stroke rectangle.
// - Text: GetTextRect maps the text rectangle (fractions of the field) into a rectangle. In text
//   mode 8 the field asks HasTextEnvelope and bends its laid-out text with WarpTextPath; a false
//   answer means: draw the text unwarped.
// - Text rectangle editing (the text rectangle dialog and the mouse on the layout):
//   SetStandardTextRect, SetTextRectToField, the centring and snapping operations, DrawTextRect,
//   TextRectEdgeAt, TextRectCursor and DragTextRectEdge.
// - Copy and store: Assign (the standard text rectangle switch is not copied), WriteToWriter and
//   ReadFromReader (the shape record; no tag, no version; reading never rebuilds from the number
//   and replaces the shape only when the whole record could be read).
//
// Shape record: number (Integer), equal value, values 1 to 4 (Floats), equal-values switch
// (Boolean), text rectangle X, Y, Width, Height (Floats), standard text rectangle switch
// (Boolean), outline count (Integer) and the outlines (GdiPExtPolygon.h). After reading, the last
// outline is the current one and every outline's fractions follow the stored values.
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpTypes.h"
#include "shapes/GdiPExtPolygon.h"

#include <QImage>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TGPGraphics;
class TReader;
class TWriter;

// Default adjustment value in percent.
constexpr float DefaultShapeValue = 20;
// Tolerance of the text rectangle's edges for the mouse, in drawing units.
constexpr float TextRectEdgeTolerance = 3;
// The narrowest and lowest text rectangle a drag leaves, as a fraction of the field.
constexpr float MinTextRectFraction = 0.1f;

// The edge of the text rectangle a mouse press grabbed.
enum TTextRectEdge : std::uint8_t { edNone = 0, edLeft = 1, edTop = 2, edRight = 3, edBottom = 4 };

class TGPExtPolygons {
public:
    // Empty: number 0, no outlines, values 20, equal values on, standard text rectangle on,
    // text rectangle (0, 0, 0, 0).
    TGPExtPolygons();
    // Shape n, its text rectangle the standard one.
    explicit TGPExtPolygons(int n);
    ~TGPExtPolygons();
    TGPExtPolygons(const TGPExtPolygons&) = delete;
    TGPExtPolygons& operator=(const TGPExtPolygons&) = delete;

    // Frees the outlines; number and values stay.
    void Clear();
    // Builds shape n (see the contract): a composite number runs its composite builder (the
    // rectangle while the composite catalogue is not there), any other number one outline made
    // by TGPExtPolygon::CreateShape with the values in force. The new outline is the current one.
    void SetShapeType(int n);

    int ShapeNumber() const { return FShapeNumber; }
    int OutlineCount() const { return int(FOutlines.size()); }
    // Index 0 .. OutlineCount() - 1; another raises std::out_of_range.
    TGPExtPolygon* Outlines(int index) const { return FOutlines.at(size_t(index)).get(); }
    TGPExtPolygon* CurrentOutline() const { return FCurrent; }
    // Makes the outline current (nullptr: none) and steps the selection mode.
    void SelectOutline(TGPExtPolygon* outline);
    std::uint8_t SelectionMode() const { return FSelectionMode; }
    // Makes the outline current without marking it selected (composite builders, outline by
    // outline; SetShapeType marks the last one afterwards).
    void SetCurrentOutline(TGPExtPolygon* outline) { FCurrent = outline; }
    // Appends an outline made for this shape (composite builders); this shape becomes its owner.
    TGPExtPolygon* AddOutline(std::unique_ptr<TGPExtPolygon> outline);
    float Scale() const { return FScale; }

    // Called with the shape and 0 when SetShapeType resets a number that was not 0.
    std::function<void(TGPExtPolygons& shape, int number)> OnChange;

    // --- adjustment values (percent) -----------------------------------------------------------
    float EqualValue() const { return FEqualValue; }
    float Value(int k) const { return FValues.at(size_t(k - 1)); }
    bool EqualValues() const { return FEqualValues; }
    void SetEqualValue(float x);
    void SetValue1(float x) { SetValue(1, x); }
    void SetValue2(float x) { SetValue(2, x); }
    void SetValue3(float x) { SetValue(3, x); }
    void SetValue4(float x) { SetValue(4, x); }
    void SetEqualValues(bool on);
    // 7 four corners, 4 top-left and bottom-right, 5 top-right and bottom-left, 2 left and right,
    // 3 top and bottom, 6 four sides, 0 none.
    int GetAdjustKind() const;

    // --- drawing -------------------------------------------------------------------------------
    bool HasTextEnvelope() const;
    void BuildPath(TGPGraphicsPath& path, const TGPRectF& rect) const;
    void WidenPathFirst(const TGPGraphicsPath& source, TGPGraphicsPath& destination, float width,
                        const TGPRectF& rect) const;
    // Empty when the line leaves no inner boundary.
    void WidenPathSecond(const TGPGraphicsPath& source, TGPGraphicsPath& destination, float width,
                         const TGPRectF& rect) const;
    bool WarpTextPath(const TGPRectF& rect, const TGPGraphicsPath& source, TGPGraphicsPath& destination) const;
    // A W x H picture (24 bits per pixel) of every outline, each point (x, y) at (x·W, y·H),
    // filled with the shared solid brush on white, anti-aliased, with the alternate fill rule;
    // no outline is stroked (PolygonBitmaps.cpp).
    QImage MakeThumbnail(int W, int H) const;

    // --- text rectangle ------------------------------------------------------------------------
    const TGPRectF& TextRect() const { return FTextRect; }
    void SetTextRect(const TGPRectF& rect) { FTextRect = rect; }
    bool UsesStandardTextRect() const { return FStandardTextRect; }
    void SetUsesStandardTextRect(bool on) { FStandardTextRect = on; }
    // (tx·W + X0, ty·H + Y0, tw·W, th·H) of the field rectangle (X0, Y0, W, H).
    TGPRectF GetTextRect(const TGPRectF& field) const;
    // The first outline's text rectangle; (0, 0, 0, 0) without outlines.
    TGPRectF GetStandardTextRect() const;
    // Text := standard, switch on.
    void SetStandardTextRect();
    // The others switch it off.
    void SetTextRectToField();
    void CenterTextRect();
    void HCenterTextRect();
    void VCenterTextRect();
    void SnapTextRectLeft();
    void SnapTextRectTop();
    void SnapTextRectRight();
    void SnapTextRectBottom();

    // Outlines GetTextRect(rect) in red, width 1, and keeps it for the mouse tests.
    void DrawTextRect(TGPGraphics& graphics, const TGPRectF& rect);
    const TGPRectF& ScreenTextRect() const { return FScreenTextRect; }
    void SetScreenTextRect(const TGPRectF& rect) { FScreenTextRect = rect; }
    // Grabs the edge of the screen text rectangle within 3 units of the point (the top or bottom
    // edge wins near a corner); answers whether one was grabbed.
    bool TextRectEdgeAt(float x, float y);
    TTextRectEdge GrabbedEdge() const { return FGrabbedEdge; }
    // The horizontal split cursor over the left or right edge, else the vertical split cursor
    // over the top or bottom edge, else the arrow.
    Qt::CursorShape TextRectCursor(float x, float y) const;
    // The grabbed edge follows the point of the rectangle (the field as drawn), staying inside
    // the field and leaving the text rectangle at least 0.1 wide and high.
    void DragTextRectEdge(const TGPRectF& rect, float x, float y);

    // --- copy and record -----------------------------------------------------------------------
    void Assign(const TGPExtPolygons& source);
    void WriteToWriter(TWriter& writer) const;
    void ReadFromReader(TReader& reader);

private:
    void SetValue(int k, float x);
    TGPExtPolygon* AppendOutline(std::unique_ptr<TGPExtPolygon> outline);

    std::uint16_t FShapeNumber = 0;
    float FEqualValue = DefaultShapeValue;
    std::array<float, 4> FValues{DefaultShapeValue, DefaultShapeValue, DefaultShapeValue, DefaultShapeValue};
    bool FEqualValues = true;
    std::vector<std::unique_ptr<TGPExtPolygon>> FOutlines;
    TGPRectF FTextRect;
    bool FStandardTextRect = true;
    std::uint8_t FSelectionMode = 0;
    TGPExtPolygon* FCurrent = nullptr;
    float FScale = 1;
    TGPRectF FScreenTextRect;
    TTextRectEdge FGrabbedEdge = edNone;
};
