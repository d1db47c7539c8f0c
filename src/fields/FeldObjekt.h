#pragma once
// TFeldObjekt, the OLE object field (type 9, file tag 0xFF08, "Objekt"): an embedded document of
// another program inside an area field (fields/FeldFlaeche.h).
//
// OLE does not exist on this platform: no object is ever run, shown by its program or activated.
// The field keeps the object's saved data as opaque bytes, exactly as a document brought them,
// so that they go through save, undo, copies and groups unchanged, and it draws the caption
// "Kein Objekt verfügbar!" in red on white in its content rectangle instead of the object.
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
    // The area field's copy, the object's bytes (an empty source empties the target), stretch
    // and margin.
    void Assign(const TFeldBasis& source) override;

    // The field holds an object.
    bool HasOleObject() const override { return !FObject.isEmpty(); }
    // The last record read said that the document holds an object for this field.
    bool OleObjectInRecord() const override { return FHasObject; }
    // The saved object, opaque.
    QByteArray OleObjectBytes() const override { return FObject; }
    void LoadOleObject(const QByteArray& bytes) override { FObject = bytes; }
    // Forgets the rendering after the object changed. Objects are not rendered here: nothing
    // to forget.
    void ClearRendering() {}

    bool Stretch = false;

private:
    QByteArray FObject;
    bool FHasObject = false;
};
