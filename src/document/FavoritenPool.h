#pragma once
// Favourites: label sheets the user picked before, each under a name of his choice, in their
// own file "FavEtiketten.zbk" beside the catalogue. A favourite refers to a catalogue sheet.
#include <QCollator>
#include <QString>
#include <QStringList>

#include <memory>

#include "base/ObjPool.h"
#include "document/EtikettenPool.h"

class QIODevice;
class TFavoritenPool;

inline const char* const FavouritesFile = "FavEtiketten.zbk";
inline const char* const FavouritesSignature = "@@ZBKFAV@@";

class TFavoritenBlatt {
public:
    TFavoritenBlatt(const QString& name, TEtikettenBlatt* sheet) : Name(name), Blatt(sheet) {}
    // Renames the favourite; when the name changed, the name order is restored and the
    // favourites saved.
    void SetName(const QString& name);

    QString Name;
    TEtikettenBlatt* Blatt; // a catalogue sheet, not owned

private:
    friend class TFavoritenPool;
    TFavoritenPool* FOwner = nullptr;
};

// One entry of the favourites list: the name and the favourite.
struct TFavouriteEntry {
    QString Name;
    TFavoritenBlatt* Favourite = nullptr;
};

class TFavoritenPool {
public:
    explicit TFavoritenPool(TEtikettenPool& catalogue);
    ~TFavoritenPool();
    TFavoritenPool(const TFavoritenPool&) = delete;
    TFavoritenPool& operator=(const TFavoritenPool&) = delete;

    // The folder of the favourites file (the catalogue's folder unless set).
    QString Folder() const;
    void SetFolder(const QString& folder) { FFolder = folder; }

    // Reads the favourites file; True when it was read without error or could not be opened.
    // On False LastError holds the message, and the file is not written for the rest of the run.
    bool Load();
    int ReadFile(QIODevice& stream);
    // Rewrites the file from the user order, through a temporary file; nothing while the file
    // is read-only or no folder is known. Write errors raise EWriteError.
    void Save();
    bool ReadOnly() const { return FReadOnly; }

    // Puts the favourite (which the pool then owns) at the front, and saves.
    void Add(std::unique_ptr<TFavoritenBlatt> favourite);
    // Removes and frees the favourite, and saves.
    void Remove(TFavoritenBlatt* favourite);
    // Moves the favourite to the front of the user order, and saves.
    void MoveToFront(TFavoritenBlatt* favourite);

    int Count() const { return FUserOrder.Count(); }
    TFavoritenBlatt* Items(int index) const { return FUserOrder.Items(index); }
    // The names with their favourites, in user order.
    void FillList(QList<TFavouriteEntry>& list) const;
    QStringList Names() const;
    // The favourite of that name, compared without regard to case.
    TFavoritenBlatt* FindByName(const QString& name) const;
    // The first favourite in user order whose sheet is the same format; none for no sheet.
    TFavoritenBlatt* FindBySheet(const TEtikettenBlatt* sheet) const;

    QString LastError;

private:
    friend class TFavoritenBlatt;
    void NameChanged();
    void Append(std::unique_ptr<TFavoritenBlatt> favourite);

    TEtikettenPool& FCatalogue;
    QCollator FCollator;
    TObjPool<TFavoritenBlatt> FUserOrder; // owning
    TObjPool<TFavoritenBlatt> FNameOrder; // sorted by name
    mutable TFavoritenBlatt FProbe;       // for look-ups by name
    bool FReadOnly = false;
    QString FFolder;
};

// The program's favourites, bound to the program's catalogue.
TFavoritenPool& FavoritenPool();
