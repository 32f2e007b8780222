#include "engine/parameters/turning/RoughParametersAccessor.h"

#include "engine/parameters/turning/GrooveParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {
namespace {

GroupSpec RoughStrategySpec() {
    return GroupSpec(L"RoughStrategy", L"27AE0F33-FFC6-43D5-978F-A579B641D814",
        {EnumParam(L"690D938E-5DC5-412A-AD1F-6D058A224324", L"PassForm", 0,
                   LocalEnumList{L"PassForm", {{0, L"ParallelPasses"}, {1, L"Equidistant"}, {4, L"Adaptive"}}}),
         EnumParam(L"C9D0EBCB-5C74-47F5-817D-780E5299D969", L"OffsetForm", 0, &GetOffsetFormTypeDescriptors),
         EnumParam(L"1E72D3BA-05A0-44BD-AF93-A8CB56ABC9AF", L"Pattern", 0, &GetRoughPathsTypeDescriptors),
         EnumParam(L"103E8D4D-6D24-4203-9B01-6F0E5E0FF785", L"MachiningPriority", 0,
                   LocalEnumList{L"MachiningPriority", {{0, L"Levels"}, {1, L"Regions"}}}),
         EnumParam(L"38A0B71D-10EA-4766-84F0-84D3C44C45DB", L"Reverse", 1,
                   LocalEnumList{L"MachiningSide", {{0, L"Left"}, {1, L"Right"}}}),
         BoolParam(L"8D1D898F-8CEB-49A7-9E1C-C94FD1B897C9", L"Zigzag", false),
         DoubleParam(L"7543AA69-6115-4E40-AF13-052DDC01D561", L"TotalDepth", 0.0, KVUnits::Millimeter),
         IntParam(L"AF71B11B-2AE3-43CD-87A1-50F2A1282A73", L"LayersNumber", 1),
         DoubleParam(L"590EC63A-E5B9-4E83-98CB-8E439E7EEFA5", L"StepBetweenLayers", 1.0, KVUnits::Millimeter),
         BoolParam(L"70F90197-5224-425E-B474-8F0851A6A93F", L"RemoveCusps", false),
         EnumParam(L"BC0FDD65-A7F8-4886-B95E-5224D3B02FB3", L"RemoveCuspsType", 0, &GetRemoveCuspsTypeDescriptors),
         GroupParam(L"F61BF183-CFBF-4E7B-BAE7-F95EDFB0D9F7", L"TurningParams",
                    &TurningStrategyBaseParametersAccessor::GetType).NoHint()})
        .KeyPrefix(kTurningKeyPrefix)
        .TakesOver(&ToleranceParamsParametersAccessor::GetType)
        .Override({CString(L"TurningParams"), CString(L"TiltAngle")}, &ContourTiltDefault);
}

GroupSpec RoughSpec() {
    return RoughParametersAccessor::Spec(L"Rough",
                                         {.group = L"5DEFCCB0-224B-45B0-9D1F-D4F8C83DF05F",
                                          .geometry = L"A36EEBFA-380C-46AF-BAE8-6B105BC09C73",
                                          .strategy = L"BCDF7ABC-C8D5-4A42-9CE1-095EC4C1DF49",
                                          .machiningRegimes = L"14EBB434-717B-4CB6-92C3-B6581F116912",
                                          .auxiliaryTransformations = L"D2527065-A6DF-45CD-ACE0-DBAA6A084812"},
                                         kTurningKeyPrefix);
}
}  // namespace

uint32_t RoughStrategyParametersAccessor::GetVersion() {
    return ToleranceParamsParametersAccessor::GetVersion() + TurningStrategyBaseParametersAccessor::GetVersion() + 22;
}
uint32_t RoughParametersAccessor::GetVersion() { return 3 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(RoughStrategyParametersAccessor, RoughStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(RoughParametersAccessor, RoughSpec)

}  // namespace Kavri::Cam::MW::Turning
