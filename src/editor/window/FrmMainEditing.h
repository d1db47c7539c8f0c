#pragma once
// The editing part of the main window (private to editor/window): what TFrmMain::BuildEditing
// puts together once, when the window is made, and keeps until the window goes. It owns the
// editing commands, the property dialog dispatch and the mouse editor, and holds the menus,
// tool bars, field tools, the selection display and the status line values it made.
//
// Contract:
//   - Build makes the parts in this order: commands, dialogs, mouse editor; then the menus, tool
//     bars, field panel, inspector and status values, then wires them to the window.
//   - TFrmMain::TEditingDeleter undoes the wiring before the parts go (the inspector first: it is
//     the field list's tree).
//   - While a text path or text rectangle is edited on the page, TextToolField is the field and
//     TextCursor the cursor number shown; both are cleared when the tool window ends the mode.
// The window's menus and tool bars are built in FrmMainCommands.cpp; the keys, the text editing
// modes and the data commands of "&Extras" in FrmMainTextTools.cpp.
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MainCommands.h"
#include "editor/editing/MouseEditing.h"
#include "editor/window/FeldInspektorFrm.h"
#include "editor/window/FrmMain.h"
#include "platform/vcl/Types.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QDockWidget;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TEditingEvents;
class TFeldBasis;

struct TFrmMain::TEditing {
    explicit TEditing(TFrmMain& window) : W(window) {}

    void Build();
    void BuildMenus();
    void BuildFieldMenu();
    void BuildToolBars();
    void BuildFieldPanel();
    void BuildInspector();
    void BuildStatus();
    void WireCommands();
    void WireMouse();
    void WireDialogs();
    void LockList();

    int Ask(const QString& title, const QStringList& lines, const QStringList& buttons, int defaultButton);
    void Notice(const QString& title, const QStringList& lines);
    void UpdateSelectionPanel();
    void UpdateFieldMenu();
    void ShowContextMenu(const QPoint& pos);
    void Keys(QEvent* event);
    void TextEditDown(const QPoint& point);
    void TextEditMove(const QPoint& point, bool leftDown);
    void StartTextTool(bool textPath);
    void FinishTextTool(bool accepted);
    void MoveDataRoot();
    void DataBackup();
    bool SheetDialog();
    static TShiftState ShiftOf(Qt::KeyboardModifiers modifiers);

    TFrmMain& W;
    std::unique_ptr<TMainCommands> Commands;
    std::unique_ptr<TFieldDialogDispatch> Dialogs;
    std::unique_ptr<TMouseEditor> Mouse;
    QPointer<TFrmFeldInspektor> Inspector;
    // The field whose text path or text rectangle a tool window edits; the cursor number shown.
    TFeldBasis* TextToolField = nullptr;
    int TextCursor = 0;
    QMenu* FieldMenu = nullptr;
    QMenu* SheetMenu = nullptr;
    QMenu* PropertiesMenu = nullptr;
    QMenu* PrintMenu = nullptr;
    QMenu* MoreMenu = nullptr;
    std::array<QAction*, 3> TextAlign{};
    QAction* TextAlignSeparator = nullptr;
    QAction* PictureProperties = nullptr;
    QAction* ManageGraphicFonts = nullptr;
    QAction* PrinterInfo = nullptr;
    std::vector<QMenu*> Menus;
    bool FieldMenuAttached = false;
    QToolBar* MainBar = nullptr;
    QToolBar* GroupBar = nullptr;
    QToolBar* PositionBar = nullptr;
    QDockWidget* FieldDock = nullptr;
    QToolButton* MoreFields = nullptr;
    QStackedWidget* Selection = nullptr;
    QGroupBox* SelectionGroup = nullptr;
    QListWidget* SelectionList = nullptr;
    QLabel* TypeName = nullptr;
    QLabel* AreaName = nullptr;
    QLabel* Position = nullptr;
    QLabel* Size = nullptr;
    std::vector<QLabel*> SelectionCaptions;
    QLabel* PosX = nullptr;
    QLabel* PosY = nullptr;
    TEditingEvents* Events = nullptr;
    std::function<void(int)> OldApplyZoom;
    // The receiver of the connections that call into this: they end with it.
    QObject Context;
};
