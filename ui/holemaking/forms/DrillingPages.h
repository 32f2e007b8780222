#pragma once
// The geometry and strategy tabs of the drilling form.

#include "ui/holemaking/drilling/HoleDrillingGeometryTab.h"
#include "ui/holemaking/drilling/HoleDrillingStrategyTab.h"
