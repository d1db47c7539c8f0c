// The area field: defaults, the record with its tag and three read layouts, copying, and its
// painting (fill, outline, rotation, shadow, draft view) checked by pixel probes, and the work of
// a banded, dashed outline bounded by what a view shows.
#include "PixelHelpers.h"
#include "fields/FeldFlaeche.h"

#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "drawing/BlendInfo.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "fields/FieldKinds.h"
#include "platform/gdiplus/GpInternal.h"
#include "text/FeldSchatten.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::CountPixels;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

// A descendant made through the protected constructor, of another type.
class Descendant : public TFeldFlaeche {
public:
    // The base constructor takes false as its last argument, and a field made this way starts
    // without a fill, as Defaults checks. The type is set after the base has been built, so one
    // class can stand for graphic, object and text fields.
    Descendant(TLayoutBereich* area, TGPPointF at, std::uint8_t type) : TFeldFlaeche(area, at, nullptr, false)
    {
        SetType(type);
    }
};

class FeldFlaeche : public ::testing::Test {
protected:
    InstalledSheet FSheet; // area 1000 x 600
    // Reading uses the program's own version unless a test declares a further ReadVersions in a
    // narrower scope, as the tests of older records do.
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    TLayoutBereich* Area() const { return FSheet.Area(); }

    // The constructor takes just the position, so the size follows by setters. A field at (100,
    // 100) of 200 x 100 covers the pixels x 100 to 299 and y 100 to 199, and the probes below are
    // chosen from that.
    std::unique_ptr<TFeldFlaeche> Field(TGPPointF at, float w, float h)
    {
        auto f = std::make_unique<TFeldFlaeche>(Area(), at, nullptr);
        f->SetWidth(w);
        f->SetHeight(h);
        return f;
    }
};


// --- defaults, kinds, copying ------------------------------------------------------------------

TEST_F(FeldFlaeche, Defaults)
{
    TFeldFlaeche f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftFlaeche);
    EXPECT_EQ(f.GetTypeName(), "Fläche");
    EXPECT_TRUE(f.IsRotatable());
    EXPECT_FALSE(f.OutlineOn());
    EXPECT_TRUE(f.HasFill());
    EXPECT_EQ(f.Fill().ActiveFlagPos, 0) << "the area record stores the fill's flag";
    // The cast gives null for another kind of fill, so the ASSERT has to come before the blend is
    // read through the pointer.
    const auto* fill = dynamic_cast<const TFillBlending*>(&f.Fill().BaseFill());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Blend, TBlendInfo(bfVert, 0xFF0000FF, 0xFF00FFFF));
    EXPECT_EQ(f.Line().Width, 5.0f);
    EXPECT_TRUE(f.Line().LineFill().On);
    EXPECT_EQ(f.Line().LineFill().Kind, fkBlending);
    // The outline's gradient runs cyan to blue, the reverse of the fill's blue to cyan. It is set
    // up although the outline starts switched off, so switching it on needs no further settings.
    EXPECT_EQ(f.Line().LineFill().Blending().Blend, TBlendInfo(bfVert, 0xFF00FFFF, 0xFF0000FF));
    // A kind built on the area field starts unfilled.
    Descendant d(Area(), TGPPointF{10, 10}, ftGrafik);
    EXPECT_FALSE(d.HasFill());
    EXPECT_EQ(d.GetType(), ftGrafik);
    EXPECT_TRUE(d.IsRotatable());
}

TEST_F(FeldFlaeche, RegisteredKind)
{
    // The kinds are registered first, so that making a field by its type number does not lean on
    // another test having done it.
    RegisterFieldKinds();
    auto f = CreateFieldOfType(ftFlaeche, nullptr);
    // A null result of the creation also ends the test here, before the lines below use the field.
    ASSERT_NE(dynamic_cast<TFeldFlaeche*>(f.get()), nullptr);
    EXPECT_EQ(f->GetArea(), nullptr);
    EXPECT_EQ(f->GetX(), 0);
    EXPECT_TRUE(f->HasFill());
}

TEST_F(FeldFlaeche, ContentRectAndFillPicture)
{
    auto f = Field({100, 100}, 200, 100);
    // GetContentRect changes the rectangle it is given. The first call takes nothing off, so the
    // second can start from the same r: the default line of 5 takes 5 at each side, which leaves
    // 200 - 2 * 5 = 190 by 100 - 2 * 5 = 90.
    TGPRectF r{0, 0, 200, 100};
    f->GetContentRect(r);
    EXPECT_EQ(r, (TGPRectF{0, 0, 200, 100})) << "without an outline nothing is taken";
    f->SetOutlineOn(true);
    f->GetContentRect(r);
    EXPECT_EQ(r, (TGPRectF{5, 5, 190, 90}));
    EXPECT_EQ(f->GetContentWidth(), 190);

    // The directory goes with its content when the test ends, so the picture file exists for as
    // long as d may need it.
    QTemporaryDir dir;
    const QString file = dir.filePath("bild.png");
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(file));
    // A descendant starts unfilled, so HasFill below shows that setting the picture also switches
    // the fill on.
    Descendant d(Area(), TGPPointF{0, 0}, ftObjekt);
    d.SetFillPicture(file);
    EXPECT_TRUE(d.HasFill());
    EXPECT_EQ(d.Fill().BaseFill().Kind, fkImage);
}

TEST_F(FeldFlaeche, AssignCopiesOutlineAndFill)
{
    auto a = Field({100, 100}, 200, 100);
    a->SetOutlineOn(true);
    a->Line().Width = 12;
    a->Fill().SetSolidColor(0xFF112233);
    a->SetAngle(15);
    // The target has no area and another type, so the area, the outline and the fill it shows
    // afterwards can have come from Assign alone.
    Descendant b(nullptr, TGPPointF{}, ftObjekt);
    b.Assign(*a);
    EXPECT_TRUE(b.OutlineOn());
    EXPECT_EQ(b.Line().Width, 12);
    EXPECT_TRUE(b.HasFill());
    EXPECT_EQ(b.GetDisplayAngle(), 15);
    EXPECT_EQ(b.GetArea(), Area());
    // The tag is an integer of 5 bytes, one for its kind and four for the value. The target keeps
    // its own type and writes no tag, so the source's record is compared from byte 5 on.
    EXPECT_EQ(Record(b), Record(*a).mid(5)) << "everything but the tag, which only type 5 writes";
}

// --- record ----------------------------------------------------------------------------------------

TEST_F(FeldFlaeche, RecordWithTagRoundTrips)
{
    auto f = Field({150, 120}, 333, 111);
    f->SetOutlineOn(true);
    f->Line().Width = 7.5f;
    // The fill is off and the outline on, so the two neighbouring flags differ and an exchange of
    // them would show. The fill's own record is written even when it is off.
    f->Fill().Active = false;
    f->SetAngle(-20);
    const QByteArray bytes = Record(*f);
    // Tag, common record, outline on, fill on, line record, fill record.
    const QByteArray expected = Written([&](TWriter& w) {
        w.WriteInteger(0xFF04);
        // The qualified call writes the common part alone. An unqualified call would go to the
        // area field's own writer and put the whole record here.
        f->TFeldBasis::WriteToWriter(w);
        w.WriteBoolean(true);
        w.WriteBoolean(false);
        f->Line().WriteToWriter(w);
        f->Fill().WriteToWriter(w);
    });
    EXPECT_EQ(bytes, expected);
    // The value 0xFF04 is stored with its low byte first: 04 for the kind of integer, then 04 ff
    // 00 00.
    EXPECT_EQ(bytes.left(5), QByteArray::fromHex("0404ff0000"));

    TReader r(bytes);
    // The tag has to be taken off before ReadFromReader, which expects the common record next.
    EXPECT_EQ(r.ReadInteger(), 0xFF04) << "the field list reads the tag";
    auto g = TFeldFlaeche::CreateEmpty(nullptr);
    g->ReadFromReader(r);
    // The reader must stop exactly at the end. Bytes left over, or read too far, would shift
    // whatever follows this field in a document.
    EXPECT_EQ(r.Position(), bytes.size());
    EXPECT_EQ(Record(*g), bytes);
    auto* area = static_cast<TFeldFlaeche*>(g.get());
    EXPECT_TRUE(area->OutlineOn());
    EXPECT_FALSE(area->HasFill());
    EXPECT_EQ(area->Line().Width, 7.5f);
    // The field was made without an area, so reading the record has found it on the installed
    // sheet.
    EXPECT_EQ(g->GetArea(), Area());

    // Only type 5 writes the tag.
    Descendant text(Area(), TGPPointF{150, 120}, ftText);
    const QByteArray noTag = Record(text);
    TReader t(noTag);
    EXPECT_EQ(t.ReadInteger(), 0) << "the record starts with the page index";
}

TEST_F(FeldFlaeche, OlderRecords)
{
    // The two kinds are the numbers stored in the old record; outline, fill and baseKind are what
    // the field must show after reading. This layout is written without flags for outline and
    // fill, so both states follow from the kinds: line kind 0 means no outline, fill kind 0 no
    // fill.
    struct Case {
        int minor;
        int lineKind, fillKind;
        bool outline, fill;
        int baseKind;
    };
    const Case cases[] = {
        {5, 0, 1, false, true, fkBlending}, // line fill off: no outline
        {5, 1, 0, true, false, fkNone},
        {10, 1, 4, true, true, fkHatch},
        {12, 2, 2, true, true, fkTexture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minor " << c.minor << " line " << c.lineKind << " fill " << c.fillKind);
        const QByteArray bytes = Written([&](TWriter& w) {
            DocTest::WriteOldCommon(w, c.minor);
            DocTest::WriteOldLine(w, c.minor, c.lineKind, 15);
            DocTest::WriteOldFill(w, c.minor, c.fillKind);
        });
        // The number serves as major and minor version alike. The object lives for one pass of the
        // loop, so each case reads under its own version.
        ReadVersions v(c.minor, c.minor);
        auto f = TFeldFlaeche::CreateEmpty(nullptr);
        TReader r(bytes);
        f->ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        auto* area = static_cast<TFeldFlaeche*>(f.get());
        EXPECT_EQ(area->OutlineOn(), c.outline);
        EXPECT_EQ(area->HasFill(), c.fill);
        EXPECT_EQ(area->Fill().BaseFill().Kind, c.baseKind);
        // The width is taken over in the first case too, where the outline is off.
        EXPECT_EQ(area->Line().Width, 15);
        EXPECT_EQ(f->GetWidth(), 240);
        EXPECT_EQ(f->GetArea(), Area());
    }
}

TEST_F(FeldFlaeche, OldestRecord)
{
    // Outline and fill get opposite flags in both passes, so a reader that mixed them up would
    // fail.
    for (bool outline : {false, true}) {
        const QByteArray bytes = Written([&](TWriter& w) {
            DocTest::WriteOldCommon(w, 2);
            w.WriteBoolean(outline);
            w.WriteInteger(25);       // outline width
            w.WriteInteger(0x0000FF); // line blend, version 1: red to blue, old kind 3 horizontal
            w.WriteInteger(0xFF0000);
            w.WriteInteger(3);
            w.WriteBoolean(!outline); // fill on
            w.WriteInteger(0x00FF00);
            w.WriteInteger(0x00FFFF);
            w.WriteInteger(2); // old kind 2: vertical
        });
        ReadVersions v(2, 2);
        auto f = TFeldFlaeche::CreateEmpty(nullptr);
        TReader r(bytes);
        f->ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        auto* area = static_cast<TFeldFlaeche*>(f.get());
        EXPECT_EQ(area->OutlineOn(), outline);
        EXPECT_EQ(area->Line().Width, 25);
        // The old colours hold red in the low byte and no alpha. 0x0000FF therefore becomes
        // 0xFFFF0000, opaque red, and further down 0x00FFFF becomes 0xFFFFFF00, yellow.
        EXPECT_EQ(area->Line().LineFill().Blending().Blend, TBlendInfo(bfHorz, 0xFFFF0000, 0xFF0000FF));
        EXPECT_EQ(area->HasFill(), !outline);
        const auto* fill = dynamic_cast<const TFillBlending*>(&area->Fill().BaseFill());
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->Blend, TBlendInfo(bfVert, 0xFF00FF00, 0xFFFFFF00));
        EXPECT_EQ(f->GetArea(), nullptr) << "kind 1 plus one below major 3 is kind 2, which this sheet lacks";
    }
}

TEST_F(FeldFlaeche, DamagedLineWidthIsBounded)
{
    auto f = Field({100, 100}, 200, 100);
    f->Line().Width = std::numeric_limits<float>::quiet_NaN();
    // The outline must be on, since GetContentRect takes the line's width off only then.
    f->SetOutlineOn(true);
    const QByteArray bytes = Record(*f);
    TReader r(bytes);
    r.ReadInteger();
    auto g = TFeldFlaeche::CreateEmpty(nullptr);
    g->ReadFromReader(r);
    auto* area = static_cast<TFeldFlaeche*>(g.get());
    // A width that is no number reads as the thinnest line, which the content keeps clear of.
    const float w = MinLineWidth;
    // NaN equals nothing, itself included, so this comparison also proves that the stored value
    // was replaced.
    EXPECT_EQ(area->Line().Width, w);
    TGPRectF content{0, 0, 200, 100};
    g->GetContentRect(content);
    EXPECT_EQ(content, (TGPRectF{w, w, 200 - 2 * w, 100 - 2 * w}));
}

// --- painting --------------------------------------------------------------------------------------

TEST_F(FeldFlaeche, PaintsItsGradient)
{
    auto f = Field({100, 100}, 200, 100);
    const QImage img = Painted(*f);
    // Green rises from 0 at the top edge to 255 at the bottom. At y 102 it is about 2.5 percent of
    // the way, near 6, and at y 197 about 97.5 percent, near 249, so the limits leave room for
    // rounding.
    const unsigned top = PixelAt(img, 200, 102), bottom = PixelAt(img, 200, 197);
    EXPECT_GT(BlueOf(top), 240);
    EXPECT_LT(GreenOf(top), 30) << "blue at the top";
    EXPECT_GT(GreenOf(bottom), 225) << "cyan at the bottom";
    EXPECT_EQ(PixelAt(img, 99, 150), 0xFFFFFFFFu) << "nothing outside";
    EXPECT_EQ(PixelAt(img, 301, 150), 0xFFFFFFFFu);
    // Without fill and outline an area field paints nothing.
    f->Fill().Active = false;
    const QImage empty = Painted(*f);
    EXPECT_EQ(CountPixels(empty, {0, 0, 400, 300}, [](unsigned p) { return p != 0xFFFFFFFFu; }), 0);
}

TEST_F(FeldFlaeche, DraftViewShowsTheTypeName)
{
    auto f = Field({100, 100}, 200, 100);
    // The draft flag is global. No ASSERT may stand between setting and clearing it, for the early
    // return would leave the later tests painting drafts.
    FieldDraftPaint = true;
    const QImage img = Painted(*f);
    Descendant text(Area(), TGPPointF{100, 100}, ftText);
    text.SetWidth(200);
    text.SetHeight(100);
    const QImage textImg = Painted(text);
    FieldDraftPaint = false;
    const TGPRectF box{100, 100, 200, 100};
    // The limits keep the caption apart from its surroundings: the silver box has 192 in each
    // channel and misses the blue limit of 200, and white fails on red and green.
    auto isBlue = [](unsigned p) { return BlueOf(p) > 200 && RedOf(p) < 90 && GreenOf(p) < 90; };
    EXPECT_EQ(PixelAt(img, 102, 102), 0xFFC0C0C0u) << "silver box";
    EXPECT_GT(CountPixels(img, box, isBlue), 150) << "the blue caption \"Fläche\"";
    EXPECT_EQ(CountPixels(img, {0, 0, 400, 100}, isBlue), 0) << "centred in the box";
    EXPECT_EQ(PixelAt(textImg, 102, 102), 0xFFC0C0C0u);
    EXPECT_EQ(CountPixels(textImg, box, isBlue), 0) << "no caption for text fields";
    EXPECT_EQ(CountPixels(textImg, box, [](unsigned p) { return p != 0xFFC0C0C0u; }), 0);
}

TEST_F(FeldFlaeche, OutlineAlignmentShrinksTheFill)
{
    struct Case {
        std::uint8_t alignment;
        int firstRedX; // the fill's left edge
    };
    // With a width of 20, alignment 1 takes nothing from the fill, 0 takes half the line and 2 the
    // whole line. The left edge at 100 moves to 100, 110 and 120.
    const Case cases[] = {{1, 100}, {0, 110}, {2, 120}};
    for (const Case& c : cases) {
        auto f = Field({100, 100}, 200, 100);
        f->Fill().SetSolidColor(0xFFFF0000);
        f->SetOutlineOn(true);
        f->Line().Width = 20;
        f->Line().Alignment = c.alignment;
        // With alpha 0 the outline still takes its room but covers nothing, so the probes see
        // where the fill itself begins.
        f->Line().LineFill().Blending().Blend = TBlendInfo(bfColor1, 0x00000000, 0x00000000); // invisible
        const QImage img = Painted(*f);
        for (int x = 100; x < 130; ++x) {
            const bool red = PixelAt(img, x, 150) == 0xFFFF0000u;
            EXPECT_EQ(red, x >= c.firstRedX) << "alignment " << int(c.alignment) << " x " << x;
        }
    }
}

TEST_F(FeldFlaeche, OutlineIsDrawn)
{
    auto f = Field({100, 100}, 200, 100);
    f->Fill().Active = false;
    f->SetOutlineOn(true);
    f->Line().Width = 10;
    f->Line().LineFill().Blending().Blend = TBlendInfo(bfColor1, 0xFF000000, 0xFF000000);
    const QImage img = Painted(*f);
    // The default alignment puts the line of 10 inside the field, over x 100 to 109. Pixel 105
    // lies in its middle, and 98 just outside stays white.
    EXPECT_EQ(PixelAt(img, 105, 150), 0xFF000000u) << "inside the rectangle by half the width";
    EXPECT_EQ(PixelAt(img, 200, 103), 0xFF000000u);
    EXPECT_EQ(PixelAt(img, 200, 150), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(img, 98, 150), 0xFFFFFFFFu);
}

TEST_F(FeldFlaeche, RotationWithAndWithoutTheField)
{
    // A square 100 x 100 about (200, 100), turned by 90 degrees.
    auto f = Field({150, 50}, 100, 100);
    f->SetAngle(90);
    const QImage turning = Painted(*f);
    f->SetRotateWithField(false);
    const QImage upright = Painted(*f);
    // With the field: the gradient's top (blue) is now on the left.
    EXPECT_LT(GreenOf(PixelAt(turning, 155, 100)), 40);
    EXPECT_GT(GreenOf(PixelAt(turning, 245, 100)), 215);
    EXPECT_NEAR(GreenOf(PixelAt(turning, 200, 55)), GreenOf(PixelAt(turning, 200, 145)), 6);
    // Upright: blue at the top, cyan at the bottom, whatever the turn.
    EXPECT_LT(GreenOf(PixelAt(upright, 200, 55)), 40);
    EXPECT_GT(GreenOf(PixelAt(upright, 200, 145)), 215);
    EXPECT_NEAR(GreenOf(PixelAt(upright, 155, 100)), GreenOf(PixelAt(upright, 245, 100)), 6);

    // At 30 degrees the area still turns: a corner of the upright square stays white.
    f->SetAngle(30);
    const QImage thirty = Painted(*f);
    // The probe lies 48 left of the centre and 48 above it. Turned back by 30 degrees, one of its
    // distances becomes 48 * 0.866 + 48 * 0.5, about 65.6, which is beyond the half side of 50.
    EXPECT_EQ(PixelAt(thirty, 152, 52), 0xFFFFFFFFu);
    EXPECT_NE(PixelAt(thirty, 200, 100), 0xFFFFFFFFu);
    // At angle 0 the flag changes nothing.
    f->SetAngle(0);
    const QImage off = Painted(*f);
    f->SetRotateWithField(true);
    EXPECT_EQ(Painted(*f), off);
}

TEST_F(FeldFlaeche, TurnedOutlineWithAndWithoutTheField)
{
    auto f = Field({150, 50}, 160, 100);
    f->Fill().Active = false;
    f->SetOutlineOn(true);
    f->Line().Width = 8;
    // Both colours are black, so the direction of the pattern cannot show and the two ways of
    // turning must give the same outline.
    f->Line().LineFill().Blending().Blend = TBlendInfo(bfColor1, 0xFF000000, 0xFF000000);
    f->SetAngle(30);
    const QImage with = Painted(*f);
    f->SetRotateWithField(false);
    const QImage without = Painted(*f);
    const auto diff = TestSupport::CompareImages(with, without, 96);
    const int inked = CountPixels(with, {0, 0, 400, 300}, [](unsigned p) { return p != 0xFFFFFFFFu; });
    EXPECT_GT(inked, 500);
    // Soft edges may come out a little differently, hence the wide channel tolerance of 96 and a
    // fiftieth of the inked pixels. The check above keeps this bound at 10 or more.
    EXPECT_LT(diff.differingPixels, inked / 50) << "the same turned outline either way";
}

// A banded (compound), dashed outline is made of the dashes a view can show, and draws there
// what the whole view draws: a field of 800 x 400, hairlines (dashes measured in device pixels)
// and wide lines, upright and turned, with the field and with the pattern upright. Of dashes with
// flat ends only those at the corners are cut with path operations (those along the sides are
// quads), and a view of one corner cuts no other corner's; of round-capped dashes every one is
// cut, and a view of a side cuts those it shows (there the stripe alone is drawn, without the
// line's own round-capped dashes).
TEST_F(FeldFlaeche, ACloseUpOfABandedDashedOutlineMakesWhatItShowsAndDrawsItAsTheWholeView)
{
    struct TCase {
        const char* Name;
        float Width;
        std::int32_t DashCap;
        float Angle;
        bool TurnsWithField;
        QRect View;
        std::int64_t MostWhole; // path elements the whole view may cut
        int Share;              // the view cuts less than this share of them; 0: none
    };
    // The field spans (100, 100) to (900, 500) about (500, 300). Turned by 30 degrees, its bottom
    // right corner comes to about (946, 273) and the middle of its top side to about (400, 127),
    // which is where the views of the turned cases look.
    const TCase cases[] = {
        {"a hairline, the top side", 0, 0, 0, true, QRect(400, 40, 120, 90), 2000, 0},
        {"2 wide, a corner", 2, 0, 0, true, QRect(840, 440, 120, 100), 2000, 2},
        {"2 wide, turned with the field, a corner", 2, 0, 30, true, QRect(890, 215, 110, 120), 2000, 2},
        {"a hairline, turned, its pattern upright, the top side", 0, 0, 30, false, QRect(340, 80, 120, 90), 2000, 0},
        {"2 wide, round dash caps, the top side", 2, 2, 0, true, QRect(400, 40, 120, 90), 1000000, 8},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto f = Field({100, 100}, 800, 400);
        f->Fill().Active = false;
        f->SetOutlineOn(true);
        f->Line().Width = c.Width;
        f->Line().DashStyle = 3;
        f->Line().DashCap = c.DashCap;
        f->Line().LineFill().Blending().Blend = TBlendInfo(bfColor1, 0xFF000000, 0xFF000000);
        f->Line().LineFill().On = c.DashCap == 0;
        f->Line().Compound = true; // the default stripe: blue from 0.4 to 0.6 of the width
        f->SetAngle(c.Angle);
        f->SetRotateWithField(c.TurnsWithField);
        // The counter keeps running across paintings, so each painting is measured as the
        // difference between its value before and after.
        const std::int64_t start = GpInternal::BandedStrokeElements();
        const QImage whole = Painted(*f, 1000, 600);
        const std::int64_t all = GpInternal::BandedStrokeElements() - start;
        const std::int64_t viewed = GpInternal::BandedStrokeElements();
        const QImage part = DocTest::Render(c.View.width(), c.View.height(), [&](TMyGraphics& g) {
            // Moving the origin by the view's corner makes pixel (0, 0) of the part the pixel (x,
            // y) of the whole picture, so the two can be compared directly below.
            g.TranslateTransform(float(-c.View.x()), float(-c.View.y()));
            f->Paint(g);
        });
        const std::int64_t made = GpInternal::BandedStrokeElements() - viewed;
        EXPECT_GT(all, 0);
        EXPECT_LT(all, c.MostWhole);
        if (c.Share > 0) {
            EXPECT_GT(made, 0);
            // Multiplying avoids the rounding of a division: a share of 2 asks for less than half
            // of the elements, 8 for less than an eighth.
            EXPECT_LT(made * c.Share, all) << made << " of " << all;
        } else {
            EXPECT_EQ(made, 0) << "a side's dashes are quads";
        }
        // Without this count, a view that missed the outline would compare two blank pictures and
        // pass.
        const int inked = CountPixels(part, {0, 0, float(c.View.width()), float(c.View.height())},
                                      [](unsigned p) { return p != 0xFFFFFFFFu; });
        EXPECT_GT(inked, 50) << "the view shows a part of the outline";
        const auto diff = TestSupport::CompareImages(part, whole.copy(c.View), 2);
        EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
    }
}

TEST_F(FeldFlaeche, Shadow)
{
    auto f = Field({100, 100}, 100, 50);
    // The field ends at (200, 150). This spot beyond its corner is probed without a shadow first,
    // so that ink found there later must come from the shadow.
    const unsigned beside = PixelAt(Painted(*f), 205, 155);
    EXPECT_EQ(beside, 0xFFFFFFFFu);
    f->Shadow().Kind = saSchatten;
    f->Shadow().Width = 20;
    f->Shadow().HardShadow = true;
    const QImage img = Painted(*f);
    EXPECT_NE(PixelAt(img, 210, 160), 0xFFFFFFFFu) << "the drop shadow lies bottom right";
    EXPECT_EQ(PixelAt(img, 95, 95), 0xFFFFFFFFu);
}

} // namespace
