#pragma once
// What the document benchmarks share: the tests' quiet user interface of the file commands (every
// message answered with OK, nothing shown), and the standard A4 sheet of 3 x 8 labels of 70 x 37 mm.
#include "document/EtikettenInfos.h"
#include "../tests/common/QuietLayoutUi.h"

inline void SetUpA4ThreeByEight(TEtikettenBlatt& format)
{
    format.PapierArt = paA4;
    format.BlattBreite = 2100;
    format.BlattHoehe = 2970;
    TEtikettenInfo& e = *format.Etikett1;
    e.Breite = 700;
    e.Hoehe = 370;
    e.Spalten = 3;
    e.Reihen = 8;
    e.RandLinks = 0;
    e.RandOben = 5;
    e.SpAbst = 0;
    e.ReiAbst = 0;
}
