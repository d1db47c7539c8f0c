// Tile, Vichy and tartan patterns.
#include "base/TypedStream.h"
#include "drawing/FillTypes.h"
#include "drawing/GPHatchInfo.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {


// Paints two striped fabric patterns through a cached tiling brush, and hands a third kind of
// pattern over to a tile object it owns. For the fabrics, BuildTexture adds up the stripe or band
// sizes to get one repeat, has RenderRepeat paint it into a bitmap, and keeps the resulting brush
// in FBrush with its scale in FTextureScale. Draw only lays that brush over the area, so a change
// to stripes, widths or mode shows after BuildTexture has run again. The constructors,
// CreateFromReader and CreateCopy end with that call once their fields are in place. The small
// list helpers check indices, so an index out of range gives null or does nothing.
template <class T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].get() : nullptr;
}

// Erasing destroys the owned entry and moves later ones down by one, so indices held past this
// point go stale. An index out of range leaves the list as it is.
template <class T>
void EraseAt(std::vector<std::unique_ptr<T>>& list, int index)
{
    if (index >= 0 && index < int(list.size()))
        list.erase(list.begin() + index);
}

// Only the owning pointers change places; the objects stay where they are, so a raw pointer taken
// from ItemAt remains valid. Both indices must be in range or nothing is swapped.
template <class T>
void SwapAt(std::vector<std::unique_ptr<T>>& list, int i, int j)
{
    if (i >= 0 && i < int(list.size()) && j >= 0 && j < int(list.size()))
        std::swap(list[std::size_t(i)], list[std::size_t(j)]);
}

// Renders one repeat of w x h world units into a tiling brush; a repeat longer than the
// texture limit is drawn smaller and the brush scaled back. scale gets the world units per
// texture pixel.
template <class Painter>
std::unique_ptr<TGPTextureBrush> RenderRepeat(float w, float h, float& scale, Painter&& paint)
{
    scale = 1;
    // The negated comparisons also catch NaN. An empty stripe list adds up to 0 and ends here, and
    // the null brush makes DrawRepeat paint nothing.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return nullptr;
    // Sides are rounded up to whole units because a texture has whole pixels: a repeat of 100.5 is
    // painted and tiled as 101.
    const float longest = std::max(std::ceil(w), std::ceil(h));
    if (longest > float(TPatternVichy::MaxTextureSide))
        scale = longest / float(TPatternVichy::MaxTextureSide);
    // One scale serves both sides, which keeps the proportions. A repeat four times the limit wide
    // and 2 units high gets scale 4, so it becomes exactly the limit wide and ceil(0.5) = 1 pixel
    // high.
    const int pw = std::max(1, int(std::ceil(std::ceil(w) / scale)));
    const int ph = std::max(1, int(std::ceil(std::ceil(h) / scale)));
    TGPBitmap bitmap(pw, ph, TPixelFormat::Format32bppARGB);
    {
        // The inner block ends the graphics object's life before the brush is made from the
        // bitmap.
        auto graphics = TMyGraphics::CreateBitmap(&bitmap);
        graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
        // Alpha 0 keeps the gaps between stripes see-through when the brush is laid over other
        // content.
        graphics->Clear(0x00FFFFFF);
        // With this transform the painter goes on working in world units and needs no knowledge of
        // the reduced bitmap size.
        if (scale != 1)
            graphics->ScaleTransform(1 / scale, 1 / scale);
        paint(*graphics, TGPRectF{0, 0, std::ceil(w), std::ceil(h)});
    }
    return std::make_unique<TGPTextureBrush>(&bitmap, TWrapMode::Tile);
}

// The repeat laid over the area from its top left corner, turned by angle about its centre.
void DrawRepeat(TGPGraphics& graphics, const TGPRectF& rect, TGPTextureBrush* brush, float scale, float angle)
{
    if (!brush || !UsableArea(rect))
        return;
    const TGraphicsState state = graphics.Save();
    // At angle 0 the fill is just rect. Otherwise f becomes the larger bounds of the turned area,
    // so that the corners of rect are still covered once the graphics is rotated. No clip is set
    // here, so a turned fill can reach past rect.
    TGPRectF f = rect;
    if (angle != 0) {
        const TGPPointF c = RectFCenter(rect);
        f = RotatedRectFBounds(rect, angle * DegToRad);
        RotateTransformAt(graphics, c, -angle);
    }
    // The brush is kept between draws, so without the reset the scale and offset of the previous
    // call would add up.
    brush->ResetTransform();
    if (scale != 1)
        brush->ScaleTransform(scale, scale);
    // Append puts the move after the scaling, so the offset stays in world units. Applied before
    // it, a rect.X of 100 with scale 2 would shift the repeat by 200.
    brush->TranslateTransform(rect.X, rect.Y, TMatrixOrder::Append);
    graphics.FillRectangle(brush, f);
    graphics.Restore(state);
}

const QImage& ImageOf(const std::unique_ptr<TGPTextureBrush>& brush)
{
    // The static empty image outlives the call, which gives the returned reference something to
    // bind to when there is no brush.
    static const QImage none;
    return brush ? brush->GetTextureImage() : none;
}

} // namespace

// --- tiles ----------------------------------------------------------------------------------------

TPatternTiles::TPatternTiles() : TPatternBasic(pkTiles, true), Tile(std::make_unique<TPatternTileRechteck>())
{
}

TPatternTiles::~TPatternTiles() = default;

std::unique_ptr<TPatternTiles> TPatternTiles::CreateFromReader(TReader& reader)
{
    auto p = std::make_unique<TPatternTiles>();
    p->ReadFromReader(reader);
    return p;
}

// The default tile made by the constructor is replaced by a clone, so the two patterns share no
// tile. A source of another kind gives a default tiles pattern, not null.
std::unique_ptr<TPatternTiles> TPatternTiles::CreateCopy(const TPatternBasic& source)
{
    auto p = std::make_unique<TPatternTiles>();
    if (auto* s = dynamic_cast<const TPatternTiles*>(&source)) {
        p->Assign(*s);
        p->Tile = s->Tile->Clone();
    }
    return p;
}

// The tile is cloned, so the caller keeps its own and later changes to it do not reach the
// pattern.
std::unique_ptr<TPatternTiles> TPatternTiles::CreateWithTile(const TPatternTileBasic& tile)
{
    auto p = std::make_unique<TPatternTiles>();
    p->Tile = tile.Clone();
    return p;
}

// The base fields come first and the tile last, the same order in which WriteToWriter stores them.
void TPatternTiles::ReadFromReader(TReader& reader)
{
    TPatternBasic::ReadFromReader(reader);
    Tile = ReadTileObject(reader);
}

void TPatternTiles::WriteToWriter(TWriter& writer) const
{
    TPatternBasic::WriteToWriter(writer);
    Tile->WriteToWriter(writer);
}

// Tile is used without a null check here, in DrawWithFill, in WriteToWriter and in CreateCopy, so
// it must hold an object at all times.
void TPatternTiles::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    Tile->Draw(graphics, rect);
}

void TPatternTiles::DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill)
{
    Tile->DrawWithFill(graphics, rect, fill);
}

// --- stripe painter -------------------------------------------------------------------------------

void PaintWebStripe(TGPGraphics& graphics, const TGPRectF& rect, ARGB colour, std::int32_t hatchStyle, bool opaque,
                    bool colorOnLines)
{
    // Opaque forces the alpha byte to 255 and keeps the rest: 0x80008000 becomes 0xFF008000.
    const ARGB c = opaque ? (colour | 0xFF000000u) : colour;
    FillRectHatchStyle(graphics, rect, hatchStyle, colorOnLines ? c : 0x00FFFFFF, colorOnLines ? 0x00FFFFFF : c, true,
                       false);
}

// --- Vichy ----------------------------------------------------------------------------------------

TPatternWebStripe::TPatternWebStripe(ARGB colour) : Color(colour)
{
}

std::unique_ptr<TPatternWebStripe> TPatternWebStripe::CreateCopy(const TPatternWebStripe& source)
{
    return std::make_unique<TPatternWebStripe>(source);
}

std::unique_ptr<TPatternWebStripe> TPatternWebStripe::CreateFromReader(TReader& reader)
{
    // The colour 0 is only a start value, as ReadFromReader sets all three stored fields.
    auto s = std::make_unique<TPatternWebStripe>(0);
    s->ReadFromReader(reader);
    return s;
}

void TPatternWebStripe::ReadFromReader(TReader& reader)
{
    Color = ReadARGB(reader);
    Width = ReadSingle(reader, 10, 1000, 50);
    Gap = ReadSingle(reader, 0, 1000, 50);
}

void TPatternWebStripe::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(qint64(Color));
    writer.WriteFloat(Width);
    writer.WriteFloat(Gap);
}

void TPatternWebStripe::Paint(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t hatchStyle, bool opaque,
                              bool colorOnLines) const
{
    PaintWebStripe(graphics, rect, Color, hatchStyle, opaque, colorOnLines);
}

// Starts with one half-transparent green stripe in both sets. The texture is built last because it
// needs the stripes.
TPatternVichy::TPatternVichy() : TPatternBasic(pkVichy, false)
{
    FStripesX.push_back(std::make_unique<TPatternWebStripe>(0x80008000));
    FStripesY.push_back(std::make_unique<TPatternWebStripe>(0x80008000));
    BuildTexture();
}

TPatternVichy::~TPatternVichy() = default;

std::unique_ptr<TPatternVichy> TPatternVichy::CreateFromReader(TReader& reader)
{
    auto p = std::make_unique<TPatternVichy>();
    // The constructor has already put a default stripe into both sets and ReadFromReader appends,
    // so without clearing, a loaded pattern would gain an extra stripe in each.
    p->FStripesX.clear();
    p->FStripesY.clear();
    p->ReadFromReader(reader);
    // ReadFromReader does not touch the brush, which still shows the constructor's default stripes
    // until this call.
    p->BuildTexture();
    return p;
}

// Stripes are copied one by one, so the copy can be edited on its own. The brush is not shared but
// built anew, which is why the fields that shape it must be set before BuildTexture. A source of
// another kind gives the default pattern.
std::unique_ptr<TPatternVichy> TPatternVichy::CreateCopy(const TPatternBasic& source)
{
    auto p = std::make_unique<TPatternVichy>();
    if (auto* s = dynamic_cast<const TPatternVichy*>(&source)) {
        p->Assign(*s);
        p->Mode = s->Mode;
        p->HatchStyle = s->HatchStyle;
        p->FStripesX.clear();
        p->FStripesY.clear();
        for (const auto& x : s->FStripesX)
            p->FStripesX.push_back(TPatternWebStripe::CreateCopy(*x));
        for (const auto& y : s->FStripesY)
            p->FStripesY.push_back(TPatternWebStripe::CreateCopy(*y));
        p->Angle = s->Angle;
        p->SameWidthX = s->SameWidthX;
        p->SameWidthY = s->SameWidthY;
        p->WidthX = s->WidthX;
        p->WidthY = s->WidthY;
        p->SameGapX = s->SameGapX;
        p->SameGapY = s->SameGapY;
        p->GapX = s->GapX;
        p->GapY = s->GapY;
        p->StartWithGapX = s->StartWithGapX;
        p->StartWithGapY = s->StartWithGapY;
        p->Opaque = s->Opaque;
        p->BuildTexture();
    }
    return p;
}

// Appends to the stripe sets and leaves the texture alone; CreateFromReader clears before and
// builds after. The order of reads must match WriteToWriter step by step, as the values are stored
// without names.
void TPatternVichy::ReadFromReader(TReader& reader)
{
    TPatternBasic::ReadFromReader(reader);
    Mode = std::uint8_t(ReadIntIn(reader, 0, 4));
    HatchStyle = ReadIntIn(reader, 0, 53);
    // Both sets are stored as a count followed by that many stripes, X before Y.
    for (auto* set : {&FStripesX, &FStripesY}) {
        const std::int32_t n = ReadEntryCount(reader);
        for (std::int32_t i = 0; i < n; ++i)
            set->push_back(TPatternWebStripe::CreateFromReader(reader));
    }
    Angle = ReadSingle(reader, -180, 180, 0);
    SameWidthX = reader.ReadBoolean();
    SameWidthY = reader.ReadBoolean();
    WidthX = ReadSingle(reader, 10, 1000, 10);
    WidthY = ReadSingle(reader, 10, 1000, 10);
    SameGapX = reader.ReadBoolean();
    SameGapY = reader.ReadBoolean();
    GapX = ReadSingle(reader, 0, 1000, 10);
    GapY = ReadSingle(reader, 0, 1000, 10);
    StartWithGapX = reader.ReadBoolean();
    StartWithGapY = reader.ReadBoolean();
    Opaque = reader.ReadBoolean();
}

void TPatternVichy::WriteToWriter(TWriter& writer) const
{
    TPatternBasic::WriteToWriter(writer);
    writer.WriteInteger(Mode);
    writer.WriteInteger(HatchStyle);
    for (const auto* set : {&FStripesX, &FStripesY}) {
        writer.WriteInteger(qint64(set->size()));
        for (const auto& s : *set)
            s->WriteToWriter(writer);
    }
    writer.WriteFloat(Angle);
    writer.WriteBoolean(SameWidthX);
    writer.WriteBoolean(SameWidthY);
    writer.WriteFloat(WidthX);
    writer.WriteFloat(WidthY);
    writer.WriteBoolean(SameGapX);
    writer.WriteBoolean(SameGapY);
    writer.WriteFloat(GapX);
    writer.WriteFloat(GapY);
    writer.WriteBoolean(StartWithGapX);
    writer.WriteBoolean(StartWithGapY);
    writer.WriteBoolean(Opaque);
}

TPatternWebStripe* TPatternVichy::GetStripeX(int index) const
{
    return ItemAt(FStripesX, index);
}
TPatternWebStripe* TPatternVichy::GetStripeY(int index) const
{
    return ItemAt(FStripesY, index);
}

// Takes ownership and returns the new stripe's index. The stripe must not be null, since PeriodX
// and WalkSet dereference the entries. FBrush is left as it was.
int TPatternVichy::AddStripeX(std::unique_ptr<TPatternWebStripe> stripe)
{
    FStripesX.push_back(std::move(stripe));
    return StripeCountX() - 1;
}

int TPatternVichy::AddStripeY(std::unique_ptr<TPatternWebStripe> stripe)
{
    FStripesY.push_back(std::move(stripe));
    return StripeCountY() - 1;
}

void TPatternVichy::DeleteStripeX(int index)
{
    EraseAt(FStripesX, index);
}
void TPatternVichy::DeleteStripeY(int index)
{
    EraseAt(FStripesY, index);
}
void TPatternVichy::ExchangeX(int i, int j)
{
    SwapAt(FStripesX, i, j);
}
void TPatternVichy::ExchangeY(int i, int j)
{
    SwapAt(FStripesY, i, j);
}

// The length after which the X set starts over. Stripes of 30 and 20 with gaps of 10 give 70; with
// SameWidthX set and WidthX 40 they give 100. The shared values replace the stripes' own but do
// not overwrite them.
float TPatternVichy::PeriodX() const
{
    float p = 0;
    for (const auto& s : FStripesX)
        p += (SameWidthX ? WidthX : s->Width) + (SameGapX ? GapX : s->Gap);
    return p;
}

float TPatternVichy::PeriodY() const
{
    float p = 0;
    for (const auto& s : FStripesY)
        p += (SameWidthY ? WidthY : s->Width) + (SameGapY ? GapY : s->Gap);
    return p;
}

// Paints one set across rect, starting over at its first stripe until the far edge is passed. xSet
// picks the stripes and horizontal the direction, independently, so either set can run as rows or
// as columns.
void TPatternVichy::WalkSet(TGPGraphics& graphics, const TGPRectF& rect, bool xSet, bool horizontal) const
{
    const auto& set = xSet ? FStripesX : FStripesY;
    // The code below reads set.front(), which an empty vector does not have.
    if (set.empty())
        return;
    const bool sameWidth = xSet ? SameWidthX : SameWidthY, sameGap = xSet ? SameGapX : SameGapY;
    const float width = xSet ? WidthX : WidthY, gap = xSet ? GapX : GapY;
    const bool startWithGap = xSet ? StartWithGapX : StartWithGapY;
    // The area grows by 1 on all sides, so the walk starts just before the edge and runs on past
    // the far one. For a stripe of 30 and a gap of 20, stripes lie at -1 to 29 and from 49 on; in
    // a texture 50 wide, the part from 49 to 50 joins the next tile's 0 to 29 into a full stripe.
    const float l = rect.X - 1, t = rect.Y - 1, r = rect.X + rect.Width + 1, b = rect.Y + rect.Height + 1;
    // Without a shared gap, the first stripe's own gap serves as the optional lead-in; in the loop
    // g then becomes the gap of the stripe just painted.
    float g = sameGap ? gap : set.front()->Gap;
    float p = (horizontal ? t : l) + (startWithGap ? g : 0);
    std::size_t i = 0;
    while (p <= (horizontal ? b : r)) {
        const TPatternWebStripe& s = *set[i];
        const float w = sameWidth ? width : s.Width;
        if (horizontal)
            s.Paint(graphics, TGPRectF{l, p, r - l, w}, HatchStyle, Opaque, false);
        else
            s.Paint(graphics, TGPRectF{p, t, w, b - t}, HatchStyle, Opaque, true);
        if (!sameGap)
            g = s.Gap;
        if (++i >= set.size())
            i = 0;
        // A walk that does not advance ends here.
        if (!(w + g > 0))
            break;
        p += w + g;
    }
}

// Modes 0 and 1 paint one direction only: the X set as rows or the Y set as columns. Modes 2 and 3
// use a single set, X or Y, for both directions, and mode 4 crosses X rows with Y columns. Columns
// come last and so lie over the rows.
void TPatternVichy::DrawStripes(TGPGraphics& graphics, const TGPRectF& rect) const
{
    switch (Mode) {
    case 0: WalkSet(graphics, rect, true, true); break;
    case 1: WalkSet(graphics, rect, false, false); break;
    case 2:
        WalkSet(graphics, rect, true, true);
        WalkSet(graphics, rect, true, false);
        break;
    case 3:
        WalkSet(graphics, rect, false, true);
        WalkSet(graphics, rect, false, false);
        break;
    case 4:
        WalkSet(graphics, rect, true, true);
        WalkSet(graphics, rect, false, false);
        break;
    default: break;
    }
}

// The size of the repeat must follow the directions chosen in DrawStripes, or the tiles would not
// join. A mode outside 0 to 4 leaves no brush.
void TPatternVichy::BuildTexture()
{
    FBrush.reset();
    float w = 0, h = 0;
    switch (Mode) {
    // Stripes in one direction fix only one side of the repeat; the other could have any length
    // and is set equal, giving a square.
    case 0: h = w = PeriodX(); break;
    case 1: w = h = PeriodY(); break;
    case 2: w = h = PeriodX(); break;
    case 3: w = h = PeriodY(); break;
    case 4:
        // X stripes run as rows and stack downwards, so their period is the height. An X period of
        // 100 and a Y period of 60 make a texture 60 wide and 100 high.
        h = PeriodX();
        w = PeriodY();
        break;
    default: return;
    }
    FBrush = RenderRepeat(w, h, FTextureScale, [this](TGPGraphics& g, const TGPRectF& r) { DrawStripes(g, r); });
}

const QImage& TPatternVichy::Texture() const
{
    return ImageOf(FBrush);
}

void TPatternVichy::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    DrawRepeat(graphics, rect, FBrush.get(), FTextureScale, Angle);
}

// --- tartan ---------------------------------------------------------------------------------------

TPatternTartanStripe::TPatternTartanStripe(ARGB colour) : Color(colour)
{
}

std::unique_ptr<TPatternTartanStripe> TPatternTartanStripe::CreateCopy(const TPatternTartanStripe& source)
{
    return std::make_unique<TPatternTartanStripe>(source);
}

std::unique_ptr<TPatternTartanStripe> TPatternTartanStripe::CreateFromReader(TReader& reader)
{
    auto s = std::make_unique<TPatternTartanStripe>(0);
    s->ReadFromReader(reader);
    return s;
}

void TPatternTartanStripe::ReadFromReader(TReader& reader)
{
    Color = ReadARGB(reader);
    Width = ReadSingle(reader, 1, 500, 1);
    Position = ReadSingle(reader, 0, 1, 0);
}

void TPatternTartanStripe::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(qint64(Color));
    writer.WriteFloat(Width);
    writer.WriteFloat(Position);
}

void TPatternTartanStripe::Paint(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t hatchStyle, bool opaque,
                                 bool colorOnLines) const
{
    PaintWebStripe(graphics, rect, Color, hatchStyle, opaque, colorOnLines);
}

// Gives the band two translucent white stripes, also when it is created only to be read or copied
// into; those paths replace the list afterwards.
TPatternTartanBand::TPatternTartanBand(ARGB colour) : Color(colour)
{
    for (float position : {0.4f, 0.6f}) {
        auto s = std::make_unique<TPatternTartanStripe>(0x90FFFFFF);
        s->Position = position;
        FStripes.push_back(std::move(s));
    }
}

TPatternTartanBand::~TPatternTartanBand() = default;

// Only the band's own colour is exchanged; the stripes are copied with the colours they have.
std::unique_ptr<TPatternTartanBand> TPatternTartanBand::CreateCopyWithColor(const TPatternTartanBand& source,
                                                                            ARGB colour)
{
    auto b = std::make_unique<TPatternTartanBand>(colour);
    b->Width = source.Width;
    b->Overlap = source.Overlap;
    b->FStripes.clear();
    for (const auto& s : source.FStripes)
        b->FStripes.push_back(TPatternTartanStripe::CreateCopy(*s));
    return b;
}

std::unique_ptr<TPatternTartanBand> TPatternTartanBand::CreateCopy(const TPatternTartanBand& source)
{
    return CreateCopyWithColor(source, source.Color);
}

std::unique_ptr<TPatternTartanBand> TPatternTartanBand::CreateFromReader(TReader& reader)
{
    auto b = std::make_unique<TPatternTartanBand>(0);
    b->ReadFromReader(reader);
    return b;
}

void TPatternTartanBand::ReadFromReader(TReader& reader)
{
    Color = ReadARGB(reader);
    Width = ReadSingle(reader, 50, 3000, 100);
    Overlap = ReadSingle(reader, 0, 0.4f, 0.1f);
    const std::int32_t n = ReadEntryCount(reader);
    // Stripes are gathered in a local list and then moved over the old one, so the constructor's
    // defaults vanish without a separate clear, and the band keeps its old stripes until the
    // reading is done.
    std::vector<std::unique_ptr<TPatternTartanStripe>> stripes;
    for (std::int32_t i = 0; i < n; ++i)
        stripes.push_back(TPatternTartanStripe::CreateFromReader(reader));
    FStripes = std::move(stripes);
}

void TPatternTartanBand::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(qint64(Color));
    writer.WriteFloat(Width);
    writer.WriteFloat(Overlap);
    writer.WriteInteger(qint64(FStripes.size()));
    for (const auto& s : FStripes)
        s->WriteToWriter(writer);
}

TPatternTartanStripe* TPatternTartanBand::GetStripe(int index) const
{
    return ItemAt(FStripes, index);
}

// Takes ownership and returns the new index. The stripe must not be null, as PaintStripes
// dereferences the entries.
int TPatternTartanBand::AddStripe(std::unique_ptr<TPatternTartanStripe> stripe)
{
    FStripes.push_back(std::move(stripe));
    return Count() - 1;
}

void TPatternTartanBand::DeleteStripe(int index)
{
    EraseAt(FStripes, index);
}
void TPatternTartanBand::Exchange(int i, int j)
{
    SwapAt(FStripes, i, j);
}
void TPatternTartanBand::ClearStripes()
{
    FStripes.clear();
}

void TPatternTartanBand::Paint(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t hatchStyle, bool opaque,
                               bool colorOnLines) const
{
    PaintWebStripe(graphics, rect, Color, hatchStyle, opaque, colorOnLines);
}

void TPatternTartanBand::PaintStripes(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t hatchStyle, bool opaque,
                                      bool horizontal) const
{
    for (const auto& s : FStripes) {
        // Position is a fraction of the room the stripe leaves free, not of the band's width, so 0
        // and 1 sit flush with the two edges. In a band of 100, a stripe of 10 at 0.4 starts at
        // 36, and at 1 it starts at 90. A stripe wider than its band gets a negative offset and
        // hangs over.
        const float offset = s->Position * (Width - s->Width);
        if (horizontal)
            s->Paint(graphics, TGPRectF{rect.X, rect.Y + offset, rect.Width, s->Width}, hatchStyle, opaque, true);
        else
            s->Paint(graphics, TGPRectF{rect.X + offset, rect.Y, s->Width, rect.Height}, hatchStyle, opaque, false);
    }
}

TPatternTartan::TPatternTartan() : TPatternBasic(pkTartan, false)
{
    FBands.push_back(std::make_unique<TPatternTartanBand>(0x90008000));
    FBands.push_back(std::make_unique<TPatternTartanBand>(0x900000FF));
    BuildTexture();
}

TPatternTartan::~TPatternTartan() = default;

std::unique_ptr<TPatternTartan> TPatternTartan::CreateFromReader(TReader& reader)
{
    auto p = std::make_unique<TPatternTartan>();
    // ReadFromReader appends bands, so the two from the constructor have to go first.
    p->FBands.clear();
    p->ReadFromReader(reader);
    p->BuildTexture();
    return p;
}

// Bands are copied deeply, stripes included, and the brush is built anew from the copies. A source
// of another kind gives the default two-band pattern.
std::unique_ptr<TPatternTartan> TPatternTartan::CreateCopy(const TPatternBasic& source)
{
    auto p = std::make_unique<TPatternTartan>();
    if (auto* s = dynamic_cast<const TPatternTartan*>(&source)) {
        p->Assign(*s);
        p->FBands.clear();
        for (const auto& b : s->FBands)
            p->FBands.push_back(TPatternTartanBand::CreateCopy(*b));
        p->HatchStyle = s->HatchStyle;
        p->Angle = s->Angle;
        p->Opaque = s->Opaque;
        p->BuildTexture();
    }
    return p;
}

// HatchStyle, Angle and Opaque precede the bands, as in WriteToWriter. The brush is not rebuilt
// here; CreateFromReader does that.
void TPatternTartan::ReadFromReader(TReader& reader)
{
    TPatternBasic::ReadFromReader(reader);
    HatchStyle = ReadIntIn(reader, 0, 53);
    Angle = ReadSingle(reader, 0, 89, 0);
    Opaque = reader.ReadBoolean();
    const std::int32_t n = ReadEntryCount(reader);
    for (std::int32_t i = 0; i < n; ++i)
        FBands.push_back(TPatternTartanBand::CreateFromReader(reader));
}

void TPatternTartan::WriteToWriter(TWriter& writer) const
{
    TPatternBasic::WriteToWriter(writer);
    writer.WriteInteger(HatchStyle);
    writer.WriteFloat(Angle);
    writer.WriteBoolean(Opaque);
    writer.WriteInteger(qint64(FBands.size()));
    for (const auto& b : FBands)
        b->WriteToWriter(writer);
}

TPatternTartanBand* TPatternTartan::GetBand(int index) const
{
    return ItemAt(FBands, index);
}

// Takes ownership and returns the new index. The band must not be null, because SettSize and
// DrawSett dereference the entries; the brush stays as it was.
int TPatternTartan::AddBand(std::unique_ptr<TPatternTartanBand> band)
{
    FBands.push_back(std::move(band));
    return BandCount() - 1;
}

void TPatternTartan::DeleteBand(int index)
{
    EraseAt(FBands, index);
}
void TPatternTartan::ExchangeBands(int i, int j)
{
    SwapAt(FBands, i, j);
}
TPatternTartanBand* TPatternTartan::LastBand() const
{
    return FBands.empty() ? nullptr : FBands.back().get();
}

// Adds up the same Step values by which DrawSett advances, so the texture is as long as one full
// round of bands. Without bands it is 0 and no brush is made.
float TPatternTartan::SettSize() const
{
    float s = 0;
    for (const auto& b : FBands)
        s += b->Step();
    return s;
}

// Goes over the area four times with the same band positions. Stripes wait for the last two passes
// so that no band of either direction covers them.
void TPatternTartan::DrawSett(TGPGraphics& graphics, const TGPRectF& rect) const
{
    if (FBands.empty())
        return;
    const float l = rect.X - 1, t = rect.Y - 1, r = rect.X + rect.Width + 1, b = rect.Y + rect.Height + 1;
    // pass 0 columns, 1 rows, 2 column stripes, 3 row stripes
    for (int pass = 0; pass < 4; ++pass) {
        const bool rows = pass == 1 || pass == 3;
        // Starting half a band early puts the seam near the middle of the first band. With a first
        // band of 100 and a sett of 200, it lies at -51 to 49 and again from 149, so the part up
        // to 200 and the next tile's start make up the whole band.
        float p = (rows ? t : l) - FBands.front()->Width / 2;
        std::size_t i = 0;
        while (p <= (rows ? b : r)) {
            const TPatternTartanBand& band = *FBands[i];
            const TGPRectF area = rows ? TGPRectF{l, p, r - l, band.Width} : TGPRectF{p, t, band.Width, b - t};
            if (pass < 2)
                band.Paint(graphics, area, HatchStyle, Opaque, rows);
            else
                band.PaintStripes(graphics, area, HatchStyle, Opaque, rows);
            const float step = band.Step();
            if (++i >= FBands.size())
                i = 0;
            // A step that is zero, negative or NaN ends this pass after the band just painted; the
            // remaining passes still run.
            if (!(step > 0))
                break;
            p += step;
        }
    }
}

// Rows and columns use the same bands, so the repeat is a square with the sett as its side.
void TPatternTartan::BuildTexture()
{
    FBrush.reset();
    const float s = SettSize();
    FBrush = RenderRepeat(s, s, FTextureScale, [this](TGPGraphics& g, const TGPRectF& r) { DrawSett(g, r); });
}

const QImage& TPatternTartan::Texture() const
{
    return ImageOf(FBrush);
}

void TPatternTartan::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    DrawRepeat(graphics, rect, FBrush.get(), FTextureScale, Angle);
}
