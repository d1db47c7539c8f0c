#pragma once
// The memory of a paint: the pictures the drawing layer makes for itself (the layer of a clip of
// many figures, the picture of a conic blend's wedges, the bands of a paint through a mask, of a
// drawing painted as pixels and of an area painted through pictures) and the working memory of
// their bands are all taken through here, and here it is settled what a paint does when memory
// runs short.
//
// - A picture is made whole while it holds no more pixels than the band bound and in bands of
//   rows of at most that many pixels beyond it (BandRows; the conic picture half as many: it may
//   be made while a layer's band is held), so that no size of device refuses it.
// - A picture whose memory cannot be had (NewPicture gives a null picture) or working memory that
//   cannot be had (Claim throws std::bad_alloc, as operator new does) is answered by the band loop
//   that asked: smaller bands, and finally a path that needs none (the painter's own clip, the
//   plain wedges), slower but with the same drawing. A loop whose least band cannot be had gives
//   up with std::bad_alloc (OutOfMemory), which the program reports as "Zu wenig Arbeitsspeicher";
//   what its bands laid before stays, and nothing is laid twice. A std::bad_alloc from the work
//   of a band (operator new in the drawing it plays) is taken as that band's failure.
// - Qt's own painting does not survive a failed allocation (its graphics module checks none and
//   crashes): before work that makes Qt allocate in proportion to a path or a picture, the layer
//   asks Room for the address space it needs with a margin, and begins nothing without it.
//   Pictures and working memory of more than a little are given only with that margin to spare.
// - Where a failure cannot be thrown (a graphics that lays its layer as it ends, in its
//   destructor), it is noted (NoteShortage): whoever delivers the event the paint belongs to
//   reports it (TakeShortage).
// - Qt's raster engine hands the spans of large fills and conversions to its global thread pool
//   and waits for them; a thread the pool cannot start (no address space for its stack) loses its
//   piece, and the fill waits forever. KeepFillThreads starts the pool's threads while there is
//   memory for them and keeps them (they never expire), so that no fill has to start one.
// Tests lower the band bound and the byte bound (TScopedLimits) and set a budget of allocations
// (TScopedBudget): the n-th allocation through here fails, and every later one as well where the
// shortage lasts.
#include <QImage>

#include <cstdint>

namespace GpPictureMemory {

struct TLimits {
    // The most pixels of one picture or band.
    std::int64_t BandPixels = std::int64_t(64) * 1024 * 1024;
    // The most bytes one picture or one band's working memory may take: a larger one fails as
    // when memory runs out.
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

// For tests: while it lives, the allocations through here (NewPicture, Claim, Room) are counted
// from one on, and the failAt-th fails, every later one too when lasting. failAt 0 fails none (to
// count what a paint asks for). Budgets do not nest. A shortage noted before is dropped.
class TScopedBudget {
public:
    TScopedBudget(std::int64_t failAt, bool lasting);
    ~TScopedBudget();
    TScopedBudget(const TScopedBudget&) = delete;
    TScopedBudget& operator=(const TScopedBudget&) = delete;

    // The allocations asked for so far, and those refused.
    std::int64_t Asked() const;
    std::int64_t Refused() const;
};

// A premultiplied picture of the size (or of the format given, of 8, 32 or 64 bits a pixel) with every
// pixel zero; null when the size is empty, passes the byte bound or its memory cannot be had. Its
// memory is untouched zero pages until drawn on, or, when convertible, Qt's own (every pixel
// written), so that QImage::convertTo converts it in place rather than into a copy.
QImage NewPicture(int width, int height, QImage::Format format = QImage::Format_ARGB32_Premultiplied,
                  bool convertible = false);

// Working memory of the paint of the bytes (the cells of a coverage, the steps of a recording):
// returns when it may be taken, else throws std::bad_alloc. Where bounded (a band's, taken with
// its picture) the byte bound holds too.
void Claim(std::int64_t bytes, bool bounded = true);

// Whether Qt may be given work that allocates about the bytes: the address space for them and a
// margin is there.
bool Room(std::int64_t bytes);

// Ends a paint that cannot go on for want of memory: throws std::bad_alloc.
[[noreturn]] void OutOfMemory();

// Watches paths a paint builds element by element (Qt grows a path's elements without checking
// its memory, copying them as they grow): before elements are added to paths holding held, asks
// Room for the elements held and added, and as many again to grow into, each time they double;
// without it the paint ends for want of memory.
class TPathGrowth {
public:
    void Adding(std::int64_t held, std::int64_t elements);

private:
    std::int64_t FChecked = 0;
};

// A shortage that could not be thrown: noted, and taken (true once) by whoever reports it.
void NoteShortage();
bool TakeShortage();

// Rows of a band of pixels width wide: as many as the band bound allows (at least one).
int BandRows(int width);

// Starts the threads of Qt's global pool that its raster engine fills with, and keeps them, while
// they are fewer than the pool may run (once, and again after the pool was allowed more).
void KeepFillThreads();

} // namespace GpPictureMemory
