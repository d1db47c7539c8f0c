/*
 * Combo boxes whose items carry an integer object beside their text, and a variant that reads and
 * selects by that integer. InsertItem stores the object as item data, ItemObject reads it back and
 * SelectByValue searches for it. In the owner-draw styles the delegate paints the popup rows and
 * paintEvent the closed field; both use OnDrawItem when it is assigned, otherwise DrawItem.
 * Choosing or typing by the user fires OnClick, OnSelect or OnChange; selecting by code does not.
 */
#include "controls/DataComboBox.h"

#include "base/Zentral.h"
#include "controls/ClassicPaint.h"
#include "drawing/ColorStuff.h"
#include "platform/vcl/SysUtils.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int ObjectRole = Qt::UserRole;

// The items of the owner-draw styles, drawn by the box.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit TOwnerDrawDelegate(TMyComboBox* box) : QStyledItemDelegate(box), FBox(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TOwnerDrawState state = 0;
        if (option.state & QStyle::State_Selected)
            state |= odSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= odFocused;
        if (!FBox->isEnabled())
            state |= odDisabled;
        // The rows of the list share this painter, so a pen or font set for one row must not reach
        // the next.
        painter->save();
        if (FBox->OnDrawItem)
            FBox->OnDrawItem(FBox, *painter, index.row(), option.rect, state);
        else
            FBox->DrawItem(*painter, index.row(), option.rect, state);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), FBox->ItemHeight());
    }

private:
    TMyComboBox* FBox;
};

} // namespace

// --- combo box ----------------------------------------------------------------------------------

TMyComboBox::TMyComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // activated comes only from a choice by the user and textEdited only from typing, so
    // setCurrentIndex and setText stay silent here.
    connect(this, &QComboBox::activated, this, [this] { UserSelected(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, &TMyComboBox::OnChange);
}

TMyComboBox::~TMyComboBox() = default;

void TMyComboBox::SetStyle(TComboBoxStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    const bool editable = value == csDropDown || value == csSimple;
    const int index = currentIndex();
    setEditable(editable);
    // Leaving an editable style destroys the line edit with its connection, so a new one is
    // connected here. Between csDropDown and csSimple the line edit stays, and UniqueConnection
    // keeps OnChange from firing twice per edit.
    if (editable)
        connect(lineEdit(), &QLineEdit::textEdited, this, &TMyComboBox::OnChange, Qt::UniqueConnection);
    setCurrentIndex(index);
    if (IsOwnerDraw())
        setItemDelegate(new TOwnerDrawDelegate(this));
    else
        setItemDelegate(new QStyledItemDelegate(this));
    update();
}

void TMyComboBox::SetItemHeight(int value)
{
    FItemHeight = std::max(value, 1);
    update();
}

void TMyComboBox::UserSelected()
{
    emit OnClick();
    // A choice from the list reaches OnChange only while nothing is connected to OnSelect.
    if (isSignalConnected(QMetaMethod::fromSignal(&TMyComboBox::OnSelect)))
        emit OnSelect();
    else
        emit OnChange();
}

QString TMyComboBox::Text() const
{
    // An edit field shows the selected item's text, or what was typed over it.
    if (isEditable())
        return lineEdit()->text();
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void TMyComboBox::SetText(const QString& value)
{
    const int index = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!isEditable() || index >= 0) {
        setCurrentIndex(index);
        return;
    }
    // setCurrentIndex(-1) empties the edit field, so the text must follow it. Case counts: with
    // the single item "Rot", the value "rot" is shown in an editable box with nothing selected,
    // while any other box has just cleared its selection.
    setCurrentIndex(-1);
    lineEdit()->setText(value);
}

void TMyComboBox::SetItemIndex(int value)
{
    setCurrentIndex(value >= 0 && value < count() ? value : -1);
}

QString TMyComboBox::ItemString(int index) const
{
    return index >= 0 && index < count() ? itemText(index) : QString();
}

qintptr TMyComboBox::ItemObject(int index) const
{
    // Unlike ItemString, which answers an empty text, a bad index throws here; GetValue and
    // GetItemValue therefore test currentIndex() first.
    if (index < 0 || index >= count())
        throw EListError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
    return qintptr(itemData(index, ObjectRole).toLongLong());
}

void TMyComboBox::PutString(int index, const QString& value)
{
    if (index >= 0 && index < count())
        setItemText(index, value);
}

int TMyComboBox::AddItem(const QString& value, qintptr object)
{
    InsertItem(count(), value, object);
    return count() - 1;
}

void TMyComboBox::InsertItem(int index, const QString& value, qintptr object)
{
    // -1 appends; any other index outside 0 to count() throws.
    if (index == -1)
        index = count();
    if (index < 0 || index > count())
        throw EOutOfResources(QStringLiteral("Zeile kann nicht eingefügt werden"));
    // A new item selects nothing (Qt would select the first item of an empty list).
    const bool none = currentIndex() < 0;
    // Read before insertItem, since Qt's automatic selection replaces typed text with the new
    // item's.
    const QString typed = isEditable() ? lineEdit()->text() : QString();
    insertItem(index, value, QVariant::fromValue(qlonglong(object)));
    if (none && currentIndex() >= 0) {
        setCurrentIndex(-1);
        if (isEditable())
            lineEdit()->setText(typed);
    }
}

void TMyComboBox::DeleteItem(int index)
{
    if (index >= 0 && index < count())
        removeItem(index);
}

void TMyComboBox::DrawItem(QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) const
{
    const bool selected = state & odSelected;
    canvas.fillRect(rect, selected ? QColorOf(clHighlight) : palette().color(QPalette::Base));
    // With nothing selected the field has index -1 and gets the background only.
    if (index < 0 || index >= count())
        return;
    QColor colour = selected ? QColorOf(clHighlightText) : palette().color(QPalette::Text);
    if (!isEnabled())
        colour = QColorOf(clGrayText);
    canvas.setPen(colour);
    canvas.setFont(font());
    canvas.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(index));
}

void TMyComboBox::showPopup()
{
    // Fired before the width is read and the list opens, so a handler can still change both items
    // and width.
    emit OnDropDown();
    view()->setMinimumWidth(FDropDownWidth > 0 ? FDropDownWidth : 0);
    QComboBox::showPopup();
}

void TMyComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit OnCloseUp();
}

void TMyComboBox::paintEvent(QPaintEvent* event)
{
    if (!IsOwnerDraw()) {
        QComboBox::paintEvent(event);
        return;
    }
    // The frame and the arrow of the style; the field drawn as an item.
    QPainter painter(this);
    const QRect field = DrawComboBoxFrame(*this, painter);
    TOwnerDrawState state = 0;
    // While the list is open, the highlight is left to its rows.
    if (hasFocus() && !view()->isVisible())
        state |= odSelected | odFocused;
    if (!isEnabled())
        state |= odDisabled;
    if (OnDrawItem)
        OnDrawItem(const_cast<TMyComboBox*>(this), painter, currentIndex(), field, state);
    else
        DrawItem(painter, currentIndex(), field, state);
}

void TMyComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

// --- data combo box -----------------------------------------------------------------------------

TDataComboBox::TDataComboBox(QWidget* parent) : TMyComboBox(parent)
{
    SetStyle(csOwnerDrawFixed);
}

int TDataComboBox::GetItemValue() const
{
    return currentIndex() >= 0 ? int(ItemObject(currentIndex())) : FDefaultValue;
}

int TDataComboBox::GetValue() const
{
    if (!OnGetValue)
        return GetItemValue();
    // An object of 0 counts as none here: with FDefaultValue 7, a selected item with object 0
    // hands 7 to the handler. Without a handler, GetItemValue answers 0 for that item and uses the
    // default only when nothing is selected.
    qintptr data = currentIndex() >= 0 ? ItemObject(currentIndex()) : FDefaultValue;
    if (data == 0)
        data = FDefaultValue;
    if (data == 0)
        return 0;
    int value = 0;
    OnGetValue(const_cast<TDataComboBox*>(this), data, value);
    return value;
}

void TDataComboBox::SelectByValue(int value)
{
    // With objects 10 and 20 and FDefaultValue 10, the value 30 selects the item of 10; with
    // FDefaultValue 0 it clears the selection.
    int index = findData(QVariant::fromValue(qlonglong(value)), Qt::UserRole, Qt::MatchExactly);
    if (index < 0 && FDefaultValue != 0)
        index = findData(QVariant::fromValue(qlonglong(FDefaultValue)), Qt::UserRole, Qt::MatchExactly);
    setCurrentIndex(index);
    update();
}

void TDataComboBox::SetValue(int value)
{
    if (!OnSetValue) {
        SelectByValue(value);
        return;
    }
    for (int i = 0; i < count(); ++i) {
        const qintptr data = ItemObject(i);
        // Items without an object are never offered to the handler. The first match wins, and
        // without a match the selection stays as it was.
        if (data == 0)
            continue;
        bool match = false;
        OnSetValue(this, data, value, match);
        if (match) {
            setCurrentIndex(i);
            return;
        }
    }
}

void SelectFaceName(TMyComboBox& box, const QString& name)
{
    if (!name.isEmpty() && box.findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        // The list is expected in case-insensitive order: "Georgia" goes between "Courier" and
        // "Times". A name differing only in case, such as "arial" beside "Arial", is inserted
        // before the existing one.
        int place = 0;
        while (place < box.ItemCount() && QString::compare(box.ItemString(place), name, Qt::CaseInsensitive) < 0)
            ++place;
        box.InsertItem(place, name);
    }
    box.SetText(name);
}
