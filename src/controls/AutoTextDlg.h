#pragma once
// TDlgAutoText: the dialog "AutoText einfügen ..." in which the user builds one AutoText
// placeholder from controls: a counter, a date, a time, a calendar week or a random number, one
// page each. Below the pages it shows the placeholder it composed and, as a preview, its
// expansion. Opened with an existing placeholder, it sets its controls from it.
//
// Contract:
//   - Execute resets every control to its defaults, presets the page of the given placeholder
//     (an empty text: the counter page) and composes it; "&Übernehmen" (result 6) puts the
//     composed placeholder into the text and answers true, anything else leaves the text.
//   - Every change of a page's control composes that page anew. Offsets are written only when
//     they are not 0, with their sign.
//   - Presetting reads the placeholder as far as the page understands it: at the first
//     character it does not expect it stops, the controls keep what was read, and the page is
//     composed all the same.
//   - A value typed outside an input's range shows "Fehlerhafter Wert!" with the input's
//     minimum and maximum.
//   - One dialog is made on first use and kept.
#include "base/ModalForm.h"

#include <QString>

#include <array>
#include <memory>

class QLabel;
class QTabWidget;
class TExtDialog;
class TImgButton;
class TInfoLabel;
class TIntInput;
class TMyCheckBox;
class TMyComboBox;
class TMyRadioButton;
class TMyRadioGroup;
class TZanPanel;

// An offset as the placeholders write it after a unit: nothing for 0, else its sign and digits.
QString AutoTextOffset(int value);

class TDlgAutoText : public TModalForm {
    Q_OBJECT
public:
    // The pages in order.
    enum TPage : int { pgCounter, pgDate, pgTime, pgWeek, pgRandom };

    explicit TDlgAutoText(QWidget* parent = nullptr);
    ~TDlgAutoText() override;

    // The kept dialog (made on first use) and its end.
    static TDlgAutoText& Instance();
    static void FreeInstance();
    static bool Execute(QString& text);

    // Every control back to its default.
    void Reset();
    // Shows the page of the placeholder, sets its controls from it and composes it.
    void Preset(const QString& text);
    // Composes the shown page into the format and preview labels.
    void Compose();
    QString ComposeCounter() const;
    QString ComposeDate() const;
    QString ComposeTime() const;
    QString ComposeWeek() const;
    QString ComposeRandom() const;

    TPage CurrentPage() const;
    QString Format() const;
    QString Preview() const;

    QTabWidget* Pages() const { return FPages; }
    // Counter page.
    TMyRadioButton* CounterRadio(int counter) const { return FRBZaehler[size_t(counter)]; }
    TMyRadioButton* CurrentValueRadio() const { return FRBAktStand; }
    TMyRadioButton* StartValueRadio() const { return FRBStartwert; }
    TMyRadioButton* EndValueRadio() const { return FRBEndwert; }
    TMyCheckBox* DigitsBox() const { return FCBZaehler; }
    TIntInput* DigitsInput() const { return FIIZaehler; }
    TMyCheckBox* OffsetBox() const { return FCBOffset; }
    TIntInput* OffsetInput() const { return FIIOffset; }
    // Date page: values 0, 1, 2 and separators 0, 1 in row order.
    TMyRadioGroup* DateSource() const { return FRGDatumQuelle; }
    TMyRadioButton* DateStandardRadio() const { return FRBDatumStandard; }
    TMyRadioButton* DateFormatRadio() const { return FRBDatumFormat; }
    TZanPanel* DateFormatPanel() const { return FPnDatumFormat; }
    TMyComboBox* DateValue(int i) const { return FDateValues[size_t(i)]; }
    TMyComboBox* DateSeparator(int i) const { return FDateSeparators[size_t(i)]; }
    // Tag 2-stellig, Monat 2-stellig, Monatsname kurz, Monatsname lang, Jahr 4-stellig.
    TMyCheckBox* DateBox(int i) const { return FDateBoxes[size_t(i)]; }
    // Tage, Monate, Jahre.
    TIntInput* DateShift(int i) const { return FDateShifts[size_t(i)]; }
    // Time page.
    TMyRadioButton* TimeStandardRadio() const { return FRBZeitStandard; }
    TMyRadioButton* TimeFormatRadio() const { return FRBZeitFormat; }
    TZanPanel* TimeFormatPanel() const { return FPnZeitFormat; }
    // Stunden 2-stellig, Minuten 2-stellig, Sekunden anzeigen, Sekunden 2-stellig.
    TMyCheckBox* TimeBox(int i) const { return FTimeBoxes[size_t(i)]; }
    TMyComboBox* TimeSeparator() const { return FCBZeitTrenner; }
    // Stunden, Minuten, Sekunden.
    TIntInput* TimeShift(int i) const { return FTimeShifts[size_t(i)]; }
    // Week page.
    TMyRadioGroup* WeekSource() const { return FRGWocheQuelle; }
    TMyRadioButton* WeekStandardRadio() const { return FRBWocheStandard; }
    TMyRadioButton* WeekFormatRadio() const { return FRBWocheFormat; }
    TZanPanel* WeekFormatPanel() const { return FPnWocheFormat; }
    TMyComboBox* WeekValue(int i) const { return FWeekValues[size_t(i)]; }
    TMyComboBox* WeekSeparator() const { return FCBWocheTrenner; }
    // Woche 2-stellig, Jahr 4-stellig.
    TMyCheckBox* WeekBox(int i) const { return FWeekBoxes[size_t(i)]; }
    // Wochen, Jahre.
    TIntInput* WeekShift(int i) const { return FWeekShifts[size_t(i)]; }
    // Random page.
    TIntInput* RandomDigits() const { return FIIZufall; }
    TMyCheckBox* RandomZeros() const { return FCBZufallNullen; }
    TInfoLabel* FormatLabel() const { return FTxtFormat; }
    TInfoLabel* PreviewLabel() const { return FTxtVorschau; }
    TImgButton* TakeButton() const { return FBtnOK; }
    TImgButton* DiscardButton() const { return FBtnCancel; }
    TExtDialog* RangeError() const { return FMsgRangeError.get(); }

private:
    QWidget* BuildCounterPage();
    QWidget* BuildDatePage();
    QWidget* BuildTimePage();
    QWidget* BuildWeekPage();
    QWidget* BuildRandomPage();
    TIntInput* NewInput(QWidget* parent, int min, int max, const QRect& geometry);
    void Changed();
    void UpdateEnabling();
    void PresetCounter(const QString& text);
    void PresetDate(const QString& text);
    void PresetTime(const QString& text);
    void PresetWeek(const QString& text);
    void PresetRandom(const QString& text);

    bool FLoading = false;
    QTabWidget* FPages;
    std::array<TMyRadioButton*, 4> FRBZaehler{};
    TMyRadioButton* FRBAktStand = nullptr;
    TMyRadioButton* FRBStartwert = nullptr;
    TMyRadioButton* FRBEndwert = nullptr;
    TMyCheckBox* FCBZaehler = nullptr;
    TIntInput* FIIZaehler = nullptr;
    TMyCheckBox* FCBOffset = nullptr;
    TIntInput* FIIOffset = nullptr;
    TMyRadioGroup* FRGDatumQuelle = nullptr;
    TMyRadioButton* FRBDatumStandard = nullptr;
    TMyRadioButton* FRBDatumFormat = nullptr;
    TZanPanel* FPnDatumFormat = nullptr;
    std::array<TMyComboBox*, 3> FDateValues{};
    std::array<TMyComboBox*, 2> FDateSeparators{};
    std::array<TMyCheckBox*, 5> FDateBoxes{};
    std::array<TIntInput*, 3> FDateShifts{};
    TMyRadioButton* FRBZeitStandard = nullptr;
    TMyRadioButton* FRBZeitFormat = nullptr;
    TZanPanel* FPnZeitFormat = nullptr;
    std::array<TMyCheckBox*, 4> FTimeBoxes{};
    TMyComboBox* FCBZeitTrenner = nullptr;
    std::array<TIntInput*, 3> FTimeShifts{};
    QLabel* FSecondsLabel = nullptr;
    TMyRadioGroup* FRGWocheQuelle = nullptr;
    TMyRadioButton* FRBWocheStandard = nullptr;
    TMyRadioButton* FRBWocheFormat = nullptr;
    TZanPanel* FPnWocheFormat = nullptr;
    std::array<TMyComboBox*, 2> FWeekValues{};
    TMyComboBox* FCBWocheTrenner = nullptr;
    std::array<TMyCheckBox*, 2> FWeekBoxes{};
    std::array<TIntInput*, 2> FWeekShifts{};
    TIntInput* FIIZufall = nullptr;
    TMyCheckBox* FCBZufallNullen = nullptr;
    TInfoLabel* FTxtFormat = nullptr;
    TInfoLabel* FTxtVorschau = nullptr;
    TImgButton* FBtnOK = nullptr;
    TImgButton* FBtnCancel = nullptr;
    TImgButton* FBtnHelp = nullptr;
    std::unique_ptr<TExtDialog> FMsgRangeError;
};
