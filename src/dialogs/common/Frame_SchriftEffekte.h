#pragma once
// TFraSchriftEffekte: the font effects frame of the text, form and shape field dialogs (page
// "Schrifteffekte"). Five pages edit one text effects record (TSchriftInfo) in place: "Effekte"
// (shadow, relief, engraving, extrusion, glow), "Umrisslinien" (outlines of the letters),
// "Füllung" (how the letters are filled), "Texthintergrund" (a background behind the text) and
// "Tanzende Zeichen" (characters rotated and moved one by one).
//
// Contract:
//   - Load(info) shows every value with the loading flag set (nothing written, nothing fired),
//     selects entry 0 of each list editor and applies every enabling rule.
//   - Every user change writes straight into the record and fires OnChange, except the brightness
//     class and "Graustufen erlaubt" of the two colour lists, which only steer the random colours
//     (stored at once; OnEditing, no OnChange, so that the apply buttons come on). Typing into a number input fires
//     OnEditing.
//   - Conversions: widths in millimetres with one decimal, stored × 10 (tenths of a millimetre);
//     the background sizes in percent, stored ÷ 100 (fractions of the font size); "Harter Rand"
//     is the negation of SoftEdge.
//   - Enabling: the effect panels by effect (shadow 1, relief 2 and 3, extrusion 4, glow 5; the
//     direction group for 1 to 4); "Linien werden abgerundet" for every outline but 0, "Äußere
//     Linie:" for 1, 2 and 4 (its colour only for 1 and 2), "Innere Linie:" for 2, the glowing line
//     for 3, the colour list for 4; the fill preview for fill kind 4, the fill colour list for 5;
//     the background panels by kind 1, 2, 3.
//   - The list editors (ValueListEditor.h): "count = characters" asks OnGetCharCount (4 without a
//     handler). Random rotations and offsets come from RandomValue.
//   - Help: the active page's context (45, 56, 46, 55, 49) becomes the frame's (98 before a page
//     is shown); OnHelpContext tells the owner.
#include "dialogs/common/PageBuilder.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAbstractButton;
class QPushButton;
class QStackedWidget;
class TCheckPageControl;
class TDataComboBox;
class TFloatInput;
class TIntInput;
class TMyCheckBox;
class TMyRadioButton;
class TPaintBox;
class TSchriftInfo;
class TValueGrid;
class TValueListEditor;
struct TListOps;
class TZanCheckPanel;
class TZanColorBox;
class TZanPanel;

// A random value from -limit to limit - 0.1 in steps of 0.1; 0 for a limit of 0 or less.
double RandomValue(double limit);

class TFraSchriftEffekte : public QWidget {
    Q_OBJECT
public:
    // The page help contexts, by page, and the frame's own.
    static constexpr std::array<int, 5> PageHelpContexts{45, 56, 46, 55, 49};
    static constexpr int FrameHelpContext = 98;
    enum TList : int { lsLineColors, lsFillColors, lsRotations, lsOffsets };

    explicit TFraSchriftEffekte(QWidget* parent = nullptr);
    ~TFraSchriftEffekte() override;

    void Load(TSchriftInfo& info);
    TSchriftInfo* Info() const { return FInfo; }
    bool Loading() const { return FBinder.Loading(); }

    std::function<void()> OnChange;
    std::function<void()> OnEditing;
    std::function<int()> OnGetCharCount;
    std::function<void(int context)> OnHelpContext;
    // Runs the pattern fill designer on the own fill (set to the designer; tests may replace it);
    // true when it changed the fill.
    std::function<bool(TSchriftInfo& info)> EditFill;

    TCheckPageControl* Pages() const { return FPCSchriftEffekte; }
    int HelpContext() const;
    TValueListEditor* ListEditor(TList list) const { return FEditors[list]; }
    // The enabled panels by name (as the owner and tests see them).
    TZanPanel* Panel(const char* name) const;
    QStackedWidget* ShapeSizePages() const { return FPCFormSize; }
    TPaintBox* FillPreview() const { return FPBPreview; }
    void UpdateEffectPanels();
    void UpdateOutlinePanels();
    void UpdateFillPanels();
    void UpdateBackgroundPanels();

private:
    QWidget* AddPage(const char* name, const QString& caption);
    // An editor of the frame: its loading flag, the character count and the change report.
    TValueListEditor* NewEditor(TValueGrid* grid, const std::array<QPushButton*, 5>& buttons, TListOps ops);
    void BuildEffects();
    void BuildOutlines();
    void BuildFill();
    void BuildBackground();
    void BuildDancing();
    // One kind radio button (loads and writes the kind), with the panel it enables beside it.
    TMyRadioButton* KindRadio(QWidget* page, const char* name, const QString& caption, int value,
                              std::function<std::uint8_t&()> field, std::function<void()> update);
    TValueListEditor* ColourList(QWidget* panel, const char* prefix, TList list);
    TValueListEditor* NumberList(QWidget* panel, TList list);
    void ShowShapeSizePage();
    void UpdateListButtons();

    TSchriftInfo* FInfo = nullptr;
    TControlBinder FBinder;
    TCheckPageControl* FPCSchriftEffekte = nullptr;
    QStackedWidget* FPCFormSize = nullptr;
    TPaintBox* FPBPreview = nullptr;
    TZanColorBox* FCBFarbeUl1 = nullptr;
    std::array<TValueListEditor*, 4> FEditors{};
    // The current-value controls of the lists.
    TZanColorBox* FCBMULCurrentColor = nullptr;
    TZanColorBox* FCBMFFCurrentColor = nullptr;
    TFloatInput* FFIAktRotate = nullptr;
    TFloatInput* FFIAktOffsetX = nullptr;
    TFloatInput* FFIAktOffsetY = nullptr;
    ARGB FNewColour = 0;
};
