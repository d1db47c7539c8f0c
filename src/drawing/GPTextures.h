#pragma once
// Textures and structures: small pictures that fill areas by tiling. A texture is a fill of its
// own; a structure is laid over a whole fill as a surface overlay. Both come from picture files
// of two shared folders, loaded at start into two pools, and are identified by an identity: the
// wrapping 32-bit sum of the file's bytes (StreamSum32) together with the byte count. Documents
// refer to textures by identity only; the structures a document uses travel inside it.
//
// A lookup that finds nothing gives the pool's entry for none: "(Keine Textur)", which paints
// opaque grey, or the empty structure, which paints nothing.
#include "platform/gdiplus/GpTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QTableWidget;
class TGPBitmap;
class TGPBrush;
class TGPGraphics;
class TGPGraphicsPath;
class TReader;
class TStrings;
class TWriter;
template <class T>
class TObjPool;

// --- what textures and structures share -------------------------------------------------------

// Called, when set, with the path of a chosen picture file just before a pool reads it
// (TPicturePool::AddChosenFile): tests raise there the failures reading can meet.
extern std::function<void(const QString& path)> ChosenPictureRead;

// An encoded picture of a pool with its identity and its tiling brush.
class TPoolPicture {
public:
    virtual ~TPoolPicture();
    TPoolPicture(const TPoolPicture&) = delete;
    TPoolPicture& operator=(const TPoolPicture&) = delete;

    // The brush from the bytes (tiled); none when they do not decode. The bytes are decoded when
    // the brush is first needed (Brush, a fill), so that loading a pool reads files only.
    void MakeBrush();
    // The picture stretched into rect (the choosers' previews).
    void DrawPicture(TGPGraphics& graphics, const TGPRectF& rect) const;
    // The reference: the id and the byte count as integers of up to 64 bits.
    void WriteRef(TWriter& writer) const;

    std::uint32_t Id = 0;
    QString Name;     // what lists show and sort by
    QByteArray Bytes; // the file, encoded
    std::int64_t ByteCount() const { return FByteCount; }
    const TGPBrush* Brush() const;

protected:
    TPoolPicture();
    // Takes the bytes and the identity they give.
    void SetBytes(QByteArray bytes);
    void ReadFile(const QString& path);
    // Fills with the brush, its tiling turned by 90 degrees for the fill when asked.
    void FillWithBrush(TGPGraphics& graphics, const TGPRectF* rect, const TGPGraphicsPath* path, bool rotate90);

    std::int64_t FByteCount = 0;
    // Made from the bytes when FBrushPending; set directly for the entries for none.
    mutable std::unique_ptr<TGPBrush> FBrush;
    mutable bool FBrushPending = false;

    template <class T>
    friend class TPicturePool;
    friend void TexturesStart();
};

// A pool of pictures: owned in id and size order (both compared as signed 32-bit integers), and
// listed a second time in name order (case-insensitive, by the user's language).
template <class T>
class TPicturePool {
public:
    TPicturePool();
    ~TPicturePool();
    TPicturePool(const TPicturePool&) = delete;
    TPicturePool& operator=(const TPicturePool&) = delete;

    int Count() const;
    // In id and size order.
    T* Items(int index) const;
    // Adds to both lists at its sorted places; the pool owns it from then on.
    T* Add(std::unique_ptr<T> picture);
    // CreateFromFile and Add.
    T* AddFile(const QString& path);
    // A picture file the user chose for the pool's folder: copied there (CopyFileUnique, under a
    // free name, the folder made when missing) unless it lies in the folder already, then read
    // from there and added. A file the pool refuses raises EInOutError naming the file and the
    // reason: a file too large, a picture too large to decode (with its size in pixels, read
    // from its header without decoding it), a file that cannot be read or holds no picture that
    // decodes. On any failure (those, or another such as std::bad_alloc, which goes on as it is)
    // the copy this call made and the folders it made are removed, and the pool stays as it was.
    // A file that lay in the folder before is never removed.
    T* AddChosenFile(const QString& fileName, const QString& folder);
    void Clear();
    // Empties the pool, then adds every file of the folder with each extension in turn (matched
    // in any letter case). A file that cannot be read is left out; the others are loaded.
    void LoadFolder(const QString& folder, const QStringList& extensions);

protected:
    // The pooled picture of that identity, or nullptr.
    T* FindIdentity(std::uint32_t id, std::int64_t size) const;
    // A document's list: entries until False; one the pool holds already is dropped.
    void ReadList(TReader& reader);

    std::unique_ptr<TObjPool<T>> FById;
    std::unique_ptr<TObjPool<T>> FByName;
};

// --- textures ---------------------------------------------------------------------------------

class TGPTexture : public TPoolPicture {
public:
    // Empty: no name, no bytes, id 0, no brush.
    TGPTexture();
    ~TGPTexture() override;

    // Loads the file's bytes, sets the names and the identity, makes the brush. A file that
    // cannot be read raises EInOutError; one that does not decode gives a texture without brush.
    static std::unique_ptr<TGPTexture> CreateFromFile(const QString& path);
    // One entry of a document's texture list (after its leading True), then the brush.
    static std::unique_ptr<TGPTexture> CreateFromReader(TReader& reader);

    // The decoded picture, made on the first call; nullptr when the bytes do not decode.
    const TGPBitmap* GetImage();

    // Fill with the brush (nothing without one); rotate90 turns the tiling by 90 degrees.
    void FillRect(TGPGraphics& graphics, const TGPRectF& rect, bool rotate90);
    void FillPath(TGPGraphics& graphics, const TGPGraphicsPath& path, bool rotate90);

    // One entry of a document's texture list, without its leading True.
    void ReadRecord(TReader& reader);

    // Name: the file name without folder and last extension.
    QString FileName; // file name without folder

private:
    std::unique_ptr<TGPBitmap> FImage;
};

class TGPTextures : public TPicturePool<TGPTexture> {
public:
    // Replaces the lines by the names of every texture in name order, each with its texture.
    void FillStrings(TStrings& strings) const;

    // The pooled texture, else the no-texture entry.
    TGPTexture* FindByName(const QString& name) const;
    TGPTexture* FindByIdSize(std::uint32_t id, std::int64_t size) const;
    TGPTexture* FindLike(const TGPTexture& texture) const;
    // Reads a reference and finds it.
    TGPTexture* ReadRef(TReader& reader) const;

    // A document's texture list: entries until False; one the pool holds already is dropped.
    void ReadTextures(TReader& reader) { ReadList(reader); }
    // Textures are stored by reference: the list written is always empty (False alone).
    void WriteTextures(TWriter& writer) const;
};

// The global pool and its entry for none ("(Keine Textur)", opaque grey), made by TexturesStart.
TGPTextures& GPTextures();
TGPTexture& NoTexture();
// LoadFolder on the global pool.
void LoadTexturePool(const QString& folder, const QStringList& extensions);
// The decoded picture of the pooled texture of that name; nullptr when none is pooled.
const TGPBitmap* TextureImageByName(const QString& name);

// --- structures -------------------------------------------------------------------------------

class TStruktur : public TPoolPicture {
public:
    TStruktur();
    ~TStruktur() override;

    static std::unique_ptr<TStruktur> CreateFromFile(const QString& path);
    // One entry of a document's structure list (after its leading True); the name stays empty.
    static std::unique_ptr<TStruktur> CreateFromReader(TReader& reader);

    // Fill with the brush; nothing for the no-structure entry.
    void FillRect(TGPGraphics& graphics, const TGPRectF& rect, bool rotate90);

    // One entry of a document's structure list, written only when the structure is used.
    void WriteRecord(TWriter& writer) const;
    void ReadRecord(TReader& reader);

    // Name: the file name without folder; empty for a structure read from a document.
    bool Used = false;
};

class TStrukturen : public TPicturePool<TStruktur> {
public:
    // Id 0 or size 0 give the no-structure entry at once; else the pooled structure or the
    // no-structure entry.
    TStruktur* FindByIdSize(std::uint32_t id, std::int64_t size) const;
    TStruktur* FindLike(const TStruktur& structure) const;
    // A 64-bit id and an integer size, then FindByIdSize.
    TStruktur* ReadRef(TReader& reader) const;

    // Hidden when the pool is empty; otherwise one column per structure in name order, each
    // holding its structure (as a pointer in Qt::UserRole of the item in row 0), then shown.
    void FillGrid(QTableWidget& grid) const;

    void ClearUsedFlags();
    // A document's structure list: entries until False; one the pool holds already is dropped.
    void ReadStructures(TReader& reader) { ReadList(reader); }
    // One entry for each used structure, in pool order, then False.
    void WriteStructures(TWriter& writer) const;
};

TStrukturen& Strukturen();
TStruktur& NoStructure();
void LoadStructurePool(const QString& folder, const QStringList& extensions);

// The start of the unit: makes both pools and their entries for none and gives the central
// start its pool loaders. The end frees them. Each runs once.
void TexturesStart();
void TexturesEnd();
