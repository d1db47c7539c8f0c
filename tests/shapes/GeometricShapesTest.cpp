// The geometric shapes 1 to 158: every outline against the catalogue table in
// tests/data/shapes/catalogue.txt (parts, kinds, points, borders, envelope, text rectangle), the
// corner shapes with unequal values, the generators, the appliers and their dispatch.
#include "ShapeTestSupport.h"
#include "base/TypedStream.h"
#include "shapes/GeometricShapes.h"
#include "TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

using namespace ShapeTest;

namespace {

// Compares the built outlines with a text table kept apart from the building code. Rows are parsed
// once into a map; ExpectShapeAsListed then builds a shape from four fractions, turns the row's
// outline text into expected parts with half those fractions as radii, and checks parts, closure,
// borders, envelope, text rectangle and path. Rows that name a generator are checked by
// recomputing angles and radii instead. The later tests reshape existing shapes through their
// values, or call the generators directly, and compare with numbers worked out by hand.
constexpr double Kappa = 0.552284;
// Sine and cosine of 45 degrees. On a rounded corner of radius r the 45-degree point lies (1 -
// S45) * r from both sides, about 0.029 for r = 0.1.
const double S45 = std::sqrt(0.5);
// Expected points are computed in double and the outline holds float, so a small difference is
// normal.
constexpr float PointTolerance = 1.5e-6f;
constexpr float RectTolerance = 2e-6f;

// --- the catalogue table ---------------------------------------------------------------------

struct TCatalogueLine {
    int Number = 0;
    // Outline and text rectangle stay as text because what they mean can depend on the radii of
    // the shape under test; they are parsed anew for each check.
    QString Outline;
    int Envelope = 0;
    // Indexed by TShapeBorder, in the column order of the table.
    std::array<std::vector<std::int32_t>, 4> Borders;
    QString TextRect;
};

// A lone "-" stands for a border without parts. The order of the indices is kept, since the lists
// are later compared element by element: "7,0,1" differs from "0,1,7".
std::vector<std::int32_t> BorderList(const QString& text)
{
    std::vector<std::int32_t> list;
    if (text.trimmed() != QLatin1String("-"))
        for (const QString& index : text.split(QLatin1Char(',')))
            list.push_back(index.trimmed().toInt());
    return list;
}

const std::map<int, TCatalogueLine>& Catalogue()
{
    // Parsed on the first call and kept for the rest of the run, so a bad row is reported in
    // whichever test asks first.
    static const std::map<int, TCatalogueLine> lines = [] {
        std::map<int, TCatalogueLine> result;
        const QString text = QString::fromUtf8(TestSupport::ReadFixture(QStringLiteral("shapes/catalogue.txt")));
        for (const QString& row : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (row.startsWith(QLatin1Char('#')))
                continue;
            // Eight columns: number, outline, envelope mode, four borders and text rectangle. The
            // bar is matched together with its spaces.
            const QStringList f = row.split(QStringLiteral(" | "));
            if (f.size() != 8) {
                ADD_FAILURE() << "bad catalogue line: " << row.toStdString();
                // A rejected row never enters the map, so the test that lists the numbers fails as
                // well.
                continue;
            }
            TCatalogueLine line;
            line.Number = f[0].toInt();
            line.Outline = f[1];
            line.Envelope = f[2].toInt();
            for (int b = 0; b < 4; ++b)
                line.Borders[size_t(b)] = BorderList(f[3 + b]);
            line.TextRect = f[7];
            result[line.Number] = line;
        }
        return result;
    }();
    return lines;
}

// The values of r1 to r4 (half the fractions).
using TRadii = std::array<double, 4>;

TRadii RadiiOf(const std::array<float, 4>& f)
{
    return {double(f[0]) / 2, double(f[1]) / 2, double(f[2]) / 2, double(f[3]) / 2};
}

// A coordinate of the table: a number, rk or 1-rk.
double Coordinate(const QString& text, const TRadii& r)
{
    const QString t = text.trimmed();
    // "1-r2" with a second radius of 0.1 gives 0.9. Table radii count from 1 and the array from 0;
    // at() throws for a number outside 1 to 4.
    if (t.startsWith(QLatin1String("1-r")))
        return 1 - r.at(size_t(t.mid(3).toInt() - 1));
    if (t.startsWith(QLatin1Char('r')))
        return r.at(size_t(t.mid(1).toInt() - 1));
    bool ok = false;
    const double value = t.toDouble(&ok);
    EXPECT_TRUE(ok) << t.toStdString();
    return value;
}

struct TPt {
    double X, Y;
};

TPt ParsePoint(const QString& group, const TRadii& r)
{
    // Cuts off the parentheses before splitting at the comma. value() below yields an empty string
    // for a missing coordinate, which Coordinate then reports as a failure.
    const QStringList xy = group.mid(1, group.size() - 2).split(QLatin1Char(','));
    EXPECT_EQ(xy.size(), 2) << group.toStdString();
    return {Coordinate(xy.value(0), r), Coordinate(xy.value(1), r)};
}

// Words and parenthesised groups: "(0,0) A(0.5,r1) (1,0)" gives "(0,0)", "A", "(0.5,r1)", "(1,0)".
QStringList Tokens(const QString& outline)
{
    QStringList tokens;
    int i = 0;
    while (i < outline.size()) {
        const QChar c = outline[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(')) {
            const int close = outline.indexOf(QLatin1Char(')'), i);
            tokens << outline.mid(i, close - i + 1);
            i = close + 1;
        } else {
            // A word is a run of letters and ends at a space or a parenthesis, so "A(0.5,r1)"
            // splits into two tokens without a space between them.
            int j = i;
            while (j < outline.size() && outline[j].isLetter())
                ++j;
            tokens << outline.mid(i, j - i);
            i = j;
        }
    }
    return tokens;
}

struct TExpectedPart {
    TPolyPartKind Kind;
    TPt Start, End, C1, C2; // C1 the arc's control point; C1, C2 the Bézier's
};

// Walks the tokens with a current point. The first group is the start; each word then takes its
// points, two for A, three for C and one for the others, and the end of a part becomes the start
// of the next. The loop header has no increment because every branch advances by the tokens it
// used.
std::vector<TExpectedPart> ExpectedParts(const QString& outline, const TRadii& r)
{
    const QStringList t = Tokens(outline);
    std::vector<TExpectedPart> parts;
    TPt at = ParsePoint(t.value(0), r);
    for (int i = 1; i < t.size();) {
        const QString word = t[i];
        TExpectedPart p{ppLine, at, {}, {}, {}};
        if (word == QLatin1String("A")) {
            p.Kind = ppArc;
            p.C1 = ParsePoint(t.value(i + 1), r);
            p.End = ParsePoint(t.value(i + 2), r);
            i += 3;
        } else if (word == QLatin1String("C")) {
            p.Kind = ppBezier;
            p.C1 = ParsePoint(t.value(i + 1), r);
            p.C2 = ParsePoint(t.value(i + 2), r);
            p.End = ParsePoint(t.value(i + 3), r);
            i += 4;
        } else {
            p.End = ParsePoint(t.value(i + 1), r);
            i += 2;
            const TPt a = at, b = p.End;
            if (word == QLatin1String("S")) {
                p.Kind = ppArc;
                // A straight side stored as an arc: with the control point midway between the ends
                // the curve is a line, yet it can be bent later.
                p.C1 = {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
            } else if (word == QLatin1String("Qh")) {
                p.Kind = ppBezier;
                // Quarter ellipse leaving horizontally and arriving vertically. From (0.9, 0) to
                // (1, 0.1) the control points are about (0.9552, 0) and (1, 0.0448).
                p.C1 = {a.X + Kappa * (b.X - a.X), a.Y};
                p.C2 = {b.X, b.Y - Kappa * (b.Y - a.Y)};
            } else if (word == QLatin1String("Qv")) {
                p.Kind = ppBezier;
                // The same quarter with the directions exchanged: it leaves vertically and arrives
                // horizontally. From (1, 0.9) to (0.9, 1) the control points are about (1, 0.9552)
                // and (0.9552, 1).
                p.C1 = {a.X, a.Y + Kappa * (b.Y - a.Y)};
                p.C2 = {b.X - Kappa * (b.X - a.X), b.Y};
            } else {
                EXPECT_EQ(word, QLatin1String("L")) << outline.toStdString();
            }
        }
        at = p.End;
        parts.push_back(p);
    }
    return parts;
}

::testing::AssertionResult Near(const TGPPointF& actual, const TPt& expected, float tolerance = PointTolerance)
{
    return PointNear(actual, float(expected.X), float(expected.Y), tolerance);
}

void ExpectParts(const TGPExtPolygon& o, const std::vector<TExpectedPart>& expected)
{
    // Must stop here on a mismatch, because the loop uses the outline's part count to index the
    // expected list.
    ASSERT_EQ(o.PartCount(), int(expected.size()));
    for (int i = 0; i < o.PartCount(); ++i) {
        SCOPED_TRACE(::testing::Message() << "part " << i);
        const TExpectedPart& e = expected[size_t(i)];
        const TGPPolyBasisPart* part = o.Parts(i);
        // The kind has to be certain before the casts below, which do no check of their own.
        ASSERT_EQ(part->Kind(), e.Kind);
        EXPECT_TRUE(Near(part->StartPoint(), e.Start));
        EXPECT_TRUE(Near(part->EndPoint(), e.End));
        if (e.Kind == ppArc) {
            EXPECT_TRUE(Near(static_cast<const TGPPolyBezier3Part*>(part)->Control(), e.C1));
        } else if (e.Kind == ppBezier) {
            const auto* bezier = static_cast<const TGPPolyBezier4Part*>(part);
            EXPECT_TRUE(Near(bezier->Control1(), e.C1));
            EXPECT_TRUE(Near(bezier->Control2(), e.C2));
        }
    }
}

// The text rectangle of the corner shapes 2 to 5 between the 45-degree points of the corners.
TGPRectF CornerTextRect(int n, const TRadii& r)
{
    // Radii run clockwise from the top left: r1 top left, r2 top right, r3 bottom right, r4 bottom
    // left.
    const double r1 = r[0], r2 = r[1], r3 = r[2], r4 = r[3];
    double l = 0, t = 0, rt = 1, b = 1;
    switch (n) {
    case 2:
        // The larger radius of a pair decides. With r2 = 0.5 and the others 0, left is 0 - 0.7071
        // * 0.5 = -0.3536, so the rectangle may reach outside the box.
        l = std::max(r1, r4) - S45 * std::max(r1, r2);
        t = (1 - S45) * std::max(r1, r2);
        rt = 1 - std::max(r2, r3) + S45 * std::max(r3, r4);
        b = 1 - (1 - S45) * std::max(r3, r4);
        break;
    case 3:
        // Depends on the top left and bottom right radii alone: 0.1 for both gives 0.0293 and
        // 0.9707.
        l = t = (1 - S45) * r1;
        rt = b = 1 - (1 - S45) * r3;
        break;
    case 4:
        // Takes the radii of the top right and bottom left corners; r1 and r3 play no part.
        l = r4 - S45 * r2;
        t = (1 - S45) * r2;
        rt = 1 - r2 + S45 * r4;
        b = 1 - (1 - S45) * r4;
        break;
    case 5:
        // These corners curve inwards around the box corner, so the 45-degree point lies S45 * r
        // from the sides and not (1 - S45) * r: 0.0707 for r = 0.1.
        l = t = S45 * std::max(r1, r4);
        rt = b = 1 - S45 * std::max(r2, r3);
        break;
    }
    return TGPRectF{float(l), float(t), float(rt - l), float(b - t)};
}

// Checks the text rectangle against the table's rule.
void ExpectTextRect(const TGPExtPolygon& o, int n, const QString& rule, const TRadii& r)
{
    QString given = rule;
    if (rule.startsWith(QLatin1String("borders"))) {
        // Derived from the borders: the same as deriving it again from the built outline.
        auto copy = TGPExtPolygon::CreateCopy(nullptr, o);
        // Emptied first, so the rectangle copied from the outline cannot pass for a newly derived
        // one.
        copy->SetInnerRect(TGPRectF{});
        copy->TextRectFromBorders();
        const TGPRectF& d = copy->InnerRect();
        EXPECT_TRUE(RectNear(o.InnerRect(), d.X, d.Y, d.Width, d.Height, RectTolerance));
        // A rule may name the borders and also give a second form after the word; then the
        // rectangle has to satisfy both.
        given = rule.mid(int(qstrlen("borders"))).trimmed();
        if (given.isEmpty())
            return;
    }
    if (given == QLatin1String("whole")) {
        // Tolerance 0: the whole box is expected exactly, without rounding.
        EXPECT_TRUE(RectNear(o.InnerRect(), 0, 0, 1, 1, 0));
    } else if (given == QLatin1String("see below")) {
        const TGPRectF e = CornerTextRect(n, r);
        EXPECT_TRUE(RectNear(o.InnerRect(), e.X, e.Y, e.Width, e.Height, RectTolerance));
    } else {
        // Four numbers in parentheses: left, top, width and height.
        const QStringList v = given.mid(1, given.size() - 2).split(QLatin1Char(','));
        ASSERT_EQ(v.size(), 4) << given.toStdString();
        EXPECT_TRUE(
            RectNear(o.InnerRect(), v[0].toFloat(), v[1].toFloat(), v[2].toFloat(), v[3].toFloat(), RectTolerance));
    }
}

// The point at the angle (degrees, clockwise on screen) and radius about the centre.
TPt AtAngle(double degrees, double radius)
{
    // Y grows downwards, so 90 degrees is the bottom of the circle and -90 the top. A negative
    // radius gives the point on the opposite side of the centre.
    const double a = degrees * M_PI / 180;
    return {0.5 + radius * std::cos(a), 0.5 + radius * std::sin(a)};
}

// The row reads as form, count and one number, which is a start angle for a polygon and a depth
// for the others. Polygons are checked corner by corner. For stars and gears the test checks the
// radius of every end point and the position of the first one, but not the angles in between.
void ExpectGenerated(const TGPExtPolygon& o, const QString& outline)
{
    const QStringList w = outline.split(QLatin1Char(' '));
    const QString form = w[0];
    const int n = w[1].toInt();
    if (form == QLatin1String("polygon")) {
        const double start = w[2].toDouble();
        ASSERT_EQ(o.PartCount(), n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const TGPPolyBezier3Part* arc = o.ArcPart(i);
            ASSERT_NE(arc, nullptr);
            // The 90 puts corner 0 at the bottom when the start angle is 0. With n = 4 the next
            // corner is at 180 degrees, the middle of the left side.
            EXPECT_TRUE(Near(arc->StartPoint(), AtAngle(start + 90 + i * 360.0 / n, 0.5)));
            EXPECT_TRUE(Near(arc->EndPoint(), AtAngle(start + 90 + (i + 1) * 360.0 / n, 0.5)));
            EXPECT_TRUE(PointNear(arc->Control(), (arc->StartPoint().X + arc->EndPoint().X) / 2,
                                  (arc->StartPoint().Y + arc->EndPoint().Y) / 2, 1e-7f));
        }
        return;
    }
    const double depth = w[2].toDouble();
    // Inner radius: depth 0.8 gives (0.2 + 0.2) * 0.5 = 0.2, depth 0.5 gives 0.35. At depth 0.2 it
    // equals the outer radius 0.5.
    const double inner = ((1 - depth) + 0.2) * 0.5;
    EXPECT_FLOAT_EQ(o.StarDepth, float(depth));
    const bool star = form == QLatin1String("star");
    // A star has two lines per point. The other forms have four per tooth: two flats and the two
    // lines that join them.
    ASSERT_EQ(o.PartCount(), star ? 2 * n : 4 * n);
    for (int i = 0; i < o.PartCount(); ++i) {
        SCOPED_TRACE(i);
        const TGPPolyBasisPart* part = o.Parts(i);
        ASSERT_EQ(part->Kind(), ppLine);
        // Stars alternate outer and inner points; gears run outer flat, down, inner flat, up.
        const bool startOuter = star ? i % 2 == 0 : i % 4 == 0 || i % 4 == 1;
        // A gear line ends on the outer circle if it is the outer flat itself, remainder 0, or the
        // line going back up, remainder 3.
        const bool endOuter = star ? i % 2 == 1 : i % 4 == 0 || i % 4 == 3;
        const auto radius = [](const TGPPointF& p) { return std::hypot(p.X - 0.5, p.Y - 0.5); };
        EXPECT_NEAR(radius(part->StartPoint()), startOuter ? 0.5 : inner, 2e-6);
        EXPECT_NEAR(radius(part->EndPoint()), endOuter ? 0.5 : inner, 2e-6);
    }
    // The first point: the top for a star, the start of the first outer flat otherwise.
    const double firstAngle = star ? -90 : -90 - 360.0 / n * 0.33 / 2;
    // For eight teeth the step is 45 degrees and a flat takes 33 percent of it, 14.85 degrees, so
    // the first flat starts 7.425 degrees before the top, at -97.425.
    EXPECT_TRUE(Near(o.Parts(0)->StartPoint(), AtAngle(firstAngle, 0.5)));
}

// Every part starts where the one before ended and the last ends at the first's start.
void ExpectClosed(const TGPExtPolygon& o)
{
    // The loop wraps round with a remainder by the part count and checks nothing on an empty
    // outline, so an empty one has to fail here.
    ASSERT_GT(o.PartCount(), 0);
    for (int i = 0; i < o.PartCount(); ++i) {
        const TGPPointF& end = o.Parts(i)->EndPoint();
        const TGPPointF& next = o.Parts((i + 1) % o.PartCount())->StartPoint();
        EXPECT_TRUE(PointNear(end, next.X, next.Y, 1e-6f)) << "after part " << i;
    }
}

// The one check that ties a table row to a built outline. The fractions go to the builder as they
// are and to the expected side halved as radii, so a row with rk in it can be tested at any
// values.
void ExpectShapeAsListed(int n, const std::array<float, 4>& fractions)
{
    SCOPED_TRACE(::testing::Message() << "shape " << n);
    const auto it = Catalogue().find(n);
    ASSERT_NE(it, Catalogue().end());
    const TCatalogueLine& line = it->second;
    const TRadii r = RadiiOf(fractions);
    auto o = TGPExtPolygon::CreateShape(nullptr, n, fractions[0], fractions[1], fractions[2], fractions[3]);
    const QString form = line.Outline.section(QLatin1Char(' '), 0, 0);
    // Generator rows start with a word and point lists with a group. For generator rows the four
    // fractions do not enter the expected parts.
    if (form == QLatin1String("polygon") || form.endsWith(QLatin1String("star")) || form == QLatin1String("sawblade"))
        ExpectGenerated(*o, line.Outline);
    else
        ExpectParts(*o, ExpectedParts(line.Outline, r));
    // Needed besides the part comparison, since generated outlines are checked there mostly by
    // radius.
    ExpectClosed(*o);
    EXPECT_EQ(o->EnvelopeMode, line.Envelope);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(o->Border(TShapeBorder(b)), line.Borders[size_t(b)]) << "border " << b;
    ExpectTextRect(*o, n, line.TextRect, r);
    // The path is one closed figure.
    const auto figures = Figures(o->Path());
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(figures[0].Closed);
}

// The expected answer for the dispatch test, written out here so that it does not lean on the
// entries it checks.
bool HasApplier(int n)
{
    return (n >= 2 && n <= 18) || (n >= 113 && n <= 125) || (n >= 143 && n <= 146);
}

} // namespace

TEST(GeometricShapes, TheTableListsEveryGeometricNumber)
{
    std::vector<int> numbers;
    // The map runs in ascending order, so the two lists can be compared directly, and a missing or
    // surplus row shows as a difference. Number 126 is left out on purpose: it has no builder of
    // its own.
    for (const auto& [n, line] : Catalogue())
        numbers.push_back(n);
    std::vector<int> expected;
    for (int n = 1; n <= 158; ++n)
        if (n != 126)
            expected.push_back(n);
    EXPECT_EQ(numbers, expected);
}

TEST(GeometricShapes, EveryShapeIsBuiltAsListed)
{
    // 0.2 for each fraction matches the default value of 20 percent in a new shape.
    for (const auto& [n, line] : Catalogue())
        ExpectShapeAsListed(n, {0.2f, 0.2f, 0.2f, 0.2f});
}

TEST(GeometricShapes, AdjustableShapesUseEachValueWhereListed)
{
    // Unequal values show a mix-up of corners or sides; 0 and 1 are the ends of the range.
    const std::array<float, 4> cases[] = {
        {0.3f, 0.1f, 0.5f, 0.2f}, {0.05f, 0.6f, 0.15f, 0.9f}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 0}};
    // Takes in both the corner shapes 2 to 5, whose text rectangle follows from the radii, and the
    // shapes 6 to 11 with moved sides.
    for (const auto& f : cases)
        for (int n = 2; n <= 11; ++n)
            ExpectShapeAsListed(n, f);
}

TEST(GeometricShapes, CurvedBordersBoundTheTextRectangle)
{
    // The deepest points of the borders, worked out by hand at the default values (r = 0.1). The
    // borders are flattened at EnvelopeFlatness before their points are compared, so each edge of
    // the text rectangle lies up to that much further out, never further in.
    struct TCase {
        int Shape;
        float Left, Top, Right, Bottom;
    };
    const TCase cases[] = {
        {6, 0.075f, 0, 0.925f, 1}, // sides curved in: an arc with control 0.1 reaches 0.075
        {9, 0.1f, 0, 0.9f, 1},     // bulging sides: inside the arc ends
        {20, 0.25f, 0, 0.75f, 1},  // capsule: between the round ends
        {80, 0, 0.2f, 1, 0.85f},   // arched band: below the arc ends, above the bottom arc's top
        {96, 0, 0.2f, 1, 1},       // top bulging out
        {104, 0, 0.15f, 1, 1},     // top curved in by 0.2 reaches 0.15
        {111, 0, 0.4f, 1, 0.6f},   // given, not from borders
    };
    // Allows for float rounding on top of the flattening error.
    constexpr float slack = 1e-5f;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shape);
        auto o = TGPExtPolygon::CreateShape(nullptr, c.Shape, 0.2f, 0.2f, 0.2f, 0.2f);
        const TGPRectF& r = o->InnerRect();
        // Further out means smaller for left and top, so the allowance is below the value. For the
        // capsule the left edge may lie from 0.25 - EnvelopeFlatness to 0.25, give or take the
        // slack.
        EXPECT_LE(r.X, c.Left + slack);
        EXPECT_GE(r.X, c.Left - EnvelopeFlatness - slack);
        EXPECT_LE(r.Y, c.Top + slack);
        EXPECT_GE(r.Y, c.Top - EnvelopeFlatness - slack);
        // For right and bottom further out means larger, so the allowance changes sides.
        EXPECT_GE(r.X + r.Width, c.Right - slack);
        EXPECT_LE(r.X + r.Width, c.Right + EnvelopeFlatness + slack);
        EXPECT_GE(r.Y + r.Height, c.Bottom - slack);
        EXPECT_LE(r.Y + r.Height, c.Bottom + EnvelopeFlatness + slack);
    }
}

TEST(GeometricShapes, EntriesAndAppliersByNumber)
{
    // Starts and ends outside the range to catch entries at -1, 0, 159 and 160, and passes the gap
    // at 126.
    for (int n = -1; n <= 160; ++n) {
        SCOPED_TRACE(n);
        const TShapeEntry entry = GeometricShapeEntry(n);
        const bool geometric = n >= 1 && n <= 158 && n != 126;
        EXPECT_EQ(entry.Build != nullptr, geometric);
        EXPECT_EQ(entry.Apply != nullptr, HasApplier(n));
        EXPECT_EQ(entry.BuildComposite, nullptr);
    }
}

TEST(GeometricShapes, CornerShapesAtTheEndsOfTheRange)
{
    // Values 0: eight parts, the corners of zero length, the whole box for the text.
    TGPExtPolygons shape(2);
    // The shape was built at 20 percent, so this goes through the applier and not the builder.
    shape.SetEqualValue(0);
    TGPExtPolygon* o = shape.CurrentOutline();
    ASSERT_EQ(o->PartCount(), 8);
    // Sides and corners alternate, beginning with the top side, so the odd parts are the corners.
    // They are kept at zero length instead of being dropped, which leaves the border indices
    // meaning the same at every value.
    for (int i : {1, 3, 5, 7}) {
        EXPECT_EQ(o->Parts(i)->Kind(), ppBezier);
        EXPECT_EQ(o->Parts(i)->StartPoint(), o->Parts(i)->EndPoint());
    }
    EXPECT_TRUE(RectNear(o->InnerRect(), 0, 0, 1, 1, 0));

    // Values 100 %: the straight parts shrink to nothing and the arcs form the ellipse.
    shape.SetEqualValue(100);
    // The outline is fetched again after the change instead of relying on the earlier pointer.
    o = shape.CurrentOutline();
    ASSERT_EQ(o->PartCount(), 8);
    for (int i : {0, 2, 4, 6})
        EXPECT_EQ(o->Parts(i)->StartPoint(), o->Parts(i)->EndPoint());
    EXPECT_TRUE(PointNear(o->Parts(1)->EndPoint(), 1, 0.5f));
    EXPECT_TRUE(PointNear(o->Parts(3)->EndPoint(), 0.5f, 1));
    // With radius 0.5 the inset is (1 - 0.7071) * 0.5 = 0.146447, and 1 minus twice that is
    // 0.707107.
    EXPECT_TRUE(RectNear(o->InnerRect(), 0.146447f, 0.146447f, 0.707107f, 0.707107f));
    EXPECT_TRUE(RectNear(o->Bounds(), 0, 0, 1, 1, 2e-3f));

    // Only the top-right corner at 100 %: the text rectangle reaches beyond the left edge.
    shape.SetEqualValues(false);
    shape.SetValue1(0);
    shape.SetValue2(100);
    shape.SetValue3(0);
    shape.SetValue4(0);
    // Radius 0.5 at the top right and 0 elsewhere: left is -0.353553, top 0.146447, right 1 - 0.5
    // = 0.5 and bottom 1, which makes both sizes 0.853553.
    EXPECT_TRUE(RectNear(shape.CurrentOutline()->InnerRect(), -0.353553f, 0.146447f, 0.853553f, 0.853553f));
}

TEST(GeometricShapes, RebuiltCornersKeepBordersAndEnvelope)
{
    TGPExtPolygons shape(5);
    shape.SetEqualValues(false);
    shape.SetValue1(30);
    shape.SetValue2(10);
    shape.SetValue3(50);
    shape.SetValue4(20);
    const TGPExtPolygon* o = shape.CurrentOutline();
    // The values 30, 10, 50 and 20 become radii 0.15, 0.05, 0.25 and 0.1. The text uses plain
    // numbers, so the radii passed in are not used and can be empty.
    ExpectParts(*o,
                ExpectedParts(QStringLiteral("(0.15,0) L (0.95,0) Qv (1,0.05) L (1,0.75) Qh (0.75,1) L (0.1,1) "
                                             "Qv (0,0.9) L (0,0.15) Qh (0.15,0)"),
                              {}));
    // The top left corner decides the near edges, 0.7071 * 0.15 = 0.106066, and the bottom right
    // the far ones, 1 - 0.7071 * 0.25 = 0.823223.
    EXPECT_TRUE(RectNear(o->InnerRect(), 0.106066f, 0.106066f, 0.823223f - 0.106066f, 0.823223f - 0.106066f));
    EXPECT_EQ(o->EnvelopeMode, 3);
    // The top border wraps round the start of the outline: last corner, top side, next corner. A
    // rebuild has to keep the eight parts in this order or the indices would name other sides.
    EXPECT_EQ(o->Border(sbTop), (std::vector<std::int32_t>{7, 0, 1}));
    EXPECT_EQ(o->Border(sbLeft), (std::vector<std::int32_t>{5, 6, 7}));
    // The path follows the rebuilt parts.
    EXPECT_TRUE(RectNear(o->Bounds(), 0, 0, 1, 1, 2e-3f));
    EXPECT_EQ(Figures(o->Path()).size(), 1u);
    EXPECT_TRUE(PointNear(o->Path().Points().front(), 0.15f, 0));
}

TEST(GeometricShapes, MovedSidesFollowTheValuesAndKeepTheTextRectangle)
{
    // Shape n built with the default values, then every value changed: the parts are those of
    // the shape built with the new values, the text rectangle the one built with the defaults.
    const std::array<float, 4> changed = {0.3f, 0.1f, 0.5f, 0.2f};
    for (int n = 6; n <= 11; ++n) {
        SCOPED_TRACE(n);
        TGPExtPolygons shape(n);
        // Copied by value before the changes, so it still holds the rectangle of the default
        // values for the comparison below.
        const TGPRectF built = shape.CurrentOutline()->InnerRect();
        shape.SetEqualValues(false);
        shape.SetValue1(30);
        shape.SetValue2(10);
        shape.SetValue3(50);
        shape.SetValue4(20);
        ExpectParts(*shape.CurrentOutline(), ExpectedParts(Catalogue().at(n).Outline, RadiiOf(changed)));
        EXPECT_EQ(shape.CurrentOutline()->InnerRect(), built);
        // An outline built directly with the new values gives the expected bounds, which shows
        // that the path was updated along with the parts.
        auto fresh = TGPExtPolygon::CreateShape(nullptr, n, changed[0], changed[1], changed[2], changed[3]);
        EXPECT_TRUE(RectNear(shape.CurrentOutline()->Bounds(), fresh->Bounds().X, fresh->Bounds().Y,
                             fresh->Bounds().Width, fresh->Bounds().Height, 1e-6f));
    }
    // The bulging sides of shape 11: the arc ends move, the control points stay.
    TGPExtPolygons eleven(11);
    eleven.SetEqualValues(false);
    eleven.SetValue1(30);
    eleven.SetValue2(10);
    eleven.SetValue3(50);
    eleven.SetValue4(20);
    const TGPExtPolygon* o = eleven.CurrentOutline();
    // Each value moves one side by half its fraction: top 0.15, right 1 - 0.05, bottom 1 - 0.25,
    // left 0.1.
    const float ends[4][2] = {{0.1f, 0.15f}, {0.95f, 0.15f}, {0.95f, 0.75f}, {0.1f, 0.75f}};
    const float controls[4][2] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(PointNear(o->Parts(i)->StartPoint(), ends[i][0], ends[i][1]));
        EXPECT_TRUE(PointNear(o->ArcPart(i)->Control(), controls[i][0], controls[i][1]));
    }
}

TEST(GeometricShapes, PolygonArcsBendFromTheOrigin)
{
    TGPExtPolygons shape(12);
    shape.SetEqualValues(false);
    shape.SetValue1(30);
    const TGPExtPolygon* o = shape.CurrentOutline();
    // Each control point is the midpoint of its side times 1 - 0.3, which pulls it towards (0, 0)
    // and not towards the centre. The first side runs from (0.5, 1) to (0, 0.5); its midpoint
    // (0.25, 0.75) becomes (0.175, 0.525).
    const float controls[4][2] = {{0.175f, 0.525f}, {0.175f, 0.175f}, {0.525f, 0.175f}, {0.525f, 0.525f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(o->Parts(i)->Kind(), ppArc);
        EXPECT_TRUE(PointNear(o->ArcPart(i)->Control(), controls[i][0], controls[i][1]));
    }
    // The corners stay on the circle; only fraction 1 counts.
    EXPECT_TRUE(PointNear(o->Parts(0)->StartPoint(), 0.5f, 1));
    shape.SetValue2(90);
    EXPECT_TRUE(PointNear(o->ArcPart(1)->Control(), 0.175f, 0.175f));
    // At 0 the sides are straight again; the cut octagon and the triangles bend the same way.
    shape.SetValue1(0);
    // Fraction 0 leaves the factor at 1, so the control point is back on the midpoint. It has to
    // be computed from the ends and not from the bent position, or it could not return.
    EXPECT_TRUE(PointNear(o->ArcPart(0)->Control(), 0.25f, 0.75f));
    for (int n : {16, 143}) {
        TGPExtPolygons other(n);
        other.SetEqualValue(50);
        const TGPPolyBezier3Part* arc = other.CurrentOutline()->ArcPart(0);
        const TGPPointF m = MidPointF(arc->StartPoint(), arc->EndPoint());
        // The 50 percent gives a factor of 0.5 on both coordinates of the midpoint.
        EXPECT_TRUE(PointNear(arc->Control(), m.X * 0.5f, m.Y * 0.5f)) << n;
    }
}

TEST(GeometricShapes, StarDepthMovesTheInnerPoints)
{
    TGPExtPolygons shape(113);
    const TGPExtPolygon* o = shape.CurrentOutline();
    // Depth 0.8 gives the inner radius 0.2; at -30 degrees that is (0.5 + 0.1732, 0.5 - 0.1).
    EXPECT_TRUE(PointNear(o->Parts(0)->EndPoint(), 0.673205f, 0.4f));
    shape.SetEqualValues(false);
    shape.SetValue1(30);
    // The applier puts the inner points at (1 - 0.3) * 0.5 = 0.35. This is not the builder's
    // formula, which adds 0.2 and would give 0.45 for a depth of 0.3.
    EXPECT_TRUE(PointNear(o->Parts(0)->EndPoint(), 0.803109f, 0.325f));
    // An inner point is stored twice, as the end of one line and the start of the next. Both have
    // to move or the outline would open.
    EXPECT_TRUE(PointNear(o->Parts(1)->StartPoint(), 0.803109f, 0.325f));
    for (int i = 0; i < o->PartCount(); i += 2) {
        const TGPPointF& inner = o->Parts(i)->EndPoint();
        EXPECT_NEAR(std::hypot(inner.X - 0.5, inner.Y - 0.5), 0.35, 1e-6);
        const TGPPointF& outer = o->Parts(i)->StartPoint();
        EXPECT_NEAR(std::hypot(outer.X - 0.5, outer.Y - 0.5), 0.5, 1e-6);
    }
    // Depth and text rectangle stay those of the builder.
    EXPECT_FLOAT_EQ(o->StarDepth, 0.8f);
    // Still the square inside the old inner circle: 0.5 - 0.2 * 0.7071 = 0.358579, with side
    // 0.282843.
    EXPECT_TRUE(RectNear(o->InnerRect(), 0.358579f, 0.358579f, 0.282843f, 0.282843f));
    ExpectClosed(*o);
}

TEST(GeometricShapes, ShapesWithoutApplierIgnoreTheValues)
{
    // Takes in geometric numbers without an applier, the gap at 126 and numbers beyond the
    // geometric range.
    for (int n : {1, 19, 126, 129, 136, 147, 158, 159, 163, 411}) {
        SCOPED_TRACE(n);
        TGPExtPolygons shape(n);
        std::vector<std::pair<TGPPointF, TGPPointF>> before;
        // Start and end are stored by value, so they remain as the reference when the shape is
        // given its new value.
        for (int i = 0; i < shape.CurrentOutline()->PartCount(); ++i)
            before.emplace_back(shape.CurrentOutline()->Parts(i)->StartPoint(),
                                shape.CurrentOutline()->Parts(i)->EndPoint());
        shape.SetEqualValue(70);
        ASSERT_EQ(shape.CurrentOutline()->PartCount(), int(before.size()));
        for (int i = 0; i < int(before.size()); ++i) {
            EXPECT_EQ(shape.CurrentOutline()->Parts(i)->StartPoint(), before[size_t(i)].first);
            EXPECT_EQ(shape.CurrentOutline()->Parts(i)->EndPoint(), before[size_t(i)].second);
        }
    }
}

TEST(GeometricShapes, AppliersOnForeignStoredOutlinesStayInBounds)
{
    // A stored shape may carry an adjustable number with the parts of another outline: the
    // appliers touch only the parts it has, and a rebuild drops the border indices that name
    // parts the rebuilt outline no longer has.
    for (int n : {2, 3, 6, 8, 9, 11, 12, 113}) {
        SCOPED_TRACE(n);
        TGPExtPolygons source(n);
        TGPExtPolygon* o = source.CurrentOutline();
        // Replaces the real parts with ten lines running to and fro between x = 0 and 1, while the
        // shape keeps its number and so its applier.
        o->ClearParts();
        for (int i = 0; i < 10; ++i)
            o->AddLine(MakePointF(i % 2, 0), MakePointF((i + 1) % 2, 0));
        // Index 9 is valid for ten parts, so the record can be read; it goes stale when a rebuild
        // leaves 8 or 6.
        o->SetTopBorder({0, 9});
        o->SetRightBorder({});
        o->SetBottomBorder({});
        o->SetLeftBorder({});
        TWriter writer;
        source.WriteToWriter(writer);
        TGPExtPolygons shape;
        TReader reader(writer.TakeData());
        shape.ReadFromReader(reader);
        // The new value differs from the stored one, so the applier for the number really runs on
        // the foreign parts.
        EXPECT_NO_THROW(shape.SetEqualValue(50));
        const TGPExtPolygon* read = shape.CurrentOutline();
        for (std::int32_t i : read->Border(sbTop))
            EXPECT_LT(i, read->PartCount());
        // Shapes 2 and 3 are rebuilt with 8 and 6 parts, so index 9 goes and 0 stays. The others
        // move what they find, so ten parts and both indices remain.
        if (n <= 3) {
            EXPECT_EQ(read->PartCount(), n == 2 ? 8 : 6);
            EXPECT_EQ(read->Border(sbTop), std::vector<std::int32_t>({0}));
        } else {
            EXPECT_EQ(read->PartCount(), 10);
            EXPECT_EQ(read->Border(sbTop), std::vector<std::int32_t>({0, 9}));
        }
    }
}

TEST(Generators, RegularPolygon)
{
    TGPExtPolygon o;
    o.MakeRegularPolygon(4, 0);
    ASSERT_EQ(o.PartCount(), 4);
    // Clockwise from the bottom; the first corner is repeated so that row i + 1 is the end of the
    // last side too.
    const float corners[5][2] = {{0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}, {0.5f, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(PointNear(o.Parts(i)->StartPoint(), corners[i][0], corners[i][1]));
        EXPECT_TRUE(PointNear(o.Parts(i)->EndPoint(), corners[i + 1][0], corners[i + 1][1]));
        EXPECT_EQ(o.Parts(i)->Kind(), ppArc);
    }
    // No text rectangle, envelope or borders of its own.
    EXPECT_TRUE(RectNear(o.InnerRect(), 0, 0, 0, 0));
    EXPECT_EQ(o.EnvelopeMode, 0);
    EXPECT_TRUE(o.Border(sbTop).empty());

    TGPExtPolygon turned;
    turned.MakeRegularPolygon(4, 90);
    // A start angle of 90 turns the first corner clockwise from the bottom to the left.
    EXPECT_TRUE(PointNear(turned.Parts(0)->StartPoint(), 0, 0.5f));
    // The generators append.
    turned.MakeRegularPolygon(3, 0);
    EXPECT_EQ(turned.PartCount(), 7);
}

TEST(Generators, Star)
{
    TGPExtPolygon o;
    // The depth has to be set before the call, which reads it for the inner radius and the text
    // rectangle.
    o.StarDepth = 0.8f;
    o.MakeStar(3, 0);
    ASSERT_EQ(o.PartCount(), 6);
    // Outer points lie at -90, 30 and 150 degrees on radius 0.5, inner ones halfway between them
    // on radius 0.2. The top is repeated to close the list.
    const float points[7][2] = {{0.5f, 0},          {0.673205f, 0.4f}, {0.933013f, 0.75f}, {0.5f, 0.7f},
                                {0.066987f, 0.75f}, {0.326795f, 0.4f}, {0.5f, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(o.Parts(i)->Kind(), ppLine);
        EXPECT_TRUE(PointNear(o.Parts(i)->StartPoint(), points[i][0], points[i][1]));
        EXPECT_TRUE(PointNear(o.Parts(i)->EndPoint(), points[i + 1][0], points[i + 1][1]));
    }
    EXPECT_TRUE(RectNear(o.InnerRect(), 0.358579f, 0.358579f, 0.282843f, 0.282843f));

    // A depth beyond 1.2 puts the inner points on the far side of the centre.
    TGPExtPolygon deep;
    deep.StarDepth = 1.6f;
    deep.MakeStar(4, 0);
    // (1 - 1.6 + 0.2) * 0.5 = -0.2. The first inner point of four would lie at -45 degrees, up and
    // to the right; the negative radius sends it down and to the left.
    const TPt expected = AtAngle(-45, -0.2);
    EXPECT_TRUE(Near(deep.Parts(0)->EndPoint(), expected));
    EXPECT_GT(deep.Parts(0)->EndPoint().Y, 0.5f);
}

TEST(Generators, BluntStarAndSawBlade)
{
    TGPExtPolygon blunt;
    blunt.StarDepth = 0.5f;
    blunt.MakeBluntStar(8, 0);
    ASSERT_EQ(blunt.PartCount(), 32);
    EXPECT_TRUE(PointNear(blunt.Parts(0)->StartPoint(), 0.435386f, 0.004193f));
    EXPECT_TRUE(PointNear(blunt.Parts(0)->EndPoint(), 0.564614f, 0.004193f));
    // Part 2 is the inner flat, on radius 0.35 and also 14.85 degrees wide. It is centred at
    // -67.5, midway between the outer flats at -90 and -45.
    EXPECT_TRUE(PointNear(blunt.Parts(2)->StartPoint(), 0.591029f, 0.162045f));
    EXPECT_TRUE(PointNear(blunt.Parts(2)->EndPoint(), 0.674603f, 0.196662f));
    EXPECT_TRUE(RectNear(blunt.InnerRect(), 0.252513f, 0.252513f, 0.494975f, 0.494975f));
    ExpectClosed(blunt);

    TGPExtPolygon saw;
    saw.StarDepth = 0.4f;
    saw.MakeSawBlade(10, 0);
    ASSERT_EQ(saw.PartCount(), 40);
    // Degrees from the centre with y downwards, so points above the centre have negative angles.
    const auto angle = [](const TGPPointF& p) { return std::atan2(p.Y - 0.5, p.X - 0.5) * 180 / M_PI; };
    // The first inner flat lies under the second outer flat.
    EXPECT_NEAR(angle(saw.Parts(2)->StartPoint()), -59.94, 1e-4);
    EXPECT_NEAR(angle(saw.Parts(2)->EndPoint()), -48.06, 1e-4);
    // With ten teeth the second outer flat is centred at -54 and 11.88 degrees wide, from -59.94
    // to -48.06. Since the inner flat has the same angles, the line joining them, part 3, runs
    // back from -48.06 to -59.94 and gives the leaning tooth.
    EXPECT_NEAR(angle(saw.Parts(4)->StartPoint()), -59.94, 1e-4);
    EXPECT_NEAR(angle(saw.Parts(4)->EndPoint()), -48.06, 1e-4);
    // Depth 0.4 gives (0.6 + 0.2) * 0.5 = 0.4.
    EXPECT_NEAR(std::hypot(saw.Parts(2)->StartPoint().X - 0.5, saw.Parts(2)->StartPoint().Y - 0.5), 0.4, 1e-6);
    ExpectClosed(saw);
}
