// The composite shapes made from other rows by the catalogue's relations: the left thought
// bubble, the mirrored and turned ornaments, and the snow and rain clouds.
#include "shapes/composite/CompositeRowSets.h"

#include <cmath>
#include <stdexcept>

namespace CompositeRows {

namespace {

using namespace ShapeRows;

const TCompositeRow& Base(const TCompositeTable& bases, int number)
{
    const TCompositeRow* row = bases.Row(number);
    if (!row)
        throw std::logic_error("composite table: a derived row without its base");
    return *row;
}

// The closed outline beginning with the part that starts at (x, y).
TShapeRow BeginningAt(const TShapeRow& row, double x, double y)
{
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    double px = row.Start.X, py = row.Start.Y;
    for (size_t k = 0; k < row.Steps.size(); ++k) {
        if (near(px, x) && near(py, y))
            return StartingAt(row, int(k));
        px = row.Steps[k].X;
        py = row.Steps[k].Y;
    }
    throw std::logic_error("composite table: no part starts there");
}

TShapeRow Numbered(TShapeRow row, int number)
{
    row.Number = number;
    return row;
}

// The thought bubble with its small bubble at the lower left: 187 mirrored, each outline kept
// clockwise, the cloud first (from its rightmost point) and the small bubble second (from its
// rightmost point).
TCompositeRow LeftThoughtBubble(const TCompositeTable& bases)
{
    const TCompositeRow& right = Base(bases, 187);
    TCompositeRow row = right;
    row.Number = 188;
    row.Outlines = {Numbered(BeginningAt(MirroredOutline(right.Outlines[1], MirrorX), 1, 0.411), 188),
                    Numbered(BeginningAt(MirroredOutline(right.Outlines[0], MirrorX), 0.152, 0.937), 188)};
    return row;
}

// An ornament made from another: mirrored (each outline reversed to keep its sense and begun
// with the mirrored last part of the base, or, with lastPartLast, with the one before it, so
// that the mirrored last part comes last) or turned a half turn (the order kept).
TCompositeRow MirroredMember(const TCompositeRow& b, int number, const TUnitMap& mirror, bool bodyLastPartLast,
                             bool holeLastPartLast)
{
    TCompositeRow row{number, {}, false, 0, 0, 0, 0};
    row.Outlines.push_back(Numbered(MirroredOutline(b.Outlines.at(0), mirror, bodyLastPartLast ? 1 : 0), number));
    row.Outlines.push_back(Numbered(MirroredOutline(b.Outlines.at(1), mirror, holeLastPartLast ? 1 : 0), number));
    return row;
}

TCompositeRow TurnedMember(const TCompositeTable& bases, int number, int base)
{
    const TCompositeRow& b = Base(bases, base);
    TCompositeRow row{number, {}, false, 0, 0, 0, 0};
    for (const TShapeRow& o : b.Outlines)
        row.Outlines.push_back(Numbered(Mapped(o, HalfTurn), number));
    return row;
}

// The scroll turned a half turn, its two curves between the merged part and the bottom of the
// loop (parts 19 and 20) drawn as one.
TCompositeRow TurnedScroll(const TCompositeTable& bases)
{
    TCompositeRow row = TurnedMember(bases, 364, 362);
    row.Outlines[0] = WithPartsReplaced(row.Outlines[0], 18, 2, {C(0.506, 0.163, 0.612, 0.086, 0.722, 0.086)});
    return row;
}

// The weather clouds: the lightning cloud's outline with y stretched so that its base lies at
// the given height (the top stays), the same text rectangle, and what falls from it.
TCompositeRow WeatherCloud(const TCompositeTable& bases, int number, double base, std::vector<TShapeRow> falling)
{
    const TCompositeRow& lightning = Base(bases, 381);
    TCompositeRow row = lightning;
    row.Number = number;
    row.Outlines = {Numbered(Mapped(lightning.Outlines.at(0), StretchedY(base / 0.488)), number)};
    for (TShapeRow& o : falling)
        row.Outlines.push_back(Numbered(std::move(o), number));
    return row;
}

} // namespace

std::vector<TCompositeRow> DerivedComposites(const TCompositeTable& bases)
{
    // Snow: the first snowflake, moved left for the second, down and left for the lower row.
    const TShapeRow flake = GivenSnowflake();
    const TShapeRow lowerFlake = Mapped(flake, Moved(-0.133, 0.189));
    // Rain: the first drop; the second traces it moved left, its right flank in two curves.
    const TShapeRow drop = GivenRaindrop();
    const TShapeRow splitDrop = Mapped(WithPartSplit(drop, 0), Moved(-0.255, 0));
    const TUnitMap lowerRow = Moved(-0.133, 0.194);
    // The lower left drop begins at (0.242, 0.838): the upper left one moved a thousandth further.
    const TUnitMap lowerLeft = Moved(-0.134, 0.194);
    std::vector<TCompositeRow> rows{
        LeftThoughtBubble(bases),
        WeatherCloud(bases, 379, 0.516,
                     {flake, Mapped(flake, Moved(-0.253, 0)), lowerFlake, Mapped(lowerFlake, Moved(-0.253, 0))}),
        WeatherCloud(bases, 380, 0.525, {drop, splitDrop, Mapped(drop, lowerRow), Mapped(splitDrop, lowerLeft)}),
    };
    // The ornaments: the members made from each drawing (362 the scroll, 366 the swirl, 370 the
    // bold scroll, 374 the slender swirl).
    const auto members = [&](int drawing, const auto& make) {
        for (TCompositeRow& member : make(Base(bases, drawing)))
            rows.push_back(std::move(member));
    };
    members(362, [&](const TCompositeRow& scroll) {
        const TCompositeRow turned = TurnedScroll(bases);
        return std::vector<TCompositeRow>{MirroredMember(scroll, 363, MirrorX, true, true), turned,
                                          MirroredMember(turned, 365, MirrorX, true, true)};
    });
    members(366, [&](const TCompositeRow& swirl) {
        return std::vector<TCompositeRow>{MirroredMember(swirl, 367, MirrorX, false, false),
                                          TurnedMember(bases, 368, 366),
                                          MirroredMember(swirl, 369, MirrorY, false, false)};
    });
    members(370, [&](const TCompositeRow& scroll) {
        const TCompositeRow turned = TurnedMember(bases, 372, 370);
        return std::vector<TCompositeRow>{MirroredMember(scroll, 371, MirrorX, true, false), turned,
                                          MirroredMember(turned, 373, MirrorX, true, false)};
    });
    members(374, [&](const TCompositeRow& swirl) {
        return std::vector<TCompositeRow>{MirroredMember(swirl, 375, MirrorX, false, false),
                                          TurnedMember(bases, 376, 374),
                                          MirroredMember(swirl, 377, MirrorY, false, false)};
    });
    return rows;
}

} // namespace CompositeRows
