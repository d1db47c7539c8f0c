#pragma once
// The colour and font dialogs that the layout sheet dialog opens from its colour boxes and its
// font button. Each is a procedure variable holding the program's own colour and font dialogs;
// tests install their own answers.
#include "drawing/ColorStuff.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class TGPFontInfo;

// A colour with its opacity; true when the user chose one (colour and alpha then hold it).
using TChooseColourProc = std::function<bool(QWidget* owner, TColor& colour, std::uint8_t& alpha)>;
// A font description (name, size in points, bold and italic, colour) under the caption; true
// when the user chose one (the font then holds it).
using TChooseFontProc = std::function<bool(QWidget* owner, const QString& caption, TGPFontInfo& font)>;

extern TChooseColourProc ChooseColourProc;
extern TChooseFontProc ChooseFontProc;

// The program's colour dialog with opacity and its font dialog.
bool ChooseColourWithProgram(QWidget* owner, TColor& colour, std::uint8_t& alpha);
bool ChooseFontWithProgram(QWidget* owner, const QString& caption, TGPFontInfo& font);
