#include "engine/parameters/turning/ThreadingParametersAccessor.h"

#include "engine/parameters/turning/RoughGeometryParametersAccessor.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::Turning {
namespace {

GroupSpec ThreadingGeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"ThreadingGeometry", L"B91C25F5-5ABF-42E8-AD78-14A0E1E6511E",
        {EnumParam(L"2D128E97-02D0-4ADE-8F46-872C3B000A8E", L"ThreadDirection", 0, &Tools2::GetThreadDirectionDescr),
         IntParam(L"CDB523AE-E370-4385-BE6B-174294EC9551", L"ThreadProfileAngle", 60),
         DoubleParam(L"998858F0-1889-45E5-9774-D2F879390ED5", L"Pitch", 1.5, mm),
         ModelRefParam(L"7608C4B3-C6F7-4D03-9BA5-19D2C38998B4", L"Element"),
         EnumParam(L"CDC054EB-563E-4E8B-B5A1-AC0CBECB607D", L"CuttingDirection", 1,
                   LocalEnumList{L"MachiningSide", {{0, L"Left"}, {1, L"Right"}}}),
         DoubleParam(L"F51CC3AA-FA6B-438F-8F6C-C5B80B07707D", L"Diameter", 10.0, mm).FromSource(),
         DoubleParam(L"C7F614ED-2E02-44AC-8055-1645ECED2D6D", L"Axis", 0.0, mm).FromSource(),
         DoubleParam(L"556C9BD2-2666-43FA-95C4-105700205E49", L"ThreadLength", 20.0, mm).FromSource(),
         DoubleParam(L"C9835D39-7D6A-42C3-BE8A-E428F7A28FE8", L"ThreadDepth", 0.811899, mm).FromSource(),
         BoolParam(L"E9DF91E3-D240-4DC8-A251-BC0C63999A85", L"UseConicalThread", false),
         EnumParam(L"BE62721A-A965-464B-B6A4-AB2EBF252CF4", L"ConicalThread", 1, &GetConicalThreadTypeDescriptors)})
        .KeyPrefix(kTurningKeyPrefix);
}

GroupSpec ThreadingStrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"ThreadingStrategy", L"7D684EFB-03FE-4361-BBD4-576CBDA546AE",
        {EnumParam(L"EFF505E5-E588-4427-9023-E7D943EBF666", L"StrategyType", 1, &GetThreadingStrategyTypeDescriptors),
         EnumParam(L"BFFD0038-C93F-4EC3-9128-1CD34A717892", L"ProcessingMethod", 1, &GetProcessingMethodTypeDescriptors),
         DoubleParam(L"8658C6DB-A361-4947-9803-D04F5E42D00F", L"DepthOfFirstCut", 0.25, mm),
         DoubleParam(L"13CE0A5E-58F8-466E-95DA-B406E746076F", L"MinCuttingDepth", 0.05, mm),
         IntParam(L"19CA961C-5D30-4279-BD31-0A93C2FB5F7E", L"NumberOfFinishingCuts", 1),
         DoubleParam(L"7D595E7C-9672-4F0E-AFC9-A1992127A6A2", L"FinishingCutAllowance", 0.05, mm),
         BoolParam(L"6A9419F9-7698-41BD-8D8A-07C69D80E822", L"UseMultiPassesNumber", true),
         IntParam(L"A26F2A4B-33FC-4817-ABED-33120A6893E4", L"MultiPassesNumber", 4),
         BoolParam(L"424C54CD-89E9-477F-9F6D-F4403F12BF15", L"UseMaxStepover", false),
         DoubleParam(L"5A51928E-B1B5-4C9C-A50A-EB649AD47EF4", L"MaxStepover", 0.2, mm),
         DoubleParam(L"ACF98CD1-4F91-425E-BD13-2AA7AA27F755", L"AxialClearance", 0.0, mm),
         DoubleParam(L"51BE8989-653C-4EEC-8772-1952F3FA92EA", L"Overcut", 0.0, mm),
         DoubleParam(L"4994D8F2-94E4-47DA-9C46-F989083609D9", L"ChamferingAmount", 1.0, mm),
         GroupParam(L"CC433828-B6BF-4E5C-ABA5-73C92E26A609", L"TurningParams",
                    &TurningStrategyBaseParametersAccessor::GetType).NoHint()})
        .KeyPrefix(kTurningKeyPrefix);
}

GroupSpec ThreadingMovementLevelSpec() {
    return GroupSpec(L"ThreadingAuxiliaryMovementLevel", L"9DBF5FB6-288E-4760-878A-DCD41FBF0FA8", {})
        .KeyPrefix(L"KavriCAM:MW.Turning.Parameters.")
        .TakesOver(&AuxiliaryMovementLevelParametersAccessor::GetType)
        .Override({CString(L"SafetyMovementGap")},
                  [] { return std::make_unique<DoubleValue>(20.0, KVUnits::Millimeter.GetUnit()); });
}

GroupSpec ThreadingAuxiliarySpec() {
    return GroupSpec(L"ThreadingAuxiliaryTransformation", L"0CCB3A22-E372-4D42-B801-2D2A9BAAAC2C",
        {GroupParam(L"3B765756-B58E-4DED-AADF-FA74AD8D6100", L"EntryAndExit", &EntryAndExitBaseParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"AFBB5740-A7E5-46C0-8C4F-84611F2C64D8", L"Transition",
                    &AuxiliaryTransitionParametersAccessor::GetType).NoHint(),
         GroupParam(L"5CE847DD-762B-467E-B605-54FB1557A47C", L"LeadInOut", &AuxiliaryLeadInOutParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"178654F5-DD89-4C8E-905B-49619D111199", L"MovementLevel",
                    &ThreadingAuxiliaryMovementLevelParametersAccessor::GetType).NoHint()})
        .KeyPrefix(kTurningKeyPrefix);
}

GroupSpec ThreadingSpec() {
    return ThreadingParametersAccessor::Spec(L"Threading",
                                             {.group = L"65378544-50B0-4890-BEFC-E27329EAB2CF",
                                              .geometry = L"CA448C5D-146E-442A-8B1E-28AA78586C01",
                                              .strategy = L"2208FBAA-0C69-4585-AE3D-B529E7738496",
                                              .machiningRegimes = L"9E576264-F4F7-4B3B-96AE-8A7F927110FD",
                                              .auxiliaryTransformations = L"D77F9F04-C375-46DD-8674-93B49C518855"},
                                             kTurningKeyPrefix)
        // The turn feed follows the pitch until the user sets it.
        .Override({CString(L"MachiningRegimes"), CString(L"TurnFeed")}, [] {
            auto value = std::make_unique<DoubleValue>(0.1);
            value->SetFromSource(true);
            return value;
        });
}
}  // namespace

uint32_t ThreadingAuxiliaryMovementLevelParametersAccessor::GetVersion() {
    return AuxiliaryMovementLevelParametersAccessor::GetVersion() + 1;
}
uint32_t ThreadingAuxiliaryTransformationParametersAccessor::GetVersion() {
    return EntryAndExitBaseParametersAccessor::GetVersion() + AuxiliaryTransitionParametersAccessor::GetVersion() +
           AuxiliaryLeadInOutParametersAccessor::GetVersion() +
           ThreadingAuxiliaryMovementLevelParametersAccessor::GetVersion() + 1;
}
uint32_t ThreadingGeometryParametersAccessor::GetVersion() { return 1; }
uint32_t ThreadingStrategyParametersAccessor::GetVersion() { return TurningStrategyBaseParametersAccessor::GetVersion() + 2; }
uint32_t ThreadingParametersAccessor::GetVersion() { return 3 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(ThreadingGeometryParametersAccessor, ThreadingGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(ThreadingStrategyParametersAccessor, ThreadingStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(ThreadingAuxiliaryMovementLevelParametersAccessor, ThreadingMovementLevelSpec)
KAVRI_DEFINE_PARAMETER_GROUP(ThreadingAuxiliaryTransformationParametersAccessor, ThreadingAuxiliarySpec)
KAVRI_DEFINE_PARAMETER_GROUP(ThreadingParametersAccessor, ThreadingSpec)

}  // namespace Kavri::Cam::MW::Turning
