#pragma once
// What the layout window shows of the document, and the label the print job puts on paper:
// TLabelPainter paints one label (PaintLabel, shared with printing), the area view of one label
// area, the sheet view with every label position as it prints, and the first label for the
// preview picture that every saved document carries.
//
// The sheet view walks the label positions of the shared sheet walk (document/SheetWalk.h),
// so it shows exactly where printing puts labels: positions that the last-row rule refuses are
// crossed out and not counted. With copies per label each record (and each cassette) covers
// that many consecutive labels; the counters A to D advance after each label's copies, as in
// printing.
//
// Painting never changes the document's data: the serial-print position, the cassette shown,
// the print counters, the serial-print display setting and the printing flag are put back
// whatever happens, also when a field's painting raises (the exception then goes on to the
// caller).
#include "document/EtikettenInfos.h"
#include "platform/gdiplus/GpBase.h"

#include <functional>
#include <vector>

class TGPGraphics;
class TLayoutBereich;
class TLayoutBlatt;

// The view options of the sheet view.
struct TSheetViewOptions {
    bool CutMarks = false;       // "Schnittmarken"
    bool CutLines = false;       // "Schnittlinien"
    bool FurtherRecords = false; // "Seriendruck: weitere Daten": one serial-print record per label
    bool FurtherMedia = false;   // "Datenquelle: weitere Inhalte": one cassette per label
};

// The cassettes of the database source for the sheet view with further cassettes: the list
// in its order, the medium shown now, and loading a medium's data as the current cassette.
class TSheetMediaSource {
public:
    virtual ~TSheetMediaSource() = default;
    // The index of the medium shown now in the list; -1 when no database source or no medium.
    virtual int ShownIndex() const = 0;
    virtual int Count() const = 0;
    // Loads the data of the medium at that index as the current cassette.
    virtual void Load(int index) = 0;
};

class TLabelPainter {
public:
    // Paints the fields of an area (the field list's Paint).
    using TFieldPainter = std::function<void(TGPGraphics& graphics, const TLayoutBereich* area)>;

    TLabelPainter(TLayoutBlatt& sheet, TFieldPainter fields);

    // Cut marks and cut lines of PaintLabel: the view options' or a print job's.
    bool CutMarks = false;
    bool CutLines = false;
    float CutLineWidth = 0.5f;
    ARGB CutLineColor = 0xFF808080;

    // On paper (a print job): the white of a label's shape is the paper's own. It is painted
    // only where an earlier label of the page may have drawn (a bleed or overlapping
    // positions), as the screen shows it; NewPage starts a page with nothing drawn.
    bool OnPaper = false;
    void NewPage() { FDrawn.clear(); }

    // One label of an area in its rectangle on the page: the label's shape white and the
    // drawing clipped to it (grown by the sheet's bleed, limited by the region of its label
    // kind), the area's background fill unless the draft view applies, the fields at the
    // label's corner, then cut marks or the cut line.
    void PaintLabel(TGPGraphics& graphics, TLayoutBereich* area, const TGPRectF& rect, const TGPRectF& region, int row,
                    int column, const TEtikettenInfo& geometry, int shapeType);

    // The content of the layout window: the area view of area (the second label kind's shape
    // when secondKind), or without an area the sheet view.
    void PaintPageContent(TGPGraphics& graphics, TLayoutBereich* area, bool secondKind,
                          const TSheetViewOptions& options, TSheetMediaSource* media = nullptr);
    // Every label position of the sheet as it prints.
    void PaintSheetView(TGPGraphics& graphics, const TSheetViewOptions& options, TSheetMediaSource* media = nullptr);
    // The first label for the preview picture: values instead of placeholders, painted as
    // printed, with the area's background fill.
    void PaintPreviewLabel(TGPGraphics& graphics);

private:
    // Sets the print time, the copies and the print date the placeholders show.
    void SetPrintValues();

    TLayoutBlatt& FSheet;
    TFieldPainter FFields;
    std::vector<TGPRectF> FDrawn; // on paper: where the labels of the page so far may have drawn
};
