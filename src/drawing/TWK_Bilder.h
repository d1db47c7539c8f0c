#pragma once
// The picture object the program creates: the picture base with the two data sources of the
// product, a picture of a recording in the connected sibling video database and a picture file
// named by a column of the current serial-print record, and the record prefix that carries
// these settings. Every picture record of the program begins with this prefix.
//
// The data sources belong to higher units; they reach the pictures through the hooks below,
// which those units fill at their start (unset hooks: no medium, no serial-print data).
#include "drawing/BilderBasis.h"

#include <QString>

#include <memory>

class TGPBitmap;

// The sibling video database: whether a medium (cassette) is current, and the picture number
// pictureNo of recording recordingNo of the current medium (nullptr when the database is not
// connected or does not hold it).
extern bool (*CurrentMediumProc)();
extern std::unique_ptr<TGPBitmap> (*MediumPictureProc)(int recordingNo, int pictureNo);
// Serial printing: the picture file named by the data field of the current record, looked for
// in the folder when the value holds no folder of its own. False, with the bitmap untouched,
// when the field is empty or its value cannot be had; nullptr in the bitmap when the file
// cannot be read.
extern bool (*SerialPictureProc)(const QString& dataField, const QString& folder, std::unique_ptr<TGPBitmap>& bitmap);

class TBild : public TBildBasis {
public:
    int RecordingNo = 0; // "Aufnahme-Nr.:"
    int PictureNo = 0;   // "Bild-Nr.:"
    QString DataField;   // "Aus Feld:"
    QString DataFolder;  // "Dateiverz.:"; empty means the pictures folder

    bool Load(bool dataOnly) override;
    // The prefix, the picture base record, then the picture is fetched from its source.
    void ReadFromReader(TReader& reader, int version, bool withVignette) override;
    void WriteToWriter(TWriter& writer, bool withVignette) const override;
    void Assign(const TBildBasis& source) override;
    // Source kind, recording and picture number become 0; data field and folder stay.
    void Reset() override;
    QString GetInfoText() const override;

    bool LoadDatabasePicture();
    bool LoadDataFieldPicture();
    QString GetDataFolder() const;
};
