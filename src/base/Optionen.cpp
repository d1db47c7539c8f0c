/*
 * Moves the program-wide settings between global variables, the options object in memory and, on a
 * first run, the registry. StartOptions chooses the source; LoadStatus and LoadAutoBackup then
 * fill the variables through TOptionSource, so both sources share one set of names and defaults.
 * SaveOptions copies the variables only into the options object; the file itself is written by
 * OptionenEnd or ImportRegFile. OptionenStart has to come first, because the registry reads depend
 * on the product key it selects. The registry object's root is shared state that several functions
 * here switch.
 */
#include "base/Optionen.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "base/MyRegistry.h"
#include "base/ProductInfo.h"
#include "platform/printing/PrintBackend.h"

#include <QFileInfo>

std::unique_ptr<TMyMemIniFile> OptionsIni;

QString OptRootPath;
QStringList HistoryList;
// The initial values from here to OptDQVariabel match the defaults in LoadStatus and hold until a
// load has run; change both together.
bool OptWarnKeinDrucker = true;
bool OptBackupFile = true;
bool OptInternetConfirm = true;
bool OptGalerieConfirm = true;
bool OptEntwurf = false;
bool OptMarkInnere = true;
bool OptLineal = true;
int OptProgrammStart = 0;
QString OptGSPath;
bool OptDlgAutoUpdate = true;
int OptDatenArt = 0;
int OptDatenQuelleStart = 0;
int CurDatenQuelle = 0;
QString OptDatKassNr;
int CurKassNrZFR = -1;
int CurKassNrZBA = -1;
bool OptAltDataPath = false;
bool OptMarkDruBereich = true;
bool OptMarkSchnittM = false;
bool OptMarkSchnittL = false;
bool OptSDVariabel = false;
bool OptDQVariabel = false;

std::uint8_t AutoBackupWhen = 0;
QString AutoBackupDir;
int AutoBackupGenerations = 3;
int AutoBackupInterval = 1;
double AutoBackupDate = 0;

TKassDatabaseHooks KassDatabaseZFR;
TKassDatabaseHooks KassDatabaseZBA;

namespace {

// These names serve as INI sections and as registry sub-keys alike, so renaming one cuts the
// program off from settings already stored.
const QString MainSection = QStringLiteral("Main");
const QString StatusSection = QStringLiteral("Status");
const QString AutoBackupKey = QStringLiteral("Datensicherung\\Automatisch");
const QString PdfFolderKey = QStringLiteral("PDF-Ordner");
const QString RootPathKey = QStringLiteral("RootPath");
const QString NewFuncKey = QStringLiteral("NewFunc");
const QString CrLf = QStringLiteral("\r\n");

QString LocalFolder(const QString& path)
{
    // Paths stored by the program on Windows use backslashes.
    QString folder = NativePath(path);
    // An empty path stays empty: adding the separator would turn "no folder" into the root
    // directory.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QStringList SplitLines(const QString& text)
{
    // "a\r\nb\r\n" splits into "a", "b" and an empty piece, which is dropped. An empty text splits
    // into one empty piece and so gives an empty list.
    QStringList lines = text.split(CrLf);
    // A text that ends with a line break has no empty last line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Where the settings are read from: the options file, or the registry on the first run.
class TOptionSource {
public:
    virtual ~TOptionSource() = default;
    virtual bool Bool(const QString& section, const QString& name, bool def) = 0;
    virtual int Int(const QString& section, const QString& name, int def) = 0;
    virtual QString Str(const QString& section, const QString& name, const QString& def) = 0;
    virtual double DateTime(const QString& section, const QString& name, double def) = 0;
};

// Keeps only a reference, so the options object must outlive the source; the callers create it as
// a local for one load.
class TFileSource : public TOptionSource {
public:
    explicit TFileSource(const TMyMemIniFile& ini) : FIni(ini) {}
    bool Bool(const QString& s, const QString& n, bool def) override { return FIni.ReadBool(s, n, def); }
    int Int(const QString& s, const QString& n, int def) override { return FIni.ReadInteger(s, n, def); }
    QString Str(const QString& s, const QString& n, const QString& def) override { return FIni.ReadString(s, n, def); }
    double DateTime(const QString& s, const QString& n, double def) override { return FIni.ReadDateTime(s, n, def); }

private:
    const TMyMemIniFile& FIni;
};

// The registry's sub-keys below the program key have the names of the file's sections.
class TRegistrySource : public TOptionSource {
public:
    // The reads of this class do not ask for read-only access, so merely loading settings can
    // create the sub-key in the registry.
    bool Bool(const QString& s, const QString& n, bool def) override { return RegReadBool(s, n, def); }
    int Int(const QString& s, const QString& n, int def) override { return RegReadInteger(s, n, def); }
    QString Str(const QString& s, const QString& n, const QString& def) override { return RegReadString(s, n, def); }
    // The registry side reads the date as a plain floating-point number.
    double DateTime(const QString& s, const QString& n, double def) override { return RegReadFloat(s, n, def); }
};

// Checks a remembered cassette number against the database. With 7 stored, the result is 7 if that
// cassette exists; otherwise it is the first cassette's number, or -1 when there is no First
// function.
int CurrentCassette(const TKassDatabaseHooks& db, int stored, int current)
{
    if (!db.Installed)
        return current;
    // An empty Find counts as "not found", which also avoids calling an empty std::function.
    if (db.Find && db.Find(stored))
        return stored;
    return db.First ? db.First() : -1;
}

// The data root when none is stored: the machine's setting, else the product's folder in the
// user's documents.
QString DefaultRootPath()
{
    // The registry object is shared by the whole program, so its root is remembered here and put
    // back after the lookup.
    const TRegRoot root = ProgRegistry.RootKey();
    ProgRegistry.SetRootKey(HKEY_LOCAL_MACHINE);
    // Read-only, so that looking up the machine's setting neither needs write access nor creates
    // the key.
    const QString path =
        RegReadString(QString(), RootPathKey, PersonalDir + ProductInfo.ShortName + QStringLiteral("-Daten/"), true);
    ProgRegistry.SetRootKey(root);
    return LocalFolder(path);
}

// The values of "Status" (the registry has no "GSPath" and no "Dat-Kass-Nr" to take over, and
// keeps "History" as lines).
// The remembered cassettes of the sibling databases whose hooks are installed.
void LoadCassetteNumbers(TOptionSource& src)
{
    // Without installed hooks the number cannot be checked, so the variable keeps its value;
    // LoadRememberedCassettes can fill it later.
    if (KassDatabaseZFR.Installed)
        CurKassNrZFR =
            CurrentCassette(KassDatabaseZFR, src.Int(StatusSection, QStringLiteral("ZFR-Kass-Nr"), -1), CurKassNrZFR);
    if (KassDatabaseZBA.Installed)
        CurKassNrZBA =
            CurrentCassette(KassDatabaseZBA, src.Int(StatusSection, QStringLiteral("ZBA-Kass-Nr"), -1), CurKassNrZBA);
}

void LoadStatus(TOptionSource& src, bool fromFile)
{
    if (fromFile) {
        // The file keeps the history on one line with "|" between the entries. "a|b" becomes two
        // lines here and then passes through the same splitting as the registry text.
        QString history = src.Str(StatusSection, QStringLiteral("History"), QString());
        HistoryList = SplitLines(history.replace(QLatin1Char('|'), CrLf));
    } else {
        HistoryList = SplitLines(src.Str(StatusSection, QStringLiteral("History"), QString()));
    }
    for (QString& entry : HistoryList)
        entry = NativePath(entry);
    OptWarnKeinDrucker = src.Bool(StatusSection, QStringLiteral("WarnKeinDrucker"), true);
    OptBackupFile = src.Bool(StatusSection, QStringLiteral("BackupFile"), true);
    OptInternetConfirm = src.Bool(StatusSection, QStringLiteral("InternetConfirm"), true);
    OptGalerieConfirm = src.Bool(StatusSection, QStringLiteral("GalerieConfirm"), true);
    OptEntwurf = src.Bool(StatusSection, QStringLiteral("Entwurf"), false);
    OptMarkInnere = src.Bool(StatusSection, QStringLiteral("Mark-Innere"), true);
    OptLineal = src.Bool(StatusSection, QStringLiteral("Lineal"), true);
    OptProgrammStart = src.Int(StatusSection, QStringLiteral("Programm-Start"), 0);
    // The root path is read here for the file only. MigrateRegistryOptions handles the registry's
    // root itself, because it must tell a stored path from a default one.
    if (fromFile) {
        const QString root = src.Str(MainSection, RootPathKey, QString());
        OptRootPath = root.isEmpty() ? DefaultRootPath() : LocalFolder(root);
        OptGSPath = NativePath(src.Str(StatusSection, QStringLiteral("GSPath"), QString()));
    }
    OptDlgAutoUpdate = src.Bool(StatusSection, QStringLiteral("DlgAutoUpdate"), true);
    OptDatenArt = src.Int(StatusSection, QStringLiteral("Daten-Art"), 0);
    OptDatenQuelleStart = src.Int(StatusSection, QStringLiteral("Daten-Quelle"), 0);
    // Both variables start equal, but SaveOptions stores CurDatenQuelle; OptDatenQuelleStart goes
    // on showing what was loaded.
    CurDatenQuelle = OptDatenQuelleStart;
    if (fromFile)
        OptDatKassNr = src.Str(StatusSection, QStringLiteral("Dat-Kass-Nr"), QString());
    LoadCassetteNumbers(src);
    OptAltDataPath = src.Bool(StatusSection, QStringLiteral("AltDataPath"), false);
    OptMarkDruBereich = src.Bool(StatusSection, QStringLiteral("Mark-DruBereich"), true);
    OptMarkSchnittM = src.Bool(StatusSection, QStringLiteral("Mark-SchnittM"), false);
    OptMarkSchnittL = src.Bool(StatusSection, QStringLiteral("Mark-SchnittL"), false);
    OptSDVariabel = src.Bool(StatusSection, QStringLiteral("SDVariabel"), false);
    OptDQVariabel = src.Bool(StatusSection, QStringLiteral("DQVariabel"), false);
}

// The settings of the automatic backup. A folder given on the command line with "/SAVE="
// wins over the stored one. The folder always ends in a separator, since the backup names are
// appended to it.
void LoadAutoBackup(TOptionSource& src)
{
    const int when = src.Int(AutoBackupKey, QStringLiteral("Aktiviert"), 0);
    // The range is tested on the int, before the cast: a stored 258 would otherwise shrink to 2
    // and switch the backup on. Values outside 0 to 2 mean off.
    AutoBackupWhen = when >= 0 && when <= 2 ? std::uint8_t(when) : 0;
    // SaveOptions writes AutoBackupDir whatever its origin, so a folder from the command line also
    // becomes the stored one.
    const QString saveFolder = GetParamValueTrim(QStringLiteral("/SAVE="));
    AutoBackupDir = LocalFolder(!saveFolder.isEmpty() ? saveFolder
                                                      : src.Str(AutoBackupKey, QStringLiteral("Pfad"),
                                                                LocalAppDataDir + QStringLiteral("Sicherungen/")));
    // Limits the stored number to 1 to 9: 0 becomes 1 and 12 becomes 9. The interval below is
    // limited to 0 to 99 in the same way.
    AutoBackupGenerations = qBound(1, src.Int(AutoBackupKey, QStringLiteral("Generationen"), 3), 9);
    AutoBackupInterval = qBound(0, src.Int(AutoBackupKey, QStringLiteral("Intervall"), 1), 99);
    AutoBackupDate = src.DateTime(AutoBackupKey, QStringLiteral("Datum"), 0);
}

// Creates the options object on first use, for callers that come before OpenOptions. An object
// that already exists is used whatever file it was opened for.
TMyMemIniFile& Options()
{
    if (!OptionsIni)
        OptionsIni = std::make_unique<TMyMemIniFile>(ProductInfo.OptionsFileName);
    return *OptionsIni;
}

// Selects a product's key for the time of a lookup; the program's own key comes back at the
// end, whatever happens in between.
class TProductKeyScope {
public:
    explicit TProductKeyScope(int code) { SelectProductRegKey(code); }
    ~TProductKeyScope() { SelectProductRegKey(ProgProductCode); }
    // Not copyable, since a copy's destructor would bring the program's key back while the lookup
    // is still running.
    TProductKeyScope(const TProductKeyScope&) = delete;
    TProductKeyScope& operator=(const TProductKeyScope&) = delete;
};

// An empty root gives an empty result rather than the relative folder "Daten/", so callers can
// test for "not found". "/x" gives "/x/Daten/".
QString DataFolderOfRoot(const QString& root)
{
    return root.isEmpty() ? QString() : LocalFolder(root) + QStringLiteral("Daten/");
}

// The data folder of a sibling product from its registry key: below the current user when
// allowed and present, else below the machine. Empty when neither key exists.
QString SiblingDataDir(int code, bool tryCurrentUser)
{
    // Results are computed before the scope ends, so each read below still sees the sibling's key.
    const TProductKeyScope scope(code);
    if (tryCurrentUser) {
        ProgRegistry.SetRootKey(HKEY_CURRENT_USER);
        // Existence is tested first because the read that follows would create a missing key. A
        // key that is present decides the result, even when its root path is empty; the machine's
        // key is then not asked.
        if (ProgRegistry.KeyExists(ProgRegKey))
            return DataFolderOfRoot(RegReadString(QString(), RootPathKey, QString()));
    }
    ProgRegistry.SetRootKey(HKEY_LOCAL_MACHINE);
    // Below the machine the value is read without write access.
    if (ProgRegistry.KeyExists(ProgRegKey))
        return DataFolderOfRoot(RegReadString(QString(), RootPathKey, QString(), true));
    return QString();
}

// Removes quotes anywhere in the text, not just at its ends, and trims afterwards so that blanks
// inside the quotes go too.
QString WithoutQuotes(QString text)
{
    return text.remove(QLatin1Char('"')).trimmed();
}

} // namespace

void OptionenStart()
{
    // Must precede the registry reads of this unit, which work below the key selected here.
    SelectProductRegKey(ProgProductCode);
    HistoryList.clear();
}

void OptionenEnd()
{
    // Only what is already in the options object reaches the file. Variables changed since the
    // last SaveOptions are not collected here.
    if (OptionsIni)
        OptionsIni->UpdateFile();
    OptionsIni.reset();
    HistoryList.clear();
}

bool OpenOptions(const QString& fileName)
{
    // When an object exists already, the file name is ignored and the answer concerns that
    // object's file.
    if (!OptionsIni)
        OptionsIni = std::make_unique<TMyMemIniFile>(fileName);
    const bool existed = OptionsIni->FileWasRead();
    // If nothing was read, the variables keep their present values and the caller has to fill
    // them, as StartOptions does by migrating.
    if (existed)
        LoadOptions();
    return existed;
}

bool StartOptions(QWidget* mainForm)
{
    const bool existed = OpenOptions(ProductInfo.OptionsFileName);
    if (existed) {
        ProgRegistry.SetRootKey(HKEY_CURRENT_USER);
        if (mainForm)
            OptionsIni->LoadFormPlacement(mainForm);
        return true;
    }
    // The order matters: migration fills the variables from the registry, and SaveOptions then
    // copies them into the new options object. Saving first would store the initial values.
    MigrateRegistryOptions();
    SaveOptions();
    // The placement is read below the registry object's current root, so the user's branch is
    // selected before it.
    ProgRegistry.SetRootKey(HKEY_CURRENT_USER);
    if (mainForm)
        RegLoadFormPlacement(mainForm);
    return false;
}

void LoadOptions()
{
    TFileSource src(Options());
    LoadStatus(src, true);
    LoadAutoBackup(src);
    // The PDF folder lives in the printing unit rather than in a variable here; SaveOptions
    // fetches it from there again.
    Printing::SetPdfOutputFolder(NativePath(src.Str(StatusSection, PdfFolderKey, QString())));
}

void LoadRememberedCassettes()
{
    // Tests the pointer directly instead of calling Options, which would create the object. After
    // a first run without a file nothing is changed.
    if (!OptionsIni || !OptionsIni->FileWasRead())
        return;
    TFileSource src(*OptionsIni);
    // The numbers come from the object in memory, so a SaveOptions made in between has already
    // replaced those read from disk.
    LoadCassetteNumbers(src);
}

// Sections and names must match those in LoadStatus and LoadAutoBackup, or a setting is lost at
// the next start. The root path is left out on purpose; SaveRootPath writes it.
void SaveOptions()
{
    TMyMemIniFile& ini = Options();
    // The counterpart of the splitting in LoadStatus, which takes each "|" as the border between
    // two entries.
    ini.WriteString(StatusSection, QStringLiteral("History"), HistoryList.join(QLatin1Char('|')));
    ini.WriteBool(StatusSection, QStringLiteral("WarnKeinDrucker"), OptWarnKeinDrucker);
    ini.WriteBool(StatusSection, QStringLiteral("BackupFile"), OptBackupFile);
    ini.WriteBool(StatusSection, QStringLiteral("InternetConfirm"), OptInternetConfirm);
    ini.WriteBool(StatusSection, QStringLiteral("GalerieConfirm"), OptGalerieConfirm);
    ini.WriteBool(StatusSection, QStringLiteral("Entwurf"), OptEntwurf);
    ini.WriteBool(StatusSection, QStringLiteral("Mark-Innere"), OptMarkInnere);
    ini.WriteBool(StatusSection, QStringLiteral("Lineal"), OptLineal);
    ini.WriteInteger(StatusSection, QStringLiteral("Programm-Start"), OptProgrammStart);
    ini.WriteString(StatusSection, QStringLiteral("GSPath"), OptGSPath);
    ini.WriteBool(StatusSection, QStringLiteral("DlgAutoUpdate"), OptDlgAutoUpdate);
    ini.WriteInteger(StatusSection, QStringLiteral("Daten-Art"), OptDatenArt);
    ini.WriteInteger(StatusSection, QStringLiteral("Daten-Quelle"), CurDatenQuelle);
    ini.WriteString(StatusSection, QStringLiteral("Dat-Kass-Nr"), OptDatKassNr);
    ini.WriteInteger(StatusSection, QStringLiteral("ZFR-Kass-Nr"), CurKassNrZFR);
    ini.WriteInteger(StatusSection, QStringLiteral("ZBA-Kass-Nr"), CurKassNrZBA);
    ini.WriteBool(StatusSection, QStringLiteral("AltDataPath"), OptAltDataPath);
    ini.WriteBool(StatusSection, QStringLiteral("Mark-DruBereich"), OptMarkDruBereich);
    ini.WriteBool(StatusSection, QStringLiteral("Mark-SchnittM"), OptMarkSchnittM);
    ini.WriteBool(StatusSection, QStringLiteral("Mark-SchnittL"), OptMarkSchnittL);
    ini.WriteBool(StatusSection, QStringLiteral("SDVariabel"), OptSDVariabel);
    ini.WriteBool(StatusSection, QStringLiteral("DQVariabel"), OptDQVariabel);
    // The folder of the built-in PDF printer, only when one was chosen.
    if (!Printing::PdfOutputFolderSetting().isEmpty())
        ini.WriteString(StatusSection, PdfFolderKey, Printing::PdfOutputFolderSetting());
    else
        ini.DeleteKey(StatusSection, PdfFolderKey);
    ini.WriteInteger(AutoBackupKey, QStringLiteral("Aktiviert"), AutoBackupWhen);
    ini.WriteString(AutoBackupKey, QStringLiteral("Pfad"), AutoBackupDir);
    ini.WriteInteger(AutoBackupKey, QStringLiteral("Generationen"), AutoBackupGenerations);
    ini.WriteInteger(AutoBackupKey, QStringLiteral("Intervall"), AutoBackupInterval);
    ini.WriteDateTime(AutoBackupKey, QStringLiteral("Datum"), AutoBackupDate);
}

// Kept apart from SaveOptions because a stored path takes precedence: once it is written,
// LoadStatus no longer asks DefaultRootPath, and a later change of the machine's setting has no
// effect.
void SaveRootPath()
{
    Options().WriteString(MainSection, RootPathKey, OptRootPath);
}

int ReadNewFunc()
{
    return Options().ReadInteger(MainSection, NewFuncKey, 0);
}

void WriteNewFunc(int value)
{
    Options().WriteInteger(MainSection, NewFuncKey, value);
}

void MigrateRegistryOptions()
{
    ProgRegistry.SetRootKey(HKEY_CURRENT_USER);
    // Settings of an earlier version, looked for before any read creates the key.
    ProgRegistry.CloseKey();
    // The answer is kept for the end of the function, when the reads in between may have created
    // the key and the test would always succeed.
    const bool earlierVersion = ProgRegistry.KeyExists(ProgRegKey);
    TRegistrySource src;
    LoadStatus(src, false);
    const QString root = RegReadString(QString(), RootPathKey, QString());
    // A default root is used but not stored, so later starts look it up afresh.
    if (root.isEmpty()) {
        OptRootPath = DefaultRootPath();
    } else {
        // The user's own choice: kept in the new options file, which SaveOptions does not do.
        OptRootPath = LocalFolder(root);
        SaveRootPath();
    }
    LoadAutoBackup(src);
    // The notices about changes since older versions concern only their users: a first
    // installation starts as if both had been ticked away.
    WriteNewFunc(earlierVersion ? RegReadInteger(QString(), NewFuncKey, 0) : 2);
}

// Merges the export into the options object section by section. Entries that the export lacks keep
// their values, and imported ones overwrite those of the same name.
bool ImportRegFile(const QString& fileName)
{
    const std::unique_ptr<TMyMemIniFile> reg = TMyMemIniFile::CreateUnicode(fileName);
    TMyMemIniFile& ini = Options();
    const QString marker = QStringLiteral(".xx\\");
    const QString statusPrefix = QStringLiteral("Status\\");
    for (const QString& regSection : reg->ReadSections()) {
        const QList<TMemIniFile::TValue> values = reg->ReadSectionValues(regSection);
        if (values.isEmpty())
            continue;
        const qsizetype at = regSection.indexOf(marker, 0, Qt::CaseInsensitive);
        // A key ending in "5.xx\Status" gives the section "Status", the text after the four
        // characters of the marker. A key without the marker, such as one ending in "5.xx", goes
        // to "Main".
        const QString section = at >= 0 ? regSection.mid(at + marker.size()) : MainSection;
        if (section.isEmpty())
            continue;
        for (const TMemIniFile::TValue& v : values) {
            // Names are escaped in an export like text values.
            QString name = WithoutQuotes(v.first).replace(QLatin1String("\\\\"), QLatin1String("\\"));
            // The root path is skipped, so an import never redirects the program to another data
            // folder.
            if (name.isEmpty() || name.compare(RootPathKey, Qt::CaseInsensitive) == 0)
                continue;
            if (name.startsWith(statusPrefix))
                name = name.mid(statusPrefix.size());
            QString value = WithoutQuotes(v.second);
            // Registry exports write numbers in hexadecimal: "dword:0000000a" is passed on as
            // "$0000000a" and stored as 10. An unreadable number is stored as 0.
            if (value.startsWith(QLatin1String("dword:"))) {
                bool ok = false;
                const int number = TMemIniFile::ParseInteger(QLatin1Char('$') + value.mid(6), ok);
                ini.WriteInteger(section, name, ok ? number : 0);
            } else {
                // Everything that is not a dword is stored as text, with doubled backslashes
                // reduced to single ones.
                ini.WriteString(section, name, value.replace(QLatin1String("\\\\"), QLatin1String("\\")));
            }
        }
    }
    const bool written = ini.UpdateFile();
    // Runs even when writing failed, since the object in memory holds the imported values by then.
    // Variables changed but not yet saved are replaced by the object's values.
    LoadOptions();
    return written;
}

QString GetGreetingDesignerDataDir()
{
    const QString greetingOptions = GetLocalDataDir() + QStringLiteral("ZGW.opt");
    // The sibling's options file goes before its registry key; a missing file or an empty root
    // path leads on to the registry.
    if (QFileInfo(greetingOptions).isFile()) {
        const TMemIniFile ini(greetingOptions);
        const QString root = ini.ReadString(MainSection, RootPathKey, QString());
        if (!root.isEmpty())
            return NativePath(root);
    }
    return SiblingDataDir(GreetingDesignerProductCode, true);
}

QString GetCoverDesignerDataDir()
{
    // The product with code 9 is preferred. The one with code 8 is asked only when that gives no
    // folder, and then only below the machine's root.
    const QString folder = SiblingDataDir(CoverDesigner3ProductCode, true);
    if (!folder.isEmpty())
        return folder;
    return SiblingDataDir(CoverDesigner2ProductCode, false);
}
