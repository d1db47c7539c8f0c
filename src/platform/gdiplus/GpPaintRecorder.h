#pragma once
// A paint device that keeps what is painted on it, to be painted again onto other painters: the
// layer of a clip of many figures records its drawing there when its picture would pass the band
// bound (or its memory cannot be had) and plays it once for each band of rows of the picture.
// Played onto a painter whose transform is the recorded one moved by whole pixels, the drawing
// gives the pixels it would have given on a picture of the recorder's size, moved so.
//
// What is kept: paths, polygons, rectangles, lines, points, ellipses, images and pixmaps with the
// painter's state at that moment (transform, pen, brush and its origin, background, clip, render
// hints, composition mode, opacity). Text reaches it as the outlines of its glyphs. Images are
// kept by reference (Qt shares their pixels), never copied or encoded.
// Not for use outside src/platform/gdiplus.
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <memory>
#include <utility>
#include <vector>

namespace GpInternal {

class TRecordingEngine;

class TPaintRecorder : public QPaintDevice {
public:
    // A device of the size in pixels and the resolution (dots per inch) painting code sees.
    TPaintRecorder(QSize size, double dpiX, double dpiY);
    ~TPaintRecorder() override;
    TPaintRecorder(const TPaintRecorder&) = delete;
    TPaintRecorder& operator=(const TPaintRecorder&) = delete;

    QPaintEngine* paintEngine() const override;

    // Whether anything was drawn.
    bool IsEmpty() const;
    // Whether everything drawn was kept: from a step that could not be kept for want of memory on
    // nothing is (the painter that draws here takes no exception), and the recording holds the
    // drawing up to there.
    bool Whole() const;

    // Plays the drawing onto the painter: every recorded transform followed by shift. Clips
    // given as outer (each a path with the transform it is set under, the first replacing, the
    // others intersecting) hold throughout: a recorded clip is taken within them. The painter's
    // state is saved and restored round it.
    void Play(QPainter& painter, const QTransform& shift,
              const std::vector<std::pair<QPainterPath, QTransform>>& outer = {}) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize FSize;
    double FDpiX, FDpiY;
    std::unique_ptr<TRecordingEngine> FEngine;
};

// Whether the painter paints pixels of a raster picture, at once or through a recorder that
// plays onto one.
bool PaintsPixels(const QPainter& painter);

} // namespace GpInternal
