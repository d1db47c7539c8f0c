// The shared walk over the label positions of a sheet: order, final rectangles on turned and
// landscape sheets, the printable test, the second label kind, and the document sheet's counting
// through it.
#include "document/SheetWalk.h"

#include "DocTestSupport.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"

#include <gtest/gtest.h>

using DocTest::FakePrinter;

namespace {

// An A4 format of 2 x 7 labels of 105 x 41 mm from 5 mm below the top.
std::unique_ptr<TEtikettenBlatt> A4Format(bool landscape)
{
    auto format = std::make_unique<TEtikettenBlatt>();
    TEtikettenBlatt& f = *format;
    f.PapierArt = paA4;
    f.BlattBreite = 2100;
    f.BlattHoehe = 2970;
    f.Querformat = landscape ? 1 : 0;
    TEtikettenInfo& e = *f.Etikett1;
    e.Breite = landscape ? 1450 : 1050;
    e.Hoehe = landscape ? 500 : 410;
    e.Spalten = 2;
    e.Reihen = landscape ? 4 : 7;
    e.RandLinks = landscape ? 20 : 0;
    e.RandOben = 50;
    return format;
}

bool Inside(const TGPRectF& r, float width, float height)
{
    return r.X >= 0 && r.Y >= 0 && r.X + r.Width <= width && r.Y + r.Height <= height;
}

} // namespace

TEST(SheetWalk, FinalRectanglesLieOnThePaperTheyPrintOn)
{
    // The paper as the printer gets it: portrait 2100 x 2970, or landscape 2970 x 2100.
    const struct {
        bool landscape, rotated;
        float paperW, paperH;
        TGPRectF first; // row 1, column 1
    } cases[] = {
        {false, false, 2100, 2970, {0, 50, 1050, 410}},
        // Turned portrait: landscape paper, the first row along the right edge.
        {false, true, 2970, 2100, {2970 - 50 - 410, 0, 410, 1050}},
        {true, false, 2970, 2100, {20, 50, 1450, 500}},
        // Turned landscape: portrait paper; measured from the landscape page's height (2100).
        {true, true, 2100, 2970, {2100 - 50 - 500, 20, 500, 1450}},
    };
    TexturesStart();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "landscape " << c.landscape << " rotated " << c.rotated);
        const auto format = A4Format(c.landscape);
        const TEtikettenBlatt& f = *format;
        const TSheetLabelWalk walk(f, c.rotated);
        ASSERT_FALSE(walk.Kind1().empty());
        EXPECT_EQ(walk.Kind1().front().Rect, c.first);
        for (const TSheetLabel& l : walk.Kind1())
            EXPECT_TRUE(Inside(l.Rect, c.paperW, c.paperH))
                << l.Row << "/" << l.Column << ": " << l.Rect.X << "," << l.Rect.Y;
        // The document sheet prints turned landscape formats on portrait paper.
        TLayoutBlatt sheet;
        sheet.SetFormat(&f);
        sheet.Rotated = c.rotated;
        EXPECT_EQ(sheet.PrintLandscape(), c.paperW > c.paperH);
        sheet.SetFormat(nullptr);
    }
}

TEST(SheetWalk, OrderAndTheSecondKind)
{
    TEtikettenBlatt f;
    f.SetShapeType(efRechteck2);
    f.Etikett1->Spalten = 3;
    f.Etikett1->Reihen = 2;
    f.Etikett1->Breite = 500;
    f.Etikett1->Hoehe = 300;
    f.Etikett2->Spalten = 2;
    f.Etikett2->Reihen = 2;
    f.Etikett2->Breite = 400;
    f.Etikett2->Hoehe = 200;
    f.Etikett2->RandOben = 1500;
    f.Etikett2->RandLinks = 100;
    const TSheetLabelWalk walk(f, false);
    std::vector<std::pair<int, int>> order;
    for (const TSheetLabel& l : walk.Kind1())
        order.emplace_back(l.Row, l.Column);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
    ASSERT_EQ(walk.Kind2().size(), 4u);
    // Position p of kind 1 goes with the kind 2 label p, row-major: p = 3 is row 2, column 2.
    const TSheetLabel* second = walk.SecondLabelFor(3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Kind, 2);
    EXPECT_EQ(second->Row, 2);
    EXPECT_EQ(second->Column, 2);
    EXPECT_EQ(second->Rect, (TGPRectF{500, 1700, 400, 200}));
    // The kind 2 grid has four labels: positions 4 and 5 of kind 1 have none.
    EXPECT_EQ(walk.SecondLabelFor(4), nullptr);
    EXPECT_EQ(walk.SecondLabelFor(-1), nullptr);
    // One kind: no second labels.
    const TEtikettenBlatt one;
    EXPECT_EQ(TSheetLabelWalk(one, false).SecondLabelFor(0), nullptr);
}

TEST(SheetWalk, PrintableTestSeesTheUnturnedRectangles)
{
    const auto format = A4Format(false);
    const TEtikettenBlatt& f = *format;
    std::vector<TGPRectF> tested;
    const TSheetLabelWalk walk(f, true, [&](const TGPRectF& r) {
        tested.push_back(r);
        return r.X < 1000; // the first column
    });
    ASSERT_EQ(tested.size(), walk.Kind1().size());
    for (size_t i = 0; i < tested.size(); ++i) {
        const TSheetLabel& label = walk.Kind1()[i];
        EXPECT_EQ(tested[i], f.Etikett1->LabelRectAt(label.Column == 1 ? 0 : 1050, 50 + 410 * float(label.Row - 1)));
        EXPECT_EQ(SheetPlaceRect(f, tested[i], true), label.Rect) << "the final rectangle is the tested one turned";
        EXPECT_EQ(label.Printable, label.Column == 1);
    }
    EXPECT_EQ(walk.UsableCount1(), 7);
}

// A turned portrait sheet prints on a landscape page (2970 x 2100) with 100 unprintable at its
// bottom. The sheet's first column runs along the page's top, so its last column is the one that
// reaches into the bottom margin: those labels are not counted, and they are the ones the view
// crosses out where the printer's margin is hatched.
TEST(SheetWalk, TurnedSheetLosesTheLabelsAtThePagesBottom)
{
    TexturesStart();
    const auto format = A4Format(false);
    TEtikettenBlatt& f = *format;
    TEtikettenInfo& e = *f.Etikett1;
    e.Spalten = 3;
    e.Breite = 600;
    e.RandLinks = 300; // columns at 300, 900 and 1500: the last ends at the sheet's edge, 2100
    TLayoutBlatt sheet;
    sheet.SetFormat(&f);
    sheet.Rotated = true;
    {
        FakePrinter landscape(100, 2100);
        sheet.CountLabels();
        // The last column lies 100 of its 600 (16 %) in the margin.
        EXPECT_EQ(sheet.UsableCount1(), 14);
        const TSheetLabelWalk walk(sheet);
        EXPECT_EQ(walk.UsableCount1(), sheet.UsableCount1()) << "counting and printing agree";
        for (const TSheetLabel& label : walk.Kind1()) {
            SCOPED_TRACE(testing::Message() << "row " << label.Row << " column " << label.Column);
            EXPECT_EQ(label.Printable, label.Column != 3);
            EXPECT_EQ(label.Rect.Y + label.Rect.Height > 2100 - 100, label.Column == 3)
                << "crossed out exactly where the page's bottom margin lies";
        }
        sheet.LastRowPercent = 17;
        sheet.CountLabels();
        EXPECT_EQ(sheet.UsableCount1(), 21);
    }
    // Unturned on a portrait page the same sheet's last row ends 50 above the margin.
    sheet.Rotated = false;
    FakePrinter portrait(100);
    sheet.LastRowPercent = 15;
    sheet.CountLabels();
    EXPECT_EQ(sheet.UsableCount1(), 21);
    e.RandOben = 100; // now the last row ends at 2970: 100 of 410 (24 %) below
    sheet.CountLabels();
    EXPECT_EQ(sheet.UsableCount1(), 18);
    sheet.SetFormat(nullptr);
}
