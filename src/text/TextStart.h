#pragma once
// The end of the text engine's windows: the hidden editor of the rich text previews, freed
// before the controls end.
void EndTextUnits();
