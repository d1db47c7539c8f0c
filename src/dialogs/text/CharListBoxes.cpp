/*
 * Draws a fixed grid of characters and lets the mouse and the arrow keys pick one. Clicks pass
 * through CodeAt and keys through CodeAfterKey; both end in SetSelectedChar, which stores the
 * code, marks the picture stale and calls OnSelect. PaintBuffer renders everything into FBuffer,
 * and paintEvent copies it, rendering anew when FBufferValid is false or the size differs.
 * Whatever changes the look, the focus included, therefore has to clear FBufferValid.
 */
#include "dialogs/text/CharListBoxes.h"

#include "drawing/SymbolFonts.h"
#include "platform/codepage/CodePage.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

TCharListBox::TCharListBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CharListBox1"));
    setFixedSize(GridWidth, GridHeight);
    setFocusPolicy(Qt::StrongFocus);
    // PaintBuffer fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCharListBox::SetFontName(const QString& name)
{
    if (name == FFontName)
        return;
    FFontName = name;
    FBufferValid = false;
    update();
}

void TCharListBox::SetSelectedChar(unsigned code)
{
    // Codes out of range become 0 before the comparison, so passing 10 with nothing selected
    // changes nothing and OnSelect stays silent.
    code = code >= 32 && code <= 255 ? code : 0;
    if (code == FSelectedChar)
        return;
    FSelectedChar = code;
    FBufferValid = false;
    update();
    // Runs after the new code is stored, also when the selection is cleared and when the call
    // comes from code instead of a click.
    if (OnSelect)
        OnSelect();
}

unsigned TCharListBox::CodeAt(const QPoint& point)
{
    const int x = point.x() - Margin, y = point.y() - Margin;
    // Negative values are rejected before the division, since -5 / 20 gives 0 and would hit the
    // first column. The point (35, 40) gives x 25 and y 30, hence column 1, row 1 and code 65.
    if (x < 0 || y < 0 || x >= Columns * CellWidth || y >= Rows * CellHeight)
        return 0;
    return unsigned(32 + (y / CellHeight) * Columns + x / CellWidth);
}

QRect TCharListBox::CellRect(unsigned code)
{
    // Inverse of CodeAt: code 65 gives index 33, column 1, row 1, and a rectangle starting at (30,
    // 35).
    const int index = int(code) - 32;
    return QRect(Margin + (index % Columns) * CellWidth, Margin + (index / Columns) * CellHeight, CellWidth,
                 CellHeight);
}

QString TCharListBox::DisplayText(const QString& fontName, unsigned code)
{
    if (code < 32 || code > 255)
        return {};
    if (IsMappedSymbolFace(fontName)) {
        const char32_t mapped = WingdingsToUnicode(code);
        return mapped ? QString::fromUcs4(&mapped, 1) : QString();
    }
    return QString(QChar(CodePage::Cp1252ToUnicode(static_cast<unsigned char>(code))));
}

unsigned TCharListBox::CodeAfterKey(unsigned code, int key)
{
    // Six rows of 32 codes make 192, so Up from 40 in the first row lands on 232 in the last, in
    // the same column.
    const bool none = code < 32;
    switch (key) {
    case Qt::Key_Left: return none || code <= 32 ? 255 : code - 1;
    case Qt::Key_Right: return none || code >= 255 ? 32 : code + 1;
    case Qt::Key_Up: return none ? 32 : code < 64 ? code + 192 : code - 32;
    case Qt::Key_Down: return none ? 32 : code >= 224 ? code - 192 : code + 32;
    default: return code;
    }
}

void TCharListBox::PaintBuffer()
{
    if (FBuffer.size() != size())
        FBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&FBuffer);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The sunken edge with its white inside.
    const QRect edge(Margin - 2, Margin - 2, Columns * CellWidth + 4, Rows * CellHeight + 4);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(edge.topLeft(), edge.topRight());
    p.drawLine(edge.topLeft(), edge.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(edge.bottomLeft(), edge.bottomRight());
    p.drawLine(edge.topRight(), edge.bottomRight());
    const QRect inner(Margin, Margin, Columns * CellWidth, Rows * CellHeight);
    // One pixel larger on each side, so that the white reaches the edge lines.
    p.fillRect(inner.adjusted(-1, -1, 1, 1), Qt::white);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    for (int row = 1; row < Rows; ++row)
        p.drawLine(inner.left(), inner.top() + row * CellHeight, inner.right(), inner.top() + row * CellHeight);
    for (int column = 1; column < Columns; ++column)
        p.drawLine(inner.left() + column * CellWidth, inner.top(), inner.left() + column * CellWidth, inner.bottom());

    QFont font(StandInFace(FFontName));
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(Qt::black);
    // The selected code is left out here and drawn last, because its enlarged box covers parts of
    // the neighbouring cells.
    for (unsigned code = 32; code <= 255; ++code)
        if (code != FSelectedChar)
            p.drawText(CellRect(code), Qt::AlignCenter, DisplayText(FFontName, code));

    if (FSelectedChar >= 32) {
        const QRect cell = CellRect(FSelectedChar);
        // Extends the cell by 10 pixels on each side. For code 32, whose cell starts at (10, 10),
        // the box starts at (0, 0), so the margin is just wide enough to hold it.
        const QRect box(cell.left() - 10, cell.top() - 10, 40, 45);
        // Partly transparent, so the covered neighbours still show faintly through the box.
        p.fillRect(box, QColor(255, 255, 255, 160));
        QColor tint = hasFocus() ? palette().color(QPalette::Highlight) : QColor(Qt::yellow);
        tint.setAlpha(hasFocus() ? 128 : 64);
        p.fillRect(box, tint);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        font.setPixelSize(32);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, DisplayText(FFontName, FSelectedChar));
    }
    FBufferValid = true;
}

void TCharListBox::paintEvent(QPaintEvent*)
{
    if (!FBufferValid || FBuffer.size() != size())
        PaintBuffer();
    QPainter(this).drawImage(0, 0, FBuffer);
}

void TCharListBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FBufferValid = false;
}

void TCharListBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        SetSelectedChar(CodeAfterKey(FSelectedChar, key));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TCharListBox::mousePressEvent(QMouseEvent* event)
{
    const unsigned code = CodeAt(event->position().toPoint());
    // Taken for clicks beside the cells too, and for every mouse button.
    setFocus(Qt::MouseFocusReason);
    if (code)
        SetSelectedChar(code);
    event->accept();
}

void TCharListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the double click has already selected the cell through mousePressEvent.
    if (event->button() == Qt::LeftButton && CodeAt(event->position().toPoint()) && OnDblClick)
        OnDblClick();
}

void TCharListBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The picture contains the highlight, whose colour depends on hasFocus(), so a focus change
    // makes it stale.
    FBufferValid = false;
    update();
}

void TCharListBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    FBufferValid = false;
    update();
}
