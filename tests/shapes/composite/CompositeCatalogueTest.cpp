// The composite shapes against the catalogue (tests/data/shapes/composite-catalogue.txt, taken
// from the catalogue's tables and notes, never from the outlines): outlines in order, piece or
// hole by the sign of the area, lines and curves per outline with the places of the straight
// parts, first points, closure, extents, the text rectangle on the first outline only and taken
// by the shape, the current outline, no envelope or adjustment, building twice, and the probe
// points filled or empty under the alternate rule.
#include "ShapeTestSupport.h"
#include "TestSupport.h"
#include "shapes/composite/CompositeShapes.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

using namespace ShapeTest;

namespace {

struct TOutlineRow {
    bool Hole = false;
    int Lines = 0, Curves = 0;
    std::optional<TGPPointF> First;
    std::optional<std::pair<float, float>> X, Y;
    std::vector<int> Straight; // positions from 1; empty: not stated
    float Within = 0;          // how far a derived member's points may lie from the table's
};

struct TShapeRowSpec {
    std::vector<TOutlineRow> Outlines;
    bool HasRect = false;
    std::array<float, 4> Rect{};
    std::vector<TGPPointF> Filled, Empty;
};

std::optional<std::pair<float, float>> Range(const QStringList& f, int at)
{
    if (f.value(at) == QLatin1String("-"))
        return std::nullopt;
    return std::make_pair(f.value(at).toFloat(), f.value(at + 1).toFloat());
}

const std::map<int, TShapeRowSpec>& Catalogue()
{
    static const std::map<int, TShapeRowSpec> rows = [] {
        std::map<int, TShapeRowSpec> result;
        const QString text =
            QString::fromUtf8(TestSupport::ReadFixture(QStringLiteral("shapes/composite-catalogue.txt")));
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.simplified().split(QLatin1Char(' '));
            TShapeRowSpec& row = result[f.value(0).toInt()];
            const QString what = f.value(1);
            if (what == QLatin1String("outline")) {
                EXPECT_EQ(f.value(2).toInt(), int(row.Outlines.size()) + 1) << line.toStdString();
                TOutlineRow o;
                o.Hole = f.value(3) == QLatin1String("hole");
                o.Lines = f.value(4).chopped(1).toInt();
                o.Curves = f.value(5).chopped(1).toInt();
                int at = 7;
                if (f.value(at) == QLatin1String("-")) {
                    at += 1;
                } else {
                    o.First = MakePointF(f.value(at).toFloat(), f.value(at + 1).toFloat());
                    at += 2;
                }
                // x X0 X1 | x -, then y ...
                o.X = Range(f, at + 1);
                at += o.X ? 3 : 2;
                o.Y = Range(f, at + 1);
                at += o.Y ? 3 : 2;
                if (f.value(at) == QLatin1String("straight")) {
                    for (const QString& p : f.value(at + 1).split(QLatin1Char(',')))
                        o.Straight.push_back(p.toInt());
                    at += 2;
                }
                if (f.value(at) == QLatin1String("within"))
                    o.Within = f.value(at + 1).toFloat();
                row.Outlines.push_back(o);
            } else if (what == QLatin1String("rect")) {
                row.HasRect = f.value(2) != QLatin1String("none");
                for (int k = 0; row.HasRect && k < 4; ++k)
                    row.Rect[size_t(k)] = f.value(2 + k).toFloat();
            } else if (what == QLatin1String("filled") || what == QLatin1String("empty")) {
                (what == QLatin1String("filled") ? row.Filled : row.Empty)
                    .push_back(MakePointF(f.value(2).toFloat(), f.value(3).toFloat()));
            } else {
                ADD_FAILURE() << "bad catalogue line: " << line.toStdString();
            }
        }
        return result;
    }();
    return rows;
}

// The lookup answers a composite builder for the number.
bool IsBuilt(int n)
{
    return CompositeShapeEntry(n).BuildComposite != nullptr;
}

bool Encloses(const std::vector<TGPPointF>& pts, const TGPPointF& q)
{
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const TGPPointF& a = pts[i];
        const TGPPointF& b = pts[j];
        if ((a.Y > q.Y) != (b.Y > q.Y) && q.X < a.X + (q.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y))
            inside = !inside;
    }
    return inside;
}

// The shape's outlines, flattened finely.
std::vector<std::vector<TGPPointF>> FlatOutlines(const TGPExtPolygons& shape)
{
    std::vector<std::vector<TGPPointF>> outlines;
    for (int k = 0; k < shape.OutlineCount(); ++k)
        outlines.push_back(Flat(shape.Outlines(k)->Path(), 0.0002f));
    return outlines;
}

// Filled under the alternate rule: an odd number of the shape's outlines enclose the point.
bool Filled(const std::vector<std::vector<TGPPointF>>& outlines, const TGPPointF& q)
{
    int count = 0;
    for (const auto& o : outlines)
        count += Encloses(o, q);
    return count % 2 == 1;
}

std::vector<float> AllCoordinates(const TGPExtPolygons& shape)
{
    std::vector<float> values;
    for (int k = 0; k < shape.OutlineCount(); ++k)
        for (int i = 0; i < shape.Outlines(k)->PartCount(); ++i) {
            const TGPPolyBasisPart* part = shape.Outlines(k)->Parts(i);
            values.insert(values.end(),
                          {float(part->Kind()), part->StartPoint().X, part->StartPoint().Y, part->EndPoint().X,
                           part->EndPoint().Y});
            if (const auto* c = dynamic_cast<const TGPPolyBezier4Part*>(part))
                values.insert(values.end(), {c->Control1().X, c->Control1().Y, c->Control2().X, c->Control2().Y});
        }
    return values;
}

void CheckOutline(const TGPExtPolygon& o, const TOutlineRow& row, bool first, const TShapeRowSpec& shape)
{
    int lines = 0, curves = 0;
    std::vector<int> straight;
    for (int i = 0; i < o.PartCount(); ++i) {
        const TGPPolyBasisPart* part = o.Parts(i);
        ASSERT_TRUE(part->Kind() == ppLine || part->Kind() == ppBezier) << "part " << i;
        if (part->Kind() == ppLine) {
            ++lines;
            straight.push_back(i + 1);
        } else {
            ++curves;
        }
        // Closed by its own parts: each part starts where the one before it ends.
        const TGPPolyBasisPart* before = o.Parts((i + o.PartCount() - 1) % o.PartCount());
        EXPECT_TRUE(PointNear(part->StartPoint(), before->EndPoint().X, before->EndPoint().Y, 0))
            << "part " << i << " does not start where part " << (i + o.PartCount() - 1) % o.PartCount() << " ends";
    }
    EXPECT_EQ(lines, row.Lines);
    EXPECT_EQ(curves, row.Curves);
    if (!row.Straight.empty()) {
        EXPECT_EQ(straight, row.Straight);
    }
    if (row.First) {
        EXPECT_TRUE(PointNear(o.Parts(0)->StartPoint(), row.First->X, row.First->Y, 0.0005f + row.Within));
    }
    const double area = SignedArea(o.Path(), 0.0002f);
    EXPECT_EQ(area < 0, row.Hole) << "area " << area;
    const TGPRectF bounds = TightBounds(o.Path());
    if (row.X) {
        EXPECT_NEAR(bounds.X, row.X->first, 0.0025 + row.Within);
        EXPECT_NEAR(bounds.X + bounds.Width, row.X->second, 0.0025 + row.Within);
    }
    if (row.Y) {
        EXPECT_NEAR(bounds.Y, row.Y->first, 0.0025 + row.Within);
        EXPECT_NEAR(bounds.Y + bounds.Height, row.Y->second, 0.0025 + row.Within);
    }
    // Three decimals, inside the unit square.
    for (const TGPPointF& p : o.Path().Points()) {
        EXPECT_TRUE(p.X >= 0 && p.X <= 1 && p.Y >= 0 && p.Y <= 1) << "(" << p.X << ", " << p.Y << ")";
        EXPECT_NEAR(p.X * 1000, std::nearbyint(p.X * 1000), 1e-3);
        EXPECT_NEAR(p.Y * 1000, std::nearbyint(p.Y * 1000), 1e-3);
    }
    // Only the first outline carries a text rectangle; no envelope, borders or fractions.
    if (first && shape.HasRect)
        EXPECT_TRUE(RectNear(o.InnerRect(), shape.Rect[0], shape.Rect[1], shape.Rect[2], shape.Rect[3]));
    else
        EXPECT_TRUE(RectNear(o.InnerRect(), 0, 0, 0, 0, 0));
    EXPECT_EQ(o.EnvelopeMode, 0);
    for (TShapeBorder b : {sbTop, sbRight, sbBottom, sbLeft})
        EXPECT_TRUE(o.Border(b).empty());
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(o.Fraction(k), 0);
}

} // namespace

TEST(CompositeCatalogue, TheTableNamesEachCompositeNumberOnce)
{
    std::vector<int> numbers;
    for (int n = 1; n <= 411; ++n)
        if (IsCompositeShape(n))
            numbers.push_back(n);
    ASSERT_EQ(numbers.size(), 54u);
    std::vector<int> listed;
    for (const auto& [n, row] : Catalogue()) {
        listed.push_back(n);
        EXPECT_FALSE(row.Outlines.empty()) << n;
    }
    EXPECT_EQ(listed, numbers);
    // A number that is not composite has no composite builder.
    for (int n : {0, 1, 125, 127, 162, 337, 382, 411, 412})
        EXPECT_TRUE(CompositeShapeEntry(n).Empty()) << n;
}

TEST(CompositeCatalogue, EveryShapeHasTheOutlinesOfTheTable)
{
    for (const auto& [n, row] : Catalogue()) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(IsBuilt(n));
        const TGPExtPolygons shape(n);
        ASSERT_EQ(shape.OutlineCount(), int(row.Outlines.size()));
        for (int k = 0; k < shape.OutlineCount(); ++k) {
            SCOPED_TRACE(k + 1);
            CheckOutline(*shape.Outlines(k), row.Outlines[size_t(k)], k == 0, row);
        }
        // The last outline stays current; the shape takes the first outline's rectangle.
        EXPECT_EQ(shape.CurrentOutline(), shape.Outlines(shape.OutlineCount() - 1));
        if (row.HasRect)
            EXPECT_TRUE(RectNear(shape.TextRect(), row.Rect[0], row.Rect[1], row.Rect[2], row.Rect[3]));
        else
            EXPECT_TRUE(RectNear(shape.TextRect(), 0, 0, 0, 0, 0));
        EXPECT_FALSE(shape.HasTextEnvelope());
        EXPECT_EQ(shape.GetAdjustKind(), 0);
        // Together the outlines span the unit square.
        float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
        for (int k = 0; k < shape.OutlineCount(); ++k) {
            const TGPRectF b = TightBounds(shape.Outlines(k)->Path());
            x0 = std::min(x0, b.X);
            y0 = std::min(y0, b.Y);
            x1 = std::max(x1, b.X + b.Width);
            y1 = std::max(y1, b.Y + b.Height);
        }
        EXPECT_NEAR(x0, 0, 0.0015);
        EXPECT_NEAR(y0, 0, 0.0015);
        EXPECT_NEAR(x1, 1, 0.0015);
        EXPECT_NEAR(y1, 1, 0.0015);
    }
}

TEST(CompositeCatalogue, TheCherryLeafSpansExactlyItsStatedBox)
{
    // The leaf of the cherries (352) is drawn as a smooth run that bulged to x 0.5878 before its
    // tip: it spans x 0.586 to 0.903 and y 0.020 to 0.410, to the rounding of three decimals.
    const TGPExtPolygons cherries(352);
    const TGPRectF leaf = TightBounds(cherries.Outlines(0)->Path());
    EXPECT_NEAR(leaf.X, 0.586, 0.0005);
    EXPECT_NEAR(leaf.Y, 0.020, 0.0005);
    EXPECT_NEAR(leaf.X + leaf.Width, 0.903, 0.0005);
    EXPECT_NEAR(leaf.Y + leaf.Height, 0.410, 0.0005);
}

TEST(CompositeCatalogue, ProbePointsAreFilledOrEmpty)
{
    int probes = 0;
    for (const auto& [n, row] : Catalogue()) {
        SCOPED_TRACE(n);
        const auto outlines = FlatOutlines(TGPExtPolygons(n));
        for (const TGPPointF& q : row.Filled) {
            EXPECT_TRUE(Filled(outlines, q)) << "(" << q.X << ", " << q.Y << ") should be filled";
            ++probes;
        }
        for (const TGPPointF& q : row.Empty) {
            EXPECT_FALSE(Filled(outlines, q)) << "(" << q.X << ", " << q.Y << ") should be empty";
            ++probes;
        }
    }
    EXPECT_GT(probes, 0);
}

TEST(CompositeCatalogue, BuildingTwiceGivesTheSameOutlines)
{
    for (const auto& [n, row] : Catalogue()) {
        SCOPED_TRACE(n);
        TGPExtPolygons shape(n);
        const std::vector<float> first = AllCoordinates(shape);
        shape.Clear();
        shape.SetShapeType(n);
        EXPECT_EQ(AllCoordinates(shape), first);
        // Adjustment values change nothing.
        shape.SetEqualValue(70);
        shape.Clear();
        shape.SetShapeType(n);
        EXPECT_EQ(AllCoordinates(shape), first);
    }
}

TEST(CompositeCatalogue, ABuilderAppendsToAShapeThatHoldsOutlines)
{
    TGPExtPolygons shape(351);
    ASSERT_EQ(shape.OutlineCount(), 3);
    const std::vector<float> hourglass = AllCoordinates(shape);
    shape.SetShapeType(126);
    ASSERT_EQ(shape.OutlineCount(), 5);
    EXPECT_EQ(shape.ShapeNumber(), 0);
    EXPECT_EQ(shape.CurrentOutline(), shape.Outlines(4));
    const TGPExtPolygons star(126);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(shape.Outlines(3 + k)->PartCount(), star.Outlines(k)->PartCount());
    TGPExtPolygons firstThree;
    firstThree.SetShapeType(351);
    EXPECT_EQ(AllCoordinates(firstThree), hourglass);
}
