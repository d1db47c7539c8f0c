// The single-outline shapes from 304 on that the catalogue fixes: the arrows 309 and 313, the
// stars and bursts given by points or one sector, the X marks, crosses, crescents, the speech
// bubbles with straight sides and the lens shapes with their envelopes.
#include "shapes/single/GivenShapes.h"

namespace {

using namespace ShapeRows;
using enum TTransform;

// Lines through the points, the last back to the first.
TShapeRow Polygon(int number, const std::vector<TUnitPoint>& points, const TTextRectRule& rect)
{
    TShapeRow row{number, points.front(), {}, 0, {}, rect};
    for (size_t i = 1; i <= points.size(); ++i)
        row.Steps.push_back(L(points[i % points.size()].X, points[i % points.size()].Y));
    return row;
}

// A star symmetric about both axes: the tips right, bottom, left and top, and between them the
// points of the lower right quarter (clockwise from the right tip to the bottom tip), mirrored
// in x = 0.5 for the lower left quarter, turned by a half for the upper left and mirrored in
// y = 0.5 for the upper right.
std::vector<TUnitPoint> MirroredQuarters(TUnitPoint right, const std::vector<TUnitPoint>& quarter, TUnitPoint bottom,
                                         TUnitPoint left, TUnitPoint top)
{
    std::vector<TUnitPoint> points{right};
    points.insert(points.end(), quarter.begin(), quarter.end());
    points.push_back(bottom);
    for (auto p = quarter.rbegin(); p != quarter.rend(); ++p)
        points.push_back({1 - p->X, p->Y});
    points.push_back(left);
    for (const TUnitPoint& p : quarter)
        points.push_back({1 - p.X, 1 - p.Y});
    points.push_back(top);
    for (auto p = quarter.rbegin(); p != quarter.rend(); ++p)
        points.push_back({p->X, 1 - p->Y});
    return points;
}

// --- arrows, 309 and 313 -------------------------------------------------------------------------

TShapeRow Arrow309()
{
    return {309,
            {0.362, 0.364},
            {L(0.357, 0.877),
             L(0.357, 0.880),
             C(0.357, 0.919, 0.369, 0.949, 0.393, 0.969),
             C(0.418, 0.990, 0.453, 1.000, 0.500, 1.000),
             C(0.546, 1.000, 0.582, 0.990, 0.606, 0.969),
             C(0.631, 0.949, 0.643, 0.919, 0.643, 0.880),
             L(0.643, 0.877),
             L(0.638, 0.364),
             L(0.739, 0.444),
             C(0.757, 0.457, 0.776, 0.468, 0.796, 0.475),
             C(0.816, 0.483, 0.835, 0.486, 0.854, 0.486),
             C(0.891, 0.486, 0.925, 0.475, 0.955, 0.453),
             C(0.985, 0.431, 1.000, 0.406, 1.000, 0.379),
             C(1.000, 0.361, 0.995, 0.346, 0.985, 0.332),
             C(0.975, 0.319, 0.957, 0.304, 0.933, 0.288),
             L(0.500, 0.000),
             L(0.065, 0.288),
             C(0.041, 0.303, 0.025, 0.318, 0.015, 0.332),
             C(0.005, 0.345, 0.000, 0.361, 0.000, 0.379),
             C(0.000, 0.406, 0.015, 0.431, 0.045, 0.453),
             C(0.075, 0.475, 0.109, 0.486, 0.146, 0.486),
             C(0.165, 0.486, 0.184, 0.483, 0.203, 0.475),
             C(0.223, 0.468, 0.242, 0.458, 0.259, 0.444),
             L(0.362, 0.364)},
            0,
            {},
            Rect(0.363, 0.080, 0.275, 0.844)};
}

TShapeRow Arrow313()
{
    return {313,
            {0.492, 0.000},
            {C(0.476, 0.107, 0.425, 0.204, 0.339, 0.292), C(0.252, 0.380, 0.140, 0.450, 0.000, 0.502), L(0.000, 0.512),
             L(0.186, 0.512), L(0.186, 1.000), L(0.813, 1.000), L(0.813, 0.512), L(1.000, 0.512), L(1.000, 0.502),
             C(0.860, 0.450, 0.747, 0.380, 0.661, 0.292), C(0.574, 0.204, 0.523, 0.106, 0.507, 0.000), L(0.492, 0.000)},
            0,
            {},
            Rect(0.184, 0.408, 0.632, 0.592)};
}

// --- stars, bursts and crosses ---------------------------------------------------------------------

TShapeRow Burst322()
{
    // The right half from the top tip to the point on the axis below the centre; the left half
    // through the mirror images in reverse order, four of its inner corners a little apart.
    const std::vector<TUnitPoint> right = {{0.500, 0.000}, {0.545, 0.353}, {0.654, 0.239}, {0.590, 0.417},
                                           {0.760, 0.321}, {0.621, 0.445}, {1.000, 0.326}, {0.625, 0.524},
                                           {0.791, 0.536}, {0.625, 0.573}, {0.760, 0.704}, {0.576, 0.623},
                                           {0.867, 1.000}, {0.539, 0.662}, {0.584, 0.911}, {0.500, 0.699}};
    std::vector<TUnitPoint> points(right);
    for (size_t i = right.size() - 1; i-- > 1;)
        points.push_back({1 - right[i].X, right[i].Y});
    const TUnitPoint ownCorners[][2] = {{{0.590, 0.417}, {0.414, 0.417}},
                                        {{0.621, 0.445}, {0.383, 0.445}},
                                        {{0.625, 0.524}, {0.373, 0.524}},
                                        {{0.539, 0.662}, {0.459, 0.662}}};
    for (size_t i = right.size(); i < points.size(); ++i)
        for (const auto& own : ownCorners)
            if (points[i].Y == own[0].Y && points[i].X == 1 - own[0].X)
                points[i] = own[1];
    return Polygon(322, points, Rect(0.380, 0.417, 0.244, 0.205));
}

TShapeRow Star325()
{
    // The first three lines turned by 45 degrees, the tips where the catalogue lists them.
    TShapeRow row = TurnedRow(325, {0.566, 0.200}, {L(0.668, 0.240), L(0.856, 0.155), L(0.764, 0.341)}, 8, 45,
                              Rect(0.237, 0.225, 0.524, 0.537));
    const TUnitPoint tips[] = {{0.856, 0.155}, {1.000, 0.513}, {0.846, 0.863}, {0.502, 1.000},
                               {0.142, 0.852}, {0.000, 0.499}, {0.156, 0.141}, {0.502, 0.000}};
    for (size_t k = 0; k < 8; ++k) {
        row.Steps[3 * k + 1].X = tips[k].X;
        row.Steps[3 * k + 1].Y = tips[k].Y;
    }
    return row;
}

TShapeRow Cross326()
{
    return TurnedRow(
        326, {0.300, 0.300},
        {L(0.300, 0.050), L(0.400, 0.100), L(0.500, 0.000), L(0.600, 0.100), L(0.700, 0.050), L(0.700, 0.300)}, 4, 90,
        Rect(0.300, 0.300, 0.400, 0.400));
}

TShapeRow Cross327()
{
    return TurnedRow(327, {0.330, 0.330}, {L(0.330, 0.000), L(0.500, 0.170), L(0.670, 0.000), L(0.670, 0.330)}, 4, 90,
                     Rect(0.330, 0.330, 0.340, 0.340));
}

TShapeRow Star328()
{
    return {328,
            {1.000, 0.500},
            {C(0.825, 0.499, 0.700, 0.547, 0.624, 0.644), C(0.549, 0.741, 0.508, 0.860, 0.502, 1.000),
             C(0.496, 0.860, 0.454, 0.741, 0.376, 0.642), C(0.298, 0.544, 0.172, 0.496, 0.000, 0.498),
             C(0.172, 0.498, 0.298, 0.450, 0.376, 0.354), C(0.454, 0.257, 0.496, 0.139, 0.502, 0.000),
             C(0.508, 0.139, 0.549, 0.258, 0.624, 0.355), C(0.700, 0.452, 0.825, 0.500, 1.000, 0.500)},
            0,
            {},
            Rect(0.373, 0.343, 0.252, 0.301)};
}

TShapeRow Star329()
{
    // The diagonal tips of the left half touch the edges at x 0.143.
    std::vector<TUnitPoint> points = MirroredQuarters({1, 0.5}, {{0.580, 0.572}, {0.859, 1.000}, {0.557, 0.678}},
                                                      {0.5, 0.976}, {0, 0.5}, {0.5, 0.024});
    for (TUnitPoint& p : points)
        if (p.X < 0.2 && (p.Y == 0 || p.Y == 1))
            p.X = 0.143;
    return Polygon(329, points, Rect(0.397, 0.316, 0.206, 0.368));
}

TShapeRow Star330()
{
    // The long tips on the vertical axis stand at x 0.498.
    return Polygon(
        330,
        MirroredQuarters({1, 0.5}, {{0.696, 0.557}, {0.740, 0.689}, {0.575, 0.644}}, {0.498, 1}, {0, 0.5}, {0.498, 0}),
        Rect(0.296, 0.359, 0.400, 0.285));
}

TShapeRow Star331()
{
    return TurnedRow(331, {0.500, 0.000}, {L(0.600, 0.090), L(0.600, 0.260), L(0.719, 0.139), L(0.855, 0.145)}, 8, 45,
                     Rect(0.258, 0.260, 0.483, 0.485), 3, 0.003);
}

TShapeRow Star332()
{
    return TurnedRow(332, {0.826, 0.123},
                     {L(0.824, 0.174), L(0.877, 0.170), C(0.821, 0.247, 0.803, 0.312, 0.825, 0.365),
                      C(0.846, 0.418, 0.905, 0.451, 1.000, 0.463)},
                     8, 45, Rect(0.181, 0.183, 0.634, 0.635), 3, 0.003);
}

TShapeRow Star333()
{
    return Polygon(333,
                   {{0.485, 0.000},
                    {0.661, 0.383},
                    {0.920, 0.447},
                    {0.661, 0.586},
                    {1.000, 1.000},
                    {0.551, 0.712},
                    {0.335, 0.910},
                    {0.440, 0.586},
                    {0.000, 0.379},
                    {0.435, 0.379}},
                   Rect(0.432, 0.377, 0.232, 0.336));
}

TShapeRow Flower336()
{
    return TurnedRow(336, {0.510, 0.481},
                     {C(0.534, 0.426, 0.559, 0.371, 0.584, 0.315), C(0.609, 0.260, 0.635, 0.214, 0.663, 0.176),
                      C(0.691, 0.139, 0.720, 0.115, 0.751, 0.106), C(0.782, 0.096, 0.816, 0.109, 0.853, 0.145),
                      C(0.889, 0.182, 0.903, 0.216, 0.893, 0.247), C(0.884, 0.279, 0.860, 0.309, 0.823, 0.337),
                      C(0.786, 0.365, 0.739, 0.392, 0.684, 0.418), C(0.628, 0.443, 0.572, 0.468, 0.516, 0.492)},
                     8, 45, Whole, 3, 0.003);
}

TShapeRow Disc337()
{
    return TurnedRow(337, {0.615, 0.069},
                     {C(0.652, 0.038, 0.696, 0.038, 0.750, 0.068), C(0.804, 0.099, 0.827, 0.138, 0.819, 0.185)}, 12, 30,
                     Rect(0.099, 0.194, 0.803, 0.612), 3, 0.003);
}

// --- speech bubbles, X marks and crosses ---------------------------------------------------------

std::vector<TShapeRow> BubblesAndMarks()
{
    return {
        Polygon(382, {{0, 0}, {1, 0}, {1, 0.681}, {0.777, 0.681}, {0.465, 1}, {0.566, 0.681}, {0, 0.681}},
                Rect(0, 0, 1, 0.681)),
        Polygon(390,
                {{1, 0.177},
                 {1, 0.478},
                 {0.822, 0.637},
                 {0.462, 0.637},
                 {0.462, 1},
                 {0.286, 0.637},
                 {0.176, 0.637},
                 {0, 0.49},
                 {0, 0.177},
                 {0.206, 0},
                 {0.816, 0}},
                Rect(0, 0, 1, 0.637)),
        Polygon(391,
                {{0, 0.187},
                 {0.183, 0},
                 {0.788, 0},
                 {1, 0.187},
                 {1, 0.481},
                 {0.788, 0.627},
                 {0.712, 0.627},
                 {0.532, 1},
                 {0.532, 0.627},
                 {0.183, 0.627},
                 {0, 0.481}},
                Rect(0, 0, 1, 0.637)),
        Polygon(392,
                {{0, 0},
                 {0.2, 0},
                 {0.5, 0.3},
                 {0.8, 0},
                 {1, 0},
                 {1, 0.2},
                 {0.7, 0.5},
                 {1, 0.8},
                 {1, 1},
                 {0.8, 1},
                 {0.5, 0.7},
                 {0.2, 1},
                 {0, 1},
                 {0, 0.8},
                 {0.3, 0.5},
                 {0, 0.2}},
                Rect(0.3, 0.3, 0.4, 0.4)),
        // Caps of half circles of radius 0.1 times the root of 2 in two quarter arcs each, then the
        // notch between two arms; the group turned by quarters, exact to seven decimals.
        TurnedRow(393, {0.05, 0.25},
                  {C(-0.0052284, 0.1947716, -0.0052284, 0.1052284, 0.05, 0.05),
                   C(0.1052284, -0.0052284, 0.1947716, -0.0052284, 0.25, 0.05), L(0.5, 0.3), L(0.75, 0.05)},
                  4, 90, Rect(0.3, 0.3, 0.4, 0.4), 7),
        Polygon(394,
                {{0.2, 0},
                 {0.5, 0.45},
                 {0.8, 0},
                 {1, 0.2},
                 {0.55, 0.5},
                 {1, 0.8},
                 {0.8, 1},
                 {0.5, 0.55},
                 {0.2, 1},
                 {0, 0.8},
                 {0.45, 0.5},
                 {0, 0.2}},
                Whole),
    };
}

std::vector<TShapeRow> Crosses()
{
    return {
        // No part for the right edge of the upper arm: the path's join draws it.
        {395,
         {0.4, 0},
         {L(0.6, 0), M(0.6, 0.2), L(0.8, 0.2), L(0.8, 0.4), L(0.6, 0.4), L(0.6, 1), L(0.4, 1), L(0.4, 0.4), L(0.2, 0.4),
          L(0.2, 0.2), L(0.4, 0.2), L(0.4, 0)},
         0,
         {},
         Rect(0.2, 0, 0.6, 1)},
        // Caps of half circles of radius 0.1.
        {396,
         {0.4, 0.2},
         {L(0.4, 0.1), Qv(0.5, 0), Qh(0.6, 0.1), L(0.6, 0.2), L(0.7, 0.2), Qh(0.8, 0.3), Qv(0.7, 0.4), L(0.6, 0.4),
          L(0.6, 0.9), Qv(0.5, 1), Qh(0.4, 0.9), L(0.4, 0.4), L(0.3, 0.4), Qh(0.2, 0.3), Qv(0.3, 0.2), L(0.4, 0.2)},
         0,
         {},
         Rect(0.2, 0, 0.6, 1)},
        // Balls of radius 0.1 joined to the slender arms by S-curves over 0.15.
        {397,
         {0.45, 0.25},
         {C(0.45, 0.175, 0.4, 0.175, 0.4, 0.1), Qv(0.5, 0), Qh(0.6, 0.1), C(0.6, 0.175, 0.55, 0.175, 0.55, 0.25),
          C(0.625, 0.25, 0.625, 0.2, 0.7, 0.2), Qh(0.8, 0.3), Qv(0.7, 0.4), C(0.625, 0.4, 0.625, 0.35, 0.55, 0.35),
          L(0.55, 0.75), C(0.55, 0.825, 0.6, 0.825, 0.6, 0.9), Qv(0.5, 1), Qh(0.4, 0.9),
          C(0.4, 0.825, 0.45, 0.825, 0.45, 0.75), L(0.45, 0.35), C(0.375, 0.35, 0.375, 0.4, 0.3, 0.4), Qh(0.2, 0.3),
          Qv(0.3, 0.2), C(0.375, 0.2, 0.375, 0.25, 0.45, 0.25)},
         0,
         {},
         Rect(0.2, 0, 0.6, 1)},
        // Trefoils of three half circles of radius 0.05 at the arms' ends.
        {398,
         {0.45, 0.25},
         {L(0.45, 0.15),  Qh(0.4, 0.1),  Qv(0.45, 0.05), Qv(0.5, 0),    Qh(0.55, 0.05), Qh(0.6, 0.1),
          Qv(0.55, 0.15), L(0.55, 0.25), L(0.65, 0.25),  Qv(0.7, 0.2),  Qh(0.75, 0.25), Qh(0.8, 0.3),
          Qv(0.75, 0.35), Qv(0.7, 0.4),  Qh(0.65, 0.35), L(0.55, 0.35), L(0.55, 0.85),  Qh(0.6, 0.9),
          Qv(0.55, 0.95), Qv(0.5, 1),    Qh(0.45, 0.95), Qh(0.4, 0.9),  Qv(0.45, 0.85), L(0.45, 0.35),
          L(0.35, 0.35),  Qv(0.3, 0.4),  Qh(0.25, 0.35), Qh(0.2, 0.3),  Qv(0.25, 0.25), Qv(0.3, 0.2),
          Qh(0.35, 0.25), L(0.45, 0.25)},
         0,
         {},
         Rect(0.2, 0, 0.6, 1)},
        // Bars 0.1 thick across the arms, each arm running on 0.05 beyond its bar.
        Polygon(399, {{0.45, 0.35}, {0.45, 0.15}, {0.35, 0.15}, {0.35, 0.05}, {0.45, 0.05}, {0.45, 0},    {0.55, 0},
                      {0.55, 0.05}, {0.65, 0.05}, {0.65, 0.15}, {0.55, 0.15}, {0.55, 0.35}, {0.75, 0.35}, {0.75, 0.25},
                      {0.85, 0.25}, {0.85, 0.35}, {0.9, 0.35},  {0.9, 0.45},  {0.85, 0.45}, {0.85, 0.55}, {0.75, 0.55},
                      {0.75, 0.45}, {0.55, 0.45}, {0.55, 0.85}, {0.65, 0.85}, {0.65, 0.95}, {0.55, 0.95}, {0.55, 1},
                      {0.45, 1},    {0.45, 0.95}, {0.35, 0.95}, {0.35, 0.85}, {0.45, 0.85}, {0.45, 0.45}, {0.25, 0.45},
                      {0.25, 0.55}, {0.15, 0.55}, {0.15, 0.45}, {0.1, 0.45},  {0.1, 0.35},  {0.15, 0.35}, {0.15, 0.25},
                      {0.25, 0.25}, {0.25, 0.35}},
                Rect(0.1, 0, 0.8, 1)),
    };
}

// --- crescents and lenses ------------------------------------------------------------------------

std::vector<TShapeRow> CrescentsAndLenses()
{
    return {
        // Outer edge the left half of the circle of radius 0.5, inner edge the left half of the
        // ellipse with semi-axes 0.3 and 0.5, both about the centre.
        {400, {0.5, 0}, {Qh(0, 0.5), Qv(0.5, 1), Qh(0.2, 0.5), Qv(0.5, 0)}, 0, {}, Whole},
        {405,
         {0, 0.5},
         {C(0.3, 0, 0.7, 0, 1, 0.5), C(0.7, 1, 0.3, 1, 0, 0.5)},
         1,
         {{0}, {}, {1}, {}},
         Rect(0.163, 0.249, 0.674, 0.502)},
        {406,
         {0, 0.5},
         {C(0.3, 0, 0.7, 0, 1, 0.5), L(0, 0.5)},
         1,
         {{0}, {}, {1}, {}},
         Rect(0.163, 0.249, 0.674, 0.253)},
        {408,
         {0, 0.5},
         {C(0.2, 0.15, 0.5, 0.13, 0.5, 0.13), L(0.5, 0.87), C(0.5, 0.87, 0.2, 0.85, 0, 0.5)},
         2,
         {{}, {1}, {}, {2, 0}},
         Rect(0.163, 0.262, 0.336, 0.477)},
        // The hollow: the left half of the ellipse with semi-axes 0.15 and 0.37 about the centre.
        {410,
         {0, 0.5},
         {C(0.2, 0.15, 0.5, 0.13, 0.5, 0.13), Qh(0.35, 0.5), Qv(0.5, 0.87), C(0.5, 0.87, 0.2, 0.85, 0, 0.5)},
         2,
         {{}, {1, 2}, {}, {3, 0}},
         Rect(0.132, 0.31, 0.214, 0.372)},
    };
}

} // namespace

std::vector<TShapeRow> GivenShapes304To411()
{
    std::vector<TShapeRow> rows = {Arrow309(), Arrow313(), Burst322(), Star325(), Cross326(), Cross327(),  Star328(),
                                   Star329(),  Star330(),  Star331(),  Star332(), Star333(),  Flower336(), Disc337()};
    for (auto more : {BubblesAndMarks(), Crosses(), CrescentsAndLenses()})
        rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

std::vector<TDerivedRow> DerivedShapes304To411()
{
    using enum TPartOrder;
    const TBorders none;
    return {
        // Mirror images in their base's order, so running the other way.
        {305, 304, Mirror, Kept, 0, 0, none, Whole},
        {324, 323, Mirror, Kept, 0, 0, none, Rect(0.202, 0.303, 0.494, 0.452)},
        {334, 333, Mirror, Kept, 0, 0, none, Rect(0.338, 0.377, 0.229, 0.336)},
        {383, 382, Mirror, Kept, 0, 0, none, Rect(0, 0, 1, 0.681)},
        {385, 384, Mirror, Kept, 0, 0, none, Rect(0, 0, 1, 0.709)},
        {387, 386, Mirror, Kept, 0, 0, none, Rect(0, 0, 1, 0.738)},
        {389, 388, Mirror, Kept, 0, 0, none, Rect(0, 0, 1, 0.635)},
        {401, 400, Mirror, Kept, 0, 0, none, Whole},
        {402, 400, Exchange, Kept, 0, 0, none, Whole},
        {403, 402, MirrorY, Kept, 0, 0, none, Whole},
        // The arrows turned: down is the mirror image top to bottom, left the reflection in the
        // diagonal; right is the reflection in the other diagonal, which keeps the start and sense
        // the catalogue gives (the arrows are symmetric to within 0.002).
        {310, 309, AntiDiagonal, Kept, 0, 0, none, Rect(0.057, 0.356, 0.860, 0.289)},
        {311, 309, MirrorY, Kept, 0, 0, none, Rect(0.359, 0.058, 0.279, 0.871)},
        {312, 309, Exchange, Kept, 0, 0, none, Rect(0.073, 0.356, 0.869, 0.289)},
        {314, 313, AntiDiagonal, Kept, 0, 0, none, Rect(0.000, 0.180, 0.600, 0.639)},
        {315, 313, MirrorY, Kept, 0, 0, none, Rect(0.183, 0.000, 0.636, 0.617)},
        {316, 313, Exchange, Kept, 0, 0, none, Rect(0.395, 0.180, 0.605, 0.641)},
        // The lens halves run backwards and keep the catalogue's first part.
        {407, 406, MirrorY, Reversed, 0, 1, {{0}, {}, {1}, {}}, Rect(0.163, 0.5, 0.674, 0.253)},
        {409, 408, Mirror, Reversed, 1, 2, {{}, {1, 2}, {}, {0}}, Rect(0.5, 0.262, 0.336, 0.477)},
        {411, 410, Mirror, Reversed, 1, 2, {{}, {2, 3}, {}, {0, 1}}, Rect(0.65, 0.31, 0.214, 0.372)},
    };
}
