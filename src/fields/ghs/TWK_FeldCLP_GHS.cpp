#include "fields/ghs/TWK_FeldCLP_GHS.h"

#include "base/ObjPool.h"
#include "base/TypedStream.h"
#include "controls/PictureView.h"
#include "fields/FieldHelpers.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "platform/gdiplus/GpPath.h"
#include "text/GPEnvelopeText.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

void SetFont(TFontInfo& font, float size, bool bold)
{
    font.SetDefault();
    font.Size = size;
    font.SetBold(bold);
    font.Color = 0xFF000000;
}

// A pictogram id costs at least two bytes (tag and value).
constexpr qint64 MinIdBytes = 2;

// A float of the record as a 32-bit float: beyond its range infinite (drawing treats it as the
// default), not a number kept.
float RecordFloat(double v)
{
    if (std::isnan(v))
        return std::numeric_limits<float>::quiet_NaN();
    if (v > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (v < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return float(v);
}

} // namespace

TFeldCLP_GHS::TFeldCLP_GHS(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldBasis(area, sheetPoint, view), FPictograms(TObjPool<TGHSSymbol>::CreateSorted(&CompareGHSSymbols, false)),
      FKey(std::make_unique<TGHSSymbol>(0, QString(), QString())), FStatementLayouter(std::make_unique<TGPBlockText>()),
      FStatementPath(std::make_unique<TGPGraphicsPath>())
{
    SetType(ftCLP_GHS);
    SetMargin(TextMargin);
    SetRotatable(true);
    SetFont(TextFont, 10, true);
    SetFont(ProductNameFont, 13, true);
    SetFont(SubtitleFont, 9, true);
    SetFont(SignalWordFont, 11, true);
    SetFont(QuantityFont, 10, false);
    SetFont(CompanyFont, 8, true);
    SetFont(ExtraTextFont, 8, false);
    SetFont(HStatementFont, 8, false);
    SetFont(PStatementFont, 8, false);
}

TFeldCLP_GHS::~TFeldCLP_GHS() = default;

std::unique_ptr<TFeldBasis> TFeldCLP_GHS::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldCLP_GHS>(nullptr, TGPPointF{}, view);
}

QString TFeldCLP_GHS::GetTypeName() const
{
    return QStringLiteral("GHS-CLP-Feld");
}

// --- pictograms ------------------------------------------------------------------------------------

bool TFeldCLP_GHS::HasSymbol(int id) const
{
    FKey->Id = id;
    return FPictograms->Find(FKey.get()) != nullptr;
}

void TFeldCLP_GHS::AddSymbol(TGHSSymbol* entry)
{
    if (entry && !HasSymbol(entry->Id))
        FPictograms->Add(entry);
}

void TFeldCLP_GHS::RemoveSymbol(TGHSSymbol* entry)
{
    if (entry)
        FPictograms->Remove(entry);
}

void TFeldCLP_GHS::ClearSymbols()
{
    FPictograms->Clear();
}

int TFeldCLP_GHS::PictogramCount() const
{
    return FPictograms->Count();
}

TGHSSymbol* TFeldCLP_GHS::Pictogram(int index) const
{
    return FPictograms->Items(index);
}

std::vector<TGHSSymbol*> TFeldCLP_GHS::VisiblePictograms() const
{
    std::vector<TGHSSymbol*> visible;
    for (int i = 0; i < FPictograms->Count(); ++i) {
        TGHSSymbol* symbol = FPictograms->Items(i);
        if (symbol->IsTransport == TransportKind)
            visible.push_back(symbol);
    }
    return visible;
}

void TFeldCLP_GHS::FillPictogramView(TPictureView& view) const
{
    view.BeginUpdate();
    try {
        view.Clear();
        const TGHSSymbole& catalogue = GHSCatalogue();
        for (int i = 0; i < catalogue.Count(); ++i) {
            TGHSSymbol* entry = catalogue.GetItem(i);
            if (entry->IsTransport != TransportKind)
                continue;
            const int index = view.AddItem(entry);
            if (HasSymbol(entry->Id))
                view.SelectItem(index, true);
        }
    } catch (...) {
        view.EndUpdate();
        throw;
    }
    view.EndUpdate();
}

// --- copying -----------------------------------------------------------------------------------------

void TFeldCLP_GHS::Assign(const TFeldBasis& source)
{
    TFeldBasis::Assign(source);
    const auto* block = dynamic_cast<const TFeldCLP_GHS*>(&source);
    if (!block || block == this)
        return;
    LayoutKind = block->LayoutKind;
    SignalWord = block->SignalWord;
    SignalWordAlign = block->SignalWordAlign;
    TransportKind = block->TransportKind;
    FPictograms->Clear();
    for (int i = 0; i < block->FPictograms->Count(); ++i)
        FPictograms->Add(block->FPictograms->Items(i));
    Arrangement = block->Arrangement;
    AreaShare = block->AreaShare;
    SizeMode = block->SizeMode;
    FixedSize = block->FixedSize;
    RelativeSize = block->RelativeSize;
    MinSize = block->MinSize;
    MaxSize = block->MaxSize;
    EdgeDistance = block->EdgeDistance;
    SimpleText = block->SimpleText;
    ProductName = block->ProductName;
    Subtitle = block->Subtitle;
    Quantity = block->Quantity;
    Company = block->Company;
    ExtraText = block->ExtraText;
    HStatements = block->HStatements;
    PStatements = block->PStatements;
    ShowHHeading = block->ShowHHeading;
    ShowPHeading = block->ShowPHeading;
    ShowSeparator = block->ShowSeparator;
    TextFont.Assign(block->TextFont);
    ProductNameFont.Assign(block->ProductNameFont);
    SubtitleFont.Assign(block->SubtitleFont);
    SignalWordFont.Assign(block->SignalWordFont);
    QuantityFont.Assign(block->QuantityFont);
    CompanyFont.Assign(block->CompanyFont);
    ExtraTextFont.Assign(block->ExtraTextFont);
    HStatementFont.Assign(block->HStatementFont);
    PStatementFont.Assign(block->PStatementFont);
    FrameOn = block->FrameOn;
    FrameColour = block->FrameColour;
    FrameWidth = block->FrameWidth;
    RoundCorners = block->RoundCorners;
    InnerLines = block->InnerLines;
    InnerLineColour = block->InnerLineColour;
    InnerLineWidth = block->InnerLineWidth;
    FillColour = block->FillColour;
}

// --- record ----------------------------------------------------------------------------------------------

void TFeldCLP_GHS::WriteToWriter(TWriter& w) const
{
    if (GetType() == ftCLP_GHS)
        w.WriteInteger(FieldTagOfType(ftCLP_GHS));
    TFeldBasis::WriteToWriter(w);
    w.WriteInteger(LayoutKind);
    w.WriteInteger(SignalWord);
    w.WriteInteger(std::int8_t(SignalWordAlign & 0xFF));
    w.WriteBoolean(TransportKind);
    w.WriteInteger(FPictograms->Count());
    for (int i = 0; i < FPictograms->Count(); ++i)
        w.WriteInteger(FPictograms->Items(i)->Id);
    w.WriteInteger(Arrangement);
    w.WriteFloat(AreaShare);
    w.WriteInteger(SizeMode);
    w.WriteFloat(FixedSize);
    w.WriteFloat(RelativeSize);
    w.WriteFloat(MinSize);
    w.WriteFloat(MaxSize);
    w.WriteFloat(EdgeDistance);
    for (const QString* text :
         {&SimpleText, &ProductName, &Subtitle, &Quantity, &Company, &ExtraText, &HStatements, &PStatements})
        w.WriteString(*text);
    w.WriteBoolean(ShowHHeading);
    w.WriteBoolean(ShowPHeading);
    w.WriteBoolean(ShowSeparator);
    w.WriteBoolean(FrameOn);
    w.WriteInteger(qint64(FrameColour));
    w.WriteFloat(FrameWidth);
    w.WriteBoolean(RoundCorners);
    w.WriteBoolean(InnerLines);
    w.WriteInteger(qint64(InnerLineColour));
    w.WriteFloat(InnerLineWidth);
    w.WriteInteger(qint64(FillColour));
    for (const TFontInfo* font : {&TextFont, &ProductNameFont, &SubtitleFont, &QuantityFont, &CompanyFont,
                                  &ExtraTextFont, &HStatementFont, &PStatementFont})
        font->WriteToWriter(w);
}

void TFeldCLP_GHS::ReadFromReader(TReader& r)
{
    TFeldBasis::ReadFromReader(r);
    LayoutKind = RecordByte(r.ReadInteger());
    SignalWord = RecordByte(r.ReadInteger());
    SignalWordAlign = std::int8_t(RecordByte(r.ReadInteger()));
    TransportKind = r.ReadBoolean();
    const qint32 count = r.ReadInteger();
    if (count < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    if (const qint64 left = r.BytesLeft(); left >= 0 && count > left / MinIdBytes)
        throw EReadError(SReadError.toString());
    FPictograms->Clear();
    for (qint32 i = 0; i < count; ++i) {
        // An id the catalogue does not know is skipped.
        if (TGHSSymbol* entry = GHSCatalogue().FindById(r.ReadInteger()); entry && !HasSymbol(entry->Id))
            FPictograms->Add(entry);
    }
    Arrangement = RecordByte(r.ReadInteger());
    AreaShare = RecordFloat(r.ReadFloat());
    SizeMode = RecordByte(r.ReadInteger());
    FixedSize = RecordFloat(r.ReadFloat());
    RelativeSize = RecordFloat(r.ReadFloat());
    MinSize = RecordFloat(r.ReadFloat());
    MaxSize = RecordFloat(r.ReadFloat());
    EdgeDistance = RecordFloat(r.ReadFloat());
    for (QString* text :
         {&SimpleText, &ProductName, &Subtitle, &Quantity, &Company, &ExtraText, &HStatements, &PStatements})
        *text = r.ReadString();
    ShowHHeading = r.ReadBoolean();
    ShowPHeading = r.ReadBoolean();
    ShowSeparator = r.ReadBoolean();
    FrameOn = r.ReadBoolean();
    FrameColour = ARGB(r.ReadInt64());
    FrameWidth = RecordFloat(r.ReadFloat());
    RoundCorners = r.ReadBoolean();
    InnerLines = r.ReadBoolean();
    InnerLineColour = ARGB(r.ReadInt64());
    InnerLineWidth = RecordFloat(r.ReadFloat());
    FillColour = ARGB(r.ReadInt64());
    for (TFontInfo* font : {&TextFont, &ProductNameFont, &SubtitleFont, &QuantityFont, &CompanyFont, &ExtraTextFont,
                            &HStatementFont, &PStatementFont})
        font->ReadFromReader(r);
    // The signal-word font is not stored: a read block has the default.
    SetFont(SignalWordFont, 11, true);
}
