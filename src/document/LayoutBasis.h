#pragma once
// The sheet of a document with its pages and label areas: TLayoutBasis (the sheet base, from
// which the document's sheet TLayoutBlatt derives), TLayoutSeite (a page) and TLayoutBereich (a
// label area, the coordinate space of the fields placed on it).
//
// A sheet owns its pages; a page owns up to two areas, index 0 for the single label or label
// kind 1 and index 1 for label kind 2. Fields refer to their area and are measured from the top
// left of its working rectangle, in tenths of a millimetre. Sheet, pages and areas each carry a
// fill and a font; pages and areas can use the font of the level above. An area has four inner
// margins, drawn as marks, to which fields can be anchored; the sheet's own margins are taken
// off an area's usable rectangle on the edges flagged in the area while they are switched on.
//
// Records: the sheet base record (after the sheet's own data) holds the page records, each page
// record its area records. Reading fills the existing pages and areas and creates none; it
// branches on the versions being read (base/Zentral.h) and understands every older layout. A
// sheet is read as a whole or not at all: the record is read into a scratch copy that replaces
// the sheet's values only when everything was read, so a damaged record leaves the sheet as it
// was, and ReadFromReader answers False with the stream's message in LastReadError. Lengths that
// are not numbers or beyond 100 m are refused as damaged.
#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TFillInfo;
class TFontInfo;
class TGPGraphics;
class TLayoutBasis;
class TLayoutSeite;
class TReader;
class TStrings;
class TWriter;

// Edges of an area on which the sheet margins apply.
enum : std::uint8_t { edgeLeft = 1, edgeTop = 2, edgeRight = 4, edgeBottom = 8 };

// A length read from a record: raises the stream's "invalid value" error when it is not a number
// or lies beyond 100 m either way.
float CheckedRecordLength(double value);

class TLayoutBereich {
public:
    // Fill and font made, area defaults applied; size 0 until SetSize.
    TLayoutBereich(int index, const QString& name, int iconIndex, TLayoutSeite* page);
    ~TLayoutBereich();
    TLayoutBereich(const TLayoutBereich&) = delete;
    TLayoutBereich& operator=(const TLayoutBereich&) = delete;

    int Index() const { return FIndex; }
    TLayoutSeite* Page() const { return FPage; }
    // The sheet of the page, or none.
    TLayoutBasis* Sheet() const;

    float GetWidth() const { return FWidth; }
    float GetHeight() const { return FHeight; }
    const TGPRectF& BaseRect() const { return FBaseRect; }
    const TGPRectF& WorkRect() const { return FWorkRect; }

    // The usable rectangle: the working rectangle minus the sheet margins on the flagged edges
    // (while the sheet's margins are on) minus the area's four margins.
    TGPRectF GetPrintRect() const;
    // Takes the sheet margins off the rectangle on the flagged edges (nothing while the sheet's
    // margins are off); mirrored swaps left with right and top with bottom.
    void SubtractSheetMargins(TGPRectF& rect, bool mirrored) const;

    TFillInfo& Fill() const { return *FFill; }
    // Replaces the fill object; nothing for none.
    void SetFill(std::unique_ptr<TFillInfo> fill);
    TFontInfo& OwnFont() const { return *FFont; }
    // Its own font, or the page's effective font while UseSheetFont is on.
    const TFontInfo& GetFont() const;
    // The page's effective font (its own font without a page).
    const TFontInfo& GetPageFont() const;

    void PaintFill(TGPGraphics& graphics) const;
    void PaintFillInto(TGPGraphics& graphics, const TGPRectF& rect) const;
    // The inner margin marks: red dashed lines of width 0.01 at each margin above 0, inside the
    // working rectangle (moved by the offsets when asked, the sheet margins taken off).
    void DrawMarginMarks(TGPGraphics& graphics, bool withOffset, bool mirrored) const;

    // Area defaults, then the size (exchanged when rotated), margins left and right := marginX,
    // top and bottom := marginY (exchanged when rotated), both rectangles (0, 0, w, h). Answers
    // the size set.
    void SetSize(bool rotated, float marginX, float marginY, float width, float height, float& outWidth,
                 float& outHeight);
    // Only the size (exchanged when rotated) and both rectangles; fill, font and margins stay.
    void SetSizeKeep(bool rotated, float width, float height);
    void ResetRect() { FWorkRect = FBaseRect; }
    void ApplyOffset();
    // The working rectangle for the painting of one label (a label grown by the bleed, in the
    // label's own coordinates); ResetRect puts the base rectangle back.
    void SetWorkRect(const TGPRectF& rect) { FWorkRect = rect; }
    void PrepareFillForSave();
    // Fill off with a horizontal gradient from blue to cyan, "Arial" 10 points black, the sheet
    // font used, all four margins 100.
    void SetAreaDefaults();

    // Copies everything but the index and the page.
    void Assign(const TLayoutBereich& source);

    // The area record of the current layout (minor version 13 on).
    void WriteToWriter(TWriter& writer) const;
    // By the minor version being read: the current record, the record of minor versions 3 to 12,
    // or the oldest one (2 and earlier).
    void ReadFromReader(TReader& reader);
    void ReadOldRecord(TReader& reader);

    QString Name;
    float OffsetX = 0;
    float OffsetY = 0;
    bool AreaFlag1 = false;
    bool AreaFlag2 = false;
    float MarginLeft = 100;
    float MarginRight = 100;
    float MarginTop = 100;
    float MarginBottom = 100;
    std::uint8_t EdgeFlags = 0; // edgeLeft | edgeTop | edgeRight | edgeBottom; not stored
    bool UseSheetFont = true;
    int IconIndex = 0;

private:
    friend class TLayoutSeite;
    void SetRects(float width, float height);
    void ReadRecord3To12(TReader& reader);
    void ReadRecordOldest(TReader& reader);

    int FIndex;
    TLayoutSeite* FPage;
    float FWidth = 0;
    float FHeight = 0;
    TGPRectF FBaseRect;
    TGPRectF FWorkRect;
    std::unique_ptr<TFillInfo> FFill;
    std::unique_ptr<TFontInfo> FFont;
};

class TLayoutSeite {
public:
    // Fill, font and use sheet font made; with areas, areas 0 and 1 are created unnamed.
    TLayoutSeite(TLayoutBasis* sheet, bool withAreas, const QString& name, int index);
    ~TLayoutSeite();
    TLayoutSeite(const TLayoutSeite&) = delete;
    TLayoutSeite& operator=(const TLayoutSeite&) = delete;

    TLayoutBasis* Sheet() const { return FSheet; }
    int Index() const { return FIndex; }
    float GetWidth() const;
    float GetHeight() const;
    // The sheet font while UseSheetFont is on, else its own.
    const TFontInfo& GetFont() const;
    const TFontInfo& GetSheetFont() const;

    TLayoutBereich* Area(int index) const;
    // Puts an area into slot 0 or 1, freeing the one there; none empties the slot.
    void SetArea(int index, std::unique_ptr<TLayoutBereich> area);
    // Creates the area of the slot when it is empty; answers the slot's area.
    TLayoutBereich* EnsureArea(int index, const QString& name, int iconIndex);

    TFillInfo& Fill() const { return *FFill; }
    TFontInfo& OwnFont() const { return *FFont; }

    // Copies the fill, the font, UseSheetFont and the page rectangle.
    void Assign(const TLayoutSeite& source);
    // Clears the list and adds the name of each existing area with the area as its object.
    void ListBereiche(TStrings& strings) const;
    // Unless the draft view applies: the page fill into the page rectangle, then each area's fill.
    void PaintBackground(TGPGraphics& graphics) const;
    void FillRect(TGPGraphics& graphics, const TGPRectF& rect) const;
    // While the page fill is on and the draft view does not apply: the page fill over the page
    // rectangle, with the origin moved back by the label's offset and clipped to the label's
    // rectangle (given after that move).
    void PaintFillAt(TGPGraphics& graphics, float offsetX, float offsetY, const TGPRectF& clipRect) const;
    // Fill off with a gradient of kind 3 from blue to cyan, the sheet font used, the own font
    // "Arial" 10 points black; each existing area gets the area defaults.
    void SetPageDefaults();

    // Fill record, font record, Boolean use sheet font, the record of area 0 and of area 1, each
    // only when that area exists.
    void WriteToWriter(TWriter& writer) const;
    void ReadFromReader(TReader& reader);

    QString Name;
    bool UseSheetFont = true;
    TGPRectF PageRect; // set by the views that paint pages

private:
    TLayoutBasis* FSheet;
    int FIndex;
    std::unique_ptr<TFillInfo> FFill;
    std::unique_ptr<TFontInfo> FFont;
    std::array<std::unique_ptr<TLayoutBereich>, 2> FAreas;
};

class TLayoutBasis {
public:
    // Font made, SetDefaults applied; no pages.
    TLayoutBasis();
    virtual ~TLayoutBasis();
    TLayoutBasis(const TLayoutBasis&) = delete;
    TLayoutBasis& operator=(const TLayoutBasis&) = delete;

    // When b differs from byte 1, byte 1 and byte 2 both become b.
    virtual void SetByteSettings(std::uint8_t b);
    // Reads the record when the minor version being read is above 2 (nothing for older ones).
    // False when the record could not be read: the sheet is then unchanged, LastReadError holds
    // the message, and the caller must stop reading the document.
    [[nodiscard]] virtual bool ReadFromReader(TReader& reader);
    virtual void ListBereiche(TStrings& strings) const;
    // The area of that page and slot, or none.
    virtual TLayoutBereich* GetArea(int pageIndex, int areaIndex) const;
    // The area that holds the fields of a label kind of old documents; none in the base.
    virtual TLayoutBereich* GetAreaForKind(int kind) const;
    // The sheet font reset, sheet margins off with 50 on each side, settings A, B and C on,
    // colour 0xFFC0C0C0, printer name the current printer's, byte 1 := 0.
    virtual void SetDefaults();
    // Every page gets its defaults.
    virtual void ResetPageFills();

    void WriteToWriter(TWriter& writer) const { WriteData(writer); }
    // Every page's and area's fill marks the structures it uses, so that the document stores them.
    void PrepareFillsForSave();

    int PageCount() const { return int(FPages.size()); }
    TLayoutSeite* Page(int index) const;
    TLayoutSeite* AddPage(const QString& name, bool withAreas);

    TFontInfo& Font() const { return *FFont; }

    float Width = 0;
    float Height = 0;
    bool SheetMarginsOn = false;
    float SheetMarginLeft = 50;
    float SheetMarginRight = 50;
    float SheetMarginTop = 50;
    float SheetMarginBottom = 50;
    bool SettingA = true;
    bool SettingB = true;
    bool SettingC = true;
    std::uint8_t Byte1 = 0;
    std::uint8_t Byte2 = 0;
    ARGB Colour = 0xFFC0C0C0;
    QString BasePrinterName;

    // The message of the last failed ReadFromReader; empty after a successful one.
    QString LastReadError;

protected:
    // The whole record of the class: here the sheet base record.
    virtual void WriteData(TWriter& writer) const;
    virtual void ReadData(TReader& reader);
    // A copy of this sheet (values, pages and areas) that a record is read into.
    virtual std::unique_ptr<TLayoutBasis> CreateScratch() const;
    // Takes the values of a scratch copy that was read completely.
    virtual void CommitRead(TLayoutBasis& scratch);
    // A scratch copy whose read failed is dropped.
    virtual void DiscardRead(TLayoutBasis& scratch) {}

    void WriteBaseRecord(TWriter& writer) const;
    void ReadBaseRecord(TReader& reader);
    // Values, pages and areas of the source; pages and areas are created or freed to match it,
    // the ones present in both keep their identity.
    void AssignBase(const TLayoutBasis& source);

private:
    void ReadOldBaseRecord(TReader& reader);

    std::unique_ptr<TFontInfo> FFont;
    std::vector<std::unique_ptr<TLayoutSeite>> FPages;
};
