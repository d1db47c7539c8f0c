#pragma once
// The layout file's user interface for benchmarks that save and open layouts: every message
// answered with OK, no status display.
#include "editor/file/LayoutFile.h"

class TQuietUi : public TLayoutFileUi {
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
