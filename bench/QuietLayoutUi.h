#pragma once
// The layout file commands without a window for the benchmarks: every message answers OK, the
// sheet's printer stays as it is and no status window shows.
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
