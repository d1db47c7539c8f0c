#include "platform/gdi/WmfPlayer.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace WmfPlayer {

namespace {

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr int PlaceableSize = 22;
constexpr int HeaderWords = 9;
constexpr double PixelsPerInch = 96;
// Fonts are laid out at this pixel size and scaled to the size asked for.
constexpr double FontBase = 100;

std::uint16_t Word(const uchar* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t DWord(const uchar* p) { return std::uint32_t(Word(p)) | std::uint32_t(Word(p + 2)) << 16; }

// The parameter words of one record; reads past them give 0 (callers check the count first).
struct TParams {
    const uchar* P = nullptr;
    std::size_t Count = 0; // words
    int U(std::size_t i) const { return i < Count ? Word(P + 2 * i) : 0; }
    int S(std::size_t i) const { return std::int16_t(U(i)); }
    std::uint32_t D(std::size_t i) const { return std::uint32_t(U(i)) | std::uint32_t(U(i + 1)) << 16; }
    QByteArrayView Bytes(std::size_t word, std::size_t length) const
    {
        const std::size_t start = std::min(2 * word, 2 * Count);
        return {P + start, qsizetype(std::min(length, 2 * Count - start))};
    }
};

QColor ColorRef(std::uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

struct TFontDesc {
    int Height = -12;
    int Escapement = 0;
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QString Face = QStringLiteral("Arial");
};

struct TObject {
    enum class TKind { Free, Other, Pen, Brush, Font } Kind = TKind::Free;
    QPen Pen;
    QBrush Brush;
    TFontDesc Font;
};

struct TState {
    QPen Pen{Qt::black, 0};
    QBrush Brush{Qt::white};
    TFontDesc Font;
    QColor TextColor{Qt::black};
    QColor BkColor{Qt::white};
    Qt::FillRule FillRule = Qt::OddEvenFill;
    int TextAlign = 0;
    QPointF Position;
    QPointF WindowOrg{0, 0};
    QSizeF WindowExt{1, 1};
};

// A device-independent bitmap (header, colours, pixels) decoded through a BMP file built around it.
QImage DecodeDib(QByteArrayView dib)
{
    if (dib.size() < 12)
        return {};
    const auto* p = reinterpret_cast<const uchar*>(dib.data());
    const std::uint32_t headerSize = DWord(p);
    int bits = 0;
    std::uint32_t colors = 0;
    std::uint32_t colorBytes = 4;
    std::uint32_t masks = 0;
    if (headerSize == 12) {
        bits = Word(p + 10);
        colorBytes = 3;
        colors = bits <= 8 ? 1u << bits : 0;
    } else if (headerSize >= 40 && dib.size() >= 40) {
        bits = Word(p + 14);
        const std::uint32_t compression = DWord(p + 16);
        colors = DWord(p + 32);
        if (colors == 0 && bits <= 8)
            colors = 1u << bits;
        if (colors > 256)
            return {};
        if (headerSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
    } else {
        return {};
    }
    const qint64 offBits = 14 + qint64(headerSize) + masks + qint64(colors) * colorBytes;
    if (offBits - 14 > dib.size())
        return {};
    QByteArray file;
    file.reserve(14 + dib.size());
    const qint64 fileSize = 14 + dib.size();
    const uchar header[14] = {'B', 'M', uchar(fileSize), uchar(fileSize >> 8), uchar(fileSize >> 16),
                              uchar(fileSize >> 24), 0, 0, 0, 0, uchar(offBits), uchar(offBits >> 8),
                              uchar(offBits >> 16), uchar(offBits >> 24)};
    file.append(reinterpret_cast<const char*>(header), 14);
    file.append(dib.data(), dib.size());
    ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(file);
    return decoded.Status == TStatus::Ok ? decoded.Image : QImage();
}

class TPlayer {
public:
    TPlayer(QPainter& painter, QPointF frameOrg, QSizeF frameExt, QSizeF size) : FPainter(painter), FSize(size)
    {
        FState.WindowOrg = frameOrg;
        FState.WindowExt = frameExt;
        FPainter.setRenderHint(QPainter::Antialiasing);
        FPainter.setRenderHint(QPainter::TextAntialiasing);
        FPainter.setPen(FState.Pen);
        FPainter.setBrush(FState.Brush);
    }

    // False at the end-of-file record.
    bool Record(int function, const TParams& a);

private:
    double ScaleX() const { return FSize.width() / FState.WindowExt.width(); }
    double ScaleY() const { return FSize.height() / FState.WindowExt.height(); }
    double Scale() const { return std::sqrt(std::abs(ScaleX() * ScaleY())); }
    QPointF Map(int x, int y) const
    {
        return {(x - FState.WindowOrg.x()) * ScaleX(), (y - FState.WindowOrg.y()) * ScaleY()};
    }
    QRectF MapRect(int left, int top, int right, int bottom) const
    {
        return QRectF(Map(left, top), Map(right, bottom)).normalized();
    }
    QPolygonF Points(const TParams& a, std::size_t first, std::size_t count) const
    {
        QPolygonF polygon;
        polygon.reserve(qsizetype(count));
        for (std::size_t i = 0; i < count; ++i)
            polygon << Map(a.S(first + 2 * i), a.S(first + 2 * i + 1));
        return polygon;
    }
    void CreateObject(TObject object);
    void Select(int index);
    void Arc(const TParams& a, int kind);
    void Text(int x, int y, QByteArrayView bytes, const QRectF* opaque, const QRectF* clip);
    void Bitmap(QByteArrayView dib, std::uint32_t rop, int xs, int ys, int ws, int hs, const QRectF& dest);
    void PatternFill(std::uint32_t rop, const QRectF& dest);

    QPainter& FPainter;
    QSizeF FSize;
    TState FState;
    std::vector<TState> FSaved;
    std::vector<TObject> FObjects;
};

void TPlayer::CreateObject(TObject object)
{
    for (TObject& slot : FObjects)
        if (slot.Kind == TObject::TKind::Free) {
            slot = std::move(object);
            return;
        }
    if (FObjects.size() < 0xFFFF)
        FObjects.push_back(std::move(object));
}

void TPlayer::Select(int index)
{
    if (index < 0 || std::size_t(index) >= FObjects.size())
        return;
    const TObject& object = FObjects[std::size_t(index)];
    switch (object.Kind) {
    case TObject::TKind::Pen:
        FState.Pen = object.Pen;
        // Pens are at least one device pixel wide: those narrower than a pixel here draw so.
        if (FState.Pen.widthF() > 0) {
            const double width = FState.Pen.widthF() * Scale();
            FState.Pen.setWidthF(width < 1 ? 0 : std::min(width, std::max(FSize.width(), FSize.height())));
        }
        FPainter.setPen(FState.Pen);
        break;
    case TObject::TKind::Brush:
        FState.Brush = object.Brush;
        FPainter.setBrush(FState.Brush);
        break;
    case TObject::TKind::Font:
        FState.Font = object.Font;
        break;
    default:
        break;
    }
}

// Arc (0), pie (1) or chord (2): the ellipse's rectangle, the radial lines through the start and
// end points, counter-clockwise from start to end in the metafile's own coordinates.
void TPlayer::Arc(const TParams& a, int kind)
{
    const QRectF r = MapRect(a.S(7), a.S(6), a.S(5), a.S(4));
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QPointF c = r.center();
    const auto angle = [&](QPointF p) {
        // Qt measures arcs on the ellipse's parameter, counter-clockwise with y pointing up.
        return std::atan2(-(p.y() - c.y()) / r.height(), (p.x() - c.x()) / r.width()) * 180 / std::numbers::pi;
    };
    const double start = angle(Map(a.S(3), a.S(2)));
    const double end = angle(Map(a.S(1), a.S(0)));
    double span = std::fmod(end - start + 720, 360);
    if (span <= 0)
        span = 360;
    // A mirrored mapping turns the metafile's counter-clockwise into clockwise here.
    if (ScaleX() * ScaleY() < 0)
        span -= 360;
    QPainterPath path;
    if (kind == 1)
        path.moveTo(c);
    else
        path.arcMoveTo(r, start);
    path.arcTo(r, start, span);
    if (kind == 0) {
        FPainter.strokePath(path, FState.Pen);
    } else {
        path.closeSubpath();
        FPainter.drawPath(path);
    }
}

void TPlayer::Text(int x, int y, QByteArrayView bytes, const QRectF* opaque, const QRectF* clip)
{
    if (opaque)
        FPainter.fillRect(*opaque, FState.BkColor);
    const QString text = CodePage::FromCp1252(bytes);
    const double height = std::abs(FState.Font.Height) * std::abs(ScaleY());
    if (text.isEmpty() || !(height > 0))
        return;
    QFont font(FState.Font.Face);
    font.setPixelSize(int(FontBase));
    font.setWeight(QFont::Weight(std::clamp(FState.Font.Weight, 1, 1000)));
    font.setItalic(FState.Font.Italic);
    font.setUnderline(FState.Font.Underline);
    font.setStrikeOut(FState.Font.StrikeOut);
    const QFontMetricsF metrics(font);
    // A positive height is the cell height (ascent and descent), a negative one the em size.
    const double em = FState.Font.Height < 0 ? height : height * FontBase / std::max(1.0, metrics.height());
    const double factor = em / FontBase;
    const double width = metrics.horizontalAdvance(text);
    const bool updateCp = FState.TextAlign & 1;
    const QPointF origin = updateCp ? FState.Position : Map(x, y);
    double dx = 0, dy = 0;
    switch (FState.TextAlign & 6) {
    case 6: dx = -width / 2; break;
    case 2: dx = -width; break;
    default: break;
    }
    switch (FState.TextAlign & 24) {
    case 24: break; // base line
    case 8: dy = -metrics.descent(); break;
    default: dy = metrics.ascent(); break;
    }
    FPainter.save();
    if (clip)
        FPainter.setClipRect(*clip, Qt::IntersectClip);
    FPainter.translate(origin);
    FPainter.rotate(-FState.Font.Escapement / 10.0);
    FPainter.scale(factor, factor);
    FPainter.setFont(font);
    FPainter.setPen(FState.TextColor);
    FPainter.drawText(QPointF(dx, dy), text);
    FPainter.restore();
    if (updateCp)
        FState.Position = origin + QPointF(width * factor, 0);
}

void TPlayer::PatternFill(std::uint32_t rop, const QRectF& dest)
{
    switch (rop) {
    case 0x00000042: FPainter.fillRect(dest, Qt::black); break;
    case 0x00FF0062: FPainter.fillRect(dest, Qt::white); break;
    case 0x00F00021: FPainter.fillRect(dest, FState.Brush); break;
    default: break;
    }
}

void TPlayer::Bitmap(QByteArrayView dib, std::uint32_t rop, int xs, int ys, int ws, int hs, const QRectF& dest)
{
    const QImage image = DecodeDib(dib);
    if (image.isNull() || dest.isEmpty())
        return;
    // The source rectangle counts rows from the bottom of a bottom-up bitmap.
    const auto* p = reinterpret_cast<const uchar*>(dib.data());
    const bool bottomUp = DWord(p) == 12 ? true : std::int32_t(DWord(p + 8)) > 0;
    QRectF source(xs, bottomUp ? image.height() - ys - hs : ys, ws, hs);
    source = source.intersected(QRectF(image.rect()));
    if (source.isEmpty())
        source = QRectF(image.rect());
    // Masks drawn with AND and OR raster operations keep only their dark (AND) or light (OR) parts.
    if (rop == 0x008800C6)
        FPainter.setCompositionMode(QPainter::CompositionMode_Multiply);
    else if (rop == 0x00EE0086)
        FPainter.setCompositionMode(QPainter::CompositionMode_Lighten);
    FPainter.drawImage(dest, image, source);
    FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool TPlayer::Record(int function, const TParams& a)
{
    const std::size_t n = a.Count;
    switch (function) {
    case 0x0000: // end of file
        return false;
    case 0x0106: // poly fill mode
        if (n >= 1)
            FState.FillRule = a.U(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case 0x0201: // background colour
        if (n >= 2)
            FState.BkColor = ColorRef(a.D(0));
        break;
    case 0x0209: // text colour
        if (n >= 2)
            FState.TextColor = ColorRef(a.D(0));
        break;
    case 0x012E: // text alignment
        if (n >= 1)
            FState.TextAlign = a.U(0);
        break;
    case 0x020B: // window origin
        if (n >= 2)
            FState.WindowOrg = QPointF(a.S(1), a.S(0));
        break;
    case 0x020C: // window extent
        if (n >= 2 && a.S(0) != 0 && a.S(1) != 0)
            FState.WindowExt = QSizeF(a.S(1), a.S(0));
        break;
    case 0x001E: // save the state
        if (FSaved.size() < 1000) {
            FSaved.push_back(FState);
            FPainter.save();
        }
        break;
    case 0x0127: { // restore a state: -n the n-th last, else the n-th saved
        if (n < 1)
            break;
        const int which = a.S(0);
        std::size_t keep = which < 0 ? FSaved.size() - std::min<std::size_t>(FSaved.size(), std::size_t(-which))
                                     : std::min<std::size_t>(FSaved.size(), std::size_t(std::max(which, 1)) - 1);
        while (FSaved.size() > keep) {
            FState = FSaved.back();
            FSaved.pop_back();
            FPainter.restore();
        }
        break;
    }
    case 0x02FA: { // pen
        if (n < 5)
            break;
        TObject object;
        object.Kind = TObject::TKind::Pen;
        const int style = a.U(0) & 0x0F;
        static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                  Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
        object.Pen = QPen(ColorRef(a.D(3)), std::abs(a.S(1)), style <= 6 ? styles[style] : Qt::SolidLine);
        CreateObject(object);
        break;
    }
    case 0x02FC: { // brush
        if (n < 4)
            break;
        TObject object;
        object.Kind = TObject::TKind::Brush;
        const QColor color = ColorRef(a.D(1));
        // Horizontal, vertical, down from left to right, up from left to right, cross, diagonal cross.
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        switch (a.U(0)) {
        case 0: object.Brush = QBrush(color); break;
        case 2: object.Brush = QBrush(color, a.U(3) < 6 ? hatches[a.U(3)] : Qt::SolidPattern); break;
        default: object.Brush = QBrush(Qt::NoBrush); break;
        }
        CreateObject(object);
        break;
    }
    case 0x0142: { // brush of a device-independent bitmap
        TObject object;
        object.Kind = TObject::TKind::Brush;
        const QImage pattern = n > 2 ? DecodeDib(a.Bytes(2, 2 * n)) : QImage();
        object.Brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
        CreateObject(object);
        break;
    }
    case 0x02FB: { // font
        TObject object;
        object.Kind = TObject::TKind::Font;
        if (n >= 9) {
            object.Font.Height = a.S(0);
            object.Font.Escapement = a.S(2);
            object.Font.Weight = a.S(4) > 0 ? a.S(4) : 400;
            object.Font.Italic = (a.U(5) & 0xFF) != 0;
            object.Font.Underline = (a.U(5) >> 8) != 0;
            object.Font.StrikeOut = (a.U(6) & 0xFF) != 0;
            QByteArrayView face = a.Bytes(9, 32);
            const qsizetype end = face.indexOf('\0');
            if (end >= 0)
                face = face.first(end);
            if (!face.isEmpty())
                object.Font.Face = CodePage::FromCp1252(face);
        }
        CreateObject(object);
        break;
    }
    case 0x00F7: // palette
    case 0x01F9: // pattern brush
    case 0x06FF: // region
        CreateObject(TObject{TObject::TKind::Other, {}, {}, {}});
        break;
    case 0x01F0: // delete an object
        if (n >= 1 && std::size_t(a.U(0)) < FObjects.size())
            FObjects[std::size_t(a.U(0))] = TObject();
        break;
    case 0x012D: // select an object
        if (n >= 1)
            Select(a.U(0));
        break;
    case 0x0416: // clip to a rectangle
        if (n >= 4)
            FPainter.setClipRect(MapRect(a.S(3), a.S(2), a.S(1), a.S(0)), Qt::IntersectClip);
        break;
    case 0x0214: // move to
        if (n >= 2)
            FState.Position = Map(a.S(1), a.S(0));
        break;
    case 0x0213: { // line to
        if (n < 2)
            break;
        const QPointF to = Map(a.S(1), a.S(0));
        FPainter.drawLine(FState.Position, to);
        FState.Position = to;
        break;
    }
    case 0x041B: // rectangle
    case 0x0418: // ellipse
        if (n < 4)
            break;
        if (function == 0x041B)
            FPainter.drawRect(MapRect(a.S(3), a.S(2), a.S(1), a.S(0)));
        else
            FPainter.drawEllipse(MapRect(a.S(3), a.S(2), a.S(1), a.S(0)));
        break;
    case 0x061C: { // rounded rectangle
        if (n < 6)
            break;
        const QRectF r = MapRect(a.S(5), a.S(4), a.S(3), a.S(2));
        FPainter.drawRoundedRect(r, std::abs(a.S(1) * ScaleX()) / 2, std::abs(a.S(0) * ScaleY()) / 2);
        break;
    }
    case 0x0817: // arc
    case 0x081A: // pie
    case 0x0830: // chord
        if (n >= 8)
            Arc(a, function == 0x0817 ? 0 : function == 0x081A ? 1 : 2);
        break;
    case 0x0324: // polygon
    case 0x0325: { // polyline
        if (n < 1 || a.S(0) < 0 || 1 + 2 * std::size_t(a.S(0)) > n)
            break;
        const QPolygonF points = Points(a, 1, std::size_t(a.S(0)));
        if (function == 0x0324)
            FPainter.drawPolygon(points, FState.FillRule);
        else
            FPainter.drawPolyline(points);
        break;
    }
    case 0x0538: { // poly-polygon
        if (n < 1)
            break;
        const std::size_t polygons = std::size_t(a.U(0));
        if (1 + polygons > n)
            break;
        std::size_t total = 0;
        for (std::size_t i = 0; i < polygons; ++i)
            total += std::size_t(a.U(1 + i));
        if (1 + polygons + 2 * total > n)
            break;
        QPainterPath path;
        path.setFillRule(FState.FillRule);
        std::size_t at = 1 + polygons;
        for (std::size_t i = 0; i < polygons; ++i) {
            const std::size_t count = std::size_t(a.U(1 + i));
            path.addPolygon(Points(a, at, count));
            path.closeSubpath();
            at += 2 * count;
        }
        FPainter.drawPath(path);
        break;
    }
    case 0x0521: { // text
        if (n < 1)
            break;
        const std::size_t length = std::size_t(a.U(0));
        const std::size_t words = (length + 1) / 2;
        if (1 + words + 2 > n)
            break;
        Text(a.S(2 + words), a.S(1 + words), a.Bytes(1, length), nullptr, nullptr);
        break;
    }
    case 0x0A32: { // text with options
        if (n < 4)
            break;
        const int options = a.U(3);
        const bool withRect = options & 6;
        const std::size_t first = withRect ? 8 : 4;
        const std::size_t length = std::size_t(a.U(2));
        if (first + (length + 1) / 2 > n)
            break;
        const QRectF r = withRect ? MapRect(a.S(4), a.S(5), a.S(6), a.S(7)) : QRectF();
        Text(a.S(1), a.S(0), a.Bytes(first, length), options & 2 ? &r : nullptr, options & 4 ? &r : nullptr);
        break;
    }
    case 0x061D: // pattern fill
        if (n >= 6)
            PatternFill(a.D(0), MapRect(a.S(5), a.S(4), a.S(5) + a.S(3), a.S(4) + a.S(2)));
        break;
    // The bitmap copies come without a bitmap (then they fill with the brush and carry one
    // reserved word more) or with one after their fixed words.
    case 0x0940: // bitmap copy
        if (n == 9)
            PatternFill(a.D(0), MapRect(a.S(8), a.S(7), a.S(8) + a.S(6), a.S(7) + a.S(5)));
        else if (n > 9)
            Bitmap(a.Bytes(8, 2 * n), a.D(0), a.S(3), a.S(2), a.S(5), a.S(4),
                   MapRect(a.S(7), a.S(6), a.S(7) + a.S(5), a.S(6) + a.S(4)));
        break;
    case 0x0B41: // stretched bitmap copy
        if (n == 11)
            PatternFill(a.D(0), MapRect(a.S(10), a.S(9), a.S(10) + a.S(8), a.S(9) + a.S(7)));
        else if (n > 11)
            Bitmap(a.Bytes(10, 2 * n), a.D(0), a.S(5), a.S(4), a.S(3), a.S(2),
                   MapRect(a.S(9), a.S(8), a.S(9) + a.S(7), a.S(8) + a.S(6)));
        break;
    case 0x0F43: // stretched device-independent bitmap
        if (n > 11)
            Bitmap(a.Bytes(11, 2 * n), a.D(0), a.S(6), a.S(5), a.S(4), a.S(3),
                   MapRect(a.S(10), a.S(9), a.S(10) + a.S(8), a.S(9) + a.S(7)));
        break;
    default:
        break;
    }
    return true;
}

// Walks the records from the first after the header: calls visit(function, params) for each
// until it returns false, the end record, or a record that does not fit in the file.
template <typename TVisit>
void ForEachRecord(QByteArrayView data, qsizetype offset, TVisit visit)
{
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    while (data.size() - offset >= 6) {
        const std::uint32_t words = DWord(p + offset);
        if (words < 3 || words > std::uint32_t((data.size() - offset) / 2))
            return;
        const int function = Word(p + offset + 4);
        if (function == 0 || !visit(function, TParams{p + offset + 6, std::size_t(words) - 3}))
            return;
        offset += qsizetype(words) * 2;
    }
}

bool IsDrawing(int function)
{
    switch (function) {
    case 0x0213: case 0x041B: case 0x0418: case 0x061C: case 0x0817: case 0x081A: case 0x0830: case 0x0324:
    case 0x0325: case 0x0538: case 0x0521: case 0x0A32: case 0x061D: case 0x0940: case 0x0B41: case 0x0F43:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsWmf(QByteArrayView data)
{
    if (data.size() < 18)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    if (DWord(p) == PlaceableKey)
        return data.size() >= PlaceableSize + 18 && IsWmf(data.sliced(PlaceableSize));
    const int type = Word(p);
    const int version = Word(p + 4);
    return (type == 1 || type == 2) && Word(p + 2) == HeaderWords && (version == 0x0300 || version == 0x0100);
}

std::optional<TWmfPicture> Play(QByteArrayView data)
{
    if (!IsWmf(data))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const bool placeable = DWord(p) == PlaceableKey;
    const qsizetype first = (placeable ? PlaceableSize : 0) + HeaderWords * 2;

    // The frame: the placeable box, else the window the records set before they draw.
    QPointF frameOrg(0, 0);
    QSizeF frameExt;
    QSizeF size;
    if (placeable) {
        const int left = std::int16_t(Word(p + 6)), top = std::int16_t(Word(p + 8));
        const int right = std::int16_t(Word(p + 10)), bottom = std::int16_t(Word(p + 12));
        const int inch = Word(p + 14) ? Word(p + 14) : 1440;
        if (right != left && bottom != top) {
            frameOrg = QPointF(std::min(left, right), std::min(top, bottom));
            frameExt = QSizeF(std::abs(right - left), std::abs(bottom - top));
            size = frameExt * (PixelsPerInch / inch);
        }
    }
    if (size.isEmpty()) {
        std::optional<QPointF> org;
        std::optional<QSizeF> ext;
        ForEachRecord(data, first, [&](int function, const TParams& a) {
            if (function == 0x020B && a.Count >= 2)
                org = QPointF(a.S(1), a.S(0));
            else if (function == 0x020C && a.Count >= 2 && a.S(0) != 0 && a.S(1) != 0)
                ext = QSizeF(a.S(1), a.S(0));
            // The window is taken as it stands at the first drawing.
            return !(ext && org) && !IsDrawing(function);
        });
        if (ext) {
            frameOrg = org.value_or(QPointF(0, 0));
            frameExt = *ext;
            size = QSizeF(std::abs(ext->width()), std::abs(ext->height()));
        }
    }

    TWmfPicture result;
    {
        QPainter painter(&result.Picture);
        // Without a frame the records play one logical unit a pixel and the frame is what they drew.
        TPlayer player(painter, frameOrg, size.isEmpty() ? QSizeF(1, 1) : frameExt,
                       size.isEmpty() ? QSizeF(1, 1) : size);
        bool played = false;
        ForEachRecord(data, first, [&](int function, const TParams& a) {
            played = true;
            return player.Record(function, a);
        });
        if (!played && size.isEmpty())
            return std::nullopt;
    }
    if (size.isEmpty()) {
        const QRect bounds = result.Picture.boundingRect();
        if (bounds.isEmpty())
            return std::nullopt;
        QPicture moved;
        QPainter painter(&moved);
        painter.translate(-bounds.topLeft());
        painter.drawPicture(0, 0, result.Picture);
        painter.end();
        result.Picture = moved;
        size = bounds.size();
    }
    result.Size = size;
    return result;
}

} // namespace WmfPlayer
