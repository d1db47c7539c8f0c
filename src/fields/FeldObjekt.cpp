/*
 * Shows the picture stored in an embedded OLE object, or a caption when there is none. The
 * object's bytes are the source of everything else: class name and picture are parsed from them on
 * first demand, and painting on a screen-like device keeps a bitmap of the picture at its current
 * pixel size. New bytes therefore have to go through LoadOleObject, which drops all that was
 * derived from the old ones.
 */
#include "fields/FeldObjekt.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/ole/OlePicture.h"

#include <cmath>

namespace {

constexpr ARGB CaptionColor = 0xFFFF0000; // the window-system colour 0x0000FF made opaque
// Renderings above this many pixels are not kept: the picture is drawn straight to the device.
constexpr qint64 MaxRenderingPixels = qint64(4096) * 4096;

// Where the picture goes in the rectangle: all of it when stretched, else its extent fitted and
// centred.
TGPRectF PictureTarget(const OlePicture::TObjectPicture& picture, const TGPRectF& into, bool stretch)
{
    // Unstretched, an extent of 200 x 100 in a square of 100 x 100 gives 100 x 50, starting 25
    // below the top.
    if (stretch)
        return into;
    return FitRectF(TGPRectF{0, 0, float(picture.Extent.width()), float(picture.Extent.height())}, into);
}

} // namespace

const QString NoObjectCaption = QStringLiteral("Kein Objekt verfügbar!");

TFeldObjekt::TFeldObjekt(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldFlaeche(area, sheetPoint, view, false)
{
    SetType(ftObjekt);
    SetRotatable(true);
}

TFeldObjekt::~TFeldObjekt() = default;

void TFeldObjekt::LoadOleObject(const QByteArray& bytes)
{
    FObject = bytes;
    ForgetStorage();
}

// Drops only the bitmap and keeps the parsed picture. Paint compares nothing but the bitmap's
// size, so a change of Stretch at the same size shows only after this call.
void TFeldObjekt::ClearRendering()
{
    FRendering.reset();
}

void TFeldObjekt::ForgetStorage()
{
    FStorageRead = false;
    FClassName.clear();
    FPicture.reset();
    FRendering.reset();
}

void TFeldObjekt::ReadStorage()
{
    if (FStorageRead)
        return;
    // Set before parsing, so that empty bytes or an object without a usable picture are not tried
    // again at each paint; ForgetStorage clears it.
    FStorageRead = true;
    if (FObject.isEmpty())
        return;
    const OleStorage::TStoredObject object = OleStorage::Read(FObject);
    // The class name is kept even if no picture can be made below.
    FClassName = object.ClassName;
    if (object.Picture)
        if (auto picture = OlePicture::Make(*object.Picture))
            FPicture = std::make_unique<OlePicture::TObjectPicture>(std::move(*picture));
}

QString TFeldObjekt::ObjectClassName()
{
    ReadStorage();
    return FClassName;
}

// The field owns the picture; the pointer holds until ForgetStorage runs, and is null when the
// object yields no picture.
const OlePicture::TObjectPicture* TFeldObjekt::ObjectPicture()
{
    ReadStorage();
    return FPicture.get();
}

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
    // Copies the bytes but not the source's parsed picture or bitmap; this field builds its own
    // when needed. The old bitmap is gone before Stretch changes.
    LoadOleObject(object->FObject);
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
    // The margin is stored as a float from minor version 13 on and as an integer before. Reading
    // the wrong kind would put the following fields out of step.
    SetMargin(RecordWidth(ReadMinorVersion >= 13 ? r.ReadFloat() : double(r.ReadInteger())));
    FHasObject = r.ReadBoolean();
    LoadOleObject(QByteArray()); // it comes with the side data
}

// --- painting ------------------------------------------------------------------------------------------------

void TFeldObjekt::Paint(TGPGraphics& graphics)
{
    TFeldFlaeche::Paint(graphics);
    const TStateGuard guard(graphics, BeginPaint(graphics));
    // Leaving here also spares a draft paint the parsing of the object.
    if (FieldDraftPaint)
        return;
    TGPRectF content = PaintRect();
    GetContentRect(content);
    const float angle = GetDisplayAngle();
    const OlePicture::TObjectPicture* picture = ObjectPicture();
    // The content rectangle's size in device pixels, before the field's own turn.
    const QTransform device = graphics.WorldToDevice();
    // The length of the transformed unit vector gives the scale even under a rotation: at a zoom
    // of 2 turned by 90 degrees, m11 is 0 and m12 is 2 in size, so a width of 100 still gives 200
    // pixels.
    const double pixelsX = std::hypot(device.m11(), device.m12()) * content.Width;
    const double pixelsY = std::hypot(device.m21(), device.m22()) * content.Height;
    if (angle != 0)
        graphics.RotateTransform(-angle);
    if (!picture) {
        // The caption helper takes a TMyGraphics, so other graphics show no caption.
        if (auto* g = dynamic_cast<TMyGraphics*>(&graphics)) {
            TGPRectF measured;
            DrawCaptionText(*g, NoObjectCaption, content, CaptionColor, measured);
        }
        return;
    }
    // Written as a negation so that NaN returns too. From 0.5 on, lround gives at least 1, so the
    // bitmap never has a zero side.
    if (!(pixelsX >= 0.5 && pixelsY >= 0.5))
        return;
    const int width = int(std::lround(pixelsX)), height = int(std::lround(pixelsY));
    // Printers and PDF get the picture itself: a metafile as vectors, a bitmap at its own pixels.
    if (graphics.IsVectorDevice() || qint64(width) * height > MaxRenderingPixels) {
        graphics.DrawImage(picture->Image.get(), PictureTarget(*picture, content, Stretch));
        return;
    }
    // Repaints at the same pixel size reuse the bitmap; a zoom that changes either side renders it
    // anew.
    if (!FRendering || int(FRendering->GetWidth()) != width || int(FRendering->GetHeight()) != height)
        RenderObject(*picture, width, height);
    graphics.DrawImage(FRendering.get(), content, 0, 0, float(width), float(height), TUnit::Pixel, nullptr);
}

void TFeldObjekt::RenderObject(const OlePicture::TObjectPicture& picture, int width, int height)
{
    // A bitmap cleared to transparent: what the picture does not touch stays so.
    auto rendering = std::make_unique<TGPBitmap>(width, height, TPixelFormat::Format32bppARGB);
    {
        // The inner block ends the graphics before its bitmap is handed over to FRendering.
        TGPGraphics g(rendering.get());
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        g.SetInterpolationMode(TInterpolationMode::HighQualityBicubic);
        g.DrawImage(picture.Image.get(), PictureTarget(picture, TGPRectF{0, 0, float(width), float(height)}, Stretch));
    }
    FRendering = std::move(rendering);
}
