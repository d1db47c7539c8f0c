// The RTF writer: what it writes reads back to the same text, formats, paragraphs and tables.
#include "text/RtfReader.h"
#include "text/RtfWriter.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// The reader ends a run at each blank, so "Hallo Welt" comes back as "Hallo " and "Welt". Passing
// both sides through JoinRTFRuns keeps that split from counting as a difference.
void ExpectRoundTrip(const TRTFDocument& d)
{
    const QString rtf = WriteRTF(d);
    EXPECT_EQ(JoinRTFRuns(ReadRTF(rtf)), JoinRTFRuns(d)) << rtf.toStdString();
}

// Size 12 without flags is what the reader gives text that has no format words.
TRTFRun MakeRun(const QString& text, std::uint8_t flags = 0, float size = 12, std::int32_t font = 0,
                std::int32_t color = 0, std::int32_t highlight = 0)
{
    TRTFRun r;
    r.Text = text;
    r.Flags = flags;
    r.Size = size;
    r.FontIndex = font;
    r.ColorIndex = color;
    r.HighlightIndex = highlight;
    return r;
}

} // namespace

TEST(RtfWriter, TheSmallestTextExactly)
{
    TRTFDocument d;
    d.Fonts = {QStringLiteral("Arial")};
    // The reader opens a new paragraph after "\par", so one written "\par" reads back as two
    // paragraphs. The last is written without its own "\par".
    d.Paragraphs.resize(2);
    d.Paragraphs[0].Runs = {MakeRun(QStringLiteral("Hallo Welt"), RTFFlags::Bold, 10)};
    d.Paragraphs[1].Runs = {MakeRun(QString(), RTFFlags::Bold, 10)};
    // "\fs" counts half points, so size 10 becomes "\fs20". "\pard" clears the character flags but
    // not the size, hence the second one is followed by "\b1" alone. Font 0 and colour 0 hold from
    // the start and get no word.
    EXPECT_EQ(WriteRTF(d).toStdString(),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Arial;}}\r\n\\viewkind4\\uc1\r\n"
              "\\pard\\fs20\\b1 Hallo Welt\\par\r\n\\pard\\b1}\r\n");
    ExpectRoundTrip(d);
}

TEST(RtfWriter, NoParagraphsNoText)
{
    // The result has to be an empty string: even a lone "{" reads back as one paragraph.
    EXPECT_TRUE(WriteRTF(TRTFDocument()).isEmpty());
    EXPECT_TRUE(ReadRTF(WriteRTF(TRTFDocument())).Paragraphs.empty());
}

// Every format word, alone and after others.
TEST(RtfWriter, FormatsRoundTrip)
{
    TRTFDocument d;
    d.Fonts = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Symbol")};
    d.Colors = {0xFF000000, 0xFFC00000, 0xFF00FF00, 0xFF123456};
    TRTFParagraph p;
    // Neighbouring entries differ, so flags are switched off as well as on; the closing 0 has to
    // end superscript, strike-out and bold together.
    const std::uint8_t flags[] = {0,
                                  RTFFlags::Bold,
                                  RTFFlags::Italic | RTFFlags::Bold,
                                  RTFFlags::Underline,
                                  RTFFlags::DottedUnderline | RTFFlags::Italic,
                                  RTFFlags::StrikeOut,
                                  RTFFlags::Superscript,
                                  RTFFlags::Subscript | RTFFlags::Underline,
                                  RTFFlags::Superscript | RTFFlags::StrikeOut | RTFFlags::Bold,
                                  0};
    int i = 0;
    for (const std::uint8_t f : flags) {
        // Sizes run from 6 to 10.5 in half steps, the finest "\fs" can express. For i = 4 the
        // colour index is 4, one past the four table entries, and has to come back unchanged.
        p.Runs.push_back(MakeRun(QStringLiteral("Wort%1 ").arg(i), f, 6 + 0.5f * float(i), i % 3, i % 5, i % 4));
        ++i;
    }
    // Tab and line break stand in runs of their own because the reader delivers them that way.
    p.Runs.push_back(MakeRun(QStringLiteral("\t"), 0, 9));
    p.Runs.push_back(MakeRun(QStringLiteral("1.234,56"), 0, 9));
    p.Runs.push_back(MakeRun(QStringLiteral("\n"), 0, 9));
    p.Runs.push_back(MakeRun(QStringLiteral("gro\u00DF"), 0, RTFLimits::MaxSize, 1));
    p.Runs.push_back(MakeRun(QString(), 0, 0.5f, 2));
    d.Paragraphs = {p, TRTFParagraph()};
    d.Paragraphs[1].Runs = {MakeRun(QString(), 0, 0.5f, 2)};
    ExpectRoundTrip(d);
}

TEST(RtfWriter, ParagraphsRoundTrip)
{
    TRTFDocument d;
    d.Fonts = {QStringLiteral("Arial"), QStringLiteral("Symbol")};
    const TRTFAlignment alignments[] = {TRTFAlignment::Left, TRTFAlignment::Right, TRTFAlignment::Centre,
                                        TRTFAlignment::Justify};
    for (int i = 0; i < 6; ++i) {
        TRTFParagraph p;
        p.Alignment = alignments[i % 4];
        // Paragraph properties carry over in the reader until "\pard". Paragraph 2 with indent 0
        // follows paragraph 1 with -360, so a value left over from the one before would show.
        p.FirstIndent = i % 2 ? -360 : 0;
        p.LeftIndent = 360 * i;
        p.RightIndent = 100 * (i % 3);
        // Paragraph i gets i tab stops. For i = 5 they stand at 1000 to 3000 with kinds 0, 1, 2,
        // 3, 0 and leaders 5, 0, 1, 2, 3; leader 4 comes from i = 4.
        for (int k = 0; k < i; ++k)
            p.TabStops.push_back(TRTFTabStop{1000 + 500 * k, TRTFTabKind(k % 4), TRTFLeader((k + i) % 6)});
        if (i % 2) {
            p.BulletText = i == 1 ? QString(QChar(0xB7)) : QStringLiteral("%1.").arg(i);
            p.BulletFont = i == 1 ? 1 : 0;
        }
        p.Runs = {MakeRun(QStringLiteral("Absatz %1").arg(i), 0, 10), MakeRun(QString(), 0, 10)};
        d.Paragraphs.push_back(p);
    }
    // A bullet font without bullet text.
    TRTFParagraph fontOnly;
    fontOnly.BulletFont = 1;
    fontOnly.Runs = {MakeRun(QStringLiteral("x"), 0, 10)};
    d.Paragraphs.push_back(fontOnly);
    // An empty paragraph keeps its own size; the last one is the one after the last "\par".
    TRTFParagraph empty;
    empty.Runs = {MakeRun(QString(), 0, 20)};
    d.Paragraphs.push_back(empty);
    TRTFParagraph last;
    last.Runs = {MakeRun(QStringLiteral("nach dem letzten Absatz"), 0, 20)};
    d.Paragraphs.push_back(last);
    ExpectRoundTrip(d);
}

TEST(RtfWriter, CharactersRoundTrip)
{
    QString all;
    // These are Unicode values, not Windows-1252 bytes. U+0080 cannot be written as "\'80", which
    // the reader turns into the euro sign.
    for (int b = 0x20; b < 0x100; ++b)
        all += QChar(char16_t(b));
    // The emoji is a surrogate pair, two UTF-16 units. Units above 0x7FFF may appear as negative
    // numbers: the reader adds 65536, so -3913 stands for U+F0B7.
    const QString special = QStringLiteral("\u20AC\u2022\u2018\u2019\u201C\u201D\u2013\u2014 \\{} \u00A0\u00AD\u2011 "
                                           "\u4E2D\u6587 \U0001F600 \uF0B7 \u03A9");
    for (const QString& text : {all, special}) {
        TRTFDocument d;
        d.Fonts = {QStringLiteral("Arial")};
        d.Paragraphs.resize(2);
        d.Paragraphs[0].Runs = {MakeRun(text)};
        // Unescaped, the braces would open and close groups inside the bullet's own group.
        d.Paragraphs[0].BulletText = QStringLiteral("\u2022\u00B7{x}");
        ExpectRoundTrip(d);
        QString read;
        // The text is also compared without JoinRTFRuns, so a loss that function caused on both
        // sides would still be noticed.
        const TRTFDocument back = ReadRTF(WriteRTF(d));
        for (const TRTFRun& r : back.Paragraphs[0].Runs)
            read += r.Text;
        EXPECT_EQ(read, text);
        // Plain ASCII: nothing but escapes and words outside the printable range.
        for (const QChar c : WriteRTF(d))
            EXPECT_LT(int(c.unicode()), 0x80);
    }
}

// Font names that need escapes keep what can be written.
TEST(RtfWriter, FontNames)
{
    TRTFDocument d;
    // A ";" ends a font table entry, so it cannot stay in a name. Here the braces and the
    // backslash are dropped with it, while the accented letter is kept.
    d.Fonts = {QStringLiteral("Arial"), QStringLiteral("Caf\u00E9 Sans"), QStringLiteral("Bad;{Name}\\")};
    d.Paragraphs.resize(2);
    d.Paragraphs[0].Runs = {MakeRun(QStringLiteral("x"), 0, 12, 2)};
    const TRTFDocument back = ReadRTF(WriteRTF(d));
    EXPECT_EQ(back.Fonts, (QStringList{"Arial", "Caf\u00E9 Sans", "BadName"}));
}

// Texts as the reader sees them in stored fields come back the same.
TEST(RtfWriter, ReadTextsRoundTrip)
{
    const char* texts[] = {
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}",
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}\\pard{\\pntext\\f1\\'B7\\tab}\\fi-360\\li360\\tqr\\tldot\\tx4000 "
        "\\cf1\\b Erster\\b0  Punkt\\tab 1,00\\par{\\pntext\\f1\\'B7\\tab}Zweiter \\ul Punkt\\ulnone\\tab 2,00\\par"
        "\\pard\\qj\\highlight1 Block\\highlight0 satz mit \\super hoch\\nosupersub  und \\sub tief\\nosupersub .\\par}",
    };
    for (const char* text : texts) {
        // The document read is the expected value, not the stored spelling: "\b" may be written
        // back as "\b1".
        const TRTFDocument d = ReadRTF(QString::fromLatin1(text));
        ExpectRoundTrip(d);
    }
}
