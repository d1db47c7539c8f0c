#pragma once
// The installed graphic fonts (fields/graphictext/GraphicFont.h): the folder they live in, the
// pool of fonts loaded at the start, and the cache that bounds the number of decoded glyph
// pictures.
//
// Folder. GraphicFontsFolder is GetCommonDataDir() + "Grafik-Schriften/". On the first start
// (the folder does not exist yet) it is created and the fonts the program ships with (the
// resource folder's "Grafik-Schriften/") are copied into it; later starts leave it to the user.
//
// Pool. A list of fonts sorted by name without regard to case, owning them. LoadAll reads every
// "*.zfn" of the folder under its file name; a file that cannot be read to its end mark is
// skipped (and written to the debug log), so that one bad file neither stops the start nor
// shows an empty font. A name that is in the pool already (another letter case) is not added
// again. Fonts are never removed while the program runs; the font editor adds new ones.
//
// Cache. At most 100 decoded glyph pictures, the most recently decoded first. A glyph asks it for
// its picture (TGFCharInfo::EnsureImage); when the picture is not held it is decoded and put in
// front, and the picture decoded longest ago is dropped when more than 100 are held. A glyph that
// holds its picture uses it without asking, so the order is the order of decoding. Dropping a
// picture clears the glyph's GlyphImage; the recorded size stays.
#include <QString>

#include <list>
#include <memory>
#include <vector>

class TGFCharInfo;
class TGPImage;
class TGraphicFont;
class TStrings;

class TGFCharPool {
public:
    static constexpr int MaxEntries = 100;

    TGFCharPool() = default;
    // Clears every cached glyph's picture.
    ~TGFCharPool();
    TGFCharPool(const TGFCharPool&) = delete;
    TGFCharPool& operator=(const TGFCharPool&) = delete;

    // The glyph's picture, decoded and put in front when it is not cached, else moved to the front.
    TGPImage* AcquireImage(TGFCharInfo& glyph);
    // Frees the glyph's entry, if any.
    void Release(TGFCharInfo& glyph);
    void Clear();
    int Count() const { return int(FEntries.size()); }
    bool Holds(const TGFCharInfo& glyph) const;
    // How many pictures were decoded since the start (for tests and benchmarks).
    long long DecodeCount() const { return FDecodes; }

private:
    struct TEntry {
        TGFCharInfo* Glyph;
        std::unique_ptr<TGPImage> Image;
    };
    void Drop(std::list<TEntry>::iterator entry);

    std::list<TEntry> FEntries;
    long long FDecodes = 0;
};

class TGraphicsFontsPool {
public:
    TGraphicsFontsPool();
    ~TGraphicsFontsPool();
    TGraphicsFontsPool(const TGraphicsFontsPool&) = delete;
    TGraphicsFontsPool& operator=(const TGraphicsFontsPool&) = delete;

    // Every "*.zfn" of GraphicFontsFolder (or of the folder) that reads to its end mark.
    void LoadAll();
    void LoadAll(const QString& folder);
    // Adds the font under its name; false (the font is dropped) when the name is in the pool.
    bool AddFont(std::unique_ptr<TGraphicFont> font);
    TGraphicFont* FindFont(const QString& name) const;
    // The first font in name order, or none.
    TGraphicFont* FirstFont() const;
    int Count() const { return int(FFonts.size()); }
    TGraphicFont* Font(int index) const;
    // The names in order, each with its font as the item's object.
    void GetFontNames(TStrings& list) const;
    QStringList FontNames() const;
    void Clear();

private:
    int IndexOf(const QString& name, bool& found) const;
    std::vector<std::unique_ptr<TGraphicFont>> FFonts;
};

// GetCommonDataDir() + "Grafik-Schriften/", set by GraphicFontsStart.
extern QString GraphicFontsFolder;
// The folder name below the common data folder and below the resources.
inline constexpr char GraphicFontsFolderName[] = "Grafik-Schriften/";

TGraphicsFontsPool& GraphicFontsPool();
TGFCharPool& GlyphImageCache();

// The start: sets the folder, copies the shipped fonts on the first start and fills the pool.
void GraphicFontsStart();
// The end: frees the cached pictures, then the fonts, and forgets the folder.
void GraphicFontsEnd();
// Whether the pool holds a font (the graphic-text tool asks before it arms).
bool GraphicFontsExist();
// When the target folder does not exist: creates it and copies the "*.zfn" files of the source
// folder into it. Answers whether it did (a first start).
bool CopyShippedGraphicFonts(const QString& sourceFolder, const QString& targetFolder);
