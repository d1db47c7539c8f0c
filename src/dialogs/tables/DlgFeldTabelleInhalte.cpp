// The page "Inhalte" of the table dialog: recordings or fixed contents, and the contents grid,
// whose fixed row (column titles) and fixed column (row numbers) are the grid's headers.
#include "dialogs/tables/DlgFeldTabelle.h"

#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "dialogs/tables/TableDialogTools.h"
#include "fields/tables/ContentsGrid.h"
#include "fields/tables/TWK_FeldTabelle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Pixel sizes of the header cells and rows. RowNumberWidth is also what the adapter below reports
// as the width of grid column 0.
constexpr int RowNumberWidth = 30;
constexpr int TitleHeight = 22;
constexpr int RowHeight = 18;

// The grid as the table field fills it and takes it back: grid column 0 and row 0 are the
// headers.
class TTableContentsGrid : public TContentsGrid {
public:
    // Keeps only a reference, so an adapter is made on the stack for one fill or take-over and
    // must not outlive the widget.
    explicit TTableContentsGrid(QTableWidget& grid) : FGrid(grid) {}
    // The headers count as one more column and row: a widget with 3 columns and 5 rows appears as
    // 4 by 6, and an empty one still as 1 by 1.
    int ColCount() const override { return FGrid.columnCount() + 1; }
    int RowCount() const override { return FGrid.rowCount() + 1; }
    void SetSize(int colCount, int rowCount) override
    {
        // Takes the headers off again, so 4 by 6 gives 3 columns and 5 rows. A size of 0 would
        // become -1 and is raised to 0.
        FGrid.setColumnCount(std::max(colCount - 1, 0));
        FGrid.setRowCount(std::max(rowCount - 1, 0));
    }
    QString Cell(int col, int row) const override
    {
        if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
            return QString();
        // Row 0 is tested before column 0, so the corner cell reads as an empty text and not as
        // the number 0.
        if (row == 0) {
            const QTableWidgetItem* head = col > 0 ? FGrid.horizontalHeaderItem(col - 1) : nullptr;
            return head ? head->text() : QString();
        }
        // Row numbers are made from the index and not stored, so they stay right after rows are
        // inserted, removed or moved.
        if (col == 0)
            return QString::number(row);
        // Grid column 2, row 3 is the widget's item at row 2, column 1. A cell without an item
        // reads as empty.
        const QTableWidgetItem* item = FGrid.item(row - 1, col - 1);
        return item ? item->text() : QString();
    }
    void SetCell(int col, int row, const QString& text) override
    {
        // Column 0 is refused because its numbers are generated; row 0 is let through and sets a
        // column title.
        if (col <= 0 || row < 0 || col >= ColCount() || row >= RowCount())
            return;
        // The table takes ownership of the new item and deletes the one it replaces.
        if (row == 0)
            FGrid.setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
        else
            FGrid.setItem(row - 1, col - 1, new QTableWidgetItem(text));
    }
    int ColWidth(int col) const override
    {
        if (col == 0)
            return RowNumberWidth;
        return col > 0 && col < ColCount() ? FGrid.columnWidth(col - 1) : 0;
    }
    void SetColWidth(int col, int width) override
    {
        if (col > 0 && col < ColCount())
            FGrid.setColumnWidth(col - 1, width);
    }

private:
    QTableWidget& FGrid;
};

// The fixed row and column: raised and filled like fixed cells with a black line along the
// bottom and right edges; their texts embossed while the grid is disabled.
class TFixedHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const QPalette& pal = palette();
        // The header paints its sections with one painter, so the pens set here must not carry
        // over to the next section.
        painter->save();
        painter->fillRect(rect, pal.color(QPalette::Button));
        painter->setPen(pal.color(QPalette::Light));
        painter->drawLine(rect.topLeft(), rect.topRight());
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
        // Drawn after the light lines, so the shared corners at the top right and bottom left end
        // up black.
        painter->setPen(Qt::black);
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        QString text;
        // Titles are looked up by logical index, while rows are numbered by visual position, so
        // the numbers always run 1, 2, 3 from the top.
        if (orientation() == Qt::Horizontal) {
            if (const QVariant v = model()->headerData(logicalIndex, Qt::Horizontal); v.isValid())
                text = v.toString();
        } else
            text = QString::number(visualIndex(logicalIndex) + 1);
        const int flags =
            Qt::TextSingleLine | Qt::AlignVCenter | (orientation() == Qt::Horizontal ? Qt::AlignLeft : Qt::AlignRight);
        const QRect textRect =
            orientation() == Qt::Horizontal ? rect.adjusted(3, 0, -2, 0) : rect.adjusted(2, 0, -3, 0);
        if (isEnabled()) {
            painter->setPen(pal.color(QPalette::ButtonText));
            painter->drawText(textRect, flags, text);
        } else {
            // The light copy, one pixel down and to the right, comes first so that the dark text
            // lies on top of it.
            painter->setPen(pal.color(QPalette::Light));
            painter->drawText(textRect.translated(1, 1), flags, text);
            painter->setPen(pal.color(QPalette::Dark));
            painter->drawText(textRect, flags, text);
        }
        painter->restore();
    }
};

} // namespace

void TDlgFeldTabelle::BuildContentsPage()
{
    TCheckTabSheet* page = AddPage("TSInhalte", QStringLiteral("Inhalte"), 173);
    // Lets eventFilter see the show event of this page, which triggers the reload after column
    // changes.
    page->installEventFilter(this);
    auto* layout = new QVBoxLayout(page);
    auto* recordings = new TMyRadioButton(QStringLiteral("Aufnahme-Infos aus ausgewählter Datenquelle:"), page);
    recordings->setObjectName(QStringLiteral("RBDatenquelle"));
    layout->addWidget(recordings);
    FPnDatenquelle = PlainPanel(page, "PnDatenquelle");
    TPageBuilder count(Binder(), FPnDatenquelle);
    count.Int(
        {"IIAufnAnz", QStringLiteral("nur die ersten "),
         QStringLiteral("Aufnahmen berücksichtigen\r\n(0 = alle vorhandenen)"), 0, 99999, 1, 0},
        [this] { return int(TableField().RowLimit); }, [this](int value) { TableField().RowLimit = value; });
    layout->addWidget(FPnDatenquelle);
    FRBFesterInhalt = new TMyRadioButton(QStringLiteral("festgelegter Inhalt:"), page);
    FRBFesterInhalt->setObjectName(QStringLiteral("RBFesterInhalt"));
    layout->addWidget(FRBFesterInhalt);
    Binder().AddLoad([this, recordings] {
        SetRadioChecked(recordings, !TableField().FixedContents);
        SetRadioChecked(FRBFesterInhalt, TableField().FixedContents);
    });
    auto source = [this](bool fixed) {
        // FixedContents is written first because UpdateContentsGrid reads it from the field to
        // decide whether the grid can be edited.
        Binder().Write([&] {
            TableField().FixedContents = fixed;
            FPnDatenquelle->SetEnabled(!fixed);
            FPnFesterInhalt->SetEnabled(fixed);
            UpdateContentsGrid();
            UpdateRowButtons();
        });
    };
    connect(recordings, &TMyRadioButton::OnClick, this, [source] { source(false); });
    connect(FRBFesterInhalt, &TMyRadioButton::OnClick, this, [source] { source(true); });

    FPnFesterInhalt = PlainPanel(page, "PnFesterInhalt");
    auto* fixedLayout = new QHBoxLayout(FPnFesterInhalt);
    FSGInhalte = new QTableWidget(FPnFesterInhalt);
    FSGInhalte->setObjectName(QStringLiteral("SGInhalte"));
    auto* titles = new TFixedHeader(Qt::Horizontal, FSGInhalte);
    FSGInhalte->setHorizontalHeader(titles);
    titles->setFixedHeight(TitleHeight);
    titles->setSectionsClickable(false);
    auto* numbers = new TFixedHeader(Qt::Vertical, FSGInhalte);
    FSGInhalte->setVerticalHeader(numbers);
    numbers->setFixedWidth(RowNumberWidth);
    numbers->setDefaultSectionSize(RowHeight);
    numbers->setMinimumSectionSize(RowHeight);
    numbers->setSectionResizeMode(QHeaderView::Fixed);
    numbers->setSectionsMovable(true);
    FSGInhalte->setItemDelegate(LiveCellDelegate(FSGInhalte));
    FSGInhalte->setTabKeyNavigation(true);
    FSGInhalte->setMinimumSize(420, 240);
    fixedLayout->addWidget(FSGInhalte, 1);
    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, FPnFesterInhalt);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default, so without this the Return key could add,
        // insert or remove a row.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    FBtnZeHinzufuegen = button("BtnZeHinzufuegen", QStringLiteral("Zeile hinzufügen"));
    FBtnZeEinfuegen = button("BtnZeEinfuegen", QStringLiteral("Zeile einfügen"));
    FBtnZeEntfernen = button("BtnZeEntfernen", QStringLiteral("Zeile entfernen"));
    buttons->addStretch(1);
    fixedLayout->addLayout(buttons);
    layout->addWidget(FPnFesterInhalt, 1);
    connect(FBtnZeHinzufuegen, &QPushButton::clicked, this, [this] { AddRowClick(); });
    connect(FBtnZeEinfuegen, &QPushButton::clicked, this, [this] { InsertRowClick(); });
    connect(FBtnZeEntfernen, &QPushButton::clicked, this, [this] { DeleteRowClick(); });
    connect(FSGInhalte, &QTableWidget::itemChanged, this, [this] { ContentsEdited(); });
    connect(numbers, &QHeaderView::sectionMoved, this, [this, numbers](int, int oldVisual, int newVisual) {
        {
            // The header's own move changes only the visual order, so it is undone and RowMoved
            // moves the items themselves. The blocker keeps the move back from calling this
            // handler again.
            const QSignalBlocker blocker(numbers);
            numbers->moveSection(newVisual, oldVisual);
        }
        RowMoved(oldVisual, newVisual);
    });
    // Leaving the grid takes it over.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto inside = [this](QWidget* w) { return w && (w == FSGInhalte || FSGInhalte->isAncestorOf(w)); };
        // Runs for each focus change in the application, hence the tests for a field and a visible
        // dialog. A cell editor counts as inside because the grid is its ancestor. When the
        // application loses focus, now is null and counts as outside, so the grid is taken over
        // then too.
        if (Field() && inside(old) && !inside(now) && isVisible()) {
            FTimer1->stop();
            TakeContents();
            ChangedLive();
        }
    });
}

void TDlgFeldTabelle::LoadContents()
{
    // The grid is about to be replaced, so a pending take-over of its old texts is dropped.
    // Callers that want to keep them must call TakeContents first.
    FTimer1->stop();
    {
        // Filling would otherwise emit itemChanged for the cells and look like typing to
        // ContentsEdited.
        const QSignalBlocker blocker(FSGInhalte);
        FGridLoading = true;
        TTableContentsGrid grid(*FSGInhalte);
        FSGInhalte->clear();
        TableField().FillGrid(grid);
        FGridLoading = false;
    }
    UpdateContentsGrid();
    UpdateRowButtons();
}

void TDlgFeldTabelle::TakeContents()
{
    // Only writes to the field. Callers announce the change with ChangedLive and stop the timer
    // first, so the same texts are not taken twice.
    TTableContentsGrid grid(*FSGInhalte);
    TableField().TakeFromGrid(grid);
}

void TDlgFeldTabelle::UpdateContentsGrid()
{
    // Editing needs both a content row and fixed contents; the grid is disabled if either is
    // absent.
    const bool rows = FSGInhalte->rowCount() > 0;
    FSGInhalte->setEnabled(rows && TableField().FixedContents);
    FSGInhalte->setEditTriggers(rows && TableField().FixedContents ? QAbstractItemView::AllEditTriggers
                                                                   : QAbstractItemView::NoEditTriggers);
    // TFixedHeader embosses its titles by its own enabled state, so the header has to follow the
    // grid.
    FSGInhalte->horizontalHeader()->setEnabled(FSGInhalte->isEnabled());
    FSGInhalte->viewport()->update();
}

void TDlgFeldTabelle::UpdateRowButtons()
{
    // Only removing needs a row; adding and inserting also work on an empty grid.
    FBtnZeEntfernen->setEnabled(FSGInhalte->rowCount() > 0);
}

void TDlgFeldTabelle::ContentsEdited()
{
    if (FGridLoading || Binder().Loading())
        return;
    // The dialog counts as modified at once, although the field gets the text only when the timer
    // fires.
    FTimer1->start();
    SetModified(true);
}

void TDlgFeldTabelle::AddRowClick()
{
    // The old row count is the index of the new last row: with 3 rows the new one has index 3.
    const int row = FSGInhalte->rowCount();
    FSGInhalte->setRowCount(row + 1);
    RowAdded(row);
}

void TDlgFeldTabelle::InsertRowClick()
{
    // Inserts above the current row. Without a current row currentRow() is -1, which is raised to
    // 0, the top.
    const int row = FSGInhalte->rowCount() == 0 ? 0 : std::max(FSGInhalte->currentRow(), 0);
    FSGInhalte->insertRow(row);
    RowAdded(row);
}

void TDlgFeldTabelle::RowAdded(int row)
{
    // Must come before setFocus: with the first row the grid is still disabled, and a disabled
    // widget does not take the focus.
    UpdateContentsGrid();
    FSGInhalte->setCurrentCell(row, 0);
    FSGInhalte->setFocus();
    UpdateRowButtons();
    FTimer1->stop();
    TakeContents();
    ChangedLive();
}

void TDlgFeldTabelle::DeleteRowClick()
{
    const int row = FSGInhalte->currentRow();
    if (FSGInhalte->rowCount() == 0 || row < 0)
        return;
    // The question shows the one-based number, so index 0 asks about row 1.
    if (!AskTableDelete(this, QStringLiteral("Zeile löschen?"), QStringLiteral("Zeile"), row + 1, QString()))
        return;
    FSGInhalte->removeRow(row);
    // Removing the last remaining row disables the grid; otherwise its state is unchanged and it
    // only gets the focus back.
    if (FSGInhalte->rowCount() == 0)
        UpdateContentsGrid();
    else
        FSGInhalte->setFocus();
    UpdateRowButtons();
    FTimer1->stop();
    TakeContents();
    ChangedLive();
}

void TDlgFeldTabelle::RowMoved(int from, int to)
{
    const int rows = FSGInhalte->rowCount();
    if (from == to || from < 0 || to < 0 || from >= rows || to >= rows)
        return;
    const int columns = FSGInhalte->columnCount();
    {
        // Putting the items back would emit itemChanged and start the timer, although the
        // take-over follows directly below.
        const QSignalBlocker blocker(FSGInhalte);
        // takeItem hands ownership to this code until setItem gives the items back. Empty cells
        // yield null and are skipped when putting them back.
        std::vector<QTableWidgetItem*> moved;
        for (int c = 0; c < columns; ++c)
            moved.push_back(FSGInhalte->takeItem(from, c));
        // The target index needs no correction after the removal: moving row 1 to 3 in A, B, C, D
        // leaves A, C, D, and inserting at 3 gives A, C, D, B.
        FSGInhalte->removeRow(from);
        FSGInhalte->insertRow(to);
        for (int c = 0; c < columns; ++c)
            if (moved[size_t(c)])
                FSGInhalte->setItem(to, c, moved[size_t(c)]);
    }
    FSGInhalte->setCurrentCell(to, std::max(FSGInhalte->currentColumn(), 0));
    FTimer1->stop();
    TakeContents();
    ChangedLive();
}

void TDlgFeldTabelle::PageShown()
{
    // Without column changes the grid is left as it is, so switching pages does not rebuild it.
    if (!FColumnsChanged || !Field())
        return;
    FColumnsChanged = false;
    LoadContents();
}

bool TDlgFeldTabelle::eventFilter(QObject* watched, QEvent* event)
{
    // Page(3) is the contents page by the build order in the constructor. The event is still
    // passed on to the base class.
    if (event->type() == QEvent::Show && watched == Page(3))
        PageShown();
    return TAreaFieldDialog::eventFilter(watched, event);
}
