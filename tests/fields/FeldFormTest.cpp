// The form field: defaults and names, the current record and the three older layouts, copying,
// and its painting (fill, outline, corners, the letters cut out of the fill, boards, shadow,
// draft view, drag outline), with a reference picture of all 19 kinds.
#include "PixelHelpers.h"
#include "fields/FeldForm.h"

#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "RecordBytes.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "drawing/BlendInfo.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "fields/FieldKinds.h"
#include "text/FeldSchatten.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::ExpectTextTurnsWithField;
using FieldTest::FakeView;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

class FeldForm : public ::testing::Test {
protected:
    InstalledSheet FSheet; // area 1000 x 600
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    TLayoutBereich* Area() const { return FSheet.Area(); }

    // The outline stays on as a new form has it, red and 3 wide. Tests that probe close to an edge
    // therefore use PlainForm or switch it off.
    std::unique_ptr<TFeldForm> Form(int kind, TGPPointF at = {100, 100}, float w = 200, float h = 100)
    {
        auto f = std::make_unique<TFeldForm>(Area(), at, nullptr);
        f->Shape.Kind = kind;
        f->SetWidth(w);
        f->SetHeight(h);
        return f;
    }
    // Without outline, filled with one colour.
    std::unique_ptr<TFeldForm> PlainForm(int kind, ARGB colour)
    {
        // The outline has to go, because its red would cover probes that lie within 3 pixels of
        // the edge and take room from the colour under test.
        auto f = Form(kind);
        f->SetOutlineOn(false);
        f->Fill().SetSolidColor(colour);
        return f;
    }
};


// Reads a record without a leading tag, as the older layouts have it, under the given number as
// major and minor version. The form is made without an area, so an area it has afterwards comes
// from the record. The version object ends with the function, and what the caller writes or reads
// next is not bound to the old layout.
std::unique_ptr<TFeldForm> ReadForm(const QByteArray& bytes, int minor)
{
    ReadVersions v(minor, minor);
    auto f = std::make_unique<TFeldForm>(nullptr, TGPPointF{}, nullptr);
    TReader r(bytes);
    f->ReadFromReader(r);
    // The end of the data must be met exactly. A reader that took one item too many or too few
    // could still yield plausible values, but would stop elsewhere.
    EXPECT_EQ(r.Position(), bytes.size()) << "minor " << minor;
    return f;
}

// --- defaults and names ---------------------------------------------------------------------------------------

TEST_F(FeldForm, Defaults)
{
    TFeldForm f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftForm);
    EXPECT_EQ(f.GetTypeName(), "Rechteck");
    EXPECT_TRUE(f.OutlineOn());
    EXPECT_EQ(f.Line().Width, 3);
    EXPECT_TRUE(f.Line().LineFill().On);
    EXPECT_EQ(f.Line().LineFill().Kind, fkBlending);
    EXPECT_EQ(f.Line().LineFill().Blending().Blend, TBlendInfo(bfColor1, 0xFFFF0000, 0xFFFFFF00));
    EXPECT_TRUE(f.HasFill());
    // The cast is null for any other kind of fill, and the ASSERT stops the test before the blend
    // is read.
    const auto* fill = dynamic_cast<const TFillBlending*>(&f.Fill().BaseFill());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Blend, TBlendInfo(bfVert, 0xFF00FF00, 0xFF008000));
    EXPECT_EQ(f.Margin(), 10);
    // The shape's defaults are checked on a shape of its own, since they belong to the structure
    // and do not depend on the form around it.
    const TFormShape s;
    EXPECT_EQ(f.Shape.Kind, 0);
    EXPECT_TRUE(s.UniformRounding);
    EXPECT_EQ(s.Rounding, 100);
    EXPECT_EQ(s.HorzRounding, 200);
    EXPECT_EQ(s.VertRounding, 100);
    EXPECT_EQ(s.Corners, 5);
    EXPECT_EQ(s.Rotation, 0);
    EXPECT_EQ(s.Sharpness, 50);
    EXPECT_TRUE(s.IndentRelative);
    EXPECT_EQ(s.Percent, 25);
    EXPECT_EQ(s.FrameWidth, 50);
    EXPECT_EQ(s.StripePosition, 3);
    EXPECT_EQ(s.StripeHeight, 33);
    EXPECT_TRUE(s.CornerTopLeft && s.CornerTopRight && s.CornerBottomLeft && s.CornerBottomRight);
    EXPECT_TRUE(f.FrameColorsAuto);
    // The two frame colours are in the Windows layout, with red in the low byte and no alpha,
    // whereas the board line colour further down is an ARGB value. BoardBevels shows the
    // difference: 0x00FFFF there paints yellow.
    EXPECT_EQ(f.LightColor, 0xC0C0C0);
    EXPECT_EQ(f.DarkColor, 0x808080);
    EXPECT_EQ(f.StripeValue, 45);
    EXPECT_FALSE(f.BoardLines);
    EXPECT_EQ(f.BoardLineThickness, 5);
    EXPECT_EQ(f.BoardLineColor, 0xFFFF0000u);
    EXPECT_EQ(f.BoardLineDashStyle, 0);

    RegisterFieldKinds();
    auto made = CreateFieldOfType(ftForm, nullptr);
    EXPECT_NE(dynamic_cast<TFeldForm*>(made.get()), nullptr);
}

TEST_F(FeldForm, KindNamesAndDialogEntries)
{
    // The position in this list is the kind's number, and the same holds for the dialog entries
    // below. A kind put in between would move the later ones, whose numbers are stored in records.
    const char* names[] = {
        "Rechteck",           "abgr. Rechteck",     "Achteck",        "Oval",   "Ellipse",       "Raute",
        "lieg. Sechseck",     "steh. Sechseck",     "Polygon",        "Stern",  "Stern-Polygon", "Kreuz (eckig)",
        "Kreuz (konkav)",     "Kreuz (abgerundet)", "Parallelogramm", "Trapez", "Erhöhte Tafel", "Vertiefte Tafel",
        "diagonaler Streifen"};
    // The dialog has wordings of its own, which are compared character by character, including the
    // blank at the end of "Sechseck, liegend ".
    const char* entries[] = {"Rechteck",
                             "Abgerundestes Rechteck",
                             "Abgefl. Rechteck (Achteck)",
                             "Oval",
                             "Ellipse",
                             "Raute",
                             "Sechseck, liegend ",
                             "Sechseck, stehend",
                             "Polygon",
                             "Stern",
                             "Polygon als Stern",
                             "Kreuz (eckig)",
                             "Kreuz (konkav)",
                             "Kreuz (abgerundet)",
                             "Parallelogramm",
                             "Trapez",
                             "Tafel, erhöht",
                             "Tafel, vertieft",
                             "Diagonaler Streifen"};
    // The loop reads the entries by index, so a list of another length has to end the test first.
    ASSERT_EQ(FormKindEntries().size(), FormKindCount);
    auto f = Form(0);
    for (int k = 0; k < FormKindCount; ++k) {
        f->Shape.Kind = k;
        EXPECT_EQ(f->GetTypeName(), QString::fromUtf8(names[k]));
        EXPECT_EQ(FormKindEntries()[k], QString::fromUtf8(entries[k]));
    }
    // Kinds run from 0 to 18. The first number past them gives an empty name instead of reading
    // beyond the list.
    f->Shape.Kind = 19;
    EXPECT_TRUE(f->GetTypeName().isEmpty());
    EXPECT_EQ(FormQuarterTurnCaptions(), (QStringList{"Keine", "90° ", "180°", "-90°"}));
    EXPECT_EQ(StripePositionCaptions(), (QStringList{"Oben-links", "Oben-rechts", "Unten-links", "Unten-rechts"}));
    EXPECT_EQ(BoardLineDashStyleNames().size(), 5);
    // Without a text the inspector shows the kind.
    f->Shape.Kind = fkTrapez;
    // Just the beginning is compared; what follows the colon is left open here.
    EXPECT_TRUE(f->TreeNodeText().startsWith("Trapez: "));
}

// --- records --------------------------------------------------------------------------------------------------

// The form's items after the text record, as the current layout has them.
QByteArray CurrentItems(const TFeldForm& f)
{
    // Spells out the order of the items by hand instead of calling the form's own writer, so that
    // a change of the writer shows up as a difference. The order and the kind of number are both
    // part of the record: an integer in place of a float changes its bytes.
    return Written([&](TWriter& w) {
        w.WriteInteger(f.Shape.Kind);
        w.WriteBoolean(f.EqualSides());
        for (int v : {f.Shape.Rounding, f.Shape.Corners, f.Shape.Rotation, f.Shape.Sharpness})
            w.WriteInteger(v);
        w.WriteBoolean(f.Shape.IndentRelative);
        w.WriteInteger(f.Shape.Percent);
        w.WriteFloat(f.Shape.FrameWidth);
        w.WriteBoolean(f.FrameColorsAuto);
        w.WriteInteger(f.LightColor);
        w.WriteInteger(f.DarkColor);
        // The three stripe items exist for this kind alone. Everything after them moves
        // accordingly, so the kind must be known before the rest can be read.
        if (f.Shape.Kind == fkStreifen)
            for (int v : {f.Shape.StripePosition, f.Shape.StripeHeight, f.StripeValue})
                w.WriteInteger(v);
        w.WriteBoolean(f.BoardLines);
        w.WriteFloat(f.BoardLineThickness);
        // The colour goes through an unsigned 32-bit value, so its top bit is not taken for a
        // sign: 0xFFFF0000 is written as 4294901760 and not as a negative number.
        w.WriteInteger(qint64(quint32(f.BoardLineColor)));
        w.WriteInteger(f.BoardLineDashStyle);
        // The separate roundings and the corner flags stand at the very end. Older layouts lack
        // them, and a reader can then leave them at their defaults.
        w.WriteBoolean(f.Shape.UniformRounding);
        w.WriteInteger(f.Shape.HorzRounding);
        w.WriteInteger(f.Shape.VertRounding);
        for (bool b :
             {f.Shape.CornerTopLeft, f.Shape.CornerTopRight, f.Shape.CornerBottomLeft, f.Shape.CornerBottomRight})
            w.WriteBoolean(b);
    });
}

TEST_F(FeldForm, CurrentRecordRoundTrips)
{
    // A star has no stripe items in its record and the stripe kind has three, so both lengths of
    // the record are covered.
    for (int kind : {fkStern, fkStreifen}) {
        SCOPED_TRACE(kind);
        auto f = Form(kind);
        f->SetText(QStringLiteral("Hallo"));
        f->SetEqualSides(true);
        // The values differ from the defaults and mostly from each other, so an item that is
        // skipped or read in the wrong place shows.
        f->Shape.Rounding = 70;
        f->Shape.Corners = 7;
        f->Shape.Rotation = -30;
        f->Shape.Sharpness = 12;
        f->Shape.IndentRelative = false;
        f->Shape.Percent = 40;
        f->Shape.FrameWidth = 33.5f;
        f->FrameColorsAuto = false;
        f->LightColor = 0x123456;
        f->DarkColor = 0x654321;
        // The stripe values are set for the star as well. They are not written there, so the form
        // read back must have the default height of 33 and not 60.
        f->Shape.StripePosition = 1;
        f->Shape.StripeHeight = 60;
        f->StripeValue = 30;
        f->BoardLines = true;
        f->BoardLineThickness = 7.5f;
        f->BoardLineColor = 0xFFFF0000;
        f->BoardLineDashStyle = 3;
        f->Shape.UniformRounding = false;
        f->Shape.HorzRounding = 11;
        f->Shape.VertRounding = 22;
        f->Shape.CornerTopRight = false;
        const QByteArray bytes = Record(*f);
        const QByteArray head = Written([&](TWriter& w) {
            w.WriteInteger(0xFF05);
            // The qualified call writes the text field's part alone; the form's own writer would
            // add the tag and the shape items too.
            f->TFeldTextBasis::WriteToWriter(w);
        });
        EXPECT_EQ(bytes, head + CurrentItems(*f));
        // The board line colour as a zero-extended 64-bit value.
        EXPECT_TRUE(bytes.contains(QByteArray::fromHex("130000ffff00000000")));
        TReader r(bytes);
        EXPECT_EQ(r.ReadInteger(), 0xFF05);
        TFeldForm g(nullptr, TGPPointF{}, nullptr);
        g.ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        // Comparing the whole records also covers the items that have no check of their own here.
        EXPECT_EQ(Record(g), bytes);
        EXPECT_EQ(g.Shape.StripeHeight, kind == fkStreifen ? 60 : 33) << "only kind 18 stores the stripe";
        EXPECT_EQ(g.BoardLineColor, 0xFFFF0000u);
        EXPECT_TRUE(g.EqualSides());
        EXPECT_EQ(g.Text(), "Hallo");
    }
}

// Items 1 to 6 (kind 18 with its stripe).
void WriteShapeItemsAs(TWriter& w, int kind, bool floatFrame)
{
    // In order: kind, equal sides, then rounding 80, corners 6, rotation 15 and sharpness 40, the
    // relative indent off, percent 30, the frame width, the automatic colours off, light and dark
    // colour, and for the stripe its position 2, height 70 and value 44.
    w.WriteInteger(kind);
    w.WriteBoolean(true);
    for (int v : {80, 6, 15, 40})
        w.WriteInteger(v);
    w.WriteBoolean(false);
    w.WriteInteger(30);
    // The later layout stores the frame width as a float and keeps 22.5. The earlier one has an
    // integer, so its tests expect 22.
    if (floatFrame)
        w.WriteFloat(22.5);
    else
        w.WriteInteger(22);
    w.WriteBoolean(false);
    w.WriteInteger(0x00FFFF);
    w.WriteInteger(0xFF0000);
    if (kind == fkStreifen)
        for (int v : {2, 70, 44})
            w.WriteInteger(v);
}

TEST_F(FeldForm, Layout13To22)
{
    // One number lies below 16 and one above, because the separate roundings and the corner flags
    // are part of the record from 16 on.
    for (int minor : {15, 20}) {
        SCOPED_TRACE(minor);
        // The sample lends its line and fill records to the data, so a line width of 8 and a plain
        // fill must turn up in the form that is read.
        TFeldForm sample(nullptr, TGPPointF{}, nullptr);
        sample.Line().Width = 8;
        sample.Fill().SetSolidColor(0xFF0000FF);
        const QByteArray bytes = Written([&](TWriter& w) {
            DocTest::WriteCommonRecordAs(w, minor);
            WriteShapeItemsAs(w, fkStreifen, true);
            TFontInfo font;
            font.SetName(QStringLiteral("Times New Roman"));
            font.Size = 14;
            font.WriteToWriter(w);
            // Says that the area's font is not used, so the form's own font just before it counts.
            w.WriteBoolean(false);
            DocTest::WriteOldEffectsAs(w, minor);
            w.WriteString(u"alt\rzwei");
            // The margin lies between the text and the layout. It is a float here, while the
            // layouts up to 12 have an integer in this place.
            w.WriteFloat(12.5);
            DocTest::WriteLayoutAs(w, minor);
            w.WriteBoolean(true); // board lines, thickness, colour, style
            w.WriteFloat(6.5);
            w.WriteInteger(qint64(0xFF00FF00u));
            w.WriteInteger(2);
            // The board lines are on and the outline is off. Since 13 the outline has a flag of
            // its own, and the opposite values show which of the two the reader follows.
            w.WriteBoolean(false); // outline off
            sample.Line().WriteToWriter(w);
            w.WriteBoolean(true); // fill on
            sample.Fill().WriteToWriter(w);
            if (minor >= 16) {
                w.WriteBoolean(false);
                w.WriteInteger(90);
                w.WriteInteger(45);
                // Top left, top right, bottom left, bottom right. The pattern is not the same when
                // read backwards for the left and right corner of a row, so a swapped pair is
                // noticed.
                for (bool b : {false, true, true, false})
                    w.WriteBoolean(b);
            }
        });
        const auto f = ReadForm(bytes, minor);
        EXPECT_EQ(f->Shape.Kind, fkStreifen);
        EXPECT_TRUE(f->EqualSides());
        EXPECT_EQ(f->Shape.Rounding, 80);
        EXPECT_EQ(f->Shape.Corners, 6);
        EXPECT_EQ(f->Shape.Rotation, 15);
        EXPECT_EQ(f->Shape.Sharpness, 40);
        EXPECT_FALSE(f->Shape.IndentRelative);
        EXPECT_EQ(f->Shape.Percent, 30);
        EXPECT_EQ(f->Shape.FrameWidth, 22.5f);
        EXPECT_FALSE(f->FrameColorsAuto);
        EXPECT_EQ(f->LightColor, 0x00FFFF);
        EXPECT_EQ(f->DarkColor, 0xFF0000);
        EXPECT_EQ(f->Shape.StripePosition, 2);
        EXPECT_EQ(f->Shape.StripeHeight, 70);
        EXPECT_EQ(f->StripeValue, 44);
        EXPECT_EQ(f->OwnFont().GetName(), "Times New Roman");
        EXPECT_FALSE(f->UseAreaFont());
        EXPECT_EQ(f->Effects().Effect, teShadow);
        EXPECT_EQ(f->Effects().ShadowWidth, 3);
        EXPECT_EQ(f->Text(), "alt\rzwei");
        EXPECT_FALSE(f->Layout().MultiLine) << "the layout read after the text keeps its own flag";
        EXPECT_EQ(f->Margin(), 12.5f);
        EXPECT_TRUE(f->Layout().WordWrap);
        EXPECT_TRUE(f->BoardLines);
        EXPECT_EQ(f->BoardLineThickness, 6.5f);
        EXPECT_EQ(f->BoardLineColor, 0xFF00FF00u);
        EXPECT_EQ(f->BoardLineDashStyle, 2);
        EXPECT_FALSE(f->OutlineOn()) << "the stored flag, not the board lines";
        EXPECT_EQ(f->Line().Width, 8);
        EXPECT_TRUE(f->HasFill());
        EXPECT_TRUE(f->Fill().BaseFill().IsSolid());
        EXPECT_EQ(f->GetWidth(), 240);
        EXPECT_EQ(f->GetArea(), Area());
        if (minor >= 16) {
            EXPECT_FALSE(f->Shape.UniformRounding);
            EXPECT_EQ(f->Shape.HorzRounding, 90);
            EXPECT_EQ(f->Shape.VertRounding, 45);
            EXPECT_FALSE(f->Shape.CornerTopLeft);
            EXPECT_TRUE(f->Shape.CornerTopRight);
            EXPECT_FALSE(f->Shape.CornerBottomRight);
        } else {
            // The record ended with the fill, and so the form keeps what its constructor set: 200
            // for the horizontal rounding, and rounded corners.
            EXPECT_TRUE(f->Shape.UniformRounding) << "below 16 the defaults stay";
            EXPECT_EQ(f->Shape.HorzRounding, 200);
            EXPECT_TRUE(f->Shape.CornerTopLeft && f->Shape.CornerBottomRight);
        }
        // It writes the current layout.
        TFeldForm again(nullptr, TGPPointF{}, nullptr);
        // An old record is not written back in its old shape. The form is saved in the current
        // layout with its tag, which is taken off before reading, and a second saving must give
        // the same bytes.
        const QByteArray current = Record(*f);
        TReader r(current);
        r.ReadInteger();
        ReadVersions now(ProgMajorVersion, ProgMinorVersion);
        again.ReadFromReader(r);
        EXPECT_EQ(Record(again), current);
    }
}

TEST_F(FeldForm, Layout3To12BoardLinesBecomeTheOutline)
{
    // Up to layout 12 the record holds no outline of its own. The reader makes one from the board
    // lines: their flag, thickness, colour and pen style go to the outline, and the board line
    // settings are kept as well.
    struct Case {
        int minor, kind;
        bool boardLines;
        int penStyle;
        int fillKind;
        bool outline;      // after reading; the new field's outline is on
        std::uint8_t dash; // the line's dash style
    };
    // In the second case the flag is off and the outline, which a new form has on, must be
    // switched off. The pen styles are translated and not copied, 2 to 1 and 4 to 11. Below 10 no
    // style is stored, so 0 is expected.
    const Case cases[] = {
        {8, fkRaute, true, 0, 1, true, 0},         {8, fkRaute, false, 0, 0, false, 0},
        {8, fkTafelErhoeht, false, 0, 1, true, 0}, // a board ignores the flag for its outline
        {10, fkEllipse, true, 2, 1, true, 1},      // pen style 2 (dots) becomes dash style 1
        {12, fkStreifen, true, 4, 0, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minor " << c.minor << " kind " << c.kind);
        const QByteArray bytes = Written([&](TWriter& w) {
            DocTest::WriteCommonRecordAs(w, c.minor);
            WriteShapeItemsAs(w, c.kind, false);
            DocTest::WriteOldFont(w, QStringLiteral("Arial"), 12, 0x0000FF, true);
            w.WriteBoolean(true);
            DocTest::WriteOldEffectsAs(w, c.minor);
            w.WriteString(u"Text");
            w.WriteInteger(15);
            DocTest::WriteLayoutAs(w, c.minor);
            w.WriteBoolean(c.boardLines);
            w.WriteInteger(9);        // thickness
            w.WriteInteger(0x0000FF); // red in the Windows layout
            // Below 10 the fill follows the colour directly. Writing a style there would shift the
            // fill by one item.
            if (c.minor >= 10)
                w.WriteInteger(c.penStyle);
            DocTest::WriteOldFill(w, c.minor, c.fillKind);
        });
        const auto f = ReadForm(bytes, c.minor);
        EXPECT_EQ(f->Shape.Kind, c.kind);
        EXPECT_EQ(f->Shape.FrameWidth, 22);
        // Without the stripe items the default height of 33 stays; the stripe kind has read 70.
        EXPECT_EQ(f->Shape.StripeHeight, c.kind == fkStreifen ? 70 : 33);
        EXPECT_EQ(f->OwnFont().Size, 12);
        EXPECT_EQ(f->Effects().Effect, teShadow);
        // Here the integer margin of 15 is taken as it stands, unlike in the layout below 3, where
        // 55 is read as 5.5.
        EXPECT_EQ(f->Margin(), 15);
        EXPECT_EQ(f->BoardLines, c.boardLines);
        EXPECT_EQ(f->BoardLineThickness, 9);
        EXPECT_EQ(f->BoardLineColor, 0xFFFF0000u);
        EXPECT_EQ(f->BoardLineDashStyle, c.penStyle);
        EXPECT_EQ(f->OutlineOn(), c.outline);
        // The outline takes its width from the thickness of the board lines, even in the case
        // where it is off.
        EXPECT_EQ(f->Line().Width, 9);
        EXPECT_EQ(f->Line().LineFill().Blending().Blend.Color1, 0xFFFF0000u);
        EXPECT_TRUE(f->Line().LineFill().On);
        EXPECT_EQ(f->Line().DashStyle, c.dash);
        EXPECT_EQ(f->HasFill(), c.fillKind != 0);
    }
}

TEST_F(FeldForm, LayoutBelow3)
{
    for (bool boardLines : {false, true}) {
        const QByteArray bytes = Written([&](TWriter& w) {
            DocTest::WriteCommonRecordAs(w, 2);
            // The kind and the flag for equal sides are followed by four numbers, and then the
            // font comes at once. Relative indent, percent, frame and stripe did not yet have a
            // place, so they keep their defaults.
            w.WriteInteger(fkPolygon);
            w.WriteBoolean(false);
            for (int v : {40, 7, 10, 50})
                w.WriteInteger(v); // rounding, corners, rotation, sharpness
            DocTest::WriteOldFont(w, QStringLiteral("Arial"), 20, 0x000000, false);
            w.WriteBoolean(true);
            w.WriteString(u"uralt");
            w.WriteInteger(55); // margin in hundredths
            // Word wrap, then the angle of the text. There is no stored text mode, so the reader
            // has to derive it from the angle: 30 gives tmRotated.
            w.WriteBoolean(true);
            w.WriteInteger(30); // angle
            w.WriteBoolean(boardLines);
            w.WriteInteger(4);
            w.WriteInteger(0x00FF00);
            w.WriteBoolean(true); // fill on, version-1 blend: red to blue, old kind 2 vertical
            w.WriteInteger(0x0000FF);
            w.WriteInteger(0xFF0000);
            w.WriteInteger(2);
        });
        const auto f = ReadForm(bytes, 2);
        EXPECT_EQ(f->Shape.Kind, fkPolygon);
        EXPECT_EQ(f->Shape.Corners, 7);
        EXPECT_EQ(f->Shape.Rotation, 10);
        EXPECT_EQ(f->Text(), "uralt");
        // The stored 55 is divided by ten on reading.
        EXPECT_EQ(f->Margin(), 5.5f);
        EXPECT_TRUE(f->Layout().WordWrap);
        EXPECT_EQ(f->Layout().Angle, 30);
        EXPECT_EQ(f->Layout().Mode, tmRotated) << "the stored angle turns the text";
        // Both passes are needed: a new form has its outline on, so just the pass with false shows
        // that the flag is really applied.
        EXPECT_EQ(f->OutlineOn(), boardLines);
        EXPECT_EQ(f->Line().Width, 4);
        EXPECT_EQ(f->Line().LineFill().Blending().Blend.Color1, 0xFF00FF00u);
        EXPECT_TRUE(f->HasFill());
        const auto* fill = dynamic_cast<const TFillBlending*>(&f->Fill().BaseFill());
        ASSERT_NE(fill, nullptr);
        // The stored colours have red in the low byte: 0x0000FF becomes opaque red and 0xFF0000
        // opaque blue. Kind 2 becomes the vertical gradient.
        EXPECT_EQ(fill->Blend, TBlendInfo(bfVert, 0xFFFF0000, 0xFF0000FF));
    }
}

TEST_F(FeldForm, DamagedValuesAreBounded)
{
    auto f = Form(fkStern);
    // A negative width and an infinite thickness are both read as 0, so that no later calculation
    // of a bevel or a line meets them. The number of corners takes the other way and is limited at
    // drawing, which keeps the stored value in the document.
    f->Shape.FrameWidth = -4;
    f->BoardLineThickness = std::numeric_limits<float>::infinity();
    f->Shape.Corners = 0;
    const QByteArray bytes = Record(*f);
    TReader r(bytes);
    r.ReadInteger();
    TFeldForm g(nullptr, TGPPointF{}, nullptr);
    g.ReadFromReader(r);
    EXPECT_EQ(g.Shape.FrameWidth, 0);
    EXPECT_EQ(g.BoardLineThickness, 0);
    EXPECT_EQ(g.Shape.Corners, 0) << "kept as stored, clamped where it is used";
    // A star of no corners draws as a solid star of five: its centre and a point near a tip.
    const QImage img = Painted(g);
    EXPECT_NE(PixelAt(img, 200, 150), 0xFFFFFFFFu);
    EXPECT_NE(PixelAt(img, 162, 138), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(img, 110, 110), 0xFFFFFFFFu);
}

TEST_F(FeldForm, AssignCopiesEverything)
{
    auto a = Form(fkTafelVertieft);
    a->BoardLines = true;
    a->BoardLineThickness = 12;
    a->BoardLineColor = 0xFF123456;
    a->BoardLineDashStyle = 4;
    a->Shape.Corners = 9;
    a->Shape.CornerBottomLeft = false;
    a->FrameColorsAuto = false;
    a->StripeValue = 3;
    a->SetEqualSides(true);
    a->SetText(QStringLiteral("Kopie"));
    // The target has no area and default values, so what it shows below has come from Assign.
    TFeldForm b(nullptr, TGPPointF{}, nullptr);
    b.Assign(*a);
    EXPECT_TRUE(b.BoardLines);
    EXPECT_EQ(b.BoardLineThickness, 12);
    EXPECT_EQ(b.BoardLineColor, 0xFF123456u);
    EXPECT_EQ(b.BoardLineDashStyle, 4);
    EXPECT_EQ(b.StripeValue, 3);
    EXPECT_TRUE(b.EqualSides());
    // Both are forms and write the same tag, so the records can be compared whole. That covers the
    // shape, the text and the frame colours, which have no line of their own above.
    EXPECT_EQ(Record(b), Record(*a));
}

// --- painting ---------------------------------------------------------------------------------------------------

TEST_F(FeldForm, NewFormIsAGreenGradientWithARedOutline)
{
    auto f = Form(fkRechteck);
    const QImage img = Painted(*f);
    // Green falls from 255 at the top to 128 at the bottom. At y 105 about 5.5 percent of the way
    // is done, which gives some 248, and at y 195 about 95.5 percent, some 134. The limits of 230,
    // 150 and 110 lie around these values.
    const unsigned top = PixelAt(img, 200, 105), bottom = PixelAt(img, 200, 195);
    EXPECT_GT(GreenOf(top), 230);
    EXPECT_LT(RedOf(top), 20);
    EXPECT_LT(GreenOf(bottom), 150);
    EXPECT_GT(GreenOf(bottom), 110) << "dark green at the bottom";
    // The outline of 3 covers x 100 to 102, and 101 is its middle column, away from any soft edge.
    EXPECT_EQ(PixelAt(img, 101, 150), 0xFFFF0000u) << "the red outline, 3 wide";
    EXPECT_EQ(PixelAt(img, 200, 101), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(img, 98, 150), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(img, 200, 204), 0xFFFFFFFFu);
}

TEST_F(FeldForm, OneRoundedCorner)
{
    auto f = PlainForm(fkAbgrRechteck, 0xFF0000FF);
    f->Shape.Rounding = 40;
    // Three corners are made square and one stays round. The probes lie 3 pixels in from the edges
    // at each of the four, so the white one at the top left is due to the rounding alone.
    f->Shape.CornerTopRight = f->Shape.CornerBottomLeft = f->Shape.CornerBottomRight = false;
    const QImage img = Painted(*f);
    EXPECT_EQ(PixelAt(img, 103, 103), 0xFFFFFFFFu) << "rounded top left";
    EXPECT_EQ(PixelAt(img, 296, 103), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(img, 296, 196), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(img, 103, 196), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(img, 150, 150), 0xFF0000FFu);
}

TEST_F(FeldForm, LettersAreCutOutOfTheFill)
{
    auto f = Form(fkRechteck, {50, 50}, 300, 200);
    f->SetOutlineOn(false);
    f->Fill().SetSolidColor(0xFF0000FF);
    f->SetUseAreaFont(false);
    f->OwnFont().SetName(QStringLiteral("Arial"));
    f->OwnFont().Size = 40;
    // The form covers (50, 50) to (350, 250), so its centre is (200, 150). A single bold "I" has
    // its stem there, which makes the centre a sure spot inside the letter.
    f->OwnFont().Style = 1;
    f->SetText(QStringLiteral("I"));
    f->SetInnerMargin(20);
    f->Effects().FillKind = tfFontColor;
    const QImage drawn = Painted(*f);
    // The fill has full blue, so a low blue value means that the letter covers this pixel. If it
    // did not, the hole looked for below would prove nothing, hence the ASSERT.
    ASSERT_LT(BlueOf(PixelAt(drawn, 200, 150)), 40) << "the letter in the font colour";

    f->Effects().FillKind = tfFieldBackground;
    // The kind of fill was changed through the reference after the text had been painted, so the
    // cached text has to be dropped before the next painting.
    f->ResetTextCache();
    const QImage cut = Painted(*f);
    EXPECT_EQ(PixelAt(cut, 200, 150), 0xFFFFFFFFu) << "the letter is a hole in the fill";
    EXPECT_EQ(PixelAt(cut, 100, 150), 0xFF0000FFu) << "the text region around it is filled";
    // The margin of 20 makes a band over x 50 to 69 at the left and 330 to 349 at the right,
    // outside the text region. The probes at 55 and 345 show that cutting out the letter leaves
    // this band filled.
    EXPECT_EQ(PixelAt(cut, 55, 150), 0xFF0000FFu) << "with a margin the band along the edge stays filled";
    EXPECT_EQ(PixelAt(cut, 345, 60), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(cut, 45, 150), 0xFFFFFFFFu);

    // The margin's band keeps to the clip the field is given (its label's).
    const QImage clipped = DocTest::Render(400, 300, [&](TMyGraphics& g) {
        // The clip ends at x 200, in the middle of the form. The left band at 55 must still be
        // painted and the right one at 345 must not, which would fail if the band were drawn with
        // a clip of its own in place of the given one.
        g.SetClip(TGPRectF{0, 0, 200, 300});
        f->Paint(g);
    });
    EXPECT_EQ(PixelAt(clipped, 55, 150), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(clipped, 345, 60), 0xFFFFFFFFu) << "the band beyond the clip";
    EXPECT_EQ(PixelAt(clipped, 345, 150), 0xFFFFFFFFu);
}

TEST_F(FeldForm, BoardBevels)
{
    struct Case {
        int kind;
        bool automatic;
        bool topLeftDarker;
    };
    const Case cases[] = {{fkTafelVertieft, true, true}, {fkTafelErhoeht, true, false}};
    for (const Case& c : cases) {
        auto f = PlainForm(c.kind, 0xFF808080);
        // The bevels are 20 wide, and the probes lie 5 pixels in from each edge at the middle of a
        // side, clear of the diagonals at the corners.
        f->Shape.FrameWidth = 20;
        f->FrameColorsAuto = c.automatic;
        const QImage img = Painted(*f);
        const int centre = GreenOf(PixelAt(img, 200, 150));
        const int top = GreenOf(PixelAt(img, 200, 105)), left = GreenOf(PixelAt(img, 105, 150));
        const int bottom = GreenOf(PixelAt(img, 200, 195)), right = GreenOf(PixelAt(img, 295, 150));
        // The flat part keeps the fill unchanged, 0x80 being 128. It is the value from which the
        // shades of the bevels are worked out.
        EXPECT_EQ(centre, 128);
        if (c.topLeftDarker) {
            // Alpha 48 leaves 207/255 of the grey: 128 * 0.812 is about 104. White adds its 48 to
            // that and comes to about 152.
            EXPECT_NEAR(top, 104, 2) << "black of alpha 48 over grey";
            EXPECT_NEAR(left, 104, 2);
            EXPECT_NEAR(bottom, 152, 2) << "white of alpha 48 over grey";
            EXPECT_NEAR(right, 152, 2);
        } else {
            EXPECT_NEAR(top, 152, 2);
            EXPECT_NEAR(bottom, 104, 2);
        }
    }
    // Colours as given: the raised board light at the top and left.
    auto f = PlainForm(fkTafelErhoeht, 0xFF808080);
    f->Shape.FrameWidth = 20;
    // With given colours nothing is mixed with the fill, so the probes can ask for exact values.
    f->FrameColorsAuto = false;
    f->LightColor = 0x00FFFF; // yellow
    f->DarkColor = 0xFF0000;  // blue
    const QImage img = Painted(*f);
    EXPECT_EQ(PixelAt(img, 200, 105), 0xFFFFFF00u);
    EXPECT_EQ(PixelAt(img, 105, 150), 0xFFFFFF00u);
    EXPECT_EQ(PixelAt(img, 200, 195), 0xFF0000FFu);
    // The sunken board exchanges the two colours, so the dark one now lies at the top.
    f->Shape.Kind = fkTafelVertieft;
    EXPECT_EQ(PixelAt(Painted(*f), 200, 105), 0xFF0000FFu);

    // Board lines along the bevels' edges.
    f->BoardLines = true;
    f->BoardLineThickness = 4;
    f->BoardLineColor = 0xFF00FF00;
    const QImage lined = Painted(*f);
    EXPECT_EQ(PixelAt(lined, 112, 112), 0xFF00FF00u) << "the diagonal of the top-left corner";
    EXPECT_EQ(PixelAt(lined, 200, 101), 0xFF00FF00u) << "the outer edge";
    EXPECT_EQ(PixelAt(lined, 200, 150), 0xFF808080u);
}

TEST_F(FeldForm, TextTurnsWithTheField)
{
    // A red text in turned forms: the letters appear inside the turned field, turned with it
    // (the upright picture turned about the centre lands on the same ink).
    for (const int kind : {fkRechteck, fkEllipse, fkTafelErhoeht}) {
        SCOPED_TRACE(kind);
        auto f = PlainForm(kind, 0xFFFFFF00);
        // A new form has a frame width of 50, which at a height of 100 would leave the board no
        // room between its upper and lower bevel.
        f->Shape.FrameWidth = 10; // room for the text inside the board's frame
        f->SetUseAreaFont(false);
        f->OwnFont().SetName(QStringLiteral("Arial"));
        f->OwnFont().Size = 20;
        f->OwnFont().Style = 1;
        f->OwnFont().Color = 0xFFFF0000;
        // The letters must be painted in the font's colour. Cut out of the fill, as in the test
        // above, they would leave no red ink to follow.
        f->Effects().FillKind = tfFontColor;
        f->SetText(QStringLiteral("Ab"));
        ExpectTextTurnsWithField(*f, Reddish);
    }
}

TEST_F(FeldForm, ShadowFollowsTheForm)
{
    auto f = PlainForm(fkEllipse, 0xFF0000FF);
    f->Shadow().Kind = saSchatten;
    f->Shadow().Width = 20;
    f->Shadow().HardShadow = true;
    const QImage img = Painted(*f);
    // Measured from the centre (200, 150) with half axes of 100 and 50, the probe gives 0.9² +
    // 0.8² = 1.45. That is more than 1 and so outside the ellipse, and colour found here cannot be
    // the form's own fill.
    EXPECT_NE(PixelAt(img, 290, 190), 0xFFFFFFFFu) << "the ellipse's shadow, moved down and right";
    EXPECT_NE(PixelAt(img, 290, 190), 0xFF0000FFu);
    // A rectangle's shadow moved by 20 each way would reach (320, 220) and cover this spot. The
    // ellipse moved as far gives 0.85² + 0.9², about 1.53, and leaves it free.
    EXPECT_EQ(PixelAt(img, 305, 215), 0xFFFFFFFFu) << "not the rectangle's";
    EXPECT_EQ(PixelAt(img, 200, 150), 0xFF0000FFu) << "the form stays on top";
}

TEST_F(FeldForm, DraftViewShowsTheKindName)
{
    auto f = Form(fkEllipse);
    f->SetText(QStringLiteral("WWW"));
    // The flag is global, so it is cleared right after the one painting and before the checks.
    FieldDraftPaint = true;
    const QImage img = Painted(*f);
    FieldDraftPaint = false;
    // This corner lies outside the ellipse, so silver here shows that the draft fills the whole
    // box.
    EXPECT_EQ(PixelAt(img, 102, 102), 0xFFC0C0C0u) << "the silver box, not the ellipse";
    int blue = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 300; ++x) {
            const unsigned p = PixelAt(img, x, y);
            // The comparison counts as 0 or 1. Silver has 192 in blue and is not counted, so what
            // remains is the caption.
            blue += BlueOf(p) > 200 && RedOf(p) < 90;
        }
    EXPECT_GT(blue, 150);
}

TEST_F(FeldForm, DragOutlineIsTheShadowPathExclusiveOr)
{
    FakeView view(500, 400, 1.0);
    auto f = Form(fkEllipse);
    f->SetView(&view);
    f->SetSelected(true);
    // A copy of the picture by value; drawing into the view later leaves it as it is.
    const QImage before = view.Image;
    // The first call draws the outline and the second, with false, takes it away. Both combine the
    // same pixels by exclusive or, and doing that twice gives back the old value, so the picture
    // must be equal to the last bit at the end.
    f->DrawEditOutline(true);
    const QImage once = view.Image;
    int changedOnEdge = 0;
    // The ellipse touches the left edge of its box at (100, 150). The window of 5 x 21 pixels
    // around this point allows for the exact place and width of the line.
    for (int y = 140; y <= 160; ++y)
        for (int x = 97; x <= 101; ++x)
            changedOnEdge += once.pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(changedOnEdge, 0) << "the ellipse's left end";
    EXPECT_EQ(once.pixel(100, 100), before.pixel(100, 100)) << "not the rectangle's corner";
    f->DrawEditOutline(false);
    EXPECT_EQ(view.Image, before);
    // The form lets go of the view before the two local objects are destroyed.
    f->SetView(nullptr);
}

// --- reference picture -----------------------------------------------------------------------------------------

TEST_F(FeldForm, AllKindsReferencePicture)
{
    std::vector<std::unique_ptr<TFeldForm>> forms;
    for (int kind = 0; kind < FormKindCount; ++kind) {
        // Five forms in a row, 196 apart, and rows 146 apart, which leaves 16 between forms of 180
        // x 130. The last column ends at 10 + 784 + 180 = 974 and the fourth row at 10 + 438 + 130
        // = 578, inside the 1000 x 600 picture.
        const float x = 10 + float(kind % 5) * 196, y = 10 + float(kind / 5) * 146;
        auto f = Form(kind, {x, y}, 180, 130);
        f->SetUseAreaFont(false);
        f->OwnFont().SetName(QStringLiteral("Arial"));
        f->OwnFont().Size = 7;
        // Each form carries its number as text, so a difference in the picture can be traced to
        // its kind.
        f->SetText(QString::number(kind));
        f->Shape.Corners = kind == fkStern ? 5 : 6;
        f->Shape.Rounding = 30;
        f->Shape.FrameWidth = 16;
        // A plain grey in place of the green gradient lets the light and dark bevels of the boards
        // stand out.
        if (kind == fkTafelErhoeht || kind == fkTafelVertieft)
            f->Fill().SetSolidColor(0xFFB0B0B0);
        if (kind == fkTafelVertieft) {
            f->BoardLines = true;
            f->BoardLineThickness = 2;
        }
        if (kind == fkKreuzKonkav || kind == fkKreuzRund)
            f->Shape.Percent = 40;
        if (kind == fkStreifen)
            f->Shape.StripeHeight = 40;
        // The remaining special cases bring further painting into the one picture: cut-out letters
        // here, a shadow on the oval and a turned polygon.
        if (kind == fkRechteck) { // the letters cut out of the fill
            f->OwnFont().Size = 40;
            f->OwnFont().Style = 1;
            f->Effects().FillKind = tfFieldBackground;
        }
        if (kind == fkOval) {
            f->Shadow().Kind = saSchatten;
            f->Shadow().Width = 8;
        }
        if (kind == fkPolygon)
            f->SetAngle(20);
        // The vector takes over the form and keeps it alive until the painting below; f is empty
        // after this.
        forms.push_back(std::move(f));
    }
    const QImage img = DocTest::Render(1000, 600, [&](TMyGraphics& g) {
        for (const auto& f : forms)
            f->Paint(g);
    });
    // The picture depends on each setting in the loop. Whoever changes one of them, or the order
    // of the kinds, needs a new reference picture as well.
    EXPECT_TRUE(TestSupport::MatchesReference(img, QStringLiteral("fields/form_kinds"), 12, 0.004));
}

} // namespace
