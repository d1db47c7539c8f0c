// The Unicode maps of the PDF printer's fonts read in every form a map may take and written as
// single codes; what is not read entirely is refused.
#include "platform/printing/PdfUnicodeMap.h"

#include <gtest/gtest.h>

#include <string>

TEST(PdfUnicodeMap, ReadInEveryFormAndWrittenAsSingleCodes)
{
    const QByteArray head = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n";
    const QByteArray space = "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const QByteArray tail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    struct TCase {
        const char* Name;
        QByteArray Program;
        const char* Chars; // the single codes written, nullptr: refused
    };
    const TCase cases[] = {
        {"the platform writer's form",
         head + space
             + "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<0041> <20AC> <D83DDE00> <01 2C>]\nendbfrange\n"
             + tail,
         "<0000> <0000>\n<0001> <0041>\n<0002> <20AC>\n<0003> <D83DDE00>\n<0004> <012C>\n"},
        {"a range counting up", head + space + "1 beginbfrange\n<0105> <0107> <0061>\nendbfrange\n" + tail,
         "<0105> <0061>\n<0106> <0062>\n<0107> <0063>\n"},
        {"single codes above 255", head + space + "2 beginbfchar\n<0123> <0032>\n<FFFF> <00E4>\nendbfchar\n" + tail,
         "<0123> <0032>\n<FFFF> <00E4>\n"},
        {"a range that overflows its last byte",
         head + space + "1 beginbfrange\n<0001> <0003> <00FE>\nendbfrange\n" + tail, nullptr},
        {"one-byte codes",
         head + "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n1 beginbfchar\n<41> <0041>\nendbfchar\n" + tail,
         nullptr},
        {"a target of half a UTF-16 unit", head + space + "1 beginbfchar\n<0001> <41>\nendbfchar\n" + tail, nullptr},
        {"an odd number of digits", head + space + "1 beginbfchar\n<0001> <004>\nendbfchar\n" + tail, nullptr},
        {"a glyph name target", head + space + "1 beginbfchar\n<0001> /A\nendbfchar\n" + tail, nullptr},
        {"an array longer than its range",
         head + space + "1 beginbfrange\n<0001> <0001> [<0041> <0042>]\nendbfrange\n" + tail, nullptr},
        {"a range backwards", head + space + "1 beginbfrange\n<0003> <0001> <0041>\nendbfrange\n" + tail, nullptr},
        {"a cid range", head + space + "1 begincidrange\n<0000> <00FF> 0\nendcidrange\n" + tail, nullptr},
        {"another map used", head + "/Identity-H usecmap\n" + space + tail, nullptr},
        {"cut short", head + space + "1 beginbfchar\n<0001> <0041>", nullptr},
        {"an array without its end", head + space + "1 beginbfrange\n<0001> <0002> [<0041> <0042>", nullptr},
        {"an unclosed string", head + space + "1 beginbfchar\n<0001> <0041\nendbfchar\n" + tail, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto map = PdfUnicodeMap::Read(c.Program);
        if (!c.Chars) {
            EXPECT_FALSE(map.has_value());
            continue;
        }
        ASSERT_TRUE(map.has_value());
        const QByteArray program = PdfUnicodeMap::Program(*map);
        EXPECT_TRUE(program.contains("1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"));
        EXPECT_FALSE(program.contains("bfrange"));
        const qsizetype begin = program.indexOf("beginbfchar\n") + 12, end = program.indexOf("endbfchar");
        ASSERT_GT(end, begin);
        EXPECT_EQ(program.mid(begin, end - begin).toStdString(), std::string(c.Chars));
        // What is written reads as the same map.
        EXPECT_EQ(PdfUnicodeMap::Read(program), map);
    }
}

// A map of more than a hundred codes goes in blocks of a hundred, as the format asks.
TEST(PdfUnicodeMap, BlocksOfAHundred)
{
    PdfUnicodeMap::TMap map;
    for (int code = 1; code <= 250; ++code)
        map[code] = QByteArray::fromHex(QByteArray::number(0x400 + code, 16).rightJustified(4, '0'));
    const QByteArray program = PdfUnicodeMap::Program(map);
    EXPECT_EQ(program.count("100 beginbfchar\n"), 2);
    EXPECT_EQ(program.count("50 beginbfchar\n"), 1);
    EXPECT_EQ(program.count("endbfchar\n"), 3);
    EXPECT_EQ(PdfUnicodeMap::Read(program), map);
}
