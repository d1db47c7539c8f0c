// Glyphs filled on raster devices through cached coverage masks (GpTextMasks.h).
#include "platform/gdiplus/GpTextMasks.h"

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFontFace.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpPaintRecorder.h"
#include "platform/gdiplus/GpPath.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <atomic>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

namespace GpInternal {

namespace {

// Origins are rounded to a sixteenth of a pixel: the shift moves an edge by at most a 32nd of a
// pixel along each axis (an edge pixel's coverage by at most 8 levels per axis), too little to
// see; each glyph needs at most 256 images per size, and a window repainting the same text
// draws it from the same ones.
constexpr int SubSteps = 16;
// Masks larger than this are not kept: a glyph that large costs more pixels than set-up.
constexpr int MaxMaskPixels = 256 * 256;

std::atomic<bool> Enabled{true};

struct TKey {
    const TFontFace* Face = nullptr;
    std::uint32_t Glyph = 0;
    float M11 = 0, M12 = 0, M21 = 0, M22 = 0; // the linear part of glyph units to pixels
    std::uint8_t SubX = 0, SubY = 0;          // the origin's fraction in sixteenths of a pixel
    bool OddEven = false;

    bool operator==(const TKey& o) const
    {
        return Face == o.Face && Glyph == o.Glyph && M11 == o.M11 && M12 == o.M12 && M21 == o.M21 && M22 == o.M22
            && SubX == o.SubX && SubY == o.SubY && OddEven == o.OddEven;
    }
};

struct TKeyHash {
    size_t operator()(const TKey& k) const
    {
        size_t h = std::hash<const void*>()(k.Face);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        auto bits = [](float f) {
            std::uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return size_t(u);
        };
        mix(k.Glyph);
        mix(bits(k.M11));
        mix(bits(k.M12));
        mix(bits(k.M21));
        mix(bits(k.M22));
        mix(size_t(k.SubX) | size_t(k.SubY) << 8 | size_t(k.OddEven) << 16);
        return h;
    }
};

struct TEntry {
    TKey Key;
    std::weak_ptr<TFontFace> Face; // a face freed and another made at its address is not this one
    QImage Mask;                   // coverage, Format_Alpha8; null for a glyph without pixels
    QPoint Offset;                 // of the mask's corner from the origin's whole pixel
    QRgb Colour = 0;               // of Coloured (premultiplied)
    QImage Coloured;               // the colour through the mask, premultiplied
};

// What Qt's raster engine computes for a colour at a coverage: x * a / 255, rounded as it does.
inline QRgb ByteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

class TMaskCache {
public:
    // The entry of the key, made when missing; nullptr when the glyph is too large to keep.
    TEntry* Find(const TKey& key, const TFontFacePtr& face, const QPainterPath& outline)
    {
        if (const auto it = FIndex.find(key); it != FIndex.end()) {
            if (it->second->Face.lock() == face) {
                FEntries.splice(FEntries.begin(), FEntries, it->second);
                ++FStats.Hits;
                return &FEntries.front();
            }
            Drop(it->second);
        }
        ++FStats.Misses;
        TEntry entry;
        entry.Key = key;
        entry.Face = face;
        if (!Render(key, outline, entry))
            return nullptr;
        FBytes += Bytes(entry);
        FEntries.push_front(std::move(entry));
        FIndex.emplace(key, FEntries.begin());
        KeepBound();
        return &FEntries.front();
    }

    // The entry's colour through its mask.
    const QImage& Coloured(TEntry& entry, QRgb premultiplied)
    {
        if (!entry.Coloured.isNull() && entry.Colour == premultiplied)
            return entry.Coloured;
        FBytes -= Bytes(entry);
        const int w = entry.Mask.width(), h = entry.Mask.height();
        if (entry.Coloured.isNull())
            entry.Coloured = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y) {
            const uchar* a = entry.Mask.constScanLine(y);
            auto* out = reinterpret_cast<QRgb*>(entry.Coloured.scanLine(y));
            for (int x = 0; x < w; ++x)
                out[x] = a[x] == 255 ? premultiplied : a[x] == 0 ? 0 : ByteMul(premultiplied, a[x]);
        }
        entry.Colour = premultiplied;
        FBytes += Bytes(entry);
        KeepBound(); // the entry is the most recently used: it stays
        return entry.Coloured;
    }

    void Clear()
    {
        FEntries.clear();
        FIndex.clear();
        FBytes = 0;
    }

    TGlyphMaskStats Stats() const
    {
        TGlyphMaskStats s = FStats;
        s.Entries = FEntries.size();
        s.Bytes = FBytes;
        return s;
    }

private:
    using TIter = std::list<TEntry>::iterator;

    static size_t Bytes(const TEntry& e) { return e.Mask.sizeInBytes() + e.Coloured.sizeInBytes() + 128; }

    // Drops the least recently used entries while the bytes exceed the bound (the newest stays).
    void KeepBound()
    {
        while (FBytes > GlyphMaskBytes && FEntries.size() > 1)
            Drop(std::prev(FEntries.end()));
    }

    void Drop(TIter it)
    {
        FBytes -= Bytes(*it);
        FIndex.erase(it->Key);
        FEntries.erase(it);
    }

    static bool Render(const TKey& key, const QPainterPath& outline, TEntry& entry)
    {
        const QTransform place(key.M11, key.M12, key.M21, key.M22, double(key.SubX) / SubSteps,
                               double(key.SubY) / SubSteps);
        QPainterPath shape = place.map(outline);
        shape.setFillRule(key.OddEven ? Qt::OddEvenFill : Qt::WindingFill);
        const QRectF bounds = shape.controlPointRect();
        if (!(bounds.width() < 4096 && bounds.height() < 4096))
            return false;
        const int x0 = int(std::floor(bounds.left())), y0 = int(std::floor(bounds.top()));
        const int w = int(std::ceil(bounds.right())) - x0 + 1, h = int(std::ceil(bounds.bottom())) - y0 + 1;
        if (std::int64_t(w) * h > MaxMaskPixels)
            return false;
        entry.Offset = QPoint(x0, y0);
        entry.Mask = QImage(w, h, QImage::Format_Alpha8);
        entry.Mask.fill(0);
        QPainter p(&entry.Mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-x0, -y0);
        p.fillPath(shape, QColor(0, 0, 0, 255));
        return true;
    }

    std::list<TEntry> FEntries; // most recently used first
    std::unordered_map<TKey, TIter, TKeyHash> FIndex;
    size_t FBytes = 0;
    TGlyphMaskStats FStats;
};

TMaskCache& Cache()
{
    thread_local TMaskCache cache;
    return cache;
}

// One glyph to draw: its mask's key and its origin's whole pixel.
struct TDraw {
    const TGPPathGlyph* Glyph = nullptr;
    TKey Key;
    QPoint Pixel;
    QTransform ToPixels; // for a glyph drawn by its outline
};

} // namespace

bool FillGlyphMasks(QPainter& painter, const QTransform& worldToDevice, const std::vector<TGPPathGlyph>& glyphs,
                    QRgb colour, Qt::FillRule rule)
{
    if (!Enabled || glyphs.empty())
        return false;
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || !PaintsPixels(painter) || !painter.testRenderHint(QPainter::Antialiasing)
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    // Its world transform alone maps to the device's pixels (no window, viewport or pixel
    // ratio), so that with that reset the images land on whole pixels.
    const QTransform device = painter.deviceTransform();
    if (device != painter.worldTransform() || !device.isAffine())
        return false;
    const QTransform toPixels = worldToDevice * device;

    std::vector<TDraw> draws;
    draws.reserve(glyphs.size());
    for (const TGPPathGlyph& g : glyphs) {
        if (!g.Face)
            return false;
        TDraw d;
        d.Glyph = &g;
        d.ToPixels = g.Place * toPixels;
        const QTransform& t = d.ToPixels;
        const double qx = std::round(t.dx() * SubSteps), qy = std::round(t.dy() * SubSteps);
        if (t.type() > QTransform::TxShear || !(std::abs(qx) < 1e8 && std::abs(qy) < 1e8) || !std::isfinite(t.m11())
            || !std::isfinite(t.m12()) || !std::isfinite(t.m21()) || !std::isfinite(t.m22()))
            return false;
        const double px = std::floor(qx / SubSteps), py = std::floor(qy / SubSteps);
        d.Pixel = QPoint(int(px), int(py));
        d.Key.Face = g.Face.get();
        d.Key.Glyph = g.Index;
        d.Key.M11 = float(t.m11());
        d.Key.M12 = float(t.m12());
        d.Key.M21 = float(t.m21());
        d.Key.M22 = float(t.m22());
        d.Key.SubX = std::uint8_t(qx - px * SubSteps);
        d.Key.SubY = std::uint8_t(qy - py * SubSteps);
        d.Key.OddEven = rule == Qt::OddEvenFill;
        draws.push_back(d);
    }

    const QRgb premultiplied = qPremultiply(colour);
    TMaskCache& cache = Cache();
    painter.setWorldTransform(QTransform());
    // Glyphs off the device (a label scrolled partly out of the window) make no mask.
    const QPaintDevice* target = painter.device();
    const QRectF deviceArea = target ? QRectF(-1, -1, target->width() + 2, target->height() + 2) : QRectF();
    for (const TDraw& d : draws) {
        const QPainterPath& outline = d.Glyph->Face->Glyph(d.Glyph->Index).Outline;
        if (outline.isEmpty()
            || (deviceArea.isValid() && !d.ToPixels.mapRect(outline.controlPointRect()).intersects(deviceArea)))
            continue;
        TEntry* entry = cache.Find(d.Key, d.Glyph->Face, outline);
        if (!entry) {
            QPainterPath shape = d.ToPixels.map(outline);
            shape.setFillRule(rule);
            painter.fillPath(shape, QColor::fromRgba(colour));
            continue;
        }
        painter.drawImage(d.Pixel + entry->Offset, cache.Coloured(*entry, premultiplied));
    }
    return true;
}

bool FillGlyphMasks(TGPGraphics& graphics, const TGPBrush& brush, const std::vector<TGPPathGlyph>& glyphs,
                    Qt::FillRule rule)
{
    if (graphics.IsVectorDevice() || brush.GetType() != TBrushType::SolidColor
        || graphics.GetCompositingMode() != TCompositingMode::SourceOver)
        return false;
    QPainter* painter = graphics.PrepareDevicePainter(true);
    return painter
        && FillGlyphMasks(*painter, graphics.WorldToDevice(), glyphs,
                          static_cast<const TGPSolidBrush&>(brush).GetColor(), rule);
}

void SetGlyphMasksEnabled(bool enabled)
{
    Enabled = enabled;
}

void DropGlyphMasks()
{
    Cache().Clear();
}

TGlyphMaskStats GlyphMaskStats()
{
    return Cache().Stats();
}

} // namespace GpInternal
