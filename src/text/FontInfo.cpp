/*
 * Copies, merges, stores and converts fonts whose attributes each carry a set flag. Copying goes
 * through Assign, which moves the inherited description first and then the flags that CreateMerged
 * later consults. Records enter through ReadFromReader or ReadOldFormat and leave through
 * WriteToWriter, with ReadMinorVersion deciding how size and colour are decoded. AssignToFont
 * hands the result to Qt.
 */
#include "text/FontInfo.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "base/ZentralRecords.h"
#include "drawing/ColorStuff.h"
#include "drawing/PaintValues.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace {

// Largest font size a record may give; sizes beyond it (damaged data) are cut to it.
constexpr float MaxFontSize = 10000;

} // namespace

// The base is default-built and then filled by Assign; during construction the virtual call
// resolves to this class's version, so the flags are copied as well.
TFontInfo::TFontInfo(const TFontInfo& Source) : TGPFontInfo()
{
    Assign(Source);
}

TFontInfo& TFontInfo::operator=(const TFontInfo& Source)
{
    Assign(Source);
    return *this;
}

void TFontInfo::Assign(const TGPFontInfo& Source)
{
    TGPFontInfo::Assign(Source);
    if (const auto* font = dynamic_cast<const TFontInfo*>(&Source)) {
        NameSet = font->NameSet;
        SizeSet = font->SizeSet;
        StyleSet = font->StyleSet;
        ColorSet = font->ColorSet;
    } else
        NameSet = SizeSet = StyleSet = ColorSet = false;
}

void TFontInfo::SetDefault()
{
    TGPFontInfo::SetDefault();
    NameSet = SizeSet = StyleSet = ColorSet = false;
}

std::unique_ptr<TFontInfo> TFontInfo::CreateMerged(const TFontInfo& Override, const TFontInfo& Base)
{
    auto merged = std::make_unique<TFontInfo>();
    // The flags follow Base, not Override: a set size of 12 over an unset 10 gives Size 12 with
    // SizeSet still false.
    merged->Assign(Base);
    if (Override.NameSet)
        merged->SetName(Override.Name);
    if (Override.SizeSet)
        merged->Size = Override.Size;
    if (Override.StyleSet)
        merged->Style = Override.Style;
    if (Override.ColorSet)
        merged->Color = Override.Color;
    return merged;
}

void TFontInfo::ReadFromReader(TReader& Reader)
{
    const QString name = Reader.ReadString();
    // Sizes beyond what a font can have (damaged data) are brought into 0 to MaxFontSize.
    const float size = ReadMinorVersion < 13 ? float(std::clamp<qint32>(Reader.ReadInteger(), 0, qint32(MaxFontSize)))
                                             : ReadSingle(Reader, 0, MaxFontSize, Size);
    int style = 0;
    ReadFontStyle(Reader, style);
    const ARGB color = ReadMinorVersion < 13 ? ColorToARGB(Reader.ReadInteger()) : ReadARGB(Reader);
    SetName(name);
    Size = size;
    Style = std::uint8_t(style);
    Color = color;
    NameSet = Reader.ReadBoolean();
    SizeSet = Reader.ReadBoolean();
    StyleSet = Reader.ReadBoolean();
    ColorSet = Reader.ReadBoolean();
}

// As the flags are untouched, a freshly built font read this way has none set and overrides
// nothing in CreateMerged.
void TFontInfo::ReadOldFormat(TReader& Reader)
{
    TFontDesc old;
    ReadFont(Reader, old);
    SetName(old.Name);
    Size = float(std::clamp(old.Size, 0, int(MaxFontSize)));
    Color = ColorToARGB(old.Color);
    Style = std::uint8_t(old.Style);
}

// The order must match ReadFromReader, which expects this form of size and colour from minor
// version 13 on.
void TFontInfo::WriteToWriter(TWriter& Writer) const
{
    Writer.WriteString(Name);
    Writer.WriteFloat(Size);
    WriteFontStyle(Writer, Style);
    Writer.WriteInteger(qint64(Color));
    Writer.WriteBoolean(NameSet);
    Writer.WriteBoolean(SizeSet);
    Writer.WriteBoolean(StyleSet);
    Writer.WriteBoolean(ColorSet);
}

void TFontInfo::AssignToFont(QFont& Font, TColor& FontColor) const
{
    Font.setFamily(Name);
    // Whole points, halves to the even neighbour; at least 1 point for Qt.
    const double points = std::nearbyint(double(Size));
    // NaN fails the range test and becomes 1 point, as does a size above MaxFontSize. With default
    // rounding 10.5 gives 10, 11.5 gives 12, and 0.5 gives 0 and so 1 point.
    Font.setPointSize(points >= 1 && points <= MaxFontSize ? int(points) : 1);
    Font.setBold(GetBold());
    Font.setItalic(GetItalic());
    Font.setUnderline(GetUnderline());
    Font.setStrikeOut(GetStrikeOut());
    FontColor = ARGBToColor(Color);
}
