#include "engine/parameters/turning/TransitionParametersAccessors.h"

#include "engine/parameters/milling/MillingEnums.h"

namespace Kavri::Cam::MW::Turning {
namespace {
constexpr int kWorkPlane = 2;
constexpr int kSection = 4;
constexpr int kEmploy = 0;
constexpr int kNone = 0;

GroupSpec AuxiliaryTransitionSpec() {
    return GroupSpec(L"AuxiliaryTransition", L"C6854601-B8B5-4C74-A981-B6B3A6E5CD0C",
        {EnumParam(L"88633148-714E-411E-8CF4-EABDB6036E1F", L"Type", kWorkPlane,
                   LocalEnumList{L"EntryExitType",
                                 {{2, L"WorkPlane"}, {3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}}}),
         DoubleParam(L"0FE9EFB7-CD5B-4158-B5B9-FDEE1C085CEF", L"AdaptiveLinkLength", 5.0)})
        .KeyPrefix(L"KavriCAM:MW.Turning.Parameters.");
}

GroupSpec LeadInOutBaseSpec() {
    // The shared lead list's name, with Section alone and at its value there.
    return GroupSpec(L"LeadInOutBase", L"C2E66467-AC50-430B-BB83-8846EA766492",
        {EnumParam(L"C1D25DCC-AA99-499D-A982-221B223E78BD", L"Type", kSection,
                   LocalEnumList{L"LeadInOutType", {{kSection, L"Section"}}}),
         DoubleParam(L"79CC0B1B-E134-4DDB-B611-67106417DC79", L"Length", 5.0, KVUnits::Millimeter),
         DoubleParam(L"4B93DB7F-3602-4EB8-A758-12B2A8096D68", L"InclinationAngle", 0.0, KVUnits::Degree)});
}

GroupSpec TransitionAdaptiveStrategyBaseSpec() {
    return GroupSpec(L"TransitionAdaptiveStrategyBase", L"841AF522-63FA-42E8-8F6E-ABC3468DD36C",
        {DoubleParam(L"4432A149-1FF5-48D4-981C-ECA8433DEA00", L"AdaptiveLinkLength", 5.0)});
}

GroupSpec TransitionBetweenLinesBaseSpec() {
    return GroupSpec(L"TransitionBetweenLinesBase", L"22AA2BF6-9BAB-4E91-A071-3559CBB8CD19",
        {EnumParam(L"E446977A-A466-4D2D-B3BF-C47EED86C5F7", L"UseRampOnEntry", kEmploy, &MW::Enums::GetEntryDescriptors),
         EnumParam(L"3ACE526D-144A-4D45-A216-7A3E57D590FA", L"UseRampOnExit", kAsEntry, &MW::Enums::GetExitDescriptors)});
}

// Carries the identifier of the type of the ramps between lines.
GroupSpec TransitionParametersBaseSpec() {
    return GroupSpec(L"TransitionParametersBase", L"22AA2BF6-9BAB-4E91-A071-3559CBB8CD19",
        {GroupParam(L"177DA4C7-E788-486D-8AE4-C7470B629A53", L"TransitionBetweenLines",
                    &TransitionBetweenLinesBaseParametersAccessor::GetType).NoHint(),
         GroupParam(L"95C92061-4FFD-4ED2-A338-3D4A126A0B5D", L"TransitionAdaptiveStrategy",
                    &TransitionAdaptiveStrategyBaseParametersAccessor::GetType).NoHint()});
}

GroupSpec TransitionBaseSpec() {
    return GroupSpec(L"TransitionBase", L"8BED4977-F4BB-494E-9830-ABDAAAFA892A",
        {EnumParam(L"76023A4B-F065-4EF1-9E8B-3651C2CE6867", L"SafeTransitionDefinition", kNone,
                   &MW::Enums::GetTurningSafeTransitionTypeDescriptors),
         DoubleParam(L"A028398F-4283-4B85-8126-37FABFCF21F0", L"GapSize", 0.0, KVUnits::Millimeter),
         DoubleParam(L"23B5CB63-3489-4BCE-A5DB-720D21BD7A65", L"SafeDiameter", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"5F6185A6-7F5F-4153-9ACE-D8D85769D8B5", L"RetractPlaneIncremental", 0.0, KVUnits::Millimeter),
         GroupParam(L"A7C2D72D-62C1-461A-85AB-58E6F6C872DD", L"TransitionParameters",
                    &TransitionParametersBaseParametersAccessor::GetType).NoHint()});
}
}  // namespace

uint32_t AuxiliaryTransitionParametersAccessor::GetVersion() { return 6; }
uint32_t LeadInOutBaseParametersAccessor::GetVersion() { return 2; }
uint32_t TransitionAdaptiveStrategyBaseParametersAccessor::GetVersion() { return 1; }
uint32_t TransitionBetweenLinesBaseParametersAccessor::GetVersion() { return 1; }
uint32_t TransitionParametersBaseParametersAccessor::GetVersion() { return 3; }
uint32_t TransitionBaseParametersAccessor::GetVersion() { return 5; }

KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryTransitionParametersAccessor, AuxiliaryTransitionSpec)
KAVRI_DEFINE_PARAMETER_GROUP(LeadInOutBaseParametersAccessor, LeadInOutBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TransitionAdaptiveStrategyBaseParametersAccessor, TransitionAdaptiveStrategyBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TransitionBetweenLinesBaseParametersAccessor, TransitionBetweenLinesBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TransitionParametersBaseParametersAccessor, TransitionParametersBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TransitionBaseParametersAccessor, TransitionBaseSpec)

}  // namespace Kavri::Cam::MW::Turning
