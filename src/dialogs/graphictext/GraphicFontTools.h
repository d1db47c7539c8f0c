#pragma once
// What the graphic font dialogs share about fonts in the pool.
//
// CopyGraphicFontContents makes target hold what source holds: the space width, the character
// spacing, a copy of every glyph (an empty slot of source empties the slot) and the metrics; the
// name stays. The target's revision changes, so that kept layouts are made again.
//
// AddGraphicFontToPool adds a font the editor has just saved. When the pool holds a font of that
// name already (the user saved over its file), that font takes the new contents instead, so that
// the fields using it draw what the file now holds; the answer is the pool's font either way.
#include <functional>
#include <memory>

class QWidget;

class TGraphicFont;

void CopyGraphicFontContents(TGraphicFont& target, const TGraphicFont& source);
TGraphicFont* AddGraphicFontToPool(std::unique_ptr<TGraphicFont> font);
// A new empty font opened in the editor; when the editor saved it, it goes to the pool
// (AddGraphicFontToPool). The pool's font, or none when the editor did not save.
TGraphicFont* NewGraphicFontInPool(const std::function<bool(TGraphicFont& font, QWidget* owner)>& edit, QWidget* owner);
