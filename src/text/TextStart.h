#pragma once
// The end of the text engine's windows: the kept AutoText dialog and the hidden editor of the
// rich text previews, freed before the controls end.
void EndTextUnits();
