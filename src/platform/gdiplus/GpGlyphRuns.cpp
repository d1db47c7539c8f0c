// Glyphs kept as text on vector devices: the printable font of a face and the drawing of placed
// glyphs as glyph runs.
#include "platform/gdiplus/GpFontFace.h"
#include "platform/gdiplus/GpPath.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cmath>
#include <map>
#include <tuple>

namespace GpInternal {

namespace {

// The bytes of the face's 'head' table: its checksum and dates tell one font file from another.
QByteArray HeadTable(FT_Face face)
{
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_head, 0, nullptr, &length) != 0 || length == 0 || length > 4096)
        return {};
    QByteArray bytes(int(length), '\0');
    if (FT_Load_Sfnt_Table(face, TTAG_head, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) != 0)
        return {};
    return bytes;
}

// The printable font of a face at a pixel size, kept for the next runs of that size (a new size
// makes a new font engine, which costs more than the run it draws).
const QRawFont& SizedFont(const TFontFace& face, const QRawFont& font, double pixelSize)
{
    // Kept to the end of the run, as the printable fonts are.
    static auto* sized = new std::map<std::tuple<QByteArray, int, double>, QRawFont>;
    const auto key = std::make_tuple(face.File(), face.FaceIndex(), pixelSize);
    if (const auto it = sized->find(key); it != sized->end())
        return it->second;
    if (sized->size() >= 256)
        sized->clear();
    QRawFont raw = font;
    raw.setPixelSize(pixelSize);
    return sized->emplace(key, std::move(raw)).first->second;
}

// How a glyph is drawn in a run: the face at a pixel size, turned (or slanted, or mirrored) by a
// linear map of determinant ±1, its origin at a point of the run's coordinates.
struct TRunGlyph {
    double PixelSize = 0;
    QTransform Turn; // linear only
    QPointF Origin;  // in the turned coordinates
};

bool RunGlyphOf(const TGPPathGlyph& g, TRunGlyph& r)
{
    const QTransform& m = g.Place;
    const double det = m.m11() * m.m22() - m.m12() * m.m21();
    const double scale = std::sqrt(std::abs(det));
    if (!(scale > 0) || !std::isfinite(scale))
        return false;
    r.PixelSize = scale * g.Face->UnitsPerEm;
    r.Turn = QTransform(m.m11() / scale, m.m12() / scale, m.m21() / scale, m.m22() / scale, 0, 0);
    bool invertible = false;
    const QTransform back = r.Turn.inverted(&invertible);
    if (!invertible)
        return false;
    r.Origin = back.map(QPointF(m.dx(), m.dy()));
    return true;
}

bool Close(double a, double b)
{
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

bool SameRun(const TRunGlyph& a, const TRunGlyph& b)
{
    return Close(a.PixelSize, b.PixelSize) && Close(a.Turn.m11(), b.Turn.m11()) && Close(a.Turn.m12(), b.Turn.m12())
        && Close(a.Turn.m21(), b.Turn.m21()) && Close(a.Turn.m22(), b.Turn.m22());
}

// The font Qt finds by the face's family and style name, when it is the face's own file (its
// 'head' table is the same). A font Qt reads from a file of its own is one its PDF writer embeds;
// one loaded from bytes it would write as outlines.
std::optional<QRawFont> QtFontOfFace(FT_Face ft, const QByteArray& head)
{
    QFont font;
    font.setFamilies({QString::fromUtf8(ft->family_name)});
    if (ft->style_name)
        font.setStyleName(QString::fromUtf8(ft->style_name));
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid() && raw.fontTable("head") == head)
        return raw;
    return std::nullopt;
}

} // namespace

const std::optional<QRawFont>& PrintableFont(const TFontFace& face)
{
    // Kept to the end of the run: the fonts' engines must not outlive the application object.
    static auto* known = new std::map<std::pair<QByteArray, int>, std::optional<QRawFont>>;
    const auto key = std::make_pair(face.File(), face.FaceIndex());
    if (const auto it = known->find(key); it != known->end())
        return it->second;
    std::optional<QRawFont> result;
    FT_Face ft = face.FreeTypeFace();
    const QByteArray head = ft ? HeadTable(ft) : QByteArray();
    if (ft && ft->family_name && !head.isEmpty() && !face.SimulateBold && !face.SimulateItalic) {
        result = QtFontOfFace(ft, head);
        // Two versions of a family installed side by side (fonts-liberation beside
        // fonts-liberation2): Qt may take the other file for a style. The face's file, made
        // known to Qt, is then the one it takes for the family and style.
        if (!result && !face.File().isEmpty() && QFontDatabase::addApplicationFont(QFile::decodeName(face.File())) >= 0)
            result = QtFontOfFace(ft, head);
    }
    return known->emplace(key, std::move(result)).first->second;
}

bool GlyphsPrintable(const std::vector<TGPPathGlyph>& glyphs)
{
    const TFontFace* checked = nullptr;
    for (const TGPPathGlyph& g : glyphs) {
        if (!g.Face)
            return false;
        if (g.Face.get() == checked)
            continue;
        if (!PrintableFont(*g.Face))
            return false;
        checked = g.Face.get();
    }
    return true;
}

QRectF GlyphBounds(const std::vector<TGPPathGlyph>& glyphs)
{
    QRectF bounds;
    for (const TGPPathGlyph& g : glyphs)
        if (g.Face)
            bounds |= g.Place.mapRect(g.Face->Glyph(g.Index).Outline.controlPointRect());
    return bounds;
}

bool DrawGlyphRuns(QPainter& painter, const QTransform& worldToPage, const std::vector<TGPPathGlyph>& glyphs,
                   const QColor& color)
{
    if (!GlyphsPrintable(glyphs))
        return false;
    if (painter.pen() != QPen(color))
        painter.setPen(color);
    QGlyphRun run;
    QList<quint32> indexes;
    QList<QPointF> positions;
    const TFontFace* runFace = nullptr;
    TRunGlyph runKey;
    auto flush = [&] {
        if (indexes.isEmpty())
            return;
        const QTransform toPage = runKey.Turn * worldToPage;
        if (painter.transform() != toPage)
            painter.setTransform(toPage);
        run.setRawFont(SizedFont(*runFace, *PrintableFont(*runFace), runKey.PixelSize));
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        indexes.clear();
        positions.clear();
    };
    for (const TGPPathGlyph& g : glyphs) {
        TRunGlyph r;
        // Glyphs without outline (blanks between words) go along: they draw nothing, but the
        // text read back from the page has its blanks where the words have their gaps.
        if (!RunGlyphOf(g, r))
            continue;
        if (g.Face.get() != runFace || !SameRun(r, runKey)) {
            flush();
            runFace = g.Face.get();
            runKey = r;
        }
        indexes.append(g.Index);
        positions.append(r.Origin);
    }
    flush();
    return true;
}

} // namespace GpInternal
