#pragma once
// The product's part of a backup: the options file, then the data files below the data root
// (data folder "*.hwd", "*.txt", "*.doc"; layouts "*.twl"; pictures "*.bmp", "*.jpg", "*.png";
// graphics "*.wmf", "*.emf"), and last the user's label sheet catalogue from the shared folder.
#include <QStringList>

void AppendProductBackupFiles(QStringList& files);
