#pragma once
// The whole drawing layer in one include.
#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpImageAttributes.h"
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpRegion.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "platform/gdiplus/GpTypes.h"
