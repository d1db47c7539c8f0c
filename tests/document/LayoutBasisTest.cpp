// Sheet base, pages and label areas: defaults, usable rectangle, sizes, margin marks, and the
// records of every version with their damaged forms.
#include "document/LayoutBasis.h"

#include "DocTestSupport.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "drawing/BlendInfo.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "platform/vcl/Classes.h"
#include "text/FontInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using DocTest::BaseRecordAs;
using DocTest::OldArea;
using DocTest::WriteOldArea;
using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using TestSupport::PixelAt;

namespace {

class LayoutBasis : public ::testing::Test {
protected:
    // Several tests read or write fills, texture fills among them, so the textures are set up
    // first.
    void SetUp() override { TexturesStart(); }
    // Tests that call a reader directly read at the program's own version. Where an old layout is
    // wanted, a local ReadVersions sets other numbers for that block.
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
};

// A sheet with one page of two areas, every value set apart from its default.
std::unique_ptr<TLayoutBasis> FullSheet()
{
    // The fractions used here, .5 and .25, are exact in a float, so the values read back can be
    // compared for equality.
    auto s = std::make_unique<TLayoutBasis>();
    s->Width = 2100;
    s->Height = 2970.5f;
    s->Font().SetName(QStringLiteral("Times New Roman"));
    s->Font().Size = 14.5f;
    s->SheetMarginsOn = true;
    s->SheetMarginLeft = 11;
    s->SheetMarginRight = 12;
    s->SheetMarginTop = 13;
    s->SheetMarginBottom = 14;
    s->SettingA = false;
    s->SettingB = false;
    s->SettingC = true;
    s->Byte1 = 7;
    s->Byte2 = 9;
    s->Colour = 0x80112233;
    s->BasePrinterName = QStringLiteral("Büro-Drucker");
    TLayoutSeite* page = s->AddPage(QStringLiteral("Seite"), true);
    page->UseSheetFont = false;
    page->Fill().Active = true;
    page->OwnFont().Size = 22;
    for (int i = 0; i < 2; ++i) {
        TLayoutBereich* a = page->Area(i);
        float w, h;
        // SetSize puts the area defaults back, switching the fill off, so it has to come before
        // the settings below. The two sizes it hands back are not needed here.
        a->SetSize(false, 30 + i, 40 + i, 900.25f + i, 400, w, h);
        a->AreaFlag1 = i == 0;
        a->AreaFlag2 = i == 1;
        a->UseSheetFont = i == 0;
        a->Fill().Active = i == 1;
        // Set in both areas, although area 0 uses the sheet font. That shows whether a record
        // keeps the own font even while it is not in use.
        a->OwnFont().SetName(QStringLiteral("Courier New"));
    }
    return s;
}

// A sheet of the same shape as FullSheet with the defaults, to read into.
std::unique_ptr<TLayoutBasis> EmptySheet()
{
    auto s = std::make_unique<TLayoutBasis>();
    // The page needs its two areas before reading, because the records are read into pages and
    // areas that exist already.
    s->AddPage(QStringLiteral("Seite"), true);
    return s;
}

bool ReadSheet(TLayoutBasis& sheet, const QByteArray& bytes, int minor, qint64* position = nullptr)
{
    // Below 17 both version numbers are the same, from 17 on the major one is 19: minor 7 reads as
    // 7 and 7, minor 27 as 19 and 27. The setting lasts until the function returns.
    ReadVersions v(minor < 17 ? minor : 19, minor);
    TReader r(bytes);
    const bool ok = sheet.ReadFromReader(r);
    // Stored after a failed read too, so a caller can see how far the reader got.
    if (position)
        *position = r.Position();
    return ok;
}

// Gives null when the fill is of another kind, so callers check the kind or the pointer before
// they use Blend.
const TFillBlending* Blending(const TFillInfo& fill)
{
    return dynamic_cast<const TFillBlending*>(&fill.BaseFill());
}

// --- geometry ----------------------------------------------------------------------------------

TEST_F(LayoutBasis, AreaDefaults)
{
    TLayoutBasis sheet;
    TLayoutSeite* page = sheet.AddPage(QStringLiteral("P"), true);
    const TLayoutBereich& a = *page->Area(0);
    EXPECT_EQ(a.MarginLeft, 100);
    EXPECT_EQ(a.MarginRight, 100);
    EXPECT_EQ(a.MarginTop, 100);
    EXPECT_EQ(a.MarginBottom, 100);
    EXPECT_TRUE(a.UseSheetFont);
    EXPECT_FALSE(a.Fill().Active);
    // The gradient is there although the fill is off, so switching the fill on is enough to show
    // it.
    ASSERT_NE(Blending(a.Fill()), nullptr);
    EXPECT_EQ(Blending(a.Fill())->Blend, TBlendInfo(bfHorz, 0xFF0000FF, 0xFF00FFFF));
    EXPECT_EQ(a.OwnFont().Name, "Arial");
    EXPECT_EQ(a.OwnFont().Size, 10);
    EXPECT_EQ(a.OwnFont().Color, 0xFF000000);
    // The page: a gradient of kind 3, off.
    EXPECT_FALSE(page->Fill().Active);
    ASSERT_NE(Blending(page->Fill()), nullptr);
    EXPECT_EQ(Blending(page->Fill())->Blend, TBlendInfo(bfVertM, 0xFF0000FF, 0xFF00FFFF));
    // The sheet base.
    EXPECT_FALSE(sheet.SheetMarginsOn);
    EXPECT_EQ(sheet.SheetMarginLeft, 50);
    EXPECT_EQ(sheet.SheetMarginBottom, 50);
    EXPECT_TRUE(sheet.SettingA && sheet.SettingB && sheet.SettingC);
    EXPECT_EQ(sheet.Colour, 0xFFC0C0C0);
    EXPECT_EQ(sheet.Byte1, 0);
}

// Each level has a size of its own, so the size returned tells which level the font came from.
// UseSheetFont on an area means the font of the page, which in turn may pass on that of the sheet.
TEST_F(LayoutBasis, FontsFollowTheLevelAbove)
{
    TLayoutBasis sheet;
    TLayoutSeite* page = sheet.AddPage(QStringLiteral("P"), true);
    TLayoutBereich* area = page->Area(0);
    sheet.Font().Size = 30;
    page->OwnFont().Size = 20;
    area->OwnFont().Size = 10;
    EXPECT_EQ(area->GetFont().Size, 30) << "area and page both use the sheet font";
    // The area still has UseSheetFont set, yet it now gets 20 and not 30, because the page no
    // longer passes the sheet font on.
    page->UseSheetFont = false;
    EXPECT_EQ(area->GetFont().Size, 20);
    EXPECT_EQ(area->GetPageFont().Size, 20);
    area->UseSheetFont = false;
    EXPECT_EQ(area->GetFont().Size, 10);
}

TEST_F(LayoutBasis, UsableRectangle)
{
    struct Case {
        bool sheetMargins;
        std::uint8_t edges;
        bool mirrored;
        // Given as x, y, width and height. The own margins leave 600 - 60 = 540 by 400 - 60 = 340.
        // A left sheet margin of 5 then moves x to 35 and cuts the width to 535; a right one of 6
        // leaves x alone and cuts the width to 534.
        TGPRectF expected;
    };
    // Area 600 x 400, own margins 30 on each side; sheet margins left 5, right 6, top 7, bottom 8.
    const Case cases[] = {
        {false, 0, false, {30, 30, 540, 340}},
        {false, edgeLeft | edgeTop, false, {30, 30, 540, 340}}, // flags count only while on
        {true, 0, false, {30, 30, 540, 340}},
        {true, edgeLeft, false, {35, 30, 535, 340}},
        {true, edgeRight, false, {30, 30, 534, 340}},
        {true, edgeTop | edgeBottom, false, {30, 37, 540, 325}},
        {true, edgeLeft | edgeTop | edgeRight | edgeBottom, false, {35, 37, 529, 325}},
    };
    for (const Case& c : cases) {
        TLayoutBasis sheet;
        TLayoutBereich* a = sheet.AddPage(QStringLiteral("P"), true)->Area(0);
        float w, h;
        a->SetSize(false, 30, 30, 600, 400, w, h);
        sheet.SheetMarginsOn = c.sheetMargins;
        sheet.SheetMarginLeft = 5;
        sheet.SheetMarginRight = 6;
        sheet.SheetMarginTop = 7;
        sheet.SheetMarginBottom = 8;
        // Each flag stands for a side where the sheet margin is taken off in addition to the own
        // margin.
        a->EdgeFlags = c.edges;
        EXPECT_EQ(a->GetPrintRect(), c.expected) << int(c.edges) << " " << c.sheetMargins;
    }
    // Mirrored subtraction swaps the sides.
    TLayoutBasis sheet;
    TLayoutBereich* a = sheet.AddPage(QStringLiteral("P"), true)->Area(0);
    sheet.SheetMarginsOn = true;
    sheet.SheetMarginLeft = 5;
    sheet.SheetMarginRight = 6;
    sheet.SheetMarginTop = 7;
    sheet.SheetMarginBottom = 8;
    a->EdgeFlags = edgeLeft | edgeTop;
    // The method changes the rectangle passed in and leaves the area's own margins of 100 out of
    // account, so plain numbers will do.
    TGPRectF r{0, 0, 100, 100};
    a->SubtractSheetMargins(r, true);
    // The left margin of 5 is taken from the right side and the top one of 7 from the bottom: the
    // origin stays, and 100 by 100 becomes 95 by 93.
    EXPECT_EQ(r, (TGPRectF{0, 0, 95, 93}));
    a->EdgeFlags = edgeRight | edgeBottom;
    // Filled anew, because the call before has already cut it down.
    r = TGPRectF{0, 0, 100, 100};
    a->SubtractSheetMargins(r, true);
    // Now the right and bottom margins move the origin, to 6 and 8, and the size shrinks by the
    // same amounts to 94 by 92.
    EXPECT_EQ(r, (TGPRectF{6, 8, 94, 92}));
}

TEST_F(LayoutBasis, SizesAndRotation)
{
    TLayoutBasis sheet;
    TLayoutBereich* a = sheet.AddPage(QStringLiteral("P"), true)->Area(0);
    // Switched on so that the check below can see SetSize switch it off.
    a->Fill().Active = true;
    float w = 0, h = 0;
    a->SetSize(true, 30, 20, 700, 300, w, h);
    EXPECT_EQ(w, 300) << "a rotated sheet gives the format's height as the width";
    EXPECT_EQ(h, 700);
    EXPECT_EQ(a->GetWidth(), 300);
    // Rotation swaps the margins along with the size: 30 and 20 were passed for the sides and for
    // top and bottom, and arrive as 20 and 30.
    EXPECT_EQ(a->MarginLeft, 20);
    EXPECT_EQ(a->MarginTop, 30);
    EXPECT_FALSE(a->Fill().Active) << "SetSize applies the area defaults";
    EXPECT_EQ(a->WorkRect(), (TGPRectF{0, 0, 300, 700}));
    a->MarginLeft = 55;
    a->Fill().Active = true;
    // Unlike SetSize, this changes the size and keeps what the user has set, so it is the call for
    // an area already in use.
    a->SetSizeKeep(false, 800, 200);
    EXPECT_EQ(a->BaseRect(), (TGPRectF{0, 0, 800, 200}));
    EXPECT_EQ(a->MarginLeft, 55);
    EXPECT_TRUE(a->Fill().Active);
    a->OffsetX = 10;
    a->OffsetY = -5;
    // The offsets take effect with this call. It moves the working rectangle and leaves its size
    // and the base rectangle as they are, which is why ResetRect can restore it from there.
    a->ApplyOffset();
    EXPECT_EQ(a->WorkRect(), (TGPRectF{10, -5, 800, 200}));
    a->ResetRect();
    EXPECT_EQ(a->WorkRect(), a->BaseRect());
}

TEST_F(LayoutBasis, ByteSettingsAndLists)
{
    TLayoutBasis sheet;
    sheet.Byte2 = 5;
    // Byte1 is still 0, and the new value is compared with Byte1 alone. A differing Byte2
    // therefore survives a call with the value Byte1 has already; any other value sets both.
    sheet.SetByteSettings(0);
    EXPECT_EQ(sheet.Byte2, 5) << "the same value as byte 1 changes nothing";
    sheet.SetByteSettings(3);
    EXPECT_EQ(sheet.Byte1, 3);
    EXPECT_EQ(sheet.Byte2, 3);

    TLayoutSeite* page = sheet.AddPage(QStringLiteral("P"), true);
    page->Area(0)->Name = QStringLiteral("A");
    // An area slot may be empty. The list then skips it, and GetArea returns null for it just as
    // for an index out of range.
    page->SetArea(1, nullptr);
    TStringList list;
    list.Add(QStringLiteral("alt"));
    page->ListBereiche(list);
    // The entry put in beforehand is gone, so the list is cleared before it is filled.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), "A");
    EXPECT_EQ(list.GetObject(0), page->Area(0));
    EXPECT_EQ(sheet.GetArea(0, 0), page->Area(0));
    EXPECT_EQ(sheet.GetArea(0, 1), nullptr);
    EXPECT_EQ(sheet.GetArea(1, 0), nullptr);
    EXPECT_EQ(sheet.GetArea(-1, 0), nullptr);
    // A page has the two slots 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(sheet.GetArea(0, 2), nullptr);
}

// Red pixels of the dashed margin lines in a column or row of a picture.
int RedInColumn(const QImage& img, int x)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const unsigned p = PixelAt(img, x, y);
        // Shades of red count too, because a thin line may be drawn paler than its pen. White has
        // a green part of 255 and falls out at the second condition.
        n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 120;
    }
    return n;
}
// Counts with the same limits as RedInColumn.
int RedInRow(const QImage& img, int y)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x) {
        const unsigned p = PixelAt(img, x, y);
        n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 120;
    }
    return n;
}

TEST_F(LayoutBasis, MarginMarks)
{
    TLayoutBasis sheet;
    TLayoutBereich* a = sheet.AddPage(QStringLiteral("P"), true)->Area(0);
    // SetSize must come before the margins are set, because it writes its own values into them.
    float w, h;
    a->SetSize(false, 0, 0, 200, 100, w, h);
    a->MarginLeft = 20;
    a->MarginRight = 0; // no mark on this side
    a->MarginTop = 10;
    a->MarginBottom = 30;
    // The pen of width 0.01 draws a dashed hairline.
    const QImage img = DocTest::Render(200, 100, [&](TMyGraphics& g) { a->DrawMarginMarks(g, false, false); });
    // The lines are dashed, so the checks ask for a share of the length: more than 10 of 100
    // pixels down, more than 20 of 200 across.
    EXPECT_GT(RedInColumn(img, 20), 10) << "left mark";
    EXPECT_GT(RedInRow(img, 10), 20) << "top mark";
    // The bottom margin is measured from the lower edge: 100 - 30 = 70.
    EXPECT_GT(RedInRow(img, 70), 20) << "bottom mark";
    EXPECT_EQ(RedInColumn(img, 199), 0) << "no right mark for a margin of 0";
    // Row 50 lies away from the marks in rows 10 and 70. The one pixel needs a dash of the left
    // mark to fall on this row, so another dash pattern or size may change the count.
    EXPECT_EQ(RedInRow(img, 50), 1) << "only the left mark crosses the middle row";

    // Mirrored: the left margin is measured from the right edge.
    const QImage mirrored = DocTest::Render(200, 100, [&](TMyGraphics& g) { a->DrawMarginMarks(g, false, true); });
    // 200 - 20 = 180 for the left margin, and below 100 - 10 = 90 for the top one.
    EXPECT_GT(RedInColumn(mirrored, 180), 10);
    EXPECT_EQ(RedInColumn(mirrored, 20), 0);
    EXPECT_GT(RedInRow(mirrored, 90), 20) << "the top margin from the bottom edge";
}

// --- area records ------------------------------------------------------------------------------

TEST_F(LayoutBasis, AreaRecordRoundTrip)
{
    auto sheet = FullSheet();
    // Area 1 is the one with the fill on and a font of its own, so more of its values differ from
    // the defaults.
    const TLayoutBereich& a = *sheet->Page(0)->Area(1);
    const QByteArray bytes = Record(a);
    TLayoutBasis other;
    TLayoutBereich* b = other.AddPage(QStringLiteral("P"), true)->Area(1);
    TReader r(bytes);
    b->ReadFromReader(r);
    // Area records stand one behind the other in a sheet record, so a reader that stops early or
    // late would put the next one out of step.
    EXPECT_EQ(r.Position(), bytes.size());
    // Writing the area again and comparing the bytes also covers the stored values that are not
    // checked one by one below.
    EXPECT_EQ(Record(*b), bytes);
    EXPECT_EQ(b->GetWidth(), 901.25f);
    EXPECT_EQ(b->BaseRect(), (TGPRectF{0, 0, 901.25f, 400}));
    EXPECT_EQ(b->MarginLeft, 31);
    EXPECT_EQ(b->MarginTop, 41);
    EXPECT_TRUE(b->AreaFlag2);
    EXPECT_FALSE(b->AreaFlag1);
    EXPECT_TRUE(b->Fill().Active);
    EXPECT_FALSE(b->UseSheetFont);
    EXPECT_EQ(b->OwnFont().Name, "Courier New");
}

TEST_F(LayoutBasis, OldAreaRecords)
{
    struct Case {
        int minor;
        int fillCode;
        // The old codes are 1 for a gradient, 2 for a texture, 3 for a picture and 4 for a hatch.
        // 0 and an unknown code such as 9 give no fill and leave it off.
        int expectedKind;
    };
    const Case cases[] = {
        {5, 1, fkBlending},  {5, 2, fkTexture}, {5, 0, fkNone},
        {10, 1, fkBlending}, {10, 4, fkHatch},  {12, 3, fkImage}, // a picture fill whose picture is empty
        {12, 9, fkNone},
    };
    for (const Case& c : cases) {
        // The values not set here are the defaults of OldArea, and the numbers checked below are
        // those defaults.
        OldArea old;
        old.FillCode = c.fillCode;
        const QByteArray bytes = Written([&](TWriter& w) { WriteOldArea(w, old, c.minor); });
        // The version must match the one the bytes were written for, since the layout of the
        // record depends on it.
        ReadVersions v(c.minor, c.minor);
        TLayoutBasis sheet;
        TLayoutBereich* a = sheet.AddPage(QStringLiteral("P"), true)->Area(0);
        TReader r(bytes);
        a->ReadFromReader(r);
        SCOPED_TRACE(testing::Message() << "minor " << c.minor << " code " << c.fillCode);
        EXPECT_EQ(r.Position(), bytes.size()) << "read to its end";
        EXPECT_EQ(a->GetWidth(), 1000);
        EXPECT_EQ(a->GetHeight(), 500);
        EXPECT_EQ(a->MarginLeft, 11);
        EXPECT_EQ(a->MarginRight, 12);
        EXPECT_EQ(a->MarginTop, 13);
        EXPECT_EQ(a->MarginBottom, 14);
        EXPECT_TRUE(a->AreaFlag1);
        EXPECT_FALSE(a->AreaFlag2);
        EXPECT_FALSE(a->UseSheetFont);
        EXPECT_EQ(a->OwnFont().Size, 12);
        // A Windows colour has red in its lowest byte, so 0x0000FF turns into 0xFFFF0000, with
        // full opacity added.
        EXPECT_EQ(a->OwnFont().Color, 0xFFFF0000) << "the Windows colour made ARGB";
        EXPECT_EQ(a->Fill().BaseFill().Kind, c.expectedKind);
        EXPECT_EQ(a->Fill().Active, c.fillCode >= 1 && c.fillCode <= 4);
        if (c.expectedKind == fkBlending) {
            const TBlendInfo& blend = Blending(a->Fill())->Blend;
            EXPECT_EQ(blend.Kind, bfHorz);
            EXPECT_EQ(blend.Color1, 0xFFFF0000);
            // From minor 10 the record brings its own alpha, here 0x80; before that the colour is
            // taken as opaque.
            EXPECT_EQ(blend.Color2, c.minor >= 10 ? 0x8000FF00 : 0xFF00FF00) << "alphas only from minor 10";
        }
    }
}

TEST_F(LayoutBasis, OldestAreaRecord)
{
    struct Case {
        bool fillOn, pictureFlag;
        int kind;
        bool active;
    };
    // A gradient, no fill, and a picture. The picture flag alone is enough to switch the fill on,
    // even though the picture stored is empty.
    const Case cases[] = {{true, false, fkBlending, true}, {false, false, fkNone, false}, {false, true, fkImage, true}};
    for (const Case& c : cases) {
        const QByteArray bytes = Written([&](TWriter& w) {
            // Four different numbers show a mix-up of the sides; left is the first and bottom the
            // last.
            for (int m : {21, 22, 23, 24})
                w.WriteInteger(m);
            w.WriteBoolean(c.fillOn);
            w.WriteInteger(0x0000FF); // version-1 blend: colours, old kind 3 = horizontal
            w.WriteInteger(0xFF0000);
            w.WriteInteger(3);
            w.WriteBoolean(c.pictureFlag);
            w.WriteBoolean(true);
            DocTest::WriteOldFont(w, QStringLiteral("Arial"), 9, 0, false);
            // Written in every case, so the position check below also shows that the picture is
            // read past when its flag is off.
            DocTest::WriteOldEmptyPicture(w, 2);
        });
        ReadVersions v(2, 2);
        TLayoutBasis sheet;
        TLayoutBereich* a = sheet.AddPage(QStringLiteral("P"), true)->Area(0);
        TReader r(bytes);
        // Called directly, because the sheet's own reader takes nothing from the stream at this
        // version, as VeryOldDocumentsReadNothing shows.
        a->ReadOldRecord(r);
        EXPECT_EQ(r.Position(), bytes.size());
        EXPECT_EQ(a->MarginLeft, 21);
        EXPECT_EQ(a->MarginBottom, 24);
        EXPECT_EQ(a->OwnFont().Size, 9);
        EXPECT_EQ(a->Fill().BaseFill().Kind, c.kind);
        EXPECT_EQ(a->Fill().Active, c.active);
        if (c.kind == fkBlending)
            EXPECT_EQ(Blending(a->Fill())->Blend.Kind, bfHorz);
    }
}

// --- sheet base records ------------------------------------------------------------------------

TEST_F(LayoutBasis, BaseRecordRoundTrip)
{
    auto sheet = FullSheet();
    const QByteArray bytes = Record(*sheet);
    // Ties the helper to the real writer. BaseRecordBranches builds its older layouts with the
    // same helper.
    EXPECT_EQ(BaseRecordAs(*sheet, 27), bytes) << "the writer writes the newest layout";
    auto other = EmptySheet();
    qint64 pos = 0;
    ASSERT_TRUE(ReadSheet(*other, bytes, 27, &pos)) << other->LastReadError.toStdString();
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(Record(*other), bytes);
    EXPECT_TRUE(other->LastReadError.isEmpty());
}

TEST_F(LayoutBasis, BaseRecordBranches)
{
    auto full = FullSheet();
    struct Case {
        int minor;
        // What the version stores: the sheet margins from 20, SettingA from 21, the remaining
        // values from 24. A value not stored must keep its default.
        bool margins, settingA, rest;
        // FullSheet has SettingC on. Below 24 it keeps its default, true; at 24 and 26 it comes
        // out false all the same; at 27 the value from the sheet comes back.
        bool settingC; // as read
    };
    const Case cases[] = {
        {13, false, false, false, true}, {19, false, false, false, true}, {20, true, false, false, true},
        {21, true, true, false, true},   {23, true, true, false, true},   {24, true, true, true, false},
        {26, true, true, true, false},   {27, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minor);
        const QByteArray bytes = BaseRecordAs(*full, c.minor);
        auto s = EmptySheet();
        qint64 pos = 0;
        ASSERT_TRUE(ReadSheet(*s, bytes, c.minor, &pos)) << s->LastReadError.toStdString();
        EXPECT_EQ(pos, bytes.size()) << "the page records follow where the version says";
        EXPECT_EQ(s->Width, 2100);
        EXPECT_EQ(s->Height, 2970.5f);
        EXPECT_EQ(s->Font().Size, 14.5f);
        EXPECT_EQ(s->SheetMarginsOn, c.margins);
        // 50 is the default of a new sheet, so it shows that nothing was read into the margin.
        EXPECT_EQ(s->SheetMarginLeft, c.margins ? 11 : 50);
        // FullSheet has SettingA off and the default is on, so false can come only from the
        // record.
        EXPECT_EQ(s->SettingA, !c.settingA) << "read as false only where stored";
        EXPECT_EQ(s->SettingC, c.settingC);
        EXPECT_EQ(s->BasePrinterName, c.rest ? QStringLiteral("Büro-Drucker") : s->BasePrinterName);
        EXPECT_EQ(s->Byte1, c.rest ? 7 : 0);
        EXPECT_EQ(s->SettingB, !c.rest);
        EXPECT_EQ(s->Colour, c.rest ? 0x80112233 : 0xFFC0C0C0);
        // The page and area records follow in every version.
        EXPECT_FALSE(s->Page(0)->UseSheetFont);
        EXPECT_EQ(s->Page(0)->Area(1)->GetWidth(), 901.25f);
        // Area 0 uses the sheet font, yet its own font must have come through the record.
        EXPECT_EQ(s->Page(0)->Area(0)->OwnFont().Name, "Courier New");
    }
}

TEST_F(LayoutBasis, OldBaseRecord)
{
    // Minor 7: the first area record carries the sheet's size, font and page fill, then one
    // area record for each area of the first page.
    OldArea first;
    first.Width = 1200;
    first.Height = 800;
    first.FontName = QStringLiteral("Courier New");
    first.FontSize = 16;
    first.FillCode = 2;
    // The copies keep the font and height of the first record. Width and fill code are changed so
    // that each record can be told apart after reading.
    OldArea a0 = first;
    a0.Width = 600;
    a0.FillCode = 1;
    OldArea a1 = first;
    a1.Width = 500;
    a1.FillCode = 0;
    const QByteArray bytes = Written([&](TWriter& w) {
        WriteOldArea(w, first, 7);
        WriteOldArea(w, a0, 7);
        WriteOldArea(w, a1, 7);
    });
    // The page of this sheet has two areas, so the reader expects two area records after the first
    // one.
    auto s = EmptySheet();
    qint64 pos = 0;
    ASSERT_TRUE(ReadSheet(*s, bytes, 7, &pos)) << s->LastReadError.toStdString();
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(s->Width, 1200);
    EXPECT_EQ(s->Height, 800);
    EXPECT_EQ(s->Font().Name, "Courier New");
    // The font of the first record goes to the sheet and to the page's own font alike.
    EXPECT_EQ(s->Page(0)->OwnFont().Size, 16);
    EXPECT_EQ(s->Page(0)->Fill().BaseFill().Kind, fkTexture);
    EXPECT_TRUE(s->Page(0)->Fill().Active);
    EXPECT_EQ(s->Page(0)->Area(0)->GetWidth(), 600);
    EXPECT_EQ(s->Page(0)->Area(0)->Fill().BaseFill().Kind, fkBlending);
    EXPECT_EQ(s->Page(0)->Area(1)->GetWidth(), 500);
    EXPECT_FALSE(s->Page(0)->Area(1)->Fill().Active);
}

TEST_F(LayoutBasis, VeryOldDocumentsReadNothing)
{
    auto s = EmptySheet();
    const QByteArray before = Record(*s);
    const QByteArray bytes("\x04\x01\x02\x03", 4);
    // Starts at -1, so that the 0 checked below is known to come from the reader.
    qint64 pos = -1;
    // Reading nothing counts as success here: the bytes stay untouched, and the sheet keeps the
    // values it had.
    EXPECT_TRUE(ReadSheet(*s, bytes, 2, &pos));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(Record(*s), before);
}

TEST_F(LayoutBasis, DamagedRecordLeavesTheSheet)
{
    auto full = FullSheet();
    const QByteArray good = Record(*full);
    auto s = EmptySheet();
    // Neither a default nor a value of FullSheet, so both a reset sheet and a partly read one
    // would differ from the bytes noted below.
    s->Width = 333;
    s->Page(0)->Area(0)->MarginLeft = 44;
    const QByteArray before = Record(*s);
    // Cut short at many places, and a length that is not a number.
    for (int cut : {1, 10, 30, int(good.size()) / 2, int(good.size()) - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(ReadSheet(*s, good.left(cut), 27));
        EXPECT_EQ(s->LastReadError, "Stream-Lesefehler");
        EXPECT_EQ(Record(*s), before) << "nothing of the partial read is kept";
    }
    // The width (the first value, 11 bytes) not a number.
    const QByteArray nan =
        Written([](TWriter& w) { w.WriteFloat(std::numeric_limits<double>::quiet_NaN()); }) + good.mid(11);
    // The rest of the record is good and in its right place, so the width alone makes the read
    // fail.
    EXPECT_FALSE(ReadSheet(*s, nan, 27));
    EXPECT_EQ(s->LastReadError, "Ungültiger Eigenschaftswert");
    EXPECT_EQ(Record(*s), before);
    // A good read afterwards clears the message.
    EXPECT_TRUE(ReadSheet(*s, good, 27));
    EXPECT_TRUE(s->LastReadError.isEmpty());
    EXPECT_EQ(s->Width, 2100);
}

TEST_F(LayoutBasis, PageFillAndDraftView)
{
    TLayoutBasis sheet;
    TLayoutSeite* page = sheet.AddPage(QStringLiteral("P"), true);
    page->Fill().Active = true;
    page->Fill().SetSolidColor(0xFFFF0000);
    // The page fill covers this rectangle; the area set up below takes just the 40 by 20 at its
    // upper left.
    page->PageRect = TGPRectF{0, 0, 100, 50};
    TLayoutBereich* area = page->Area(0);
    float w, h;
    area->SetSize(false, 0, 0, 40, 20, w, h);
    area->Fill().Active = true;
    area->Fill().SetSolidColor(0xFF0000FF);
    // With the second slot empty, the area fill seen in the picture can come from area 0 alone.
    page->SetArea(1, nullptr);
    const QImage img = DocTest::Render(100, 50, [&](TMyGraphics& g) { page->PaintBackground(g); });
    // The point 80, 40 lies outside the area and 10, 10 inside it, so the two checks also show the
    // order: the page first, the area over it.
    EXPECT_EQ(PixelAt(img, 80, 40), 0xFFFF0000u) << "page fill";
    EXPECT_EQ(PixelAt(img, 10, 10), 0xFF0000FFu) << "area fill over it";
    // A global switch, set back right after the drawing so that later drawing does not run in the
    // draft view.
    DraftViewShown = true;
    const QImage draft = DocTest::Render(100, 50, [&](TMyGraphics& g) { page->PaintBackground(g); });
    DraftViewShown = false;
    EXPECT_EQ(PixelAt(draft, 80, 40), 0xFFFFFFFFu) << "nothing in the draft view";

    // PaintFillAt: the origin moved back by the offset, clipped to the label.
    const QImage at = DocTest::Render(100, 50, [&](TMyGraphics& g) {
        page->PaintFillAt(g, 30, 0, TGPRectF{30, 0, 20, 20});
    });
    // The label starts at 30 on the page, so pixel 5 shows page position 35. That lies within the
    // blue area and is still red: this method paints the page's fill and leaves out those of the
    // areas.
    EXPECT_EQ(PixelAt(at, 5, 5), 0xFFFF0000u);
    // The label is 20 wide and is drawn from 0 to 20, so 25 falls outside the clip although the
    // page goes on there.
    EXPECT_EQ(PixelAt(at, 25, 5), 0xFFFFFFFFu) << "outside the label's clip";
    // The area's fill stays on, so the white pixel below shows that it does not stand in for the
    // page's.
    page->Fill().Active = false;
    const QImage off = DocTest::Render(100, 50, [&](TMyGraphics& g) {
        page->PaintFillAt(g, 30, 0, TGPRectF{30, 0, 20, 20});
    });
    EXPECT_EQ(PixelAt(off, 5, 5), 0xFFFFFFFFu);
}

} // namespace
