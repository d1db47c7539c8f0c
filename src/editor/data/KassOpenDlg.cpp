// The cassette file chooser and the cassette selection for video labels.
#include "editor/data/KassOpenDlg.h"

#include "base/ControlServices.h"
#include "base/Basics.h"
#include "base/DataFolders.h"
#include "base/QlxCtrl.h"
#include "editor/data/DataDialogTools.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/print/PrintEngine.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

// Turns the cassette files of a folder into captions and offers them in two modal dialogs: one
// picks a single file to open, the other marks several cassettes for printing. Both build their
// list with MakeCassetteList and read the result from its rows after closing with mrOk; otherwise
// the caller's arguments stay untouched. They share the global CassetteFolder: TDlgKassOpen sets
// it from the folder shown, and TDlgKassetten lists the files found there when the source kind is
// 0.
QStringList CassetteFileCaptions(const QString& folder)
{
    QStringList captions;
    // QDir takes an empty path as the current directory, whose files would otherwise be listed.
    if (folder.isEmpty())
        return captions;
    const QDir dir(folder);
    // entryList leaves out hidden and system files unless asked for them.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // "K_" and ".hwd" take 6 characters, so a longer name leaves at least one for the caption:
        // "K_AB0012.hwd" has 12 and yields the 6 from position 2, "AB0012".
        if (name.size() > 6 && name.startsWith(QStringLiteral("K_"), Qt::CaseInsensitive)
            && name.endsWith(QStringLiteral(".hwd"), Qt::CaseInsensitive))
            captions << name.mid(2, name.size() - 6);
    }
    return captions;
}

// With byDigits the numbers decide first, and equal numbers fall through to the text comparison.
// TrailingNumber results of 9 and 10 sort in that order, where text alone would put "10" before
// "9". Captions that differ only in case compare as equal.
bool CassetteCaptionLess(const QString& a, const QString& b, bool byDigits)
{
    if (byDigits) {
        const int na = TrailingNumber(a);
        const int nb = TrailingNumber(b);
        if (na != nb)
            return na < nb;
    }
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

namespace {

// The list of cassettes in list style: columns of captions, filled from top to bottom.
QListWidget* MakeCassetteList(QWidget* parent, QAbstractItemView::SelectionMode mode)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("LVKassetten"));
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::TopToBottom);
    // Together with the top-to-bottom flow, wrapping starts a new column when the height is used
    // up; Adjust lays the columns out again on resizing.
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setSelectionMode(mode);
    list->setMinimumSize(400, 230);
    // The selection stays visible while the list has no focus.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
    return list;
}

} // namespace

// --- TDlgKassOpen ------------------------------------------------------------------------------------------

TDlgKassOpen::TDlgKassOpen(const QString& ownFolder, const QString& siblingFolder, bool useSibling, QWidget* parent)
    : TModalForm(parent), FOwnFolder(ownFolder), FSiblingFolder(siblingFolder)
{
    setObjectName(QStringLiteral("DlgKassOpen"));
    setWindowTitle(QStringLiteral("Daten eines vorhandenen Mediums öffnen ..."));
    auto* layout = new QVBoxLayout(this);
    FUseSibling = new QCheckBox(QStringLiteral("Kassetten aus Zandt's Huellenwerk verwenden:"), this);
    FUseSibling->setObjectName(QStringLiteral("CBHuellenwerk"));
    layout->addWidget(FUseSibling);
    FList = MakeCassetteList(this, QAbstractItemView::SingleSelection);
    layout->addWidget(FList, 1);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(new QLabel(QStringLiteral("Sortierung:"), this));
    RBPraefix = new QRadioButton(QStringLiteral("Nach &Präfix"), this);
    RBPraefix->setObjectName(QStringLiteral("RBPraefix"));
    RBPraefix->setChecked(true);
    RBZiffern = new QRadioButton(QStringLiteral("Nach &Ziffern"), this);
    RBZiffern->setObjectName(QStringLiteral("RBZiffern"));
    sortRow->addWidget(RBPraefix);
    sortRow->addWidget(RBZiffern);
    sortRow->addStretch(1);
    BtnOK = MakeDialogButton(this, QStringLiteral("BtnOK"), QStringLiteral("OK"), mrOk);
    BtnOK->setEnabled(false);
    sortRow->addWidget(BtnOK);
    sortRow->addWidget(
        MakeDialogButton(this, QStringLiteral("BtnCancel"), QStringLiteral("Abbrechen"), mrCancel, true));
    layout->addLayout(sortRow);

    if (!FSiblingFolder.isEmpty()) {
        // Set before the toggled signal is connected, so the list is filled just once, by the call
        // at the end.
        FUseSibling->setChecked(useSibling);
        FShown = useSibling ? FSiblingFolder : FOwnFolder;
    } else {
        FUseSibling->hide();
        FShown = FOwnFolder;
    }
    connect(FUseSibling, &QCheckBox::toggled, this, [this](bool on) {
        FShown = on ? FSiblingFolder : FOwnFolder;
        FillList();
    });
    // setChecked does not emit clicked, so the setChecked calls in SetSortByDigits cannot lead
    // back here. Both handlers read RBPraefix, which already has its new state by then.
    connect(RBPraefix, &QRadioButton::clicked, this, [this] { SetSortByDigits(!RBPraefix->isChecked()); });
    connect(RBZiffern, &QRadioButton::clicked, this, [this] { SetSortByDigits(!RBPraefix->isChecked()); });
    connect(FList, &QListWidget::itemSelectionChanged, this,
            [this] { BtnOK->setEnabled(!FList->selectedItems().isEmpty()); });
    // click() does nothing on a disabled button, so a double click obeys the same rule as OK.
    connect(FList, &QListWidget::itemDoubleClicked, this, [this] { BtnOK->click(); });
    FillList();
}

// useSibling presets the check box and, when there is a sibling folder, returns its final state.
// fileName gets a bare name without a path; the folder that belongs to it goes to CassetteFolder.
bool TDlgKassOpen::Execute(const QString& ownFolder, const QString& siblingFolder, bool& useSibling, QString& fileName,
                           QWidget* parent)
{
    TDlgKassOpen dialog(ownFolder, siblingFolder, useSibling, parent);
    if (ShowModalForm(dialog) != mrOk)
        return false;
    const QList<QListWidgetItem*> selected = dialog.FList->selectedItems();
    if (!selected.isEmpty())
        fileName = QStringLiteral("K_") + selected.front()->text() + QStringLiteral(".hwd");
    if (!siblingFolder.isEmpty())
        useSibling = dialog.FUseSibling->isChecked();
    CassetteFolder = IncludeTrailingChar(dialog.FShown, QLatin1Char('/'));
    return !selected.isEmpty();
}

QStringList TDlgKassOpen::Captions() const
{
    QStringList captions;
    for (int i = 0; i < FList->count(); ++i)
        captions << FList->item(i)->text();
    return captions;
}

// Reorders the rows already shown without reading the folder again: the captions are copied out,
// sorted and put back, then the former selection is found again by its text. FillList ends here
// too, so a fresh list follows the chosen order.
void TDlgKassOpen::SetSortByDigits(bool byDigits)
{
    FByDigits = byDigits;
    RBZiffern->setChecked(byDigits);
    RBPraefix->setChecked(!byDigits);
    QStringList captions = Captions();
    const QList<QListWidgetItem*> selected = FList->selectedItems();
    // The text is copied now because clear() below deletes the items that selected points to.
    const QString current = selected.isEmpty() ? QString() : selected.front()->text();
    std::stable_sort(captions.begin(), captions.end(),
                     [this](const QString& a, const QString& b) { return CassetteCaptionLess(a, b, FByDigits); });
    FList->clear();
    FList->addItems(captions);
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->text() == current && !current.isEmpty())
            FList->item(i)->setSelected(true);
    BtnOK->setEnabled(!FList->selectedItems().isEmpty());
}

// Reads FShown, which must be set before the call. The new rows carry no selection, so switching
// the folder drops the choice and disables OK.
void TDlgKassOpen::FillList()
{
    FList->clear();
    FList->addItems(CassetteFileCaptions(FShown));
    SetSortByDigits(FByDigits);
}

// --- TDlgKassetten -----------------------------------------------------------------------------------------

namespace {
// Holds what the dialog returns for a row, apart from the text shown: the caption itself for
// files, the value from DatabaseCassetteIdentifier for database media.
constexpr int IdentifierRole = Qt::UserRole;
}

TDlgKassetten::TDlgKassetten(int sourceKind, const TCassetteDatabase* database, const QStringList& chosen,
                             QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("DlgKassetten"));
    setWindowTitle(QStringLiteral("Kassetten zum Drucken auswählen ..."));
    SetHelpContext(this, 143);
    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(QStringLiteral("Klicken Sie die gewünschte Kassetten-Nummer an.\r\n"
                                           "Wird dabei die Strg-Taste gedrückt, so wird die Auswahl entsprechend "
                                           "erweitet.\r\n"
                                           "Wird die Großschreib-Taste gedrückt gehalten, so werden alle Kassetten\r\n"
                                           "ab dem vorherigen Klick und dem aktuellen Klick ausgewählt."),
                            this);
    info->setObjectName(QStringLiteral("TxtInfo"));
    // The lines of the text end with CR LF; the label shows them broken at the LF.
    info->setText(info->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    layout->addWidget(info);
    FList = MakeCassetteList(this, QAbstractItemView::ExtendedSelection);
    // Grid lines between the items.
    FList->setStyleSheet(QStringLiteral("QListWidget::item { border: 1px solid palette(mid); }"
                                        "QListWidget::item:selected { background: palette(highlight);"
                                        " color: palette(highlighted-text); }"));
    layout->addWidget(FList, 1);
    auto* buttons = new QHBoxLayout;
    auto* all = MakeDialogButton(this, QStringLiteral("BtnAlle"), QStringLiteral("Alles auswählen "), 0);
    auto* none = MakeDialogButton(this, QStringLiteral("BtnKeine"), QStringLiteral("Auswahl entfernen"), 0);
    auto* invert = MakeDialogButton(this, QStringLiteral("BtnUmkehren"), QStringLiteral("Auswahl umdrehen"), 0);
    connect(all, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(invert, &QPushButton::clicked, this, [this] { InvertSelection(); });
    for (QPushButton* b : {all, none, invert})
        buttons->addWidget(b);
    auto* help = MakeDialogButton(this, QStringLiteral("BtnHilfe"), QStringLiteral("Hilfe"), 0);
    connect(help, &QPushButton::clicked, this, [] { ApplicationHelpContext(143); });
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(MakeDialogButton(this, QStringLiteral("BtnUebernehmen"), QStringLiteral("Übernehmen"), mrOk));
    buttons->addWidget(
        MakeDialogButton(this, QStringLiteral("BtnVerwerfen"), QStringLiteral("Verwerfen"), mrCancel, true));
    layout->addLayout(buttons);
    // Painting is held back while Fill adds and selects rows one by one.
    FList->setUpdatesEnabled(false);
    Fill(sourceKind, database, chosen);
    FList->setUpdatesEnabled(true);
}

// The list passed in is both preselection and result. OK with nothing selected empties it and
// still returns true; identifiers without a matching row drop out.
bool TDlgKassetten::Execute(QWidget* parent, int sourceKind, const TCassetteDatabase* database, QStringList& list)
{
    TDlgKassetten dialog(sourceKind, database, list, parent);
    if (ShowModalForm(dialog) != mrOk)
        return false;
    list = dialog.SelectedIdentifiers();
    return true;
}

// A database kind with a null database, or a kind other than 0 to 2, leaves the list empty.
void TDlgKassetten::Fill(int sourceKind, const TCassetteDatabase* database, const QStringList& chosen)
{
    FList->clear();
    const QSet<QString> wanted(chosen.begin(), chosen.end());
    if (sourceKind == 0) {
        QStringList captions = CassetteFileCaptions(CassetteFolder);
        // The list's own alphabetic order.
        std::sort(captions.begin(), captions.end(),
                  [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
        for (const QString& caption : captions) {
            // Passing FList appends the item at once, which setSelected needs: an item outside a
            // list has no selection state.
            auto* item = new QListWidgetItem(caption, FList);
            item->setData(IdentifierRole, caption);
            item->setSelected(wanted.contains(caption));
        }
    } else if ((sourceKind == 1 || sourceKind == 2) && database) {
        const int count = int(database->Media().size());
        for (int i = 0; i < count; ++i) {
            // Caption and id must come from the same index. The rows keep the database's order,
            // unlike the sorted files.
            const QString caption = database->MediumCaption(i);
            const QString identifier = DatabaseCassetteIdentifier(caption, database->MediumId(i));
            auto* item = new QListWidgetItem(caption, FList);
            item->setData(IdentifierRole, identifier);
            item->setSelected(wanted.contains(identifier));
        }
    }
}

// Walks the rows from top to bottom, so the result follows the list's order and not the order of
// clicks.
QStringList TDlgKassetten::SelectedIdentifiers() const
{
    QStringList identifiers;
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->isSelected())
            identifiers << FList->item(i)->data(IdentifierRole).toString();
    return identifiers;
}

void TDlgKassetten::SelectAll(bool select)
{
    for (int i = 0; i < FList->count(); ++i)
        FList->item(i)->setSelected(select);
}

// Each row is flipped by its own state, which relies on the list allowing several selected rows:
// with A, B and C shown and B selected, A and C remain.
void TDlgKassetten::InvertSelection()
{
    for (int i = 0; i < FList->count(); ++i)
        FList->item(i)->setSelected(!FList->item(i)->isSelected());
}
