#pragma once
// Start and end of the controls library: the German translation of Qt's own dialogs (when
// installed), the built-in image sets, the pictures of the named resources, the factories
// through which the base services build their windows, the hint texts and the hint window, the
// colour space picture of the colour dialog; the end also frees the kept font and AutoText
// dialogs.
void StartControls();
void EndControls();
