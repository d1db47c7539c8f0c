#pragma once
// The property dialogs of the field kinds as the editor's dispatch reaches them: one entry per
// kind, registered at the program's start and removed at its end.
#include <QStringList>

class TFieldDialogEntry;

// Registers the dialog of every kind that has one (again after an unregistering).
void RegisterFieldDialogs();
// Removes them from the dispatch and frees the dialogs.
void UnregisterFieldDialogs();
// The registered entry of a kind, or none.
TFieldDialogEntry* FieldDialogEntry(int type);
// The shape authoring switch ("-Shp") among the program's parameters turns the shape authoring
// aids of the dialogs on; without it they are off.
void ApplyShapeAuthoringSwitch(const QStringList& params);
