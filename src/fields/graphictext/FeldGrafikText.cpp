#include "fields/graphictext/FeldGrafikText.h"

#include "base/TypedStream.h"
#include "document/DocumentState.h"
#include "document/FieldResources.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldHelpers.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "fields/graphictext/GraphicTextLayout.h"
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"
#include "text/GPTextStuff.h"
#include "text/TextInfo.h"

#include <algorithm>
#include <cmath>

TChooseMissingGraphicFontProc ChooseMissingGraphicFontProc;

namespace {

// The handle tolerance of the text-path editor in sheet units, divided by the zoom.
constexpr float HandleTolerance = 50;
// Bounds of the values of the record that are no lengths.
constexpr float MaxPercent = 10000;
constexpr float MaxAngle = 36000;

// A value of the record: the default when it is no number, else within the bounds.
float RecordValue(double v, float fallback, float bound)
{
    if (!std::isfinite(v))
        return fallback;
    return float(std::clamp(v, -double(bound), double(bound)));
}

// A count of list entries of the record, each taking at least entryBytes.
int RecordCount(TReader& reader, qint64 entryBytes)
{
    const qint64 count = reader.ReadInteger();
    const qint64 left = reader.BytesLeft();
    if (count < 0 || (left >= 0 && count > left / entryBytes))
        throw EReadError(SReadError.toString());
    return int(count);
}

// The bytes of a Float value: its tag and 10 bytes.
constexpr qint64 FloatBytes = 1 + Extended80::Size;

template <class T>
void MoveEntry(std::vector<T>& list, int from, int to)
{
    const int n = int(list.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    const T entry = list[size_t(from)];
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, entry);
}

template <class T>
void InsertEntry(std::vector<T>& list, int index, const T& entry)
{
    if (index >= 0 && index <= int(list.size()))
        list.insert(list.begin() + index, entry);
}

template <class T>
void DeleteEntry(std::vector<T>& list, int index)
{
    if (index >= 0 && index < int(list.size()))
        list.erase(list.begin() + index);
}

} // namespace

TFeldGrafikText::TFeldGrafikText(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldFlaeche(area, sheetPoint, view, false), FGraphicFont(GraphicFontsPool().FirstFont()),
      FTextLayout(std::make_unique<TTextInfo>()), FGlyphOutline(std::make_unique<TGPGraphicsPath>())
{
    SetType(ftGrafikText);
    SetRotatable(true);
}

TFeldGrafikText::~TFeldGrafikText() = default;

std::unique_ptr<TFeldBasis> TFeldGrafikText::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldGrafikText>(nullptr, TGPPointF{}, view);
}

void TFeldGrafikText::Assign(const TFeldBasis& source)
{
    TFeldFlaeche::Assign(source);
    const auto* other = dynamic_cast<const TFeldGrafikText*>(&source);
    if (other && other != this) {
        FGraphicText = other->FGraphicText;
        FGraphicFont = other->FGraphicFont;
        FCharHeight = other->FCharHeight;
        FLineSpacing = other->FLineSpacing;
        FTextLayout->Assign(*other->FTextLayout);
        FRotateChars = other->FRotateChars;
        FMaxRotation = other->FMaxRotation;
        FRotations = other->FRotations;
        FOffsetChars = other->FOffsetChars;
        FMaxOffsetH = other->FMaxOffsetH;
        FMaxOffsetV = other->FMaxOffsetV;
        FOffsets = other->FOffsets;
    }
    ResetTextCache();
}

// --- settings -----------------------------------------------------------------------------------------------

void TFeldGrafikText::SetGraphicText(const QString& text)
{
    FGraphicText = text;
    ResetTextCache();
}

void TFeldGrafikText::SetGraphicFont(TGraphicFont* font)
{
    FGraphicFont = font;
    ResetTextCache();
}

void TFeldGrafikText::SetCharHeight(float height)
{
    FCharHeight = RecordWidth(height);
    ResetTextCache();
}

void TFeldGrafikText::SetLineSpacing(float percent)
{
    FLineSpacing = RecordValue(percent, 10, MaxPercent);
    ResetTextCache();
}

void TFeldGrafikText::SetRotateChars(bool on)
{
    FRotateChars = on;
    ResetTextCache();
}

void TFeldGrafikText::SetOffsetChars(bool on)
{
    FOffsetChars = on;
    ResetTextCache();
}

void TFeldGrafikText::SetMaxOffsets(float horizontal, float vertical)
{
    FMaxOffsetH = horizontal;
    FMaxOffsetV = vertical;
}

void TFeldGrafikText::AddRotation(float angle)
{
    FRotations.push_back(angle);
    ResetTextCache();
}

void TFeldGrafikText::SetRotationCount(int n)
{
    FRotations.resize(size_t(std::max(n, 0)), 0.0f);
    ResetTextCache();
}

void TFeldGrafikText::DeleteRotation(int index)
{
    DeleteEntry(FRotations, index);
    ResetTextCache();
}

void TFeldGrafikText::InsertRotation(int index, float angle)
{
    InsertEntry(FRotations, index, angle);
    ResetTextCache();
}

void TFeldGrafikText::MoveRotation(int from, int to)
{
    MoveEntry(FRotations, from, to);
    ResetTextCache();
}

void TFeldGrafikText::SetRotation(int index, float angle)
{
    if (index >= 0 && index < int(FRotations.size()))
        FRotations[size_t(index)] = angle;
    ResetTextCache();
}

void TFeldGrafikText::AddOffset(const TGPPointF& offset)
{
    FOffsets.push_back(offset);
    ResetTextCache();
}

void TFeldGrafikText::SetOffsetCount(int n)
{
    FOffsets.resize(size_t(std::max(n, 0)), TGPPointF{0, 0});
    ResetTextCache();
}

void TFeldGrafikText::DeleteOffset(int index)
{
    DeleteEntry(FOffsets, index);
    ResetTextCache();
}

void TFeldGrafikText::InsertOffset(const TGPPointF& offset, int index)
{
    InsertEntry(FOffsets, index, offset);
    ResetTextCache();
}

void TFeldGrafikText::MoveOffset(int from, int to)
{
    MoveEntry(FOffsets, from, to);
    ResetTextCache();
}

void TFeldGrafikText::SetOffset(int index, const TGPPointF& offset)
{
    if (index >= 0 && index < int(FOffsets.size()))
        FOffsets[size_t(index)] = offset;
    ResetTextCache();
}

void TFeldGrafikText::ResetTextCache()
{
    FLayoutCache.reset();
}

bool TFeldGrafikText::TextIsBlank() const
{
    return std::all_of(FGraphicText.begin(), FGraphicText.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

// --- alignment ------------------------------------------------------------------------------------------------

void TFeldGrafikText::AlignText(bool horizontal, int code)
{
    if (horizontal)
        FTextLayout->OldHorzAlignment = code;
    else
        FTextLayout->VertAlignment = code;
    ResetTextCache();
}

void TFeldGrafikText::AlignLeft(bool alsoText)
{
    TFeldFlaeche::AlignLeft(alsoText);
    if (alsoText)
        AlignText(true, 0);
}

void TFeldGrafikText::AlignHCenter(bool alsoText)
{
    TFeldFlaeche::AlignHCenter(alsoText);
    if (alsoText)
        AlignText(true, 1);
}

void TFeldGrafikText::AlignRight(bool alsoText)
{
    TFeldFlaeche::AlignRight(alsoText);
    if (alsoText)
        AlignText(true, 2);
}

void TFeldGrafikText::AlignTop(bool alsoText)
{
    TFeldFlaeche::AlignTop(alsoText);
    if (alsoText)
        AlignText(false, 0);
}

void TFeldGrafikText::AlignVCenter(bool alsoText)
{
    TFeldFlaeche::AlignVCenter(alsoText);
    if (alsoText)
        AlignText(false, 1);
}

void TFeldGrafikText::AlignBottom(bool alsoText)
{
    TFeldFlaeche::AlignBottom(alsoText);
    if (alsoText)
        AlignText(false, 2);
}

// --- record -----------------------------------------------------------------------------------------------------

void TFeldGrafikText::WriteToWriter(TWriter& w) const
{
    if (GetType() == ftGrafikText)
        w.WriteInteger(FieldTagOfType(ftGrafikText));
    TFeldFlaeche::WriteToWriter(w);
    w.WriteString(FGraphicText);
    w.WriteString(FGraphicFont ? FGraphicFont->Name : QString());
    w.WriteFloat(FCharHeight);
    w.WriteFloat(FLineSpacing);
    FTextLayout->WriteToWriter(w);
    w.WriteBoolean(FRotateChars);
    w.WriteFloat(FMaxRotation);
    w.WriteInteger(qint64(FRotations.size()));
    for (float angle : FRotations)
        w.WriteFloat(angle);
    w.WriteBoolean(FOffsetChars);
    w.WriteFloat(FMaxOffsetH);
    w.WriteFloat(FMaxOffsetV);
    w.WriteInteger(qint64(FOffsets.size()));
    for (const TGPPointF& offset : FOffsets) {
        w.WriteFloat(offset.X);
        w.WriteFloat(offset.Y);
    }
}

void TFeldGrafikText::ReadFromReader(TReader& r)
{
    TFeldFlaeche::ReadFromReader(r);
    ResetTextCache();
    FGraphicText = r.ReadString();
    const QString fontName = r.ReadString();
    if (!fontName.isEmpty()) {
        FGraphicFont = GraphicFontsPool().FindFont(fontName);
        if (!FGraphicFont && ChooseMissingGraphicFontProc)
            FGraphicFont = ChooseMissingGraphicFontProc(fontName, FGraphicText);
    }
    FCharHeight = RecordWidth(r.ReadFloat());
    FLineSpacing = RecordValue(r.ReadFloat(), 10, MaxPercent);
    FTextLayout->ReadFromReader(r);
    FRotateChars = r.ReadBoolean();
    FMaxRotation = RecordValue(r.ReadFloat(), 10, MaxAngle);
    FRotations.assign(size_t(RecordCount(r, FloatBytes)), 0.0f);
    for (float& angle : FRotations)
        angle = RecordValue(r.ReadFloat(), 0, MaxAngle);
    FOffsetChars = r.ReadBoolean();
    FMaxOffsetH = RecordValue(r.ReadFloat(), 9.9f, MaxLength);
    FMaxOffsetV = RecordValue(r.ReadFloat(), 9.9f, MaxLength);
    FOffsets.assign(size_t(RecordCount(r, 2 * FloatBytes)), TGPPointF{0, 0});
    for (TGPPointF& offset : FOffsets) {
        offset.X = RecordValue(r.ReadFloat(), 0, MaxLength);
        offset.Y = RecordValue(r.ReadFloat(), 0, MaxLength);
    }
}

// --- layout and painting ---------------------------------------------------------------------------------------

TGPRectF TFeldGrafikText::ContentRect(const TGPRectF& drawRect) const
{
    TGPRectF content = drawRect;
    GetContentRect(content);
    if (Margin() > 0)
        content = DeflateRectF(content, Margin(), Margin());
    return content;
}

TGraphicTextList TFeldGrafikText::BuildLayout(const TGPRectF& content) const
{
    TGraphicTextList list;
    const TTextInfo& layout = *FTextLayout;
    const int horz = layout.OldHorzAlignment;
    const int vert = layout.VertAlignment;
    if (FGraphicText.contains(QLatin1Char('\r'))) {
        list = FGraphicFont->LayoutBlock(content, FGraphicText, FLineSpacing, vert, horz, FCharHeight);
    } else if (layout.Mode == tmVertical) {
        list = FGraphicFont->LayoutBlock(content, TGPTextCharPaths::StackChars(FGraphicText), FLineSpacing, vert, horz,
                                         FCharHeight);
    } else if (layout.Mode == tmCurved) {
        if (const std::unique_ptr<TGPGraphicsPath> curve = layout.CreatePath(content, FCharHeight / 2))
            list = FGraphicFont->LayoutOnPath(*curve, horz, layout.RotateChars, FCharHeight, FGraphicText, content);
    } else {
        list = FGraphicFont->LayoutBlock(content, FGraphicText, FLineSpacing, vert, horz, FCharHeight);
    }
    if (FRotateChars)
        ApplyGlyphRotations(list, FRotations);
    if (FOffsetChars)
        ApplyGlyphOffsets(list, FOffsets);
    return list;
}

void TFeldGrafikText::Paint(TGPGraphics& graphics)
{
    TFeldFlaeche::Paint(graphics);
    const TStateGuard guard(graphics, BeginPaint(graphics));
    if (!FieldDraftPaint)
        DrawContent(graphics, PaintRect());
}

void TFeldGrafikText::DrawContent(TGPGraphics& graphics, const TGPRectF& drawRect)
{
    if (TextIsBlank() || !FGraphicFont) {
        FLayoutCache.reset();
        FGlyphOutline->Reset();
        return;
    }
    const TGPRectF content = ContentRect(drawRect);
    const bool sameRect = content.X == FLayoutRect.X && content.Y == FLayoutRect.Y && content.Width == FLayoutRect.Width
        && content.Height == FLayoutRect.Height;
    if (!FLayoutCache || !sameRect || FLayoutFont != FGraphicFont || FLayoutFontRevision != FGraphicFont->Revision()) {
        FLayoutCache = std::make_unique<TGraphicTextList>(BuildLayout(content));
        FLayoutRect = content;
        FLayoutFont = FGraphicFont;
        FLayoutFontRevision = FGraphicFont->Revision();
        FGlyphOutline->Reset();
        for (const auto& c : *FLayoutCache)
            c->AddToPath(*FGlyphOutline, content);
    }
    TSavedState state(graphics);
    const float angle = GetDisplayAngle();
    if (angle != 0)
        graphics.RotateTransform(-angle);
    graphics.IntersectClip(content);
    const float rotation = FTextLayout->GetRotation();
    if (rotation != 0)
        graphics.RotateTransform(-rotation);
    for (const auto& c : *FLayoutCache)
        c->Draw(graphics, content);
}

// --- text-path editing -------------------------------------------------------------------------------------------

bool TFeldGrafikText::CanEditTextPath() const
{
    return FTextLayout->HasEditablePath();
}

double TFeldGrafikText::ViewZoom() const
{
    return FieldViewZoom(GetView());
}

void TFeldGrafikText::PaintTextPathEditor(TGPGraphics& graphics, bool showText, double zoom)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    FEditRect = PaintRect();
    GetContentRect(FEditRect);
    const float angle = GetDisplayAngle();
    if (showText && !TextIsBlank() && FGraphicFont) {
        // The glyphs turn with the field, as the rectangle and the curve do.
        TSavedState state(graphics);
        if (angle != 0)
            graphics.RotateTransform(-angle);
        graphics.IntersectClip(FEditRect);
        if (const std::unique_ptr<TGPGraphicsPath> curve = FTextLayout->CreatePath(FEditRect, FCharHeight / 2)) {
            TGraphicTextList list = FGraphicFont->LayoutOnPath(
                *curve, FTextLayout->OldHorzAlignment, FTextLayout->RotateChars, FCharHeight, FGraphicText, FEditRect);
            if (FRotateChars)
                ApplyGlyphRotations(list, FRotations);
            if (FOffsetChars)
                ApplyGlyphOffsets(list, FOffsets);
            const float rotation = FTextLayout->GetRotation();
            if (rotation != 0)
                graphics.RotateTransform(-rotation);
            for (const auto& c : list)
                c->Draw(graphics, FEditRect);
        }
    }
    if (angle != 0)
        graphics.RotateTransform(-angle);
    graphics.DrawRectangle(FieldResources().EditingPen.get(), FEditRect);
    const double z = std::isfinite(zoom) && zoom > 0 ? zoom : 1.0;
    FTextLayout->DrawPath(graphics, FEditRect, float(HandleTolerance / z));
}

int TFeldGrafikText::TextPathHitTest(const TPoint& point, bool add, bool remove)
{
    const TGPPointF local = PointToLocal(TGPPointF{float(point.X), float(point.Y)});
    FPathHandle = FTextLayout->HitTestHandle(local, FEditRect, float(HandleTolerance / ViewZoom()));
    return TextPathCursor(*FTextLayout, local, FEditRect, FPathHandle, add, remove);
}

bool TFeldGrafikText::TextPathMouseDown(const TPoint& point, bool add, bool remove)
{
    const TGPPointF local = PointToLocal(TGPPointF{float(point.X), float(point.Y)});
    bool changed = false;
    if (!TextPathPress(*FTextLayout, local, FEditRect, FPathHandle, add, remove, changed))
        return false;
    if (changed)
        ResetTextCache();
    Invalidate();
    return true;
}

void TFeldGrafikText::TextPathMouseMove(const TPoint& point)
{
    if (FPathHandle < -1)
        return;
    const TGPPointF local = PointToLocal(TGPPointF{float(point.X), float(point.Y)});
    FTextLayout->MovePathPoint(local, FEditRect, FPathHandle);
    ResetTextCache();
    Invalidate();
}

void TFeldGrafikText::DrawEditOutline(bool rebuild)
{
    if (!IsSelected())
        return;
    TFeldFlaeche::DrawEditOutline(rebuild);
    if (FGlyphOutline->GetPointCount() == 0)
        return;
    TGPGraphicsPath outline(*FGlyphOutline);
    const TGPPointF centre = RectFCenter(FieldRect());
    TGPMatrix place;
    place.Translate(centre.X, centre.Y);
    place.Rotate(-(GetDisplayAngle() + FTextLayout->GetRotation()));
    outline.Transform(&place);
    XorOutlineOnView(GetView(), outline);
}
