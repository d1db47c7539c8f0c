#pragma once
// What the frame dialog and its sub-dialogs draw alike: the texts and colour cells of their row
// grids, the colour bands of colour sequences and the samples of pattern rows.
//
// Contract:
//   - MmText: a length in tenths of a millimetre as millimetres with one decimal in the German
//     form ("0,2 mm").
//   - DrawGridText: one line, vertically centred; left texts 5 pixels from the left edge, right
//     texts 5 pixels from the right edge.
//   - DrawLineColourCell: the cell shrunk by 2 pixels is filled grey for colours of luminance 224
//     and more, else white; a line 5 pixels wide in the colour runs across its middle from 3
//     pixels inside the left edge to 4 pixels inside the right edge; with an alpha other than
//     255 the opacity alpha × 100 div 255 stands in it as "%d%%", black and centred.
//   - BandList: the sequence as bands show it (oscillating with 3 colours or more: forth and back
//     without repeating the ends). BandRect: the band width starts at 40 pixels and shrinks by one
//     until list length × repeats × width fits the area; that many pixels wide, centred, full
//     height. DrawColourBands draws the list repeats times into that rectangle.
//   - DrawPatternSample: the row on an off-screen canvas of canvasWidth × canvasHeight tenths of a
//     millimetre at 150 dots per inch (grey for colours of luminance 224 and more, else white),
//     drawn into the band rectangle and stretched into target.
#include "drawing/ColorStuff.h"
#include "fields/frame/FeldRahmen.h"

#include <QRect>
#include <QString>

class QPainter;

QString MmText(std::int32_t tenths);
void DrawGridText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment horizontal,
                  const QColor& colour);
void DrawLineColourCell(QPainter& painter, const QRect& cell, TColor colour, std::uint8_t alpha);

TColors BandList(const TColors& colours, bool oscillating);
QRect BandRect(const QRect& area, int entries, int repeats);
void DrawColourBands(QPainter& painter, const QRect& area, const TColors& colours, bool oscillating, int repeats);

// The background of a pattern sample: grey under light colours, else white.
TColor SampleBackground(TColor colour);
void DrawPatternSample(QPainter& painter, const QRect& target, const TRMusterInfo& row, double canvasWidth,
                       double canvasHeight, const TGPRectF& band);
