/*
 * Fills the parts of MediumData that both home video readers treat alike. The readers copy the
 * plain fields of a record and then pass on its kind, its number and their side tables, so the
 * differences between versions arrive as arguments. The kind selects which side table is read,
 * which persons are fetched and which list names the Thema. Fields a kind does not use are not
 * touched, so the caller has to clear the record beforehand.
 */
#include "datasources/siblings/HomeVideoItems.h"

#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/siblings/SiblingReader.h"
#include "platform/paradox/MyTables.h"

namespace {

QString PartialDateText(std::int32_t value)
{
    return PartialDateToStr(TPartialDate::FromInteger(std::uint32_t(value)), true);
}

// The names of the fixed person group g and function f (both from 1).
QString FixedPersons(int recordNumber, int g, int f, QString* withRoles = nullptr)
{
    QString caption, names, roles;
    // Both numbers count from 1 and the arrays from 0: g = 1 and f = 3 read Groups[0] and
    // Functions[2]. A zero would wrap round to a huge index.
    const TLookupInfo& function = FixedPersonsZFR.Functions[size_t(f - 1)];
    const int group = FixedPersonsZFR.Groups[size_t(g - 1)];
    if (withRoles) {
        // The two calls order their outputs differently: caption before names here, names before
        // caption in the other.
        GetPersonenItemWithRoles(recordNumber, group, function, caption, names, roles);
        *withRoles = roles;
    } else {
        GetPersonenItem(recordNumber, group, function, names, caption);
    }
    return names;
}

// The name of a lookup entry read through GetInfo: a blank when absent.
QString InfoName(const TSiblingImport& data, int slot, int number)
{
    TLookupClass* list = data.Lookup(slot);
    return list ? list->GetInfo(number).Name : QStringLiteral(" ");
}

} // namespace

void FillHomeVideoCategoryItems(TAufnInfo& r, int kind, int recordNumber, int genre, int zusInfo,
                                const THomeVideoSides& sides, bool seriesMusic)
{
    const TSiblingImport& data = ImportZFR();
    // Stays in force for a kind without a case of its own.
    int genreList = zlArtSonst;
    // True only when the table exists and has a row for this recording. The search also makes that
    // row current, and the reads after it rely on this.
    const auto side = [recordNumber](TMyTable* table) { return table && table->FindKey({recordNumber}); };
    const auto f = [](TMyTable* table, const char* name) { return table->FindField(QLatin1String(name)); };
    const auto moderation = [&] { r.Moderation = FixedPersons(recordNumber, 3, 9); };
    switch (kind) {
    case 1:
        genreList = zlGenresS;
        if (side(sides.Films)) {
            TMyTable& z = *sides.Films;
            r.Land = z.AsString(f(&z, "Land"));
            r.Jahre = GetDBFieldText(z, f(&z, "Jahr1"));
            // A second year is added only when it is above zero: 1981 and 1983 give "1981/1983",
            // 1981 and 0 give "1981".
            if (z.AsInteger(f(&z, "Jahr2")) > 0)
                r.Jahre += QLatin1Char('/') + QString::number(z.AsInteger(f(&z, "Jahr2")));
            // Whole minutes, rounded down: 5400 gives "90" and 5459 does too.
            r.FilmLaenge = QString::number(z.AsInteger(f(&z, "Laenge")) / 60);
            r.Fassung = InfoName(data, zlFassung, z.AsInteger(f(&z, "Fassung")));
            r.FSK = GetDBFieldText(z, f(&z, "FSK"));
        }
        // Persons are kept apart from the side table, so they are fetched even when it has no row.
        r.Regie = FixedPersons(recordNumber, 1, 1);
        r.Darsteller = FixedPersons(recordNumber, 1, 3, &r.DarstellerRollen);
        r.Musik = FixedPersons(recordNumber, 2, 2);
        break;
    case 2:
        genreList = zlGenresS;
        if (side(sides.Series)) {
            TMyTable& z = *sides.Series;
            r.Land = z.AsString(f(&z, "Land"));
            r.Jahre = GetDBFieldText(z, f(&z, "Jahr"));
            r.FilmLaenge = QString::number(z.AsInteger(f(&z, "Laenge")) / 60);
            r.Fassung = LookupName(data, zlFassung, z.AsInteger(f(&z, "Fassung")));
            r.Staffel = z.AsString(f(&z, "Staffel"));
            r.FolgeNr = z.AsString(f(&z, "FolgeNr"));
            r.FSK = GetDBFieldText(z, f(&z, "AbJahre"));
        }
        r.Regie = FixedPersons(recordNumber, 1, 1);
        r.StammDarsteller = FixedPersons(recordNumber, 1, 5, &r.StammRollen);
        r.GastDarsteller = FixedPersons(recordNumber, 1, 4, &r.GastRollen);
        // Set by version 5 only; otherwise Musik keeps what the caller left in it.
        if (seriesMusic)
            r.Musik = FixedPersons(recordNumber, 2, 2);
        break;
    case 3:
    case 8:
        genreList = kind == 3 ? zlArtReport : zlArtDoku;
        // For these kinds zusInfo is shown as the year; zero or less gives an empty text.
        r.Jahre = (zusInfo > 0 ? QString::number(zusInfo) : QString());
        moderation();
        break;
    case 4:
    case 5:
        genreList = kind == 4 ? zlArtSport : zlArtUnterhaltung;
        moderation();
        break;
    case 6:
        genreList = zlArtKinder;
        // The same number is shown as the age limit here.
        r.FSK = (zusInfo > 0 ? QString::number(zusInfo) : QString());
        break;
    case 9:
    case 10:
        genreList = zlMusikStil;
        // Only kind 9 has a side row, with place and date going into Land and Jahre. Kind 10
        // shares nothing but the list of styles.
        if (kind == 9 && side(sides.Music)) {
            r.Land = sides.Music->AsString(f(sides.Music, "Ort"));
            r.Jahre = PartialDateText(sides.Music->AsInteger(f(sides.Music, "Datum")));
        }
        break;
    case 11:
        genreList = zlGenresB;
        if (side(sides.Stage)) {
            TMyTable& z = *sides.Stage;
            // Stage recordings show their Art in the field Fassung, named from zlArtBuehne, while
            // Thema comes from the genre list.
            r.Fassung = InfoName(data, zlArtBuehne, z.AsInteger(f(&z, "Art")));
            r.Land = z.AsString(f(&z, "Ort"));
            r.Jahre = PartialDateText(z.AsInteger(f(&z, "Datum")));
        }
        r.Regie = FixedPersons(recordNumber, 1, 1);
        r.Darsteller = FixedPersons(recordNumber, 1, 3, &r.DarstellerRollen);
        r.Autor = FixedPersons(recordNumber, 4, 8);
        r.Komponist = FixedPersons(recordNumber, 2, 7);
        break;
    default: break;
    }
    // Runs for every kind, so each case only has to choose the list.
    r.Thema = LookupName(data, genreList, genre);
}

void FillHomeVideoMedium(const TKassInfo& info)
{
    FillMediumItems(ImportZFR(), info, zlVideonorm, msHomeVideo);
}

void SetHomeVideoOptionBits(TAufnInfo& r, unsigned options)
{
    // Bits 1, 15 and 28 to 31 are not read.
    const auto bit = [options](int n) { return ((options >> n) & 1u) != 0; };
    r.LongPlay = bit(0);
    r.Werbung = bit(2);
    r.SW = bit(3);
    r.TeilwSW = bit(4);
    r.Breitbild = bit(5);
    r.Stereo = bit(9);
    r.Surround = bit(10);
    r.Zweikanal = bit(11);
    // The first three picture and sound options sit in bits 6-8 and 12-14, the other four of each
    // from bits 16 and 20. Bit 17 is therefore BildOptionen[4], bit 21 TonOptionen[4] and bit 25
    // ExtraOptionen[1].
    for (int i = 0; i < 3; ++i) {
        r.BildOptionen[size_t(i)] = bit(6 + i);
        r.TonOptionen[size_t(i)] = bit(12 + i);
    }
    for (int i = 0; i < 4; ++i) {
        r.BildOptionen[size_t(3 + i)] = bit(16 + i);
        r.TonOptionen[size_t(3 + i)] = bit(20 + i);
        r.ExtraOptionen[size_t(i)] = bit(24 + i);
    }
}

void FillCategoryGroups(TAufnInfo& r, const TKategorie& category, int recordNumber)
{
    // Group and function with the same index belong together and fill the slot of that index.
    for (int i = 0; i < 6; ++i) {
        TNamedGroup& g = r.PersonenGruppen[size_t(i)];
        // Takes the text before the name, while GetStichworteItem below takes the name first;
        // swapping them would exchange caption and contents.
        GetPersonenItem(recordNumber, category.PersonGroups[size_t(i)], category.PersonFunctions[size_t(i)], g.Text,
                        g.Name);
    }
    for (int i = 0; i < 4; ++i) {
        TNamedGroup& g = r.StichwortGruppen[size_t(i)];
        GetStichworteItem(recordNumber, category.KeywordGroups[size_t(i)], g.Name, g.Text);
    }
}
