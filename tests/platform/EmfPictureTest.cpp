// Enhanced metafiles played by our own player: the records programs write, drawn into the
// 96-dpi picture and probed pixel by pixel.
#include "platform/gdiplus/GpMetafile.h"

#include "MetafileBytes.h"
#include "MetafileProbes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>
#include <vector>

using namespace MetafileBytes;
using namespace MetafileProbes;

namespace {

// Bit set in an object index to name a stock object instead of one the picture created. The cases
// combine it with 4 for the black brush, 5 for the null brush and 8 for the null pen.
constexpr std::uint32_t Stock = 0x80000000;

// One record selects pens, brushes and fonts alike; the object found at the index decides which
// selection changes. Selecting a pen therefore leaves the brush chosen before it in force.
QByteArray Select(std::uint32_t index)
{
    return EmfRecord(37, {index});
}
QByteArray NullPen()
{
    return Select(Stock | 8);
}
// Sets the background mode to transparent. Without this record the gaps of dashed lines and the
// cells behind text are filled with the background colour, so cases that probe for clear gaps need
// it first.
QByteArray Transparent()
{
    return EmfRecord(18, {1});
}

// A solid brush put at the index and selected.
QByteArray Brush(std::uint32_t index, std::uint32_t color)
{
    // The fields are the index, style 0 for solid, the colour and an unused hatch. RedFill puts
    // its brush at index 1, so cases that need a second object beside it use another index, such
    // as 2.
    return EmfRecord(39, {index, 0, color, 0}) + Select(index);
}

// A red brush and no outline.
QByteArray RedFill()
{
    return Brush(1, Rgb(255, 0, 0)) + NullPen();
}

// Negative coordinates pass through the unsigned cast as two's complement and are read back as
// signed numbers. The cases with the y axis pointing up rely on this, for example with a bottom of
// -132.
QByteArray Rect(int left, int top, int right, int bottom)
{
    return EmfRecord(43, {std::uint32_t(left), std::uint32_t(top), std::uint32_t(right), std::uint32_t(bottom)});
}

// A pen of the extended kind: style bits, width, colour, the user style's entries.
QByteArray ExtPen(std::uint32_t index, std::uint32_t style, std::uint32_t width, std::uint32_t color,
                  std::initializer_list<std::uint32_t> entries = {})
{
    // The four zeros after the index are the offsets and sizes of a pattern bitmap, which these
    // pens do not have. The last field must equal the number of entries appended below; it is 0
    // for pens without a user style.
    QByteArray body = DWords({index, 0, 0, 0, 0, style, width, 0, color, 0, std::uint32_t(entries.size())});
    for (std::uint32_t e : entries)
        PutDWord(body, e);
    return EmfRecordBody(95, body) + Select(index);
}

// Two records: 27 moves the current point, 54 draws from there to the end point and leaves the
// current point at that end. A further record 54 after a Line therefore continues the same figure,
// as the triangle in the path cases does.
QByteArray Line(int x0, int y0, int x1, int y1)
{
    return EmfRecord(27, {std::uint32_t(x0), std::uint32_t(y0)})
        + EmfRecord(54, {std::uint32_t(x1), std::uint32_t(y1)});
}

// Record 35 sets the world transform, record 36 combines the given matrix with the one in force.
// Only 36 carries a mode: in the cases below 1 resets, 2 applies the new matrix before the old one
// and 3 after it. For 35 the mode argument is ignored.
QByteArray Transform(std::uint32_t type, std::initializer_list<float> m, std::uint32_t mode = 4)
{
    QByteArray body;
    for (float v : m)
        PutDWord(body, FloatBits(v));
    if (type == 36)
        PutDWord(body, mode);
    return EmfRecordBody(type, body);
}

// Wraps the records into a complete metafile and has the player read it. With the default size and
// no mapping records, one logical unit is one pixel, so coordinates in records and in probes can
// be compared directly. Data that cannot be read still gives an object, whose status tells the
// failure.
std::unique_ptr<TGPMetafile> Play(const QByteArray& records, int width = 100, int height = 100)
{
    return TGPMetafile::FromData(Emf96(records, width, height));
}

// One small picture: the records to play and the pixels to look at afterwards, each with its
// position and the colour expected there. Clear stands for a pixel that nothing was drawn on.
struct TCase {
    const char* Name;
    QByteArray Records;
    std::vector<TProbe> Probes;
};

// Plays the cases one after the other, with the name of the case added to failure messages. A
// wrong status or width leaves this function at once, so the cases after it are not run; the
// probes mean nothing unless the picture is 100 pixels wide.
void ExpectCases(const std::vector<TCase>& cases)
{
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto metafile = Play(c.Records);
        ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
        ASSERT_EQ(metafile->GetWidth(), 100u);
        ExpectProbes(*metafile, c.Probes);
    }
}

} // namespace

TEST(EmfPicture, ShapesAndFills)
{
    // The record is 12 bytes long and has 0 bytes of data. With the four letters in front, the
    // comment holds 4 + 12 = 16 bytes, which is the size written before it in the case below.
    QByteArray comment; // an EMF+ record in a comment: passed over
    comment.append("EMF+");
    PutDWord(comment, 0x4008);
    PutDWord(comment, 12);
    PutDWord(comment, 0);
    // Pies and chords run counter-clockwise from the first radial point, (90, 50), to the second,
    // (50, 10), so the default pie is the upper right quarter and the clockwise one is the other
    // three. The pixel (60, 42) tells a pie from a chord: it lies between the centre and the
    // straight line joining the two points, which the chord leaves out. Region records give the
    // size of their data: a header of 32 bytes plus 16 per rectangle, hence 48 for one and 64 for
    // two.
    const std::vector<TCase> cases = {
        {"rectangle", RedFill() + Rect(10, 10, 90, 90), {{50, 50, Red}, {11, 88, Red}, {5, 5, Clear}, {93, 50, Clear}}},
        {"ellipse", RedFill() + EmfRecord(42, {10, 10, 90, 90}), {{50, 50, Red}, {13, 13, Clear}, {50, 12, Red}}},
        {"rounded rectangle",
         RedFill() + EmfRecord(44, {10, 10, 90, 90, 40, 40}),
         {{50, 50, Red}, {11, 11, Clear}, {50, 11, Red}, {11, 50, Red}}},
        {"polygon of 16-bit points",
         RedFill() + EmfPoly(86, {{10, 90}, {90, 90}, {50, 10}}),
         {{50, 80, Red}, {15, 20, Clear}, {85, 20, Clear}}},
        {"polygon of 32-bit points",
         RedFill() + EmfPoly(3, {{10, 90}, {90, 90}, {50, 10}}),
         {{50, 80, Red}, {15, 20, Clear}, {85, 20, Clear}}},
        {"two polygons",
         RedFill()
             + EmfPolyPoly(8, {{{10, 10}, {40, 10}, {40, 40}, {10, 40}}, {{60, 60}, {90, 60}, {90, 90}, {60, 90}}}),
         {{25, 25, Red}, {75, 75, Red}, {50, 50, Clear}}},
        {"overlap left empty by alternate filling",
         RedFill()
             + EmfPolyPoly(91, {{{10, 10}, {70, 10}, {70, 70}, {10, 70}}, {{30, 30}, {90, 30}, {90, 90}, {30, 90}}}),
         {{20, 20, Red}, {50, 50, Clear}, {80, 80, Red}}},
        {"overlap filled by winding filling",
         RedFill() + EmfRecord(19, {2})
             + EmfPolyPoly(91, {{{10, 10}, {70, 10}, {70, 70}, {10, 70}}, {{30, 30}, {90, 30}, {90, 90}, {30, 90}}}),
         {{20, 20, Red}, {50, 50, Red}, {80, 80, Red}}},
        {"pie from the right to the top",
         RedFill() + EmfRecord(47, {10, 10, 90, 90, 90, 50, 50, 10}),
         {{65, 35, Red}, {60, 42, Red}, {35, 35, Clear}, {65, 65, Clear}}},
        {"chord from the right to the top",
         RedFill() + EmfRecord(46, {10, 10, 90, 90, 90, 50, 50, 10}),
         {{80, 25, Red}, {60, 42, Clear}, {35, 35, Clear}}},
        {"clockwise pie",
         RedFill() + EmfRecord(57, {2}) + EmfRecord(47, {10, 10, 90, 90, 90, 50, 50, 10}),
         {{65, 35, Clear}, {35, 35, Red}, {35, 65, Red}, {65, 65, Red}}},
        {"black stock brush", Select(Stock | 4) + NullPen() + Rect(0, 0, 100, 100), {{50, 50, Black}}},
        {"null stock brush", Select(Stock | 5) + NullPen() + Rect(0, 0, 100, 100), {{50, 50, Clear}}},
        {"deleted brush: the next one in its place",
         Brush(1, Rgb(0, 0, 255)) + EmfRecord(40, {1}) + Brush(1, Rgb(255, 0, 0)) + NullPen() + Rect(0, 0, 100, 100),
         {{50, 50, Red}}},
        {"pixel", EmfRecord(15, {50, 50, Rgb(0, 255, 0)}), {{50, 50, Green}, {52, 50, Clear}, {50, 48, Clear}}},
        {"region filled with a brush object",
         Brush(2, Rgb(0, 0, 255)) + RedFill()
             + EmfRecordBody(71, DWords({0, 0, 0, 0, 64, 2}) + RegionData({{20, 20, 40, 40}, {60, 60, 80, 80}})),
         {{30, 30, Blue}, {70, 70, Blue}, {50, 50, Clear}}},
        {"region painted with the selected brush",
         RedFill() + EmfRecordBody(74, DWords({0, 0, 0, 0, 48}) + RegionData({{20, 20, 40, 40}})),
         {{30, 30, Red}, {50, 50, Clear}}},
        {"framed region",
         RedFill() + EmfRecordBody(72, DWords({0, 0, 0, 0, 48, Stock | 4, 5, 5}) + RegionData({{20, 20, 80, 80}})),
         {{22, 50, Black}, {77, 50, Black}, {50, 22, Black}, {50, 50, Clear}, {15, 50, Clear}}},
        {"brush copied by a bit-block copy without bitmap",
         RedFill() + EmfBlt(76, QRect(0, 0, 50, 100), 0x00F00021, std::nullopt),
         {{25, 50, Red}, {75, 50, Clear}}},
        {"blackness", EmfBlt(76, QRect(50, 0, 50, 100), 0x00000042, std::nullopt), {{75, 50, Black}, {25, 50, Clear}}},
        {"EMF+ comment passed over",
         EmfRecordBody(70, DWords({std::uint32_t(comment.size())}) + comment) + RedFill() + Rect(0, 0, 100, 100),
         {{50, 50, Red}}},
        {"path of lines filled",
         RedFill() + EmfRecord(59, {}) + Line(10, 10, 90, 10) + EmfRecord(54, {50, 90}) + EmfRecord(61, {})
             + EmfRecord(60, {}) + EmfRecord(62, {0, 0, 0, 0}),
         {{50, 30, Red}, {15, 80, Clear}, {85, 80, Clear}}},
        {"path of a poly-draw with a curve filled",
         RedFill() + EmfRecord(59, {})
             + EmfRecordBody(56,
                             DWords({0, 0, 0, 0, 5, 10, 90, 10, 10, 90, 10, 90, 90, 10, 90})
                                 + QByteArray("\x06\x04\x04\x04\x03", 5))
             + EmfRecord(60, {}) + EmfRecord(62, {0, 0, 0, 0}),
         {{50, 40, Red}, {50, 85, Red}, {12, 12, Clear}, {50, 95, Clear}}},
        {"ellipse of a path stroked and filled",
         RedFill() + EmfRecord(59, {}) + EmfRecord(42, {20, 20, 80, 80}) + EmfRecord(60, {})
             + EmfRecord(63, {0, 0, 0, 0}),
         {{50, 50, Red}, {22, 22, Clear}}},
        {"path aborted",
         RedFill() + EmfRecord(59, {}) + Rect(0, 0, 100, 100) + EmfRecord(68, {}) + EmfRecord(62, {0, 0, 0, 0}),
         {{50, 50, Clear}}},
    };
    // In the poly-draw case the type bytes are a move, three curve points and a line that closes
    // the figure. The curve runs from (10, 90) to (90, 90) and is pulled up by the control points
    // (10, 10) and (90, 10). At its middle it reaches y = (90 + 3 * 10 + 3 * 10 + 90) / 8 = 30, so
    // (50, 40) is filled, while the corner at (12, 12) stays clear.
    ExpectCases(cases);
}

TEST(EmfPicture, MappingAndWorldTransforms)
{
    // Worked sizes: in the high english mode a unit is a thousandth of an inch, so 250 by 500
    // units are 24 by 48 pixels. The window of 1000 by 1000 on a viewport of 100 by 50 gives 100
    // by 50 pixels when anisotropic; isotropic mapping takes the smaller scale for both axes and
    // gives 50 by 50. A window origin of -50 moves logical 0 to pixel 50.
    const std::vector<TCase> cases = {
        // 0.1 mm units, y up: 132 units are 49.9 pixels.
        {"low metric with the y axis up",
         RedFill() + EmfRecord(17, {2}) + Rect(0, 0, 132, -132),
         {{25, 25, Red}, {45, 45, Red}, {55, 25, Clear}, {25, 55, Clear}}},
        {"high english", RedFill() + EmfRecord(17, {5}) + Rect(0, 0, 250, -500), {{10, 40, Red}, {30, 10, Clear}}},
        {"anisotropic window onto the viewport",
         RedFill() + EmfRecord(17, {8}) + EmfRecord(9, {1000, 1000}) + EmfRecord(11, {100, 50})
             + Rect(0, 0, 1000, 1000),
         {{50, 25, Red}, {95, 45, Red}, {50, 75, Clear}}},
        {"isotropic keeps the aspect",
         RedFill() + EmfRecord(17, {7}) + EmfRecord(9, {1000, 1000}) + EmfRecord(11, {100, 50})
             + Rect(0, 0, 1000, 1000),
         {{25, 25, Red}, {75, 25, Clear}, {25, 75, Clear}}},
        {"extents ignored in the text mode",
         RedFill() + EmfRecord(9, {1000, 1000}) + EmfRecord(11, {10, 10}) + Rect(0, 0, 50, 50),
         {{25, 25, Red}, {75, 75, Clear}}},
        {"window origin",
         RedFill() + EmfRecord(10, {std::uint32_t(-50), std::uint32_t(-50)}) + Rect(0, 0, 50, 50),
         {{75, 75, Red}, {25, 25, Clear}}},
        {"viewport origin", RedFill() + EmfRecord(12, {50, 0}) + Rect(0, 0, 50, 100), {{75, 50, Red}, {25, 50, Clear}}},
        {"viewport extent halved",
         RedFill() + EmfRecord(17, {8}) + EmfRecord(9, {100, 100}) + EmfRecord(11, {100, 100})
             + EmfRecord(31, {1, 2, 1, 2}) + Rect(0, 0, 100, 100),
         {{25, 25, Red}, {75, 25, Clear}, {25, 75, Clear}}},
        {"world transform scales",
         RedFill() + Transform(35, {2, 0, 0, 2, 0, 0}) + Rect(0, 0, 25, 25),
         {{45, 45, Red}, {55, 55, Clear}}},
        {"world transform turns a quarter",
         RedFill() + Transform(35, {0, 1, -1, 0, 100, 0}) + Rect(0, 0, 100, 30),
         {{85, 50, Red}, {50, 15, Clear}, {50, 50, Clear}}},
        {"translation before the scale",
         RedFill() + Transform(35, {2, 0, 0, 2, 0, 0}) + Transform(36, {1, 0, 0, 1, 10, 0}, 2) + Rect(0, 0, 10, 10),
         {{30, 10, Red}, {10, 10, Clear}}},
        {"translation after the scale",
         RedFill() + Transform(35, {2, 0, 0, 2, 0, 0}) + Transform(36, {1, 0, 0, 1, 10, 0}, 3) + Rect(0, 0, 10, 10),
         {{15, 10, Red}, {35, 10, Clear}}},
        {"world transform reset",
         RedFill() + Transform(35, {2, 0, 0, 2, 0, 0}) + Transform(36, {0, 0, 0, 0, 0, 0}, 1) + Rect(0, 0, 25, 25),
         {{20, 20, Red}, {35, 35, Clear}}},
        {"clip rectangle in logical units",
         RedFill() + EmfRecord(17, {8}) + EmfRecord(9, {10, 10}) + EmfRecord(11, {100, 100})
             + EmfRecord(30, {0, 0, 5, 10}) + Rect(0, 0, 10, 10),
         {{25, 50, Red}, {75, 50, Clear}}},
        {"clip path of an ellipse",
         RedFill() + EmfRecord(59, {}) + EmfRecord(42, {0, 0, 100, 100}) + EmfRecord(60, {}) + EmfRecord(67, {1})
             + Rect(0, 0, 100, 100),
         {{50, 50, Red}, {50, 3, Red}, {5, 5, Clear}, {95, 95, Clear}}},
        {"clip regions united",
         RedFill() + EmfClipRegion(5, {{0, 0, 30, 30}}) + EmfClipRegion(2, {{70, 70, 100, 100}}) + Rect(0, 0, 100, 100),
         {{15, 15, Red}, {85, 85, Red}, {50, 50, Clear}}},
        {"clip regions exclusive",
         RedFill() + EmfClipRegion(5, {{0, 0, 60, 60}}) + EmfClipRegion(3, {{40, 40, 100, 100}}) + Rect(0, 0, 100, 100),
         {{20, 20, Red}, {80, 80, Red}, {50, 50, Clear}, {80, 20, Clear}}},
        {"clip region taken away",
         RedFill() + EmfClipRegion(5, {{0, 0, 60, 60}}) + EmfClipRegion(4, {{40, 40, 100, 100}}) + Rect(0, 0, 100, 100),
         {{20, 20, Red}, {50, 50, Clear}, {80, 80, Clear}}},
        {"clip region removed",
         RedFill() + EmfClipRegion(5, {{0, 0, 10, 10}}) + EmfClipRegion(5, {}) + Rect(0, 0, 100, 100),
         {{50, 50, Red}}},
        {"meta region stays through a new clip",
         RedFill() + EmfRecord(30, {0, 0, 50, 100}) + EmfRecord(28, {}) + EmfClipRegion(5, {{0, 0, 100, 50}})
             + Rect(0, 0, 100, 100),
         {{25, 25, Red}, {75, 25, Clear}, {25, 75, Clear}}},
    };
    // The order of matrices shows in the translation cases. Units 0 to 10, moved by 10 and then
    // doubled, cover pixels 20 to 40; doubled first and then moved, they cover 10 to 30. In the
    // quarter turn x becomes 100 - y and y becomes x, so a strip 30 high along the top ends up in
    // the columns 70 to 100. For clip regions, mode 5 replaces the clip, and with no region given
    // removes it; 2 unites, 3 keeps what lies in one of the two, 4 subtracts.
    ExpectCases(cases);
}

TEST(EmfPicture, Pens)
{
    // Bits of the extended pen's style. Round ends have no bit of their own: they are what a
    // geometric pen gets without flat or square. The lowest digit is the line style, 1 for dashes
    // and 7 for the user's own entries.
    const std::uint32_t geometric = 0x10000, flat = 0x200, square = 0x100;
    // Cases that draw a rectangle with a pen select the null brush first, because a filled inside
    // would hide how far the outline reaches. The 20-unit outline covers pixels 0 to 20 when kept
    // inside the frame and 0 to 10 when centred on the edge, where the other half falls outside
    // the picture; the probe at 15 tells the two apart.
    const std::vector<TCase> cases = {
        // Dashes of 18 pixels and gaps of 6, from the line's start.
        {"dashed pixel pen, clear gaps",
         Transparent() + EmfRecord(38, {1, 1, 0, 0, Rgb(255, 0, 0)}) + Select(1) + Line(0, 50, 100, 50),
         {{9, 50, Red}, {21, 50, Clear}, {30, 50, Red}, {9, 48, Clear}}},
        {"dashed pixel pen, gaps in the background colour",
         EmfRecord(25, {Rgb(255, 255, 0)}) + EmfRecord(38, {1, 1, 0, 0, Rgb(255, 0, 0)}) + Select(1)
             + Line(0, 50, 100, 50),
         {{9, 50, Red}, {21, 50, Yellow}}},
        {"null pen", EmfRecord(38, {1, 5, 1, 0, Rgb(255, 0, 0)}) + Select(1) + Line(0, 50, 100, 50), {{50, 50, Clear}}},
        {"wide plain pen with a dash style draws solid",
         Transparent() + EmfRecord(38, {1, 1, 10, 0, Rgb(255, 0, 0)}) + Select(1) + Line(0, 50, 100, 50),
         {{21, 50, Red}, {50, 46, Red}, {50, 40, Clear}}},
        {"10-unit pen with flat ends",
         ExtPen(1, geometric | flat, 10, Rgb(255, 0, 0)) + Line(10, 50, 90, 50),
         {{50, 47, Red}, {50, 53, Red}, {50, 58, Clear}, {12, 50, Red}, {7, 50, Clear}, {93, 50, Clear}}},
        {"10-unit pen with round ends",
         ExtPen(1, geometric, 10, Rgb(255, 0, 0)) + Line(10, 50, 90, 50),
         {{7, 50, Red}, {93, 50, Red}, {6, 45, Clear}}},
        {"10-unit pen with square ends",
         ExtPen(1, geometric | square, 10, Rgb(255, 0, 0)) + Line(10, 50, 90, 50),
         {{7, 47, Red}, {93, 53, Red}, {2, 50, Clear}}},
        {"geometric dashes in widths",
         Transparent() + ExtPen(1, geometric | flat | 1, 10, Rgb(255, 0, 0)) + Line(0, 50, 100, 50),
         {{15, 50, Red}, {35, 50, Clear}, {45, 50, Red}}},
        {"user style",
         Transparent() + ExtPen(1, 7, 1, Rgb(255, 0, 0), {5, 15}) + Line(0, 50, 100, 50),
         {{2, 50, Red}, {10, 50, Clear}, {22, 50, Red}}},
        {"inside frame",
         Select(Stock | 5) + EmfRecord(38, {1, 6, 20, 0, Rgb(255, 0, 0)}) + Select(1) + Rect(0, 0, 100, 100),
         {{5, 50, Red}, {15, 50, Red}, {25, 50, Clear}}},
        {"centred on the outline",
         Select(Stock | 5) + EmfRecord(38, {1, 0, 20, 0, Rgb(255, 0, 0)}) + Select(1) + Rect(0, 0, 100, 100),
         {{5, 50, Red}, {15, 50, Clear}}},
        {"path stroked",
         ExtPen(1, geometric | flat, 10, Rgb(255, 0, 0)) + EmfRecord(59, {}) + Line(10, 50, 90, 50) + EmfRecord(60, {})
             + EmfRecord(64, {0, 0, 0, 0}),
         {{50, 47, Red}, {50, 58, Clear}, {7, 50, Clear}}},
        {"path widened and filled",
         RedFill() + ExtPen(2, geometric | flat, 10, Rgb(0, 0, 255)) + EmfRecord(59, {}) + Line(10, 50, 90, 50)
             + EmfRecord(60, {}) + EmfRecord(66, {}) + EmfRecord(62, {0, 0, 0, 0}),
         {{50, 47, Red}, {50, 58, Clear}}},
        {"lines in pixel middles",
         EmfRecord(38, {1, 0, 1, 0, Rgb(255, 0, 0)}) + Select(1) + Line(0, 50, 100, 50),
         {{50, 50, Red}, {50, 49, Clear}, {50, 51, Clear}}},
        // Dashes of a thousandth of a pixel, 50,000 along the line: drawn solid, not dash by dash
        // (which takes long and leaves nothing to see).
        {"dashes too fine to draw",
         Transparent() + Transform(35, {0.001f, 0, 0, 0.001f, 0, 0})
             + ExtPen(1, geometric | flat | 7, 1000, Rgb(255, 0, 0), {1, 1}) + Line(0, 50000, 100000, 50000),
         {{10, 50, Red}, {11, 50, Red}, {50, 50, Red}, {51, 50, Red}, {50, 48, Clear}}},
        {"pen wider than any picture",
         ExtPen(1, geometric | flat, 0x7FFFFFFF, Rgb(255, 0, 0)) + Line(-10, 50, 110, 50),
         {{5, 5, Red}, {95, 95, Red}, {50, 50, Red}}},
    };
    // Dash lengths depend on the kind of pen. The geometric dash is three widths long with a gap
    // of one: at width 10 it is drawn from 0 to 30, open to 40 and drawn again from there, which
    // the probes at 15, 35 and 45 check. The user style of 5 and 15 repeats every 20 pixels, so 2
    // and 22 are inked and 10 is not. Round and square ends add half the width, so a line from 10
    // starts at pixel 5.
    ExpectCases(cases);
}

TEST(EmfPicture, Bitmaps)
{
    // 2 x 2: blue, white over red, green.
    const TDib dib = Dib(2, 2, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00});
    // One colour throughout, so that an unstretched copy shows its size: 4 pixels from (10, 10)
    // reach to 13, and (15, 15) stays clear.
    const TDib solid = Dib(4, 4, std::vector<QRgb>(16, 0xFFFF0000));
    // Red with full alpha, then nothing; premultiplied.
    const TDib alpha = Dib(2, 1, {0xFFFF0000, 0x00000000}, 32);
    // Its white pixel is the one the transparent-colour copy must leave out, so the blue behind it
    // shows.
    const TDib keyed = Dib(2, 1, {0xFFFF0000, 0xFFFFFFFF});
    // One string per row and one digit per pixel: a checkerboard of 2 by 2, which a pattern brush
    // repeats every two pixels. Pixels whose x and y are both even therefore show a 1 bit, such as
    // (0, 0) and (50, 50).
    const TDib mono = MonoDib({"10", "01"});
    // A blue ground for the copies that mix with what is already there. ANDed with it, white and
    // blue pixels give blue and red gives black. A red at opacity 0x80 gives 0x80 parts of red and
    // leaves 0x7F of the blue.
    const QByteArray blueBackground = Brush(9, Rgb(0, 0, 255)) + NullPen() + Rect(0, 0, 100, 100);
    // Offsets to a bitmap's header and pixels count from the start of the record, including its 8
    // bytes of type and size. The copy to the device has 17 fixed fields, so its bitmap starts at
    // 8 + 17 * 4 = 76; the pattern brushes have 6, so theirs starts at 8 + 6 * 4 = 32. Adding a
    // field to one of these records moves both offsets.
    const std::vector<TCase> cases = {
        {"stretched over the frame",
         EmfStretchDib(dib, QRect(0, 0, 100, 100), QRect(0, 0, 2, 2)),
         {{25, 25, Blue}, {75, 25, White}, {25, 75, Red}, {75, 75, Green}}},
        {"a source rectangle counted from the bottom",
         EmfStretchDib(dib, QRect(0, 0, 100, 100), QRect(1, 0, 1, 1)),
         {{25, 25, Green}, {75, 75, Green}}},
        {"mirrored",
         EmfStretchDib(dib, QRect(100, 0, -100, 100), QRect(0, 0, 2, 2)),
         {{25, 25, White}, {75, 25, Blue}, {25, 75, Green}}},
        {"copied unstretched",
         EmfBlt(76, QRect(10, 10, 4, 4), 0x00CC0020, solid),
         {{11, 11, Red}, {13, 13, Red}, {15, 15, Clear}, {9, 9, Clear}}},
        {"copied stretched", EmfBlt(77, QRect(0, 0, 100, 100), 0x00CC0020, dib), {{25, 25, Blue}, {75, 75, Green}}},
        {"AND mask keeps the dark",
         blueBackground + EmfBlt(77, QRect(0, 0, 100, 100), 0x008800C6, dib),
         {{25, 25, Blue}, {75, 25, Blue}, {25, 75, Black}}},
        {"half transparent",
         blueBackground + EmfBlt(114, QRect(0, 0, 100, 100), 0x00800000, solid),
         {{50, 50, 0xFF80007F}}},
        {"alpha of its own",
         blueBackground + EmfBlt(114, QRect(0, 0, 100, 100), 0x01FF0000, alpha),
         {{25, 50, Red}, {75, 50, Blue}}},
        {"transparent colour",
         blueBackground + EmfBlt(116, QRect(0, 0, 100, 100), Rgb(255, 255, 255), keyed),
         {{25, 50, Red}, {75, 50, Blue}}},
        {"to the device",
         EmfRecordBody(80,
                       DWords({0, 0, 0, 0, 20, 20, 0, 0, 2, 2, 76, std::uint32_t(dib.Info.size()),
                               76 + std::uint32_t(dib.Info.size()), std::uint32_t(dib.Bits.size()), 0, 0, 2})
                           + dib.Info + dib.Bits),
         {{20, 20, Blue}, {21, 21, Green}, {23, 23, Clear}}},
        // Monochrome: 1 bits in the background colour, 0 bits in the text colour.
        {"monochrome pattern brush",
         EmfRecord(25, {Rgb(255, 255, 0)}) + EmfRecord(24, {Rgb(0, 0, 255)})
             + EmfRecordBody(93,
                             DWords({3, 2, 32, std::uint32_t(mono.Info.size()), 32 + std::uint32_t(mono.Info.size()),
                                     std::uint32_t(mono.Bits.size())})
                                 + mono.Info + mono.Bits)
             + Select(3) + NullPen() + Rect(0, 0, 100, 100),
         {{0, 0, Yellow}, {1, 0, Blue}, {0, 1, Blue}, {1, 1, Yellow}, {50, 50, Yellow}, {51, 50, Blue}}},
        {"bitmap pattern brush",
         EmfRecordBody(94,
                       DWords({3, 0, 32, std::uint32_t(dib.Info.size()), 32 + std::uint32_t(dib.Info.size()),
                               std::uint32_t(dib.Bits.size())})
                           + dib.Info + dib.Bits)
             + Select(3) + NullPen() + Rect(0, 0, 100, 100),
         {{0, 0, Blue}, {1, 0, White}, {0, 1, Red}, {1, 1, Green}, {50, 50, Blue}, {51, 51, Green}}},
    };
    // Source rectangles of the stretching record count their rows from the bottom, so the single
    // pixel at (1, 0) is the lower right one, green. A negative width of the target swaps left and
    // right.
    ExpectCases(cases);
}

TEST(EmfPicture, TextStandsWhereItsAlignmentAndAdvancesSay)
{
    // "HH", an em of 40 units, at (50, 50), transparent background mode.
    const QByteArray setup = Transparent() + EmfFont(1, -40) + Select(1);
    // Right and Below say on which side of the reference point (50, 50) the ink must lie. They are
    // the opposite of the alignment's name: text aligned left stands to the right of the point.
    // The alignment value adds up its parts, so 10 is right (2) plus bottom (8).
    struct TAlign {
        const char* Name;
        std::uint32_t Align;
        bool Right, Below;
    };
    for (const TAlign& c : {TAlign{"left, top", 0, true, true}, TAlign{"right, top", 2, false, true},
                            TAlign{"left, base line", 24, true, false}, TAlign{"right, bottom", 10, false, false}}) {
        SCOPED_TRACE(c.Name);
        const auto metafile = Play(setup + EmfRecord(22, {c.Align}) + EmfText(50, 50, "HH"));
        ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
        ExpectInkSides(*metafile, c.Right, c.Below);
    }
    // Advances place each character: "II" 60 units apart leaves the middle empty.
    const auto spaced = Play(setup + EmfRecord(22, {24}) + EmfText(10, 60, "II", 0, {0, 0, 0, 0}, {60, 10}));
    ASSERT_EQ(spaced->GetLastStatus(), TStatus::Ok);
    EXPECT_GT(Ink(*spaced, 8, 20, 22, 62), 40);
    EXPECT_GT(Ink(*spaced, 68, 20, 82, 62), 40);
    EXPECT_EQ(Ink(*spaced, 26, 0, 66, 100), 0);
}

TEST(EmfPicture, TextBackgroundsClipsTurnsAndPaths)
{
    // The mode is left at its default, opaque, so the text alone must bring out the yellow
    // background. The pictures below that test something else add Transparent() after it.
    const QByteArray font = EmfFont(1, -40) + Select(1) + EmfRecord(25, {Rgb(255, 255, 0)});
    // The opaque mode fills the characters' cells with the background colour.
    const auto opaque = Play(font + EmfText(10, 10, "HH"));
    ExpectProbes(*opaque, {{12, 12, Yellow}, {12, 80, Clear}});
    // The opaque option fills its rectangle, whatever the mode.
    const auto rect = Play(font + Transparent() + EmfText(10, 10, "HH", 2, {0, 60, 100, 100}));
    ExpectProbes(*rect, {{50, 80, Yellow}, {12, 12, Clear}});
    // The clipped option keeps the text within its rectangle.
    const auto clipped = Play(font + Transparent() + EmfText(10, 10, "HHHH", 4, {0, 0, 40, 100}));
    EXPECT_GT(Ink(*clipped, 0, 0, 40, 100), 100);
    EXPECT_EQ(Ink(*clipped, 41, 0, 100, 100), 0);
    // Glyph numbers of a font that is not here draw nothing.
    const auto glyphs = Play(font + Transparent() + EmfText(10, 10, "HH", 0x10));
    EXPECT_EQ(Ink(*glyphs, 0, 0, 100, 100), 0);
    // Turned a quarter counter-clockwise: from the base line point upwards, the letters to its left.
    const auto turned =
        Play(Transparent() + EmfFont(1, -30, 400, 900) + Select(1) + EmfRecord(22, {24}) + EmfText(60, 95, "HHH"));
    EXPECT_GT(Ink(*turned, 25, 20, 60, 95), 150);
    EXPECT_EQ(Ink(*turned, 62, 0, 100, 100), 0);
    EXPECT_EQ(Ink(*turned, 0, 97, 100, 100), 0);
    // With the y axis up the letters still stand upright: above their base line.
    const auto upright = Play(Transparent() + EmfRecord(17, {2}) + EmfFont(1, -100) + Select(1) + EmfRecord(22, {24})
                              + EmfText(30, -138, "HH"));
    EXPECT_GT(Ink(*upright, 0, 0, 100, 52), 100);
    EXPECT_EQ(Ink(*upright, 0, 54, 100, 100), 0);
    // Text in a path: its outlines filled with the brush.
    const auto outlined =
        Play(Brush(2, Rgb(0, 0, 255)) + NullPen() + Transparent() + EmfFont(1, -60, 700) + Select(1) + EmfRecord(59, {})
             + EmfText(10, 10, "HH") + EmfRecord(60, {}) + EmfRecord(62, {0, 0, 0, 0}));
    // Text drawn directly takes the text colour, black here, while the outlines of a path take the
    // brush. Black pixels would mean that the letters were drawn at once instead of going into the
    // path.
    int blue = 0, black = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            blue += TestSupport::ColorNear(At(*outlined, x, y), Blue, 8);
            black += TestSupport::ColorNear(At(*outlined, x, y), Black, 60);
        }
    EXPECT_GT(blue, 200);
    EXPECT_EQ(black, 0);
}

// The player's text takes a character its face lacks from an installed face that has it, drawn
// and in a path alike: the star and the ideograph in Liberation Sans draw as they draw in
// DejaVu Sans and Symbola (their places may differ with the line metrics), not as an empty box.
TEST(EmfPicture, TextTakesCharactersTheFaceLacksFromAFaceThatHasThem)
{
    // The drawn pixels (alpha above half) cut to their box.
    auto inkCut = [](const TGPImage& image) {
        QRect box;
        for (int y = 0; y < int(image.GetHeight()); ++y)
            for (int x = 0; x < int(image.GetWidth()); ++x)
                if ((TestSupport::PixelAt(image.Image(), x, y) >> 24) > 128)
                    box |= QRect(x, y, 1, 1);
        // A new image has undefined pixels, so the loops below must set every one, the empty ones
        // as well. Without ink the box is empty and the image has width 0, which the size checks
        // further down report.
        QImage cut(box.size(), QImage::Format_Mono);
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                cut.setPixel(x, y, (TestSupport::PixelAt(image.Image(), box.x() + x, box.y() + y) >> 24) > 128);
        return cut;
    };
    const struct {
        QChar Char;
        const char* Face;
    } cases[] = {{QChar(0x2605), "DejaVu Sans"}, {QChar(0x4E2D), "Symbola"}};
    for (const auto& c : cases)
        for (const bool inPath : {false, true}) {
            SCOPED_TRACE(QString(c.Char).toStdString() + (inPath ? " in a path" : ""));
            // Plays the same character with the same size and place, so that the face is the one
            // thing that differs between two pictures. In a path the records that build the text
            // are enclosed by begin and end, then filled with the blue brush.
            auto picture = [&](const QString& face) {
                const QByteArray text =
                    EmfFont(1, -70, 400, 0, face) + Select(1) + EmfRecord(22, {24}) + EmfText(15, 85, QString(c.Char));
                return Play(
                    Brush(2, Rgb(0, 0, 255)) + NullPen() + Transparent()
                    + (inPath ? EmfRecord(59, {}) + text + EmfRecord(60, {}) + EmfRecord(62, {0, 0, 0, 0}) : text));
            };
            const QImage lacking = inkCut(*picture(QStringLiteral("Liberation Sans")));
            const QImage having = inkCut(*picture(QString::fromUtf8(c.Face)));
            // Makes sure that the reference face itself drew the character at a real size;
            // otherwise two empty pictures would count as equal. An em of 70 units leaves ample
            // room above 20 pixels.
            ASSERT_GT(having.width(), 20);
            // Placed at other fractions of a pixel, the two may differ by a pixel at the edges:
            // an inked pixel of either counts as missed without ink within a pixel in the other.
            EXPECT_LE(std::abs(lacking.width() - having.width()), 2);
            EXPECT_LE(std::abs(lacking.height() - having.height()), 2);
            // Looks at the pixel and its eight neighbours. The bounds check is needed because the
            // two cut images may differ in size and because neighbours of an edge pixel lie
            // outside.
            auto inkNear = [](const QImage& image, int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (image.valid(x + dx, y + dy) && image.pixelIndex(x + dx, y + dy))
                            return true;
                return false;
            };
            // Ink is compared in both directions: strokes of the reference that the other picture
            // lacks, and strokes the other has beyond it. The second pass is what would catch an
            // additional outline, such as a box around the character.
            int missed = 0, ink = 0;
            for (int y = 0; y < having.height(); ++y)
                for (int x = 0; x < having.width(); ++x)
                    if (having.pixelIndex(x, y)) {
                        ++ink;
                        missed += !inkNear(lacking, x, y);
                    }
            for (int y = 0; y < lacking.height(); ++y)
                for (int x = 0; x < lacking.width(); ++x)
                    missed += lacking.pixelIndex(x, y) && !inkNear(having, x, y);
            // The allowance grows with the character: at 1000 inked pixels 1000 / 50 = 20, so up
            // to 19 may be missed. The lower limit on the ink keeps this allowance from shrinking
            // to next to nothing.
            EXPECT_GT(ink, 300);
            EXPECT_LT(missed, ink / 50) << missed << " of " << ink;
        }
}

TEST(EmfPicture, VectorsStayWithinTheFrame)
{
    // The recorded picture itself, drawn without any clip of its drawer, stops at the frame.
    const auto metafile = Play(RedFill() + Rect(-500, -500, 600, 600));
    ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
    ASSERT_NE(metafile->Vector(), nullptr);
    // The target is larger than the picture, which is drawn with its corner at (100, 100). The
    // frame covers 100 to 200 in both directions: (150, 150) lies inside, (95, 150) left of it and
    // (205, 205) beyond its lower right corner.
    QImage target(300, 300, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        // The inner block ends the painter before the target's pixels are read.
        QPainter painter(&target);
        painter.translate(100, 100);
        painter.drawPicture(0, 0, *metafile->Vector());
    }
    EXPECT_EQ(TestSupport::PixelAt(target, 150, 150), Red);
    EXPECT_EQ(TestSupport::PixelAt(target, 95, 150), White);
    EXPECT_EQ(TestSupport::PixelAt(target, 205, 205), White);
}

TEST(EmfPicture, HostileRecordsGiveAStatusAndDrawWhatIsSound)
{
    // Each damaged record follows a red left half; the picture reads (or fails as said) and
    // keeps what the sound records drew. "Stops" cases end the records: a blue right half
    // after them must not be drawn.
    const QByteArray before = RedFill() + Rect(0, 0, 50, 100);
    // This half is the proof that reading went on. It must come out blue in its usual place, so a
    // damaged record may neither end the picture nor leave a transform, mapping or clip behind
    // that moves or hides what follows.
    const QByteArray after = Brush(2, Rgb(0, 0, 255)) + Rect(50, 0, 100, 100);
    // Green is expected at no probe, so a damaged bitmap drawn over the left half after all would
    // show there.
    const TDib dib = Dib(2, 2, std::vector<QRgb>(4, 0xFF00FF00));
    // In the bitmap header, width and height are the two numbers from byte 4 on, and the number of
    // colours in the table starts at byte 32. The claimed 60000 * 60000 pixels no longer fit a
    // signed 32-bit number.
    QByteArray hugeDib = dib.Info;
    hugeDib.replace(4, 8, DWords({60000, 60000})); // claims 3.6 billion pixels, holds four
    QByteArray badTable = dib.Info;
    badTable.replace(32, 4, DWords({200})); // 200 colours that are not there
    // Stops is true for records whose own size is unusable. The start of the next record is found
    // by that size, so nothing behind such a record can be reached.
    struct THostile {
        const char* Name;
        QByteArray Record;
        bool Stops = false;
    };
    // Several numbers come out small again when computed in 32 bits, so bounds must be checked in
    // a wider type or by subtraction. 0x40000000 counts of 4 bytes make 0; an offset of 0xFFFFFFF8
    // plus two advances of 4 bytes makes 0; a bitmap header of 40 bytes at 0xFFFFFFF0 would end at
    // 24. The map mode case ends by returning to mode 1, since its mode 8 is valid and would
    // otherwise still apply to the blue half.
    const std::vector<THostile> cases = {
        {"polygon count past the record", EmfRecord(3, {0, 0, 0, 0, 0xFFFFFFFF, 1, 2, 3, 4})},
        {"polygon without points", EmfRecord(86, {0, 0, 0, 0, 0})},
        {"group counts beyond the points", EmfRecord(8, {0, 0, 0, 0, 2, 3, 2, 0xFFFFFFF0, 1, 1, 2, 2, 3, 3})},
        {"group number past the record", EmfRecord(8, {0, 0, 0, 0, 0x40000000, 3, 1, 1, 1})},
        {"poly-draw types missing", EmfRecord(56, {0, 0, 0, 0, 3, 1, 1, 2, 2, 3, 3})},
        {"poly-draw with a wrong type",
         EmfRecordBody(56, DWords({0, 0, 0, 0, 2, 1, 1, 2, 2}) + QByteArray("\x06\x09", 2))},
        {"region count past its data",
         EmfRecordBody(75, DWords({48, 5}) + DWords({32, 1, 0x10000000, 0, 0, 0, 0, 0}) + DWords({0, 0, 1, 1}))},
        {"region data longer than the record", EmfRecordBody(75, DWords({4000, 1}) + RegionData({{0, 0, 10, 10}}))},
        {"region of a wrong header",
         EmfRecordBody(75, DWords({48, 1}) + DWords({31, 1, 1, 0, 0, 0, 0, 0, 0, 0, 9, 9}))},
        {"text longer than the record",
         EmfRecordBody(84, DWords({0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFFF, 76, 0, 0, 0, 0, 0, 0}))},
        {"text offset outside",
         EmfRecordBody(84, DWords({0, 0, 0, 0, 1, 0, 0, 10, 10, 2, 0xFFFFFFF0, 0, 0, 0, 0, 0, 0, 0}))},
        {"advances outside",
         EmfRecordBody(84, DWords({0, 0, 0, 0, 1, 0, 0, 10, 10, 2, 76, 0, 0, 0, 0, 0, 0xFFFFFFF8, 0x00480048}))},
        {"poly-text count past the record", EmfRecord(97, {0, 0, 0, 0, 1, 0, 0, 0xFFFFFFFF})},
        {"bitmap header outside",
         EmfRecordBody(81, DWords({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0xFFFFFFF0, 40, 80, 16, 0, 0x00CC0020, 100, 100}))},
        {"bitmap claiming a giant picture",
         EmfStretchDib(TDib{hugeDib, dib.Bits}, QRect(0, 0, 100, 100), QRect(0, 0, 2, 2))},
        {"bitmap with a colour table that is not there",
         EmfStretchDib(TDib{badTable, dib.Bits}, QRect(0, 0, 100, 100), QRect(0, 0, 2, 2))},
        {"bitmap source row at the end of the numbers",
         EmfStretchDib(dib, QRect(0, 0, 0, 0), QRect(0, std::numeric_limits<int>::min(), 2, 2))},
        {"bitmap rows cut short",
         EmfStretchDib(TDib{dib.Info, dib.Bits.left(6)}, QRect(0, 0, 100, 100), QRect(0, 0, 2, 2))},
        {"copy with its bitmap outside",
         EmfRecord(76, {0, 0, 0, 0, 0, 0, 10, 10, 0x00CC0020, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4000, 40, 4040, 16})},
        {"objects at absurd indices",
         EmfRecord(39, {0xFFFFFFFF, 0, 0, 0}) + EmfRecord(39, {0x7FFFFFFF, 0, 0, 0}) + Select(0x7FFFFFFF)
             + Select(Stock | 0x7FFFFFF) + EmfRecord(40, {0xFFFFFFFF})},
        {"pen with style entries past the record",
         EmfRecord(95, {1, 0, 0, 0, 0, 7, 1, 0, 0, 0, 0xFFFFFFFF, 5}) + Select(1)},
        {"world transform not a number", Transform(35, {NAN, 0, 0, 1, 0, 0})},
        {"world transform beyond any size",
         Transform(35, {1e30f, 0, 0, 1e30f, 0, 0}) + Transform(36, {1, 0, 0, 1, 0, 0}, 99)},
        {"restore of states never saved", EmfRecord(34, {0x80000000}) + EmfRecord(34, {5}) + EmfRecord(34, {0})},
        {"map mode and extents out of range",
         EmfRecord(17, {99}) + EmfRecord(17, {8}) + EmfRecord(9, {0, 0}) + EmfRecord(31, {1, 0, 1, 0})
             + EmfRecord(17, {1})},
        {"a font without its face", EmfRecord(82, {1, 0xFFFFFFF0})},
        {"record of size 0", EmfRecord(43, {}).left(4) + DWords({0}), true},
        {"record size not in whole double words", DWords({43, 26, 0, 0, 100, 100}) + QByteArray(2, '\0'), true},
        {"record longer than the file", DWords({43, 0x7FFFFFF0, 0, 0, 100, 100}), true},
    };
    for (const THostile& c : cases) {
        // Names the damaged record in failure messages, as all the cases share the same probes.
        SCOPED_TRACE(c.Name);
        const auto metafile = Play(before + c.Record + after);
        // Even a picture cut off at a damaged record reports Ok: what was read before it counts,
        // and the left half must be there in either case.
        ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
        ASSERT_EQ(metafile->GetWidth(), 100u);
        ExpectProbes(*metafile, {{25, 50, Red}, {75, 50, c.Stops ? Clear : Blue}});
    }
    // Many saved states: the count is bounded, and restoring them all works.
    QByteArray saves;
    for (int i = 0; i < 5000; ++i)
        saves += EmfRecord(33, {});
    const auto saved = Play(before + saves + EmfRecord(34, {std::uint32_t(-5000)}) + after);
    ExpectProbes(*saved, {{25, 50, Red}, {75, 50, Blue}});
    // A header cut short, or with neither frame nor bounds, is no picture.
    QByteArray noSize = Emf96(before, 100, 100);
    noSize.replace(8, 32, DWords({0, 0, std::uint32_t(-5), std::uint32_t(-5), 0, 0, 0, 0}));
    EXPECT_EQ(TGPMetafile::FromData(noSize)->GetLastStatus(), TStatus::GenericError);
    // 80 bytes are less than the smallest header of the format, 88 bytes, so the data is not even
    // recognised as a metafile. That is why the status differs from the one above, where the
    // header is whole but has no size.
    EXPECT_EQ(TGPMetafile::FromData(Emf96(before, 100, 100).left(80))->GetLastStatus(), TStatus::UnknownImageFormat);
}

TEST(EmfPicture, ClipsTooComplexToCombineKeepTheClipTheyHad)
{
    // Two regions of a thousand strips each would cross in a million pieces: the second is not
    // combined, so the first region's strips still show below as well.
    QByteArray columns = DWords({32, 1, 1000, 16000, 0, 0, 0, 0});
    QByteArray rows = columns;
    for (int i = 0; i < 1000; ++i) {
        // The strips are one pixel wide with a gap of one: even columns are in the region, odd
        // ones are not. The rows follow the same pattern.
        columns += DWords({std::uint32_t(i * 2), 0, std::uint32_t(i * 2 + 1), 2000});
        rows += DWords({0, std::uint32_t(i * 2), 2000, std::uint32_t(i * 2 + 1)});
    }
    const auto metafile =
        Play(RedFill() + EmfRecordBody(75, DWords({std::uint32_t(columns.size()), 5}) + columns)
             + EmfRecordBody(75, DWords({std::uint32_t(rows.size()), 1}) + rows) + Rect(0, 0, 100, 100));
    ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
    // The pixels (10, 11) and (50, 51) decide: they lie in an even column but an odd row. Had the
    // rows been combined with the columns, both would be clear.
    ExpectProbes(*metafile, {{10, 10, Red}, {11, 10, Clear}, {10, 11, Red}, {50, 51, Red}, {51, 51, Clear}});
}

TEST(EmfPicture, ClipsThatCouldCrossTooOftenAreRefusedSoundOnesCombine)
{
    // Returns the number of inked pixels between two columns, over the full height. The status is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    const auto inkOf = [](const QByteArray& records, int x0, int x1) {
        const auto metafile = Play(records);
        EXPECT_EQ(metafile->GetLastStatus(), TStatus::Ok);
        return Ink(*metafile, x0, 0, x1, 100);
    };
    const QByteArray leftHalf = EmfRecord(30, {0, 0, 50, 100});
    const QByteArray fill = Rect(0, 0, 100, 100);

    // A round region of one rectangle a row, as the desktop writes regions, cut to the left half.
    QByteArray round = DWords({32, 1, 100, 1600, 0, 0, 100, 100});
    for (int y = 0; y < 100; ++y) {
        // Half the width of a circle of radius 50 at the middle of the row. For row 10 this is the
        // root of 2500 - 39.5 * 39.5 = 939.75, cut to 30, so the row spans 20 to 80. Row 0 still
        // has 7 pixels on each side, so no rectangle is empty.
        const int half = int(std::sqrt(2500.0 - (y + 0.5 - 50) * (y + 0.5 - 50)));
        round += DWords({std::uint32_t(50 - half), std::uint32_t(y), std::uint32_t(50 + half), std::uint32_t(y + 1)});
    }
    const auto roundCut =
        Play(RedFill() + EmfRecordBody(75, DWords({std::uint32_t(round.size()), 5}) + round) + leftHalf + fill);
    // Probes (55, 50) and (75, 50) lie within the circle but right of the cut at 50, so they show
    // that the two clips were combined.
    ExpectProbes(*roundCut, {{25, 50, Red}, {45, 10, Red}, {3, 3, Clear}, {75, 50, Clear}, {55, 50, Clear}});

    // Rectangles of one region that overlap are one area, not holes; a thousand columns
    // inside a rectangle that share its bottom edge merge into it, quickly.
    ExpectProbes(*Play(RedFill() + EmfClipRegion(5, {{0, 0, 60, 60}, {40, 40, 100, 100}, {10, 10, 20, 20}}) + fill),
                 {{50, 50, Red}, {15, 15, Red}, {30, 30, Red}, {80, 80, Red}, {80, 20, Clear}, {20, 80, Clear}});
    QByteArray nested = DWords({32, 1, 1001, 16016, 0, 0, 0, 0}) + DWords({0, 0, 100, 100});
    // The columns repeat the even positions 0 to 98 with tops from 50 to 56, so many lie on top of
    // each other. They stay inside the first rectangle, which makes the union exactly that
    // rectangle.
    for (std::uint32_t i = 0; i < 1000; ++i)
        nested += DWords({i % 50 * 2, 50 + i % 7, i % 50 * 2 + 1, 100});
    const auto merged =
        Play(RedFill() + leftHalf + EmfRecordBody(75, DWords({std::uint32_t(nested.size()), 1}) + nested) + fill);
    // The whole left half, 50 by 100 pixels, and nothing right of it: one gap left by a column
    // would lower the count.
    EXPECT_EQ(Ink(*merged, 0, 0, 100, 100), 50 * 100);

    // Letters as a clip path, cut to the left half: ink in the letters' strokes only.
    const QByteArray letters = EmfFont(1, -90, 700) + Select(1) + Transparent() + EmfRecord(59, {})
        + EmfText(0, 5, "HHH") + EmfRecord(60, {}) + EmfRecord(67, {1});
    // The upper limit of 3750, three quarters of the half, tells letters from a clip that was
    // dropped, which would give the full 5000. The lower limit tells them from an empty clip.
    const int lettersInk = inkOf(RedFill() + leftHalf + letters + fill, 0, 50);
    EXPECT_GT(lettersInk, 600);
    EXPECT_LT(lettersInk, 50 * 100 * 3 / 4);
    EXPECT_EQ(inkOf(RedFill() + leftHalf + letters + fill, 50, 100), 0);

    // A polygon of 2000 points zigzagging across the picture crosses itself about a million
    // times: it is not combined with the left half, which stays the clip, whole.
    QByteArray zigzag = DWords({0, 0, 0, 0, 2000});
    // A fixed start value gives the same polygon on every run. The multiplication wraps around,
    // which is defined for unsigned numbers.
    std::uint32_t seed = 1;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245 + 12345;
        // The points alternate between the left and right edge, so every side crosses the whole
        // picture. The height comes from seven bits of the number, 0 to 127, and so may lie below
        // the frame.
        zigzag += DWords({std::uint32_t(i % 2 * 100), seed >> 16 & 0x7F});
    }
    const QByteArray zigzagClip = EmfRecord(59, {}) + EmfRecordBody(3, zigzag) + EmfRecord(60, {}) + EmfRecord(67, {1});
    EXPECT_EQ(inkOf(RedFill() + leftHalf + zigzagClip + fill, 0, 100), 50 * 100);
    // Alone it is the clip as it stands (the painter fills it, Clipper never sees it).
    EXPECT_LT(inkOf(RedFill() + zigzagClip + fill, 0, 100), 100 * 100 * 9 / 10);

    // A region of 2000 rows crossing 2000 columns would merge into four million pieces: it is
    // not built, and the clip stays as it was.
    QByteArray grid = DWords({32, 1, 4000, 64000, 0, 0, 4000, 4000});
    for (std::uint32_t i = 0; i < 2000; ++i)
        grid += DWords({0, 2 * i, 4000, 2 * i + 1});
    for (std::uint32_t i = 0; i < 2000; ++i)
        grid += DWords({2 * i, 0, 2 * i + 1, 4000});
    // Mode 5 would replace the left half. The full count of that half shows that a region which
    // cannot be built does not remove the clip either.
    EXPECT_EQ(
        inkOf(RedFill() + leftHalf + EmfRecordBody(75, DWords({std::uint32_t(grid.size()), 5}) + grid) + fill, 0, 100),
        50 * 100);
}

TEST(EmfPicture, RegionOperationsOfOnePictureShareOneBudget)
{
    // Fifty nested diamonds filled by winding (the largest one's area) as a clip path within the
    // left half. Their edges overlap each other's extents, so that each combination spends a
    // good part of the budget (without crossing: Clipper is quick with them). Played a hundred
    // times in saved states, they use the picture's budget up: the last one is not combined
    // any more, and the left half stays the clip.
    std::vector<std::vector<QPoint>> diamonds;
    // All diamonds run the same way round, so their windings add up instead of cancelling, and the
    // union is the one of radius 50.
    for (int r = 50; r > 0; --r)
        diamonds.push_back({{50, 50 - r}, {50 + r, 50}, {50, 50 + r}, {50 - r, 50}});
    // Saves the state first, then sets the left half, winding filling and the diamonds as a clip
    // path. Each repetition restores that state, so neither clip nor fill mode builds up from one
    // to the next; the budget is the thing that carries over.
    const QByteArray clip = EmfRecord(33, {}) + EmfRecord(30, {0, 0, 50, 100}) + EmfRecord(19, {2}) + EmfRecord(59, {})
        + EmfPolyPoly(8, diamonds) + EmfRecord(60, {}) + EmfRecord(67, {1});
    const QByteArray fillAndRestore = Rect(0, 0, 100, 100) + EmfRecord(34, {std::uint32_t(-1)});
    const auto once = Play(RedFill() + clip + fillAndRestore);
    ASSERT_EQ(once->GetLastStatus(), TStatus::Ok);
    // The largest diamond has an area of 2 * 50 * 50 = 5000 pixels, and half of it lies in the
    // left half. The tolerance of 100 allows for the pixels along the slanting edges.
    EXPECT_NEAR(Ink(*once, 0, 0, 100, 100), 2500, 100);
    ExpectProbes(*once, {{40, 50, Red}, {10, 10, Clear}, {60, 50, Clear}});

    QByteArray many;
    for (int i = 0; i < 100; ++i)
        many += clip + EmfRecord(34, {std::uint32_t(-1)});
    const auto spent = Play(RedFill() + many + clip + fillAndRestore);
    ASSERT_EQ(spent->GetLastStatus(), TStatus::Ok);
    // 5000 pixels instead of about 2500: the diamonds no longer narrow the clip, yet the left half
    // still holds.
    EXPECT_EQ(Ink(*spent, 0, 0, 100, 100), 50 * 100);
}

TEST(EmfPicture, UprightClipsCombineBandByBandByTheirFillRule)
{
    // Two overlapping squares as a clip path, cut to the picture less its right tenth: their
    // overlap is a hole by alternate filling and filled by winding (both squares run the same
    // way round), in either case after combining with a rectangle.
    const QByteArray squares = EmfRecord(59, {})
        + EmfPolyPoly(8, {{{10, 10}, {60, 10}, {60, 60}, {10, 60}}, {{40, 40}, {90, 40}, {90, 90}, {40, 90}}})
        + EmfRecord(60, {}) + EmfRecord(67, {1});
    const QByteArray cut = EmfRecord(30, {0, 0, 90, 100});
    ExpectProbes(*Play(RedFill() + cut + squares + Rect(0, 0, 100, 100)),
                 {{20, 20, Red}, {50, 50, Clear}, {80, 80, Red}, {80, 20, Clear}, {5, 5, Clear}});
    // The fill mode has to be set before the path is made the clip, as it decides what counts as
    // inside.
    ExpectProbes(*Play(RedFill() + cut + EmfRecord(19, {2}) + squares + Rect(0, 0, 100, 100)),
                 {{20, 20, Red}, {50, 50, Red}, {80, 80, Red}, {80, 20, Clear}, {5, 5, Clear}});
    // The squares taken away from the rectangle, and set apart from it.
    const QByteArray taken = EmfRecord(59, {}) + EmfPolyPoly(8, {{{10, 10}, {60, 10}, {60, 60}, {10, 60}}})
        + EmfRecord(60, {}) + EmfRecord(67, {4});
    ExpectProbes(*Play(RedFill() + cut + taken + Rect(0, 0, 100, 100)),
                 {{30, 30, Clear}, {80, 80, Red}, {95, 50, Clear}, {5, 5, Red}});
    // Mode 3 keeps what belongs to just one of the two areas. The rectangle covers 0 to 90 and the
    // path 50 to 100, so the stretch from 50 to 90 drops out and 0 to 50 and 90 to 100 remain.
    const QByteArray apart = EmfRecord(59, {}) + EmfPolyPoly(8, {{{50, 0}, {100, 0}, {100, 100}, {50, 100}}})
        + EmfRecord(60, {}) + EmfRecord(67, {3});
    ExpectProbes(*Play(RedFill() + cut + apart + Rect(0, 0, 100, 100)),
                 {{25, 50, Red}, {70, 50, Clear}, {95, 50, Red}});

    // Five thousand columns whose tops and bottoms lie on the edges of a rectangle that covers
    // them all, united with it: one rectangle, found at once (Clipper would join their common
    // edges one by one for minutes).
    QByteArray columns = DWords({32, 1, 5000, 80000, 0, 0, 10000, 100});
    for (std::uint32_t i = 0; i < 5000; ++i)
        columns += DWords({2 * i, 0, 2 * i + 1, 100});
    // The left half is cut out last, so the expected count is 50 * 100. Columns that had not been
    // joined by the union would leave every second pixel column empty and halve it.
    const auto united =
        Play(RedFill() + EmfRecordBody(75, DWords({std::uint32_t(columns.size()), 5}) + columns)
             + EmfClipRegion(2, {{-1, 0, 10000, 100}}) + EmfRecord(30, {0, 0, 50, 100}) + Rect(0, 0, 100, 100));
    ASSERT_EQ(united->GetLastStatus(), TStatus::Ok);
    EXPECT_EQ(Ink(*united, 0, 0, 100, 100), 50 * 100);
}

TEST(EmfPicture, DrawsNothingWhenNoRecordDraws)
{
    // Whether any record drew is what tells a picture from a header whose records give none; a
    // drawing that happens to be invisible (white, or outside the frame) still drew.
    const MetafileBytes::TDib dib = Dib(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
    // Builds a path without using it. The rectangle goes into the path and not onto the picture,
    // so it does not count as drawn until a later record fills it, as one of the cases does.
    const QByteArray path = EmfRecord(59, {}) + Rect(10, 10, 50, 50) + EmfRecord(60, {});
    // The pairs differ in little: the same path with and without filling, the same rectangle with
    // a white brush and with the null brush. What counts is that a drawing took place with some
    // brush or pen, not that pixels changed. The line needs no selection, since a picture starts
    // with a pen that draws.
    const struct {
        const char* name;
        QByteArray records;
        bool drawsNothing;
    } cases[] = {
        {"the end record only", QByteArray(), true},
        {"state and drawing objects only", RedFill() + EmfRecord(17, {1}) + Transparent(), true},
        {"records the player passes over", EmfRecord(0x7777, {1, 2, 3}) + EmfRecord(250, {}), true},
        {"a path built and never filled", RedFill() + path, true},
        {"a rectangle with the null brush and the null pen", Select(Stock | 5) + NullPen() + Rect(10, 10, 50, 50),
         true},
        {"a polygon whose count passes its record", RedFill() + EmfRecord(3, {0, 0, 0, 0, 1000, 10, 10, 50, 50}), true},
        {"poly-polygons of single points", RedFill() + EmfPolyPoly(8, {{{10, 10}}, {{50, 50}}}), true},
        {"a white rectangle", Brush(1, Rgb(255, 255, 255)) + NullPen() + Rect(10, 10, 50, 50), false},
        {"a rectangle outside the frame", RedFill() + Rect(200, 200, 300, 300), false},
        {"a line", Line(0, 0, 50, 50), false},
        {"a filled path", RedFill() + path + EmfRecord(62, {0, 0, 0, 0}), false},
        {"text", EmfText(10, 30, QStringLiteral("A")), false},
        {"a pixel", EmfRecord(15, {5, 5, Rgb(0, 0, 0)}), false},
        {"a bitmap", EmfStretchDib(dib, QRect(10, 10, 20, 20), QRect(0, 0, 2, 2)), false},
    };
    for (const auto& c : cases) {
        const auto metafile = Play(c.records);
        ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok) << c.name;
        EXPECT_EQ(metafile->DrawsNothing(), c.drawsNothing) << c.name;
        // The check runs in one direction only: nothing drawn means no ink, but a drawing may
        // leave none either, as the rectangle outside the frame does.
        if (c.drawsNothing)
            EXPECT_EQ(Ink(*metafile, 0, 0, 100, 100), 0) << c.name;
    }
}
