#pragma once
// Combo boxes of the dialogs. TMyComboBox's Text maps to its item list, its drop-down list can be
// wider than the box, and its owner-draw styles draw the items plainly (grey in a disabled box).
// TDataComboBox carries a value per item (the item's object) and reads and selects by value,
// optionally through two events that translate between item data and values; almost every choice
// list of the dialogs is one.
//
// Contract:
//   - Each item has a text and an object (an integer, or the address of data).
//   - ItemObject of an index outside the list raises EListError "Listenindex überschreitet das
//     Maximum (%d)"; InsertItem at a place the list does not have raises EOutOfResources "Zeile
//     kann nicht eingefügt werden". No other call raises.
//   - Setting Text selects the first item of exactly that text. A list style without such an item
//     selects none (Text then reads empty); a style with an edit field shows the text instead.
//   - Programmatic selection fires nothing; the user's choice fires OnClick, then OnSelect (or,
//     when nothing listens to OnSelect, OnChange). Typing in the edit field fires OnChange.
//   - GetValue of a data combo box with nothing selected and no default value answers 0, and an
//     item whose object is 0 never reaches OnGetValue.
#include "base/Basics.h"

#include <QComboBox>

#include <functional>

enum TComboBoxStyle : int { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Draws an item (index -1: the empty field of the box) into rect in the given state.
using TComboDrawItem =
    std::function<void(QObject* sender, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state)>;

class TMyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TMyComboBox(QWidget* parent = nullptr);
    ~TMyComboBox() override;

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
    // Minimum width of the drop-down list; 0 or less: the box's width.
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int value) { FDropDownWidth = value; }
    // Height of the items of the owner-draw styles.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);

    // The selected item's text; with nothing selected the edit field's text (styles with an edit
    // field) or nothing.
    QString Text() const;
    void SetText(const QString& value);
    int ItemIndex() const { return currentIndex(); }
    // -1 or an index outside the list selects nothing.
    void SetItemIndex(int value);

    // The item list.
    int ItemCount() const { return count(); }
    // Empty outside the list.
    QString ItemString(int index) const;
    qintptr ItemObject(int index) const;
    // Replaces an item's text; the selection stays.
    void PutString(int index, const QString& value);
    int AddItem(const QString& value, qintptr object = 0);
    // At 0 to ItemCount, or -1 for the end.
    void InsertItem(int index, const QString& value, qintptr object = 0);
    void DeleteItem(int index);
    void ClearItems() { clear(); }

    // Draws an item as the box does without OnDrawItem: the background of the state, the text 2
    // pixels in from either side, vertically centred, grey in a disabled box.
    void DrawItem(QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) const;

    TComboDrawItem OnDrawItem;

Q_SIGNALS:
    void OnChange();
    void OnClick();
    void OnSelect();
    void OnDropDown();
    void OnCloseUp();

public:
    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UserSelected();

    TComboBoxStyle FStyle = csDropDown;
    int FDropDownWidth = 0;
    int FItemHeight = 16;
};

// Control; the item's data; the value it stands for (0 when the handler sets nothing).
using TDCBGetValue = std::function<void(QObject* control, qintptr data, int& value)>;
// Control; the item's data; the value looked for; whether the item stands for it.
using TDCBSetValue = std::function<void(QObject* control, qintptr data, int value, bool& match)>;

class TDataComboBox : public TMyComboBox {
    Q_OBJECT
public:
    explicit TDataComboBox(QWidget* parent = nullptr);

    // The value of the box while no item is selected.
    int DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(int value) { FDefaultValue = value; }

    // The selected item's object, or the default value.
    int GetItemValue() const;
    int GetValue() const;
    // Selects the first item whose object is the value; failing that, the item of the default
    // value (when that is not 0); failing that, nothing.
    void SelectByValue(int value);
    // Through OnSetValue when assigned (the first item it matches; no match keeps the
    // selection), else SelectByValue.
    void SetValue(int value);

    TDCBGetValue OnGetValue;
    TDCBSetValue OnSetValue;

private:
    int FDefaultValue = 0;
};

// Selects the item of a font name in a sorted list of faces. A face that the desktop knows only
// by a stand-in (the default face "Arial" among them) is not an installed family; it joins the
// list in its sorted place first, so that the box shows the face the font keeps.
void SelectFaceName(TMyComboBox& box, const QString& name);
