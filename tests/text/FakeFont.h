#pragma once
#include "TestSupport.h"
// A font of plain boxes for layout tests. Every character advances by 10 units unless told
// otherwise; its glyph is the box from x = 1 to advance - 1 whose height tells the character:
// 10 + (code - 32) / 10 units above the baseline, and for g, j, p, q, y also 5 units below it.
// The space and U+00A6 have no outline. Text metrics: ascent 24, descent 6, internal leading
// 4, external leading 1, so a line is 35 units high.
#include "platform/gdi/GdiFont.h"
#include "platform/gdiplus/GpPath.h"

#include <QString>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace FakeFont {

inline float BoxHeight(char16_t ch)
{
    return 10 + float(ch - 32) / 10;
}
inline bool HasDescender(char16_t ch)
{
    return QString("gjpqy").contains(QChar(ch));
}

class TBoxFont : public TGdiFont {
public:
    explicit TBoxFont(std::vector<TKerningPair> pairs = {}, std::map<char16_t, int> advances = {},
                      std::map<char16_t, std::vector<TTPolygon>> outlines = {})
        : TGdiFont(TLogFont()), FPairs(std::move(pairs)), FAdvances(std::move(advances)), FOutlines(std::move(outlines))
    {
    }
    QString FaceName() const override { return QStringLiteral("Boxes"); }
    bool GetTextMetrics(TTextMetric& m) const override
    {
        m = TTextMetric();
        m.Ascent = 24;
        m.Descent = 6;
        m.Height = 30;
        m.InternalLeading = 4;
        m.ExternalLeading = 1;
        return true;
    }
    std::vector<TKerningPair> GetKerningPairs() const override { return FPairs; }
    bool GetGlyphOutline(char16_t ch, bool yDown, TGlyphMetrics& metrics,
                         std::vector<TTPolygon>& polygons) const override
    {
        ++Loads;
        const auto adv = FAdvances.find(ch);
        const int advance = adv == FAdvances.end() ? 10 : adv->second;
        metrics = TGlyphMetrics();
        metrics.CellIncX = std::int16_t(advance);
        polygons.clear();
        if (const auto o = FOutlines.find(ch); o != FOutlines.end()) {
            polygons = o->second;
            return true;
        }
        if (ch == u' ' || ch == 0xA6)
            return true;
        const float top = yDown ? -BoxHeight(ch) : BoxHeight(ch);
        const float bottom = HasDescender(ch) ? (yDown ? 5.0f : -5.0f) : 0.0f;
        TTPolygon box;
        box.Start = TGPPointF{1, bottom};
        TTPolyCurve lines;
        lines.Type = TTPrim::Line;
        lines.Points = {TGPPointF{float(advance - 1), bottom}, TGPPointF{float(advance - 1), top}, TGPPointF{1, top}};
        box.Curves.push_back(lines);
        polygons.push_back(box);
        metrics.BlackBoxX = std::uint32_t(advance - 2);
        metrics.BlackBoxY = std::uint32_t(std::ceil(std::abs(top - bottom)));
        return true;
    }
    mutable int Loads = 0;

private:
    std::vector<TKerningPair> FPairs;
    std::map<char16_t, int> FAdvances;
    std::map<char16_t, std::vector<TTPolygon>> FOutlines;
};

// Bounds of each marker group of a path, in order.
inline std::vector<TGPRectF> GroupBounds(const TGPGraphicsPath& path)
{
    std::vector<TGPRectF> result;
    TGPGraphicsPathIterator it(&path);
    TGPGraphicsPath group;
    while (it.NextMarker(&group) > 0) {
        TGPRectF b;
        group.GetBounds(b);
        result.push_back(b);
    }
    return result;
}

// The character a box of the font stands for, read from its height above the baseline.
inline char16_t CharOfBox(const TGPRectF& box, float baseline)
{
    return char16_t(std::lround((baseline - box.Y - 10) * 10) + 32);
}

// The visible characters of a path laid out in the box font, line by line, with baselines at
// multiples of lineHeight (a line per multiple, empty lines left out).
inline std::vector<QString> ReadLines(const TGPGraphicsPath& path, float lineHeight)
{
    std::map<long, QString> lines;
    for (const TGPRectF& b : GroupBounds(path)) {
        const long line = std::lround((b.Y + b.Height) / lineHeight - 0.1);
        lines[line] += QChar(CharOfBox(b, float(line) * lineHeight));
    }
    std::vector<QString> result;
    for (const auto& [line, text] : lines)
        result.push_back(text);
    return result;
}

} // namespace FakeFont
