// The main window's editing: the editing commands with their menus, tool bars and context menus,
// the mouse editing of the layout window, the property dialogs, the field inspector, the
// selection display and the pointer position in the status line. Everything here is put
// together once, when the window is made (BuildEditing), from the units that do the work.
#include "editor/window/FrmMainEditing.h"
#include "editor/window/FrmMainFile.h"

#include "base/ProgUpdateDlg.h"
#include "base/QlxCtrl.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "drawing/GdiPStuff.h"
#include "editor/window/CommandIcons.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/window/FeldInspektorFrm.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/view/LayoutWindow.h"
#include "editor/editing/MainCommands.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/editing/MouseEditing.h"
#include "editor/editing/TextEditTools.h"
#include "editor/view/Preview.h"
#include "editor/print/PrinterInfo.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FeldBild.h"
#include "fields/FeldGrafik.h"
#include "fields/graphictext/GraphicFontsPool.h"

#include <utility>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The new-field kinds that share the drop-down button TBFeldWeitere, in the order of its menu.
constexpr int MoreFieldKinds[] = {ftFlaeche, ftLinie, ftGrafikText, ftSammel, ftObjekt};
// The new-field tools shown on their own, in the order of the tool box.
constexpr int MainFieldKinds[] = {ftText,    ftBild,       ftForm,       ftGrafik, ftRahmen,
                                  ftTabelle, ftStrichcode, ftMengenText, ftShape,  ftCLP_GHS};

// Keys typed into an input of the window (the data panel's fields) are not editing keys.
bool IsTextInput(const QObject* object)
{
    // The editable parts of a spin box or combo box hand the focus to the box itself, so the boxes
    // are tested as well as the plain line edit. A combo box counts only when it is editable; one
    // that merely offers a list takes no typed text, and its keys remain editing keys.
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object)
        || qobject_cast<const QTextEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object)
        || (qobject_cast<const QComboBox*>(object) && static_cast<const QComboBox*>(object)->isEditable());
}

// The label belongs to its parent, and the object name lets it be found as a child of the window.
// The minimum width of 90 keeps the value column from collapsing while the text is empty.
QLabel* ValueLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(90);
    return label;
}

} // namespace

// The window's keys and wheel: the keys of the main window while it is active (they reach the
// mouse editor before the focused control, except in text inputs), the wheel over the page
// view, and the context menu of the page view.
class TEditingEvents : public QObject {
public:
    // The filter is a child of the window, so Qt deletes it with the window's other children. The
    // two callbacks reach into the editing object, which dies earlier; the filter therefore has to
    // be taken off the application before that object is deleted.
    TEditingEvents(TFrmMain& window, QWidget* wheelTarget, std::function<void(QEvent*)> keys,
                   std::function<bool(QWheelEvent*)> wheel)
        : QObject(&window), FWindow(window), FWheelTarget(wheelTarget), FKeys(std::move(keys)), FWheel(std::move(wheel))
    {
    }
    // Being installed on the application, this sees the events of all its objects, so the tests
    // run from cheap to narrow. Only a wheel event can be consumed here; keys are passed to the
    // callback and still go on to their receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The callback's answer decides: true stops the event here, false leaves it to the page
        // view's own wheel handling.
        if (type == QEvent::Wheel && watched == FWheelTarget && FWheel)
            return FWheel(static_cast<QWheelEvent*>(event));
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        // A key comes once to its receiver and again to the receiver's parents when it is not
        // consumed: only the first delivery counts.
        if (!watched->isWidgetType() || !FWindow.isActiveWindow() || QApplication::activeModalWidget()
            || QApplication::activePopupWidget())
            return false;
        // Qt sends a key to the focused widget, or to the window when nothing has the focus.
        // Comparing with that receiver drops the repeats: a key the tab bar ignores comes again
        // for its parent, which is not the focus widget, and is passed over.
        QWidget* focus = QApplication::focusWidget();
        if (watched != (focus ? static_cast<QObject*>(focus) : static_cast<QObject*>(&FWindow)))
            return false;
        // A floating dock widget is a window of its own, so keys pressed in the inspector while it
        // floats fail the first test and do not edit the page. The cast is allowed because
        // isWidgetType was checked above.
        if (static_cast<QWidget*>(watched)->window() != &FWindow || IsTextInput(watched))
            return false;
        // The result stays false after the callback has run, so the focused control receives the
        // key as well.
        FKeys(event);
        return false;
    }

private:
    // Neither the window nor the wheel target is owned; the target is only compared with the
    // watched object and never dereferenced.
    TFrmMain& FWindow;
    QWidget* FWheelTarget;
    std::function<void(QEvent*)> FKeys;
    std::function<bool(QWheelEvent*)> FWheel;
};

// Translates Qt's modifier flags into the program's shift bits. They add up, so Shift and Ctrl
// held together give ssShift | ssCtrl; modifiers without a counterpart here, such as Meta or the
// keypad flag, are dropped.
TShiftState TFrmMain::TEditing::ShiftOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    return shift;
}

// Takes the editing part down while the window, its state and its zoom still exist. FEditing is
// the last member declared in TFrmMain, so it is destroyed before the others. A member declared
// after it would already be gone when this runs, which matters if the deleter comes to use it.
void TFrmMain::TEditingDeleter::operator()(TEditing* editing) const
{
    // The inspector is the field list's tree: it goes before the document does.
    delete editing->Inspector.data();
    // Must come before the delete below: a key or wheel event arriving later would call lambdas
    // that hold the deleted object. The filter object itself stays with the window as its child.
    qApp->removeEventFilter(editing->Events);
    TLayoutWindow& window = *editing->W.FLayout;
    // The layout window outlives this object, so its handlers are emptied here and cannot reach
    // anything deleted below. A handler added to the layout window for editing belongs in this
    // list too.
    window.OnLayoutMouseDown = nullptr;
    window.OnLayoutMouseMove = nullptr;
    window.OnLayoutMouseUp = nullptr;
    window.OnLayoutDblClick = nullptr;
    window.OnLayoutMouseLeaving = nullptr;
    window.OnAcceptFiles = nullptr;
    window.OnDropFiles = nullptr;
    window.OnHorzScroll = nullptr;
    window.OnVertScroll = nullptr;
    editing->W.FState->OnSelectionDisplay = nullptr;
    editing->W.FState->OnFileActions = nullptr;
    editing->W.FState->SelectFromTree = nullptr;
    // Puts back the handler that WireMouse wrapped. The wrapper reads OldApplyZoom from the
    // editing object, so it has to be replaced while that object still exists.
    editing->W.FZoom->ApplyZoom = editing->OldApplyZoom;
    delete editing;
}

// Needs the document, state, actions, view actions, layout window, zoom and file parts to exist
// already. The object is stored in FEditing before Build runs, so a callback during Build that
// asks the window for Commands() or PrintMenu() does not meet an empty pointer.
void TFrmMain::BuildEditing()
{
    FEditing.reset(new TEditing(*this));
    FEditing->Build();
}

// Like the accessors that follow, this is usable only between BuildEditing and the destruction of
// FEditing, as there is no null check. The references and pointers handed out must not be kept
// beyond that time.
TMainCommands& TFrmMain::Commands()
{
    return *FEditing->Commands;
}
TMouseEditor& TFrmMain::MouseEditor()
{
    return *FEditing->Mouse;
}
TFieldDialogDispatch& TFrmMain::Dialogs()
{
    return *FEditing->Dialogs;
}
TFrmFeldInspektor& TFrmMain::Inspector()
{
    return *FEditing->Inspector;
}
QMenu* TFrmMain::FieldMenu() const
{
    return FEditing->FieldMenu;
}
QMenu* TFrmMain::SheetMenu() const
{
    return FEditing->SheetMenu;
}
QMenu* TFrmMain::PrintMenu() const
{
    return FEditing->PrintMenu;
}
QToolButton* TFrmMain::MoreFieldsButton() const
{
    return FEditing->MoreFields;
}
QStackedWidget* TFrmMain::SelectionPanel() const
{
    return FEditing->Selection;
}

void TFrmMain::TEditing::Build()
{
    // The order of the calls below matters. The menus and bars take their actions from Commands,
    // the mouse editor borrows the dialogs, and the inspector is docked beneath the field panel.
    // LockList collects what the builders made, and the event filter comes after the objects it
    // calls.
    Commands = std::make_unique<TMainCommands>(*W.FDocument, *W.FState, *W.FActions, *W.FLayout);
    Dialogs = std::make_unique<TFieldDialogDispatch>(*W.FDocument, W.FLayout);
    Mouse = std::make_unique<TMouseEditor>(*W.FDocument, *W.FLayout, *W.FState);
    // A borrowed pointer: Dialogs stays owned here and has to live as long as the mouse editor may
    // use it.
    Mouse->Dialogs = Dialogs.get();
    Mouse->Attach();
    BuildMenus();
    BuildFieldMenu();
    BuildToolBars();
    BuildFieldPanel();
    BuildInspector();
    BuildStatus();
    WireCommands();
    WireMouse();
    WireDialogs();
    LockList();
    Events = new TEditingEvents(
        W, W.FLayout->PageView(), [this](QEvent* event) { Keys(event); },
        [this](QWheelEvent* event) {
            // A purely horizontal wheel movement has no vertical part and is left to the page
            // view. Otherwise the sign gives the direction: a delta of -120 passes true for
            // downwards, 120 passes false.
            if (event->angleDelta().y() == 0)
                return false;
            Mouse->Wheel(ShiftOf(event->modifiers()), event->angleDelta().y() < 0);
            event->accept();
            return true;
        });
    // The filter sits on the application and not on the window because a filter on the window
    // would see only those keys that the focused child left unconsumed.
    qApp->installEventFilter(Events);
    W.FState->OnFileActions = [this] { Commands->UpdateEditActions(); };
    W.FileParts().EditActionsChanged = [this] { Commands->UpdateEditActions(); };
    W.FState->OnSelectionDisplay = [this] { UpdateSelectionPanel(); };
    // Called only after the callbacks above are set, so that this first update can already use
    // them.
    W.FState->UpdateFileActions();
    W.RebuildPrinterMenu();
}

// --- menus --------------------------------------------------------------------------------------------

void TFrmMain::TEditing::BuildMenus()
{
    QMenuBar* bar = W.menuBar();
    QAction* labelMenu = nullptr;
    QAction* viewMenu = nullptr;
    QAction* helpMenu = nullptr;
    // The menus already on the bar are recognised by their exact titles, including the "&". A
    // changed caption there has to be changed here too; otherwise the pointer stays null and the
    // new menus are placed by the fallbacks below.
    for (QAction* action : bar->actions()) {
        if (!action->menu())
            continue;
        const QString title = action->menu()->title();
        if (title == QStringLiteral("&Etikett"))
            labelMenu = action;
        else if (title == QStringLiteral("&Ansicht"))
            viewMenu = action;
        else if (title == QStringLiteral("&Hilfe"))
            helpMenu = action;
    }
    // After "&Datei": "&Bearbeiten", "&Etiketten", "&Felder", "&Position", "&Gruppe"; then the
    // view; at the end "Verwaltung", "&Extras" and "&?".
    QAction* before = labelMenu ? labelMenu : viewMenu;
    // Inserting before the same action keeps the order of the list: each new menu lands behind the
    // one inserted just before it. With neither menu found, the position is null and Qt appends at
    // the end of the bar.
    for (QMenu* menu : {Commands->EditMenu(&W), Commands->LabelsMenu(&W), Commands->FieldsMenu(&W),
                        Commands->PositionMenu(&W), Commands->GroupMenu(&W)}) {
        bar->insertMenu(before, menu);
        // Menus is the list LockList reads, so a menu recorded here is disabled as a whole while a
        // text is edited on the page.
        Menus.push_back(menu);
    }
    if (labelMenu)
        bar->removeAction(labelMenu); // its sheet command is in "&Etiketten" now

    auto* management = new QMenu(QStringLiteral("Verwaltung"), &W);
    // The hook is tested when the command is chosen, not when the menu is built, so it may still
    // be registered after the window has been made.
    ManageGraphicFonts = management->addAction(QStringLiteral("Grafik-Schriften ..."), &Context, [this] {
        if (GraphicFontsDialogHook)
            GraphicFontsDialogHook(&W);
    });

    auto* extras = new QMenu(QStringLiteral("&Extras"), &W);
    extras->addAction(QStringLiteral("&Datensicherung"), &Context, [this] { DataBackup(); });
    extras->addSeparator();
    extras->addAction(QStringLiteral("&Standard-Verzeichnis verschieben ..."), &Context, [this] { MoveDataRoot(); });
    extras->addSeparator();
    // The search starts only when ConfirmSaveChanges returns true; otherwise the command ends here
    // without effect.
    extras->addAction(QStringLiteral("Nach Updates suchen ..."), &Context, [this] {
        if (W.FFile->ConfirmSaveChanges())
            SearchForUpdates(&W);
    });
    extras->addAction(QStringLiteral("Update-Einstellungen ..."), &Context,
                      [this] { TDlgProgUpdateEinst::Execute(&W); });

    auto* help = new QMenu(QStringLiteral("&?"), &W);
    // These two lambdas capture nothing of the editing object, so the window can serve as their
    // context.
    help->addAction(QStringLiteral("Direkte &Hilfe"), &W, [] { ApplicationHelpContext(130); });
    help->addAction(QStringLiteral("&Inhalt der Hilfe"), &W, [] { ApplicationHelpContext(92); });
    help->addSeparator();
    W.FAcAbout->setText(QStringLiteral("Inf&o"));
    help->addAction(W.FAcAbout);
    PrinterInfo = W.FileParts().PrinterInfo;
    help->addAction(PrinterInfo);

    // The old help menu marks the place for the three new ones, so it may leave the bar only after
    // this loop. Without it they are appended in the same order.
    for (QMenu* menu : {management, extras, help}) {
        if (helpMenu)
            bar->insertMenu(helpMenu, menu);
        else
            bar->addMenu(menu);
    }
    if (helpMenu)
        bar->removeAction(helpMenu);
    // The help menu is deliberately absent from this list: LockList does not disable it, and it
    // stays open to the user during text editing.
    Menus.push_back(management);
    Menus.push_back(extras);
}

// Builds both context menus once; what depends on the current field is settled by the aboutToShow
// handlers at each opening. Most entries are the same actions the menu bar and tool bars use, so
// their enabled state follows without further work here.
void TFrmMain::TEditing::BuildFieldMenu()
{
    // The field menu: the text alignment of a text field, three position commands, arranging,
    // the move to the other label, the pages of the property dialog and the picture settings.
    FieldMenu = new QMenu(&W);
    FieldMenu->setObjectName(QStringLiteral("PMTxtFeld"));
    // The index of a caption is also its alignment value: it is passed to DoTextAlignment and
    // compared with TextAlignmentOf in UpdateFieldMenu. Changing the order here would make
    // captions and effects disagree.
    const char16_t* const alignCaptions[3] = {u"Text linksbündig", u"Text zentriert", u"Text rechtbündig"};
    for (int i = 0; i < 3; ++i) {
        TextAlign[std::size_t(i)] =
            FieldMenu->addAction(QString::fromUtf16(alignCaptions[i]), &W, [this, i] { Commands->DoTextAlignment(i); });
        TextAlign[std::size_t(i)]->setCheckable(true);
    }
    TextAlignSeparator = FieldMenu->addSeparator();
    FieldMenu->addActions({Commands->Position[0], Commands->Position[1], Commands->Position[2]});
    QMenu* arrange = FieldMenu->addMenu(QStringLiteral("&Anordnen"));
    for (QAction* action : Commands->Arrange)
        arrange->addAction(action);
    FieldMenu->addActions({W.FActions->MoveToLabel1, W.FActions->MoveToLabel2});
    PropertiesMenu = FieldMenu->addMenu(QStringLiteral("&Eigenschaften"));
    PictureProperties =
        FieldMenu->addAction(QStringLiteral("&Bild-Eigenschaften"), &W, [this] { Dialogs->EditCurrentPicture(); });
    QObject::connect(FieldMenu, &QMenu::aboutToShow, &Context, [this] { UpdateFieldMenu(); });
    QObject::connect(PropertiesMenu, &QMenu::aboutToShow, &Context, [this] {
        // Refilled on every opening, for the current field's dialog: the page used last, then
        // every page of the dialog (hidden ones too), each opening the dialog on its page.
        PropertiesMenu->clear();
        // Page -1 stands for the page used last, as in the "Properties" command. The entry is bold
        // and set as the submenu's default action, and the clear above has removed its
        // predecessor.
        QAction* last = PropertiesMenu->addAction(QStringLiteral("Zuletzt ausgewählte &Eigenschaft"), &W,
                                                  [this] { Dialogs->EditCurrentField(-1); });
        last->setData(-1);
        QFont bold = last->font();
        bold.setBold(true);
        last->setFont(bold);
        PropertiesMenu->setDefaultAction(last);
        // Pages without a caption get no entry, but the counter still runs over them, so the index
        // remains the dialog's page number. With the captions A, empty, C the entries open pages 0
        // and 2.
        const QStringList pages = PageMenuCaptions(Dialogs->CurrentPageCaptions());
        for (int i = 0; i < pages.size(); ++i)
            if (!pages[i].isEmpty())
                PropertiesMenu->addAction(pages[i], &W, [this, i] { Dialogs->EditCurrentField(i); })->setData(i);
    });

    // The sheet menu: the sheet and label commands and the paste-picture command.
    SheetMenu = new QMenu(&W);
    SheetMenu->setObjectName(QStringLiteral("PMBlatt"));
    SheetMenu->addActions({Commands->Sheet, W.FActions->LabelCommand});
    SheetMenu->addSeparator();
    SheetMenu->addAction(Commands->PastePicture);
    // A paste from the sheet menu starts where the menu was asked for.
    QObject::connect(SheetMenu, &QMenu::aboutToShow, &Context, [this] { Commands->PasteAtDownPoint = true; });
    // A menu hides before the chosen action is triggered. Clearing the flag at once would make the
    // paste forget the click point, so the reset waits for the next turn of the event loop.
    QObject::connect(SheetMenu, &QMenu::aboutToHide, &Context,
                     [this] { QTimer::singleShot(0, &Context, [this] { Commands->PasteAtDownPoint = false; }); });

    TPreview* view = W.FLayout->PageView();
    // With this policy the view emits a signal instead of handling the request itself, and
    // ShowContextMenu chooses between the two menus.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, &Context,
                     [this](const QPoint& pos) { ShowContextMenu(pos); });
}

// Fits the field menu to the current field just before it opens. An alignment of 1 shows the three
// alignment entries with the second ticked; a negative value hides them together with their
// separator. Without a current field, the picture entry is hidden and the properties submenu is
// disabled.
void TFrmMain::TEditing::UpdateFieldMenu()
{
    const TFeldBasis* current = W.FDocument->Selection().Current();
    const int alignment = TMainCommands::TextAlignmentOf(current);
    for (int i = 0; i < 3; ++i) {
        TextAlign[std::size_t(i)]->setVisible(alignment >= 0);
        TextAlign[std::size_t(i)]->setChecked(alignment == i);
    }
    TextAlignSeparator->setVisible(alignment >= 0);
    PictureProperties->setVisible(dynamic_cast<const TFeldBild*>(current) != nullptr);
    // A submenu is disabled through the action that represents it in its parent menu. Groups are
    // excluded here as well as an empty selection.
    PropertiesMenu->menuAction()->setEnabled(current && current->GetType() != ftGruppe);
}

void TFrmMain::TEditing::ShowContextMenu(const QPoint& pos)
{
    // No context menu while a text is edited on the page.
    if (W.FState->TextPathEditing() || W.FState->TextRectEditing() || W.FState->SheetView())
        return;
    // A widget still holding the mouse grab lets go before the popup opens, so that the following
    // clicks reach the menu.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // FieldMenuAttached was set by the mouse editor through OnContextMenu. The current field is
    // asked for again because the selection may be empty by now; in that case the sheet menu
    // appears. popup returns at once, so nothing after it may count on a choice having been made.
    QMenu* menu = FieldMenuAttached && W.FDocument->Selection().Current() ? FieldMenu : SheetMenu;
    menu->popup(W.FLayout->PageView()->mapToGlobal(pos));
}

// --- tool bars and the field tools ----------------------------------------------------------------------

void TFrmMain::TEditing::BuildToolBars()
{
    // Fills in a drawn icon only where the action has none, so an icon set elsewhere wins. The
    // new-field actions further down are treated differently: they get their icon in any case,
    // chosen by the field kind stored in their data.
    const auto glyph = [](QAction* action, TCommandGlyph g) {
        if (action->icon().isNull())
            action->setIcon(CommandGlyph(g));
    };
    glyph(W.FAcNew, TCommandGlyph::New);
    glyph(W.FAcOpen, TCommandGlyph::Open);
    glyph(W.FActions->Save, TCommandGlyph::Save);
    glyph(W.FActions->Print, TCommandGlyph::Print);
    glyph(W.FActions->Undo, TCommandGlyph::Undo);
    glyph(Commands->Cut, TCommandGlyph::Cut);
    glyph(Commands->Copy, TCommandGlyph::Copy);
    glyph(Commands->Paste, TCommandGlyph::Paste);
    glyph(Commands->Delete, TCommandGlyph::Delete);
    glyph(Commands->Duplicate, TCommandGlyph::Duplicate);
    glyph(Commands->Clone, TCommandGlyph::Clone);
    glyph(Commands->Grouped, TCommandGlyph::Group);
    glyph(Commands->PastePicture, TCommandGlyph::PastePicture);
    glyph(Commands->Sheet, TCommandGlyph::Sheet);
    glyph(W.FActions->LabelCommand, TCommandGlyph::Label);
    glyph(W.FActions->SelectMode, TCommandGlyph::SelectMode);
    glyph(W.FActions->Properties, TCommandGlyph::Properties);
    glyph(W.FActions->MoveToLabel1, TCommandGlyph::ToLabel1);
    glyph(W.FActions->MoveToLabel2, TCommandGlyph::ToLabel2);
    glyph(W.FActions->TextPath, TCommandGlyph::TextPath);
    glyph(W.FActions->TextRect, TCommandGlyph::TextRect);
    glyph(W.FView->AcAnzeigeFeld, TCommandGlyph::CurrentField);
    for (QAction* action : W.FActions->NewField)
        action->setIcon(FieldKindGlyph(action->data().toInt()));

    // The main bar starts with the file buttons of the file commands.
    MainBar = W.FileParts().ToolBar;
    MainBar->addSeparator();
    MainBar->addActions({W.FActions->Undo, Commands->Cut, Commands->Copy, Commands->Paste, Commands->Delete,
                         Commands->Duplicate, Commands->Clone, Commands->Grouped, Commands->PastePicture});
    MainBar->addSeparator();
    MainBar->addActions({Commands->Sheet, W.FActions->LabelCommand});
    MainBar->addSeparator();
    MainBar->addActions({W.FView->AcAnzeigeVorschau, W.FView->AcAnzeigeEntwurf, W.FView->AcAnzeigeFeld});
    MainBar->addSeparator();
    MainBar->addActions({W.FActions->TextPath, W.FActions->TextRect});
    // The print button's drop-down (printing on another printer) is the file commands' one.
    PrintMenu = W.FileParts().PrinterMenu;

    // Starts a second row, in which the alignment and position bars stand side by side below the
    // main bar.
    W.addToolBarBreak();
    GroupBar = W.addToolBar(QStringLiteral("Ausrichten / Größe: "));
    GroupBar->setObjectName(QStringLiteral("TBGruppe"));
    GroupBar->addWidget(new QLabel(QStringLiteral("Ausrichten / Größe: "), GroupBar));
    for (QAction* action : Commands->Group)
        GroupBar->addAction(action);
    PositionBar = W.addToolBar(QStringLiteral("Position: "));
    PositionBar->setObjectName(QStringLiteral("TBPosition"));
    PositionBar->addWidget(new QLabel(QStringLiteral("Position: "), PositionBar));
    for (QAction* action : Commands->Position)
        PositionBar->addAction(action);
    PositionBar->addActions({W.FActions->MoveToLabel1, W.FActions->MoveToLabel2});
}

void TFrmMain::TEditing::BuildFieldPanel()
{
    // The field tools with the selection display below them, on the left of the layout window.
    FieldDock = new QDockWidget(QStringLiteral("Felder"), &W);
    FieldDock->setObjectName(QStringLiteral("PnFelder"));
    // Without dock features the panel can be neither closed, moved nor floated, and the empty
    // widget set as title bar on the next line removes the caption.
    FieldDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    FieldDock->setTitleBarWidget(new QWidget(FieldDock));
    auto* panel = new QWidget(FieldDock);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);

    auto* tools = new QGroupBox(QStringLiteral("Felder: "), panel);
    tools->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(tools);
    grid->setSpacing(1);
    // Buttons fill a grid four wide, row by row. The 2 commands, 10 main kinds and the drop-down
    // button make 13, so the last one has cell 12 and lands in row 3, column 0.
    int cell = 0;
    const auto place = [&](QToolButton* button) {
        button->setAutoRaise(true);
        button->setIconSize(QSize(20, 20));
        grid->addWidget(button, cell / 4, cell % 4);
        ++cell;
    };
    for (QAction* action : {W.FActions->SelectMode, W.FActions->Properties}) {
        auto* button = new QToolButton(tools);
        button->setDefaultAction(action);
        place(button);
    }
    for (int type : MainFieldKinds) {
        auto* button = new QToolButton(tools);
        button->setDefaultAction(W.FActions->NewFieldAction(type));
        place(button);
    }
    // The drop-down holds entries of its own for the kinds (the menu bar's entries of the same
    // actions stay visible when one is hidden here).
    MoreMenu = new QMenu(&W);
    MoreMenu->setObjectName(QStringLiteral("PMFelder"));
    for (int type : MoreFieldKinds) {
        QAction* kind = W.FActions->NewFieldAction(type);
        // The entry only forwards to the real action by triggering it. Its enabled state is copied
        // once below and then kept in step by enabledChanged; its visibility stays its own.
        QAction* entry = MoreMenu->addAction(kind->icon(), kind->text(), kind, &QAction::trigger);
        entry->setData(type);
        entry->setEnabled(kind->isEnabled());
        QObject::connect(kind, &QAction::enabledChanged, entry, &QAction::setEnabled);
    }
    MoreFields = new QToolButton(tools);
    MoreFields->setObjectName(QStringLiteral("TBFeldWeitere"));
    // The button begins with the first kind of the list; WireCommands replaces its default action
    // whenever another of these kinds is chosen. With MenuButtonPopup a click on the button
    // triggers that action, and only the arrow opens the menu.
    MoreFields->setDefaultAction(W.FActions->NewFieldAction(MoreFieldKinds[0]));
    MoreFields->setMenu(MoreMenu);
    MoreFields->setPopupMode(QToolButton::MenuButtonPopup);
    place(MoreFields);
    // Each opening hides the kind the button shows already.
    QObject::connect(MoreMenu, &QMenu::aboutToShow, &Context, [this] {
        // The kind is read from the action's data, so entry and button are compared by field type.
        // With ftFlaeche on the button, the menu offers the other four kinds.
        const int shown = MoreFields->defaultAction()->data().toInt();
        for (QAction* entry : MoreMenu->actions())
            entry->setVisible(entry->data().toInt() != shown);
    });
    column->addWidget(tools);

    // The selection display: page 1 the current field, page 2 the several selected fields.
    Selection = new QStackedWidget(panel);
    Selection->setObjectName(QStringLiteral("NBAuswahl"));
    auto* single = new QGroupBox(QStringLiteral("Aktuelles Feld: "), Selection);
    auto* form = new QFormLayout(single);
    TypeName = ValueLabel("TxtArt", single);
    AreaName = ValueLabel("TxtBereich", single);
    Position = ValueLabel("TxtPosition", single);
    Size = ValueLabel("TxtGroesse", single);
    // The values are kept in members for UpdateSelectionPanel, and the captions are collected
    // separately because they are what it greys out when the display is disabled.
    const std::pair<const char16_t*, QLabel*> rows[] = {
        {u"Art: ", TypeName}, {u"auf: ", AreaName}, {u"Position: ", Position}, {u"Größe: ", Size}};
    for (const auto& [caption, value] : rows) {
        auto* label = new QLabel(QString::fromUtf16(caption), single);
        SelectionCaptions.push_back(label);
        form->addRow(label, value);
    }
    // The order in which the two pages are added fixes their index: the single field is 0, the
    // list is 1. UpdateSelectionPanel relies on this.
    Selection->addWidget(single);
    SelectionGroup = new QGroupBox(Selection);
    SelectionGroup->setObjectName(QStringLiteral("GBAuswahl"));
    auto* several = new QVBoxLayout(SelectionGroup);
    SelectionList = new QListWidget(SelectionGroup);
    SelectionList->setObjectName(QStringLiteral("LBAuswahl"));
    SelectionList->setSelectionMode(QAbstractItemView::NoSelection);
    several->addWidget(SelectionList);
    Selection->addWidget(SelectionGroup);
    Selection->setMaximumHeight(170);
    column->addWidget(Selection);
    column->addStretch(1);

    FieldDock->setWidget(panel);
    W.addDockWidget(Qt::LeftDockWidgetArea, FieldDock);
}

// Shows what SelectionDisplayOf derives from the document. It is called from the commands, the
// mouse editor and the state, and does nothing until the panel exists.
void TFrmMain::TEditing::UpdateSelectionPanel()
{
    if (!Selection)
        return;
    const TSelectionDisplay display = SelectionDisplayOf(*W.FDocument);
    // The display counts its pages from 1 and the stack from 0, so page 2, the list of several
    // fields, becomes index 1. The list is cleared and refilled as a whole, and the labels of the
    // hidden page keep their old texts until it is shown again.
    Selection->setCurrentIndex(display.Page - 1);
    if (display.Page == 2) {
        SelectionGroup->setTitle(display.GroupCaption);
        SelectionList->clear();
        SelectionList->addItems(display.List);
        return;
    }
    TypeName->setText(display.TypeName);
    AreaName->setText(display.AreaName);
    Position->setText(display.Position);
    Size->setText(display.Size);
    for (QLabel* label : SelectionCaptions)
        label->setEnabled(display.Enabled);
}

void TFrmMain::TEditing::BuildInspector()
{
    // The inspector works on the document's own field list, which is why the deleter removes it
    // explicitly before the document goes.
    Inspector = new TFrmFeldInspektor(&W.FDocument->Felder(), &W);
    Inspector->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                           | QDockWidget::DockWidgetClosable);
    W.addDockWidget(Qt::LeftDockWidgetArea, Inspector);
    // Both docks must already be in the window for the split; the inspector then takes the space
    // below the field tools.
    W.splitDockWidget(FieldDock, Inspector, Qt::Vertical);
    Inspector->OnSelectField = [this](TFeldBasis* field, bool exclusive, bool showMarks) {
        Mouse->SelectFromTree(field, exclusive, showMarks);
    };
    Inspector->OnProperties = [this] { Dialogs->EditCurrentField(-1); };
    // A selection asked for by the state replaces the present one and shows its marks, whereas a
    // click in the tree passes on its own two choices.
    W.FState->SelectFromTree = [this](TFeldBasis* field) { Mouse->SelectFromTree(field, true, true); };
    // Done last, once the inspector and its callbacks are in place, so that the fields already in
    // the document appear in the tree.
    W.FDocument->Felder().RebuildTree();
}

void TFrmMain::TEditing::BuildStatus()
{
    // The pointer position on the page in millimetres.
    PosX = new QLabel(&W);
    PosX->setObjectName(QStringLiteral("TxtPosX"));
    PosY = new QLabel(&W);
    PosY->setObjectName(QStringLiteral("TxtPosY"));
    for (QLabel* label : {PosX, PosY}) {
        // A minimum width and right alignment keep the status line steady while the figures change
        // with the pointer.
        label->setMinimumWidth(56);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The indexes 0 to 3 put the caption and value pairs ahead of the permanent widgets already in
    // the status line.
    W.statusBar()->insertPermanentWidget(0, new QLabel(QStringLiteral("X:"), &W));
    W.statusBar()->insertPermanentWidget(1, PosX);
    W.statusBar()->insertPermanentWidget(2, new QLabel(QStringLiteral("Y:"), &W));
    W.statusBar()->insertPermanentWidget(3, PosY);
}

// While a text is edited on the page, the window takes no other commands: the menus, the tool
// bars but the two text editing commands (which end the mode), the field tools and the inspector.
void TFrmMain::TEditing::LockList()
{
    // Disabling a menu's own action closes the whole menu to the user, so its entries need not be
    // listed one by one.
    for (QMenu* menu : Menus)
        W.FState->TextEditLockActions.push_back(menu->menuAction());
    // The three view actions stay usable along with the two text editing commands. Anything else
    // on the main bar is locked by default, including a button added to it before this runs; an
    // action that must work during text editing has to be entered here.
    const std::vector<QAction*> free{W.FActions->TextPath, W.FActions->TextRect, W.FView->AcAnzeigeVorschau,
                                     W.FView->AcAnzeigeEntwurf, W.FView->AcAnzeigeFeld};
    for (QAction* action : MainBar->actions())
        if (!action->isSeparator() && std::find(free.begin(), free.end(), action) == free.end())
            W.FState->TextEditLockActions.push_back(action);
    for (QWidget* widget : {static_cast<QWidget*>(GroupBar), static_cast<QWidget*>(PositionBar),
                            static_cast<QWidget*>(FieldDock), static_cast<QWidget*>(Inspector.data())})
        W.FState->TextEditLockWidgets.push_back(widget);
    W.FState->ToolBars = {PositionBar, MainBar};
}

// --- what the commands borrow ---------------------------------------------------------------------------

int TFrmMain::TEditing::Ask(const QString& title, const QStringList& lines, const QStringList& buttons,
                            int defaultButton)
{
    // The answer is the index into buttons, not a place on the screen, since the message box may
    // arrange its buttons by platform. No buttons give -1, and an unattended run gives the default
    // without opening a box.
    if (buttons.isEmpty())
        return -1;
    if (W.FUnattended)
        return defaultButton;
    QMessageBox box(QMessageBox::Question, title, lines.join(QLatin1Char('\n')), QMessageBox::NoButton, &W);
    std::vector<QPushButton*> made;
    for (int i = 0; i < buttons.size(); ++i) {
        // The first button accepts, the last rejects and those between are plain actions, so three
        // buttons get accept, action and reject. A single button is both first and last; the first
        // test wins and makes it the accepting one.
        const bool last = i == buttons.size() - 1;
        made.push_back(box.addButton(buttons[i],
                                     i == 0     ? QMessageBox::AcceptRole
                                         : last ? QMessageBox::RejectRole
                                                : QMessageBox::ActionRole));
    }
    if (defaultButton >= 0 && defaultButton < int(made.size()))
        box.setDefaultButton(made[std::size_t(defaultButton)]);
    // Escape or closing the box counts as the last button, so callers should put the harmless
    // answer there. The fallback after exec gives the same index if no button is reported.
    box.setEscapeButton(made.back());
    box.exec();
    const auto it = std::find(made.begin(), made.end(), box.clickedButton());
    return it == made.end() ? int(made.size()) - 1 : int(it - made.begin());
}

void TFrmMain::TEditing::Notice(const QString& title, const QStringList& lines)
{
    // An unattended run has nobody to close the box, and waiting for it would stop the run.
    if (W.FUnattended)
        return;
    QMessageBox box(QMessageBox::Information, title, lines.join(QLatin1Char('\n')), QMessageBox::NoButton, &W);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool TFrmMain::TEditing::SheetDialog()
{
    // A dialog that applied nothing ends here, leaving the printer choice and the printer menu
    // untouched.
    if (!W.CommandSheet())
        return false;
    // The sheet's printer and orientation, and the printers offered besides it.
    W.FFileUi->SelectSheetPrinter(W.FDocument->Sheet());
    W.RebuildPrinterMenu();
    return true;
}

void TFrmMain::TEditing::WireCommands()
{
    // The commands know neither the window nor its dialogs; they reach them through the callbacks
    // set here. The lambdas look up the window's parts when called, not now.
    TMainCommands& c = *Commands;
    c.OnRepaint = [this] { W.FLayout->InvalidatePage(); };
    c.OnSelectionDisplay = [this] { UpdateSelectionPanel(); };
    c.OnNotice = [this](const QString& title, const QStringList& lines) { Notice(title, lines); };
    c.Ask = [this](const QString& title, const QStringList& lines, const QStringList& buttons) {
        // The commands pass no default of their own, so the first button is preselected and is
        // also the answer in an unattended run. The mouse editor's questions, wired in WireMouse,
        // name their default themselves.
        return Ask(title, lines, buttons, 0);
    };
    c.SheetDialog = [this] { return SheetDialog(); };
    // Without a current area or a registered hook the result is false, the same as for a dialog
    // that applied nothing.
    c.LabelDialog = [this] {
        TLayoutBereich* area = W.FState->CurrentArea();
        return area && LabelDialogHook && LabelDialogHook(*area, &W);
    };
    c.GraphicFontsExist = [] { return GraphicFontsExist(); };
    c.ManageGraphicFonts = [this] {
        if (GraphicFontsDialogHook)
            GraphicFontsDialogHook(&W);
    };
    c.OnStatus = [this](const QString& text) { W.statusBar()->showMessage(text); };
    c.LayoutPath = [this] { return W.FFile->DocumentPath(); };
    c.SetLayoutPath = [this](const QString& path) {
        // The path is set first, as the caption is refreshed only afterwards.
        W.FFile->SetDocumentPath(path);
        W.FState->UpdateCaption();
    };
    // Printing from the drop-down runs the print command on the chosen printer.
    c.PrintLayout = [this] { W.FActions->Print->trigger(); };
    // An exception from the printer system is turned into an empty list here, so the commands see
    // no printers instead of an error.
    c.Printers = [] {
        try {
            return Printer().GetPrinters();
        } catch (const std::exception&) {
            return QStringList();
        }
    };
    // A failed query gives -1, which SetPrinterIndex below ignores. A caller can therefore read
    // the index, switch printers and hand the old value back without checking it.
    c.PrinterIndex = [] {
        try {
            return Printer().GetPrinterIndex();
        } catch (const std::exception&) {
            return -1;
        }
    };
    c.SetPrinterIndex = [](int index) {
        try {
            if (index >= 0)
                Printer().SetPrinterIndex(index);
        } catch (const std::exception&) {
            // The printer went away: the current one stays.
        }
    };
    // An exception while the orientation is set ends here and does not reach the command that
    // asked for it.
    c.ApplyOrientation = [this] {
        try {
            if (HasCurrentPrinter())
                Printer().SetOrientation(W.FDocument->Sheet().PrintLandscape());
        } catch (const std::exception&) {
        }
    };
    // The last press on the page, as the mouse editor remembers it; this is the click point a
    // paste from the sheet menu starts from.
    c.DownPoint = [this] { return Mouse->LastDownPoint(); };
    c.PlacePictures = [this](const QImage& bitmap, const QStringList& files, const QPoint& start) {
        return Mouse->PastePictures(bitmap, files, start);
    };
    c.OnTextEditor = [this](bool textPath, bool show) {
        // The greyed page is made anew for the mode.
        W.FGreyPage = QImage();
        if (show) {
            StartTextTool(textPath);
            return;
        }
        // The action was unticked: the window ends as with "Übernehmen".
        if (TextToolField && TextEditToolHooks().Accept)
            TextEditToolHooks().Accept();
        // Runs whether or not an Accept hook was there to be called, so the mode ends in both
        // cases.
        FinishTextTool(true);
    };
    // "&Eigenschaften": selection mode, then the dialog of the current field on its last page.
    QObject::connect(W.FActions->Properties, &QAction::triggered, &Context, [this] {
        // Without a current field nothing happens, and an armed field kind stays armed too.
        if (!W.FDocument->Selection().Current())
            return;
        W.FState->DisarmFieldType();
        Dialogs->EditCurrentField(-1);
    });
    // The less used kinds put themselves on their drop-down button when chosen.
    for (int type : MoreFieldKinds)
        if (QAction* action = W.FActions->NewFieldAction(type))
            QObject::connect(action, &QAction::triggered, &Context,
                             [this, action] { MoreFields->setDefaultAction(action); });
    // A new tab shows other fields: the commands follow.
    QObject::connect(W.FTabs, &QTabBar::currentChanged, &Context, [this] { Commands->UpdateEditActions(); });
    // The handler already installed is copied before it is replaced and is called first, so the
    // edit actions are updated after its work. Dropping the copy would silently cut off that
    // earlier handler.
    const auto opened = W.FFile->OnOpenFinished;
    W.FFile->OnOpenFinished = [this, opened](bool read) {
        if (opened)
            opened(read);
        Commands->UpdateEditActions();
    };
}

void TFrmMain::TEditing::WireMouse()
{
    // Connects the mouse editor to the window in the same manner as WireCommands does for the
    // commands. What happens on the page is decided in the editor; the labels, menus, zoom and
    // status display are reached only through these callbacks.
    TMouseEditor& m = *Mouse;
    m.OnCommandStates = [this] { Commands->UpdateEditActions(); };
    m.OnSelectionDisplay = [this] { UpdateSelectionPanel(); };
    m.OnPosition = [this](const QString& x, const QString& y) {
        PosX->setText(x);
        PosY->setText(y);
    };
    // Only a floating inspector can lie over the page, so a docked one never counts. The frame
    // geometry includes the title bar and is in screen coordinates like the cursor position, so
    // the two can be compared directly.
    m.InspectorUnderPointer = [this] {
        return Inspector && Inspector->isFloating() && Inspector->isVisible()
            && Inspector->frameGeometry().contains(QCursor::pos());
    };
    // Only notes which menu fits the place; ShowContextMenu reads the note when the request for
    // the menu arrives.
    m.OnContextMenu = [this](bool fieldMenu) { FieldMenuAttached = fieldMenu; };
    m.OnWheelZoom = [this](bool down) {
        // The zoom bar moves by its page of 50.
        W.FZoom->SetZoom(W.FZoom->Zoom() + (down ? -50 : 50));
    };
    m.OnNoSheetClick = [this] { Commands->Sheet->trigger(); };
    m.OnPlaced = [this] { W.FLayout->InvalidatePage(); };
    m.OnDeleteKey = [this] {
        // The key obeys the same enabled state as the menu entry, so it deletes nothing while the
        // command is disabled.
        if (Commands->Delete->isEnabled())
            Commands->Delete->trigger();
    };
    m.Ask = [this](const QString& title, const QStringList& lines, const QStringList& buttons, int defaultButton) {
        return Ask(title, lines, buttons, defaultButton);
    };
    // Only picture and graphic fields take a file; for other kinds the call does nothing. A
    // further kind that loads files needs a branch here and one in HoldsContent below.
    m.LoadFile = [](TFeldBasis& field, const QString& file) {
        if (auto* picture = dynamic_cast<TFeldBild*>(&field))
            picture->LoadPicture(file);
        else if (auto* graphic = dynamic_cast<TFeldGrafik*>(&field))
            graphic->SetFileName(file);
    };
    m.HoldsContent = [](const TFeldBasis& field) {
        if (const auto* picture = dynamic_cast<const TFeldBild*>(&field))
            return picture->HasPicture();
        if (const auto* graphic = dynamic_cast<const TFeldGrafik*>(&field))
            return graphic->HasData();
        return false;
    };
    m.OnStatus = [this](const QString& text, int steps) { W.FFileUi->ShowStatus(text, steps); };
    m.OnStatusStep = [this] { W.FFileUi->StepStatus(); };
    m.OnStatusEnd = [this] { W.FFileUi->HideStatus(); };
    m.OnTextEditDown = [this](const QPoint& point) { TextEditDown(point); };
    m.OnTextEditMove = [this](const QPoint& point, bool leftDown) { TextEditMove(point, leftDown); };
    W.FLayout->SetAcceptFiles(true);
    // A zoom shows another part of the page: the greyed page of the text editing modes is made
    // anew (a scroll drops it through the painting's own handlers).
    OldApplyZoom = W.FZoom->ApplyZoom;
    W.FZoom->ApplyZoom = [this](int zoom) {
        W.FGreyPage = QImage();
        if (OldApplyZoom)
            OldApplyZoom(zoom);
    };
}

void TFrmMain::TEditing::WireDialogs()
{
    // Passes the outcome of the property dialogs on to the window: an accepted dialog updates undo
    // and the label actions, a deleted field the edit actions.
    TFieldDialogDispatch& d = *Dialogs;
    d.OnDefaultCursor = [this] { W.FState->SetCursor(TMainCursor::Default); };
    d.OnAccepted = [this] { W.FState->UpdateUndoAndLabelActions(); };
    d.OnFieldDeleted = [this] { Commands->UpdateEditActions(); };
    d.OnRepaint = [this] { W.FLayout->InvalidatePage(); };
    // FDataCommands is looked up when a text field's dialog has finished, not while wiring, so the
    // data sources may be built after this but must exist by then.
    d.OnTextFieldDone = [this] { W.FDataCommands->UpdateSerialPrintActions(); };
}
