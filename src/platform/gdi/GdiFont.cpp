/*
 * Realises logical fonts on installed FreeType faces. CreateFontIndirect resolves the family and
 * face, and the resulting TFreeTypeFont derives one scale from the requested height, by which it
 * multiplies font-unit values for text metrics, kerning and outlines. The size-independent data
 * comes from FaceDataOf, which reads it once per face and keeps it. Kerning pairs are taken
 * through FreeType or, where that reports none, measured by shaping text with HarfBuzz. Glyph
 * queries go through FaceFor, which may substitute another face with a scale of its own.
 */
#include "platform/gdi/GdiFont.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdi/FontEnum.h"
#include "platform/gdi/GdiFontInternal.h"
#include "platform/gdiplus/GpFontFace.h"
#include "platform/gdiplus/GpPath.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>

namespace GdiFontInternal {

// Built on first use and then shared. The kerning readers try each character against each other
// one, so the work grows with the square of this list: at most 224 characters, or 50176 pairs.
const std::vector<char16_t>& SingleByteCharacters()
{
    static const std::vector<char16_t> chars = [] {
        std::vector<char16_t> result;
        for (int b = 0x20; b <= 0xFF; ++b) {
            const char16_t c = CodePage::Cp1252ToUnicode(static_cast<unsigned char>(b));
            // Controls (and the bytes the code page leaves undefined) have no glyphs to kern.
            if (c >= 0x20 && !(c >= 0x7F && c < 0xA0))
                result.push_back(c);
        }
        return result;
    }();
    return chars;
}

namespace {

struct TGlyphOf {
    char16_t Char;
    FT_UInt Glyph;
};

// Characters that map to glyph 0, the missing glyph, are dropped, so they never form pairs.
std::vector<TGlyphOf> GlyphsOf(FT_Face face, const std::vector<char16_t>& chars)
{
    std::vector<TGlyphOf> result;
    for (char16_t c : chars)
        if (const FT_UInt g = FT_Get_Char_Index(face, c))
            result.push_back({c, g});
    return result;
}

} // namespace

std::vector<TFontUnitPair> KernTablePairs(FT_Face face, const std::vector<char16_t>& chars)
{
    std::vector<TFontUnitPair> pairs;
    if (!face || !FT_HAS_KERNING(face))
        return pairs;
    const std::vector<TGlyphOf> glyphs = GlyphsOf(face, chars);
    for (const TGlyphOf& a : glyphs)
        for (const TGlyphOf& b : glyphs) {
            // Unscaled kerning is in font units, so the result does not depend on any size set on
            // the face. Zero amounts are left out.
            FT_Vector v{0, 0};
            if (FT_Get_Kerning(face, a.Glyph, b.Glyph, FT_KERNING_UNSCALED, &v) == 0 && v.x != 0)
                pairs.push_back({a.Char, b.Char, std::int32_t(v.x)});
        }
    return pairs;
}

// Finds pairs by their effect on shaped text instead of reading the positioning table: shape long
// runs to find candidates, then measure each candidate alone. Amounts are in font units.
std::vector<TFontUnitPair> PositioningPairs(FT_Face face, const std::vector<char16_t>& chars)
{
    std::vector<TFontUnitPair> pairs;
    if (!face)
        return pairs;
    hb_face_t* hbFace = hb_ft_face_create_referenced(face);
    if (!hb_ot_layout_has_positioning(hbFace)) {
        hb_face_destroy(hbFace);
        return pairs;
    }
    hb_font_t* font = hb_font_create(hbFace);
    const int upem = int(hb_face_get_upem(hbFace));
    // With the scale equal to the units per em, HarfBuzz positions come out in font units, like
    // those of KernTablePairs.
    hb_font_set_scale(font, upem, upem);
    // Only the pair positioning: no ligatures or contextual forms that would merge or swap
    // the glyphs.
    hb_feature_t features[6];
    const char* names[6] = {"-liga", "-clig", "-dlig", "-rlig", "-calt", "+kern"};
    for (int i = 0; i < 6; ++i)
        hb_feature_from_string(names[i], -1, &features[i]);
    hb_buffer_t* buffer = hb_buffer_create();

    std::vector<char16_t> present;
    for (char16_t c : chars)
        if (FT_Get_Char_Index(face, c))
            present.push_back(c);
    // Advances without any kerning, against which the shaped ones are compared.
    std::map<char16_t, hb_position_t> base;
    for (char16_t c : present) {
        hb_codepoint_t g = 0;
        hb_font_get_nominal_glyph(font, c, &g);
        base[c] = hb_font_get_glyph_h_advance(font, g);
    }
    // The returned positions belong to the shared buffer and last until the next call. A glyph
    // count other than the character count gives nullptr, because positions could then no longer
    // be matched to characters by index.
    auto shape = [&](const std::vector<char16_t>& text) -> const hb_glyph_position_t* {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()), int(text.size()), 0,
                            int(text.size()));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
        hb_shape(font, buffer, features, 6);
        if (hb_buffer_get_length(buffer) != text.size())
            return nullptr;
        return hb_buffer_get_glyph_positions(buffer, nullptr);
    };

    // One run per first character, a b1 a b2 ... a bn a, finds every pair that changes
    // anything; each such pair is then measured on its own.
    std::set<std::pair<char16_t, char16_t>> candidates;
    std::vector<char16_t> run;
    for (char16_t a : present) {
        run.clear();
        for (char16_t b : present) {
            run.push_back(a);
            run.push_back(b);
        }
        run.push_back(a);
        const hb_glyph_position_t* pos = shape(run);
        for (size_t k = 0; k < present.size(); ++k) {
            const char16_t b = present[k];
            // Without usable positions for the run nothing can be ruled out, so each of its pairs
            // is measured.
            if (!pos) {
                candidates.insert({a, b});
                candidates.insert({b, a});
                continue;
            }
            // In the run the k-th b stands at 2k + 1, between an a at 2k and the next at 2k + 2.
            // The closing a makes 2n + 1 glyphs, so the last index stays within the run.
            const hb_glyph_position_t& pa = pos[2 * k];
            const hb_glyph_position_t& pb = pos[2 * k + 1];
            const hb_glyph_position_t& pn = pos[2 * k + 2];
            // Kerning may narrow the first glyph's advance or shift the second glyph, so both are
            // tested. A false hit does no harm, as the measurement below drops it.
            if (pa.x_advance != base[a] || pb.x_offset != 0)
                candidates.insert({a, b});
            if (pb.x_advance != base[b] || pn.x_offset != 0)
                candidates.insert({b, a});
        }
    }
    for (const auto& [a, b] : candidates) {
        const hb_glyph_position_t* pos = shape({a, b});
        if (!pos)
            continue;
        // The change in distance between the two glyph origins: a base advance of 1200 shaped to
        // 1100, with no offsets, gives -100.
        const hb_position_t amount = pos[0].x_advance - base[a] + pos[1].x_offset - pos[0].x_offset;
        if (amount != 0)
            pairs.push_back({a, b, std::int32_t(amount)});
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(hbFace);
    return pairs;
}

} // namespace GdiFontInternal

namespace {

using GdiFontInternal::TFontUnitPair;
using GpInternal::TFontFace;
using GpInternal::TFontFacePtr;

// What the logical fonts read once per installed face.
struct TFaceData {
    std::vector<TFontUnitPair> Pairs;
    int FamilyClass = 0;
    bool FixedPitch = false;
    bool Symbol = false;
    // Vertical metrics in font units.
    double WinAscent = 0, WinDescent = 0;
    double LineGap = 0; // beyond the Windows ascent and descent
    double AveCharWidth = 0;
    double MaxAdvance = 0;
    // Stays at 400 when the face has no OS/2 table.
    int WeightClass = 400;
};

// Entries are keyed by file and face index and are never removed. Each lives in its own
// allocation, so the reference that a TFreeTypeFont keeps stays valid as the map grows.
const TFaceData& FaceDataOf(const TFontFace& face)
{
    static std::map<std::pair<QByteArray, int>, std::unique_ptr<TFaceData>> cache;
    const auto key = std::make_pair(face.File(), face.FaceIndex());
    if (const auto found = cache.find(key); found != cache.end())
        return *found->second;
    auto data = std::make_unique<TFaceData>();
    FT_Face ft = face.FreeTypeFace();
    const auto& chars = GdiFontInternal::SingleByteCharacters();
    data->Pairs = GdiFontInternal::KernTablePairs(ft, chars);
    // Replaces the empty list from above, so amounts from the two sources are never added up.
    if (!FT_HAS_KERNING(ft))
        data->Pairs = GdiFontInternal::PositioningPairs(ft, chars);
    FontEnum::TFaceTraits traits;
    // If the traits cannot be read, the face counts as family class 0, variable pitch and not
    // symbol.
    if (FontEnum::ReadFaceTraits(face.File(), face.FaceIndex(), traits)) {
        data->FamilyClass = FontEnum::FamilyClassOf(traits);
        data->FixedPitch = traits.FixedPitch;
        data->Symbol = traits.Symbol;
    }
    data->WinAscent = face.Ascent;
    data->WinDescent = face.Descent;
    // The line gap as the desktop counts it: what the typographic line spacing adds beyond
    // the Windows ascent and descent.
    const double hheaSpan = double(ft->ascender) - double(ft->descender);
    const double hheaGap = double(ft->height) - hheaSpan;
    // With ascender 1900, descender -500 and height 2500 the span is 2400 and the gap 100; a
    // Windows ascent plus descent of 2450 already covers 50 of it, leaving 50. A larger Windows
    // extent gives 0, not a negative gap.
    data->LineGap = std::max(0.0, hheaGap - ((face.Ascent + face.Descent) - hheaSpan));
    data->MaxAdvance = double(ft->max_advance_width);
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
        data->AveCharWidth = double(os2->xAvgCharWidth);
        data->WeightClass = os2->usWeightClass;
    }
    return *cache.emplace(key, std::move(data)).first->second;
}

std::int32_t WholeUnits(double v)
{
    return GpRound(v);
}

// Clamps before narrowing, so an advance of 40000 becomes 32767 instead of wrapping to a negative
// number.
std::int16_t WholeUnits16(double v)
{
    return std::int16_t(std::clamp(GpRound(v), std::int32_t(std::numeric_limits<std::int16_t>::min()),
                                   std::int32_t(std::numeric_limits<std::int16_t>::max())));
}

// One logical font at one em size. FEm is that size in logical units and FScale the logical units
// per font unit; both are fixed by the constructor.
class TFreeTypeFont : public TGdiFont {
public:
    TFreeTypeFont(const TLogFont& logFont, QString family, TFontFacePtr face, int style)
        : TGdiFont(logFont), FFamily(std::move(family)), FFace(std::move(face)), FStyle(style),
          FData(FaceDataOf(*FFace))
    {
        const double units = FFace->UnitsPerEm;
        // An em of -Height; a positive height is the cell (ascent + descent); 0 a default size.
        constexpr double MaxEm = 1e6;
        // With 2048 units per em and a Windows extent of 2400, a height of 24 gives an em of 24 *
        // 2048 / 2400 = 20.48 and a scale of 0.01, while -24 gives an em of 24. The height becomes
        // a double before it is negated, so the lowest integer does not overflow.
        if (logFont.Height < 0)
            FEm = std::min(-double(logFont.Height), MaxEm);
        else if (logFont.Height > 0 && FData.WinAscent + FData.WinDescent > 0)
            FEm = std::min(double(logFont.Height) * units / (FData.WinAscent + FData.WinDescent), MaxEm);
        else
            FEm = 16;
        FScale = FEm / units;
    }

    QString FaceName() const override { return FFamily; }

    bool GetTextMetrics(TTextMetric& m) const override
    {
        m = TTextMetric();
        m.Ascent = WholeUnits(FData.WinAscent * FScale);
        m.Descent = WholeUnits(FData.WinDescent * FScale);
        // Summed from the rounded parts, so that Height equals Ascent plus Descent exactly;
        // rounding the total separately could differ by one.
        m.Height = m.Ascent + m.Descent;
        m.InternalLeading = std::max(0, m.Height - WholeUnits(FEm));
        m.ExternalLeading = WholeUnits(FData.LineGap * FScale);
        m.AveCharWidth = WholeUnits(FData.AveCharWidth * FScale);
        m.MaxCharWidth = WholeUnits(FData.MaxAdvance * FScale);
        // The style bits are those set by CreateFontIndirect, 1 for bold and 2 for italic. A bold
        // request is reported as bold whatever weight the face itself states.
        m.Weight = (FStyle & 1) ? LogFontValues::WeightBold : std::clamp(FData.WeightClass, 100, 900);
        m.Italic = (FStyle & 2) ? 1 : 0;
        m.Underlined = LogFont().Underline;
        m.StruckOut = LogFont().StrikeOut;
        // Symbol is a character set and not a family, so it is reported as decorative here and
        // through CharSet below. A variable-pitch sans-serif face gives 0x20 | 0x06 | 0x01 = 0x27,
        // a fixed-pitch modern one 0x36.
        const int familyClass = FData.FamilyClass == FontEnum::fcSymbol ? FontEnum::fcDecorative : FData.FamilyClass;
        // Bit 0 set means variable pitch; vector and TrueType outlines.
        m.PitchAndFamily = std::uint8_t((familyClass << 4) | 0x06 | (FData.FixedPitch ? 0 : 0x01));
        m.CharSet = FData.Symbol ? LogFontValues::SymbolCharSet : 0;
        return true;
    }

    std::vector<TKerningPair> GetKerningPairs() const override
    {
        std::vector<TKerningPair> result;
        result.reserve(FData.Pairs.size());
        for (const TFontUnitPair& p : FData.Pairs)
            if (const std::int32_t amount = WholeUnits(p.Amount * FScale))
                result.push_back({p.First, p.Second, amount});
        return result;
    }

    // Hands out the glyph unscaled, with the transform that places it. FaceFor may change scale,
    // so Place has to be built after that call.
    bool GetGlyphOf(char16_t ch, bool yDown, TGPPathGlyph& glyph) const override
    {
        double scale = FScale;
        glyph.Face = FaceFor(ch, scale);
        glyph.Index = glyph.Face->GlyphIndex(ch);
        glyph.Char = ch;
        glyph.Place = QTransform(scale, 0, 0, yDown ? scale : -scale, 0, 0);
        return true;
    }

    // Splits the outline into one polygon per subpath, each a start point followed by runs of
    // lines or cubic curves. A character with an empty outline gives no polygons and a zero black
    // box, but still its advance.
    bool GetGlyphOutline(char16_t ch, bool yDown, TGlyphMetrics& metrics,
                         std::vector<TTPolygon>& polygons) const override
    {
        polygons.clear();
        metrics = TGlyphMetrics();
        double scale = FScale;
        const TFontFacePtr face = FaceFor(ch, scale);
        const GpInternal::TGlyph& glyph = face->Glyph(face->GlyphIndex(ch));
        // The stored outline has y growing downwards, so the sign flips when the caller wants y
        // upwards.
        const double sy = yDown ? scale : -scale;
        auto point = [&](const QPainterPath::Element& e) { return TGPPointF{float(e.x * scale), float(e.y * sy)}; };
        const QPainterPath& outline = glyph.Outline;
        const int n = outline.elementCount();
        for (int i = 0; i < n; ++i) {
            const QPainterPath::Element e = outline.elementAt(i);
            if (e.isMoveTo()) {
                polygons.emplace_back();
                polygons.back().Start = point(e);
                continue;
            }
            if (polygons.empty())
                continue;
            TTPolygon& polygon = polygons.back();
            if (e.isLineTo()) {
                // The line back to the start is implied by the closing of the polygon.
                const bool closing = (i + 1 == n || outline.elementAt(i + 1).isMoveTo()) && point(e) == polygon.Start;
                if (closing)
                    continue;
                // Neighbouring segments of one kind share a single curve record; a new one starts
                // where lines and curves alternate.
                if (polygon.Curves.empty() || polygon.Curves.back().Type != TTPrim::Line)
                    polygon.Curves.push_back({TTPrim::Line, {}});
                polygon.Curves.back().Points.push_back(point(e));
            } else if (e.isCurveTo() && i + 2 < n) {
                if (polygon.Curves.empty() || polygon.Curves.back().Type != TTPrim::CSpline)
                    polygon.Curves.push_back({TTPrim::CSpline, {}});
                auto& pts = polygon.Curves.back().Points;
                // A cubic takes three consecutive path elements, two control points and the end.
                // Its start is the point before it and is not repeated; the index then skips the
                // two extra elements.
                pts.push_back(point(e));
                pts.push_back(point(outline.elementAt(i + 1)));
                pts.push_back(point(outline.elementAt(i + 2)));
                i += 2;
            }
        }
        metrics.CellIncX = WholeUnits16(glyph.Advance * scale);
        if (!outline.isEmpty()) {
            const QRectF box = outline.boundingRect();
            metrics.BlackBoxX = std::uint32_t(std::max(0.0, std::ceil(box.width() * scale)));
            metrics.BlackBoxY = std::uint32_t(std::max(0.0, std::ceil(box.height() * scale)));
            // The origin is the box's upper left corner with y counted upwards from the baseline,
            // whatever yDown says. Rounding goes outwards: a left edge at -0.4 and a top 12.3
            // above the baseline give (-1, 13).
            metrics.GlyphOrigin =
                TPoint{GpRound(std::floor(box.left() * scale)), GpRound(std::ceil(-box.top() * scale))};
        }
        return true;
    }

private:
    // The face that draws the character: the font's own, or for a character it lacks an
    // installed face that has it, at the same em (scale gets that face's logical units per font
    // unit). Control characters have no face of their own.
    TFontFacePtr FaceFor(char16_t ch, double& scale) const
    {
        scale = FScale;
        // A surrogate is half of a character, so no fallback face can be looked up for it.
        if (FFace->GlyphIndex(ch) != 0 || ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || QChar::isSurrogate(ch))
            return FFace;
        TFontFacePtr fallback = GpInternal::FallbackFace(ch, FStyle);
        if (!fallback)
            return FFace;
        // The em stays the same while the units may differ: an em of 20.48 on a fallback face of
        // 1000 units gives 0.02048.
        scale = FEm / fallback->UnitsPerEm;
        return fallback;
    }

    QString FFamily;
    // Must stay declared before FData: members are initialised in declaration order, and FData is
    // read from this face.
    TFontFacePtr FFace;
    int FStyle;
    const TFaceData& FData;
    double FEm = 16;
    double FScale = 1;
};

} // namespace

unsigned TGdiFont::FacesGeneration()
{
    return GpInternal::FontFacesGeneration();
}

// An unknown face name falls back to the generic sans-serif family; nullptr means that this is
// missing too or that the family yields no face.
std::unique_ptr<TGdiFont> TGdiFont::CreateFontIndirect(const TLogFont& logFont)
{
    const GpInternal::TFamilyEntry* family = GpInternal::ResolveFamily(logFont.FaceName);
    if (!family)
        family = GpInternal::GenericFamily("sans-serif");
    if (!family)
        return nullptr;
    // Weights from 600 up ask for the bold face, so weight 700 with italic gives style 3 and
    // weight 500 upright gives 0.
    const int style = (logFont.Weight >= 600 ? 1 : 0) | (logFont.Italic ? 2 : 0);
    TFontFacePtr face = GpInternal::FaceOf(*family, style);
    if (!face)
        return nullptr;
    return std::make_unique<TFreeTypeFont>(logFont, family->Name, std::move(face), style);
}
