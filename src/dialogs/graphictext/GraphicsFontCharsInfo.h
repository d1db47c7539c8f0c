#pragma once
// The picture files of one folder, as the picture assignment dialog of graphic fonts shows them.
//
// Contract:
//   - ScanFolder clears the list and takes every file of the folder (not its sub-folders, not
//     hidden files) whose lower-cased extension is one of PictureExtensions, with its full name;
//     the list is sorted by file name ignoring case. True when it found at least one.
//   - FindByFileName looks a full name up ignoring case (-1: none).
//   - A thumbnail is made once per entry (LoadThumbnail): the picture decoded from its file (at
//     most the drawing layer's size limit) and drawn fitted and centred into 100 x 100 pixels of
//     transparent white. A file that does not decode gets none and is not tried again
//     (ThumbnailFailed); its cell keeps showing "?".
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TGPBitmap;
class TFraGraphicFontFile;

class TGraphicsFontCharsInfo {
public:
    static constexpr int ThumbnailSize = 100;

    explicit TGraphicsFontCharsInfo(QString fileName);
    ~TGraphicsFontCharsInfo();

    const QString& FileName() const { return FFileName; }
    // Makes the thumbnail when there is none yet; true when one was made now.
    bool LoadThumbnail();
    const TGPBitmap* GetThumbnail() const { return FThumbnail.get(); }
    bool ThumbnailFailed() const { return FFailed; }

    // The picture cell that shows the entry (not owned).
    TFraGraphicFontFile* Cell = nullptr;

private:
    QString FFileName;
    std::unique_ptr<TGPBitmap> FThumbnail;
    bool FFailed = false;
};

class TGraphicsFontCharsInfos {
public:
    static const QStringList PictureExtensions;

    bool ScanFolder(const QString& folder);
    int FindByFileName(const QString& name) const;
    int GetCount() const { return int(FItems.size()); }
    TGraphicsFontCharsInfo* GetItem(int index) const { return FItems.at(std::size_t(index)).get(); }
    // Adds a file in its place in the order.
    TGraphicsFontCharsInfo* Add(const QString& name);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TGraphicsFontCharsInfo>> FItems;
};

// The program's one list.
TGraphicsFontCharsInfos& GraphicsFontCharsInfos();
