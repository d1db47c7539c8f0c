#pragma once
// TextInfo: the layout of the text of a field: the direction or path it runs along, its
// alignment, and the editable baseline curve of curved text with its handles.
//
// Curve points are normalised to the text rectangle: x 0 is its left edge, 1 its right edge,
// y 0 its top, 1 its bottom.
#include "base/Alignment.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TReader;
class TWriter;
class TStringList;

enum TTextMode : std::uint8_t {
    tmNormal = 0,      // "Normal"
    tmTopToBottom = 1, // "Von oben nach unten"
    tmBottomToTop = 2, // "Von unten nach oben"
    tmRotated = 3,     // "Gedreht"
    tmVertical = 4,    // "Senkrecht": one character per line
    tmCircular = 5,    // "Kreisförmig"
    tmCurved = 6,      // "Geschwungen"
    tmFillShape = 7,   // "Text füllt die Form aus"
    tmFitShape = 8,    // "Text wird der Form angepasst" (the shape field warps the text)
};
inline constexpr int TextModeCount = 9;

// The baseline of a curved text (mode 6).
enum TTextPathType : std::uint8_t {
    tpUpperEllipse = 0,
    tpLowerEllipse = 1,
    tpUpperCircle = 2,
    tpLowerCircle = 3,
    tpFreeCurve = 4,     // cardinal spline through the free curve points
    tpBezier1 = 5,       // one Bézier with one control point
    tpBezier2 = 6,       // one Bézier with two control points
    tpDoubleBezier1 = 7, // two Béziers with one control point each
    tpDoubleBezier2 = 8, // two Béziers with two control points each
};
inline constexpr int TextPathTypeCount = 9;

// Captions of the text modes, by mode.
const QStringList& TextModeCaptions();
// The path type box's list: each caption with its type number as object; the caption of the
// free curve holds "%d" for its number of points.
const TStringList& TextPathTypeNames();


class TTextInfo {
public:
    TTextInfo();
    static std::unique_ptr<TTextInfo> CreateCopy(const TTextInfo& source);
    TTextInfo(const TTextInfo&) = delete;
    TTextInfo& operator=(const TTextInfo&) = delete;

    // Every field but the string format.
    void Assign(const TTextInfo& source);

    TTextMode Mode = tmNormal;
    std::int32_t VertAlignment = 1;    // 0 top, 1 centre, 2 bottom
    bool NewAlignment = true;          // block layout instead of the string layout
    std::uint8_t NewHorzAlignment = 1; // 0 left, 1 centre, 2 right, 3 justify, 4 fill
    bool Descent = false;              // "Platz für Unterlängen immer berücksichtigen"
    bool VariableWidth = false;        // "Variable Zeichenbreite": lines scaled, not letter-spaced
    bool RepeatText = false;           // "Text wiederholen"
    bool SeparatorOn = true;           // line breaks replaced by the separator
    QString Separator;                 // " · "
    std::int32_t OldHorzAlignment = 1; // string layout: 0 near, 1 centre, 2 far
    bool WordWrap = false;             // too long text wraps instead of being cut
    bool MultiLine = false;            // string layout trims at words instead of characters
    float Angle = 45;                  // degrees, mode 3
    std::uint8_t CircleKind = 1;       // 0 whole circle, 1 upper half, 2 lower half
    float StartAngle = 225;            // whole circle: "Text beginnt bei:"
    float EndAngle = 45;               // whole circle: "Text endet bei:"
    bool CounterClockwise = false;
    TTextPathType PathType = tpUpperEllipse;
    TPointFDynArray FreeCurvePoints;     // at least 3
    TPointFDynArray Bezier1Points;       // 3 points
    TPointFDynArray Bezier2Points;       // 4 points
    TPointFDynArray DoubleBezier1Points; // 5 points
    TPointFDynArray DoubleBezier2Points; // 7 points
    bool RotateChars = true;             // characters follow the direction of the path

    // The rotation of the text by the mode: 270 top to bottom, 90 bottom to top, the angle when
    // rotated, else 0.
    float GetRotation() const;
    TAlignment GetHorzAlignment() const;
    // code 0 left, 1 centre, 2 right.
    void SetHorzAlignment(int code);
    // The owned string format, brought up to date.
    TGPStringFormat* GetStringFormat();
    // The separator when it is on and the mode is below 4 or is 7; otherwise empty.
    QString GetSeparator() const;
    bool IsSingleLine(const QString& text) const;
    bool IsVertical() const { return Mode == tmVertical; }
    bool ClipsToField() const { return Mode != tmFillShape; }
    bool HasEditablePath() const { return Mode == tmCurved && PathType >= tpFreeCurve && PathType <= tpDoubleBezier2; }

    // The baseline of the current path type in the rectangle (the margin insets the ellipses
    // and circles only); nullptr for an unknown type.
    std::unique_ptr<TGPGraphicsPath> CreatePath(const TGPRectF& rect, float margin) const;
    // The baseline in red, and for the editable types the handles and control lines.
    void DrawPath(TGPGraphics& graphics, const TGPRectF& rect, float handleRadius) const;
    // Index of the handle hit (the first of all but the last); -1 for the last handle, -2 for
    // none or a type without handles.
    int HitTestHandle(const TGPPointF& point, const TGPRectF& rect, float radius) const;
    // Whether the point lies on the free curve (within a width of 9).
    bool PathHitTest(const TGPPointF& point, const TGPRectF& rect) const;
    // Inserts a free curve point where the point lies on the curve; its index (1 or more), or -1.
    int InsertPathPoint(const TGPPointF& point, const TGPRectF& rect);
    // Removes a free curve point unless only three are left.
    void DeletePathPoint(int index);
    // Moves a handle of the current type: index 0 the first point, a negative index the last.
    // The first and last move only vertically and stay within the rectangle.
    void MovePathPoint(const TGPPointF& point, const TGPRectF& rect, int index);
    // The points of the current path type (empty for the ellipse and circle types).
    const TPointFDynArray* PathPoints() const;

    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

private:
    TPointFDynArray* PathPoints();
    std::unique_ptr<TGPStringFormat> FStringFormat;
};
