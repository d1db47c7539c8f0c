#pragma once
// What the document benchmarks share: the file commands' user interface answering every message
// with OK and showing nothing, and the standard A4 sheet of 3 x 8 labels of 70 x 37 mm.
#include "document/EtikettenInfos.h"
#include "editor/file/LayoutFile.h"

class TQuietLayoutUi : public TLayoutFileUi {
public:
    int Message(const QString&, TMsgDlgType, const QStringList&, TBtnSystemSet, const QVariantList&) override
    {
        return mrOk;
    }
    void SelectSheetPrinter(const TLayoutBlatt&) override {}
    void ShowStatus(const QString&, int) override {}
    void StepStatus() override {}
    void HideStatus() override {}
};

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
