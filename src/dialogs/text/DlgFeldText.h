#pragma once
// TDlgFeldText ("Eigenschaften des Textfeldes:"): the property dialog of text fields. Pages:
// "Eigenschaften des Textes" (help 161, or that of the active text source), "Textformatierung"
// (62), "Schrifteffekte" (98), "Schrift" (8), "Rahmen + Füllung" (88), "Feldschatten" (255)
// and "Lage + Größe des Feldes" (2, with the text margin).
//
// The first page chooses the text source by its own page control PCTextQuelle; showing a source
// page sets the field's text mode: "Festgelegter Text" 3 (help 161), "Seriendruck" 2 (146),
// "Aufnahme-Infos" 1 (166), "Kassetten-Infos" 0 (168).
//
// Contract (beyond the protocol of TFieldDialog):
//   - Loading shows the source page of the mode without writing the data-field entry back; a user's
//     change of the source page writes the mode and, for modes 0 and 1, the entry chosen in the
//     data-field list (the level's "Keine Daten-Quelle!" entry when none is chosen).
//   - The data-field list (sorted, on whichever data page is shown) keeps the item chosen per data
//     page for the run: leaving a data page remembers its index; coming back selects it again. At
//     the start of a run both are "take the field's entry" (-2).
//   - "Aufnahme-Infos" disables circular, curved and shape-filling text on the formatting page
//     (the hint then says "Option ist bei Aufnahme-\rInfos nicht verfügbar!").
//   - Recording list: "nur die ersten" 1 disables the gap and the separator; a gap of 0.3 mm or
//     less disables the separator and clears the field's separator flag (on loading too); the flag
//     is on exactly while the separator's settings are enabled. Thickness and gap are stored in
//     tenths of a millimetre (rounded), the length as a fraction of the field width.
//   - Typing in either text editor writes the field's text at once and restarts a 500 ms timer,
//     whose end resets the text cache and reports the change. The timer never fires after the run:
//     leaving the dialog stops it.
//   - The font row (TFraTextButtons) stands on the fixed-text or the serial-print page, whichever
//     was shown last, and acts on that page's editor.
//   - The serial-print page (DlgFeldTextSerial.cpp) edits the data text with protected
//     placeholders "»name«": only whole placeholders can be changed or deleted. The record
//     navigation changes the data source's position (clamped to 1 .. the filtered count) and its
//     field-display flag, which are not part of the field and stay after the run.
#include "dialogs/common/FieldDialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QPushButton;
class TCheckPageControl;
class TCheckTabSheet;
class TCustomRichEdit2;
class TDataComboBox;
class TFeldText;
class TFloatInput;
class TFraFuellung3;
class TFraRahmen3;
class TFraSchatten;
class TFraSchrift;
class TFraSchriftEffekte;
class TFraTextButtons;
class TFraTextInfos;
class TIntInput;
class TMyCheckBox;
class TMyComboBox;
class TPromptMemo;
class TZanColorBox;
class TZanPanel;

class TDlgFeldText : public TFieldDialog {
    Q_OBJECT
public:
    enum TSourcePage : int { spFixText = 0, spSerText = 1, spAufnInfos = 2, spKassInfos = 3 };
    static constexpr int RedrawPause = 500; // ms

    explicit TDlgFeldText(QWidget* parent = nullptr);
    ~TDlgFeldText() override;

    TFeldText& TextField() const;

    // The text mode a source page sets, and the page of a mode.
    static int ModeOfSourcePage(int page);
    static int SourcePageOfMode(int mode);
    // The message of a disabled direction while the source is the recording list.
    static const QString RecordingDirectionHint;
    // The notice of the serial-print page without a data source.
    static const QString NoSerialSourceNotice;

    TCheckPageControl* SourcePages() const { return FPCTextQuelle; }
    TPromptMemo* FixTextMemo() const { return FMmFixText; }
    TCustomRichEdit2* SerialEdit() const { return FRESDText; }
    TFraTextButtons* FontRow() const { return FPnSchrift; }
    TMyComboBox* DataFieldList() const { return FCBDatenQuelle; }
    QTimer* Timer() const { return FTimer1; }
    QMenu* FieldMenu() const { return FPMFields; }
    // The number of characters of the fixed text above code 32, at least 4.
    int CountVisibleChars() const;

    // Serial-print page: inserts the placeholder of the data field there at the caret.
    void InsertSerialField(int fieldIndex);
    // Whether a change of protected text from start to end (characters, end exclusive) covers
    // whole placeholders only.
    bool SerialEditAllowed(int start, int end) const;
    void UpdateNavButtons();
    // Record navigation: 0 first, 1 previous, 2 next, 3 last.
    void Navigate(int step);
    // The typed record number taken over (clamped to 1 .. the filtered count).
    void RecordNumberEntered();

protected:
    void LoadControls() override;
    void BeforeShow() override;
    void Leaving(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSourcePages(TCheckTabSheet* page);
    void BuildFixTextPage(TCheckTabSheet* page);
    void BuildDataPage(TCheckTabSheet* page, bool withRecordings);
    void BuildRecordingList(QWidget* page);
    void BuildFramePages();
    void WireFrames();

    void SourcePageChanging();
    // A change of the source page; byUser writes the data-field entry of the data pages.
    void SourcePageChanged(bool byUser);
    void FillDataFieldList(int page);
    void DataFieldChosen();
    void MoveFontRow(int page);
    void UpdateGapPanel(int count);
    void UpdateSeparatorPanel(double gapMillimetres);
    void EnableRecordingOptions(bool on);
    void LoadRecordingList();

    void FixTextChanged();
    void TimerFired();
    void UpdateAutoTextButton(bool serial);
    void AutoTextClicked(bool serial);
    void InsertIntoActiveMemo(const QString& text);
    QString ActiveSampleText() const;
    void UpdateMemoFont();

    // Serial-print page (DlgFeldTextSerial.cpp).
    void BuildSerialPage(TCheckTabSheet* page);
    void SetupSerialToolbars();
    void LoadSerialPage();
    void SerialTextChanged();
    void SerialKeyDown(int& key, Qt::KeyboardModifiers shift);
    void ShowRecordNumber();

    bool FLoadingText = false;
    int FRememberedIndex[2] = {-2, -2}; // of "Aufnahme-Infos" and "Kassetten-Infos"
    int FAutoTextStart[2] = {0, 0};     // 1-based, 0: the caret is in no placeholder
    int FAutoTextLength[2] = {0, 0};
    QTimer* FTimer1 = nullptr;

    TCheckPageControl* FPCTextQuelle = nullptr;
    TCheckTabSheet* FSourcePage[4] = {};
    TFraTextButtons* FPnSchrift = nullptr;
    TPromptMemo* FMmFixText = nullptr;
    QPushButton* FBtnFTAutoText = nullptr;
    QLabel* FLbDatenQuelle = nullptr;
    TMyComboBox* FCBDatenQuelle = nullptr;

    TZanPanel* FPnAnzAufn = nullptr;
    TZanPanel* FPnAbstand = nullptr;
    TZanPanel* FPnTrenner = nullptr;
    TZanPanel* FPnTrennerInfos = nullptr;
    TIntInput* FIIAufnAnz = nullptr;
    TFloatInput* FFIAufnAbst = nullptr;
    TMyCheckBox* FCBTrenner = nullptr;

    TFraTextInfos* FFraTextInfos = nullptr;
    TFraSchriftEffekte* FFraSchriftEffekte = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    TMyCheckBox* FCBMitDrehen = nullptr;
    TFraRahmen3* FFraRahmen = nullptr;
    TFraFuellung3* FFraFuellung = nullptr;
    TFraSchatten* FFraSchatten = nullptr;

    // Serial-print page.
    QToolBar* FTBSerDruck1 = nullptr;
    QToolButton* FTBSerInsert = nullptr;
    QMenu* FPMFields = nullptr;
    TCustomRichEdit2* FRESDText = nullptr;
    QToolBar* FTBSerDruck2 = nullptr;
    QToolButton* FTBSDEditMode = nullptr;
    QToolButton* FTBSDFirst = nullptr;
    QToolButton* FTBSDPrev = nullptr;
    QLineEdit* FNESDRecNo = nullptr;
    QToolButton* FTBSDNext = nullptr;
    QToolButton* FTBSDLast = nullptr;
    QToolButton* FTBSDEdit = nullptr;
    QPushButton* FBtnSDAutoText = nullptr;
};
