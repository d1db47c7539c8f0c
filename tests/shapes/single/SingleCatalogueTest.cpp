// The single-outline shapes 159 to 411 against the catalogue tables (tests/data/shapes/
// single-catalogue.txt, taken from the tables, not from the outlines): part kinds and counts,
// kind sequences and first points, closed outlines and the four that close by joins, sense,
// extents, text rectangle, envelope mode, border lists and their runs; the lookup; adjustment
// values that change nothing; the shape record; from 304 on, every point in the box.
#include "OutlineChecks.h"
#include "ShapeTestSupport.h"
#include "TestSupport.h"
#include "base/TypedStream.h"
#include "shapes/single/SingleShapes.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace ShapeTest;

namespace {

struct TCatalogueRow {
    int Number = 0;
    int Lines = 0, Beziers = 0, Arcs = 0;
    int Envelope = 0;
    std::array<int, 4> Borders{};
    bool HasRect = false;
    std::array<float, 4> Rect{};
    bool Clockwise = true;
    // From 304 on: the first point, the kind sequence ('L', 'B'), the extents with their
    // tolerance, and the border lists themselves.
    bool HasFirst = false;
    TGPPointF First{};
    std::string Kinds;
    bool HasExtents = false;
    std::array<double, 5> Extents{};
    bool HasLists = false;
    std::array<std::vector<std::int32_t>, 4> Lists;
};

// "2L 4B (L B B)x5": the sequence spelt out, "LLBBBB" ...
std::string KindSequence(const QString& text)
{
    std::string out;
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        if (rest.startsWith(QLatin1Char('('))) {
            const int close = rest.indexOf(QLatin1Char(')'));
            const std::string group = KindSequence(rest.mid(1, close - 1));
            int end = close + 2; // after "x"
            while (end < rest.size() && rest[end].isDigit())
                ++end;
            for (int k = rest.mid(close + 2, end - close - 2).toInt(); k > 0; --k)
                out += group;
            rest = rest.mid(end).trimmed();
            continue;
        }
        const int space = rest.indexOf(QLatin1Char(' '));
        const QString token = space < 0 ? rest : rest.left(space);
        rest = space < 0 ? QString() : rest.mid(space + 1).trimmed();
        const int count = token.size() > 1 ? token.chopped(1).toInt() : 1;
        out += std::string(size_t(count), token.back().toLatin1());
    }
    return out;
}

std::vector<double> Numbers(const QString& text)
{
    std::vector<double> numbers;
    for (const QString& n : text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        numbers.push_back(n.toDouble());
    return numbers;
}

const std::vector<TCatalogueRow>& Catalogue()
{
    static const std::vector<TCatalogueRow> rows = [] {
        std::vector<TCatalogueRow> result;
        const QString text = QString::fromUtf8(TestSupport::ReadFixture(QStringLiteral("shapes/single-catalogue.txt")));
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.split(QLatin1Char('|'));
            if (f.size() != 6 && f.size() != 10) {
                ADD_FAILURE() << "bad catalogue line: " << line.toStdString();
                continue;
            }
            TCatalogueRow row;
            row.Number = f[0].trimmed().toInt();
            for (const QString& count : f[1].trimmed().split(QLatin1Char(' '))) {
                const int n = count.chopped(1).toInt();
                (count.endsWith(QLatin1Char('L'))       ? row.Lines
                     : count.endsWith(QLatin1Char('C')) ? row.Beziers
                                                        : row.Arcs) = n;
            }
            row.Envelope = f[2].trimmed().toInt();
            const QStringList borders = f[3].trimmed().split(QLatin1Char(' '));
            for (int b = 0; b < 4; ++b)
                row.Borders[size_t(b)] = borders.value(b).toInt();
            if (f[4].trimmed() != QLatin1String("none")) {
                row.HasRect = true;
                const QStringList r = f[4].trimmed().split(QLatin1Char(' '));
                for (int k = 0; k < 4; ++k)
                    row.Rect[size_t(k)] = r.value(k).toFloat();
            }
            row.Clockwise = f[5].trimmed() == QLatin1String("cw");
            if (f.size() == 10) {
                const auto dash = [](const QString& field) { return field.trimmed() == QLatin1String("-"); };
                if (!dash(f[6])) {
                    const auto p = Numbers(f[6]);
                    row.HasFirst = p.size() == 2;
                    row.First = TGPPointF{float(p.at(0)), float(p.at(1))};
                }
                if (!dash(f[7]))
                    row.Kinds = KindSequence(f[7]);
                if (!dash(f[8])) {
                    const auto e = Numbers(f[8]);
                    row.HasExtents = e.size() == 5;
                    std::copy_n(e.begin(), std::min<size_t>(5, e.size()), row.Extents.begin());
                }
                if (!dash(f[9])) {
                    row.HasLists = true;
                    const QStringList lists = f[9].trimmed().split(QLatin1Char(';'));
                    for (int side = 0; side < 4; ++side)
                        for (const QString& k : lists.value(side).split(QLatin1Char(','), Qt::SkipEmptyParts))
                            row.Lists[size_t(side)].push_back(k.toInt());
                }
            }
            result.push_back(row);
        }
        return result;
    }();
    return rows;
}

std::unique_ptr<TGPExtPolygons> Build(int n)
{
    return std::make_unique<TGPExtPolygons>(n);
}

// The shapes whose outline closes by the path's joins, not by their parts.
bool ClosesByJoins(int n)
{
    return n == 223 || n == 296 || n == 301 || n == 395;
}

// The extents the tables state: x0, y0, x1, y1 and the tolerance to which the curves reach them.
std::array<double, 5> Extents(const TCatalogueRow& row)
{
    const int n = row.Number;
    if (row.HasExtents)
        return row.Extents;
    switch (n) {
    case 177:
    case 179: return {0.25, 0, 0.75, 1, 1e-4};
    case 178:
    case 180: return {0, 0.25, 1, 0.75, 1e-4};
    case 272: return {0.038, 0.075, 0.962, 0.916, 0.002};
    case 292: return {0.036, 0.037, 0.964, 0.964, 0.002};
    default: return {0, 0, 1, 1, n <= 235 || n >= 304 ? 0.002 : 0.02};
    }
}

} // namespace

TEST(SingleCatalogue, TheTableHoldsEveryNumberThatIsNotComposite)
{
    std::vector<int> numbers;
    for (const TCatalogueRow& row : Catalogue())
        numbers.push_back(row.Number);
    std::vector<int> expected;
    for (int n = 159; n <= 411; ++n)
        if (!IsCompositeShape(n))
            expected.push_back(n);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(numbers.size(), 200u);
}

TEST(SingleCatalogue, EveryShapeAsItsRowSays)
{
    for (const TCatalogueRow& row : Catalogue()) {
        const int n = row.Number;
        SCOPED_TRACE(n);
        if (!HasShapeBuilder(n)) {
            ADD_FAILURE() << "no builder";
            continue;
        }
        const auto shape = Build(n);
        ASSERT_EQ(shape->OutlineCount(), 1);
        const TGPExtPolygon& o = *shape->Outlines(0);

        // Parts.
        int lines = 0, beziers = 0, arcs = 0;
        for (int i = 0; i < o.PartCount(); ++i) {
            switch (o.Parts(i)->Kind()) {
            case ppLine: ++lines; break;
            case ppBezier: ++beziers; break;
            case ppArc: ++arcs; break;
            case ppCurve: ADD_FAILURE() << "closed curve part " << i; break;
            }
        }
        EXPECT_EQ(lines, row.Lines);
        EXPECT_EQ(beziers, row.Beziers);
        EXPECT_EQ(arcs, row.Arcs);
        if (!row.Kinds.empty()) {
            std::string kinds;
            for (int i = 0; i < o.PartCount(); ++i)
                kinds += o.Parts(i)->Kind() == ppLine ? 'L' : o.Parts(i)->Kind() == ppBezier ? 'B' : '?';
            EXPECT_EQ(kinds, row.Kinds);
        }
        if (row.HasFirst)
            EXPECT_TRUE(PointNear(o.Parts(0)->StartPoint(), row.First.X, row.First.Y, 1e-6f));

        // Each part starts where the previous one ended, and the last ends at the first start.
        if (!ClosesByJoins(n)) {
            for (int i = 0; i < o.PartCount(); ++i) {
                const TGPPointF& end = o.Parts((i + o.PartCount() - 1) % o.PartCount())->EndPoint();
                EXPECT_TRUE(PointNear(o.Parts(i)->StartPoint(), end.X, end.Y, 1e-6f)) << "part " << i;
            }
        }

        // Sense and area.
        const double area = SignedArea(o.Path());
        EXPECT_GT(std::abs(area), 0.005);
        EXPECT_EQ(area > 0, row.Clockwise) << "area " << area;

        // Extents of the curves (not of their control points).
        const TGPRectF b = TightBounds(o.Path());
        const auto [x0, y0, x1, y1, tolerance] = Extents(row);
        EXPECT_NEAR(b.X, x0, tolerance);
        EXPECT_NEAR(b.Y, y0, tolerance);
        EXPECT_NEAR(b.X + b.Width, x1, tolerance);
        EXPECT_NEAR(b.Y + b.Height, y1, tolerance);
        EXPECT_GE(b.X, -0.001f);
        EXPECT_GE(b.Y, -0.001f);
        EXPECT_LE(b.X + b.Width, 1.001f);
        EXPECT_LE(b.Y + b.Height, 1.001f);
        // From 304 on the coordinates themselves, control points included, lie in the box; only
        // the X mark 393's controls reach beyond it.
        if (n >= 304 && n != 393) {
            for (int i = 0; i < o.PartCount(); ++i)
                for (const TGPPointF& p : OutlineChecks::PointsOf(*o.Parts(i)).Points)
                    EXPECT_TRUE(p.X >= 0 && p.X <= 1 && p.Y >= 0 && p.Y <= 1)
                        << "part " << i << ": " << p.X << ", " << p.Y;
        }

        // Text rectangle, exactly as the table has it (part midpoints included).
        const TGPRectF& r = o.InnerRect();
        if (row.HasRect)
            EXPECT_TRUE(RectNear(r, row.Rect[0], row.Rect[1], row.Rect[2], row.Rect[3], 2e-6f));
        else
            EXPECT_TRUE(RectNear(r, 0, 0, 1, 1, 0));
        EXPECT_TRUE(RectNear(shape->TextRect(), r.X, r.Y, r.Width, r.Height, 0)) << "the shape takes it";

        // Envelope and border lists.
        EXPECT_EQ(o.EnvelopeMode, row.Envelope);
        EXPECT_EQ(shape->HasTextEnvelope(), row.Envelope != 0);
        for (int side = 0; side < 4; ++side) {
            const auto& list = o.Border(TShapeBorder(side));
            EXPECT_EQ(int(list.size()), row.Borders[size_t(side)]) << "border " << side;
            if (row.HasLists)
                EXPECT_EQ(list, row.Lists[size_t(side)]) << "border " << side;
            // In outline order, at most once round (a list may wrap past the start and skip parts).
            for (size_t k = 1; k < list.size(); ++k) {
                const int step = (list[k] - list[k - 1] + o.PartCount()) % o.PartCount();
                EXPECT_GT(step, 0) << "border " << side;
            }
        }
        // The borders the envelope uses run as it needs them: top and bottom (the bottom taken
        // reversed) from left to right, left and right (the left reversed) from top to bottom.
        for (int side = 0; side < 4; ++side) {
            if (o.Border(TShapeBorder(side)).empty())
                continue;
            const auto line = o.EnvelopeLine(TShapeBorder(side), TGPRectF{0, 0, 1, 1});
            ASSERT_GE(line.size(), 2u);
            if (side == sbTop || side == sbBottom)
                EXPECT_LT(line.front().X, line.back().X - 0.3f) << "border " << side;
            else
                EXPECT_LT(line.front().Y, line.back().Y - 0.3f) << "border " << side;
        }

        // No adjustment: kind 0, no applier.
        EXPECT_EQ(shape->GetAdjustKind(), 0);
        EXPECT_EQ(ShapeEntry(n).Apply, nullptr);
        EXPECT_EQ(o.StarDepth, n == 162 ? 0.2f : 0.0f);
    }
}

TEST(SingleCatalogue, ThreeOutlinesCloseByTheirJoins)
{
    // 223: the first part starts at (1, 0.308), the last ends at (1, 0); the path's closing line
    // is the goblet's right rim.
    {
        const auto shape = Build(223);
        const TGPExtPolygon& o = *shape->Outlines(0);
        EXPECT_TRUE(PointNear(o.Parts(0)->StartPoint(), 1, 0.308f));
        EXPECT_TRUE(PointNear(o.Parts(o.PartCount() - 1)->EndPoint(), 1, 0));
        for (int i = 1; i < o.PartCount(); ++i)
            EXPECT_EQ(o.Parts(i)->StartPoint(), o.Parts(i - 1)->EndPoint()) << i;
        const auto figures = Figures(o.Path());
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_TRUE(figures[0].Closed);
        EXPECT_TRUE(PointNear(figures[0].Points.back(), 1, 0));
    }
    // 296 and 301: four braces; the sides between them are the joins, straight lines along the
    // box's edges (right and left in 296, bottom and top in 301).
    struct TCase {
        int Number;
        int Axis; // 0: the joins are vertical (x fixed), 1: horizontal
        float A, B;
    };
    for (const TCase& c : {TCase{296, 0, 1, 0}, TCase{301, 1, 1, 0}}) {
        SCOPED_TRACE(c.Number);
        const auto shape = Build(c.Number);
        const TGPExtPolygon& o = *shape->Outlines(0);
        ASSERT_EQ(o.PartCount(), 4);
        const auto coordinate = [&](const TGPPointF& p) { return c.Axis == 0 ? p.X : p.Y; };
        EXPECT_EQ(o.Parts(1)->StartPoint(), o.Parts(0)->EndPoint());
        EXPECT_EQ(o.Parts(3)->StartPoint(), o.Parts(2)->EndPoint());
        EXPECT_NE(o.Parts(2)->StartPoint(), o.Parts(1)->EndPoint());
        EXPECT_FLOAT_EQ(coordinate(o.Parts(1)->EndPoint()), c.A);
        EXPECT_FLOAT_EQ(coordinate(o.Parts(2)->StartPoint()), c.A);
        EXPECT_FLOAT_EQ(coordinate(o.Parts(3)->EndPoint()), c.B);
        EXPECT_FLOAT_EQ(coordinate(o.Parts(0)->StartPoint()), c.B);
        // The path: one closed figure, the four Béziers joined by lines; the join between the
        // second and the third is a side of its own.
        const auto figures = Figures(o.Path());
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_TRUE(figures[0].Closed);
        ASSERT_EQ(figures[0].Points.size(), 4u * 4);
        EXPECT_EQ(figures[0].Points[7], o.Parts(1)->EndPoint());
        EXPECT_EQ(figures[0].Points[8], o.Parts(2)->StartPoint());
        EXPECT_EQ(figures[0].Types[8] & PathPointType::TypeMask, PathPointType::Line);
    }
}

TEST(SingleCatalogue, EnvelopeLinesOfTheTellingMembers)
{
    const TGPRectF unit{0, 0, 1, 1};
    // 181: the top list (parts 4, 0) runs from (0, 0.75) over the point (0.5, 0) to (1, 0.75).
    {
        const auto shape = Build(181);
        const auto top = shape->Outlines(0)->EnvelopeLine(sbTop, unit);
        EXPECT_TRUE(PointNear(top.front(), 0, 0.75f));
        EXPECT_TRUE(PointNear(top.back(), 1, 0.75f));
        bool apex = false;
        for (const auto& p : top)
            apex = apex || (std::abs(p.X - 0.5f) < 1e-5f && std::abs(p.Y) < 1e-5f);
        EXPECT_TRUE(apex);
    }
    // 160: the bottom list skips the stem; the envelope bridges it with one straight segment, so
    // no point of the bottom line lies below the stem's top.
    {
        const auto shape = Build(160);
        const TGPExtPolygon& o = *shape->Outlines(0);
        const auto& bottom = o.Border(sbBottom);
        ASSERT_EQ(bottom, (std::vector<std::int32_t>{11, 12, 13, 26, 27, 28}));
        const TGPPointF a = o.Parts(13)->EndPoint(), b = o.Parts(26)->StartPoint();
        EXPECT_LT(b.X, a.X);
        EXPECT_NEAR(a.Y, b.Y, 1e-6);
        EXPECT_LT(a.Y, 0.9f) << "the stem hangs below the bridge";
        int bridged = 0;
        for (const auto& p : o.EnvelopeLine(sbBottom, unit))
            if (p.X > b.X && p.X < a.X) {
                EXPECT_NEAR(p.Y, a.Y, 1e-5) << p.X;
                ++bridged;
            }
        EXPECT_EQ(bridged, 0) << "one straight segment, no points between its ends";
        // The stem itself reaches the bottom of the box.
        EXPECT_NEAR(TightBounds(o.Path()).Y + TightBounds(o.Path()).Height, 1, 1e-5);
    }
    // 256: the top border runs from the left tip over the upper tip to the right tip, so fitted
    // text stands upright.
    {
        const auto shape = Build(256);
        const auto top = shape->Outlines(0)->EnvelopeLine(sbTop, unit);
        EXPECT_NEAR(top.front().X, 0, 1e-5);
        EXPECT_NEAR(top.back().X, 1, 1e-5);
        float highest = 1;
        float at = 0;
        for (const auto& p : top)
            if (p.Y < highest) {
                highest = p.Y;
                at = p.X;
            }
        EXPECT_NEAR(highest, 0, 1e-5);
        EXPECT_NEAR(at, 0.5, 0.04);
    }
    // The eggs: every arc belongs to two sides.
    for (int n = 204; n <= 211; ++n) {
        const auto shape = Build(n);
        const TGPExtPolygon& o = *shape->Outlines(0);
        std::array<int, 4> uses{};
        for (int side = 0; side < 4; ++side)
            for (int k : o.Border(TShapeBorder(side)))
                ++uses[size_t(k)];
        EXPECT_EQ(uses, (std::array<int, 4>{2, 2, 2, 2})) << n;
    }
}

TEST(SingleCatalogue, LookupAnswersOnlyItsOwnNumbers)
{
    for (int n = -1; n <= 420; ++n) {
        const TShapeEntry entry = SingleShapeEntry(n);
        const bool own = n >= 159 && n <= 411 && !IsCompositeShape(n);
        EXPECT_EQ(entry.Build != nullptr, own) << n;
        EXPECT_EQ(entry.Apply, nullptr) << n;
        EXPECT_EQ(entry.BuildComposite, nullptr) << n;
    }
    // Through the program's lookup, the numbers of the catalogue build their own outlines.
    for (const TCatalogueRow& row : Catalogue())
        EXPECT_EQ(ShapeEntry(row.Number).Build, SingleShapeEntry(row.Number).Build) << row.Number;
}

TEST(SingleCatalogue, AdjustmentValuesChangeNothing)
{
    for (const TCatalogueRow& row : Catalogue()) {
        const int n = row.Number;
        SCOPED_TRACE(n);
        TGPExtPolygons low, high;
        low.SetEqualValue(0);
        low.SetShapeType(n);
        high.SetEqualValue(100);
        high.SetShapeType(n);
        ASSERT_EQ(low.OutlineCount(), 1);
        ASSERT_EQ(high.OutlineCount(), 1);
        EXPECT_EQ(low.Outlines(0)->Fraction(1), 0.0f);
        EXPECT_EQ(high.Outlines(0)->Fraction(1), 1.0f);
        EXPECT_EQ(low.Outlines(0)->Path().Points(), high.Outlines(0)->Path().Points());

        // A value changed later leaves the built outline as it is.
        TGPExtPolygons shape(n);
        const auto before = shape.CurrentOutline()->Path().Points();
        shape.SetEqualValue(80);
        shape.SetEqualValues(false);
        shape.SetValue1(5);
        shape.SetValue3(95);
        EXPECT_EQ(shape.CurrentOutline()->Path().Points(), before);
    }
    // The diamond's three-point arcs stay straight: their control points are the chords' midpoints.
    TGPExtPolygons diamond(162);
    diamond.SetEqualValue(90);
    const TGPExtPolygon& o = *diamond.Outlines(0);
    ASSERT_EQ(o.PartCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const TGPPolyBezier3Part* arc = o.ArcPart(i);
        ASSERT_NE(arc, nullptr);
        const TGPPointF mid = MidPointF(arc->StartPoint(), arc->EndPoint());
        EXPECT_TRUE(PointNear(arc->Control(), mid.X, mid.Y, 1e-6f)) << i;
    }
}

TEST(SingleCatalogue, EveryShapeRoundTripsThroughTheShapeRecord)
{
    for (const TCatalogueRow& row : Catalogue()) {
        const int n = row.Number;
        SCOPED_TRACE(n);
        TGPExtPolygons shape(n);
        TWriter writer;
        shape.WriteToWriter(writer);
        const QByteArray bytes = writer.TakeData();
        TGPExtPolygons back;
        TReader reader(bytes);
        back.ReadFromReader(reader);
        TWriter again;
        back.WriteToWriter(again);
        EXPECT_EQ(again.TakeData(), bytes);
        ASSERT_EQ(back.OutlineCount(), 1);
        EXPECT_EQ(back.ShapeNumber(), n);
        EXPECT_EQ(back.Outlines(0)->Path().Points(), shape.Outlines(0)->Path().Points());
        EXPECT_EQ(back.Outlines(0)->StarDepth, shape.Outlines(0)->StarDepth);
    }
}
