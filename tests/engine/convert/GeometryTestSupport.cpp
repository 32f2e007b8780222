#include "GeometryTestSupport.h"

#include "TestData.h"

#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/ParametersType.h"

#include <stdexcept>

namespace Kavri::Cam::MW::Testing {

OwnConversion::OwnConversion(Tool* tool) { machining.SetToolReference(std::make_unique<DirectToolReference>(tool)); }

const LoadedDocument& Plate() {
    static const LoadedDocument plate = LoadDocument(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"));
    return plate;
}

const LoadedDocument& Shaft() {
    static const LoadedDocument shaft = LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"));
    return shaft;
}

namespace {
struct ToolBlock {
    misc::mwAutoPointer<cadcam::mwTool> tool;
    void Fields(kvmw::mwFieldVisitor& v) { kvmw::VisitField(v, "Tool", tool); }
};
}  // namespace

std::string ToolJson(const misc::mwAutoPointer<cadcam::mwTool>& tool) { return kvmw::ToJsonText(ToolBlock{tool}); }

}  // namespace Kavri::Cam::MW::Testing
