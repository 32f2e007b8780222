#pragma once
// The geometry and strategy tabs of the profile form.

#include "ui/turning/profile/ProfileGeometryTab.h"
#include "ui/turning/profile/ProfileStrategyTab.h"
