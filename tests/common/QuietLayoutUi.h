#pragma once
// The user interface of the layout file commands for tests that save and open without anyone
// watching: every message answered with OK, nothing shown.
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
