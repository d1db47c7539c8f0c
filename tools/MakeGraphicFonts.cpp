// Makes the graphic fonts the program ships with: "Holzbuchstaben" (letters cut from wood, with
// grain, bevel and a soft shadow) and "Kreide" (coloured chalk on a clear ground: grainy,
// streaked strokes with frayed edges), all 90 glyphs each, from the outlines of the free DejaVu
// and Liberation fonts. Every effect is computed here from the outline and a hash noise, so the
// output is the same on every run; the pictures are palette PNGs to keep the files small.
//
// Usage: make_graphic_fonts <output folder> [<folder of the outline fonts>]
// The fonts are written with TGraphicFont::SaveToFolder as "<Name>.zfn" (see
// src/fields/graphictext/GraphicFont.h); the program seeds them from resources/Grafik-Schriften/.
#include "fields/graphictext/GraphicFont.h"
#include "platform/vcl/SysUtils.h"

#include <QBuffer>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The em of the outlines in pixels of the glyph pictures.
constexpr double EmPixels = 84;
// Room around a letter for its effects.
constexpr int Pad = 3;

// --- noise ------------------------------------------------------------------------------------------

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// A value in [0, 1) for a lattice point.
double Lattice(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    return double(Hash(x, y, seed) & 0xFFFFFF) / double(0x1000000);
}

// Smooth value noise in [0, 1).
double Noise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = std::int32_t(fx), iy = std::int32_t(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

double Clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// --- the letter's mask ------------------------------------------------------------------------------

struct TLetter {
    QImage Mask;     // Alpha8 coverage of the outline, picture sized
    int InkLeft = 0; // the outline's extent in the picture
    int InkRight = 0;
    int Baseline = 0; // the base line's row
};

QPainterPath GlyphPath(const QRawFont& font, QChar ch)
{
    const QList<quint32> indexes = font.glyphIndexesForString(QString(ch));
    return indexes.isEmpty() ? QPainterPath() : font.pathForGlyph(indexes.first());
}

// The highest point of all the characters' outlines (negative: above the base line). Every
// picture starts there, so that the parts above the base line, which the layout scales to the
// text's size, keep the letters' proportions.
double FontTop(const QRawFont& font)
{
    double top = 0;
    for (const QChar ch : GraphicCharset())
        top = std::min(top, GlyphPath(font, ch).boundingRect().top());
    return top;
}

// The outline of the character drawn into a picture from the font's top to the lower of the base
// line and the outline's bottom, with the padding around; extraRight columns more for effects
// that reach right, extraBottom rows more below.
TLetter MakeLetter(const QRawFont& font, double fontTop, QChar ch, int extraRight, int extraBottom)
{
    const QPainterPath path = GlyphPath(font, ch);
    const QRectF ink = path.boundingRect();
    const int above = int(std::ceil(-fontTop));
    const int below = std::max(0, int(std::ceil(ink.bottom())));
    TLetter letter;
    const int left = int(std::floor(ink.left()));
    const int width = int(std::ceil(ink.right())) - left + 2 * Pad + extraRight;
    const int height = above + below + 2 * Pad + extraBottom;
    letter.Baseline = Pad + above;
    letter.InkLeft = Pad;
    letter.InkRight = int(std::ceil(ink.right())) - left + Pad;
    letter.Mask = QImage(std::max(width, 1), height, QImage::Format_Alpha8);
    letter.Mask.fill(0);
    QPainter painter(&letter.Mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(Pad - left, letter.Baseline);
    painter.fillPath(path, Qt::black);
    return letter;
}

double Coverage(const QImage& mask, int x, int y)
{
    if (x < 0 || y < 0 || x >= mask.width() || y >= mask.height())
        return 0;
    return mask.constScanLine(y)[x] / 255.0;
}

// A box blur of the mask's coverage over (2r + 1)^2 pixels.
std::vector<double> Blurred(const QImage& mask, int r)
{
    const int w = mask.width(), h = mask.height();
    std::vector<double> out(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    sum += Coverage(mask, x + dx, y + dy);
            out[size_t(y) * size_t(w) + size_t(x)] = sum / ((2 * r + 1) * (2 * r + 1));
        }
    return out;
}

// --- effects ------------------------------------------------------------------------------------------

// Letters cut from a plank: grain running across, rings, a bevel lit from the top left, a dark
// rim, and a soft shadow to the lower right.
QImage Wood(const TLetter& letter, std::uint32_t seed)
{
    const QImage& mask = letter.Mask;
    const int w = mask.width(), h = mask.height();
    const std::vector<double> soft = Blurred(mask, 2);
    QImage out(w, h, QImage::Format_ARGB32);
    out.fill(0);
    const QColor light(226, 178, 116), dark(139, 84, 38), rim(92, 52, 20);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double c = Coverage(mask, x, y);
            // The shadow: the blurred letter moved by (3, 3).
            const int sx = x - 3, sy = y - 3;
            const double shadow =
                sx >= 0 && sy >= 0 && sx < w && sy < h ? 0.45 * soft[size_t(sy) * size_t(w) + size_t(sx)] : 0;
            if (c <= 0) {
                row[x] = qRgba(0, 0, 0, int(std::lround(255 * shadow)));
                continue;
            }
            // Grain: rings bent by a slow noise, with fine fibres.
            const double bend = 9 * Noise(x / 30.0, y / 9.0, seed) + 2.5 * std::sin(x / 11.0 + seed % 7);
            const double ring = 0.5 + 0.5 * std::sin((y + bend) * 0.9);
            const double fibre = Noise(x / 2.5, y / 0.8, seed + 1);
            double t = Clamp01(0.15 + 0.6 * ring * ring + 0.25 * fibre);
            // The bevel: light from the top left on the slope of the blurred letter.
            const auto at = [&](int px, int py) {
                px = std::clamp(px, 0, w - 1);
                py = std::clamp(py, 0, h - 1);
                return soft[size_t(py) * size_t(w) + size_t(px)];
            };
            const double slope = at(x - 1, y - 1) - at(x + 1, y + 1);
            double shade = 1 - 0.9 * slope;
            QColor wood =
                QColor::fromRgbF(float(Clamp01((light.redF() + (dark.redF() - light.redF()) * t) / shade)),
                                 float(Clamp01((light.greenF() + (dark.greenF() - light.greenF()) * t) / shade)),
                                 float(Clamp01((light.blueF() + (dark.blueF() - light.blueF()) * t) / shade)));
            // The rim where the letter's edge lies.
            const double edge = Clamp01((1 - at(x, y)) * 2.2);
            const double r = wood.redF() + (rim.redF() - wood.redF()) * edge;
            const double g = wood.greenF() + (rim.greenF() - wood.greenF()) * edge;
            const double b = wood.blueF() + (rim.blueF() - wood.blueF()) * edge;
            // The letter over its shadow.
            const double a = c + shadow * (1 - c);
            const double k = c / a;
            row[x] = qRgba(int(std::lround(255 * r * k)), int(std::lround(255 * g * k)), int(std::lround(255 * b * k)),
                           int(std::lround(255 * a)));
        }
    }
    return out;
}

// Chalk: the colour of the stick, grainy and streaked along the stroke's slant, with frayed edges
// and a little dust beside them.
QImage Chalk(const TLetter& letter, QColor colour, std::uint32_t seed)
{
    const QImage& mask = letter.Mask;
    const int w = mask.width(), h = mask.height();
    const std::vector<double> near = Blurred(mask, 1);
    QImage out(w, h, QImage::Format_ARGB32);
    out.fill(0);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double c = Coverage(mask, x, y);
            const double n = near[size_t(y) * size_t(w) + size_t(x)];
            double alpha = 0;
            if (c > 0) {
                // Streaks across the stroke, the paper's tooth, and a frayed edge.
                const double streak = Noise((x + 0.6 * y) / 1.6, (y - 0.4 * x) / 7.0, seed);
                const double tooth = Lattice(x, y, seed + 2);
                double body = 0.62 + 0.45 * streak - (tooth < 0.22 ? 0.55 : 0.0);
                if (c < 0.95)
                    body *= Lattice(x, y, seed + 3) < 0.55 ? c : 0.25 * c;
                alpha = Clamp01(body) * std::min(1.0, c * 1.4);
            } else if (n > 0 && Lattice(x, y, seed + 4) < 0.12) {
                alpha = 0.35; // dust
            }
            const int a = int(std::lround(255 * alpha));
            row[x] = qRgba(colour.red(), colour.green(), colour.blue(), a);
        }
    }
    return out;
}

// --- palette pictures ------------------------------------------------------------------------------------

struct TBox {
    std::vector<QRgb> Pixels;
};

// The picture with at most `colours` colours (plus transparent), made by median cut over the
// premultiplied pixels; written as an indexed PNG with transparency.
QByteArray PalettePng(const QImage& picture, int colours)
{
    const QImage premul = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<TBox> boxes(1);
    for (int y = 0; y < premul.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(premul.constScanLine(y));
        for (int x = 0; x < premul.width(); ++x)
            if (qAlpha(row[x]) > 0)
                boxes[0].Pixels.push_back(row[x]);
    }
    const auto channel = [](QRgb p, int c) {
        return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p);
    };
    while (int(boxes.size()) < colours) {
        // Split the box with the widest channel range at its median.
        int best = -1, bestChannel = 0, bestRange = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[size_t(i)].Pixels.size() < 2)
                continue;
            for (int c = 0; c < 4; ++c) {
                int lo = 255, hi = 0;
                for (QRgb p : boxes[size_t(i)].Pixels) {
                    lo = std::min(lo, channel(p, c));
                    hi = std::max(hi, channel(p, c));
                }
                if (hi - lo > bestRange) {
                    best = i;
                    bestChannel = c;
                    bestRange = hi - lo;
                }
            }
        }
        if (best < 0)
            break;
        std::vector<QRgb>& pixels = boxes[size_t(best)].Pixels;
        std::stable_sort(pixels.begin(), pixels.end(),
                         [&](QRgb a, QRgb b) { return channel(a, bestChannel) < channel(b, bestChannel); });
        TBox upper;
        upper.Pixels.assign(pixels.begin() + std::ptrdiff_t(pixels.size() / 2), pixels.end());
        pixels.resize(pixels.size() / 2);
        boxes.push_back(std::move(upper));
    }
    QVector<QRgb> table{qRgba(0, 0, 0, 0)};
    std::vector<std::array<int, 4>> entries{{0, 0, 0, 0}};
    for (const TBox& box : boxes) {
        if (box.Pixels.empty())
            continue;
        std::array<long long, 4> sum{};
        for (QRgb p : box.Pixels)
            for (int c = 0; c < 4; ++c)
                sum[size_t(c)] += channel(p, c);
        const auto n = static_cast<long long>(box.Pixels.size());
        std::array<int, 4> mean{};
        for (int c = 0; c < 4; ++c)
            mean[size_t(c)] = int((sum[size_t(c)] + n / 2) / n);
        entries.push_back(mean);
        table.push_back(qUnpremultiply(qRgba(mean[0], mean[1], mean[2], mean[3])));
    }
    QImage indexed(premul.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < premul.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(premul.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < premul.width(); ++x) {
            int best = 0;
            long long bestDistance = -1;
            for (int i = 0; i < int(entries.size()); ++i) {
                long long d = 0;
                for (int c = 0; c < 4; ++c) {
                    const long long delta = channel(row[x], c) - entries[size_t(i)][size_t(c)];
                    d += delta * delta;
                }
                if (bestDistance < 0 || d < bestDistance) {
                    best = i;
                    bestDistance = d;
                }
            }
            out[x] = uchar(best);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    indexed.save(&buffer, "PNG", 0);
    return bytes;
}

// --- fonts ---------------------------------------------------------------------------------------------------

enum class TKind { Wood, Chalk };

// The chalk sticks, one after the other through the charset.
const QColor ChalkColours[] = {QColor(34, 92, 190), QColor(200, 40, 60), QColor(30, 140, 70), QColor(230, 120, 20),
                               QColor(120, 60, 170)};

bool MakeFont(TKind kind, const QString& outlineFile, const QString& name, const QString& folder)
{
    const QRawFont outlines(outlineFile, EmPixels, QFont::PreferNoHinting);
    if (!outlines.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(outlineFile));
        return false;
    }
    TGraphicFont font;
    font.Name = name;
    font.SpaceWidthPercent = kind == TKind::Wood ? 45 : 50;
    font.CharSpacingPercent = kind == TKind::Wood ? 4 : 6;
    const QString& charset = GraphicCharset();
    const double top = FontTop(outlines);
    for (int slot = 0; slot < charset.size(); ++slot) {
        const QChar ch = charset[slot];
        const std::uint32_t seed = 1000u + std::uint32_t(slot) * 7919u;
        QImage picture;
        TLetter letter;
        if (kind == TKind::Wood) {
            letter = MakeLetter(outlines, top, ch, 3, 3);
            picture = Wood(letter, seed);
        } else {
            letter = MakeLetter(outlines, top, ch, 0, 0);
            picture = Chalk(letter, ChalkColours[slot % std::size(ChalkColours)], seed);
        }
        auto glyph = std::make_unique<TGFCharInfo>(PalettePng(picture, kind == TKind::Wood ? 48 : 12));
        const double w = picture.width(), h = picture.height();
        glyph->SourceFileName = QStringLiteral("%1 %2").arg(name, QString(ch));
        glyph->DescentPercent = float((h - letter.Baseline) / h * 100);
        glyph->LeftMarginPercent = float(letter.InkLeft / w * 100);
        glyph->RightMarginPercent = float((w - letter.InkRight) / w * 100);
        font.SetGlyph(slot, std::move(glyph));
    }
    try {
        font.SaveToFolder(folder);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_graphic_fonts <output folder> [<folder of the outline fonts>]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString fonts = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/usr/share/fonts/truetype");
    const bool ok = MakeFont(TKind::Wood, fonts + QStringLiteral("/dejavu/DejaVuSans-Bold.ttf"),
                             QStringLiteral("Holzbuchstaben"), out)
        && MakeFont(TKind::Chalk, fonts + QStringLiteral("/liberation2/LiberationSans-BoldItalic.ttf"),
                    QStringLiteral("Kreide"), out);
    return ok ? 0 : 1;
}
