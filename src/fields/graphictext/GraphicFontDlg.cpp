#include "fields/graphictext/GraphicFontDlg.h"

#include "base/ControlServices.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/SoundHook.h"
#include "controls/TextBox.h"
#include "drawing/ColorStuff.h"
#include "drawing/GdiPStuff.h"
#include "fields/graphictext/GraphicFont.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "platform/vcl/Classes.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int ClientWidth = 289;
constexpr int ClientHeight = 282;

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

TDlgGraphicFont::TDlgGraphicFont(QWidget* parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("DlgGraphicFont"));
    setWindowTitle(QStringLiteral("Grafik-Schrift nicht gefunden!"));
    QFont dialogFont(QStringLiteral("Arial"));
    dialogFont.setPixelSize(12);
    setFont(dialogFont);
    setFixedSize(ClientWidth, ClientHeight);

    FFLSchrift = new TFormatLabel(this);
    FFLSchrift->setObjectName(QStringLiteral("FLSchrift"));
    FFLSchrift->SetAutoSize(false);
    FFLSchrift->SetWordWrap(true);
    FFLSchrift->SetFormat(QStringLiteral("Die Grafik-Schrift \"%s\" konnte auf diesem Rechner nicht gefunden werden!"));
    FFLSchrift->setGeometry(8, 8, 265, 49);

    AddLabel(this, "Label1",
             QStringLiteral("Diese Grafik-Schrift wird bei dem Grafik-Textfeld\nmit dem folgendem Text verwendet:"), 8,
             56);

    FTBText = new TTextBox(this);
    FTBText->setObjectName(QStringLiteral("TBText"));
    FTBText->setGeometry(8, 88, 273, 65);

    AddLabel(this, "Label2",
             QStringLiteral("Wählen Sie die Grafik-Schrift aus, die alternativ\nverwendet werden soll:"), 8, 160);

    FCBSchrift = new TDataComboBox(this);
    FCBSchrift->setObjectName(QStringLiteral("CBSchrift"));
    FCBSchrift->SetItemHeight(GraphicFontItemHeight);
    FCBSchrift->setGeometry(8, 192, 273, GraphicFontItemHeight + 6);
    FCBSchrift->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        TGraphicFont* font = index >= 0 && index < FCBSchrift->ItemCount()
            ? reinterpret_cast<TGraphicFont*>(FCBSchrift->ItemObject(index))
            : nullptr;
        DrawGraphicFontItem(font, canvas, rect, state);
    };

    FBtnOK = new TImgButton(this);
    FBtnOK->setObjectName(QStringLiteral("BtnOK"));
    FBtnOK->SetKind(bkOK); // "OK", the default button, modal result 1
    FBtnOK->setGeometry(92, 248, 105, 25);
}

TDlgGraphicFont::~TDlgGraphicFont() = default;

void TDlgGraphicFont::Prepare(const QString& missingName, const QString& text)
{
    FFLSchrift->SetValues({missingName});
    FTBText->SetText(text);
    TStringList names;
    GraphicFontsPool().GetFontNames(names);
    FCBSchrift->ClearItems();
    for (int i = 0; i < names.Count(); ++i)
        FCBSchrift->AddItem(names.Get(i), reinterpret_cast<qintptr>(names.GetObject(i)));
    FCBSchrift->SetItemIndex(FCBSchrift->ItemCount() > 0 ? 0 : -1);
}

TGraphicFont* TDlgGraphicFont::SelectedFont() const
{
    const int index = FCBSchrift->ItemIndex();
    if (index < 0 || index >= FCBSchrift->ItemCount())
        return nullptr;
    return reinterpret_cast<TGraphicFont*>(FCBSchrift->ItemObject(index));
}

TGraphicFont* ChooseMissingGraphicFont(QWidget* owner, const QString& missingName, const QString& text)
{
    PlayMessageSound(sndError);
    TDlgGraphicFont dialog(owner);
    dialog.Prepare(missingName, text);
    CenterOnMainForm(&dialog);
    ShowModalForm(dialog);
    return dialog.SelectedFont();
}

// --- painters -----------------------------------------------------------------------------------------

void DrawGraphicFontItem(TGraphicFont* font, QPainter& canvas, const QRect& rect, TOwnerDrawState state)
{
    const std::unique_ptr<TMyGraphics> graphics = TMyGraphics::CreateCanvas(&canvas, false, true);
    const bool selected = state & odSelected;
    const TGPRectF item{float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())};
    const TGPRectF square = DeflateRectF(TGPRectF{item.X, item.Y, item.Height, item.Height}, 2, 2);
    const float nameLeft = RectFRight(square) + 2;
    const TGPRectF nameBox = DeflateRectF(MakeRectFLTRB(nameLeft, item.Y, RectFRight(item), RectFBottom(item)), 2, 2);

    const TGPSolidBrush background(ColorToARGB(selected ? clHighlight : clWindow));
    graphics->FillRectangle(&background, item);
    if (font) {
        if (TGFCharInfo* glyph = font->FirstGlyph())
            graphics->DrawImage(glyph->GetImage(), square);
        const TGPFont nameFont(QStringLiteral("Arial"), 18, FontStyle::Regular, TUnit::Pixel);
        TGPStringFormat format(StringFormatFlags::NoWrap);
        format.SetAlignment(TStringAlignment::Near);
        format.SetLineAlignment(TStringAlignment::Center);
        const TGPSolidBrush text(ColorToARGB(selected ? clHighlightText : clWindowText));
        graphics->DrawString(font->Name, &nameFont, nameBox, &format, &text);
    }
}

void DrawGraphicFontPreview(TGraphicFont* font, TGPGraphics& graphics, const TGPRectF& rect)
{
    if (!font)
        return;
    const float right = RectFRight(rect);
    const float bottom = RectFBottom(rect);
    float x = GraphicPreviewStart;
    float y = GraphicPreviewStart;
    constexpr float reach = GraphicPreviewStep + GraphicPreviewCell; // from a cell's corner to the next one's end
    for (int slot = 0; slot < GraphicGlyphCount; ++slot) {
        TGFCharInfo* glyph = font->Glyph(slot);
        if (!glyph)
            continue;
        if (glyph->IsUsable()) {
            TGPImage* image = glyph->GetImage();
            const TGPRectF cell{x, y, float(GraphicPreviewCell), float(GraphicPreviewCell)};
            const TGPRectF size{0, 0, float(image->GetWidth()), float(image->GetHeight())};
            graphics.DrawImage(image, FitRectF(size, cell));
        }
        if (x + reach > right) {
            if (y + reach > bottom)
                return;
            x = GraphicPreviewStart;
            y += GraphicPreviewStep;
        } else {
            x += GraphicPreviewStep;
        }
    }
}
