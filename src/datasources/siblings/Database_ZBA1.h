#pragma once
// The reader of version 1 of the video tape organiser ("Zandt's Bandarchiv 1"): cassettes with
// up to 14 recordings, no genres, side tables, symbols or pictures. It fills the shared data of
// the tape organiser (ImportZBA) and the current cassette data.
#include "datasources/siblings/SiblingReader.h"

class TMyTable;

class TDatabaseZBA1 : public TSiblingReader {
public:
    TDatabaseZBA1() : TSiblingReader(TSiblingVersion::ZBA1) {}
    ~TDatabaseZBA1() override;

    void Load() override;
    void LoadCassette(const TKassInfo* info) override { LoadKassette(info); }

    // Fills the current cassette data from a cassette of the list; nothing for none. The length
    // always comes from the cassette.
    void LoadKassette(const TKassInfo* info);

protected:
    std::vector<TKeptTable> KeptTables() override;
    QStringList SideTables() const override;

private:
    void LoadRecording(int slot);

    TMyTable* FAufnahme = nullptr;
    TMyTable* FKassetten = nullptr;
    TFieldMap FA, FK;
};

// The items of a tape recording both versions share, from the current record of its table:
// title, category name, class name, length and time index in the database's formats, contents,
// comment and the date range ("VonDatum" to "BisDatum", one date when both are equal).
void FillTapeRecordingItems(TAufnInfo& r, TMyTable& a, const TFieldMap& fields, const TSiblingImport& data,
                            const TKategorie& category);
