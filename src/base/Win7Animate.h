#pragma once
// The animation control: plays a silent animation, one of the stock animations that the
// program draws itself (copying files, searching, deleting) or the frames of an AVI file
// (uncompressed or RLE8 video), on a timer of the GUI thread.
//
// Frames count from 1. Opening an animation sets StartFrame 1 and StopFrame to its frame count
// and, with AutoSize, gives the control the animation's size. Active plays StartFrame to
// StopFrame, Repetitions times (0: endlessly); switching it off shows StartFrame again. The
// events follow the notifications of the player: OnStart when a play begins, OnStop when it
// ends by itself or is stopped. The player reports a stop of a running play only after the
// fact (queued); the stops that the control causes itself are counted and their late reports
// ignored, so that OnStop comes exactly once per stop.
//
// An animation that is needed (playing, showing a frame) and cannot be opened raises
// "AVI kann nicht geöffnet werden".
#include "base/AviFrames.h"
#include "platform/vcl/SysUtils.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

enum TCommonAVI {
    aviNone,
    aviFindFolder,
    aviFindFile,
    aviFindComputer,
    aviCopyFiles,
    aviCopyFile,
    aviRecycleFile,
    aviEmptyRecycle,
    aviDeleteFile
};

// The resource number of a stock animation (150 to 164); 0 for aviNone.
int CommonAVIResource(TCommonAVI avi);
// The frames the program draws for a stock animation, or by its resource number; empty
// frames (FrameCount 0) for aviNone or an unknown number.
TAnimationFrames StockAnimation(TCommonAVI avi);
TAnimationFrames StockAnimationByResource(int resource);

class TWin7Animate : public QWidget {
    Q_OBJECT
public:
    explicit TWin7Animate(QWidget* parent = nullptr);
    ~TWin7Animate() override;

    bool Active() const { return FActive; }
    void SetActive(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    TCommonAVI CommonAVI() const { return FCommonAVI; }
    void SetCommonAVI(TCommonAVI value);
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value);
    // A stock animation by its resource number (the program's own resources); 0 is none.
    int ResId() const { return FResId; }
    void SetResId(int value);
    int Repetitions() const { return FRepetitions; }
    void SetRepetitions(int value);
    qint16 StartFrame() const { return FStartFrame; }
    void SetStartFrame(qint16 value);
    qint16 StopFrame() const { return FStopFrame; }
    void SetStopFrame(qint16 value);
    bool Timers() const { return FTimers; }
    void SetTimers(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    QColor Color() const;
    void SetColor(const QColor& color);

    bool IsOpen() const { return FOpen; }
    int FrameCount() const { return FOpen ? FFrames.FrameCount : 0; }
    int FrameWidth() const { return FOpen ? FFrames.Width : 0; }
    int FrameHeight() const { return FOpen ? FFrames.Height : 0; }
    // The frame shown now (1-based; 0 when nothing is open).
    int ShownFrame() const { return FShownFrame; }
    // Whether the player is running a play (also after Active was left on by a finished play).
    bool Playing() const { return FTimer.isActive(); }
    // Where the frame is drawn in the control.
    QRect FrameRect() const;

    // Shows a frame (1-based) without playing.
    void Seek(qint16 frame);
    // Plays frames from to to, count times (-1 endlessly); the control's own play request.
    void Play(qint16 from, qint16 to, int count);
    // Switches Active off.
    void Stop();
    // Closes the animation.
    void Reset();

Q_SIGNALS:
    void OnOpen();
    void OnClose();
    void OnStart();
    void OnStop();

protected:
    virtual void DoOpen();
    virtual void DoClose();
    virtual void DoStart();
    virtual void DoStop();

    void paintEvent(QPaintEvent* event) override;
    // Layouts give the control its animation's size (with AutoSize) or the size it was given.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    enum class TSource { None, Common, File, Resource };
    void SetSource(TSource source, TCommonAVI avi, const QString& fileName, int resId);
    void OpenAnimation();
    void CloseAnimation();
    void EnsureOpen();
    void PlayerStop(bool own);
    void Tick();
    void StopNotification();
    void StartNotification();
    void ShowFrame(int frame);
    void Recreate();
    void PrepareImages();

    bool FActive = false;
    bool FCenter = true;
    TCommonAVI FCommonAVI = aviNone;
    QString FFileName;
    int FResId = 0;
    int FRepetitions = 0;
    qint16 FStartFrame = 1;
    qint16 FStopFrame = 0;
    bool FTimers = false;
    bool FTransparent = true;
    bool FAutoSize = true;

    TSource FSource = TSource::None;
    bool FOpen = false;
    TAnimationFrames FFrames;
    std::vector<QImage> FImages; // the frames as drawn (background made transparent or not)
    int FShownFrame = 0;
    int FStopCount = 0;
    // The running play.
    QTimer FTimer;
    int FFrom = 0;
    int FTo = 0;
    int FLeft = 0; // repetitions left; -1 endless
};
