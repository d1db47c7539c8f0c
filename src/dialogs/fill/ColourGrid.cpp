#include "dialogs/fill/ColourGrid.h"

#include "controls/ZanColorBox.h"

#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

class TColourCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* table = qobject_cast<const QTableWidget*>(parent());
        const bool current = table && table->currentColumn() == index.column();
        painter->save();
        const QRect r = option.rect;
        const QColor frame = current ? option.palette.color(QPalette::Highlight) : QColor(0xC0, 0xC0, 0xC0);
        painter->fillRect(r, frame);
        painter->fillRect(r.adjusted(2, 2, -2, -2), Qt::white);
        const QRect inner = r.adjusted(4, 4, -4, -4);
        painter->fillRect(inner, QBrush(TransparentPatternBitmap()));
        painter->fillRect(inner, QColor::fromRgba(index.data(Qt::UserRole).toUInt()));
        painter->restore();
    }
};

} // namespace

TColourGrid::TColourGrid(QWidget* parent) : QTableWidget(1, 0, parent)
{
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    horizontalHeader()->setMinimumSectionSize(ColumnWidth);
    horizontalHeader()->setFixedHeight(HeaderHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(true);
    setShowGrid(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TColourCellDelegate(this));
    setFixedHeight(HeaderHeight + ColourRowHeight + 2 * frameWidth()
                   + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (FMoving)
            return;
        {
            const QScopedValueRollback<bool> moving(FMoving, true);
            horizontalHeader()->moveSection(to, from);
        }
        emit ColumnDragged(from, to);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { setCurrentCell(0, visualColumn(logical)); });
}

void TColourGrid::SetColours(const TGPColors& colours, int current)
{
    const QSignalBlocker quiet(this);
    const int count = int(colours.size());
    setColumnCount(0);
    setColumnCount(count);
    QStringList headers;
    for (int i = 0; i < count; ++i) {
        headers << QString::asprintf("%d.", i + 1);
        auto* item = new QTableWidgetItem;
        item->setData(Qt::UserRole, uint(colours[std::size_t(i)]));
        setItem(0, i, item);
    }
    setHorizontalHeaderLabels(headers);
    if (count > 0)
        setCurrentCell(0, std::clamp(current, 0, count - 1));
    AdjustRows();
    viewport()->update();
}

ARGB TColourGrid::ColourAt(int column) const
{
    const QTableWidgetItem* cell = item(0, column);
    return cell ? ARGB(cell->data(Qt::UserRole).toUInt()) : 0;
}

void TColourGrid::AdjustRows()
{
    const int needed = columnCount() * ColumnWidth;
    const int available = width() - 2 * frameWidth();
    const bool scrolling = needed > available;
    setRowHeight(0, ColourRowHeight - (scrolling ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0));
}
