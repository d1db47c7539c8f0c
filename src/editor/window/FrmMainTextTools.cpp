// The main window's keys, the text editing modes on the page (the tool windows of the text path
// and the text rectangle, the mouse on the page while they are shown) and the data commands of
// "&Extras" (moving the data folder, the data backup).
#include "editor/window/FrmMainEditing.h"

#include "base/Cursors.h"
#include "base/DataFolders.h"
#include "base/Datensicherung.h"
#include "base/DlgDatensicherung.h"
#include "controls/DlgSelectDirectory.h"
#include "document/FeldBasis.h"
#include "editor/editing/TextEditTools.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"

#include <QCursor>
#include <QKeyEvent>
#include <QStatusBar>

#include <utility>

void TFrmMain::TEditing::Keys(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    const TShiftState shift = ShiftOf(key->modifiers());
    if (event->type() == QEvent::KeyPress)
        Mouse->KeyDown(key->key(), shift);
    else if (!key->isAutoRepeat())
        Mouse->KeyUp(key->key(), shift);
}

void TFrmMain::TEditing::StartTextTool(bool textPath)
{
    TFeldBasis* field = W.FDocument->Selection().Current();
    if (!field)
        return;
    // One undo step for the whole edit, named as the action: "Verwerfen" drops it again.
    W.FDocument->PushUndo((textPath ? W.FActions->TextPath : W.FActions->TextRect)->text());
    TextToolField = field;
    W.FState->UpdateUndoAndLabelActions();
    TTextEditToolHost host;
    host.Owner = &W;
    host.Repaint = [this] { W.FLayout->InvalidatePage(); };
    // (-1, -1): the cursor is looked up again at the last point.
    host.ModeChanged = [this] { Mouse->MouseMove(0, -1, -1); };
    host.Finished = [this](bool accepted) { FinishTextTool(accepted); };
    if (TextEditToolHooks().Show)
        TextEditToolHooks().Show(textPath, *field, host);
}

void TFrmMain::TEditing::FinishTextTool(bool accepted)
{
    if (TFeldBasis* field = std::exchange(TextToolField, nullptr)) {
        if (accepted)
            W.FDocument->SetModified();
        else
            W.FDocument->DropLastUndo();
        field->ResetTextCache();
    }
    TextCursor = 0;
    W.FState->EndTextEditing();
    W.FGreyPage = QImage();
    // The locked commands get their own enabling back.
    W.FState->UpdateFileActions();
    W.FState->UpdateUndoAndLabelActions();
    W.FLayout->PageView()->setCursor(Qt::ArrowCursor);
    W.FLayout->InvalidatePage();
}

void TFrmMain::TEditing::TextEditDown(const QPoint& point)
{
    TFeldBasis* field = W.FDocument->Selection().Current();
    if (!field)
        return;
    const TPoint p{point.x(), point.y()};
    if (!W.FState->TextPathEditing()) {
        field->TextRectMouseDown(p);
        return;
    }
    bool add = false, remove = false;
    if (TextEditToolHooks().PathModes)
        TextEditToolHooks().PathModes(add, remove);
    // A press that adds or deletes a point ends the window's mode; then the cursor of the point.
    if (field->TextPathMouseDown(p, add, remove) && TextEditToolHooks().PathPressed)
        TextEditToolHooks().PathPressed();
    TextEditMove(point, false);
}

void TFrmMain::TEditing::TextEditMove(const QPoint& point, bool leftDown)
{
    TFeldBasis* field = W.FDocument->Selection().Current();
    if (!field)
        return;
    const TPoint p{point.x(), point.y()};
    const bool path = W.FState->TextPathEditing();
    if (leftDown) {
        path ? field->TextPathMouseMove(p) : field->TextRectMouseMove(p);
        W.FLayout->InvalidatePage();
        return;
    }
    if (path) {
        // The control point cursors 202 to 205 of the program's table; 0 the arrow.
        bool add = false, remove = false;
        if (TextEditToolHooks().PathModes)
            TextEditToolHooks().PathModes(add, remove);
        TextCursor = field->TextPathHitTest(p, add, remove);
        W.FLayout->PageView()->setCursor(TextCursor > 0 ? ScreenCursor(TextCursor) : QCursor(Qt::ArrowCursor));
        return;
    }
    // The shape's edges name their Qt cursor.
    TextCursor = field->TextRectHitTest(p);
    W.FLayout->PageView()->setCursor(TextCursor > 0 && TextCursor <= Qt::LastCursor ? Qt::CursorShape(TextCursor)
                                                                                    : Qt::ArrowCursor);
}

int TFrmMain::TextEditCursor() const
{
    return FEditing->TextCursor;
}

void TFrmMain::TEditing::MoveDataRoot()
{
    QString folder;
    const QString prompt =
        QStringLiteral("Standard-Verzeichnis verschieben...\rWählen Sie das neue Standard-Verzeichnis aus:");
    if (!SelectDirectoryDlg(prompt, DataRootFolder, folder, true))
        return;
    Commands->DoMoveDataRoot(folder);
    W.statusBar()->clearMessage();
}

void TFrmMain::TEditing::DataBackup()
{
    // A restore puts the data files below the data root, keeping one folder level of their paths.
    RestoreDataDir = DataRootFolder;
    RestoreDataLevels = 1;
    TDlgDatensicherung::Execute();
}
