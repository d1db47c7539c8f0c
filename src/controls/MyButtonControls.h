#pragma once
// The program's check boxes and radio buttons: they let the form supply their hint text
// (OnGetHintStr), radio buttons are not ticked by their form's own showing, and two variants
// wrap their caption over several lines. TMyRadioGroup is the group box of radio buttons.
//
// Contract (OnClick is the click event the forms use):
//   - TMyCheckBox: OnClick follows every change of its state, by the user or by SetState and
//     SetChecked. A click steps unchecked -> grey (AllowGrayed) or checked, checked -> unchecked,
//     grey -> checked.
//   - TMultilineCheckBox: SetState and SetChecked do not fire OnClick; a user click does. With
//     DontUncheck a click changes nothing (and fires nothing). The caption wraps at the control's
//     width and breaks at line breaks (CR, LF or both).
//   - TMyRadioButton: OnClick fires when the button becomes checked. SetChecked is ignored while
//     its window is being shown (in the window's show handlers); afterwards it works.
//   - TMyRadioGroup: setting ItemIndex checks that button and fires OnClick, as a click does.
#include "controls/ClassicPaint.h"
#include "controls/MyHint.h"
#include "controls/ZanPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

#include <vector>

class TMyCheckBox : public QCheckBox, public THintSource {
    Q_OBJECT
public:
    explicit TMyCheckBox(QWidget* parent = nullptr);
    TMyCheckBox(const QString& caption, QWidget* parent = nullptr);

    // Whether a click may give the grey state (the state can be set grey from code anyway).
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value);
    TCheckBoxState State() const;
    virtual void SetState(TCheckBoxState value);
    bool Checked() const { return State() == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }

Q_SIGNALS:
    void OnClick();

protected:
    void nextCheckState() override;
    bool event(QEvent* event) override;
    // Set while a state change must not fire OnClick.
    bool FSilent = false;

private:
    bool FAllowGrayed = false;
};

// A check box whose caption wraps; Alignment taRightJustify puts the caption right of the box.
class TMultilineCheckBox : public TMyCheckBox {
    Q_OBJECT
public:
    explicit TMultilineCheckBox(QWidget* parent = nullptr);
    TMultilineCheckBox(const QString& caption, QWidget* parent = nullptr);

    bool DontUncheck() const { return FDontUncheck; }
    void SetDontUncheck(bool value) { FDontUncheck = value; }
    TCaptionAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TCaptionAlignment value);
    void SetState(TCheckBoxState value) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    bool FDontUncheck = false;
    TCaptionAlignment FAlignment = taRightJustify;
};

class TMyRadioButton : public QRadioButton, public THintSource {
    Q_OBJECT
public:
    explicit TMyRadioButton(QWidget* parent = nullptr);
    TMyRadioButton(const QString& caption, QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    // Ignored while the button's window is being shown.
    void SetChecked(bool value);

Q_SIGNALS:
    void OnClick();

protected:
    bool event(QEvent* event) override;
};

// A radio button whose caption wraps.
class TMultilineRadioButton : public QRadioButton, public THintSource {
    Q_OBJECT
public:
    explicit TMultilineRadioButton(QWidget* parent = nullptr);
    TMultilineRadioButton(const QString& caption, QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool value) { setChecked(value); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void OnClick();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A group box of radio buttons, one per item, in columns filled top to bottom.
class TMyRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TMyRadioGroup(QWidget* parent = nullptr);

    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& items);
    int Columns() const { return FColumns; }
    // At least 1 (values below become 1), at most 16.
    void SetColumns(int value);
    int ItemIndex() const { return FItemIndex; }
    // -1 for none; values beyond the items are limited to the last item.
    void SetItemIndex(int value);
    QRadioButton* Button(int index) const;

Q_SIGNALS:
    void OnClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ArrangeButtons();
    void ButtonClicked(int index);

    QStringList FItems;
    std::vector<QRadioButton*> FButtons;
    int FColumns = 1;
    int FItemIndex = -1;
    bool FUpdating = false;
};
