// Fonts of the PDF printer fitted to the text drawn with them: the widths glyphs take in the
// layout written into the font's width table, one-byte codes with a code map of the font's own,
// every glyph where it was; fonts whose text is not all written again left as they are.
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfFontFit.h"
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"

#include "PdfContent.h"
#include "PdfGlyphPlaces.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using PdfTextRuns::TGlyphWidths;
using PdfTextRuns::TTextState;

TGlyphWidths Widths(std::map<int, double> widths, bool oneByte = false)
{
    TGlyphWidths result;
    for (const auto& [code, width] : widths)
        result.Widths[code] = width;
    result.OneByte = oneByte;
    return result;
}

// Everything merging tells of the fonts, as text: "shown /F1 3", "kept /F1", "kept *",
// "advance /F1 39 3 512.821".
class TRecorder : public PdfTextRuns::TFontUse {
public:
    void Advance(QByteArrayView font, const TTextState& state, int code, double width) override
    {
        Seen.Advance(state, code, width, Table ? Table->Of(code) : width);
        Log.push_back("advance " + font.toByteArray().toStdString() + ' ' + PdfSyntax::NumberText(state.Size).toStdString()
                      + ' ' + std::to_string(code) + ' ' + PdfSyntax::NumberText(std::round(width * 1000) / 1000).toStdString());
    }
    void Shown(QByteArrayView font, int code) override
    {
        Seen.Shown(code);
        Log.push_back("shown " + font.toByteArray().toStdString() + ' ' + std::to_string(code));
    }
    void Kept(QByteArrayView font) override
    {
        Log.push_back("kept " + (font.isEmpty() ? std::string("*") : font.toByteArray().toStdString()));
    }
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& line : Log)
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> Log;
    PdfFontFit::TSeen Seen;
    const TGlyphWidths* Table = nullptr;
};

// Lines as a layout places them: glyph by glyph, each advance the font's width at the text
// size rounded to whole units, a word gap now and then.
QByteArray LaidOutLines(const TGlyphWidths& widths, double size, int lines, int glyphs)
{
    QByteArray content = "BT\n/F1 " + PdfSyntax::NumberText(size) + " Tf 1 0 0 -1 0 0 Tm\n";
    double lastX = 0, lastY = 0;
    for (int line = 0; line < lines; ++line) {
        double x = -290.859375 + line * 3.25;
        const double y = 99.890625 - 48 * line;
        for (int i = 0; i < glyphs; ++i) {
            const int code = 1 + (i * 7 + line) % 5;
            content += PdfSyntax::NumberText(x - lastX) + ' ' + PdfSyntax::NumberText(y - lastY) + " Td <000"
                + QByteArray::number(code) + "> Tj\n";
            lastX = x;
            lastY = y;
            x += std::round(widths.Of(code) * size / 1000) + (i % 9 == 8 ? 11 : 0);
        }
    }
    return content + "ET\n";
}

} // namespace

// Widths taken from a laid-out text: the merged lines need no correction but at word gaps, the
// codes go out one byte each, and every glyph stays within half a thousandth of its place.
TEST(PdfFontFit, FittedWidthsLeaveCorrectionsOnlyAtGaps)
{
    const TGlyphWidths table = Widths({{1, 722}, {2, 611}, {3, 556}, {4, 278}, {5, 944}});
    const double size = 39;
    const QByteArray content = LaidOutLines(table, size, 3, 40);
    TRecorder recorder;
    recorder.Table = &table;
    const QByteArray plain = PdfTextRuns::Merge(content, [&](QByteArrayView) { return &table; }, &recorder);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(recorder.Count("kept"), 0);
    EXPECT_EQ(recorder.Count("shown"), 120);
    EXPECT_EQ(recorder.Count("advance"), 3 * 39);
    EXPECT_EQ(recorder.Seen.LargestCode(), 5);

    // Widths across a word gap lie too far from the table's to count.
    TGlyphWidths fitted = recorder.Seen.Fitted(table);
    for (int code = 1; code <= 5; ++code)
        EXPECT_NEAR(fitted.Of(code), std::round(table.Of(code) * size / 1000) * 1000 / size, 0.0005) << code;
    fitted.OneByte = true;
    const QByteArray merged = PdfTextRuns::Merge(content, [&](QByteArrayView) { return &fitted; });
    ASSERT_FALSE(merged.isNull());
    // The corrections left are the word gaps: 11 units, 282 thousandths of 39.
    static const QRegularExpression correction(QStringLiteral("\\)(-?\\d+)\\("));
    int corrections = 0;
    for (auto it = correction.globalMatch(QString::fromLatin1(merged)); it.hasNext(); ++corrections)
        EXPECT_EQ(it.next().captured(1), QStringLiteral("-282"));
    EXPECT_EQ(corrections, 12);
    EXPECT_FALSE(merged.contains('<')) << merged.toStdString();
    EXPECT_LT(merged.size(), plain.size() * 2 / 3);

    const auto before = PdfGlyphPlaces::Positions(content, table);
    const auto after = PdfGlyphPlaces::Positions(merged, fitted);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].Code, before[i].Code);
        EXPECT_NEAR(after[i].X, before[i].X, size * 0.0005 + 1e-6) << "glyph " << i;
        EXPECT_NEAR(after[i].Y, before[i].Y, 1e-6) << "glyph " << i;
    }
}

// One-byte codes in literal strings: the delimiters, the escape and a carriage return escaped;
// a text object of one glyph written again too (its two-byte string would not read); a code
// above 255 leaves the object as it stands and tells so.
TEST(PdfFontFit, OneByteStringsAndWhatMergingTells)
{
    struct TCase {
        const char* Name;
        const char* Content;
        const char* Expected; // nullptr: left as it is
        const char* Told;     // the lines of the log that start with "kept" or "advance", joined
    };
    const TCase cases[] = {
        {"escapes", "BT\n/F1 10 Tf\n0 0 Td <0028> Tj\n6 0 Td <0029> Tj\n6 0 Td <005C> Tj\n6 0 Td <000D> Tj\n6 0 Td <000A> Tj\nET",
         "BT\n/F1 10 Tf\n0 0 Td\n(\\(\\)\\\\\\r\n) Tj\nET", "advance /F1 10 40 600|advance /F1 10 41 600|advance /F1 10 92 600|"
                                                          "advance /F1 10 13 600|"},
        {"one glyph", "BT\n/F1 10 Tf\n3 4 Td <0041> Tj\nET", "BT\n/F1 10 Tf\n3 4 Td\n(A) Tj\nET", ""},
        {"a correction", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\n7 0 Td <0042> Tj\nET",
         "BT\n/F1 10 Tf\n0 0 Td\n[(A)-100(B)] TJ\nET", "advance /F1 10 65 700|"},
        {"a code above 255", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\n6 0 Td <0100> Tj\nET", nullptr, "kept *|"},
        {"several glyphs in one string", "BT\n/F1 10 Tf\n0 0 Td <00410042> Tj\n12 0 Td <0043> Tj\nET",
         "BT\n/F1 10 Tf\n0 0 Td\n(ABC) Tj\nET", "kept /F1|"},
        {"a text object it does not know", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\nT*\n6 0 Td <0041> Tj\nET", nullptr, "kept *|"},
        {"text outside a text object", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\nET\n<0041> Tj", "BT\n/F1 10 Tf\n0 0 Td\n(A) Tj\nET\n<0041> Tj",
         "kept *|"},
        {"an inline image", "BI /W 1 /H 1 /BPC 8 /CS /G ID \xff EI\nBT\n/F1 10 Tf\n0 0 Td <0041> Tj\nET", nullptr, "kept *|"},
        {"a text object without its end", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\n", nullptr, "kept *|"},
        {"an operand before its end", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\n1 ET", nullptr, "kept *|"},
    };
    const TGlyphWidths widths =
        Widths({{0x41, 600}, {0x42, 600}, {0x43, 600}, {0x28, 600}, {0x29, 600}, {0x5C, 600}, {0x0D, 600}, {0x0A, 600}}, true);
    const auto widthsOf = [&](QByteArrayView name) { return name == "/F1" ? &widths : nullptr; };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecorder recorder;
        const QByteArray merged = PdfTextRuns::Merge(QByteArrayView(c.Content), widthsOf, &recorder);
        if (!c.Expected)
            EXPECT_TRUE(merged.isNull()) << merged.toStdString();
        else
            EXPECT_EQ(merged.toStdString(), std::string(c.Expected));
        std::string told;
        for (const std::string& line : recorder.Log)
            if (line.rfind("kept", 0) == 0 || line.rfind("advance", 0) == 0)
                told += line + '|';
        EXPECT_EQ(told, c.Told);
    }
}

// The width a glyph takes most often in the text state seen most; widths far from the table's
// (a space between) and other text states do not count; a tie goes to the nearer width.
TEST(PdfFontFit, FittedWidthsComeFromTheStateSeenMost)
{
    const TGlyphWidths table = Widths({{1, 500}, {2, 600}, {3, 700}});
    PdfFontFit::TSeen seen;
    const TTextState main{39, 1, 0}, other{20, 1, 0};
    for (int i = 0; i < 5; ++i)
        seen.Advance(main, 1, 512.82051, 500);
    seen.Advance(main, 1, 487.1795, 500);
    seen.Advance(main, 2, 584.6154, 600);
    seen.Advance(main, 2, 610.2564, 600);
    seen.Advance(main, 3, 700 + PdfFontFit::MaxShift + 1, 700); // a space between
    for (int i = 0; i < 3; ++i)
        seen.Advance(other, 3, 750, 700);
    seen.Advance(main, 3, std::nan(""), 700);
    const TGlyphWidths fitted = seen.Fitted(table);
    EXPECT_DOUBLE_EQ(fitted.Of(1), 512.821);
    EXPECT_DOUBLE_EQ(fitted.Of(2), 610.256) << "a tie: the nearer to the table";
    EXPECT_DOUBLE_EQ(fitted.Of(3), 700) << "not seen in the main state";
    EXPECT_FALSE(seen.Used());
    seen.Shown(3);
    EXPECT_EQ(seen.LargestCode(), 3);
    EXPECT_EQ(PdfFontFit::TSeen().Fitted(table).Widths, table.Widths);

    EXPECT_EQ(PdfFontFit::WidthArray(Widths({{0, 750}, {1, 512.821}, {2, 600}, {7, 278}, {9, 1}})),
              QByteArray("[0 [750 512.821 600] 7 [278] 9 [1]]"));
    EXPECT_EQ(PdfFontFit::WidthArray(TGlyphWidths()), QByteArray("[]"));
}

// The Unicode map of the platform's writer (ranges with arrays) and other two-byte forms read
// into one-byte codes; what is not a whole two-byte Unicode map is refused.
TEST(PdfFontFit, UnicodeMapsKeyedByOneByteCodes)
{
    const QByteArray head = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n";
    const QByteArray space = "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const QByteArray tail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    struct TCase {
        const char* Name;
        QByteArray Program;
        const char* Chars; // the bfchar lines expected, nullptr: refused
    };
    const TCase cases[] = {
        {"the writer's form", head + space + "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0003> [<0041> <00E4> <D83DDE00>]\nendbfrange\n" + tail,
         "<00> <0000>\n<01> <0041>\n<02> <00E4>\n<03> <D83DDE00>\n"},
        {"a range counting up", head + space + "1 beginbfrange\n<0005> <0007> <0061>\nendbfrange\n" + tail,
         "<05> <0061>\n<06> <0062>\n<07> <0063>\n"},
        {"single codes, one above 255", head + space + "2 beginbfchar\n<0010> <0031>\n<0123> <0032>\nendbfchar\n" + tail,
         "<10> <0031>\n"},
        {"a range reaching beyond 255", head + space + "1 beginbfrange\n<00FE> <0101> <0041>\nendbfrange\n" + tail,
         "<FE> <0041>\n<FF> <0042>\n"},
        {"a range that overflows its last byte", head + space + "1 beginbfrange\n<0001> <0003> <00FE>\nendbfrange\n" + tail, nullptr},
        {"one-byte codes already", head + "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n1 beginbfchar\n<41> <0041>\nendbfchar\n" + tail, nullptr},
        {"a glyph name target", head + space + "1 beginbfchar\n<0001> /A\nendbfchar\n" + tail, nullptr},
        {"an array longer than its range", head + space + "1 beginbfrange\n<0001> <0001> [<0041> <0042>]\nendbfrange\n" + tail, nullptr},
        {"a range backwards", head + space + "1 beginbfrange\n<0003> <0001> <0041>\nendbfrange\n" + tail, nullptr},
        {"a cid range", head + space + "1 begincidrange\n<0000> <00FF> 0\nendcidrange\n" + tail, nullptr},
        {"cut short", head + space + "1 beginbfchar\n<0001> <0041>", nullptr},
        {"an unclosed string", head + space + "1 beginbfchar\n<0001> <0041\nendbfchar\n" + tail, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto map = PdfFontFit::OneByteToUnicode(c.Program);
        if (!c.Chars) {
            EXPECT_FALSE(map.has_value()) << map.value_or("").toStdString();
            continue;
        }
        ASSERT_TRUE(map.has_value());
        EXPECT_TRUE(map->contains("1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"));
        const qsizetype begin = map->indexOf("beginbfchar\n") + 12, end = map->indexOf("endbfchar");
        ASSERT_GT(end, begin);
        EXPECT_EQ(map->mid(begin, end - begin).toStdString(), std::string(c.Chars));
        EXPECT_EQ(map->count("beginbfchar"), 1);
    }
    const QByteArray codeMap = PdfFontFit::OneByteCodeMap("<</Registry (Adobe) /Ordering (Identity) /Supplement 0>>");
    EXPECT_TRUE(codeMap.contains("/CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> def\n"));
    EXPECT_TRUE(codeMap.contains("1 begincodespacerange\n<00> <FF>\nendcodespacerange\n1 begincidrange\n<00> <FF> 0\nendcidrange\n"));
}

namespace {

struct TObjectText {
    QByteArray Body;     // a value, or of a stream the entries of its dictionary
    QByteArray Data;     // of a stream
    bool Stream = false;
};

// A file as the platform's writer makes it: objects numbered from 1, one cross-reference table.
QByteArray ClassicFile(const std::vector<TObjectText>& objects)
{
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<qsizetype> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qsizetype(i + 1)) + " 0 obj\n";
        const TObjectText& o = objects[i];
        if (o.Stream)
            pdf += "<<" + o.Body + " /Length " + QByteArray::number(o.Data.size()) + ">>\nstream\n" + o.Data + "\nendstream";
        else
            pdf += o.Body;
        pdf += "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(qsizetype(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<</Size " + QByteArray::number(qsizetype(objects.size() + 1)) + " /Root 1 0 R>>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray Deflated(const QByteArray& data)
{
    return qCompress(data, 9).mid(4); // without Qt's length in front: a zlib stream
}

} // namespace

// A font is fitted only when all its text is written again here: a content two pages share, a
// form that uses the page's resources or a text object the merging does not know keep the font
// as it is; a code above 255 or a missing Unicode map keep its codes two-byte.
TEST(PdfFontFit, OnlyFontsWhoseTextIsAllWrittenAgain)
{
    const TGlyphWidths table = Widths({{1, 722}, {2, 611}, {3, 556}, {4, 278}, {5, 944}});
    const QByteArray lines = LaidOutLines(table, 39, 2, 20);
    const QByteArray unicode = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                               "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
                               "endcodespacerange\n1 beginbfrange\n<0001> <0005> [<0041> <0042> <0043> <0044> <0045>]\n"
                               "endbfrange\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    struct TCase {
        const char* Name;
        QByteArray Content;
        bool SharedContent, Form, Unicode;
        bool Fitted, OneByte;
    };
    const TCase cases[] = {
        {"all its text written again", lines, false, false, true, true, true},
        {"a content two pages share", lines, true, false, true, false, false},
        {"a form using the page's resources", lines, false, true, true, false, false},
        {"a text object the merging does not know", lines + "BT\n/F1 39 Tf\n0 0 Td <0001> Tj\nT*\n<0002> Tj\nET\n",
         false, false, true, false, false},
        {"a code above 255", lines + "BT\n/F1 39 Tf\n0 0 Td <0101> Tj\nET\n", false, false, true, true, false},
        {"no Unicode map", lines, false, false, false, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TObjectText> objects = {
            {"<</Type /Catalog /Pages 2 0 R>>"},
            {c.SharedContent ? "<</Type /Pages /Kids [3 0 R 9 0 R] /Count 2>>" : "<</Type /Pages /Kids [3 0 R] /Count 1>>"},
            {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 5 0 R /Contents 4 0 R>>"},
            {"/Filter /FlateDecode", Deflated(c.Content), true},
            {c.Form ? "<</Font <</F1 6 0 R>> /XObject <</X1 10 0 R>>>>" : "<</Font <</F1 6 0 R>>>>"},
            {QByteArray("<</Type /Font /Subtype /Type0 /BaseFont /Probe /Encoding /Identity-H /DescendantFonts [7 0 R]")
             + (c.Unicode ? " /ToUnicode 8 0 R>>" : ">>")},
            {"<</Type /Font /Subtype /CIDFontType2 /BaseFont /Probe /CIDSystemInfo <</Registry (Adobe) /Ordering "
             "(Identity) /Supplement 0>> /W [1 [722 611 556 278 944]]>>"},
            {"", unicode, true},
            {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 5 0 R /Contents 4 0 R>>"},
            {"/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources 5 0 R", "BT /F1 9 Tf (x) Tj ET", true},
        };
        const QByteArray written = ClassicFile(objects);
        const auto finished = PdfCompact::Compact(written, nullptr, PdfCompact::TLayout::Classic);
        ASSERT_TRUE(finished.has_value());
        static const QRegularExpression type0(QStringLiteral("<</Type /Font /Subtype /Type0[^\\n]*"));
        static const QRegularExpression cidFont(QStringLiteral("<</Type /Font /Subtype /CIDFontType2[^\\n]*"));
        const QString font = type0.match(QString::fromLatin1(*finished)).captured(0);
        const QString descendant = cidFont.match(QString::fromLatin1(*finished)).captured(0);
        ASSERT_FALSE(font.isEmpty());
        EXPECT_EQ(descendant.contains("/W [1 [722 611 556 278 944]]"), !c.Fitted) << descendant.toStdString();
        if (c.Fitted) // 722 at 39 is 28.158 units: the layout's 28 units are 717.949 thousandths
            EXPECT_TRUE(descendant.contains("/W [1 [717.949 615.385 564.103 282.051 948.718]]")) << descendant.toStdString();
        EXPECT_EQ(font.contains("/Encoding /Identity-H"), !c.OneByte) << font.toStdString();
        EXPECT_EQ(finished->contains("/CMapName /Tafelwerk-OneByte-H"), c.OneByte);
        if (c.OneByte) {
            static const QRegularExpression references(QStringLiteral("/Encoding (\\d+) 0 R .*/ToUnicode (\\d+) 0 R"));
            const auto m = references.match(font);
            ASSERT_TRUE(m.hasMatch()) << font.toStdString();
            EXPECT_TRUE(PdfContent::Inflate(PdfContent::StreamOf(*finished, m.captured(1).toInt()))
                            .contains("1 begincidrange\n<00> <FF> 0\nendcidrange"));
            EXPECT_TRUE(PdfContent::Inflate(PdfContent::StreamOf(*finished, m.captured(2).toInt()))
                            .contains("5 beginbfchar\n<01> <0041>\n<02> <0042>\n<03> <0043>\n<04> <0044>\n<05> <0045>\nendbfchar"));
        }
        // The page's text: one-byte strings exactly when the font has one-byte codes.
        const QByteArray content = PdfContent::Inflate(PdfContent::StreamOf(*finished, 4));
        ASSERT_FALSE(content.isEmpty());
        EXPECT_EQ(content.contains("<0001"), !c.OneByte);
    }
}
