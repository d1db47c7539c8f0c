#pragma once
// TPaintBox: a plain rectangle that its form paints and whose mouse events its form handles, as
// the colour dialog's colour space and slider, the swatches and the font samples and previews.
//
// Contract:
//   - Painting calls OnPaint with a painter on the whole box; without a handler the box stays
//     in its Color (clBtnFace unless set).
//   - Mouse presses, moves (with any button or none) and releases, and double clicks, call the
//     handlers with the button, the modifiers and the point in the box's coordinates.
#include "drawing/ColorStuff.h"

#include <QWidget>

#include <functional>

class QPainter;

using TPaintBoxPaint = std::function<void(QPainter& canvas)>;
using TPaintBoxMouse =
    std::function<void(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint at)>;

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    TPaintBoxPaint OnPaint;
    TPaintBoxMouse OnMouseDown;
    TPaintBoxMouse OnMouseMove;
    TPaintBoxMouse OnMouseUp;
    TPaintBoxMouse OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TColor FColor = clBtnFace;
};
