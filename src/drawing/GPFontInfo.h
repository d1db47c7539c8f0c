#pragma once
// Font descriptions and the text operations around them: fonts of the right size on a drawing
// context (a font of p points has an em of p x 254 / 72 world units on a millimetre context,
// its size in tenths of a millimetre), the style a family can draw, measuring text, and the line
// breaker that fits text into a width, used to set text on arcs.
#include "base/Zentral.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdi/LogFont.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// A font description: face name, size in points, style bits (1 bold, 2 italic, 4 underline,
// 8 strike-out), colour and what the installed family offers. The family data follow the name:
// every constructor but the copy and every change of the name update them.
class TGPFontInfo {
public:
    // "Arial", 10 points, opaque black, no style bits.
    TGPFontInfo();
    TGPFontInfo(const QString& Name, float Size, ARGB Color);
    // The face "Arial".
    TGPFontInfo(std::uint8_t Style, float Size, ARGB Color);
    // A copy through Assign.
    TGPFontInfo(const TGPFontInfo& Source);
    TGPFontInfo& operator=(const TGPFontInfo& Source);
    virtual ~TGPFontInfo() = default;

    static std::unique_ptr<TGPFontInfo> Create() { return std::make_unique<TGPFontInfo>(); }
    static std::unique_ptr<TGPFontInfo> CreateNamed(const QString& Name, float Size, ARGB Color)
    {
        return std::make_unique<TGPFontInfo>(Name, Size, Color);
    }
    static std::unique_ptr<TGPFontInfo> CreateStyled(std::uint8_t Style, float Size, ARGB Color)
    {
        return std::make_unique<TGPFontInfo>(Style, Size, Color);
    }
    static std::unique_ptr<TGPFontInfo> CreateCopy(const TGPFontInfo& Source)
    {
        return std::make_unique<TGPFontInfo>(Source);
    }

    // Copies all nine fields.
    virtual void Assign(const TGPFontInfo& Source);
    // "Arial", 10 points, opaque black, no style bits, with the family data.
    virtual void SetDefault();

    bool GetBold() const { return Style & 1; }
    bool GetItalic() const { return Style & 2; }
    bool GetUnderline() const { return Style & 4; }
    bool GetStrikeOut() const { return Style & 8; }
    // These do not look at what the family offers.
    void SetBold(bool On) { SetStyleBit(1, On); }
    void SetItalic(bool On) { SetStyleBit(2, On); }
    void SetUnderline(bool On) { SetStyleBit(4, On); }
    void SetStrikeOut(bool On) { SetStyleBit(8, On); }
    // Nothing when equal to the current name (with case); else stores it and updates the
    // family data.
    void SetName(const QString& Value);
    const QString& GetName() const { return Name; }
    // Bold and italic of the style: underline and strike-out never reach the fonts made here.
    int GetGPStyle() const { return Style & 3; }
    float GetSizeTenthMM() const;

    // A font of the description on the drawing context, or of another face.
    std::unique_ptr<TGPFont> CreateFont(TMyGraphics& Graphics) const;
    std::unique_ptr<TGPFont> CreateFontNamed(TMyGraphics& Graphics, const QString& FaceName) const;
    // The desktop font of the description: the em height in tenths of a millimetre (negative),
    // weight 700 or 400, italic, default character set, TrueType precision, variable pitch.
    void GetLogFont(TLogFont& LogFont) const;

    // Reads the family: which of regular, bold, italic and bold italic it has; a family without
    // regular gives a description without style bits italic (or else bold); styles the family
    // lacks entirely lose their bit; and the family class (6 for a symbol font, else 0 to 5 as
    // serif, sans-serif, fixed pitch, script, decorative).
    void UpdateFamilyInfo();

    QString Name;
    float Size = 10;
    std::uint8_t Style = 0;
    ARGB Color = 0xFF000000;
    std::uint8_t FamilyClass = 0;
    bool RegularAvailable = false;
    bool BoldAvailable = false;
    bool ItalicAvailable = false;
    bool BoldItalicAvailable = false;

private:
    void SetStyleBit(std::uint8_t Bit, bool On) { Style = On ? std::uint8_t(Style | Bit) : std::uint8_t(Style & ~Bit); }
};

// One line of BreakLine: its text, the sum of the widths of its characters, and the width of
// each character in order (at least one entry per character of Text).
struct TTextLine {
    QString Text;
    float Width = 0;
    std::vector<float> CharWidths;
};
using TTextLines = std::vector<TTextLine>;

// --- fonts on a drawing context ------------------------------------------------------------------

// On a millimetre context: em PtToTenthMM(SizePt) x MMPerPixel in millimetres, so that its em is
// SizePt x 254 / 72 world units; on any other: PtToScreenPixels(SizePt) pixels. Only bold and
// italic of Style are used.
std::unique_ptr<TGPFont> CreateGPFont(TMyGraphics& Graphics, const QString& Name, int Style, float SizePt);
// Em SizePt x 254 / 72 world units on every context: a field's text, whose world unit is a tenth
// of a millimetre of the label both on the printer's millimetre context and on the layout
// window's pixel context (which maps it through its transform).
std::unique_ptr<TGPFont> CreateFieldFont(const QString& Name, int Style, float SizePt);
// Em Size x MMPerPixel millimetres: Size world units on a millimetre context.
std::unique_ptr<TGPFont> CreateFontScaled(TMyGraphics& Graphics, const TGPFontFamily& Family, int Style, float Size);
// The style itself when the family offers it; else the first offered of: regular -> bold,
// italic, else bold italic; bold -> regular, bold italic, else italic; bold italic -> bold,
// italic, else regular; italic -> regular, bold italic, else bold. Outside 0..3: regular.
int GetAvailableFontStyle(const TGPFontFamily& Family, int Style);
// Keeps Font when its style equals the description's (or the given) style; else makes it anew
// from the description. Name and size are not compared.
void EnsureFont(TMyGraphics& Graphics, std::unique_ptr<TGPFont>& Font, const TGPFontInfo& FontInfo);
void EnsureFontStyle(TMyGraphics& Graphics, std::unique_ptr<TGPFont>& Font, const TGPFontInfo& FontInfo, int Style);
// Always makes Font anew with the face.
void ReplaceFontNamed(TMyGraphics& Graphics, std::unique_ptr<TGPFont>& Font, const TGPFontInfo& FontInfo,
                      const QString& FaceName);

// --- unit conversions and captions ----------------------------------------------------------------

// Pt x 254 / 72.
float PtToTenthMM(float Pt);
// Screen pixels per inch x Pt / 72.
float PtToScreenPixels(float Pt);
// FontStyleText: base/Zentral.h.

// --- measuring ------------------------------------------------------------------------------------

// From the origin with the generic typographic format when Typographic is set, else the
// generic default one.
void MeasureTextAtOrigin(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, TGPRectF& Bounds,
                         bool Typographic);
// For a layout of the width and a height of 3.4e38.
void MeasureTextSize(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, const TGPStringFormat& Format,
                     float Width, TGPSizeF& Size);
// The box of the text's one character range in the layout, with the rotation of the world
// transform cancelled while measuring (blank text measures its blanks).
void MeasureTextRegion(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, const TGPRectF& Layout,
                       TGPRectF& Bounds);
// The same in the layout (0, 0, 3.4e38, 3.4e38).
void MeasureTextBounds(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, TGPRectF& Bounds);
// X + Width of the character-range box of the text from the origin.
float MeasureCharWidth(TMyGraphics& Graphics, const TGPFont& Font, const QString& Text);
// Turns the world transform back by its rotation (the angle of its first row, whatever it
// scales), so that text is measured upright.
void CancelWorldRotation(TGPGraphics& Graphics);

// --- line breaking --------------------------------------------------------------------------------

// The position (1-based) after which a line may end: at the last of the characters blank, "-",
// "!", "%", ")", "?", "}", "]", ">", degree sign, "$", "(", "{", "[", "<", euro sign, less one
// for those that begin the next line (blank, "$", "(", "<", "[", "{", euro sign); 0 for none.
int FindLineBreakPos(const QString& Text);
// Appends one line of Text from the 1-based position Pos (which it moves on) that fits into
// MaxWidth. A line feed is skipped; a carriage return ends the line. Without WordWrap a line
// that does not fit is cut with an ellipsis and the text skipped up to the next carriage return;
// with WordWrap it ends at FindLineBreakPos, or before the character that did not fit. A
// character wider than the whole line stands alone on its line (cut to the ellipsis without
// WordWrap), so that every call consumes at least one character.
void BreakLine(TMyGraphics& Graphics, const TGPFont& Font, const TGPStringFormat* Format, TTextLines& Lines,
               bool WordWrap, float MaxWidth, int& Pos, const QString& Text);
// Lines for concentric arcs from Angle1 to Angle2 (degrees): the first at Radius, each further
// one the height of "Xy" further in, while the radius is at least that height.
void BreakTextIntoArcs(TMyGraphics& Graphics, const TGPFont& Font, const TGPStringFormat* Format, TTextLines& Lines,
                       bool WordWrap, float Angle1, float Angle2, float Radius, const QString& Text);

// --- captions ---------------------------------------------------------------------------------------

// Generic sans-serif, regular, 10 points (the same physical size at every resolution), centred
// in Layout over opaque white.
void DrawCaptionText(TMyGraphics& Graphics, const QString& Text, const TGPRectF& Layout, ARGB Color,
                     TGPRectF& Measured);
