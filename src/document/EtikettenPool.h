#pragma once
// The catalogue of label sheet formats: the standard sheets that come with the program
// ("StdEtiketten.zbk") and the user's own ("AnwEtiketten.zbk"), kept sorted, with the one-time
// import of the old sheet list ("Etiketten-Layout.zbx") and the queries of the sheet choice.
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "base/ObjPool.h"
#include "document/EtikettenInfos.h"

class QIODevice;
class TWriter;

// Read results of the catalogue and favourites files.
enum : int {
    zbkOk = 0,
    zbkNoSignature = 2, // "Datei ist keine Etiketten-Layout-Datei"
    zbkTooNew = 3,      // the version read is above what this program reads
    zbkReadError = 4,   // "Lesefehler! ..."
};

// Origins of catalogue sheets (TEtikettenBlatt::Herkunft).
enum : std::uint8_t { OriginUser = 0, OriginStandard = 1 };

inline const char* const StdSheetFile = "StdEtiketten.zbk";
inline const char* const UserSheetFile = "AnwEtiketten.zbk";
inline const char* const LegacySheetFile = "Etiketten-Layout.zbx";
inline const char* const SheetFileSignature = "@@ZBK@@";

// Writes a file of the typed value stream through a temporary file that replaces the file
// only when everything was written (the folder is created when missing); a failure raises
// EWriteError and leaves the old file as it was.
void WriteFileSafely(const QString& path, const std::function<void(TWriter&)>& write);

// The message of a read result; versionRead and newestVersion fill the message of code 3.
QString SheetFileErrorText(int code, int versionRead, int newestVersion);

// One entry of a value list of the sheet choice: the text shown and its key.
struct TSheetValue {
    QString Text;
    qint64 Key = 0;
    bool operator==(const TSheetValue&) const = default;
};
using TSheetValueList = QList<TSheetValue>;

// One entry of the list of all sheets.
struct TSheetEntry {
    QString Text;
    TEtikettenBlatt* Sheet = nullptr;
};

// Marks of a selection filter for "any value".
constexpr float FilterAnyGapOrMargin = -1; // gaps and margins: any value below 0
constexpr float FilterAnyStagger = -10000; // stagger edges: -10000 or less

class TEtikettenPool {
public:
    TEtikettenPool();
    ~TEtikettenPool();
    TEtikettenPool(const TEtikettenPool&) = delete;
    TEtikettenPool& operator=(const TEtikettenPool&) = delete;

    // The folder of the catalogue files (the shared files folder unless set) and the folder
    // of the old sheet list's first home (the installed program's shared files).
    QString Folder() const;
    void SetFolder(const QString& folder) { FFolder = folder; }
    QString OldFolder() const;
    void SetOldFolder(const QString& folder) { FOldFolder = folder; }
    // The standard catalogue the program ships; installed into the folder when it lacks one.
    QString ShippedStandardFile() const;
    void SetShippedStandardFile(const QString& path) { FShipped = path; }
    // Installs the shipped standard catalogue when the folder has none or an older one (the
    // installed copy carries the time of the shipped file it came from; a copy saved since
    // is newer and stays). The user catalogue is never touched. True when a file was installed.
    // Loading the standard sheets calls it first.
    bool InstallShippedStandardSheets();

    // Loads both catalogue files (and imports the old list once); True when both were read
    // without error, else LastError holds the message.
    bool LoadAll();
    bool LoadStandardSheets();
    bool LoadUserSheets();
    int ReadFile(QIODevice& stream, std::uint8_t origin);
    void ImportLegacyList(const QString& path);
    void ImportLegacyList(QIODevice& stream);

    // Rewrites the file of the origin (1 standard, anything else user) from its sheets,
    // through a temporary file. A file that failed to load is never written (see ReadOnly), nor
    // any without a folder (the catalogue then lives in memory only). Write errors raise
    // EWriteError.
    void Save(std::uint8_t origin);
    // Adds a sheet, which the catalogue then owns (an equal sheet already held is kept and the
    // given one dropped), and saves the file of the origin unless told not to. Answers the
    // catalogue's sheet.
    TEtikettenBlatt* AddSheet(std::unique_ptr<TEtikettenBlatt> sheet, std::uint8_t origin, bool save = true);
    // To be called after a catalogue sheet was changed in place: restores the order.
    void SheetChanged();

    // A file that failed to load, or loaded only in part, is kept as it is for the run.
    bool ReadOnly(std::uint8_t origin) const { return FReadOnly[origin == OriginStandard ? 1 : 0]; }

    int Count() const { return FSheets.Count(); }
    TEtikettenBlatt* Items(int index) const { return FSheets.Items(index); }
    TEtikettenBlatt* Find(const TEtikettenBlatt& sheet) const;
    // The only sheet that matches the filter; none when none or several match.
    TEtikettenBlatt* FindSingle(const TEtikettenBlatt& filter) const;

    // Value lists of the sheet choice for the filter (see the key rules in the source).
    void FillCustomSizes(TSheetValueList& list) const;
    void FillWidths(const TEtikettenBlatt& filter, TSheetValueList& list) const;
    void FillHeights(const TEtikettenBlatt& filter, TSheetValueList& list) const;
    void FillColsRows(const TEtikettenBlatt& filter, TSheetValueList& list) const;
    void FillGaps(const TEtikettenBlatt& filter, TSheetValueList& list) const;
    void FillMargins(const TEtikettenBlatt& filter, TSheetValueList& list) const;
    void FillStaggerX(const TEtikettenBlatt& filter, TSheetValueList& list) const;
    void FillStaggerY(const TEtikettenBlatt& filter, TSheetValueList& list) const;
    void FillInnerCircles(const TEtikettenBlatt& filter, TSheetValueList& list) const;
    void FillHolePositions(const TEtikettenBlatt& filter, TSheetValueList& list) const;
    // Every sheet in catalogue order: "<paper kind>:<description>", " (S)" for standard sheets.
    void FillAllSheets(QList<TSheetEntry>& list) const;

    QString LastError;

private:
    bool LoadOrigin(std::uint8_t origin);
    QString FileOf(std::uint8_t origin) const;

    TObjPool<TEtikettenBlatt> FSheets;
    std::array<bool, 2> FReadOnly{false, false};
    QString FFolder;
    QString FOldFolder;
    QString FShipped;
};

// The program's catalogue.
TEtikettenPool& EtikettenPool();
