#pragma once
// The geometry and strategy tabs of the face form.

#include "ui/turning/face/FaceGeometryTab.h"
#include "ui/turning/face/FaceStrategyTab.h"
