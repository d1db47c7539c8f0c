// The memory of a paint: its bounds, the budget of tests, the allocation that honours them, the
// room Qt's own work needs, and the threads of Qt's fills.
#include "platform/gdiplus/GpPictureMemory.h"

#include <QSemaphore>
#include <QThreadPool>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>

namespace GpPictureMemory {

namespace {

std::atomic<std::int64_t> BandPixelsNow{TLimits().BandPixels};
std::atomic<std::int64_t> MostBytesNow{TLimits().MostBytes};

// The budget of tests: the allocation that fails (0: none), whether the later ones fail too, and
// the allocations asked for and refused.
std::atomic<std::int64_t> FailAt{0};
std::atomic<bool> Lasting{false};
std::atomic<std::int64_t> AskedNow{0};
std::atomic<std::int64_t> RefusedNow{0};

std::atomic<bool> Shortage{false};

// Address space kept free beyond what is asked for: what Qt's painting takes by itself on the way
// (its rasteriser's and clip's buffers, the paths it makes), which it cannot do without.
constexpr std::int64_t Margin = std::int64_t(16) << 20;
// Allocations of fewer bytes go without a look at the room left.
constexpr std::int64_t Little = std::int64_t(256) << 10;

// Whether the allocation of the bytes may go ahead: it is counted, and the budget may refuse it,
// and the byte bound one of the paint's own.
bool Granted(std::int64_t bytes, bool own = true)
{
    const std::int64_t asked = ++AskedNow;
    const std::int64_t failAt = FailAt.load();
    if (failAt > 0 && (asked == failAt || (asked > failAt && Lasting.load()))) {
        ++RefusedNow;
        return false;
    }
    return !own || bytes <= MostBytesNow.load();
}

// Whether the address space for the bytes is there: a mapping of that size that is never touched
// (it costs no memory) is asked for and given back at once.
bool AddressSpaceFor(std::int64_t bytes)
{
    if (bytes <= 0)
        return true;
    if (std::uint64_t(bytes) > std::uint64_t(SIZE_MAX / 2))
        return false;
    void* probe = mmap(nullptr, std::size_t(bytes), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    munmap(probe, std::size_t(bytes));
    return true;
}

// The bytes and the margin beyond them, for anything but a little.
bool SpareFor(std::int64_t bytes)
{
    return bytes < Little || AddressSpaceFor(std::min(bytes, INT64_MAX - Margin) + Margin);
}

} // namespace

TLimits Limits()
{
    return TLimits{BandPixelsNow.load(), MostBytesNow.load()};
}

void SetLimits(const TLimits& limits)
{
    BandPixelsNow = std::max<std::int64_t>(1, limits.BandPixels);
    MostBytesNow = std::max<std::int64_t>(0, limits.MostBytes);
}

TScopedBudget::TScopedBudget(std::int64_t failAt, bool lasting)
{
    AskedNow = 0;
    RefusedNow = 0;
    Lasting = lasting;
    FailAt = std::max<std::int64_t>(0, failAt);
    Shortage = false;
}

TScopedBudget::~TScopedBudget()
{
    FailAt = 0;
    Lasting = false;
}

std::int64_t TScopedBudget::Asked() const
{
    return AskedNow.load();
}

std::int64_t TScopedBudget::Refused() const
{
    return RefusedNow.load();
}

QImage NewPicture(int width, int height, QImage::Format format, bool convertible)
{
    if (width <= 0 || height <= 0 || width > (1 << 20) || height > (1 << 20))
        return QImage();
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (depth != 8 && depth != 32 && depth != 64)
        return QImage();
    const qsizetype stride = (qsizetype(width) * depth / 8 + 3) / 4 * 4;
    const std::int64_t bytes = std::int64_t(stride) * std::int64_t(height);
    if (!Granted(bytes) || !SpareFor(bytes))
        return QImage();
    if (convertible) {
        QImage picture(width, height, format);
        if (!picture.isNull())
            picture.fill(0);
        return picture;
    }
    void* memory = std::calloc(std::size_t(bytes), 1);
    if (!memory)
        return QImage();
    QImage picture(
        static_cast<uchar*>(memory), width, height, stride, format, [](void* data) { std::free(data); }, memory);
    if (picture.isNull())
        std::free(memory);
    return picture;
}

void Claim(std::int64_t bytes, bool bounded)
{
    if (!Granted(bytes, bounded) || !SpareFor(bytes))
        throw std::bad_alloc();
}

bool Room(std::int64_t bytes)
{
    return Granted(bytes, false)
        && AddressSpaceFor(std::min(std::max<std::int64_t>(0, bytes), INT64_MAX - Margin) + Margin);
}

void OutOfMemory()
{
    throw std::bad_alloc();
}

void TPathGrowth::Adding(std::int64_t held, std::int64_t elements)
{
    const std::int64_t wanted = held + elements;
    if (wanted <= FChecked)
        return;
    // A path's element: two coordinates and its kind; while growing, the old elements and the new.
    constexpr std::int64_t ElementBytes = 24;
    const std::int64_t next = std::max<std::int64_t>(2 * wanted, 4096);
    if (!Room(3 * next * ElementBytes))
        OutOfMemory();
    FChecked = next;
}

void NoteShortage()
{
    Shortage = true;
}

bool TakeShortage()
{
    return Shortage.exchange(false);
}

int BandRows(int width)
{
    const std::int64_t rows = BandPixelsNow.load() / std::max(1, width);
    return int(std::clamp<std::int64_t>(rows, 1, 1 << 20));
}

void KeepFillThreads()
{
    static std::atomic<int> kept{0};
    static std::mutex starting;
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool || kept.load(std::memory_order_relaxed) >= pool->maxThreadCount())
        return;
    const std::lock_guard<std::mutex> lock(starting);
    const int wanted = pool->maxThreadCount();
    if (kept.load() >= wanted)
        return;
    // Threads that expired would have to be started again: none expires.
    pool->setExpiryTimeout(-1);
    // As many pieces as the pool runs at once, each holding its thread until all are handed out:
    // each finds no thread free and has one started (or an idle one woken, which then waits
    // without an end). A piece whose thread cannot be started never runs; the threads the pool
    // holds then stay what it runs, and no fill waits for one that is not there, as long as one
    // runs.
    const auto go = std::make_shared<QSemaphore>();
    for (int i = 0; i < wanted; ++i)
        pool->start([go] { go->acquire(); });
    go->release(wanted);
    kept = wanted;
}

} // namespace GpPictureMemory
