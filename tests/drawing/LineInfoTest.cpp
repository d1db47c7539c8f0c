#include "drawing/LineInfo.h"

#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "base/Zentral.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

class Lines : public ::testing::Test {
protected:
    void SetUp() override { TexturesStart(); }
    TProgramReadVersions FVersions;
};

// A horizontal stroke from (10, 50) to (190, 50) on white.
QImage Stroked(const TLineInfo& line)
{
    TGPBitmap target(200, 100, TPixelFormat::Format32bppARGB);
    {
        auto graphics = TMyGraphics::CreateBitmap(&target);
        graphics->SetPageUnit(TUnit::Pixel);
        graphics->Clear(0xFFFFFFFF);
        TGPGraphicsPath path;
        path.AddLine(10, 50, 190, 50);
        line.DrawPath(*graphics, path);
    }
    return target.Image();
}

// The legacy blend records as older versions wrote them: version 1 (colours, old kind),
// version 2 (colours, kind), version 3 (colours, alphas, kind).
void WriteBlendV1(TWriter& w, TColor c1, TColor c2, int oldKind)
{
    w.WriteInteger(c1);
    w.WriteInteger(c2);
    w.WriteInteger(oldKind);
}
void WriteBlendV2(TWriter& w, TColor c1, TColor c2, int kind)
{
    w.WriteInteger(c1);
    w.WriteInteger(c2);
    w.WriteInteger(kind);
}
void WriteBlendV3(TWriter& w, TColor c1, TColor c2, int kind)
{
    w.WriteInteger(c1);
    w.WriteInteger(c2);
    w.WriteInteger(255);
    w.WriteInteger(255);
    w.WriteInteger(kind);
}

// A pooled texture of that name (a small grey square); the pool is emptied by the caller.
TGPTexture* PoolTexture(const QTemporaryDir& dir, const QString& name)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(90, 90, 90));
    QByteArray png;
    if (ImageCodecs::Encode(image, ImageCodecs::TImageFormat::Png, png) != TStatus::Ok)
        return nullptr;
    QFile file(dir.filePath(name + QStringLiteral(".png")));
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(png);
    file.close();
    return GPTextures().AddFile(file.fileName());
}

} // namespace

TEST_F(Lines, Defaults)
{
    TLineInfo line(bfHorz, 0xFF000001, 0xFF000002, 7.5f);
    EXPECT_EQ(line.Width, 7.5f);
    EXPECT_EQ(line.DashStyle, 0);
    EXPECT_EQ(line.DashCap, 0);
    EXPECT_EQ(line.Alignment, laCenter);
    EXPECT_FALSE(line.Compound);
    EXPECT_TRUE(line.LineFill().On);
    EXPECT_EQ(line.LineFill().Kind, fkBlending);
    EXPECT_EQ(line.LineFill().Blending().Blend, TBlendInfo(bfHorz, 0xFF000001, 0xFF000002));
    EXPECT_FALSE(line.GapFill().On);
    EXPECT_EQ(line.GapFill().Blending().Blend, TBlendInfo(bfVert, 0xFFFF0000, 0xFFFFFF00));
    ASSERT_EQ(line.Stripes().Count(), 1);
    const TMultiLineInfo& stripe = *line.Stripes().GetItem(0);
    EXPECT_EQ(stripe.Color(), 0xFF0000FFu);
    EXPECT_EQ(stripe.Start(), 0.4f);
    EXPECT_EQ(stripe.Width(), 0.2f);
    float band[2] = {};
    ASSERT_EQ(stripe.Pen().GetCompoundArrayCount(), 2);
    stripe.Pen().GetCompoundArray(band, 2);
    EXPECT_FLOAT_EQ(band[0], 0.4f);
    EXPECT_FLOAT_EQ(band[1], 0.6f);
}

TEST_F(Lines, RectanglesByAlignment)
{
    TLineInfo line(bfColor1, 0xFF000000, 0xFF000000, 10);
    const TGPRectF rect{0, 0, 100, 60};
    struct Case {
        std::uint8_t alignment;
        TGPRectF expected;
    };
    for (const Case& c :
         {Case{laCenter, {5, 5, 90, 50}}, Case{laInside, {0, 0, 100, 60}}, Case{laOutside, {10, 10, 80, 40}}}) {
        line.Alignment = c.alignment;
        TGPRectF out;
        line.GetPaintBounds(rect, out);
        EXPECT_EQ(out.X, c.expected.X) << int(c.alignment);
        EXPECT_EQ(out.Width, c.expected.Width) << int(c.alignment);
        EXPECT_EQ(out.Height, c.expected.Height) << int(c.alignment);
    }
    TGPRectF out;
    line.DeflatedByWidth(rect, out);
    EXPECT_EQ(out.X, 10);
    EXPECT_EQ(out.Width, 80);
    line.DeflatedByHalfWidth(rect, out);
    EXPECT_EQ(out.Y, 5);
    EXPECT_EQ(out.Height, 50);
    TGPRectF inPlace = rect;
    line.DeflateByWidth(inPlace);
    EXPECT_EQ(inPlace.Height, 40);
}

TEST_F(Lines, CurrentRecordRoundTripAndReplace)
{
    TLineInfo line(bfRectM, 0xFF112233, 0xFF445566, 12.5f);
    line.DashStyle = 3;
    line.DashCap = 2;
    line.Alignment = laOutside;
    line.Compound = true;
    line.GapFill().On = true;
    line.GapFill().Kind = fkHatch;
    line.Stripes().Add(std::make_unique<TMultiLineInfo>(0x80FF0000, 0.1f, 0.05f));
    const QByteArray record = Record(line);
    const QByteArray expectedHead = Written([](TWriter& w) {
        w.WriteFloat(12.5);
        w.WriteInteger(3);
        w.WriteInteger(2);
        w.WriteInteger(2);
        w.WriteBoolean(true);
    });
    EXPECT_TRUE(record.startsWith(expectedHead));

    // Reading into a line that has fills and stripes of its own replaces them (the sanitizer
    // reports anything left behind).
    TLineInfo again(bfColor1, 0, 0, 1);
    again.Stripes().Add(std::make_unique<TMultiLineInfo>());
    TReader reader(record);
    again.ReadFromReader(reader);
    EXPECT_EQ(reader.Position(), record.size());
    EXPECT_EQ(Record(again), record);
    EXPECT_EQ(again.Stripes().Count(), 2);
    EXPECT_EQ(again.Stripes().GetItem(1)->Color(), 0x80FF0000u);

    // Cut short: the read error, and the line as it was.
    for (qsizetype cut = 0; cut < record.size(); cut += 2) {
        TLineInfo target(bfColor1, 0xFF0000FF, 0xFF0000FF, 3);
        const QByteArray before = Record(target);
        TReader shortReader(record.left(cut));
        EXPECT_THROW(target.ReadFromReader(shortReader), EReadError) << cut;
        EXPECT_EQ(Record(target), before) << cut;
    }

    TLineInfo copy(bfColor1, 0, 0, 1);
    copy.Assign(line);
    EXPECT_EQ(Record(copy), record);
}

TEST_F(Lines, StoredWidthsAreKeptWithinTheirRange)
{
    const struct {
        double stored;
        float read;
    } cases[] = {
        {15, 15},       {1, 1},
        {0.1, 0.1f},    {2500, 2500}, // as written
        {0.0008, 0.1f}, {0, 0.1f},
        {-3, 0.1f},     {std::nan(""), 0.1f}, // too thin: countless dashes
        {1e9, 10000},   {std::numeric_limits<double>::infinity(), 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TLineInfo written(bfHorz, 0xFFFF0000, 0xFF0000FF, 1);
        written.DashStyle = 5;
        TWriter writer;
        written.WriteToWriter(writer);
        QByteArray bytes = writer.TakeData();
        // The width is the first value of the record: tag 5 and ten bytes of an 80-bit float.
        TWriter width;
        width.WriteFloat(c.stored);
        bytes.replace(0, 11, width.TakeData());
        TLineInfo read(bfVert, 0, 0, 7);
        TReader reader(bytes);
        read.ReadFromReader(reader);
        EXPECT_FLOAT_EQ(read.Width, c.read);
        EXPECT_EQ(read.DashStyle, 5);
    }
}

TEST_F(Lines, StripeColoursOfOldDocuments)
{
    const QByteArray stripe = Written([](TWriter& w) {
        w.WriteInteger(0x1FFFFFFF); // the no-colour marker
        w.WriteFloat(0.25);
        w.WriteFloat(0.5);
    });
    ReadMinorVersion = 12;
    TReader reader(stripe);
    auto read = TMultiLineInfo::CreateFromReader(reader);
    EXPECT_EQ(read->Color(), 0u);
    EXPECT_EQ(read->Start(), 0.25f);
    const QByteArray red = Written([](TWriter& w) {
        w.WriteInteger(0x0000FF);
        w.WriteFloat(0);
        w.WriteFloat(1);
    });
    TReader redReader(red);
    EXPECT_EQ(TMultiLineInfo::CreateFromReader(redReader)->Color(), 0xFFFF0000u);
    ReadMinorVersion = 13;
    TReader current(red);
    EXPECT_EQ(TMultiLineInfo::CreateFromReader(current)->Color(), 0x000000FFu);
}

TEST_F(Lines, OlderRecords)
{
    // Minor versions 3 to 12: old fill kind, integer width, a legacy blend (version 2 below
    // minor 10, else 3), the texture name, and from minor 10 a legacy hatch record.
    auto oldRecord = [](int kind, int minor) {
        return Written([&](TWriter& w) {
            w.WriteInteger(kind);
            w.WriteInteger(6);
            if (minor < 10)
                WriteBlendV2(w, 0x0000FF, 0x00FF00, bfHorz);
            else
                WriteBlendV3(w, 0x0000FF, 0x00FF00, bfHorz);
            w.WriteString(u"Fehlt");
            if (minor >= 10)
                for (int value : {12, 0x0000FF, 200, 0xFFFFFF, 255})
                    w.WriteInteger(value);
            w.WriteInteger(42);
        });
    };
    for (int minor : {5, 10}) {
        for (int kind : {0, 1, 4, 129}) {
            SCOPED_TRACE(testing::Message() << "minor " << minor << " kind " << kind);
            ReadMinorVersion = minor;
            TLineInfo line(bfColor1, 0, 0, 1);
            const QByteArray record = oldRecord(kind, minor);
            TReader reader(record);
            line.ReadOldFormat(reader);
            EXPECT_EQ(reader.ReadInteger(), 42);
            EXPECT_EQ(line.Width, 6.0f);
            EXPECT_EQ(line.LineFill().Kind, ConvertOldFillKind(kind));
            EXPECT_EQ(line.LineFill().On, kind != 0);
            EXPECT_EQ(line.LineFill().Blending().Blend.Color1, 0xFFFF0000u);
            EXPECT_EQ(line.LineFill().Texture().Texture, &NoTexture());
            if (minor >= 10)
                EXPECT_EQ(line.LineFill().Hatch().Hatch, TGPHatchInfo(12, 0xC8FF0000, 0xFFFFFFFF));
            else
                EXPECT_EQ(line.LineFill().Hatch().Hatch, TGPHatchInfo());
        }
    }
    // Below minor version 3: a version-1 legacy blend; the on flag stays.
    ReadMinorVersion = 2;
    TLineInfo oldest(bfVert, 0, 0, 1);
    oldest.LineFill().On = false;
    oldest.LineFill().Kind = fkHatch;
    const QByteArray v1 = Written([&](TWriter& w) { WriteBlendV1(w, 0xFF0000, 0x00FFFF, 0); });
    TReader reader(v1);
    oldest.ReadOldFill(reader);
    EXPECT_EQ(reader.Position(), v1.size());
    EXPECT_EQ(oldest.LineFill().Kind, fkBlending);
    EXPECT_FALSE(oldest.LineFill().On);
    EXPECT_EQ(oldest.LineFill().Blending().Blend.Color1, 0xFF0000FFu);
}

// --- drawing ---------------------------------------------------------------------------------

TEST_F(Lines, SolidStrokesTakeTheirColour)
{
    TLineInfo line(bfColor2, 0xFFFF0000, 0xFF0000FF, 20);
    const QImage drawn = Stroked(line);
    EXPECT_EQ(PixelAt(drawn, 100, 50), 0xFF0000FFu); // colour 2
    EXPECT_EQ(PixelAt(drawn, 100, 20), 0xFFFFFFFFu);
    line.LineFill().Blending().Blend.Kind = bfColor1;
    EXPECT_EQ(PixelAt(Stroked(line), 100, 45), 0xFFFF0000u);
    line.LineFill().On = false;
    EXPECT_EQ(PixelAt(Stroked(line), 100, 50), 0xFFFFFFFFu);
}

TEST_F(Lines, GapsArePaintedOnlyWithDashes)
{
    TLineInfo line(bfColor1, 0xFF000000, 0xFF000000, 10);
    line.GapFill().On = true;
    line.GapFill().Kind = fkBlending;
    line.GapFill().Blending().Blend = TBlendInfo(bfColor1, 0xFF00FF00, 0xFF00FF00);
    // Solid: the gap fill is never painted, even when it is on.
    EXPECT_EQ(PixelAt(Stroked(line), 100, 50), 0xFF000000u);
    int green = 0;
    {
        const QImage drawn = Stroked(line);
        for (int x = 10; x < 190; ++x)
            green += PixelAt(drawn, x, 50) == 0xFF00FF00u;
    }
    EXPECT_EQ(green, 0);

    // Dashed with a gap fill that is not solid: the gaps are filled over the widened gap outline,
    // the dashes stroked in their colour; together they cover the whole line.
    line.DashStyle = 3;
    line.GapFill().Kind = fkHatch;
    line.GapFill().Hatch().Hatch = TGPHatchInfo(53, 0xFF00FF00, 0xFF00FF00);
    const QImage drawn = Stroked(line);
    int black = 0, filled = 0, white = 0;
    for (int x = 12; x < 188; ++x) {
        const QRgb p = PixelAt(drawn, x, 50);
        black += p == 0xFF000000u;
        filled += p == 0xFF00FF00u;
        white += p == 0xFFFFFFFFu;
    }
    EXPECT_GT(black, 40);
    EXPECT_GT(filled, 40);
    EXPECT_LT(white, 6);
}

// Two compound stripes: the bands lie across the stroke at their fractions of its width, from the
// left side of the direction of travel (here: the top), over the line fill.
TEST_F(Lines, CompoundStripesShowTheirBands)
{
    TLineInfo line(bfColor1, 0xFF000000, 0xFF000000, 40); // y 30 .. 70
    line.Compound = true;
    line.Stripes().Clear();
    line.Stripes().Add(std::make_unique<TMultiLineInfo>(0xFFFF0000, 0.0f, 0.25f)); // y 30 .. 40
    line.Stripes().Add(std::make_unique<TMultiLineInfo>(0xFF0000FF, 0.5f, 0.75f)); // y 50 .. 70 (cut at 1)
    const QImage drawn = Stroked(line);
    struct Probe {
        int y;
        QRgb colour;
    };
    for (const Probe& probe :
         {Probe{25, 0xFFFFFFFF}, Probe{32, 0xFFFF0000}, Probe{38, 0xFFFF0000}, Probe{43, 0xFF000000},
          Probe{47, 0xFF000000}, Probe{53, 0xFF0000FF}, Probe{67, 0xFF0000FF}, Probe{75, 0xFFFFFFFF}})
        EXPECT_TRUE(ColorNear(PixelAt(drawn, 100, probe.y), probe.colour, 8))
            << "y " << probe.y << ": " << std::hex << PixelAt(drawn, 100, probe.y);
    EXPECT_TRUE(TestSupport::MatchesReference(drawn, QStringLiteral("drawing/compound_stripes"), 16, 0.01));

    // Off: the line fill alone.
    line.Compound = false;
    EXPECT_EQ(PixelAt(Stroked(line), 100, 32), 0xFF000000u);
}

TEST_F(Lines, StripesFollowTheDashesAndTheirBandLimits)
{
    TLineInfo line(bfColor1, 0xFF000000, 0xFF000000, 20);
    line.LineFill().On = false;
    line.Compound = true;
    line.Stripes().Clear();
    line.Stripes().Add(std::make_unique<TMultiLineInfo>(0xFFFF0000, 0.9f, 0.3f)); // band 0.9 .. 1.0
    line.DashStyle = 1;
    const QImage drawn = Stroked(line);
    int red = 0, gaps = 0;
    for (int x = 12; x < 188; ++x) {
        red += ColorNear(PixelAt(drawn, x, 59), 0xFFFF0000, 40);
        gaps += PixelAt(drawn, x, 59) == 0xFFFFFFFFu;
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(gaps, 20);                             // the stripe has the line's dashes
    EXPECT_EQ(PixelAt(drawn, 100, 50), 0xFFFFFFFFu); // nothing but the band
    float from, to;
    ASSERT_TRUE(line.Stripes().GetItem(0)->Band(from, to));
    EXPECT_FLOAT_EQ(from, 0.9f);
    EXPECT_FLOAT_EQ(to, 1.0f);

    // Bands outside 0 to 1 are cut; those with nothing left draw nothing.
    TMultiLineInfo below(0xFF000000, -0.5f, 0.75f);
    ASSERT_TRUE(below.Band(from, to));
    EXPECT_EQ(from, 0.0f);
    EXPECT_EQ(to, 0.25f);
    EXPECT_FALSE(TMultiLineInfo(0xFF000000, 1.5f, 0.2f).Band(from, to));
    EXPECT_FALSE(TMultiLineInfo(0xFF000000, 0.5f, -0.2f).Band(from, to));
    EXPECT_FALSE(TMultiLineInfo(0xFF000000, NAN, 0.2f).Band(from, to));
    line.Stripes().Add(std::make_unique<TMultiLineInfo>(0xFF00FF00, 2.0f, 0.5f));
    const QImage again = Stroked(line);
    for (int y = 0; y < 100; ++y)
        EXPECT_NE(PixelAt(again, 100, y), 0xFF00FF00u) << y;
}

// Round dash caps make the widened gap and dash outlines of curves; filling them with a
// non-solid fill flattens those curves (the sanitizer watches the flattening).
TEST_F(Lines, RoundDashCapsWithGradientFills)
{
    TLineInfo line(bfHorz, 0xFFFF0000, 0xFF0000FF, 16);
    line.DashStyle = 2;
    line.DashCap = 2;
    line.GapFill().On = true;
    line.GapFill().Blending().Blend = TBlendInfo(bfVert, 0xFF00FF00, 0xFF008000);
    const QImage drawn = Stroked(line);
    int painted = 0;
    for (int x = 12; x < 188; ++x)
        painted += PixelAt(drawn, x, 50) != 0xFFFFFFFFu;
    EXPECT_GT(painted, 150);
}

// --- stored bytes --------------------------------------------------------------------------------

// The current record as documents hold it: the width as an 80-bit float, the three small
// integers, the compound flag, both line fills (kind, flag, gradient, texture and hatch records),
// then the stripe list with 64-bit colours and 80-bit fractions.
TEST_F(Lines, CurrentRecordBytes)
{
    TLineInfo line(bfColor1, 0xFF0000FF, 0xFF0000FF, 12.5f);
    line.DashStyle = 3;
    line.DashCap = 2;
    line.Alignment = laInside;
    line.Compound = true;
    line.Stripes().Clear();
    line.Stripes().Add(std::make_unique<TMultiLineInfo>(0xFFFF0000, 0.25f, 0.5f));
    const QByteArray bytes = QByteArray::fromHex("0500000000000000c80240"
                                                 "0203"
                                                 "0202"
                                                 "0201"
                                                 "09"
                                                 // line fill: gradient, on
                                                 "0202"
                                                 "09"
                                                 "0202"
                                                 "13ff0000ff00000000"
                                                 "13ff0000ff00000000"
                                                 "0200"
                                                 "0203"
                                                 "0200"
                                                 "0200"
                                                 "0204"
                                                 "0203"
                                                 "1300bfbfff00000000"
                                                 "138ce6f0ff00000000"
                                                 // gap fill: vertical red to yellow, off
                                                 "0202"
                                                 "08"
                                                 "0202"
                                                 "130000ffff00000000"
                                                 "1300ffffff00000000"
                                                 "0202"
                                                 "0203"
                                                 "0200"
                                                 "0200"
                                                 "0204"
                                                 "0203"
                                                 "1300bfbfff00000000"
                                                 "138ce6f0ff00000000"
                                                 // one stripe
                                                 "0201"
                                                 "130000ffff00000000"
                                                 "050000000000000080fd3f"
                                                 "050000000000000080fe3f");
    EXPECT_EQ(Record(line).toHex(), bytes.toHex());

    TLineInfo read(bfVert, 0, 0, 1);
    TReader reader(bytes);
    read.ReadFromReader(reader);
    EXPECT_EQ(reader.Position(), bytes.size());
    EXPECT_EQ(read.Width, 12.5f);
    EXPECT_EQ(read.DashStyle, 3);
    EXPECT_EQ(read.DashCap, 2);
    EXPECT_EQ(read.Alignment, laInside);
    EXPECT_TRUE(read.Compound);
    EXPECT_TRUE(read.LineFill().IsSolid());
    EXPECT_FALSE(read.GapFill().On);
    ASSERT_EQ(read.Stripes().Count(), 1);
    float band[2] = {};
    read.Stripes().GetItem(0)->Pen().GetCompoundArray(band, 2);
    EXPECT_EQ(band[0], 0.25f);
    EXPECT_EQ(band[1], 0.75f);
}

// Older records byte for byte: minor version 10 with a version-3 blend and a hatch record, minor
// version 5 with a version-2 blend and none; the texture is found by its name in the pool.
TEST_F(Lines, OlderRecordBytes)
{
    GPTextures().Clear();
    QTemporaryDir dir;
    TGPTexture* karos = PoolTexture(dir, QStringLiteral("Karos"));
    ASSERT_NE(karos, nullptr);

    struct Case {
        int minor;
        QByteArray bytes;
        float width;
        std::uint8_t kind;
        TBlendInfo blend;
        TGPHatchInfo hatch;
    };
    const Case cases[] = {
        {10,
         QByteArray::fromHex("0201"
                             "0206"
                             "03ff00"
                             "0400ff0000"
                             "03ff00"
                             "038000"
                             "0204"
                             "06054b61726f73"
                             "020c"
                             "03ff00"
                             "0240"
                             "04ffffff00"
                             "03ff00"),
         6, fkBlending, TBlendInfo(bfHorz, 0xFFFF0000, 0x8000FF00), TGPHatchInfo(12, 0x40FF0000, 0xFFFFFFFF)},
        {5,
         QByteArray::fromHex("0202"
                             "0204"
                             "04ffffff10"
                             "03ff00"
                             "0203"
                             "06054b61726f73"),
         4, fkTexture, TBlendInfo(bfVertM, 0x00FFFFFF, 0xFFFF0000), TGPHatchInfo()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minor);
        ReadMinorVersion = c.minor;
        const QByteArray bytes = c.bytes + QByteArray::fromHex("022a");
        TLineInfo line(bfColor1, 0, 0, 1);
        TReader reader(bytes);
        line.ReadOldFormat(reader);
        EXPECT_EQ(reader.ReadInteger(), 42);
        EXPECT_EQ(line.Width, c.width);
        EXPECT_EQ(line.LineFill().Kind, c.kind);
        EXPECT_TRUE(line.LineFill().On);
        EXPECT_EQ(line.LineFill().Blending().Blend, c.blend);
        EXPECT_EQ(line.LineFill().Texture().Texture, karos);
        EXPECT_EQ(line.LineFill().Hatch().Hatch, c.hatch);
    }
    TLineInfo older(bfColor1, 0, 0, 4);
    older.LineFill().Kind = fkTexture;
    older.LineFill().Texture().SetName(QStringLiteral("Karos"));
    // It paints with the pooled texture.
    EXPECT_EQ(PixelAt(Stroked(older), 100, 50), qRgb(90, 90, 90));
    GPTextures().Clear();
}

// A stripe count far beyond the data ends in the read error before anything is made for it.
TEST_F(Lines, StripeCountsBeyondTheData)
{
    for (qint64 count : {qint64(0x7FFFFFFF), qint64(3), qint64(-5)}) {
        const QByteArray record = Written([&](TWriter& w) {
            w.WriteInteger(count);
            TMultiLineInfo().WriteToWriter(w);
        });
        TReader reader(record);
        if (count < 0) {
            auto stripes = TMultiLineInfos::CreateFromReader(reader);
            EXPECT_EQ(stripes->Count(), 0);
        } else
            EXPECT_THROW(TMultiLineInfos::CreateFromReader(reader), EReadError) << count;
    }
}

// The stripe editor's operations: changes go to the pen, the list order is the drawing order,
// and copies are deep.
TEST_F(Lines, StripeListEditing)
{
    TMultiLineInfo stripe(0xFF0000FF, 0.4f, 0.2f);
    stripe.SetColor(0xFF00FF00);
    EXPECT_EQ(stripe.Pen().GetColor(), 0xFF00FF00u);
    stripe.SetStart(0.7f);
    stripe.SetWidth(0.5f);
    float band[2] = {};
    ASSERT_EQ(stripe.Pen().GetCompoundArrayCount(), 2);
    stripe.Pen().GetCompoundArray(band, 2);
    EXPECT_FLOAT_EQ(band[0], 0.7f);
    EXPECT_FLOAT_EQ(band[1], 1.0f);

    // Two stripes over the same band: the later one in the list shows.
    TLineInfo line(bfColor1, 0xFF000000, 0xFF000000, 20);
    line.Compound = true;
    line.Stripes().Clear();
    line.Stripes().Add(std::make_unique<TMultiLineInfo>(0xFFFF0000, 0.0f, 1.0f));
    line.Stripes().Add(std::make_unique<TMultiLineInfo>(0xFF0000FF, 0.0f, 1.0f));
    EXPECT_EQ(PixelAt(Stroked(line), 100, 50), 0xFF0000FFu);
    line.Stripes().Exchange(0, 1);
    EXPECT_EQ(PixelAt(Stroked(line), 100, 50), 0xFFFF0000u);

    TLineInfo copy(bfColor1, 0, 0, 1);
    copy.Assign(line);
    line.Stripes().GetItem(1)->SetColor(0xFF00FF00);
    line.Stripes().Delete(0);
    ASSERT_EQ(copy.Stripes().Count(), 2);
    EXPECT_EQ(copy.Stripes().GetItem(1)->Color(), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(Stroked(copy), 100, 50), 0xFFFF0000u);
    EXPECT_EQ(line.Stripes().Count(), 1);
    EXPECT_EQ(PixelAt(Stroked(line), 100, 50), 0xFF00FF00u);
}

// A straight, solid stroke whose line fill is not of one colour paints the fill over the whole
// width of the stroke and nothing beside it.
TEST_F(Lines, StraightStrokesWithFills)
{
    struct Case {
        std::uint8_t kind;
        QRgb inside;
    };
    for (const Case& c : {Case{fkBlending, 0}, Case{fkHatch, 0xFF00FF00}}) {
        SCOPED_TRACE(int(c.kind));
        TLineInfo line(bfHorz, 0xFFFF0000, 0xFF0000FF, 10); // y 45 .. 55
        line.LineFill().Kind = c.kind;
        line.LineFill().Hatch().Hatch = TGPHatchInfo(53, 0xFF00FF00, 0xFF00FF00);
        ASSERT_FALSE(line.LineFill().IsSolid());
        const QImage drawn = Stroked(line);
        for (int y : {46, 50, 54}) {
            for (int x = 12; x < 188; x += 8) {
                const QRgb p = PixelAt(drawn, x, y);
                if (c.inside)
                    EXPECT_EQ(p, c.inside) << x << "," << y;
                else
                    EXPECT_NE(p, 0xFFFFFFFFu) << x << "," << y;
            }
        }
        EXPECT_EQ(PixelAt(drawn, 100, 42), 0xFFFFFFFFu);
        EXPECT_EQ(PixelAt(drawn, 100, 58), 0xFFFFFFFFu);
        if (!c.inside) {
            // The gradient runs from red at the left to blue at the right.
            EXPECT_GT(qRed(PixelAt(drawn, 14, 50)), 200);
            EXPECT_GT(qBlue(PixelAt(drawn, 186, 50)), 200);
        }
    }
}

// Hundreds of dashes with a gradient line fill: the gradient runs over the whole stroke, from
// the top line to the bottom one, and the lines show dashes and gaps (all but the last, whose
// figure is closed for widening and so runs there and back).
TEST_F(Lines, DenseDashesKeepOneGradient)
{
    TLineInfo line(bfVert, 0xFFFF0000, 0xFF0000FF, 2);
    line.DashStyle = 1; // two on, two off at this width
    TGPBitmap target(200, 100, TPixelFormat::Format32bppARGB);
    {
        auto graphics = TMyGraphics::CreateBitmap(&target);
        graphics->SetPageUnit(TUnit::Pixel);
        graphics->Clear(0xFFFFFFFF);
        TGPGraphicsPath path;
        for (int k = 0; k < 10; ++k) { // 45 dashes each
            path.StartFigure();
            path.AddLine(10, 10 + 8 * k, 190, 10 + 8 * k);
        }
        line.DrawPath(*graphics, path);
    }
    const QImage drawn = target.Image();
    struct Row {
        int y;
        int minRed, maxRed;
    };
    // The stroke reaches from y 9 to 83; line k lies at the fraction (1 + 8k) / 74 of it.
    for (const Row& row : {Row{10, 230, 255}, Row{42, 110, 175}, Row{74, 0, 60}}) {
        SCOPED_TRACE(row.y);
        int painted = 0, full = 0, fullRed = 0;
        for (int x = 10; x < 190; ++x) {
            const QRgb p = PixelAt(drawn, x, row.y);
            if (p == 0xFFFFFFFFu)
                continue;
            ++painted;
            if (qGreen(p) == 0) { // wholly inside a dash: the gradient's colour at that height
                ++full;
                fullRed += qRed(p);
            }
        }
        EXPECT_GT(painted, 60);
        EXPECT_LT(painted, 120);
        ASSERT_GT(full, 20);
        EXPECT_GE(fullRed / full, row.minRed);
        EXPECT_LE(fullRed / full, row.maxRed);
    }
}
