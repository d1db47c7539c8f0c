// The statement tables against the catalogue's code lists and the law text they were made from,
// the expansion of statement references and the reference under the caret.
#include "TestSupport.h"
#include "fields/ghs/TWK_CLP_GHS_Saetze.h"
#include "platform/vcl/Classes.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The tables put this character between two letters of a word, as in "Ex¦plo¦siv". The expected
// texts below contain it literally, so they only match if both sides use U+00A6.
const QChar Mark(0xA6);

QString Unmarked(QString text)
{
    // The parameter is a copy, so removing the marks in place leaves the text of the table entry
    // as it was.
    return text.remove(Mark);
}

// The catalogue's codes by table and group, in code order.
struct GroupCodes {
    // Points to the table object that HSaetze(), EUHSaetze() or PSaetze() returns by reference;
    // the struct does not own it.
    const TGHSSaetze* Table;
    int Group;
    QStringList Codes;
};

// The codes are spelled exactly as the tables store them, irregular blanks included: "H300+H310 +
// H330" but "H302+H312+ H332". Tidying the blanks here would make the comparison fail.
std::vector<GroupCodes> CatalogueCodes()
{
    // Splits at the comma alone and trims nothing, so blanks inside a code survive. A blank after
    // a comma would become part of the next code.
    const auto list = [](const char* text) { return QString::fromUtf8(text).split(QLatin1Char(',')); };
    return {
        {&HSaetze(), 2,
         list("H200,H201,H202,H203,H204,H205,H220,H221,H222,H223,H224,H225,H226,H228,H240,H241,H242,H250,H251,"
              "H252,H260,H261,H270,H271,H272,H280,H281,H290")},
        {&HSaetze(), 3,
         list("H300,H300+H310,H300+H310 + H330,H300+H330,H301,H301+H311,H301+H311 + H331,H301+H331,H302,"
              "H302+H312,H302+H312+ H332,H302+H332,H304,H310,H310+H330,H311,H311+H331,H312,H312+H332,H314,H315,"
              "H317,H318,H319,H330,H331,H332,H334,H335,H336,H340,H341,H350,H350i,H351,H360,H360D,H360Df,H360F,"
              "H360FD,H360Fd,H361,H361d,H361f,H361fd,H362,H370,H371,H372,H373")},
        {&HSaetze(), 4, list("H400,H410,H411,H412,H413,H420")},
        {&EUHSaetze(), 0,
         list("EUH001,EUH006,EUH014,EUH018,EUH019,EUH029,EUH030,EUH031,EUH032,EUH044,EUH066,EUH070,EUH071")},
        {&EUHSaetze(), 2,
         list("EUH201,EUH201A,EUH202,EUH203,EUH204,EUH205,EUH206,EUH207,EUH208,EUH209,EUH209A,EUH210")},
        {&EUHSaetze(), 4, list("EUH401")},
        {&PSaetze(), 1, list("P101,P102,P103")},
        {&PSaetze(), 2,
         list("P201,P202,P210,P211,P220,P221,P222,P223,P230,P231,P231+P232,P232,P233,P234,P235,P235+P410,P240,"
              "P241,P242,P243,P244,P250,P251,P260,P261,P262,P263,P264,P270,P271,P272,P273,P280,P281,P282,P283,"
              "P284,P285")},
        {&PSaetze(), 3,
         list("P301,P301+P310,P301+P312,P301+P330+P331,P302,P302+P334,P302+P350,P302+P352,P303,P303+P361+P353,"
              "P304,P304+P312,P304+P340,P304+P341,P305,P305+P351+P338,P306,P306+P360,P307,P307+P311,P308,"
              "P308+P313,P309,P309+P311,P310,P311,P312,P313,P314,P315,P320,P321,P322,P330,P331,P332,P332+P313,"
              "P333,P333+P313,P334,P335,P335+P334,P336,P337,P337+P313,P338,P340,P341,P342,P342+P311,P350,P351,"
              "P352,P353,P360,P361,P362,P363,P370,P370+P376,P370+P378,P370+P380,P370+P380+P375,P371,"
              "P371+P380+P375,P372,P373,P374,P375,P376,P377,P378,P380,P381,P390,P391")},
        {&PSaetze(), 4,
         list("P401,P402,P402+P404,P403,P403+P233,P403+P235,P404,P405,P406,P407,P410,P410+P403,P410+P412,P411,"
              "P411+P235,P412,P413,P420,P422")},
        {&PSaetze(), 5, list("P501,P502")},
    };
}

// The 23 statements whose table text holds "%s" where the user supplies something. The comparison
// with the law text leaves them out, and the markup test expects parameters and a first hint for
// these codes only.
const QSet<QString>& PlaceholderCodes()
{
    static const QSet<QString> codes{"H370", "H371", "H372", "H373",      "EUH207", "EUH208", "P220", "P230",
                                     "P241", "P250", "P264", "P320",      "P321",   "P322",   "P378", "P370+P378",
                                     "P401", "P406", "P411", "P411+P235", "P413",   "P422",   "P501"};
    return codes;
}

// One row of the tab-separated file. Kind picks the table through TableOf, and the Status
// "missing" means that an empty text is expected in the table.
struct LawRow {
    QString Code, Kind, Text, Status;
};

// Uses EXPECT, not ASSERT, because gtest's fatal checks need a function returning void. If the
// file does not open, the result is empty and the caller stops at its check for 248 rows.
std::vector<LawRow> LawTable()
{
    QFile file(TestSupport::DataPath("ghs/clp-statements-de.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<LawRow> rows;
    // Row 0 holds the column headings, so reading starts at 1. With no lines at all the loop does
    // not run.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        EXPECT_GE(cells.size(), 4) << lines[i].toStdString();
        // The expectation above only reports a short row and carries on; this check keeps cells[3]
        // from being read out of range.
        if (cells.size() >= 4)
            rows.push_back({cells[0], cells[1], cells[2], cells[3]});
    }
    return rows;
}

// The law text as a label prints it: the supplier's insertions left out, the brackets of
// optional text dropped.
QString WithoutInsertions(QString text)
{
    // The blank before the insertion goes with it, so "a <x> b" becomes "a b" with a single blank.
    // The pattern does not reach across a nested "<" or ">".
    text.remove(QRegularExpression(QStringLiteral(" <[^<>]*>")));
    // Must come before the removal of "/…": "a/…/b" becomes "a b" here, whereas the shorter
    // pattern would match first and leave "a/b".
    text.replace(QStringLiteral("/…/"), QStringLiteral(" "));
    text.remove(QStringLiteral("/…"));
    // Only the bracket characters go; the optional words between them stay in the expected text.
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char(']'));
    return text;
}

// Any kind other than "H" and "EUH" falls through to the P table. A row with a wrong kind then
// shows up in the caller as a code that is not found.
const TGHSSaetze& TableOf(const QString& kind)
{
    if (kind == QLatin1String("H"))
        return HSaetze();
    if (kind == QLatin1String("EUH"))
        return EUHSaetze();
    return PSaetze();
}

} // namespace

TEST(GHSSaetze, TablesHoldTheCatalogueCodesByGroupInCodeOrder)
{
    // The totals tie the group lists to the tables: 28 + 50 + 6 = 84 H codes, 13 + 12 + 1 = 26 EUH
    // codes and 3 + 38 + 76 + 19 + 2 = 138 P codes. An entry filed under an unlisted group would
    // raise a total without appearing in any list.
    EXPECT_EQ(HSaetze().Count(), 84);
    EXPECT_EQ(EUHSaetze().Count(), 26);
    EXPECT_EQ(PSaetze().Count(), 138);
    for (const GroupCodes& group : CatalogueCodes()) {
        SCOPED_TRACE(group.Codes.front().toStdString());
        TStringList strings;
        // FillByGroup has to clear the list first. If it only appended, "stale" would stand at the
        // front and carry no statement entry.
        strings.Add(QStringLiteral("stale"));
        group.Table->FillByGroup(strings, group.Group);
        QStringList codes;
        for (int i = 0; i < strings.Count(); ++i) {
            codes << strings.Get(i);
            // Each string carries its table entry as the attached object. The cast checks nothing,
            // so the null test must come before the entry is used.
            const auto* entry = static_cast<const TGHSSatz*>(strings.GetObject(i));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->Code, strings.Get(i));
            EXPECT_EQ(entry->Group, group.Group);
            // Compares pointers: the search over all tables must lead to the very entry the list
            // carries, not to another with the same code.
            EXPECT_EQ(FindStatement(entry->Code), entry);
        }
        EXPECT_EQ(codes, group.Codes);
    }
    // A negative group lists the whole table in code order.
    TStringList all;
    PSaetze().FillByGroup(all, -1);
    ASSERT_EQ(all.Count(), 138);
    // Each code is compared with its predecessor and must be strictly smaller, which rules out
    // duplicates as well as wrong order.
    for (int i = 1; i < all.Count(); ++i)
        EXPECT_LT(QString::compare(all.Get(i - 1), all.Get(i)), 0) << all.Get(i).toStdString();
}

TEST(GHSSaetze, CodesCompareOrdinallyAndCaseSensitively)
{
    TStringList h;
    HSaetze().FillByGroup(h, 3);
    QStringList order;
    for (int i = 0; i < h.Count(); ++i)
        order << h.Get(i);
    // Demands direct neighbours, not just the right order: H300 at index 0 and H300+H310 at index
    // 1 pass, while a code between them would fail.
    const auto before = [&](const char* a, const char* b) {
        return order.indexOf(QString::fromLatin1(a)) + 1 == order.indexOf(QString::fromLatin1(b));
    };
    EXPECT_TRUE(before("H300", "H300+H310"));
    // A prefix sorts first, so the blank after H310 does not move the code away from its pair. In
    // the next check '1' sorts before '3' at the eighth character.
    EXPECT_TRUE(before("H300+H310", "H300+H310 + H330"));
    EXPECT_TRUE(before("H300+H310 + H330", "H300+H330"));
    EXPECT_TRUE(before("H360D", "H360Df"));
    EXPECT_TRUE(before("H360F", "H360FD"));
    // The two codes differ only in the case of the last letter. Ordinally 'D' (0x44) precedes 'd'
    // (0x64); an order that ignores case would treat them as equal.
    EXPECT_TRUE(before("H360FD", "H360Fd"));
    EXPECT_EQ(FindStatement(QStringLiteral("h225")), nullptr);
    EXPECT_EQ(FindStatement(QStringLiteral("H300+H310+H330")), nullptr); // the stored code has blanks
    EXPECT_NE(FindStatement(QStringLiteral("H302+H312+ H332")), nullptr);
    EXPECT_EQ(FindStatement(QStringLiteral("X100")), nullptr);
    EXPECT_EQ(FindStatement(QString()), nullptr);
    EXPECT_EQ(FindStatement(QStringLiteral("EUH")), nullptr);
}

TEST(GHSSaetze, TextsAreTheLawTextWithBreakMarks)
{
    const std::vector<LawRow> rows = LawTable();
    // 84 + 26 + 138 = 248, one law row for each table entry. Being fatal, it also stops the test
    // when the file could not be read.
    ASSERT_EQ(rows.size(), 248u);
    int compared = 0;
    for (const LawRow& row : rows) {
        SCOPED_TRACE(row.Code.toStdString());
        const TGHSSatz* entry = TableOf(row.Kind).FindByCode(row.Code);
        ASSERT_NE(entry, nullptr);
        if (PlaceholderCodes().contains(row.Code))
            continue;
        // Placeholder codes were skipped above because their table text keeps "%s" where
        // WithoutInsertions drops the insertion, so the two could not match.
        QString expected = row.Status == QLatin1String("missing") ? QString() : WithoutInsertions(row.Text);
        // The table has a soft hyphen after "Gas/" in this one statement. Unmarked removes only
        // the break mark, so the soft hyphen has to be added to the expected text.
        if (row.Code == QLatin1String("P261"))
            expected.replace(QStringLiteral("Gas/"), QStringLiteral("Gas/\u00AD"));
        EXPECT_EQ(Unmarked(entry->Text), expected);
        ++compared;
    }
    // 248 rows less the 23 placeholder codes. The count shows that the loop did not skip more than
    // it should.
    EXPECT_EQ(compared, 225);
}

TEST(GHSSaetze, MarkupRulesHoldForEveryText)
{
    int withParams = 0, empty = 0, marked = 0;
    // The casts give the braced list a single element type, which the range-based for needs in
    // order to deduce it.
    for (const TGHSSaetze* table :
         {static_cast<const TGHSSaetze*>(&HSaetze()), static_cast<const TGHSSaetze*>(&EUHSaetze()),
          static_cast<const TGHSSaetze*>(&PSaetze())}) {
        for (int i = 0; i < table->Count(); ++i) {
            const TGHSSatz* e = table->Items(i);
            SCOPED_TRACE(e->Code.toStdString());
            const bool placeholder = PlaceholderCodes().contains(e->Code);
            // P413 takes two values, a quantity and a temperature; the other placeholder codes
            // take one and the remaining codes none. The hints follow the same pattern, with Hint2
            // filled for P413 alone.
            EXPECT_EQ(e->ParamCount, placeholder ? (e->Code == QLatin1String("P413") ? 2 : 1) : 0);
            EXPECT_EQ(e->Hint1.isEmpty(), !placeholder);
            EXPECT_EQ(e->Hint2.isEmpty(), e->Code != QLatin1String("P413"));
            withParams += e->ParamCount > 0;
            if (!placeholder) {
                EXPECT_FALSE(e->Text.contains(QLatin1String("%s")));
            }
            if (e->Text.isEmpty()) {
                ++empty;
                EXPECT_TRUE(e->Code == QLatin1String("EUH030") || e->Code == QLatin1String("P304+P312"));
            }
            // These characters belong to the notation of the law text for insertions and optional
            // parts, and must not reach a label.
            for (const QChar c : {QChar(u'<'), QChar(u'>'), QChar(u'…'), QChar(u'['), QChar(u']')})
                EXPECT_FALSE(e->Text.contains(c)) << QString(c).toStdString();
            // The search resumes one character after each hit and ends when indexOf returns -1.
            for (qsizetype p = e->Text.indexOf(Mark); p >= 0; p = e->Text.indexOf(Mark, p + 1)) {
                ++marked;
                // Both bounds must hold before the neighbours at p - 1 and p + 1 are read. They
                // also rule out a mark at either end of a text; the letter check below rules out
                // two marks in a row.
                ASSERT_GT(p, 0);
                ASSERT_LT(p + 1, e->Text.size());
                EXPECT_TRUE(e->Text.at(p - 1).isLetter() && e->Text.at(p + 1).isLetter())
                    << e->Text.mid(p - 1, 3).toStdString();
            }
        }
    }
    EXPECT_EQ(withParams, 23);
    EXPECT_EQ(empty, 2);
    EXPECT_GT(marked, 1500);
    // Words of one syllable stay whole, words of more get marks.
    EXPECT_EQ(FindStatement(QStringLiteral("H202"))->Text,
              QString::fromUtf8("Ex¦plo¦siv; gro¦ße Ge¦fahr durch Split¦ter, Spreng- und Wurf¦stü¦cke."));
    // The three special characters.
    EXPECT_TRUE(FindStatement(QStringLiteral("P261"))->Text.contains(QString::fromUtf8("Gas/\u00ADNe")));
    // The no-break space keeps the number and its unit on one line.
    EXPECT_TRUE(FindStatement(QStringLiteral("P413"))->Text.contains(QString::fromUtf8("%s\u00A0°C")));
    // The line break is stored as line feed, then carriage return; code that looks for "\r\n" will
    // not find it here.
    EXPECT_TRUE(FindStatement(QStringLiteral("EUH207"))->Text.contains(QStringLiteral("ein¦hal¦ten.\n\rEnt¦hält %s")));
    EXPECT_EQ(FindStatement(QStringLiteral("P501"))->Hint1, QStringLiteral("Art der Entsorgung"));
    EXPECT_EQ(FindStatement(QStringLiteral("P413"))->Hint2, QStringLiteral("Maximale Lagertemperatur"));
}

// Counts plain occurrences of "%s" without printf's escape rule. In "%%ss" the hit starts at the
// second '%', so the result is 1, and "% s" does not count.
TEST(GHSSaetze, CountParamsSearchesOnAfterEachHit)
{
    EXPECT_EQ(TGHSSaetze::CountParams(QString()), 0);
    EXPECT_EQ(TGHSSaetze::CountParams(QStringLiteral("%s")), 1);
    EXPECT_EQ(TGHSSaetze::CountParams(QStringLiteral("%s%s x %s")), 3);
    EXPECT_EQ(TGHSSaetze::CountParams(QStringLiteral("%%ss")), 1);
    EXPECT_EQ(TGHSSaetze::CountParams(QStringLiteral("% s %d")), 0);
}

TEST(GHSSaetze, ExpandingReferences)
{
    const QString h225 = FindStatement(QStringLiteral("H225"))->Text;
    const QString h319 = FindStatement(QStringLiteral("H319"))->Text;
    const QString p378 = FindStatement(QStringLiteral("P378"))->Text;
    // Puts each value in place of the first "%s" still present; 2 is the length of that
    // placeholder. The text must hold at least as many placeholders as there are values.
    const auto filled = [](QString text, const QStringList& values) {
        for (const QString& v : values)
            text.replace(text.indexOf(QLatin1String("%s")), 2, v);
        return text;
    };
    struct Case {
        QString Input, Expected;
    };
    const Case cases[] = {
        {"Gefahr [H225]", "Gefahr " + h225},
        {"[H225]x[H319]", h225 + "x" + h319},
        {"[h225]", "[h225]"},
        {"[H 225]", "[H 225]"},
        {"[X100] [H225]", "[X100] " + h225},
        {"[H225 ohne Klammer", "[H225 ohne Klammer"},
        {"Text [H", "Text [H"},
        {"[H", "[H"},
        {"", ""},
        {"kein Verweis", "kein Verweis"},
        {"[P220]", QString::fromUtf8("Von Klei¦dung/brenn¦baren Ma¦teri¦alien fern¦halten/ent¦fernt la¦gern.")},
        {"[P220|Holz]",
         QString::fromUtf8("Von Klei¦dung/Holz/brenn¦baren Ma¦teri¦alien fern¦halten/ent¦fernt la¦gern.")},
        {"[P378]", filled(p378, {"???"})},
        {"[P378|Sand]", filled(p378, {"Sand"})},
        {"[P378|Sand|Wasser]", filled(p378, {"Sand"})},
        {"[P378|]", filled(p378, {"???"})},
        {"[P413|100|25]",
         QString::fromUtf8("Schüt¦tgut in Men¦gen von mehr als 100 kg bei Tem¦pera¦turen nicht "
                           "über 25\u00A0°C la¦gern.")},
        {"[P413||25]",
         QString::fromUtf8("Schüt¦tgut in Men¦gen von mehr als ??? kg bei Tem¦pera¦turen nicht "
                           "über 25\u00A0°C la¦gern.")},
        {"[P413|100]",
         QString::fromUtf8("Schüt¦tgut in Men¦gen von mehr als 100 kg bei Tem¦pera¦turen nicht "
                           "über ???\u00A0°C la¦gern.")},
        {"[EUH208|Nickel]", QString::fromUtf8("Ent¦hält Nickel. Kann al¦lerg¦ische Re¦ak¦ti¦on¦en her¦vor¦rufen.")},
        {"[E]", "[E]"},
        {"[EUH]", "[EUH]"},
        // A reference that cannot be expanded stays; a "[" inside it is tried again.
        {"[H[H225]", "[H" + h225},
        // An argument goes in as typed: format characters stay, and a "%s" in it takes the next argument.
        {"[P378|%d %n]", filled(p378, {"%d %n"})},
        {"[P378|a%sb|c]", filled(p378, {"acb"})},
        {"[P378|a%sb]", filled(p378, {"a???b"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandStatementRefs(c.Input), c.Expected) << c.Input.toStdString();
}

TEST(GHSSaetze, ReferenceAtTheCaret)
{
    // SelStart is a caret position counted from 0, but Start counts characters from 1 and Length
    // includes both brackets. In "[H225] [H319]" the second "[" has index 7, so the expected
    // result is 8 and 6. Letters lists the accepted first letters of a code; "HE" covers H and
    // EUH.
    struct Case {
        QString Text;
        int SelStart, SelLength;
        QString Letters;
        bool Found;
        int Start, Length;
    };
    const QString two = QStringLiteral("[H225] [H319]");
    const Case cases[] = {
        {two, 6, 0, "HE", false, 0, 0}, // after the first "]"
        {two, 7, 0, "HE", false, 0, 0}, // before the second "["
        {two, 1, 0, "HE", true, 1, 6},  // just after the first "["
        {two, 1, 0, "P", false, 0, 0},
        {two, 3, 0, "HE", true, 1, 6},
        {two, 5, 0, "HE", true, 1, 6},  // before the "]"
        {two, 0, 0, "HE", false, 0, 0}, // before the "[": no character before the caret
        {two, 9, 0, "HE", true, 8, 6},
        {two, 13, 0, "HE", false, 0, 0}, // at the end: no "]" after the caret
        {two, 0, 6, "HE", true, 1, 6},   // the whole reference selected
        {two, 7, 6, "HE", true, 8, 6},
        {two, 0, 13, "HE", false, 0, 0}, // both references selected
        {two, 2, 7, "HE", false, 0, 0},  // a selection holding "]" and "["
        {two, 2, 2, "HE", true, 1, 6},   // a selection inside the code
        {QStringLiteral("[P378|Sand] und"), 6, 0, "P", true, 1, 11},
        {QStringLiteral("[EUH208|Nickel]"), 4, 0, "HE", true, 1, 15},
        {QStringLiteral("[X100]"), 2, 0, "HEP", false, 0, 0},
        {QString(), 0, 0, "HE", false, 0, 0},
        {QStringLiteral("[H225"), 2, 0, "HE", false, 0, 0},
        {QStringLiteral("[]"), 1, 0, "HE", false, 0, 0},
        {QStringLiteral("[H225]"), 9, 0, "HE", false, 0, 0}, // a caret beyond the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2+%3").arg(c.Text).arg(c.SelStart).arg(c.SelLength).toStdString());
        // No expected start or length is negative, so a found reference whose outputs were never
        // set fails the comparison.
        int start = -1, length = -1;
        EXPECT_EQ(FindStatementRefAtCaret(c.Text, c.SelStart, c.SelLength, c.Letters, start, length), c.Found);
        // When nothing is found, the test makes no demand on the two outputs; the zeros in those
        // rows are only fillers.
        if (c.Found) {
            EXPECT_EQ(start, c.Start);
            EXPECT_EQ(length, c.Length);
        }
    }
}
