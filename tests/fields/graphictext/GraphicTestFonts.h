#pragma once
// Tiny graphic fonts of the tests: glyphs of one solid colour (PNG), each character its own colour
// so that pixel probes can tell them apart, and a guard that leaves the program's pool, cache and
// folder as it found them.
#include "fields/graphictext/GraphicFont.h"
#include "fields/graphictext/GraphicFontsPool.h"

#include <QBuffer>
#include <QImage>
#include <QString>

#include <memory>

namespace GraphicTest {

// The PNG of a w x h picture of one colour (alpha included).
inline QByteArray SolidPng(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline std::unique_ptr<TGFCharInfo> Glyph(int w, int h, QRgb colour, float descent = 0, float left = 0, float right = 0)
{
    auto glyph = std::make_unique<TGFCharInfo>(SolidPng(w, h, colour));
    glyph->DescentPercent = descent;
    glyph->LeftMarginPercent = left;
    glyph->RightMarginPercent = right;
    return glyph;
}

// A colour per character, far apart for the probes.
inline QRgb ColourOf(QChar ch)
{
    const unsigned n = ch.unicode();
    return qRgb(int((n * 97) % 200), int((n * 57) % 200), int((n * 31) % 200) + 40);
}

// A font with a w x h glyph for each of the characters (no margins, no descent).
inline std::unique_ptr<TGraphicFont> Font(const QString& name, const QString& chars, int w, int h)
{
    auto font = std::make_unique<TGraphicFont>();
    font->Name = name;
    for (const QChar ch : chars)
        font->SetGlyph(GraphicCharSlot(ch), Glyph(w, h, ColourOf(ch)));
    font->ComputeMetrics();
    return font;
}

// Clears the pool and the cache before and after a test, and keeps the folder setting.
class PoolGuard {
public:
    PoolGuard() : FFolder(GraphicFontsFolder)
    {
        GlyphImageCache().Clear();
        GraphicFontsPool().Clear();
    }
    ~PoolGuard()
    {
        GlyphImageCache().Clear();
        GraphicFontsPool().Clear();
        GraphicFontsFolder = FFolder;
    }
    PoolGuard(const PoolGuard&) = delete;
    PoolGuard& operator=(const PoolGuard&) = delete;

private:
    QString FFolder;
};

} // namespace GraphicTest
