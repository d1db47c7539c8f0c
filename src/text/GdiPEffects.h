#pragma once
// Free-standing drawing routines that turn a path into an effect. Widths and offsets are in the
// units of the graphics (tenths of a millimetre on labels).
#include "platform/gdiplus/GpTypes.h"

class TGPGraphicsPath;

// Adds a closed petal outline for rect to path: from the top centre to the bottom centre a
// curve bulging left, and back a fuller curve bulging right, so that the two halves are not
// mirror images. With an angle other than 0 (radians) every point is first turned about centre.
void AddPetalPath(const TGPRectF& rect, const TGPPointF& centre, TGPGraphicsPath& path, double angle);

// The start of the unit hands the drawing layer the routines it calls.
void GdiPEffectsStart();
