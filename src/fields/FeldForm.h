#pragma once
// TFeldForm, the form field (type 6, file tag 0xFF05): one of 19 fixed forms (rectangle,
// rounded and cut rectangles, oval, ellipse, diamond, hexagons, polygon, stars, crosses,
// parallelogram, trapezium, raised and recessed boards, diagonal stripe), drawn with the area
// field's outline and fill, with a text laid into the form. It is a text field
// (fields/FeldTextBasis.h); the outlines of the kinds are in fields/FormOutlines.h.
//
// Painting. The fill is clipped to the form built in the fill rectangle (the drawing rectangle
// shrunk by the line's alignment); the outline strokes the form built in the drawing rectangle
// shrunk by half the line width, and those last paths carry the text and the shadow. With the
// text fill "Feldhintergrund" the letters are cut out of the fill; with an inner margin above 0
// the band between the form and the text region stays filled. The letters are laid out in the
// text region of the finished form. The boards paint four bevels in light and dark colours
// (white and black of alpha 48 when automatic), optional board lines over them and the outline.
//
// Record (after the text base record): Integer kind, Boolean proportional ("Alle Seiten sind
// gleich lang"), Integer rounding, corners, rotation and sharpness, Boolean indentation
// relative, Integer percent, Float frame width, Boolean frame colours automatic, Integer light
// and dark colour, for kind 18 only Integer stripe position, height and value, Boolean board
// lines, Float board line thickness, the board line colour as a zero-extended 64-bit Integer,
// Integer board line dash style, Boolean uniform rounding, Integer horizontal and vertical
// rounding, and the four corner Booleans. Records of minor versions 13 to 22, 3 to 12 and below
// 3 have layouts of their own without the area record in its usual place; in those of minor
// versions 12 and below the board lines give the outline (except for the boards).
#include "drawing/ColorStuff.h"
#include "fields/FeldTextBasis.h"
#include "fields/FormOutlines.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The type name of a kind ("Rechteck" ... "diagonaler Streifen"); empty for other values.
QString FormKindName(int kind);
// The entries of the form dialog's list of kinds, by kind.
const QStringList& FormKindEntries();
// The quarter turns of parallelogram and trapezium (0, 90, 180, 270 degrees).
const QStringList& FormQuarterTurnCaptions();
// The corner the stripe crosses, by position.
const QStringList& StripePositionCaptions();
// The dash styles of the board lines, by style.
const QStringList& BoardLineDashStyleNames();

class TFeldForm : public TFeldTextBasis {
public:
    // A green vertical-gradient rectangle with a red outline of width 3.
    TFeldForm(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldForm() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    QString GetTypeName() const override;
    // The shadow of the last paint's shadow path.
    void PaintShadow(TGPGraphics& graphics) override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    // For a selected field: the text base's outline, then the shadow path (built anew with
    // rebuild) turned with the field, dotted green, exclusive-or.
    void DrawEditOutline(bool rebuild = false) override;
    void Paint(TGPGraphics& graphics) override;
    // The outline follows the form's corners, whose mitred joins reach out of the field by up
    // to five times the line's width; a board's lines by half theirs.
    TGPRectF PaintReach() override;
    void Assign(const TFeldBasis& source) override;

    // Outline, fill, form and text into R (the drawing rectangle, in BeginPaint's coordinates).
    void DrawForm(TGPGraphics& graphics, const TGPRectF& r);
    // The paths of the last paint (or drag outline).
    const TFormPaths& Paths() const { return FPaths; }

    // --- settings ---------------------------------------------------------------------------------
    // Kind, roundings, corners, rotation, sharpness, indentation, percent, frame width, stripe
    // position and height, and the four corner flags.
    TFormShape Shape;
    bool FrameColorsAuto = true;
    TColor LightColor = 0xC0C0C0;
    TColor DarkColor = 0x808080;
    std::int32_t StripeValue = 45; // stored with kind 18; not drawn
    bool BoardLines = false;
    float BoardLineThickness = 5;
    ARGB BoardLineColor = 0xFFFF0000;
    std::uint8_t BoardLineDashStyle = 0;

    // The colours of the top and left bevels and of the bottom and right bevels.
    void BevelColors(ARGB& first, ARGB& second) const;

private:
    // Kind, proportional, rounding, corners, rotation, sharpness.
    void ReadKindItems(TReader& reader);
    // Items 1 to 6: the kind items, indentation, percent, frame and its colours, the stripe.
    void ReadShapeItems(TReader& reader, bool floatFrame);
    void ReadBoardLines(TReader& reader);
    void ReadCornerItems(TReader& reader);
    // The text part of the layouts of minor versions 3 to 22: the font (current from minor 13,
    // else the older one), use area font, effects, text, margin (Float from 13, else Integer),
    // layout.
    void ReadOldText(TReader& reader, bool current);
    void ReadLayout13(TReader& reader);
    void ReadLayout3(TReader& reader);
    void ReadLayout0(TReader& reader);
    // Board lines of the layouts of minor versions 12 and below as the outline.
    void BoardLinesToOutline(std::int32_t penStyle);

    float TextInset() const;
    void BuildPaths(const TGPRectF& r, const TGPRectF& s);
    // Text rectangle and reference point of the paths, then the glyphs.
    void BuildGlyphs(TGPGraphics& graphics);
    void PaintKind(TGPGraphics& graphics, const TGPRectF& r);
    void PaintBoard(TGPGraphics& graphics, const TGPRectF& r, TGPRectF b);
    // The fill clipped to the clip and to the form path.
    void FillForm(TGPGraphics& graphics, const TGPRectF& fillRect) const;
    // The fill of "Feldhintergrund": the letters cut out of the text region of the area, and
    // with a margin the rest of the area outside the text region filled as well.
    void FillAroundLetters(TGPGraphics& graphics, const TGPRectF& fillRect, const TGPGraphicsPath& area);

    TFormPaths FPaths;
};
