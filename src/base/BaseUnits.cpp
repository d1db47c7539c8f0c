/*
 * Counts the calls so that nested starts and ends pair up: the first start runs the unit starts,
 * and the end that returns the count to 0 runs the ends.
 */
#include "base/BaseUnits.h"

#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/FrmStatus.h"
#include "base/MyDate.h"
#include "base/MyRegistry.h"
#include "base/ProgressLine.h"
#include "base/QlxCtrl.h"

namespace {

int gStarts = 0;

} // namespace

void StartBaseUnits()
{
    if (gStarts++ > 0)
        return;
    StartProgressLineUnit();
    BasicsStart();
    StartExtDlgUnit();
    InitializeMyDate();
    MyRegistryStart();
    StartStatusWindowUnit();
    StartHelpUnit();
}

void EndBaseUnits()
{
    // The test for 0 comes first, so an end without a start cannot push the count below 0.
    if (gStarts == 0 || --gStarts > 0)
        return;
    EndHelpUnit();
    EndStatusWindowUnit();
    MyRegistryEnd();
    FinalizeMyDate();
    EndExtDlgUnit();
    BasicsEnd();
    EndProgressLineUnit();
}
