// The record editor of the program's own data source.
#include "editor/data/TWK_DQBearbeitenDlg.h"

#include "base/ControlServices.h"
#include "base/GermanNumbers.h"
#include "base/QlxCtrl.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/LayoutDokument.h"
#include "editor/data/DataDialogTools.h"
#include "editor/data/TWK_DQStrukturDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Distance between field rows in pixels, also used as the scroll step so that one step moves by
// one row.
constexpr int RowPitch = 23;

QToolButton* MakeStepButton(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

} // namespace

// The widgets come first, since BuildRows and the calls after it fill them. The source is borrowed
// and has to outlive the dialog.
TDlgDQBearbeiten::TDlgDQBearbeiten(TSeriendruckInfo& source, QWidget* parent) : TModalForm(parent), FSource(source)
{
    setObjectName(QStringLiteral("DlgDQBearbeiten"));
    setWindowTitle(QStringLiteral("Daten der Datenquelle bearbeiten ..."));
    SetHelpContext(this, 307);
    auto* layout = new QVBoxLayout(this);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The panel keeps the size BuildRows gives it instead of being fitted to the view.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->verticalScrollBar()->setSingleStep(RowPitch);
    ScrollBox1->setMinimumSize(400, 260);
    FRowsPanel = new QWidget;
    ScrollBox1->setWidget(FRowsPanel);
    layout->addWidget(ScrollBox1, 1);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Datensatz:"), this));
    TBSDFirst =
        MakeStepButton(this, QStringLiteral("TBSDFirst"), QStringLiteral("|◀"), QStringLiteral("Erster Datensatz"));
    TBSDPrev =
        MakeStepButton(this, QStringLiteral("TBSDPrev"), QStringLiteral("◀"), QStringLiteral("Vorheriger Datensatz"));
    NESDRecNo = new QLineEdit(this);
    NESDRecNo->setObjectName(QStringLiteral("NESDRecNo"));
    NESDRecNo->setAlignment(Qt::AlignRight);
    NESDRecNo->setMaximumWidth(60);
    // Nine digits at most fit an int without overflow; NEU has to be allowed because
    // EnterNewRecordMode shows it. Empty input also passes and is handled in RecordNumberLeft.
    NESDRecNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}|NEU")), NESDRecNo));
    TBSDNext =
        MakeStepButton(this, QStringLiteral("TBSDNext"), QStringLiteral("▶"), QStringLiteral("Nächster Datensatz"));
    TBSDLast =
        MakeStepButton(this, QStringLiteral("TBSDLast"), QStringLiteral("▶|"), QStringLiteral("Letzter Datensatz"));
    for (QWidget* w :
         {static_cast<QWidget*>(TBSDFirst), static_cast<QWidget*>(TBSDPrev), static_cast<QWidget*>(NESDRecNo),
          static_cast<QWidget*>(TBSDNext), static_cast<QWidget*>(TBSDLast)})
        bar->addWidget(w);
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("Datensätze (gesamt):"), this));
    TxtAnzahl = new QLabel(this);
    TxtAnzahl->setObjectName(QStringLiteral("TxtAnzahl"));
    TxtAnzahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtAnzahl->setMinimumWidth(50);
    bar->addWidget(TxtAnzahl);
    bar->addStretch(1);
    layout->addLayout(bar);

    auto* buttons = new QHBoxLayout;
    auto* close = MakeDialogButton(this, QStringLiteral("BtnSchliessen"), QStringLiteral("&Schließen"), mrOk, true);
    BtnNeu = MakeDialogButton(this, QStringLiteral("BtnNeu"), QStringLiteral("&Neuer Datensatz"), 0);
    BtnLoeschen = MakeDialogButton(this, QStringLiteral("BtnLoeschen"), QStringLiteral("&Löschen"), 0);
    BtnUndo = MakeDialogButton(this, QStringLiteral("BtnUndo"), QStringLiteral("&Wiederherstellen"), 0);
    BtnStruktur = MakeDialogButton(this, QStringLiteral("BtnStruktur"), QStringLiteral("&Datenquelle"), 0);
    for (QPushButton* b : {close, BtnNeu, BtnLoeschen, BtnUndo, BtnStruktur})
        buttons->addWidget(b);
    buttons->addWidget(MakeHelpButton(this, QStringLiteral("BtnHilfe"), 307));
    layout->addLayout(buttons);

    // The targets count from the record after the store step (which may append one).
    connect(TBSDFirst, &QToolButton::clicked, this, [this] { Step([](int, int) { return 0; }); });
    connect(TBSDPrev, &QToolButton::clicked, this, [this] { Step([](int current, int) { return current - 1; }); });
    connect(TBSDNext, &QToolButton::clicked, this, [this] { Step([](int current, int) { return current + 1; }); });
    connect(TBSDLast, &QToolButton::clicked, this, [this] { Step([](int, int count) { return count - 1; }); });
    // textEdited fires for typing only, not for setText, so numbers written by the dialog do not
    // count as typed.
    connect(NESDRecNo, &QLineEdit::textEdited, this, [this] { FRecNoTyped = true; });
    connect(NESDRecNo, &QLineEdit::editingFinished, this, [this] { RecordNumberLeft(); });
    NESDRecNo->installEventFilter(this);
    connect(BtnNeu, &QPushButton::clicked, this, [this] { NewRecord(); });
    connect(BtnLoeschen, &QPushButton::clicked, this, [this] { DeleteRecord(); });
    connect(BtnUndo, &QPushButton::clicked, this, [this] { Restore(); });
    connect(BtnStruktur, &QPushButton::clicked, this, [this] { EditStructure(); });

    BuildRows();
    FSource.SetCurrentRecord(FSource.RecordAt(FSource.GetCurrentPos()));
    UpdateCount();
    if (FSource.GetRecordCount() > 0) {
        ShowRecord();
        UpdateNavigation();
    } else {
        EnterNewRecordMode(true);
    }
    FocusFirstEdit();
}

// Without a global data source nothing is shown and structureChanged is not written. A changed
// structure marks the document as modified however the dialog was closed.
bool TDlgDQBearbeiten::Execute(QWidget* parent, TLayoutDokument* document, bool* structureChanged)
{
    if (!SeriendruckInfo)
        return false;
    TDlgDQBearbeiten dialog(*SeriendruckInfo, parent);
    const bool closed = ShowModalForm(dialog) == mrOk;
    if (dialog.StructureChanged() && document)
        document->SetModified();
    if (structureChanged)
        *structureChanged = dialog.StructureChanged();
    return closed;
}

void TDlgDQBearbeiten::done(int result)
{
    // Closing is never refused: the edits are stored and the own file written first.
    if (!FClosing) {
        // Set first, so that a nested done during storing or saving does not repeat these steps.
        // Store precedes the save so that the last typed values are in the source by then.
        FClosing = true;
        Store();
        SaveOwnDataFile(this, FSource);
        FSource.BuildRecordList();
    }
    TModalForm::done(result);
}

// Builds one label and one edit per field; it runs again after a structure change, when the field
// count may differ. Row 2 has its label at 8 + 23 * 2 = 54 and its edit at 4 + 46 = 50.
void TDlgDQBearbeiten::BuildRows()
{
    qDeleteAll(FLabels);
    qDeleteAll(FEdits);
    FLabels.clear();
    FEdits.clear();
    const int n = FSource.GetFieldCount();
    for (int i = 0; i < n; ++i) {
        auto* label = new QLabel(FSource.GetFieldName(i) + u':', FRowsPanel);
        label->setGeometry(4, 8 + RowPitch * i, 137, 17);
        auto* edit = new QLineEdit(FRowsPanel);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i));
        edit->setGeometry(152, 4 + RowPitch * i, 223, 21);
        edit->installEventFilter(this);
        // textChanged also fires for setText, so filling the edits from code runs EditChanged too;
        // the callers set FDirty around it accordingly.
        connect(edit, &QLineEdit::textChanged, this, [this] { EditChanged(); });
        // Widgets added to a panel that is already visible stay hidden until shown, which matters
        // on a rebuild.
        label->show();
        edit->show();
        FLabels.push_back(label);
        FEdits.push_back(edit);
    }
    FRowsPanel->resize(380, 8 + RowPitch * n);
    FBackup = QStringList();
    for (int i = 0; i < n; ++i)
        FBackup << QString();
}

// Reads the stored values, not the text in the edits; a new record has none and gives one empty
// string per field.
QStringList TDlgDQBearbeiten::CurrentCells() const
{
    QStringList cells;
    const int record = FSource.CurrentRecord();
    for (int i = 0; i < int(FEdits.size()); ++i)
        cells << (FNewRecord || record < 0 ? QString() : FSource.GetCell(record, i));
    return cells;
}

// The first change after a clean state saves the stored cells as the backup; later changes keep
// it. Any change also ends the chance to bring back a deleted record.
void TDlgDQBearbeiten::EditChanged()
{
    if (!FDirty)
        FBackup = CurrentCells();
    FDirty = true;
    FDeletedIndex = -1;
}

void TDlgDQBearbeiten::Store()
{
    // A clean form writes nothing, so an untouched new record is never appended.
    if (!FDirty)
        return;
    FSource.SourceModified = true;
    // AppendRecord has to leave the new record current, because the cells below go to
    // CurrentRecord.
    if (FNewRecord) {
        FSource.AppendRecord();
        FNewRecord = false;
        UpdateNavigation();
    }
    const int record = FSource.CurrentRecord();
    for (int i = 0; i < int(FEdits.size()); ++i)
        FSource.SetCell(record, i, FEdits[size_t(i)]->text());
    BtnLoeschen->setEnabled(true);
    NESDRecNo->setEnabled(true);
    NESDRecNo->setText(GermanNumbers::FormatInt(record + 1));
    UpdateCount();
    FDirty = false;
}

// Fields beyond the end of the list become empty, so an empty list clears the form.
void TDlgDQBearbeiten::PutIntoEdits(const QStringList& cells)
{
    for (int i = 0; i < int(FEdits.size()); ++i)
        FEdits[size_t(i)]->setText(i < cells.size() ? cells[i] : QString());
}

void TDlgDQBearbeiten::ShowRecord()
{
    const int record = FSource.CurrentRecord();
    QStringList cells;
    for (int i = 0; i < int(FEdits.size()); ++i)
        cells << FSource.GetCell(record, i);
    PutIntoEdits(cells);
    NESDRecNo->setText(GermanNumbers::FormatInt(record + 1));
    FRecNoTyped = false;
    // Reset after filling, because setText may just have set it through EditChanged.
    FDirty = false;
    FNewRecord = false;
}

// clearBackup is false only after the last remaining record was deleted, so that Restore can still
// return its values. While records exist, the navigation controls keep their state.
void TDlgDQBearbeiten::EnterNewRecordMode(bool clearBackup)
{
    FNewRecord = true;
    const bool none = FSource.GetRecordCount() == 0;
    NESDRecNo->setText(QStringLiteral("NEU"));
    FRecNoTyped = false;
    FDirty = true; // emptying the edits keeps the backup
    PutIntoEdits({});
    if (clearBackup) {
        for (QString& cell : FBackup)
            cell.clear();
    }
    FDirty = false;
    if (none) {
        for (QWidget* w :
             {static_cast<QWidget*>(TBSDFirst), static_cast<QWidget*>(TBSDPrev), static_cast<QWidget*>(TBSDNext),
              static_cast<QWidget*>(TBSDLast), static_cast<QWidget*>(NESDRecNo), static_cast<QWidget*>(BtnLoeschen)})
            w->setEnabled(false);
    }
}

void TDlgDQBearbeiten::UpdateNavigation()
{
    const bool any = FSource.GetRecordCount() > 0;
    TBSDFirst->setEnabled(any && !FSource.IsFirstRecord());
    TBSDPrev->setEnabled(any && !FSource.IsFirstRecord());
    TBSDNext->setEnabled(any && !FSource.IsLastRecord());
    TBSDLast->setEnabled(any && !FSource.IsLastRecord());
    NESDRecNo->setEnabled(any);
    BtnLoeschen->setEnabled(any);
}

void TDlgDQBearbeiten::UpdateCount()
{
    TxtAnzahl->setText(GermanNumbers::FormatInt(FSource.GetRecordCount()));
}

void TDlgDQBearbeiten::FocusFirstEdit()
{
    if (!FEdits.empty())
        FEdits.front()->setFocus();
}

// With records 0 to 4 and a typed new record, Store appends index 5, so the previous button leads
// to 4. If there is still no record after Store, nothing moves.
void TDlgDQBearbeiten::Step(const std::function<int(int current, int count)>& target)
{
    Store();
    if (FSource.GetRecordCount() == 0)
        return;
    FSource.SetCurrentRecord(target(FSource.CurrentRecord(), FSource.GetRecordCount()));
    ShowRecord();
    UpdateNavigation();
}

void TDlgDQBearbeiten::GoTo(int record)
{
    Step([record](int, int) { return record; });
}

void TDlgDQBearbeiten::RecordNumberLeft()
{
    if (!FRecNoTyped)
        return;
    // Cleared first, because Return and the loss of focus that follows both lead here; the second
    // call then does nothing.
    FRecNoTyped = false;
    bool ok = false;
    const int typed = NESDRecNo->text().toInt(&ok);
    // The shown number is one above the index: typing 3 goes to record 2.
    if (ok)
        GoTo(typed - 1);
    else if (!FNewRecord)
        NESDRecNo->setText(GermanNumbers::FormatInt(FSource.CurrentRecord() + 1)); // never blank
}

void TDlgDQBearbeiten::NewRecord()
{
    Store();
    EnterNewRecordMode(true);
    FocusFirstEdit();
}

void TDlgDQBearbeiten::DeleteRecord()
{
    const int index = FSource.CurrentRecord();
    if (FNewRecord || index < 0 || index >= FSource.GetRecordCount())
        return;
    // The backup takes the stored cells, so unsaved typing is not restored. FDirty is set so that
    // showing the next record does not overwrite the backup.
    FBackup = CurrentCells();
    FDirty = true;
    FSource.DeleteRecord(index);
    FSource.SourceModified = true;
    if (FSource.GetRecordCount() > 0) {
        ShowRecord();
        UpdateNavigation();
    } else {
        EnterNewRecordMode(false);
    }
    UpdateCount();
    // Set only now: filling the edits above can run EditChanged, which resets it to -1.
    FDeletedIndex = index;
    FocusFirstEdit();
}

void TDlgDQBearbeiten::Restore()
{
    // With no deletion pending, the backup goes back into the edits and the form counts as clean,
    // so the next Store writes nothing. Both branches work on a copy because setText can run
    // EditChanged, which may replace FBackup.
    if (FDeletedIndex < 0) {
        const QStringList backup = FBackup;
        PutIntoEdits(backup);
        FDirty = false;
    } else {
        const QStringList backup = FBackup;
        // Limits the position to the end: after deleting index 2 of three records the count is 2,
        // and the record goes in at 2 again.
        FSource.InsertRecord(std::min(FDeletedIndex, FSource.GetRecordCount()));
        FNewRecord = false;
        PutIntoEdits(backup);
        // Set by hand because no edit signals a change when the texts are already equal; Store
        // would then skip the inserted record.
        FDirty = true;
        Store();
        FBackup = backup;
        FDeletedIndex = -1;
        UpdateNavigation();
        UpdateCount();
    }
    FocusFirstEdit();
}

void TDlgDQBearbeiten::EditStructure()
{
    // Pending typing has to be stored first, since BuildRows deletes the edits that hold it. A
    // cancelled structure dialog leaves the rows as they are.
    Store();
    SaveOwnDataFile(this, FSource);
    TDlgDQStruktur structure(FSource, false, this);
    if (ShowModalForm(structure) != mrOk)
        return;
    FStructureChanged = true;
    const bool newMode = FNewRecord;
    BuildRows();
    UpdateCount();
    if (FSource.GetRecordCount() > 0 && !newMode) {
        FSource.SetCurrentRecord(FSource.CurrentRecord());
        ShowRecord();
        UpdateNavigation();
    } else {
        EnterNewRecordMode(true);
    }
    FocusFirstEdit();
}

bool TDlgDQBearbeiten::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TModalForm::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool isFirst = !FEdits.empty() && watched == FEdits.front();
    const bool isLast = !FEdits.empty() && watched == FEdits.back();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return is swallowed here, so the line edit does not report editingFinished for the key
        // itself and the number has to be taken over explicitly.
        if (watched == NESDRecNo)
            RecordNumberLeft();
        if (isLast) {
            // Return in the last field starts a new record only after a change, so repeating it on
            // an untouched form does nothing.
            if (FDirty)
                BtnNeu->click();
        } else {
            focusNextChild();
        }
        return true;
    case Qt::Key_Up:
        // Up in the first edit goes to the base class; elsewhere, the number field included, it
        // moves the focus back.
        if (!isFirst) {
            focusPreviousChild();
            return true;
        }
        break;
    case Qt::Key_Down:
        if (!isLast) {
            focusNextChild();
            return true;
        }
        break;
    default: break;
    }
    return TModalForm::eventFilter(watched, event);
}
