// The barcode field: defaults, the record of the current version byte for byte and the records
// of majors 16, 17 and 18 as byte fixtures, Assign; the texts of a paint (placeholders shown in
// the line, values in the bars; spaces and characters removed from the bars only); the standard
// height and its placement; the human-readable line; turning; the draft view; bad input.
#include "PixelHelpers.h"
#include "fields/barcode/TWK_FeldStrichcode.h"

#include "BarcodeReferences.h"
#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "RecordBytes.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "document/LayoutBasis.h"
#include "fields/FieldKinds.h"
#include "fields/barcode/BarCodeStuff.h"
#include "text/FontInfo.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

int InkTop(const QImage& p, int x)
{
    for (int y = 0; y < p.height(); ++y)
        if (DarkGrey(PixelAt(p, x, y)))
            return y;
    return -1;
}

int InkBottom(const QImage& p, int x)
{
    for (int y = p.height() - 1; y >= 0; --y)
        if (DarkGrey(PixelAt(p, x, y)))
            return y;
    return -1;
}

// --- record fixtures --------------------------------------------------------------------------------

// The items of a barcode record after the common record, by major version.
struct TItems {
    // Nearly all these values differ from what DefaultsAndRegistration finds in a new field, so an
    // item that the reader skips shows up as a leftover default. ShowText is the exception: it is
    // true in both, and the byte comparison of the written record has to cover it.
    QString Code = QStringLiteral("Artikel 12-a/b");
    int Kind = bkCode39;
    bool NormHeight = false;
    int VertAlign = 2;
    bool Marks = false;
    QString AddOn = QStringLiteral("12");
    bool AddOnAbove = false;
    bool RemoveSpaces = true;
    QString Strip = QStringLiteral("-/");
    // The fraction in 12.5 tells the two layouts apart: the integer layout of major 16 stores 12,
    // the later ones keep 12.5.
    double MarginH = 12.5, MarginV = 30;
    bool ShowText = true, TextAbove = true;
    double Distance = 15;
    int TextAlign = 0;
    quint32 Bar = 0xFF102030, Back = 0x80FFFFEE;
    bool CheckChar = true, StartStop = true;
    bool UseAreaFont = false;
};

// The whole record without the tag, in the layout of the major version (minor versions: 16, 17,
// 20 and the program's).
QByteArray RecordOf(int major, int minor, const TItems& i)
{
    TRecordBytes b;
    // The barcode items after the common record are put together by hand instead of with the
    // field's own writer, so a matching slip in its reader and writer cannot cancel itself out.
    b.Append(Written([&](TWriter& w) { DocTest::WriteCommonRecordAs(w, minor); }));
    b.Str(i.Code).Int(i.Kind).Bool(i.NormHeight).Int(i.VertAlign);
    // Major 16 goes straight from the vertical alignment to RemoveSpaces. A reader that expected
    // these three items there would take every later item from the wrong place.
    if (major > 16)
        b.Bool(i.Marks).Str(i.AddOn).Bool(i.AddOnAbove);
    b.Bool(i.RemoveSpaces).Str(i.Strip);
    // The cast cuts the fraction off: 12.5 is stored as 12, which is what the major 16 case
    // expects in MarginH.
    if (major <= 16)
        b.Int(qint64(i.MarginH)).Int(qint64(i.MarginV));
    else
        b.Float(i.MarginH).Float(i.MarginV);
    b.Bool(i.ShowText).Bool(i.TextAbove);
    if (major <= 16)
        b.Int(qint64(i.Distance));
    else
        b.Float(i.Distance);
    b.Int(i.TextAlign);
    if (major <= 16) {
        // Windows colours: dark blue bars (0x00800000 is blue 0x80), no colour behind them.
        b.Int(0x800000).Int(0x1FFFFFFF);
        // The old font colour has red in its low byte, so 0x0000FF must come back as 0xFFFF0000,
        // opaque red with the alpha on top.
        b.Append(Written(
            [](TWriter& w) { DocTest::WriteOldFont(w, QStringLiteral("Times New Roman"), 14, 0x0000FF, true); }));
    } else {
        // These colours use the top bit for their alpha. Widening the unsigned value to 64 bits
        // keeps 0xFF102030 positive, while a 32-bit int would turn it into -15720400 and give
        // other bytes.
        b.Int(qint64(i.Bar)).Int(qint64(i.Back));
        if (major > 18)
            b.Bool(i.CheckChar).Bool(i.StartStop);
        // Font: name, size, bold, italic, colour, the four flags.
        b.Str(QStringLiteral("Courier New")).Float(12).Bool(false).Bool(true).Int(qint64(0xFF00FF00u));
        b.Bool(true).Bool(false).Bool(true).Bool(false);
    }
    b.Bool(i.UseAreaFont);
    return b.Bytes();
}

class FeldStrichcode : public ::testing::Test {
protected:
    InstalledSheet FSheet;
    // Reading depends on the versions in force, not on anything in the barcode items themselves.
    // The fixture sets the program's own; a test of another layout declares a further ReadVersions
    // in its scope.
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    // The comma expression runs the registration while the fixture is built, before the test body;
    // the bool merely gives the call a place among the members.
    bool FKinds = (RegisterFieldKinds(), true);
    TLayoutBereich* Area() const { return FSheet.Area(); }

    std::unique_ptr<TFeldStrichcode> Field(int kind, const QString& code, float w, float h)
    {
        auto f = std::make_unique<TFeldStrichcode>(Area(), TGPPointF{50, 50}, nullptr);
        f->SetWidth(w);
        f->SetHeight(h);
        f->BarcodeKind = std::uint8_t(kind);
        f->CodeText = code;
        return f;
    }
};


} // namespace

// --- defaults, record ----------------------------------------------------------------------------------

TEST_F(FeldStrichcode, DefaultsAndRegistration)
{
    TFeldStrichcode f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftStrichcode);
    EXPECT_EQ(f.GetTypeName(), QStringLiteral("Strichcode"));
    EXPECT_TRUE(f.IsRotatable());
    EXPECT_TRUE(f.UsesData());
    EXPECT_EQ(f.CodeText, QString());
    EXPECT_EQ(f.BarcodeKind, bkEAN13);
    EXPECT_TRUE(f.NormHeight);
    EXPECT_EQ(f.VertAlign, 1);
    EXPECT_TRUE(f.QuietZoneMarks);
    EXPECT_TRUE(f.AddOnTextAbove);
    EXPECT_FALSE(f.RemoveSpaces);
    EXPECT_EQ(f.MarginH, 25);
    EXPECT_EQ(f.MarginV, 25);
    EXPECT_TRUE(f.ShowText);
    EXPECT_FALSE(f.TextAbove);
    EXPECT_EQ(f.TextDistance, 25);
    EXPECT_EQ(f.TextAlign, 2);
    EXPECT_EQ(f.BarColour, 0xFF000000u);
    EXPECT_EQ(f.BackColour, 0xFFFFFFFFu);
    EXPECT_FALSE(f.CheckChar);
    EXPECT_FALSE(f.ShowStartStop);
    EXPECT_TRUE(f.UseAreaFont);
    // Compares addresses: with UseAreaFont on, GetFont hands out the area's font object itself,
    // while BarcodeFont stays a separate copy. Switching the flag off makes GetFont return that
    // copy.
    EXPECT_EQ(&f.GetFont(), &Area()->GetFont());
    EXPECT_EQ(f.BarcodeFont().Name, Area()->GetFont().Name) << "a copy of the area's font";
    f.UseAreaFont = false;
    EXPECT_EQ(&f.GetFont(), &f.BarcodeFont());
    // Without an area there is no font to copy, so the field's own font has to come out as Arial.
    const auto made = CreateFieldOfType(ftStrichcode, nullptr);
    ASSERT_NE(dynamic_cast<TFeldStrichcode*>(made.get()), nullptr);
    EXPECT_EQ(static_cast<TFeldStrichcode&>(*made).BarcodeFont().Name, QStringLiteral("Arial"));
    // The same tag opens the record in CurrentRecordByteForByte and is taken off before
    // ReadFromReader in the tests of older records.
    EXPECT_EQ(FieldTagOfType(ftStrichcode), 0xFF0E);
}

TEST_F(FeldStrichcode, CurrentRecordByteForByte)
{
    const TItems items;
    const QByteArray body = RecordOf(19, ProgMinorVersion, items);
    // ReadFromReader starts behind the tag, so it is given the body alone; Record writes the tag
    // as well and is compared with this longer array.
    const QByteArray record = TRecordBytes().Int(0xFF0E).Append(body).Bytes();
    TFeldStrichcode f(nullptr, TGPPointF{}, nullptr);
    TReader r(body);
    f.ReadFromReader(r);
    // The reader must stop exactly at the end of the body, since in a longer stream one byte too
    // few or too many would shift whatever follows.
    EXPECT_EQ(r.Position(), body.size());
    EXPECT_EQ(f.CodeText, items.Code);
    EXPECT_EQ(f.BarcodeKind, bkCode39);
    EXPECT_FALSE(f.NormHeight);
    EXPECT_EQ(f.VertAlign, 2);
    EXPECT_FALSE(f.QuietZoneMarks);
    EXPECT_EQ(f.AddOnText, QStringLiteral("12"));
    EXPECT_FALSE(f.AddOnTextAbove);
    EXPECT_TRUE(f.RemoveSpaces);
    EXPECT_EQ(f.StripChars, QStringLiteral("-/"));
    EXPECT_EQ(f.MarginH, 12.5f);
    EXPECT_EQ(f.MarginV, 30.f);
    EXPECT_TRUE(f.TextAbove);
    EXPECT_EQ(f.TextDistance, 15.f);
    EXPECT_EQ(f.TextAlign, 0);
    EXPECT_EQ(f.BarColour, 0xFF102030u);
    EXPECT_EQ(f.BackColour, 0x80FFFFEEu);
    EXPECT_TRUE(f.CheckChar);
    EXPECT_TRUE(f.ShowStartStop);
    EXPECT_EQ(f.BarcodeFont().Name, QStringLiteral("Courier New"));
    EXPECT_EQ(f.BarcodeFont().Size, 12.f);
    EXPECT_TRUE(f.BarcodeFont().GetItalic());
    EXPECT_EQ(f.BarcodeFont().Color, 0xFF00FF00u);
    EXPECT_TRUE(f.BarcodeFont().NameSet);
    EXPECT_FALSE(f.UseAreaFont);
    // This also covers what has no check of its own above, such as ShowText, the remaining font
    // flags and the common record.
    EXPECT_EQ(Record(f), record) << "written back byte for byte";

    TFeldStrichcode copy(nullptr, TGPPointF{}, nullptr);
    copy.Assign(f);
    EXPECT_EQ(Record(copy), record);
    // Changes the copy after the records matched; a font shared between the two fields would now
    // show the new name in f as well.
    copy.BarcodeFont().SetName(QStringLiteral("Arial"));
    EXPECT_EQ(f.BarcodeFont().Name, QStringLiteral("Courier New")) << "the font is copied by value";
}

TEST_F(FeldStrichcode, RecordsOfOlderMajorVersions)
{
    TItems items;
    items.Code = QStringLiteral("»Artikel«-1"); // a Windows-1252 string
    // Stands for what a field must hold when its layout lacks the items. Major 16 stores no marks
    // and no add-on, so the three values compared below have to equal those of a new field.
    const TItems defaults{
        .Marks = true, .AddOn = QString(), .AddOnAbove = true, .CheckChar = false, .StartStop = false};
    struct Case {
        int major, minor;
    };
    // Majors 17 and 18 have the same barcode items in RecordOf; their cases differ in the minor
    // version, which selects the layout of the common record.
    for (const Case& c : {Case{16, 16}, Case{17, 17}, Case{18, 20}}) {
        SCOPED_TRACE(c.major);
        // Must be in force before ReadFromReader runs, because the reader chooses the layout by
        // it.
        const ReadVersions v(c.major, c.minor);
        const QByteArray body = RecordOf(c.major, c.minor, items);
        TFeldStrichcode f(nullptr, TGPPointF{}, nullptr);
        TReader r(body);
        f.ReadFromReader(r);
        EXPECT_EQ(r.Position(), body.size()) << "read to its end";
        EXPECT_EQ(f.CodeText, items.Code);
        EXPECT_TRUE(f.RemoveSpaces);
        EXPECT_EQ(f.StripChars, items.Strip);
        EXPECT_EQ(f.TextAlign, 0);
        EXPECT_FALSE(f.UseAreaFont);
        // Code 39 check character and start/stop display stay off before major 19.
        EXPECT_FALSE(f.CheckChar);
        EXPECT_FALSE(f.ShowStartStop);
        if (c.major <= 16) {
            // Integer margins and distance, Windows colours, the old font; the add-on's defaults.
            EXPECT_EQ(f.MarginH, 12.f);
            EXPECT_EQ(f.MarginV, 30.f);
            EXPECT_EQ(f.TextDistance, 15.f);
            // The stored 0x800000 has its blue in the high byte; turned round and made opaque it
            // becomes 0xFF000080.
            EXPECT_EQ(f.BarColour, 0xFF000080u);
            EXPECT_EQ(f.BackColour, 0u) << "no colour";
            EXPECT_EQ(f.BarcodeFont().Name, QStringLiteral("Times New Roman"));
            EXPECT_EQ(f.BarcodeFont().Size, 14.f);
            EXPECT_TRUE(f.BarcodeFont().GetBold());
            EXPECT_EQ(f.BarcodeFont().Color, 0xFFFF0000u);
            EXPECT_EQ(f.QuietZoneMarks, defaults.Marks);
            EXPECT_EQ(f.AddOnText, defaults.AddOn);
            EXPECT_EQ(f.AddOnTextAbove, defaults.AddOnAbove);
        } else {
            EXPECT_EQ(f.MarginH, 12.5f);
            EXPECT_EQ(f.BarColour, items.Bar);
            EXPECT_FALSE(f.QuietZoneMarks);
            EXPECT_EQ(f.AddOnText, items.AddOn);
            EXPECT_EQ(f.BarcodeFont().Name, QStringLiteral("Courier New"));
        }
        // Written again as the current record, which reads back to the same bytes.
        const QByteArray again = Record(f);
        // The bytes in again have the current layout, so the program's versions must be set before
        // g reads them; under the old versions g would look for items in the wrong places.
        const ReadVersions current(ProgMajorVersion, ProgMinorVersion);
        TReader back(again);
        EXPECT_EQ(back.ReadInteger(), 0xFF0E);
        TFeldStrichcode g(nullptr, TGPPointF{}, nullptr);
        g.ReadFromReader(back);
        // The comparison is between two current records, as the old body has another layout and
        // cannot match what is written now.
        EXPECT_EQ(Record(g), again);
    }
}

TEST_F(FeldStrichcode, DamagedRecordsAndHostileValues)
{
    TItems items;
    // 456 does not fit the byte that holds the kind; 456 - 256 leaves 200, and the reader keeps
    // that number.
    items.Kind = 200 + 256;
    items.MarginH = -40;
    items.Distance = 1e30;
    const QByteArray body = RecordOf(19, ProgMinorVersion, items);
    TFeldStrichcode f(nullptr, TGPPointF{}, nullptr);
    TReader r(body);
    f.ReadFromReader(r);
    EXPECT_EQ(f.BarcodeKind, 200) << "the low byte";
    // Out-of-range lengths are limited and not refused: -40 rises to 0, and 1e30 drops to
    // MaxLength.
    EXPECT_EQ(f.MarginH, 0.f);
    EXPECT_EQ(f.TextDistance, float(MaxLength));
    // A record cut short gives the stream's read error.
    for (qsizetype cut : {body.size() - 1, body.size() / 2}) {
        TFeldStrichcode g(nullptr, TGPPointF{}, nullptr);
        TReader cutReader(body.left(cut));
        EXPECT_THROW(g.ReadFromReader(cutReader), EReadError) << cut;
    }
}

TEST_F(FeldStrichcode, FuzzSeedsAreTheFixtures)
{
    // The seeds of the field fuzz target: major, minor, the kind byte (0x80 + type) and the
    // record of each fixture. TAFELWERK_UPDATE_SEEDS=1 writes them.
    const QString folder = QStringLiteral(TAFELWERK_SOURCE_DIR "/fuzz/corpus/FieldRecords");
    const TItems items;
    for (const auto& [major, minor] : {std::pair{16, 16}, std::pair{18, 20}, std::pair{19, ProgMinorVersion}}) {
        QByteArray seed;
        // Three single bytes come before the record, since the record needs its versions and its
        // type from outside to be readable.
        seed += char(major);
        seed += char(minor);
        seed += char(0x80 + ftStrichcode);
        seed += RecordOf(major, minor, items);
        const QString path = folder + QStringLiteral("/barcode_major%1").arg(major);
        // With the variable set, the files are written first and then pass the check below on
        // their new content. The file object ends with this block, which closes it before the same
        // path is opened for reading.
        if (qgetenv("TAFELWERK_UPDATE_SEEDS") == "1") {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(seed);
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        // A change to RecordOf, to the values in TItems or to ProgMinorVersion alters the expected
        // bytes, and this fails until the seeds are written again.
        EXPECT_EQ(in.readAll(), seed) << path.toStdString();
    }
}
