// The path iterator: figures, markers and runs of one point type, and copies of ranges of a
// path with the glyphs they hold.
#include "platform/gdiplus/GpPath.h"

#include <algorithm>
#include <vector>

namespace {

using namespace PathPointType;

std::uint8_t PointKind(std::uint8_t type)
{
    return type & TypeMask;
}

} // namespace

// The iterator reads the caller's path through this pointer, so the path must outlive it. A null
// path sets InvalidParameter, and the counting methods then report 0.
TGPGraphicsPathIterator::TGPGraphicsPathIterator(const TGPGraphicsPath* path) : FPath(path)
{
    if (!path)
        SetStatus(TStatus::InvalidParameter);
}

int TGPGraphicsPathIterator::GetCount() const
{
    return FPath ? FPath->GetPointCount() : 0;
}

// Point 0 counts as the start of a figure whatever its type, which matches NextSubpath, whose
// first figure begins at point 0 without a look at its type.
int TGPGraphicsPathIterator::GetSubpathCount() const
{
    if (!FPath)
        return 0;
    int count = 0;
    for (size_t i = 0; i < FPath->FTypes.size(); ++i)
        if (i == 0 || PointKind(FPath->FTypes[i]) == Start)
            ++count;
    return count;
}

bool TGPGraphicsPathIterator::HasCurve() const
{
    if (!FPath)
        return false;
    return std::any_of(FPath->FTypes.begin(), FPath->FTypes.end(),
                       [](std::uint8_t t) { return PointKind(t) == Bezier; });
}

void TGPGraphicsPathIterator::Rewind()
{
    FSubpathPos = 0;
    FMarkerPos = 0;
    FSubpathStart = 0;
    // An end of -1 lies below the run position 0, so NextPathType returns 0 until NextSubpath has
    // chosen a figure.
    FSubpathEnd = -1;
    FTypePos = 0;
}

int TGPGraphicsPathIterator::NextSubpath(int& startIndex, int& endIndex, bool& isClosed)
{
    const int n = GetCount();
    // A null path has a count of 0 and leaves here, before FTypes is read.
    if (FSubpathPos >= n) {
        startIndex = endIndex = 0;
        isClosed = false;
        return 0;
    }
    int e = FSubpathPos + 1;
    while (e < n && PointKind(FPath->FTypes[size_t(e)]) != PathPointType::Start)
        ++e;
    startIndex = FSubpathPos;
    endIndex = e - 1;
    isClosed = (FPath->FTypes[size_t(endIndex)] & PathPointType::CloseSubpath) != 0;
    FSubpathStart = startIndex;
    FSubpathEnd = endIndex;
    FTypePos = startIndex;
    FSubpathPos = e;
    return endIndex - startIndex + 1;
}

// Both indexes are inclusive and must name points of the source path. The target must be another
// object than the source, because it is reset before the points are read.
int TGPGraphicsPathIterator::CopyRange(TGPGraphicsPath* path, int startIndex, int endIndex) const
{
    path->Reset();
    if (endIndex < startIndex)
        return 0;
    std::vector<TGPPointF> pts(FPath->FPoints.begin() + startIndex, FPath->FPoints.begin() + endIndex + 1);
    std::vector<std::uint8_t> types(FPath->FTypes.begin() + startIndex, FPath->FTypes.begin() + endIndex + 1);
    *path = TGPGraphicsPath(pts.data(), types.data(), int(pts.size()), FPath->GetFillMode());
    // The glyphs whose points lie in the range go along (in the order of the path's list); the
    // part is glyph text when they take all of its points. Only the glyphs that begin in the
    // range are looked at, so that a walk over all sections stays linear in the glyphs.
    if (FPath->FOnlyGlyphs) {
        const std::vector<TGPPathGlyph>& glyphs = FPath->FGlyphs;
        const std::vector<int>& order = GlyphsByFirst();
        // Finds the first glyph that begins at or after startIndex; a glyph that began earlier is
        // skipped even if its last points lie in the range.
        auto it = std::lower_bound(order.begin(), order.end(), startIndex,
                                   [&](int g, int first) { return glyphs[size_t(g)].First < first; });
        std::vector<int> inRange;
        for (; it != order.end() && glyphs[size_t(*it)].First <= endIndex; ++it) {
            ++FGlyphVisits;
            // End is exclusive and endIndex is inclusive. For the range 4..9 a glyph with End 10
            // fits, one with End 11 does not.
            if (glyphs[size_t(*it)].End <= endIndex + 1)
                inRange.push_back(*it);
        }
        // The walk collected the glyphs by first point; sorting the indexes brings back the list
        // order.
        std::sort(inRange.begin(), inRange.end());
        int covered = 0;
        for (const int g : inRange) {
            TGPPathGlyph part = glyphs[size_t(g)];
            // The copy's points start at 0, so glyph positions shift with them: for a range from
            // 10, a glyph at 14..20 becomes 4..10.
            part.First -= startIndex;
            part.End -= startIndex;
            covered += part.End - part.First;
            path->FGlyphs.push_back(std::move(part));
        }
        // In the range 10..19, glyphs of 4 and 6 points cover all 10 points and the copy stays
        // glyph text. With only one of them the glyph list is dropped.
        path->FOnlyGlyphs = covered == endIndex - startIndex + 1;
        if (!path->FOnlyGlyphs)
            path->FGlyphs.clear();
    }
    return endIndex - startIndex + 1;
}

// Builds the sorted index list on first use and keeps it while the glyph list has the same size.
// The binary search in CopyRange depends on this order.
const std::vector<int>& TGPGraphicsPathIterator::GlyphsByFirst() const
{
    const std::vector<TGPPathGlyph>& glyphs = FPath->FGlyphs;
    if (FGlyphOrderBuilt && FGlyphOrderOf == glyphs.size())
        return FGlyphOrder;
    FGlyphOrder.clear();
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i].First >= 0)
            FGlyphOrder.push_back(int(i));
    // Glyphs are appended in the order of their points, so this is usually sorted already.
    std::stable_sort(FGlyphOrder.begin(), FGlyphOrder.end(),
                     [&](int a, int b) { return glyphs[size_t(a)].First < glyphs[size_t(b)].First; });
    FGlyphOrderOf = glyphs.size();
    FGlyphOrderBuilt = true;
    // Building the order counts as one visit per glyph in the list, on top of the visits CopyRange
    // counts.
    FGlyphVisits += std::int64_t(glyphs.size());
    return FGlyphOrder;
}

int TGPGraphicsPathIterator::NextSubpath(TGPGraphicsPath* path, bool& isClosed)
{
    int s = 0, e = 0;
    const int count = NextSubpath(s, e, isClosed);
    return CopyOut(path, count, s, e);
}

// A run includes the point it starts from, so neighbouring runs share a point. For Start, Line,
// Line, Bezier, Bezier, Bezier the first call gives 0..2 as Line, the second 2..5 as Bezier, and
// the third returns 0.
int TGPGraphicsPathIterator::NextPathType(std::uint8_t& pathType, int& startIndex, int& endIndex)
{
    if (!FPath || FTypePos >= FSubpathEnd) {
        startIndex = endIndex = 0;
        return 0;
    }
    const auto& types = FPath->FTypes;
    // The kind comes from the point after the run's first one, which is either the figure's start
    // or the end of the previous run.
    const std::uint8_t kind = PointKind(types[size_t(FTypePos + 1)]);
    int e = FTypePos + 1;
    while (e + 1 <= FSubpathEnd && PointKind(types[size_t(e + 1)]) == kind)
        ++e;
    pathType = kind;
    startIndex = FTypePos;
    endIndex = e;
    FTypePos = e;
    return endIndex - startIndex + 1;
}

// A marked point is the last of its section, and the final point ends a section with or without a
// marker. Six points with a marker on point 2 give 0..2 and 3..5. The position is separate from
// that of NextSubpath.
int TGPGraphicsPathIterator::NextMarker(int& startIndex, int& endIndex)
{
    const int n = GetCount();
    if (FMarkerPos >= n) {
        startIndex = endIndex = 0;
        return 0;
    }
    int e = FMarkerPos;
    while (e < n - 1 && !(FPath->FTypes[size_t(e)] & PathPointType::Marker))
        ++e;
    startIndex = FMarkerPos;
    endIndex = e;
    FMarkerPos = e + 1;
    return endIndex - startIndex + 1;
}

int TGPGraphicsPathIterator::NextMarker(TGPGraphicsPath* path)
{
    int s = 0, e = 0;
    const int count = NextMarker(s, e);
    return CopyOut(path, count, s, e);
}

int TGPGraphicsPathIterator::CopyOut(TGPGraphicsPath* path, int count, int startIndex, int endIndex) const
{
    if (path) {
        // At the end of the walk the indexes are both 0, which would copy point 0, so the count
        // decides and the target is emptied instead. A null target still moves the iterator on.
        if (count)
            CopyRange(path, startIndex, endIndex);
        else
            path->Reset();
    }
    return count;
}

// Both arrays need room for endIndex - startIndex + 1 entries, and the range is written from their
// element 0. A null path has a count of 0, so every range is rejected.
int TGPGraphicsPathIterator::CopyData(TGPPointF* points, std::uint8_t* types, int startIndex, int endIndex) const
{
    const int n = GetCount();
    if (!points || !types || startIndex < 0 || endIndex >= n || endIndex < startIndex) {
        SetStatus(TStatus::InvalidParameter);
        return 0;
    }
    for (int i = startIndex; i <= endIndex; ++i) {
        points[i - startIndex] = FPath->FPoints[size_t(i)];
        types[i - startIndex] = FPath->FTypes[size_t(i)];
    }
    SetStatus(TStatus::Ok);
    return endIndex - startIndex + 1;
}
