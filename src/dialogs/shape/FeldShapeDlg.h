#pragma once
// TDlgFeldShape ("Eigenschaften des Shapefeldes:", help 88): the property dialog of shape fields.
// Pages: "Äußere Form" (42: the outline grid of the 411 shapes and the adjustment frame),
// "Text + Schrift" (44), "Textformatierung" (62), "Schrifteffekte" (none), "Rahmen + Füllung"
// (88), "Formschatten" (255), "Lage + Größe des Feldes" (2, with the text margin).
//
// Contract (beyond TFieldDialog and TTextFormDialog):
//   - The outline grid is filled once per dialog: on its first load ColCount becomes the grid's
//     client width div 40, the thumbnails store hands over the shape numbers in display order and
//     NoSelectionValue becomes 0 (which marks the grid filled). Each load selects the field's
//     shape without an event.
//   - Choosing a cell (not while loading) sets the field's shape (TFeldShape::SetShapeKind; the
//     shape object and so its adjustment values stay), shows the adjustment frame for the new
//     shape's kind (kind 0: "Anpassungen:" disabled and the frame hidden) and reports the change.
//     With ShapeAuthoringMode on, the outline group's caption names the shape.
//   - A cell draws the shape's 32 x 32 thumbnail stretched into the cell's inner rectangle.
//   - The frame line frame also rebuilds the field's paths (SizeChanged) before the text cache is
//     reset. The text formatting frame offers the options 0x1E0.
#include "dialogs/common/TextFormDialog.h"

class TBitmapGrid;
class TFeldShape;
class TFraShape;
class TZanGroupBox;

class TDlgFeldShape : public TTextFormDialog {
    Q_OBJECT
public:
    static constexpr int TextInfoOptions = 0x1E0;
    // The program runs in the shape-authoring mode (its developer aids).
    static inline bool ShapeAuthoringMode = false;

    explicit TDlgFeldShape(QWidget* parent = nullptr);

    TFeldShape& ShapeField() const;
    TBitmapGrid* OuterFormGrid() const { return FBGOuterForm; }
    TFraShape* ShapeFrame() const { return FFraOFShape; }
    TZanGroupBox* AdjustmentGroup() const { return FGBOFAnpassungen; }
    TZanGroupBox* OuterFormGroup() const { return FGBOuterForm; }

    void UpdateAdjustments();

protected:
    void LoadControls() override;
    void OutlineChanged() override;

private:
    void FillGrid();
    void OuterFormSelected(int value);

    TZanGroupBox* FGBOuterForm = nullptr;
    TBitmapGrid* FBGOuterForm = nullptr;
    TZanGroupBox* FGBOFAnpassungen = nullptr;
    TFraShape* FFraOFShape = nullptr;
};
