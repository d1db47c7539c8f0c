/*
 * Reads a home video database in which titles hang on media, and fills the shared list and
 * MediumData from it. Load prepares field maps, lookups and the media but no titles. The first
 * LoadMedium builds the title lists of all media in one pass, and after that both LoadTitleSlots
 * and GetTitelNr work from those lists. A title's data is spread over several tables that share
 * its number: LoadTitle joins the title, its broadcast data and the side table for its kind.
 * Pictures are files, so the database gives only a name, which SiblingPicturePath turns into a
 * path.
 */
#include "datasources/siblings/Database_ZFR5.h"

#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TimeCodeStuff.h"
#include "datasources/siblings/Database_ZFR4.h"
#include "datasources/siblings/HomeVideoItems.h"
#include "datasources/siblings/SiblingFind.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/paradox/MyTables.h"

#include <QDir>

QString SiblingPicturePath(const QString& pictureFolder, const QString& fileName)
{
    // Spaces and separators are evened out first, because the tests below look only for "/" and
    // for a colon in second place.
    QString name = fileName.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (pictureFolder.isEmpty() || name.isEmpty() || name.startsWith(QLatin1Char('/'))
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return {};
    // A cleaned folder has no doubled separators or dot parts, so it can be compared as plain text
    // with the cleaned path.
    const QString folder = QDir::cleanPath(pictureFolder);
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    // The slash in the prefix keeps "Bilder2/x.jpg" from counting as inside "Bilder". The test for
    // ".." looks at the uncleaned name, because "../Bilder/x.jpg" would clean to a path that
    // passes the prefix test; it also refuses "a/../b.jpg". A name like "a\b.jpg" below
    // "D:/Bilder" gives "D:/Bilder/a/b.jpg".
    if (!path.startsWith(folder + QLatin1Char('/')) || name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    return path;
}

TDatabaseZFR5::~TDatabaseZFR5()
{
    // Done at this level so that virtual calls made while closing still find the overrides of this
    // class.
    Close();
}

std::vector<TKeptTable> TDatabaseZFR5::KeptTables()
{
    // The picture table needs its index for the range by title number in LoadTitelBild. The title,
    // broadcast and Zus tables are searched with FindKey instead.
    return {{"ZFR5-Aufnahmen", "", &FAufnahmen},
            {"ZFR5-Titel", "", &FTitel},
            {"ZFR5-TitelBilder", "IdxTitelPos", &FBilder},
            {"ZFR5-TitelZus01", "", &FZus01},
            {"ZFR5-TitelZus02", "", &FZus02},
            {"ZFR5-TitelZus09", "", &FZus09},
            {"ZFR5-TitelZus11", "", &FZus11},
            {"ZFR5-TitelZus12", "", &FZus12},
            {"ZFR5-TitelZus13", "", &FZus13},
            {"ZFR5-Medien", "", &FMedien}};
}

QStringList TDatabaseZFR5::SideTables() const
{
    return {"ZFR5-GenresB", "ZFR5-GenresS",   "ZFR5-Arten",     "ZFR5-AufnOpts", "ZFR5-Fassungen",  "ZFR5-Kategorien",
            "ZFR5-Klassen", "ZFR5-Pers_Fkts", "ZFR5-Standorte", "ZFR5-TVSender", "ZFR5-Videonormen"};
}

void TDatabaseZFR5::Load()
{
    TSiblingImport& data = Data();
    CurrentDatabaseFolder = data.DatabaseFolder;
    // The media are created afresh below without titles, so the next LoadMedium has to build the
    // lists again.
    FTitlesBuilt = false;
    FA =
        TFieldMap(FAufnahmen, {"TitelNr", "Sender", "Datum", "Uhrzeit", "AufnGeraet", "BildQualitaet", "TonQualitaet"});
    QStringList titleFields{"LfdNr",     "MediumNr",  "Index",    "TimeCode", "Laenge",    "AufnOpts",
                            "Titel",     "Kategorie", "Klasse",   "Genre",    "AWertung",  "SymbolNr",
                            "ZusText",   "ZusInfo",   "Wertung1", "Wertung2", "TonKanalA", "TonKanalB",
                            "ZPKNummer", "EWertung",  "Inhalt",   "Kommentar"};
    // Adds ExtraText1 to ExtraText4 to the field names.
    for (int i = 1; i <= 4; ++i)
        titleFields << QStringLiteral("ExtraText%1").arg(i);
    FT = TFieldMap(FTitel, titleFields);
    FB = TFieldMap(FBilder, {"LfdNr", "TitelNr", "Pos", "Name", "Datei"});
    const QStringList films{"TitelNr",     "Land",         "Jahr1", "Jahr2",    "Laenge", "Fassung",
                            "NeueFassung", "DirectorsCut", "Humor", "Anspruch", "Action", "Spannung",
                            "Erotik",      "Musik",        "FSK",   "Oscars"};
    const QStringList series{"TitelNr", "Land",     "Jahr",   "Laenge", "Fassung", "Humor",   "Anspruch",
                             "Action",  "Spannung", "Erotik", "Musik",  "Staffel", "FolgeNr", "AbJahre"};
    TFieldMap(FZus01, films);
    TFieldMap(FZus02, series);
    TFieldMap(FZus09, {"TitelNr", "Ort", "Datum"});
    TFieldMap(FZus11, {"TitelNr", "Art", "Ort", "Datum"});
    TFieldMap(FZus12, QStringList(films) << QStringLiteral("Art"));
    TFieldMap(FZus13, QStringList(series) << QStringLiteral("Art"));
    FM = TFieldMap(FMedien,
                   {"LfdNr", "Art", "Praefix", "Nummer", "Titel", "Laenge", "Videonorm", "Standort", "SymbolQuelle",
                    "SymbolNr", "KlassenTitel", "ErsterTitel", "Bild", "Infos"});
    // Version 5 keeps in the one table ZFR5-Arten what version 4 spreads over seven Art tables. It
    // is therefore named seven times, each time with a different third number.
    CreateLookups({{"ZFR5-GenresB", 0},
                   {"ZFR5-GenresS", 0},
                   {"ZFR5-Arten", 8, 3},
                   {"ZFR5-Arten", 6, 4},
                   {"ZFR5-Arten", 3, 5},
                   {"ZFR5-Arten", 4, 6},
                   {"ZFR5-Arten", 7, 1},
                   {"ZFR5-Arten", 5, 8},
                   {"ZFR5-Arten", 11, 2},
                   {"ZFR5-Fassungen", 0},
                   {"ZFR5-Klassen", 0},
                   {"ZFR5-MusikStil", 10},
                   {"ZFR5-Pers_Fkts", -1},
                   {"ZFR5-TVSender", 0},
                   {"ZFR5-Videonormen", 0}},
                  data);
    // Options are emptied, loaded and only then published, so no text of an earlier database is
    // passed on.
    data.Options = TOptionTexts();
    LoadSymbols(QStringLiteral("ZFR5-AufnOpts"), TSymbolOrder::HomeVideo5, data.Options);
    PublishHomeVideoOptions(data.Options);
    // The categories take the person function list, so CreateLookups has to be done by now.
    data.BeginLoad();
    LoadSiblingCategories(QStringLiteral("ZFR5-Kategorien"), true, data.Lookup(zlPersFkts), data);
    LoadSiblingLocations(QStringLiteral("ZFR5-Standorte"), data);
    TMyTable& m = *FMedien;
    for (m.First(); !m.Eof(); m.Next()) {
        const int kind = m.AsInteger(FM["Art"]);
        // Kinds 1, 5 and 7 are taken; titles on other media later find no entry in
        // BuildTitleLists.
        if (kind != 1 && kind != 5 && kind != 7)
            continue;
        std::unique_ptr<TKassInfo> info = ReadKassInfo(m, FM);
        // For kind 7 the field SymbolQuelle supplies the part number; the other kinds get 0.
        info->Part = kind == 7 ? m.AsInteger(FM["SymbolQuelle"]) : 0;
        data.AddCassette(std::move(info));
    }
    data.EndLoad();
}

void TDatabaseZFR5::BuildTitleLists()
{
    TMyTable& t = *FTitel;
    for (t.First(); !t.Eof(); t.Next()) {
        // Titles without a category never reach a list, so GetTitelNr does not count them either.
        if (t.AsInteger(FT["Kategorie"]) <= 0)
            continue;
        // Index is stored unchanged here, while the tape organiser's reader takes one off. A
        // medium that is not in the list gives null and its title is skipped.
        if (TKassInfo* medium = Data().EditKassInfo(t.AsInteger(FT["MediumNr"])))
            medium->AddTitle(t.AsInteger(FT["Index"]), t.AsInteger(FT["LfdNr"]));
    }
    FTitlesBuilt = true;
}

void TDatabaseZFR5::LoadMedium(const TKassInfo* info)
{
    // Runs even for a null info, and GetTitelNr depends on it: until the lists exist it answers
    // -1.
    if (!FTitlesBuilt)
        BuildTitleLists();
    if (!info)
        return;
    FillHomeVideoMedium(*info);
    LoadTitleSlots(*info, *FTitel, FT, [this](int slot, int titleNumber) { return LoadTitle(slot, titleNumber); });
}

bool TDatabaseZFR5::LoadTitle(int slot, int titleNumber)
{
    TSiblingImport& data = Data();
    TMyTable& t = *FTitel;
    // A missing title or one without a category returns false before the slot is touched.
    if (!t.FindKey({titleNumber}) || t.AsInteger(FT["Kategorie"]) <= 0)
        return false;
    TAufnInfo& r = MediumData.Aufn[size_t(slot)];
    ClearAufnInfo(r);
    const TKategorie& category = data.GetKategorie(t.AsInteger(FT["Kategorie"]));
    r.Titel = t.AsString(FT["Titel"]);
    r.Kategorie = category.Name;
    r.Klassifizierung = LookupName(data, zlKlassen, t.AsInteger(FT["Klasse"]));
    r.ZusatzText = t.AsString(FT["ZusText"]);
    r.Laenge = FormatTimeCode(t.AsInteger(FT["Laenge"]), data.LengthFormat, 0, false);
    r.ZeitIndex = FormatTimeCode(t.AsInteger(FT["TimeCode"]), data.TimeCodeFormat, 4, false);
    // Broadcast data is optional. Without a row for the title, Datum, Uhrzeit and Sender stay as
    // ClearAufnInfo left them.
    if (FAufnahmen->FindKey({titleNumber})) {
        TMyTable& a = *FAufnahmen;
        r.Datum = PartialDateToStr(TPartialDate::FromInteger(std::uint32_t(a.AsInteger(FA["Datum"]))), true);
        FormatTimeOfDay(a.AsInteger(FA["Uhrzeit"]), r.Uhrzeit);
        r.Sender = LookupName(data, zlTVSender, a.AsInteger(FA["Sender"]));
    }
    // The whole word is passed, so the options from bit 16 upwards count here, unlike in version
    // 4.
    SetHomeVideoOptionBits(r, unsigned(t.AsInteger(FT["AufnOpts"])));
    r.Inhalt = t.AsString(FT["Inhalt"]);
    r.Kommentar = t.AsString(FT["Kommentar"]);
    r.Wertung = t.AsInteger(FT["AWertung"]);
    BuildOptionTexts(r, data.Options);
    // Base kinds 12 and 13 are rows 1 and 2 with side tables of their own.
    int kind = category.BaseKind;
    // Starts with the usual side tables; kinds 12 and 13 swap in one of their own. The value -1
    // matches no case in FillHomeVideoCategoryItems, so such a title gets only its Thema.
    THomeVideoSides sides{FZus01, FZus02, FZus09, FZus11};
    if (kind == 12)
        kind = 1, sides.Films = FZus12;
    else if (kind == 13)
        kind = 2, sides.Series = FZus13;
    else if (kind == 0 || kind == 7)
        kind = -1; // "ArtSonst" only
    // The last argument lets series fill Musik as well, which version 4 does not do.
    FillHomeVideoCategoryItems(r, kind, titleNumber, t.AsInteger(FT["Genre"]), t.AsInteger(FT["ZusInfo"]), sides, true);
    FillCategoryGroups(r, category, titleNumber);
    return true;
}

int TDatabaseZFR5::GetTitelNr(const TKassInfo* info, int n) const
{
    // A number beyond the list gives -1, where version 4 would give the last recording. Entries
    // are counted, not Index values: with titles at Index 1 and 4, n = 2 gives the second entry.
    if (!FTitlesBuilt || !info || n < 1 || n > int(info->Titles.size()))
        return -1;
    auto it = info->Titles.begin();
    std::advance(it, n - 1);
    return it->second;
}

bool TDatabaseZFR5::LoadTitelBild(int titleNumber, int n, std::unique_ptr<TGPBitmap>& picture)
{
    if (!FBilder)
        return false;
    try {
        TMyTable& b = *FBilder;
        b.SetRange({titleNumber}, {titleNumber});
        b.First();
        // The comma moves the cursor first and tests Eof after it, so n = 2 with a single picture
        // is not found; n below 2 takes the first.
        const bool found = !b.Eof() && (n < 2 || (b.MoveBy(n - 1), !b.Eof()));
        // Reads the file name while the range still stands on the record. An empty path covers a
        // missing picture and a refused name alike.
        const QString path = found ? SiblingPicturePath(Data().PictureFolder, b.AsString(FB["Datei"])) : QString();
        b.CancelRange();
        if (path.isEmpty())
            return false;
        auto bitmap = TGPBitmap::FromFile(path);
        if (!bitmap || bitmap->GetLastStatus() != TStatus::Ok || bitmap->GetWidth() == 0)
            return false;
        // Assigned only after the file has decoded, so each failure leaves the caller's picture
        // alone.
        picture = std::move(bitmap);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
