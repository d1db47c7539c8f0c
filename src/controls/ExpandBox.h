#pragma once
// A box drawn like a closed combo box whose content the form paints (OnDraw) and whose drop-down
// button opens a window of the form's choosing (OnOpen). A click on the box or its button opens
// a closed box (button glyph: a cross, OnOpen) or closes an open one (glyph: the drop-down
// arrow); OnClick follows in both cases. The drop-down window calls CloseIfMouseOutside when it
// goes away, so that a click on the box that made it go away closes the box instead of opening
// it again. A box whose own enabled flag is off ignores clicks.
#include "controls/ZanPanel.h"

#include <functional>

class TImgSpeedBtn;

// (sender, canvas, rect): paints the box's content into rect.
using TExpandBoxDraw = std::function<void(QWidget* sender, QPainter& canvas, const QRect& drawRect)>;

class TExpandBox : public TCustomZanPanel {
    Q_OBJECT
public:
    // The glyphs of the button: "7" (the drop-down arrow, closed) and "r" (the cross, open).
    static constexpr char GlyphClosed = '7';
    static constexpr char GlyphOpen = 'r';
    static constexpr int ButtonWidth = 16;

    explicit TExpandBox(QWidget* parent = nullptr);
    ~TExpandBox() override;

    bool IsOpen() const { return FOpen; }
    char ButtonGlyph() const;
    TImgSpeedBtn* Button() const;
    // The same as a click on the box.
    void Click();
    // Closes the box when the mouse cursor lies outside it.
    void CloseIfMouseOutside();
    // The rectangle OnDraw paints into: the client rectangle less the button and 2 pixels.
    QRect DrawRect() const;

    TExpandBoxDraw OnDraw;

Q_SIGNALS:
    void OnOpen();
    void OnClick();

protected:
    // The box's face and its content.
    virtual void DrawBox(QPainter& painter);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PlaceButton();
    void SetGlyph(char glyph);

    class TBoxButton;
    TBoxButton* FButton;
    bool FOpen = false;
};
