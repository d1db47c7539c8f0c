#pragma once
// A page control on the drawn tab control whose pages may show a check box in their tab.
// Ticking the box switches the page's option on and, with AutoEnable, enables the controls on
// the page; a click anywhere on the tab selects the page, a click on the box also toggles it
// (without scrolling the row). Pages may hide their tab; Ctrl+Tab and Ctrl+Shift+Tab step
// through the pages with visible tabs while the focus is inside the control.
//
// Contract:
//   - Every page whose tab shows has one tab line (caption, page), in page order; a page's
//     TabIndex is the number of pages before it whose tabs show, -1 when its own does not.
//   - ActivePage is nil or a page of this control; it is the only visible page and fills the
//     page area. Selecting a tab makes its page active and the other way round.
//   - A user click on the box steps unchecked -> grey (AllowGrayed) or checked, checked ->
//     unchecked, grey -> checked, then fires OnClickCheck; setting the state from code does not.
//   - PageIndex outside 0 .. last raises EListError "%d ist ein ungültiger Wert für PageIndex.
//     PageIndex muß zwischen 0 und %d liegen".
#include "controls/MyTabCtrls.h"

#include <vector>

class TCheckPageControl;

class TCheckTabSheet : public QWidget {
    Q_OBJECT
    friend class TCheckPageControl;

public:
    explicit TCheckTabSheet(QWidget* owner = nullptr);
    ~TCheckTabSheet() override;

    TCheckPageControl* PageControl() const { return FPageControl; }
    // Leaves the old control and joins the new one (as its child).
    void SetPageControl(TCheckPageControl* control);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    TCheckBoxState CheckBoxState() const { return FCheckBoxState; }
    void SetCheckBoxState(TCheckBoxState value);
    bool Checked() const { return FCheckBoxState == cbChecked; }
    void SetChecked(bool value) { SetCheckBoxState(value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    // The page's controls are enabled exactly while Checked.
    bool AutoEnable() const { return FAutoEnable; }
    void SetAutoEnable(bool value);
    bool ShowCheckbox() const { return FShowCheckbox; }
    void SetShowCheckbox(bool value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    // The position in the control's pages (-1 without a control).
    int PageIndex() const;
    void SetPageIndex(int value);
    // The tab's position among the shown tabs, or -1 when the tab does not show.
    int TabIndex() const;
    // The width the check box adds to the tab (0 without check box).
    int CheckBoxExtraWidth() const;
    // The user's click on the box.
    void ToggleByUser();

Q_SIGNALS:
    // The user clicked the check box.
    void OnClickCheck();
    // The page became shown or hidden.
    void OnShow();
    void OnHide();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateTab();
    void UpdateTabShowing();
    void SetTabShowing(bool value);
    void EnableControls();

    TCheckPageControl* FPageControl = nullptr;
    QString FCaption;
    TCheckBoxState FCheckBoxState = cbUnchecked;
    bool FAllowGrayed = false;
    bool FAutoEnable = true;
    bool FShowCheckbox = true;
    bool FTabVisible = true;
    bool FTabShowing = false;
    int FImageIndex = 0;
};

class TCheckPageControl : public TZanCustomTabControl {
    Q_OBJECT
    friend class TCheckTabSheet;

public:
    explicit TCheckPageControl(QWidget* parent = nullptr);
    ~TCheckPageControl() override;

    int PageCount() const { return int(FPages.size()); }
    TCheckTabSheet* Page(int index) const;
    TCheckTabSheet* ActivePage() const { return FActivePage; }
    // nil or a page of this control; any other page is ignored.
    void SetActivePage(TCheckTabSheet* page);
    void SetTabIndex(int value) override;
    // Makes the page that holds the control active, as showing a control on a hidden page must.
    void ShowControl(QWidget* control);
    // The next page from start (circularly), forward or backward, with a visible tab or any;
    // nullptr without pages or when none qualifies.
    TCheckTabSheet* FindNextPage(TCheckTabSheet* start, bool goForward, bool checkTabVisible) const;
    // Makes the next page with a visible tab active when OnChanging allows it.
    void SelectNextPage(bool goForward);
    // The page of a tab, or nullptr.
    TCheckTabSheet* PageOfTab(int tabIndex) const;
    // The box of a tab as drawn, and the area where a click toggles it (4 pixels more above).
    QRect CheckBoxRect(int tabIndex) const;
    QRect CheckBoxHitRect(int tabIndex) const;
    // The tab whose box is drawn hot, or -1.
    int HotCheckBox() const { return FHotBox; }

protected:
    bool CanShowTab(int index) override;
    bool TabClicked(int index, int x, int y) override;
    void DrawTab(QPainter& painter, int index, bool hot) override;
    void TabMouseMove(int index, int x, int y) override;
    int GetImageIndex(int tabIndex) override;
    int TabExtraWidth(int index) const override;
    void ClientRectChanged() override;
    void Change() override;
    // Makes the page of the selected tab active.
    virtual void UpdateActivePage();
    bool event(QEvent* event) override;

private:
    void InsertPage(TCheckTabSheet* page);
    void RemovePage(TCheckTabSheet* page);
    void InsertTab(TCheckTabSheet* page);
    void DeleteTab(TCheckTabSheet* page, int tabIndex);
    void MovePage(TCheckTabSheet* page, int newIndex);
    // The tab rectangle as the tab is drawn (the selected one 2 pixels into the strip).
    QRect DrawnTabRect(int tabIndex) const;

    std::vector<TCheckTabSheet*> FPages;
    TCheckTabSheet* FActivePage = nullptr;
    bool FInActivation = false;
    int FHotBox = -1;
    int FNextShortcut = 0;
    int FPriorShortcut = 0;
};
