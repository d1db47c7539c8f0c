/*
 * Offers the hatch styles in a combo box whose items carry the style number as data and are
 * painted as samples instead of text. The list, through its delegate, and the closed box both end
 * in DrawItem, so they look alike. The colours live in two ARGB values that DrawItem reads at
 * paint time, so the colour setters store a value and call Repaint without touching the items.
 */
#include "controls/GPHatchStyleBox.h"

#include "controls/ClassicPaint.h"
#include "drawing/GPHatchInfo.h"
#include "platform/vcl/Types.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The box is also the delegate's parent, so FBox stays valid as long as the delegate does.
class THatchDelegate : public QStyledItemDelegate {
public:
    explicit THatchDelegate(TGPHatchStyleBox* box) : QStyledItemDelegate(box), FBox(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FBox->DrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(FBox->width(), TGPHatchStyleBox::ItemHeight);
    }

private:
    TGPHatchStyleBox* FBox;
};

} // namespace

TGPHatchStyleBox::TGPHatchStyleBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new THatchDelegate(this));
    FillItems();
}

void TGPHatchStyleBox::FillItems()
{
    const int style = HatchStyle();
    // HatchStyle answers solid for an empty selection too, so this is noted separately; otherwise
    // a refill would turn "nothing selected" into solid.
    const bool selected = currentIndex() >= 0;
    blockSignals(true);
    clear();
    for (int i = 0; i < StyleCount; ++i)
        addItem(QStringLiteral("X"), i);
    // Needed even for -1, since QComboBox selects the first item by itself when an empty box is
    // filled.
    setCurrentIndex(selected ? findData(style) : -1);
    blockSignals(false);
}

int TGPHatchStyleBox::HatchStyle() const
{
    const int index = currentIndex();
    return index >= 0 ? itemData(index).toInt() : HatchStyleSolid;
}

void TGPHatchStyleBox::SetHatchStyle(int value)
{
    // A value of 54 selects nothing, and HatchStyle then reports 53.
    setCurrentIndex(value >= 0 && value < StyleCount ? findData(value) : -1);
}

// The drop-down list is a widget of its own and is not repainted with the box.
void TGPHatchStyleBox::Repaint()
{
    update();
    if (view())
        view()->viewport()->update();
}

void TGPHatchStyleBox::SetBackColor(TColor value)
{
    // Compares the three colour bytes only, so a difference in the top byte of a TColor causes no
    // repaint.
    if ((value & 0xFFFFFF) == (ARGBToColor(FBack) & 0xFFFFFF))
        return;
    FBack = MakeARGB(BackAlpha(), value);
    Repaint();
}

void TGPHatchStyleBox::SetForeColor(TColor value)
{
    if ((value & 0xFFFFFF) == (ARGBToColor(FFore) & 0xFFFFFF))
        return;
    FFore = MakeARGB(ForeAlpha(), value);
    Repaint();
}

void TGPHatchStyleBox::SetBackAlpha(std::uint8_t value)
{
    if (value == BackAlpha())
        return;
    FBack = MakeARGB(value, BackColor());
    Repaint();
}

void TGPHatchStyleBox::SetForeAlpha(std::uint8_t value)
{
    if (value == ForeAlpha())
        return;
    FFore = MakeARGB(value, ForeColor());
    Repaint();
}

void TGPHatchStyleBox::SetBackARGB(ARGB value)
{
    FBack = value;
    Repaint();
}

void TGPHatchStyleBox::SetForeARGB(ARGB value)
{
    FFore = value;
    Repaint();
}

void TGPHatchStyleBox::SetBackColorAlpha(std::uint8_t alpha, TColor color)
{
    FBack = MakeARGB(alpha, color);
    Repaint();
}

void TGPHatchStyleBox::SetForeColorAlpha(std::uint8_t alpha, TColor color)
{
    FFore = MakeARGB(alpha, color);
    Repaint();
}

void TGPHatchStyleBox::SetHatchInfo(const TGPHatchInfo& info)
{
    FBack = info.Background;
    FFore = info.Foreground;
    SetHatchStyle(info.Style);
    Repaint();
}

void TGPHatchStyleBox::SetShowEnabled(bool value)
{
    FShowEnabled = value;
    Repaint();
}

// The layers lie inside each other: a 100 by 16 item shows a 2 pixel border in the selection or
// window colour, a 1 pixel white line and a 94 by 10 sample.
void TGPHatchStyleBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    if (index < 0 || index >= count())
        return;
    painter.save();
    painter.fillRect(rect, QColorOf(selected ? clHighlight : clWindow));
    painter.fillRect(rect.adjusted(2, 2, -2, -2), Qt::white);
    const QRect inner = rect.adjusted(3, 3, -3, -3);
    const int style = itemData(index).toInt();
    if (FShowEnabled && !isEnabled())
        FillCanvasRectHatch(painter, FromQRect(inner), style, ColorToARGB(clGrayText), 0xFFFFFFFF);
    else
        FillCanvasRectHatch(painter, FromQRect(inner), style, FFore, FBack);
    painter.restore();
}

void TGPHatchStyleBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect edit = DrawComboBoxFrame(*this, painter);
    if (currentIndex() >= 0)
        DrawItem(painter, edit, currentIndex(), false);
}
