#pragma once
// The horizontal alignment of texts and captions, as the window system gives it: left, right,
// centre. The text layouts and the controls share this one type.
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
