/*
 * Converts between the editor's QTextDocument and the RTF model of paragraphs, runs, fonts and
 * colours. Writing walks the blocks, turns each into rich edit records and then into runs, while
 * one table builder collects the fonts and colours the runs refer to by index. Reading goes the
 * other way, resolving indexes into records that are applied to a freshly cleared document. Both
 * directions share two conventions that must change together: a paragraph's last run is an empty
 * one carrying the mark's format, and the last paragraph of the model is an extra one without
 * text.
 */
#include "text/RichEditRtf.h"

#include "platform/richedit/RichEditCtrl.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace {

constexpr ARGB Black = 0xFF000000;
constexpr char16_t LineSeparator = 0x2028;
// The bullet of the "Symbol" face, as a Windows-1252 byte read back.
constexpr char16_t SymbolBullet = 0x00B7;

// Swaps red and blue and drops the alpha: 0xFF112233 becomes 0x332211.
TRichColor ToRichColor(ARGB c)
{
    return TRichColor(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
}
// The reverse swap; the alpha is always set to opaque, since a TRichColor carries none here.
ARGB ToARGB(TRichColor c)
{
    return 0xFF000000u | (std::uint32_t(c & 0xFF) << 16) | (std::uint32_t(c) & 0xFF00)
        | ((std::uint32_t(c) >> 16) & 0xFF);
}

// Hands out indexes into the font and colour tables of the document being written. It only
// appends, so indexes already stored in runs and those of the seeded tables stay valid. The
// document must outlive the builder, which holds a reference to it.
class TTableBuilder {
public:
    explicit TTableBuilder(TRTFDocument& out) : FOut(out) {}

    std::int32_t Font(const QString& name)
    {
        const qsizetype found = FOut.Fonts.indexOf(name);
        if (found >= 0)
            return std::int32_t(found);
        FOut.Fonts.push_back(name);
        return std::int32_t(FOut.Fonts.size() - 1);
    }

    // Text colours: the automatic colour is black, found anywhere in the table.
    std::int32_t TextColor(const TRichCharRecord& f)
    {
        return Color((f.Effects & RichCharEffect::AutoColor) ? Black : ToARGB(f.TextColor), 0);
    }

    // Highlights: 0 is none, so a highlight never takes the first entry.
    std::int32_t Highlight(const TRichCharRecord& f)
    {
        if (f.Effects & RichCharEffect::AutoBackColor)
            return 0;
        // Occupies entry 0 first, as index 0 would read back as no highlight. With an empty table
        // a yellow highlight leaves black at 0 and gets index 1.
        if (FOut.Colors.empty())
            FOut.Colors.push_back(Black);
        // The search starts at 1, so a highlight equal to entry 0 gets a second entry of its own.
        return Color(ToARGB(f.BackColor), 1);
    }

private:
    std::int32_t Color(ARGB color, size_t from)
    {
        for (size_t i = from; i < FOut.Colors.size(); ++i)
            if (FOut.Colors[i] == color)
                return std::int32_t(i);
        FOut.Colors.push_back(color);
        return std::int32_t(FOut.Colors.size() - 1);
    }

    TRTFDocument& FOut;
};

// Builds a run without text; the caller fills in the text or keeps it empty as the paragraph mark.
// Font and colours may be added to the tables on the way.
TRTFRun RunOf(const TRichCharRecord& f, TTableBuilder& tables)
{
    TRTFRun run;
    run.FontIndex = tables.Font(f.FaceName);
    // Height is in twips, the run's size in points: 240 gives 12.
    run.Size = float(f.Height) / 20;
    run.ColorIndex = tables.TextColor(f);
    run.HighlightIndex = tables.Highlight(f);
    std::uint8_t flags = 0;
    if (f.Effects & RichCharEffect::Bold)
        flags |= RTFFlags::Bold;
    if (f.Effects & RichCharEffect::Italic)
        flags |= RTFFlags::Italic;
    if (f.Effects & RichCharEffect::StrikeOut)
        flags |= RTFFlags::StrikeOut;
    if (f.Effects & RichCharEffect::Underline) {
        if (f.UnderlineType == RichUnderline::Dotted)
            flags |= RTFFlags::DottedUnderline;
        else if (f.UnderlineType != RichUnderline::None)
            flags |= RTFFlags::Underline;
    }
    // A run gets one of the two at most; superscript wins when both bits are set.
    if (f.Effects & RichCharEffect::Superscript)
        flags |= RTFFlags::Superscript;
    else if (f.Effects & RichCharEffect::Subscript)
        flags |= RTFFlags::Subscript;
    run.Flags = flags;
    return run;
}

// Appends the text of a fragment as runs: tabs and line breaks stand alone.
void AppendRuns(std::vector<TRTFRun>& runs, const TRTFRun& format, const QString& text)
{
    QString piece;
    // Emits the text gathered so far. It has to run before each tab or line break to keep the
    // order, and once more after the loop for the rest: "a", tab, "b" becomes three runs.
    auto flush = [&] {
        if (piece.isEmpty())
            return;
        TRTFRun run = format;
        run.Text = piece;
        runs.push_back(std::move(run));
        piece.clear();
    };
    for (const QChar c : text) {
        if (c == u'\t' || c == QChar(LineSeparator)) {
            flush();
            TRTFRun special = format;
            special.Text = c == u'\t' ? QStringLiteral("\t") : QStringLiteral("\n");
            runs.push_back(std::move(special));
        } else if (c != QChar::ObjectReplacementCharacter && c.unicode() >= 0x20) {
            piece += c;
        }
    }
    flush();
}

TRTFAlignment AlignmentOf(std::uint16_t a)
{
    switch (a) {
    case RichAlign::Right: return TRTFAlignment::Right;
    case RichAlign::Center: return TRTFAlignment::Centre;
    case RichAlign::Justify: return TRTFAlignment::Justify;
    default: return TRTFAlignment::Left;
    }
}

std::uint16_t RichAlignmentOf(TRTFAlignment a)
{
    switch (a) {
    case TRTFAlignment::Right: return RichAlign::Right;
    case TRTFAlignment::Centre: return RichAlign::Center;
    case TRTFAlignment::Justify: return RichAlign::Justify;
    default: return RichAlign::Left;
    }
}

// Tolerates indexes outside the tables: a bad font index falls back to the first font, a missing
// or empty name to Arial, a bad colour index to the automatic colour or no highlight.
TRichCharRecord FormatOf(const TRTFRun& run, const TRTFDocument& rtf)
{
    TRichCharRecord f;
    // No character set is filled in here, so its mask bit stays off.
    f.Mask = RichCharMask::All & ~RichCharMask::CharSet;
    const qsizetype font = run.FontIndex >= 0 && run.FontIndex < rtf.Fonts.size() ? run.FontIndex : 0;
    f.FaceName = rtf.Fonts.isEmpty() || rtf.Fonts[font].isEmpty() ? QStringLiteral("Arial") : rtf.Fonts[font];
    // Points to twips, rounded: 10.5 gives 210. The clamp comes first, so a size of 0 becomes 1
    // point, or 20 twips.
    f.Height = std::int32_t(std::lround(double(std::clamp(run.Size, 1.0f, RTFLimits::MaxSize)) * 20));
    const auto color = [&rtf](std::int32_t index) -> std::optional<ARGB> {
        if (index < 0 || size_t(index) >= rtf.Colors.size())
            return std::nullopt;
        return rtf.Colors[size_t(index)];
    };
    // Black is what the writer stores for the automatic colour, so it is read back as automatic;
    // text explicitly set to black therefore becomes automatic too.
    if (const auto c = color(run.ColorIndex); c && *c != Black)
        f.TextColor = ToRichColor(*c);
    else
        f.Effects |= RichCharEffect::AutoColor;
    if (const auto c = run.HighlightIndex > 0 ? color(run.HighlightIndex) : std::nullopt)
        f.BackColor = ToRichColor(*c);
    else
        f.Effects |= RichCharEffect::AutoBackColor;
    if (run.Flags & RTFFlags::Bold)
        f.Effects |= RichCharEffect::Bold;
    if (run.Flags & RTFFlags::Italic)
        f.Effects |= RichCharEffect::Italic;
    if (run.Flags & RTFFlags::StrikeOut)
        f.Effects |= RichCharEffect::StrikeOut;
    if (run.Flags & (RTFFlags::Underline | RTFFlags::DottedUnderline)) {
        f.Effects |= RichCharEffect::Underline;
        // With both underline bits set, the solid line wins over the dotted one.
        f.UnderlineType = (run.Flags & RTFFlags::Underline) ? RichUnderline::Single : RichUnderline::Dotted;
    }
    if (run.Flags & RTFFlags::Superscript)
        f.Effects |= RichCharEffect::Superscript;
    else if (run.Flags & RTFFlags::Subscript)
        f.Effects |= RichCharEffect::Subscript;
    return f;
}

// The numbering a bullet text stands for, and the number it shows.
std::uint16_t NumberingOfBullet(const QString& bullet, int& number)
{
    // At most five digits, so the conversion to int cannot overflow. "3." and "12)" match as 3 and
    // 12; "a)" does not and counts as a bullet. The number is written only on a match, so the
    // caller presets it.
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d{1,5})\\s*[.)]?\\s*$"));
    if (bullet.trimmed().isEmpty())
        return RichNumbering::None;
    const QRegularExpressionMatch match = numbered.match(bullet);
    if (match.hasMatch()) {
        number = match.captured(1).toInt();
        return RichNumbering::Arabic;
    }
    return RichNumbering::Bullet;
}

} // namespace

TRTFTables RTFTablesOf(const TRTFDocument& rtf)
{
    return TRTFTables{rtf.Fonts, rtf.Colors};
}

// Starting from the seed's tables keeps their entries at their old indexes, even those no run uses
// any more; new fonts and colours follow behind.
TRTFDocument RichDocumentToRTF(const QTextDocument& document, const TRTFTables& seed)
{
    TRTFDocument out;
    out.Fonts = seed.Fonts;
    out.Colors = seed.Colors;
    TTableBuilder tables(out);
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const TRichParaRecord pf = RichParaFormatOf(block);
        TRTFParagraph p;
        p.Alignment = AlignmentOf(pf.Alignment);
        // The record holds the first line's indent and the offset of the other lines from it; the
        // RTF model holds the left indent and the first line relative to it. Start 0 with offset
        // 360 becomes left 360, first line -360.
        p.FirstIndent = -pf.Offset;
        p.LeftIndent = pf.StartIndent + pf.Offset;
        p.RightIndent = pf.RightIndent;
        for (int i = 0; i < pf.TabCount; ++i) {
            const std::uint32_t entry = pf.Tabs[size_t(i)];
            if (RichTabKind(entry) > 3)
                continue;
            p.TabStops.push_back(TRTFTabStop{RichTabPosition(entry), TRTFTabKind(RichTabKind(entry)),
                                             TRTFLeader(std::min(RichTabLeader(entry), 5))});
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            AppendRuns(p.Runs, RunOf(RichCharFormatOf(fragment.charFormat(), defaultFont), tables), fragment.text());
        }
        TRTFRun mark = RunOf(RichCharFormatOf(block.charFormat(), defaultFont), tables);
        if (pf.Numbering == RichNumbering::Bullet) {
            p.BulletText = QString(QChar(SymbolBullet));
            p.BulletFont = tables.Font(QStringLiteral("Symbol"));
        } else if (pf.Numbering != RichNumbering::None && block.textList()) {
            // The item number counts from 0 and a start of 0 counts as 1: the third item of a list
            // starting at 1 shows "3.".
            const int number = block.textList()->itemNumber(block) + std::max<int>(1, pf.NumberingStart);
            p.BulletText = QString::number(number) + ((pf.NumberingStyle & 0x0F00) == 0x100 ? u')' : u'.');
            // Must be decided before the mark is appended below, as the runs would otherwise never
            // be empty.
            p.BulletFont = p.Runs.empty() ? mark.FontIndex : p.Runs.front().FontIndex;
        }
        // Every paragraph thus has at least one run, which the copy of the last mark after the
        // loop relies on.
        p.Runs.push_back(std::move(mark));
        out.Paragraphs.push_back(std::move(p));
    }
    // The paragraph after the last "\par": the last paragraph's properties and mark format.
    TRTFParagraph last;
    // A QTextDocument has at least one block, so there is a last paragraph. The reference is valid
    // only until the push_back below, which may move the paragraphs.
    const TRTFParagraph& before = out.Paragraphs.back();
    last.Alignment = before.Alignment;
    last.FirstIndent = before.FirstIndent;
    last.LeftIndent = before.LeftIndent;
    last.RightIndent = before.RightIndent;
    last.TabStops = before.TabStops;
    last.Runs.push_back(before.Runs.back());
    out.Paragraphs.push_back(std::move(last));
    return out;
}

void RTFToRichDocument(const TRTFDocument& rtf, QTextDocument& document, int resolution)
{
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const auto& paragraphs = rtf.Paragraphs;
    // The trailing paragraph is left out if it holds no text, so a document of two blocks, written
    // as three paragraphs, comes back as two. If it does hold text, it is shown as well.
    size_t shown = paragraphs.empty() ? 0 : paragraphs.size() - 1;
    if (!paragraphs.empty()
        && std::any_of(paragraphs.back().Runs.begin(), paragraphs.back().Runs.end(),
                       [](const TRTFRun& r) { return !r.Text.isEmpty(); }))
        shown = paragraphs.size();
    for (size_t i = 0; i < shown; ++i) {
        const TRTFParagraph& p = paragraphs[i];
        // The cleared document already has its first block.
        if (i > 0)
            cursor.insertBlock();
        TRichParaRecord pf;
        // A new block takes over the format of the one before, so these attributes are all sent,
        // including those at their defaults.
        pf.Mask = RichParaMask::Alignment | RichParaMask::StartIndent | RichParaMask::Offset | RichParaMask::RightIndent
            | RichParaMask::TabStops | RichParaMask::Numbering | RichParaMask::NumberingStart
            | RichParaMask::NumberingStyle;
        pf.Alignment = RichAlignmentOf(p.Alignment);
        // Undoes the writer's conversion: left 360 with first line -360 gives offset 360 and start
        // 0.
        pf.Offset = -p.FirstIndent;
        pf.StartIndent = p.LeftIndent + p.FirstIndent;
        pf.RightIndent = p.RightIndent;
        pf.TabCount = std::int16_t(std::min<size_t>(p.TabStops.size(), RichMaxTabStops));
        for (int t = 0; t < pf.TabCount; ++t) {
            const TRTFTabStop& tab = p.TabStops[size_t(t)];
            // The clamp keeps the position within 24 bits and turns a negative one into 0.
            pf.Tabs[size_t(t)] = RichTabEntry(std::clamp(tab.Position, 0, 0xFFFFFF), int(tab.Kind), int(tab.Leader));
        }
        int number = 1;
        pf.Numbering = NumberingOfBullet(p.BulletText, number);
        // "0." starts at 1 and "70000." at 65535, the most the 16-bit field holds.
        pf.NumberingStart = std::uint16_t(std::clamp(number, 1, 0xFFFF));
        pf.NumberingStyle = p.BulletText.trimmed().endsWith(u')') ? 0x100 : RichNumbering::StylePeriod;
        QTextCursor at(cursor.block());
        ApplyRichParaFormat(at, pf, resolution);
        for (const TRTFRun& run : p.Runs) {
            if (run.Text.isEmpty())
                continue;
            QString text = run.Text;
            // A line feed passed to insertText would start a new block; the line separator keeps
            // the break inside the paragraph.
            text.replace(u'\n', QChar(LineSeparator));
            cursor.insertText(text, RichTextCharFormat(FormatOf(run, rtf)));
        }
        // The last run is the paragraph mark; its format is the only one an empty paragraph has.
        if (!p.Runs.empty())
            cursor.setBlockCharFormat(RichTextCharFormat(FormatOf(p.Runs.back(), rtf)));
    }
    cursor.endEditBlock();
}
