// The query options of serial printing: filter rows and sort keys.
#include "editor/data/TWK_DQOptionenDlg.h"

#include "base/ControlServices.h"
#include "base/QlxCtrl.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/LayoutDokument.h"
#include "editor/data/DataDialogTools.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The open list draws the empty first item as "(ohne)"; the closed box shows it empty.
class TNoFieldDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The replacement goes into the style option and not into the model, so the item's own
        // text stays empty.
        if (index.row() == 0)
            option->text = QStringLiteral("(ohne)");
    }
};

// The empty item shifts the fields by one against the source's columns, and Load and Store count
// on that shift: item 3 stands for column 2, and item 0 less one gives -1, no field.
QComboBox* FieldCombo(QWidget* parent, const QString& name, const TSeriendruckInfo& source)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setItemDelegate(new TNoFieldDelegate(combo));
    combo->addItem(QString());
    for (int i = 0; i < source.GetFieldCount(); ++i)
        combo->addItem(source.GetFieldName(i));
    combo->setMinimumWidth(140);
    return combo;
}

} // namespace

TDlgDQOptionen::TDlgDQOptionen(TSeriendruckInfo& source, QWidget* parent) : TModalForm(parent), FSource(source)
{
    setObjectName(QStringLiteral("DlgDQOptionen"));
    setWindowTitle(QStringLiteral("Seriendruck-Optionen"));
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PCOptionen"));
    layout->addWidget(FPages, 1);

    auto* filter = new QWidget;
    SetHelpContext(filter, 308);
    auto* rows = new QGridLayout(filter);
    rows->addWidget(new QLabel(QStringLiteral("Feld:"), filter), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Vergleich:"), filter), 0, 2);
    rows->addWidget(new QLabel(QStringLiteral("Vergleichen mit:"), filter), 0, 3);
    // Grid row 0 holds the headings, so condition k sits in grid row k + 1. CBOpp[0] stays null
    // because the first condition has nothing before it to be joined to; each access to the array
    // is therefore guarded by k > 0 or uses the next row.
    for (int k = 0; k < 5; ++k) {
        if (k > 0) {
            CBOpp[size_t(k)] = new QComboBox(filter);
            CBOpp[size_t(k)]->setObjectName(QStringLiteral("CBOpp%1").arg(k + 1));
            // The item index is used directly as the join code, so the order of the captions has
            // to match jnUnd and jnOder.
            CBOpp[size_t(k)]->addItems({QStringLiteral("Und"), QStringLiteral("Oder")});
            CBOpp[size_t(k)]->setCurrentIndex(-1);
            CBOpp[size_t(k)]->setEnabled(false);
            rows->addWidget(CBOpp[size_t(k)], k + 1, 0);
        }
        CBFeld[size_t(k)] = FieldCombo(filter, QStringLiteral("CBFeld%1").arg(k + 1), source);
        CBFeld[size_t(k)]->setEnabled(k == 0);
        // A combo that receives items selects the first one by itself; -1 shows a closed row as
        // blank, different from an open row on the empty item.
        if (k > 0)
            CBFeld[size_t(k)]->setCurrentIndex(-1);
        rows->addWidget(CBFeld[size_t(k)], k + 1, 1);
        CBComp[size_t(k)] = new QComboBox(filter);
        CBComp[size_t(k)]->setObjectName(QStringLiteral("CBComp%1").arg(k + 1));
        // Load, Store and ChooseField use the item index as the comparison code, so the captions
        // have to be added in code order without gaps.
        for (int code = cmpEqual; code <= cmpNotEmpty; ++code)
            CBComp[size_t(k)]->addItem(ComparisonCaption(code));
        CBComp[size_t(k)]->setCurrentIndex(-1);
        CBComp[size_t(k)]->setEnabled(false);
        rows->addWidget(CBComp[size_t(k)], k + 1, 2);
        EdtValue[size_t(k)] = new QLineEdit(filter);
        EdtValue[size_t(k)]->setObjectName(QStringLiteral("EdtValue%1").arg(k + 1));
        EdtValue[size_t(k)]->setEnabled(false);
        rows->addWidget(EdtValue[size_t(k)], k + 1, 3);
        // The signal activated comes only from a choice by the user, not from setCurrentIndex.
        // ChooseField can therefore set the combos of several rows without being called again by
        // them.
        connect(CBFeld[size_t(k)], &QComboBox::activated, this, [this, k](int item) { ChooseField(k, item); });
    }
    rows->setRowStretch(6, 1);
    FPages->addTab(filter, QStringLiteral("Datensätze filtern"));

    auto* sort = new QWidget;
    SetHelpContext(sort, 309);
    auto* sortLayout = new QVBoxLayout(sort);
    // Builds one sort key group and hands its controls back through the pointer references, so the
    // members are valid only after the call. Radio buttons exclude each other among the children
    // of one parent; the separate panel per key keeps the two directions independent.
    auto makeKey = [this, sort](const QString& title, int n, QComboBox*& combo, QWidget*& panel, QRadioButton*& asc,
                                QRadioButton*& desc) {
        auto* group = new QGroupBox(title, sort);
        auto* row = new QHBoxLayout(group);
        combo = FieldCombo(group, QStringLiteral("CBSort%1").arg(n), FSource);
        row->addWidget(combo);
        panel = new QWidget(group);
        auto* dir = new QVBoxLayout(panel);
        asc = new QRadioButton(QStringLiteral("Aufsteigend"), panel);
        asc->setObjectName(QStringLiteral("RBSortAsc%1").arg(n));
        asc->setChecked(true);
        desc = new QRadioButton(QStringLiteral("Absteigend"), panel);
        desc->setObjectName(QStringLiteral("RBSortDesc%1").arg(n));
        dir->addWidget(asc);
        dir->addWidget(desc);
        row->addWidget(panel);
        return group;
    };
    sortLayout->addWidget(makeKey(QStringLiteral("1. Sortierschlüssel:"), 1, CBSort1, FDir1, RBSortAsc1, RBSortDesc1));
    FKey2 = makeKey(QStringLiteral("2. Sortierschlüssel:"), 2, CBSort2, FDir2, RBSortAsc2, RBSortDesc2);
    FKey2->setEnabled(false);
    sortLayout->addWidget(FKey2);
    sortLayout->addStretch(1);
    FPages->addTab(sort, QStringLiteral("Datensätze sortieren"));
    connect(CBSort1, &QComboBox::activated, this, [this] { Sort1Changed(); });
    connect(CBSort2, &QComboBox::activated, this, [this] { Sort2Changed(); });

    auto* buttons = new QHBoxLayout;
    auto* ok = MakeDialogButton(this, QStringLiteral("BtnOK"), QStringLiteral("OK"), 0);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    auto* clear = MakeDialogButton(this, QStringLiteral("BtnLoeschen"), QStringLiteral("&Alle löschen"), 0);
    connect(clear, &QPushButton::clicked, this, [this] { ClearAll(); });
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(
        MakeDialogButton(this, QStringLiteral("BtnCancel"), QStringLiteral("Abbrechen"), mrCancel, true));
    // The help context is looked up at the click, so it follows the visible page: 308 for the
    // filter, 309 for sorting.
    auto* help = MakeDialogButton(this, QStringLiteral("BtnHilfe"), QStringLiteral("&Hilfe"), 0);
    connect(help, &QPushButton::clicked, this,
            [this] { ApplicationHelpContext(HelpContextOf(FPages->currentWidget())); });
    buttons->addWidget(help);
    layout->addLayout(buttons);
    // Load runs last because it sets controls of both pages and calls the same rules as a choice
    // by the user.
    Load();
}

bool TDlgDQOptionen::Execute(QWidget* parent, TLayoutDokument* document)
{
    if (!SeriendruckInfo)
        return false;
    TDlgDQOptionen dialog(*SeriendruckInfo, parent);
    if (ShowModalForm(dialog) != mrOk)
        return false;
    if (document)
        document->SetModified();
    return true;
}

// FRowItem holds the item each row had before this choice, which the combo itself can no longer
// tell. Comparing with it separates three cases: a row that gets its first field, a filled row
// that only changes its field, and a row that is emptied.
void TDlgDQOptionen::ChooseField(int row, int item)
{
    const size_t k = size_t(row);
    const size_t next = k + 1;
    if (item >= 1) {
        // Only the change from empty to filled sets the defaults and opens the next row. Another
        // field in a filled row leaves its comparison, its value and the rows below alone.
        if (FRowItem[k] == 0) {
            CBComp[k]->setEnabled(true);
            CBComp[k]->setCurrentIndex(cmpEqual);
            EdtValue[k]->setEnabled(true);
            if (next < 5) {
                CBOpp[next]->setEnabled(true);
                CBOpp[next]->setCurrentIndex(jnUnd);
                CBFeld[next]->setEnabled(true);
                CBFeld[next]->setCurrentIndex(0);
            }
        }
        FRowItem[k] = item;
        return;
    }
    if (next < 5 && FRowItem[next] > 0) {
        // The next row moves up, and the rows below it follow.
        CBComp[k]->setCurrentIndex(CBComp[next]->currentIndex());
        EdtValue[k]->setText(EdtValue[next]->text());
        // Row 1 has no join box, so the join of row 2 is dropped when that row moves up into it.
        if (k > 0)
            CBOpp[k]->setCurrentIndex(CBOpp[next]->currentIndex());
        FRowItem[k] = FRowItem[next];
        CBFeld[k]->setCurrentIndex(FRowItem[k]);
        CBFeld[next]->setCurrentIndex(0);
        // The row just copied is emptied in turn, which pulls up the one after it. With rows 1 to
        // 3 filled and row 2 emptied, row 3 is copied into row 2, then row 3 becomes the open
        // empty row and row 4 is closed. The recursion ends at the latest in the fifth row, which
        // has no next one.
        ChooseField(int(next), 0);
        return;
    }
    FRowItem[k] = 0;
    CBFeld[k]->setCurrentIndex(0);
    CBComp[k]->setEnabled(false);
    EdtValue[k]->clear();
    EdtValue[k]->setEnabled(false);
    // Filled rows are contiguous, so the next row has no field here and only its join and field
    // boxes are open.
    if (next < 5) {
        CBOpp[next]->setCurrentIndex(-1);
        CBOpp[next]->setEnabled(false);
        CBFeld[next]->setCurrentIndex(-1);
        CBFeld[next]->setEnabled(false);
    }
}

void TDlgDQOptionen::Sort2Changed()
{
    FDir2->setEnabled(CBSort2->currentIndex() >= 1);
}

// Keeps key 1 filled as long as there is a key at all. If key 1 is emptied while key 2 stands on
// item 3, descending, key 1 takes over item 3 and the descending direction, and key 2 goes back to
// empty and ascending.
void TDlgDQOptionen::Sort1Changed()
{
    if (CBSort1->currentIndex() >= 1) {
        FDir1->setEnabled(true);
        FKey2->setEnabled(true);
        FDir2->setEnabled(CBSort2->currentIndex() >= 1);
        return;
    }
    // With both keys empty there is nothing to move up; the direction only returns to its default.
    if (CBSort2->currentIndex() < 1) {
        RBSortAsc1->setChecked(true);
        FDir1->setEnabled(false);
    } else {
        CBSort1->setCurrentIndex(CBSort2->currentIndex());
        (RBSortDesc2->isChecked() ? RBSortDesc1 : RBSortAsc1)->setChecked(true);
        FDir1->setEnabled(true);
    }
    FKey2->setEnabled(false);
    CBSort2->setCurrentIndex(0);
    RBSortAsc2->setChecked(true);
}

// Clears the visible page only.
void TDlgDQOptionen::ClearAll()
{
    if (FPages->currentIndex() == 0) {
        // Going from the bottom up, each row has no filled row below it when its turn comes, so
        // ChooseField closes it and pulls nothing up. From the top down, emptying row 1 would move
        // row 2 into it. Closed rows are skipped and stay blank.
        for (int k = 4; k >= 0; --k) {
            if (CBFeld[size_t(k)]->isEnabled() || FRowItem[size_t(k)] > 0)
                ChooseField(k, 0);
        }
    } else {
        CBSort1->setCurrentIndex(0);
        CBSort2->setCurrentIndex(0);
        // Setting the combos from code emits no activated signal, so the rule has to be run by
        // hand.
        Sort1Changed();
    }
}

void TDlgDQOptionen::Load()
{
    // This is the number of items in a field combo. With 4 fields it is 5: column 3 gives item 4
    // and is loaded, column 4 gives item 5 and ends the loop.
    const int items = FSource.GetFieldCount() + 1;
    for (int k = 0; k < 5; ++k) {
        const TFilterCondition& c = FSource.FilterConditions[size_t(k)];
        const int item = c.CondColumn + 1;
        if (c.CondColumn < 0 || item >= items) {
            ChooseField(k, 0);
            break;
        }
        CBFeld[size_t(k)]->setCurrentIndex(item);
        // ChooseField has to run before the comparison, value and join are set: it puts the
        // comparison of a newly filled row to cmpEqual and the join of the next row to jnUnd, and
        // would overwrite the loaded ones.
        ChooseField(k, item);
        CBComp[size_t(k)]->setCurrentIndex(c.CondComparison <= cmpNotEmpty ? c.CondComparison : cmpEqual);
        EdtValue[size_t(k)]->setText(c.CondValue);
        if (k > 0)
            CBOpp[size_t(k)]->setCurrentIndex(c.CondJoin == jnOder ? jnOder : jnUnd);
    }
    const auto loadKey = [items](const TSortKey& key, QComboBox* combo, QRadioButton* asc, QRadioButton* desc) {
        // A column below 0 or beyond the fields becomes item 0, no field.
        const int item = key.KeyColumn + 1 < items ? std::max(0, key.KeyColumn + 1) : 0;
        combo->setCurrentIndex(item);
        (item >= 1 && key.KeyDescending == 1 ? desc : asc)->setChecked(true);
    };
    loadKey(FSource.SortKeys[0], CBSort1, RBSortAsc1, RBSortDesc1);
    loadKey(FSource.SortKeys[1], CBSort2, RBSortAsc2, RBSortDesc2);
    Sort2Changed();
    // Run after both keys are set, this also moves a stored key 2 up when key 1 has no usable
    // field.
    Sort1Changed();
}

void TDlgDQOptionen::Store()
{
    for (size_t k = 0; k < 5; ++k) {
        TFilterCondition& c = FSource.FilterConditions[k];
        c.CondColumn = CBFeld[k]->currentIndex() - 1;
        // An open row without a field gives -1 and a closed row -2; both are stored as -1, the
        // mark at which Load stops.
        if (c.CondColumn < 0) {
            c.CondColumn = -1;
            break;
        }
        // Without the lower bound an index of -1 would turn into 255 in the 8-bit code.
        c.CondComparison = std::uint8_t(std::max(0, CBComp[k]->currentIndex()));
        c.CondValue = EdtValue[k]->text();
        if (k > 0)
            c.CondJoin = std::uint8_t(std::max(0, CBOpp[k]->currentIndex()));
    }
    TSortKey& key1 = FSource.SortKeys[0];
    key1.KeyColumn = std::max(-1, CBSort1->currentIndex() - 1);
    if (key1.KeyColumn >= 0) {
        key1.KeyDescending = RBSortAsc1->isChecked() ? 0 : 1;
        TSortKey& key2 = FSource.SortKeys[1];
        key2.KeyColumn = std::max(-1, CBSort2->currentIndex() - 1);
        if (key2.KeyColumn >= 0)
            key2.KeyDescending = RBSortAsc2->isChecked() ? 0 : 1;
    }
}

void TDlgDQOptionen::Accept()
{
    // The position counts within the record list of the old filter and sort keys, so it is turned
    // into a record before Store and BuildRecordList change that list. SyncCurrentPos then brings
    // the position in line with the new list.
    FSource.SetCurrentRecord(FSource.RecordAt(FSource.GetCurrentPos()));
    Store();
    FSource.BuildRecordList();
    FSource.SyncCurrentPos();
    done(mrOk);
}
