#pragma once
// Start and end of the shape engine: the thumbnail store of the shape grid lives from the start
// to the end of the program.
//
// Contract:
// - StartShapeEngine, once during the start-up of the program (a QGuiApplication must exist),
//   makes the thumbnails (PolygonBitmaps.h) available; EndShapeEngine frees them. Calls are
//   counted: only the first start and the matching last end do anything.
// - ShapeThumbnails() is the store between start and end, else nullptr; its first call renders
//   the thumbnails, so that a start that shows no shape chooser does without them.
// - GetShapeName(n) is the display name of shape n: the program names none, so it is the empty
//   string for every number.
#include <QString>

class TGPPolygonBitmaps;

void StartShapeEngine();
void EndShapeEngine();
TGPPolygonBitmaps* ShapeThumbnails();

QString GetShapeName(int n);
