#pragma once
// The reader of version 1 of the video tape organiser ("Zandt's Bandarchiv 1"): cassettes with
// up to 14 recordings, no genres, side tables, symbols or pictures. It fills the shared data of
// the tape organiser (ImportZBA) and the current cassette data.
#include "datasources/siblings/SiblingReader.h"

class TMyTable;

class TDatabaseZBA1 {
public:
    TDatabaseZBA1() = default;
    ~TDatabaseZBA1();
    TDatabaseZBA1(const TDatabaseZBA1&) = delete;
    TDatabaseZBA1& operator=(const TDatabaseZBA1&) = delete;

    bool Find();
    int Setup();
    bool Open();
    void Load();
    void Close();

    // Fills the current cassette data from a cassette of the list; nothing for none. The length
    // always comes from the cassette.
    void LoadKassette(const TKassInfo* info);

private:
    void LoadRecording(int slot);
    std::vector<TKeptTable> KeptTables();

    TMyTable* FAufnahme = nullptr;
    TMyTable* FKassetten = nullptr;
    TFieldMap FA, FK;
};
