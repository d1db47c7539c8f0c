/*
 * Breaks paragraphs into lines of positioned pieces, measured in twips. TRTFLayouter runs through
 * all paragraphs but the last: LayoutRTFParagraph turns runs into pieces, LayoutText and
 * ApplyRTFTab place them and move the pen FX, and FlushRTFLine aligns the collected line, adds its
 * decorations and moves FY down. Until that flush a piece's Top holds only its ascent, as the
 * baseline is not known earlier. The measurer has one current font, so Select must precede
 * measuring. RTFCharsThatFit searches for the cut and works without the layouter.
 */
#include "text/RtfLayout.h"

#include "drawing/GPFontInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Widths are compared with this much room for rounding.
constexpr float Slack = 1e-3f;

// The flags that make a different font. Underlines are strokes of their own and scripts are passed
// as vertical kind, so runs that differ only in underline share one selection.
constexpr std::uint8_t StyleFlags = RTFFlags::Bold | RTFFlags::Italic | RTFFlags::StrikeOut;

TRTFVerticalKind VerticalKindOf(std::uint8_t flags)
{
    if (flags & RTFFlags::Superscript)
        return TRTFVerticalKind::Superscript;
    if (flags & RTFFlags::Subscript)
        return TRTFVerticalKind::Subscript;
    return TRTFVerticalKind::Normal;
}

TRTFUnderlineKind UnderlineKindOf(std::uint8_t flags)
{
    if (flags & RTFFlags::Underline)
        return TRTFUnderlineKind::Single;
    if (flags & RTFFlags::DottedUnderline)
        return TRTFUnderlineKind::Dotted;
    return TRTFUnderlineKind::None;
}

float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// To the nearest whole twip, halves to the even neighbour.
std::int64_t WholeTwips(double value)
{
    return std::isnan(value) ? 0 : std::int64_t(std::nearbyint(std::clamp(value, -1e15, 1e15)));
}

int TrailingBlanks(QStringView text)
{
    int n = 0;
    for (qsizetype i = text.size(); i-- > 0 && text[i] == u' ';)
        ++n;
    return n;
}

QStringView WithoutTrailingBlanks(QStringView text)
{
    return text.first(text.size() - TrailingBlanks(text));
}

QStringView WithoutLeadingBlanks(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

// The part of a number left of its decimal separator: signs and thousands separators, then
// digits and thousands separators.
QStringView IntegerPart(QStringView text, const TRTFNumberFormat& numbers)
{
    // With a point for thousands and a comma for decimals, "-1.234,56" gives "-1.234": the first
    // loop takes the minus, the second stops at the comma. A text that begins with a letter gives
    // an empty part, for which the decimal tab has its own case.
    qsizetype i = 0;
    auto isSign = [&](QChar c) { return c == u'+' || c == u'-' || c == numbers.ThousandSeparator; };
    auto isDigit = [&](QChar c) { return (c >= u'0' && c <= u'9') || c == numbers.ThousandSeparator; };
    while (i < text.size() && isSign(text[i]))
        ++i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return text.first(i);
}

struct TFontKey {
    std::int32_t Index = 0;
    std::uint8_t Style = 0;
    TRTFVerticalKind Vertical = TRTFVerticalKind::Normal;
    float Size = 0;
    friend bool operator==(const TFontKey&, const TFontKey&) = default;
};

class TRTFLayouter {
public:
    TRTFLayouter(const TRTFDocument& document, float width, TRTFMeasurer& measurer, const TRTFNumberFormat& numbers)
        : FDocument(document), FWidth(width), FMeasurer(measurer), FNumbers(numbers)
    {
    }

    TRTFLayout Run()
    {
        const size_t shown = FDocument.Paragraphs.empty() ? 0 : FDocument.Paragraphs.size() - 1;
        for (size_t i = 0; i < shown; ++i)
            LayoutRTFParagraph(FDocument.Paragraphs[i]);
        FResult.Height = FY;
        return std::move(FResult);
    }

private:
    void Select(std::int32_t index, std::uint8_t flags, float size)
    {
        // Flags are masked before the comparison, so FFont and FMetrics describe what the measurer
        // has selected, and a repeated selection costs nothing. The metrics are made finite here,
        // at the one place where they are set.
        const TFontKey key{index, std::uint8_t(flags & StyleFlags), VerticalKindOf(flags), size};
        if (FSelected && key == FFont)
            return;
        FFont = key;
        FSelected = true;
        FMetrics = FMeasurer.SelectFont(key.Index, key.Style, key.Vertical, key.Size);
        FMetrics.Ascent = Finite(FMetrics.Ascent);
        FMetrics.Descent = Finite(FMetrics.Descent);
        FMetrics.LineHeight = Finite(FMetrics.LineHeight);
        FMetrics.UnderlineThickness = Finite(FMetrics.UnderlineThickness);
        FMetrics.BlankWidth = Finite(FMetrics.BlankWidth);
    }
    void Select(const TRTFRun& run) { Select(run.FontIndex, run.Flags, run.Size); }

    float Width(QStringView text) { return text.isEmpty() ? 0.0f : std::max(Finite(FMeasurer.TextWidth(text)), 0.0f); }

    void LayoutRTFParagraph(const TRTFParagraph& paragraph);
    void LayoutText(QStringView& rest, TRTFPiece& piece);
    void ApplyRTFTab(TRTFPiece& piece, const TRTFRun* next);
    float NextRTFTabPosition(TRTFTabKind& kind, TRTFLeader& leader) const;
    void FlushRTFLine(bool last);
    void PlaceDecorations(TRTFLine& line) const;
    static void Justify(std::vector<TRTFPiece>& pieces, float space);
    ARGB ColorOf(std::int32_t index) const
    {
        return index >= 0 && size_t(index) < FDocument.Colors.size() ? FDocument.Colors[size_t(index)] : 0xFF000000;
    }

    const TRTFDocument& FDocument;
    const float FWidth;
    TRTFMeasurer& FMeasurer;
    const TRTFNumberFormat FNumbers;
    TRTFLayout FResult;

    // The current font.
    bool FSelected = false;
    TFontKey FFont;
    TRTFFontMetrics FMetrics;
    float FUnderlineRun = 0; // largest underline thickness since the last piece without underline

    // The pen and the paragraph being laid out.
    float FX = 0;
    float FY = 0;
    const TRTFParagraph* FParagraph = nullptr;
    float FRightEdge = 0;
    bool FFirstLine = false;
    // Set by the first tab and cleared only at the next paragraph: from that line on the paragraph
    // is not justified, as moving pieces would pull them off their tab stops.
    bool FTabFlag = false;
    bool FHighlightFlag = false;
    float FBulletAscent = 0;
    TRTFLine FLine;
};

void TRTFLayouter::LayoutRTFParagraph(const TRTFParagraph& paragraph)
{
    FParagraph = &paragraph;
    FRightEdge = FWidth - float(paragraph.RightIndent);
    FX = float(paragraph.LeftIndent) + float(paragraph.FirstIndent);
    FTabFlag = FHighlightFlag = false;
    if (!paragraph.BulletText.isEmpty()) {
        Select(paragraph.BulletFont, 0, RTFBulletSize);
        FBulletAscent = FMetrics.Ascent;
        const float width = Width(paragraph.BulletText);
        // A bullet that fits in the hanging indent leaves the text at the left indent: with left
        // 360, first -360 and a width of 92 the pen goes from 0 to 360. With a first indent of 0
        // the bullet begins at 360 already, so the text follows at 452 plus a blank.
        if (FX + width <= float(paragraph.LeftIndent) + Slack)
            FX = float(paragraph.LeftIndent);
        else
            FX += width + FMetrics.BlankWidth;
    }
    FLine = TRTFLine();
    FFirstLine = true;
    const std::vector<TRTFRun>& runs = paragraph.Runs;
    for (size_t i = 0; i < runs.size(); ++i) {
        const TRTFRun& run = runs[i];
        if (run.HighlightIndex > 0)
            FHighlightFlag = true;
        QStringView rest(run.Text);
        // The loop ends because LayoutText either takes the whole rest, cuts off at least one
        // character, or leaves the rest for a fresh line that was measured to hold it. Tabs and
        // line breaks empty it at once.
        while (!rest.isEmpty()) {
            TRTFPiece piece;
            piece.FontIndex = run.FontIndex;
            piece.Size = run.Size;
            piece.ColorIndex = run.ColorIndex;
            piece.HighlightIndex = run.HighlightIndex;
            piece.Flags = run.Flags;
            piece.UnderlineKind = UnderlineKindOf(run.Flags);
            piece.VerticalKind = VerticalKindOf(run.Flags);
            Select(run);
            piece.Descent = FMetrics.Descent;
            piece.FontUnderlineThickness = FMetrics.UnderlineThickness;
            piece.Top = FMetrics.Ascent; // made absolute when the line is finished
            // Thicknesses grow along neighbouring underlined pieces: 10, 14 and 8 are stored as
            // 10, 14 and 14, so the last piece of a stroke knows the largest.
            if (piece.UnderlineKind == TRTFUnderlineKind::None)
                FUnderlineRun = 0;
            else
                FUnderlineRun = std::max(FUnderlineRun, FMetrics.UnderlineThickness);
            piece.UnderlineThickness = FUnderlineRun;

            if (run.IsTab()) {
                piece.X = FX;
                const TRTFRun* next = i + 1 < runs.size() ? &runs[i + 1] : nullptr;
                if (next && (next->IsTab() || next->IsLineBreak() || next->Text.isEmpty()))
                    next = nullptr;
                ApplyRTFTab(piece, next);
                FLine.UsedWidth += piece.Width;
                FLine.Pieces.push_back(std::move(piece));
                FTabFlag = true;
                rest = QStringView();
            } else if (run.IsLineBreak()) {
                if (FLine.Height <= 0)
                    FLine.Height = FMetrics.LineHeight;
                FlushRTFLine(false);
                FFirstLine = false;
                rest = QStringView();
            } else {
                LayoutText(rest, piece);
            }
        }
    }
    if (FLine.Height <= 0 && !runs.empty()) {
        // An empty line is as high as the font the paragraph ends in.
        Select(runs.back());
        FLine.Height = FMetrics.LineHeight;
    }
    FlushRTFLine(true);
}

// Makes one piece of the text left of the run and takes it from Rest.
void TRTFLayouter::LayoutText(QStringView& rest, TRTFPiece& piece)
{
    piece.X = FX;
    FLine.Height = std::max(FLine.Height, FMetrics.LineHeight);
    FLine.Baseline = std::max(FLine.Baseline, FY + FMetrics.Ascent);
    const float room = FRightEdge - FX;
    const int fit = RTFCharsThatFit(FMeasurer, rest, room);
    if (fit == rest.size()) {
        const float whole = Width(rest);
        piece.Text = rest.toString();
        piece.Width = whole;
        FLine.UsedWidth = FX + whole;
        // Blanks at the end move the pen but do not count as used width: a text of 400 with two
        // blanks of 50 moves FX by 500 and leaves UsedWidth 100 behind it. Right-aligned text
        // therefore ends with its last visible character.
        FX += whole + float(TrailingBlanks(rest)) * FMetrics.BlankWidth;
        rest = QStringView();
        FLine.Pieces.push_back(std::move(piece));
        if (FX >= FRightEdge) {
            FlushRTFLine(false);
            FFirstLine = false;
        }
        return;
    }
    const QStringView part = WithoutTrailingBlanks(rest.first(fit));
    const int breakPos = FindLineBreakPos(part.toString());
    QStringView taken;
    if (breakPos > 0) {
        taken = rest.first(breakPos);
        rest = WithoutLeadingBlanks(rest.mid(breakPos));
    } else if (RTFCharsThatFit(FMeasurer, rest, FRightEdge - float(FParagraph->LeftIndent)) < rest.size()) {
        // Longer than a whole line: cut where the line ends, at least one character.
        qsizetype n = fit;
        // Nothing fits, but one character must be taken or the loop would not end; a surrogate
        // pair counts as one and is taken whole.
        if (n == 0)
            n = rest.size() > 1 && rest[0].isHighSurrogate() && rest[1].isLowSurrogate() ? 2 : 1;
        taken = rest.first(n);
        rest = rest.mid(n);
    }
    // Otherwise the whole text moves to the next line and the piece stays empty.
    piece.Text = taken.toString();
    piece.Width = Width(taken);
    if (!taken.isEmpty())
        FLine.UsedWidth = FX + piece.Width;
    // Also stored when empty: a first line from which all text moved on still has a piece, and
    // FlushRTFLine gives bullets only to lines with pieces.
    FLine.Pieces.push_back(std::move(piece));
    FlushRTFLine(false);
    FFirstLine = false;
}

float TRTFLayouter::NextRTFTabPosition(TRTFTabKind& kind, TRTFLeader& leader) const
{
    kind = TRTFTabKind::Left;
    leader = TRTFLeader::None;
    const TRTFTabStop* stop = nullptr;
    // Takes the first stop right of the pen, which is the nearest only if the stops are sorted by
    // position.
    for (const TRTFTabStop& s : FParagraph->TabStops)
        if (float(s.Position) > FX) {
            stop = &s;
            break;
        }
    if (FFirstLine && FParagraph->FirstIndent < 0) {
        // On the first line of a hanging indent the left indent is a stop as well.
        const float left = float(FParagraph->LeftIndent);
        if (left > FX && !(stop && float(stop->Position) < left))
            return left;
    }
    if (stop) {
        kind = stop->Kind;
        leader = stop->Leader;
        return float(stop->Position);
    }
    // Default stops lie at the multiples of the step. With a step of 720, a pen at 1000 goes to
    // (1000 / 720 + 1) * 720 = 1440 and one at 1440 goes on to 2160.
    const std::int64_t step = std::int64_t(RTFDefaultTabWidth);
    return float((WholeTwips(FX) / step + 1) * step);
}

void TRTFLayouter::ApplyRTFTab(TRTFPiece& piece, const TRTFRun* next)
{
    TRTFTabKind kind;
    TRTFLeader leader;
    float target = NextRTFTabPosition(kind, leader);
    // Moves the target left so that the next run meets the stop: for a stop at 5000 and a width of
    // 1200 the tab ends at 4400 when centred and at 3800 when right-aligned. A decimal stop
    // deducts only the integer part, or the whole width if there is none. Just the one run is
    // looked at, even when the text goes on in another format.
    if (next && kind != TRTFTabKind::Left) {
        // The text after the tab is measured in its own font.
        Select(*next);
        const float width = Width(next->Text);
        switch (kind) {
        case TRTFTabKind::Centre: target -= float(WholeTwips(width) / 2); break;
        case TRTFTabKind::Right: target -= float(WholeTwips(width)); break;
        case TRTFTabKind::Decimal: {
            const QStringView integer = IntegerPart(next->Text, FNumbers);
            target -= float(WholeTwips(integer.isEmpty() ? width : Width(integer)));
            break;
        }
        case TRTFTabKind::Left: break;
        }
        Select(piece.FontIndex, piece.Flags, piece.Size);
    }
    // If the text before the stop leaves no room, the tab has no width and the pen stays where it
    // is; it never goes back.
    piece.Width = std::max(target - piece.X, 0.0f);
    if (target > FX && piece.Width > 0) {
        if (leader != TRTFLeader::None) {
            piece.Text = QString(RTFLeaderCopies, RTFLeaderChar(leader));
            piece.RightAligned = true;
        }
        FX = target;
    }
}

void TRTFLayouter::FlushRTFLine(bool last)
{
    TRTFLine& line = FLine;
    line.Top = FY;
    if (!line.Pieces.empty()) {
        const TRTFParagraph& p = *FParagraph;
        if (FFirstLine && !p.BulletText.isEmpty())
            line.Bullet = TRTFBullet{float(p.LeftIndent) + float(p.FirstIndent), line.Baseline - FBulletAscent,
                                     p.BulletFont, p.BulletText};
        std::vector<TRTFPiece>& pieces = line.Pieces;
        if (!last && p.Alignment == TRTFAlignment::Justify && !FTabFlag)
            Justify(pieces, FRightEdge - line.UsedWidth);
        float dx = 0;
        if (p.Alignment == TRTFAlignment::Right)
            dx = FRightEdge - line.UsedWidth;
        else if (p.Alignment == TRTFAlignment::Centre)
            dx = (FRightEdge - line.UsedWidth) / 2;
        for (TRTFPiece& piece : pieces) {
            piece.X += dx;
            // Until here Top was the ascent. With a baseline at 300, an ascent of 110 and a
            // descent of 25, a subscript's top is 300 - 110 + 25 = 215; a superscript hangs from
            // the top of the line.
            const float ascent = piece.Top;
            if (piece.VerticalKind == TRTFVerticalKind::Superscript)
                piece.Top = FY;
            else if (piece.VerticalKind == TRTFVerticalKind::Subscript)
                piece.Top = line.Baseline - ascent + piece.Descent;
            else
                piece.Top = line.Baseline - ascent;
        }
        PlaceDecorations(line);
    }
    FY += float(WholeTwips(line.Height));
    FX = float(FParagraph->LeftIndent);
    FResult.Lines.push_back(std::move(line));
    FLine = TRTFLine();
}

// Spreads the space left over the gaps between the words of a line: a gap lies before a piece
// that begins a word after an earlier one (a blank between them), so that a word in several
// formats stays whole and runs of blanks open no gap of their own.
void TRTFLayouter::Justify(std::vector<TRTFPiece>& pieces, float space)
{
    if (!(space > 0))
        return;
    // For "Fast ", "bo", "ld " and "end" the counts are 0, 1, 1 and 2, as "bo" and "ld " form one
    // word. A space of 600 gives a share of 300 and shifts of 0, 300, 300 and 600. Only whole
    // pieces move; blanks inside a piece keep their width.
    std::vector<int> gapsBefore(pieces.size(), 0);
    int gaps = 0;
    bool seenWord = false, blank = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QString& text = pieces[i].Text;
        const bool allBlank = std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
        if (!allBlank) {
            if (seenWord && (blank || text.startsWith(u' ')))
                ++gaps;
            seenWord = true;
            blank = text.endsWith(u' ');
        } else if (!text.isEmpty()) {
            blank = true;
        }
        gapsBefore[i] = gaps;
    }
    if (gaps == 0)
        return;
    const float share = space / float(gaps);
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i].X += float(gapsBefore[i]) * share;
}

// The highlight boxes and underline strokes of a finished line.
void TRTFLayouter::PlaceDecorations(TRTFLine& line) const
{
    const std::vector<TRTFPiece>& pieces = line.Pieces;
    auto endOf = [](const TRTFPiece& piece) { return piece.X + piece.Width; };
    // A box runs to the start of the next piece with another index, so it covers the blanks
    // between, which are not part of a piece's width. Index 0 draws no box. The caller guarantees
    // at least one piece.
    if (FHighlightFlag) {
        float start = pieces.front().X;
        std::int32_t index = pieces.front().HighlightIndex;
        for (const TRTFPiece& piece : pieces) {
            if (piece.HighlightIndex == index)
                continue;
            if (index > 0)
                line.Highlights.push_back(TRTFHighlight{start, piece.X, index});
            start = piece.X;
            index = piece.HighlightIndex;
        }
        if (index > 0)
            line.Highlights.push_back(TRTFHighlight{start, endOf(pieces.back()), index});
    }
    for (size_t first = 0; first < pieces.size();) {
        const TRTFPiece& a = pieces[first];
        size_t last = first;
        while (last + 1 < pieces.size()) {
            const TRTFPiece& b = pieces[last + 1];
            // Colours are compared by value, so two indices of the same colour share a stroke.
            // Subscripts are kept apart because their line lies lower; superscripts go with normal
            // text.
            if (b.UnderlineKind != a.UnderlineKind || ColorOf(b.ColorIndex) != ColorOf(a.ColorIndex)
                || (b.VerticalKind == TRTFVerticalKind::Subscript) != (a.VerticalKind == TRTFVerticalKind::Subscript))
                break;
            ++last;
        }
        if (a.UnderlineKind != TRTFUnderlineKind::None) {
            // The last piece carries the largest thickness of the stroke. At 16 and a baseline of
            // 300 the line runs at 300 + 1.5 * 16 = 324; a subscript uses its own thickness and
            // goes below its descent.
            const TRTFPiece& z = pieces[last];
            TRTFUnderline u;
            u.Left = a.X;
            u.Right = endOf(z);
            u.ColorIndex = z.ColorIndex;
            u.Dotted = a.UnderlineKind == TRTFUnderlineKind::Dotted;
            if (z.VerticalKind == TRTFVerticalKind::Subscript) {
                u.PenWidth = z.FontUnderlineThickness;
                u.Y = line.Baseline + z.Descent + 1.5f * z.FontUnderlineThickness;
            } else {
                u.PenWidth = z.UnderlineThickness;
                u.Y = line.Baseline + 1.5f * z.UnderlineThickness;
            }
            line.Underlines.push_back(u);
        }
        first = last + 1;
    }
}

} // namespace

int RTFCharsThatFit(TRTFMeasurer& Measurer, QStringView Text, float Width)
{
    // The widths of the starts grow with their length (blanks at the end count nothing). Short
    // texts are measured whole first; in long ones the starts are measured at doubling lengths,
    // so that a long word cut into many lines costs what its lines hold, not its length each.
    constexpr qsizetype Short = 64;
    auto fits = [&](qsizetype n) { return n == 0 || Finite(Measurer.TextWidth(Text.first(n))) <= Width + Slack; };
    const qsizetype size = Text.size();
    if (size <= Short && fits(size))
        return int(size);
    qsizetype low = 0, high = size; // the start of low characters fits
    // Take 100 characters of 10 twips each in a width of 375: 32 fit and 64 do not, so low is 32
    // and high 63. Halving then tries 48, 40, 36, 38 and 37 and ends at 37.
    for (qsizetype n = 1; n < size; n *= 2) {
        if (!fits(n)) {
            high = n - 1;
            break;
        }
        low = n;
    }
    // No doubled length failed, so the end is still open. The whole text is tried only now if it
    // is long; a short one has already failed above.
    if (high == size) {
        if (size > Short && fits(size))
            return int(size);
        high = size - 1;
    }
    while (low < high) {
        const qsizetype mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    // Never between the halves of a surrogate pair.
    if (low > 0 && low < Text.size() && Text[low - 1].isHighSurrogate() && Text[low].isLowSurrogate())
        --low;
    return int(low);
}

QChar RTFLeaderChar(TRTFLeader Leader)
{
    switch (Leader) {
    case TRTFLeader::Dots: return u'.';
    case TRTFLeader::Hyphens: return u'-';
    case TRTFLeader::Underline: return u'_';
    case TRTFLeader::ThickLine: return u'~';
    case TRTFLeader::EqualSigns: return u'=';
    case TRTFLeader::None: break;
    }
    return QChar();
}

TRTFLayout LayoutRTFParagraphs(const TRTFDocument& Document, float Width, TRTFMeasurer& Measurer,
                               const TRTFNumberFormat& Numbers)
{
    // The layouter keeps references to document and measurer for this call only. Afterwards the
    // measurer still has the last font selected, so whoever draws with it must select anew.
    return TRTFLayouter(Document, Width, Measurer, Numbers).Run();
}
