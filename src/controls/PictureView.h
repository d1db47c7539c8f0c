#pragma once
// A grid of equal cells, one per item, with a vertical scroll bar; the owner draws each cell
// (OnPaintItem) and interprets the items, which are opaque pointers. The user selects one item,
// or with MultiSelect several (ExtendedSelect: Shift selects a range from the anchor, Ctrl
// toggles single items), and may drag items (CanDrag) onto other windows or within the view.
//
// Geometry, in client coordinates (inside the border, left of the scroll bar): every cell has a
// gap of PictureSpace before it and above its row; the steps are cell width + space and cell
// height + space. Columns = client width div horizontal step (0 columns: nothing is laid out,
// ItemAtPos answers -1 everywhere and no single cell is repainted).
//
// Contract: only cells that lie in the part being repainted are painted; a Shift-click before
// any anchor selects from the pressed item; while the update counter is above 0, item and
// selection-mode changes do not repaint the view.
#include "drawing/ColorStuff.h"
#include "controls/ZanPanel.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollBar;
class QTimer;
class TPictureView;

// (sender, painter, cell, item, selected): draws one cell; the painter's origin is the client's.
using TPaintItemEvent =
    std::function<void(TPictureView* sender, QPainter& painter, const QRect& outRect, void* item, bool selected)>;
// (sender, source, client point, accept): whether a drag over the view may drop there.
using TPictureDragOverEvent =
    std::function<void(TPictureView* sender, QObject* source, const QPoint& pos, bool& accept)>;
// (sender, source, client point): a drag was dropped on the view.
using TPictureDragDropEvent = std::function<void(TPictureView* sender, QObject* source, const QPoint& pos)>;

class TPictureView : public QWidget {
    Q_OBJECT
public:
    enum TPicFormat { pfSquare, pfRectangle };

    explicit TPictureView(QWidget* parent = nullptr);
    ~TPictureView() override;

    // --- items
    int Count() const { return int(FItems.size()); }
    void* Item(int index) const;
    int IndexOf(const void* item) const;
    // Appends; returns the new index.
    int AddItem(void* item);
    // The items become a copy of the list; selection and anchor are cleared; scrolls to the top.
    void SetItems(const std::vector<void*>& items);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // --- selection
    bool IsSelected(int index) const;
    // Selects or deselects a valid index, telling OnSelectItem.
    void SelectItem(int index, bool selected);
    // In the order of selection.
    const std::vector<void*>& SelectedItems() const { return FSelected; }
    void* CurrentItem() const { return FCurrent; }
    void SetCurrentItem(void* item);
    int AnchorIndex() const { return FAnchor; }
    int PressedIndex() const { return FPressed; }

    // --- geometry
    // The index of the cell under a client point, or -1.
    int ItemAtPos(int x, int y) const;
    // The rectangle of a cell in client coordinates (empty without columns).
    QRect CellRect(int index) const;
    // The client area in widget coordinates.
    QRect ClientRect() const;
    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }
    int HorzStep() const;
    int VertStep() const;
    int CellWidth() const;
    int CellHeight() const;
    int ScrollOffset() const { return FScrollOffset; }
    QScrollBar* ScrollBar() const { return FScrollBar; }
    // Scrolling by a click into the scroll bar's trough.
    int LargeChange() const { return FLargeChange; }

    // --- properties
    TPicFormat PicFormat() const { return FPicFormat; }
    void SetPicFormat(TPicFormat value);
    int PictureSize() const { return FPictureSize; }
    void SetPictureSize(int value);
    int PictureWidth() const { return FPictureWidth; }
    void SetPictureWidth(int value);
    int PictureHeight() const { return FPictureHeight; }
    void SetPictureHeight(int value);
    int PictureSpace() const { return FPictureSpace; }
    void SetPictureSpace(int value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool value) { FExtendedSelect = value; }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    bool CanDrag() const { return FCanDrag; }
    void SetCanDrag(bool value) { FCanDrag = value; }
    const QString& EmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString& value);
    // The view's own flag; the scroll bar stays usable.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    TPanelBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPanelBorderStyle value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

    // --- dragging
    // The drop mark's column and row, (-1, -1) for none.
    QPoint DropMark() const { return FDropMark; }
    QRect DropMarkRect() const;
    // -1 up, +1 down, 0 while not scrolling by itself.
    int AutoScrollDirection() const { return FAutoScroll; }
    bool AutoScrolling() const;

    TPaintItemEvent OnPaintItem;
    TPictureDragOverEvent OnDragOver;
    TPictureDragDropEvent OnDragDrop;

Q_SIGNALS:
    void OnSelectItem(int index, void* item);
    void OnClick(int index, void* item);
    void OnDblClick(int index, void* item);
    // A drag started in this view ended.
    void OnEndDrag();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The end of a drag that started in this view.
    void DragEnded();
    // One step of the autoscroll timer.
    void AutoScrollTick();

private:
    void LayOut();
    void PlaceScrollBar();
    void Changed();
    int Border() const;
    QPoint ToClient(const QPoint& widgetPos) const;
    void RepaintCell(int index);
    void Select(int index, bool notify);
    void Deselect(int index, bool notify);
    void ClearSelection();
    void SingleSelectStep();
    void Press(const QPoint& client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Release(Qt::KeyboardModifiers modifiers);
    void DragOver(QDropEvent* event, const QPoint& client);
    void SetDropMark(const QPoint& mark);
    void StartDrag();

    std::vector<void*> FItems;
    std::vector<void*> FSelected;
    TPicFormat FPicFormat = pfSquare;
    int FPictureSize = 126;
    int FPictureWidth = 150;
    int FPictureHeight = 100;
    int FPictureSpace = 8;
    bool FExtendedSelect = true;
    bool FMultiSelect = false;
    bool FCanDrag = false;
    QString FEmptyText;
    bool FEnabled = true;
    TPanelBorderStyle FBorderStyle = bsNone;
    TColor FColor = clWindow;
    QPointer<QMenu> FPopupMenu;

    int FColumns = 0;
    int FRows = 0;
    int FUpdateCount = 0;
    int FScrollOffset = 0;
    int FLargeChange = 1;
    void* FCurrent = nullptr;
    int FPressed = -1;
    int FAnchor = -1;
    int FRangeStart = -1;
    int FRangeEnd = -1;
    bool FClickArmed = false;

    bool FDragStarted = false;
    bool FDragPending = false;
    QPoint FDragStart;
    bool FDragPassedOver = false;
    QPoint FDropMark{-1, -1};
    int FAutoScroll = 0;

    QScrollBar* FScrollBar;
    QTimer* FAutoScrollTimer;
};
