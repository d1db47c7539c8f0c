// The label positions of a sheet format on the paper.
#include "document/SheetWalk.h"

#include "document/LayoutBlatt.h"

// Without rotation the rectangle comes back unchanged; the turn needs the page height of the
// format as its reference.
TGPRectF SheetPlaceRect(const TEtikettenBlatt& format, const TGPRectF& rect, bool rotated)
{
    return rotated ? RotateLabelRect(rect, float(format.LayoutPageHeight())) : rect;
}

TGPRectF SheetLabelRect(const TEtikettenBlatt& format, const TEtikettenInfo& kind, float x, float y, bool rotated)
{
    return SheetPlaceRect(format, kind.LabelRectAt(x, y), rotated);
}

TSheetLabelWalk::TSheetLabelWalk(const TEtikettenBlatt& format, bool rotated, const TPrintableTest& printable)
{
    Build(format, rotated, printable);
}

TSheetLabelWalk::TSheetLabelWalk(const TLayoutBlatt& sheet)
{
    // The sheet is captured by reference, which suffices because Build calls the test while it
    // fills the lists.
    Build(sheet.Format(), sheet.Rotated, [&sheet](const TGPRectF& rect) { return sheet.LabelInPrintArea(rect); });
}

void TSheetLabelWalk::Build(const TEtikettenBlatt& format, bool rotated, const TPrintableTest& printable)
{
    auto walk = [&](const TEtikettenInfo& info, int kind, int shapeType, std::vector<TSheetLabel>& out, int& usable) {
        const std::vector<TLabelPos> positions = info.LabelPositions(shapeType);
        out.reserve(positions.size());
        for (const TLabelPos& p : positions) {
            TSheetLabel label;
            label.Kind = kind;
            label.Column = p.Column;
            label.Row = p.Row;
            const TGPRectF unturned = info.LabelRectAt(p.X, p.Y);
            label.Rect = SheetPlaceRect(format, unturned, rotated);
            // The test gets the unturned rectangle, since LabelInPrintArea allows for rotation
            // itself; label.Rect would be turned twice. An empty test makes every label printable.
            label.Printable = !printable || printable(unturned);
            usable += label.Printable ? 1 : 0;
            // Unprintable labels are kept too, so list indexes match LabelPositions; only the
            // usable count omits them.
            out.push_back(label);
        }
    };
    walk(*format.Etikett1, 1, format.Form, FKind1, FUsable1);
    // Without a second kind FKind2 stays empty and SecondLabelFor answers none for every index.
    if (format.HasTwoLabelKinds() && format.Etikett2)
        walk(*format.Etikett2, 2, efRechteck, FKind2, FUsable2);
}

// p counts from 0 in walk order: with three labels 0 to 2 are valid, -1 and 3 give none. The
// pointer refers into FKind2, so it must not outlive the walk.
const TSheetLabel* TSheetLabelWalk::SecondLabelFor(int p) const
{
    if (p < 0 || p >= int(FKind2.size()))
        return nullptr;
    return &FKind2[size_t(p)];
}
