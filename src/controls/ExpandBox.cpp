/*
 * Paints a combo-like box and toggles its open state. Clicks on the button and on the box itself
 * both end in Click, which changes the glyph and flag together and then emits the signals. The box
 * opens no window itself; that is left to whoever handles OnOpen.
 */
#include "controls/ExpandBox.h"

#include "controls/ClassicPaint.h"
#include "controls/SpeedBtn.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

// The drop-down button: a speed button showing its glyph.
class TExpandBox::TBoxButton : public TImgSpeedBtn {
public:
    using TImgSpeedBtn::TImgSpeedBtn;
    char Glyph = TExpandBox::GlyphClosed;

protected:
    void PaintContent(QPainter& painter, const QRect& face, QPoint offset) override
    {
        const QColor color = QColorOf(isEnabled() ? clBtnText : clGrayText);
        DrawButtonGlyph(painter, face.translated(offset),
                        Glyph == TExpandBox::GlyphOpen ? TButtonGlyph::Cross : TButtonGlyph::ArrowDown, color);
    }
};

TExpandBox::TExpandBox(QWidget* parent) : TCustomZanPanel(parent), FButton(new TBoxButton(this))
{
    SetBevelOuter(bvNone);
    SetBorderStyle(bsSingle);
    SetColor(clWindow);
    resize(width(), 25);
    connect(FButton, &TCustomSpeedBtn::OnClick, this, &TExpandBox::Click);
    // Placed only now because the border style and size set above determine the inner rectangle.
    PlaceButton();
}

TExpandBox::~TExpandBox() = default;

char TExpandBox::ButtonGlyph() const
{
    return FButton->Glyph;
}

TImgSpeedBtn* TExpandBox::Button() const
{
    return FButton;
}

void TExpandBox::SetGlyph(char glyph)
{
    FButton->Glyph = glyph;
    FButton->update();
}

void TExpandBox::Click()
{
    if (!Enabled())
        return;
    if (FOpen) {
        SetGlyph(GlyphClosed);
        FOpen = false;
    } else {
        SetGlyph(GlyphOpen);
        // The flag is set before OnOpen is emitted, so a handler already sees the box as open and
        // may close it again through CloseIfMouseOutside.
        FOpen = true;
        Q_EMIT OnOpen();
    }
    Q_EMIT OnClick();
}

void TExpandBox::CloseIfMouseOutside()
{
    // With the cursor still on the box the state stays open, so that the click being made there
    // finds an open box and closes it. Closing here emits no signal.
    if (ClientRect().contains(mapFromGlobal(QCursor::pos())))
        return;
    FOpen = false;
    SetGlyph(GlyphClosed);
}

QRect TExpandBox::DrawRect() const
{
    return ClientRect().adjusted(0, 0, -(ButtonWidth + 2), 0);
}

void TExpandBox::DrawBox(QPainter& painter)
{
    if (OnDraw)
        OnDraw(this, painter, DrawRect());
}

void TExpandBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(ClientRect(), QColorOf(Color()));
    PaintFrame(painter);
    DrawBox(painter);
    // The painter must end before OnPaint, since a widget takes only one active painter at a time
    // and a handler may want its own.
    painter.end();
    Q_EMIT OnPaint();
}

void TExpandBox::PlaceButton()
{
    const QRect r = GetInnerRect();
    FButton->setGeometry(r.x() + r.width() - ButtonWidth, r.y(), ButtonWidth, r.height());
}

void TExpandBox::resizeEvent(QResizeEvent* event)
{
    TCustomZanPanel::resizeEvent(event);
    PlaceButton();
}

void TExpandBox::mouseReleaseEvent(QMouseEvent* event)
{
    TCustomZanPanel::mouseReleaseEvent(event);
    // The release must lie inside the box, so dragging the mouse out before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}
