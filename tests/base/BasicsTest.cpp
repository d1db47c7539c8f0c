/*
 * Checks the helper functions of the base unit by their results: the colour table, text and number
 * conversion, rectangle geometry and command-line switches. Many cases stand in tables, and the
 * loop over them prints the input of a failing row. Tests that depend on number formats hold a
 * TLocaleGuard, which switches the global FormatSettings and puts them back when the test ends.
 * The switch functions are given their own parameter lists; only the last test reads the arguments
 * of the running program.
 */
#include "base/Basics.h"

#include "BaseTestSupport.h"
#include "platform/vcl/SysUtils.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

// ---------------------------------------------------------------------------------------------
// Standard colours

TEST(StdColors, TableHoldsTheNamedColours)
{
    // The size is asserted because the lines below read entries up to 18.
    ASSERT_EQ(StdColors.size(), 19u);
    EXPECT_EQ(StdColors[0].Color, 0);
    EXPECT_TRUE(StdColors[0].Name.isEmpty());
    EXPECT_EQ(StdColors[1].Name, u"Schwarz");
    EXPECT_EQ(StdColors[3].Color, 0x008000);
    EXPECT_EQ(StdColors[3].Name, u"Dunkelgrün");
    // Red sits in the lowest byte: 0x0000FF is "Rot", not blue.
    EXPECT_EQ(StdColors[10].Color, 0x0000FF);
    EXPECT_EQ(StdColors[10].Name, u"Rot");
    EXPECT_EQ(StdColors[16].Name, u"Weiß");
    EXPECT_EQ(StdColors[17].Color, 0x1FFFFFFF);
    EXPECT_EQ(StdColors[17].Name, u"Vorgabe");
    // The cast compares the bits as unsigned, since 0xFF000008 is too large for a signed 32-bit
    // number.
    EXPECT_EQ(quint32(StdColors[18].Color), 0xFF000008u);
    EXPECT_EQ(StdColors[18].Name, u"Windows");
}

// ---------------------------------------------------------------------------------------------
// Text helpers

TEST(TextHelpers, ExtractSepField)
{
    struct Case {
        const char* text;
        int index;
        const char* expected;
    };
    // Fields count from 0 and are trimmed, control characters included. Empty fields count as
    // well, so "c" is field 2 of ";;c". An index below 0 or past the last field gives an empty
    // text.
    const Case cases[] = {
        {"a;b", 0, "a"},      {"a;b", 1, "b"},     {"a;b", 2, ""},
        {"a;b", 3, ""},       {"abc", 0, "abc"},   {"abc", 1, ""},
        {" x ; y ;", 1, "y"}, {" x ; y ;", 2, ""}, {"\t lone \x01", 0, "lone"},
        {"a;b", -1, ""},      {";;c", 2, "c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractSepField(QString::fromUtf8(c.text), c.index, u';'), QString::fromUtf8(c.expected))
            << c.text << " / " << c.index;
}

TEST(TextHelpers, ExtractStrField)
{
    // Unlike ExtractSepField, this one counts from 1, takes a whole string as separator and does
    // not trim, so " c " keeps its blanks. With an empty separator the whole text is field 1.
    EXPECT_EQ(ExtractStrField("a;b;c", 2, ";"), "b");
    EXPECT_EQ(ExtractStrField("a;b;c", 3, ";"), "c");
    EXPECT_EQ(ExtractStrField("a;b;c", 4, ";"), "");
    EXPECT_EQ(ExtractStrField("a;b;c", 1, ";"), "a");
    EXPECT_EQ(ExtractStrField("a::b:: c ", 3, "::"), " c ");
    EXPECT_EQ(ExtractStrField("a::b", 0, "::"), "");
    EXPECT_EQ(ExtractStrField("abc", 1, ""), "abc");
    EXPECT_EQ(ExtractStrField("abc", 2, ""), "");
}

TEST(TextHelpers, LineBreaks)
{
    EXPECT_EQ(BarsToLineBreaks("A|B"), QString("A\r\nB"));
    EXPECT_EQ(BarsToLineBreaks("||"), QString("\r\n\r\n"));
    // A bar becomes a blank here, but in the next case, where the text has a real line break, the
    // bar stays.
    EXPECT_EQ(LineBreaksToBlanks("A|B"), "A B");
    EXPECT_EQ(LineBreaksToBlanks("A\r\nB|C"), "A B|C");
    // CR LF becomes one blank, while the single LF between B and C disappears without one.
    EXPECT_EQ(LineBreaksToBlanks("A\r\nB\nC\r\n"), "A BC ");
    EXPECT_EQ(LineBreaksToBlanks(""), "");
}

TEST(TextHelpers, CharactersAndDigits)
{
    // Positions count from 1. Position 0 and any position past the end give 0 instead of failing.
    EXPECT_EQ(CharAt(u"abc", 0), 0);
    EXPECT_EQ(CharAt(u"abc", 1), 'a');
    EXPECT_EQ(CharAt(u"abc", 3), 'c');
    EXPECT_EQ(CharAt(u"abc", 4), 0);
    EXPECT_EQ(CharAt(u"", 1), 0);
    EXPECT_EQ(CharAt(u"ä", 1), 0xE4);

    EXPECT_TRUE(IsDigit(u'0'));
    EXPECT_TRUE(IsDigit(u'9'));
    EXPECT_FALSE(IsDigit(u'a'));
    EXPECT_FALSE(IsDigit(QChar(0x0663))); // Arabic-Indic digit three
    // An empty text passes, so a caller that needs a number has to check for it separately.
    EXPECT_TRUE(IsAllDigits(u""));
    EXPECT_TRUE(IsAllDigits(u"0123"));
    EXPECT_FALSE(IsAllDigits(u"12a"));
    EXPECT_FALSE(IsAllDigits(u"-1"));

    struct Case {
        const char16_t* text;
        int expected;
    };
    // Only the digits at the very end count: "12a" has none, and the minus of "-5" is not part of
    // the number. A value above INT_MAX gives 0, so a result of 0 can mean no number, a zero or an
    // overflow.
    const Case numbers[] = {
        {u"Etikett12", 12},
        {u"abc", 0},
        {u"12a", 0},
        {u"", 0},
        {u"x007", 7},
        {u"-5", 5},
        {u"a2147483647", INT_MAX},
        {u"a2147483648", 0},
        {u"99999999999999999999", 0},
    };
    for (const Case& c : numbers)
        EXPECT_EQ(TrailingNumber(c.text), c.expected) << QStringView(c.text).toString().toStdString();
}

TEST(TextHelpers, TrailingCharsRemovingAndTrimming)
{
    EXPECT_EQ(IncludeTrailingChar("", u'\\'), "\\");
    EXPECT_EQ(IncludeTrailingChar("C:\\a", u'\\'), "C:\\a\\");
    // The character is added only if it is missing, and ExcludeTrailingChar removes just one even
    // when there are two.
    EXPECT_EQ(IncludeTrailingChar("C:\\a\\", u'\\'), "C:\\a\\");
    EXPECT_EQ(ExcludeTrailingChar("a\\", u'\\'), "a");
    EXPECT_EQ(ExcludeTrailingChar("a\\\\", u'\\'), "a\\");
    EXPECT_EQ(ExcludeTrailingChar("a", u'\\'), "a");
    EXPECT_EQ(ExcludeTrailingChar("", u'\\'), "");

    // The second argument is a set of single characters, not a text to search for.
    EXPECT_EQ(RemoveChars("a-b c-d", u"- "), "abcd");
    EXPECT_EQ(RemoveChars("abc", u""), "abc");

    // Blanks and control characters go; a no-break space is no blank.
    EXPECT_EQ(TrimText(u"\t a b \x01\r\n"), "a b");
    EXPECT_EQ(TrimText(u"\u00A0x\u00A0"), QStringView(u"\u00A0x\u00A0").toString());
    EXPECT_EQ(TrimText(u"   "), "");
}

TEST(TextHelpers, SortStringsKeepsObjectsInGermanOrder)
{
    TLocaleGuard german(TLocaleGuard::German());
    TStringList list;
    // Only the addresses matter; each one marks the line it was added with.
    int objects[5] = {};
    const QString lines[] = {"zebra", "Äpfel", "apfel", "Birne", "ähnlich"};
    for (int i = 0; i < 5; ++i)
        list.AddObject(lines[i], &objects[i]);
    SortStrings(list);
    // By character code "Birne" would come first and the umlauts last. Here ä sorts with a, and of
    // two words that differ only in case or umlaut, "apfel" comes before "Äpfel".
    const QString expected[] = {"ähnlich", "apfel", "Äpfel", "Birne", "zebra"};
    // Index into the order of adding: "ähnlich" was added last, so its object is number 4.
    const int expectedObject[] = {4, 2, 1, 3, 0};
    ASSERT_EQ(list.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.Get(i), expected[i]) << i;
        EXPECT_EQ(list.GetObject(i), &objects[expectedObject[i]]) << i;
    }
}

TEST(TextHelpers, StrToOemGivesCodePage850OfTheSameLength)
{
    const QString text = QString::fromUtf8("Grüße „Zitat“ – 5 € Š");
    const QByteArray oem = StrToOem(text);
    // The typographic quotes, the dash, the euro sign and Š are not in code page 850. Each is
    // replaced by exactly one character, so positions in the text stay valid.
    ASSERT_EQ(oem.size(), text.size());
    // The literal is split because the e after \xE1 would otherwise be read as another hex digit.
    EXPECT_EQ(oem,
              QByteArray("Gr\x81\xE1"
                         "e \"Zitat\" - 5 ? S"));
    EXPECT_EQ(StrToOem(u"ÄÖÜäöüß§°"), QByteArray("\x8E\x99\x9A\x84\x94\x81\xE1\xF5\xF8"));
}

TEST(TextHelpers, SinglesToStr)
{
    // Each number is cut to an integer, not rounded, so 84.9 gives 84, "T". Only the low byte
    // counts: 321 - 256 = 65, "A". Code 128 is the euro sign, as in Windows-1252.
    const float values[] = {84.9f, 87.0f, 75.2f, 128.0f, 228.0f, 256.0f + 65.0f};
    EXPECT_EQ(SinglesToStr(values, 6), QString::fromUtf8("TWK€äA"));
    // NaN and values far too large for an integer become a question mark instead of an undefined
    // conversion.
    const float odd[] = {NAN, 1e20f, 65.0f};
    EXPECT_EQ(SinglesToStr(odd, 3), "??A");
    EXPECT_EQ(SinglesToStr(values, 0), "");
    // A null array gives an empty text even with a count above zero.
    EXPECT_EQ(SinglesToStr(nullptr, 3), "");
}

TEST(TextHelpers, IfThen)
{
    EXPECT_EQ(IfThenStr(true, "a", "b"), "a");
    EXPECT_EQ(IfThenStr(false, "a", "b"), "b");
    EXPECT_EQ(IfThenInt(true, 1, 2), 1);
    EXPECT_EQ(IfThenInt(false, 1, 2), 2);
}

// ---------------------------------------------------------------------------------------------
// Number helpers

TEST(NumberHelpers, IntToStrZero)
{
    struct Case {
        int value;
        int digits;
        const char* expected;
    };
    // The width counts digits only, so the minus comes on top: -7 with 3 digits is "-007". A width
    // of zero or less does not pad, and longer numbers are not cut.
    const Case cases[] = {
        {7, 3, "007"},
        {-7, 3, "-007"},
        {1234, 2, "1234"},
        {7, 0, "7"},
        {7, -4, "7"},
        {0, 1, "0"},
        {INT_MIN, 12, "-002147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntToStrZero(c.value, c.digits), c.expected) << c.value << " / " << c.digits;
    // The padding stops at 255 characters, whatever width is asked for.
    EXPECT_EQ(IntToStrZero(1, 100000).size(), 255);
}

TEST(NumberHelpers, GermanThousands)
{
    TLocaleGuard german(TLocaleGuard::German());
    ASSERT_EQ(FormatSettings.ThousandSeparator, u'.');
    ASSERT_EQ(FormatSettings.DecimalSeparator, u',');
    struct Case {
        int value;
        const char* expected;
    };
    // INT_MIN needs its own row because its positive value does not fit into an int. The row -999
    // checks that no point lands directly after the minus.
    const Case cases[] = {
        {-1234567, "-1.234.567"},
        {123, "123"},
        {0, "0"},
        {1000, "1.000"},
        {-999, "-999"},
        {100000, "100.000"},
        {INT_MAX, "2.147.483.647"},
        {INT_MIN, "-2.147.483.648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntToStrThousands(c.value), c.expected) << c.value;
}

TEST(NumberHelpers, GermanStrToIntThousandsDef)
{
    TLocaleGuard german(TLocaleGuard::German());
    struct Case {
        const char16_t* text;
        int expected;
    };
    // Points are skipped and reading stops at the first foreign character, so "12a" gives 12 and
    // "1,5" gives 1. The default, -1 here, comes back when no digit was read before the stop, when
    // a minus stands anywhere but in front, or when the value leaves the int range.
    const Case cases[] = {
        {u"1.234", 1234},
        {u"12a", 12},
        {u" 5", -1},
        {u"", -1},
        {u"-", -1},
        {u"1-2", -1},
        {u"--3", -1},
        {u"-1.234.567", -1234567},
        {u"1,5", 1},
        {u"007", 7},
        {u"2.147.483.647", INT_MAX},
        {u"2.147.483.648", -1},
        {u"-2.147.483.648", INT_MIN},
        {u"99999999999999", -1},
        {u"+5", -1},
        {u".5", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToIntThousandsDef(c.text, -1), c.expected) << QStringView(c.text).toString().toStdString();
}

TEST(NumberHelpers, ThousandsStayGermanUnderAnEnglishLocale)
{
    TLocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(IntToStrThousands(1234567), "1.234.567");
    EXPECT_EQ(StrToIntThousandsDef(u"1.234", 0), 1234);
    // The comma is no thousands separator even under the English settings, so reading stops after
    // the 1.
    EXPECT_EQ(StrToIntThousandsDef(u"1,234", 0), 1);
}

TEST(NumberHelpers, SmallArithmetic)
{
    EXPECT_EQ(IntMax(3, -4), 3);
    EXPECT_EQ(IntMin(3, -4), -4);
    // These fractions are exact in binary, so the floats can be compared for equality.
    float f = 1.5f;
    IncSingle(f, 2.25f);
    EXPECT_EQ(f, 3.75f);
    DecSingle(f, 0.75f);
    EXPECT_EQ(f, 3.0f);

    int counter = 2;
    EXPECT_FALSE(DecAndCheckZero(counter));
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(DecAndCheckZero(counter));
    EXPECT_EQ(counter, 0);
    // The test is for zero or less after counting down: going from 0 to -1 still gives true.
    EXPECT_TRUE(DecAndCheckZero(counter));
    EXPECT_EQ(counter, -1);
}

TEST(NumberHelpers, DivModWord)
{
    std::uint16_t q = 0, r = 0;
    // 7 * 14285 = 99995, which leaves 5.
    DivModWord(100000, 7, q, r);
    EXPECT_EQ(q, 14285);
    EXPECT_EQ(r, 5);
    // The largest quotient that still fits into 16 bits. In the next case it would be 0x10000, and
    // that raises the same exception as a divisor of zero.
    DivModWord(0xFFFF * 3 + 2, 3, q, r);
    EXPECT_EQ(q, 0xFFFF);
    EXPECT_EQ(r, 2);
    EXPECT_THROW(DivModWord(0x10000 * 5, 5, q, r), EDivByZero);
    EXPECT_THROW(DivModWord(1, 0, q, r), EDivByZero);
}

// ---------------------------------------------------------------------------------------------
// Rectangle helpers

TEST(RectHelpers, SizesAndContainment)
{
    const TRect r = Rect(10, 20, 40, 25);
    EXPECT_EQ(RectWidth(r), 30);
    EXPECT_EQ(RectHeight(r), 5);
    EXPECT_EQ(NormalizeRect(Rect(40, 25, 10, 20)), r);
    EXPECT_EQ(NormalizeRect(Rect(40, 20, 10, 25)), r);
    // Containment includes the edges, so a rectangle lies inside itself.
    EXPECT_TRUE(RectInRect(r, r));
    EXPECT_TRUE(RectInRect(Rect(11, 21, 39, 24), r));
    EXPECT_FALSE(RectInRect(Rect(9, 21, 39, 24), r));
    EXPECT_FALSE(RectInRect(Rect(11, 21, 39, 26), r));
}

TEST(RectHelpers, CenterRect)
{
    EXPECT_EQ(CenterRect(Rect(0, 0, 4, 4), Rect(0, 0, 10, 10)), Rect(3, 3, 7, 7));
    // Only the size of the first rectangle counts, 5 x 3: (10 - 5) / 2 gives left 2 and (10 - 3) /
    // 2 gives top 3.
    EXPECT_EQ(CenterRect(Rect(5, 5, 10, 8), Rect(0, 0, 10, 10)), Rect(2, 3, 7, 6));
    // (-3 + 2 - 2) / 2 = -1.5 is rounded toward zero.
    EXPECT_EQ(CenterRect(Rect(0, 0, 2, 2), Rect(-3, -3, 2, 2)), Rect(-1, -1, 1, 1));
}

TEST(RectHelpers, AlignRectInRect)
{
    const TRect source = Rect(0, 0, 20, 10);
    const TRect target = Rect(0, 0, 100, 50);
    struct Case {
        int h, v;
        TRect expected;
    };
    // The codes differ between the directions: horizontally 1 is right and 2 is centred,
    // vertically 1 is centred and 2 is bottom. Centred means (100 - 20) / 2 = 40 across and (50 -
    // 10) / 2 = 20 down. Unknown codes such as 7 and -1 act like 0, left and top.
    const Case cases[] = {
        {0, 0, Rect(0, 0, 20, 10)},   {1, 0, Rect(80, 0, 100, 10)}, {2, 0, Rect(40, 0, 60, 10)},
        {0, 1, Rect(0, 20, 20, 30)},  {0, 2, Rect(0, 40, 20, 50)},  {1, 1, Rect(80, 20, 100, 30)},
        {2, 2, Rect(40, 40, 60, 50)}, {7, -1, Rect(0, 0, 20, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlignRectInRect(source, target, c.h, c.v), c.expected) << c.h << "/" << c.v;
    // The square takes the shorter side, 40, and sits at the right edge: 100 - 40 = 60.
    EXPECT_EQ(AlignSquareInRect(Rect(0, 0, 100, 40), 1, 0), Rect(60, 0, 100, 40));
    EXPECT_EQ(AlignSquareInRect(Rect(0, 0, 40, 100), 0, 1), Rect(0, 30, 40, 70));
}

TEST(RectHelpers, FitRectAspect)
{
    // 10 x 2.5 rounds to 10 x 2, 10 x 7.5 to 10 x 8 (halves to even).
    EXPECT_EQ(FitRectAspect(Rect(0, 0, 4, 1), Rect(0, 0, 10, 10)), Rect(0, 4, 10, 6));
    // The height 8 leaves 2 rows, one above and one below.
    EXPECT_EQ(FitRectAspect(Rect(0, 0, 4, 3), Rect(0, 0, 10, 10)), Rect(0, 1, 10, 9));
    // Here the height is the limit: 1 x 2 grows to 5 x 10, and (10 - 5) / 2 gives left 2.
    EXPECT_EQ(FitRectAspect(Rect(0, 0, 1, 2), Rect(0, 0, 10, 10)), Rect(2, 0, 7, 10));
    // A source without width has no aspect ratio, so the result is an empty rectangle at the
    // centre of the target.
    EXPECT_EQ(FitRectAspect(Rect(3, 3, 3, 9), Rect(0, 0, 10, 10)), Rect(5, 5, 5, 5));
}

TEST(RectHelpers, RotatePoints)
{
    // A positive angle turns from the x axis towards the y axis, which is clockwise on a screen
    // where y grows downwards.
    EXPECT_EQ(RotatePointInt(Point(10, 0), Point(0, 0), std::numbers::pi / 2), Point(0, 10));
    // The offset from the centre, (2, 1), becomes (-2, -1).
    EXPECT_EQ(RotatePointInt(Point(12, 11), Point(10, 10), std::numbers::pi), Point(8, 9));
    // Halves go to the even neighbour.
    EXPECT_EQ(RotatePointCosSin(Point(5, 0), Point(0, 0), 0.5, 0.0), Point(2, 0));
    // 7 * 0.5 = 3.5 goes up to 4, while the 2.5 above went down to 2. A cosine of 0.5 with a sine
    // of 0 is no real rotation; it simply halves the offset.
    EXPECT_EQ(RotatePointCosSin(Point(7, 0), Point(0, 0), 0.5, 0.0), Point(4, 0));
    EXPECT_EQ(RotatePointCosSin(Point(7, 0), Point(100, 100), 0.5, 0.0), Point(54, 50));
}

TEST(RectHelpers, RectHitZone)
{
    const TRect r = Rect(0, 0, 100, 100);
    struct Case {
        int x, y, zone;
    };
    // Zones are numbered by rows from 1 at the top left to 9 at the bottom right, with 5 inside
    // and 0 for a miss. With a tolerance of 2, x = -2 still hits and -3 misses, while on the far
    // side 101 hits and 102 misses. The inner limits lie between 3 and 4 on the left and between
    // 96 and 97 on the right.
    const Case cases[] = {
        {-1, -1, 1},  {50, 50, 5}, {99, 50, 6}, {102, 50, 0}, {101, 101, 9}, {-2, -2, 1}, {-3, 50, 0},
        {50, 102, 0}, {50, -1, 2}, {3, 50, 4},  {4, 50, 5},   {97, 50, 6},   {96, 50, 5}, {-1, 99, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectHitZone(r, c.x, c.y, 2, 5), c.zone) << c.x << "," << c.y;
}

// ---------------------------------------------------------------------------------------------
// Command-line switches

TEST(CommandLine, PrefixesIgnoreCase)
{
    const QStringList params = {"Datei.twk", "-DEBUGX", "/save=/tmp/Sicher  "};
    EXPECT_TRUE(HasParamPrefix("-debug", params));
    EXPECT_TRUE(HasParamPrefix("/SAVE=", params));
    EXPECT_FALSE(HasParamPrefix("/Debug", params));
    // The parameter has to be at least as long as the prefix: "-DEBUGX" does not start with
    // "-debugxy".
    EXPECT_FALSE(HasParamPrefix("-debugxy", params));
    EXPECT_FALSE(HasParamPrefix("-debug", QStringList()));

    // The prefix ignores case, but the value comes back as it was typed, trailing blanks included.
    EXPECT_EQ(GetParamValue("/SAVE=", params), "/tmp/Sicher  ");
    EXPECT_EQ(GetParamValueTrim("/SAVE=", params), "/tmp/Sicher");
    // The value is whatever follows the prefix, even without an equals sign.
    EXPECT_EQ(GetParamValue("-debug", params), "X");
    EXPECT_EQ(GetParamValue("/none", params), "");
    EXPECT_EQ(GetParamValueTrim("/none", params), "");
}

TEST(CommandLine, ValuesAreCut)
{
    // The value has 261 characters: 254 v and the 7 of " w  end". Cut to 256 it ends in " w".
    const QString value = QString(254, u'v') + QStringLiteral(" w  end");
    const QStringList params = {"/P=" + value};
    EXPECT_EQ(GetParamValue("/p=", params), value.left(256));
    // 255 characters: 254 v, a blank, then trimmed.
    EXPECT_EQ(GetParamValueTrim("/p=", params), QString(254, u'v'));
}

TEST(CommandLine, ProgramParametersLeaveOutTheProgram)
{
    const QStringList params = CommandLineParams();
    // The first entry of the Qt arguments is the program itself, so the parameters begin at index
    // 1.
    EXPECT_EQ(params, QCoreApplication::arguments().mid(1));
    // Without a list the function looks at the program's own parameters.
    EXPECT_FALSE(HasParamPrefix("-this-switch-is-never-given"));
}
