#pragma once
// The geometry and strategy tabs of the threading form.

#include "ui/turning/threading/ThreadingGeometryTab.h"
#include "ui/turning/threading/ThreadingStrategyTab.h"
