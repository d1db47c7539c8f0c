#pragma once
// TFrmEditTextPath ("Verlauf des geschwungenen Textes bearbeiten:"): the floating tool window of
// the text path mode. While it is shown the user drags the anchor and control points of a curved
// text's baseline on the layout window (the main window routes the mouse to the field); the
// window picks the path type (4 ... 8), the rotate-characters flag and the add and delete modes
// of the free curve's points.
//
// Contract:
//   - StartEdit copies the field's text layout (the backup), loads the controls without writing
//     anything, and shows the window on top, without border icons, its top left corner at
//     (412, 0) of the main window's client area.
//   - "Übernehmen" keeps the changes, "Verwerfen" puts the backup back into the layout; either
//     hides the window and ends the mode through the host (exactly once per StartEdit).
//   - Add and delete mode exclude each other. While the window is shown, holding Shift anywhere
//     in the program turns add mode on (delete off), holding Ctrl without Shift delete mode;
//     releasing the key releases its button. Every change of the modes tells the host, so the
//     layout window's cursor follows at once.
//   - After a press the path took (PathPressed) both modes end and the free curve's entry shows
//     the new point count.
//   - Help context 121.
#include "dialogs/text/TextEditToolWindow.h"
#include "editor/editing/TextEditTools.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class TFeldBasis;
class TImgButton;
class TTextInfo;

class TFrmEditTextPath : public TTextEditToolWindow<TFrmEditTextPath> {
    Q_OBJECT
public:
    static constexpr QPoint Placement{412, 0};

    explicit TFrmEditTextPath(QWidget* parent = nullptr);
    ~TFrmEditTextPath() override;

    // The text layout a field edits on the layout window (text, form, shape and graphic text
    // fields); none for another kind.
    static TTextInfo* TextLayoutOf(TFeldBasis& field);

    // Starts editing the field's text layout; false (and nothing shown) for a field without one.
    bool StartEdit(TFeldBasis& field, const TTextEditToolHost& host);
    bool Editing() const { return FField != nullptr; }
    bool AddMode() const;
    bool DeleteMode() const;
    void SetAddMode(bool on);
    void SetDeleteMode(bool on);
    void PathPressed();
    void Accept();
    void Discard();

    QComboBox* PathTypeBox() const { return FCBTextPfadTyp; }
    QCheckBox* RotateBox() const { return FCBRotateChars; }
    QWidget* PointPanel() const { return FPnAnkerpunkte; }
    QToolButton* AddButton() const { return FBtnPointAdd; }
    QToolButton* DeleteButton() const { return FBtnPointDel; }
    TImgButton* ApplyButton() const { return FBtnUebernehmen; }
    TImgButton* DiscardButton() const { return FBtnVerwerfen; }
    TImgButton* HelpButton() const { return FBtnHilfe; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void FillPathTypes();
    void PathTypeChosen();
    void RotateClicked();
    void LayoutChanged();
    void Finish(bool accepted);

    TFeldBasis* FField = nullptr;
    TTextInfo* FLayout = nullptr;
    std::unique_ptr<TTextInfo> FBackup;
    TTextEditToolHost FHost;
    bool FLoading = false;

    QComboBox* FCBTextPfadTyp = nullptr;
    QCheckBox* FCBRotateChars = nullptr;
    QWidget* FPnAnkerpunkte = nullptr;
    QToolButton* FBtnPointAdd = nullptr;
    QToolButton* FBtnPointDel = nullptr;
    TImgButton* FBtnUebernehmen = nullptr;
    TImgButton* FBtnVerwerfen = nullptr;
    TImgButton* FBtnHilfe = nullptr;
};

// Shows a tool window of the text editing modes: on top, no border icons, its top left corner at
// the placement in the owner's client area (the central widget of a main window).
void ShowTextEditTool(QWidget& tool, QWidget* owner, const QPoint& placement);
// The closing buttons of a tool window at that height: "Übernehmen und Fenster schließen"
// (BtnUebernehmen), "Verwerfen und Fenster schließen" (BtnVerwerfen) and "Hilfe" (BtnHilfe).
void AddTextToolButtons(QWidget& tool, int top, const std::function<void()>& accept,
                        const std::function<void()>& discard, const std::function<void()>& help);
// Ends the edit of a tool window: hides it, drops the field's laid-out text and ends the mode
// through the host (its Finished once; the host is cleared before).
void EndTextEditTool(QWidget& tool, TFeldBasis& field, TTextEditToolHost& host, bool accepted);
