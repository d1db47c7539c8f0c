#include "fields/graphictext/GraphicFontsPool.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "base/MyRegistry.h"
#include "drawing/GPImages.h"
#include "fields/graphictext/GraphicFont.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/vcl/Classes.h"

#include <QBuffer>
#include <QDir>

#include <algorithm>

QString GraphicFontsFolder;

namespace {

// The pool is freed after the cache: freeing the cache clears the pictures of the glyphs that
// the pool still owns.
struct TGraphicFontGlobals {
    TGraphicsFontsPool Pool;
    TGFCharPool Cache;
};

TGraphicFontGlobals& Globals()
{
    static TGraphicFontGlobals globals;
    return globals;
}

} // namespace

TGraphicsFontsPool& GraphicFontsPool()
{
    return Globals().Pool;
}

TGFCharPool& GlyphImageCache()
{
    return Globals().Cache;
}

// --- glyph picture cache -----------------------------------------------------------------------------

TGFCharPool::~TGFCharPool()
{
    Clear();
}

void TGFCharPool::Drop(std::list<TEntry>::iterator entry)
{
    entry->Glyph->FGlyphImage = nullptr;
    FEntries.erase(entry);
}

TGPImage* TGFCharPool::AcquireImage(TGFCharInfo& glyph)
{
    const auto found =
        std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return e.Glyph == &glyph; });
    if (found != FEntries.end()) {
        if (found != FEntries.begin())
            FEntries.splice(FEntries.begin(), FEntries, found);
        return glyph.FGlyphImage;
    }
    QByteArray bytes = glyph.PictureData();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    std::unique_ptr<TGPImage> image = ImageFromStream(stream);
    ++FDecodes;
    glyph.FGlyphImage = image.get();
    FEntries.push_front(TEntry{&glyph, std::move(image)});
    while (int(FEntries.size()) > MaxEntries)
        Drop(std::prev(FEntries.end()));
    return glyph.FGlyphImage;
}

void TGFCharPool::Release(TGFCharInfo& glyph)
{
    const auto found =
        std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return e.Glyph == &glyph; });
    if (found != FEntries.end())
        Drop(found);
}

bool TGFCharPool::Holds(const TGFCharInfo& glyph) const
{
    return std::any_of(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return e.Glyph == &glyph; });
}

void TGFCharPool::Clear()
{
    while (!FEntries.empty())
        Drop(FEntries.begin());
}

// --- pool of fonts --------------------------------------------------------------------------------------

TGraphicsFontsPool::TGraphicsFontsPool() = default;

TGraphicsFontsPool::~TGraphicsFontsPool() = default;

int TGraphicsFontsPool::IndexOf(const QString& name, bool& found) const
{
    const auto it = std::lower_bound(FFonts.begin(), FFonts.end(), name, [](const auto& font, const QString& n) {
        return font->Name.compare(n, Qt::CaseInsensitive) < 0;
    });
    found = it != FFonts.end() && (*it)->Name.compare(name, Qt::CaseInsensitive) == 0;
    return int(it - FFonts.begin());
}

void TGraphicsFontsPool::LoadAll()
{
    LoadAll(GraphicFontsFolder);
}

void TGraphicsFontsPool::LoadAll(const QString& folder)
{
    QStringList files;
    AddFilesOfFolder(files, folder, QStringLiteral("*") + QLatin1String(GraphicFontExtension));
    for (const QString& file : files) {
        auto font = std::make_unique<TGraphicFont>();
        const bool read = font->LoadFromPath(file);
        font->Name = ExtractFileNameOnly(file);
        if (!read) {
            DebugLog(QStringLiteral("Grafik-Schrift nicht lesbar: ") + file);
            continue;
        }
        AddFont(std::move(font));
    }
}

bool TGraphicsFontsPool::AddFont(std::unique_ptr<TGraphicFont> font)
{
    if (!font)
        return false;
    bool found = false;
    const int index = IndexOf(font->Name, found);
    if (found)
        return false;
    FFonts.insert(FFonts.begin() + index, std::move(font));
    return true;
}

TGraphicFont* TGraphicsFontsPool::FindFont(const QString& name) const
{
    bool found = false;
    const int index = IndexOf(name, found);
    return found ? FFonts[size_t(index)].get() : nullptr;
}

TGraphicFont* TGraphicsFontsPool::FirstFont() const
{
    return FFonts.empty() ? nullptr : FFonts.front().get();
}

TGraphicFont* TGraphicsFontsPool::Font(int index) const
{
    return index >= 0 && index < Count() ? FFonts[size_t(index)].get() : nullptr;
}

void TGraphicsFontsPool::GetFontNames(TStrings& list) const
{
    list.BeginUpdate();
    list.Clear();
    for (const auto& font : FFonts)
        list.AddObject(font->Name, font.get());
    list.EndUpdate();
}

QStringList TGraphicsFontsPool::FontNames() const
{
    QStringList names;
    for (const auto& font : FFonts)
        names << font->Name;
    return names;
}

void TGraphicsFontsPool::Clear()
{
    FFonts.clear();
}

// --- start and end ------------------------------------------------------------------------------------------

bool CopyShippedGraphicFonts(const QString& sourceFolder, const QString& targetFolder)
{
    if (IsDirectory(targetFolder))
        return false;
    QDir().mkpath(targetFolder);
    CopyFolderFiles(sourceFolder, targetFolder, QStringLiteral("*") + QLatin1String(GraphicFontExtension));
    return true;
}

void GraphicFontsStart()
{
    GraphicFontsFolder = GetCommonDataDir() + QLatin1String(GraphicFontsFolderName);
    CopyShippedGraphicFonts(JoinPath(ProgramFilesDir, QLatin1String(GraphicFontsFolderName)), GraphicFontsFolder);
    GraphicFontsPool().Clear();
    GraphicFontsPool().LoadAll();
}

void GraphicFontsEnd()
{
    GlyphImageCache().Clear();
    GraphicFontsPool().Clear();
    GraphicFontsFolder.clear();
}

bool GraphicFontsExist()
{
    return GraphicFontsPool().Count() > 0;
}
