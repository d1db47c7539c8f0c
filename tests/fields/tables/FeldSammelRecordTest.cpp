// The collection field's record: the current record written by an independent test writer reads
// and writes back byte for byte, the records of majors 16, 9, 8 and 2 (built by test-only
// writers) read into the current settings, the separator 0x81 survives, and damaged records
// give the stream's read error.
#include "RecordBytes.h"
#include "TablesFixture.h"
#include "fields/tables/TWK_FeldSammel.h"

#include "drawing/BlendRec.h"
#include "drawing/Fuellungen.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/codepage/CodePage.h"
#include "text/FeldSchatten.h"
#include "text/FontInfo.h"

using namespace TablesTest;

namespace {

struct TItemValues {
    int Code, ValueStyle;
    QString Caption;
    int CaptionStyle;
    QString Separator;
    int MaxWidth;
};

const QString Sep81 = QString(QChar(CodePage::Cp1252ToUnicode(0x81)));

const TItemValues Items[] = {
    {cdTitel, 2, QStringLiteral("auto: "), 1, Sep81, 0},
    {cdLand, 0, QString(), 0, QStringLiteral(" "), 0},
    {0xF2FF, 4, QStringLiteral(":min"), 3, QStringLiteral("l"), 250}, // a code the catalogue lacks
};

void WriteItems(TWriter& w)
{
    w.WriteInteger(qint64(std::size(Items)));
    for (const TItemValues& i : Items) {
        w.WriteInteger(i.Code);
        w.WriteInteger(i.ValueStyle);
        w.WriteString(i.Caption);
        w.WriteInteger(i.CaptionStyle);
        w.WriteString(i.Separator);
        w.WriteInteger(i.MaxWidth);
    }
}

// The current record as the format lays it down, value by value.
QByteArray CurrentRecord()
{
    return DocTest::Written([](TWriter& w) {
        w.WriteInteger(0xFF02);
        DocTest::WriteCommonRecordAs(w, ProgMinorVersion);
        w.WriteBoolean(false);               // use area font
        w.WriteInteger(3);                   // recording limit
        w.WriteFloat(42.5);                  // gap
        w.WriteBoolean(true);                // separator line
        w.WriteFloat(2.5);                   // line width
        w.WriteFloat(0.625);                 // line length
        w.WriteInteger(qint64(0xFF00FF00u)); // line colour, 64 bits
        w.WriteInteger(3);                   // dash style
        w.WriteInteger(2);                   // alignment
        w.WriteInteger(2);                   // frame mode
        w.WriteFloat(7.5);                   // frame width
        w.WriteInteger(qint64(0x80112233u)); // frame colour
        w.WriteInteger(1);                   // fill mode
        TFillInfo::CreateGradient(bfHorz, 0xFF102030, 0xFF405060, true, 1)->WriteToWriter(w);
        w.WriteBoolean(false); // fill each block
        w.WriteFloat(12.25);   // inner margin
        TFontInfo font;
        font.SetName(QStringLiteral("Times New Roman"));
        font.Size = 14.5f;
        font.SetBold(true);
        font.Color = 0xFF336699;
        font.NameSet = true;
        font.WriteToWriter(w);
        WriteItems(w);
    });
}

// The record of a major version up to 16 (the minor version the same).
QByteArray OldRecord(int major)
{
    return DocTest::Written([&](TWriter& w) {
        w.WriteInteger(0xFF02);
        DocTest::WriteCommonRecordAs(w, major);
        w.WriteBoolean(false); // use area font
        w.WriteInteger(2);     // recording limit
        w.WriteInteger(45);    // gap
        if (major >= 9) {
            w.WriteBoolean(true);     // separator line
            w.WriteInteger(3);        // line width
            w.WriteInteger(60);       // line length in percent
            w.WriteInteger(0x00FF00); // line colour: green in the window-system form
            w.WriteInteger(1);        // dash style
            w.WriteInteger(0);        // alignment
        }
        w.WriteInteger(1);        // frame mode
        w.WriteInteger(4);        // frame width
        w.WriteInteger(0x0000FF); // frame colour: red
        w.WriteInteger(2);        // fill mode
        w.WriteInteger(0xFF0000); // fill colour: blue
        if (major >= 10)
            w.WriteInteger(128); // its alpha
        w.WriteInteger(15);      // inner margin
        for (int i = 0; i < (major <= 2 ? 4 : 0) + (major < 9 ? 2 : 0); ++i)
            w.WriteInteger(777); // skipped
        DocTest::WriteOldFont(w, QStringLiteral("Courier New"), 11, 0x000080, true);
        WriteItems(w);
    });
}

class FeldSammelRecord : public CassetteFixture {
protected:
    // Reads the record after its tag; the whole record is consumed.
    static std::unique_ptr<TFeldSammel> Read(const QByteArray& bytes)
    {
        auto f = std::make_unique<TFeldSammel>(nullptr, TGPPointF{}, nullptr);
        TReader r(bytes);
        EXPECT_EQ(r.ReadInteger(), 0xFF02);
        f->ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size()) << "read to its end";
        return f;
    }
    static void ExpectItems(const TFeldSammel& f)
    {
        ASSERT_EQ(f.ItemCount(), int(std::size(Items)));
        for (int i = 0; i < f.ItemCount(); ++i) {
            SCOPED_TRACE(i);
            const TItemValues& v = Items[i];
            EXPECT_EQ(f.Item(i).Code, v.Code);
            EXPECT_EQ(f.Item(i).ValueStyle, v.ValueStyle);
            EXPECT_EQ(f.Item(i).Caption, v.Caption);
            EXPECT_EQ(f.Item(i).CaptionStyle, v.CaptionStyle);
            EXPECT_EQ(f.Item(i).Separator, v.Separator);
            EXPECT_EQ(f.Item(i).MaxWidth, v.MaxWidth);
        }
    }
};

TEST_F(FeldSammelRecord, Defaults)
{
    TFeldSammel f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftSammel);
    EXPECT_EQ(f.GetTypeName(), "Sammelfeld");
    EXPECT_TRUE(f.UsesData());
    EXPECT_TRUE(f.GetContentText().isEmpty());
    EXPECT_EQ(f.InnerMargin(), 10);
    EXPECT_TRUE(f.UseAreaFont);
    EXPECT_EQ(f.OwnFont().Name, Area()->GetFont().Name);
    EXPECT_EQ(f.Gap, 100);
    EXPECT_EQ(f.FrameWidth, 5);
    EXPECT_EQ(f.FrameColor, 0xFFFF0000u);
    EXPECT_FALSE(f.Fill().Active);
    EXPECT_TRUE(f.FillEachBlock);
    EXPECT_FLOAT_EQ(f.LineLength, 0.8f);
    EXPECT_EQ(f.LineAlignment, 1);
    EXPECT_EQ(f.AddItem(nullptr, 0, QString(), 0, QString(), 0), nullptr);
    EXPECT_EQ(f.ItemCount(), 0);
    // A copy has items of its own.
    f.AddItem(FindDataIDByCode(cdLand), 0, QStringLiteral("Land: "), 0, QStringLiteral(" "), 0);
    TFeldSammel copy(nullptr, TGPPointF{}, nullptr);
    copy.Assign(f);
    ASSERT_EQ(copy.ItemCount(), 1);
    copy.Item(0).Caption = QStringLiteral("anders");
    EXPECT_EQ(f.Item(0).Caption, "Land: ");
    EXPECT_EQ(DocTest::Record(copy).size(), DocTest::Record(f).size());
}

TEST_F(FeldSammelRecord, CurrentRecordRoundTripsByteForByte)
{
    const QByteArray fixture = CurrentRecord();
    const auto f = Read(fixture);
    EXPECT_FALSE(f->UseAreaFont);
    EXPECT_EQ(f->RecordingLimit, 3);
    EXPECT_EQ(f->Gap, 42.5f);
    EXPECT_TRUE(f->SeparatorLine);
    EXPECT_EQ(f->LineWidth, 2.5f);
    EXPECT_EQ(f->LineLength, 0.625f);
    EXPECT_EQ(f->LineColor, 0xFF00FF00u);
    EXPECT_EQ(f->LineDashStyle, 3);
    EXPECT_EQ(f->LineAlignment, 2);
    EXPECT_EQ(f->FrameMode, smWholeText);
    EXPECT_EQ(f->FrameWidth, 7.5f);
    EXPECT_EQ(f->FrameColor, 0x80112233u);
    EXPECT_EQ(f->FillMode, smEachBlock);
    EXPECT_TRUE(f->Fill().Active);
    EXPECT_FALSE(f->FillEachBlock);
    EXPECT_EQ(f->InnerMargin(), 12.25f);
    EXPECT_EQ(f->OwnFont().Name, "Times New Roman");
    EXPECT_EQ(f->OwnFont().Size, 14.5f);
    ExpectItems(*f);
    EXPECT_EQ(f->Item(0).SeparatorCode(), 0x81) << "the undefined Windows-1252 byte survives";
    EXPECT_TRUE(f->Item(0).IsBlock());
    EXPECT_EQ(DocTest::Record(*f), fixture);
}

TEST_F(FeldSammelRecord, Separator0x81Survives)
{
    // A record whose separator is the one Windows-1252 byte 0x81, as older writers stored it.
    const QByteArray full = CurrentRecord();
    const QByteArray items = DocTest::Written([](TWriter& w) { WriteItems(w); });
    TRecordBytes record;
    record.Append(full.left(full.size() - items.size())).Int(1);
    record.Int(cdTitel).Int(0).Str(QString()).Int(0).Str(Sep81).Int(0);
    ASSERT_TRUE(record.Bytes().endsWith(QByteArray("\x06\x01\x81\x02\x00", 5)));
    const auto f = Read(record.Bytes());
    ASSERT_EQ(f->ItemCount(), 1);
    EXPECT_EQ(f->Item(0).SeparatorCode(), 0x81);
    EXPECT_TRUE(f->Item(0).IsBlock()) << "a block of one line";
    // Written and read again, it stays.
    const QByteArray again = DocTest::Record(*f);
    EXPECT_EQ(Read(again)->Item(0).SeparatorCode(), 0x81);
}

TEST_F(FeldSammelRecord, OlderRecordsByMajorVersion)
{
    for (const int major : {16, 9, 8, 2}) {
        SCOPED_TRACE(major);
        std::unique_ptr<TFeldSammel> f;
        {
            DocTest::ReadVersions versions(major, major);
            f = Read(OldRecord(major));
        }
        EXPECT_EQ(f->RecordingLimit, 2);
        EXPECT_EQ(f->Gap, 45);
        if (major >= 9) {
            EXPECT_TRUE(f->SeparatorLine);
            EXPECT_EQ(f->LineWidth, 3);
            EXPECT_FLOAT_EQ(f->LineLength, 0.6f) << "percent";
            EXPECT_EQ(f->LineColor, 0xFF00FF00u);
            EXPECT_EQ(f->LineDashStyle, 1);
            EXPECT_EQ(f->LineAlignment, 0);
        } else {
            // Not stored: the defaults.
            EXPECT_FALSE(f->SeparatorLine);
            EXPECT_EQ(f->LineWidth, 1);
            EXPECT_FLOAT_EQ(f->LineLength, 0.8f);
            EXPECT_EQ(f->LineColor, 0xFFFF0000u);
            EXPECT_EQ(f->LineAlignment, 1);
        }
        EXPECT_EQ(f->FrameMode, smEachBlock);
        EXPECT_EQ(f->FrameWidth, 4);
        EXPECT_EQ(f->FrameColor, 0xFFFF0000u);
        EXPECT_EQ(f->FillMode, smWholeText);
        EXPECT_TRUE(f->Fill().Active) << "the fill mode alone decided in these layouts";
        EXPECT_TRUE(f->FillEachBlock);
        EXPECT_EQ(f->InnerMargin(), 15);
        EXPECT_EQ(f->OwnFont().Name, "Courier New");
        EXPECT_EQ(f->OwnFont().Size, 11);
        EXPECT_TRUE(f->OwnFont().GetBold());
        ExpectItems(*f);
        // The solid fill of that colour and alpha: its pixels.
        const ARGB expected = major >= 10 ? 0x800000FF : 0xFF0000FF;
        const QImage img = DocTest::Render(20, 20, [&](TMyGraphics& g) {
            f->Fill().FillRect(g, TGPRectF{0, 0, 20, 20});
        });
        const QImage reference = DocTest::Render(20, 20, [&](TMyGraphics& g) {
            TGPSolidBrush brush(expected);
            g.FillRectangle(&brush, TGPRectF{0, 0, 20, 20});
        });
        EXPECT_TRUE(
            TestSupport::ColorNear(TestSupport::PixelAt(img, 10, 10), TestSupport::PixelAt(reference, 10, 10), 3));
        // Written again in the current form, which reads back alike.
        const QByteArray current = DocTest::Record(*f);
        EXPECT_EQ(DocTest::Record(*Read(current)), current);
    }
}

TEST_F(FeldSammelRecord, DamagedRecordsGiveTheReadError)
{
    // A count of a thousand million items fails at once, before anything is allocated.
    TRecordBytes huge;
    const QByteArray full = CurrentRecord();
    const QByteArray withoutItems = DocTest::Written([](TWriter& w) { WriteItems(w); });
    const QByteArray head = full.left(full.size() - withoutItems.size());
    huge.Append(head).Int32(1000000000);
    EXPECT_THROW(Read(huge.Bytes()), EReadError);
    TRecordBytes negative;
    negative.Append(head).Int(-1);
    EXPECT_THROW(Read(negative.Bytes()), EReadError);
    // Every record cut short gives the read error, never more.
    for (qsizetype n = 5; n < full.size(); n += 3) { // after the tags five bytes
        SCOPED_TRACE(n);
        auto f = std::make_unique<TFeldSammel>(nullptr, TGPPointF{}, nullptr);
        TReader r(full.left(n));
        r.ReadInteger();
        EXPECT_THROW(f->ReadFromReader(r), EReadError);
    }
}

} // namespace
