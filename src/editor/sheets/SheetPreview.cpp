#include "editor/sheets/SheetPreview.h"

#include "drawing/ColorStuff.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <exception>

namespace {

int Rnd(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

TSheetPreview::TSheetPreview(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(105, 105);
    LayOutPage();
}

void TSheetPreview::SetUnitsPerMM(int value)
{
    FUnitsPerMM = value > 0 ? value : 1;
    update();
}

void TSheetPreview::SetUserPage(int height, int width)
{
    height = height < 1 ? 1 : height;
    width = width < 1 ? 1 : width;
    if (height == FUserHeight && width == FUserWidth)
        return;
    FUserHeight = height;
    FUserWidth = width;
    LayOutPage();
    update();
}

void TSheetPreview::LayOutPage()
{
    const int w = width();
    const int h = height();
    if (h <= 8 || w <= 8)
        return;
    const double aspect = double(FUserWidth) / FUserHeight;
    double fitW = 0;
    double fitH = 0;
    if (double(w - 8) / double(h - 8) >= aspect) {
        fitH = h - 8;
        fitW = aspect * fitH;
    } else {
        fitW = w - 8;
        fitH = fitW / aspect;
    }
    FFitSize = QSizeF(fitW, fitH);
    const int left = Rnd((w - fitW) / 2);
    const int top = Rnd((h - fitH) / 2);
    FPageRect = QRect(std::max(left, 0), std::max(top, 0), std::min(w, Rnd(fitW)), std::min(h, Rnd(fitH)));
    FPixelsPerMM = fitH / FUserHeight;
}

QTransform TSheetPreview::SheetTransform() const
{
    const double sx = double(Rnd(FFitSize.width())) / (double(FUserWidth) * FUnitsPerMM);
    const double sy = double(Rnd(FFitSize.height())) / (double(FUserHeight) * FUnitsPerMM);
    return QTransform(sx, 0, 0, sy, FPageRect.left(), FPageRect.top());
}

void TSheetPreview::PaintOn(QPainter& painter)
{
    painter.fillRect(rect(), QColorOf(clBtnFace));
    painter.fillRect(FPageRect, Qt::white);
    painter.save();
    painter.setClipRect(FPageRect.adjusted(0, 0, 1, 1));
    painter.setTransform(SheetTransform());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    try {
        if (OnPaint)
            OnPaint(painter);
    } catch (const std::exception&) {
        // A failed drawing leaves the page as far as it got.
    }
    painter.restore();
}

void TSheetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintOn(painter);
}

void TSheetPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutPage();
}

QImage TSheetPreview::Render()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintOn(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}
