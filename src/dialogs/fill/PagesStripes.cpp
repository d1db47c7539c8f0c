// The pages "Streifen" (a list of stripes with element fills, turned as a whole) and "Fäden"
// (random threads in a square picture).
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DlgColors.h"
#include "controls/ExpandBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/fill/ColourGrid.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FillPageParts.h"
#include "dialogs/fill/FillPages.h"
#include "drawing/PatternFills.h"
#include "drawing/Patterns.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// A container for one field of a row, so that the fields of a row stand side by side.
TPageBuilder RowField(TListRow* row)
{
    auto* field = new QWidget(row);
    row->Fields()->addWidget(field);
    // The builder works on the row's own binder, so that the fields of a row are filled together
    // when SetStripe loads that binder.
    TPageBuilder b(row->Binder(), field);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    return b;
}

// A row of the stripe list: the stripe's element fill, width and gap.
class TFraFuellungStreifen : public TListRow {
public:
    TFraFuellungStreifen(QWidget* parent, int index) : TListRow(parent, true, false)
    {
        setObjectName(QStringLiteral("FraFuellungStreifen%1").arg(index));
        TPageBuilder fill = RowField(this);
        // The fill getter allows for a row that has no stripe yet. The getters of width and gap
        // below read FStripe unchecked, so the row's binder may only be loaded once SetStripe has
        // set a stripe.
        FFillBox = MakeFillBox(
            fill.Container(), "EBLineFill", [this] { return FStripe ? FStripe->Fill.get() : nullptr; },
            [this] { DoChange(); });
        fill.Widget(FFillBox, QStringLiteral("Füllung:"));
        // The pattern stores tenths of a millimetre: 2.5 mm in the input is a Width of 25, and the
        // range of 1 to 100 mm is stored as 10 to 1000. The gap below uses the same scale, but may
        // be 0.
        RowField(this).Float(
            {"FILineSize", QStringLiteral("Breite:"), QStringLiteral("mm"), 1, 100, 1, 1},
            [this] { return FStripe->Width / 10.0; }, [this](double v) { FStripe->Width = float(v * 10); });
        RowField(this).Float(
            {"FILineGap", QStringLiteral("Abstand:"), QStringLiteral("mm"), 0, 100, 1, 1},
            [this] { return FStripe->Gap / 10.0; }, [this](double v) { FStripe->Gap = float(v * 10); });
    }

    // Binds the row to the stripe now standing at index. Stripes are compared by address: a row
    // that keeps its stripe keeps its inputs as they are, so a value of that stripe changed from
    // outside the row would not show up here.
    void SetStripe(TPatternStripe* stripe, int index, int count)
    {
        if (stripe != FStripe) {
            FStripe = stripe;
            Binder().Load();
            // The fill box gets its fill through the getter and not through the binder, so loading
            // the binder does not cover it and it has to be repainted separately.
            FFillBox->update();
        }
        // Done even for an unchanged stripe, because adding or deleting another stripe changes the
        // count and with it the row's place in the list.
        SetPlace(index, count);
    }
    TPatternStripe* Stripe() const { return FStripe; }

private:
    void DoChange()
    {
        if (OnChange)
            OnChange();
    }
    // Not owned: the stripe belongs to the pattern, which takes it over in AddStripe and releases
    // it in DeleteStripe. Null until the first SetStripe.
    TPatternStripe* FStripe = nullptr;
    TExpandBox* FFillBox;
};

// Builds the page from top to bottom: rotation with presets, the common width and gap, the list
// and the button that appends a stripe. The handlers keep a reference to the dialog and call
// d.Stripes() afresh each time, so no pointer to a pattern goes stale in them; the dialog has to
// outlive the page.
void BuildStripesPage(TDlgFuellung& d)
{
    QWidget* page = d.PatternPage(pkStripes);
    TControlBinder& binder = d.PageBinder();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(6, 6, 6, 6);

    auto* top = new QWidget(page);
    column->addWidget(top);
    TPageBuilder b(binder, top);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    TFloatInput* angle = b.Float({"FIStripesAngle", QStringLiteral("Drehung:"), QStringLiteral("°"), -180, 180, 1, 1});
    // The returned function is kept for the presets, which change the pattern without going
    // through the input and then have to bring the shown number into line.
    const auto showAngle = BindShownFloat(
        binder, angle, [&d] { return d.Stripes().Angle; }, [&d](double v) { d.Stripes().Angle = float(v); });
    // The presets write their angle even when the input shows it already.
    auto* presets = new QWidget(top);
    auto* presetRow = new QHBoxLayout(presets);
    presetRow->setContentsMargins(0, 0, 0, 0);
    presetRow->setSpacing(1);
    // Steps of 22.5 degrees from 90 down to -67.5. The names carry only the whole degrees and P or
    // N for the sign, so 67.5 is P67 and -22.5 is N22.
    const std::pair<const char*, double> presetAngles[] = {
        {"BtnStripesP90", 90}, {"BtnStripesP67", 67.5},  {"BtnStripesP45", 45},  {"BtnStripesP22", 22.5},
        {"BtnStripes0", 0},    {"BtnStripesN22", -22.5}, {"BtnStripesN45", -45}, {"BtnStripesN67", -67.5},
    };
    for (const auto& [name, value] : presetAngles) {
        auto* button = new TPictureSpeedBtn(name, QString(), AnglePicture(value), presets);
        button->SetGroupIndex(0);
        presetRow->addWidget(button);
        // The value is copied into the handler under a new name: presetAngles is a local array and
        // is gone by the time a button is clicked.
        QObject::connect(button, &TCustomSpeedBtn::OnClick, button, [&d, &binder, showAngle, angle = value] {
            binder.Write([&] { d.Stripes().Angle = float(angle); });
            // Comes after the write, since the number to show is read from the pattern.
            showAngle();
        });
    }
    presetRow->addStretch(1);
    b.Widget(presets);

    auto* panels = new QHBoxLayout;
    column->addLayout(panels);
    // Ticking the panel only sets the flag. The widths of the single stripes are not overwritten
    // and are still there when the tick is removed; the same holds for the gaps below.
    TZanCheckPanel* sizes = MakeSamePanel(
        binder, page, "CPStripesSameSizes", [&d] { return d.Stripes().SameSizes; },
        [&d](bool v) { d.Stripes().SameSizes = v; });
    TPageBuilder(binder, sizes)
        .Float(
            {"FIStripesSameSize", QStringLiteral("gleicher Breite:"), QStringLiteral("mm"), 1, 100, 1, 1},
            [&d] { return d.Stripes().SameSize / 10.0; }, [&d](double v) { d.Stripes().SameSize = float(v * 10); });
    TZanCheckPanel* gaps = MakeSamePanel(
        binder, page, "CPStripesSameGaps", [&d] { return d.Stripes().SameGaps; },
        [&d](bool v) { d.Stripes().SameGaps = v; });
    TPageBuilder(binder, gaps)
        .Float(
            {"FIStripesSameGap", QStringLiteral("gleichem Abstand:"), QStringLiteral("mm"), 0, 100, 1, 1},
            [&d] { return d.Stripes().SameGap / 10.0; }, [&d](double v) { d.Stripes().SameGap = float(v * 10); });
    for (TZanCheckPanel* p : {sizes, gaps}) {
        p->setFixedHeight(62);
        panels->addWidget(p);
    }

    auto* list = new TRowList(page);
    list->setObjectName(QStringLiteral("SBStripes"));
    column->addWidget(list, 1);
    // The list knows nothing of stripes and works through three functions: Count gives the number
    // of rows, MakeRow creates an empty row and BindRow gives it the stripe at its index. Row i
    // shows stripe i, so changes are made in the pattern first and the rows follow.
    list->Count = [&d] { return d.Stripes().Count(); };
    list->MakeRow = [&d, list](QWidget* parent, int index) -> TListRow* {
        auto* row = new TFraFuellungStreifen(parent, index);
        row->OnChange = [&d] { d.PreviewChanged(); };
        row->OnDelete = [&d, list](int i) {
            // The list is never emptied here: the only stripe's delete button is disabled.
            if (d.Stripes().Count() <= 1 || i < 0 || i >= d.Stripes().Count())
                return;
            // Rows stand for places, not for certain stripes, so it is the last row that goes,
            // whichever stripe was deleted. With four stripes, deleting stripe 1 leaves rows 0 to
            // 2, and row 1 then belongs to the former stripe 2.
            d.Stripes().DeleteStripe(i);
            list->RemoveLastRow();
            d.PreviewChanged();
        };
        row->OnMoveDown = [&d, list](int i) {
            // The last stripe has no neighbour below: with three stripes, i = 2 gives i + 1 = 3
            // and nothing happens.
            if (i < 0 || i + 1 >= d.Stripes().Count())
                return;
            d.Stripes().Exchange(i, i + 1);
            // Only the pattern has changed places so far; the refresh binds the rows again, so
            // that both show their new stripes.
            list->Refresh();
            d.PreviewChanged();
        };
        row->OnMoveUp = [&d, list](int i) {
            if (i <= 0 || i >= d.Stripes().Count())
                return;
            d.Stripes().Exchange(i, i - 1);
            list->Refresh();
            d.PreviewChanged();
        };
        return row;
    };
    list->BindRow = [&d](TListRow* row, int index, int count) {
        static_cast<TFraFuellungStreifen*>(row)->SetStripe(d.Stripes().GetStripe(index), index, count);
    };
    // Needs MakeRow to be set already. The sample row has neither a parent nor a stripe and serves
    // to find the width, so the constructor of a row must not touch FStripe.
    list->FitRowWidth(list->MakeRow(nullptr, 0));
    // Each load of the page may bring a pattern with another number of stripes, so the rows are
    // made anew and not just refreshed.
    binder.AddLoad([list] { list->Rebuild(); });

    auto* append = MakeTextButton(page, "BtnStripesAppend", bkNew, QStringLiteral("Weiteren Streifen hinzufügen"));
    column->addWidget(append, 0, Qt::AlignLeft);
    QObject::connect(append, &QPushButton::clicked, append, [&d, list] {
        TPatternStripes& s = d.Stripes();
        // A new stripe starts as a copy of the last one; only an empty list gets a default stripe.
        // The stripe has to be in the pattern before AddRow, which needs something to bind the new
        // row to.
        s.AddStripe(s.Count() > 0 ? TPatternStripe::CreateCopy(*s.GetStripe(s.Count() - 1))
                                  : std::make_unique<TPatternStripe>());
        list->AddRow();
        d.PreviewChanged();
    });
}

// --- threads -------------------------------------------------------------------------------------

class TThreadsColours : public QObject {
public:
    // Adds the colour row and the grid to the given layout. The object is a child of the page and
    // is released with it. The pattern holds the colours; the grid and the colour box only display
    // them, so every handler changes the pattern first and then calls Show.
    TThreadsColours(TDlgFuellung& d, QWidget* page, QLayout* into) : QObject(page), FD(d)
    {
        auto* top = new QHBoxLayout;
        // The cast is unchecked: the caller has to pass a QBoxLayout, as BuildThreadsPage does
        // with its QVBoxLayout.
        static_cast<QBoxLayout*>(into)->addLayout(top);
        top->addWidget(new QLabel(QStringLiteral("Fädenfarbe(n):"), page));
        top->addWidget(new QLabel(QStringLiteral("Aktuell ausgewählte Farbe:"), page));
        FCurrent = new TZanColorBox(page);
        FCurrent->setObjectName(QStringLiteral("CBThreadsCurrentColor"));
        FCurrent->setFixedSize(60, 24);
        FCurrent->OnBtnClick = [](QObject*, TColor& colour, std::uint8_t& alpha, bool& changed) {
            // Thread colours are always opaque.
            changed = TDlgColors::Execute(colour, false);
            alpha = 255;
        };
        top->addWidget(FCurrent);
        auto button = [page, top](const char* name, TImgButtonKind kind, const QString& hint) {
            auto* b = new TImgSpeedBtn(page);
            b->setObjectName(QLatin1String(name));
            b->SetKind(kind);
            b->setToolTip(hint);
            b->setFixedSize(25, 25);
            top->addWidget(b);
            return b;
        };
        FAppend = button("BtnThreadsColorAppend", bkNew, QStringLiteral("Hinzufügen einer weiteren Farbe"));
        FDelete = button("BtnThreadsColorDelete", bkDelete, QStringLiteral("Entfernt die aktuelle Farbe"));
        top->addStretch(1);
        FGrid = new TColourGrid(page);
        FGrid->setObjectName(QStringLiteral("DGThreadsColors"));
        static_cast<QBoxLayout*>(into)->addWidget(FGrid);

        connect(FAppend, &TCustomSpeedBtn::OnClick, this, [this] { AppendClick(); });
        connect(FDelete, &TCustomSpeedBtn::OnClick, this, [this] { DeleteClick(); });
        connect(FCurrent, &TZanColorBox::OnChanged, this, [this] { CurrentColourChosen(); });
        connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int, int column) {
            // Each colour is one column of the grid. Qt reports column -1 when there is no current
            // cell, and the grid may for a moment have other columns than the pattern has colours,
            // hence both limits.
            if (column >= 0 && column < FD.Threads().ColorCount())
                FCurrent->SetARGB(FD.Threads().GetColor(column));
            FGrid->viewport()->update();
        });
        // The first press of the double click has already made the cell current, so the box holds
        // its colour when the selection opens. The result comes back through CurrentColourChosen.
        connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this] { FCurrent->SelectColor(); });
        connect(FGrid, &TColourGrid::ColumnDragged, this, [this](int from, int to) {
            FD.Threads().MoveColor(from, to);
            // The grid is filled again from the pattern, with the cursor following the dragged
            // colour to its new place.
            Show(to);
            FD.ThreadsChanged();
        });
    }

    // The list with the cursor at column, the current colour box and the delete button.
    void Show(int column)
    {
        const TPatternThreads& t = FD.Threads();
        FGrid->SetColours(t.Colors, column);
        // The column is read back from the grid, because the requested one may lie behind the end:
        // deleting the last of three colours calls Show(2) when only columns 0 and 1 remain.
        // SetColours has to leave the cursor on an existing column.
        if (t.ColorCount() > 0)
            FCurrent->SetARGB(t.GetColor(FGrid->currentColumn()));
        FDelete->setEnabled(t.ColorCount() > 1);
    }

private:
    void AppendClick()
    {
        TColor colour = clBlack;
        if (!TDlgColors::Execute(colour, false))
            return;
        // Reached only when the dialog was confirmed. The new colour goes to the end, which is why
        // the cursor is then set to ColorCount() - 1.
        FD.Threads().AddColor(ColorToARGB(colour));
        Show(FD.Threads().ColorCount() - 1);
        FD.ThreadsChanged();
    }
    void DeleteClick()
    {
        TPatternThreads& t = FD.Threads();
        const int at = FGrid->currentColumn();
        // At least one colour has to stay, even if the click arrives while the button is not yet
        // disabled.
        if (t.ColorCount() <= 1 || at < 0 || at >= t.ColorCount())
            return;
        t.DeleteColor(at);
        // The cursor keeps its place, so the colour that moved up becomes the current one.
        Show(at);
        FD.ThreadsChanged();
    }
    void CurrentColourChosen()
    {
        const int at = FGrid->currentColumn();
        if (at < 0 || at >= FD.Threads().ColorCount())
            return;
        // Sets the alpha byte to 255 and leaves the colour alone: 0x00336699 becomes 0xFF336699.
        FD.Threads().SetColor(at, FCurrent->GetARGB() | 0xFF000000u);
        Show(at);
        FD.ThreadsChanged();
    }

    TDlgFuellung& FD;
    TZanColorBox* FCurrent;
    TImgSpeedBtn* FAppend;
    TImgSpeedBtn* FDelete;
    TColourGrid* FGrid;
};

// Builds the general inputs on the left, the panels for straight and curved threads on the right,
// and below them the colours and the button for a new picture. Both panels stay visible, but only
// the one matching Curved is enabled.
void BuildThreadsPage(TDlgFuellung& d)
{
    QWidget* page = d.PatternPage(pkThreads);
    TControlBinder& binder = d.PageBinder();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(6, 6, 6, 6);
    auto* columns = new QHBoxLayout;
    column->addLayout(columns);

    // Every change draws new threads.
    const auto threads = [&d](auto set) {
        // Wraps a setter of the form (pattern, value) into the one-argument form the inputs
        // expect, for int and bool alike. The setter is copied, as the result outlives this call,
        // and it runs before ThreadsChanged so that the new threads use the new value.
        return [&d, set](auto v) {
            set(d.Threads(), v);
            d.ThreadsChanged();
        };
    };
    auto* left = new QWidget(page);
    columns->addWidget(left);
    TPageBuilder b(binder, left);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    b.Int(
        {"IIThreadsAnzahl", QStringLiteral("Anzahl Fäden:"), QString(), 50, 10000, 10},
        [&d] { return d.Threads().ThreadCount; }, threads([](TPatternThreads& t, int v) { t.ThreadCount = v; }));
    b.Int(
        {"IIThreadsLaenge", QStringLiteral("max. Fadenlänge:"), QStringLiteral("Px"), 50, 1000},
        [&d] { return d.Threads().MaxLength; }, threads([](TPatternThreads& t, int v) { t.MaxLength = v; }));
    b.Int(
        {"IIThreadsGroesse", QStringLiteral("Mustergröße:"), QStringLiteral("Px"), 64, 1024},
        [&d] { return d.Threads().PatternSize; }, threads([](TPatternThreads& t, int v) { t.PatternSize = v; }));

    auto* straight = new TZanPanel(page);
    straight->setObjectName(QStringLiteral("PnThreadsGerade"));
    straight->SetBevelOuter(bvNone);
    auto* curved = new TZanPanel(page);
    curved->setObjectName(QStringLiteral("PnThreadsGebogen"));
    curved->SetBevelOuter(bvNone);
    const auto switchPanels = [straight, curved](bool isCurved) {
        // Disabling a panel disables the inputs inside it too, so thickness, rotation, deviation,
        // cross threads and spread can be set for straight threads only, and the rounding for
        // curved ones only.
        straight->setEnabled(!isCurved);
        curved->setEnabled(isCurved);
    };
    b.Radios(
        QString(),
        {{"RBThreadsGerade", QStringLiteral("Gerade Fäden"), 0},
         {"RBThreadsGebogen", QStringLiteral("Gebogene Fäden"), 1}},
        [&d] { return d.Threads().Curved ? 1 : 0; }, threads([switchPanels](TPatternThreads& t, int v) {
            t.Curved = v == 1;
            switchPanels(t.Curved);
        }));
    // The radio buttons' setter switches the panels on a change; after a load this step does it.
    binder.AddLoad([&d, switchPanels] { switchPanels(d.Threads().Curved); });

    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    right->addWidget(straight);
    right->addWidget(curved);
    TPageBuilder s(binder, straight);
    s.Grid()->setContentsMargins(0, 0, 0, 0);
    // "Spreizung" is made after the inputs that enable it.
    auto spread = std::make_shared<TMyCheckBox*>(nullptr);
    // The slot is shared, so the copies of this function taken by the inputs below see the check
    // box once it is stored there; until then the call does nothing. Thickness 2 with deviation 1
    // enables the box, thickness 1 or deviation 0 disables it. The stored Spread value is left as
    // it is.
    const auto enableSpread = [spread](const TPatternThreads& t) {
        if (*spread)
            (*spread)->setEnabled(t.Thickness >= 2 && t.Deviation > 0);
    };
    s.Int(
        {"IIThreadsDicke", QStringLiteral("Fadendicke:"), QStringLiteral("Px"), 1, 10},
        [&d] { return d.Threads().Thickness; }, threads([enableSpread](TPatternThreads& t, int v) {
            t.Thickness = v;
            enableSpread(t);
        }));
    s.Int(
        {"IIThreadsDrehung", QStringLiteral("Drehung:"), QStringLiteral("°"), 0, 360},
        [&d] { return int(std::nearbyint(d.Threads().Rotation)); },
        threads([](TPatternThreads& t, int v) { t.Rotation = v; }));
    s.Int(
        {"IIThreadsAbweichung", QStringLiteral("Abweichung:"), QStringLiteral("°"), 0, 45},
        [&d] { return d.Threads().Deviation; }, threads([enableSpread](TPatternThreads& t, int v) {
            t.Deviation = v;
            enableSpread(t);
        }));
    s.Check(
        "CBThreadsQuer", QStringLiteral("Querfäden"), [&d] { return d.Threads().CrossThreads; },
        threads([](TPatternThreads& t, bool v) { t.CrossThreads = v; }));
    *spread = s.Check(
        "CBThreadsZufall", QStringLiteral("Spreizung"), [&d] { return d.Threads().Spread; },
        threads([](TPatternThreads& t, bool v) { t.Spread = v; }));
    // Brings the check box into line after a load, when neither thickness nor deviation was
    // changed by hand.
    binder.AddLoad([&d, enableSpread] { enableSpread(d.Threads()); });
    TPageBuilder c(binder, curved);
    c.Grid()->setContentsMargins(0, 0, 0, 0);
    c.Int(
        {"IIThreadsRundung", QStringLiteral("Rundung:"), QStringLiteral("°"), 0, 360},
        [&d] { return d.Threads().Curvature; }, threads([](TPatternThreads& t, int v) { t.Curvature = v; }));
    right->addStretch(1);

    auto* colours = new TThreadsColours(d, page, column);
    // A loaded pattern starts with its first colour as the current one.
    binder.AddLoad([colours] { colours->Show(0); });
    auto* update = MakeTextButton(page, "BtnThreadsUpdate", bkUndo, QStringLiteral("Muster neu erzeugen"));
    column->addWidget(update, 0, Qt::AlignLeft);
    column->addStretch(1);
    // No setting changes here: the same call that follows every input draws the threads again.
    QObject::connect(update, &QPushButton::clicked, update, [&d] { d.ThreadsChanged(); });
}

} // namespace

void BuildStripesPages(TDlgFuellung& designer)
{
    // Each of the two functions fetches its own page by pattern kind and adds its load steps to
    // the binder it gets from the dialog.
    BuildStripesPage(designer);
    BuildThreadsPage(designer);
}
