// The pages of the element grid patterns ("Blumen", "Polygone/Sterne", "Kreise") and of the rays.
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/ExpandBox.h"
#include "controls/LineStyleBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FillPageParts.h"
#include "dialogs/fill/FillPages.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "drawing/LineStyle.h"
#include "drawing/PatternFills.h"
#include "drawing/Patterns.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>

namespace {

// The box is owned by parent and placed by into. It has no layout of its own yet; callers hand it
// straight to a TPageBuilder, whose container it becomes.
QGroupBox* Group(QWidget* parent, QLayout* into, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    into->addWidget(box);
    return box;
}

// Columns of group boxes on a pattern page.
QHBoxLayout* Columns(QWidget* page)
{
    // Passing page to the constructor installs this as the page's own layout. A Qt widget holds
    // just one, so this may run once for a page, and a page built this way must not get another
    // layout.
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(6, 6, 6, 6);
    return columns;
}

QVBoxLayout* Column(QHBoxLayout* columns)
{
    // Made without a parent: addLayout below takes ownership, and the widgets put into the column
    // become children of the page that the outer layout is installed on.
    auto* column = new QVBoxLayout;
    columns->addLayout(column);
    return column;
}

// A row "caption: box" for a fill or line box in a builder's grid.
template <class TBox>
TBox* BoxRow(TPageBuilder& b, TBox* box, const QString& caption)
{
    // Returns the box in its own type, so that a caller can go on using it after the row is made.
    b.Widget(box, caption);
    return box;
}

// "Verteilung:", the same on the three grid pages.
void BuildDistribution(TDlgFuellung& d, QWidget* parent, QLayout* into, const std::string& p,
                       TPatternRepeat& (*pattern)(TDlgFuellung&))
{
    // p goes into the middle of the control names, so "Flower" gives "FIFlowerOffsetX" and
    // "CBFlowerStagger"; it must differ from page to page to keep the names apart. pattern is a
    // plain function pointer, so just lambdas without captures can be passed. It is called at each
    // read and write, so the bindings hold no reference to the pattern itself.
    TControlBinder& binder = d.PageBinder();
    TPageBuilder b(binder, Group(parent, into, QStringLiteral("Verteilung:")));
    // The fields hold tenths of a millimetre while the inputs show millimetres: an OffsetX of 25
    // is shown as 2.5, and typing 2.5 stores 25 again. The getter and setter copy pattern and
    // field, because they are kept after this helper and its arguments are gone; only the designer
    // is held by reference.
    const auto length = [&](const std::string& name, const QString& caption, float TPatternRepeat::*field) {
        b.Float(
            {name.c_str(), caption, QStringLiteral("mm"), -100, 100, 1, 1},
            [&d, pattern, field] { return (pattern(d).*field) / 10.0; },
            [&d, pattern, field](double v) { pattern(d).*field = float(v * 10); });
    };
    b.Widget(new QLabel(QStringLiteral("Offset:"), b.Container()));
    length("FI" + p + "OffsetX", QStringLiteral("horz.:"), &TPatternRepeat::OffsetX);
    length("FI" + p + "OffsetY", QStringLiteral("vert.:"), &TPatternRepeat::OffsetY);
    b.Widget(new QLabel(QStringLiteral("Abstand:"), b.Container()));
    length("FI" + p + "DeltaX", QStringLiteral("horz.:"), &TPatternRepeat::DeltaX);
    length("FI" + p + "DeltaY", QStringLiteral("vert.:"), &TPatternRepeat::DeltaY);
    b.Check(("CB" + p + "Stagger").c_str(), QStringLiteral("Jede 2. Reihe und Spalte versetzt"),
            [&d, pattern] { return pattern(d).Stagger; }, [&d, pattern](bool v) { pattern(d).Stagger = v; });
    b.Stretch();
}

// A fill box whose pop-up option ExtInfo1 shows and sets a flag.
TFillBoxOptions FlagOption(const QString& caption, std::function<bool&()> flag)
{
    // flag is copied into both callbacks, since they run long after this function has returned. It
    // yields a reference and is called anew each time, so the tick is read from and written to the
    // pattern as it is at that moment.
    TFillBoxOptions options;
    options.Opened = [caption, flag](TFrmPatternFill& popup) {
        popup.ExtInfo1()->setText(caption);
        popup.ExtInfo1()->setChecked(flag());
        popup.ExtInfo1()->show();
    };
    // Runs for each change the pop-up reports, not just for a click on this box; after a colour
    // change it simply writes the same flag value again.
    options.Changed = [flag](TFrmPatternFill& popup) { flag() = popup.ExtInfo1()->isChecked(); };
    return options;
}

// The gap input's minimum: minus the centre circle's radius in millimetres.
void FollowRadius(TFloatInput* gap, float radius)
{
    // radius is in tenths of a millimetre, as stored in the pattern: 50 gives a minimum of -5 mm,
    // and 0 allows no negative gap. The minimum given when the input was made is replaced by this
    // one.
    gap->SetMin(-radius / 10.0);
}

// Builds the flower page: the distribution on the left, centre circle and petals on the right. The
// centre diameter limits the petal gap, so both inputs are created first and bound afterwards, in
// an order that loading relies on.
void BuildFlowerPage(TDlgFuellung& d)
{
    QWidget* page = d.PatternPage(pkFlower);
    TControlBinder& binder = d.PageBinder();
    const auto repaint = [&d] { d.PreviewChanged(); };
    auto* columns = Columns(page);
    auto* left = Column(columns);
    // The return type must be written out. Without it the lambda would return a copy of the
    // flower, which neither matches the function pointer nor lets a setter reach the pattern.
    BuildDistribution(d, page, left, "Flower", [](TDlgFuellung& x) -> TPatternRepeat& { return x.Flower(); });
    auto* right = Column(columns);

    TPageBuilder inner(binder, Group(page, right, QStringLiteral("Innerer Kreis:")));
    // Created here to take its place in the row order, but bound further down: its setter needs
    // the gap input, which does not exist yet.
    TFloatInput* radius =
        inner.Float({"FIFlowerRadius", QStringLiteral("Durchmesser:"), QStringLiteral("mm"), 0, 200, 1, 1});
    // The fill stays owned by the pattern; the box asks for the pointer through the lambda. The
    // pop-up writes user changes into that fill directly, so the callback has nothing to store and
    // only refreshes the preview.
    BoxRow(inner,
           MakeFillBox(
               inner.Container(), "EBFlowerCenter", [&d] { return d.Flower().CenterFill.get(); }, repaint),
           QStringLiteral("Füllung:"));
    BoxRow(inner,
           MakeLineBox(binder, inner.Container(), "LSBFlowerCenter", [&d] { return d.Flower().CenterLine.get(); }),
           QStringLiteral("Umrahmung:"));

    TPageBuilder petal(binder, Group(page, right, QStringLiteral("Blütenblatt:")));
    // The flag lambda needs its bool& return type: with a plain bool the tick would go into a
    // copy, and the std::function would not accept it.
    BoxRow(petal,
           MakeFillBox(
               petal.Container(), "EBFlowerPental", [&d] { return d.Flower().PetalFill.get(); }, repaint,
               FlagOption(QStringLiteral("Jedes Blatt anders"), [&d]() -> bool& { return d.Flower().PetalsDiffer; })),
           QStringLiteral("Füllung:"));
    BoxRow(petal,
           MakeLineBox(binder, petal.Container(), "LSBFlowerPental", [&d] { return d.Flower().PetalLine.get(); }),
           QStringLiteral("Umrahmung:"));
    TFloatInput* gap =
        petal.Float({"FIFlowerAbstand", QStringLiteral("Abstand:"), QStringLiteral("mm"), -50, 100, 1, 1});
    gap->SetAutoRange(true);
    // The radius first, then the gap's minimum, then the gap: loading follows this order.
    BindShownFloat(
        binder, radius, [&d] { return d.Flower().Radius * 0.2; },
        [&d, gap](double v) {
            d.Flower().Radius = float(v / 0.2);
            FollowRadius(gap, d.Flower().Radius);
        });
    // On loading, the minimum has to fit the new radius before the gap is shown. With a radius of
    // 80 and a distance of -60 the input must allow -8 mm to show -6; a minimum left from a radius
    // of 20 would be -2 and shut that value out.
    binder.AddLoad([&d, gap] { FollowRadius(gap, d.Flower().Radius); });
    BindShownFloat(
        binder, gap, [&d] { return d.Flower().Distance / 10.0; },
        [&d](double v) { d.Flower().Distance = float(v * 10); });
    // Lengths and widths are stored in full, so the factor is 10, whereas the diameter inputs use
    // 0.2 because the pattern stores a radius: a petal of 35 mm is 350, a circle of 35 mm across
    // is a radius of 175.
    const auto length = [&](const char* name, const QString& caption, float TPatternFlower::*field) {
        petal.Float(
            {name, caption, QStringLiteral("mm"), 0, 200, 1, 1}, [&d, field] { return d.Flower().*field / 10.0; },
            [&d, field](double v) { d.Flower().*field = float(v * 10); });
    };
    length("FIFlowerLaenge", QStringLiteral("Blattlänge:"), &TPatternFlower::PetalLength);
    length("FIFlowerBreite", QStringLiteral("Blattbreite:"), &TPatternFlower::PetalWidth);
    petal.Int(
        {"IIFlowerBlaetter", QStringLiteral("Anzahl Blätter:"), QString(), 3, 40},
        [&d] { return d.Flower().PetalCount; }, [&d](int v) { d.Flower().PetalCount = v; });
    petal.Float(
        {"FIFlowerWinkel", QStringLiteral("Startwinkel:"), QStringLiteral("°"), 0, 359, 1, 1},
        [&d] { return d.Flower().Angle; }, [&d](double v) { d.Flower().Angle = float(v); });
    // Takes up the spare height, so the two group boxes stay together at the top of the column.
    right->addStretch(1);
}

// The star fill's options: "innerhalb der Form", "von innen heraus" and the inner colour.
TFillBoxOptions StarOptions(TDlgFuellung& d)
{
    TFillBoxOptions options;
    // A caption that is not null is what makes the pop-up show the extra colour row.
    options.ExtColour = QStringLiteral("Innere Farbe:");
    // The options depend on each other: "von innen heraus" counts only for a colour list inside
    // the form, and the inner colour only if that box is also unticked. With a colour list,
    // InShape true and FromInside false, both are enabled; ticking FromInside disables the colour
    // row, and changing to a gradient disables both. Only the enabled state changes, the stored
    // values remain.
    const auto enable = [&d](TFrmPatternFill& popup) {
        TPatternStar& s = d.Star();
        const bool list = s.Fill->Kind == pfkColorList;
        popup.ExtInfo2()->setEnabled(list && s.InShape);
        popup.Frame()->ExtColorPanel()->SetEnabled(list && s.InShape && !s.FromInside);
    };
    // enable is captured by copy because the callbacks outlive this function. The controls are
    // filled from the star each time the pop-up opens, as the same pop-up serves other fill boxes
    // with other captions and flags.
    options.Opened = [&d, enable](TFrmPatternFill& popup) {
        TPatternStar& s = d.Star();
        popup.ExtInfo1()->setText(QStringLiteral("innerhalb der Form"));
        popup.ExtInfo1()->setChecked(s.InShape);
        popup.ExtInfo1()->show();
        popup.ExtInfo2()->setText(QStringLiteral("von innen heraus"));
        popup.ExtInfo2()->setChecked(s.FromInside);
        popup.ExtInfo2()->show();
        popup.ExtColor()->SetARGB(s.InnerColor);
        enable(popup);
    };
    // The three values are stored before enable runs, because enable reads the star and not the
    // controls. The other way round, the enabled states would lag one change behind the ticks. The
    // fill's kind needs no copying: the pop-up has already written it when it reports the change.
    options.Changed = [&d, enable](TFrmPatternFill& popup) {
        TPatternStar& s = d.Star();
        s.InShape = popup.ExtInfo1()->isChecked();
        s.FromInside = popup.ExtInfo2()->isChecked();
        s.InnerColor = popup.ExtColor()->GetARGB();
        enable(popup);
    };
    return options;
}

// Builds the star page. Unlike the flower and circles pages it has no input whose range depends on
// another, so nearly every input is bound in the call that creates it.
void BuildStarPage(TDlgFuellung& d)
{
    QWidget* page = d.PatternPage(pkStar);
    TControlBinder& binder = d.PageBinder();
    auto* columns = Columns(page);
    auto* left = Column(columns);
    BuildDistribution(d, page, left, "Star", [](TDlgFuellung& x) -> TPatternRepeat& { return x.Star(); });
    auto* right = Column(columns);
    TPageBuilder form(binder, Group(page, right, QStringLiteral("Form:")));
    form.Int(
        {"IIStarCorners", QStringLiteral("Ecken:"), QString(), 3, 40}, [&d] { return d.Star().Corners(); },
        [&d](int v) { d.Star().SetCorners(v); });
    form.Float(
        {"FIStarConcav", QStringLiteral("Dellung:"), QString(), -100, 100, 1, 1}, [&d] { return d.Star().Concav(); },
        [&d](double v) { d.Star().SetConcav(float(v)); });
    // The size shown is the full width across, the pattern keeps the radius in tenths of a
    // millimetre: a radius of 250 is shown as 50 mm, and the upper limit of 500 mm stores 2500.
    form.Float(
        {"FIStarSize", QStringLiteral("Größe:"), QStringLiteral("mm"), 0, 500, 1, 1},
        [&d] { return d.Star().Radius() * 0.2; }, [&d](double v) { d.Star().SetRadius(float(v / 0.2)); });
    form.Float(
        {"FIStarAngle", QStringLiteral("Drehung:"), QStringLiteral("°"), 0, 360, 1, 1}, [&d] { return d.Star().Angle; },
        [&d](double v) { d.Star().Angle = float(v); });
    TPageBuilder colours(binder, Group(page, right, QStringLiteral("Farben:")));
    BoxRow(colours,
           MakeFillBox(
               colours.Container(), "EBStarFill", [&d] { return d.Star().Fill.get(); }, [&d] { d.PreviewChanged(); },
               StarOptions(d)),
           QStringLiteral("Füllung:"));
    BoxRow(colours, MakeLineBox(binder, colours.Container(), "LSBStarLine", [&d] { return d.Star().Line.get(); }),
           QStringLiteral("Umrahmung:"));
    right->addStretch(1);
}

// Builds the circles page on the same plan as the flower page: the inner circle's diameter sets
// the minimum of the outer circles' gap, and the two are bound in that order after both exist.
void BuildCirclesPage(TDlgFuellung& d)
{
    QWidget* page = d.PatternPage(pkCircles);
    TControlBinder& binder = d.PageBinder();
    const auto repaint = [&d] { d.PreviewChanged(); };
    auto* columns = Columns(page);
    auto* left = Column(columns);
    BuildDistribution(d, page, left, "Circles", [](TDlgFuellung& x) -> TPatternRepeat& { return x.Circles(); });
    auto* right = Column(columns);

    TPageBuilder inner(binder, Group(page, right, QStringLiteral("Innerer Kreis:")));
    // Left unbound until the gap input in the next group has been made.
    TFloatInput* radius =
        inner.Float({"FICirclesInnerRadius", QStringLiteral("Durchmesser:"), QStringLiteral("mm"), 0, 200, 1, 1});
    BoxRow(inner,
           MakeFillBox(
               inner.Container(), "EBCirclesInner", [&d] { return d.Circles().InnerFill.get(); }, repaint),
           QStringLiteral("Füllung:"));
    BoxRow(inner,
           MakeLineBox(binder, inner.Container(), "LSBCirclesInner", [&d] { return d.Circles().InnerLine.get(); }),
           QStringLiteral("Umrahmung:"));

    TPageBuilder outer(binder, Group(page, right, QStringLiteral("Äußere Kreise:")));
    BoxRow(outer,
           MakeFillBox(
               outer.Container(), "EBCirclesOuter", [&d] { return d.Circles().OuterFill.get(); }, repaint,
               FlagOption(QStringLiteral("Jeder Kreis anders"), [&d]() -> bool& { return d.Circles().CirclesDiffer; })),
           QStringLiteral("Füllung:"));
    BoxRow(outer,
           MakeLineBox(binder, outer.Container(), "LSBCirclesOuter", [&d] { return d.Circles().OuterLine.get(); }),
           QStringLiteral("Umrahmung:"));
    TFloatInput* gap =
        outer.Float({"FICirclesOuterDistance", QStringLiteral("Abstand:"), QStringLiteral("mm"), -50, 100, 1, 1});
    gap->SetAutoRange(true);
    // Typing a diameter of 30 stores an InnerRadius of 150 and moves the gap's minimum to -15 mm
    // at once. Radius, minimum and gap are registered in this order, so that loading never shows a
    // gap against the limit of the previous pattern.
    BindShownFloat(
        binder, radius, [&d] { return d.Circles().InnerRadius * 0.2; },
        [&d, gap](double v) {
            d.Circles().InnerRadius = float(v / 0.2);
            FollowRadius(gap, d.Circles().InnerRadius);
        });
    // Repeats for loading what the setter above does for typing; it has to stay between the two
    // bindings.
    binder.AddLoad([&d, gap] { FollowRadius(gap, d.Circles().InnerRadius); });
    BindShownFloat(
        binder, gap, [&d] { return d.Circles().OuterDistance / 10.0; },
        [&d](double v) { d.Circles().OuterDistance = float(v * 10); });
    // Again a diameter over a stored radius: 200 mm, the upper limit, is an OuterRadius of 1000.
    outer.Float(
        {"FICirclesOuterRadius", QStringLiteral("Durchmesser:"), QStringLiteral("mm"), 0, 200, 1, 1},
        [&d] { return d.Circles().OuterRadius * 0.2; }, [&d](double v) { d.Circles().OuterRadius = float(v / 0.2); });
    outer.Int(
        {"IICirclesOuterCircles", QStringLiteral("Anzahl Kreise:"), QString(), 3, 40},
        [&d] { return d.Circles().OuterCount; }, [&d](int v) { d.Circles().OuterCount = v; });
    outer.Float(
        {"FICirclesOuterAngle", QStringLiteral("Startwinkel:"), QStringLiteral("°"), 0, 359, 1, 1},
        [&d] { return d.Circles().OuterAngle; }, [&d](double v) { d.Circles().OuterAngle = float(v); });
    right->addStretch(1);
}

// Builds the rays page. Its sizes are fractions shown in per cent, not lengths, with the line
// width as the exception, and one input there switches between two fields and units.
void BuildRaysPage(TDlgFuellung& d)
{
    QWidget* page = d.PatternPage(pkRays);
    TControlBinder& binder = d.PageBinder();
    const auto repaint = [&d] { d.PreviewChanged(); };
    // An outer vertical layout is needed because the footnote runs below both columns. The columns
    // get stretch 1 and so all the spare height, the note just the height of its text.
    auto* outerColumn = new QVBoxLayout(page);
    outerColumn->setContentsMargins(6, 6, 6, 6);
    auto* columns = new QHBoxLayout;
    outerColumn->addLayout(columns, 1);
    auto* left = Column(columns);
    auto* right = Column(columns);

    TPageBuilder centre(binder, Group(page, left, QStringLiteral("Zentrum:")));
    centre.Float(
        {"FIRaysInnerSize", QStringLiteral("Durchmesser*:"), QStringLiteral("%"), 0, 50, 1, 1},
        [&d] { return d.Rays().InnerSize * 100.0; }, [&d](double v) { d.Rays().InnerSize = float(v / 100); });
    // The centre is offered no colour list, so its pop-up opens in the short form; the rays' own
    // fill further down keeps the default options.
    TFillBoxOptions noList;
    noList.ColourList = false;
    BoxRow(centre,
           MakeFillBox(
               centre.Container(), "EBRaysInnerFill", [&d] { return d.Rays().CenterFill.get(); }, repaint, noList),
           QStringLiteral("Füllung:"));
    BoxRow(centre,
           MakeLineBox(binder, centre.Container(), "LSBRaysInnerLine", [&d] { return d.Rays().CenterLine.get(); }),
           QStringLiteral("Umrahmung:"));
    // CenterX and CenterY are fractions of the area with 0.5 as its middle, while the inputs count
    // from the middle: 0.75 is shown as 25, and typing -50 stores 0, the edge.
    centre.Float(
        {"FIRaysCenterH", QStringLiteral("Horiz. Lage: "), QStringLiteral("%"), -50, 50, 1, 1},
        [&d] { return (d.Rays().CenterX - 0.5) * 100; }, [&d](double v) { d.Rays().CenterX = float(v / 100 + 0.5); });
    centre.Float(
        {"FIRaysCenterV", QStringLiteral("Vert. Lage: "), QStringLiteral("%"), -50, 50, 1, 1},
        [&d] { return (d.Rays().CenterY - 0.5) * 100; }, [&d](double v) { d.Rays().CenterY = float(v / 100 + 0.5); });
    auto* where = new QLabel(QStringLiteral("relativ zur Breite\r\nbzw. Höhe der\r\nFüllfläche"), centre.Container());
    where->setObjectName(QStringLiteral("LbRaysRelPos"));
    centre.Widget(where);
    centre.Stretch();

    TPageBuilder rays(binder, Group(page, right, QStringLiteral("Strahlen:")));
    rays.Int(
        {"IIRaysRays", QStringLiteral("Anzahl:"), QString(), 10, 200}, [&d] { return d.Rays().RayCount; },
        [&d](int v) { d.Rays().RayCount = v; });
    // A fraction from 0 to 0.5 in the pattern: 0.2 is shown as 20 %.
    TFloatInput* start = rays.Float(
        {"FIRaysRayStart", QStringLiteral("Abstand*:"), QStringLiteral("%"), 0, 50, 1, 1},
        [&d] { return d.Rays().RayStart * 100.0; }, [&d](double v) { d.Rays().RayStart = float(v / 100); });
    start->SetAutoRange(true);
    rays.Check(
        "CBRaysPeaked", QStringLiteral("Spitzer Beginn"), [&d] { return d.Rays().Peaked; },
        [&d](bool v) { d.Rays().Peaked = v; });
    TFloatInput* end = rays.Float(
        {"FIRaysRayEnd", QStringLiteral("Länge*:"), QStringLiteral("%"), 50, 200, 1, 1},
        [&d] { return d.Rays().RayEnd * 100.0; }, [&d](double v) { d.Rays().RayEnd = float(v / 100); });
    // Ticking only disables the length input. RayEnd keeps its value, so unticking brings the
    // former length back into use.
    rays.Check(
        "CBRaysAutoLen", QStringLiteral("Automatisch"), [&d] { return d.Rays().AutoLength; },
        [&d, end](bool v) {
            d.Rays().AutoLength = v;
            end->setEnabled(!v);
        });
    // The enabled state belongs to the loaded pattern too, so it is set on loading as well as on a
    // click.
    binder.AddLoad([&d, end] { end->setEnabled(!d.Rays().AutoLength); });

    // One input for two fields: the line width in millimetres while "Linien" is ticked, the
    // relative width in per cent otherwise; the other field keeps its value.
    TFloatInput* width = rays.Float({"FIRaysRayWidth", QStringLiteral("Rel. Breite:"), QString(), 1, 100, 1, 1});
    width->SetValue(1);
    // Must be fetched before the next row is added, as it is the caption of the latest one. The
    // label is kept because its text changes with the unit.
    QLabel* widthLabel = rays.LastCaption();
    widthLabel->setObjectName(QStringLiteral("LbRaysRayWidth"));
    // Getter and setter both choose the field by AsLines at the moment they run. With a LineWidth
    // of 25 and a RelWidth of 0.4 the input shows 2.5 for lines and 40 otherwise. The returned
    // function shows the value again after the choice has changed.
    const auto showWidth = BindShownFloat(
        binder, width, [&d] { return d.Rays().AsLines ? d.Rays().LineWidth / 10.0 : d.Rays().RelWidth * 100.0; },
        [&d](double v) {
            if (d.Rays().AsLines)
                d.Rays().LineWidth = float(v * 10);
            else
                d.Rays().RelWidth = float(v / 100);
        });
    // Caption and number change together, so a value never stands beside the wrong unit.
    const auto updateWidthInput = [&d, widthLabel, showWidth] {
        widthLabel->setText(d.Rays().AsLines ? QStringLiteral("Breite (mm):") : QStringLiteral("Rel. Breite:"));
        showWidth();
    };
    binder.AddLoad(updateWidthInput);
    rays.Check(
        "CBRaysAsLines", QStringLiteral("Linien"), [&d] { return d.Rays().AsLines; },
        [&d, updateWidthInput](bool v) {
            // The flag has to be stored first: updateWidthInput reads it from the pattern, and
            // would otherwise show the width and caption of the mode just left.
            d.Rays().AsLines = v;
            updateWidthInput();
        });
    BoxRow(rays,
           MakeFillBox(
               rays.Container(), "EBRaysRayFill", [&d] { return d.Rays().RayFill.get(); }, repaint),
           QStringLiteral("Füllung:"));
    BoxRow(rays, MakeLineBox(binder, rays.Container(), "LSBRaysRayLine", [&d] { return d.Rays().RayLine.get(); }),
           QStringLiteral("Umrahmung:"));
    rays.Stretch();

    // Explains the asterisk in the captions "Durchmesser*:", "Abstand*:" and "Länge*:", which
    // occur in both groups; hence its parent is the page and not a group box.
    auto* note = new QLabel(QStringLiteral("* relativ zur kürzesten Seite der Füllfläche "), page);
    note->setObjectName(QStringLiteral("LbRaysNote"));
    outerColumn->addWidget(note);
}

} // namespace

// To be called once per designer: a second call would try to give each page another layout and
// would bind a second set of controls under the same names. The callbacks made here keep a
// reference to the designer, so it must outlive the controls and the binder's load steps.
void BuildRepeatPages(TDlgFuellung& designer)
{
    BuildFlowerPage(designer);
    BuildStarPage(designer);
    BuildCirclesPage(designer);
    BuildRaysPage(designer);
}
