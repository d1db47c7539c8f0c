#pragma once
// TFraDlgButtons: the button bar on the right edge of every field property dialog. Six buttons
// report their action code through OnAction; four corner buttons move the dialog into a corner of
// the screen's work area.
//
//   code  button          caption        hint
//   0     BtnVorschau     "Vorschau"     "Vorschau"
//   1     BtnZuweisen     "Zuweisen"     "Zuweisen"
//   2     BtnReset        "Zurücksetzen" "Zurücksetzen"
//   3     BtnUebernehmen  "Übernehmen"   "Übernehmen und\r\nFenster schließen"   (modal result 6 first)
//   4     BtnVerwerfen    "Verwerfen"    "Verwerfen und\r\nFenster schließen"    (modal result 7 first)
//   5     BtnHilfe        "Hilfe"        "Hilfe"
//
// Contract:
//   - SetModified(flag): Zuweisen, Zurücksetzen and Übernehmen are enabled exactly when flag is
//     set, Vorschau when flag is set and the live preview ("DlgAutoUpdate") is off; Verwerfen and
//     Hilfe stay enabled.
//   - Übernehmen and Verwerfen set the dialog's result (6, 7), report their code and then close
//     the dialog with that result; the dialog's closing decides (it makes the focused numeric
//     input take over its text, and so does its handling of Zuweisen).
//   - The hints are stored as the forms give them, line breaks "\r\n" included (property "Hint"),
//     and shown as tool tips.
#include <QWidget>

#include <functional>

class TCustomSpeedBtn;
class TImgSpeedBtn;

// Dialog results of the field dialogs.
constexpr int mrUebernehmen = 6;
constexpr int mrVerwerfen = 7;
constexpr int mrCloseBox = 2;

class TFraDlgButtons : public QWidget {
    Q_OBJECT
public:
    enum TAction : int { acVorschau = 0, acZuweisen = 1, acReset = 2, acUebernehmen = 3, acVerwerfen = 4, acHilfe = 5 };

    explicit TFraDlgButtons(QWidget* parent = nullptr);

    // (Sender: the frame; Code: 0..5.)
    std::function<void(TFraDlgButtons* sender, int code)> OnAction;
    // Where the live-preview option is read; the program's option by default.
    std::function<bool()> LivePreview;

    void DoAction(int code);
    void SetModified(bool flag);

    TImgSpeedBtn* Button(int code) const { return FButtons[code]; }
    TCustomSpeedBtn* TopLeft() const { return FCorners[0]; }
    TCustomSpeedBtn* TopRight() const { return FCorners[1]; }
    TCustomSpeedBtn* BottomLeft() const { return FCorners[2]; }
    TCustomSpeedBtn* BottomRight() const { return FCorners[3]; }

    // Puts the window into a corner of its screen's work area: 0 top left, 1 top right, 2 bottom
    // left, 3 bottom right.
    static void MoveToCorner(QWidget* window, int corner);

private:
    void Click(int code);

    TImgSpeedBtn* FButtons[6];
    TCustomSpeedBtn* FCorners[4];
};
