#pragma once
// Graphic fonts: fonts whose 90 characters are pictures (glyphs), their file "<Name>.zfn", the
// lookup of a character's glyph, and the layout of glyphs in lines and along paths.
//
// Glyph slots. Slot i draws the i-th character of GraphicCharset(): A-Z, Ä Ö Ü, "@", 0-9, "(",
// ")", a-z, ä ö ü, ß, then ! " # $ % & * + , - . / : ; < = > ?. The capitals A-Z and Ä Ö Ü lie
// exactly 42 slots before their small letters. FindGlyph gives the slot that draws a character:
// its own when that holds a usable glyph, else the partner 42 slots away (capitals and small
// letters stand in for each other), else the "?" of slot 89, else -1; a character outside the
// set is -1 at once. The layout draws -1 as a space.
//
// A glyph (TGFCharInfo) keeps its picture as the encoded bytes of any picture the drawing layer
// decodes (PNG, BMP, JPEG, GIF, TIFF, WMF, EMF) with three percentages: the share of the picture
// height below the base line (descent), and the shares of its width left and right of the drawn
// shape (margins). The decoded picture is held by the glyph picture cache (GraphicFontsPool.h),
// which keeps at most 100 of them; the picture's size in pixels is recorded when it is first
// decoded and kept when the cache drops the picture, so that layouts never decode twice. A glyph
// whose picture does not decode (size 0), or whose descent is 100 % or more or whose percentages
// are not numbers, is not usable: it counts as a missing glyph.
//
// The file. One font per file, named by the font's name plus ".zfn" in the graphic fonts folder;
// the file holds no name. On the typed value stream (base/TypedStream.h): String "@@ZFN@@",
// Integer version 1, Floats average width, largest height above the base line, space width
// percent and character spacing percent; per slot a Boolean (the slot holds a glyph) and for a
// glyph String source file name, Floats descent, left margin and right margin percent, Integer n
// and n raw bytes of the encoded picture (no tag); then String "@@EOF@@". Reading refuses (false)
// a wrong signature, a newer version and a missing end mark; a picture size that is negative or
// runs past the end raises the stream's read error before anything is allocated. Saving writes
// through a temporary file renamed over the font's file, so that a failed save leaves the old
// file as it was; it refuses names that are no plain file names.
//
// Metrics. ComputeMetrics takes the average picture width and the largest height above the base
// line over the glyphs present; a font without glyphs has both 0.
#include <QByteArray>
#include <QChar>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class TGPImage;
class TGPGraphics;
class TGPGraphicsPath;
class TReader;
class TWriter;
struct TGPRectF;
class TGraphicTextChar;

using TGraphicTextList = std::vector<std::unique_ptr<TGraphicTextChar>>;

inline constexpr int GraphicGlyphCount = 90;
// Capitals and their small letters lie this many slots apart.
inline constexpr int GraphicPartnerDistance = 42;
// The slot of "?", which stands in for characters the font lacks.
inline constexpr int GraphicFallbackSlot = 89;
// The file name extension of graphic fonts.
inline constexpr char GraphicFontExtension[] = ".zfn";

// The 90 characters of the glyph slots, in slot order.
const QString& GraphicCharset();
// The slot of a character in GraphicCharset, or -1.
int GraphicCharSlot(QChar ch);

class TGFCharInfo {
public:
    // An empty glyph: no picture bytes, all percentages 0.
    TGFCharInfo();
    // A copy of the picture bytes, the source file name and the three percentages.
    TGFCharInfo(const TGFCharInfo& source);
    // A glyph of these picture bytes.
    explicit TGFCharInfo(QByteArray pictureData);
    // Gives the cached picture back to the cache.
    ~TGFCharInfo();
    TGFCharInfo& operator=(const TGFCharInfo&) = delete;

    // The glyph's entry in a font file (after its Boolean); may raise the stream's read error.
    void ReadFromStream(TReader& reader);
    void WriteToStream(TWriter& writer) const;

    const QByteArray& PictureData() const { return FPictureData; }
    // New picture bytes: the cached picture and the recorded size are dropped.
    void SetPictureData(QByteArray data);
    // Sets the source file name; when no picture bytes are loaded yet and the file can be read,
    // its bytes become the picture.
    void SetFileName(const QString& name);

    // The decoded picture: from the cache, decoded again when the cache dropped it. Never none
    // (a picture that does not decode has size 0).
    TGPImage* GetImage();
    // Gets the picture from the cache when it is not held, and records its size.
    void EnsureImage();
    // The picture held now, or none (the cache decides how long).
    TGPImage* GlyphImage() const { return FGlyphImage; }
    // The recorded picture size in pixels; decodes the picture only while the size is unknown.
    float PixelHeight();
    float PixelWidth();
    // PixelHeight minus the descent.
    float AboveBaseHeight();
    // A picture of non-zero size, a descent below 100 % and percentages that are numbers.
    bool IsUsable();

    QString SourceFileName;
    float DescentPercent = 0;
    float LeftMarginPercent = 0;
    float RightMarginPercent = 0;
    // Set by the font editor.
    bool Changed = false;

    // Layout values for the size LayoutSize (TGraphicFont::ScaleGlyph).
    float LayoutSize = 0;
    float ScaledHeight = 0;
    float ScaledWidth = 0;
    float LeftOffset = 0;
    float RightEdge = 0;
    float Advance = 0;

private:
    friend class TGFCharPool;
    QByteArray FPictureData;
    TGPImage* FGlyphImage = nullptr; // owned by the cache
    float FPixelHeight = 0;
    float FPixelWidth = 0;
    bool FSizeKnown = false; // decoded once (also when it did not decode)
};

class TGraphicFont {
public:
    // An empty font: space width 100 %, character spacing 10 %, no glyphs.
    TGraphicFont();
    ~TGraphicFont();
    TGraphicFont(const TGraphicFont&) = delete;
    TGraphicFont& operator=(const TGraphicFont&) = delete;

    // A font read from the graphic fonts folder (LoadFromFile), whatever the read gave.
    static std::unique_ptr<TGraphicFont> CreateFromFile(const QString& name);
    // Reads GraphicFontsFolder + name + ".zfn" and takes the name, whatever the read gives.
    // False when the file cannot be opened or read to its end mark.
    bool LoadFromFile(const QString& name);
    // The same from any file.
    bool LoadFromPath(const QString& path);
    // The font's record (see above) into the empty slots; false for a wrong signature, a newer
    // version or a missing end mark. May raise the stream's read error.
    bool ReadFromStream(TReader& reader);
    // Computes the metrics and writes GraphicFontsFolder + Name + ".zfn" (through a temporary
    // file). Raises EInOutError with the German message when the name is no plain file name or
    // the file cannot be written.
    void SaveToFile();
    // The same into another folder (with or without a trailing "/").
    void SaveToFolder(const QString& folder);
    void WriteToStream(TWriter& writer) const;
    void ComputeMetrics();

    // The slot that draws the character, or -1 (a space).
    int FindGlyph(QChar ch);
    // The glyph of the lowest filled slot, or none.
    TGFCharInfo* FirstGlyph() const;
    TGFCharInfo* Glyph(int slot) const;
    // Puts a glyph into a slot (none empties it); a slot outside 0 to 89 changes nothing.
    void SetGlyph(int slot, std::unique_ptr<TGFCharInfo> glyph);
    int GlyphCount() const;
    // Counts the changes of the glyphs (SetGlyph, reading, MarkChanged), so that kept layouts
    // can tell that they refer to glyphs that are gone or changed.
    int Revision() const { return FRevision; }
    // For the font editor after it changed a glyph's picture or percentages.
    void MarkChanged() { ++FRevision; }

    QString Name;
    float AverageWidth = 0;
    float MaxHeight = 0;
    float SpaceWidthPercent = 100;
    float CharSpacingPercent = 10;
    // Their values at the size of the line being laid out.
    float SpaceWidth = 0;
    float CharSpacing = 0;

    // --- layout (GraphicTextLayout.cpp) ------------------------------------------------------------
    // All lengths in the units of the rectangle (tenths of a millimetre in fields), positions
    // relative to its top-left corner; size is the height of a glyph above its base line.

    // Sets the glyph's layout values for the size, and the space width and character spacing
    // while the space width is 0.
    void ScaleGlyph(TGFCharInfo& glyph, float size);
    // The text in lines at the line breaks (CR, LF or both): pitch size * (1 + lineSpacing / 100),
    // aligned vertically (0 top, 1 middle, 2 bottom) and horizontally (0 left, 1 centre, 2 right)
    // in the rectangle.
    TGraphicTextList LayoutBlock(const TGPRectF& rect, const QString& text, float lineSpacing, int vertAlignment,
                                 int horzAlignment, float size);
    // Appends the glyphs of one line whose pictures' tops lie at top.
    void LayoutLine(TGraphicTextList& list, const TGPRectF& rect, int horzAlignment, float size, const QString& line,
                    float top);
    // The glyphs' centres placed one by one along the path (in the rectangle's coordinates):
    // alignment 0 from the start, 1 centred, 2 towards the end; turned with the path when
    // rotateChars is set. Glyphs that would overlap their neighbour move on along the path;
    // glyphs that do not fit are dropped.
    TGraphicTextList LayoutOnPath(const TGPGraphicsPath& path, int alignment, bool rotateChars, float size,
                                  const QString& text, const TGPRectF& rect);
    // Appends a glyph whose picture's top-left corner is at (left, top); answers its advance.
    static float PlaceGlyph(TGraphicTextList& list, TGFCharInfo& glyph, float top, float left);

private:
    std::array<std::unique_ptr<TGFCharInfo>, GraphicGlyphCount> FGlyphs;
    int FRevision = 0;
};

// Whether a name can be a graphic font's file name: not empty, no folder separators, no "..",
// not starting with a dot, no control characters.
bool IsValidGraphicFontName(const QString& name);
