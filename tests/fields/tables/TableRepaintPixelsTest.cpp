// The repaint of a large data-bound table as the layout window paints it (16 recordings, 8
// columns with automatic widths and heights, at 100 % and 400 % zoom), kept pixel for pixel: the
// reference pictures were drawn by the plain drawing of every dash and glyph, and the faster
// drawing of grid lines must give exactly the same pixels; cell texts drawn through the glyph
// masks stay within the masks' tolerance. Besides the table's own
// thin dashed lines, a table turned by 30 degrees with wide dash-dot lines and four outer lines
// of their own, and the table with raised cells and shadows.
#include "RepaintTable.h"
#include "TablesFixture.h"
#include "fields/tables/TWK_FeldTabelle.h"

#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpTextMasks.h"

#include <QPainter>

#include <functional>

using namespace TablesTest;

namespace {

class TableRepaintPixels : public CassetteFixture {
protected:
    void SetUp() override
    {
        CassetteFixture::SetUp();
        RepaintTable::FillSixteenRecordings();
        UseBlueSymbol();
    }

    std::unique_ptr<TTWK_FeldTabelle> Table(float left, float top) const
    {
        return RepaintTable::Table(Area(), left, top);
    }

    // The field painted as the window paints it: sheet units mapped to screen pixels at the zoom.
    static QImage Painted(TFeldBasis& field, int width, int height, double zoom)
    {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFFFFFFF);
        {
            QPainter painter(&image);
            const double pixelsPerUnit = 96.0 / 254.0 * zoom;
            painter.scale(pixelsPerUnit, pixelsPerUnit);
            const auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
            field.Paint(*graphics);
        }
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    // The plain drawing (glyphs filled by their outlines) gives the reference exactly; with the
    // glyphs drawn through their cached coverage masks every pixel stays within 20 levels (the
    // masks' tolerance: origins rounded to a sixteenth of a pixel).
    static void ExpectRepaint(TFeldBasis& field, int width, int height, double zoom, const char* name)
    {
        GpInternal::SetGlyphMasksEnabled(false);
        const QImage plain = Painted(field, width, height, zoom);
        GpInternal::SetGlyphMasksEnabled(true);
        EXPECT_TRUE(TestSupport::MatchesReference(plain, QString::fromLatin1(name), 0, 0));
        EXPECT_TRUE(
            TestSupport::MatchesReference(Painted(field, width, height, zoom), QString::fromLatin1(name), 20, 0));
    }
};

TEST_F(TableRepaintPixels, PlainTableAtFullAndFourfoldZoom)
{
    const auto t = Table(20, 20);
    ExpectRepaint(*t, 740, 560, 1, "fields/table_repaint_plain");
    EXPECT_EQ(t->LastLayout().Rows, MaxRecordings);
    // A part of it at 400 %: dashes many pixels long, glyphs large.
    ExpectRepaint(*t, 1200, 900, 4, "fields/table_repaint_zoom");
}

TEST_F(TableRepaintPixels, RaisedCellsWithShadows)
{
    const auto t = Table(20, 20);
    t->CellEffect = ceRaisedCell;
    t->CellShadow = true;
    ExpectRepaint(*t, 740, 560, 1, "fields/table_repaint_effects");
}

TEST_F(TableRepaintPixels, TurnedTableWithWideDashDotLines)
{
    const auto t = Table(300, 20);
    t->SetAngle(30);
    t->HSeparatorLines = TTableLine{true, 4, 0xFF2060A0, 3};
    t->VSeparatorLines = TTableLine{true, 2.5f, 0xC0A02020, 4};
    t->HOuterLines = TTableLine{true, 6, 0xFF202020, 2};
    t->VOuterLines = TTableLine{true, 8, 0xFF208020, 1};
    ExpectRepaint(*t, 900, 900, 1, "fields/table_repaint_turned");
}

TEST_F(TableRepaintPixels, ARepaintShowsEveryChange)
{
    // A repaint uses the grid strokes kept from the paint before: after each change it is the
    // picture a first paint of the changed table gives, and not the one before.
    struct TCase {
        const char* Name;
        std::function<void(TTWK_FeldTabelle&)> Change;
    };
    const TCase cases[] = {
        {"a cell's text", [](TTWK_FeldTabelle&) { MediumData.Aufn[3].Land = QStringLiteral("Island"); }},
        {"a column's width",
         [](TTWK_FeldTabelle& t) {
             t.Column(1).WidthMode = cwFixed;
             t.Column(1).FixedWidth = 320;
         }},
        {"the cells' font",
         [](TTWK_FeldTabelle& t) {
             t.Column(0).ContentFont().Size = 12;
             t.Column(0).ContentFont().SizeSet = true;
         }},
        {"the separator lines dotted", [](TTWK_FeldTabelle& t) { t.HSeparatorLines.DashStyle = 2; }},
        {"the separator lines' colour", [](TTWK_FeldTabelle& t) { t.VSeparatorLines.Color = 0xFF0000FF; }},
        {"the outer lines wider", [](TTWK_FeldTabelle& t) { t.HOuterLines.Width = t.VOuterLines.Width = 4; }},
        {"the row gap", [](TTWK_FeldTabelle& t) { t.RowGap = 16; }},
        {"fewer rows", [](TTWK_FeldTabelle& t) { t.RowLimit = 9; }},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        const auto t = Table(20, 20);
        GpInternal::DropKeptStrokes();
        const QImage before = Painted(*t, 740, 560, 1);
        tc.Change(*t);
        const QImage repainted = Painted(*t, 740, 560, 1);
        GpInternal::DropKeptStrokes();
        EXPECT_EQ(repainted, Painted(*t, 740, 560, 1));
        EXPECT_NE(repainted, before);
    }
}

} // namespace
