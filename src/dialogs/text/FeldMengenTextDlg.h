#pragma once
// TDlgFeldMengenText ("Eigenschaften des Mengentextes:"): the property dialog of rich text fields.
// Pages: "Eigenschaften des Textfeldes" (259: the formatting tool bar, the tab ruler, the rich
// text editor in a scroll box, "Vertikale Textausrichtung:"), "Rahmen + Füllung" (88, with
// "Rahmen und Füllung mit dem Feld drehen"), "Feldschatten" (255) and "Lage + Größe des Feldes"
// (2, with the text margin). The dialog is 470 pixels wide on the text page, 444 on the others.
//
// Contract (beyond TFieldDialog and TAreaFieldDialog):
//   - Every change of the editor's content (typing, the tool bar, the dialogs behind it) stores the
//     whole RTF into the field at once and restarts the 500 ms timer Timer1; only when it fires is
//     the change reported (one repaint after a burst of keys). Loading stores nothing, so an RTF
//     the user does not touch leaves the dialog byte for byte as it came.
//   - The tool bar follows the selection: a style button is down when its style is set over the
//     whole selection, an alignment button when the selection has that one alignment (left 0,
//     centre 2, right 1, justified 3), the bullet (1) and number (2) buttons likewise, and the size
//     list shows the size when it is one size of the list, else nothing. The editor's background
//     is white unless the selection's text colour has a channel above 200 (then 0x555555).
//   - The size list takes only digits and Backspace; Enter or leaving it sets the selection to the
//     number it shows, or 8 points when it shows none, and returns to the editor.
//   - The editor's text width is the field's content width in millimetres (rounded), set on
//     loading and after margin, area and size changes; its height follows the text, at least 132
//     pixels. The caret is kept inside the scroll box's client area less half an inch at the
//     edges (each direction tested on its own coordinate only); the ruler follows horizontal
//     scrolling.
//   - "Schrift/Zeichen" runs FontDialog when set (the rich-text font dialog); without one the
//     button is disabled.
#include "dialogs/area/AreaFieldDialog.h"

#include <functional>

class QComboBox;
class QTimer;
class QToolButton;
class TCustomRichEdit2;
class TDataComboBox;
class TFeldMengenText;
class TMyRichEdit;
class TRichParaFormat;
class TZanScrollBox;

class TDlgFeldMengenText : public TAreaFieldDialog {
    Q_OBJECT
public:
    static constexpr int RedrawPause = 500; // ms
    static constexpr int MinEditorHeight = 132;
    static constexpr int TextPageWidth = 470;
    static constexpr int OtherPageWidth = 444;
    // The sizes of the size list.
    static const QStringList FontSizes;

    explicit TDlgFeldMengenText(QWidget* parent = nullptr);

    TFeldMengenText& TextField() const;
    TMyRichEdit* Editor() const { return FREText; }
    TZanScrollBox* ScrollBox() const { return FSBMengenText; }
    TRichParaFormat* Ruler() const { return FRPFText; }
    QComboBox* SizeList() const { return FCBSize; }
    TDataComboBox* VertAlignmentList() const { return FCBVertAusrichtung; }
    QTimer* Timer() const { return FTimer1; }
    QToolButton* ToolButton(const char* name) const;

    // The rich-text font dialog behind "Schrift/Zeichen": edits the editor's selection; true when
    // it changed it.
    static inline std::function<bool(TCustomRichEdit2& editor)> FontDialog;

    void ShowCharFormat();
    void ShowParaFormat();
    void ScrollToCaret();
    // The editor's text width from the field's content width.
    void UpdateTextWidth();

protected:
    void LoadControls() override;
    void Leaving(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTextPage();
    QToolButton* AddToolButton(const char* name, const QString& text, const QString& hint, bool checkable);
    void TextChanged();
    void TimerFired();
    // Stores the RTF, refreshes the tool bar and reports the change (the tool bar's dialogs).
    void StoreAndReport();
    void StyleToggled(int style, bool down);
    void AlignmentToggled(int alignment, bool down);
    void NumberingToggled(int numbering, bool down);
    void ChooseColor(bool background);
    void SpecialCharacter(bool symbol);
    void ApplySizeText();
    void SelectionChanged();
    void PageWidth();

    TMyRichEdit* FREText = nullptr;
    TZanScrollBox* FSBMengenText = nullptr;
    TRichParaFormat* FRPFText = nullptr;
    QComboBox* FCBSize = nullptr;
    TDataComboBox* FCBVertAusrichtung = nullptr;
    QTimer* FTimer1 = nullptr;
    QWidget* FToolBar = nullptr;
    TCheckTabSheet* FTSTextInfos = nullptr;
};
