// Painting of the hazard block: background and frame, the five layout kinds, the pictogram
// arrangements and the statement texts.
#include "document/DocumentState.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "drawing/SymbolFonts.h"
#include "fields/FieldHelpers.h"
#include "fields/ghs/GHSBlockTarget.h"
#include "fields/ghs/TWK_CLP_GHS_Saetze.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"
#include "text/FeldSchatten.h"
#include "text/GPEnvelopeText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float M = TFeldCLP_GHS::TextMargin;

// A size of the record that is not a number, infinite or negative draws as its default.
float Sane(float value, float fallback)
{
    return std::isfinite(value) && value >= 0 ? value : fallback;
}

// Blanks and control characters at both ends removed.
bool IsBlank(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() > u' ')
            return false;
    return true;
}

float Right(const TGPRectF& r)
{
    return r.X + r.Width;
}

float Bottom(const TGPRectF& r)
{
    return r.Y + r.Height;
}

void CutTop(TGPRectF& r, float d)
{
    r.Y += d;
    r.Height -= d;
}

TGPRectF Deflated(const TGPRectF& r, float d)
{
    return TGPRectF{r.X + d, r.Y + d, r.Width - 2 * d, r.Height - 2 * d};
}

// The factor of the square arrangement by the number of pictograms.
float SquareFactor(int n)
{
    static const float factors[] = {2, 2.5f, 2.5f, 3, 3.5f, 3.5f, 4, 4.5f, 4.5f};
    return n >= 4 && n <= 12 ? factors[n - 4] : 5;
}

// The layout of one block on a target.
class TBlockLayout {
public:
    TBlockLayout(const TFeldCLP_GHS& block, IGHSBlockTarget& target)
        : B(block), T(target), FVisible(block.VisiblePictograms()), FShare(std::min(Sane(block.AreaShare, 0.4f), 1.0f))
    {
    }

    void Run(TGPRectF r)
    {
        switch (B.LayoutKind) {
        case 0: Simple(r); break;
        case 1: KindA(r); break;
        case 2: KindB(r); break;
        case 3: KindC(r); break;
        case 4: KindD(r); break;
        default: break;
        }
    }

private:
    int N() const { return int(FVisible.size()); }

    float Text(const TGPRectF& r, const QString& text, const TFontInfo& font, int h, int v)
    {
        if (IsBlank(text))
            return 0;
        return T.DrawTextBlock(r, text, font, h, v).Height;
    }

    float SignalWord(const TGPRectF& r, int h, int v)
    {
        QString word;
        if (B.SignalWord == 1)
            word = QStringLiteral("Achtung");
        else if (B.SignalWord == 2)
            word = QStringLiteral("Gefahr");
        else
            return 0;
        return T.DrawTextBlock(r, word, B.SignalWordFont, h, v).Height;
    }

    void Line(float x1, float y1, float x2, float y2) { T.DrawLine(x1, y1, x2, y2); }

    void Simple(TGPRectF r)
    {
        r.Height -= Text(r, B.SimpleText, B.TextFont, 1, 2);
        if (B.SignalWord != 0)
            r.Height -= SignalWord(r, B.SignalWordAlign, 2);
        if (N() > 0)
            Arrange(r, !(r.Width > r.Height));
    }

    // The pictogram area of kinds 1, 2 and 4 with the signal word at its bottom: only a centred
    // signal word shortens the area.
    void PictogramArea(TGPRectF p, bool column)
    {
        if (B.SignalWord != 0) {
            const float h = SignalWord(p, B.SignalWordAlign, 2);
            if (B.SignalWordAlign == 1)
                p.Height -= h;
        }
        Arrange(p, column);
    }

    // Kinds 1 and 2: the pictogram column on the left (none without visible pictograms) with its
    // dividing line; the text area on its right.
    TGPRectF ColumnAndText(const TGPRectF& r)
    {
        if (N() == 0)
            return r;
        const TGPRectF p{r.X, r.Y, r.Width * FShare, r.Height};
        const TGPRectF t{Right(p), r.Y, r.Width - p.Width, r.Height};
        PictogramArea(p, true);
        if (B.InnerLines)
            Line(t.X, t.Y, t.X, Bottom(t));
        return t;
    }

    void KindA(const TGPRectF& r)
    {
        TGPRectF t = ColumnAndText(r);
        Header(t);
        Footer(t);
        Statements(t);
    }

    void KindB(TGPRectF r)
    {
        Header(r);
        Footer(r);
        Statements(ColumnAndText(r));
    }

    void KindC(TGPRectF r)
    {
        const float strip = r.Height * FShare;
        // Without visible pictograms the header block takes the whole top strip.
        TGPRectF a{r.X, r.Y, N() > 0 ? r.Width * 0.5f : r.Width, strip};
        if (N() > 0) {
            Arrange(TGPRectF{r.X + r.Width * 0.5f, r.Y, r.Width * 0.5f, strip}, false);
            if (B.InnerLines)
                Line(Right(a), a.Y, Right(a), Bottom(a));
        }
        if (!IsBlank(B.ProductName)) {
            CutTop(a, Text(a, B.ProductName, B.ProductNameFont, 0, 0));
            if (!IsBlank(B.Subtitle))
                CutTop(a, Text(a, B.Subtitle, B.SubtitleFont, 0, 0));
            Text(a, B.Quantity, B.QuantityFont, 0, 0);
            if (B.SignalWord != 0)
                SignalWord(a, 2, 2);
        }
        CutTop(r, strip);
        if (B.InnerLines)
            Line(r.X, r.Y, Right(r), r.Y);
        Footer(r);
        Statements(r);
    }

    void KindD(TGPRectF r)
    {
        const float strip = r.Height * FShare;
        if (!IsBlank(B.ProductName)) {
            CutTop(r, Text(r, B.ProductName, B.ProductNameFont, 0, 0));
            const float h =
                std::max(Text(r, B.Subtitle, B.SubtitleFont, 0, 0), Text(r, B.Quantity, B.QuantityFont, 2, 0));
            CutTop(r, h);
            if (B.InnerLines)
                Line(r.X, r.Y, Right(r), r.Y);
        }
        if (N() > 0) {
            const TGPRectF p{r.X, r.Y, r.Width, strip};
            CutTop(r, strip);
            PictogramArea(p, false);
            if (B.InnerLines)
                Line(r.X, r.Y, Right(r), r.Y);
        }
        Footer(r);
        Statements(r);
    }

    void Header(TGPRectF& x)
    {
        if (IsBlank(B.ProductName))
            return;
        float h = Text(x, B.ProductName, B.ProductNameFont, 0, 0);
        if (!IsBlank(B.Subtitle)) {
            CutTop(x, h);
            h = Text(x, B.Subtitle, B.SubtitleFont, 0, 0);
        }
        h = std::max(h, Text(x, B.Quantity, B.QuantityFont, 2, 0));
        CutTop(x, h);
        if (B.InnerLines)
            Line(x.X, x.Y, Right(x), x.Y);
    }

    void Footer(TGPRectF& x)
    {
        for (const auto& [text, font] :
             {std::pair{&B.Company, &B.CompanyFont}, std::pair{&B.ExtraText, &B.ExtraTextFont}}) {
            if (IsBlank(*text))
                continue;
            x.Height -= Text(x, *text, *font, 1, 2);
            if (B.InnerLines)
                Line(x.X, Bottom(x), Right(x), Bottom(x));
        }
    }

    void StatementPart(TGPRectF& x, const QString& memo, const TFontInfo& font, bool heading, const QString& caption)
    {
        if (heading) {
            TFontInfo bold(font);
            bold.SetBold(true);
            CutTop(x, T.DrawTextBlock(x, caption, bold, 0, 0).Height);
        }
        CutTop(x, T.DrawStatementText(x, memo, font));
    }

    void Statements(TGPRectF x)
    {
        if (!B.HStatements.isEmpty()) {
            StatementPart(x, B.HStatements, B.HStatementFont, B.ShowHHeading, QStringLiteral("Gefahrenhinweise:"));
            if (B.ShowSeparator) {
                Line(x.X, x.Y, Right(x), x.Y);
                CutTop(x, Sane(B.InnerLineWidth, 1));
            }
        }
        if (!B.PStatements.isEmpty())
            StatementPart(x, B.PStatements, B.PStatementFont, B.ShowPHeading, QStringLiteral("Sicherheitshinweise:"));
    }

    float PictogramSide(int mode, float f, int k, float along, float across, float gap) const
    {
        switch (B.SizeMode) {
        case 1: {
            const float minSize = Sane(B.MinSize, 100), maxSize = Sane(B.MaxSize, 500);
            float e = std::sqrt(B.GetWidth() * B.GetHeight() * Sane(B.RelativeSize, 0.067f) / 2);
            if (!(e >= minSize))
                e = minSize;
            else if (e > maxSize)
                e = maxSize;
            return std::sqrt(2 * e * e);
        }
        case 2: {
            const float fixed = Sane(B.FixedSize, 300);
            return std::sqrt(2 * fixed * fixed);
        }
        default: {
            const float s = (along - (k - 1) * gap) / f;
            return std::min(s, mode == 0 ? across : (mode == 1 ? across / 1.5f : across / 2));
        }
        }
    }

    // A row along the width of the area, or a column along its height.
    void Arrange(const TGPRectF& area, bool column)
    {
        const int n = N();
        const TGPRectF p = Deflated(area, Sane(B.EdgeDistance, 10));
        const float along = column ? p.Height : p.Width, across = column ? p.Width : p.Height;
        const float alongStart = column ? p.Y : p.X, acrossStart = column ? p.X : p.Y;
        const float gap = 0.01f * along;
        const int mode = B.TransportKind || B.Arrangement == 0 || n <= 2 ? 0 : (B.Arrangement == 2 && n >= 4 ? 2 : 1);
        const float f = mode == 0 ? float(n) : (mode == 1 ? (n + 1) / 2.0f : SquareFactor(n));
        const int k = mode == 0 ? n : int(std::ceil(f));
        const float s = PictogramSide(mode, f, k, along, across, gap);
        if (!(s > 0) || !std::isfinite(s))
            return;
        float extent, depth, offset = 0;
        if (mode == 0) {
            extent = n * s + (n - 1) * gap;
            depth = s;
        } else {
            extent = (k - 1) * gap + f * s;
            depth = (mode == 1 ? 1.5f * s : 2 * s) + gap;
            if (mode == 2)
                offset = (s + gap) / 2;
        }
        float a = alongStart + (along - extent) / 2;
        const float b = acrossStart + (across - depth) / 2;
        float c = b + offset;
        for (int i = 0; i < n; ++i) {
            T.DrawPictogram(*FVisible[size_t(i)], column ? TGPRectF{c, a, s, s} : TGPRectF{a, c, s, s});
            const int t = i + 2;
            if (mode == 0) {
                a += s + gap;
            } else if (mode == 1) {
                c = t % 2 == 1 ? b : c + s / 2 + gap;
                a += (s + gap) / 2;
            } else if (t % 3 == 0) {
                c += s + gap;
            } else if (t % 3 == 1) {
                c = b + (s + gap) / 2;
                a += (s + gap) / 2;
            } else {
                c = b;
                a += (s + gap) / 2;
            }
        }
    }

    const TFeldCLP_GHS& B;
    IGHSBlockTarget& T;
    std::vector<TGHSSymbol*> FVisible;
    float FShare;
};

} // namespace

// The target of painting: a drawing context.
class TGHSGraphicsTarget : public IGHSBlockTarget {
public:
    TGHSGraphicsTarget(TGPGraphics& graphics, TFeldCLP_GHS& block)
        : FGraphics(graphics), FText(dynamic_cast<TMyGraphics*>(&graphics)), FBlock(block)
    {
    }

    TGPSizeF DrawTextBlock(const TGPRectF& rect, const QString& text, const TFontInfo& font, int hAlign,
                           int vAlign) override
    {
        const TGPRectF r = Deflated(rect, M);
        if (!FText)
            return TGPSizeF{0, 2 * M};
        // The em in the block's own units (tenths of a millimetre), as the statements' glyphs.
        const auto gpFont = std::make_unique<TGPFont>(StandInFace(font.Name), font.GetSizeTenthMM() * FText->MMPerPixel,
                                                      font.GetGPStyle(), TUnit::Millimeter);
        TGPSizeF size;
        MeasureTextSize(*FText, text, *gpFont, *SharedTypographicFormat, std::max(r.Width, 0.0f), size);
        TGPRectF measured;
        FText->DrawTextAligned(text, *gpFont, r, hAlign, vAlign, font.Color, measured);
        return TGPSizeF{size.Width, size.Height + 2 * M};
    }

    float DrawStatementText(const TGPRectF& rect, const QString& text, const TFontInfo& font) override
    {
        return FBlock.DrawStatementText(FGraphics, text, font, rect);
    }

    void DrawLine(float x1, float y1, float x2, float y2) override { FGraphics.DrawLine(SharedPen, x1, y1, x2, y2); }

    void DrawPictogram(const TGHSSymbol& symbol, const TGPRectF& square) override { symbol.Draw(FGraphics, square); }

private:
    TGPGraphics& FGraphics;
    TMyGraphics* FText;
    TFeldCLP_GHS& FBlock;
};

float RoundedFrameRadius(const TGPRectF& rect)
{
    return std::min(0.1f * std::min(rect.Width, rect.Height), 30.0f);
}

void RoundedFramePath(TGPGraphicsPath& path, const TGPRectF& rect)
{
    const float radius = RoundedFrameRadius(rect);
    path.AddRoundRect(rect, radius, radius);
    path.CloseFigure();
}

float TFeldCLP_GHS::LayoutStatementText(const QString& memo, const TFontInfo& font, const TGPRectF& rect,
                                        TGPGraphicsPath& path)
{
    TLogFont logFont;
    font.GetLogFont(logFont);
    // The layouter keeps its glyphs while the font stays the same.
    if (!FLayouterFontSet || !(logFont == FLayouterFont)) {
        FStatementLayouter->SetFont(logFont, true);
        FLayouterFont = logFont;
        FLayouterFontSet = true;
    }
    float lineHeight = 0;
    TGPRectF bounds;
    FStatementLayouter->LayoutText(path, ExpandStatementRefs(memo), lineHeight, bounds, QString(), false, false, true,
                                   0, 0, rect);
    return std::isfinite(bounds.Height) ? bounds.Height : 0;
}

float TFeldCLP_GHS::DrawStatementText(TGPGraphics& graphics, const QString& memo, const TFontInfo& font,
                                      const TGPRectF& rect)
{
    TGPGraphicsPath& path = *FStatementPath;
    path.Reset();
    const float height = LayoutStatementText(memo, font, Deflated(rect, M), path);
    if (path.GetPointCount() > 0)
        FillPathSolid(graphics, path, font.Color);
    return height + 2 * M;
}

TGPRectF TFeldCLP_GHS::FrameRect(const TGPRectF& rect) const
{
    return Deflated(rect, Sane(FrameWidth, 2) / 2);
}

void TFeldCLP_GHS::LayoutBlock(const TGPRectF& rect, IGHSBlockTarget& target) const
{
    TBlockLayout(*this, target).Run(rect);
}

void TFeldCLP_GHS::PaintBlock(TGPGraphics& graphics, const TGPRectF& rect)
{
    const float frameWidth = Sane(FrameWidth, 2);
    SetSharedPenARGB(InnerLineColour, TDashStyle::Solid, Sane(InnerLineWidth, 1));
    const TGPSolidBrush background(FillColour);
    TGPRectF r = rect;
    if (FrameOn) {
        TGPGraphicsPath path;
        if (RoundCorners)
            RoundedFramePath(path, FrameRect(rect));
        else
            path.AddRectangle(FrameRect(rect));
        graphics.FillPath(&background, &path);
        r = Deflated(rect, frameWidth);
    } else {
        graphics.FillRectangle(&background, rect);
    }
    TGHSGraphicsTarget target(graphics, *this);
    LayoutBlock(r, target);
    if (FrameOn) {
        SetSharedPenARGB(FrameColour, TDashStyle::Solid, frameWidth);
        TGPGraphicsPath path;
        const TGPRectF frame = Deflated(r, -frameWidth / 2);
        if (RoundCorners)
            RoundedFramePath(path, frame);
        else
            path.AddRectangle(frame);
        graphics.DrawPath(SharedPen, &path);
    }
}

void TFeldCLP_GHS::PaintShadow(TGPGraphics& graphics)
{
    if (Shadow().Kind == saKeiner)
        return;
    TGPGraphicsPath path;
    if (FrameOn && RoundCorners)
        RoundedFramePath(path, FrameRect(PaintRect()));
    else
        path.AddRectangle(PaintRect());
    Shadow().Draw(graphics, path, GetDisplayAngle());
}

void TFeldCLP_GHS::Paint(TGPGraphics& graphics)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TFeldBasis::Paint(graphics);
    const TGPRectF r0 = PaintRect();
    if (const float angle = GetDisplayAngle(); angle != 0)
        graphics.RotateTransform(-angle);
    graphics.IntersectClip(r0);
    if (FieldDraftPaint) {
        DrawDraftCaption(graphics, GetTypeName(), r0);
        return;
    }
    PaintBlock(graphics, r0);
}
