#pragma once
// A tab control drawn entirely by the program. The tab strip lies above the page area (below it
// with TabsBottom) in a frame of two pixels; the page area is the widget's contents rectangle,
// where a descendant puts its pages. Tabs are laid out in one row; when the row is wider than
// the control, two scroll buttons (18 x 18 pixels) appear at the right end of the strip and the
// row scrolls by whole tabs, once per press and then, while held, after 600 ms and every 100 ms.
//
// The base class draws the strip, the scroll buttons and the frame; the tabs themselves are
// drawn by the descendant (DrawTab), which may also add width to each tab (a check box) and
// consume clicks inside a tab (TabClicked).
//
// Contract:
//   - Geometry, in widget coordinates: tab height 22, or image height + 8 for images higher than
//     16 pixels; each tab
//     is text width + 4 + image width + 4 (with images) + the descendant's extra width + 6 wide,
//     at most Width - 30; the first tab starts at (2, 1), or (2, Height - tab height - 2) with
//     TabsBottom.
//   - TabIndex is -1 or a valid tab: setting it to another value is ignored. Setting it asks
//     OnChanging first (a refusal keeps the index) and fires OnChange afterwards.
//   - Changing the tab lines never fires OnChanging or OnChange: the index is clamped into the
//     new lines (-1 without lines).
#include "base/ControlServices.h"
#include "controls/ClassicPaint.h"
#include "platform/vcl/Classes.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QTimer;
class TZanCustomTabControl;

// The tab lines of a tab control: a caption and an object (the page) each. Every change tells
// the control, which lays the tabs out again.
class TTabStrings : public TStrings {
public:
    explicit TTabStrings(TZanCustomTabControl* control) : FControl(control) {}

    int Count() const override { return int(FItems.size()); }
    QString Get(int index) const override;
    void Put(int index, const QString& text) override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    void Clear() override;
    void InsertObject(int index, const QString& text, void* object) override;
    void Delete(int index) override;
    void Exchange(int index1, int index2) override;
    void BeginUpdate() override { ++FUpdateCount; }
    void EndUpdate() override;
    // Takes the line out of curIndex and puts it in at newIndex.
    void Move(int curIndex, int newIndex);
    int IndexOfObject(const void* object) const;
    // The control no longer hears of changes (while it is destroyed).
    void DetachControl() { FControl = nullptr; }

private:
    void CheckIndex(int index) const { CheckListIndex(index, Count()); }
    void Changed();

    TZanCustomTabControl* FControl;
    std::vector<std::pair<QString, void*>> FItems;
    int FUpdateCount = 0;
};

// (sender, allowChange): before the selection changes; allowChange starts true.
using TTabChangingEvent = std::function<void(QObject* sender, bool& allowChange)>;
// (sender, tabIndex, imageIndex): the image of a tab; imageIndex starts as the tab index.
using TTabGetImageEvent = std::function<void(QObject* sender, int tabIndex, int& imageIndex)>;

class TZanCustomTabControl : public QWidget {
    Q_OBJECT
    friend class TTabStrings;

public:
    // The states of the scroll buttons.
    enum TScrollButtonState { sbsNone = 0, sbsLeftHot = 1, sbsLeftPressed = 2, sbsRightHot = 3, sbsRightPressed = 4 };

    explicit TZanCustomTabControl(QWidget* parent = nullptr);
    ~TZanCustomTabControl() override;

    TTabStrings& Tabs() { return FTabs; }
    const TTabStrings& Tabs() const { return FTabs; }

    IImageList* Images() const { return FImages; }
    void SetImages(IImageList* images);
    // The first tab shown while the row scrolls.
    int LeftTab() const { return FLeftTab; }
    void SetLeftTab(int value);
    bool TabsBottom() const { return FTabsBottom; }
    void SetTabsBottom(bool value);
    // The strip's background; clNone takes the parent's background.
    TColor TabsBkgrColor() const { return FTabsBkgrColor; }
    void SetTabsBkgrColor(TColor value);
    // The page area's colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int TabIndex() const { return FTabIndex; }
    virtual void SetTabIndex(int value);
    // Pops up on a right click in the strip.
    QMenu* TabsPopupMenu() const { return FTabsPopupMenu; }
    void SetTabsPopupMenu(QMenu* menu);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    int TabHeight() const { return FTabHeight; }
    bool Scrolling() const { return FScrolling; }
    bool HotTracking() const { return FHotTracking; }
    int HotTab() const { return FHotTab; }
    TScrollButtonState ScrollButtonState() const { return FScrollState; }
    // The strip: (0, 0, Width, tab height), or at the bottom with TabsBottom.
    QRect StripRect() const;
    QRect LeftButtonRect() const;
    QRect RightButtonRect() const;

    // The rectangle of a tab with the row scrolled so that tab first starts at x = 2 (an empty
    // rectangle for an index outside the tabs).
    QRect TabRectFrom(int first, int index) const;
    QRect TabRect(int index) const { return TabRectFrom(FLeftTab, index); }
    // The first tab whose rectangle holds the point, or -1.
    int TabAt(int x, int y) const;
    // Scrolls the row so that the tab lies fully inside the control, when that is possible.
    void MakeTabVisible(int index);
    // While scrolling: |n| steps, right (n > 0) while the last tab ends beyond Width - 36, left
    // (n < 0) while LeftTab > 0.
    void ScrollTabs(int n);

    TTabChangingEvent OnChanging;
    TTabGetImageEvent OnGetImageIndex;

Q_SIGNALS:
    void OnChange();

protected:
    // Whether the tab can be chosen by the accelerator of its caption.
    virtual bool CanShowTab(int index);
    // Whether a click at (x, y) on the tab was consumed by something inside it.
    virtual bool TabClicked(int index, int x, int y);
    // Draws one tab; nothing here.
    virtual void DrawTab(QPainter& painter, int index, bool hot);
    // The mouse moves over a tab (index -1: over no tab, or it left the control).
    virtual void TabMouseMove(int index, int x, int y);
    virtual int GetImageIndex(int tabIndex);
    // Text widths, tab rectangles and the scrolling flag.
    virtual void LayoutTabs();
    virtual void HotTrackTab(int index, int x, int y);
    // Width a descendant adds to a tab (its check box).
    virtual int TabExtraWidth(int index) const;
    // The tab lines changed.
    virtual void TabsChanged();
    // The page area (the contents rectangle) moved or changed its size.
    virtual void ClientRectChanged();

    // Selects a tab (or -1) without asking OnChanging and without OnChange, as when the tab
    // lines change; other values are ignored.
    void SelectTabQuietly(int index);
    // OnChanging's answer.
    bool CanChange();
    virtual void Change();
    // The classic tab shape of a tab, selected or not.
    void DrawTabShape(QPainter& painter, int index, bool selected);
    // The width of a tab's caption in the control's font, + 4.
    int TextWidth(int index) const;
    int ImageExtraWidth() const { return FImageExtraWidth; }
    // One step of the scroll buttons' repeat timer.
    void RepeatTick();
    QTimer* RepeatTimer() const { return FRepeatTimer; }
    // Repaints the strip and the frame.
    void RepaintFrame();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void TabDeleted();
    void UpdateMargins();
    void UpdateShortcuts();
    void ImagesChanged();
    void ScrollButtonMouseMove(const QPoint& p);
    void PaintTabs(QPainter& painter);
    void PaintScrollButton(QPainter& painter, bool left);
    void AcceleratorTyped(const QKeySequence& key);

    TTabStrings FTabs;
    IImageList* FImages = nullptr;
    QPointer<QObject> FImagesObject;
    int FLeftTab = 0;
    bool FTabsBottom = false;
    TColor FTabsBkgrColor = clBtnFace;
    TColor FColor = clBtnFace;
    int FTabIndex = -1;
    QPointer<QMenu> FTabsPopupMenu;
    bool FTabStop = true;

    int FTabHeight = 22;
    int FImageExtraWidth = 0;
    std::vector<int> FTextWidths;
    std::vector<QRect> FTabRects;
    bool FScrolling = false;
    TScrollButtonState FScrollState = sbsNone;
    bool FLeftHeld = false;
    bool FRightHeld = false;
    int FHotTab = -1;
    bool FHotTracking = true;
    QTimer* FRepeatTimer;
    std::vector<int> FShortcutIds;
};
