#pragma once
// Brushes: solid colour, hatch (53 styles of 8 x 8 device pixels), texture (an image tiled
// with wrap modes and a transform; one image pixel per world unit), linear gradient (by two
// points, or over a rectangle by mode or angle) and path gradient (from a centre colour to the
// colours of the boundary points of a figure).
//
// Blend positions of a linear gradient run from the start (0) to the end (1); a blend factor is
// the share of the end colour. Those of a path gradient run from the boundary (0) to the centre
// (1); a blend factor is the share of the centre colour.
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpObject.h"
#include "platform/gdiplus/GpTypes.h"

#include <QBrush>
#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TGPImage;
class TGPGraphicsPath;
namespace GpInternal {
struct TFillContext;
}

class TGPBrush : public TGPObject {
public:
    virtual ~TGPBrush();
    virtual std::unique_ptr<TGPBrush> Clone() const = 0;
    TBrushType GetType() const { return FType; }

    // Fills a path given in device coordinates. For the drawing layer's own use.
    virtual void FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const = 0;

protected:
    explicit TGPBrush(TBrushType type) : FType(type) {}
    TGPBrush(const TGPBrush& other) : TGPObject(), FType(other.FType) {}

private:
    TBrushType FType;
};

class TGPSolidBrush : public TGPBrush {
public:
    explicit TGPSolidBrush(ARGB color);
    std::unique_ptr<TGPBrush> Clone() const override;
    TStatus GetColor(ARGB& color) const;
    ARGB GetColor() const { return FColor; }
    TStatus SetColor(ARGB color);
    void FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const override;

private:
    ARGB FColor;
};

class TGPHatchBrush : public TGPBrush {
public:
    TGPHatchBrush(THatchStyle hatchStyle, ARGB foreColor, ARGB backColor = 0xFF000000);
    std::unique_ptr<TGPBrush> Clone() const override;
    THatchStyle GetHatchStyle() const { return FStyle; }
    TStatus GetForegroundColor(ARGB& color) const;
    TStatus GetBackgroundColor(ARGB& color) const;
    // The 8 x 8 tile of the brush: foreground where the pattern is set.
    QImage Tile() const;
    void FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const override;

private:
    THatchStyle FStyle;
    ARGB FFore;
    ARGB FBack;
    mutable QImage FWideTile; // the pattern repeated to 64 x 64, which fills faster
};

// Eight rows of a hatch pattern, bit 7 of each byte the leftmost pixel; nullptr for a style
// outside 0..52.
const std::uint8_t* HatchPattern(THatchStyle style);

// Transform operations shared by the texture and gradient brushes.
class TGPTransformBrush : public TGPBrush {
public:
    TStatus SetTransform(const TGPMatrix* matrix);
    TStatus GetTransform(TGPMatrix* matrix) const;
    TStatus ResetTransform();
    TStatus MultiplyTransform(const TGPMatrix* matrix, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus TranslateTransform(float dx, float dy, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus ScaleTransform(float sx, float sy, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus RotateTransform(float angle, TMatrixOrder order = TMatrixOrder::Prepend);
    TWrapMode GetWrapMode() const { return FWrapMode; }
    virtual TStatus SetWrapMode(TWrapMode wrapMode);

protected:
    TGPTransformBrush(TBrushType type, TWrapMode wrapMode) : TGPBrush(type), FWrapMode(wrapMode) {}
    TGPTransformBrush(const TGPTransformBrush& other) = default;
    QTransform FTransform;
    TWrapMode FWrapMode;
};

class TGPTextureBrush : public TGPTransformBrush {
public:
    TGPTextureBrush(const TGPImage* image, TWrapMode wrapMode = TWrapMode::Tile);
    // Only the part dstRect (in image pixels) of the image is used.
    TGPTextureBrush(const TGPImage* image, TWrapMode wrapMode, const TGPRectF& dstRect);
    // The brush takes the pixels over: a premultiplied picture that nothing else shares is not
    // copied (a picture painted for one fill, however large).
    explicit TGPTextureBrush(QImage pixels, TWrapMode wrapMode = TWrapMode::Tile);
    std::unique_ptr<TGPBrush> Clone() const override;
    const QImage& GetTextureImage() const { return FImage; }
    void FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const override;

private:
    QImage FImage; // premultiplied, the chosen part only
};

// Blend factors and positions, or preset colours at positions.
struct TGPBlend {
    std::vector<float> Factors;
    std::vector<float> Positions;
};

// Blend factors or preset colours, shared by the two gradient brushes. Positions run from 0
// to 1 and must start at 0 and end at 1.
class TGPGradientBrush : public TGPTransformBrush {
public:
    TStatus SetBlend(const float* blendFactors, const float* blendPositions, int count);
    int GetBlendCount() const { return int(FBlend.Factors.size()); }
    TStatus GetBlend(float* blendFactors, float* blendPositions, int count) const;
    TStatus SetBlendTriangularShape(float focus, float scale = 1.0f);
    TStatus SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int count);
    int GetInterpolationColorCount() const { return int(FPresetColors.size()); }
    TStatus GetInterpolationColors(ARGB* presetColors, float* blendPositions, int count) const;
    TStatus SetGammaCorrection(bool useGammaCorrection);
    bool GetGammaCorrection() const { return FGamma; }

protected:
    using TGPTransformBrush::TGPTransformBrush;
    // Factor of the blend at position p (p itself without a blend).
    double BlendFactorAt(double p) const;
    // Colour of the preset colours at position p.
    ARGB PresetColorAt(double p) const;
    TGPBlend FBlend;
    std::vector<ARGB> FPresetColors;
    std::vector<float> FPresetPositions;
    bool FGamma = false;
};

// Channel-wise mix of two colours, t = 0 giving a.
ARGB LerpARGB(ARGB a, ARGB b, double t);

class TGPLinearGradientBrush : public TGPGradientBrush {
public:
    TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, TLinearGradientMode mode);
    // Angle in degrees, clockwise. With isAngleScalable the angle is taken in the rectangle's
    // unit square and stretched with it; otherwise the bands keep the angle whatever the
    // rectangle's shape, and the start and end colours sit on the rectangle's extreme corners.
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable = false);
    std::unique_ptr<TGPBrush> Clone() const override;

    TStatus SetLinearColors(ARGB color1, ARGB color2);
    TStatus GetLinearColors(ARGB* colors) const;
    TStatus GetRectangle(TGPRectF& rect) const;
    TStatus SetWrapMode(TWrapMode wrapMode) override;
    void FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const override;

    // Gradient space to world: u = 0 at the start colour, u = 1 at the end colour.
    QTransform GradientToWorld() const { return FGradientToWorld; }
    // Colour at gradient position u (wrap mode applied).
    ARGB ColorAt(double u) const;
    // The brush a raster painter fills an area of the device bounds (device coordinates) with,
    // as FillDevicePath gives it: the gradient laid on the device, repeated unless the bounds lie
    // within one period. margin gets how far the bounds lie from the other choice (in periods).
    QBrush RasterBrush(const QTransform& worldToDevice, const QRectF& bounds, double* margin = nullptr) const;

private:
    void SetAngleGeometry(const TGPRectF& rect, double angle, bool scalable);
    // The gradient laid by toDevice, within one period (padded) or repeated as the wrap mode says.
    QBrush DeviceBrush(const QTransform& toDevice, bool onePeriod) const;
    ARGB FColor1, FColor2;
    TGPRectF FRect;
    QTransform FGradientToWorld;
};

// The pixels path gradient brushes have rendered since the program started (for tests of the
// work a paint takes).
std::int64_t PathGradientPixelsRendered();

class TGPPathGradientBrush : public TGPGradientBrush {
public:
    TGPPathGradientBrush(const TGPPointF* points, int count, TWrapMode wrapMode = TWrapMode::Clamp);
    explicit TGPPathGradientBrush(const TGPGraphicsPath* path);
    std::unique_ptr<TGPBrush> Clone() const override;

    TStatus GetCenterColor(ARGB& color) const;
    TStatus SetCenterColor(ARGB color);
    int GetPointCount() const { return int(FBoundaryCount); }
    int GetSurroundColorCount() const { return int(FSurround.size()); }
    // count is the number of colours given; at most the point count. Points beyond the last
    // colour take the last colour.
    TStatus SetSurroundColors(const ARGB* colors, int& count);
    TStatus GetSurroundColors(ARGB* colors, int& count) const;
    TStatus GetCenterPoint(TGPPointF& point) const;
    TStatus SetCenterPoint(const TGPPointF& point);
    TStatus GetRectangle(TGPRectF& rect) const;
    // Scales of the focus: the boundary shrunk about the centre by these factors is filled
    // with the centre colour, and the blend runs from the boundary to it.
    TStatus SetFocusScales(float xScale, float yScale);
    TStatus GetFocusScales(float& xScale, float& yScale) const;
    TStatus SetWrapMode(TWrapMode wrapMode) override;
    // A colour for every pixel beyond the boundary (by default there are none): the brush then
    // fills any area, its blend inside the boundary and the colour round it, in one fill with one
    // smooth edge, the area's own. Where the colour is the surround colour the blend meets it
    // without a seam.
    TStatus SetColorBeyondBoundary(ARGB color);
    void FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const override;

    // Renders the brush's colours for the device pixels of area into a premultiplied image
    // whose pixel (0, 0) is device pixel area.topLeft(); pixels outside the boundary are
    // transparent (or the colour beyond it). For the drawing layer and its tests.
    QImage Render(const QTransform& worldToDevice, const QRect& area) const;

private:
    struct TFigure {
        std::vector<TGPPointF> Points; // flattened boundary in brush coordinates
        std::vector<float> Source;     // per point: index into the surround colours, with fraction
    };
    static std::vector<TFigure> MakeFigures(const std::vector<std::vector<TGPPointF>>& figures,
                                            const std::vector<std::vector<float>>& sources);
    void InitFromFigures(const std::vector<std::vector<TGPPointF>>& figures,
                         const std::vector<std::vector<float>>& sources);
    // The boundary flattened finely enough for brush coordinates mapped to pixels by toPixels:
    // the figures made at construction, or, where their chords lie too far from the curves
    // of the path, the path flattened again into finer.
    const std::vector<TFigure>& FiguresFor(const QTransform& toPixels, std::vector<TFigure>& finer) const;
    QImage RenderFigures(const std::vector<TFigure>& figures, const QTransform& full, const QRect& area) const;
    ARGB SurroundAt(float source) const;

    std::vector<TFigure> FFigures;
    // The path's points and types when it has curves, and the tolerance of FFigures' flattening.
    std::vector<TGPPointF> FCurvePoints;
    std::vector<std::uint8_t> FCurveTypes;
    double FFlatTolerance = 0;
    size_t FBoundaryCount = 0;
    std::vector<ARGB> FSurround;
    ARGB FCenterColor = 0xFF000000;
    TGPPointF FCenter;
    float FFocusX = 0, FFocusY = 0;
    std::optional<ARGB> FBeyond;
};
