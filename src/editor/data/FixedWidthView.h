#pragma once
// The fixed-width view of the text import wizard: the file's lines in a monospaced font under a
// character ruler, with the column breaks as red lines topped by small triangles.
//
// Contract:
//   - A break is a 0-based character offset (> 0) at which a new column begins; the list stays
//     sorted and free of duplicates.
//   - The mouse works on character boundaries: p = first visible column + (x + half a cell) /
//     cell width. A press on a break starts dragging it (strictly between its neighbours, or 0
//     and no limit), a press elsewhere inserts a break at p, the release stores the dragged break
//     at its new place; a double click on a break deletes it. The dragged break is drawn as a
//     normal line where it is.
//   - SetFirstColumn and SetFirstLine scroll (the wizard's scroll bars call them).
#include <QStringList>
#include <QWidget>

#include <vector>

class TFixedWidthView : public QWidget {
    Q_OBJECT
public:
    explicit TFixedWidthView(QWidget* parent = nullptr);

    void SetLines(const QStringList* lines);
    const std::vector<int>& Breaks() const { return FBreaks; }
    void SetBreaks(std::vector<int> breaks);
    QSize CellSize() const { return FCell; }
    int FirstColumn() const { return FFirstColumn; }
    int FirstLine() const { return FFirstLine; }
    void SetFirstColumn(int column);
    void SetFirstLine(int line);
    // The character boundary at x.
    int BoundaryAt(int x) const;
    // The x of a break's line.
    int XOfOffset(int offset) const;
    // The top of the text area.
    static constexpr int TextTop = 25;

Q_SIGNALS:
    void BreaksChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const QStringList* FLines = nullptr;
    std::vector<int> FBreaks;
    QFont FTextFont;
    QFont FRulerFont;
    QSize FCell;
    int FFirstColumn = 0;
    int FFirstLine = 0;
    // Dragging: the index of the break, its position now and its bounds (exclusive; -1 none).
    int FDragIndex = -1;
    int FDragPos = 0;
    int FDragLow = 0;
    int FDragHigh = -1;
    // The press before a double click hit this break (-1 none).
    int FPressedBreak = -1;
};
