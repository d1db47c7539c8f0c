/*
 * Extends the picture base with pictures from a video database and from serial-print data, and
 * reads and writes the settings for both. Load chooses the source by SourceKind; the two added
 * sources fetch a bitmap through function hooks and hand it to SetImage, the others go to the base
 * class. Reading a record ends with a reload, so the picture comes from its source again.
 */
#include "drawing/TWK_Bilder.h"

#include "base/Zentral.h"
#include "platform/gdiplus/GpImage.h"

bool (*CurrentMediumProc)() = nullptr;
std::unique_ptr<TGPBitmap> (*MediumPictureProc)(int recordingNo, int pictureNo) = nullptr;
bool (*SerialPictureProc)(const QString& dataField, const QString& folder,
                          std::unique_ptr<TGPBitmap>& bitmap) = nullptr;

// Picture fills and old records create TBild objects. Defined here so that every program that
// creates pictures this way has this unit.
TPictureFactory PictureClass = []() -> std::unique_ptr<TBildBasis> { return std::make_unique<TBild>(); };

// dataOnly matters only to the base class; the two hook sources fetch the whole bitmap either way.
bool TBild::Load(bool dataOnly)
{
    switch (SourceKind) {
    case psDatabase: return LoadDatabasePicture();
    case psNone: return false;
    case psDataField: return LoadDataFieldPicture();
    default: return TBildBasis::Load(dataOnly);
    }
}

bool TBild::LoadDatabasePicture()
{
    if (!CurrentMediumProc || !CurrentMediumProc())
        return false; // the previous picture stays
    // Without a hook the pointer is null and goes to SetImage just like a picture that was not
    // found.
    const std::unique_ptr<TGPBitmap> bitmap = MediumPictureProc ? MediumPictureProc(RecordingNo, PictureNo) : nullptr;
    return SetImage(bitmap.get());
}

bool TBild::LoadDataFieldPicture()
{
    std::unique_ptr<TGPBitmap> bitmap;
    // The hook's answer is not needed: when it leaves the bitmap untouched, the pointer is still
    // null and SetImage receives that.
    if (SerialPictureProc)
        SerialPictureProc(DataField, GetDataFolder(), bitmap);
    return SetImage(bitmap.get());
}

QString TBild::GetDataFolder() const
{
    return DataFolder.isEmpty() ? GetPicturesDir() : DataFolder;
}

QString TBild::GetInfoText() const
{
    switch (SourceKind) {
    case psDatabase: return QStringLiteral("%1 / %2").arg(RecordingNo).arg(PictureNo);
    case psDataField: return DataField + QLatin1Char('(') + GetDataFolder() + QLatin1Char(')');
    default: return FileName;
    }
}

void TBild::ReadFromReader(TReader& reader, int version, bool withVignette)
{
    // Only the low byte counts, so a stored 258 is read as 2.
    SourceKind = std::uint8_t(reader.ReadInteger() & 0xFF);
    RecordingNo = reader.ReadInteger();
    PictureNo = reader.ReadInteger();
    // Records up to major version 11 do not hold these two strings; reading them there would shift
    // everything that follows.
    if (ReadMajorVersion > 11) {
        DataField = reader.ReadString();
        DataFolder = reader.ReadString();
    }
    TBildBasis::ReadFromReader(reader, version, withVignette);
    // Comes after both parts of the record, because the fetch depends on the settings just read.
    Reload(false);
    // For records before major version 3 the crop becomes the whole rendered bitmap, so 640 x 480
    // gives 0, 0, 640, 480.
    if (ReadMajorVersion < 3) {
        GetCurrentBitmap(false);
        if (RenderedBitmap && RenderedBitmap->GetWidth() > 0)
            CropRect = Rect(0, 0, int(RenderedBitmap->GetWidth()), int(RenderedBitmap->GetHeight()));
    }
}

// The order must match ReadFromReader. Both strings are written even when empty, as the reader
// expects them in newer records.
void TBild::WriteToWriter(TWriter& writer, bool withVignette) const
{
    writer.WriteInteger(SourceKind);
    writer.WriteInteger(RecordingNo);
    writer.WriteInteger(PictureNo);
    writer.WriteString(DataField);
    writer.WriteString(DataFolder);
    TBildBasis::WriteToWriter(writer, withVignette);
}

void TBild::Assign(const TBildBasis& source)
{
    TBildBasis::Assign(source);
    // A source of another picture class has none of these fields; the present values then stay.
    if (const auto* picture = dynamic_cast<const TBild*>(&source)) {
        SourceKind = picture->SourceKind;
        RecordingNo = picture->RecordingNo;
        PictureNo = picture->PictureNo;
        DataField = picture->DataField;
        DataFolder = picture->DataFolder;
    }
}

void TBild::Reset()
{
    TBildBasis::Reset();
    SourceKind = psFile;
    RecordingNo = 0;
    PictureNo = 0;
}
