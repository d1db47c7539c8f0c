/*
 * Runs a modal property dialog on a live field and keeps a copy to go back to. Execute binds the
 * field, fills the backup, loads the controls, waits in the modal loop and then either keeps the
 * field or assigns the backup to it. During the run control callbacks write into the field and
 * report through ChangedLive, which serves the preview and the buttons. The field and preview
 * pointers are set only for the run, while the dialog object is reused and its registration entry
 * holds the position and page between runs.
 */
#include "dialogs/common/FieldDialog.h"

#include "base/Optionen.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "document/DocumentState.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "document/LayoutView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Everything a layout window can show, in sheet units: the preview is repainted as a whole.
constexpr TGPRectF WholeSheet{-100000, -100000, 200000, 200000};

// The help context of a page: its own, or, for a page that leaves it to a shared frame it holds
// (font effects, shadow, font, a picture list), the first context found inside it.
int PageHelpContext(const QWidget* page)
{
    if (const int context = HelpContextOf(page))
        return context;
    // The search is recursive, so a context set deep inside a nested frame counts as well.
    for (const QWidget* child : page->findChildren<QWidget*>())
        if (const int context = HelpContextOf(child))
            return context;
    return 0;
}

} // namespace

TFieldDialog::TFieldDialog(QWidget* parent)
    : TModalForm(parent), FPages(new TCheckPageControl(this)), FButtons(new TFraDlgButtons(this)),
      FTabMenu(new QMenu(this))
{
    FPages->setObjectName(QStringLiteral("PageControl1"));
    FTabMenu->setObjectName(QStringLiteral("PMTabSheets"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 0, 4);
    layout->setSpacing(4);
    layout->addWidget(FPages, 1);
    layout->addWidget(FButtons);
    FButtons->OnAction = [this](TFraDlgButtons*, int code) { ButtonAction(code); };
    FBinder.OnChange = [this] { ChangedLive(); };
    FBinder.OnEditing = [this] { SetModified(true); };
    connect(FPages, &TZanCustomTabControl::OnChange, this, [this] { PageChanged(); });
    FPages->installEventFilter(this);
}

TFieldDialog::~TFieldDialog() = default;

TCheckTabSheet* TFieldDialog::AddPage(const char* name, const QString& caption, int helpContext)
{
    auto* page = new TCheckTabSheet(this);
    page->setObjectName(QLatin1String(name));
    page->SetShowCheckbox(false);
    page->SetAutoEnable(false);
    page->SetCaption(caption);
    page->SetPageControl(FPages);
    SetHelpContext(page, helpContext);
    // The count is 1 only for the first page added, so later pages do not move to the front while
    // a dialog is being built.
    if (FPages->PageCount() == 1)
        FPages->SetActivePage(page);
    return page;
}

TFraLageGroesse* TFieldDialog::AddPositionPage(bool withTextMargin)
{
    FPositionPage = AddPage("TSLageGroesse", QStringLiteral("Lage + Größe des Feldes"), 2);
    auto* layout = new QVBoxLayout(FPositionPage);
    layout->setContentsMargins(0, 0, 0, 0);
    FPosition = new TFraLageGroesse(FPositionPage);
    layout->addWidget(FPosition);
    FPosition->SetMarginVisible(withTextMargin);
    FPosition->OnModified = [this] { SetModified(true); };
    FPosition->OnAreaChange = [this](TLayoutBereich*) { ChangedLive(); };
    // This callback and the ones for size, position and margin dereference FField, so they rely on
    // a run being active. Each writes the field first and reports afterwards, so that a live
    // repaint finds the new value.
    FPosition->OnAngleChange = [this](float degrees) {
        FField->SetAngle(degrees);
        ChangedLive();
    };
    FPosition->OnSizeChange = [this] {
        FPosition->StoreField(*FField);
        ChangedLive();
    };
    FPosition->OnPositionChange = [this] {
        FPosition->StorePosition(*FField);
        ChangedLive();
    };
    FPosition->OnMarginChange = [this](float margin) {
        FField->SetMargin(margin);
        ChangedLive();
    };
    return FPosition;
}

TCheckTabSheet* TFieldDialog::Page(int index) const
{
    return index >= 0 && index < FPages->PageCount() ? FPages->Page(index) : nullptr;
}

int TFieldDialog::ActivePageIndex() const
{
    return FPages->ActivePage() ? FPages->ActivePage()->PageIndex() : 0;
}

QStringList TFieldDialog::PageCaptions() const
{
    QStringList captions;
    for (int i = 0; i < FPages->PageCount(); ++i)
        captions.append(FPages->Page(i)->Caption());
    return captions;
}

void TFieldDialog::PreparePages()
{
    if (FPositionPage)
        FPositionPage->SetTabVisible(FField->GetArea() != nullptr);
}

bool TFieldDialog::Execute(TFeldBasis& field, TLayoutView* preview, int page, TFieldDialogMemory& memory)
{
    FAssigned = false;
    FField = &field;
    FPreview = preview;
    // Comes before the positioning, because centring needs the final width and height. With the
    // owner's centre at (500, 400) and a dialog of 300 x 200 the top left corner lands at (350,
    // 300).
    ApplySizes();
    if (memory.Left > 0) {
        move(memory.Left, memory.Top);
    } else if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    // The backup object is kept from run to run while the field type stays the same. Its old
    // content does not matter, since Assign overwrites it next.
    if (!FBackup || FBackup->GetType() != field.GetType())
        FBackup = CreateFieldOfType(field.GetType(), nullptr);
    FBackup->Assign(field);
    PreparePages();
    if (FPosition)
        FPosition->SoleRotatable = Document ? Document->Selection().IsSoleRotatable(field) : field.IsRotatable();
    LoadAll();
    // Must follow LoadAll: a control that reports a change while it is being filled would
    // otherwise leave the buttons enabled for an untouched field.
    SetModified(field.IsNewField());

    TCheckTabSheet* shown = Page(page < 0 ? memory.Page : page);
    if (!shown || !shown->TabVisible())
        shown = Page(0);
    FPages->SetActivePage(shown);
    // Called directly so that the help context fits the page in front even when SetActivePage had
    // nothing to change.
    PageChanged();
    BuildTabMenu();
    BeforeShow();

    const int result = ShowModalForm(*this);
    if (isVisible())
        hide();
    // FField, FPreview and the backup are still set here, so an override can compare or store
    // values before the field is restored.
    Leaving(result);
    memory.Page = ActivePageIndex();
    if (result == mrUebernehmen) {
        field.ClearNewField();
        field.UpdateTreeNode();
        if (Document)
            Document->SetModified();
        else
            DocumentModified = true;
    } else {
        // After Zuweisen the backup holds the assigned state, so this goes back to that state and
        // not to the one at opening.
        field.Assign(*FBackup);
        field.UpdateTreeNode();
    }
    memory.Left = x();
    memory.Top = y();
    // Assign and Reset test this pointer and do nothing once the run is over.
    FField = nullptr;
    FPreview = nullptr;
    return result == mrUebernehmen;
}

void TFieldDialog::LoadAll()
{
    LoadControls();
    LoadPositionFrame();
}

void TFieldDialog::LoadPositionFrame()
{
    // A field without an area has its position page hidden, so its frame is left unloaded.
    if (FPosition && FField->GetArea())
        FPosition->LoadField(*FField);
}

void TFieldDialog::Changed(bool redraw)
{
    if (redraw && FPreview)
        FPreview->InvalidateSheetRect(WholeSheet);
    SetModified(true);
}

void TFieldDialog::ChangedLive()
{
    Changed(OptDlgAutoUpdate);
}

void TFieldDialog::SetModified(bool flag)
{
    FButtons->SetModified(flag);
}

void TFieldDialog::ButtonAction(int code)
{
    switch (code) {
    case TFraDlgButtons::acVorschau: Changed(true); break;
    case TFraDlgButtons::acZuweisen: Assign(); break;
    case TFraDlgButtons::acReset: Reset(); break;
    case TFraDlgButtons::acHilfe:
        if (TCheckTabSheet* page = FPages->ActivePage())
            ApplicationHelpContext(PageHelpContext(page));
        break;
    default: break; // Übernehmen and Verwerfen: the button bar closes with its result
    }
}

void TFieldDialog::Assign()
{
    if (!FField)
        return;
    QWidget* focus = focusWidget();
    // The typed text has to be accepted before the field is copied into the backup. A refused text
    // ends the step here, with the backup and FAssigned unchanged.
    if (!NumInputCommit(focus))
        return;
    FField->ClearNewField();
    FField->UpdateTreeNode();
    FBackup->Assign(*FField);
    FAssigned = true;
    if (Document)
        Document->SetModified();
    else
        DocumentModified = true;
    // Comes after the commit, which may itself report a change and enable the buttons again.
    SetModified(false);
    NumInputBeginEdit(focus);
}

void TFieldDialog::Reset()
{
    if (!FField)
        return;
    QWidget* focus = focusWidget();
    // Drops the unfinished text first, so that it cannot get in the way of the restored values
    // that LoadAll shows.
    NumInputRevert(focus);
    FField->Assign(*FBackup);
    FField->UpdateTreeNode();
    LoadAll();
    // Passes true so that the preview shows the restored field even with the live option off. This
    // also marks the dialog as modified, which is why SetModified(false) has to come after it.
    Changed(true);
    SetModified(false);
    NumInputBeginEdit(focus);
}

void TFieldDialog::done(int result)
{
    // Every way out but "Verwerfen" needs the focused input's text to be valid.
    if (result != mrVerwerfen && isVisible() && !NumInputCommit(focusWidget())) {
        // The base class is not called, so the dialog stays open, and 0 makes sure that no closing
        // result is left standing. A dialog that is not visible skips the check.
        setResult(0);
        return;
    }
    TModalForm::done(result);
}

void TFieldDialog::PageChanged()
{
    if (TCheckTabSheet* page = FPages->ActivePage())
        SetHelpContext(this, PageHelpContext(page));
}

void TFieldDialog::BuildTabMenu()
{
    // The items are made once, in page order, and each keeps its page index, so pages must not be
    // added or reordered after the first run. Hidden pages get an item too; the loop below adjusts
    // the visibility on every call, because it can differ from field to field.
    if (FTabMenu->actions().isEmpty()) {
        for (int i = 0; i < FPages->PageCount(); ++i) {
            QAction* item = FTabMenu->addAction(FPages->Page(i)->Caption(), this, [this, i] {
                FPages->SetActivePage(FPages->Page(i));
                PageChanged();
            });
            item->setData(i);
        }
    }
    const QList<QAction*> items = FTabMenu->actions();
    for (int i = 0; i < items.size() && i < FPages->PageCount(); ++i)
        items[i]->setVisible(FPages->Page(i)->TabVisible());
}

void TFieldDialog::PopupTabMenu(const QPoint& globalPos)
{
    BuildTabMenu();
    FTabMenu->popup(globalPos);
}

bool TFieldDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FPages && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // Only a right click that hits a tab opens the menu and is consumed; other releases go on
        // to the base class.
        if (mouse->button() == Qt::RightButton && FPages->TabAt(at.x(), at.y()) >= 0) {
            PopupTabMenu(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return TModalForm::eventFilter(watched, event);
}

void TFieldDialog::ApplySizes()
{
    // Done once per dialog object and at the first run, not in the constructor, because derived
    // constructors add their pages only after the base constructor has finished.
    if (FSized)
        return;
    FSized = true;
    // The pages take the size of the largest one.
    FitToLargestPage(FPages);
    adjustSize();
}

// --- registration -------------------------------------------------------------------------------

TFieldDialogEntry::TFieldDialogEntry(TMaker maker) : FMaker(std::move(maker))
{
}

TFieldDialogEntry::~TFieldDialogEntry()
{
    // A dialog without a parent window belongs to the entry.
    if (FDialog && !FDialog->parent())
        delete FDialog.data();
}

// FDialog is a QPointer and turns null when the owning window deletes the dialog. The next call
// then makes a new one, and since Memory belongs to the entry, position and page outlast the old
// dialog.
TFieldDialog* TFieldDialogEntry::Dialog()
{
    if (!FDialog)
        FDialog = FMaker();
    return FDialog;
}

QStringList TFieldDialogEntry::PageCaptions()
{
    return Dialog()->PageCaptions();
}

bool TFieldDialogEntry::Execute(TFeldBasis& field, TLayoutView* view, int page)
{
    TFieldDialog* dialog = Dialog();
    // The dialog belongs to the window of the layout it edits (and goes with it).
    if (auto* widget = dynamic_cast<QWidget*>(view)) {
        // Changing the parent with setParent alone would reset the window flags and embed the
        // dialog in its owner, so the flags are passed again with Qt::Dialog. A view that is null
        // or no widget leaves the parent as it is.
        QWidget* owner = widget->window();
        if (dialog->parentWidget() != owner)
            dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
    }
    dialog->Document = FDocument;
    const bool accepted = dialog->Execute(field, view, page, Memory);
    // Cleared after the run so that the reused dialog does not hold on to a document that may be
    // closed before the next one.
    dialog->Document = nullptr;
    return accepted;
}
