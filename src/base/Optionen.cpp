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

const QString kMain = QStringLiteral("Main");
const QString kStatus = QStringLiteral("Status");
const QString kAutoBackup = QStringLiteral("Datensicherung\\Automatisch");
const QString kPdfFolder = QStringLiteral("PDF-Ordner");
const QString kRootPath = QStringLiteral("RootPath");
const QString kNewFunc = QStringLiteral("NewFunc");
const QString kCrLf = QStringLiteral("\r\n");

QString LocalFolder(const QString& path)
{
    // Paths stored by the program on Windows use backslashes.
    QString folder = NativePath(path);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines = text.split(kCrLf);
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

class TFileSource : public TOptionSource {
public:
    explicit TFileSource(const TMyMemIniFile& ini) : fIni(ini) {}
    bool Bool(const QString& s, const QString& n, bool def) override { return fIni.ReadBool(s, n, def); }
    int Int(const QString& s, const QString& n, int def) override { return fIni.ReadInteger(s, n, def); }
    QString Str(const QString& s, const QString& n, const QString& def) override { return fIni.ReadString(s, n, def); }
    double DateTime(const QString& s, const QString& n, double def) override { return fIni.ReadDateTime(s, n, def); }

private:
    const TMyMemIniFile& fIni;
};

// The registry's sub-keys below the program key have the names of the file's sections.
class TRegistrySource : public TOptionSource {
public:
    bool Bool(const QString& s, const QString& n, bool def) override { return RegReadBool(s, n, def); }
    int Int(const QString& s, const QString& n, int def) override { return RegReadInteger(s, n, def); }
    QString Str(const QString& s, const QString& n, const QString& def) override { return RegReadString(s, n, def); }
    double DateTime(const QString& s, const QString& n, double def) override { return RegReadFloat(s, n, def); }
};

int CurrentCassette(const TKassDatabaseHooks& db, int stored, int current)
{
    if (!db.Installed)
        return current;
    if (db.Find && db.Find(stored))
        return stored;
    return db.First ? db.First() : -1;
}

// The data root when none is stored: the machine's setting, else the product's folder in the
// user's documents.
QString DefaultRootPath()
{
    const TRegRoot root = ProgRegistry.RootKey();
    ProgRegistry.SetRootKey(HKEY_LOCAL_MACHINE);
    const QString path = RegReadString(QString(), kRootPath, PersonalDir + ProductInfo.ShortName + QStringLiteral("-Daten/"), true);
    ProgRegistry.SetRootKey(root);
    return LocalFolder(path);
}

// The values of "Status" (the registry has no "GSPath" and no "Dat-Kass-Nr" to take over, and
// keeps "History" as lines).
void LoadStatus(TOptionSource& src, bool fromFile)
{
    if (fromFile) {
        QString history = src.Str(kStatus, QStringLiteral("History"), QString());
        HistoryList = SplitLines(history.replace(QLatin1Char('|'), kCrLf));
    } else {
        HistoryList = SplitLines(src.Str(kStatus, QStringLiteral("History"), QString()));
    }
    for (QString& entry : HistoryList)
        entry = NativePath(entry);
    OptWarnKeinDrucker = src.Bool(kStatus, QStringLiteral("WarnKeinDrucker"), true);
    OptBackupFile = src.Bool(kStatus, QStringLiteral("BackupFile"), true);
    OptInternetConfirm = src.Bool(kStatus, QStringLiteral("InternetConfirm"), true);
    OptGalerieConfirm = src.Bool(kStatus, QStringLiteral("GalerieConfirm"), true);
    OptEntwurf = src.Bool(kStatus, QStringLiteral("Entwurf"), false);
    OptMarkInnere = src.Bool(kStatus, QStringLiteral("Mark-Innere"), true);
    OptLineal = src.Bool(kStatus, QStringLiteral("Lineal"), true);
    OptProgrammStart = src.Int(kStatus, QStringLiteral("Programm-Start"), 0);
    if (fromFile) {
        const QString root = src.Str(kMain, kRootPath, QString());
        OptRootPath = root.isEmpty() ? DefaultRootPath() : LocalFolder(root);
        OptGSPath = NativePath(src.Str(kStatus, QStringLiteral("GSPath"), QString()));
    }
    OptDlgAutoUpdate = src.Bool(kStatus, QStringLiteral("DlgAutoUpdate"), true);
    OptDatenArt = src.Int(kStatus, QStringLiteral("Daten-Art"), 0);
    OptDatenQuelleStart = src.Int(kStatus, QStringLiteral("Daten-Quelle"), 0);
    CurDatenQuelle = OptDatenQuelleStart;
    if (fromFile)
        OptDatKassNr = src.Str(kStatus, QStringLiteral("Dat-Kass-Nr"), QString());
    if (KassDatabaseZFR.Installed)
        CurKassNrZFR = CurrentCassette(KassDatabaseZFR, src.Int(kStatus, QStringLiteral("ZFR-Kass-Nr"), -1), CurKassNrZFR);
    if (KassDatabaseZBA.Installed)
        CurKassNrZBA = CurrentCassette(KassDatabaseZBA, src.Int(kStatus, QStringLiteral("ZBA-Kass-Nr"), -1), CurKassNrZBA);
    OptAltDataPath = src.Bool(kStatus, QStringLiteral("AltDataPath"), false);
    OptMarkDruBereich = src.Bool(kStatus, QStringLiteral("Mark-DruBereich"), true);
    OptMarkSchnittM = src.Bool(kStatus, QStringLiteral("Mark-SchnittM"), false);
    OptMarkSchnittL = src.Bool(kStatus, QStringLiteral("Mark-SchnittL"), false);
    OptSDVariabel = src.Bool(kStatus, QStringLiteral("SDVariabel"), false);
    OptDQVariabel = src.Bool(kStatus, QStringLiteral("DQVariabel"), false);
}

// The settings of the automatic backup. A folder given on the command line with "/SAVE="
// wins over the stored one. The folder always ends in a separator, since the backup names are
// appended to it.
void LoadAutoBackup(TOptionSource& src)
{
    const int when = src.Int(kAutoBackup, QStringLiteral("Aktiviert"), 0);
    AutoBackupWhen = when >= 0 && when <= 2 ? std::uint8_t(when) : 0;
    const QString saveFolder = GetParamValueTrim(QStringLiteral("/SAVE="));
    AutoBackupDir = LocalFolder(!saveFolder.isEmpty()
                                    ? saveFolder
                                    : src.Str(kAutoBackup, QStringLiteral("Pfad"),
                                              LocalAppDataDir + QStringLiteral("Sicherungen/")));
    AutoBackupGenerations = qBound(1, src.Int(kAutoBackup, QStringLiteral("Generationen"), 3), 9);
    AutoBackupInterval = qBound(0, src.Int(kAutoBackup, QStringLiteral("Intervall"), 1), 99);
    AutoBackupDate = src.DateTime(kAutoBackup, QStringLiteral("Datum"), 0);
}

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
    TProductKeyScope(const TProductKeyScope&) = delete;
    TProductKeyScope& operator=(const TProductKeyScope&) = delete;
};

QString DataFolderOfRoot(const QString& root)
{
    return root.isEmpty() ? QString() : LocalFolder(root) + QStringLiteral("Daten/");
}

// The data folder of a sibling product from its registry key: below the current user when
// allowed and present, else below the machine. Empty when neither key exists.
QString SiblingDataDir(int code, bool tryCurrentUser)
{
    const TProductKeyScope scope(code);
    if (tryCurrentUser) {
        ProgRegistry.SetRootKey(HKEY_CURRENT_USER);
        if (ProgRegistry.KeyExists(ProgRegKey))
            return DataFolderOfRoot(RegReadString(QString(), kRootPath, QString()));
    }
    ProgRegistry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (ProgRegistry.KeyExists(ProgRegKey))
        return DataFolderOfRoot(RegReadString(QString(), kRootPath, QString(), true));
    return QString();
}

QString WithoutQuotes(QString text)
{
    return text.remove(QLatin1Char('"')).trimmed();
}

} // namespace

void OptionenStart()
{
    SelectProductRegKey(ProgProductCode);
    HistoryList.clear();
}

void OptionenEnd()
{
    if (OptionsIni)
        OptionsIni->UpdateFile();
    OptionsIni.reset();
    HistoryList.clear();
}

bool OpenOptions(const QString& fileName)
{
    if (!OptionsIni)
        OptionsIni = std::make_unique<TMyMemIniFile>(fileName);
    const bool existed = OptionsIni->FileWasRead();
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
    MigrateRegistryOptions();
    SaveOptions();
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
    Printing::SetPdfOutputFolder(NativePath(src.Str(kStatus, kPdfFolder, QString())));
}

void SaveOptions()
{
    TMyMemIniFile& ini = Options();
    ini.WriteString(kStatus, QStringLiteral("History"), HistoryList.join(QLatin1Char('|')));
    ini.WriteBool(kStatus, QStringLiteral("WarnKeinDrucker"), OptWarnKeinDrucker);
    ini.WriteBool(kStatus, QStringLiteral("BackupFile"), OptBackupFile);
    ini.WriteBool(kStatus, QStringLiteral("InternetConfirm"), OptInternetConfirm);
    ini.WriteBool(kStatus, QStringLiteral("GalerieConfirm"), OptGalerieConfirm);
    ini.WriteBool(kStatus, QStringLiteral("Entwurf"), OptEntwurf);
    ini.WriteBool(kStatus, QStringLiteral("Mark-Innere"), OptMarkInnere);
    ini.WriteBool(kStatus, QStringLiteral("Lineal"), OptLineal);
    ini.WriteInteger(kStatus, QStringLiteral("Programm-Start"), OptProgrammStart);
    ini.WriteString(kStatus, QStringLiteral("GSPath"), OptGSPath);
    ini.WriteBool(kStatus, QStringLiteral("DlgAutoUpdate"), OptDlgAutoUpdate);
    ini.WriteInteger(kStatus, QStringLiteral("Daten-Art"), OptDatenArt);
    ini.WriteInteger(kStatus, QStringLiteral("Daten-Quelle"), CurDatenQuelle);
    ini.WriteString(kStatus, QStringLiteral("Dat-Kass-Nr"), OptDatKassNr);
    ini.WriteInteger(kStatus, QStringLiteral("ZFR-Kass-Nr"), CurKassNrZFR);
    ini.WriteInteger(kStatus, QStringLiteral("ZBA-Kass-Nr"), CurKassNrZBA);
    ini.WriteBool(kStatus, QStringLiteral("AltDataPath"), OptAltDataPath);
    ini.WriteBool(kStatus, QStringLiteral("Mark-DruBereich"), OptMarkDruBereich);
    ini.WriteBool(kStatus, QStringLiteral("Mark-SchnittM"), OptMarkSchnittM);
    ini.WriteBool(kStatus, QStringLiteral("Mark-SchnittL"), OptMarkSchnittL);
    ini.WriteBool(kStatus, QStringLiteral("SDVariabel"), OptSDVariabel);
    ini.WriteBool(kStatus, QStringLiteral("DQVariabel"), OptDQVariabel);
    // The folder of the built-in PDF printer, only when one was chosen.
    if (!Printing::PdfOutputFolderSetting().isEmpty())
        ini.WriteString(kStatus, kPdfFolder, Printing::PdfOutputFolderSetting());
    else
        ini.DeleteKey(kStatus, kPdfFolder);
    ini.WriteInteger(kAutoBackup, QStringLiteral("Aktiviert"), AutoBackupWhen);
    ini.WriteString(kAutoBackup, QStringLiteral("Pfad"), AutoBackupDir);
    ini.WriteInteger(kAutoBackup, QStringLiteral("Generationen"), AutoBackupGenerations);
    ini.WriteInteger(kAutoBackup, QStringLiteral("Intervall"), AutoBackupInterval);
    ini.WriteDateTime(kAutoBackup, QStringLiteral("Datum"), AutoBackupDate);
}

void SaveRootPath()
{
    Options().WriteString(kMain, kRootPath, OptRootPath);
}

int ReadNewFunc()
{
    return Options().ReadInteger(kMain, kNewFunc, 0);
}

void WriteNewFunc(int value)
{
    Options().WriteInteger(kMain, kNewFunc, value);
}

void MigrateRegistryOptions()
{
    ProgRegistry.SetRootKey(HKEY_CURRENT_USER);
    TRegistrySource src;
    LoadStatus(src, false);
    const QString root = RegReadString(QString(), kRootPath, QString());
    if (root.isEmpty()) {
        OptRootPath = DefaultRootPath();
    } else {
        // The user's own choice: kept in the new options file, which SaveOptions does not do.
        OptRootPath = LocalFolder(root);
        SaveRootPath();
    }
    LoadAutoBackup(src);
    WriteNewFunc(RegReadInteger(QString(), kNewFunc, 0));
}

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
        const QString section = at >= 0 ? regSection.mid(at + marker.size()) : kMain;
        if (section.isEmpty())
            continue;
        for (const TMemIniFile::TValue& v : values) {
            // Names are escaped in an export like text values.
            QString name = WithoutQuotes(v.first).replace(QLatin1String("\\\\"), QLatin1String("\\"));
            if (name.isEmpty() || name.compare(kRootPath, Qt::CaseInsensitive) == 0)
                continue;
            if (name.startsWith(statusPrefix))
                name = name.mid(statusPrefix.size());
            QString value = WithoutQuotes(v.second);
            if (value.startsWith(QLatin1String("dword:"))) {
                bool ok = false;
                const int number = TMemIniFile::ParseInteger(QLatin1Char('$') + value.mid(6), ok);
                ini.WriteInteger(section, name, ok ? number : 0);
            } else {
                ini.WriteString(section, name, value.replace(QLatin1String("\\\\"), QLatin1String("\\")));
            }
        }
    }
    const bool written = ini.UpdateFile();
    LoadOptions();
    return written;
}

QString GetGreetingDesignerDataDir()
{
    const QString greetingOptions = GetLocalDataDir() + QStringLiteral("ZGW.opt");
    if (QFileInfo(greetingOptions).isFile()) {
        const TMemIniFile ini(greetingOptions);
        const QString root = ini.ReadString(kMain, kRootPath, QString());
        if (!root.isEmpty())
            return NativePath(root);
    }
    return SiblingDataDir(GreetingDesignerProductCode, true);
}

QString GetCoverDesignerDataDir()
{
    const QString folder = SiblingDataDir(CoverDesigner3ProductCode, true);
    if (!folder.isEmpty())
        return folder;
    return SiblingDataDir(CoverDesigner2ProductCode, false);
}
