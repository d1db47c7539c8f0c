/*
 * Lets the user edit the colour list of a gradient pattern, with its spacing and an oscillating
 * flag, in a modal dialog. The dialog works on its own copy of the colours, and Execute hands the
 * results back only when it is confirmed. FCurrent is the column that the grid, the colour box and
 * the editing buttons share. Changes to the list or the selection end in Refresh, which brings
 * FCurrent into range and then updates the controls and the preview.
 */
#include "dialogs/frame/DlgFarbenMuster.h"

#include "base/QlxCtrl.h"
#include "controls/CustomInput.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "controls/ZanColorBox.h"
#include "dialogs/frame/FrameDialogTools.h"
#include "dialogs/frame/FrameGrid.h"
#include "dialogs/frame/FramePanels.h"
#include "platform/vcl/Forms.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <cmath>

namespace {

// Adding and inserting stop at 8 colours, removing stops at 2. The methods test the limits
// themselves, and Refresh greys the buttons to match.
constexpr int MinColours = 2;
constexpr int MaxColours = 8;

} // namespace

TDlgFarbenMuster::TDlgFarbenMuster(const TColors& colours, std::int32_t distance, bool oscillating, QWidget* parent)
    : TModalForm(parent), FColours(colours)
{
    setObjectName(QStringLiteral("DlgFarbenMuster"));
    setWindowTitle(QStringLiteral("Verlaufs-Farbmuster bearbeiten ..."));
    SetHelpContext(this, 175);
    // Refresh clamps the column to count - 1 and then reads that colour. With an empty list the
    // bounds would be reversed and there would be no element to read.
    if (FColours.empty())
        FColours = {0, 0};
    auto* layout = new QVBoxLayout(this);
    FDGFarben = new TFrameGrid("DGFarben", TFrameGrid::ColumnGrid);
    FDGFarben->SetRowHeights(21, 30);
    FDGFarben->SetRowCount(2);
    // Row 0 shows the column number counted from 1, row 1 the colour. The swatch is inset by 2
    // pixels, so the highlight of a selected column stays visible as a border.
    FDGFarben->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& r, bool selected) {
        const QPalette& pal = FDGFarben->palette();
        if (row == 0) {
            DrawGridText(p, r, QStringLiteral("%1.").arg(col + 1), Qt::AlignHCenter, pal.color(QPalette::ButtonText));
            return;
        }
        p.fillRect(r, selected ? pal.color(QPalette::Highlight) : QColor(Qt::white));
        // Guards the list access, so a column without a colour is painted as background alone.
        if (col < int(FColours.size()))
            p.fillRect(r.adjusted(2, 2, -2, -2), OpaqueQColor(FColours[std::size_t(col)]));
    };
    FDGFarben->OnSelect = [this](int col) { SelectColumn(col); };
    FDGFarben->OnMoved = [this](int from, int to) { MoveColour(from, to); };
    auto* scroller = new QScrollArea(this);
    scroller->setWidget(FDGFarben);
    // Contains the row heights 21 and 30 set above; a change there has to be repeated here.
    scroller->setFixedHeight(21 + 30 + 2 + 20);
    layout->addWidget(scroller);

    TPageBuilder b(FBinder, new QWidget(this), RangeLineEingegebene);
    layout->addWidget(b.Container());
    FCBFarbe = b.Color("CBFarbe", QStringLiteral("Aktuell ausgewählte Farbe:"));
    FCBFarbe->OnBtnClick = OpaqueColorChooser();
    connect(FCBFarbe, &TZanColorBox::OnChanged, this, [this] {
        // Refresh also sets this box when the column changes. The test keeps that from being
        // stored as an edit.
        if (FBinder.Loading())
            return;
        FColours[std::size_t(FCurrent)] = ARGBToColor(FCBFarbe->GetARGB());
        FDGFarben->update();
        FPBVorschau->update();
    });
    FFIAbstand =
        b.Float({"FIAbstand", QStringLiteral("Abstand der einzelnen Farben:"), QStringLiteral("mm"), 1, 50, 1, 1});
    // The distance is held in tenths of a millimetre: 25 appears as 2.5, and Distance() converts
    // it back.
    FFIAbstand->SetValue(distance / 10.0);
    FCBOszilierend = b.Check("CBOszilierend", QStringLiteral("Oszillierend"));
    // Set before the click handler is connected, because that handler uses the preview, which is
    // created further down.
    FCBOszilierend->SetChecked(oscillating);
    connect(FCBOszilierend, &TMyCheckBox::OnClick, this, [this] { FPBVorschau->update(); });

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    FBtnHinzufuegen = NewButton("BtnHinzufuegen", QStringLiteral("Farbe hinzufügen"), this, [this] { AddColour(); });
    FBtnEinfuegen = NewButton("BtnEinfuegen", QStringLiteral("Farbe einfügen"), this, [this] { InsertColour(); });
    FBtnEntfernen = NewButton("BtnEntfernen", QStringLiteral("Farbe entfernen"), this, [this] { RemoveColour(); });
    buttons->addWidget(FBtnHinzufuegen);
    buttons->addWidget(FBtnEinfuegen);
    buttons->addWidget(FBtnEntfernen);

    FPBVorschau = new TPaintBox(this);
    FPBVorschau->setObjectName(QStringLiteral("PBVorschau"));
    FPBVorschau->setFixedHeight(40);
    FPBVorschau->setMinimumWidth(400);
    // Reads the current colours and the check box at each paint, so an update() is enough after a
    // change. The distance does not enter the preview.
    FPBVorschau->OnPaint = [this](QPainter& p) {
        const QRect box(QPoint(0, 0), FPBVorschau->size());
        p.fillRect(box, Qt::white);
        qDrawShadePanel(&p, box, FPBVorschau->palette(), true, 1);
        DrawColourBands(p, box.adjusted(5, 5, -5, -5), FColours, Oscillating(), 2);
    };
    layout->addWidget(FPBVorschau);
    layout->addLayout(NewEditorButtons(this, 175));
    // Has to come last, since it uses the grid, the colour box, the buttons and the preview.
    Refresh();
}

// Any result other than 6 returns false and leaves the three arguments untouched.
bool TDlgFarbenMuster::Execute(TColors& colours, std::int32_t& distance, bool& oscillating)
{
    TDlgFarbenMuster dialog(colours, distance, oscillating, ActiveForm());
    if (ShowModalForm(dialog) != 6)
        return false;
    colours = dialog.FColours;
    distance = dialog.Distance();
    oscillating = dialog.Oscillating();
    return true;
}

bool TDlgFarbenMuster::Oscillating() const
{
    return FCBOszilierend->Checked();
}

std::int32_t TDlgFarbenMuster::Distance() const
{
    // Rounds to the nearest tenth, so a product slightly below 25 still gives 25.
    return std::int32_t(std::nearbyint(FFIAbstand->Value() * 10));
}

void TDlgFarbenMuster::Refresh()
{
    const int count = int(FColours.size());
    FDGFarben->SetDataColumns(count, 40);
    // Catches a column that no longer exists: after removing the last of four colours, FCurrent is
    // 3 and becomes 2.
    FCurrent = std::clamp(FCurrent, 0, count - 1);
    FDGFarben->SetCurrent(FCurrent);
    {
        // The scope ends right after the colour is set, so later edits in the box are stored
        // again.
        TLoadingScope loading(FBinder.LoadingFlag());
        FCBFarbe->SetARGB(ColorToARGB(FColours[std::size_t(FCurrent)]));
    }
    FBtnHinzufuegen->setEnabled(count < MaxColours);
    FBtnEinfuegen->setEnabled(count < MaxColours);
    FBtnEntfernen->setEnabled(count > MinColours);
    FPBVorschau->update();
}

void TDlgFarbenMuster::SelectColumn(int column)
{
    FCurrent = column;
    Refresh();
}

void TDlgFarbenMuster::ChooseCurrentColour()
{
    FCBFarbe->SelectColor();
}

// Appends an entry of value 0, selects it and opens the colour choice. The entry is already in the
// list by then, and nothing here takes it out again if no colour is chosen.
void TDlgFarbenMuster::AddColour()
{
    if (int(FColours.size()) >= MaxColours)
        return;
    FColours.push_back(0);
    FCurrent = int(FColours.size()) - 1;
    Refresh();
    ChooseCurrentColour();
}

void TDlgFarbenMuster::InsertColour()
{
    if (int(FColours.size()) >= MaxColours)
        return;
    // Inserts in front of the current column, and FCurrent then points at the new entry: with
    // column 1 of A, B, C selected, the list becomes A, new, B, C and column 1 is the new one.
    FColours.insert(FColours.begin() + FCurrent, 0);
    Refresh();
    ChooseCurrentColour();
}

void TDlgFarbenMuster::RemoveColour()
{
    if (int(FColours.size()) <= MinColours)
        return;
    // The following colour moves into the freed place and becomes current. If there is none, the
    // clamp in Refresh selects the one before.
    FColours.erase(FColours.begin() + FCurrent);
    Refresh();
}

// Ignores positions outside the list and moves onto the same place. Afterwards the selection
// follows the colour to its target column.
void TDlgFarbenMuster::MoveColour(int from, int to)
{
    const int count = int(FColours.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    MoveElement(FColours, from, to);
    FCurrent = to;
    Refresh();
}
