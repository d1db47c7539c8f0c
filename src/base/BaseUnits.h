#pragma once
// The starts of the base units in their fixed order, and their ends in reverse: progress line,
// file functions, Basics, sorted list and object pool, message dialog, date functions,
// registry access, in-memory INI, status window, help. The units without a start of their own
// (file functions, lists and pools, in-memory INI) have no step here. The controls library
// starts before (StartControls), since the message dialog and the status window are built from
// its controls; the central unit (ZentralStart) follows once the product's values are set, and
// the options unit last.
void StartBaseUnits();
void EndBaseUnits();
