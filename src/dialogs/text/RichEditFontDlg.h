#pragma once
// TDlgRichEditFont ("Schrift / Zeichen"): the character format of a rich edit's selection -
// typeface, face style, size in points and the effects underline, dotted underline, strike-out,
// superscript and subscript. The form is made on first use and kept for the program run
// (FreeInstance ends it); each Execute loads every control anew from the attributes it is given.
//
// Contract:
//   - An attribute that is not the same over the whole selection loads empty (typeface, face
//     style, size) or greyed (effect boxes; underline and dotted underline grey together). What
//     stays empty or grey is not written back: leaving with "Übernehmen" keeps every character's
//     own value of it.
//   - Execute returns true exactly when the user left with "Übernehmen" (result 6). The typeface
//     and size are then written into the attributes when their inputs are not empty; Style()
//     holds the resulting style set and StyleMembers() the members the caller writes (the bold
//     and italic pair when a face style is shown, each effect box that is not grey). ExecuteRichEdit
//     does all of it for an editor's selection.
//   - The typeface input selects an exactly matching list entry; a prefix of an entry only scrolls
//     the list to it (ignoring case) and selects nothing. "Übernehmen" is enabled while the input
//     is blank, the list has a selection or the input holds the selection's own typeface (also
//     one that is not installed), so a half-typed name is never written.
//   - Underline and dotted underline exclude each other, as do superscript and subscript.
//   - Sizes 6 ... 48 are listed; 4 ... 72 may be typed. A size chosen in the list is put into the
//     input; a typed size selects the equal list entry or none.
//   - Face styles come from the installed faces of the family (QFontDatabase): value italic 1 plus
//     bold 2 (weight above normal), ordered by value and, within one value, nearest the plain
//     weight and width first; a family without faces shows those of "Arial".
//   - The preview is drawn by the shared hidden rich edit in its default format: the selected
//     text, or the typeface name and "ABCD abcd ÄÖÜ äöüß 01234567890"; "Times New Roman" while
//     no typeface is given.
#include "base/ModalForm.h"
#include "text/MyRichEdit.h"

#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class TCustomRichEdit2;
class TImgButton;
class TIntInput;
class TMyCheckBox;
class TPaintBox;

// One face style of a family: its name and value (italic 1 + bold 2).
struct TFaceStyle {
    QString Name;
    int Value = 0;
};
// The face styles of the family, ordered as the face style list shows them.
std::vector<TFaceStyle> FaceStylesOf(const QString& family);
// Value 0 clears bold and italic, 1 sets italic, 2 bold, 3 both; other members stay.
TRichStyles ApplyStyleChoice(TRichStyles style, int value);

class TDlgRichEditFont : public TModalForm {
    Q_OBJECT
public:
    static constexpr int MinSize = 4;
    static constexpr int MaxSize = 72;
    static const QStringList ListedSizes;
    static const QString SampleLine;

    explicit TDlgRichEditFont(QWidget* parent = nullptr);
    ~TDlgRichEditFont() override;

    static TDlgRichEditFont& Instance();
    static void FreeInstance();
    static bool HasInstance();

    // Shows the attributes of a selection and runs the dialog; true after "Übernehmen".
    static bool Execute(TTextAttributes2& attributes, const QString& selectedText, const QStringList& fontNames);
    // The dialog for the editor's selection with the installed families; after "Übernehmen" the
    // chosen format is set on the selection (only the members the user set or that were uniform).
    static bool ExecuteRichEdit(TCustomRichEdit2& editor);

    // The run on this form.
    bool Run(TTextAttributes2& attributes, const QString& selectedText, const QStringList& fontNames);

    TRichStyles Style() const { return FStyle; }
    TRichStyles StyleMembers() const { return FStyleMembers; }
    // The preview's current typeface, size and style.
    const QString& PreviewName() const { return FPreviewName; }
    int PreviewSize() const { return FPreviewSize; }
    TRichStyles PreviewStyle() const { return FPreviewStyle; }
    const QString& PreviewText() const { return FPreviewText; }

    QLineEdit* NameEdit() const { return FEdtArt; }
    QListWidget* NameList() const { return FLBArt; }
    QLineEdit* FaceEdit() const { return FEdtSchnitt; }
    QListWidget* FaceList() const { return FLBSchnitt; }
    TIntInput* SizeInput() const { return FIIGrad; }
    QListWidget* SizeList() const { return FLBGrad; }
    TMyCheckBox* UnderlineBox() const { return FCBUnderline; }
    TMyCheckBox* DottedBox() const { return FCBDotted; }
    TMyCheckBox* StrikeOutBox() const { return FCBStrikeOut; }
    TMyCheckBox* SuperscriptBox() const { return FCBSuperScript; }
    TMyCheckBox* SubscriptBox() const { return FCBSubScript; }
    TPaintBox* PreviewBox() const { return FPBVorschau; }
    TImgButton* ApplyButton() const { return FBtnUebernehmen; }
    TImgButton* DiscardButton() const { return FBtnVerwerfen; }

private:
    void BuildControls();
    void LoadAttributes(const TTextAttributes2& attributes);
    void ApplyAttributes(TTextAttributes2& attributes);
    void FillNameList(const QStringList& fontNames);
    void FillFaceStyles(const QString& family);
    // Bold (bit 1) and italic (bit 0) of the selected face style; -1 without a selection.
    int GetStyleChoice() const;
    void SelectStyleChoice(bool bold, bool italic);
    void NameListClicked();
    void FaceListClicked();
    void NameEdited();
    void UpdatePreviewName();
    void SizeListClicked();
    void SizeEdited();
    void UpdatePreviewSize();
    void EffectClicked(TMyCheckBox* box, TMyCheckBox* partner);
    void PaintPreview(QPainter& canvas);

    TRichStyles FStyle = 0;
    TRichStyles FStyleMembers = 0;
    QString FPreviewText;
    QString FPreviewName;
    // The typeface of the selection when it was uniform.
    QString FLoadedName;
    int FPreviewSize = 10;
    TRichStyles FPreviewStyle = 0;
    std::vector<TFaceStyle> FFaces;
    bool FLoading = false;

    QLineEdit* FEdtArt = nullptr;
    QListWidget* FLBArt = nullptr;
    QLineEdit* FEdtSchnitt = nullptr;
    QListWidget* FLBSchnitt = nullptr;
    TIntInput* FIIGrad = nullptr;
    QListWidget* FLBGrad = nullptr;
    TMyCheckBox* FCBUnderline = nullptr;
    TMyCheckBox* FCBDotted = nullptr;
    TMyCheckBox* FCBStrikeOut = nullptr;
    TMyCheckBox* FCBSuperScript = nullptr;
    TMyCheckBox* FCBSubScript = nullptr;
    TPaintBox* FPBVorschau = nullptr;
    TImgButton* FBtnUebernehmen = nullptr;
    TImgButton* FBtnVerwerfen = nullptr;
};
