// The collection field's layout and painting: measuring items, walking them into blocks, and the
// paint passes of fills, frames, texts and separator lines.
#include "fields/tables/TWK_FeldSammel.h"

#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "document/DocumentState.h"
#include "drawing/Fuellungen.h"
#include "drawing/GdiPStuff.h"
#include "fields/FeldText.h"
#include "fields/FieldHelpers.h"
#include "fields/tables/TableText.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "text/FontInfo.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Positions and sizes compared with this much play.
constexpr float Slack = 1e-3f;

// The separator codes drawn in "Wingdings".
bool IsSymbolSeparator(int code)
{
    switch (code) {
    case 'l':
    case 'n':
    case 'o':
    case 's':
    case 't':
    case 'u':
    case 'v':
    case 'w':
    case 'z':
    case 0xA7:
    case 0xB5:
    case 0xC3: return true;
    default: return code >= 0xA9 && code <= 0xB3;
    }
}

bool IsBlockCode(int code)
{
    return (code >= scBlockFirst && code <= scBlockLast) || code == scBlockUnlimited;
}

// The font style bits of an item style.
int StyleBits(std::int32_t itemStyle, int fontStyle)
{
    switch (itemStyle) {
    case isFontStyle: return fontStyle & FontStyle::BoldItalic;
    case isBold: return FontStyle::Bold;
    case isItalic: return FontStyle::Italic;
    case isBoldItalic: return FontStyle::BoldItalic;
    default: return FontStyle::Regular;
    }
}

// The caption of an item for a recording, "auto" expanded.
QString CaptionOf(const TSammelInfo& item, int recording)
{
    if (item.Caption.left(4).compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return GetAufnInfoLabel(item.Code, recording) + item.Caption.mid(4);
    return item.Caption;
}

// What measuring an item for one recording found.
struct TMeasured {
    bool Content = false;
    bool Symbol = false;
    QString Caption; // blank-only captions are none
    bool CaptionAfter = false;
    float CaptionWidth = 0;
    QString Value;
    bool SymbolFace = false;
    float ValueWidth = 0;
    float ValueHeight = 0;
    float DrawWidth = 0; // the width the value is drawn in
    float Width = 0;     // caption plus value
};

// The gap before an item, by the separator of the item drawn before it.
struct TGap {
    float Width = 0;
    QString Text;
    float TextOffset = 0;
    bool Symbol = false;
    int Style = 0;
};

} // namespace

// The fonts and measures of one paint, and the walk of the items into blocks.
class TFeldSammel::TLayout {
public:
    TLayout(const TFeldSammel& field, TGPGraphics& graphics)
        : Field(field), G(graphics), Font(field.GetFont()), Draft(FieldDraftPaint)
    {
        LineHeight = LineHeightOf(G, StyleFont(Font.GetGPStyle()));
        SpaceWidth = MeasureOneLine(G, QStringLiteral(" "), StyleFont(Font.GetGPStyle()), true).Width;
    }

    const TGPFont& StyleFont(int bits) const
    {
        auto& font = FStyles[size_t(bits & 3)];
        if (!font)
            font = CreateFieldFont(Font, bits);
        return *font;
    }
    const TGPFont& SymbolFont(int bits) const
    {
        auto& font = FSymbols[size_t(bits & 3)];
        if (!font)
            font = CreateFieldFont(Font, bits, SymbolFaceName);
        return *font;
    }
    int Style(std::int32_t itemStyle) const { return StyleBits(itemStyle, Font.GetGPStyle()); }

    std::vector<TSammelBlock> Blocks(const TGPRectF& content) const;

    const TFeldSammel& Field;
    TGPGraphics& G;
    const TFontInfo& Font;
    bool Draft;
    float LineHeight = 0;
    float SpaceWidth = 0;

private:
    TMeasured Measure(const TSammelInfo& item, int recording, float lineWidth) const;
    TGap GapAfter(const TSammelInfo& item) const;
    TSammelBlock Block(int recording, const TGPRectF& content, float top) const;

    mutable std::array<std::unique_ptr<TGPFont>, 4> FStyles;
    mutable std::array<std::unique_ptr<TGPFont>, 4> FSymbols;
};

TMeasured TFeldSammel::TLayout::Measure(const TSammelInfo& item, int recording, float lineWidth) const
{
    TMeasured m;
    const TDataID& entry = item.DataID();
    if (!Draft && entry.Symbol) {
        QImage symbol;
        if (GetAufnInfoBitmap(entry.Code, recording, symbol)) {
            m.Content = m.Symbol = true;
            m.ValueWidth = m.ValueHeight = m.DrawWidth = m.Width = LineHeight;
        }
        return m;
    }
    m.Value = Draft ? QStringLiteral("»") + entry.ShortName + QStringLiteral("«")
                    : GetAufnInfoStr(entry.Code, recording, false);
    if (m.Value.isEmpty())
        return m;
    m.Content = true;
    QString caption = CaptionOf(item, recording);
    if (caption.startsWith(QLatin1Char(':'))) {
        caption[0] = QLatin1Char(' ');
        m.CaptionAfter = true;
    }
    if (!caption.trimmed().isEmpty()) {
        m.Caption = caption;
        m.CaptionWidth = MeasureOneLine(G, caption, StyleFont(Style(item.CaptionStyle)), true).Width;
    }
    m.SymbolFace = !Draft && entry.Code == RatingDataCode;
    const int style = Style(item.ValueStyle);
    const TGPFont& font = m.SymbolFace ? SymbolFont(style) : StyleFont(style);
    const QString measured = (m.SymbolFace ? SymbolText(m.Value) : m.Value) + QLatin1Char('_');
    const int code = item.SeparatorCode();
    if (IsBlockCode(code)) {
        const float available = item.MaxWidth > 0 && item.MaxWidth < lineWidth ? float(item.MaxWidth) : lineWidth;
        m.DrawWidth = std::max(available - m.CaptionWidth, 1.0f);
        const int lines = code == scBlockUnlimited ? 0 : code - 0x80;
        const auto format = FieldTextFormat(0);
        format->SetTrimming(TStringTrimming::EllipsisCharacter);
        TGPRectF box{0, 0, 0, 0};
        G.MeasureString(measured, &font, TGPRectF{0, 0, m.DrawWidth, lines * LineHeight}, format.get(), box);
        m.ValueWidth = box.Width;
        m.ValueHeight = box.Height;
    } else {
        m.ValueWidth = MeasureOneLine(G, measured, font).Width;
        if (item.MaxWidth > 0 && m.ValueWidth > item.MaxWidth)
            m.ValueWidth = float(item.MaxWidth);
        m.ValueHeight = LineHeight;
        m.DrawWidth = m.ValueWidth + 2 * SpaceWidth;
    }
    m.Width = m.CaptionWidth + m.ValueWidth;
    return m;
}

TGap TFeldSammel::TLayout::GapAfter(const TSammelInfo& item) const
{
    TGap gap;
    const int code = item.SeparatorCode();
    if (code == scLineBreakIfUsed || code == scLineBreak || code == scFixedWidth || IsBlockCode(code))
        return gap;
    if (code == ' ') {
        gap.Width = SpaceWidth;
        return gap;
    }
    gap.Text = item.Separator;
    gap.Symbol = IsSymbolSeparator(code);
    gap.Style = Style(item.ValueStyle);
    const TGPFont& font = gap.Symbol ? SymbolFont(0) : StyleFont(gap.Style);
    const float text = MeasureOneLine(G, gap.Symbol ? SymbolText(gap.Text) : gap.Text, font, true).Width;
    if (code == ',' || code == ';' || code == ':') {
        gap.Width = text + SpaceWidth;
    } else {
        gap.TextOffset = SpaceWidth;
        gap.Width = text + 2 * SpaceWidth;
    }
    return gap;
}

TSammelBlock TFeldSammel::TLayout::Block(int recording, const TGPRectF& content, float top) const
{
    TSammelBlock block;
    block.Recording = recording;
    block.Rect = TGPRectF{content.X, top, content.Width, 0};
    const float left = content.X;
    const float right = content.X + content.Width;
    const float bottom = content.Y + content.Height;
    if (recording >= MediumData.Count || top + LineHeight > bottom + Slack)
        return block;
    float x = left;
    float y = top;
    // A new line: x back to the left, y down; false when no line fits below any more.
    const auto newLine = [&](float down) {
        x = left;
        y += down;
        return y + LineHeight <= bottom + Slack;
    };
    const TSammelInfo* drawnBefore = nullptr;
    for (int i = 0; i < Field.ItemCount(); ++i) {
        const TSammelInfo& item = Field.Item(i);
        const int code = item.SeparatorCode();
        TMeasured m = Measure(item, recording, content.Width);
        if (m.Content) {
            TGap gap;
            if (code == scFixedWidth) {
                m.ValueWidth = float(std::max(item.MaxWidth, 0));
                m.Width = m.ValueWidth + m.CaptionWidth;
                m.DrawWidth = m.ValueWidth;
            } else if (x <= left + Slack) {
                // At the line start: no gap.
            } else if (IsBlockCode(code)) {
                if (!newLine(LineHeight))
                    break;
            } else if (drawnBefore) {
                gap = GapAfter(*drawnBefore);
            }
            if (x + gap.Width + m.Width > right + Slack) {
                const bool atStart = x <= left + Slack;
                if (!atStart) {
                    if (!newLine(LineHeight))
                        break;
                    gap = TGap();
                }
                // Cut to the rest of the line.
                const float over = x + m.Width - right;
                if (over > 0) {
                    m.ValueWidth = std::max(m.ValueWidth - over, 0.0f);
                    m.Width = m.CaptionWidth + m.ValueWidth;
                }
            }
            const bool isBlock = IsBlockCode(code);
            if (isBlock && y + m.ValueHeight > bottom)
                m.ValueHeight = std::max(bottom - y, 0.0f);

            TSammelPlaced p;
            p.Item = i;
            if (!gap.Text.isEmpty()) {
                p.GapText = gap.Text;
                p.GapPoint = TGPPointF{x + gap.TextOffset, y};
                p.GapSymbol = gap.Symbol;
                p.GapStyle = gap.Style;
            }
            x += gap.Width;
            p.Symbol = m.Symbol;
            p.Caption = m.Caption;
            p.CaptionStyle = Style(item.CaptionStyle);
            p.Value = m.Value;
            p.ValueStyle = Style(item.ValueStyle);
            p.ValueSymbolFace = m.SymbolFace;
            p.Block = isBlock;
            p.Width = m.Width;
            const float valueX = m.CaptionAfter ? x : x + m.CaptionWidth;
            // A value is drawn at most to the end of the line.
            const float drawWidth = isBlock ? m.DrawWidth : std::min(m.ValueWidth + 2 * SpaceWidth, right - valueX);
            p.ValueRect = TGPRectF{valueX, y, std::max(drawWidth, 0.0f), m.ValueHeight};
            p.SymbolRect = TGPRectF{x, y, m.ValueWidth, m.ValueHeight};
            p.CaptionPoint = TGPPointF{m.CaptionAfter ? x + m.ValueWidth : x, y};
            if (code == scFixedWidth)
                p.ValueRect.Width = m.ValueWidth;
            block.Items.push_back(p);
            block.Rect.Height = (isBlock ? y + m.ValueHeight : y + LineHeight) - top;
            x += std::nearbyint(m.Width);
            drawnBefore = &item;
        }
        if (IsBlockCode(code) || code == scLineBreak || (code == scLineBreakIfUsed && x > left + Slack)) {
            // An item without content has no height of its own: a line that holds something
            // still ends below it.
            const float down = m.ValueHeight > 0 ? m.ValueHeight : (x > left + Slack ? LineHeight : 0);
            if (!newLine(down))
                break;
        }
    }
    return block;
}

std::vector<TSammelBlock> TFeldSammel::TLayout::Blocks(const TGPRectF& content) const
{
    std::vector<TSammelBlock> blocks;
    const int shown = Field.ShownRecordings();
    const float bottom = content.Y + content.Height;
    float top = content.Y;
    for (int recording = 0; recording < shown && top < bottom; ++recording) {
        TSammelBlock block = Block(recording, content, top);
        // Recordings without any content take no room.
        if (block.Rect.Height < LineHeight - Slack)
            continue;
        top = block.Rect.Y + block.Rect.Height + Field.Gap + 2 * Field.Margin();
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// --- painting ----------------------------------------------------------------------------------------------

std::vector<TSammelBlock> TFeldSammel::LayoutBlocks(TGPGraphics& graphics, const TGPRectF& content) const
{
    return TLayout(*this, graphics).Blocks(content);
}

void TFeldSammel::Paint(TGPGraphics& graphics)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TFeldBasis::Paint(graphics);
    if (const float angle = GetDisplayAngle(); angle != 0)
        graphics.RotateTransform(-angle);
    const TGPRectF field = PaintRect();
    TGPRectF content = field;
    GetContentRect(content);
    const TLayout layout(*this, graphics);
    FLastLineHeight = layout.LineHeight;
    FLastSpaceWidth = layout.SpaceWidth;
    const bool draft = layout.Draft;
    if (!draft && FillMode == smFieldRect)
        FFill->FillRect(graphics, field);
    std::vector<TSammelBlock> blocks;
    if (ShownRecordings() > 0) {
        blocks = layout.Blocks(content);
        if (!draft)
            PaintFramesAndFills(graphics, blocks, field);
    }
    if (!draft && FrameMode == smFieldRect) {
        SetSharedPenARGB(FrameColor, TDashStyle::Solid, FrameWidth);
        graphics.DrawRectangle(SharedPen, field);
    }
    DrawBlocks(graphics, layout, blocks, content);
    FLastBlocks = std::move(blocks);
}

void TFeldSammel::PaintFramesAndFills(TGPGraphics& graphics, const std::vector<TSammelBlock>& blocks,
                                      const TGPRectF& field) const
{
    const float margin = Margin();
    const auto around = [&](const TSammelBlock& block) { return InflatedRectF(block.Rect, margin, margin); };
    const auto frame = [&](const TGPRectF& rect) {
        SetSharedPenARGB(FrameColor, TDashStyle::Solid, FrameWidth);
        graphics.DrawRectangle(SharedPen, rect);
    };
    if (FillMode == smEachBlock && !FillEachBlock && !blocks.empty()) {
        TGPGraphicsPath path(TFillMode::Winding);
        for (const TSammelBlock& block : blocks)
            path.AddRectangle(around(block));
        TGPRectF bounds;
        path.GetBounds(bounds);
        FFill->FillPath(graphics, bounds, path);
    }
    if (FrameMode != smEachBlock && FrameMode != smWholeText && FillMode != smEachBlock && FillMode != smWholeText)
        return;
    for (const TSammelBlock& block : blocks) {
        if (FillMode == smEachBlock && FillEachBlock)
            FFill->FillRect(graphics, around(block));
        if (FrameMode == smEachBlock)
            frame(around(block));
    }
    if (blocks.empty())
        return;
    const TSammelBlock& last = blocks.back();
    const TGPRectF text{field.X, field.Y, field.Width, last.Rect.Y + last.Rect.Height + margin - field.Y};
    if (FillMode == smWholeText)
        FFill->FillRect(graphics, text);
    if (FrameMode == smWholeText)
        frame(text);
    if (FrameMode == smEachBlock && FillMode == smWholeText)
        for (const TSammelBlock& block : blocks)
            frame(around(block));
}

void TFeldSammel::DrawBlocks(TGPGraphics& graphics, const TLayout& layout, const std::vector<TSammelBlock>& blocks,
                             const TGPRectF& content) const
{
    const TGPSolidBrush brush(layout.Font.Color);
    const auto lineFormat = FieldTextFormat(StringFormatFlags::NoWrap | StringFormatFlags::MeasureTrailingSpaces);
    const auto valueFormat = FieldTextFormat(StringFormatFlags::NoWrap);
    valueFormat->SetTrimming(TStringTrimming::EllipsisCharacter);
    const auto blockFormat = FieldTextFormat(0);
    blockFormat->SetTrimming(TStringTrimming::EllipsisCharacter);
    for (size_t b = 0; b < blocks.size(); ++b) {
        const TSammelBlock& block = blocks[b];
        for (const TSammelPlaced& p : block.Items) {
            if (!p.GapText.isEmpty()) {
                const TGPFont& font = p.GapSymbol ? layout.SymbolFont(0) : layout.StyleFont(p.GapStyle);
                graphics.DrawString(p.GapSymbol ? SymbolText(p.GapText) : p.GapText, &font, p.GapPoint,
                                    lineFormat.get(), &brush);
            }
            if (p.Symbol) {
                QImage symbol;
                if (GetAufnInfoBitmap(Item(p.Item).Code, block.Recording, symbol))
                    DrawOptionSymbol(graphics, symbol, p.SymbolRect);
                continue;
            }
            if (!p.Caption.isEmpty())
                graphics.DrawString(p.Caption, &layout.StyleFont(p.CaptionStyle), p.CaptionPoint, lineFormat.get(),
                                    &brush);
            const TGPFont& font = p.ValueSymbolFace ? layout.SymbolFont(p.ValueStyle) : layout.StyleFont(p.ValueStyle);
            graphics.DrawString(p.ValueSymbolFace ? SymbolText(p.Value) : p.Value, &font, p.ValueRect,
                                p.Block ? blockFormat.get() : valueFormat.get(), &brush);
        }
        if (SeparatorLine && b + 1 < blocks.size()) {
            const float length = content.Width * LineLength;
            const float x = LineAlignment == 0 ? content.X
                : LineAlignment == 2           ? content.X + content.Width - length
                                               : content.X + (content.Width - length) / 2;
            const float y = block.Rect.Y + block.Rect.Height + Margin() + Gap / 2;
            SetSharedPenARGB(LineColor, TDashStyle(std::min<int>(LineDashStyle, int(TDashStyle::DashDotDot))),
                             LineWidth);
            graphics.DrawLine(SharedPen, x, y, x + length, y);
        }
    }
}
