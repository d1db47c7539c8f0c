#pragma once
// The pictogram catalogue of the GHS/CLP hazard blocks: the nine GHS hazard pictograms (ids 1 to
// 9) and 22 dangerous-goods transport labels (ids 1000 + 100 x class + 10 x division, plus 1 for
// the second drawing of a class: the labels with a white symbol). Hazard blocks store only ids
// and look each one up here; the painter draws the catalogue's pictures; the GHS dialog lists
// the entries of one kind with their captions and pictures.
//
// The catalogue is made once, on first use (before the first hazard block is read), and kept
// for the run; its entries never change. Each picture is the program's own SVG drawing of the
// resource name (resources/ghs/), decoded once when its entry is made and drawn as vectors; its
// 720-pixel picture for thumbnails is painted when first asked for. A missing picture resource
// raises EResNotFound.
#include "base/ObjPool.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <memory>

class TGPGraphics;
class TGPImage;

class TGHSSymbol {
public:
    // Loads the picture when a resource name is given (none for a search key).
    TGHSSymbol(int id, const QString& resourceName, const QString& caption);
    ~TGHSSymbol();
    TGHSSymbol(const TGHSSymbol&) = delete;
    TGHSSymbol& operator=(const TGHSSymbol&) = delete;

    // The picture stretched into the rectangle (callers pass squares).
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) const;
    const TGPImage* Image() const { return FImage.get(); }

    int Id = 0;
    QString Caption;
    bool IsTransport = false; // Id >= 1000

private:
    std::unique_ptr<TGPImage> FImage;
};

// Compares by id (for the pools of the catalogue and of the hazard blocks).
int CompareGHSSymbols(const TGHSSymbol* a, const TGHSSymbol* b);

class TGHSSymbole {
public:
    TGHSSymbole();
    ~TGHSSymbole();
    TGHSSymbole(const TGHSSymbole&) = delete;
    TGHSSymbole& operator=(const TGHSSymbole&) = delete;

    int Count() const { return FPool.Count(); }
    // The entry at an index in id order (GHS pictograms first, then transport labels).
    TGHSSymbol* GetItem(int index) const { return FPool.Items(index); }
    // The entry with the id, or none.
    TGHSSymbol* FindById(int id) const;

private:
    void Fill();

    TObjPool<TGHSSymbol> FPool;
    std::unique_ptr<TGHSSymbol> FKey;
};

// The catalogue, made on first use.
TGHSSymbole& GHSCatalogue();
