#pragma once
// TMouseEditor, how the main window turns pointer, wheel and file drops on its layout window
// into edits of the document: selecting by click, Shift-click and rubber band, cycling through
// stacked fields, moving, resizing and rotating by the handles, placing a new field of the armed
// type, the property dialog on a double click, dropping picture files, the text path and text
// rectangle modes, and the wheel. Positions are sheet units of the layout window.
//
// A drag lives from pointer-down to pointer-up and is carried out by one small mode object
// chosen at pointer-down: the rubber band, the axis-locked move of the current field (Ctrl on
// the body), the move or resize by the handle under the pointer, or the rotation. The window
// state (current area, armed type, hit code, cursor) lives in TMainState, the document state
// (selection, undo, edits) in TLayoutDokument; this class keeps only what belongs to a drag.
//
// Undo. A click on a handle or the body pushes "<type> - Position verändert" or "<type> -
// Größe verändert" at pointer-down; a click that moved nothing drops it again, so a plain click
// leaves the stack as it was. The moves themselves push "Änderung der Position" or "Änderung
// der Größe" once per drag. A drag moves nothing until the pointer travelled more than half a
// millimetre (5 units); Ctrl on the body locks the move to the axis first exceeding 1 mm.
// Placing a field pushes its kind's "Neu..." snapshot, which stays.
//
// The pointer is kept on the printable area during a drag by clamping the positions; the
// window grabs the mouse implicitly while a button is held.
#include "platform/vcl/Types.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFeldBasis;
class TFieldDialogDispatch;
class TLayoutDokument;
class TLayoutWindow;
class TMainState;
class TMouseEditor;

// The undo name of placing a field of the type ("Neues Textfeld" ...); empty for a type that
// cannot be placed.
QString NewFieldUndoName(int type);

// One kind of drag, chosen at pointer-down.
class TDragMode {
public:
    virtual ~TDragMode() = default;
    // The pointer moved to (x, y); dx, dy from the last point. Answers whether the last point
    // follows the pointer.
    virtual bool Step(TMouseEditor& editor, TShiftState shift, int x, int y, int dx, int dy) = 0;
};

class TMouseEditor {
public:
    TMouseEditor(TLayoutDokument& document, TLayoutWindow& window, TMainState& state);
    ~TMouseEditor();
    TMouseEditor(const TMouseEditor&) = delete;
    TMouseEditor& operator=(const TMouseEditor&) = delete;

    // Binds the pointer, double click, drop and leave events of the window to this editor.
    void Attach();

    void MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(Qt::MouseButton button, TShiftState shift, int x, int y);
    void DoubleClick();
    void MouseLeaving();
    // A wheel step on the window (down: towards the user).
    void Wheel(TShiftState shift, bool down);
    // Keys the main window previews: Ctrl pressed over the body shows the axis-lock cursor;
    // released: Del deletes (OnDeleteKey), Ctrl+Tab and Ctrl+Shift+Tab select the next or the
    // previous field, any other key ends a key edit sequence.
    void KeyDown(int key, TShiftState shift);
    void KeyUp(int key, TShiftState shift);
    std::function<void()> OnDeleteKey;
    void AcceptFiles(const QStringList& files, bool& accept) const;
    void DropFiles(const QStringList& files, const QPoint& point);
    // A field chosen outside the window (the inspector, Ctrl+Tab).
    void SelectFromTree(TFeldBasis* field, bool exclusive, bool showMarks);
    // The paste-picture command: the clipboard's bitmap as one picture field, otherwise its
    // picture files one after another, placed from the start point by the row rule of dropped
    // files, each with "Neues Bildfeld (aus Zwischenablage)". False when nothing was placed.
    bool PastePictures(const QImage& bitmap, const QStringList& files, const QPoint& start);

    // --- state of the drag --------------------------------------------------------------------
    bool Opening = false; // a layout is being opened: pointer events are ignored
    bool Moved() const { return FMoved; }
    bool Rotating() const { return FRotating; }
    bool BandActive() const { return FBand; }
    bool HorizontalLock() const { return FHLock; }
    bool VerticalLock() const { return FVLock; }
    bool EditSequence() const { return FEditSequence; }
    QPoint LastPoint() const { return FLast; }
    // The pointer-down point of the last click in an area (the paste-picture command starts there).
    QPoint LastDownPoint() const { return FDown; }

    // --- what the owner lends ------------------------------------------------------------------
    // The property dialog of the current field (none: a double click opens nothing).
    TFieldDialogDispatch* Dialogs = nullptr;
    // The command states, the selection display, the undo and "zum Etikett" states.
    std::function<void()> OnCommandStates;
    std::function<void()> OnSelectionDisplay;
    // The pointer position for the position labels ("%.1f" millimetres), empty on leaving.
    std::function<void(const QString& x, const QString& y)> OnPosition;
    // The floating inspector lies under the global pointer position.
    std::function<bool()> InspectorUnderPointer;
    // The field menu (true) or the sheet menu becomes the window's context menu.
    std::function<void(bool fieldMenu)> OnContextMenu;
    // The zoom bar moves by a page (down: smaller).
    std::function<void(bool down)> OnWheelZoom;
    // A click while the sheet has no label sheet format.
    std::function<void()> OnNoSheetClick;
    // A placed field's inspector node and the end of placing (selection mode).
    std::function<void()> OnPlaced;
    // The text editing modes' pointer handling (path or rectangle editors).
    std::function<void(const QPoint& point)> OnTextEditDown;
    std::function<void(const QPoint& point, bool leftDown)> OnTextEditMove;
    // Asks a question of the drop (title, lines, buttons); answers the index of the button.
    std::function<int(const QString& title, const QStringList& lines, const QStringList& buttons, int defaultButton)>
        Ask;
    // Loads a dropped file into a picture field (type 4) or a graphic field (type 8), and
    // whether such a field already holds one; the picture kinds set them when they start.
    std::function<void(TFeldBasis& field, const QString& file)> LoadFile;
    std::function<bool(const TFeldBasis& field)> HoldsContent;
    // The status window while several fields are placed: its text and number of steps, a step
    // per field, and its end.
    std::function<void(const QString& text, int steps)> OnStatus;
    std::function<void()> OnStatusStep;
    std::function<void()> OnStatusEnd;

    // --- used by the drag modes -------------------------------------------------------------------
    TLayoutDokument& Document() { return FDocument; }
    TMainState& State() { return FState; }
    void SetMoved() { FMoved = true; }
    void SetRotating() { FRotating = true; }
    void StartEditSequence();
    void LockAxis(bool horizontal) { (horizontal ? FHLock : FVLock) = true; }
    bool AxisLocked() const { return FHLock || FVLock; }
    double RotationStart() const { return FRotationStart; }
    TFeldBasis* PressedField() const { return FPressed; }
    void DrawBand(const QPoint& corner);

private:
    bool TextEditing() const;
    QPoint Clamped(int x, int y) const;
    void PressField(Qt::MouseButton button, TShiftState shift, int x, int y);
    void StartRotation(TShiftState shift, int x, int y);
    void PlaceNewField(int x, int y);
    void ClickUp(TShiftState shift, int x, int y);
    void EndBand();
    void FinishField();
    void CommandStates();
    void SelectionDisplay();
    // Places count new fields of 50 mm square in rows from the start, each made by make and
    // then given its content by fill (may be empty), with one snapshot each.
    // A status text (empty: none) is shown while they are placed.
    bool PlacePictures(int count, const QString& undoName, const QString& status, const QPoint& start,
                       const std::function<std::unique_ptr<TFeldBasis>(int index)>& make,
                       const std::function<void(TFeldBasis& field, int index)>& fill);
    void PlaceFiles(const QStringList& files, int type, const QString& status, const QPoint& start);

    TLayoutDokument& FDocument;
    TLayoutWindow& FWindow;
    TMainState& FState;
    std::unique_ptr<TDragMode> FDrag;
    TFeldBasis* FPressed = nullptr;
    bool FPressedWasSelected = false;
    TFeldBasis* FDownCurrent = nullptr;
    QPoint FLast;
    QPoint FDown;
    QPoint FBandCorner;
    bool FBand = false;
    // The band is drawn on the screen (from the first move on), so that erasing it inverts it.
    bool FBandShown = false;
    bool FMoved = false;
    bool FRotating = false;
    bool FHLock = false;
    bool FVLock = false;
    bool FEditSequence = false;
    bool FLeftDown = false;
    bool FUndoPushedAtDown = false;
    bool FPlacing = false;
    double FRotationStart = 0;
};
