// Painting of labels, of the area view, of the sheet view and of the preview label.
#include "editor/print/LabelPainting.h"

#include "datasources/TWK_Seriendruck.h"
#include "document/DocumentState.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "document/SheetWalk.h"
#include "drawing/BilderBasis.h"
#include "platform/gdiplus/GpGraphics.h"
#include "text/AutoText.h"

#include <algorithm>

namespace {

// Source kind of pictures that come from serial-print data fields.
constexpr int PictureSourceSerial = 3;

// The background of the area view around the label.
constexpr ARGB AreaViewBackground = 0xFFF0F0F0;

// Whether two rectangles share more than an edge.
bool Overlapping(const TGPRectF& a, const TGPRectF& b)
{
    // The strict comparisons leave out touching edges: with a from 0 to 10 and b starting at 10,
    // 10 < 10 is false and the two do not overlap.
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

// Runs a clean-up when it goes out of scope, also while an exception passes.
template <class F>
class TFinally {
public:
    explicit TFinally(F f) : FF(std::move(f)) {}
    // Runs in a destructor, so an exception leaving the clean-up would end the program.
    ~TFinally() { FF(); }
    // A copy would run the clean-up a second time.
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F FF;
};

} // namespace

// Keeps a reference to the sheet, which must outlive the painter. An empty fields function is
// allowed: labels are then painted without fields.
TLabelPainter::TLabelPainter(TLayoutBlatt& sheet, TFieldPainter fields) : FSheet(sheet), FFields(std::move(fields))
{
}

void TLabelPainter::SetPrintValues()
{
    // Without a clock function the print time is 0.
    AutoTextPrintTime = AutoTextNow ? AutoTextNow() : 0;
    AutoTextCopies = FSheet.Copies;
    AutoTextPrintDate = FSheet.GetPrintDate();
}

void TLabelPainter::PaintLabel(TGPGraphics& g, TLayoutBereich* area, const TGPRectF& rect, const TGPRectF& region,
                               int row, int column, const TEtikettenInfo& geometry, int shapeType)
{
    // The white of the shape lies within the label grown by the bleed; the label's drawing too,
    // and its cut marks and lines within half their width around it.
    TGPRectF grown, ext;
    ComputeBleedRects(geometry, column, row, FSheet.Bleed, FSheet.Rotated, region, rect, grown, ext);
    // Asked before this label joins FDrawn, else it would overlap itself and its white would be
    // painted every time.
    const bool paper =
        !OnPaper || std::any_of(FDrawn.begin(), FDrawn.end(), [&](const TGPRectF& r) { return Overlapping(r, grown); });
    if (OnPaper) {
        // At least 1 on each side while marks or lines are drawn: with a line width of 0.5 a grown
        // label of 100 x 50 is recorded as 102 x 52.
        const float reach = CutMarks || CutLines ? std::max(CutLineWidth, 1.0f) : 0.0f;
        FDrawn.push_back(TGPRectF{grown.X - reach, grown.Y - reach, grown.Width + 2 * reach, grown.Height + 2 * reach});
    }
    geometry.PrepareLabelClip(g, shapeType, column, row, FSheet.Bleed, FSheet.Rotated, false, region, rect, grown,
                              paper);
    if (area) {
        // The working rectangle in the label's own coordinates: the label grown by the bleed.
        area->SetWorkRect(TGPRectF{grown.X - rect.X, grown.Y - rect.Y, grown.Width, grown.Height});
        const TGraphicsState state = g.Save();
        // The clean-up runs at the end of this block, so the cut marks and lines below are drawn
        // in page coordinates again, not in the label's.
        TFinally restore([&] {
            g.Restore(state);
            area->ResetRect();
        });
        g.TranslateTransform(rect.X, rect.Y);
        if (!DraftActive())
            area->PaintFill(g);
        if (FFields)
            FFields(g, area);
    }
    if (CutMarks)
        geometry.DrawCutMarks(g, shapeType, CutLineColor, CutLineWidth, rect);
    if (CutLines)
        geometry.DrawOutline(g, shapeType, CutLineColor, CutLineWidth, rect);
}

void TLabelPainter::PaintPageContent(TGPGraphics& g, TLayoutBereich* area, bool secondKind,
                                     const TSheetViewOptions& options, TSheetMediaSource* media)
{
    SetPrintValues();
    const TEtikettenBlatt& format = FSheet.Format();
    // A null area selects the sheet view; the area view below paints a single label at the origin,
    // without cut marks or lines.
    if (!area) {
        format.FillSheet(g, FSheet.IsLandscape());
        PaintSheetView(g, options, media);
        return;
    }
    g.Clear(AreaViewBackground);
    const TGraphicsState state = g.Save();
    TFinally restore([&] {
        area->ResetRect();
        g.Restore(state);
    });
    const TGPRectF label{0, 0, area->GetWidth(), area->GetHeight()};
    if (secondKind)
        format.FillAndClipLabel2(g, label);
    else
        format.FillAndClipLabel1(g, label);
    area->ApplyOffset();
    if (!DraftViewShown)
        area->PaintFill(g);
    if (FFields)
        FFields(g, area);
}

void TLabelPainter::PaintSheetView(TGPGraphics& g, const TSheetViewOptions& options, TSheetMediaSource* media)
{
    const TEtikettenBlatt& format = FSheet.Format();
    // These four members are not among the values put back below: they keep the sheet view's
    // settings after it returns.
    CutLineWidth = FSheet.CutLineWidth;
    CutLineColor = FSheet.CutLineColor;
    CutMarks = options.CutMarks;
    CutLines = options.CutLines;
    TGPRectF region1, region2;
    format.GetKindRects(FSheet.Rotated, region1, region2);

    // What the walk changes, to be put back at the end.
    TSeriendruckInfo* serial = options.FurtherRecords ? SeriendruckInfo : nullptr;
    const int serialPos = serial ? serial->CurrentPos() : 0;
    const auto counters = AutoTextCounters;
    // With -1 no medium is ever loaded, and the current cassette stays on all labels.
    const int shown = options.FurtherMedia && media ? media->ShownIndex() : -1;
    bool mediumChanged = false;
    const TGraphicsState state = g.Save();
    TFinally restore([&] {
        g.Restore(state);
        AutoTextCounters = counters;
        if (serial) {
            // The position goes back first, since the pictures are then reloaded for the current
            // record.
            serial->SetCurrentPos(serialPos);
            ReloadPicturesBySource(PictureSourceSerial);
        }
        // Loads the medium shown before, and only when the walk has loaded one.
        if (mediumChanged)
            media->Load(shown);
    });

    const TSheetLabelWalk walk(FSheet);
    // At least 1, because the countdown below tests for exactly 0; starting from 0 it would go to
    // -1 and the data would never advance.
    const int copies = std::max(1, FSheet.Copies);
    int copiesLeft = copies;
    int labelIndex = 0;
    int nextMedium = shown;
    auto chooseData = [&] {
        if (serial) {
            const int pos = serialPos + labelIndex;
            // Past the last filtered record the position is -1: starting at 5 with 8 records, the
            // first three records taken are 5, 6 and 7, and the next label gets -1.
            serial->SetCurrentPos(pos < serial->GetFilteredCount() ? pos : -1);
            ReloadPicturesBySource(PictureSourceSerial);
        }
        if (nextMedium >= 0) {
            media->Load(nextMedium);
            mediumChanged = true;
            // After the last medium nothing more is loaded, so unlike the records, the last
            // cassette stays on the labels that follow.
            nextMedium = nextMedium + 1 < media->Count() ? nextMedium + 1 : -1;
        }
    };
    auto paintKind = [&](const std::vector<TSheetLabel>& labels, TLayoutBereich* area, const TGPRectF& region,
                         const TEtikettenInfo& geometry) {
        for (const TSheetLabel& label : labels) {
            if (!label.Printable) {
                // The clip of the label painted before may still be set and would cut off the
                // cross.
                g.ResetClip();
                geometry.DrawCrossedLabel(g, format.Form, label.Rect);
                continue;
            }
            // True only for the first of a label's copies: with 3 copies, data is chosen at the
            // first, fourth and seventh printable label of the first kind.
            if (copiesLeft == copies)
                chooseData();
            PaintLabel(g, area, label.Rect, region, label.Row, label.Column, geometry, format.Form);
            if (--copiesLeft == 0) {
                ++labelIndex;
                AdvanceAutoTextCounters();
                copiesLeft = copies;
            }
        }
    };
    paintKind(walk.Kind1(), FSheet.GetBereich(0), region1, *format.Etikett1);
    if (!walk.Kind2().empty()) {
        // The labels of the second kind show the same records and cassettes from the start.
        nextMedium = shown;
        if (serial)
            serial->SetCurrentPos(serialPos);
        // The counters also start again from the values saved before the walk, so both kinds count
        // from the same start.
        AutoTextCounters = counters;
        labelIndex = 0;
        paintKind(walk.Kind2(), FSheet.GetBereich(1), region2, *format.Etikett2);
    }
}

void TLabelPainter::PaintPreviewLabel(TGPGraphics& g)
{
    SetPrintValues();
    TSeriendruckInfo* serial = SeriendruckInfo;
    const bool showNames = serial && serial->ShowFieldNames;
    const bool printing = PrintingActive;
    if (serial)
        serial->ShowFieldNames = false;
    // The old flag and the field-name setting were read above, before being changed, so the
    // clean-up can put back what the window had.
    PrintingActive = true;
    TLayoutBereich* area = FSheet.GetBereich(0);
    const TGraphicsState state = g.Save();
    TFinally restore([&] {
        // The clean-up also runs on the early return below, where there is no area.
        if (area)
            area->ResetRect();
        g.Restore(state);
        PrintingActive = printing;
        if (serial)
            serial->ShowFieldNames = showNames;
    });
    if (!area)
        return;
    area->ApplyOffset();
    FSheet.Format().FillAndClipLabel1(g, TGPRectF{0, 0, area->GetWidth(), area->GetHeight()});
    // The draft view is not asked here, unlike in the other views, so the picture has its
    // background fill even while the window shows a draft.
    area->PaintFill(g);
    if (FFields)
        FFields(g, area);
}
