// The table field's record: the current record written by an independent test writer reads and
// writes back byte for byte; a record of minor version 25 (older font, integer gaps and widths,
// window-system colours, the oldest fill record) and a data-bound table of major version 10
// (no codes) read into the current settings; columns without data item stay so; absurd counts
// and cut records give the stream's read error.
#include "RecordBytes.h"
#include "TablesFixture.h"
#include "fields/tables/TWK_FeldTabelle.h"

#include "drawing/BlendRec.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "base/ZentralRecords.h"
#include "text/FontInfo.h"

using namespace TablesTest;

namespace {

// The layout the test writer writes in.
struct TForm {
    int Major, Minor;
    bool Old() const { return Minor <= 25; }
    bool Codes() const { return Major > 10; }
};

constexpr TForm Current{19, 27};

// The oldest fill record of the tables: kind, colours (alphas from minor 10), blend kind, hatch,
// texture name.
void WriteVeryOldFill(TWriter& w, int minor, int kind, TColor c1, TColor c2)
{
    w.WriteInteger(kind);
    w.WriteInteger(c1);
    w.WriteInteger(c2);
    if (minor >= 10) {
        w.WriteInteger(255);
        w.WriteInteger(255);
    }
    w.WriteInteger(bfVert);
    for (int v : {3, 0, 255, 0xFFFFFF, 255})
        w.WriteInteger(v);
    w.WriteString(u"");
}

void WriteFill(TWriter& w, const TForm& f, TColor c1, TColor c2)
{
    if (f.Old())
        WriteVeryOldFill(w, f.Minor, 1, c1, c2);
    else
        TFillInfo::CreateGradient(bfHorz, MakeARGB(255, c1), MakeARGB(255, c2), true, 1)->WriteToWriter(w);
}

void WriteColour(TWriter& w, const TForm& f, TColor colour)
{
    if (f.Old())
        w.WriteInteger(colour);
    else
        w.WriteInteger(qint64(quint32(MakeARGB(255, colour))));
}

void WriteLength(TWriter& w, const TForm& f, int v)
{
    if (f.Old())
        w.WriteInteger(v);
    else
        w.WriteFloat(v + 0.5);
}

// A column's font record: from minor 13 the current one; before, the size and colour were
// Integers (a window-system colour).
void WriteFont(TWriter& w, const TForm& f, const QString& name, float size)
{
    if (f.Minor < 13) {
        w.WriteString(name);
        w.WriteInteger(qint64(size));
        WriteFontStyle(w, 0);
        w.WriteInteger(0x000000);
        for (const bool set : {true, false, false, false})
            w.WriteBoolean(set);
        return;
    }
    TFontInfo font;
    font.SetName(name);
    font.Size = size;
    font.NameSet = true;
    font.WriteToWriter(w);
}

const QStringList Texts[] = {{"a1", "a2"}, {"b1", "b2"}, {"c1", "c2"}};
const int Codes[] = {cdTitel, -1, 0xF2FF};

// A table of three columns and two content rows, value by value.
QByteArray TableRecord(const TForm& f, qint64 columns = 3, qint64 rows = 2)
{
    return DocTest::Written([&](TWriter& w) {
        w.WriteInteger(0xFF0D);
        DocTest::WriteCommonRecordAs(w, f.Minor);
        if (f.Minor >= 13) {
            w.WriteBoolean(true);
            w.WriteBoolean(false);
            TLineInfo(bfVert, 0xFF000000, 0xFF0000FF, 7).WriteToWriter(w);
            TFillInfo::CreateGradient(bfVert, 0xFF00FF00, 0xFF0000FF, false, 0)->WriteToWriter(w);
        } else {
            DocTest::WriteOldLine(w, f.Minor, 1, 7);
            DocTest::WriteOldFill(w, f.Minor, 1);
        }
        if (f.Old())
            DocTest::WriteOldFont(w, QStringLiteral("Courier New"), 11, 0x000080, true);
        else
            WriteFont(w, f, QStringLiteral("Courier New"), 11);
        w.WriteBoolean(false); // use area font
        WriteLength(w, f, 12); // column gap
        WriteLength(w, f, 14); // row gap
        const TColor lineColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
        for (int i = 0; i < 4; ++i) {
            w.WriteBoolean(i != 1);
            w.WriteFloat(1.5 + i);
            WriteColour(w, f, lineColours[i]);
            w.WriteInteger(i);
        }
        w.WriteBoolean(false);               // grid includes heads
        WriteFill(w, f, 0x102030, 0x405060); // gap fill
        w.WriteBoolean(false);               // gaps include heads
        w.WriteBoolean(true);                // show heads
        WriteFill(w, f, 0x00FFFF, 0xFF00FF); // head fill
        w.WriteBoolean(true);                // head fill whole row
        w.WriteBoolean(false);               // automatic head height
        w.WriteFloat(60.0);                  // head height
        w.WriteBoolean(false);               // automatic row height
        w.WriteFloat(31.0);                  // minimum
        w.WriteFloat(199.0);                 // maximum
        w.WriteFloat(45.0);                  // fixed
        w.WriteFloat(2.0);                   // text distances
        w.WriteFloat(3.0);
        w.WriteBoolean(true);        // cell shadow
        w.WriteFloat(0.25);          // strength
        w.WriteFloat(40.0);          // offset
        w.WriteInteger(3);           // cell effect
        w.WriteFloat(12.0);          // frame width
        WriteColour(w, f, 0x00FFFF); // frame colour: yellow
        w.WriteInteger(2);           // frame dash style
        w.WriteBoolean(false);       // effect includes heads
        w.WriteInteger(4711);        // reserved
        w.WriteBoolean(true);        // dynamic width
        w.WriteBoolean(false);       // dynamic height
        w.WriteFloat(6.0);           // distances to the field border
        w.WriteFloat(7.0);
        w.WriteInteger(2); // horizontal table alignment
        w.WriteInteger(1); // vertical
        w.WriteInteger(columns);
        for (qint64 c = 0; c < std::min<qint64>(columns, 3); ++c) {
            w.WriteString(QStringLiteral("Spalte %1").arg(c + 1));
            WriteFont(w, f, QStringLiteral("Arial"), 9 + float(c));
            w.WriteInteger(c); // head alignments
            w.WriteInteger(2 - c);
            WriteFont(w, f, QStringLiteral("Times New Roman"), 8);
            w.WriteInteger(2); // content alignments
            w.WriteInteger(0);
            w.WriteBoolean(c == 1); // word wrap
            w.WriteInteger(c);      // width mode
            WriteLength(w, f, 150);
            WriteLength(w, f, 40);
            WriteLength(w, f, 900);
            WriteFill(w, f, 0x0000FF, 0x00FF00);
            w.WriteBoolean(c == 2); // fill whole column
            w.WriteBoolean(c == 0); // fill includes head
            w.WriteInteger(70 + c); // dialog width
            if (f.Codes())
                w.WriteInteger(Codes[c]);
        }
        w.WriteBoolean(true); // fixed contents
        w.WriteInteger(rows);
        for (qint64 c = 0; c < std::min<qint64>(columns, 3); ++c)
            for (qint64 r = 0; r < std::min<qint64>(rows, 2); ++r)
                w.WriteString(Texts[c][r]);
        w.WriteInteger(5); // row limit
    });
}

class FeldTabelleRecord : public CassetteFixture {
protected:
    static std::unique_ptr<TTWK_FeldTabelle> Read(const QByteArray& bytes)
    {
        auto t = std::make_unique<TTWK_FeldTabelle>(nullptr, TGPPointF{}, nullptr);
        TReader r(bytes);
        EXPECT_EQ(r.ReadInteger(), 0xFF0D);
        t->ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size()) << "read to its end";
        return t;
    }
    static std::unique_ptr<TTWK_FeldTabelle> ReadAs(const TForm& f, const QByteArray& bytes)
    {
        DocTest::ReadVersions versions(f.Major, f.Minor);
        return Read(bytes);
    }
    // What the current and the older forms hold alike.
    static void ExpectCommonValues(const TTWK_FeldTabelle& t)
    {
        EXPECT_TRUE(t.OutlineOn());
        EXPECT_EQ(t.Line().Width, 7);
        EXPECT_EQ(t.OwnFont().Name, "Courier New");
        EXPECT_EQ(t.OwnFont().Size, 11);
        EXPECT_FALSE(t.UseAreaFont);
        EXPECT_EQ(t.HOuterLines, (TTableLine{true, 1.5f, 0xFFFF0000, 0}));
        EXPECT_EQ(t.HSeparatorLines, (TTableLine{false, 2.5f, 0xFF00FF00, 1}));
        EXPECT_EQ(t.VOuterLines, (TTableLine{true, 3.5f, 0xFF0000FF, 2}));
        EXPECT_EQ(t.VSeparatorLines, (TTableLine{true, 4.5f, 0xFF808080, 3}));
        EXPECT_FALSE(t.GridIncludesHeads);
        EXPECT_TRUE(t.GapFill().Active);
        EXPECT_FALSE(t.GapsIncludeHeads);
        EXPECT_TRUE(t.ShowHeads);
        EXPECT_TRUE(t.HeadFillWholeRow);
        EXPECT_FALSE(t.HeadHeightAuto);
        EXPECT_EQ(t.HeadHeight, 60);
        EXPECT_FALSE(t.RowHeightAuto);
        EXPECT_EQ(t.MinRowHeight, 31);
        EXPECT_EQ(t.MaxRowHeight, 199);
        EXPECT_EQ(t.FixedRowHeight, 45);
        EXPECT_EQ(t.HTextDistance, 2);
        EXPECT_EQ(t.VTextDistance, 3);
        EXPECT_TRUE(t.CellShadow);
        EXPECT_EQ(t.ShadowStrength, 0.25f);
        EXPECT_EQ(t.ShadowOffset, 40);
        EXPECT_EQ(t.CellEffect, ceSunkenFrame);
        EXPECT_EQ(t.CellFrameWidth, 12);
        EXPECT_EQ(t.CellFrameColor, 0xFFFFFF00u);
        EXPECT_EQ(t.CellFrameDashStyle, 2);
        EXPECT_FALSE(t.EffectIncludesHeads);
        EXPECT_EQ(t.Reserved, 4711);
        EXPECT_TRUE(t.DynamicWidth);
        EXPECT_FALSE(t.DynamicHeight);
        EXPECT_EQ(t.HBorderDistance, 6);
        EXPECT_EQ(t.VBorderDistance, 7);
        EXPECT_EQ(t.HTableAlign, 2);
        EXPECT_EQ(t.VTableAlign, 1);
        ASSERT_EQ(t.GetColumnCount(), 3);
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            const TTabSpalte& column = t.GetColumn(c);
            EXPECT_EQ(column.Title, QStringLiteral("Spalte %1").arg(c + 1));
            EXPECT_EQ(column.HeadFont().Size, 9 + c);
            EXPECT_EQ(column.HeadHAlign, c);
            EXPECT_EQ(column.HeadVAlign, 2 - c);
            EXPECT_EQ(column.ContentFont().Name, "Times New Roman");
            EXPECT_EQ(column.ContentHAlign, 2);
            EXPECT_EQ(column.WordWrap, c == 1);
            EXPECT_EQ(column.WidthMode, c);
            EXPECT_TRUE(column.Fill().Active);
            EXPECT_EQ(column.FillWholeColumn, c == 2);
            EXPECT_EQ(column.FillIncludesHead, c == 0);
            EXPECT_EQ(column.DialogWidth, 70 + c);
            EXPECT_EQ(t.Contents(c), Texts[c]);
        }
        EXPECT_TRUE(t.FixedContents);
        EXPECT_EQ(t.ContentRowCount(), 2);
        EXPECT_EQ(t.RowLimit, 5);
    }
};

TEST_F(FeldTabelleRecord, Defaults)
{
    TTWK_FeldTabelle t(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(t.GetType(), ftTabelle);
    EXPECT_EQ(t.GetTypeName(), "Tabellenfeld");
    EXPECT_TRUE(t.UsesData());
    ASSERT_EQ(t.GetColumnCount(), 1) << "one column";
    EXPECT_FALSE(t.Column(0).HasDataItem());
    EXPECT_EQ(t.Column(0).FixedWidth, 200);
    EXPECT_TRUE(t.Column(0).Fill().Active);
    EXPECT_TRUE(t.GapFill().Active);
    EXPECT_TRUE(t.HeadFill().Active);
    EXPECT_FALSE(t.OutlineOn());
    EXPECT_FALSE(t.Fill().Active);
    EXPECT_EQ(t.HSeparatorLines.DashStyle, 1);
    EXPECT_EQ(t.HOuterLines.Color, 0xFF808080u);
    t.SetWidth(40);
    t.SetHeight(99);
    EXPECT_EQ(t.GetWidth(), 100) << "at least 10 mm";
    EXPECT_EQ(t.GetHeight(), 100);
    t.SetWidth(250);
    EXPECT_EQ(t.GetWidth(), 250);
}

TEST_F(FeldTabelleRecord, CurrentRecordRoundTripsByteForByte)
{
    const QByteArray fixture = TableRecord(Current);
    const auto t = Read(fixture);
    ExpectCommonValues(*t);
    EXPECT_EQ(t->ColumnGap, 12.5f);
    EXPECT_EQ(t->RowGap, 14.5f);
    EXPECT_EQ(t->GetColumn(0).FixedWidth, 150.5f);
    EXPECT_EQ(t->GetColumn(1).RelativeWidth, 40.5f);
    EXPECT_EQ(t->GetColumn(2).MaxWidth, 900.5f);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(t->Column(c).DataCode, Codes[c]) << c;
    EXPECT_EQ(DocTest::Record(*t), fixture);
    // A copy writes the same record.
    TTWK_FeldTabelle copy(nullptr, TGPPointF{}, nullptr);
    copy.Assign(*t);
    EXPECT_EQ(DocTest::Record(copy), fixture);
}

TEST_F(FeldTabelleRecord, OlderRecords)
{
    for (const TForm form : {TForm{19, 25}, TForm{16, 16}, TForm{10, 10}}) {
        SCOPED_TRACE(form.Minor);
        const auto t = ReadAs(form, TableRecord(form));
        ExpectCommonValues(*t);
        EXPECT_EQ(t->ColumnGap, 12) << "an Integer";
        EXPECT_EQ(t->RowGap, 14);
        EXPECT_EQ(t->GetColumn(0).FixedWidth, 150);
        EXPECT_EQ(t->GetColumn(1).RelativeWidth, 40);
        EXPECT_EQ(t->GetColumn(2).MaxWidth, 900);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(t->Column(c).DataCode, form.Codes() ? Codes[c] : -1) << c;
        // Written in the current form, it reads back alike.
        const QByteArray current = DocTest::Record(*t);
        EXPECT_EQ(DocTest::Record(*Read(current)), current);
    }
}

TEST_F(FeldTabelleRecord, ColumnsWithoutDataItemStaySo)
{
    TTWK_FeldTabelle t(nullptr, TGPPointF{}, nullptr);
    t.AddColumn();
    t.Column(1).DataCode = cdLand;
    t.Column(0).DataCode = -7; // any code below -1 is none too
    const auto back = Read(DocTest::Record(t));
    EXPECT_FALSE(back->Column(0).HasDataItem());
    EXPECT_EQ(back->Column(0).DataCode, -1);
    EXPECT_EQ(back->Column(1).DataCode, cdLand);
}

TEST_F(FeldTabelleRecord, AbsurdCountsGiveTheReadErrorAtOnce)
{
    // A thousand million content rows or columns: the read error before anything is allocated.
    EXPECT_THROW(Read(TableRecord(Current, 3, 1000000000)), EReadError);
    EXPECT_THROW(Read(TableRecord(Current, 1000000000, 2)), EReadError);
    EXPECT_THROW(Read(TableRecord(Current, 3, -1)), EReadError);
    // A table without columns keeps no rows.
    const auto empty = Read(TableRecord(Current, 0, 1000000000));
    EXPECT_EQ(empty->GetColumnCount(), 0);
    EXPECT_EQ(empty->ContentRowCount(), 0);
    // Every record cut short gives the read error.
    const QByteArray full = TableRecord(Current);
    for (qsizetype n = 5; n < full.size(); n += 7) {
        SCOPED_TRACE(n);
        TTWK_FeldTabelle t(nullptr, TGPPointF{}, nullptr);
        TReader r(full.left(n));
        r.ReadInteger();
        EXPECT_THROW(t.ReadFromReader(r), EReadError);
    }
}

} // namespace
