#pragma once
// A scroll bar with a proportional thumb whose position never runs past the last full page.
//
// The bar has the range Min .. Max and a page of PageSize; the thumb covers the page, so the
// highest position is Max - PageSize + 1 (0 when Max lies below the page). Every scroll action
// of the user and every SetPosition runs the scroll handling: the position is limited that way,
// then OnScroll is raised with the action's code and the position, which the handler may change
// before the bar takes it. A click, a key or the end of a thumb drag is followed by scEndScroll;
// dragging the thumb reports scTrack, its release scPosition. A page click moves by
// LargeChange, an arrow by SmallChange.
//
// The bar takes the input focus only while Focus is set.
#include "controls/ZoomTrackBar.h"

#include <QScrollBar>

#include <functional>

class TScrollBar95 : public QScrollBar {
    Q_OBJECT
public:
    explicit TScrollBar95(Qt::Orientation orientation, QWidget* parent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int PageSize() const { return FPageSize; }
    int Position() const { return FPosition; }
    int SmallChange() const { return FSmallChange; }
    int LargeChange() const { return FLargeChange; }
    // The highest position the scroll handling allows.
    int LastPosition() const;

    // Stores the page; a position beyond the new last position moves back to it.
    void SetPageSize(int value);
    // Only when it changes: a position beyond Max - PageSize + 1 first moves back, then the
    // maximum is stored.
    void SetMax(int value);
    void SetMin(int value);
    // Not below Min; runs the scroll handling with scPosition, then takes the position.
    void SetPosition(int value);
    void SetSmallChange(int value);
    void SetLargeChange(int value);
    bool Focus() const { return FFocus; }
    void SetFocus(bool value);

    // Runs the scroll handling for a code at a wanted position and takes the result.
    void Scroll(TScrollCode code, int position);

    // (sender, code, position): the handler may change the position.
    TScrollEvent OnScroll;

private:
    void Apply();
    void ActionTriggered(int action);

    int FMin = 0;
    int FMax = 100;
    int FPageSize = 0;
    int FPosition = 0;
    int FSmallChange = 1;
    int FLargeChange = 1;
    bool FFocus = false;
    bool FApplying = false;
    bool FDragging = false;
};
