#pragma once
// Installed font faces for the text operations: face names resolved through fontconfig (a name
// that is not installed resolves only through the configuration's strong aliases, so "Arial"
// finds its metric twin Liberation Sans while an unknown name finds nothing), faces chosen by
// style, and their unhinted glyph outlines and metrics in font units read with FreeType.
// Not for use outside src/platform.
#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct FT_FaceRec_* FT_Face;
class QPainter;
struct TGPPathGlyph;

namespace GpInternal {

// One glyph in font units: outline with y pointing down and the origin on the baseline.
struct TGlyph {
    QPainterPath Outline;
    float Advance = 0;
};

class TFontFace : public std::enable_shared_from_this<TFontFace> {
public:
    TFontFace(FT_Face face, const QByteArray& file, int index, bool simulateBold, bool simulateItalic);
    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    // Glyph of a character, 0 when the face has none.
    unsigned GlyphIndex(char32_t c);
    // Outline and advance of a glyph; kept for later calls.
    const TGlyph& Glyph(unsigned index);

    const QByteArray& File() const { return FFile; }
    // The FreeType face, for the platform's other font services (kerning, tables).
    FT_Face FreeTypeFace() const { return FFace; }
    int FaceIndex() const { return FIndex; }
    // Metrics in font units (down is positive for the positions below the baseline).
    int UnitsPerEm = 2048;
    float Ascent = 0;
    float Descent = 0;
    float LineSpacing = 0;
    float UnderlinePosition = 0; // below the baseline
    float UnderlineThickness = 0;
    float StrikeoutPosition = 0; // above the baseline
    float StrikeoutThickness = 0;
    bool SimulateBold = false;
    bool SimulateItalic = false;

private:
    FT_Face FFace;
    QByteArray FFile;
    int FIndex;
    bool FSymbolMap = false;
    std::unordered_map<char32_t, unsigned> FCharCache;
    std::unordered_map<unsigned, TGlyph> FGlyphCache;
};

using TFontFacePtr = std::shared_ptr<TFontFace>;

// An installed family as the text operations see it.
struct TFamilyEntry {
    QString Name; // the installed name
    // Whether a face of the family has the style (0 regular, 1 bold, 2 italic, 3 bold italic).
    std::array<bool, 4> Styles{};
};

// The installed family a face name stands for: the family of that name (ignoring case), else
// the first installed family among the strong aliases of the configuration; nullptr when none.
// The entry stays valid until the next ResetFontFaces; keep a copy beyond that.
const TFamilyEntry* ResolveFamily(const QString& name);
// The installed family of a generic name ("sans-serif", "serif", "monospace").
const TFamilyEntry* GenericFamily(const char* generic);
// The face of the family that draws the style (bold 1, italic 2): the face of that style, or
// the nearest one with bold and italic simulated as needed; nullptr when the family has no
// usable face.
TFontFacePtr FaceOf(const TFamilyEntry& family, int style);
// A face that has the character, for characters the chosen face lacks; nullptr when no
// installed face has it.
TFontFacePtr FallbackFace(char32_t c, int style);

// Forgets every resolved family and face; later look-ups use the given configuration
// (nullptr: fontconfig's current one). Faces still held by fonts stay valid.
void ResetFontFaces(FcConfig* config = nullptr);
// Counts the calls of ResetFontFaces: what was resolved under another count may differ now.
unsigned FontFacesGeneration();

// --- glyphs kept as text on vector devices (GpGlyphRuns.cpp) -------------------------------------

// The face as a font that a vector device (the PDF writer, a printer) writes as text with the
// font embedded: the same file found through the font configuration by family and style name,
// so that the face's glyph numbers are its glyph numbers. None when the configuration finds
// another file (a different version of the family) or the face simulates a style.
const std::optional<QRawFont>& PrintableFont(const TFontFace& face);
// Whether every glyph can be drawn as text (PrintableFont of its face).
bool GlyphsPrintable(const std::vector<TGPPathGlyph>& glyphs);
// Draws the glyphs, placed in world units, as glyph runs of their faces' fonts in one colour:
// the painter's transform becomes worldToPage (with each run's own turn or slant in front) and
// its pen the colour; both stay for the text that follows. Glyphs that share a face, a size and
// a turn go in one run; glyphs without outline (blanks) are written as the others, so that the
// page's text has them. False, with nothing drawn, when a face cannot be written as text.
bool DrawGlyphRuns(QPainter& painter, const QTransform& worldToPage, const std::vector<TGPPathGlyph>& glyphs,
                   const QColor& color);
// The world area the glyphs' outlines can cover (their control points).
QRectF GlyphBounds(const std::vector<TGPPathGlyph>& glyphs);

} // namespace GpInternal
