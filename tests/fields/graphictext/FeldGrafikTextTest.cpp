// The graphic-text field: defaults, its record (order of the items, round trip, hostile values),
// the font looked up or asked for while reading documents and undo snapshots, the layout by mode
// and its cache, painting, the list operations, the alignment commands, the text-path editor and
// the outline of the placed glyphs.
#include "DocTestSupport.h"
#include "DocumentFakes.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "GraphicTestFonts.h"
#include "RecordBytes.h"
#include "TestSupport.h"
#include "base/TypedStream.h"
#include "document/DocumentState.h"
#include "document/LayoutDokument.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "fields/FieldKinds.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/graphictext/GraphicTextLayout.h"
#include "platform/gdiplus/GpPath.h"
#include "text/TextInfo.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <limits>

using DocTest::Record;
using FieldTest::FakeView;
using FieldTest::InstalledSheet;
using GraphicTest::Font;
using GraphicTest::PoolGuard;
using TestSupport::PixelAt;

namespace {

// A font of "A" (20 x 40), "B" (10 x 40) and "?" in the pool under the name.
TGraphicFont* AddPoolFont(const QString& name)
{
    // Average width 20: a space of 20, a spacing of 2.
    auto font = Font(name, QStringLiteral("AB?"), 20, 40);
    font->SetGlyph(GraphicCharSlot(u'B'), GraphicTest::Glyph(10, 40, GraphicTest::ColourOf(u'B')));
    font->SetGlyph(GraphicCharSlot(u'?'), GraphicTest::Glyph(30, 40, GraphicTest::ColourOf(u'?')));
    // This runs after the replacements because the metrics come from the final widths: "A" 20, "B"
    // 10 and "?" 30 average to (20 + 10 + 30) / 3 = 20.
    font->ComputeMetrics();
    // The pointer is taken before the move, since the local handle gives the font up to the pool.
    // It stays usable for as long as the pool keeps the font, so a test that clears the pool must
    // not use it afterwards.
    TGraphicFont* f = font.get();
    GraphicFontsPool().AddFont(std::move(font));
    return f;
}

// Sets the procedure of the missing fonts for a test and counts its calls.
class ChooserScope {
public:
    // The previous procedure is kept in the initialiser, before the body overwrites the global, so
    // that the destructor can put it back. A null answer stands for a user who chooses no font.
    explicit ChooserScope(TGraphicFont* answer) : FPrevious(ChooseMissingGraphicFontProc)
    {
        // The procedure captures this object's address to reach Asked. The object must therefore
        // stay where it is while the procedure is installed, which is why copying is deleted.
        ChooseMissingGraphicFontProc = [this, answer](const QString& name, const QString& text) {
            Asked << name + QLatin1Char('|') + text;
            return answer;
        };
    }
    ~ChooserScope() { ChooseMissingGraphicFontProc = FPrevious; }
    ChooserScope(const ChooserScope&) = delete;
    ChooserScope& operator=(const ChooserScope&) = delete;
    // One entry per call in the order of the calls, as "font name|field text".
    QStringList Asked;

private:
    TChooseMissingGraphicFontProc FPrevious;
};

// Shared setup for the field tests. The order of the members matters: the pool guard comes first,
// so it exists before FFont puts "Holz" into the pool and is destroyed after the other members.
// Registration of the field kinds runs in the constructor body, after all of them.
class FeldGrafikText : public ::testing::Test {
protected:
    FeldGrafikText() { RegisterFieldKinds(); }
    PoolGuard FGuard;
    InstalledSheet FSheet; // area 1000 x 600
    DocTest::ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    TGraphicFont* FFont = AddPoolFont(QStringLiteral("Holz"));

    // A field at (100, 100) of w x h on the area (sheet units are pixels of the paint).
    std::unique_ptr<TFeldGrafikText> Field(float w = 200, float h = 100, TLayoutView* view = nullptr)
    {
        auto f = std::make_unique<TFeldGrafikText>(FSheet.Area(), TGPPointF{100, 100}, view);
        f->SetWidth(w);
        f->SetHeight(h);
        // A new field starts with a height of 200. At 40, the height of the pool's glyphs, they
        // are laid out unscaled, so the expected positions below can be computed directly from the
        // widths 20 and 10, the space of 20 and the spacing of 2.
        f->SetCharHeight(40);
        return f;
    }

    static std::unique_ptr<TFeldGrafikText> ReadBack(const QByteArray& record)
    {
        // The field is made without an area, so a test that wants to paint the result has to call
        // SetArea first. The constructor also gives it the pool's first font, which matters for
        // records without a font name.
        auto f = std::make_unique<TFeldGrafikText>(nullptr, TGPPointF{}, nullptr);
        TReader reader(record);
        // The tag is consumed here because ReadFromReader starts behind it. Together with the
        // check for no bytes left this shows that reader and writer agree on the length of the
        // record.
        EXPECT_EQ(reader.ReadInteger(), 0xFF13);
        f->ReadFromReader(reader);
        EXPECT_EQ(reader.BytesLeft(), 0);
        return f;
    }
};

bool IsColour(unsigned pixel, char16_t ch)
{
    // The glyph colour carries no alpha of its own, so full opacity is added before comparing. The
    // tolerance of 10 allows for small differences from drawing.
    return TestSupport::ColorNear(pixel, 0xFF000000u | GraphicTest::ColourOf(ch), 10);
}

} // namespace

// --- kind and defaults --------------------------------------------------------------------------------------------

TEST_F(FeldGrafikText, DefaultsAndRegistration)
{
    // The fixture has already registered the kinds; registering them a second time must leave
    // creation by type working.
    RegisterFieldKinds();
    const std::unique_ptr<TFeldBasis> made = CreateFieldOfType(ftGrafikText, nullptr);
    auto* f = dynamic_cast<TFeldGrafikText*>(made.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetType(), ftGrafikText);
    EXPECT_EQ(FieldTagOfType(ftGrafikText), 0xFF13);
    EXPECT_EQ(f->GetTypeName(), QStringLiteral("Grafiktext"));
    EXPECT_TRUE(f->IsRotatable());
    EXPECT_FALSE(f->HasFill());
    EXPECT_FALSE(f->OutlineOn());
    EXPECT_FALSE(f->UsesData());
    EXPECT_EQ(f->GraphicFont(), FFont) << "the pool's first font";
    EXPECT_EQ(f->CharHeight(), 200.0f);
    EXPECT_EQ(f->LineSpacing(), 10.0f);
    EXPECT_FALSE(f->RotateChars());
    EXPECT_EQ(f->MaxRotation(), 10.0f);
    EXPECT_EQ(f->Rotations(), (std::vector<float>{-5, 5}));
    EXPECT_FALSE(f->OffsetChars());
    EXPECT_EQ(f->MaxOffsetH(), 9.9f);
    EXPECT_EQ(f->MaxOffsetV(), 9.9f);
    EXPECT_EQ(f->Offsets(), (std::vector<TGPPointF>{{0, 2}, {0, -2}}));
    // The outline is filled by painting, so a field that was never painted has no points in it.
    EXPECT_EQ(f->GlyphOutline().GetPointCount(), 0);
    // Without fonts a new field has none.
    GraphicFontsPool().Clear();
    // Clearing the pool makes FFont stale, so it is not touched from here on.
    EXPECT_EQ(TFeldGrafikText(nullptr, TGPPointF{}, nullptr).GraphicFont(), nullptr);
}

// --- record -----------------------------------------------------------------------------------------------------

TEST_F(FeldGrafikText, RecordHoldsItsItemsInOrderAndReadsBack)
{
    auto f = Field();
    f->SetGraphicText(QStringLiteral("Holz\r\nÄpfel"));
    f->SetCharHeight(123.5f);
    f->SetLineSpacing(-20);
    f->TextLayout().Mode = tmCurved;
    f->TextLayout().PathType = tpFreeCurve;
    f->SetRotateChars(true);
    f->SetMaxRotation(30);
    // This empties the default list {-5, 5}; without it the three added angles would follow the
    // defaults and the count in the record would be 5.
    f->SetRotationCount(0);
    f->AddRotation(7.5f);
    f->AddRotation(-3);
    f->AddRotation(12);
    f->SetOffsetChars(true);
    f->SetMaxOffsets(4, 6);
    // Shrinking the two default offsets to one leaves exactly index 0, which the next line
    // overwrites.
    f->SetOffsetCount(1);
    f->SetOffset(0, {1.5f, -2.5f});
    const QByteArray record = Record(*f);

    // The area field's record, then the items without any version.
    TRecordBytes tail;
    // The text is written by TWriter itself, so the expected bytes follow whatever string form the
    // writer picks for the umlaut. Both lists are preceded by their count: 3 and then 7.5, -3, 12
    // for the rotations, 1 and then a pair of coordinates for the offsets. The text stands before
    // the font name, so it is already known when a missing font has to be asked for.
    tail.Append(DocTest::Written([&](TWriter& w) { w.WriteString(QStringLiteral("Holz\r\nÄpfel")); }))
        .Str(QStringLiteral("Holz"))
        .Float(123.5)
        .Float(-20)
        .Append(DocTest::Record(f->TextLayout()))
        .Bool(true)
        .Float(30)
        .Int(3)
        .Float(7.5)
        .Float(-3)
        .Float(12)
        .Bool(true)
        .Float(4)
        .Float(6)
        .Int(1)
        .Float(1.5)
        .Float(-2.5);
    // The tail is compared from the end because the length and content of the area part in front
    // of it are not fixed by this test.
    ASSERT_TRUE(record.endsWith(tail.Bytes()));
    const QByteArray head = record.left(record.size() - tail.Bytes().size());
    const QByteArray area = DocTest::Written([&](TWriter& w) { w.WriteInteger(0xFF13); });
    EXPECT_TRUE(head.startsWith(area)) << "the tag 0xFF13 first";

    const auto back = ReadBack(record);
    // Writing the read field again must give identical bytes, which also covers the items that
    // have no expectation of their own below.
    EXPECT_EQ(Record(*back), record);
    EXPECT_EQ(back->GraphicFont(), FFont);
    EXPECT_EQ(back->GraphicText(), QStringLiteral("Holz\r\nÄpfel"));
    EXPECT_EQ(back->Rotations(), (std::vector<float>{7.5f, -3, 12}));
    EXPECT_EQ(back->Offsets(), (std::vector<TGPPointF>{{1.5f, -2.5f}}));
    EXPECT_EQ(back->TextLayout().Mode, tmCurved);
}

TEST_F(FeldGrafikText, HostileValuesAreTamedAndCountsChecked)
{
    auto f = Field();
    f->SetGraphicText(QStringLiteral("AB"));
    const QByteArray good = Record(*f);
    // Patch the character height (the Float after the two strings) with a NaN and an infinity.
    const QByteArray height = DocTest::Written([](TWriter& w) { w.WriteFloat(40); });
    // QByteArray::replace changes all occurrences, so the pattern has to be unique; otherwise
    // another item of the record would be patched along with the character height.
    ASSERT_EQ(good.count(height), 1);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -5.0, std::numeric_limits<double>::infinity(), 1e12}) {
        QByteArray patched = good;
        patched.replace(height, DocTest::Written([&](TWriter& w) { w.WriteFloat(bad); }));
        const auto back = ReadBack(patched);
        // A finite value that is too large is limited to MaxLength, while NaN, infinity and
        // negative values become 0. Infinity is thus treated as invalid and not as a very large
        // height. The comparison with 1e12 is exact because both sides are the same literal, and
        // it is false for NaN.
        const float expected = bad == 1e12 ? float(MaxLength) : 0.0f;
        EXPECT_EQ(back->CharHeight(), expected) << bad;
    }
    // A rotation count beyond the data raises the stream's read error before allocating.
    auto g = Field();
    // With both lists empty the rotation part is the fixed sequence false, 10, 0: not turned, the
    // default maximum, no entries. The offset part cannot be mistaken for it, as two maxima of 9.9
    // stand before its count.
    g->SetRotationCount(0);
    g->SetOffsetCount(0);
    QByteArray record = Record(*g);
    const QByteArray empty = TRecordBytes().Bool(false).Float(10).Int(0).Bytes();
    ASSERT_GE(record.indexOf(empty), 0);
    // The count needs the 32-bit form of an integer, so the record grows by a few bytes. Two
    // billion floats would take about 8 GB, so the count has to be checked against the remaining
    // data before the list is sized.
    record.replace(record.indexOf(empty), empty.size(), TRecordBytes().Bool(false).Float(10).Int32(2000000000).Bytes());
    EXPECT_THROW(ReadBack(record), EReadError);
}

TEST_F(FeldGrafikText, AMissingFontIsAskedForOncePerFieldWithItsText)
{
    TGraphicFont* kreide = AddPoolFont(QStringLiteral("Kreide"));
    DocFakes::TestDocument doc(1000, 600);
    const char* texts[] = {"Eins", "Zwei", "Drei"};
    for (int i = 0; i < 3; ++i) {
        auto* f = static_cast<TFeldGrafikText*>(doc.Add(ftGrafikText, 50 + 200 * i, 50, 150, 80));
        f->SetGraphicText(QString::fromUtf8(texts[i]));
        // Fields 0 and 2 use "Kreide", field 1 uses "Holz", which will still be found by its name.
        f->SetGraphicFont(i == 1 ? FFont : kreide);
    }
    // The document is written while both fonts exist, because the record stores their names.
    const QByteArray data = doc.Data();

    // "Kreide" is gone on this computer; the chooser answers "Holz" for both of its fields.
    GlyphImageCache().Clear();
    // This invalidates the font pointers held by the fields of doc, which is neither painted nor
    // written again, and FFont, which is set anew on the next line.
    GraphicFontsPool().Clear();
    FFont = AddPoolFont(QStringLiteral("Holz"));
    ChooserScope chooser(FFont);
    DocFakes::TestDocument target(1000, 600);
    // QBuffer works on a non-const array through its pointer, so the copy has to live as long as
    // the buffer.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    target.Doc.ReadDocumentData(buffer);
    // Two questions for the same name: the answer given for "Eins" is not remembered for "Drei".
    // "Zwei" raises none, since "Holz" is in the pool.
    EXPECT_EQ(chooser.Asked, (QStringList{"Kreide|Eins", "Kreide|Drei"}));
    ASSERT_EQ(target.Doc.Felder().GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<TFeldGrafikText*>(target.Doc.Felder().GetItem(i))->GraphicFont(), FFont) << i;

    // Undo snapshots are read by the same reader: the question comes up there as well (the
    // chosen font is written from now on).
    target.Doc.PushUndo(QStringLiteral("Test"));
    target.Doc.PopUndo();
    // Still the two questions from loading. The snapshot was written with "Holz" in all three
    // fields, and that name is found.
    EXPECT_EQ(chooser.Asked.size(), 2);
}

TEST_F(FeldGrafikText, WithoutAnswerTheFieldKeepsNoFontAndDrawsNothing)
{
    auto f = Field();
    f->SetGraphicText(QStringLiteral("AB"));
    f->SetGraphicFont(AddPoolFont(QStringLiteral("Fort")));
    // The record has to be taken before the pool is cleared. Afterwards f refers to a font that is
    // gone and is not used again.
    const QByteArray record = Record(*f);
    GlyphImageCache().Clear();
    GraphicFontsPool().Clear();
    {
        ChooserScope chooser(nullptr);
        const auto back = ReadBack(record);
        EXPECT_EQ(chooser.Asked, QStringList{QStringLiteral("Fort|AB")});
        EXPECT_EQ(back->GraphicFont(), nullptr);
        // ReadBack makes the field without an area, and painting needs one.
        back->SetArea(FSheet.Area());
        const QImage img = FieldTest::Painted(*back);
        EXPECT_EQ(FieldTest::CountPixels(img, {0, 0, 400, 300}, [](unsigned p) { return p != 0xFFFFFFFFu; }), 0);
    }
    // No procedure at all: no font either.
    const TChooseMissingGraphicFontProc saved = ChooseMissingGraphicFontProc;
    // The scope above has ended, so saved holds the procedure that was installed before the test.
    // It is put back by hand at the end.
    ChooseMissingGraphicFontProc = nullptr;
    EXPECT_EQ(ReadBack(record)->GraphicFont(), nullptr);
    ChooseMissingGraphicFontProc = saved;
}

TEST_F(FeldGrafikText, AnEmptyFontNameKeepsTheFirstFont)
{
    auto f = Field();
    // A field without a font writes an empty name, which is different from a name the pool does
    // not know.
    f->SetGraphicFont(nullptr);
    const QByteArray record = Record(*f);
    // "Ahorn" is added after "Holz" and still becomes the pool's first font, so the first font is
    // not simply the one added first.
    AddPoolFont(QStringLiteral("Ahorn"));
    ChooserScope chooser(nullptr);
    // The constructor inside ReadBack picks "Ahorn" as the pool's first font, and the empty name
    // in the record leaves that choice alone. The chooser would answer null, so asking it would
    // show as a lost font.
    const auto back = ReadBack(record);
    ASSERT_NE(back->GraphicFont(), nullptr);
    EXPECT_EQ(back->GraphicFont()->Name, QStringLiteral("Ahorn"));
    EXPECT_TRUE(chooser.Asked.isEmpty());
}

// --- layout and painting --------------------------------------------------------------------------------------------

TEST_F(FeldGrafikText, PaintsTheGlyphsCentredAndKeepsTheLayout)
{
    auto f = Field(200, 100);
    f->SetGraphicText(QStringLiteral("AB"));
    const QImage img = FieldTest::Painted(*f);
    // "AB" is 20 + 2 + 10 = 32 wide, centred in the field at (100, 100): A from 184 to 204, B from
    // 206 to 216, both 40 high from 130.
    EXPECT_TRUE(IsColour(PixelAt(img, 190, 150), u'A'));
    EXPECT_TRUE(IsColour(PixelAt(img, 210, 150), u'B'));
    // The glyphs start at y = 150 - 40 / 2 = 130, so 125 lies just above the "A".
    EXPECT_FALSE(IsColour(PixelAt(img, 190, 125), u'A'));
    EXPECT_EQ(PixelAt(img, 205, 150), 0xFFFFFFFFu) << "the spacing stays free";
    const TGraphicTextList* cache = f->LayoutCache();
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->size(), 2u);
    // The outline holds the pictures' rectangles about the field's centre.
    TGPRectF bounds;
    f->GlyphOutline().GetBounds(bounds);
    // The outline is measured from the field's centre, so its left edge is -32 / 2 = -16, which is
    // 184 on the sheet.
    EXPECT_NEAR(bounds.X, -16, 1e-3);
    EXPECT_NEAR(bounds.Width, 32, 1e-3);
    // The next paint reuses the layout; a setter or an Assign drops it.
    FieldTest::Painted(*f);
    // Comparing the address shows that the same list was kept, not that an equal one was built.
    EXPECT_EQ(f->LayoutCache(), cache);
    f->SetLineSpacing(20);
    EXPECT_EQ(f->LayoutCache(), nullptr);
    FieldTest::Painted(*f);
    ASSERT_NE(f->LayoutCache(), nullptr);
    auto other = Field();
    other->Assign(*f);
    FieldTest::Painted(*other);
    // f has a layout at this point, so the null pointer afterwards is the effect of Assign and not
    // of an earlier setter.
    f->Assign(*other);
    EXPECT_EQ(f->LayoutCache(), nullptr);
    // Another size of the field lays out again, even without a reset.
    FieldTest::Painted(*f);
    f->SetWidth(300);
    const QImage wider = FieldTest::Painted(*f);
    // The text starts at 100 + (300 - 32) / 2 = 234. With the old layout the "A" would end at 204
    // and this pixel would be blank.
    EXPECT_TRUE(IsColour(PixelAt(wider, 240, 150), u'A')) << "centred in 300: A from 234";
}

TEST_F(FeldGrafikText, ChangedGlyphsOfTheFontAreLaidOutAgain)
{
    auto f = Field(200, 100);
    f->SetGraphicText(QStringLiteral("B"));
    FieldTest::Painted(*f);
    ASSERT_EQ(f->LayoutCache()->size(), 1u);
    // The font editor replaces "B": the kept layout must not draw the freed glyph.
    FFont->SetGlyph(GraphicCharSlot(u'B'), GraphicTest::Glyph(40, 40, GraphicTest::ColourOf(u'W')));
    // Nothing was called on the field since the glyph changed, so the paint itself has to notice
    // it. The old "B" covered x = 195 to 205, the new glyph covers 180 to 220, so the pixel at 182
    // can come from the new one alone.
    const QImage img = FieldTest::Painted(*f);
    EXPECT_TRUE(IsColour(PixelAt(img, 182, 150), u'W'));
}

TEST_F(FeldGrafikText, BlankTextsAndTextsWithoutGlyphsDrawNothing)
{
    // The last text has characters the font lacks. The font does have a "?", yet it is not
    // expected as a substitute.
    for (const QString& text : {QString(), QStringLiteral("  \t\r\n"), QStringLiteral("éé")}) {
        auto f = Field();
        f->SetGraphicText(text);
        const QImage img = FieldTest::Painted(*f);
        EXPECT_EQ(FieldTest::CountPixels(img, {0, 0, 400, 300}, [](unsigned p) { return p != 0xFFFFFFFFu; }), 0)
            << text.toStdString();
        EXPECT_EQ(f->GlyphOutline().GetPointCount(), 0);
    }
}

TEST_F(FeldGrafikText, StackedModeMakesAColumnWithTheLinePitch)
{
    auto f = Field(100, 300);
    f->SetGraphicText(QStringLiteral("ABA"));
    // The line spacing is a percentage added to the character height: 40 * 1.25 = 50 from one
    // centre to the next.
    f->SetLineSpacing(25);
    f->TextLayout().Mode = tmVertical;
    f->TextLayout().VertAlignment = 0;
    // The field reaches down to y = 400, so the picture is made taller than for the other tests.
    FieldTest::Painted(*f, 400, 500);
    const TGraphicTextList& cache = *f->LayoutCache();
    ASSERT_EQ(cache.size(), 3u);
    for (size_t i = 1; i < cache.size(); ++i)
        EXPECT_FLOAT_EQ(cache[i]->CentreY - cache[i - 1]->CentreY, 40 * 1.25f);
    // Cached centres are measured from the field's left edge: half of the width 100, without the
    // field's own position of 100.
    EXPECT_FLOAT_EQ(cache[0]->CentreX, 50) << "each line centred";
    EXPECT_FLOAT_EQ(cache[1]->CentreX, 50);
}

TEST_F(FeldGrafikText, ACarriageReturnLaysOutLinesEvenOnACurve)
{
    auto f = Field(300, 200);
    f->TextLayout().Mode = tmCurved;
    f->SetGraphicText(QStringLiteral("AB\r\nBA"));
    FieldTest::Painted(*f);
    const TGraphicTextList& lines = *f->LayoutCache();
    // The line break gets no entry in the list; it shows only in the positions.
    ASSERT_EQ(lines.size(), 4u);
    // The default line spacing of 10 percent gives 40 * 1.1 = 44.
    EXPECT_FLOAT_EQ(lines[2]->CentreY - lines[0]->CentreY, 44);
    for (const auto& c : lines)
        EXPECT_EQ(c->Angle, 0.0f);
    // Without the break the glyphs follow the curve (the upper ellipse by default): turned.
    f->SetGraphicText(QStringLiteral("ABBA"));
    FieldTest::Painted(*f);
    // The list is fetched again because setting the text drops the old layout; the reference named
    // lines must not be read any more.
    const TGraphicTextList& curved = *f->LayoutCache();
    ASSERT_EQ(curved.size(), 4u);
    EXPECT_GT(std::abs(curved.front()->Angle), 1.0f);
    // A negative product means that the first and the last angle have opposite signs, whichever
    // way the curve runs.
    EXPECT_LT(curved.front()->Angle * curved.back()->Angle, 0) << "turned one way, then the other";
}

TEST_F(FeldGrafikText, TurnedModesTurnAboutTheCentreInsideTheUnturnedClip)
{
    // Mode 2 turns by 90: the line "AAAAA" (108 wide) stands upright, and what leaves the field's
    // 200 x 60 rectangle is clipped.
    auto f = Field(200, 60);
    f->SetGraphicText(QStringLiteral("AAAAA"));
    f->TextLayout().Mode = tmBottomToTop;
    const QImage img = FieldTest::Painted(*f);
    const auto isA = [](unsigned p) { return IsColour(p, u'A'); };
    // Turned about the centre (200, 130), the line would reach from y = 76 to 184. The clip cuts
    // it to the field's 100 to 160, which is 159 as the last pixel row. Across, the 40 pixels lie
    // from 180 to 219.
    const QRect ink = FieldTest::InkBounds(img, isA);
    EXPECT_EQ(ink.top(), 100) << "clipped at the field's top";
    EXPECT_EQ(ink.bottom(), 159);
    EXPECT_NEAR(ink.left(), 180, 1);
    EXPECT_NEAR(ink.right(), 219, 1) << "40 wide: the glyphs' height";
    // The cache stays unturned: the turn is the drawing's.
    EXPECT_EQ(f->LayoutCache()->front()->Angle, 0.0f);
}

TEST_F(FeldGrafikText, DancingGlyphsUseTheListsRoundAndRound)
{
    auto f = Field(300, 100);
    f->SetGraphicText(QStringLiteral("A B A B"));
    f->SetRotateChars(true);
    f->SetRotationCount(0);
    for (float a : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f})
        f->AddRotation(a);
    f->SetOffsetChars(true);
    FieldTest::Painted(*f);
    const TGraphicTextList& dancing = *f->LayoutCache();
    // Spaces get no entry, and they do not advance the lists either: the second "B" is glyph 3 and
    // takes the fourth angle, although it is character 6 of the text.
    ASSERT_EQ(dancing.size(), 4u);
    EXPECT_EQ(dancing[3]->Angle, 40.0f) << "a longer list uses its first entries";
    // Glyph 0 moves down by 2 and glyph 1 up by 2, hence the difference of 4. Counted by
    // characters, both would have got the first offset and the difference would be 0.
    EXPECT_FLOAT_EQ(dancing[0]->CentreY - dancing[1]->CentreY, 4) << "(0, 2) and (0, -2) in turn";
    f->SetRotationCount(3);
    // The list is now {10, 20, -7}, so glyph 3 takes entry 3 % 3 = 0, which is 10.
    f->SetRotation(2, -7);
    FieldTest::Painted(*f);
    EXPECT_EQ(f->LayoutCache()->at(3)->Angle, 10.0f) << "a shorter list starts again";
    EXPECT_EQ(f->LayoutCache()->at(2)->Angle, -7.0f);
    f->SetRotateChars(false);
    FieldTest::Painted(*f);
    EXPECT_EQ(f->LayoutCache()->at(2)->Angle, 0.0f);
}

TEST_F(FeldGrafikText, DraftViewShowsTheTypeNameOnly)
{
    auto f = Field();
    f->SetGraphicText(QStringLiteral("AB"));
    FieldDraftPaint = true;
    const QImage img = FieldTest::Painted(*f);
    // The flag is global and would turn later paints into drafts as well, so it is reset before
    // the results are looked at.
    FieldDraftPaint = false;
    // A draft paint does not even compute a layout.
    EXPECT_EQ(f->LayoutCache(), nullptr);
    EXPECT_EQ(FieldTest::CountPixels(img, {100, 100, 200, 100}, [](unsigned p) { return IsColour(p, u'A'); }), 0);
    EXPECT_EQ(PixelAt(img, 102, 102), 0xFFC0C0C0u) << "the silver box";
}

TEST_F(FeldGrafikText, OutlineAndMarginShrinkTheContent)
{
    auto f = Field(200, 100);
    f->SetGraphicText(QStringLiteral("A"));
    f->TextLayout().OldHorzAlignment = 0;
    f->TextLayout().VertAlignment = 0;
    f->SetOutlineOn(true);
    f->Line().Width = 10;
    FieldTest::Painted(*f);
    TGPRectF bounds;
    f->GlyphOutline().GetBounds(bounds);
    // The left edge is -200 / 2 = -100 from the centre, and the outline's width of 10 moves the
    // content in by that much. With left and top alignment the glyph sits right in that corner, so
    // the shift shows directly.
    EXPECT_NEAR(bounds.X, -100 + 10, 1e-3);
    EXPECT_NEAR(bounds.Y, -50 + 10, 1e-3);
}

// --- list operations and alignment
// ------------------------------------------------------------------------------------

TEST_F(FeldGrafikText, ListOperations)
{
    auto f = Field();
    f->SetRotationCount(0);
    f->AddRotation(1);
    f->AddRotation(2);
    f->InsertRotation(0, 0);
    // An index equal to the size is allowed and appends; beyond that the call does nothing.
    f->InsertRotation(3, 3);
    f->InsertRotation(9, 9); // outside: nothing
    EXPECT_EQ(f->Rotations(), (std::vector<float>{0, 1, 2, 3}));
    // The second index is the entry's place in the finished list, counted after it has been taken
    // out of its old place.
    f->MoveRotation(0, 3);
    EXPECT_EQ(f->Rotations(), (std::vector<float>{1, 2, 3, 0}));
    f->MoveRotation(2, 0);
    EXPECT_EQ(f->Rotations(), (std::vector<float>{3, 1, 2, 0}));
    f->MoveRotation(1, 7); // outside: nothing
    f->DeleteRotation(1);
    f->DeleteRotation(-1);
    EXPECT_EQ(f->Rotations(), (std::vector<float>{3, 2, 0}));
    // Growing keeps the existing entries and fills up with zeros at the end.
    f->SetRotationCount(5);
    EXPECT_EQ(f->Rotations(), (std::vector<float>{3, 2, 0, 0, 0}));

    f->SetOffsetCount(0);
    f->AddOffset({1, 1});
    // The value comes first and the index second.
    f->InsertOffset({0, 0}, 0);
    f->AddOffset({2, 2});
    f->MoveOffset(2, 1);
    EXPECT_EQ(f->Offsets(), (std::vector<TGPPointF>{{0, 0}, {2, 2}, {1, 1}}));
    f->DeleteOffset(0);
    f->SetOffsetCount(3);
    EXPECT_EQ(f->Offsets(), (std::vector<TGPPointF>{{2, 2}, {1, 1}, {0, 0}}));
    // Shrinking drops entries from the end.
    f->SetOffsetCount(1);
    EXPECT_EQ(f->Offsets(), (std::vector<TGPPointF>{{2, 2}}));
}

TEST_F(FeldGrafikText, AlignmentCommandsSetTheTextsAlignmentWhenAsked)
{
    auto f = Field();
    FieldTest::Painted(*f);
    f->AlignRight(false);
    // 1 is the centred default. The argument decides whether the command is also applied to the
    // text inside the field.
    EXPECT_EQ(f->TextLayout().OldHorzAlignment, 1) << "the field moves, the text stays";
    const struct {
        void (TFeldBasis::*command)(bool);
        bool horizontal;
        int code;
    } cases[] = {
        {&TFeldBasis::AlignLeft, true, 0}, {&TFeldBasis::AlignHCenter, true, 1},  {&TFeldBasis::AlignRight, true, 2},
        {&TFeldBasis::AlignTop, false, 0}, {&TFeldBasis::AlignVCenter, false, 1}, {&TFeldBasis::AlignBottom, false, 2},
    };
    for (const auto& c : cases) {
        f->SetGraphicText(QStringLiteral("A"));
        // Painting builds a layout for every case, so the null pointer checked below shows that
        // the command itself dropped it, even where the alignment code was already the same.
        FieldTest::Painted(*f);
        ((*f).*c.command)(true);
        EXPECT_EQ(c.horizontal ? f->TextLayout().OldHorzAlignment : f->TextLayout().VertAlignment, c.code);
        EXPECT_EQ(f->LayoutCache(), nullptr);
    }
}

// --- text-path editing
// --------------------------------------------------------------------------------------------------

class GraphicTextPath : public FeldGrafikText {
protected:
    // A field of 400 x 200 at (100, 100) on a curve, its edit rectangle set by the editor's paint:
    // (100, 100, 400, 200) on the sheet. The view's zoom (10 pixels per millimetre) makes the
    // handle radius 5.
    FakeView FView{800, 500, 1.0};
    // Declared after FView, so the field is destroyed before the view it points to.
    std::unique_ptr<TFeldGrafikText> F;
    void SetUp() override
    {
        F = Field(400, 200, &FView);
        F->SetGraphicText(QStringLiteral("ABAB"));
        F->TextLayout().Mode = tmCurved;
        F->TextLayout().PathType = tpFreeCurve;
        // The points are fractions of the field: (0.25, 0.5) lies at 100 + 0.25 * 400 = 200 and
        // 100 + 0.5 * 200 = 200 on the sheet. The handles are therefore at x = 100, 200, 300 and
        // 500, all at y = 200.
        F->TextLayout().FreeCurvePoints = {{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}};
        // This paint is needed before any hit test, because it sets the edit rectangle from which
        // the handles' places are computed.
        LastEditor = DocTest::Render(800, 500, [&](TMyGraphics& g) { F->PaintTextPathEditor(g, true, 10.0); });
    }
    QImage LastEditor;
};

TEST_F(GraphicTextPath, CursorTable)
{
    ASSERT_TRUE(F->CanEditTextPath());
    // Measured from the field's centre, so the left top corner is (-400 / 2, -200 / 2).
    ASSERT_EQ(F->EditRect(), (TGPRectF{-200, -100, 400, 200}));
    struct Case {
        int points;
        TPoint at;
        bool add, remove;
        int cursor;
        int handle;
    };
    // Cursor 205 marks an end point, 204 an inner point to move, 203 one to delete, 202 a place to
    // add a point, and 0 nothing. The handle is the index of the point, -1 for the last point and
    // -2 for none. The y of 201 is a near miss within the radius of 5, while 150 is far off the
    // line.
    const Case cases[] = {
        {4, {100, 200}, false, false, 205, 0}, // first point
        {4, {500, 200}, false, true, 205, -1}, // last point
        {4, {200, 200}, false, true, 203, 1},  // inner point, delete mode
        {4, {200, 200}, false, false, 204, 1}, // inner point
        {3, {300, 200}, false, true, 204, 1},  // three points left: move, not delete
        {4, {400, 201}, true, false, 202, -2}, // on the curve, add mode
        {4, {400, 201}, false, false, 0, -2},  // on the curve, no mode
        {4, {400, 150}, true, false, 0, -2},   // off the curve
    };
    for (const Case& c : cases) {
        F->TextLayout().FreeCurvePoints = c.points == 4
            ? TPointFDynArray{{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}}
            : TPointFDynArray{{0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}};
        EXPECT_EQ(F->TextPathHitTest(c.at, c.add, c.remove), c.cursor) << c.at.X << "," << c.at.Y;
        // The hit test stores the handle as a side effect, so this reads the result of the call
        // just above.
        EXPECT_EQ(F->PathHandle(), c.handle);
    }
    // Another editable curve: inner points move, the ends keep their cursor, the rest is 0.
    F->TextLayout().PathType = tpBezier1;
    F->TextLayout().Bezier1Points = {{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}};
    // The middle point (0.5, 0.2) lies at 100 + 200 = 300 and 100 + 40 = 140. Add and delete mode
    // are both on and are ignored, since this curve has a fixed number of points.
    EXPECT_EQ(F->TextPathHitTest({300, 140}, true, true), 204);
    EXPECT_EQ(F->TextPathHitTest({100, 200}, false, false), 205);
    EXPECT_EQ(F->TextPathHitTest({300, 250}, true, false), 0);
    // The ellipses have no handles.
    F->TextLayout().PathType = tpUpperEllipse;
    EXPECT_FALSE(F->CanEditTextPath());
}

TEST_F(GraphicTextPath, PressesAndDragsEditTheCurve)
{
    // The field needs a finished layout first, so that its loss after the press can be seen.
    FieldTest::Painted(*F, 800, 500);
    ASSERT_NE(F->LayoutCache(), nullptr);
    ASSERT_EQ(F->TextPathHitTest({400, 200}, true, false), 202);
    // The press acts on what the preceding hit test found, which is why a hit test comes before
    // each one here. It returns true when it changed the number of points. The new point lies at
    // (400 - 100) / 400 = 0.75.
    EXPECT_TRUE(F->TextPathMouseDown({400, 200}, true, false));
    EXPECT_EQ(F->TextLayout().FreeCurvePoints.size(), 5u);
    EXPECT_EQ(F->LayoutCache(), nullptr) << "the field lays out again";
    EXPECT_FALSE(FView.Invalidated.empty());
    ASSERT_EQ(F->TextPathHitTest({200, 200}, false, true), 203);
    EXPECT_TRUE(F->TextPathMouseDown({200, 200}, false, true));
    EXPECT_EQ(F->TextLayout().FreeCurvePoints.size(), 4u);
    // After adding 0.75 and deleting 0.25 the points are at 0, 0.5, 0.75 and 1, so x = 300 is now
    // index 1.
    ASSERT_EQ(F->TextPathHitTest({300, 200}, false, false), 204);
    EXPECT_FALSE(F->TextPathMouseDown({300, 200}, false, false));
    F->TextPathMouseMove({300, 150});
    // The drag to y = 150 gives (150 - 100) / 200 = 0.25.
    EXPECT_NEAR(F->TextLayout().FreeCurvePoints[1].Y, 0.25f, 1e-4);
    // Nothing lies under this position, so the hit test lets go of the point that was being
    // dragged.
    ASSERT_EQ(F->TextPathHitTest({300, 290}, false, false), 0);
    const TPointFDynArray before = F->TextLayout().FreeCurvePoints;
    F->TextPathMouseMove({300, 250});
    EXPECT_EQ(F->TextLayout().FreeCurvePoints, before) << "nothing grabbed, nothing moves";
}

TEST_F(GraphicTextPath, TheEditorDrawsTheGlyphsAlongTheCurveWithTheField)
{
    // The curve is a straight line through the middle: the glyphs sit on it.
    const auto isGlyph = [](unsigned p) { return IsColour(p, u'A') || IsColour(p, u'B'); };
    // LastEditor comes from SetUp; no ordinary paint has run, which the check of the missing
    // layout below relies on.
    const QRect ink = FieldTest::InkBounds(LastEditor, isGlyph);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().y(), 200, 2);
    EXPECT_EQ(F->LayoutCache(), nullptr) << "the editor's layout is not kept";
    // Turned with the field, the glyphs follow the turned curve.
    F->SetAngle(90);
    const QImage turned = DocTest::Render(800, 500, [&](TMyGraphics& g) { F->PaintTextPathEditor(g, true, 10.0); });
    const QRect turnedInk = FieldTest::InkBounds(turned, isGlyph);
    ASSERT_FALSE(turnedInk.isEmpty());
    // The field turns about its centre at x = 100 + 400 / 2 = 300, so the text now runs upright
    // through that column.
    EXPECT_NEAR(turnedInk.center().x(), 300, 2);
    EXPECT_GT(turnedInk.height(), turnedInk.width());
}

TEST_F(GraphicTextPath, TheSelectedFieldShowsItsGlyphRectanglesOnTheView)
{
    FieldTest::Painted(*F, 800, 500);
    const QImage before = FView.Image;
    F->DrawEditOutline();
    EXPECT_EQ(FView.Image, before) << "not selected: nothing";
    F->SetSelected(true);
    // Selecting may already have drawn on the view. Going back to the earlier picture gives the
    // two NOT-XOR drawings a known starting point.
    FView.Image = before;
    F->DrawEditOutline();
    const QImage once = FView.Image;
    int green = 0;
    for (int y = 150; y < 250; ++y)
        for (int x = 100; x < 500; ++x)
            green += PixelAt(once, x, y) != PixelAt(before, x, y);
    EXPECT_GT(green, 100);
    F->DrawEditOutline();
    // Drawn twice with NOT-XOR the base outline and the glyph outline are gone again.
    EXPECT_EQ(FView.Image, before);
}
