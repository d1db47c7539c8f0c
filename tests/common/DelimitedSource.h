#pragma once
// A delimited text file as a serial-print source, as the import dialog sets one up: the given
// separator and quote character, the names in the first line. Loads the file's records.
#include "datasources/TWK_Seriendruck.h"

#include <QString>
#include <QStringList>

namespace TestSupport {

inline bool LoadDelimitedSource(TSeriendruckInfo& source, const QString& file, const QStringList& names,
                                QChar separator = u';', QChar quote = u'"')
{
    source.SourceFile = file;
    source.Delimited = true;
    source.Separator = separator;
    source.QuoteChar = quote;
    source.NamesInFirstLine = true;
    source.SetFieldNames(names);
    source.SourceKind = skOtherText;
    return source.LoadData();
}

} // namespace TestSupport
