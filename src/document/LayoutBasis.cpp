/*
 * Models a sheet as a list of pages with up to two areas each, works out their rectangles, fonts
 * and fills, and stores them as typed records. Fonts resolve upwards: an area set to the sheet
 * font asks its page, which in turn may ask the sheet. Values are read back purely by position, so
 * each write sequence has to match its read sequence, and ReadMinorVersion selects the older
 * layouts. Reading fills a scratch sheet with the same pages and areas, which is then copied into
 * the live one. An area's offset enters its working rectangle only through ApplyOffset, which has
 * to follow any change of size.
 */
#include "document/LayoutBasis.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "drawing/BilderBasis.h"
#include "drawing/BlendRec.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPHatchInfo.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/vcl/Classes.h"
#include "text/FontInfo.h"

#include <cmath>

namespace {

constexpr ARGB Blue = 0xFF0000FF;
constexpr ARGB Cyan = 0xFF00FFFF;

std::unique_ptr<TFillInfo> DefaultFill(int blendKind)
{
    return TFillInfo::CreateGradient(TBlendFillType(blendKind), Blue, Cyan, false, 1);
}

void ResetFont(TFontInfo& font)
{
    font.SetDefault(); // "Arial", 10 points, opaque black, no style
}

// An integer of an old record taken as a length.
float OldLength(TReader& reader)
{
    return CheckedRecordLength(reader.ReadInteger());
}

QString CurrentPrinterName()
{
    // The hook may be unset; the printer name is then empty.
    return SelectedPrinterNameProc ? SelectedPrinterNameProc() : QString();
}

} // namespace

float CheckedRecordLength(double value)
{
    // NaN needs the separate test because it compares false with MaxLength and would slip through.
    // Negative lengths down to -MaxLength pass, and the check comes before the value is narrowed
    // to float.
    if (!std::isfinite(value) || std::fabs(value) > MaxLength)
        throw EReadError(SInvalidPropertyValue.toString());
    return float(value);
}

// =============================================================================================
// TLayoutBereich

TLayoutBereich::TLayoutBereich(int index, const QString& name, int iconIndex, TLayoutSeite* page)
    : Name(name), IconIndex(iconIndex), FIndex(index), FPage(page), FFont(std::make_unique<TFontInfo>())
{
    // Creates the fill, which the painting, copying and storing methods use without a null test.
    SetAreaDefaults();
}

TLayoutBereich::~TLayoutBereich() = default;

TLayoutBasis* TLayoutBereich::Sheet() const
{
    return FPage ? FPage->Sheet() : nullptr;
}

void TLayoutBereich::SetAreaDefaults()
{
    FFill = DefaultFill(bfHorz);
    ResetFont(*FFont);
    UseSheetFont = true;
    MarginLeft = MarginRight = MarginTop = MarginBottom = 100;
}

// Moves in only the sides named in EdgeFlags. With both left and right set and margins of 50, a
// width of 1000 becomes 900 and X grows by 50. The right and bottom margins change only the size,
// not the origin.
void TLayoutBereich::SubtractSheetMargins(TGPRectF& r, bool mirrored) const
{
    const TLayoutBasis* sheet = Sheet();
    if (!sheet || !sheet->SheetMarginsOn)
        return;
    if (!mirrored) {
        if (EdgeFlags & edgeLeft) {
            r.X += sheet->SheetMarginLeft;
            r.Width -= sheet->SheetMarginLeft;
        }
        if (EdgeFlags & edgeRight)
            r.Width -= sheet->SheetMarginRight;
        if (EdgeFlags & edgeTop) {
            r.Y += sheet->SheetMarginTop;
            r.Height -= sheet->SheetMarginTop;
        }
        if (EdgeFlags & edgeBottom)
            r.Height -= sheet->SheetMarginBottom;
    } else {
        // Mirroring swaps opposite sides in both directions: the area's right edge now lies at r.X
        // and its bottom edge at r.Y, so those margins move the origin.
        if (EdgeFlags & edgeRight) {
            r.X += sheet->SheetMarginRight;
            r.Width -= sheet->SheetMarginRight;
        }
        if (EdgeFlags & edgeLeft)
            r.Width -= sheet->SheetMarginLeft;
        if (EdgeFlags & edgeBottom) {
            r.Y += sheet->SheetMarginBottom;
            r.Height -= sheet->SheetMarginBottom;
        }
        if (EdgeFlags & edgeTop)
            r.Height -= sheet->SheetMarginTop;
    }
}

TGPRectF TLayoutBereich::GetPrintRect() const
{
    // Sheet margins and the area's own margins add up. A 1000 wide area at X 0 with sheet margins
    // of 50 on both sides and own margins of 100 gives X 150 and width 700. Nothing is clamped, so
    // margins larger than the area give a negative size.
    TGPRectF r = FWorkRect;
    SubtractSheetMargins(r, false);
    r.X += MarginLeft;
    r.Y += MarginTop;
    r.Width -= MarginLeft + MarginRight;
    r.Height -= MarginTop + MarginBottom;
    return r;
}

void TLayoutBereich::SetFill(std::unique_ptr<TFillInfo> fill)
{
    // A null fill is ignored, which keeps FFill set at all times.
    if (fill)
        FFill = std::move(fill);
}

const TFontInfo& TLayoutBereich::GetFont() const
{
    return UseSheetFont ? GetPageFont() : *FFont;
}

const TFontInfo& TLayoutBereich::GetPageFont() const
{
    // An area without a page falls back to its own font even when UseSheetFont is set.
    return FPage ? FPage->GetFont() : *FFont;
}

void TLayoutBereich::PaintFill(TGPGraphics& graphics) const
{
    FFill->FillRect(graphics, FWorkRect);
}

void TLayoutBereich::PaintFillInto(TGPGraphics& graphics, const TGPRectF& rect) const
{
    FFill->FillRect(graphics, rect);
}

void TLayoutBereich::DrawMarginMarks(TGPGraphics& graphics, bool withOffset, bool mirrored) const
{
    TGPRectF r = FWorkRect;
    if (withOffset)
        OffsetRectF(r, OffsetX, OffsetY);
    SubtractSheetMargins(r, mirrored);
    const float right = r.X + r.Width;
    const float bottom = r.Y + r.Height;
    float xl, xr, yt, yb;
    // xl always belongs to MarginLeft and yt to MarginTop, wherever they land. For an area from 0
    // to 1000 with a left margin of 100, xl is 100 normally and 900 when mirrored, so the drawing
    // code below serves both cases.
    if (!mirrored) {
        xl = r.X + MarginLeft;
        xr = right - MarginRight;
        yt = r.Y + MarginTop;
        yb = bottom - MarginBottom;
    } else {
        xl = right - MarginLeft;
        xr = r.X + MarginRight;
        yt = bottom - MarginTop;
        yb = r.Y + MarginBottom;
    }
    TGPPen pen(0xFFFF0000, 0.01f);
    pen.SetDashStyle(TDashStyle::Dash);
    // A hairline: without smoothing the thin pen draws one device pixel wide at any scale.
    TSavedState state(graphics);
    graphics.SetSmoothingMode(TSmoothingMode::None);
    // Each line depends on its own margin, so a margin of zero or less draws no line, while the
    // others still end at that edge.
    if (MarginLeft > 0)
        graphics.DrawLine(&pen, xl, yt, xl, yb);
    if (MarginTop > 0)
        graphics.DrawLine(&pen, xl, yt, xr, yt);
    if (MarginRight > 0)
        graphics.DrawLine(&pen, xr, yt, xr, yb);
    if (MarginBottom > 0)
        graphics.DrawLine(&pen, xl, yb, xr, yb);
}

void TLayoutBereich::SetRects(float width, float height)
{
    FWidth = width;
    FHeight = height;
    FBaseRect = TGPRectF{0, 0, width, height};
    // Drops an offset applied earlier; the area sits at the origin until ApplyOffset runs again.
    FWorkRect = FBaseRect;
}

void TLayoutBereich::SetSize(bool rotated, float marginX, float marginY, float width, float height, float& outWidth,
                             float& outHeight)
{
    // Has to come before the margins are set, since it puts them back to 100. Fill and font are
    // lost too; SetSizeKeep is the way to resize without that.
    SetAreaDefaults();
    // A turned sheet swaps the margins along with the sides: 2100 by 2970 with margins 50 and 80
    // becomes 2970 by 2100 with 80 and 50. The output values report the swapped size.
    if (rotated) {
        std::swap(width, height);
        std::swap(marginX, marginY);
    }
    MarginLeft = MarginRight = marginX;
    MarginTop = MarginBottom = marginY;
    SetRects(width, height);
    outWidth = width;
    outHeight = height;
}

void TLayoutBereich::SetSizeKeep(bool rotated, float width, float height)
{
    if (rotated)
        std::swap(width, height);
    SetRects(width, height);
}

void TLayoutBereich::ApplyOffset()
{
    // Starts from the base rectangle, so repeated calls do not add the offset up.
    FWorkRect = FBaseRect;
    OffsetRectF(FWorkRect, OffsetX, OffsetY);
}

void TLayoutBereich::PrepareFillForSave()
{
    FFill->MarkStructureUsed();
}

void TLayoutBereich::Assign(const TLayoutBereich& source)
{
    if (&source == this)
        return;
    // Index and page are left alone, because they say where this area sits and not what it looks
    // like; the copy of a whole sheet relies on that. Fill and font are copied into the existing
    // objects, so the two areas share nothing afterwards.
    Name = source.Name;
    FWidth = source.FWidth;
    FHeight = source.FHeight;
    OffsetX = source.OffsetX;
    OffsetY = source.OffsetY;
    FBaseRect = source.FBaseRect;
    FWorkRect = source.FWorkRect;
    AreaFlag1 = source.AreaFlag1;
    AreaFlag2 = source.AreaFlag2;
    MarginLeft = source.MarginLeft;
    MarginRight = source.MarginRight;
    MarginTop = source.MarginTop;
    MarginBottom = source.MarginBottom;
    EdgeFlags = source.EdgeFlags;
    FFill->Assign(source.FFill.get());
    FFont->Assign(*source.FFont);
    UseSheetFont = source.UseSheetFont;
    IconIndex = source.IconIndex;
}

void TLayoutBereich::WriteToWriter(TWriter& w) const
{
    w.WriteFloat(FWidth);
    w.WriteFloat(FHeight);
    // Placeholders for the two values the reader takes and drops; without them everything after
    // would be read from the wrong position.
    w.WriteFloat(0.0);
    w.WriteFloat(0.0);
    w.WriteBoolean(AreaFlag2);
    w.WriteBoolean(AreaFlag1);
    w.WriteFloat(MarginLeft);
    w.WriteFloat(MarginRight);
    w.WriteFloat(MarginTop);
    w.WriteFloat(MarginBottom);
    w.WriteBoolean(UseSheetFont);
    FFill->WriteToWriter(w);
    FFont->WriteToWriter(w);
}

void TLayoutBereich::ReadFromReader(TReader& r)
{
    // Records before version 13 hold their lengths as integers and describe the fill in separate
    // parts.
    if (ReadMinorVersion < 13) {
        ReadOldRecord(r);
        return;
    }
    const float width = CheckedRecordLength(r.ReadFloat());
    const float height = CheckedRecordLength(r.ReadFloat());
    r.ReadFloat(); // two reserved values
    r.ReadFloat();
    AreaFlag2 = r.ReadBoolean();
    AreaFlag1 = r.ReadBoolean();
    MarginLeft = CheckedRecordLength(r.ReadFloat());
    MarginRight = CheckedRecordLength(r.ReadFloat());
    MarginTop = CheckedRecordLength(r.ReadFloat());
    MarginBottom = CheckedRecordLength(r.ReadFloat());
    UseSheetFont = r.ReadBoolean();
    FFill->ReadFromReader(r);
    FFont->ReadFromReader(r);
    // Name, offsets and edge flags are not in the record and keep their values. The rectangles
    // start at the origin again, so the offset must be applied afterwards.
    SetRects(width, height);
}

void TLayoutBereich::ReadOldRecord(TReader& r)
{
    if (ReadMinorVersion <= 2)
        ReadRecordOldest(r);
    else
        ReadRecord3To12(r);
}

void TLayoutBereich::ReadRecord3To12(TReader& r)
{
    const float width = OldLength(r);
    const float height = OldLength(r);
    r.ReadInteger(); // two ignored values
    r.ReadInteger();
    AreaFlag2 = r.ReadBoolean();
    AreaFlag1 = r.ReadBoolean();
    MarginLeft = OldLength(r);
    MarginRight = OldLength(r);
    MarginTop = OldLength(r);
    MarginBottom = OldLength(r);
    const int kind = ConvertOldFillKind(r.ReadInteger());
    TBlendRec blend;
    // The blend layout changed with version 10, the same version that added the hatch record
    // below.
    if (ReadMinorVersion < 10)
        ReadBlendV2(r, blend);
    else
        ReadBlendV3(r, blend);
    const QString textureName = r.ReadString();
    UseSheetFont = r.ReadBoolean();
    THatchRec hatch;
    const bool withHatch = ReadMinorVersion >= 10;
    // Older records have no hatch here; reading one would swallow the font data that follows.
    if (withHatch)
        ReadHatchRecord(r, hatch);
    FFont->ReadOldFormat(r);
    // The picture is in the record whatever the fill kind, so it is read even when the kind makes
    // no use of it. It lives only until the end of this method; the fill gets a plain pointer for
    // the call.
    std::unique_ptr<TBildBasis> picture = PictureClass();
    picture->ReadFromReader(r, ReadMinorVersion, false);
    FFill->SetFromOldKind(kind, blend, textureName, withHatch ? &hatch : nullptr, picture.get());
    FFill->Active = kind != fkNone;
    SetRects(width, height);
}

// This layout holds no size, so the area's rectangles stay as they were.
void TLayoutBereich::ReadRecordOldest(TReader& r)
{
    MarginLeft = OldLength(r);
    MarginRight = OldLength(r);
    MarginTop = OldLength(r);
    MarginBottom = OldLength(r);
    const bool fillOn = r.ReadBoolean();
    TBlendRec blend;
    ReadBlendV1(r, blend);
    const bool pictureFill = r.ReadBoolean();
    UseSheetFont = r.ReadBoolean();
    FFont->ReadOldFormat(r);
    std::unique_ptr<TBildBasis> picture = PictureClass();
    picture->ReadFromReader(r, ReadMinorVersion, false);
    // A picture wins over the blend: with both switches on the kind is fkImage, with only fillOn
    // it is fkBlending, with neither fkNone.
    const int kind = pictureFill ? fkImage : fillOn ? fkBlending : fkNone;
    FFill->SetFromOldKind(kind, blend, QString(), nullptr, picture.get());
    FFill->Active = kind != fkNone;
}

// =============================================================================================
// TLayoutSeite

TLayoutSeite::TLayoutSeite(TLayoutBasis* sheet, bool withAreas, const QString& name, int index)
    : Name(name), FSheet(sheet), FIndex(index), FFill(DefaultFill(bfVertM)), FFont(std::make_unique<TFontInfo>())
{
    // Without areas both slots stay empty until EnsureArea or SetArea fills them, so code that
    // walks the slots has to test each one.
    if (withAreas) {
        FAreas[0] = std::make_unique<TLayoutBereich>(0, QString(), 0, this);
        FAreas[1] = std::make_unique<TLayoutBereich>(1, QString(), 0, this);
    }
}

TLayoutSeite::~TLayoutSeite() = default;

float TLayoutSeite::GetWidth() const
{
    return FSheet ? FSheet->Width : 0;
}
float TLayoutSeite::GetHeight() const
{
    return FSheet ? FSheet->Height : 0;
}

const TFontInfo& TLayoutSeite::GetFont() const
{
    return UseSheetFont ? GetSheetFont() : *FFont;
}

const TFontInfo& TLayoutSeite::GetSheetFont() const
{
    return FSheet ? FSheet->Font() : *FFont;
}

TLayoutBereich* TLayoutSeite::Area(int index) const
{
    // Null stands both for an index other than 0 or 1 and for an empty slot.
    return index == 0 || index == 1 ? FAreas[size_t(index)].get() : nullptr;
}

void TLayoutSeite::SetArea(int index, std::unique_ptr<TLayoutBereich> area)
{
    if (index == 0 || index == 1)
        FAreas[size_t(index)] = std::move(area);
}

TLayoutBereich* TLayoutSeite::EnsureArea(int index, const QString& name, int iconIndex)
{
    if (index != 0 && index != 1)
        return nullptr;
    auto& slot = FAreas[size_t(index)];
    // Name and icon count only when the area is made here; an existing area keeps its own.
    if (!slot)
        slot = std::make_unique<TLayoutBereich>(index, name, iconIndex, this);
    return slot.get();
}

void TLayoutSeite::Assign(const TLayoutSeite& source)
{
    if (&source == this)
        return;
    // Copies the page's own settings only. Name and areas are handled by TLayoutBasis::AssignBase,
    // and the index stays.
    FFill->Assign(source.FFill.get());
    FFont->Assign(*source.FFont);
    UseSheetFont = source.UseSheetFont;
    PageRect = source.PageRect;
}

void TLayoutSeite::ListBereiche(TStrings& strings) const
{
    strings.Clear();
    for (const auto& area : FAreas)
        if (area)
            strings.AddObject(area->Name, area.get());
}

void TLayoutSeite::PaintBackground(TGPGraphics& graphics) const
{
    if (DraftActive())
        return;
    // The page fill goes first because the areas lie on top of it.
    FFill->FillRect(graphics, PageRect);
    for (const auto& area : FAreas)
        if (area)
            area->PaintFill(graphics);
}

void TLayoutSeite::FillRect(TGPGraphics& graphics, const TGPRectF& rect) const
{
    FFill->FillRect(graphics, rect);
}

void TLayoutSeite::PaintFillAt(TGPGraphics& graphics, float offsetX, float offsetY, const TGPRectF& clipRect) const
{
    if (!FFill->Active || DraftActive())
        return;
    TSavedState state(graphics);
    // Shifts the page so that its point (offsetX, offsetY) lands on the origin: with offsets 300
    // and 200, page point (300, 200) is drawn at (0, 0). The clip is set after the shift and is
    // therefore in page coordinates. Filling the whole PageRect keeps a gradient in line with the
    // page background instead of fitting it to the clip.
    graphics.TranslateTransform(-offsetX, -offsetY);
    graphics.IntersectClip(clipRect);
    FFill->FillRect(graphics, PageRect);
}

void TLayoutSeite::SetPageDefaults()
{
    // Puts a new object in place of the old fill, so references taken from Fill() before this call
    // are no longer valid. The areas' fills are replaced in the same way.
    FFill = DefaultFill(bfVertM);
    UseSheetFont = true;
    ResetFont(*FFont);
    for (const auto& area : FAreas)
        if (area)
            area->SetAreaDefaults();
}

void TLayoutSeite::WriteToWriter(TWriter& w) const
{
    FFill->WriteToWriter(w);
    FFont->WriteToWriter(w);
    w.WriteBoolean(UseSheetFont);
    // An empty slot leaves no trace in the record, so the reader can only follow if its page has
    // the same slots filled.
    for (const auto& area : FAreas)
        if (area)
            area->WriteToWriter(w);
}

void TLayoutSeite::ReadFromReader(TReader& r)
{
    FFill->ReadFromReader(r);
    FFont->ReadFromReader(r);
    UseSheetFont = r.ReadBoolean();
    for (const auto& area : FAreas)
        if (area)
            area->ReadFromReader(r);
}

// =============================================================================================
// TLayoutBasis

TLayoutBasis::TLayoutBasis() : FFont(std::make_unique<TFontInfo>())
{
    TLayoutBasis::SetDefaults();
}

TLayoutBasis::~TLayoutBasis() = default;

void TLayoutBasis::SetByteSettings(std::uint8_t b)
{
    // Byte2 follows only when Byte1 really changes. With Byte1 at 3 and Byte2 at 5, setting 3
    // leaves the 5, while setting 4 makes both 4.
    if (b != Byte1)
        Byte1 = Byte2 = b;
}

void TLayoutBasis::SetDefaults()
{
    // Size and pages are not touched; ResetPageFills resets the pages.
    ResetFont(*FFont);
    SheetMarginsOn = false;
    SheetMarginLeft = SheetMarginRight = SheetMarginTop = SheetMarginBottom = 50;
    SettingA = SettingB = SettingC = true;
    Colour = 0xFFC0C0C0;
    BasePrinterName = CurrentPrinterName();
    Byte1 = 0;
}

void TLayoutBasis::ResetPageFills()
{
    for (const auto& page : FPages)
        page->SetPageDefaults();
}

TLayoutSeite* TLayoutBasis::Page(int index) const
{
    return index >= 0 && index < PageCount() ? FPages[size_t(index)].get() : nullptr;
}

TLayoutSeite* TLayoutBasis::AddPage(const QString& name, bool withAreas)
{
    // PageCount() is taken before the page is added, so the index equals the position: the third
    // page gets 2. Pages are held by pointer, so the returned one stays valid when the list grows.
    FPages.push_back(std::make_unique<TLayoutSeite>(this, withAreas, name, PageCount()));
    return FPages.back().get();
}

void TLayoutBasis::ListBereiche(TStrings&) const
{
}

TLayoutBereich* TLayoutBasis::GetArea(int pageIndex, int areaIndex) const
{
    const TLayoutSeite* page = Page(pageIndex);
    return page ? page->Area(areaIndex) : nullptr;
}

TLayoutBereich* TLayoutBasis::GetAreaForKind(int) const
{
    return nullptr;
}

// The write methods are const and do not call this, so it has to be called separately before a
// save.
void TLayoutBasis::PrepareFillsForSave()
{
    for (const auto& page : FPages) {
        page->Fill().MarkStructureUsed();
        for (int i = 0; i < 2; ++i)
            if (TLayoutBereich* area = page->Area(i))
                area->PrepareFillForSave();
    }
}

bool TLayoutBasis::ReadFromReader(TReader& reader)
{
    LastReadError.clear();
    // For these versions nothing is taken from the reader and the sheet stays as it is.
    if (ReadMinorVersion <= 2)
        return true;
    std::unique_ptr<TLayoutBasis> scratch;
    try {
        // The live sheet is not touched while the data is read, so damage found halfway, such as a
        // length out of range, does not leave it half changed.
        scratch = CreateScratch();
        scratch->ReadData(reader);
    } catch (const Exception& e) {
        LastReadError = e.Message();
    } catch (const std::exception& e) {
        LastReadError = QString::fromUtf8(e.what());
    }
    if (LastReadError.isEmpty()) {
        try {
            CommitRead(*scratch);
            return true;
        } catch (const Exception& e) {
            LastReadError = e.Message();
        } catch (const std::exception& e) {
            LastReadError = QString::fromUtf8(e.what());
        }
    }
    // Reached when reading or committing has failed. The scratch sheet is missing if making it was
    // what failed.
    if (scratch)
        DiscardRead(*scratch);
    return false;
}

std::unique_ptr<TLayoutBasis> TLayoutBasis::CreateScratch() const
{
    auto scratch = std::make_unique<TLayoutBasis>();
    // The copy gives the scratch sheet the same pages and areas, which the reader needs because
    // the record holds no counts. It also supplies the values that older records lack: a version
    // 15 record has no sheet margins, so the present ones survive the read.
    scratch->AssignBase(*this);
    return scratch;
}

void TLayoutBasis::CommitRead(TLayoutBasis& scratch)
{
    AssignBase(scratch);
}

void TLayoutBasis::AssignBase(const TLayoutBasis& s)
{
    if (&s == this)
        return;
    Width = s.Width;
    Height = s.Height;
    FFont->Assign(*s.FFont);
    SheetMarginsOn = s.SheetMarginsOn;
    SheetMarginLeft = s.SheetMarginLeft;
    SheetMarginRight = s.SheetMarginRight;
    SheetMarginTop = s.SheetMarginTop;
    SheetMarginBottom = s.SheetMarginBottom;
    SettingA = s.SettingA;
    SettingB = s.SettingB;
    SettingC = s.SettingC;
    Byte1 = s.Byte1;
    Byte2 = s.Byte2;
    Colour = s.Colour;
    BasePrinterName = s.BasePrinterName;
    // This only ever shrinks, so no null pages arise, and the loop below adds the missing ones.
    // With 3 pages here and 1 in the source two are freed; the other way round two are added. Page
    // objects that remain are reused, so pointers to them stay valid.
    FPages.resize(std::min(FPages.size(), s.FPages.size()));
    while (FPages.size() < s.FPages.size())
        AddPage(s.FPages[FPages.size()]->Name, false);
    for (size_t i = 0; i < FPages.size(); ++i) {
        TLayoutSeite& page = *FPages[i];
        const TLayoutSeite& from = *s.FPages[i];
        page.Name = from.Name;
        page.Assign(from);
        for (int a = 0; a < 2; ++a) {
            // An area that exists on both sides is overwritten in place and keeps its address; one
            // the source lacks is freed.
            if (const TLayoutBereich* area = from.Area(a))
                page.EnsureArea(a, area->Name, area->IconIndex)->Assign(*area);
            else
                page.SetArea(a, nullptr);
        }
    }
}

void TLayoutBasis::WriteData(TWriter& writer) const
{
    WriteBaseRecord(writer);
}

void TLayoutBasis::ReadData(TReader& reader)
{
    ReadBaseRecord(reader);
}

void TLayoutBasis::WriteBaseRecord(TWriter& w) const
{
    // Writes the newest layout whatever ReadMinorVersion says. The order is fixed by the reader,
    // including setting C coming before the printer name and setting B after the two bytes.
    w.WriteFloat(Width);
    w.WriteFloat(Height);
    FFont->WriteToWriter(w);
    w.WriteBoolean(SheetMarginsOn);
    w.WriteFloat(SheetMarginLeft);
    w.WriteFloat(SheetMarginRight);
    w.WriteFloat(SheetMarginTop);
    w.WriteFloat(SheetMarginBottom);
    w.WriteBoolean(SettingA);
    w.WriteBoolean(SettingC);
    w.WriteString(BasePrinterName);
    w.WriteInteger(Byte1);
    w.WriteInteger(Byte2);
    w.WriteBoolean(SettingB);
    // Widened because an opaque colour does not fit a signed 32-bit integer: 0xFFC0C0C0 is
    // 4290822336. The reader takes it back with ReadInt64 for the same reason.
    w.WriteInteger(qint64(Colour));
    for (const auto& page : FPages)
        page->WriteToWriter(w);
}

void TLayoutBasis::ReadBaseRecord(TReader& r)
{
    if (ReadMinorVersion < 13) {
        ReadOldBaseRecord(r);
        return;
    }
    Width = CheckedRecordLength(r.ReadFloat());
    Height = CheckedRecordLength(r.ReadFloat());
    FFont->ReadFromReader(r);
    // Each test matches the version from which its values are in the record: version 20 has the
    // sheet margins but not setting A, 21 adds setting A, 24 the printer name and what follows.
    // Values that are skipped keep what the sheet held before.
    if (ReadMinorVersion >= 20) {
        SheetMarginsOn = r.ReadBoolean();
        SheetMarginLeft = CheckedRecordLength(r.ReadFloat());
        SheetMarginRight = CheckedRecordLength(r.ReadFloat());
        SheetMarginTop = CheckedRecordLength(r.ReadFloat());
        SheetMarginBottom = CheckedRecordLength(r.ReadFloat());
    }
    if (ReadMinorVersion > 20)
        SettingA = r.ReadBoolean();
    if (ReadMinorVersion > 23) {
        // Setting C was written from minor version 24 on but is read only from 27.
        SettingC = ReadMinorVersion >= 27 ? r.ReadBoolean() : false;
        BasePrinterName = r.ReadString();
        // The cast keeps only the low eight bits, so a stored 256 would come back as 0.
        Byte1 = std::uint8_t(r.ReadInteger());
        Byte2 = std::uint8_t(r.ReadInteger());
        SettingB = r.ReadBoolean();
        Colour = ARGB(r.ReadInt64());
    }
    for (const auto& page : FPages)
        page->ReadFromReader(r);
}

void TLayoutBasis::ReadOldBaseRecord(TReader& r)
{
    // The first area's record of these versions carries the sheet's size, font and page fill.
    TLayoutBereich first(0, QString(), 0, nullptr);
    first.ReadOldRecord(r);
    Width = first.GetWidth();
    Height = first.GetHeight();
    FFont->Assign(first.OwnFont());
    // Only the first page is filled from such a record, and further pages keep their content. Its
    // areas then read their own records in slot order, right after the one above.
    if (TLayoutSeite* page = Page(0)) {
        page->OwnFont().Assign(first.OwnFont());
        page->Fill().Assign(&first.Fill());
        for (int a = 0; a < 2; ++a)
            if (TLayoutBereich* area = page->Area(a))
                area->ReadOldRecord(r);
    }
}
