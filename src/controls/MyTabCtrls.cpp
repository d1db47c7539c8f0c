/*
 * Holds the lines of a tab strip, lays them out in one row and turns mouse, accelerator and timer
 * input into selection and scrolling. A change of the lines outside BeginUpdate and EndUpdate ends
 * in TabsChanged, which clamps the selection, rebuilds FTabRects and the shortcuts and asks for a
 * repaint. FTabRects holds the row unscrolled; painting, hit tests and scrolling read it through
 * TabRectFrom, which shifts it by FLeftTab. LayoutTabs must therefore run after a change of text,
 * font, images or size, before a rectangle is used. It also sets the margins that define the page
 * area.
 */
#include "controls/MyTabCtrls.h"

#include "controls/MyImgList.h"

#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// The right edge of a rectangle, exclusive (left + width).
int RightOf(const QRect& r)
{
    // One more than QRect::right(), which names the last pixel inside: x = 253 and width 36 give
    // 289 here, 288 there.
    return r.x() + r.width();
}
int BottomOf(const QRect& r)
{
    return r.y() + r.height();
}

constexpr int ScrollButtonSize = 18;
// The scroll buttons' area at the right end of the strip.
constexpr int ScrollAreaWidth = 2 * ScrollButtonSize;

} // namespace

// --- TTabStrings ---------------------------------------------------------------------------------

QString TTabStrings::Get(int index) const
{
    CheckIndex(index);
    return FItems[size_t(index)].first;
}

void TTabStrings::Put(int index, const QString& text)
{
    CheckIndex(index);
    FItems[size_t(index)].first = text;
    Changed();
}

void* TTabStrings::GetObject(int index) const
{
    CheckIndex(index);
    return FItems[size_t(index)].second;
}

void TTabStrings::PutObject(int index, void* object)
{
    CheckIndex(index);
    FItems[size_t(index)].second = object;
    Changed();
}

void TTabStrings::Clear()
{
    // Clearing an empty list is no change, so the control is not told.
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

void TTabStrings::InsertObject(int index, const QString& text, void* object)
{
    // Count() is a valid place here and appends the line.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    FItems.insert(FItems.begin() + index, {text, object});
    Changed();
}

void TTabStrings::Delete(int index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
    Changed();
    // TabDeleted reads the rectangles that Changed has just rebuilt, so it comes second. Inside an
    // update neither runs, and EndUpdate later reports through Changed alone.
    if (FUpdateCount == 0 && FControl)
        FControl->TabDeleted();
}

void TTabStrings::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[size_t(index1)], FItems[size_t(index2)]);
    Changed();
}

void TTabStrings::EndUpdate()
{
    // Updates nest, and the outermost end reports once, even when nothing changed in between. A
    // surplus call finds the count at 0 and does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

void TTabStrings::Move(int curIndex, int newIndex)
{
    // Tested before the indexes are checked, so two equal ones do nothing even outside the lines.
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    auto item = FItems[size_t(curIndex)];
    FItems.erase(FItems.begin() + curIndex);
    // newIndex counts in the list without the moved line: Move(0, 2) on A, B, C, D leaves B, C, D
    // and puts A in at 2, giving B, C, A, D. The base control keeps the number in FTabIndex, so
    // the selection stays at its place and does not follow the line.
    FItems.insert(FItems.begin() + newIndex, std::move(item));
    Changed();
}

// With the same object in several lines the first one wins; a null pointer finds the first line
// without an object.
int TTabStrings::IndexOfObject(const void* object) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].second == object)
            return int(i);
    return -1;
}

void TTabStrings::Changed()
{
    if (FUpdateCount == 0 && FControl)
        FControl->TabsChanged();
}

// --- TZanCustomTabControl ------------------------------------------------------------------------

TZanCustomTabControl::TZanCustomTabControl(QWidget* parent)
    : QWidget(parent), FTabs(this), FRepeatTimer(new QTimer(this))
{
    resize(289, 193);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::TabFocus);
    connect(FRepeatTimer, &QTimer::timeout, this, [this] { RepeatTick(); });
    // Sets the margins of the bare frame. ClientRectChanged runs in this class's version while the
    // constructor is active, so a descendant's override does not hear of this first change.
    UpdateMargins();
}

TZanCustomTabControl::~TZanCustomTabControl()
{
    FRepeatTimer->stop();
    // Pages and tabs may tell the control of their changes while they are destroyed.
    FTabs.DetachControl();
}

void TZanCustomTabControl::SetImages(IImageList* images)
{
    // The old list must be cut off first: its later change would still lay out the tabs, and its
    // destruction would clear the pointer to the new list.
    if (FImagesObject)
        disconnect(FImagesObject, nullptr, this, nullptr);
    FImages = images;
    FImagesObject = dynamic_cast<QObject*>(images);
    if (auto* list = dynamic_cast<TCustomImageList*>(images))
        connect(list, &TCustomImageList::Changed, this, [this] { ImagesChanged(); });
    // The list is not owned. One that is a QObject takes itself out when it dies; any other has to
    // be taken out with SetImages(nullptr) before it is deleted.
    if (FImagesObject)
        connect(FImagesObject, &QObject::destroyed, this, [this] {
            // The pointer is cleared before ImagesChanged, which would otherwise ask the dying
            // list for its size.
            FImages = nullptr;
            FImagesObject = nullptr;
            ImagesChanged();
        });
    ImagesChanged();
}

void TZanCustomTabControl::ImagesChanged()
{
    FImageExtraWidth = FImages ? FImages->Width() + 4 : 0;
    // Images up to 16 pixels high fit the standard height.
    FTabHeight = FImages && FImages->Height() > 16 ? std::max(22, FImages->Height() + 8) : 22;
    LayoutTabs();
    RepaintFrame();
}

// Takes effect only while the row scrolls. The value is an upper wish: the row stops earlier where
// the last tab already fits.
void TZanCustomTabControl::SetLeftTab(int value)
{
    if (!FScrolling)
        return;
    int v = std::max(value, 0);
    if (v > 0) {
        const int last = FTabs.Count() - 1;
        v = std::min(v, last - 1);
        // Looks for the smallest first tab that brings the end of the row to Width - 28 or less.
        // Six tabs of 50 pixels in a width of 200 end at 302; starting at tab 1, 2 or 3 the end is
        // at 252, 202 or 152. The limit is 172, so asking for 4 gives 3.
        for (int i = 1; i <= v; ++i)
            if (RightOf(TabRectFrom(i, last)) <= width() - 28) {
                v = i;
                break;
            }
    }
    if (v != FLeftTab) {
        FLeftTab = v;
        RepaintFrame();
    }
}

void TZanCustomTabControl::SetTabsBottom(bool value)
{
    FTabsBottom = value;
    // With the tabs at the bottom, a move from tab to tab no longer asks for a repaint.
    FHotTracking = !value;
    LayoutTabs();
    RepaintFrame();
}

void TZanCustomTabControl::SetTabsBkgrColor(TColor value)
{
    FTabsBkgrColor = value;
    RepaintFrame();
}

void TZanCustomTabControl::SetColor(TColor value)
{
    FColor = value;
    update();
}

void TZanCustomTabControl::SetTabIndex(int value)
{
    if (value == FTabIndex)
        return;
    // Painting relies on a valid selection: other values are ignored.
    if (value < -1 || value >= FTabs.Count())
        return;
    // Asked only for a real change to a valid tab, so OnChanging is not bothered by values that
    // are ignored anyway.
    if (!CanChange())
        return;
    // Stored before Change, so that an OnChange handler reads the new index.
    FTabIndex = value;
    Change();
    RepaintFrame();
}

void TZanCustomTabControl::SelectTabQuietly(int index)
{
    if (index < -1 || index >= FTabs.Count() || index == FTabIndex)
        return;
    FTabIndex = index;
    RepaintFrame();
}

void TZanCustomTabControl::SetTabsPopupMenu(QMenu* menu)
{
    // Held in a QPointer and not owned: a menu that is destroyed elsewhere reads as null. Its
    // direction is set here once and later kept in step by changeEvent.
    FTabsPopupMenu = menu;
    if (menu)
        menu->setLayoutDirection(layoutDirection());
}

void TZanCustomTabControl::SetTabStop(bool value)
{
    FTabStop = value;
    // Qt::TabFocus takes the focus by the Tab key, not by a click on a tab.
    setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

QRect TZanCustomTabControl::StripRect() const
{
    return FTabsBottom ? QRect(0, height() - FTabHeight, width(), FTabHeight) : QRect(0, 0, width(), FTabHeight);
}

QRect TZanCustomTabControl::LeftButtonRect() const
{
    const QRect strip = StripRect();
    const int top = FTabsBottom ? strip.top() : strip.top() + 2;
    // In a control 289 wide the left button covers x = 253 to 270 and the right one 271 to 288.
    return QRect(RightOf(strip) - ScrollAreaWidth, top, ScrollButtonSize, ScrollButtonSize);
}

QRect TZanCustomTabControl::RightButtonRect() const
{
    return LeftButtonRect().translated(ScrollButtonSize, 0);
}

// Shifts the stored rectangle so that tab first begins at x = 2. If that tab is stored at 102, the
// row moves by -100, and tabs before it end at x = 2 or further left. For first = 0 no shift is
// needed, since the layout already starts there.
QRect TZanCustomTabControl::TabRectFrom(int first, int index) const
{
    if (index < 0 || index >= int(FTabRects.size()))
        return QRect();
    QRect r = FTabRects[size_t(index)];
    if (FScrolling && first > 0 && first < int(FTabRects.size()))
        r.translate(2 - FTabRects[size_t(first)].left(), 0);
    return r;
}

// The scroll buttons lie over the row but are not considered here, so a caller has to deal with
// them first, as mousePressEvent and mouseMoveEvent do.
int TZanCustomTabControl::TabAt(int x, int y) const
{
    for (int i = 0; i < int(FTabRects.size()); ++i)
        if (TabRect(i).contains(x, y))
            return i;
    return -1;
}

void TZanCustomTabControl::MakeTabVisible(int index)
{
    if (index < 0 || index >= int(FTabRects.size()))
        return;
    const QRect r = TabRect(index);
    if (r.left() > 0 && RightOf(r) < width())
        return;
    // A tab before the first one shown becomes the first itself, unless SetLeftTab stops earlier
    // because the end of the row already fits.
    if (index < FLeftTab) {
        SetLeftTab(index);
        return;
    }
    // For a tab beyond the right edge, the first start that shows it whole is taken, so the row
    // moves no further than needed. The search ends at the last tab but one, the same bound as in
    // SetLeftTab; if nothing fits, the row stays where it is.
    for (int i = FLeftTab + 1; i <= int(FTabRects.size()) - 2; ++i) {
        const QRect candidate = TabRectFrom(i, index);
        if (candidate.left() > 0 && RightOf(candidate) < width()) {
            FLeftTab = i;
            RepaintFrame();
            return;
        }
    }
}

void TZanCustomTabControl::ScrollTabs(int n)
{
    if (!FScrolling || FTabRects.empty())
        return;
    const int last = int(FTabRects.size()) - 1;
    for (int step = 0; step < std::abs(n); ++step) {
        if (n > 0) {
            // Tested again at each step with the FLeftTab just reached. Six tabs of 50 pixels in a
            // width of 200 end at 302, 252, 202 and 152 for LeftTab 0 to 3; the limit is 164, so
            // ScrollTabs(10) stops at 3.
            if (RightOf(TabRect(last)) > width() - ScrollAreaWidth) {
                ++FLeftTab;
                RepaintFrame();
            }
        } else if (FLeftTab > 0) {
            --FLeftTab;
            RepaintFrame();
        }
    }
}

bool TZanCustomTabControl::CanShowTab(int)
{
    return true;
}

bool TZanCustomTabControl::TabClicked(int, int, int)
{
    return false;
}

void TZanCustomTabControl::DrawTab(QPainter&, int, bool)
{
}

void TZanCustomTabControl::TabMouseMove(int, int, int)
{
}

int TZanCustomTabControl::GetImageIndex(int tabIndex)
{
    // Without a handler the images are taken in the order of the tabs.
    int imageIndex = tabIndex;
    if (OnGetImageIndex)
        OnGetImageIndex(this, tabIndex, imageIndex);
    return imageIndex;
}

int TZanCustomTabControl::TabExtraWidth(int) const
{
    return 0;
}

int TZanCustomTabControl::TextWidth(int index) const
{
    return index >= 0 && index < int(FTextWidths.size()) ? FTextWidths[size_t(index)] : 0;
}

// Rebuilds widths and rectangles from scratch in unscrolled positions, then decides whether the
// row scrolls. The margins come last, because they depend on whether there are any rectangles.
void TZanCustomTabControl::LayoutTabs()
{
    FTextWidths.clear();
    FTabRects.clear();
    const int count = FTabs.Count();
    if (count == 0) {
        FScrolling = false;
        FLeftTab = 0;
        UpdateMargins();
        return;
    }
    const QFontMetrics metrics(font());
    // One row below the top of the strip, or two rows above its top with TabsBottom, where the tab
    // meets the frame.
    const int top = FTabsBottom ? height() - FTabHeight - 2 : 1;
    int left = 2;
    for (int i = 0; i < count; ++i) {
        const int textWidth = metrics.horizontalAdvance(FTabs.Get(i)) + 4;
        FTextWidths.push_back(textWidth);
        // A caption of 40 pixels gives a text width of 44; with images 16 wide (20 extra) and no
        // extra of the descendant the tab is 44 + 20 + 6 = 70 wide. The cap makes a very long tab,
        // placed at x = 2, end at Width - 28. The lower bound of 0 serves controls narrower than
        // 30 pixels.
        const int w = std::max(std::min(textWidth + FImageExtraWidth + TabExtraWidth(i) + 6, width() - 30), 0);
        FTabRects.emplace_back(left, top, w, FTabHeight);
        left += w;
    }
    FScrolling = RightOf(FTabRects.back()) > width();
    // PaintTabs starts at FLeftTab, so a leftover value would leave the first tabs undrawn
    // although everything fits.
    if (!FScrolling)
        FLeftTab = 0;
    UpdateMargins();
}

void TZanCustomTabControl::HotTrackTab(int index, int x, int y)
{
    if (FHotTracking && index != FHotTab)
        RepaintFrame();
    // The descendant is told first, so HotTab() still names the previous tab during this call.
    TabMouseMove(index, x, y);
    FHotTab = index;
}

void TZanCustomTabControl::TabsChanged()
{
    const int count = FTabs.Count();
    // Index 4 with three lines left becomes 2, and -1 becomes 0 as soon as there is a line. Zero
    // lines need their own case because std::clamp must not get an upper bound below the lower
    // one.
    FTabIndex = count == 0 ? -1 : std::clamp(FTabIndex, 0, count - 1);
    if (FHotTab >= count)
        FHotTab = -1;
    LayoutTabs();
    UpdateShortcuts();
    RepaintFrame();
}

// Closes the gap at the right end after a deletion. With seven tabs of 50 pixels in a width of 200
// and LeftTab 4, a deletion leaves six whose last ends at 102; SetLeftTab(5) then settles at 3,
// where it ends at 152.
void TZanCustomTabControl::TabDeleted()
{
    if (FScrolling && !FTabRects.empty() && RightOf(TabRect(int(FTabRects.size()) - 1)) < width())
        SetLeftTab(int(FTabRects.size()) - 1);
}

bool TZanCustomTabControl::CanChange()
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TZanCustomTabControl::Change()
{
    Q_EMIT OnChange();
}

void TZanCustomTabControl::RepaintFrame()
{
    // Queues a repaint of the whole widget; several calls before the next paint event are merged
    // into one.
    update();
}

void TZanCustomTabControl::UpdateMargins()
{
    // Without tabs the strip takes no room. With tabs of height 22 on top the margins are 24 above
    // and 2 on the other sides.
    const int strip = FTabRects.empty() ? 0 : FTabHeight;
    const QMargins margins(2, FTabsBottom ? 2 : 2 + strip, 2, FTabsBottom ? 2 + strip : 2);
    // Descendants hear of the page area only when the margins differ; resizeEvent reports a plain
    // change of size itself.
    if (contentsMargins() != margins) {
        setContentsMargins(margins);
        ClientRectChanged();
    }
}

void TZanCustomTabControl::ClientRectChanged()
{
}

void TZanCustomTabControl::UpdateShortcuts()
{
    // The old ids go first, or letters of former captions would stay grabbed.
    for (int id : FShortcutIds)
        releaseShortcut(id);
    FShortcutIds.clear();
    for (int i = 0; i < FTabs.Count(); ++i) {
        const QKeySequence key = QKeySequence::mnemonic(FTabs.Get(i));
        if (!key.isEmpty())
            FShortcutIds.push_back(grabShortcut(key, Qt::WindowShortcut));
    }
}

void TZanCustomTabControl::AcceleratorTyped(const QKeySequence& key)
{
    for (int i = 0; i < FTabs.Count(); ++i) {
        // The first tab with the key decides. If it cannot be shown, a later tab with the same
        // letter is not tried.
        if (QKeySequence::mnemonic(FTabs.Get(i)) != key)
            continue;
        if (!CanShowTab(i) || !isVisible() || !isEnabled())
            return;
        if (CanChange()) {
            SetTabIndex(i);
            Change();
        }
        return;
    }
}

bool TZanCustomTabControl::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Shortcut events with other ids belong to the base class.
        if (std::find(FShortcutIds.begin(), FShortcutIds.end(), shortcut->shortcutId()) != FShortcutIds.end()) {
            AcceleratorTyped(shortcut->key());
            return true;
        }
    }
    return QWidget::event(event);
}

// --- painting ------------------------------------------------------------------------------------

void TZanCustomTabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filled before the clip is set, which leaves out the page area. The widget is marked opaque,
    // so Qt erases nothing and this method has to cover each pixel itself.
    painter.fillRect(contentsRect(), QColorOf(FColor));
    // The strip and the frame round the page area.
    const QRegion frame = QRegion(rect()).subtracted(QRegion(contentsRect()));
    painter.setClipRegion(frame);
    QRect r = rect();
    if (!FTabRects.empty())
        r = FTabsBottom ? r.adjusted(0, 0, 0, -FTabHeight) : r.adjusted(0, FTabHeight, 0, 0);
    // Two lines on each side, drawn from the outside in. In a control of 289 x 193 with tabs of
    // height 22 on top, the light lines lie at x = 0 and 1 and y = 22 and 23, the dark ones at x =
    // 288 and 287 and y = 192 and 191. The page area thus starts at (2, 24).
    int l = r.left(), t = r.top(), rr = RightOf(r), b = BottomOf(r);
    const QColor highlight = QColorOf(clBtnHighlight), light = QColorOf(cl3DLight);
    LineExcl(painter, l, t, l, b, highlight);
    LineExcl(painter, l, t, rr, t, highlight);
    ++l, ++t;
    LineExcl(painter, l, t, l, b, light);
    LineExcl(painter, l, t, rr, t, light);
    ++l, ++t;
    const QColor dark = QColorOf(cl3DDkShadow), shadow = QColorOf(clBtnShadow);
    LineExcl(painter, rr - 1, t, rr - 1, b, dark);
    LineExcl(painter, l, b - 1, rr, b - 1, dark);
    LineExcl(painter, rr - 2, t, rr - 2, b - 1, shadow);
    LineExcl(painter, l, b - 2, rr - 1, b - 2, shadow);
    // Last, so that the selected tab can cover the frame lines beneath it.
    if (!FTabRects.empty())
        PaintTabs(painter);
}

void TZanCustomTabControl::PaintTabs(QPainter& painter)
{
    painter.setFont(font());
    const QRegion frame = painter.clipRegion();
    const QRect strip = StripRect();
    QColor back;
    if (FTabsBkgrColor == clNone)
        back = parentWidget() ? parentWidget()->palette().color(parentWidget()->backgroundRole())
                              : palette().color(QPalette::Window);
    else
        back = QColorOf(FTabsBkgrColor);
    painter.fillRect(strip, back);
    if (FScrolling) {
        // The buttons' area is cut out so that tabs running under it do not show. With tabs on top
        // it is one row taller than the strip, since tab rectangles start at y = 1 and end one row
        // below it.
        const QRect buttons(RightOf(strip) - ScrollAreaWidth, strip.top(), ScrollAreaWidth,
                            strip.height() + (FTabsBottom ? 0 : 1));
        painter.setClipRegion(frame.subtracted(QRegion(buttons)));
    }
    for (int i = std::max(FLeftTab, 0); i < int(FTabRects.size()); ++i) {
        if (TabRect(i).left() >= width())
            break;
        if (i != FTabIndex)
            DrawTab(painter, i, i == FHotTab);
    }
    // Drawn after its neighbours because its shape overlaps them by two pixels. It is skipped when
    // it is scrolled out to the left or nothing is selected.
    if (FTabIndex >= FLeftTab && FTabIndex < int(FTabRects.size()))
        DrawTab(painter, FTabIndex, false);
    if (FScrolling) {
        painter.setClipRegion(frame);
        PaintScrollButton(painter, true);
        PaintScrollButton(painter, false);
    }
}

void TZanCustomTabControl::PaintScrollButton(QPainter& painter, bool left)
{
    QRect r = left ? LeftButtonRect() : RightButtonRect();
    const bool held = left ? FLeftHeld : FRightHeld;
    DrawPushButtonFrame(painter, r, held);
    painter.fillRect(r, QColorOf(clBtnFace));
    // The arrow of a held button moves one pixel right and down.
    if (held)
        r.translate(1, 1);
    DrawButtonGlyph(painter, r, left ? TButtonGlyph::ArrowLeft : TButtonGlyph::ArrowRight, QColorOf(clBtnText));
}

void TZanCustomTabControl::DrawTabShape(QPainter& painter, int index, bool selected)
{
    const QRect tab = TabRect(index);
    if (tab.isEmpty())
        return;
    painter.save();
    // A selected neighbour keeps its wider shape.
    if (FTabIndex >= 0 && (FTabIndex == index + 1 || FTabIndex == index - 1)) {
        // The two columns that the selected tab takes on each side are cut out of its neighbour,
        // so the order of drawing does not matter. A selected tab from 72 to 142 is drawn from 70
        // to 144, and the tab ending at 72 loses its last two columns.
        const QRegion current = painter.hasClipping() ? painter.clipRegion() : QRegion(rect());
        painter.setClipRegion(current.subtracted(QRegion(TabRect(FTabIndex).adjusted(-2, 0, 2, 0))));
    }
    int L = tab.left(), T = tab.top(), R = RightOf(tab), B = BottomOf(tab);
    if (selected) {
        L -= 2;
        R += 2;
    }
    const QColor face = QColorOf(clBtnFace), highlight = QColorOf(clBtnHighlight), shadow = QColorOf(clBtnShadow),
                 black = QColorOf(clBlack);
    // For a tab at y = 1 of height 22, B starts at 23. Selected, it goes to 25 for the fill, which
    // covers both frame lines and opens the tab to the page, then to 22 for the left edge and 23
    // for the right edges. Unselected, the tab starts two rows lower and stops at 22, above the
    // frame.
    if (!FTabsBottom) {
        if (selected)
            B += 2;
        else {
            T += 2;
            B -= 1;
        }
        painter.fillRect(QRect(L + 1, T + 1, R - 1 - (L + 1), B - (T + 1)), face);
        if (selected)
            B -= 3;
        PolyLineExcl(painter, {{L, B}, {L, T + 2}, {L + 2, T}, {R - 1, T}}, highlight);
        if (selected)
            B += 1;
        LineExcl(painter, R - 1, T + 1, R - 1, B, shadow);
        PolyLineExcl(painter, {{R - 1, T + 1}, {R, T + 2}, {R, B}}, black);
    } else {
        // In a height of 193 the tab starts at 169, where the frame's two lower lines lie. The
        // selected tab covers them; the others start at 171.
        if (!selected) {
            T += 2;
            B -= 2;
        }
        painter.fillRect(QRect(L + 1, T, R - 1 - (L + 1), B - 1 - T), face);
        PolyLineExcl(painter, {{L, T}, {L, B - 2}, {L + 2, B}}, highlight);
        if (!selected)
            T -= 1;
        PolyLineExcl(painter, {{L + 2, B - 1}, {R - 1, B - 1}, {R - 1, T}}, shadow);
        PolyLineExcl(painter, {{L + 2, B}, {R - 2, B}, {R, B - 2}, {R, T}}, black);
    }
    painter.restore();
}

// --- mouse ---------------------------------------------------------------------------------------

void TZanCustomTabControl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    // The buttons come first because tabs may lie under them. A press scrolls at once, and the
    // timer takes over after 600 ms.
    if (FScrolling) {
        const bool left = LeftButtonRect().contains(p);
        if (left || RightButtonRect().contains(p)) {
            (left ? FLeftHeld : FRightHeld) = true;
            FScrollState = left ? sbsLeftPressed : sbsRightPressed;
            RepaintFrame();
            ScrollTabs(left ? -1 : 1);
            FRepeatTimer->start(600);
            return;
        }
    }
    if (!StripRect().contains(p)) {
        FHotTab = -1;
        return;
    }
    const int tab = TabAt(p.x(), p.y());
    if (tab < 0) {
        FHotTab = -1;
        return;
    }
    SetTabIndex(tab);
    if (!TabClicked(tab, p.x(), p.y())) {
        // Uses FTabIndex and not tab, since OnChanging may have refused the change.
        MakeTabVisible(FTabIndex);
        FHotTab = tab;
    }
}

void TZanCustomTabControl::RepeatTick()
{
    // The interval of 600 marks the first tick after a press; from then on the steps come every
    // 100 ms.
    if (FRepeatTimer->interval() > 500)
        FRepeatTimer->setInterval(100);
    if (FScrollState == sbsLeftPressed && FLeftHeld)
        ScrollTabs(-1);
    else if (FScrollState == sbsRightPressed && FRightHeld)
        ScrollTabs(1);
}

void TZanCustomTabControl::ScrollButtonMouseMove(const QPoint& p)
{
    // While a button is held its pressed state must stay, even when the mouse slides off it.
    if (!FScrolling || FLeftHeld || FRightHeld)
        return;
    TScrollButtonState state = sbsNone;
    if (LeftButtonRect().contains(p))
        state = sbsLeftHot;
    else if (RightButtonRect().contains(p))
        state = sbsRightHot;
    if (state != FScrollState) {
        FScrollState = state;
        RepaintFrame();
    }
}

void TZanCustomTabControl::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    ScrollButtonMouseMove(p);
    // Over a scroll button, or with one held, the tabs underneath are not tracked.
    if (FScrollState != sbsNone)
        return;
    if (StripRect().contains(p)) {
        const int tab = TabAt(p.x(), p.y());
        if (tab >= 0) {
            HotTrackTab(tab, p.x(), p.y());
            return;
        }
    }
    TabMouseMove(-1, p.x(), p.y());
    if (FHotTracking && FHotTab >= 0) {
        FHotTab = -1;
        RepaintFrame();
    }
}

void TZanCustomTabControl::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The release of any mouse button ends the scrolling, wherever the mouse is.
    if (FScrollState == sbsLeftPressed || FScrollState == sbsRightPressed) {
        FRepeatTimer->stop();
        FLeftHeld = FRightHeld = false;
        FScrollState = sbsNone;
        RepaintFrame();
    }
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton && StripRect().contains(p) && FTabsPopupMenu)
        FTabsPopupMenu->popup(event->globalPosition().toPoint());
}

void TZanCustomTabControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A held button keeps its state; otherwise RepeatTick would stop scrolling and
    // mouseReleaseEvent would no longer stop the timer.
    if (!FLeftHeld && !FRightHeld)
        FScrollState = sbsNone;
    TabMouseMove(-1, -1, -1);
    FHotTab = -1;
    RepaintFrame();
}

void TZanCustomTabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides the cap on tab widths and the scrolling, and with TabsBottom the height
    // moves the row.
    LayoutTabs();
    ClientRectChanged();
    update();
}

void TZanCustomTabControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        LayoutTabs();
        update();
    } else if (event->type() == QEvent::LayoutDirectionChange && FTabsPopupMenu)
        FTabsPopupMenu->setLayoutDirection(layoutDirection());
}
