/*
 * Provides check boxes, radio buttons and a radio group that report changes through OnClick, with
 * captions that can wrap over several lines. OnClick hangs on Qt's state signals, so a change made
 * in code can raise it as well as a click; FSilent and FUpdating hold it back where that is not
 * wanted. The multi-line controls share free functions for measuring and painting, which must
 * agree on the room for indicator and caption. An event filter on the application tracks windows
 * in the middle of being shown, and TMyRadioButton ignores SetChecked during that time. The radio
 * group keeps its buttons exclusive itself instead of leaving it to Qt.
 */
#include "controls/MyButtonControls.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QSet>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// --- windows being shown ---------------------------------------------------------------------------

// Knows the windows that are in their show handlers: from the show event a window gets until the
// notice that follows once it and its children are shown.
class TShowingWatch : public QObject {
public:
    using QObject::QObject;

    bool IsShowing(const QWidget* window) const { return FShowing.contains(window); }

protected:
    // As a filter on the application this runs before the window's own handler, so a window
    // already counts as showing when its show handler starts. Returning false lets the events go
    // on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::ShowToParent) && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            if (type == QEvent::Show)
                FShowing.insert(watched);
            else
                FShowing.remove(watched);
        }
        return false;
    }

private:
    // The pointers serve only as keys and are not dereferenced.
    QSet<const QObject*> FShowing;
};

TShowingWatch* ShowingWatch()
{
    static QPointer<TShowingWatch> watch;
    // The watch is a child of the application and goes with it; the QPointer then becomes null,
    // and a later call creates a new one. Without an application the result is null, which
    // WindowShowing takes as not showing.
    if (!watch && qApp) {
        watch = new TShowingWatch(qApp);
        qApp->installEventFilter(watch);
    }
    return watch;
}

bool WindowShowing(const QWidget* widget)
{
    const TShowingWatch* watch = ShowingWatch();
    return watch && watch->IsShowing(widget->window());
}

// --- hints -----------------------------------------------------------------------------------------

// The tooltip event of a hint source: routed through the hint handling when the form supplies
// the hint; otherwise left to the widget.
bool HintEvent(QWidget* widget, THintSource& source, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !source.OnGetHintStr)
        return false;
    ShowControlHint(widget, static_cast<QHelpEvent*>(event)->globalPos());
    // True ends the event in the callers' event methods, so the base class does not show a tooltip
    // of its own.
    return true;
}

// --- multi-line captions -----------------------------------------------------------------------------

struct TIndicatorMetrics {
    int width, height, spacing;
};

TIndicatorMetrics IndicatorMetrics(const QWidget* button, bool radio)
{
    const QStyle* s = button->style();
    return {
        s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button),
        s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, button),
        s->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, button)};
}

constexpr int CaptionFlags = Qt::TextWordWrap | Qt::TextShowMnemonic;

int CaptionHeight(const QAbstractButton* button, int width)
{
    const QFontMetrics metrics(button->font());
    // A width of 0 or less, left over in a very narrow button, becomes 1. The height of 0 does not
    // limit the result, since boundingRect returns the size the text needs.
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 0), CaptionFlags, ScreenLines(button->text())).height();
}

QSize MultilineSizeHint(const QAbstractButton* button, bool radio)
{
    const TIndicatorMetrics m = IndicatorMetrics(button, radio);
    const QFontMetrics metrics(button->font());
    // Without TextWordWrap this is the size of the unwrapped caption. An indicator of 13 by 13, a
    // spacing of 6 and a text of 80 by 16 give a hint of 101 by 18.
    const QRect text = metrics.boundingRect(QRect(0, 0, 10000, 0), Qt::TextShowMnemonic, ScreenLines(button->text()));
    return QSize(m.width + m.spacing + text.width() + 2, std::max(m.height, text.height()) + 2);
}

int MultilineHeightForWidth(const QAbstractButton* button, bool radio, int width)
{
    const TIndicatorMetrics m = IndicatorMetrics(button, radio);
    // Takes off the same parts that MultilineSizeHint adds, so at the hinted width of 101 the
    // caption gets its 80 pixels back and does not wrap.
    return std::max(m.height, CaptionHeight(button, width - m.width - m.spacing - 2)) + 2;
}

// The indicator centred at the left (or right, with the caption left of it) and the wrapped
// caption beside it, centred vertically.
void PaintMultiline(QAbstractButton* button, QStyleOptionButton option, bool radio, bool captionLeft)
{
    QStylePainter painter(button);
    const TIndicatorMetrics m = IndicatorMetrics(button, radio);
    const QRect r = button->rect();
    // QRect::right() is the last pixel inside, hence the + 1: in a button 100 wide an indicator of
    // 13 covers the pixels 87 to 99.
    const QRect indicator(captionLeft ? r.right() - m.width + 1 : r.left(), r.top() + (r.height() - m.height) / 2,
                          m.width, m.height);
    // The two spare pixels of the measuring are not taken off here, so a caption that fitted when
    // measured also fits when drawn.
    const int textWidth = std::max(r.width() - m.width - m.spacing, 1);
    const int textLeft = captionLeft ? r.left() : r.left() + m.width + m.spacing;
    const int flags = CaptionFlags | Qt::AlignVCenter | (captionLeft ? Qt::AlignRight : Qt::AlignLeft);
    // The copy keeps the state flags for checked, grey, pressed and disabled; only the rectangle
    // shrinks to the indicator.
    QStyleOptionButton box = option;
    box.rect = indicator;
    painter.drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, box);
    const QRect textArea(textLeft, r.top(), textWidth, r.height());
    painter.drawItemText(textArea, flags, button->palette(), button->isEnabled(), ScreenLines(button->text()),
                         QPalette::WindowText);
    if (button->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        // The focus frame surrounds the wrapped text, not the button, so it is measured with the
        // same area and flags as the drawing above. The intersection keeps its extra pixel inside
        // the button.
        focus.rect = painter.fontMetrics()
                         .boundingRect(textArea, flags, ScreenLines(button->text()))
                         .adjusted(-1, -1, 1, 1)
                         .intersected(r);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// A button of a radio group: a click only ever checks it.
class TGroupButton : public QRadioButton {
public:
    // Qt does not let the checked button of an auto-exclusive group be unchecked, which
    // SetItemIndex(-1) needs to do.
    TGroupButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) { setAutoExclusive(false); }

protected:
    // With auto-exclusion off, the default would uncheck a checked button on a second click. Here
    // such a click changes nothing and raises no OnClick.
    void nextCheckState() override { setChecked(true); }
};

} // namespace

// --- TMyCheckBox ---------------------------------------------------------------------------------------

TMyCheckBox::TMyCheckBox(QWidget* parent) : TMyCheckBox(QString(), parent)
{
}

TMyCheckBox::TMyCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    // stateChanged is emitted within the call that changes the state, so a caller can silence
    // OnClick by setting FSilent just around that call.
    connect(this, &QCheckBox::stateChanged, this, [this] {
        if (!FSilent)
            Q_EMIT OnClick();
    });
}

void TMyCheckBox::SetAllowGrayed(bool value)
{
    FAllowGrayed = value;
    // The box stays a three-state box while it is grey.
    setTristate(value || checkState() == Qt::PartiallyChecked);
}

TCheckBoxState TMyCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
    }
}

void TMyCheckBox::SetState(TCheckBoxState value)
{
    // Three states are allowed for the change itself, and the lasting setting follows once the new
    // state is in place.
    setTristate(true);
    setCheckState(value == cbChecked ? Qt::Checked : value == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    setTristate(FAllowGrayed || value == cbGrayed);
}

void TMyCheckBox::nextCheckState()
{
    const TCheckBoxState state = State();
    setTristate(true);
    switch (state) {
    // With grey allowed the cycle is unchecked, grey, checked, unchecked. Without it a click
    // switches between unchecked and checked, and a grey set by code becomes checked and does not
    // come back by clicking.
    case cbUnchecked: setCheckState(FAllowGrayed ? Qt::PartiallyChecked : Qt::Checked); break;
    case cbChecked: setCheckState(Qt::Unchecked); break;
    case cbGrayed: setCheckState(Qt::Checked); break;
    }
    // Must follow the change and stay on for a grey box: with tristate off, Qt reports a partially
    // checked box as checked.
    setTristate(FAllowGrayed || State() == cbGrayed);
}

bool TMyCheckBox::event(QEvent* event)
{
    return HintEvent(this, *this, event) || QCheckBox::event(event);
}

// --- TMultilineCheckBox --------------------------------------------------------------------------------

TMultilineCheckBox::TMultilineCheckBox(QWidget* parent) : TMultilineCheckBox(QString(), parent)
{
}

TMultilineCheckBox::TMultilineCheckBox(const QString& caption, QWidget* parent) : TMyCheckBox(caption, parent)
{
    QSizePolicy policy = sizePolicy();
    // Layouts ask heightForWidth only when the size policy says so; without this a wrapped caption
    // would not get its extra lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TMultilineCheckBox::SetAlignment(TCaptionAlignment value)
{
    FAlignment = value;
    update();
}

void TMultilineCheckBox::SetState(TCheckBoxState value)
{
    // Unlike the base method this raises no OnClick; Qt's own stateChanged still goes out.
    FSilent = true;
    TMyCheckBox::SetState(value);
    FSilent = false;
}

void TMultilineCheckBox::nextCheckState()
{
    // While FDontUncheck is set a click leaves any state as it is, an unchecked box included;
    // SetState still works.
    if (!FDontUncheck)
        TMyCheckBox::nextCheckState();
}

QSize TMultilineCheckBox::sizeHint() const
{
    return MultilineSizeHint(this, false);
}

QSize TMultilineCheckBox::minimumSizeHint() const
{
    // Lets a layout squeeze the control down to the indicator's width, with the caption wrapping
    // or being cut off.
    return QSize(IndicatorMetrics(this, false).width, 0);
}

int TMultilineCheckBox::heightForWidth(int width) const
{
    return MultilineHeightForWidth(this, false, width);
}

void TMultilineCheckBox::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // taLeftJustify puts the caption on the left and the box at the right edge; other values put
    // the box on the left.
    PaintMultiline(this, option, false, FAlignment == taLeftJustify);
}

// --- TMyRadioButton --------------------------------------------------------------------------------------

TMyRadioButton::TMyRadioButton(QWidget* parent) : TMyRadioButton(QString(), parent)
{
}

TMyRadioButton::TMyRadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    // The filter must be in place before the window's show event, or that showing would go
    // unnoticed, so it is created along with the first button.
    ShowingWatch();
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Moving the choice from one button to another toggles both; only the one switched on
        // reports it.
        if (on)
            Q_EMIT OnClick();
    });
}

void TMyRadioButton::SetChecked(bool value)
{
    // The value is dropped, not kept for later, so the button holds its state while the show
    // handlers run.
    if (WindowShowing(this))
        return;
    setChecked(value);
}

bool TMyRadioButton::event(QEvent* event)
{
    return HintEvent(this, *this, event) || QRadioButton::event(event);
}

// --- TMultilineRadioButton -----------------------------------------------------------------------------

TMultilineRadioButton::TMultilineRadioButton(QWidget* parent) : TMultilineRadioButton(QString(), parent)
{
}

TMultilineRadioButton::TMultilineRadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Q_EMIT OnClick();
    });
}

QSize TMultilineRadioButton::sizeHint() const
{
    return MultilineSizeHint(this, true);
}

QSize TMultilineRadioButton::minimumSizeHint() const
{
    return QSize(IndicatorMetrics(this, true).width, 0);
}

int TMultilineRadioButton::heightForWidth(int width) const
{
    return MultilineHeightForWidth(this, true, width);
}

bool TMultilineRadioButton::event(QEvent* event)
{
    return HintEvent(this, *this, event) || QRadioButton::event(event);
}

void TMultilineRadioButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    PaintMultiline(this, option, true, false);
}

// --- TMyRadioGroup ---------------------------------------------------------------------------------------

TMyRadioGroup::TMyRadioGroup(QWidget* parent) : QGroupBox(parent)
{
    resize(185, 105);
}

void TMyRadioGroup::SetItems(const QStringList& items)
{
    // Keeps ButtonClicked from acting while the buttons are rebuilt, so new items raise no OnClick
    // even when one is checked again below.
    FUpdating = true;
    for (QRadioButton* button : FButtons)
        delete button;
    FButtons.clear();
    FItems = items;
    for (int i = 0; i < FItems.size(); ++i) {
        auto* button = new TGroupButton(FItems[i], this);
        connect(button, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                ButtonClicked(i);
        });
        FButtons.push_back(button);
    }
    // The choice stays at its index, not at its text, and moves to the last item if the list got
    // shorter: index 4 with three new items becomes 2. An empty list gives -1, and -1 stays -1.
    FItemIndex = std::min(FItemIndex, int(FItems.size()) - 1);
    if (FItemIndex >= 0)
        FButtons[size_t(FItemIndex)]->setChecked(true);
    FUpdating = false;
    ArrangeButtons();
    // Children added to a parent already visible stay hidden until shown; doing it after
    // ArrangeButtons keeps them from appearing at their initial place.
    for (QRadioButton* button : FButtons)
        button->show();
}

void TMyRadioGroup::SetColumns(int value)
{
    // At least one column is needed, as ArrangeButtons divides by this value.
    value = std::clamp(value, 1, 16);
    if (value == FColumns)
        return;
    FColumns = value;
    ArrangeButtons();
}

void TMyRadioGroup::SetItemIndex(int value)
{
    // -1 means no choice; in an empty group any value ends up there.
    value = std::clamp(value, -1, int(FButtons.size()) - 1);
    if (value == FItemIndex)
        return;
    if (FItemIndex >= 0) {
        FUpdating = true;
        FButtons[size_t(FItemIndex)]->setChecked(false);
        FUpdating = false;
    }
    FItemIndex = value;
    // Checking the button runs ButtonClicked through its toggled signal, so a new index set in
    // code also raises OnClick; a change to -1 does not.
    if (value >= 0)
        FButtons[size_t(value)]->setChecked(true);
}

QRadioButton* TMyRadioGroup::Button(int index) const
{
    return index >= 0 && index < int(FButtons.size()) ? FButtons[size_t(index)] : nullptr;
}

void TMyRadioGroup::ButtonClicked(int index)
{
    if (FUpdating)
        return;
    // Only one button stays checked.
    FUpdating = true;
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (int(i) != index)
            FButtons[i]->setChecked(false);
    FUpdating = false;
    // Stored before the signal, so a handler already reads the new index.
    FItemIndex = index;
    Q_EMIT OnClick();
}

void TMyRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    const int count = int(FButtons.size());
    // Rounded up, and filled column by column: five buttons in two columns give three in the first
    // and two in the second.
    const int perColumn = (count + FColumns - 1) / FColumns;
    const int buttonWidth = (width() - 10) / FColumns;
    const int textHeight = QFontMetrics(font()).height();
    const int free = height() - textHeight - 5;
    const int buttonHeight = free / perColumn;
    // Pixels left by the division go half above the buttons. With a height of 105, a text height
    // of 15 and three rows, 85 are free: each row gets 28, one pixel is left over, and the first
    // row starts at 16.
    const int topMargin = textHeight + 1 + (free % perColumn) / 2;
    for (int i = 0; i < count; ++i)
        FButtons[size_t(i)]->setGeometry((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin,
                                         buttonWidth, buttonHeight);
}

void TMyRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TMyRadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    // The font sets the height kept free for the title, so the rows move with it.
    if (event->type() == QEvent::FontChange)
        ArrangeButtons();
}
