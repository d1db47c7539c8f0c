/*
 * Draws a slider with its own tick marks and writes labels beside them on the surrounding panel.
 * TTrackBar turns slider actions, mouse releases and key releases into Scrolled signals, which
 * TZoomTrackBar hands on to OnScroll. Ticks and labels both take their place from TickPos, which
 * keeps them in line with the thumb. The panel's setters for range, frequency, labels and tick
 * side end in LayOutBar, as do font and size changes, because LabelRect reads the geometry that
 * LayOutBar gives the bar.
 */
#include "controls/ZoomTrackBar.h"

#include "controls/ClassicPaint.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QStylePainter>

#include <algorithm>

namespace {

// In pixels. The tick lines start 3 pixels outside the groove's edge and include both end points,
// hence the + 2 + TickLength in paintEvent.
constexpr int TickLength = 4;

TScrollCode CodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return scLineDown;
    case QAbstractSlider::SliderSingleStepSub: return scLineUp;
    case QAbstractSlider::SliderPageStepAdd: return scPageDown;
    case QAbstractSlider::SliderPageStepSub: return scPageUp;
    case QAbstractSlider::SliderToMinimum: return scTop;
    case QAbstractSlider::SliderToMaximum: return scBottom;
    // Dragging the thumb (SliderMove) ends up here.
    default: return scTrack;
    }
}

} // namespace

// --- TTrackBar ------------------------------------------------------------------------------------

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, 100);
    setSingleStep(10);
    setPageStep(20);
    setTickPosition(QSlider::TicksBelow);
    // Qt emits actionTriggered when sliderPosition is already new but value() still old, so the
    // signal has to carry sliderPosition().
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this](int action) { Q_EMIT Scrolled(CodeOf(action), sliderPosition()); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { Q_EMIT Scrolled(scPosition, sliderPosition()); });
}

void TTrackBar::SetTickStyle(TTickStyle value)
{
    FTickStyle = value;
    update();
}

void TTrackBar::SetTickMarks(TTickMark value)
{
    FTickMarks = value;
    // The style places groove and handle according to this setting, so it must match FTickMarks
    // even though paintEvent draws the ticks itself.
    setTickPosition(value == tmBoth          ? QSlider::TicksBothSides
                        : value == tmTopLeft ? QSlider::TicksAbove
                                             : QSlider::TicksBelow);
    update();
}

void TTrackBar::SetFrequency(int value)
{
    FFrequency = value;
    update();
}

void TTrackBar::SetSliderVisible(bool value)
{
    FSliderVisible = value;
    update();
}

void TTrackBar::SetSelStart(int value)
{
    FSelStart = value;
    update();
}

void TTrackBar::SetSelEnd(int value)
{
    FSelEnd = value;
    update();
}

// Asks the style where the handle would stand if the slider had this value, instead of computing
// it from the range. That takes in the handle's size and the slider's direction, and the slider
// itself does not move.
int TTrackBar::TickPos(int value) const
{
    if (value < minimum() || value > maximum())
        return -1;
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Both fields are set so that the answer does not depend on which of them a style reads.
    option.sliderPosition = option.sliderValue = value;
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    return orientation() == Qt::Horizontal ? handle.center().x() : handle.center().y();
}

// tsAuto gives both ends and the steps between them, tsManual the two ends alone. A range of 0 to
// 100 with frequency 30 gives 0, 30, 60, 90 and 100.
std::vector<int> TTrackBar::TickValues() const
{
    std::vector<int> values;
    if (FTickStyle == tsNone)
        return values;
    values.push_back(minimum());
    // A frequency of 0 or less would never reach the maximum, so it adds no steps. The sum is kept
    // in long long because it could overflow int near the top of the range.
    if (FTickStyle == tsAuto && FFrequency > 0)
        for (long long v = (long long)minimum() + FFrequency; v < maximum(); v += FFrequency)
            values.push_back(int(v));
    // The loop stops short of the maximum, so it is added once here; a range of a single value
    // keeps one tick.
    if (maximum() != minimum())
        values.push_back(maximum());
    return values;
}

void TTrackBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Tick marks are left out of the subcontrols because the loop at the end draws them.
    option.subControls = QStyle::SC_SliderGroove;
    if (FSliderVisible)
        option.subControls |= QStyle::SC_SliderHandle;
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const bool horizontal = orientation() == Qt::Horizontal;
    // The selection range lies in the channel.
    if (FSelEnd > FSelStart) {
        // TickPos returns -1 outside the range, so the ends of the selection are clamped first.
        const int a = TickPos(std::clamp(FSelStart, minimum(), maximum()));
        const int b = TickPos(std::clamp(FSelEnd, minimum(), maximum()));
        // The band has to lie over the groove but under the thumb, so the groove is drawn first
        // without the handle, and the handle follows after the band.
        option.subControls &= ~QStyle::SC_SliderHandle;
        painter.drawComplexControl(QStyle::CC_Slider, option);
        const QRect band = horizontal ? QRect(a, groove.center().y() - 1, b - a + 1, 3)
                                      : QRect(groove.center().x() - 1, a, 3, b - a + 1);
        painter.fillRect(band, QColorOf(clHighlight));
        if (FSliderVisible) {
            option.subControls = QStyle::SC_SliderHandle;
            painter.drawComplexControl(QStyle::CC_Slider, option);
        }
    } else
        painter.drawComplexControl(QStyle::CC_Slider, option);
    painter.setPen(QColorOf(isEnabled() ? clBtnText : clBtnShadow));
    // "Before" is above or to the left of the groove, "after" is below or to the right; tmBoth
    // makes both true.
    const bool before = FTickMarks != tmBottomRight, after = FTickMarks != tmTopLeft;
    for (int value : TickValues()) {
        const int p = TickPos(value);
        if (horizontal) {
            if (after)
                painter.drawLine(p, groove.bottom() + 3, p, groove.bottom() + 2 + TickLength);
            if (before)
                painter.drawLine(p, groove.top() - 3, p, groove.top() - 2 - TickLength);
        } else {
            if (after)
                painter.drawLine(groove.right() + 3, p, groove.right() + 2 + TickLength, p);
            if (before)
                painter.drawLine(groove.left() - 3, p, groove.left() - 2 - TickLength, p);
        }
    }
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first: at the end of a drag it emits sliderReleased, so the scPosition
    // report comes before scEndScroll.
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT Scrolled(scEndScroll, sliderPosition());
}

void TTrackBar::keyReleaseEvent(QKeyEvent* event)
{
    QSlider::keyReleaseEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // A held key also sends releases while it repeats; skipping those leaves one scEndScroll
        // for the real release.
        if (!event->isAutoRepeat())
            Q_EMIT Scrolled(scEndScroll, sliderPosition());
        break;
    default: break;
    }
}

// --- TZoomTrackBar ---------------------------------------------------------------------------------

TZoomTrackBar::TZoomTrackBar(QWidget* parent) : TCustomZanPanel(parent), FBar(new TTrackBar(this))
{
    resize(150, 45);
    // The position is the lambda's own copy, so what the handler writes into it does not reach the
    // bar. OnScroll is looked up at each signal and may be set at any time.
    connect(FBar, &TTrackBar::Scrolled, this, [this](TScrollCode code, int position) {
        if (OnScroll)
            OnScroll(this, code, position);
    });
    // Qt holds back the resize event until the widget is shown, so the bar gets its first geometry
    // here.
    LayOutBar();
}

int TZoomTrackBar::Position() const
{
    return FBar->value();
}

// Setting the present value does nothing and calls no handler. A value outside the range is
// clamped by the bar, yet the handler still runs: with the bar at its maximum of 100, setting 150
// calls OnScroll with 100.
void TZoomTrackBar::SetPosition(int value)
{
    if (value == FBar->value())
        return;
    FBar->setValue(value);
    int position = FBar->value();
    if (OnScroll)
        OnScroll(this, scEndScroll, position);
    // The handler may have changed the position. Setting it calls OnScroll no second time, because
    // setValue triggers no slider action.
    FBar->setValue(position);
}

int TZoomTrackBar::Min() const
{
    return FBar->minimum();
}

void TZoomTrackBar::SetMin(int value)
{
    // Qt raises the maximum if it would lie below the new minimum and moves the value into the new
    // range; OnScroll is not called for that.
    FBar->setMinimum(value);
    LayOutBar();
}

int TZoomTrackBar::Max() const
{
    return FBar->maximum();
}

void TZoomTrackBar::SetMax(int value)
{
    FBar->setMaximum(value);
    LayOutBar();
}

int TZoomTrackBar::Frequency() const
{
    return FBar->Frequency();
}

void TZoomTrackBar::SetFrequency(int value)
{
    FBar->SetFrequency(value);
    LayOutBar();
}

int TZoomTrackBar::LineSize() const
{
    return FBar->singleStep();
}

void TZoomTrackBar::SetLineSize(int value)
{
    FBar->setSingleStep(value);
}

int TZoomTrackBar::PageSize() const
{
    return FBar->pageStep();
}

void TZoomTrackBar::SetPageSize(int value)
{
    FBar->setPageStep(value);
}

void TZoomTrackBar::SetThumbLength(int value)
{
    // This length only enters the bar's thickness in LayOutBar; the thumb's size along the bar
    // comes from the style.
    FThumbLength = std::max(value, 0);
    LayOutBar();
}

TTickMark TZoomTrackBar::TickMarks() const
{
    return FBar->TickMarks();
}

void TZoomTrackBar::SetTickMarks(TTickMark value)
{
    FBar->SetTickMarks(value);
    LayOutBar();
}

TTickStyle TZoomTrackBar::TickStyle() const
{
    return FBar->TickStyle();
}

void TZoomTrackBar::SetTickStyle(TTickStyle value)
{
    FBar->SetTickStyle(value);
    // Label values depend on the frequency and not on the tick style, so no new layout is needed.
    update();
}

TTrackBarOrientation TZoomTrackBar::Orientation() const
{
    return FBar->orientation() == Qt::Horizontal ? trHorizontal : trVertical;
}

void TZoomTrackBar::SetOrientation(TTrackBarOrientation value)
{
    FBar->setOrientation(value == trHorizontal ? Qt::Horizontal : Qt::Vertical);
    LayOutBar();
}

bool TZoomTrackBar::SliderVisible() const
{
    return FBar->SliderVisible();
}

void TZoomTrackBar::SetSliderVisible(bool value)
{
    FBar->SetSliderVisible(value);
}

int TZoomTrackBar::SelStart() const
{
    return FBar->SelStart();
}

void TZoomTrackBar::SetSelStart(int value)
{
    FBar->SetSelStart(value);
}

int TZoomTrackBar::SelEnd() const
{
    return FBar->SelEnd();
}

void TZoomTrackBar::SetSelEnd(int value)
{
    FBar->SetSelEnd(value);
}

void TZoomTrackBar::SetLabels(const QStringList& value)
{
    FLabels = value;
    LayOutBar();
}

void TZoomTrackBar::SetLabelsVisible(bool value)
{
    if (value == FLabelsVisible)
        return;
    FLabelsVisible = value;
    LayOutBar();
}

int TZoomTrackBar::LabelOverhang() const
{
    // How far the first and last label reach beyond the thumb's centre at the ends of the bar.
    if (!FLabelsVisible)
        return 0;
    const QFontMetrics metrics(font());
    int widest = 0;
    // Only labels standing exactly at an end count. With 0 to 100 and frequency 30 the last number
    // is 90, so it adds nothing here.
    for (const auto& [value, text] : LabelValues())
        if (value == Min() || value == Max())
            widest = std::max(
                widest, FBar->orientation() == Qt::Horizontal ? metrics.horizontalAdvance(text) : metrics.height());
    QStyleOptionSlider option;
    option.initFrom(FBar);
    option.orientation = FBar->orientation();
    const int thumb = FBar->style()->pixelMetric(QStyle::PM_SliderLength, &option, FBar);
    // Half the label, rounded up, less the half thumb that already lies between the bar's end and
    // the thumb's centre: a label of 25 and a thumb of 11 give 13 - 5 = 8.
    return std::max(0, (widest + 1) / 2 - thumb / 2);
}

// Gives the bar its thickness plus room for the ticks and leaves the rest of the inner rectangle
// to the labels. A horizontal bar with thumb length 20 is 27 high at the top edge for
// tmBottomRight, 30 high at the bottom edge for tmTopLeft and 35 high at the top edge for tmBoth.
void TZoomTrackBar::LayOutBar()
{
    const QRect inner = GetInnerRect();
    const TTickMark marks = FBar->TickMarks();
    // The bar leaves room at its ends for the labels of the first and last tick.
    const int room = LabelOverhang();
    if (FBar->orientation() == Qt::Horizontal) {
        const int h = FThumbLength + (marks == tmBottomRight ? 7 : marks == tmTopLeft ? 10 : 15);
        const int top = marks == tmTopLeft ? inner.y() + inner.height() - h : inner.y();
        FBar->setGeometry(inner.x() + room, top, std::max(inner.width() - 2 * room, 0), h);
    } else {
        const int w = FThumbLength + (marks == tmBottomRight ? 9 : marks == tmTopLeft ? 12 : 15);
        const int left = marks == tmTopLeft ? inner.x() + inner.width() - w : inner.x();
        FBar->setGeometry(left, inner.y() + room, w, std::max(inner.height() - 2 * room, 0));
    }
    // The panel paints the labels, so it must be redrawn even when the bar's geometry stays the
    // same.
    update();
}

void TZoomTrackBar::changeEvent(QEvent* event)
{
    TCustomZanPanel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayOutBar();
}

void TZoomTrackBar::resizeEvent(QResizeEvent* event)
{
    TCustomZanPanel::resizeEvent(event);
    LayOutBar();
}

std::vector<std::pair<int, QString>> TZoomTrackBar::LabelValues() const
{
    std::vector<std::pair<int, QString>> result;
    // At least 1, since the loop over the numbers would not end with a step of 0.
    const int frequency = std::max(FBar->Frequency(), 1);
    if (FLabels.isEmpty()) {
        for (long long v = Min(); v <= Max(); v += frequency)
            result.emplace_back(int(v), QString::number(v));
        return result;
    }
    // Labels beyond the maximum are dropped: with Min 10, Max 20 and frequency 5, a fourth label
    // would stand at 25 and is left out. Empty texts stay in the list so that later labels keep
    // their values.
    for (qsizetype k = 0; k < FLabels.size(); ++k) {
        const long long v = Min() + (long long)k * frequency;
        if (v > Max())
            break;
        result.emplace_back(int(v), FLabels[k]);
    }
    return result;
}

QRect TZoomTrackBar::LabelRect(int value, const QString& text) const
{
    const int p = FBar->TickPos(value);
    if (p < 0)
        return QRect();
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    const QRect bar = FBar->geometry();
    if (FBar->orientation() == Qt::Horizontal) {
        // TickPos counts from the bar's own edge, so the bar's offset in the panel is added: a bar
        // at x = 8, a tick at 50 and a text 20 wide give x = 48.
        const int x = bar.x() + p - size.width() / 2;
        const int y = FBar->TickMarks() == tmTopLeft ? bar.y() - size.height() : bar.y() + bar.height();
        return QRect(QPoint(x, y), size);
    }
    const int y = bar.y() + p - size.height() / 2;
    const int x = FBar->TickMarks() == tmTopLeft ? bar.x() - size.width() : bar.x() + bar.width();
    return QRect(QPoint(x, y), size);
}

void TZoomTrackBar::PaintContent(QPainter& painter)
{
    painter.fillRect(GetInnerRect(), QColorOf(Color()));
    if (!FLabelsVisible)
        return;
    // LabelRect measures with the same font, so the text fits its rectangle.
    painter.setFont(font());
    // The panel's own Enabled() and the widget state of Qt must both be on for the normal text
    // colour.
    const bool enabled = Enabled() && isEnabled();
    for (const auto& [value, text] : LabelValues()) {
        if (text.isEmpty())
            continue;
        const QRect r = LabelRect(value, text);
        if (r.isNull())
            continue;
        const int flags = Qt::AlignCenter | Qt::TextSingleLine;
        if (enabled) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(r, flags, text);
        } else
            DrawEmbossedText(painter, r, flags, text);
    }
}
