// The pattern pages of the fill designer on an area field's fill: every control writes its value,
// converted, into the working pattern and "Übernehmen" stores exactly that change; loading writes
// nothing; "Verwerfen" after changes on every page leaves the fill's bytes as they were; and the
// edge cases of the element grid, rays, threads and tile pages.
#include "FillPagesSupport.h"
#include "controls/ExpandBox.h"
#include "controls/LineStyleBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/fill/ColourGrid.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "drawing/LineStyle.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using namespace FillTest;

namespace {

using Pages = PagesFixture;

// One control of a page and what it must change in the pattern the fill holds.
struct WriteCase {
    // Label for SCOPED_TRACE; for most cases it is also the object name of the control, and a case
    // that uses two controls joins their names with "+".
    const char* Name;
    // The pattern kind decides three things: the default pattern the case starts from, the page
    // expected to be open, and the type that Expect casts to.
    int Kind;
    // Has a meaning just for pkTiles; the other kinds pass 0 and DefaultPattern ignores it.
    int TileKind;
    // Works the real widgets of an open designer. It is called in two settings: alone on a fresh
    // default pattern, and after all earlier cases in the single run of the discard test, so it
    // must cope with both.
    std::function<void(TDlgFuellung&)> Act;
    // Applied to a clone of the stored pattern, never to the designer's own. It sets fields in
    // stored units, where Act uses the displayed ones.
    std::function<void(TPatternBasic&)> Expect;
};

// Wraps a change on a concrete pattern type so that it fits WriteCase::Expect. The static_cast
// checks nothing at run time: T must be the class that belongs to the case's Kind. T cannot be
// deduced from a lambda, so each call names it.
template <class T>
std::function<void(TPatternBasic&)> On(std::function<void(T&)> change)
{
    return [change](TPatternBasic& p) { change(static_cast<T&>(p)); };
}

// Like On, but one level deeper: the pattern is taken as TPatternTiles and the change goes to its
// Tile. Both casts are unchecked, so the case needs pkTiles and a TileKind that matches T.
template <class T>
std::function<void(TPatternBasic&)> OnTile(std::function<void(T&)> change)
{
    return [change](TPatternBasic& p) { change(static_cast<T&>(*static_cast<TPatternTiles&>(p).Tile)); };
}

// The value is what a user would type, in the unit the input shows. A value the input refuses
// fails the test here, under the control's name, before the stored bytes are compared. The name is
// kept as a bare pointer, which suits the string literals passed in.
std::function<void(TDlgFuellung&)> Typed(const char* name, double value)
{
    return [name, value](TDlgFuellung& d) { EXPECT_TRUE(Type(d, name, value)) << name; };
}

// A click on a check box toggles it, so the expected result of such a case depends on the state
// the default pattern starts with.
std::function<void(TDlgFuellung&)> Clicked(const char* name)
{
    return [name](TDlgFuellung& d) { Click(Find(d, name)); };
}

// Each case must pick a value that differs from the default pattern's, because the test below
// rejects a case whose expectation changes no byte. An expectation names every field that may
// change; the rest of the record has to stay equal.
std::vector<WriteCase> WriteCases()
{
    using F = TPatternFlower;
    using S = TPatternStar;
    using C = TPatternCircles;
    using R = TPatternRays;
    // Worked conversions: an offset of 12.5 mm is stored as 125 tenths; a diameter of 10 mm gives
    // 10 / 0.2 = 50, a radius of 5 mm in tenths; a centre of -50 per cent gives -50 / 100 + 0.5 =
    // 0, the left edge, and +50 gives 1.
    return {
        // The distribution group, the same on the three grid pages.
        {"FIFlowerOffsetX", pkFlower, 0, Typed("FIFlowerOffsetX", 12.5), On<F>([](F& p) { p.OffsetX = 125; })},
        {"FIFlowerOffsetY", pkFlower, 0, Typed("FIFlowerOffsetY", -100), On<F>([](F& p) { p.OffsetY = -1000; })},
        {"FIStarDeltaX", pkStar, 0, Typed("FIStarDeltaX", 7), On<S>([](S& p) { p.DeltaX = 70; })},
        {"FICirclesDeltaY", pkCircles, 0, Typed("FICirclesDeltaY", 3.5), On<C>([](C& p) { p.DeltaY = 35; })},
        {"CBCirclesStagger", pkCircles, 0, Clicked("CBCirclesStagger"), On<C>([](C& p) { p.Stagger = true; })},
        // Flowers: a diameter stores the radius (÷ 0.2), lengths × 10.
        {"FIFlowerRadius", pkFlower, 0, Typed("FIFlowerRadius", 10), On<F>([](F& p) { p.Radius = 50; })},
        {"FIFlowerAbstand", pkFlower, 0, Typed("FIFlowerAbstand", -0.5), On<F>([](F& p) { p.Distance = -5; })},
        {"FIFlowerLaenge", pkFlower, 0, Typed("FIFlowerLaenge", 6), On<F>([](F& p) { p.PetalLength = 60; })},
        {"FIFlowerBreite", pkFlower, 0, Typed("FIFlowerBreite", 2.5), On<F>([](F& p) { p.PetalWidth = 25; })},
        {"IIFlowerBlaetter", pkFlower, 0, Typed("IIFlowerBlaetter", 12), On<F>([](F& p) { p.PetalCount = 12; })},
        {"FIFlowerWinkel", pkFlower, 0, Typed("FIFlowerWinkel", 30), On<F>([](F& p) { p.Angle = 30; })},
        // Stars go through their setters.
        {"IIStarCorners", pkStar, 0, Typed("IIStarCorners", 9), On<S>([](S& p) { p.SetCorners(9); })},
        {"FIStarConcav", pkStar, 0, Typed("FIStarConcav", -20), On<S>([](S& p) { p.SetConcav(-20); })},
        {"FIStarSize", pkStar, 0, Typed("FIStarSize", 30), On<S>([](S& p) { p.SetRadius(150); })},
        {"FIStarAngle", pkStar, 0, Typed("FIStarAngle", 15), On<S>([](S& p) { p.Angle = 15; })},
        // Circles.
        {"FICirclesInnerRadius", pkCircles, 0, Typed("FICirclesInnerRadius", 8),
         On<C>([](C& p) { p.InnerRadius = 40; })},
        {"FICirclesOuterDistance", pkCircles, 0, Typed("FICirclesOuterDistance", 2),
         On<C>([](C& p) { p.OuterDistance = 20; })},
        {"FICirclesOuterRadius", pkCircles, 0, Typed("FICirclesOuterRadius", 3),
         On<C>([](C& p) { p.OuterRadius = 15; })},
        {"IICirclesOuterCircles", pkCircles, 0, Typed("IICirclesOuterCircles", 9),
         On<C>([](C& p) { p.OuterCount = 9; })},
        {"FICirclesOuterAngle", pkCircles, 0, Typed("FICirclesOuterAngle", 45), On<C>([](C& p) { p.OuterAngle = 45; })},
        // Rays: per cent ÷ 100, the centre ÷ 100 + 0.5.
        {"FIRaysInnerSize", pkRays, 0, Typed("FIRaysInnerSize", 20), On<R>([](R& p) { p.InnerSize = 0.2f; })},
        {"FIRaysCenterH", pkRays, 0, Typed("FIRaysCenterH", -50), On<R>([](R& p) { p.CenterX = 0; })},
        {"FIRaysCenterV", pkRays, 0, Typed("FIRaysCenterV", 50), On<R>([](R& p) { p.CenterY = 1; })},
        {"IIRaysRays", pkRays, 0, Typed("IIRaysRays", 40), On<R>([](R& p) { p.RayCount = 40; })},
        {"FIRaysRayStart", pkRays, 0, Typed("FIRaysRayStart", 25), On<R>([](R& p) { p.RayStart = 0.25f; })},
        {"CBRaysPeaked", pkRays, 0, Clicked("CBRaysPeaked"), On<R>([](R& p) { p.Peaked = true; })},
        {"CBRaysAutoLen+FIRaysRayEnd", pkRays, 0,
         [](TDlgFuellung& d) {
             // The box starts checked and the length input disabled, so the click has to come
             // before the typing.
             Click(Find(d, "CBRaysAutoLen"));
             EXPECT_TRUE(Type(d, "FIRaysRayEnd", 150));
         },
         On<R>([](R& p) {
             // Both fields belong to the expectation, since the click and the typed 150 per cent
             // (150 / 100 = 1.5) each leave a trace in the record.
             p.AutoLength = false;
             p.RayEnd = 1.5f;
         })},
        {"FIRaysRayWidth", pkRays, 0, Typed("FIRaysRayWidth", 50), On<R>([](R& p) { p.RelWidth = 0.5f; })},
        {"CBRaysAsLines+FIRaysRayWidth", pkRays, 0,
         [](TDlgFuellung& d) {
             // The click switches the shared width input from per cent to millimetres. Typed
             // before it, 2.5 would be taken as a relative width; after it, 2.5 mm becomes a
             // LineWidth of 25.
             Click(Find(d, "CBRaysAsLines"));
             EXPECT_TRUE(Type(d, "FIRaysRayWidth", 2.5));
         },
         On<R>([](R& p) {
             // RelWidth is left out on purpose of the comparison: it must keep its default
             // although the same input served it before the click.
             p.AsLines = true;
             p.LineWidth = 25;
         })},
        // Stripes.
        {"FIStripesAngle", pkStripes, 0, Typed("FIStripesAngle", -90),
         On<TPatternStripes>([](TPatternStripes& p) { p.Angle = -90; })},
        {"CPStripesSameSizes+FIStripesSameSize", pkStripes, 0,
         [](TDlgFuellung& d) {
             // The object name belongs to the panel, so the click is sent to the check box inside
             // it, where Click aims at the box itself.
             Click(Find<TZanCheckPanel>(d, "CPStripesSameSizes")->CheckBox());
             EXPECT_TRUE(Type(d, "FIStripesSameSize", 2));
         },
         On<TPatternStripes>([](TPatternStripes& p) {
             // The common size has a field of its own; the widths of the single stripes are
             // expected to stay as they were.
             p.SameSizes = true;
             p.SameSize = 20;
         })},
        {"CPStripesSameGaps+FIStripesSameGap", pkStripes, 0,
         [](TDlgFuellung& d) {
             // Same route as for the sizes, here with 0 as the typed value: stripes without a gap
             // must be accepted and stored.
             Click(Find<TZanCheckPanel>(d, "CPStripesSameGaps")->CheckBox());
             EXPECT_TRUE(Type(d, "FIStripesSameGap", 0));
         },
         On<TPatternStripes>([](TPatternStripes& p) {
             p.SameGaps = true;
             p.SameGap = 0;
         })},
        {"FILineSize", pkStripes, 0,
         [](TDlgFuellung& d) { EXPECT_TRUE(Type(*Find(d, "FraFuellungStreifen0"), "FILineSize", 3)); },
         On<TPatternStripes>([](TPatternStripes& p) { p.GetStripe(0)->Width = 30; })},
        {"FILineGap", pkStripes, 0,
         [](TDlgFuellung& d) { EXPECT_TRUE(Type(*Find(d, "FraFuellungStreifen0"), "FILineGap", 0.5)); },
         On<TPatternStripes>([](TPatternStripes& p) { p.GetStripe(0)->Gap = 5; })},
        // Threads.
        {"IIThreadsAnzahl", pkThreads, 0, Typed("IIThreadsAnzahl", 500),
         On<TPatternThreads>([](TPatternThreads& p) { p.ThreadCount = 500; })},
        {"IIThreadsLaenge", pkThreads, 0, Typed("IIThreadsLaenge", 60),
         On<TPatternThreads>([](TPatternThreads& p) { p.MaxLength = 60; })},
        {"IIThreadsGroesse", pkThreads, 0, Typed("IIThreadsGroesse", 128),
         On<TPatternThreads>([](TPatternThreads& p) { p.PatternSize = 128; })},
        {"IIThreadsDicke", pkThreads, 0, Typed("IIThreadsDicke", 3),
         On<TPatternThreads>([](TPatternThreads& p) { p.Thickness = 3; })},
        {"IIThreadsDrehung", pkThreads, 0, Typed("IIThreadsDrehung", 33),
         On<TPatternThreads>([](TPatternThreads& p) { p.Rotation = 33; })},
        {"IIThreadsAbweichung", pkThreads, 0, Typed("IIThreadsAbweichung", 45),
         On<TPatternThreads>([](TPatternThreads& p) { p.Deviation = 45; })},
        {"CBThreadsQuer", pkThreads, 0, Clicked("CBThreadsQuer"),
         On<TPatternThreads>([](TPatternThreads& p) { p.CrossThreads = true; })},
        {"RBThreadsGebogen+IIThreadsRundung", pkThreads, 0,
         [](TDlgFuellung& d) {
             // The radio button comes first because the panel for curved threads is disabled while
             // the threads are straight.
             Click(Find(d, "RBThreadsGebogen"));
             EXPECT_TRUE(Type(d, "IIThreadsRundung", 90));
         },
         On<TPatternThreads>([](TPatternThreads& p) {
             p.Curved = true;
             p.Curvature = 90;
         })},
        // Tiles: lengths × 10, choice buttons by value, rotations as they are.
        {"FITReKachelBreite", pkTiles, tkRechteck, Typed("FITReKachelBreite", 12),
         OnTile<TPatternTileRechteck>([](TPatternTileRechteck& t) { t.TileWidth = 120; })},
        {"BtnTReVersatz50", pkTiles, tkRechteck, Clicked("BtnTReVersatz50"),
         OnTile<TPatternTileRechteck>([](TPatternTileRechteck& t) { t.RowOffset = 2; })},
        {"CBTReFortlaufend", pkTiles, tkRechteck, Clicked("CBTReFortlaufend"),
         OnTile<TPatternTileRechteck>([](TPatternTileRechteck& t) { t.Continuous = !t.Continuous; })},
        {"BtnFITReDrehungM45", pkTiles, tkRechteck, Clicked("BtnFITReDrehungM45"),
         OnTile<TPatternTileRechteck>([](TPatternTileRechteck& t) { t.Angle = -45; })},
        {"FITRaFugenBreite", pkTiles, tkRaute, Typed("FITRaFugenBreite", 0),
         OnTile<TPatternTileRaute>([](TPatternTileRaute& t) { t.GapWidth = 0; })},
        {"FITRaRautenHoehe", pkTiles, tkRaute, Typed("FITRaRautenHoehe", 20),
         OnTile<TPatternTileRaute>([](TPatternTileRaute& t) { t.TileHeight = 200; })},
        {"BtnTSeAufSpitze", pkTiles, tkSechseck, Clicked("BtnTSeAufSpitze"),
         OnTile<TPatternTileSechseck>([](TPatternTileSechseck& t) { t.OnPoint = true; })},
        {"FITSeDrehung", pkTiles, tkSechseck, Typed("FITSeDrehung", -180),
         OnTile<TPatternTileSechseck>([](TPatternTileSechseck& t) { t.Angle = -180; })},
        {"BtnTAcQuadrat", pkTiles, tkAchteck, Clicked("BtnTAcQuadrat"),
         OnTile<TPatternTileAchteck>([](TPatternTileAchteck& t) { t.UprightSquares = true; })},
        {"FITAcGroesse", pkTiles, tkAchteck, Typed("FITAcGroesse", 40),
         OnTile<TPatternTileAchteck>([](TPatternTileAchteck& t) { t.TileSize = 400; })},
        {"BtnTElGespiegelt", pkTiles, tkEllenbogen, Clicked("BtnTElGespiegelt"),
         OnTile<TPatternTileEllenbogen>([](TPatternTileEllenbogen& t) { t.Mirrored = true; })},
        {"FITElLaenge", pkTiles, tkEllenbogen, Typed("FITElLaenge", 15),
         OnTile<TPatternTileEllenbogen>([](TPatternTileEllenbogen& t) { t.StoneLength = 150; })},
        {"BtnTPaVersatzUnten", pkTiles, tkParkett, Clicked("BtnTPaVersatzUnten"),
         OnTile<TPatternTileParkett>([](TPatternTileParkett& t) { t.SetLayout(3); })},
        {"BtnTPaHorzFirst", pkTiles, tkParkett, Clicked("BtnTPaHorzFirst"),
         OnTile<TPatternTileParkett>([](TPatternTileParkett& t) { t.VerticalFirst = 0; })},
        {"FITPaFugenbreite", pkTiles, tkParkett, Typed("FITPaFugenbreite", 1.5),
         OnTile<TPatternTileParkett>([](TPatternTileParkett& t) { t.GapWidth = 15; })},
    };
}

} // namespace

// For each case the expected pattern is built beside the designer, by changing a clone directly,
// and then compared byte by byte with what the widgets and "Übernehmen" put into the fill. A
// control that writes a second field by accident fails just like one that writes the wrong value.
TEST_F(Pages, EveryControlWritesItsValueAndApplyStoresExactlyThat)
{
    for (const WriteCase& c : WriteCases()) {
        SCOPED_TRACE(c.Name);
        Use(DefaultPattern(c.Kind, c.TileKind));
        // Cloned from the fill after Use, so that the expectation starts from exactly what the
        // designer is going to load.
        TPatternPtr expected = Fill().Pattern().Clone();
        c.Expect(*expected);
        const QByteArray before = PatternBytes();
        // Without this check a case whose value equals the default would pass even if its control
        // were not connected at all.
        ASSERT_NE(DocTest::Record(*expected), before) << "the case changes nothing";
        EXPECT_TRUE(Run([&](TDlgFuellung& d) {
            // The designer must open on the page of the stored kind by itself; the case does not
            // activate a page here.
            EXPECT_EQ(d.PatternKind(), c.Kind);
            // The count is taken before the first repaint, which accounts for one paint. With 4 at
            // the start, the first repaint gives 5 and the one after the change must bring at
            // least 6, hence the comparison with paints + 1.
            const int paints = d.PreviewPaints();
            d.Preview()->repaint();
            c.Act(d);
            // The preview repaints after the change.
            d.Preview()->repaint();
            EXPECT_GT(d.PreviewPaints(), paints + 1);
        }));
        // Run has returned by now, so this reads the fill itself and not the designer's working
        // pattern.
        EXPECT_EQ(PatternBytes(), DocTest::Record(*expected));
    }
}

// Guards against inputs that write their rounded text back while a page is being loaded. Each
// pattern is opened and applied without an edit, and the bytes must be the same afterwards.
TEST_F(Pages, LoadingWritesNothing)
{
    // Stored values that no input shows exactly (thirds, odd angles) survive a run without edits.
    std::vector<TPatternPtr> patterns;
    auto flower = TPatternFlower::CreateCopy(NoPattern());
    // DeltaX 111.11 is 11.111 mm and shows with one decimal as 11,1; written back it would turn
    // into 111. The gap of -7.77 lies above its minimum of minus the radius, -33.3, so loading has
    // no cause to move it.
    flower->Radius = 33.3f, flower->Distance = -7.77f, flower->DeltaX = 111.11f, flower->DeltaY = 2.22f;
    patterns.emplace_back(flower.release());
    auto rays = TPatternRays::CreateCopy(NoPattern());
    // With AsLines set the shared input shows LineWidth, rounded, while RelWidth is not on
    // display; both must come through unchanged.
    rays->RelWidth = 0.333f, rays->CenterX = 0.123f, rays->AsLines = true, rays->LineWidth = 12.34f;
    patterns.emplace_back(rays.release());
    // Vichy and tartan have no entry in WriteCases, so this test is where their patterns go
    // through the designer in this group of tests.
    auto vichy = TPatternVichy::CreateCopy(NoPattern());
    vichy->HatchStyle = 7, vichy->Angle = 1.5f, vichy->WidthX = 12.34f;
    patterns.emplace_back(vichy.release());
    auto tartan = TPatternTartan::CreateCopy(NoPattern());
    tartan->Angle = 10.4f, tartan->HatchStyle = 40;
    patterns.emplace_back(tartan.release());
    auto threads = TPatternThreads::CreateCopy(NoPattern());
    threads->Rotation = 12.6;
    patterns.emplace_back(threads.release());
    auto parquet = TPatternTileParkett();
    parquet.SetLayout(4);
    parquet.Angle = 12.3f;
    parquet.FillV1->Turn90 = true;
    patterns.emplace_back(TPatternTiles::CreateWithTile(parquet).release());
    // With these three the list holds one pattern of each kind that DefaultPattern can build.
    for (int kind : {pkStar, pkCircles, pkStripes})
        patterns.push_back(DefaultPattern(kind));
    for (const TPatternPtr& p : patterns) {
        SCOPED_TRACE(int(p->Kind()));
        Use(p->Clone());
        const QByteArray before = FillBytes();
        // The steps are empty, but Run still presses the apply button. The pattern therefore makes
        // the whole way into the designer and back into the fill.
        EXPECT_TRUE(Run([](TDlgFuellung&) {}));
        EXPECT_EQ(FillBytes(), before);
    }
}

// Runs all write cases in one session and then leaves with "Verwerfen". That holds only as long as
// the controls change a working copy and the fill is written on applying.
TEST_F(Pages, DiscardAfterChangesOnEveryPageLeavesTheFill)
{
    Use(DefaultPattern(pkTiles, tkParkett));
    const QByteArray before = FillBytes();
    EXPECT_FALSE(Run(
        [](TDlgFuellung& d) {
            // The cases share one designer here, so each finds the state its predecessors left. A
            // new entry in WriteCases has to work in this sequence too; a second click on the same
            // check box, for instance, would switch it back.
            for (const WriteCase& c : WriteCases()) {
                // The run opens on the parquet page, so the page that holds the case's controls is
                // brought to the front before they are clicked or typed into.
                d.PatternPages()->SetActivePage(d.PatternPage(c.Kind));
                if (c.Kind == pkTiles)
                    d.TilePages()->SetActivePage(d.TilePage(c.TileKind));
                c.Act(d);
            }
        },
        false));
    // Compares the fill's bytes and not just the pattern's, so a write next to the pattern would
    // show as well.
    EXPECT_EQ(FillBytes(), before);
}

// --- the element grid pages ----------------------------------------------------------------------

TEST_F(Pages, TheGapMinimumFollowsTheDiameter)
{
    // The two spacings differ, so inputs that were swapped between X and Y would show.
    auto flower = TPatternFlower::CreateCopy(NoPattern());
    flower->DeltaX = 150;
    flower->DeltaY = 90;
    Use(TPatternPtr(flower.release()));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        // Both spacings in their own inputs.
        EXPECT_EQ(Shown(d, "FIFlowerDeltaX"), "15,0");
        EXPECT_EQ(Shown(d, "FIFlowerDeltaY"), "9,0");
        auto* gap = Find<TFloatInput>(d, "FIFlowerAbstand");
        // Loading sets the minimum: minus the radius (2 mm) of the stored diameter 4 mm.
        EXPECT_DOUBLE_EQ(gap->Min(), -2.0);
        EXPECT_TRUE(Type(d, "FIFlowerRadius", 10));
        // Diameter 10 mm, radius 5 mm: the petals may reach inwards as far as the centre point and
        // no further.
        EXPECT_DOUBLE_EQ(gap->Min(), -5.0);
        // The minimum itself counts as allowed.
        EXPECT_TRUE(Type(d, "FIFlowerAbstand", -5));
        // Reads the working pattern while the designer is open; the fill does not have the value
        // yet.
        EXPECT_FLOAT_EQ(d.Flower().Distance, -50);
        // A smaller centre moves the gap up to the new minimum and stores it.
        EXPECT_TRUE(Type(d, "FIFlowerRadius", 4));
        EXPECT_EQ(Shown(d, "FIFlowerAbstand"), "-2,0");
        EXPECT_FLOAT_EQ(d.Flower().Distance, -20);
    }));
    // The corrected gap must also be what is applied: -2 mm is -20 tenths, and the diameter of 4
    // mm is a radius of 20.
    const auto& stored = static_cast<const TPatternFlower&>(Fill().Pattern());
    EXPECT_FLOAT_EQ(stored.Distance, -20);
    EXPECT_FLOAT_EQ(stored.Radius, 20);

    // The circles' outer distance follows the inner diameter the same way.
    Use(DefaultPattern(pkCircles));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        // Diameter 6 allows down to -3, which is typed next. Diameter 2 then raises the minimum to
        // -1, and the distance follows to -10 tenths.
        EXPECT_TRUE(Type(d, "FICirclesInnerRadius", 6));
        EXPECT_TRUE(Type(d, "FICirclesOuterDistance", -3));
        EXPECT_TRUE(Type(d, "FICirclesInnerRadius", 2));
        EXPECT_FLOAT_EQ(d.Circles().OuterDistance, -10);
    }));
}

TEST_F(Pages, StarFillOptionsAreEnabledByTheColourList)
{
    Use(DefaultPattern(pkStar));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        // Set directly on the working pattern before the pop-up opens, so that it loads a gradient
        // and starts with the colour list options off.
        d.Star().Fill->Kind = pfkGradient;
        auto* box = Find<TExpandBox>(d, "EBStarFill");
        box->Click();
        // Instance() hands out one pop-up for all expand boxes. Its captions and options depend on
        // the box that opened it, which is why they are checked after each opening.
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        // A failed ASSERT leaves just this lambda. Run then still presses its button and removes
        // the hook, so the designer does not stay open.
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->ExtInfo1()->text(), "innerhalb der Form");
        EXPECT_EQ(popup->ExtInfo2()->text(), "von innen heraus");
        EXPECT_EQ(popup->Frame()->ExtColorLabel()->text(), "Innere Farbe:");
        // Not a colour list: "von innen heraus" and the inner colour stay off, even inside the shape.
        Click(popup->ExtInfo1());
        // The option reaches the working pattern with the click, while the pop-up is still open.
        EXPECT_TRUE(d.Star().InShape);
        EXPECT_FALSE(popup->ExtInfo2()->isEnabled());
        EXPECT_FALSE(popup->Frame()->ExtColorPanel()->Enabled());
        // The colour list enables both at once.
        popup->Frame()->SetKindClick(pfkColorList);
        EXPECT_TRUE(popup->ExtInfo2()->isEnabled());
        EXPECT_TRUE(popup->Frame()->ExtColorPanel()->Enabled());
        // Outward disables the inner colour again.
        Click(popup->ExtInfo2());
        EXPECT_TRUE(d.Star().FromInside);
        EXPECT_FALSE(popup->Frame()->ExtColorPanel()->Enabled());
        // Called directly, so the test does not rely on the window system to send a deactivation
        // before Run presses the apply button.
        popup->FormDeactivate();
    }));
    // All three choices made in the pop-up must arrive in the fill, including the kind that was
    // changed from gradient to colour list.
    const auto& star = static_cast<const TPatternStar&>(Fill().Pattern());
    EXPECT_TRUE(star.InShape);
    EXPECT_TRUE(star.FromInside);
    EXPECT_EQ(star.Fill->Kind, pfkColorList);
}

TEST_F(Pages, PetalAndCircleOptionsSetTheirFlags)
{
    struct Case {
        int Kind;
        const char* Box;
        const char* Caption;
    };
    // Box must match the object name exactly as the designer spells it; Find reports a name it
    // cannot find.
    for (const Case c : {Case{pkFlower, "EBFlowerPental", "Jedes Blatt anders"},
                         Case{pkCircles, "EBCirclesOuter", "Jeder Kreis anders"}}) {
        Use(DefaultPattern(c.Kind));
        EXPECT_TRUE(Run([&](TDlgFuellung& d) {
            Find<TExpandBox>(d, c.Box)->Click();
            TFrmPatternFill* popup = TFrmPatternFill::Instance();
            EXPECT_EQ(popup->ExtInfo1()->text(), c.Caption);
            EXPECT_TRUE(popup->ExtInfo1()->isVisible());
            // Confirms the starting state, since the click below toggles: starting from a checked
            // box it would clear the flag.
            EXPECT_FALSE(popup->ExtInfo1()->isChecked());
            Click(popup->ExtInfo1());
            popup->FormDeactivate();
        }));
        // The cast is unchecked, so the kind of the case has to select the class.
        if (c.Kind == pkFlower)
            EXPECT_TRUE(static_cast<const TPatternFlower&>(Fill().Pattern()).PetalsDiffer);
        else
            EXPECT_TRUE(static_cast<const TPatternCircles&>(Fill().Pattern()).CirclesDiffer);
    }
}

TEST_F(Pages, LineStyleBoxesWriteTheOutline)
{
    Use(DefaultPattern(pkCircles));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        auto* box = Find<TLineStyleBox>(d, "LSBCirclesOuter");
        box->List()->setCurrentIndex(3);
        // Setting the index from code does not make a combo box emit activated, which stands for a
        // choice by the user. The test sends it itself, after the index, so that a receiver
        // reading the list finds the new entry.
        emit box->List()->activated(3);
    }));
    const TLineStyle& line = *static_cast<const TPatternCircles&>(Fill().Pattern()).OuterLine;
    // Checks that choosing an entry switches the outline on; the style behind entry 3 is not
    // compared.
    EXPECT_TRUE(line.Enabled);
}

// --- rays ----------------------------------------------------------------------------------------

TEST_F(Pages, RaysWidthInputServesTwoFields)
{
    auto rays = TPatternRays::CreateCopy(NoPattern());
    // The two widths read quite differently, 1,0 mm and 75,0 per cent, so the text of the input
    // tells which field it is showing.
    rays->LineWidth = 10;
    rays->RelWidth = 0.75f;
    Use(TPatternPtr(rays.release()));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        auto* label = Find<QLabel>(d, "LbRaysRayWidth");
        EXPECT_EQ(label->text(), "Rel. Breite:");
        EXPECT_EQ(Shown(d, "FIRaysRayWidth"), "75,0");
        // Switching the meaning of the input reloads its text. This must not count as typing, or
        // 75 would end up in LineWidth or 1 in RelWidth; the stored values are checked after the
        // run.
        Click(Find(d, "CBRaysAsLines"));
        EXPECT_EQ(label->text(), "Breite (mm):");
        EXPECT_EQ(Shown(d, "FIRaysRayWidth"), "1,0");
        // "Automatisch" disables the length and keeps it.
        auto* end = Find<TFloatInput>(d, "FIRaysRayEnd");
        EXPECT_FALSE(end->isEnabled());
        Click(Find(d, "CBRaysAutoLen"));
        EXPECT_TRUE(end->isEnabled());
        Click(Find(d, "CBRaysAutoLen"));
        EXPECT_FALSE(end->isEnabled());
        EXPECT_FLOAT_EQ(d.Rays().RayEnd, 1.0f);
        // The centre fill's pop-up has no colour list.
        Find<TExpandBox>(d, "EBRaysInnerFill")->Click();
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        // isVisibleTo asks whether the button itself is hidden, independently of whether the
        // pop-up is on screen at this moment.
        EXPECT_FALSE(popup->Frame()->KindButton(pfkColorList)->isVisibleTo(popup));
        popup->FormDeactivate();
        // The notes as spelt.
        EXPECT_EQ(Find<QLabel>(d, "LbRaysNote")->text(), "* relativ zur kürzesten Seite der Füllfläche ");
        EXPECT_EQ(Find<QLabel>(d, "LbRaysRelPos")->text(), "relativ zur Breite\r\nbzw. Höhe der\r\nFüllfläche");
    }));
    const auto& stored = static_cast<const TPatternRays&>(Fill().Pattern());
    EXPECT_TRUE(stored.AsLines);
    EXPECT_FLOAT_EQ(stored.LineWidth, 10);
    EXPECT_FLOAT_EQ(stored.RelWidth, 0.75f);
    // Opened again: still 1 mm.
    EXPECT_TRUE(Run([](TDlgFuellung& d) { EXPECT_EQ(Shown(d, "FIRaysRayWidth"), "1,0"); }));
}

// --- threads -------------------------------------------------------------------------------------

TEST_F(Pages, ThreadsEnablingAndColours)
{
    Use(DefaultPattern(pkThreads));
    // One answer per click on the append button: first a colour, then a cancel. TColor has red in
    // its lowest byte, so 0x0000FF comes back as ARGB 0xFFFF0000 with full opacity.
    ColourAnswers = {TColor(0x0000FF), std::nullopt};
    EXPECT_TRUE(Run([this](TDlgFuellung& d) {
        auto* spread = Find<QCheckBox>(d, "CBThreadsZufall");
        // Thickness 1 and deviation 0: disabled, whatever its state.
        EXPECT_FALSE(spread->isEnabled());
        // The box needs both a thickness above 1 and a deviation other than 0. The steps go
        // through 2 with 0 (off), 2 with 5 (on) and 1 with 5 (off).
        EXPECT_TRUE(Type(d, "IIThreadsDicke", 2));
        EXPECT_FALSE(spread->isEnabled());
        EXPECT_TRUE(Type(d, "IIThreadsAbweichung", 5));
        EXPECT_TRUE(spread->isEnabled());
        EXPECT_TRUE(Type(d, "IIThreadsDicke", 1));
        EXPECT_FALSE(spread->isEnabled());
        // Curved threads switch the panels; the values stay.
        auto* straight = Find(d, "PnThreadsGerade");
        auto* curved = Find(d, "PnThreadsGebogen");
        EXPECT_TRUE(straight->isEnabled());
        EXPECT_FALSE(curved->isEnabled());
        Click(Find(d, "RBThreadsGebogen"));
        EXPECT_FALSE(straight->isEnabled());
        EXPECT_FALSE(Find(d, "IIThreadsDicke")->isEnabled());
        EXPECT_TRUE(curved->isEnabled());
        // The 5 typed above is still there although its use is switched off, so going back to
        // straight threads loses nothing.
        EXPECT_EQ(d.Threads().Deviation, 5);
        // One colour cannot be deleted; a second one enables the button.
        auto* remove = Find(d, "BtnThreadsColorDelete");
        auto* grid = Find<TColourGrid>(d, "DGThreadsColors");
        EXPECT_FALSE(remove->isEnabled());
        Click(Find(d, "BtnThreadsColorAppend"));
        EXPECT_EQ(d.Threads().ColorCount(), 2);
        EXPECT_EQ(d.Threads().GetColor(1), 0xFFFF0000u); // the red chosen, opaque
        EXPECT_EQ(grid->columnCount(), 2);
        // The appended colour becomes the current one, and deleting acts on the current column.
        EXPECT_EQ(grid->currentColumn(), 1);
        EXPECT_TRUE(remove->isEnabled());
        // A cancelled append changes nothing.
        Click(Find(d, "BtnThreadsColorAppend"));
        EXPECT_EQ(d.Threads().ColorCount(), 2);
        // Goes back to the first colour, so that the original one is deleted and the red moves
        // from index 1 to 0.
        grid->setCurrentCell(0, 0);
        Click(remove);
        EXPECT_EQ(d.Threads().ColorCount(), 1);
        EXPECT_EQ(d.Threads().GetColor(0), 0xFFFF0000u);
        EXPECT_EQ(Find<TZanColorBox>(d, "CBThreadsCurrentColor")->GetARGB(), 0xFFFF0000u);
        EXPECT_FALSE(remove->isEnabled());
        // An empty queue also answers with a cancel, so the count is what proves that exactly two
        // dialogs were opened and that deleting needs none.
        EXPECT_EQ(ColourDialogs, 2);
    }));
}

TEST_F(Pages, RegeneratingTwiceGivesTwoArrangements)
{
    auto threads = TPatternThreads::CreateCopy(NoPattern());
    threads->PatternSize = 64;
    threads->ThreadCount = 200;
    threads->MaxLength = 50;
    Use(TPatternPtr(threads.release()));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        // A fixed seed makes both arrangements the same in every run, so the comparison of the
        // pictures cannot fail now and then by chance.
        SeedSharedRandom(4711);
        const QByteArray before = DocTest::Record(d.Threads());
        Click(Find(d, "BtnThreadsUpdate"));
        // The click merely discards the old picture; the new one is drawn when Texture() is asked
        // for it.
        EXPECT_FALSE(d.Threads().Rendered());
        // copy() makes a separate image, so the second generation cannot change the first one
        // through shared pixels.
        const QImage first = d.Threads().Texture().copy();
        Click(Find(d, "BtnThreadsUpdate"));
        const QImage second = d.Threads().Texture().copy();
        // A missing first picture would differ from a real second one and let the comparison below
        // pass.
        ASSERT_FALSE(first.isNull());
        EXPECT_NE(first, second);
        // Only the arrangement changes, not the settings.
        EXPECT_EQ(DocTest::Record(d.Threads()), before);
    }));
}

TEST_F(Pages, ABurstOfThreadChangesRegeneratesOnceAtTheNextPaint)
{
    Use(DefaultPattern(pkThreads));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        // repaint() paints at once, without waiting for the event loop, so the threads are drawn
        // before the next line looks at them.
        d.Preview()->repaint();
        ASSERT_TRUE(d.Threads().Rendered());
        for (int count : {100, 110, 120})
            EXPECT_TRUE(Type(d, "IIThreadsAnzahl", count));
        // After three changes the threads are still undrawn: typing marks them as outdated and
        // leaves the costly drawing to the next paint.
        EXPECT_FALSE(d.Threads().Rendered());
        d.Preview()->repaint();
        EXPECT_TRUE(d.Threads().Rendered());
    }));
}

// --- tiles ---------------------------------------------------------------------------------------

TEST_F(Pages, AFreshRunOnKachelnWritesARectangleTiling)
{
    // No Use() before this run: the fill is as the fixture made it, and activating the page alone
    // must produce the tile pattern.
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        d.PatternPages()->SetActivePage(d.PatternPage(pkTiles));
        EXPECT_EQ(d.TilePages()->ActivePage(), d.TilePage(tkRechteck));
        EXPECT_EQ(Shown(d, "FITReKachelBreite"), "10,0");
        // The pages of the other tile kinds are filled with their own defaults as well, though the
        // rectangle page is the active one.
        EXPECT_EQ(Shown(d, "FITRaRautenBreite"), "9,0");
        EXPECT_EQ(Shown(d, "FITAcGroesse"), "30,0");
        // Loading presses the stored choice without writing.
        EXPECT_TRUE(Find<TCustomSpeedBtn>(d, "BtnTReVersatz25")->Down());
        EXPECT_TRUE(Find<TCustomSpeedBtn>(d, "BtnTSeAufSeite")->Down());
    }));
    // ASSERT and not EXPECT, because the casts below are valid for a tile pattern only.
    ASSERT_EQ(Fill().Pattern().Kind(), pkTiles);
    EXPECT_EQ(static_cast<const TPatternTiles&>(Fill().Pattern()).Tile->Kind(), tkRechteck);
    // Besides the kind, each default must be stored exactly, untouched by the rounded texts in the
    // inputs.
    EXPECT_EQ(PatternBytes(), DocTest::Record(*DefaultPattern(pkTiles, tkRechteck)));
}

TEST_F(Pages, TurnBoxesFollowTheFillKind)
{
    TPatternTileEllenbogen elbow;
    // Starts with a hatch, a kind for which the turn box is enabled, and with the flag already
    // set, so that loading has to show both.
    elbow.FillV->Kind = pfkHatch;
    elbow.FillV->Turn90 = true;
    Use(TPatternPtr(TPatternTiles::CreateWithTile(elbow).release()));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        // The tile page is chosen from the kind of the stored tile.
        EXPECT_EQ(d.TilePages()->ActivePage(), d.TilePage(tkEllenbogen));
        auto* turn = Find<QCheckBox>(d, "CBTElKippenV");
        EXPECT_TRUE(turn->isEnabled());
        EXPECT_TRUE(turn->isChecked());
        Find<TExpandBox>(d, "EBTElFuellungV")->Click();
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        EXPECT_EQ(popup->ExtInfo1()->text(), "Reihenweise");
        // The turn box lies on the page behind the pop-up and must react at once, before the
        // pop-up is closed.
        popup->Frame()->SetKindClick(pfkColorList);
        EXPECT_FALSE(turn->isEnabled());
        popup->FormDeactivate();
    }));
    const auto& stored =
        static_cast<const TPatternTileEllenbogen&>(*static_cast<const TPatternTiles&>(Fill().Pattern()).Tile);
    EXPECT_EQ(stored.FillV->Kind, pfkColorList);
    EXPECT_TRUE(stored.FillV->Turn90); // the flag stays
}

TEST_F(Pages, ParquetOptionNamesTheDirection)
{
    Use(DefaultPattern(pkTiles, tkParkett));
    EXPECT_TRUE(Run([](TDlgFuellung& d) {
        struct Case {
            const char* Button;
            const char* Option;
        };
        // The caption follows the layout: the offsets up and down speak of columns, the others of
        // rows. The entries change back and forth between the two, so a caption left over from the
        // previous opening would be noticed.
        for (const Case c : {Case{"BtnTPaVersatzUnten", "Spaltenweise"}, Case{"BtnTPaVersatzOhne", "Reihenweise"},
                             Case{"BtnTPaVersatzOben", "Spaltenweise"}, Case{"BtnTPaVersatzRechts", "Reihenweise"},
                             Case{"BtnTPaVersatzLinks", "Reihenweise"}}) {
            Click(Find(d, c.Button));
            Find<TExpandBox>(d, "EBTPaFuellungH1")->Click();
            TFrmPatternFill* popup = TFrmPatternFill::Instance();
            EXPECT_EQ(popup->ExtInfo1()->text(), c.Option) << c.Button;
            // Toggles the same flag in each pass, whichever caption it carries.
            Click(popup->ExtInfo1());
            popup->FormDeactivate();
            // Opened and closed once more without a click, which must leave the flag alone;
            // otherwise the count at the end would not come out.
            Find<TExpandBox>(d, "EBTPaFuellungH1")->Click();
            TFrmPatternFill::Instance()->FormDeactivate();
        }
        // "-45°" sets the input and the rotation; 200 is refused by the input's range.
        Click(Find(d, "BtnFITPaDrehungM45"));
        EXPECT_EQ(Shown(d, "FITPaDrehung"), "-45,0");
        EXPECT_FLOAT_EQ(d.Tile(tkParkett).Angle, -45);
        // A refused value must not reach the pattern, so the rotation keeps the -45 set by the
        // button.
        EXPECT_FALSE(Type(d, "FITPaDrehung", 200));
        EXPECT_FLOAT_EQ(d.Tile(tkParkett).Angle, -45);
    }));
    const auto& stored =
        static_cast<const TPatternTileParkett&>(*static_cast<const TPatternTiles&>(Fill().Pattern()).Tile);
    // The last button clicked in the loop, "BtnTPaVersatzLinks", stands for layout 2.
    EXPECT_EQ(stored.Layout(), 2);
    // Five clicks on "Reihenweise"/"Spaltenweise": the row-wise flag is on.
    EXPECT_TRUE(stored.FillH1->FixedColor);
}
