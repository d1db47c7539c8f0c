#include "fields/tables/TWK_FeldSammel.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "document/LayoutBasis.h"
#include "drawing/ColorStuff.h"
#include "drawing/Fuellungen.h"
#include "fields/FieldHelpers.h"
#include "platform/codepage/CodePage.h"
#include "text/FontInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest stored item: four Integers and two empty Strings of two bytes each.
constexpr qint64 MinItemBytes = 12;

// The default fill: a vertical gradient of misty rose and light goldenrod, switched off.
constexpr ARGB DefaultFill1 = 0xFFFFE4E1;
constexpr ARGB DefaultFill2 = 0xFFFAFAD2;

ARGB ReadARGB(TReader& r)
{
    return ARGB(quint32(r.ReadInt64()));
}

void WriteARGB(TWriter& w, ARGB colour)
{
    w.WriteInteger(qint64(quint32(colour)));
}

} // namespace

// --- items -----------------------------------------------------------------------------------------------

const TDataID& TSammelInfo::DataID() const
{
    return *FindDataIDByCode(Code);
}

int TSammelInfo::SeparatorCode() const
{
    if (Separator.isEmpty())
        return 0;
    return std::max(CodePage::UnicodeToCp1252(Separator.at(0).unicode()), 0);
}

bool TSammelInfo::IsBlock() const
{
    const int code = SeparatorCode();
    return (code >= scBlockFirst && code <= scBlockLast) || code == scBlockUnlimited;
}

// --- the field ---------------------------------------------------------------------------------------------

TFeldSammel::TFeldSammel(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldBasis(area, sheetPoint, view),
      FFont(area ? std::make_unique<TFontInfo>(area->GetFont()) : std::make_unique<TFontInfo>()),
      FFill(TFillInfo::CreateGradient(bfVert, DefaultFill1, DefaultFill2, false, 1))
{
    SetType(ftSammel);
    SetRotatable(true);
    SetMargin(10);
}

TFeldSammel::~TFeldSammel() = default;

std::unique_ptr<TFeldBasis> TFeldSammel::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldSammel>(nullptr, TGPPointF{}, view);
}

QString TFeldSammel::GetTypeName() const
{
    return QStringLiteral("Sammelfeld");
}

const TFontInfo& TFeldSammel::GetFont() const
{
    if (UseAreaFont && GetArea())
        return GetArea()->GetFont();
    return *FFont;
}

int TFeldSammel::ShownRecordings() const
{
    const int count = std::clamp(MediumData.Count, 0, MaxRecordings);
    return RecordingLimit > 0 && RecordingLimit < count ? RecordingLimit : count;
}

TSammelInfo* TFeldSammel::AddItem(const TDataID* dataID, std::int32_t valueStyle, const QString& caption,
                                  std::int32_t captionStyle, const QString& separator, std::int32_t maxWidth)
{
    if (!dataID)
        return nullptr;
    auto item = std::make_unique<TSammelInfo>();
    item->Code = dataID->Code;
    item->ValueStyle = valueStyle;
    item->Caption = caption;
    item->CaptionStyle = captionStyle;
    item->Separator = separator;
    item->MaxWidth = maxWidth;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

void TFeldSammel::ClearItems()
{
    FItems.clear();
}

void TFeldSammel::PrepareSave()
{
    FFill->MarkStructureUsed();
}

void TFeldSammel::Assign(const TFeldBasis& source)
{
    TFeldBasis::Assign(source);
    const auto* other = dynamic_cast<const TFeldSammel*>(&source);
    if (!other || other == this)
        return;
    FFont->Assign(*other->FFont);
    UseAreaFont = other->UseAreaFont;
    RecordingLimit = other->RecordingLimit;
    Gap = other->Gap;
    FrameMode = other->FrameMode;
    FrameWidth = other->FrameWidth;
    FrameColor = other->FrameColor;
    FillMode = other->FillMode;
    FFill->Assign(other->FFill.get());
    FillEachBlock = other->FillEachBlock;
    SeparatorLine = other->SeparatorLine;
    LineWidth = other->LineWidth;
    LineLength = other->LineLength;
    LineColor = other->LineColor;
    LineDashStyle = other->LineDashStyle;
    LineAlignment = other->LineAlignment;
    SetMargin(other->Margin());
    FItems.clear();
    for (const auto& item : other->FItems)
        FItems.push_back(std::make_unique<TSammelInfo>(*item));
}

// --- record ------------------------------------------------------------------------------------------------

void TFeldSammel::WriteToWriter(TWriter& w) const
{
    if (GetType() == ftSammel)
        w.WriteInteger(FieldTagOfType(ftSammel));
    TFeldBasis::WriteToWriter(w);
    w.WriteBoolean(UseAreaFont);
    w.WriteInteger(RecordingLimit);
    w.WriteFloat(Gap);
    w.WriteBoolean(SeparatorLine);
    w.WriteFloat(LineWidth);
    w.WriteFloat(LineLength);
    WriteARGB(w, LineColor);
    w.WriteInteger(LineDashStyle);
    w.WriteInteger(LineAlignment);
    w.WriteInteger(FrameMode);
    w.WriteFloat(FrameWidth);
    WriteARGB(w, FrameColor);
    w.WriteInteger(FillMode);
    FFill->WriteToWriter(w);
    w.WriteBoolean(FillEachBlock);
    w.WriteFloat(Margin());
    FFont->WriteToWriter(w);
    w.WriteInteger(qint64(FItems.size()));
    for (const auto& item : FItems) {
        w.WriteInteger(item->Code);
        w.WriteInteger(item->ValueStyle);
        w.WriteString(item->Caption);
        w.WriteInteger(item->CaptionStyle);
        w.WriteString(item->Separator);
        w.WriteInteger(item->MaxWidth);
    }
}

void TFeldSammel::ReadFromReader(TReader& r)
{
    TFeldBasis::ReadFromReader(r);
    if (ReadMajorVersion <= 16) {
        ReadOldRecord(r);
    } else {
        UseAreaFont = r.ReadBoolean();
        RecordingLimit = r.ReadInteger();
        Gap = RecordWidth(r.ReadFloat());
        SeparatorLine = r.ReadBoolean();
        LineWidth = RecordWidth(r.ReadFloat());
        LineLength = RecordFraction(r.ReadFloat());
        LineColor = ReadARGB(r);
        LineDashStyle = RecordByte(r.ReadInteger());
        LineAlignment = RecordByte(r.ReadInteger());
        FrameMode = RecordByte(r.ReadInteger());
        FrameWidth = RecordWidth(r.ReadFloat());
        FrameColor = ReadARGB(r);
        FillMode = RecordByte(r.ReadInteger());
        FFill->ReadFromReader(r);
        FillEachBlock = r.ReadBoolean();
        SetMargin(RecordWidth(r.ReadFloat()));
        FFont->ReadFromReader(r);
    }
    ReadItems(r);
}

void TFeldSammel::ReadOldRecord(TReader& r)
{
    const int major = ReadMajorVersion;
    UseAreaFont = r.ReadBoolean();
    RecordingLimit = r.ReadInteger();
    Gap = RecordWidth(r.ReadInteger());
    if (major >= 9) {
        SeparatorLine = r.ReadBoolean();
        LineWidth = RecordWidth(r.ReadInteger());
        // Stored in percent.
        LineLength = RecordFraction(r.ReadInteger() / 100.0);
        LineColor = ColorToARGB(TColor(r.ReadInteger()));
        LineDashStyle = RecordByte(r.ReadInteger());
        LineAlignment = RecordByte(r.ReadInteger());
    }
    FrameMode = RecordByte(r.ReadInteger());
    FrameWidth = RecordWidth(r.ReadInteger());
    FrameColor = ColorToARGB(TColor(r.ReadInteger()));
    FillMode = RecordByte(r.ReadInteger());
    const TColor fillColour = TColor(r.ReadInteger());
    const std::uint8_t alpha = major >= 10 ? RecordByte(r.ReadInteger()) : 255;
    FFill->SetSolidColor(MakeARGB(alpha, fillColour));
    // These layouts had no switch of their own: the fill mode alone said whether to fill.
    FFill->Active = true;
    FillEachBlock = true;
    SetMargin(RecordWidth(r.ReadInteger()));
    const int skipped = (major <= 2 ? 4 : 0) + (major < 9 ? 2 : 0);
    for (int i = 0; i < skipped; ++i)
        r.ReadInteger();
    FFont->ReadOldFormat(r);
}

void TFeldSammel::ReadItems(TReader& r)
{
    const qint32 count = ReadRecordCount(r, MinItemBytes);
    FItems.clear();
    FItems.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        auto item = std::make_unique<TSammelInfo>();
        item->Code = r.ReadInteger();
        item->ValueStyle = r.ReadInteger();
        item->Caption = r.ReadString();
        item->CaptionStyle = r.ReadInteger();
        item->Separator = r.ReadString();
        item->MaxWidth = r.ReadInteger();
        FItems.push_back(std::move(item));
    }
}
