// The thumbnails of the shape grid and its display order.
#include "shapes/PolygonBitmaps.h"

#include "drawing/GdiPStuff.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/ShapeCatalogue.h"

#include <QPainter>

namespace {

// The fill colour of the thumbnails.
constexpr ARGB ThumbnailColor = 0xFF20B2AA;

// Both ends belong to the range, so a single number is written as a pair such as {359, 359}.
struct TNumberRange {
    std::uint16_t First, Last;
};

// The grid order as ranges of ascending numbers.
// clang-format off
constexpr TNumberRange GridOrder[] = {
    {1, 11}, {92, 107}, {12, 21}, {204, 215}, {22, 91}, {405, 411}, {108, 112}, {359, 359}, {236, 236}, {255, 255},
    {392, 399}, {113, 128}, {318, 334}, {129, 158}, {171, 174}, {237, 252}, {309, 316}, {159, 162}, {200, 203},
    {306, 306}, {166, 168}, {317, 317}, {164, 164}, {165, 165}, {378, 378}, {307, 307}, {308, 308}, {170, 170},
    {335, 338}, {176, 176}, {221, 221}, {169, 169}, {175, 175}, {163, 163}, {177, 190}, {382, 391}, {194, 194},
    {195, 195}, {229, 229}, {193, 193}, {197, 197}, {230, 230}, {220, 220}, {198, 198}, {199, 199}, {196, 196},
    {218, 218}, {219, 219}, {222, 222}, {223, 223}, {228, 228}, {224, 224}, {225, 225}, {261, 261}, {379, 381},
    {226, 226}, {227, 227}, {258, 258}, {259, 259}, {233, 235}, {231, 231}, {232, 232}, {304, 304}, {305, 305},
    {253, 253}, {254, 254}, {256, 256}, {257, 257}, {260, 260}, {262, 268}, {303, 303}, {269, 271}, {191, 191},
    {192, 192}, {272, 302}, {339, 342}, {404, 404}, {343, 343}, {345, 347}, {344, 344}, {348, 348}, {352, 352},
    {349, 351}, {353, 356}, {360, 360}, {361, 361}, {357, 357}, {358, 358}, {216, 216}, {217, 217}, {400, 403},
    {362, 377},
};
// clang-format on

constexpr std::array<std::uint16_t, 412> ExpandOrder()
{
    // The size is the empty cell plus 411 numbers. Because Order is constexpr, ranges that add up
    // to more would write past the end and stop the build; too few would still compile and leave
    // zeros in the last cells.
    std::array<std::uint16_t, 412> order{};
    size_t i = 1; // order[0] is the empty cell
    // The ranges land back to back: {1, 11} fills cells 1 to 11 and {92, 107} cells 12 to 27, so
    // shape 92 follows shape 11.
    for (const TNumberRange& range : GridOrder)
        for (int n = range.First; n <= range.Last; ++n)
            order[i++] = std::uint16_t(n);
    return order;
}

constexpr std::array<std::uint16_t, 412> Order = ExpandOrder();

} // namespace

// Joins all outlines in one path and fills it once, since outlines filled one by one could not cut
// holes into each other. The colour is whatever SharedBrush holds, so the caller sets it first, as
// Thumbnail does.
QImage TGPExtPolygons::MakeThumbnail(int W, int H) const
{
    QImage image(W, H, QImage::Format_RGB888);
    TGPGraphicsPath path; // alternate fill rule
    for (const auto& outline : FOutlines)
        outline->AddScaledToPath(path, W, H);
    QPainter painter(&image);
    auto graphics = TMyGraphics::CreateCanvas(&painter, true, true);
    graphics->FillPath(SharedBrush, &path);
    return image;
}

TGPPolygonBitmaps::TGPPolygonBitmaps() : FThumbnails(size_t(MaxShapeNumber)), FRendered(size_t(MaxShapeNumber))
{
}

const QImage& TGPPolygonBitmaps::Thumbnail(int n) const
{
    static const QImage none;
    if (n < 1 || n > int(FThumbnails.size()))
        return none;
    const size_t i = size_t(n - 1);
    // The mark is set even for a number without a builder, so its null image is kept too: a
    // catalogue installed after the first request no longer changes the picture in this store.
    if (!FRendered[i]) {
        FRendered[i] = true;
        // Without this test such a number would get a picture of the rectangle.
        if (HasShapeBuilder(n)) {
            TGPExtPolygons scratch;
            scratch.SetShapeType(n);
            SharedBrush->SetColor(ThumbnailColor);
            FThumbnails[i] = scratch.MakeThumbnail(FWidth, FHeight);
        }
    }
    return FThumbnails[i];
}

void TGPPolygonBitmaps::DrawShape(QPainter& canvas, const TRect& rect, int n) const
{
    const QImage& image = Thumbnail(n);
    // Right and Bottom are exclusive here: left 10 and right 42 give a width of 32.
    if (!image.isNull())
        canvas.drawImage(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top), image);
}

void TGPPolygonBitmaps::FillGrid(const TFillGridHandler& handler, QObject* grid) const
{
    if (!handler)
        return;
    const size_t first = LeadingEmptyCell ? 0 : 1;
    // The list lives only for the call, so a handler that needs it later has to copy it.
    const std::vector<std::int32_t> numbers(Order.begin() + std::ptrdiff_t(first), Order.end());
    handler(grid, numbers);
}

const std::array<std::uint16_t, 412>& TGPPolygonBitmaps::DisplayOrder()
{
    return Order;
}
