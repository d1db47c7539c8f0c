// Hatched brushes and clipping, played from Windows metafiles and enhanced metafiles alike.
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpMetafile.h"

#include "MetafileBytes.h"
#include "MetafileProbes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace MetafileBytes;
using namespace MetafileProbes;

namespace {

// One drawing written in both formats: a 100 x 100 pixel frame, one logical unit a pixel.
struct TBoth {
    QByteArray Wmf;
    QByteArray Emf;
};

// 100 units at 96 to the inch make 100 pixels at 96 dpi, the size ExpectBoth asks for.
QByteArray WmfFrame(const QByteArray& records)
{
    return Wmf(records, TPlaceable{0, 0, 100, 100, 96});
}

// Red brush, no outline, then the drawing.
TBoth RedFilled(const QByteArray& wmf, const QByteArray& emf)
{
    // A Windows metafile numbers its objects in the order they are created: the brush takes slot 0
    // and the pen slot 1, so an object created in the drawing that follows gets slot 2. The
    // enhanced metafile names its slot itself, 1 for the brush, and takes the empty pen from the
    // stock objects instead of creating one.
    return {WmfFrame(WmfRecord(0x02FC, {0, ColorLow(255, 0), ColorHigh(0), 0}) + WmfRecord(0x012D, {0})
                     + WmfRecord(0x02FA, {5, 0, 0, 0, 0}) + WmfRecord(0x012D, {1}) + wmf),
            Emf96(EmfRecord(39, {1, 0, Rgb(255, 0, 0), 0}) + EmfRecord(37, {1}) + EmfRecord(37, {0x80000008}) + emf,
                  100, 100)};
}

QByteArray EmfRect(int left, int top, int right, int bottom)
{
    // The casts keep the bits of negative coordinates: -500 becomes 0xFFFFFE0C, which a player
    // reads back as a signed -500.
    return EmfRecord(43, {std::uint32_t(left), std::uint32_t(top), std::uint32_t(right), std::uint32_t(bottom)});
}
QByteArray WmfClip(int function, int left, int top, int right, int bottom)
{
    // Windows metafile records store their parameters last to first, so the corners run bottom,
    // right, top, left; the enhanced record in EmfClip has them in reading order.
    return WmfRecord(function, {bottom, right, top, left});
}
QByteArray EmfClip(std::uint32_t type, int left, int top, int right, int bottom)
{
    return EmfRecord(type, {std::uint32_t(left), std::uint32_t(top), std::uint32_t(right), std::uint32_t(bottom)});
}

// Plays both versions against the same probes, so a difference between the two players shows as a
// failure under the format's name. A failed assertion leaves this helper and skips the remaining
// format, but the caller's loop goes on to its next case.
void ExpectBoth(const TBoth& both, const std::vector<TProbe>& probes)
{
    for (const auto& [name, bytes] :
         {std::pair{"Windows metafile", both.Wmf}, std::pair{"enhanced metafile", both.Emf}}) {
        SCOPED_TRACE(name);
        const auto metafile = TGPMetafile::FromData(bytes);
        ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
        ASSERT_EQ(metafile->GetWidth(), 100u);
        ASSERT_EQ(metafile->GetHeight(), 100u);
        ExpectProbes(*metafile, probes);
    }
}

} // namespace

// Six styles, two background modes and two formats make 24 pictures, each compared pixel by pixel
// with a formula for the pattern.
TEST(MetafileHatches, AllSixStylesInBothFormatsAndBothBackgroundModes)
{
    // The six hatches are 8 x 8 patterns of one-pixel lines in the device's pixels; the
    // background between them stays as it was (transparent mode) or takes the background
    // colour (opaque mode, the mode a device context starts with).
    const auto mod8 = [](int v) { return ((v % 8) + 8) % 8; };
    struct THatch {
        int Style;
        const char* Name;
        // Tells for a pixel of the picture whether a hatch line covers it.
        std::function<bool(int, int)> On;
    };
    // The formulas repeat every 8 pixels. For style 2 the pixel (12, 4) gives 12 - 4 = 8,
    // remainder 0, and lies on a line; (5, 10) gives -5, which mod8 lifts to 3, so it lies between
    // lines. Without that lift the remainder of a negative difference would stay negative.
    const std::vector<THatch> hatches = {
        {0, "horizontal", [&](int, int y) { return mod8(y) == 3; }},
        {1, "vertical", [&](int x, int) { return mod8(x) == 4; }},
        {2, "down to the right", [&](int x, int y) { return mod8(x - y) == 0; }},
        {3, "up to the right", [&](int x, int y) { return mod8(x + y) == 7; }},
        {4, "cross", [&](int x, int y) { return mod8(y) == 3 || mod8(x) == 4; }},
        {5, "diagonal cross", [&](int x, int y) { return mod8(x - y) == 0 || mod8(x + y) == 7; }},
    };
    for (const THatch& hatch : hatches) {
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(std::string(hatch.Name) + (opaque ? ", opaque" : ", transparent"));
            // Blue hatch over a yellow background colour.
            const QByteArray wmf = WmfRecord(0x0102, {opaque ? 2 : 1})
                + WmfRecord(0x0201, {ColorLow(255, 255), ColorHigh(0)})
                + WmfRecord(0x02FC, {2, ColorLow(0, 0), ColorHigh(255), hatch.Style}) + WmfRecord(0x012D, {0})
                + WmfRecord(0x02FA, {5, 0, 0, 0, 0}) + WmfRecord(0x012D, {1}) + WmfRect(0, 0, 100, 100);
            const QByteArray emf = EmfRecord(18, {opaque ? 2u : 1u}) + EmfRecord(25, {Rgb(255, 255, 0)})
                + EmfRecord(39, {1, 2, Rgb(0, 0, 255), std::uint32_t(hatch.Style)}) + EmfRecord(37, {1})
                + EmfRecord(37, {0x80000008}) + EmfRect(0, 0, 100, 100);
            for (const auto& [name, bytes] :
                 {std::pair{"Windows metafile", WmfFrame(wmf)}, std::pair{"enhanced metafile", Emf96(emf, 100, 100)}}) {
                SCOPED_TRACE(name);
                const auto metafile = TGPMetafile::FromData(bytes);
                ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
                int wrong = 0, lines = 0;
                // Leaves out a rim of four pixels, so the edge of the filled rectangle has no say;
                // 92 x 92 pixels remain.
                for (int y = 4; y < 96; ++y)
                    for (int x = 4; x < 96; ++x) {
                        const bool on = hatch.On(x, y);
                        lines += on;
                        const unsigned expected = on ? Blue : opaque ? Yellow : Clear;
                        // Each mismatch is counted, but only the first three are printed, so a
                        // wrong pattern does not flood the log with thousands of lines.
                        if (!TestSupport::ColorNear(At(*metafile, x, y), expected, 8) && ++wrong <= 3)
                            ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << At(*metafile, x, y)
                                          << " expected " << expected;
                    }
                EXPECT_EQ(wrong, 0);
                // Checks the formula, not the picture: a predicate that hardly ever holds would
                // make the comparison empty. One line in 8 covers about 1058 of the 8464 pixels,
                // and the bound of 966 leaves room for lines cut off by the rim. The horizontal
                // style has 11 rows in range, 1012 pixels.
                EXPECT_GT(lines, 92 * 92 / 8 - 92);
            }
        }
    }
}

TEST(MetafileClips, RectanglesRegionsAndSavedStatesInBothFormats)
{
    // One clipping step in both formats, with the points that tell a right result from a wrong
    // one.
    struct TCase {
        const char* Name;
        TBoth Bytes;
        std::vector<TProbe> Probes;
    };
    // The probes keep a little away from the clip edges. Intersecting 10 to 70 with 40 to 90
    // leaves 40 to 70: (55, 55) is red, while (20, 20) lies only in the first rectangle and (80,
    // 80) only in the second. Restoring with -1, written 0xFFFF or 0xFFFFFFFF, returns to the
    // state saved last. The region is selected from slot 2, after the brush and pen of RedFilled.
    // Moving a clip of 0 to 40 by 50 gives 50 to 90, so (70, 70) is painted and (95, 95) is not.
    const std::vector<TCase> cases = {
        {"nothing clipped",
         RedFilled(WmfRect(0, 0, 100, 100), EmfRect(0, 0, 100, 100)),
         {{2, 2, Red}, {50, 50, Red}, {97, 97, Red}}},
        {"intersected with a rectangle",
         RedFilled(WmfClip(0x0416, 20, 20, 60, 60) + WmfRect(0, 0, 100, 100),
                   EmfClip(30, 20, 20, 60, 60) + EmfRect(0, 0, 100, 100)),
         {{40, 40, Red}, {21, 58, Red}, {10, 10, Clear}, {62, 40, Clear}, {40, 62, Clear}, {80, 80, Clear}}},
        {"intersected twice",
         RedFilled(WmfClip(0x0416, 10, 10, 70, 70) + WmfClip(0x0416, 40, 40, 90, 90) + WmfRect(0, 0, 100, 100),
                   EmfClip(30, 10, 10, 70, 70) + EmfClip(30, 40, 40, 90, 90) + EmfRect(0, 0, 100, 100)),
         {{55, 55, Red}, {20, 20, Clear}, {80, 80, Clear}, {20, 80, Clear}}},
        {"a rectangle excluded",
         RedFilled(WmfClip(0x0415, 20, 20, 60, 60) + WmfRect(0, 0, 100, 100),
                   EmfClip(29, 20, 20, 60, 60) + EmfRect(0, 0, 100, 100)),
         {{40, 40, Clear}, {10, 10, Red}, {80, 80, Red}, {62, 40, Red}}},
        {"intersected, then a hole excluded",
         RedFilled(WmfClip(0x0416, 10, 10, 90, 90) + WmfClip(0x0415, 40, 40, 60, 60) + WmfRect(0, 0, 100, 100),
                   EmfClip(30, 10, 10, 90, 90) + EmfClip(29, 40, 40, 60, 60) + EmfRect(0, 0, 100, 100)),
         {{20, 20, Red}, {50, 50, Clear}, {5, 50, Clear}, {95, 50, Clear}, {50, 80, Red}}},
        {"clipped inside a saved state, drawn after restoring it",
         RedFilled(WmfRecord(0x001E, {}) + WmfClip(0x0416, 0, 0, 10, 10) + WmfRecord(0x0127, {0xFFFF})
                       + WmfRect(0, 0, 100, 100),
                   EmfRecord(33, {}) + EmfClip(30, 0, 0, 10, 10) + EmfRecord(34, {0xFFFFFFFF})
                       + EmfRect(0, 0, 100, 100)),
         {{50, 50, Red}, {5, 5, Red}}},
        {"a saved clip kept by the restored state",
         RedFilled(WmfClip(0x0416, 0, 0, 50, 100) + WmfRecord(0x001E, {}) + WmfClip(0x0416, 0, 0, 10, 10)
                       + WmfRecord(0x0127, {0xFFFF}) + WmfRect(0, 0, 100, 100),
                   EmfClip(30, 0, 0, 50, 100) + EmfRecord(33, {}) + EmfClip(30, 0, 0, 10, 10)
                       + EmfRecord(34, {0xFFFFFFFF}) + EmfRect(0, 0, 100, 100)),
         {{30, 50, Red}, {70, 50, Clear}}},
        {"a region of two rectangles",
         RedFilled(WmfRegion({{10, 10, 30, 30}, {60, 60, 90, 90}}) + WmfRecord(0x012C, {2}) + WmfRect(0, 0, 100, 100),
                   EmfClipRegion(5, {{10, 10, 30, 30}, {60, 60, 90, 90}}) + EmfRect(0, 0, 100, 100)),
         {{20, 20, Red}, {75, 75, Red}, {45, 45, Clear}, {20, 75, Clear}, {5, 5, Clear}}},
        {"the clip moved",
         RedFilled(WmfClip(0x0416, 0, 0, 40, 40) + WmfRecord(0x0220, {50, 50}) + WmfRect(0, 0, 100, 100),
                   EmfClip(30, 0, 0, 40, 40) + EmfRecord(26, {50, 50}) + EmfRect(0, 0, 100, 100)),
         {{70, 70, Red}, {20, 20, Clear}, {95, 95, Clear}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectBoth(c.Bytes, c.Probes);
    }
}

TEST(MetafileClips, NothingPaintsOutsideTheFrameWhenDrawnLarger)
{
    // A rectangle far beyond its 100 x 100 pixel frame, drawn as vectors into the middle of a
    // white target: the target keeps its white around the frame's place.
    const TBoth both = RedFilled(WmfRect(-500, -500, 600, 600), EmfRect(-500, -500, 600, 600));
    for (const auto& [name, bytes] :
         {std::pair{"Windows metafile", both.Wmf}, std::pair{"enhanced metafile", both.Emf}}) {
        SCOPED_TRACE(name);
        const auto metafile = TGPMetafile::FromData(bytes);
        ASSERT_EQ(metafile->GetLastStatus(), TStatus::Ok);
        TGPBitmap target(300, 300);
        {
            // The graphics object ends with this block, so the pixels are read once nothing can
            // draw on the target any more.
            TGPGraphics g(&target);
            g.Clear(0xFFFFFFFF);
            // The frame lands on 100 to 200 at its own size. Unclipped, the rectangle would reach
            // from -400 to 700 and cover the whole target.
            ASSERT_EQ(g.DrawImage(metafile.get(), TGPRectF{100, 100, 100, 100}), TStatus::Ok);
        }
        // Points 2 or 3 pixels inside the frame's edges must be red and points 5 pixels outside
        // must be white, so both a clip that is too tight and one that is too wide are noticed.
        for (const TProbe& p : std::vector<TProbe>{{150, 150, Red},
                                                   {102, 102, Red},
                                                   {197, 197, Red},
                                                   {95, 150, White},
                                                   {150, 95, White},
                                                   {205, 150, White},
                                                   {150, 205, White},
                                                   {20, 20, White}})
            EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(target.Image(), p.X, p.Y), p.Color, 8))
                << p.X << "," << p.Y << ": " << std::hex << TestSupport::PixelAt(target.Image(), p.X, p.Y);
    }
}
