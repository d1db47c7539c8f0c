#pragma once
// TFraText: the text entry frame of the form and shape field dialogs. The user types the field's
// text into a memo (group " Text: ") under the row of font and text buttons (TFraTextButtons).
//
// Contract:
//   - Init(field, fontFrame, textInfos) shows the field's text (line breaks as the memo shows
//     them, stored as CR LF), aligns the memo like the field's text layout, and shows the style
//     buttons and the memo face for the font in use; nothing fires while it loads.
//   - Typing sets the field's text at once and restarts a 500 ms timer; when the timer fires the
//     frame resets the text cache, fires OnChange (DoChange) and hands the text to the text
//     formatting frame (TFraTextInfos::SetText). Several keys within the pause make one change.
//   - Closing the dialog (the frame is hidden) or Finish() stops a running timer and applies the
//     pending text at once, so the timer never fires after the field may have gone.
//   - Ctrl with the minus key inserts the conditional hyphen "¦" in place of the selection and the
//     key itself is swallowed.
//   - The memo's typeface is the font's own face for a symbol font, else "Arial".
#include <QWidget>

#include <functional>

class QTimer;
class TFeldTextBasis;
class TFraSchrift;
class TFraTextButtons;
class TFraTextInfos;
class TPromptMemo;
class TZanGroupBox;

class TFraText : public QWidget {
    Q_OBJECT
public:
    static constexpr int RedrawPause = 500; // ms
    explicit TFraText(QWidget* parent = nullptr);
    ~TFraText() override;

    void Init(TFeldTextBasis* field, TFraSchrift* fontFrame, TFraTextInfos* textInfos);
    // Aligns the memo as the text layout aligns the text (after a change of the layout).
    void AlignMemo();
    // Resets the field's text cache and fires OnChange.
    void DoChange();
    // Stops a pending redraw and applies it now.
    void Finish();
    void UpdateMemoFont();

    std::function<void()> OnChange;

    TPromptMemo* Memo() const { return FMmText; }
    TFraTextButtons* Buttons() const { return FButtons; }
    QTimer* Timer() const { return FTimer; }
    TFeldTextBasis* Field() const { return FField; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void MemoChanged();
    void TimerFired();
    void ReplaceSelection(const QString& text);

    TFeldTextBasis* FField = nullptr;
    TFraSchrift* FFontFrame = nullptr;
    TFraTextInfos* FTextInfos = nullptr;
    bool FLoading = false;
    TZanGroupBox* FGBText = nullptr;
    TFraTextButtons* FButtons = nullptr;
    TPromptMemo* FMmText = nullptr;
    QTimer* FTimer = nullptr;
};
