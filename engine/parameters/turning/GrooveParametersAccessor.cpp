#include "engine/parameters/turning/GrooveParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {
namespace {

GroupSpec GrooveGeometrySpec() {
    return GroupSpec(L"GrooveGeometry", L"6738C38B-44E5-4297-82DD-8E3B0E169BCE",
        {BoolParam(L"B66159E0-630C-4218-BD98-5CCBF01259EC", L"UseStock", true),
         EnumParam(L"0911C0C2-D3A0-4C0C-9225-FD88AD9D7CCB", L"GrooveCuttingSide",
                   static_cast<int>(GrooveCuttingSide::Diameter), &GetGrooveCuttingSideDescriptors)})
        .KeyPrefix(kTurningKeyPrefix)
        .TakesOver(&RoughGeometryParametersAccessor::GetType);
}

GroupSpec GrooveStrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"GrooveStrategy", L"426C83F8-469A-449A-B495-4A7A33F85A96",
        {EnumParam(L"FD590638-5FF7-4995-AD54-163F48F0618A", L"StrategyType",
                   static_cast<int>(GrooveStrategyType::Groove), &GetGrooveStrategyTypeDescriptors),
         EnumParam(L"E666C9A9-C0B3-450D-AF2D-DA7C1213BD2B", L"Reverse", 1,
                   LocalEnumList{L"MachiningSide", {{0, L"Left"}, {1, L"Right"}}}),
         DoubleParam(L"5D12D954-0446-4072-B704-BA8A0E6129A2", L"TotalDepth", 0.0, mm)
             .Key(L"KavriCAM:MW.Turning.RoughStrategy.TotalDepth"),
         IntParam(L"C0EA2068-BB0D-45EF-B9CA-D94B5436ED83", L"LayersNumber", 1)
             .Key(L"KavriCAM:MW.Turning.RoughStrategy.LayersNumber"),
         DoubleParam(L"26E1C1A9-859A-4A88-A604-22C338D64B30", L"StepBetweenGrooves", 0.0, mm).FromSource(),
         BoolParam(L"124B17AF-12E6-4702-AA34-4AD99D1E1CFE", L"ChipBreaking", false),
         DoubleParam(L"569F33A9-FD8C-4C93-8535-84FF3DB93654", L"DiveStep", 5.0, mm),
         DoubleParam(L"5E5B79B5-CC7E-4F67-8C1D-43E791670B2A", L"ReboundValue", 0.0, mm),
         BoolParam(L"D2C2B1BB-30CE-4A9C-AAF2-DF8C2DAE54D1", L"LoclalExit", false),
         DoubleParam(L"FD555098-AB71-410C-9B84-9146475F100F", L"OffsetFromWall", 0.0, mm).FromSource(),
         DoubleParam(L"77EC5AA4-926E-4699-8DD1-8D97B8CE4629", L"ExitAngle", 45.0, KVUnits::Degree),
         GroupParam(L"767153D4-BB5A-460D-9D3B-9C994BDBB54B", L"TurningParams",
                    &TurningStrategyBaseParametersAccessor::GetType).NoHint()})
        .KeyPrefix(kTurningKeyPrefix)
        .TakesOver(&ToleranceParamsParametersAccessor::GetType)
        .Override({CString(L"TurningParams"), CString(L"TiltAngle")}, &ContourTiltDefault);
}

GroupSpec GrooveSpec() {
    return GrooveParametersAccessor::Spec(L"Groove",
                                          {.group = L"BB8AED06-DF87-4D8B-B43F-D10AA2E49C56",
                                           .geometry = L"2D83C670-FA50-4D43-AFE6-4CE9DE139079",
                                           .strategy = L"55D8B65B-F17D-439C-955D-F9955EE072D4",
                                           .machiningRegimes = L"8BF95F3F-A53F-46E7-A9C6-6F7B25B5B824",
                                           .auxiliaryTransformations = L"0A4E26BD-747F-4AB5-A820-A4E495A40612"},
                                          kTurningKeyPrefix);
}
}  // namespace

std::unique_ptr<BaseValue> ContourTiltDefault() {
    auto value = std::make_unique<DoubleValue>(0.0, KVUnits::Degree.GetUnit());
    value->SetFromSource(false);
    return value;
}

uint32_t GrooveGeometryParametersAccessor::GetVersion() { return RoughGeometryParametersAccessor::GetVersion() + 7; }
uint32_t GrooveStrategyParametersAccessor::GetVersion() {
    return ToleranceParamsParametersAccessor::GetVersion() + TurningStrategyBaseParametersAccessor::GetVersion() + 18;
}
uint32_t GrooveParametersAccessor::GetVersion() { return 9 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(GrooveGeometryParametersAccessor, GrooveGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(GrooveStrategyParametersAccessor, GrooveStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(GrooveParametersAccessor, GrooveSpec)

}  // namespace Kavri::Cam::MW::Turning
