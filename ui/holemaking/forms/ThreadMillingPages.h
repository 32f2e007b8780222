#pragma once
// The geometry and strategy tabs of the thread-milling form.

#include "ui/holemaking/threadmilling/HoleThreadMillingGeometryTab.h"
#include "ui/holemaking/threadmilling/HoleThreadMillingStrategyTab.h"
