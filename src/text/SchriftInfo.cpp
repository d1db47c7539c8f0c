/*
 * Turns the text of a field into a graphics path with a list of its characters, paints it with
 * backgrounds, effects, fills and outlines, and stores these settings in records. A build lays the
 * text out, shifts and turns single characters if wanted, then turns the path for text and field
 * rotation, while the character list stays unturned. Drawing takes path, list, angles and bounds
 * and paints in layers: field background, text background, effect, fill, outline. The angles must
 * match those of the build, because list and bounds are brought into place by turning the world.
 */
#include "text/SchriftInfo.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "base/ZentralRecords.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GPImages.h"
#include "drawing/GdiPEffects.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "text/FontInfo.h"
#include "text/GPEnvelopeText.h"
#include "text/GPTextStuff.h"
#include "text/TextInfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Merges the glyphs (the marker sections of a text path) whose boxes overlap into one figure
// each, and leaves every other glyph as it is. A glyph apart from all others covers, under the
// nonzero rule, exactly the pixels its share of the merged figure would, edge pixels included;
// overlapping glyphs would not (where their edges share a pixel its coverage counts twice). And
// merging costs far more than building the glyphs: a label's preview or a screen full of short
// texts merges only the few letters that touch.
void MergeOverlappingGlyphs(TGPGraphicsPath& path)
{
    std::vector<TGPGraphicsPath> glyphs;
    std::vector<TGPRectF> boxes;
    TGPGraphicsPathIterator sections(&path);
    for (TGPGraphicsPath section; sections.NextMarker(&section) > 0;) {
        TGPRectF box;
        section.GetBounds(box);
        boxes.push_back(box);
        glyphs.push_back(std::move(section));
        // The section was moved from, so it is brought back to an empty path before the iterator
        // fills it again.
        section.Reset();
    }
    const size_t n = glyphs.size();
    if (n < 2) {
        path.Outline(nullptr, 0.1f);
        return;
    }
    // Groups of overlapping boxes (union-find), found along the boxes sorted by their left edge.
    std::vector<size_t> group(n), order(n);
    for (size_t i = 0; i < n; ++i)
        group[i] = order[i] = i;
    // Finds the representative of a group and shortens the chain on the way by pointing each
    // visited entry at its grandparent, which keeps later lookups short.
    auto root = [&](size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    // With the boxes sorted by left edge, the inner loop can stop at the first box that begins at
    // or beyond the right edge of the current one. For boxes spanning 0 to 10, 8 to 15 and 12 to
    // 20, the first is tested against the second and the loop ends at the third. The second then
    // joins the third, so all three share a group although the first and last do not touch.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].X < boxes[b].X; });
    bool overlaps = false;
    for (size_t k = 0; k < n; ++k) {
        const TGPRectF& a = boxes[order[k]];
        for (size_t m = k + 1; m < n && boxes[order[m]].X < a.X + a.Width; ++m) {
            const TGPRectF& b = boxes[order[m]];
            // The comparisons are strict, so boxes that merely share an edge stay separate.
            if (b.Y < a.Y + a.Height && a.Y < b.Y + b.Height) {
                group[root(order[k])] = root(order[m]);
                overlaps = true;
            }
        }
    }
    // Nothing touches, so the path is left exactly as it was laid out and no figure is rebuilt.
    if (!overlaps)
        return;
    TGPGraphicsPath result;
    result.SetFillMode(TFillMode::Winding);
    std::vector<bool> done(n, false);
    // A group is emitted at the place of its first member, which keeps the figures in text order
    // as far as possible. The search for members can start at i, because an earlier member would
    // already have marked the group as done.
    for (size_t i = 0; i < n; ++i) {
        const size_t r = root(i);
        if (done[r])
            continue;
        done[r] = true;
        TGPGraphicsPath figure;
        int members = 0;
        for (size_t j = i; j < n; ++j)
            if (root(j) == r) {
                figure.AddPath(glyphs[j], false);
                ++members;
            }
        if (members > 1) {
            // One section: Outline merges each marker section by itself.
            figure.ClearMarkers();
            figure.SetFillMode(TFillMode::Winding);
            figure.Outline(nullptr, 0.1f);
        }
        result.AddPath(figure, false);
    }
    path = std::move(result);
}

// Turns the path by angle degrees about the centre (nothing for 0).
void TurnPath(TGPGraphicsPath& path, float angle, const TGPPointF& centre)
{
    if (angle == 0)
        return;
    TGPMatrix m;
    m.RotateAt(angle, centre);
    path.Transform(&m);
}

TGPRectF PathBounds(const TGPGraphicsPath& path)
{
    TGPRectF r;
    path.GetBounds(r);
    return r;
}

// The family of the face name; "Arial" when the name has none.
std::unique_ptr<TGPFontFamily> FamilyOf(const TFontInfo& font)
{
    auto family = std::make_unique<TGPFontFamily>(font.Name);
    if (!family->IsAvailable())
        family = std::make_unique<TGPFontFamily>(QStringLiteral("Arial"));
    return family;
}

// The glyph of a blank between words in the family, style and size, placed at the origin, and
// its advance; no face when the family's text output has none.
struct TBlankGlyph {
    TGPPathGlyph Glyph;
    float Advance = 0;
};

TBlankGlyph BlankGlyphOf(const TGPFontFamily& family, int style, float size)
{
    TBlankGlyph blank;
    TGPGraphicsPath probe;
    // The blank is measured between two letters because it has no outline of its own to measure.
    // Its advance is the distance from its place to that of the second "x": with the blank at 5
    // and the letter at 8 it is 3.
    probe.AddString(QStringLiteral("x x"), &family, style, size, TGPPointF{0, 0}, nullptr);
    const std::vector<TGPPathGlyph>& glyphs = probe.Glyphs();
    // If the text is not held as glyphs, or is not exactly three of them, the middle one cannot be
    // relied on to be the blank. The result then has no face, which BuildCircular tests before
    // using it.
    if (!probe.IsGlyphText() || glyphs.size() != 3)
        return blank;
    blank.Glyph = glyphs[1];
    blank.Advance = float(glyphs[2].Place.dx() - glyphs[1].Place.dx());
    // The translation is applied after the glyph's own matrix, so its scale is kept and only its
    // position goes to the origin.
    blank.Glyph.Place *= QTransform::fromTranslate(-glyphs[1].Place.dx(), -glyphs[1].Place.dy());
    blank.Glyph.First = blank.Glyph.End = -1;
    return blank;
}

// The world turned by -b and then about the centre by -a, as the character list lies before
// the builds turn its path.
void TurnWorldLikeText(TGPGraphics& graphics, float fieldRotation, const TGPPointF& centre, float textAngle)
{
    // The call made last acts first on what is drawn: coordinates are turned about the centre by
    // the text angle and then by the field rotation, the same order in which BuildPlain turns its
    // path.
    if (fieldRotation != 0)
        graphics.RotateTransform(-fieldRotation);
    if (textAngle != 0) {
        graphics.TranslateTransform(centre.X, centre.Y);
        graphics.RotateTransform(-textAngle);
        graphics.TranslateTransform(-centre.X, -centre.Y);
    }
}

// The index of the k-th colour of n: round and round, or back and forth when oscillating
// (0, 1, ..., n - 1, n - 2, ..., 1, 0, 1, ...).
std::size_t ColourIndex(std::size_t k, std::size_t n, bool oscillate)
{
    // For four colours the period is 6 and k = 0 to 5 gives 0, 1, 2, 3, 2, 1, so the end colours
    // are not doubled. A single colour needs the plain period, as 2 * 1 - 2 would be 0 and the
    // modulo would divide by it. For the same reason n must not be 0; the caller checks for an
    // empty list.
    const std::size_t period = oscillate && n > 1 ? 2 * n - 2 : n;
    const std::size_t index = k % period;
    return index < n ? index : period - index;
}

void ExcludePath(TGPGraphics& graphics, const TGPGraphicsPath& path)
{
    const TGPRegion region(&path);
    graphics.ExcludeClip(&region);
}

} // namespace

// --- captions ----------------------------------------------------------------------------------

const QStringList& TextEffectCaptions()
{
    // Built on the first call and then shared, so the returned reference stays valid. The other
    // caption functions do the same.
    static const QStringList captions{QStringLiteral("Ohne"),       QStringLiteral("Schattiert:"),
                                      QStringLiteral("Relief:"),    QStringLiteral("Gravur:"),
                                      QStringLiteral("Extruiert:"), QStringLiteral("Glühen:")};
    return captions;
}

const QStringList& TextFillKindCaptions()
{
    static const QStringList captions{
        QStringLiteral("Feldhintergrund"), QStringLiteral("Feldfüllung"), QStringLiteral("Ohne"),
        QStringLiteral("Schriftfarbe"),    QStringLiteral("Füllung:"),    QStringLiteral("Mehrfarbig:")};
    return captions;
}

const QStringList& TextOutlineCaptions()
{
    static const QStringList captions{QStringLiteral("Ohne"), QStringLiteral("Einfarbige Linie"),
                                      QStringLiteral("Doppelte Linie"), QStringLiteral("Glühende Linie"),
                                      QStringLiteral("Einfache Linie,  unterschiedliche Farben:")};
    return captions;
}

const QStringList& TextBackgroundCaptions()
{
    static const QStringList captions{QStringLiteral("Ohne"), QStringLiteral("Glühen:"), QStringLiteral("Übergröße:"),
                                      QStringLiteral("Fläche:")};
    return captions;
}

const QStringList& TextAreaFormCaptions()
{
    // The position of a caption is the value of AreaForm: AreaFormSize gives 1 the rounding, 2 the
    // chamfer, 3 the hexagon and 5 the bulge size. Changing the order would give stored records
    // another shape.
    static const QStringList captions{
        QStringLiteral("Normales Rechteck"),
        QStringLiteral("Abgerundetes Rechteck"),
        QStringLiteral("Rechteck mit abgeflachen Ecken"),
        QStringLiteral("Sechseck, die vertikalen Seiten laufen spitz zusammen"),
        QStringLiteral("Oval, die vertikalen Seiten sind halbrund"),
        QStringLiteral("Seiten links und rechts sind Rundungen"),
    };
    return captions;
}

const QStringList& TextFillRotationCaptions()
{
    static const QStringList captions{
        QStringLiteral("Die Füllung wird nicht gedreht"),
        QStringLiteral("Die Füllung hat die gleiche Drehung wie das Feld"),
        QStringLiteral("Die Füllung hat die gleiche Drehung wie der Text"),
        QStringLiteral("Jedes Zeichen wird einzeln gefüllt und entsprechend gedreht"),
    };
    return captions;
}

// --- object ------------------------------------------------------------------------------------

TSchriftInfo::TSchriftInfo(TBackgroundPainter backgroundPainter)
    : OwnFill(TFillInfo::CreateGradient(bfColor1, 0xFFFFFF00, 0xFFFFFFFF, true, 0)),
      BackgroundPainter(std::move(backgroundPainter))
{
}

TSchriftInfo::~TSchriftInfo() = default;

// Copies the settings into this object but leaves it its own BackgroundPainter. OwnFill is
// assigned into the existing fill object, so the two objects do not come to share one. The list is
// written out by hand: a new setting has to be added here as well as in WriteToWriter and
// ReadFromReader, or a copy silently keeps its old value.
void TSchriftInfo::Assign(const TSchriftInfo& source)
{
    if (&source == this)
        return;
    TBackgroundPainter painter = std::move(BackgroundPainter);
    Effect = source.Effect;
    FillKind = source.FillKind;
    Outline = source.Outline;
    TextBackground = source.TextBackground;
    AreaForm = source.AreaForm;
    AreaWholeText = source.AreaWholeText;
    FillRotation = source.FillRotation;
    EffectDirection = source.EffectDirection;
    ShadowColor = source.ShadowColor;
    ReliefLightColor = source.ReliefLightColor;
    ReliefDarkColor = source.ReliefDarkColor;
    ExtrudeColor = source.ExtrudeColor;
    GlowColor = source.GlowColor;
    ShadowWidth = source.ShadowWidth;
    ReliefWidth = source.ReliefWidth;
    ExtrudeDepth = source.ExtrudeDepth;
    GlowWidth = source.GlowWidth;
    SoftEdge = source.SoftEdge;
    OwnFill->Assign(source.OwnFill.get());
    FillColors = source.FillColors;
    FillColorsOscillate = source.FillColorsOscillate;
    FillColorRange = source.FillColorRange;
    FillColorsGrey = source.FillColorsGrey;
    OuterLineColor = source.OuterLineColor;
    InnerLineColor = source.InnerLineColor;
    GlowingLineColor = source.GlowingLineColor;
    LineGlowColor = source.LineGlowColor;
    LineColors = source.LineColors;
    LineColorsOscillate = source.LineColorsOscillate;
    LineColorRange = source.LineColorRange;
    LineColorsGrey = source.LineColorsGrey;
    RoundedLines = source.RoundedLines;
    OuterLineWidth = source.OuterLineWidth;
    InnerLineWidth = source.InnerLineWidth;
    GlowingLineWidth = source.GlowingLineWidth;
    LineGlowWidth = source.LineGlowWidth;
    RotateChars = source.RotateChars;
    MaxRandomRotation = source.MaxRandomRotation;
    CharRotations = source.CharRotations;
    OffsetChars = source.OffsetChars;
    MaxRandomOffsetX = source.MaxRandomOffsetX;
    MaxRandomOffsetY = source.MaxRandomOffsetY;
    CharOffsets = source.CharOffsets;
    BackGlowColor = source.BackGlowColor;
    OversizedColor = source.OversizedColor;
    AreaColor = source.AreaColor;
    BackGlowWidth = source.BackGlowWidth;
    OversizedWidth = source.OversizedWidth;
    AreaHorzOverhang = source.AreaHorzOverhang;
    AreaVertOverhang = source.AreaVertOverhang;
    AreaFadeWidth = source.AreaFadeWidth;
    RoundingSize = source.RoundingSize;
    ChamferSize = source.ChamferSize;
    HexagonSize = source.HexagonSize;
    BulgeSize = source.BulgeSize;
    BackgroundPainter = std::move(painter);
}

// OwnFill exists whatever the fill kind is, so it is reported as used only while the text is
// really filled with it.
void TSchriftInfo::MarkFillUsed()
{
    if (FillKind == tfOwnFill)
        OwnFill->MarkStructureUsed();
}

// True when something is drawn along the outline of the path. BuildTextPaths then merges the whole
// path, because a stroke would otherwise also follow the edges that overlapping letters hide
// inside each other.
bool TSchriftInfo::StrokesOutline() const
{
    return Outline != toNone || Effect == teGlow || TextBackground == tbOversized;
}

// True when the fill hides whatever lies under the letters. DrawTextPaths then leaves out a clip
// path on vector devices. An empty colour list has to be ruled out by itself, since all_of is true
// for an empty range. An own fill counts as not covering, because its opacity is not examined
// here.
bool TSchriftInfo::FillCoversGlyphs(const TFontInfo& font) const
{
    auto opaque = [](ARGB c) { return (c >> 24) == 0xFF; };
    switch (FillKind) {
    case tfFontColor: return opaque(font.Color);
    case tfMultiColour: return !FillColors.empty() && std::all_of(FillColors.begin(), FillColors.end(), opaque);
    default: return false;
    }
}

// The plain rectangle (0) and the oval (4) have no size setting and yield 0.
float TSchriftInfo::AreaFormSize() const
{
    switch (AreaForm) {
    case 1: return RoundingSize;
    case 2: return ChamferSize;
    case 3: return HexagonSize;
    case 5: return BulgeSize;
    default: return 0;
    }
}

// --- records -----------------------------------------------------------------------------------

namespace {

// The largest widths, depths and offsets a record may give (tenths of a millimetre): the
// effects draw a stroke or a copy per unit, so damaged values must not ask for millions.
constexpr float MaxEffectWidth = 200;
// The largest width relative to the font size.
constexpr float MaxRelativeWidth = 20;
// Limits character offsets in both directions, and the random offsets to 0 up to this value.
constexpr float MaxOffset = 10000;

// A value brought into min..max; one that is not a number becomes 0.
float Bounded(float value, float min, float max)
{
    // The test for NaN must come first, as std::clamp would hand a NaN back unchanged. The result
    // 0 lies within the limits because callers pass ranges symmetric about it: 720 degrees becomes
    // 360, NaN becomes 0.
    return std::isnan(value) ? 0 : std::clamp(value, min, max);
}

// The result is cast to one byte, so last must not exceed 255, the value the colour ranges use.
std::uint8_t ReadChoice(TReader& reader, int last)
{
    return std::uint8_t(ReadIntIn(reader, 0, last));
}
// Callers pass the current value of the field as the fallback, so the defaults of the object serve
// as those of the record.
float ReadWidth(TReader& reader, float fallback)
{
    return ReadSingle(reader, 0, MaxEffectWidth, fallback);
}
float ReadRelative(TReader& reader, float fallback)
{
    return ReadSingle(reader, 0, MaxRelativeWidth, fallback);
}

} // namespace

// The order and the types of these calls are the record format; nothing names the values.
// ReadFromReader must read them in exactly this order, and a change here needs a version test
// there. Colours are widened to 64 bits so that they stay positive: 0xFFFFFF00 is written as
// 4294967040. OwnFill is written even when FillKind does not use it, so that it can be read
// without a condition.
void TSchriftInfo::WriteToWriter(TWriter& writer) const
{
    for (std::uint8_t v : {Effect, FillKind, Outline, TextBackground, AreaForm})
        writer.WriteInteger(v);
    writer.WriteBoolean(AreaWholeText);
    writer.WriteInteger(FillRotation);
    writer.WriteInteger(EffectDirection);
    for (ARGB c : {ShadowColor, ReliefLightColor, ReliefDarkColor, ExtrudeColor, GlowColor})
        writer.WriteInteger(qint64(c));
    for (float w : {ShadowWidth, ReliefWidth, ExtrudeDepth, GlowWidth})
        writer.WriteFloat(w);
    writer.WriteBoolean(SoftEdge);
    WriteColorArray(writer, FillColors);
    writer.WriteBoolean(FillColorsOscillate);
    writer.WriteInteger(FillColorRange);
    writer.WriteBoolean(FillColorsGrey);
    for (ARGB c : {OuterLineColor, InnerLineColor, GlowingLineColor, LineGlowColor})
        writer.WriteInteger(qint64(c));
    WriteColorArray(writer, LineColors);
    writer.WriteBoolean(LineColorsOscillate);
    writer.WriteInteger(LineColorRange);
    writer.WriteBoolean(LineColorsGrey);
    writer.WriteBoolean(RoundedLines);
    for (float w : {OuterLineWidth, InnerLineWidth, GlowingLineWidth, LineGlowWidth})
        writer.WriteFloat(w);
    writer.WriteBoolean(RotateChars);
    writer.WriteFloat(MaxRandomRotation);
    WriteSingleArray(writer, CharRotations);
    writer.WriteBoolean(OffsetChars);
    writer.WriteFloat(MaxRandomOffsetX);
    writer.WriteFloat(MaxRandomOffsetY);
    WritePointFArray(writer, CharOffsets);
    for (ARGB c : {BackGlowColor, OversizedColor, AreaColor})
        writer.WriteInteger(qint64(c));
    for (float w : {BackGlowWidth, OversizedWidth, AreaHorzOverhang, AreaVertOverhang, AreaFadeWidth, RoundingSize,
                    ChamferSize, HexagonSize, BulgeSize})
        writer.WriteFloat(w);
    OwnFill->WriteToWriter(writer);
}

// The counterpart of WriteToWriter for records after minor version 22. Choices, widths, angles and
// offsets go through limits on the way in, since they later select cases and set the amount of
// drawing work. ReadMinorVersion must already hold the version of the stream being read.
void TSchriftInfo::ReadFromReader(TReader& reader)
{
    if (ReadMinorVersion <= 22) {
        ReadOldFormat(reader);
        return;
    }
    Effect = ReadChoice(reader, teGlow);
    FillKind = ReadChoice(reader, tfMultiColour);
    Outline = ReadChoice(reader, toMultiColour);
    TextBackground = ReadChoice(reader, tbArea);
    AreaForm = ReadChoice(reader, 5);
    AreaWholeText = reader.ReadBoolean();
    FillRotation = ReadChoice(reader, frPerChar);
    EffectDirection = ReadChoice(reader, 3);
    for (ARGB* c : {&ShadowColor, &ReliefLightColor, &ReliefDarkColor, &ExtrudeColor, &GlowColor})
        *c = ReadARGB(reader);
    for (float* w : {&ShadowWidth, &ReliefWidth, &ExtrudeDepth, &GlowWidth})
        *w = ReadWidth(reader, *w);
    SoftEdge = reader.ReadBoolean();
    ReadColorArray(reader, FillColors);
    FillColorsOscillate = reader.ReadBoolean();
    FillColorRange = ReadChoice(reader, 255);
    FillColorsGrey = reader.ReadBoolean();
    for (ARGB* c : {&OuterLineColor, &InnerLineColor, &GlowingLineColor, &LineGlowColor})
        *c = ReadARGB(reader);
    ReadColorArray(reader, LineColors);
    LineColorsOscillate = reader.ReadBoolean();
    LineColorRange = ReadChoice(reader, 255);
    LineColorsGrey = reader.ReadBoolean();
    RoundedLines = reader.ReadBoolean();
    for (float* w : {&OuterLineWidth, &InnerLineWidth, &GlowingLineWidth, &LineGlowWidth})
        *w = ReadWidth(reader, *w);
    RotateChars = reader.ReadBoolean();
    MaxRandomRotation = ReadSingle(reader, 0, 360, MaxRandomRotation);
    ReadSingleArray(reader, CharRotations);
    // The arrays are read as they stand, so their elements are limited afterwards, one by one. The
    // offsets below are treated alike.
    for (float& r : CharRotations)
        r = Bounded(r, -360, 360);
    OffsetChars = reader.ReadBoolean();
    MaxRandomOffsetX = ReadSingle(reader, 0, MaxOffset, MaxRandomOffsetX);
    MaxRandomOffsetY = ReadSingle(reader, 0, MaxOffset, MaxRandomOffsetY);
    ReadPointFArray(reader, CharOffsets);
    for (TGPPointF& p : CharOffsets) {
        p.X = Bounded(p.X, -MaxOffset, MaxOffset);
        p.Y = Bounded(p.Y, -MaxOffset, MaxOffset);
    }
    for (ARGB* c : {&BackGlowColor, &OversizedColor, &AreaColor})
        *c = ReadARGB(reader);
    for (float* w : {&BackGlowWidth, &OversizedWidth, &AreaHorzOverhang, &AreaVertOverhang, &AreaFadeWidth,
                     &RoundingSize, &ChamferSize, &HexagonSize, &BulgeSize})
        *w = ReadRelative(reader, *w);
    OwnFill->ReadFromReader(reader);
}

// Translates a record that held one effect code into today's separate settings. Settings that the
// old record does not know keep the values the object had before, so it should be called on an
// object with its defaults.
void TSchriftInfo::ReadOldFormat(TReader& reader)
{
    const std::int32_t code = reader.ReadInteger();
    const auto width = [&] { return float(ReadIntIn(reader, 0, std::int32_t(MaxEffectWidth))); };
    // After the code, every branch reads exactly one integer, even where its value is dropped as
    // in case 4 and the default. Otherwise the booleans and the colour that follow would be read
    // from the wrong place.
    switch (code) {
    case 1:
        Effect = teShadow;
        FillKind = tfFontColor;
        ShadowWidth = width();
        break;
    case 2:
    case 3:
        Effect = code == 2 ? teRelief : teEngrave;
        FillKind = tfNone;
        ReliefWidth = width();
        break;
    case 4:
        Outline = toLine;
        FillKind = tfNone;
        OuterLineWidth = 0.1f;
        reader.ReadInteger();
        break;
    default: reader.ReadInteger(); break;
    }
    const bool outlineOn = reader.ReadBoolean();
    OuterLineColor = MakeARGB(255, reader.ReadInteger());
    if (ReadMinorVersion >= 13) {
        // The boolean must stay on the left of the "&&": it has to be taken from the stream even
        // when the outline test would already decide the result.
        if (reader.ReadBoolean() && Outline == toLine)
            FillKind = tfOwnFill;
        OwnFill->ReadFromReader(reader);
    } else {
        OwnFill->ReadOldFormat(reader);
        // Records before version 13 have no flag for the fill; there a fill of any kind other than
        // fkNone counts as switched on.
        if (OwnFill->BaseFill().Kind != fkNone && Outline == toLine)
            FillKind = tfOwnFill;
    }
    // Done last, because the fill steps above recognise the outline effect by Outline == toLine. A
    // record with code 4, a fill and the outline switched off thus ends with its own fill and no
    // outline.
    if (!outlineOn)
        Outline = toNone;
}

// --- building ----------------------------------------------------------------------------------

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::BuildTextPaths(TMyGraphics& graphics, const QString& text,
                                                               TGPRectF& bounds, const TGPPointF& rotationCentre,
                                                               const TGPPointF& fieldRotationCentre,
                                                               TGPGraphicsPath& path, float fieldRotation,
                                                               TTextInfo& textInfo, const TFontInfo& font,
                                                               const TGPRectF& textRect) const
{
    path.Reset();
    std::unique_ptr<TGPTextCharPaths> chars;
    // Circular text breaks its own lines and so needs no test for a single line. Stacked vertical
    // text is laid out with angle 0, since the stacking already gives the direction, whereas other
    // plain text gets the rotation from textInfo.
    if (textInfo.Mode == tmCircular)
        chars = BuildCircular(graphics, text, bounds, path, fieldRotation, textInfo, font, textRect);
    else if (textInfo.IsSingleLine(text) && textInfo.Mode == tmVertical)
        chars = BuildPlain(graphics, TGPTextCharPaths::StackChars(text), bounds, rotationCentre, fieldRotationCentre,
                           path, 0, fieldRotation, textInfo, font, textRect);
    else if (textInfo.IsSingleLine(text) && textInfo.Mode == tmCurved)
        chars = BuildOnCurve(graphics, text, bounds, path, fieldRotation, textInfo, font, textRect);
    else
        // Every other mode, and modes 4 and 6 with more than one line. Text that fills a shape
        // is built by BuildShapeFillPaths; here, without the shape, it is laid out plainly, as is
        // text that the shape field warps into its outline afterwards.
        chars = BuildPlain(graphics, text, bounds, rotationCentre, fieldRotationCentre, path, textInfo.GetRotation(),
                           fieldRotation, textInfo, font, textRect);
    // Overlapping glyphs merge into one figure, unless each character keeps its own colour. A
    // device that keeps text draws the glyphs themselves; there only strokes along the outline
    // and the warp into a shape's outline need the merged figure (filled with the nonzero rule
    // the glyphs cover the same area). On a screen, where only fills draw the text, only glyphs
    // that overlap merge (MergeOverlappingGlyphs), whether or not a shape warps the text
    // afterwards: the warp maps the figures point by point, so a text that fits a shape without
    // an envelope draws exactly as the plain text does.
    if (FillKind != tfMultiColour && Outline != toMultiColour && path.GetPointCount() > 0) {
        // There are three outcomes. With strokes the whole path is outlined into one figure.
        // Without them a screen merges just the letters that touch, and a vector device keeps its
        // glyphs unless the text is to be warped into a shape or the path is not glyph text.
        const bool stroked = StrokesOutline();
        if (!stroked && !graphics.IsVectorDevice())
            MergeOverlappingGlyphs(path);
        // The markers separate the characters, so they may go only after MergeOverlappingGlyphs
        // has read them. Multicoloured fills and outlines need them while drawing, which is why
        // this whole block is skipped for those.
        path.ClearMarkers();
        path.SetFillMode(TFillMode::Winding);
        if (graphics.IsVectorDevice() && path.IsGlyphText() && !stroked && textInfo.Mode != tmFitShape) {
            if (chars)
                chars->BuiltForVectorDevice = true;
        } else if (stroked || graphics.IsVectorDevice()) {
            // The second argument is the flatness of the curves in path units. The text is built
            // in tenths of a millimetre, so 0.1 allows a deviation of a hundredth of a millimetre.
            path.Outline(nullptr, 0.1f);
        }
    }
    return chars;
}

// Lays the text out plainly in whatever mode, turned by the angle passed in instead of the
// rotation in textInfo. Stacked vertical text is turned by it too. No glyphs are merged and the
// markers stay in the path, unlike in BuildTextPaths.
std::unique_ptr<TGPTextCharPaths>
TSchriftInfo::BuildTextPathsRotated(TMyGraphics& graphics, const QString& text, TGPRectF& bounds,
                                    const TGPPointF& rotationCentre, const TGPPointF& fieldRotationCentre,
                                    TGPGraphicsPath& path, float textAngle, float fieldRotation, TTextInfo& textInfo,
                                    const TFontInfo& font, const TGPRectF& textRect) const
{
    path.Reset();
    const bool stacked = textInfo.Mode == tmVertical && textInfo.IsSingleLine(text);
    return BuildPlain(graphics, stacked ? TGPTextCharPaths::StackChars(text) : text, bounds, rotationCentre,
                      fieldRotationCentre, path, textAngle, fieldRotation, textInfo, font, textRect);
}

// Lays the text out upright, applies the shifts and turns of single characters, and then turns the
// result by the text angle and the field rotation. The outcome is added to the path, so the caller
// must have emptied it.
std::unique_ptr<TGPTextCharPaths> TSchriftInfo::BuildPlain(TMyGraphics& graphics, const QString& text, TGPRectF& bounds,
                                                           const TGPPointF& rotationCentre,
                                                           const TGPPointF& fieldRotationCentre, TGPGraphicsPath& path,
                                                           float textAngle, float fieldRotation, TTextInfo& textInfo,
                                                           const TFontInfo& font, const TGPRectF& textRect) const
{
    const TGPRectF layoutRect = textAngle == 0 ? textRect : RotatedRectFBounds(textRect, textAngle * DegToRad);
    TGPGraphicsPath laidOut;
    float lineHeight = 0;
    if (textInfo.NewAlignment) {
        const TGPRectF rect = InflatedRectF(layoutRect, -0.1f, -0.1f);
        TGPBlockText block;
        TLogFont logFont;
        font.GetLogFont(logFont);
        block.SetFont(logFont, true);
        TGPRectF laidBounds;
        block.LayoutText(laidOut, text, lineHeight, laidBounds, textInfo.GetSeparator(), textInfo.RepeatText,
                         textInfo.VariableWidth, textInfo.Descent, std::uint8_t(textInfo.VertAlignment),
                         textInfo.NewHorzAlignment, rect);
    } else {
        const float grow = font.GetSizeTenthMM() * graphics.MMPerPixel / 6;
        const TGPRectF rect = InflatedRectF(layoutRect, grow, grow);
        const auto family = FamilyOf(font);
        QString plain = text;
        // AddString would treat the mark as an ordinary character. The block layout above gets the
        // text with its marks.
        plain.remove(QChar(SoftHyphenMark));
        laidOut.AddString(plain, family.get(), font.Style, font.GetSizeTenthMM(), rect, textInfo.GetStringFormat());
        const auto gpFont = CreateFontScaled(graphics, *family, font.Style, font.GetSizeTenthMM());
        lineHeight = gpFont->GetHeight(&graphics);
    }

    TGPGraphicsPath danced;
    // Offsets and rotations are applied before any turning, so they are measured along the text
    // and not along the page.
    auto chars = TGPTextCharPaths::CreateFromPath(laidOut, lineHeight, layoutRect, danced, CharOffsets, CharRotations,
                                                  OffsetChars, RotateChars);
    // The bounds are taken at the stage that matches how DrawOwnFill turns the world for the same
    // FillRotation: before both turns for frText, between them for frField and after both
    // otherwise. Text of 100 by 20 turned by 90 degrees in an unturned field gives 100 by 20 for
    // frText but 20 by 100 for frField.
    if (FillRotation == frText)
        bounds = PathBounds(danced);
    TurnPath(danced, -textAngle, rotationCentre);
    if (FillRotation == frField)
        bounds = PathBounds(danced);
    TurnPath(danced, -fieldRotation, fieldRotationCentre);
    if (FillRotation != frText && FillRotation != frField)
        bounds = PathBounds(danced);
    path.AddPath(danced, false);
    // The characters still lie in the unturned layout. DrawTextPaths relies on that and turns the
    // world before it uses them.
    return chars;
}

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::BuildOnCurve(TMyGraphics& graphics, const QString& text,
                                                             TGPRectF& bounds, TGPGraphicsPath& path,
                                                             float fieldRotation, const TTextInfo& textInfo,
                                                             const TFontInfo& font, const TGPRectF& textRect) const
{
    QString line = text;
    // The pair must be replaced before the single characters, or a Windows line break would turn
    // into two blanks.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QChar(u'\r'), QChar(u' '));
    line.replace(QChar(u'\n'), QChar(u' '));
    const auto family = FamilyOf(font);
    const float size = font.GetSizeTenthMM();
    TGPPointF extent;
    graphics.MeasureTextFamily(line, *family, font.GetGPStyle(), size, extent);
    // The curve is requested with 0.6 of the measured text height, so a height of 50 passes 30.
    const std::unique_ptr<TGPGraphicsPath> baseline = textInfo.CreatePath(textRect, 0.6f * extent.Y);
    // Without a curve the caller gets an empty list, empty bounds and an untouched path, not a
    // null pointer. DrawTextPaths then stops after the field background.
    if (!baseline) {
        bounds = TGPRectF{};
        return std::make_unique<TGPTextCharPaths>();
    }
    auto chars = TGPTextCharPaths::CreateOnPath(graphics, int(textInfo.GetHorzAlignment()), textInfo.RotateChars,
                                                font.Style, size, *family, line, *baseline);
    // Must come before CombinePaths, which collects the characters as they are placed at that
    // moment.
    if (RotateChars || OffsetChars)
        chars->ApplyDance(RotateChars, OffsetChars, CharOffsets, CharRotations);
    chars->CombinePaths(path);
    // Measured before the field rotation whatever FillRotation says, which is the frame that
    // DrawOwnFill restores for a fill turning with the field.
    bounds = PathBounds(path);
    TurnPath(path, -fieldRotation, RectFCenter(textRect));
    return chars;
}

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::BuildCircular(TMyGraphics& graphics, const QString& text,
                                                              TGPRectF& bounds, TGPGraphicsPath& path,
                                                              float fieldRotation, const TTextInfo& textInfo,
                                                              const TFontInfo& font, const TGPRectF& textRect) const
{
    float start = textInfo.StartAngle;
    float end = textInfo.EndAngle;
    bool counterClockwise = textInfo.CounterClockwise;
    // The kinds 1 and 2 are fixed arcs over the upper and the lower half of the circle and ignore
    // the angles and the direction in textInfo.
    if (textInfo.CircleKind == 1) {
        start = 181;
        end = 359;
        counterClockwise = false;
    } else if (textInfo.CircleKind == 2) {
        start = 179;
        end = 359;
        counterClockwise = true;
    }
    // Brings the end below the start, so that the arc is a plain interval: 359 becomes -1, and
    // kind 1 runs from -1 to 181 degrees.
    if (end > 0)
        end -= 360;
    const TGPPointF centre = RectFCenter(textRect);
    const float radius = std::min(textRect.Width, textRect.Height) / 2;

    auto chars = std::make_unique<TGPTextCharPaths>();
    const auto family = FamilyOf(font);
    const int style = font.Style;
    const float size = font.GetSizeTenthMM();
    const auto gpFont = CreateFontScaled(graphics, *family, style, size);
    TTextLines lines;
    // A field without extent, or with one that is not finite, yields no lines and therefore an
    // empty list and path.
    if (std::isfinite(radius) && radius > 0)
        // The arc runs from the end angle (made negative) to the start angle.
        BreakTextIntoArcs(graphics, *gpFont, SharedTypographicFormat, lines, textInfo.WordWrap, end, start, radius,
                          text);
    // One height measured on "Xy" serves all lines, so the rings are evenly spaced whatever
    // letters they hold.
    TGPPointF xy;
    graphics.MeasureText(QStringLiteral("Xy"), *gpFont, xy);
    const float lineHeight = xy.Y;

    // Each character and the cell of "|" centred on the origin, which the characters are placed
    // from (the text rectangle of a field is centred on it).
    auto format = TGPStringFormat::GenericDefault();
    format->SetAlignment(TStringAlignment::Center);
    format->SetLineAlignment(TStringAlignment::Center);
    const TGPPointF origin{0, 0};
    // The bar gives each character the same cell, independent of the height and width of its own
    // ink.
    TGPGraphicsPath bar;
    bar.AddString(QStringLiteral("|"), family.get(), style, size, origin, format.get());
    const TGPRectF cell = PathBounds(bar);

    const TAlignment alignment = textInfo.GetHorzAlignment();
    // A blank between words goes along with the character after it, just before its left edge,
    // so that printers and PDF files get it with the text.
    const TBlankGlyph blank = BlankGlyphOf(*family, style, size);
    // The outer radius of the current line. It shrinks by one line height per line, so later lines
    // lie further inside.
    float v = radius;
    TGPGraphicsPath glyph;
    for (const TTextLine& line : lines) {
        const double perDegree = 2 * std::numbers::pi * v / 360;
        // Ends the text once the rings have shrunk to the centre. Written with a negation so that
        // NaN stops it too.
        if (!(perDegree > 0))
            break;
        const double span = line.Width / perDegree;
        // The angle where the line begins; s then grows for clockwise text and falls for the other
        // direction. For kind 1 (181 to -1) and a span of 30, right alignment starts at -31 and
        // ends at -1. Centring starts at 90 - 15 + 180 = 255 and ends at 285, around the top at
        // 270. The 180 makes up for the 360 taken from the end angle, which the averaging has
        // halved.
        double s = start;
        if (alignment == taRightJustify)
            s = counterClockwise ? end + span : end - span;
        else if (alignment == taCenter)
            s = counterClockwise ? (end + start) / 2.0 + span / 2 : (end + start) / 2.0 - span / 2 + 180;
        // The characters are centred on their origin, so they are placed on the middle of the ring
        // and not on its edge.
        const float baselineRadius = v - lineHeight / 2;
        const double sign = counterClockwise ? -1 : 1;
        bool inked = false, blankBefore = false;
        for (qsizetype i = 0; i < line.Text.size(); ++i) {
            // A character without a measured width takes up no angle, which keeps the index within
            // CharWidths.
            const double step =
                (std::size_t(i) < line.CharWidths.size() ? line.CharWidths[std::size_t(i)] : 0) / perDegree;
            const QChar ch = line.Text[i];
            // A blank moves the angle on but adds no character to the list. It is remembered only
            // after a visible character, so leading blanks are not emitted, and several in a row
            // leave a single blank glyph.
            if (ch == QChar(u' ')) {
                s += sign * step;
                blankBefore = inked;
                continue;
            }
            // Half of the step is taken before the character and half after it, so that it stands
            // in the middle of its share of the arc.
            s += sign * step / 2;
            glyph.Reset();
            glyph.AddString(QString(ch), family.get(), style, size, origin, format.get());
            if (blankBefore && blank.Glyph.Face && glyph.IsGlyphText()) {
                TGPPathGlyph placed = blank.Glyph;
                const QTransform& at = glyph.Glyphs().front().Place;
                // The blank ends where the character begins: with the character at -4 and an
                // advance of 3 it is put at -7. It is added to the path first so that the glyph
                // order matches the reading order.
                placed.Place *= QTransform::fromTranslate(at.dx() - blank.Advance, at.dy());
                TGPGraphicsPath withBlank(glyph.GetFillMode());
                withBlank.AddBlankGlyph(placed);
                withBlank.AddPath(glyph, false);
                glyph = withBlank;
            }
            inked = true;
            blankBefore = false;
            // Turn 0 is the point straight below the centre, reached at s = 90. Text running the
            // other way stands upright there, as its rotation is -turn. Clockwise text stands
            // upright at the top, where s = 270 gives a turn of 180 and a rotation of 180 - 180 =
            // 0.
            const double turn = s - 90;
            const TGPPointF at = RotatePoint(centre, TGPPointF{centre.X, centre.Y + baselineRadius}, turn * DegToRad);
            const float rotation = float(counterClockwise ? -turn : 180 - turn);
            chars->AddChar(glyph, at, cell, rotation);
            s += sign * step / 2;
        }
        v -= lineHeight;
    }
    chars->CombinePaths(path);
    // As on a curve, the bounds are those before the field rotation.
    bounds = PathBounds(path);
    TurnPath(path, -fieldRotation, centre);
    return chars;
}

// Lays the text out inside the given outline and applies the character shifts, without merging
// glyphs. The bounds are input as well as output: with a turned field, an own fill and frText they
// are left as the caller passed them, so they must hold a useful rectangle beforehand.
std::unique_ptr<TGPTextCharPaths> TSchriftInfo::BuildShapeFillPaths(TMyGraphics&, const QString& text, TGPRectF& bounds,
                                                                    TGPGraphicsPath& path, float fieldRotation,
                                                                    const TTextInfo& textInfo, const TFontInfo& font,
                                                                    const TGPGraphicsPath& shapeOutline,
                                                                    const TGPRectF& textRect) const
{
    path.Reset();
    TGPEnvelopeText envelope(shapeOutline, 2.5f);
    TLogFont logFont;
    font.GetLogFont(logFont);
    envelope.SetFont(logFont, true);
    TGPGraphicsPath laidOut;
    float lineHeight = 0;
    envelope.LayoutEnvelope(laidOut, text, lineHeight, textInfo.GetSeparator(), textInfo.RepeatText,
                            textInfo.VariableWidth, textInfo.NewHorzAlignment == 4);
    TGPGraphicsPath danced;
    auto chars = TGPTextCharPaths::CreateFromPath(laidOut, lineHeight, textRect, danced, CharOffsets, CharRotations,
                                                  OffsetChars, RotateChars);
    const bool turned = fieldRotation != 0;
    if (turned && FillKind == tfOwnFill) {
        // A turned field: the fill turns with it, measured on the unturned text, or keeps the
        // rectangle passed in when it turns with the text.
        if (FillRotation == frField)
            bounds = PathBounds(danced);
        TurnPath(danced, -fieldRotation, RectFCenter(textRect));
        if (FillRotation != frField && FillRotation != frText)
            bounds = PathBounds(danced);
    } else {
        // Without a turn the order makes no difference, and for other fill kinds DrawOwnFill does
        // not run, so the bounds simply describe the finished path.
        TurnPath(danced, -fieldRotation, RectFCenter(textRect));
        bounds = PathBounds(danced);
    }
    path.AddPath(danced, false);
    return chars;
}

// --- drawing -----------------------------------------------------------------------------------

void TSchriftInfo::DrawOwnFill(TGPGraphics& graphics, const TGPTextCharPaths* chars, const TGPPointF& rotationCentre,
                               float fieldRotation, float textAngle, const TGPRectF& fillRect,
                               const TGPGraphicsPath& path) const
{
    // Brings back the clip and the world transform at the end of the function, whichever case was
    // taken.
    TSavedState state(graphics);
    // Each character is clipped to itself below; clipping to the whole text first would
    // only make every one of those clips more costly.
    if (FillRotation != frPerChar || !chars || chars->Count() == 0) {
        const TGPRegion region(&path);
        graphics.IntersectClip(&region);
    }
    switch (FillRotation) {
    // The path already lies in its final position, so its bounds give an upright fill on the page.
    // The fillRect parameter plays no part here.
    case frNone: OwnFill->FillRect(graphics, PathBounds(path)); break;
    case frField:
        // The text angle is passed as 0: the fill follows the field alone. In this frame fillRect
        // is the rectangle that BuildPlain measured between its two turns.
        TurnWorldLikeText(graphics, fieldRotation, rotationCentre, 0);
        OwnFill->FillRect(graphics, fillRect);
        break;
    case frText:
        // Both turns are undone for the fill, matching bounds that were measured on the upright
        // text before either turn.
        TurnWorldLikeText(graphics, fieldRotation, rotationCentre, textAngle);
        OwnFill->FillRect(graphics, fillRect);
        break;
    default:
        // Each character filled by itself, turned with it. A list without characters fills
        // the whole text unturned.
        if (!chars || chars->Count() == 0) {
            OwnFill->FillRect(graphics, PathBounds(path));
            break;
        }
        for (int i = 0; i < chars->Count(); ++i) {
            const TGPTextCharInfo* ch = chars->Get(i);
            if (ch->Path.GetPointCount() == 0)
                continue;
            // One state per character, because clips intersect: without restoring, the second
            // character would be limited to the area of the first and vanish.
            TSavedState charState(graphics);
            // The list is unturned, so the world must be turned before the character's path
            // becomes a clip. The further turn about the character's centre follows after the
            // clip, so it affects the fill but not the shape that shows it.
            TurnWorldLikeText(graphics, fieldRotation, rotationCentre, textAngle);
            const TGPRegion charRegion(&ch->Path);
            graphics.IntersectClip(&charRegion);
            const TGPPointF centre = RectFCenter(ch->Bounds);
            graphics.TranslateTransform(centre.X, centre.Y);
            graphics.RotateTransform(-ch->Rotation);
            graphics.TranslateTransform(-centre.X, -centre.Y);
            OwnFill->FillRect(graphics, ch->Bounds);
        }
        break;
    }
}

void TSchriftInfo::DrawTextPaths(TGPGraphics& graphics, TGPTextCharPaths* chars, const TGPPointF& rotationCentre,
                                 float extraAngle, float fieldRotation, const TTextInfo& textInfo,
                                 const TFontInfo& font, const TGPRectF& textRect, const TGPRectF& fieldRect,
                                 const TGPRectF& fillRect, const TGPGraphicsPath& path) const
{
    // The sum must be the angle by which the path was turned, because characters, line areas and
    // fills are placed by turning the world with it, while the path itself is drawn as it is.
    const float textAngle = extraAngle + textInfo.GetRotation();
    const bool hasText = path.GetPointCount() > 0;
    TSavedState whole(graphics);
    if (textInfo.ClipsToField()) {
        // The field rectangle is upright in the field's own frame, so the world is turned for the
        // clip and then turned back. The clip stays in force for the later layers, except where
        // one resets it within its own saved state.
        graphics.RotateTransform(-fieldRotation);
        graphics.IntersectClip(fieldRect);
        graphics.RotateTransform(fieldRotation);
    }

    // The field background with the text as a hole in it.
    if (FillKind == tfFieldBackground && BackgroundPainter) {
        TSavedState state(graphics);
        // The background belongs to the whole field, so the clip from above is lifted until the
        // state is restored. Without any text the background is still painted, just without a
        // hole.
        graphics.ResetClip();
        if (hasText)
            ExcludePath(graphics, path);
        BackgroundPainter(graphics, fieldRect, fieldRotation);
    }
    if (!hasText)
        return;

    // The widths of the text backgrounds are relative to the font size: at size 24 a BackGlowWidth
    // of 0.1 gives 2.4. Effect and outline widths are absolute and not multiplied.
    const float size = font.Size;
    if (TextBackground != tbNone) {
        TSavedState state(graphics);
        graphics.ResetClip();
        // These two fill kinds have no case in the fill step below. The letters show what already
        // lies there, so the text background must be kept out of them.
        if (FillKind == tfFieldBackground || FillKind == tfFieldFill)
            ExcludePath(graphics, path);
        switch (TextBackground) {
        case tbGlow:
            if (chars) {
                TurnWorldLikeText(graphics, fieldRotation, rotationCentre, textAngle);
                chars->DrawSoftBackground(graphics, textRect, 0, size * BackGlowWidth, BackGlowColor);
            }
            break;
        case tbOversized: DrawOversized(graphics, path, OversizedColor, false, true, size * OversizedWidth); break;
        case tbArea: {
            std::vector<TGPRectF> rects;
            // The line rectangles come from the unturned character list, hence the turn of the
            // world before they are drawn.
            if (chars && chars->GetLineRects(rects, AreaWholeText)) {
                TurnWorldLikeText(graphics, fieldRotation, rotationCentre, textAngle);
                for (const TGPRectF& r : rects)
                    DrawLineArea(graphics, fieldRect, r, AreaColor, size * AreaHorzOverhang, size * AreaVertOverhang,
                                 size * AreaFadeWidth, AreaForm, AreaFormSize());
            }
            break;
        }
        default: break;
        }
    }

    if (Effect != teNone) {
        TSavedState state(graphics);
        // The effect is kept out of the glyphs. On a printer or PDF page an opaque fill covers it
        // there by itself: the glyph outlines then need not go to the page as a clip path, and the
        // text stays text.
        if (!(graphics.IsVectorDevice() && FillCoversGlyphs(font)))
            ExcludePath(graphics, path);
        // Maps the direction to the signs of the offset: 0 is right and down, 1 left and down, 2
        // left and up, 3 right and up. A width of 5 in direction 2 gives (-5, -5). The mask keeps
        // the index inside the two tables.
        auto offset = [&](float w) {
            static constexpr float sx[4] = {1, -1, -1, 1};
            static constexpr float sy[4] = {1, 1, -1, -1};
            const int d = EffectDirection & 3;
            return TGPPointF{sx[d] * w, sy[d] * w};
        };
        switch (Effect) {
        case teShadow: {
            const TGPPointF d = offset(ShadowWidth);
            DrawOffsetShadow(graphics, path, SoftEdge, ShadowColor, d.X, d.Y);
            break;
        }
        // Two shadows on opposite sides: the dark one lies in the effect direction and the light
        // one against it, which makes the letters look raised. Engraving swaps the two colours and
        // so makes them look sunken.
        case teRelief: {
            const TGPPointF d = offset(ReliefWidth);
            DrawOffsetShadow(graphics, path, SoftEdge, ReliefLightColor, -d.X, -d.Y);
            DrawOffsetShadow(graphics, path, SoftEdge, ReliefDarkColor, d.X, d.Y);
            break;
        }
        case teEngrave: {
            const TGPPointF d = offset(ReliefWidth);
            DrawOffsetShadow(graphics, path, SoftEdge, ReliefDarkColor, -d.X, -d.Y);
            DrawOffsetShadow(graphics, path, SoftEdge, ReliefLightColor, d.X, d.Y);
            break;
        }
        case teExtrude: DrawExtrusion(graphics, path, ExtrudeColor, EffectDirection & 3, SoftEdge, ExtrudeDepth); break;
        case teGlow: DrawPathGlow(graphics, path, GlowColor, GlowWidth); break;
        default: break;
        }
    }

    // Kinds without a case paint nothing here, so the letters show the layers beneath or stay
    // empty inside the outline.
    switch (FillKind) {
    case tfFontColor: {
        const TGPSolidBrush brush(font.Color);
        graphics.FillPath(&brush, &path);
        break;
    }
    case tfOwnFill: DrawOwnFill(graphics, chars, rotationCentre, fieldRotation, textAngle, fillRect, path); break;
    // The colours change at the markers in the path, which BuildTextPaths leaves in place for this
    // fill kind.
    case tfMultiColour: TGPTextCharPaths::FillCharsMultiColour(graphics, path, FillColorsOscillate, FillColors); break;
    default: break;
    }

    switch (Outline) {
    case toLine:
    case toMultiColour: {
        TGPPen pen(OuterLineColor, OuterLineWidth);
        if (RoundedLines)
            pen.SetLineJoin(TLineJoin::Round);
        else {
            // Sharp corners of letters would otherwise grow long spikes; beyond twice the line
            // width the corner is cut off.
            pen.SetLineJoin(TLineJoin::MiterClipped);
            pen.SetMiterLimit(2);
        }
        // An empty colour list falls back to the single line colour, and it must not reach
        // ColourIndex, which divides by the number of colours.
        if (Outline == toLine || LineColors.empty()) {
            graphics.DrawPath(&pen, &path);
            break;
        }
        TGPGraphicsPathIterator groups(&path);
        TGPGraphicsPath group;
        // Each marker section is one character and gets the next colour. A path without markers
        // would be drawn in the first colour throughout.
        for (std::size_t k = 0; groups.NextMarker(&group) > 0; ++k) {
            pen.SetColor(LineColors[ColourIndex(k, LineColors.size(), LineColorsOscillate)]);
            graphics.DrawPath(&pen, &group);
        }
        break;
    }
    case toDouble: {
        TSavedState state(graphics);
        const TGPRegion region(&path);
        // Both lines are limited to the inside of the letters, so the double outline does not make
        // the text any wider.
        graphics.IntersectClip(&region);
        DrawDoubleOutline(graphics, path, OuterLineColor, RoundedLines, InnerLineWidth, OuterLineWidth, InnerLineColor);
        break;
    }
    case toGlowing:
        DrawGlowLine(graphics, path, GlowingLineColor, RoundedLines, LineGlowWidth, GlowingLineWidth, LineGlowColor);
        break;
    default: break;
    }
}
