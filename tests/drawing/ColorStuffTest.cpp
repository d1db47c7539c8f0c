#include "drawing/ColorStuff.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cstdlib>

namespace {

TColor Rgb(int r, int g, int b)
{
    return RGBToColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
}

} // namespace

TEST(ColorStuff, NamedColourTable)
{
    const auto& table = NamedColorTable();
    ASSERT_EQ(table.size(), 144u);

    // Every value is distinct, so a lookup by value is unambiguous.
    QSet<TColor> values;
    for (const TNamedColor& c : table)
        values.insert(c.Color);
    EXPECT_EQ(values.size(), 144);

    // Spot checks across the table, values as red, green, blue.
    struct Case {
        int index;
        const char* english;
        const char* german;
        int r, g, b;
    };
    const Case cases[] = {
        {0, "Black", "Schwarz", 0x00, 0x00, 0x00},
        {15, "GhostWhite", "Gespenter-Weiß", 0xF8, 0xF8, 0xFF},
        {17, "DirtyWhite", "Dreckiges Weiss", 0xEE, 0xEE, 0xEE},
        {20, "Red", "Rot", 0xFF, 0x00, 0x00},
        {50, "Orange", "Orange", 0xFF, 0x80, 0x00},
        {66, "Burlywood", "Burlywood", 0xDE, 0xD8, 0x87},
        {97, "MediumAquamarin", "Mittleres Aquamarin", 0x66, 0xCD, 0xAA},
        {110, "Navy", "Marineblau", 0x00, 0x00, 0x80},
        {127, "Inidigo", "Inidigo", 0x4B, 0x00, 0x82},
        {130, "DarkOrchid", "Orchidee (dunkel)", 0x99, 0x32, 0xCC},
        {143, "MediumVioletRed", "Mittleres Violettrot", 0xC7, 0x15, 0x85},
    };
    for (const Case& c : cases) {
        const TNamedColor& entry = table[std::size_t(c.index)];
        EXPECT_STREQ(entry.English, c.english) << c.index;
        EXPECT_EQ(QString::fromUtf8(entry.German), QString::fromUtf8(c.german)) << c.index;
        EXPECT_EQ(entry.Color, Rgb(c.r, c.g, c.b)) << c.index;
    }
    // Red lies in the low byte of a TColor.
    EXPECT_EQ(table[20].Color, 0x0000FF);
    EXPECT_EQ(table[110].Color, 0x800000);
}

TEST(ColorStuff, NameListsOrderAndContent)
{
    const TNamedValueList& german = BuildGermanColorNames();
    const TNamedValueList& english = BuildEnglishColorNames();
    ASSERT_EQ(german.size(), 144);
    ASSERT_EQ(english.size(), 144);
    // Built once.
    EXPECT_EQ(&german, &BuildGermanColorNames());

    // The German list keeps table order.
    const auto& table = NamedColorTable();
    for (int i = 0; i < 144; ++i) {
        EXPECT_EQ(german[i].Name, QString::fromUtf8(table[std::size_t(i)].German));
        EXPECT_EQ(german[i].Value, table[std::size_t(i)].Color);
    }
    // The English list is sorted by name, ignoring case, and holds the same colours.
    for (int i = 1; i < 144; ++i)
        EXPECT_LT(QString::compare(english[i - 1].Name, english[i].Name, Qt::CaseInsensitive), 0) << i;
    EXPECT_EQ(english.first().Name, "AliceBlue");
    EXPECT_EQ(english.last().Name, "YellowGreen");
    QSet<TColor> englishValues;
    for (const TNamedValue& item : english)
        englishValues.insert(item.Value);
    EXPECT_EQ(englishValues.size(), 144);
    const auto lightGrey =
        std::find_if(english.begin(), english.end(), [](const TNamedValue& v) { return v.Name == "LightGrey"; });
    ASSERT_NE(lightGrey, english.end());
    EXPECT_EQ(lightGrey->Value, Rgb(0xD3, 0xD3, 0xD3));
}

TEST(ColorStuff, ColorToARGBOfMarkersAndColours)
{
    struct Case {
        TColor color;
        ARGB expected;
    };
    const Case cases[] = {
        {clNone, 0x00000000},        {clTransparent, 0x00000000},
        {clAutomatic, 0xFF000000}, // the automatic marker becomes opaque black
        {0x000000FF, 0xFFFF0000},  // red
        {0x00804020, 0xFF204080},    {0x00FFFFFF, 0xFFFFFFFF},
        {clBtnFace, 0xFFF0F0F0}, // system colours are resolved
        {clWindowText, 0xFF000000},  {clInfoBk, 0xFFFFFFE1},
        {SysColor(200), 0xFF000000}, // an unknown system colour index resolves to black
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToARGB(c.color), c.expected) << std::hex << c.color;
}

TEST(ColorStuff, MakeSplitAndBack)
{
    EXPECT_EQ(MakeARGB(96, 0), 0x60000000u);
    EXPECT_EQ(MakeARGB(255, 0x000000FF), 0xFFFF0000u);
    // Byte 3 is ignored and system colours are not resolved.
    EXPECT_EQ(MakeARGB(128, 0x7F112233), 0x80332211u);
    EXPECT_EQ(MakeARGB(255, clBtnFace), 0xFF0F0000u); // the index byte taken as red

    EXPECT_EQ(ARGBToColor(0x80102030), 0x00302010);
    std::uint8_t alpha = 0;
    TColor color = 0;
    SplitARGB(0x80102030, alpha, color);
    EXPECT_EQ(alpha, 0x80);
    EXPECT_EQ(color, 0x00302010);

    for (TColor c : {0x000000, 0x123456, 0xFFFFFF, 0x00FF00})
        EXPECT_EQ(ARGBToColor(MakeARGB(17, c)), c);
}

TEST(ColorStuff, ChannelsLuminanceAndMaximum)
{
    std::uint8_t r, g, b;
    GetRGBValues(0x00030201, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
    GetRGBValues(clBtnShadow, r, g, b);
    EXPECT_EQ(r, 0xA0);
    EXPECT_EQ(g, 0xA0);
    EXPECT_EQ(b, 0xA0);

    EXPECT_EQ(ColorLuminance(clWhite), 255);
    EXPECT_EQ(ColorLuminance(clBlack), 0);
    EXPECT_EQ(ColorLuminance(Rgb(255, 0, 0)), 76);  // 77 * 255 >> 8
    EXPECT_EQ(ColorLuminance(Rgb(0, 255, 0)), 150); // 151 * 255 >> 8
    EXPECT_EQ(ColorLuminance(Rgb(0, 0, 255)), 27);  // 28 * 255 >> 8
    EXPECT_EQ(ColorLuminance(clBtnFace), 240);
    EXPECT_EQ(ARGBLuminance(0x00FFFFFF), 255); // alpha is ignored
    EXPECT_EQ(ARGBLuminance(0xFF00FF00), 150);

    EXPECT_EQ(ColorMaxChannel(Rgb(12, 200, 99)), 200);
    EXPECT_EQ(ColorMaxChannel(clInfoBk), 255);
}

TEST(ColorStuff, MixColors)
{
    // 255 / 100 held as a 32-bit float is just below 2.55, so the half-way mix rounds down.
    EXPECT_EQ(MixColors(0, 0xFF, 50), 127);
    EXPECT_EQ(MixColors(0, 0xFFFFFF, 50), Rgb(127, 127, 127));
    EXPECT_EQ(MixColors(Rgb(10, 20, 30), Rgb(200, 100, 0), 0), Rgb(10, 20, 30));
    EXPECT_EQ(MixColors(Rgb(10, 20, 30), Rgb(200, 100, 0), 100), Rgb(200, 100, 0));
    EXPECT_EQ(MixColors(Rgb(0, 100, 200), Rgb(100, 0, 0), 25), Rgb(25, 75, 150));
    // Bytes as they stand: a system colour is not resolved (index 15 in the red byte).
    EXPECT_EQ(MixColors(clBtnFace, 0, 0), Rgb(15, 0, 0));
    // A percentage outside 0..100 stays within the byte range.
    EXPECT_EQ(MixColors(0, 0xFF, 200), 255);
    EXPECT_EQ(MixColors(0xFF, 0, 200), 0);
}

TEST(ColorStuff, RGBToHSVCases)
{
    struct Case {
        int r, g, b, h, s, v;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},           {255, 0, 0, 0, 255, 255},    {0, 255, 0, 85, 255, 255},
        {0, 0, 255, 170, 255, 255},   {255, 255, 255, 0, 0, 255},  {128, 128, 128, 0, 0, 128},
        {255, 0, 255, 212, 255, 255}, // 300 degrees = 212.5, halves go to the even neighbour
        {255, 0, 1, 255, 255, 255},   // just below 360 degrees
        {100, 50, 50, 0, 128, 100},   {255, 255, 0, 42, 255, 255}, // R wins the tie with G: (G - B) / d = 1 -> 60
                                                                   // degrees = 42.5
    };
    for (const Case& c : cases) {
        std::int16_t h = -1, s = -1, v = -1;
        RGBToHSV(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), h, s, v);
        EXPECT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(s, c.s) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(v, c.v) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(ColorStuff, HSVToRGBCases)
{
    struct Case {
        int h, s, v, r, g, b;
    };
    const Case cases[] = {
        {255, 255, 255, 255, 0, 0}, // 360 degrees is treated as 0
        {0, 255, 255, 255, 0, 0},       {85, 255, 255, 0, 255, 0},
        {170, 255, 255, 0, 0, 255},     {200, 0, 77, 77, 77, 77}, // no saturation: grey of the value
        {43, 255, 255, 252, 255, 0},                              // 60.7 degrees: sector 1, q = 255 * (1 - f)
        {42, 255, 255, 255, 252, 0},                              // 59.3 degrees: sector 0
        {128, 128, 200, 100, 199, 200},
    };
    for (const Case& c : cases) {
        std::uint8_t r = 1, g = 1, b = 1;
        HSVToRGB(std::int16_t(c.h), std::int16_t(c.s), std::int16_t(c.v), r, g, b);
        EXPECT_EQ(int(r), c.r) << c.h << "," << c.s << "," << c.v;
        EXPECT_EQ(int(g), c.g) << c.h << "," << c.s << "," << c.v;
        EXPECT_EQ(int(b), c.b) << c.h << "," << c.s << "," << c.v;
    }
    EXPECT_EQ(HSVToColor(170, 255, 255), Rgb(0, 0, 255));
}

TEST(ColorStuff, HSVToRGBHueOutOfRangeGivesBlack)
{
    for (int h : {256, 300, 1000, -1}) {
        std::uint8_t r = 7, g = 8, b = 9;
        HSVToRGB(std::int16_t(h), 255, 255, r, g, b);
        EXPECT_EQ(r, 0) << h;
        EXPECT_EQ(g, 0) << h;
        EXPECT_EQ(b, 0) << h;
    }
}

TEST(ColorStuff, HSVRoundTripStaysClose)
{
    // H, S and V are scaled to 0..255, so a round trip may move a channel by a few steps,
    // but never far; red, green, blue and greys come back exactly.
    int worst = 0;
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                std::int16_t h, s, v;
                RGBToHSV(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), h, s, v);
                ASSERT_GE(h, 0);
                ASSERT_LE(h, 255);
                ASSERT_LE(s, 255);
                EXPECT_EQ(v, std::max({r, g, b}));
                std::uint8_t r2, g2, b2;
                HSVToRGB(h, s, v, r2, g2, b2);
                worst = std::max({worst, std::abs(r2 - r), std::abs(g2 - g), std::abs(b2 - b)});
            }
    EXPECT_LE(worst, 4);
    for (TColor c :
         {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(90, 90, 90), Rgb(255, 255, 255), Rgb(0, 0, 0)}) {
        std::uint8_t r, g, b;
        GetRGBValues(c, r, g, b);
        std::int16_t h, s, v;
        RGBToHSV(r, g, b, h, s, v);
        EXPECT_EQ(HSVToColor(h, s, v), c) << std::hex << c;
    }
}

TEST(ColorStuff, ColorNameCases)
{
    struct Case {
        TColor color;
        bool withHex;
        const char* expected;
    };
    const Case cases[] = {
        {clNone, false, "(keine)"},
        {clNone, true, "(keine)"},
        {clAutomatic, true, "Automatisch"},
        {0x0000FF, false, "Rot"},
        {0x0000FF, true, "Rot"},
        {0x000000, false, "Schwarz"},
        {clTransparent, true, "#FFFFFF"}, // the transparent marker has no name
        {clTransparent, false, "<Ohne Namen>"},
        {0x030201, false, "<Ohne Namen>"},
        {0x030201, true, "# 1 2 3"},
        {Rgb(255, 128, 10), true, "#FF80 A"},
        {Rgb(0xF0, 0xF0, 0xF0), true, "#F0F0F0"},
        {SysColor(20), false, "Weiß"}, // button highlight resolves to white
        {Rgb(0xFF, 0xF5, 0xEE), false, "Altrosa"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorName(c.color, c.withHex), QString::fromUtf8(c.expected)) << std::hex << c.color;
    // Every named colour finds its own name.
    for (const TNamedColor& c : NamedColorTable())
        EXPECT_EQ(ColorName(c.Color, true), QString::fromUtf8(c.German)) << c.English;
}

TEST(ColorStuff, RandomColourKeepsClassBoundsAndChannelGaps)
{
    struct Bounds {
        int cls, low, high;
    };
    const Bounds classes[] = {{0, 0, 255}, {1, 192, 255},    {2, 128, 255}, {3, 64, 192}, {4, 0, 128},
                              {5, 0, 64},  {0x81, 192, 255}, {0x85, 0, 64}, {9, 0, 255}};
    QRandomGenerator random(4711);
    for (const Bounds& c : classes) {
        int lowest = 255, highest = 0;
        for (int i = 0; i < 1000; ++i) {
            const TColor color = RandomColor(std::uint8_t(c.cls), false, random);
            std::uint8_t r, g, b;
            GetRGBValues(color, r, g, b);
            ASSERT_EQ(color & 0xFF000000, 0);
            ASSERT_LE(std::max({r, g, b}), 254);
            ASSERT_GT(std::abs(r - g), 32) << c.cls;
            ASSERT_GT(std::abs(g - b), 32) << c.cls;
            ASSERT_GT(std::abs(r - b), 32) << c.cls;
            const int luminance = ColorLuminance(color);
            ASSERT_GE(luminance, c.low) << c.cls;
            ASSERT_LE(luminance, c.high) << c.cls;
            lowest = std::min(lowest, luminance);
            highest = std::max(highest, luminance);
        }
        // The draws spread over the class rather than sticking to one colour.
        EXPECT_GT(highest - lowest, (c.high - c.low) / 3) << c.cls;
    }
    // With AnyColour greys are allowed.
    bool sawNearGrey = false;
    for (int i = 0; i < 2000 && !sawNearGrey; ++i) {
        std::uint8_t r, g, b;
        GetRGBValues(RandomColor(0, true, random), r, g, b);
        sawNearGrey = std::abs(r - g) <= 32 && std::abs(g - b) <= 32;
    }
    EXPECT_TRUE(sawNearGrey);
    // The same seed gives the same colours.
    QRandomGenerator a(99), b(99);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(RandomColor(2, false, a), RandomColor(2, false, b));
}

TEST(ColorStuff, BrightnessClassCaptions)
{
    TNamedValueList items{{"alt", 42}};
    FillBrightnessClasses(items);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0], (TNamedValue{QString::fromUtf8("Alle möglichen Farben"), 0}));
    EXPECT_EQ(items[1], (TNamedValue{"nur sehr helle Farben", 1}));
    EXPECT_EQ(items[2], (TNamedValue{"nur helle Farben", 2}));
    EXPECT_EQ(items[3], (TNamedValue{"nur Farben mit mittlerer Helligkeit", 3}));
    EXPECT_EQ(items[4], (TNamedValue{"nur dunkle Farben", 4}));
    EXPECT_EQ(items[5], (TNamedValue{"nur sehr dunkle Farben", 5}));
}
