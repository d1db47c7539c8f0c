#pragma once
#include "editor/Window.h"
