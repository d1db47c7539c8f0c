#include "controls/ExtProgressBar.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

TExtProgressBar::TExtProgressBar(QWidget* parent)
    : QWidget(parent)
{
    resize(150, std::max(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), 16));
    connect(&fMarqueeTimer, &QTimer::timeout, this, &TExtProgressBar::MarqueeTick);
}

TExtProgressBar::~TExtProgressBar()
{
    fMarqueeTimer.stop();
}

QSize TExtProgressBar::sizeHint() const
{
    return QSize(150, std::max(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 16));
}

void TExtProgressBar::SetRange(int low, int high)
{
    if (high < low)
        throw EInvalidOperation(QStringLiteral("Eigenschaft %1 außerhalb des gültigen Bereichs")
                                    .arg(QStringLiteral("TExtProgressBar")));
    if (low == fMin && high == fMax)
        return;
    // Lowering the low end moves the position to it, as the bar's own range message does.
    if (low < fMin)
        fPosition = low;
    fMin = low;
    fMax = high;
    fPosition = std::clamp(fPosition, fMin, fMax);
    update();
}

void TExtProgressBar::SetMin(int value)
{
    SetRange(value, fMax);
}

void TExtProgressBar::SetMax(int value)
{
    SetRange(fMin, value);
}

void TExtProgressBar::SetPosition(int value)
{
    value = std::clamp(value, fMin, fMax);
    if (value == fPosition)
        return;
    fPosition = value;
    update();
}

void TExtProgressBar::SetStep(int value)
{
    fStep = value;
}

void TExtProgressBar::SetOrientation(TProgressBarOrientation value)
{
    if (value == fOrientation)
        return;
    fOrientation = value;
    update();
}

void TExtProgressBar::SetSmooth(bool value)
{
    if (value == fSmooth)
        return;
    fSmooth = value;
    update();
}

void TExtProgressBar::SetSmoothReverse(bool value)
{
    fSmoothReverse = value;
}

void TExtProgressBar::SetMarquee(bool value)
{
    if (value == fMarquee)
        return;
    fMarquee = value;
    update();
    UpdateMarquee();
}

void TExtProgressBar::SetAnimateMarquee(bool value)
{
    if (value == fAnimateMarquee)
        return;
    fAnimateMarquee = value;
    UpdateMarquee();
}

void TExtProgressBar::SetMarqueeInterval(unsigned value)
{
    if (value == fMarqueeInterval)
        return;
    fMarqueeInterval = value;
    if (fMarqueeTimer.isActive())
        fMarqueeTimer.setInterval(int(fMarqueeInterval == 0 ? 10 : std::min(fMarqueeInterval, 60000u)));
    UpdateMarquee();
}

void TExtProgressBar::SetState(TProgressBarState value)
{
    if (value == fState)
        return;
    fState = value;
    update();
}

void TExtProgressBar::SetText(const QString& value)
{
    if (value == fText)
        return;
    fText = value;
    update();
}

void TExtProgressBar::UpdateMarquee()
{
    // The block runs whenever the marquee is on; there is one timer per bar.
    if (!fMarquee && fMarqueeTimer.isActive())
        fMarqueeTimer.stop();
    else if (fMarquee && !fMarqueeTimer.isActive())
        StartMarquee();
}

void TExtProgressBar::StartMarquee()
{
    // The first tick puts the block just left of the visible area.
    fBlockPos = MarqueeInnerWidth();
    fMarqueeTimer.start(int(fMarqueeInterval == 0 ? 10 : std::min(fMarqueeInterval, 60000u)));
}

void TExtProgressBar::MarqueeTick()
{
    const int inner = MarqueeInnerWidth();
    ++fBlockPos;
    if (fBlockPos > inner)
        fBlockPos = -(inner / 4);
    update();
}

void TExtProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    // Frame and trough.
    painter.setPen(pal.color(QPalette::Mid));
    painter.setBrush(pal.color(QPalette::Button));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inner = rect().adjusted(1, 1, -1, -1);

    if (fMarquee) {
        const int w = inner.width();
        painter.fillRect(QRect(inner.left() + fBlockPos, inner.top(), w / 4, inner.height()).intersected(inner),
                         QColor(0, 128, 0));
    } else if (fMax > fMin && fPosition > fMin) {
        QColor colour = QColor(0x06, 0xb0, 0x25);
        if (fState == pbsError)
            colour = QColor(0xda, 0x26, 0x26);
        else if (fState == pbsPaused)
            colour = QColor(0xda, 0xcb, 0x26);
        if (!isEnabled())
            colour = pal.color(QPalette::Disabled, QPalette::Highlight);
        const double part = double(fPosition - fMin) / double(fMax - fMin);
        QRect bar = inner;
        if (fOrientation == pbHorizontal)
            bar.setWidth(int(inner.width() * part + 0.5));
        else
            bar.setTop(inner.bottom() + 1 - int(inner.height() * part + 0.5));
        if (fSmooth || fOrientation == pbVertical) {
            painter.fillRect(bar, colour);
        } else {
            // Blocks as the classic bar draws them.
            const int block = std::max(inner.height() * 2 / 3, 4);
            for (int x = bar.left(); x <= bar.right(); x += block + 2)
                painter.fillRect(QRect(x, bar.top() + 1, std::min(block, bar.right() + 1 - x), bar.height() - 2),
                                 colour);
        }
    }

    if (!fText.isEmpty()) {
        QFont font = painter.font();
        font.setFamily(QStringLiteral("Arial"));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(pal.color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, fText);
    }
}
