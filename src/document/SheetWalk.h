#pragma once
// The label positions of a sheet format as they reach the paper: the one walk that printing,
// the sheet view on screen and the label counting of the document sheet share, so that the
// screen shows what the printer gets.
//
// Order: the positions of label kind 1 row by row from the top, inside a row by ascending
// column (the stagger of round, oval and CD labels applied); the second label kind is always a
// plain grid, numbered row-major from 0.
//
// Final rectangle (SheetLabelRect): a label at (x, y) of w x h on the layout page is there
// unturned; on a sheet turned by 90 degrees it lies at (H - y - h, x) with w and h exchanged,
// H being the height of the layout page the positions are measured on: the sheet height, or
// its width for a landscape format. So every label of a turned landscape sheet lies on the
// portrait paper the printer gets, and the first row runs along the right edge.
//
// Printable: each position is tested with the caller's test (the document sheet's last-row
// rule) on its rectangle of the unturned sheet, as the format places it; positions that fail are
// neither printed nor counted, and the sheet view shows them crossed out.
#include "document/EtikettenInfos.h"

#include <functional>
#include <vector>

class TLayoutBlatt;

// The rectangle of a label of the format at (x, y) of the layout page, turned with the sheet.
TGPRectF SheetLabelRect(const TEtikettenBlatt& format, const TEtikettenInfo& kind, float x, float y, bool rotated);
// Any rectangle of the layout page (a label block, a part of the sheet) turned with the sheet.
TGPRectF SheetPlaceRect(const TEtikettenBlatt& format, const TGPRectF& rect, bool rotated);

struct TSheetLabel {
    int Kind = 1;   // label kind 1 or 2
    int Column = 0; // from 1
    int Row = 0;    // from 1
    TGPRectF Rect;  // final rectangle on the paper
    bool Printable = true;
    friend bool operator==(const TSheetLabel&, const TSheetLabel&) = default;
};

class TSheetLabelWalk {
public:
    // Called with the label's rectangle on the unturned sheet.
    using TPrintableTest = std::function<bool(const TGPRectF& rect)>;
    // The positions of the format on a sheet turned or not; without a test every position
    // prints.
    TSheetLabelWalk(const TEtikettenBlatt& format, bool rotated, const TPrintableTest& printable = {});
    // The document sheet's format, turn and last-row rule.
    explicit TSheetLabelWalk(const TLayoutBlatt& sheet);

    // Label kind 1 in print order; label kind 2 row-major (empty for one label kind).
    const std::vector<TSheetLabel>& Kind1() const { return FKind1; }
    const std::vector<TSheetLabel>& Kind2() const { return FKind2; }
    // The positions that print.
    int UsableCount1() const { return FUsable1; }
    int UsableCount2() const { return FUsable2; }
    // The label of kind 2 that goes with the p-th printed position of kind 1 on a sheet (p from
    // 0); none for one label kind or past the end of the kind 2 grid.
    const TSheetLabel* SecondLabelFor(int p) const;

private:
    void Build(const TEtikettenBlatt& format, bool rotated, const TPrintableTest& printable);

    std::vector<TSheetLabel> FKind1;
    std::vector<TSheetLabel> FKind2;
    int FUsable1 = 0;
    int FUsable2 = 0;
};
