/*
 * Shows a colour in a framed field with a button, and combines two such fields with a list of
 * blend kinds into a picker. A click passes copies of the field's colour and alpha to a handler,
 * and the field adopts them when the handler reports a change. The picker puts itself between its
 * boxes and its owner's handlers and keeps its own copy of both colours and alphas, so its setters
 * write to both places. The list is painted from the picker's copies through DrawItem, so each new
 * value also repaints it. A counter holds back OnChange while several values are set together.
 */
#include "controls/ZanColorBox.h"

#include "controls/SpeedBtn.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {


// The palette symbol of the built-in image sets.
constexpr int PaletteImage = 18;

void SetUpColourButton(TImgSpeedBtn* button, bool newStyle)
{
    button->SetDefaultImages(true);
    button->SetEnabledIndex(PaletteImage);
    button->SetDefaultSize(newStyle ? dsImages22 : dsImages18);
}

} // namespace

// The picture is built on the first call and kept for the life of the program, so callers may hold
// the reference.
const QImage& TransparentPatternBitmap()
{
    static QImage pattern;
    if (pattern.isNull()) {
        // Light and white squares of 4 x 4 pixels.
        pattern = QImage(8, 8, QImage::Format_ARGB32);
        // The sum of the two block numbers decides the colour: x=0, y=0 gives 0 and grey, x=4, y=0
        // gives 1 and white, x=4, y=4 gives 2 and grey again.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xFFFFFFFF : 0xFFC0C0C0);
    }
    return pattern;
}

// --- colour box -----------------------------------------------------------------------------------

TZanColorBox::TZanColorBox(QWidget* parent) : TCustomZanPanel(parent), FButton(new TImgSpeedBtn(this))
{
    SetBevelOuter(bvRaised);
    SetBevelInner(bvLowered);
    SetBorderWidth(1);
    resize(75, 30);
    SetUpColourButton(FButton, true);
    connect(FButton, &TCustomSpeedBtn::OnClick, this, &TZanColorBox::BtnClick);
    // Qt delays the resize event of a hidden widget until it is shown, so the button is placed
    // here directly.
    PlaceButton();
}

TZanColorBox::~TZanColorBox() = default;

// Repaints without emitting OnChanged, which is kept for changes made through the button.
// TColorBlend can therefore set its boxes without a signal coming back.
void TZanColorBox::SetInnerColor(TColor value)
{
    if (value != FInnerColor) {
        FInnerColor = value;
        update();
    }
}

void TZanColorBox::SetInnerAlpha(std::uint8_t value)
{
    if (value != FInnerAlpha) {
        FInnerAlpha = value;
        update();
    }
}

void TZanColorBox::SetNewStyle(bool value)
{
    if (value == FNewStyle)
        return;
    FNewStyle = value;
    // The style fixes the height and leaves the width alone; PlaceButton then uses the same 30 or
    // 25 for the square button at the right edge.
    resize(width(), value ? 30 : 25);
    SetUpColourButton(FButton, value);
    PlaceButton();
}

void TZanColorBox::PlaceButton()
{
    const int size = FNewStyle ? 30 : 25;
    FButton->setGeometry(width() - size, 0, size, size);
}

void TZanColorBox::resizeEvent(QResizeEvent* event)
{
    TCustomZanPanel::resizeEvent(event);
    PlaceButton();
}

ARGB TZanColorBox::GetARGB() const
{
    return FInnerColor == clNone ? 0 : MakeARGB(FInnerAlpha, FInnerColor);
}

void TZanColorBox::SetARGB(ARGB value)
{
    if (value == 0) {
        // Alpha goes back to 255 so that a colour set later through SetInnerColor starts opaque.
        FInnerAlpha = 255;
        FInnerColor = clNone;
    } else {
        // The alpha is the top byte: 0x80FF0000 gives 0x80, that is 128.
        FInnerAlpha = std::uint8_t(value >> 24);
        FInnerColor = ARGBToColor(value);
    }
    update();
}

void TZanColorBox::SelectColor()
{
    BtnClick();
}

void TZanColorBox::SetEnabled(bool value)
{
    TCustomZanPanel::SetEnabled(value);
    FButton->setEnabled(value);
    // The percentage and the "Transparent" caption are painted in other colours when disabled, so
    // the field needs a repaint too.
    update();
}

// The handler works on local copies, so whatever it writes is dropped unless it sets changed. With
// changed set, OnChanged is emitted even if the values are the same as before. Without a handler a
// click does nothing.
void TZanColorBox::BtnClick()
{
    if (!OnBtnClick)
        return;
    TColor colour = FInnerColor;
    std::uint8_t alpha = FInnerAlpha;
    bool changed = false;
    OnBtnClick(this, colour, alpha, changed);
    if (changed) {
        SetInnerAlpha(alpha);
        SetInnerColor(colour);
        emit OnChanged();
    }
}

QRect TZanColorBox::ColorArea() const
{
    // The right 25 pixels are left out for the button: a width of 75 gives a field 50 wide. A
    // control narrower than that gets width 0 instead of a negative one.
    return QRect(0, 0, std::max(0, width() - 25), height());
}

void TZanColorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColorOf(clBtnFace));
    QRect area = ColorArea();
    // The classic frame: outer bevel raised, a border of the panel colour, inner bevel lowered.
    Frame3D(painter, area, clBtnHighlight, clBtnShadow, BevelWidth());
    Frame3D(painter, area, clBtnFace, clBtnFace, BorderWidth());
    Frame3D(painter, area, clBtnShadow, clBtnHighlight, BevelWidth());
    area.adjust(1, 1, -1, -1);
    // A very small control ends here with just its frame.
    if (area.isEmpty())
        return;
    const bool on = Enabled();
    // Picks a text colour that contrasts with the field: dark on a luminance of 128 or more, light
    // below, with greys in place of black and white when disabled.
    auto textColour = [&](TColor background) {
        const bool light = ColorLuminance(background) >= 128;
        if (on)
            return light ? QColor(Qt::black) : QColor(Qt::white);
        return light ? QColor(0x80, 0x80, 0x80) : QColor(0xC0, 0xC0, 0xC0);
    };
    // clTransparent is a marker and not a paintable colour, so it is handled before the plain fill
    // and returns; its alpha is not shown.
    if (FInnerColor == clTransparent) {
        painter.fillRect(area, QBrush(TransparentPatternBitmap()));
        QFont font(QStringLiteral("Arial Narrow"));
        font.setPointSize(8);
        painter.setFont(font);
        painter.setPen(on ? Qt::black : QColor(0x80, 0x80, 0x80));
        const QString text = QFontMetrics(font).elidedText(QStringLiteral("Transparent"), Qt::ElideRight, area.width());
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
        return;
    }
    // The no-colour marker has no colour value of its own: its field is white under the cross.
    painter.fillRect(
        area, FInnerColor == clNone ? QColor(Qt::white) : QColor::fromRgb(ColorToARGB(FInnerColor) | 0xFF000000u));
    // Tested before the alpha, so a field without colour shows the cross and no percentage.
    if (FInnerColor == clNone) {
        const QRect cross = area.adjusted(2, 2, -2, -2);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColorOf(clBtnFace), 2));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    } else if (FInnerAlpha < 255) {
        painter.setPen(textColour(FInnerColor));
        // The field itself is filled opaque, so the alpha appears as a number. The division rounds
        // down: 128 gives 50%, and 254 gives 99%, so 100% is never written.
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine,
                         QStringLiteral("%1%").arg(int(FInnerAlpha) * 100 / 255));
    }
}

// --- blend picker ---------------------------------------------------------------------------------

namespace {
class TBlendItemDelegate : public QStyledItemDelegate {
public:
    // A view does not take ownership of its delegate; the picker as parent deletes it.
    explicit TBlendItemDelegate(TColorBlend* picker) : QStyledItemDelegate(picker), FPicker(picker) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The user data of the item holds the kind, stored there when the picker filled the list.
        const auto kind = TBlendFillType(index.data(Qt::UserRole).toInt());
        FPicker->DrawItem(*painter, option.rect, kind, option.state & QStyle::State_HasFocus);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(100, 24); }

private:
    TColorBlend* FPicker;
};

// The closed list shows the selected kind's item.
class TBlendCombo : public QComboBox {
public:
    TBlendCombo(TColorBlend* picker) : QComboBox(picker), FPicker(picker) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColorOf(clBtnFace));
        const QRect item = rect().adjusted(2, 3, -18, -3);
        // The kind comes from the picker and not from the current index, so a change of FBlendFill
        // needs an update() of the list to show.
        FPicker->DrawItem(painter, item, FPicker->BlendFill(), hasFocus());
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(width() - 16, 0, 16, height());
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    }

private:
    TColorBlend* FPicker;
};
} // namespace

TColorBlend::TColorBlend(QWidget* parent)
    : TCustomZanPanel(parent), FBox1(new TZanColorBox(this)), FBox2(new TZanColorBox(this)),
      FList(new TBlendCombo(this))
{
    ++FSuspended;
    FList->setItemDelegate(new TBlendItemDelegate(this));
    // Rows follow BlendPickerOrder, so a row number is not a kind; the kind travels as item data
    // and is read back from there.
    for (TBlendFillType kind : BlendPickerOrder)
        FList->addItem(BlendFillTypeCaption(kind), int(kind));
    FList->setCurrentIndex(0);
    FBox1->SetInnerColor(FColor1);
    FBox2->SetInnerColor(FColor2);
    FBox1->OnBtnClick = [this](QObject*, TColor& c, std::uint8_t& a, bool& changed) { BoxClick(1, c, a, changed); };
    FBox2->OnBtnClick = [this](QObject*, TColor& c, std::uint8_t& a, bool& changed) { BoxClick(2, c, a, changed); };
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so SetBlendFill does
    // not come back here. It also fires when the same row is chosen again, hence the comparison.
    connect(FList, &QComboBox::activated, this, [this](int index) {
        const auto kind = TBlendFillType(FList->itemData(index).toInt());
        if (kind != FBlendFill) {
            FBlendFill = kind;
            FList->update();
            Change();
        }
    });
    resize(241, 34);
    LayOut();
    --FSuspended;
}

TColorBlend::~TColorBlend() = default;

void TColorBlend::Change()
{
    if (FSuspended == 0)
        emit OnChange();
}

void TColorBlend::LayOut()
{
    const int top = FNewStyle ? 2 : 4, h = FNewStyle ? 30 : 26;
    FBox1->setGeometry(4, top, FBtnWidths, h);
    FBox2->setGeometry(width() - 4 - FBtnWidths, top, FBtnWidths, h);
    // The list fills the space between the boxes with gaps of 4: at width 241 and boxes of 75, the
    // first box spans 4 to 79, the list 83 to 158, and the second box starts at 162.
    FList->setGeometry(FBtnWidths + 8, 2, std::max(0, width() - 2 * FBtnWidths - 16), 30);
}

void TColorBlend::resizeEvent(QResizeEvent* event)
{
    TCustomZanPanel::resizeEvent(event);
    LayOut();
}

void TColorBlend::SetColor1(TColor value)
{
    if (value == FColor1)
        return;
    FColor1 = value;
    FBox1->SetInnerColor(value);
    FList->update();
    Change();
}

void TColorBlend::SetAlpha1(std::uint8_t value)
{
    if (value == FAlpha1)
        return;
    FAlpha1 = value;
    FBox1->SetInnerAlpha(value);
    FList->update();
    Change();
}

void TColorBlend::SetColor2(TColor value)
{
    if (value == FColor2)
        return;
    FColor2 = value;
    FBox2->SetInnerColor(value);
    FList->update();
    Change();
}

void TColorBlend::SetAlpha2(std::uint8_t value)
{
    if (value == FAlpha2)
        return;
    FAlpha2 = value;
    FBox2->SetInnerAlpha(value);
    FList->update();
    Change();
}

void TColorBlend::SetBlendFill(TBlendFillType value)
{
    if (value == FBlendFill)
        return;
    FBlendFill = value;
    // A kind that is not in the list gives index -1 and clears the selection, while the closed
    // list still paints FBlendFill.
    FList->setCurrentIndex(FList->findData(int(value)));
    FList->update();
    Change();
}

void TColorBlend::SetBtnWidths(int value)
{
    if (value == FBtnWidths)
        return;
    FBtnWidths = value;
    LayOut();
}

void TColorBlend::SetNewStyle(bool value)
{
    if (value == FNewStyle)
        return;
    FNewStyle = value;
    FBox1->SetNewStyle(value);
    FBox2->SetNewStyle(value);
    // Must follow the boxes' SetNewStyle, which sets their own height (25 in the old style); the
    // layout then gives them the picker's height of 26.
    LayOut();
}

void TColorBlend::SetEnabled(bool value)
{
    TCustomZanPanel::SetEnabled(value);
    FBox1->SetEnabled(value);
    FBox2->SetEnabled(value);
    FList->setEnabled(value);
}

void TColorBlend::GetBlendInfo(TBlendInfo& blendInfo) const
{
    blendInfo.Color1 = MakeARGB(FAlpha1, FColor1);
    blendInfo.Color2 = MakeARGB(FAlpha2, FColor2);
    blendInfo.Kind = FBlendFill;
}

void TColorBlend::SetBlendInfo(const TBlendInfo& blendInfo)
{
    // Each setter below calls Change, which stays silent while the counter is above zero. The call
    // after the decrement emits a single OnChange, even when no value differed.
    ++FSuspended;
    SetColor1(ARGBToColor(blendInfo.Color1));
    SetAlpha1(std::uint8_t(blendInfo.Color1 >> 24));
    SetColor2(ARGBToColor(blendInfo.Color2));
    SetAlpha2(std::uint8_t(blendInfo.Color2 >> 24));
    SetBlendFill(blendInfo.Kind);
    --FSuspended;
    Change();
}

// Unlike GetBlendInfo, keeps colour and alpha apart instead of packing them into one ARGB, and
// includes the enabled state.
void TColorBlend::GetBlendRec(TBlendRec& blendRec) const
{
    blendRec.Color1 = FColor1;
    blendRec.Alpha1 = FAlpha1;
    blendRec.Color2 = FColor2;
    blendRec.Alpha2 = FAlpha2;
    blendRec.Kind = FBlendFill;
    blendRec.Enabled = Enabled();
}

void TColorBlend::SetBlendRec(const TBlendRec& blendRec)
{
    ++FSuspended;
    SetColor1(blendRec.Color1);
    SetAlpha1(blendRec.Alpha1);
    SetColor2(blendRec.Color2);
    SetAlpha2(blendRec.Alpha2);
    SetBlendFill(blendRec.Kind);
    SetEnabled(blendRec.Enabled);
    --FSuspended;
    Change();
}

// color and alpha refer to the locals of the box's BtnClick, so the box stores the answer itself
// once this returns, after OnChange has gone out. The picker's copies are written directly, since
// SetColor1 and SetAlpha1 would each emit OnChange.
void TColorBlend::BoxClick(int box, TColor& color, std::uint8_t& alpha, bool& changed)
{
    const TZCBBtnClick& handler = box == 1 ? OnColorBox1Click : OnColorBox2Click;
    if (!handler)
        return;
    handler(this, color, alpha, changed);
    if (!changed)
        return;
    (box == 1 ? FAlpha1 : FAlpha2) = alpha;
    (box == 1 ? FColor1 : FColor2) = color;
    FList->update();
    Change();
}

void TColorBlend::DrawItem(QPainter& painter, const QRect& rect, TBlendFillType kind, bool focused) const
{
    {
        // The inner block ends the canvas's life before the text is drawn with the same painter.
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        const TGPRectF r{float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())};
        // The checker pattern is needed only where a colour lets the background through.
        if (FAlpha1 < 255 || FAlpha2 != 255)
            graphics->FillRectangle(SharedCheckerBrush, r);
        PaintBlend(*graphics, r, MakeARGB(FAlpha1, FColor1), MakeARGB(FAlpha2, FColor2), kind);
    }
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QString caption = BlendFillTypeCaption(kind);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setPen(Qt::white);
    // Four white copies, each shifted by one pixel, form an outline that keeps the caption
    // readable on any blend; the coloured caption must come last, on top of them.
    for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        painter.drawText(rect.translated(d), flags, caption);
    painter.setPen(focused ? Qt::red : Qt::black);
    painter.drawText(rect, flags, caption);
}
