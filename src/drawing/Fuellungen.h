#pragma once
// The complete fill of a label area, a page and most field kinds: a base fill (picture,
// gradient, texture or hatch), a decorative pattern whose elements are drawn in their own
// colours or filled with a second fill, and a structure overlay laid over everything. Painted
// in that order into a rectangle or a path; stored inside its owner's record.
#include "drawing/FillTypes.h"
#include "drawing/Patterns.h"

#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
class TStruktur;

class TFillInfo {
public:
    // An empty fill: empty base and second fill, no pattern, no structure. flagPos tells where
    // Active stands in the record: 1 at its start, 2 at its end, 0 not at all (the owner
    // stores its own flag).
    TFillInfo(bool active, std::uint8_t flagPos);
    ~TFillInfo();
    TFillInfo(const TFillInfo&) = delete;
    TFillInfo& operator=(const TFillInfo&) = delete;

    // With a gradient base fill; the owners' default fills.
    static std::unique_ptr<TFillInfo> CreateGradient(TBlendFillType blendKind, ARGB colour1, ARGB colour2, bool active,
                                                     std::uint8_t flagPos);
    // A deep copy.
    static std::unique_ptr<TFillInfo> CreateCopy(const TFillInfo& source);

    // Makes this fill equal to source; nullptr resets it to an inactive empty fill whose flag
    // stands at the start of the record.
    void Assign(const TFillInfo* source);

    const TFillBasic& BaseFill() const { return *FBaseFill; }
    TFillBasic& BaseFill() { return *FBaseFill; }
    const TFillBasic& SecondFill() const { return *FSecondFill; }
    const TPatternBasic& Pattern() const { return *FPattern; }
    TPatternBasic& Pattern() { return *FPattern; }
    TStruktur* Structure() const { return FStructure; }
    void SetStructure(TStruktur* structure);

    // The fill takes the object over; nullptr stands for the empty fill. The current object
    // again changes nothing.
    void SetBaseFill(TFillPtr fill);
    void SetSecondFill(TFillPtr fill);
    // Stores a copy of the pattern; nullptr and the no-pattern object store the no-pattern object.
    void SetPattern(const TPatternBasic* pattern);
    // A layer that holds a fill of the kind takes the given one's data; otherwise it is
    // replaced by a copy. The caller keeps its object.
    void SetImage(const TFillImage& fill);
    void SetBlending(const TFillBlending& fill);
    void SetTexture(const TFillTexture& fill);
    void SetHatch(const TFillHatch& fill);
    void SetSecondImage(const TFillImage& fill);
    void SetSecondBlending(const TFillBlending& fill);
    void SetSecondTexture(const TFillTexture& fill);
    void SetSecondHatch(const TFillHatch& fill);
    void SetImageFile(const QString& fileName);
    void SetSolidColor(ARGB colour);

    // Base fill, then the pattern, then the structure, clipped to rect; nothing while inactive.
    void FillRect(TGPGraphics& graphics, const TGPRectF& rect) const;
    // Clipped to path; rect is the rectangle the layers fill.
    void FillPath(TGPGraphics& graphics, const TGPRectF& rect, const TGPGraphicsPath& path) const;
    // Clipped to path adjusted to the outline of a shape: alignment 1 (inside) lets the fill
    // reach under the whole line, alignment 2 (outside) stops it at the line's inner edge.
    void FillPathForLine(TGPGraphics& graphics, const TGPRectF& rect, const TGPGraphicsPath& path, float lineWidth,
                         std::uint8_t alignment) const;
    // The preview of the fill dialogs in a paint box of the given client size, at a scale of 0.4;
    // without a fill (nullptr) the box shows "Kein Füllung".
    static void PaintPreview(const TFillInfo* fill, QPainter& painter, const QSize& client);

    void WriteToWriter(TWriter& writer) const;
    void ReadFromReader(TReader& reader);
    // The older record (minor versions before the current one).
    void ReadOldFormat(TReader& reader);
    // The oldest record of the tables.
    void ReadVeryOldFormat(TReader& reader);
    // A legacy blend record of version 1 as gradient base fill; Active stays.
    void ReadBlendV1Fill(TReader& reader);

    // The base fill of an older record from its parts: kind fkImage the picture (none: the empty
    // fill), fkBlending the blend, fkTexture the texture by name, fkHatch the hatch (the default
    // hatch without one), any other kind the empty fill. Active stays; the owners of records that
    // keep these parts in their own order (the label areas) build their fill with it.
    void SetFromOldKind(int kind, const TBlendRec& blend, const QString& textureName, const THatchRec* hatch,
                        const TBildBasis* picture);

    void ClearFilePaths();
    // Marks the structure used when the fill is active and uses it.
    void MarkStructureUsed();

    bool UseStructure = false;
    bool Active;
    std::uint8_t ActiveFlagPos;

private:
    // Sets a base or second fill layer from a typed fill.
    template <class T>
    static void SetTyped(TFillPtr& layer, const T& fill);

    TFillPtr FBaseFill;
    TFillPtr FSecondFill;
    TPatternPtr FPattern;
    TStruktur* FStructure;
};

std::unique_ptr<TFillInfo> CloneFillInfo(const TFillInfo& source);

// The fill parts of the older records (minor versions before 13), in their order: Integer fill
// code, the legacy blend (its second form below minor version 10, else its third), String texture
// name and, from minor version 10, the hatch record.
struct TOldFillParts {
    int Kind = fkNone; // ConvertOldFillKind of the code
    TBlendRec Blend;
    QString TextureName;
    THatchRec Hatch;
    bool WithHatch = false;
    const THatchRec* HatchOrNone() const { return WithHatch ? &Hatch : nullptr; }
};
TOldFillParts ReadOldFillParts(TReader& reader);
