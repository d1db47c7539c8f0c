#pragma once
// TFieldDialog: the protocol every field property dialog follows, written once. The editor hands
// the dialog the live field; the dialog keeps a backup copy, its controls write straight into the
// live field while the user works, and leaving the dialog keeps the changes ("Übernehmen", result
// 6) or copies the backup back ("Verwerfen" 7, the close box 2).
//
// How a dialog is added (for the developers of the dialogs of the other field kinds):
//   1. Derive from TFieldDialog in a folder of its own (src/dialogs/<kind>/), named after the
//      dialog (TDlgFeldFlaeche in DlgFeldFlaeche.h). The constructor sets the caption, adds its
//      pages in order with AddPage (component name, caption, help context), fills them with a
//      TPageBuilder on Binder() (one call per row of the control table: name, caption, unit,
//      range, a load and a write function) or with shared frames (TFraRahmen3 on the field's
//      line, TFraSchatten on its shadow: call their Load in LoadControls and connect their
//      OnChange to ChangedLive), and ends with AddPositionPage() when the kind has one.
//   2. Override LoadControls(): Binder().Load() plus the loads of frames and of the controls
//      the binder does not hold. The position frame is loaded by the protocol after it.
//   3. Handlers of controls not made by the builder end with ChangedLive() (or SetModified(true)
//      for a mere text edit); the builder's rows do that themselves.
//   4. Register the dialog in src/dialogs/FieldDialogs.cpp (one line: kind and maker), and add one
//      row to the table of tests/dialogs/harness/FieldDialogHarnessTest.cpp. The harness then
//      proves for the new dialog: every enabled control changes the field, Verwerfen and the
//      close box leave the document byte-identical, Übernehmen changes it and one undo restores
//      it, and opening and Übernehmen without edits changes nothing. Per-dialog tests hold only
//      the dialog's own edge cases and find controls by their component names.
//
// Protocol (Execute):
//   - The backup is a field of the same kind (CreateFieldOfType, no area) assigned from the live
//     field; Zuweisen copies the live field into it again, Zurücksetzen and every exit other
//     than Übernehmen copy it back.
//   - Changed(redraw): invalidates the preview when redraw is set, then SetModified(true).
//     ChangedLive() passes the live-preview option "DlgAutoUpdate" as redraw.
//   - SetModified(flag): Zuweisen, Zurücksetzen and Übernehmen enabled exactly with flag,
//     Vorschau only with flag and the live preview off. A new field opens with flag set.
//   - Page: a negative page means the page remembered from the last run of this dialog (0 at
//     first); a page out of range or with a hidden tab opens page 0.
//   - Position: a remembered left of 0 or less counts as none (the dialog opens centred on its
//     parent window).
//   - The focused numeric input must accept its text before Zuweisen and before closing with
//     any result but 7 ("Verwerfen" always closes); otherwise it shows its range message and
//     the dialog stays.
//   - Hilfe shows the help of the page in front: its own context, or, for a page added with
//     context 0, the first context of a control inside it (a shared frame that has its own).
//   - AssignedInRun(): true when Zuweisen took changes over during this run; the dispatch then
//     keeps its undo snapshot even when the run ends with Verwerfen.
//   - The preview is invalidated as a whole; the field's tree node is refreshed after Zuweisen,
//     Übernehmen and restoring; the document's modified flag is set only by Zuweisen and
//     Übernehmen, never while editing.
#include "base/ModalForm.h"
#include "dialogs/common/PageBuilder.h"
#include "editor/editing/FieldDialogDispatch.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QMenu;
class TCheckPageControl;
class TCheckTabSheet;
class TFeldBasis;
class TFraDlgButtons;
class TFraLageGroesse;
class TLayoutDokument;
class TLayoutView;

// What a dialog remembers for the program run: its last position (left 0: none) and page.
struct TFieldDialogMemory {
    int Left = 0;
    int Top = 0;
    int Page = 0;
};

class TFieldDialog : public TModalForm {
    Q_OBJECT
public:
    explicit TFieldDialog(QWidget* parent = nullptr);
    ~TFieldDialog() override;

    // Runs the dialog on the field; true when it was left with "Übernehmen".
    bool Execute(TFeldBasis& field, TLayoutView* preview, int page, TFieldDialogMemory& memory);

    void Changed(bool redraw);
    void ChangedLive();
    void SetModified(bool flag);
    // The button bar's report: 0 Vorschau, 1 Zuweisen, 2 Zurücksetzen, 3 and 4 nothing, 5 Hilfe.
    void ButtonAction(int code);

    // Captions of all pages in page order, hidden ones included.
    QStringList PageCaptions() const;
    // The captions for the page menu of a field: empty for a page the field does not get.
    virtual QStringList PageCaptionsFor(const TFeldBasis& field) const
    {
        (void)field;
        return PageCaptions();
    }
    bool AssignedInRun() const { return FAssigned; }

    // The document of the run (selection and modified flag); none outside a run by the editor.
    TLayoutDokument* Document = nullptr;

    TFeldBasis* Field() const { return FField; }
    TFeldBasis* Backup() const { return FBackup.get(); }
    TLayoutView* Preview() const { return FPreview; }
    TCheckPageControl* Pages() const { return FPages; }
    TCheckTabSheet* Page(int index) const;
    int ActivePageIndex() const;
    TFraDlgButtons* Buttons() const { return FButtons; }
    // The position frame, or none for a dialog without one.
    TFraLageGroesse* PositionFrame() const { return FPosition; }
    TCheckTabSheet* PositionPage() const { return FPositionPage; }
    QMenu* TabMenu() const { return FTabMenu; }
    // Shows the tab menu at a global position, as a right click on a tab does.
    void PopupTabMenu(const QPoint& globalPos);

public Q_SLOTS:
    // Closing with a result (see the contract for the focused input).
    void done(int result) override;

protected:
    // A page at the end of the page control; its controls go onto the answered widget.
    TCheckTabSheet* AddPage(const char* name, const QString& caption, int helpContext);
    // The page "Lage + Größe des Feldes" (help context 2) with the position frame, wired to the
    // protocol; the text margin shows only for kinds with text.
    TFraLageGroesse* AddPositionPage(bool withTextMargin);
    TControlBinder& Binder() { return FBinder; }

    // Loads every control of the dialog (not the position frame) from Field().
    virtual void LoadControls() = 0;
    // Called at the start of every run before the controls are loaded: show or hide pages by
    // the field (the position page is hidden for a field without area).
    virtual void PreparePages();
    // Called after the controls are loaded, just before the dialog is shown.
    virtual void BeforeShow() {}
    // Called when the dialog has closed, before its result is handled (the backup copied back
    // or the field kept): stop timers, store what only "Übernehmen" stores.
    virtual void Leaving(int result) { (void)result; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadAll();
    void LoadPositionFrame();
    void BuildTabMenu();
    void PageChanged();
    void ApplySizes();
    void Assign();
    void Reset();

    TControlBinder FBinder;
    TFeldBasis* FField = nullptr;
    TLayoutView* FPreview = nullptr;
    std::unique_ptr<TFeldBasis> FBackup;
    bool FAssigned = false;
    bool FSized = false;
    TCheckPageControl* FPages;
    TFraDlgButtons* FButtons;
    TFraLageGroesse* FPosition = nullptr;
    TCheckTabSheet* FPositionPage = nullptr;
    QMenu* FTabMenu;
};

// The registration of one dialog class with the editor's dispatch: the dialog is made on first
// use (also by the page menu) and kept for the run, with its position and page remembered.
class TFieldDialogEntry : public TFieldPropertyDialog {
public:
    using TMaker = std::function<TFieldDialog*()>;
    explicit TFieldDialogEntry(TMaker maker);
    ~TFieldDialogEntry() override;

    bool Execute(TFeldBasis& field, TLayoutView* view, int page) override;
    void SetDocument(TLayoutDokument* document) override { FDocument = document; }
    bool AssignedInRun() const override { return FDialog && FDialog->AssignedInRun(); }
    QStringList PageCaptions() override;
    QStringList PageCaptionsFor(const TFeldBasis& field) override { return Dialog()->PageCaptionsFor(field); }

    // The dialog, made when it does not exist.
    TFieldDialog* Dialog();
    bool Exists() const { return bool(FDialog); }
    TFieldDialogMemory Memory;

private:
    TMaker FMaker;
    QPointer<TFieldDialog> FDialog;
    TLayoutDokument* FDocument = nullptr;
};
