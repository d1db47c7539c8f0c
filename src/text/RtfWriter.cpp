/*
 * Turns a rich text document into RTF text in one pass, appending to a single string: header, font
 * table, colour table, then the paragraphs. Two pieces of state steer it. A flag raised by a
 * control word is answered by the blank before the next text, and a running format mirrors what
 * the reader has been told so far, so that a run emits just the words for what differs. Both
 * depend on words and text being written strictly in document order.
 */
#include "text/RtfWriter.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// An object writes its document once. Write starts FOut afresh but not FRun and FDelimit, so a
// second call would leave out format words that the new text needs.
class TRTFWriter {
public:
    explicit TRTFWriter(const TRTFDocument& document) : FDocument(document) {}

    QString Write()
    {
        if (FDocument.Paragraphs.empty())
            return QString(); // what reads as no text at all
        FOut = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031");
        WriteFontTable();
        WriteColorTable();
        FOut += QStringLiteral("\\viewkind4\\uc1");
        const auto& paragraphs = FDocument.Paragraphs;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            WriteParagraph(paragraphs[i]);
            if (i + 1 < paragraphs.size())
                Word(QStringLiteral("par"));
        }
        FOut += QStringLiteral("}\r\n");
        return FOut;
    }

private:
    // A control word; a blank is put before the text that follows it.
    void Word(const QString& word, std::optional<std::int64_t> n = std::nullopt)
    {
        // The backslash of a following word ends the one before it, so words need no blank between
        // them: bold and italic text comes out as "\b1\i1 abc".
        FOut += u'\\' + word;
        if (n)
            FOut += QString::number(*n);
        FDelimit = true;
    }

    // Where text is written: in runs, in a bullet (which knows no escaped spaces and hyphens) or
    // as a font name (which can hold no braces, backslashes or ";").
    enum class TPlace { Run, Bullet, FontName };

    void Text(QStringView text, TPlace place = TPlace::Run)
    {
        const bool name = place == TPlace::FontName;
        const bool run = place == TPlace::Run;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            QString piece;
            if (u == '\\' || u == '{' || u == '}')
                piece = name ? QString() : QStringLiteral("\\") + c;
            else if (u == 0x00A0 && run)
                piece = QStringLiteral("\\~");
            else if (u == 0x00AD && run)
                piece = QStringLiteral("\\-");
            else if (u == 0x2011 && run)
                piece = QStringLiteral("\\_");
            else if (u < 0x20 || (name && u == ';'))
                piece = QString(); // not text
            else if (u < 0x80)
                piece = c;
            else if (const int byte = CodePage::UnicodeToCp1252(u); byte >= 0x80)
                piece = QStringLiteral("\\'%1").arg(byte, 2, 16, QChar(u'0'));
            else
                piece = QStringLiteral("\\u%1?").arg(int(std::int16_t(u)));
            // Left before the delimiter is looked at, so that a dropped character does not use up
            // the blank that a later one still needs.
            if (piece.isEmpty())
                continue;
            // The blank is needed even when the text itself begins with one, since the first blank
            // after a control word belongs to the word and is not text.
            if (FDelimit) {
                FOut += u' ';
                FDelimit = false;
            }
            FOut += piece;
        }
    }

    void WriteFontTable()
    {
        FOut += QStringLiteral("{\\fonttbl");
        // An empty table still gets one entry, so that "\deff0" and font index 0 have something to
        // refer to.
        const QStringList fonts = FDocument.Fonts.isEmpty() ? QStringList{QStringLiteral("Arial")} : FDocument.Fonts;
        for (qsizetype i = 0; i < fonts.size(); ++i) {
            FOut += u'{';
            Word(QStringLiteral("f"), i);
            Word(QStringLiteral("fnil"));
            if (fonts[i].compare(u"Symbol", Qt::CaseInsensitive) == 0)
                Word(QStringLiteral("fcharset"), 2);
            FDelimit = true;
            Text(RTFFontName(fonts[i]), TPlace::FontName);
            FOut += QStringLiteral(";}");
            // The ";}" has ended the last word, also where an empty name left the flag raised.
            FDelimit = false;
        }
        FOut += QStringLiteral("}\r\n");
    }

    void WriteColorTable()
    {
        if (FDocument.Colors.empty())
            return;
        FOut += QStringLiteral("{\\colortbl ");
        // Entries count from the first colour; no empty default entry is put before it. 0xFF3366CC
        // becomes "\red51\green102\blue204;", its alpha is dropped.
        for (const ARGB color : FDocument.Colors) {
            Word(QStringLiteral("red"), (color >> 16) & 0xFF);
            Word(QStringLiteral("green"), (color >> 8) & 0xFF);
            Word(QStringLiteral("blue"), color & 0xFF);
            FOut += u';';
            FDelimit = false;
        }
        FOut += QStringLiteral("}\r\n");
    }

    void WriteParagraph(const TRTFParagraph& p)
    {
        FOut += QStringLiteral("\r\n");
        Word(QStringLiteral("pard"));
        // "\pard" is taken to clear the character flags but not font, size and colours. A bold run
        // after it gets "\b1" again, while an unchanged size is not repeated.
        FRun.Flags = 0;
        switch (p.Alignment) {
        case TRTFAlignment::Right: Word(QStringLiteral("qr")); break;
        case TRTFAlignment::Centre: Word(QStringLiteral("qc")); break;
        case TRTFAlignment::Justify: Word(QStringLiteral("qj")); break;
        case TRTFAlignment::Left: break;
        }
        if (p.FirstIndent)
            Word(QStringLiteral("fi"), p.FirstIndent);
        if (p.LeftIndent)
            Word(QStringLiteral("li"), p.LeftIndent);
        if (p.RightIndent)
            Word(QStringLiteral("ri"), p.RightIndent);
        // Kind and leader must precede the "\tx" they belong to: a right-aligned stop with dots at
        // 5000 becomes "\tqr\tldot\tx5000". The defaults, left and no leader, have no word.
        for (const TRTFTabStop& tab : p.TabStops) {
            static const char* const kinds[] = {nullptr, "tqc", "tqr", "tqdec"};
            static const char* const leaders[] = {nullptr, "tldot", "tlhyph", "tlul", "tlth", "tleq"};
            if (const char* kind = kinds[size_t(tab.Kind) & 3])
                Word(QString::fromLatin1(kind));
            if (size_t(tab.Leader) < std::size(leaders) && leaders[size_t(tab.Leader)])
                Word(QString::fromLatin1(leaders[size_t(tab.Leader)]));
            Word(QStringLiteral("tx"), tab.Position);
        }
        // A bullet font other than 0 is written even without bullet text, so that it is not lost.
        // Its "\f" bypasses WriteFormat, so FRun keeps the format of the runs.
        if (!p.BulletText.isEmpty() || p.BulletFont != 0) {
            FOut += u'{';
            Word(QStringLiteral("pntext"));
            Word(QStringLiteral("f"), p.BulletFont);
            Text(p.BulletText, TPlace::Bullet);
            Word(QStringLiteral("tab"));
            FOut += u'}';
            FDelimit = false;
        }
        for (const TRTFRun& run : p.Runs) {
            if (run.Text.isEmpty())
                continue;
            WriteFormat(run);
            if (run.IsTab())
                Word(QStringLiteral("tab"));
            else if (run.IsLineBreak())
                Word(QStringLiteral("line"));
            else
                Text(run.Text);
        }
        // The format of the paragraph mark: what the reader carries into the next paragraph.
        if (!p.Runs.empty())
            WriteFormat(p.Runs.back());
    }

    void WriteFormat(const TRTFRun& run)
    {
        if (run.FontIndex != FRun.FontIndex)
            Word(QStringLiteral("f"), run.FontIndex);
        // Sizes are compared after rounding to half points: 10.2 points becomes 20, the same as
        // 10, and writes no "\fs" after a run of 10. A size of 0 is raised to 0.5 and written as
        // "\fs1".
        const std::int64_t half = std::llround(double(std::clamp(run.Size, 0.5f, RTFLimits::MaxSize)) * 2);
        if (half != std::llround(double(FRun.Size) * 2))
            Word(QStringLiteral("fs"), half);
        if (run.ColorIndex != FRun.ColorIndex)
            Word(QStringLiteral("cf"), run.ColorIndex);
        if (run.HighlightIndex != FRun.HighlightIndex)
            Word(QStringLiteral("highlight"), run.HighlightIndex);
        const std::uint8_t was = FRun.Flags, now = run.Flags;
        auto changed = [&](std::uint8_t flag) { return (was & flag) != (now & flag); };
        if (changed(RTFFlags::Bold))
            Word(QStringLiteral("b"), (now & RTFFlags::Bold) ? 1 : 0);
        if (changed(RTFFlags::Italic))
            Word(QStringLiteral("i"), (now & RTFFlags::Italic) ? 1 : 0);
        if (changed(RTFFlags::StrikeOut))
            Word(QStringLiteral("strike"), (now & RTFFlags::StrikeOut) ? 1 : 0);
        if (changed(RTFFlags::Underline | RTFFlags::DottedUnderline)) {
            if (now & RTFFlags::Underline)
                Word(QStringLiteral("ul"));
            else if (now & RTFFlags::DottedUnderline)
                Word(QStringLiteral("uld"));
            else
                Word(QStringLiteral("ulnone"));
        }
        if (changed(RTFFlags::Superscript | RTFFlags::Subscript)) {
            if (now & RTFFlags::Superscript)
                Word(QStringLiteral("super"));
            else if (now & RTFFlags::Subscript)
                Word(QStringLiteral("sub"));
            else
                Word(QStringLiteral("nosupersub"));
        }
        FRun = run;
        // Keeps the rounded size, the one the text now states, so that rounding errors do not add
        // up or cause needless words.
        FRun.Size = float(half) / 2;
        FRun.Text.clear();
    }

    // A reference, so the document must outlive the writer.
    const TRTFDocument& FDocument;
    QString FOut;
    bool FDelimit = false;
    TRTFRun FRun; // the format the reader holds at this point
};

} // namespace

QString WriteRTF(const TRTFDocument& Document)
{
    return TRTFWriter(Document).Write();
}
