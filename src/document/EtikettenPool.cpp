// The catalogue of label sheet formats.
#include "document/EtikettenPool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <map>

#include "base/Basics.h"
#include "base/TypedStream.h"

#include "platform/shell/InstallPaths.h"


namespace {

// Save writes this number into the file head ahead of records laid out for
// CurrentSheetFormatVersion, so both constants have to change together. ReadFile refuses anything
// above it.
constexpr int NewestCatalogueVersion = 4;

// ---------------------------------------------------------------------------------------
// Matching a catalogue sheet against the selection filter

enum : unsigned {
    // Each bit switches on one criterion in Matches. A value list leaves out the bits of the value
    // it offers, so it shows all choices that the other criteria still permit instead of just the
    // one already chosen.
    cBreite = 1u << 0,
    cHoehe = 1u << 1,
    cSpalten = 1u << 2,
    cReihen = 1u << 3,
    cSpAbst = 1u << 4,
    cReiAbst = 1u << 5,
    cRandLinks = 1u << 6,
    cRandOben = 1u << 7,
    cVersatz = 1u << 8,
    cVersRandL = 1u << 9,
    cVersRandO = 1u << 10,
    cInnenKreis = 1u << 11,
    cGriffLoch = 1u << 12,
    cGaps = cSpAbst | cReiAbst,
    cMargins = cRandLinks | cRandOben,
    cAttributes = cBreite | cHoehe | cSpalten | cReihen | cGaps | cMargins,
};

// The shape part of the filter for its shape type.
unsigned ShapePart(int form)
{
    // Stagger, inner circle and finger hole are compared just for the shapes listed here. For
    // other shapes these fields may differ between sheet and filter without preventing a match.
    switch (form) {
    case efRund:
    case efOval: return cVersatz | cVersRandL | cVersRandO;
    case efCD: return cVersatz | cVersRandL | cVersRandO | cInnenKreis;
    case efOrdnerruecken: return cGriffLoch;
    default: return 0;
    }
}

// These values have no "any" and must agree exactly. The sheet size counts only for paFrei; two
// paA4 sheets pass even if their stored heights differ, because the paper kind decides.
bool CommonPart(const TEtikettenBlatt& s, const TEtikettenBlatt& f)
{
    if (s.Form != f.Form || s.Querformat != f.Querformat || s.PapierArt != f.PapierArt)
        return false;
    return f.PapierArt != paFrei || (s.BlattHoehe == f.BlattHoehe && s.BlattBreite == f.BlattBreite);
}

// The common part and every criterion of the mask whose filter value is not "any".
bool Matches(const TEtikettenBlatt& sheet, const TEtikettenBlatt& filter, unsigned mask)
{
    if (!CommonPart(sheet, filter))
        return false;
    // Only the first label kind is compared, so sheets that differ just in Etikett2 match the same
    // filter. The float comparisons below are exact: a filter has to carry the stored value, not
    // one rounded for display.
    const TEtikettenInfo& s = *sheet.Etikett1;
    const TEtikettenInfo& f = *filter.Etikett1;
    // Zero is a real gap or margin, so any negative filter value stands for "any" here, whereas
    // width, height and the counts use 0 for it. A stagger offset can itself be negative, so its
    // "any" begins only at FilterAnyStagger and below.
    auto anyBelowZero = [](float v) { return v < 0; };
    auto anyStagger = [](float v) { return v <= FilterAnyStagger; };
    if ((mask & cBreite) && f.Breite != 0 && s.Breite != f.Breite)
        return false;
    // For circular shapes the height equals the width, so the width criterion already decides and
    // a leftover filter height must not exclude a sheet.
    if ((mask & cHoehe) && f.Hoehe != 0 && !ShapeIsCircle(filter.Form) && s.Hoehe != f.Hoehe)
        return false;
    if ((mask & cSpalten) && f.Spalten != 0 && s.Spalten != f.Spalten)
        return false;
    if ((mask & cReihen) && f.Reihen != 0 && s.Reihen != f.Reihen)
        return false;
    if ((mask & cSpAbst) && !anyBelowZero(f.SpAbst) && s.SpAbst != f.SpAbst)
        return false;
    if ((mask & cReiAbst) && !anyBelowZero(f.ReiAbst) && s.ReiAbst != f.ReiAbst)
        return false;
    if ((mask & cRandLinks) && !anyBelowZero(f.RandLinks) && s.RandLinks != f.RandLinks)
        return false;
    if ((mask & cRandOben) && !anyBelowZero(f.RandOben) && s.RandOben != f.RandOben)
        return false;
    // The stagger mode has no "any" value: vaKeinVersatz in the filter matches only sheets without
    // stagger.
    if ((mask & cVersatz) && s.Versatz != f.Versatz)
        return false;
    if ((mask & cVersRandL) && !anyStagger(f.VersRandL) && s.VersRandL != f.VersRandL)
        return false;
    if ((mask & cVersRandO) && !anyStagger(f.VersRandO) && s.VersRandO != f.VersRandO)
        return false;
    if ((mask & cInnenKreis) && f.InnenKreis != 0 && s.InnenKreis != f.InnenKreis)
        return false;
    if ((mask & cGriffLoch) && f.GriffLoch != 0 && s.GriffLoch != f.GriffLoch)
        return false;
    return true;
}

// Rounds instead of truncating, because many decimal lengths are stored slightly too low as a
// float. 66.7 times 10 gives about 666.99997, which a plain cast would turn into 666 instead of
// 667.
qint64 Key(double v)
{
    return qint64(std::nearbyint(v));
}

} // namespace

// QSaveFile collects the data in a temporary file and replaces the target only on commit. If
// opening, the callback or the commit throws or fails, the previous file stays as it was;
// exceptions of the callback pass through to the caller.
void WriteFileSafely(const QString& path, const std::function<void(TWriter&)>& write)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EWriteError(QStringLiteral("Datei \"%1\" kann nicht geschrieben werden.").arg(path));
    {
        // The writer buffers, so its bytes have to be flushed before commit. The block also ends
        // the writer's life before the file is replaced.
        TWriter writer(file);
        write(writer);
        writer.FlushBuffer();
    }
    if (!file.commit())
        throw EWriteError(QStringLiteral("Datei \"%1\" kann nicht geschrieben werden.").arg(path));
}

QString SheetFileErrorText(int code, int versionRead, int newestVersion)
{
    // The two version numbers appear only in the text for zbkTooNew. Codes without a text of their
    // own, zbkOk among them, give an empty string.
    switch (code) {
    case zbkNoSignature: return QStringLiteral("Datei ist keine Etiketten-Layout-Datei");
    case zbkTooNew:
        return QStringLiteral("Datei hat eine Versions-Nummer von %1,\rdieses Programm kann aber nur Datei bis zur "
                              "Version %2 verarbeiten.")
            .arg(versionRead)
            .arg(newestVersion);
    case zbkReadError: return QStringLiteral("Lesefehler!\rEs könnte sein, dass die Datei beschädigt ist.");
    default: return QString();
    }
}

// The list is ordered by TEtikettenBlatt::Compare, which is also what SameFormat uses, so sheets
// of equal format count as duplicates when sheets are read or added.
TEtikettenPool::TEtikettenPool()
    : FSheets([](const TEtikettenBlatt* a, const TEtikettenBlatt* b) { return a->Compare(*b); }, true, {})
{
}

TEtikettenPool::~TEtikettenPool() = default;

QString TEtikettenPool::Folder() const
{
    return FFolder.isEmpty() ? SharedFilesDir : FFolder;
}

QString TEtikettenPool::OldFolder() const
{
    return FOldFolder.isEmpty() ? SharedFilesSourceDir : FOldFolder;
}

QString TEtikettenPool::ShippedStandardFile() const
{
    if (!FShipped.isEmpty())
        return FShipped;
    return QDir(DataFilesFolder()).filePath(QString::fromUtf8(StdSheetFile));
}

QString TEtikettenPool::FileOf(std::uint8_t origin) const
{
    // Any origin other than OriginStandard leads to the user file, in line with how Save
    // normalises its argument.
    return QDir(Folder()).filePath(QString::fromUtf8(origin == OriginStandard ? StdSheetFile : UserSheetFile));
}

// ---------------------------------------------------------------------------------------
// Reading

int TEtikettenPool::ReadFile(QIODevice& stream, std::uint8_t origin)
{
    // The layout is signature, version, then a Boolean True before each record and a False after
    // the last. Sheets read before an error stay in the list; the return code only tells the
    // caller that the file was not read to its end.
    try {
        TReader reader(stream);
        // A file too short for its signature and version is a damaged file like any other.
        if (reader.ReadString() != QLatin1String(SheetFileSignature))
            return zbkNoSignature;
        // ReadFromReader takes the record layout from this global, so it has to be set before the
        // first record. LoadOrigin also uses it afterwards to name the version in the error text.
        SheetFormatVersion = reader.ReadInteger();
        if (SheetFormatVersion > NewestCatalogueVersion)
            return zbkTooNew;
        // One reading sheet per file: the fields an old record lacks keep the defaults, never
        // what the previous file held.
        TEtikettenBlatt reading;
        while (reader.ReadBoolean()) {
            reading.ReadFromReader(reader);
            // The first sheet of a format wins. As LoadAll reads the standard file first, a user
            // sheet equal to a standard one is not added and is therefore missing from the next
            // user file saved.
            if (!Find(reading))
                FSheets.Add(TEtikettenBlatt::CreateCopy(&reading, origin).release());
        }
        return zbkOk;
    } catch (const EReadError&) {
        return zbkReadError;
    }
}

bool TEtikettenPool::LoadOrigin(std::uint8_t origin)
{
    QFile file(FileOf(origin));
    if (!file.open(QIODevice::ReadOnly))
        return true; // no file, no sheets
    const int code = ReadFile(file, origin);
    if (code == zbkOk)
        return true;
    // Index 1 is the standard file and index 0 the user file. The mark keeps Save from replacing a
    // damaged or newer file with the incomplete list held in memory.
    FReadOnly[origin == OriginStandard ? 1 : 0] = true;
    LastError = SheetFileErrorText(code, SheetFormatVersion, NewestCatalogueVersion)
        + QStringLiteral("\r\rDie Datei \"%1\" wird bis zum Programmende nicht verändert.").arg(file.fileName());
    return false;
}

// Returns true only if a new copy was put in place. False covers both "already up to date" and a
// failure, and in either case an existing copy remains untouched.
bool TEtikettenPool::InstallShippedStandardSheets()
{
    const QFileInfo shipped(ShippedStandardFile());
    const QFileInfo installed(FileOf(OriginStandard));
    if (!shipped.isFile())
        return false;
    // The copy carries the shipped file's time, so that a later program with a corrected
    // catalogue finds its file newer; a copy the program saved since is newer still and stays.
    if (installed.exists() && installed.lastModified() >= shipped.lastModified())
        return false;
    QFile source(shipped.filePath());
    if (!source.open(QIODevice::ReadOnly) || !QDir().mkpath(Folder()))
        return false;
    const QByteArray bytes = source.readAll();
    QSaveFile target(installed.filePath());
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit())
        return false;
    // The time can only be set after commit, since commit puts a new file in place. Append opens
    // it for writing without emptying it. If stamping fails, the copy keeps the time of its own
    // writing.
    QFile stamped(installed.filePath());
    if (stamped.open(QIODevice::Append))
        stamped.setFileTime(shipped.lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool TEtikettenPool::LoadStandardSheets()
{
    // The result is ignored on purpose of the flow: whether or not a copy was made, the installed
    // file is what gets loaded next.
    InstallShippedStandardSheets();
    return LoadOrigin(OriginStandard);
}

bool TEtikettenPool::LoadUserSheets()
{
    return LoadOrigin(OriginUser);
}

bool TEtikettenPool::LoadAll()
{
    if (!LoadStandardSheets()) {
        // The user file is not read this run, so it must not be written either.
        FReadOnly[0] = true;
        return false;
    }
    // An existing user file ends the search, so the legacy list is imported only as long as no
    // user file has been written.
    if (QFileInfo::exists(FileOf(OriginUser)))
        return LoadUserSheets();
    const QString legacy = QDir(Folder()).filePath(QString::fromUtf8(LegacySheetFile));
    const QString oldLegacy = QDir(OldFolder()).filePath(QString::fromUtf8(LegacySheetFile));
    if (!QFileInfo::exists(legacy) && QFileInfo::exists(oldLegacy)) {
        QDir().mkpath(Folder());
        // QFile::copy refuses to overwrite, so a name that exists() reports as absent, such as a
        // broken link, is cleared first.
        QFile::remove(legacy);
        QFile::copy(oldLegacy, legacy);
    }
    if (QFileInfo::exists(legacy))
        ImportLegacyList(legacy);
    // Writes the user file even if nothing was imported. Its existence is what stops the import
    // from running again at the next start.
    Save(OriginUser);
    return true;
}

void TEtikettenPool::ImportLegacyList(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ImportLegacyList(file);
}

void TEtikettenPool::ImportLegacyList(QIODevice& stream)
{
    try {
        TReader reader(stream);
        if (reader.ReadString() != QLatin1String(SheetFileSignature))
            return;
        const int version = reader.ReadInteger();
        // Only versions below 3 have the list layout read here. The global version is set after
        // this check, so a refused file leaves it unchanged.
        if (version >= 3)
            return;
        SheetFormatVersion = version;
        // The values read without being stored here and in the loops only move the reader on to
        // the next sheet record. Dropping or reordering one of these calls would make
        // ReadFromReader start at the wrong place.
        reader.ReadInteger();
        const qint32 count = reader.ReadInteger();
        for (qint32 i = 0; i < count; ++i) {
            reader.ReadInteger();
            reader.ReadString();
        }
        reader.ReadInteger();
        const qint32 n = reader.ReadInteger();
        TEtikettenBlatt reading;
        for (qint32 i = 0; i < n; ++i) {
            reader.ReadInteger();
            reader.ReadInteger();
            reader.ReadString();
            reading.ReadFromReader(reader);
            if (!Find(reading))
                FSheets.Add(TEtikettenBlatt::CreateCopy(&reading, OriginUser).release());
        }
    } catch (const EReadError&) {
        // A damaged old list ends the import; what was read stays.
    }
}

// ---------------------------------------------------------------------------------------
// Writing

void TEtikettenPool::Save(std::uint8_t origin)
{
    origin = origin == OriginStandard ? OriginStandard : OriginUser;
    // Sorting comes before the early return, so the list in memory is in order even when no file
    // is written.
    SheetChanged();
    // Without a folder (the program's folders not set up) the catalogue lives in memory only:
    // never a file in whatever folder is current.
    if (ReadOnly(origin) || Folder().isEmpty())
        return;
    WriteFileSafely(FileOf(origin), [&](TWriter& writer) {
        writer.WriteString(QString::fromLatin1(SheetFileSignature));
        writer.WriteInteger(NewestCatalogueVersion);
        // WriteIfOrigin writes True and the record only for sheets of this origin, so one list
        // feeds two files. The closing False ends the loop in ReadFile.
        for (int i = 0; i < FSheets.Count(); ++i)
            FSheets.Items(i)->WriteIfOrigin(writer, origin);
        writer.WriteBoolean(false);
    });
}

// Takes over the sheet, which must not be null. If an equal format is already held, the passed
// sheet is destroyed and the held one returned with its origin unchanged and without saving;
// callers must continue with the returned pointer.
TEtikettenBlatt* TEtikettenPool::AddSheet(std::unique_ptr<TEtikettenBlatt> sheet, std::uint8_t origin, bool save)
{
    if (TEtikettenBlatt* held = Find(*sheet))
        return held;
    TEtikettenBlatt* added = sheet.release();
    // The origin has to be set before Save, which selects the sheets to write by it.
    added->Herkunft = origin;
    FSheets.Add(added);
    if (save)
        Save(origin);
    return added;
}

void TEtikettenPool::SheetChanged()
{
    // Has to run after a held sheet is altered in place, because its position still reflects the
    // old values.
    FSheets.Sort();
}

// ---------------------------------------------------------------------------------------
// Queries

TEtikettenBlatt* TEtikettenPool::Find(const TEtikettenBlatt& sheet) const
{
    return FSheets.Find(&sheet);
}

TEtikettenBlatt* TEtikettenPool::FindSingle(const TEtikettenBlatt& filter) const
{
    // Uses the full mask, without leaving out any criterion, to tell whether the filter has
    // narrowed the catalogue to one sheet.
    const unsigned mask = ShapePart(filter.Form) | cAttributes;
    TEtikettenBlatt* found = nullptr;
    for (int i = 0; i < FSheets.Count(); ++i) {
        TEtikettenBlatt* s = FSheets.Items(i);
        if (!Matches(*s, filter, mask))
            continue;
        // A second match makes the choice ambiguous, so the result is null just as for no match.
        if (found)
            return nullptr;
        found = s;
    }
    return found;
}

namespace {

// Builds a value list: an empty entry for "any", then one entry per distinct key of the
// matching sheets (the first sheet with a key gives the text), sorted by key.
template <class KeyText>
void FillList(const TObjPool<TEtikettenBlatt>& sheets, const TEtikettenBlatt& filter, unsigned mask, qint64 emptyKey,
              TSheetValueList& list, KeyText keyText)
{
    std::map<qint64, QString> entries;
    // Entered first, so a sheet that happens to have the same key cannot replace the blank text.
    // Each caller picks a key below its usual real values, which puts "any" at the top of the
    // sorted list.
    entries.emplace(emptyKey, QString());
    for (int i = 0; i < sheets.Count(); ++i) {
        const TEtikettenBlatt* s = sheets.Items(i);
        if (!Matches(*s, filter, mask))
            continue;
        const auto [key, text] = keyText(*s->Etikett1);
        entries.try_emplace(key, text);
    }
    list.clear();
    list.reserve(qsizetype(entries.size()));
    for (const auto& [key, text] : entries)
        list.append(TSheetValue{text, key});
}

} // namespace

void TEtikettenPool::FillCustomSizes(TSheetValueList& list) const
{
    std::map<qint64, QString> entries;
    for (int i = 0; i < FSheets.Count(); ++i) {
        const TEtikettenBlatt* s = FSheets.Items(i);
        if (s->PapierArt != paFrei)
            continue;
        // Orders by width, then height: 2100 by 2970 gives 21002970. The cast comes before the
        // multiplication because a width of 300000 would already overflow 32 bits. There is no
        // entry for "any" here.
        entries.try_emplace(qint64(s->BlattBreite) * 10000 + s->BlattHoehe,
                            QStringLiteral("%1 × %2").arg(MMText(s->BlattBreite, 1), MMText(s->BlattHoehe, 1)));
    }
    list.clear();
    for (const auto& [key, text] : entries)
        list.append(TSheetValue{text, key});
}

void TEtikettenPool::FillWidths(const TEtikettenBlatt& f, TSheetValueList& list) const
{
    // The key is in hundredths of a millimetre, matching the two decimals shown: a width of 635
    // gives key 6350 and the text "63,50".
    FillList(FSheets, f, (ShapePart(f.Form) | cAttributes) & ~cBreite, 0, list, [](const TEtikettenInfo& i) {
        return std::pair{Key(i.Breite * 10.0), MMText(i.Breite, 2)};
    });
}

void TEtikettenPool::FillHeights(const TEtikettenBlatt& f, TSheetValueList& list) const
{
    FillList(FSheets, f, (ShapePart(f.Form) | cAttributes) & ~cHoehe, 0, list, [](const TEtikettenInfo& i) {
        return std::pair{Key(i.Hoehe * 10.0), MMText(i.Hoehe, 2)};
    });
}

void TEtikettenPool::FillColsRows(const TEtikettenBlatt& f, TSheetValueList& list) const
{
    // One entry sets columns and rows together, so both criteria are left out. 3 columns and 8
    // rows give 3008; with rows limited to MaxLabelRows the two parts cannot run into each other.
    FillList(FSheets, f, (ShapePart(f.Form) | cAttributes) & ~(cSpalten | cReihen), 0, list,
             [](const TEtikettenInfo& i) {
                 return std::pair{qint64(i.Spalten) * 1000 + i.Reihen,
                                  QStringLiteral("%1 / %2").arg(i.Spalten).arg(i.Reihen)};
             });
}

void TEtikettenPool::FillGaps(const TEtikettenBlatt& f, TSheetValueList& list) const
{
    // The column gap leads the key and the row gap fills the lower digits: gaps of 25 and 30 give
    // 25000000 + 300 = 25000300. Two zero gaps give key 0, a real entry, so "any" needs a negative
    // key.
    FillList(FSheets, f, (ShapePart(f.Form) | cAttributes) & ~cGaps, -100001, list, [](const TEtikettenInfo& i) {
        return std::pair{Key(i.SpAbst * 1000000.0) + Key(i.ReiAbst * 10.0),
                         QStringLiteral("%1 / %2").arg(MMText(i.SpAbst, 2), MMText(i.ReiAbst, 2))};
    });
}

void TEtikettenPool::FillMargins(const TEtikettenBlatt& f, TSheetValueList& list) const
{
    // Same scheme with a smaller factor: a left margin of 72 and a top margin of 151 give 7200000
    // + 1510 = 7201510, shown as "7,20 / 15,10".
    FillList(FSheets, f, (ShapePart(f.Form) | cAttributes) & ~cMargins, -100001, list, [](const TEtikettenInfo& i) {
        return std::pair{Key(i.RandLinks * 100000.0) + Key(i.RandOben * 10.0),
                         QStringLiteral("%1 / %2").arg(MMText(i.RandLinks, 2), MMText(i.RandOben, 2))};
    });
}

void TEtikettenPool::FillStaggerX(const TEtikettenBlatt& f, TSheetValueList& list) const
{
    // The mask is put together by hand to leave out only the horizontal offset; the inner circle
    // counts just for CD labels. An offset of -50 gives key -500, so the key for "any" lies far
    // below zero.
    const unsigned mask = cVersatz | cVersRandO | (f.Form == efCD ? cInnenKreis : 0u) | cAttributes;
    FillList(FSheets, f, mask, -100000, list, [](const TEtikettenInfo& i) {
        return std::pair{Key(i.VersRandL * 10.0), MMText(i.VersRandL, 2)};
    });
}

void TEtikettenPool::FillStaggerY(const TEtikettenBlatt& f, TSheetValueList& list) const
{
    // Mirror image of FillStaggerX: the horizontal offset restricts the list and the vertical one
    // is left out.
    const unsigned mask = cVersatz | cVersRandL | (f.Form == efCD ? cInnenKreis : 0u) | cAttributes;
    FillList(FSheets, f, mask, -100000, list, [](const TEtikettenInfo& i) {
        return std::pair{Key(i.VersRandO * 10.0), MMText(i.VersRandO, 2)};
    });
}

void TEtikettenPool::FillInnerCircles(const TEtikettenBlatt& f, TSheetValueList& list) const
{
    // The CD criteria without the inner circle itself.
    FillList(FSheets, f, cVersatz | cVersRandL | cVersRandO | cAttributes, 0, list, [](const TEtikettenInfo& i) {
        return std::pair{Key(i.InnenKreis * 10.0), MMText(i.InnenKreis, 2)};
    });
}

void TEtikettenPool::FillHolePositions(const TEtikettenBlatt& f, TSheetValueList& list) const
{
    // cGriffLoch is left out because it is the value being listed; stagger plays no part for
    // folder spines.
    FillList(FSheets, f, cAttributes, 0, list, [](const TEtikettenInfo& i) {
        return std::pair{Key(i.GriffLoch * 10.0), MMText(i.GriffLoch, 2)};
    });
}

void TEtikettenPool::FillAllSheets(QList<TSheetEntry>& list) const
{
    list.clear();
    list.reserve(FSheets.Count());
    for (int i = 0; i < FSheets.Count(); ++i) {
        TEtikettenBlatt* s = FSheets.Items(i);
        // The number in front is the paper kind, so a standard A4 sheet reads "1:", its
        // description and " (S)".
        QString text = QString::number(s->PapierArt) + QLatin1Char(':') + s->GetDescription();
        if (s->Herkunft == OriginStandard)
            text += QStringLiteral(" (S)");
        // The entry points to the pool's own sheet, not to a copy, so it must not be used once
        // that sheet has left the pool.
        list.append(TSheetEntry{text, s});
    }
}

TEtikettenPool& EtikettenPool()
{
    // Created at the first call and shared by all callers. It starts without sheets; one of the
    // load methods has to fill it.
    static TEtikettenPool pool;
    return pool;
}
