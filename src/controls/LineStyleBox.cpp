/*
 * Edits a line style made of colour, dash style, width and an on/off state, all held in the fields
 * of TLineStyleBox. The arrows, the list and the colour button report to handlers that update
 * these fields, repaint the list and emit OnChanged. SetLineStyle goes the other way and loads the
 * fields and the child controls without that signal. DrawItem paints both the rows of the open
 * list and the closed box, called by the delegate and by the combo box. Row 0 stands for no line
 * and row n for dash style n - 1, a mapping that the filling of the list, ShowState and DrawItem
 * must share.
 */
#include "controls/LineStyleBox.h"
#include "base/GermanNumbers.h"

#include "controls/SpeedBtn.h"
#include "drawing/GPExtPen.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QComboBox>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

// --- width arrows ---------------------------------------------------------------------------------

TLineWidthArrows::TLineWidthArrows(QWidget* parent) : QWidget(parent)
{
    resize(13, 25);
}

void TLineWidthArrows::SetPosition(double value)
{
    value = std::clamp(value, Minimum, Maximum);
    if (value != FPosition) {
        FPosition = value;
        emit Changed();
    }
}

void TLineWidthArrows::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    // The click is split at the same middle as the two arrows in paintEvent.
    const bool up = event->position().y() < height() / 2.0;
    // Whole steps of the increment, so that repeated clicks do not drift.
    const double steps = std::round(FPosition / Increment) + (up ? 1 : -1);
    // A position between two steps is rounded first: 1.26 counts as 13 steps, so up gives 1.4 and
    // down 1.2. SetPosition stops the result at the limits and emits nothing when it stays the
    // same.
    SetPosition(steps * Increment);
}

void TLineWidthArrows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const int h = height() / 2;
    option.rect = QRect(0, 0, width(), h);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowUp, &option, &painter, this);
    option.rect = QRect(0, h, width(), height() - h);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}

// --- line style box -------------------------------------------------------------------------------

namespace {

// Passes the painting of a list row to the box, so the items' own text is not drawn.
class TStyleItemDelegate : public QStyledItemDelegate {
public:
    explicit TStyleItemDelegate(TLineStyleBox* box) : QStyledItemDelegate(box), FBox(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FBox->DrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected, false);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(60, 18); }

private:
    TLineStyleBox* FBox;
};

class TStyleCombo : public QComboBox {
public:
    explicit TStyleCombo(TLineStyleBox* box) : QComboBox(box), FBox(box) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        // The 18 pixels left free on the right hold the arrow, which is 16 wide. A current index
        // of -1 is drawn like row 0.
        FBox->DrawItem(painter, rect().adjusted(2, 2, -18, -2), currentIndex(), false, true);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(width() - 16, 0, 16, height());
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    }

private:
    TLineStyleBox* FBox;
};

void SampleLine(QPainter& painter, const QRect& rect, ARGB colour, std::uint8_t dash, float width)
{
    auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    // The pen is shared, so colour, dash and width are set right before the line is drawn;
    // whatever another user of the pen left in it does not matter.
    SetSharedExtPen(colour, dash, width);
    const float y = float(rect.top()) + float(rect.height()) / 2;
    graphics->DrawLine(SharedExtPen, float(rect.left() + 2), y, float(rect.right() - 2), y);
}

} // namespace

TLineStyleBox::TLineStyleBox(QWidget* parent)
    : TCustomZanPanel(parent), FArrows(new TLineWidthArrows(this)), FList(new TStyleCombo(this)),
      FButton(new TImgSpeedBtn(this))
{
    SetBevelOuter(bvNone);
    resize(120, 25);
    FArrows->setGeometry(0, 0, 13, 25);
    FList->setItemDelegate(new TStyleItemDelegate(this));
    // The item data holds the dash style, with -1 for the row without a line.
    FList->addItem(QStringLiteral("X"), -1);
    for (int style = 0; style <= MaxDashStyle; ++style)
        FList->addItem(QStringLiteral("X"), style);
    FButton->SetDefaultImages(true);
    FButton->SetEnabledIndex(18);
    // activated comes only from a choice by the user, not from setCurrentIndex in ShowState, so
    // loading a style does not come back as a change.
    connect(FList, &QComboBox::activated, this, &TLineStyleBox::ItemChosen);
    connect(FArrows, &TLineWidthArrows::Changed, this, &TLineStyleBox::WidthChanged);
    connect(FButton, &TCustomSpeedBtn::OnClick, this, &TLineStyleBox::ColorClick);
    ShowState();
}

TLineStyleBox::~TLineStyleBox() = default;

void TLineStyleBox::resizeEvent(QResizeEvent* event)
{
    TCustomZanPanel::resizeEvent(event);
    // The list takes what the arrows (13) and the button (25) leave: 82 pixels of a width of 120.
    // A narrower panel than both together gives 0 instead of a negative width.
    FList->setGeometry(13, 1, std::max(0, width() - 25 - 13), 25);
    FButton->setGeometry(width() - 25, 0, 25, 25);
}

void TLineStyleBox::ShowState()
{
    FList->setCurrentIndex(FEnabledStyle ? int(FDashStyle) + 1 : 0);
    FArrows->setEnabled(FEnabledStyle);
    FButton->setEnabled(FEnabledStyle);
}

void TLineStyleBox::SetLineStyle(const TLineStyle& style)
{
    FColor = style.Color;
    FDashStyle = style.DashStyle;
    FEnabledStyle = style.Enabled;
    FWidth = style.Width;
    // The arrows clamp their position, while FWidth keeps the width as given. For a width of 80
    // they stop at 5.0; without the blocker WidthChanged would then overwrite FWidth with 50 and
    // emit OnChanged.
    const QSignalBlocker block(FArrows);
    FArrows->SetPosition(style.Width / 10);
    ShowState();
    update();
    FList->update();
}

void TLineStyleBox::GetLineStyle(TLineStyle& style) const
{
    style.Color = FColor;
    style.DashStyle = FDashStyle;
    style.Enabled = FEnabledStyle;
    style.Width = FWidth;
}

void TLineStyleBox::ItemChosen(int index)
{
    FEnabledStyle = index > 0;
    FArrows->setEnabled(FEnabledStyle);
    FButton->setEnabled(FEnabledStyle);
    // Row 0 leaves the dash style as it was, which also keeps its item data of -1 from turning
    // into 255 in the unsigned byte.
    if (FEnabledStyle)
        FDashStyle = std::uint8_t(FList->itemData(index).toInt());
    FList->update();
    // activated also comes when the current row is picked again, so a listener can get this signal
    // without a real change.
    emit OnChanged();
}

void TLineStyleBox::WidthChanged()
{
    // Three steps of 0.1 give slightly more than 0.3 as a double; the cast to float makes the
    // width exactly 3.
    const float width = float(FArrows->Position() * 10);
    if (width == FWidth)
        return;
    FWidth = width;
    FList->update();
    emit OnChanged();
}

void TLineStyleBox::ColorClick()
{
    if (!OnBtnClick)
        return;
    // The handler gets colour and opacity separately; the opacity is the top byte of FColor. Both
    // are put together again only if it reports a change.
    TColor colour = ARGBToColor(FColor);
    std::uint8_t alpha = std::uint8_t(FColor >> 24);
    bool changed = false;
    OnBtnClick(this, colour, alpha, changed);
    if (changed) {
        FColor = MakeARGB(alpha, colour);
        FList->update();
        emit OnChanged();
    }
}

QString TLineStyleBox::WidthText(float width)
{
    return GermanNumbers::Format(double(width) / 10, 1) + QStringLiteral(" mm");
}

void TLineStyleBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected, bool closed) const
{
    QFont font = painter.font();
    font.setPixelSize(13); // size 10 points at the screen's 96 dpi
    painter.setFont(font);
    if (index <= 0) {
        painter.fillRect(rect, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("(Keine)"));
        return;
    }
    const auto dash = std::uint8_t(index - 1);
    if (!closed) {
        const QPalette pal = palette();
        painter.fillRect(rect, selected ? pal.highlight().color() : QColor(Qt::white));
        // Rows of the open list show the dash in black or in the highlight's text colour; the
        // chosen colour appears only in the closed box.
        const ARGB line = selected ? pal.highlightedText().color().rgba() : 0xFF000000u;
        SampleLine(painter, rect, line, dash, selected ? 2.0f : 3.0f);
        return;
    }
    // The background is chosen against the line: white below a luminance of 193, black from 193
    // on, so a light colour stays visible.
    painter.fillRect(rect, ARGBLuminance(FColor) < 193 ? QColor(Qt::white) : QColor(Qt::black));
    SampleLine(painter, rect, FColor, dash, 3.0f);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, WidthText(FWidth));
}
