/*
 * Turns a chosen source into prepared images and steps through them with a timer. The source
 * setters go through SetSource, which closes the old animation and opens the new one;
 * PrepareImages then builds FImages from FFrames, and paintEvent draws the image that FShownFrame
 * selects. Play keeps the running range in FFrom, FTo and FLeft, and Tick advances through it.
 * Starts and ends of timed plays are reported by queued calls, with FStopCount marking the stop
 * reports to swallow.
 */
#include "base/Win7Animate.h"

#include <QPainter>

#include <algorithm>

TWin7Animate::TWin7Animate(QWidget* parent) : QWidget(parent)
{
    resize(100, 80);
    // Qt fills the control with the palette's Window colour before paintEvent, so transparent
    // pixels show Color.
    setAutoFillBackground(true);
    connect(&FTimer, &QTimer::timeout, this, &TWin7Animate::Tick);
}

TWin7Animate::~TWin7Animate() = default;

// --- source -----------------------------------------------------------------------------------

void TWin7Animate::SetCommonAVI(TCommonAVI value)
{
    SetSource(value == aviNone ? TSource::None : TSource::Common, value, QString(), 0);
}

void TWin7Animate::SetFileName(const QString& value)
{
    SetSource(value.isEmpty() ? TSource::None : TSource::File, aviNone, value, 0);
}

void TWin7Animate::SetResId(int value)
{
    SetSource(value == 0 ? TSource::None : TSource::Resource, aviNone, QString(), value);
}

// The new values must be in place before OpenAnimation, which reads them. If opening fails, the
// old description returns but its animation stays closed; EnsureOpen opens it again when it is
// next needed.
void TWin7Animate::SetSource(TSource source, TCommonAVI avi, const QString& fileName, int resId)
{
    const TSource oldSource = FSource;
    const TCommonAVI oldAvi = FCommonAVI;
    const QString oldFile = FFileName;
    const int oldRes = FResId;
    CloseAnimation();
    FSource = source;
    FCommonAVI = avi;
    FFileName = fileName;
    FResId = resId;
    if (source == TSource::None)
        return;
    try {
        OpenAnimation();
    } catch (...) {
        FSource = oldSource;
        FCommonAVI = oldAvi;
        FFileName = oldFile;
        FResId = oldRes;
        throw;
    }
}

void TWin7Animate::OpenAnimation()
{
    TAnimationFrames frames;
    switch (FSource) {
    case TSource::Common: frames = StockAnimation(FCommonAVI); break;
    case TSource::Resource: frames = StockAnimationByResource(FResId); break;
    case TSource::File: frames = ReadAviFile(FFileName); break;
    case TSource::None: break;
    }
    if (frames.FrameCount <= 0 || frames.Frames.empty())
        throw Exception(AviOpenErrorText());
    FFrames = std::move(frames);
    FOpen = true;
    FStartFrame = 1;
    // Frame numbers are qint16, so 40000 frames give a StopFrame of 32767.
    FStopFrame = qint16(std::min(FFrames.FrameCount, 32767));
    PrepareImages();
    if (FAutoSize) {
        resize(FFrames.Width, FFrames.Height);
        updateGeometry();
    }
    DoOpen();
    ShowFrame(1);
}

// FSource is kept, so EnsureOpen can reopen the animation. The stop counts as the control's own,
// so closing a running play gives OnClose without OnStop.
void TWin7Animate::CloseAnimation()
{
    if (!FOpen)
        return;
    PlayerStop(true);
    FActive = false;
    FOpen = false;
    FFrames = TAnimationFrames();
    FImages.clear();
    FShownFrame = 0;
    update();
    DoClose();
}

void TWin7Animate::EnsureOpen()
{
    if (FOpen)
        return;
    if (FSource == TSource::None)
        throw Exception(AviOpenErrorText());
    OpenAnimation();
}

void TWin7Animate::Reset()
{
    CloseAnimation();
    FSource = TSource::None;
    FCommonAVI = aviNone;
    FFileName.clear();
    FResId = 0;
}

// --- playing ----------------------------------------------------------------------------------

void TWin7Animate::SetActive(bool value)
{
    if (value) {
        if (FActive && Playing())
            return;
        EnsureOpen();
        // The player refuses a range it cannot play; Active then stays off.
        Play(FStartFrame, FStopFrame, FRepetitions == 0 ? -1 : FRepetitions);
        // Play can return without a running timer, for example when StartFrame, StopFrame and
        // Repetitions are all 1; that only shows the frame.
        FActive = Playing();
    } else if (FActive) {
        Stop();
    }
}

void TWin7Animate::Play(qint16 from, qint16 to, int count)
{
    EnsureOpen();
    const int frames = FFrames.FrameCount;
    if (from < 1 || to < from || to > frames || count == 0)
        return;
    PlayerStop(true);
    if (from == to && count == 1) {
        ShowFrame(from);
        return;
    }
    FFrom = from;
    FTo = to;
    FLeft = count;
    ShowFrame(from);
    // The first frame is already showing, so the first tick is due one frame time later. 66667
    // microseconds give 66 ms; the minimum of 1 avoids a zero interval, which Qt would fire on
    // every pass of the event loop.
    FTimer.start(std::max(1, FFrames.MicroSecPerFrame / 1000));
    QMetaObject::invokeMethod(
        this, [this] { StartNotification(); }, Qt::QueuedConnection);
}

void TWin7Animate::Seek(qint16 frame)
{
    Play(frame, frame, 1);
}

void TWin7Animate::Stop()
{
    PlayerStop(true);
    if (FOpen)
        ShowFrame(FStartFrame);
    FActive = false;
    DoStop();
}

void TWin7Animate::PlayerStop(bool own)
{
    if (!FTimer.isActive())
        return;
    FTimer.stop();
    // The player reports every end of a play later; the report of a stop the control asked for
    // itself is not passed on.
    if (own)
        ++FStopCount;
    QMetaObject::invokeMethod(
        this, [this] { StopNotification(); }, Qt::QueuedConnection);
}

// FLeft counts passes, including the running one. Playing 2 to 4 twice shows 2, 3, 4; then 5
// exceeds FTo, FLeft drops to 1 and frame 2 returns. After the second 4 it reaches 0 and the play
// ends with frame 4 showing. A value of -1 is not counted down.
void TWin7Animate::Tick()
{
    int next = FShownFrame + 1;
    if (next > FTo) {
        if (FLeft > 0 && --FLeft == 0) {
            PlayerStop(false);
            return;
        }
        next = FFrom;
    }
    ShowFrame(next);
}

void TWin7Animate::StartNotification()
{
    DoStart();
}

void TWin7Animate::StopNotification()
{
    if (FStopCount > 0) {
        --FStopCount;
        return;
    }
    DoStop();
}

void TWin7Animate::DoOpen()
{
    Q_EMIT OnOpen();
}

void TWin7Animate::DoClose()
{
    Q_EMIT OnClose();
}

void TWin7Animate::DoStart()
{
    Q_EMIT OnStart();
}

void TWin7Animate::DoStop()
{
    FActive = false;
    Q_EMIT OnStop();
}

// When active, Stop shows the new start frame, moved into range by ShowFrame. Otherwise Seek shows
// it, and Play ignores a number outside 1 to FrameCount, though the value is still stored.
void TWin7Animate::SetStartFrame(qint16 value)
{
    FStartFrame = value;
    if (FActive)
        Stop();
    else if (FOpen)
        Seek(value);
}

void TWin7Animate::SetStopFrame(qint16 value)
{
    FStopFrame = value;
    if (FActive)
        Stop();
}

void TWin7Animate::SetRepetitions(int value)
{
    FRepetitions = value;
    if (FActive)
        Stop();
}

// --- look -------------------------------------------------------------------------------------

void TWin7Animate::SetCenter(bool value)
{
    if (FCenter == value)
        return;
    FCenter = value;
    Recreate();
}

void TWin7Animate::SetTimers(bool value)
{
    // The player always runs on a timer of the GUI thread.
    FTimers = value;
}

void TWin7Animate::SetTransparent(bool value)
{
    if (FTransparent == value)
        return;
    FTransparent = value;
    Recreate();
}

void TWin7Animate::SetAutoSize(bool value)
{
    FAutoSize = value;
    if (FAutoSize && FOpen) {
        resize(FFrames.Width, FFrames.Height);
        updateGeometry();
    }
}

QColor TWin7Animate::Color() const
{
    return palette().color(QPalette::Window);
}

void TWin7Animate::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    Recreate();
}

void TWin7Animate::Recreate()
{
    // The animation stays open and goes on playing; only its look changes.
    PrepareImages();
    update();
}

// Rebuilds from FFrames, which stays unchanged, so Transparent can be switched back and forth.
// Frames with alpha are painted onto Background when Transparent is off; frames without alpha get
// their Background pixels cleared when it is on; otherwise they are only converted.
void TWin7Animate::PrepareImages()
{
    FImages.clear();
    for (const QImage& frame : FFrames.Frames) {
        QImage image = frame.convertToFormat(QImage::Format_ARGB32);
        if (frame.hasAlphaChannel()) {
            if (!FTransparent) {
                QImage opaque(image.size(), QImage::Format_ARGB32);
                opaque.fill(FFrames.Background);
                QPainter p(&opaque);
                p.drawImage(0, 0, image);
                image = opaque;
            }
        } else if (FTransparent) {
            // Converted opaque pixels have alpha 0xFF, so the key needs it too: 0x00FF00FF becomes
            // 0xFFFF00FF.
            const QRgb key = FFrames.Background | 0xFF000000u;
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if (line[x] == key)
                        line[x] = 0;
            }
        }
        FImages.push_back(image);
    }
}

// A centred animation larger than the control gets a negative offset and is cropped on both sides:
// 140 by 60 in 100 by 80 lies at -20, 10.
QRect TWin7Animate::FrameRect() const
{
    if (!FOpen)
        return QRect();
    const QSize size(FFrames.Width, FFrames.Height);
    if (!FCenter)
        return QRect(QPoint(0, 0), size);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void TWin7Animate::ShowFrame(int frame)
{
    // Stop passes StartFrame unchecked: 50 of 20 frames shows 20. The inner max keeps the upper
    // bound from falling below 1, as clamp requires.
    FShownFrame = std::clamp(frame, 1, std::max(1, FFrames.FrameCount));
    update();
}

QSize TWin7Animate::sizeHint() const
{
    if (FAutoSize && FOpen)
        return QSize(FFrames.Width, FFrames.Height);
    return size();
}

void TWin7Animate::paintEvent(QPaintEvent*)
{
    if (!FOpen || FImages.empty() || FShownFrame < 1)
        return;
    // Should FrameCount exceed the number of images, the last one stands in: frame 10 with 8
    // images draws index 7.
    const size_t index = std::min<size_t>(size_t(FShownFrame - 1), FImages.size() - 1);
    QPainter p(this);
    p.drawImage(FrameRect(), FImages[index]);
}
