/*
 * Holds the settings of a frame field, copies them and moves them to and from the document record.
 * The record has a common part followed by a part chosen by Kind, so Kind must be known before
 * WriteKindData or ReadKindData runs. Records below minor version 13 take the route through
 * ReadOldRecord; both routes end in ReadKindData, whose flags tell it which items the record
 * holds. Row counts are checked against the stream before memory is reserved, and rows are
 * collected in a local list that replaces the old one when complete. The Bounded functions return
 * limited copies and leave the stored rows alone. Paint prepares the state and hands the rectangle
 * to PaintFrame.
 */
#include "fields/frame/FeldRahmen.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/SymbolFonts.h"
#include "drawing/TWK_Bilder.h"
#include "fields/FieldHelpers.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/GpFont.h"

#include <algorithm>

namespace {

// The fewest bytes a stored line row, pattern row and colour take (every integer in one byte).
constexpr qint64 MinLineRowBytes = 6 * 2;
// Comes to 47 bytes. The number of colours is among the 22 integers, but the colours are not,
// since a row may have none; ReadPatternRow checks them separately.
constexpr qint64 MinPatternRowBytes = 22 * 2 + 3; // 22 integers, 3 Booleans
constexpr qint64 MinColourBytes = 2;

// A row count of the record, checked against what the stream still holds.
qint32 ReadRowCount(TReader& reader, qint64 minRowBytes)
{
    const qint32 count = reader.ReadInteger();
    if (count < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    const qint64 left = reader.BytesLeft();
    // With 120 bytes left and rows of at least 12, a count of 10 passes and 11 throws. This stops
    // a damaged count before the callers reserve memory for it. A negative number of bytes left
    // skips the test.
    if (left >= 0 && count > left / minRowBytes)
        throw EReadError(SReadError.toString());
    return count;
}

// Fixes all three arguments to one type, as std::clamp requires, and returns a value rather than a
// reference. The low bound must not exceed the high one.
std::int32_t Clamped(std::int32_t v, std::int32_t low, std::int32_t high)
{
    return std::clamp(v, low, high);
}

// Alpha comes last in the row, so the short form without it is the same row cut off at the end.
// ReadLineRow must be given the same choice.
void WriteLineRow(TWriter& w, const TRLinienInfo& row, bool withAlpha = true)
{
    w.WriteInteger(row.Colour);
    w.WriteInteger(row.Thickness);
    w.WriteInteger(row.Gap);
    w.WriteInteger(row.CornerStyle);
    w.WriteInteger(row.CornerSize);
    if (withAlpha)
        w.WriteInteger(row.Alpha);
}

TRLinienInfo ReadLineRow(TReader& r, bool withAlpha)
{
    TRLinienInfo row;
    row.Colour = r.ReadInteger();
    row.Thickness = r.ReadInteger();
    row.Gap = r.ReadInteger();
    row.CornerStyle = RecordByte(r.ReadInteger());
    row.CornerSize = r.ReadInteger();
    // A row stored without alpha becomes fully opaque.
    row.Alpha = withAlpha ? RecordByte(r.ReadInteger()) : 255;
    return row;
}

void WritePatternRow(TWriter& w, const TRMusterInfo& row)
{
    w.WriteInteger(row.PatternType);
    w.WriteInteger(row.Colour);
    w.WriteInteger(row.Thickness);
    w.WriteInteger(row.Gap);
    w.WriteBoolean(row.Dynamic);
    w.WriteInteger(row.OuterHeight);
    w.WriteInteger(row.InnerHeight);
    w.WriteInteger(row.PatternLength);
    // Neither the parts nor the slopes are preceded by a count; the reader relies on the arrays
    // having the same size. Changing a size changes the record.
    for (std::int32_t part : row.PartPercent)
        w.WriteInteger(part);
    w.WriteInteger(row.RestPercent);
    for (std::uint8_t slope : row.Slopes)
        w.WriteInteger(slope);
    w.WriteBoolean(row.Gradient);
    w.WriteBoolean(row.Oscillating);
    // The colours vary in number, so their count goes first, and ReadPatternRow needs it before it
    // can find ColourDistance.
    w.WriteInteger(qint64(row.Colours.size()));
    for (TColor colour : row.Colours)
        w.WriteInteger(colour);
    w.WriteInteger(row.ColourDistance);
}

TRMusterInfo ReadPatternRow(TReader& r)
{
    TRMusterInfo row;
    row.PatternType = RecordByte(r.ReadInteger());
    row.Colour = r.ReadInteger();
    row.Thickness = r.ReadInteger();
    row.Gap = r.ReadInteger();
    row.Dynamic = r.ReadBoolean();
    row.OuterHeight = r.ReadInteger();
    row.InnerHeight = r.ReadInteger();
    row.PatternLength = r.ReadInteger();
    for (std::int32_t& part : row.PartPercent)
        part = r.ReadInteger();
    row.RestPercent = r.ReadInteger();
    for (std::uint8_t& slope : row.Slopes)
        slope = RecordByte(r.ReadInteger());
    row.Gradient = r.ReadBoolean();
    row.Oscillating = r.ReadBoolean();
    const qint32 count = ReadRowCount(r, MinColourBytes);
    // Emptied first so that the row ends up with just the stored colours, whatever a default row
    // starts with.
    row.Colours.clear();
    row.Colours.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i)
        row.Colours.push_back(r.ReadInteger());
    row.ColourDistance = r.ReadInteger();
    return row;
}

// A symbol graphic: Boolean False for none.
void WriteGraphic(TWriter& w, const std::unique_ptr<TRSMetaInfo>& graphic)
{
    w.WriteBoolean(graphic != nullptr);
    if (graphic)
        graphic->WriteToWriter(w);
}

std::unique_ptr<TRSMetaInfo> ReadGraphic(TReader& r)
{
    // The Boolean decides whether anything follows: after False nothing more is read and the
    // result is null.
    return r.ReadBoolean() ? TRSMetaInfo::CreateFromReader(r) : nullptr;
}

std::unique_ptr<TRSMetaInfo> CopySymbolGraphic(const std::unique_ptr<TRSMetaInfo>& source)
{
    // The graphics are held by unique_ptr, so a second frame needs its own object; null stays
    // null.
    return source ? TRSMetaInfo::CreateCopy(*source) : nullptr;
}

} // namespace

// An unknown kind gives an empty name, which GetTypeName passes on to the draft caption.
QString FrameKindName(int kind)
{
    switch (kind) {
    case raLinien: return QStringLiteral("Linien-Rahmen");
    case raBilder: return QStringLiteral("Bilder-Rahmen");
    case raSymbole: return QStringLiteral("Symbol-Rahmen");
    case raMuster: return QStringLiteral("Muster-Rahmen");
    case raSchmuck: return QStringLiteral("Schmuck-Rahmen");
    default: return QString();
    }
}

// A thickness of 0 becomes 1 and one of 80 becomes 50. Colour, alpha and corner style pass through
// unchanged.
TRLinienInfo BoundedLineRow(const TRLinienInfo& row)
{
    TRLinienInfo b = row;
    b.Thickness = Clamped(row.Thickness, 1, 50);
    b.Gap = Clamped(row.Gap, 0, 100);
    b.CornerSize = Clamped(row.CornerSize, 10, 500);
    return b;
}

TRMusterInfo BoundedPatternRow(const TRMusterInfo& row)
{
    TRMusterInfo b = row;
    b.Thickness = Clamped(row.Thickness, 1, 20);
    b.Gap = Clamped(row.Gap, 0, 100);
    b.OuterHeight = Clamped(row.OuterHeight, 0, 100);
    b.InnerHeight = Clamped(row.InnerHeight, 0, 100);
    b.PatternLength = Clamped(row.PatternLength, 10, 500);
    b.PartPercent[0] = Clamped(row.PartPercent[0], 0, 50);
    // The first part has its own range; after it, odd and even positions alternate between two. A
    // value of 200 is cut to 150 at index 3 but to 70 at index 4. RestPercent is left as it is.
    for (int i = 1; i < 8; ++i)
        b.PartPercent[size_t(i)] =
            i % 2 ? Clamped(row.PartPercent[size_t(i)], -90, 150) : Clamped(row.PartPercent[size_t(i)], -50, 70);
    // The slopes are unsigned, so an upper bound is enough: 12 becomes 10. The explicit type is
    // needed because the literal 10 is an int and std::min wants equal types.
    for (std::uint8_t& slope : b.Slopes)
        slope = std::min<std::uint8_t>(slope, 10);
    b.ColourDistance = Clamped(row.ColourDistance, 10, 500);
    return b;
}

TRLinienInfos DefaultLineRows()
{
    // TColor holds blue in the high byte and red in the low one, so 0xFF0000 is blue here, the
    // reverse of the ARGB values used for the fill.
    const TRLinienInfo blue{0xFF0000, 255, 2, 5, 0, 20};
    const TRLinienInfo red{0x0000FF, 255, 4, 5, 0, 20};
    return {blue, red, blue};
}

TRMusterInfos DefaultPatternRows()
{
    // One row with the type's own defaults, unlike the rows ResizeMusterInfos appends, which are
    // mostly zeroed.
    return {TRMusterInfo()};
}

// --- symbol graphics ---------------------------------------------------------------------------------

std::unique_ptr<TRSMetaInfo> TRSMetaInfo::CreateCopy(const TRSMetaInfo& source)
{
    return std::make_unique<TRSMetaInfo>(source.Metafile, source.Height, source.Width);
}

std::unique_ptr<TRSMetaInfo> TRSMetaInfo::CreateFromReader(TReader& reader)
{
    std::optional<QByteArray> bytes = reader.ReadBinaryBlock(); // checked against what remains
    // Tests whether there is a block at all, not whether it has content: an empty block passes and
    // gives a graphic without data.
    if (!bytes)
        throw EReadError(SInvalidPropertyValue.toString());
    const std::int32_t height = reader.ReadInteger();
    const std::int32_t width = reader.ReadInteger();
    return std::make_unique<TRSMetaInfo>(*bytes, height, width);
}

void TRSMetaInfo::WriteToWriter(TWriter& writer) const
{
    // CreateFromReader expects this order: the bytes, then the height, then the width.
    writer.WriteBinary(Metafile);
    writer.WriteInteger(Height);
    writer.WriteInteger(Width);
}

// --- the field ---------------------------------------------------------------------------------------------

TFeldRahmen::TFeldRahmen(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldBasis(area, sheetPoint, view), LineRows(DefaultLineRows()), PatternRows(DefaultPatternRows()),
      FFill(TFillInfo::CreateGradient(bfVert, 0xFFFFFF00, 0xFF008000, false, 1)), FPicture(std::make_unique<TBild>())
{
    // The initialisers above have already created the fill and the picture; the other methods use
    // both without a null test, so neither pointer may be reset.
    SetType(ftRahmen);
}

TFeldRahmen::~TFeldRahmen() = default;

std::unique_ptr<TFeldBasis> TFeldRahmen::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldRahmen>(nullptr, TGPPointF{}, view);
}

QString TFeldRahmen::GetTypeName() const
{
    return FrameKindName(Kind);
}

bool TFeldRahmen::HasFill() const
{
    return FFill->Active;
}

// HasFill looks at the Active flag alone, so setting the file would not be enough to make the
// frame count as filled.
void TFeldRahmen::SetFillPicture(const QString& fileName)
{
    FFill->SetImageFile(fileName);
    FFill->Active = true;
}

// WriteToWriter is const and does not mark the fill itself, so this has to run before the record
// is written.
void TFeldRahmen::PrepareSave()
{
    FFill->MarkStructureUsed();
}

void TFeldRahmen::Assign(const TFeldBasis& source)
{
    TFeldBasis::Assign(source);
    // A source of another field type has contributed its base part by now; the frame settings then
    // stay untouched. A frame assigned to itself stops here as well.
    const auto* frame = dynamic_cast<const TFeldRahmen*>(&source);
    if (!frame || frame == this)
        return;
    Kind = frame->Kind;
    // The frame's distance from the field edge (set on the dialog's position page).
    SetMargin(frame->Margin());
    FillInner = frame->FillInner;
    FFill->Assign(frame->FFill.get());
    FPicture->Assign(*frame->FPicture);
    ShowPicture = frame->ShowPicture;
    FitToPicture = frame->FitToPicture;
    PictureHAlign = frame->PictureHAlign;
    PictureVAlign = frame->PictureVAlign;
    LineRows = frame->LineRows;
    PatternRows = frame->PatternRows;
    BevelStyle = frame->BevelStyle;
    BandWidth = frame->BandWidth;
    BandFill = frame->BandFill;
    BandColour = frame->BandColour;
    // Name and image are taken over as a pair without a new lookup, which keeps them matched as
    // SetTextureName leaves them.
    FTextureName = frame->FTextureName;
    FTextureImage = frame->FTextureImage;
    SymbolKind = frame->SymbolKind;
    SymbolFont = frame->SymbolFont;
    // Each frame gets its own copy. If the source has no graphic, the one held here is released.
    SymbolGraphicH = CopySymbolGraphic(frame->SymbolGraphicH);
    SymbolGraphicV = CopySymbolGraphic(frame->SymbolGraphicV);
    TurnSymbols = frame->TurnSymbols;
    SymbolDistance = frame->SymbolDistance;
    FixedDistance = frame->FixedDistance;
    SizeVariation = frame->SizeVariation;
    MinSizePercent = frame->MinSizePercent;
}

void TFeldRahmen::CollectFonts(QStringList& fonts) const
{
    const QString resolved = TGPFontFamily(StandInFace(SymbolFont.FaceName)).GetInstalledName();
    const QString name = resolved.isEmpty() ? SymbolFont.FaceName : resolved;
    if (!name.isEmpty() && !fonts.contains(name, Qt::CaseInsensitive))
        fonts.append(name);
}

void TFeldRahmen::ResizeLinienInfos(int delta)
{
    // The change is relative and stops at zero: 3 rows and -5 give an empty list. The size is made
    // signed before adding, as an unsigned sum would wrap round. Added rows are all zero, not
    // copies of the default rows.
    LineRows.resize(size_t(std::max<qsizetype>(0, qsizetype(LineRows.size()) + delta)), TRLinienInfo{0, 0, 0, 0, 0, 0});
}

void TFeldRahmen::ResizeMusterInfos(int delta)
{
    // Starts from a default row and clears the measures, percentages and colours. PatternType,
    // Dynamic, Slopes and Gradient are not touched, so added rows keep the type's defaults for
    // them.
    TRMusterInfo zero;
    zero.Colour = 0;
    zero.Thickness = zero.Gap = zero.OuterHeight = zero.InnerHeight = zero.PatternLength = 0;
    zero.PartPercent.fill(0);
    zero.RestPercent = 0;
    zero.Oscillating = false;
    zero.Colours.clear();
    zero.ColourDistance = 0;
    PatternRows.resize(size_t(std::max<qsizetype>(0, qsizetype(PatternRows.size()) + delta)), zero);
}

// Keeps name and image in step: after a lookup either both are set or both are empty, so a name
// that cannot be found is not stored. A name equal to the current one returns without a lookup.
void TFeldRahmen::SetTextureName(const QString& name)
{
    if (name == FTextureName)
        return;
    FTextureName = name;
    if (name.isEmpty()) {
        FTextureImage = nullptr;
        return;
    }
    FTextureImage = TextureImageByName(name);
    if (!FTextureImage)
        FTextureName.clear();
}

void TFeldRahmen::SetSymbolGrafikH(const QByteArray& metafile, std::int32_t width, std::int32_t height)
{
    // The graphic's constructor takes height before width, the reverse of this method's
    // parameters. Both are plain integers, so the compiler would not notice a swap.
    SymbolGraphicH = std::make_unique<TRSMetaInfo>(metafile, height, width);
}

void TFeldRahmen::SetSymbolGrafikV(const QByteArray& metafile, std::int32_t width, std::int32_t height)
{
    SymbolGraphicV = std::make_unique<TRSMetaInfo>(metafile, height, width);
}

// --- record ---------------------------------------------------------------------------------------------------

void TFeldRahmen::WriteToWriter(TWriter& w) const
{
    // The tag precedes the common record, and ReadFromReader starts with the common record, not
    // with the tag.
    w.WriteInteger(FieldTagOfType(ftRahmen));
    TFeldBasis::WriteToWriter(w);
    w.WriteInteger(Kind);
    FFill->WriteToWriter(w);
    FPicture->WriteToWriter(w, false);
    w.WriteBoolean(ShowPicture);
    w.WriteBoolean(FitToPicture);
    w.WriteInteger(PictureHAlign);
    w.WriteInteger(PictureVAlign);
    w.WriteBoolean(FillInner);
    WriteKindData(w);
}

// Settings that belong to another kind are not written. A frame switched from lines to symbols
// before saving therefore comes back with default line rows.
void TFeldRahmen::WriteKindData(TWriter& w) const
{
    switch (Kind) {
    case raLinien:
        w.WriteInteger(qint64(LineRows.size()));
        for (const TRLinienInfo& row : LineRows)
            WriteLineRow(w, row);
        break;
    case raBilder:
        w.WriteInteger(BevelStyle);
        w.WriteInteger(BandWidth);
        w.WriteInteger(BandFill);
        w.WriteInteger(BandColour);
        w.WriteString(FTextureName);
        break;
    case raSymbole:
        w.WriteInteger(SymbolKind);
        // Announces the font items that follow. This writer always includes them, while
        // ReadKindData also accepts False and then keeps the font it has.
        w.WriteBoolean(true);
        w.WriteString(SymbolFont.FaceName);
        w.WriteInteger(SymbolFont.Size);
        w.WriteInteger(SymbolFont.Colour);
        // The symbol is held as a code page 1252 byte but stored as a Unicode character: 0x80, the
        // euro sign, goes out as U+20AC.
        w.WriteChar(QChar(CodePage::Cp1252ToUnicode(SymbolFont.Char)));
        WriteGraphic(w, SymbolGraphicH);
        WriteGraphic(w, SymbolGraphicV);
        w.WriteBoolean(TurnSymbols);
        w.WriteInteger(SymbolDistance);
        w.WriteBoolean(FixedDistance);
        w.WriteInteger(SizeVariation);
        w.WriteInteger(MinSizePercent);
        break;
    case raMuster:
        w.WriteInteger(qint64(PatternRows.size()));
        for (const TRMusterInfo& row : PatternRows)
            WritePatternRow(w, row);
        break;
    default: break; // the ornament and unknown kinds store nothing
    }
}

void TFeldRahmen::ReadFromReader(TReader& r)
{
    TFeldBasis::ReadFromReader(r);
    // Minor version 13 is the first with the present layout of the common part. From there on
    // alpha and pattern rows are present as well, hence the two true flags below.
    if (ReadMinorVersion < 13) {
        ReadOldRecord(r);
        return;
    }
    Kind = RecordByte(r.ReadInteger());
    FFill->ReadFromReader(r);
    FPicture->ReadFromReader(r, ReadMinorVersion, false);
    ShowPicture = r.ReadBoolean();
    FitToPicture = r.ReadBoolean();
    PictureHAlign = RecordByte(r.ReadInteger());
    PictureVAlign = RecordByte(r.ReadInteger());
    FillInner = r.ReadBoolean();
    ReadKindData(r, true, true);
}

void TFeldRahmen::ReadOldRecord(TReader& r)
{
    Kind = RecordByte(r.ReadInteger());
    // Old records describe the fill in separate parts. The kind is needed twice: for the fill
    // itself and, in the oldest records, to tell whether the picture is shown.
    const TOldFillParts parts = ReadOldFillParts(r);
    const int fillKind = parts.Kind;
    // A picture "fill" of these records is the frame's picture, not a fill.
    FFill->SetFromOldKind(fillKind == fkImage ? fkNone : fillKind, parts.Blend, parts.TextureName, parts.HatchOrNone(),
                          nullptr);
    // Compares addresses, not contents: the fill counts as inactive when it is the one shared
    // empty fill object.
    FFill->Active = &FFill->BaseFill() != &EmptyFill();
    FPicture->ReadFromReader(r, ReadMinorVersion, false);
    // Up to major version 7 the record has no picture settings. Whether the picture shows then
    // follows from the fill kind, while fitting and alignment keep their present values.
    if (ReadMajorVersion > 7) {
        ShowPicture = r.ReadBoolean();
        FitToPicture = r.ReadBoolean();
        PictureHAlign = RecordByte(r.ReadInteger());
        PictureVAlign = RecordByte(r.ReadInteger());
    } else {
        ShowPicture = fillKind == fkImage;
    }
    FillInner = r.ReadBoolean();
    // These flags go by the minor version, unlike the test above. Minor version 9, for example,
    // has pattern rows but no alpha in its line rows.
    ReadKindData(r, ReadMinorVersion >= 10, ReadMinorVersion > 8);
}

void TFeldRahmen::ReadKindData(TReader& r, bool withAlpha, bool withPatterns)
{
    switch (Kind) {
    case raLinien: {
        // Without alpha a row has five integers, so the smallest row drops from 12 to 10 bytes;
        // the larger figure could reject a valid old record.
        const qint32 count = ReadRowCount(r, withAlpha ? MinLineRowBytes : MinLineRowBytes - 2);
        TRLinienInfos rows;
        rows.reserve(size_t(count));
        for (qint32 i = 0; i < count; ++i)
            rows.push_back(ReadLineRow(r, withAlpha));
        // Replaced once every row has been read, so an exception on the way leaves the former rows
        // in place.
        LineRows = std::move(rows);
        break;
    }
    case raBilder: {
        BevelStyle = RecordByte(r.ReadInteger());
        BandWidth = r.ReadInteger();
        BandFill = RecordByte(r.ReadInteger());
        BandColour = r.ReadInteger();
        // An unknown texture is dropped: the band is then not textured.
        FTextureName.clear();
        // With the old name gone, SetTextureName cannot leave early on an equal name and looks the
        // texture up afresh. An empty stored name returns at once, with both members already
        // cleared.
        FTextureImage = nullptr;
        SetTextureName(r.ReadString());
        break;
    }
    case raSymbole: {
        SymbolKind = RecordByte(r.ReadInteger());
        if (r.ReadBoolean()) {
            TRahmenZeichen font;
            font.FaceName = r.ReadString();
            font.Size = r.ReadInteger();
            font.Colour = r.ReadInteger();
            const int code = CodePage::UnicodeToCp1252(r.ReadChar().unicode());
            // A character with no place in code page 1252 gives a negative code and becomes a
            // question mark; a plain cast would turn it into some unrelated symbol.
            font.Char = std::uint8_t(code < 0 ? '?' : code);
            SymbolFont = font;
        }
        SymbolGraphicH = ReadGraphic(r);
        SymbolGraphicV = ReadGraphic(r);
        TurnSymbols = r.ReadBoolean();
        SymbolDistance = r.ReadInteger();
        FixedDistance = r.ReadBoolean();
        SizeVariation = RecordByte(r.ReadInteger());
        MinSizePercent = r.ReadInteger();
        break;
    }
    case raMuster: {
        // Records of minor version 8 and below hold no pattern rows. Reading a count here would
        // consume data that belongs to whatever follows, so the present rows stay.
        if (!withPatterns)
            break;
        const qint32 count = ReadRowCount(r, MinPatternRowBytes);
        TRMusterInfos rows;
        rows.reserve(size_t(count));
        for (qint32 i = 0; i < count; ++i)
            rows.push_back(ReadPatternRow(r));
        PatternRows = std::move(rows);
        break;
    }
    default: break;
    }
}

// --- painting -----------------------------------------------------------------------------------------------------

void TFeldRahmen::Paint(TGPGraphics& graphics)
{
    // BeginPaint has to run before PaintRect is used for drawing, and the guard keeps its state
    // until both the base and the frame have been painted.
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TFeldBasis::Paint(graphics);
    // Draft painting replaces the whole frame by a caption with the name of its kind, so
    // PaintFrame is not reached.
    if (FieldDraftPaint)
        DrawDraftCaption(graphics, GetTypeName(), PaintRect());
    else
        PaintFrame(graphics, PaintRect());
}
