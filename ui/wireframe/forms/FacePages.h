#pragma once
// The geometry and strategy tabs of the wireframe face form.

#include "ui/wireframe/face/FaceGeometryTab.h"
#include "ui/wireframe/face/FaceStrategyTab.h"
