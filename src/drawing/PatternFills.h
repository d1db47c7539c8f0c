#pragma once
// The fill of the elements of a decorative pattern (petals, stars, circles, rays, stripes,
// tiles): nothing, a gradient, a texture of the texture pool, a hatch, or a list of colours
// handed out one per element in turn, at random or fixed (the colour walk). The data of all
// kinds stay present whatever kind is chosen, and the record stores all of it.
#include "drawing/BlendInfo.h"
#include "drawing/GPHatchInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QRandomGenerator;
class TGPBrush;
class TGPGraphics;
class TGPGraphicsPath;
class TGPSolidBrush;
class TGPTexture;
class TReader;
class TWriter;

enum TPatternFillKind : std::uint8_t { pfkNone = 0, pfkGradient = 1, pfkTexture = 2, pfkHatch = 3, pfkColorList = 4 };

class TPatternFill {
public:
    // A vertical gradient from blue to cyan; no texture, the default hatch and the colours
    // 0xFFBA55D3 and 0xFFFFE4E1 in the list; all flags off.
    TPatternFill();
    ~TPatternFill();
    TPatternFill(const TPatternFill&) = delete;
    TPatternFill& operator=(const TPatternFill&) = delete;

    static std::unique_ptr<TPatternFill> Create();
    // A colour list of one colour.
    static std::unique_ptr<TPatternFill> CreateColor(ARGB colour);
    // Everything but the walk's position, which starts at the first colour.
    static std::unique_ptr<TPatternFill> CreateCopy(const TPatternFill& source);
    static std::unique_ptr<TPatternFill> CreateFromReader(TReader& reader);

    // --- colour list ---------------------------------------------------------------------------
    int ColorCount() const { return int(FColorList.size()); }
    // 0x00FFFFFF for an index outside the list.
    ARGB GetColor(int index) const;
    // An index outside the list or an unchanged colour does nothing.
    void SetColor(int index, ARGB colour);
    void AddColor(ARGB colour);
    // index 0..count; count appends. An index outside that does nothing.
    void InsertColor(int index, ARGB colour);
    // Removes colour index and resets the walk to the first colour.
    void DeleteColor(int index);
    // The colour at from moves to to; the others keep their order.
    void MoveColor(int from, int to);
    const TGPColors& ColorList() const { return FColorList; }
    // The colour count for a colour list, else 1.
    int VariantCount() const;
    bool IsRandom() const { return Kind == pfkColorList && RandomOrder; }
    // Textures and hatches honour Turn90.
    bool UsesRotation() const { return Kind == pfkTexture || Kind == pfkHatch; }
    // Nothing shows through what it paints.
    bool IsOpaque() const;

    // --- colour walk ---------------------------------------------------------------------------
    // The brush of the next element: at random, or the one at the cursor, which then advances
    // (unless FixedColor). nullptr for an empty list.
    const TGPBrush* NextBrush();
    // The same walk giving the colour; 0x00FFFFFF for an empty list.
    ARGB NextColor();
    // The walk moved on as count calls of NextBrush or NextColor move it, without a brush made:
    // the cursor, or for a random order the shared generator (each call draws one number of it).
    // O(1) for a list in order; for a random order at most MaxDiscard numbers are drawn (beyond,
    // the generator is seeded anew from its next number and the count).
    void SkipIndices(std::int64_t count);
    static constexpr std::int64_t MaxDiscard = std::int64_t(1) << 24;
    // The walk of count paintings left out that take a brush of the walk (FillPath, FillRect and
    // the others given no brush): one index each for a colour list, none for other kinds.
    void SkipFills(std::int64_t count);
    // What the next count calls of the walk give, the walk left as it is: for a random order the
    // indices drawn from random (a copy of the shared generator standing where it stands, which
    // moves on), else the index the calls start at (the others follow from it). Appended to out
    // when shown is set; random still moves on when it is not.
    void PeekIndices(std::int64_t count, QRandomGenerator& random, bool shown, std::vector<std::int32_t>& out) const;
    // How many different colour states count calls of the walk can start from: the colours for a
    // list in order, those to the power of count for a random one, 1 for a fixed colour or none.
    double WalkStates(std::int64_t count) const;
    void ResetCursors();
    void Restart();
    // Moves the start of the walk by step, wrapping round, and the cursor to it.
    void StepStart(int step);
    // The cursor to index, kept within the list.
    void SetColorIndex(int index);
    int ColorCursor() const { return FColorCursor; }
    int StartIndex() const { return FStartIndex; }
    // Where the walk stands, to walk the same way again (a drawing made in parts).
    struct TWalkState {
        int Cursor = 0;
        int Start = 0;
    };
    TWalkState WalkState() const { return {FColorCursor, FStartIndex}; }
    void SetWalkState(const TWalkState& state)
    {
        FColorCursor = state.Cursor;
        FStartIndex = state.Start;
    }

    // --- painting ------------------------------------------------------------------------------
    // A hatch is laid in its texture form (following the world transform) when textureForm is
    // set. A colour list fills with brush, or with the next brush of the walk when it is nullptr.
    void FillRect(TGPGraphics& graphics, const TGPRectF& rect, bool textureForm, const TGPBrush* brush);
    // A gradient is laid over rect and painted into the path.
    void FillPath(TGPGraphics& graphics, const TGPRectF& rect, const TGPGraphicsPath& path, bool textureForm,
                  const TGPBrush* brush);
    // A gradient is laid over the path's own bounds.
    void FillPathOnly(TGPGraphics& graphics, const TGPGraphicsPath& path, bool textureForm, const TGPBrush* brush);
    // The path moved by offset, as FillPathOnly.
    void FillPathAt(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPPointF& offset, bool textureForm,
                    const TGPBrush* brush);
    // The preview of the designer's lists, in pixels of the painter.
    void PaintPreview(QPainter* canvas, const TRect& rect) const;

    // Kind; the blend; the texture reference; the hatch; the colour count and the colours as
    // 64-bit integers; RandomOrder, FixedColor, Turn90. Reading keeps the kind within 0..4.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

    TPatternFillKind Kind = pfkGradient;
    TBlendInfo Blend;
    TGPTexture* Texture; // an entry of the texture pool, never nullptr
    TGPHatchInfo Hatch;
    bool RandomOrder = false;
    bool FixedColor = false;
    bool Turn90 = false;

    // The most colours a list holds; a record with more keeps the first ones.
    static constexpr int MaxColors = 1000;

private:
    void MakeBrushes();
    int NextIndex();

    TGPColors FColorList;
    std::vector<std::unique_ptr<TGPSolidBrush>> FBrushList;
    int FColorCursor = 0;
    int FStartIndex = 0;
};
