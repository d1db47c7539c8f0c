#pragma once
// The drawing base of the program: float geometry and the drawing context with its shared
// pens, brushes and formats.
//
// Float geometry: makers of points and rectangles (every maker takes its arguments in the order
// of the record's fields, X before Y), conversions between the float, integer and edge forms,
// and the small rectangle and point operations renderers share. Angles of the point operations
// are radians; in the y-down drawing coordinates a positive angle turns clockwise on screen.
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpTypes.h"

#include <memory>
#include <vector>

// --- makers and conversions ------------------------------------------------------------------

TGPPointF MakePointF(float X, float Y);
TGPPointF MakeGPPointF(float X, float Y);
TGPPoint MakePoint(std::int32_t X, std::int32_t Y);
TGPPointF MakePointFFromInt(std::int32_t X, std::int32_t Y);
TGPPoint PointFToPoint(const TGPPointF& P);
TGPSizeF MakeSizeF(float Width, float Height);
TCharacterRange MakeCharacterRange(std::int32_t First, std::int32_t Length);

// A negative width or height moves X or Y by it and is stored positive.
TGPRectF MakeRectF(float X, float Y, float Width, float Height);
TGPRect MakeRect(std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height);
TGPRectF MakeRectFLTRB(float Left, float Top, float Right, float Bottom);

// Not normalised: a second point above or left of the first gives a negative size.
TGPRectF PointsToRectF(const TPoint& TopLeft, const TPoint& BottomRight);
TGPRectF RectToRectF(const TRect& R);
TGPRect RectToGPRect(const TRect& R);
TGPRectF GPRectToRectF(const TGPRect& R);
TGPRect RectFToGPRect(const TGPRectF& R);
TRect GPRectToRect(const TGPRect& R);
TRect RectFToRect(const TGPRectF& R);
// X, Y, X + Width, Y + Height carried in the four fields.
TGPRectF RectFToLTRB(const TGPRectF& R);
float RectFRight(const TGPRectF& R);
float RectFBottom(const TGPRectF& R);

// --- rectangle operations (the in-place ones return their argument for chaining) -------------

TGPRectF& InflateRectF(TGPRectF& R, float Dx, float Dy);
TGPRectF& InflateRectFInt(TGPRectF& R, std::int32_t Dx, std::int32_t Dy);
TGPRectF InflatedRectF(TGPRectF R, float Dx, float Dy);
TGPRectF InflatedRectFInt(TGPRectF R, std::int32_t Dx, std::int32_t Dy);
TGPRectF DeflateRectF(TGPRectF R, float Dx, float Dy);
TGPRectF DeflatedRectFInt(TGPRectF R, std::int32_t Dx, std::int32_t Dy);
TGPRectF& OffsetRectF(TGPRectF& R, float Dx, float Dy);
TGPRectF& SetRectFLeft(TGPRectF& R, float X);
TGPRectF& SetRectFTop(TGPRectF& R, float Y);
TGPRectF& SetRectFRight(TGPRectF& R, float X);
TGPRectF& SetRectFBottom(TGPRectF& R, float Y);
TGPRectF& ExtendRectFLeft(TGPRectF& R, float D);
TGPRectF& ExtendRectFTop(TGPRectF& R, float D);
TGPRectF& ExtendRectFRight(TGPRectF& R, float D);
TGPRectF& ExtendRectFBottom(TGPRectF& R, float D);
TGPRectF& CutRectFTop(TGPRectF& R, float D);
TGPRectF& CenterRectFAt(TGPRectF& R, const TGPPointF& P);
// Inner's size placed in Outer: HAlign 0 left, 1 centre, 2 right; VAlign 0 top, 1 middle, 2 bottom.
TGPRectF AlignRectF(const TGPRectF& Outer, const TGPRectF& Inner, std::uint8_t HAlign, std::uint8_t VAlign);
// The largest rectangle of Source's aspect ratio inside Target, centred in it.
TGPRectF FitRectF(const TGPRectF& Source, const TGPRectF& Target);
TGPRect FitRect(const TGPRect& Source, const TGPRect& Target);
TGPPointF RectFCenter(const TGPRectF& R);
// All four edges belong to the rectangle.
bool PtInRectF(const TGPRectF& R, const TPoint& P);
bool RectFInside(const TGPRectF& Inner, const TGPRectF& Outer);
TGPRectF RotatedRectFBounds(const TGPRectF& R, double Angle);

// --- point operations ------------------------------------------------------------------------

TGPPointF& SetPointF(TGPPointF& P, float X, float Y);
TGPPointF AddPointF(const TGPPointF& A, const TGPPointF& B);
// atan2 of the direction; a vertical direction gives +pi/2 downwards and -pi/2 otherwise, so
// equal points give -pi/2.
double PointAngle(const TGPPointF& From, const TGPPointF& To);
float PointDistance(const TGPPointF& A, const TGPPointF& B);
bool PointNear(const TGPPointF& A, const TGPPointF& B, float MaxDistance);
TGPPointF RotatePoint(const TGPPointF& Centre, const TGPPointF& P, double Angle);
// RotatePoint with the angle's cosine and sine given (to the last bit as RotatePoint has them).
TGPPointF RotatePointBy(const TGPPointF& Centre, const TGPPointF& P, double Cos, double Sin);

// =============================================================================================
// The drawing context of all rendering: on a canvas (a painter on a widget, pixmap or image),
// on a printer page or on a bitmap, in device pixels or in millimetres. In the millimetre form
// the page scale is MMPerPixel, so that one world unit is one device pixel.

class QPainter;
class QPagedPaintDevice;
class TGPFontInfo;

// What a drawing context on a printer page needs of the printer: the painter of the page being
// printed and the printer's resolution. The printer unit provides one.
class TPrintTarget {
public:
    virtual ~TPrintTarget() = default;
    // The painter of the current page, nullptr outside a print job.
    virtual QPainter* PagePainter() = 0;
    // Horizontal and vertical resolution in dots per inch.
    virtual int ResolutionX() const = 0;
    virtual int ResolutionY() const = 0;
    // What maps the page's device pixels onto the device (a job printed at a scale); identity
    // unless the printer says otherwise.
    virtual QTransform PageTransform() const { return QTransform(); }
};

// A print target on a Qt paged device (a PDF writer or a Qt printer): painting on it begins
// with the target and ends when it is freed.
class TPagedPrintTarget : public TPrintTarget {
public:
    explicit TPagedPrintTarget(QPagedPaintDevice* device);
    ~TPagedPrintTarget() override;
    QPainter* PagePainter() override;
    int ResolutionX() const override;
    int ResolutionY() const override;
    // Starts the next page.
    bool NewPage();

private:
    QPagedPaintDevice* FDevice;
    std::unique_ptr<QPainter> FPainter;
};

// Logical pixels per inch of the screen (96 without one).
int ScreenPixelsPerInch();

class TMyGraphics : public TGPGraphics {
public:
    // On the device of an active painter (a widget in its paint event, a pixmap, an image).
    // With Clear the surface is filled opaque white first. With PixelUnit the page unit is
    // pixel, otherwise millimetre with page scale MMPerPixel. Smoothing and text are
    // anti-aliased.
    static std::unique_ptr<TMyGraphics> CreateCanvas(QPainter* Canvas, bool Clear, bool PixelUnit);
    // On the current page of a printer, in millimetres with page scale MMPerPixel and in the
    // printer's device pixels; smoothing and text anti-aliased.
    static std::unique_ptr<TMyGraphics> CreatePrinter(TPrintTarget& Printer, bool Clear);
    // On a bitmap, in pixels, smoothing and text hint at their defaults.
    static std::unique_ptr<TMyGraphics> CreateBitmap(TGPBitmap* Bitmap);

    // The whole bitmap (source in pixels) into Rect. KeyWhite makes near-white pixels (red,
    // green and blue each 0xF0..0xFF) transparent, Grey draws in greys. Fast keys the bitmap
    // itself (it keeps the transparent pixels) and greys with SharedGreyAttributes; otherwise
    // the bitmap stays unchanged. Defined with the image functions (GPImages).
    TStatus DrawBitmap(TGPBitmap* Bitmap, const TGPRectF& Rect, bool KeyWhite, bool Grey, bool Fast);
    // The image at its aspect ratio, centred in Rect (FitRectF of its size); Used gets the
    // rectangle it took.
    TStatus DrawImageFitted(TGPImage* Image, const TGPRectF& Rect);
    TStatus DrawImageFittedRect(TGPImage* Image, const TGPRectF& Rect, TGPRectF& Used);

    // Size of a device pixel in millimetres: 25.4 / resolution.
    float MMPerPixel = 25.4f / 96;

    // --- text ----------------------------------------------------------------------------------
    // Every operation draws the whole string, measures it with the same format and layout and
    // returns the box as Measured. Alignments: 0 near, 1 centre, 2 far; HAlign across the lines,
    // VAlign along them. Those with a background measure first, fill the box, then draw. Text is
    // drawn with SharedBrush, which keeps the last colour set.

    // With SharedTypographicFormat, its alignments set.
    void DrawTextAligned(const QString& Text, const TGPFont& Font, const TGPRectF& Layout, int HAlign, int VAlign,
                         ARGB Color, TGPRectF& Measured);
    void DrawTextAlignedFilled(const QString& Text, const TGPFont& Font, const TGPRectF& Layout, int HAlign, int VAlign,
                               ARGB TextColor, ARGB BackColor, TGPRectF& Measured);
    // A font of em Size x MMPerPixel millimetres.
    void DrawTextFamilyMM(const QString& Text, const TGPFontFamily& Family, int Style, float Size,
                          const TGPRectF& Layout, int HAlign, int VAlign, ARGB Color, TGPRectF& Measured);
    // A font of em PtToTenthMM(SizePt) x MMPerPixel millimetres.
    void DrawTextInRect(const QString& Text, const TGPFontFamily& Family, int Style, float SizePt,
                        const TGPRectF& Layout, int HAlign, int VAlign, ARGB Color, TGPRectF& Measured);
    void DrawTextInRectFilled(const QString& Text, const TGPFontFamily& Family, int Style, float SizePt,
                              const TGPRectF& Layout, int HAlign, int VAlign, ARGB TextColor, ARGB BackColor,
                              TGPRectF& Measured);
    void DrawTextFormatted(const QString& Text, const TGPFontFamily& Family, int Style, float SizePt,
                           const TGPStringFormat& Format, const TGPRectF& Layout, ARGB Color, TGPRectF& Measured);
    void DrawTextFormattedFilled(const QString& Text, const TGPFont& Font, const TGPStringFormat& Format,
                                 const TGPRectF& Layout, ARGB TextColor, ARGB BackColor, TGPRectF& Measured);
    // Anchored at Point.
    void DrawTextAtPoint(const QString& Text, const TGPFont& Font, const TGPPointF& Point, int HAlign, int VAlign,
                         ARGB Color, TGPRectF& Measured);
    void DrawTextAtPointFilled(const QString& Text, const TGPFont& Font, const TGPPointF& Point, int HAlign, int VAlign,
                               ARGB TextColor, ARGB BackColor, TGPRectF& Measured);
    // Centred on Point, moved down by half the difference of the font's line height and the
    // text's box; a BackColor of 0 draws no background.
    void DrawTextCentredAt(const QString& Text, const TGPFont& Font, const TGPPointF& Point, ARGB TextColor,
                           ARGB BackColor, TGPRectF& Measured);
    void DrawTextCentredInRect(const QString& Text, const TGPFont& Font, const TGPRectF& Rect, ARGB TextColor,
                               ARGB BackColor, TGPRectF& Measured);
    // In the description's font and colour, no background.
    void DrawFontInfoTextCentred(const QString& Text, const TGPFontInfo& FontInfo, const TGPRectF& Rect,
                                 TGPRectF& Measured);
    // Generic sans-serif, regular: SizePx pixels on a pixel context, else 10 / MMPerPixel points;
    // SharedCenterFormat over SharedWhiteBrush.
    void DrawLabelText(const QString& Text, const TGPRectF& Layout, float SizePx, ARGB Color, TGPRectF& Measured);
    void DrawLabelTextInRect(const QString& Text, const TRect& Rect, float SizePx, ARGB Color, TGPRectF& Measured);

    // Width and height measured from the origin with the generic typographic format.
    void MeasureText(const QString& Text, const TGPFont& Font, TGPPointF& Size);
    // The same with a font of em Size x MMPerPixel millimetres.
    void MeasureTextFamily(const QString& Text, const TGPFontFamily& Family, int Style, float Size, TGPPointF& Extent);
    // The same with em PtToTenthMM(SizePt) x MMPerPixel millimetres, rounded up.
    void MeasureTextCeil(const QString& Text, const TGPFontFamily& Family, int Style, float SizePt, TPoint& Size);
    // Inside the layout with SharedTrimFormat.
    void MeasureTextFamilyMM(const QString& Text, const TGPFontFamily& Family, int Style, float Size,
                             const TGPRectF& Layout, TGPRectF& Measured);

    // A pixel font of the nearest style the family offers: the wanted one, else bold with the
    // wanted italic, italic with the wanted bold, regular, bold, and last italic.
    std::unique_ptr<TGPFont> CreatePixelFont(const QString& Name, bool Bold, bool Italic, float SizePx);

private:
    TMyGraphics(QPainter* painter, bool devicePixels) : TGPGraphics(painter, devicePixels) {}
    TMyGraphics(QPainter* painter, const QTransform& pageTransform) : TGPGraphics(painter, pageTransform) {}
    explicit TMyGraphics(TGPBitmap* bitmap) : TGPGraphics(bitmap) {}
    void SetUp(bool clear, bool pixelUnit, int dpi);
};

// --- shared objects, made at program start and freed at its end ------------------------------
// Renderers may change the colour, width, dash style or alignment of these for their own
// drawing, and never free them.

extern TGPPen* SharedPen;                        // opaque black, width 1
extern TGPSolidBrush* SharedBrush;               // scratch brush, recoloured before each use
extern TGPSolidBrush* SharedBlackBrush;          // opaque black
extern TGPSolidBrush* SharedWhiteBrush;          // opaque white
extern TGPSolidBrush* SharedGreyBrush;           // opaque grey 0x808080
extern TGPHatchBrush* SharedCheckerBrush;        // large checkerboard, painted behind transparent colours
extern TGPStringFormat* SharedTrimFormat;        // trimming by word
extern TGPStringFormat* SharedCenterFormat;      // centred both ways
extern TGPStringFormat* SharedTypographicFormat; // a copy of the generic typographic format
extern TGPFontFamily* ArialFamily;
extern TGPImageAttributes* SharedGreyAttributes; // greyscale colour matrix

// The greyscale colour matrix: R' = G' = B' = 0.3 R + 0.59 G + 0.11 B, alpha kept.
TColorMatrix GreyColorMatrix();

// Colour, width and dash style of SharedPen, with a flat dash cap.
void SetSharedPenARGB(ARGB Color, TDashStyle DashStyle, float Width);
void SetSharedPen(TColor Color, TDashStyle DashStyle, float Width);

// Saves the graphics state and restores it when it goes out of scope, on every way out.
class TSavedState {
public:
    explicit TSavedState(TGPGraphics& graphics) : FGraphics(graphics), FState(graphics.Save()) {}
    ~TSavedState() { FGraphics.Restore(FState); }
    TSavedState(const TSavedState&) = delete;
    TSavedState& operator=(const TSavedState&) = delete;

private:
    TGPGraphics& FGraphics;
    TGraphicsState FState;
};

// --- path, region and transform operations ---------------------------------------------------

// Replays the path as a path of integer points (a GDI path): figures begin at start points,
// lines and cubic Béziers follow, closed figures are closed. An incomplete Bézier at the end
// is left out.
void PathToGdiPath(QPainterPath& DC, const TGPGraphicsPath& Path);
// Tight bounds of the path's curves (of a copy outlined at flatness 0.25).
TStatus FlattenedPathBounds(const TGPGraphicsPath& Path, TGPRectF& Bounds);
// One contour of the path widened by Width and outlined: the first (for a closed figure the
// outer one) when First is set, else the second; a single contour whatever First says.
TStatus PathOutline(const TGPGraphicsPath& Path, TGPGraphicsPath& Result, bool First, float Width);
TStatus PathOutlineInner(const TGPGraphicsPath& Path, TGPGraphicsPath& Result, bool Inner, float Width);
// The path with every run of its lines and curves that lies wholly beyond one side of Keep
// (every point of the run, control points included) replaced by one line from the run's start
// to its end. Filled, it covers the same as the path within Keep; stroked by a pen that reaches
// at most d beyond its path (joins included), the same within Keep shrunk by d. Figures, their
// ends and their closing stay. A path of many figures or repeats of which a small part can
// show costs what that part holds.
QPainterPath PathNear(const QPainterPath& Path, const QRectF& Keep);
// The same on a path of the drawing layer, in place; its fill mode stays.
void KeepPathNear(TGPGraphicsPath& Path, const TGPRectF& Keep);
// Grows the path so that its bounds grow by Distance on every side, about their centre. An
// axis along which the path has no extent is left alone.
TStatus InflatePath(TGPGraphicsPath& Path, float Distance);
TStatus FillPathAt(TGPGraphics& Graphics, const TGPBrush& Brush, const TGPGraphicsPath& Path, const TGPPointF& Offset);
// Turns the world transform about Centre by Angle degrees (clockwise on screen); an angle of
// exactly 0 changes nothing.
TStatus RotateTransformAt(TGPGraphics& Graphics, const TGPPointF& Centre, float Angle);
// The part of the world the graphics can show: the bounds of its visible clip in its world
// units, grown by two pixels of the device (a figure just beyond them still tints the pixels at
// their edge). False when they cannot be had: then anything may show.
bool VisibleWorld(const TGPGraphics& Graphics, TGPRectF& Visible);
// Whether the regions share at least one device pixel (under the identity, or on the
// graphics); regions that only touch do not.
bool RegionsOverlap(const TGPRegion& A, const TGPRegion& B);
bool RegionsIntersectOn(const TGPGraphics& Graphics, const TGPRegion& A, const TGPRegion& B);
// The device pixel rectangles of a region on the graphics, and whether two such sets share a
// pixel: for testing one area against many without combining regions.
std::vector<TGPRectF> RegionScansOn(const TGPGraphics& Graphics, const TGPRegion& Region);
bool ScansOverlap(const std::vector<TGPRectF>& A, const std::vector<TGPRectF>& B);
// Whether every pixel of Inner lies in Outer.
bool ScansInside(const std::vector<TGPRectF>& Inner, const std::vector<TGPRectF>& Outer);
