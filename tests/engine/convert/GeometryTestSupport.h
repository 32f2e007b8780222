#pragma once
// Small fixtures of the tool, contour, mesh, NURBS and hole-making tests:
// tools made by logic name with parameter values set by name, conversions
// over no machining or over a machining of their own, and the example jobs.

#include "engine/framework/ToolPathTaskContext.h"

#include "TestTools.h"

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kernel/mwArchive.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace Kavri::Cam::MW::Testing {


// A conversion on a machining of its own that cuts with the tool (or none).
struct OwnConversion {
    explicit OwnConversion(Tool* tool = nullptr);
    Machining machining;
    ToolPathTaskContext context{machining};
    mwGeoLib geoLib{1};
};

// The example jobs, loaded once.
const LoadedDocument& Plate();
const LoadedDocument& Shaft();

// The JSON of a kernel tool with its kind.
std::string ToolJson(const misc::mwAutoPointer<cadcam::mwTool>& tool);

}  // namespace Kavri::Cam::MW::Testing
