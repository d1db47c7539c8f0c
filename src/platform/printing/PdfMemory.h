#pragma once
// What the PDF printer's finishing pass keeps in memory while it reads a file, beyond the file's
// own bytes and the streams it reads through one at a time: the width tables of the fonts, what
// the text shows of them (a table a text state), the widths fitted to it, and a font's program
// while it is given a character map. Their bytes grow with what a file holds, not with its size,
// so a small hostile file could make them grow without end; they are counted here against a bound
// of their own.
//
// Contract: an entry is counted before the table that needs it grows. When it would take the
// count beyond the bound, nothing is counted, Take() answers false and the caller does without
// the entry: a text state or a width not learnt, a font's width table not read (its text is kept
// as it stands), a font not fitted. What a file's text looks like never depends on it; only how
// compactly it is written may. The counts are estimates of the heap bytes a table takes (its
// entries, nodes and buckets), on the high side. Nothing here allocates or throws.
#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace PdfMemory {

class THeld {
public:
    explicit THeld(qint64 bound = std::numeric_limits<qint64>::max()) : FBound(std::max<qint64>(0, bound)) {}

    void SetBound(qint64 bound) { FBound = std::max<qint64>(0, bound); }
    qint64 Bound() const { return FBound; }

    // Counts the bytes, when they stay within the bound.
    bool Take(qint64 bytes)
    {
        if (bytes < 0 || bytes > FBound - FNow) {
            FRefused = true;
            return false;
        }
        FNow += bytes;
        FPeak = std::max(FPeak, FNow);
        return true;
    }
    // Bytes counted before that are held no longer.
    void Give(qint64 bytes) { FNow -= std::clamp<qint64>(bytes, 0, FNow); }

    qint64 Now() const { return FNow; }
    qint64 Peak() const { return FPeak; }
    // Whether an entry was done without.
    bool Refused() const { return FRefused; }

private:
    qint64 FBound;
    qint64 FNow = 0;
    qint64 FPeak = 0;
    bool FRefused = false;
};

// The bytes of a node of a hash table (its entry, its link, a cached hash, the allocator's
// head) and its bucket, for an entry of the given size.
constexpr qint64 HashNodeBytes(qint64 entry)
{
    return (entry + 8 + 8 + 16 + 15) / 16 * 16 + 8;
}

} // namespace PdfMemory
