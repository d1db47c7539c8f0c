#pragma once
// An off-screen drawing surface in device-independent units (pixels, tenths or hundredths of a
// millimetre) at a chosen resolution, shown in a rectangle of another painter with smooth
// scaling. The surface is drawn in bands: a band is at most 8191 pixels wide and takes at most
// an eighth of the physical memory (3 bytes per pixel).
//
// What is drawn while a drawing is active goes through GetDC in surface pixels (XToBand and
// YToBand give them) and is kept until DrawTo, which renders the surface band by band, every
// band into its share of the target. When the target has far fewer pixels than the surface,
// the bands are rendered at twice the target's resolution instead of the surface's; the
// drawing is scaled, so lines keep their place and proportion.
#include "drawing/ColorStuff.h"
#include "platform/gdi/GdiCanvas.h"

#include <QPicture>

#include <cstdint>
#include <memory>
#include <vector>

class TZanCanvas {
public:
    // Unit modes: 0 pixels, 1 tenths of a millimetre, 2 hundredths of a millimetre.
    // MemoryBudget 0: an eighth of the physical memory.
    explicit TZanCanvas(int UnitMode, std::uint64_t MemoryBudget = 0);
    ~TZanCanvas();
    TZanCanvas(const TZanCanvas&) = delete;
    TZanCanvas& operator=(const TZanCanvas&) = delete;

    // Starts a drawing of Width x Height units whose top left is (OriginX, OriginY), at Dpi,
    // filled with Background (white for clNone); an active one is ended first.
    void BeginDrawAt(double OriginX, double OriginY, double Width, double Height, int Dpi, TColor Background);
    void BeginDraw(double Width, double Height, int Dpi, TColor Background);

    // Length x pixels per unit, rounded.
    int UnitsToPixels(double Length) const;
    int XToBand(double X) const;
    int YToBand(double Y) const;
    void RectToBand(double Left, double Top, double Right, double Bottom, TRect& BandRect) const;

    // Only while a drawing is active: a pen of UnitsToPixels(Width) pixels, the style bits with
    // the geometric bit added.
    void SetPen(double Width, TColor Color, int Style);
    void MoveTo(double X, double Y);
    void BeginPath();
    void EndPath();
    void StrokePath();
    // The drawing surface, nullptr while no drawing is active.
    TGdiCanvas* GetDC() { return FCanvas.get(); }

    // Shows the surface in Rect of the painter, then ends the drawing (also when none is active).
    void DrawTo(QPainter& Canvas, const TRect& Rect);
    // Ends an active drawing and releases what it held.
    void EndBand();

    bool Active() const { return FCanvas != nullptr; }
    int UnitMode() const { return FUnitMode; }
    std::uint64_t MemoryBudget() const { return FMemoryBudget; }
    double PixelsPerUnit() const { return FPixelsPerUnit; }
    double UnitsPerPixel() const { return FUnitsPerPixel; }
    double PixelsPerPoint() const { return FPixelsPerPoint; }
    int SurfaceWidthPx() const { return FWidthPx; }
    int SurfaceHeightPx() const { return FHeightPx; }
    int BandWidth() const { return FBandWidth; }
    int BandHeight() const { return FBandHeight; }

    // The band size for a surface: the width halved while above 8191 pixels, then the height
    // halved while width x height x 3 exceeds the budget.
    static void CalcBandSize(int WidthPx, int HeightPx, std::uint64_t Budget, int& BandWidth, int& BandHeight);

private:
    int FUnitMode;
    std::uint64_t FMemoryBudget;
    int FDpi = 96;
    double FPixelsPerUnit = 1;
    double FUnitsPerPixel = 1;
    double FPixelsPerPoint = 96 / 72.0;
    double FWidth = 0, FHeight = 0;
    int FWidthPx = 0, FHeightPx = 0;
    int FBandWidth = 0, FBandHeight = 0;
    double FOriginX = 0, FOriginY = 0;
    int FBandOffsetX = 0, FBandOffsetY = 0;
    QColor FBackground;
    QPicture FRecording;
    std::unique_ptr<QPainter> FRecorder;
    std::unique_ptr<TGdiCanvas> FCanvas;
};

// Lines from the canvas's pen position through all points.
void PolylineToCanvas(TGdiCanvas& Canvas, const std::vector<TPoint>& Points);
