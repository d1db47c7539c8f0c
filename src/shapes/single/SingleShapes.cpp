// The single-outline shape catalogue: the shapes given part by part, the generated diamond, the
// turned and mirrored members, and the designed rows (DesignedShapes.h).
#include "shapes/single/SingleShapes.h"

#include "shapes/single/DesignedShapes.h"
#include "shapes/single/GivenShapes.h"

namespace {

using namespace ShapeRows;
using enum TTransform;

// Handle lengths of the arcs, kept as Single constants and added to or taken from the decimal
// coordinates (Plus, Minus): a quarter ellipse has handles of 0.552284 times its semi-axes.
constexpr float PinHandle = 0.138071f;     // the pins' head, radius 0.25
constexpr float EggAcross = 0.276142f;     // the eggs, semi-axis 0.5 across
constexpr float EggLong = 0.3313704f;      // semi-axis 0.6 along the narrow half
constexpr float EggShort = 0.2209136f;     // semi-axis 0.4 along the broad half
constexpr float CornerHandle = 0.0552284f; // the rounded corners of 298 and 299, radius 0.1

// The four arcs of the eggs 204 to 211 as lists: top, right, bottom and left of the egg with
// its narrow end up; the turned members take them round by their turn.
const std::vector<std::int32_t> EggTop{3, 0}, EggRight{0, 1}, EggBottom{1, 2}, EggLeft{2, 3};

// The lower half shared by all eggs: from (1, 0.6) round the bottom to (0, 0.6).
std::vector<TStep> EggBottomArcs()
{
    return {C(1, Plus(0.6, EggShort), Plus(0.5, EggAcross), 1, 0.5, 1),
            C(Minus(0.5, EggAcross), 1, 0, Plus(0.6, EggShort), 0, 0.6)};
}

// The arrows: nine lines through the points, the last back to the first.
TShapeRow Arrow(int number, std::vector<TUnitPoint> points)
{
    TShapeRow row{number, points.front(), {}, 0, {}, Whole};
    for (size_t i = 1; i <= points.size(); ++i) {
        const TUnitPoint& p = points[i % points.size()];
        row.Steps.push_back(L(p.X, p.Y));
    }
    return row;
}

// The brace of the bracket frames between x = a and b at the top (y from 0.2 to 0: from (a, 0.2)
// to (b, 0.2) over (0.5, 0)), and at the bottom, running back from b to a.
std::vector<TStep> UpperBrace(double a, double b)
{
    return {C(a, -0.2, 0.5, 0.2, 0.5, 0), C(0.5, 0.2, b, -0.2, b, 0.2)};
}
std::vector<TStep> LowerBrace(double b, double a)
{
    return {C(b, 1.2, 0.5, 0.8, 0.5, 1), C(0.5, 0.8, a, 1.2, a, 0.8)};
}

std::vector<TStep> Join(std::initializer_list<std::vector<TStep>> pieces)
{
    std::vector<TStep> steps;
    for (const auto& piece : pieces)
        steps.insert(steps.end(), piece.begin(), piece.end());
    return steps;
}

std::vector<TShapeRow> GivenShapes()
{
    const double pa = Minus(0.25, PinHandle), pb = Minus(0.5, PinHandle), pc = Plus(0.5, PinHandle);
    const double ha = CornerHandle;
    std::vector<TShapeRow> rows = {
        // The pin, point down.
        {177,
         {0.25, 0.25},
         {C(0.25, pa, pb, 0, 0.5, 0), C(pc, 0, 0.75, pa, 0.75, 0.25), L(0.5, 1), L(0.25, 0.25)},
         0,
         {},
         Corners(Mid(3), At(0.04), Mid(2), Mid(2))},
        // The pentagon, point up.
        {181,
         {0.5, 0},
         {L(1, 0.75), L(0.8, 1), L(0.2, 1), L(0, 0.75), L(0.5, 0)},
         1,
         {{4, 0}, {}, {1, 2, 3}, {}},
         Corners(Mid(4), Mid(4), Mid(0), At(1))},
        // The blunt egg, narrow end up.
        {204,
         {0.5, 0},
         Join({{C(Plus(0.5, EggAcross), 0, 1, Minus(0.6, EggLong), 1, 0.6)},
               EggBottomArcs(),
               {C(0, Minus(0.6, EggLong), Minus(0.5, EggAcross), 0, 0.5, 0)}}),
         3,
         {EggTop, EggRight, EggBottom, EggLeft},
         Rect(0.116, 0.186, 0.767, 0.715)},
        // The pointed egg: sharper upper arcs, handles 0.276142 along and 0.176142 across.
        {208,
         {0.5, 0},
         Join({{C(Plus(0.4, EggAcross), 0, 1, Minus(0.6, EggAcross), 1, 0.6)},
               EggBottomArcs(),
               {C(0, Minus(0.6, EggAcross), Minus(0.6, EggAcross), 0, 0.5, 0)}}),
         3,
         {EggTop, EggRight, EggBottom, EggLeft},
         Rect(0.256, 0.118, 0.488, 0.831)},
        // The bracket frame with braces on all four sides.
        {297,
         {0.1, 0.2},
         Join({UpperBrace(0.1, 0.9),
               {C(0.9, 0.3, 0.9, 0.5, 1, 0.5), C(0.9, 0.5, 0.9, 0.7, 0.9, 0.8)},
               LowerBrace(0.9, 0.1),
               {C(0.1, 0.7, 0.1, 0.5, 0, 0.5), C(0.1, 0.5, 0.1, 0.3, 0.1, 0.2)}}),
         3,
         {{0, 1}, {2, 3}, {4, 5}, {6, 7}},
         Rect(0.12, 0.058, 0.761, 0.885)},
        // The rounded rectangle with braces at top and bottom: quarter circles of radius 0.1.
        {298,
         {0.1, 0.2},
         Join({UpperBrace(0.1, 0.9),
               {C(Plus(0.9, ha), 0.2, 1, Minus(0.3, ha), 1, 0.3), L(1, 0.7),
                C(1, Plus(0.7, ha), Plus(0.9, ha), 0.8, 0.9, 0.8)},
               LowerBrace(0.9, 0.1),
               {C(Minus(0.1, ha), 0.8, 0, Plus(0.7, ha), 0, 0.7), L(0, 0.3),
                C(0, Minus(0.3, ha), Minus(0.1, ha), 0.2, 0.1, 0.2)}}),
         3,
         {{0, 1}, {2, 3, 4}, {5, 6}, {7, 8, 9}},
         Rect(0.024, 0.22, 0.952, 0.56)},
        // The same with narrower braces and a half-circle lobe on each side.
        {299,
         {0.2, 0.2},
         Join({UpperBrace(0.2, 0.8),
               {C(Plus(0.8, ha), 0.2, 0.9, Minus(0.3, ha), 0.9, 0.3), L(0.9, 0.4),
                C(Plus(0.9, ha), 0.4, 1, Minus(0.5, ha), 1, 0.5), C(1, Plus(0.5, ha), Plus(0.9, ha), 0.6, 0.9, 0.6),
                L(0.9, 0.7), C(0.9, Plus(0.7, ha), Plus(0.8, ha), 0.8, 0.8, 0.8)},
               LowerBrace(0.8, 0.2),
               {C(Minus(0.2, ha), 0.8, 0.1, Plus(0.7, ha), 0.1, 0.7), L(0.1, 0.6),
                C(Minus(0.1, ha), 0.6, 0, Plus(0.5, ha), 0, 0.5), C(0, Minus(0.5, ha), Minus(0.1, ha), 0.4, 0.1, 0.4),
                L(0.1, 0.3), C(0.1, Minus(0.3, ha), Minus(0.2, ha), 0.2, 0.2, 0.2)}}),
         3,
         {{0, 1}, {2, 3, 4, 5, 6, 7}, {8, 9}, {10, 11, 12, 13, 14, 15}},
         Rect(0.115, 0.22, 0.771, 0.56)},
    };
    rows.push_back(Arrow(237,
                         {{0.5, 0},
                          {1, 0.446},
                          {1, 0.613},
                          {0.567, 0.227},
                          {0.567, 1},
                          {0.433, 1},
                          {0.433, 0.227},
                          {0, 0.613},
                          {0, 0.446}}));
    rows.push_back(Arrow(238,
                         {{1, 0.841},
                          {0.842, 1},
                          {0.842, 0.271},
                          {0.112, 1},
                          {0, 0.888},
                          {0.729, 0.158},
                          {0, 0.158},
                          {0.158, 0},
                          {1, 0}}));
    rows.push_back(Arrow(245,
                         {{0.5, 0},
                          {1, 0.402},
                          {1, 0.705},
                          {0.633, 0.41},
                          {0.633, 1},
                          {0.367, 1},
                          {0.367, 0.41},
                          {0, 0.705},
                          {0, 0.402}}));
    rows.push_back(Arrow(248,
                         {{1, 0.726},
                          {0.726, 1},
                          {0.726, 0.467},
                          {0.194, 1},
                          {0, 0.807},
                          {0.532, 0.274},
                          {0, 0.274},
                          {0.274, 0},
                          {1, 0}}));
    return rows;
}

// The diamond of the card suits: a regular 4-gon of straight three-point arcs from the bottom
// corner, with the star depth 0.2 that only the star generators would read.
std::vector<TPolygonRow> PolygonShapes()
{
    return {{162, 4, 0, 0, {}, Rect(0.25, 0.25, 0.5, 0.5), 0.2f}};
}

// A turned member without text data of its own.
TDerivedRow Turned(int number, int base, TTransform transform)
{
    return {number, base, transform, TPartOrder::Kept, 0, 0, {}, Whole};
}

std::vector<TDerivedRow> DerivedShapes()
{
    using enum TPartOrder;
    const TBorders none;
    return {
        // Mirror images that reverse their part order and so still run clockwise.
        {168,
         167,
         Mirror,
         Reversed,
         6,
         1,
         {{0, 1, 2, 3, 4, 5}, {}, {6, 7, 8, 9, 10, 11, 12}, {}},
         Rect(0.08, 0.15, 0.84, 0.36)},
        {186, 185, Mirror, Reversed, 10, 1, {{0, 1, 2, 3}, {}, {4, 5, 12, 13}, {}}, Rect(0.14, 0.13, 0.75, 0.55)},
        {190, 189, Mirror, Reversed, 0, 0, none, Rect(0.13, 0.26, 0.72, 0.54)},
        // Signs: the arrow sign turned.
        {172, 171, Quarter, Kept, 0, 0, none, Rect(0.05, 0.03, 0.4, 0.94)},
        {173, 171, Half, Kept, 0, 0, none, Rect(0.03, 0.05, 0.94, 0.4)},
        {174, 171, ThreeQuarters, Kept, 0, 0, none, Rect(0.55, 0.03, 0.4, 0.94)},
        // Pins: the rectangle between the same part midpoints, turned with the figure.
        {178, 177, Quarter, Kept, 0, 0, none, Corners(Mid(3), Mid(3), At(0.96), Mid(2))},
        {179, 177, Half, Kept, 0, 0, none, Corners(Mid(2), Mid(2), Mid(3), At(0.96))},
        {180, 177, ThreeQuarters, Kept, 0, 0, none, Corners(At(0.04), Mid(2), Mid(3), Mid(3))},
        // Pentagons.
        {182, 181, Quarter, Kept, 0, 1, {{3, 4}, {}, {0, 1}, {}}, Corners(At(0), Mid(4), Mid(0), Mid(0))},
        {183, 181, Half, Kept, 0, 1, {{1, 2, 3}, {}, {4, 0}, {}}, Corners(Mid(0), At(0), Mid(4), Mid(4))},
        {184, 181, ThreeQuarters, Kept, 0, 1, {{0, 1}, {}, {3, 4}, {}}, Corners(Mid(0), Mid(0), At(1), Mid(4))},
        // Blunt and pointed eggs.
        {205, 204, Quarter, Kept, 0, 3, {EggLeft, EggTop, EggRight, EggBottom}, Rect(0.122, 0.13, 0.679, 0.741)},
        {206, 204, Half, Kept, 0, 3, {EggBottom, EggLeft, EggTop, EggRight}, Rect(0.14, 0.121, 0.721, 0.707)},
        {207, 204, ThreeQuarters, Kept, 0, 3, {EggRight, EggBottom, EggLeft, EggTop}, Rect(0.178, 0.146, 0.712, 0.707)},
        {209, 208, Quarter, Kept, 0, 3, {EggLeft, EggTop, EggRight, EggBottom}, Rect(0.086, 0.177, 0.716, 0.645)},
        {210, 208, Half, Kept, 0, 3, {EggBottom, EggLeft, EggTop, EggRight}, Rect(0.176, 0.09, 0.648, 0.704)},
        {211, 208, ThreeQuarters, Kept, 0, 3, {EggRight, EggBottom, EggLeft, EggTop}, Rect(0.224, 0.159, 0.674, 0.682)},
        // Rounded eggs.
        {213, 212, Quarter, Kept, 0, 0, none, Rect(0.114, 0.154, 0.705, 0.693)},
        {214, 212, Half, Kept, 0, 0, none, Rect(0.147, 0.121, 0.705, 0.679)},
        {215, 212, ThreeQuarters, Kept, 0, 0, none, Rect(0.181, 0.158, 0.703, 0.685)},
        // Mirror images that keep their part order and so run counter-clockwise.
        {217, 216, Mirror, Kept, 0, 0, none, Whole},
        {227, 226, Mirror, Kept, 0, 0, none, Whole},
        {232, 231, Mirror, Kept, 0, 0, none, Whole},
        // The butterfly and the broad snowflake turned.
        {199, 198, Quarter, Kept, 0, 0, none, Rect(0.263, 0.156, 0.295, 0.688)},
        {235, 234, Quarter, Kept, 0, 0, none, Whole},
        // Arrows: the slim and broad bases turned.
        Turned(239, 237, Quarter),
        Turned(240, 238, Quarter),
        Turned(241, 237, Half),
        Turned(242, 238, Half),
        Turned(243, 237, ThreeQuarters),
        Turned(244, 238, ThreeQuarters),
        Turned(246, 248, Quarter),
        Turned(247, 245, Quarter),
        Turned(249, 245, Half),
        Turned(250, 248, Half),
        Turned(251, 245, ThreeQuarters),
        Turned(252, 248, ThreeQuarters),
        // The zigzag arrow mirrored in its own order.
        {259, 258, Mirror, Kept, 0, 0, none, Whole},
        // The brace rectangle turned: the braces on the right (top down) and left (bottom up).
        {301, 296, Quarter, Kept, 0, 2, {{}, {0, 1}, {}, {2, 3}}, Rect(0.055, 0, 0.889, 1)},
    };
}

} // namespace

const TRowTable& SingleShapeRows()
{
    static const TRowTable table = [] {
        std::vector<TShapeRow> drawn = GivenShapes();
        for (auto more :
             {DesignedShapes159To235(), DesignedShapes236To303(), DesignedShapes304To411(), GivenShapes304To411()})
            drawn.insert(drawn.end(), more.begin(), more.end());
        std::vector<TDerivedRow> derived = DerivedShapes();
        for (TDerivedRow& row : DerivedShapes304To411())
            derived.push_back(std::move(row));
        return TRowTable(std::move(drawn), PolygonShapes(), std::move(derived));
    }();
    return table;
}

TShapeEntry SingleShapeEntry(int number)
{
    return TableEntry<SingleShapeRows, 159, MaxShapeNumber>(number);
}
