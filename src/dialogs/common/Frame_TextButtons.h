#pragma once
// TFraTextButtons: the row of font and text buttons above the text memos of the text-bearing
// fields (the text entry frame of form and shape fields, and the text field dialog): the font
// dialog ("Feldschrift auswählen:"), "Normal", the style toggles "Fett", "Kursiv",
// "Unterstrichen" and "Durchgestrichen" (the last two hidden), the special character and symbol
// dialogs, the return to the area's font and the conditional hyphen.
//
// Contract:
//   - Bind gives the live field and the font frame to refresh (neither owned). The row edits the
//     field's own font and its "use area font" flag; the memo stays the owner's, reached through
//     InsertText (replaces the memo's selection) and SampleText (the selected text, else the first
//     line).
//   - Every font action but "Auf Bereichsschrift zurücksetzten" first switches the field to its own
//     font; every one ends by re-initialising the font frame, OnChange and UpdateStyleButtons; the
//     actions that change the face or the flag also fire OnFontChange (the owner's memo face).
//   - "Fett" is enabled only when the family offers the regular and the bold face, "Kursiv" when it
//     offers italic or bold italic; "Normal" clears bold only while "Fett" is enabled. A style
//     button is down exactly when the font in use has the style.
//   - Special characters and symbols: the character dialog on the name of the font in use with the
//     font choice on. Cancelled: nothing. Otherwise the chosen character (none for code 0) replaces
//     the selection; with result 6 the field takes the chosen face as its own font.
//   - The conditional hyphen inserts "¦" (0xA6).
#include <QString>
#include <QWidget>

#include <functional>

class TCustomSpeedBtn;
class TFeldTextBasis;
class TFontInfo;
class TFraSchrift;

// The typeface of a memo showing a text in the font: the font's own face for a symbol face (class
// 6), else "Arial".
QString MemoFaceFor(const TFontInfo& font);
// The conditional hyphen the text engine breaks at.
inline const QString ConditionalHyphen = QString(QChar(0xA6));

class TFraTextButtons : public QWidget {
    Q_OBJECT
public:
    enum TButton : int {
        btSchrift,
        btNormal,
        btFett,
        btKursiv,
        btUnterstrichen,
        btDurchgestrichen,
        btSonderzeichen,
        btSymbole,
        btBereichSchrift,
        btTrennstelle,
        ButtonCount
    };
    explicit TFraTextButtons(QWidget* parent = nullptr);

    void Bind(TFeldTextBasis* field, TFraSchrift* fontFrame);
    void UpdateStyleButtons();
    TCustomSpeedBtn* Button(TButton button) const { return FButtons[button]; }

    std::function<void(const QString& text)> InsertText;
    std::function<QString()> SampleText;
    std::function<void()> OnFontChange;
    std::function<void()> OnChange;

private:
    void StyleAction(TButton button);
    void FontDialog();
    void AreaFont();
    void InsertSpecialChar(bool symbolMode);
    void FontDone(bool faceChanged);

    TFeldTextBasis* FField = nullptr;
    TFraSchrift* FFontFrame = nullptr;
    TCustomSpeedBtn* FButtons[ButtonCount] = {};
};
