#include "fields/tables/FeldTabelle.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/LayoutBasis.h"
#include "drawing/ColorStuff.h"
#include "drawing/Fuellungen.h"
#include "fields/FieldHelpers.h"
#include "fields/tables/ContentsGrid.h"
#include "fields/tables/TableText.h"
#include "platform/gdiplus/GpFont.h"
#include "text/FontInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Tables at least 10 mm wide and high.
constexpr float MinTableSize = 100;
// The smallest stored column: two strings, two font records, integers, Booleans and a fill.
constexpr qint64 MinColumnBytes = 40;
// The smallest stored text: a short string's tag and length.
constexpr qint64 MinTextBytes = 2;

bool OldTableRecord()
{
    return ReadMinorVersion <= 25;
}

// A colour of the record: 64 bits of ARGB, or a window-system colour in the older form.
ARGB ReadColour(TReader& r, bool old)
{
    return old ? ColorToARGB(TColor(r.ReadInteger())) : ARGB(quint32(r.ReadInt64()));
}

void WriteColour(TWriter& w, ARGB colour)
{
    w.WriteInteger(qint64(quint32(colour)));
}

// A length of the record: a Float, or an Integer in the older form.
float ReadLength(TReader& r, bool old)
{
    return RecordWidth(old ? double(r.ReadInteger()) : r.ReadFloat());
}

void ReadFill(TReader& r, TFillInfo& fill, bool old)
{
    if (old)
        fill.ReadVeryOldFormat(r);
    else
        fill.ReadFromReader(r);
}

void ReadLine(TReader& r, TTableLine& line, bool old)
{
    line.On = r.ReadBoolean();
    line.Width = RecordWidth(r.ReadFloat());
    line.Color = ReadColour(r, old);
    line.DashStyle = RecordByte(r.ReadInteger());
}

void WriteLine(TWriter& w, const TTableLine& line)
{
    w.WriteBoolean(line.On);
    w.WriteFloat(line.Width);
    WriteColour(w, line.Color);
    w.WriteInteger(line.DashStyle);
}

} // namespace

// --- column fonts --------------------------------------------------------------------------------------------

TColumnFonts::TColumnFonts() = default;
TColumnFonts::~TColumnFonts() = default;
TColumnFonts::TColumnFonts(TColumnFonts&&) noexcept = default;
TColumnFonts& TColumnFonts::operator=(TColumnFonts&&) noexcept = default;

// --- columns -------------------------------------------------------------------------------------------------

TTabSpalte::TTabSpalte(const TFontInfo& tableFont)
    : FHeadFont(std::make_unique<TFontInfo>(tableFont)), FContentFont(std::make_unique<TFontInfo>(tableFont)),
      FFill(TFillInfo::CreateGradient(bfDiagTL, 0xFF808080, 0xFFC0C0C0, true, 1))
{
}

TTabSpalte::TTabSpalte(const TTabSpalte& source)
    : Title(source.Title), HeadHAlign(source.HeadHAlign), HeadVAlign(source.HeadVAlign),
      ContentHAlign(source.ContentHAlign), ContentVAlign(source.ContentVAlign), WordWrap(source.WordWrap),
      WidthMode(source.WidthMode), FixedWidth(source.FixedWidth), RelativeWidth(source.RelativeWidth),
      MaxWidth(source.MaxWidth), FillWholeColumn(source.FillWholeColumn), FillIncludesHead(source.FillIncludesHead),
      DialogWidth(source.DialogWidth), FHeadFont(std::make_unique<TFontInfo>(*source.FHeadFont)),
      FContentFont(std::make_unique<TFontInfo>(*source.FContentFont)), FFill(TFillInfo::CreateCopy(*source.FFill))
{
}

TTabSpalte::~TTabSpalte() = default;

std::unique_ptr<TTabSpalte> TTabSpalte::Clone() const
{
    return std::unique_ptr<TTabSpalte>(new TTabSpalte(*this));
}

void TTabSpalte::WriteToWriter(TWriter& w) const
{
    w.WriteString(Title);
    FHeadFont->WriteToWriter(w);
    w.WriteInteger(HeadHAlign);
    w.WriteInteger(HeadVAlign);
    FContentFont->WriteToWriter(w);
    w.WriteInteger(ContentHAlign);
    w.WriteInteger(ContentVAlign);
    w.WriteBoolean(WordWrap);
    w.WriteInteger(WidthMode);
    w.WriteFloat(FixedWidth);
    w.WriteFloat(RelativeWidth);
    w.WriteFloat(MaxWidth);
    FFill->WriteToWriter(w);
    w.WriteBoolean(FillWholeColumn);
    w.WriteBoolean(FillIncludesHead);
    w.WriteInteger(DialogWidth);
}

void TTabSpalte::ReadFromReader(TReader& r)
{
    const bool old = OldTableRecord();
    Title = r.ReadString();
    FHeadFont->ReadFromReader(r);
    HeadHAlign = RecordByte(r.ReadInteger());
    HeadVAlign = RecordByte(r.ReadInteger());
    FContentFont->ReadFromReader(r);
    ContentHAlign = RecordByte(r.ReadInteger());
    ContentVAlign = RecordByte(r.ReadInteger());
    WordWrap = r.ReadBoolean();
    WidthMode = RecordByte(r.ReadInteger());
    FixedWidth = ReadLength(r, old);
    RelativeWidth = ReadLength(r, old);
    MaxWidth = ReadLength(r, old);
    ReadFill(r, *FFill, old);
    FillWholeColumn = r.ReadBoolean();
    FillIncludesHead = r.ReadBoolean();
    DialogWidth = r.ReadInteger();
}

void TTabSpalte::DrawDataCell(TGPGraphics&, const TGPStringFormat&, int, const TGPRectF&, const TGPBrush&,
                              const TColumnFonts&) const
{
}

void TTabSpalte::DrawTextCell(TGPGraphics&, const TGPStringFormat&, const QString&, const TGPRectF&, const TGPBrush&,
                              const TColumnFonts&) const
{
}

float TTabSpalte::GetDataWidth(TGPGraphics&, int, const TColumnFonts&) const
{
    return 0;
}

float TTabSpalte::GetTextWidth(TGPGraphics& graphics, const QStringList& texts, const TColumnFonts& fonts) const
{
    float width = 0;
    for (const QString& text : texts)
        width = std::max(width, MeasureOneLine(graphics, text, *fonts.Content).Width);
    return std::min(width, MaxWidth);
}

void TTabSpalte::GetDataRowHeights(TGPGraphics&, std::vector<float>&, float, int, const TColumnFonts&) const
{
}

void TTabSpalte::GetTextRowHeights(TGPGraphics& graphics, std::vector<float>& heights, float width,
                                   const QStringList& texts, const TColumnFonts& fonts) const
{
    const size_t rows = std::min(heights.size(), size_t(texts.size()));
    for (size_t r = 0; r < rows; ++r)
        heights[r] =
            std::max(heights[r], MeasureHeightInWidth(graphics, texts[qsizetype(r)], *fonts.Content, width, WordWrap));
}

// --- the table -----------------------------------------------------------------------------------------------

TFeldTabelle::TFeldTabelle(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldFlaeche(area, sheetPoint, view, false),
      FFont(area ? std::make_unique<TFontInfo>(area->GetFont()) : std::make_unique<TFontInfo>()),
      FGapFill(TFillInfo::CreateGradient(bfColor1, 0xFFFFFFFF, 0xFFF5F5F5, true, 1)),
      FHeadFill(TFillInfo::CreateGradient(bfDiagTL, 0xFFC0C0C0, 0xFF808080, true, 1))
{
}

TFeldTabelle::~TFeldTabelle() = default;

QString TFeldTabelle::GetTypeName() const
{
    return QStringLiteral("Tabellenfeld");
}

void TFeldTabelle::SetHeight(float v)
{
    TFeldFlaeche::SetHeight(std::max(v, MinTableSize));
}

void TFeldTabelle::SetWidth(float v)
{
    TFeldFlaeche::SetWidth(std::max(v, MinTableSize));
}

const TFontInfo& TFeldTabelle::GetFont() const
{
    if (UseAreaFont && GetArea())
        return GetArea()->GetFont();
    return *FFont;
}

void TFeldTabelle::PrepareSave()
{
    TFeldFlaeche::PrepareSave();
    FGapFill->MarkStructureUsed();
    FHeadFill->MarkStructureUsed();
    for (const auto& column : FColumns)
        column->Fill().MarkStructureUsed();
}

void TFeldTabelle::Assign(const TFeldBasis& source)
{
    TFeldFlaeche::Assign(source);
    const auto* other = dynamic_cast<const TFeldTabelle*>(&source);
    if (!other || other == this)
        return;
    FFont->Assign(*other->FFont);
    UseAreaFont = other->UseAreaFont;
    ColumnGap = other->ColumnGap;
    RowGap = other->RowGap;
    HOuterLines = other->HOuterLines;
    HSeparatorLines = other->HSeparatorLines;
    VOuterLines = other->VOuterLines;
    VSeparatorLines = other->VSeparatorLines;
    GridIncludesHeads = other->GridIncludesHeads;
    FGapFill->Assign(other->FGapFill.get());
    GapsIncludeHeads = other->GapsIncludeHeads;
    ShowHeads = other->ShowHeads;
    FHeadFill->Assign(other->FHeadFill.get());
    HeadFillWholeRow = other->HeadFillWholeRow;
    HeadHeightAuto = other->HeadHeightAuto;
    HeadHeight = other->HeadHeight;
    RowHeightAuto = other->RowHeightAuto;
    MinRowHeight = other->MinRowHeight;
    MaxRowHeight = other->MaxRowHeight;
    FixedRowHeight = other->FixedRowHeight;
    HTextDistance = other->HTextDistance;
    VTextDistance = other->VTextDistance;
    CellShadow = other->CellShadow;
    ShadowStrength = other->ShadowStrength;
    ShadowOffset = other->ShadowOffset;
    CellEffect = other->CellEffect;
    CellFrameWidth = other->CellFrameWidth;
    CellFrameColor = other->CellFrameColor;
    CellFrameDashStyle = other->CellFrameDashStyle;
    EffectIncludesHeads = other->EffectIncludesHeads;
    Reserved = other->Reserved;
    DynamicWidth = other->DynamicWidth;
    DynamicHeight = other->DynamicHeight;
    HBorderDistance = other->HBorderDistance;
    VBorderDistance = other->VBorderDistance;
    HTableAlign = other->HTableAlign;
    VTableAlign = other->VTableAlign;
    FixedContents = other->FixedContents;
    FContentRowCount = other->FContentRowCount;
    FContents = other->FContents;
}

// --- columns and contents --------------------------------------------------------------------------------------

void TFeldTabelle::AddColumn()
{
    FContents.emplace_back(QStringList(FContentRowCount, QString()));
}

void TFeldTabelle::InsertColumn(int index)
{
    const size_t at = size_t(std::clamp(index, 0, int(FContents.size())));
    FContents.insert(FContents.begin() + std::ptrdiff_t(at), QStringList(FContentRowCount, QString()));
}

void TFeldTabelle::DeleteColumn(int index)
{
    if (index < 0 || index >= GetColumnCount())
        return;
    FColumns.erase(FColumns.begin() + index);
    if (size_t(index) < FContents.size())
        FContents.erase(FContents.begin() + index);
}

void TFeldTabelle::MoveColumn(int from, int to)
{
    const int n = GetColumnCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to || FContents.size() != size_t(n))
        return;
    auto column = std::move(FColumns[size_t(from)]);
    FColumns.erase(FColumns.begin() + from);
    FColumns.insert(FColumns.begin() + to, std::move(column));
    QStringList texts = std::move(FContents[size_t(from)]);
    FContents.erase(FContents.begin() + from);
    FContents.insert(FContents.begin() + to, std::move(texts));
}

void TFeldTabelle::SetContentRowCount(int count)
{
    FContentRowCount = std::max(count, 0);
    for (QStringList& texts : FContents) {
        while (texts.size() > FContentRowCount)
            texts.removeLast();
        while (texts.size() < FContentRowCount)
            texts.append(QString());
    }
}

void TFeldTabelle::SetContent(int column, int row, const QString& text)
{
    if (column < 0 || size_t(column) >= FContents.size() || row < 0 || row >= FContents[size_t(column)].size())
        return;
    FContents[size_t(column)][row] = text;
}

void TFeldTabelle::FillGrid(TContentsGrid& grid) const
{
    const int columns = GetColumnCount();
    grid.SetSize(columns + 1, FContentRowCount + 1);
    for (int c = 0; c < columns; ++c) {
        grid.SetColWidth(c + 1, FColumns[size_t(c)]->DialogWidth);
        grid.SetCell(c + 1, 0, FColumns[size_t(c)]->Title);
        const QStringList& texts = FContents.at(size_t(c));
        for (int r = 0; r < FContentRowCount && r < texts.size(); ++r)
            grid.SetCell(c + 1, r + 1, texts[r]);
    }
}

void TFeldTabelle::TakeFromGrid(const TContentsGrid& grid)
{
    FContentRowCount = std::max(grid.RowCount() - 1, 0);
    for (int c = 0; c < GetColumnCount(); ++c) {
        QStringList texts;
        texts.reserve(FContentRowCount);
        for (int r = 0; r < FContentRowCount; ++r)
            texts.append(grid.Cell(c + 1, r + 1));
        FContents.at(size_t(c)) = std::move(texts);
        if (c + 1 < grid.ColCount())
            FColumns[size_t(c)]->DialogWidth = grid.ColWidth(c + 1);
    }
}

// --- record --------------------------------------------------------------------------------------------------

void TFeldTabelle::WriteToWriter(TWriter& w) const
{
    if (GetType() == ftTabelle)
        w.WriteInteger(FieldTagOfType(ftTabelle));
    TFeldFlaeche::WriteToWriter(w);
    FFont->WriteToWriter(w);
    w.WriteBoolean(UseAreaFont);
    w.WriteFloat(ColumnGap);
    w.WriteFloat(RowGap);
    for (const TTableLine* line : {&HOuterLines, &HSeparatorLines, &VOuterLines, &VSeparatorLines})
        WriteLine(w, *line);
    w.WriteBoolean(GridIncludesHeads);
    FGapFill->WriteToWriter(w);
    w.WriteBoolean(GapsIncludeHeads);
    w.WriteBoolean(ShowHeads);
    FHeadFill->WriteToWriter(w);
    w.WriteBoolean(HeadFillWholeRow);
    w.WriteBoolean(HeadHeightAuto);
    w.WriteFloat(HeadHeight);
    w.WriteBoolean(RowHeightAuto);
    w.WriteFloat(MinRowHeight);
    w.WriteFloat(MaxRowHeight);
    w.WriteFloat(FixedRowHeight);
    w.WriteFloat(HTextDistance);
    w.WriteFloat(VTextDistance);
    w.WriteBoolean(CellShadow);
    w.WriteFloat(ShadowStrength);
    w.WriteFloat(ShadowOffset);
    w.WriteInteger(CellEffect);
    w.WriteFloat(CellFrameWidth);
    WriteColour(w, CellFrameColor);
    w.WriteInteger(CellFrameDashStyle);
    w.WriteBoolean(EffectIncludesHeads);
    w.WriteInteger(Reserved);
    w.WriteBoolean(DynamicWidth);
    w.WriteBoolean(DynamicHeight);
    w.WriteFloat(HBorderDistance);
    w.WriteFloat(VBorderDistance);
    w.WriteInteger(HTableAlign);
    w.WriteInteger(VTableAlign);
    w.WriteInteger(GetColumnCount());
    for (const auto& column : FColumns)
        column->WriteToWriter(w);
    w.WriteBoolean(FixedContents);
    w.WriteInteger(FContentRowCount);
    for (int c = 0; c < GetColumnCount(); ++c)
        for (int r = 0; r < FContentRowCount; ++r)
            w.WriteString(FContents.at(size_t(c)).value(r));
}

void TFeldTabelle::ReadFromReader(TReader& r)
{
    TFeldFlaeche::ReadFromReader(r);
    const bool old = OldTableRecord();
    if (old)
        FFont->ReadOldFormat(r);
    else
        FFont->ReadFromReader(r);
    UseAreaFont = r.ReadBoolean();
    ColumnGap = ReadLength(r, old);
    RowGap = ReadLength(r, old);
    for (TTableLine* line : {&HOuterLines, &HSeparatorLines, &VOuterLines, &VSeparatorLines})
        ReadLine(r, *line, old);
    GridIncludesHeads = r.ReadBoolean();
    ReadFill(r, *FGapFill, old);
    GapsIncludeHeads = r.ReadBoolean();
    ShowHeads = r.ReadBoolean();
    ReadFill(r, *FHeadFill, old);
    HeadFillWholeRow = r.ReadBoolean();
    HeadHeightAuto = r.ReadBoolean();
    HeadHeight = RecordWidth(r.ReadFloat());
    RowHeightAuto = r.ReadBoolean();
    MinRowHeight = RecordWidth(r.ReadFloat());
    MaxRowHeight = RecordWidth(r.ReadFloat());
    FixedRowHeight = RecordWidth(r.ReadFloat());
    HTextDistance = RecordWidth(r.ReadFloat());
    VTextDistance = RecordWidth(r.ReadFloat());
    CellShadow = r.ReadBoolean();
    ShadowStrength = RecordFraction(r.ReadFloat());
    ShadowOffset = RecordWidth(r.ReadFloat());
    CellEffect = r.ReadInteger();
    CellFrameWidth = RecordWidth(r.ReadFloat());
    CellFrameColor = ReadColour(r, old);
    CellFrameDashStyle = RecordByte(r.ReadInteger());
    EffectIncludesHeads = r.ReadBoolean();
    Reserved = r.ReadInteger();
    DynamicWidth = r.ReadBoolean();
    DynamicHeight = r.ReadBoolean();
    HBorderDistance = RecordWidth(r.ReadFloat());
    VBorderDistance = RecordWidth(r.ReadFloat());
    HTableAlign = RecordByte(r.ReadInteger());
    VTableAlign = RecordByte(r.ReadInteger());
    ReadColumns(r);
    FixedContents = r.ReadBoolean();
    ReadContents(r);
}

void TFeldTabelle::ReadColumns(TReader& r)
{
    const qint32 count = ReadRecordCount(r, MinColumnBytes);
    FColumns.clear();
    FContents.clear();
    FContentRowCount = 0;
    for (qint32 i = 0; i < count; ++i)
        AddColumn();
    for (const auto& column : FColumns)
        column->ReadFromReader(r);
}

void TFeldTabelle::ReadContents(TReader& r)
{
    const qint64 columns = GetColumnCount();
    const qint32 rows = ReadRecordCount(r, columns * MinTextBytes);
    // Without columns there is nothing a row could hold.
    FContentRowCount = columns > 0 ? rows : 0;
    for (QStringList& texts : FContents) {
        texts.clear();
        texts.reserve(FContentRowCount);
        for (qint32 i = 0; i < FContentRowCount; ++i)
            texts.append(r.ReadString());
    }
}
