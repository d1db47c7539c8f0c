/*
 * Checks that a line style survives its stream record, that values outside the limits are brought
 * into range on reading, and that the style reaches a pen. Expected records are built by hand with
 * a TWriter, which fixes the field order: flag, colour, width, dash.
 */
#include "drawing/LineStyle.h"

#include "PatternTestSupport.h"
#include "drawing/GPExtPen.h"

#include <gtest/gtest.h>

#include <limits>

TEST(LineStyle, RecordBytesAndRoundTrip)
{
    const TLineStyle style(0xFF008000, 1.5f, 3, true);
    TWriter expected;
    expected.WriteBoolean(true);
    // As a signed 32-bit number this colour would be negative; going through qint64 keeps it
    // positive.
    expected.WriteInteger(qint64(0xFF008000));
    expected.WriteFloat(1.5);
    expected.WriteInteger(3);
    EXPECT_EQ(PatternTest::RecordOf(style), expected.TakeData());

    TReader reader(PatternTest::RecordOf(style));
    EXPECT_EQ(*TLineStyle::CreateFromReader(reader), style);
    auto copy = TLineStyle::CreateCopy(style);
    EXPECT_EQ(*copy, style);
}

TEST(LineStyle, HostileValuesComeBackWithinRange)
{
    // Widths are held to 0..1000 and dashes to 0..16, while NaN becomes 1. The last row is in
    // range and must pass unchanged.
    struct Case {
        double width;
        qint64 dash;
        float wantWidth;
        std::uint8_t wantDash;
    } cases[] = {
        {-5, -1, 0, 0},
        {1e30, 99, 1000, 16},
        {std::numeric_limits<double>::quiet_NaN(), 16, 1, 16},
        {2.5, 7, 2.5f, 7},
    };
    for (const Case& c : cases) {
        TWriter w;
        w.WriteBoolean(false);
        w.WriteInteger(qint64(0x1FF0000FFLL)); // only the low 32 bits are a colour
        w.WriteFloat(c.width);
        w.WriteInteger(c.dash);
        TReader r(w.TakeData());
        auto style = TLineStyle::CreateFromReader(r);
        EXPECT_EQ(style->Width, c.wantWidth) << c.width;
        EXPECT_EQ(style->DashStyle, c.wantDash) << c.dash;
        EXPECT_EQ(style->Color, 0xFF0000FFu);
    }
}

TEST(LineStyle, PenTakesColourWidthAndDash)
{
    const TLineStyle style(0x80FF0000, 4, 5, false);
    auto pen = style.CreatePen();
    EXPECT_EQ(pen->GetDashStyle(), 5);
    EXPECT_EQ(pen->GetWidth(), 4.0f);
    EXPECT_EQ(pen->GetColor(), 0x80FF0000u);

    TGPExtPen other(0xFF000000, 1);
    // ApplyToPen overwrites values the pen already has: width 1 becomes 2.
    TLineStyle(0xFF00FF00, 2, 1, true).ApplyToPen(other);
    EXPECT_EQ(other.GetDashStyle(), 1);
    EXPECT_EQ(other.GetWidth(), 2.0f);
}
