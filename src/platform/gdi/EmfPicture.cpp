#include "platform/gdi/EmfPicture.h"

#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace EmfPicture {

namespace {

constexpr std::uint32_t HeaderRecord = 1;
constexpr std::uint32_t EndRecord = 14;
constexpr std::uint32_t Signature = 0x464D4520; // " EMF"
constexpr qsizetype HeaderSize = 88;
constexpr double PixelsPerInch = 96;

std::uint32_t DWord(const uchar* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16) | std::uint32_t(p[3]) << 24; }
std::int32_t Long(const uchar* p) { return std::int32_t(DWord(p)); }

// The whole records from the start up to and with the end record; records cut short or
// reaching past the file's end are left off, and an end record is added where it is missing.
QByteArray WholeRecords(QByteArrayView data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    qsizetype offset = 0;
    while (data.size() - offset >= 8) {
        const std::uint32_t type = DWord(p + offset);
        const std::uint32_t size = DWord(p + offset + 4);
        if (size < 8 || size % 4 != 0 || size > std::uint64_t(data.size() - offset))
            break;
        offset += qsizetype(size);
        if (type == EndRecord)
            return data.first(offset).toByteArray();
    }
    QByteArray records = data.first(offset).toByteArray();
    for (const std::uint32_t value : {EndRecord, 20u, 0u, 16u, 20u})
        for (int shift = 0; shift < 32; shift += 8)
            records.append(char(value >> shift & 0xFF));
    return records;
}

} // namespace

bool IsEmf(QByteArrayView data)
{
    if (data.size() < HeaderSize)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const std::uint32_t size = DWord(p + 4);
    return DWord(p) == HeaderRecord && DWord(p + 40) == Signature && size >= HeaderSize && size % 4 == 0
        && size <= std::uint64_t(data.size());
}

std::optional<WmfPlayer::TWmfPicture> Read(QByteArrayView data)
{
    if (!IsEmf(data))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    // The frame in hundredths of a millimetre, else the bounds in pixels of the reference device.
    const double frameWidth = double(Long(p + 32)) - Long(p + 24);
    const double frameHeight = double(Long(p + 36)) - Long(p + 28);
    QSizeF size(frameWidth / 2540 * PixelsPerInch, frameHeight / 2540 * PixelsPerInch);
    if (!(size.width() >= 1) || !(size.height() >= 1))
        size = QSizeF(double(Long(p + 16)) - Long(p + 8) + 1, double(Long(p + 20)) - Long(p + 12) + 1);
    if (!(size.width() >= 1) || !(size.height() >= 1))
        return std::nullopt;

    QByteArray records = WholeRecords(data);
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* svg = nullptr;
    std::size_t svgLength = 0;
    const int converted = emf2svg(records.data(), std::size_t(records.size()), &svg, &svgLength, &options);
    const QByteArray document = svg ? QByteArray(svg, qsizetype(svgLength)) : QByteArray();
    std::free(svg);
    if (!converted || document.isEmpty())
        return std::nullopt;
    QSvgRenderer renderer(document);
    if (!renderer.isValid())
        return std::nullopt;

    WmfPlayer::TWmfPicture result;
    QPainter painter(&result.Picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    result.Size = size;
    return result;
}

} // namespace EmfPicture
