// Outlines: the rectangle that stands in for unknown numbers, text rectangles from borders,
// copies, paths, envelope lines, widened contours and the outline record.
#include "RecordBytes.h"
#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

using namespace ShapeTest;

namespace {

// An outline whose top is an arc bowing down to y = 0.3 in the middle, the rest straight.
std::unique_ptr<TGPExtPolygon> ArchedOutline()
{
    auto o = std::make_unique<TGPExtPolygon>();
    o->AddArc(MakePointF(0, 0), MakePointF(0.5f, 0.4f), MakePointF(1, 0));
    o->AddLine(MakePointF(1, 0), MakePointF(1, 1));
    o->AddLine(MakePointF(1, 1), MakePointF(0, 1));
    o->AddLine(MakePointF(0, 1), MakePointF(0, 0));
    o->SetTopBorder({0});
    o->SetRightBorder({1});
    o->SetBottomBorder({2});
    o->SetLeftBorder({3});
    o->UpdatePath();
    return o;
}

// A stored outline with the given border list on top and parts (a line, then an arc).
TRecordBytes OutlineBytes(std::initializer_list<int> top, int envelopeMode = 1)
{
    TRecordBytes b;
    b.Float(0).Float(0).Float(0).Float(1).Float(1).Int(envelopeMode);
    b.Int(qint64(top.size()));
    for (int i : top)
        b.Int(i);
    b.Int(0).Int(0).Int(0);
    b.Int(2);
    b.Int(0).Float(0).Float(0).Float(1).Float(0);
    b.Int(1).Float(1).Float(0).Float(0).Float(0).Float(0.5).Float(1);
    return b;
}

} // namespace

TEST(Outline, NumbersWithoutABuilderBuildTheRectangle)
{
    for (int n : {0, 1, 126, 163, 381, 412, -1, 100000}) {
        SCOPED_TRACE(n);
        auto o = TGPExtPolygon::CreateShape(nullptr, n, 0.2f, 0.2f, 0.2f, 0.2f);
        ASSERT_EQ(o->PartCount(), 4);
        const float corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(o->Parts(i)->Kind(), ppLine);
            EXPECT_TRUE(PointNear(o->Parts(i)->StartPoint(), corners[i][0], corners[i][1]));
            EXPECT_TRUE(PointNear(o->Parts(i)->EndPoint(), corners[i + 1][0], corners[i + 1][1]));
        }
        EXPECT_EQ(o->Border(sbTop), std::vector<std::int32_t>{0});
        EXPECT_EQ(o->Border(sbRight), std::vector<std::int32_t>{1});
        EXPECT_EQ(o->Border(sbBottom), std::vector<std::int32_t>{2});
        EXPECT_EQ(o->Border(sbLeft), std::vector<std::int32_t>{3});
        EXPECT_EQ(o->EnvelopeMode, 0);
        EXPECT_TRUE(RectNear(o->InnerRect(), 0, 0, 1, 1));
        EXPECT_TRUE(RectNear(o->Bounds(), 0, 0, 1, 1, 1e-3f));
        EXPECT_FLOAT_EQ(o->Fraction(1), 0.2f);
    }
}

TEST(Outline, MadeEmptyItHasNoTextRectangleAndNoValues)
{
    TGPExtPolygon o;
    EXPECT_EQ(o.PartCount(), 0);
    EXPECT_TRUE(RectNear(o.InnerRect(), 0, 0, 0, 0));
    EXPECT_EQ(o.EnvelopeMode, 0);
    EXPECT_EQ(o.StarDepth, 0);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(o.Fraction(k), 0);
    auto values = TGPExtPolygon::CreateWithValues(nullptr, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(values->Fraction(3), 0.3f);
    EXPECT_TRUE(RectNear(values->InnerRect(), 0, 0, 0, 0));
}

TEST(Outline, TextRectangleFromBorders)
{
    // The rectangle, and no borders at all: the whole box.
    auto rect = TGPExtPolygon::CreateShape(nullptr, 1, 0, 0, 0, 0);
    rect->SetInnerRect(TGPRectF{});
    rect->TextRectFromBorders();
    EXPECT_TRUE(RectNear(rect->InnerRect(), 0, 0, 1, 1));
    TGPExtPolygon none;
    none.TextRectFromBorders();
    EXPECT_TRUE(RectNear(none.InnerRect(), 0, 0, 1, 1));

    // An arched top: the text starts below its lowest point.
    auto arched = ArchedOutline();
    arched->TextRectFromBorders();
    EXPECT_TRUE(RectNear(arched->InnerRect(), 0, 0.3f, 1, 0.7f, 0.01f));

    // Borders beyond the box are clipped to it; inner ones narrow the rectangle.
    TGPExtPolygon o;
    o.AddLine(MakePointF(-0.5f, 0), MakePointF(0.8f, 0.1f));   // top
    o.AddLine(MakePointF(0.8f, 0.1f), MakePointF(0.7f, 0.9f)); // right
    o.AddLine(MakePointF(0.7f, 0.9f), MakePointF(0.2f, 1.2f)); // bottom
    o.AddLine(MakePointF(0.2f, 1.2f), MakePointF(-0.5f, 0));   // left
    o.SetTopBorder({0});
    o.SetRightBorder({1});
    o.SetBottomBorder({2});
    o.SetLeftBorder({3});
    o.TextRectFromBorders();
    EXPECT_TRUE(RectNear(o.InnerRect(), 0.2f, 0.1f, 0.7f - 0.2f, 0.9f - 0.1f));
}

TEST(Outline, TextRectangleFromCornersAndParts)
{
    auto o = ArchedOutline();
    o->SetTextRect(MakePointF(0.1f, 0.2f), MakePointF(0.7f, 0.9f));
    EXPECT_TRUE(RectNear(o->InnerRect(), 0.1f, 0.2f, 0.6f, 0.7f));
    o->SetTextRectFromParts(3, 1); // midpoints (0, 0.5) and (1, 0.5)
    EXPECT_TRUE(RectNear(o->InnerRect(), 0, 0.5f, 1, 0));
}

TEST(Outline, CopiesAreIndependent)
{
    auto source = ArchedOutline();
    source->PutFractions(0.1f, 0.2f, 0.3f, 0.4f);
    source->StarDepth = 0.7f;
    source->EnvelopeMode = 3;
    source->SetInnerRect(TGPRectF{0.1f, 0.2f, 0.3f, 0.4f});
    TGPExtPolygons owner;
    auto copy = TGPExtPolygon::CreateCopy(&owner, *source);
    EXPECT_EQ(copy->Owner(), &owner);
    EXPECT_EQ(Written(*copy), Written(*source));
    EXPECT_FLOAT_EQ(copy->Fraction(4), 0.4f);
    for (int i = 0; i < copy->PartCount(); ++i)
        EXPECT_EQ(copy->Parts(i)->Owner(), copy.get());

    copy->ArcPart(0)->SetControl(MakePointF(0.5f, -0.4f));
    copy->SetTopBorder({1, 2});
    EXPECT_TRUE(PointNear(source->ArcPart(0)->Control(), 0.5f, 0.4f));
    EXPECT_EQ(source->Border(sbTop), std::vector<std::int32_t>{0});
    // The copy's path follows its own parts once it is updated.
    copy->UpdatePath();
    EXPECT_LT(copy->Bounds().Y, -0.2f);
    EXPECT_GT(source->Bounds().Y, -1e-3f);
}

TEST(Outline, PathsAreOneClosedFigure)
{
    auto o = ArchedOutline();
    // Own path, in a rectangle, scaled: one closed figure each.
    TGPGraphicsPath inRect;
    inRect.AddLine(0, 0, 5, 5); // an open figure before: the outline does not join it
    o->AddToPathInRect(inRect, TGPRectF{10, 20, 100, 50});
    auto scaled = o->GetPartsPath(32, 32);
    TGPGraphicsPath appended;
    o->AddScaledToPath(appended, 32, 32);
    o->AddScaledToPath(appended, 32, 32);
    for (const TGPGraphicsPath* path : std::vector<const TGPGraphicsPath*>{&o->Path(), scaled.get()}) {
        const auto figures = Figures(*path);
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_TRUE(figures[0].Closed);
    }
    const auto inRectFigures = Figures(inRect);
    ASSERT_EQ(inRectFigures.size(), 2u);
    EXPECT_TRUE(inRectFigures[1].Closed);
    EXPECT_TRUE(PointNear(inRectFigures[1].Points.front(), 10, 20));
    EXPECT_EQ(Figures(appended).size(), 2u);
    EXPECT_TRUE(RectNear(FlatBounds(*scaled), 0, 0, 32, 32, 0.01f));
    // Tight bounds: the arc reaches 0.3 below its ends, not its control point's 0.4.
    auto bowl = std::make_unique<TGPExtPolygon>();
    bowl->AddArc(MakePointF(0, 0), MakePointF(0.5f, -0.4f), MakePointF(1, 0));
    bowl->AddLine(MakePointF(1, 0), MakePointF(0, 0));
    bowl->UpdatePath();
    EXPECT_TRUE(RectNear(bowl->Bounds(), 0, -0.3f, 1, 0.3f, 0.005f));
}

TEST(Outline, EnvelopeLinesRunLeftToRightAndTopToBottom)
{
    auto o = TGPExtPolygon::CreateShape(nullptr, 1, 0, 0, 0, 0);
    const TGPRectF r{10, 20, 100, 50};
    struct TCase {
        TShapeBorder Border;
        TGPPointF First, Last;
    };
    const TCase cases[] = {
        {sbTop, {10, 20}, {110, 20}},
        {sbRight, {110, 20}, {110, 70}},
        {sbBottom, {10, 70}, {110, 70}}, // drawn right to left, reversed
        {sbLeft, {10, 20}, {10, 70}},    // drawn upwards, reversed
    };
    for (const TCase& c : cases) {
        const auto line = o->EnvelopeLine(c.Border, r);
        ASSERT_GE(line.size(), 2u) << int(c.Border);
        EXPECT_TRUE(PointNear(line.front(), c.First.X, c.First.Y)) << int(c.Border);
        EXPECT_TRUE(PointNear(line.back(), c.Last.X, c.Last.Y)) << int(c.Border);
    }
    // A curved border is flattened into many points, all on the curve.
    auto arched = ArchedOutline();
    const auto top = arched->EnvelopeLine(sbTop, r);
    EXPECT_GT(top.size(), 8u);
    for (const TGPPointF& p : top) {
        EXPECT_GE(p.Y, 20 - 1e-3f);
        EXPECT_LE(p.Y, 20 + 0.3f * 50 + 1e-3f);
    }
}

TEST(Outline, WidenedContoursOuterFirstThenInner)
{
    // The rectangle 100 × 50 widened by 10: outer ±5 beyond, inner 5 within.
    auto rect = TGPExtPolygon::CreateShape(nullptr, 1, 0, 0, 0, 0);
    TGPGraphicsPath outer, inner, none;
    rect->AddWidenedToPath(outer, TGPRectF{0, 0, 100, 50}, 10, 1);
    rect->AddWidenedToPath(inner, TGPRectF{0, 0, 100, 50}, 10, 2);
    EXPECT_TRUE(RectNear(BoundsOf(outer), -5, -5, 110, 60, 0.01f));
    EXPECT_TRUE(RectNear(BoundsOf(inner), 5, 5, 90, 40, 0.01f));
    EXPECT_EQ(Figures(outer).size(), 1u);
    EXPECT_EQ(Figures(inner).size(), 1u);
    // A line wider than the shape leaves no inner boundary.
    rect->AddWidenedToPath(none, TGPRectF{0, 0, 100, 50}, 60, 2);
    EXPECT_EQ(none.GetPointCount(), 0);

    // A curved outline: the outer contour encloses the inner one.
    auto arched = ArchedOutline();
    TGPGraphicsPath archOuter, archInner;
    arched->AddWidenedToPath(archOuter, TGPRectF{0, 0, 200, 200}, 8, 1);
    arched->AddWidenedToPath(archInner, TGPRectF{0, 0, 200, 200}, 8, 2);
    const TGPRectF o = BoundsOf(archOuter), i = BoundsOf(archInner);
    EXPECT_NEAR(o.X, -4, 0.05);
    EXPECT_NEAR(i.X, 4, 0.05);
    EXPECT_NEAR(i.Y + i.Height, 200 - 4, 0.05);
    // In the middle the inner boundary runs half the width below the arch's lowest point.
    float middleTop = 1e9f;
    for (const TGPPointF& p : Flat(archInner))
        if (std::abs(p.X - 100) < 3)
            middleTop = std::min(middleTop, p.Y);
    EXPECT_NEAR(middleTop, 0.3f * 200 + 4, 0.3);
}

// --- record ----------------------------------------------------------------------------------

TEST(OutlineRecord, RoundTripKeepsEverything)
{
    auto o = ArchedOutline();
    o->StarDepth = 0.8f;
    o->EnvelopeMode = 1;
    o->SetInnerRect(TGPRectF{0.1f, 0.3f, 0.8f, 0.6f});
    o->SetLeftBorder({3, 2});
    const QByteArray bytes = Written(*o);
    TReader reader(bytes);
    TGPExtPolygons owner;
    auto back = TGPExtPolygon::CreateFromReader(&owner, reader);
    EXPECT_EQ(reader.Position(), bytes.size());
    EXPECT_EQ(back->Owner(), &owner);
    EXPECT_FLOAT_EQ(back->StarDepth, 0.8f);
    EXPECT_EQ(back->EnvelopeMode, 1);
    EXPECT_EQ(back->Border(sbLeft), (std::vector<std::int32_t>{3, 2}));
    EXPECT_TRUE(RectNear(back->InnerRect(), 0.1f, 0.3f, 0.8f, 0.6f));
    EXPECT_EQ(back->Path().Points(), o->Path().Points());
    EXPECT_EQ(Written(*back), bytes);
}

TEST(OutlineRecord, BytesOfAStoredOutline)
{
    const QByteArray bytes = OutlineBytes({1, 0}).Bytes();
    TReader reader(bytes);
    auto o = TGPExtPolygon::CreateFromReader(nullptr, reader);
    EXPECT_EQ(o->PartCount(), 2);
    EXPECT_EQ(o->Parts(1)->Kind(), ppArc);
    EXPECT_EQ(o->Border(sbTop), (std::vector<std::int32_t>{1, 0}));
    EXPECT_TRUE(o->Border(sbRight).empty());
    EXPECT_EQ(Written(*o), bytes);
    // An empty border list is one Integer 0: the tag of an 8-bit integer and a zero.
    TGPExtPolygon empty;
    const QByteArray emptyBytes = Written(empty);
    const QByteArray head = TRecordBytes().Float(0).Float(0).Float(0).Float(0).Float(0).Int(0).Bytes();
    EXPECT_EQ(emptyBytes, head + QByteArray("\x02\x00\x02\x00\x02\x00\x02\x00\x02\x00", 10));
}

TEST(OutlineRecord, DamagedOutlinesAreRefused)
{
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    const TCase cases[] = {
        {"border index past the parts", OutlineBytes({2}).Bytes()},
        {"negative border index", OutlineBytes({-1}).Bytes()},
        {"envelope mode 4", OutlineBytes({0}, 4).Bytes()},
        {"negative border count", TRecordBytes().Float(0).Float(0).Float(0).Float(1).Float(1).Int(0).Int(-3).Bytes()},
        {"border count beyond the data",
         TRecordBytes().Float(0).Float(0).Float(0).Float(1).Float(1).Int(0).Int(1 << 30).Int(0).Bytes()},
    };
    for (const TCase& c : cases) {
        TReader reader(c.Bytes);
        EXPECT_THROW(TGPExtPolygon::CreateFromReader(nullptr, reader), EReadError) << c.Name;
    }
    // A failed read leaves the outline as it was.
    auto o = ArchedOutline();
    const QByteArray before = Written(*o);
    TReader reader(OutlineBytes({5}).Bytes());
    EXPECT_THROW(o->ReadFromReader(reader), EReadError);
    EXPECT_EQ(Written(*o), before);
}
