#pragma once
// The geometry and strategy tabs of the three-axis profile form.

#include "ui/wireframe/threeaxis/ThreeAxisProfileGeometryTab.h"
#include "ui/wireframe/threeaxis/ThreeAxisProfileStrategyTab.h"
