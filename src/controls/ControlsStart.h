#pragma once
// Start and end of the controls library: the built-in image sets, the pictures of the named
// resources, and the factories through which the base services build their windows.
void StartControls();
void EndControls();
