/*
 * Paints rectangles and paths with a gradient, a texture, a hatch or a list of solid colours, and
 * hands out the list's colours one after another. Each paint call branches on Kind; only the
 * colour list takes a step of the walk, and only when the caller passes no brush. The walk is
 * either a cursor into the list or draws from the shared random generator, so skipping, peeking
 * and restarting must agree with NextIndex. FColorList and FBrushList run in parallel, one brush
 * per colour at the same index, and every edit has to change both.
 */
#include "drawing/PatternFills.h"

#include "base/TypedStream.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "drawing/GdiPEffects.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {
// White with alpha 0: the answer for an index outside the list and for an empty list.
constexpr ARGB NoColor = 0x00FFFFFF;
}

TPatternFill::TPatternFill() : Texture(&NoTexture()), FColorList{0xFFBA55D3, 0xFFFFE4E1}
{
    MakeBrushes();
}

TPatternFill::~TPatternFill() = default;

std::unique_ptr<TPatternFill> TPatternFill::Create()
{
    return std::make_unique<TPatternFill>();
}

std::unique_ptr<TPatternFill> TPatternFill::CreateColor(ARGB colour)
{
    auto fill = std::make_unique<TPatternFill>();
    // The constructor already made brushes for its two default colours, so they are made again
    // once the list is replaced.
    fill->Kind = pfkColorList;
    fill->FColorList = {colour};
    fill->MakeBrushes();
    return fill;
}

// The copy points to the same texture object as the source. The walk is not copied: the new fill
// starts at its first colour, wherever the source's cursor stands.
std::unique_ptr<TPatternFill> TPatternFill::CreateCopy(const TPatternFill& source)
{
    auto fill = std::make_unique<TPatternFill>();
    fill->Kind = source.Kind;
    fill->Blend = source.Blend;
    fill->Texture = source.Texture;
    fill->Hatch = source.Hatch;
    fill->FColorList = source.FColorList;
    fill->RandomOrder = source.RandomOrder;
    fill->FixedColor = source.FixedColor;
    fill->Turn90 = source.Turn90;
    fill->MakeBrushes();
    return fill;
}

std::unique_ptr<TPatternFill> TPatternFill::CreateFromReader(TReader& reader)
{
    auto fill = std::make_unique<TPatternFill>();
    fill->ReadFromReader(reader);
    return fill;
}

// Destroys the old brushes, so a pointer got earlier from NextBrush must not be used after this.
void TPatternFill::MakeBrushes()
{
    FBrushList.clear();
    FBrushList.reserve(FColorList.size());
    for (ARGB c : FColorList)
        FBrushList.push_back(std::make_unique<TGPSolidBrush>(c));
}

// --- colour list --------------------------------------------------------------------------------

ARGB TPatternFill::GetColor(int index) const
{
    if (index < 0 || index >= ColorCount())
        return NoColor;
    return FColorList[std::size_t(index)];
}

void TPatternFill::SetColor(int index, ARGB colour)
{
    if (index < 0 || index >= ColorCount() || FColorList[std::size_t(index)] == colour)
        return;
    FColorList[std::size_t(index)] = colour;
    // The brush is recoloured in place, so pointers to it stay valid and show the new colour.
    FBrushList[std::size_t(index)]->SetColor(colour);
}

void TPatternFill::AddColor(ARGB colour)
{
    InsertColor(ColorCount(), colour);
}

void TPatternFill::InsertColor(int index, ARGB colour)
{
    // An index equal to the count is allowed and appends, which is what AddColor relies on.
    if (index < 0 || index > ColorCount())
        return;
    FColorList.insert(FColorList.begin() + index, colour);
    FBrushList.insert(FBrushList.begin() + index, std::make_unique<TGPSolidBrush>(colour));
}

void TPatternFill::DeleteColor(int index)
{
    if (index < 0 || index >= ColorCount())
        return;
    FColorList.erase(FColorList.begin() + index);
    FBrushList.erase(FBrushList.begin() + index);
    // Start and cursor may now lie past the end or on another colour, so the walk begins again at
    // the first.
    ResetCursors();
}

void TPatternFill::MoveColor(int from, int to)
{
    const int n = ColorCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // Moves one entry and shifts those between by one place. With A B C D, from 1 to 3 gives A C D
    // B, and from 3 to 1 gives A D B C. Both lists get the same rotation, so colours and brushes
    // stay paired.
    auto rotateOne = [from, to](auto& list) {
        if (from < to)
            std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
        else
            std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    };
    rotateOne(FColorList);
    rotateOne(FBrushList);
}

int TPatternFill::VariantCount() const
{
    return Kind == pfkColorList ? ColorCount() : 1;
}

bool TPatternFill::IsOpaque() const
{
    switch (Kind) {
    case pfkGradient: return Blend.IsOpaque();
    case pfkHatch: return Hatch.IsOpaque();
    case pfkTexture:
    case pfkColorList: return true;
    default: return false;
    }
}

// --- colour walk ----------------------------------------------------------------------------------

int TPatternFill::NextIndex()
{
    const int n = ColorCount();
    if (n == 0)
        return -1;
    // Random order takes one number from the generator shared with other users and leaves the
    // cursor alone.
    if (RandomOrder)
        return int(SharedRandom().bounded(n));
    if (FColorCursor < 0 || FColorCursor >= n)
        FColorCursor = 0;
    const int index = FColorCursor;
    // With FixedColor the cursor stays put, so the same colour comes back until SetColorIndex,
    // StepStart or another call moves it.
    if (!FixedColor) {
        ++FColorCursor;
        if (FColorCursor >= n)
            FColorCursor = 0;
    }
    return index;
}

const TGPBrush* TPatternFill::NextBrush()
{
    const int i = NextIndex();
    // The brush still belongs to this fill; null means the list is empty.
    return i < 0 ? nullptr : FBrushList[std::size_t(i)].get();
}

ARGB TPatternFill::NextColor()
{
    const int i = NextIndex();
    return i < 0 ? NoColor : FColorList[std::size_t(i)];
}

// Leaves the walk where count calls of NextIndex would, without handing out colours; random skips
// beyond MaxDiscard are the exception.
void TPatternFill::SkipIndices(std::int64_t count)
{
    const int n = ColorCount();
    if (n == 0 || count <= 0)
        return;
    if (RandomOrder) {
        // The generator moves on number by number: beyond MaxDiscard draws (elements of a grid
        // of billions passed over, which would take minutes) it is seeded anew from its next
        // number and the count, the same for the same walk.
        QRandomGenerator& random = SharedRandom();
        if (count <= MaxDiscard) {
            random.discard(static_cast<unsigned long long>(count));
            return;
        }
        const quint64 next = random.generate64();
        // The upper halves are folded into the 32-bit seed, so counts that differ only above the
        // lower 32 bits still seed differently.
        random.seed(quint32(next ^ (next >> 32) ^ quint64(count) ^ (quint64(count) >> 32)));
        random.discard(static_cast<unsigned long long>(count % MaxDiscard));
        return;
    }
    if (FColorCursor < 0 || FColorCursor >= n)
        FColorCursor = 0;
    // Reducing count first keeps the sum small. With 3 colours, cursor 2 and count 5: 5 % 3 = 2,
    // then (2 + 2) % 3 = 1, just as stepping 2, 0, 1, 2, 0 leaves 1 next.
    if (!FixedColor)
        FColorCursor = int((std::int64_t(FColorCursor) + count % n) % n);
}

void TPatternFill::SkipFills(std::int64_t count)
{
    // The other kinds paint without taking a colour, so passing over their elements must not move
    // the walk.
    if (Kind == pfkColorList)
        SkipIndices(count);
}

// Looks ahead without changing this fill: random numbers come from the caller's generator, and the
// cursor is only read.
void TPatternFill::PeekIndices(std::int64_t count, QRandomGenerator& random, bool shown,
                               std::vector<std::int32_t>& out) const
{
    const int n = ColorCount();
    if (n == 0 || count <= 0)
        return;
    if (RandomOrder) {
        for (std::int64_t i = 0; i < count; ++i) {
            // Drawn even when not shown, so that the generator stays in step with the elements
            // passed over.
            const int index = int(random.bounded(n));
            if (shown)
                out.push_back(index);
        }
        return;
    }
    // One index is enough for any count: in list order the first colour settles all that follow.
    if (shown)
        out.push_back(FColorCursor < 0 || FColorCursor >= n ? 0 : FColorCursor);
}

// How many different colour sequences count takes can give: with 3 colours and 4 takes, 81 in
// random order, 3 in list order, 1 when fixed. A double, since the power soon outgrows an integer.
double TPatternFill::WalkStates(std::int64_t count) const
{
    const int n = ColorCount();
    if (n == 0 || count <= 0)
        return 1;
    if (RandomOrder)
        return std::pow(double(n), double(count));
    return FixedColor ? 1 : double(n);
}

void TPatternFill::ResetCursors()
{
    FStartIndex = 0;
    FColorCursor = 0;
}

void TPatternFill::Restart()
{
    FColorCursor = FStartIndex;
}

// Moves the start and sets the cursor to it. Passing an end lands on the opposite end, not on a
// remainder: with 3 colours, start 2 and step 2 gives 0, and start 0 with step -1 gives 2.
void TPatternFill::StepStart(int step)
{
    const int n = ColorCount();
    FStartIndex += step;
    if (step > 0 && FStartIndex > n - 1)
        FStartIndex = 0;
    else if (step <= 0 && FStartIndex < 0)
        FStartIndex = std::max(n - 1, 0);
    // A start left outside a list that shrank goes back to the first colour.
    if (FStartIndex < 0 || FStartIndex >= std::max(n, 1))
        FStartIndex = 0;
    FColorCursor = FStartIndex;
}

void TPatternFill::SetColorIndex(int index)
{
    // Only the cursor moves, so Restart still goes back to the old start. An empty list gives 0.
    FColorCursor = std::clamp(index, 0, std::max(ColorCount() - 1, 0));
}

// --- painting -------------------------------------------------------------------------------------

void TPatternFill::FillRect(TGPGraphics& graphics, const TGPRectF& rect, bool textureForm, const TGPBrush* brush)
{
    switch (Kind) {
    case pfkGradient: PaintBlendInfo(graphics, rect, Blend); break;
    case pfkTexture: Texture->FillRect(graphics, rect, Turn90); break;
    case pfkHatch: FillRectHatch(graphics, rect, Hatch, textureForm, Turn90); break;
    case pfkColorList: {
        // A brush from the caller leaves the walk untouched, so several shapes can share one
        // colour taken beforehand.
        const TGPBrush* b = brush ? brush : NextBrush();
        if (b)
            graphics.FillRectangle(b, rect);
        break;
    }
    default: break;
    }
}

void TPatternFill::FillPath(TGPGraphics& graphics, const TGPRectF& rect, const TGPGraphicsPath& path, bool textureForm,
                            const TGPBrush* brush)
{
    switch (Kind) {
    case pfkGradient: PaintBlendInfoPath(graphics, path, rect, Blend); break;
    case pfkTexture: Texture->FillPath(graphics, path, Turn90); break;
    case pfkHatch: FillPathHatch(graphics, path, Hatch, textureForm, Turn90); break;
    case pfkColorList: {
        const TGPBrush* b = brush ? brush : NextBrush();
        if (b)
            graphics.FillPath(b, &path);
        break;
    }
    default: break;
    }
}

void TPatternFill::FillPathOnly(TGPGraphics& graphics, const TGPGraphicsPath& path, bool textureForm,
                                const TGPBrush* brush)
{
    TGPRectF bounds;
    // Only the gradient uses the rectangle, so the other kinds are spared the flattening and pass
    // it on unset.
    if (Kind == pfkGradient)
        FlattenedPathBounds(path, bounds);
    FillPath(graphics, bounds, path, textureForm, brush);
}

void TPatternFill::FillPathAt(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPPointF& offset,
                              bool textureForm, const TGPBrush* brush)
{
    // A copy is moved, so the caller's path keeps its place; a gradient then takes its bounds from
    // the moved path.
    TGPGraphicsPath moved(path);
    TGPMatrix m;
    m.Translate(offset.X, offset.Y);
    moved.Transform(&m);
    FillPathOnly(graphics, moved, textureForm, brush);
}

void TPatternFill::PaintPreview(QPainter* canvas, const TRect& rect) const
{
    if (!canvas)
        return;
    auto graphics = TMyGraphics::CreateCanvas(canvas, false, true);
    const TGPRectF r = RectToRectF(rect);
    auto caption = [&](const QString& text) {
        DrawHaloString(*graphics, text, *ArialFamily, 12, FontStyle::Bold, SharedCenterFormat, r, 6, 0xFFFFFFFF,
                       0xFF000000);
    };
    switch (Kind) {
    case pfkNone: {
        graphics->FillRectangle(SharedWhiteBrush, r);
        graphics.reset(); // the caption goes straight onto the painter
        canvas->save();
        QFont font(QStringLiteral("sans-serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(12);
        canvas->setFont(font);
        const QString text = QStringLiteral("Keine Füllung");
        const QFontMetrics metrics(font);
        const QRect box(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
        QRect textBox = metrics.boundingRect(box, Qt::AlignCenter | Qt::TextSingleLine, text);
        canvas->fillRect(textBox, Qt::white);
        canvas->setPen(QColor(0, 0, 0));
        canvas->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
        canvas->restore();
        break;
    }
    case pfkGradient:
        PaintBlendInfo(*graphics, r, Blend);
        caption(BlendFillTypeCaption(Blend.Kind));
        break;
    case pfkTexture: Texture->FillRect(*graphics, r, Turn90); break;
    case pfkHatch: FillRectHatch(*graphics, r, Hatch, false, false); break;
    case pfkColorList: {
        const int n = ColorCount();
        if (n == 0)
            break;
        const float width = r.Width;
        // Strips are at least 10 wide, so a long list is cut short: 20 colours on a width of 100
        // show the first 10. The brushes are read directly, so a preview does not move the walk.
        const float w = std::max(10.0f, width / float(n));
        const int strips = std::min(GpRound(width / w), n);
        for (int i = 0; i < strips; ++i)
            graphics->FillRectangle(FBrushList[std::size_t(i)].get(), TGPRectF{r.X + float(i) * w, r.Y, w, r.Height});
        if (RandomOrder)
            caption(QStringLiteral("(zufällig)"));
        break;
    }
    default: break;
    }
}

// --- record ---------------------------------------------------------------------------------------

void TPatternFill::ReadFromReader(TReader& reader)
{
    const std::int32_t kind = reader.ReadInteger();
    // An unknown kind becomes pfkNone, but the rest of the record is still read, which leaves the
    // reader at its end.
    Kind = (kind >= pfkNone && kind <= pfkColorList) ? TPatternFillKind(kind) : pfkNone;
    Blend.ReadFromReader(reader);
    Texture = GPTextures().ReadRef(reader);
    Hatch.ReadFromReader(reader);
    const std::int32_t count = ReadEntryCount(reader);
    TGPColors colours;
    for (std::int32_t i = 0; i < count; ++i) {
        const ARGB c = ReadARGB(reader);
        // Entries beyond MaxColors are read and dropped; stopping early would make the flags below
        // read colour data.
        if (int(colours.size()) < MaxColors)
            colours.push_back(c);
    }
    FColorList = std::move(colours);
    RandomOrder = reader.ReadBoolean();
    FixedColor = reader.ReadBoolean();
    Turn90 = reader.ReadBoolean();
    ResetCursors();
    MakeBrushes();
}

// The fields must go out in the order ReadFromReader takes them. The walk's start and cursor are
// not stored.
void TPatternFill::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(Kind);
    Blend.WriteToWriter(writer);
    Texture->WriteRef(writer);
    Hatch.WriteToWriter(writer);
    writer.WriteInteger(qint64(FColorList.size()));
    // Widened to 64 bits so that an opaque colour such as 0xFFBA55D3 is written as 4290401747, not
    // as a negative number.
    for (ARGB c : FColorList)
        writer.WriteInteger(qint64(c));
    writer.WriteBoolean(RandomOrder);
    writer.WriteBoolean(FixedColor);
    writer.WriteBoolean(Turn90);
}
