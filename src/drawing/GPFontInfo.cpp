/*
 * Turns a font description (face name, point size, style bits, colour) into fonts of the right
 * unit for a drawing context, and draws, measures and breaks text with them. A change of face name
 * goes through UpdateFamilyInfo, which reads the installed family and may alter the style bits.
 * The drawing methods narrow down step by step: point sizes become tenths of a millimetre, a
 * family becomes a font, a point becomes a layout of size 0, and the last step calls DrawString
 * and MeasureString. Many of them share one brush and one typographic format that are changed in
 * place, so such calls must not overlap. The line breaker builds on the same measuring helpers,
 * one character at a time.
 */
#include "drawing/GPFontInfo.h"

#include "drawing/SymbolFonts.h"

#include "platform/gdi/FontEnum.h"

#include <QHash>

#include <cmath>

namespace {

const QString DefaultFaceName = QStringLiteral("Arial");
// Just below the largest finite float, so a layout of this size sets no practical limit and is
// still a finite number.
constexpr float HugeExtent = 3.4e38f;
constexpr float MeasureExtent = 2147483648.0f; // 2^31

// Recolours the one shared brush and returns it, so a result is good only until the next call. Two
// colours cannot be held at once: finish drawing with the first before asking for the second.
TGPSolidBrush& Brush(ARGB Color)
{
    SharedBrush->SetColor(Color);
    return *SharedBrush;
}

// Like Brush, this changes a shared object: the alignment holds until the next call. The values
// are those of TStringAlignment, where 1 is the centre.
TGPStringFormat& AlignedTypographic(int HAlign, int VAlign)
{
    SharedTypographicFormat->SetAlignment(TStringAlignment(HAlign));
    SharedTypographicFormat->SetLineAlignment(TStringAlignment(VAlign));
    return *SharedTypographicFormat;
}

// The family class of the face that draws the font, read once per face file.
int FamilyClassOfFont(const TGPFont& font)
{
    // Lives as long as the program and has no lock. A face file that cannot be read is remembered
    // too, as fcDontCare, so it is not tried again; a font without a face file returns earlier and
    // leaves no entry.
    static QHash<QByteArray, int> known;
    QByteArray file;
    int index = 0;
    if (!font.GetFaceFile(file, index))
        return FontEnum::fcDontCare;
    // One file can hold several faces, so the index is part of the key: face 1 of "a.ttc" is kept
    // under "a.ttc#1".
    const QByteArray key = file + '#' + QByteArray::number(index);
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    FontEnum::TFaceTraits traits;
    const int familyClass =
        FontEnum::ReadFaceTraits(file, index, traits) ? FontEnum::FamilyClassOf(traits) : FontEnum::fcDontCare;
    known.insert(key, familyClass);
    return familyClass;
}

// The measurable range over the whole text; blank text counts its blanks.
TGPStringFormat WholeTextRange(const QString& Text)
{
    // One range from character 0 over the full length makes MeasureCharacterRanges yield exactly
    // one region, which is what MeasureRange passes room for.
    TGPStringFormat format;
    const TCharacterRange range{0, std::int32_t(Text.size())};
    format.SetMeasurableCharacterRanges(&range, 1);
    // Trailing blanks are not measured by default, so text of blanks alone would have no width.
    // BreakLine relies on this flag when it measures a single blank. Empty text also takes this
    // branch.
    if (Text.trimmed().isEmpty())
        format.SetFormatFlags(StringFormatFlags::MeasureTrailingSpaces);
    return format;
}

// Measures in the world transform as it stands; MeasureTextRegion is the variant that cancels the
// rotation first.
void MeasureRange(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, const TGPRectF& Layout,
                  TGPRectF& Bounds)
{
    const TGPStringFormat format = WholeTextRange(Text);
    TGPRegion region;
    // Cleared before the call, so a failed measurement gives an empty box at the origin and not
    // the caller's old numbers.
    Bounds = TGPRectF{};
    if (Graphics.MeasureCharacterRanges(Text, &Font, Layout, &format, 1, &region) == TStatus::Ok)
        region.GetBounds(Bounds, &Graphics);
}

} // namespace

// --- TGPFontInfo ------------------------------------------------------------------------------------

TGPFontInfo::TGPFontInfo()
{
    SetDefault();
}

// Sets the name directly and updates the family data itself, since SetName would do nothing for an
// equal name. Style starts at 0, but the update can set a bit when the family has no regular face.
TGPFontInfo::TGPFontInfo(const QString& Name_, float Size_, ARGB Color_) : Name(Name_), Size(Size_), Color(Color_)
{
    UpdateFamilyInfo();
}

// The style asked for may not survive the update: 3 (bold italic) with a family that has only a
// regular face ends as 0.
TGPFontInfo::TGPFontInfo(std::uint8_t Style_, float Size_, ARGB Color_)
    : Name(DefaultFaceName), Size(Size_), Style(Style_), Color(Color_)
{
    UpdateFamilyInfo();
}

// Copies the family data along with the name, so the family is not read again. The qualified call
// names this class's Assign, as virtual dispatch does not reach a derived class during
// construction.
TGPFontInfo::TGPFontInfo(const TGPFontInfo& Source)
{
    TGPFontInfo::Assign(Source);
}

// Dispatches virtually, so a derived class that overrides Assign also takes part in assignment
// through this operator.
TGPFontInfo& TGPFontInfo::operator=(const TGPFontInfo& Source)
{
    Assign(Source);
    return *this;
}

// The copy constructor and the assignment operator both rest on this list, so a new field must be
// added here or copies will lose it.
void TGPFontInfo::Assign(const TGPFontInfo& Source)
{
    Name = Source.Name;
    Size = Source.Size;
    Style = Source.Style;
    Color = Source.Color;
    FamilyClass = Source.FamilyClass;
    RegularAvailable = Source.RegularAvailable;
    BoldAvailable = Source.BoldAvailable;
    ItalicAvailable = Source.ItalicAvailable;
    BoldItalicAvailable = Source.BoldItalicAvailable;
}

void TGPFontInfo::SetDefault()
{
    Name = DefaultFaceName;
    Size = 10;
    Color = 0xFF000000;
    // Must be cleared before the update: UpdateFamilyInfo picks a substitute for a missing regular
    // face only when Style is 0, and it may set a bit here again.
    Style = 0;
    UpdateFamilyInfo();
}

// The update can clear style bits, and they do not come back with the old name. A bold description
// switched to a family with only a regular face and then back again is no longer bold.
void TGPFontInfo::SetName(const QString& Value)
{
    if (Value == Name)
        return;
    Name = Value;
    UpdateFamilyInfo();
}

float TGPFontInfo::GetSizeTenthMM() const
{
    return PtToTenthMM(Size);
}

// Works in two steps whose order matters: first a substitute style is chosen for a family without
// regular, then bits the family cannot serve are cleared. For a bold-only family, Style 0 becomes
// 1 and stays 1. For a family that reports no style at all, bold is set and then cleared again,
// leaving 0.
void TGPFontInfo::UpdateFamilyInfo()
{
    const TGPFontFamily family(Name);
    RegularAvailable = family.IsStyleAvailable(FontStyle::Regular);
    BoldAvailable = family.IsStyleAvailable(FontStyle::Bold);
    ItalicAvailable = family.IsStyleAvailable(FontStyle::Italic);
    BoldItalicAvailable = family.IsStyleAvailable(FontStyle::BoldItalic);
    if (!RegularAvailable && Style == 0) {
        if (ItalicAvailable)
            SetItalic(true);
        else
            SetBold(true);
    }
    // A family with bold italic keeps both bits, even when it has no separate bold or italic face.
    if (!BoldItalicAvailable) {
        if (!BoldAvailable)
            SetBold(false);
        if (!ItalicAvailable)
            SetItalic(false);
    }
    // The size plays no part in the result; the font is needed only to find the face file behind
    // the family.
    const TGPFont font(&family, 10, FontStyle::Regular, TUnit::Point);
    FamilyClass = std::uint8_t(FamilyClassOfFont(font));
}

std::unique_ptr<TGPFont> TGPFontInfo::CreateFont(TMyGraphics& Graphics) const
{
    return CreateGPFont(Graphics, Name, Style, Size);
}

// Takes size and style from the description but not its family data, so the style is not checked
// against what FaceName offers.
std::unique_ptr<TGPFont> TGPFontInfo::CreateFontNamed(TMyGraphics& Graphics, const QString& FaceName) const
{
    return CreateGPFont(Graphics, FaceName, Style, Size);
}

void TGPFontInfo::GetLogFont(TLogFont& LogFont) const
{
    LogFont = TLogFont();
    // A negative height in a logical font means the em height, a positive one the cell height. 10
    // points are 35.28 tenths of a millimetre, which gives -35.
    LogFont.Height = -GpRound(GetSizeTenthMM());
    LogFont.Weight = GetBold() ? LogFontValues::WeightBold : LogFontValues::WeightNormal;
    LogFont.Italic = GetItalic() ? 1 : 0;
    LogFont.CharSet = LogFontValues::DefaultCharSet;
    LogFont.OutPrecision = LogFontValues::OutTrueTypePrecision;
    LogFont.ClipPrecision = LogFontValues::ClipDefaultPrecision;
    LogFont.Quality = LogFontValues::DefaultQuality;
    LogFont.PitchAndFamily = LogFontValues::VariablePitch;
    LogFont.FaceName = Name;
}

// --- fonts on a drawing context ----------------------------------------------------------------------

std::unique_ptr<TGPFont> CreateGPFont(TMyGraphics& Graphics, const QString& FaceName, int Style, float SizePt)
{
    // A face the desktop lacks draws with its stand-in (symbol and narrow faces).
    const QString Name = StandInFace(FaceName);
    // Keeps bits 1 and 2 only, so a style of 5 (bold and underline) gives a bold font.
    const int style = Style & FontStyle::BoldItalic;
    // On a millimetre page, 10 points are 35.28 units, and with an MMPerPixel of 0.1 that is an em
    // of 3.528 mm. Other page units get pixels for the screen's resolution, not the context's.
    if (Graphics.GetPageUnit() == TUnit::Millimeter)
        return std::make_unique<TGPFont>(Name, PtToTenthMM(SizePt) * Graphics.MMPerPixel, style, TUnit::Millimeter);
    return std::make_unique<TGPFont>(Name, PtToScreenPixels(SizePt), style, TUnit::Pixel);
}

// Needs no drawing context because the unit is World: the em follows whatever transform is in
// force when the text is drawn.
std::unique_ptr<TGPFont> CreateFieldFont(const QString& Name, int Style, float SizePt)
{
    return std::make_unique<TGPFont>(StandInFace(Name), PtToTenthMM(SizePt), Style & FontStyle::BoldItalic,
                                     TUnit::World);
}

std::unique_ptr<TGPFont> CreateFontScaled(TMyGraphics& Graphics, const TGPFontFamily& Family, int Style, float Size)
{
    return std::make_unique<TGPFont>(&Family, Size * Graphics.MMPerPixel, Style, TUnit::Millimeter);
}

int GetAvailableFontStyle(const TGPFontFamily& Family, int Style)
{
    if (Style < 0 || Style > 3)
        return FontStyle::Regular;
    if (Family.IsStyleAvailable(Style))
        return Style;
    // Indexed by the style itself, so the rows must stay in the order 0 regular, 1 bold, 2 italic,
    // 3 bold italic.
    static const int fallbacks[4][3] = {
        {FontStyle::Bold, FontStyle::Italic, FontStyle::BoldItalic},    // regular
        {FontStyle::Regular, FontStyle::BoldItalic, FontStyle::Italic}, // bold
        {FontStyle::Regular, FontStyle::BoldItalic, FontStyle::Bold},   // italic
        {FontStyle::Bold, FontStyle::Italic, FontStyle::Regular},       // bold italic
    };
    // Only the first two candidates are tested; the third is returned as the one left over. For
    // bold in an italic-only family, regular and bold italic fail and italic is returned. A family
    // that offers none of the four also gets the third.
    for (int i = 0; i < 2; ++i)
        if (Family.IsStyleAvailable(fallbacks[Style][i]))
            return fallbacks[Style][i];
    return fallbacks[Style][2];
}

void EnsureFont(TMyGraphics& Graphics, std::unique_ptr<TGPFont>& Font, const TGPFontInfo& FontInfo)
{
    EnsureFontStyle(Graphics, Font, FontInfo, FontInfo.GetGPStyle());
}

// After a change of name or size the caller must reset Font or use ReplaceFontNamed. Style should
// lie in 0 to 3: CreateGPFont drops higher bits, so a font made for 5 has style 1, never matches,
// and is built anew at each call.
void EnsureFontStyle(TMyGraphics& Graphics, std::unique_ptr<TGPFont>& Font, const TGPFontInfo& FontInfo, int Style)
{
    if (Font && Font->GetStyle() == Style)
        return;
    Font = CreateGPFont(Graphics, FontInfo.Name, Style, FontInfo.Size);
}

void ReplaceFontNamed(TMyGraphics& Graphics, std::unique_ptr<TGPFont>& Font, const TGPFontInfo& FontInfo,
                      const QString& FaceName)
{
    Font = FontInfo.CreateFontNamed(Graphics, FaceName);
}

// --- conversions -------------------------------------------------------------------------------------

float PtToTenthMM(float Pt)
{
    // An inch is 254 tenths of a millimetre and 72 points, so 72 points give 254 and 10 points
    // about 35.28. The product is formed in double and rounded to float once.
    return float(double(Pt) * 254 / 72);
}

float PtToScreenPixels(float Pt)
{
    // At 96 pixels per inch, 12 points give 16 pixels.
    return float(ScreenPixelsPerInch() * double(Pt) / 72);
}

// --- TMyGraphics: drawing text --------------------------------------------------------------------

namespace {

// Draws the string, then measures it with the same format and layout.
void DrawAndMeasure(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, const TGPRectF& Layout,
                    const TGPStringFormat& Format, ARGB Color, TGPRectF& Measured)
{
    Graphics.DrawString(Text, &Font, Layout, &Format, &Brush(Color));
    Graphics.MeasureString(Text, &Font, Layout, &Format, Measured);
}

// A layout of size 0 at the point: the text is aligned about it.
TGPRectF AtPoint(const TGPPointF& Point)
{
    // With no width there is nothing to wrap at, and the alignment decides which side of the point
    // the text lies on: centred both ways, its middle falls on the point.
    return TGPRectF{Point.X, Point.Y, 0, 0};
}

} // namespace

void TMyGraphics::DrawTextAligned(const QString& Text, const TGPFont& Font, const TGPRectF& Layout, int HAlign,
                                  int VAlign, ARGB Color, TGPRectF& Measured)
{
    DrawAndMeasure(*this, Text, Font, Layout, AlignedTypographic(HAlign, VAlign), Color, Measured);
}

void TMyGraphics::DrawTextAlignedFilled(const QString& Text, const TGPFont& Font, const TGPRectF& Layout, int HAlign,
                                        int VAlign, ARGB TextColor, ARGB BackColor, TGPRectF& Measured)
{
    DrawTextFormattedFilled(Text, Font, AlignedTypographic(HAlign, VAlign), Layout, TextColor, BackColor, Measured);
}

// Size is in world units on a millimetre context; DrawTextInRect is the same for a size in points.
void TMyGraphics::DrawTextFamilyMM(const QString& Text, const TGPFontFamily& Family, int Style, float Size,
                                   const TGPRectF& Layout, int HAlign, int VAlign, ARGB Color, TGPRectF& Measured)
{
    const auto font = CreateFontScaled(*this, Family, Style, Size);
    DrawTextAligned(Text, *font, Layout, HAlign, VAlign, Color, Measured);
}

void TMyGraphics::DrawTextInRect(const QString& Text, const TGPFontFamily& Family, int Style, float SizePt,
                                 const TGPRectF& Layout, int HAlign, int VAlign, ARGB Color, TGPRectF& Measured)
{
    DrawTextFamilyMM(Text, Family, Style, PtToTenthMM(SizePt), Layout, HAlign, VAlign, Color, Measured);
}

void TMyGraphics::DrawTextInRectFilled(const QString& Text, const TGPFontFamily& Family, int Style, float SizePt,
                                       const TGPRectF& Layout, int HAlign, int VAlign, ARGB TextColor, ARGB BackColor,
                                       TGPRectF& Measured)
{
    const auto font = CreateFontScaled(*this, Family, Style, PtToTenthMM(SizePt));
    DrawTextAlignedFilled(Text, *font, Layout, HAlign, VAlign, TextColor, BackColor, Measured);
}

// Uses the caller's format as it is and leaves the shared typographic format alone, unlike the
// methods that take HAlign and VAlign.
void TMyGraphics::DrawTextFormatted(const QString& Text, const TGPFontFamily& Family, int Style, float SizePt,
                                    const TGPStringFormat& Format, const TGPRectF& Layout, ARGB Color,
                                    TGPRectF& Measured)
{
    const auto font = CreateFontScaled(*this, Family, Style, PtToTenthMM(SizePt));
    DrawAndMeasure(*this, Text, *font, Layout, Format, Color, Measured);
}

void TMyGraphics::DrawTextFormattedFilled(const QString& Text, const TGPFont& Font, const TGPStringFormat& Format,
                                          const TGPRectF& Layout, ARGB TextColor, ARGB BackColor, TGPRectF& Measured)
{
    // Measured before drawing, because the background has to cover the text's box and lie beneath
    // the text. The two Brush calls return the same object, so the fill must be done before the
    // text colour is set.
    MeasureString(Text, &Font, Layout, &Format, Measured);
    FillRectangle(&Brush(BackColor), Measured);
    DrawString(Text, &Font, Layout, &Format, &Brush(TextColor));
}

void TMyGraphics::DrawTextAtPoint(const QString& Text, const TGPFont& Font, const TGPPointF& Point, int HAlign,
                                  int VAlign, ARGB Color, TGPRectF& Measured)
{
    DrawTextAligned(Text, Font, AtPoint(Point), HAlign, VAlign, Color, Measured);
}

void TMyGraphics::DrawTextAtPointFilled(const QString& Text, const TGPFont& Font, const TGPPointF& Point, int HAlign,
                                        int VAlign, ARGB TextColor, ARGB BackColor, TGPRectF& Measured)
{
    DrawTextAlignedFilled(Text, Font, AtPoint(Point), HAlign, VAlign, TextColor, BackColor, Measured);
}

// Measures the text's own box, then moves the anchor by half the difference between the font's
// line height and that box. Measured receives the box from MeasureString, not the one used for the
// shift.
void TMyGraphics::DrawTextCentredAt(const QString& Text, const TGPFont& Font, const TGPPointF& Point, ARGB TextColor,
                                    ARGB BackColor, TGPRectF& Measured)
{
    TGPRectF bounds;
    MeasureTextBounds(*this, Text, Font, bounds);
    const float lineHeight = Font.GetHeight(this);
    // With a line height of 40 and a box 30 high the anchor moves down by 5; a box higher than one
    // line, as with several lines of text, moves it up.
    const TGPPointF anchor{Point.X, Point.Y + (lineHeight - bounds.Height) / 2};
    // Only the value 0 means no background. Another colour with zero alpha, such as 0x00FFFFFF,
    // still takes the filled path.
    if (BackColor != 0)
        DrawTextAtPointFilled(Text, Font, anchor, 1, 1, TextColor, BackColor, Measured);
    else
        DrawTextAtPoint(Text, Font, anchor, 1, 1, TextColor, Measured);
}

void TMyGraphics::DrawTextCentredInRect(const QString& Text, const TGPFont& Font, const TGPRectF& Rect, ARGB TextColor,
                                        ARGB BackColor, TGPRectF& Measured)
{
    DrawTextCentredAt(Text, Font, RectFCenter(Rect), TextColor, BackColor, Measured);
}

void TMyGraphics::DrawFontInfoTextCentred(const QString& Text, const TGPFontInfo& FontInfo, const TGPRectF& Rect,
                                          TGPRectF& Measured)
{
    const auto font = FontInfo.CreateFont(*this);
    DrawTextCentredInRect(Text, *font, Rect, FontInfo.Color, 0, Measured);
}

void TMyGraphics::DrawLabelText(const QString& Text, const TGPRectF& Layout, float SizePx, ARGB Color,
                                TGPRectF& Measured)
{
    const auto family = TGPFontFamily::GenericSansSerif();
    // SizePx counts only on a page in pixels; on other pages the size follows from MMPerPixel
    // alone.
    const TGPFont font = GetPageUnit() == TUnit::Pixel
        ? TGPFont(family.get(), SizePx, FontStyle::Regular, TUnit::Pixel)
        : TGPFont(family.get(), 10 / MMPerPixel, FontStyle::Regular, TUnit::Point);
    // Measured first so that the white box can be laid under the text; both calls must use the
    // same layout and format or the box would not match.
    MeasureString(Text, &font, Layout, SharedCenterFormat, Measured);
    FillRectangle(SharedWhiteBrush, Measured);
    DrawString(Text, &font, Layout, SharedCenterFormat, &Brush(Color));
}

void TMyGraphics::DrawLabelTextInRect(const QString& Text, const TRect& Rect, float SizePx, ARGB Color,
                                      TGPRectF& Measured)
{
    DrawLabelText(Text, RectToRectF(Rect), SizePx, Color, Measured);
}

void DrawCaptionText(TMyGraphics& Graphics, const QString& Text, const TGPRectF& Layout, ARGB Color, TGPRectF& Measured)
{
    // A point size is a physical size already: the caption is 10 points on screen and on paper
    // alike, whatever the device resolution.
    const auto family = TGPFontFamily::GenericSansSerif();
    const TGPFont font(family.get(), 10, FontStyle::Regular, TUnit::Point);
    // Format and brushes are local here, so a caption leaves the shared brush and formats as they
    // were.
    TGPStringFormat format;
    format.SetAlignment(TStringAlignment::Center);
    format.SetLineAlignment(TStringAlignment::Center);
    Graphics.MeasureString(Text, &font, Layout, &format, Measured);
    const TGPSolidBrush white(0xFFFFFFFF);
    Graphics.FillRectangle(&white, Measured);
    const TGPSolidBrush text(Color);
    Graphics.DrawString(Text, &font, Layout, &format, &text);
}

// --- measuring -------------------------------------------------------------------------------------------

void TMyGraphics::MeasureText(const QString& Text, const TGPFont& Font, TGPPointF& Size)
{
    TGPRectF box;
    // The typographic format adds no padding at the sides, so the size is that of the text itself.
    // The position of the box is dropped.
    MeasureTextAtOrigin(*this, Text, Font, box, true);
    Size = TGPPointF{box.Width, box.Height};
}

void TMyGraphics::MeasureTextFamily(const QString& Text, const TGPFontFamily& Family, int Style, float Size,
                                    TGPPointF& Extent)
{
    const auto font = CreateFontScaled(*this, Family, Style, Size);
    MeasureText(Text, *font, Extent);
}

void TMyGraphics::MeasureTextCeil(const QString& Text, const TGPFontFamily& Family, int Style, float SizePt,
                                  TPoint& Size)
{
    TGPPointF extent;
    MeasureTextFamily(Text, Family, Style, PtToTenthMM(SizePt), extent);
    // Rounded up so that a whole-number box is not smaller than the text: 12.1 by 7.0 becomes 13
    // by 7. After ceil, GpRound only converts to an integer.
    Size = TPoint{GpRound(std::ceil(extent.X)), GpRound(std::ceil(extent.Y))};
}

void TMyGraphics::MeasureTextFamilyMM(const QString& Text, const TGPFontFamily& Family, int Style, float Size,
                                      const TGPRectF& Layout, TGPRectF& Measured)
{
    const auto font = CreateFontScaled(*this, Family, Style, Size);
    MeasureString(Text, font.get(), Layout, SharedTrimFormat, Measured);
}

std::unique_ptr<TGPFont> TMyGraphics::CreatePixelFont(const QString& Name, bool Bold, bool Italic, float SizePx)
{
    const TGPFontFamily family(Name);
    const int bold = Bold ? 1 : 0, italic = Italic ? 2 : 0;
    int style = bold + italic;
    if (!family.IsStyleAvailable(style)) {
        // The sums act as style bits, since the two parts of each never overlap. For bold alone
        // the list is 1, 3, 0, 1: the style already refused, then bold italic, regular and bold.
        // For bold italic it is 3, 3, 0, 1, so regular comes before bold.
        const int candidates[] = {FontStyle::Bold + italic, FontStyle::Italic + bold, FontStyle::Regular,
                                  FontStyle::Bold};
        // The result when no candidate is available; italic is then taken without a test of its
        // own.
        style = FontStyle::Italic;
        for (int candidate : candidates)
            if (family.IsStyleAvailable(candidate)) {
                style = candidate;
                break;
            }
    }
    return std::make_unique<TGPFont>(&family, SizePx, style, TUnit::Pixel);
}

void MeasureTextAtOrigin(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, TGPRectF& Bounds,
                         bool Typographic)
{
    const auto format = Typographic ? TGPStringFormat::GenericTypographic() : TGPStringFormat::GenericDefault();
    Bounds = TGPRectF{};
    Graphics.MeasureString(Text, &Font, TGPPointF{0, 0}, format.get(), Bounds);
}

// Text may wrap at Width, as far as Format allows it, while the height is practically unlimited,
// so the resulting height shows how much room the wrapped text needs.
void MeasureTextSize(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, const TGPStringFormat& Format,
                     float Width, TGPSizeF& Size)
{
    TGPRectF box;
    Graphics.MeasureString(Text, &Font, TGPRectF{0, 0, Width, HugeExtent}, &Format, box);
    Size = TGPSizeF{box.Width, box.Height};
}

// Changes the context for good, so the caller must save and restore the state around it, as
// MeasureTextRegion does.
void CancelWorldRotation(TGPGraphics& Graphics)
{
    TGPMatrix transform;
    Graphics.GetTransform(&transform);
    float m[6] = {};
    transform.GetElements(m);
    // The angle of the first row, also when the transform scales.
    const double angle = std::atan2(double(m[1]), double(m[0])) * 180 / M_PI;
    // The finite test keeps a transform with NaN elements from being made worse. Prepend applies
    // the turn ahead of the existing transform, so its scale and offset stay in effect.
    if (angle != 0 && std::isfinite(angle))
        Graphics.RotateTransform(float(-angle), TMatrixOrder::Prepend);
}

void MeasureTextRegion(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, const TGPRectF& Layout,
                       TGPRectF& Bounds)
{
    // Save and Restore enclose both the turn and the measuring, so the caller's transform is
    // unchanged afterwards.
    const TGraphicsState state = Graphics.Save();
    CancelWorldRotation(Graphics);
    MeasureRange(Graphics, Text, Font, Layout, Bounds);
    Graphics.Restore(state);
}

void MeasureTextBounds(TMyGraphics& Graphics, const QString& Text, const TGPFont& Font, TGPRectF& Bounds)
{
    MeasureTextRegion(Graphics, Text, Font, TGPRectF{0, 0, HugeExtent, HugeExtent}, Bounds);
}

float MeasureCharWidth(TMyGraphics& Graphics, const TGPFont& Font, const QString& Text)
{
    TGPRectF bounds;
    MeasureRange(Graphics, Text, Font, TGPRectF{0, 0, MeasureExtent, MeasureExtent}, bounds);
    // The offset to the left of the character counts as part of its width: a box at X 1.5 that is
    // 6 wide gives 7.5.
    return bounds.X + bounds.Width;
}

// --- line breaking ---------------------------------------------------------------------------------------

int FindLineBreakPos(const QString& Text)
{
    static const QString breaks = QStringLiteral(" -!%)?}]>\u00B0$({[<\u20AC");
    static const QString startNext = QStringLiteral(" $(<[{\u20AC");
    // Searches from the end, so the line keeps as much text as possible. "ab-cd" gives 3, keeping
    // the hyphen; "ab cd" gives 2, leaving the blank for the next line. A blank as the very first
    // character gives 0, the same as no break at all.
    for (qsizetype i = Text.size(); i-- > 0;)
        if (breaks.contains(Text[i]))
            return startNext.contains(Text[i]) ? int(i) : int(i + 1);
    return 0;
}

// Adds characters while the sum of their single widths fits, then ends the line in one of three
// ways: at a carriage return, with an ellipsis, or at a break position. Pos carries the progress
// from one call to the next, so the same variable must be passed back with the same text.
void BreakLine(TMyGraphics& Graphics, const TGPFont& Font, const TGPStringFormat* Format, TTextLines& Lines,
               bool WordWrap, float MaxWidth, int& Pos, const QString& Text)
{
    Q_UNUSED(Format);
    constexpr QChar Ellipsis(0x2026);
    const int length = int(Text.size());
    if (Pos < 1)
        Pos = 1;
    TTextLine line;
    while (Pos <= length) {
        const QChar c = Text[Pos - 1];
        // In a CR LF pair the carriage return ends the line and the line feed is left over, to be
        // skipped here by the next call.
        if (c == u'\n') {
            ++Pos;
            continue;
        }
        if (c == u'\r') {
            ++Pos;
            break;
        }
        const float w = MeasureCharWidth(Graphics, Font, QString(c));
        const bool fits = line.Width + w <= MaxWidth;
        // The first character is accepted even when it is too wide. Without this a narrow MaxWidth
        // would leave Pos where it was, and a caller looping over the text would not get on.
        if (fits || line.Text.isEmpty()) {
            // A character wider than the whole line stands alone on it.
            line.Text += c;
            line.CharWidths.push_back(w);
            line.Width += w;
            ++Pos;
            if (fits)
                continue;
            if (WordWrap)
                break;
        }
        if (!WordWrap) {
            // The last accepted character gives way to the ellipsis. With characters 5 wide and a
            // MaxWidth of 12, "abcd" stops before "c", "b" is replaced, and the width is 5 plus
            // that of the ellipsis. The line holds at least one character here, so back() is
            // valid.
            line.Width -= line.CharWidths.back();
            while (Pos <= length && Text[Pos - 1] != u'\r')
                ++Pos;
            line.Text[line.Text.size() - 1] = Ellipsis;
            line.Width += MeasureCharWidth(Graphics, Font, QString(Ellipsis));
            break;
        }
        const int b = FindLineBreakPos(line.Text);
        if (b > 0) {
            // Gives characters after the break back to the text. With widths of 5 and a MaxWidth
            // of 20, "ab cd" has collected "ab c" and Pos is 5; the break at 2 lowers the width to
            // 10 and Pos to 3. CharWidths is not shortened, so its tail can hold entries beyond
            // the text.
            for (int i = int(line.Text.size()); i > b; --i) {
                line.Width -= line.CharWidths[size_t(i - 1)];
                --Pos;
            }
            line.Text.truncate(b);
            // The blank at the break belongs to neither line: in the example Pos moves from 3 to 4
            // and the next line starts with "cd".
            if (Pos <= length && Text[Pos - 1] == u' ')
                ++Pos;
        }
        break;
    }
    // A line is appended even if no text was left, so callers must compare Pos with the length to
    // know when to stop.
    Lines.push_back(std::move(line));
}

// Text that is still left when the radius falls below one line height is not set, and the caller
// gets no sign of it. Empty text gives one empty line if there is room for an arc.
void BreakTextIntoArcs(TMyGraphics& Graphics, const TGPFont& Font, const TGPStringFormat* Format, TTextLines& Lines,
                       bool WordWrap, float Angle1, float Angle2, float Radius, const QString& Text)
{
    TGPPointF extent;
    Graphics.MeasureText(QStringLiteral("Xy"), Font, extent);
    const float step = extent.Y;
    // Written as negated comparisons so that NaN is refused as well. A step of 0 would never
    // shrink the radius in the loop below.
    if (!(step > 0) || !(Radius >= step))
        return;
    int pos = 1;
    while (Radius >= step) {
        // The length of the arc at this radius: 90 degrees at radius 100 give about 157.1. Inner
        // arcs are shorter, so each line gets its own width. Angle2 must be greater than Angle1
        // for a positive length.
        const float arcLength = float((Angle2 - Angle1) * double(Radius) * 2 * M_PI / 360);
        BreakLine(Graphics, Font, Format, Lines, WordWrap, arcLength, pos, Text);
        if (pos > int(Text.size()))
            break;
        // With a radius of 100 and a step of 30, lines are set at 100, 70 and 40; 10 is less than
        // the step and ends the loop.
        Radius -= step;
    }
}
