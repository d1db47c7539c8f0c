// The field inspector: a dock window with the field tree.
#include "editor/window/FeldInspektorFrm.h"

#include "document/Felder.h"
#include "document/LayoutView.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int FieldRole = Qt::UserRole + 1;

class TNode : public TFeldTreeNode {
public:
    explicit TNode(QTreeWidgetItem* item) : Item(item) {}
    void SetText(const QString& text) override { Item->setText(0, text); }
    void SetData(TFeldBasis* field) override { Item->setData(0, FieldRole, QVariant::fromValue<void*>(field)); }
    void SetImageIndex(int index) override { Item->setData(0, Qt::UserRole, index); }
    void SetSelected(bool selected) override { Item->setSelected(selected); }
    QTreeWidgetItem* Item;
};

} // namespace

class TFrmFeldInspektor::TGroup : public TFieldTreeGroup {
public:
    explicit TGroup(QTreeWidgetItem* item) : Item(item) {}
    ~TGroup() override { delete Item; }
    TFeldTreeNode* AddFieldNode() override
    {
        Nodes.push_back(std::make_unique<TNode>(new QTreeWidgetItem(Item)));
        return Nodes.back().get();
    }
    int ChildCount() const override { return int(Nodes.size()); }
    bool Remove(TFeldTreeNode* node)
    {
        const auto it = std::find_if(Nodes.begin(), Nodes.end(), [&](const auto& n) { return n.get() == node; });
        if (it == Nodes.end())
            return false;
        delete (*it)->Item;
        Nodes.erase(it);
        return true;
    }
    QTreeWidgetItem* Item;
    std::vector<std::unique_ptr<TNode>> Nodes;
};

TFrmFeldInspektor::TFrmFeldInspektor(TFelder* fields, QWidget* parent) : QDockWidget(parent), FFields(fields)
{
    setWindowTitle(QStringLiteral("Feldinspektor"));
    setObjectName(QStringLiteral("FrmFeldInspektor"));
    FTree = new QTreeWidget(this);
    FTree->setHeaderHidden(true);
    FTree->setIndentation(19);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWidget(FTree);
    FTree->viewport()->installEventFilter(this);
    connect(FTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ItemPressed(item); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ItemDoubleClicked(item); });
    connect(this, &QDockWidget::topLevelChanged, this, [this] { FloatingChanged(); });
    if (FFields)
        FFields->SetTree(this);
}

TFrmFeldInspektor::~TFrmFeldInspektor()
{
    if (FFields && FFields->Tree() == this)
        FFields->SetTree(nullptr);
}

TFeldBasis* TFrmFeldInspektor::FieldOf(const QTreeWidgetItem* item)
{
    return item && item->parent() ? static_cast<TFeldBasis*>(item->data(0, FieldRole).value<void*>()) : nullptr;
}

TFieldTreeGroup* TFrmFeldInspektor::InsertGroup(int position, const QString& caption, int imageIndex)
{
    auto* item = new QTreeWidgetItem(QStringList{caption});
    item->setData(0, Qt::UserRole, imageIndex);
    position = std::clamp(position, 0, FTree->topLevelItemCount());
    FTree->insertTopLevelItem(position, item);
    item->setExpanded(true);
    FGroups.push_back(std::make_unique<TGroup>(item));
    return FGroups.back().get();
}

void TFrmFeldInspektor::DeleteFieldNode(TFeldTreeNode* node)
{
    for (const auto& group : FGroups)
        if (group->Remove(node))
            return;
}

void TFrmFeldInspektor::DeleteGroup(TFieldTreeGroup* group)
{
    FGroups.erase(std::remove_if(FGroups.begin(), FGroups.end(), [&](const auto& g) { return g.get() == group; }),
                  FGroups.end());
}

void TFrmFeldInspektor::Clear()
{
    FGroups.clear();
    FTree->clear();
}

bool TFrmFeldInspektor::HasNodes() const
{
    return !FGroups.empty();
}

void TFrmFeldInspektor::BeginUpdate()
{
    if (FUpdates++ == 0)
        FTree->setUpdatesEnabled(false);
}

void TFrmFeldInspektor::EndUpdate()
{
    if (FUpdates > 0 && --FUpdates == 0)
        FTree->setUpdatesEnabled(true);
}

void TFrmFeldInspektor::closeEvent(QCloseEvent* event)
{
    // Never closed: a floating inspector goes back into its dock.
    event->ignore();
    if (isFloating())
        setFloating(false);
}

void TFrmFeldInspektor::FloatingChanged()
{
    if (isFloating() == FFloating)
        return;
    FFloating = isFloating();
    if (FFields)
        FFields->RebuildTree();
}

bool TFrmFeldInspektor::eventFilter(QObject* watched, QEvent* event)
{
    // The Shift state of the pointer-down decides how the click selects.
    if (event->type() == QEvent::MouseButtonPress)
        FShiftAtPress = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
    return QDockWidget::eventFilter(watched, event);
}

void TFrmFeldInspektor::ItemPressed(QTreeWidgetItem* item)
{
    TFeldBasis* field = FieldOf(item);
    if (field && OnSelectField)
        OnSelectField(field, !FShiftAtPress, true);
}

void TFrmFeldInspektor::ItemDoubleClicked(QTreeWidgetItem* item)
{
    TFeldBasis* field = FieldOf(item);
    if (!field)
        return;
    if (OnSelectField)
        OnSelectField(field, true, true);
    if (OnProperties)
        OnProperties();
}
