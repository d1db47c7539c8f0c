#pragma once
// Connecting the databases of the maker's sibling products at start: the home video
// collection "Filmregal" (versions 4 and 5) and the video tape organiser "Bandarchiv" (versions
// 1 and 2). A connection succeeds when the product is installed, its database folder known, its
// session and tables open, and its list of cassettes or media read; the product is then marked
// connected and the result tells whether the list holds at least one entry (whose first entry
// becomes the current one).
//
// Tables that cannot be opened: a damaged index gives "Datenbank-Fehler!" and no connection;
// tables locked by another program ask "Datenbank gesperrt!" whether to try again, to go on
// without the connection, or to end the program. Any error on the way is no connection; an
// error of a table that is there but cannot be read (a damaged data or blob file) is also shown,
// naming the table, before the program goes on without that database.
//
// The database access itself belongs to the data sources: editor/data/SiblingDatabases.h runs
// these steps over the readers. TNoSiblingDatabase is a product without database access.
#include <QString>
#include <QStringList>

#include <exception>

enum class TSiblingProduct { ZFR4, ZFR5, ZBA1, ZBA2 };

// "Zandt's Filmregal 4", "Zandt's Filmregal 5", "Zandt's Bandarchiv 1", "Zandt's Bandarchiv 2".
QString SiblingProductName(TSiblingProduct product);

// Why tables could not be opened.
enum class TTableOpenResult { Opened, Failed, DamagedIndex, Locked };

// The database of one sibling product.
class TSiblingDatabase {
public:
    virtual ~TSiblingDatabase() = default;
    virtual bool Installed() const = 0;
    // The database folder; empty when unknown.
    virtual QString Folder() const = 0;
    virtual bool OpenSession() = 0;
    virtual TTableOpenResult OpenTables() = 0;
    // Reads the list of cassettes or media, makes its first entry the current one; answers the
    // number of entries.
    virtual int ReadMediaList() = 0;
    // Whether an error of the steps is one of a table that cannot be read (shown to the user);
    // missing tables, fields and locks end the attempt silently.
    virtual bool IsUnreadableTable(const std::exception&) const { return false; }
};

// No database access: nothing is installed.
class TNoSiblingDatabase : public TSiblingDatabase {
public:
    bool Installed() const override { return false; }
    QString Folder() const override { return QString(); }
    bool OpenSession() override { return false; }
    TTableOpenResult OpenTables() override { return TTableOpenResult::Failed; }
    int ReadMediaList() override { return 0; }
};

// What the connection shows: the status line, the two messages, and the end of the program.
class TConnectUi {
public:
    virtual ~TConnectUi() = default;
    virtual void ShowStatus(const QString& text);
    virtual void DamagedIndex(const QString& productName);
    // 1 "&Erneut verbinden", 2 "&Weiter (ohne Verbindung)", 3 "&Programm beenden".
    virtual int AskLocked(const QString& productName);
    // A table that cannot be read: the program's error message for database tables.
    virtual void UnreadableTable(const std::exception& error);
    virtual void Terminate();
};

// The lines of the two messages (placeholders "%s": the product name).
QStringList DamagedIndexLines();
QStringList LockedLines();

// Connects one product's database; sets its connected flag (datasources/TWK_Zentral.h). True
// when connected with at least one cassette or medium.
bool ConnectSibling(TSiblingProduct product, TSiblingDatabase& database, TConnectUi& ui);
