#pragma once
#include "base/Low.h"
