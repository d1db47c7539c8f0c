// The tab "Muster-Rahmen" of the frame dialog: the pattern rows in a drawn grid (thickness,
// colour or colour sequence, distance, a sample of the pattern), the row's thickness, colour and
// distance, and the two editors of a row (its pattern, its colour sequence).
#include "controls/CustomInput.h"
#include "controls/ZanColorBox.h"
#include "dialogs/frame/DlgFarbenMuster.h"
#include "dialogs/frame/DlgFeldRahmen.h"
#include "dialogs/frame/DlgRahmenMuster.h"
#include "dialogs/frame/FrameDialogTools.h"
#include "dialogs/frame/FrameGrid.h"
#include "dialogs/frame/FramePanels.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

// Mirrors BuildLineTab, but with FPatternBinder and the pattern rows. Two further buttons open the
// editors for the parts of a row that have no control on this tab.
void TDlgFeldRahmen::BuildPatternTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    FDGMuster = new TFrameGrid("DGMuster", TFrameGrid::RowGrid);
    FDGMuster->SetColWidths({50, 64, 70, 64, 100});
    FDGMuster->SetRowHeights(21, 24);
    FDGMuster->SetSelectedColumns(1, 3);
    FDGMuster->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& r, bool selected) {
        DrawPatternCell(p, col, row, r, selected);
    };
    FDGMuster->OnSelect = [this](int row) { SelectPatternRow(row - 1); };
    FDGMuster->OnMoved = [this](int from, int to) { MovePatternRow(from, to); };
    layout->addWidget(GridScroller(FDGMuster, tab));

    auto* group = new QGroupBox(QStringLiteral("Linien-Eigenschaft:"), tab);
    group->setObjectName(QStringLiteral("GBMuster"));
    layout->addWidget(group);
    TPageBuilder b(FPatternBinder, group, RangeLineEingegebene);
    b.Float(
        {"FIMuDicke", QStringLiteral("Dicke:"), QStringLiteral("mm"), 0.1, 2, 0.1, 1},
        [this] { return PatternRow().Thickness / 10.0; },
        [this](double mm) {
            // Rounds in the same way as Tenths, which is local to DlgFeldRahmen.cpp: an input of
            // 0.5 mm is stored as 5.
            PatternRow().Thickness = std::int32_t(std::nearbyint(mm * 10));
            FDGMuster->update();
        });
    TZanColorBox* colour = b.Color(
        "CBMuFarbe", QStringLiteral("Farbe:"), [this] { return ColorToARGB(PatternRow().Colour); },
        [this](ARGB argb) {
            PatternRow().Colour = ARGBToColor(argb);
            // Choosing a single colour switches the row from its colour sequence to that colour.
            // The sequence itself stays in the row, so EditColoursClicked can start from it again.
            PatternRow().Gradient = false;
            FDGMuster->update();
        });
    // Pattern rows store no opacity, and DrawPatternCell paints their colour with a fixed 255.
    colour->OnBtnClick = OpaqueColorChooser();
    b.Float(
        {"FIMuAbstand", QStringLiteral("Abstand:"), QStringLiteral("mm"), 0, 10, 0.1, 1},
        [this] { return PatternRow().Gap / 10.0; },
        [this](double mm) {
            PatternRow().Gap = std::int32_t(std::nearbyint(mm * 10));
            FDGMuster->update();
        });
    auto* editors = new QHBoxLayout;
    editors->addWidget(
        NewButton("BtnMRMuster", QStringLiteral("Muster ändern"), group, [this] { EditPatternClicked(); }));
    editors->addWidget(NewButton("BtnMRFarbe", QStringLiteral("Farbverlauf"), group, [this] { EditColoursClicked(); }));
    // The two editor buttons go into the builder's current grid row and span three columns, below
    // the bound controls.
    b.Grid()->addLayout(editors, b.Row(), 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addWidget(
        NewButton("BtnMRHinzufuegen", QStringLiteral("Linie hinzufügen"), tab, [this] { AddPatternRow(); }));
    buttons->addWidget(
        NewButton("BtnMREinfuegen", QStringLiteral("Linie einfügen"), tab, [this] { InsertPatternRow(); }));
    FBtnMREntfernen =
        NewButton("BtnMREntfernen", QStringLiteral("Linie entfernen"), tab, [this] { RemovePatternRow(); });
    buttons->addWidget(FBtnMREntfernen);
    layout->addStretch(1);
}

void TDlgFeldRahmen::RefreshPatternGrid()
{
    const int count = int(Frame().PatternRows.size());
    FDGMuster->SetRowCount(count + 1);
    FBtnMREntfernen->setEnabled(count >= 2);
    // For an empty list the bounds become 0 and 0, and SelectPatternRow leaves without touching
    // the binder.
    SelectPatternRow(std::clamp(FPatternRow, 0, std::max(0, count - 1)));
}

void TDlgFeldRahmen::SelectPatternRow(int index)
{
    if (Frame().PatternRows.empty())
        return;
    FPatternRow = std::clamp(index, 0, int(Frame().PatternRows.size()) - 1);
    // Loads the controls from the row just made current, so the index has to be final by now.
    FPatternBinder.Load();
    FDGMuster->SetCurrent(FPatternRow + 1);
}

void TDlgFeldRahmen::AddPatternRow()
{
    // The returned index is that of the new row; RefreshPatternGrid selects it and loads its
    // values into the controls.
    FPatternRow = AppendRow(Frame().PatternRows, DefaultPatternRow());
    RefreshPatternGrid();
    ChangedLive();
}

void TDlgFeldRahmen::InsertPatternRow()
{
    // With index 1 selected, the new row takes index 1 and the row that was there moves on to 2.
    FPatternRow = InsertRowAt(Frame().PatternRows, FPatternRow, DefaultPatternRow());
    RefreshPatternGrid();
    ChangedLive();
}

void TDlgFeldRahmen::RemovePatternRow()
{
    // Keeps at least one row, because PatternRow() and the bound controls have nothing to refer to
    // in an empty list.
    if (Frame().PatternRows.size() < 2)
        return;
    FPatternRow = RemoveRowAt(Frame().PatternRows, FPatternRow);
    RefreshPatternGrid();
    ChangedLive();
}

void TDlgFeldRahmen::MovePatternRow(int fromGridRow, int toGridRow)
{
    const int moved = MoveGridRow(Frame().PatternRows, fromGridRow, toGridRow);
    // Nothing was moved, so the selection stays and no change is reported.
    if (moved < 0)
        return;
    FPatternRow = moved;
    RefreshPatternGrid();
    ChangedLive();
}

void TDlgFeldRahmen::EditPatternClicked()
{
    // PatternRow() must not be called on an empty list.
    if (Frame().PatternRows.empty())
        return;
    // The editor works on the row itself, so a confirmed edit needs only a repaint and the report;
    // otherwise neither happens.
    if (TDlgRahmenMuster::Execute(PatternRow())) {
        FDGMuster->update();
        ChangedLive();
    }
}

void TDlgFeldRahmen::EditColoursClicked()
{
    if (Frame().PatternRows.empty())
        return;
    // This reference is held while the dialog is open, so the vector of rows must not grow, shrink
    // or be replaced in that time.
    TRMusterInfo& row = PatternRow();
    if (TDlgFarbenMuster::Execute(row.Colours, row.ColourDistance, row.Oscillating)) {
        // Set only after the dialog was accepted, so a cancelled edit leaves a row with a single
        // colour as it was. This is the counterpart to the colour setter, which clears the flag.
        row.Gradient = true;
        FDGMuster->update();
        ChangedLive();
    }
}

void TDlgFeldRahmen::DrawPatternCell(QPainter& painter, int col, int row, const QRect& rect, bool selected) const
{
    const QPalette& pal = FDGMuster->palette();
    if (row == 0) {
        static const char* const heads[5] = {"", "Dicke", "Farbe", "Abstand", "Muster"};
        DrawGridText(painter, rect, QString::fromUtf8(heads[col]), Qt::AlignHCenter, pal.color(QPalette::ButtonText));
        return;
    }
    if (col == 0) {
        DrawGridText(painter, rect, QStringLiteral("Linie %1").arg(row), Qt::AlignLeft,
                     pal.color(QPalette::ButtonText));
        return;
    }
    // Painting can happen without a field or beyond the last row, and the access below relies on
    // both being ruled out.
    if (!Field() || row > int(Frame().PatternRows.size()))
        return;
    const TRMusterInfo& pattern = Frame().PatternRows[std::size_t(row - 1)];
    painter.fillRect(rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
    const QColor text = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    switch (col) {
    case 1: DrawGridText(painter, rect, MmText(pattern.Thickness), Qt::AlignRight, text); break;
    case 2:
        if (pattern.Gradient) {
            // The white area is inset by 2 pixels and the bands by 4, which leaves a rim in the
            // cell's background colour and a white margin of 2 pixels inside it.
            painter.fillRect(rect.adjusted(2, 2, -2, -2), Qt::white);
            DrawColourBands(painter, rect.adjusted(4, 4, -4, -4), pattern.Colours, pattern.Oscillating, 1);
        } else {
            DrawLineColourCell(painter, rect, pattern.Colour, 255);
        }
        break;
    case 3: DrawGridText(painter, rect, MmText(pattern.Gap), Qt::AlignRight, text); break;
    case 4: {
        painter.fillRect(rect.adjusted(2, 2, -2, -2), Qt::white);
        const double O = pattern.OuterHeight, L = pattern.PatternLength, t = pattern.Thickness;
        // With O = 10, InnerHeight = 20 and t = 2 the height is 10 + 20 + 6 = 36.
        const double height = O + pattern.InnerHeight + 3 * t;
        // The rectangle reaches beyond the width passed before it by O on either side. With L = 40
        // and O = 10 the width is 60, and the rectangle starts at -10 and is 80 wide, so it ends
        // at 70.
        DrawPatternSample(painter, rect.adjusted(4, 4, -4, -4), pattern, L + 2 * O, height,
                          TGPRectF{float(-O), 0, float(L + 4 * O), float(height)});
        break;
    }
    default: break;
    }
}
