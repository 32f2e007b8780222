#include "engine/parameters/turning/ProfileParametersAccessor.h"

#include "engine/parameters/turning/GrooveParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {
namespace {
GroupSpec ProfileGeometrySpec() {
    return GroupSpec(L"ProfileGeometry", L"93C048B0-2D01-467B-83F1-F4E52A760B72",
                     {BoolParam(L"F87A5789-73E3-4526-8696-E4713498DAF6", L"UseStock", false)})
        .KeyPrefix(kTurningKeyPrefix)
        .TakesOver(&RoughGeometryParametersAccessor::GetType);
}

GroupSpec ProfileStrategySpec() {
    return GroupSpec(L"ProfileStrategy", L"E7E1C2C1-B641-49DF-8CD3-003F4DA9D947",
        {EnumParam(L"CE3E7D9A-79A3-41CC-BFFD-22D178A7FF5D", L"Reverse", 1,
                   LocalEnumList{L"MachiningSide", {{0, L"Left"}, {1, L"Right"}}}),
         BoolParam(L"CFA3945C-C5DE-49A6-8A63-8E9212BFADDB", L"MultiPasses", false),
         DoubleParam(L"F549DDE1-84E2-41FF-97A7-A95B8C5A8AC9", L"StepBetweenPasses", 1.5, KVUnits::Millimeter),
         IntParam(L"EBAFAC79-C41D-4F86-9DB7-68137927086A", L"MultiPassesNumber", 1),
         GroupParam(L"B206EBA1-14DF-48CB-B45C-2E2D81622248", L"TurningParams",
                    &TurningStrategyBaseParametersAccessor::GetType).NoHint()})
        .KeyPrefix(kTurningKeyPrefix)
        .TakesOver(&ToleranceParamsParametersAccessor::GetType)
        .Override({CString(L"TurningParams"), CString(L"TiltAngle")}, &ContourTiltDefault);
}

GroupSpec ProfileSpec() {
    return ProfileParametersAccessor::Spec(L"Profile",
                                           {.group = L"CB4ABD88-7216-4A2D-B28C-C7CAB2F61043",
                                            .geometry = L"529F7ECA-FB78-43B2-9B1E-A166F440841D",
                                            .strategy = L"D6691C73-8C6F-4259-96CE-7FE1D5B8D441",
                                            .machiningRegimes = L"3DE6B735-1FBC-44D2-9D71-726AE05ECEB2",
                                            .auxiliaryTransformations = L"D1A61AB6-2EC1-4A4A-BBE5-957AF1060AD5"},
                                           kTurningKeyPrefix);
}
}  // namespace

uint32_t ProfileGeometryParametersAccessor::GetVersion() { return RoughGeometryParametersAccessor::GetVersion() + 2; }
uint32_t ProfileStrategyParametersAccessor::GetVersion() {
    return ToleranceParamsParametersAccessor::GetVersion() + TurningStrategyBaseParametersAccessor::GetVersion() + 17;
}
uint32_t ProfileParametersAccessor::GetVersion() { return 9 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(ProfileGeometryParametersAccessor, ProfileGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(ProfileStrategyParametersAccessor, ProfileStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(ProfileParametersAccessor, ProfileSpec)

}  // namespace Kavri::Cam::MW::Turning
