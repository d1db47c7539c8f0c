#pragma once
// A track bar inside a panel that writes a label at each tick: the given Labels in order (an
// empty string writes nothing), or without Labels the numbers Min, Min + Frequency, ... up to
// Max. Label k belongs to the value Min + k * Frequency and is centred on its tick, below the
// bar (ticks below or on both sides) or above it (ticks above); beside a vertical bar. The bar
// leaves room at its ends for the labels of its first and last tick.
//
// Contract:
//   - Setting Position to a value other than the bar's moves the bar (within Min..Max), then
//     calls OnScroll with scEndScroll and the position; the bar takes the position the handler
//     left.
//   - The user's scrolling calls OnScroll with the action's code and the bar's position; a
//     position changed by the handler is not applied back. The end of a drag, a click or a key
//     brings scEndScroll.
#include "controls/ZanPanel.h"

#include <QSlider>
#include <QStringList>

#include <functional>

enum TScrollCode : int {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
enum TTickMark : int { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle : int { tsNone, tsAuto, tsManual };
enum TTrackBarOrientation : int { trHorizontal, trVertical };

// (sender, code, position): the bar was scrolled; the handler may change the position.
using TScrollEvent = std::function<void(QObject* sender, TScrollCode code, int& scrollPos)>;

// The bar inside the zoom bar: ticks drawn where the thumb's centre stands for their value.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value);
    bool SliderVisible() const { return FSliderVisible; }
    void SetSliderVisible(bool value);
    int SelStart() const { return FSelStart; }
    void SetSelStart(int value);
    int SelEnd() const { return FSelEnd; }
    void SetSelEnd(int value);

    // The position along the bar (x, or y when vertical) of the thumb's centre at a value; -1 for
    // a value outside Min..Max.
    int TickPos(int value) const;
    // The values that carry a tick.
    std::vector<int> TickValues() const;

Q_SIGNALS:
    // The user's scrolling, with the bar's position after it.
    void Scrolled(TScrollCode code, int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TTickStyle FTickStyle = tsAuto;
    TTickMark FTickMarks = tmBottomRight;
    int FFrequency = 20;
    bool FSliderVisible = true;
    int FSelStart = 0;
    int FSelEnd = 0;
};

class TZoomTrackBar : public TCustomZanPanel {
    Q_OBJECT
public:
    explicit TZoomTrackBar(QWidget* parent = nullptr);

    int Position() const;
    void SetPosition(int value);
    int Min() const;
    void SetMin(int value);
    int Max() const;
    void SetMax(int value);
    int Frequency() const;
    void SetFrequency(int value);
    int LineSize() const;
    void SetLineSize(int value);
    int PageSize() const;
    void SetPageSize(int value);
    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int value);
    TTickMark TickMarks() const;
    void SetTickMarks(TTickMark value);
    TTickStyle TickStyle() const;
    void SetTickStyle(TTickStyle value);
    TTrackBarOrientation Orientation() const;
    void SetOrientation(TTrackBarOrientation value);
    bool SliderVisible() const;
    void SetSliderVisible(bool value);
    int SelStart() const;
    void SetSelStart(int value);
    int SelEnd() const;
    void SetSelEnd(int value);
    const QStringList& Labels() const { return FLabels; }
    void SetLabels(const QStringList& value);
    bool LabelsVisible() const { return FLabelsVisible; }
    void SetLabelsVisible(bool value);

    TTrackBar* TrackBar() const { return FBar; }
    // The label texts with the values they stand at (only those within Min..Max).
    std::vector<std::pair<int, QString>> LabelValues() const;
    // Where label text for a value is drawn, in the panel's coordinates.
    QRect LabelRect(int value, const QString& text) const;

    TScrollEvent OnScroll;

protected:
    void PaintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LayOutBar();
    int LabelOverhang() const;

    TTrackBar* FBar;
    QStringList FLabels;
    bool FLabelsVisible = true;
    int FThumbLength = 20;
};
