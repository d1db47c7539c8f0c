// The field base: the type table and registry, anchors, geometry, rotation, alignment, copying
// and the common record of every version.
#include "document/FeldBasis.h"

#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "document/DocumentState.h"
#include "document/FieldResources.h"
#include "drawing/GPTextures.h"
#include "platform/gdiplus/GpPath.h"
#include "text/FeldSchatten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::FakeTreeNode;
using FieldTest::InstalledSheet;

namespace {

// Angles are set in degrees but kept in radians with the sign turned, so 90 is expected as -Pi /
// 2.
constexpr double Pi = 3.14159265358979323846;

// Smallest concrete field: it adds nothing to the base except a counter for the SizeChanged hook,
// so tests see the behaviour of TFeldBasis itself.
class TestField : public TFeldBasis {
public:
    explicit TestField(TLayoutBereich* area = nullptr, TGPPointF at = {}, std::uint8_t type = ftFlaeche,
                       bool rotatable = true)
        : TFeldBasis(area, at, nullptr)
    {
        SetType(type);
        SetRotatable(rotatable);
        // The base constructor has already run when the type and the rotatable flag are set, so
        // the geometry is worked out again with both in place.
        UpdateGeometry();
    }
    // Counts calls and does nothing else; a test compares the count before and after a setter to
    // see whether that setter reported a change.
    void SizeChanged() override { ++SizeChanges; }
    int SizeChanges = 0;
};

class FeldBasis : public ::testing::Test {
protected:
    void SetUp() override { TexturesStart(); }
    // Reading starts from the program's own version; ReadField puts another pair in place for
    // records of other versions.
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    InstalledSheet FSheet; // area 1000 x 600, margins 30: usable (30, 30, 940, 540)
    TLayoutBereich* Area() const { return FSheet.Area(); }
};

// --- types ---------------------------------------------------------------------------------------

TEST(FeldTypes, TypeTagAndName)
{
    struct Case {
        int type;
        int tag;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "???"},
        {1, 0xFF00, "Gruppe"},
        {2, 0xFF01, "Textfeld"},
        {3, 0xFF02, "Sammelfeld"},
        {4, 0xFF03, "Bild"},
        {5, 0xFF04, "Fläche"},
        {6, 0xFF05, "Form"},
        {7, 0xFF06, "Linie"},
        {8, 0xFF07, "Grafik"},
        {9, 0xFF08, "Objekt"},
        {10, 0xFF09, "Rahmen"},
        {11, 0, "Kalenderfeld"},
        {12, 0, "Kalenderbilder"},
        {13, 0, "Türchenfeld"},
        {14, 0xFF0D, "Tabelle"},
        {15, 0xFF0E, "Strichcode"},
        {16, 0, "Wochenfeld"},
        {17, 0, "Notizen"},
        {18, 0xFF11, "Mengentextfeld"},
        {19, 0xFF12, "Shape"},
        {20, 0xFF13, "Grafiktext"},
        {21, 0xFF14, "CLP-GHS-Feld"},
        {22, 0, "???"},
        {-1, 0, "???"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldTypeName(c.type), QString::fromUtf8(c.name)) << c.type;
        EXPECT_EQ(FieldTagOfType(c.type), c.tag) << c.type;
        EXPECT_EQ(IsFieldType(c.type), c.tag != 0) << c.type;
        // Types without a tag are left out of the way back: tag 0 gives type 0, so type 11 would
        // not come back as 11.
        if (c.tag)
            EXPECT_EQ(FieldTypeOfTag(c.tag), c.type);
    }
    // The tags of the reserved types and those beyond the table are no field's.
    for (int tag : {0xFF0A, 0xFF0B, 0xFF0C, 0xFF0F, 0xFF10, 0xFF15, 0xFEFF, 0, 5})
        EXPECT_EQ(FieldTypeOfTag(tag), 0) << std::hex << tag;
}

TEST(FeldTypes, Registry)
{
    // The kind of the type, if the program has one, is set aside while the test runs.
    struct SetAside {
        int Type;
        TFieldFactory Previous;
        // The registry outlives this test. As a destructor this also runs when the ASSERT below
        // leaves the test early, so later tests find the earlier factory again.
        ~SetAside() { RegisterFieldKind(Type, Previous); }
    } aside{ftRahmen, FieldKindFactory(ftRahmen)};
    // Registering a null factory takes the kind away; creating the type then gives a null pointer
    // and not an exception.
    RegisterFieldKind(ftRahmen, nullptr);
    EXPECT_EQ(CreateFieldOfType(ftRahmen, nullptr), nullptr) << "no kind registered";
    // Static, so the lambda below can count in it without a capture.
    static int made = 0;
    RegisterFieldKind(ftRahmen, [](TLayoutView*) -> std::unique_ptr<TFeldBasis> {
        ++made;
        return std::make_unique<TestField>(nullptr, TGPPointF{}, ftRahmen);
    });
    // A factory offered for a reserved type is dropped, so the lookup that follows still gives
    // null.
    RegisterFieldKind(ftKalender, [](TLayoutView*) -> std::unique_ptr<TFeldBasis> { return nullptr; });
    EXPECT_EQ(FieldKindFactory(ftKalender), nullptr) << "reserved types take no kind";
    auto field = CreateFieldOfType(ftRahmen, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetType(), ftRahmen);
    // One creation must call the factory exactly once; registering it must not make a field on its
    // own.
    EXPECT_EQ(made, 1);
    RegisterFieldKind(ftRahmen, nullptr);
    EXPECT_EQ(CreateFieldOfType(ftRahmen, nullptr), nullptr);
}

TEST(FeldTypes, FillPictureKinds)
{
    // The index is the type number: entry 4 (Bild) is false, entry 5 (Fläche) is true. A new type
    // needs its entry at its own number, or the values after it shift.
    const bool expected[FieldTypeCount] = {false, false, true,  true, false, true, true, false, true,  true,  true,
                                           true,  true,  false, true, true,  true, true, true,  false, false, false};
    for (int t = 0; t < FieldTypeCount; ++t)
        EXPECT_EQ(CanTakeFillPicture(t), expected[t]) << t;
}

TEST(FeldTypes, AngleQuadrant)
{
    struct Case {
        double a;
        int q;
    };
    // The quarters lie around 0, 90, 180 and 270 degrees. The edges 45 and 135 belong to the lower
    // quarter, while 225.5 still counts as 2 and 315.5 as 3; the change shows at 226 and 316.
    // Angles are not wrapped first: -180 gives 2, but -180.5, which is the same direction as
    // 179.5, gives 0.
    const Case cases[] = {
        {0, 0},     {45, 0},  {45.5, 1}, {90, 1},     {135, 1},  {135.5, 2}, {225, 2}, {225.5, 2},  {226, 3},
        {315.5, 3}, {316, 0}, {-180, 2}, {-135.5, 2}, {-135, 3}, {-45.5, 3}, {-45, 0}, {-180.5, 0}, {400, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AngleQuadrant(c.a), c.q) << c.a;
}

TEST(FeldTypes, ElementOutlines)
{
    // Bounds and point counts of the six outlines in (10, 20, 40, 10), across and upright.
    struct Case {
        int kind;
        bool vertical;
        bool swap;
        int points;
        TGPRectF bounds;
    };
    const TGPRectF r{10, 20, 40, 10};
    // The upright rectangle keeps the corner (10, 20) and swaps the sides, so the same outline can
    // be compared in both directions.
    const TGPRectF v{10, 20, 10, 40};
    // Kinds 5 and 6 reach beyond the rectangle by its short side: 40 + 10 = 50 along the long
    // side, with the thickness left at 10. Kind 7 is no outline and must leave the path empty.
    const Case cases[] = {
        {1, false, false, 4, r},
        {3, false, false, 4, r},
        {4, false, false, 6, r},
        {4, true, false, 6, v},
        {5, false, false, 4, {10, 20, 50, 10}},
        {6, true, false, 4, {10, 20, 10, 50}},
        {5, true, false, 4, {10, 20, 10, 50}},
        {7, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        TGPGraphicsPath path;
        AddElementOutline(path, c.kind, c.vertical ? v : r, c.vertical, c.swap);
        EXPECT_EQ(path.GetPointCount(), c.points) << c.kind;
        // An empty path has no bounds worth comparing, so kind 7 is checked by its point count
        // alone.
        if (c.points) {
            TGPRectF b;
            path.GetBounds(b);
            EXPECT_EQ(b, c.bounds) << c.kind << " " << c.vertical;
        }
    }
    // The two horizontal parallelograms: top edge shifted, or bottom edge; swapped by direction.
    auto firstPoint = [&](int kind, bool swap) {
        TGPGraphicsPath path;
        AddElementOutline(path, kind, r, false, swap);
        TGPPointF p;
        // Despite the lambda's name this is the last point of the path. It tells the two shapes
        // apart: the bottom left lies at x = 10 when the top is shifted and at 10 + 10 = 20 when
        // the bottom is, both at y = 20 + 10 = 30.
        path.GetLastPoint(p);
        return p;
    };
    EXPECT_EQ(firstPoint(5, false), (TGPPointF{10, 30})) << "top shifted: ends at the bottom left";
    EXPECT_EQ(firstPoint(6, false), (TGPPointF{20, 30})) << "bottom shifted: ends shifted";
    EXPECT_EQ(firstPoint(5, true), firstPoint(6, false));
    // A hexagon narrower than its height has its points meeting in the middle.
    TGPGraphicsPath narrow;
    // The middle is x = 3. The bounds must stay exactly 6 wide, so neither end of the hexagon may
    // run past the opposite side.
    AddElementOutline(narrow, 4, TGPRectF{0, 0, 6, 10}, false);
    TGPRectF b;
    narrow.GetBounds(b);
    EXPECT_EQ(b, (TGPRectF{0, 0, 6, 10}));
}

TEST(FieldResources, AnchorCaptionsPutTheAbsolutePositionLast)
{
    // The place in the list is not the anchor value: entries 0 and 1 carry anchors 1 and 2, and
    // the last entry carries 0. Code that turns a chosen row into an anchor has to read Anchor
    // from the entry.
    const auto& h = HorzAnchorCaptions();
    EXPECT_EQ(h[0].Caption, "von der linken Rand-Markierung");
    EXPECT_EQ(h[0].Anchor, 1);
    EXPECT_EQ(h[1].Anchor, 2);
    EXPECT_EQ(h[2].Caption, "von der rechten Rand-Markierung");
    EXPECT_EQ(h[3].Caption, "Absolute Position im Bereich");
    EXPECT_EQ(h[3].Anchor, 0);
    const auto& v = VertAnchorCaptions();
    EXPECT_EQ(v[0].Caption, "von der oberen Rand-Markierung");
    EXPECT_EQ(v[1].Caption, "von der Mitte der Rand-Markierung");
    EXPECT_EQ(v[2].Caption, "von der unteren Rand-Markierung");
    EXPECT_EQ(v[3].Anchor, 0);
    EXPECT_EQ(FieldResources().NormMark.size(), QSize(15, 15));
    EXPECT_EQ(FieldResources().GroupMark.size(), QSize(15, 15));
    EXPECT_EQ(FieldResources().RotMark.format(), QImage::Format_RGB888);
}

// --- geometry ------------------------------------------------------------------------------------

TEST_F(FeldBasis, NewField)
{
    Area()->OffsetX = 5;
    Area()->OffsetY = 7;
    // The working rectangle now starts at (5, 7). The point (105, 207) therefore becomes X = 100
    // and Y = 200, and GetLeft adds the 5 again to give 105.
    Area()->ApplyOffset();
    TestField f(Area(), TGPPointF{105, 207});
    EXPECT_EQ(f.GetX(), 100) << "relative to the working rectangle";
    EXPECT_EQ(f.GetY(), 200);
    // A field made in the program starts as new with its checks pending; one read from a record is
    // neither new nor waiting for the bounds check, as CommonRecordRoundTrip shows.
    EXPECT_TRUE(f.IsNewField());
    EXPECT_TRUE(f.NeedsSizeCheck());
    EXPECT_TRUE(f.NeedsBoundsCheck());
    EXPECT_TRUE(f.RotateWithField());
    EXPECT_EQ(f.GetAngle(), 0);
    EXPECT_EQ(f.GetLeft(), 105);
    EXPECT_EQ(f.FieldRect(), (TGPRectF{105, 207, 0, 0}));
    EXPECT_EQ(f.GetHAnchor(), anAbsolute);
    EXPECT_EQ(f.GetPage(), FSheet.Sheet.Page(0));
}

TEST_F(FeldBasis, AnchorsMeasureFromTheMarks)
{
    // Usable rectangle from 100, 400 wide (and from 50, 300 high); the field 120 x 80.
    Area()->MarginLeft = 100;
    // Margins are distances from the edges of the 1000 x 600 area, not positions: 1000 - 100 - 500
    // leaves 400 across, and 600 - 50 - 250 leaves 300 down.
    Area()->MarginRight = 500;
    Area()->MarginTop = 50;
    Area()->MarginBottom = 250;
    struct Case {
        std::uint8_t anchor;
        float left, top;
    };
    // With X and Y at 50 the expected corners are (50, 50), (150, 100), (290, 210) and (330, 220).
    // At the far anchor the distance counts backwards, so a larger X moves the field left.
    const Case cases[] = {
        {anAbsolute, 50, 50},
        {anNear, 100 + 50, 50 + 50},
        {anCentre, 100 + (400 - 120) / 2.0f + 50, 50 + (300 - 80) / 2.0f + 50},
        {anFar, 100 + 400 - 120 - 50, 50 + 300 - 80 - 50},
    };
    for (const Case& c : cases) {
        TestField f(Area());
        f.SetWidth(120);
        f.SetHeight(80);
        f.SetX(50);
        f.SetY(50);
        // Changing the anchor keeps X and Y and so moves the field: X stays 50 while the left edge
        // goes from 50 to 330 for the far anchor.
        f.SetHAnchor(c.anchor);
        f.SetVAnchor(c.anchor);
        EXPECT_EQ(f.GetLeft(), c.left) << int(c.anchor);
        EXPECT_EQ(f.GetTop(), c.top) << int(c.anchor);
        EXPECT_EQ(f.FieldRect(), (TGPRectF{c.left, c.top, 120, 80}));
        EXPECT_EQ(f.GetCenterX(), c.left + 60);
        // SetLeft inverts the formula.
        f.SetLeft(333);
        // At the far anchor, for example, X has to become 100 + 400 - 120 - 333 = 47 for the left
        // edge to come out at 333.
        EXPECT_EQ(f.GetLeft(), 333);
        f.SetTop(222);
        EXPECT_EQ(f.GetTop(), 222);
        EXPECT_EQ(f.FieldRect().X, 333);
        // The centre is turned into a top edge by half the height: 300 - 80 / 2 = 260.
        f.SetCenterY(300);
        EXPECT_EQ(f.GetTop(), 260);
    }
}

TEST_F(FeldBasis, SizeSettersAndEqualSides)
{
    TestField f(Area());
    f.SetWidth(100);
    EXPECT_EQ(f.SizeChanges, 1);
    f.SetWidth(100);
    EXPECT_EQ(f.SizeChanges, 1) << "the same value changes nothing";
    f.SetY(10);
    EXPECT_EQ(f.SizeChanges, 1) << "moving down is no size change";
    f.SetX(10);
    // SetX does call the hook although the width is still 100; SetY does not. Derived fields that
    // react to SizeChanged depend on this difference.
    EXPECT_EQ(f.SizeChanges, 2);
    f.SetEqualSides(true);
    // With equal sides the value set last wins: the width follows from 100 to 250, and the field
    // rectangle must already show it.
    f.SetHeight(250);
    EXPECT_EQ(f.GetWidth(), 250);
    EXPECT_EQ(f.FieldRect(), (TGPRectF{10, 10, 250, 250}));
}

TEST_F(FeldBasis, AutoSize)
{
    TestField f(Area(), TGPPointF{200, 200});
    f.SetWidth(50);
    // The flag is global, so it is cleared first; otherwise a change made earlier could pass for
    // the one made by SetAutoWidth.
    DocumentModified = false;
    f.SetAutoWidth();
    EXPECT_TRUE(DocumentModified);
    // Automatic width gives up the old position: the distance becomes 0 from the near mark, and
    // the width fills 1000 - 30 - 30 = 940.
    EXPECT_EQ(f.GetX(), 0);
    EXPECT_EQ(f.GetHAnchor(), anNear);
    EXPECT_EQ(f.GetWidth(), 940);
    EXPECT_EQ(f.FieldRect().X, 30);
    Area()->MarginLeft = 100;
    // A changed margin reaches the field through UpdateGeometry, which gives 1000 - 100 - 30 =
    // 870.
    f.UpdateGeometry();
    EXPECT_EQ(f.GetWidth(), 870) << "the width follows the usable width";
    f.SetAutoHeight();
    EXPECT_EQ(f.GetHeight(), 540);
    EXPECT_EQ(f.FieldRect().Y, 30);
    // Turning the automatic off keeps the width last worked out and does not bring back the 50 set
    // at the start.
    f.SetAutoWidth(false);
    Area()->MarginLeft = 30;
    f.UpdateGeometry();
    EXPECT_EQ(f.GetWidth(), 870) << "off: the width stays";
    DocumentModified = false;
}

TEST_F(FeldBasis, Angles)
{
    TestField f(Area(), TGPPointF{100, 100});
    f.SetWidth(200);
    f.SetHeight(100);
    struct Case {
        float set;
        double radians;
        float display;
    };
    // The stored angle keeps the full turn it was given, while the shown one is brought into -180
    // to 180: 270 shows as 270 - 360 = -90, and -200 as -200 + 360 = 160. LastSetAngle returns the
    // number exactly as set.
    const Case cases[] = {{90, -Pi / 2, 90}, {270, -3 * Pi / 2, -90},     {-90, Pi / 2, -90},
                          {180, -Pi, 180},   {-200, 200 * Pi / 180, 160}, {45, -Pi / 4, 45}};
    for (const Case& c : cases) {
        f.SetAngle(c.set);
        EXPECT_DOUBLE_EQ(f.GetAngle(), c.radians) << c.set;
        EXPECT_FLOAT_EQ(f.GetDisplayAngle(), c.display) << c.set;
        EXPECT_EQ(f.LastSetAngle(), c.set);
        EXPECT_TRUE(f.IsRotated());
    }
    // 90 degrees counter-clockwise about the centre (200, 150).
    f.SetAngle(90);
    // The corners run top left, top right, bottom right, bottom left of the unturned field. The
    // first lies (-100, -50) from the centre; with y pointing down the turn makes that (-50, 100),
    // hence (150, 250).
    const auto& c = f.Corners();
    EXPECT_EQ(c[0], (TPoint{150, 250})) << "the top left goes to the bottom left";
    EXPECT_EQ(c[1], (TPoint{150, 50}));
    EXPECT_EQ(c[2], (TPoint{250, 50}));
    EXPECT_EQ(c[3], (TPoint{250, 250}));
    EXPECT_EQ(f.Bounds(), (TGPRectF{150, 50, 100, 200}));
    EXPECT_EQ(f.GetBoundsWidth(), 100);
    EXPECT_EQ(f.GetBoundsBottom(), 250);
    EXPECT_EQ(f.FieldRect(), (TGPRectF{100, 100, 200, 100})) << "the field rectangle stays unturned";
    EXPECT_EQ(f.RotatePoint(300, 150), (TPoint{200, 50}));
    // PointToLocal undoes the turn and measures from the centre: (200, 50) turns back to (300,
    // 150), which is (100, 0) from (200, 150).
    const TGPPointF local = f.PointToLocal(TGPPointF{200, 50});
    EXPECT_NEAR(local.X, 100, 1e-3);
    EXPECT_NEAR(local.Y, 0, 1e-3);
    // Back to 0: the bounds are the rectangle again.
    f.SetAngle(0);
    EXPECT_FALSE(f.IsRotated());
    EXPECT_EQ(f.Bounds(), f.FieldRect());
    EXPECT_EQ(f.Corners()[0], (TPoint{100, 100}));

    // A kind that cannot turn keeps its corners upright.
    TestField fixed(Area(), TGPPointF{100, 100}, ftGruppe, false);
    fixed.SetWidth(200);
    fixed.SetHeight(100);
    // The angle must not reach the corners here, or the bounds would become 100 x 200 as they do
    // for the turned field above.
    fixed.SetAngle(90);
    EXPECT_EQ(fixed.Bounds(), fixed.FieldRect());
}

TEST_F(FeldBasis, BoundsSettersOfATurnedField)
{
    TestField f(Area(), TGPPointF{300, 200});
    f.SetWidth(200);
    f.SetHeight(100);
    // At 30 degrees the bounds are about 200 * 0.866 + 100 * 0.5 = 223 wide and 187 high, so
    // moving by the bounds differs clearly from moving by the field rectangle.
    f.SetAngle(30);
    f.SetBoundsLeft(100);
    // The tolerance of 1 leaves room for rounding in the turned corners.
    EXPECT_NEAR(f.GetBoundsLeft(), 100, 1);
    f.SetBoundsTop(60);
    EXPECT_NEAR(f.GetBoundsTop(), 60, 1);
    f.SetBoundsRight(700);
    EXPECT_NEAR(f.GetBoundsRight(), 700, 1);
    f.SetBoundsBottom(500);
    EXPECT_NEAR(f.GetBoundsBottom(), 500, 1);
    EXPECT_EQ(f.GetWidth(), 200) << "moving keeps the size";

    // SetBoundsWidth resizes at the rightmost corner: the leftmost corner stays.
    auto leftmost = [&] {
        // Reads the corners afresh on each call and returns a copy, so the value taken before the
        // resize can be compared with the one after it.
        TPoint best = f.Corners()[0];
        for (const TPoint& p : f.Corners())
            if (p.X < best.X)
                best = p;
        return best;
    };
    const TPoint before = leftmost();
    const float width = f.GetBoundsWidth();
    f.SetBoundsWidth(width + 60);
    // The growth is checked loosely: of the 60 asked for, more than 20 must arrive. The fixed
    // corner below is checked to within 1.
    EXPECT_GT(f.GetBoundsWidth(), width + 20);
    EXPECT_NEAR(leftmost().X, before.X, 1);
    EXPECT_NEAR(leftmost().Y, before.Y, 1);
    EXPECT_FALSE(f.NeedsBoundsCheck()) << "the bounds check ran";
    const float height = f.GetBoundsHeight();
    f.SetBoundsHeight(height - 40);
    EXPECT_LT(f.GetBoundsHeight(), height - 10);

    // Unturned: plain width.
    TestField g(Area(), TGPPointF{300, 200});
    // Without a turn the bounds are the field rectangle, so the value goes straight into the
    // width.
    g.SetBoundsWidth(123);
    EXPECT_EQ(g.GetWidth(), 123);
}

TEST_F(FeldBasis, Alignments)
{
    struct Case {
        // A pointer to the member function lets one loop run all six alignments with the same
        // checks.
        void (TFeldBasis::*align)(bool);
        bool horizontal;
        std::uint8_t anchor;
        float position; // GetLeft or GetTop afterwards
    };
    // Usable rectangle (30, 30, 940, 540); field 200 x 100.
    const Case cases[] = {
        {&TFeldBasis::AlignLeft, true, anNear, 30},        {&TFeldBasis::AlignHCenter, true, anCentre, 400},
        {&TFeldBasis::AlignRight, true, anFar, 770},       {&TFeldBasis::AlignTop, false, anNear, 30},
        {&TFeldBasis::AlignVCenter, false, anCentre, 250}, {&TFeldBasis::AlignBottom, false, anFar, 470},
    };
    for (const Case& c : cases) {
        // The start (123, 77) fits none of the alignments, so a distance of 0 afterwards has to
        // come from the call itself.
        TestField f(Area(), TGPPointF{123, 77});
        f.SetWidth(200);
        f.SetHeight(100);
        DocumentModified = false;
        (f.*c.align)(false);
        EXPECT_TRUE(DocumentModified);
        EXPECT_EQ(c.horizontal ? f.GetHAnchor() : f.GetVAnchor(), c.anchor);
        EXPECT_EQ(c.horizontal ? f.GetX() : f.GetY(), 0);
        // Centred, the left edge is 30 + (940 - 200) / 2 = 400 and the top 30 + (540 - 100) / 2 =
        // 250; at the far side they are 30 + 940 - 200 = 770 and 30 + 540 - 100 = 470.
        EXPECT_EQ(c.horizontal ? f.GetLeft() : f.GetTop(), c.position);
    }
    // A turned field's bounds reach the margin mark.
    TestField t(Area(), TGPPointF{300, 300});
    t.SetWidth(200);
    t.SetHeight(100);
    t.SetAngle(90);
    t.AlignLeft(false);
    // Turned by 90 degrees, the 200 x 100 field has bounds 100 wide, which start 50 to the right
    // of its unturned left edge. X = -50 puts that edge at -20 and so the bounds at 30.
    EXPECT_EQ(t.GetX(), -50);
    EXPECT_EQ(t.GetBoundsLeft(), 30);
    t.AlignBottom(false);
    // The lower margin mark is at 30 + 540 = 570; again the bounds meet it, not the unturned
    // rectangle.
    EXPECT_EQ(t.GetBoundsBottom(), 570);
    DocumentModified = false;
}

TEST_F(FeldBasis, AssignCopiesTheCommonPart)
{
    TestField a(Area(), TGPPointF{120, 130});
    a.SetWidth(80);
    a.SetHeight(60);
    a.SetHAnchor(anFar);
    a.SetAngle(33);
    a.SetLocked(true);
    a.SetRotateWithField(false);
    a.Shadow().Kind = saGlueh;
    // No area and another type, so the checks below can tell what Assign takes over from what it
    // leaves alone.
    TestField b(nullptr, TGPPointF{}, ftForm);
    b.Assign(a);
    EXPECT_EQ(b.GetArea(), Area());
    EXPECT_EQ(b.GetType(), ftForm) << "the type is the kind's own";
    EXPECT_EQ(b.GetX(), a.GetX());
    EXPECT_EQ(b.GetHAnchor(), anFar);
    EXPECT_EQ(b.GetAngle(), a.GetAngle());
    EXPECT_EQ(b.GetDisplayAngle(), 33);
    EXPECT_EQ(b.Corners(), a.Corners());
    EXPECT_EQ(b.Bounds(), a.Bounds());
    EXPECT_TRUE(b.IsLocked());
    EXPECT_FALSE(b.RotateWithField());
    EXPECT_EQ(b.Shadow().Kind, saGlueh);
    // The records agree although the types differ: the type is not part of the common record.
    EXPECT_EQ(Record(b), Record(a));
}

// --- common record --------------------------------------------------------------------------------

// A field with every common value set apart from its default.
std::unique_ptr<TestField> FullField(TLayoutBereich* area)
{
    // Halves and quarters are exact in binary floating point, so these values can be compared for
    // equality after writing and reading.
    auto f = std::make_unique<TestField>(area, TGPPointF{150.5f, 99.25f});
    f->SetWidth(321.5f);
    f->SetHeight(123.25f);
    f->SetHAnchor(anFar);
    f->SetVAnchor(anCentre);
    f->SetAngle(-30);
    f->SetRotateWithField(false);
    f->Shadow().Kind = saSchatten;
    f->Shadow().Width = 35;
    f->SetLocked(true);
    return f;
}

// The common record as a version of that minor number wrote it (13 and later).
QByteArray CommonRecordAs(const TFeldBasis& f, int page, int area, int minor)
{
    return Written([&](TWriter& w) {
        w.WriteInteger(page);
        // Page -1 means no area, and then the area index is missing altogether; a reader that
        // expected it would take X for the index.
        if (page != -1)
            w.WriteInteger(area);
        w.WriteFloat(f.GetX());
        w.WriteFloat(f.GetY());
        w.WriteFloat(f.GetWidth());
        w.WriteFloat(f.GetHeight());
        w.WriteBoolean(f.AutoWidth());
        w.WriteBoolean(f.AutoHeight());
        w.WriteInteger(f.GetHAnchor());
        w.WriteInteger(f.GetVAnchor());
        w.WriteFloat(f.GetAngle());
        w.WriteBoolean(f.RotateWithField());
        // The shadow came with minor 17 and the lock with 18. Both sit at the end, so the part
        // before them is the same from 13 on.
        if (minor > 16)
            f.Shadow().WriteToWriter(w);
        if (minor > 17)
            w.WriteBoolean(f.IsLocked());
    });
}

std::unique_ptr<TestField> ReadField(const QByteArray& bytes, int major, int minor, qint64* position = nullptr)
{
    // The version has to be in place before reading starts, because the reader picks its branches
    // by it; it stays until this function returns.
    ReadVersions v(major, minor);
    // The field starts without an area, so an area found on it afterwards was resolved from the
    // record.
    auto f = std::make_unique<TestField>();
    TReader r(bytes);
    f->ReadFromReader(r);
    // Lets the caller check that the whole record was used up; a field skipped or read twice would
    // leave the position off the end.
    if (position)
        *position = r.Position();
    return f;
}

TEST_F(FeldBasis, CommonRecordRoundTrip)
{
    auto f = FullField(Area());
    const QByteArray bytes = Record(*f);
    // Comparing with bytes built by hand fixes the order and the types of the values. A round trip
    // alone would also pass if writer and reader changed together.
    EXPECT_EQ(CommonRecordAs(*f, 0, 0, 27), bytes);
    qint64 pos = 0;
    auto g = ReadField(bytes, 19, 27, &pos);
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(Record(*g), bytes);
    EXPECT_EQ(g->GetArea(), Area());
    EXPECT_FALSE(g->IsNewField());
    EXPECT_FALSE(g->NeedsBoundsCheck());
    EXPECT_EQ(g->GetDisplayAngle(), -30);
    // The record holds just the radians, so the last set angle is worked back from them: Pi / 6
    // stored gives -30.
    EXPECT_EQ(g->LastSetAngle(), -30);
    EXPECT_EQ(g->FieldRect(), f->FieldRect());
    EXPECT_EQ(g->Corners(), f->Corners());
}

TEST_F(FeldBasis, CommonRecordBranches)
{
    auto f = FullField(Area());
    struct Case {
        int minor;
        bool shadow, locked;
    };
    for (const Case& c : {Case{13, false, false}, Case{16, false, false}, Case{17, true, false}, Case{18, true, true},
                          Case{27, true, true}}) {
        SCOPED_TRACE(c.minor);
        const QByteArray bytes = CommonRecordAs(*f, 0, 0, c.minor);
        qint64 pos = 0;
        // Below minor 17 the case uses the same number as major, so 13 reads as 13.13; from 17 on
        // the major is 19.
        auto g = ReadField(bytes, c.minor < 17 ? c.minor : 19, c.minor, &pos);
        EXPECT_EQ(pos, bytes.size());
        EXPECT_EQ(g->GetX(), 150.5f);
        EXPECT_EQ(g->GetVAnchor(), anCentre);
        EXPECT_FALSE(g->RotateWithField());
        EXPECT_EQ(g->Shadow().Kind, c.shadow ? saSchatten : saKeiner);
        EXPECT_EQ(g->IsLocked(), c.locked) << "a minor-17 record has no locked flag";
    }
    // Without an area: page index -1 and no area index.
    const QByteArray none = CommonRecordAs(*f, -1, 0, 27);
    qint64 pos = 0;
    auto g = ReadField(none, 19, 27, &pos);
    EXPECT_EQ(pos, none.size());
    EXPECT_EQ(g->GetArea(), nullptr);
    // Written again, the field without an area gives -1 once more and the same bytes.
    EXPECT_EQ(Record(*g), none);
    // An area the sheet does not have.
    EXPECT_EQ(ReadField(CommonRecordAs(*f, 3, 1, 27), 19, 27)->GetArea(), nullptr);
}

QByteArray OldCommonRecord(int kind, int minor)
{
    return Written([&](TWriter& w) {
        // Old records name the place by one number instead of page and area, and hold position and
        // size as integers.
        w.WriteInteger(kind);
        for (int v : {150, 99, 321, 123})
            w.WriteInteger(v);
        w.WriteBoolean(false);
        w.WriteBoolean(true);
        w.WriteInteger(anFar);
        w.WriteInteger(anNear);
        // The angle is there from minor 8 and the rotation flag from 9; a minor-7 record ends
        // after the anchors.
        if (minor > 7)
            w.WriteFloat(-Pi / 6);
        if (minor > 8)
            w.WriteBoolean(false);
    });
}

TEST_F(FeldBasis, OldCommonRecords)
{
    // A second label kind for kind 2.
    TEtikettenBlatt two;
    // This shape type gives the sheet a second area, which the cases with kind 2 need to tell the
    // two apart.
    two.SetShapeType(efRechteck2);
    FSheet.Sheet.SetFormat(&two);
    FSheet.Sheet.UpdateBereiche(true);
    TLayoutBereich* first = FSheet.Sheet.GetFirstBereich();
    TLayoutBereich* second = FSheet.Sheet.GetSecondBereich();
    struct Case {
        int major, minor, kind;
        TLayoutBereich* area;
        bool angle, rotateFlag;
    };
    // Kind 2 means the second area, while 1, 0 and -1 mean the first. Below major 3 the stored
    // number is one lower, so there 1 becomes 2, the second area, and -2 becomes -1, the first.
    const Case cases[] = {
        {12, 12, 2, second, true, true}, {12, 12, 1, first, true, true}, {12, 12, -1, first, true, true},
        {9, 9, 0, first, true, true},    {8, 8, 2, second, true, false}, {7, 7, 2, second, false, false},
        {2, 2, 1, second, false, false}, // plus one below major 3
        {2, 2, -2, first, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << " kind " << c.kind);
        const QByteArray bytes = OldCommonRecord(c.kind, c.minor);
        qint64 pos = 0;
        auto g = ReadField(bytes, c.major, c.minor, &pos);
        EXPECT_EQ(pos, bytes.size());
        EXPECT_EQ(g->GetArea(), c.area);
        EXPECT_EQ(g->GetWidth(), 321);
        EXPECT_TRUE(g->AutoHeight());
        // The record says 123, but its automatic height is on, so the stored height gives way to
        // that of the area. The width is not automatic and stays 321.
        EXPECT_EQ(g->GetHeight(), c.area->GetPrintRect().Height) << "the height follows the area";
        EXPECT_EQ(g->GetHAnchor(), anFar);
        EXPECT_EQ(g->GetVAnchor(), anNear);
        // The stored -Pi / 6 shows as 30 degrees. Where the record has no angle the field stays at
        // 0, and where it has no rotation flag the default true remains.
        EXPECT_FLOAT_EQ(g->GetDisplayAngle(), c.angle ? 30 : 0);
        EXPECT_EQ(g->RotateWithField(), !c.rotateFlag) << "stored as false where present";
        EXPECT_FALSE(g->IsLocked());
    }
}

TEST_F(FeldBasis, UntrustedValuesAreBounded)
{
    const QByteArray bytes = Written([](TWriter& w) {
        w.WriteInteger(0);
        w.WriteInteger(0);
        // Comparisons with NaN are false, so a plain limit check can let it through; the field
        // must end up with 0. Too large a value stops at MaxLength, and minus infinity as a width
        // becomes 0.
        w.WriteFloat(std::numeric_limits<double>::quiet_NaN());
        w.WriteFloat(1e30);
        w.WriteFloat(-std::numeric_limits<double>::infinity());
        w.WriteFloat(50);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        // Anchors outside the known values, on either side, fall back to the absolute position.
        w.WriteInteger(7);
        w.WriteInteger(-1);
        w.WriteFloat(1e9);
        w.WriteBoolean(true);
        TFeldSchatten().WriteToWriter(w);
        w.WriteBoolean(false);
    });
    auto g = ReadField(bytes, 19, 27);
    EXPECT_EQ(g->GetX(), 0);
    EXPECT_EQ(g->GetY(), MaxLength);
    EXPECT_EQ(g->GetWidth(), 0);
    EXPECT_EQ(g->GetHAnchor(), anAbsolute);
    EXPECT_EQ(g->GetVAnchor(), anAbsolute);
    EXPECT_LE(std::fabs(g->GetAngle()), 2 * Pi);
    EXPECT_GE(g->GetDisplayAngle(), -180);
    EXPECT_LE(g->GetDisplayAngle(), 180);
    // The bounded record writes and reads back to the same bytes.
    const QByteArray again = Record(*g);
    // Bounding has to be stable: values already brought into range must not change again on a
    // second reading.
    EXPECT_EQ(Record(*ReadField(again, 19, 27)), again);
}

TEST_F(FeldBasis, ProgressHooks)
{
    static int written = 0;
    static qint64 readAt = -1;
    // Captureless lambdas need the counters to be static. The hooks themselves are global.
    FieldWrittenProc = [] { ++written; };
    FieldReadProc = [](qint64 p) { readAt = p; };
    auto f = FullField(Area());
    const QByteArray bytes = Record(*f);
    ReadField(bytes, 19, 27);
    // Taken off before the checks, so that records handled by later tests do not call into this
    // one.
    FieldWrittenProc = nullptr;
    FieldReadProc = nullptr;
    EXPECT_EQ(written, 1);
    // The read hook receives the reader's position after the record, here its full length.
    EXPECT_EQ(readAt, bytes.size());
}

} // namespace
