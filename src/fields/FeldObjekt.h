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
// object. The object itself is not in the record: the field list writes it after the
// document's typed data (WriteSideData / ReadSideData, in the order of the object fields), a
// group inline after the member's record as a byte block (WriteInline / ReadInline). The side
// data has no length: the saved object's own structure gives it (platform/ole/OleStream.h), and
// where it cannot be told the object takes the rest of the stream.
#include "fields/FeldFlaeche.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

// The largest saved object read from a document's side data.
constexpr qint64 MaxOleObjectBytes = qint64(256) * 1024 * 1024;

// The caption drawn in place of the object.
extern const QString NoObjectCaption;

class TFeldObjekt : public TFeldFlaeche {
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
    bool HoldsObject() const { return !FObject.isEmpty(); }
    // The saved object, opaque.
    const QByteArray& ObjectData() const { return FObject; }
    void SetObjectData(const QByteArray& data) { FObject = data; }
    // The last record read said that the side data holds an object for this field.
    bool HasObject() const { return FHasObject; }
    // Forgets the rendering after the object changed. Objects are not rendered here: nothing
    // to forget.
    void ClearRendering() {}

    // The object's bytes on the stream when the field holds one.
    void WriteSideData(QIODevice& stream) const;
    // When the record said so, one saved object from the stream. Raises the stream's read error
    // when the stream ends there or holds more than MaxOleObjectBytes for it.
    void ReadSideData(QIODevice& stream);
    // When the field holds an object, an inline byte block with its bytes.
    void WriteInline(TWriter& writer) const;
    // When the record said so, the inline byte block (the stream's read error when it is
    // missing).
    void ReadInline(TReader& reader);

    bool Stretch = false;

private:
    QByteArray FObject;
    bool FHasObject = false;
};
