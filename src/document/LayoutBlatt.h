#pragma once
// The document's sheet TLayoutBlatt: the label sheet format chosen from the catalogue, the print
// settings (rotation, last-row rule, print kind, copies, print date, printer, cut marks and
// lines, bleed), the four print counters A to D, and through its base (document/LayoutBasis.h)
// the sheet font, the sheet margins and the page with its one or two label areas.
//
// Its record is the sheet's own data (with its own version, 4), the sheet base record and, last,
// the settings record of the serial-print data source. The data source belongs to a higher layer
// and is reached through TSheetDataSource; the printer through TSheetPrinter (the printer unit
// installs SheetPrinterProc). Reading is all or nothing (see TLayoutBasis): a sheet format read
// from a document that the catalogue lacks is added to the user catalogue only when the whole
// record was read. Counts that drive loops are bounded on reading: copies 1 to 1000, the label
// grid by the sheet format's own limits.
//
// There is one sheet for the whole run; its owner (the main window) installs it with
// SetLayoutBlatt, and field records find their areas through GetLayoutBlatt.
#include "document/LayoutBasis.h"

#include <QDate>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TEtikettenBlatt;
class TMyGraphics;
class TSheetPrinter;

// The settings record of the serial-print data source, the last part of the sheet record. The
// data source unit implements it and installs it in SheetDataSource at its start.
class TSheetDataSource {
public:
    virtual ~TSheetDataSource() = default;
    virtual void WriteToWriter(TWriter& writer) const = 0;
    // Reads the record into a pending copy: the settings in use change only by CommitRead. A
    // damaged record raises the stream's read error.
    virtual void ReadFromReader(TReader& reader) = 0;
    // The pending copy becomes the settings in use, or is dropped.
    virtual void CommitRead() = 0;
    virtual void DiscardRead() = 0;
};

// The data source of the program. Without one the sheet writes the record of "no data source"
// (the Integer 0) and refuses any other record on reading.
extern TSheetDataSource* SheetDataSource;

// The printer object for the last-row rule (its unprintable bottom margin and paper height, in
// tenths of a millimetre); none when no printer is installed. Set by the printer unit.
extern TSheetPrinter* (*SheetPrinterProc)();

// On while the layout preview of a document is painted.
extern bool PreviewDrawing;

// Print kinds.
enum : int { pkGleicheInhalte = 0, pkSeriendruck = 1, pkVideoEtiketten = 2 };
// Print date modes: now, now plus the offsets, the fixed date.
enum : int { pdJetzt = 0, pdVersatz = 1, pdFest = 2 };

constexpr std::int32_t CounterNoEnd = 2147483647;
constexpr int MaxCopies = 1000;

struct TLayoutCounter {
    std::int32_t Start = 1;
    std::int32_t End = CounterNoEnd;
    std::int32_t Step = 0;
    std::int32_t Value = 1;
    bool Keep = true;
    friend bool operator==(const TLayoutCounter&, const TLayoutCounter&) = default;
};

class TLayoutBlatt : public TLayoutBasis {
public:
    // The defaults of the sheet base and of the sheet, one page "Etikettenblatt" without areas.
    TLayoutBlatt();
    ~TLayoutBlatt() override;

    // Adds each existing area of the first page (name, area).
    void ListBereiche(TStrings& strings) const override;
    // Area 1 of the first page for kind 2, area 0 for every other kind.
    TLayoutBereich* GetAreaForKind(int kind) const override;
    // Base defaults; the default sheet format, not rotated, last-row rule on with 15 percent,
    // counters started at 1, one copy, fixed date now, the current printer, cut line 0.5 wide
    // in 0xFF808080.
    void SetDefaults() override;

    // The sheet format: a catalogue entry, or the default format. The catalogue keeps it alive.
    const TEtikettenBlatt& Format() const;
    void SetFormat(const TEtikettenBlatt* format);

    int32_t GetCounterStart(int i) const { return Counters.at(size_t(i)).Start; }
    int32_t GetCounterEnd(int i) const { return Counters.at(size_t(i)).End; }
    int32_t GetCounterStep(int i) const { return Counters.at(size_t(i)).Step; }
    int32_t GetCounterValue(int i) const { return Counters.at(size_t(i)).Value; }
    bool GetCounterKeep(int i) const { return Counters.at(size_t(i)).Keep; }
    void SetCounterStart(int i, int32_t v) { Counters.at(size_t(i)).Start = v; }
    void SetCounterEnd(int i, int32_t v) { Counters.at(size_t(i)).End = v; }
    void SetCounterStep(int i, int32_t v) { Counters.at(size_t(i)).Step = v; }
    void SetCounterValue(int i, int32_t v) { Counters.at(size_t(i)).Value = v; }
    void SetCounterKeep(int i, bool v) { Counters.at(size_t(i)).Keep = v; }

    // Area i of the first page (none when absent).
    TLayoutBereich* GetBereich(int i) const { return GetArea(0, i); }
    TLayoutBereich* GetFirstBereich() const { return GetBereich(0); }
    TLayoutBereich* GetSecondBereich() const { return GetBereich(1); }
    void SetBereich(int i, std::unique_ptr<TLayoutBereich> area);
    // Clears the list; area 0 with its name, area 1 when the format has two label kinds, then
    // "Komplettes Blatt" without an object.
    void FillBereichList(TStrings& strings) const;

    // The orientation on screen: the format's landscape flag exclusive-or rotated.
    bool IsLandscape() const;
    // The orientation for the printer: rotated for continuous paper or a portrait format, not
    // rotated for a landscape format.
    bool PrintLandscape() const;
    // The print date as a date-time value: the fixed date, now plus the offsets, or now.
    double GetPrintDate() const;
    // Copies the counters into the print counters of the AutoText placeholders; a counter whose
    // value already lies beyond its end (in the direction of its step) starts at its start.
    void InitCounters() const;
    // Creates, sizes or frees the areas from the sheet format: with reset they get the area
    // defaults, margins 3 mm and the label size; without, only the size.
    void UpdateBereiche(bool reset);
    // Counts the labels of each kind that lie in the printable area.
    void CountLabels();
    int UsableCount1() const { return FUsableCount1; }
    int UsableCount2() const { return FUsableCount2; }
    // The kind 1 count, or the smaller of the two when a kind 2 count was computed.
    int GetUsableLabelCount() const;
    // The last-row rule for a label's rectangle on the unturned sheet (as the format places it):
    // false when the part of the label below the printer's printable area is the last-row
    // percentage of its height or more. On a turned sheet the label's right edge lies towards
    // the bottom of the page the printer gets (the first column runs along its top), and its
    // width is its height there.
    bool LabelInPrintArea(const TGPRectF& label) const;

    // Draws the first label through the painter onto a picture of half the first area's size in
    // tenths of a millimetre (as pixels) and writes Boolean True and the picture as PNG in a
    // binary block. The picture is a thumbnail for the open dialog, painted at every save: one
    // longer than PreviewLongestSide pixels is drawn smaller, to that length.
    using TLabelPainter = std::function<void(TMyGraphics& graphics)>;
    static constexpr int PreviewLongestSide = 400;
    void WriteLayoutPreview(TWriter& writer, const TLabelPainter& painter) const;

    bool Rotated = false;
    bool LastRowRule = true;
    float LastRowPercent = 15;
    float Bleed = 0;
    std::array<TLayoutCounter, 4> Counters;
    std::int32_t Copies = 1;
    std::int32_t DateMode = pdJetzt;
    std::int32_t OffsetDays = 0;
    std::int32_t OffsetWeeks = 0;
    std::int32_t OffsetMonths = 0;
    std::int32_t OffsetYears = 0;
    double FixedDate = 0;
    std::int32_t PrintKind = pkGleicheInhalte;
    QString PrinterName;
    bool CutMarks = false;
    bool CutLines = false;
    float CutLineWidth = 0.5f;
    ARGB CutLineColor = 0xFF808080;

protected:
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;
    std::unique_ptr<TLayoutBasis> CreateScratch() const override;
    void CommitRead(TLayoutBasis& scratch) override;
    void DiscardRead(TLayoutBasis& scratch) override;

private:
    void AssignSheet(const TLayoutBlatt& source);
    void ReadSheetSettings(TReader& reader, int major);
    void SizeArea(int index, const QString& name, float width, float height, bool reset);

    const TEtikettenBlatt* FFormat = nullptr;
    std::unique_ptr<TEtikettenBlatt> FReadFormat; // the format of a record being read
    bool FDataSourcePending = false;
    int FUsableCount1 = 0;
    int FUsableCount2 = 0;
};

// The print date of the offsets: days, then weeks, months and years added to the day, with
// calendar arithmetic (the 31st plus a month is the last day of a shorter month); an invalid
// date when the result leaves the years 1 to 9999.
QDate OffsetPrintDate(const QDate& day, int days, int weeks, int months, int years);

// The one sheet of the program (none until its owner installs it).
TLayoutBlatt* GetLayoutBlatt();
void SetLayoutBlatt(TLayoutBlatt* sheet);
