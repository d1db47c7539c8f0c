#pragma once
// TMainCommands, the editing commands of the main window as one unit over the window's actions
// and state (editor/view/MainState.h) and the document: clipboard and edit buffer, clone, arrange,
// position, group alignment, grouping, moving a field to the other label, the undo command with
// its hint, the enabling of all of them, the selection display, the main menus, the printer
// drop-down of the print button and the move of the data root. The main window owns one, puts
// its menus into the menu bar and calls UpdateEditActions after every command, selection change
// and tab change; nothing is recomputed on idle.
//
// Enabling ("field": a current field and not the sheet view; "several": two or more selected
// fields and not the sheet view): the edit commands, arrange, position and "zum Etikett" need a
// field; the twelve group commands need several; properties need a field that is no group;
// "Gruppiert" needs several or a current group and is ticked for a current group alone; paste
// needs a filled edit buffer. Arranging marks the document modified (a change of the z-order
// must not be lost on close) but pushes no snapshot.
//
// The printer drop-down lists "Drucken auf <name>" for every printer but the current one; such
// an entry prints on that printer and always selects the previous printer again, also when the
// print fails. Moving the data root compares canonical paths exactly.
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QImage;
class QPoint;
class TFeldBasis;
class QMenu;
class QWidget;
class TLayoutDokument;
class TLayoutWindow;
class TMainActions;
class TMainState;

// What the selection display shows (the panel below the field tools).
struct TSelectionDisplay {
    int Page = 1;         // 1: the current field; 2: several fields
    QString GroupCaption; // page 2: "<n> Felder ausgewählt:"
    QStringList List;     // page 2: the selection statistics
    bool Enabled = false; // page 1: the four values and their labels
    QString TypeName, AreaName, Position, Size;
};
TSelectionDisplay SelectionDisplayOf(const TLayoutDokument& document);

// Moves the four folders of the data root into a new root. Answers false (moving nothing) when
// both name the same folder; otherwise moves "Layouts", "Daten", "Bilder" and "Grafik", removes
// the old root when it became empty and sets the new root. The status is told each stage.
bool MoveDataRoot(const QString& oldRoot, const QString& newRoot, const std::function<void(const QString&)>& status);

class TMainCommands : public QObject {
public:
    TMainCommands(TLayoutDokument& document, TMainState& state, TMainActions& actions, TLayoutWindow& window,
                  QObject* parent = nullptr);

    // --- actions (the state's own ones are in TMainActions) --------------------------------------
    QAction* Cut;
    QAction* Copy;
    QAction* Paste;
    QAction* Delete;
    QAction* Duplicate;
    QAction* Clone;
    QAction* ClipCopy;
    QAction* ClipPaste;
    QAction* PastePicture;
    std::array<QAction*, 4> Arrange;  // to front, to back, one forward, one back
    std::array<QAction*, 8> Position; // left, h-centre, right, auto width, top, v-centre, bottom, auto height
    std::array<QAction*, 12> Group;   // the table order of the group commands
    QAction* Grouped;
    QAction* Sheet; // "&Etikettenblatt"

    // Menus "&Bearbeiten", "&Felder", "&Position" and "&Gruppe" with their entries.
    QMenu* EditMenu(QWidget* parent);
    QMenu* FieldsMenu(QWidget* parent);
    QMenu* PositionMenu(QWidget* parent);
    QMenu* GroupMenu(QWidget* parent);
    // "&Etiketten": the sheet and the label command.
    QMenu* LabelsMenu(QWidget* parent);

    void UpdateEditActions();
    // "Rückgängig: <newest action>", or the caption alone for an empty stack.
    QString UndoHint() const;
    // Shift held at the moment of a position command aligns the text too.
    bool ShiftHeld = false;

    // --- commands -----------------------------------------------------------------------------------
    void DoUndo();
    void DoArrange(int which);
    void DoPosition(int which);
    void DoGroupCommand(int which);
    void DoGroupToggle();
    void DoMoveToLabel(int label);
    void DoClone();
    // Arms a new-field type; the graphic text needs at least one graphic font, else the
    // question of the missing fonts is asked (its second button opens their management).
    void DoArm(int type);
    // The sheet ("Änderungen Blatt") and label ("Änderungen <area>") commands: the snapshot is
    // pushed before the dialog and dropped again when it is cancelled.
    void DoSheet();
    void DoLabel();
    // The clipboard changed: the paste-picture command follows pictures and picture files, the
    // field paste command the field formats.
    void ClipboardChanged();
    // The text path or text rectangle action was toggled: the mode is on while the action is
    // ticked and enabled; the editor window of the mode is shown or hidden through OnTextEditor.
    void DoTextEditing(bool textPath);
    // "&Standard-Verzeichnis verschieben ...": the chosen folder (from the folder dialog) becomes
    // the data root with the four folders moved there; the same folder is reported and moves
    // nothing. The layout's path follows when it lay in the old layouts folder (LayoutPath).
    void DoMoveDataRoot(const QString& chosen);
    std::function<QString()> LayoutPath;
    std::function<void(const QString&)> SetLayoutPath;
    std::function<void(const QString&)> OnStatus;

    // "Bild aus Zwischenablage einfügen": the clipboard's bitmap or picture files become picture
    // fields (PlacePictures), starting at the pointer-down point of the last click when the
    // command came from the sheet menu (PasteAtDownPoint), else at the top left margin of the
    // current area.
    void DoPastePicture();
    bool PasteAtDownPoint = false;
    std::function<QPoint()> DownPoint;
    std::function<bool(const QImage& bitmap, const QStringList& files, const QPoint& start)> PlacePictures;
    // A text alignment entry of the field menu (0 left, 1 centre, 2 right) on the current text
    // field: "<type> - Text-Ausrichtung".
    void DoTextAlignment(int code);
    // The horizontal alignment code of a text field (0, 1, 2); -1 for any other field.
    static int TextAlignmentOf(const TFeldBasis* field);
    // Sets it (a text field only) and drops the field's text cache.
    static void SetTextAlignment(TFeldBasis& field, int code);

    // --- printer drop-down ----------------------------------------------------------------------------
    // "Drucken auf <name>" for each printer but the current one, with the printer's index.
    QStringList PrinterEntries(QList<int>* indexes = nullptr) const;
    // Prints on the printer of that index and selects the previous one again in every case.
    void PrintOn(int index);

    // --- what the main window lends -------------------------------------------------------------
    std::function<void()> OnRepaint;
    std::function<void()> OnSelectionDisplay;
    std::function<void(const QString& title, const QStringList& lines)> OnNotice;
    std::function<void()> PrintLayout;
    std::function<QStringList()> Printers;
    std::function<int()> PrinterIndex;
    std::function<void(int)> SetPrinterIndex;
    std::function<void()> ApplyOrientation;
    // The sheet dialog and the area dialog (true on OK); whether graphic fonts exist; the
    // management of graphic fonts; the question of the missing fonts (answers the button index).
    std::function<bool()> SheetDialog;
    std::function<bool()> LabelDialog;
    std::function<bool()> GraphicFontsExist;
    std::function<void()> ManageGraphicFonts;
    std::function<int(const QString& title, const QStringList& lines, const QStringList& buttons)> Ask;
    // (text path or rectangle, show): the editor window of a text editing mode.
    std::function<void(bool textPath, bool show)> OnTextEditor;

private:
    QAction* Make(const QString& caption, const QKeySequence& key, void (TMainCommands::*slot)());
    void Changed();

    TLayoutDokument& FDocument;
    TMainState& FState;
    TMainActions& FActions;
    TLayoutWindow& FWindow;
};
