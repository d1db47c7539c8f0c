#pragma once
// Trials of an element's stamp: how far moving the element by a part of a pixel moves its pixels,
// told apart on the pixels its edges cross and on all others. An element laid as a stamp lies up
// to half a bucket from its true place, so that the pixels its edges cross may change by a few
// levels; every other pixel (inside the element, where its fills' colours show whole, or beside
// it) must keep its colour exactly, however the element's gradients follow it.
//
// The edges are the element's outline in the picture's pixels, grown by the reach of its pens'
// strokes: a pixel is crossed by an edge when that band covers any of it.
#include <QImage>
#include <QPainterPath>

struct TStampTrialMove {
    int Edges = 0;  // the largest change (levels of 255) of a pixel an edge crosses
    int Inside = 0; // the largest change of any other pixel
};

// The pixels of a picture of size that the outline (in the picture's pixels) crosses, grown by
// reach pixels each side, as a picture of eight bits a pixel (not 0: crossed).
QImage StampEdgePixels(const QPainterPath& outline, double reach, const QSize& size);

// Adds the pixels the outline crosses to edges (a picture StampEdgePixels made).
void AddStampEdgePixels(const QPainterPath& outline, double reach, QImage& edges);

// How two pictures of sixteen bits a channel differ, by the channels rounded to eight bits as
// the device keeps them, on the edge pixels and elsewhere.
TStampTrialMove StampTrialMove(const QImage& a, const QImage& b, const QImage& edges);
