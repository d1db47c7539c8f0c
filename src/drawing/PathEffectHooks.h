#pragma once
// Two drawing routines of the text engine that the paint styles call: the petal outline of the
// flower pattern and the haloed caption of the element fill previews. The text engine sets
// them when it starts; while they are unset the petals and captions are left out.
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

class TGPGraphics;
class TGPGraphicsPath;

// Adds the closed petal outline of rect to path, turned about centre by angle (radians) when
// the angle is not 0.
using TAddPetalPathProc = void (*)(const TGPRectF& rect, const TGPPointF& centre, TGPGraphicsPath& path,
                                   double angle);
// Writes text centred in layout, filled with textColour over a glow of haloColour haloWidth
// wide; family by name, em size in world units, style bits 1 bold, 2 italic.
using TDrawHaloStringProc = void (*)(TGPGraphics& graphics, const QString& text, const QString& family,
                                     float emSize, int style, const TGPRectF& layout, int haloWidth,
                                     ARGB haloColour, ARGB textColour);

extern TAddPetalPathProc AddPetalPathHook;
extern TDrawHaloStringProc DrawHaloStringHook;
