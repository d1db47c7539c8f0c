#pragma once
// Memory of the pictures the drawing layer makes for itself: the layer of a clip of many figures
// and the picture of a conic blend's wedges on a raster device. Each is made whole while it holds
// no more pixels than the band bound and in bands of rows of at most that many pixels beyond it
// (the conic picture half as many: it may be made while a layer's band is held), so that no size
// of device refuses it. Its memory is taken through here: a picture whose memory
// cannot be had (or that passes the byte bound) is answered by smaller bands and finally by a path
// that needs none (the painter's own clip, the plain wedges), slower but with the same drawing.
// Tests lower the bounds to see those paths without a giant device or a real shortage.
#include <QImage>

#include <cstdint>

namespace GpPictureMemory {

struct TLimits {
    // The most pixels of one picture or band.
    std::int64_t BandPixels = std::int64_t(64) * 1024 * 1024;
    // The most bytes one picture or band may take: a larger one fails as when memory runs out.
    std::int64_t MostBytes = INT64_MAX;
};

TLimits Limits();
void SetLimits(const TLimits& limits);

// Sets limits for its lifetime and puts the earlier ones back after.
class TScopedLimits {
public:
    explicit TScopedLimits(const TLimits& limits) : FEarlier(Limits()) { SetLimits(limits); }
    ~TScopedLimits() { SetLimits(FEarlier); }
    TScopedLimits(const TScopedLimits&) = delete;
    TScopedLimits& operator=(const TScopedLimits&) = delete;

private:
    TLimits FEarlier;
};

// A premultiplied picture of the size with every pixel transparent (its memory untouched zero
// pages until drawn on); null when the size is empty, passes the byte bound or its memory cannot
// be had.
QImage NewPicture(int width, int height);

// Rows of a band of pixels width wide: as many as the band bound allows (at least one).
int BandRows(int width);

} // namespace GpPictureMemory
