#pragma once
// TDlgFeldStrichcode ("Eigenschaften des Strichcodefeldes:", help 200): the property dialog of
// barcode fields. Pages: "Eigenschaften des Strichcodes" (200: kind, colours, data text with the
// serial-print record bar and AutoText, margins, characters left out, the kind's option block),
// "Code-Zusatz" (162: the EAN/UPC add-on text), "Schrift" (the font frame, help 8) and
// "Lage + Größe des Feldes" (2).
//
// Contract (beyond the protocol of TFieldDialog):
//   - The kind list holds the symbologies in the order of ListBarcodeKinds, each item's value its
//     kind number. The kind decides the option block ("EAN" for 0, 1, 9, 10, else "Normal"), the
//     two Code 39 boxes (kinds 4 and 5 only) and the page "Code-Zusatz" with its item in the tab
//     menu (kinds 0, 9, 10); hiding the active page shows the first one.
//   - The data text and the add-on text are single-line rich edits: "»name«" placeholders are
//     underlined and protected, and an edit touching protected text happens only when its range
//     starts with "»" and ends with "«" (a placeholder goes as a whole, never in part). Typing
//     stores the text in the field at once and restarts a 500 ms timer; the preview follows when
//     it fires, so several keys make one redraw. The text is never checked against the kind.
//   - The insert buttons need a data source with fields, the record bar one with records after
//     filtering; the record editor only for the program's own text file (kind 1). A typed record
//     number is kept within 1 … count (the data source never gets a position outside its list).
//   - Margins and the text distance are shown in mm and stored × 10, rounded; the characters
//     to leave out are stored without surrounding blanks.
#include "dialogs/common/FieldDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolButton;
class TDataComboBox;
class TFeldStrichcode;
class TFraSchrift;
class TMyCheckBox;
class TMyRadioButton;
class TMyRichEdit;
class TZanCheckPanel;

// Whether a rich edit may change a protected range: only a whole placeholder "»…«" (the text's
// characters from start to end, exclusive) may go.
bool PlaceholderChangeAllowed(const QString& text, int start, int end);
// Whether the add-on page belongs to the kind (EAN-13, UPC-A, UPC-E).
bool BarcodeKindHasAddOn(int kind);
// Whether the kind shows the Code 39 boxes (check digit, start/stop characters).
bool BarcodeKindIsCode39(int kind);

class TDlgFeldStrichcode : public TFieldDialog {
    Q_OBJECT
public:
    static constexpr int RedrawPause = 500; // ms
    explicit TDlgFeldStrichcode(QWidget* parent = nullptr);

    TFeldStrichcode& Barcode() const;
    // The page menu leaves out "Code-Zusatz" unless the field's kind has an add-on.
    QStringList PageCaptionsFor(const TFeldBasis& field) const override;
    // Inserts the placeholder of a data-source field at the caret of the text of the active page.
    void InsertDataField(int fieldIndex);
    // "AutoText...": the placeholder at the caret is edited, else one is inserted.
    void EditAutoText(TMyRichEdit* edit);
    // The record bar: moves the data source to a position (kept within its list), shows it.
    void GoToRecord(int position);
    void UpdateRecordButtons();
    // How often the text timer has redrawn the preview (for the tests).
    int TimerRedraws() const { return FTimerRedraws; }
    QTimer* TextTimer() const { return FTimer; }

protected:
    void LoadControls() override;
    void PreparePages() override;
    void Leaving(int result) override;

private:
    void BuildMainPage();
    // The names of a text group: group, caption, edit, insert button, AutoText button.
    struct TTextGroup {
        const char* Group;
        QString Caption;
        const char* Edit;
        const char* Insert;
        const char* AutoText;
    };
    QGroupBox* BuildTextGroup(QWidget* page, const TTextGroup& names, TMyRichEdit*& edit, QToolButton*& insert,
                              QWidget* bar);
    QWidget* BuildRecordBar(QWidget* parent);
    QWidget* BuildNormalBlock();
    QWidget* BuildEanBlock();
    void BuildAddOnPage();
    void BuildFontPage();
    TMyRichEdit* NewTextEdit(QWidget* parent, const char* name);
    QToolButton* NewInsertButton(QWidget* parent, const char* name);
    void LoadText(TMyRichEdit* edit, const QString& text);
    void TextEdited(TMyRichEdit* edit);
    void LoadDataSource();
    void ApplyKindLayout();
    void RecordNumberLeft();
    void EditDataSource();
    TMyRichEdit* ActiveTextEdit() const;

    TCheckTabSheet* FAddOnPage = nullptr;
    TDataComboBox* FKind = nullptr;
    TMyRichEdit* FREText = nullptr;
    TMyRichEdit* FREZusText = nullptr;
    QMenu* FPMFields = nullptr;
    QToolButton* FInsert1 = nullptr;
    QToolButton* FInsert3 = nullptr;
    QWidget* FRecordBar = nullptr;
    QToolButton* FEditMode = nullptr;
    QToolButton* FFirst = nullptr;
    QToolButton* FPrev = nullptr;
    QToolButton* FNext = nullptr;
    QToolButton* FLast = nullptr;
    QToolButton* FEdit = nullptr;
    QLineEdit* FRecNo = nullptr;
    QStackedWidget* FNotebook = nullptr;
    QWidget* FNormalBlock = nullptr;
    QWidget* FEanBlock = nullptr;
    TMyCheckBox* FCheckDigit = nullptr;
    TMyCheckBox* FShowStartStop = nullptr;
    TDataComboBox* FEanVertLage = nullptr;
    QLabel* FLbEANVertLage = nullptr;
    TFraSchrift* FFontFrame = nullptr;
    QTimer* FTimer = nullptr;
    int FTimerRedraws = 0;
};
