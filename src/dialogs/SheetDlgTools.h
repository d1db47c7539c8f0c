#pragma once
// Small pieces the label sheet dialogs share: their image buttons and the message of an input
// value outside its range.
#include "base/ControlServices.h"

#include <QString>

class QWidget;
class TImgButton;

// An image button with the object name and caption; a kind brings its picture, modal result
// and default or cancel role.
TImgButton* NewSheetButton(QWidget* parent, const char* name, const QString& caption, TImgButtonKind kind = bkCustom);

// "Fehlerhafter Wert!": "Der eingegeben Wert muss" / "zwischen <min> und <max> liegen!".
void ShowRangeError(QWidget* owner, const QString& minValue, const QString& maxValue);
