#pragma once
// The geometry and strategy tabs of the cut-off form.

#include "ui/turning/cutoff/CutOffGeometryTab.h"
#include "ui/turning/cutoff/CutOffStrategyTab.h"
