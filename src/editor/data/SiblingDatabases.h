#pragma once
// The sibling video databases in the running program. At start the window connects each
// product once (ConnectSiblingDatabases): the home video collection "Filmregal" version 5, and
// version 4 only when 5 is not in use (not connected, or without media); the tape organiser
// "Bandarchiv" version 2, and version 1 only when 2 is not in use. Each attempt runs the steps of
// ConnectSibling (status text, "Datenbank gesperrt!" with retry, "Datenbank-Fehler!") over the
// reader of that version. The connected readers stay open for the run.
//
// Everything else reaches the database through the reader that connected, never through a
// second connection:
// - the cassette source of the window (ConnectCassetteDatabase answers a view of the product's
//   reader in use; other versions answer nullptr);
// - the remembered cassettes of the options ("ZFR-Kass-Nr", "ZBA-Kass-Nr": the hooks
//   KassDatabaseZFR/ZBA, then the two numbers read again);
// - the pictures of database fields and of the picture dialog (through the adapter's
//   MediumPicture, which the cassette source installs as MediumPictureProc);
// - printing video labels from chosen database cassettes (through the cassette source, as
//   TDatabasePrintCassettes loads them).
//
// Tables that cannot be read: at the connection the program's error message for database tables
// names the table and the product stays unconnected; a cassette whose records cannot be read
// shows that message and no data. InstallSiblingDatabases also lets the program's error report
// know the table errors (IsTableErrorProc).
#include "editor/start/MainConnect.h"

#include <array>
#include <memory>

class TCassetteDatabase;
class TSiblingReader;

// The connection steps of ConnectSibling over one reader.
class TReaderSiblingDatabase : public TSiblingDatabase {
public:
    explicit TReaderSiblingDatabase(TSiblingReader& reader) : FReader(reader) {}
    bool Installed() const override;
    QString Folder() const override;
    bool OpenSession() override;
    TTableOpenResult OpenTables() override;
    // Loads the lists (the tables are freed again when that fails) and makes the first cassette
    // in display order the product's current one.
    int ReadMediaList() override;
    // Errors of the table layer on reading (a damaged data or blob file) and tables that cannot
    // be opened for another reason than a missing file or a lock.
    bool IsUnreadableTable(const std::exception& error) const override;

private:
    TSiblingReader& FReader;
};

// The readers of the run, one per version, and which of them a product uses.
class TSiblingConnections {
public:
    TSiblingConnections();
    ~TSiblingConnections();

    // Connects the four versions as described above; a second call does nothing.
    void ConnectAll(TConnectUi& ui);
    // The reader a product (cdFilmregal, cdBandarchiv) uses: the version in use, else a
    // connected one without media; nullptr when none connected.
    TSiblingReader* Reader(int product) const;
    // Frees the tables and the product data of every reader (the end of the run).
    void CloseAll();
    // Whether ConnectAll ran (and CloseAll has not).
    bool Started() const { return FDone; }

private:
    bool Connect(TSiblingProduct product, TConnectUi& ui);

    std::array<std::unique_ptr<TSiblingReader>, 4> FReaders; // ZFR4, ZFR5, ZBA1, ZBA2
    std::array<bool, 4> FConnected{};
    std::array<int, 2> FInUse{-1, -1}; // per product: the index of the reader in use
    bool FDone = false;
};

// The program's connections.
TSiblingConnections& SiblingConnections();

// Connects the databases (SiblingConnections().ConnectAll) and, the first time, installs the
// remembered-cassette hooks and reads the two remembered cassettes from the options again.
void ConnectSiblingDatabases(TConnectUi& ui);
// The cassette-source view of the reader a product (cdFilmregal, cdBandarchiv) uses when it is of
// that version; nullptr otherwise. Connects nothing.
std::unique_ptr<TCassetteDatabase> CassetteDatabaseOf(int product, int version);
// Frees the connections and removes the remembered-cassette hooks; nothing when they were not
// connected.
void DisconnectSiblingDatabases();

// The program's start: ConnectCassetteDatabase connects the databases on its first call (with the
// status window and the messages, or in an unattended run with both on the error output and a
// locked database left unconnected) and answers CassetteDatabaseOf. The end disconnects them and
// removes the hook.
void InstallSiblingDatabases();
void UninstallSiblingDatabases();
