#pragma once
// The table of standard label sheets (resources/StdEtiketten.csv) from which the build makes
// the standard catalogue "StdEtiketten.zbk".
#include <QString>

#include <memory>
#include <vector>

#include "document/EtikettenInfos.h"

// Reads the table: '#' lines are comments, the first other line names the columns. Answers
// false with a message naming the line when a row is malformed or describes a sheet that
// StandardSheetFault refuses.
bool ReadStandardSheetTable(const QString& path, std::vector<std::unique_ptr<TEtikettenBlatt>>& sheets, QString& error);

// What makes a sheet unfit for the standard catalogue, empty when nothing does: a label off
// the sheet, two labels that overlap or coincide (within one kind or across both; round labels
// by their circles), or two label kinds that do not lie apart, so that one kind would get no
// part of the sheet or a label would lie in the other kind's part.
QString StandardSheetFault(const TEtikettenBlatt& sheet);
