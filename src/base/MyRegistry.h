#pragma once
// The program's access to the settings registry: one registry object for the run and read
// functions for values below the current product's key. Nothing here raises; reads that fail
// give their defaults.
#include "platform/registry/Registry.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

// The key of the current product (without root), set through the product code.
extern QString ProgRegKey;
// The one registry object of the run; root HKEY_LOCAL_MACHINE after the start.
extern TRegistry ProgRegistry;
// The folder of the installed program's data, without trailing "/".
extern QString ProgramFilesDir;

// The start and end of the unit.
void MyRegistryStart();
void MyRegistryEnd();

// Values of the key ProgRegKey + "\" + subKey below the registry object's current root. Unless
// readOnly is set, the key is opened for writing and created when missing.
bool RegReadBool(const QString& subKey, const QString& name, bool def);
int RegReadInteger(const QString& subKey, const QString& name, int def, bool readOnly = false);
// An empty stored text gives the default too.
QString RegReadString(const QString& subKey, const QString& name, const QString& def, bool readOnly = false);
double RegReadFloat(const QString& subKey, const QString& name, double def);

// Window placements: state 0 normal, 1 minimised, 2 maximised; the normal rectangle.
struct TFormPlacement {
    int WinState = 0;
    int WinLeft = -1;
    int WinTop = -1;
    int WinHeight = 0;
    int WinWidth = 0;
};

// The name a form's placement is stored under: its object name, else its class name.
QString FormPlacementName(const QWidget* form);

// Applies a placement: a negative left or top centres the form on the desktop with its size;
// otherwise the bounds are set and the state applied, minimised becoming normal. A width or
// height that is not positive keeps the form's own; absurd sizes and positions are limited, and
// a position that lies on no screen any more (a screen taken away) is moved onto one.
void ApplyFormPlacement(QWidget* form, const TFormPlacement& placement);
// A window rectangle that shows on one of the screens (their available areas): unchanged when a
// piece of it of at least 50 x 30 pixels (or all of it, when smaller) lies on a screen;
// otherwise moved onto the screen it overlaps most, else the nearest, as a whole when it fits
// there (and cut to that screen's size when not). Without screens it stays as it is.
QRect PlaceOnScreens(const QRect& rect, const QList<QRect>& screens);
// Reads the five values with their defaults (the form's own height and width).
TFormPlacement ReadFormPlacement(const QWidget* form, const std::function<int(const QString& name, int def)>& read);
// The placement of a form as it would be saved: its state and its normal rectangle.
TFormPlacement GetFormPlacement(const QWidget* form);

// The form's placement from the sub-key "Status\" + the form's name.
void RegLoadFormPlacement(QWidget* form);
