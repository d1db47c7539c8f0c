// The preview of the layout sheet dialog: its page, the crossed-out frame without a sheet, label
// outlines by shape and kind, continuous paper with its sprocket holes.
#include "editor/sheets/SheetChoicePreview.h"

#include "document/EtikettenInfos.h"

#include "SheetDlgTestSupport.h"
#include "TestSupport.h"

#include <QPainter>

using namespace SheetDlgTest;
using TestSupport::PixelAt;

namespace {

constexpr double PreviewScale = 0.5;

QImage DrawChoice(const TEtikettenBlatt* sheet)
{
    const QSize page = SheetPreviewPage(sheet);
    QImage image(int(page.width() * 10 * PreviewScale), int(page.height() * 10 * PreviewScale), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(PreviewScale, PreviewScale);
    DrawSheetPreview(painter, sheet);
    return image;
}

// The colour at a point given in tenths of a millimetre.
QColor At(const QImage& image, double x, double y)
{
    return QColor::fromRgba(PixelAt(image, int(x * PreviewScale), int(y * PreviewScale)));
}

// Whether a line passes within a pixel of the point: some neighbour is clearly darker than white.
bool Outline(const QImage& image, double x, double y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = int(x * PreviewScale) + dx;
            const int py = int(y * PreviewScale) + dy;
            if (image.rect().contains(px, py) && qGray(image.pixel(px, py)) < 235)
                return true;
        }
    return false;
}

struct TChoiceProbe {
    double x, y;
    bool line;
};

} // namespace

TEST(SheetChoicePreview, PageOfTheSheet)
{
    auto portrait = Sheet(efRechteck, 700, 370, 3, 8);
    auto landscape = Sheet(efRechteck, 700, 370, 3, 8);
    landscape->Querformat = 1;
    auto roll = Sheet(efRechteck, 890, 360, 1, 1);
    roll->PapierArt = paEndlos;
    roll->BlattBreite = 995;
    EXPECT_EQ(SheetPreviewPage(nullptr), QSize(297, 297));
    EXPECT_EQ(SheetPreviewPage(portrait.get()), QSize(210, 297));
    EXPECT_EQ(SheetPreviewPage(landscape.get()), QSize(297, 210));
    EXPECT_EQ(SheetPreviewPage(roll.get()), QSize(100, 297));
}

TEST(SheetChoicePreview, WithoutASheetAQuestion)
{
    const QImage image = DrawChoice(nullptr);
    const QColor frame = At(image, 100, 1500);
    EXPECT_EQ(frame, QColor(Qt::red)) << "the frame 10 mm inside, 5 mm wide";
    EXPECT_EQ(At(image, 120, 1500), QColor(Qt::red));
    EXPECT_EQ(At(image, 1000, 1000), QColor(Qt::red)) << "a diagonal";
    EXPECT_EQ(At(image, 2000, 1000), QColor(Qt::red)) << "the other diagonal";
    EXPECT_EQ(At(image, 1485, 300), QColor(Qt::white));
    // The question mark: red ink in the middle, on a light box that pales the diagonals.
    int red = 0, pale = 0;
    for (int y = 1200; y < 1800; y += 4)
        for (int x = 1300; x < 1700; x += 4) {
            const QColor c = At(image, x, y);
            red += c == QColor(Qt::red);
            pale += c.red() == 255 && c.green() > 150 && c.green() < 255;
        }
    EXPECT_GT(red, 300);
    EXPECT_GT(pale, 50);
}

TEST(SheetChoicePreview, OutlinesByShapeAndKind)
{
    struct Case {
        const char* name;
        std::unique_ptr<TEtikettenBlatt> sheet;
        std::vector<TChoiceProbe> probes;
    };
    std::vector<Case> cases;
    cases.push_back({"rectangles",
                     Sheet(efRechteck, 700, 370, 3, 7, 0, 50, 0, 0),
                     {{700, 200, true},
                      {350, 50, true},
                      {1400, 420, true},
                      {350, 2640, true},
                      {350, 2700, false},
                      {350, 230, false}}});
    cases.push_back({"rounded",
                     Sheet(efAbgerundet, 600, 300, 2, 2, 100, 100, 100, 100),
                     {{100, 250, true}, {400, 100, true}, {101, 101, false}, {800, 650, true}}});
    auto cd = Sheet(efCD, 1170, 1170, 1, 2, 465, 210, 0, 150);
    cd->Etikett1->InnenKreis = 410;
    cases.push_back({"CD",
                     std::move(cd),
                     {{1050, 210, true}, {465, 795, true}, {845, 795, true}, {1255, 795, true}, {465, 210, false}}});
    auto spine = Sheet(efOrdnerruecken, 385, 1920, 5, 1, 115, 525, 0, 0);
    spine->Etikett1->GriffLoch = 600;
    // The hole: 30 mm across, its bottom 60 mm above the label's bottom edge.
    cases.push_back({"folder spine",
                     std::move(spine),
                     {{115, 1000, true}, {307, 1845, true}, {307, 1545, true}, {307, 1700, false}}});
    auto two = Sheet(efRechteck2, 700, 370, 3, 2, 0, 50, 0, 0);
    *two->Etikett2 = *two->Etikett1;
    two->Etikett2->RandOben = 1500;
    two->Etikett2->Breite = 1050;
    two->Etikett2->Spalten = 2;
    two->Etikett2->Reihen = 1;
    cases.push_back({"two kinds", std::move(two), {{1050, 1700, true}, {700, 1700, false}, {700, 600, true}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DrawChoice(c.sheet.get());
        for (const TChoiceProbe& p : c.probes)
            EXPECT_EQ(Outline(image, p.x, p.y), p.line) << p.x << ", " << p.y;
    }
}

TEST(SheetChoicePreview, ContinuousPaper)
{
    const QColor lightBlue(173, 216, 230);
    // Left margin 12 mm: sprocket holes 2 mm from both edges, every 8 mm.
    auto roll = Sheet(efRechteck, 890, 360, 1, 1, 120, 120, 0, 40);
    roll->PapierArt = paEndlos;
    roll->BlattBreite = 1130;
    const QImage holes = DrawChoice(roll.get());
    EXPECT_EQ(At(holes, 40, 40), lightBlue);
    EXPECT_EQ(At(holes, 1090, 120), lightBlue);
    EXPECT_EQ(At(holes, 40, 2920), lightBlue);
    EXPECT_NE(At(holes, 40, 80), lightBlue) << "between two holes";
    // Rows of labels every 40 mm from the top margin, while they start above 290 mm.
    EXPECT_TRUE(Outline(holes, 500, 120));
    EXPECT_TRUE(Outline(holes, 500, 2520));
    EXPECT_TRUE(Outline(holes, 120, 2700));
    EXPECT_FALSE(Outline(holes, 500, 2920)) << "no row starts below 290 mm";

    // A narrow margin has no holes.
    roll->Etikett1->RandLinks = 80;
    const QImage plain = DrawChoice(roll.get());
    EXPECT_EQ(At(plain, 40, 40), QColor(Qt::white));
    EXPECT_TRUE(Outline(plain, 80, 200));
}
