#include "drawing/Fuellungen.h"

#include "PatternTestSupport.h"
#include "TestSupport.h"
#include "base/Zentral.h"
#include "drawing/BilderBasis.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using PatternTest::RecordOf;
using PatternTest::Render;
using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

template <class T>
TFillPtr Owned(std::unique_ptr<T> fill)
{
    return TFillPtr(fill.release());
}

class Fuellungen : public ::testing::Test {
protected:
    void SetUp() override
    {
        PatternTest::StartUnits();
        FMinor = ReadMinorVersion;
        FMajor = ReadMajorVersion;
        ReadMajorVersion = ProgMajorVersion;
    }
    void TearDown() override
    {
        ReadMinorVersion = FMinor;
        ReadMajorVersion = FMajor;
    }

    // A structure of half-transparent white, pooled.
    TStruktur* Structure()
    {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(0x80FFFFFF);
        const QString path = FDir.filePath("weiss.png");
        img.save(path);
        return Strukturen().AddFile(path);
    }

    int FMinor = 0;
    int FMajor = 0;
    QTemporaryDir FDir;
};

// Red base fill, black stripes across (10 wide, gap 10) as the pattern.
std::unique_ptr<TFillInfo> Layered()
{
    auto fill = TFillInfo::CreateGradient(bfColor1, 0xFFFF0000, 0xFFFF0000, true, 1);
    TPatternStripes stripes;
    stripes.Angle = 0;
    stripes.GetStripe(0)->Fill = TPatternFill::CreateColor(0xFF000000);
    stripes.GetStripe(0)->Width = 9; // painted one unit thicker
    stripes.GetStripe(0)->Gap = 11;
    fill->SetPattern(&stripes);
    return fill;
}

} // namespace

TEST_F(Fuellungen, LayersInOrder)
{
    auto fill = Layered();
    QImage img = Render(60, 60, [&](TGPGraphics& g) { fill->FillRect(g, TGPRectF{10, 10, 40, 40}); });
    EXPECT_EQ(PixelAt(img, 5, 5), 0xFFFFFFFFu);   // clipped to the rectangle
    EXPECT_EQ(PixelAt(img, 30, 14), 0xFF000000u); // the pattern over the base fill
    EXPECT_EQ(PixelAt(img, 30, 25), 0xFFFF0000u); // the base fill between the stripes

    fill->UseStructure = true;
    fill->SetStructure(Structure());
    img = Render(60, 60, [&](TGPGraphics& g) { fill->FillRect(g, TGPRectF{10, 10, 40, 40}); });
    // The structure lies over both: half white over black and over red.
    EXPECT_TRUE(ColorNear(PixelAt(img, 30, 14), 0xFF808080, 3));
    EXPECT_TRUE(ColorNear(PixelAt(img, 30, 25), 0xFFFF8080, 3));
    EXPECT_EQ(PixelAt(img, 5, 5), 0xFFFFFFFFu);

    fill->Active = false; // an inactive fill paints nothing, not even its structure
    img = Render(60, 60, [&](TGPGraphics& g) { fill->FillRect(g, TGPRectF{10, 10, 40, 40}); });
    EXPECT_EQ(PixelAt(img, 30, 14), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(img, 30, 25), 0xFFFFFFFFu);
}

TEST_F(Fuellungen, SecondFillPaintsTheElements)
{
    TFillInfo fill(true, 1);
    TPatternCircles circles; // elements 90 across, inner circle of radius 20 in the middle
    circles.InnerFill = TPatternFill::CreateColor(0xFF0000FF);
    fill.SetPattern(&circles);
    ASSERT_TRUE(fill.Pattern().UsesSecondFill);
    // With the empty second fill the elements keep their own colours.
    QImage img = Render(90, 90, [&](TGPGraphics& g) { fill.FillRect(g, TGPRectF{0, 0, 90, 90}); });
    EXPECT_TRUE(ColorNear(PixelAt(img, 45, 45), 0xFF0000FF));
    fill.SetSecondFill(Owned(TFillBlending::CreateSolid(0xFF00FF00)));
    img = Render(90, 90, [&](TGPGraphics& g) { fill.FillRect(g, TGPRectF{0, 0, 90, 90}); });
    EXPECT_TRUE(ColorNear(PixelAt(img, 45, 45), 0xFF00FF00));
    EXPECT_EQ(PixelAt(img, 2, 2), 0xFFFFFFFFu); // outside the elements nothing
}

TEST_F(Fuellungen, RecordsByFlagPosition)
{
    for (std::uint8_t pos : {0, 1, 2}) {
        auto fill = Layered();
        fill->ActiveFlagPos = pos;
        fill->SetSecondFill(Owned(std::make_unique<TFillHatch>()));
        const QByteArray bytes = RecordOf(*fill);
        TWriter expected;
        if (pos == 1)
            expected.WriteBoolean(true);
        expected.WriteBoolean(false);
        fill->BaseFill().WriteToWriter(expected);
        fill->SecondFill().WriteToWriter(expected);
        fill->Pattern().WriteToWriter(expected);
        expected.WriteInteger(0); // no structure
        expected.WriteInteger(0);
        if (pos == 2)
            expected.WriteBoolean(true);
        EXPECT_EQ(bytes, expected.TakeData()) << int(pos);

        TFillInfo back(false, pos);
        TReader reader(bytes);
        back.ReadFromReader(reader);
        EXPECT_EQ(RecordOf(back), bytes);
        EXPECT_EQ(back.Active, pos != 0); // position 0 leaves Active as it was
        EXPECT_EQ(back.BaseFill().Kind, fkBlending);
        EXPECT_EQ(back.Pattern().Kind(), pkStripes);
    }
}

TEST_F(Fuellungen, AssignAndSetters)
{
    auto fill = Layered();
    fill->UseStructure = true;
    auto copy = CloneFillInfo(*fill);
    EXPECT_EQ(RecordOf(*copy), RecordOf(*fill));
    EXPECT_NE(&copy->Pattern(), &fill->Pattern());

    copy->Assign(nullptr);
    EXPECT_FALSE(copy->Active);
    EXPECT_EQ(copy->ActiveFlagPos, 1);
    EXPECT_EQ(&copy->BaseFill(), &EmptyFill());
    EXPECT_EQ(&copy->Pattern(), &NoPattern());
    EXPECT_FALSE(copy->UseStructure);

    // The same base fill object again changes and frees nothing.
    TFillBasic* base = &fill->BaseFill();
    fill->SetBaseFill(TFillPtr(base));
    EXPECT_EQ(&fill->BaseFill(), base);

    // A typed setter keeps the layer's object when the kind matches, else replaces it.
    fill->SetBlending(*TFillBlending::CreateWith(bfHorz, 0xFF000001, 0xFF000002));
    EXPECT_EQ(&fill->BaseFill(), base);
    EXPECT_EQ(static_cast<TFillBlending&>(fill->BaseFill()).Blend.Kind, bfHorz);
    fill->SetHatch(TFillHatch());
    EXPECT_EQ(fill->BaseFill().Kind, fkHatch);
    fill->SetSolidColor(0xFF123456);
    EXPECT_TRUE(fill->BaseFill().IsSolid());
    fill->SetPattern(nullptr);
    EXPECT_EQ(&fill->Pattern(), &NoPattern());
}

TEST_F(Fuellungen, OlderRecords)
{
    ReadMinorVersion = ProgMinorVersion;
    auto oldRecord = [](qint64 kind) {
        TWriter w;
        w.WriteBoolean(true);
        w.WriteInteger(kind);
        for (qint64 v : {0x0000FF, 0x00FF00, 200, 100, 2}) // colours, alphas, blend kind
            w.WriteInteger(v);
        w.WriteString(u"(keine)");
        for (qint64 v : {5, 0xFF, 255, 0, 255}) // hatch record
            w.WriteInteger(v);
        std::unique_ptr<TBildBasis> picture = PictureClass();
        picture->WriteToWriter(w, false);
        return w.TakeData();
    };
    TFillInfo fill(false, 1);
    TReader r1(oldRecord(129)); // low seven bits 1: a gradient
    fill.ReadOldFormat(r1);
    EXPECT_TRUE(fill.Active);
    ASSERT_EQ(fill.BaseFill().Kind, fkBlending);
    EXPECT_EQ(static_cast<const TFillBlending&>(fill.BaseFill()).Blend, TBlendInfo(bfVert, 0xC8FF0000, 0x6400FF00));
    TReader r4(oldRecord(4));
    fill.ReadOldFormat(r4);
    ASSERT_EQ(fill.BaseFill().Kind, fkHatch);
    EXPECT_EQ(static_cast<const TFillHatch&>(fill.BaseFill()).Hatch.Style, 5);
    TReader r3(oldRecord(3));
    fill.ReadOldFormat(r3);
    EXPECT_EQ(fill.BaseFill().Kind, fkImage);

    // The oldest record below minor version 10: 0x10FFFFFF is fully transparent white; the
    // picture kind has no picture here.
    ReadMinorVersion = 9;
    auto oldest = [](qint64 kind) {
        TWriter w;
        w.WriteInteger(kind);
        w.WriteInteger(0x10FFFFFF);
        w.WriteInteger(0x0000FF);
        w.WriteInteger(2);
        for (qint64 v : {5, 0xFF, 255, 0, 255})
            w.WriteInteger(v);
        w.WriteString(u"x");
        return w.TakeData();
    };
    TFillInfo table(false, 2);
    TReader o1(oldest(1));
    table.ReadVeryOldFormat(o1);
    EXPECT_TRUE(table.Active);
    EXPECT_EQ(static_cast<const TFillBlending&>(table.BaseFill()).Blend, TBlendInfo(bfVert, 0x00FFFFFF, 0xFFFF0000));
    TReader o3(oldest(3));
    table.ReadVeryOldFormat(o3);
    EXPECT_TRUE(table.Active);
    EXPECT_EQ(table.BaseFill().Kind, fkNone);
    TReader o0(oldest(0));
    table.ReadVeryOldFormat(o0);
    EXPECT_FALSE(table.Active);

    // The older record below minor version 10: colours without alphas and no hatch record; a
    // hatch kind gets the default hatch, and the record ends where the next value begins.
    auto olderV9 = [](qint64 kind) {
        TWriter w;
        w.WriteInteger(kind);
        w.WriteInteger(0x10FFFFFF);
        w.WriteInteger(0x00FF00);
        w.WriteInteger(2);
        w.WriteString(u"(keine)");
        // The picture part of that version: the source (kind, recording and picture number,
        // data field and folder), then no data, names, fit, strips, a frame in integers, crop
        // and transparency with a window-system colour, effect; no vignette.
        for (int i = 0; i < 3; ++i)
            w.WriteInteger(0);
        w.WriteString(u"");
        w.WriteString(u"");
        w.WriteBoolean(false);
        w.WriteString(u"");
        w.WriteString(u"");
        w.WriteInteger(0);
        w.WriteBoolean(false);
        w.WriteInteger(0);
        w.WriteBoolean(false);
        w.WriteInteger(1);
        w.WriteInteger(0);
        w.WriteBoolean(false);
        w.WriteInteger(0);
        w.WriteBoolean(true);
        for (int i = 0; i < 4; ++i)
            w.WriteInteger(0);
        w.WriteBoolean(false);
        w.WriteBoolean(true);
        w.WriteInteger(0);
        w.WriteInteger(0);
        w.WriteInteger(50);
        w.WriteBoolean(true); // Active at the end
        w.WriteString(u"next");
        return w.TakeData();
    };
    TFillInfo area(false, 2);
    TReader v1(olderV9(1));
    area.ReadOldFormat(v1);
    EXPECT_TRUE(area.Active);
    ASSERT_EQ(area.BaseFill().Kind, fkBlending);
    EXPECT_EQ(static_cast<const TFillBlending&>(area.BaseFill()).Blend, TBlendInfo(bfVert, 0x00FFFFFF, 0xFF00FF00));
    EXPECT_EQ(v1.ReadString(), QStringLiteral("next"));
    TReader v4(olderV9(4));
    area.ReadOldFormat(v4);
    ASSERT_EQ(area.BaseFill().Kind, fkHatch);
    EXPECT_EQ(RecordOf(area.BaseFill()), RecordOf(TFillHatch()));
    EXPECT_EQ(v4.ReadString(), QStringLiteral("next"));

    // The blend record of the first version: a gradient of opaque colours; Active stays.
    TWriter w;
    w.WriteInteger(0x0000FF);
    w.WriteInteger(0xFF0000);
    w.WriteInteger(0);
    TReader b(w.TakeData());
    area.Active = false;
    area.ReadBlendV1Fill(b);
    EXPECT_FALSE(area.Active);
    ASSERT_EQ(area.BaseFill().Kind, fkBlending);
    const TBlendInfo& blend = static_cast<const TFillBlending&>(area.BaseFill()).Blend;
    EXPECT_EQ(blend.Color1, 0xFFFF0000u);
    EXPECT_EQ(blend.Color2, 0xFF0000FFu);
}

TEST_F(Fuellungen, LineAlignmentClips)
{
    TFillInfo fill(true, 1);
    fill.SetSolidColor(0xFF0000FF);
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF{20, 20, 40, 40});
    auto probe = [&](std::uint8_t alignment) {
        return Render(80, 80, [&](TGPGraphics& g) {
            fill.FillPathForLine(g, TGPRectF{20, 20, 40, 40}, square, 8, alignment);
        });
    };
    QImage centred = probe(0), inside = probe(1), outside = probe(2);
    EXPECT_EQ(PixelAt(centred, 22, 40), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(centred, 18, 40), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(inside, 18, 40), 0xFF0000FFu);  // under the whole line
    EXPECT_EQ(PixelAt(outside, 22, 40), 0xFFFFFFFFu); // stops at the line's inner edge
    EXPECT_EQ(PixelAt(outside, 40, 40), 0xFF0000FFu);
}

TEST_F(Fuellungen, PreviewWithoutFill)
{
    auto cross = [](int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(0xFF000000);
        QPainter p(&img);
        TFillInfo::PaintPreview(nullptr, p, QSize(w, h));
        p.end();
        return qGray(img.pixel(2, 1)) < 230; // the silver diagonal near the corner
    };
    EXPECT_TRUE(cross(251, 51));
    EXPECT_FALSE(cross(250, 51));

    auto fill = Layered();
    QImage img(100, 60, QImage::Format_ARGB32_Premultiplied);
    img.fill(0xFFFFFFFF);
    QPainter p(&img);
    TFillInfo::PaintPreview(fill.get(), p, QSize(100, 60));
    p.end();
    // At 0.4 the 10-unit stripes are 4 pixels: black at the top, red below.
    EXPECT_TRUE(ColorNear(img.pixel(50, 1), 0xFF000000, 10));
    EXPECT_TRUE(ColorNear(img.pixel(50, 6), 0xFFFF0000, 10));
    EXPECT_NE(img.pixel(99, 59), 0xFFFFFFFFu); // the scaled rectangle covers the whole box
}

TEST_F(Fuellungen, ThreadsAreGeneratedOnTheFirstDrawNotOnReading)
{
    // A fill with the largest threads the designer offers: generating them takes long, so
    // reading the record leaves it to the first drawing, which must give the picture an
    // immediate generation from the same random numbers would give.
    TPatternThreads threads;
    threads.PatternSize = 1024;
    threads.ThreadCount = 10000;
    threads.MaxLength = 1000;
    threads.Rotation = 30;
    threads.Deviation = 45;
    threads.Thickness = 10;
    threads.Spread = true;
    threads.CrossThreads = true;
    threads.AddColor(0xFF2050C0);
    TFillInfo fill(true, 1);
    fill.SetSolidColor(0xFFFFFFFF);
    fill.SetPattern(&threads);
    const QByteArray bytes = RecordOf(fill);

    SeedSharedRandom(5);
    TFillInfo back(false, 1);
    TReader reader(bytes);
    back.ReadFromReader(reader);
    ASSERT_EQ(back.Pattern().Kind(), pkThreads);
    auto threadsOf = [](TFillInfo& f) { return static_cast<TPatternThreads*>(&f.Pattern()); };
    EXPECT_FALSE(threadsOf(back)->Rendered());
    EXPECT_FALSE(threads.Rendered()); // nor did storing a copy in the fill
    auto copy = TFillInfo::CreateCopy(back);
    EXPECT_FALSE(threadsOf(*copy)->Rendered());

    const QImage img = Render(120, 80, [&](TGPGraphics& g) { back.FillRect(g, TGPRectF{0, 0, 120, 80}); });
    EXPECT_TRUE(threadsOf(back)->Rendered());
    EXPECT_FALSE(threadsOf(*copy)->Rendered());
    EXPECT_TRUE(TestSupport::MatchesReference(img, QStringLiteral("patterns/threads-largest")));

    // Asking for new threads renders them at the next drawing, not at once.
    threadsOf(back)->Generate();
    EXPECT_FALSE(threadsOf(back)->Rendered());
    const QImage again = Render(120, 80, [&](TGPGraphics& g) { back.FillRect(g, TGPRectF{0, 0, 120, 80}); });
    EXPECT_TRUE(threadsOf(back)->Rendered());
    EXPECT_NE(again, img);
}
