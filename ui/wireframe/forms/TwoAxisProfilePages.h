#pragma once
// The geometry and strategy tabs of the two-axis profile form.

#include "ui/wireframe/twoaxis/TwoAxisProfileGeometryTab.h"
#include "ui/wireframe/twoaxis/TwoAxisProfileStrategyTab.h"
