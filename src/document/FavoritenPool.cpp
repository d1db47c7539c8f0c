// The favourite label sheets.
#include "document/FavoritenPool.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include "base/TypedStream.h"

namespace {
// Keeps the favourites in two lists over the same objects: the owning user order, which is also
// the order in the file, and a non-owning order by name for look-ups. Load reads the file and ties
// each favourite to a catalogue sheet, so the catalogue should be filled first. Adding, removing,
// renaming and moving to the front update the lists and then save; after a failed load Save does
// nothing, which keeps the unread file intact.
constexpr int FavouritesFileVersion = 1;
constexpr int NewestRecordVersion = 4;
} // namespace

// The comparison is exact, so changing only the case of a letter also sorts and saves. A favourite
// not yet in a pool has no owner and just takes the name.
void TFavoritenBlatt::SetName(const QString& name)
{
    if (name == Name)
        return;
    Name = name;
    if (FOwner)
        FOwner->NameChanged();
}

// The name order compares through FCollator by way of this, so the collator must be declared
// before it. Case is switched off in the body, before a favourite can be added.
TFavoritenPool::TFavoritenPool(TEtikettenPool& catalogue)
    : FCatalogue(catalogue), FCollator(QLocale(QLocale::German, QLocale::Germany)),
      FUserOrder([](const TFavoritenBlatt* f, QString& name) { name = f->Name; }, true),
      FNameOrder(
          [this](const TFavoritenBlatt* a, const TFavoritenBlatt* b) { return FCollator.compare(a->Name, b->Name); },
          false, [](const TFavoritenBlatt* f, QString& name) { name = f->Name; }),
      FProbe(QString(), nullptr)
{
    FCollator.setCaseSensitivity(Qt::CaseInsensitive);
}

TFavoritenPool::~TFavoritenPool() = default;

QString TFavoritenPool::Folder() const
{
    return FFolder.isEmpty() ? FCatalogue.Folder() : FFolder;
}

// Used while reading: adding at the end keeps the file's order, and nothing is saved, unlike Add.
void TFavoritenPool::Append(std::unique_ptr<TFavoritenBlatt> favourite)
{
    favourite->FOwner = this;
    TFavoritenBlatt* f = favourite.release();
    FUserOrder.Add(f);
    FNameOrder.Add(f);
}

// Expects signature, file version and sheet record version, then True, name and sheet per
// favourite, and a closing False. Favourites read before an error stay in the pool.
int TFavoritenPool::ReadFile(QIODevice& stream)
{
    try {
        TReader reader(stream);
        if (reader.ReadString() != QLatin1String(FavouritesSignature))
            return zbkNoSignature;
        const int fileVersion = reader.ReadInteger();
        if (fileVersion > FavouritesFileVersion) {
            LastError = SheetFileErrorText(zbkTooNew, fileVersion, FavouritesFileVersion);
            return zbkTooNew;
        }
        SheetFormatVersion = reader.ReadInteger();
        if (SheetFormatVersion > NewestRecordVersion) {
            LastError = SheetFileErrorText(zbkTooNew, SheetFormatVersion, NewestRecordVersion);
            return zbkTooNew;
        }
        while (reader.ReadBoolean()) {
            const QString name = reader.ReadString();
            auto sheet = std::make_unique<TEtikettenBlatt>();
            sheet->ReadFromReader(reader);
            // Bind to the catalogue; a sheet it lacks joins it as a user sheet.
            TEtikettenBlatt* bound = FCatalogue.Find(*sheet);
            // AddSheet takes the sheet over and may answer an equal one it already holds, so only
            // the returned pointer may be kept.
            if (!bound)
                bound = FCatalogue.AddSheet(std::move(sheet), OriginUser);
            Append(std::make_unique<TFavoritenBlatt>(name, bound));
        }
        return zbkOk;
    } catch (const EReadError&) {
        return zbkReadError;
    }
}

bool TFavoritenPool::Load()
{
    QFile file(QDir(Folder()).filePath(QString::fromUtf8(FavouritesFile)));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const int code = ReadFile(file);
    if (code == zbkOk)
        return true;
    // For a file that is too new, ReadFile has already set the message, as only it knows the
    // versions.
    if (code != zbkTooNew)
        LastError = SheetFileErrorText(code, 0, 0);
    LastError += QStringLiteral("\r\rDie Datei \"%1\" wird bis zum Programmende nicht verändert.").arg(file.fileName());
    FReadOnly = true;
    return false;
}

void TFavoritenPool::Save()
{
    if (FReadOnly || Folder().isEmpty())
        return;
    WriteFileSafely(QDir(Folder()).filePath(QString::fromUtf8(FavouritesFile)), [&](TWriter& writer) {
        writer.WriteString(QString::fromLatin1(FavouritesSignature));
        writer.WriteInteger(FavouritesFileVersion);
        writer.WriteInteger(NewestRecordVersion);
        for (int i = 0; i < FUserOrder.Count(); ++i) {
            const TFavoritenBlatt* f = FUserOrder.Items(i);
            writer.WriteBoolean(true);
            writer.WriteString(f->Name);
            f->Blatt->WriteToWriter(writer);
        }
        writer.WriteBoolean(false);
    });
}

// The lists change before the save, so the favourite is in the pool even when Save raises
// EWriteError.
void TFavoritenPool::Add(std::unique_ptr<TFavoritenBlatt> favourite)
{
    favourite->FOwner = this;
    TFavoritenBlatt* f = favourite.release();
    FUserOrder.Insert(0, f);
    FNameOrder.Add(f);
    Save();
}

void TFavoritenPool::Remove(TFavoritenBlatt* favourite)
{
    if (FUserOrder.IndexOf(favourite) < 0)
        return;
    // The name order lets go first, because removal from the owning list frees the favourite.
    FNameOrder.Remove(favourite);
    FUserOrder.Remove(favourite);
    Save();
}

void TFavoritenPool::MoveToFront(TFavoritenBlatt* favourite)
{
    FUserOrder.MoveToFront(favourite);
    Save();
}

void TFavoritenPool::NameChanged()
{
    // The name was changed in place, so the sorted list must be put in order before the next
    // look-up.
    FNameOrder.Sort();
    Save();
}

void TFavoritenPool::FillList(QList<TFavouriteEntry>& list) const
{
    list.clear();
    for (int i = 0; i < FUserOrder.Count(); ++i)
        list.append(TFavouriteEntry{FUserOrder.Items(i)->Name, FUserOrder.Items(i)});
}

QStringList TFavoritenPool::Names() const
{
    QStringList names;
    for (int i = 0; i < FUserOrder.Count(); ++i)
        names << FUserOrder.Items(i)->Name;
    return names;
}

TFavoritenBlatt* TFavoritenPool::FindByName(const QString& name) const
{
    // The probe carries only a name, which is enough because the name order never looks at the
    // sheet.
    FProbe.Name = name;
    return FNameOrder.Find(&FProbe);
}

TFavoritenBlatt* TFavoritenPool::FindBySheet(const TEtikettenBlatt* sheet) const
{
    if (!sheet)
        return nullptr;
    // Compares formats, not pointers, so a sheet from outside the catalogue can be looked up too.
    for (int i = 0; i < FUserOrder.Count(); ++i)
        if (FUserOrder.Items(i)->Blatt->SameFormat(*sheet))
            return FUserOrder.Items(i);
    return nullptr;
}

TFavoritenPool& FavoritenPool()
{
    static TFavoritenPool pool(EtikettenPool());
    return pool;
}
