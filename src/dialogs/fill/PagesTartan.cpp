// The page "Tartan-Muster": the sett's rotation, crossing style and opacity, and one tab per band
// (base colour, width, overlap and the band's own stripes) before the tab "Band hinzufügen".
#include "base/ControlServices.h"
#include "base/ExtDlg.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DlgColors.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FillPageParts.h"
#include "dialogs/fill/FillPages.h"
#include "drawing/Patterns.h"
#include "platform/vcl/Forms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <memory>

namespace {

// The stripe a band without stripes starts its list with.
constexpr ARGB DefaultStripeColour = 0x90FFFFFF;

// Makes a container with its own grid and puts it into a row layout, so that each label and input
// stay together. The caller chooses the binder: a stripe row passes its own, the band frame passes
// FBinder.
TPageBuilder Field(QWidget* owner, QBoxLayout* into, TControlBinder& binder)
{
    auto* field = new QWidget(owner);
    into->addWidget(field);
    TPageBuilder b(binder, field);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    return b;
}

// A row for one stripe of a band: colour, width and position. The inputs read and write through
// FStripe without a check, so the row's binder must not be loaded before SetStripe has set a
// stripe.
class TFraFuellungTartanStripe : public TListRow {
public:
    TFraFuellungTartanStripe(QWidget* parent, int index) : TListRow(parent, false, true)
    {
        setObjectName(QStringLiteral("FraTartanStripe%1").arg(index));
        TPageBuilder colour = Field(this, Fields(), Binder());
        FColour = colour.Color(
            "CBFarbe", QStringLiteral("Streifenfarbe:"), [this] { return FStripe->Color; },
            [this](ARGB v) { FStripe->Color = v; });
        // Stored in tenths of a millimetre: the smallest input of 0.1 mm is a Width of 1, the
        // largest of 50 mm is 500.
        Field(this, Fields(), Binder())
            .Float(
                {"FIBreite", QStringLiteral("-breite (mm):"), QString(), 0.1, 50, 0.1, 1},
                [this] { return FStripe->Width / 10.0; }, [this](double v) { FStripe->Width = float(v * 10); });
        // The position is stored as a fraction and shown in percent, so 0.5 appears as 50.
        Field(this, Fields(), Binder())
            .Float(
                {"FIRelPos", QStringLiteral("Rel. Pos.:"), QStringLiteral("%"), 0, 100, 1, 0},
                [this] { return FStripe->Position * 100.0; }, [this](double v) { FStripe->Position = float(v / 100); });
    }
    // The inputs are loaded only when another stripe takes this row, compared by address. The
    // place is set every time, since the number of stripes may have changed.
    void SetStripe(TPatternTartanStripe* stripe, int index, int count)
    {
        if (stripe != FStripe) {
            FStripe = stripe;
            Binder().Load();
        }
        SetPlace(index, count);
    }
    // Lets the band frame open the colour selection for a stripe it has just added. The row has to
    // be bound by then, because the chosen colour is written to FStripe.
    void PickColor() { FColour->SelectColor(); }

private:
    // Not owned: the stripe belongs to its band. Null until the first SetStripe.
    TPatternTartanStripe* FStripe = nullptr;
    TZanColorBox* FColour;
};

// The frame on one band's tab. It changes the band's values and stripes itself and reports that
// through OnChange. Moving or deleting the band as a whole concerns the other tabs too, so for
// these it only passes its index to OnDelete, OnMoveLeft or OnMoveRight.
class TFraFuellungTartanBand : public QWidget {
public:
    TFraFuellungTartanBand(QWidget* parent, int index) : QWidget(parent)
    {
        setObjectName(QStringLiteral("FraTartanBand%1").arg(index));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 4, 4, 4);
        auto* top = new QHBoxLayout;
        column->addLayout(top);
        // The getters and setters of the three fields use FBand unchecked, so FBinder may be
        // loaded only after SetBand has set the band.
        Field(this, top, FBinder)
            .Color(
                "CBFarbe", QStringLiteral("Grundfarbe:"), [this] { return FBand->Color; },
                [this](ARGB v) { FBand->Color = v; });
        Field(this, top, FBinder)
            .Float(
                {"FIBreite", QStringLiteral("Breite (mm):"), QString(), 5, 300, 1, 1},
                [this] { return FBand->Width / 10.0; }, [this](double v) { FBand->Width = float(v * 10); });
        TPageBuilder overlap = Field(this, top, FBinder);
        // Stored as a fraction of the band's width: the upper limit of 40 percent is an Overlap of
        // 0.4.
        overlap.Float(
            {"FIUeberlappung", QStringLiteral("Überlappung*:"), QStringLiteral("%"), 0, 40, 1, 0},
            [this] { return FBand->Overlap * 100.0; }, [this](double v) { FBand->Overlap = float(v / 100); });
        overlap.Widget(new QLabel(QStringLiteral("* in % der Breite "), overlap.Container()));
        auto button = [this, top](const char* name, TImgButtonKind kind, const QString& hint) {
            auto* b = new TImgSpeedBtn(this);
            b->setObjectName(QLatin1String(name));
            b->SetKind(kind);
            b->setToolTip(hint);
            b->setFixedSize(25, 25);
            top->addWidget(b, 0, Qt::AlignTop);
            return b;
        };
        FBtnMoveLeft =
            button("BtnMoveLeft", bkArrowLeft, QStringLiteral("Verschiebt dieses Band\r\num eine Position nach Links"));
        FBtnMoveRight = button("BtnMoveRight", bkArrowRight,
                               QStringLiteral("Verschiebt dieses Band\r\num eine Position nach Rechts"));
        FBtnDelete = button("BtnDelete", bkDelete, QStringLiteral("Entfernt dieses Band"));
        top->addStretch(1);

        FList = new TRowList(this);
        FList->setObjectName(QStringLiteral("SBStripes"));
        column->addWidget(FList, 1);
        // Without a band the list is simply empty. BuildTartanPage relies on this when it makes a
        // frame only to measure it.
        FList->Count = [this] { return FBand ? FBand->Count() : 0; };
        FList->MakeRow = [this](QWidget* parent, int i) -> TListRow* {
            auto* row = new TFraFuellungTartanStripe(parent, i);
            row->OnChange = [this] { DoChange(); };
            row->OnDelete = [this](int k) { StripeDelete(k); };
            // The target index may lie outside the list, such as -1 for moving the first stripe
            // up; StripeMove checks both.
            row->OnMoveDown = [this](int k) { StripeMove(k, k + 1); };
            row->OnMoveUp = [this](int k) { StripeMove(k, k - 1); };
            return row;
        };
        FList->BindRow = [this](TListRow* row, int i, int n) {
            static_cast<TFraFuellungTartanStripe*>(row)->SetStripe(FBand->GetStripe(i), i, n);
        };
        // MakeRow has to be set before this line. The sample row is never given a stripe.
        FList->FitRowWidth(FList->MakeRow(nullptr, 0));
        auto* add = MakeTextButton(this, "BtnStripeAdd", bkNew, QStringLiteral("Weiteren Streifen hinzufügen"));
        column->addWidget(add, 0, Qt::AlignLeft);

        // The band's own inputs and the rows of the list report to the same DoChange, so the owner
        // needs just one OnChange per frame.
        FBinder.OnChange = [this] { DoChange(); };
        // FIndex is read at the time of the click, not captured, because SetBand can give the
        // frame another place later.
        connect(FBtnMoveLeft, &TCustomSpeedBtn::OnClick, this, [this] {
            if (OnMoveLeft)
                OnMoveLeft(FIndex);
        });
        connect(FBtnMoveRight, &TCustomSpeedBtn::OnClick, this, [this] {
            if (OnMoveRight)
                OnMoveRight(FIndex);
        });
        connect(FBtnDelete, &TCustomSpeedBtn::OnClick, this, [this] {
            if (OnDelete)
                OnDelete(FIndex);
        });
        connect(add, &QPushButton::clicked, this, [this] { StripeAdd(); });
    }

    // Binds the frame to the band now standing at index. TTartanBands calls this for every frame
    // after each change to the bands, also when the frame keeps its band, since index or count may
    // then differ.
    void SetBand(TPatternTartanBand* band, int index, int count)
    {
        if (band != FBand) {
            FBand = band;
            FIndex = index;
            FBinder.Load();
        }
        FIndex = index;
        // A full rebuild, because another band may have another number of stripes.
        FList->Rebuild();
        // The outer bands cannot move outwards, and the only band cannot be deleted: with a count
        // of 3, index 0 has no way left and index 2 none right.
        FBtnMoveLeft->setEnabled(index > 0);
        FBtnMoveRight->setEnabled(index < count - 1);
        FBtnDelete->setEnabled(count > 1);
    }
    TPatternTartanBand* Band() const { return FBand; }
    TRowList* Stripes() const { return FList; }

    // Set by the owner and may stay empty, so each one is tested before it is called.
    std::function<void()> OnChange;
    std::function<void(int)> OnDelete, OnMoveLeft, OnMoveRight;

private:
    void DoChange()
    {
        if (OnChange)
            OnChange();
    }
    void StripeAdd()
    {
        if (!FBand)
            return;
        // A band may have lost all its stripes: it starts again with a default one.
        auto stripe = FBand->Count() > 0 ? TPatternTartanStripe::CreateCopy(*FBand->GetStripe(FBand->Count() - 1))
                                         : std::make_unique<TPatternTartanStripe>(DefaultStripeColour);
        // In stored units this is 0.1 mm wide and in the middle, at 50 percent. A copied stripe
        // keeps the width and position of the one before it.
        if (FBand->Count() == 0) {
            stripe->Width = 1;
            stripe->Position = 0.5f;
        }
        // The band takes over the stripe, so the local pointer is empty from here on. The order
        // matters: the stripe must exist before AddRow, and the row before PickColor can reach it
        // as the last one.
        FBand->AddStripe(std::move(stripe));
        FList->AddRow();
        // The stripe is already part of the band at this point. Cancelling the colour selection
        // does not take it back; it then stays with the colour it started with.
        static_cast<TFraFuellungTartanStripe*>(FList->Row(FList->RowCount() - 1))->PickColor();
        FList->Refresh();
        DoChange();
    }
    void StripeDelete(int i)
    {
        // Unlike the list on the stripes page, this one may lose its last stripe; StripeAdd
        // handles the empty band.
        if (!FBand || i < 0 || i >= FBand->Count())
            return;
        FBand->DeleteStripe(i);
        // Rows stand for places, so the last one is dropped whichever stripe was deleted.
        FList->RemoveLastRow();
        DoChange();
    }
    void StripeMove(int i, int j)
    {
        // Covers both ends: moving the first stripe up gives j = -1, moving the last one down
        // gives j = Count().
        if (!FBand || i < 0 || j < 0 || i >= FBand->Count() || j >= FBand->Count())
            return;
        FBand->Exchange(i, j);
        FList->Refresh();
        DoChange();
    }

    TControlBinder FBinder;
    // Not owned: the band belongs to the tartan pattern. Null until SetBand, and for good in a
    // frame made only for measuring.
    TPatternTartanBand* FBand = nullptr;
    int FIndex = -1;
    TImgSpeedBtn* FBtnMoveLeft;
    TImgSpeedBtn* FBtnMoveRight;
    TImgSpeedBtn* FBtnDelete;
    TRowList* FList;
};

// The band tabs and their frames, in band order, before the tab "Band hinzufügen".
class TTartanBands : public QObject {
public:
    // A child of the tab control and released with it. The tab for adding a band is made first and
    // stays last, because AddPage puts each band's page in front of it.
    TTartanBands(TDlgFuellung& d, TCheckPageControl* tabs) : QObject(tabs), FD(d), FTabs(tabs)
    {
        FNewPage = new TCheckTabSheet(tabs);
        FNewPage->setObjectName(QStringLiteral("TSTartanBandNew"));
        FNewPage->SetShowCheckbox(false);
        FNewPage->SetAutoEnable(false);
        FNewPage->SetCaption(QStringLiteral("Band hinzufügen"));
        FNewPage->SetPageControl(tabs);
        connect(tabs, &TZanCustomTabControl::OnChange, this, [this] { Changed(); });
    }

    void Rebuild()
    {
        // Deleting pages and setting the active one can make the tab control report a change.
        // Without the flag, Changed could take "Band hinzufügen" becoming active for a click and
        // ask for a colour. The guard restores the former value on leaving.
        const QScopedValueRollback<bool> switching(FSwitching, true);
        // The frames are children of their pages and go with them, so FFrames only needs to be
        // cleared.
        for (TCheckTabSheet* page : FPages)
            delete page;
        FPages.clear();
        FFrames.clear();
        const int count = FD.Tartan().BandCount();
        // The pages come first, as AddFrame looks up its page in FPages.
        for (int i = 0; i < count; ++i)
            AddPage(i);
        for (int i = 0; i < count; ++i)
            AddFrame(i);
        // A pattern without bands shows only the tab for adding one; no colour is asked for, as
        // FSwitching is still set.
        FTabs->SetActivePage(FPages.empty() ? FNewPage : FPages.front());
        FShown = FTabs->ActivePage();
    }

private:
    void AddPage(int i)
    {
        auto* page = new TCheckTabSheet(FTabs);
        page->setObjectName(QStringLiteral("TSTartanBand%1").arg(i));
        page->SetShowCheckbox(false);
        page->SetAutoEnable(false);
        page->setProperty("Tag", i);
        page->SetCaption(QStringLiteral("Band ") + QString::number(i + 1));
        page->SetPageControl(FTabs);
        // Moves the page to its band's place. With two bands, "Band hinzufügen" is at index 2; a
        // third band takes that index and pushes it to 3.
        page->SetPageIndex(i);
        FPages.insert(FPages.begin() + i, page);
    }
    void AddFrame(int i)
    {
        TCheckTabSheet* page = FPages.at(std::size_t(i));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* frame = new TFraFuellungTartanBand(page, i);
        layout->addWidget(frame);
        // Bound before OnChange is set, so filling the inputs cannot be reported as a change of
        // the pattern.
        frame->SetBand(FD.Tartan().GetBand(i), i, FD.Tartan().BandCount());
        frame->OnChange = [this] { FD.TartanChanged(); };
        frame->OnDelete = [this](int k) { Delete(k); };
        frame->OnMoveLeft = [this](int k) { Move(k, k - 1); };
        frame->OnMoveRight = [this](int k) { Move(k, k + 1); };
        // Appends without looking at i, so frames have to be added in band order, with i equal to
        // the number of frames so far.
        FFrames.push_back(frame);
    }
    // Pages and frames keep their places; only the bands they show are dealt out again. Needed
    // after each change to the order or number of bands.
    void Refresh()
    {
        const int count = FD.Tartan().BandCount();
        for (int k = 0; k < int(FFrames.size()) && k < count; ++k)
            FFrames[std::size_t(k)]->SetBand(FD.Tartan().GetBand(k), k, count);
    }
    void Renumber()
    {
        for (int k = 0; k < int(FPages.size()); ++k)
            FPages[std::size_t(k)]->SetCaption(QStringLiteral("Band ") + QString::number(k + 1));
    }
    void Show(TCheckTabSheet* page)
    {
        // With the flag set, Changed ignores this switch, so FShown has to be updated here.
        const QScopedValueRollback<bool> switching(FSwitching, true);
        FTabs->SetActivePage(page);
        FShown = page;
    }

    // A new tab became active: "Band hinzufügen" asks for the new band's colour.
    void Changed()
    {
        // Leaves out switches made by this class itself and those that happen while the dialog is
        // not running.
        if (FSwitching || !FD.Running())
            return;
        TCheckTabSheet* active = FTabs->ActivePage();
        if (active != FNewPage) {
            // Remembers the last band tab, so that a cancelled colour selection can return to it.
            FShown = active;
            return;
        }
        TPatternTartan& tartan = FD.Tartan();
        TPatternTartanBand* last = tartan.LastBand();
        // The selection starts with the last band's colour and opacity, or with opaque white if
        // there is no band yet.
        TColor colour = clWhite;
        std::uint8_t alpha = 255;
        if (last)
            SplitARGB(last->Color, alpha, colour);
        if (!TDlgColors::ExecuteAlpha(colour, alpha)) {
            // Back to the tab shown before.
            Show(FShown);
            return;
        }
        const ARGB chosen = MakeARGB(alpha, colour);
        // The new band is a copy of the last one in the chosen colour; the very first one is made
        // from the colour alone.
        tartan.AddBand(last ? TPatternTartanBand::CreateCopyWithColor(*last, chosen)
                            : std::make_unique<TPatternTartanBand>(chosen));
        const int i = tartan.BandCount() - 1;
        AddPage(i);
        AddFrame(i);
        Show(FPages.back());
        // The older frames need the new count: the former last band may now move right, and a band
        // that was the only one may now be deleted.
        Refresh();
        Renumber();
        FD.TartanChanged();
    }

    void Delete(int i)
    {
        TExtDialog ask(ActiveForm());
        ask.SetTitle(QStringLiteral("Löschen?"));
        ask.SetInfo({QStringLiteral("Wollen Sie das angezeigte Band"), QStringLiteral("wirklich löschen?")});
        ask.SetAlignment(TDlgAlignment::taCenter);
        ask.SetDialogType(mtConfirmation);
        ask.SetBtnSystem({mbYes, mbNo});
        ask.SetBtnDefault(2);
        ask.SetPosition(TDlgPos::poActiveCenter);
        if (ask.Execute() != mrYes)
            return;
        // The frame whose button asked is released after its click has been handled.
        QMetaObject::invokeMethod(
            this, [this, i] { DeleteNow(i); }, Qt::QueuedConnection);
    }
    void DeleteNow(int i)
    {
        TPatternTartan& tartan = FD.Tartan();
        // Checked again because this runs later from the event queue, when the dialog may have
        // ended or the bands may have changed. The last remaining band is kept.
        if (!FD.Running() || i < 0 || i >= tartan.BandCount() || tartan.BandCount() <= 1)
            return;
        tartan.DeleteBand(i);
        // The last tab goes, whichever band was deleted, and Refresh deals out the rest: after
        // deleting band 0 of three, frames 0 and 1 show the former bands 1 and 2. The frame leaves
        // the list before its page is deleted, since it is destroyed along with it.
        FFrames.pop_back();
        TCheckTabSheet* gone = FPages.back();
        FPages.pop_back();
        {
            // Deleting the active page may activate the tab for adding a band, which must not open
            // the colour selection here.
            const QScopedValueRollback<bool> switching(FSwitching, true);
            delete gone;
        }
        // If that tab, or none, is active now, the last band is shown instead. There is one, as at
        // least two existed before.
        if (FTabs->ActivePage() == FNewPage || FTabs->ActivePage() == nullptr)
            Show(FPages.back());
        FShown = FTabs->ActivePage();
        Refresh();
        Renumber();
        FD.TartanChanged();
    }
    void Move(int i, int j)
    {
        TPatternTartan& tartan = FD.Tartan();
        if (i < 0 || j < 0 || i >= tartan.BandCount() || j >= tartan.BandCount())
            return;
        // Only the bands change places. The active tab stays where it is, so it then shows the
        // neighbour that moved in.
        tartan.ExchangeBands(i, j);
        Refresh();
        Renumber();
        FD.TartanChanged();
    }

    TDlgFuellung& FD;
    TCheckPageControl* FTabs;
    TCheckTabSheet* FNewPage;
    // Becomes null by itself when its page is deleted, so it never points to a released tab.
    QPointer<TCheckTabSheet> FShown;
    // FPages and FFrames run parallel to the bands: entry k of both belongs to band k. The tab for
    // adding a band is in neither.
    std::vector<TCheckTabSheet*> FPages;
    std::vector<TFraFuellungTartanBand*> FFrames;
    bool FSwitching = false;
};

} // namespace

// Builds the inputs for the whole pattern and the tab control for the bands. The setters here call
// TartanChanged after writing, so that it already finds the new value.
void BuildTartanPage(TDlgFuellung& d)
{
    QWidget* page = d.PatternPage(pkTartan);
    TControlBinder& binder = d.PageBinder();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(6, 6, 6, 6);
    auto* top = new QWidget(page);
    column->addWidget(top);
    TPageBuilder b(binder, top);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    TFloatInput* angle = b.Float(
        {"FITartanAngle", QStringLiteral("Drehung:"), QStringLiteral("°"), 0, 89, 1, 0},
        [&d] { return d.Tartan().Angle; },
        [&d](double v) {
            d.Tartan().Angle = float(v);
            d.TartanChanged();
        });
    QWidget* presets = MakeRotationButtons(top, angle, {0, 45});
    // Turns a name such as BtnFITartanAngleP45 into BtnTartanAngle45: the first step drops the
    // input's prefix, the second the sign letter.
    for (auto* button : presets->findChildren<TCustomSpeedBtn*>())
        button->setObjectName(button->objectName()
                                  .replace(QStringLiteral("BtnFITartanAngle"), QStringLiteral("BtnTartanAngle"))
                                  .replace(QStringLiteral("P45"), QStringLiteral("45")));
    b.Widget(presets, QStringLiteral(" "));
    b.Widget(MakeChoiceButtons(
                 binder, top, HatchStyleButtons(QStringLiteral("BtnTartan")), [&d] { return d.Tartan().HatchStyle; },
                 [&d](int v) {
                     d.Tartan().HatchStyle = v;
                     d.TartanChanged();
                 }),
             QStringLiteral("Musterung:"));
    b.Check(
        "CBTartanOpaque", QStringLiteral("Ohne\r\nTransparenz\r\n"), [&d] { return d.Tartan().Opaque; },
        [&d](bool v) {
            d.Tartan().Opaque = v;
            d.TartanChanged();
        });

    auto* tabs = new TCheckPageControl(page);
    tabs->setObjectName(QStringLiteral("PCTartanBands"));
    // The bands' pages are made in every run: the tab control takes the size of a band frame.
    {
        // A frame without parent, band or callbacks, made only to ask for its size and released at
        // the end of the block.
        const std::unique_ptr<TFraFuellungTartanBand> prototype = std::make_unique<TFraFuellungTartanBand>(nullptr, 0);
        // At least 240 high, plus 8 by 34 around the frame: a hint of 600 by 180 would give a
        // minimum of 608 by 274.
        tabs->setMinimumSize(prototype->sizeHint().expandedTo(QSize(0, 240)) + QSize(8, 34));
    }
    column->addWidget(tabs, 1);
    auto* bands = new TTartanBands(d, tabs);
    // The band tabs are created on each load, since only then is the number of bands known.
    binder.AddLoad([bands] { bands->Rebuild(); });
}
