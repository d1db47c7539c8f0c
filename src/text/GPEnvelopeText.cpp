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

TETKernings::TETKernings() : TSortList<TKerningPair>(CompareKerningPairs)
{
}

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

TGPGlyphCache::TGPGlyphCache() : TObjPool<TGlyphData>(CompareGlyphData, true, {})
{
}

TGlyphData* TGPGlyphCache::FindGlyph(char16_t ch) const
{
    FKey.Ch = ch;
    return Find(&FKey);
}

// --- glyph outlines ---------------------------------------------------------------------------

namespace {

// The fonts selected by description, the most recent first; those beyond the limit are
// forgotten (layouters that hold one keep it).
constexpr size_t KeptFonts = 32;

struct TKeptFont {
    TLogFont LogFont;
    bool YDown = true;
    std::shared_ptr<TGPTextFont> Data;
};

std::shared_ptr<TGPTextFont> MakeFontData(std::unique_ptr<TGdiFont> font, bool yDown)
{
    auto data = std::make_shared<TGPTextFont>();
    data->YDown = yDown;
    data->Font = std::move(font);
    if (data->Font) {
        const std::vector<TKerningPair> pairs = data->Font->GetKerningPairs();
        if (!pairs.empty())
            data->Kernings.SetPairs(pairs);
    }
    return data;
}

std::shared_ptr<TGPTextFont> KeptFontData(const TLogFont& logFont, bool yDown)
{
    static std::vector<TKeptFont> kept;
    static unsigned generation = TGdiFont::FacesGeneration();
    if (generation != TGdiFont::FacesGeneration()) {
        kept.clear();
        generation = TGdiFont::FacesGeneration();
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].YDown != yDown || !(kept[i].LogFont == logFont))
            continue;
        if (i > 0)
            std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(i) + 1);
        return kept.front().Data;
    }
    auto data = MakeFontData(TGdiFont::CreateFontIndirect(logFont), yDown);
    if (kept.size() >= KeptFonts)
        kept.pop_back();
    kept.insert(kept.begin(), TKeptFont{logFont, yDown, data});
    return data;
}

} // namespace

TGPGraphicsText::TGPGraphicsText() : FData(MakeFontData(nullptr, true))
{
}

TGPGraphicsText::~TGPGraphicsText() = default;

void TGPGraphicsText::SetFont(const TLogFont& logFont, bool yDown)
{
    FData = KeptFontData(logFont, yDown);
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
    FData = MakeFontData(std::move(font), yDown);
}

bool TGPGraphicsText::GetTextMetrics(TTextMetric& metrics) const
{
    metrics = TTextMetric();
    metrics.Weight = 0;
    return FData->Font && FData->Font->GetTextMetrics(metrics);
}

TGlyphData* TGPGraphicsText::Glyph(char16_t ch)
{
    if (TGlyphData* glyph = FData->Cache.FindGlyph(ch))
        return glyph;
    return LoadGlyph(ch);
}

TGlyphData* TGPGraphicsText::LoadGlyph(char16_t ch)
{
    auto glyph = std::make_unique<TGlyphData>();
    glyph->Ch = ch;
    TGlyphMetrics metrics;
    std::vector<TTPolygon> polygons;
    const TGdiFont* font = FData->Font.get();
    bool failed = false;
    if (font && font->GetGlyphOutline(ch, FData->YDown, metrics, polygons)) {
        TGPGraphicsPath& path = glyph->Path;
        path.SetFillMode(TFillMode::Alternate);
        for (const TTPolygon& polygon : polygons) {
            if (polygon.Type != TTPolygonType)
                break;
            TGPPointF current = polygon.Start;
            path.StartFigure();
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
                        const TGPPointF c1{current.X + (b.X - current.X) * 2 / 3,
                                           current.Y + (b.Y - current.Y) * 2 / 3};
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
                default: break;
                }
                if (failed)
                    break;
            }
            path.CloseFigure();
            if (failed)
                break;
        }
        // A whole outline is known as the glyph it is (printers get it as text), and so is a
        // glyph without outline, for the blanks between words.
        TGPPathGlyph source;
        if (!failed && font->GetGlyphOf(ch, FData->YDown, source)) {
            if (path.GetPointCount() > 0)
                path.SetGlyph(source);
            else
                glyph->Blank = source;
        }
        path.SetMarker();
        glyph->BlackBox = TGPPointF{float(metrics.BlackBoxX), float(metrics.BlackBoxY)};
        glyph->Advance = TGPPointF{float(metrics.CellIncX), float(metrics.CellIncY)};
    }
    TGlyphData* result = glyph.get();
    FData->Cache.Add(glyph.release());
    return result;
}

float TGPGraphicsText::CharWidth(char16_t prev, char16_t ch)
{
    return Glyph(ch)->Advance.X + float(FData->Kernings.Amount(prev, ch));
}

void TGPGraphicsText::AddGlyph(char16_t ch, char16_t next, TGPGraphicsPath& path, TGPPointF& pen)
{
    const TGlyphData* glyph = Glyph(ch);
    if (glyph->Path.GetPointCount() > 0)
        path.AddPathOffset(glyph->Path, pen.X, pen.Y);
    pen.X += glyph->Advance.X + float(FData->Kernings.Amount(ch, next));
    pen.Y += glyph->Advance.Y;
}

void TGPGraphicsText::AddBlank(char16_t ch, TGPGraphicsPath& path, const TGPPointF& pen)
{
    const TGlyphData* glyph = Glyph(ch);
    if (!glyph->Blank.Face || glyph->Path.GetPointCount() > 0)
        return;
    TGPPathGlyph blank = glyph->Blank;
    blank.Place *= QTransform::fromTranslate(pen.X, pen.Y);
    path.AddBlankGlyph(blank);
}

// --- crossings --------------------------------------------------------------------------------

int ComparePointsX(const TPointX* a, const TPointX* b, std::intptr_t)
{
    const std::int32_t ra = GpRound(a->X);
    const std::int32_t rb = GpRound(b->X);
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

TPointsX::TPointsX() : TSortList<TPointX>(ComparePointsX)
{
}

void TPointsX::AddPoint(float x, std::uint8_t kind)
{
    Add(new TPointX{x, kind});
}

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

// One layout of a text into lines of a block or into strips. Each line takes these steps: find
// its place (NextSlot), take characters up to the width (BuildLine), choose where it breaks
// (ChooseBreak), draw it (DrawLine) and pass the blanks after the break (SkipAfterBreak).
class TGPBlockText::TLayoutRun {
public:
    TLayoutRun(TGPBlockText& owner, const QString& text, const QString& separator, bool repeat, bool variableWidth,
               float lineHeight, float startY, float maxY, float blockWidth, const TBTStrips* strips);
    // Lays out the lines; returns the position in the text where the layout ended.
    int Run(TGPGraphicsPath& path, bool& hasDescender);

private:
    // Where a line goes: the start of its baseline and its width.
    struct TSlot {
        float X = 0;
        float Y = 0;
        float Width = 0;
    };
    // How building a line ended: at the end of a text that does not repeat, with the line
    // decided already, or stopped by the width or by a carriage return.
    enum class TStop { EndOfText, Decided, Stopped };
    // A line as built: its text and width, the last character taken, the last place where it
    // may end, and its break kind.
    struct TLine {
        QString Text;
        float Width = 0;
        char16_t Prev = 0;
        TBreak Last;
        std::uint8_t StopKind = 0; // the break kind of the last character, when the width stopped the line
        std::uint8_t Kind = BreakKind::Forced;
        TStop Stop = TStop::Decided;
    };

    void SkipLeadingBlanks();
    bool NextSlot(TSlot& slot);
    TLine BuildLine(float width);
    TBreak NextBreak(int from, const TLine& line) const;
    void ChooseBreak(TLine& line, float width);
    int AddGlyphs(TGPGraphicsPath& linePath, const TLine& line, const TSlot& slot, float gap);
    void DrawLine(TGPGraphicsPath& path, const TLine& line, const TSlot& slot, bool& hasDescender);
    void SkipAfterBreak();
    bool NextBaseline();

    TGPBlockText& FOwner;
    QString FText;
    const QString FSeparator;
    bool FRepeat;
    const bool FVariableWidth;
    const float FLineHeight;
    const float FMaxY;
    const float FBlockWidth;
    const TBTStrips* const FStrips;
    const bool FJustify;
    const bool FFill;
    int FLen = 0;
    float FSpaceWidth = 0;
    float FHyphenWidth = 0;
    int FPos = 0;      // the next character to lay out
    float FIndent = 0; // the width of the blanks that begin the line
    float FY;          // the baseline of the block's line
    size_t FStripIndex = 0;
    TGPGraphicsPath FLinePath; // the line being drawn, its memory kept from line to line
};

TGPBlockText::TLayoutRun::TLayoutRun(TGPBlockText& owner, const QString& text, const QString& separator, bool repeat,
                                     bool variableWidth, float lineHeight, float startY, float maxY, float blockWidth,
                                     const TBTStrips* strips)
    : FOwner(owner), FText(text), FSeparator(separator), FRepeat(repeat), FVariableWidth(variableWidth),
      FLineHeight(lineHeight), FMaxY(maxY), FBlockWidth(blockWidth), FStrips(strips),
      FJustify(owner.HorzAlign == 3 || owner.HorzAlign == 4), FFill(owner.HorzAlign == 4), FY(startY)
{
    if (FRepeat && !FSeparator.isEmpty()) {
        FText.replace(QStringLiteral("\r\n"), FSeparator);
        FText += FSeparator;
    }
    FLen = int(FText.size());
    FSpaceWidth = FOwner.CharWidth(0, Space);
    FHyphenWidth = FOwner.CharWidth(0, u'-');
    // Repeating needs the baseline to move, or it would never pass the bottom.
    if (!FStrips && !(FLineHeight > 0))
        FRepeat = false;
}

int TGPBlockText::TLayoutRun::Run(TGPGraphicsPath& path, bool& hasDescender)
{
    SkipLeadingBlanks();
    int lines = 0;
    while (lines++ < MaxLines) {
        TSlot slot;
        if (!NextSlot(slot))
            break;
        if (FText[FPos] == CR) {
            // An empty line.
            FPos = std::min(FPos + 2, FLen);
            if (!FStrips && !NextBaseline())
                break;
            continue;
        }
        TLine line = BuildLine(slot.Width);
        if (line.Stop == TStop::EndOfText)
            line.Kind = BreakKind::Return;
        else if (line.Stop == TStop::Stopped)
            ChooseBreak(line, slot.Width);
        if (!line.Text.isEmpty()) {
            DrawLine(path, line, slot, hasDescender);
            SkipAfterBreak();
        } else if (!FStrips) {
            // A character too wide for the line is passed over; at the end of the text (a line
            // feed was its last character) there is none.
            FPos = std::min(FPos + 1, FLen);
            FIndent = 0;
        }
        if (FStrips ? FPos >= FLen && !FRepeat : !NextBaseline())
            break;
    }
    return FPos;
}

// The blanks that begin the text indent its first line.
void TGPBlockText::TLayoutRun::SkipLeadingBlanks()
{
    char16_t prev = 0;
    while (FPos < FLen && FOwner.BreakKindOf(prev, FText[FPos].unicode()) == BreakKind::Space) {
        FIndent += FOwner.CharWidth(prev, Space);
        prev = Space;
        ++FPos;
    }
}

// The place of the next line; false when the strips are used up or the text is at its end.
bool TGPBlockText::TLayoutRun::NextSlot(TSlot& slot)
{
    if (!FStrips) {
        slot = TSlot{0, FY, FBlockWidth};
        return FPos < FLen;
    }
    if (FStripIndex >= FStrips->size())
        return false;
    const TBTStrip& strip = (*FStrips)[FStripIndex++];
    slot = TSlot{strip.X, strip.Y, strip.Width};
    if (FPos >= FLen) {
        if (!FRepeat || FLen == 0)
            return false;
        FPos = 0;
    }
    return true;
}

// Takes characters from the position on while they fit the width, noting the last place where
// the line may end. A repeating text wraps round to its start.
TGPBlockText::TLayoutRun::TLine TGPBlockText::TLayoutRun::BuildLine(float width)
{
    TLine line;
    int wraps = 0;
    float widthAtWrap = -1;
    while (true) {
        if (FPos >= FLen) {
            if (!FRepeat) {
                line.Stop = TStop::EndOfText;
                return line;
            }
            line.Last.Set(FPos, BreakKind::Space, line.Width, line.Text);
            FPos = 0;
            // A text that adds no width would go round for ever.
            if (wraps++ > 0 && !(line.Width > widthAtWrap)) {
                line.Kind = FStrips ? BreakKind::Return : BreakKind::Space;
                line.Stop = TStop::Decided;
                return line;
            }
            widthAtWrap = line.Width;
            if (FText[FLen - 1] == Space)
                continue;
            if (FFill && line.Width + FSpaceWidth > width) {
                line.Kind = BreakKind::AfterHyphen;
                line.Stop = TStop::Decided;
                return line;
            }
            if (FSeparator.isEmpty()) {
                line.Kind = FStrips ? BreakKind::Return : BreakKind::Space;
                line.Stop = TStop::Decided;
                return line;
            }
            continue;
        }
        if (line.Text.size() >= MaxLineChars) {
            line.Stop = TStop::Decided;
            return line;
        }
        const char16_t ch = FText[FPos].unicode();
        if (ch == LF) {
            ++FPos;
            continue;
        }
        const std::uint8_t kind = FOwner.BreakKindOf(line.Prev, ch);
        if (kind != BreakKind::None)
            line.Last.Set(FPos, kind, line.Width, line.Text);
        if (ch == CR) {
            line.Stop = TStop::Stopped;
            return line;
        }
        if (ch != SoftHyphenMark) {
            const float cw = FOwner.CharWidth(line.Prev, ch);
            if (line.Width + cw > width) {
                line.Stop = TStop::Stopped;
                line.StopKind = FOwner.BreakKindOf(0, line.Prev);
                if (FFill)
                    line.Last.Set(FPos, BreakKind::Forced, line.Width, line.Text);
                return line;
            }
            line.Width += cw;
        }
        line.Text += QChar(ch);
        line.Prev = ch;
        ++FPos;
    }
}

// The first place after the stopped line where it could end instead, with the line up to there.
TBreak TGPBlockText::TLayoutRun::NextBreak(int from, const TLine& line) const
{
    TBreak next;
    float width = line.Width;
    char16_t prev = line.Prev;
    QString text = line.Text;
    for (int p = from; p < FLen; ++p) {
        const char16_t ch = FText[p].unicode();
        const std::uint8_t kind = FOwner.BreakKindOf(prev, ch);
        if (kind != BreakKind::None) {
            next.Set(p, kind, width, text);
            break;
        }
        if (ch != SoftHyphenMark)
            width += FOwner.CharWidth(prev, ch);
        text += QChar(ch);
        prev = ch;
    }
    return next;
}

// A line stopped by the width ends at the last place before the stop, or at the next one after
// it: justified text takes whichever needs the lesser stretching or compression.
void TGPBlockText::TLayoutRun::ChooseBreak(TLine& line, float width)
{
    if (line.StopKind == BreakKind::Space && line.Text.endsWith(QChar(Space))) {
        // Just after a repeat wrapped round, the blank is the text's last character.
        FPos = FPos > 0 ? FPos - 1 : FLen - 1;
        line.Text.chop(1);
        line.Width -= FSpaceWidth;
    }
    const TBreak& last = line.Last;
    // The longer alternative: on to the next place where the line may end.
    TBreak next;
    if (!(last.Has && (last.Pos >= FPos || last.Kind == BreakKind::Forced)))
        next = NextBreak(FPos, line);
    auto takeLonger = [&]() {
        if (FFill && !FVariableWidth && next.Width != 0 && width / next.Width < FOwner.MinCompression)
            return; // the line as built
        line.Text = next.Text;
        FPos = next.Pos;
        line.Kind = next.Kind;
    };
    if (last.Has) {
        bool shorter = true;
        if (FJustify && last.Kind != BreakKind::Return && next.Has && next.Kind != BreakKind::Return) {
            const float ws = last.Width + ((last.Kind & BreakKind::Hyphen) ? FHyphenWidth : 0);
            const float wl = next.Width + ((next.Kind & BreakKind::Hyphen) ? FHyphenWidth : 0);
            const float stretch = ws != 0 ? std::min(width / ws, FOwner.MaxStretch) : 1.0f;
            const float compression = wl != 0 ? std::max(width / wl, FOwner.MinCompression) : 1.0f;
            shorter = 1 / compression >= stretch;
        }
        if (shorter) {
            if (FFill) {
                line.Kind = last.Kind == BreakKind::Return ? BreakKind::Return : BreakKind::AfterHyphen;
            } else {
                line.Text = last.Text;
                FPos = last.Pos;
                line.Kind = last.Kind;
            }
        } else {
            takeLonger();
        }
    } else if (next.Has) {
        takeLonger();
    }
}

// Adds the glyphs of the line (and a hyphen where the line breaks at one) with gap between
// neighbours; returns the count of glyphs.
int TGPBlockText::TLayoutRun::AddGlyphs(TGPGraphicsPath& linePath, const TLine& line, const TSlot& slot, float gap)
{
    TGPPointF pen{slot.X, slot.Y};
    int glyphs = 0;
    const int n = int(line.Text.size());
    // The blanks between the first and the last word go along as glyphs without points.
    int firstWord = n, lastWord = -1;
    for (int i = 0; i < n; ++i)
        if (line.Text[i] != QChar(Space) && line.Text[i] != QChar(SoftHyphenMark)) {
            firstWord = std::min(firstWord, i);
            lastWord = i;
        }
    for (int i = 0; i < n; ++i) {
        const char16_t ch = line.Text[i].unicode();
        if (ch == SoftHyphenMark)
            continue;
        if (glyphs++ > 0)
            pen.X += gap;
        if (i > firstWord && i < lastWord)
            FOwner.AddBlank(ch, linePath, pen);
        FOwner.AddGlyph(ch, i + 1 < n ? line.Text[i + 1].unicode() : 0, linePath, pen);
    }
    if ((line.Kind & BreakKind::Hyphen) != 0) {
        if (glyphs++ > 0)
            pen.X += gap;
        FOwner.AddGlyph(FOwner.HyphenChar, 0, linePath, pen);
    }
    return glyphs;
}

// Draws the line into the path: spaced or scaled to the width when justified, then aligned.
void TGPBlockText::TLayoutRun::DrawLine(TGPGraphicsPath& path, const TLine& line, const TSlot& slot, bool& hasDescender)
{
    const float width = slot.Width;
    TGPGraphicsPath& linePath = FLinePath;
    linePath.Reset();
    const int glyphs = AddGlyphs(linePath, line, slot, 0);
    TGPRectF b;
    linePath.GetBounds(b);
    if (FJustify && !FVariableWidth && (line.Kind & BreakKind::Stretch) && glyphs > 0) {
        const float gap = (width - b.Width) / float(glyphs);
        linePath.Reset();
        AddGlyphs(linePath, line, slot, gap);
        linePath.GetBounds(b);
    }
    hasDescender = b.Y + b.Height > 1.02f * slot.Y;

    float scale = 1;
    if (FVariableWidth && FJustify && (line.Kind & BreakKind::Stretch) && b.Width > 0)
        scale = width / b.Width;
    float before = 0, after = 0;
    switch (FOwner.HorzAlign) {
    case 1:
        before = -(b.X + b.Width / 2);
        after = width / 2;
        break;
    case 2: {
        float trailing = 0;
        if (line.Kind == BreakKind::Return)
            for (int i = int(line.Text.size()) - 1; i >= 0 && line.Text[i] == QChar(Space); --i)
                trailing += FSpaceWidth;
        before = -(b.X + b.Width + trailing);
        after = width;
        break;
    }
    default:
        before = -b.X;
        after = FIndent;
        break;
    }
    if (FStrips)
        after += slot.X;
    if (scale == 1) {
        // The same points as the transform below, without a pass over the line.
        path.AddPathOffset(linePath, double(before) + double(after), 0);
        return;
    }
    TGPMatrix m;
    m.Translate(before, 0, TMatrixOrder::Append);
    m.Scale(scale, 1, TMatrixOrder::Append);
    m.Translate(after, 0, TMatrixOrder::Append);
    linePath.Transform(&m);
    path.AddPath(linePath, false);
}

// The next line begins after the break and the blanks that follow it; those blanks indent it.
void TGPBlockText::TLayoutRun::SkipAfterBreak()
{
    if (FPos < FLen && (FText[FPos] == QChar(Space) || FText[FPos] == QChar(CR)))
        ++FPos;
    FIndent = 0;
    char16_t skipped = 0;
    while (FPos < FLen && (FText[FPos] == QChar(Space) || FText[FPos] == QChar(LF))) {
        if (FText[FPos] == QChar(Space)) {
            FIndent += FOwner.CharWidth(skipped, Space);
            skipped = Space;
        }
        ++FPos;
    }
}

// Block text: moves the baseline to the next line; false when a repeating layout has passed
// the bottom.
bool TGPBlockText::TLayoutRun::NextBaseline()
{
    FY += FLineHeight;
    if (FRepeat) {
        if (!(FY <= FMaxY))
            return false;
        if (FPos >= FLen)
            FPos = 0;
    }
    return true;
}

int TGPBlockText::LayoutCore(TGPGraphicsPath& path, const QString& text, bool& hasDescender, const QString& separator,
                             bool repeat, bool variableWidth, float lineHeight, float startY, float maxY,
                             float blockWidth, const TBTStrips* strips)
{
    TLayoutRun run(*this, text, separator, repeat, variableWidth, lineHeight, startY, maxY, blockWidth, strips);
    return run.Run(path, hasDescender);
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
