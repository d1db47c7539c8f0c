// The scroll bar of the layout window: limits, codes and page clicks.
#include "editor/view/ScrollBar95.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

TScrollBar95::TScrollBar95(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setTracking(true);
    connect(this, &QAbstractSlider::actionTriggered, this, &TScrollBar95::ActionTriggered);
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { FDragging = true; });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        FDragging = false;
        Scroll(scPosition, sliderPosition());
        Scroll(scEndScroll, FPosition);
    });
    Apply();
}

int TScrollBar95::LastPosition() const
{
    return std::max(FMin, FMax - std::max(FPageSize - 1, 0));
}

void TScrollBar95::Apply()
{
    FApplying = true;
    setRange(FMin, LastPosition());
    setPageStep(std::max(1, FPageSize));
    setSingleStep(std::max(1, FSmallChange));
    if (!FDragging)
        setSliderPosition(std::clamp(FPosition, FMin, LastPosition()));
    FApplying = false;
}

void TScrollBar95::SetPageSize(int value)
{
    value = std::max(0, value);
    if (value == FPageSize)
        return;
    FPageSize = value;
    Apply();
    if (FPosition > LastPosition())
        SetPosition(LastPosition());
}

void TScrollBar95::SetMax(int value)
{
    if (value == FMax)
        return;
    if (value - FPageSize + 1 < FPosition)
        SetPosition(value - FPageSize + 1);
    FMax = value;
    Apply();
}

void TScrollBar95::SetMin(int value)
{
    if (value == FMin)
        return;
    FMin = value;
    if (FPosition < FMin)
        FPosition = FMin;
    Apply();
}

void TScrollBar95::SetPosition(int value)
{
    Scroll(scPosition, std::max(value, FMin));
}

void TScrollBar95::SetSmallChange(int value)
{
    FSmallChange = std::max(1, value);
    Apply();
}

void TScrollBar95::SetLargeChange(int value)
{
    FLargeChange = std::max(1, value);
}

void TScrollBar95::SetFocus(bool value)
{
    FFocus = value;
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void TScrollBar95::Scroll(TScrollCode code, int position)
{
    position = std::max(position, FMin);
    if (FMax < FPageSize)
        position = 0;
    else if (position > FMax - FPageSize + 1)
        position = FMax - FPageSize + 1;
    if (OnScroll)
        OnScroll(this, code, position);
    FPosition = position;
    Apply();
}

void TScrollBar95::ActionTriggered(int action)
{
    if (FApplying)
        return;
    TScrollCode code = scTrack;
    int wanted = FPosition;
    switch (action) {
    case SliderSingleStepAdd:
        code = scLineDown;
        wanted = FPosition + FSmallChange;
        break;
    case SliderSingleStepSub:
        code = scLineUp;
        wanted = FPosition - FSmallChange;
        break;
    case SliderPageStepAdd:
        code = scPageDown;
        wanted = FPosition + FLargeChange;
        break;
    case SliderPageStepSub:
        code = scPageUp;
        wanted = FPosition - FLargeChange;
        break;
    case SliderToMinimum:
        code = scTop;
        wanted = FMin;
        break;
    case SliderToMaximum:
        code = scBottom;
        wanted = FMax;
        break;
    case SliderMove:
        // The thumb follows the mouse; its release reports the final position.
        Scroll(scTrack, sliderPosition());
        return;
    default: return;
    }
    Scroll(code, wanted);
    // Qt takes the slider position as the value after this signal.
    FApplying = true;
    setSliderPosition(std::clamp(FPosition, FMin, LastPosition()));
    FApplying = false;
    if (!isSliderDown())
        Scroll(scEndScroll, FPosition);
}
