#include "engine/parameters/holemaking/HoleDrillingParametersAccessors.h"

#include "engine/parameters/EnumDescriptorSets.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr const wchar_t* kDrillingKeys = L"KavriCAM:MW.HoleMaking.Drilling.";

GroupSpec BaseHoleDrillingStrategySpec() {
    return GroupSpec(L"BaseHoleDrillingStrategy", L"BB3E988A-8ACD-4121-82D8-1860587CE524",
        {EnumParam(L"9FB61212-2D16-4435-98AC-77649B33EA29", L"HoleDepth", 0, &GetHoleDepthTypeDescriptors),
         EnumParam(L"0829C121-2263-43EB-B94D-EA7D65C2132A", L"HoleBottom", 0, &GetHoleBottomDescriptors),
         DoubleParam(L"0B40CFF6-30A5-4C29-A972-7A7FE510D157", L"PauseTime", 0.0, KVUnits::Second),
         DoubleParam(L"D0D7D034-EE3A-4FDD-B7E2-ADB8A26C6FEC", L"CutTolerance", 0.1),
         // Named like the system-wide list, but offering Auto alone.
         EnumParam(L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27", L"ToolPointContact", 0,
                   LocalEnumList{L"ToolPointContact", {{0, L"Auto"}}})
             .NoHint()})
        .KeyPrefix(kDrillingKeys);
}

GroupSpec DrillingPointSpec() {
    return GroupSpec(L"DrillingPoint", L"5ABC66B2-CAAB-4E87-99F9-A2FEE4F14EFE",
        {ModelRefParam(L"22C16D98-828E-4C41-B971-20E90B2B707B", L"Point", kHoleReferenceTypes),
         DoubleParam(L"FD4FB2F1-21B9-4219-B156-D2FC6D5C27C0", L"Diameter", 0.0, KVUnits::Millimeter),
         DoubleParam(L"D7934583-D06F-411A-8FF4-E33A8FC1217A", L"Depth", 0.0, KVUnits::Millimeter),
         DoubleParam(L"4F38D28E-5FFF-40F7-BD0C-895063FB06B1", L"FromX", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"4EB5D5C0-6F1D-44DB-86E3-31DC963F41A3", L"FromY", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"98D9DF4C-D884-4EDC-B26F-806973AA61FE", L"FromZ", 0.0, KVUnits::Millimeter).FromSource()})
        .KeyPrefix(kDrillingKeys);
}

GroupSpec HoleDrillingGeometrySpec() {
    return GroupSpec(L"HoleDrillingGeometry", L"1F667AAF-7575-4061-914E-3353A3B688EA",
        {ListParam(L"D4D7ED11-2BF5-4BB6-9EF2-8CCF448E8B2F", L"Holes", &DrillingPointParametersAccessor::GetType),
         BoolParam(L"A4976E51-BDAC-4CDA-AF86-1E627CA341B2", L"UseFixture", true),
         DoubleParam(L"62A6A547-465F-4721-97E7-BD28AF1DAFE7", L"SafeGap", 0.0, KVUnits::Millimeter).FromSource()})
        .KeyPrefix(kDrillingKeys)
        .TakesOver(&GougeCollisionControlParametersAccessor::GetType);
}

GroupSpec HoleDrillingAuxiliaryTransformationSpec() {
    return HoleDrillingAuxiliaryTransformationParametersAccessor::Spec(
        L"HoleDrillingAuxiliaryTransformation",
        {.group = L"50ED69C3-2383-4034-A7C1-ABAC09339C84",
         .entryAndExit = L"826EEB61-537C-4FE9-B089-CB18441AB8C0",
         .transition = L"F1FC2251-E68F-426B-B09B-F63CDF8A9E9B",
         .leadInOut = L"7E6DCCD8-3927-4D34-8EEF-DF29F3B3E379",
         .movementLevel = L"98F66F33-1328-43B7-BB90-47CF4B32B0AC"},
        kDrillingKeys);
}

GroupSpec HoleMakingLeadInBaseSpec() {
    return GroupSpec(L"HoleMakingLeadInBase", L"04C3A2BF-6527-457C-8C95-08E9CAB8C3C8",
        {EnumParam(L"CF067B19-566D-4FAB-9A65-0DCBB0A310F4", L"Type", 7, &Enums::GetLeadInOutTypeDescriptors),
         DoubleParam(L"E067F99B-F547-4F2D-9012-0234E7C5A420", L"Length", 5.0, KVUnits::Millimeter)})
        .KeyPrefix(kDrillingKeys);
}
}  // namespace

uint32_t BaseHoleDrillingStrategyParametersAccessor::GetVersion() { return 2; }
uint32_t DrillingPointParametersAccessor::GetVersion() { return 4; }
uint32_t HoleMakingLeadInBaseParametersAccessor::GetVersion() { return 16; }
uint32_t HoleDrillingGeometryParametersAccessor::GetVersion() {
    return GougeCollisionControlParametersAccessor::GetVersion() + 8;
}
uint32_t HoleDrillingAuxiliaryTransformationParametersAccessor::GetVersion() { return 13 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(BaseHoleDrillingStrategyParametersAccessor, BaseHoleDrillingStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(DrillingPointParametersAccessor, DrillingPointSpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleDrillingGeometryParametersAccessor, HoleDrillingGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleDrillingAuxiliaryTransformationParametersAccessor,
                             HoleDrillingAuxiliaryTransformationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleMakingLeadInBaseParametersAccessor, HoleMakingLeadInBaseSpec)

}  // namespace Kavri::Cam::MW::HoleMaking
