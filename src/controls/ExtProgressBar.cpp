/*
 * Paints a progress bar by hand: a filled part for the position or, in marquee mode, a moving
 * block that ignores range and position. Setters that affect the picture skip an unchanged value
 * and otherwise request a repaint, and paintEvent only reads the fields. UpdateMarquee starts and
 * stops the timer to match the marquee flag, and each timeout moves the block through MarqueeTick.
 */
#include "controls/ExtProgressBar.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

TExtProgressBar::TExtProgressBar(QWidget* parent) : QWidget(parent)
{
    resize(150, std::max(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), 16));
    connect(&FMarqueeTimer, &QTimer::timeout, this, &TExtProgressBar::MarqueeTick);
}

TExtProgressBar::~TExtProgressBar()
{
    FMarqueeTimer.stop();
}

QSize TExtProgressBar::sizeHint() const
{
    return QSize(150, std::max(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 16));
}

void TExtProgressBar::SetRange(int low, int high)
{
    if (high < low)
        throw EInvalidOperation(
            QStringLiteral("Eigenschaft %1 außerhalb des gültigen Bereichs").arg(QStringLiteral("TExtProgressBar")));
    if (low == FMin && high == FMax)
        return;
    // Lowering the low end moves the position to it, as the bar's own range message does.
    if (low < FMin)
        FPosition = low;
    FMin = low;
    FMax = high;
    // Covers the remaining cases: raising the low end to 10 lifts a position of 5 to 10, and
    // lowering the high end to 50 pulls 80 back to 50.
    FPosition = std::clamp(FPosition, FMin, FMax);
    update();
}

void TExtProgressBar::SetMin(int value)
{
    // The other end stays as it is, so going from 0..100 to 200..300 with single setters needs
    // SetMax first; SetRange does it in one step.
    SetRange(value, FMax);
}

void TExtProgressBar::SetMax(int value)
{
    SetRange(FMin, value);
}

void TExtProgressBar::SetPosition(int value)
{
    value = std::clamp(value, FMin, FMax);
    if (value == FPosition)
        return;
    FPosition = value;
    update();
}

void TExtProgressBar::SetStep(int value)
{
    FStep = value;
}

void TExtProgressBar::SetOrientation(TProgressBarOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    update();
}

void TExtProgressBar::SetSmooth(bool value)
{
    if (value == FSmooth)
        return;
    FSmooth = value;
    update();
}

void TExtProgressBar::SetSmoothReverse(bool value)
{
    FSmoothReverse = value;
}

void TExtProgressBar::SetMarquee(bool value)
{
    if (value == FMarquee)
        return;
    FMarquee = value;
    update();
    UpdateMarquee();
}

void TExtProgressBar::SetAnimateMarquee(bool value)
{
    if (value == FAnimateMarquee)
        return;
    FAnimateMarquee = value;
    UpdateMarquee();
}

void TExtProgressBar::SetMarqueeInterval(unsigned value)
{
    if (value == FMarqueeInterval)
        return;
    FMarqueeInterval = value;
    // A running timer takes the new interval while the block keeps its place. An interval of 0
    // would fire without pause, hence the 10, and the cap of 60000 keeps the conversion to int in
    // range.
    if (FMarqueeTimer.isActive())
        FMarqueeTimer.setInterval(int(FMarqueeInterval == 0 ? 10 : std::min(FMarqueeInterval, 60000u)));
    UpdateMarquee();
}

void TExtProgressBar::SetState(TProgressBarState value)
{
    if (value == FState)
        return;
    FState = value;
    update();
}

void TExtProgressBar::SetText(const QString& value)
{
    if (value == FText)
        return;
    FText = value;
    update();
}

void TExtProgressBar::UpdateMarquee()
{
    // The block runs whenever the marquee is on; there is one timer per bar.
    if (!FMarquee && FMarqueeTimer.isActive())
        FMarqueeTimer.stop();
    else if (FMarquee && !FMarqueeTimer.isActive())
        StartMarquee();
}

void TExtProgressBar::StartMarquee()
{
    // The first tick puts the block just left of the visible area.
    FBlockPos = MarqueeInnerWidth();
    FMarqueeTimer.start(int(FMarqueeInterval == 0 ? 10 : std::min(FMarqueeInterval, 60000u)));
}

void TExtProgressBar::MarqueeTick()
{
    const int inner = MarqueeInnerWidth();
    ++FBlockPos;
    // In a bar 150 wide, inner is 148 and the block 37: after reaching 148 the block jumps to -37,
    // where it ends just outside the left edge and slides in from there.
    if (FBlockPos > inner)
        FBlockPos = -(inner / 4);
    update();
}

void TExtProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    // Frame and trough.
    painter.setPen(pal.color(QPalette::Mid));
    painter.setBrush(pal.color(QPalette::Button));
    // The pen draws the outline one pixel beyond the rectangle's width and height, so the
    // rectangle is made one smaller to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inner = rect().adjusted(1, 1, -1, -1);

    if (FMarquee) {
        const int w = inner.width();
        // Clipping to the inner area keeps a block that is entering or leaving from covering the
        // frame.
        painter.fillRect(QRect(inner.left() + FBlockPos, inner.top(), w / 4, inner.height()).intersected(inner),
                         QColor(0, 128, 0));
    } else if (FMax > FMin && FPosition > FMin) {
        QColor colour = QColor(0x06, 0xb0, 0x25);
        if (FState == pbsError)
            colour = QColor(0xda, 0x26, 0x26);
        else if (FState == pbsPaused)
            colour = QColor(0xda, 0xcb, 0x26);
        // Being disabled takes precedence over the error and paused colours.
        if (!isEnabled())
            colour = pal.color(QPalette::Disabled, QPalette::Highlight);
        // The branch condition guarantees FMax above FMin, so the divisor is not zero. Both ends
        // are converted to double before subtracting, which avoids an int overflow for very wide
        // ranges.
        const double part = double(FPosition - FMin) / double(FMax - FMin);
        QRect bar = inner;
        // Adding 0.5 rounds to the nearest pixel: half of 147 gives 74. A vertical bar grows
        // upwards, so only its top edge moves.
        if (FOrientation == pbHorizontal)
            bar.setWidth(int(inner.width() * part + 0.5));
        else
            bar.setTop(inner.bottom() + 1 - int(inner.height() * part + 0.5));
        if (FSmooth || FOrientation == pbVertical) {
            painter.fillRect(bar, colour);
        } else {
            // Blocks as the classic bar draws them.
            const int block = std::max(inner.height() * 2 / 3, 4);
            // With an inner height of 14 the blocks are 9 wide and start every 11 pixels. The last
            // one is cut at the bar's end, so it still shows the position to the pixel.
            for (int x = bar.left(); x <= bar.right(); x += block + 2)
                painter.fillRect(QRect(x, bar.top() + 1, std::min(block, bar.right() + 1 - x), bar.height() - 2),
                                 colour);
        }
    }

    // Drawn last so that the text lies over the bar and the marquee block alike.
    if (!FText.isEmpty()) {
        QFont font = painter.font();
        font.setFamily(QStringLiteral("Arial"));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(pal.color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
    }
}
