#pragma once
// The reader of version 2 of the video tape organiser ("Zandt's Bandarchiv 2"): media and
// their recordings (up to 16 per medium), a symbol table and option flags; no genres and no
// pictures. It fills the shared data of the tape organiser (ImportZBA) and the current
// cassette data.
#include "datasources/siblings/SiblingReader.h"

class TMyTable;

class TDatabaseZBA2 : public TSiblingReader {
public:
    TDatabaseZBA2() : TSiblingReader(TSiblingVersion::ZBA2) {}
    ~TDatabaseZBA2() override;

    void Load() override;
    void LoadCassette(const TKassInfo* info) override { LoadMedium(info); }

    // Fills the current cassette data with the medium and up to 16 recordings (building the
    // recording lists of all media on the first call); only the lists for none.
    void LoadMedium(const TKassInfo* info);

protected:
    std::vector<TKeptTable> KeptTables() override;
    QStringList SideTables() const override;
    void Closed() override { FTitlesBuilt = false; }

private:
    void BuildTitleLists();
    bool LoadRecording(int slot, int recordNumber);

    TMyTable* FAufnahmen = nullptr;
    TMyTable* FMedien = nullptr;
    TMyTable* FKassetten = nullptr;
    TFieldMap FA, FM, FK;
    bool FTitlesBuilt = false;
};
