// Favourite label sheets: the file, binding to the catalogue, names and order.
#include "PixelHelpers.h"
#include "document/FavoritenPool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/TypedStream.h"

#include "TestSupport.h"

namespace {

// Only the label size is set, in tenths of a millimetre; the rest stays as in a new sheet. Two
// calls with the same size give sheets of equal format but different identity, which the binding
// tests rely on.
std::unique_ptr<TEtikettenBlatt> SheetOf(float width, float height)
{
    auto s = std::make_unique<TEtikettenBlatt>();
    s->Etikett1->Breite = width;
    s->Etikett1->Hoehe = height;
    return s;
}

// The header holds two versions, one for the favourites file and one for the sheet records in it.
// Both arguments change only these numbers, not the layout. In each record the name stands between
// the True and the sheet.
QByteArray FavouritesBytes(int fileVersion, int recordVersion,
                           const std::vector<std::pair<QString, const TEtikettenBlatt*>>& favourites)
{
    TWriter w;
    w.WriteString(u"@@ZBKFAV@@");
    w.WriteInteger(fileVersion);
    w.WriteInteger(recordVersion);
    for (const auto& [name, sheet] : favourites) {
        w.WriteBoolean(true);
        w.WriteString(name);
        sheet->WriteToWriter(w);
    }
    w.WriteBoolean(false);
    return w.TakeData();
}

// The catalogue owns the sheets; the two pointers only refer to them, as the favourites do. The
// favourites pools are locals of the tests and so are gone before the catalogue is destroyed.
class FavouritesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TEtikettenPool catalogue;
    TEtikettenBlatt* a4 = nullptr;
    TEtikettenBlatt* small = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        catalogue.SetFolder(dir.path());
        // No such file is ever written, so nothing can be installed and the catalogue starts with
        // just the two sheets below.
        catalogue.SetShippedStandardFile(dir.filePath("keine.zbk"));
        a4 = catalogue.AddSheet(SheetOf(1050, 410), OriginStandard, false);
        small = catalogue.AddSheet(SheetOf(380, 212), OriginStandard, false);
    }
    // The version of the sheet format is a global that outlives the fixture, so it is put back for
    // the next test.
    void TearDown() override { SheetFormatVersion = CurrentSheetFormatVersion; }
    QString FavFile() const { return dir.filePath("FavEtiketten.zbk"); }
    void Write(const QByteArray& bytes)
    {
        QFile f(FavFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(FavouritesTest, AddSaveAndLoad)
{
    TFavoritenPool favs(catalogue);
    EXPECT_TRUE(favs.Load()) << "no file: no favourites, no error";
    favs.Add(std::make_unique<TFavoritenBlatt>("Adressen", a4));
    favs.Add(std::make_unique<TFavoritenBlatt>("Kleine", small));
    EXPECT_EQ(favs.Names(), QStringList({"Kleine", "Adressen"})) << "the newest first";
    // Each Add puts the favourite in front and saves at once, so the file already has the final
    // order without a Save call.
    EXPECT_EQ(ReadAll(FavFile()), FavouritesBytes(1, 4, {{"Kleine", small}, {"Adressen", a4}}));
    // The first 16 bytes are the whole header: 12 for the signature and two each for the versions
    // 1 and 4.
    EXPECT_EQ(ReadAll(FavFile()).left(16).toHex(' '), QByteArray("06 0a 40 40 5a 42 4b 46 41 56 40 40 02 01 02 04"));

    TFavoritenPool again(catalogue);
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.Items(0)->Name, "Kleine");
    // The file holds complete sheets, but Load looks for an equal one in the catalogue and points
    // to that. The comparison is by pointer, and the unchanged count of 2 confirms that no copies
    // were added.
    EXPECT_EQ(again.Items(0)->Blatt, small) << "bound to the catalogue's sheet";
    EXPECT_EQ(again.Items(1)->Blatt, a4);
    EXPECT_EQ(catalogue.Count(), 2);

    QList<TFavouriteEntry> entries;
    again.FillList(entries);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].Name, "Adressen");
    EXPECT_EQ(entries[1].Favourite, again.Items(1));
}

TEST_F(FavouritesTest, MissingSheetComesBackIntoTheUserCatalogue)
{
    const auto lost = SheetOf(640, 338);
    // The first sheet is in the file but not in the catalogue, the second is in both, so one load
    // goes through both ways of binding.
    Write(FavouritesBytes(1, 4, {{"Verloren", lost.get()}, {"Adressen", a4}}));
    TFavoritenPool favs(catalogue);
    ASSERT_TRUE(favs.Load());
    ASSERT_EQ(favs.Count(), 2);
    // The catalogue has its own object of this format, read from the file; the test's sheet only
    // serves to find it. As a user sheet it cannot end up in the standard catalogue.
    TEtikettenBlatt* back = catalogue.Find(*lost);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Herkunft, OriginUser);
    EXPECT_EQ(favs.Items(0)->Blatt, back);
    // The user catalogue file was written with it.
    TEtikettenPool reread;
    reread.SetFolder(dir.path());
    ASSERT_TRUE(reread.LoadUserSheets());
    // Only the user file is read here, so the two standard sheets from SetUp do not count and the
    // restored one stands alone.
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_TRUE(reread.Items(0)->SameFormat(*lost));
}

TEST_F(FavouritesTest, NamesIgnoreCaseAndOrderFollowsUse)
{
    TFavoritenPool favs(catalogue);
    favs.Add(std::make_unique<TFavoritenBlatt>("Ordner", small));
    favs.Add(std::make_unique<TFavoritenBlatt>("Büro-Adressen", a4));
    favs.Add(std::make_unique<TFavoritenBlatt>("ablage", small));
    // As the newest comes first, the order is ablage, Büro-Adressen, Ordner, with the office at
    // index 1. Ignoring case has to work for the umlaut too, and the whole name must match, not
    // just its beginning.
    EXPECT_EQ(favs.FindByName("BÜRO-ADRESSEN"), favs.Items(1));
    EXPECT_EQ(favs.FindByName("ABLAGE")->Name, "ablage");
    EXPECT_EQ(favs.FindByName("Büro"), nullptr);

    // Renaming keeps the favourite findable under its new name only, and saves.
    TFavoritenBlatt* office = favs.FindByName("büro-adressen");
    // The new name is set on the favourite itself, yet the pool's search by name and the file
    // follow without a further call.
    office->SetName("Zentrale");
    EXPECT_EQ(favs.FindByName("zentrale"), office);
    EXPECT_EQ(favs.FindByName("Büro-Adressen"), nullptr);
    EXPECT_EQ(favs.FindByName("ordner")->Name, "Ordner");
    EXPECT_TRUE(ReadAll(FavFile()).contains("Zentrale"));

    // Using a favourite moves it to the top; FindBySheet gives the first in that order.
    EXPECT_EQ(favs.FindBySheet(small)->Name, "ablage");
    // Both Ordner and ablage use the small sheet, so moving one of them forward changes the answer
    // of FindBySheet.
    favs.MoveToFront(favs.FindByName("Ordner"));
    EXPECT_EQ(favs.Names(), QStringList({"Ordner", "ablage", "Zentrale"}));
    EXPECT_EQ(favs.FindBySheet(small)->Name, "Ordner");
    EXPECT_EQ(favs.FindBySheet(nullptr), nullptr);
    const auto same = SheetOf(1050, 410);
    EXPECT_EQ(favs.FindBySheet(same.get()), office) << "the same format, another object";

    favs.Remove(office);
    EXPECT_EQ(favs.Count(), 2);
    EXPECT_EQ(favs.FindByName("Zentrale"), nullptr);
    // A new pool reads what is on disk: the move and the removal were saved without an explicit
    // call.
    TFavoritenPool again(catalogue);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Names(), QStringList({"Ordner", "ablage"}));
}

TEST_F(FavouritesTest, CodesMessagesAndReadOnlyFile)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
        QString message;
        int read;
    };
    const QByteArray good = FavouritesBytes(1, 4, {{"Eins", a4}, {"Zwei", small}});
    const QString readError = QString::fromUtf8("Lesefehler!\rEs könnte sein, dass die Datei beschädigt ist.");
    // Dropping 12 bytes removes the signature, and four bytes that begin a catalogue file take its
    // place. Code 3 arises from either version, with its own limit in the message: 1 for the file,
    // 4 for the records. Thirty bytes less cut into the second favourite, so one is left.
    const Case cases[] = {
        {"good", good, 0, QString(), 2},
        {"catalogue signature", QByteArray::fromHex("06074040") + good.mid(12), 2,
         QString::fromUtf8("Datei ist keine Etiketten-Layout-Datei"), 0},
        {"file version 2", FavouritesBytes(2, 4, {{"Eins", a4}}), 3,
         QString::fromUtf8("Datei hat eine Versions-Nummer von 2,\rdieses Programm kann aber nur Datei bis zur "
                           "Version 1 verarbeiten."),
         0},
        {"record version 5", FavouritesBytes(1, 5, {{"Eins", a4}}), 3,
         QString::fromUtf8("Datei hat eine Versions-Nummer von 5,\rdieses Programm kann aber nur Datei bis zur "
                           "Version 4 verarbeiten."),
         0},
        {"cut short", good.left(good.size() - 30), 4, readError, 1},
        {"header only", good.left(3), 4, readError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        TFavoritenPool favs(catalogue);
        EXPECT_EQ(favs.Load(), c.code == 0);
        EXPECT_EQ(favs.Count(), c.read) << "favourites read before a failure stay";
        // The good file must leave the round here: its pool is not read-only, so the Add below
        // would rewrite it and the comparison of bytes would fail.
        if (c.code == 0)
            continue;
        EXPECT_TRUE(favs.LastError.startsWith(c.message)) << favs.LastError.toStdString();
        EXPECT_TRUE(favs.ReadOnly());
        // A damaged or newer file is kept as it is.
        favs.Add(std::make_unique<TFavoritenBlatt>("Neu", a4));
        // Add neither throws nor writes on a read-only pool; the new favourite exists in memory
        // only.
        EXPECT_EQ(ReadAll(FavFile()), c.bytes);

        // Load gives just true or false, so the exact code is taken from ReadFile, with the same
        // bytes in a buffer and a pool of its own.
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        TFavoritenPool direct(catalogue);
        EXPECT_EQ(direct.ReadFile(buffer), c.code);
    }
}
