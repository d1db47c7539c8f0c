#pragma once
// TDlgBereichLayout: the dialog of one label area's layout: its four inner margins (the marks
// the field anchors refer to), its background fill and its font. The main window opens it for
// the current area ("&Einzelnes Etikett"); the dialog is made on first use and kept. It has no
// button bar and no live preview: "&Übernehmen" writes back, "&Verwerfen" leaves the area as
// it was.
//
// Contract:
//   - Execute(area, customize): true when the dialog was left with "&Übernehmen" (result 6).
//     Customize sets the captions; without it the caption is "Eigenschaften: " + the area's
//     name. MainWindowCaptions is the main window's: "Layout: " + name. Both give the font
//     frame "wie Blatt" and "Übernehme Blattschrift".
//   - The margin inputs show the margins in mm (tenths of a millimetre / 10) and take 0 .. 30,0
//     with one decimal; a value outside is refused with "Fehlerhafter Wert!" and the dialog
//     stays open on "&Übernehmen". "&Verwerfen" validates nothing.
//   - The fill frame (" Hintergrund-Füllung: ") works on a copy of the area's fill; the font
//     frame on a copy of the area's own font ("Bereichsschrift auswählen:", the page's font as
//     the one "wie Blatt").
//   - "&Übernehmen": margins := input × 10, the edited fill copy becomes the area's fill (the
//     old fill object is freed), the own font and "use the sheet font" take the frame's
//     values, the document is marked modified. Otherwise the copies are freed and the area keeps
//     its fill object, margins and font.
//   - "&Hilfe" shows help topic 142.
#include "base/ModalForm.h"
#include "dialogs/common/PageBuilder.h"

#include <functional>
#include <memory>

class QPushButton;
class TFillInfo;
class TFloatInput;
class TFontInfo;
class TFraFuellung3;
class TFraSchrift;
class TLayoutBereich;

class TDlgBereichLayout : public TModalForm {
    Q_OBJECT
public:
    using TCustomize = std::function<void(TDlgBereichLayout& dialog, TLayoutBereich& area)>;

    explicit TDlgBereichLayout(QWidget* parent = nullptr);
    ~TDlgBereichLayout() override;

    static bool Execute(TLayoutBereich& area, const TCustomize& customize = {});
    // The dialog kept for the program's run (made on first use), and its end.
    static TDlgBereichLayout& Instance();
    static void FreeInstance();
    // The main window's captions: "Layout: " + name, and the font frame's sheet captions.
    static void MainWindowCaptions(TDlgBereichLayout& dialog, TLayoutBereich& area);

    TFloatInput* MarginInput(int index) const { return FMargins[index]; }
    TFraFuellung3* FillFrame() const { return FFraFuellung; }
    TFraSchrift* FontFrame() const { return FFraSchrift; }
    QPushButton* ApplyButton() const { return FBtnUebernehmen; }
    QPushButton* CancelButton() const { return FBtnVerwerfen; }
    // The font frame's captions for a sheet as the parent: "wie Blatt", "Übernehme Blattschrift".
    void SetSheetFontCaptions();

public Q_SLOTS:
    void done(int result) override;

private:
    bool Run(TLayoutBereich& area, const TCustomize& customize);

    // The margin inputs are not bound: Übernehmen reads them.
    TControlBinder FBinder;
    TFloatInput* FMargins[4] = {};
    TFraFuellung3* FFraFuellung = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    QPushButton* FBtnUebernehmen = nullptr;
    QPushButton* FBtnVerwerfen = nullptr;
    QPushButton* FBtnHilfe = nullptr;
    // The copies the font frame edits during a run (kept until the next one).
    std::unique_ptr<TFontInfo> FOwnFont;
    std::unique_ptr<TFontInfo> FPageFont;
};
