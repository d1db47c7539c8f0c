#pragma once
// Decorative patterns, drawn over the base fill of a field or label area: flowers, stars and
// polygons, circles (laid on an element grid), rays, stripes, threads, tiles, Vichy checks and
// tartans. Every fill holds exactly one pattern; "no pattern" is the shared object of kind 0,
// which nobody frees.
//
// Lengths are tenths of a millimetre, angles degrees, colours ARGB. Records keep no versions.
// Reading keeps every value within the range the pattern designer offers, so that a damaged
// record can neither stall a drawing walk nor ask for a giant texture.
#include "drawing/ColorStuff.h"
#include "drawing/PatternGridWalk.h"
#include "platform/gdiplus/GpTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class TFillBasic;
class TGPBrush;
class TGPExtPen;
class TGPGraphics;
class TGridCover;
class TGPGraphicsPath;
class TGPPen;
class TGPTextureBrush;
class TLineStyle;
class TPatternFill;
class TPatternTileBasic;
class TReader;
class TWriter;

enum TPatternKind : std::uint8_t {
    pkNone = 0,
    pkFlower = 1,
    pkStar = 2,
    pkCircles = 3,
    pkRays = 4,
    pkStripes = 5,
    pkThreads = 6,
    pkTiles = 7,
    pkVichy = 8,
    pkTartan = 9
};

class TPatternBasic;
// Frees the pattern unless it is the shared no-pattern object.
struct TPatternDeleter {
    void operator()(TPatternBasic* pattern) const;
};
using TPatternPtr = std::unique_ptr<TPatternBasic, TPatternDeleter>;

class TPatternBasic {
public:
    virtual ~TPatternBasic();
    TPatternBasic(const TPatternBasic&) = delete;
    TPatternBasic& operator=(const TPatternBasic&) = delete;

    std::uint8_t Kind() const { return FKind; }
    // The elements can be painted with a second fill (DrawWithFill).
    bool UsesSecondFill = false;

    // A new pattern of this kind copied from this one; the shared no-pattern object for kind 0.
    TPatternPtr Clone() const;

    // Copies UsesSecondFill (the grid patterns also their grid values).
    virtual void Assign(const TPatternBasic& source);
    // The record after the kind, which the factory has read.
    virtual void ReadFromReader(TReader& reader);
    // Paints the pattern into rect; the base paints nothing.
    virtual void Draw(TGPGraphics& graphics, const TGPRectF& rect);
    // Paints the area of the elements inside rect with fill; the base paints nothing.
    virtual void DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill);
    // The kind, then (except for kind 0) UsesSecondFill and the kind's data.
    virtual void WriteToWriter(TWriter& writer) const;

protected:
    explicit TPatternBasic(std::uint8_t kind, bool usesSecondFill = false);

private:
    std::uint8_t FKind;
};

// The shared no-pattern object (made at unit start).
TPatternBasic& NoPattern();
// Reads an Integer, takes its low seven bits as the kind and builds that kind from the rest of
// the record; any kind outside 1..9 gives the shared no-pattern object and reads nothing more.
TPatternPtr ReadPatternObject(TReader& reader);

// Moves rect so that its centre lies on point.
void CenterRectF(TGPRectF& rect, const TGPPointF& point);

// --- the element grid and its three patterns ----------------------------------------------------

class TPatternRepeat : public TPatternBasic {
public:
    void Assign(const TPatternBasic& source) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill) override;

    // The closed outline of one element centred on centre, appended to path.
    virtual void AddElementPath(const TGPPointF& centre, TGPGraphicsPath& path) = 0;
    // Fills and outlines one element; path is scratch space.
    virtual void DrawElement(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& centre) = 0;
    // Only the outlines of one element, as DrawElement strokes them, for an element whose fills
    // cannot reach what the graphics shows (the fills' colours are not taken); path is scratch.
    virtual void DrawElementStrokes(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& centre) = 0;
    // The cell of one element, at the origin.
    virtual TGPRectF GetElementSize() const = 0;

    // The walk of the grid's centres over rect (one step beyond its right and bottom edges): any
    // number of them, none when a step is not positive.
    TGridWalk Walk(const TGPRectF& rect) const;
    // The centres of the elements of the walk that can reach what the graphics shows, each
    // reaching no farther than reach about it (all of them when the graphics cannot tell).
    std::vector<TGPPointF> ShownCentres(const TGPGraphics& graphics, const TGridWalk& walk, float reach) const;

    // What the drawing of one element takes of the colour walks: of each fill in turn, how many
    // indices (calls of NextBrush or NextColor), and whether the colours they give show (a colour
    // list) or are not used.
    struct TColourTake {
        TPatternFill* Fill = nullptr;
        std::int64_t Count = 0;
        bool Shows = false;
    };
    virtual void ElementColours(std::vector<TColourTake>& takes) const = 0;
    // Whether an element drawn elsewhere looks the same moved there (its fills are laid on its own
    // outline: colours, gradients; not hatches or textures, which keep to the device or world).
    virtual bool MovesUnchanged() const = 0;
    // About how many bytes of a vector page's content one element takes (its points, fills and
    // gradients, strokes).
    virtual double ElementVectorBytes() = 0;
    // The shortest side of the gradients an element lays on itself (world units; infinite without
    // one). A gradient over less than a device pixel changes its colours with every rounding of
    // the element's points, which differs from place to place.
    virtual float FinestGradient() const = 0;
    // Where the element's one gradient is laid, about its centre (world units), when it is laid
    // over a box: a pixel whose centre lies beyond the box takes the colour its repetition gives.
    // False for none, or gradients laid otherwise.
    virtual bool GradientBox(TGPRectF&) const { return false; }
    // The brush an element at centre fills its outline (AddElementPath) with, when its drawing is
    // that fill of a straight blend and then its strokes (DrawElementStrokes), taking no colour of
    // a walk; nullptr for any other drawing.
    virtual std::unique_ptr<TGPBrush> ElementAreaBrush(const TGPPointF& centre) const;
    // The colour walk of count elements left out of a drawing (they cannot show): every fill of
    // the element moves on as drawing them would have moved it, in O(1) for colours in order.
    void SkipElements(std::int64_t count);
    // On a printer or PDF page the elements are painted as pixels of the device's resolution, in
    // bands, when their vectors would take more than this many bytes a shown device pixel.
    static constexpr double VectorBytesPerPixel = 1;
    static constexpr std::int64_t MaxBandPixels = 8 << 20;
    // Whether the elements the graphics shows go to it as pixels (see VectorBytesPerPixel).
    bool PaintsAsPixels(const TGPGraphics& graphics, const TGridWalk& walk);
    // For tests: vector pages get every element as vectors (off) or as the budget says (on).
    static void SetPixelsOnVectorPages(bool enabled);
    // For tests: elements that later ones cover where they show, and the fills of elements that
    // only their outlines bring into view, are left out (on) or drawn (off).
    static void SetHiddenLeftOut(bool enabled);
    static bool HiddenLeftOut();
    // The elements painted since the program started (drawn, stamped, given to a second fill's
    // area, or painted as the average of elements finer than the device's pixels), for tests and
    // benchmarks that must see a grid painted.
    static std::int64_t ElementsPainted();
    // Of those, the elements drawn one by one on the device (not stamped, averaged or given to a
    // second fill's area): each builds its outline and strokes anew.
    static std::int64_t ElementsDrawnOneByOne();
    // What the drawing of an element can reach about its centre (at the origin): its outline at
    // every turn it is drawn at, and its pens' strokes as the graphics strokes them (the joins of
    // the corners the element has, see StrokeReach). Valid while the pens of a drawing are made
    // (from Draw on).
    TGPRectF ElementReach(const TGPGraphics& graphics);
    // The same on any device (the curves flattened finely, and their own corners).
    TGPRectF ElementReach();
    // What the outline of an element reaches about its centre at every turn (no pen).
    TGPRectF OutlineReach();

    float OffsetX = 0, OffsetY = 0; // -1000..1000
    float DeltaX = 0, DeltaY = 0;   // -1000..1000
    bool Stagger = false;

protected:
    using TPatternBasic::TPatternBasic;
    // The parts of an element that a pen strokes, each laid out about the origin at the angle 0
    // (a ring's copies are turned about the origin), with its pen (null: not stroked). Valid while
    // the pens of a drawing are made. An element fills each part within its path and then strokes
    // it, before the next part.
    struct TStrokedPart {
        std::unique_ptr<TGPGraphicsPath> Path;
        const TGPPen* Pen = nullptr;
        bool Turned = false; // drawn as copies turned about the origin (a ring)
    };
    virtual void ElementStrokes(std::vector<TStrokedPart>& parts) = 0;
    // The elements of the walk in area (each reaching no farther than reach) that later ones hide
    // where the graphics shows them (see TGridCover); null when none is or it cannot be told.
    std::unique_ptr<TGridCover> HiddenElements(const TGPGraphics& graphics, const TGridWalk& walk,
                                               const TGridArea& area, float reach);
    static constexpr std::int64_t MaxCoverElements = 4 << 20;
    // ElementReach with the strokes' curves flattened within flatness (at most a thousandth of the
    // stroke's size when not above 0), with their tangents' corners or not, pens of width 0 pixel
    // wide.
    TGPRectF ElementReachAt(double flatness, bool tangents, double pixel);
    // The elements of the walk that can reach what the graphics shows, their colours taken for
    // those that cannot; small ones stamped on a raster device.
    void DrawElements(TGPGraphics& graphics, const TGridWalk& walk);
    // Whether the grid's elements lie finer than the device's pixels (its steps at most
    // MaxDenseStep pixels each way): there the grid is painted as the eye sees it, its average
    // over a period (PatternGridDense.cpp).
    bool DenseOn(const TGPGraphics& graphics, const TGridWalk& walk) const;
    static constexpr double MaxDenseStep = 0.5;
    // The grid's elements painted as their average colour over a period where they lie.
    void DrawDense(TGPGraphics& graphics, const TGridWalk& walk);
    // The fill painted at the share of each period the elements' area (by the alternate rule) takes.
    void PaintDenseWithFill(TGPGraphics& graphics, const TGridWalk& walk, const TGPRectF& rect, const TFillBasic& fill);
    // Counts the elements whose centres lie in area as painted.
    void CountPainted(const TGridWalk& walk, const TGPRectF& area);
    // The average of one period of the grid, premultiplied (red, green, blue, alpha in 0..1): of its
    // elements as drawn, or of their area by the alternate rule (outlines) in opaque white.
    void PeriodAverage(const TGridWalk& walk, bool outlines, double (&rgba)[4]);
    static std::atomic<std::int64_t> FPainted;
    // How far an element drawn now reaches about its centre (the radius of ElementReach), or -1
    // outside a drawing: the square a ring's last copy keeps its clip to.
    float FDrawReach = -1;
    // Sets FDrawReach for a drawing and back to -1 after it.
    class TDrawReach {
    public:
        TDrawReach(float& target, float reach) : FTarget(target) { FTarget = reach; }
        ~TDrawReach() { FTarget = -1; }
        TDrawReach(const TDrawReach&) = delete;
        TDrawReach& operator=(const TDrawReach&) = delete;

    private:
        float& FTarget;
    };
    void ReadGrid(TReader& reader);
    void WriteGrid(TWriter& writer) const;
};

class TPatternFlower : public TPatternRepeat {
public:
    TPatternFlower();
    ~TPatternFlower() override;
    static std::unique_ptr<TPatternFlower> CreateFromReader(TReader& reader);
    // A copy of a flower; the default flower for any other source.
    static std::unique_ptr<TPatternFlower> CreateCopy(const TPatternBasic& source);

    void ReadFromReader(TReader& reader) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void WriteToWriter(TWriter& writer) const override;
    void AddElementPath(const TGPPointF& centre, TGPGraphicsPath& path) override;
    void DrawElement(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& centre) override;
    void DrawElementStrokes(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& centre) override;
    TGPRectF GetElementSize() const override;
    void ElementColours(std::vector<TColourTake>& takes) const override;
    bool MovesUnchanged() const override;
    float FinestGradient() const override;
    double ElementVectorBytes() override;

    float Radius = 20;           // 0..1000
    float Distance = 2;          // -500..1000, not below -Radius
    float PetalLength = 40;      // 0..2000
    float PetalWidth = 20;       // 0..2000
    std::int32_t PetalCount = 8; // 3..40
    float Angle = 0;             // 0..359
    std::unique_ptr<TPatternFill> CenterFill;
    std::unique_ptr<TLineStyle> CenterLine;
    std::unique_ptr<TPatternFill> PetalFill;
    std::unique_ptr<TLineStyle> PetalLine;
    bool PetalsDiffer = false;

protected:
    void ElementStrokes(std::vector<TStrokedPart>& parts) override;

private:
    TGPRectF PetalRect(const TGPPointF& centre) const;
    std::unique_ptr<TGPExtPen> FCenterPen, FPetalPen;
};

class TPatternStar : public TPatternRepeat {
public:
    TPatternStar();
    ~TPatternStar() override;
    static std::unique_ptr<TPatternStar> CreateFromReader(TReader& reader);
    static std::unique_ptr<TPatternStar> CreateCopy(const TPatternBasic& source);

    void ReadFromReader(TReader& reader) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void WriteToWriter(TWriter& writer) const override;
    void AddElementPath(const TGPPointF& centre, TGPGraphicsPath& path) override;
    void DrawElement(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& centre) override;
    void DrawElementStrokes(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& centre) override;
    TGPRectF GetElementSize() const override;
    void ElementColours(std::vector<TColourTake>& takes) const override;
    bool MovesUnchanged() const override;
    float FinestGradient() const override;
    bool GradientBox(TGPRectF& box) const override;
    std::unique_ptr<TGPBrush> ElementAreaBrush(const TGPPointF& centre) const override;
    double ElementVectorBytes() override;

    // Each stores a changed value and updates the element size.
    void SetCorners(std::int32_t value);
    void SetConcav(float value);
    void SetRadius(float value);
    std::int32_t Corners() const { return FCorners; }
    float Concav() const { return FConcav; }
    float Radius() const { return FRadius; }
    float ElementSize() const { return FElementSize; }

    float Angle = 0; // 0..360
    std::unique_ptr<TPatternFill> Fill;
    std::unique_ptr<TLineStyle> Line;
    bool InShape = false;
    bool FromInside = false;
    ARGB InnerColor = 0xFFFFFFFF;

protected:
    void ElementStrokes(std::vector<TStrokedPart>& parts) override;

private:
    void UpdateElementSize();
    // The cosines and sines of the turns of the outline's points (outer corner, next outer
    // corner, inner corner for each corner), worked out once for the corners and angle they
    // were made for.
    const std::vector<double>& CornerTurns();
    std::vector<double> FTurns;
    std::int32_t FTurnsCorners = 0;
    float FTurnsAngle = 0;
    std::int32_t FCorners = 6; // 3..40
    float FConcav = 40;        // -100..100
    float FRadius = 100;       // 0..2500
    float FElementSize = 200;
    std::unique_ptr<TGPExtPen> FPen;
};

class TPatternCircles : public TPatternRepeat {
public:
    TPatternCircles();
    ~TPatternCircles() override;
    static std::unique_ptr<TPatternCircles> CreateFromReader(TReader& reader);
    static std::unique_ptr<TPatternCircles> CreateCopy(const TPatternBasic& source);

    void ReadFromReader(TReader& reader) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void WriteToWriter(TWriter& writer) const override;
    void AddElementPath(const TGPPointF& centre, TGPGraphicsPath& path) override;
    void DrawElement(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& centre) override;
    void DrawElementStrokes(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& centre) override;
    TGPRectF GetElementSize() const override;
    void ElementColours(std::vector<TColourTake>& takes) const override;
    bool MovesUnchanged() const override;
    float FinestGradient() const override;
    double ElementVectorBytes() override;

    float InnerRadius = 20; // 0..1000
    std::unique_ptr<TPatternFill> InnerFill;
    std::unique_ptr<TLineStyle> InnerLine;
    std::int32_t OuterCount = 6; // 3..40
    float OuterDistance = 5;     // -500..1000, not below -InnerRadius
    float OuterRadius = 10;      // 0..1000
    float OuterAngle = 0;        // 0..359
    std::unique_ptr<TPatternFill> OuterFill;
    std::unique_ptr<TLineStyle> OuterLine;
    bool CirclesDiffer = false;

protected:
    void ElementStrokes(std::vector<TStrokedPart>& parts) override;

private:
    std::unique_ptr<TGPExtPen> FInnerPen, FOuterPen;
};

// --- rays, stripes, threads ----------------------------------------------------------------------

class TPatternRays : public TPatternBasic {
public:
    TPatternRays();
    ~TPatternRays() override;
    static std::unique_ptr<TPatternRays> CreateFromReader(TReader& reader);
    static std::unique_ptr<TPatternRays> CreateCopy(const TPatternBasic& source);

    void ReadFromReader(TReader& reader) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill) override;
    void WriteToWriter(TWriter& writer) const override;

    float InnerSize = 0; // 0..0.5 of the shorter side
    std::unique_ptr<TPatternFill> CenterFill;
    std::unique_ptr<TLineStyle> CenterLine;
    float CenterX = 0.5f;       // 0..1
    float CenterY = 0.5f;       // 0..1
    std::int32_t RayCount = 20; // 10..200 in the designer; 1..200 read
    float LineWidth = 10;       // 10..1000
    float RelWidth = 0.75f;     // 0.01..1
    float RayStart = 0.1f;      // 0..0.5
    float RayEnd = 1.0f;        // 0.5..2
    bool AutoLength = true;
    bool Peaked = false;
    bool AsLines = false;
    std::unique_ptr<TPatternFill> RayFill;
    std::unique_ptr<TLineStyle> RayLine;

    // The squares of the inner and outer ends of the rays at the last drawing.
    TGPRectF InnerSquare, OuterSquare;

    // Geometry of one drawing, for the painters and their tests.
    struct TRayGeometry {
        TGPRectF Rect;
        TGPPointF C;
        float R0 = 0; // inner end
    };
    TRayGeometry GeometryOf(const TGPRectF& rect) const;
    // Where the ray from the centre at angle (degrees) leaves the rectangle.
    static TGPPointF BorderPoint(const TRayGeometry& g, double angle);
    static float FarthestCornerDistance(const TRayGeometry& g, float centerX, float centerY);
    // The outline of one ray from angle s1 to s2 reaching the border of the rectangle.
    void AddClippedSector(const TRayGeometry& g, TGPGraphicsPath& path, double s1, double s2) const;
    void AddClippedRing(const TRayGeometry& g, TGPGraphicsPath& path, double s1, double s2) const;
    void AddWedgePath(const TRayGeometry& g, TGPGraphicsPath& path, float outer, double apexAngle, double start,
                      double sweep) const;

private:
    TGPPointF Apex(const TRayGeometry& g, double angle) const;
};

class TPatternStripe {
public:
    TPatternStripe();
    ~TPatternStripe();
    static std::unique_ptr<TPatternStripe> CreateCopy(const TPatternStripe& source);
    // Width (0..1000, read), gap (0..1000), the fill.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

    std::unique_ptr<TPatternFill> Fill;
    float Width = 10;
    float Gap = 10;
};

class TPatternStripes : public TPatternBasic {
public:
    TPatternStripes();
    ~TPatternStripes() override;
    static std::unique_ptr<TPatternStripes> CreateFromReader(TReader& reader);
    static std::unique_ptr<TPatternStripes> CreateCopy(const TPatternBasic& source);

    void ReadFromReader(TReader& reader) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void WriteToWriter(TWriter& writer) const override;

    int Count() const { return int(FStripes.size()); }
    TPatternStripe* GetStripe(int index) const;
    void AddStripe(std::unique_ptr<TPatternStripe> stripe);
    void DeleteStripe(int index);
    void Exchange(int index1, int index2);
    void CopyStripes(const std::vector<std::unique_ptr<TPatternStripe>>& list);
    const std::vector<std::unique_ptr<TPatternStripe>>& Stripes() const { return FStripes; }

    float Angle = 45; // -180..180
    bool SameSizes = false;
    float SameSize = 10; // 10..1000
    bool SameGaps = false;
    float SameGap = 10; // 0..1000

    // The width of a stripe as the walk lays it (at least one unit) and the gap after it.
    float WidthOf(const TPatternStripe& s) const;
    float GapOf(const TPatternStripe& s) const;
    // One round through the stripes: their widths and gaps.
    double Period() const;
    // What the eye sees of stripes far finer than a pixel: the average colour of a period (each
    // stripe's fill by the part of the period it covers, the gaps transparent).
    ARGB AverageColour(const TGPRectF& rect) const;

private:
    // Calls lay (entry, place) for every stripe the walk lays across rect, however many, in order.
    template <class Lay>
    void Walk(const TGPRectF& rect, Lay&& lay) const;
    // The part of the walk's line (across the stripes, from c) that the area's corners span.
    void AlongWalk(const TGPRectF& area, const TGPPointF& c, double& lo, double& hi) const;
    std::vector<std::unique_ptr<TPatternStripe>> FStripes;
};

class TPatternThreads : public TPatternBasic {
public:
    TPatternThreads();
    ~TPatternThreads() override;
    static std::unique_ptr<TPatternThreads> CreateFromReader(TReader& reader);
    static std::unique_ptr<TPatternThreads> CreateCopy(const TPatternBasic& source);

    void ReadFromReader(TReader& reader) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void WriteToWriter(TWriter& writer) const override;

    int ColorCount() const { return int(Colors.size()); }
    // 0x00FFFFFF outside the list.
    ARGB GetColor(int index) const;
    void SetColor(int index, ARGB colour);
    void AddColor(ARGB colour);
    void DeleteColor(int index);
    void MoveColor(int from, int to);
    // Asks for new threads: the texture is rendered anew (random, from the shared generator)
    // when a drawing or Texture next needs it. A new, read or copied pattern starts so.
    void Generate();
    // False while the texture asked for is still to be rendered.
    bool Rendered() const { return !FPending; }
    // The texture (PatternSize square), rendered first when asked for; null without colours.
    const QImage& Texture() const;

    bool Curved = false;
    std::int32_t PatternSize = 256; // 64..1024
    std::int32_t ThreadCount = 300; // 50..10000
    std::int32_t MaxLength = 300;   // 50..1000
    double Rotation = 0;            // 0..360
    std::int32_t Deviation = 0;     // 0..45
    std::int32_t Curvature = 180;   // 0..360
    std::int32_t Thickness = 1;     // 1..10
    bool Spread = false;
    bool CrossThreads = false;
    TGPColors Colors{0xFF008000};

    // The most pixels one generation sets: the longest, thickest threads at the largest count
    // would otherwise keep the program busy for many seconds. The threads drawn up to then stay.
    static constexpr std::int64_t MaxThreadPixels = 12'000'000;

private:
    // Renders the texture when one was asked for and not yet made.
    void EnsureTexture() const;
    void GenerateStraight(std::vector<std::uint32_t>& pixels, int size, std::int64_t& budget) const;
    void GenerateCurved(std::vector<std::uint32_t>& pixels, int size, std::int64_t& budget) const;
    ARGB RandomColor() const;
    // The rendered texture is a cache of the settings: made on demand, also from const callers.
    mutable std::unique_ptr<TGPTextureBrush> FBrush;
    mutable bool FPending = true;
};

// --- tiles, Vichy, tartan ------------------------------------------------------------------------

class TPatternTiles : public TPatternBasic {
public:
    TPatternTiles();
    ~TPatternTiles() override;
    static std::unique_ptr<TPatternTiles> CreateFromReader(TReader& reader);
    static std::unique_ptr<TPatternTiles> CreateCopy(const TPatternBasic& source);
    // A tile pattern holding a copy of the shape.
    static std::unique_ptr<TPatternTiles> CreateWithTile(const TPatternTileBasic& tile);

    void ReadFromReader(TReader& reader) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill) override;
    void WriteToWriter(TWriter& writer) const override;

    std::unique_ptr<TPatternTileBasic> Tile; // never nullptr
};

// Painting of a Vichy stripe, a tartan stripe or band: the colour (alpha 255 when opaque) on
// the lines of the hatch when colorOnLines is set, between them otherwise; style 53 solid.
void PaintWebStripe(TGPGraphics& graphics, const TGPRectF& rect, ARGB colour, std::int32_t hatchStyle, bool opaque,
                    bool colorOnLines);

class TPatternWebStripe {
public:
    explicit TPatternWebStripe(ARGB colour);
    static std::unique_ptr<TPatternWebStripe> CreateCopy(const TPatternWebStripe& source);
    static std::unique_ptr<TPatternWebStripe> CreateFromReader(TReader& reader);
    // Colour, width (1..1000), gap (0..1000).
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;
    void Paint(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t hatchStyle, bool opaque,
               bool colorOnLines) const;

    ARGB Color;
    float Width = 50;
    float Gap = 50;
};

class TPatternVichy : public TPatternBasic {
public:
    TPatternVichy();
    ~TPatternVichy() override;
    static std::unique_ptr<TPatternVichy> CreateFromReader(TReader& reader);
    static std::unique_ptr<TPatternVichy> CreateCopy(const TPatternBasic& source);

    void ReadFromReader(TReader& reader) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void WriteToWriter(TWriter& writer) const override;

    int StripeCountX() const { return int(FStripesX.size()); }
    int StripeCountY() const { return int(FStripesY.size()); }
    TPatternWebStripe* GetStripeX(int index) const;
    TPatternWebStripe* GetStripeY(int index) const;
    int AddStripeX(std::unique_ptr<TPatternWebStripe> stripe);
    int AddStripeY(std::unique_ptr<TPatternWebStripe> stripe);
    void DeleteStripeX(int index);
    void DeleteStripeY(int index);
    void ExchangeX(int i, int j);
    void ExchangeY(int i, int j);

    // Renders one repeat into the texture brush.
    void BuildTexture();
    // The stripes of the mode painted into rect.
    void DrawStripes(TGPGraphics& graphics, const TGPRectF& rect) const;
    // The repeat of the last BuildTexture; null when nothing is painted.
    const QImage& Texture() const;
    // Period of a set: widths and gaps of one round through its stripes.
    float PeriodX() const;
    float PeriodY() const;

    std::uint8_t Mode = 4; // 0..4
    std::int32_t HatchStyle = 53;
    float Angle = 0; // -180..180
    bool SameWidthX = false, SameWidthY = false;
    float WidthX = 10, WidthY = 10; // 10..1000
    bool SameGapX = false, SameGapY = false;
    float GapX = 10, GapY = 10; // 0..1000
    bool StartWithGapX = false, StartWithGapY = false;
    bool Opaque = false;

    // The longest side of the repeat's texture in pixels; a longer repeat is drawn scaled.
    static constexpr int MaxTextureSide = 4096;

private:
    void WalkSet(TGPGraphics& graphics, const TGPRectF& rect, bool xSet, bool horizontal) const;
    std::vector<std::unique_ptr<TPatternWebStripe>> FStripesX, FStripesY;
    std::unique_ptr<TGPTextureBrush> FBrush;
    float FTextureScale = 1; // world units per texture pixel
};

class TPatternTartanStripe {
public:
    explicit TPatternTartanStripe(ARGB colour);
    static std::unique_ptr<TPatternTartanStripe> CreateCopy(const TPatternTartanStripe& source);
    static std::unique_ptr<TPatternTartanStripe> CreateFromReader(TReader& reader);
    // Colour, width (1..500), position (0..1).
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;
    void Paint(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t hatchStyle, bool opaque,
               bool colorOnLines) const;

    ARGB Color;
    float Width = 1;
    float Position = 0;
};

class TPatternTartanBand {
public:
    explicit TPatternTartanBand(ARGB colour);
    ~TPatternTartanBand();
    static std::unique_ptr<TPatternTartanBand> CreateCopyWithColor(const TPatternTartanBand& source, ARGB colour);
    static std::unique_ptr<TPatternTartanBand> CreateCopy(const TPatternTartanBand& source);
    static std::unique_ptr<TPatternTartanBand> CreateFromReader(TReader& reader);
    // Colour, width (50..3000), overlap (0..0.4), the stripes.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

    int Count() const { return int(FStripes.size()); }
    TPatternTartanStripe* GetStripe(int index) const;
    int AddStripe(std::unique_ptr<TPatternTartanStripe> stripe);
    void DeleteStripe(int index);
    void Exchange(int i, int j);
    void ClearStripes();
    // Width less the overlapped part: the advance to the next band.
    float Step() const { return Width - Width * Overlap; }
    void Paint(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t hatchStyle, bool opaque,
               bool colorOnLines) const;
    // The stripes into the band's rectangle: across it for a horizontal band (a row), else
    // along it (a column).
    void PaintStripes(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t hatchStyle, bool opaque,
                      bool horizontal) const;

    ARGB Color;
    float Width = 100;
    float Overlap = 0.1f;

private:
    std::vector<std::unique_ptr<TPatternTartanStripe>> FStripes;
};

class TPatternTartan : public TPatternBasic {
public:
    TPatternTartan();
    ~TPatternTartan() override;
    static std::unique_ptr<TPatternTartan> CreateFromReader(TReader& reader);
    static std::unique_ptr<TPatternTartan> CreateCopy(const TPatternBasic& source);

    void ReadFromReader(TReader& reader) override;
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) override;
    void WriteToWriter(TWriter& writer) const override;

    int BandCount() const { return int(FBands.size()); }
    TPatternTartanBand* GetBand(int index) const;
    int AddBand(std::unique_ptr<TPatternTartanBand> band);
    void DeleteBand(int index);
    void ExchangeBands(int i, int j);
    TPatternTartanBand* LastBand() const;

    void BuildTexture();
    void DrawSett(TGPGraphics& graphics, const TGPRectF& rect) const;
    const QImage& Texture() const;
    // One sett: the sum of the bands' steps.
    float SettSize() const;

    std::int32_t HatchStyle = 53;
    float Angle = 0; // 0..89
    bool Opaque = false;

private:
    std::vector<std::unique_ptr<TPatternTartanBand>> FBands;
    std::unique_ptr<TGPTextureBrush> FBrush;
    float FTextureScale = 1;
};
