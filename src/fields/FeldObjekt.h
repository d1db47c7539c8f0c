#pragma once
// TFeldObjekt, the OLE object field (type 9, file tag 0xFF08, "Objekt"): an embedded document of
// another program inside an area field (fields/FeldFlaeche.h).
//
// OLE does not exist on this platform: no object is ever run, shown by its program or activated.
// The field keeps the object's saved data as opaque bytes, exactly as a document brought them,
// so that they go through save, undo, copies and groups unchanged. It draws the object as an
// object that is not running draws: from the picture its storage caches (platform/ole/
// OlePicture.h), into the content rectangle, at the object's extent fitted and centred without
// "Komplett ausfüllend (sofern möglich)", else stretched, rotated with the field; the pixels the
// picture leaves untouched stay transparent. On screen the picture is rendered into a bitmap of
// the content rectangle's device size, kept while that size stays; printers and PDF get the
// picture itself (a metafile as vectors). An empty field, or one whose object has no readable picture (damaged or
// foreign bytes included, which stay kept unchanged), draws the caption "Kein Objekt verfügbar!"
// in red on white in its content rectangle instead.
//
// Record (after the area record): Boolean stretch ("Komplett ausfüllend (sofern möglich)"),
// Float inner margin (an Integer below minor version 13), Boolean whether the field holds an
// object. The object itself is not in the record: the field list writes and reads it after the
// document's typed data, and inline after the member's record inside a group, through the
// field's TOleObjectData (document/FieldSideData.h).
#include "document/FieldSideData.h"
#include "fields/FeldFlaeche.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace OlePicture {
struct TObjectPicture;
}
class TGPBitmap;

// The caption drawn in place of the object.
extern const QString NoObjectCaption;

class TFeldObjekt : public TFeldFlaeche, public TOleObjectData {
public:
    TFeldObjekt(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);
    ~TFeldObjekt() override;

    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);

    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    void Paint(TGPGraphics& graphics) override;
    // The object's picture and the caption of an empty one are not kept to the field.
    TGPRectF PaintReach() override { return UnboundedReach(); }
    // The area field's copy, the object's bytes (an empty source empties the target), stretch
    // and margin.
    void Assign(const TFeldBasis& source) override;

    // The field holds an object.
    bool HasOleObject() const override { return !FObject.isEmpty(); }
    // The last record read said that the document holds an object for this field.
    bool OleObjectInRecord() const override { return FHasObject; }
    // The saved object, opaque.
    QByteArray OleObjectBytes() const override { return FObject; }
    void LoadOleObject(const QByteArray& bytes) override;
    // Forgets the rendering, so that the next paint renders the object again.
    void ClearRendering();
    // The object's class name as its storage records it; empty without one.
    QString ObjectClassName();
    // The picture the object is drawn from; nil for an empty field or an object without one.
    const OlePicture::TObjectPicture* ObjectPicture();
    // The rendering kept between paints on screen; nil before the first or after a change.
    const TGPBitmap* Rendering() const { return FRendering.get(); }

    bool Stretch = false;

private:
    // Reads class name and picture from the object's storage once after each change.
    void ReadStorage();
    void ForgetStorage();
    void RenderObject(const OlePicture::TObjectPicture& picture, int width, int height);

    QByteArray FObject;
    bool FHasObject = false;
    bool FStorageRead = false;
    QString FClassName;
    std::unique_ptr<OlePicture::TObjectPicture> FPicture;
    std::unique_ptr<TGPBitmap> FRendering;
};
