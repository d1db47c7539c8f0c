#pragma once
// The base fills: small polymorphic objects that paint one rectangle in one way: nothing (the
// shared empty fill), a picture, a two-colour gradient, a texture of the texture pool or a hatch,
// and, for the dashes and gaps of strokes, a line fill that selects one of three sub-fills.
// Every fill writes itself as an Integer kind followed by its data; ReadFillObject makes it
// again from that kind.
//
// Fills are held through TFillPtr, which never frees the shared empty fill: an owner may hold
// it like any other fill.
#include "base/TypedStream.h"
#include "drawing/BlendInfo.h"
#include "drawing/GPHatchInfo.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <cstdint>
#include <memory>

class TBildBasis;
class TGPGraphics;
class TGPGraphicsPath;
class TGPTexture;

enum TFillKind : std::uint8_t {
    fkNone = 0,
    fkImage = 1,
    fkBlending = 2,
    fkTexture = 3,
    fkHatch = 4,
};

class TFillBasic;

// Frees a fill unless it is the shared empty fill.
struct TFillDeleter {
    void operator()(TFillBasic* fill) const;
};
using TFillPtr = std::unique_ptr<TFillBasic, TFillDeleter>;

class TFillBasic {
public:
    explicit TFillBasic(std::uint8_t kind = fkNone) : Kind(kind) {}
    virtual ~TFillBasic() = default;
    TFillBasic(const TFillBasic&) = delete;
    TFillBasic& operator=(const TFillBasic&) = delete;

    // The kind; for a line fill the kind of the sub-fill it selects.
    std::uint8_t Kind;

    // Reads the data that follows the kind.
    virtual void ReadFromReader(TReader& reader) {}
    // A new, equal fill; the base class gives the shared empty fill.
    virtual TFillPtr Clone() const;
    // Takes over the data of a fill of the same kind; others are ignored.
    virtual void Assign(const TFillBasic& source) {}
    virtual void Paint(TGPGraphics& graphics, const TGPRectF& rect) const {}
    // A fill of one colour.
    virtual bool IsSolid() const { return false; }
    // Forgets local file folders.
    virtual void ClearFilePaths() {}
    // Integer kind, then the data.
    virtual void WriteToWriter(TWriter& writer) const { writer.WriteInteger(Kind); }

    // Paint clipped to the path, the graphics state kept.
    void FillPath(TGPGraphics& graphics, const TGPRectF& rect, const TGPGraphicsPath& path) const;
};

// The shared fill of kind 0; never freed by its holders.
TFillBasic& EmptyFill();
TFillPtr EmptyFillPtr();

// Reads an Integer kind (only its low byte counts) and makes the fill of that kind, which reads
// its own data: 1 picture, 2 gradient, 3 texture, 4 hatch; any other kind gives the empty fill
// and reads nothing more.
TFillPtr ReadFillObject(TReader& reader);

// The fill kind of an older record's fill code (its low seven bits): 1 gradient, 2 texture,
// 3 picture, 4 hatch, else none.
int ConvertOldFillKind(int code);

class TFillImage : public TFillBasic {
public:
    // An empty picture, made through PictureClass.
    TFillImage();
    ~TFillImage() override;
    static std::unique_ptr<TFillImage> CreateFromReader(TReader& reader);
    static std::unique_ptr<TFillImage> CreateFromPicture(const TBildBasis& picture);
    // A copy of a picture fill; any other fill gives an empty picture fill.
    static std::unique_ptr<TFillImage> CreateFrom(const TFillBasic& fill);
    static std::unique_ptr<TFillImage> CreateFromFile(const QString& fileName);
    bool LoadFromFile(const QString& fileName);

    TBildBasis& Picture() const { return *FPicture; }

    void ReadFromReader(TReader& reader) override;
    TFillPtr Clone() const override;
    void Assign(const TFillBasic& source) override;
    void Paint(TGPGraphics& graphics, const TGPRectF& rect) const override;
    void ClearFilePaths() override;
    void WriteToWriter(TWriter& writer) const override;

private:
    std::unique_ptr<TBildBasis> FPicture;
};

class TFillBlending : public TFillBasic {
public:
    // The default blend: vertical, opaque blue to opaque cyan.
    TFillBlending() : TFillBasic(fkBlending) {}
    TFillBlending(TBlendFillType kind, ARGB color1, ARGB color2);
    static std::unique_ptr<TFillBlending> CreateFromReader(TReader& reader);
    static std::unique_ptr<TFillBlending> CreateWith(TBlendFillType kind, ARGB color1, ARGB color2);
    static std::unique_ptr<TFillBlending> CreateSolid(ARGB color);
    static std::unique_ptr<TFillBlending> CreateFrom(const TFillBasic& fill);
    static std::unique_ptr<TFillBlending> CreateFromColors(const TBlendRec& blendRec);

    TBlendInfo Blend;

    void SetSolidColor(ARGB color);
    // A legacy blend record stored in version 1; in version 2 below minor version 10, else 3.
    void ReadV1(TReader& reader) { Blend.ReadV1(reader); }
    void ReadOldBlend(TReader& reader);

    void ReadFromReader(TReader& reader) override { Blend.ReadFromReader(reader); }
    TFillPtr Clone() const override;
    void Assign(const TFillBasic& source) override;
    void Paint(TGPGraphics& graphics, const TGPRectF& rect) const override;
    bool IsSolid() const override { return Blend.Kind < bfVert; }
    void WriteToWriter(TWriter& writer) const override;
};

class TFillTexture : public TFillBasic {
public:
    // The no-texture entry.
    TFillTexture();
    static std::unique_ptr<TFillTexture> CreateFromReader(TReader& reader);
    static std::unique_ptr<TFillTexture> CreateByName(const QString& name);
    static std::unique_ptr<TFillTexture> CreateFrom(const TFillBasic& fill);

    // An entry of the texture pool, never nullptr; not owned.
    TGPTexture* Texture;

    QString GetName() const;
    // A name other than the current texture's (exact comparison) looks the texture up again.
    void SetName(const QString& name);

    void ReadFromReader(TReader& reader) override;
    TFillPtr Clone() const override;
    void Assign(const TFillBasic& source) override;
    void Paint(TGPGraphics& graphics, const TGPRectF& rect) const override;
    void WriteToWriter(TWriter& writer) const override;
};

class TFillHatch : public TFillBasic {
public:
    // The default hatch.
    TFillHatch() : TFillBasic(fkHatch) {}
    static std::unique_ptr<TFillHatch> CreateFromReader(TReader& reader);
    static std::unique_ptr<TFillHatch> CreateFromRecord(const THatchRec& hatchRec);
    static std::unique_ptr<TFillHatch> CreateFrom(const TFillBasic& fill);

    TGPHatchInfo Hatch;

    void ReadFromReader(TReader& reader) override { Hatch.ReadFromReader(reader); }
    TFillPtr Clone() const override;
    void Assign(const TFillBasic& source) override;
    void Paint(TGPGraphics& graphics, const TGPRectF& rect) const override;
    void WriteToWriter(TWriter& writer) const override;
};

// The fill of a stroke's dashes or gaps: a gradient, a texture or a hatch, switched on or off.
// Its three sub-fills always exist; reading takes a sub-fill record only when it is of the
// slot's kind, so that the line fill never holds the empty fill or a fill of another class.
class TFillLine : public TFillBasic {
public:
    // Kind 0, off, the default sub-fills.
    TFillLine();
    ~TFillLine() override;
    static std::unique_ptr<TFillLine> CreateWith(TBlendFillType blendKind, ARGB color1, ARGB color2, bool on);
    static std::unique_ptr<TFillLine> CreateFromReader(TReader& reader);

    bool On = false;
    TFillBlending& Blending() const { return *FBlending; }
    TFillTexture& Texture() const { return *FTexture; }
    TFillHatch& Hatch() const { return *FHatch; }
    // The sub-fill the kind selects; nullptr for kinds other than 2, 3 and 4.
    const TFillBasic* Selected() const;

    void ReadFromReader(TReader& reader) override;
    void Assign(const TFillBasic& source) override;
    void Paint(TGPGraphics& graphics, const TGPRectF& rect) const override;
    bool IsSolid() const override { return Kind == fkBlending && FBlending->IsSolid(); }
    void WriteToWriter(TWriter& writer) const override;

private:
    std::unique_ptr<TFillBlending> FBlending;
    std::unique_ptr<TFillTexture> FTexture;
    std::unique_ptr<TFillHatch> FHatch;
};
