// The field shadow: its record and what it draws.
#include "TestSupport.h"
#include "base/TypedStream.h"
#include "drawing/GdiPStuff.h"
#include "text/FeldSchatten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using TestSupport::PixelAt;

namespace {

// Checks TFeldSchatten from two sides: the record it writes and reads, and the pixels it draws.
// The record tests compare serialized bytes as well as single fields, so one comparison covers the
// whole record. The drawing tests move the origin of a 100 by 100 bitmap, draw the effect for a
// square centred on that origin and probe single pixels inside the outline, in the effect and
// beyond it. The probes rest on coordinates worked out from the square's half side, the width and
// the turn, so changing one of these numbers means working out the points again.
QByteArray Written(const TFeldSchatten& s)
{
    TWriter writer;
    s.WriteToWriter(writer);
    return writer.TakeData();
}

// Bitmap has to stay declared before Graphics: members are initialized in order and Graphics is
// created from the bitmap's address. Destruction runs in reverse, so the graphics goes before the
// bitmap it draws on.
struct TCanvas {
    TGPBitmap Bitmap{100, 100, TPixelFormat::Format32bppARGB};
    std::unique_ptr<TMyGraphics> Graphics = TMyGraphics::CreateBitmap(&Bitmap);
    unsigned At(int x, int y) const { return PixelAt(Bitmap.Image(), x, y); }
    // Colours are 0xAARRGGBB, so the shift leaves the alpha: 0xCC808080 gives 0xCC.
    unsigned AlphaAt(int x, int y) const { return At(x, y) >> 24; }
};

// Takes half the side, so 10 gives a square from -10 to 10, which lies at 40..60 once the origin
// is moved to 50. Being centred on the origin, it keeps its centre when turned.
TGPGraphicsPath CentredSquare(float half)
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF{-half, -half, 2 * half, 2 * half});
    return path;
}

} // namespace

TEST(FeldSchatten, DefaultsAndCaptions)
{
    const TFeldSchatten s;
    EXPECT_EQ(s.Kind, 0);
    EXPECT_EQ(s.Direction, 0);
    EXPECT_FLOAT_EQ(s.Width, 20);
    EXPECT_EQ(s.ShadowColor, 0xCC808080u);
    EXPECT_EQ(s.GlowColor, 0xCCC0C0C0u);
    EXPECT_EQ(s.FadeColor, 0xFF0000FFu);
    EXPECT_FALSE(s.HardShadow);
    // The trailing blank belongs to the expected caption; trimming it on one side breaks the
    // equality.
    EXPECT_EQ(SchattenArtCaptions[3], QStringLiteral("Farbverlauf zu Transparent "));
    EXPECT_EQ(SchattenRichtungCaptions[2], QStringLiteral("Schatten oben-links"));
}

// Pins the stored layout against literal bytes. A change made alike in writer and reader would
// still pass the round trip but fails here.
TEST(FeldSchatten, RecordBytesOfTheDefaults)
{
    const QByteArray expected = QByteArray::fromHex("0200"                   // kind
                                                    "0200"                   // direction
                                                    "0500000000000000a00340" // 20.0
                                                    "13808080cc00000000"     // shadow colour
                                                    "13c0c0c0cc00000000"     // glow colour
                                                    "13ff0000ff00000000"     // fade colour
                                                    "08");                   // soft
    EXPECT_EQ(Written(TFeldSchatten()).toHex(), expected.toHex());
}

// The values differ from the defaults, so a field the reader skips shows up. Comparing bytes is
// not enough, since a value lost while writing would be missing from both records; hence the field
// checks as well.
TEST(FeldSchatten, RecordRoundTripsAllSevenValues)
{
    TFeldSchatten s;
    s.Kind = saVerlauf;
    s.Direction = 3;
    s.Width = 12.5f;
    s.ShadowColor = 0x11223344;
    s.GlowColor = 0xFFEEDDCC;
    // Zero is a legal colour and must not be replaced by the default 0xFF0000FF.
    s.FadeColor = 0x00000000;
    s.HardShadow = true;
    TReader reader(Written(s));
    TFeldSchatten r;
    r.ReadFromReader(reader);
    EXPECT_EQ(Written(r), Written(s));
    EXPECT_EQ(r.Kind, saVerlauf);
    EXPECT_EQ(r.Direction, 3);
    EXPECT_FLOAT_EQ(r.Width, 12.5f);
    EXPECT_EQ(r.ShadowColor, 0x11223344u);
    EXPECT_EQ(r.GlowColor, 0xFFEEDDCCu);
    EXPECT_EQ(r.FadeColor, 0u);
    EXPECT_TRUE(r.HardShadow);
    TFeldSchatten copy;
    copy.Assign(s);
    EXPECT_EQ(Written(copy), Written(s));
}

TEST(FeldSchatten, AbsurdValuesReadAsDefaultsAndShortRecordsChangeNothing)
{
    // Written by hand in record order, because the values stand for a damaged record. Each bad
    // value falls back by itself: kind, direction and width become 0, 0 and 20, while the valid
    // shadow colour after them is still taken.
    TWriter writer;
    writer.WriteInteger(9);
    writer.WriteInteger(-1);
    writer.WriteFloat(std::numeric_limits<double>::quiet_NaN());
    writer.WriteInteger(qint64(0xFF112233u));
    writer.WriteInteger(0);
    writer.WriteInteger(0);
    writer.WriteBoolean(false);
    TReader reader(writer.TakeData());
    TFeldSchatten s;
    s.ReadFromReader(reader);
    EXPECT_EQ(s.Kind, 0);
    EXPECT_EQ(s.Direction, 0);
    EXPECT_FLOAT_EQ(s.Width, 20);
    EXPECT_EQ(s.ShadowColor, 0xFF112233u);

    TFeldSchatten t;
    t.Kind = saGlueh;
    const QByteArray full = Written(TFeldSchatten());
    // The full record has 43 bytes; the 40 left still hold a readable kind of 0 and break off
    // inside the fade colour. That Kind stays saGlueh shows that nothing is stored before the
    // whole record has been read.
    TReader shortReader(full.left(full.size() - 3));
    EXPECT_THROW(t.ReadFromReader(shortReader), EReadError);
    EXPECT_EQ(t.Kind, saGlueh);
}

TEST(FeldSchatten, KindNoneDrawsNothingAndKeepsTheState)
{
    // 7 is a kind without a drawing and must behave like saKeiner.
    for (const std::uint8_t kind : {std::uint8_t(saKeiner), std::uint8_t(7)}) {
        TCanvas blank;
        blank.Graphics->TranslateTransform(50, 50);
        TFeldSchatten none;
        none.Kind = kind;
        none.Draw(*blank.Graphics, CentredSquare(10), 0);
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 100; x += 3)
                ASSERT_EQ(blank.AlphaAt(x, y), 0u) << int(kind) << " at " << x << "," << y;
    }
    TCanvas c;
    c.Graphics->TranslateTransform(50, 50);
    TGPMatrix before;
    c.Graphics->GetTransform(&before);
    TFeldSchatten s;
    s.Draw(*c.Graphics, CentredSquare(10), 0);
    // The glow at 30 degrees is the harder case: whatever turn or clip it sets has to be undone
    // before Draw returns.
    s.Kind = saGlueh;
    s.Draw(*c.Graphics, CentredSquare(10), 30);
    TGPMatrix after;
    c.Graphics->GetTransform(&after);
    EXPECT_TRUE(before.Equals(after));
    EXPECT_FALSE(c.Graphics->IsClipEmpty());
    TGPRectF clip;
    c.Graphics->GetClipBounds(clip);
    EXPECT_GT(clip.Width, 1000); // still unclipped
}

TEST(FeldSchatten, HardDropShadowTopLeft)
{
    // The origin is at 60 instead of 50 to leave room for the shadow up and left.
    TCanvas c;
    c.Graphics->TranslateTransform(60, 60);
    TFeldSchatten s;
    s.Kind = saSchatten;
    s.Direction = 2;
    s.HardShadow = true;
    s.ShadowColor = 0xFF808080;
    s.Draw(*c.Graphics, CentredSquare(10), 0);
    // The square spans 50..70; its shadow lies 20 up and 20 left: 30..50.
    EXPECT_EQ(c.At(31, 31), 0xFF808080u);
    EXPECT_EQ(c.At(48, 48), 0xFF808080u);
    EXPECT_EQ(c.AlphaAt(29, 40), 0u);
    EXPECT_EQ(c.AlphaAt(55, 55), 0u);

    // A fresh canvas, as pixels of the hard shadow would spoil the alpha readings.
    TCanvas soft;
    soft.Graphics->TranslateTransform(60, 60);
    s.HardShadow = false;
    s.Draw(*soft.Graphics, CentredSquare(10), 0);
    EXPECT_GT(soft.AlphaAt(40, 40), 100u);
    // The shadow colour is opaque here, so an alpha below 255 comes from the softness.
    EXPECT_LT(soft.AlphaAt(40, 40), 255u);
    EXPECT_EQ(soft.AlphaAt(60, 60), 0u);
}

TEST(FeldSchatten, HardDropShadowLiesTowardsItsDirection)
{
    // The square spans 40..60 about (50, 50); its shadow at width 20 lies 20 units off on
    // both axes, the corner nearest the square touching it.
    const struct {
        std::uint8_t Direction;
        int X, Y; // a point in the shadow only
    } cases[] = {{0, 75, 75}, {1, 25, 75}, {2, 25, 25}, {3, 75, 25}};
    for (const auto& d : cases) {
        TCanvas c;
        c.Graphics->TranslateTransform(50, 50);
        TFeldSchatten s;
        s.Kind = saSchatten;
        s.Direction = d.Direction;
        s.HardShadow = true;
        s.ShadowColor = 0xFF808080;
        s.Draw(*c.Graphics, CentredSquare(10), 0);
        // Comparing the full colour works because the shadow colour is opaque and the bitmap
        // starts out empty.
        EXPECT_EQ(c.At(d.X, d.Y), 0xFF808080u) << int(d.Direction);
        // The mirrored point of the other side has no shadow, nor has the square itself.
        EXPECT_EQ(c.AlphaAt(100 - d.X, 100 - d.Y), 0u) << int(d.Direction);
        EXPECT_EQ(c.AlphaAt(50, 50), 0u) << int(d.Direction);
    }
}

TEST(FeldSchatten, GlowStaysOutsideATurnedOutline)
{
    TCanvas c;
    c.Graphics->TranslateTransform(50, 50);
    TFeldSchatten s;
    s.Kind = saGlueh;
    s.GlowColor = 0xFF00FF00;
    s.Width = 6;
    s.Draw(*c.Graphics, CentredSquare(15), 45);
    // The square turned by 45 degrees is a diamond |x| + |y| < 21.2 about (50, 50).
    EXPECT_EQ(c.AlphaAt(50, 50), 0u);
    EXPECT_EQ(c.AlphaAt(50, 68), 0u); // inside the diamond, outside the upright square
    // 12 + 12 = 24 is past 21.2 by 2.8, which is 2 units square to the edge and so within the
    // width of 6.
    EXPECT_GT(c.AlphaAt(62, 62), 0u); // inside the upright square, just outside the diamond
    EXPECT_GT(c.AlphaAt(50, 73), 0u);
    // The diamond's corner is at 71.2, so this point is 8.8 past it, more than even a mitred
    // corner of 6 * 1.41 = 8.5 would reach.
    EXPECT_EQ(c.AlphaAt(50, 80), 0u); // beyond the glow's width
}

TEST(FeldSchatten, FadeHasASolidBandNextToTheOutline)
{
    TCanvas c;
    c.Graphics->TranslateTransform(50, 50);
    TFeldSchatten s;
    s.Kind = saVerlauf;
    s.Width = 20;
    s.Draw(*c.Graphics, CentredSquare(10), 0);
    EXPECT_EQ(c.At(62, 50), 0xFF0000FFu); // within the core of 4 outside the edge at 60
    EXPECT_EQ(c.AlphaAt(55, 50), 0u);     // inside
    // 15 units outside the edge, between the core and the full width of 20. The default fade
    // colour is opaque, so a partial alpha proves the fall-off; 82 is already 22 units out.
    const unsigned outer = c.AlphaAt(75, 50);
    EXPECT_GT(outer, 0u);
    EXPECT_LT(outer, 255u);
    EXPECT_EQ(c.AlphaAt(82, 50), 0u);
}
