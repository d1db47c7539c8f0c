// The view options of the main window with their exclusive pairs and option keys, the zoom bar
// and its commands, and when zooming follows the current field.
#include "editor/view/MainView.h"

#include "base/Optionen.h"
#include "controls/ZoomTrackBar.h"
#include "document/DocumentState.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

struct OptionsGuard {
    bool entwurf = OptEntwurf, markI = OptMarkInnere, lineal = OptLineal, markB = OptMarkDruBereich,
         schnittM = OptMarkSchnittM, schnittL = OptMarkSchnittL, sd = OptSDVariabel, dq = OptDQVariabel,
         draft = DraftViewShown;
    ~OptionsGuard()
    {
        OptEntwurf = entwurf;
        OptMarkInnere = markI;
        OptLineal = lineal;
        OptMarkDruBereich = markB;
        OptMarkSchnittM = schnittM;
        OptMarkSchnittL = schnittL;
        OptSDVariabel = sd;
        OptDQVariabel = dq;
        DraftViewShown = draft;
    }
};

} // namespace

TEST(ViewOptions, ExclusivePairs)
{
    OptionsGuard guard;
    TViewActions a;
    int repaints = 0;
    a.OnRepaint = [&] { ++repaints; };
    struct Case {
        QAction* tick;
        bool checked;
        bool m, l, sd, dq;
    };
    const Case cases[] = {
        {a.AcAnzeigeSchnittM, true, true, false, false, false},
        {a.AcAnzeigeSchnittL, true, false, true, false, false},
        {a.AcAnzeigeSchnittL, false, false, false, false, false},
        {a.AcAnzeigeSchnittM, true, true, false, false, false},
        {a.AcAnzeigeSerVariabel, true, true, false, true, false},
        {a.AcAnzeigeKassVariabel, true, true, false, false, true},
        {a.AcAnzeigeKassVariabel, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        c.tick->setChecked(c.checked);
        EXPECT_EQ(a.AcAnzeigeSchnittM->isChecked(), c.m) << c.tick->objectName().toStdString();
        EXPECT_EQ(a.AcAnzeigeSchnittL->isChecked(), c.l) << c.tick->objectName().toStdString();
        EXPECT_EQ(a.AcAnzeigeSerVariabel->isChecked(), c.sd) << c.tick->objectName().toStdString();
        EXPECT_EQ(a.AcAnzeigeKassVariabel->isChecked(), c.dq) << c.tick->objectName().toStdString();
    }
    EXPECT_GE(repaints, int(std::size(cases)));
    // Design view and preview are one choice.
    a.AcAnzeigeEntwurf->setChecked(true);
    EXPECT_FALSE(a.AcAnzeigeVorschau->isChecked());
    EXPECT_TRUE(DraftViewShown);
    a.AcAnzeigeVorschau->setChecked(true);
    EXPECT_FALSE(a.AcAnzeigeEntwurf->isChecked());
    EXPECT_FALSE(DraftViewShown);
}

TEST(ViewOptions, StartValuesAndWritingBack)
{
    OptionsGuard guard;
    struct Case {
        bool printers, markBOption;
        bool markBEnabled, markBChecked, markBStored;
    };
    const Case cases[] = {
        {true, true, true, true, true},
        {true, false, true, false, false},
        {false, true, false, false, true}, // no printers: off, and the option kept
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        OptEntwurf = true;
        OptMarkInnere = false;
        OptLineal = false;
        OptMarkDruBereich = c.markBOption;
        OptMarkSchnittM = false;
        OptMarkSchnittL = true;
        OptSDVariabel = true;
        OptDQVariabel = true; // a damaged file with both: the first of the pair wins
        TViewActions a;
        int repaints = 0;
        bool ruler = true;
        a.OnRepaint = [&] { ++repaints; };
        a.OnRuler = [&](bool on) { ruler = on; };
        a.LoadFromOptions(c.printers);
        EXPECT_TRUE(a.AcAnzeigeVorschau->isChecked()) << "design view is off at start";
        EXPECT_TRUE(a.AcAnzeigeMarkI->isChecked()) << "inner marks are on at start";
        EXPECT_FALSE(a.AcAnzeigeLineal->isChecked());
        EXPECT_FALSE(ruler);
        EXPECT_EQ(a.AcAnzeigeMarkB->isEnabled(), c.markBEnabled);
        EXPECT_EQ(a.AcAnzeigeMarkB->isChecked(), c.markBChecked);
        EXPECT_TRUE(a.AcAnzeigeSchnittL->isChecked());
        EXPECT_TRUE(a.AcAnzeigeSerVariabel->isChecked());
        EXPECT_FALSE(a.AcAnzeigeKassVariabel->isChecked());
        EXPECT_EQ(repaints, 0) << "loading paints nothing";

        a.AcAnzeigeLineal->setChecked(true);
        EXPECT_TRUE(ruler);
        EXPECT_EQ(repaints, 0) << "the ruler switches the rulers instead of painting";
        a.StoreToOptions();
        EXPECT_FALSE(OptEntwurf);
        EXPECT_TRUE(OptMarkInnere);
        EXPECT_TRUE(OptLineal);
        EXPECT_EQ(OptMarkDruBereich, c.markBStored);
        EXPECT_TRUE(OptMarkSchnittL);
        EXPECT_FALSE(OptMarkSchnittM);
        EXPECT_TRUE(OptSDVariabel);
        EXPECT_FALSE(OptDQVariabel);
    }
}

TEST(ViewZoom, BarLabelsAndZoomCommands)
{
    TZoomTrackBar bar;
    QLabel label;
    TMainZoom zoom(bar, label);
    QList<int> applied;
    zoom.ApplyZoom = [&](int z) { applied << z; };
    EXPECT_EQ(bar.Min(), 100);
    EXPECT_EQ(bar.Max(), 400);
    EXPECT_EQ(bar.PageSize(), 50);
    EXPECT_EQ(zoom.Zoom(), 100);
    EXPECT_EQ(label.text(), "100%");
    std::vector<std::pair<int, QString>> labels = bar.LabelValues();
    std::vector<std::pair<int, QString>> shown;
    for (const auto& l : labels)
        if (!l.second.isEmpty())
            shown.push_back(l);
    EXPECT_EQ(shown, (std::vector<std::pair<int, QString>>{{100, "100"}, {200, "200"}, {300, "300"}, {400, "400"}}));

    // "Zoom: Optimal" for a 50 x 30 mm label asks for 420 %: the bar stops at 400.
    TViewActions actions;
    actions.OnZoomOptimal = [&] { zoom.SetZoom(420); };
    actions.OnZoomItem = [&](int z) { zoom.SetZoom(z); };
    actions.AcAnzeigeZoomOpt->trigger();
    EXPECT_EQ(zoom.Zoom(), 400);
    EXPECT_EQ(label.text(), "400%");
    EXPECT_EQ(applied, QList<int>({400}));
    actions.MIZoom[1]->trigger();
    EXPECT_EQ(zoom.Zoom(), 150);
    EXPECT_EQ(label.text(), "150%");
    actions.MIZoom[1]->trigger();
    EXPECT_EQ(applied, QList<int>({400, 150})) << "the same zoom again applies nothing";
    zoom.SetZoom(60);
    EXPECT_EQ(zoom.Zoom(), 100);

    // A resize applies the zoom again through 100; at 100 nothing happens.
    applied.clear();
    zoom.WindowResized();
    EXPECT_TRUE(applied.isEmpty());
    zoom.SetZoom(250);
    applied.clear();
    zoom.WindowResized();
    EXPECT_EQ(applied, QList<int>({100, 250}));
}

TEST(ViewZoom, TheCurrentFieldIsFollowedOnlyAbove100WhenItOverlapsThePage)
{
    const QRectF printable(0, 0, 2100, 1400);
    struct Case {
        int zoom;
        QRectF field;
        bool follow;
    };
    const Case cases[] = {
        {250, {100, 100, 300, 200}, true},   {100, {100, 100, 300, 200}, false},   {101, {2000, 1300, 300, 300}, true},
        {400, {2200, 100, 100, 100}, false}, {400, {-500, -500, 100, 100}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FollowFieldOnZoom(c.zoom, c.field, printable), c.follow) << c.zoom;
}
