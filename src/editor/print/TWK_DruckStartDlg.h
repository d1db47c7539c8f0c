#pragma once
// The start dialog "Drucken ...": the sheet drawn at one pixel per millimetre with its labels
// numbered in print order; a click on a label chooses where printing starts, a double click
// closes the dialog with that choice.
//
// Contract:
//   - The labels of kind 1 are numbered from 1 in the order of the print walk on the unturned
//     sheet; the labels of kind 2 get a second numbering, row-major. The chosen index (0-based)
//     is the start position of the print job; a click is looked up in the kind 1 list first.
//   - Labels before the chosen one are drawn silver with a grey number, the chosen one white
//     with a red number, the others white with a black number. Rectangles for the rectangular
//     shapes, ellipses for round, oval and CD labels.
//   - A format with a single label of kind 1 needs no choice: Execute answers true with 0 at once.
#include <QDialog>
#include <QPainterPath>

#include <vector>

class TEtikettenBlatt;

// One numbered label of the start dialog, in millimetres on the drawn sheet.
struct TStartLabelRegion {
    QPainterPath Shape;
    QRectF Bounds;
    int Number = 0; // from 1
};

// The numbered labels of both kinds (kind 2 empty for one label kind), at whole millimetres and
// one pixel smaller than the label.
void BuildStartLabelRegions(const TEtikettenBlatt& format, std::vector<TStartLabelRegion>& kind1,
                            std::vector<TStartLabelRegion>& kind2);

class TStartSheetView;

class TDlgDruckStart : public QDialog {
    Q_OBJECT
public:
    TDlgDruckStart(const TEtikettenBlatt& format, int start, QWidget* parent = nullptr);

    // The choice for the format; true with the chosen start position (0-based) on OK.
    static bool Execute(const TEtikettenBlatt& format, int& start, QWidget* parent = nullptr);
    // Called with the dialog just before it is shown (tests drive it through this).
    static std::function<void(TDlgDruckStart&)> OnShow;

    int Chosen() const;
    // The sheet view: its regions, where the sheet is drawn in it, and the index at a point of it
    // (-1 outside every label).
    TStartSheetView* View() const { return FView; }

private:
    TStartSheetView* FView;
};

class TStartSheetView : public QWidget {
    Q_OBJECT
public:
    TStartSheetView(const TEtikettenBlatt& format, int chosen, QWidget* parent = nullptr);

    int Chosen() const { return FChosen; }
    void SetChosen(int index);
    // The top-left corner of the sheet in the view.
    QPoint SheetOrigin() const;
    QSize SheetSize() const { return FSheetSize; }
    // The index of the label at a point of the view; -1 when none.
    int IndexAt(QPoint at) const;
    const std::vector<TStartLabelRegion>& Kind1() const { return FKind1; }
    const std::vector<TStartLabelRegion>& Kind2() const { return FKind2; }

Q_SIGNALS:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::vector<TStartLabelRegion> FKind1;
    std::vector<TStartLabelRegion> FKind2;
    QSize FSheetSize;
    int FChosen = 0;
};
