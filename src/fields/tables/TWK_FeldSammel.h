#pragma once
// TFeldSammel, the collection field (type 3, file tag 0xFF02, "Sammelfeld"): for every
// recording of the current cassette (datasources/TWK_Daten.h) one block of text in which the
// chosen data items flow like words, each with an optional caption, a separator and optional
// line breaks. Blocks follow each other downwards, a gap apart, optionally with a separator
// line between them; each block, the whole text or the field can be framed and filled.
//
// Items. An item names its data by catalogue code (datasources/TWK_Zentral.h); the code is kept
// as stored and looked up where it is used, so that a code the catalogue lacks keeps its item,
// which then shows "<? Daten-Quelle ?>". Its separator's first character, as a Windows-1252
// byte, is the separator code (0 for an empty separator):
//   0x81-0x89  a block of at most 1 to 9 lines, on lines of its own;  0xB4  the same, unlimited;
//   0xB6  a new line follows when the line holds anything;  0xEA  a new line always follows;
//   0xDC  a fixed width (maximum width plus caption), no gap before it or after it;
//   blank  one blank after it;  "," ";" ":"  the separator and a blank after it;
//   any other  a blank, the separator and a blank; drawn in "Wingdings" for the codes "l" "n"
//   "o" "s" "t" "u" "v" "w" "z" 0xA7 0xA9-0xB3 0xB5 0xC3, else in the item's value font.
// A caption beginning with "auto" (any case) becomes the data item's own caption followed by the
// rest after "auto"; a caption beginning with ":" stands after the value, its ":" a blank.
//
// Painting. The content is the field rectangle shrunk by the inner margin; block frames and
// fills stand out from the blocks by the margin, and a block starts the gap plus twice the
// margin below the one before. Blocks without content take no room. Frame and fill modes: 0
// none, 1 each block (the fill alone per block or, with "fill each block" off, over all blocks
// as one shape), 2 the whole text (the field's width, down to the last block), 3 the field
// rectangle. In the draft view values show as "»short name«", without fills and frames. The
// text reaches printers as text.
//
// Record (after the tag and the common field record): Boolean use area font, Integer
// recording limit, Float gap, Boolean separator line, Float line width, Float line length,
// 64-bit Integer line colour, Integer dash style, Integer line alignment, Integer frame mode,
// Float frame width, 64-bit Integer frame colour, Integer fill mode, the fill record, Boolean
// fill each block, Float inner margin, the font record, Integer item count and the items (Integer
// code, Integer value style, String caption, Integer caption style, String separator, Integer
// maximum width). Layouts of major version 16 and below keep lengths and colours as Integers, a
// solid fill colour (with its alpha from major version 10), and the older font record; below
// major 9 the separator line's six values are missing and two Integers follow the margin, with
// four more up to major 2. The item count is checked against the rest of the stream.
#include "document/FeldBasis.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TFillInfo;
class TFontInfo;
class TGPFont;
struct TDataID;

// Separator codes.
enum : int {
    scBlockFirst = 0x81, // 0x81 to 0x89: blocks of 1 to 9 lines
    scBlockLast = 0x89,
    scBlockUnlimited = 0xB4,
    scLineBreakIfUsed = 0xB6,
    scLineBreak = 0xEA,
    scFixedWidth = 0xDC,
};

// Frame and fill modes.
enum : std::uint8_t { smNone = 0, smEachBlock = 1, smWholeText = 2, smFieldRect = 3 };

// Value and caption styles of items.
enum : std::int32_t { isFontStyle = 0, isRegular = 1, isBold = 2, isItalic = 3, isBoldItalic = 4 };

struct TSammelInfo {
    std::int32_t Code = 0;       // the data item's catalogue code as stored
    std::int32_t ValueStyle = 0; // isFontStyle ... isBoldItalic, any other value regular
    QString Caption;
    std::int32_t CaptionStyle = 0;
    QString Separator;
    std::int32_t MaxWidth = 0; // 0 automatic, else the value is cut to it

    // The catalogue entry of the code (the "Keine Daten-Quelle!" entry for an unknown one).
    const TDataID& DataID() const;
    // The first character of the separator as a Windows-1252 byte; 0 for an empty separator
    // and for a character that has no byte there.
    int SeparatorCode() const;
    bool IsBlock() const;
};

// One item as one layout pass placed it in a block.
struct TSammelPlaced {
    int Item = 0;           // index in the field's items
    QString GapText;        // the separator drawn before the item (the one of the item before)
    TGPPointF GapPoint;     // where it starts
    bool GapSymbol = false; // drawn in "Wingdings"
    int GapStyle = 0;       // else in the font of this style
    bool Symbol = false;    // the recording's option symbol in SymbolRect, no text
    TGPRectF SymbolRect;
    QString Caption; // after "auto" expansion, with a leading ":" turned into a blank
    TGPPointF CaptionPoint;
    int CaptionStyle = 0;
    QString Value;
    TGPRectF ValueRect; // the rectangle the value is drawn into
    int ValueStyle = 0;
    bool ValueSymbolFace = false; // the rating in "Wingdings"
    bool Block = false;           // laid out on several lines with the line limit
    float Width = 0;              // caption plus value, after cutting
};

// The blocks of one layout pass, each for one recording.
struct TSammelBlock {
    int Recording = 0;
    TGPRectF Rect; // content left and width; from the first line to the bottom of the last item
    std::vector<TSammelPlaced> Items;
};

class TFeldSammel : public TFeldBasis {
public:
    // A new field at the sheet point: items none, the own font a copy of the area's, inner
    // margin 10, the defaults of the settings below.
    TFeldSammel(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldSammel() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    // --- overrides ---------------------------------------------------------------------------------
    QString GetTypeName() const override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    QString GetContentText() const override { return QString(); }
    bool UsesData() const override { return true; }
    void Paint(TGPGraphics& graphics) override;
    // The blocks run on below the field as their texts need.
    TGPRectF PaintReach() override { return UnboundedReach(); }
    // Marks the fill's structure used.
    void PrepareSave() override;
    void Assign(const TFeldBasis& source) override;

    // --- items ---------------------------------------------------------------------------------------
    // Appends an item of the entry and returns it; a null entry adds nothing and gives null.
    TSammelInfo* AddItem(const TDataID* dataID, std::int32_t valueStyle, const QString& caption,
                         std::int32_t captionStyle, const QString& separator, std::int32_t maxWidth);
    void ClearItems();
    int ItemCount() const { return int(FItems.size()); }
    TSammelInfo& Item(int index) const { return *FItems.at(size_t(index)); }

    // --- settings ------------------------------------------------------------------------------------
    // The area's font while UseAreaFont is on (and the field has an area), else the own font.
    const TFontInfo& GetFont() const;
    TFontInfo& OwnFont() const { return *FFont; }
    TFillInfo& Fill() const { return *FFill; }
    float InnerMargin() const { return Margin(); }
    void SetInnerMargin(float margin) { SetMargin(margin); }

    bool UseAreaFont = true;
    std::int32_t RecordingLimit = 0; // only the first n recordings; 0 all
    float Gap = 100;                 // between the frames of two blocks
    std::uint8_t FrameMode = smNone;
    float FrameWidth = 5;
    ARGB FrameColor = 0xFFFF0000;
    std::uint8_t FillMode = smNone;
    bool FillEachBlock = true; // fill mode 1: each block by itself, else all blocks as one shape
    bool SeparatorLine = false;
    float LineWidth = 1;
    float LineLength = 0.8f; // of the content width
    ARGB LineColor = 0xFFFF0000;
    std::uint8_t LineDashStyle = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    std::uint8_t LineAlignment = 1; // 0 left, 1 centred, 2 right

    // The recordings shown: the recording count, or the limit when that is above 0 and smaller.
    int ShownRecordings() const;

    // --- layout ----------------------------------------------------------------------------------------
    // Lays the blocks of the shown recordings out into the content rectangle (field
    // coordinates), measuring on the graphics, as every paint does.
    std::vector<TSammelBlock> LayoutBlocks(TGPGraphics& graphics, const TGPRectF& content) const;
    // The blocks, line height and blank width of the last paint.
    const std::vector<TSammelBlock>& LastBlocks() const { return FLastBlocks; }
    float LastLineHeight() const { return FLastLineHeight; }
    float LastSpaceWidth() const { return FLastSpaceWidth; }

private:
    class TLayout;
    void ReadOldRecord(TReader& reader);
    void ReadItems(TReader& reader);
    void DrawBlocks(TGPGraphics& graphics, const TLayout& layout, const std::vector<TSammelBlock>& blocks,
                    const TGPRectF& content) const;
    void PaintFramesAndFills(TGPGraphics& graphics, const std::vector<TSammelBlock>& blocks,
                             const TGPRectF& field) const;

    std::vector<std::unique_ptr<TSammelInfo>> FItems;
    std::unique_ptr<TFontInfo> FFont;
    std::unique_ptr<TFillInfo> FFill;
    std::vector<TSammelBlock> FLastBlocks;
    float FLastLineHeight = 0;
    float FLastSpaceWidth = 0;
};
