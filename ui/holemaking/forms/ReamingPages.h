#pragma once
// The geometry and strategy tabs of the reaming form.

#include "ui/holemaking/reaming/HoleReamingGeometryTab.h"
#include "ui/holemaking/reaming/HoleReamingStrategyTab.h"
