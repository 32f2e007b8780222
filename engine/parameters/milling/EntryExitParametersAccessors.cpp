#include "engine/parameters/milling/EntryExitParametersAccessors.h"

#include "engine/parameters/milling/MillingEnums.h"

namespace Kavri::Cam::MW::Milling {
namespace {
constexpr int kIgnoreHome = 1;
constexpr int kClearanceArea = 1;
constexpr int kEmploy = 0;
constexpr int kAsStart = 0;
constexpr int kAutomaticPlane = 0;
constexpr int kDirect = 3;
constexpr int kIgnore = 1;

GroupSpec EntryAndExitBaseSpec() {
    return GroupSpec(L"EntryAndExitBase", L"8C008DB2-FCEA-46EC-A035-ED0AD2E5DDA6",
        {GroupParam(L"D78C7FB0-CB25-47DC-997D-4352ED6AE9F5", L"StartEndPoint",
                    &AuxiliaryStartEndPointParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"E44C00AA-F488-4858-B1EC-A11DDE1C67EA", L"ApproachRetract",
                    &AuxiliaryApproachRetractParametersAccessor::GetType)
             .NoHint(),
         // The path cannot start "as start": this list leaves out 0.
         EnumParam(L"85D90A25-D547-4AFA-A505-73814A5397E6", L"StartFromHomePosition", kIgnoreHome,
                   LocalEnumList{L"HomePostion", {{1, L"Ignore"}, {2, L"StartPoint"}, {3, L"EndPoint"}}}),
         EnumParam(L"5DECD067-DD94-46F5-A923-0FD8DB7CD5A9", L"FirstEntryLink", kClearanceArea,
                   &Enums::GetMillingEntryLinkTypeDescriptors),
         EnumParam(L"92D6291B-11EC-44FE-B617-639AFF3355BF", L"UseRampOnEntry", kEmploy, &Enums::GetEntryDescriptors),
         EnumParam(L"15A183D3-8082-4735-A85D-1A2B2DA1C56E", L"UseRampOnExit", kAsEntry, &Enums::GetExitDescriptors),
         EnumParam(L"ED009FEF-C2BB-4D3F-9134-E656C0812780", L"LastExitLink", kAsEntry,
                   &Enums::GetMillingExitLinkTypeDescriptors),
         EnumParam(L"8DDE3E46-2B99-4B5B-A60E-8F8654089631", L"ReturnToHomePosition", kAsStart,
                   &Enums::GetHomePostionDescriptors)});
}

GroupSpec LinksParametersBaseSpec() {
    return GroupSpec(L"LinksParametersBase", L"5B444B62-4CCD-46EF-9657-A57C20C3005C",
        {EnumParam(L"155D4727-6E70-4D78-B39C-DD5362A33856", L"SafeTransitionDefinition", kAutomaticPlane,
                   &Enums::GetSafeTransitionTypeDescriptors),
         DoubleParam(L"AD20E321-5D42-4614-896F-86A7B7EFC07F", L"GapSize", 10.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"CD9D442A-F4B8-444C-81FF-675FA2D14EB1", L"ClearancePlaneHeight", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"AB0A90D6-0459-4F1C-BE4B-9A42F0F8FCC6", L"RetractPlaneIncremental", 20.0, KVUnits::Millimeter),
         DoubleParam(L"747618A9-7BA2-4BBD-B892-CA4941B13D4E", L"MaxTransitionDistance", 10.0)});
}

GroupSpec AdaptiveBaseSpec() {
    return GroupSpec(L"AdaptiveBase", L"AD173BCA-4592-41CB-BB4F-5E2C3C0D6757",
        {DoubleParam(L"8AF13CBA-58CD-475F-909E-868742A33EEF", L"AdaptiveLinkClearance", 0.5, KVUnits::Millimeter),
         DoubleParam(L"D3EC819E-CF41-4066-94D7-4CB7EC6113BF", L"AdaptiveLinkLength", 5.0),
         DoubleParam(L"7641E288-816E-42CB-BCF0-E21AA2078DB6", L"AdaptiveLinksSafeDistance", 0.0, KVUnits::Millimeter).NoHint(),
         DoubleParam(L"BD432C3F-58A8-4398-8AA0-C2614A903B94", L"AdaptiveMaximalLinkRadius", 1.0, KVUnits::Millimeter)
             .NoHint()});
}

GroupSpec TransitionTypeBaseSpec() {
    return GroupSpec(L"TransitionTypeBase", L"26181EAC-360B-4336-A9B7-B712DF23E7EA",
        {EnumParam(L"E9B8FA23-0CC7-41FD-9446-09A2C4646AA2", L"PassLinkType", kDirect, &Enums::GetPassLinkTypeDescriptors),
         EnumParam(L"8F741643-6388-4FE4-9E37-0B46FEA23191", L"Entry", kIgnore, &Enums::GetEntryDescriptors),
         EnumParam(L"D4C52414-9B6E-4891-8AB3-3C86E05385B8", L"Exit", kAsEntry, &Enums::GetExitDescriptors)});
}

// One default override of a link kind's integer member.
GroupSpec& OverrideLink(GroupSpec& spec, const wchar_t* link, const wchar_t* member, int value) {
    return spec.Override({CString(link), CString(member)}, [value] { return std::make_unique<IntValue>(value); });
}

GroupSpec TransitionTypesSpec() {
    GroupSpec spec(L"TransitionTypes", L"90CF7DFB-A36D-4E41-9885-7C576F8806BE",
        {GroupParam(L"16A7693C-EE5F-44DC-8887-3AE91CE0B459", L"LinksBetweenLayers",
                    &TransitionTypeBaseParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"A07F126C-7BDA-4C54-9373-BFE66F4FECF8", L"LinksBetweenLines",
                    &TransitionTypeBaseParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"13C98871-9053-4D3C-B8A4-FF7AE5C0D241", L"LinksBetweenZones",
                    &TransitionTypeBaseParametersAccessor::GetType)
             .NoHint(),
         GroupParam(L"6296932D-C924-4B5B-98F0-BE615581F2B8", L"AdaptiveStratagyTransition",
                    &AdaptiveBaseParametersAccessor::GetType)
             .NoHint()});
    // Pass link, entry and exit of each link kind, in this order.
    struct LinkDefaults {
        const wchar_t* link;
        int passLink, entry, exit;
    };
    for (const LinkDefaults& d : {LinkDefaults{L"LinksBetweenLayers", 1, 0, 0}, LinkDefaults{L"LinksBetweenLines", 3, 1, 0},
                                  LinkDefaults{L"LinksBetweenZones", 0, 0, 1}}) {
        OverrideLink(spec, d.link, L"PassLinkType", d.passLink);
        OverrideLink(spec, d.link, L"Entry", d.entry);
        OverrideLink(spec, d.link, L"Exit", d.exit);
    }
    return spec;
}
}  // namespace

uint32_t EntryAndExitBaseParametersAccessor::GetVersion() {
    return 10 + AuxiliaryStartEndPointParametersAccessor::GetVersion() + AuxiliaryApproachRetractParametersAccessor::GetVersion();
}
uint32_t LinksParametersBaseParametersAccessor::GetVersion() { return 7; }
uint32_t AdaptiveBaseParametersAccessor::GetVersion() { return 2; }
uint32_t TransitionTypeBaseParametersAccessor::GetVersion() { return 5; }
uint32_t TransitionTypesParametersAccessor::GetVersion() { return 20; }

KAVRI_DEFINE_PARAMETER_GROUP(EntryAndExitBaseParametersAccessor, EntryAndExitBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(LinksParametersBaseParametersAccessor, LinksParametersBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(AdaptiveBaseParametersAccessor, AdaptiveBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TransitionTypeBaseParametersAccessor, TransitionTypeBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TransitionTypesParametersAccessor, TransitionTypesSpec)

}  // namespace Kavri::Cam::MW::Milling
