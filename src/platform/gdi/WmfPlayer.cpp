/*
 * Plays a Windows metafile into a QPicture and works out the size it is to be shown at. Play
 * checks the header, lets FindFrame walk the records once for the frame, since the player needs it
 * before the first record, and then walks them again to draw. In that second walk ForEachRecord
 * cuts the file into records and TWmfRecords translates their parameter words into calls of one
 * GdiPlayer::TPlayer, which holds the drawing state and the object table between records. The
 * order of the records therefore matters, as later ones refer to objects by number. A record too
 * short for its fields is mostly skipped and the walk goes on.
 */
#include "platform/gdi/WmfPlayer.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/GdiPlayer.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cstdint>

namespace WmfPlayer {

namespace {

using GdiPlayer::TBrushDesc;
using GdiPlayer::TObject;

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
// In bytes. When this header is present the standard one follows it, so the offsets of everything
// after move by 22.
constexpr int PlaceableSize = 22;
// In 16-bit words, as the file itself states it: 18 bytes.
constexpr int HeaderWords = 9;
constexpr double PixelsPerInch = 96;

// The record functions.
enum TFunction : int {
    EndOfFile = 0x0000,
    SaveDC = 0x001E,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    RestoreDC = 0x0127,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    OffsetWindowOrg = 0x020F,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    OffsetClipRgn = 0x0220,
    FillRegion = 0x0228,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    SetDibToDevice = 0x0D33,
    StretchDib = 0x0F43,
};


// Red is the low byte, so 0x000000FF is pure red. The top byte is ignored.
QColor ColorRef(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

// The parameter words of one record; reads past them give 0 (callers check the count first).
struct TParams {
    // Points into the caller's data without owning it, so the parameters are valid only while that
    // data is.
    const uchar* P = nullptr;
    std::size_t Count = 0; // words
    int U(std::size_t i) const { return i < Count ? qFromLittleEndian<quint16>(P + 2 * i) : 0; }
    // Sign-extends the word: 0xFFFF gives -1 here but 65535 from U.
    int S(std::size_t i) const { return std::int16_t(U(i)); }
    // The low word comes first.
    std::uint32_t D(std::size_t i) const { return std::uint32_t(U(i)) | std::uint32_t(U(i + 1)) << 16; }
    // The records store y before x: the words 10, 20 give the point x 20, y 10.
    QPointF Point(std::size_t yWord) const { return QPointF(S(yWord + 1), S(yWord)); }
    // The rectangle of four words: bottom, right, top, left.
    QRectF Box(std::size_t first) const
    {
        // The words 40, 30, 20, 10 give left 10, top 20, right 30, bottom 40. Nothing is sorted,
        // so swapped edges give a negative width or height.
        return QRectF(QPointF(S(first + 3), S(first + 2)), QPointF(S(first + 1), S(first)));
    }
    QByteArrayView Bytes(std::size_t word, std::size_t length) const
    {
        // Clamping the start to the end keeps the subtraction below from wrapping round. With 5
        // words, asking for 32 bytes from word 4 gives the 2 bytes that are left.
        const std::size_t start = std::min(2 * word, 2 * Count);
        return {P + start, qsizetype(std::min(length, 2 * Count - start))};
    }
};

// Translates records into player calls. The four handlers are tried in turn, and each returns true
// as soon as it knows the function, even if the record was too short to use. A new function thus
// belongs in exactly one of them.
class TWmfRecords {
public:
    explicit TWmfRecords(GdiPlayer::TPlayer& player) : FPlayer(player) {}

    // False at the end-of-file record.
    bool Record(int function, const TParams& a);

private:
    bool StateRecord(int function, const TParams& a);
    bool ObjectRecord(int function, const TParams& a);
    bool ShapeRecord(int function, const TParams& a);
    bool OutputRecord(int function, const TParams& a);
    void AddRegion(const TParams& a);
    void Text(QPointF at, QByteArrayView bytes, const std::vector<double>& advances, unsigned options,
              const std::optional<QRectF>& rect);
    // A packed bitmap from a word on, its source rectangle (rows from the bottom of a
    // bottom-up bitmap), the destination.
    void Bitmap(const TParams& a, std::size_t dibWord, std::uint32_t rop, QRectF source, const QRectF& dest);
    const TObject* RegionObject(int index) const;

    // Held by reference, so the player must outlive this object.
    GdiPlayer::TPlayer& FPlayer;
    // One member serves all the Decode calls of a picture, for pattern brushes and drawn bitmaps
    // alike, instead of a fresh budget for each record.
    qint64 FBudget = GdiBitmap::PixelBudget;
};

// The chain stops at the first handler that knows the function. A function unknown to all four is
// ignored and playing goes on, so the result is false for the end record alone.
bool TWmfRecords::Record(int function, const TParams& a)
{
    if (function == EndOfFile)
        return false;
    (void)(StateRecord(function, a) || ObjectRecord(function, a) || ShapeRecord(function, a)
           || OutputRecord(function, a));
    return true;
}

bool TWmfRecords::StateRecord(int function, const TParams& a)
{
    const std::size_t n = a.Count;
    switch (function) {
    case SetBkMode:
        if (n >= 1)
            FPlayer.SetBkMode(a.U(0));
        break;
    case SetRop2:
        if (n >= 1)
            FPlayer.SetRop2(a.U(0));
        break;
    case SetPolyFillMode:
        if (n >= 1)
            FPlayer.SetPolyFillMode(a.U(0));
        break;
    case SetBkColor:
        if (n >= 2)
            FPlayer.SetBkColor(ColorRef(a.D(0)));
        break;
    case SetTextColor:
        if (n >= 2)
            FPlayer.SetTextColor(ColorRef(a.D(0)));
        break;
    case SetTextAlign:
        if (n >= 1)
            FPlayer.SetTextAlign(unsigned(a.U(0)));
        break;
    case SetWindowOrg:
        if (n >= 2)
            FPlayer.SetWindowOrg(a.Point(0));
        break;
    case SetWindowExt:
        // The height is stored first, so the width is word 1.
        if (n >= 2)
            FPlayer.SetWindowExt(QSizeF(a.S(1), a.S(0)));
        break;
    case OffsetWindowOrg:
        if (n >= 2)
            FPlayer.OffsetWindowOrg(a.Point(0));
        break;
    case ScaleWindowExt:
        // The words are stored in the reverse order of the arguments.
        if (n >= 4)
            FPlayer.ScaleWindowExt(a.S(3), a.S(2), a.S(1), a.S(0));
        break;
    case SaveDC: FPlayer.SaveDC(); break;
    case RestoreDC:
        // The number is read as signed because a negative one counts back from the current state.
        if (n >= 1)
            FPlayer.RestoreDC(a.S(0));
        break;
    case IntersectClipRect:
        if (n >= 4)
            FPlayer.IntersectClipRect(a.Box(0));
        break;
    case ExcludeClipRect:
        if (n >= 4)
            FPlayer.ExcludeClipRect(a.Box(0));
        break;
    case OffsetClipRgn:
        if (n >= 2)
            FPlayer.OffsetClip(a.Point(0));
        break;
    case SelectClipRegion:
        if (n < 1)
            break;
        if (const TObject* region = RegionObject(a.U(0)))
            FPlayer.SelectClipRegion(region->Region, GdiPlayer::TClipMode::Copy);
        else
            FPlayer.SelectDeviceClipRegion(std::nullopt, GdiPlayer::TClipMode::Copy);
        break;
    default: return false;
    }
    return true;
}

// Gives null for a number without an object as well as for an object of another kind. The object
// stays the player's; the callers here use it at once and don't keep it.
const TObject* TWmfRecords::RegionObject(int index) const
{
    const TObject* object = FPlayer.Object(std::uint32_t(index));
    return object && object->Kind == TObject::TKind::Region ? object : nullptr;
}

// A region: header words, then scans of a top, a bottom and pairs of left and right. One too
// complex to build still takes its slot, and selecting it leaves the clip as it was.
void TWmfRecords::AddRegion(const TParams& a)
{
    TObject object;
    object.Kind = TObject::TKind::Region;
    std::vector<QRectF> rects;
    // Word 5 holds the number of scans, and the first scan starts at word 11.
    const std::size_t scans = std::size_t(a.U(5));
    std::size_t at = 11;
    for (std::size_t s = 0; s < scans; ++s) {
        const std::size_t count = std::size_t(a.U(at));
        // A scan is its count, top, bottom, the left and right values, and the count again. With a
        // count of 2 the scan at word 11 ends at word 16 and the next starts at 11 + 3 + 2 + 1 =
        // 17. An odd count or a scan running past the record ends the loop, and the scans read so
        // far still form the region. This also bounds the loop when the stated number of scans is
        // too high.
        if (count % 2 || at + 3 + count + 1 > a.Count)
            break;
        const double top = a.S(at + 1), bottom = a.S(at + 2);
        for (std::size_t i = 0; i < count; i += 2)
            rects.push_back(QRectF(QPointF(a.S(at + 3 + i), top), QPointF(a.S(at + 4 + i), bottom)));
        at += 3 + count + 1;
    }
    if (std::optional<QPainterPath> region = FPlayer.RegionFromRects(rects))
        object.Region = std::move(*region);
    else
        object.Kind = TObject::TKind::Other;
    // Added in either case, because records name objects by slot number and a region left out
    // would shift the numbers of later objects.
    FPlayer.AddObject(std::move(object));
}

bool TWmfRecords::ObjectRecord(int function, const TParams& a)
{
    const std::size_t n = a.Count;
    switch (function) {
    case CreatePenIndirect: {
        if (n < 5)
            break;
        TObject object;
        object.Kind = TObject::TKind::Pen;
        // Style bits outside these three masks are dropped before the player sees them.
        object.Pen.Style =
            std::uint32_t(a.U(0)) & (GdiPlayer::PenStyleMask | GdiPlayer::PenEndCapMask | GdiPlayer::PenJoinMask);
        // The width is stored as a point. Only its x is used, and word 2, its y, is passed over.
        object.Pen.Width = std::abs(a.S(1));
        // A width of 0 asks for a pen that does not scale with the window.
        object.Pen.Cosmetic = object.Pen.Width == 0;
        object.Pen.Color = ColorRef(a.D(3));
        FPlayer.AddObject(std::move(object));
        break;
    }
    case CreateBrushIndirect: {
        if (n < 4)
            break;
        TObject object;
        object.Kind = TObject::TKind::Brush;
        object.Brush.Color = ColorRef(a.D(1));
        // Style 0 keeps the style a new TBrushDesc has, and so does style 2 with a hatch number
        // above 5. Styles other than these two become a null brush.
        switch (a.U(0)) {
        case 0: break;
        case 2:
            if (a.U(3) <= 5) {
                object.Brush.Style = TBrushDesc::TStyle::Hatched;
                object.Brush.Hatch = a.U(3);
            }
            break;
        default: object.Brush.Style = TBrushDesc::TStyle::Null; break;
        }
        FPlayer.AddObject(std::move(object));
        break;
    }
    case DibCreatePatternBrush: {
        TObject object;
        object.Kind = TObject::TKind::Brush;
        // The bitmap follows two leading words. The length asked for is more than remains, and
        // Bytes cuts it to the end of the record.
        const QByteArrayView dib = a.Bytes(2, 2 * n);
        const qsizetype info = GdiBitmap::PackedInfoSize(dib);
        object.Brush.Style = TBrushDesc::TStyle::Pattern;
        object.Brush.Pattern = info ? GdiBitmap::Decode(dib.first(info), dib.sliced(info), FBudget) : QImage();
        // A bitmap that cannot be read or decoded becomes solid grey, so that the brush still
        // takes its slot and shapes filled with it stay visible.
        if (object.Brush.Pattern.isNull())
            object.Brush = TBrushDesc{TBrushDesc::TStyle::Solid, Qt::gray, 0, {}, false};
        FPlayer.AddObject(std::move(object));
        break;
    }
    case CreateFontIndirect: {
        TObject object;
        object.Kind = TObject::TKind::Font;
        // A shorter record still adds a font, with the default values, so that its slot is taken.
        if (n >= 9) {
            object.Font.Height = a.S(0);
            object.Font.Width = a.S(1);
            object.Font.Escapement = a.S(2);
            // A weight of 0 leaves the choice open, and normal weight is used for it.
            object.Font.Weight = a.S(4) > 0 ? a.S(4) : 400;
            // The flags are packed two to a word: italic in the low byte of word 5, underline in
            // the high byte, strikeout in the low byte of word 6.
            object.Font.Italic = (a.U(5) & 0xFF) != 0;
            object.Font.Underline = (a.U(5) >> 8) != 0;
            object.Font.StrikeOut = (a.U(6) & 0xFF) != 0;
            // The face name takes up to 32 bytes and ends at the first zero byte; without one all
            // the bytes count. An empty name leaves the default face.
            QByteArrayView face = a.Bytes(9, 32);
            const qsizetype end = face.indexOf('\0');
            if (end >= 0)
                face = face.first(end);
            if (!face.isEmpty())
                object.Font.Face = CodePage::FromCp1252(face);
        }
        FPlayer.AddObject(std::move(object));
        break;
    }
    case CreatePalette:
    // Neither kind is drawn with, but both take a slot so that the numbers of later objects stay
    // right.
    case CreatePatternBrush: FPlayer.AddObject(TObject{TObject::TKind::Other, {}, {}, {}, {}}); break;
    case CreateRegion: AddRegion(a); break;
    case DeleteObject:
        if (n >= 1)
            FPlayer.DeleteObject(std::uint32_t(a.U(0)));
        break;
    case SelectObject:
        if (n >= 1)
            FPlayer.SelectObject(std::uint32_t(a.U(0)));
        break;
    default: return false;
    }
    return true;
}

bool TWmfRecords::ShapeRecord(int function, const TParams& a)
{
    const std::size_t n = a.Count;
    // Polygon points are stored x first, unlike single points, so TParams::Point would swap them.
    // The callers check that the words are there.
    const auto points = [&](std::size_t first, std::size_t count) {
        QPolygonF polygon;
        polygon.reserve(qsizetype(count));
        for (std::size_t i = 0; i < count; ++i)
            polygon << QPointF(a.S(first + 2 * i), a.S(first + 2 * i + 1));
        return polygon;
    };
    switch (function) {
    case MoveTo:
        if (n >= 2)
            FPlayer.MoveTo(a.Point(0));
        break;
    case LineTo:
        if (n >= 2)
            FPlayer.LineTo(a.Point(0));
        break;
    case Rectangle:
        if (n >= 4)
            FPlayer.Rectangle(a.Box(0));
        break;
    case Ellipse:
        if (n >= 4)
            FPlayer.Ellipse(a.Box(0));
        break;
    case RoundRect:
        // The corner's height and width come before the box, which therefore starts at word 2.
        if (n >= 6)
            FPlayer.RoundRect(a.Box(2), QSizeF(a.S(1), a.S(0)));
        break;
    case Arc:
    case Pie:
    case Chord:
        // The words run backwards: the end point at 0, the start point at 2, the box at 4.
        if (n >= 8)
            FPlayer.Arc(function == Arc       ? GdiPlayer::TArcKind::Arc
                            : function == Pie ? GdiPlayer::TArcKind::Pie
                                              : GdiPlayer::TArcKind::Chord,
                        a.Box(4), a.Point(2), a.Point(0));
        break;
    case Polygon:
    case Polyline:
        // The count is read as signed and a negative one is refused before the conversion to
        // size_t could make it huge. Three points need 1 + 2 * 3 = 7 words.
        if (n < 1 || a.S(0) < 0 || 1 + 2 * std::size_t(a.S(0)) > n)
            break;
        if (function == Polygon)
            FPlayer.Polygon(points(1, std::size_t(a.S(0))));
        else
            FPlayer.Polyline(points(1, std::size_t(a.S(0))));
        break;
    case PolyPolygon: {
        const std::size_t count = n >= 1 ? std::size_t(a.U(0)) : 0;
        if (n < 1 || 1 + count > n)
            break;
        // The point counts of all polygons come first, then all the points in one run. Adding up
        // the counts before reading any points checks the whole record at once and keeps false
        // counts from allocating memory. Two polygons of 3 and 4 points need 1 + 2 + 14 = 17
        // words, and their points start at words 3 and 9.
        std::size_t total = 0;
        for (std::size_t i = 0; i < count; ++i)
            total += std::size_t(a.U(1 + i));
        if (1 + count + 2 * total > n)
            break;
        std::vector<QPolygonF> polygons;
        std::size_t at = 1 + count;
        for (std::size_t i = 0; i < count; ++i) {
            polygons.push_back(points(at, std::size_t(a.U(1 + i))));
            at += 2 * std::size_t(a.U(1 + i));
        }
        FPlayer.PolyPolygon(polygons);
        break;
    }
    case SetPixel:
        // The colour fills words 0 and 1, ahead of the point.
        if (n >= 4)
            FPlayer.SetPixel(a.Point(2), ColorRef(a.D(0)));
        break;
    case FillRegion:
    case FrameRegion:
        // Both records start with the region and the brush; framing adds the height and width of
        // the border.
        if (n >= (function == FillRegion ? 2u : 4u)) {
            const TObject* region = RegionObject(a.U(0));
            const TObject* brush = FPlayer.Object(std::uint32_t(a.U(1)));
            if (!region || !brush || brush->Kind != TObject::TKind::Brush)
                break;
            if (function == FillRegion)
                FPlayer.FillRegion(region->Region, brush->Brush);
            else
                FPlayer.FrameRegion(region->Region, brush->Brush, QSizeF(a.S(3), a.S(2)));
        }
        break;
    case PaintRegion:
        if (n >= 1)
            if (const TObject* region = RegionObject(a.U(0)))
                FPlayer.PaintRegion(region->Region);
        break;
    default: return false;
    }
    return true;
}

void TWmfRecords::Text(QPointF at, QByteArrayView bytes, const std::vector<double>& advances, unsigned options,
                       const std::optional<QRectF>& rect)
{
    // The bytes are read as Windows-1252 whatever font is selected; the character set in the font
    // record is not consulted.
    FPlayer.TextOut(at, CodePage::FromCp1252(bytes), advances, options, rect);
}

void TWmfRecords::Bitmap(const TParams& a, std::size_t dibWord, std::uint32_t rop, QRectF source, const QRectF& dest)
{
    const QByteArrayView dib = a.Bytes(dibWord, 2 * a.Count);
    const qsizetype info = GdiBitmap::PackedInfoSize(dib);
    // Without a readable header there is nothing to draw, and the record is dropped.
    if (!info)
        return;
    const QImage image = GdiBitmap::Decode(dib.first(info), dib.sliced(info), FBudget);
    if (image.isNull())
        return;
    // Turns a source top counted from the bottom into one counted from the top of the decoded
    // image. With an image 100 rows high, a source at 10 and 20 rows high moves to 100 - 10 - 20 =
    // 70.
    if (GdiBitmap::BottomUp(dib.first(info)))
        source.moveTop(image.height() - source.top() - source.height());
    FPlayer.DrawBitmap(image, source, dest, rop);
}

bool TWmfRecords::OutputRecord(int function, const TParams& a)
{
    const std::size_t n = a.Count;
    switch (function) {
    case TextOut: {
        const std::size_t length = n >= 1 ? std::size_t(a.U(0)) : 0;
        // Characters are padded to whole words: 5 bytes take 3 words, so the point is at word 4
        // and the record needs 6 words.
        const std::size_t words = (length + 1) / 2;
        if (n < 1 || 1 + words + 2 > n)
            break;
        Text(a.Point(1 + words), a.Bytes(1, length), {}, 0, std::nullopt);
        break;
    }
    case ExtTextOut: {
        if (n < 4)
            break;
        const unsigned options = unsigned(a.U(3));
        // The rectangle's four words are present only with one of these options, and they push the
        // text from word 4 to word 8.
        const bool withRect = options & (GdiPlayer::TextOpaque | GdiPlayer::TextClipped);
        const std::size_t first = withRect ? 8 : 4;
        const std::size_t length = std::size_t(a.U(2));
        const std::size_t words = (length + 1) / 2;
        if (first + words > n)
            break;
        // The advances follow the characters when the record holds them.
        std::vector<double> advances;
        // There is one advance for each byte of text. If the record has too few words for all of
        // them, none are read and the player gets an empty list.
        if (first + words + length <= n)
            for (std::size_t i = 0; i < length; ++i)
                advances.push_back(a.S(first + words + i));
        // This rectangle is stored left, top, right, bottom, the reverse of what Box reads.
        const std::optional<QRectF> rect =
            withRect ? std::optional<QRectF>(QRectF(QPointF(a.S(4), a.S(5)), QPointF(a.S(6), a.S(7)))) : std::nullopt;
        Text(a.Point(0), a.Bytes(first, length), advances, options, rect);
        break;
    }
    case PatBlt:
        if (n >= 6)
            FPlayer.PatternBlt(QRectF(a.S(5), a.S(4), a.S(3), a.S(2)), a.D(0));
        break;
    // The bitmap copies come without a bitmap (then they fill with the brush and carry one
    // reserved word more) or with one after their fixed words.
    case DibBitBlt:
        // The reserved word is word 4, so the destination sits one word later here than in the
        // branch with a bitmap. Exactly 9 words mean no bitmap. The copy does not stretch, so
        // source and destination share words 4 and 5 as their size.
        if (n == 9)
            FPlayer.PatternBlt(QRectF(a.S(8), a.S(7), a.S(6), a.S(5)), a.D(0));
        else if (n > 9)
            Bitmap(a, 8, a.D(0), QRectF(a.S(3), a.S(2), a.S(5), a.S(4)), QRectF(a.S(7), a.S(6), a.S(5), a.S(4)));
        break;
    case DibStretchBlt:
        // The same scheme with a separate source size: the reserved word is word 6 and shifts the
        // destination by one, and a bitmap would start at word 10.
        if (n == 11)
            FPlayer.PatternBlt(QRectF(a.S(10), a.S(9), a.S(8), a.S(7)), a.D(0));
        else if (n > 11)
            Bitmap(a, 10, a.D(0), QRectF(a.S(5), a.S(4), a.S(3), a.S(2)), QRectF(a.S(9), a.S(8), a.S(7), a.S(6)));
        break;
    case StretchDib:
        // Word 2 is passed over, which puts the source and destination one word later than in
        // DibStretchBlt.
        if (n > 11)
            Bitmap(a, 11, a.D(0), QRectF(a.S(6), a.S(5), a.S(4), a.S(3)), QRectF(a.S(10), a.S(9), a.S(8), a.S(7)));
        break;
    case SetDibToDevice:
        // This record carries no raster operation, so a plain copy is used. Source and destination
        // have the same size, words 5 and 6.
        if (n > 9)
            Bitmap(a, 9, GdiPlayer::RopSourceCopy, QRectF(a.S(4), a.S(3), a.S(6), a.S(5)),
                   QRectF(a.S(8), a.S(7), a.S(6), a.S(5)));
        break;
    default: return false;
    }
    return true;
}

// Walks the records from the first after the header: calls visit(function, params) for each
// until it returns false, the end record, or a record that does not fit in the file.
template <typename TVisit>
void ForEachRecord(QByteArrayView data, qsizetype offset, TVisit visit)
{
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    // The smallest record is 6 bytes: a size of four bytes and a function of two.
    while (data.size() - offset >= 6) {
        const std::uint32_t words = qFromLittleEndian<quint32>(p + offset);
        // The size counts words and includes the 3 of the record's own head. A smaller one would
        // make the parameter count below wrap round, and 0 would keep the loop in place. Comparing
        // in words avoids doubling an unchecked 32-bit number.
        if (words < 3 || words > std::uint32_t((data.size() - offset) / 2))
            return;
        const int function = qFromLittleEndian<quint16>(p + offset + 4);
        if (function == EndOfFile || !visit(function, TParams{p + offset + 6, std::size_t(words) - 3}))
            return;
        // A record of 5 words has 2 parameter words, and the next one starts 10 bytes on.
        offset += qsizetype(words) * 2;
    }
}

// Tells FindFrame where to stop looking for the window. MoveTo is absent because it only sets the
// position. A new drawing record handled above needs its case here too, or a window set after it
// could become the frame.
bool IsDrawing(int function)
{
    switch (function) {
    case LineTo:
    case Rectangle:
    case Ellipse:
    case RoundRect:
    case Arc:
    case Pie:
    case Chord:
    case Polygon:
    case Polyline:
    case PolyPolygon:
    case TextOut:
    case ExtTextOut:
    case PatBlt:
    case DibBitBlt:
    case DibStretchBlt:
    case StretchDib:
    case SetDibToDevice:
    case SetPixel:
    case FillRegion:
    case FrameRegion:
    case PaintRegion: return true;
    default: return false;
    }
}

// The frame: the placeable box, else the window the records set before they draw.
struct TFrame {
    QPointF Org{0, 0};
    // Keeps the sign of a window extent, so that a mirrored axis stays mirrored; Size holds the
    // absolute values.
    QSizeF Ext;
    QSizeF Size; // pixels; empty without a frame
};

// The data must have passed IsWmf, as the header is read here without checking its length.
TFrame FindFrame(QByteArrayView data, qsizetype first)
{
    TFrame frame;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    if (qFromLittleEndian<quint32>(p) == PlaceableKey) {
        const int left = std::int16_t(qFromLittleEndian<quint16>(p + 6)),
                  top = std::int16_t(qFromLittleEndian<quint16>(p + 8));
        const int right = std::int16_t(qFromLittleEndian<quint16>(p + 10)),
                  bottom = std::int16_t(qFromLittleEndian<quint16>(p + 12));
        // A resolution of 0 would divide by zero below, so 1440 units to the inch stand in.
        const int inch = qFromLittleEndian<quint16>(p + 14) ? qFromLittleEndian<quint16>(p + 14) : 1440;
        if (right != left && bottom != top) {
            // A box with swapped edges is put in order, so the extent from this header is
            // positive.
            frame.Org = QPointF(std::min(left, right), std::min(top, bottom));
            frame.Ext = QSizeF(std::abs(right - left), std::abs(bottom - top));
            // Units become inches and then pixels: a box of 2880 by 1440 at 1440 to the inch gives
            // 192 by 96.
            frame.Size = frame.Ext * (PixelsPerInch / inch);
        }
    }
    if (!frame.Size.isEmpty())
        return frame;
    std::optional<QPointF> org;
    std::optional<QSizeF> ext;
    // Extents with a zero side are passed over. The walk ends once both origin and extent are
    // known, or at the first drawing record.
    ForEachRecord(data, first, [&](int function, const TParams& a) {
        if (function == SetWindowOrg && a.Count >= 2)
            org = a.Point(0);
        else if (function == SetWindowExt && a.Count >= 2 && a.S(0) != 0 && a.S(1) != 0)
            ext = QSizeF(a.S(1), a.S(0));
        // The window is taken as it stands at the first drawing.
        return !(ext && org) && !IsDrawing(function);
    });
    // An origin alone makes no frame, while an extent alone takes the origin 0, 0. One logical
    // unit then counts as one pixel.
    if (ext) {
        frame.Org = org.value_or(QPointF(0, 0));
        frame.Ext = *ext;
        frame.Size = QSizeF(std::abs(ext->width()), std::abs(ext->height()));
    }
    return frame;
}

} // namespace

bool IsWmf(QByteArrayView data)
{
    // The standard header is 18 bytes, and the reads below rely on them being there.
    if (data.size() < 18)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    // Behind the placeable header a whole standard header must follow, which is checked in the
    // same way.
    if (qFromLittleEndian<quint32>(p) == PlaceableKey)
        return data.size() >= PlaceableSize + 18 && IsWmf(data.sliced(PlaceableSize));
    const int type = qFromLittleEndian<quint16>(p);
    const int version = qFromLittleEndian<quint16>(p + 4);
    return (type == 1 || type == 2) && qFromLittleEndian<quint16>(p + 2) == HeaderWords
        && (version == 0x0300 || version == 0x0100);
}

std::optional<TWmfPicture> Play(QByteArrayView data)
{
    // Comes first because the reads of the key here and in FindFrame do not check the length.
    if (!IsWmf(data))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    // The records start at byte 18, or at byte 40 behind a placeable header.
    const qsizetype first = (qFromLittleEndian<quint32>(p) == PlaceableKey ? PlaceableSize : 0) + HeaderWords * 2;
    const TFrame frame = FindFrame(data, first);
    QSizeF size = frame.Size;

    TWmfPicture result;
    {
        // The window maps onto the frame's pixels. Without a frame the records play one logical
        // unit a pixel and the frame is what they drew.
        GdiPlayer::TSetup setup;
        setup.MapMode = GdiPlayer::TMapMode::Anisotropic;
        if (!size.isEmpty()) {
            setup.WindowOrg = frame.Org;
            setup.WindowExt = frame.Ext;
            setup.ViewportExt = size;
            setup.Frame = QRectF(QPointF(0, 0), size);
        }
        // The inner block ends the recording: the painter is destroyed at its end, which completes
        // the QPicture before its bounds are read below. The player and the records object are
        // declared later and so go first, while the painter still exists.
        QPainter painter(&result.Picture);
        GdiPlayer::TPlayer player(painter, setup);
        TWmfRecords records(player);
        bool played = false;
        ForEachRecord(data, first, [&](int function, const TParams& a) {
            played = true;
            return records.Record(function, a);
        });
        // A file without records fails only when it has no frame either; with a frame it gives an
        // empty picture of that size.
        if (!played && size.isEmpty())
            return std::nullopt;
        // Asked here because the player does not outlive this block.
        result.Drawn = player.Drawings() > 0;
    }
    if (size.isEmpty()) {
        const QRect bounds = result.Picture.boundingRect();
        if (bounds.isEmpty())
            return std::nullopt;
        // Records the picture again with its top left corner at 0, 0. Bounds of 200 by 100 at 30,
        // 40 are shifted by -30, -40 and give a size of 200 by 100.
        QPicture moved;
        QPainter painter(&moved);
        painter.translate(-bounds.topLeft());
        painter.drawPicture(0, 0, result.Picture);
        // The new recording must be finished before it is copied into the result.
        painter.end();
        result.Picture = moved;
        size = bounds.size();
    }
    result.Size = size;
    return result;
}

} // namespace WmfPlayer
