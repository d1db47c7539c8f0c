// Text layout: defaults, alignments, records of every version, the curve handles.
#include "text/TextInfo.h"

#include "RecordBytes.h"
#include "TestSupport.h"
#include "drawing/GdiPStuff.h"
#include "platform/vcl/Classes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

bool SamePoints(const TPointFDynArray& a, const TPointFDynArray& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].X != b[i].X || a[i].Y != b[i].Y)
            return false;
    return true;
}

// Every stored field of two layouts.
void ExpectSameLayout(const TTextInfo& a, const TTextInfo& b)
{
    EXPECT_EQ(a.Mode, b.Mode);
    EXPECT_EQ(a.VertAlignment, b.VertAlignment);
    EXPECT_EQ(a.NewAlignment, b.NewAlignment);
    EXPECT_EQ(a.NewHorzAlignment, b.NewHorzAlignment);
    EXPECT_EQ(a.Descent, b.Descent);
    EXPECT_EQ(a.VariableWidth, b.VariableWidth);
    EXPECT_EQ(a.RepeatText, b.RepeatText);
    EXPECT_EQ(a.SeparatorOn, b.SeparatorOn);
    EXPECT_EQ(a.Separator, b.Separator);
    EXPECT_EQ(a.OldHorzAlignment, b.OldHorzAlignment);
    EXPECT_EQ(a.WordWrap, b.WordWrap);
    EXPECT_EQ(a.MultiLine, b.MultiLine);
    EXPECT_EQ(a.Angle, b.Angle);
    EXPECT_EQ(a.CircleKind, b.CircleKind);
    EXPECT_EQ(a.StartAngle, b.StartAngle);
    EXPECT_EQ(a.EndAngle, b.EndAngle);
    EXPECT_EQ(a.CounterClockwise, b.CounterClockwise);
    EXPECT_EQ(a.PathType, b.PathType);
    EXPECT_TRUE(SamePoints(a.FreeCurvePoints, b.FreeCurvePoints));
    EXPECT_TRUE(SamePoints(a.Bezier1Points, b.Bezier1Points));
    EXPECT_TRUE(SamePoints(a.Bezier2Points, b.Bezier2Points));
    EXPECT_TRUE(SamePoints(a.DoubleBezier1Points, b.DoubleBezier1Points));
    EXPECT_TRUE(SamePoints(a.DoubleBezier2Points, b.DoubleBezier2Points));
    EXPECT_EQ(a.RotateChars, b.RotateChars);
}

void Read(TTextInfo& info, const QByteArray& bytes, int minor)
{
    TReadVersion version(minor);
    TReader reader(bytes);
    info.ReadFromReader(reader);
    EXPECT_EQ(reader.Position(), bytes.size()) << "minor " << minor;
}

// A layout with every field off its default.
void SetAllFields(TTextInfo& t)
{
    t.Mode = tmCurved;
    t.VertAlignment = 2;
    t.NewAlignment = false;
    t.NewHorzAlignment = 4;
    t.Descent = true;
    t.VariableWidth = true;
    t.RepeatText = true;
    t.SeparatorOn = false;
    t.Separator = QStringLiteral(" + ");
    t.OldHorzAlignment = 0;
    t.WordWrap = true;
    t.MultiLine = true;
    t.Angle = 12.5f;
    t.CircleKind = 0;
    t.StartAngle = 200;
    t.EndAngle = 20;
    t.CounterClockwise = true;
    t.PathType = tpDoubleBezier1;
    t.FreeCurvePoints = {{0, 0.1f}, {0.3f, 0.9f}, {0.6f, 0.1f}, {1, 0.9f}};
    t.Bezier1Points[1] = {0.4f, 0.0f};
    t.Bezier2Points[2] = {0.8f, 1.0f};
    t.DoubleBezier1Points[2] = {0.5f, 0.7f};
    t.DoubleBezier2Points[6] = {1, 0.3f};
    t.RotateChars = false;
}

} // namespace

TEST(TextInfo, Defaults)
{
    TTextInfo t;
    EXPECT_EQ(t.Mode, tmNormal);
    EXPECT_EQ(t.VertAlignment, 1);
    EXPECT_TRUE(t.NewAlignment);
    EXPECT_EQ(t.NewHorzAlignment, 1);
    EXPECT_EQ(t.Separator, QString::fromUtf16(u" \u00B7 "));
    EXPECT_EQ(t.Angle, 45.0f);
    EXPECT_EQ(t.CircleKind, 1);
    EXPECT_EQ(t.StartAngle, 225.0f);
    EXPECT_EQ(t.EndAngle, 45.0f);
    EXPECT_EQ(t.PathType, tpUpperEllipse);
    EXPECT_TRUE(SamePoints(t.Bezier2Points, {{0, 0.5f}, {0.25f, 0.2f}, {0.75f, 0.8f}, {1, 0.5f}}));
    EXPECT_EQ(t.DoubleBezier2Points.size(), 7u);
    EXPECT_TRUE(t.RotateChars);
    EXPECT_EQ(TextModeCaptions().value(5), QStringLiteral("Kreisförmig"));
    EXPECT_EQ(TextPathTypeNames().Get(4), QStringLiteral("Eine Kurve mit %d Verlaufspunkten"));
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(TextPathTypeNames().GetObject(8)), 8);
}

TEST(TextInfo, RotationAlignmentSeparatorAndLines)
{
    TTextInfo t;
    const float rotations[TextModeCount] = {0, 270, 90, 30, 0, 0, 0, 0, 0};
    t.Angle = 30;
    for (int m = 0; m < TextModeCount; ++m) {
        t.Mode = TTextMode(m);
        EXPECT_EQ(t.GetRotation(), rotations[m]) << m;
        // The separator only where lines are joined: modes below 4 and 7.
        EXPECT_EQ(t.GetSeparator().isEmpty(), !(m < 4 || m == 7)) << m;
    }
    t.Mode = tmNormal;
    t.SeparatorOn = false;
    EXPECT_TRUE(t.GetSeparator().isEmpty());

    // New codes 0..4 and old codes 0..2 as window-system alignments (0 left, 1 right, 2 centre).
    const TAlignment fromNew[5] = {taLeftJustify, taCenter, taRightJustify, taLeftJustify, taLeftJustify};
    for (int code = 0; code < 5; ++code) {
        t.NewHorzAlignment = std::uint8_t(code);
        EXPECT_EQ(t.GetHorzAlignment(), fromNew[code]) << code;
    }
    t.NewAlignment = false;
    const TAlignment fromOld[3] = {taLeftJustify, taCenter, taRightJustify};
    for (int code = 0; code < 3; ++code) {
        t.OldHorzAlignment = code;
        EXPECT_EQ(t.GetHorzAlignment(), fromOld[code]) << code;
    }
    t.SetHorzAlignment(2);
    EXPECT_EQ(t.OldHorzAlignment, 2);
    t.NewAlignment = true;
    t.NewHorzAlignment = 3;
    t.SetHorzAlignment(7); // ignored
    EXPECT_EQ(t.NewHorzAlignment, 3);
    t.SetHorzAlignment(0);
    EXPECT_EQ(t.NewHorzAlignment, 0);

    const QString twoLines = QStringLiteral("A\r\nB");
    t.MultiLine = false;
    EXPECT_FALSE(t.IsSingleLine(twoLines));
    EXPECT_TRUE(t.IsSingleLine(QStringLiteral("AB")));
    t.NewAlignment = false;
    EXPECT_TRUE(t.IsSingleLine(twoLines));
    t.MultiLine = true;
    EXPECT_FALSE(t.IsSingleLine(QStringLiteral("AB")));
    EXPECT_TRUE(t.ClipsToField());
    t.Mode = tmFillShape;
    EXPECT_FALSE(t.ClipsToField());
}

TEST(TextInfo, StringFormat)
{
    struct Row {
        bool NewAlign;
        int Code;
        int VAlign;
        bool Wrap, Multi;
        TStringAlignment Align;
        int Flags;
        TStringTrimming Trim;
    };
    const Row rows[] = {
        {true, 1, 0, false, false, TStringAlignment::Center, StringFormatFlags::NoWrap,
         TStringTrimming::EllipsisCharacter},
        {true, 2, 2, true, true, TStringAlignment::Far, 0, TStringTrimming::EllipsisWord},
        {true, 3, 1, false, true, TStringAlignment::Near, StringFormatFlags::NoWrap, TStringTrimming::EllipsisWord},
        {false, 2, 1, true, false, TStringAlignment::Far, 0, TStringTrimming::EllipsisCharacter},
        {false, 0, 1, false, false, TStringAlignment::Near, StringFormatFlags::NoWrap,
         TStringTrimming::EllipsisCharacter},
    };
    TTextInfo t;
    for (const Row& r : rows) {
        t.NewAlignment = r.NewAlign;
        if (r.NewAlign)
            t.NewHorzAlignment = std::uint8_t(r.Code);
        else
            t.OldHorzAlignment = r.Code;
        t.VertAlignment = r.VAlign;
        t.WordWrap = r.Wrap;
        t.MultiLine = r.Multi;
        const TGPStringFormat* f = t.GetStringFormat();
        EXPECT_EQ(f->GetAlignment(), r.Align);
        EXPECT_EQ(f->GetLineAlignment(), TStringAlignment(r.VAlign));
        EXPECT_EQ(f->GetFormatFlags(), r.Flags);
        EXPECT_EQ(f->GetTrimming(), r.Trim);
    }
}

TEST(TextInfo, AssignAndCopy)
{
    TTextInfo source;
    SetAllFields(source);
    TTextInfo target;
    target.Assign(source);
    ExpectSameLayout(target, source);
    const std::unique_ptr<TTextInfo> copy = TTextInfo::CreateCopy(source);
    ExpectSameLayout(*copy, source);
    // The point arrays are copies.
    copy->FreeCurvePoints[0].Y = 0.77f;
    EXPECT_EQ(source.FreeCurvePoints[0].Y, 0.1f);
}

TEST(TextInfo, CurrentRecordRoundTripAndBytes)
{
    TTextInfo source;
    SetAllFields(source);
    TWriter writer;
    source.WriteToWriter(writer);
    const QByteArray bytes = writer.TakeData();

    const QByteArray expected =
        TRecordBytes()
            .Int(6)
            .Int(0)
            .Int(2)
            .Bool(true)
            .Bool(true)
            .Float(12.5)
            .Bool(false)
            .Int(4)
            .Bool(true)
            .Bool(true)
            .Bool(true)
            .Bool(false)
            .Str(QStringLiteral(" + "))
            .Int(0)
            .Float(200)
            .Float(20)
            .Bool(true)
            .Int(7)
            .Points({{0, 0.1f}, {0.3f, 0.9f}, {0.6f, 0.1f}, {1, 0.9f}})
            .Points({{0, 0.5f}, {0.4f, 0}, {1, 0.5f}})
            .Points({{0, 0.5f}, {0.25f, 0.2f}, {0.8f, 1}, {1, 0.5f}})
            .Points({{0, 0.5f}, {0.25f, 0.2f}, {0.5f, 0.7f}, {0.75f, 0.8f}, {1, 0.5f}})
            .Points({{0, 0.5f}, {0.17f, 0.2f}, {0.33f, 0.8f}, {0.5f, 0.5f}, {0.67f, 0.2f}, {0.83f, 0.8f}, {1, 0.3f}})
            .Bool(false)
            .Bytes();
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    TTextInfo read;
    Read(read, bytes, ProgMinorVersion);
    ExpectSameLayout(read, source);
}

TEST(TextInfo, Version23Record)
{
    const QByteArray bytes =
        TRecordBytes()
            .Int(5)
            .Int(2)
            .Int(0)
            .Bool(false)
            .Bool(true)
            .Float(33)
            .Bool(true)
            .Int(3)
            .Bool(true)
            .Bool(false)
            .Bool(true)
            .Bool(true)
            .Str(QStringLiteral(" / "))
            .Int(2)
            .Float(190)
            .Float(10)
            .Bool(true)
            .Int(4)
            .Points({{0, 0.4}, {0.2, 0.6}, {0.7, 0.3}, {1, 0.5}})
            .Points({{0, 0.5}, {0.5, 0.1}, {1, 0.5}})
            .Points({{0, 0.5}, {0.25, 0.2}, {0.75, 0.8}, {1, 0.5}})
            .Points({{0, 0.5}, {0.25, 0.2}, {0.5, 0.5}, {0.75, 0.8}, {1, 0.5}})
            .Points({{0, 0.5}, {0.17, 0.2}, {0.33, 0.8}, {0.5, 0.5}, {0.67, 0.2}, {0.83, 0.8}, {1, 0.5}})
            .Bool(false)
            .Bytes();
    TTextInfo t;
    Read(t, bytes, 23);
    EXPECT_EQ(t.Mode, tmCircular);
    EXPECT_EQ(t.OldHorzAlignment, 2);
    EXPECT_EQ(t.VertAlignment, 0);
    EXPECT_TRUE(t.MultiLine);
    EXPECT_EQ(t.Angle, 33.0f);
    EXPECT_EQ(t.NewHorzAlignment, 3);
    EXPECT_EQ(t.Separator, QStringLiteral(" / "));
    EXPECT_EQ(t.CircleKind, 2);
    EXPECT_EQ(t.StartAngle, 190.0f);
    EXPECT_TRUE(t.CounterClockwise);
    EXPECT_EQ(t.PathType, tpFreeCurve);
    EXPECT_EQ(t.FreeCurvePoints.size(), 4u);
    EXPECT_FLOAT_EQ(t.Bezier1Points[1].Y, 0.1f);
    EXPECT_FALSE(t.RotateChars);
}

TEST(TextInfo, OldRecordVersions)
{
    struct Row {
        int Minor;
        QByteArray Bytes;
        TTextMode Mode;
        std::int32_t OldHorz, VAlign;
        float Angle;
        bool CircleRead; // circle kind 0, start 100, end 20, counter-clockwise from the record
    };
    // v22: alignments as they are; float angle; vertical flag, circular flag, circle rows.
    auto v13to22 = [](int horz, int vert, double angle, bool vertical, bool circular) {
        return TRecordBytes()
            .Int(horz)
            .Int(vert)
            .Bool(true)
            .Bool(false)
            .Float(angle)
            .Bool(vertical)
            .Bool(circular)
            .Int(0)
            .Float(100)
            .Float(20)
            .Bool(true)
            .Bytes();
    };
    auto v12 = [](int horz, int vert, int tenths, bool vertical, bool circular) {
        return TRecordBytes()
            .Int(horz)
            .Int(vert)
            .Bool(true)
            .Bool(false)
            .Int(tenths)
            .Bool(vertical)
            .Bool(circular)
            .Int(0)
            .Float(100)
            .Float(20)
            .Bool(true)
            .Bytes();
    };
    auto v11 = [](int horz, int vert, int tenths, bool vertical) {
        return TRecordBytes().Int(horz).Int(vert).Bool(true).Bool(false).Int(tenths).Bool(vertical).Bytes();
    };
    const Row rows[] = {
        {22, v13to22(1, 2, 90, false, false), tmBottomToTop, 1, 2, 90, true},
        {22, v13to22(2, 0, 0, false, false), tmNormal, 2, 0, 0, true},
        {22, v13to22(0, 1, 270, false, false), tmTopToBottom, 0, 1, 270, true},
        {22, v13to22(0, 1, 45, false, false), tmRotated, 0, 1, 45, true},
        {22, v13to22(0, 1, 90, true, false), tmVertical, 0, 1, 90, true},
        {22, v13to22(0, 1, 0, true, true), tmCircular, 0, 1, 0, true},
        // v21 and older: window-system alignment codes, masked with 0x7F.
        {21, v13to22(1, 2, 0, false, false), tmNormal, 2, 2, 0, true},
        {21, v13to22(2, 1, 0, false, false), tmNormal, 1, 1, 0, true},
        {21, v13to22(0x81, 0x80, 0, false, false), tmNormal, 2, 0, 0, true},
        {13, v13to22(0, 1, 12.5, false, false), tmRotated, 0, 1, 12.5f, true},
        {12, v12(0, 1, 900, false, false), tmBottomToTop, 0, 1, 90, true},
        {12, v12(0, 1, 455, false, true), tmCircular, 0, 1, 45.5f, true},
        {11, v11(1, 0, 2700, false), tmTopToBottom, 2, 0, 270, false},
        {11, v11(0, 0, 0, true), tmVertical, 0, 0, 0, false},
    };
    for (const Row& r : rows) {
        TTextInfo t;
        t.Mode = tmCurved; // replaced by what the record says
        t.NewAlignment = true;
        t.PathType = tpBezier2; // kept: older records have no path
        Read(t, r.Bytes, r.Minor);
        SCOPED_TRACE(testing::Message() << "minor " << r.Minor << " angle " << r.Angle);
        EXPECT_EQ(t.Mode, r.Mode);
        EXPECT_EQ(t.OldHorzAlignment, r.OldHorz);
        EXPECT_EQ(t.VertAlignment, r.VAlign);
        EXPECT_TRUE(t.WordWrap);
        EXPECT_FALSE(t.MultiLine);
        EXPECT_FLOAT_EQ(t.Angle, r.Angle);
        EXPECT_FALSE(t.NewAlignment);
        EXPECT_EQ(t.PathType, tpBezier2);
        EXPECT_EQ(t.CircleKind, r.CircleRead ? 0 : 1);
        EXPECT_EQ(t.StartAngle, r.CircleRead ? 100.0f : 225.0f);
        EXPECT_EQ(t.CounterClockwise, r.CircleRead);
    }
    // A minor-21 record with old alignment 1 reads as far, shown right-aligned.
    TTextInfo t;
    Read(t, v13to22(1, 1, 0, false, false), 21);
    EXPECT_EQ(t.GetHorzAlignment(), taRightJustify);
}

TEST(TextInfo, DamagedRecords)
{
    // A string where the angle belongs: the stream's read error.
    const QByteArray mismatch = TRecordBytes().Int(0).Int(1).Int(1).Bool(false).Bool(false).Str("x").Bytes();
    TTextInfo t;
    {
        TReadVersion version(27);
        TReader reader(mismatch);
        EXPECT_THROW(t.ReadFromReader(reader), EReadError);
    }
    // Cut short.
    TWriter writer;
    TTextInfo().WriteToWriter(writer);
    const QByteArray full = writer.TakeData();
    for (qsizetype cut : {qsizetype(1), full.size() / 2, full.size() - 1}) {
        TReadVersion version(27);
        TReader reader(full.left(cut));
        EXPECT_THROW(t.ReadFromReader(reader), EReadError) << cut;
    }

    // Codes out of range, wrong point counts and absurd coordinates: the layout stays usable.
    const QByteArray absurd = TRecordBytes()
                                  .Int(99)
                                  .Int(-4)
                                  .Int(7)
                                  .Bool(false)
                                  .Bool(false)
                                  .Float(1e300)
                                  .Bool(true)
                                  .Int(200)
                                  .Bool(false)
                                  .Bool(false)
                                  .Bool(false)
                                  .Bool(true)
                                  .Str(" ")
                                  .Int(9)
                                  .Float(-1e300)
                                  .Float(std::numeric_limits<double>::quiet_NaN())
                                  .Bool(false)
                                  .Int(-1)
                                  .Points({{0, 0.5}, {1, 0.5}})
                                  .Points({{0, 0.5}, {0.5, 1e300}, {1, 0.5}})
                                  .Points({{0, 0.5}})
                                  .Points({})
                                  .Points({{0, 0.5}, {0.5, 0.5}, {1, 0.5}})
                                  .Bool(true)
                                  .Bytes();
    TTextInfo d;
    Read(d, absurd, 27);
    EXPECT_EQ(d.Mode, tmNormal);
    EXPECT_EQ(d.OldHorzAlignment, 0);
    EXPECT_EQ(d.VertAlignment, 2);
    EXPECT_TRUE(std::isfinite(d.Angle));
    EXPECT_LE(d.NewHorzAlignment, 4);
    EXPECT_LE(d.CircleKind, 2);
    EXPECT_TRUE(std::isfinite(d.StartAngle));
    EXPECT_EQ(d.EndAngle, 0.0f);
    EXPECT_EQ(d.PathType, tpUpperEllipse);
    const TTextInfo defaults;
    EXPECT_TRUE(SamePoints(d.FreeCurvePoints, defaults.FreeCurvePoints));
    EXPECT_TRUE(SamePoints(d.Bezier1Points, defaults.Bezier1Points));
    EXPECT_TRUE(SamePoints(d.Bezier2Points, defaults.Bezier2Points));
    EXPECT_TRUE(SamePoints(d.DoubleBezier1Points, defaults.DoubleBezier1Points));
    EXPECT_TRUE(SamePoints(d.DoubleBezier2Points, defaults.DoubleBezier2Points));
    for (int type = 0; type < TextPathTypeCount; ++type) {
        d.PathType = TTextPathType(type);
        EXPECT_NE(d.CreatePath(TGPRectF{0, 0, 100, 50}, 5), nullptr) << type;
    }

    // An absurd angle of an old record in tenths of a degree is limited as the current record's
    // is, so that the layout writes and reads back unchanged.
    TTextInfo old;
    Read(old,
         TRecordBytes()
             .Int(1)
             .Int(1)
             .Bool(false)
             .Bool(false)
             .Int(2000000000)
             .Bool(false)
             .Bool(false)
             .Int(1)
             .Float(225)
             .Float(45)
             .Bool(false)
             .Bytes(),
         12);
    EXPECT_EQ(old.Angle, 1e6f);
    EXPECT_EQ(old.Mode, tmRotated);
}

TEST(TextInfo, BaselinePaths)
{
    TTextInfo t;
    const TGPRectF rect{10, 20, 200, 100};
    struct Row {
        TTextPathType Type;
        TGPRectF Bounds; // of the flattened baseline
    };
    const Row rows[] = {
        {tpUpperEllipse, {15, 25, 190, 45}}, // inset by 5: half height 45
        {tpLowerEllipse, {15, 70, 190, 45}},
        {tpUpperCircle, {65, 25, 90, 45}}, // diameter 90 centred in the inset rectangle
        {tpLowerCircle, {65, 70, 90, 45}},
        // An S-curve: y − 0.5 = 0.9 t (1 − t)(2t − 1), extremes ±0.0866 at t = 0.5 ± 1/(2√3).
        {tpBezier2, {10, 20 + 100 * (0.5f - 0.0866f), 200, 100 * 2 * 0.0866f}},
    };
    for (const Row& r : rows) {
        t.PathType = r.Type;
        const std::unique_ptr<TGPGraphicsPath> path = t.CreatePath(rect, 5);
        ASSERT_NE(path, nullptr);
        path->Flatten(nullptr, 0.01f);
        TGPRectF b;
        path->GetBounds(b);
        EXPECT_NEAR(b.X, r.Bounds.X, 0.1) << int(r.Type);
        EXPECT_NEAR(b.Y, r.Bounds.Y, 0.5) << int(r.Type);
        EXPECT_NEAR(b.Width, r.Bounds.Width, 0.2) << int(r.Type);
        EXPECT_NEAR(b.Height, r.Bounds.Height, 0.5) << int(r.Type);
    }
    // The curve types run through their first and last points.
    for (int type = tpFreeCurve; type <= tpDoubleBezier2; ++type) {
        t.PathType = TTextPathType(type);
        const std::unique_ptr<TGPGraphicsPath> path = t.CreatePath(rect, 5);
        ASSERT_NE(path, nullptr);
        const std::vector<TGPPointF>& p = path->Points();
        EXPECT_FLOAT_EQ(p.front().X, 10) << type;
        EXPECT_FLOAT_EQ(p.front().Y, 70) << type;
        EXPECT_FLOAT_EQ(p.back().X, 210) << type;
        EXPECT_FLOAT_EQ(p.back().Y, 70) << type;
    }
    t.PathType = TTextPathType(9);
    EXPECT_EQ(t.CreatePath(rect, 0), nullptr);
}

TEST(TextInfo, Handles)
{
    TTextInfo t;
    const TGPRectF rect{0, 0, 100, 50};
    t.PathType = tpBezier1; // handles (0, 25), (50, 10), (100, 25)
    EXPECT_EQ(t.HitTestHandle({1, 24}, rect, 3), 0);
    EXPECT_EQ(t.HitTestHandle({52, 12}, rect, 3), 1);
    EXPECT_EQ(t.HitTestHandle({99, 27}, rect, 3), -1);
    EXPECT_EQ(t.HitTestHandle({50, 30}, rect, 3), -2);
    t.PathType = tpLowerCircle;
    EXPECT_EQ(t.HitTestHandle({0, 25}, rect, 3), -2);

    // First point above the rectangle: v 0, u kept. Last by a negative index. Inner unclamped.
    t.PathType = tpBezier2;
    t.MovePathPoint({40, -30}, rect, 0);
    EXPECT_EQ(t.Bezier2Points[0].X, 0.0f);
    EXPECT_EQ(t.Bezier2Points[0].Y, 0.0f);
    t.MovePathPoint({10, 40}, rect, -1);
    EXPECT_EQ(t.Bezier2Points[3].X, 1.0f);
    EXPECT_FLOAT_EQ(t.Bezier2Points[3].Y, 0.8f);
    t.MovePathPoint({120, -10}, rect, 1);
    EXPECT_FLOAT_EQ(t.Bezier2Points[1].X, 1.2f);
    EXPECT_FLOAT_EQ(t.Bezier2Points[1].Y, -0.2f);
    t.MovePathPoint({10, 10}, rect, 9); // no such handle
    EXPECT_EQ(t.Bezier2Points.size(), 4u);

    // Free curve: three points stay, a fourth can go.
    t.PathType = tpFreeCurve;
    t.DeletePathPoint(1);
    EXPECT_EQ(t.FreeCurvePoints.size(), 3u);
}

TEST(TextInfo, InsertingFreeCurvePoints)
{
    TTextInfo t;
    t.PathType = tpFreeCurve;
    t.FreeCurvePoints = {{0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}}; // a straight line through y 50
    const TGPRectF rect{0, 0, 200, 100};
    EXPECT_TRUE(t.PathHitTest({60, 53}, rect));
    EXPECT_FALSE(t.PathHitTest({60, 60}, rect));
    EXPECT_EQ(t.InsertPathPoint({60, 60}, rect), -1);
    EXPECT_EQ(t.InsertPathPoint({150, 52}, rect), 2); // between the second and third points
    ASSERT_EQ(t.FreeCurvePoints.size(), 4u);
    EXPECT_FLOAT_EQ(t.FreeCurvePoints[2].X, 0.75f);
    EXPECT_FLOAT_EQ(t.FreeCurvePoints[2].Y, 0.52f);
    EXPECT_EQ(t.InsertPathPoint({30, 49}, rect), 1);
    EXPECT_EQ(t.FreeCurvePoints.size(), 5u);
    t.DeletePathPoint(1);
    EXPECT_FLOAT_EQ(t.FreeCurvePoints[1].X, 0.5f);
}

TEST(TextInfo, DrawPathShowsCurveHandlesAndControlLines)
{
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        auto g = TMyGraphics::CreateCanvas(&painter, true, true);
        g->SetSmoothingMode(TSmoothingMode::None);
        TTextInfo t;
        t.PathType = tpBezier1; // (10, 40), (60, 10), (110, 40) in the rectangle below
        t.Bezier1Points = {{0, 0.6f}, {0.5f, 0.0f}, {1, 0.6f}};
        t.DrawPath(*g, TGPRectF{10, 10, 100, 50}, 3);
    }
    const QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Handles in black: the first a diamond (its corner is white), the middle a circle.
    EXPECT_TRUE(ColorNear(PixelAt(out, 10, 40), 0xFF000000, 8));
    EXPECT_TRUE(ColorNear(PixelAt(out, 61, 11), 0xFF000000, 8));
    EXPECT_TRUE(ColorNear(PixelAt(out, 8, 38), 0xFFFFFFFF, 8));
    // The red curve at its top (the Bézier with a doubled control point peaks at y 40 − 30 × 0.75).
    bool red = false;
    for (int y = 15; y <= 22; ++y)
        red = red || ColorNear(PixelAt(out, 60, y), 0xFFFF0000, 40);
    EXPECT_TRUE(red);
    // Green dashes on the control line from (10, 40) to (60, 10).
    int green = 0;
    for (int x = 15; x < 55; ++x) {
        const int y = int(std::lround(40 - (x - 10) * 0.6));
        for (int dy = -1; dy <= 1; ++dy)
            if (ColorNear(PixelAt(out, x, y + dy), 0xFF008000, 40)) {
                ++green;
                break;
            }
    }
    EXPECT_GT(green, 10);
    EXPECT_LT(green, 38); // dashed, not solid
}
