#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"

#include "engine/parameters/milling/MillingEnums.h"

namespace Kavri::Cam::MW::Turning {
namespace {
const std::vector<int> kLinkPointModelTypes{107, 23};
constexpr int kIgnore = 1;
constexpr int kAsStart = 0;
constexpr int kNone = 0;
constexpr int kEmploy = 0;

GroupSpec EntryAndExitBaseSpec() {
    return GroupSpec(L"EntryAndExitBase", L"957E03D1-71A2-4C4A-9B04-889B6BA3C472",
        {GroupParam(L"B1E381E3-AD54-408C-ABE7-21C754189E8F", L"StartEndPoint",
                    &AuxiliaryStartEndPointParametersAccessor::GetType).NoHint(),
         GroupParam(L"F42487BA-685D-4D98-8BD1-DAAB24453A80", L"ApproachRetract",
                    &AuxiliaryApproachRetractParametersAccessor::GetType).NoHint(),
         // The shared list's name, without AsStart.
         EnumParam(L"5AE495E9-CDEA-433B-840D-44381BFC1164", L"StartFromHomePosition", kIgnore,
                   LocalEnumList{L"HomePostion", {{1, L"Ignore"}, {2, L"StartPoint"}, {3, L"EndPoint"}}}),
         EnumParam(L"FC26A9A2-50B3-479C-A24F-4A842003D19E", L"FirstEntryLink", kNone,
                   &MW::Enums::GetTurningEntryLinkTypeDescriptors),
         ModelRefParam(L"13E11153-B895-46C3-960E-82B733AEE91C", L"EntryLinkPoint", kLinkPointModelTypes),
         EnumParam(L"8A88685C-A271-41B9-B504-418EE77523B4", L"UseRampOnEntry", kEmploy, &MW::Enums::GetEntryDescriptors),
         EnumParam(L"15A183D3-8082-4735-A85D-1A2B2DA1C56E", L"UseRampOnExit", kAsEntry, &MW::Enums::GetExitDescriptors),
         EnumParam(L"79D371F4-C9B1-4649-9C7F-AF6D61D5BB45", L"LastExitLink", kAsEntry,
                   &MW::Enums::GetTurningExitLinkTypeDescriptors),
         ModelRefParam(L"E5406924-0BE9-4BC7-865E-170F743E13FA", L"ExitLinkPoint", kLinkPointModelTypes),
         EnumParam(L"ECD7EF6C-1BE7-482F-A128-77BDE9A95957", L"ReturnToHomePosition", kAsStart,
                   &MW::Enums::GetHomePostionDescriptors)});
}

GroupSpec AuxiliaryTransformationsSpec() {
    return GroupSpec(L"AuxiliaryTransformations", L"208A59E8-A7F8-471B-87AB-1377B92CDF7E",
        {GroupParam(L"1995C1E0-ADF6-461F-A238-26E3A97A1783", L"EntryAndExit",
                    &EntryAndExitBaseParametersAccessor::GetType).NoHint(),
         GroupParam(L"A17E54E8-6478-45D6-B80E-7D60AC7A3AC1", L"Transition",
                    &AuxiliaryTransitionParametersAccessor::GetType).NoHint(),
         GroupParam(L"C157D789-C925-4782-BCB3-17FA65F3A9FE", L"LeadInOut",
                    &AuxiliaryLeadInOutParametersAccessor::GetType).NoHint(),
         GroupParam(L"653122CD-DC6F-4920-AA95-761DDE6BD701", L"MovementLevel",
                    &AuxiliaryMovementLevelParametersAccessor::GetType).NoHint()})
        .KeyPrefix(L"KavriCAM:MW.Turning.");
}
}  // namespace

uint32_t EntryAndExitBaseParametersAccessor::GetVersion() {
    return 4 + AuxiliaryStartEndPointParametersAccessor::GetVersion() + AuxiliaryApproachRetractParametersAccessor::GetVersion();
}

uint32_t AuxiliaryTransformationsParametersAccessor::GetVersion() {
    return 4 + EntryAndExitBaseParametersAccessor::GetVersion() + AuxiliaryTransitionParametersAccessor::GetVersion() +
           AuxiliaryLeadInOutParametersAccessor::GetVersion() + AuxiliaryMovementLevelParametersAccessor::GetVersion();
}

KAVRI_DEFINE_PARAMETER_GROUP(EntryAndExitBaseParametersAccessor, EntryAndExitBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryTransformationsParametersAccessor, AuxiliaryTransformationsSpec)

}  // namespace Kavri::Cam::MW::Turning
