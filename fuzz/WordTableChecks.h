#pragma once
// What every read of a Word table must hold: rows only with success, and no cell with TAB, CR
// or LF.
#include "platform/word/WordTables.h"

#include <cstdlib>

inline void CheckWordTableResult(WordTables::TResult result, const std::vector<QStringList>& rows)
{
    if (result != WordTables::wtOk && !rows.empty())
        std::abort();
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            if (cell.contains(u'\t') || cell.contains(u'\r') || cell.contains(u'\n'))
                std::abort();
}
