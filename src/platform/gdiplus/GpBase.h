#pragma once
// Basic values of the drawing layer: 32-bit ARGB colours and the status codes that drawing
// objects keep instead of raising.
#include <cstdint>

// Colour with alpha in bits 24-31, then red, green and blue.
using ARGB = std::uint32_t;

// Result of a drawing operation; objects keep the status of their last call.
enum class TStatus {
    Ok = 0,
    GenericError,
    InvalidParameter,
    OutOfMemory,
    ObjectBusy,
    InsufficientBuffer,
    NotImplemented,
    Win32Error,
    WrongState,
    Aborted,
    FileNotFound,
    ValueOverflow,
    AccessDenied,
    UnknownImageFormat,
    FontFamilyNotFound,
    FontStyleNotFound,
    NotTrueTypeFont,
    UnsupportedVersion,
    NotInitialized,
    PropertyNotFound,
    PropertyNotSupported,
};

constexpr ARGB MakeARGB(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
}
constexpr std::uint8_t AlphaOf(ARGB c)
{
    return std::uint8_t(c >> 24);
}
constexpr std::uint8_t RedOf(ARGB c)
{
    return std::uint8_t(c >> 16);
}
constexpr std::uint8_t GreenOf(ARGB c)
{
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t BlueOf(ARGB c)
{
    return std::uint8_t(c);
}

// ---------------------------------------------------------------------------------------------
// Enumerations of the drawing layer. The numeric values are part of stored records and of
// callers that pass plain numbers, so they never change.

enum class TFillMode { Alternate = 0, Winding = 1 };

enum class TMatrixOrder { Prepend = 0, Append = 1 };

// World coordinates are those of the drawing calls; page coordinates follow after the world
// transform, device coordinates after the page unit and scale.
enum class TCoordinateSpace { World = 0, Page = 1, Device = 2 };

enum class TCombineMode { Replace = 0, Intersect = 1, Union = 2, Xor = 3, Exclude = 4, Complement = 5 };

// Units of the page transform.
enum class TUnit { World = 0, Display = 1, Pixel = 2, Point = 3, Inch = 4, Document = 5, Millimeter = 6 };

enum class TSmoothingMode { Invalid = -1, Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, AntiAlias = 4 };

enum class TTextRenderingHint {
    SystemDefault = 0,
    SingleBitPerPixelGridFit = 1,
    SingleBitPerPixel = 2,
    AntiAliasGridFit = 3,
    AntiAlias = 4,
    ClearTypeGridFit = 5,
};

enum class TInterpolationMode {
    Invalid = -1,
    Default = 0,
    LowQuality = 1,
    HighQuality = 2,
    Bilinear = 3,
    Bicubic = 4,
    NearestNeighbor = 5,
    HighQualityBilinear = 6,
    HighQualityBicubic = 7,
};

enum class TCompositingMode { SourceOver = 0, SourceCopy = 1 };
enum class TCompositingQuality {
    Invalid = -1,
    Default = 0,
    HighSpeed = 1,
    HighQuality = 2,
    GammaCorrected = 3,
    AssumeLinear = 4
};
enum class TPixelOffsetMode { Invalid = -1, Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, Half = 4 };

// Point types of a path: the low three bits give the kind, the others are flags.
namespace PathPointType {
constexpr std::uint8_t Start = 0;
constexpr std::uint8_t Line = 1;
constexpr std::uint8_t Bezier = 3;
constexpr std::uint8_t TypeMask = 0x07;
constexpr std::uint8_t DashMode = 0x10;
constexpr std::uint8_t Marker = 0x20;
constexpr std::uint8_t CloseSubpath = 0x80;
} // namespace PathPointType

enum class TDashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };
enum class TDashCap { Flat = 0, Round = 2, Triangle = 3 };
enum class TLineCap { Flat = 0, Square = 1, Round = 2, Triangle = 3 };
enum class TLineJoin { Miter = 0, Bevel = 1, Round = 2, MiterClipped = 3 };
enum class TPenAlignment { Center = 0, Inset = 1 };
enum class TPenType { SolidColor = 0, HatchFill = 1, TextureFill = 2, PathGradient = 3, LinearGradient = 4 };

enum class TBrushType { SolidColor = 0, HatchFill = 1, TextureFill = 2, PathGradient = 3, LinearGradient = 4 };
enum class TWrapMode { Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4 };
enum class TLinearGradientMode { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3 };

// The 53 hatch styles; each is an 8 x 8 device-pixel pattern.
enum class THatchStyle {
    Horizontal = 0,
    Vertical,
    ForwardDiagonal,
    BackwardDiagonal,
    Cross,
    DiagonalCross,
    Percent05,
    Percent10,
    Percent20,
    Percent25,
    Percent30,
    Percent40,
    Percent50,
    Percent60,
    Percent70,
    Percent75,
    Percent80,
    Percent90,
    LightDownwardDiagonal,
    LightUpwardDiagonal,
    DarkDownwardDiagonal,
    DarkUpwardDiagonal,
    WideDownwardDiagonal,
    WideUpwardDiagonal,
    LightVertical,
    LightHorizontal,
    NarrowVertical,
    NarrowHorizontal,
    DarkVertical,
    DarkHorizontal,
    DashedDownwardDiagonal,
    DashedUpwardDiagonal,
    DashedHorizontal,
    DashedVertical,
    SmallConfetti,
    LargeConfetti,
    ZigZag,
    Wave,
    DiagonalBrick,
    HorizontalBrick,
    Weave,
    Plaid,
    Divot,
    DottedGrid,
    DottedDiamond,
    Shingle,
    Trellis,
    Sphere,
    SmallGrid,
    SmallCheckerBoard,
    LargeCheckerBoard,
    OutlinedDiamond,
    SolidDiamond,
};
constexpr int HatchStyleCount = 53;

// Pixel formats of bitmaps (bits 8-15: bits per pixel; the rest: kind flags and index).
enum class TPixelFormat : std::uint32_t {
    Undefined = 0,
    Format1bppIndexed = 0x00030101,
    Format4bppIndexed = 0x00030402,
    Format8bppIndexed = 0x00030803,
    Format16bppGrayScale = 0x00101004,
    Format16bppRGB555 = 0x00021005,
    Format16bppRGB565 = 0x00021006,
    Format16bppARGB1555 = 0x00061007,
    Format24bppRGB = 0x00021808,
    Format32bppRGB = 0x00022009,
    Format32bppARGB = 0x0026200A,
    Format32bppPARGB = 0x000E200B,
    Format48bppRGB = 0x0010300C,
    Format64bppARGB = 0x0034400D,
    Format64bppPARGB = 0x001A400E,
};

// Flags of TGPBitmap::LockBits.
namespace ImageLockMode {
constexpr unsigned Read = 1;
constexpr unsigned Write = 2;
constexpr unsigned UserInputBuffer = 4;
} // namespace ImageLockMode

enum class TColorMatrixFlags { Default = 0, SkipGrays = 1, AltGray = 2 };
enum class TColorAdjustType { Default = 0, Bitmap = 1, Brush = 2, Pen = 3, Text = 4, Count = 5, Any = 6 };

enum class TStringAlignment { Near = 0, Center = 1, Far = 2 };
enum class TStringTrimming {
    None = 0,
    Character = 1,
    Word = 2,
    EllipsisCharacter = 3,
    EllipsisWord = 4,
    EllipsisPath = 5
};
enum class THotkeyPrefix { None = 0, Show = 1, Hide = 2 };

// Flags of a string format.
namespace StringFormatFlags {
constexpr int DirectionRightToLeft = 0x0001;
constexpr int DirectionVertical = 0x0002;
constexpr int NoFitBlackBox = 0x0004;
constexpr int DisplayFormatControl = 0x0020;
constexpr int NoFontFallback = 0x0400;
constexpr int MeasureTrailingSpaces = 0x0800;
constexpr int NoWrap = 0x1000;
constexpr int LineLimit = 0x2000;
constexpr int NoClip = 0x4000;
} // namespace StringFormatFlags

// Language identifier meaning "no particular language".
constexpr std::uint16_t LangNeutral = 0;
