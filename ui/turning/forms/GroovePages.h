#pragma once
// The geometry and strategy tabs of the groove form.

#include "ui/turning/groove/GrooveGeometryTab.h"
#include "ui/turning/groove/GrooveStrategyTab.h"
