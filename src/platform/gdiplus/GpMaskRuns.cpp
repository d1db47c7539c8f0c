// Runs of copies a step apart stamped as one (see TCopiesMask::FormBlocks): the copies of a row of
// a dense grid overlap, and the cells of a run's stamp are fewer than those of its copies' stamps.
#include "platform/gdiplus/GpMaskFigures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

namespace GpInternal {

namespace {

std::atomic<bool> RunsWanted{false};

} // namespace

bool TCopiesMask::RunsAlways()
{
    return RunsWanted.load();
}

void TCopiesMask::SetRunsAlways(bool always)
{
    RunsWanted = always;
}

int CoverageLevelsApart(const TCoverage& a, const TCoverage& b, bool alternate)
{
    std::vector<float> x(std::size_t(a.Width()) + 2), y(std::size_t(a.Width()) + 2);
    float most = 0;
    for (int row = 0; row < a.Height(); ++row) {
        a.Row(row, x.data(), alternate);
        b.Row(row, y.data(), alternate);
        for (int k = 0; k < a.Width(); ++k)
            most = std::max(most, std::abs(x[std::size_t(k)] - y[std::size_t(k)]));
    }
    return int(std::ceil(most * 255));
}

TCopiesMask::TPhaseAt TCopiesMask::BlockPhase(const QPointF& p) const
{
    const TCopyPhase c = CopyPhaseOf(p, FBlockPhases);
    return TPhaseAt{c.X, c.Y, int(c.FX), int(c.FY)};
}

void TCopiesMask::FormBlocks(std::vector<QPointF>& inside)
{
    const std::size_t n = inside.size();
    if (n < 8 || FFlat.Points.empty())
        return;
    // The step: that of the first run of copies near each other (their stamps overlap) a step
    // apart, taken over as much of the run as keeps to it.
    const double reach = std::max(FShapePixels.width(), FShapePixels.height());
    QPointF step;
    for (std::size_t i = 0; i + 4 < n && i < 4096 && step.isNull(); ++i) {
        QPointF d = inside[i + 1] - inside[i];
        if (!(std::abs(d.x()) < reach && std::abs(d.y()) < reach) || d.isNull())
            continue;
        std::size_t j = i + 1;
        while (j + 1 < n && j - i < 4096) {
            const QPointF expected = inside[i] + d * double(j + 1 - i);
            if (std::abs(inside[j + 1].x() - expected.x()) > 1.0 / 256
                || std::abs(inside[j + 1].y() - expected.y()) > 1.0 / 256)
                break;
            ++j;
            d = (inside[j] - inside[i]) / double(j - i);
        }
        if (j - i >= 3)
            step = d;
    }
    if (step.isNull())
        return;
    // The run's length: the least work, as Phases weighs it (a copy drawn edge by edge costs its
    // edges' rows, a stamp added an eighth of its cells, a stamp made its copies' rows and its
    // cells), with the stamps at every fraction within half the stamps' memory. Runs pay where
    // they take at most three quarters of the work of the copies stamped alone (or always, where
    // tests ask for them).
    const double rows = EdgeRows();
    const double count = double(n), alone = double(FStampWidth + 2) * double(FStampHeight);
    const double stamps = double(RunPhases) * RunPhases;
    double least = RunsAlways() ? count * alone : 0.75 * count * alone / 8;
    int copies = 0;
    for (int k = 4; k <= MostBlockCopies; k *= 2) {
        const double w = FShapePixels.width() + (k - 1) * std::abs(step.x()),
                     h = FShapePixels.height() + (k - 1) * std::abs(step.y());
        const double cells = (std::ceil(w) + 6) * (std::ceil(h) + 3);
        const double work = std::min(stamps, count / k) * (k * rows + cells) + count / k * cells / 8;
        if (stamps * cells * sizeof(float) <= double(StampCacheBytes) / 2 && work < least) {
            least = work;
            copies = k;
        }
    }
    if (copies == 0)
        return;
    // A run's copies lie where its first copy's fraction puts them: no further from where they
    // lie than half a RunPhases-th of a pixel and the drift a run may have, RunDrift.
    const int phases = RunPhases;
    const double within = RunDrift;
    std::vector<std::uint32_t> starts;
    for (std::size_t i = 0; i + std::size_t(copies) <= n;) {
        bool run = true;
        for (int m = 1; m < copies && run; ++m) {
            const QPointF expected = inside[i] + step * m;
            run = std::abs(inside[i + std::size_t(m)].x() - expected.x()) <= within
                && std::abs(inside[i + std::size_t(m)].y() - expected.y()) <= within;
        }
        if (run) {
            starts.push_back(std::uint32_t(i));
            i += std::size_t(copies);
        } else {
            ++i;
        }
    }
    if (starts.size() * std::size_t(copies) * 4 < n)
        return;
    FBlockCopies = copies;
    FBlockPhases = phases;
    FBlockStep = step;
    // The run's outline: the copy's, once for each copy, about the first copy's position.
    const std::size_t points = FFlat.Points.size();
    FBlockFlat.Points.reserve(points * std::size_t(copies));
    FBlockFlat.Scaled.reserve(2 * points * std::size_t(copies));
    for (int m = 0; m < copies; ++m) {
        const QPointF offset = step * m;
        for (const QPointF& p : FFlat.Points) {
            FBlockFlat.Points.push_back(p + offset);
            FBlockFlat.Scaled.push_back((p.x() + offset.x()) * 64);
            FBlockFlat.Scaled.push_back((p.y() + offset.y()) * 64);
        }
        for (const std::size_t end : FFlat.Ends)
            FBlockFlat.Ends.push_back(end + points * std::size_t(m));
        FBlockFlat.Bounds |= FFlat.Bounds.translated(offset);
    }
    const QRectF pixels = FShapePixels | FShapePixels.translated(step * (copies - 1));
    FBlockLeft = int(std::floor(pixels.left())) - 1;
    FBlockTop = int(std::floor(pixels.top())) - 1;
    FBlockWidth = int(std::ceil(pixels.right())) + 3 - FBlockLeft;
    FBlockHeight = int(std::ceil(pixels.bottom())) + 3 - FBlockTop;
    if (BlockPatchLevels(inside, starts) > MostPatchLevels) {
        FBlockCopies = FBlockPhases = 0;
        FBlockFlat = TFlatFigures();
        return;
    }
    FBlocks.reserve(starts.size());
    std::size_t kept = 0, next = 0;
    for (const std::uint32_t s : starts) {
        while (next < s)
            inside[kept++] = inside[next++];
        const TPhaseAt c = BlockPhase(inside[s]);
        FBlocks.push_back(TStamped{c.X, c.Y, std::uint32_t(c.FX * phases + c.FY)});
        next = s + std::size_t(copies);
    }
    while (next < n)
        inside[kept++] = inside[next++];
    inside.resize(kept);
    FBlockStamps.resize(std::size_t(phases) * std::size_t(phases));
}

int TCopiesMask::BlockPatchLevels(const std::vector<QPointF>& inside, const std::vector<std::uint32_t>& starts) const
{
    const TPatch patch = PatchOf(inside);
    if (patch.Copies.empty())
        return 0;
    const QRectF area(patch.Left, patch.Top, PatchPixels, PatchPixels);
    TCoverage placed(PatchPixels, PatchPixels), laid(PatchPixels, PatchPixels);
    for (const QPointF& p : patch.Copies)
        AddFigures(FFlat, p, placed, patch.Left, patch.Top);
    // The copies of runs at their run's fraction, the others alone at theirs.
    const QRectF run(FBlockLeft, FBlockTop, FBlockWidth, FBlockHeight);
    std::size_t next = 0;
    const auto alone = [&](std::size_t end) {
        for (; next < end; ++next) {
            const QPointF& p = inside[next];
            if (!FShapePixels.translated(p).intersects(area))
                continue;
            const TCopyPhase c = CopyPhaseOf(p, FPhasesPerPixel);
            AddFigures(FFlat, QPointF(c.X + double(c.FX) / FPhasesPerPixel, c.Y + double(c.FY) / FPhasesPerPixel), laid,
                       patch.Left, patch.Top);
        }
    };
    for (const std::uint32_t s : starts) {
        alone(s);
        next = s + std::size_t(FBlockCopies);
        if (!run.translated(inside[s]).intersects(area.adjusted(-2, -2, 2, 2)))
            continue;
        const TPhaseAt c = BlockPhase(inside[s]);
        AddFigures(FBlockFlat, QPointF(c.X + double(c.FX) / FBlockPhases, c.Y + double(c.FY) / FBlockPhases), laid,
                   patch.Left, patch.Top);
    }
    alone(inside.size());
    return CoverageLevelsApart(placed, laid, Alternate());
}


const TCoverage* TCopiesMask::BlockStamp(std::uint32_t key)
{
    std::unique_ptr<TCoverage>& stamp = FBlockStamps[key];
    if (stamp)
        return stamp.get();
    float* cells = StampCells(FBlockWidth, FBlockHeight);
    if (!cells)
        return nullptr;
    try {
        stamp = std::make_unique<TCoverage>(FBlockWidth, FBlockHeight, cells);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const QPointF at(double(key / std::uint32_t(FBlockPhases)) / FBlockPhases,
                     double(key % std::uint32_t(FBlockPhases)) / FBlockPhases);
    AddFigures(FBlockFlat, at, *stamp, FBlockLeft, FBlockTop);
    return stamp.get();
}

} // namespace GpInternal
