#pragma once
// A laid-out text as one path per character: split from a whole text path at its markers (one
// marker group is one character), turned and moved per character ("dancing" characters), one
// colour per character, the rectangles of the lines for backgrounds, the soft glowing
// background, characters placed one by one along a curve without overlapping, and characters
// stacked for vertical text.
#include "base/ObjPool.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QString>

#include <memory>
#include <vector>

class TGPTextCharInfo {
public:
    // The path turned about its centre by -rotation (when not 0) and moved by the offset;
    // bounds and centre are taken before the turn. The pivot stays at the origin.
    static std::unique_ptr<TGPTextCharInfo> CreateFromGlyph(const TGPGraphicsPath& path, const TGPPointF& offset,
                                                            float rotation);
    // A copy of the path with bounds taking y and height from the cell, then placed at the
    // point turned by the rotation (SetPosition).
    static std::unique_ptr<TGPTextCharInfo> CreatePlaced(const TGPGraphicsPath& path, const TGPRectF& cell,
                                                         float rotation, const TGPPointF& point);
    // A copy of the path in its cell: bounds the cell, pivot its centre.
    static std::unique_ptr<TGPTextCharInfo> CreateInCell(const TGPGraphicsPath& path, const TGPRectF& cell);

    // Moves the path by point - pivot and turns it about the point by -angle (when not 0); the
    // bounds are centred on the point. The pivot stays: a character is placed once.
    void SetPosition(const TGPPointF& point, float angle);
    // How far the pivot lies right of the character's left edge.
    float AdvanceOffset() const { return Pivot.X - Bounds.X; }

    TGPGraphicsPath Path;
    float Rotation = 0;
    TGPRectF Bounds;
    TGPPointF Pivot;
    bool StartsGroup = false; // the character begins a new line
};

class TGPTextCharPaths {
public:
    TGPTextCharPaths();
    ~TGPTextCharPaths();
    TGPTextCharPaths(const TGPTextCharPaths&) = delete;
    TGPTextCharPaths& operator=(const TGPTextCharPaths&) = delete;

    // The characters of a laid-out text path (SplitPath); outPath gets the danced text.
    static std::unique_ptr<TGPTextCharPaths> CreateFromPath(const TGPGraphicsPath& path, float lineHeight,
                                                            const TGPRectF& textRect, TGPGraphicsPath& outPath,
                                                            const std::vector<TGPPointF>& offsets,
                                                            const std::vector<float>& rotations, bool offsetFlag,
                                                            bool rotateFlag);
    // The characters of the text placed along the baseline path (PlaceOnPath).
    static std::unique_ptr<TGPTextCharPaths> CreateOnPath(const TGPGraphics& graphics, int alignment, bool rotateChars,
                                                          int style, float size, const TGPFontFamily& family,
                                                          const QString& text, const TGPGraphicsPath& baseline);

    int Count() const { return FChars.Count(); }
    TGPTextCharInfo* Get(int index) const { return FChars.Items(index); }
    // Removes the characters from n on (n below 0 counts as 0; n at or above the count changes
    // nothing).
    void SetCount(int n);
    void AddChar(const TGPGraphicsPath& path, const TGPPointF& point, const TGPRectF& cell, float rotation);
    // The path reset and filled with every character's path in order.
    void CombinePaths(TGPGraphicsPath& path) const;
    // Turns (about the bounds' centre) and moves each character by the next values of the lists,
    // used round and round.
    void ApplyDance(bool rotateFlag, bool offsetFlag, const std::vector<TGPPointF>& offsets,
                    const std::vector<float>& rotations);
    // One rectangle per line (the bounds of its characters' paths), or with unite their union;
    // false when there is none.
    bool GetLineRects(std::vector<TGPRectF>& rects, bool unite) const;
    // The soft glowing background of the characters, margin wide, blurred, drawn into the field
    // rectangle grown by 5 × margin and moved by xOffset.
    void DrawSoftBackground(TGPGraphics& graphics, const TGPRectF& fieldRect, float xOffset, float margin, ARGB color);

    // Fills each marker group of the path with the next colour: 0, 1, ..., last, 0, 1, ...; with
    // oscillate 0, 1, ..., last, last - 1, ..., 0, 1, ...
    static void FillCharsMultiColour(TGPGraphics& graphics, const TGPGraphicsPath& path, bool oscillate,
                                     const std::vector<ARGB>& colours);
    // The characters of the text one per line, joined by CR LF.
    static QString StackChars(const QString& text);

    // Built for a printer or PDF page: the text path's overlapping glyphs were left unmerged
    // (SchriftInfo.h); a screen needs the list built anew.
    bool BuiltForVectorDevice = false;

    // The steps of the builders.
    void SplitPath(const TGPGraphicsPath& path, bool rotateFlag, const TGPRectF& textRect, TGPGraphicsPath& outPath,
                   const std::vector<TGPPointF>& offsets, const std::vector<float>& rotations, bool offsetFlag);
    void PlaceOnPath(const TGPGraphics& graphics, int alignment, bool rotateChars, int style, float size,
                     const TGPFontFamily& family, const QString& text, const TGPGraphicsPath& baseline);

private:
    void BuildSoftRegion(float margin);

    TObjPool<TGPTextCharInfo> FChars;
    std::unique_ptr<TGPRegion> FRegion;
};

// Where the segment from a to b crosses the horizontal line y (or the vertical line x):
// half-open, one end at or before the line and the other beyond it.
bool CrossingAtY(const TGPPointF& a, const TGPPointF& b, float y, float& x);
bool CrossingAtX(const TGPPointF& a, const TGPPointF& b, float x, float& y);
// The smallest and largest crossing of the path's segments (closing segments of closed figures
// included) with the line; false when there is none.
bool PathSpanAtY(const TGPGraphicsPath& path, float y, float& minX, float& maxX);
bool PathSpanAtX(const TGPGraphicsPath& path, float x, float& minY, float& maxY);
// The point at the distance along the segment from a towards b (LerpForward) or from b
// towards a (LerpBackward); the segment's end point when its length is 0.
TGPPointF LerpForward(const TGPPointF& a, const TGPPointF& b, float distance);
TGPPointF LerpBackward(const TGPPointF& a, const TGPPointF& b, float distance);
// Calls the function for every segment of the path's points, closing segments of closed
// figures included.
template <class F>
void ForEachSegment(const TGPGraphicsPath& path, F&& segment)
{
    const std::vector<TGPPointF>& pts = path.Points();
    const std::vector<std::uint8_t>& types = path.Types();
    const size_t n = pts.size();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        if ((types[i] & PathPointType::TypeMask) == PathPointType::Start)
            start = i;
        else
            segment(pts[i - 1], pts[i]);
        const bool last = i + 1 == n || (types[i + 1] & PathPointType::TypeMask) == PathPointType::Start;
        if (last && (types[i] & PathPointType::CloseSubpath) && i > start)
            segment(pts[i], pts[start]);
    }
}
