/*
 * Holds encoded pictures in two global pools and fills areas by tiling them. A file or a document
 * record becomes a picture whose bytes give its identity; its brush is only marked as due and is
 * decoded on the first fill. Each pool keeps the same objects in two sorted lists, one by
 * identity, which owns them, and one by name. Lookups search with a temporary key object and fall
 * back to an entry for none that lives outside the pools. TexturesStart has to run before the
 * global accessors, which dereference what it creates, and TexturesEnd frees it again.
 */
#include "drawing/GPTextures.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "base/GermanNumbers.h"
#include "base/ObjPool.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/ImageCodecs.h"
#include "platform/vcl/Classes.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QTableWidget>

#include <algorithm>

namespace {

// Larger picture files are not taken into a pool.
constexpr qint64 MaxPictureFileBytes = qint64(64) << 20;

// The reason a picture is refused for its size in pixels: its size and what the decoder takes,
// with German thousands separators.
QString PictureTooLargeText(const QString& fileName, QSize size)
{
    const auto number = [](qint64 n) { return GermanNumbers::FormatInt(n, true); };
    // The pixel limit shown is the decoder's byte limit divided by four, as a decoded pixel counts
    // for four bytes.
    return QStringLiteral("Das Bild der Datei \"%1\" ist zu groß: %2 × %3 Pixel (höchstens %4 Pixel, je Seite %5).")
        .arg(fileName, number(size.width()), number(size.height()), number(ImageCodecs::MaxDecodedImageBytes / 4),
             number(ImageCodecs::MaxImageSide));
}

// Each failure leaves as EInOutError with the path exactly as passed in. LoadFolder skips files on
// that type, and AddChosenFile searches the text for the path of its copy.
QByteArray ReadPictureFile(const QString& path)
{
    QFile file(NativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.").arg(path));
    // The size is tested before readAll, so an oversized file does not get into memory. A file of
    // exactly 64 MiB (67108864 bytes) still passes.
    if (file.size() > MaxPictureFileBytes)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" ist zu groß.").arg(path));
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got without raising, so the error state is what tells a broken
    // read from a complete one.
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(path));
    return bytes;
}

// A tiling brush of the picture; nullptr when the bytes do not decode.
std::unique_ptr<TGPBrush> PictureBrush(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    const std::unique_ptr<TGPBitmap> bitmap = TGPBitmap::FromData(bytes);
    if (!bitmap || bitmap->GetLastStatus() != TStatus::Ok || bitmap->Image().isNull())
        return nullptr;
    return std::make_unique<TGPTextureBrush>(bitmap.get(), TWrapMode::Tile);
}

// Identity order: id, then byte count, both as signed 32-bit integers.
template <class T>
int CompareIdentity(const T* a, const T* b)
{
    // The casts decide the order: an id of 0x80000000 or more turns negative and sorts before id
    // 0. Adding and finding share this comparison, so changing it for one alone would make lookups
    // miss.
    const std::int32_t ia = std::int32_t(a->Id), ib = std::int32_t(b->Id);
    if (ia != ib)
        return ia < ib ? -1 : 1;
    const std::int32_t sa = std::int32_t(a->ByteCount()), sb = std::int32_t(b->ByteCount());
    return sa < sb ? -1 : sa > sb ? 1 : 0;
}

// Name order as the lists show it: case-insensitive, by the user's language.
int CompareNames(const QString& a, const QString& b)
{
    // Built once, on the first comparison. The name list stays consistently sorted because a later
    // change of the locale does not reach this collator.
    static const QCollator collator = [] {
        QCollator c(FormatSettings.Locale);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

// The files of the folder with the extension in any letter case, in name order.
QStringList FolderFiles(const QString& folder, const QString& extension)
{
    const QDir dir(NativePath(folder));
    // The dot is added here, so extensions are passed without it: "jpg" matches "Sand.JPG" but not
    // "Sandjpg".
    const QString suffix = QLatin1Char('.') + extension;
    QStringList found;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            found << name;
    return found;
}

// Checks a count read from a document against the bytes that remain.
qint64 CheckedCount(qint64 count)
{
    // The bound is the same 64 MiB that files have. It stops a damaged count before the reader is
    // asked for that many bytes; a count of 0 passes.
    if (count < 0 || count > MaxPictureFileBytes)
        throw EReadError(SInvalidPropertyValue.toString());
    return count;
}

// The pointers are null until TexturesStart fills them. The two entries for none stand beside the
// pools, so they do not appear in counts, lists or grids.
struct TPools {
    std::unique_ptr<TGPTextures> Textures;
    std::unique_ptr<TGPTexture> NoTexture;
    std::unique_ptr<TStrukturen> Structures;
    std::unique_ptr<TStruktur> NoStructure;
};

TPools& Pools()
{
    // A local static is made on first use, which keeps it independent of the order in which other
    // units initialise their globals.
    static TPools pools;
    return pools;
}

} // namespace

std::function<void(const QString& path)> ChosenPictureRead;

// --- TPoolPicture ----------------------------------------------------------------------------

TPoolPicture::TPoolPicture() = default;
TPoolPicture::~TPoolPicture() = default;

// Keeps bytes, count and id in step. It does not touch the brush, so callers follow it with
// MakeBrush, and record readers put the stored id back afterwards.
void TPoolPicture::SetBytes(QByteArray bytes)
{
    Bytes = std::move(bytes);
    FByteCount = Bytes.size();
    Id = StreamSum32(Bytes);
}

void TPoolPicture::ReadFile(const QString& path)
{
    SetBytes(ReadPictureFile(path));
}

// Drops the brush of any earlier bytes and leaves the decoding to Brush.
void TPoolPicture::MakeBrush()
{
    FBrush.reset();
    FBrushPending = true;
}

const TGPBrush* TPoolPicture::Brush() const
{
    if (FBrushPending) {
        // The flag is cleared before decoding, so bytes that do not decode are tried once and give
        // nullptr from then on. The entries for none have the flag unset and keep the brush
        // assigned to them. As the first call changes mutable fields, two threads must not make it
        // at the same time.
        FBrushPending = false;
        FBrush = PictureBrush(Bytes);
    }
    return FBrush.get();
}

void TPoolPicture::DrawPicture(TGPGraphics& graphics, const TGPRectF& rect) const
{
    if (Bytes.isEmpty())
        return;
    // Decoded afresh on every call and dropped at the end, so a preview leaves no decoded picture
    // behind in the pool.
    const std::unique_ptr<TGPBitmap> bitmap = TGPBitmap::FromData(Bytes);
    if (bitmap && bitmap->GetLastStatus() == TStatus::Ok && !bitmap->Image().isNull())
        graphics.DrawImage(bitmap.get(), rect);
}

void TPoolPicture::WriteRef(TWriter& writer) const
{
    // Widening the unsigned id keeps it positive: 0xFFFFFFFF is written as 4294967295, and ReadRef
    // casts it back to 32 bits. ReadRef expects this order, id before size.
    writer.WriteInteger(qint64(Id));
    writer.WriteInteger(FByteCount);
}

void TPoolPicture::FillWithBrush(TGPGraphics& graphics, const TGPRectF* rect, const TGPGraphicsPath* path,
                                 bool rotate90)
{
    // Calling Brush also creates a pending brush; the lines below use FBrush directly because they
    // may have to turn it.
    if (!Brush())
        return;
    // A solid brush, as the entries for none have, gives nullptr here and is filled without
    // turning.
    auto* texture = rotate90 ? dynamic_cast<TGPTextureBrush*>(FBrush.get()) : nullptr;
    if (texture)
        texture->RotateTransform(90);
    if (rect)
        graphics.FillRectangle(FBrush.get(), *rect);
    else if (path)
        graphics.FillPath(FBrush.get(), path);
    // The brush is kept for later fills, so the turn is taken back. Otherwise a second turned fill
    // would stand at 180 degrees.
    if (texture)
        texture->RotateTransform(-90);
}

// --- TPicturePool ----------------------------------------------------------------------------

template <class T>
TPicturePool<T>::TPicturePool()
    : FById(TObjPool<T>::CreateSorted([](const T* a, const T* b) { return CompareIdentity(a, b); }, true)),
      FByName(TObjPool<T>::CreateSorted([](const T* a, const T* b) { return CompareNames(a->Name, b->Name); }, false))
{
}

template <class T>
TPicturePool<T>::~TPicturePool()
{
    // The name list refers to pictures the id list owns, so it lets go of them before they are
    // freed.
    FByName->Clear();
}

template <class T>
int TPicturePool<T>::Count() const
{
    return FById->Count();
}

template <class T>
T* TPicturePool<T>::Items(int index) const
{
    return FById->Items(index);
}

// Does not check for an equal identity itself. ReadList does so before calling; the file loaders
// add without that check.
template <class T>
T* TPicturePool<T>::Add(std::unique_ptr<T> picture)
{
    T* p = picture.release();
    FById->Add(p);
    FByName->Add(p);
    return p;
}

template <class T>
T* TPicturePool<T>::AddFile(const QString& path)
{
    return Add(T::CreateFromFile(path));
}

template <class T>
T* TPicturePool<T>::AddChosenFile(const QString& fileName, const QString& folder)
{
    QString name = ExtractFileName(fileName);
    // This is an exact comparison of text, so the folder must be spelled as ExtractFilePath
    // returns it for a file to count as lying there already.
    const bool copy = ExtractFilePath(fileName) != folder;
    QStringList madeFolders;
    QString copied; // the copy this call made
    try {
        if (copy) {
            ForceFoldersRecorded(NativePath(folder), madeFolders);
            CopyFileUnique(fileName, folder, name);
            // Set once the copy has succeeded, so the handler below deletes no file that this call
            // did not create.
            copied = JoinPath(folder, name);
        }
        const QString path = JoinPath(folder, name);
        if (ChosenPictureRead)
            ChosenPictureRead(path);
        std::unique_ptr<T> picture = T::CreateFromFile(path);
        // A picture beyond the decoder's size is told by its size, read from its header.
        if (const QSize size = ImageCodecs::DeclaredSize(picture->Bytes);
            size.isValid() && !ImageCodecs::WithinLimits(size))
            throw EInOutError(PictureTooLargeText(fileName, size));
        // Asking for the brush forces the decoding now, unlike in LoadFolder, so the user hears of
        // a bad picture before it enters the pool.
        if (!picture->Brush())
            throw EInOutError(
                QStringLiteral("Die Datei \"%1\" enthält kein Bild, das gelesen werden kann.").arg(fileName));
        return Add(std::move(picture));
    } catch (...) {
        // Whatever failed, the pool's folder is left as it was.
        if (!copied.isEmpty())
            QFile::remove(NativePath(copied));
        RemoveCreatedFolders(madeFolders, QString());
        // Rethrowing inside a nested try sorts the failure by type after the cleanup: an
        // EInOutError gets its text adjusted, anything else passes through unchanged.
        try {
            throw;
        } catch (const EInOutError& error) {
            // The reason names the file the user chose, not the copy.
            QString reason = ExceptionText(error);
            // Reading errors name the path in the pool's folder, which is the same string as
            // copied, so it can be exchanged for the chosen name.
            if (!copied.isEmpty())
                reason.replace(copied, fileName);
            throw EInOutError(reason);
        }
    }
}

// Frees the pictures, so pointers obtained from Items, the finders, FillStrings or FillGrid are
// invalid afterwards.
template <class T>
void TPicturePool<T>::Clear()
{
    FByName->Clear();
    FById->Clear();
}

template <class T>
void TPicturePool<T>::LoadFolder(const QString& folder, const QStringList& extensions)
{
    Clear();
    const QString base = IncludeTrailingChar(NativePath(folder), QLatin1Char('/'));
    for (const QString& extension : extensions) {
        for (const QString& name : FolderFiles(folder, extension)) {
            try {
                AddFile(base + name);
            } catch (const EInOutError&) {
                // An unreadable file is left out; the folder's other pictures still load.
            }
        }
    }
}

template <class T>
T* TPicturePool<T>::FindIdentity(std::uint32_t id, std::int64_t size) const
{
    // The key carries just the two compared fields. The size goes straight into FByteCount because
    // the key has no bytes to count.
    T key;
    key.Id = id;
    key.FByteCount = size;
    return FById->Find(&key);
}

template <class T>
void TPicturePool<T>::ReadList(TReader& reader)
{
    while (reader.ReadBoolean()) {
        // The entry is read in full even when the pool knows it already, because the reader must
        // stand on the next flag afterwards. A duplicate is freed with the unique_ptr.
        std::unique_ptr<T> picture = T::CreateFromReader(reader);
        if (!FindIdentity(picture->Id, picture->ByteCount()))
            Add(std::move(picture));
    }
}

// The member templates are defined in this source file, so other units link against these
// instantiations. A further picture type needs its own line here.
template class TPicturePool<TGPTexture>;
template class TPicturePool<TStruktur>;

// --- TGPTexture ------------------------------------------------------------------------------

TGPTexture::TGPTexture() = default;
TGPTexture::~TGPTexture() = default;

std::unique_ptr<TGPTexture> TGPTexture::CreateFromFile(const QString& path)
{
    auto texture = std::make_unique<TGPTexture>();
    texture->ReadFile(path);
    // For "Holz.Eiche.jpg", FileName is "Holz.Eiche.jpg" and Name is "Holz.Eiche". FindByName
    // searches the latter.
    texture->FileName = ExtractFileName(NativePath(path));
    texture->Name = ExtractFileNameOnly(NativePath(path));
    texture->MakeBrush();
    return texture;
}

std::unique_ptr<TGPTexture> TGPTexture::CreateFromReader(TReader& reader)
{
    auto texture = std::make_unique<TGPTexture>();
    texture->ReadRecord(reader);
    texture->MakeBrush();
    return texture;
}

const TGPBitmap* TGPTexture::GetImage()
{
    // A failed decoding leaves FImage empty, so it is tried again on the next call. The texture
    // keeps ownership of the returned bitmap.
    if (!FImage && !Bytes.isEmpty()) {
        std::unique_ptr<TGPBitmap> bitmap = TGPBitmap::FromData(Bytes);
        if (bitmap && bitmap->GetLastStatus() == TStatus::Ok && !bitmap->Image().isNull())
            FImage = std::move(bitmap);
    }
    return FImage.get();
}

void TGPTexture::FillRect(TGPGraphics& graphics, const TGPRectF& rect, bool rotate90)
{
    FillWithBrush(graphics, &rect, nullptr, rotate90);
}

void TGPTexture::FillPath(TGPGraphics& graphics, const TGPGraphicsPath& path, bool rotate90)
{
    FillWithBrush(graphics, nullptr, &path, rotate90);
}

void TGPTexture::ReadRecord(TReader& reader)
{
    // Held in a local until the end, since SetBytes would overwrite it with the computed sum.
    const std::uint32_t id = std::uint32_t(reader.ReadInteger());
    Name = reader.ReadString();
    FileName = reader.ReadString();
    const qint64 count = CheckedCount(reader.ReadInteger());
    SetBytes(reader.ReadBytes(count));
    // A picture decoded from earlier bytes would no longer match.
    FImage.reset();
    // The identity is the one the document gives.
    Id = id;
}

// --- TGPTextures -----------------------------------------------------------------------------

void TGPTextures::FillStrings(TStrings& strings) const
{
    strings.BeginUpdate();
    strings.Clear();
    for (int i = 0; i < FByName->Count(); ++i)
        strings.AddObject(FByName->Items(i)->Name, FByName->Items(i));
    strings.EndUpdate();
}

TGPTexture* TGPTextures::FindByName(const QString& name) const
{
    // The key is matched through CompareNames, so letter case does not matter. The result is not
    // nullptr; callers recognise a miss by comparing with the address of NoTexture().
    TGPTexture key;
    key.Name = name;
    TGPTexture* found = FByName->Find(&key);
    return found ? found : &NoTexture();
}

TGPTexture* TGPTextures::FindByIdSize(std::uint32_t id, std::int64_t size) const
{
    TGPTexture* found = FindIdentity(id, size);
    return found ? found : &NoTexture();
}

TGPTexture* TGPTextures::FindLike(const TGPTexture& texture) const
{
    return FindByIdSize(texture.Id, texture.ByteCount());
}

TGPTexture* TGPTextures::ReadRef(TReader& reader) const
{
    const std::uint32_t id = std::uint32_t(reader.ReadInt64());
    const std::int64_t size = reader.ReadInt64();
    return FindByIdSize(id, size);
}

void TGPTextures::WriteTextures(TWriter& writer) const
{
    writer.WriteBoolean(false);
}

TGPTextures& GPTextures()
{
    return *Pools().Textures;
}
TGPTexture& NoTexture()
{
    return *Pools().NoTexture;
}

void LoadTexturePool(const QString& folder, const QStringList& extensions)
{
    GPTextures().LoadFolder(folder, extensions);
}

const TGPBitmap* TextureImageByName(const QString& name)
{
    TGPTexture* texture = GPTextures().FindByName(name);
    return texture == &NoTexture() ? nullptr : texture->GetImage();
}

// --- TStruktur -------------------------------------------------------------------------------

TStruktur::TStruktur() = default;
TStruktur::~TStruktur() = default;

std::unique_ptr<TStruktur> TStruktur::CreateFromFile(const QString& path)
{
    auto structure = std::make_unique<TStruktur>();
    structure->ReadFile(path);
    // Unlike a texture, a structure keeps the extension in its name.
    structure->Name = ExtractFileName(NativePath(path));
    structure->MakeBrush();
    return structure;
}

std::unique_ptr<TStruktur> TStruktur::CreateFromReader(TReader& reader)
{
    auto structure = std::make_unique<TStruktur>();
    structure->ReadRecord(reader);
    structure->MakeBrush();
    return structure;
}

void TStruktur::FillRect(TGPGraphics& graphics, const TGPRectF& rect, bool rotate90)
{
    if (this != &NoStructure())
        FillWithBrush(graphics, &rect, nullptr, rotate90);
}

void TStruktur::WriteRecord(TWriter& writer) const
{
    if (!Used)
        return;
    // The leading True is written here but consumed by ReadList, which is why ReadRecord starts
    // with the id.
    writer.WriteBoolean(true);
    writer.WriteInteger(qint64(Id));
    writer.WriteInteger(FByteCount);
    writer.Write(Bytes);
}

void TStruktur::ReadRecord(TReader& reader)
{
    const std::uint32_t id = std::uint32_t(reader.ReadInt64());
    const qint64 count = CheckedCount(reader.ReadInt64());
    SetBytes(count > 0 ? reader.ReadBytes(count) : QByteArray());
    Id = id;
    Name.clear();
}

// --- TStrukturen -----------------------------------------------------------------------------

TStruktur* TStrukturen::FindByIdSize(std::uint32_t id, std::int64_t size) const
{
    if (id == 0 || size == 0)
        return &NoStructure();
    TStruktur* found = FindIdentity(id, size);
    return found ? found : &NoStructure();
}

TStruktur* TStrukturen::FindLike(const TStruktur& structure) const
{
    return FindByIdSize(structure.Id, structure.ByteCount());
}

TStruktur* TStrukturen::ReadRef(TReader& reader) const
{
    const std::uint32_t id = std::uint32_t(reader.ReadInt64());
    const std::int64_t size = reader.ReadInteger();
    return FindByIdSize(id, size);
}

void TStrukturen::FillGrid(QTableWidget& grid) const
{
    const int count = FByName->Count();
    if (count == 0) {
        grid.hide();
        return;
    }
    grid.setColumnCount(count);
    if (grid.rowCount() < 1)
        grid.setRowCount(1);
    for (int i = 0; i < count; ++i) {
        auto* item = new QTableWidgetItem();
        // The item carries the bare address as an integer, so the grid has to be filled again
        // after the pool is cleared or reloaded.
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(FByName->Items(i))));
        grid.setItem(0, i, item);
    }
    grid.show();
}

// Used has to be set again between this and WriteStructures, or the list written consists of its
// closing False alone.
void TStrukturen::ClearUsedFlags()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->Used = false;
}

void TStrukturen::WriteStructures(TWriter& writer) const
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->WriteRecord(writer);
    writer.WriteBoolean(false);
}

TStrukturen& Strukturen()
{
    return *Pools().Structures;
}
TStruktur& NoStructure()
{
    return *Pools().NoStructure;
}

void LoadStructurePool(const QString& folder, const QStringList& extensions)
{
    Strukturen().LoadFolder(folder, extensions);
}

// --- unit start and end ------------------------------------------------------------------------

void TexturesStart()
{
    TPools& pools = Pools();
    if (pools.Textures)
        return;
    pools.Textures = std::make_unique<TGPTextures>();
    pools.NoTexture = std::make_unique<TGPTexture>();
    pools.NoTexture->Name = QStringLiteral("(Keine Textur)");
    // Assigned directly, with FBrushPending left false, so Brush returns it although the entry has
    // no bytes.
    pools.NoTexture->FBrush = std::make_unique<TGPSolidBrush>(0xFF808080);
    pools.Structures = std::make_unique<TStrukturen>();
    pools.NoStructure = std::make_unique<TStruktur>();
    pools.NoStructure->FBrush = std::make_unique<TGPSolidBrush>(0x00FFFFFF);
    LoadTexturePoolProc = LoadTexturePool;
    LoadStructurePoolProc = LoadStructurePool;
}

void TexturesEnd()
{
    TPools& pools = Pools();
    // The hook is cleared only while it still points here, so a loader installed by someone else
    // stays.
    if (LoadTexturePoolProc == LoadTexturePool)
        LoadTexturePoolProc = nullptr;
    if (LoadStructurePoolProc == LoadStructurePool)
        LoadStructurePoolProc = nullptr;
    pools.Textures.reset();
    pools.NoTexture.reset();
    pools.Structures.reset();
    pools.NoStructure.reset();
}
