#pragma once
// TDlgFeldRahmen ("Eigenschaften des Rahmen-Feldes:"): the property dialog of frame fields. Pages
// "Eigenschaften des Rahmens" (its help follows the active kind tab: 86 lines, 106 picture band,
// 171 symbols, 180 patterns), "Füllung des inneren Bereiches" (96) and "Lage + Größe des Feldes"
// (2, its margin labelled "Abstand des Rahmens zum Rand:", the frame's distance from the edge).
// The inner page control "PCRahmen" has one tab per frame kind; the active tab is the kind. The
// ornament kind (4) has no tab: its field opens on an empty page, and choosing a tab changes the
// kind.
//
// Contract (beyond the protocol of TFieldDialog):
//   - Line and pattern rows live in drawn grids with one header row: selecting a row shows its
//     values; adding appends a default row, inserting puts one at the selected row, removing takes
//     the selected one (the selection moves up only when it was the last), a dragged row is taken
//     out and put in again at the row it was dropped on and stays selected. "Linie entfernen" is
//     enabled only while two rows or more remain.
//   - The picture band kind (1) ticks and greys "Nur den inneren Bereich des Rahmens füllen" and
//     stores it on; the other kinds show the stored flag. The fit box is enabled only while the
//     picture panel is and the kind is not 2; the alignment lists only while the fit box is
//     enabled and ticked. Ticking the picture on for an empty picture opens the picture dialog.
//   - Loading points the texture chooser at the pool and stores the name it actually selected,
//     so a texture no longer in the pool loses its name (Verwerfen gives it back).
//   - Symbol graphics: the dialog keeps one picture per side (what its paint boxes show), loaded
//     from the field and kept across a switch of the source. See DlgFeldRahmenSymbol.cpp.
//   - Range errors say "Der eingegebene Wert muss".
#include "dialogs/common/FieldDialog.h"
#include "fields/frame/FeldRahmen.h"
#include "fields/frame/FrameElements.h"

#include <QByteArray>

#include <functional>

class QLabel;
class TCheckPageControl;
class TDataComboBox;
class TFloatInput;
class TFraFuellung3;
class TFrameGrid;
class TGPMusterBox;
class TIntInput;
class TMyCheckBox;
class TMyRadioButton;
class TPaintBox;
class QPushButton;
class TZanColorBox;
class TZanPanel;

class TDlgFeldRahmen : public TFieldDialog {
    Q_OBJECT
public:
    explicit TDlgFeldRahmen(QWidget* parent = nullptr);

    TFeldRahmen& Frame() const;
    // The row a button of the dialog adds: black, opaque, 0.2 mm, 0.4 mm distance, corner 0, 2 mm.
    static TRLinienInfo DefaultLineRow();
    // The pattern row the dialog adds: the new field's row in black.
    static TRMusterInfo DefaultPatternRow();
    // The corner kinds in the order of the corner list.
    static const int CornerOrder[CornerStyleCount];
    // The file chooser of the symbol graphics (tests replace it): title, folder, filter → a file
    // or "".
    static std::function<QString(const QString&, const QString&, const QString&)> ChooseGraphicFile;

    // --- line rows (grid row = row index + 1) ------------------------------------------------
    int SelectedLineRow() const { return FLineRow; }
    void SelectLineRow(int index);
    void AddLineRow();
    void InsertLineRow();
    void RemoveLineRow();
    // A grid row dragged from one grid row to another.
    void MoveLineRow(int fromGridRow, int toGridRow);
    void DrawLineCell(QPainter& painter, int col, int row, const QRect& rect, bool selected) const;

    // --- pattern rows --------------------------------------------------------------------------
    int SelectedPatternRow() const { return FPatternRow; }
    void SelectPatternRow(int index);
    void AddPatternRow();
    void InsertPatternRow();
    void RemovePatternRow();
    void MovePatternRow(int fromGridRow, int toGridRow);
    void DrawPatternCell(QPainter& painter, int col, int row, const QRect& rect, bool selected) const;

    // --- symbols -------------------------------------------------------------------------------
    const QByteArray& ShownGraphic(bool vertical) const { return vertical ? FMetaV : FMetaH; }
    // Loads a chosen file as the side's picture (as after the file dialog).
    void TakeGraphicFile(bool vertical, const QString& fileName);
    // Draws one entry of the size variation list.
    static void DrawVariationItem(QPainter& painter, const QRect& rect, int variation, const QColor& colour);

    TCheckPageControl* KindPages() const { return FPCRahmen; }
    TFrameGrid* LineGrid() const { return FDGLinien; }
    TFrameGrid* PatternGrid() const { return FDGMuster; }
    TDataComboBox* CornerList() const { return FCBLiEcken; }

protected:
    void LoadControls() override;
    void PreparePages() override;

private:
    void BuildKindPage();
    void BuildLineTab(QWidget* tab);
    void BuildPictureTab(QWidget* tab);
    void BuildSymbolTab(QWidget* tab);
    void BuildPatternTab(QWidget* tab);
    void BuildInnerPage();
    void KindChanged();
    void UpdateFillInnerBox();
    void PictureShowClicked();
    void PictureButtonClicked();
    void PictureFitClicked();
    void UpdatePicturePanel();
    void UpdatePictureFillControls();
    void RefreshLineGrid();
    void RefreshPatternGrid();
    void LoadSymbolControls();
    void UpdateSymbolSource();
    void UpdateGraphicPanels();
    void ChooseGraphic(bool vertical);
    void VerticalClicked();
    void SymbolCharClicked();
    void ShowSymbolChar();
    void PaintGraphic(QPainter& painter, bool vertical) const;
    void EditPatternClicked();
    void EditColoursClicked();
    TRLinienInfo& LineRow() const;
    TRMusterInfo& PatternRow() const;

    TControlBinder FLineBinder;
    TControlBinder FPatternBinder;
    TControlBinder FGraphicBinder;
    int FLineRow = 0;
    int FPatternRow = 0;
    QByteArray FMetaH, FMetaV;

    TCheckTabSheet* FTSRahmenInfos = nullptr;
    TCheckPageControl* FPCRahmen = nullptr;
    TFrameGrid* FDGLinien = nullptr;
    TDataComboBox* FCBLiEcken = nullptr;
    QPushButton* FBtnLREntfernen = nullptr;
    TZanColorBox* FCBBRaFarbe = nullptr;
    TGPMusterBox* FMBBRaMuster = nullptr;
    TFraFuellung3* FFraFuellung = nullptr;
    TMyCheckBox* FCBFuellInnen = nullptr;
    TMyCheckBox* FCBBildZeigen = nullptr;
    TZanPanel* FPnBild = nullptr;
    TMyCheckBox* FCBRahmenAnBild = nullptr;
    TZanPanel* FPnBildAusr = nullptr;
    TDataComboBox* FCBBildHAusr = nullptr;
    TDataComboBox* FCBBildVAusr = nullptr;

    TMyRadioButton* FRBSRZeichen = nullptr;
    TMyRadioButton* FRBSRGrafik = nullptr;
    TZanPanel* FPnSRZeichen = nullptr;
    TZanPanel* FPnSRGrafik = nullptr;
    QLabel* FTxtSRZeichen = nullptr;
    TPaintBox* FPBSRGrafikH = nullptr;
    TPaintBox* FPBSRGrafikV = nullptr;
    TZanPanel* FPnSRGrafikH = nullptr;
    TZanPanel* FPnSRGrafikV = nullptr;
    TFloatInput* FFISRBreiteH = nullptr;
    TFloatInput* FFISRHoeheH = nullptr;
    TFloatInput* FFISRBreiteV = nullptr;
    TFloatInput* FFISRHoeheV = nullptr;
    TMyCheckBox* FCBSRVertikal = nullptr;
    QPushButton* FBtnSRGrafikV = nullptr;
    TMyCheckBox* FCBSRSpiegeln = nullptr;
    TDataComboBox* FCBSRVarGroesse = nullptr;
    TZanPanel* FPnSRMinGroesse = nullptr;

    TFrameGrid* FDGMuster = nullptr;
    QPushButton* FBtnMREntfernen = nullptr;
};
