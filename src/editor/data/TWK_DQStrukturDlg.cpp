// The structure dialog of the program's own data source: field names added, deleted (and the
// last deletion restored), renamed in the grid and reordered; OK applies them to the source.
#include "editor/data/TWK_DQStrukturDlg.h"

#include "base/ControlServices.h"
#include "base/DataFolders.h"
#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/QlxCtrl.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/LayoutDokument.h"
#include "editor/data/DataDialogTools.h"

#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Edits the field names as rows of a one-column grid and applies them to the source only in
// Accept. Each grid item carries under this role the source column it came from, or -1 for a name
// the source does not have yet. That number stays with the item through renames and moves. Deleted
// columns are collected in FDeletedColumns, from which AddName can take back the last one. With
// records present, Accept needs both to give each name to the right data.
constexpr int ColumnRole = Qt::UserRole;

// Fill decodes these names as UTF-8, which the "ß" in the last one depends on.
const char* const DefaultNames[] = {"Anrede", "Vorname",      "Name", "Adresse",
                                    "Land",   "Postleitzahl", "Ort",  "Grußformel"};

} // namespace

// FHasRecords is fixed for the life of the dialog and decides three things: whether rows can be
// moved, whether a deletion asks first, and how Accept applies the names. A new source counts as
// having no records, whatever the source object holds at the moment.
TDlgDQStruktur::TDlgDQStruktur(TSeriendruckInfo& source, bool newSource, QWidget* parent)
    : TModalForm(parent), FSource(source), FNewSource(newSource), FHasRecords(!newSource && source.GetRecordCount() > 0)
{
    setObjectName(QStringLiteral("DlgDQStruktur"));
    SetHelpContext(this, 311);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Eine Seriendruck-Datenquelle besteht aus Zeilen und Spalten,\n"
                                            "die die gewünschten Daten enthalten.\n"
                                            "Jede Spalte erhält einen eindeutigen Namen, den sog. \"Feldnamen\"."),
                             this);
    layout->addWidget(intro);
    TxtInfo = new QLabel(this);
    TxtInfo->setObjectName(QStringLiteral("TxtInfo"));
    layout->addWidget(TxtInfo);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Feldname:"), this), 0, 0);
    EdtFeldname = new QLineEdit(this);
    EdtFeldname->setObjectName(QStringLiteral("EdtFeldname"));
    grid->addWidget(EdtFeldname, 1, 0);
    BtnFeldAdd = MakeDialogButton(this, QStringLiteral("BtnFeldAdd"), QStringLiteral("Feldnamen &hinzufügen"), 0);
    BtnFeldAdd->setEnabled(false);
    BtnFeldDel = MakeDialogButton(this, QStringLiteral("BtnFeldDel"), QStringLiteral("Feldnamen &löschen"), 0);
    grid->addWidget(BtnFeldAdd, 2, 0);
    grid->addWidget(BtnFeldDel, 3, 0);
    grid->setRowStretch(4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Verwendete Feldnamen:"), this), 0, 1);
    SGFelder = new QTableWidget(this);
    SGFelder->setObjectName(QStringLiteral("SGFelder"));
    SGFelder->setColumnCount(1);
    SGFelder->horizontalHeader()->hide();
    SGFelder->verticalHeader()->hide();
    SGFelder->horizontalHeader()->setStretchLastSection(true);
    SGFelder->verticalHeader()->setDefaultSectionSize(19);
    SGFelder->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SGFelder->setSelectionMode(QAbstractItemView::SingleSelection);
    SGFelder->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid's own editing is off; names are renamed through EdtInplace, so that FinishRename
    // can check a name before it gets into the grid.
    SGFelder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGFelder->setMinimumSize(200, 200);
    grid->addWidget(SGFelder, 1, 1, 4, 1);
    // As a child of the viewport the edit shares its coordinates, and StartRename can use the
    // rectangle of a cell as it is.
    EdtInplace = new QLineEdit(SGFelder->viewport());
    EdtInplace->setObjectName(QStringLiteral("EdtInplace"));
    EdtInplace->hide();
    PnUmstellen = new QWidget(this);
    PnUmstellen->setObjectName(QStringLiteral("PnUmstellen"));
    auto* moves = new QVBoxLayout(PnUmstellen);
    moves->setContentsMargins(0, 0, 0, 0);
    BtnUp = MakeDialogButton(PnUmstellen, QStringLiteral("BtnUp"), QStringLiteral("▲"), 0);
    BtnUp->setToolTip(QStringLiteral("Feld nach oben verschieben"));
    BtnDown = MakeDialogButton(PnUmstellen, QStringLiteral("BtnDown"), QStringLiteral("▼"), 0);
    BtnDown->setToolTip(QStringLiteral("Feld nach unten verschieben"));
    moves->addWidget(BtnUp);
    moves->addWidget(BtnDown);
    moves->addStretch(1);
    grid->addWidget(PnUmstellen, 1, 2, 4, 1);
    layout->addLayout(grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOK = MakeDialogButton(this, QStringLiteral("BtnOK"), QStringLiteral("OK"), 0);
    buttons->addWidget(BtnOK);
    buttons->addWidget(
        MakeDialogButton(this, QStringLiteral("BtnCancel"), QStringLiteral("Abbrechen"), mrCancel, true));
    buttons->addWidget(MakeHelpButton(this, QStringLiteral("BtnHilfe"), 311));
    layout->addLayout(buttons);

    // The signal textEdited comes only from typing, not from setText or clear. DeleteName relies
    // on this: it puts the deleted name into the edit without NameEdited dropping the restore
    // position.
    connect(EdtFeldname, &QLineEdit::textEdited, this, [this] { NameEdited(); });
    connect(BtnFeldAdd, &QPushButton::clicked, this, [this] { AddName(); });
    connect(BtnFeldDel, &QPushButton::clicked, this, [this] { DeleteName(); });
    connect(BtnUp, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { MoveRow(1); });
    // Accept closes the dialog itself; when it returns false, the dialog simply stays open.
    connect(BtnOK, &QPushButton::clicked, this, [this] { Accept(); });
    connect(SGFelder, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(SGFelder, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { StartRename(row); });
    EdtInplace->installEventFilter(this);
    EdtFeldname->installEventFilter(this);
    SGFelder->installEventFilter(this);
    // Fill runs last because it writes to the grid, the info text and, through UpdateButtons, the
    // buttons.
    Fill();
}

bool TDlgDQStruktur::Execute(QWidget* parent, bool newSource, TLayoutDokument* document)
{
    if (!SeriendruckInfo)
        return false;
    TDlgDQStruktur dialog(*SeriendruckInfo, newSource, parent);
    const bool ok = ShowModalForm(dialog) == mrOk;
    if (ok && document)
        document->SetModified();
    return ok;
}

void TDlgDQStruktur::Fill()
{
    QStringList info;
    if (FNewSource) {
        setWindowTitle(QStringLiteral("Datenquelle erstellen..."));
        // The suggested names belong to no source column, hence -1. Passing the current row count
        // as the row appends each one.
        for (const char* name : DefaultNames)
            SetRow(SGFelder->rowCount(), QString::fromUtf8(name), -1);
        info << QStringLiteral("Die folgende Liste enthält einige häufig vorkommende Feldnamen.")
             << QStringLiteral("Diese können nach Belieben gelöscht, umbenannt oder umgestellt werden.");
    } else {
        setWindowTitle(QStringLiteral("Datenquellen bearbeiten ..."));
        // Here row and source column are still the same; deleting, adding and moving rows make
        // them differ later.
        for (int i = 0; i < FSource.GetFieldCount(); ++i)
            SetRow(i, FSource.GetFieldName(i), i);
        info << QStringLiteral("Die folgende Liste enthält die aktuellen Feldnamen.");
        if (FHasRecords)
            info << QStringLiteral("Da bereits Daten vorhanden sind, ist ein Umstellen nicht mehr möglich")
                 << QStringLiteral("und das Umbenennen könnte dazu führen, dass die entsprechenden")
                 << QStringLiteral("Felder beim Seriendruck nicht mehr gefunden werden werden können.");
        else
            info << QStringLiteral("Diese können nach Belieben gelöscht, umbenannt oder umgestellt werden.");
    }
    // A source without fields gets one empty row as a placeholder, which ListEmpty treats as no
    // names at all.
    if (SGFelder->rowCount() == 0)
        SetRow(0, QString(), -1);
    TxtInfo->setText(info.join(QLatin1Char('\n')));
    SGFelder->setCurrentCell(0, 0);
    UpdateButtons();
}

// Adds rows as needed to reach the given one. An item already in the cell is deleted and replaced
// together with its column number.
void TDlgDQStruktur::SetRow(int row, const QString& name, int column)
{
    if (row >= SGFelder->rowCount())
        SGFelder->setRowCount(row + 1);
    auto* item = new QTableWidgetItem(name);
    item->setData(ColumnRole, column);
    SGFelder->setItem(row, 0, item);
}

QStringList TDlgDQStruktur::RowNames() const
{
    QStringList names;
    for (int row = 0; row < SGFelder->rowCount(); ++row)
        names << (SGFelder->item(row, 0) ? SGFelder->item(row, 0)->text() : QString());
    return names;
}

// Runs parallel to RowNames, entry by entry. A cell without an item gives -1, since 0 would point
// to the first source column.
std::vector<int> TDlgDQStruktur::RowColumns() const
{
    std::vector<int> columns;
    for (int row = 0; row < SGFelder->rowCount(); ++row)
        columns.push_back(SGFelder->item(row, 0) ? SGFelder->item(row, 0)->data(ColumnRole).toInt() : -1);
    return columns;
}

// The grid keeps at least one row after Fill, so an empty list normally shows as a single row with
// an empty name.
bool TDlgDQStruktur::ListEmpty() const
{
    return SGFelder->rowCount() == 0 || (SGFelder->rowCount() == 1 && RowNames().front().isEmpty());
}

// Finds a name without regard to case, so "ort" meets "Ort"; empty rows never match. The row given
// as except is left out, which lets a rename ignore its own row; -1 leaves out none.
int TDlgDQStruktur::RowOf(const QString& name, int except) const
{
    const QStringList names = RowNames();
    for (int row = 0; row < names.size(); ++row)
        if (row != except && !names[row].isEmpty() && names[row].compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

void TDlgDQStruktur::UpdateButtons()
{
    const bool filled = !ListEmpty();
    BtnFeldDel->setEnabled(filled);
    BtnOK->setEnabled(filled);
    // The panel takes both arrow buttons with it: while it is disabled, neither works, whatever
    // their own state set below.
    PnUmstellen->setEnabled(filled && !FHasRecords);
    const int row = SGFelder->currentRow();
    BtnUp->setEnabled(row > 0);
    BtnDown->setEnabled(row >= 0 && row < SGFelder->rowCount() - 1);
    const QString name = EdtFeldname->text().trimmed();
    // Adding is offered only for a name that is not empty after trimming and not in the list yet.
    BtnFeldAdd->setEnabled(!name.isEmpty() && RowOf(name, -1) < 0);
}

// Typing turns the edit into a new name, so the position of the last deletion no longer applies
// and AddName will append.
void TDlgDQStruktur::NameEdited()
{
    FRestoreRow = -1;
    UpdateButtons();
}

// Puts the name in one of three places: back at the row of the last deletion, into the placeholder
// of an empty list, or at the end. The test of the button is repeated here, so a direct call
// cannot add a duplicate either.
void TDlgDQStruktur::AddName()
{
    const QString name = EdtFeldname->text().trimmed();
    if (name.isEmpty() || RowOf(name, -1) >= 0)
        return;
    const bool reuse = ListEmpty();
    int row = SGFelder->rowCount();
    int column = -1;
    if (FRestoreRow >= 0) {
        // After deleting the last of four rows, FRestoreRow is 3 and three rows remain, so
        // inserting at 3 appends. If the only row was deleted, the placeholder is still there and
        // is overwritten instead of inserting a row.
        row = std::min(FRestoreRow, SGFelder->rowCount());
        if (!reuse)
            SGFelder->insertRow(row);
        // Only a deletion that gave up a field column gives it back.
        if (FRestoreColumn >= 0 && !FDeletedColumns.empty() && FDeletedColumns.back() == FRestoreColumn) {
            // Taking the column off the list keeps it out of DeleteFields in Accept, so the
            // restored name is tied to its old data again.
            column = FDeletedColumns.back();
            FDeletedColumns.pop_back();
        }
    } else if (reuse) {
        row = 0;
    }
    SetRow(row, name, column);
    SGFelder->setCurrentCell(row, 0);
    // The restore position is good for one addition; the next name goes to the end.
    FRestoreRow = -1;
    FRestoreColumn = -1;
    EdtFeldname->clear();
    UpdateButtons();
}

// Removes the current row and leaves its name in the edit, so that adding it right away undoes the
// deletion. Only the latest deletion can be taken back: a further one overwrites FRestoreRow and
// FRestoreColumn, while the earlier column stays in FDeletedColumns.
void TDlgDQStruktur::DeleteName()
{
    const int row = SGFelder->currentRow();
    if (row < 0 || ListEmpty())
        return;
    const QString name = RowNames()[row];
    if (FHasRecords) {
        const int answer = ExtMessage(this, QStringLiteral("Löschen?"), mtConfirmation,
                                      {QStringLiteral("Mit dem Löschen des Feldnamens \"%s\""),
                                       QStringLiteral("werden ebenfalls die dazugehörigen Daten gelöscht!"), QString(),
                                       QStringLiteral("Trotzdem löschen?")},
                                      {mbYes, mbNo}, {name});
        if (answer != mrYes)
            return;
    }
    const int column = RowColumns()[size_t(row)];
    // A name added in this dialog has column -1 and nothing in the source to delete, so removing
    // its row is enough.
    if (column >= 0)
        FDeletedColumns.push_back(column);
    // The last row is blanked rather than removed, so the grid keeps the placeholder that AddName
    // reuses.
    if (SGFelder->rowCount() == 1)
        SetRow(0, QString(), -1);
    else
        SGFelder->removeRow(row);
    EdtFeldname->setText(name);
    FRestoreRow = row;
    FRestoreColumn = column;
    UpdateButtons();
}

void TDlgDQStruktur::MoveRow(int delta)
{
    const int row = SGFelder->currentRow();
    const int other = row + delta;
    // The state of the panel is tested too, so the order cannot change by a direct call while
    // there are records.
    if (row < 0 || other < 0 || other >= SGFelder->rowCount() || !PnUmstellen->isEnabled())
        return;
    // Both items are taken out before either is put back, because setItem deletes an item still in
    // the cell. Moving whole items keeps each name together with its column number.
    QTableWidgetItem* a = SGFelder->takeItem(row, 0);
    QTableWidgetItem* b = SGFelder->takeItem(other, 0);
    SGFelder->setItem(row, 0, b);
    SGFelder->setItem(other, 0, a);
    SGFelder->setCurrentCell(other, 0);
    UpdateButtons();
}

void TDlgDQStruktur::StartRename(int row)
{
    if (row < 0 || row >= SGFelder->rowCount())
        return;
    // A row of 0 or more marks a rename as running; FinishRename and the focus handling in
    // eventFilter test this.
    FInplaceRow = row;
    FInplaceBefore = RowNames()[row];
    // Making the cell current can scroll the grid, so it comes before the cell's rectangle is
    // read.
    SGFelder->setCurrentCell(row, 0);
    EdtInplace->setGeometry(SGFelder->visualItemRect(SGFelder->item(row, 0)));
    EdtInplace->setText(FInplaceBefore);
    EdtInplace->show();
    EdtInplace->setFocus();
    EdtInplace->selectAll();
}

// Returns true when no rename is left open and false when the edit has to stay. An empty name
// keeps it open; for a name used in another row the user chooses between editing on and giving up
// the change.
bool TDlgDQStruktur::FinishRename()
{
    if (FInplaceRow < 0 || FInplaceBusy)
        return true;
    const QString text = EdtInplace->text().trimmed();
    if (text.isEmpty())
        return false;
    // The row's own name is left out of the search, so changing only the case, say "ort" to "Ort",
    // is allowed.
    if (text != FInplaceBefore && RowOf(text, FInplaceRow) >= 0) {
        // The message box takes the focus from the edit. Without the flag that FocusOut would
        // start FinishRename again and show a second message.
        FInplaceBusy = true;
        const int answer = ExtMessage(this, QStringLiteral("Hinweis!"), mtWarning,
                                      {QStringLiteral("Den Feldnamen \"%s\" gibt es bereits!"), QString(),
                                       QStringLiteral("Die Feldnamen müssen eindeutig sein!")},
                                      {mbOK, mbCancel}, {text});
        FInplaceBusy = false;
        // OK goes back to the edit. Cancel falls through to the end, and since the item was not
        // written, the old name stays.
        if (answer != mrCancel)
            return false;
    } else {
        SGFelder->item(FInplaceRow, 0)->setText(text);
    }
    // The row is reset before hiding, because hiding a focused edit sends FocusOut, which
    // eventFilter would otherwise take for a rename still running.
    FInplaceRow = -1;
    EdtInplace->hide();
    UpdateButtons();
    return true;
}

bool TDlgDQStruktur::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdtInplace) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // These keys are consumed here; passed on, Enter could press the default button and
            // Escape could close the dialog.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                // Escape puts the old name back and then goes the same way as Enter.
                if (key == Qt::Key_Escape)
                    EdtInplace->setText(FInplaceBefore);
                if (FinishRename())
                    SGFelder->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && FInplaceRow >= 0 && !FInplaceBusy) {
            // The focus is still changing while FocusOut is handled, so it is fetched back only
            // once the event loop runs again.
            if (!FinishRename())
                QTimer::singleShot(0, EdtInplace, [this] { EdtInplace->setFocus(); });
        }
    } else if (watched == SGFelder && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            StartRename(SGFelder->currentRow());
            return true;
        }
    } else if (watched == EdtFeldname) {
        // While the name edit has the focus, Enter adds the name.
        if (event->type() == QEvent::FocusIn)
            BtnFeldAdd->setDefault(true);
        else if (event->type() == QEvent::FocusOut)
            BtnFeldAdd->setDefault(false);
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // While the button is disabled, for an empty or already used name, the key goes on to
            // the base class.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && BtnFeldAdd->isEnabled()) {
                BtnFeldAdd->click();
                return true;
            }
        }
    }
    return TModalForm::eventFilter(watched, event);
}

// Applies the names in one of three ways: a new source is set up with a file the user picks, a
// source without records is set up again from the names, and one with records is changed field by
// field. Only the last needs the column numbers and FDeletedColumns. Each false return leaves the
// dialog open.
bool TDlgDQStruktur::Accept()
{
    // A rename still open is finished first; otherwise RowNames would return the old name.
    if (EdtInplace->isVisible() && !FinishRename())
        return false;
    if (ListEmpty())
        return false;
    const QStringList names = RowNames();
    if (FNewSource) {
        QFileDialog save(this, QStringLiteral("Datenquelle speichern unter ..."), DataFolder);
        SetFileDialogFilter(save, QStringLiteral("Textdatei (*.txt)|*.txt"));
        save.setAcceptMode(QFileDialog::AcceptSave);
        save.setDefaultSuffix(QStringLiteral("txt"));
        // Giving up the file choice returns before anything in the source is changed.
        if (ShowModalForm(save) != QDialog::Accepted || save.selectedFiles().isEmpty())
            return false;
        FSource.SetDefaultTextFormat();
        FSource.SourceFile = save.selectedFiles().front();
        FSource.InitTextSource(names);
        // The file is written once it holds records.
        FSource.SourceModified = false;
    } else if (!FHasRecords) {
        // The names are the first line of the own file: it follows them.
        if (names != FSource.GetFieldNames())
            FSource.SourceModified = true;
        FSource.InitTextSource(names);
    } else {
        FSource.SourceModified = true;
        // The column numbers are those from when the dialog opened, so the deletions have to come
        // last; earlier they would shift the fields the renames address. With fields A, B, C,
        // where A is deleted, C renamed to D and E added, the rows carry 1, 2 and -1: B and D are
        // written to fields 1 and 2, E is added, and then column 0 is deleted.
        const std::vector<int> columns = RowColumns();
        for (int row = 0; row < names.size(); ++row) {
            const int column = columns[size_t(row)];
            if (column < 0)
                FSource.AddField(names[row]);
            else if (column < FSource.GetFieldCount())
                FSource.GetFieldNames()[column] = names[row];
        }
        FSource.DeleteFields(FDeletedColumns);
    }
    SaveOwnDataFile(this, FSource);
    done(mrOk);
    return true;
}
