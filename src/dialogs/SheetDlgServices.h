#pragma once
// The colour and font dialogs that the layout sheet dialog opens from its colour boxes and its
// font button. Each is a procedure variable: the program's own dialogs are installed here when
// they exist; until then Qt's colour and font dialogs stand in. Tests install their own answers.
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

// The stand-ins over Qt's dialogs.
bool ChooseColourWithQt(QWidget* owner, TColor& colour, std::uint8_t& alpha);
bool ChooseFontWithQt(QWidget* owner, const QString& caption, TGPFontInfo& font);
