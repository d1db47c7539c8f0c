/*
 * Counts the live sessions under a mutex, so that the first one initialises SANE and the last one
 * ends it. ScanImage opens a device by name, applies the options, collects up to three frames
 * through ReadFrame and hands the raw bytes to ImageFromFrames, which checks the geometry and
 * converts each pixel through Sample into an RGB32 picture. SANE's status codes leave as
 * TScanStatus values. A session has to outlive the calls that use it, because destroying the last
 * one ends the library under them.
 */
#include "platform/scanner/SaneScanner.h"

#include "platform/gdiplus/ImageCodecs.h"

#include <QMutex>

#include <sane/sane.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace SaneScanner {

namespace {

// sane_init and sane_exit bracket all use of the library, once for all sessions.
QMutex SessionMutex;
// Guarded by SessionMutex, as is LibraryOpen. Sessions whose initialisation failed are counted
// too, since their destructors count down as well.
int SessionCount = 0;
bool LibraryOpen = false;

// Codes without a case of their own end as Invalid. SANE_STATUS_EOF does not get here from a read,
// because ReadFrame turns it into GOOD first.
TScanStatus StatusOf(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_GOOD: return TScanStatus::Good;
    case SANE_STATUS_UNSUPPORTED: return TScanStatus::Unsupported;
    case SANE_STATUS_CANCELLED: return TScanStatus::Cancelled;
    case SANE_STATUS_DEVICE_BUSY: return TScanStatus::DeviceBusy;
    case SANE_STATUS_JAMMED: return TScanStatus::Jammed;
    case SANE_STATUS_NO_DOCS: return TScanStatus::NoDocuments;
    case SANE_STATUS_COVER_OPEN: return TScanStatus::CoverOpen;
    case SANE_STATUS_IO_ERROR: return TScanStatus::IoError;
    case SANE_STATUS_NO_MEM: return TScanStatus::NoMemory;
    case SANE_STATUS_ACCESS_DENIED: return TScanStatus::AccessDenied;
    default: return TScanStatus::Invalid;
    }
}

QString Text(SANE_String_Const text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Sets one option by name, converted to the option's type; refusals are ignored.
void SetOption(SANE_Handle handle, const QString& name, const QVariant& value)
{
    const QByteArray wanted = name.toUtf8();
    // Option 0 holds the number of options in SANE, so the search starts at 1; a null descriptor
    // marks the end of the list.
    for (SANE_Int index = 1;; ++index) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
        if (!option)
            return;
        if (!option->name || wanted != option->name)
            continue;
        // An inactive option may become active once another one is set, so the order of the
        // caller's option list matters.
        if (!SANE_OPTION_IS_ACTIVE(option->cap) || !SANE_OPTION_IS_SETTABLE(option->cap))
            return;
        SANE_Int info = 0;
        switch (option->type) {
        case SANE_TYPE_BOOL: {
            SANE_Bool flag = value.toBool() ? SANE_TRUE : SANE_FALSE;
            sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &flag, &info);
            break;
        }
        case SANE_TYPE_INT: {
            if (option->size != SANE_Int(sizeof(SANE_Word)))
                return; // arrays are not set this way
            SANE_Word word = SANE_Word(value.toInt());
            sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &word, &info);
            break;
        }
        case SANE_TYPE_FIXED: {
            if (option->size != SANE_Int(sizeof(SANE_Word)))
                return;
            // Fixed-point words carry 16 fractional bits: 1.5 becomes 98304.
            SANE_Word word = SANE_FIX(value.toDouble());
            sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &word, &info);
            break;
        }
        case SANE_TYPE_STRING: {
            if (option->size <= 0)
                return;
            // The buffer has the full size the option declares and starts zeroed; copying at most
            // size - 1 bytes keeps the terminator. With size 6, "Color" fits whole and "Lineart"
            // is cut to "Linea".
            std::vector<char> text(size_t(option->size), '\0');
            const QByteArray utf8 = value.toString().toUtf8();
            std::memcpy(text.data(), utf8.constData(), std::min<size_t>(size_t(utf8.size()), text.size() - 1));
            sane_control_option(handle, index, SANE_ACTION_SET_VALUE, text.data(), &info);
            break;
        }
        default: break;
        }
        return;
    }
}

// Reads one frame into the array; at most limit bytes.
SANE_Status ReadFrame(SANE_Handle handle, QByteArray& data, qint64 limit, const std::atomic<bool>* cancel)
{
    SANE_Byte buffer[32 * 1024];
    for (;;) {
        // Checked before each read only, so a read that is already blocking has to return before
        // the cancel takes effect.
        if (cancel && cancel->load())
            return SANE_STATUS_CANCELLED;
        SANE_Int length = 0;
        const SANE_Status status = sane_read(handle, buffer, SANE_Int(sizeof buffer), &length);
        // The end of the data is the normal end of a frame, hence success for the caller.
        if (status == SANE_STATUS_EOF)
            return SANE_STATUS_GOOD;
        if (status != SANE_STATUS_GOOD)
            return status;
        // The length comes from the backend; a value outside the buffer would make the append
        // below read past it.
        if (length < 0 || length > SANE_Int(sizeof buffer))
            return SANE_STATUS_IO_ERROR;
        // Tested before appending, so the array never grows beyond the limit. ScanImage reports
        // this status as TooLarge.
        if (data.size() + length > limit)
            return SANE_STATUS_NO_MEM;
        data.append(reinterpret_cast<const char*>(buffer), length);
    }
}

// Sample of one channel at a pixel as 0..255.
inline int Sample(const uchar* row, int depth, int index)
{
    switch (depth) {
    // The leftmost pixel sits in the highest bit: index 10 is byte 1, bit 5.
    case 1: return (row[index >> 3] >> (7 - (index & 7))) & 1 ? 0 : 255; // 1 is black
    case 8: return row[index];
    case 16: {
        std::uint16_t value;
        // Copied instead of cast, because the row need not be aligned for 16-bit access.
        std::memcpy(&value, row + 2 * index, 2); // host byte order
        // Keeps the high byte: 0xABCD becomes 0xAB.
        return value >> 8;
    }
    default: return 0;
    }
}

} // namespace

TSession::TSession()
{
    QMutexLocker lock(&SessionMutex);
    // Only the step from 0 to 1 initialises. After a failure, sessions nested in this one stay
    // closed too; the next attempt comes when the count has gone back to 0.
    if (SessionCount++ == 0) {
        SANE_Int version = 0;
        LibraryOpen = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    FOpen = LibraryOpen;
}

TSession::~TSession()
{
    QMutexLocker lock(&SessionMutex);
    // The count goes down even when the library never opened, but sane_exit must only follow a
    // successful sane_init.
    if (--SessionCount == 0 && LibraryOpen) {
        sane_exit();
        LibraryOpen = false;
    }
}

QList<TDevice> TSession::Devices() const
{
    QList<TDevice> result;
    if (!FOpen)
        return result;
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for remote devices as well as local ones. The list belongs to SANE and ends
    // with a null pointer; Text copies its strings into the result.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return result;
    for (const SANE_Device** device = list; *device; ++device)
        result.push_back(
            {Text((*device)->name), Text((*device)->vendor), Text((*device)->model), Text((*device)->type)});
    return result;
}

QImage ImageFromFrames(int format, int depth, int bytesPerLine, int pixelsPerLine, const QList<QByteArray>& planes)
{
    // The number of planes, not the format, selects the three-pass layout; ScanImage passes
    // SANE_FRAME_RED along with it.
    const bool threePass = planes.size() == 3;
    if ((depth != 1 && depth != 8 && depth != 16) || bytesPerLine <= 0 || pixelsPerLine <= 0
        || (!threePass && planes.size() != 1))
        return {};
    // Samples per pixel within one plane; each plane of a three-pass scan holds a single colour.
    const int channels = format == SANE_FRAME_RGB ? 3 : 1;
    if (format != SANE_FRAME_GRAY && format != SANE_FRAME_RGB && !threePass)
        return {};
    if (format == SANE_FRAME_RGB && depth == 1)
        return {};
    // Every row must hold its samples.
    const qint64 neededBits = qint64(pixelsPerLine) * channels * depth;
    // Bits are rounded up to whole bytes: 10 pixels at depth 1 need 2 bytes, 100 RGB pixels at
    // depth 8 need 300. Longer lines are fine, the padding is skipped. Without this test the pixel
    // loops could read past the last row.
    if ((neededBits + 7) / 8 > bytesPerLine)
        return {};
    qint64 lines = planes[0].size() / bytesPerLine;
    // The shortest plane sets the height, and an incomplete last line is dropped: 1050 bytes at
    // 100 per line give 10 lines.
    for (const QByteArray& plane : planes)
        lines = std::min<qint64>(lines, plane.size() / bytesPerLine);
    // The result takes 4 bytes per pixel whatever the depth of the scan, so a small 1-bit scan can
    // still exceed the limit here.
    if (lines <= 0 || lines * pixelsPerLine * 4 > ImageCodecs::MaxDecodedImageBytes)
        return {};

    QImage image(pixelsPerLine, int(lines), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (threePass) {
            // Computed in 64 bits, since row times line length can exceed an int in large scans.
            const uchar* r = reinterpret_cast<const uchar*>(planes[0].constData()) + qint64(y) * bytesPerLine;
            const uchar* g = reinterpret_cast<const uchar*>(planes[1].constData()) + qint64(y) * bytesPerLine;
            const uchar* b = reinterpret_cast<const uchar*>(planes[2].constData()) + qint64(y) * bytesPerLine;
            for (int x = 0; x < pixelsPerLine; ++x)
                out[x] = qRgb(Sample(r, depth, x), Sample(g, depth, x), Sample(b, depth, x));
        } else {
            const uchar* row = reinterpret_cast<const uchar*>(planes[0].constData()) + qint64(y) * bytesPerLine;
            for (int x = 0; x < pixelsPerLine; ++x) {
                if (channels == 3) {
                    out[x] =
                        qRgb(Sample(row, depth, 3 * x), Sample(row, depth, 3 * x + 1), Sample(row, depth, 3 * x + 2));
                } else {
                    const int v = Sample(row, depth, x);
                    out[x] = qRgb(v, v, v);
                }
            }
        }
    }
    return image;
}

TScanResult ScanImage(const TSession& session, const QString& deviceName, const TOptionList& options,
                      const std::atomic<bool>* cancel)
{
    TScanResult result;
    // The status is still Invalid here, its default.
    if (!session.IsOpen())
        return result;
    SANE_Handle handle = nullptr;
    SANE_Status status = sane_open(deviceName.toUtf8().constData(), &handle);
    if (status != SANE_STATUS_GOOD) {
        result.Status = StatusOf(status);
        return result;
    }
    // Set before sane_start, in the order of the list.
    for (const auto& option : options)
        SetOption(handle, option.first, option.second);

    // Frames arrive one after the other; the planes of a three-pass scan in any order.
    QByteArray planes[3];
    QByteArray single;
    SANE_Parameters first{};
    bool threePass = false;
    const qint64 limit = ImageCodecs::MaxDecodedImageBytes;
    // Three frames are the most a picture can have: one each for red, green and blue.
    for (int frame = 0; frame < 3; ++frame) {
        status = sane_start(handle);
        if (status != SANE_STATUS_GOOD)
            break;
        SANE_Parameters parameters{};
        status = sane_get_parameters(handle, &parameters);
        if (status != SANE_STATUS_GOOD)
            break;
        // The first frame's geometry is used for all planes.
        if (frame == 0)
            first = parameters;
        QByteArray* target = &single;
        if (parameters.format == SANE_FRAME_RED || parameters.format == SANE_FRAME_GREEN
            || parameters.format == SANE_FRAME_BLUE) {
            threePass = true;
            // SANE numbers red, green and blue consecutively, so the difference is the plane's
            // index: 0, 1 or 2.
            target = &planes[parameters.format - SANE_FRAME_RED];
            // A colour that is sent again replaces its earlier plane instead of being appended to
            // it.
            target->clear();
        }
        status = ReadFrame(handle, *target, limit, cancel);
        if (status != SANE_STATUS_GOOD || parameters.last_frame)
            break;
        if (!threePass) {
            status = SANE_STATUS_UNSUPPORTED; // a multi-frame format we do not know
            break;
        }
    }
    // Reached on success and on failure alike once the device is open; every exit from the loop is
    // a break so that the handle is not leaked.
    sane_cancel(handle);
    sane_close(handle);
    if (status != SANE_STATUS_GOOD) {
        result.Status = status == SANE_STATUS_NO_MEM ? TScanStatus::TooLarge : StatusOf(status);
        return result;
    }
    // A colour that never arrived leaves an empty plane, which gives 0 lines and so a null image
    // and Invalid.
    const QList<QByteArray> data =
        threePass ? QList<QByteArray>{planes[0], planes[1], planes[2]} : QList<QByteArray>{single};
    result.Image = ImageFromFrames(threePass ? SANE_FRAME_RED : first.format, first.depth, first.bytes_per_line,
                                   first.pixels_per_line, data);
    result.Status = result.Image.isNull() ? TScanStatus::Invalid : TScanStatus::Good;
    return result;
}

} // namespace SaneScanner
