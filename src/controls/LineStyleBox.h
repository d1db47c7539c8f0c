#pragma once
// The editor of one line style (the outline of a pattern element): width arrows, an owner-drawn
// list of the dash styles with the entry "(Keine)" for no outline, and a colour button. The
// closed list shows the current style as a sample in its colour with the width written over it.
#include "controls/ZanColorBox.h"
#include "drawing/LineStyle.h"

class QComboBox;
class TImgSpeedBtn;

// Width arrows over a float position: each click moves it by the increment, kept within
// minimum and maximum.
class TLineWidthArrows : public QWidget {
    Q_OBJECT
public:
    explicit TLineWidthArrows(QWidget* parent = nullptr);
    double Position() const { return FPosition; }
    void SetPosition(double value);
    double Minimum = 0.1, Maximum = 5.0, Increment = 0.1;

Q_SIGNALS:
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double FPosition = 1.0;
};

class TLineStyleBox : public TCustomZanPanel {
    Q_OBJECT
public:
    explicit TLineStyleBox(QWidget* parent = nullptr);
    ~TLineStyleBox() override;

    // Takes colour, dash style, enabled and width over; no change event.
    void SetLineStyle(const TLineStyle& style);
    void GetLineStyle(TLineStyle& style) const;

    TZCBBtnClick OnBtnClick;
    QComboBox* List() const { return FList; }
    TLineWidthArrows* Arrows() const { return FArrows; }
    TImgSpeedBtn* ColorButton() const { return FButton; }
    // Draws a list item (index 0 "(Keine)", then the dash styles) or, with closed, the closed box.
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected, bool closed) const;
    // The width shown over the closed box, in millimetres with one decimal and the German
    // decimal comma ("1,5 mm"); Width in tenths of a millimetre.
    static QString WidthText(float width);

Q_SIGNALS:
    void OnChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowState();
    void ItemChosen(int index);
    void WidthChanged();
    void ColorClick();

    bool FEnabledStyle = false;
    ARGB FColor = 0xFF000000;
    float FWidth = 1.0f;
    std::uint8_t FDashStyle = 0;
    TLineWidthArrows* FArrows;
    QComboBox* FList;
    TImgSpeedBtn* FButton;
};
