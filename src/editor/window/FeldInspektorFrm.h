#pragma once
// TFrmFeldInspektor, the field inspector ("Feldinspektor"): a dock window holding one read-only
// tree of the document's fields, grouped by kind. The field list builds and keeps the tree
// through the TFieldTree interface, which this window implements on its tree view; the window
// registers itself with the field list when it is made and unregisters when it goes.
//
// The inspector cannot be closed: closing it while it floats docks it back into the main
// window, closing it docked does nothing. When its floating state changes the field list
// rebuilds the tree. A click on a field node selects the field (Shift toggles it in the
// selection), a double click selects it alone and opens its property dialog; the kind group
// nodes select nothing.
#include "document/FieldTree.h"

#include <QDockWidget>

#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TFeldBasis;
class TFelder;

class TFrmFeldInspektor : public QDockWidget, public TFieldTree {
    Q_OBJECT
public:
    // Registers the tree with the field list (none: only the widget).
    explicit TFrmFeldInspektor(TFelder* fields, QWidget* parent = nullptr);
    ~TFrmFeldInspektor() override;

    QTreeWidget* Tree() const { return FTree; }
    // The field of a node; none for a group node.
    static TFeldBasis* FieldOf(const QTreeWidgetItem* item);

    // (field, exclusive, show marks): the main window's SelectFromTree.
    std::function<void(TFeldBasis* field, bool exclusive, bool showMarks)> OnSelectField;
    // The property dialog of the current field on the page last used.
    std::function<void()> OnProperties;

    // --- TFieldTree
    TFieldTreeGroup* InsertGroup(int position, const QString& caption, int imageIndex) override;
    void DeleteFieldNode(TFeldTreeNode* node) override;
    void DeleteGroup(TFieldTreeGroup* group) override;
    void Clear() override;
    bool HasNodes() const override;
    void BeginUpdate() override;
    void EndUpdate() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TGroup;
    void FloatingChanged();
    void ItemPressed(QTreeWidgetItem* item);
    void ItemDoubleClicked(QTreeWidgetItem* item);

    TFelder* FFields;
    QTreeWidget* FTree;
    std::vector<std::unique_ptr<TGroup>> FGroups;
    bool FFloating = false;
    bool FShiftAtPress = false;
    int FUpdates = 0;
};
