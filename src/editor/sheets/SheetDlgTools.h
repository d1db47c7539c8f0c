#pragma once
// Small pieces the label sheet dialogs share: their image buttons and the message of an input
// value outside its range.
#include "base/ControlServices.h"

#include <QString>

class QWidget;
class TFloatInput;
class TImgButton;
class TIntInput;

// An image button with the object name and caption; a kind brings its picture, modal result
// and default or cancel role.
TImgButton* NewSheetButton(QWidget* parent, const char* name, const QString& caption, TImgButtonKind kind = bkCustom);

// "Fehlerhafter Wert!": "Der eingegeben Wert muss" / "zwischen <min> und <max> liegen!".
void ShowRangeError(QWidget* owner, const QString& minValue, const QString& maxValue);

// The numeric inputs of the sheet dialogs: object name, range, step, 76 x 22 pixels; a value
// outside the range shows the range message of the input's window.
TFloatInput* NewFloatInput(QWidget* parent, const char* name, double min, double max, double step, int precision);
TIntInput* NewIntInput(QWidget* parent, const char* name, int min, int max);
