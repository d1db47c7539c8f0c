// The rich text field: defaults, the record with the older alignment codes, copying, the content
// rectangle inside margin and outline, and drawing.
#include "fields/FeldMengenText.h"

#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "PixelHelpers.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "document/FieldSideData.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"

#include <gtest/gtest.h>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::CountPixels;
using FieldTest::InstalledSheet;
using FieldTest::Painted;

namespace {

// Registers the field kinds before each test, so that CreateFieldOfType can build the field by its
// type. FVersions names the program's own version as the one read from; a test that plays an older
// file makes another ReadVersions in a narrower scope.
class FeldMengenText : public ::testing::Test {
protected:
    void SetUp() override { RegisterFieldKinds(); }
    InstalledSheet FSheet;
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    TLayoutBereich* Area() const { return FSheet.Area(); }

    // Takes the tag off first, because ReadFromReader starts behind it. The position check catches
    // a reader that takes too few or too many bytes. Both checks are non-fatal, so the field comes
    // back even from a wrong record.
    static std::unique_ptr<TFeldMengenText> ReadBack(const QByteArray& bytes)
    {
        auto f = std::make_unique<TFeldMengenText>(nullptr, TGPPointF{}, nullptr);
        TReader r(bytes);
        EXPECT_EQ(r.ReadInteger(), 0xFF11);
        f->ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        return f;
    }
};

bool Inked(unsigned p)
{
    return qGray(p) < 128;
}

} // namespace

TEST_F(FeldMengenText, Defaults)
{
    TFeldMengenText f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftMengenText);
    EXPECT_EQ(f.GetTypeName(), "Mengentextfeld");
    EXPECT_EQ(f.RTF(),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Arial;}}\\viewkind4\\uc1"
              "\\pard\\f0\\fs20\\par}");
    EXPECT_EQ(f.Margin(), 0);
    EXPECT_EQ(f.VertAlignment(), 0);
    EXPECT_FALSE(f.HasFill());
    EXPECT_FALSE(f.OutlineOn());
    EXPECT_NE(dynamic_cast<TFeldMengenText*>(CreateFieldOfType(ftMengenText, nullptr).get()), nullptr);
    // A new field draws nothing visible.
    f.SetLeft(0);
    f.SetTop(0);
    f.SetWidth(200);
    f.SetHeight(100);
    const QImage img = Painted(f, 240, 140);
    // The image is larger than the field, 240 x 140 against 200 x 100, so ink spilling over the
    // right or lower edge would count too. The limit of 250 lets even pale grey count, not just
    // dark pixels.
    EXPECT_EQ(CountPixels(img, TGPRectF{0, 0, 240, 140}, [](unsigned p) { return qGray(p) < 250; }), 0);
}

TEST_F(FeldMengenText, RecordRoundTrips)
{
    TFeldMengenText f(Area(), TGPPointF{10, 10}, nullptr);
    f.SetRTF(QStringLiteral("{\\rtf1\\ansi Fett\\b x\\par}"));
    f.SetVertAlignment(2);
    f.SetInnerMargin(7.5f);
    const QByteArray bytes = Record(f);
    const auto g = ReadBack(bytes);
    EXPECT_EQ(g->RTF(), f.RTF());
    EXPECT_EQ(g->VertAlignment(), 2);
    EXPECT_EQ(g->Margin(), 7.5f);
    // Comparing the written bytes also covers what no getter is asked for here, such as the line
    // and the fill.
    EXPECT_EQ(Record(*g), bytes);
    TFeldMengenText copy(nullptr, TGPPointF{}, nullptr);
    copy.Assign(*g);
    EXPECT_EQ(Record(copy), bytes);
}

TEST_F(FeldMengenText, OlderAlignmentCodes)
{
    // Worked through: under 21, 0x81 & 0x7F gives 1, while 5 stays 5 and is out of range, so it
    // becomes 0. Under 22 the whole number counts: 0x81 is 129 and falls back to 0, as does -1.
    const struct {
        int minor;
        qint64 stored;
        int expected;
    } cases[] = {
        {21, 1, 1}, {21, 2, 2}, {21, 0x81, 1}, // below 22 the low 7 bits count
        {21, 5, 0}, {22, 2, 2}, {22, 0x81, 0}, {22, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minor << " " << c.stored);
        TFeldMengenText f(Area(), TGPPointF{10, 10}, nullptr);
        ReadVersions v(ProgMajorVersion, c.minor);
        // The record is built by hand without the tag, as ReadFromReader is called directly. The
        // order must match the reader's: common part, two flags, line, fill, text, margin and,
        // last, the alignment code.
        const QByteArray bytes = Written([&](TWriter& w) {
            DocTest::WriteCommonRecordAs(w, c.minor);
            w.WriteBoolean(false);
            w.WriteBoolean(false);
            f.Line().WriteToWriter(w);
            f.Fill().WriteToWriter(w);
            w.WriteString(u"{\\rtf1 a\\par}");
            w.WriteFloat(3);
            w.WriteInteger(c.stored);
        });
        TReader r(bytes);
        f.ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        EXPECT_EQ(f.VertAlignment(), c.expected);
    }
}

TEST_F(FeldMengenText, TextStartsInsideMarginAndOutline)
{
    TFeldMengenText f(Area(), TGPPointF{10, 10}, nullptr);
    f.SetOutlineOn(true);
    f.Line().Width = 5;
    f.SetInnerMargin(10);
    TGPRectF r{0, 0, 200, 100};
    // The rectangle is narrowed in place: outline 5 plus margin 10 makes 15 on each side, so the
    // width is 200 - 30 = 170 and the height 100 - 30 = 70.
    f.GetContentRect(r);
    EXPECT_EQ(r.X, 15);
    EXPECT_EQ(r.Y, 15);
    EXPECT_EQ(r.Width, 170);
    EXPECT_EQ(r.Height, 70);

    // Drawn: a black bar of full-block characters starts 15 inside the field.
    f.SetOutlineOn(false);
    // With the outline off, the margin alone makes up the 15, and no dark outline pixels disturb
    // the counts below.
    f.SetInnerMargin(15);
    f.SetLeft(0);
    f.SetTop(0);
    f.SetWidth(300);
    f.SetHeight(150);
    f.SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 XXXX\\par}"));
    const QImage img = Painted(f, 320, 200);
    EXPECT_EQ(CountPixels(img, TGPRectF{0, 0, 14, 150}, Dark), 0) << "nothing left of the margin";
    EXPECT_EQ(CountPixels(img, TGPRectF{0, 0, 300, 14}, Dark), 0) << "nothing above the margin";
    EXPECT_GT(CountPixels(img, TGPRectF{15, 15, 120, 40}, Dark), 50) << "the text right inside";
}

TEST_F(FeldMengenText, TextHasTheLabelsSizeInTheWindowAsOnPaper)
{
    // 20 pt capitals are about 5 mm high: 50 units of the label, in the window as on the printer.
    TFeldMengenText f(Area(), TGPPointF{0, 0}, nullptr);
    f.SetLeft(0);
    f.SetTop(0);
    f.SetWidth(600);
    f.SetHeight(200);
    f.SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 HHHH\\par}"));
    const QRect window = FieldTest::InkBounds(Painted(f, 620, 220), Dark);
    const QRect paper = FieldTest::InkBounds(FieldTest::PaintedOnPaper(f, 620, 220), Dark);
    // Capitals of Arial reach 0.716 of the font size, and 254 units make an inch: 0.716 * 20 * 254
    // / 72 is about 50.5. The tolerance of 3 allows 48 to 53 rows.
    EXPECT_NEAR(window.height(), 0.716 * 20 * 254 / 72, 3);
    EXPECT_NEAR(window.height(), paper.height(), 1);
    EXPECT_NEAR(window.width(), paper.width(), 2);
}

TEST_F(FeldMengenText, CreatedFromATextField)
{
    TFeldText text(Area(), TGPPointF{40, 50}, nullptr);
    text.SetWidth(220);
    text.SetHeight(110);
    text.SetOutlineOn(true);
    text.Line().Width = 4;
    text.Fill().Active = true;
    const auto rich = TFeldMengenText::CreateFromText(text, 1, QStringLiteral("{\\rtf1 x\\par}"));
    EXPECT_EQ(rich->GetType(), ftMengenText);
    EXPECT_EQ(rich->GetArea(), text.GetArea());
    EXPECT_EQ(rich->GetX(), text.GetX());
    EXPECT_EQ(rich->GetY(), text.GetY());
    EXPECT_EQ(rich->GetWidth(), 220);
    EXPECT_EQ(rich->GetHeight(), 110);
    EXPECT_TRUE(rich->OutlineOn());
    EXPECT_EQ(rich->Line().Width, 4);
    EXPECT_TRUE(rich->HasFill());
    EXPECT_EQ(rich->RTF(), "{\\rtf1 x\\par}");
    EXPECT_EQ(rich->VertAlignment(), 1);
    // Only text fields of the rich-text mode are replaced.
    EXPECT_EQ(TFeldMengenText::ReplaceOldTextField(text), nullptr);
    // The same field as above with nothing but its mode changed, so the mode alone decides between
    // null and a replacement.
    text.SetMode(tmRichText);
    EXPECT_NE(TFeldMengenText::ReplaceOldTextField(text), nullptr);
    EXPECT_EQ(ReplaceOldTextFieldProc, &TFeldMengenText::ReplaceOldTextField);
}

TEST_F(FeldMengenText, DraftViewShowsTheCaption)
{
    TFeldMengenText f(Area(), TGPPointF{0, 0}, nullptr);
    f.SetLeft(0);
    f.SetTop(0);
    f.SetWidth(300);
    f.SetHeight(150);
    f.SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 XXXX\\par}"));
    // The flag is global: it is put back before the checks, or the tests that follow would paint
    // in draft view as well.
    FieldDraftPaint = true;
    const QImage img = Painted(f, 320, 200);
    FieldDraftPaint = false;
    // White paper fails the test on red and black text the one on blue, so neither is mistaken for
    // the caption.
    EXPECT_GT(CountPixels(img, TGPRectF{0, 0, 300, 150}, [](unsigned p) { return qBlue(p) > 150 && qRed(p) < 100; }), 0)
        << "the blue caption";
}
