#include "platform/gdi/EmfPicture.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/GdiPlayer.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace EmfPicture {

namespace {

using GdiPlayer::TBrushDesc;
using GdiPlayer::TObject;
using GdiPlayer::TPenDesc;

constexpr std::uint32_t Signature = 0x464D4520; // " EMF"
constexpr qsizetype HeaderSize = 88;
constexpr qsizetype HeaderWithMicrometres = 108;
constexpr double PixelsPerInch = 96;
// Longest text drawn of one string, as on the desktop.
constexpr std::uint32_t MaxTextLength = 8192;

// The record types.
enum TRecord : std::uint32_t {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    SetBrushOrgEx = 13,
    EndOfFile = 14,
    SetPixelV = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetRop2 = 20,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    OffsetClipRgn = 26,
    MoveToEx = 27,
    SetMetaRgn = 28,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SaveDC = 33,
    RestoreDC = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    CreatePalette = 49,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    SetMiterLimit = 58,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    FlattenPath = 65,
    WidenPath = 66,
    SelectClipPath = 67,
    AbortPath = 68,
    FillRgn = 71,
    FrameRgn = 72,
    PaintRgn = 74,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    SetDIBitsToDevice = 80,
    StretchDIBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDIBPatternBrushPt = 94,
    ExtCreatePen = 95,
    PolyTextOutA = 96,
    PolyTextOutW = 97,
    AlphaBlend = 114,
    TransparentBlt = 116,
};

constexpr std::uint32_t StockObjectFlag = 0x80000000;
constexpr std::uint32_t TextPdy = 0x2000; // the advances come in pairs: x and y
constexpr std::uint32_t BrushNull = 1;
constexpr std::uint32_t BrushHatched = 2;
constexpr std::uint32_t AlphaFromSource = 1;


QColor ColorRef(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

// One record's bytes; reads past them give 0 (callers check Has first).
struct TRecordView {
    const uchar* P = nullptr;
    std::uint32_t Size = 0;

    bool Has(std::uint64_t offset, std::uint64_t length) const { return offset + length <= Size; }
    std::uint32_t D(std::uint64_t offset) const { return Has(offset, 4) ? qFromLittleEndian<quint32>(P + offset) : 0; }
    std::int32_t L(std::uint64_t offset) const { return std::int32_t(D(offset)); }
    std::int16_t S(std::uint64_t offset) const
    {
        return Has(offset, 2) ? std::int16_t(P[offset] | P[offset + 1] << 8) : std::int16_t(0);
    }
    double F(std::uint64_t offset) const { return double(std::bit_cast<float>(D(offset))); }
    QPointF Point(std::uint64_t offset) const { return QPointF(L(offset), L(offset + 4)); }
    QSizeF Size2(std::uint64_t offset) const { return QSizeF(L(offset), L(offset + 4)); }
    // A rectangle given by its left, top, right and bottom.
    QRectF Rect(std::uint64_t offset) const
    {
        return QRectF(QPointF(L(offset), L(offset + 4)), QPointF(L(offset + 8), L(offset + 12)));
    }
    QByteArrayView Bytes(std::uint64_t offset, std::uint64_t length) const
    {
        return Has(offset, length) ? QByteArrayView(P + offset, qsizetype(length)) : QByteArrayView();
    }
};

class TEmfRecords {
public:
    explicit TEmfRecords(GdiPlayer::TPlayer& player) : FPlayer(player) {}

    // False at the end-of-file record.
    bool Record(std::uint32_t type, const TRecordView& r);

private:
    bool StateRecord(std::uint32_t type, const TRecordView& r);
    bool ObjectRecord(std::uint32_t type, const TRecordView& r);
    bool ClipRecord(std::uint32_t type, const TRecordView& r);
    bool ShapeRecord(std::uint32_t type, const TRecordView& r);
    bool PolyRecord(std::uint32_t type, const TRecordView& r);
    bool PathRecord(std::uint32_t type, const TRecordView& r);
    bool TextRecord(std::uint32_t type, const TRecordView& r);
    bool BitmapRecord(std::uint32_t type, const TRecordView& r);

    void Text(const TRecordView& r, std::uint64_t at, bool wide);
    void CreateExtPen(const TRecordView& r);
    void CreateFont(const TRecordView& r);
    void CreatePatternBrush(const TRecordView& r, bool monochrome);
    // The bitmap of a record: header and rows at their offsets and lengths.
    QImage Bitmap(const TRecordView& r, std::uint64_t at, GdiBitmap::TAlpha alpha = GdiBitmap::TAlpha::Ignore);
    void Copy(const TRecordView& r, bool stretch);
    void Blend(const TRecordView& r, bool transparentColor);
    void StretchDib(const TRecordView& r);
    void DibToDevice(const TRecordView& r);

    GdiPlayer::TPlayer& FPlayer;
    qint64 FBudget = GdiBitmap::PixelBudget;
};

// Points after a count: 32-bit pairs, or 16-bit pairs for the short forms.
QPolygonF ReadPoints(const TRecordView& r, std::uint64_t at, std::uint64_t count, bool small)
{
    QPolygonF points;
    const std::uint64_t step = small ? 4 : 8;
    if (count == 0 || !r.Has(at, count * step))
        return points;
    points.reserve(qsizetype(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t p = at + i * step;
        points << (small ? QPointF(r.S(p), r.S(p + 2)) : r.Point(p));
    }
    return points;
}

// The groups of a poly-polygon or poly-polyline: the number of groups and points, each
// group's count, the points.
std::vector<QPolygonF> ReadGroups(const TRecordView& r, bool small)
{
    std::vector<QPolygonF> groups;
    const std::uint64_t count = r.D(24), total = r.D(28);
    if (!r.Has(32, count * 4))
        return groups;
    const QPolygonF points = ReadPoints(r, 32 + count * 4, total, small);
    std::uint64_t used = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t n = r.D(32 + 4 * i);
        if (n > std::uint64_t(points.size()) - used)
            return {};
        groups.push_back(points.mid(qsizetype(used), qsizetype(n)));
        used += n;
    }
    return groups;
}

// A region's data (header of 32 bytes, then its rectangles) as an area of the record's units;
// nullopt for data that is not a region or too complex a one.
std::optional<QPainterPath> ReadRegion(GdiPlayer::TPlayer& player, const TRecordView& r, std::uint64_t at,
                                       std::uint64_t length)
{
    if (length < 32 || !r.Has(at, length))
        return std::nullopt;
    const std::uint64_t count = r.D(at + 8);
    if (r.D(at) != 32 || count > (length - 32) / 16)
        return std::nullopt;
    std::vector<QRectF> rects;
    rects.reserve(std::size_t(count));
    for (std::uint64_t i = 0; i < count; ++i)
        rects.push_back(r.Rect(at + 32 + 16 * i));
    return player.RegionFromRects(rects);
}

bool TEmfRecords::Record(std::uint32_t type, const TRecordView& r)
{
    if (type == EndOfFile)
        return false;
    // Each group plays the records it knows; comments (EMF+ among them), palettes and the
    // rest are passed over.
    (void)(StateRecord(type, r) || ObjectRecord(type, r) || ClipRecord(type, r) || ShapeRecord(type, r)
           || PolyRecord(type, r) || PathRecord(type, r) || TextRecord(type, r) || BitmapRecord(type, r));
    return true;
}

bool TEmfRecords::StateRecord(std::uint32_t type, const TRecordView& r)
{
    switch (type) {
    case SetWindowExtEx: FPlayer.SetWindowExt(r.Size2(8)); break;
    case SetWindowOrgEx: FPlayer.SetWindowOrg(r.Point(8)); break;
    case SetViewportExtEx: FPlayer.SetViewportExt(r.Size2(8)); break;
    case SetViewportOrgEx: FPlayer.SetViewportOrg(r.Point(8)); break;
    case SetBrushOrgEx: FPlayer.SetBrushOrg(r.Point(8)); break;
    case SetMapMode:
        if (r.D(8) >= 1 && r.D(8) <= 8)
            FPlayer.SetMapMode(GdiPlayer::TMapMode(r.D(8)));
        break;
    case SetBkMode: FPlayer.SetBkMode(int(r.D(8))); break;
    case SetPolyFillMode: FPlayer.SetPolyFillMode(int(r.D(8))); break;
    case SetRop2: FPlayer.SetRop2(int(r.D(8))); break;
    case SetTextAlign: FPlayer.SetTextAlign(r.D(8)); break;
    case SetTextColor: FPlayer.SetTextColor(ColorRef(r.D(8))); break;
    case SetBkColor: FPlayer.SetBkColor(ColorRef(r.D(8))); break;
    case MoveToEx: FPlayer.MoveTo(r.Point(8)); break;
    case ScaleViewportExtEx: FPlayer.ScaleViewportExt(r.L(8), r.L(12), r.L(16), r.L(20)); break;
    case ScaleWindowExtEx: FPlayer.ScaleWindowExt(r.L(8), r.L(12), r.L(16), r.L(20)); break;
    case SaveDC: FPlayer.SaveDC(); break;
    case RestoreDC: FPlayer.RestoreDC(r.L(8)); break;
    case SetWorldTransform:
    case ModifyWorldTransform:
        if (r.Has(8, 24)) {
            const QTransform transform(r.F(8), r.F(12), r.F(16), r.F(20), r.F(24), r.F(28));
            FPlayer.ModifyWorldTransform(transform, type == SetWorldTransform ? 4 : int(r.D(32)));
        }
        break;
    case SetArcDirection: FPlayer.SetArcDirection(int(r.D(8))); break;
    case SetMiterLimit: {
        // Written as a float by most, as an integer by some.
        const double limit = r.F(8);
        FPlayer.SetMiterLimit(limit >= 1 && limit <= 1000 ? limit : double(r.D(8)));
        break;
    }
    default: return false;
    }
    return true;
}

bool TEmfRecords::ObjectRecord(std::uint32_t type, const TRecordView& r)
{
    switch (type) {
    case SelectObject:
        if (r.D(8) & StockObjectFlag)
            FPlayer.SelectStockObject(r.D(8) & ~StockObjectFlag);
        else
            FPlayer.SelectObject(r.D(8));
        break;
    case DeleteObject: FPlayer.DeleteObject(r.D(8)); break;
    case CreatePen: {
        if (!r.Has(8, 20))
            break;
        TObject object;
        object.Kind = TObject::TKind::Pen;
        object.Pen.Style = r.D(12) & (GdiPlayer::PenStyleMask | GdiPlayer::PenEndCapMask | GdiPlayer::PenJoinMask);
        object.Pen.Width = std::abs(double(r.L(16)));
        object.Pen.Cosmetic = object.Pen.Width == 0;
        object.Pen.Color = ColorRef(r.D(24));
        FPlayer.PutObject(r.D(8), std::move(object));
        break;
    }
    case ExtCreatePen: CreateExtPen(r); break;
    case CreateBrushIndirect: {
        if (!r.Has(8, 16))
            break;
        TObject object;
        object.Kind = TObject::TKind::Brush;
        object.Brush.Color = ColorRef(r.D(16));
        if (r.D(12) == BrushNull) {
            object.Brush.Style = TBrushDesc::TStyle::Null;
        } else if (r.D(12) == BrushHatched && r.D(20) <= 5) {
            object.Brush.Style = TBrushDesc::TStyle::Hatched;
            object.Brush.Hatch = int(r.D(20));
        }
        FPlayer.PutObject(r.D(8), std::move(object));
        break;
    }
    case CreateDIBPatternBrushPt: CreatePatternBrush(r, false); break;
    case CreateMonoBrush: CreatePatternBrush(r, true); break;
    case ExtCreateFontIndirectW: CreateFont(r); break;
    case CreatePalette: FPlayer.PutObject(r.D(8), TObject{TObject::TKind::Other, {}, {}, {}, {}}); break;
    default: return false;
    }
    return true;
}

void TEmfRecords::CreateExtPen(const TRecordView& r)
{
    if (!r.Has(8, 44))
        return;
    TObject object;
    object.Kind = TObject::TKind::Pen;
    TPenDesc& pen = object.Pen;
    pen.Style = r.D(28);
    pen.Cosmetic = !(pen.Style & GdiPlayer::PenGeometric);
    pen.Width = pen.Cosmetic ? 0 : double(r.D(32));
    pen.Color = ColorRef(r.D(40));
    if (r.D(36) == BrushNull)
        pen.Style = (pen.Style & ~GdiPlayer::PenStyleMask) | GdiPlayer::PenNull;
    const std::uint64_t entries = r.D(48);
    if ((pen.Style & GdiPlayer::PenStyleMask) == GdiPlayer::PenUserStyle && entries <= 16 && r.Has(52, entries * 4))
        for (std::uint64_t i = 0; i < entries; ++i)
            pen.Dashes.push_back(double(r.D(52 + 4 * i)));
    FPlayer.PutObject(r.D(8), std::move(object));
}

void TEmfRecords::CreateFont(const TRecordView& r)
{
    if (!r.Has(8, 32))
        return;
    TObject object;
    object.Kind = TObject::TKind::Font;
    GdiPlayer::TFontDesc& font = object.Font;
    font.Height = r.L(12);
    font.Width = r.L(16);
    font.Escapement = r.L(20);
    font.Weight = r.L(28) > 0 ? std::min(r.L(28), 1000) : 400;
    font.Italic = r.Has(32, 1) && r.P[32];
    font.Underline = r.Has(33, 1) && r.P[33];
    font.StrikeOut = r.Has(34, 1) && r.P[34];
    // The face: up to 32 UTF-16 characters, ended by a 0.
    QString face;
    for (std::uint64_t at = 40; at < 104 && r.Has(at, 2) && r.S(at) != 0; at += 2)
        face.append(QChar(char16_t(r.S(at))));
    if (!face.isEmpty())
        font.Face = face;
    FPlayer.PutObject(r.D(8), std::move(object));
}

void TEmfRecords::CreatePatternBrush(const TRecordView& r, bool monochrome)
{
    if (!r.Has(8, 24))
        return;
    TObject object;
    object.Kind = TObject::TKind::Brush;
    const QByteArrayView info = r.Bytes(r.D(16), r.D(20)), bits = r.Bytes(r.D(24), r.D(28));
    object.Brush.Style = TBrushDesc::TStyle::Pattern;
    object.Brush.Monochrome = monochrome;
    object.Brush.Pattern = monochrome ? GdiBitmap::DecodeMonochrome(info, bits, Qt::black, Qt::white)
                                      : GdiBitmap::Decode(info, bits, FBudget);
    if (object.Brush.Pattern.isNull())
        object.Brush = TBrushDesc{TBrushDesc::TStyle::Solid, Qt::gray, 0, {}, false};
    FPlayer.PutObject(r.D(8), std::move(object));
}

bool TEmfRecords::ClipRecord(std::uint32_t type, const TRecordView& r)
{
    switch (type) {
    case OffsetClipRgn: FPlayer.OffsetClip(r.Point(8)); break;
    case SetMetaRgn: FPlayer.SetMetaRegion(); break;
    case ExcludeClipRect:
        if (r.Has(8, 16))
            FPlayer.ExcludeClipRect(r.Rect(8));
        break;
    case IntersectClipRect:
        if (r.Has(8, 16))
            FPlayer.IntersectClipRect(r.Rect(8));
        break;
    case SelectClipPath:
        if (r.D(8) >= 1 && r.D(8) <= 5)
            FPlayer.SelectClipPath(GdiPlayer::TClipMode(r.D(8)));
        break;
    case ExtSelectClipRgn: {
        const std::uint32_t mode = r.D(12);
        if (mode < 1 || mode > 5)
            break;
        const std::uint32_t length = r.D(8);
        if (length == 0) {
            FPlayer.SelectDeviceClipRegion(std::nullopt, GdiPlayer::TClipMode(mode));
        } else if (const std::optional<QPainterPath> region = ReadRegion(FPlayer, r, 16, length)) {
            FPlayer.SelectDeviceClipRegion(region, GdiPlayer::TClipMode(mode));
        }
        break;
    }
    default: return false;
    }
    return true;
}

bool TEmfRecords::ShapeRecord(std::uint32_t type, const TRecordView& r)
{
    switch (type) {
    case Rectangle:
    case Ellipse:
        if (!r.Has(8, 16))
            break;
        if (type == Rectangle)
            FPlayer.Rectangle(r.Rect(8));
        else
            FPlayer.Ellipse(r.Rect(8));
        break;
    case RoundRect:
        if (r.Has(8, 24))
            FPlayer.RoundRect(r.Rect(8), r.Size2(24));
        break;
    case Arc:
    case Chord:
    case Pie:
    case ArcTo:
        if (r.Has(8, 32)) {
            const GdiPlayer::TArcKind kind = type == Arc ? GdiPlayer::TArcKind::Arc
                : type == Chord                          ? GdiPlayer::TArcKind::Chord
                : type == Pie                            ? GdiPlayer::TArcKind::Pie
                                                         : GdiPlayer::TArcKind::ArcTo;
            FPlayer.Arc(kind, r.Rect(8), r.Point(24), r.Point(32));
        }
        break;
    case AngleArc:
        if (r.Has(8, 20))
            FPlayer.AngleArc(r.Point(8), double(r.D(16)), r.F(20), r.F(24));
        break;
    case LineTo: FPlayer.LineTo(r.Point(8)); break;
    case SetPixelV: FPlayer.SetPixel(r.Point(8), ColorRef(r.D(16))); break;
    case FillRgn:
    case PaintRgn:
    case FrameRgn: {
        const std::uint64_t regionAt = type == FillRgn ? 32 : type == FrameRgn ? 40 : 28;
        const std::optional<QPainterPath> region = ReadRegion(FPlayer, r, regionAt, r.D(24));
        if (!region)
            break;
        if (type == PaintRgn) {
            FPlayer.PaintRegion(*region);
            break;
        }
        const std::uint32_t index = r.D(28);
        std::optional<TBrushDesc> brush;
        if (index & StockObjectFlag)
            brush = GdiPlayer::TPlayer::StockBrush(index & ~StockObjectFlag);
        else if (const TObject* object = FPlayer.Object(index); object && object->Kind == TObject::TKind::Brush)
            brush = object->Brush;
        if (!brush)
            break;
        if (type == FillRgn)
            FPlayer.FillRegion(*region, *brush);
        else
            FPlayer.FrameRegion(*region, *brush, r.Size2(32));
        break;
    }
    default: return false;
    }
    return true;
}

bool TEmfRecords::PolyRecord(std::uint32_t type, const TRecordView& r)
{
    const bool small = type >= PolyBezier16 && type <= PolyDraw16;
    switch (type) {
    case PolyBezier:
    case Polygon:
    case Polyline:
    case PolyBezierTo:
    case PolylineTo:
    case PolyBezier16:
    case Polygon16:
    case Polyline16:
    case PolyBezierTo16:
    case PolylineTo16: {
        const QPolygonF points = ReadPoints(r, 28, r.D(24), small);
        if (points.isEmpty())
            break;
        switch (small ? type - PolyBezier16 + PolyBezier : type) {
        case PolyBezier: FPlayer.PolyBezier(points); break;
        case Polygon: FPlayer.Polygon(points); break;
        case Polyline: FPlayer.Polyline(points); break;
        case PolyBezierTo: FPlayer.PolyBezierTo(points); break;
        default: FPlayer.PolylineTo(points); break;
        }
        break;
    }
    case PolyPolyline:
    case PolyPolygon:
    case PolyPolyline16:
    case PolyPolygon16: {
        const std::vector<QPolygonF> groups = ReadGroups(r, small);
        if (type == PolyPolygon || type == PolyPolygon16)
            FPlayer.PolyPolygon(groups);
        else
            FPlayer.PolyPolyline(groups);
        break;
    }
    case PolyDraw:
    case PolyDraw16: {
        const std::uint64_t count = r.D(24);
        const QPolygonF points = ReadPoints(r, 28, count, small);
        const std::uint64_t typesAt = 28 + count * (small ? 4 : 8);
        if (points.isEmpty() || !r.Has(typesAt, count))
            break;
        FPlayer.PolyDraw(points, std::vector<std::uint8_t>(r.P + typesAt, r.P + typesAt + count));
        break;
    }
    default: return false;
    }
    return true;
}

bool TEmfRecords::PathRecord(std::uint32_t type, const TRecordView&)
{
    switch (type) {
    case BeginPath: FPlayer.BeginPath(); break;
    case EndPath: FPlayer.EndPath(); break;
    case CloseFigure: FPlayer.CloseFigure(); break;
    case FillPath: FPlayer.FillPath(); break;
    case StrokeAndFillPath: FPlayer.StrokeAndFillPath(); break;
    case StrokePath: FPlayer.StrokePath(); break;
    case WidenPath: FPlayer.WidenPath(); break;
    case AbortPath: FPlayer.AbortPath(); break;
    case FlattenPath: break; // our paths draw the same flattened
    default: return false;
    }
    return true;
}

// One text at its place in the record: reference point, length, offset of the characters,
// options, rectangle, offset of the advances.
void TEmfRecords::Text(const TRecordView& r, std::uint64_t at, bool wide)
{
    if (!r.Has(at, 40))
        return;
    const std::uint64_t length = std::min(r.D(at + 8), MaxTextLength);
    const std::uint64_t textAt = r.D(at + 12);
    const std::uint32_t options = r.D(at + 16);
    const std::uint64_t dxAt = r.D(at + 36);
    QString text;
    if (wide) {
        if (!r.Has(textAt, length * 2))
            return;
        text.resize(qsizetype(length));
        for (std::uint64_t i = 0; i < length; ++i)
            text[qsizetype(i)] = QChar(char16_t(r.S(textAt + 2 * i)));
    } else {
        if (!r.Has(textAt, length))
            return;
        text = CodePage::FromCp1252(r.Bytes(textAt, length));
    }
    std::vector<double> advances;
    const std::uint64_t step = options & TextPdy ? 8 : 4;
    if (dxAt != 0 && r.Has(dxAt, length * step)) {
        advances.reserve(std::size_t(length));
        for (std::uint64_t i = 0; i < length; ++i)
            advances.push_back(r.L(dxAt + i * step));
    }
    std::optional<QRectF> rect;
    if (options & (GdiPlayer::TextOpaque | GdiPlayer::TextClipped))
        rect = r.Rect(at + 20);
    FPlayer.TextOut(r.Point(at), text, advances, options, rect);
}

bool TEmfRecords::TextRecord(std::uint32_t type, const TRecordView& r)
{
    switch (type) {
    case ExtTextOutA:
    case ExtTextOutW: Text(r, 36, type == ExtTextOutW); break;
    case PolyTextOutA:
    case PolyTextOutW: {
        const std::uint64_t count = r.D(36);
        if (count > (r.Size - std::min<std::uint64_t>(r.Size, 40)) / 40)
            break;
        for (std::uint64_t i = 0; i < count; ++i)
            Text(r, 40 + 40 * i, type == PolyTextOutW);
        break;
    }
    default: return false;
    }
    return true;
}

QImage TEmfRecords::Bitmap(const TRecordView& r, std::uint64_t at, GdiBitmap::TAlpha alpha)
{
    const std::uint64_t infoAt = r.D(at), infoLength = r.D(at + 4);
    const std::uint64_t bitsAt = r.D(at + 8), bitsLength = r.D(at + 12);
    if (!r.Has(infoAt, infoLength) || !r.Has(bitsAt, bitsLength) || infoLength == 0)
        return {};
    return GdiBitmap::Decode(r.Bytes(infoAt, infoLength), r.Bytes(bitsAt, bitsLength), FBudget, alpha);
}

// The source rectangle of a copy: the whole bitmap when it is just the rectangle's pixels,
// else the rectangle within it.
QRectF SourceRect(const QImage& image, const QRectF& source)
{
    if (std::abs(source.width()) == image.width() && std::abs(source.height()) == image.height())
        return QRectF(image.rect());
    return source;
}

void TEmfRecords::Copy(const TRecordView& r, bool stretch)
{
    if (!r.Has(8, stretch ? 100 : 92))
        return;
    const QRectF dest(r.L(24), r.L(28), r.L(32), r.L(36));
    const std::uint32_t rop = r.D(40);
    if (r.D(88) == 0) { // no source: the brush
        FPlayer.PatternBlt(dest, rop);
        return;
    }
    const QImage image = Bitmap(r, 84);
    const QRectF source(r.L(44), r.L(48), stretch ? r.L(100) : dest.width(), stretch ? r.L(104) : dest.height());
    FPlayer.DrawBitmap(image, SourceRect(image, source), dest, rop);
}

void TEmfRecords::Blend(const TRecordView& r, bool transparentColor)
{
    if (!r.Has(8, 100))
        return;
    const QRectF dest(r.L(24), r.L(28), r.L(32), r.L(36));
    const std::uint32_t function = r.D(40);
    const bool sourceAlpha = !transparentColor && (function >> 24 & 0xFF) == AlphaFromSource;
    QImage image = Bitmap(r, 84, sourceAlpha ? GdiBitmap::TAlpha::Premultiplied : GdiBitmap::TAlpha::Ignore);
    if (image.isNull())
        return;
    if (transparentColor) {
        // Pixels of the colour in the record are left out.
        const QRgb key = ColorRef(function).rgb() & 0xFFFFFF;
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
    }
    const QRectF source(r.L(44), r.L(48), r.L(100), r.L(104));
    const double opacity = transparentColor ? 1 : (function >> 16 & 0xFF) / 255.0;
    FPlayer.DrawBitmap(image, SourceRect(image, source), dest, GdiPlayer::RopSourceCopy, opacity);
}

void TEmfRecords::StretchDib(const TRecordView& r)
{
    if (!r.Has(8, 72))
        return;
    const QImage image = Bitmap(r, 48);
    if (image.isNull()) {
        if (r.D(52) == 0) // no bitmap: the brush
            FPlayer.PatternBlt(QRectF(r.L(24), r.L(28), r.L(72), r.L(76)), r.D(68));
        return;
    }
    // The source rectangle counts rows from the bottom of a bottom-up bitmap.
    const double height = r.L(44);
    const double y =
        GdiBitmap::BottomUp(r.Bytes(r.D(48), r.D(52))) ? double(image.height()) - r.L(36) - height : r.L(36);
    FPlayer.DrawBitmap(image, QRectF(r.L(32), y, r.L(40), height), QRectF(r.L(24), r.L(28), r.L(72), r.L(76)), r.D(68));
}

void TEmfRecords::DibToDevice(const TRecordView& r)
{
    if (!r.Has(8, 68))
        return;
    const QImage image = Bitmap(r, 48);
    if (image.isNull())
        return;
    const double width = r.L(40), height = r.L(44);
    const double y =
        GdiBitmap::BottomUp(r.Bytes(r.D(48), r.D(52))) ? double(image.height()) - r.L(36) - height : r.L(36);
    FPlayer.DrawBitmap(image, QRectF(r.L(32), y, width, height), QRectF(r.L(24), r.L(28), width, height),
                       GdiPlayer::RopSourceCopy);
}

bool TEmfRecords::BitmapRecord(std::uint32_t type, const TRecordView& r)
{
    switch (type) {
    case BitBlt: Copy(r, false); break;
    case StretchBlt: Copy(r, true); break;
    case AlphaBlend: Blend(r, false); break;
    case TransparentBlt: Blend(r, true); break;
    case StretchDIBits: StretchDib(r); break;
    case SetDIBitsToDevice: DibToDevice(r); break;
    default: return false;
    }
    return true;
}

// The header's facts: the picture's size and how the recording device maps onto it.
struct THeaderFacts {
    QSizeF Size;
    GdiPlayer::TSetup Setup;
};

std::optional<THeaderFacts> ReadHeader(QByteArrayView data)
{
    const TRecordView h{reinterpret_cast<const uchar*>(data.data()),
                        std::uint32_t(std::min<qsizetype>(
                            data.size(), qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(data.data()) + 4)))};
    THeaderFacts facts;
    GdiPlayer::TSetup& setup = facts.Setup;
    // The recording device: its pixels and its size in millimetres (in micrometres when given).
    const QSizeF pixels(h.L(72), h.L(76));
    QSizeF millimetres(h.L(80), h.L(84));
    if (h.Size >= HeaderWithMicrometres && h.L(100) > 0 && h.L(104) > 0)
        millimetres = QSizeF(h.L(100) / 1000.0, h.L(104) / 1000.0);
    const auto sane = [](double px, double mm) { return px > 0 && mm > 0 && px / mm > 0.01 && px / mm < 10000; };
    if (sane(pixels.width(), millimetres.width()) && sane(pixels.height(), millimetres.height())) {
        setup.DevicePixels = pixels;
        setup.DeviceMillimetres = millimetres;
    }
    const double perMmX = setup.DevicePixels.width() / setup.DeviceMillimetres.width();
    const double perMmY = setup.DevicePixels.height() / setup.DeviceMillimetres.height();

    // The frame in hundredths of a millimetre, else the bounds in pixels of the device.
    const QRectF frame = h.Rect(24);
    facts.Size = QSizeF(frame.width() / 2540 * PixelsPerInch, frame.height() / 2540 * PixelsPerInch);
    if (facts.Size.width() >= 1 && facts.Size.height() >= 1) {
        const double sx = PixelsPerInch / 25.4 / perMmX, sy = PixelsPerInch / 25.4 / perMmY;
        setup.DeviceToPicture = QTransform::fromTranslate(-frame.left() / 100 * perMmX, -frame.top() / 100 * perMmY)
            * QTransform::fromScale(sx, sy);
    } else {
        const QRectF bounds = h.Rect(8);
        facts.Size = QSizeF(bounds.width() + 1, bounds.height() + 1);
        if (!(facts.Size.width() >= 1) || !(facts.Size.height() >= 1))
            return std::nullopt;
        setup.DeviceToPicture = QTransform::fromTranslate(-bounds.left(), -bounds.top());
    }
    setup.Frame = QRectF(QPointF(0, 0), facts.Size);
    return facts;
}

} // namespace

bool IsEmf(QByteArrayView data)
{
    if (data.size() < HeaderSize)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const std::uint32_t size = qFromLittleEndian<quint32>(p + 4);
    return qFromLittleEndian<quint32>(p) == Header && qFromLittleEndian<quint32>(p + 40) == Signature
        && size >= HeaderSize && size % 4 == 0 && size <= std::uint64_t(data.size());
}

std::optional<WmfPlayer::TWmfPicture> Read(QByteArrayView data)
{
    if (!IsEmf(data))
        return std::nullopt;
    const std::optional<THeaderFacts> header = ReadHeader(data);
    if (!header)
        return std::nullopt;
    WmfPlayer::TWmfPicture result;
    {
        QPainter painter(&result.Picture);
        GdiPlayer::TPlayer player(painter, header->Setup);
        TEmfRecords records(player);
        const auto* p = reinterpret_cast<const uchar*>(data.data());
        qsizetype offset = qsizetype(qFromLittleEndian<quint32>(p + 4));
        // Records up to the end record, or to one that does not fit in the file.
        while (data.size() - offset >= 8) {
            const std::uint32_t type = qFromLittleEndian<quint32>(p + offset);
            const std::uint32_t size = qFromLittleEndian<quint32>(p + offset + 4);
            if (size < 8 || size % 4 != 0 || size > std::uint64_t(data.size() - offset))
                break;
            if (!records.Record(type, TRecordView{p + offset, size}))
                break;
            offset += qsizetype(size);
        }
        result.Drawn = player.Drawings() > 0;
    }
    result.Size = header->Size;
    return result;
}

} // namespace EmfPicture
