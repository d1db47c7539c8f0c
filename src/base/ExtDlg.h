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
            fBits |= 1u << b;
    }
    constexpr bool Has(TBtnSystem b) const { return (fBits >> b) & 1u; }
    constexpr bool Empty() const { return fBits == 0; }
    constexpr int Count() const
    {
        int n = 0;
        for (unsigned bits = fBits; bits; bits &= bits - 1)
            ++n;
        return n;
    }
    constexpr bool operator==(const TBtnSystemSet&) const = default;

private:
    unsigned fBits = 0;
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

    QString Title() const { return fTitle; }
    void SetTitle(const QString& value) { fTitle = value; }
    QStringList Info() const { return fInfo; }
    void SetInfo(const QStringList& lines) { fInfo = lines; }
    TMsgDlgType DialogType() const { return fDialogType; }
    void SetDialogType(TMsgDlgType value) { fDialogType = value; }
    TDlgAlignment Alignment() const { return fAlignment; }
    void SetAlignment(TDlgAlignment value) { fAlignment = value; }
    bool ShowAccelChar() const { return fShowAccelChar; }
    void SetShowAccelChar(bool value) { fShowAccelChar = value; }

    // The message font follows the owner's font until it is set.
    QFont Font() const;
    void SetFont(const QFont& font);
    bool ParentFont() const { return fParentFont; }
    void SetParentFont(bool value) { fParentFont = value; }
    QFont BtnFont() const;
    void SetBtnFont(const QFont& font);
    bool BtnParentFont() const { return fBtnParentFont; }
    void SetBtnParentFont(bool value) { fBtnParentFont = value; }

    TBtnSystemSet BtnSystem() const { return fBtnSystem; }
    // The empty set without further buttons becomes [mbOK].
    void SetBtnSystem(TBtnSystemSet buttons);
    const std::vector<TExtDlgButton>& DlgButtons() const { return fDlgButtons; }
    void SetDlgButtons(std::vector<TExtDlgButton> buttons) { fDlgButtons = std::move(buttons); }
    void AddDlgButton(const TExtDlgButton& button) { fDlgButtons.push_back(button); }
    // 1-based position of the default button among all buttons, kept within 1 and their number.
    int BtnDefault() const { return fBtnDefault; }
    void SetBtnDefault(int value);
    TBtnSize BtnSize() const { return fBtnSize; }
    void SetBtnSize(TBtnSize value) { fBtnSize = value; }
    int BtnMinWidth() const { return fBtnMinWidth; }
    void SetBtnMinWidth(int value) { fBtnMinWidth = value; }
    IImageList* EnabledImages() const { return fEnabledImages; }
    void SetEnabledImages(IImageList* list) { fEnabledImages = list; }
    IImageList* DisabledImages() const { return fDisabledImages; }
    void SetDisabledImages(IImageList* list) { fDisabledImages = list; }

    QString CheckBoxCaption() const { return fCheckBoxCaption; }
    void SetCheckBoxCaption(const QString& value) { fCheckBoxCaption = value; }
    // The check box state, in and out: after a call it holds what the user left.
    bool CheckBoxChecked() const { return fCheckBoxChecked; }
    void SetCheckBoxChecked(bool value) { fCheckBoxChecked = value; }

    QIcon Icon() const { return fIcon; }
    void SetIcon(const QIcon& icon) { fIcon = icon; }
    QImage Symbol() const { return fSymbol; }
    void SetSymbol(const QImage& picture) { fSymbol = picture; }
    int SymbolIndex() const { return fSymbolIndex; }
    void SetSymbolIndex(int value) { fSymbolIndex = value; }
    bool NewStyle() const { return fNewStyle; }
    void SetNewStyle(bool value) { fNewStyle = value; }
    TBevelSize Bevel() const { return fBevel; }
    void SetBevel(TBevelSize value) { fBevel = value; }
    TBevelShape BevelShape() const { return fBevelShape; }
    void SetBevelShape(TBevelShape value) { fBevelShape = value; }
    TBevelStyle BevelStyle() const { return fBevelStyle; }
    void SetBevelStyle(TBevelStyle value) { fBevelStyle = value; }
    TDlgPos Position() const { return fPosition; }
    void SetPosition(TDlgPos value) { fPosition = value; }
    bool Sound() const { return fSound; }
    void SetSound(bool value) { fSound = value; }
    bool ModulSound() const { return fModulSound; }
    void SetModulSound(bool value) { fModulSound = value; }
    int HelpContext() const { return fHelpContext; }
    void SetHelpContext(int value) { fHelpContext = value; }
    // Seconds after which the window closes by itself (answering mrCancel); 0 is off.
    int AutoCloseTime() const { return fAutoCloseTime; }
    void SetAutoCloseTime(int seconds) { fAutoCloseTime = seconds; }

    // While the message is being set up as a whole, BtnDefault and BtnSystem are not checked.
    void BeginLoad() { fLoading = true; }
    void EndLoad() { fLoading = false; }

    // The Info lines, each ended by CR LF, as the message.
    int Execute();
    // The Info text formatted with the arguments ("%s", "%d", "%.2f", ...) as the message.
    int ExecuteFmt(const QVariantList& args);

    // Number of buttons chosen: standard buttons and further buttons.
    int ButtonCount() const;

private:
    int ShowDialog(const QString& text);
    QFont OwnerFont() const;

    QPointer<QWidget> fOwner;
    QString fTitle;
    QStringList fInfo;
    TMsgDlgType fDialogType = mtCustom;
    TDlgAlignment fAlignment = TDlgAlignment::taLeftJustify;
    bool fShowAccelChar = true;
    QFont fFont;
    bool fParentFont = true;
    QFont fBtnFont;
    bool fBtnParentFont = true;
    TBtnSystemSet fBtnSystem{mbOK};
    std::vector<TExtDlgButton> fDlgButtons;
    int fBtnDefault = 1;
    TBtnSize fBtnSize = TBtnSize::bsSameSize;
    int fBtnMinWidth = 0;
    IImageList* fEnabledImages = nullptr;
    IImageList* fDisabledImages = nullptr;
    QString fCheckBoxCaption;
    bool fCheckBoxChecked = false;
    QIcon fIcon;
    QImage fSymbol;
    int fSymbolIndex = -1;
    bool fNewStyle = false;
    TBevelSize fBevel = TBevelSize::bsNone;
    TBevelShape fBevelShape = TBevelShape::bsBox;
    TBevelStyle fBevelStyle = TBevelStyle::bsLowered;
    TDlgPos fPosition = TDlgPos::poScreenCenter;
    bool fSound = true;
    bool fModulSound = true;
    int fHelpContext = 0;
    int fAutoCloseTime = 0;
    bool fLoading = false;
};

// Asks for one line of text. On OK the value takes the text as typed and the result is true;
// otherwise the value stays and the result is false. OK is enabled only while the text, trimmed,
// is not empty. yesNo shows Yes and No in place of OK and Cancel.
bool ExtInputQuery(const QString& caption, const QString& prompt, QString& value, int maxLength = 0,
                   int minWidth = 0);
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
