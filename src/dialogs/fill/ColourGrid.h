#pragma once
// The colour list grid of the element fill pop-up and of the threads page: one column per colour
// under a header "1.", "2.", …, each cell framed in the highlight colour (the current column) or
// the grid colour, a white frame inside that and the colour over a chequer board.
//
// Contract:
//   - SetColours shows the list with the cursor on current (kept within the list) and sends no
//     signal; an empty list leaves no column and no cursor.
//   - Dragging a header section reports ColumnDragged(from, to) once; the header itself goes back
//     to its natural order first, so the owner moves the colour and shows the list anew.
//   - AdjustRows: the colour row is 32 pixels high, less the height of the horizontal scroll bar
//     while not all columns fit.
#include "drawing/ColorStuff.h"

#include <QTableWidget>

class TColourGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int HeaderHeight = 16;
    static constexpr int ColourRowHeight = 32;
    static constexpr int ColumnWidth = 36;

    explicit TColourGrid(QWidget* parent = nullptr);

    void SetColours(const TGPColors& colours, int current);
    // The colour a cell shows.
    ARGB ColourAt(int column) const;
    void AdjustRows();

Q_SIGNALS:
    void ColumnDragged(int from, int to);

private:
    bool FMoving = false;
};
