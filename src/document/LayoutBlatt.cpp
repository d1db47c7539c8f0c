/*
 * Keeps the settings of a label sheet, derives its label areas from the chosen format, works out
 * which labels the printer can take, and stores and loads all of it as a document record. After a
 * change of format or rotation, UpdateBereiche resizes the areas and CountLabels renews the counts
 * that GetUsableLabelCount returns. Loading works on a scratch copy: CreateScratch makes it,
 * ReadData fills it, and CommitRead takes it over or DiscardRead drops it. The format is held by
 * pointer, and data source and printer are reached through global hooks that may be null.
 */
#include "document/LayoutBlatt.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/SheetWalk.h"
#include "drawing/GPImages.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/QuickPng.h"
#include "platform/vcl/Classes.h"
#include "text/AutoText.h"

#include <QDate>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

// While this is null a sheet record ends in the integer 0, and reading refuses a record that has
// anything else there.
TSheetDataSource* SheetDataSource = nullptr;
// Without this hook, or when it answers null, LabelInPrintArea accepts every label.
TSheetPrinter* (*SheetPrinterProc)() = nullptr;
bool PreviewDrawing = false;

namespace {

TLayoutBlatt* TheSheet = nullptr;

QString CurrentPrinterName()
{
    return SelectedPrinterNameProc ? SelectedPrinterNameProc() : QString();
}

double Today()
{
    // The whole part of the value is the day and the fraction the time, so 45000.75 becomes 45000.
    return std::floor(AutoTextNow());
}

// Sets the version of the sheet-format record being read and puts the previous one back.
class TFormatVersionScope {
public:
    // The format's reader takes its version from the global SheetFormatVersion; restoring it in
    // the destructor keeps the old value in place even when the read throws.
    explicit TFormatVersionScope(int version) : FPrevious(SheetFormatVersion) { SheetFormatVersion = version; }
    ~TFormatVersionScope() { SheetFormatVersion = FPrevious; }
    TFormatVersionScope(const TFormatVersionScope&) = delete;
    TFormatVersionScope& operator=(const TFormatVersionScope&) = delete;

private:
    int FPrevious;
};

constexpr int PreviewPngLevel = 1;

// Qt's raster engine hands every fill of many spans to its thread pool, in pieces; for the
// thousands of small fills of a label's fields, waking the pool costs far more than the fills
// themselves. While this lives the pool runs one thread, so that a fill wakes one helper.
class TSerialFills {
public:
    TSerialFills() : FPrevious(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    ~TSerialFills() { QThreadPool::globalInstance()->setMaxThreadCount(FPrevious); }
    TSerialFills(const TSerialFills&) = delete;
    TSerialFills& operator=(const TSerialFills&) = delete;

private:
    int FPrevious;
};

} // namespace

TLayoutBlatt* GetLayoutBlatt()
{
    return TheSheet;
}
void SetLayoutBlatt(TLayoutBlatt* sheet)
{
    // Only the pointer is kept; the caller still owns the sheet and has to set another one, or
    // null, before destroying it.
    TheSheet = sheet;
}

TLayoutBlatt::TLayoutBlatt()
{
    // A virtual call made while the base is being constructed does not reach this class, so its
    // own defaults have to be applied here. The page starts without areas; UpdateBereiche creates
    // them once a format is known.
    TLayoutBlatt::SetDefaults();
    AddPage(QStringLiteral("Etikettenblatt"), false);
}

TLayoutBlatt::~TLayoutBlatt() = default;

void TLayoutBlatt::SetDefaults()
{
    TLayoutBasis::SetDefaults();
    FFormat = &DefaultSheetFormat();
    Rotated = false;
    LastRowRule = true;
    LastRowPercent = 15;
    for (TLayoutCounter& c : Counters)
        c.Start = 1;
    Copies = 1;
    FixedDate = AutoTextNow();
    PrinterName = CurrentPrinterName();
    CutLineWidth = 0.5f;
    CutLineColor = 0xFF808080;
}

const TEtikettenBlatt& TLayoutBlatt::Format() const
{
    return FFormat ? *FFormat : DefaultSheetFormat();
}

// Stores the pointer without copying, so the format must outlive its use here; null selects the
// default format. Areas and label counts still belong to the previous format until UpdateBereiche
// and CountLabels run.
void TLayoutBlatt::SetFormat(const TEtikettenBlatt* format)
{
    FFormat = format ? format : &DefaultSheetFormat();
}

void TLayoutBlatt::ListBereiche(TStrings& strings) const
{
    // Appends without clearing the list first, unlike FillBereichList.
    for (int i = 0; i < 2; ++i)
        if (TLayoutBereich* area = GetBereich(i))
            strings.AddObject(area->Name, area);
}

TLayoutBereich* TLayoutBlatt::GetAreaForKind(int kind) const
{
    return GetBereich(kind == 2 ? 1 : 0);
}

void TLayoutBlatt::SetBereich(int i, std::unique_ptr<TLayoutBereich> area)
{
    if (TLayoutSeite* page = Page(0))
        page->SetArea(i, std::move(area));
}

void TLayoutBlatt::FillBereichList(TStrings& strings) const
{
    strings.Clear();
    if (TLayoutBereich* first = GetFirstBereich())
        strings.AddObject(first->Name, first);
    if (Format().HasTwoLabelKinds())
        if (TLayoutBereich* second = GetSecondBereich())
            strings.AddObject(second->Name, second);
    // The null object marks the entry for the whole sheet, which has no area of its own.
    strings.AddObject(QStringLiteral("Komplettes Blatt"), nullptr);
}

bool TLayoutBlatt::IsLandscape() const
{
    // Rotation flips the format's orientation: a landscape format that is rotated counts as
    // portrait.
    return (Format().Querformat != 0) != Rotated;
}

bool TLayoutBlatt::PrintLandscape() const
{
    const TEtikettenBlatt& f = Format();
    // On endless paper the format's own orientation is ignored and only the rotation counts. For a
    // landscape format on endless paper, unrotated, IsLandscape is therefore true while this
    // answers false.
    if (f.PapierArt == paEndlos || !f.Querformat)
        return Rotated;
    return !Rotated;
}

QDate OffsetPrintDate(const QDate& day, int days, int weeks, int months, int years)
{
    // The order matters because Qt shortens a day that the target month lacks. 30 January 2023
    // plus one day and one month gives 31 January, then 28 February; adding the month first would
    // give 1 March.
    const QDate date = day.addDays(qint64(days) + 7 * qint64(weeks)).addMonths(months).addYears(years);
    // An invalid date tells GetPrintDate to fall back to the current time.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QDate();
    return date;
}

double TLayoutBlatt::GetPrintDate() const
{
    if (DateMode == pdFest)
        return FixedDate;
    const double now = AutoTextNow();
    if (DateMode != pdVersatz)
        return now;
    int year, month, day, msec;
    if (!DateTimeValueToDate(now, year, month, day, msec))
        return now;
    const QDate date = OffsetPrintDate(QDate(year, month, day), OffsetDays, OffsetWeeks, OffsetMonths, OffsetYears);
    if (!date.isValid())
        return now;
    // Only the date is moved; the time of day from the current moment is put back through msec.
    return DateToDateTimeValue(date.year(), date.month(), date.day(), msec);
}

void TLayoutBlatt::InitCounters() const
{
    for (size_t i = 0; i < Counters.size(); ++i) {
        const TLayoutCounter& c = Counters[i];
        TAutoTextCounter& p = AutoTextCounters[i];
        p.Current = c.Value;
        p.Start = c.Start;
        p.End = c.End;
        p.Keep = c.Keep;
        p.Step = c.Step;
        // A counter already past its end starts over, judged in the direction of its step: with
        // end 10 and step 1 the value 11 restarts, while 10 is still used. With step 0 the value
        // is left alone.
        if (c.End != CounterNoEnd && ((c.Step > 0 && c.Value > c.End) || (c.Step < 0 && c.Value < c.End)))
            p.Current = c.Start;
    }
}

// Gives the area in a slot its name and size, creating it when the slot is empty. A new area gets
// the defaults whatever reset says; an existing one loses its fill, font and margins only with
// reset. The 30 is a margin of 3 mm, in tenths of a millimetre.
void TLayoutBlatt::SizeArea(int index, const QString& name, float width, float height, bool reset)
{
    TLayoutSeite* page = Page(0);
    if (!page)
        return;
    float w, h;
    if (TLayoutBereich* area = page->Area(index)) {
        area->Name = name;
        if (reset)
            area->SetSize(Rotated, 30, 30, width, height, w, h);
        else
            area->SetSizeKeep(Rotated, width, height);
        return;
    }
    page->EnsureArea(index, name, index)->SetSize(Rotated, 30, 30, width, height, w, h);
}

// Matches the areas of page 0 to the format: slot 0 takes the first label's size, slot 1 exists
// only for a format with two label kinds. Dropping to one kind frees the second area, so pointers
// to it must not be kept across this call.
void TLayoutBlatt::UpdateBereiche(bool reset)
{
    const TEtikettenBlatt& f = Format();
    const bool twoKinds = f.HasTwoLabelKinds() && f.Etikett2;
    SizeArea(0, twoKinds ? QStringLiteral("Etikett 1") : QStringLiteral("Einzelnes Etikett"), f.Etikett1->Breite,
             f.Etikett1->Hoehe, reset);
    if (!twoKinds)
        SetBereich(1, nullptr);
    else
        SizeArea(1, QStringLiteral("Etikett 2"), f.Etikett2->Breite, f.Etikett2->Hoehe, reset);
}

bool TLayoutBlatt::LabelInPrintArea(const TGPRectF& label) const
{
    if (!LastRowRule)
        return true;
    TSheetPrinter* printer = SheetPrinterProc ? SheetPrinterProc() : nullptr;
    if (!printer)
        return true;
    int left, top, right, bottom, pageWidth, pageHeight;
    printer->GetPageMargins(left, top, right, bottom, pageWidth, pageHeight);
    // How far the label reaches into the unprintable margin at the bottom of the page. A turned
    // sheet lies on the page with its first column along the top, so there the label's right
    // edge is the one towards the bottom (the page then is as high as the sheet is wide).
    const float lower = Rotated ? label.X + label.Width : label.Y + label.Height;
    // With the label's lower edge at 2870, a bottom margin of 50 and a page height of 2900, d is
    // 20; for a label 500 high that is 4 percent, which passes a limit of 15. The 64-bit sum
    // cannot overflow.
    const qint64 d = qint64(GpRound(lower)) + bottom - pageHeight;
    if (d <= 0)
        return true;
    // A label that rounds to size 0 is accepted here, before it could become the divisor below.
    const qint64 size = GpRound(Rotated ? label.Width : label.Height);
    if (size == 0)
        return true;
    // Integer division drops the fraction: 74 of 500 counts as 14 and passes a limit of 15, while
    // 75 counts as 15 and is refused.
    const qint64 percent = d * 100 / size;
    return double(percent) < LastRowPercent;
}

void TLayoutBlatt::CountLabels()
{
    // The print walk tests the same rectangles, so that what is counted is what prints.
    const TSheetLabelWalk walk(*this);
    FUsableCount1 = walk.UsableCount1();
    FUsableCount2 = walk.UsableCount2();
}

int TLayoutBlatt::GetUsableLabelCount() const
{
    // When both kinds are used the scarcer one sets the limit: 10 and 8 give 8. A second count of
    // 0 is taken as no second kind.
    return FUsableCount2 != 0 ? std::min(FUsableCount1, FUsableCount2) : FUsableCount1;
}

namespace {

// The first label drawn through the painter onto a white 24-bit picture of half the first
// area's size in tenths of a millimetre (as pixels), larger ones drawn smaller to the longest
// side the preview has.
QImage PaintLayoutPreview(const TLayoutBlatt& sheet, const TLayoutBlatt::TLabelPainter& painter)
{
    const TLayoutBereich* area = sheet.GetFirstBereich();
    // An area of 2100 by 2970 gives 1050 by 1485 pixels before the limit on the longest side;
    // without an area the picture is a single pixel.
    double w = area ? std::max(1, GpRound(area->GetWidth() / 2)) : 1;
    double h = area ? std::max(1, GpRound(area->GetHeight() / 2)) : 1;
    double scale = 1;
    const double longest = std::max(w, h);
    if (longest > TLayoutBlatt::PreviewLongestSide) {
        scale = TLayoutBlatt::PreviewLongestSide / longest;
        w = std::max(1.0, std::round(w * scale));
        h = std::max(1.0, std::round(h * scale));
    }
    TGPBitmap bitmap(int(w), int(h), TPixelFormat::Format24bppRGB);
    {
        // The inner block ends the life of the graphics object before the picture is taken from
        // the bitmap.
        auto graphics = TMyGraphics::CreateBitmap(&bitmap);
        graphics->SetPageUnit(TUnit::Millimeter);
        // Dividing by the screen's pixels per inch cancels the millimetre unit, so at screen
        // resolution one drawing unit covers half a pixel times scale, matching the picture's
        // size.
        graphics->SetPageScale(float(25.4 / ScreenPixelsPerInch() / 2 * scale));
        graphics->SetTextRenderingHint(TTextRenderingHint::AntiAlias);
        graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
        graphics->Clear(0xFFFFFFFF);
        if (painter) {
            const TSerialFills serial;
            // The flag is global, so it has to be cleared on the exception path too, or later
            // drawing would still be taken for a preview.
            PreviewDrawing = true;
            try {
                painter(*graphics);
            } catch (...) {
                PreviewDrawing = false;
                throw;
            }
            PreviewDrawing = false;
        }
    }
    return bitmap.Image();
}

} // namespace

void TLayoutBlatt::WriteLayoutPreview(TWriter& writer, const TLabelPainter& painter) const
{
    const QImage preview = PaintLayoutPreview(*this, painter);
    // Written at every save, so made for speed: a larger file is cheaper than a slow save.
    QByteArray png;
    // Encoding comes before the first write, so a failure here leaves no half-written preview in
    // the stream.
    if (ImageCodecs::EncodeQuickPng(preview, png, PreviewPngLevel) != TStatus::Ok)
        throw EWriteError(SWriteError.toString());
    writer.WriteBoolean(true);
    WriteEncodedImageRecord(writer, png);
}

// --- record ---------------------------------------------------------------------------------------

void TLayoutBlatt::WriteData(TWriter& w) const
{
    // The order of the writes is the file layout, and ReadData with ReadSheetSettings must take
    // the values in the same order. A changed layout needs a version check on the reading side so
    // that older documents stay readable.
    w.WriteInteger(CurrentSheetFormatVersion);
    Format().WriteToWriter(w);
    w.WriteBoolean(Rotated);
    w.WriteBoolean(LastRowRule);
    w.WriteFloat(LastRowPercent);
    for (const TLayoutCounter& c : Counters) {
        w.WriteInteger(c.Start);
        w.WriteInteger(c.End);
        w.WriteInteger(c.Step);
        w.WriteInteger(c.Value);
        w.WriteBoolean(c.Keep);
    }
    w.WriteFloat(Bleed);
    w.WriteInteger(Copies);
    w.WriteInteger(DateMode);
    w.WriteInteger(OffsetDays);
    w.WriteInteger(OffsetWeeks);
    w.WriteInteger(OffsetMonths);
    w.WriteInteger(OffsetYears);
    w.WriteFloat(FixedDate);
    w.WriteInteger(PrintKind);
    w.WriteString(PrinterName);
    w.WriteBoolean(CutMarks);
    w.WriteBoolean(CutLines);
    w.WriteFloat(CutLineWidth);
    // Widened because an opaque colour such as 0xFF808080 is above the largest signed 32-bit
    // number; the reader fetches it with ReadInt64.
    w.WriteInteger(qint64(CutLineColor));
    WriteBaseRecord(w);
    if (SheetDataSource)
        SheetDataSource->WriteToWriter(w);
    else
        w.WriteInteger(0);
}

// Reads the settings between the format and the base record, by major version. Numbers out of
// range are clamped or replaced by defaults, but a damaged length raises an error that ends the
// whole read.
void TLayoutBlatt::ReadSheetSettings(TReader& r, int major)
{
    Rotated = r.ReadBoolean();
    LastRowRule = r.ReadBoolean();
    const double percent = major <= 16 ? double(r.ReadInteger()) : r.ReadFloat();
    LastRowPercent = std::isfinite(percent) ? float(std::clamp(percent, 0.0, 100.0)) : 15.0f;
    Counters = {};
    // Above version 17 the counters are stored in full. Versions 12 to 17 hold only start and step
    // of the first, whose value then begins at its start; older records hold none, and the reset
    // above supplies the values.
    if (major > 17) {
        for (TLayoutCounter& c : Counters) {
            c.Start = r.ReadInteger();
            c.End = r.ReadInteger();
            c.Step = r.ReadInteger();
            c.Value = r.ReadInteger();
            c.Keep = r.ReadBoolean();
        }
    } else if (major >= 12) {
        Counters[0].Start = r.ReadInteger();
        Counters[0].Step = r.ReadInteger();
        Counters[0].Value = Counters[0].Start;
    }
    // These records end here. Each later setting must be assigned explicitly, since the scratch
    // copy began with the values of the sheet being replaced and would otherwise carry them into
    // the loaded document.
    if (major <= 16) {
        Bleed = 0;
        Copies = 1;
        DateMode = pdJetzt;
        OffsetDays = OffsetWeeks = OffsetMonths = OffsetYears = 0;
        FixedDate = Today();
        PrintKind = pkGleicheInhalte;
        PrinterName = CurrentPrinterName();
        CutMarks = CutLines = false;
        CutLineWidth = 0.5f;
        CutLineColor = 0xFF808080;
        return;
    }
    Bleed = CheckedRecordLength(r.ReadFloat());
    Copies = std::clamp(r.ReadInteger(), 1, MaxCopies);
    DateMode = r.ReadInteger();
    if (DateMode < pdJetzt || DateMode > pdFest)
        DateMode = pdJetzt;
    OffsetDays = r.ReadInteger();
    OffsetWeeks = r.ReadInteger();
    OffsetMonths = r.ReadInteger();
    OffsetYears = r.ReadInteger();
    const double fixed = r.ReadFloat();
    FixedDate = std::isfinite(fixed) ? fixed : Today();
    PrintKind = r.ReadInteger();
    if (PrintKind < pkGleicheInhalte || PrintKind > pkVideoEtiketten)
        PrintKind = pkGleicheInhalte;
    PrinterName = r.ReadString();
    CutMarks = r.ReadBoolean();
    CutLines = r.ReadBoolean();
    CutLineWidth = CheckedRecordLength(r.ReadFloat());
    CutLineColor = ARGB(r.ReadInt64());
}

void TLayoutBlatt::ReadData(TReader& r)
{
    const int major = ReadMajorVersion;
    // Records up to major version 16 carry no format version of their own, so nothing may be read
    // for it and 2 is assumed.
    const int version = major <= 16 ? 2 : r.ReadInteger();
    {
        TFormatVersionScope scope(version);
        auto format = std::make_unique<TEtikettenBlatt>();
        format->ReadFromReader(r);
        FReadFormat = std::move(format);
        // The scratch sheet uses the format it has just read and owns; CommitRead later swaps this
        // for a pointer into the catalogue.
        FFormat = FReadFormat.get();
    }
    ReadSheetSettings(r, major);
    // Must run after format and rotation are known and before the base record, which only fills
    // areas that already exist. A missing second area would leave its stored data unread and shift
    // everything after it.
    UpdateBereiche(true);
    ReadBaseRecord(r);
    if (SheetDataSource) {
        // Set before the read, so that a data source failing halfway is still told to discard what
        // it took.
        FDataSourcePending = true;
        SheetDataSource->ReadFromReader(r);
    } else if (r.ReadInteger() != 0) {
        // A data source whose settings no unit of this program can take.
        throw EReadError(SInvalidPropertyValue.toString());
    }
}

std::unique_ptr<TLayoutBasis> TLayoutBlatt::CreateScratch() const
{
    // Starts as a full copy because reading creates no pages: the scratch needs the same ones as
    // this sheet.
    auto scratch = std::make_unique<TLayoutBlatt>();
    scratch->AssignSheet(*this);
    return scratch;
}

// Used both to fill the scratch and to take it over, so a setting left out here would be lost on
// loading. The read format and the pending mark are not copied; they belong to the scratch alone.
void TLayoutBlatt::AssignSheet(const TLayoutBlatt& s)
{
    AssignBase(s);
    FFormat = s.FFormat;
    Rotated = s.Rotated;
    LastRowRule = s.LastRowRule;
    LastRowPercent = s.LastRowPercent;
    Bleed = s.Bleed;
    Counters = s.Counters;
    Copies = s.Copies;
    DateMode = s.DateMode;
    OffsetDays = s.OffsetDays;
    OffsetWeeks = s.OffsetWeeks;
    OffsetMonths = s.OffsetMonths;
    OffsetYears = s.OffsetYears;
    FixedDate = s.FixedDate;
    PrintKind = s.PrintKind;
    PrinterName = s.PrinterName;
    CutMarks = s.CutMarks;
    CutLines = s.CutLines;
    CutLineWidth = s.CutLineWidth;
    CutLineColor = s.CutLineColor;
    FUsableCount1 = s.FUsableCount1;
    FUsableCount2 = s.FUsableCount2;
}

void TLayoutBlatt::CommitRead(TLayoutBasis& scratchBase)
{
    auto& scratch = static_cast<TLayoutBlatt&>(scratchBase);
    if (scratch.FReadFormat) {
        // The catalogue's equal format, or the one read, added to the user catalogue.
        TEtikettenPool& pool = EtikettenPool();
        const TEtikettenBlatt* format = pool.Find(*scratch.FReadFormat);
        if (!format)
            format = pool.AddSheet(std::move(scratch.FReadFormat), OriginUser);
        // Has to happen before AssignSheet, which copies just the pointer: one to the scratch's
        // own format would dangle once the scratch is gone.
        scratch.FFormat = format;
    }
    AssignSheet(scratch);
    if (scratch.FDataSourcePending && SheetDataSource) {
        scratch.FDataSourcePending = false;
        // The data source switches over last, when the sheet already holds its new values.
        SheetDataSource->CommitRead();
    }
}

void TLayoutBlatt::DiscardRead(TLayoutBasis& scratchBase)
{
    auto& scratch = static_cast<TLayoutBlatt&>(scratchBase);
    // The mark is unset when the read failed before reaching the data source, which then has
    // nothing to discard.
    if (scratch.FDataSourcePending && SheetDataSource) {
        scratch.FDataSourcePending = false;
        SheetDataSource->DiscardRead();
    }
}
