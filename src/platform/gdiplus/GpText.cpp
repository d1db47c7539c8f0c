// Text output of the graphics: string layout, drawing and measuring.
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpFontFace.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpRegion.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "platform/gdiplus/GpTextMasks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

using GpInternal::TFontFace;
using GpInternal::FiniteRect;

constexpr char32_t Ellipsis = 0x2026;

// One character (or surrogate pair) placed on a line.
struct TItem {
    int Index = -1; // first UTF-16 unit in the text; -1 for an added ellipsis
    int Length = 0; // UTF-16 units
    float X = 0;    // from the start of the line
    float Advance = 0;
    TFontFace* Face = nullptr;
    unsigned Glyph = 0;
    char32_t Char = 0;
    float Scale = 0; // world units per font unit of Face
    bool Blank = false;
    bool Visible = true; // has an outline to draw
};

struct TLine {
    std::vector<TItem> Items;
    float Width = 0;     // up to the end of the last character that is not a blank
    float FullWidth = 0; // with the blanks at the end
    float X = 0;         // of the line start, in world coordinates
    float Top = 0;
    int Consumed = 0; // UTF-16 units of the text up to and including the line's break
};

struct TLayout {
    std::vector<TLine> Lines; // the kept lines
    float LineHeight = 0;
    float Ascent = 0;
    float Padding = 0;
    float Scale = 0; // of the primary face
    TFontFace* Face = nullptr;
    int Fitted = 0;
};

bool IsBlank(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000;
}

class TLayoutBuilder {
public:
    TLayoutBuilder(const TGPFont& font, double em, const TGPStringFormat& format)
        : FFont(font), FFace(font.Face()), FEm(em), FFormat(format), FFlags(format.GetFormatFlags())
    {
        FScale = float(em / FFace->UnitsPerEm);
        float first = 0;
        std::vector<float> stops;
        format.GetTabStops(first, stops);
        float pos = first;
        for (float stop : stops) {
            pos += stop;
            if (stop > 0)
                FTabStops.push_back(pos);
        }
    }

    TLayout Build(const QString& text, const TGPRectF& rect)
    {
        TLayout layout;
        layout.Face = FFace;
        layout.Scale = FScale;
        layout.LineHeight = FFace->LineSpacing * FScale;
        layout.Ascent = FFace->Ascent * FScale;
        layout.Padding = (FFlags & StringFormatFlags::NoFitBlackBox) ? 0.0f : float(FEm / 6.0);
        const bool limitWidth = rect.Width > 0;
        const float available = limitWidth ? std::max(float(rect.Width - 2 * layout.Padding), 1e-6f) : 0;
        const bool wrap = limitWidth && !(FFlags & StringFormatFlags::NoWrap);

        std::vector<TLine> lines;
        if (!text.isEmpty()) {
            int start = 0;
            const int n = int(text.size());
            while (true) {
                int end = start;
                while (end < n && text[end] != u'\r' && text[end] != u'\n')
                    ++end;
                int next = end;
                if (next < n)
                    next += (text[next] == u'\r' && next + 1 < n && text[next + 1] == u'\n') ? 2 : 1;
                BreakParagraph(text, start, end, next, wrap, available, lines);
                if (end >= n)
                    break;
                start = next;
            }
        }

        // Lines kept by the height.
        size_t kept = lines.size();
        if (rect.Height > 0 && layout.LineHeight > 0) {
            const double ratio = double(rect.Height) / layout.LineHeight;
            const double fit =
                (FFlags & StringFormatFlags::LineLimit) ? std::floor(ratio + 1e-4) : std::ceil(ratio - 1e-4);
            if (fit < double(kept))
                kept = size_t(std::max(fit, 0.0));
        }
        const bool cut = kept < lines.size();
        lines.resize(kept);
        if (cut && !lines.empty())
            Trim(lines.back(), limitWidth, available, true);
        if (!wrap && limitWidth)
            for (TLine& line : lines)
                if (line.Width > available + 1e-4f)
                    Trim(line, limitWidth, available, false);
        for (const TLine& line : lines)
            layout.Fitted = line.Consumed;

        // Placement.
        TStringAlignment align = FFormat.GetAlignment();
        if (FFlags & StringFormatFlags::DirectionRightToLeft) {
            if (align == TStringAlignment::Near)
                align = TStringAlignment::Far;
            else if (align == TStringAlignment::Far)
                align = TStringAlignment::Near;
        }
        const float total = float(lines.size()) * layout.LineHeight;
        float top = rect.Y;
        switch (FFormat.GetLineAlignment()) {
        case TStringAlignment::Near: break;
        case TStringAlignment::Center: top = rect.Y + (std::max(rect.Height, 0.0f) - total) / 2; break;
        case TStringAlignment::Far: top = rect.Y + std::max(rect.Height, 0.0f) - total; break;
        }
        for (TLine& line : lines) {
            const float w = (FFlags & StringFormatFlags::MeasureTrailingSpaces) ? line.FullWidth : line.Width;
            switch (align) {
            case TStringAlignment::Near: line.X = rect.X + layout.Padding; break;
            case TStringAlignment::Center: line.X = limitWidth ? rect.X + (rect.Width - w) / 2 : rect.X - w / 2; break;
            case TStringAlignment::Far:
                line.X = (limitWidth ? rect.X + rect.Width : rect.X) - layout.Padding - w;
                break;
            }
            line.Top = top;
            top += layout.LineHeight;
        }
        layout.Lines = std::move(lines);
        return layout;
    }

private:
    TItem MakeItem(char32_t c, int index, int length, float x)
    {
        TItem item;
        item.Index = index;
        item.Length = length;
        item.X = x;
        item.Blank = IsBlank(c);
        if (c == '\t') {
            item.Advance = NextTab(x) - x;
            item.Visible = false;
            return item;
        }
        if (c < 0x20 || c == 0x7F || c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF) {
            item.Visible = false; // format and control characters take no room
            return item;
        }
        TFontFace* face = FFace;
        unsigned glyph = face->GlyphIndex(c);
        if (glyph == 0) {
            if (const auto fallback = GpInternal::FallbackFace(c, FFont.GetStyle())) {
                FFallbacks.push_back(fallback);
                face = fallback.get();
                glyph = face->GlyphIndex(c);
            }
        }
        item.Face = face;
        item.Glyph = glyph;
        item.Char = c;
        item.Scale = float(FEm / face->UnitsPerEm);
        item.Advance = face->Glyph(glyph).Advance * item.Scale;
        item.Visible = !item.Blank;
        return item;
    }

    float NextTab(float x) const
    {
        for (float stop : FTabStops)
            if (stop > x + 1e-4f)
                return stop;
        const float step =
            FTabStops.size() >= 2 ? FTabStops.back() - FTabStops[FTabStops.size() - 2] : float(FEm * 4 * 0.25);
        const float base = FTabStops.empty() ? 0 : FTabStops.back();
        if (!(step > 0))
            return x;
        return base + step * (std::floor((x - base) / step + 1e-4f) + 1);
    }

    static void Measure(TLine& line)
    {
        line.FullWidth = 0;
        line.Width = 0;
        for (TItem& item : line.Items) {
            item.X = line.FullWidth;
            line.FullWidth += item.Advance;
            if (!item.Blank)
                line.Width = line.FullWidth;
        }
    }

    void BreakParagraph(const QString& text, int start, int end, int next, bool wrap, float available,
                        std::vector<TLine>& lines)
    {
        // The characters of the paragraph.
        std::vector<TItem> items;
        float x = 0;
        for (int i = start; i < end;) {
            char32_t c = text[i].unicode();
            int length = 1;
            if (QChar::isHighSurrogate(c) && i + 1 < end && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                length = 2;
            }
            TItem item = MakeItem(c, i, length, x);
            x += item.Advance;
            items.push_back(item);
            i += length;
        }
        const size_t count = items.size();
        size_t first = 0;
        do {
            size_t lineEnd = count;
            if (wrap) {
                float width = 0;
                size_t lastBreak = 0; // a line may end before this item; 0: none yet
                for (size_t i = first; i < count; ++i) {
                    TItem& item = items[i];
                    if (text[item.Index] == u'\t')
                        item.Advance = NextTab(width) - width;
                    if (item.Blank) {
                        width += item.Advance;
                        if (i + 1 < count && !items[i + 1].Blank)
                            lastBreak = i + 1;
                        continue;
                    }
                    if (i > first && width + item.Advance > available + 1e-4f) {
                        lineEnd = lastBreak > first ? lastBreak : i;
                        break;
                    }
                    width += item.Advance;
                    if (text[item.Index] == u'-' && i + 1 < count && !items[i + 1].Blank)
                        lastBreak = i + 1;
                }
            }
            TLine line;
            line.Items.assign(items.begin() + std::ptrdiff_t(first), items.begin() + std::ptrdiff_t(lineEnd));
            Measure(line);
            line.Consumed = lineEnd < count ? items[lineEnd].Index : next;
            lines.push_back(std::move(line));
            first = lineEnd;
        } while (first < count);
    }

    // Shortens a line that does not fit (Cut: text after it was left out) as the trimming says.
    // The line's consumed count then ends at the first character that was left out, or, without
    // trimming, at the first one that runs past the width, so that the count of characters fitted
    // holds only those within the rectangle.
    void Trim(TLine& line, bool limitWidth, float available, bool cut)
    {
        const std::vector<TItem> original = line.Items;
        TrimItems(line, limitWidth, available, cut);
        size_t kept = 0;
        while (kept < line.Items.size() && kept < original.size() && line.Items[kept].Index == original[kept].Index)
            ++kept;
        if (FFormat.GetTrimming() == TStringTrimming::None && limitWidth && !cut)
            for (kept = 0; kept < original.size(); ++kept)
                if (!original[kept].Blank && original[kept].X + original[kept].Advance > available + 1e-4f)
                    break;
        if (kept < original.size())
            line.Consumed = original[kept].Index;
    }

    void TrimItems(TLine& line, bool limitWidth, float available, bool cut)
    {
        const TStringTrimming trimming = FFormat.GetTrimming();
        if (trimming == TStringTrimming::None)
            return;
        const bool ellipsis = trimming == TStringTrimming::EllipsisCharacter
            || trimming == TStringTrimming::EllipsisWord || trimming == TStringTrimming::EllipsisPath;
        if (!ellipsis && cut)
            return; // the kept lines end at word or character ends already
        const bool byWord = trimming == TStringTrimming::Word || trimming == TStringTrimming::EllipsisWord;
        TItem dots;
        if (ellipsis)
            dots = MakeItem(Ellipsis, -1, 0, 0);
        const float room = limitWidth ? available - dots.Advance : 1e30f;
        auto fits = [&] {
            float w = 0;
            for (const TItem& item : line.Items)
                if (!item.Blank)
                    w = item.X + item.Advance;
            return w <= room + 1e-4f;
        };
        Measure(line);
        if (byWord) {
            // Back to the last word end that fits; by characters when no word does.
            std::vector<TItem> saved = line.Items;
            while (!line.Items.empty() && !fits()) {
                while (!line.Items.empty() && !line.Items.back().Blank)
                    line.Items.pop_back();
                while (!line.Items.empty() && line.Items.back().Blank)
                    line.Items.pop_back();
            }
            if (line.Items.empty())
                line.Items = std::move(saved);
        }
        while (!line.Items.empty() && !fits())
            line.Items.pop_back();
        while (ellipsis && !line.Items.empty() && line.Items.back().Blank)
            line.Items.pop_back();
        if (ellipsis)
            line.Items.push_back(dots);
        Measure(line);
    }

    const TGPFont& FFont;
    TFontFace* FFace;
    double FEm;
    const TGPStringFormat& FFormat;
    int FFlags;
    float FScale = 0;
    std::vector<float> FTabStops;
    std::vector<GpInternal::TFontFacePtr> FFallbacks;
};

float ShownWidth(const TLine& line, int flags)
{
    return (flags & StringFormatFlags::MeasureTrailingSpaces) ? line.FullWidth : line.Width;
}

// The glyph of an item placed in world coordinates on its line.
TGPPathGlyph PlacedGlyph(const TItem& item, const TLine& line, float baseline)
{
    TGPPathGlyph g;
    g.Face = item.Face->shared_from_this();
    g.Index = item.Glyph;
    g.Char = item.Char;
    g.Place = QTransform(item.Scale, 0, 0, item.Scale, line.X + item.X, baseline);
    return g;
}

// Whether the item draws a glyph outline.
bool Inked(const TItem& item)
{
    return item.Visible && item.Face && !item.Face->Glyph(item.Glyph).Outline.isEmpty();
}

// The items of a line whose blanks go out with the text sent as text, [First, End): those after
// the line's first word, up to its last one; the last line of the text keeps its blanks at the
// end too (a piece of a text drawn in several calls continues after them).
struct TWrittenBlanks {
    size_t First = 0;
    size_t End = 0;
};

TWrittenBlanks WrittenBlanks(const TLayout& layout, const TLine& line)
{
    const std::vector<TItem>& items = line.Items;
    size_t first = items.size(), last = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (Inked(items[i])) {
            first = std::min(first, i);
            last = i;
        }
    if (first >= items.size())
        return {};
    const bool lastLine = &line == &layout.Lines.back();
    return {first + 1, lastLine ? items.size() : last};
}

// The glyph without outline that stands for a blank item (a tab as the face's space); none for
// an item that is no blank or whose face has no empty glyph for it.
std::optional<TGPPathGlyph> BlankGlyph(const TLayout& layout, const TItem& item, const TLine& line, float baseline)
{
    if (item.Face && (item.Blank || item.Visible)) {
        if (!item.Face->Glyph(item.Glyph).Outline.isEmpty())
            return std::nullopt;
        return PlacedGlyph(item, line, baseline);
    }
    if (!item.Blank || !layout.Face)
        return std::nullopt; // a format or control character
    TItem space = item;
    space.Face = layout.Face;
    space.Glyph = layout.Face->GlyphIndex(' ');
    space.Char = ' ';
    space.Scale = layout.Scale;
    if (space.Glyph == 0 || !space.Face->Glyph(space.Glyph).Outline.isEmpty())
        return std::nullopt;
    return PlacedGlyph(space, line, baseline);
}

// Calls shape for the shapes of laid-out text in world coordinates, in order: each glyph that
// has an outline (with the glyph it is), and after each line its underline and strike-out as
// the style asks for them (without a glyph). With blanks, the blanks between the words of a line
// (WrittenBlanks) come in their place as an empty shape with their glyph.
template <class F>
void ForEachPlacedShape(const TLayout& layout, int style, int flags, F&& shape, bool blanks = false)
{
    const TFontFace* face = layout.Face;
    const float scale = layout.Scale;
    for (const TLine& line : layout.Lines) {
        const float baseline = line.Top + layout.Ascent;
        const TWrittenBlanks written = blanks ? WrittenBlanks(layout, line) : TWrittenBlanks{};
        for (size_t i = 0; i < line.Items.size(); ++i) {
            const TItem& item = line.Items[i];
            if (!Inked(item)) {
                if (i >= written.First && i < written.End)
                    if (const std::optional<TGPPathGlyph> blank = BlankGlyph(layout, item, line, baseline))
                        shape(QPainterPath(), &*blank);
                continue;
            }
            const TGPPathGlyph glyph = PlacedGlyph(item, line, baseline);
            shape(glyph.Place.map(item.Face->Glyph(item.Glyph).Outline), &glyph);
        }
        const float width = ShownWidth(line, flags);
        if (!(width > 0))
            continue;
        if (style & FontStyle::Underline) {
            QPainterPath bar;
            bar.addRect(line.X, baseline + face->UnderlinePosition * scale - face->UnderlineThickness * scale / 2,
                        width, face->UnderlineThickness * scale);
            shape(bar, nullptr);
        }
        if (style & FontStyle::Strikeout) {
            QPainterPath bar;
            bar.addRect(line.X, baseline - face->StrikeoutPosition * scale, width, face->StrikeoutThickness * scale);
            shape(bar, nullptr);
        }
    }
}

// The shapes of laid-out text in world coordinates, in order (ForEachPlacedShape).
std::vector<QPainterPath> PlacedShapes(const TLayout& layout, int style, int flags)
{
    std::vector<QPainterPath> shapes;
    ForEachPlacedShape(layout, style, flags,
                       [&](const QPainterPath& shape, const TGPPathGlyph*) { shapes.push_back(shape); });
    return shapes;
}

// The underlines and strike-outs of laid-out text in world coordinates (ForEachPlacedShape).
std::vector<QPainterPath> PlacedBars(const TLayout& layout, int style, int flags)
{
    if (!(style & (FontStyle::Underline | FontStyle::Strikeout)))
        return {};
    TLayout bars = layout;
    for (TLine& line : bars.Lines)
        line.Items.clear();
    return PlacedShapes(bars, style, flags);
}

// The world area the laid-out text can cover: the boxes of its glyph outlines and of its
// underlines and strike-outs.
QRectF PlacedBounds(const TLayout& layout, int style, int flags)
{
    QRectF bounds;
    for (const TLine& line : layout.Lines) {
        const float baseline = line.Top + layout.Ascent;
        for (const TItem& item : line.Items) {
            if (!item.Visible || !item.Face)
                continue;
            const QPainterPath& outline = item.Face->Glyph(item.Glyph).Outline;
            if (!outline.isEmpty())
                bounds |= QTransform(item.Scale, 0, 0, item.Scale, line.X + item.X, baseline)
                              .mapRect(outline.controlPointRect());
        }
    }
    // The bars lie on the lines' spans; placed exactly where the shapes put them.
    for (const QPainterPath& bar : PlacedBars(layout, style, flags))
        bounds |= bar.controlPointRect();
    return bounds;
}

// Whether the laid-out text has anything to draw: a glyph with an outline, or a line with an
// underline or strike-out.
bool HasShapes(const TLayout& layout, int style, int flags)
{
    for (const TLine& line : layout.Lines) {
        if ((style & (FontStyle::Underline | FontStyle::Strikeout)) && ShownWidth(line, flags) > 0)
            return true;
        for (const TItem& item : line.Items)
            if (item.Visible && item.Face && !item.Face->Glyph(item.Glyph).Outline.isEmpty())
                return true;
    }
    return false;
}

// --- text kept as text on vector devices ----------------------------------------------------

// The glyphs of laid-out text with outlines, placed in world coordinates; with blanks also the
// blanks between words (WrittenBlanks) in their places, for the text sent as text.
std::vector<TGPPathGlyph> PlacedGlyphs(const TLayout& layout, bool blanks = false)
{
    std::vector<TGPPathGlyph> glyphs;
    for (const TLine& line : layout.Lines) {
        const float baseline = line.Top + layout.Ascent;
        const TWrittenBlanks written = blanks ? WrittenBlanks(layout, line) : TWrittenBlanks{};
        for (size_t i = 0; i < line.Items.size(); ++i) {
            const TItem& item = line.Items[i];
            if (Inked(item))
                glyphs.push_back(PlacedGlyph(item, line, baseline));
            else if (i >= written.First && i < written.End)
                if (std::optional<TGPPathGlyph> blank = BlankGlyph(layout, item, line, baseline))
                    glyphs.push_back(std::move(*blank));
        }
    }
    return glyphs;
}

// Draws the laid-out text as glyph runs of embedded fonts in one colour, its blanks between words
// as glyphs too; false (nothing drawn) when a face cannot be written as text.
bool DrawGlyphRuns(QPainter& painter, const QTransform& worldToPage, const TLayout& layout, int style, int flags,
                   const QColor& color)
{
    if (!GpInternal::DrawGlyphRuns(painter, worldToPage, PlacedGlyphs(layout, true), color))
        return false;
    // Underline and strike-out are the only shapes that are not glyphs.
    for (const TLine& line : layout.Lines) {
        TLayout one;
        one.Lines.push_back(TLine{{}, line.Width, line.FullWidth, line.X, line.Top, 0});
        one.Ascent = layout.Ascent;
        one.Face = layout.Face;
        one.Scale = layout.Scale;
        const std::vector<QPainterPath> bars = PlacedShapes(one, style, flags);
        if (bars.empty())
            continue;
        if (painter.transform() != worldToPage)
            painter.setTransform(worldToPage);
        for (const QPainterPath& bar : bars)
            painter.fillPath(bar, color);
    }
    return true;
}

// Whether the rectangle holds the area.
bool RectHolds(const TGPRectF& rect, const QRectF& area)
{
    return area.left() >= rect.X && area.top() >= rect.Y && area.right() <= rect.X + rect.Width
        && area.bottom() <= rect.Y + rect.Height;
}

// The status a failed font passes on to the text operations.
TStatus FontFailure(const TGPFont& font)
{
    return font.GetLastStatus() == TStatus::Ok ? TStatus::FontFamilyNotFound : font.GetLastStatus();
}

bool UsableEm(double em)
{
    return em > 0 && std::isfinite(em);
}

const TGPStringFormat& FormatOrDefault(const TGPStringFormat* format)
{
    static const TGPStringFormat defaultFormat;
    return format ? *format : defaultFormat;
}

// Lays the text out with the font on the graphics; the status tells why not.
TStatus LayOut(const TGPGraphics& graphics, const QString& text, const TGPFont& font, const TGPRectF& rect,
               const TGPStringFormat& format, TLayout& layout)
{
    if (!font.Face())
        return FontFailure(font);
    const double em = graphics.FontEmToWorld(font);
    if (!UsableEm(em))
        return TStatus::InvalidParameter;
    layout = TLayoutBuilder(font, em, format).Build(text, rect);
    return TStatus::Ok;
}

} // namespace

double TGPGraphics::FontEmToWorld(const TGPFont& font) const
{
    const std::optional<double> pixels = font.EmPixels(FDpiY);
    if (!pixels)
        return font.GetSize();
    const double perUnit = std::abs(PageTransform().m22());
    return perUnit > 0 ? *pixels / perUnit : *pixels;
}

TStatus TGPGraphics::DrawString(const QString& text, const TGPFont* font, const TGPPointF& origin,
                                const TGPStringFormat* format, const TGPBrush* brush)
{
    return DrawString(text, font, TGPRectF{origin.X, origin.Y, 0, 0}, format, brush);
}

TStatus TGPGraphics::DrawString(const QString& text, const TGPFont* font, const TGPRectF& layoutRect,
                                const TGPStringFormat* format, const TGPBrush* brush)
{
    if (!font || !brush || !FiniteRect(layoutRect))
        return SetStatus(TStatus::InvalidParameter);
    if (!Ready())
        return SetStatus(font->Face() ? TStatus::WrongState : FontFailure(*font));
    const TGPStringFormat& f = FormatOrDefault(format);
    TLayout layout;
    if (const TStatus status = LayOut(*this, text, *font, layoutRect, f, layout); status != TStatus::Ok)
        return SetStatus(status);

    if (!HasShapes(layout, font->GetStyle(), f.GetFormatFlags()))
        return SetStatus(TStatus::Ok);

    const TGraphicsState state = Save();
    // Printers and PDF files get no clip where the text lies wholly inside its rectangle: the
    // clip would cut nothing and costs a clip path and a saved state per text.
    if (!(f.GetFormatFlags() & StringFormatFlags::NoClip) && layoutRect.Width > 0 && layoutRect.Height > 0
        && !(FPrinterLike && RectHolds(layoutRect, PlacedBounds(layout, font->GetStyle(), f.GetFormatFlags()))))
        IntersectClip(layoutRect);
    const bool singleBit = FState.TextHint == TTextRenderingHint::SingleBitPerPixel
        || FState.TextHint == TTextRenderingHint::SingleBitPerPixelGridFit;
    FState.Smoothing = singleBit ? TSmoothingMode::None : TSmoothingMode::AntiAlias;
    // Printers and PDF files get text in one colour as text with the font embedded: smaller,
    // faster and selectable. Other brushes paint through the glyph outlines.
    bool asText = false;
    if (FPrinterLike && brush->GetType() == TBrushType::SolidColor) {
        const QRectF bounds = WorldToDevice().mapRect(PlacedBounds(layout, font->GetStyle(), f.GetFormatFlags()));
        if (PreparePainter(true, &bounds))
            asText =
                DrawGlyphRuns(*FPainter, WorldToDevice() * FBaseTransform, layout, font->GetStyle(), f.GetFormatFlags(),
                              QColor::fromRgba(static_cast<const TGPSolidBrush*>(brush)->GetColor()));
    }
    // Raster devices draw the glyphs of a solid brush through their cached coverage masks;
    // underlines and strike-outs are filled with the glyphs they cross as one area.
    if (!asText && !singleBit && brush->GetType() == TBrushType::SolidColor
        && !(font->GetStyle() & (FontStyle::Underline | FontStyle::Strikeout)))
        asText = GpInternal::FillGlyphMasks(*this, *brush, PlacedGlyphs(layout), Qt::WindingFill);
    if (!asText) {
        QPainterPath glyphs;
        glyphs.setFillRule(Qt::WindingFill);
        for (const QPainterPath& shape : PlacedShapes(layout, font->GetStyle(), f.GetFormatFlags()))
            glyphs.addPath(shape);
        FillDevicePath(brush, WorldToDevice().map(glyphs));
    }
    Restore(state);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddString(const QString& text, const TGPFontFamily* family, int style, float emSize,
                                   const TGPPointF& origin, const TGPStringFormat* format)
{
    return AddString(text, family, style, emSize, TGPRectF{origin.X, origin.Y, 0, 0}, format);
}

TStatus TGPGraphicsPath::AddString(const QString& text, const TGPFontFamily* family, int style, float emSize,
                                   const TGPRectF& layoutRect, const TGPStringFormat* format)
{
    if (!family || !FiniteRect(layoutRect) || !UsableEm(emSize))
        return SetStatus(TStatus::InvalidParameter);
    const TGPFont font(family, emSize, style, TUnit::World);
    if (!font.Face())
        return SetStatus(FontFailure(font));
    const TGPStringFormat& f = FormatOrDefault(format);
    const TLayout layout = TLayoutBuilder(font, emSize, f).Build(text, layoutRect);
    // Each glyph's outline is known as the glyph it is; the blanks between words are glyphs
    // without points, so that printers and PDF files get them with the text.
    ForEachPlacedShape(
        layout, style, f.GetFormatFlags(),
        [&](const QPainterPath& shape, const TGPPathGlyph* glyph) {
            if (shape.isEmpty()) {
                if (glyph)
                    AddBlankGlyph(*glyph);
                return;
            }
            TGPGraphicsPath part;
            part.AddQPainterPath(shape);
            if (glyph)
                part.SetGlyph(*glyph);
            AddPath(part, false);
            SetMarker();
        },
        true);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::MeasureString(const QString& text, const TGPFont* font, const TGPPointF& origin,
                                   const TGPStringFormat* format, TGPRectF& boundingBox) const
{
    return MeasureString(text, font, TGPRectF{origin.X, origin.Y, 0, 0}, format, boundingBox);
}

TStatus TGPGraphics::MeasureString(const QString& text, const TGPFont* font, const TGPRectF& layoutRect,
                                   const TGPStringFormat* format, TGPRectF& boundingBox, int* codepointsFitted,
                                   int* linesFilled) const
{
    if (!font || !FiniteRect(layoutRect))
        return SetStatus(TStatus::InvalidParameter);
    const TGPStringFormat& f = FormatOrDefault(format);
    TLayout layout;
    if (const TStatus status = LayOut(*this, text, *font, layoutRect, f, layout); status != TStatus::Ok)
        return SetStatus(status);
    if (layout.Lines.empty()) {
        boundingBox = TGPRectF{layoutRect.X, layoutRect.Y, 0, 0};
    } else {
        float left = 0, right = 0;
        for (size_t i = 0; i < layout.Lines.size(); ++i) {
            const TLine& line = layout.Lines[i];
            const float l = line.X - layout.Padding;
            const float r = line.X + ShownWidth(line, f.GetFormatFlags()) + layout.Padding;
            left = i == 0 ? l : std::min(left, l);
            right = i == 0 ? r : std::max(right, r);
        }
        const float top = layout.Lines.front().Top;
        boundingBox = TGPRectF{left, top, right - left, float(layout.Lines.size()) * layout.LineHeight};
    }
    if (codepointsFitted)
        *codepointsFitted = layout.Fitted;
    if (linesFilled)
        *linesFilled = int(layout.Lines.size());
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::MeasureCharacterRanges(const QString& text, const TGPFont* font, const TGPRectF& layoutRect,
                                            const TGPStringFormat* format, int regionCount, TGPRegion* regions) const
{
    if (!font || !format || !regions || !FiniteRect(layoutRect))
        return SetStatus(TStatus::InvalidParameter);
    const std::vector<TCharacterRange>& ranges = format->MeasurableCharacterRanges();
    if (regionCount != int(ranges.size()))
        return SetStatus(TStatus::InvalidParameter);
    for (const TCharacterRange& range : ranges) {
        const std::int64_t a = range.First;
        const std::int64_t b = std::int64_t(range.First) + range.Length;
        if (std::min(a, b) < 0 || std::max(a, b) > text.size())
            return SetStatus(TStatus::InvalidParameter);
    }
    TLayout layout;
    if (const TStatus status = LayOut(*this, text, *font, layoutRect, *format, layout); status != TStatus::Ok)
        return SetStatus(status);
    const bool trailing = format->GetFormatFlags() & StringFormatFlags::MeasureTrailingSpaces;
    for (size_t r = 0; r < ranges.size(); ++r) {
        const int first = std::min(ranges[r].First, ranges[r].First + ranges[r].Length);
        const int last = std::max(ranges[r].First, ranges[r].First + ranges[r].Length);
        TGPRegion& region = regions[r];
        region.MakeEmpty();
        for (const TLine& line : layout.Lines) {
            float from = 0, to = 0;
            bool any = false;
            for (const TItem& item : line.Items) {
                if (item.Index < first || item.Index >= last)
                    continue;
                if (item.Blank && !trailing && item.X >= line.Width)
                    continue; // blanks at the end of the line
                const float l = line.X + item.X;
                const float rr = l + item.Advance;
                from = any ? std::min(from, l) : l;
                to = any ? std::max(to, rr) : rr;
                any = true;
            }
            if (any)
                region.Union(TGPRectF{from, line.Top, to - from, layout.LineHeight});
        }
    }
    return SetStatus(TStatus::Ok);
}
