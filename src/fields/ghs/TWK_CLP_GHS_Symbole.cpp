#include "fields/ghs/TWK_CLP_GHS_Symbole.h"

#include "controls/MyImgList.h"
#include "drawing/GPImages.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImage.h"

#include <QtGlobal>

// The pictures are compiled into the core library; a static library's resources need
// registering by hand.
static void InitPictureResources()
{
    Q_INIT_RESOURCE(ghs);
}

namespace {

struct TSymbolEntry {
    int Id;
    const char* Resource;
    const char* Caption;
};

// clang-format off
const TSymbolEntry SymbolTable[] = {
    {1, "GHS01", "GHS01: z.B. Explosive Stoffe"},
    {2, "GHS02", "GHS02: z.B. Entzündbare Gase"},
    {3, "GHS03", "GHS03: z.B. Oxidierende Stoffe"},
    {4, "GHS04", "GHS04: Gase unter Druck"},
    {5, "GHS05", "GHS05: z.B. Ätzwirkung"},
    {6, "GHS06", "GHS06: Akute Toxizität"},
    {7, "GHS07", "GHS07: Achtung"},
    {8, "GHS08", "GHS08: Gesundheitsgefahr"},
    {9, "GHS09", "GHS09: Gefahr für die Umwelt"},
    {1110, "DIV11b", "Gefahrgutklasse 1.1"},
    {1120, "DIV12b", "Gefahrgutklasse 1.2"},
    {1130, "DIV13b", "Gefahrgutklasse 1.3"},
    {1140, "DIV14b", "Gefahrgutklasse 1.4"},
    {1150, "DIV15b", "Gefahrgutklasse 1.5"},
    {1160, "DIV16b", "Gefahrgutklasse 1.6"},
    {1210, "DIV21b", "Gefahrgutklasse 2.1"},
    {1211, "DIV21w", "Gefahrgutklasse 2.1"},
    {1220, "DIV22b", "Gefahrgutklasse 2.2"},
    {1221, "DIV22w", "Gefahrgutklasse 2.2"},
    {1230, "DIV23b", "Gefahrgutklasse 2.3"},
    {1300, "DIV30b", "Gefahrgutklasse 3"},
    {1301, "DIV30w", "Gefahrgutklasse 3"},
    {1410, "DIV41b", "Gefahrgutklasse 4.1"},
    {1420, "DIV42b", "Gefahrgutklasse 4.2"},
    {1430, "DIV43b", "Gefahrgutklasse 4.3"},
    {1431, "DIV43w", "Gefahrgutklasse 4.3"},
    {1510, "DIV51b", "Gefahrgutklasse 5.1"},
    {1520, "DIV52b", "Gefahrgutklasse 5.2"},
    {1521, "DIV52w", "Gefahrgutklasse 5.2"},
    {1610, "DIV61b", "Gefahrgutklasse 6.1"},
    {1800, "DIV80b", "Gefahrgutklasse 8"},
};
// clang-format on

} // namespace

int CompareGHSSymbols(const TGHSSymbol* a, const TGHSSymbol* b)
{
    return a->Id < b->Id ? -1 : (a->Id > b->Id ? 1 : 0);
}

TGHSSymbol::TGHSSymbol(int id, const QString& resourceName, const QString& caption)
    : Id(id), Caption(caption), IsTransport(id >= 1000)
{
    if (resourceName.isEmpty())
        return;
    FImage = ImageFromResource(resourceName, QStringLiteral("RT_RCDATA"));
    if (!FImage || FImage->GetLastStatus() != TStatus::Ok || FImage->GetWidth() == 0)
        throw EResNotFound(resourceName);
}

TGHSSymbol::~TGHSSymbol() = default;

void TGHSSymbol::Draw(TGPGraphics& graphics, const TGPRectF& rect) const
{
    if (FImage)
        graphics.DrawImage(FImage.get(), rect);
}

TGHSSymbole::TGHSSymbole()
    : FPool(&CompareGHSSymbols, true, [](const TGHSSymbol* s, QString& name) { name = s->Caption; }),
      FKey(std::make_unique<TGHSSymbol>(0, QString(), QString()))
{
    InitPictureResources();
    Fill();
}

TGHSSymbole::~TGHSSymbole() = default;

void TGHSSymbole::Fill()
{
    for (const TSymbolEntry& entry : SymbolTable)
        FPool.Add(new TGHSSymbol(entry.Id, QString::fromLatin1(entry.Resource), QString::fromUtf8(entry.Caption)));
}

TGHSSymbol* TGHSSymbole::FindById(int id) const
{
    FKey->Id = id;
    return FPool.Find(FKey.get());
}

TGHSSymbole& GHSCatalogue()
{
    static TGHSSymbole catalogue;
    return catalogue;
}
