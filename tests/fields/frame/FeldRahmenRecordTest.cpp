// The frame field's model: defaults, the stored record of every kind byte for byte (hand-built
// fixtures of the kind data), symbol graphics kept exactly, only the active kind stored, the older
// records, deep copies, unknown kinds, damaged records, and what the dialog calls.
#include "FrameTestSupport.h"

#include "BuildPaths.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "RecordBytes.h"
#include "document/DocumentState.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/TWK_Bilder.h"
#include "fields/FieldKinds.h"

#include <QtEndian>

#include <gtest/gtest.h>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FrameTest::Frame;

namespace {

// The raw block of a symbol graphic: 0x0A, the 32-bit length, the bytes.
QByteArray BinaryBlock(const QByteArray& bytes)
{
    // Three bytes "abc" become 0A 03 00 00 00 61 62 63. The length is put in little-endian order
    // explicitly, so the fixture is the same on any host, and DamagedRecordsRaiseTheReadError
    // relies on it starting one byte behind the 0x0A.
    QByteArray out(1, char(0x0A));
    char length[4];
    qToLittleEndian<qint32>(qint32(bytes.size()), length);
    out.append(length, 4);
    return out + bytes;
}

// The bytes of a current frame record: tag, common record, kind, fill, picture, the picture
// flags, fill inner, then the kind data given.
QByteArray CurrentRecord(const TFeldRahmen& f, const QByteArray& kindData)
{
    // The shared parts come from the writers of the objects themselves, so a comparison with this
    // record checks the tag, the order of the parts, the plain values and the kind data, but not
    // the inner layout of the base, fill or picture. The qualified call picks the base class's
    // writer instead of the frame's own, which would write the whole record.
    const QByteArray base = Written([&](TWriter& w) { f.TFeldBasis::WriteToWriter(w); });
    const QByteArray fill = Written([&](TWriter& w) { f.Fill().WriteToWriter(w); });
    const QByteArray picture = Written([&](TWriter& w) { f.Picture().WriteToWriter(w, false); });
    return TRecordBytes()
        .Int(0xFF09)
        .Append(base)
        .Int(f.Kind)
        .Append(fill)
        .Append(picture)
        .Bool(f.ShowPicture)
        .Bool(f.FitToPicture)
        .Int(f.PictureHAlign)
        .Int(f.PictureVAlign)
        .Bool(f.FillInner)
        .Append(kindData)
        .Bytes();
}

// Reads a record written with its tag into a new frame (at the program's versions).
std::unique_ptr<TFeldRahmen> ReadBack(const QByteArray& bytes, qint64* consumed = nullptr)
{
    // The tag is read here because ReadFromReader starts behind it. It still counts in consumed,
    // which can therefore be compared with the full size of the record.
    TReader r(bytes);
    // An ASSERT cannot be used in a function that returns a value, so a wrong tag is reported and
    // reading goes on.
    EXPECT_EQ(r.ReadInteger(), 0xFF09);
    // The frame starts as raLinien whatever was written, so the right kind afterwards can come
    // from nowhere but the record.
    auto f = Frame(raLinien);
    f->ReadFromReader(r);
    if (consumed)
        *consumed = r.Position();
    return f;
}

class FeldRahmenRecord : public ::testing::Test {
protected:
    FieldTest::InstalledSheet FSheet;
    // ReadBack depends on these versions being in force. The test of older records puts its own
    // over them for each case.
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
};

TEST_F(FeldRahmenRecord, Defaults)
{
    TFeldRahmen f(FSheet.Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftRahmen);
    EXPECT_EQ(f.GetTypeName(), "Linien-Rahmen");
    EXPECT_FALSE(f.IsRotatable());
    EXPECT_EQ(f.Kind, raLinien);
    EXPECT_FALSE(f.FillInner || f.ShowPicture || f.FitToPicture || f.HasFill());
    EXPECT_EQ(f.PictureHAlign, 1);
    EXPECT_EQ(f.PictureVAlign, 1);
    // The colours have blue in the high byte and red in the low one, so 0xFF0000 is the blue row
    // and 0x0000FF the red one.
    const TRLinienInfo blue{0xFF0000, 255, 2, 5, 0, 20}, red{0x0000FF, 255, 4, 5, 0, 20};
    EXPECT_EQ(f.LineRows, (TRLinienInfos{blue, red, blue}));
    ASSERT_EQ(f.PatternRows.size(), 1u);
    const TRMusterInfo& p = f.PatternRows[0];
    EXPECT_EQ(p.Colour, 0x008000);
    EXPECT_EQ(p.Thickness, 2);
    EXPECT_EQ(p.Gap, 50);
    EXPECT_EQ(p.PatternLength, 100);
    // The eight parts add up to 87 (12 + 25 + 25 + 25), and with the rest of 13 the default
    // pattern fills exactly 100 percent.
    EXPECT_EQ(p.PartPercent, (std::array<std::int32_t, 8>{12, 0, 25, 0, 25, 0, 25, 0}));
    EXPECT_EQ(p.RestPercent, 13);
    EXPECT_EQ(p.Colours, (TColors{0x0000FF, 0x00FFFF, 0x008000}));
    EXPECT_TRUE(p.Oscillating);
    EXPECT_FALSE(p.Gradient || p.Dynamic);
    EXPECT_EQ(f.BevelStyle, 1);
    EXPECT_EQ(f.BandWidth, 50);
    EXPECT_EQ(f.BandFill, 1);
    EXPECT_EQ(f.BandColour, 0xC0C0C0);
    EXPECT_TRUE(f.TextureName().isEmpty());
    EXPECT_EQ(f.SymbolFont, (TRahmenZeichen{QStringLiteral("Wingdings"), 20, 0, '!'}));
    EXPECT_FALSE(f.SymbolGraphicH || f.SymbolGraphicV);
    EXPECT_TRUE(f.TurnSymbols);
    EXPECT_EQ(f.SymbolDistance, 5);
    EXPECT_FALSE(f.FixedDistance);
    EXPECT_EQ(f.SizeVariation, rsvGleich);
    EXPECT_EQ(f.MinSizePercent, 50);
    // The inner fill: a yellow-to-green gradient, switched off, its flag first in the record.
    EXPECT_FALSE(f.Fill().Active);
    EXPECT_EQ(f.Fill().ActiveFlagPos, 1);
    EXPECT_EQ(f.Fill().BaseFill().Kind, fkBlending);

    // The kind names; registering the kinds turns the frame tool on.
    const char* names[] = {"Linien-Rahmen", "Bilder-Rahmen", "Symbol-Rahmen", "Muster-Rahmen", "Schmuck-Rahmen"};
    // The kind number is the index into names, so the array needs an entry in the same order for
    // each of the FrameKindCount kinds; with one missing, the loop would read past its end.
    for (int kind = 0; kind < FrameKindCount; ++kind) {
        f.Kind = std::uint8_t(kind);
        EXPECT_EQ(f.GetTypeName(), QString::fromUtf8(names[kind]));
    }
    // The first number behind the named kinds gives an empty name instead of an error, in line
    // with how an unknown kind is treated when it is stored and painted.
    f.Kind = 5;
    EXPECT_TRUE(f.GetTypeName().isEmpty());
    RegisterFieldKinds();
    EXPECT_NE(dynamic_cast<TFeldRahmen*>(CreateFieldOfType(ftRahmen, nullptr).get()), nullptr);
}

// Every kind writes its own data after the shared part and reads back to the same bytes.
TEST_F(FeldRahmenRecord, EveryKindRoundTripsByteForByte)
{
    // The lambda of the symbol case captures these by reference, so they have to live as long as
    // the cases do.
    const QByteArray emf = FrameTest::GreenEmf(), wmf = FrameTest::RedOverBlueWmf();
    struct TCase {
        // One case pairs a setter, which brings a frame into a known state, with the kind data
        // this state must produce. The data is written out by hand, so a change to the stored
        // layout shows up even if reader and writer still agree with each other.
        std::uint8_t kind;
        std::function<void(TFeldRahmen&)> set;
        QByteArray data;
    };
    // The fixtures keep one line per row of the record.
    // clang-format off
    const TCase cases[] = {
        {raLinien,
         [](TFeldRahmen& f) {
             // Alpha is the second member of a row but the last value in its record: {0x123456,
             // 128, 3, 7, 12, 40} is stored as 0x123456, 3, 7, 12, 40, 128.
             f.LineRows = {{0x123456, 128, 3, 7, 12, 40}, {0x00FF00, 255, 50, 0, 16, 500}};
         },
         TRecordBytes()
             .Int(2)
             .Int(0x123456).Int(3).Int(7).Int(12).Int(40).Int(128)
             .Int(0x00FF00).Int(50).Int(0).Int(16).Int(500).Int(255)
             .Bytes()},
        {raBilder,
         [](TFeldRahmen& f) {
             f.BevelStyle = 2;
             f.BandWidth = 990;
             f.BandFill = 2;
             f.BandColour = 0x0080FF;
             f.SetTextureName(QStringLiteral("Holz"));
         },
         TRecordBytes().Int(2).Int(990).Int(2).Int(0x0080FF).Str("Holz").Bytes()},
        {raSymbole,
         [&](TFeldRahmen& f) {
             f.SymbolKind = 1;
             f.SymbolFont = {QStringLiteral("Arial"), 36, 0x0000FF, 'x'};
             // The call takes the width before the height, while the record holds the height
             // first: 120 by 80 is stored as 80, 120. The unequal sides make a mix-up visible.
             f.SetSymbolGrafikH(emf, 120, 80);
             f.SetSymbolGrafikV(wmf, 60, 200);
             f.TurnSymbols = false;
             f.SymbolDistance = 17;
             f.FixedDistance = true;
             f.SizeVariation = rsvKleiner;
             f.MinSizePercent = 30;
         },
         TRecordBytes()
             .Int(1)
             .Bool(true).Str("Arial").Int(36).Int(0x0000FF).Str("x")
             .Bool(true).Append(BinaryBlock(emf)).Int(80).Int(120)
             .Bool(true).Append(BinaryBlock(wmf)).Int(200).Int(60)
             .Bool(false).Int(17).Bool(true).Int(rsvKleiner).Int(30)
             .Bytes()},
        {raMuster,
         [](TFeldRahmen& f) {
             TRMusterInfo row;
             row.PatternType = 3;
             row.Colour = 0x112233;
             row.Thickness = 4;
             row.Gap = 20;
             row.Dynamic = true;
             row.OuterHeight = 30;
             row.InnerHeight = 10;
             row.PatternLength = 400;
             // Negative parts and parts above 100 are stored as they are. Neither writing nor
             // reading may limit them, or the record would not come back unchanged.
             row.PartPercent = {5, 10, -20, 150, 0, -90, 70, 1};
             row.RestPercent = 0;
             row.Slopes = {1, 4, 7, 10};
             row.Gradient = true;
             row.Oscillating = false;
             // The number of colours is stored in front of them, so the row takes up a varying
             // length: two colours here, three in the default row that follows.
             row.Colours = {0x000001, 0x7FFFFF};
             row.ColourDistance = 250;
             // The second row is untouched, so the last four lines of the fixture also pin the
             // values of a default row.
             f.PatternRows = {row, TRMusterInfo()};
         },
         TRecordBytes()
             .Int(2)
             .Int(3).Int(0x112233).Int(4).Int(20).Bool(true).Int(30).Int(10).Int(400)
             .Int(5).Int(10).Int(-20).Int(150).Int(0).Int(-90).Int(70).Int(1).Int(0)
             .Int(1).Int(4).Int(7).Int(10).Bool(true).Bool(false)
             .Int(2).Int(0x000001).Int(0x7FFFFF).Int(250)
             .Int(0).Int(0x008000).Int(2).Int(50).Bool(false).Int(25).Int(25).Int(100)
             .Int(12).Int(0).Int(25).Int(0).Int(25).Int(0).Int(25).Int(0).Int(13)
             .Int(0).Int(0).Int(0).Int(0).Bool(false).Bool(true)
             .Int(3).Int(0x0000FF).Int(0x00FFFF).Int(0x008000).Int(100)
             .Bytes()},
        {raSchmuck, [](TFeldRahmen&) {}, QByteArray()},
    };
    // clang-format on
    const QString shared = QStringLiteral(TAFELWERK_RESOURCE_DIR) + "/Gemeinsame Dateien/";
    // SetTextureName drops names it does not know, so the textures must be loaded before the
    // setter of the raBilder case asks for "Holz"; otherwise an empty name would be stored.
    GPTextures().LoadFolder(shared + QString::fromUtf8("Füllmuster"), {"png", "bmp"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TFeldRahmen f(FSheet.Area(), TGPPointF{30, 40}, nullptr);
        f.SetWidth(500);
        f.SetHeight(300);
        f.Kind = c.kind;
        // Switches the flag with the kind number, true for 0, 2 and 4, so that both values go
        // through a record.
        f.FillInner = c.kind % 2 == 0;
        f.ShowPicture = true;
        f.PictureHAlign = 2;
        f.PictureVAlign = 0;
        // A new frame has its fill switched off; turning it on makes sure that the reloaded flag
        // was really read.
        f.Fill().Active = true;
        c.set(f);
        const QByteArray bytes = Record(f);
        // Checks the writer against the hand-made bytes. The steps below check the reader: it must
        // use up the whole record and yield a frame that writes the same bytes again.
        EXPECT_EQ(bytes, CurrentRecord(f, c.data));
        qint64 consumed = 0;
        const auto g = ReadBack(bytes, &consumed);
        EXPECT_EQ(consumed, bytes.size());
        EXPECT_EQ(Record(*g), bytes);
        EXPECT_TRUE(g->Fill().Active);
        EXPECT_TRUE(g->FillInner == (c.kind % 2 == 0));
        EXPECT_EQ(g->PictureHAlign, 2);
    }
}

TEST_F(FeldRahmenRecord, SymbolGraphicsKeepTheirBytesAndAbsentOnesAreTwoFalse)
{
    auto f = Frame(raSymbole);
    const QByteArray noGraphics = Record(*f);
    // The end of a symbol record without graphics: false for the horizontal and the vertical one,
    // with no block or size behind them, then turning on, distance 5, no fixed distance, size
    // variation 0 and 50 percent.
    const QByteArray tail = TRecordBytes().Bool(false).Bool(false).Bool(true).Int(5).Bool(false).Int(0).Int(50).Bytes();
    EXPECT_TRUE(noGraphics.endsWith(tail));
    EXPECT_FALSE(ReadBack(noGraphics)->SymbolGraphicH);

    // Bytes that are no metafile at all are kept as they are (the painter draws nothing of them).
    const QByteArray odd("\x01\x00\xFFodd bytes\x00", 14);
    // The unequal sides would expose a reader that took the height, stored first, for the width.
    // The data contains zero bytes, which is why its length is given explicitly above; otherwise
    // it would end after the first byte.
    f->SetSymbolGrafikH(odd, 30, 40);
    f->SetSymbolGrafikV(FrameTest::RedOverBlueWmf(), 50, 60);
    const auto g = ReadBack(Record(*f));
    ASSERT_TRUE(g->SymbolGraphicH && g->SymbolGraphicV);
    EXPECT_EQ(g->SymbolGraphicH->Metafile, odd);
    EXPECT_EQ(g->SymbolGraphicH->Width, 30);
    EXPECT_EQ(g->SymbolGraphicH->Height, 40);
    EXPECT_EQ(g->SymbolGraphicV->Metafile, FrameTest::RedOverBlueWmf());
    // Clearing takes the whole graphic away, so the pointer is empty again as in a new frame.
    g->ClearSymbolGrafikV();
    EXPECT_FALSE(g->SymbolGraphicV);
}

TEST_F(FeldRahmenRecord, RowsBeyondWhatIsDrawnAreKeptAndWrittenBack)
{
    // Far more rows than a frame has room for; painting passes over most of them, saving keeps
    // every one of them as read.
    struct TCase {
        std::uint8_t kind;
        std::function<void(TFeldRahmen&)> set;
        size_t rows;
    };
    const TCase cases[] = {
        {raLinien,
         [](TFeldRahmen& f) {
             // A new frame already has default rows; they must go, or the count would not equal
             // the expected one.
             f.LineRows.clear();
             // The values run with i so that the rows differ and a lost or swapped row is noticed.
             // Those cast to a byte wrap round, for example alpha is 0 again at i = 256.
             for (int i = 0; i < 100000; ++i)
                 f.LineRows.push_back({TColor(i), std::uint8_t(i), 1 + i % 7, i % 5, std::uint8_t(i % 17), 10 + i});
         },
         100000},
        {raMuster,
         [](TFeldRahmen& f) {
             TRMusterInfo row;
             row.Gradient = true;
             f.PatternRows.clear();
             for (int i = 0; i < 500; ++i) {
                 // The remainder keeps the second colour between 0 and 255: for i = 300 it is 255
                 // - 44 = 211.
                 row.Colours = {TColor(i), TColor(0xFF - i % 256)};
                 row.Gap = i;
                 f.PatternRows.push_back(row);
             }
         },
         500},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TFeldRahmen f(FSheet.Area(), TGPPointF{0, 0}, nullptr);
        f.SetWidth(400);
        f.SetHeight(300);
        f.Kind = c.kind;
        c.set(f);
        const QByteArray bytes = Record(f);
        const auto g = ReadBack(bytes);
        // The paint is run on the reloaded frame before the checks, because passing over rows
        // while drawing must not remove them from the lists.
        FrameTest::PaintedFrame(*g, TGPRectF{0, 0, 400, 300});
        // The limit lies far below 100000 and also below the 500 pattern rows, so it fails if the
        // painter goes through a whole list.
        EXPECT_LT(g->PaintedRows(), 200);
        EXPECT_EQ(c.kind == raLinien ? g->LineRows.size() : g->PatternRows.size(), c.rows);
        // Both lists are compared in both cases; the one that does not belong to the kind is not
        // stored and has its default rows on either side.
        EXPECT_TRUE(g->LineRows == f.LineRows);
        EXPECT_TRUE(g->PatternRows == f.PatternRows);
        EXPECT_EQ(Record(*g), bytes) << "written back byte for byte after the paint";
    }
}

TEST_F(FeldRahmenRecord, OnlyTheActiveKindSurvivesAReload)
{
    auto f = Frame(raBilder);
    // From here to the symbol graphic, settings of kinds other than the active raBilder are
    // changed. They are the ones that must be gone after the reload.
    f->LineRows = {{0x00FF00, 255, 9, 9, 3, 30}};
    f->PatternRows[0].Gradient = true;
    f->SymbolFont.Size = 44;
    f->SetSymbolGrafikH(FrameTest::GreenEmf(), 100, 100);
    f->BandWidth = 80;
    f->BevelStyle = 0;
    // In memory every kind keeps its settings.
    f->Kind = raLinien;
    // Going to another kind and back must not reset anything: the list still has its single row
    // and not the three default ones.
    f->Kind = raBilder;
    EXPECT_EQ(f->LineRows.size(), 1u);
    const auto g = ReadBack(Record(*f));
    EXPECT_EQ(g->BandWidth, 80);
    EXPECT_EQ(g->BevelStyle, 0);
    // The record holds the band data alone, so the reloaded frame shows the defaults for lines,
    // patterns and symbols, among them font size 20 instead of the 44 set above.
    EXPECT_EQ(g->LineRows, DefaultLineRows());
    EXPECT_EQ(g->PatternRows, DefaultPatternRows());
    EXPECT_EQ(g->SymbolFont.Size, 20);
    EXPECT_FALSE(g->SymbolGraphicH);
}

// --- older records --------------------------------------------------------------------------------------------

// A frame record of a layout before minor version 13 (the major version equal below 17): the
// old common record, kind, the old fill (kind, blend, texture, hatch from minor 10, picture),
// the picture flags above major 7, fill inner, the kind data.
QByteArray OldRecord(int major, int minor, int kind, int fillKind, const QByteArray& kindData)
{
    // No tag is written here, so the test hands these bytes straight to ReadFromReader.
    return Written([&](TWriter& w) {
        DocTest::WriteOldCommon(w, minor);
        w.WriteInteger(kind);
        DocTest::WriteOldFill(w, minor, fillKind);
        // The four values differ from a new frame in the fit flag and in both alignments. That is
        // how the test sees whether they were read (vertical alignment 2) or were absent and left
        // at the default 1.
        if (major > 7) {
            w.WriteBoolean(false); // show picture
            w.WriteBoolean(true);  // fit to picture
            w.WriteInteger(0);
            w.WriteInteger(2);
        }
        w.WriteBoolean(true); // fill inner
        w.Write(kindData);
    });
}

TEST_F(FeldRahmenRecord, OlderRecordsReadAsTheyWereWritten)
{
    // Line rows without alpha below minor 10; pattern rows only above minor 8.
    const QByteArray linesWithAlpha = TRecordBytes().Int(1).Int(0x0000FF).Int(6).Int(3).Int(9).Int(30).Int(77).Bytes();
    // The same row without the final 77. A reader that wanted an alpha here would run past the end
    // of the record; the row must come out with alpha 255.
    const QByteArray linesWithoutAlpha = TRecordBytes().Int(1).Int(0x0000FF).Int(6).Int(3).Int(9).Int(30).Bytes();
    // Written value by value and not with the frame's writer, so the bytes stay those of the old
    // layout whatever the current writer does.
    const QByteArray patternRow = Written([](TWriter& w) {
        TRMusterInfo row;
        row.PatternType = 1;
        row.Colour = 0x0000AA;
        w.WriteInteger(1);
        w.WriteInteger(row.PatternType);
        w.WriteInteger(row.Colour);
        for (int v : {3, 40})
            w.WriteInteger(v);
        w.WriteBoolean(false);
        // In order: outer and inner height 20, pattern length 150, the eight parts, the rest, and
        // the four slopes 1 to 4. Parts and rest together make 90 + 10 = 100.
        for (int v : {20, 20, 150, 10, 10, 20, 10, 20, 10, 10, 0, 10, 1, 2, 3, 4})
            w.WriteInteger(v);
        w.WriteBoolean(false);
        w.WriteBoolean(true);
        // One colour follows its count, and 90 is the colour distance.
        w.WriteInteger(1);
        w.WriteInteger(0x00FF00);
        w.WriteInteger(90);
    });
    struct TCase {
        int major, minor, kind, fillKind;
        QByteArray data;
        std::uint8_t alpha; // of the line row
        bool patternRead;
        bool showPicture, fillActive;
        int baseFill;
    };
    // The fill kinds 3 and 0x83 both turn into a shown picture at major 7. At major 12 the same
    // kind 3 leaves the picture off, because there the record has its own flag, which OldRecord
    // writes as false.
    const TCase cases[] = {
        {12, 12, raLinien, 1, linesWithAlpha, 77, false, false, true, fkBlending},
        {10, 10, raLinien, 0x84, linesWithAlpha, 77, false, false, true, fkHatch},
        {9, 9, raLinien, 2, linesWithoutAlpha, 255, false, false, true, fkTexture},
        {9, 9, raMuster, 0, patternRow, 0, true, false, false, fkNone},
        {12, 12, raMuster, 3, patternRow, 0, true, false, false, fkNone},
        // Before the picture flags an old picture fill shows the picture; no pattern rows yet.
        {7, 7, raMuster, 3, QByteArray(), 0, false, true, false, fkNone},
        {7, 7, raLinien, 0x83, linesWithoutAlpha, 255, false, true, false, fkNone},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "/" << c.minor << " kind " << c.kind);
        // Must stand before the read, as the old layout is recognised by these versions and not by
        // anything in the record.
        ReadVersions versions(c.major, c.minor);
        const QByteArray bytes = OldRecord(c.major, c.minor, c.kind, c.fillKind, c.data);
        auto f = Frame(raLinien);
        TReader r(bytes);
        f->ReadFromReader(r);
        // For majors with differing layouts this is the sharpest check: an item wrongly expected
        // or passed over leaves the position off the end or raises the read error.
        EXPECT_EQ(r.Position(), bytes.size()) << "the whole record is read";
        EXPECT_EQ(f->Kind, c.kind);
        EXPECT_TRUE(f->FillInner);
        EXPECT_EQ(f->ShowPicture, c.showPicture);
        EXPECT_EQ(f->FitToPicture, c.major > 7);
        // Above major 7 the stored 2 counts; below that nothing is stored, so the 1 of a new frame
        // stays.
        EXPECT_EQ(f->PictureVAlign, c.major > 7 ? 2 : 1);
        EXPECT_EQ(f->Fill().Active, c.fillActive);
        EXPECT_EQ(f->Fill().BaseFill().Kind, c.baseFill);
        if (c.kind == raLinien) {
            ASSERT_EQ(f->LineRows.size(), 1u);
            EXPECT_EQ(f->LineRows[0], (TRLinienInfo{0x0000FF, c.alpha, 6, 3, 9, 30}));
        } else if (c.patternRead) {
            ASSERT_EQ(f->PatternRows.size(), 1u);
            EXPECT_EQ(f->PatternRows[0].Colour, 0x0000AA);
            EXPECT_EQ(f->PatternRows[0].PatternLength, 150);
            EXPECT_EQ(f->PatternRows[0].Slopes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
            EXPECT_EQ(f->PatternRows[0].Colours, TColors{0x00FF00});
            EXPECT_EQ(f->PatternRows[0].ColourDistance, 90);
        } else {
            // Reached by the major 7 pattern case, whose record ends after the fill-inner flag;
            // the frame keeps the rows it was made with.
            EXPECT_EQ(f->PatternRows, DefaultPatternRows());
        }
    }
}

// --- copies, unknown kinds, damaged records -------------------------------------------------------------------

TEST_F(FeldRahmenRecord, CopiesAreDeepAndOutliveTheirSource)
{
    // Held by pointer so that the source can be destroyed while the copy is still being checked.
    auto source = Frame(raSymbole);
    source->SetSymbolGrafikH(FrameTest::GreenEmf(), 100, 120);
    source->SetSymbolGrafikV(FrameTest::RedOverBlueWmf(), 70, 90);
    source->PatternRows[0].Colours = {1, 2, 3, 4};
    source->SymbolFont = {QStringLiteral("Arial"), 12, 0xFF, 'A'};
    source->Fill().SetSolidColor(0xFF00FF00);
    source->Fill().Active = true;
    source->SetWidth(300);
    TFeldRahmen copy(nullptr, TGPPointF{}, nullptr);
    {
        // The copy's inner rectangle is its own.
        const QImage painted = FrameTest::PaintedFrame(copy, TGPRectF{10, 10, 200, 100});
        (void)painted;
    }
    // The copy was painted first so that it has an inner rectangle of its own. The source is then
    // painted at another size, so taking over its rectangle would be noticed.
    const TGPRectF ownInner = copy.InnerRect();
    FrameTest::PaintedFrame(*source, TGPRectF{0, 0, 300, 200});
    copy.Assign(*source);
    EXPECT_EQ(copy.InnerRect(), ownInner) << "not copied";
    // Taken while the source is still unchanged, as the reference for the copy after the source
    // has been altered and deleted.
    const QByteArray bytes = Record(*source);
    ASSERT_TRUE(copy.SymbolGraphicH && copy.SymbolGraphicV);
    // Equal bytes alone would not rule out a shared graphic; the pointers must differ as well.
    EXPECT_NE(copy.SymbolGraphicH.get(), source->SymbolGraphicH.get());
    EXPECT_NE(copy.SymbolGraphicV.get(), source->SymbolGraphicV.get());
    // Adds a fifth colour to the source. The copy must still have four, so its rows may not share
    // storage that changes with the source.
    source->PatternRows[0].Colours.push_back(5);
    source.reset();
    EXPECT_EQ(Record(copy), bytes);
    EXPECT_EQ(copy.SymbolGraphicV->Metafile, FrameTest::RedOverBlueWmf());
    EXPECT_EQ(copy.PatternRows[0].Colours, (TColors{1, 2, 3, 4}));
    EXPECT_TRUE(copy.HasFill());

    // A copy without graphics loses the ones it had.
    TFeldRahmen plain(nullptr, TGPPointF{}, nullptr);
    // Assigning must also clear: a frame without graphics replaces the two held so far with
    // nothing, instead of leaving them in place.
    copy.Assign(plain);
    EXPECT_FALSE(copy.SymbolGraphicH || copy.SymbolGraphicV);
}

TEST_F(FeldRahmenRecord, AnUnknownKindStoresPaintsAndNamesNothing)
{
    auto f = Frame(9);
    // The fill is made solid and active so that the empty image further down is due to the unknown
    // kind and not to a frame with nothing to fill.
    f->Fill().SetSolidColor(0xFFFF0000);
    f->Fill().Active = true;
    const QByteArray bytes = Record(*f);
    EXPECT_EQ(bytes, CurrentRecord(*f, QByteArray()));
    // The number 9 is kept through a reload and not replaced by a known kind, so saving does not
    // change such a record.
    EXPECT_EQ(ReadBack(bytes)->Kind, 9);
    EXPECT_TRUE(f->GetTypeName().isEmpty());
    const QImage image = FrameTest::PaintedFrame(*f, TGPRectF{20, 20, 300, 200});
    EXPECT_EQ(FrameTest::InkIn(image, QRect(0, 0, 400, 300)), 0);
}

TEST_F(FeldRahmenRecord, DamagedRecordsRaiseTheReadError)
{
    auto lines = Frame(raLinien);
    const QByteArray good = Record(*lines);
    // The row count is the first value after fill inner: patch it in a record of the same prefix.
    const QByteArray prefix = CurrentRecord(*lines, QByteArray());
    // With empty kind data the record is exactly the part before the row count. This has to hold,
    // or the broken counts appended below would land in the wrong place and test something else.
    ASSERT_TRUE(good.startsWith(prefix));
    const auto expectError = [](const QByteArray& bytes, const char* what) {
        SCOPED_TRACE(what);
        TReader r(bytes);
        // Takes the tag off, so the error must come from ReadFromReader itself.
        r.ReadInteger();
        auto f = Frame(raLinien);
        EXPECT_THROW(f->ReadFromReader(r), EReadError);
    };
    expectError(prefix + TRecordBytes().Int(-1).Bytes(), "negative row count");
    // Two thousand million rows are announced and a single value follows. The result must be the
    // read error, not an attempt to make room for that many rows.
    expectError(prefix + TRecordBytes().Int(2000000000).Int(1).Bytes(), "more rows than bytes");
    expectError(good.left(good.size() - 1), "cut short");

    auto symbols = Frame(raSymbole);
    symbols->SetSymbolGrafikH(FrameTest::GreenEmf(), 100, 100);
    const QByteArray withGraphic = Record(*symbols);
    const qsizetype block = withGraphic.indexOf(BinaryBlock(FrameTest::GreenEmf()));
    // A block that is not found gives -1; stopping here keeps the patches below from writing
    // outside the array.
    ASSERT_GT(block, 0);
    QByteArray huge = withGraphic;
    // One byte behind the 0x0A lies the 32-bit length. The new value is still positive, so this
    // tests the comparison with the remaining stream and not the sign.
    qToLittleEndian<qint32>(0x7FFFFFF0, huge.data() + block + 1);
    expectError(huge, "metafile longer than the stream");
    QByteArray untagged = withGraphic;
    // The length and the bytes remain correct; the wrong first byte alone must be enough for the
    // error.
    untagged[block] = char(0x06);
    expectError(untagged, "metafile without its block tag");

    auto patterns = Frame(raMuster);
    patterns->PatternRows[0].Colours = {1, 2};
    QByteArray colours = Record(*patterns);
    const QByteArray count = TRecordBytes().Int(2).Int(1).Int(2).Bytes();
    // The count and the two colours are searched from the end, because the same bytes might also
    // occur earlier in the record and the colours stand close to its end.
    const qsizetype at = colours.lastIndexOf(count);
    ASSERT_GT(at, 0);
    // Replaces the two bytes that hold the count 2. The record now announces 100 colours but has
    // just two, followed by the colour distance.
    colours.replace(at, 2, TRecordBytes().Int(100).Bytes());
    expectError(colours, "more colours than bytes");
}

// --- what the dialog calls ------------------------------------------------------------------------------------

TEST_F(FeldRahmenRecord, RowsTexturesFontsAndFills)
{
    auto f = Frame(raLinien);
    // The argument is a change and not a new size: three default rows plus one make four. The
    // added row is all zeros and not a copy of a default row.
    f->ResizeLinienInfos(1);
    ASSERT_EQ(f->LineRows.size(), 4u);
    EXPECT_EQ(f->LineRows[3], (TRLinienInfo{0, 0, 0, 0, 0, 0}));
    f->ResizeLinienInfos(-1);
    f->ResizeLinienInfos(-1);
    // Two steps of -1 take rows from the end, so the first two default rows are left.
    EXPECT_EQ(f->LineRows, (TRLinienInfos{DefaultLineRows()[0], DefaultLineRows()[1]}));
    f->ResizeMusterInfos(1);
    ASSERT_EQ(f->PatternRows.size(), 2u);
    // An added pattern row is empty too, with length 0 and no colours, unlike a default
    // TRMusterInfo with its 100 and three colours.
    EXPECT_EQ(f->PatternRows[1].PatternLength, 0);
    EXPECT_TRUE(f->PatternRows[1].Colours.empty());
    // Taking five from two rows stops at an empty list.
    f->ResizeMusterInfos(-5);
    EXPECT_TRUE(f->PatternRows.empty());

    const QString shared = QStringLiteral(TAFELWERK_RESOURCE_DIR) + "/Gemeinsame Dateien/";
    GPTextures().LoadFolder(shared + QString::fromUtf8("Füllmuster"), {"png", "bmp"});
    f->SetTextureName(QStringLiteral("Holz"));
    EXPECT_EQ(f->TextureName(), "Holz");
    EXPECT_EQ(f->TextureImage(), TextureImageByName("Holz"));
    f->SetTextureName(QStringLiteral("Kein Holz"));
    EXPECT_TRUE(f->TextureName().isEmpty()) << "unknown textures are dropped";
    EXPECT_EQ(f->TextureImage(), nullptr);
    // Sets a known texture again first, so that the empty name has something to remove.
    f->SetTextureName(QStringLiteral("Holz"));
    f->SetTextureName(QString());
    EXPECT_EQ(f->TextureImage(), nullptr);

    // The face the symbol font resolves to, once, whatever the kind.
    QStringList fonts{QStringLiteral("Liberation Sans")};
    // The list already has the face that Arial resolves to here, so both calls must leave it as it
    // is.
    f->SymbolFont.FaceName = QStringLiteral("Arial");
    f->CollectFonts(fonts);
    f->CollectFonts(fonts);
    EXPECT_EQ(fonts, QStringList{QStringLiteral("Liberation Sans")});
    f->SymbolFont.FaceName = QStringLiteral("Wingdings");
    f->CollectFonts(fonts);
    // Two entries after asking for Wingdings: one face was added, and it goes by the name of the
    // font that really draws the symbols.
    ASSERT_EQ(fonts.size(), 2);
    EXPECT_NE(fonts[1], "Wingdings") << "the face that draws it";

    EXPECT_FALSE(f->HasFill());
    // The file does not exist, yet the frame counts as filled with an image fill: choosing a
    // picture sets the kind whether or not it can be loaded.
    f->SetFillPicture(QStringLiteral("/nicht/da.png"));
    EXPECT_TRUE(f->HasFill());
    EXPECT_EQ(f->Fill().BaseFill().Kind, fkImage);
}

TEST_F(FeldRahmenRecord, DraftViewShowsTheTypeName)
{
    TFeldRahmen f(FSheet.Area(), TGPPointF{50, 50}, nullptr);
    f.SetWidth(300);
    f.SetHeight(100);
    // This kind draws nothing in the normal view, so dark pixels in the draft image must come from
    // the draft view itself.
    f.Kind = raSchmuck;
    // The switch is shared by all fields, so it is put back right after the paint; the second
    // paint below and later tests depend on the normal view.
    const bool saved = FieldDraftPaint;
    FieldDraftPaint = true;
    const QImage draft = FieldTest::Painted(f, 500, 300);
    FieldDraftPaint = saved;
    const TGPRectF r = f.FieldRect();
    // The silver box and dark text in it; an ornament draws nothing outside the draft view.
    int dark = 0;
    // Leaves out two pixels on each side so that the edge of the box is not counted as text. The
    // comparison adds 1 for a dark pixel and 0 for others.
    for (int y = int(r.Y) + 2; y < int(r.Y + r.Height) - 2; ++y)
        for (int x = int(r.X) + 2; x < int(r.X + r.Width) - 2; ++x)
            dark += FrameTest::Red(TestSupport::PixelAt(draft, x, y)) < 100;
    EXPECT_GT(dark, 50);
    // The same frame painted with the switch back at its saved value must leave the whole image
    // without ink.
    EXPECT_EQ(FrameTest::InkIn(FieldTest::Painted(f, 500, 300), QRect(0, 0, 500, 300)), 0);
}

} // namespace
