#pragma once
// The program's own button pictures and message symbols, drawn in code.
#include <QImage>

// Picture of button kind index + 1 (0 = OK ... 76 = Action) at size x size pixels, with alpha.
// A null image for an index outside 0 to 76.
QImage ButtonGlyph(int index, int size);
constexpr int ButtonGlyphCount = 77;

// Symbol index (0 to 42) of the message dialogs, 32 x 32 pixels with alpha; null outside.
QImage DialogSymbol(int index);
constexpr int DialogSymbolCount = 43;

// Registers the painters of the named resources "STDIMAGE22E00".."STDIMAGE22E76",
// "STDIMAGE32E00".."STDIMAGE32E76", "EXTDLGICON00".."EXTDLGICON42" and the 18-pixel strips
// "BM_DEFBUTTONS_E" and "BM_DEFBUTTONS_D" (44 pictures each, the second greyed).
void RegisterButtonGlyphResources();
