// The layout sheet dialog's choice of the label sheet: the value lists and their keys, the pages
// it opens on, favourites, new and changed formats, the question about the second label kind,
// and the apply step.
#include "editor/sheets/TWK_LayoutBlattDlg.h"

#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/MyButtonControls.h"
#include "editor/sheets/EtikettenLayoutDlg.h"
#include "editor/sheets/SheetPreview.h"
#include "document/DocumentState.h"
#include "document/FavoritenPool.h"
#include "document/LayoutDokument.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FieldKinds.h"

#include "DocumentFakes.h"
#include "SheetDlgTestSupport.h"
#include "TestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace SheetDlgTest;

namespace {

class SheetChoice : public CatalogueDialogTest {
protected:
    // A catalogue sheet; lengths in tenths of a millimetre.
    TEtikettenBlatt* Add(int shape, float w, float h, int cols, int rows, float left, float top, float gapX, float gapY,
                         std::int8_t paper = paA4, std::uint8_t origin = OriginUser,
                         const std::function<void(TEtikettenInfo&)>& adjust = nullptr)
    {
        auto s = Sheet(shape, w, h, cols, rows, left, top, gapX, gapY);
        s->PapierArt = paper;
        if (adjust)
            adjust(*s->Etikett1);
        return catalogue.AddSheet(std::move(s), origin, false);
    }
    TFavoritenBlatt* Favourite(const QString& name, TEtikettenBlatt* sheet)
    {
        favourites.Add(std::make_unique<TFavoritenBlatt>(name, sheet));
        return favourites.Items(0);
    }
    std::unique_ptr<TDlgLayoutBlatt> Open(TLayoutDokument& doc, bool isNew, bool maintenance = false)
    {
        return std::make_unique<TDlgLayoutBlatt>(doc, isNew, catalogue, favourites, maintenance);
    }
    static void Pick(QWidget* d, const char* list, const QString& text)
    {
        auto* box = Child<TMyComboBox>(d, list);
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << list << " offers " << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    static QStringList Entries(QWidget* d, const char* list)
    {
        auto* box = Child<TMyComboBox>(d, list);
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    static QString Shown(QWidget* d, const char* list) { return Child<TMyComboBox>(d, list)->currentText(); }
    static QString Info(QWidget* d, const char* name) { return Child<TInfoLabel>(d, name)->Caption(); }
};

} // namespace

TEST_F(SheetChoice, ChosenKeysBecomeFilterValues)
{
    Add(efRechteck, 635, 381, 3, 7, 72, 151.5f, 25, 0);
    Add(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0);
    DocFakes::TestDocument D;
    auto d = Open(D.Doc, true);
    const TEtikettenInfo& f = *d->Filter().Etikett1;
    struct Case {
        const char* list;
        QString entry;
        std::function<void()> check;
    } cases[] = {
        {"CBBreite", "63,50", [&] { EXPECT_EQ(f.Breite, 635); }},
        {"CBBreite", "", [&] { EXPECT_EQ(f.Breite, 0); }},
        {"CBSpaRei", "3 / 7",
         [&] {
             EXPECT_EQ(f.Spalten, 3);
             EXPECT_EQ(f.Reihen, 7);
         }},
        {"CBSpaRei", "",
         [&] {
             EXPECT_EQ(f.Spalten, 0);
             EXPECT_EQ(f.Reihen, 0);
         }},
        {"CBAbstaende", "2,50 / 0,00",
         [&] {
             EXPECT_EQ(f.SpAbst, 25);
             EXPECT_EQ(f.ReiAbst, 0);
         }},
        {"CBAbstaende", "",
         [&] {
             EXPECT_LT(f.SpAbst, 0);
             EXPECT_LT(f.ReiAbst, 0);
         }},
        {"CBRaender", "7,20 / 15,15",
         [&] {
             EXPECT_EQ(f.RandLinks, 72);
             EXPECT_EQ(f.RandOben, 151.5f);
         }},
        {"CBRaender", "",
         [&] {
             EXPECT_LT(f.RandLinks, 0);
             EXPECT_LT(f.RandOben, 0);
         }},
        {"CBHoehe", "37,00", [&] { EXPECT_EQ(f.Hoehe, 370); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.entry.toStdString());
        Pick(d.get(), c.list, c.entry);
        c.check();
    }
    // Height 37 alone designates the second sheet.
    ASSERT_NE(d->ChosenSheet(), nullptr);
    EXPECT_EQ(d->ChosenSheet()->Etikett1->Breite, 700);
    EXPECT_TRUE(Child<TImgButton>(d.get(), "BtnUebernehmen")->isEnabled());
    EXPECT_EQ(Info(d.get(), "LInfoBreite"), "70,0 mm");
    EXPECT_EQ(Info(d.get(), "LInfoReihen"), "8");
    EXPECT_EQ(d->Preview()->UserWidth(), 210);
}

TEST_F(SheetChoice, StaggerCircleAndFingerHoleKeys)
{
    auto circle = [](float d) { return [d](TEtikettenInfo& k) { k.InnenKreis = d; }; };
    auto hole = [](float h) { return [h](TEtikettenInfo& k) { k.GriffLoch = h; }; };
    TEtikettenBlatt* cd = Add(efCD, 1170, 1170, 1, 2, 465, 210, 0, 150, paA4, OriginUser, circle(410));
    Add(efCD, 1170, 1170, 1, 2, 465, 210, 0, 150, paA4, OriginUser, circle(175));
    TEtikettenBlatt* round = Add(efRund, 400, 400, 4, 6, 50, 100, 100, 50, paA4, OriginUser, [](TEtikettenInfo& k) {
        k.Versatz = vaSpalten;
        k.VersRandL = 405;
        k.VersRandO = 122.5f;
    });
    TEtikettenBlatt* spine = Add(efOrdnerruecken, 385, 1920, 5, 1, 115, 525, 0, 0, paA4, OriginUser, hole(600));
    Add(efOrdnerruecken, 385, 1920, 5, 1, 115, 525, 0, 0, paA4, OriginUser, hole(450));
    ASSERT_EQ(catalogue.Count(), 5);
    DocFakes::TestDocument D;
    auto d = Open(D.Doc, true);
    const TEtikettenInfo& f = *d->Filter().Etikett1;

    Pick(d.get(), "CBEtikettenTyp", ShapeLongName(efCD));
    EXPECT_EQ(Entries(d.get(), "CBInnenKreis"), QStringList({"", "17,50", "41,00"}));
    Pick(d.get(), "CBInnenKreis", "41,00");
    EXPECT_EQ(f.InnenKreis, 410);
    EXPECT_EQ(d->ChosenSheet(), cd);

    Pick(d.get(), "CBEtikettenTyp", ShapeLongName(efRund));
    Pick(d.get(), "CBVersatz", "Jede 2. Spalte ist versetzt");
    EXPECT_TRUE(Child<QWidget>(d.get(), "CBVersRandL")->isEnabled());
    Pick(d.get(), "CBVersRandL", "40,50");
    EXPECT_EQ(f.VersRandL, 405);
    Pick(d.get(), "CBVersRandO", "12,25");
    EXPECT_EQ(f.VersRandO, 122.5f);
    Pick(d.get(), "CBVersRandO", "");
    EXPECT_LE(f.VersRandO, FilterAnyStagger);
    EXPECT_EQ(d->ChosenSheet(), round);

    // Shape 7 with the finger hole "any" lists the other values of every folder spine.
    Pick(d.get(), "CBEtikettenTyp", ShapeLongName(efOrdnerruecken));
    EXPECT_EQ(Entries(d.get(), "CBGriffloch"), QStringList({"", "45,00", "60,00"}));
    EXPECT_EQ(Shown(d.get(), "CBBreite"), "38,50") << "the only width is shown";
    EXPECT_EQ(d->ChosenSheet(), nullptr) << "two spines differ in the finger hole alone";
    Pick(d.get(), "CBGriffloch", "60,00");
    EXPECT_EQ(f.GriffLoch, 600);
    EXPECT_EQ(d->ChosenSheet(), spine);
}

TEST_F(SheetChoice, OnlyValueIsShownWithoutNarrowing)
{
    Add(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0);
    Add(efRechteck, 700, 423, 3, 7, 0, 0, 0, 0);
    Add(efRechteck, 700, 423, 3, 7, 0, 0, 0, 0, paA5);
    DocFakes::TestDocument D;
    auto d = Open(D.Doc, true);
    EXPECT_EQ(Entries(d.get(), "CBBreite"), QStringList({"", "70,00"}));
    EXPECT_EQ(Shown(d.get(), "CBBreite"), "70,00");
    EXPECT_EQ(d->Filter().Etikett1->Breite, 0) << "the filter keeps any";
    EXPECT_EQ(Shown(d.get(), "CBHoehe"), "");
    EXPECT_EQ(d->ChosenSheet(), nullptr);
    EXPECT_FALSE(Child<TImgButton>(d.get(), "BtnUebernehmen")->isEnabled());
    EXPECT_EQ(d->Preview()->UserWidth(), 297);
    EXPECT_EQ(d->Preview()->UserHeight(), 297);
    EXPECT_EQ(Info(d.get(), "LInfoArt"), "");
    Pick(d.get(), "CBHoehe", "42,30");
    ASSERT_NE(d->ChosenSheet(), nullptr);
    EXPECT_EQ(d->ChosenSheet()->PapierArt, paA4);
    EXPECT_EQ(Shown(d.get(), "CBSpaRei"), "3 / 7");
    // The paper narrows too.
    Child<TMyRadioButton>(d.get(), "RBA5")->click();
    EXPECT_EQ(d->Filter().PapierArt, paA5);
    EXPECT_EQ(d->ChosenSheet()->PapierArt, paA5);
}

TEST_F(SheetChoice, OpensOnTheLayoutsSheet)
{
    TEtikettenBlatt* a = Add(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0);
    TEtikettenBlatt* b = Add(efRechteck, 635, 381, 3, 7, 72, 151.5f, 25, 0);
    Add(efRechteck, 635, 381, 3, 7, 72, 151.5f, 25, 25);
    TEtikettenBlatt* roll = Add(efRechteck, 890, 360, 1, 1, 50, 20, 0, 40, paEndlos);
    roll->BlattBreite = 990;
    roll->BlattHoehe = 400;
    Favourite("Adressen", a);
    struct Case {
        TEtikettenBlatt* format;
        const char* page;
        QString favourite;
    } cases[] = {{a, "Favoriten", "Adressen"}, {b, "Auswahl", ""}, {roll, "Auswahl", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format->GetDescription().toStdString());
        DocFakes::TestDocument D;
        D.Doc.Sheet().SetFormat(c.format);
        auto d = Open(D.Doc, false);
        EXPECT_EQ(d->ChosenSheet(), c.format);
        EXPECT_EQ(Child<QTabWidget>(d.get(), "PCAuswahl")->currentWidget()->objectName(), c.page);
        auto* list = Child<QListWidget>(d.get(), "LBFavoriten");
        EXPECT_EQ(list->currentItem() ? list->currentItem()->text() : QString(), c.favourite);
        EXPECT_TRUE(Child<TImgButton>(d.get(), "BtnUebernehmen")->isEnabled());
        // A gap of 0 is a value: its entry is shown (the empty entry would mean any).
        EXPECT_EQ(Shown(d.get(), "CBAbstaende"),
                  c.format == b ? "2,50 / 0,00" : QString(c.format == a ? "0,00 / 0,00" : "0,00 / 4,00"));
    }
    // Continuous paper opens with "Endlos", without free sizes and orientation.
    DocFakes::TestDocument D;
    D.Doc.Sheet().SetFormat(roll);
    auto d = Open(D.Doc, false);
    EXPECT_TRUE(Child<TMyRadioButton>(d.get(), "RBEndlos")->Checked());
    EXPECT_FALSE(Child<QWidget>(d.get(), "CBFormatFrei")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(d.get(), "CBAusrichtung")->isEnabled());
    EXPECT_EQ(d->Preview()->UserWidth(), 99);
    EXPECT_EQ(d->Preview()->UserHeight(), 297);

    // Two sheets with the same first label kind and different second ones (one changed into
    // the other's first kind): the selection cannot tell them apart, the layout's own sheet is
    // chosen all the same.
    TEtikettenBlatt* twoA = Add(efRechteck2, 700, 370, 3, 2, 0, 50, 0, 0);
    TEtikettenBlatt* twoB = Add(efRechteck2, 700, 371, 3, 2, 0, 50, 0, 0);
    ASSERT_NE(twoA, twoB);
    twoB->Etikett1->Hoehe = 370;
    twoB->Etikett2->Hoehe = 500;
    catalogue.SheetChanged();
    for (TEtikettenBlatt* own : {twoA, twoB}) {
        DocFakes::TestDocument W;
        W.Doc.Sheet().SetFormat(own);
        auto dw = Open(W.Doc, false);
        EXPECT_EQ(dw->ChosenSheet(), own);
        EXPECT_TRUE(Child<TImgButton>(dw.get(), "BtnUebernehmen")->isEnabled());
    }

    // A new layout without a choice: the selection when there are no favourites.
    favourites.Remove(favourites.Items(0));
    DocFakes::TestDocument N;
    auto n = Open(N.Doc, true);
    EXPECT_EQ(Child<QTabWidget>(n.get(), "PCAuswahl")->currentWidget()->objectName(), "Auswahl");
    EXPECT_TRUE(Child<TMyRadioButton>(n.get(), "RBA4")->Checked());
    EXPECT_FALSE(Child<QWidget>(n.get(), "RBFrei")->isEnabled()) << "no free sizes in the catalogue";
}

TEST_F(SheetChoice, FavouritesChooseRenameAndRemove)
{
    TEtikettenBlatt* a = Add(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0);
    TEtikettenBlatt* b = Add(efAbgerundet, 635, 381, 3, 7, 72, 151.5f, 25, 0);
    Favourite("Ordner", b);
    Favourite("Adressen", a);
    DocFakes::TestDocument D;
    auto d = Open(D.Doc, true);
    auto* list = Child<QListWidget>(d.get(), "LBFavoriten");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(Child<QTabWidget>(d.get(), "PCAuswahl")->currentWidget()->objectName(), "Favoriten");
    d->FavouriteClicked(1);
    EXPECT_EQ(d->ChosenFavourite()->Name, "Ordner");
    EXPECT_EQ(d->ChosenSheet(), b);
    EXPECT_EQ(d->Filter().Form, efAbgerundet);
    EXPECT_EQ(Shown(d.get(), "CBEtikettenTyp"), ShapeLongName(efAbgerundet));
    EXPECT_EQ(Info(d.get(), "LInfoArt"), b->GetShapeName());

    // A right click on an empty spot chooses nothing; the menu's entries are then disabled.
    auto* menu = Child<QMenu>(d.get(), "PMFavoriten");
    d->FavouriteRightClicked(-1);
    EXPECT_EQ(d->ChosenFavourite(), nullptr);
    for (QAction* action : menu->actions())
        EXPECT_TRUE(action->isSeparator() || !action->isEnabled());
    d->FavouriteRightClicked(0);
    EXPECT_EQ(d->ChosenFavourite()->Name, "Adressen");
    for (QAction* action : menu->actions())
        EXPECT_TRUE(action->isSeparator() || action->isEnabled());

    // Renaming: a taken name asks for another, an empty one asks again, a free one is taken.
    auto type = [](const QString& text) {
        return [text](QDialog& w) {
            w.findChild<QLineEdit*>("Edit")->setText(text);
            w.done(mrOk);
        };
    };
    {
        Script script;
        script.Then(type(" ordner ")).Answer(mrOk).Then(type("  ")).Then([](QDialog& w) {
            EXPECT_EQ(w.findChild<QLineEdit*>("Edit")->text(), "  ") << "asked again with the text typed";
            w.findChild<QLineEdit*>("Edit")->setText(" Versand ");
            w.done(mrOk);
        });
        d->RenameFavourite();
        EXPECT_EQ(script.Titles,
                  QStringList({"Favorit umbenennen:", "Zu Favoriten hinzufügen ...",
                               "Favorit umbenennen:", "Favorit umbenennen:"}));
        EXPECT_TRUE(
            script.Texts[0].startsWith("Ein Etiketten-Favorit mit dem Namen\n\"ordner\"\ngibt es bereits!\n\nGeben Sie "
                                       "bitte einen anderen Namen an."))
            << script.Texts[0].toStdString();
    }
    EXPECT_EQ(favourites.Names(), QStringList({"Versand", "Ordner"}));
    EXPECT_TRUE(QFile::exists(dir.filePath(FavouritesFile)));
    EXPECT_EQ(list->item(0)->text(), "Versand");
    {
        // Cancel on the taken name ends without a change.
        Script script;
        script.Then(type("Ordner")).Answer(mrCancel);
        d->RenameFavourite();
    }
    EXPECT_EQ(favourites.Names(), QStringList({"Versand", "Ordner"}));

    // Removing asks first; No keeps the favourite.
    {
        Script script;
        script.Answer(mrNo).Answer(mrYes);
        d->RemoveFavourite();
        EXPECT_EQ(favourites.Count(), 2);
        d->RemoveFavourite();
        EXPECT_EQ(script.Titles, QStringList({"Favorit entfernen?", "Favorit entfernen?"}));
        EXPECT_TRUE(script.Texts[0].startsWith(
            "Soll das Favoriten-Etikett \"Versand\"\nwirklich aus der Liste der Favoriten entfernt werden`?"))
            << script.Texts[0].toStdString();
    }
    EXPECT_EQ(favourites.Names(), QStringList({"Ordner"}));
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(d->ChosenFavourite(), nullptr);
    EXPECT_EQ(d->ChosenSheet(), a) << "the sheet stays chosen";
}

TEST_F(SheetChoice, StandardSheetsAreLockedAndTheirCopiesAreUserSheets)
{
    TEtikettenBlatt* standard = Add(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0, paA4, OriginStandard);
    for (bool maintenance : {false, true}) {
        SCOPED_TRACE(maintenance);
        DocFakes::TestDocument D;
        D.Doc.Sheet().SetFormat(standard);
        auto d = Open(D.Doc, false, maintenance);
        EXPECT_EQ(Child<TImgButton>(d.get(), "BtnAendern")->isEnabled(), maintenance);
        EXPECT_EQ(Child<QTabWidget>(d.get(), "PCAuswahl")->isTabVisible(2), maintenance) << "the list of all sheets";
        Script script;
        script.Answer(mrYes); // start from the sheet shown
        script.Then([&](QDialog& w) {
            auto& editor = static_cast<TDlgEtikettenLayout&>(w);
            EXPECT_EQ(editor.windowTitle(), "Etikettenblatt-Layout definieren:");
            Enter(Child<TFloatInput>(&editor, "FIBreite1"), maintenance ? 67 : 66);
            Child<TImgButton>(&editor, "BtnUebernehmen")->click();
        });
        d->NewLayout();
        EXPECT_EQ(script.Titles.first(), "Neues Layout ...");
        ASSERT_NE(d->ChosenSheet(), nullptr);
        ASSERT_NE(d->ChosenSheet(), standard);
        EXPECT_EQ(d->ChosenSheet()->Etikett1->Breite, maintenance ? 670 : 660);
        EXPECT_EQ(d->ChosenSheet()->Etikett1->Reihen, 8) << "a copy of the sheet shown";
        EXPECT_EQ(d->ChosenSheet()->Herkunft, maintenance ? OriginStandard : OriginUser);
        EXPECT_TRUE(QFile::exists(dir.filePath(maintenance ? StdSheetFile : UserSheetFile)));
        EXPECT_EQ(catalogue.Find(*d->ChosenSheet()), d->ChosenSheet());
    }
    EXPECT_EQ(catalogue.Count(), 3);
}

TEST_F(SheetChoice, ChangedSheetIsSavedInPlace)
{
    TEtikettenBlatt* own = Add(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0);
    DocFakes::TestDocument D;
    D.Doc.Sheet().SetFormat(own);
    auto d = Open(D.Doc, false);
    Script script;
    script.Then([](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "Etikettenblatt-Layout ändern:");
        Enter(Child<TIntInput>(&w, "IIReihen1"), 7);
        Child<TImgButton>(&w, "BtnUebernehmen")->click();
    });
    d->ChangeLayout();
    EXPECT_EQ(own->Etikett1->Reihen, 7);
    EXPECT_EQ(&D.Doc.Sheet().Format(), own) << "the layout's format changes with it";
    EXPECT_EQ(d->ChosenSheet(), own);
    EXPECT_EQ(Shown(d.get(), "CBSpaRei"), "3 / 7");
    // The user catalogue holds the changed sheet.
    TEtikettenPool reread;
    reread.SetFolder(dir.path());
    EXPECT_TRUE(reread.LoadUserSheets());
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_EQ(reread.Items(0)->Etikett1->Reihen, 7);
}

TEST_F(SheetChoice, ApplyOffersTheNewSheetAsFavourite)
{
    TEtikettenBlatt* a = Add(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0);
    Favourite("Adressen", Add(efRechteck, 635, 381, 3, 7, 72, 151.5f, 25, 0));
    struct Case {
        const char* name;
        std::function<void(Script&)> answers;
        QStringList favouritesAfter;
    } cases[] = {
        {"No adds nothing", [](Script& s) { s.Answer(mrCancel); }, {"Adressen"}},
        {"a taken name, then Cancel, still applies",
         [](Script& s) {
             s.Then([](QDialog& w) {
                 w.findChild<QLineEdit*>("Edit")->setText("adressen");
                 w.done(mrOk);
             });
             s.Answer(mrCancel);
         },
         {"Adressen"}},
        {"a free name",
         [a](Script& s) {
             s.Then([a](QDialog& w) {
                 EXPECT_EQ(w.findChild<QLineEdit*>("Edit")->text(), a->GetDescription());
                 w.findChild<QLineEdit*>("Edit")->setText(" Lager ");
                 w.done(mrOk);
             });
         },
         {"Lager", "Adressen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFakes::TestDocument D;
        auto d = Open(D.Doc, true);
        bool formatChanged = false;
        bool applied = false;
        {
            Script script;
            script.Then([&](QDialog& w) {
                auto* dlg = static_cast<TDlgLayoutBlatt*>(&w);
                Pick(dlg, "CBHoehe", "37,00");
                EXPECT_EQ(dlg->ChosenSheet(), a);
                Child<TImgButton>(dlg, "BtnUebernehmen")->click();
            });
            c.answers(script);
            applied = d->Run(formatChanged);
        }
        EXPECT_TRUE(applied);
        EXPECT_EQ(&D.Doc.Sheet().Format(), a);
        EXPECT_TRUE(D.Doc.Modified());
        EXPECT_EQ(favourites.Names(), c.favouritesAfter);
        ASSERT_NE(D.Doc.Sheet().GetFirstBereich(), nullptr);
        EXPECT_EQ(D.Doc.Sheet().GetFirstBereich()->GetWidth(), 700) << "the areas follow the new format";
        if (favourites.Count() == 2)
            favourites.Remove(favourites.FindByName("Lager"));
    }
    // A chosen favourite moves to the front instead of being asked for.
    Favourite("Zweiter", a);
    favourites.MoveToFront(favourites.FindByName("Adressen"));
    DocFakes::TestDocument D;
    auto d = Open(D.Doc, true);
    Script script;
    script.Then([&](QDialog& w) {
        auto* dlg = static_cast<TDlgLayoutBlatt*>(&w);
        dlg->FavouriteClicked(1);
        EXPECT_EQ(dlg->ChosenFavourite()->Name, "Zweiter");
        Child<TImgButton>(dlg, "BtnUebernehmen")->click();
    });
    bool formatChanged = false;
    EXPECT_TRUE(d->Run(formatChanged));
    EXPECT_EQ(favourites.Items(0)->Name, "Zweiter");
}

TEST_F(SheetChoice, CancelLeavesTheSheet)
{
    TEtikettenBlatt* a = Add(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0);
    TEtikettenBlatt* b = Add(efRechteck, 635, 381, 3, 7, 72, 151.5f, 25, 0);
    DocFakes::TestDocument D;
    D.Doc.Sheet().SetFormat(a);
    D.Doc.Sheet().Copies = 3;
    const QByteArray before = D.Data();
    auto d = Open(D.Doc, false);
    Script script;
    script.Then([&](QDialog& w) {
        auto* dlg = static_cast<TDlgLayoutBlatt*>(&w);
        Child<TImgButton>(dlg, "BtnAuswahlLoeschen")->click();
        Pick(dlg, "CBHoehe", "38,10");
        EXPECT_EQ(dlg->ChosenSheet(), b);
        Enter(Child<TIntInput>(dlg, "IIAnzahl"), 9);
        Child<TImgButton>(dlg, "BtnVerwerfen")->click();
    });
    bool formatChanged = true;
    EXPECT_FALSE(d->Run(formatChanged));
    EXPECT_FALSE(formatChanged);
    EXPECT_EQ(D.Data(), before);
    EXPECT_FALSE(D.Doc.Modified());
}

TEST_F(SheetChoice, MaintenanceListAndTheInformationGroup)
{
    TEtikettenBlatt* standard = Add(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0, paA4, OriginStandard);
    TEtikettenBlatt* own = Add(efOval, 635, 381, 3, 7, 72, 151.5f, 25, 0);
    Favourite("Oval", own);
    DocFakes::TestDocument D;
    D.Doc.Sheet().SetFormat(own);
    auto d = Open(D.Doc, false, true);
    auto* pages = Child<QTabWidget>(d.get(), "PCAuswahl");
    auto* info = Child<QWidget>(d.get(), "GBInfos");
    EXPECT_EQ(info->parentWidget(), Child<QWidget>(d.get(), "Favoriten"));
    pages->setCurrentIndex(2);
    EXPECT_EQ(info->parentWidget(), Child<QWidget>(d.get(), "Liste")) << "the information follows the page";
    auto* all = Child<QListWidget>(d.get(), "LBAlle");
    ASSERT_EQ(all->count(), 2);
    QStringList texts;
    for (int i = 0; i < all->count(); ++i)
        texts << all->item(i)->text();
    EXPECT_TRUE(texts.contains("1:" + standard->GetDescription() + " (S)")) << texts.join('|').toStdString();
    const int row = texts.indexOf("1:" + standard->GetDescription() + " (S)");
    d->ListSheetClicked(row);
    EXPECT_EQ(d->ChosenSheet(), standard);
    EXPECT_EQ(d->ChosenFavourite(), nullptr);
    EXPECT_EQ(d->Filter().Form, efOval) << "the list leaves the selection";
    EXPECT_EQ(Info(d.get(), "LInfoArt"), standard->GetShapeName());
    EXPECT_TRUE(Child<TImgButton>(d.get(), "BtnAendern")->isEnabled()) << "maintenance changes standard sheets";
    pages->setCurrentIndex(1);
    EXPECT_FALSE(info->isVisibleTo(d.get()));

    // A double click on a favourite applies it.
    Script script;
    script.Then([](QDialog& w) {
        auto* list = Child<QListWidget>(&w, "LBFavoriten");
        emit list->itemDoubleClicked(list->item(0));
    });
    bool formatChanged = false;
    EXPECT_TRUE(d->Run(formatChanged));
    EXPECT_EQ(&D.Doc.Sheet().Format(), own);
    EXPECT_FALSE(formatChanged);
}

TEST_F(SheetChoice, EntryFunctionUsesTheProgramsCatalogue)
{
    DocFakes::TestDocument D; // the program's catalogue in a private folder
    auto sheet = Sheet(efRund, 400, 400, 4, 6, 50, 100, 100, 50);
    TEtikettenBlatt* round = EtikettenPool().AddSheet(std::move(sheet), OriginUser, false);
    Script script;
    script.Then([](QDialog& w) {
        EXPECT_FALSE(Child<QTabWidget>(&w, "PCAuswahl")->isTabVisible(2)) << "no maintenance setting";
        Pick(&w, "CBEtikettenTyp", ShapeLongName(efRund));
        Child<TImgButton>(&w, "BtnUebernehmen")->click();
    });
    script.Answer(mrCancel); // no favourite
    bool formatChanged = false;
    EXPECT_TRUE(ExecuteLayoutSheetDialog(D.Doc, true, formatChanged));
    EXPECT_TRUE(formatChanged);
    EXPECT_EQ(&D.Doc.Sheet().Format(), round);
    EXPECT_EQ(script.Titles.last(), "Zu Favoriten hinzufügen?");
}
