#pragma once
// Lines and arrow heads in the painter's current pen and brush, as the sheet editor draws its
// dimension arrows. Lines leave out their end point, as the window system draws them.
#include <QPoint>

class QPainter;

// From (x, y) to (x + length, y).
void DrawHorzLine(QPainter& painter, int x, int y, int length);
// From (x, y) to (x, y + length).
void DrawVertLine(QPainter& painter, int x, int y, int length);
// From (x1, y) to (x2, y), each coordinate taken to the nearest pixel (halves to even).
void DrawHorzLineF(QPainter& painter, double x1, double x2, double y);
void DrawVertLineF(QPainter& painter, double x, double y1, double y2);

// The arrow head directions.
enum : int { ArrowLeft = 0, ArrowRight = 1, ArrowUp = 2, ArrowDown = 3 };
// A filled triangle with its tip at tip, 40 pixels long and 40 wide, pointing in the direction;
// nothing for a direction outside 0..3.
void DrawArrowHead(QPainter& painter, const QPoint& tip, int direction);
