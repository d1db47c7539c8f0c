#pragma once
// TFraFuellung3: the compact fill frame of the field dialogs and the label area dialog: the check
// panel "Füllung:" switches the fill on or off, the preview shows the fill, and the button in its
// corner (or a double click on the preview) opens the pattern fill designer on it.
//
// Contract:
//   - SetFill binds a fill (or none) without owning it, with a flag byte and an area that are
//     only kept and passed on (the area to the designer). The check panel shows the fill's
//     Active flag, unchecked without a fill; nothing is written and OnFillChange does not fire.
//   - SetOwnedFill binds a private copy that the frame owns: StoreFillInArea hands it over to the
//     area (replacing the area's fill), FreeFill frees it. Both clear the binding.
//   - Checking or unchecking the panel writes only the fill's Active flag (base fill, second
//     fill, pattern and structure stay) and reports the change. Without a bound fill it does
//     nothing.
//   - The designer edits the bound fill; only its "Übernehmen" reports a change.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QBoxLayout;
class TFillInfo;
class TImgSpeedBtn;
class TLayoutBereich;
class TPaintBox;
class TZanCheckPanel;

// The fill preview as the frame shows it, also for dialogs that place a fill beside other controls:
// the paint box PBPreview (at least 120 × 60, added to the layout with stretch 1) paints fill()
// (none: the empty preview) and has the designer button BtnFuellung in its top left corner; the
// button and a double click on the preview call edit.
struct TFillPreview {
    TPaintBox* Preview;
    TImgSpeedBtn* Button;
};
TFillPreview AddFillPreview(QWidget* parent, QBoxLayout* layout, std::function<const TFillInfo*()> fill,
                            std::function<void()> edit);

class TFraFuellung3 : public QWidget {
    Q_OBJECT
public:
    explicit TFraFuellung3(QWidget* parent = nullptr);
    ~TFraFuellung3() override;

    void SetFill(TFillInfo* fill, std::uint8_t flag = 1, TLayoutBereich* area = nullptr);
    void SetOwnedFill(std::unique_ptr<TFillInfo> fill, std::uint8_t flag = 1, TLayoutBereich* area = nullptr);
    // Repaints the preview and reports the change.
    void Changed();
    // The frame and its check panel together.
    void SetEnabled(bool value);
    // The area's fill becomes the bound private copy (SetOwnedFill); a fill the frame does not
    // own is copied into the area instead. Nothing without a bound fill.
    void StoreFillInArea(TLayoutBereich& area);
    // Frees the private copy and clears the binding.
    void FreeFill();

    TFillInfo* Fill() const { return FFill; }
    std::uint8_t Flag() const { return FFlag; }
    TLayoutBereich* Area() const { return FArea; }

    // Called after every change (sender: the frame).
    std::function<void(TFraFuellung3* sender)> OnFillChange;

    // The handlers a user reaches (also called by tests).
    void CPFuellungChecked();
    void BtnFuellungClick();

    TZanCheckPanel* CheckPanel() const { return FCPFuellung; }
    TPaintBox* Preview() const { return FPBPreview; }
    TImgSpeedBtn* DesignerButton() const { return FBtnFuellung; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowFill();

    TFillInfo* FFill = nullptr;
    std::unique_ptr<TFillInfo> FOwned;
    std::uint8_t FFlag = 1;
    TLayoutBereich* FArea = nullptr;
    bool FLoading = false;

    TZanCheckPanel* FCPFuellung;
    TPaintBox* FPBPreview;
    TImgSpeedBtn* FBtnFuellung;
};
