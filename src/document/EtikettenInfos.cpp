// Label sheet formats: records, order, label positions, regions and texts.
#include "document/EtikettenInfos.h"
#include "base/GermanNumbers.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "base/TypedStream.h"
#include "document/SheetWalk.h"
#include "drawing/Region.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"

// The read methods pick the record layout by this number, so it has to be set before an older
// record is read. The write methods ignore it: they write float lengths and all fields.
int SheetFormatVersion = CurrentSheetFormatVersion;

namespace {

// How a label's shape is cut from the sheet.
enum class TOutline : std::uint8_t {
    // The switches in PaintPaper and DrawOutline have one case per value and no default, so a new
    // outline needs a branch in both, and a decision in LeavesWaste.
    Rectangle,
    RoundedRectangle, // corners of RoundedCornerRadius
    Ellipse,
    Ring,       // a circle with the inner circle (InnenKreis) cut out
    FingerHole, // a rectangle with a finger hole near its bottom
};

// How the description gives a label's size.
enum class TSizeText : std::uint8_t { Size, TwoSizes, Diameter };

// Everything the code needs to know of a shape type.
struct TShapeFacts {
    const char* LongName;  // shape lists of the dialogs
    const char* ShortName; // sheet information
    const char* Caption;   // the description's shape part, before the size
    TSizeText SizeText;
    TOutline Outline;
    bool TwoKinds;  // a second label kind
    bool Circle;    // height equals width
    bool Staggered; // may be staggered
};

// The index is the shape type number that a sheet record stores as its form, so reordering the
// rows would change the meaning of stored sheets. Rows 1 and 3 are the ones with a second label
// kind.
constexpr TShapeFacts ShapeTable[efLast + 1] = {
    {"rechteckige Form, alle Etiketten gleich", "rechteckige Form, alle gleich", "Rechteck: ", TSizeText::Size,
     TOutline::Rectangle, false, false, false},
    {"rechteckige Form, zwei Etikettenarten", "rechteckige Form, zwei Arten", "Rechteck: ", TSizeText::TwoSizes,
     TOutline::Rectangle, true, false, false},
    {"abgerundete Form, alle Etiketten gleich", "abgerundete Form, alle gleich", "Abger. Rechteck: ", TSizeText::Size,
     TOutline::RoundedRectangle, false, false, false},
    {"abgerundete Form, zwei Etikettenarten", "abgerundete Form, zwei Arten", "Abger. Rechteck: ", TSizeText::TwoSizes,
     TOutline::RoundedRectangle, true, false, false},
    {"runde Form", "runde Form", "Kreisförmig: ", TSizeText::Diameter, TOutline::Ellipse, false, true, true},
    {"ovale Form", "ovale Form", "Oval: ", TSizeText::Size, TOutline::Ellipse, false, false, true},
    {"CD-Etiketten", "CD-Etiketten", "CD/DVD: ", TSizeText::Diameter, TOutline::Ring, false, true, true},
    {"Etiketten für Orderrücken", "Etiketten für Orderrücken", "Ordner: ", TSizeText::Size, TOutline::FingerHole, false,
     false, false},
};

// A type outside the table: no names, a plain rectangle.
constexpr TShapeFacts UnknownShape = {nullptr, nullptr, nullptr, TSizeText::Size, TOutline::Rectangle,
                                      false,   false,   false};

// The range test keeps a number outside the table from reading past its end. The result refers to
// a constant, so callers may hold on to it.
const TShapeFacts& FactsOf(int shapeType)
{
    return shapeType >= 0 && shapeType <= efLast ? ShapeTable[shapeType] : UnknownShape;
}

// Round shapes leave waste at the corners of their rectangle and get no cut marks.
bool LeavesWaste(TOutline o)
{
    return o == TOutline::Ellipse || o == TOutline::Ring;
}

QString TextOf(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Being noreturn, it lets the read helpers call it in the middle of a check and carry on as if the
// value were good.
[[noreturn]] void Damaged()
{
    throw EReadError(SInvalidPropertyValue.toString());
}

// A float length of a record; non-finite or absurd values mean a damaged record.
float ReadLength(TReader& reader, bool asInteger)
{
    // The check runs on the double, before the value is narrowed to float. The finite test is
    // needed as well, because NaN compares false with the limit. Negative lengths down to
    // -MaxLength pass.
    const double v = asInteger ? double(reader.ReadInteger()) : reader.ReadFloat();
    if (!std::isfinite(v) || std::fabs(v) > MaxLength)
        Damaged();
    return float(v);
}

// Zero and the limit itself are both accepted. The stagger mode is read through here too, with its
// highest value as the limit.
std::int32_t ReadCount(TReader& reader, int limit)
{
    const std::int32_t v = reader.ReadInteger();
    if (v < 0 || v > limit)
        Damaged();
    return v;
}

// Comparing instead of subtracting keeps small fractions from being cut to zero, and in the
// integer version avoids overflow.
int Cmp(float a, float b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
int Cmp(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Colours of the sheet drawing.
constexpr ARGB SheetBackground = 0xFFB0E0E6; // RGB (176, 224, 230)
constexpr ARGB White = 0xFFFFFFFF;
constexpr ARGB Silver = 0xFFC0C0C0;
constexpr ARGB CrossRed = 0xFFFF0000;

// The brushes of the sheet drawing; pens are made by each drawing call.
struct TSheetBrushes {
    const TGPSolidBrush Background{SheetBackground};
    const TGPSolidBrush WhiteBrush{White};
    const TGPSolidBrush SilverBrush{Silver};
};

// The brushes are built on the first drawing call, not at program start, and shared by later
// calls.
const TSheetBrushes& Brushes()
{
    static const TSheetBrushes brushes;
    return brushes;
}

// A negative d shrinks: with -10 a rectangle of 600 by 400 becomes 580 by 380 around the same
// centre.
TGPRectF Inflated(const TGPRectF& r, float d)
{
    return TGPRectF{r.X - d, r.Y - d, r.Width + 2 * d, r.Height + 2 * d};
}

// The inner circle of a CD label, centred in the rectangle.
TGPRectF InnerCircle(const TGPRectF& r, float diameter)
{
    // For a label 1180 wide and a diameter of 410 the circle starts (1180 - 410) / 2 = 385 inside
    // the left edge.
    return TGPRectF{r.X + (r.Width - diameter) / 2, r.Y + (r.Height - diameter) / 2, diameter, diameter};
}

// The finger hole of a folder spine label; shrink makes it smaller concentrically.
TGPRectF FingerHole(const TGPRectF& r, float breite, float griffLoch, float shrink = 0)
{
    // The hole's lower edge lies griffLoch above the bottom of the rectangle. Shrinking by 20
    // moves the corner 20 right and down and takes 40 off the diameter, which keeps the centre in
    // place.
    return TGPRectF{r.X + (breite - FingerHoleDiameter) / 2 + shrink,
                    r.Y + r.Height - griffLoch - FingerHoleDiameter + shrink, FingerHoleDiameter - 2 * shrink,
                    FingerHoleDiameter - 2 * shrink};
}

} // namespace

QString MMText(double tenths, int decimals)
{
    // Lengths are held in tenths of a millimetre, so 635 is formatted as 63.5 millimetres.
    return GermanNumbers::Format(tenths / 10.0, decimals);
}

bool ShapeHasTwoKinds(int t)
{
    return FactsOf(t).TwoKinds;
}
bool ShapeIsRounded(int t)
{
    return FactsOf(t).Outline == TOutline::RoundedRectangle;
}
bool ShapeIsCircle(int t)
{
    return FactsOf(t).Circle;
}
bool ShapeMayBeStaggered(int t)
{
    return FactsOf(t).Staggered;
}

QString ShapeLongName(int t)
{
    return TextOf(FactsOf(t).LongName);
}
QString ShapeShortName(int t)
{
    return TextOf(FactsOf(t).ShortName);
}

// Each name carries its type number because a filtered list has gaps: without the two-kind shapes,
// entry 1 holds type 2. Callers must use the stored number, not the position in the list.
std::vector<TSheetShapeEntry> SheetShapeList(bool withTwoKinds)
{
    std::vector<TSheetShapeEntry> list;
    for (int t = 0; t <= efLast; ++t)
        if (withTwoKinds || !ShapeHasTwoKinds(t))
            list.push_back({ShapeLongName(t), t});
    return list;
}

// ---------------------------------------------------------------------------------------
// TEtikettenInfo

void TEtikettenInfo::ReadFromReader(TReader& reader)
{
    // Records before version 4 hold their lengths as integers, later ones as floats. Reading with
    // the wrong kind would fail or misread the stream.
    const bool integers = SheetFormatVersion < 4;
    TEtikettenInfo r = *this; // fields an old record lacks keep their values
    r.Hoehe = ReadLength(reader, integers);
    r.Breite = ReadLength(reader, integers);
    r.RandOben = ReadLength(reader, integers);
    r.RandLinks = ReadLength(reader, integers);
    r.Spalten = ReadCount(reader, MaxLabelColumns);
    r.SpAbst = ReadLength(reader, integers);
    r.Reihen = ReadCount(reader, MaxLabelRows);
    r.ReiAbst = ReadLength(reader, integers);
    r.Reserviert = reader.ReadBoolean();
    // Version 1 records end before these fields. They then keep the values this object had before
    // the read.
    if (SheetFormatVersion >= 2) {
        r.InnenKreis = ReadLength(reader, integers);
        r.GriffLoch = ReadLength(reader, integers);
        // The limit vaReihen lets just the known stagger modes through, so the narrowing to a byte
        // loses nothing.
        r.Versatz = std::uint8_t(ReadCount(reader, vaReihen));
        r.VersRandL = ReadLength(reader, integers);
        r.VersRandO = ReadLength(reader, integers);
        r.VersWeniger = reader.ReadBoolean();
    }
    // Checked on the copy before it is assigned, so an exception here or in a read above leaves
    // this object unchanged.
    r.CheckSane();
    *this = r;
}

void TEtikettenInfo::CheckSane() const
{
    // Columns and rows can each be within their limit and still give too many labels together. The
    // product is formed in 64 bits so that it can't overflow.
    if (std::int64_t(Spalten) * Reihen > MaxLabelsPerKind)
        Damaged();
}

// The order of the fields must match ReadFromReader, as the stream carries no field names. Fields
// that the shape does not use are written as well, so the record has the same fields for every
// shape.
void TEtikettenInfo::WriteToWriter(TWriter& w) const
{
    w.WriteFloat(Hoehe);
    w.WriteFloat(Breite);
    w.WriteFloat(RandOben);
    w.WriteFloat(RandLinks);
    w.WriteInteger(Spalten);
    w.WriteFloat(SpAbst);
    w.WriteInteger(Reihen);
    w.WriteFloat(ReiAbst);
    w.WriteBoolean(Reserviert);
    w.WriteFloat(InnenKreis);
    w.WriteFloat(GriffLoch);
    w.WriteInteger(Versatz);
    w.WriteFloat(VersRandL);
    w.WriteFloat(VersRandO);
    w.WriteBoolean(VersWeniger);
}

// Gives a sort order, with width first, then height, counts, gaps and margins. The first
// difference decides. Floats are compared exactly, without a tolerance. Fields the shape does not
// use are left out, so leftover stagger values on a rectangle make no difference.
int TEtikettenInfo::Compare(const TEtikettenInfo& o, int shapeType) const
{
    if (int c = Cmp(Breite, o.Breite))
        return c;
    if (int c = Cmp(Hoehe, o.Hoehe))
        return c;
    if (int c = Cmp(Spalten, o.Spalten))
        return c;
    if (int c = Cmp(Reihen, o.Reihen))
        return c;
    if (int c = Cmp(SpAbst, o.SpAbst))
        return c;
    if (int c = Cmp(ReiAbst, o.ReiAbst))
        return c;
    if (int c = Cmp(RandLinks, o.RandLinks))
        return c;
    if (int c = Cmp(RandOben, o.RandOben))
        return c;
    if (int c = Cmp(int(Reserviert), int(o.Reserviert)))
        return c;
    // Then what the shape's outline and stagger use.
    const TShapeFacts& facts = FactsOf(shapeType);
    // Folder spine labels can't be staggered, so the finger hole is the last thing to compare.
    if (facts.Outline == TOutline::FingerHole)
        return Cmp(GriffLoch, o.GriffLoch);
    // No return on equality here: CD labels may also be staggered, so the comparison has to go on.
    if (facts.Outline == TOutline::Ring)
        if (int c = Cmp(InnenKreis, o.InnenKreis))
            return c;
    if (!facts.Staggered)
        return 0;
    if (int c = Cmp(int(Versatz), int(o.Versatz)))
        return c;
    if (int c = Cmp(VersRandL, o.VersRandL))
        return c;
    if (int c = Cmp(VersRandO, o.VersRandO))
        return c;
    return Cmp(int(VersWeniger), int(o.VersWeniger));
}

// The space from the first label's corner to the last label's far corner; n labels have n - 1 gaps
// between them. Three columns of 635 with a gap of 25 give 3 * 635 + 2 * 25 = 1955. The stagger is
// not considered; the shapes with two kinds, for which GetKindRects uses this, have none.
TGPRectF TEtikettenInfo::GetBlockRect() const
{
    return TGPRectF{RandLinks, RandOben, Spalten * Breite + (Spalten - 1) * SpAbst,
                    Reihen * Hoehe + (Reihen - 1) * ReiAbst};
}

QString TEtikettenInfo::GetSizeText() const
{
    return QStringLiteral("%1 × %2 mm").arg(MMText(Breite, 1), MMText(Hoehe, 1));
}

// Lists the labels row by row with their top left corners on the unturned sheet. Staggering may
// leave labels out, so an index into the list can't be computed from column and row; use the
// numbers stored in each entry.
std::vector<TLabelPos> TEtikettenInfo::LabelPositions(int shapeType) const
{
    std::vector<TLabelPos> out;
    // Counts set directly and not read from a record may lie outside the limits. Clamping bounds
    // the memory reserved below, and a negative count gives an empty list.
    const int columns = std::clamp(Spalten, 0, MaxLabelColumns);
    const int rows = std::clamp(Reihen, 0, MaxLabelRows);
    out.reserve(size_t(columns) * size_t(rows));
    const float px = Breite + SpAbst;
    const float py = Hoehe + ReiAbst;
    // A stagger mode left over from another shape is ignored when this shape can't be staggered.
    const int mode = ShapeMayBeStaggered(shapeType) ? int(Versatz) : int(vaKeinVersatz);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            // Odd columns stand on the normal grid, even ones on a second grid that starts at
            // VersRandL and VersRandO. Each grid counts just its own columns: column 5 lies at
            // RandLinks + 2 * px, column 4 at VersRandL + px. With VersWeniger the even columns
            // lack their last label, so 3 columns of 4 rows hold 11 labels.
            if (mode == vaSpalten) {
                if (c % 2 == 1)
                    out.push_back({c, r, RandLinks + float((c - 1) / 2) * px, RandOben + float(r - 1) * py});
                else if (!(VersWeniger && r == rows))
                    out.push_back({c, r, VersRandL + float((c - 2) / 2) * px, VersRandO + float(r - 1) * py});
            } else if (mode == vaReihen) {
                // The same with rows: row 3 lies at RandOben + py, row 4 at VersRandO + py. With
                // VersWeniger the even rows lack their last label, so 4 rows of 3 columns hold 10.
                if (r % 2 == 1)
                    out.push_back({c, r, RandLinks + float(c - 1) * px, RandOben + float((r - 1) / 2) * py});
                else if (!(VersWeniger && c == columns))
                    out.push_back({c, r, VersRandL + float(c - 1) * px, VersRandO + float((r - 2) / 2) * py});
            } else {
                out.push_back({c, r, RandLinks + float(c - 1) * px, RandOben + float(r - 1) * py});
            }
        }
    }
    return out;
}

// Counts the actual list, so the number can't differ from the positions when a stagger leaves
// labels out.
int TEtikettenInfo::LabelCount(int shapeType) const
{
    return int(LabelPositions(shapeType).size());
}

namespace {

// The rectangles a label is painted in: the label itself, the label grown by the bleed on
// every side and the part of the sheet its fields may paint (all three the label without bleed).
struct TPaperRects {
    TGPRectF Label;
    TGPRectF Grown;
    TGPRectF Extent;
    // These defaults let FillAndClip pass three rectangles alone: no bleed, and the paper painted.
    float Bleed = 0;
    bool Paper = true; // the white of the label's shape painted (not on white paper that shows it)
};

// Paints a label's paper white, the waste of round shapes silver with showWaste, and clips
// the drawing to where its fields may paint. With extentForRounded, the fields of rounded
// labels may paint the whole extent, corners included.
void PaintPaper(TGPGraphics& g, const TEtikettenInfo& info, TOutline outline, bool showWaste, const TPaperRects& r,
                bool extentForRounded)
{
    const TSheetBrushes& b = Brushes();
    // Silver has to come first: the white shape then covers its middle, and the corners, with a CD
    // label also the inner circle, stay silver.
    if (showWaste && LeavesWaste(outline))
        g.FillRectangle(&b.SilverBrush, r.Label);
    switch (outline) {
    case TOutline::RoundedRectangle: {
        TGPGraphicsPath path;
        path.AddRoundRect(r.Label, RoundedCornerRadius, RoundedCornerRadius);
        g.SetClip(&path);
        if (r.Paper)
            g.FillPath(&b.WhiteBrush, &path);
        // The white above keeps the round corners; this then replaces the clip for the fields.
        // FillAndClip passes false and so keeps the rounded clip.
        if (extentForRounded)
            g.SetClip(r.Extent);
        break;
    }
    // Just the label itself turns white, but the clip is the grown ellipse, so fields can paint
    // into the bleed.
    case TOutline::Ellipse: {
        if (r.Paper)
            g.FillEllipse(&b.WhiteBrush, r.Label);
        TGPGraphicsPath path;
        path.AddEllipse(r.Grown);
        g.SetClip(&path);
        break;
    }
    case TOutline::Ring: {
        // The alternate fill rule leaves the inner circle out: only the ring is painted.
        TGPGraphicsPath path(TFillMode::Alternate);
        // The bleed widens the outer circle; the inner one keeps its diameter. The white is a
        // plain rectangle cut to the ring by the clip, so the clip must be set before the fill.
        path.AddEllipse(r.Grown);
        path.AddEllipse(InnerCircle(r.Label, info.InnenKreis));
        g.SetClip(&path);
        if (r.Paper)
            g.FillRectangle(&b.WhiteBrush, r.Grown);
        break;
    }
    // The paper is filled under the clip of the exact label. The wider clip for the fields
    // replaces it afterwards; set earlier, it would let the white run into the bleed.
    case TOutline::FingerHole: {
        TGPGraphicsPath path(TFillMode::Alternate);
        path.AddRectangle(r.Label);
        path.AddEllipse(FingerHole(r.Label, info.Breite, info.GriffLoch));
        g.SetClip(&path);
        if (r.Paper)
            g.FillRectangle(&b.WhiteBrush, r.Label);
        if (r.Bleed > 0) {
            // The bleed grows the label outwards and shrinks its finger hole.
            TGPGraphicsPath grown(TFillMode::Alternate);
            grown.AddRectangle(r.Extent);
            grown.AddEllipse(FingerHole(r.Label, info.Breite, info.GriffLoch, r.Bleed));
            g.SetClip(&grown);
        }
        break;
    }
    case TOutline::Rectangle:
        if (r.Paper)
            g.FillRectangle(&b.WhiteBrush, r.Label);
        g.SetClip(r.Extent);
        break;
    }
}

// A pen of that colour and width; an invalid width draws one unit wide.
TGPPen LinePen(ARGB colour, float width)
{
    // The pen starts with a valid width, so one that SetWidth refuses leaves it at 1.
    TGPPen pen(colour, 1.0f);
    pen.SetWidth(width);
    return pen;
}

} // namespace

// Works without bleed, so all three rectangles are the same. The clip stays set on return, for the
// caller to draw the label's content in, and an existing clip is not reset first.
void TEtikettenInfo::FillAndClip(TGPGraphics& g, int shapeType, bool showWaste, const TGPRectF& rect) const
{
    PaintPaper(g, *this, FactsOf(shapeType).Outline, showWaste, TPaperRects{rect, rect, rect}, false);
}

// Prepares one label for its fields: works out the bleed, paints the paper and leaves the clip
// set. The grown rectangle goes back to the caller. On a rotated sheet both input rectangles must
// already be in turned coordinates, while column and row keep their unturned numbers.
void TEtikettenInfo::PrepareLabelClip(TGPGraphics& g, int shapeType, int column, int row, float bleed, bool rotated,
                                      bool showWaste, const TGPRectF& sheetRect, const TGPRectF& labelRect,
                                      TGPRectF& grownRect, bool paintPaper) const
{
    TGPRectF extRect;
    ComputeBleedRects(*this, column, row, bleed, rotated, sheetRect, labelRect, grownRect, extRect);
    // The clip of the label before would otherwise cut off the silver and the white of an ellipse,
    // which are painted before a new clip is set.
    g.ResetClip();
    PaintPaper(g, *this, FactsOf(shapeType).Outline, showWaste,
               TPaperRects{labelRect, grownRect, extRect, bleed, paintPaper}, true);
}

void TEtikettenInfo::DrawCutMarks(TGPGraphics& g, int shapeType, ARGB colour, float width, const TGPRectF& r) const
{
    if (LeavesWaste(FactsOf(shapeType).Outline))
        return;
    const TGPPen pen = LinePen(colour, width);
    // A mark's arm is a quarter of the side, at most 50: a side of 600 gets 50, a side of 120 gets
    // 30. So the marks of two corners never meet.
    const float dx = std::min(r.Width / 4, 50.0f);
    const float dy = std::min(r.Height / 4, 50.0f);
    const float left = r.X, top = r.Y, right = r.X + r.Width, bottom = r.Y + r.Height;
    // Each mark is an L of three points with the corner in the middle, drawn in one go so that its
    // two arms join there.
    const TGPPointF marks[4][3] = {
        {{left, top + dy}, {left, top}, {left + dx, top}},
        {{right - dx, top}, {right, top}, {right, top + dy}},
        {{right, bottom - dy}, {right, bottom}, {right - dx, bottom}},
        {{left + dx, bottom}, {left, bottom}, {left, bottom - dy}},
    };
    for (const auto& mark : marks)
        g.DrawLines(&pen, mark, 3);
}

// Unlike the cut marks this covers the round shapes too, and adds the inner circle or the finger
// hole. It neither paints paper nor changes the clip.
void TEtikettenInfo::DrawOutline(TGPGraphics& g, int shapeType, ARGB colour, float width, const TGPRectF& r) const
{
    const TGPPen pen = LinePen(colour, width);
    switch (FactsOf(shapeType).Outline) {
    case TOutline::RoundedRectangle: {
        TGPGraphicsPath path;
        path.AddRoundRect(r, RoundedCornerRadius, RoundedCornerRadius);
        g.DrawPath(&pen, &path);
        break;
    }
    case TOutline::Ellipse: g.DrawEllipse(&pen, r); break;
    case TOutline::Ring:
        g.DrawEllipse(&pen, r);
        g.DrawEllipse(&pen, InnerCircle(r, InnenKreis));
        break;
    case TOutline::FingerHole:
        g.DrawRectangle(&pen, r);
        g.DrawEllipse(&pen, FingerHole(r, Breite, GriffLoch));
        break;
    case TOutline::Rectangle: g.DrawRectangle(&pen, r); break;
    }
}

void TEtikettenInfo::DrawCrossedLabel(TGPGraphics& g, int shapeType, const TGPRectF& rect) const
{
    // Paints the paper and clips to the shape, so the cross is cut at round edges and at a CD
    // label's inner circle. The clip is still set afterwards.
    FillAndClip(g, shapeType, false, rect);
    const TGPRectF r = Inflated(rect, -10);
    const TGPPen red(CrossRed, 5.0f);
    g.DrawLine(&red, r.X, r.Y, r.X + r.Width, r.Y + r.Height);
    g.DrawLine(&red, r.X + r.Width, r.Y, r.X, r.Y + r.Height);
}

// A quarter turn clockwise, where pageHeight is the height before the turn. With 2970, a label at
// (100, 200) of 600 by 300 moves to (2470, 100) and measures 300 by 600: what was at the top is
// now at the right.
TGPRectF RotateLabelRect(const TGPRectF& r, float pageHeight)
{
    return TGPRectF{pageHeight - r.Y - r.Height, r.X, r.Height, r.Width};
}

void ComputeBleedRects(const TEtikettenInfo& info, int column, int row, float bleed, bool rotated,
                       const TGPRectF& sheetRect, const TGPRectF& labelRect, TGPRectF& grownRect, TGPRectF& extRect)
{
    grownRect = labelRect;
    extRect = labelRect;
    // Written as a negation so that NaN ends here too, as do zero and negative bleeds. Both
    // results then equal the label.
    if (!(bleed > 0))
        return;
    // Grows evenly without regard to the sheet's edge or the neighbours. PaintPaper clips the
    // round shapes to this, and the others to the extent.
    grownRect =
        TGPRectF{labelRect.X - bleed, labelRect.Y - bleed, labelRect.Width + 2 * bleed, labelRect.Height + 2 * bleed};

    // Columns run from left to right, or from the top down on a rotated sheet; rows from the
    // top down, or from the right to the left.
    const bool firstCol = column == 1, lastCol = column == info.Spalten;
    const bool firstRow = row == 1, lastRow = row == info.Reihen;
    const bool outerLeft = rotated ? lastRow : firstCol;
    const bool outerRight = rotated ? firstRow : lastCol;
    const bool outerTop = rotated ? firstCol : firstRow;
    const bool outerBottom = rotated ? lastCol : lastRow;
    const float gapAcross = rotated ? info.ReiAbst : info.SpAbst; // between horizontal neighbours
    const float gapDown = rotated ? info.SpAbst : info.ReiAbst;   // between vertical neighbours
    // An outer side grows by the whole bleed, up to the sheet's edge; an inner side into at
    // most half the gap, and not at all without a gap.
    auto inner = [bleed](float gap) { return gap > 0 ? std::min(gap / 2, bleed) : 0.0f; };
    // With a bleed of 20, a gap of 30 lets an inner side grow by 15, a gap of 50 by the full 20.
    // Stopping at half the gap keeps neighbours from painting over each other. An outer side at 10
    // stops at the sheet's edge at 0 instead of reaching -10.
    float left = outerLeft ? std::max(labelRect.X - bleed, sheetRect.X) : labelRect.X - inner(gapAcross);
    float top = outerTop ? std::max(labelRect.Y - bleed, sheetRect.Y) : labelRect.Y - inner(gapDown);
    float right = labelRect.X + labelRect.Width;
    right = outerRight ? std::min(right + bleed, sheetRect.X + sheetRect.Width) : right + inner(gapAcross);
    float bottom = labelRect.Y + labelRect.Height;
    bottom = outerBottom ? std::min(bottom + bleed, sheetRect.Y + sheetRect.Height) : bottom + inner(gapDown);
    extRect = TGPRectF{left, top, right - left, bottom - top};
}

// ---------------------------------------------------------------------------------------
// TEtikettenBlatt

std::unique_ptr<TEtikettenBlatt> TEtikettenBlatt::CreateCopy(const TEtikettenBlatt* source, std::uint8_t origin)
{
    auto sheet = std::make_unique<TEtikettenBlatt>();
    if (source)
        sheet->Assign(*source);
    // Assign leaves Herkunft alone, so the origin is set here in either case. A null source gives
    // a sheet with default values.
    sheet->Herkunft = origin;
    return sheet;
}

// Copies the label kinds by value, so the two sheets share no objects. An Etikett2 that exists is
// overwritten in place, and removed when the source has none.
void TEtikettenBlatt::Assign(const TEtikettenBlatt& s)
{
    if (&s == this)
        return;
    PapierArt = s.PapierArt;
    BlattHoehe = s.BlattHoehe;
    BlattBreite = s.BlattBreite;
    Querformat = s.Querformat;
    Form = s.Form;
    Etikett1->Assign(*s.Etikett1);
    if (s.Etikett2) {
        if (!Etikett2)
            Etikett2 = std::make_unique<TEtikettenInfo>();
        Etikett2->Assign(*s.Etikett2);
    } else {
        Etikett2.reset();
    }
}

// Keeps the rule that a second label kind exists just for shapes that have two. A change from one
// two-kind shape to the other also starts with a fresh second kind. Setting the present shape
// again changes nothing.
void TEtikettenBlatt::SetShapeType(std::uint8_t shapeType)
{
    if (shapeType == Form)
        return;
    if (ShapeHasTwoKinds(Form))
        Etikett2.reset();
    Form = shapeType;
    if (ShapeHasTwoKinds(Form))
        Etikett2 = std::make_unique<TEtikettenInfo>();
}

void TEtikettenBlatt::ReadFromReader(TReader& reader)
{
    // Records before version 3 start with two integers and two strings that are no longer used.
    // They must still be read to reach the fields that follow.
    if (SheetFormatVersion < 3) {
        reader.ReadInteger();
        reader.ReadInteger();
        reader.ReadString();
        reader.ReadString();
    }
    const std::int32_t paper = reader.ReadInteger();
    const std::int32_t height = reader.ReadInteger();
    const std::int32_t width = reader.ReadInteger();
    const std::int32_t landscape = reader.ReadInteger();
    const std::int32_t form = reader.ReadInteger();
    // Tested while still 32 bits wide; after the narrowing below, an excessive value could wrap
    // round into the valid range.
    if (paper < paEndlos || paper > paA5 || height < 0 || height > MaxSheetSize || width < 0 || width > MaxSheetSize
        || landscape < 0 || landscape > 1 || form < 0 || form > efLast)
        Damaged();
    // Read into copies so that a damaged record leaves this sheet as it was.
    TEtikettenInfo kind1 = *Etikett1;
    kind1.ReadFromReader(reader);
    std::unique_ptr<TEtikettenInfo> kind2;
    if (ShapeHasTwoKinds(form)) {
        // Starts from the present second kind where there is one, because fields an old record
        // lacks keep their values.
        kind2 = Etikett2 ? std::make_unique<TEtikettenInfo>(*Etikett2) : std::make_unique<TEtikettenInfo>();
        kind2->ReadFromReader(reader);
    }
    PapierArt = std::int8_t(paper);
    BlattHoehe = height;
    BlattBreite = width;
    Querformat = std::uint8_t(landscape);
    Form = std::uint8_t(form);
    *Etikett1 = kind1;
    // For a shape with one label kind kind2 is null, which removes a second kind left from before.
    Etikett2 = std::move(kind2);
}

void TEtikettenBlatt::WriteToWriter(TWriter& w) const
{
    w.WriteInteger(PapierArt);
    w.WriteInteger(BlattHoehe);
    w.WriteInteger(BlattBreite);
    w.WriteInteger(Querformat);
    w.WriteInteger(Form);
    Etikett1->WriteToWriter(w);
    // The reader decides by the shape alone whether a second kind follows, so one must not be
    // written for any other shape.
    if (HasTwoLabelKinds() && Etikett2)
        Etikett2->WriteToWriter(w);
}

// The leading true announces that a sheet follows. A sheet of another origin writes nothing at
// all, not even a false.
void TEtikettenBlatt::WriteIfOrigin(TWriter& w, std::uint8_t origin) const
{
    if (Herkunft != origin)
        return;
    w.WriteBoolean(true);
    WriteToWriter(w);
}

int TEtikettenBlatt::Compare(const TEtikettenBlatt& o) const
{
    if (int c = Cmp(int(PapierArt), int(o.PapierArt)))
        return c;
    // The sheet size counts just for free formats; with the named ones a differing stored size is
    // ignored.
    if (PapierArt == paFrei && o.PapierArt == paFrei) {
        if (int c = Cmp(BlattHoehe, o.BlattHoehe))
            return c;
        if (int c = Cmp(BlattBreite, o.BlattBreite))
            return c;
    }
    if (int c = Cmp(int(Querformat), int(o.Querformat)))
        return c;
    if (int c = Cmp(int(Form), int(o.Form)))
        return c;
    // The shapes are equal by now, so either sheet's Form tells which label fields matter.
    return Etikett1->Compare(*o.Etikett1, Form);
}

QString TEtikettenBlatt::GetDescription() const
{
    const TShapeFacts& facts = FactsOf(Form);
    QString shape = TextOf(facts.Caption);
    // An unknown shape has no caption; the description then consists of the paper part alone.
    if (facts.Caption) {
        const QString size1 = Etikett1->GetSizeText();
        switch (facts.SizeText) {
        case TSizeText::Size: shape += size1; break;
        case TSizeText::TwoSizes:
            // If the second kind is absent, the first one's size stands in for it.
            shape += size1 + QStringLiteral(" + ") + (Etikett2 ? Etikett2->GetSizeText() : size1);
            break;
        case TSizeText::Diameter: shape += QStringLiteral("Ø %1 mm").arg(MMText(Etikett1->Breite, 1)); break;
        }
    }
    QString paper;
    switch (PapierArt) {
    case paEndlos: paper = QStringLiteral("Endlos: "); break;
    case paA4: paper = QStringLiteral("DIN A4: "); break;
    case paA5: paper = QStringLiteral("DIN A5: "); break;
    default: paper = QStringLiteral("%1 × %2: ").arg(MMText(BlattBreite, 0), MMText(BlattHoehe, 0)); break;
    }
    return paper + shape;
}

QString TEtikettenBlatt::DescriptionOf(const TEtikettenBlatt* sheet)
{
    return sheet ? sheet->GetDescription() : QStringLiteral("???");
}

// Gives a prefix such as "DIN A4-Querformat: ". Endless paper has no format name, so its text
// starts with the orientation.
QString TEtikettenBlatt::GetFormatText() const
{
    QString text;
    switch (PapierArt) {
    case paFrei: text = QStringLiteral("Sonder-"); break;
    case paA4: text = QStringLiteral("DIN A4-"); break;
    case paA5: text = QStringLiteral("DIN A5-"); break;
    default: break;
    }
    return text + (Querformat ? QStringLiteral("Querformat: ") : QStringLiteral("Hochformat: "));
}

QString TEtikettenBlatt::GetSheetSizeText() const
{
    return QStringLiteral("%1 × %2 mm").arg(MMText(BlattHoehe, 0), MMText(BlattBreite, 0));
}

// Divides the whole sheet, margins included, between the two label kinds, with the cut halfway
// between their blocks.
void TEtikettenBlatt::GetKindRects(bool rotated, TGPRectF& kind1, TGPRectF& kind2) const
{
    // Turning a landscape sheet stands it upright again, so the sides are swapped when just one of
    // the two holds.
    const bool landscape = (Querformat != 0) != rotated;
    const TGPRectF sheet = landscape ? TGPRectF{0, 0, float(BlattHoehe), float(BlattBreite)}
                                     : TGPRectF{0, 0, float(BlattBreite), float(BlattHoehe)};
    // These values remain if there is one label kind, or if no side by side or stacked arrangement
    // is found below: kind 1 has the whole sheet, kind 2 nothing.
    kind1 = sheet;
    kind2 = TGPRectF{};
    if (!HasTwoLabelKinds() || !Etikett2)
        return;
    TGPRectF b1 = Etikett1->GetBlockRect();
    TGPRectF b2 = Etikett2->GetBlockRect();
    // The blocks lie where the turned sheet puts their labels.
    b1 = SheetPlaceRect(*this, b1, rotated);
    b2 = SheetPlaceRect(*this, b2, rotated);
    const float r1 = b1.X + b1.Width, bot1 = b1.Y + b1.Height;
    const float r2 = b2.X + b2.Width, bot2 = b2.Y + b2.Height;
    const float sheetRight = sheet.X + sheet.Width, sheetBottom = sheet.Y + sheet.Height;
    auto splitX = [&](float x, bool kind1Left) {
        const TGPRectF left{sheet.X, sheet.Y, x - sheet.X, sheet.Height};
        const TGPRectF right{x, sheet.Y, sheetRight - x, sheet.Height};
        kind1 = kind1Left ? left : right;
        kind2 = kind1Left ? right : left;
    };
    auto splitY = [&](float y, bool kind1Top) {
        const TGPRectF top{sheet.X, sheet.Y, sheet.Width, y - sheet.Y};
        const TGPRectF bottom{sheet.X, y, sheet.Width, sheetBottom - y};
        kind1 = kind1Top ? top : bottom;
        kind2 = kind1Top ? bottom : top;
    };
    // Looks for kind 2 to the right, below, to the left and above, in that order. If block 1 ends
    // at 1000 and block 2 starts at 1040, the cut is at 1020. Overlapping blocks match none of the
    // tests.
    if (b2.X >= r1 && b2.Y < bot1)
        splitX((b2.X + r1) / 2, true);
    else if (b2.Y >= bot1 && b2.X < r1)
        splitY((b2.Y + bot1) / 2, true);
    else if (b1.X >= r2 && b1.Y < bot2)
        splitX((b1.X + r2) / 2, false);
    else if (b1.Y >= bot2 && b1.X < r2)
        splitY((b1.Y + bot2) / 2, false);
}

namespace {
std::unique_ptr<TRegion> RegionOf(const TGPRectF& r)
{
    // Rounds the edges, not the widths, so the two kinds' regions meet at their common cut without
    // a gap or an overlap.
    return TRegion::CreateRect(TRect{GpRound(r.X), GpRound(r.Y), GpRound(r.X + r.Width), GpRound(r.Y + r.Height)});
}
} // namespace

std::unique_ptr<TRegion> TEtikettenBlatt::GetKind1Region(bool rotated) const
{
    TGPRectF kind1, kind2;
    GetKindRects(rotated, kind1, kind2);
    return RegionOf(kind1);
}

// With one label kind the rectangle is empty, 0 by 0 at the origin.
std::unique_ptr<TRegion> TEtikettenBlatt::GetKind2Region(bool rotated) const
{
    TGPRectF kind1, kind2;
    GetKindRects(rotated, kind1, kind2);
    return RegionOf(kind2);
}

void TEtikettenBlatt::FillAndClipLabel1(TGPGraphics& g, const TGPRectF& rect) const
{
    Etikett1->FillAndClip(g, Form, true, rect);
}

// Without a second kind the first one supplies the measurements of the cutouts; the place still
// comes from rect.
void TEtikettenBlatt::FillAndClipLabel2(TGPGraphics& g, const TGPRectF& rect) const
{
    (Etikett2 ? *Etikett2 : *Etikett1).FillAndClip(g, Form, true, rect);
}

void TEtikettenBlatt::FillSheet(TGPGraphics& g, bool rotated) const
{
    const float w = float(rotated ? BlattHoehe : BlattBreite);
    const float h = float(rotated ? BlattBreite : BlattHoehe);
    g.FillRectangle(&Brushes().Background, TGPRectF{0, 0, w, h});
}

void TEtikettenBlatt::DrawPrinterMargins(QPainter& canvas, bool rotated, TSheetPrinter& printer) const
{
    int left, top, right, bottom, pageWidth, pageHeight;
    printer.GetPageMargins(left, top, right, bottom, pageWidth, pageHeight);
    // The sheet stands upright if it is portrait and not turned, or landscape and turned.
    const bool upright = (Querformat != 0) == rotated;
    const int sheetWidth = upright ? BlattBreite : BlattHoehe;
    const int sheetHeight = upright ? BlattHoehe : BlattBreite;
    canvas.save();
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QBrush(Qt::yellow, Qt::DiagCrossPattern));
    if (left > 0)
        canvas.drawRect(QRect(0, 0, left, sheetHeight));
    if (top > 0)
        canvas.drawRect(QRect(0, 0, sheetWidth, top));
    // The right and bottom strips are measured from the printer's page, not from the sheet: with a
    // page width of 2100 and a margin of 50 the strip starts at 2050.
    if (right > 0)
        canvas.drawRect(QRect(pageWidth - right, 0, right, sheetHeight));
    if (bottom > 0)
        canvas.drawRect(QRect(0, pageHeight - bottom, sheetWidth, bottom));
    canvas.setBrush(Qt::NoBrush);
    canvas.restore();
}

// Built on the first call and shared by all callers, hence const. For a sheet to change, take a
// copy with CreateCopy.
const TEtikettenBlatt& DefaultSheetFormat()
{
    static const TEtikettenBlatt sheet;
    return sheet;
}
