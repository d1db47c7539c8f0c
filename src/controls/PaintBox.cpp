/*
 * Passes a widget's paint and mouse events to handlers that the owner assigns, with positions in
 * whole pixels of the box. An empty mouse handler means that the event does nothing, except that a
 * double click without one counts as a press.
 */
#include "controls/PaintBox.h"

#include "controls/ClassicPaint.h"

#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so an OnPaint handler has to cover the whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::SetColor(TColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    update();
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
    else
        painter.fillRect(rect(), QColorOf(FColor));
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->buttons(), event->modifiers(), event->position().toPoint());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(Qt::NoButton, event->buttons(), event->modifiers(), event->position().toPoint());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->buttons(), event->modifiers(), event->position().toPoint());
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnDblClick)
        OnDblClick(event->button(), event->buttons(), event->modifiers(), event->position().toPoint());
    else
        mousePressEvent(event);
}
