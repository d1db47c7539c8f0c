// The pattern pages that edit lists as rows: "Streifen" (stripes with element fills), "Vichy-Muster"
// (two web stripe lists) and "Tartan-Muster" (band tabs, each with its stripes): appending,
// deleting and moving rows, the buttons each row shows, and what "Übernehmen" stores.
#include "FillPagesSupport.h"
#include "controls/ImgButton.h"
#include <QCheckBox>
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/fill/FillPageParts.h"
#include "drawing/PatternFills.h"

#include <QComboBox>
#include <QScrollBar>

using namespace FillTest;

namespace {

using ListPages = PagesFixture;

// Returns null when the list is missing or the index is past its end, which also lets callers loop
// until null. Rows are looked up by place, so fetch them again after a move or deletion.
TListRow* RowOf(const QObject& root, const QString& list, int index)
{
    auto* rows = Find<TRowList>(root, list);
    return rows && index < rows->RowCount() ? rows->Row(index) : nullptr;
}

// Needs at least one stripe, since the first one is the source of the copies. Stripes beyond the
// third keep their widths.
TPatternStripes& Stripes3(TPatternStripes& s)
{
    // Three stripes of widths 1, 2 and 3 mm.
    while (s.Count() < 3)
        s.AddStripe(TPatternStripe::CreateCopy(*s.GetStripe(0)));
    // Widths are stored in tenths of a millimetre, so the three stripes get 10, 20 and 30 and can
    // be told apart after a move.
    for (int i = 0; i < 3; ++i)
        s.GetStripe(i)->Width = float(10 * (i + 1));
    return s;
}

} // namespace

// --- stripes -------------------------------------------------------------------------------------

TEST_F(ListPages, ASingleStripeCanNeitherBeDeletedNorMoved)
{
    Use(DefaultPattern(pkStripes));
    // The rest relies on a default pattern with exactly one stripe, so the test stops here
    // otherwise.
    ASSERT_EQ(static_cast<const TPatternStripes&>(Fill().Pattern()).Count(), 1);
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        // The row pointer is used again after the append, because appending keeps the existing row
        // and only updates its buttons.
        TListRow* row = RowOf(*d.PatternPage(pkStripes), "SBStripes", 0);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->DeleteButton()->isEnabled());
        // Hidden, not disabled.
        EXPECT_FALSE(row->MoveUpButton()->isVisibleTo(row));
        EXPECT_FALSE(row->MoveDownButton()->isVisibleTo(row));
        EXPECT_TRUE(row->MoveDownButton()->isEnabled());
        // Appending copies the last stripe; the former last row shows its move-down button.
        EXPECT_TRUE(Type(*row, "FILineSize", 4));
        // The kind is set in the data and not through the page. The appended stripe must take it
        // over and yet own a fill object of its own, so that editing one leaves the other alone.
        d.Stripes().GetStripe(0)->Fill->Kind = pfkHatch;
        Click(Find(d, "BtnStripesAppend"));
        ASSERT_EQ(d.Stripes().Count(), 2);
        EXPECT_FLOAT_EQ(d.Stripes().GetStripe(1)->Width, 40);
        EXPECT_EQ(d.Stripes().GetStripe(1)->Fill->Kind, pfkHatch);
        EXPECT_NE(d.Stripes().GetStripe(1)->Fill.get(), d.Stripes().GetStripe(0)->Fill.get());
        EXPECT_TRUE(row->MoveDownButton()->isVisibleTo(row));
        TListRow* added = RowOf(*d.PatternPage(pkStripes), "SBStripes", 1);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->objectName(), "FraFuellungStreifen1");
        EXPECT_EQ(Shown(*added, "FILineSize"), "4,0");
        EXPECT_TRUE(row->DeleteButton()->isEnabled());
    }));
    EXPECT_EQ(static_cast<const TPatternStripes&>(Fill().Pattern()).Count(), 2);
}

TEST_F(ListPages, MovingAndDeletingStripeRows)
{
    // The concrete type is needed to set the widths; ownership then passes to the general pattern
    // pointer that Use takes.
    auto stripes = TPatternStripes::CreateCopy(NoPattern());
    Stripes3(*stripes);
    Use(TPatternPtr(stripes.release()));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        // Row 0 down exchanges the first two stripes; row 0 then shows the former second.
        Click(RowOf(*d.PatternPage(pkStripes), "SBStripes", 0)->MoveDownButton());
        EXPECT_FLOAT_EQ(d.Stripes().GetStripe(0)->Width, 20);
        EXPECT_FLOAT_EQ(d.Stripes().GetStripe(1)->Width, 10);
        EXPECT_EQ(Shown(*RowOf(*d.PatternPage(pkStripes), "SBStripes", 0), "FILineSize"), "2,0");
        // From 10, 20, 30 the first move gives 20, 10, 30. Moving row 2 up then gives 20, 30, 10,
        // so the deletion below removes the stripe of width 10 and leaves 20, 30.
        Click(RowOf(*d.PatternPage(pkStripes), "SBStripes", 2)->MoveUpButton());
        EXPECT_FLOAT_EQ(d.Stripes().GetStripe(1)->Width, 30);
        // Deleting the last row while the list is scrolled: the other rows stay in place.
        auto* list = Find<TRowList>(*d.PatternPage(pkStripes), "SBStripes");
        // A height of 40 pixels is too little for three rows, so the list can scroll. The position
        // of row 1 is noted at the far end and must be the same after the deletion.
        list->resize(list->width(), 40);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        const int top = RowOf(*d.PatternPage(pkStripes), "SBStripes", 1)->y();
        TListRow* last = RowOf(*d.PatternPage(pkStripes), "SBStripes", 2);
        // The clicked button belongs to the row being deleted, so the row may only be released
        // with a deferred delete. The test sends those events itself, as nothing else here returns
        // to the event loop.
        Click(last->DeleteButton());
        EXPECT_EQ(list->RowCount(), 2);
        EXPECT_EQ(d.Stripes().Count(), 2);
        EXPECT_EQ(RowOf(*d.PatternPage(pkStripes), "SBStripes", 1)->y(), top);
        EXPECT_FLOAT_EQ(d.Stripes().GetStripe(1)->Width, 30);
        // The released row goes only after its own click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The preset buttons write even the angle shown; N67 shows -67,5.
        Click(Find(d, "BtnStripesN67"));
        EXPECT_EQ(Shown(d, "FIStripesAngle"), "-67,5");
        EXPECT_FLOAT_EQ(d.Stripes().Angle, -67.5f);
        // Changing only the data leaves -67,5 on display. The second click thus asks for the angle
        // already shown and must still write it over the 5.
        d.Stripes().Angle = 5;
        Click(Find(d, "BtnStripesN67"));
        EXPECT_FLOAT_EQ(d.Stripes().Angle, -67.5f);
        Click(Find(d, "BtnStripesP22"));
        EXPECT_EQ(Shown(d, "FIStripesAngle"), "22,5");
    }));
    const auto& stored = static_cast<const TPatternStripes&>(Fill().Pattern());
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_FLOAT_EQ(stored.GetStripe(0)->Width, 20);
    EXPECT_FLOAT_EQ(stored.GetStripe(1)->Width, 30);
    // The last preset pressed wins: P22 after N67 leaves 22.5.
    EXPECT_FLOAT_EQ(stored.Angle, 22.5f);
}

// --- Vichy ---------------------------------------------------------------------------------------

TEST_F(ListPages, VichyKindsShowTheirStripeTabs)
{
    Use(DefaultPattern(pkVichy));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        auto* kinds = Find<QComboBox>(d, "CBVichyMuster");
        auto* tabs = Find<TCheckPageControl>(d, "PCVichyStripes");
        auto* h = Find<TCheckTabSheet>(d, "TSVichyHStreifen");
        auto* v = Find<TCheckTabSheet>(d, "TSVichyVStreifen");
        // One step of the walk through the kinds: the index chosen, whether each tab is then
        // visible, and the page that must be active afterwards.
        struct Case {
            int Kind;
            bool H, V;
            TCheckTabSheet* Active;
        };
        // setCurrentIndex alone does not emit activated, so the choice is completed by hand as if
        // a user had made it.
        const auto choose = [kinds](int kind) {
            kinds->setCurrentIndex(kind);
            emit kinds->activated(kind);
        };
        // The first expectation depends on starting from the vertical page.
        tabs->SetActivePage(v);
        // The order matters, since each step starts from the page the last one left. A page stays
        // active while its tab is visible, and otherwise the other one takes over. Kind 4 shows
        // both tabs and comes twice, once reached from the vertical and once from the horizontal
        // page, to show that it keeps the current page. The walk ends on kind 2, which the stored
        // pattern must have.
        for (const Case c : {Case{1, false, true, v}, Case{4, true, true, v}, Case{0, true, false, h},
                             Case{4, true, true, h}, Case{3, false, true, v}, Case{2, true, false, h}}) {
            choose(c.Kind);
            EXPECT_EQ(d.Vichy().Mode, c.Kind);
            EXPECT_EQ(h->TabVisible(), c.H) << c.Kind;
            EXPECT_EQ(v->TabVisible(), c.V) << c.Kind;
            EXPECT_EQ(tabs->ActivePage(), c.Active) << c.Kind;
        }
        // 2 mm as the same width stores 20 tenths in both directions.
        // The inputs are usable while their panel is ticked.
        EXPECT_FALSE(Find(d, "FIVichySameSizeH")->isEnabled());
        Click(Find<TZanCheckPanel>(d, "CPVichySameSizesH")->CheckBox());
        Click(Find<TZanCheckPanel>(d, "CPVichySameSizesV")->CheckBox());
        EXPECT_TRUE(d.Vichy().SameWidthX);
        EXPECT_TRUE(Type(d, "FIVichySameSizeH", 2));
        EXPECT_TRUE(Type(d, "FIVichySameSizeV", 2));
        EXPECT_FLOAT_EQ(d.Vichy().WidthX, 20);
        EXPECT_FLOAT_EQ(d.Vichy().WidthY, 20);
        // The rotation moves in steps of 3 without decimals; "-90°" sets -90.
        EXPECT_EQ(Find<TFloatInput>(d, "FIVichyDrehung")->Increment(), 3);
        Click(Find(d, "BtnFIVichyDrehungM90"));
        EXPECT_FLOAT_EQ(d.Vichy().Angle, -90);
        Click(Find(d, "BtnVichyUpward"));
        EXPECT_EQ(d.Vichy().HatchStyle, 21);
    }));
    // A second run opens the designer on the fill stored by the first, so these values have been
    // through storing and loading: 20 tenths show as "2,0" and the angle as "-90" without
    // decimals.
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        EXPECT_EQ(Shown(d, "FIVichySameSizeH"), "2,0");
        EXPECT_EQ(Shown(d, "FIVichySameSizeV"), "2,0");
        EXPECT_EQ(Shown(d, "FIVichyDrehung"), "-90");
    }));
    const auto& vichy = static_cast<const TPatternVichy&>(Fill().Pattern());
    EXPECT_EQ(vichy.Mode, 2);
    EXPECT_EQ(vichy.HatchStyle, 21);
}

TEST_F(ListPages, VichyStripeRows)
{
    auto vichy = TPatternVichy::CreateCopy(NoPattern());
    vichy->HatchStyle = 7; // none of the six buttons
    // Deleting from the end leaves the first vertical stripe, which the test needs as the only
    // one.
    while (vichy->StripeCountY() > 1)
        vichy->DeleteStripeY(vichy->StripeCountY() - 1);
    // Colour and count are noted as values here because the pattern is given away below.
    const ARGB lastX = vichy->GetStripeX(vichy->StripeCountX() - 1)->Color;
    const int countX = vichy->StripeCountX();
    Use(TPatternPtr(vichy.release()));
    // The first append takes a colour of its own, the second is cancelled.
    ColourAnswers = {TColor(0x00FF00), std::nullopt};
    EXPECT_TRUE(Run([&](TDlgFuellung& d) {
        // No button may appear pressed for a style that none of them sets, and showing the page
        // must not change that style either.
        for (const char* name :
             {"BtnVichySolid", "BtnVichyHatch50", "BtnVichyDownward", "BtnVichyUpward", "BtnVichyVert", "BtnVichyHorz"})
            EXPECT_FALSE(Find<TCustomSpeedBtn>(d, name)->Down()) << name;
        // The only vertical stripe: delete and both moves disabled (not hidden).
        TListRow* only = RowOf(d, "SBVichyStripesV", 0);
        ASSERT_NE(only, nullptr);
        EXPECT_FALSE(only->DeleteButton()->isEnabled());
        EXPECT_FALSE(only->MoveUpButton()->isEnabled());
        EXPECT_FALSE(only->MoveDownButton()->isEnabled());
        EXPECT_TRUE(only->MoveUpButton()->isVisibleTo(only));
        // Each row is named after its direction and place.
        for (const char* list : {"SBVichyStripesH", "SBVichyStripesV"}) {
            // The last letter of the list name, H or V, is the direction in the row name; row 0 of
            // the horizontal list is FraFuellungStoffStreifenH0.
            const QChar side = QLatin1String(list).back();
            // The loop ends when RowOf returns null past the last row.
            for (int i = 0; RowOf(d, list, i); ++i) {
                const QString name = QStringLiteral("FraFuellungStoffStreifen%1%2").arg(side).arg(i);
                EXPECT_EQ(RowOf(d, list, i)->objectName(), name);
                // The names must be unique in the whole dialog, so a search by name finds the
                // right row.
                EXPECT_EQ(d.findChildren<TListRow*>(name).size(), 1) << name.toStdString();
            }
        }
        // Appending opens the colour dialog on the new stripe.
        Click(Find(d, "BtnVichyHAdd"));
        // Indexes count from 0, so the first appended stripe sits at countX and the second at
        // countX + 1.
        ASSERT_EQ(d.Vichy().StripeCountX(), countX + 1);
        EXPECT_EQ(d.Vichy().GetStripeX(countX)->Color & 0xFFFFFFu, 0x00FF00u);
        Click(Find(d, "BtnVichyHAdd"));
        // Cancelled: the copied colour stays.
        EXPECT_EQ(d.Vichy().GetStripeX(countX + 1)->Color, d.Vichy().GetStripeX(countX)->Color);
        // The chosen colour goes to the new stripe only; the stripe it was copied from keeps its
        // own.
        EXPECT_EQ(d.Vichy().GetStripeX(countX - 1)->Color, lastX);
        // 7.5 mm becomes 75 tenths on the second appended stripe.
        EXPECT_TRUE(Type(*RowOf(d, "SBVichyStripesH", countX + 1), "FIBreite", 7.5));
        EXPECT_FLOAT_EQ(d.Vichy().GetStripeX(countX + 1)->Width, 75);
        // Two appended and one deleted leave countX + 1 stripes. Deleting the first moves the
        // others down by one, so the stripe of width 75 ends up at countX, where the stored
        // pattern is checked.
        Click(RowOf(d, "SBVichyStripesH", 0)->DeleteButton());
        EXPECT_EQ(d.Vichy().StripeCountX(), countX + 1);
    }));
    // Each append opened exactly one dialog, the cancelled one included.
    EXPECT_EQ(ColourDialogs, 2);
    const auto& stored = static_cast<const TPatternVichy&>(Fill().Pattern());
    EXPECT_EQ(stored.HatchStyle, 7); // kept until a button is pressed
    EXPECT_EQ(stored.StripeCountX(), countX + 1);
    EXPECT_FLOAT_EQ(stored.GetStripeX(countX)->Width, 75);
}

// --- tartan --------------------------------------------------------------------------------------

namespace {

// Builds bands of 100, 200 and 300 tenths of a millimetre. The distinct widths are how the test
// recognises a band after it has moved to another tab.
TPatternPtr ThreeBands()
{
    auto tartan = TPatternTartan::CreateCopy(NoPattern());
    while (tartan->BandCount() < 3)
        tartan->AddBand(TPatternTartanBand::CreateCopy(*tartan->LastBand()));
    for (int i = 0; i < 3; ++i)
        tartan->GetBand(i)->Width = float(100 * (i + 1));
    return TPatternPtr(tartan.release());
}

// Reads the captions in page order, with the page for adding a band as the last entry.
QStringList TabCaptions(TCheckPageControl* tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs->PageCount(); ++i)
        captions << tabs->Page(i)->Caption();
    return captions;
}

} // namespace

TEST_F(ListPages, TartanBandTabs)
{
    Use(ThreeBands());
    // Answers for the two attempts to add a band, in order. A TColor keeps red in its lowest byte,
    // so 0x0000FF here is the 0xFF0000 expected in the ARGB value.
    ColourAnswers = {std::nullopt, TColor(0x0000FF)};
    EXPECT_TRUE(Run([this](TDlgFuellung& d) {
        auto* tabs = Find<TCheckPageControl>(d, "PCTartanBands");
        EXPECT_EQ(TabCaptions(tabs), QStringList({"Band 1", "Band 2", "Band 3", "Band hinzufügen"}));
        EXPECT_EQ(tabs->ActivePage(), tabs->Page(0));
        // "Band hinzufügen" cancelled: back to the band shown before, nothing added.
        tabs->SetActivePage(tabs->Page(1));
        // The last tab works like a button: activating it asks for a colour at once. The test
        // leaves from page 1, so a return to the page shown before differs from a jump to the
        // first.
        tabs->SetActivePage(Find<TCheckTabSheet>(d, "TSTartanBandNew"));
        EXPECT_EQ(tabs->ActivePage(), tabs->Page(1));
        EXPECT_EQ(d.Tartan().BandCount(), 3);
        // Accepted: a copy of the last band in the chosen colour, on a page of its own.
        tabs->SetActivePage(Find<TCheckTabSheet>(d, "TSTartanBandNew"));
        ASSERT_EQ(d.Tartan().BandCount(), 4);
        EXPECT_EQ(d.Tartan().GetBand(3)->Color & 0xFFFFFFu, 0xFF0000u);
        // The copy comes from the third band, hence the width of 300 and the same number of
        // stripes.
        EXPECT_FLOAT_EQ(d.Tartan().GetBand(3)->Width, 300);
        EXPECT_EQ(d.Tartan().GetBand(3)->Count(), d.Tartan().GetBand(2)->Count());
        EXPECT_EQ(tabs->ActivePage(), tabs->Page(3));
        EXPECT_EQ(TabCaptions(tabs).at(3), "Band 4");
        // Deleting the second band asks first; "No" keeps it.
        MessageAnswer = mrNo;
        Click(Find<QWidget>(*Find(d, "FraTartanBand1"), "BtnDelete"));
        // Deleting is queued, so events must run before the test can say that "No" really kept the
        // band.
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Tartan().BandCount(), 4);
        // The test stops here if the number differs, because the lines below index the first
        // message.
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].startsWith("Löschen?|")) << Messages[0].toStdString();
        EXPECT_TRUE(Messages[0].contains("Wollen Sie das angezeigte Band")) << Messages[0].toStdString();
        EXPECT_TRUE(Messages[0].contains("wirklich löschen?")) << Messages[0].toStdString();
        MessageAnswer = mrYes;
        Click(Find<QWidget>(*Find(d, "FraTartanBand1"), "BtnDelete"));
        // Queued: the band goes after the click.
        EXPECT_EQ(d.Tartan().BandCount(), 4);
        QCoreApplication::processEvents();
        // From widths 100, 200, 300, 300 the second goes, leaving 100, 300, 300. The captions are
        // numbered anew without a gap.
        ASSERT_EQ(d.Tartan().BandCount(), 3);
        EXPECT_EQ(TabCaptions(tabs), QStringList({"Band 1", "Band 2", "Band 3", "Band hinzufügen"}));
        // The second page shows the former third band.
        EXPECT_EQ(Shown(*Find(d, "FraTartanBand1"), "FIBreite"), "30,0");
        // Moving the first band to the right exchanges the first two.
        Click(Find<QWidget>(*Find(d, "FraTartanBand0"), "BtnMoveRight"));
        // The exchange gives 300, 100, 300, with the red band still last.
        EXPECT_FLOAT_EQ(d.Tartan().GetBand(0)->Width, 300);
        EXPECT_EQ(Shown(*Find(d, "FraTartanBand0"), "FIBreite"), "30,0");
        // The outermost bands have no neighbour on one side, so that move is disabled.
        EXPECT_FALSE(Find<QWidget>(*Find(d, "FraTartanBand0"), "BtnMoveLeft")->isEnabled());
        EXPECT_FALSE(Find<QWidget>(*Find(d, "FraTartanBand2"), "BtnMoveRight")->isEnabled());
    }));
    const auto& stored = static_cast<const TPatternTartan&>(Fill().Pattern());
    ASSERT_EQ(stored.BandCount(), 3);
    EXPECT_FLOAT_EQ(stored.GetBand(0)->Width, 300);
    EXPECT_FLOAT_EQ(stored.GetBand(1)->Width, 100);
    // Two bands have the width 300, so the last is identified by its red colour.
    EXPECT_EQ(stored.GetBand(2)->Color & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(ListPages, ASingleBandAndAnEmptyBand)
{
    auto tartan = TPatternTartan::CreateCopy(NoPattern());
    while (tartan->BandCount() > 1)
        tartan->DeleteBand(tartan->BandCount() - 1);
    // The stripes are replaced by a single one of known colour, so one click empties the band and
    // the old colour cannot pass for the default.
    tartan->GetBand(0)->ClearStripes();
    tartan->GetBand(0)->AddStripe(std::make_unique<TPatternTartanStripe>(0xFF123456));
    Use(TPatternPtr(tartan.release()));
    // The only prepared answer is a cancel, so the stripe appended below must keep its default
    // colour.
    ColourAnswers = {std::nullopt};
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        QWidget* band = Find(d, "FraTartanBand0");
        // A pattern's only band can be neither deleted nor moved, in contrast to the band's only
        // stripe below.
        for (const char* name : {"BtnDelete", "BtnMoveLeft", "BtnMoveRight"})
            EXPECT_FALSE(Find<QWidget>(*band, name)->isEnabled()) << name;
        // A band's last stripe may go; appending then starts with the default stripe.
        TListRow* row = RowOf(*band, "SBStripes", 0);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->DeleteButton()->isEnabled());
        Click(row->DeleteButton());
        // A band without stripes is a valid state. With no last stripe to copy, the append has to
        // build one from the defaults.
        EXPECT_EQ(d.Tartan().GetBand(0)->Count(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Click(Find(*band, "BtnStripeAdd"));
        ASSERT_EQ(d.Tartan().GetBand(0)->Count(), 1);
        const TPatternTartanStripe& s = *d.Tartan().GetBand(0)->GetStripe(0);
        EXPECT_EQ(s.Color, 0x90FFFFFFu);
        EXPECT_FLOAT_EQ(s.Width, 1);
        EXPECT_FLOAT_EQ(s.Position, 0.5f);
        // The rotation: 0 to 89, "45°" sets 45.
        Click(Find(d, "BtnTartanAngle45"));
        EXPECT_FLOAT_EQ(d.Tartan().Angle, 45);
        EXPECT_EQ(Find<TFloatInput>(d, "FITartanAngle")->Max(), 89);
        Click(Find(d, "BtnTartanHatch50"));
        // Overlap and position are typed in percent and stored as fractions: 25 becomes 0.25 and
        // 40 becomes 0.4.
        EXPECT_TRUE(Type(*band, "FIUeberlappung", 25));
        EXPECT_FLOAT_EQ(d.Tartan().GetBand(0)->Overlap, 0.25f);
        EXPECT_TRUE(Type(*RowOf(*band, "SBStripes", 0), "FIRelPos", 40));
        EXPECT_FLOAT_EQ(d.Tartan().GetBand(0)->GetStripe(0)->Position, 0.4f);
    }));
    const auto& stored = static_cast<const TPatternTartan&>(Fill().Pattern());
    // The button for the 50 percent hatch sets style 12, checked only here, after the pattern has
    // been stored.
    EXPECT_EQ(stored.HatchStyle, 12);
    EXPECT_FLOAT_EQ(stored.Angle, 45);
    ASSERT_EQ(stored.GetBand(0)->Count(), 1);
    EXPECT_FLOAT_EQ(stored.GetBand(0)->GetStripe(0)->Position, 0.4f);
}
