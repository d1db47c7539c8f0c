#include "fields/FeldObjekt.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldHelpers.h"

namespace {

constexpr ARGB CaptionColor = 0xFFFF0000; // the window-system colour 0x0000FF made opaque

} // namespace

const QString NoObjectCaption = QStringLiteral("Kein Objekt verfügbar!");

TFeldObjekt::TFeldObjekt(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldFlaeche(area, sheetPoint, view, false)
{
    SetType(ftObjekt);
    SetRotatable(true);
}

TFeldObjekt::~TFeldObjekt() = default;

std::unique_ptr<TFeldBasis> TFeldObjekt::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldObjekt>(nullptr, TGPPointF{}, view);
}

void TFeldObjekt::Assign(const TFeldBasis& source)
{
    TFeldFlaeche::Assign(source);
    const auto* object = dynamic_cast<const TFeldObjekt*>(&source);
    if (!object || object == this)
        return;
    FObject = object->FObject;
    Stretch = object->Stretch;
    SetMargin(object->Margin());
}

// --- record -----------------------------------------------------------------------------------------------------

void TFeldObjekt::WriteToWriter(TWriter& w) const
{
    if (GetType() == ftObjekt)
        w.WriteInteger(FieldTagOfType(ftObjekt));
    TFeldFlaeche::WriteToWriter(w);
    w.WriteBoolean(Stretch);
    w.WriteFloat(Margin());
    w.WriteBoolean(HasOleObject());
}

void TFeldObjekt::ReadFromReader(TReader& r)
{
    TFeldFlaeche::ReadFromReader(r);
    Stretch = r.ReadBoolean();
    SetMargin(RecordWidth(ReadMinorVersion >= 13 ? r.ReadFloat() : double(r.ReadInteger())));
    FHasObject = r.ReadBoolean();
    FObject.clear(); // it comes with the side data
}

// --- painting ------------------------------------------------------------------------------------------------

void TFeldObjekt::Paint(TGPGraphics& graphics)
{
    TFeldFlaeche::Paint(graphics);
    const TStateGuard guard(graphics, BeginPaint(graphics));
    if (FieldDraftPaint)
        return;
    TGPRectF content = PaintRect();
    GetContentRect(content);
    const float angle = GetDisplayAngle();
    if (angle != 0)
        graphics.RotateTransform(-angle);
    if (auto* g = dynamic_cast<TMyGraphics*>(&graphics)) {
        TGPRectF measured;
        DrawCaptionText(*g, NoObjectCaption, content, CaptionColor, measured);
    }
}
