#pragma once
// The label sheet editor: the modal dialog in which a label sheet format (TEtikettenBlatt) is
// defined or changed - paper, orientation, shape type, the grid of one or two label kinds,
// stagger, the inner circle of CD labels and the finger hole of folder spines - with a preview
// that shows the labels and, for the input that has the focus, its dimension arrow, and a test
// print of the label outlines.
//
// Contract:
//   - ExecuteSheetEditor edits the sheet in place and answers true only when the dialog closed
//     with "&Übernehmen" after at least one edit; the sheet is then written from the controls
//     (lengths in whole tenths of a millimetre, the height of round and CD labels equal to their
//     width). Any other close leaves the sheet untouched.
//   - The sheet is read into the controls once, when the dialog is made; an edit only changes
//     the controls until "&Übernehmen".
//   - An input outside its range says "Fehlerhafter Wert!" with its bounds and keeps the focus;
//     the inner circle corrects itself into its range.
//   - The test print always ends its job, also when drawing or the printer fails; the error is
//     then shown through the program's error report.
//   - The controls carry the component names of the form as object names (FIHoehe1, FRBFormEndlos,
//     FBtnTestdruck, ...), so that the dialog can be driven by name.
#include "base/ModalForm.h"
#include "editor/sheets/EtikettenLayoutDraw.h"

#include <QHash>

class QLabel;
class QStackedWidget;
class TCustomInput;
class TDataComboBox;
class TEtikettenBlatt;
class TFloatInput;
class TImgButton;
class TIntInput;
class TMyCheckBox;
class TMyComboBox;
class TMyRadioButton;
class TMyRadioGroup;
class TSheetPreview;
class TZanGroupBox;
class TZanPanel;

class TDlgEtikettenLayout : public TModalForm {
    Q_OBJECT
public:
    TDlgEtikettenLayout(TEtikettenBlatt& sheet, bool isNew, bool maintenance, QWidget* parent = nullptr);
    ~TDlgEtikettenLayout() override;

    // The dialog state.
    bool Changed() const { return FChanged; }
    int ShapeType() const { return FShapeType; }
    bool ContinuousMode() const { return FContinuous; }
    int ActiveDimension() const { return FActiveDimension; }
    // The sheet as the controls describe it now (what the preview and the test print draw).
    TEditorGeometry Geometry() const;
    TSheetPreview* Preview() const { return FPreview; }

    // The sheet into the controls, and the controls into the sheet.
    void SheetToControls();
    void ControlsToSheet();

    // The work of the paper buttons and of the assisting buttons (each counts as an edit).
    void PaperChosen(int paperKind);
    void AutoSize();
    void CentreLabels();
    void CentreStaggerX();
    void CentreStaggerY();
    void CentreFingerHole();
    // "&Testdruck": the label outlines on the current printer.
    void TestPrint();
    // "&Übernehmen": commits the input being edited; closes with OK after edits, else as
    // cancelled.
    void Apply();

private:
    void BuildControls(bool maintenance);
    QWidget* BuildPageGroup();
    QWidget* BuildLabelGroup(bool maintenance);
    QWidget* BuildSpecialPanel();
    QWidget* BuildSecondGroup();
    TFloatInput* NewFloat(const char* name, double min, double max, int precision, int tag);
    TIntInput* NewInt(const char* name, int min, int max);
    void WatchInput(TCustomInput* input, int tag);
    void InputChanged(TCustomInput* input);
    void ShapeChosen();
    void UpdateShapeControls();
    void UpdateAutoSizeButton();
    void FillShapeList();
    void SetContinuous(bool on);
    void ComputeContinuousWidth();
    void ComputeContinuousHeight();
    void UpdatePreviewSize();
    void HeightChanged();
    void Edited();
    void Redraw();
    double LabelHeight() const;
    double LayoutPageWidth() const;
    double LayoutPageHeight() const;
    void RememberValues();

    TEtikettenBlatt& FBlatt;
    bool FLoading = false;
    int FShapeType = 0;
    bool FContinuous = false;
    bool FChanged = false;
    int FActiveDimension = 0;
    QHash<TCustomInput*, int> FTags;
    QHash<TCustomInput*, double> FLastValues;

    TDataComboBox* FCBEtikettenTyp = nullptr;
    TMyRadioButton* FRBFormFrei = nullptr;
    TMyRadioButton* FRBFormDinA4 = nullptr;
    TMyRadioButton* FRBFormDinA5 = nullptr;
    TMyRadioButton* FRBFormEndlos = nullptr;
    TFloatInput* FISeitenHoehe = nullptr;
    TFloatInput* FISeitenBreite = nullptr;
    TMyRadioGroup* FRGOrientierung = nullptr;
    TZanGroupBox* FGBEtiketten = nullptr;
    QLabel* FLHoehe1 = nullptr;
    QLabel* FLBreite1 = nullptr;
    TFloatInput* FIHoehe1 = nullptr;
    TFloatInput* FIBreite1 = nullptr;
    TFloatInput* FIRandLinks1 = nullptr;
    TFloatInput* FIRandOben1 = nullptr;
    TIntInput* FIISpalten1 = nullptr;
    TFloatInput* FISpAbst1 = nullptr;
    TIntInput* FIIReihen1 = nullptr;
    TFloatInput* FIReiAbst1 = nullptr;
    QStackedWidget* FPCSpecial = nullptr;
    QWidget* FPageRundeEti = nullptr;
    QWidget* FPageOrdnerEti = nullptr;
    QWidget* FInnenKreisCaption = nullptr;
    TFloatInput* FIInnenKreis = nullptr;
    QLabel* FLVersatz = nullptr;
    TMyComboBox* FCBVersatz = nullptr;
    TZanPanel* FPnVersatz = nullptr;
    TFloatInput* FIVersRandL = nullptr;
    TFloatInput* FIVersRandO = nullptr;
    TMyCheckBox* FCBVersWeniger = nullptr;
    TFloatInput* FIGriffLoch = nullptr;
    TZanGroupBox* FGBEtikett2 = nullptr;
    TFloatInput* FIHoehe2 = nullptr;
    TFloatInput* FIBreite2 = nullptr;
    TFloatInput* FIRandLinks2 = nullptr;
    TFloatInput* FIRandOben2 = nullptr;
    TIntInput* FIISpalten2 = nullptr;
    TFloatInput* FISpAbst2 = nullptr;
    TIntInput* FIIReihen2 = nullptr;
    TFloatInput* FIReiAbst2 = nullptr;
    TMyCheckBox* FCBStdEtikett = nullptr;
    TImgButton* FBtnAutoGroesse = nullptr;
    TImgButton* FBtnZentrieren = nullptr;
    TImgButton* FBtnTestdruck = nullptr;
    TImgButton* FBtnUebernehmen = nullptr;
    TImgButton* FBtnVerwerfen = nullptr;
    TSheetPreview* FPreview = nullptr;
};

// Runs the editor on the sheet (see the contract); maintenance shows "Standard-Etikett" and
// "Zentrieren".
bool ExecuteSheetEditor(TEtikettenBlatt& sheet, bool isNew, bool maintenance, QWidget* parent = nullptr);
