#pragma once
#include "editor/window/Window.h"
