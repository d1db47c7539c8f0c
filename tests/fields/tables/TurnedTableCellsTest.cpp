// A turned table shows every cell at every angle: two tables of different shapes turned from 0 to
// 90 degrees in steps of 5, painted as the layout window paints them (at 300 dpi) and printed onto
// the pages of one PDF file through the printer's context (at 300 dpi, the pages read back at 150
// dpi). In each picture every cell, head cells included, shows its fill where the upright
// picture shows it, turned with the field, and every text keeps most of its ink inside its turned
// text rectangle. (The clip of a turned field, cut once more, once lost the overlaps of its
// edges with the gap fill's: at some angles the gap fill covered most cells and their texts.)
#include "FuzzSeedFields.h"
#include "RaisedCellsTable.h"
#include "TablesFixture.h"
#include "ToolOutput.h"
#include "fields/tables/TWK_FeldTabelle.h"

#include "drawing/GdiPStuff.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace TablesTest;

namespace {

constexpr int ScreenDpi = 300, PrintDpi = 300, ReadBackDpi = 150;

// A cell of the last layout in the field's paint coordinates (the field's centre at 0, 0): the
// cell and the part of it where its text lies, away from the cell's effect lines.
struct TCell {
    TGPRectF Rect;
    TGPRectF Text;
};

std::vector<TCell> CellsOf(const TFeldTabelle& t)
{
    const TTableLayout& L = t.LastLayout();
    const QRectF table(L.Table.X, L.Table.Y, L.Table.Width, L.Table.Height);
    std::vector<TCell> cells;
    const auto add = [&](float x, float y, float w, float h) {
        const QRectF r = QRectF(x, y, w, h).intersected(table);
        if (r.isEmpty())
            return;
        const float inset = 2; // beyond the text distances: the effect's lines along the edges
        TCell c;
        c.Rect = TGPRectF{float(r.x()), float(r.y()), float(r.width()), float(r.height())};
        c.Text = DeflateRectF(c.Rect, t.HTextDistance + inset, t.VTextDistance + inset);
        cells.push_back(c);
    };
    float x = L.Table.X;
    for (size_t c = 0; c < L.ColumnWidths.size(); ++c) {
        const float w = L.ColumnWidths[c];
        float y = L.Table.Y;
        if (t.ShowHeads) {
            add(x, y, w, L.HeadHeight);
            y += L.HeadHeight + t.RowGap;
        }
        for (float h : L.RowHeights) {
            add(x, y, w, h);
            y += h + t.RowGap;
        }
        x += w + t.ColumnGap;
    }
    return cells;
}

// Where a point of the field's paint coordinates lands in a picture of `pixelsPerUnit` whose
// centre is the field's centre, the field turned by `degrees`.
QTransform Placement(double pixelsPerUnit, QSize picture, float degrees)
{
    QTransform m;
    m.translate(picture.width() / 2.0, picture.height() / 2.0);
    m.scale(pixelsPerUnit, pixelsPerUnit);
    m.rotate(-degrees);
    return m;
}

bool Dark(QRgb p)
{
    return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110;
}

QRgb PixelNear(const QImage& img, QPointF p)
{
    const int x = std::clamp(int(std::floor(p.x())), 0, img.width() - 1);
    const int y = std::clamp(int(std::floor(p.y())), 0, img.height() - 1);
    return img.pixel(x, y);
}

// Whether the 3 x 3 pixels around the point are alike and no text: a point inside the fill.
bool PlainFill(const QImage& img, QPointF p)
{
    const QRgb centre = PixelNear(img, p);
    if (Dark(centre))
        return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!TestSupport::ColorNear(PixelNear(img, p + QPointF(dx, dy)), centre, 24))
                return false;
    return true;
}

// The dark pixels whose centres lie inside the polygon.
int DarkInside(const QImage& img, const QPolygonF& polygon)
{
    const QRect box = polygon.boundingRect().toAlignedRect().intersected(img.rect());
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += Dark(img.pixel(x, y)) && polygon.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill);
    return n;
}

// Points spread over the cell, 9 across and 5 down, away from its edges.
std::vector<QPointF> FillPoints(const TGPRectF& r)
{
    std::vector<QPointF> points;
    for (int gy = 1; gy <= 5; ++gy)
        for (int gx = 1; gx <= 9; ++gx)
            points.emplace_back(r.X + r.Width * gx / 10, r.Y + r.Height * gy / 6);
    return points;
}

QPolygonF Mapped(const QTransform& m, const TGPRectF& r)
{
    return m.map(QPolygonF(QRectF(r.X, r.Y, r.Width, r.Height)));
}

// The cells missing from the turned picture, against the upright one (both of `pixelsPerUnit`,
// the field's centre in the middle): a cell's fill is missing when fewer than 3 of 4 points of
// plain fill in the upright cell find their colour at their turned place, its text when its
// turned text rectangle holds less than half the upright ink. Empty when every cell is whole.
std::string MissingCells(const std::vector<TCell>& cells, const QImage& upright, const QImage& turned,
                         double pixelsPerUnit, float degrees)
{
    const QTransform at0 = Placement(pixelsPerUnit, upright.size(), 0);
    const QTransform atAngle = Placement(pixelsPerUnit, turned.size(), degrees);
    std::string missing;
    for (size_t i = 0; i < cells.size(); ++i) {
        int compared = 0, found = 0;
        for (const QPointF& p : FillPoints(cells[i].Rect)) {
            if (!PlainFill(upright, at0.map(p)))
                continue;
            ++compared;
            found += TestSupport::ColorNear(PixelNear(turned, atAngle.map(p)), PixelNear(upright, at0.map(p)), 48);
        }
        if (compared == 0 || found * 4 < compared * 3)
            missing += " fill of cell " + std::to_string(i) + " (" + std::to_string(found) + " of "
                + std::to_string(compared) + ")";
        const int ink = DarkInside(upright, Mapped(at0, cells[i].Text));
        const int turnedInk = DarkInside(turned, Mapped(atAngle, cells[i].Text));
        if (ink > 0 && turnedInk * 2 < ink)
            missing += " text of cell " + std::to_string(i) + " (" + std::to_string(turnedInk) + " of "
                + std::to_string(ink) + " dark pixels)";
    }
    return missing;
}

// The upright picture holds what the probes look for: in every cell at least 3 points of plain
// fill away from white, and ink in the text rectangles of at least `texts` cells.
void ExpectUprightCells(const std::vector<TCell>& cells, const QImage& upright, double pixelsPerUnit, int texts)
{
    const QTransform at0 = Placement(pixelsPerUnit, upright.size(), 0);
    int inked = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        int filled = 0;
        for (const QPointF& p : FillPoints(cells[i].Rect)) {
            const QPointF at = at0.map(p);
            filled += PlainFill(upright, at) && !TestSupport::ColorNear(PixelNear(upright, at), 0xFFFFFFFF, 24);
        }
        EXPECT_GE(filled, 3) << "cell " << i << " is filled";
        inked += DarkInside(upright, Mapped(at0, cells[i].Text)) >= 8;
    }
    EXPECT_GE(inked, texts);
}

// A page of the given side (tenths of a millimetre) whose middle holds the field's centre, in
// tenths of a millimetre at the writer's resolution, as the print engine sets up its pages.
class CentredPdf : public TPrintTarget {
public:
    CentredPdf(QPdfWriter& writer, QPointF fieldCentre, double side)
        : FWriter(writer), FTarget(&writer), FShift(side / 2 - fieldCentre.x(), side / 2 - fieldCentre.y())
    {
    }
    QPainter* PagePainter() override { return FTarget.PagePainter(); }
    int ResolutionX() const override { return FWriter.resolution(); }
    int ResolutionY() const override { return FWriter.resolution(); }
    QTransform PageTransform() const override
    {
        const double k = FWriter.resolution() / 254.0;
        return QTransform::fromScale(k, k).translate(FShift.x(), FShift.y());
    }
    bool NewPage() { return FTarget.NewPage(); }

private:
    QPdfWriter& FWriter;
    TPagedPrintTarget FTarget;
    QPointF FShift;
};

class TurnedTableCells : public CassetteFixture {
protected:
    static std::vector<float> Angles()
    {
        std::vector<float> angles;
        for (int a = 0; a <= 90; a += 5)
            angles.push_back(float(a));
        return angles;
    }

    // The side of a square holding the field at any angle, with a margin (tenths of a millimetre).
    static double Side(const TFeldBasis& field)
    {
        const TGPRectF& r = field.FieldRect();
        return std::ceil(std::hypot(r.Width, r.Height)) + 40;
    }

    static QPointF Centre(const TFeldBasis& field)
    {
        const TGPRectF& r = field.FieldRect();
        return QPointF(r.X + r.Width / 2, r.Y + r.Height / 2);
    }

    // The field painted as the window paints it, its centre in the middle of the picture.
    static QImage Screen(TFeldBasis& field, float degrees)
    {
        field.SetAngle(degrees);
        const double k = ScreenDpi / 254.0;
        const int side = int(std::ceil(Side(field) * k));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFFFFFFF);
        {
            QPainter painter(&image);
            painter.translate(side / 2.0, side / 2.0);
            painter.scale(k, k);
            painter.translate(-Centre(field));
            const auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
            field.Paint(*graphics);
        }
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    // The field printed at each angle onto a page of its own, the pages read back.
    static std::vector<QImage> Printed(TFeldBasis& field, const std::vector<float>& angles, const QString& folder)
    {
        const QString pdf = QDir(folder).filePath(QStringLiteral("turned.pdf"));
        const double side = Side(field);
        {
            QPdfWriter writer(pdf);
            writer.setResolution(PrintDpi);
            writer.setPageSize(QPageSize(QSizeF(side / 10, side / 10), QPageSize::Millimeter));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            CentredPdf target(writer, Centre(field), side);
            for (size_t i = 0; i < angles.size(); ++i) {
                if (i > 0) {
                    EXPECT_TRUE(target.NewPage());
                }
                field.SetAngle(angles[i]);
                const auto graphics = TMyGraphics::CreatePrinter(target, true);
                PrintingActive = true;
                field.Paint(*graphics);
                PrintingActive = false;
            }
        }
        const QString base = QDir(folder).filePath(QStringLiteral("page"));
        TestSupport::ToolOutput(
            QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(ReadBackDpi), QStringLiteral("-png"), pdf, base});
        std::vector<QImage> pages;
        for (size_t i = 0; i < angles.size(); ++i) {
            const QImage page(base + QStringLiteral("-%1.png").arg(int(i + 1), 2, 10, QLatin1Char('0')));
            pages.push_back(page.convertToFormat(QImage::Format_ARGB32));
        }
        return pages;
    }

    // Every cell whole at every angle, on the screen and on paper; at least `texts` cells with a
    // text upright.
    static void ExpectWholeAtEveryAngle(TFeldTabelle& table, int texts)
    {
        const std::vector<float> angles = Angles();
        const QImage upright = Screen(table, 0);
        const std::vector<TCell> cells = CellsOf(table);
        ASSERT_GE(cells.size(), 10u);
        {
            SCOPED_TRACE("screen");
            ExpectUprightCells(cells, upright, ScreenDpi / 254.0, texts);
            for (float a : angles)
                EXPECT_EQ(MissingCells(cells, upright, Screen(table, a), ScreenDpi / 254.0, a), "") << a << " degrees";
        }
        SCOPED_TRACE("paper");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::vector<QImage> pages = Printed(table, angles, dir.path());
        ASSERT_FALSE(pages.front().isNull()) << "pdftoppm reads the file";
        ExpectUprightCells(cells, pages.front(), ReadBackDpi / 254.0, texts);
        for (size_t i = 0; i < angles.size(); ++i) {
            ASSERT_EQ(pages[i].size(), pages.front().size());
            EXPECT_EQ(MissingCells(cells, pages.front(), pages[i], ReadBackDpi / 254.0, angles[i]), "")
                << angles[i] << " degrees";
        }
    }
};

TEST_F(TurnedTableCells, FixedContentsSeedAtEveryAngle)
{
    // Four rows of five columns of grey gradients, a few texts, a head row; read as the table
    // fields' fuzz target reads it.
    FuzzSeeds::TargetSheet sheet;
    const auto field = FuzzSeeds::ReadSeed(FuzzSeeds::TTarget::TableFields, "table_fixed_contents");
    auto* table = dynamic_cast<TFeldTabelle*>(field.get());
    ASSERT_NE(table, nullptr);
    ExpectWholeAtEveryAngle(*table, 3);
}

TEST_F(TurnedTableCells, SmallTableOfRaisedCellsAtEveryAngle)
{
    // A new table as the window makes it, 64 x 28 mm, filled in.
    const auto t = RaisedCellsTable::Make(Area(), TGPPointF{100, 100});
    t->SetLeft(100);
    t->SetTop(100);
    t->SetWidth(640);
    t->SetHeight(280);
    ExpectWholeAtEveryAngle(*t, 15);
}

} // namespace
