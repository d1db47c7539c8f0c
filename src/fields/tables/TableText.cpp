#include "fields/tables/TableText.h"

#include "drawing/GPFontInfo.h"
#include "drawing/SymbolFonts.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpStringFormat.h"

#include <algorithm>

const QString SymbolFaceName = QStringLiteral("Wingdings");
const QString LineSample = QStringLiteral("Xy");

std::unique_ptr<TGPFont> CreateFieldFont(const TGPFontInfo& info, int style, const QString& face)
{
    const QString name = StandInFace(face.isEmpty() ? info.Name : face);
    return std::make_unique<TGPFont>(name, PtToTenthMM(info.Size), style & FontStyle::BoldItalic, TUnit::World);
}

std::unique_ptr<TGPFont> CreateSymbolFont(const TGPFontInfo& info)
{
    return CreateFieldFont(info, info.GetGPStyle(), SymbolFaceName);
}

QString SymbolText(const QString& text)
{
    return StandInText(SymbolFaceName, text);
}

std::unique_ptr<TGPStringFormat> FieldTextFormat(int extraFlags)
{
    auto format = TGPStringFormat::GenericTypographic();
    format->SetFormatFlags(format->GetFormatFlags() | extraFlags);
    return format;
}

TGPSizeF MeasureOneLine(TGPGraphics& graphics, const QString& text, const TGPFont& font, bool trailingBlanks)
{
    const auto format =
        FieldTextFormat(StringFormatFlags::NoWrap | (trailingBlanks ? StringFormatFlags::MeasureTrailingSpaces : 0));
    TGPRectF box{0, 0, 0, 0};
    graphics.MeasureString(text, &font, TGPPointF{0, 0}, format.get(), box);
    return TGPSizeF{box.Width, box.Height};
}

float MeasureHeightInWidth(TGPGraphics& graphics, const QString& text, const TGPFont& font, float width, bool wrap)
{
    const auto format = FieldTextFormat(wrap ? 0 : StringFormatFlags::NoWrap);
    format->SetTrimming(wrap ? TStringTrimming::Word : TStringTrimming::EllipsisCharacter);
    TGPRectF box{0, 0, 0, 0};
    graphics.MeasureString(text, &font, TGPRectF{0, 0, std::max(width, 0.0f), 0}, format.get(), box);
    return box.Height;
}

float LineHeightOf(TGPGraphics& graphics, const TGPFont& font)
{
    return MeasureOneLine(graphics, LineSample, font).Height;
}
