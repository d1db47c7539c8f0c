#include "dialogs/common/ValueListEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

const QString GridMime = QStringLiteral("application/x-tafelwerk-value-grid");

} // namespace

class TValueGridDelegate : public QStyledItemDelegate {
public:
    explicit TValueGridDelegate(TValueGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (FGrid->PaintCell)
            FGrid->PaintCell(*painter, option.rect, index.row(), index.column(),
                             index.column() == FGrid->currentColumn());
    }

private:
    TValueGrid* FGrid;
};

TValueGrid::TValueGrid(const char* name, int rows, QWidget* parent)
    : QTableWidget(rows, 0, parent), FRowArea(rows == 1 ? 40 : 64)
{
    setObjectName(QLatin1String(name));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    horizontalHeader()->setMinimumSectionSize(ColumnWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setShowGrid(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setItemDelegate(new TValueGridDelegate(this));
    setFixedHeight(FRowArea + 2 * frameWidth());
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FitRows(); });
    connect(this, &QTableWidget::currentCellChanged, this, [this] { viewport()->update(); });
}

void TValueGrid::SetColumns(int count)
{
    const int keep = currentColumn();
    setColumnCount(std::max(0, count));
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, ColumnWidth);
    if (count > 0)
        Select(std::clamp(keep, 0, count - 1));
    FitRows();
    viewport()->update();
}

void TValueGrid::Select(int column)
{
    if (column < 0 || column >= columnCount()) {
        setCurrentCell(-1, -1);
        return;
    }
    setCurrentCell(std::max(currentRow(), 0), column);
    scrollTo(model()->index(std::max(currentRow(), 0), column));
    viewport()->update();
}

void TValueGrid::FitRows()
{
    const int bar = horizontalScrollBar()->isVisible() || horizontalScrollBar()->maximum() > 0
        ? style()->pixelMetric(QStyle::PM_ScrollBarExtent)
        : 0;
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r)
        setRowHeight(r, (FRowArea - bar) / rows);
}

bool TValueGrid::DropAt(const QPoint& viewportPos)
{
    const int column = columnAt(viewportPos.x());
    if (column < 0 || rowAt(viewportPos.y()) < 0 || currentColumn() < 0)
        return false;
    if (MoveTo)
        MoveTo(currentColumn(), column);
    return true;
}

void TValueGrid::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
    FPressed = event->button() == Qt::LeftButton;
    FPressPos = event->position().toPoint();
}

void TValueGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!FPressed || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - FPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    FPressed = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(GridMime, QByteArray::number(quintptr(this)));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void TValueGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int column = columnAt(event->position().toPoint().x());
    if (column >= 0 && OnDblClickCell)
        OnDblClickCell(column);
}

namespace {

bool FromGrid(const QMimeData* data, const TValueGrid* grid)
{
    return data && data->hasFormat(GridMime) && data->data(GridMime) == QByteArray::number(quintptr(grid));
}

} // namespace

void TValueGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (FromGrid(event->mimeData(), this))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TValueGrid::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (FromGrid(event->mimeData(), this) && columnAt(pos.x()) >= 0 && rowAt(pos.y()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TValueGrid::dropEvent(QDropEvent* event)
{
    if (FromGrid(event->mimeData(), this) && DropAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TValueGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    FitRows();
}

TValueListEditor::TValueListEditor(TValueGrid* grid, QAbstractButton* insert, QAbstractButton* append,
                                   QAbstractButton* remove, QAbstractButton* count, QAbstractButton* random,
                                   TListOps ops, QObject* parent)
    : QObject(parent), FGrid(grid), FDelete(remove), FOps(std::move(ops))
{
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        if (FOps.ShowCurrent)
            FOps.ShowCurrent(column);
    });
    connect(insert, &QAbstractButton::clicked, this, [this] {
        if (!FOps.NewEntry())
            return;
        const int at = std::max(FGrid->Selected(), 0);
        FOps.Insert(at);
        Changed(at);
    });
    connect(append, &QAbstractButton::clicked, this, [this] {
        if (!FOps.NewEntry())
            return;
        FOps.Append();
        Changed(FOps.Count() - 1);
    });
    connect(remove, &QAbstractButton::clicked, this, [this] {
        const int at = FGrid->Selected();
        if (at < 0 || FOps.Count() <= 1)
            return;
        FOps.Delete(at);
        Changed(std::min(at, FOps.Count() - 1));
    });
    connect(count, &QAbstractButton::clicked, this, [this] { SetCharCount(CharCount ? CharCount() : 4); });
    connect(random, &QAbstractButton::clicked, this, [this] {
        FOps.Randomize();
        Changed(FGrid->Selected());
    });
    grid->MoveTo = [this](int from, int to) {
        if (from == to)
            return;
        FOps.Move(from, to);
        Changed(to);
    };
}

void TValueListEditor::SetCharCount(int count)
{
    count = std::max(count, 0);
    if (count == FOps.Count())
        return;
    FOps.SetCount(count);
    Changed(std::min(std::max(FGrid->Selected(), 0), count - 1));
}

void TValueListEditor::Load()
{
    const int n = FOps.Count();
    FGrid->SetColumns(n);
    FGrid->Select(n > 0 ? 0 : -1);
    FOps.ShowCurrent(n > 0 ? 0 : -1);
    UpdateButtons();
}

void TValueListEditor::UpdateButtons()
{
    FDelete->setEnabled(FGrid->isEnabled() && FOps.Count() > 1);
}

void TValueListEditor::Changed(int select)
{
    const int n = FOps.Count();
    FGrid->SetColumns(n);
    select = n > 0 ? std::clamp(select, 0, n - 1) : -1;
    FGrid->Select(select);
    FOps.ShowCurrent(select);
    FGrid->viewport()->update();
    UpdateButtons();
    if (OnChange)
        OnChange();
}
