#include "fields/FeldObjekt.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldHelpers.h"
#include "platform/ole/OleStream.h"

#include <QIODevice>

#include <algorithm>

namespace {

constexpr ARGB CaptionColor = 0xFFFF0000; // the window-system colour 0x0000FF made opaque

// The rest of the stream, in pieces, raising the read error beyond MaxOleObjectBytes.
QByteArray ReadRest(QIODevice& stream)
{
    constexpr qint64 Piece = qint64(1) << 20;
    QByteArray bytes;
    if (!stream.isSequential()) {
        const qint64 rest = stream.size() - stream.pos();
        if (rest > MaxOleObjectBytes)
            ThrowReadError();
        bytes = stream.read(std::max<qint64>(rest, 0));
        return bytes;
    }
    for (;;) {
        const QByteArray piece = stream.read(Piece);
        if (piece.isEmpty())
            return bytes;
        if (bytes.size() + piece.size() > MaxOleObjectBytes)
            ThrowReadError();
        bytes += piece;
    }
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

// --- record and side data -----------------------------------------------------------------------------------

void TFeldObjekt::WriteToWriter(TWriter& w) const
{
    if (GetType() == ftObjekt)
        w.WriteInteger(FieldTagOfType(ftObjekt));
    TFeldFlaeche::WriteToWriter(w);
    w.WriteBoolean(Stretch);
    w.WriteFloat(Margin());
    w.WriteBoolean(HoldsObject());
}

void TFeldObjekt::ReadFromReader(TReader& r)
{
    TFeldFlaeche::ReadFromReader(r);
    Stretch = r.ReadBoolean();
    SetMargin(RecordWidth(ReadMinorVersion >= 13 ? r.ReadFloat() : double(r.ReadInteger())));
    FHasObject = r.ReadBoolean();
    FObject.clear(); // it comes with the side data
}

void TFeldObjekt::WriteSideData(QIODevice& stream) const
{
    if (HoldsObject() && stream.write(FObject) != FObject.size())
        throw EWriteError(SWriteError.toString());
}

void TFeldObjekt::ReadSideData(QIODevice& stream)
{
    if (FHasObject) {
        const qint64 start = stream.pos();
        QByteArray bytes = ReadRest(stream);
        if (bytes.isEmpty())
            ThrowReadError();
        // Where the object's structure tells its end, the next object follows it.
        const qsizetype length = stream.isSequential() ? 0 : OleStream::SavedObjectLength(bytes);
        if (length > 0 && length < bytes.size()) {
            bytes.truncate(length);
            if (!stream.seek(start + length))
                ThrowReadError();
        }
        FObject = std::move(bytes);
    }
    if (FieldReadProc)
        FieldReadProc(stream.pos());
}

void TFeldObjekt::WriteInline(TWriter& writer) const
{
    if (HoldsObject())
        writer.WriteBinary(FObject);
}

void TFeldObjekt::ReadInline(TReader& reader)
{
    if (FHasObject) {
        FObject = ReadInlineBlock(reader);
    }
    if (FieldReadProc)
        FieldReadProc(reader.Position());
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
