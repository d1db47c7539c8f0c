/*
 * Lets the user pick between two fonts held by the caller and edit one of them through a set of
 * controls. ShowFont loads a font into the controls and into FPreviewCopy; the handlers go the
 * other way and write each input straight into the own font, mostly mirroring it in the copy.
 * FLoading separates the two directions: while a font is being loaded, the editing handlers return
 * at once, so filling a control cannot write back. PaintPreview reads nothing but the copy, so the
 * copy must be updated before a repaint is requested.
 */
#include "controls/FraSchrift.h"

#include "base/QlxCtrl.h"
#include "base/Zentral.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/DlgColors.h"
#include "controls/DlgSchriften.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "drawing/FontLists.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "platform/vcl/Classes.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>

namespace {

const QString PreviewSampleText = QStringLiteral("AaBbCc ÄäÖöÜüß 01234");

// Sets the flag for the lifetime of the guard and restores it afterwards.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    ~TFlagGuard() { FFlag = FOld; }
    // A copied guard would restore the flag a second time, at the wrong moment.
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
    // Keeping the old value lets guards nest: Init holds one while ShowFont takes another, and the
    // inner one puts back true, so FLoading stays set until Init ends.
    bool FOld;
};

} // namespace

// With bits 3 and entries 0, 1, 2, 3 the first pass picks entry 1 and the second moves on to entry
// 3. With entries 0 and 2 neither pass matches, so entry 0 is taken and the answer is true. A
// match in the first pass alone already counts as found.
bool SelectFontStyleEntry(TDataComboBox& list, int bits)
{
    // Clears the old selection, so that a valid index after both passes can come from a match
    // alone.
    list.SetItemIndex(-1);
    for (int i = 0; i < list.ItemCount(); ++i)
        if (list.ItemObject(i) == (bits & 1)) {
            list.SetItemIndex(i);
            break;
        }
    for (int i = 1; i < list.ItemCount(); ++i)
        if (list.ItemObject(i) == (bits & 3)) {
            list.SetItemIndex(i);
            break;
        }
    if (list.ItemIndex() >= 0)
        return false;
    list.SetItemIndex(0);
    return true;
}

// The preview copy exists before any control does, so PaintPreview and PreviewFont can dereference
// it even if Init has not run.
TFraSchrift::TFraSchrift(QWidget* parent) : QWidget(parent), FPreviewCopy(std::make_unique<TGPFontInfo>())
{
    SetHelpContext(this, 8);
    resize(330, 236);
    BuildControls();
}

// Defined here because the header only forward-declares TGPFontInfo, and unique_ptr needs the
// complete type to delete it.
TFraSchrift::~TFraSchrift() = default;

// The widgets belong to their Qt parents, so the members are plain pointers that need no deletion.
// The editing controls sit in FPnFontInfos and are enabled as one; FBtnBereich lies outside that
// panel and has to be switched separately.
void TFraSchrift::BuildControls()
{
    FGBSchrift = new QGroupBox(QStringLiteral(" Schrift: "), this);
    FGBSchrift->setGeometry(0, 0, 330, 236);
    FRBFontParent = new TMyRadioButton(QStringLiteral("wie Bereich"), FGBSchrift);
    FRBFontParent->setGeometry(10, 20, 110, 20);
    FRBFontDefined = new TMyRadioButton(QStringLiteral("wie angegeben:"), FGBSchrift);
    FRBFontDefined->setGeometry(10, 42, 120, 20);
    FBtnBereich = new TImgButton(FGBSchrift);
    FBtnBereich->setText(QStringLiteral("Übernehme Bereichsschrift"));
    FBtnBereich->setGeometry(140, 20, 180, 26);
    connect(FRBFontParent, &TMyRadioButton::OnClick, this, [this] { AreaSelected(); });
    connect(FRBFontDefined, &TMyRadioButton::OnClick, this, [this] { OwnSelected(); });
    connect(FBtnBereich, &QPushButton::clicked, this, [this] { TakeAreaFont(); });

    FPnFontInfos = new TZanPanel(FGBSchrift);
    FPnFontInfos->SetBevelOuter(bvNone);
    FPnFontInfos->setGeometry(6, 64, 318, 110);
    auto* nameLabel = new QLabel(QStringLiteral("Art:"), FPnFontInfos);
    nameLabel->setGeometry(4, 6, 50, 20);
    FCBFontName = new TDataComboBox(FPnFontInfos);
    FCBFontName->SetStyle(csDropDownList);
    FCBFontName->SetItemHeight(16);
    FCBFontName->setMaxVisibleItems(12);
    FCBFontName->setGeometry(56, 4, 226, 24);
    FBtnSchrift = new TImgSpeedBtn(FPnFontInfos);
    FBtnSchrift->SetKind(bkFont);
    FBtnSchrift->setGeometry(288, 4, 26, 24);
    auto* styleLabel = new QLabel(QStringLiteral("Schnitt:"), FPnFontInfos);
    styleLabel->setGeometry(4, 34, 50, 20);
    FCBFontStyle = new TDataComboBox(FPnFontInfos);
    FCBFontStyle->SetStyle(csDropDownList);
    FCBFontStyle->SetItemHeight(16);
    FCBFontStyle->setGeometry(56, 32, 120, 24);
    auto* sizeLabel = new QLabel(QStringLiteral("Größe:"), FPnFontInfos);
    sizeLabel->setGeometry(186, 34, 50, 20);
    FFIFontSize = new TFloatInput(FPnFontInfos);
    FFIFontSize->SetMin(4.0);
    FFIFontSize->SetMax(150.0);
    FFIFontSize->SetIncrement(1.0);
    FFIFontSize->SetPrecision(1);
    FFIFontSize->setGeometry(238, 33, 76, 22);
    auto* colorLabel = new QLabel(QStringLiteral("Farbe:"), FPnFontInfos);
    colorLabel->setGeometry(4, 62, 50, 20);
    FCBFontColor = new TZanColorBox(FPnFontInfos);
    FCBFontColor->setGeometry(56, 60, 120, 24);
    // The dialog edits colour and alpha through the references, and its answer tells the box
    // whether to treat them as changed.
    FCBFontColor->OnBtnClick = [](QObject*, TColor& color, std::uint8_t& alpha, bool& changed) {
        changed = TDlgColors::ExecuteAlpha(color, alpha);
    };
    FCBUnderline = new TMyCheckBox(QStringLiteral("Unterstrichen"), FPnFontInfos);
    FCBUnderline->setGeometry(186, 60, 128, 20);
    FCBStrikeOut = new TMyCheckBox(QStringLiteral("Durchgestrichen"), FPnFontInfos);
    FCBStrikeOut->setGeometry(186, 84, 128, 20);

    connect(FCBFontName, &TMyComboBox::OnSelect, this, [this] { NameChanged(); });
    connect(FCBFontStyle, &TMyComboBox::OnSelect, this, [this] { StyleChanged(); });
    connect(FCBFontColor, &TZanColorBox::OnChanged, this, [this] { ColorChanged(); });
    // Underline is 4 and strike-out 8 in the font's Style, above the two bits the style list
    // carries, so these boxes and the list never overwrite each other.
    connect(FCBUnderline, &TMyCheckBox::OnClick, this, [this] { BitClicked(4, FCBUnderline->Checked()); });
    connect(FCBStrikeOut, &TMyCheckBox::OnClick, this, [this] { BitClicked(8, FCBStrikeOut->Checked()); });
    connect(FBtnSchrift, &TCustomSpeedBtn::OnClick, this, [this] { OpenFontDialog(); });
    connect(FFIFontSize, &TCustomInput::OnChangeValue, this, [this] { SizeChanged(); });
    connect(FFIFontSize, &TCustomInput::OnChangeText, this, [this] { emit OnSizeTextChange(); });

    FPBVorschau = new TPaintBox(FGBSchrift);
    FPBVorschau->setGeometry(10, 178, 310, 50);
    FPBVorschau->OnPaint = [this](QPainter& canvas) { PaintPreview(canvas); };
}

// Keeps both pointers, so the fonts must outlive their use by the frame. Either may be null; the
// controls then keep what they showed before.
void TFraSchrift::Init(TGPFontInfo* OwnFont, TGPFontInfo* AreaFont, const QString& DialogCaption,
                       const QString& PreviewText, bool UseAreaFont)
{
    TFlagGuard loading(FLoading);
    FOwnFont = OwnFont;
    FAreaFont = AreaFont;
    FUseAreaFont = UseAreaFont;
    // The names have to be listed before ShowFont selects one of them.
    FCBFontName->ClearItems();
    for (const QString& name : GetFontList())
        FCBFontName->AddItem(name);
    if (UseAreaFont) {
        FRBFontParent->setChecked(true);
        if (FAreaFont)
            ShowFont(*FAreaFont);
    } else {
        FRBFontDefined->setChecked(true);
        if (FOwnFont)
            ShowFont(*FOwnFont);
    }
    FPnFontInfos->SetEnabled(!UseAreaFont);
    FBtnBereich->setEnabled(!UseAreaFont);
    FPBVorschau->update();
    // Passed on to the font dialog only; the frame's own preview draws PreviewSampleText.
    FPreviewText = PreviewText;
    // An empty caption keeps the one from an earlier call.
    if (!DialogCaption.isEmpty())
        FDialogCaption = DialogCaption;
}

// Emits no signal, as the change comes from the caller. A null pointer leaves the last font on
// display.
void TFraSchrift::SetAreaFont(TGPFontInfo* AreaFont)
{
    FAreaFont = AreaFont;
    if (FUseAreaFont && FAreaFont) {
        ShowFont(*FAreaFont);
        FPBVorschau->update();
    }
}

// The object slot of each name holds the style bits as a number, not an address. The refill drops
// the old entries, so callers select a style again afterwards.
void TFraSchrift::FillStyles(const QString& name)
{
    TStringList styles;
    ListFontStyles(name, styles);
    FCBFontStyle->ClearItems();
    for (int i = 0; i < styles.Count(); ++i)
        FCBFontStyle->AddItem(styles.Get(i), qintptr(reinterpret_cast<std::intptr_t>(styles.GetObject(i))));
}

// The style list depends on the name, so it is filled before the style is selected. The answer of
// SelectFontStyleEntry is ignored: a fallback affects the display, not the font.
void TFraSchrift::ShowFont(const TGPFontInfo& font)
{
    TFlagGuard loading(FLoading);
    FPreviewCopy->Assign(font);
    SelectFaceName(*FCBFontName, font.Name);
    FillStyles(font.Name);
    SelectFontStyleEntry(*FCBFontStyle, font.Style);
    FFIFontSize->SetValue(font.Size);
    FCBFontColor->SetARGB(font.Color);
    FCBUnderline->SetChecked(font.GetUnderline());
    FCBStrikeOut->SetChecked(font.GetStrikeOut());
    // Only the copy gets the fixed size; the size field already shows the real one.
    FPreviewCopy->Size = 20;
}

void TFraSchrift::Changed()
{
    FPBVorschau->update();
    emit OnFontChange();
}

// The own font is not touched, which is why OwnSelected can bring it back unchanged.
void TFraSchrift::AreaSelected()
{
    if (FLoading)
        return;
    FUseAreaFont = true;
    if (FAreaFont)
        ShowFont(*FAreaFont);
    FPnFontInfos->SetEnabled(false);
    FBtnBereich->setEnabled(false);
    Changed();
}

void TFraSchrift::OwnSelected()
{
    if (FLoading)
        return;
    FUseAreaFont = false;
    if (FOwnFont)
        ShowFont(*FOwnFont);
    FPnFontInfos->SetEnabled(true);
    FBtnBereich->setEnabled(true);
    Changed();
}

// If Style is 5 (bold and underline) and the new family offers only 0 and 2, the list falls back
// to 0 and Style becomes (5 & ~3) | 0 = 4: bold goes, underline stays.
void TFraSchrift::NameChanged()
{
    if (FLoading || !FOwnFont)
        return;
    // Read before FillStyles discards the entries that carry the bits.
    int bits = FCBFontStyle->ItemIndex() >= 0 ? int(FCBFontStyle->ItemObject(FCBFontStyle->ItemIndex())) : 0;
    const QString name = FCBFontName->Text();
    FOwnFont->SetName(name);
    FillStyles(name);
    if (SelectFontStyleEntry(*FCBFontStyle, bits))
        bits = int(FCBFontStyle->ItemObject(FCBFontStyle->ItemIndex()));
    FOwnFont->Style = std::uint8_t((FOwnFont->Style & ~3) | (bits & 3));
    FPreviewCopy->SetName(FOwnFont->Name);
    FPreviewCopy->Style = FOwnFont->Style;
    Changed();
}

void TFraSchrift::StyleChanged()
{
    if (FLoading || !FOwnFont || FCBFontStyle->ItemIndex() < 0)
        return;
    const int bits = int(FCBFontStyle->ItemObject(FCBFontStyle->ItemIndex()));
    // Replaces the low two bits only: Style 5 with entry 2 chosen gives 4 | 2 = 6.
    FOwnFont->Style = std::uint8_t((FOwnFont->Style & ~3) | (bits & 3));
    FPreviewCopy->Style = FOwnFont->Style;
    Changed();
}

void TFraSchrift::ColorChanged()
{
    if (FLoading || !FOwnFont)
        return;
    FPreviewCopy->Color = FCBFontColor->GetARGB();
    FOwnFont->Color = FCBFontColor->GetARGB();
    Changed();
}

// Setting bit 4 in Style 3 gives 7; clearing bit 8 in 11 gives 3. Font and copy are changed alike.
void TFraSchrift::BitClicked(std::uint8_t bit, bool on)
{
    if (FLoading || !FOwnFont)
        return;
    FOwnFont->Style = on ? std::uint8_t(FOwnFont->Style | bit) : std::uint8_t(FOwnFont->Style & ~bit);
    FPreviewCopy->Style = on ? std::uint8_t(FPreviewCopy->Style | bit) : std::uint8_t(FPreviewCopy->Style & ~bit);
    Changed();
}

// Overwrites the contents of the own font and keeps the pointer, so the caller's object receives
// the values.
void TFraSchrift::TakeAreaFont()
{
    if (!FOwnFont || !FAreaFont)
        return;
    FOwnFont->Assign(*FAreaFont);
    ShowFont(*FOwnFont);
    Changed();
}

// The dialog works on the own font itself; the controls are reloaded when it answers true, while
// Changed runs after either answer.
void TFraSchrift::OpenFontDialog()
{
    if (!FOwnFont)
        return;
    if (TDlgSchriften::Execute(FDialogCaption, *FOwnFont, FPreviewText))
        ShowFont(*FOwnFont);
    Changed();
}

// Signals directly instead of through Changed, because the preview keeps its fixed size and needs
// no repaint.
void TFraSchrift::SizeChanged()
{
    if (FLoading || !FOwnFont)
        return;
    FOwnFont->Size = float(FFIFontSize->Value());
    emit OnFontChange();
}

void TFraSchrift::PaintPreview(QPainter& canvas)
{
    const QRect client = FPBVorschau->rect();
    // The background is derived from the font colour, so it follows each colour change.
    canvas.fillRect(client, QColor::fromRgba(ContrastARGB(std::uint32_t(ARGBToColor(FPreviewCopy->Color)))));
    auto graphics = TMyGraphics::CreateCanvas(&canvas, false, true);
    TGPRectF measured;
    graphics->DrawFontInfoTextCentred(PreviewSampleText, *FPreviewCopy,
                                      TGPRectF{0, 0, float(client.width()), float(client.height())}, measured);
    canvas.setPen(QColor(0x80, 0x80, 0x80));
    canvas.setBrush(Qt::NoBrush);
    // Drawn last to lie above the text. drawRect reaches one pixel past the given width and
    // height, so a 310 by 50 client needs 309 by 49.
    canvas.drawRect(client.adjusted(0, 0, -1, -1));
}
