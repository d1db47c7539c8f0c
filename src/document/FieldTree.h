#pragma once
// The field inspector tree as the field list sees it: top-level group nodes, one per field type
// in use, each holding one node per field of that type (document/LayoutView.h has the field
// node). The inspector implements both interfaces on its tree view; the document model knows
// the tree only through them, so that it needs no widget and tests can use fakes.
//
// The tree owns every node. The field list decides where a group node goes (by the order keys
// of its types) and when it is deleted (when its last field node went); the tree only does what
// it is told. A field forgets its node (TFeldBasis::SetTreeNode(nullptr)) before the list asks
// the tree to delete it.
#include <QString>

class TFeldTreeNode;

// A top-level group node of the tree.
class TFieldTreeGroup {
public:
    virtual ~TFieldTreeGroup() = default;
    // A new field node as the last child of the group.
    virtual TFeldTreeNode* AddFieldNode() = 0;
    virtual int ChildCount() const = 0;
};

class TFieldTree {
public:
    virtual ~TFieldTree() = default;
    // A new top-level group node inserted at the position (0 puts it first) among the
    // top-level nodes.
    virtual TFieldTreeGroup* InsertGroup(int position, const QString& caption, int imageIndex) = 0;
    // Deletes a field node (it is a child of one of the groups).
    virtual void DeleteFieldNode(TFeldTreeNode* node) = 0;
    // Deletes a group node with whatever it still holds.
    virtual void DeleteGroup(TFieldTreeGroup* group) = 0;
    // Deletes every node.
    virtual void Clear() = 0;
    virtual bool HasNodes() const = 0;
    // Brackets a series of changes that the view shows at once at the end.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};
