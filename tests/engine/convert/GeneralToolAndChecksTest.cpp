// The kernel tool and the check surfaces of the general parameters.

#include "GeometryTestSupport.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/parameters/Linq.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/Document.h"
#include "kavri/kernel/mwArchive.h"

#include <gtest/gtest.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using namespace Testing;

const char* KindOf(const mwGeoLib& geoLib) {
    return geoLib.GetToolInfo() ? geoLib.GetToolInfo()->KernelTypeName() : "none";
}

TEST(GeneralParameters, SetToolByTheToolsClass) {
    struct Case {
        Tool* tool;
        bool profile;
        bool millingForm;
        std::optional<DoubleValue> counterbore;
        const char* kind;
        double diameter;
    };
    auto mill = MakeTool(L"CylinderMill", {{L"Diameter", 10}});
    auto counterbore = MakeTool(L"CounterboreAxialTool", {{L"Diameter", 11}});
    Tool bare;
    Tool* turning = Shaft().document->GetTools().front().get();
    const Case cases[] = {
        {mill.get(), false, false, std::nullopt, "mwEndMill", 10},
        {mill.get(), true, false, std::nullopt, "mwGenericRevolvedTool", 10},
        {counterbore.get(), false, true, DoubleValue(12, KVUnits::Millimeter), "mwEndMill", 12},
        {counterbore.get(), false, false, std::nullopt, "mwDrill", 11},
        {turning, false, false, std::nullopt, "none", 0},
        {&bare, false, false, std::nullopt, "none", 0},
        {nullptr, false, false, std::nullopt, "none", 0},
    };
    for (const Case& c : cases) {
        OwnConversion o;
        std::optional<DoubleValue> diameter = c.counterbore;
        GeneralParametersConverter(o.context, o.geoLib).SetTool(c.tool, c.profile, c.millingForm, diameter);
        EXPECT_STREQ(KindOf(o.geoLib), c.kind);
        if (o.geoLib.GetToolInfo()) {
            EXPECT_NEAR(o.geoLib.GetToolInfo()->GetDiameter(), c.diameter, 1e-9) << c.kind;
        }
    }
}

TEST(GeneralParameters, CheckSurfacesOfAnOperation) {
    const kvpk::SharedEntityPtr box(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    const auto bodies = FromVector<PKBodyInfo>({PKBodyInfo{box, KVM::SSE::Matrix4d::IDENTITY, 0}});
    const FacetParams params(0.01, 15, 0.01, 15, FacetParamType(16));

    OwnConversion o;
    GeneralParametersConverter(o.context, o.geoLib)
        .SetCheckSurface(3, bodies, params, DoubleValue(0.5, KVUnits::Millimeter), DoubleValue(0.02, KVUnits::Millimeter));
    const mwCollCtrlOpParams& op = o.geoLib.GetMachParam().GetCollisionControlOperations()[3];
    EXPECT_DOUBLE_EQ(op.GetCheckSurfDistance1(), 0.5);
    EXPECT_DOUBLE_EQ(op.GetCheckSurfDistance2(), 0.5);
    EXPECT_DOUBLE_EQ(op.GetCheckSurfTolerance(), 0.02);
    EXPECT_EQ(o.geoLib.GetCheckSurfArray4().Size(), 1u);
    EXPECT_TRUE(o.geoLib.GetCheckSurfArray1().IsEmpty());

    // An index outside the operations writes neither distances nor meshes.
    for (int index : {4, 5, -1}) {
        OwnConversion other;
        const std::string fresh = other.geoLib.ToJson();
        GeneralParametersConverter(other.context, other.geoLib)
            .SetCheckSurface(index, bodies, params, DoubleValue(0.5, KVUnits::Millimeter));
        EXPECT_EQ(other.geoLib.ToJson(), fresh) << index;
    }
    OwnConversion none;
    none.geoLib.GetMachParam().GetCollisionControlOperations().clear();
    GeneralParametersConverter(none.context, none.geoLib).SetCheckSurface(0, bodies, params);
    EXPECT_TRUE(none.geoLib.GetCheckSurfArray1().IsEmpty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
