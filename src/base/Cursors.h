#pragma once
// The editor's own mouse cursors, kept in a table under fixed numbers.
#include <QCursor>
#include <QPixmap>
#include <QString>

enum : int {
    crHandZu = 98,       // "CR_HANDZU": closed hand, dragging the view
    crHand = 99,         // "CR_HAND": open hand
    crMove = 100,        // "CR_MOVE"
    crRotate = 101,      // "CR_ROTATE"
    crAddObj = 102,      // "CR_ADDOBJ": placing a new field
    crCenter = 103,      // "CR_CENTER"
    crZoomIn = 104,      // "CR_ZOOMIN"
    crZoomOut = 105,     // "CR_ZOOMOUT"
    crEditCross = 106,   // "CR_EDITCROSS"
    crPipette = 200,     // "CR_PIPETTE": picking a colour
    crAddCtrlPtr = 202,  // "CR_ADDCTRLPTR": adding a control point of an outline
    crDelCtrlPtr = 203,  // "CR_DELCTRLPTR": removing a control point
    crMoveCtrlPtr = 204, // "CR_MOVECTRLPTR": moving a control point
    crVertCtrlPtr = 205, // "CR_VERTCTRLPTR": moving a control point up and down
};

// The picture of a cursor of the program by its resource name ("CR_HAND", ...), drawn by the
// program itself, 32 × 32 pixels; a null picture for an unknown name. hotSpot receives the
// point of the picture that the cursor points with.
QPixmap CursorPicture(const QString& resourceName, QPoint* hotSpot = nullptr);

// The cursor made from that picture; the arrow for an unknown name.
QCursor LoadCursorResource(const QString& resourceName);

// The cursor table: a number that was never registered gives the arrow.
void RegisterCursor(int number, const QCursor& cursor);
QCursor ScreenCursor(int number);
bool CursorRegistered(int number);

// Registers the cursors 98 to 106 (needs the GUI application; without one nothing happens).
void RegisterBaseCursors();
// Registers the cursors of the central start, 200 and 202 to 205 (likewise).
void RegisterCentralCursors();
