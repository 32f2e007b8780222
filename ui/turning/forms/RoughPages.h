#pragma once
// The geometry and strategy tabs of the rough form.

#include "ui/turning/rough/RoughGeometryTab.h"
#include "ui/turning/rough/RoughStrategyTab.h"
