#include "fields/tables/TWK_FeldTabelle.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "drawing/GdiPStuff.h"
#include "fields/FeldText.h"
#include "fields/FieldHelpers.h"
#include "fields/tables/TableText.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "text/FontInfo.h"

#include <QImage>

#include <algorithm>

namespace {

// The sample of the rating's width and height: its widest face.
const QString RatingSample = QStringLiteral("J");

// The square of a symbol in the cell by the content alignments (0 left, 1 right, 2 centred; 0
// top, 1 middle, 2 bottom).
TGPRectF SymbolSquare(const TGPRectF& cell, float side, std::uint8_t hAlign, std::uint8_t vAlign)
{
    const std::uint8_t h = hAlign == 1 ? 2 : hAlign == 2 ? 1 : 0;
    return AlignRectF(cell, TGPRectF{0, 0, side, side}, h, vAlign > 2 ? 0 : vAlign);
}

} // namespace

// --- columns -------------------------------------------------------------------------------------------------

TTWK_TabSpalte::TTWK_TabSpalte(const TFontInfo& tableFont) : TTabSpalte(tableFont)
{
}

std::unique_ptr<TTabSpalte> TTWK_TabSpalte::Clone() const
{
    return std::unique_ptr<TTabSpalte>(new TTWK_TabSpalte(*this));
}

void TTWK_TabSpalte::WriteToWriter(TWriter& writer) const
{
    TTabSpalte::WriteToWriter(writer);
    writer.WriteInteger(DataCode);
}

void TTWK_TabSpalte::ReadFromReader(TReader& reader)
{
    TTabSpalte::ReadFromReader(reader);
    DataCode = -1;
    if (ReadMajorVersion > 10)
        DataCode = std::max(reader.ReadInteger(), -1);
}

void TTWK_TabSpalte::DrawDataCell(TGPGraphics& graphics, const TGPStringFormat& format, int row, const TGPRectF& rect,
                                  const TGPBrush& brush, const TColumnFonts& fonts) const
{
    if (!HasDataItem())
        return;
    const TDataID& entry = *FindDataIDByCode(DataCode);
    if (entry.Symbol) {
        QImage symbol;
        if (GetAufnInfoBitmap(entry.Code, row, symbol)) {
            const float side = std::min({fonts.ContentLineHeight, rect.Height, rect.Width});
            DrawOptionSymbol(graphics, symbol, SymbolSquare(rect, side, ContentHAlign, ContentVAlign));
        }
    } else if (entry.Code == RatingDataCode) {
        graphics.DrawString(SymbolText(GetAufnInfoStr(entry.Code, row, false)), fonts.Symbol.get(), rect, &format,
                            &brush);
    } else {
        graphics.DrawString(GetAufnInfoStr(DataCode, row, WordWrap), fonts.Content.get(), rect, &format, &brush);
    }
}

void TTWK_TabSpalte::DrawTextCell(TGPGraphics& graphics, const TGPStringFormat& format, const QString& text,
                                  const TGPRectF& rect, const TGPBrush& brush, const TColumnFonts& fonts) const
{
    graphics.DrawString(text, fonts.Content.get(), rect, &format, &brush);
}

float TTWK_TabSpalte::GetDataWidth(TGPGraphics& graphics, int rowCount, const TColumnFonts& fonts) const
{
    float width = 1;
    if (HasDataItem()) {
        const TDataID& entry = *FindDataIDByCode(DataCode);
        if (entry.Symbol) {
            width = fonts.ContentLineHeight;
        } else if (entry.Code == RatingDataCode) {
            width = MeasureOneLine(graphics, SymbolText(RatingSample), *fonts.Symbol).Width;
        } else {
            width = 0;
            for (int r = 0; r < rowCount; ++r)
                width = std::max(width,
                                 MeasureOneLine(graphics, GetAufnInfoStr(DataCode, r, WordWrap), *fonts.Content).Width);
        }
    }
    return std::min(width, MaxWidth);
}

void TTWK_TabSpalte::GetDataRowHeights(TGPGraphics& graphics, std::vector<float>& heights, float width, int rowCount,
                                       const TColumnFonts& fonts) const
{
    const TDataID* entry = HasDataItem() ? FindDataIDByCode(DataCode) : nullptr;
    const bool rating = entry && !entry->Symbol && entry->Code == RatingDataCode;
    const float fixed =
        rating ? MeasureOneLine(graphics, SymbolText(RatingSample), *fonts.Symbol).Height : fonts.ContentLineHeight;
    const size_t rows = std::min(heights.size(), size_t(std::max(rowCount, 0)));
    const bool text = entry && !entry->Symbol && !rating;
    for (size_t r = 0; r < rows; ++r) {
        float height = fixed;
        if (text) {
            const QString value = GetAufnInfoStr(DataCode, int(r), WordWrap);
            // A text without word wrap and without line breaks is one line high.
            const bool oneLine = !WordWrap && !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'));
            height = oneLine ? (value.isEmpty() ? 0 : fonts.ContentLineHeight)
                             : MeasureHeightInWidth(graphics, value, *fonts.Content, width, WordWrap);
        }
        heights[r] = std::max(heights[r], height);
    }
}

// --- the table -----------------------------------------------------------------------------------------------

TTWK_FeldTabelle::TTWK_FeldTabelle(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldTabelle(area, sheetPoint, view)
{
    SetType(ftTabelle);
    SetRotatable(true);
    TTWK_FeldTabelle::AddColumn();
}

TTWK_FeldTabelle::~TTWK_FeldTabelle() = default;

std::unique_ptr<TFeldBasis> TTWK_FeldTabelle::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TTWK_FeldTabelle>(nullptr, TGPPointF{}, view);
}

int TTWK_FeldTabelle::GetDataRowCount() const
{
    const int count = std::clamp(MediumData.Count, 0, MaxRecordings);
    return RowLimit > 0 && RowLimit < count ? RowLimit : count;
}

void TTWK_FeldTabelle::AddColumn()
{
    TFeldTabelle::AddColumn();
    FColumns.push_back(std::make_unique<TTWK_TabSpalte>(OwnFont()));
}

void TTWK_FeldTabelle::InsertColumn(int index)
{
    const int at = std::clamp(index, 0, GetColumnCount());
    TFeldTabelle::InsertColumn(at);
    FColumns.insert(FColumns.begin() + at, std::make_unique<TTWK_TabSpalte>(OwnFont()));
}

void TTWK_FeldTabelle::Assign(const TFeldBasis& source)
{
    TFeldTabelle::Assign(source);
    const auto* other = dynamic_cast<const TTWK_FeldTabelle*>(&source);
    if (!other || other == this)
        return;
    RowLimit = other->RowLimit;
    FColumns.clear();
    for (int c = 0; c < other->GetColumnCount(); ++c)
        FColumns.push_back(other->GetColumn(c).Clone());
}

void TTWK_FeldTabelle::WriteToWriter(TWriter& writer) const
{
    TFeldTabelle::WriteToWriter(writer);
    writer.WriteInteger(RowLimit);
}

void TTWK_FeldTabelle::ReadFromReader(TReader& reader)
{
    TFeldTabelle::ReadFromReader(reader);
    RowLimit = reader.ReadInteger();
}
