#pragma once
// Pixel operations on 32-bit ARGB bitmaps.
#include "platform/gdiplus/GpBase.h"

class TGPBitmap;

// Alpha 0 for every pixel whose red, green and blue each lie between Low's and High's channel,
// bounds included (alpha of the bounds is not looked at). False when the bitmap cannot be
// locked. A bitmap without alpha channel keeps its pixel format and so shows no change.
bool KeyOutColorRange(TGPBitmap* bitmap, ARGB low, ARGB high);
