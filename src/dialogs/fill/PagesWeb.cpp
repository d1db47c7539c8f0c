// The fabric pages: "Vichy-Muster" (two lists of crossing stripes) and "Tartan-Muster" (a sett of
// bands, each with its own stripes, one band per tab).
#include "base/ExtDlg.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/DlgColors.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FillPageParts.h"
#include "dialogs/fill/FillPages.h"
#include "drawing/Patterns.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// Gives one field of a row its own widget and builder. The builder is tied to the row's binder,
// not the page's, so a row can be reloaded alone when it is given another stripe.
TPageBuilder RowField(TListRow* row)
{
    auto* field = new QWidget(row);
    row->Fields()->addWidget(field);
    TPageBuilder b(row->Binder(), field);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    return b;
}

// A colour box of a row or band whose button opens the colour dialog with opacity.
TZanColorBox* RowColour(TPageBuilder& b, const QString& caption, std::function<ARGB&()> colour)
{
    // colour yields a reference, so one function serves both for reading and for writing. It is
    // called at each use, which lets the row change the stripe behind it.
    return b.Color(
        "CBFarbe", caption, [colour] { return colour(); }, [colour](ARGB v) { colour() = v; });
}

// --- Vichy ---------------------------------------------------------------------------------------

class TFraFuellungStoffStreifen : public TListRow {
public:
    // side: "H" for the horizontal stripes, "V" for the vertical ones.
    TFraFuellungStoffStreifen(QWidget* parent, const QString& side, int index) : TListRow(parent, false, false)
    {
        // Side and index make the name unique, for example FraFuellungStoffStreifenH0 for the
        // first horizontal stripe. The fields inside carry the same names in every row.
        setObjectName(QStringLiteral("FraFuellungStoffStreifen%1%2").arg(side).arg(index));
        TPageBuilder colour = RowField(this);
        // The callbacks capture the row and look up FStripe when they run, so the same widgets can
        // serve another stripe later.
        FColour = RowColour(colour, QStringLiteral("Streifenfarbe:"), [this]() -> ARGB& { return FStripe->Color; });
        // Width and gap are kept in tenths of a millimetre: 2.5 mm is stored as 25. These writes
        // only store; they do not report a change as the inputs of the page do.
        RowField(this).Float(
            {"FIBreite", QStringLiteral("-breite:"), QStringLiteral("mm"), 1, 100, 1, 1},
            [this] { return FStripe->Width / 10.0; }, [this](double v) { FStripe->Width = float(v * 10); });
        // A gap may be 0, which sets stripes directly side by side, while a width is at least 1
        // mm.
        RowField(this).Float(
            {"FIAbstand", QStringLiteral("Abstand:"), QStringLiteral("mm"), 0, 100, 1, 1},
            [this] { return FStripe->Gap / 10.0; }, [this](double v) { FStripe->Gap = float(v * 10); });
    }
    void SetStripe(TPatternWebStripe* stripe, int index, int count)
    {
        // The fields are loaded only when the row gets a different stripe. The place is set every
        // time, because it can change alone: after an append the former last row keeps its stripe
        // but is no longer the last.
        if (stripe != FStripe) {
            FStripe = stripe;
            Binder().Load();
        }
        SetPlace(index, count);
    }
    // The colour dialog of the stripe's colour box.
    void PickColor() { FColour->SelectColor(); }

private:
    // Null until the first SetStripe. The field callbacks dereference it without a test, so the
    // row's binder must not load or write before then.
    TPatternWebStripe* FStripe = nullptr;
    TZanColorBox* FColour;
};

// What one direction of the Vichy pattern offers the page.
struct TVichyDirection {
    bool X; // horizontal stripes
    int Count(TPatternVichy& v) const { return X ? v.StripeCountX() : v.StripeCountY(); }
    TPatternWebStripe* Get(TPatternVichy& v, int i) const { return X ? v.GetStripeX(i) : v.GetStripeY(i); }
    // Ownership passes to the pattern; the rows hold only plain pointers to its stripes.
    void Add(TPatternVichy& v, std::unique_ptr<TPatternWebStripe> s) const
    {
        X ? v.AddStripeX(std::move(s)) : v.AddStripeY(std::move(s));
    }
    void Delete(TPatternVichy& v, int i) const { X ? v.DeleteStripeX(i) : v.DeleteStripeY(i); }
    void Exchange(TPatternVichy& v, int i, int j) const { X ? v.ExchangeX(i, j) : v.ExchangeY(i, j); }
};

// Builds the tab for one direction: the panels for a common width and a common gap, the start
// option, the stripe list and the button that appends a stripe. dir and x choose between the X and
// Y members throughout, so both tabs share this code.
void BuildVichyStripes(TDlgFuellung& d, QWidget* tab, TVichyDirection dir)
{
    TControlBinder& binder = d.PageBinder();
    const QString side = dir.X ? QStringLiteral("H") : QStringLiteral("V");
    // Appends the side, as in FIVichySameGapH, so the two tabs do not share names. The result is a
    // temporary byte array: a pointer from constData is valid only until the end of the statement,
    // so it is made afresh for each call and must not be kept.
    const auto name = [side](const char* base) { return (QLatin1String(base) + side).toLatin1(); };
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(4, 4, 4, 4);
    auto* panels = new QHBoxLayout;
    column->addLayout(panels);
    // The return type has to be written out. Without it the lambda would return a copy of the
    // pattern, and writes would not reach the real one.
    const auto vichy = [&d]() -> TPatternVichy& { return d.Vichy(); };
    const bool x = dir.X;
    const auto changed = [&d] { d.VichyChanged(); };
    TZanCheckPanel* sizes = MakeSamePanel(
        binder, tab, name("CPVichySameSizes").constData(),
        [vichy, x] { return x ? vichy().SameWidthX : vichy().SameWidthY; },
        [vichy, x, changed](bool v) {
            (x ? vichy().SameWidthX : vichy().SameWidthY) = v;
            changed();
        });
    // The input is built inside the panel, next to the switch it belongs to. The builder is a
    // temporary that is needed for this statement only; the value is again in tenths of a
    // millimetre.
    TPageBuilder(binder, sizes)
        .Float(
            {name("FIVichySameSize").constData(), QStringLiteral("gleicher Breite:"), QStringLiteral("mm"), 1, 100, 1,
             1},
            [vichy, x] { return (x ? vichy().WidthX : vichy().WidthY) / 10.0; },
            [vichy, x, changed](double v) {
                (x ? vichy().WidthX : vichy().WidthY) = float(v * 10);
                changed();
            });
    TZanCheckPanel* gaps = MakeSamePanel(
        binder, tab, name("CPVichySameGaps").constData(),
        [vichy, x] { return x ? vichy().SameGapX : vichy().SameGapY; },
        [vichy, x, changed](bool v) {
            (x ? vichy().SameGapX : vichy().SameGapY) = v;
            changed();
        });
    TPageBuilder(binder, gaps)
        .Float(
            {name("FIVichySameGap").constData(), QStringLiteral("gleichem Abstand:"), QStringLiteral("mm"), 0, 100, 1,
             1},
            [vichy, x] { return (x ? vichy().GapX : vichy().GapY) / 10.0; },
            [vichy, x, changed](double v) {
                (x ? vichy().GapX : vichy().GapY) = float(v * 10);
                changed();
            });
    for (TZanCheckPanel* p : {sizes, gaps}) {
        p->setFixedHeight(62);
        panels->addWidget(p);
    }
    auto* startBox = new QWidget(tab);
    column->addWidget(startBox);
    TPageBuilder start(binder, startBox);
    start.Grid()->setContentsMargins(0, 0, 0, 0);
    start.Check(
        name("CBVichyStartGap").constData(), QStringLiteral("Mit Abstand beginnen"),
        [vichy, x] { return x ? vichy().StartWithGapX : vichy().StartWithGapY; },
        [vichy, x, changed](bool v) {
            (x ? vichy().StartWithGapX : vichy().StartWithGapY) = v;
            changed();
        });

    // The list holds no stripes of its own. It asks the pattern through Count, MakeRow and
    // BindRow, which must be set before the list is first measured or rebuilt.
    auto* list = new TRowList(tab);
    list->setObjectName(QLatin1String(name("SBVichyStripes")));
    column->addWidget(list, 1);
    list->Count = [vichy, dir] { return dir.Count(vichy()); };
    list->MakeRow = [vichy, dir, side, list, changed](QWidget* parent, int index) -> TListRow* {
        auto* row = new TFraFuellungStoffStreifen(parent, side, index);
        row->OnChange = changed;
        // At least one stripe stays, so a delete with a count of 1 does nothing. Rows stand for
        // positions, not for stripes: deleting index 1 of 3 leaves stripes at 0 and 1, and it is
        // the last row that is left over, whichever one was clicked.
        row->OnDelete = [vichy, dir, list, changed](int i) {
            if (dir.Count(vichy()) <= 1 || i < 0 || i >= dir.Count(vichy()))
                return;
            dir.Delete(vichy(), i);
            list->RemoveLastRow();
            changed();
        };
        const auto move = [vichy, dir, list, changed](int i, int j) {
            // Up on the first row gives j = -1 and down on the last gives j = count; both end here
            // without a change.
            if (i < 0 || j < 0 || i >= dir.Count(vichy()) || j >= dir.Count(vichy()))
                return;
            // The pattern is changed first, so that Refresh binds the rows in the new order.
            dir.Exchange(vichy(), i, j);
            list->Refresh();
            changed();
        };
        row->OnMoveDown = [move](int i) { move(i, i + 1); };
        row->OnMoveUp = [move](int i) { move(i, i - 1); };
        return row;
    };
    // The cast holds because MakeRow creates no other type of row.
    list->BindRow = [vichy, dir](TListRow* row, int index, int count) {
        static_cast<TFraFuellungStoffStreifen*>(row)->SetStripe(dir.Get(vichy(), index), index, count);
    };
    // A sample row without parent or stripe gives the width before any real row exists. Its stripe
    // is still null, so it may be measured but not loaded.
    list->FitRowWidth(list->MakeRow(nullptr, 0));
    // A loaded pattern may have another number of stripes, so the rows are rebuilt instead of only
    // being refreshed.
    binder.AddLoad([list] { list->Rebuild(); });

    auto* append = MakeTextButton(tab, dir.X ? "BtnVichyHAdd" : "BtnVichyAddV", bkNew,
                                  QStringLiteral("Weiteren Streifen hinzufügen"));
    column->addWidget(append, 0, Qt::AlignLeft);
    QObject::connect(append, &QPushButton::clicked, append, [vichy, dir, list, changed] {
        TPatternVichy& v = vichy();
        const int count = dir.Count(v);
        // The new stripe copies the last one, taking over its width and gap as well as its colour.
        // An empty list starts with an opaque black stripe.
        dir.Add(v,
                count > 0 ? TPatternWebStripe::CreateCopy(*dir.Get(v, count - 1))
                          : std::make_unique<TPatternWebStripe>(0xFF000000));
        // The stripe is already in the pattern at this point, so the added row has something to be
        // bound to before its colour box is opened.
        list->AddRow();
        // The new stripe normally gets a colour of its own; a cancel keeps the copied one.
        static_cast<TFraFuellungStoffStreifen*>(list->Row(list->RowCount() - 1))->PickColor();
        // The change is reported after a cancelled colour dialog too, because the copied stripe
        // has been added by then.
        list->Refresh();
        changed();
    });
}

void BuildVichyPage(TDlgFuellung& d)
{
    QWidget* page = d.PatternPage(pkVichy);
    TControlBinder& binder = d.PageBinder();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(6, 6, 6, 6);
    auto* top = new QWidget(page);
    column->addWidget(top);
    TPageBuilder b(binder, top);
    b.Grid()->setContentsMargins(0, 0, 0, 0);

    auto* tabs = new TCheckPageControl(page);
    tabs->setObjectName(QStringLiteral("PCVichyStripes"));
    auto sheet = [tabs](const char* name, const QString& caption) {
        auto* s = new TCheckTabSheet(tabs);
        s->setObjectName(QLatin1String(name));
        // The tabs are shown or hidden by the kind of pattern, not ticked by the user, so the
        // check box and automatic enabling are switched off.
        s->SetShowCheckbox(false);
        s->SetAutoEnable(false);
        s->SetCaption(caption);
        s->SetPageControl(tabs);
        return s;
    };
    TCheckTabSheet* horizontal = sheet("TSVichyHStreifen", QStringLiteral("Horizontale Streifen"));
    TCheckTabSheet* vertical = sheet("TSVichyVStreifen", QStringLiteral("Vertikale Streifen"));
    // Kind 4 leaves the active tab as it is, so one has to be chosen here for a pattern that
    // starts with that kind.
    tabs->SetActivePage(horizontal);
    // The tabs a kind shows; a kind with one set makes its page active, kind 4 keeps the active one.
    const auto updatePages = [&d, tabs, horizontal, vertical] {
        // Kinds 0 and 2 use horizontal stripes only, 1 and 3 vertical ones only, and 4 both. For
        // kind 3, h is false and v true: the horizontal tab is hidden and the vertical one becomes
        // active.
        const int mode = d.Vichy().Mode;
        const bool h = mode == 0 || mode == 2 || mode == 4;
        const bool v = mode == 1 || mode == 3 || mode == 4;
        horizontal->SetTabVisible(h);
        vertical->SetTabVisible(v);
        if (mode != 4)
            tabs->SetActivePage(h ? horizontal : vertical);
    };
    b.Choice(
        "CBVichyMuster", QStringLiteral("Musterart:"),
        {{QStringLiteral("Nur horizontale Streifen"), 0},
         {QStringLiteral("Nur vertikale Streifen"), 1},
         {QStringLiteral("Karos nur mit horizontalen Streifen"), 2},
         {QStringLiteral("Karos nur mit vertikalen Streifen"), 3},
         {QStringLiteral("Karos mit horz. und vert. Streifen"), 4}},
        [&d] { return int(d.Vichy().Mode); },
        [&d, updatePages](int v) {
            // The kind is stored first because updatePages reads it from the pattern, not from its
            // argument.
            d.Vichy().Mode = std::uint8_t(v);
            updatePages();
            d.VichyChanged();
        });
    // Registered as a load as well, so the tabs follow a newly loaded pattern and not just a
    // choice made in the box.
    binder.AddLoad(updatePages);
    b.Widget(MakeChoiceButtons(
                 binder, top, HatchStyleButtons(QStringLiteral("BtnVichy")), [&d] { return d.Vichy().HatchStyle; },
                 [&d](int v) {
                     d.Vichy().HatchStyle = v;
                     d.VichyChanged();
                 }),
             QStringLiteral("Streifen:"));
    // The angle is stored in degrees as entered. The input is kept for the rotation buttons, which
    // act on it.
    TFloatInput* angle = b.Float(
        {"FIVichyDrehung", QStringLiteral("Drehung:"), QStringLiteral("°"), -180, 180, 3, 0},
        [&d] { return d.Vichy().Angle; },
        [&d](double v) {
            d.Vichy().Angle = float(v);
            d.VichyChanged();
        });
    b.Widget(MakeRotationButtons(top, angle), QStringLiteral(" "));
    b.Check(
        "CBVichyOpaque", QStringLiteral("Ohne Transparenz"), [&d] { return d.Vichy().Opaque; },
        [&d](bool v) {
            d.Vichy().Opaque = v;
            d.VichyChanged();
        });
    column->addWidget(tabs, 1);
    tabs->setMinimumHeight(260);
    // true selects the horizontal stripes, false the vertical ones. Both tabs must be built before
    // the minimum size is set, since that asks each tab's layout for its size and there is no
    // layout until BuildVichyStripes has made it.
    BuildVichyStripes(d, horizontal, {true});
    BuildVichyStripes(d, vertical, {false});
    // The tab control takes the size of its larger page.
    tabs->setMinimumSize(horizontal->layout()->sizeHint().expandedTo(vertical->layout()->sizeHint()) + QSize(8, 34));
}

} // namespace

void BuildTartanPage(TDlgFuellung& designer);

// The designer must already have its pattern pages and page binder, as the builders ask for them
// straight away.
void BuildWebPages(TDlgFuellung& designer)
{
    BuildVichyPage(designer);
    BuildTartanPage(designer);
}
