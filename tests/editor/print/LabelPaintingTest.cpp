// Painting of labels, the area view, the sheet view and the preview label: where labels go,
// which record, cassette and counter each label shows, crossed-out positions, and that
// painting puts back what it changed, also when a field's painting fails.
#include "editor/print/LabelPainting.h"

#include "DocTestSupport.h"
#include "TestSupport.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/DocumentState.h"
#include "document/LayoutBlatt.h"
#include "document/SheetWalk.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "platform/gdiplus/GpGraphics.h"
#include "text/AutoText.h"

#include <gtest/gtest.h>

#include <stdexcept>

using DocTest::FakePrinter;
using DocTest::Render;
using TestSupport::PixelAt;

namespace {

// What the field painter saw at each label.
struct TPainted {
    const TLayoutBereich* Area;
    QPointF Origin; // device position of the label's (0, 0)
    int SerialPos;
    int CounterA;
    TGPRectF WorkRect;
    bool operator==(const TPainted&) const = default;
};

// A sheet of 400 x 300 with 3 x 2 labels of 100 x 80 from (20, 30), 10 apart, installed with
// its areas; a serial-print source of five records.
class LabelPainting : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFormat.PapierArt = paFrei;
        FFormat.BlattBreite = 400;
        FFormat.BlattHoehe = 300;
        TEtikettenInfo& e = *FFormat.Etikett1;
        e.Breite = 100;
        e.Hoehe = 80;
        e.Spalten = 3;
        e.Reihen = 2;
        e.SpAbst = 10;
        e.ReiAbst = 10;
        e.RandLinks = 20;
        e.RandOben = 30;
        Sheet.SetFormat(&FFormat);
        Sheet.UpdateBereiche(true);
        TWK_SeriendruckStart();
        SeriendruckInfo->InitTextSource({"Name"});
        SeriendruckInfo->NamesInFirstLine = false;
        SeriendruckInfo->LoadRecords(QStringList({"A", "B", "C", "D", "E"}));
        SeriendruckInfo->SetCurrentPos(1);
        AutoTextCounters = {};
        AutoTextCounters[0] = {10, 10, AutoTextNoEnd, 1, false};
    }
    void TearDown() override
    {
        Sheet.SetFormat(nullptr);
        TWK_SeriendruckEnd();
        AutoTextCounters = {};
        DraftViewShown = false;
    }
    TLabelPainter Painter()
    {
        return TLabelPainter(Sheet, [this](TGPGraphics& g, const TLayoutBereich* area) {
            if (FailAt >= 0 && int(Painted.size()) == FailAt)
                throw std::runtime_error("Feld kaputt");
            Painted.push_back({area, g.WorldToDevice().map(QPointF(0, 0)), SeriendruckInfo->GetCurrentPos(),
                               AutoTextCounters[0].Current, area->WorkRect()});
        });
    }
    std::vector<QPointF> Origins() const
    {
        std::vector<QPointF> o;
        for (const TPainted& p : Painted)
            o.push_back(p.Origin);
        return o;
    }

    bool FPools = (TexturesStart(), true); // the sheet's fills need the pools first
    TEtikettenBlatt FFormat;
    TLayoutBlatt Sheet;
    std::vector<TPainted> Painted;
    int FailAt = -1;
};

} // namespace

TEST_F(LabelPainting, SheetViewPaintsEveryPositionWhereItPrints)
{
    TLabelPainter painter = Painter();
    Render(400, 300, [&](TMyGraphics& g) { painter.PaintPageContent(g, nullptr, false, {}); });
    ASSERT_EQ(Painted.size(), 6u);
    const TSheetLabelWalk walk(Sheet);
    for (size_t i = 0; i < Painted.size(); ++i) {
        EXPECT_EQ(Painted[i].Origin, QPointF(walk.Kind1()[i].Rect.X, walk.Kind1()[i].Rect.Y)) << i;
        EXPECT_EQ(Painted[i].Area, Sheet.GetFirstBereich());
        EXPECT_EQ(Painted[i].SerialPos, 1) << "without further records every label shows the current one";
    }
    // The counters step after every label, and are back afterwards.
    EXPECT_EQ(Painted[5].CounterA, 15);
    EXPECT_EQ(AutoTextCounters[0].Current, 10);
}

TEST_F(LabelPainting, FurtherRecordsWithCopiesAndTheirRestore)
{
    Sheet.Copies = 2;
    TLabelPainter painter = Painter();
    TSheetViewOptions options;
    options.FurtherRecords = true;
    const QImage image = Render(400, 300, [&](TMyGraphics& g) { painter.PaintSheetView(g, options); });
    std::vector<int> records, counters;
    for (const TPainted& p : Painted) {
        records.push_back(p.SerialPos);
        counters.push_back(p.CounterA);
    }
    // Each record on two consecutive labels, from the current one; counters after each pair.
    EXPECT_EQ(records, (std::vector<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(counters, (std::vector<int>{10, 10, 11, 11, 12, 12}));
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 1);
    EXPECT_EQ(AutoTextCounters[0].Current, 10);
    // Past the last record the labels show no record.
    Painted.clear();
    Sheet.Copies = 1;
    SeriendruckInfo->SetCurrentPos(3);
    Render(400, 300, [&](TMyGraphics& g) { painter.PaintSheetView(g, options); });
    records.clear();
    for (const TPainted& p : Painted)
        records.push_back(p.SerialPos);
    EXPECT_EQ(records, (std::vector<int>{3, 4, -1, -1, -1, -1}));
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 3);
}

TEST_F(LabelPainting, UnprintableRowIsCrossedOutAndNotCounted)
{
    // Paper 220 high with 40 unprintable at the bottom: row 2 (120 .. 200) reaches 20 of its
    // 80 into the margin (25 %).
    FakePrinter printer(40, 220);
    Sheet.LastRowRule = true;
    TLabelPainter painter = Painter();
    TSheetViewOptions options;
    options.FurtherRecords = true;
    const QImage image = Render(400, 300, [&](TMyGraphics& g) { painter.PaintSheetView(g, options); });
    ASSERT_EQ(Painted.size(), 3u);
    EXPECT_EQ(Painted[2].Origin, QPointF(240, 30));
    EXPECT_EQ(Painted[2].SerialPos, 3);
    // The crossed-out labels: white with a red cross through the middle.
    const QPoint centre(20 + 50, 120 + 40);
    EXPECT_EQ(PixelAt(image, centre.x(), centre.y()) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PixelAt(image, centre.x() + 20, centre.y()), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, 20 + 50, 30 + 40), 0xFFFFFFFFu) << "a printed label is not crossed";
}

TEST_F(LabelPainting, SecondKindShowsTheFirstRecordsAgain)
{
    FFormat.SetShapeType(efRechteck2);
    TEtikettenInfo& k2 = *FFormat.Etikett2;
    k2.Breite = 150;
    k2.Hoehe = 50;
    k2.Spalten = 2;
    k2.Reihen = 1;
    k2.RandLinks = 20;
    k2.RandOben = 220;
    Sheet.SetFormat(&FFormat);
    Sheet.UpdateBereiche(true);
    TLabelPainter painter = Painter();
    TSheetViewOptions options;
    options.FurtherRecords = true;
    Render(400, 300, [&](TMyGraphics& g) { painter.PaintSheetView(g, options); });
    ASSERT_EQ(Painted.size(), 8u);
    std::vector<int> kind2;
    for (size_t i = 6; i < 8; ++i) {
        EXPECT_EQ(Painted[i].Area, Sheet.GetSecondBereich());
        kind2.push_back(Painted[i].SerialPos);
    }
    EXPECT_EQ(kind2, (std::vector<int>{1, 2}));
    EXPECT_EQ(Painted[6].CounterA, 10);
    EXPECT_EQ(Painted[7].Origin, QPointF(20 + 150, 220));
}

TEST_F(LabelPainting, TurnedLandscapeSheetPaintsOnItsPaper)
{
    FFormat.Querformat = 1; // positions measured on a 300 x 400 page (the sheet's height across)
    FFormat.BlattBreite = 300;
    FFormat.BlattHoehe = 400;
    Sheet.Rotated = true;
    Sheet.UpdateBereiche(true);
    TLabelPainter painter = Painter();
    Render(400, 400, [&](TMyGraphics& g) { painter.PaintSheetView(g, {}); });
    const TSheetLabelWalk walk(Sheet);
    ASSERT_EQ(Painted.size(), walk.Kind1().size());
    for (size_t i = 0; i < Painted.size(); ++i) {
        const TGPRectF& r = walk.Kind1()[i].Rect;
        EXPECT_EQ(Painted[i].Origin, QPointF(r.X, r.Y));
        EXPECT_LE(r.X + r.Width, 300) << "inside the portrait paper";
    }
    // The first row lies along the right edge: x = 300 - 30 - 80.
    EXPECT_EQ(Painted[0].Origin, QPointF(190, 20));
    EXPECT_EQ(Painted[0].WorkRect, (TGPRectF{0, 0, 80, 100})) << "the area is turned with the sheet";
    Sheet.Rotated = false;
}

TEST_F(LabelPainting, FailingFieldLeavesRecordCountersAndMediumAsTheyWere)
{
    struct TMedia : TSheetMediaSource {
        int ShownIndex() const override { return 2; }
        int Count() const override { return 4; }
        void Load(int index) override { Loaded.push_back(index); }
        std::vector<int> Loaded;
    } media;
    TSheetViewOptions options;
    options.FurtherRecords = true;
    options.FurtherMedia = true;
    TLabelPainter painter = Painter();
    Render(400, 300, [&](TMyGraphics& g) { painter.PaintSheetView(g, options, &media); });
    // Cassettes 2 and 3 on the first labels, then none left; afterwards 2 again.
    EXPECT_EQ(media.Loaded, (std::vector<int>{2, 3, 2}));

    media.Loaded.clear();
    Painted.clear();
    FailAt = 2;
    EXPECT_THROW(Render(400, 300, [&](TMyGraphics& g) { painter.PaintSheetView(g, options, &media); }),
                 std::runtime_error);
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 1);
    EXPECT_EQ(AutoTextCounters[0].Current, 10);
    EXPECT_EQ(media.Loaded.back(), 2);
    EXPECT_EQ(Sheet.GetFirstBereich()->WorkRect(), Sheet.GetFirstBereich()->BaseRect());
}

TEST_F(LabelPainting, LabelWithBleedAndCutLines)
{
    Sheet.Bleed = 4;
    TLabelPainter painter = Painter();
    painter.CutLines = true;
    painter.CutLineColor = 0xFF0000FF;
    painter.CutLineWidth = 1;
    const TGPRectF rect{130, 30, 100, 80}; // row 1, column 2: inner on both sides
    const QImage image = Render(400, 300, [&](TMyGraphics& g) {
        painter.PaintLabel(g, Sheet.GetFirstBereich(), rect, TGPRectF{0, 0, 400, 300}, 1, 2, *FFormat.Etikett1,
                           FFormat.Form);
    });
    ASSERT_EQ(Painted.size(), 1u);
    EXPECT_EQ(Painted[0].Origin, QPointF(130, 30));
    // The working rectangle grows by the bleed on the outer top and by half the 10 gap (capped
    // by the bleed, 4) inside, in the label's own coordinates.
    EXPECT_EQ(Painted[0].WorkRect, (TGPRectF{-4, -4, 108, 88}));
    EXPECT_EQ(Sheet.GetFirstBereich()->WorkRect(), Sheet.GetFirstBereich()->BaseRect()) << "put back";
    // The cut line lies on the label's edge (anti-aliased over the two pixel rows at y = 30).
    for (int y : {29, 30}) {
        const unsigned c = PixelAt(image, 180, y);
        EXPECT_EQ(c & 0xFF, 0xFFu) << y;
        EXPECT_LT(qRed(c), 0xC0) << y;
    }
    EXPECT_EQ(PixelAt(image, 180, 33), 0xFFFFFFFFu);
}

TEST_F(LabelPainting, AreaViewAndDraftView)
{
    TLayoutBereich* area = Sheet.GetFirstBereich();
    area->Fill().SetSolidColor(0xFF00FF00);
    area->Fill().Active = true;
    TLabelPainter painter = Painter();
    QImage image = Render(300, 200, [&](TMyGraphics& g) { painter.PaintPageContent(g, area, false, {}); });
    ASSERT_EQ(Painted.size(), 1u);
    EXPECT_EQ(Painted[0].Origin, QPointF(0, 0));
    EXPECT_EQ(PixelAt(image, 50, 40), 0xFF00FF00u) << "the area's fill";
    EXPECT_EQ(PixelAt(image, 150, 150), 0xFFF0F0F0u) << "around the label";
    DraftViewShown = true;
    image = Render(300, 200, [&](TMyGraphics& g) { painter.PaintPageContent(g, area, false, {}); });
    EXPECT_EQ(PixelAt(image, 50, 40), 0xFFFFFFFFu) << "the draft view leaves the fill out";
}

TEST_F(LabelPainting, PreviewLabelShowsValuesAsPrinted)
{
    SeriendruckInfo->ShowFieldNames = true;
    bool printing = false, names = true;
    TLabelPainter painter(Sheet, [&](TGPGraphics&, const TLayoutBereich* area) {
        printing = PrintingActive;
        names = SeriendruckInfo->ShowFieldNames;
        EXPECT_EQ(SeriendruckInfo->ExpandText("»Name«", TCellLineBreaks::AsLineBreak), "B");
        EXPECT_EQ(area, Sheet.GetFirstBereich());
        if (FailAt == 0)
            throw std::runtime_error("Feld kaputt");
    });
    Render(100, 80, [&](TMyGraphics& g) { painter.PaintPreviewLabel(g); });
    EXPECT_TRUE(printing);
    EXPECT_FALSE(names);
    EXPECT_FALSE(PrintingActive);
    EXPECT_TRUE(SeriendruckInfo->ShowFieldNames);
    FailAt = 0;
    EXPECT_THROW(Render(100, 80, [&](TMyGraphics& g) { painter.PaintPreviewLabel(g); }), std::runtime_error);
    EXPECT_FALSE(PrintingActive);
    EXPECT_TRUE(SeriendruckInfo->ShowFieldNames);
}
