// Start and end of the shape engine.
#include "shapes/ShapeEngine.h"

#include "shapes/PolygonBitmaps.h"

#include <memory>

namespace {

int StartCount = 0;
std::unique_ptr<TGPPolygonBitmaps> Thumbnails;

} // namespace

void StartShapeEngine()
{
    if (StartCount++ > 0)
        return;
    Thumbnails = std::make_unique<TGPPolygonBitmaps>();
}

void EndShapeEngine()
{
    if (StartCount == 0 || --StartCount > 0)
        return;
    Thumbnails.reset();
}

TGPPolygonBitmaps* ShapeThumbnails() { return Thumbnails.get(); }

QString GetShapeName(int /*n: the program names no shape*/) { return QString(); }
