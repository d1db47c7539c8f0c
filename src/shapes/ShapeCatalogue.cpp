// The lookup of shape builders over the program's catalogues.
#include "shapes/ShapeCatalogue.h"

#include "drawing/GdiPStuff.h"
#include "shapes/GdiPExtPolygon.h"
#include "shapes/GeometricShapes.h"
#include "shapes/composite/CompositeShapes.h"
#include "shapes/single/SingleShapes.h"

#include <algorithm>
#include <vector>

namespace {

// The catalogues built into the program, asked in this order. A catalogue joins the program by
// adding its lookup here.
const std::vector<TShapeCatalogue>& BuiltInCatalogues()
{
    static const std::vector<TShapeCatalogue> catalogues = {GeometricShapeEntry, SingleShapeEntry, CompositeShapeEntry};
    return catalogues;
}

std::vector<TShapeCatalogue>& InstalledCatalogues()
{
    // Created on the first call, so a catalogue may be installed even while other static objects
    // are still being initialised.
    static std::vector<TShapeCatalogue> catalogues;
    return catalogues;
}

// Takes the first non-empty entry whole and never merges two: a catalogue that answers with only
// an applier also hides the builder a later one has for that number.
template <class TIterator>
TShapeEntry Ask(TIterator first, TIterator last, int number)
{
    for (; first != last; ++first) {
        const TShapeEntry entry = (*first)(number);
        if (!entry.Empty())
            return entry;
    }
    return {};
}

} // namespace

bool IsCompositeShape(int number)
{
    switch (number) {
    case 126:
    case 163:
    case 164:
    case 165:
    case 169:
    case 175:
    case 187:
    case 188:
    case 195:
    case 196: return true;
    default: return number >= 338 && number <= 381;
    }
}

TShapeEntry ShapeEntry(int number)
{
    // The most recently installed first.
    const auto& installed = InstalledCatalogues();
    // New catalogues are appended at the end, so walking backwards asks the latest first.
    const TShapeEntry entry = Ask(installed.rbegin(), installed.rend(), number);
    if (!entry.Empty())
        return entry;
    const auto& builtIn = BuiltInCatalogues();
    return Ask(builtIn.begin(), builtIn.end(), number);
}

bool HasShapeBuilder(int number)
{
    // Keeps out numbers beyond the range even if an installed catalogue answers for them.
    if (number < 1 || number > MaxShapeNumber)
        return false;
    const TShapeEntry entry = ShapeEntry(number);
    // An entry of the wrong kind does not count: a composite number with only Build set gives
    // false.
    return IsCompositeShape(number) ? entry.BuildComposite != nullptr : entry.Build != nullptr;
}

void InstallShapeCatalogue(TShapeCatalogue catalogue)
{
    // Removing first keeps each catalogue in the list at most once. With A and B installed,
    // installing A again gives B, A, and A is asked first.
    RemoveShapeCatalogue(catalogue);
    InstalledCatalogues().push_back(catalogue);
}

void RemoveShapeCatalogue(TShapeCatalogue catalogue)
{
    auto& installed = InstalledCatalogues();
    // The others keep their order, and a catalogue that is not in the list changes nothing.
    installed.erase(std::remove(installed.begin(), installed.end(), catalogue), installed.end());
}

void BuildShapeRectangle(TGPExtPolygon& outline)
{
    outline.AddLine(MakePointF(0, 0), MakePointF(1, 0));
    outline.AddLine(MakePointF(1, 0), MakePointF(1, 1));
    outline.AddLine(MakePointF(1, 1), MakePointF(0, 1));
    outline.AddLine(MakePointF(0, 1), MakePointF(0, 0));
    // The border numbers are positions in the order of the AddLine calls above, counted from 0, so
    // reordering the lines means renumbering the borders.
    outline.SetTopBorder({0});
    outline.SetRightBorder({1});
    outline.SetBottomBorder({2});
    outline.SetLeftBorder({3});
}
