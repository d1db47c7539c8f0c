// The geometric shape catalogue: shapes 2 to 11 are built from their fractions by code, the
// polygons and star forms by their generators, every other shape from the table of its parts.
#include "shapes/GeometricShapes.h"

#include "shapes/GdiPExtPolygon.h"
#include "shapes/OutlinePen.h"
#include "shapes/ShapeRows.h"

#include <array>
#include <utility>
#include <vector>

namespace {

using namespace ShapeRows;

// --- constants of the table ------------------------------------------------------------------

constexpr double Sqrt1_2 = 0.70710678118654752440; // sine and cosine of 45 degrees
// An equilateral triangle with its corners on a circle of radius 0.5 has the side Sqrt3 / 2, about
// 0.866. The text rectangles of the triangles and hexagons below are parts of that length.
constexpr double Sqrt3 = 1.73205080756887729353;
// Half the angle between neighbouring corners of a twelve-sided polygon. The middle of its edge
// lies 0.5 * Cos15, about 0.483, from the centre, and that is where the text square of shape 18
// puts its corners.
constexpr double Cos15 = 0.96592582628906828675;
// The same for eight sides: the edge middles are 0.5 * Cos22_5, about 0.462, from the centre,
// which gives shape 15 a text square with a side of about 0.653.
constexpr double Cos22_5 = 0.92387953251128675613;
// With Cos36 this places a corner of the ten-sided polygon, whose corners are 36 degrees apart:
// (0.5 - Sin36 / 2, 0.5 - Cos36 / 2) is about (0.206, 0.095), the top left of the text rectangle
// of shape 17.
constexpr double Sin36 = 0.58778525229247312917;
constexpr double Cos36 = 0.80901699437494742410;
// The 45-degree points of the ellipse filling the box: 0.5 - 0.5·√½ from each edge.
constexpr double Inset45 = 0.5 - 0.5 * Sqrt1_2;
// The handle length of a quarter ellipse of radius 0.165 (the round arm ends of shape 110).
constexpr double K165 = 0.165 * QuarterKappa;

// Picks the generator that BuildStarShape calls. A new form needs a case there, since that switch
// has no default.
enum class TStarForm : std::uint8_t { Star, Blunt, Saw };

// A star, gear or saw blade: start angle 0, no envelope, no borders, the generator's text
// rectangle.
struct TStarShape {
    // Used as an index into TShapeIndex::Star, so it must lie between 0 and LastGeometricShape.
    int Number;
    TStarForm Form;
    int Points;
    // Copied to the outline's StarDepth before the generator runs; it is not one of the
    // generator's arguments.
    float Depth;
};

// clang-format off
const std::vector<TShapeRow>& TableShapes()
{
    // Each row holds the number, the start point, the parts leading back to that point, the
    // envelope mode, the borders and the text rectangle. Borders list part indices from 0 in the
    // order top, right, bottom, left: shape 28 runs (0.25, 0), (0.75, 0), (1, 1), (0, 1), so part
    // 1 is its right side and part 3 its left. Mode 1 goes with top and bottom lists, 2 with right
    // and left, 3 with all four, 0 with none. Inserting a part shifts the indices after it.
    // Index() keeps pointers to the rows, so the vector must stay unchanged.
    static const std::vector<TShapeRow> shapes = {
    // The cut-corner octagon.
    {16, {0.2, 0}, {S(0.8, 0), S(1, 0.2), S(1, 0.8), S(0.8, 1), S(0.2, 1), S(0, 0.8), S(0, 0.2), S(0.2, 0)},
         1, {{7, 0, 1}, {}, {3, 4, 5}, {}}, FromParts(7, 3)},
    // Ellipse and capsules.
    {19, {0.5, 0}, {Qh(1, 0.5), Qv(0.5, 1), Qh(0, 0.5), Qv(0.5, 0)},
         1, {{3, 0}, {}, {1, 2}, {}}, Rect(Inset45, Inset45, Sqrt1_2, Sqrt1_2)},
    {20, {0.25, 0}, {S(0.75, 0), Qh(1, 0.5), Qv(0.75, 1), S(0.25, 1), Qh(0, 0.5), Qv(0.25, 0)},
         3, {{0}, {1, 2}, {3}, {4, 5}}, FromBorders},
    {21, {0, 0.25}, {Qv(0.5, 0), Qh(1, 0.25), S(1, 0.75), Qv(0.5, 1), Qh(0, 0.75), S(0, 0.25)},
         3, {{0, 1}, {2}, {3, 4}, {5}}, FromBorders},
    // Wave-sided rectangles.
    {22, {0, 0}, {C(0.25, 0.3, 0.75, -0.2, 1, 0.1), S(1, 1), C(0.75, 0.7, 0.25, 1.2, 0, 0.9), S(0, 0)},
         3, {{0}, {1}, {2}, {3}}, FromBorders},
    {23, {0, 0.1}, {C(0.25, -0.2, 0.75, 0.3, 1, 0), S(1, 0.9), C(0.75, 1.2, 0.25, 0.7, 0, 1), S(0, 0.1)},
         3, {{0}, {1}, {2}, {3}}, FromBorders},
    {24, {0, 0}, {S(0.9, 0), C(1.2, 0.25, 0.6, 0.75, 1, 1), S(0.1, 1), C(-0.2, 0.75, 0.3, 0.25, 0, 0)},
         3, {{0}, {1}, {2}, {3}}, FromBorders},
    {25, {0.1, 0}, {S(1, 0), C(0.6, 0.25, 1.2, 0.75, 0.9, 1), S(0, 1), C(0.3, 0.75, -0.2, 0.25, 0.1, 0)},
         3, {{0}, {1}, {2}, {3}}, FromBorders},
    {26, {0.05, 0.05}, {C(0.3, 0.15, 0.7, -0.05, 0.95, 0.05), C(0.85, 0.3, 1.05, 0.7, 0.95, 0.95),
         C(0.7, 0.75, 0.3, 1.05, 0.05, 0.95), C(0.15, 0.7, -0.05, 0.3, 0.05, 0.05)},
         3, {{0}, {1}, {2}, {3}}, FromBorders},
    {27, {0.05, 0.05}, {C(0.3, -0.05, 0.7, 0.15, 0.95, 0.05), C(1.05, 0.3, 0.85, 0.7, 0.95, 0.95),
         C(0.7, 1.05, 0.3, 0.75, 0.05, 0.95), C(-0.05, 0.7, 0.15, 0.3, 0.05, 0.05)},
         3, {{0}, {1}, {2}, {3}}, FromBorders},
    // Trapezoids, parallelograms and wedges.
    {28, {0.25, 0}, {S(0.75, 0), S(1, 1), S(0, 1), S(0.25, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    {29, {0, 0}, {S(1, 0), S(0.75, 1), S(0.25, 1), S(0, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    {30, {0, 0}, {S(1, 0.25), S(1, 0.75), S(0, 1), S(0, 0)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {31, {0, 0.25}, {S(1, 0), S(1, 1), S(0, 0.75), S(0, 0.25)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {32, {0.3, 0}, {S(1, 0), S(0.7, 1), S(0, 1), S(0.3, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    {33, {0, 0}, {S(0.7, 0), S(1, 1), S(0.3, 1), S(0, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    {34, {0, 0.3}, {S(1, 0), S(1, 0.7), S(0, 1), S(0, 0.3)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {35, {0, 0}, {S(1, 0.3), S(1, 1), S(0, 0.7), S(0, 0)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {36, {0, 0.25}, {S(1, 0), S(1, 0.25), S(0, 1), S(0, 0.25)}, 1, {{0}, {}, {2}, {}}, Rect(0.25, 0.1875, 0.5, 0.25)},
    {37, {0, 0}, {S(1, 0.25), S(1, 1), S(0, 0.25), S(0, 0)}, 1, {{0}, {}, {2}, {}}, Rect(0.25, 0.1875, 0.5, 0.25)},
    {38, {0, 0}, {S(1, 0.75), S(1, 1), S(0, 0.75), S(0, 0)}, 1, {{0}, {}, {2}, {}}, Rect(0.25, 0.5625, 0.5, 0.25)},
    {39, {0, 0.75}, {S(1, 0), S(1, 0.75), S(0, 1), S(0, 0.75)}, 1, {{0}, {}, {2}, {}}, Rect(0.25, 0.5625, 0.5, 0.25)},
    // Chevrons.
    {40, {0, 0.25}, {S(0.5, 0), S(1, 0.25), S(1, 1), S(0.5, 0.75), S(0, 1), S(0, 0.25)},
         3, {{0, 1}, {2}, {3, 4}, {5}}, FromBorders},
    {41, {0, 0}, {S(0.75, 0), S(1, 0.5), S(0.75, 1), S(0, 1), S(0.25, 0.5), S(0, 0)},
         3, {{0}, {1, 2}, {3}, {4, 5}}, FromBorders},
    {42, {0, 0}, {S(0.5, 0.25), S(1, 0), S(1, 0.75), S(0.5, 1), S(0, 0.75), S(0, 0)},
         3, {{0, 1}, {2}, {3, 4}, {5}}, FromBorders},
    {43, {0.25, 0}, {S(1, 0), S(0.75, 0.5), S(1, 1), S(0.25, 1), S(0, 0.5), S(0.25, 0)},
         3, {{0}, {1, 2}, {3}, {4, 5}}, FromBorders},
    // Zigzag-sided rectangles.
    {44, {0, 0.2}, {L(0.33, 0), L(0.67, 0.2), L(1, 0), S(1, 0.8), L(0.67, 1), L(0.33, 0.8), L(0, 1), S(0, 0.2)},
         3, {{0, 1, 2}, {3}, {4, 5, 6}, {7}}, FromBorders},
    {45, {0, 0}, {L(0.33, 0.2), L(0.67, 0), L(1, 0.2), S(1, 1), L(0.67, 0.8), L(0.33, 1), L(0, 0.8), S(0, 0)},
         3, {{0, 1, 2}, {3}, {4, 5, 6}, {7}}, FromBorders},
    {46, {0, 0}, {S(0.8, 0), L(1, 0.33), L(0.8, 0.67), L(1, 1), S(0.2, 1), L(0, 0.67), L(0.2, 0.33), L(0, 0)},
         3, {{0}, {1, 2, 3}, {4}, {5, 6, 7}}, FromBorders},
    {47, {0.2, 0}, {S(1, 0), L(0.8, 0.33), L(1, 0.67), L(0.8, 1), S(0, 1), L(0.2, 0.67), L(0, 0.33), L(0.2, 0)},
         3, {{0}, {1, 2, 3}, {4}, {5, 6, 7}}, FromBorders},
    {48, {0, 0.2}, {L(0.25, 0), L(0.5, 0.2), L(0.75, 0), L(1, 0.2), S(1, 1), L(0.75, 0.8), L(0.5, 1), L(0.25, 0.8),
         L(0, 1), S(0, 0.2)}, 3, {{0, 1, 2, 3}, {4}, {5, 6, 7, 8}, {9}}, FromBorders},
    {49, {0, 0}, {L(0.25, 0.2), L(0.5, 0), L(0.75, 0.2), L(1, 0), S(1, 0.8), L(0.75, 1), L(0.5, 0.8), L(0.25, 1),
         L(0, 0.8), S(0, 0)}, 3, {{0, 1, 2, 3}, {4}, {5, 6, 7, 8}, {9}}, FromBorders},
    {50, {0, 0}, {S(0.8, 0), L(1, 0.25), L(0.8, 0.5), L(1, 0.75), L(0.8, 1), S(0, 1), L(0.2, 0.75), L(0, 0.5),
         L(0.2, 0.25), L(0, 0)}, 3, {{0}, {1, 2, 3, 4}, {5}, {6, 7, 8, 9}}, FromBorders},
    {51, {0.2, 0}, {S(1, 0), L(0.8, 0.25), L(1, 0.5), L(0.8, 0.75), L(1, 1), S(0.2, 1), L(0, 0.75), L(0.2, 0.5),
         L(0, 0.25), L(0.2, 0)}, 3, {{0}, {1, 2, 3, 4}, {5}, {6, 7, 8, 9}}, FromBorders},
    // Notched and bent bands.
    {52, {0, 0}, {L(0.5, 0.2), L(1, 0), L(1, 1), L(0.5, 0.8), L(0, 1), L(0, 0)},
         1, {{0, 1}, {}, {3, 4}, {}}, FromBorders},
    {53, {0, 0.2}, {L(0.33, 0), L(0.67, 0), L(1, 0.2), L(1, 1), L(0.67, 0.8), L(0.33, 0.8), L(0, 1), L(0, 0.2)},
         1, {{0, 1, 2}, {}, {4, 5, 6}, {}}, FromBorders},
    {54, {0, 0}, {L(0.33, 0.2), L(0.67, 0.2), L(1, 0), L(1, 0.8), L(0.67, 1), L(0.33, 1), L(0, 0.8), L(0, 0)},
         1, {{0, 1, 2}, {}, {4, 5, 6}, {}}, FromBorders},
    {55, {0, 0}, {L(0.33, 0.2), L(0.67, 0.2), L(1, 0), L(1, 1), L(0.67, 0.8), L(0.33, 0.8), L(0, 1), L(0, 0)},
         1, {{0, 1, 2}, {}, {4, 5, 6}, {}}, FromBorders},
    {56, {0, 0}, {L(1, 0), L(0.8, 0.5), L(1, 1), L(0, 1), L(0.2, 0.5), L(0, 0)},
         2, {{}, {1, 2}, {}, {4, 5}}, FromBorders},
    {57, {0.2, 0}, {L(1, 0), L(0.8, 0.33), L(0.8, 0.67), L(1, 1), L(0.2, 1), L(0, 0.67), L(0, 0.33), L(0.2, 0)},
         2, {{}, {1, 2, 3}, {}, {5, 6, 7}}, FromBorders},
    {58, {0, 0}, {L(0.8, 0), L(1, 0.33), L(1, 0.67), L(0.8, 1), L(0, 1), L(0.2, 0.67), L(0.2, 0.33), L(0, 0)},
         2, {{}, {1, 2, 3}, {}, {5, 6, 7}}, FromBorders},
    {59, {0, 0}, {L(1, 0), L(0.8, 0.33), L(0.8, 0.67), L(1, 1), L(0, 1), L(0.2, 0.67), L(0.2, 0.33), L(0, 0)},
         2, {{}, {1, 2, 3}, {}, {5, 6, 7}}, FromBorders},
    // Pointed, bevelled and notched rectangles.
    {60, {0, 0.4}, {L(0.5, 0), L(1, 0.4), L(1, 1), L(0, 1), L(0, 0.4)}, 1, {{0, 1}, {}, {3}, {}}, FromBorders},
    {61, {0, 0}, {L(0.6, 0), L(1, 0.5), L(0.6, 1), L(0, 1), L(0, 0)}, 2, {{}, {1, 2}, {}, {4}}, FromBorders},
    {62, {0, 0}, {L(1, 0), L(1, 0.6), L(0.5, 1), L(0, 0.6), L(0, 0)}, 1, {{0}, {}, {2, 3}, {}}, FromBorders},
    {63, {0.4, 0}, {L(1, 0), L(1, 1), L(0.4, 1), L(0, 0.5), L(0.4, 0)}, 2, {{}, {1}, {}, {3, 4}}, FromBorders},
    {64, {0, 0.4}, {L(0.33, 0), L(0.67, 0), L(1, 0.4), L(1, 1), L(0, 1), L(0, 0.4)},
         1, {{0, 1, 2}, {}, {4}, {}}, FromBorders},
    {65, {0, 0}, {L(0.6, 0), L(1, 0.33), L(1, 0.67), L(0.6, 1), L(0, 1), L(0, 0)},
         2, {{}, {1, 2, 3}, {}, {5}}, FromBorders},
    {66, {0, 0}, {L(1, 0), L(1, 0.6), L(0.67, 1), L(0.33, 1), L(0, 0.6), L(0, 0)},
         1, {{0}, {}, {2, 3, 4}, {}}, FromBorders},
    {67, {0.4, 0}, {L(1, 0), L(1, 1), L(0.4, 1), L(0, 0.67), L(0, 0.33), L(0.4, 0)},
         2, {{}, {1}, {}, {3, 4, 5}}, FromBorders},
    {68, {0, 0}, {L(0.5, 0.4), L(1, 0), L(1, 1), L(0, 1), L(0, 0)}, 1, {{0, 1}, {}, {3}, {}}, FromBorders},
    {69, {0, 0}, {L(1, 0), L(0.6, 0.5), L(1, 1), L(0, 1), L(0, 0)}, 2, {{}, {1, 2}, {}, {4}}, FromBorders},
    {70, {0, 0}, {L(1, 0), L(1, 1), L(0.5, 0.6), L(0, 1), L(0, 0)}, 1, {{0}, {}, {2, 3}, {}}, FromBorders},
    {71, {0, 0}, {L(1, 0), L(1, 1), L(0, 1), L(0.4, 0.5), L(0, 0)}, 2, {{}, {1}, {}, {3, 4}}, FromBorders},
    {72, {0, 0}, {L(0.33, 0.4), L(0.67, 0.4), L(1, 0), L(1, 1), L(0, 1), L(0, 0)},
         1, {{0, 1, 2}, {}, {4}, {}}, FromBorders},
    {73, {0, 0}, {L(1, 0), L(0.6, 0.33), L(0.6, 0.67), L(1, 1), L(0, 1), L(0, 0)},
         2, {{}, {1, 2, 3}, {}, {5}}, FromBorders},
    {74, {0, 0}, {L(1, 0), L(1, 1), L(0.67, 0.6), L(0.33, 0.6), L(0, 1), L(0, 0)},
         1, {{0}, {}, {2, 3, 4}, {}}, FromBorders},
    {75, {0, 0}, {L(1, 0), L(1, 1), L(0, 1), L(0.4, 0.67), L(0.4, 0.33), L(0, 0)},
         2, {{}, {1}, {}, {3, 4, 5}}, FromBorders},
    // Curved edges, arched bands and waves.
    {76, {0, 0}, {C(0.25, 0.3, 0.5, 0.4, 1, 0.5), S(1, 0.9), A(0.5, 1, 0, 0.9), S(0, 0)},
         1, {{0}, {}, {2}, {}}, FromBorders},
    {77, {0, 0.5}, {C(0.5, 0.4, 0.75, 0.3, 1, 0), S(1, 0.9), A(0.5, 1, 0, 0.9), S(0, 0.5)},
         1, {{0}, {}, {2}, {}}, FromBorders},
    {78, {0, 0}, {C(0.5, 0.1, 0.75, 0.2, 1, 0.5), S(1, 1), A(0.5, 0.9, 0, 1), S(0, 0)},
         1, {{0}, {}, {2}, {}}, FromBorders},
    {79, {0, 0.5}, {C(0.25, 0.2, 0.5, 0.1, 1, 0), S(1, 1), A(0.5, 0.9, 0, 1), S(0, 0.5)},
         1, {{0}, {}, {2}, {}}, FromBorders},
    {80, {0, 0.2}, {A(0.5, 0, 1, 0.2), S(1, 1), A(0.5, 0.8, 0, 1), S(0, 0.2)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {81, {0, 0}, {A(0.5, 0.2, 1, 0), S(1, 0.8), A(0.5, 1, 0, 0.8), S(0, 0)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {82, {0, 0}, {S(0.8, 0), A(1, 0.5, 0.8, 1), S(0, 1), A(0.2, 0.5, 0, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    {83, {0.2, 0}, {S(1, 0), A(0.8, 0.5, 1, 1), S(0.2, 1), A(0, 0.5, 0.2, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    {84, {0, 0.1}, {A(0.165, 0, 0.33, 0.1), A(0.5, 0.2, 0.67, 0.1), A(0.835, 0, 1, 0.1), S(1, 0.9),
         A(0.835, 0.8, 0.67, 0.9), A(0.5, 1, 0.33, 0.9), A(0.165, 0.8, 0, 0.9), S(0, 0.1)},
         1, {{0, 1, 2}, {}, {4, 5, 6}, {}}, FromBorders},
    {85, {0, 0.1}, {A(0.165, 0.2, 0.33, 0.1), A(0.5, 0, 0.67, 0.1), A(0.835, 0.2, 1, 0.1), S(1, 0.9),
         A(0.835, 1, 0.67, 0.9), A(0.5, 0.8, 0.33, 0.9), A(0.165, 1, 0, 0.9), S(0, 0.1)},
         1, {{0, 1, 2}, {}, {4, 5, 6}, {}}, FromBorders},
    {86, {0.1, 0}, {S(0.9, 0), A(1, 0.165, 0.9, 0.33), A(0.8, 0.5, 0.9, 0.67), A(1, 0.835, 0.9, 1), S(0.1, 1),
         A(0.2, 0.835, 0.1, 0.67), A(0, 0.5, 0.1, 0.33), A(0.2, 0.165, 0.1, 0)},
         2, {{}, {1, 2, 3}, {}, {5, 6, 7}}, FromBorders},
    {87, {0.1, 0}, {S(0.9, 0), A(0.8, 0.165, 0.9, 0.33), A(1, 0.5, 0.9, 0.67), A(0.8, 0.835, 0.9, 1), S(0.1, 1),
         A(0, 0.835, 0.1, 0.67), A(0.2, 0.5, 0.1, 0.33), A(0, 0.165, 0.1, 0)},
         2, {{}, {1, 2, 3}, {}, {5, 6, 7}}, FromBorders},
    // Half ellipses, round ends, bulges and cuts.
    {88, {0, 0.5}, {Qv(0.5, 0), Qh(1, 0.5), S(0, 0.5)},
         1, {{0, 1}, {}, {2}, {}}, Rect(Inset45, Inset45, Sqrt1_2, Sqrt1_2 / 2)},
    {89, {0.5, 0}, {Qh(1, 0.5), Qv(0.5, 1), S(0.5, 0)},
         2, {{}, {0, 1}, {}, {2}}, Rect(0.5, Inset45, Sqrt1_2 / 2, Sqrt1_2)},
    {90, {1, 0.5}, {Qv(0.5, 1), Qh(0, 0.5), S(1, 0.5)},
         1, {{2}, {}, {0, 1}, {}}, Rect(Inset45, 0.5, Sqrt1_2, Sqrt1_2 / 2)},
    {91, {0.5, 1}, {Qh(0, 0.5), Qv(0.5, 0), S(0.5, 1)},
         2, {{}, {2}, {}, {0, 1}}, Rect(Inset45, Inset45, Sqrt1_2 / 2, Sqrt1_2)},
    {92, {0, 0.5}, {Qv(0.5, 0), Qh(1, 0.5), L(1, 1), L(0, 1), L(0, 0.5)}, 1, {{0, 1}, {}, {3}, {}}, FromBorders},
    {93, {0, 0}, {L(0.5, 0), Qh(1, 0.5), Qv(0.5, 1), L(0, 1), L(0, 0)}, 2, {{}, {1, 2}, {}, {4}}, FromBorders},
    {94, {0, 0}, {L(1, 0), L(1, 0.5), Qv(0.5, 1), Qh(0, 0.5), L(0, 0)}, 1, {{0}, {}, {2, 3}, {}}, FromBorders},
    {95, {0.5, 0}, {L(1, 0), L(1, 1), L(0.5, 1), Qh(0, 0.5), Qv(0.5, 0)}, 2, {{}, {1}, {}, {3, 4}}, FromBorders},
    {96, {0, 0.2}, {A(0.5, 0, 1, 0.2), L(1, 1), L(0, 1), L(0, 0.2)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {97, {0, 0}, {L(0.8, 0), A(1, 0.5, 0.8, 1), L(0, 1), L(0, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    {98, {0, 0}, {L(1, 0), L(1, 0.8), A(0.5, 1, 0, 0.8), L(0, 0)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {99, {0.2, 0}, {L(1, 0), L(1, 1), L(0.2, 1), A(0, 0.5, 0.2, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    {100, {0, 0}, {Qv(0.5, 0.5), Qh(1, 0), L(1, 1), L(0, 1), L(0, 0)}, 1, {{0, 1}, {}, {3}, {}}, FromBorders},
    {101, {0, 0}, {L(1, 0), Qh(0.5, 0.5), Qv(1, 1), L(0, 1), L(0, 0)}, 2, {{}, {1, 2}, {}, {4}}, FromBorders},
    {102, {0, 0}, {L(1, 0), L(1, 1), Qv(0.5, 0.5), Qh(0, 1), L(0, 0)}, 1, {{0}, {}, {2, 3}, {}}, FromBorders},
    {103, {0, 0}, {L(1, 0), L(1, 1), L(0, 1), Qh(0.5, 0.5), Qv(0, 0)}, 2, {{}, {1}, {}, {3, 4}}, FromBorders},
    {104, {0, 0}, {A(0.5, 0.2, 1, 0), L(1, 1), L(0, 1), L(0, 0)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {105, {0, 0}, {L(1, 0), A(0.8, 0.5, 1, 1), L(0, 1), L(0, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    {106, {0, 0}, {L(1, 0), L(1, 1), A(0.5, 0.8, 0, 1), L(0, 0)}, 1, {{0}, {}, {2}, {}}, FromBorders},
    {107, {0, 0}, {L(1, 0), L(1, 1), L(0, 1), A(0.2, 0.5, 0, 0)}, 2, {{}, {1}, {}, {3}}, FromBorders},
    // Crosses.
    {108, {0.33, 0}, {S(0.67, 0), S(0.67, 0.33), S(1, 0.33), S(1, 0.67), S(0.67, 0.67), S(0.67, 1), S(0.33, 1),
         S(0.33, 0.67), S(0, 0.67), S(0, 0.33), S(0.33, 0.33), S(0.33, 0)},
         1, {{10, 0, 2}, {}, {4, 6, 8}, {}}, Rect(0, 0.33, 1, 0.34)},
    {109, {0.33, 0}, {S(0.67, 0), Qv(1, 0.33), S(1, 0.67), Qh(0.67, 1), S(0.33, 1), Qv(0, 0.67), S(0, 0.33),
         Qh(0.33, 0)}, 2, {{}, {1, 2, 3}, {}, {5, 6, 7}}, Rect(0, 0.33, 1, 0.34)},
    {110, {0.33, 0.165}, {C(0.33, 0.165 - K165, 0.5 - K165, 0, 0.5, 0),
         C(0.5 + K165, 0, 0.67, 0.165 - K165, 0.67, 0.165), S(0.67, 0.33), S(0.835, 0.33),
         C(0.835 + K165, 0.33, 1, 0.5 - K165, 1, 0.5), C(1, 0.5 + K165, 0.835 + K165, 0.67, 0.835, 0.67),
         S(0.67, 0.67), S(0.67, 0.835), C(0.67, 0.835 + K165, 0.5 + K165, 1, 0.5, 1),
         C(0.5 - K165, 1, 0.33, 0.835 + K165, 0.33, 0.835), S(0.33, 0.67), S(0.165, 0.67),
         C(0.165 - K165, 0.67, 0, 0.5 + K165, 0, 0.5), C(0, 0.5 - K165, 0.165 - K165, 0.33, 0.165, 0.33),
         S(0.33, 0.33), S(0.33, 0.165)},
         1, {{13, 14, 0, 1, 3, 4}, {}, {5, 6, 8, 9, 11, 12}, {}}, Rect(0.165, 0.33, 0.67, 0.34)},
    {111, {0.4, 0.4}, {A(0.4, 0.2, 0.3, 0), S(0.7, 0), A(0.6, 0.2, 0.6, 0.4), A(0.8, 0.4, 1, 0.3), S(1, 0.7),
         A(0.8, 0.6, 0.6, 0.6), A(0.6, 0.8, 0.7, 1), S(0.3, 1), A(0.4, 0.8, 0.4, 0.6), A(0.2, 0.6, 0, 0.7), S(0, 0.3),
         A(0.2, 0.4, 0.4, 0.4)}, 0, {{}, {}, {}, {}}, Rect(0, 0.4, 1, 0.2)},
    {112, {0.4, 0.4}, {S(0.3, 0), S(0.5, 0.2), S(0.7, 0), S(0.6, 0.4), S(1, 0.3), S(0.8, 0.5), S(1, 0.7), S(0.6, 0.6),
         S(0.7, 1), S(0.5, 0.8), S(0.3, 1), S(0.4, 0.6), S(0, 0.7), S(0.2, 0.5), S(0, 0.3), S(0.4, 0.4)},
         0, {{}, {}, {}, {}}, Rect(0.2, 0.4, 0.6, 0.2)},
    // Bursts.
    {127, {1, 0.609}, {L(0.513, 0.718), L(0.631, 0.966), L(0.426, 0.834), L(0.255, 1), L(0.272, 0.806),
         L(0.088, 0.797), L(0.21, 0.626), L(0, 0.47), L(0.271, 0.397), L(0.275, 0.192), L(0.374, 0.352), L(0.637, 0),
         L(0.543, 0.391), L(1, 0.609)}, 0, {{}, {}, {}, {}}, Rect(0.21, 0.41, 0.38, 0.29)},
    {128, {0, 0.609}, {L(0.457, 0.391), L(0.363, 0), L(0.626, 0.352), L(0.725, 0.192), L(0.729, 0.397), L(1, 0.47),
         L(0.79, 0.626), L(0.912, 0.797), L(0.728, 0.806), L(0.745, 1), L(0.574, 0.834), L(0.369, 0.966),
         L(0.487, 0.718), L(0, 0.609)}, 0, {{}, {}, {}, {}}, Rect(0.4, 0.41, 0.39, 0.29)},
    // Triangles filling the box.
    {147, {0.5, 0}, {S(1, 1), S(0, 1), S(0.5, 0)}, 1, {{2, 0}, {}, {1}, {}}, Rect(0.25, 0.5, 0.5, 0.5)},
    {148, {0, 0}, {S(1, 0.5), S(0, 1), S(0, 0)}, 2, {{}, {0, 1}, {}, {2}}, Rect(0, 0.25, 0.5, 0.5)},
    {149, {0, 0}, {S(1, 0), S(0.5, 1), S(0, 0)}, 1, {{0}, {}, {1, 2}, {}}, Rect(0.25, 0, 0.5, 0.5)},
    {150, {1, 0}, {S(1, 1), S(0, 0.5), S(1, 0)}, 2, {{}, {0}, {}, {1, 2}}, Rect(0.5, 0.25, 0.5, 0.5)},
    {151, {0, 0}, {S(1, 0), S(0, 1), S(0, 0)}, 1, {{0}, {}, {1}, {}}, Rect(0, 0, 0.5, 0.5)},
    {152, {0, 0}, {S(1, 0), S(1, 1), S(0, 0)}, 1, {{0}, {}, {2}, {}}, Rect(0.5, 0, 0.5, 0.5)},
    {153, {0, 0}, {S(1, 1), S(0, 1), S(0, 0)}, 1, {{0}, {}, {1}, {}}, Rect(0, 0.5, 0.5, 0.5)},
    {154, {1, 0}, {S(1, 1), S(0, 1), S(1, 0)}, 1, {{2}, {}, {1}, {}}, Rect(0.5, 0.5, 0.5, 0.5)},
    // Block arrows.
    {155, {0, 0.5}, {S(0.5, 0), S(1, 0.5), S(0.75, 0.5), S(0.75, 1), S(0.25, 1), S(0.25, 0.5), S(0, 0.5)},
         0, {{}, {}, {}, {}}, Rect(0.25, 0.25, 0.5, 0.75)},
    {156, {0.5, 0}, {S(1, 0.5), S(0.5, 1), S(0.5, 0.75), S(0, 0.75), S(0, 0.25), S(0.5, 0.25), S(0.5, 0)},
         0, {{}, {}, {}, {}}, Rect(0, 0.25, 0.75, 0.5)},
    {157, {0.25, 0.5}, {S(0.25, 0), S(0.75, 0), S(0.75, 0.5), S(1, 0.5), S(0.5, 1), S(0, 0.5), S(0.25, 0.5)},
         0, {{}, {}, {}, {}}, Rect(0.25, 0, 0.5, 0.75)},
    {158, {0.5, 0.25}, {S(1, 0.25), S(1, 0.75), S(0.5, 0.75), S(0.5, 1), S(0, 0.5), S(0.5, 0), S(0.5, 0.25)},
         0, {{}, {}, {}, {}}, Rect(0.25, 0.25, 0.75, 0.5)},
    };
    return shapes;
}

// Rows for polygons with their corners on a circle: number, corner count, start angle, envelope
// mode, borders and text rectangle. The values fit a first corner at the bottom for angle 0, with
// the corners following clockwise. In shape 12 the corners are then bottom, left, top, right, so
// edges 1 and 2 form the top and edges 3 and 0 the bottom. A changed start angle therefore needs
// new border lists and a new text rectangle.
const std::vector<TPolygonRow>& PolygonShapes()
{
    // The triangles' text rectangles span half the height. Shape 143 points up from (0.5, 0) to a
    // base at y = 0.75; at y = 0.375 it is Sqrt3 / 4, about 0.433, wide, which gives the rectangle
    // 0.433 by 0.375 standing on the base. Shapes 144 to 146 are the same triangle turned.
    static const std::vector<TPolygonRow> shapes = {
        {12, 4, 0, 1, {{1, 2}, {}, {3, 0}, {}}, Rect(0.25, 0.25, 0.5, 0.5), 0},
        {13, 6, 90, 2, {{}, {2, 3}, {}, {5, 0}}, Rect(0.25, 0.5 - Sqrt3 / 4, 0.5, Sqrt3 / 2), 0},
        {14, 6, 0, 1, {{2, 3}, {}, {5, 0}, {}}, Rect(0.5 - Sqrt3 / 4, 0.25, Sqrt3 / 2, 0.5), 0},
        {15, 8, 22.5f, 1, {{2, 3, 4}, {}, {6, 7, 0}, {}},
         Rect(0.5 - Cos22_5 * Sqrt1_2 / 2, 0.5 - Cos22_5 * Sqrt1_2 / 2, Cos22_5 * Sqrt1_2, Cos22_5 * Sqrt1_2), 0},
        {17, 10, 0, 1, {{3, 4, 5, 6}, {}, {8, 9, 0, 1}, {}}, Rect(0.5 - Sin36 / 2, 0.5 - Cos36 / 2, Sin36, Cos36), 0},
        {18, 12, 0, 1, {{3, 4, 5, 6, 7, 8}, {}, {9, 10, 11, 0, 1, 2}, {}},
         Rect(0.5 - Cos15 * Sqrt1_2 / 2, 0.5 - Cos15 * Sqrt1_2 / 2, Cos15 * Sqrt1_2, Cos15 * Sqrt1_2), 0},
        // Triangles in the circle.
        {143, 3, 180, 0, {}, Rect(0.5 - Sqrt3 / 8, 0.375, Sqrt3 / 4, 0.375), 0},
        {144, 3, -90, 0, {}, Rect(0.25, 0.5 - Sqrt3 / 8, 0.375, Sqrt3 / 4), 0},
        {145, 3, 0, 0, {}, Rect(0.5 - Sqrt3 / 8, 0.25, Sqrt3 / 4, 0.375), 0},
        {146, 3, 90, 0, {}, Rect(0.375, 0.5 - Sqrt3 / 8, 0.375, Sqrt3 / 4), 0},
    };
    return shapes;
}

// Numbers 113 to 125 are stars, 129 to 135 blunt stars and 136 to 142 saw blades. Of the numbers
// between, 127 and 128 are bursts in the table of parts, and 126 is in none of the tables.
const std::vector<TStarShape>& StarShapes()
{
    using enum TStarForm;
    // Index() points into this vector too, so it is built once and never changed.
    static const std::vector<TStarShape> shapes = {
        {113, Star, 3, 0.8f},    {114, Star, 4, 0.7f},    {115, Star, 5, 0.7f},    {116, Star, 6, 0.7f},
        {117, Star, 7, 0.7f},    {118, Star, 8, 0.7f},    {119, Star, 10, 0.7f},   {120, Star, 12, 0.7f},
        {121, Star, 20, 0.4f},   {122, Star, 30, 0.4f},   {123, Star, 40, 0.4f},   {124, Star, 50, 0.4f},
        {125, Star, 60, 0.4f},   {129, Blunt, 8, 0.5f},   {130, Blunt, 10, 0.5f},  {131, Blunt, 12, 0.5f},
        {132, Blunt, 15, 0.45f}, {133, Blunt, 20, 0.4f},  {134, Blunt, 25, 0.35f}, {135, Blunt, 30, 0.3f},
        {136, Saw, 10, 0.4f},    {137, Saw, 15, 0.475f},  {138, Saw, 20, 0.45f},   {139, Saw, 25, 0.425f},
        {140, Saw, 30, 0.4f},    {141, Saw, 35, 0.375f},  {142, Saw, 40, 0.35f},
    };
    return shapes;
}
// clang-format on

// --- the interpreter -------------------------------------------------------------------------

void BuildStarShape(const TStarShape& shape, TGPExtPolygon& o)
{
    // Must come before the generator call, which receives no depth but just the point count and
    // the start angle.
    o.StarDepth = shape.Depth;
    switch (shape.Form) {
    case TStarForm::Star: o.MakeStar(shape.Points, 0); break;
    case TStarForm::Blunt: o.MakeBluntStar(shape.Points, 0); break;
    case TStarForm::Saw: o.MakeSawBlade(shape.Points, 0); break;
    }
}

// --- shapes 2 to 11: built from the fractions ------------------------------------------------

struct TRadii {
    // Half the adjustment fractions, for the top, right, bottom and left side in that order.
    double R1, R2, R3, R4;
};

TRadii Radii(const TGPExtPolygon& o)
{
    // Halving keeps opposite sides from crossing for fractions up to 1: at 1 both reach 0.5, the
    // middle of the box. The default of 20 percent arrives as 0.2 and gives 0.1.
    return {o.Fraction(1) / 2, o.Fraction(2) / 2, o.Fraction(3) / 2, o.Fraction(4) / 2};
}

// The corner shapes share their rebuilding applier; all four have the envelope on all sides.
void FinishCorners(TGPExtPolygon& o, TBorders borders)
{
    // Unlike FinishSides, this does not take the text rectangle from the borders.
    o.EnvelopeMode = 3;
    SetBorders(o, borders);
}

void Build2(TGPExtPolygon& o)
{
    // The points come from the outline's own method, called with false here and with true by the
    // applier in GeometricShapeEntry. Both calls have to yield the same eight parts, or the
    // borders set below no longer fit after a value has changed.
    o.ApplyRoundCorners(false);
    // The even parts 0, 2, 4 and 6 are the straight sides and the odd ones the corners. A corner
    // belongs to both sides it joins, so part 1 is in the top and in the right list, and part 7
    // closes the ring between left and top.
    FinishCorners(o, {{7, 0, 1}, {1, 2, 3}, {3, 4, 5}, {5, 6, 7}});
}

void Build3(TGPExtPolygon& o)
{
    o.ApplyRoundCornersTLBR(false);
    // Two adjustable corners leave six parts. Part 5 is the top left corner, shared by top and
    // left, and part 2 the bottom right one, shared by right and bottom.
    FinishCorners(o, {{5, 0}, {1, 2}, {2, 3}, {4, 5}});
}

void Build4(TGPExtPolygon& o)
{
    o.ApplyRoundCornersTRBL(false);
    // Mirrored against Build3: here part 1 is the top right corner, shared by top and right, and
    // part 4 the bottom left one, shared by bottom and left.
    FinishCorners(o, {{0, 1}, {1, 2}, {3, 4}, {4, 5}});
}

void Build5(TGPExtPolygon& o)
{
    o.ApplyConcaveCorners(false);
    // The same eight parts and sharing as in Build2; the two shapes differ in the corner form made
    // by the applier, not in their numbering.
    FinishCorners(o, {{7, 0, 1}, {1, 2, 3}, {3, 4, 5}, {5, 6, 7}});
}

// Shared end of the shapes with bent sides. The caller must have drawn the outline already,
// because the borders name its parts by index. The envelope mode has to agree with the lists: 1
// for top and bottom, 2 for right and left, 3 for all four.
void FinishSides(TGPExtPolygon& o, std::uint8_t envelope, TBorders borders)
{
    o.EnvelopeMode = envelope;
    SetBorders(o, borders);
    // Has to follow SetBorders, since the rectangle is derived from the borders just set.
    o.TextRectFromBorders();
}

void Build6(TGPExtPolygon& o)
{
    const auto [r1, r2, r3, r4] = Radii(o);
    // The corners stay in the corners of the box and the middles of the right and left sides move
    // inwards. With fractions of 0.2 they lie at (0.9, 0.5) and (0.1, 0.5). r1 and r3 have no
    // effect on this shape.
    TOutlinePen(o, 0, 0).L(1, 0).A(1 - r2, 0.5, 1, 1).L(0, 1).A(r4, 0.5, 0, 0);
    // Parts 0 and 2 are the straight top and bottom, so the envelope uses just the bent parts 1
    // and 3.
    FinishSides(o, 2, {{}, {1}, {}, {3}});
}

void Build7(TGPExtPolygon& o)
{
    const auto [r1, r2, r3, r4] = Radii(o);
    // Build6 turned by a quarter: the middles of top and bottom move inwards, to (0.5, 0.1) and
    // (0.5, 0.9) for fractions of 0.2, while r2 and r4 go unused.
    TOutlinePen(o, 0, 0).A(0.5, r1, 1, 0).L(1, 1).A(0.5, 1 - r3, 0, 1).L(0, 0);
    FinishSides(o, 1, {{0}, {}, {2}, {}});
}

void Build8(TGPExtPolygon& o)
{
    const auto [r1, r2, r3, r4] = Radii(o);
    // All four sides bend inwards, each by its own radius, between fixed corners. Since the pen
    // goes round clockwise from the top left, the part indices 0 to 3 match the border order top,
    // right, bottom, left directly.
    TOutlinePen(o, 0, 0).A(0.5, r1, 1, 0).A(1 - r2, 0.5, 1, 1).A(0.5, 1 - r3, 0, 1).A(r4, 0.5, 0, 0);
    FinishSides(o, 3, {{0}, {1}, {2}, {3}});
}

void Build9(TGPExtPolygon& o)
{
    const auto [r1, r2, r3, r4] = Radii(o);
    // The bulge comes from moving the corners in while the side middles stay on the box edge. With
    // fractions of 0.2 the top line runs from (0.1, 0) to (0.9, 0) and the right side passes (1,
    // 0.5). The outline thus never needs room outside the unit box.
    TOutlinePen(o, r4, 0).L(1 - r2, 0).A(1, 0.5, 1 - r2, 1).L(r4, 1).A(0, 0.5, r4, 0);
    // The parts keep the order of Build6, with the right side as 1 and the left as 3, although the
    // outline starts at (r4, 0) instead of the corner.
    FinishSides(o, 2, {{}, {1}, {}, {3}});
}

void Build10(TGPExtPolygon& o)
{
    const auto [r1, r2, r3, r4] = Radii(o);
    // Here the corners move vertically: for fractions of 0.2 the straight sides run from y = 0.1
    // to y = 0.9, and the curved ones touch the box at (0.5, 0) and (0.5, 1).
    TOutlinePen(o, 0, r1).A(0.5, 0, 1, r1).L(1, 1 - r3).A(0.5, 1, 0, 1 - r3).L(0, r1);
    FinishSides(o, 1, {{0}, {}, {2}, {}});
}

void Build11(TGPExtPolygon& o)
{
    const auto [r1, r2, r3, r4] = Radii(o);
    // Each corner is moved in by the radii of both sides meeting there: the top left one is (r4,
    // r1) and the bottom right one (1 - r2, 1 - r3). With a top fraction of 0.4 and the others at
    // 0.2, the upper corners are at y = 0.2 and the lower ones at y = 0.9.
    TOutlinePen(o, r4, r1).A(0.5, 0, 1 - r2, r1).A(1, 0.5, 1 - r2, 1 - r3).A(0.5, 1, r4, 1 - r3).A(0, 0.5, r4, r1);
    FinishSides(o, 3, {{0}, {1}, {2}, {3}});
}

// --- the lookup ------------------------------------------------------------------------------

constexpr int LastGeometricShape = 158;

// Where each number of the tables is described.
struct TShapeIndex {
    // One slot for each number from 0 to LastGeometricShape, null where the table has no such row.
    // The numbers serve as indices directly, so slot 0 stays empty.
    std::array<const TShapeRow*, LastGeometricShape + 1> Table{};
    std::array<const TPolygonRow*, LastGeometricShape + 1> Polygon{};
    std::array<const TStarShape*, LastGeometricShape + 1> Star{};
};

// Turns the three lists into lookups by number. They are filled on the first call and shared
// afterwards; C++ makes the initialisation of such a local static run once even with several
// threads.
const TShapeIndex& Index()
{
    static const TShapeIndex index = [] {
        // The pointers lead into the static vectors of the three table functions, which outlive
        // the calls, so returning the index by value is fine.
        TShapeIndex i;
        // Writing through operator[] is unchecked: a row numbered above 158 needs
        // LastGeometricShape raised first. If a number occurred twice in one table, the later row
        // would win.
        for (const auto& s : TableShapes())
            i.Table[size_t(s.Number)] = &s;
        for (const auto& s : PolygonShapes())
            i.Polygon[size_t(s.Number)] = &s;
        for (const auto& s : StarShapes())
            i.Star[size_t(s.Number)] = &s;
        return i;
    }();
    return index;
}

// The builder of a number of the tables.
template <int N>
void BuildListed(TGPExtPolygon& o)
{
    // The number is a template argument because a builder receives nothing but the outline; each
    // instantiation carries its own number.
    const TShapeIndex& index = Index();
    // A number stands in at most one of the three tables, so the order of the tests does not
    // affect the result. For a number in none of them, such as 126, the outline is left untouched.
    if (const TShapeRow* s = index.Table[N])
        BuildRow(*s, o);
    else if (const TPolygonRow* p = index.Polygon[N])
        BuildRow(*p, o);
    else if (const TStarShape* star = index.Star[N])
        BuildStarShape(*star, o);
}

// Expands the sequence 0, 1, 2 and so on into one BuildListed instantiation per number, so that
// element n is the builder of shape n.
template <size_t... N>
constexpr std::array<TOutlineBuilder, sizeof...(N)> ListedBuilders(std::index_sequence<N...>)
{
    return {&BuildListed<int(N)>...};
}

// Made at compile time and covering the whole range, including numbers without a row.
// GeometricShapeEntry asks IsListed before it hands one of these out.
constexpr std::array<TOutlineBuilder, LastGeometricShape + 1> Listed =
    ListedBuilders(std::make_index_sequence<LastGeometricShape + 1>());

// Does not check n itself; the caller must have limited it to 0 to LastGeometricShape.
bool IsListed(int n)
{
    const TShapeIndex& index = Index();
    return index.Table[size_t(n)] || index.Polygon[size_t(n)] || index.Star[size_t(n)];
}

} // namespace

// Gives the builder that makes the outline of shape n and, where the shape reacts to changed
// fractions, the applier that reshapes it. Shapes 1 to 11 are answered by the switch and the
// others through the tables; a number that is in neither gets an empty entry.
TShapeEntry GeometricShapeEntry(int n)
{
    switch (n) {
    // The rectangle has nothing to adjust, hence no applier.
    case 1: return {BuildShapeRectangle, nullptr, nullptr};
    // The lambdas here capture nothing, so they can be stored as plain function pointers.
    case 2: return {Build2, [](TGPExtPolygon& o) { o.ApplyRoundCorners(true); }, nullptr};
    case 3: return {Build3, [](TGPExtPolygon& o) { o.ApplyRoundCornersTLBR(true); }, nullptr};
    case 4: return {Build4, [](TGPExtPolygon& o) { o.ApplyRoundCornersTRBL(true); }, nullptr};
    case 5: return {Build5, [](TGPExtPolygon& o) { o.ApplyConcaveCorners(true); }, nullptr};
    // From here to case 11 the first build and the later change use separate code: Build6 draws
    // with the pen, and ApplyCurvedSidesLR changes the finished outline. A new form of such a side
    // has to be made in both places.
    case 6: return {Build6, [](TGPExtPolygon& o) { o.ApplyCurvedSidesLR(); }, nullptr};
    case 7: return {Build7, [](TGPExtPolygon& o) { o.ApplyCurvedSidesTB(); }, nullptr};
    case 8: return {Build8, [](TGPExtPolygon& o) { o.ApplyCurvedSides(); }, nullptr};
    case 9: return {Build9, [](TGPExtPolygon& o) { o.ApplyBulgedSidesLR(); }, nullptr};
    case 10: return {Build10, [](TGPExtPolygon& o) { o.ApplyBulgedSidesTB(); }, nullptr};
    case 11: return {Build11, [](TGPExtPolygon& o) { o.ApplyBulgedSides(); }, nullptr};
    default: break;
    }
    // The range test must stand before IsListed, which would otherwise index outside its arrays.
    // So 0, -1 and 159 stop at the comparisons, while 126 passes them and is turned away by
    // IsListed.
    if (n < 1 || n > LastGeometricShape || !IsListed(n))
        return {};
    // Remains null outside the two ranges below, for example for 100, for the bursts 127 and 128
    // and for the blunt stars and saw blades from 129 to 142.
    TOutlineApplier apply = nullptr;
    // The first range includes 16, although that shape comes from the table of parts and not from
    // PolygonShapes.
    if ((n >= 12 && n <= 18) || (n >= 143 && n <= 146))
        apply = [](TGPExtPolygon& o) { o.ApplyPolygonArcs(); };
    else if (n >= 113 && n <= 125)
        apply = [](TGPExtPolygon& o) { o.ApplyStarDepth(); };
    // The casts and the index are sound because n is between 12 and 158 by now: the switch took 1
    // to 11 and the test above the rest.
    return {Listed[size_t(n)], apply, nullptr};
}
