#include "controls/CheckPageControl.h"

#include "controls/ZanPanel.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

#include <QApplication>
#include <QKeySequence>
#include <QPainter>
#include <QShortcutEvent>

#include <algorithm>

namespace {

// Runs a page's show or hide handlers; an error there goes to the application's handler.
template <typename F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        HandleApplicationException(error);
    }
}

// The first control inside the page that takes the focus by the tab key, or nullptr.
QWidget* FirstFocusable(QWidget* page)
{
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if (w->isEnabled() && w->isVisibleTo(page) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

} // namespace

// --- TCheckTabSheet ----------------------------------------------------------------------------------

TCheckTabSheet::TCheckTabSheet(QWidget* owner) : QWidget(owner)
{
    hide();
}

TCheckTabSheet::~TCheckTabSheet()
{
    if (FPageControl)
        FPageControl->RemovePage(this);
}

void TCheckTabSheet::SetPageControl(TCheckPageControl* control)
{
    if (control == FPageControl)
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    if (control) {
        setParent(control);
        control->InsertPage(this);
    } else
        hide();
}

void TCheckTabSheet::SetCaption(const QString& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    UpdateTab();
}

void TCheckTabSheet::SetCheckBoxState(TCheckBoxState value)
{
    if (value == FCheckBoxState)
        return;
    FCheckBoxState = value;
    if (FTabShowing && FShowCheckbox && FPageControl)
        FPageControl->update();
    if (FAutoEnable)
        EnableControls();
}

void TCheckTabSheet::SetAutoEnable(bool value)
{
    FAutoEnable = value;
    if (value)
        EnableControls();
}

void TCheckTabSheet::SetShowCheckbox(bool value)
{
    if (value == FShowCheckbox)
        return;
    FShowCheckbox = value;
    UpdateTab();
}

void TCheckTabSheet::SetTabVisible(bool value)
{
    FTabVisible = value;
    UpdateTabShowing();
}

void TCheckTabSheet::SetImageIndex(int value)
{
    if (value == FImageIndex)
        return;
    FImageIndex = value;
    UpdateTab();
}

int TCheckTabSheet::PageIndex() const
{
    if (!FPageControl)
        return -1;
    const auto& pages = FPageControl->FPages;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TCheckTabSheet::SetPageIndex(int value)
{
    if (!FPageControl)
        return;
    const int last = FPageControl->PageCount() - 1;
    if (value < 0 || value > last)
        throw EListError(
            QStringLiteral("%1 ist ein ungültiger Wert für PageIndex. PageIndex muß zwischen 0 und %2 liegen")
                .arg(value)
                .arg(last));
    FPageControl->MovePage(this, value);
}

int TCheckTabSheet::TabIndex() const
{
    if (!FTabShowing || !FPageControl)
        return -1;
    int index = 0;
    for (const TCheckTabSheet* page : FPageControl->FPages) {
        if (page == this)
            return index;
        if (page->FTabShowing)
            ++index;
    }
    return -1;
}

int TCheckTabSheet::CheckBoxExtraWidth() const
{
    if (!FShowCheckbox)
        return 0;
    return CheckBoxGlyphSize(FPageControl ? static_cast<const QWidget*>(FPageControl) : this).width() + 6;
}

void TCheckTabSheet::ToggleByUser()
{
    switch (FCheckBoxState) {
    case cbUnchecked: SetCheckBoxState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetCheckBoxState(cbUnchecked); break;
    case cbGrayed: SetCheckBoxState(cbChecked); break;
    }
    Q_EMIT OnClickCheck();
}

void TCheckTabSheet::UpdateTab()
{
    if (FTabShowing && FPageControl)
        FPageControl->Tabs().Put(TabIndex(), FCaption);
}

void TCheckTabSheet::UpdateTabShowing()
{
    SetTabShowing(FPageControl && FTabVisible);
}

void TCheckTabSheet::SetTabShowing(bool value)
{
    if (value == FTabShowing)
        return;
    if (value) {
        FTabShowing = true;
        FPageControl->InsertTab(this);
    } else {
        const int tabIndex = TabIndex();
        FTabShowing = false;
        FPageControl->DeleteTab(this, tabIndex);
    }
}

void TCheckTabSheet::EnableControls()
{
    EnableChildControls(this, Checked(), false);
}

void TCheckTabSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Guarded([this] { Q_EMIT OnShow(); });
}

void TCheckTabSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Guarded([this] { Q_EMIT OnHide(); });
}

// --- TCheckPageControl -------------------------------------------------------------------------------

TCheckPageControl::TCheckPageControl(QWidget* parent) : TZanCustomTabControl(parent)
{
    FNextShortcut = grabShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), Qt::WidgetWithChildrenShortcut);
    FPriorShortcut = grabShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), Qt::WidgetWithChildrenShortcut);
}

TCheckPageControl::~TCheckPageControl()
{
    for (TCheckTabSheet* page : FPages)
        page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TCheckTabSheet* TCheckPageControl::Page(int index) const
{
    return index >= 0 && index < PageCount() ? FPages[size_t(index)] : nullptr;
}

TCheckTabSheet* TCheckPageControl::PageOfTab(int tabIndex) const
{
    if (tabIndex < 0 || tabIndex >= Tabs().Count())
        return nullptr;
    return static_cast<TCheckTabSheet*>(Tabs().GetObject(tabIndex));
}

void TCheckPageControl::InsertPage(TCheckTabSheet* page)
{
    FPages.push_back(page);
    page->FPageControl = this;
    page->setGeometry(contentsRect());
    page->UpdateTabShowing();
}

void TCheckPageControl::RemovePage(TCheckTabSheet* page)
{
    TCheckTabSheet* next = FindNextPage(page, true, true);
    if (next == page)
        next = nullptr;
    page->SetTabShowing(false);
    page->FPageControl = nullptr;
    FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
    SetActivePage(next);
}

void TCheckPageControl::InsertTab(TCheckTabSheet* page)
{
    Tabs().InsertObject(page->TabIndex(), page->Caption(), page);
    // The selection stays with the active page when another page's tab appears before it.
    if (FActivePage && FActivePage != page && FActivePage->FTabShowing)
        SelectTabQuietly(FActivePage->TabIndex());
    UpdateActivePage();
}

void TCheckPageControl::DeleteTab(TCheckTabSheet* page, int tabIndex)
{
    Tabs().Delete(tabIndex);
    if (page == FActivePage)
        SetTabIndex(std::min(tabIndex, Tabs().Count() - 1));
    else if (FActivePage && FActivePage->FTabShowing)
        SelectTabQuietly(FActivePage->TabIndex());
    UpdateActivePage();
}

void TCheckPageControl::MovePage(TCheckTabSheet* page, int newIndex)
{
    const int oldTab = page->TabIndex();
    FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
    FPages.insert(FPages.begin() + newIndex, page);
    if (page->FTabShowing)
        Tabs().Move(oldTab, page->TabIndex());
    if (FActivePage && FActivePage->FTabShowing)
        SelectTabQuietly(FActivePage->TabIndex());
}

void TCheckPageControl::SetActivePage(TCheckTabSheet* page)
{
    if (page && page->FPageControl != this)
        return;
    const bool wasInActivation = FInActivation;
    FInActivation = true;
    if (page != FActivePage) {
        TCheckTabSheet* old = FActivePage;
        QWidget* focus = QApplication::focusWidget();
        const bool focusOnOld = old && focus && (focus == old || old->isAncestorOf(focus));
        if (page) {
            page->setGeometry(contentsRect());
            page->raise();
            page->show();
        }
        if (old)
            old->hide();
        FActivePage = page;
        if (focusOnOld) {
            QWidget* first = page ? FirstFocusable(page) : nullptr;
            if (first)
                first->setFocus(Qt::OtherFocusReason);
            else
                setFocus(Qt::OtherFocusReason);
        }
    }
    if (!page)
        SetTabIndex(-1);
    else
        SetTabIndex(page->TabIndex());
    FInActivation = wasInActivation;
}

void TCheckPageControl::SetTabIndex(int value)
{
    TZanCustomTabControl::SetTabIndex(value);
    if (FInActivation)
        return;
    TCheckTabSheet* page = PageOfTab(TabIndex());
    if (page && page->TabVisible())
        SetActivePage(page);
}

void TCheckPageControl::ShowControl(QWidget* control)
{
    for (QWidget* w = control; w && w != this; w = w->parentWidget())
        if (auto* page = qobject_cast<TCheckTabSheet*>(w); page && page->FPageControl == this) {
            SetActivePage(page);
            return;
        }
}

void TCheckPageControl::UpdateActivePage()
{
    if (TabIndex() < 0)
        SetActivePage(nullptr);
    else
        SetActivePage(PageOfTab(TabIndex()));
    if (FActivePage)
        FActivePage->update();
}

void TCheckPageControl::Change()
{
    if (!FInActivation && TabIndex() >= 0)
        UpdateActivePage();
    TZanCustomTabControl::Change();
}

TCheckTabSheet* TCheckPageControl::FindNextPage(TCheckTabSheet* start, bool goForward, bool checkTabVisible) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    int i = int(std::find(FPages.begin(), FPages.end(), start) - FPages.begin());
    if (i >= count)
        i = goForward ? count - 1 : 0;
    const int first = i;
    do {
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TCheckTabSheet* page = FPages[size_t(i)];
        if (!checkTabVisible || page->TabVisible())
            return page;
    } while (i != first);
    return nullptr;
}

void TCheckPageControl::SelectNextPage(bool goForward)
{
    TCheckTabSheet* page = FindNextPage(FActivePage, goForward, true);
    if (page && page != FActivePage && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

bool TCheckPageControl::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        const int id = static_cast<QShortcutEvent*>(event)->shortcutId();
        if (id == FNextShortcut || id == FPriorShortcut) {
            SelectNextPage(id == FNextShortcut);
            return true;
        }
    }
    return TZanCustomTabControl::event(event);
}

bool TCheckPageControl::CanShowTab(int index)
{
    const TCheckTabSheet* page = PageOfTab(index);
    return page && page->isEnabled();
}

QRect TCheckPageControl::DrawnTabRect(int tabIndex) const
{
    QRect r = TabRect(tabIndex);
    if (tabIndex == TabIndex())
        r.translate(0, TabsBottom() ? 2 : -2);
    return r;
}

QRect TCheckPageControl::CheckBoxRect(int tabIndex) const
{
    const QRect r = DrawnTabRect(tabIndex);
    return QRect(QPoint(r.left() + ImageExtraWidth() + 4, r.top() + 6), CheckBoxGlyphSize(this));
}

QRect TCheckPageControl::CheckBoxHitRect(int tabIndex) const
{
    const QRect box = CheckBoxRect(tabIndex);
    return box.adjusted(0, -4, 0, 0);
}

bool TCheckPageControl::TabClicked(int index, int x, int y)
{
    TCheckTabSheet* page = PageOfTab(index);
    if (!page || !page->ShowCheckbox() || !page->isEnabled())
        return false;
    if (!CheckBoxHitRect(index).contains(x, y))
        return false;
    page->ToggleByUser();
    update();
    return true;
}

void TCheckPageControl::TabMouseMove(int index, int x, int y)
{
    int hot = -1;
    const TCheckTabSheet* page = PageOfTab(index);
    if (page && page->ShowCheckbox() && CheckBoxRect(index).contains(x, y))
        hot = index;
    if (hot != FHotBox) {
        FHotBox = hot;
        update();
    }
}

int TCheckPageControl::GetImageIndex(int tabIndex)
{
    if (OnGetImageIndex)
        return TZanCustomTabControl::GetImageIndex(tabIndex);
    const TCheckTabSheet* page = PageOfTab(tabIndex);
    return page ? page->ImageIndex() : tabIndex;
}

int TCheckPageControl::TabExtraWidth(int index) const
{
    const TCheckTabSheet* page = PageOfTab(index);
    return page ? page->CheckBoxExtraWidth() : 0;
}

void TCheckPageControl::ClientRectChanged()
{
    for (TCheckTabSheet* page : FPages)
        page->setGeometry(contentsRect());
}

void TCheckPageControl::DrawTab(QPainter& painter, int index, bool)
{
    DrawTabShape(painter, index, index == TabIndex());
    const QRect r = DrawnTabRect(index);
    if (IImageList* images = Images())
        images->Draw(painter, r.left() + 3, (r.top() + r.top() + r.height() - images->Height()) / 2,
                     GetImageIndex(index), true);
    const TCheckTabSheet* page = PageOfTab(index);
    int left = r.left() + ImageExtraWidth() + 3;
    if (page && page->ShowCheckbox()) {
        DrawCheckBoxGlyph(painter, this, CheckBoxRect(index), page->CheckBoxState(), page->isEnabled(),
                          FHotBox == index);
        left += CheckBoxGlyphSize(this).width() + 6;
    }
    // The caption ends at the tab's edge, with an ellipsis when it does not fit.
    const int textWidth = std::min(TextWidth(index), r.left() + r.width() - 3 - left);
    const QRect text(left, r.top() + 4, std::max(textWidth, 0), TabHeight() - 8);
    painter.save();
    painter.setFont(font());
    painter.setPen(QColorOf(clBtnText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     EndEllipsis(painter.fontMetrics(), Tabs().Get(index), text.width()));
    painter.restore();
}
