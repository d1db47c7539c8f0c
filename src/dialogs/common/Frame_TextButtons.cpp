/*
 * Builds a row of buttons from a table and turns clicks into edits of the bound field's font or
 * into text handed to the owner. One click handler dispatches by table index and ignores clicks
 * until Bind has supplied a field. The font actions change the field first and end in FontDone,
 * which refreshes the font frame, fires the callbacks and sets the toggles from the font in use.
 */
#include "dialogs/common/Frame_TextButtons.h"

#include "controls/DlgSchriften.h"
#include "controls/FraSchrift.h"
#include "dialogs/common/DialogTools.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "document/LayoutBasis.h"
#include "fields/FeldTextBasis.h"
#include "platform/gdiplus/GpFont.h"
#include "text/FontInfo.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The rows stand in the order of TButton, because the index serves both. FontStyle is a bit of the
// font's Style and also decides the kind of button: nonzero makes a toggle, 0 a plain action.
struct TButtonRow {
    const char* Name;
    const char16_t* Hint;
    const char16_t* Face; // the letter drawn on the button
    int FontStyle;        // 1 bold, 2 italic, 4 underline, 8 strike-out
};
const TButtonRow ButtonRows[TFraTextButtons::ButtonCount] = {
    {"BtnFSSchrift", u"Andere Schrift", u"A", 0},
    {"BtnFSNormal", u"Normal", u"N", 0},
    {"BtnFSFett", u"Fett", u"F", 1},
    {"BtnFSKursiv", u"Kursiv", u"K", 2},
    {"BtnFSUnterstrichen", u"Unterstrichen", u"U", 4},
    {"BtnFSDurchgestrichen", u"Durchgestrichen", u"S", 8},
    {"BtnFSSonderzeichen", u"Sonderzeichen auswählen ...", u"\u00E4", 0},
    {"BtnFSSymbole", u"Symbol auswählen ...", u"\u263A", 0},
    {"BtnFSBereichSchrift", u"Auf Bereichsschrift zurücksetzten", u"B", 0},
    {"BtnTrennstelle", u"Fügt einen bedingten Trennstrich ein\r\n(Strg-Bindestrich)", u"\u00AC", 0},
};

} // namespace

QString MemoFaceFor(const TFontInfo& font)
{
    return CharFontFamilyClass(font.GetName()) == 6 ? font.GetName() : QStringLiteral("Arial");
}

TFraTextButtons::TFraTextButtons(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraTextButtons"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int i = 0; i < ButtonCount; ++i) {
        const TButtonRow& b = ButtonRows[i];
        const QString face = QString::fromUtf16(b.Face);
        const int style = b.FontStyle;
        // The painter runs long after this pass of the loop, so face and style are captured by
        // value.
        auto* button = new TPictureSpeedBtn(
            b.Name, QString::fromUtf16(b.Hint),
            [face, style](QPainter& p, const QRectF& r, const QColor& colour) {
                QFont font(QStringLiteral("Liberation Serif"));
                // The letter takes eight tenths of the height: 20 pixels give a font of 16.
                font.setPixelSize(int(r.height() * 0.8));
                font.setBold(style & 1);
                font.setItalic(style & 2);
                font.setUnderline(style & 4);
                font.setStrikeOut(style & 8);
                p.setFont(font);
                p.setPen(colour);
                p.drawText(r, Qt::AlignCenter, face);
            },
            this);
        button->setFixedSize(24, 24);
        if (style) {
            // Each toggle has a group to itself, 102 for btFett and 103 for btKursiv, so that bold
            // and italic can be down together; SetAllowAllUp lets the single member of a group be
            // released.
            button->SetGroupIndex(100 + i);
            button->SetAllowAllUp(true);
        } else {
            // An action: it comes up again after its click.
            button->SetGroupIndex(0);
        }
        FButtons[i] = button;
        row->addWidget(button);
        if (i == btSchrift || i == btDurchgestrichen || i == btSymbole || i == btBereichSchrift)
            row->addSpacing(6);
        const auto which = TButton(i);
        connect(button, &TCustomSpeedBtn::OnClick, this, [this, which] {
            if (!FField)
                return;
            switch (which) {
            case btSchrift: FontDialog(); break;
            case btSonderzeichen: InsertSpecialChar(false); break;
            case btSymbole: InsertSpecialChar(true); break;
            case btBereichSchrift: AreaFont(); break;
            case btTrennstelle:
                if (InsertText)
                    InsertText(ConditionalHyphen);
                break;
            default: StyleAction(which); break;
            }
        });
    }
    row->addStretch(1);
    // The two are only hidden: they keep their places in FButtons, and UpdateStyleButtons still
    // sets them.
    FButtons[btUnterstrichen]->hide();
    FButtons[btDurchgestrichen]->hide();
}

void TFraTextButtons::Bind(TFeldTextBasis* field, TFraSchrift* fontFrame)
{
    FField = field;
    FFontFrame = fontFrame;
    UpdateStyleButtons();
}

void TFraTextButtons::UpdateStyleButtons()
{
    if (!FField)
        return;
    const TFontInfo& font = FField->GetFont();
    const TGPFontFamily family(font.GetName());
    // The arguments are GDI+ font styles: 0 regular, 1 bold, 2 italic, 3 bold italic.
    FButtons[btFett]->setEnabled(family.IsStyleAvailable(0) && family.IsStyleAvailable(1));
    FButtons[btKursiv]->setEnabled(family.IsStyleAvailable(2) || family.IsStyleAvailable(3));
    // Each button tests its own bit, so a Style of 3 puts both btFett and btKursiv down.
    for (const TButton b : {btFett, btKursiv, btUnterstrichen, btDurchgestrichen})
        FButtons[b]->SetDown(font.Style & ButtonRows[b].FontStyle);
}

// Expects the field to be changed already. faceChanged is true when another typeface may now be in
// use, and only then is OnFontChange fired.
void TFraTextButtons::FontDone(bool faceChanged)
{
    if (FFontFrame) {
        const auto* area = FField->GetArea();
        // The own font is passed even while the area's font is in use; the flag at the end tells
        // the two cases apart. A field without an area passes null for the area's font.
        FFontFrame->Init(&FField->OwnFont(), area ? const_cast<TFontInfo*>(&area->GetFont()) : nullptr,
                         FFontFrame->DialogCaption(), FField->Text(), FField->UseAreaFont());
    }
    if (faceChanged && OnFontChange)
        OnFontChange();
    if (OnChange)
        OnChange();
    UpdateStyleButtons();
}

void TFraTextButtons::StyleAction(TButton button)
{
    // Read before the flag is cleared: leaving the area's font can change the typeface, whereas a
    // style change on the own font cannot.
    const bool wasAreaFont = FField->UseAreaFont();
    FField->SetUseAreaFont(false);
    TFontInfo& own = FField->OwnFont();
    if (button == btNormal) {
        if (FButtons[btFett]->isEnabled())
            own.SetBold(false);
        own.SetItalic(false);
        own.SetUnderline(false);
        own.SetStrikeOut(false);
    } else {
        const int bit = ButtonRows[button].FontStyle;
        // Down() gives the state after the click. With Style 1, pressing btKursiv gives 1 | 2 = 3;
        // releasing btFett then gives 3 & ~1 = 2.
        own.Style = std::uint8_t(FButtons[button]->Down() ? own.Style | bit : own.Style & ~bit);
    }
    FontDone(wasAreaFont);
}

void TFraTextButtons::FontDialog()
{
    // The dialog edits a copy of the font in use, so cancelling leaves the field as it was.
    TGPFontInfo copy(FField->GetFont());
    const QString sample = SampleText ? SampleText() : QString();
    if (!TDlgSchriften::Execute(QStringLiteral("Feldschrift auswählen:"), copy, sample))
        return;
    FField->SetUseAreaFont(false);
    FField->OwnFont().Assign(copy);
    FontDone(true);
}

void TFraTextButtons::AreaFont()
{
    // Nothing is assigned to the own font here; only the flag moves.
    FField->SetUseAreaFont(true);
    FontDone(true);
}

void TFraTextButtons::InsertSpecialChar(bool symbolMode)
{
    QString face = FField->GetFont().GetName();
    unsigned code = 0;
    const int result = TDlgSonderzeichen::Execute(face, code, symbolMode, true);
    if (result == 2 /* cancelled */)
        return;
    const QString text = SpecialCharText(code);
    // The character goes in before the typeface changes, so the reports that follow already cover
    // the new text.
    if (!text.isEmpty() && InsertText)
        InsertText(text);
    if (result == 6 /* take the chosen face */) {
        FField->SetUseAreaFont(false);
        FField->OwnFont().SetName(face);
        FontDone(true);
        // FontDone has fired OnChange already; going on would fire it a second time.
        return;
    }
    FField->ResetTextCache();
    if (OnChange)
        OnChange();
}
