#pragma once
// What fields need of the window they are edited on, and of their node in the field inspector
// tree. The editor implements both (its page view and the inspector's tree view); the document
// model knows them only through these interfaces, so that it needs no widget and tests can use
// fakes.
//
// Sheet units are the units of the document geometry: tenths of a millimetre in every view of
// this program (UnitsPerMM 10). The page view maps them to its pixels by its zoom and scroll
// position. Selection marks and edit outlines are drawn with exclusive-or raster operations on
// the view's back buffer (a raster image): drawing the same thing twice restores the pixels.
#include "platform/gdiplus/GpTypes.h"

#include <QString>

class QPainter;
class TFeldBasis;

class TLayoutView {
public:
    virtual ~TLayoutView() = default;

    // Asks for a repaint of a rectangle in sheet units; the view converts it to its pixels and
    // adds the room the selection marks take around it.
    virtual void InvalidateSheetRect(const TGPRectF& rect) = 0;
    // The same grown by the pixels given instead of the room of the marks: what a drawn mark
    // itself covers. A view without it repaints the room of the marks.
    virtual void InvalidateSheetRectBy(const TGPRectF& rect, int pixels)
    {
        (void)pixels;
        InvalidateSheetRect(rect);
    }
    // A painter on the view's back buffer (a raster image) in the sheet mapping: one logical
    // unit is one sheet unit, the painter's transform maps them to pixels (no rotation). Answers
    // none when nothing can be drawn now; every painter answered must be given back with
    // EndPageMapping, which also brings what was drawn to the screen.
    virtual QPainter* BeginPageMapping() = 0;
    virtual void EndPageMapping() = 0;
    // Pixels per millimetre at the current zoom (the text editors' handle tolerance divides by it).
    virtual double ZoomedPixelsPerMM() const = 0;
    // Sheet units per millimetre.
    virtual int UnitsPerMM() const = 0;
};

// Brackets BeginPageMapping and EndPageMapping; Painter() is none when the view gave none.
class TPageMapping {
public:
    explicit TPageMapping(TLayoutView* view) : FView(view), FPainter(view ? view->BeginPageMapping() : nullptr) {}
    ~TPageMapping()
    {
        if (FPainter)
            FView->EndPageMapping();
    }
    TPageMapping(const TPageMapping&) = delete;
    TPageMapping& operator=(const TPageMapping&) = delete;
    QPainter* Painter() const { return FPainter; }

private:
    TLayoutView* FView;
    QPainter* FPainter;
};

// A field's node in the field inspector tree. The tree owns its nodes; a field only refers to
// its node, and the tree's owner clears that reference (TFeldBasis::SetTreeNode(nullptr))
// before it deletes the node.
class TFeldTreeNode {
public:
    virtual ~TFeldTreeNode() = default;
    virtual void SetText(const QString& text) = 0;
    virtual void SetData(TFeldBasis* field) = 0;
    virtual void SetImageIndex(int index) = 0;
    virtual void SetSelected(bool selected) = 0;
};
