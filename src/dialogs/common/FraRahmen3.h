#pragma once
// TFraRahmen3: the frame line frame of the field dialogs. It edits whether a field's outline is
// drawn and the stroke (TLineInfo) it is given: thickness, dash style, dash cap, line position,
// the fill of the dashes ("Linienfüllung"), the fill of the gaps between them ("Inverse
// Füllung") and overlaid lines ("Überlagerte Linien", one TFraMultiLine row per stripe).
//
// Contract:
//   - LoadLine(outline, line) shows both with the loading flag set: nothing is written into the
//     line and OnChange does not fire. The texture choosers show the fill's texture, or their
//     first entry when the pool does not hold it; the fill takes a texture only when the user
//     chooses one or chooses the texture kind.
//   - Every user change is written straight into the line it was given (width = mm × 10, dash
//     style 0..16, dash cap 0 flat / 3 triangle / 2 round, position 0 centred / 1 inside / 2
//     outside, each fill's on flag, kind 2 gradient / 3 texture / 4 hatch and the chosen kind's
//     settings, the compound flag and the stripes) and followed by OnChange. The outline switch
//     stays in the frame (Outline()); OnChange follows its changes too.
//   - "Inverse Füllung" shows only for a dash style other than 0; when it disappears while shown,
//     "Linienfüllung" becomes the active page. Its gradient, texture, hatch and colours are
//     written like those of the line fill.
//   - Stripe rows: deleting, moving and adding rebind every row to the stripe of its index; the
//     last stripe cannot be deleted; a row is never freed inside its own button's click.
//   - Thicknesses outside 0.1 .. 20.0 mm are refused by the input ("Fehlerhafter Wert!").
#include "dialogs/common/DialogTools.h"

#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class TCheckPageControl;
class TCheckTabSheet;
class TColorBlend;
class TCustomSpeedBtn;
class TDataComboBox;
class TFillLine;
class TFloatInput;
class TFraMultiLine;
class TGPHatchStyleBox;
class TGPMusterBox;
class TImgButton;
class TLineInfo;
class TMyRadioButton;
class TZanCheckPanel;
class TZanColorBox;
class TZanPanel;

class TFraRahmen3 : public QWidget {
    Q_OBJECT
public:
    explicit TFraRahmen3(QWidget* parent = nullptr);
    ~TFraRahmen3() override;

    void LoadLine(bool outline, TLineInfo& line);
    bool Outline() const { return FOutline; }
    TLineInfo* Line() const { return FLine; }
    bool Loading() const { return FLoading.IsSet(); }

    std::function<void()> OnChange;

    // Draws an item of the dash style list: white (the highlight when selected), and a line 4
    // units wide in the style, black (the highlight text colour when selected), from (left + 2,
    // mid - 2) to (right - 2, mid - 2).
    void DrawDashItem(QPainter& painter, int style, const QRect& rect, bool selected) const;

    // The controls of one of the two fill pages.
    struct TFillPage {
        TCheckTabSheet* Page = nullptr;
        TMyRadioButton* RBVerlauf = nullptr;
        TColorBlend* Verlauf = nullptr;
        TMyRadioButton* RBMuster = nullptr;
        TGPMusterBox* Muster = nullptr;
        TMyRadioButton* RBSchraffur = nullptr;
        TZanPanel* PnSchraffur = nullptr;
        TGPHatchStyleBox* Schraffur = nullptr;
        TZanColorBox* VGFarbe = nullptr;
        TZanColorBox* HGFarbe = nullptr;
    };
    const TFillPage& LineFillPage() const { return FLinePage; }
    const TFillPage& GapFillPage() const { return FGapPage; }

    TZanCheckPanel* OutlinePanel() const { return FCPRahmen; }
    TFloatInput* WidthInput() const { return FFIDicke; }
    TDataComboBox* DashStyleList() const { return FCBDashStyle; }
    TCustomSpeedBtn* DashCapButton(int cap) const;
    TCustomSpeedBtn* LinePosButton(int position) const;
    TCheckPageControl* FillPages() const { return FCPCRahmen; }
    TCheckTabSheet* StripePage() const { return FTSMultiLines; }
    const std::vector<TFraMultiLine*>& Rows() const { return FRows; }
    TImgButton* AddStripeButton() const { return FImgButton1; }

private:
    void BuildControls();
    void BuildFillPage(TFillPage& page, bool gap);
    TFillLine& FillOf(const TFillPage& page) const;
    void LoadFill(TFillPage& page, TFillLine& fill);
    // The enabling of a fill page by its check and radio; outside loading also the writes of
    // the on flag and the kind.
    void FillPageClicked(TFillPage& page);
    void EnableFillPage(const TFillPage& page);
    void ShowGapPage(bool show);
    // The enabling rules inside the outline panel (after it was enabled as a whole).
    void ApplyInnerEnabling();
    void Write(const std::function<void()>& write);

    void DropRow(TFraMultiLine* row);
    void RebuildRows();
    void CreateRow(int index);
    void ReloadRows();
    void DeleteRow(int index);
    void ExchangeRows(int a, int b);
    void AddRow();

    TLineInfo* FLine = nullptr;
    bool FOutline = false;
    double FShownWidth = 0;
    TLoadingFlag FLoading;
    std::vector<TFraMultiLine*> FRows;

    TZanCheckPanel* FCPRahmen;
    TFloatInput* FFIDicke;
    TDataComboBox* FCBDashStyle;
    TZanPanel* FPnDashCaps;
    std::vector<TCustomSpeedBtn*> FCapButtons;
    TZanPanel* FPnLinePos;
    std::vector<TCustomSpeedBtn*> FPosButtons;
    TCheckPageControl* FCPCRahmen;
    TFillPage FLinePage;
    TFillPage FGapPage;
    TCheckTabSheet* FTSMultiLines;
    QScrollArea* FSBMultiLines;
    QWidget* FRowHost;
    TImgButton* FImgButton1;
};
