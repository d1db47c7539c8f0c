/*
 * Lists the picture files of a folder in a fixed order and decodes their thumbnails on demand. A
 * scan only collects names; no file is opened until LoadThumbnail is called for its entry.
 * ScanFolder and Add share one ordering, so a file added later lands where a fresh scan would have
 * put it.
 */
#include "dialogs/graphictext/GraphicsFontCharsInfo.h"

#include "drawing/GPImages.h"
#include "platform/gdiplus/GpImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

const QStringList TGraphicsFontCharsInfos::PictureExtensions = {"wmf", "emf", "png", "jpg", "jpeg", "gif", "bmp"};

namespace {

bool NameLess(const QString& a, const QString& b)
{
    // Names that differ only in letter case are ordered by plain comparison, which makes the order
    // definite: "A.png" comes before "a.png".
    const int byCase = QString::compare(a, b, Qt::CaseInsensitive);
    return byCase != 0 ? byCase < 0 : a < b;
}

} // namespace

TGraphicsFontCharsInfo::TGraphicsFontCharsInfo(QString fileName) : FFileName(std::move(fileName))
{
}

TGraphicsFontCharsInfo::~TGraphicsFontCharsInfo() = default;

bool TGraphicsFontCharsInfo::LoadThumbnail()
{
    // False means no new thumbnail, whether one exists already or the file failed earlier.
    if (FThumbnail || FFailed)
        return false;
    auto file = std::make_unique<QFile>(FFileName);
    // The size is checked before decoding, so an oversized file is never read into an image; it
    // counts as failed like an unreadable one.
    if (!file->open(QIODevice::ReadOnly) || file->size() > MaxEncodedImageBytes) {
        FFailed = true;
        return false;
    }
    const std::unique_ptr<TGPImage> image = ImageFromStream(std::move(file));
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0) {
        FFailed = true;
        return false;
    }
    FThumbnail = ImageThumbnail(image.get(), ThumbnailSize, ThumbnailSize);
    return true;
}

bool TGraphicsFontCharsInfos::ScanFolder(const QString& folder)
{
    // Destroys the old entries, so pointers from GetItem or Add must not be used after a new scan.
    FItems.clear();
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList names;
    for (const QFileInfo& entry : entries) {
        if (entry.isHidden() || entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (PictureExtensions.contains(entry.suffix().toLower()))
            names << entry.absoluteFilePath();
    }
    std::sort(names.begin(), names.end(), NameLess);
    FItems.reserve(std::size_t(names.size()));
    for (const QString& name : names)
        FItems.push_back(std::make_unique<TGraphicsFontCharsInfo>(name));
    return !FItems.empty();
}

int TGraphicsFontCharsInfos::FindByFileName(const QString& name) const
{
    for (int i = 0; i < int(FItems.size()); ++i)
        if (QString::compare(FItems[std::size_t(i)]->FileName(), name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TGraphicsFontCharsInfo* TGraphicsFontCharsInfos::Add(const QString& name)
{
    // The binary search relies on the list being sorted by NameLess. A name already present is not
    // refused; the new entry goes behind it.
    const auto at = std::upper_bound(FItems.begin(), FItems.end(), name,
                                     [](const QString& n, const auto& item) { return NameLess(n, item->FileName()); });
    // The entry lives on the heap, so the returned pointer survives later insertions that move the
    // vector's elements.
    return FItems.insert(at, std::make_unique<TGraphicsFontCharsInfo>(name))->get();
}

TGraphicsFontCharsInfos& GraphicsFontCharsInfos()
{
    static TGraphicsFontCharsInfos infos;
    return infos;
}
