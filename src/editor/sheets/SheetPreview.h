#pragma once
// The page view of the label sheet dialogs: a page of a user size in whole millimetres, fitted
// into the control (4 pixels free on every side) and centred, drawn white on the control's face
// colour. The owner paints the page through OnPaint on a painter that is mapped to sheet units
// (UnitsPerMM per millimetre, origin at the page's top-left corner) and clipped to the page.
//
// Contract:
//   - SetUserPage takes sizes below 1 as 1; nothing is laid out while the control is 8 pixels
//     high or less.
//   - Fit: with a = width / height of the page, a control of w x h pixels shows the page
//     h - 8 high and a x (h - 8) wide when (w - 8) / (h - 8) >= a, else w - 8 wide and
//     (w - 8) / a high; the page is centred, each offset taken to the nearest pixel.
//   - The mapping scales the page's units onto the fitted size rounded to whole pixels, so
//     that the page's right and bottom edges land on PageRect's.
//   - OnPaint gets the painter after the page was filled; exceptions do not leave the view.
#include <QTransform>
#include <QWidget>

#include <functional>

class TSheetPreview : public QWidget {
    Q_OBJECT
public:
    explicit TSheetPreview(QWidget* parent = nullptr);

    // Sheet units per millimetre (the dialogs draw in tenths of a millimetre).
    int UnitsPerMM() const { return FUnitsPerMM; }
    void SetUnitsPerMM(int value);
    // The page in whole millimetres.
    int UserWidth() const { return FUserWidth; }
    int UserHeight() const { return FUserHeight; }
    void SetUserPage(int height, int width);

    // The page in control pixels.
    QRect PageRect() const { return FPageRect; }
    // Sheet units to control pixels.
    QTransform SheetTransform() const;
    // Control pixels per millimetre.
    double PixelsPerMM() const { return FPixelsPerMM; }

    // The view as it paints itself, without a window system (tests, screenshots).
    QImage Render();

    std::function<void(QPainter&)> OnPaint;

    QSize sizeHint() const override { return {105, 105}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOutPage();
    void PaintOn(QPainter& painter);

    int FUnitsPerMM = 100;
    int FUserWidth = 100;
    int FUserHeight = 100;
    QRect FPageRect;
    QSizeF FFitSize;
    double FPixelsPerMM = 1;
};
