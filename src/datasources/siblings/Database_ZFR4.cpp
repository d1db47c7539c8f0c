/*
 * Reads the cassettes of a home video database into the shared list and copies a chosen cassette's
 * recordings into MediumData. Load must run first, because it builds the field maps and lookups
 * the other methods use. LoadKassette then narrows the recordings table to one cassette and walks
 * it, and LoadRecording copies whichever record is current. All of them share the one cursor of
 * FAufnahmen, so a range that is set has to be cancelled again before the next user. Pictures come
 * from blobs in a table of their own, decoded on demand.
 */
#include "datasources/siblings/Database_ZFR4.h"
#include "datasources/siblings/HomeVideoItems.h"

#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TimeCodeStuff.h"
#include "datasources/siblings/SiblingFind.h"
#include "drawing/GPImages.h"
#include "platform/paradox/MyTables.h"

#include <QBuffer>

namespace {

// Limits the walk in LoadKassette; the slots from there up to MaxRecordings are cleared instead.
constexpr int MaxRecordingsZFR4 = 14;


// The cast keeps the 32 bits as they are, so -1 is passed on as 4294967295.
QString PartialDateText(std::int32_t value)
{
    return PartialDateToStr(TPartialDate::FromInteger(std::uint32_t(value)), true);
}

} // namespace

// Decodes the bytes as they stand first, then once more without their first 8 bytes, and returns
// the first result with a good status and a width above zero.
std::unique_ptr<TGPBitmap> SiblingBitmapFromBytes(const QByteArray& bytes)
{
    for (const qsizetype skip : {qsizetype(0), qsizetype(8)}) {
        // Leaves at least one byte to decode: a blob of 8 bytes or fewer gets only the first try,
        // an empty one gets none.
        if (bytes.size() <= skip)
            break;
        auto bitmap = TGPBitmap::FromData(QByteArrayView(bytes).sliced(skip));
        if (bitmap && bitmap->GetLastStatus() == TStatus::Ok && bitmap->GetWidth() > 0)
            return bitmap;
    }
    return nullptr;
}

TDatabaseZFR4::~TDatabaseZFR4()
{
    Close();
}

std::vector<TKeptTable> TDatabaseZFR4::KeptTables()
{
    // The named indexes decide what SetRange compares: cassette numbers for the recordings,
    // recording numbers for the pictures. The Zusatz tables are searched by recording number with
    // FindKey.
    return {{"ZFR_Aufnahmen", "IdxKassNr", &FAufnahmen}, {"ZFR_AufnBilder", "IdxAufnPos", &FBilder},
            {"ZFR_AufnZusatz1", "", &FZusatz1},          {"ZFR_AufnZusatz2", "", &FZusatz2},
            {"ZFR_AufnZusatz9", "", &FZusatz9},          {"ZFR_AufnZusatzB", "", &FZusatzB},
            {"ZFR_Kassetten", "", &FKassetten}};
}

QStringList TDatabaseZFR4::SideTables() const
{
    return {"ZFR_GenresB",  "ZFR_GenresS",         "ZFR_ArtDoku",   "ZFR_ArtKinder", "ZFR_ArtReport", "ZFR_ArtSport",
            "ZFR_ArtSonst", "ZFR_ArtUnterhaltung", "ZFR_ArtBuehne", "ZFR_AufnOpts",  "ZFR_Fassung",   "ZFR_Kategorien",
            "ZFR_Klassen",  "ZFR_Pers_Fkts",       "ZFR_Standorte", "ZFR_TVSender",  "ZFR_Videonorm"};
}

void TDatabaseZFR4::Load()
{
    TSiblingImport& data = Data();
    CurrentDatabaseFolder = data.DatabaseFolder;
    FA = TFieldMap(FAufnahmen,
                   {"LfdNr", "KassNr", "Position", "TimeCode", "Laenge", "Sender", "Datum", "Uhrzeit", "AufnOpts",
                    "Titel", "Kategorie", "Klasse", "Genre", "AWertung", "SymbolNr", "ZusText", "ZusInfo", "Inhalt",
                    "Kommentar"});
    FB = TFieldMap(FBilder, {"LfdNr", "AufnNr", "Pos", "Name", "Bitmap"});
    FZ1 = TFieldMap(FZusatz1, {"AufnNr", "Land", "Jahr1", "Jahr2", "Laenge", "Fassung", "FSK"});
    FZ2 = TFieldMap(FZusatz2, {"AufnNr", "Land", "Jahr", "Laenge", "Fassung", "Staffel", "FolgeNr", "AbJahre"});
    FZ9 = TFieldMap(FZusatz9, {"AufnNr", "Ort", "Datum"});
    FZB = TFieldMap(FZusatzB, {"AufnNr", "Art", "Ort", "Datum"});
    FK = TFieldMap(FKassetten,
                   {"LfdNr", "Art", "Praefix", "Nummer", "Titel", "Laenge", "Videonorm", "Standort", "SymbolQuelle",
                    "SymbolNr", "KlassenTitel"});
    // The numbers 3, 4, 5, 6, 8 and 11 beside the Art tables are also the case labels under which
    // FillHomeVideoCategoryItems picks the matching list.
    CreateLookups({{"ZFR_GenresB", 0},
                   {"ZFR_GenresS", 0},
                   {"ZFR_ArtDoku", 8},
                   {"ZFR_ArtKinder", 6},
                   {"ZFR_ArtReport", 3},
                   {"ZFR_ArtSport", 4},
                   {"ZFR_ArtSonst", 7},
                   {"ZFR_ArtUnterhaltung", 5},
                   {"ZFR_ArtBuehne", 11},
                   {"ZFR_Fassung", 0},
                   {"ZFR_Klassen", 0},
                   {"ZFR_MusikStil", 10},
                   {"ZFR_Pers_Fkts", -1},
                   {"ZFR_TVSender", 0},
                   {"ZFR_Videonorm", 0}},
                  data);
    data.Options = TOptionTexts();
    LoadSymbols(QStringLiteral("ZFR_AufnOpts"), TSymbolOrder::HomeVideo4, data.Options);
    // Follows LoadSymbols because it passes on the texts just loaded.
    PublishHomeVideoOptions(data.Options);
    data.BeginLoad();
    LoadSiblingCategories(QStringLiteral("ZFR_Kategorien"), false, data.Lookup(zlPersFkts), data);
    LoadSiblingLocations(QStringLiteral("ZFR_Standorte"), data);
    TMyTable& k = *FKassetten;
    for (k.First(); !k.Eof(); k.Next()) {
        // Only media of kind 1 enter the list; other rows are skipped.
        if (k.AsInteger(FK["Art"]) != 1)
            continue;
        data.AddCassette(ReadKassInfo(k, FK));
    }
    data.EndLoad();
}

void TDatabaseZFR4::LoadKassette(const TKassInfo* info)
{
    if (!info)
        return;
    TMediumInfo& m = MediumData.Medium;
    FillHomeVideoMedium(*info);
    MediumData.Count = 0;

    TMyTable& a = *FAufnahmen;
    // Equal start and end values leave just the recordings of this cassette visible until
    // CancelRange.
    a.SetRange({info->RecordNumber}, {info->RecordNumber});
    a.First();
    while (!a.Eof() && MediumData.Count < MaxRecordingsZFR4) {
        // Count is both the next free slot and the total: the first recording goes to slot 0 and
        // Count becomes 1. Records without a category use up no slot.
        if (a.AsInteger(FA["Kategorie"]) > 0)
            LoadRecording(MediumData.Count++);
        a.Next();
    }
    // A cassette without a length of its own gets the end of a recording instead: TimeCode 7200
    // plus Laenge 5400 gives 12600, shown below as 210. An empty range stays at Eof and gives 0.
    // The range must still be set here, since the values come from its current record.
    int length = info->Length;
    if (length <= 0) {
        // The record where the walk stopped; the range's last when it reached the end.
        if (a.Eof() && a.RecordCount() > 0)
            a.MoveBy(-1);
        length = a.Eof() ? 0 : a.AsInteger(FA["TimeCode"]) + a.AsInteger(FA["Laenge"]);
    }
    m.Laenge = QString::number(length / 60);
    a.CancelRange();
    // MediumData still holds the previous cassette, so the unused slots are emptied.
    for (int i = MediumData.Count; i < MaxRecordings; ++i)
        ClearAufnInfo(MediumData.Aufn[size_t(i)]);
    // Has to wait until slot 0 is loaded, because the title is taken from its class name.
    if (info->ClassTitle && MediumData.Count > 0)
        m.Titel = MediumData.Aufn[0].Klassifizierung;
}

// Works on the current record of FAufnahmen and must not move that cursor, or the walk in
// LoadKassette would lose its place.
void TDatabaseZFR4::LoadRecording(int slot)
{
    TSiblingImport& data = Data();
    TMyTable& a = *FAufnahmen;
    TAufnInfo& r = MediumData.Aufn[size_t(slot)];
    ClearAufnInfo(r);
    const int recordNumber = a.AsInteger(FA["LfdNr"]);
    const TKategorie& category = data.GetKategorie(a.AsInteger(FA["Kategorie"]));
    // Keeps the low 16 bits, so the picture, sound and extra options that SetHomeVideoOptionBits
    // reads from bit 16 upwards are always false here. A negative value would otherwise switch
    // them all on.
    const unsigned options = unsigned(a.AsInteger(FA["AufnOpts"])) & 0xFFFFu;
    r.Titel = a.AsString(FA["Titel"]);
    r.Kategorie = category.Name;
    r.Klassifizierung = LookupName(data, zlKlassen, a.AsInteger(FA["Klasse"]));
    r.ZusatzText = a.AsString(FA["ZusText"]);
    r.Laenge = FormatTimeCode(a.AsInteger(FA["Laenge"]), data.LengthFormat, 0, false);
    r.ZeitIndex = FormatTimeCode(a.AsInteger(FA["TimeCode"]), data.TimeCodeFormat, 4, false);
    r.Datum = PartialDateText(a.AsInteger(FA["Datum"]));
    FormatTimeOfDay(a.AsInteger(FA["Uhrzeit"]), r.Uhrzeit);
    r.Sender = LookupName(data, zlTVSender, a.AsInteger(FA["Sender"]));
    SetHomeVideoOptionBits(r, options);
    r.Inhalt = a.AsString(FA["Inhalt"]);
    r.Kommentar = a.AsString(FA["Kommentar"]);
    r.Wertung = a.AsInteger(FA["AWertung"]);
    BuildOptionTexts(r, data.Options);
    LoadCategoryItems(slot, category, recordNumber);
    FillCategoryGroups(r, category, recordNumber);
}

void TDatabaseZFR4::LoadCategoryItems(int slot, const TKategorie& category, int recordNumber)
{
    TMyTable& a = *FAufnahmen;
    // The case is chosen by the category's Number. The side tables go in as films, series, music
    // and stage, and the final false leaves Musik empty for series.
    FillHomeVideoCategoryItems(MediumData.Aufn[size_t(slot)], category.Number, recordNumber, a.AsInteger(FA["Genre"]),
                               a.AsInteger(FA["ZusInfo"]), {FZusatz1, FZusatz2, FZusatz9, FZusatzB}, false);
}

int TDatabaseZFR4::GetAufnahmeNr(const TKassInfo* info, int n)
{
    if (!info || !FAufnahmen)
        return -1;
    TMyTable& a = *FAufnahmen;
    a.SetRange({info->RecordNumber}, {info->RecordNumber});
    int result = -1;
    int counted = 0;
    // Each hit overwrites result, so the last one stands when the range ends early: with
    // categories 3, 0, 5, both n = 2 and n = 4 give the third record. With n below 1 the loop
    // never runs and -1 is returned. The limit of 14 does not apply here.
    for (a.First(); !a.Eof() && counted < n; a.Next()) {
        if (a.AsInteger(FA["Kategorie"]) > 0) {
            result = a.AsInteger(FA["LfdNr"]);
            ++counted;
        }
    }
    a.CancelRange();
    return result;
}

bool TDatabaseZFR4::LoadAufnahmeBild(int recordNumber, int n, std::unique_ptr<TGPBitmap>& picture)
{
    if (!FBilder)
        return false;
    try {
        TMyTable& b = *FBilder;
        b.SetRange({recordNumber}, {recordNumber});
        b.First();
        // Any n below 2 means the first picture. Otherwise the cursor moves n - 1 records on and
        // Eof is tested after the move: n = 3 with two pictures ends at Eof and counts as not
        // found.
        bool found = !b.Eof() && (n < 2 || (b.MoveBy(n - 1), !b.Eof()));
        std::unique_ptr<TGPBitmap> bitmap;
        // The blob belongs to the current record, so it is read before the range is cancelled.
        if (found)
            bitmap = SiblingBitmapFromBytes(b.BlobBytes(FB["Bitmap"]));
        b.CancelRange();
        if (!bitmap)
            return false;
        picture = std::move(bitmap);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
