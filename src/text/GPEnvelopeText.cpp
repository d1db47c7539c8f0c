#include "text/GPEnvelopeText.h"

#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpMatrix.h"
#include "text/GPTextStuff.h"

#include <algorithm>
#include <cmath>

// --- kerning pairs ---------------------------------------------------------------------------

namespace {

std::int32_t KerningKey(std::uint16_t first, std::uint16_t second)
{
    return std::int32_t(std::uint32_t(first) | (std::uint32_t(second) << 16));
}

} // namespace

int CompareKerningPairs(const TKerningPair* a, const TKerningPair* b, std::intptr_t)
{
    const std::int32_t ka = KerningKey(a->First, a->Second);
    const std::int32_t kb = KerningKey(b->First, b->Second);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

TETKernings::TETKernings() : TSortList<TKerningPair>(CompareKerningPairs) {}

void TETKernings::SetPairs(const std::vector<TKerningPair>& pairs)
{
    Clear();
    SetSorted(false);
    for (const TKerningPair& pair : pairs)
        Add(new TKerningPair(pair));
    SetSorted(true);
}

std::int32_t TETKernings::Amount(char16_t first, char16_t second) const
{
    if (Count() == 0)
        return 0;
    const TKerningPair key{first, second, 0};
    const TKerningPair* found = FindOrDefault(&key);
    return found ? found->KernAmount : 0;
}

// --- glyph cache ------------------------------------------------------------------------------

int CompareGlyphData(const TGlyphData* a, const TGlyphData* b)
{
    return a->Ch < b->Ch ? -1 : (a->Ch > b->Ch ? 1 : 0);
}

TGPGlyphCache::TGPGlyphCache() : TObjPool<TGlyphData>(CompareGlyphData, true, {}) {}

TGlyphData* TGPGlyphCache::FindGlyph(char16_t ch) const
{
    FKey.Ch = ch;
    return Find(&FKey);
}

// --- glyph outlines ---------------------------------------------------------------------------

TGPGraphicsText::TGPGraphicsText() = default;
TGPGraphicsText::~TGPGraphicsText() = default;

void TGPGraphicsText::SetFont(const TLogFont& logFont, bool yDown)
{
    SetFontObject(TGdiFont::CreateFontIndirect(logFont), yDown);
}

void TGPGraphicsText::SetFontFromGPFont(const TGPGraphics& graphics, const TGPFont& font, bool yDown)
{
    TLogFont logFont;
    const double em = font.EmPixels(graphics.GetDpiY()).value_or(graphics.FontEmToWorld(font));
    logFont.Height = -GpRound(em);
    logFont.Weight = (font.GetStyle() & FontStyle::Bold) ? LogFontValues::WeightBold : LogFontValues::WeightNormal;
    logFont.Italic = (font.GetStyle() & FontStyle::Italic) ? 1 : 0;
    logFont.CharSet = LogFontValues::DefaultCharSet;
    logFont.OutPrecision = LogFontValues::OutTrueTypePrecision;
    logFont.PitchAndFamily = LogFontValues::VariablePitch;
    logFont.FaceName = font.GetFamilyName();
    SetFont(logFont, yDown);
}

void TGPGraphicsText::SetFontObject(std::unique_ptr<TGdiFont> font, bool yDown)
{
    FYDown = yDown;
    FCache.Clear();
    FKernings.Clear();
    FFont = std::move(font);
    if (FFont) {
        const std::vector<TKerningPair> pairs = FFont->GetKerningPairs();
        if (!pairs.empty())
            FKernings.SetPairs(pairs);
    }
}

bool TGPGraphicsText::GetTextMetrics(TTextMetric& metrics) const
{
    metrics = TTextMetric();
    metrics.Weight = 0;
    return FFont && FFont->GetTextMetrics(metrics);
}

TGlyphData* TGPGraphicsText::Glyph(char16_t ch)
{
    if (TGlyphData* glyph = FCache.FindGlyph(ch))
        return glyph;
    return LoadGlyph(ch);
}

TGlyphData* TGPGraphicsText::LoadGlyph(char16_t ch)
{
    auto glyph = std::make_unique<TGlyphData>();
    glyph->Ch = ch;
    TGlyphMetrics metrics;
    std::vector<TTPolygon> polygons;
    if (FFont && FFont->GetGlyphOutline(ch, FYDown, metrics, polygons)) {
        TGPGraphicsPath& path = glyph->Path;
        path.SetFillMode(TFillMode::Alternate);
        for (const TTPolygon& polygon : polygons) {
            if (polygon.Type != TTPolygonType)
                break;
            TGPPointF current = polygon.Start;
            path.StartFigure();
            bool failed = false;
            for (const TTPolyCurve& curve : polygon.Curves) {
                const std::vector<TGPPointF>& pts = curve.Points;
                const size_t n = pts.size();
                switch (curve.Type) {
                case TTPrim::Line:
                    for (const TGPPointF& p : pts) {
                        failed = failed || path.AddLine(current, p) != TStatus::Ok;
                        current = p;
                    }
                    break;
                case TTPrim::QSpline:
                    // Off-curve points with the on-curve points between them implied at their
                    // midpoints; each piece becomes a cubic Bézier.
                    for (size_t i = 1; i < n; ++i) {
                        const TGPPointF b = pts[i - 1];
                        const TGPPointF p2 = i + 1 == n
                                                 ? pts[i]
                                                 : TGPPointF{(pts[i - 1].X + pts[i].X) / 2, (pts[i - 1].Y + pts[i].Y) / 2};
                        const TGPPointF c1{current.X + (b.X - current.X) * 2 / 3, current.Y + (b.Y - current.Y) * 2 / 3};
                        const TGPPointF c2{b.X + (p2.X - b.X) / 3, b.Y + (p2.Y - b.Y) / 3};
                        failed = failed || path.AddBezier(current, c1, c2, p2) != TStatus::Ok;
                        current = p2;
                    }
                    break;
                case TTPrim::CSpline:
                    for (size_t i = 0; i + 2 < n; i += 3) {
                        failed = failed || path.AddBezier(current, pts[i], pts[i + 1], pts[i + 2]) != TStatus::Ok;
                        current = pts[i + 2];
                    }
                    break;
                default:
                    break;
                }
                if (failed)
                    break;
            }
            path.CloseFigure();
            if (failed)
                break;
        }
        path.SetMarker();
        glyph->BlackBox = TGPPointF{float(metrics.BlackBoxX), float(metrics.BlackBoxY)};
        glyph->Advance = TGPPointF{float(metrics.CellIncX), float(metrics.CellIncY)};
    }
    TGlyphData* result = glyph.get();
    FCache.Add(glyph.release());
    return result;
}

float TGPGraphicsText::CharWidth(char16_t prev, char16_t ch)
{
    return Glyph(ch)->Advance.X + float(FKernings.Amount(prev, ch));
}

void TGPGraphicsText::AddGlyph(char16_t ch, char16_t next, TGPGraphicsPath& path, TGPPointF& pen)
{
    const TGlyphData* glyph = Glyph(ch);
    if (glyph->Path.GetPointCount() > 0) {
        TGPGraphicsPath moved(glyph->Path);
        TGPMatrix move;
        move.Translate(pen.X, pen.Y);
        moved.Transform(&move);
        path.AddPath(moved, false);
    }
    pen.X += glyph->Advance.X + float(FKernings.Amount(ch, next));
    pen.Y += glyph->Advance.Y;
}

// --- crossings --------------------------------------------------------------------------------

int ComparePointsX(const TPointX* a, const TPointX* b, std::intptr_t)
{
    const std::int32_t ra = GpRound(a->X);
    const std::int32_t rb = GpRound(b->X);
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

TPointsX::TPointsX() : TSortList<TPointX>(ComparePointsX) {}

void TPointsX::AddPoint(float x, std::uint8_t kind) { Add(new TPointX{x, kind}); }

void CollectCrossings(const TGPGraphicsPath& outline, float y, std::uint8_t kind, TPointsX& points)
{
    ForEachSegment(outline, [&](const TGPPointF& a, const TGPPointF& b) {
        float x;
        if (CrossingAtY(a, b, y, x))
            points.AddPoint(x, kind);
    });
}

// --- block text -------------------------------------------------------------------------------

namespace {

constexpr char16_t LF = 10;
constexpr char16_t CR = 13;
constexpr char16_t Space = u' ';

// A place where a line may end: the position of the character after the line, its break kind,
// and the width and text of the line before it.
struct TBreak {
    bool Has = false;
    int Pos = 0;
    std::uint8_t Kind = 0;
    float Width = 0;
    QString Text;
    void Set(int pos, std::uint8_t kind, float width, const QString& text)
    {
        Has = true;
        Pos = pos;
        Kind = kind;
        Width = width;
        Text = text;
    }
};

// Lines a single layout may build at most, and characters in one line: a safety net against
// texts and sizes that would otherwise lay out without end.
constexpr int MaxLines = 10000;
constexpr int MaxLineChars = 1 << 16;

} // namespace

TGPBlockText::TGPBlockText() = default;

std::uint8_t TGPBlockText::BreakKindOf(char16_t prev, char16_t ch) const
{
    if (ch == LF)
        return BreakKind::LineFeed;
    if (ch == CR)
        return BreakKind::Return;
    if (prev == u'-' || prev == u'/')
        return BreakKind::AfterHyphen;
    if (ch == Space)
        return BreakKind::Space;
    if (ch == SoftHyphenMark)
        return BreakKind::SoftHyphen;
    return BreakKind::None;
}

std::uint8_t TGPBlockText::BreakKindAt(const QString& text, int position) const
{
    if (position < 1 || position > text.size())
        return BreakKind::None;
    const char16_t prev = position > 1 ? text[position - 2].unicode() : 0;
    return BreakKindOf(prev, text[position - 1].unicode());
}

int TGPBlockText::LayoutLines(TGPGraphicsPath& path, const QString& text, bool& hasDescender, const QString& separator,
                              bool repeat, bool variableWidth, float lineHeight, float startY, float maxY, float width)
{
    return LayoutCore(path, text, hasDescender, separator, repeat, variableWidth, lineHeight, startY, maxY, width,
                      nullptr);
}

int TGPBlockText::LayoutStrips(TGPGraphicsPath& path, const QString& text, const TBTStrips& strips,
                               const QString& separator, bool repeat, bool variableWidth)
{
    bool hasDescender = false;
    return LayoutCore(path, text, hasDescender, separator, repeat, variableWidth, 0, 0, 0, 0, &strips);
}

int TGPBlockText::LayoutCore(TGPGraphicsPath& path, const QString& text, bool& hasDescender,
                             const QString& separator, bool repeat, bool variableWidth, float lineHeight,
                             float startY, float maxY, float blockWidth, const TBTStrips* strips)
{
    QString t = text;
    if (repeat && !separator.isEmpty()) {
        t.replace(QStringLiteral("\r\n"), separator);
        t += separator;
    }
    const int len = int(t.size());
    const bool justify = HorzAlign == 3 || HorzAlign == 4;
    const bool fill = HorzAlign == 4;
    const float spaceWidth = CharWidth(0, Space);
    const float hyphenWidth = CharWidth(0, u'-');
    // Repeating needs the baseline to move, or it would never pass the bottom.
    if (!strips && !(lineHeight > 0))
        repeat = false;

    int pos = 0;
    float indent = 0;
    {
        char16_t prev = 0;
        while (pos < len && BreakKindOf(prev, t[pos].unicode()) == BreakKind::Space) {
            indent += CharWidth(prev, Space);
            prev = Space;
            ++pos;
        }
    }

    float y = startY;
    // Block text: moves the baseline to the next line; false when a repeating layout has
    // passed the bottom.
    auto nextBaseline = [&]() {
        y += lineHeight;
        if (repeat) {
            if (!(y <= maxY))
                return false;
            if (pos >= len)
                pos = 0;
        }
        return true;
    };
    size_t stripIndex = 0;
    int lines = 0;
    while (lines++ < MaxLines) {
        float penX = 0, penY = y, width = blockWidth;
        if (strips) {
            if (stripIndex >= strips->size())
                break;
            const TBTStrip& strip = (*strips)[stripIndex++];
            penX = strip.X;
            penY = strip.Y;
            width = strip.Width;
            if (pos >= len) {
                if (!repeat || len == 0)
                    break;
                pos = 0;
            }
        } else if (pos >= len)
            break;

        if (t[pos] == CR) {
            // An empty line.
            pos = std::min(pos + 2, len);
            if (!strips && !nextBaseline())
                break;
            continue;
        }

        // --- build one line ---
        float w = 0;
        char16_t prev = 0;
        TBreak last;
        QString lineText;
        std::uint8_t curKind = 0;
        bool stopped = false; // by the width or by a carriage return
        bool endOfText = false;
        bool chosen = false;  // the line's text, position and kind are decided already
        std::uint8_t lineKind = BreakKind::Forced;
        int wraps = 0;
        float widthAtWrap = -1;
        while (true) {
            if (pos >= len) {
                if (!repeat) {
                    endOfText = true;
                    break;
                }
                last.Set(pos, BreakKind::Space, w, lineText);
                pos = 0;
                // A text that adds no width would go round for ever.
                if (wraps++ > 0 && !(w > widthAtWrap)) {
                    lineKind = strips ? BreakKind::Return : BreakKind::Space;
                    chosen = true;
                    break;
                }
                widthAtWrap = w;
                if (t[len - 1] == Space)
                    continue;
                if (fill && w + spaceWidth > width) {
                    lineKind = BreakKind::AfterHyphen;
                    chosen = true;
                    break;
                }
                if (separator.isEmpty()) {
                    lineKind = strips ? BreakKind::Return : BreakKind::Space;
                    chosen = true;
                    break;
                }
                continue;
            }
            if (lineText.size() >= MaxLineChars) {
                chosen = true;
                break;
            }
            const char16_t ch = t[pos].unicode();
            if (ch == LF) {
                ++pos;
                continue;
            }
            const std::uint8_t kind = BreakKindOf(prev, ch);
            if (kind != BreakKind::None)
                last.Set(pos, kind, w, lineText);
            if (ch == CR) {
                stopped = true;
                break;
            }
            if (ch != SoftHyphenMark) {
                const float cw = CharWidth(prev, ch);
                if (w + cw > width) {
                    stopped = true;
                    curKind = BreakKindOf(0, prev);
                    if (fill)
                        last.Set(pos, BreakKind::Forced, w, lineText);
                    break;
                }
                w += cw;
            }
            lineText += QChar(ch);
            prev = ch;
            ++pos;
        }

        if (endOfText) {
            lineKind = BreakKind::Return;
        } else if (stopped && !chosen) {
            if (curKind == BreakKind::Space && lineText.endsWith(QChar(Space))) {
                // Just after a repeat wrapped round, the blank is the text's last character.
                pos = pos > 0 ? pos - 1 : len - 1;
                lineText.chop(1);
                w -= spaceWidth;
            }
            const int stopPos = pos;
            // The longer alternative: on to the next place where the line may end.
            TBreak next;
            if (!(last.Has && (last.Pos >= stopPos || last.Kind == BreakKind::Forced))) {
                float w2 = w;
                char16_t prev2 = prev;
                QString text2 = lineText;
                for (int p = stopPos; p < len; ++p) {
                    const char16_t ch = t[p].unicode();
                    const std::uint8_t kind = BreakKindOf(prev2, ch);
                    if (kind != BreakKind::None) {
                        next.Set(p, kind, w2, text2);
                        break;
                    }
                    if (ch != SoftHyphenMark)
                        w2 += CharWidth(prev2, ch);
                    text2 += QChar(ch);
                    prev2 = ch;
                }
            }
            auto takeLonger = [&]() {
                if (fill && !variableWidth && next.Width != 0 && width / next.Width < MinCompression)
                    return; // the line as built
                lineText = next.Text;
                pos = next.Pos;
                lineKind = next.Kind;
            };
            if (last.Has) {
                bool shorter = true;
                if (justify && last.Kind != BreakKind::Return && next.Has && next.Kind != BreakKind::Return) {
                    const float ws = last.Width + ((last.Kind & BreakKind::Hyphen) ? hyphenWidth : 0);
                    const float wl = next.Width + ((next.Kind & BreakKind::Hyphen) ? hyphenWidth : 0);
                    const float stretch = ws != 0 ? std::min(width / ws, MaxStretch) : 1.0f;
                    const float compression = wl != 0 ? std::max(width / wl, MinCompression) : 1.0f;
                    shorter = 1 / compression >= stretch;
                }
                if (shorter) {
                    if (fill) {
                        lineKind = last.Kind == BreakKind::Return ? BreakKind::Return : BreakKind::AfterHyphen;
                    } else {
                        lineText = last.Text;
                        pos = last.Pos;
                        lineKind = last.Kind;
                    }
                } else {
                    takeLonger();
                }
            } else if (next.Has) {
                takeLonger();
            }
        }

        // --- draw it ---
        if (!lineText.isEmpty()) {
            TGPGraphicsPath linePath;
            const bool hyphen = (lineKind & BreakKind::Hyphen) != 0;
            auto lay = [&](float gap) {
                TGPPointF pen{penX, penY};
                int glyphs = 0;
                const int n = int(lineText.size());
                for (int i = 0; i < n; ++i) {
                    const char16_t ch = lineText[i].unicode();
                    if (ch == SoftHyphenMark)
                        continue;
                    if (glyphs++ > 0)
                        pen.X += gap;
                    AddGlyph(ch, i + 1 < n ? lineText[i + 1].unicode() : 0, linePath, pen);
                }
                if (hyphen) {
                    if (glyphs++ > 0)
                        pen.X += gap;
                    AddGlyph(HyphenChar, 0, linePath, pen);
                }
                return glyphs;
            };
            const int glyphs = lay(0);
            TGPRectF b;
            linePath.GetBounds(b);
            if (justify && !variableWidth && (lineKind & BreakKind::Stretch) && glyphs > 0) {
                const float gap = (width - b.Width) / float(glyphs);
                linePath.Reset();
                lay(gap);
                linePath.GetBounds(b);
            }
            hasDescender = b.Y + b.Height > 1.02f * penY;

            float scale = 1;
            if (variableWidth && justify && (lineKind & BreakKind::Stretch) && b.Width > 0)
                scale = width / b.Width;
            float before = 0, after = 0;
            switch (HorzAlign) {
            case 1:
                before = -(b.X + b.Width / 2);
                after = width / 2;
                break;
            case 2: {
                float trailing = 0;
                if (lineKind == BreakKind::Return)
                    for (int i = int(lineText.size()) - 1; i >= 0 && lineText[i] == QChar(Space); --i)
                        trailing += spaceWidth;
                before = -(b.X + b.Width + trailing);
                after = width;
                break;
            }
            default:
                before = -b.X;
                after = indent;
                break;
            }
            if (strips)
                after += penX;
            TGPMatrix m;
            m.Translate(before, 0, TMatrixOrder::Append);
            m.Scale(scale, 1, TMatrixOrder::Append);
            m.Translate(after, 0, TMatrixOrder::Append);
            linePath.Transform(&m);
            path.AddPath(linePath, false);

            // The next line begins after the break and the blanks that follow it.
            if (pos < len && (t[pos] == QChar(Space) || t[pos] == QChar(CR)))
                ++pos;
            indent = 0;
            char16_t skipped = 0;
            while (pos < len && (t[pos] == QChar(Space) || t[pos] == QChar(LF))) {
                if (t[pos] == QChar(Space)) {
                    indent += CharWidth(skipped, Space);
                    skipped = Space;
                }
                ++pos;
            }
        } else if (!strips) {
            ++pos;
            indent = 0;
        }

        if (strips ? pos >= len && !repeat : !nextBaseline())
            break;
    }
    return pos;
}

int TGPBlockText::LayoutText(TGPGraphicsPath& path, const QString& text, float& lineHeight, TGPRectF& bounds,
                             const QString& separator, bool repeat, bool variableWidth, bool descent,
                             std::uint8_t vertAlign, std::uint8_t horzAlign, const TGPRectF& rect)
{
    HorzAlign = horzAlign;
    TTextMetric tm;
    GetTextMetrics(tm);
    lineHeight = float(tm.Ascent + tm.Descent + tm.InternalLeading + tm.ExternalLeading);
    bool hasDescender = false;
    const int result = LayoutLines(path, text, hasDescender, separator, repeat, variableWidth, lineHeight,
                                   float(tm.Ascent), rect.Height, rect.Width);
    path.GetBounds(bounds);
    float height = bounds.Height;
    if (descent && !hasDescender)
        height = bounds.Height + float(tm.Descent - tm.ExternalLeading);
    float offset = rect.Y;
    if (vertAlign == 1)
        offset = rect.Y - bounds.Y / 2 + (rect.Height - height) / 2;
    else if (vertAlign == 2)
        offset = rect.Y - bounds.Y + (rect.Height - height - float(tm.ExternalLeading));
    TGPMatrix move;
    move.Translate(rect.X, offset);
    path.Transform(&move);
    bounds.X += rect.X;
    bounds.Y += offset;
    return result;
}

int TGPBlockText::LayoutTextSimple(TGPGraphicsPath& path, const QString& text, std::uint8_t vertAlign,
                                   std::uint8_t horzAlign, const TGPRectF& rect)
{
    float lineHeight = 0;
    TGPRectF bounds;
    return LayoutText(path, text, lineHeight, bounds, QString(), false, false, false, vertAlign, horzAlign, rect);
}

// --- envelope text ----------------------------------------------------------------------------

TGPEnvelopeText::TGPEnvelopeText(const TGPGraphicsPath& outline, float flatness) : FOutline(outline)
{
    FOutline.Flatten(nullptr, flatness);
}

TBTStrips TGPEnvelopeText::ComputeStrips() const
{
    TBTStrips strips;
    TTextMetric tm;
    if (!GetTextMetrics(tm))
        return strips;
    const float ascent = float(tm.Ascent);
    const float c = float(tm.Descent + tm.InternalLeading + tm.ExternalLeading);
    const float lineHeight = ascent + c;
    if (!(lineHeight > 0))
        return strips;
    TGPRectF b;
    FOutline.GetBounds(b);
    const double lines = std::floor((c + b.Height) / lineHeight);
    if (!(lines >= 1))
        return strips;
    const int count = int(std::min(lines, double(MaxLines)));
    const float firstTop = b.Y + (b.Height - (float(count) * lineHeight - c)) / 2;
    for (int i = 0; i < count; ++i) {
        const float top = firstTop + float(i) * lineHeight;
        const float baseline = top + ascent;
        TPointsX points;
        CollectCrossings(FOutline, top, 1, points);
        CollectCrossings(FOutline, baseline, 2, points);
        int state = 0;
        float start = 0;
        for (int k = 0; k < points.Count(); ++k) {
            const TPointX* p = points.Items(k);
            if (state == 3)
                strips.push_back(TBTStrip{start, baseline - float(tm.InternalLeading), p->X - start});
            state ^= p->Kind;
            if (state == 3)
                start = p->X;
        }
    }
    return strips;
}

int TGPEnvelopeText::LayoutEnvelope(TGPGraphicsPath& path, const QString& text, float& lineHeight,
                                    const QString& separator, bool repeat, bool variableWidth, bool fill)
{
    HorzAlign = fill ? 4 : 3;
    TTextMetric tm;
    GetTextMetrics(tm);
    lineHeight = float(tm.Ascent + tm.Descent + tm.InternalLeading + tm.ExternalLeading);
    return LayoutStrips(path, text, ComputeStrips(), separator, repeat, variableWidth);
}
