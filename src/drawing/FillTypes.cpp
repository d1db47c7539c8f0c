/*
 * Creates, reads, paints, copies and writes the fills. A stored fill is a kind number and then its
 * data: ReadFillObject takes the number and the class it picks reads the rest, so the
 * ReadFromReader of a simple fill expects the number to be gone already. A line fill does not come
 * from that factory; it reads its kind itself, followed by three complete sub-fill records.
 * Copying a simple fill comes down to Assign on a new default one.
 */
#include "drawing/FillTypes.h"

#include "base/Zentral.h"
#include "drawing/BilderBasis.h"
#include "drawing/GPTextures.h"
#include "platform/gdiplus/GpGraphics.h"

// --- the base and the empty fill ---------------------------------------------------------------

TFillBasic& EmptyFill()
{
    static TFillBasic empty(fkNone);
    return empty;
}

void TFillDeleter::operator()(TFillBasic* fill) const
{
    // The test is on the object, not the kind: another TFillBasic of kind 0 made with new is freed
    // as usual. The shared one is a static local and must not reach delete.
    if (fill != &EmptyFill())
        delete fill;
}

TFillPtr EmptyFillPtr()
{
    return TFillPtr(&EmptyFill());
}

TFillPtr TFillBasic::Clone() const
{
    return EmptyFillPtr();
}

void TFillBasic::FillPath(TGPGraphics& graphics, const TGPRectF& rect, const TGPGraphicsPath& path) const
{
    // The state comes back however Paint ends.
    struct TKeep {
        TGPGraphics& G;
        TGraphicsState State;
        ~TKeep() { G.Restore(State); }
    } keep{graphics, graphics.Save()};
    // Clipped only after keep has saved the state, so the restore also undoes the clip. Intersect
    // leaves a clip of the caller in force, and Paint still gets the whole rect, so the path cuts
    // the drawing but does not rescale it.
    graphics.SetClip(&path, TCombineMode::Intersect);
    Paint(graphics, rect);
}

namespace {

template <class T>
TFillPtr Owned(std::unique_ptr<T> fill)
{
    return TFillPtr(fill.release());
}

// A new fill of the class that reads its data.
template <class T>
std::unique_ptr<T> MadeAndRead(TReader& reader)
{
    auto fill = std::make_unique<T>();
    fill->ReadFromReader(reader);
    return fill;
}

} // namespace

TFillPtr ReadFillObject(TReader& reader)
{
    switch (reader.ReadInteger() & 0xFF) {
    case fkImage: return Owned(TFillImage::CreateFromReader(reader));
    case fkBlending: return Owned(TFillBlending::CreateFromReader(reader));
    case fkTexture: return Owned(TFillTexture::CreateFromReader(reader));
    case fkHatch: return Owned(TFillHatch::CreateFromReader(reader));
    default: return EmptyFillPtr();
    }
}

int ConvertOldFillKind(int code)
{
    // The older codes are numbered differently from TFillKind, so they must not be cast: old 3 is
    // a picture, which here is 1. The top bit is masked off, so 0x81 counts as 1 and gives
    // fkBlending, 2.
    switch (code & 0x7F) {
    case 1: return fkBlending;
    case 2: return fkTexture;
    case 3: return fkImage;
    case 4: return fkHatch;
    default: return fkNone;
    }
}

// --- picture ---------------------------------------------------------------------------------

TFillImage::TFillImage() : TFillBasic(fkImage), FPicture(PictureClass())
{
}

// Defined here because the header only declares TBildBasis, and deleting it needs the full class.
TFillImage::~TFillImage() = default;

std::unique_ptr<TFillImage> TFillImage::CreateFromReader(TReader& reader)
{
    return MadeAndRead<TFillImage>(reader);
}

std::unique_ptr<TFillImage> TFillImage::CreateFromPicture(const TBildBasis& picture)
{
    auto fill = std::make_unique<TFillImage>();
    fill->FPicture->Assign(picture);
    return fill;
}

std::unique_ptr<TFillImage> TFillImage::CreateFrom(const TFillBasic& source)
{
    auto fill = std::make_unique<TFillImage>();
    fill->Assign(source);
    return fill;
}

std::unique_ptr<TFillImage> TFillImage::CreateFromFile(const QString& fileName)
{
    auto fill = std::make_unique<TFillImage>();
    fill->LoadFromFile(fileName);
    return fill;
}

bool TFillImage::LoadFromFile(const QString& fileName)
{
    return FPicture->LoadFromFile(fileName);
}

void TFillImage::ReadFromReader(TReader& reader)
{
    FPicture->ReadFromReader(reader, ReadMinorVersion, false);
}

TFillPtr TFillImage::Clone() const
{
    return Owned(CreateFrom(*this));
}

void TFillImage::Assign(const TFillBasic& source)
{
    if (source.Kind == fkImage && &source != this)
        if (const auto* image = dynamic_cast<const TFillImage*>(&source))
            FPicture->Assign(*image->FPicture);
}

void TFillImage::Paint(TGPGraphics& graphics, const TGPRectF& rect) const
{
    FPicture->Draw(graphics, rect, false);
}

void TFillImage::ClearFilePaths()
{
    FPicture->Folder.clear();
}

void TFillImage::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(fkImage);
    FPicture->WriteToWriter(writer, false);
}

// --- gradient --------------------------------------------------------------------------------

TFillBlending::TFillBlending(TBlendFillType kind, ARGB color1, ARGB color2)
    : TFillBasic(fkBlending), Blend(kind, color1, color2)
{
}

std::unique_ptr<TFillBlending> TFillBlending::CreateFromReader(TReader& reader)
{
    return MadeAndRead<TFillBlending>(reader);
}

std::unique_ptr<TFillBlending> TFillBlending::CreateWith(TBlendFillType kind, ARGB color1, ARGB color2)
{
    return std::make_unique<TFillBlending>(kind, color1, color2);
}

std::unique_ptr<TFillBlending> TFillBlending::CreateSolid(ARGB color)
{
    return CreateWith(bfColor1, color, color);
}

std::unique_ptr<TFillBlending> TFillBlending::CreateFrom(const TFillBasic& source)
{
    auto fill = std::make_unique<TFillBlending>();
    fill->Assign(source);
    return fill;
}

std::unique_ptr<TFillBlending> TFillBlending::CreateFromColors(const TBlendRec& blendRec)
{
    auto fill = std::make_unique<TFillBlending>();
    fill->Blend.TakeLegacyRecord(blendRec);
    return fill;
}

void TFillBlending::SetSolidColor(ARGB color)
{
    Blend = TBlendInfo(bfColor1, color, color);
}

void TFillBlending::ReadOldBlend(TReader& reader)
{
    // ReadMinorVersion must already hold the version of the stream: 9 goes to ReadV2, 10 to
    // ReadV3. The choice uses nothing from the record itself.
    if (ReadMinorVersion < 10)
        Blend.ReadV2(reader);
    else
        Blend.ReadV3(reader);
}

TFillPtr TFillBlending::Clone() const
{
    return Owned(CreateFrom(*this));
}

void TFillBlending::Assign(const TFillBasic& source)
{
    // The kind alone is not enough: a line fill that selects its gradient also has Kind 2, but it
    // is no TFillBlending, so the cast fails and the blend stays as it is.
    if (source.Kind == fkBlending)
        if (const auto* blending = dynamic_cast<const TFillBlending*>(&source))
            Blend.Assign(blending->Blend);
}

void TFillBlending::Paint(TGPGraphics& graphics, const TGPRectF& rect) const
{
    PaintBlendInfo(graphics, rect, Blend);
}

void TFillBlending::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(fkBlending);
    Blend.WriteToWriter(writer);
}

// --- texture ---------------------------------------------------------------------------------

TFillTexture::TFillTexture() : TFillBasic(fkTexture), Texture(&NoTexture())
{
}

std::unique_ptr<TFillTexture> TFillTexture::CreateFromReader(TReader& reader)
{
    return MadeAndRead<TFillTexture>(reader);
}

std::unique_ptr<TFillTexture> TFillTexture::CreateByName(const QString& name)
{
    auto fill = std::make_unique<TFillTexture>();
    fill->Texture = GPTextures().FindByName(name);
    return fill;
}

std::unique_ptr<TFillTexture> TFillTexture::CreateFrom(const TFillBasic& source)
{
    auto fill = std::make_unique<TFillTexture>();
    fill->Assign(source);
    return fill;
}

QString TFillTexture::GetName() const
{
    // Texture is used without a null test here and in SetName, Paint and WriteToWriter, so only
    // pool entries may be put into it.
    return Texture->Name;
}

void TFillTexture::SetName(const QString& name)
{
    if (name != Texture->Name)
        Texture = GPTextures().FindByName(name);
}

void TFillTexture::ReadFromReader(TReader& reader)
{
    Texture = GPTextures().ReadRef(reader);
}

TFillPtr TFillTexture::Clone() const
{
    return Owned(CreateFrom(*this));
}

void TFillTexture::Assign(const TFillBasic& source)
{
    // Only the pointer is copied: both fills then use the same pool entry, which neither of them
    // owns.
    if (source.Kind == fkTexture)
        if (const auto* texture = dynamic_cast<const TFillTexture*>(&source))
            Texture = texture->Texture;
}

void TFillTexture::Paint(TGPGraphics& graphics, const TGPRectF& rect) const
{
    Texture->FillRect(graphics, rect, false);
}

void TFillTexture::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(fkTexture);
    Texture->WriteRef(writer);
}

// --- hatch -----------------------------------------------------------------------------------

std::unique_ptr<TFillHatch> TFillHatch::CreateFromReader(TReader& reader)
{
    return MadeAndRead<TFillHatch>(reader);
}

std::unique_ptr<TFillHatch> TFillHatch::CreateFromRecord(const THatchRec& hatchRec)
{
    auto fill = std::make_unique<TFillHatch>();
    // The record keeps alpha apart from the Windows colour: alpha 0x80 with colour 0x0000FF, red,
    // becomes 0x80FF0000. MakeARGB takes the colour's bytes as they are, so a system colour is not
    // looked up.
    fill->Hatch = TGPHatchInfo(hatchRec.Style, MakeARGB(hatchRec.Alpha1, hatchRec.Color1),
                               MakeARGB(hatchRec.Alpha2, hatchRec.Color2));
    return fill;
}

std::unique_ptr<TFillHatch> TFillHatch::CreateFrom(const TFillBasic& source)
{
    auto fill = std::make_unique<TFillHatch>();
    fill->Assign(source);
    return fill;
}

TFillPtr TFillHatch::Clone() const
{
    return Owned(CreateFrom(*this));
}

void TFillHatch::Assign(const TFillBasic& source)
{
    if (source.Kind == fkHatch)
        if (const auto* hatch = dynamic_cast<const TFillHatch*>(&source))
            Hatch.Assign(hatch->Hatch);
}

void TFillHatch::Paint(TGPGraphics& graphics, const TGPRectF& rect) const
{
    FillRectHatch(graphics, rect, Hatch, false, false);
}

void TFillHatch::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(fkHatch);
    Hatch.WriteToWriter(writer);
}

// --- line fill -------------------------------------------------------------------------------

TFillLine::TFillLine()
    : TFillBasic(fkNone), FBlending(std::make_unique<TFillBlending>()), FTexture(std::make_unique<TFillTexture>()),
      FHatch(std::make_unique<TFillHatch>())
{
}

TFillLine::~TFillLine() = default;

std::unique_ptr<TFillLine> TFillLine::CreateWith(TBlendFillType blendKind, ARGB color1, ARGB color2, bool on)
{
    auto fill = std::make_unique<TFillLine>();
    // The kind makes Selected return the gradient set below; the texture and the hatch keep their
    // defaults. With on false the colours are stored, but Paint draws nothing.
    fill->Kind = fkBlending;
    fill->On = on;
    fill->FBlending->Blend = TBlendInfo(blendKind, color1, color2);
    return fill;
}

std::unique_ptr<TFillLine> TFillLine::CreateFromReader(TReader& reader)
{
    return MadeAndRead<TFillLine>(reader);
}

const TFillBasic* TFillLine::Selected() const
{
    switch (Kind) {
    case fkBlending: return FBlending.get();
    case fkTexture: return FTexture.get();
    case fkHatch: return FHatch.get();
    default: return nullptr;
    }
}

namespace {

// A sub-fill read through the factory replaces the slot only when it is of the slot's class;
// anything else (the empty fill among them) is let go and the slot keeps its fill.
template <class T>
void TakeSubFill(TReader& reader, std::unique_ptr<T>& slot)
{
    // The record is read whether or not it fits the slot, so the next sub-fill starts behind it.
    TFillPtr read = ReadFillObject(reader);
    if (auto* fill = dynamic_cast<T*>(read.get())) {
        // read must let go first; otherwise it and the slot would both free the same fill.
        read.release();
        slot.reset(fill);
    }
}

} // namespace

void TFillLine::ReadFromReader(TReader& reader)
{
    // The order from here on must match WriteToWriter. The kind is not checked: a value outside 2
    // to 4 is kept, and Selected then gives nullptr.
    Kind = std::uint8_t(reader.ReadInteger() & 0xFF);
    On = reader.ReadBoolean();
    TakeSubFill(reader, FBlending);
    TakeSubFill(reader, FTexture);
    TakeSubFill(reader, FHatch);
}

void TFillLine::Assign(const TFillBasic& source)
{
    // Tests the class and not the kind, which for a line fill is only the selection: a line
    // showing a hatch can take over one showing a texture.
    const auto* line = dynamic_cast<const TFillLine*>(&source);
    if (!line || line == this)
        return;
    Kind = line->Kind;
    On = line->On;
    // Copies into the existing sub-fills, so references from Blending, Texture and Hatch stay
    // valid. ReadFromReader, by contrast, may replace the objects, and references must be fetched
    // again after it.
    FBlending->Assign(*line->FBlending);
    FTexture->Assign(*line->FTexture);
    FHatch->Assign(*line->FHatch);
}

void TFillLine::Paint(TGPGraphics& graphics, const TGPRectF& rect) const
{
    if (!On)
        return;
    if (const TFillBasic* fill = Selected())
        fill->Paint(graphics, rect);
}

void TFillLine::WriteToWriter(TWriter& writer) const
{
    // All three sub-fills are written whatever the kind, so the settings of those not selected are
    // kept. With the texture selected the stream holds 3, On, and then three records that begin
    // with 2, 3 and 4.
    writer.WriteInteger(Kind);
    writer.WriteBoolean(On);
    FBlending->WriteToWriter(writer);
    FTexture->WriteToWriter(writer);
    FHatch->WriteToWriter(writer);
}
