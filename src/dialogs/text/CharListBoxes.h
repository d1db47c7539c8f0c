#pragma once
// TCharListBox: the grid of the 224 printable character codes (32 to 255) of one typeface, from
// which the special character dialog picks one.
//
// Contract:
//   - The control is 664 x 199 pixels and refuses other sizes. A sunken edge lies 10 pixels
//     inside it; within it 32 columns of 20 pixels and 7 rows of 25 pixels: code c sits in
//     column (c - 32) mod 32, row (c - 32) div 32.
//   - SelectedChar is 0 until a cell is picked. A click inside the grid selects the cell under
//     it (code = 32 + ((y - 10) div 25) x 32 + (x - 10) div 20) and takes the focus; clicks in
//     the margins or on the edge select nothing. A double click on a cell fires OnDblClick.
//   - Keys: Left goes to the previous code (from 32, or with nothing selected, to 255); Right to
//     the next (from 255, or with nothing selected, to 32); Up and Down move by a row, wrapping
//     between the first and the last row in the same column; with nothing selected they pick 32.
//   - Codes are bytes: 0x80 to 0x9F and the upper half are Windows-1252 characters; a symbol
//     face the desktop lacks ("Wingdings") draws its codes through their Unicode stand-ins.
//   - Painting goes into an off-screen picture of the control's size; the selected code shows
//     enlarged (32 pixels) in a box of 40 x 45, highlighted while the control has the focus.
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class TCharListBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int GridWidth = 664;
    static constexpr int GridHeight = 199;
    static constexpr int Margin = 10;
    static constexpr int CellWidth = 20;
    static constexpr int CellHeight = 25;
    static constexpr int Columns = 32;
    static constexpr int Rows = 7;

    explicit TCharListBox(QWidget* parent = nullptr);

    const QString& FontName() const { return FFontName; }
    // Changes the typeface and repaints when it differs.
    void SetFontName(const QString& name);
    unsigned SelectedChar() const { return FSelectedChar; }
    void SetSelectedChar(unsigned code);

    // The code of the cell at a point of the control, 0 outside the cells.
    static unsigned CodeAt(const QPoint& point);
    // The cell rectangle of a code (32 to 255).
    static QRect CellRect(unsigned code);
    // The character a code stands for in a face: the Windows-1252 character, or for a mapped
    // symbol face its stand-in.
    static QString DisplayText(const QString& fontName, unsigned code);
    // The code after a key (Left, Right, Up, Down) from a code; other keys keep it.
    static unsigned CodeAfterKey(unsigned code, int key);

    // Draws the whole control into the off-screen picture (the paint event copies it).
    void PaintBuffer();
    const QImage& Buffer() const { return FBuffer; }

    std::function<void()> OnDblClick;
    std::function<void()> OnSelect;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString FFontName = QStringLiteral("Arial");
    unsigned FSelectedChar = 0;
    QImage FBuffer;
    bool FBufferValid = false;
};
