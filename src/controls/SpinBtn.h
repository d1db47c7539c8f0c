#pragma once
// TSpinBtn: the small arrow button of the spin controls, drawn by the program in the classic look
// (a push-button frame with an arrow glyph, the glyph embossed while disabled), with mouse-over
// state and auto-repeat. It has no window focus of its own.
//
// A left press shows the button pressed, fires OnPress and clicks once; while it is held, one
// timer shared by all spin buttons clicks again after 400 ms and then every 100 ms, as long as
// the pointer stays on the button. The release fires OnRelease. OnPress comes before the first
// click, so that a spin control can take the value before the press as the start of the hold.
#include <QPointer>
#include <QWidget>

class TSpinBtn : public QWidget {
    Q_OBJECT
public:
    enum TSpinKind : int { skUp = 0, skDown = 1, skRight = 2, skLeft = 3 };
    enum TSpinState : int { stNormal = 0, stHot = 1, stPressed = 2, stDisabled = 3 };

    // Up and down take 14 x 11 pixels, right and left 11 x 22.
    explicit TSpinBtn(TSpinKind kind, QWidget* parent = nullptr);
    ~TSpinBtn() override;

    TSpinKind Kind() const { return FKind; }
    TSpinState State() const { return FState; }
    // Setting the state it has does nothing; another state repaints.
    void SetState(TSpinState value);
    // The left button went down on it and has not come up.
    bool Pressed() const { return FPressed; }
    bool MouseInside() const { return FMouseInside; }
    bool AutoRepeat() const { return FAutoRepeat; }
    void SetAutoRepeat(bool value) { FAutoRepeat = value; }
    // Fires OnClick.
    void Click();

    // The interval the shared auto-repeat timer runs at now (0 while stopped).
    static int RepeatInterval();

Q_SIGNALS:
    void OnClick();
    // Both carry the number 1.
    void OnPress(int which);
    void OnRelease(int which);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend struct TSpinRepeat;
    void RepeatTick();
    void PointerInside(bool inside);

    TSpinKind FKind;
    TSpinState FState = stNormal;
    bool FPressed = false;
    bool FMouseInside = false;
    bool FAutoRepeat = true;
};

// Draws an arrow glyph of a spin button kind, centred in rect.
void DrawSpinGlyph(class QPainter& painter, const QRect& rect, TSpinBtn::TSpinKind kind, const QColor& color);
