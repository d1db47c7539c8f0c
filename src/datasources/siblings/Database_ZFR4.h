#pragma once
// The reader of version 4 of the home video collection ("Zandt's Filmregal 4"): finds its
// database, opens its tables, loads the cassette list and the side lists into the shared data
// of the product (ImportZFR), and copies one cassette with up to 14 recordings into the current
// cassette data (MediumData). It also gives the pictures stored with a recording. Nothing is
// written back.
#include "datasources/siblings/SiblingReader.h"

#include <memory>

class TGPBitmap;
class TMyTable;

class TDatabaseZFR4 : public TSiblingReader {
public:
    TDatabaseZFR4() : TSiblingReader(TSiblingVersion::ZFR4) {}
    ~TDatabaseZFR4() override;

    void Load() override;
    void LoadCassette(const TKassInfo* info) override { LoadKassette(info); }
    int PictureRecording(const TKassInfo* info, int n) override { return GetAufnahmeNr(info, n); }
    bool LoadPicture(int recordNumber, int n, std::unique_ptr<TGPBitmap>& picture) override
    {
        return LoadAufnahmeBild(recordNumber, n, picture);
    }

    // Fills the current cassette data from a cassette of the list; nothing for none.
    void LoadKassette(const TKassInfo* info);
    // The record number of the n-th recording with a category (from 1), the last one's when
    // there are fewer, -1 when there is none.
    int GetAufnahmeNr(const TKassInfo* info, int n);
    // The n-th picture (from 1) of a recording; false (the picture untouched) when there is none
    // or it cannot be decoded.
    bool LoadAufnahmeBild(int recordNumber, int n, std::unique_ptr<TGPBitmap>& picture);

protected:
    std::vector<TKeptTable> KeptTables() override;
    QStringList SideTables() const override;

private:
    void LoadRecording(int slot);
    void LoadCategoryItems(int slot, const TKategorie& category, int recordNumber);

    TMyTable* FAufnahmen = nullptr;
    TMyTable* FBilder = nullptr;
    TMyTable* FZusatz1 = nullptr;
    TMyTable* FZusatz2 = nullptr;
    TMyTable* FZusatz9 = nullptr;
    TMyTable* FZusatzB = nullptr;
    TMyTable* FKassetten = nullptr;
    TFieldMap FA, FB, FZ1, FZ2, FZ9, FZB, FK;
};

// Loads a stored picture (blob bytes) as a bitmap; nullptr when it does not decode.
std::unique_ptr<TGPBitmap> SiblingBitmapFromBytes(const QByteArray& bytes);
