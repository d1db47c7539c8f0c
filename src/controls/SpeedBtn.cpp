/*
 * Runs and paints push buttons, raised or flat, that can stay down in groups, repeat while held
 * and show an image beside their caption. Mouse events change FState and FHovered and ask for a
 * repaint; paintEvent first brings FState in line with the enabled flag, then draws the face and
 * hands the remaining area to PaintContent. A group has no object of its own: siblings under one
 * parent inform each other through TellGroup and ButtonPressed. One timer serves the auto-repeat
 * of all buttons, so only the button pressed last repeats.
 */
#include "controls/SpeedBtn.h"

#include "controls/ClassicPaint.h"
#include "controls/MyImgList.h"
#include "drawing/ColorStuff.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QTimer>

namespace {

// The auto-repeat timer all speed buttons share, made on first need and owned by the
// application; the button it repeats for.
struct TRepeat {
    QTimer* Timer = nullptr;
    QPointer<TCustomSpeedBtn> Button;
};
TRepeat& Repeat()
{
    static TRepeat repeat;
    return repeat;
}

int ButtonCount = 0;

} // namespace

TCustomSpeedBtn::TCustomSpeedBtn(QWidget* parent) : QWidget(parent)
{
    ++ButtonCount;
    resize(25, 25);
    // Moves must arrive with no button held too, since mouseMoveEvent follows the hover from them.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

TCustomSpeedBtn::~TCustomSpeedBtn()
{
    // The shared timer is stopped only if it runs for this button; another button's repeat goes
    // on.
    if (Repeat().Button == this && Repeat().Timer)
        Repeat().Timer->stop();
    --ButtonCount;
}

// An 8 by 8 checkerboard, built on the first call and kept: pixels whose x and y are both even or
// both odd take the highlight colour, the others the face colour.
const QImage& TCustomSpeedBtn::DownPattern()
{
    static QImage pattern;
    if (pattern.isNull()) {
        pattern = QImage(8, 8, QImage::Format_ARGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(x, y, (x % 2 == y % 2 ? QColorOf(clBtnHighlight) : QColorOf(clBtnFace)).rgba());
    }
    return pattern;
}

// Gives 400 before the first repeat, 100 after it and 0 while no button repeats.
int TCustomSpeedBtn::RepeatInterval()
{
    const TRepeat& r = Repeat();
    return r.Timer && r.Timer->isActive() ? r.Timer->interval() : 0;
}

// --- properties ---------------------------------------------------------------------------------

void TCustomSpeedBtn::SetGroupIndex(int value)
{
    if (value != FGroupIndex) {
        FGroupIndex = value;
        // A button that is already down releases the down button of the group it joins, and the
        // group takes over its FAllowAllUp.
        TellGroup();
    }
}

void TCustomSpeedBtn::SetDown(bool value)
{
    // A button outside a group cannot stay down, so true is turned into false here.
    if (FGroupIndex == 0)
        value = false;
    const bool wasDown = FDown;
    ToggleDown(value, false);
    // ToggleDown may refuse the change, so the signal depends on what FDown became and not on the
    // value asked for.
    if (FDown && !wasDown)
        emit OnBtnDown(this, false);
}

void TCustomSpeedBtn::SetAllowAllUp(bool value)
{
    if (value != FAllowAllUp) {
        FAllowAllUp = value;
        TellGroup();
    }
}

void TCustomSpeedBtn::SetAllwaysOpaque(bool value)
{
    if (value == FAllwaysOpaque)
        return;
    FAllwaysOpaque = value;
    if (value && FFlat)
        FOpaque = true;
    update();
}

void TCustomSpeedBtn::SetFlat(bool value)
{
    if (value == FFlat)
        return;
    FFlat = value;
    FOpaque = !value || FAllwaysOpaque;
    // The attribute promises Qt that every pixel gets painted. A flat button that does not fill
    // its face must withdraw it, or stale pixels would show where the parent's background belongs.
    setAttribute(Qt::WA_OpaquePaintEvent, FOpaque);
    update();
}

void TCustomSpeedBtn::SetLayout(TButtonLayout value)
{
    FLayout = value;
    ContentChanged();
}

void TCustomSpeedBtn::SetMargin(int value)
{
    // Values below -1 are ignored; -1 itself is allowed and counts as 4 pixels in ContentSize.
    if (value >= -1 && value != FMargin) {
        FMargin = value;
        ContentChanged();
    }
}

void TCustomSpeedBtn::SetSpacing(int value)
{
    FSpacing = value;
    ContentChanged();
}

void TCustomSpeedBtn::SetCaption(const QString& value)
{
    FCaption = value;
    // The old accelerator has to go first, or its key would still reach the button after the
    // caption changed. A caption such as "&Open" then grabs Alt+O; one without a mnemonic leaves
    // the id at 0.
    if (FShortcutId != 0) {
        releaseShortcut(FShortcutId);
        FShortcutId = 0;
    }
    const QKeySequence mnemonic = QKeySequence::mnemonic(value);
    if (!mnemonic.isEmpty())
        FShortcutId = grabShortcut(mnemonic, Qt::WindowShortcut);
    ContentChanged();
}

void TCustomSpeedBtn::SetAutoSize(bool value)
{
    FAutoSize = value;
    ContentChanged();
}

// Common end of the setters that can alter the needed size: with auto-size on, the button takes
// its size hint, unless that is invalid, and it is repainted in either case.
void TCustomSpeedBtn::ContentChanged()
{
    if (FAutoSize) {
        const QSize size = sizeHint();
        if (size.isValid())
            resize(size);
    }
    update();
}

bool TCustomSpeedBtn::event(QEvent* event)
{
    // The caption's accelerator clicks the button while it is enabled, and the key is used up.
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->shortcutId() == FShortcutId
        && FShortcutId != 0) {
        if (isEnabled())
            Click();
        return true;
    }
    return QWidget::event(event);
}

void TCustomSpeedBtn::Click()
{
    emit OnClick();
}

// --- groups -------------------------------------------------------------------------------------

void TCustomSpeedBtn::ToggleDown(bool value, bool clicked)
{
    // A down button in a group without FAllowAllUp refuses to go up here; only a sibling going
    // down releases it, through ButtonPressed.
    if (value == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = value;
    if (value) {
        if (FState == bsUp)
            update();
        FState = bsExclusive;
        TellGroup();
    } else {
        FState = bsUp;
        repaint();
        if (FAllowAllUp)
            emit OnBtnUp(this, clicked);
    }
}

// Reaches direct children of the same parent only, so equal group numbers under different parents
// stay independent.
void TCustomSpeedBtn::TellGroup()
{
    if (FGroupIndex == 0 || !parentWidget())
        return;
    for (QObject* child : parentWidget()->children())
        if (auto* other = qobject_cast<TCustomSpeedBtn*>(child); other && other != this)
            other->ButtonPressed(this);
}

void TCustomSpeedBtn::ButtonPressed(TCustomSpeedBtn* sender)
{
    if (sender->FGroupIndex != FGroupIndex)
        return;
    // The fields are set directly because ToggleDown would refuse the release while FAllowAllUp is
    // false. If the sender is not down, only its FAllowAllUp is taken over, which keeps that flag
    // equal across the group.
    if (sender->FDown && FDown) {
        FDown = false;
        FState = bsUp;
        update();
        emit OnBtnUp(this, true);
    }
    FAllowAllUp = sender->FAllowAllUp;
}

// --- mouse --------------------------------------------------------------------------------------

bool TCustomSpeedBtn::Inside(const QPoint& p) const
{
    // The bottom edge row still counts as inside, the right edge column does not.
    return p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height();
}

void TCustomSpeedBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        if (!FDown) {
            FState = bsDown;
            repaint();
            emit OnBtnDown(this, true);
        }
        FPressedByMouse = true;
    }
    if (FAutoRepeat && isEnabled()) {
        TRepeat& r = Repeat();
        if (!r.Timer) {
            r.Timer = new QTimer(qApp);
            // The button is looked up at each tick, so this one connection serves whichever button
            // was pressed last, and a destroyed button is skipped because the QPointer is then
            // null.
            QObject::connect(r.Timer, &QTimer::timeout, [] {
                if (Repeat().Button)
                    Repeat().Button->RepeatTick();
            });
        }
        r.Button = this;
        r.Timer->setInterval(400);
        r.Timer->start();
    }
}

// The first tick comes after 400 ms and shortens the interval to 100 ms. Held for 650 ms, the
// button clicks at about 400, 500 and 600 ms and once more on release.
void TCustomSpeedBtn::RepeatTick()
{
    TRepeat& r = Repeat();
    r.Timer->setInterval(100);
    // Dragging off the button sets bsUp, which pauses the clicks while the timer runs on; dragging
    // back resumes them. A button that stays down is bsExclusive and does not repeat.
    if (FState == bsDown && FPressedByMouse) {
        try {
            Click();
        } catch (...) {
            // Without the stop, a failing click handler would be called again every 100 ms.
            r.Timer->stop();
            throw;
        }
    }
}

void TCustomSpeedBtn::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (FPressedByMouse) {
        // A button that is already down keeps its look wherever the mouse goes; any other springs
        // up outside and goes down again inside.
        TButtonState target = FDown ? bsExclusive : (Inside(p) ? bsDown : bsUp);
        if (target != FState) {
            FState = target;
            update();
        }
    } else if (FMouseTracking) {
        const bool in = rect().contains(p);
        if (!in && FHovered)
            MouseLeaveNotice();
        else if (in && !FHovered)
            MouseEnterNotice();
    }
}

void TCustomSpeedBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (Repeat().Timer)
        Repeat().Timer->stop();
    if (!FPressedByMouse)
        return;
    // Must be cleared before MouseLeaveNotice is called below, which does nothing while a press is
    // on.
    FPressedByMouse = false;
    const bool counts = Inside(event->position().toPoint());
    if (FGroupIndex == 0) {
        FState = bsUp;
        if (FMouseTracking)
            MouseLeaveNotice();
        else
            FHovered = false;
        if (counts)
            update();
        emit OnBtnUp(this, true);
    } else if (counts) {
        // With FAllowAllUp false, a second click on the down button changes nothing here, yet it
        // still reaches Click at the end.
        ToggleDown(!FDown, true);
        // ToggleDown asks for a repaint only when coming from bsUp, but after a press the state is
        // bsDown.
        if (FDown)
            update();
    } else {
        if (FDown)
            FState = bsExclusive;
        update();
    }
    // Without FMouseTracking the moves do not update the hover, so it is worked out afresh from
    // the cursor's place.
    if (!FMouseTracking && FFlat && isEnabled()) {
        if (rect().contains(mapFromGlobal(QCursor::pos())))
            MouseEnterNotice();
        else
            MouseLeaveNotice();
    }
    // Comes last, so that click handlers find FDown and FState settled.
    if (counts)
        Click();
}

void TCustomSpeedBtn::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press, so it has to act as one, or every
    // second fast click would be lost. OnDblClick follows only for a button that stays down.
    mousePressEvent(event);
    if (FDown)
        emit OnDblClick();
}

void TCustomSpeedBtn::MouseEnterNotice()
{
    if (FFlat && !FHovered && isEnabled() && !QWidget::mouseGrabber()) {
        FHovered = true;
        update();
    }
}

void TCustomSpeedBtn::MouseLeaveNotice()
{
    // A held button keeps its hover look until the release, even with the mouse outside.
    if (FFlat && FHovered && isEnabled() && !FPressedByMouse) {
        FHovered = false;
        update();
    }
}

void TCustomSpeedBtn::enterEvent(QEnterEvent*)
{
    MouseEnterNotice();
}

void TCustomSpeedBtn::leaveEvent(QEvent*)
{
    MouseLeaveNotice();
}

void TCustomSpeedBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        ContentChanged();
    else if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

// --- painting -----------------------------------------------------------------------------------

void TCustomSpeedBtn::UpdateState()
{
    if (!isEnabled()) {
        FState = bsDisabled;
        FPressedByMouse = false;
    } else if (FState == bsDisabled) {
        FState = (FDown && FGroupIndex != 0) ? bsExclusive : bsUp;
    }
}

QRect TCustomSpeedBtn::DrawClassicFace(QPainter& painter, QPoint& offset)
{
    painter.setFont(font());
    QRect face = rect();
    const bool pressed = FState == bsDown || FState == bsExclusive;
    if (!FFlat) {
        painter.fillRect(face, QColorOf(clBtnFace));
        if (pressed) {
            FrameLine(painter, face, QColorOf(clBtnShadow), QColorOf(clBtnShadow));
            face.adjust(1, 1, -1, -1);
        } else {
            FrameLine(painter, face, QColorOf(clBtnHighlight), QColorOf(cl3DDkShadow));
            FrameLine(painter, face, QColorOf(cl3DLight), QColorOf(clBtnShadow));
        }
    } else {
        if (FAllwaysOpaque)
            painter.fillRect(face, QColorOf(clBtnFace));
        if (pressed || (FHovered && FState != bsDisabled)) {
            // Framing a copy leaves face alone: a flat 25 by 25 button has a 23 by 23 face with or
            // without the frame, so the content does not jump on hover.
            QRect edge = face;
            if (pressed)
                FrameLine(painter, edge, QColorOf(clBtnShadow), QColorOf(clBtnHighlight));
            else
                FrameLine(painter, edge, QColorOf(clBtnHighlight), QColorOf(clBtnShadow));
        }
        face.adjust(1, 1, -1, -1);
    }
    offset = pressed ? QPoint(1, 1) : QPoint(0, 0);
    if (FState == bsExclusive && !(FFlat && FHovered))
        painter.fillRect(face, QBrush(DownPattern()));
    return face;
}

void TCustomSpeedBtn::PaintContent(QPainter& painter, const QRect& face, QPoint offset)
{
    QRect textBounds;
    painter.setPen(QColorOf(clBtnText));
    DrawGlyphAndText(painter, nullptr, -1, textBounds, true, FState, false, FSpacing, FMargin, FLayout, FCaption,
                     offset, face);
}

void TCustomSpeedBtn::paintEvent(QPaintEvent*)
{
    UpdateState();
    QPainter painter(this);
    QPoint offset;
    const QRect face = DrawClassicFace(painter, offset);
    PaintContent(painter, face, offset);
}

// --- image speed button ---------------------------------------------------------------------------

TImgSpeedBtn::TImgSpeedBtn(QWidget* parent) : TCustomSpeedBtn(parent)
{
}

TImgSpeedBtn::~TImgSpeedBtn() = default;

void TImgSpeedBtn::SetKind(TImgButtonKind value)
{
    FKind = value;
    ContentChanged();
}

void TImgSpeedBtn::SetDefaultImages(bool value)
{
    FDefaultImages = value;
    ContentChanged();
}

void TImgSpeedBtn::SetDefaultSize(TBtnDefaultSize value)
{
    FDefaultSize = value;
    update();
}

namespace {
// Moves the repaint-on-change connection from the old list to the new one. A null list, or one
// that is no TCustomImageList, fails the cast and is passed over.
void Watch(TImgSpeedBtn* button, IImageList* oldList, IImageList* newList)
{
    if (auto* old = dynamic_cast<TCustomImageList*>(oldList))
        QObject::disconnect(old, &TCustomImageList::Changed, button, nullptr);
    if (auto* list = dynamic_cast<TCustomImageList*>(newList))
        QObject::connect(list, &TCustomImageList::Changed, button, qOverload<>(&QWidget::update));
}
} // namespace

void TImgSpeedBtn::SetEnabledImages(IImageList* list)
{
    Watch(this, FEnabledImages, list);
    FEnabledImages = list;
    update();
}

void TImgSpeedBtn::SetDisabledImages(IImageList* list)
{
    Watch(this, FDisabledImages, list);
    FDisabledImages = list;
    update();
}

void TImgSpeedBtn::SetEnabledIndex(int value)
{
    // While both indexes are equal, the disabled one follows: 3 and 3 set to 5 become 5 and 5, but
    // 3 and 7 become 5 and 7. The comparison needs the old enabled index.
    if (FEnabledIndex == FDisabledIndex)
        FDisabledIndex = value;
    FEnabledIndex = value;
    if (FDefaultImages || FEnabledImages)
        ContentChanged();
}

void TImgSpeedBtn::SetDisabledIndex(int value)
{
    FDisabledIndex = value;
    if (FDefaultImages || FDisabledImages)
        update();
}

// Picks list and index in the order kind, default images, own lists. enabledLook is false only
// where a disabled button has to use an enabled image; the disabled lists already hold the right
// look.
TImgSpeedBtn::TImageChoice TImgSpeedBtn::CurrentImage() const
{
    TImageChoice c;
    const bool disabled = !isEnabled();
    auto largeSet = [this]() -> const IImageList* {
        return FDefaultSize == dsImages22 ? static_cast<const IImageList*>(BuiltInImages22())
                                          : static_cast<const IImageList*>(BuiltInImages32());
    };
    if (FKind != bkCustom) {
        c.index = int(FKind) - 1;
        if (FDefaultSize == dsImages18) {
            c.images = disabled ? static_cast<const IImageList*>(BuiltInImages18Disabled()) : BuiltInImages18();
            c.enabledLook = true;
        } else {
            c.images = largeSet();
            c.enabledLook = !disabled;
        }
    } else if (FDefaultImages) {
        if (FDefaultSize == dsImages18) {
            c.images = disabled ? static_cast<const IImageList*>(BuiltInImages18Disabled()) : BuiltInImages18();
            c.index = disabled ? FDisabledIndex : FEnabledIndex;
            c.enabledLook = true;
        } else {
            c.images = largeSet();
            c.index = FEnabledIndex;
            c.enabledLook = !disabled;
        }
    } else if (disabled) {
        if (FDisabledImages) {
            c.images = FDisabledImages;
            c.index = FDisabledIndex;
            c.enabledLook = true;
        } else {
            c.images = FEnabledImages;
            c.index = FEnabledIndex;
            c.enabledLook = false;
        }
    } else {
        c.images = FEnabledImages;
        c.index = FEnabledIndex;
        c.enabledLook = true;
    }
    return c;
}

QSize TImgSpeedBtn::ContentSize() const
{
    const IImageList* list = (FKind != bkCustom || FDefaultImages) ? BuiltInImages18() : FEnabledImages;
    const bool indexed = FKind != bkCustom || FEnabledIndex >= 0;
    const QSize glyph = (list && indexed) ? QSize(list->Width(), list->Height()) : QSize(0, 0);
    const QSize text = Caption().isEmpty() ? QSize(0, 0) : fontMetrics().size(Qt::TextShowMnemonic, Caption());
    int margin = Margin(), spacing = Spacing();
    // Spacing -1 becomes 4 only together with margin -1; beside a set margin it adds nothing. An
    // 18 by 18 glyph left of a 40 by 13 caption, both at -1, needs 18 + 40 + 4 + 8 = 70 by 18 + 8
    // = 26 pixels.
    if (margin == -1) {
        margin = 4;
        if (spacing == -1)
            spacing = 4;
    }
    QSize size;
    if (Layout() == blGlyphLeft || Layout() == blGlyphRight) {
        const bool both = glyph.width() > 0 && text.width() > 0;
        size = QSize(glyph.width() + text.width() + (spacing > 0 && both ? spacing : 0),
                     std::max(glyph.height(), text.height()));
    } else {
        const bool both = glyph.height() > 0 && text.height() > 0;
        size = QSize(std::max(glyph.width(), text.width()),
                     glyph.height() + text.height() + (spacing > 0 && both ? spacing : 0));
    }
    if (margin > 0)
        size += QSize(2 * margin, 2 * margin);
    return size;
}

void TImgSpeedBtn::PaintContent(QPainter& painter, const QRect& face, QPoint offset)
{
    const TImageChoice c = CurrentImage();
    QRect textBounds;
    painter.setPen(QColor::fromRgba(ColorToARGB(SysColor(18))));
    DrawGlyphAndText(painter, c.images, c.index, textBounds, c.enabledLook, State(), false, Spacing(), Margin(),
                     Layout(), Caption(), offset, face);
}
