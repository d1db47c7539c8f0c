#pragma once
// The dash-style list of the property dialogs: a choice row of the five dash styles
// "DashStyleSolid" … "DashStyleDashDotDot" (item index = stored style), each item drawn as a
// sample line, grey while the list is disabled.
#include "dialogs/common/PageBuilder.h"

#include <functional>

class TDataComboBox;

TDataComboBox* DashStyleChoice(TPageBuilder& builder, const char* name, const QString& caption,
                               std::function<int()> load, std::function<void(int)> write);
