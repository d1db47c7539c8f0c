// The text field base: font of the area, the text and its multi-line switch, the record, copying,
// the glyph cache, painting with the draft view, and the editing of the text's free curve.
#include "fields/FeldTextBasis.h"

#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "text/FontInfo.h"
#include "text/GPTextStuff.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <gtest/gtest.h>

#include <limits>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::FakeTreeNode;
using FieldTest::FakeView;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

// A text-bearing kind for the tests: it builds its glyphs into the content rectangle and draws
// them, and counts its PaintText calls.
class TextKind : public TFeldTextBasis {
public:
    TextKind(TLayoutBereich* area, TGPPointF at, TLayoutView* view = nullptr) : TFeldTextBasis(area, at, view)
    {
        SetType(ftText);
    }
    void PaintText(TGPGraphics& graphics, const TGPRectF& fieldRect, const TGPRectF& contentRect) override
    {
        ++PaintTextCalls;
        LastContent = contentRect;
        SetTextRect(contentRect);
        SetReferencePoint(RectFCenter(contentRect));
        BuildShapeTextPaths(graphics, nullptr);
        DrawTextPaths(graphics, 0, fieldRect);
    }
    using TFeldTextBasis::BuildShapeTextPaths;
    using TFeldTextBasis::GlyphPaths;
    int PaintTextCalls = 0;
    TGPRectF LastContent{0, 0, 0, 0};
};

class FeldTextBasis : public ::testing::Test {
protected:
    InstalledSheet FSheet; // area 1000 x 600
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    TLayoutBereich* Area() const { return FSheet.Area(); }

    std::unique_ptr<TextKind> Field(TGPPointF at, float w, float h, TLayoutView* view = nullptr)
    {
        auto f = std::make_unique<TextKind>(Area(), at, view);
        f->SetWidth(w);
        f->SetHeight(h);
        return f;
    }
};


int CountInk(const QImage& img, const TGPRectF& r)
{
    int n = 0;
    for (int y = int(r.Y); y < int(r.Y + r.Height); ++y)
        for (int x = int(r.X); x < int(r.X + r.Width); ++x)
            n += PixelAt(img, x, y) != 0xFFFFFFFFu;
    return n;
}

// --- font, text, defaults -------------------------------------------------------------------------------

TEST_F(FeldTextBasis, Defaults)
{
    Area()->UseSheetFont = false;
    Area()->OwnFont().SetName(QStringLiteral("Courier New"));
    Area()->OwnFont().Size = 17;
    TextKind f(Area(), TGPPointF{10, 10});
    EXPECT_TRUE(f.UseAreaFont());
    EXPECT_EQ(f.OwnFont().GetName(), "Courier New") << "the own font starts as a copy of the area's";
    EXPECT_EQ(f.OwnFont().Size, 17);
    EXPECT_EQ(f.Margin(), 10);
    EXPECT_FALSE(f.HasFill()) << "the fill starts off";
    EXPECT_TRUE(f.Text().isEmpty());
    EXPECT_FALSE(f.HasGlyphPaths());

    // While the flag is on the text follows the area's font.
    Area()->OwnFont().Size = 30;
    EXPECT_EQ(f.GetFont().Size, 30);
    EXPECT_EQ(f.OwnFont().Size, 17);
    f.SetUseAreaFont(false);
    EXPECT_EQ(&f.GetFont(), &f.OwnFont());
    EXPECT_EQ(f.GetFont().Size, 17);

    // Without an area: a default font, and the own font is the one in use.
    TextKind loose(nullptr, TGPPointF{});
    EXPECT_EQ(&loose.GetFont(), &loose.OwnFont());
}

TEST_F(FeldTextBasis, SetTextSwitchesMultiLineAndRefreshesTheNode)
{
    auto f = Field({100, 100}, 200, 100);
    FakeTreeNode node;
    f->SetTreeNode(&node);
    f->SetText(QStringLiteral("eins\rzwei"));
    EXPECT_TRUE(f->Layout().MultiLine);
    EXPECT_EQ(node.Text, "eins\rzwei") << "the node shows the content text";
    node.Text = QStringLiteral("untouched");
    f->SetText(QStringLiteral("eins\rzwei"));
    EXPECT_EQ(node.Text, "untouched") << "the same text does not touch the tree";
    f->SetText(QStringLiteral("eins"));
    EXPECT_FALSE(f->Layout().MultiLine);
    EXPECT_EQ(node.Text, "eins");
    EXPECT_EQ(f->GetContentText(), "eins");
    f->SetTreeNode(nullptr);
}

TEST_F(FeldTextBasis, CanEditTextPathFollowsTheLayout)
{
    struct Case {
        TTextMode mode;
        TTextPathType path;
        bool editable;
    };
    const Case cases[] = {
        {tmCurved, tpFreeCurve, true},  {tmCurved, tpDoubleBezier2, true}, {tmCurved, tpLowerCircle, false},
        {tmNormal, tpFreeCurve, false}, {tmCircular, tpBezier1, false},
    };
    auto f = Field({100, 100}, 200, 100);
    for (const Case& c : cases) {
        f->Layout().Mode = c.mode;
        f->Layout().PathType = c.path;
        EXPECT_EQ(f->CanEditTextPath(), c.editable) << int(c.mode) << " " << int(c.path);
    }
}

// --- record and copying -------------------------------------------------------------------------------

TEST_F(FeldTextBasis, RecordRoundTrips)
{
    auto f = Field({150, 120}, 333, 111);
    f->SetOutlineOn(true);
    f->SetText(QStringLiteral("Grüße\rzweite Zeile"));
    f->SetUseAreaFont(false);
    f->OwnFont().Size = 21;
    f->Effects().Effect = teShadow;
    f->Layout().Mode = tmRotated;
    f->Layout().Angle = 30;
    f->SetInnerMargin(25);
    const QByteArray bytes = Record(*f);
    // No tag of its own: common record, area record, then the text record.
    const QByteArray expected = Written([&](TWriter& w) {
        f->TFeldFlaeche::WriteToWriter(w);
        f->OwnFont().WriteToWriter(w);
        w.WriteBoolean(false);
        f->Effects().WriteToWriter(w);
        w.WriteString(u"Grüße\rzweite Zeile");
        w.WriteFloat(25);
        f->Layout().WriteToWriter(w);
    });
    EXPECT_EQ(bytes, expected);

    TextKind g(nullptr, TGPPointF{});
    TReader r(bytes);
    g.ReadFromReader(r);
    EXPECT_EQ(r.Position(), bytes.size());
    EXPECT_EQ(Record(g), bytes);
    EXPECT_EQ(g.Text(), "Grüße\rzweite Zeile");
    EXPECT_TRUE(g.Layout().MultiLine) << "the text goes through SetText";
    EXPECT_FALSE(g.UseAreaFont());
    EXPECT_EQ(g.OwnFont().Size, 21);
    EXPECT_EQ(g.Effects().Effect, teShadow);
    EXPECT_EQ(g.Layout().Angle, 30);
    EXPECT_EQ(g.Margin(), 25);
    EXPECT_TRUE(g.OutlineOn());
    EXPECT_EQ(g.GetArea(), Area());
}

TEST_F(FeldTextBasis, DamagedMarginReadsWithinItsRange)
{
    const struct {
        double stored;
        float read;
    } cases[] = {{-5, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {1e12, 1000000}, {12.5, 12.5f}};
    for (const auto& c : cases) {
        auto f = Field({100, 100}, 200, 100);
        const QByteArray bytes = Written([&](TWriter& w) {
            f->TFeldFlaeche::WriteToWriter(w);
            f->OwnFont().WriteToWriter(w);
            w.WriteBoolean(true);
            f->Effects().WriteToWriter(w);
            w.WriteString(u"x");
            w.WriteFloat(c.stored);
            f->Layout().WriteToWriter(w);
        });
        TextKind g(nullptr, TGPPointF{});
        TReader r(bytes);
        g.ReadFromReader(r);
        EXPECT_EQ(g.Margin(), c.read) << c.stored;
    }
}

TEST_F(FeldTextBasis, AssignCopiesDeeply)
{
    auto a = Field({100, 100}, 200, 100);
    a->SetText(QStringLiteral("A\rB"));
    a->SetUseAreaFont(false);
    a->OwnFont().Size = 33;
    a->Effects().Outline = toLine;
    a->Layout().Mode = tmVertical;
    a->SetInnerMargin(40);
    TextKind b(nullptr, TGPPointF{});
    b.Assign(*a);
    EXPECT_EQ(Record(b), Record(*a));
    EXPECT_EQ(b.Text(), "A\rB");
    // Deep: changing the source afterwards leaves the copy alone.
    a->OwnFont().Size = 5;
    a->Effects().Outline = toNone;
    a->Layout().Mode = tmNormal;
    EXPECT_EQ(b.OwnFont().Size, 33);
    EXPECT_EQ(b.Effects().Outline, toLine);
    EXPECT_EQ(b.Layout().Mode, tmVertical);
    EXPECT_EQ(b.Margin(), 40);
}

// --- glyph cache and painting -----------------------------------------------------------------------------

TEST_F(FeldTextBasis, GlyphsAreCachedUntilReset)
{
    auto f = Field({50, 50}, 300, 200);
    f->Effects().FillKind = tfFontColor;
    f->OwnFont().Size = 40;
    f->SetUseAreaFont(false);
    f->SetText(QStringLiteral("Ab"));
    const QImage first = Painted(*f);
    ASSERT_TRUE(f->HasGlyphPaths());
    const TGPTextCharPaths* cached = f->GlyphPaths();
    EXPECT_GT(CountInk(first, {50, 50, 300, 200}), 200) << "the text is drawn";

    // A change of the text alone keeps the cache: the old glyphs are drawn again.
    f->SetText(QStringLiteral("WW"));
    EXPECT_EQ(Painted(*f), first);
    EXPECT_EQ(f->GlyphPaths(), cached);
    f->ResetTextCache();
    EXPECT_FALSE(f->HasGlyphPaths());
    EXPECT_NE(Painted(*f), first) << "laid out anew after the reset";

    // A blank text builds nothing and draws nothing.
    f->SetText(QStringLiteral("   "));
    f->ResetTextCache();
    const QImage blank = Painted(*f);
    EXPECT_FALSE(f->HasGlyphPaths());
    EXPECT_EQ(f->TextOutline().GetPointCount(), 0);
    EXPECT_EQ(CountInk(blank, {0, 0, 400, 300}), 0);
}

// A backup assigned back (a dialog's Verwerfen) draws with its own settings, not with the glyphs
// laid out for the discarded ones.
TEST_F(FeldTextBasis, AssigningABackupDropsTheGlyphsOfTheDiscardedSettings)
{
    const struct {
        const char* what;
        void (*change)(TextKind&);
    } cases[] = {
        {"font name", [](TextKind& f) { f.OwnFont().SetName(QStringLiteral("DejaVu Math TeX Gyre")); }},
        {"font size", [](TextKind& f) { f.OwnFont().Size = 20; }},
        {"area font", [](TextKind& f) { f.SetUseAreaFont(true); }},
        {"layout", [](TextKind& f) { f.Layout().Mode = tmVertical; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = Field({50, 50}, 300, 200);
        f->Effects().FillKind = tfFontColor;
        f->OwnFont().SetName(QStringLiteral("Liberation Serif"));
        f->OwnFont().Size = 40;
        f->SetUseAreaFont(false);
        f->SetText(QStringLiteral("Ab"));
        const QImage kept = Painted(*f);
        ASSERT_GT(CountInk(kept, {50, 50, 300, 200}), 200);
        TextKind backup(nullptr, TGPPointF{});
        backup.Assign(*f);

        // The dialog's change, with the reset its owner gives it.
        c.change(*f);
        f->ResetTextCache();
        ASSERT_NE(Painted(*f), kept) << "the change shows";

        f->Assign(backup);
        EXPECT_EQ(Record(*f), Record(backup));
        EXPECT_EQ(Painted(*f), kept) << "drawn as before the change";
    }
}

TEST_F(FeldTextBasis, PaintGivesTheContentRectangle)
{
    auto f = Field({100, 100}, 200, 100);
    (void)Painted(*f);
    EXPECT_EQ(f->PaintTextCalls, 1);
    EXPECT_EQ(f->LastContent, (TGPRectF{-100, -50, 200, 100})) << "no outline: the whole drawing rectangle";
    f->SetOutlineOn(true);
    f->Line().Width = 6;
    (void)Painted(*f);
    EXPECT_EQ(f->LastContent, (TGPRectF{-94, -44, 188, 88})) << "the outline is taken off, the margin is not";
}

TEST_F(FeldTextBasis, DraftViewShowsTheTypeNameAndNoText)
{
    auto f = Field({100, 100}, 200, 100);
    f->SetText(QStringLiteral("XXXX"));
    FieldDraftPaint = true;
    const QImage img = Painted(*f);
    FieldDraftPaint = false;
    EXPECT_EQ(f->PaintTextCalls, 0);
    EXPECT_EQ(PixelAt(img, 102, 102), 0xFFC0C0C0u) << "the silver box";
    int blue = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 300; ++x) {
            const unsigned p = PixelAt(img, x, y);
            blue += (p & 0xFF) > 200 && ((p >> 16) & 0xFF) < 90;
        }
    EXPECT_GT(blue, 150) << "the type name \"Textfeld\" in blue";
}

// --- text-path editing --------------------------------------------------------------------------------------

class TextPathEditing : public FeldTextBasis {
protected:
    // A field of 400 x 200 at (100, 100) with a free curve, laid out by the editor's paint: its
    // text rectangle is (-200, -100, 400, 200) in field coordinates, (100, 100, 400, 200) on the
    // sheet. The view's zoom is 5 pixels per millimetre: handles are hit within 10 units.
    FakeView FView{800, 500, 1.0};
    std::unique_ptr<TextKind> F;
    void SetUp() override
    {
        F = Field({100, 100}, 400, 200, &FView);
        F->Layout().Mode = tmCurved;
        F->Layout().PathType = tpFreeCurve;
        F->Layout().FreeCurvePoints = {{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}};
        (void)DocTest::Render(800, 500, [&](TMyGraphics& g) { F->PaintTextPathEditor(g, false, 0.5); });
    }
    static TPoint At(int x, int y) { return TPoint{x, y}; }
};

// FakeView's zoom: scale 1 gives 10 pixels per millimetre, so the tolerance is 5 units.
TEST_F(TextPathEditing, CursorTable)
{
    ASSERT_EQ(F->TextRect(), (TGPRectF{-200, -100, 400, 200}));
    struct Case {
        int points; // free curve points (4 or 3)
        TPoint at;  // on the sheet
        bool add, remove;
        int cursor;
        int grabbed;
    };
    const Case cases[] = {
        {4, {100, 200}, false, false, crTextPathEnd, 0},   // first point
        {4, {500, 200}, false, true, crTextPathEnd, -1},   // last point
        {4, {200, 200}, false, true, crTextPathDelete, 1}, // inner point, delete mode
        {4, {200, 200}, false, false, crTextPathMove, 1},  // inner point
        {3, {300, 200}, false, true, crTextPathMove, 1},   // three points left: move, not delete
        {4, {400, 201}, true, false, crTextPathAdd, -2},   // on the curve, add mode
        {4, {400, 201}, false, false, 0, -2},              // on the curve, no mode
        {4, {400, 150}, true, false, 0, -2},               // off the curve
    };
    for (const Case& c : cases) {
        F->Layout().FreeCurvePoints = c.points == 4 ? TPointFDynArray{{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}}
                                                    : TPointFDynArray{{0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}};
        EXPECT_EQ(F->TextPathHitTest(c.at, c.add, c.remove), c.cursor) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(F->GrabbedHandle(), c.grabbed);
    }
    // Another path type: handles move, the ends keep their cursor, nothing else answers.
    F->Layout().PathType = tpBezier1;
    F->Layout().Bezier1Points = {{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}};
    EXPECT_EQ(F->TextPathHitTest(At(300, 140), true, true), crTextPathMove);
    EXPECT_EQ(F->TextPathHitTest(At(100, 200), false, false), crTextPathEnd);
    EXPECT_EQ(F->TextPathHitTest(At(300, 250), true, false), 0);
}

TEST_F(TextPathEditing, AddAndDeletePoints)
{
    // Away from the curve nothing is inserted.
    ASSERT_EQ(F->TextPathHitTest(At(400, 150), true, false), 0);
    EXPECT_TRUE(F->TextPathMouseDown(At(400, 150), true, false));
    EXPECT_EQ(F->Layout().FreeCurvePoints.size(), 4u);
    // On the curve a point is inserted where the click lies, and the view repaints.
    FView.Invalidated.clear();
    ASSERT_EQ(F->TextPathHitTest(At(400, 200), true, false), crTextPathAdd);
    EXPECT_TRUE(F->TextPathMouseDown(At(400, 200), true, false));
    ASSERT_EQ(F->Layout().FreeCurvePoints.size(), 5u);
    EXPECT_NEAR(F->Layout().FreeCurvePoints[3].X, 0.75f, 0.01f);
    EXPECT_FALSE(FView.Invalidated.empty());
    // Delete mode over an inner point removes it.
    ASSERT_EQ(F->TextPathHitTest(At(200, 200), false, true), crTextPathDelete);
    EXPECT_TRUE(F->TextPathMouseDown(At(200, 200), false, true));
    EXPECT_EQ(F->Layout().FreeCurvePoints.size(), 4u);
    // Neither mode: the click is not the editor's.
    ASSERT_EQ(F->TextPathHitTest(At(300, 200), false, false), crTextPathMove);
    EXPECT_FALSE(F->TextPathMouseDown(At(300, 200), false, false));
}

TEST_F(TextPathEditing, DraggingMovesTheGrabbedHandle)
{
    ASSERT_EQ(F->TextPathHitTest(At(200, 200), false, false), crTextPathMove);
    F->TextPathMouseMove(At(220, 150));
    EXPECT_NEAR(F->Layout().FreeCurvePoints[1].X, 0.3f, 1e-4);
    EXPECT_NEAR(F->Layout().FreeCurvePoints[1].Y, 0.25f, 1e-4);
    // The last point moves only vertically.
    ASSERT_EQ(F->TextPathHitTest(At(500, 200), false, false), crTextPathEnd);
    F->TextPathMouseMove(At(450, 120));
    EXPECT_EQ(F->Layout().FreeCurvePoints.back().X, 1.0f);
    EXPECT_NEAR(F->Layout().FreeCurvePoints.back().Y, 0.1f, 1e-4);
    // Nothing grabbed: nothing moves.
    ASSERT_EQ(F->TextPathHitTest(At(300, 120), false, false), 0);
    const TPointFDynArray before = F->Layout().FreeCurvePoints;
    F->TextPathMouseMove(At(300, 250));
    EXPECT_EQ(F->Layout().FreeCurvePoints, before);
}

TEST_F(TextPathEditing, EditorOverlayDrawsTheTextRectangle)
{
    const QImage img = DocTest::Render(800, 500, [&](TMyGraphics& g) { F->PaintTextPathEditor(g, false, 1.0); });
    // The dash-dot-dot editing pen in dark red along the top edge of the text rectangle.
    int red = 0;
    for (int x = 110; x < 490; ++x) {
        const unsigned p = PixelAt(img, x, 100);
        red += ((p >> 16) & 0xFF) > 90 && (p & 0xFF) < 60 && ((p >> 8) & 0xFF) < 60;
    }
    EXPECT_GT(red, 150);
    EXPECT_LT(red, 370) << "dashed, not solid";
    EXPECT_EQ(PixelAt(img, 420, 130), 0xFFFFFFFFu);
    // The handles are drawn with a radius of 50 divided by the zoom.
    EXPECT_NE(PixelAt(img, 300, 160), 0xFFFFFFFFu);
    const QImage zoomed = DocTest::Render(800, 500, [&](TMyGraphics& g) { F->PaintTextPathEditor(g, false, 5.0); });
    EXPECT_EQ(PixelAt(zoomed, 300, 160), 0xFFFFFFFFu);
    EXPECT_NE(PixelAt(zoomed, 300, 195), 0xFFFFFFFFu);
}

TEST_F(TextPathEditing, TextOutlineIsDrawnExclusiveOr)
{
    F->Layout().Mode = tmNormal;
    F->SetText(QStringLiteral("HH"));
    F->SetUseAreaFont(false);
    F->OwnFont().Size = 60;
    F->ResetTextCache();
    (void)Painted(*F, 800, 500);
    ASSERT_GT(F->TextOutline().GetPointCount(), 0);
    F->SetSelected(true);
    const QImage before = FView.Image;
    F->DrawEditOutline(false);
    const QImage once = FView.Image;
    EXPECT_NE(once, before) << "the text outline is drawn on the view";
    F->DrawEditOutline(false);
    EXPECT_EQ(FView.Image, before) << "drawn twice it is gone";
    // Not selected: nothing.
    F->SetSelected(false);
    F->DrawEditOutline(false);
    EXPECT_EQ(FView.Image, before);
}

} // namespace
