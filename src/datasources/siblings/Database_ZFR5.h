#pragma once
// The reader of version 5 of the home video collection ("Zandt's Filmregal 5"): media
// (cassettes, discs and others) and titles instead of cassettes and recordings, up to 16 titles
// per medium, pictures as files in the database's picture folder. It fills the same shared data
// (ImportZFR) and current cassette data as version 4.
#include "datasources/siblings/SiblingReader.h"

#include <memory>

class TGPBitmap;
class TMyTable;

class TDatabaseZFR5 : public TSiblingReader {
public:
    TDatabaseZFR5() : TSiblingReader(TSiblingVersion::ZFR5) {}
    ~TDatabaseZFR5() override;

    void Load() override;
    void LoadCassette(const TKassInfo* info) override { LoadMedium(info); }
    int PictureRecording(const TKassInfo* info, int n) override { return GetTitelNr(info, n); }
    bool LoadPicture(int titleNumber, int n, std::unique_ptr<TGPBitmap>& picture) override
    {
        return LoadTitelBild(titleNumber, n, picture);
    }

    // Fills the current cassette data with the medium and up to 16 titles (building the title
    // lists of all media on the first call); only the lists for none.
    void LoadMedium(const TKassInfo* info);
    // The record number of the n-th title (from 1) of the medium; -1 before the title lists are
    // built or when the medium has fewer titles.
    int GetTitelNr(const TKassInfo* info, int n) const;
    // The n-th picture (from 1) of a title, from its file in the picture folder; false (the
    // picture untouched) when there is none, the file does not decode, or its name would leave
    // the picture folder.
    bool LoadTitelBild(int titleNumber, int n, std::unique_ptr<TGPBitmap>& picture);

protected:
    std::vector<TKeptTable> KeptTables() override;
    QStringList SideTables() const override;
    void Closed() override { FTitlesBuilt = false; }

private:
    void BuildTitleLists();
    bool LoadTitle(int slot, int titleNumber);

    TMyTable* FAufnahmen = nullptr;
    TMyTable* FTitel = nullptr;
    TMyTable* FBilder = nullptr;
    TMyTable* FZus01 = nullptr;
    TMyTable* FZus02 = nullptr;
    TMyTable* FZus09 = nullptr;
    TMyTable* FZus11 = nullptr;
    TMyTable* FZus12 = nullptr;
    TMyTable* FZus13 = nullptr;
    TMyTable* FMedien = nullptr;
    TFieldMap FA, FT, FB, FM;
    bool FTitlesBuilt = false;
};

// The path of a picture file named by the database below the picture folder ("\" read as "/");
// empty for a name that is empty, absolute, has a drive letter or leaves the folder.
QString SiblingPicturePath(const QString& pictureFolder, const QString& fileName);
