#pragma once
// TDlgRahmenMuster ("Rahmen-Muster bearbeiten ..."): edits the pattern of one pattern row on a copy
// of it: the type (directions of the two bumps), the pattern length and its dynamic stretching,
// the lengths of the segments A to H in percent of the pattern length (I is the rest), the
// heights above and below the middle line, and the shapes "A" to "K" of the flanks B, D, F and H.
// Help context 174.
//
// Contract:
//   - Execute copies the row back only when the editor is left with "&Übernehmen" (6).
//   - A to H: a new value is taken only while it and the other seven add up to more than 5 and at
//     most 100 (I stays 0 to 94); otherwise the input keeps its value, without a message. The
//     label of I shows 100 minus their sum.
//   - The diagram shows nine columns 48 pixels apart, the three levels in blue, the column lines
//     in red and the profile of the current type and flank shapes in black; the inputs stand
//     above their columns, the flank lists below theirs, the height inputs at the right ends of
//     the top and bottom lines.
//   - The sample is a 60 × 10 mm canvas at 150 dots per inch with the row in the band from 1 to
//     9 mm, stretched into its box.
#include "base/ModalForm.h"
#include "dialogs/common/PageBuilder.h"
#include "fields/frame/FeldRahmen.h"

#include <array>

class QLabel;
class TDataComboBox;
class TFloatInput;
class TIntInput;
class TMyCheckBox;
class TPaintBox;

// The direction of the first and the second bump of a pattern type: -1 up, +1 down.
int BumpDirection(int type, int bump);

class TDlgRahmenMuster : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgRahmenMuster(const TRMusterInfo& row, QWidget* parent = nullptr);
    static bool Execute(TRMusterInfo& row);

    const TRMusterInfo& Row() const { return FRow; }
    TIntInput* SegmentInput(int segment) const { return FSegments[std::size_t(segment)]; }
    QLabel* RestLabel() const { return FTxt1I; }
    // Whether the segment may take the value (the sum rule).
    bool SegmentAllowed(int segment, int value) const;

    // The zigzag of a type in the item rectangle; the shape of a flank (0 B, 1 D, 2 F, 3 H) in its
    // direction under the type.
    static void DrawTypeItem(QPainter& painter, const QRect& rect, int type, const QColor& colour);
    static void DrawFlankItem(QPainter& painter, const QRect& rect, int type, int flank, int shape,
                              const QColor& colour);
    void PaintDiagram(QPainter& painter, const QSize& size) const;
    void PaintSample(QPainter& painter, const QSize& size) const;

private:
    void Load();
    void SegmentChanged(int segment, TIntInput* input);
    void UpdateRest();
    void Repaint(bool diagram);

    TRMusterInfo FRow;
    TControlBinder FBinder;
    TDataComboBox* FDBType = nullptr;
    std::array<TIntInput*, 8> FSegments{};
    std::array<TDataComboBox*, 4> FFlanks{};
    QLabel* FTxt1I = nullptr;
    QWidget* FDiagram = nullptr;
    TPaintBox* FPaintBox1 = nullptr;
};
