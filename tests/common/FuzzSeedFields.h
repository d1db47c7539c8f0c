#pragma once
// The fields of the paint fuzz targets' shipped seeds (fuzz/corpus/<target>/<seed>), read as each
// target reads its input: the major and minor version from the first two bytes, the kind from the
// third (the table fields' target: even a collection, odd a table; the field records' target:
// FuzzRecordKindOf; the area field's target has no kind byte), then the record, and for field
// records the side data after it, on the targets' sheet.
#include "../../fuzz/FieldFuzzSheet.h"
#include "../../fuzz/FuzzCassette.h"
#include "../../fuzz/FuzzRecordKinds.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/FeldBasis.h"
#include "document/Felder.h"
#include "drawing/GPTextures.h"
#include "fields/FeldFlaeche.h"
#include "fields/FieldKinds.h"

#include <QBuffer>
#include <QFile>
#include <QString>

#include <memory>

namespace FuzzSeeds {

enum class TTarget { TableFields, FieldRecords, FeldFlaeche };

inline QString TargetName(TTarget target)
{
    switch (target) {
    case TTarget::TableFields: return QStringLiteral("TableFields");
    case TTarget::FieldRecords: return QStringLiteral("FieldRecords");
    case TTarget::FeldFlaeche: return QStringLiteral("FeldFlaeche");
    }
    return QString();
}

inline QByteArray SeedBytes(TTarget target, const char* seed)
{
    QFile file(QStringLiteral(TAFELWERK_TEST_DATA "/../../fuzz/corpus/") + TargetName(target) + QLatin1Char('/')
               + QString::fromLatin1(seed));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The targets' sheet installed, with the textures, field kinds and cassette they start, for as
// long as it lives; the sheet and the versions being read are put back afterwards, the cassette
// and its catalogue cleared.
class TargetSheet {
public:
    TargetSheet() : FPrevious(GetLayoutBlatt())
    {
        TexturesStart();
        RegisterFieldKinds();
        SetLayoutBlatt(&FieldFuzzSheet());
        FillFuzzCassette();
    }
    ~TargetSheet()
    {
        ClearDataIDCatalogue();
        ClearMediumData();
        SetLayoutBlatt(FPrevious);
        UseProgramReadVersions();
    }
    TargetSheet(const TargetSheet&) = delete;
    TargetSheet& operator=(const TargetSheet&) = delete;

private:
    TLayoutBlatt* FPrevious;
};

// The seed's field as its target reads it; null when the seed is missing or does not read. The
// versions being read are the program's again afterwards.
inline std::unique_ptr<TFeldBasis> ReadSeed(TTarget target, const char* seed)
{
    const QByteArray bytes = SeedBytes(target, seed);
    const int header = target == TTarget::FeldFlaeche ? 2 : 3;
    if (bytes.size() < header)
        return nullptr;
    ReadMajorVersion = std::uint8_t(bytes[0]) % 20;
    ReadMinorVersion = std::uint8_t(bytes[1]) % 28;
    QByteArray record = bytes.mid(header);
    std::unique_ptr<TFeldBasis> field;
    try {
        switch (target) {
        case TTarget::TableFields: {
            field = CreateFieldOfType(std::uint8_t(bytes[2]) % 2 == 0 ? ftSammel : ftTabelle, nullptr);
            TReader reader(record);
            field->ReadFromReader(reader);
            break;
        }
        case TTarget::FeldFlaeche: {
            field = TFeldFlaeche::CreateEmpty(nullptr);
            TReader reader(record);
            field->ReadFromReader(reader);
            break;
        }
        case TTarget::FieldRecords: {
            const int type = FuzzRecordKindOf(std::uint8_t(bytes[2]));
            if (type == ftGruppe || !IsFieldType(type) || !FieldKindFactory(type))
                break;
            TFelder list;
            TFeldBasis* read = list.Add(CreateFieldOfType(type, nullptr));
            QBuffer stream(&record);
            stream.open(QIODevice::ReadOnly);
            {
                TReader reader(stream);
                read->ReadFromReader(reader);
            }
            list.ReadSideData(stream);
            field = list.Remove(read);
            break;
        }
        }
    } catch (const EReadError&) {
        field.reset();
    }
    UseProgramReadVersions();
    return field;
}

} // namespace FuzzSeeds
