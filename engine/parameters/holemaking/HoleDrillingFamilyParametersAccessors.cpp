#include "engine/parameters/holemaking/HoleDrillingFamilyParametersAccessors.h"

#include "engine/parameters/EnumDescriptorSets.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr const wchar_t* kDrillingKeys = L"KavriCAM:MW.HoleMaking.Drilling.";
constexpr const wchar_t* kReamingKeys = L"KavriCAM:MW.HoleMaking.Reaming.";
constexpr const wchar_t* kTappingKeys = L"KavriCAM:MW.HoleMaking.ThreadTapping.";

GroupSpec HoleDrillingStrategySpec() {
    return GroupSpec(L"HoleDrillingStrategy", L"B0B32F2E-0774-473E-A809-5086F53987F2",
        {EnumParam(L"07811F48-1194-4833-923A-CC24A686A4C5", L"Type", 0, &GetHoleDrillingStrategyTypeDescriptors),
         DoubleParam(L"C592D67F-E798-43B1-B6B6-C0EAD33F9771", L"TotalHoleDepth", 5.0, KVUnits::Millimeter),
         DoubleParam(L"2146C810-AF62-4AED-A1DD-2697AFD2B229", L"ExitValue", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"5219B950-774C-466F-9794-5C7E577F75A5", L"DiveStep", 10.0, KVUnits::Millimeter),
         DoubleParam(L"2800C0D0-5DC1-43D4-8DCF-04FD3C5BC359", L"MinimumDistance", 10.0, KVUnits::Millimeter)})
        .KeyPrefix(kDrillingKeys)
        .TakesOver(&BaseHoleDrillingStrategyParametersAccessor::GetType);
}

GroupSpec HoleDrillingSpec() {
    return HoleDrillingParametersAccessor::Spec(L"HoleDrilling",
                                                {.group = L"A9EF03EB-6E90-4793-8DF7-982463D0689B",
                                                 .geometry = L"4B63C03E-7949-432A-89D7-EC92620165AA",
                                                 .strategy = L"E38EA754-6F59-4BFD-AB6F-D083E166DAB3",
                                                 .machiningRegimes = L"70D1A0D6-D007-4708-887F-A846D63912BB",
                                                 .auxiliaryTransformation = L"068A0D6E-FC9D-46C9-BCEC-5EAFB926ACA1"},
                                                kDrillingKeys);
}

GroupSpec HoleThreadTappingAuxiliaryTransformationSpec() {
    return HoleThreadTappingAuxiliaryTransformationParametersAccessor::Spec(
        L"HoleThreadTappingAuxiliaryTransformation",
        {.group = L"96932889-7679-4913-88A4-A69B80CC66D6",
         .entryAndExit = L"57BDB492-624E-42F8-B07E-C45A5C422D57",
         .transition = L"F0BF5EED-A92B-4A93-877D-10C5539717FB",
         .leadInOut = L"3A5460DE-7494-42AE-8D89-9AD18349D3F8",
         .movementLevel = L"CBAF4CC7-C226-4386-9D05-60E613162D8B"},
        kDrillingKeys);
}

GroupSpec HoleReamingStrategySpec() {
    return GroupSpec(L"HoleReamingStrategy", L"43797349-83BE-4FD1-9ABC-9078A05D5868",
        {DoubleParam(L"413545E0-6A49-4161-BD1C-64E7EFDB96FC", L"TotalHoleDepth", 5.0, KVUnits::Millimeter),
         DoubleParam(L"427FB84E-4FBE-4F6C-BBBB-021EC8CB82D0", L"ExitValue", 0.0, KVUnits::Millimeter).FromSource(),
         IntParam(L"C6B40681-A70C-47BC-B8BC-27685352018A", L"Repeats", 1)})
        .KeyPrefix(kReamingKeys)
        .TakesOver(&BaseHoleDrillingStrategyParametersAccessor::GetType);
}

GroupSpec HoleReamingSpec() {
    return HoleReamingParametersAccessor::Spec(L"HoleReaming",
                                               {.group = L"74BB6642-CB0E-4FFB-AC17-F02075ADACD7",
                                                .geometry = L"9A648AB6-519B-4F2A-BAB0-26397C08D5C1",
                                                .strategy = L"8DCD3A7B-1544-4F5B-8E83-C6F3649C3FC8",
                                                .machiningRegimes = L"1F59BE91-510F-4F6D-80C9-3A90AD6DF071",
                                                .auxiliaryTransformation = L"D5C55DE8-57CA-4DD2-961D-BEACE1369884"},
                                               kReamingKeys);
}

GroupSpec HoleThreadTappingGeometrySpec() {
    return GroupSpec(L"HoleThreadTappingGeometry", L"4FD6A62A-6622-47F7-B838-98BB8565387A",
        {EnumParam(L"32A591BA-855D-4E6D-9CEE-CBCCFA81D06E", L"ThreadStandard", 0, &Tools2::GetThreadStandardDescr),
         DoubleParam(L"58CCFCB8-7CFE-49B6-9757-9739BD3CE53D", L"ThreadPitch", 0.0, KVUnits::Millimeter).FromSource(),
         EnumParam(L"5178ED58-746C-48A5-9081-CBFC3C714980", L"ThreadDirection", 0, &Tools2::GetThreadDirectionDescr)
             .FromSource()})
        .KeyPrefix(kTappingKeys)
        .TakesOver(&HoleDrillingGeometryParametersAccessor::GetType);
}

GroupSpec HoleThreadTappingStrategySpec() {
    return GroupSpec(L"HoleThreadTappingStrategy", L"9A5D69AB-75B5-4B78-9A6A-0492CCF4A41E",
        {DoubleParam(L"E464D88D-202A-48C6-8C39-211A35ED9236", L"TotalHoleDepth", 5.0, KVUnits::Millimeter),
         DoubleParam(L"87AA7491-D259-4ED9-B412-3A453F4BF0F8", L"ExitValue", 0.0, KVUnits::Millimeter).FromSource()})
        .KeyPrefix(kTappingKeys)
        .TakesOver(&BaseHoleDrillingStrategyParametersAccessor::GetType);
}

GroupSpec HoleThreadTappingSpec() {
    return HoleThreadTappingParametersAccessor::Spec(
        L"HoleThreadTapping",
        {.group = L"9B6826F0-10FB-4E5F-B2CF-1605990FF3F9",
         .geometry = L"1550A8AC-CA9C-4F46-866C-5776CCE4BBFC",
         .strategy = L"9CCDE184-2150-42A5-93A5-E9D3C9231C95",
         .machiningRegimes = L"3CD16967-0A2B-49DF-9A5C-AE2AE9C01ACA",
         .auxiliaryTransformation = L"5E2AEEBC-2F25-45F8-AF17-B7639A8C9FF2"},
        kTappingKeys);
}
}  // namespace

uint32_t HoleDrillingStrategyParametersAccessor::GetVersion() {
    return BaseHoleDrillingStrategyParametersAccessor::GetVersion() + 7;
}
uint32_t HoleDrillingParametersAccessor::GetVersion() { return 5 + NestedVersions(); }
uint32_t HoleThreadTappingAuxiliaryTransformationParametersAccessor::GetVersion() { return 12 + NestedVersions(); }
uint32_t HoleReamingStrategyParametersAccessor::GetVersion() {
    return BaseHoleDrillingStrategyParametersAccessor::GetVersion() + 5;
}
uint32_t HoleReamingParametersAccessor::GetVersion() { return 5 + NestedVersions(); }
uint32_t HoleThreadTappingGeometryParametersAccessor::GetVersion() {
    return HoleDrillingGeometryParametersAccessor::GetVersion() + 2;
}
uint32_t HoleThreadTappingStrategyParametersAccessor::GetVersion() {
    return BaseHoleDrillingStrategyParametersAccessor::GetVersion() + 9;
}
uint32_t HoleThreadTappingParametersAccessor::GetVersion() { return 4 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(HoleDrillingStrategyParametersAccessor, HoleDrillingStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleDrillingParametersAccessor, HoleDrillingSpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleThreadTappingAuxiliaryTransformationParametersAccessor,
                             HoleThreadTappingAuxiliaryTransformationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleReamingStrategyParametersAccessor, HoleReamingStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleReamingParametersAccessor, HoleReamingSpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleThreadTappingGeometryParametersAccessor, HoleThreadTappingGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleThreadTappingStrategyParametersAccessor, HoleThreadTappingStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleThreadTappingParametersAccessor, HoleThreadTappingSpec)

}  // namespace Kavri::Cam::MW::HoleMaking
