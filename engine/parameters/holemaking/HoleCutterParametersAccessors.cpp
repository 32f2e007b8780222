#include "engine/parameters/holemaking/HoleCutterParametersAccessors.h"

#include "engine/parameters/EnumDescriptorSets.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr const wchar_t* kCenteringKeys = L"KavriCAM:MW.HoleMaking.Centering.";
constexpr const wchar_t* kCounterboreKeys = L"KavriCAM:MW.HoleMaking.Counterbore.";
constexpr const wchar_t* kCountersinkKeys = L"KavriCAM:MW.HoleMaking.Countersink.";

// The strategy groups' own single-valued tool contact list.
ParamSpec ToolPointContactParam() {
    return EnumParam(L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27", L"ToolPointContact", 0,
                     LocalEnumList{L"ToolPointContact", {{0, L"Auto"}}})
        .NoHint();
}

GroupSpec HoleCenteringStrategySpec() {
    return GroupSpec(L"HoleCenteringStrategy", L"5CDDEB5C-B05E-4F88-B270-CFCA92D940A5",
        {DoubleParam(L"124F8961-61BD-4D7E-A1E5-5D3F4CE52061", L"TotalHoleDepth", 5.0, KVUnits::Millimeter),
         DoubleParam(L"581BB11B-ED9E-4327-9249-B8330E56CABC", L"ExitValue", 0.0, KVUnits::Millimeter).FromSource()})
        .KeyPrefix(kCenteringKeys)
        .TakesOver(&BaseHoleDrillingStrategyParametersAccessor::GetType);
}

GroupSpec HoleCenteringSpec() {
    return HoleCenteringParametersAccessor::Spec(L"HoleCentering",
                                                 {.group = L"3082B628-D8D6-4D71-8AE4-F8AFC618AEA9",
                                                  .geometry = L"C857B84B-F526-44E1-8F7D-CD0B38EBDF7C",
                                                  .strategy = L"DDEF2390-5A8B-4DD8-8D0D-74ADC5FB928E",
                                                  .machiningRegimes = L"5F0C37C3-BF52-477E-93C9-94002CECCBB5",
                                                  .auxiliaryTransformation = L"907BFB2B-FBE0-44D0-B3EB-FAAB3BC29F98"},
                                                 kCenteringKeys);
}

GroupSpec CounterborePointSpec() {
    return GroupSpec(L"CounterborePoint", L"8FBABEE9-3CFB-4467-A69A-C09045BE2C0D",
        {ModelRefParam(L"CAF80008-16EB-43B9-A310-96B2A762F0A9", L"PairObject", kHoleReferenceTypes).NoHint()})
        .KeyPrefix(kCounterboreKeys)
        .TakesOver(&DrillingPointParametersAccessor::GetType);
}

GroupSpec HoleCounterboreGeometrySpec() {
    return GroupSpec(L"HoleCounterboreGeometry", L"2F87FB0F-1ACC-45EF-BBAC-934A71D0F099",
        {ListParam(L"0D59C884-B3CF-4737-8B76-F268E4B71349", L"Holes", &CounterborePointParametersAccessor::GetType),
         BoolParam(L"5C66B847-857B-46C8-A87E-50002C87DC0C", L"UseFixture", true),
         DoubleParam(L"F13118EB-8DBD-4097-A0F0-19BA0FC6F718", L"SafeGap", 0.0, KVUnits::Millimeter).FromSource()})
        .KeyPrefix(kCounterboreKeys)
        .TakesOver(&GougeCollisionControlParametersAccessor::GetType);
}

GroupSpec HoleCounterboreStrategySpec() {
    return GroupSpec(L"HoleCounterboreStrategy", L"5F6FDDBF-A8BC-4CF8-80BF-22436A1B6F12",
        {EnumParam(L"4DEFA5F3-1862-425B-BA56-2C935CDFF301", L"HoleDepth", 0, &GetHoleDepthTypeDescriptors),
         DoubleParam(L"6F4E1176-D1FA-479D-9C2F-71E50521E1C7", L"TotalHoleDepth", 5.0, KVUnits::Millimeter),
         EnumParam(L"31419F82-970A-435F-80F5-A64B12B264AE", L"HoleBottom", 0, &GetHoleBottomDescriptors),
         DoubleParam(L"FEE6B8CF-FD73-428E-AEB1-929C36D10236", L"ExitValue", 0.0, KVUnits::Millimeter),
         DoubleParam(L"31964DF4-26F4-41F6-88BD-7ECD3B38FE77", L"PauseTime", 0.0, KVUnits::Second),
         DoubleParam(L"588ACD5D-D20F-48EB-B8FE-0E80D953C05D", L"CutTolerance", 0.1),
         ToolPointContactParam()})
        .KeyPrefix(kCounterboreKeys);
}

GroupSpec HoleCounterboreSpec() {
    return HoleCounterboreParametersAccessor::Spec(L"HoleCounterbore",
                                                   {.group = L"94D387E8-A5FB-4755-8D18-0750D9A1B57C",
                                                    .geometry = L"B4AFD05A-4F55-4DF2-91B8-879D86533AFE",
                                                    .strategy = L"F0E0AD33-4CC6-4B14-A2D1-FEB18030B091",
                                                    .machiningRegimes = L"F9E73482-E5F0-4D27-B76F-408C9D59B99E",
                                                    .auxiliaryTransformation = L"F19A3659-FCF1-44E6-B5AF-5E8C03F8E063"},
                                                   kCounterboreKeys);
}

GroupSpec HoleCountersinkStrategySpec() {
    return GroupSpec(L"HoleCountersinkStrategy", L"EB94B7CA-C847-45A9-A3D7-4B146D2D9406",
        {EnumParam(L"F187A00B-2338-40A6-B59C-DFA69C486EC9", L"HoleDepth", 0, &GetHoleDepthTypeDescriptors),
         DoubleParam(L"203E0C5D-D413-4ADC-A479-AA80B2617F31", L"TotalHoleDepth", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"559A31A2-F972-4447-BA3B-DFAFB5303255", L"PauseTime", 0.0, KVUnits::Second),
         DoubleParam(L"ACBF84D4-ADB3-4103-A9E3-67CDE657DB79", L"CutTolerance", 0.1),
         ToolPointContactParam()})
        .KeyPrefix(kCountersinkKeys);
}

GroupSpec HoleCountersinkSpec() {
    return HoleCountersinkParametersAccessor::Spec(L"HoleCountersink",
                                                   {.group = L"09308B8E-74D0-494F-BA45-11F4A556567D",
                                                    .geometry = L"C4C443B2-4428-41A0-BA58-415CBE97E478",
                                                    .strategy = L"1D53E010-B5C7-4D16-9B09-3D94DA2992A8",
                                                    .machiningRegimes = L"CA519702-3062-4D6B-9739-B2BB38F877C1",
                                                    .auxiliaryTransformation = L"15D82262-2EF9-44AC-A6F9-DAAC620B0053"},
                                                   kCountersinkKeys);
}
}  // namespace

uint32_t HoleCenteringStrategyParametersAccessor::GetVersion() {
    return BaseHoleDrillingStrategyParametersAccessor::GetVersion() + 10;
}
uint32_t HoleCenteringParametersAccessor::GetVersion() { return 6 + NestedVersions(); }
uint32_t CounterborePointParametersAccessor::GetVersion() { return DrillingPointParametersAccessor::GetVersion() + 10; }
uint32_t HoleCounterboreGeometryParametersAccessor::GetVersion() {
    return GougeCollisionControlParametersAccessor::GetVersion() + 11;
}
uint32_t HoleCounterboreStrategyParametersAccessor::GetVersion() { return 10; }
uint32_t HoleCounterboreParametersAccessor::GetVersion() { return 8 + NestedVersions(); }
uint32_t HoleCountersinkStrategyParametersAccessor::GetVersion() { return 10; }
uint32_t HoleCountersinkParametersAccessor::GetVersion() { return 6 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(HoleCenteringStrategyParametersAccessor, HoleCenteringStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleCenteringParametersAccessor, HoleCenteringSpec)
KAVRI_DEFINE_PARAMETER_GROUP(CounterborePointParametersAccessor, CounterborePointSpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleCounterboreGeometryParametersAccessor, HoleCounterboreGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleCounterboreStrategyParametersAccessor, HoleCounterboreStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleCounterboreParametersAccessor, HoleCounterboreSpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleCountersinkStrategyParametersAccessor, HoleCountersinkStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleCountersinkParametersAccessor, HoleCountersinkSpec)

}  // namespace Kavri::Cam::MW::HoleMaking
