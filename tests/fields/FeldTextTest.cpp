// The text field: defaults and minimum size, the texts of the five modes, the inspector caption,
// the record with its 64-bit colour, the older records of versions 8, 12 and 14, the replacement
// of older rich-text-mode fields, the recording list, and a line break inside a cell of an
// imported text file as the label shows it.
#include "fields/FeldText.h"

#include "DelimitedSource.h"
#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "document/DocumentState.h"
#include "document/Felder.h"
#include "document/FieldSideData.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "fields/FeldMengenText.h"
#include "fields/FieldKinds.h"
#include "fields/barcode/BarCodeStuff.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <QBuffer>
#include <QDate>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::CountPixels;
using FieldTest::InstalledSheet;
using FieldTest::Painted;

namespace {

// Shared setup for the tests: it fills the global MediumData with medium 042 and five recordings,
// "Film 1" to "Film 5", and builds the entry catalogue through which data codes are resolved. The
// sheet and the version setting are members, so they exist before SetUp runs and outlive TearDown.
class FeldText : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFieldKinds();
        ClearMediumData();
        MediumData.Medium.Nummer = QStringLiteral("042");
        MediumData.Medium.Titel = QStringLiteral("Urlaub");
        MediumData.Count = 5;
        for (int i = 0; i < 5; ++i)
            MediumData.Aufn[size_t(i)].Titel = QStringLiteral("Film %1").arg(i + 1);
        // Only the recording at index 1 has the option, so the case for code 0xF208 in
        // TextOfEachMode asks for index 1.
        MediumData.Aufn[1].LongPlay = true;
        BuildDataIDCatalogue();
    }
    void TearDown() override
    {
        // The catalogue and MediumData are global and outlive the fixture. Without this reset the
        // next test in the process would still find medium 042 and its recordings.
        ClearDataIDCatalogue();
        ClearMediumData();
        MediumData.Medium = TMediumInfo();
    }
    InstalledSheet FSheet;
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    TLayoutBereich* Area() const { return FSheet.Area(); }

    // Reads a complete record as a document would: the tag 0xFF01 is consumed first, then the
    // field reads the rest. The position check catches a reader that takes fewer or more bytes
    // than the writer produced. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    static std::unique_ptr<TFeldText> ReadBack(const QByteArray& bytes)
    {
        auto f = std::make_unique<TFeldText>(nullptr, TGPPointF{}, nullptr);
        TReader r(bytes);
        EXPECT_EQ(r.ReadInteger(), 0xFF01);
        f->ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        return f;
    }
};

// The record of a text field of an older version (the minor version equal to the major one):
// mode, code, text and the list settings of the old layout.
QByteArray OldRecord(int version, int mode, int code, const QString& text, const QString& rtf)
{
    // The values are told apart by their order alone, so each write must stay in its place. Two
    // thresholds shape the record: from version 9 on it carries the rich text and the dash style,
    // from 13 on the line, fill and font as objects and a float margin. No tag is written here;
    // readList puts one in front where a list is read.
    return Written([&](TWriter& w) {
        DocTest::WriteOldCommon(w, version); // the older integer layout also from 13 on
        if (version >= 13) {
            w.WriteBoolean(true); // outline on, fill on, the line, the fill
            w.WriteBoolean(true);
            // This field only lends its line and fill objects so that they can write themselves.
            // The width 7 matches the one given to WriteOldLine below, so OlderRecords can expect
            // the same width for all versions.
            TFeldText sample(nullptr, TGPPointF{}, nullptr);
            sample.Line().Width = 7;
            sample.Fill().SetSolidColor(0xFF00FF00);
            sample.Line().WriteToWriter(w);
            sample.Fill().WriteToWriter(w);
        } else {
            DocTest::WriteOldLine(w, version, 1, 7);
            DocTest::WriteOldFill(w, version, 1);
        }
        w.WriteInteger(mode);
        w.WriteInteger(code);
        if (version >= 13) {
            TFontInfo font;
            font.SetName(QStringLiteral("Times New Roman"));
            font.Size = 14;
            font.WriteToWriter(w);
        } else {
            DocTest::WriteOldFont(w, QStringLiteral("Times New Roman"), 14, 0x0000FF, true);
        }
        DocTest::WriteOldEffectsAs(w, version);
        DocTest::WriteLayoutAs(w, version);
        // OlderRecords expects UseAreaFont() to be false after reading this value.
        w.WriteBoolean(false); // own font
        w.WriteString(text);
        if (version >= 9)
            w.WriteString(rtf);
        // The half in 12.5 would be lost in an integer, so the margin read back shows which of the
        // two branches the reader took.
        if (version >= 13)
            w.WriteFloat(12.5);
        else
            w.WriteInteger(12);
        w.WriteString(u"»Name«");
        w.WriteInteger(4);        // recordings listed
        w.WriteInteger(25);       // gap
        w.WriteBoolean(false);    // separator lines
        w.WriteInteger(3);        // line width
        // The old layout stores whole percent; 60 comes back as the LineLengthFactor 0.6.
        w.WriteInteger(60);       // line length in percent
        // The old value has no alpha byte. The reader has to supply an opaque one, so 0x00FF00 is
        // expected back as 0xFF00FF00.
        w.WriteInteger(0x00FF00); // green in the Windows layout
        if (version >= 9)
            w.WriteInteger(2);
    });
}

} // namespace

TEST_F(FeldText, Defaults)
{
    TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftText);
    EXPECT_EQ(f.GetTypeName(), "Textfeld");
    EXPECT_EQ(f.Mode(), tmConstant);
    // 0xF340 stands for "no source chosen". The same entry is what DataEntry() falls back to for a
    // code the catalogue does not hold.
    EXPECT_EQ(f.DataCode(), 0xF340);
    EXPECT_EQ(f.DataEntry().LongName, "Keine Daten-Quelle!");
    EXPECT_EQ(f.Margin(), 0) << "not the 10 of the text base";
    EXPECT_EQ(f.RecordingsListed, 0);
    EXPECT_EQ(f.Gap, 10);
    EXPECT_TRUE(f.SeparatorLines);
    EXPECT_EQ(f.LineWidth, 1);
    EXPECT_FLOAT_EQ(f.LineLengthFactor, 0.8f);
    EXPECT_EQ(f.LineColor, 0xFFFF0000u);
    EXPECT_EQ(f.LineDashStyle, 0);
    EXPECT_TRUE(f.UsesData());
    EXPECT_FALSE(f.IsRichTextMode());
    // The factory knows the text field through RegisterFieldKinds in SetUp. The cast gives null
    // both for a missing field and for one of another class.
    EXPECT_NE(dynamic_cast<TFeldText*>(CreateFieldOfType(ftText, nullptr).get()), nullptr);
    // Width and height have a lower limit of 100: a request for 50 is raised to 100, while 180 is
    // taken as it is.
    f.SetWidth(50);
    f.SetHeight(50);
    EXPECT_EQ(f.GetWidth(), 100);
    EXPECT_EQ(f.GetHeight(), 100);
    f.SetWidth(180);
    EXPECT_EQ(f.GetWidth(), 180);
}

TEST_F(FeldText, TextOfEachMode)
{
    const QString noSource = QStringLiteral("<? Daten-Quelle ?>");
    // The index counts recordings from zero, so index 2 gives "Film 3" and index 7 lies past the
    // five of the fixture. In the expected texts the question marks are escaped because two of
    // them followed by ">" form a trigraph, which some language modes turn into a brace.
    struct Case {
        int mode, code;
        QString text, dataText;
        int index;
        QString expected;
    } cases[] = {
        {0, 0xF102, {}, {}, 0, "042"},
        {0, 0xF201, {}, {}, 0, noSource}, // a recording entry in the cassette mode
        {0, 0xF110, {}, {}, 0, noSource},
        {1, 0xF201, {}, {}, 2, "Film 3"},
        {1, 0xF102, {}, {}, 0, noSource},                   // a cassette entry in the recording mode
        {1, 0xF208, {}, {}, 1, "LP (S)"},                   // a symbol entry shows its short name
        {1, 0x1234, {}, {}, 0, noSource},                   // a code the catalogue lacks
        {1, 0xF201, {}, {}, 7, ""},                         // beyond the recordings
        {2, 0xF340, {}, "Nr. »Nummer«", 0, "Nr. »Nummer«"}, // no serial-print records
        {3, 0xF340, "Hallo", {}, 0, "Hallo"},
        {3, 0xF340, "", {}, 0, "<?\?\?>"},
        {4, 0xF340, "x", {}, 0, "Mengentext"},
        {5, 0xF340, "x", {}, 0, "???"},
        {200, 0xF340, "x", {}, 0, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " code " << c.code);
        TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
        f.SetMode(std::uint8_t(c.mode));
        f.SetDataCode(c.code);
        f.SetText(c.text);
        f.SetDataText(c.dataText);
        EXPECT_EQ(f.GetText(c.index), c.expected);
    }
    // Every text goes through the AutoText expansion.
    TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
    // The pattern uses the German letters for day, month and year, so TT.MM.JJJJ corresponds to
    // Qt's dd.MM.yyyy.
    f.SetText(QStringLiteral("Heute {&TT.MM.JJJJ}"));
    EXPECT_EQ(f.GetText(0), "Heute " + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

TEST_F(FeldText, InspectorCaption)
{
    // The caption is the first line of the text, at most 25 characters long, with "..." added when
    // something was cut. Exactly 25 characters stay whole; 26 become the first 25 plus the dots.
    // An empty text shows the same placeholder as the label.
    const struct {
        QString text, expected;
    } cases[] = {
        {"kurz", "kurz"},
        {"erste\rzweite", "erste..."},
        {"\rzweite", "\rzweite"}, // a line break at the start does not cut
        {QString(25, 'a'), QString(25, 'a')},
        {QString(26, 'b'), QString(25, 'b') + "..."},
        {"", "<?\?\?>"},
    };
    for (const auto& c : cases) {
        TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
        f.SetText(c.text);
        EXPECT_EQ(f.GetContentText(), c.expected) << c.text.toStdString();
    }
}

TEST_F(FeldText, DataTextMakesTheLayoutMultiLine)
{
    TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
    // The flag follows the data text in both directions: a text with a line break sets it, and the
    // next text without one clears it again.
    f.SetDataText(QStringLiteral("a\rb"));
    EXPECT_TRUE(f.Layout().MultiLine);
    f.SetDataText(QStringLiteral("ab"));
    EXPECT_FALSE(f.Layout().MultiLine);
}

TEST_F(FeldText, AlignmentsWithTheText)
{
    TFeldText f(Area(), TGPPointF{200, 200}, nullptr);
    // With NewAlignment off, the horizontal calls are expected in OldHorzAlignment, where 1 is
    // centred and 2 is right. The vertical values run the same way: 0 top, 1 middle, 2 bottom.
    f.Layout().NewAlignment = false;
    f.AlignRight(true);
    EXPECT_EQ(f.Layout().OldHorzAlignment, 2);
    f.AlignLeft(false);
    EXPECT_EQ(f.Layout().OldHorzAlignment, 2) << "without the text only the field moves";
    f.AlignHCenter(true);
    EXPECT_EQ(f.Layout().OldHorzAlignment, 1);
    f.AlignBottom(true);
    EXPECT_EQ(f.Layout().VertAlignment, 2);
    f.AlignTop(true);
    EXPECT_EQ(f.Layout().VertAlignment, 0);
    f.AlignVCenter(true);
    EXPECT_EQ(f.Layout().VertAlignment, 1);
}

TEST_F(FeldText, RecordRoundTripsWithTheColourAs64Bits)
{
    // The settings differ from the defaults, so a value that is skipped on writing or reading
    // shows up. The fractions 12.5, 2.5 and 0.5 are exact in binary and can be compared without a
    // tolerance.
    TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
    f.SetMode(tmRecordings);
    f.SetDataCode(0xF201);
    f.SetText(QStringLiteral("Text"));
    f.SetDataText(QStringLiteral("»Titel«"));
    f.RecordingsListed = 3;
    f.Gap = 12.5f;
    f.SeparatorLines = false;
    f.LineWidth = 2.5f;
    f.LineLengthFactor = 0.5f;
    f.LineDashStyle = 3;
    const QByteArray bytes = Record(f);
    // 0x13 marks a 64-bit integer and the eight bytes follow with the lowest first. Taken as a
    // signed 32-bit number, 0xFFFF0000 would be negative and the upper four bytes would not be
    // zero. The length 9 is given explicitly because the literal contains zero bytes, at which the
    // array would otherwise end.
    EXPECT_TRUE(bytes.contains(QByteArray("\x13\x00\x00\xFF\xFF\x00\x00\x00\x00", 9)))
        << "0xFFFF0000 zero-extended to 64 bits";
    const auto g = ReadBack(bytes);
    EXPECT_EQ(g->Mode(), tmRecordings);
    EXPECT_EQ(g->DataCode(), 0xF201);
    EXPECT_EQ(g->Text(), "Text");
    EXPECT_EQ(g->DataText(), "»Titel«");
    EXPECT_EQ(g->RecordingsListed, 3);
    EXPECT_EQ(g->Gap, 12.5f);
    EXPECT_FALSE(g->SeparatorLines);
    EXPECT_EQ(g->LineColor, 0xFFFF0000u);
    EXPECT_EQ(g->LineDashStyle, 3);
    // Comparing the whole record also covers settings not checked one by one above, such as the
    // line width and the length factor.
    EXPECT_EQ(Record(*g), bytes);
    // A copy carries every setting.
    TFeldText copy(nullptr, TGPPointF{}, nullptr);
    copy.Assign(*g);
    EXPECT_EQ(Record(copy), bytes);
}

TEST_F(FeldText, CodesTheCatalogueLacksAreKept)
{
    TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
    f.SetMode(tmCassette);
    f.SetDataCode(0xF999);
    // The lookup falls back to the "no source" entry, but the code itself stays in the field.
    // Writing the fallback's code instead would lose the user's choice as soon as a document is
    // saved without its catalogue.
    EXPECT_EQ(f.DataEntry().Code, 0xF340);
    EXPECT_EQ(ReadBack(Record(f))->DataCode(), 0xF999) << "a document read without the catalogue loses nothing";
}

TEST_F(FeldText, OlderRecords)
{
    // One version from each side of the thresholds in OldRecord: 8 lies below both, 12 has the
    // rich text but still the integer layout, and 14 lies above both.
    for (int version : {8, 12, 14}) {
        SCOPED_TRACE(version);
        // The reader chooses the layout by this setting, so it has to be in force before
        // ReadFromReader runs.
        ReadVersions v(version, version);
        const QByteArray bytes =
            OldRecord(version, 1, 0xF201, QStringLiteral("alt"), QStringLiteral("{\\rtf1 x\\par}"));
        TFeldText f(nullptr, TGPPointF{}, nullptr);
        TReader r(bytes);
        // OldRecord writes no tag, so the field reads from the first byte, unlike in ReadBack.
        f.ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        EXPECT_EQ(f.GetX(), 100) << "the older integer common record";
        EXPECT_EQ(f.GetY(), 80);
        EXPECT_EQ(f.GetWidth(), 240);
        EXPECT_EQ(f.GetHeight(), 120);
        EXPECT_TRUE(f.OutlineOn());
        EXPECT_EQ(f.Line().Width, 7);
        EXPECT_EQ(f.Mode(), tmRecordings);
        EXPECT_EQ(f.DataCode(), 0xF201);
        EXPECT_EQ(f.OwnFont().GetName(), "Times New Roman");
        EXPECT_FALSE(f.UseAreaFont());
        EXPECT_EQ(f.Text(), "alt");
        EXPECT_EQ(f.OldRichText(), version >= 9 ? "{\\rtf1 x\\par}" : "") << "no rich text before version 9";
        EXPECT_EQ(f.Margin(), version >= 13 ? 12.5f : 12.0f) << "an integer margin below 13";
        EXPECT_EQ(f.DataText(), "»Name«");
        EXPECT_EQ(f.RecordingsListed, 4);
        EXPECT_EQ(f.Gap, 25);
        EXPECT_FALSE(f.SeparatorLines);
        EXPECT_EQ(f.LineWidth, 3);
        EXPECT_FLOAT_EQ(f.LineLengthFactor, 0.6f);
        EXPECT_EQ(f.LineColor, 0xFF00FF00u);
        EXPECT_EQ(f.LineDashStyle, version >= 9 ? 2 : 0) << "dash style 0 before version 9";
        // Written again in the current layout, it reads back the same.
        ReadVersions now(ProgMajorVersion, ProgMinorVersion);
        // Writes the field in the current layout, reads that back and writes it once more. Equal
        // bytes mean that nothing taken over from the old record changes on the second pass.
        const QByteArray current = Record(f);
        EXPECT_EQ(Record(*ReadBack(current)), current);
        EXPECT_FALSE(current.contains("rtf1")) << "the old rich text is never written";
    }
}

TEST_F(FeldText, OldRichTextModeBecomesARichTextField)
{
    // Reads the record as the only field of a list, since the replacement shows in the field the
    // list holds afterwards. The count and the tag are put in front of the record. The result is a
    // clone because the list is local and goes when the lambda returns; if the list does not hold
    // exactly one field, the result is null and the caller's ASSERT stops the test.
    auto readList = [](const QByteArray& record, int major, int minor) {
        ReadVersions v(major, minor);
        const QByteArray bytes = Written([&](TWriter& w) {
                                     w.WriteInteger(1);
                                     w.WriteInteger(0xFF01);
                                 })
            + record;
        TFelder list;
        TReader r(bytes);
        list.ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        return list.GetCount() == 1 ? CloneField(*list.GetItem(0)) : nullptr;
    };
    // Version 12: the stored RTF, the same place, frame and fill, the layout's vertical alignment.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Hallo\\par}");
    const auto old = readList(OldRecord(12, 4, 0xF340, QString(), rtf), 12, 12);
    // The cast pointer does not own the field. The clone in "old" must live as long as "rich" is
    // used.
    const auto* rich = dynamic_cast<const TFeldMengenText*>(old.get());
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->GetType(), ftMengenText);
    EXPECT_EQ(rich->RTF(), rtf);
    EXPECT_EQ(rich->GetX(), 100);
    EXPECT_EQ(rich->GetY(), 80);
    EXPECT_EQ(rich->GetWidth(), 240);
    EXPECT_EQ(rich->GetHeight(), 120);
    EXPECT_TRUE(rich->OutlineOn());
    EXPECT_EQ(rich->Line().Width, 7);
    EXPECT_TRUE(rich->HasFill());
    EXPECT_EQ(rich->VertAlignment(), 1) << "the layout's vertical alignment (WriteLayoutAs: middle)";

    // Minor 18: the current record carries no RTF, so the rich text is empty.
    TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
    f.SetMode(tmRichText);
    f.Layout().VertAlignment = 2;
    // readList writes the tag itself, so the one from Record has to go or it would be read as the
    // start of the field's data.
    QByteArray record = Record(f).mid(5); // without the tag (0x04 and four bytes)
    // Written by hand because Record only produces the current layout. As in OldRecord, the order
    // of the values is the format. The position comes from WriteCommonRecordAs, which is why X is
    // expected as 100 below although f itself stands at 10.
    const QByteArray minor18 = Written([&](TWriter& w) {
        DocTest::WriteCommonRecordAs(w, 18);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        f.Line().WriteToWriter(w);
        f.Fill().WriteToWriter(w);
        f.OwnFont().WriteToWriter(w);
        w.WriteBoolean(true);
        DocTest::WriteOldEffectsAs(w, 18);
        w.WriteString(u"");
        w.WriteFloat(0);
        DocTest::WriteLayoutAs(w, 18);
        w.WriteInteger(tmRichText);
        w.WriteInteger(0xF340);
        w.WriteString(u"");
        w.WriteInteger(0);
        w.WriteFloat(10);
        w.WriteBoolean(true);
        w.WriteFloat(1);
        w.WriteFloat(0.8);
        // The cast keeps the colour positive, as 4294901760, so it is stored in the same widened
        // form as in the current record.
        w.WriteInteger(qint64(0xFFFF0000u));
        w.WriteInteger(0);
    });
    const auto converted = readList(minor18, 18, 18);
    const auto* empty = dynamic_cast<const TFeldMengenText*>(converted.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->RTF(), "");
    EXPECT_EQ(empty->GetX(), 100);
    // From minor 20 on the field stays a text field.
    const auto kept = readList(record, ProgMajorVersion, ProgMinorVersion);
    // The mode is the same rich-text mode as in the two cases above; only the version differs, so
    // the version alone decides about the replacement.
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetType(), ftText);
}

TEST_F(FeldText, RecordingList)
{
    // With five recordings present, 3 lists three, 0 lists all of them and 9 is limited to five.
    // Separator lines stand only between rows, so there is one fewer than there are rows.
    struct Case {
        int listed, rows, lines;
    } cases[] = {{3, 3, 2}, {0, 5, 4}, {9, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        TFeldText f(Area(), TGPPointF{0, 0}, nullptr);
        f.SetLeft(0);
        f.SetTop(0);
        f.SetWidth(300);
        f.SetHeight(280);
        f.SetMode(tmRecordings);
        f.SetDataCode(0xF201);
        f.RecordingsListed = c.listed;
        f.Layout().VertAlignment = 0;
        f.LineWidth = 3;
        const QImage img = Painted(f, 320, 300);
        EXPECT_EQ(f.LastListRows(), c.rows);
        EXPECT_EQ(f.LastListLines(), c.lines);
        // At the default factor of 0.8 a line in a field 300 wide is about 240 long, and at width
        // 3 it covers roughly 720 pixels. Asking for more than 150 per line leaves room for
        // smoothed edges but still fails when lines are missing altogether.
        const int reddish = CountPixels(img, TGPRectF{0, 0, 320, 300},
                                        [&](unsigned p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; });
        EXPECT_GT(reddish, c.lines * 150) << "the separator lines are drawn in their colour";
    }
    // One recording listed draws the first as glyph text, not as a list.
    TFeldText one(Area(), TGPPointF{0, 0}, nullptr);
    one.SetWidth(300);
    one.SetHeight(200);
    one.SetMode(tmRecordings);
    one.SetDataCode(0xF201);
    // With a single recording the field takes the ordinary text path: the list counters stay at
    // zero and glyph outlines exist instead.
    one.RecordingsListed = 1;
    Painted(one, 320, 300);
    EXPECT_EQ(one.LastListRows(), 0);
    EXPECT_TRUE(one.HasGlyphPaths());
}

TEST_F(FeldText, RecordingListHasTheLabelsSizeInTheWindowAsOnPaper)
{
    TFeldText f(Area(), TGPPointF{0, 0}, nullptr);
    f.SetLeft(0);
    f.SetTop(0);
    f.SetWidth(600);
    f.SetHeight(400);
    f.SetMode(tmRecordings);
    f.SetDataCode(0xF201);
    // The red separator lines have a qGray value of 87 and would pass the "dark" test below. They
    // are off so that the ink bounds measure the text alone.
    f.SeparatorLines = false;
    f.Layout().VertAlignment = 0;
    auto dark = [](unsigned p) { return qGray(p) < 128; };
    const QImage window = Painted(f, 620, 420);
    // Each paint sets the row count anew, so the window's value must be saved before the field is
    // painted on paper.
    const int windowRows = f.LastListRows();
    const QImage paper = FieldTest::PaintedOnPaper(f, 620, 420);
    EXPECT_EQ(windowRows, f.LastListRows());
    const QRect a = FieldTest::InkBounds(window, dark), b = FieldTest::InkBounds(paper, dark);
    // Two empty pictures would agree in size, so the comparison only counts once there is ink.
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NEAR(a.height(), b.height(), 2);
    EXPECT_NEAR(a.width(), b.width(), 3);
    // One row is at least the font's em of the label (in tenths of a millimetre) high.
    EXPECT_GT(a.height() / std::max(windowRows, 1), f.GetFont().Size * 254 / 72 * 0.8);
}

TEST_F(FeldText, ListRowsTallerThanTheFieldStartAtTheTop)
{
    // Five rows do not fit into a height of 100. With middle alignment (1), plain centring would
    // put the start of the block above the field's edge and cut off the first row, so both
    // alignments must give the same start.
    for (int alignment : {0, 1}) {
        TFeldText f(Area(), TGPPointF{0, 0}, nullptr);
        f.SetLeft(0);
        f.SetTop(0);
        f.SetWidth(300);
        f.SetHeight(100);
        f.SetMode(tmRecordings);
        f.SetDataCode(0xF201);
        f.SeparatorLines = false;
        f.Layout().VertAlignment = alignment;
        const QImage img = Painted(f, 320, 300);
        // Ink in the top tenth of the field: the first row starts at the top either way.
        const int top = CountPixels(img, TGPRectF{0, 0, 300, 12}, [](unsigned p) { return qGray(p) < 128; });
        EXPECT_GT(top, 0) << alignment;
        EXPECT_GE(f.LastListRows(), 1) << "the first row is drawn even when it does not fit";
    }
}

TEST_F(FeldText, FieldBackgroundIsPaintedByTheTextEffects)
{
    TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_TRUE(f.PaintsArea());
    // With this fill kind the text effects paint the background. If PaintsArea() stayed true, the
    // field would paint its area as well.
    f.Effects().FillKind = tfFieldBackground;
    EXPECT_FALSE(f.PaintsArea());
    ASSERT_TRUE(bool(f.Effects().BackgroundPainter)) << "the area is handed to the effects";
    TFeldText copy(nullptr, TGPPointF{}, nullptr);
    // The copy must come to the same answer from the copied effects, without the fill kind being
    // set on it again.
    copy.Assign(f);
    EXPECT_FALSE(copy.PaintsArea());
}

TEST_F(FeldText, SymbolRowsAndRatings)
{
    // Counts the pixel rows that contain at least one dark pixel, which gives the height covered
    // by ink without regard to its width.
    const auto inkRows = [](const QImage& img, int width) {
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            rows +=
                CountPixels(img, TGPRectF{0, float(y), float(width), 1}, [](unsigned p) { return qGray(p) < 160; }) > 0;
        return rows;
    };
    // Ratings draw as the symbols of the symbol face, not as the letters of the stored codes.
    MediumData.Aufn[0].Wertung = 1;
    MediumData.Aufn[1].Wertung = 3;
    // Lowers the fixture's five recordings to two, so the unlimited list below has exactly two
    // rows.
    MediumData.Count = 2;
    TFeldText f(Area(), TGPPointF{0, 0}, nullptr);
    f.SetLeft(0);
    f.SetTop(0);
    f.SetWidth(300);
    f.SetHeight(200);
    f.SetMode(tmRecordings);
    f.SetDataCode(RatingDataCode);
    f.SeparatorLines = false;
    f.Layout().VertAlignment = 0;
    // The stored code for rating 1 is an ordinary letter. It turns into a symbol only through the
    // face it is drawn with, so the text alone cannot show whether the drawing is right.
    EXPECT_EQ(f.GetText(0), "L");
    const QImage rated = Painted(f, 320, 220);
    EXPECT_EQ(f.LastListRows(), 2);
    EXPECT_GT(inkRows(rated, 300), 10) << "the symbols are drawn";
    // The letter "L" drawn plainly looks different from its symbol.
    MediumData.Aufn[1].Wertung = 0;
    // The title entry now puts the same letter "L" into the first row. The text of both pictures
    // is equal there, so a difference in the top strip can only come from the face.
    f.SetDataCode(0xF201);
    MediumData.Aufn[0].Titel = QStringLiteral("L");
    MediumData.Aufn[1].Titel = QString();
    const QImage plain = Painted(f, 320, 220);
    EXPECT_NE(rated.copy(0, 0, 300, 40), plain.copy(0, 0, 300, 40));

    // A symbol entry draws the recording's option symbol where the recording has the option.
    // Blue on white; the white of its corner is keyed out.
    QImage symbol(16, 16, QImage::Format_ARGB32);
    symbol.fill(Qt::white);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x)
            symbol.setPixel(x, y, qRgb(0, 0, 255));
    // The symbol table is global. It is emptied again right after the paint, before the checks, so
    // the made-up symbol does not reach other tests.
    OptionSymbols.BuiltIn[osLongPlay] = symbol;
    MediumData.Aufn[0].LongPlay = false;
    MediumData.Aufn[1].LongPlay = true;
    f.SetDataCode(0xF208);
    const QImage symbols = Painted(f, 320, 220);
    OptionSymbols.BuiltIn[osLongPlay] = QImage();
    EXPECT_EQ(f.LastListRows(), 2);
    // The square runs from 2 to 13 in both directions, which makes 144 blue pixels in the source.
    // The limit of 50 leaves room for scaling and smoothing.
    const int blue = CountPixels(symbols, TGPRectF{0, 0, 320, 220},
                                 [](unsigned p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; });
    EXPECT_GT(blue, 50) << "one symbol, for the second recording";
    // Pure blue is dark as well, with a qGray value of 39, so the second condition takes it out.
    // What remains would be dark text, such as the short name "LP (S)" that GetText gives for this
    // entry.
    EXPECT_EQ(
        CountPixels(symbols, TGPRectF{0, 0, 320, 220}, [](unsigned p) { return qGray(p) < 100 && qBlue(p) < 150; }), 0)
        << "no text rows";
}

// A quoted cell of a semicolon-separated file that holds a line break: the file is read as every
// layout reads its source, record 12 of 30 is the current one, and the label shows its values.
// The text field takes the line break as its own (drawn exactly as the same text typed in two
// lines), the barcode field as one blank in its line and in its bars.
TEST_F(FeldText, LineBreakInAQuotedCellReachesTheLabel)
{
    // Whatever form the break has in the file, the text field is expected to hold CR LF. Two
    // breaks in a row stay two in the text field but shrink to a single blank in the barcode.
    const struct {
        const char* what;
        QByteArray lineEnd;   // of the file's lines
        QByteArray cellBreak; // inside the two quoted cells
        QString text;         // the text field's text
        QString code;         // the barcode's line and bars
    } cases[] = {
        {"LF in a file of LF lines", "\n", "\n", "Kühl lagern\r\nnach Anbruch 3 Tage", "L 12 B 7"},
        {"CR LF in a file of CR LF lines", "\r\n", "\r\n", "Kühl lagern\r\nnach Anbruch 3 Tage", "L 12 B 7"},
        {"CR in a file of CR LF lines", "\r\n", "\r", "Kühl lagern\r\nnach Anbruch 3 Tage", "L 12 B 7"},
        {"an empty line inside the cell", "\n", "\n\n", "Kühl lagern\r\n\r\nnach Anbruch 3 Tage", "L 12 B 7"},
    };
    // Counts text lines as bands of inked pixel rows separated by blank ones: a band is counted at
    // the row where ink begins after a blank row. An empty line in the text adds no band, so the
    // last case gives two as well.
    const auto inkBands = [](const QImage& img) {
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < img.height(); ++y) {
            const bool ink = CountPixels(img, TGPRectF{0, float(y), float(img.width()), 1},
                                         [](unsigned p) { return qGray(p) < 128; })
                > 0;
            bands += ink && !inBand;
            inBand = ink;
        }
        return bands;
    };
    // The imported and the typed field need identical bounds, as their pictures are compared pixel
    // by pixel.
    const auto place = [](TFeldBasis& f) {
        f.SetLeft(10);
        f.SetTop(10);
        f.SetWidth(900);
        f.SetHeight(300);
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = "Nr;Hinweis;Charge" + c.lineEnd;
        for (int r = 1; r <= 30; ++r) {
            if (r == 12)
                bytes += "12;\"Kühl lagern" + c.cellBreak + "nach Anbruch 3 Tage\";\"L 12" + c.cellBreak + "B 7\"";
            else
                bytes += QByteArray::number(r) + ";Trocken lagern;L " + QByteArray::number(r);
            bytes += c.lineEnd;
        }
        const QString file = dir.filePath(QStringLiteral("hinweise.csv"));
        // Each case reuses the file name, so the old content has to be truncated away.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
        // Closing writes out what is still buffered; the loader opens the file by its name and
        // would otherwise find it incomplete.
        out.close();

        // The destructor ends the serial print even when one of the ASSERTs below leaves the test
        // early. The fields are declared later and are therefore destroyed before the source ends.
        const struct TRunningSource {
            TRunningSource() { TWK_SeriendruckStart(); }
            ~TRunningSource() { TWK_SeriendruckEnd(); }
        } running;
        TSeriendruckInfo& source = *SeriendruckInfo;
        ASSERT_TRUE(TestSupport::LoadDelimitedSource(source, file, {"Nr", "Hinweis", "Charge"}));
        // The header line does not count as a record, and the break inside the quoted cells must
        // not split record 12 in two.
        ASSERT_EQ(source.GetRecordCount(), 30);
        // Positions count from zero, so 11 is the record whose first cell reads "12".
        source.SetCurrentPos(11);
        source.ShowFieldNames = false;
        EXPECT_EQ(source.GetCell(11, 0), "12");

        TFeldText field(Area(), TGPPointF{0, 0}, nullptr);
        place(field);
        field.SetMode(tmSerialData);
        field.SetDataText(QStringLiteral("»Hinweis«"));
        EXPECT_EQ(field.GetText(0), c.text);
        // The caption stops at the first line break, here after 11 characters and so well before
        // the limit of 25.
        EXPECT_EQ(field.GetContentText(), "Kühl lagern...");
        const QImage drawn = Painted(field, 920, 320);
        // The same text typed into the field in its lines.
        TFeldText typed(Area(), TGPPointF{0, 0}, nullptr);
        place(typed);
        typed.SetMode(tmConstant);
        typed.SetText(c.text);
        const QImage typedDrawn = Painted(typed, 920, 320);
        // Without this check the comparison below would also hold if both fields ran the words
        // together in one line.
        EXPECT_EQ(inkBands(typedDrawn), 2) << "the words stand in two lines";
        EXPECT_EQ(TestSupport::CompareImages(drawn, typedDrawn, 0).differingPixels, 0);

        TFeldStrichcode barcode(Area(), TGPPointF{0, 0}, nullptr);
        place(barcode);
        // Code set B covers the printable characters but no control characters, so a line break
        // could not be encoded as it stands, while a blank can.
        barcode.BarcodeKind = bkCode128B;
        barcode.CodeText = QStringLiteral("»Charge«");
        EXPECT_EQ(barcode.DisplayText(), c.code);
        EXPECT_EQ(barcode.EncodedText(barcode.DisplayText()), c.code);
        const QImage code = Painted(barcode, 920, 320);
        EXPECT_EQ(barcode.LastLineText(), c.code);
        // The error box is red; a text that cannot be encoded would leave red pixels here.
        EXPECT_EQ(CountPixels(code, TGPRectF{0, 0, 920, 320},
                              [](unsigned p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }),
                  0)
            << "no error box";
    }
}

// Glyphs laid out on a PDF page stay unmerged (the page draws them as text); the next paint on a
// screen lays them out anew, merging the glyphs that overlap (the letters are pushed onto each
// other), and keeps exactly the figure a screen paint from scratch makes.
TEST_F(FeldText, GlyphsLaidOutForAPdfPageAreLaidOutAnewForTheScreen)
{
    // The type byte also carries flags, such as the one that closes a figure, so the kind of point
    // has to be masked out before it is compared.
    auto hasCurves = [](const TGPGraphicsPath& path) {
        for (std::uint8_t t : path.Types())
            if ((t & PathPointType::TypeMask) == PathPointType::Bezier)
                return true;
        return false;
    };
    auto figures = [](const TGPGraphicsPath& path) {
        // Every contour begins with one start point, so counting those counts the contours.
        int n = 0;
        for (std::uint8_t t : path.Types())
            n += (t & PathPointType::TypeMask) == PathPointType::Start;
        return n;
    };
    auto same = [](const TGPGraphicsPath& a, const TGPGraphicsPath& b) {
        return a.Types() == b.Types() && a.Points() == b.Points();
    };
    TFeldText f(Area(), TGPPointF{10, 10}, nullptr);
    f.SetBoundsWidth(600);
    f.SetBoundsHeight(200);
    f.SetText(QStringLiteral("Tafelwerk"));
    // Each letter pushed back onto the one before.
    f.Effects().OffsetChars = true;
    f.Effects().CharOffsets.clear();
    // The shift grows by 12 with each letter, from 0 for the first to -96 for the ninth, so every
    // letter moves 12 closer to the one before it and neighbours overlap.
    for (int i = 0; i < 9; ++i)
        f.Effects().CharOffsets.push_back(TGPPointF{-12.0f * float(i), 0});
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        // 254 dots per inch are ten per millimetre, so one device dot equals the label's unit of a
        // tenth of a millimetre.
        writer.setResolution(254);
        TPagedPrintTarget target(&writer);
        auto g = TMyGraphics::CreatePrinter(target, false);
        f.Paint(*g);
    }
    ASSERT_TRUE(f.HasGlyphPaths());
    EXPECT_TRUE(f.TextOutline().IsGlyphText());
    EXPECT_TRUE(hasCurves(f.TextOutline())) << "the glyphs as read";
    // T, f, l, w, r and k have one contour each, while a and both e have a second one for the
    // hole: 6 + 3 * 2 = 12. Merging the overlaps would change this number.
    EXPECT_EQ(figures(f.TextOutline()), 12) << "every contour of the nine letters, unmerged";
    // A copy is needed because the next paint replaces the field's own outline.
    const TGPGraphicsPath onPage(f.TextOutline());

    const QImage screen = FieldTest::Painted(f, 700, 300);
    const TGPGraphicsPath onScreen(f.TextOutline());
    EXPECT_FALSE(same(onScreen, onPage)) << "laid out anew: the overlapping letters merged";
    EXPECT_NE(figures(onScreen), 12);
    EXPECT_TRUE(onScreen.IsGlyphText()) << "still the glyphs' area, so a print can keep it";
    // Drops the kept layout so that the following paint starts from nothing. Its picture and
    // outline are the reference for what the paint after the PDF page should have left.
    f.ResetTextCache();
    EXPECT_EQ(FieldTest::Painted(f, 700, 300), screen) << "the same pixels as a paint from scratch";
    EXPECT_TRUE(same(f.TextOutline(), onScreen)) << "and the same figure";
}
