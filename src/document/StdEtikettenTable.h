#pragma once
// The table of standard label sheets (resources/StdEtiketten.csv) from which the build makes
// the standard catalogue "StdEtiketten.zbk".
#include <QString>

#include <memory>
#include <vector>

#include "document/EtikettenInfos.h"

// Reads the table: '#' lines are comments, the first other line names the columns. Answers
// false with a message naming the line when a row is malformed.
bool ReadStandardSheetTable(const QString& path, std::vector<std::unique_ptr<TEtikettenBlatt>>& sheets,
                            QString& error);
