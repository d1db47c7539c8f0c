// Field hit testing, handles and exclusive-or marks, editing by deltas, the bounds check, the
// base paint step and the inspector tree node.
#include "document/FeldBasis.h"

#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "drawing/GdiPStuff.h"

#include <gtest/gtest.h>

using FieldTest::FakeTreeNode;
using FieldTest::FakeView;
using FieldTest::InstalledSheet;
using TestSupport::PixelAt;

namespace {

// A minimal concrete field over TFeldBasis that counts its size notifications. The counter is
// initialised before the constructor body runs, so SetWidth and SetHeight there already count: a
// new field starts with SizeChanges at 2.
class Field : public TFeldBasis {
public:
    Field(TLayoutBereich* area, TGPPointF at, float w, float h, TLayoutView* view = nullptr,
          std::uint8_t type = ftFlaeche)
        : TFeldBasis(area, at, view)
    {
        SetType(type);
        SetRotatable(true);
        SetWidth(w);
        SetHeight(h);
    }
    void SizeChanged() override { ++SizeChanges; }
    int SizeChanges = 0;
};

// Fixture with one sheet and a view where one field unit is one pixel. Google Test builds it anew
// for each test, so changed margins or scribbled pixels do not reach the next one.
class FeldHit : public ::testing::Test {
protected:
    InstalledSheet FSheet; // area 1000 x 600, usable (30, 30, 940, 540)
    FakeView FView{1000, 600, 1.0};
    TLayoutBereich* Area() const { return FSheet.Area(); }

    // Draws the marks on the view's buffer.
    void Marks(TFeldBasis& f)
    {
        // DrawSelectionMarks takes the painter from BeginPageMapping, and EndPageMapping has to
        // follow the drawing. Drawing also fills in the handle rectangles from which HandleRect
        // and HitTest answer, so the tests call this before they probe.
        QPainter* p = FView.BeginPageMapping();
        f.DrawSelectionMarks(*p);
        FView.EndPageMapping();
    }
    // A buffer that is not plain white, so that exclusive-or shows everywhere.
    void Scribble()
    {
        for (int y = 0; y < FView.Image.height(); ++y)
            for (int x = 0; x < FView.Image.width(); ++x)
                FView.Image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF));
    }
};

struct Probe {
    int x, y, code;
};

TEST_F(FeldHit, HitCodeGridOfAnUprightField)
{
    Field f(Area(), TGPPointF{200, 200}, 100, 50, &FView);
    // The field covers x 200 to 300 and y 200 to 250. Handle 1 ends at the top left corner and
    // starts at 200 - 14 = 186; handle 4 is centred on the height, 225 - 7 = 218 to 225 + 7 = 232.
    Marks(f); // handles of 14 units outside the rectangle
    EXPECT_EQ(f.HandleRect(1), (TRect{186, 186, 200, 200}));
    EXPECT_EQ(f.HandleRect(4), (TRect{300, 218, 314, 232}));
    // Probes at the borders fix the edge rules. The field's own outline counts as body, but a
    // handle's right and bottom limits lie outside it: the top right handle ends at x 314 and the
    // bottom one at y 264, so both points answer hcNone.
    const Probe probes[] = {
        {250, 225, hcBody},       {200, 200, hcBody},        {300, 250, hcBody},
        {300, 200, hcBody}, // the outline too
        {190, 190, hcTopLeft},    {250, 190, hcTop},         {305, 190, hcTopRight},
        {305, 225, hcRight},      {305, 255, hcBottomRight}, {250, 255, hcBottom},
        {190, 255, hcBottomLeft}, {190, 225, hcLeft},        {185, 190, hcNone},
        {400, 400, hcNone},       {314, 190, hcNone},        {250, 264, hcNone},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(f.HitTest(p.x, p.y), p.code) << p.x << "," << p.y;
    // Painting forgets the handles.
    TGPBitmap bitmap(10, 10);
    auto g = TMyGraphics::CreateBitmap(&bitmap);
    f.Paint(*g);
    EXPECT_EQ(f.HitTest(190, 190), hcNone);
    EXPECT_EQ(f.HandleRect(1), (TRect{-1, -1, -1, -1}));
    // A locked field answers 11 anywhere.
    f.SetLocked(true);
    for (const Probe& p : probes)
        EXPECT_EQ(f.HitTest(p.x, p.y), hcLocked);
    EXPECT_EQ(f.HitTest(-5000, 9000), hcLocked);
}

TEST_F(FeldHit, HitCodesOfATurnedField)
{
    // 100 x 50 at (200, 200), turned by 90 degrees: the region spans x 225..275, y 175..275.
    Field f(Area(), TGPPointF{200, 200}, 100, 50, &FView);
    // The turn is about the centre (250, 225) and runs counter-clockwise on the screen: the top
    // left corner goes to (225, 275). Hit codes keep naming the field's own sides, so the arrow
    // seen on the left is hcTop.
    f.SetAngle(90);
    Marks(f); // 28-unit arrows around the turned corners and edge middles
    EXPECT_EQ(f.HandleRect(2), (TRect{211, 211, 239, 239})) << "the top middle turned to (225, 225)";
    // The arrows are centred on their points, so the one for the top spans 211 to 239 and x 210
    // just misses it. (290, 225) also lies just beyond the arrow of the bottom edge, which is
    // centred on (275, 225) and ends at 289.
    const Probe probes[] = {
        {250, 225, hcBody}, {250, 200, hcBody},    {210, 205, hcNone},        {290, 225, hcNone},
        {215, 215, hcTop},  {225, 275, hcTopLeft}, {275, 175, hcBottomRight}, {250, 175, hcRight},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(f.HitTest(p.x, p.y), p.code) << p.x << "," << p.y;
    EXPECT_TRUE(f.ContainsPoint(250, 270));
    EXPECT_FALSE(f.ContainsPoint(290, 225)) << "inside the unturned rectangle but not the turned one";

    // Rotate mode: the corners carry the rotate handles; the middle slots are empty.
    f.SetRotateMode(true);
    Marks(f);
    EXPECT_EQ(f.HitTest(211, 289), hcRotate);
    EXPECT_EQ(f.HandleRect(2), (TRect{-1, -1, -1, -1}));
    EXPECT_EQ(f.HitTest(215, 215), hcNone) << "the top middle slot is empty";
    EXPECT_EQ(f.HitTest(250, 225), hcBody);
    f.SetSelected(true);
    EXPECT_FALSE(f.RotateMode()) << "selecting leaves rotate mode";
}

TEST_F(FeldHit, ContainsAndRubberBand)
{
    Field f(Area(), TGPPointF{200, 200}, 100, 50);
    EXPECT_TRUE(f.ContainsPoint(200, 250, Area()));
    TLayoutBereich other(1, QString(), 0, nullptr);
    EXPECT_FALSE(f.ContainsPoint(250, 225, &other)) << "another area";
    // An upright field has to lie wholly inside the rubber band, with touching edges allowed: its
    // exact rectangle passes, but a band starting at 201 cuts off one unit and fails.
    EXPECT_TRUE(f.InsideRect(TGPRectF{199, 199, 102, 52}));
    EXPECT_TRUE(f.InsideRect(TGPRectF{200, 200, 100, 50}));
    EXPECT_FALSE(f.InsideRect(TGPRectF{201, 199, 102, 52})) << "partly outside";
    f.SetAngle(90);
    // Turned, the field covers x 225 to 275 and y 175 to 275. A band from 270 to 290 overlaps it
    // by 5 units and catches it; one starting at 280 does not reach it.
    EXPECT_TRUE(f.InsideRect(TGPRectF{270, 170, 20, 20})) << "a turned field is caught by touching it";
    EXPECT_TRUE(f.InsideRect(TGPRectF{0, 0, 1000, 600}));
    EXPECT_FALSE(f.InsideRect(TGPRectF{280, 170, 20, 20}));
}

TEST_F(FeldHit, MarksDrawnTwiceLeaveThePicture)
{
    struct Case {
        float angle;
        bool locked, rotateMode;
        double scale;
    };
    const Case cases[] = {{0, false, false, 1}, {0, true, false, 1},   {35, false, false, 1},
                          {35, true, false, 1}, {-60, false, true, 1}, {0, false, false, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.locked << " " << c.rotateMode << " " << c.scale);
        FakeView view(700, 500, c.scale);
        for (int y = 0; y < view.Image.height(); ++y)
            for (int x = 0; x < view.Image.width(); ++x)
                view.Image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF));
        const QImage before = view.Image.copy();
        Field f(Area(), TGPPointF{100, 80}, 90, 60, &view);
        f.SetAngle(c.angle);
        f.SetLocked(c.locked);
        f.SetRotateMode(c.rotateMode);
        f.ShowSelectionMarks();
        EXPECT_NE(view.Image, before) << "the marks show";
        // Inside the first handle something changed.
        const TRect h = f.HandleRect(1);
        // The loop steps in field units and multiplies by the scale to find the pixel. At 2.5,
        // unit 10 reads pixel 25 and unit 11 pixel 27, so pixels are skipped and one changed
        // sample is enough.
        int changed = 0;
        for (int y = h.Top; y < h.Bottom; ++y)
            for (int x = h.Left; x < h.Right; ++x)
                changed += view.Image.pixel(int(x * c.scale), int(y * c.scale))
                    != before.pixel(int(x * c.scale), int(y * c.scale));
        EXPECT_GT(changed, 0);
        // Exclusive-or is its own inverse, so a second call with unchanged place, angle and mode
        // takes the marks off. A field moved between the two calls would leave its old marks on
        // the picture.
        f.ShowSelectionMarks();
        EXPECT_EQ(view.Image, before) << "drawn twice, the marks are gone";
        EXPECT_EQ(view.Begins, view.Ends);
    }
}

TEST_F(FeldHit, HandleSizeFollowsTheScale)
{
    // A mark keeps its size on the screen: 14 pixels at scale 0.5 are 14 / 0.5 = 28 units, so
    // handle 1 starts at 200 - 28 = 172.
    FakeView zoomed(1000, 600, 0.5); // two units per pixel: handles of 28 units
    Field f(Area(), TGPPointF{200, 200}, 100, 50, &zoomed);
    f.ShowSelectionMarks();
    EXPECT_EQ(f.HandleRect(1), (TRect{172, 172, 200, 200}));
    f.ShowSelectionMarks();
}

TEST_F(FeldHit, HighlightedArrow)
{
    Scribble();
    Field f(Area(), TGPPointF{200, 200}, 100, 50, &FView);
    f.SetAngle(20);
    f.ShowSelectionMarks();
    const QImage marks = FView.Image.copy();
    f.HighlightHandle(hcTop);
    EXPECT_EQ(f.HighlightedHandle(), 2);
    const QImage highlighted = FView.Image.copy();
    EXPECT_NE(highlighted, marks);
    // With exclusive-or drawing, a repeated highlight could flip the arrow back. The field
    // therefore has to notice that this handle is already highlighted and draw nothing.
    f.HighlightHandle(hcTop);
    EXPECT_EQ(FView.Image, highlighted) << "the same handle again changes nothing";
    f.HighlightHandle(hcRight);
    EXPECT_EQ(f.HighlightedHandle(), 4);
    f.HighlightHandle(hcBody);
    EXPECT_EQ(f.HighlightedHandle(), 0);
    EXPECT_EQ(FView.Image, marks) << "every arrow drawn normal again";
    // Upright fields have no arrows to highlight.
    Field upright(Area(), TGPPointF{500, 300}, 100, 50, &FView);
    upright.HighlightHandle(hcTop);
    EXPECT_EQ(upright.HighlightedHandle(), 0);
    EXPECT_EQ(FView.Image, marks);
}

TEST_F(FeldHit, EditOutline)
{
    Scribble();
    const QImage before = FView.Image.copy();
    Field f(Area(), TGPPointF{200, 200}, 100, 50, &FView);
    f.SetAngle(30);
    f.DrawEditOutline();
    EXPECT_EQ(FView.Image, before) << "only selected fields";
    f.SetSelected(true);
    f.DrawEditOutline();
    EXPECT_NE(FView.Image, before);
    f.DrawEditOutline();
    EXPECT_EQ(FView.Image, before);
    // An upright field takes another path: it leaves the buffer alone and asks the view to repaint
    // its rectangle. The list of repaints is cleared so that only those of DrawEditOutline are
    // counted.
    f.SetAngle(0);
    FView.Invalidated.clear();
    f.DrawEditOutline();
    ASSERT_EQ(FView.Invalidated.size(), 1u);
    EXPECT_EQ(FView.Invalidated[0], (TGPRectF{200, 200, 100, 50}));
    EXPECT_EQ(FView.Image, before);
}

TEST_F(FeldHit, MoveBy)
{
    struct Case {
        std::uint8_t anchor;
        float dx, dy;
    };
    // With anFar, x counts from the far side, so a move right by 10 lowers x by 10, while
    // anAbsolute and anCentre raise it. The left and top edges move by the plain deltas in each
    // case.
    const Case cases[] = {{anAbsolute, 10, -5}, {anFar, 10, -5}, {anCentre, 10, 0}};
    for (const Case& c : cases) {
        Field f(Area(), TGPPointF{100, 100}, 60, 30);
        f.RecalcBounds();
        f.SetHAnchor(c.anchor);
        f.SetVAnchor(c.anchor);
        f.SetLeft(100);
        f.SetTop(100);
        const float x0 = f.GetX(), y0 = f.GetY();
        f.MoveBy(c.dx, c.dy);
        EXPECT_TRUE(f.NeedsBoundsCheck());
        EXPECT_EQ(f.FieldRect(), (TGPRectF{100 + c.dx, 100 + c.dy, 60, 30}));
        EXPECT_EQ(f.GetLeft(), 100 + c.dx) << "x follows the anchor's direction";
        EXPECT_EQ(f.GetX() - x0, c.anchor == anFar ? -c.dx : c.dx);
        EXPECT_EQ(f.GetY() - y0, c.anchor == anFar ? -c.dy : c.dy);
    }
    Field f(Area(), TGPPointF{100, 100}, 60, 30);
    // A new field still has its first check pending. It must run before the empty move, or the
    // flag would be set whatever MoveBy does.
    f.RecalcBounds();
    f.MoveBy(0, 0);
    EXPECT_FALSE(f.NeedsBoundsCheck()) << "no move, nothing to check";
    // A turned field moves with its corners.
    f.SetAngle(45);
    const auto corners = f.Corners();
    f.MoveBy(20, 10);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.Corners()[i].X, corners[i].X + 20);
        EXPECT_EQ(f.Corners()[i].Y, corners[i].Y + 10);
    }
}

TEST_F(FeldHit, ResizeBy)
{
    Field f(Area(), TGPPointF{100, 100}, 200, 100);
    f.SetAutoWidth(false);
    f.RecalcBounds();
    // Dragging the left edge by 30 moves x from 100 to 130 and takes 30 off the width, 200 - 30 =
    // 170. The bottom edge adds its 20 to the height; the top and right edges stay.
    f.ResizeBy(reLeft | reBottom, 30, 20);
    EXPECT_EQ(f.FieldRect(), (TGPRectF{130, 100, 170, 120}));
    EXPECT_EQ(f.GetX(), 130) << "the absolute left until the bounds check";
    EXPECT_EQ(f.GetWidth(), 170);
    EXPECT_EQ(f.GetHeight(), 120);
    EXPECT_TRUE(f.NeedsSizeCheck());
    EXPECT_EQ(f.SizeChanges, 4) << "two setters, the first bounds check, the resize";
    f.ResizeBy(reRight, -30, 0);
    EXPECT_EQ(f.FieldRect().Width, 140);
    // Turned by 90 degrees: a drag to the right is a drag down in the field's own axes.
    Field t(Area(), TGPPointF{300, 300}, 200, 100);
    t.SetAngle(90);
    t.RecalcBounds();
    // The field's height now runs across the screen. A vertical drag runs along its width, which
    // the grabbed bottom edge cannot change, while the horizontal 40 below makes the height 100 +
    // 40 = 140.
    t.ResizeBy(reBottom, 0, -40);
    EXPECT_EQ(t.FieldRect().Height, 100) << "the bottom edge does not move with a vertical drag";
    t.ResizeBy(reBottom, 40, 0);
    EXPECT_EQ(t.FieldRect().Height, 140);
    EXPECT_EQ(t.GetWidth(), 200);
}

TEST_F(FeldHit, RecalcBoundsMinimumSizes)
{
    struct Case {
        bool loaded;
        float w, h;
        float expectW, expectH;
    };
    // A side of 20 is replaced and one of 21 is kept. The replacement is 500 for a new field and
    // 10 for one read from a stream, and each side is judged alone: a loaded 21 by 20 becomes 21
    // by 10.
    const Case cases[] = {{false, 15, 100, 500, 100},
                          {true, 15, 100, 10, 100},
                          {false, 100, 20, 100, 500},
                          {true, 21, 20, 21, 10},
                          {false, 900, 30, 900, 30}};
    for (const Case& c : cases) {
        Field f(Area(), TGPPointF{100, 50}, 100, 100);
        if (c.loaded) {
            const QByteArray bytes = DocTest::Record(f);
            DocTest::ReadVersions v(ProgMajorVersion, ProgMinorVersion);
            TReader r(bytes);
            f.ReadFromReader(r);
        }
        f.ResizeBy(reRight | reBottom, c.w - 100, c.h - 100);
        f.RecalcBounds();
        EXPECT_EQ(f.GetWidth(), c.expectW) << c.loaded << " " << c.w;
        EXPECT_EQ(f.GetHeight(), c.expectH) << c.loaded << " " << c.h;
        EXPECT_FALSE(f.NeedsSizeCheck());
        EXPECT_FALSE(f.NeedsBoundsCheck());
    }
}

TEST_F(FeldHit, RecalcBoundsKeepsTheFieldInItsArea)
{
    struct Case {
        TGPPointF at;
        float w, h;
        TGPRectF expected;
    };
    // The working rectangle is (0, 0, 1000, 600); the usable size 940 x 540.
    const Case cases[] = {
        {{-50, 100}, 100, 100, {0, 100, 100, 100}},   // pushed right
        {{100, -30}, 100, 100, {100, 0, 100, 100}},   // pushed down
        {{950, 100}, 100, 100, {900, 100, 100, 100}}, // pushed left
        {{100, 550}, 100, 100, {100, 500, 100, 100}}, // pushed up
        {{10, 10}, 2000, 100, {10, 10, 940, 100}},    // narrowed to the usable width; fits
        {{100, 10}, 2000, 100, {60, 10, 940, 100}},   // narrowed, then pushed left
    };
    for (const Case& c : cases) {
        Field f(Area(), c.at, c.w, c.h);
        f.ResizeBy(reRight, 0.5f, 0); // a size check
        f.ResizeBy(reRight, -0.5f, 0);
        // The width is limited before the place is corrected. In the last case 2000 is cut to 940,
        // then 100 + 940 = 1040 overshoots 1000 by 40, so the left edge goes to 60. Starting at 10
        // the field ends at 950 and stays.
        f.RecalcBounds();
        EXPECT_EQ(f.FieldRect(), c.expected) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(f.GetLeft(), c.expected.X);
    }
    // A move alone pushes back but keeps even a small size.
    Field small(Area(), TGPPointF{100, 100}, 15, 15);
    small.RecalcBounds();
    EXPECT_EQ(small.GetWidth(), NewFieldSize) << "the first check of a new field";
    // The setters leave no size check pending, so after the move RecalcBounds corrects only the
    // place: the left edge at 100 - 200 = -100 goes to 0, and 15 by 15 survives.
    small.SetWidth(15);
    small.SetHeight(15);
    const int changes = small.SizeChanges;
    small.MoveBy(-200, 0);
    EXPECT_FALSE(small.NeedsSizeCheck());
    small.RecalcBounds();
    EXPECT_EQ(small.FieldRect(), (TGPRectF{0, 100, 15, 15}));
    EXPECT_EQ(small.SizeChanges, changes) << "no size change from a move";
    // Anchored far: x is computed back through the anchor.
    Field far(Area(), TGPPointF{100, 100}, 100, 100);
    far.SetHAnchor(anFar);
    far.SetLeft(950);
    far.MoveBy(1, 0);
    far.RecalcBounds();
    EXPECT_EQ(far.GetLeft(), 900);
    // This is the near margin plus the usable width, less the field's width and left edge: -30. It
    // is negative because the working rectangle reaches 30 units past the usable one, and the
    // field may stand there.
    EXPECT_EQ(far.GetX(), 30 + 940 - 100 - 900);
}

TEST_F(FeldHit, RecalcBoundsEqualSidesAndTinyAreas)
{
    Field f(Area(), TGPPointF{100, 100}, 100, 100);
    f.SetEqualSides(true);
    f.ResizeBy(reRight, 200, 0);
    f.RecalcBounds();
    EXPECT_EQ(f.GetWidth(), 300);
    EXPECT_EQ(f.GetHeight(), 300);
    // Margins larger than the area: the usable size is below 0, the field keeps 1 mm.
    Area()->MarginLeft = Area()->MarginRight = 700;
    Field g(Area(), TGPPointF{100, 100}, 100, 100);
    g.ResizeBy(reRight, 50, 0);
    g.RecalcBounds();
    EXPECT_EQ(g.GetWidth(), LoadedFieldSize);
    EXPECT_EQ(g.GetHeight(), 100);
    EXPECT_GE(g.FieldRect().Width, 0);
}

TEST_F(FeldHit, RecalcBoundsOfATurnedResize)
{
    Field f(Area(), TGPPointF{300, 200}, 200, 100);
    f.SetAngle(30);
    f.RecalcBounds();
    const TPoint fixed = f.Corners()[0];
    f.ResizeBy(reRight | reBottom, 40, 30);
    const TPoint during = f.Corners()[0];
    EXPECT_EQ(during, fixed) << "the opposite corner stays during the drag";
    // The field turns about its centre, and a new size moves that centre, so the place has to be
    // worked out again. Rounding in that step is the reason for the tolerance of 1.
    f.RecalcBounds();
    EXPECT_NEAR(f.Corners()[0].X, fixed.X, 1);
    EXPECT_NEAR(f.Corners()[0].Y, fixed.Y, 1);
    EXPECT_GT(f.GetWidth(), 200);
    EXPECT_NEAR(f.GetDisplayAngle(), 30, 1e-4);
    // Nothing to check: nothing changes.
    const TGPRectF rect = f.FieldRect();
    f.RecalcBounds();
    EXPECT_EQ(f.FieldRect(), rect);
}

TEST_F(FeldHit, BasePaintStep)
{
    Field f(Area(), TGPPointF{40, 20}, 60, 30);
    QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
    img.fill(0xFFFFFFFF);
    {
        QPainter painter(&img);
        auto g = TMyGraphics::CreateCanvas(&painter, false, true);
        FieldDraftPaint = true;
        const TGraphicsState state = f.BeginPaint(*g);
        // BeginPaint moves the origin to the field's centre, (70, 35) on the image, so the
        // rectangle to paint starts at minus half the size.
        EXPECT_EQ(f.PaintRect(), (TGPRectF{-30, -15, 60, 30}));
        f.Paint(*g);
        g->Restore(state);
        FieldDraftPaint = false;
        TGPSolidBrush black(0xFF000000);
        // Drawn after Restore to show where the origin is. With the origin still at the field's
        // centre the square would land near (70, 35), and pixel (2, 2) would stay white.
        g->FillRectangle(&black, TGPRectF{0, 0, 5, 5});
    }
    EXPECT_EQ(PixelAt(img, 70, 35), 0xFFC0C0C0u) << "silver box in the draft view";
    EXPECT_EQ(PixelAt(img, 41, 21), 0xFFC0C0C0u);
    EXPECT_EQ(PixelAt(img, 101, 35), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(img, 2, 2), 0xFF000000u) << "the state was restored";
}

TEST_F(FeldHit, TreeNode)
{
    FakeTreeNode node;
    Area()->IconIndex = 4;
    Field f(Area(), TGPPointF{120, 305}, 60, 30, &FView);
    f.SetTreeNode(&node);
    f.UpdateTreeNode();
    // Ten units make a millimetre, and the text has one decimal after a comma: 120 is shown as
    // 12,0 and 305 as 30,5.
    EXPECT_EQ(node.Text, "Position: 12,0 / 30,5");
    EXPECT_EQ(node.Data, &f);
    EXPECT_EQ(node.Image, 4);
    f.MoveBy(5, 0);
    EXPECT_EQ(node.Text, "Position: 12,5 / 30,5") << "moving updates the node";
    f.SetSelected(true);
    f.UpdateTreeNode();
    EXPECT_EQ(node.Image, SelectedNodeImage);
    f.Deselect();
    EXPECT_FALSE(node.Selected);
    EXPECT_EQ(node.Image, 4);
    FView.Invalidated.clear();
    f.MarkSelectedNode(true);
    EXPECT_TRUE(node.Selected);
    EXPECT_EQ(node.Image, SelectedNodeImage);
    // The places of the eight marks are repainted, not the field: the corners and the middles
    // of the edges (the view adds the room the marks take).
    ASSERT_EQ(FView.Invalidated.size(), 8u);
    // Point i belongs to slot i + 1. No drawn rectangles are held at this moment, so each mark is
    // known only as a point and its repaint rectangle has no size.
    const std::array<TGPPointF, 8> points = f.MarkPoints();
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(FView.Invalidated[i].X, points[i].X);
        EXPECT_EQ(FView.Invalidated[i].Y, points[i].Y);
        EXPECT_EQ(FView.Invalidated[i].Width, 0);
    }
    EXPECT_EQ(points[0].X, f.FieldRect().X);
    EXPECT_EQ(points[3].Y, f.FieldRect().Y + f.FieldRect().Height / 2);
    // Once the marks are drawn, their own rectangles are what a deselect repaints.
    FView.Drawable = true;
    f.ShowSelectionMarks();
    FView.Invalidated.clear();
    f.Deselect();
    ASSERT_EQ(FView.Invalidated.size(), 8u);
    // Slots count from 1, the recorded repaints from 0. A TRect holds edges and a TGPRectF a size,
    // so right minus left gives the width.
    for (int slot = 1; slot <= 8; ++slot) {
        const TRect& h = f.HandleRect(slot);
        EXPECT_EQ(FView.Invalidated[size_t(slot - 1)],
                  (TGPRectF{float(h.Left), float(h.Top), float(h.Right - h.Left), float(h.Bottom - h.Top)}));
    }
    // Moved while not selected, the field shows its marks at their new places when selected
    // again, not where they were drawn last.
    f.MoveBy(200, 100);
    FView.Invalidated.clear();
    f.MarkSelectedNode(true);
    ASSERT_EQ(FView.Invalidated.size(), 8u);
    const std::array<TGPPointF, 8> moved = f.MarkPoints();
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(FView.Invalidated[i], (TGPRectF{moved[i].X, moved[i].Y, 0, 0}));
    Field form(Area(), TGPPointF{10, 10}, 60, 30, nullptr, ftForm);
    EXPECT_EQ(form.TreeNodeText(), "Form: 1,0 / 1,0");
    f.SetTreeNode(nullptr);
}

} // namespace
