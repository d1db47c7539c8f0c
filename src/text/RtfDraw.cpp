/*
 * Measures and paints rich text on a GDI+ graphics. DrawRTFText reads the text, scales the
 * graphics so that one world unit is a twip, has the paragraphs laid out with a
 * TRTFGraphicsMeasurer and hands the finished lines to a TRTFPainter one by one. Layout and
 * painter share that measurer, which caches its fonts and keeps one of them as the current font.
 * Measuring, bullet substitution and drawing refer to this font, so SelectFont must come before
 * them.
 */
#include "text/RtfDraw.h"
#include "base/GermanNumbers.h"

#include "base/Basics.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpStringFormat.h"

#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr ARGB Black = 0xFF000000;
constexpr ARGB White = 0xFFFFFFFF;
// Superscript and subscript are set at this part of the size.
constexpr float ScriptScale = 0.6f;
// Twips per point: fonts are made with this many world units per point.
constexpr float TwipsPerPoint = 20;

// The generic typographic format, no wrapping, cut by characters.
std::unique_ptr<TGPStringFormat> TextFormat()
{
    auto format = TGPStringFormat::GenericTypographic();
    format->SetFormatFlags(format->GetFormatFlags() | StringFormatFlags::NoWrap);
    format->SetTrimming(TStringTrimming::Character);
    return format;
}

bool FiniteRect(const TGPRectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

} // namespace

// --- measurer ----------------------------------------------------------------------------------

struct TRTFGraphicsMeasurer::TImpl {
    struct TSelected {
        std::unique_ptr<TGPFont> Font;
        TRTFFontMetrics Metrics;
        bool SymbolBullets = false;
    };
    using TKey = std::tuple<std::int32_t, std::uint8_t, std::uint8_t, float>;

    const TGPGraphics& Graphics;
    std::vector<std::unique_ptr<TGPFontFamily>> Families;
    std::vector<bool> SymbolStandIn; // the face "Symbol" drawn by another one
    std::map<TKey, TSelected> Fonts;
    // Points into Fonts. Inserting into a std::map leaves its nodes in place, so the pointer stays
    // good while more fonts are made; a vector would not allow this.
    TSelected* Current = nullptr;
    std::unique_ptr<TGPStringFormat> Format = TextFormat();
    std::unique_ptr<TGPStringFormat> BlankFormat;

    explicit TImpl(const TGPGraphics& graphics) : Graphics(graphics)
    {
        // A lone blank is nothing but trailing space, which the plain format leaves out of the
        // width, so blanks need a format of their own.
        BlankFormat = TextFormat();
        BlankFormat->SetFormatFlags(BlankFormat->GetFormatFlags() | StringFormatFlags::MeasureTrailingSpaces);
    }

    float Width(QStringView text, const TGPFont& font, const TGPStringFormat& format) const
    {
        TGPRectF box;
        if (Graphics.MeasureString(text.toString(), &font, TGPPointF{0, 0}, &format, box) != TStatus::Ok)
            return 0;
        return std::isfinite(box.Width) ? box.Width : 0;
    }

    // Builds a font with its metrics in twips. An index outside the table takes entry 0, which
    // exists because the constructor puts in at least one family. A 10 point superscript becomes a
    // font of 10 * 0.6 = 6 points, or 120 world units.
    TSelected Make(std::int32_t index, std::uint8_t flags, TRTFVerticalKind vertical, float size)
    {
        const size_t entry = index >= 0 && size_t(index) < Families.size() ? size_t(index) : 0;
        const TGPFontFamily& family = *Families[entry];
        int style = GetAvailableFontStyle(family,
                                          ((flags & RTFFlags::Bold) ? FontStyle::Bold : 0)
                                              | ((flags & RTFFlags::Italic) ? FontStyle::Italic : 0));
        const int faceStyle = style;
        if (flags & RTFFlags::StrikeOut)
            style |= FontStyle::Strikeout;
        const bool script = vertical != TRTFVerticalKind::Normal;
        const float points = script ? size * ScriptScale : size;
        TSelected s;
        s.Font = std::make_unique<TGPFont>(&family, points * TwipsPerPoint, style, TUnit::World);
        s.SymbolBullets = SymbolStandIn[entry];
        const float em = family.GetEmHeight(faceStyle);
        // Design units to twips: with an em of 2048, a cell ascent of 1536 and 12 points, the
        // ascent is 1536 * 12 / 2048 * 20 = 180. An em height of 0 leaves both values as they were
        // initialised, instead of dividing by it.
        if (em > 0) {
            s.Metrics.Ascent = float(family.GetCellAscent(faceStyle)) * points / em * TwipsPerPoint;
            s.Metrics.Descent = float(family.GetCellDescent(faceStyle)) * points / em * TwipsPerPoint;
        }
        s.Metrics.LineHeight = s.Font->GetHeight(&Graphics);
        // Taken before the line height is scaled back up, so an underlined script gets a stroke
        // fitting its small font: from a height of 140 it is 10, whereas the restored 233 would
        // give almost 17.
        s.Metrics.UnderlineThickness = s.Metrics.LineHeight / 14;
        if (script)
            s.Metrics.LineHeight /= ScriptScale; // the line keeps the height of the full size
        if (s.Font->IsAvailable())
            s.Metrics.BlankWidth = Width(u" ", *s.Font, *BlankFormat);
        return s;
    }
};

// The families keep the positions of the font table, since a run names its font by index. An empty
// table becomes one "Arial", so that there is an entry 0 to fall back on.
TRTFGraphicsMeasurer::TRTFGraphicsMeasurer(const TGPGraphics& Graphics, const QStringList& FontNames)
    : FImpl(std::make_unique<TImpl>(Graphics))
{
    const QString fallback = QStringLiteral("Arial");
    QStringList names = FontNames.isEmpty() ? QStringList{fallback} : FontNames;
    for (const QString& name : names) {
        auto family = std::make_unique<TGPFontFamily>(name);
        if (!family->IsAvailable())
            family = std::make_unique<TGPFontFamily>(fallback);
        // Another face standing in for "Symbol" draws Unicode, not the symbol bytes.
        const bool symbol = name.compare(u"Symbol", Qt::CaseInsensitive) == 0;
        FImpl->SymbolStandIn.push_back(symbol
                                       && family->GetInstalledName().compare(u"Symbol", Qt::CaseInsensitive) != 0);
        FImpl->Families.push_back(std::move(family));
    }
}

// Defined here because TImpl is incomplete in the header and the unique_ptr needs the whole type
// to delete it.
TRTFGraphicsMeasurer::~TRTFGraphicsMeasurer() = default;

TRTFFontMetrics TRTFGraphicsMeasurer::SelectFont(std::int32_t FontIndex, std::uint8_t Flags, TRTFVerticalKind Vertical,
                                                 float Size)
{
    const TImpl::TKey key{FontIndex, Flags, std::uint8_t(Vertical), Size};
    auto it = FImpl->Fonts.find(key);
    if (it == FImpl->Fonts.end())
        it = FImpl->Fonts.emplace(key, FImpl->Make(FontIndex, Flags, Vertical, Size)).first;
    FImpl->Current = &it->second;
    return it->second.Metrics;
}

float TRTFGraphicsMeasurer::TextWidth(QStringView Text)
{
    if (!FImpl->Current || !FImpl->Current->Font->IsAvailable())
        return 0;
    return FImpl->Width(Shown(Text), *FImpl->Current->Font, *FImpl->Format);
}

const TGPFont* TRTFGraphicsMeasurer::Font() const
{
    return FImpl->Current ? FImpl->Current->Font.get() : nullptr;
}

QString TRTFGraphicsMeasurer::Shown(QStringView Text) const
{
    QString shown = Text.toString();
    // Each replacement swaps one character for one, so lengths and positions counted in the
    // original text stay right.
    if (FImpl->Current && FImpl->Current->SymbolBullets) {
        // The bullet of the "Symbol" face, also as Word writes it in the private use area.
        shown.replace(QChar(0x00B7), QChar(0x2022));
        shown.replace(QChar(0xF0B7), QChar(0x2022));
    }
    return shown;
}

// --- drawing -----------------------------------------------------------------------------------

double RTFTwipsPerWorldUnit(const TGPGraphics& Graphics)
{
    switch (Graphics.GetPageUnit()) {
    case TUnit::Point: return TwipsPerPoint;
    case TUnit::Inch: return 1440;
    case TUnit::Document: return 1440.0 / 300;
    case TUnit::Millimeter: return RTFTwipsPerTenthMM; // a world unit counts as a tenth of a millimetre
    // At 96 dpi a pixel is 1440 / 96 = 15 twips; the same 15 is used if the graphics reports no
    // positive resolution.
    default: return Graphics.GetDpiX() > 0 ? 1440.0 / Graphics.GetDpiX() : 15;
    }
}

namespace {

class TRTFPainter {
public:
    TRTFPainter(TGPGraphics& graphics, const TRTFDocument& document, TRTFGraphicsMeasurer& measurer)
        : FGraphics(graphics), FDocument(document), FMeasurer(measurer)
    {
        FLeaderFormat->SetAlignment(TStringAlignment::Far);
    }

    // Draws back to front: highlight boxes first, so that they do not cover the text, then bullet,
    // pieces and underlines. The coordinates in the line are final twips, so no pen position has
    // to be kept between lines.
    void DrawLine(const TRTFLine& line)
    {
        for (const TRTFHighlight& h : line.Highlights) {
            FBrush.SetColor(Color(h.ColorIndex, White));
            FGraphics.FillRectangle(&FBrush, TGPRectF{h.Left, line.Top, h.Right - h.Left, line.Height});
        }
        if (line.Bullet) {
            FMeasurer.SelectFont(line.Bullet->FontIndex, 0, TRTFVerticalKind::Normal, RTFBulletSize);
            FBrush.SetColor(Black);
            DrawText(FMeasurer.Shown(line.Bullet->Text), TGPPointF{line.Bullet->X, line.Bullet->Top});
        }
        for (const TRTFPiece& piece : line.Pieces) {
            if (piece.Text.isEmpty())
                continue;
            // The flags here still carry the underline and script bits that the layout masks out.
            // Make looks only at bold, italic and strike-out, so the font comes out the same, if
            // need be cached under a second key.
            const TRTFFontMetrics metrics =
                FMeasurer.SelectFont(piece.FontIndex, piece.Flags, piece.VerticalKind, piece.Size);
            FBrush.SetColor(Color(piece.ColorIndex, Black));
            if (piece.RightAligned) {
                // As many copies of the leader as fit, right-aligned in the gap.
                const int fit = LeaderCopies(piece);
                const float height = std::max(1440.0f, metrics.LineHeight * 2);
                if (const TGPFont* font = FMeasurer.Font(); font && fit > 0)
                    FGraphics.DrawString(piece.Text.left(fit), font, TGPRectF{piece.X, piece.Top, piece.Width, height},
                                         FLeaderFormat.get(), &FBrush);
            } else {
                DrawText(FMeasurer.Shown(piece.Text), TGPPointF{piece.X, piece.Top});
            }
        }
        for (const TRTFUnderline& u : line.Underlines) {
            // Written as negated comparisons so that a NaN is skipped as well as an empty stroke.
            if (!(u.PenWidth > 0) || !(u.Right > u.Left))
                continue;
            TGPPen pen(Color(u.ColorIndex, Black), u.PenWidth);
            if (u.Dotted)
                pen.SetDashStyle(TDashStyle::Dot);
            FGraphics.DrawLine(&pen, u.Left, u.Y, u.Right, u.Y);
        }
    }

private:
    ARGB Color(std::int32_t index, ARGB outside) const
    {
        return index >= 0 && size_t(index) < FDocument.Colors.size() ? FDocument.Colors[size_t(index)] : outside;
    }

    // The copies of a leader (of one character repeated) that fit its gap.
    int LeaderCopies(const TRTFPiece& piece)
    {
        // The quotient is a first guess, limited to the characters there are before it becomes an
        // int: a gap of 1000 and a dot of 56 give 17. Copies together may measure wider than their
        // sum, so the loop takes some away until they fit.
        const float one = FMeasurer.TextWidth(piece.Text.left(1));
        if (!(one > 0))
            return 0;
        int n = int(std::min<double>(std::floor(piece.Width / one), piece.Text.size()));
        while (n > 0 && FMeasurer.TextWidth(piece.Text.left(n)) > piece.Width)
            --n;
        return n;
    }

    void DrawText(const QString& text, const TGPPointF& at)
    {
        if (const TGPFont* font = FMeasurer.Font(); font && font->IsAvailable())
            FGraphics.DrawString(text, font, at, FFormat.get(), &FBrush);
    }

    TGPGraphics& FGraphics;
    const TRTFDocument& FDocument;
    TRTFGraphicsMeasurer& FMeasurer;
    TGPSolidBrush FBrush{Black};
    std::unique_ptr<TGPStringFormat> FFormat = TextFormat();
    std::unique_ptr<TGPStringFormat> FLeaderFormat = TextFormat();
};

} // namespace

void DrawRTFText(TGPGraphics& Graphics, QStringView RTF, const TGPRectF& Rect, TRTFVAlign VAlign, float Angle,
                 double TwipsPerUnit)
{
    if (!FiniteRect(Rect) || !std::isfinite(Angle) || !std::isfinite(TwipsPerUnit))
        return;
    const TRTFDocument document = ReadRTF(RTF);
    if (document.Paragraphs.size() < 2)
        return; // nothing before the last "\par"
    const double f = TwipsPerUnit > 0 ? TwipsPerUnit : RTFTwipsPerWorldUnit(Graphics);
    // Layout works in twips: 500 units at 1440 / 254 twips each make a width of about 2835. The
    // width must be positive, but a height of 0 or less is accepted and the text then starts at
    // the top.
    const float width = float(Rect.Width * f);
    const float height = float(Rect.Height * f);
    if (!(width > 0) || !std::isfinite(width) || !std::isfinite(height))
        return;

    TSavedState saved(Graphics);
    // Each call puts its step in front of the earlier ones, so a point passes them from the bottom
    // up: twips to world units, rectangle centre to the origin, turn, centre back, then to the
    // rectangle's corner.
    Graphics.TranslateTransform(Rect.X, Rect.Y);
    if (Angle != 0) {
        Graphics.TranslateTransform(Rect.Width / 2, Rect.Height / 2);
        Graphics.RotateTransform(Angle);
        Graphics.TranslateTransform(-Rect.Width / 2, -Rect.Height / 2);
    }
    Graphics.ScaleTransform(float(1 / f), float(1 / f));

    // Created after the scaling, so that text is measured under the same transform it is drawn
    // with and world units are twips.
    TRTFGraphicsMeasurer measurer(Graphics, document.Fonts);
    TRTFNumberFormat numbers;
    numbers.ThousandSeparator = GermanNumbers::GroupPoint;
    numbers.DecimalSeparator = GermanNumbers::DecimalComma;
    const TRTFLayout layout = LayoutRTFParagraphs(document, width, measurer, numbers);

    // Shifts in twips, as the scale is already set: a text of 1200 in a height of 2000 moves down
    // 400 when centred and 800 at the bottom. A text as high as the box or higher stays at the
    // top.
    if (layout.Height < height) {
        if (VAlign == TRTFVAlign::Centre)
            Graphics.TranslateTransform(0, (height - layout.Height) / 2);
        else if (VAlign == TRTFVAlign::Bottom)
            Graphics.TranslateTransform(0, height - layout.Height);
    }
    TRTFPainter painter(Graphics, document, measurer);
    for (const TRTFLine& line : layout.Lines)
        painter.DrawLine(line);
}
