#pragma once
// The program's message dialog. A TExtDialog belongs to a form and holds one message: its text
// lines (which may hold format placeholders), title, type, buttons and an optional check box.
// Execute and ExecuteFmt build the dialog window from them, show it modally and return the modal
// result of the button pressed. ExtInputQuery asks for one line of text.
#include "base/ControlServices.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <vector>

class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The standard buttons, in the order in which they are shown.
enum TBtnSystem { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll };
// A set of standard buttons: bit n for button n.
class TBtnSystemSet {
public:
    constexpr TBtnSystemSet() = default;
    constexpr TBtnSystemSet(std::initializer_list<TBtnSystem> buttons)
    {
        for (TBtnSystem b : buttons)
            FBits |= 1u << b;
    }
    constexpr bool Has(TBtnSystem b) const { return (FBits >> b) & 1u; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr int Count() const
    {
        int n = 0;
        for (unsigned bits = FBits; bits; bits &= bits - 1)
            ++n;
        return n;
    }
    constexpr bool operator==(const TBtnSystemSet&) const = default;

private:
    unsigned FBits = 0;
};

enum class TDlgAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TBtnSize { bsNeededSize, bsDefaultSize, bsSameSize };
enum class TBevelSize { bsNone, bsTextOnly, bsAll };
enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle { bsLowered, bsRaised };
enum class TDlgPos { poDefault, poScreenCenter, poAppCenter, poParentCenter, poActiveCenter };

// A further button of a message, after the standard ones. It answers with its ModalResult, or
// with its position among all buttons (1, 2, …) when that is mrNone; a button answering mrCancel
// is the one Escape presses.
struct TExtDlgButton {
    QString Caption;
    TImgButtonKind Kind = bkCustom;
    bool DefaultImages = true;
    int EnabledIndex = -1;
    int DisabledIndex = -1;
    int ModalResult = mrNone;
};

// Caption of the window for a dialog type without its own title.
QString DialogTypeCaption(TMsgDlgType type);
// The image button kind of a standard button.
TImgButtonKind StdButtonKind(TBtnSystem button);

class TExtDialog : public QObject {
    Q_OBJECT
public:
    // owner: the form the message belongs to (its font is the message's font while ParentFont holds).
    explicit TExtDialog(QWidget* owner = nullptr);
    ~TExtDialog() override;

    QString Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    QStringList Info() const { return FInfo; }
    void SetInfo(const QStringList& lines) { FInfo = lines; }
    TMsgDlgType DialogType() const { return FDialogType; }
    void SetDialogType(TMsgDlgType value) { FDialogType = value; }
    TDlgAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TDlgAlignment value) { FAlignment = value; }
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value) { FShowAccelChar = value; }

    // The message font follows the owner's font until it is set.
    QFont Font() const;
    void SetFont(const QFont& font);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value) { FParentFont = value; }
    QFont BtnFont() const;
    void SetBtnFont(const QFont& font);
    bool BtnParentFont() const { return FBtnParentFont; }
    void SetBtnParentFont(bool value) { FBtnParentFont = value; }

    TBtnSystemSet BtnSystem() const { return FBtnSystem; }
    // The empty set without further buttons becomes [mbOK].
    void SetBtnSystem(TBtnSystemSet buttons);
    const std::vector<TExtDlgButton>& DlgButtons() const { return FDlgButtons; }
    void SetDlgButtons(std::vector<TExtDlgButton> buttons) { FDlgButtons = std::move(buttons); }
    void AddDlgButton(const TExtDlgButton& button) { FDlgButtons.push_back(button); }
    // 1-based position of the default button among all buttons, kept within 1 and their number.
    int BtnDefault() const { return FBtnDefault; }
    void SetBtnDefault(int value);
    TBtnSize BtnSize() const { return FBtnSize; }
    void SetBtnSize(TBtnSize value) { FBtnSize = value; }
    int BtnMinWidth() const { return FBtnMinWidth; }
    void SetBtnMinWidth(int value) { FBtnMinWidth = value; }
    IImageList* EnabledImages() const { return FEnabledImages; }
    void SetEnabledImages(IImageList* list) { FEnabledImages = list; }
    IImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(IImageList* list) { FDisabledImages = list; }

    QString CheckBoxCaption() const { return FCheckBoxCaption; }
    void SetCheckBoxCaption(const QString& value) { FCheckBoxCaption = value; }
    // The check box state, in and out: after a call it holds what the user left.
    bool CheckBoxChecked() const { return FCheckBoxChecked; }
    void SetCheckBoxChecked(bool value) { FCheckBoxChecked = value; }

    QIcon Icon() const { return FIcon; }
    void SetIcon(const QIcon& icon) { FIcon = icon; }
    QImage Symbol() const { return FSymbol; }
    void SetSymbol(const QImage& picture) { FSymbol = picture; }
    int SymbolIndex() const { return FSymbolIndex; }
    void SetSymbolIndex(int value) { FSymbolIndex = value; }
    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool value) { FNewStyle = value; }
    TBevelSize Bevel() const { return FBevel; }
    void SetBevel(TBevelSize value) { FBevel = value; }
    TBevelShape BevelShape() const { return FBevelShape; }
    void SetBevelShape(TBevelShape value) { FBevelShape = value; }
    TBevelStyle BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TBevelStyle value) { FBevelStyle = value; }
    TDlgPos Position() const { return FPosition; }
    void SetPosition(TDlgPos value) { FPosition = value; }
    bool Sound() const { return FSound; }
    void SetSound(bool value) { FSound = value; }
    bool ModulSound() const { return FModulSound; }
    void SetModulSound(bool value) { FModulSound = value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    // Seconds after which the window closes by itself (answering mrCancel); 0 is off.
    int AutoCloseTime() const { return FAutoCloseTime; }
    void SetAutoCloseTime(int seconds) { FAutoCloseTime = seconds; }

    // While the message is being set up as a whole, BtnDefault and BtnSystem are not checked.
    void BeginLoad() { FLoading = true; }
    void EndLoad() { FLoading = false; }

    // The Info lines, each ended by CR LF, as the message.
    int Execute();
    // The Info text formatted with the arguments ("%s", "%d", "%.2f", ...) as the message.
    int ExecuteFmt(const QVariantList& args);

    // Number of buttons chosen: standard buttons and further buttons.
    int ButtonCount() const;

private:
    int ShowDialog(const QString& text);
    QFont OwnerFont() const;

    QPointer<QWidget> FOwner;
    QString FTitle;
    QStringList FInfo;
    TMsgDlgType FDialogType = mtCustom;
    TDlgAlignment FAlignment = TDlgAlignment::taLeftJustify;
    bool FShowAccelChar = true;
    QFont FFont;
    bool FParentFont = true;
    QFont FBtnFont;
    bool FBtnParentFont = true;
    TBtnSystemSet FBtnSystem{mbOK};
    std::vector<TExtDlgButton> FDlgButtons;
    int FBtnDefault = 1;
    TBtnSize FBtnSize = TBtnSize::bsSameSize;
    int FBtnMinWidth = 0;
    IImageList* FEnabledImages = nullptr;
    IImageList* FDisabledImages = nullptr;
    QString FCheckBoxCaption;
    bool FCheckBoxChecked = false;
    QIcon FIcon;
    QImage FSymbol;
    int FSymbolIndex = -1;
    bool FNewStyle = false;
    TBevelSize FBevel = TBevelSize::bsNone;
    TBevelShape FBevelShape = TBevelShape::bsBox;
    TBevelStyle FBevelStyle = TBevelStyle::bsLowered;
    TDlgPos FPosition = TDlgPos::poScreenCenter;
    bool FSound = true;
    bool FModulSound = true;
    int FHelpContext = 0;
    int FAutoCloseTime = 0;
    bool FLoading = false;
};

// Asks for one line of text. On OK the value takes the text as typed and the result is true;
// otherwise the value stays and the result is false. OK is enabled only while the text, trimmed,
// is not empty. yesNo shows Yes and No in place of OK and Cancel.
bool ExtInputQuery(const QString& caption, const QString& prompt, QString& value, int maxLength = 0, int minWidth = 0);
bool ExtInputQueryEx(const QString& caption, const QString& prompt, QString& value, int maxLength, int minWidth,
                     bool yesNo);

// A message of a window in one call: title, type, lines (with placeholders when args are given),
// standard buttons, or own buttons that answer with their position (1, 2, …) instead. Returns
// the modal result.
int ExtMessage(QWidget* owner, const QString& title, TMsgDlgType type, const QStringList& lines,
               TBtnSystemSet buttons = {mbOK}, const QVariantList& args = {}, const QStringList& ownButtons = {});

// The 32 x 32 symbols of the messages (SymbolIndex): drawn on the first call after the unit's
// start, freed by its end (nullptr outside them).
IImageList* ExtDlgSymbols();
void StartExtDlgUnit();
void EndExtDlgUnit();
