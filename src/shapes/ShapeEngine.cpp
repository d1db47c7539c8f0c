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
    // The thumbnails are drawn when first asked for (ShapeThumbnails), not here.
    ++StartCount;
}

void EndShapeEngine()
{
    if (StartCount == 0 || --StartCount > 0)
        return;
    Thumbnails.reset();
}

TGPPolygonBitmaps* ShapeThumbnails()
{
    if (StartCount > 0 && !Thumbnails)
        Thumbnails = std::make_unique<TGPPolygonBitmaps>();
    return Thumbnails.get();
}

QString GetShapeName(int /*n: the program names no shape*/)
{
    return QString();
}
