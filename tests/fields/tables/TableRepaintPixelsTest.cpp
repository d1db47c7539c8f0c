// The repaint of a large data-bound table as the layout window paints it (16 recordings, 8
// columns with automatic widths and heights, at 100 % and 400 % zoom), kept pixel for pixel: the
// reference pictures were drawn by the plain drawing of every dash and glyph, and the faster
// drawing of grid lines and cell texts must give exactly the same pixels. Besides the table's own
// thin dashed lines, a table turned by 30 degrees with wide dash-dot lines and four outer lines
// of their own, and the table with raised cells and shadows.
#include "TablesFixture.h"
#include "fields/tables/TWK_FeldTabelle.h"

#include "drawing/GdiPStuff.h"

#include <QPainter>

using namespace TablesTest;

namespace {

class TableRepaintPixels : public CassetteFixture {
protected:
    void SetUp() override
    {
        CassetteFixture::SetUp();
        MediumData.Count = MaxRecordings;
        const char* const lands[] = {"D", "USA", "F", "GB", "I", "E", "NL", "A"};
        for (int i = 0; i < MaxRecordings; ++i) {
            TAufnInfo& a = MediumData.Aufn[size_t(i)];
            a.Titel = QStringLiteral("Aufnahme Nummer %1 mit Titel").arg(i + 1);
            a.Land = QString::fromLatin1(lands[i % 8]);
            a.Jahre = QString::number(1960 + 3 * i);
            a.FilmLaenge = QString::number(85 + i * 4);
            a.Regie = QStringLiteral("Regisseurin %1").arg(i + 1);
            a.Sender = QStringLiteral("Sender %1").arg(i % 5 + 1);
            a.Datum = QStringLiteral("%1.03.1999").arg(i + 1);
            a.Wertung = i % 4;
            a.LongPlay = i % 3 == 0;
        }
        BuildDataIDCatalogue();
        UseBlueSymbol();
    }

    // The table of the repaint benchmark: eight automatic columns of texts, the rating and a
    // symbol, over all recordings.
    std::unique_ptr<TTWK_FeldTabelle> Table(float left, float top) const
    {
        auto t = std::make_unique<TTWK_FeldTabelle>(Area(), TGPPointF{0, 0}, nullptr);
        t->SetLeft(left);
        t->SetTop(top);
        t->SetWidth(1900);
        t->SetHeight(1400);
        const int codes[] = {cdTitel, cdLand, cdJahr, cdFilmLaenge, cdRegie, cdLongPlay, cdWertung, 0xF209};
        for (int c = 0; c < 8; ++c) {
            if (c > 0)
                t->AddColumn();
            t->Column(c).DataCode = codes[c];
            t->Column(c).WidthMode = cwAutomatic;
            t->Column(c).Title = QStringLiteral("Spalte %1").arg(c + 1);
        }
        t->RowHeightAuto = true;
        return t;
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
};

TEST_F(TableRepaintPixels, PlainTableAtFullAndFourfoldZoom)
{
    const auto t = Table(20, 20);
    EXPECT_TRUE(TestSupport::MatchesReference(Painted(*t, 740, 560, 1), "fields/table_repaint_plain", 0, 0));
    EXPECT_EQ(t->LastLayout().Rows, MaxRecordings);
    // A part of it at 400 %: dashes many pixels long, glyphs large.
    EXPECT_TRUE(TestSupport::MatchesReference(Painted(*t, 1200, 900, 4), "fields/table_repaint_zoom", 0, 0));
}

TEST_F(TableRepaintPixels, RaisedCellsWithShadows)
{
    const auto t = Table(20, 20);
    t->CellEffect = ceRaisedCell;
    t->CellShadow = true;
    EXPECT_TRUE(TestSupport::MatchesReference(Painted(*t, 740, 560, 1), "fields/table_repaint_effects", 0, 0));
}

TEST_F(TableRepaintPixels, TurnedTableWithWideDashDotLines)
{
    const auto t = Table(300, 20);
    t->SetAngle(30);
    t->HSeparatorLines = TTableLine{true, 4, 0xFF2060A0, 3};
    t->VSeparatorLines = TTableLine{true, 2.5f, 0xC0A02020, 4};
    t->HOuterLines = TTableLine{true, 6, 0xFF202020, 2};
    t->VOuterLines = TTableLine{true, 8, 0xFF208020, 1};
    EXPECT_TRUE(TestSupport::MatchesReference(Painted(*t, 900, 900, 1), "fields/table_repaint_turned", 0, 0));
}

} // namespace
