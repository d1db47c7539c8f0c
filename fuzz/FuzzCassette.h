#pragma once
// The cassette of four recordings that the table fields of the fuzz targets and of the paint
// pictures are painted against, and the data catalogue built from it.
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"

#include <QString>

#include <cstddef>

inline void FillFuzzCassette()
{
    ClearMediumData();
    MediumData.Count = 4;
    for (int i = 0; i < 4; ++i) {
        TAufnInfo& a = MediumData.Aufn[std::size_t(i)];
        a.Titel = QStringLiteral("Aufnahme %1 mit einem längeren Titel").arg(i + 1);
        a.Land = QStringLiteral("D");
        a.Jahre = QString::number(1980 + i);
        a.Wertung = i;
        a.LongPlay = i % 2 == 1;
        a.Inhalt = QStringLiteral("Ein Inhalt, der über mehrere Zeilen reicht und umbrochen werden muss.");
    }
    BuildDataIDCatalogue();
}
