#pragma once
// The drawing objects and caption lists that all field kinds share, made once on first use and
// kept for the run: the screen resolution, the draft box brush, the caption font, brush and
// format of the draft view, the editing pen of the text-path and text-rectangle editors, the
// mark pictures of the selection marks, and the anchor captions of the position frames.
//
// The mark pictures are drawn by the program. They are meant for exclusive-or drawing onto a
// view (see TFeldBasis::DrawSelectionMarks): their black parts leave the view unchanged, their
// white parts invert it. "NORM_MARK" is the handle of an unlocked field, "GROUP_MARK" the handle
// of a locked one (both 15 by 15), "ANCOR_SIZE_N" and "ANCOR_SIZE_O" the resize arrows of turned
// fields (an up-down double arrow, normal and highlighted), "ROT_MARK" the rotate arc.
#include "platform/gdiplus/GpBase.h"

#include <QImage>
#include <QString>

#include <array>
#include <memory>

class TGPFont;
class TGPPen;
class TGPSolidBrush;
class TGPStringFormat;

// An arrow pen: a white pen with filled arrow caps at both ends, the caps' height and width
// given in pen widths. The thin one draws the rotate arcs and the resize arrows, the wide one
// the highlighted resize arrows.
struct TArrowPen {
    float Width;
    float CapHeight;
    float CapWidth;
};
inline constexpr TArrowPen ArrowPenThin{3.0f, 4.0f, 4.0f};
inline constexpr TArrowPen ArrowPenWide{7.0f, 4.0f, 2.0f};

class TFieldResources {
public:
    TFieldResources();
    ~TFieldResources();
    TFieldResources(const TFieldResources&) = delete;
    TFieldResources& operator=(const TFieldResources&) = delete;

    int ScreenPPIX = 96;
    int ScreenPPIY = 96;
    std::unique_ptr<TGPSolidBrush> DraftBrush;      // silver 0xC0C0C0
    std::unique_ptr<TGPFont> CaptionFont;           // "Arial", 12 millimetres, regular
    std::unique_ptr<TGPSolidBrush> CaptionBrush;    // blue
    std::unique_ptr<TGPStringFormat> CaptionFormat; // centred both ways
    std::unique_ptr<TGPPen> EditingPen;             // 0xFF800000, width 3, dash-dot-dot
    QImage NormMark;                                // "NORM_MARK"
    QImage GroupMark;                               // "GROUP_MARK"
    QImage RotMark;                                 // "ROT_MARK", 24 bits per pixel
    QImage AnchorSizeN;                             // "ANCOR_SIZE_N"
    QImage AnchorSizeO;                             // "ANCOR_SIZE_O"
};

// The resources, made on first use.
const TFieldResources& FieldResources();

// The size of the work bitmap in which turned arrows and rotate arcs are prepared.
constexpr int MarkWorkSize = 50;
// The work bitmap (50 by 50, 24 bits) holding the picture turned by the angle (degrees,
// clockwise on screen) about its centre, on black.
QImage TurnedMark(const QImage& picture, double angle);
// The work bitmap holding the rotate arc turned by the angle, drawn with the thin arrow pen.
QImage TurnedRotateArc(double angle);

// The anchor choices of the position frames: caption and anchor value, the absolute position
// last although its value is 0.
struct TAnchorCaption {
    QString Caption;
    int Anchor;
};
const std::array<TAnchorCaption, 4>& HorzAnchorCaptions();
const std::array<TAnchorCaption, 4>& VertAnchorCaptions();
