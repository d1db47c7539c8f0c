// AutoText placeholders against a fixed clock, a fixed random generator and German formats.
#include "base/Basics.h"
#include "text/AutoText.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// What FakeRandom returns; a negative value selects the top of the requested range instead. SetUp
// puts it back to 7, so a test may change it without restoring it.
std::int32_t FixedRandom = 0;

double FixedNow()
{
    // Friday, 1 January 2027, 10:30:45: ISO week 53 of 2026.
    return DateToDateTimeValue(2027, 1, 1, (10 * 3600 + 30 * 60 + 45) * 1000);
}

// Stands in for AutoTextRandom. With FixedRandom at -1, a range of 1000 gives 999, which shows the
// range the expansion asked for.
std::int32_t FakeRandom(std::int32_t range)
{
    return FixedRandom < 0 ? range - 1 : FixedRandom;
}

// Expansion reads global state: formats, clock, random source, counters and print date. The
// fixture saves the first three and puts them back after each test; counters and print date are
// not saved but cleared, so values set before a test do not survive it.
class AutoTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedFormats = FormatSettings;
        FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
        SavedNow = AutoTextNow;
        SavedRandom = AutoTextRandom;
        AutoTextNow = FixedNow;
        AutoTextRandom = FakeRandom;
        FixedRandom = 7;
        // The values are current, start, end and step, then a flag. Index 0 is the counter written
        // as A in a placeholder, index 1 is B, and so on to D. B has no end and counts down; D is
        // left at its defaults.
        AutoTextCounters[0] = {7, 1, 99, 1, false};
        AutoTextCounters[1] = {-3, 0, AutoTextNoEnd, -1, false};
        AutoTextCounters[2] = {5, 10, 20, 0, true};
        AutoTextCounters[3] = {};
        AutoTextPrintDate = DateToDateTimeValue(2024, 1, 31); // Wednesday, ISO week 5 of 2024
        // Thirty seconds before midnight, so that small offsets in the time tests roll over into
        // the next day.
        AutoTextPrintTime = DateToDateTimeValue(2024, 1, 31, (23 * 3600 + 59 * 60 + 30) * 1000);
    }
    void TearDown() override
    {
        FormatSettings = SavedFormats;
        AutoTextNow = SavedNow;
        AutoTextRandom = SavedRandom;
        AutoTextCounters = {};
        AutoTextPrintDate = AutoTextPrintTime = 0;
    }
    TFormatSettings SavedFormats;
    double (*SavedNow)() = nullptr;
    std::int32_t (*SavedRandom)(std::int32_t) = nullptr;
};

struct Case {
    const char16_t* Text;
    const char16_t* Expected;
};

// Expands the rows one after another against the current globals. A failing row prints its source
// text and the rest still run. State changed between two calls affects just the later table.
void ExpectTable(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(ExpandAutoText(QString::fromUtf16(c.Text)), QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Text).toStdString();
}

TEST_F(AutoTextTest, PlainTextAndBracesStayAsTheyAre)
{
    // An unrecognised "{" is copied as it is and the scan goes on right behind it, so a
    // placeholder inside is still found: in "{#A{#B}}" the outer part stays literal while "{#B}"
    // becomes -3.
    ExpectTable({
        {u"", u""},
        {u"abc", u"abc"},
        {u"x{", u"x{"},
        {u"x{#", u"x{#"},
        {u"{}", u"{}"},
        {u"{x}", u"{x}"},
        {u"{x{#}", u"{x7"},
        {u"{#A}{#B}", u"7-3"},
        {u"{#A{#B}}", u"{#A-3}"},
        {u"a{#}b{", u"a7b{"},
    });
}

TEST_F(AutoTextTest, Counters)
{
    // The offset is added before padding: B is -3, so "{#B3+10}" gives 7 and then "007". The width
    // counts digits without the sign, hence "-00003" for "{#B5}". An offset with no digits or too
    // many is dropped and the value still appears, whereas an unknown letter after the counter
    // leaves the whole placeholder literal. A missing end shows as a dash, whatever width or
    // offset follows.
    ExpectTable({
        {u"{#}", u"7"},
        {u"{#A}", u"7"},
        {u"{#S}", u"{#S}"},
        {u"{#1}", u"{#1}"},
        {u"{#E}", u"{#E}"},
        {u"{#a}", u"{#a}"},
        {u"{#AE}", u"99"},
        {u"{#AS}", u"1"},
        {u"{#CS}", u"10"},
        {u"{#A2}", u"07"},
        {u"{#B5}", u"-00003"},
        {u"{#B3+10}", u"007"},
        {u"{#A-2} a+b}", u"5 a+b}"},
        {u"{#A+x}", u"7"},
        {u"{#A+ 4}", u"11"},
        {u"{#A+99999999999}", u"7"},
        {u"{#AX}", u"{#AX}"},
        {u"{#BE}", u"\u2014"},
        {u"{#BE5+1}", u"\u2014"},
        {u"{#BS}", u"0"},
        {u"{#D}", u"0"},
        {u"{#A+3 and no brace", u"{#A+3 and no brace"},
    });
    // The sum must be formed in more than 32 bits: the largest 32-bit value plus 1 has to appear
    // as 2147483648, not wrap to a negative number.
    AutoTextCounters[0].Current = 2147483647;
    EXPECT_EQ(ExpandAutoText(QStringLiteral("{#A+1}")), QStringLiteral("2147483648"));
}

TEST_F(AutoTextTest, RandomNumbers)
{
    // The digit gives the length of the number and a leading 0 asks for padding: 7 becomes "007"
    // with "{?03}" but stays "7" with "{?3}". Anything else, even a trailing space, leaves the
    // text literal.
    ExpectTable({
        {u"{?3}", u"7"},
        {u"{?03}", u"007"},
        {u"{?0}", u"{?0}"},
        {u"{?10}", u"{?10}"},
        {u"{?3 }", u"{?3 }"},
        {u"{?01}", u"7"},
    });
    FixedRandom = -1; // the largest value of the range
    // Three digits mean a range of 1000, hence 999. Nine digits mean 1000000000, which still fits
    // the 32-bit range parameter.
    ExpectTable({
        {u"{?3}", u"999"},
        {u"{?9}", u"999999999"},
        {u"{?1}", u"9"},
    });
}

TEST_F(AutoTextTest, Dates)
{
    // "&" reads the clock and "%" the print date. An offset shifts the whole date, including
    // fields written before it: "M+1" at the end turns 31.01.2024 into 29.02.2024, as the day is
    // cut to the length of the new month. Of two offsets on one field the last counts, so "T+1+2"
    // goes from 31 January to 2 February. A result outside the calendar leaves the placeholder
    // literal.
    ExpectTable({
        {u"{&}", u"01.01.2027"},
        {u"{%}", u"31.01.2024"},
        {u"{&TT.MM.JJJJ}", u"01.01.2027"},
        {u"{&tt.mm.jj}", u"01.01.27"},
        {u"{&T.M.J}", u"1.1.27"},
        {u"{&TTT TTTT}", u"Fr Freitag"},
        {u"{%TTT MMM MMMM}", u"Mi Jan Januar"},
        {u"{&TTTTT}", u"01.01.2027"},
        {u"{&TTTTTTT}", u"Freitag, 1. Januar 2027"},
        {u"{&JJJ}", u"2027"},
        {u"{%T+14\\MM\\JJ}", u"14.02.24"},
        {u"{%TT.MM.JJJJ M+1}", u"29.02.2024 2"},
        {u"{%TT.MM.JJJJ+1 M+1}", u"28.02.2025 2"},
        // Days before months whatever the order: 31.1. − 1 month = 31.12., + 30 days = 30.1.
        // would be the other way round.
        {u"{%TT.MM.JJJJ M-1 T+30}", u"01.02.2024 2 1"},
        {u"{%T+1+2}", u"2"},
        {u"{%T+}", u"31"},
        {u"{&TT-MM}", u"01-01"},
        {u"{&TT\u2014MM}", u"01-01"},
        {u"{&TT/MM|JJ}", u"01/01|27"},
        {u"{&TT -MM}", u"01 -01"},
        {u"{&DD}", u"{&DD}"},
        {u"{&TT +1}", u"{&TT +1}"},
        {u"{&TT.-1}", u"{&TT.-1}"},
        {u"{&TT.MM", u"{&TT.MM"},
        {u"{&TT:MM}", u"{&TT:MM}"},
        {u"{%J+99999}", u"{%J+99999}"},
    });
}

TEST_F(AutoTextTest, Times)
{
    // Offsets carry through the whole time and wrap at midnight: 23:59:30 plus 31 seconds is
    // 00:00:01, and hour 23 minus 30 is -7, shown as 17. A minus without digits is kept as a
    // separator, but a plus without digits makes the placeholder invalid.
    ExpectTable({
        {u"{!}", u"23:59"},
        {u"{!HH:MM:SS}", u"23:59:30"},
        {u"{!hh:mm:ss}", u"23:59:30"},
        {u"{!H+1:MM}", u"0:59"},
        {u"{!HH:MM+1}", u"00:00"},
        {u"{!HH:MM:SS+31}", u"00:00:01"},
        {u"{!H-30}", u"17"},
        {u"{!S-}", u"30-"},
        {u"{!HH\\MM|SS/H}", u"23\\59|30/23"},
        {u"{!HH.MM}", u"{!HH.MM}"},
        {u"{!H +1}", u"{!H +1}"},
        {u"{!H+}", u"{!H+}"},
        {u"{!HH", u"{!HH"},
    });
    // ";" is the locale's time separator, ":" always a colon.
    FormatSettings.ShortTimeFormat = QStringLiteral("HH.mm");
    ExpectTable({
        {u"{!HH;MM}", u"23.59"},
        {u"{!HH:MM}", u"23:59"},
    });
}

TEST_F(AutoTextTest, CalendarWeeks)
{
    // "/" takes the week from the clock and "\" from the print date. The year shown is the one the
    // ISO week belongs to, so 1 January 2027 gives 53/2026. Week offsets move the date before the
    // year is taken: five weeks before 31.01.2024 is 27.12.2023, which gives "52 2023". A
    // placeholder with a year but no week stays literal.
    ExpectTable({
        {u"{/}", u"53/2026"},
        {u"{\\}", u"05/2024"},
        {u"{/WW}", u"53"},
        {u"{\\W}", u"5"},
        {u"{\\WW}", u"05"},
        {u"{/JJJJ WW}", u"2026 53"},
        {u"{/jj ww}", u"26 53"},
        {u"{/WW/JJJJ}", u"53/2026"},
        {u"{\\WW J}", u"05 24"},
        {u"{\\WW-JJ}", u"05-24"},
        {u"{\\WW|-JJ}", u"05|-24"},
        {u"{\\W+1}", u"6"},
        {u"{\\WW-5 JJJJ}", u"52 2023"},
        {u"{\\WW J+1}", u"05 25"},
        {u"{\\WWW JJ}", u" 5"},
        {u"{\\JJ WWW}", u"24 "},
        {u"{\\WWW}", u""},
        {u"{/JJ}", u"{/JJ}"},
        {u"{/WX}", u"{/WX}"},
        {u"{/W +1}", u"{/W +1}"},
    });
    // Week years of one digit are shown without a leading zero.
    AutoTextPrintDate = DateToDateTimeValue(2005, 1, 1); // week 53 of 2004
    ExpectTable({{u"{\\WW J}", u"53 4"}, {u"{\\JJJ-W}", u"2004-53"}});
}

TEST_F(AutoTextTest, DatesOutsideTheCalendarStayLiteral)
{
    // Neither a date far beyond the calendar nor a NaN may be formatted or raise an error; the
    // placeholder text itself is the result, with or without explicit fields.
    AutoTextPrintDate = 1e12;
    AutoTextPrintTime = std::numeric_limits<double>::quiet_NaN();
    ExpectTable({
        {u"{%}", u"{%}"},
        {u"{%TT}", u"{%TT}"},
        {u"{\\W}", u"{\\W}"},
        {u"{!}", u"{!}"},
        {u"{!HH}", u"{!HH}"},
    });
    AutoTextPrintDate = 0; // 30 December 1899, the state before the first print
    ExpectTable({{u"{%}", u"30.12.1899"}, {u"{\\}", u"52/1899"}});
}

// The value counts days from 30 December 1899, with the time of day as the fraction. The two
// functions must stay inverse to each other on both sides of that day.
TEST(AutoTextDateValue, RoundTripAndNegativeValues)
{
    int y = 0, m = 0, d = 0, ms = 0;
    ASSERT_TRUE(DateTimeValueToDate(DateToDateTimeValue(2024, 2, 29, 43200000), y, m, d, ms));
    EXPECT_EQ(std::tuple(y, m, d, ms), std::tuple(2024, 2, 29, 43200000));
    // Before the epoch the fraction still counts forward from midnight: −1.25 is 29.12.1899 6:00.
    ASSERT_TRUE(DateTimeValueToDate(-1.25, y, m, d, ms));
    EXPECT_EQ(std::tuple(y, m, d, ms), std::tuple(1899, 12, 29, 6 * 3600000));
    EXPECT_DOUBLE_EQ(DateToDateTimeValue(1899, 12, 29, 6 * 3600000), -1.25);
    EXPECT_FALSE(DateTimeValueToDate(std::numeric_limits<double>::infinity(), y, m, d, ms));
    // -700000 days is more than 1900 years before the epoch and so lands before year 1, which is
    // refused just as infinity is.
    EXPECT_FALSE(DateTimeValueToDate(-700000, y, m, d, ms));
}

TEST(AutoTextCounters, SteppingWrapsAtTheEnd)
{
    struct Expect {
        TAutoTextCounter Counter;
        std::vector<int> Shown;
    };
    // Stepping past the end returns to the start, even if the end itself is never hit: 0, 2, 4 and
    // then 0 again with end 5, since 6 would be too far. With a negative step the end lies below
    // the start, and a step of 0 repeats the value.
    const std::vector<Expect> table = {
        {{1, 1, 3, 1, false}, {1, 2, 3, 1, 2}},
        {{5, 5, 3, -1, false}, {5, 4, 3, 5}},
        {{4, 0, 10, 0, false}, {4, 4, 4}},
        {{0, 0, 5, 2, false}, {0, 2, 4, 0, 2}},
        // Without end a counter starts again past the 32-bit range instead of turning negative.
        {{2147483646, 100, AutoTextNoEnd, 1, false}, {2147483646, 2147483647, 100, 101}},
        {{-2147483647, -5, AutoTextNoEnd, -2, false}, {-2147483647, -5, -7}},
    };
    for (const Expect& e : table) {
        AutoTextCounters = {};
        AutoTextCounters[2] = e.Counter;
        std::vector<int> shown;
        // The value is read before the step, so the first one shown is Current itself, not Current
        // plus Step.
        for (size_t k = 0; k < e.Shown.size(); ++k) {
            shown.push_back(ExpandAutoText(QStringLiteral("{#C}")).toInt());
            AdvanceAutoTextCounters();
        }
        EXPECT_EQ(shown, e.Shown) << e.Counter.Current << " step " << e.Counter.Step;
    }
    // This test runs without the fixture, so it has to clear the global counters itself.
    AutoTextCounters = {};
}

TEST(AutoTextCounters, PrintEngineStepsAfterTheCopies)
{
    // What the print engine does: every label is printed AutoTextCopies times, then the counters step.
    AutoTextCounters = {};
    AutoTextCounters[0] = {1, 1, AutoTextNoEnd, 1, false};
    AutoTextCopies = 2;
    QStringList printed;
    int copiesLeft = AutoTextCopies;
    // Six pages at two copies make three numbers. Stepping on each page instead would number the
    // copies of one label differently.
    for (int page = 0; page < 6; ++page) {
        printed << ExpandAutoText(QStringLiteral("Nr. {#A3}"));
        if (--copiesLeft == 0) {
            AdvanceAutoTextCounters();
            copiesLeft = AutoTextCopies;
        }
    }
    EXPECT_EQ(printed, QStringList({"Nr. 001", "Nr. 001", "Nr. 002", "Nr. 002", "Nr. 003", "Nr. 003"}));
    AutoTextCounters = {};
    AutoTextCopies = 0;
}

// The selection start counts from 0, but the start returned counts from 1: the "{" at index 7 is
// reported as 8. The length includes both braces.
TEST(AutoTextCaret, FindsThePlaceholderAroundTheCaret)
{
    const QString text = QStringLiteral("{#A} x {&TT}");
    struct Row {
        int SelStart, SelLength;
        bool Found;
        int Start, Length;
    };
    const Row rows[] = {
        {5, 0, false, 0, 0},  // between two placeholders
        {0, 0, false, 0, 0},  // before the first "{"
        {1, 0, true, 1, 4},   // just after "{"
        {3, 0, true, 1, 4},   // just before "}"
        {4, 0, false, 0, 0},  // just after "}"
        {7, 5, true, 8, 5},   // exactly "{&TT}"
        {0, 6, false, 0, 0},  // "{#A} x" holds both braces
        {1, 2, true, 1, 4},   // "#A": a caret at its first character
        {0, 3, true, 1, 4},   // "{#A": its own "{" counts
        {8, 4, true, 8, 5},   // "&TT}"
        {12, 0, false, 0, 0}, // at the end
    };
    for (const Row& r : rows) {
        int start = -1, length = -1;
        const bool found = FindAutoTextAtCaret(text, r.SelStart, r.SelLength, start, length);
        EXPECT_EQ(found, r.Found) << r.SelStart << "/" << r.SelLength;
        if (found && r.Found) {
            EXPECT_EQ(std::pair(start, length), std::pair(r.Start, r.Length)) << r.SelStart << "/" << r.SelLength;
        }
    }
    int start = 0, length = 0;
    EXPECT_FALSE(FindAutoTextAtCaret(QStringLiteral("a{xy}b"), 3, 0, start, length)); // no kind
    EXPECT_FALSE(FindAutoTextAtCaret(QStringLiteral("{}"), 1, 0, start, length));
    EXPECT_FALSE(FindAutoTextAtCaret(QString(), 0, 0, start, length));
    EXPECT_FALSE(FindAutoTextAtCaret(QStringLiteral("{#{A}"), 3, 0, start, length)); // "A" is no kind
    // Recognition needs just a known kind character after the "{"; the placeholder does not have
    // to be one that expands.
    EXPECT_TRUE(FindAutoTextAtCaret(QStringLiteral("{?03 invalid but found}"), 5, 0, start, length));
    EXPECT_EQ(std::pair(start, length), std::pair(1, 23));
}

TEST(AutoTextCaret, TextEditorsGiveTheirCaretAndSelection)
{
    QPlainTextEdit plain;
    plain.setPlainText(QStringLiteral("Line\nNo. {#B3} of {#BE}"));
    QTextCursor cursor = plain.textCursor();
    // The line break counts as one character, so 11 lies between "#" and "B". The "{" at index 9
    // is reported as 10, counted over the whole text and not within its line.
    cursor.setPosition(11);
    plain.setTextCursor(cursor);
    int start = 0, length = 0;
    ASSERT_TRUE(FindAutoTextAtCaret(&plain, start, length));
    EXPECT_EQ(std::pair(start, length), std::pair(10, 5));

    QTextEdit rich;
    rich.setPlainText(QStringLiteral("{&TT.MM.JJJJ} and"));
    cursor = rich.textCursor();
    cursor.setPosition(14);
    cursor.setPosition(17, QTextCursor::KeepAnchor); // "and"
    // textCursor() returns a copy, so a moved cursor has no effect on the editor until it is set
    // again.
    rich.setTextCursor(cursor);
    EXPECT_FALSE(FindAutoTextAtCaret(&rich, start, length));
    cursor.setPosition(0);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    rich.setTextCursor(cursor);
    ASSERT_TRUE(FindAutoTextAtCaret(&rich, start, length));
    EXPECT_EQ(std::pair(start, length), std::pair(1, 13));
}

} // namespace
