// The favourite label sheets.
#include "document/FavoritenPool.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include "base/TypedStream.h"

namespace {
constexpr int FavouritesFileVersion = 1;
constexpr int NewestRecordVersion = 4;
} // namespace

void TFavoritenBlatt::SetName(const QString& name)
{
    if (name == Name)
        return;
    Name = name;
    if (owner_)
        owner_->NameChanged();
}

TFavoritenPool::TFavoritenPool(TEtikettenPool& catalogue)
    : catalogue_(catalogue),
      collator_(QLocale(QLocale::German, QLocale::Germany)),
      userOrder_([](const TFavoritenBlatt* f, QString& name) { name = f->Name; }, true),
      nameOrder_(
          [this](const TFavoritenBlatt* a, const TFavoritenBlatt* b) { return collator_.compare(a->Name, b->Name); },
          false, [](const TFavoritenBlatt* f, QString& name) { name = f->Name; }),
      probe_(QString(), nullptr)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

TFavoritenPool::~TFavoritenPool() = default;

QString TFavoritenPool::Folder() const { return folder_.isEmpty() ? catalogue_.Folder() : folder_; }

void TFavoritenPool::Append(std::unique_ptr<TFavoritenBlatt> favourite)
{
    favourite->owner_ = this;
    TFavoritenBlatt* f = favourite.release();
    userOrder_.Add(f);
    nameOrder_.Add(f);
}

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
            TEtikettenBlatt* bound = catalogue_.Find(*sheet);
            if (!bound)
                bound = catalogue_.AddSheet(std::move(sheet), OriginUser);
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
    if (code != zbkTooNew)
        LastError = SheetFileErrorText(code, 0, 0);
    LastError += QStringLiteral("\r\rDie Datei \"%1\" wird bis zum Programmende nicht verändert.").arg(file.fileName());
    readOnly_ = true;
    return false;
}

void TFavoritenPool::Save()
{
    if (readOnly_)
        return;
    WriteFileSafely(QDir(Folder()).filePath(QString::fromUtf8(FavouritesFile)), [&](TWriter& writer) {
        writer.WriteString(QString::fromLatin1(FavouritesSignature));
        writer.WriteInteger(FavouritesFileVersion);
        writer.WriteInteger(NewestRecordVersion);
        for (int i = 0; i < userOrder_.Count(); ++i) {
            const TFavoritenBlatt* f = userOrder_.Items(i);
            writer.WriteBoolean(true);
            writer.WriteString(f->Name);
            f->Blatt->WriteToWriter(writer);
        }
        writer.WriteBoolean(false);
    });
}

void TFavoritenPool::Add(std::unique_ptr<TFavoritenBlatt> favourite)
{
    favourite->owner_ = this;
    TFavoritenBlatt* f = favourite.release();
    userOrder_.Insert(0, f);
    nameOrder_.Add(f);
    Save();
}

void TFavoritenPool::Remove(TFavoritenBlatt* favourite)
{
    if (userOrder_.IndexOf(favourite) < 0)
        return;
    nameOrder_.Remove(favourite);
    userOrder_.Remove(favourite);
    Save();
}

void TFavoritenPool::MoveToFront(TFavoritenBlatt* favourite)
{
    userOrder_.MoveToFront(favourite);
    Save();
}

void TFavoritenPool::NameChanged()
{
    nameOrder_.Sort();
    Save();
}

void TFavoritenPool::FillList(QList<TFavouriteEntry>& list) const
{
    list.clear();
    for (int i = 0; i < userOrder_.Count(); ++i)
        list.append(TFavouriteEntry{userOrder_.Items(i)->Name, userOrder_.Items(i)});
}

QStringList TFavoritenPool::Names() const
{
    QStringList names;
    for (int i = 0; i < userOrder_.Count(); ++i)
        names << userOrder_.Items(i)->Name;
    return names;
}

TFavoritenBlatt* TFavoritenPool::FindByName(const QString& name) const
{
    probe_.Name = name;
    return nameOrder_.Find(&probe_);
}

TFavoritenBlatt* TFavoritenPool::FindBySheet(const TEtikettenBlatt* sheet) const
{
    if (!sheet)
        return nullptr;
    for (int i = 0; i < userOrder_.Count(); ++i)
        if (userOrder_.Items(i)->Blatt->SameFormat(*sheet))
            return userOrder_.Items(i);
    return nullptr;
}

TFavoritenPool& FavoritenPool()
{
    static TFavoritenPool pool(EtikettenPool());
    return pool;
}
