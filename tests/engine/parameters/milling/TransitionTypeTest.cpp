// The milling transition group. Its built-in texts follow the country
// setting when the type is first built, so this source is built into one
// program per setting (KAVRI_TEST_COUNTRY) and sets it before anything runs.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "kavri/host/Country.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Milling;

namespace {
constexpr Kavri::Kernel::Country kCountry = static_cast<Kavri::Kernel::Country>(KAVRI_TEST_COUNTRY);
const bool kCountrySet = (Kavri::Kernel::SetCOUNTRY(kCountry), true);

const ValueList kShortTransitions{{2, L"WorkPlane"}, {3, L"StartEndPoint"}, {5, L"ClearanceArea"}};
const ValueList kAllTransitions{
    {2, L"WorkPlane"}, {3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}, {6, L"NextLayer"}};
const ValueList kPlainMovements{{0, L"Horizontal"}, {1, L"Direct"}, {3, L"Surface"}, {4, L"Spline"}};
const ValueList kSteppedMovements{{0, L"Horizontal"}, {1, L"Direct"}, {3, L"Surface"}, {4, L"Spline"}, {5, L"Step"}};
const ValueList kAllMovements{{0, L"Horizontal"}, {1, L"Direct"}, {2, L"Arc"},
                              {3, L"Surface"},    {4, L"Spline"}, {5, L"Step"}};
const ValueList kMinDistanceParams{{0, L"ToolDiameterPercent"}, {1, L"Value"}};

// The members with texts of their own: the Russian name and description and
// the English name.
struct BuiltIn {
    const wchar_t* name;
    const wchar_t* russianName;
    const wchar_t* russianDescription;
    const wchar_t* englishName;
};
const wchar_t* const kFarAreas =
    L"Задание порогового значения расстояния для определения перехода между дальними областями";
const BuiltIn kBuiltIns[] = {
    {L"MovementType", L"Соединение", L"Выбор типа соединения между проходами траектории", L"Connection"},
    {L"OutGroupExtMinDistanceValue", L"Минимальное расстояние",
     L"Задание порогового значения расстояния для определения перехода между группами проходов", L"Minimal distance"},
    {L"LayerOutGroupExtMinDistanceValue", L"Минимальное расстояние", kFarAreas, L"Minimal distance"},
    {L"AreaLargeExtMinDistanceParams", L"Параметры минимального расстояния",
     L"Выбор параметра задания порогового значения расстояния для определения перехода между дальними областями",
     L"Minimal distance parameters"},
    {L"AreaLargeExtMinDistancePercent", L"Минимальное расстояние", kFarAreas, L"Minimal distance"},
    {L"AreaLargeExtMinDistanceValue", L"Минимальное расстояние", kFarAreas, L"Minimal distance"},
};

const BuiltIn* FindBuiltIn(const CString& name) {
    for (const BuiltIn& b : kBuiltIns)
        if (name == b.name) return &b;
    return nullptr;
}

ExpectedType TransitionTable() {
    ExpectedType table{L"3DBB9327-EC44-4190-966D-530255204FF6", 10, L"KavriCAM:MW.Milling.Parameters.AuxiliaryTransition.",
        L"KavriCAM:MW.Milling.Parameters.AuxiliaryTransition",
        {
         {.name = L"TransitionType", .kind = kEnum, .id = L"47937908-7217-4C4F-9884-4D3F331BA464", .number = 2, .enumName = L"EntryExitType", .enumValues = kShortTransitions},
         {.name = L"MovementType", .kind = kEnum, .id = L"1FC3D262-1C52-48D6-ABF0-687128A7FC72", .number = 1, .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kPlainMovements},
         {.name = L"AdaptiveGap", .kind = kDouble, .id = L"67C5867B-5D33-40C5-A822-0C5845E374BC", .number = 0.5, .unit = L"mm"},
         {.name = L"AdaptiveLength", .kind = kDouble, .id = L"83939F19-B6F2-4920-8FE8-70E574D0FE8F", .number = 0, .unit = L"mm"},
         {.name = L"AdaptiveRadius", .kind = kDouble, .id = L"FF72B4A6-9CB8-4D33-AF42-FAA5A577B5CC", .number = 0, .unit = L"mm"},
         {.name = L"AdaptiveMinDistanceParams", .kind = kEnum, .id = L"09A0DD52-0535-4D93-AA99-CC788A5CF1D0", .number = 0, .enumName = L"AuxiliaryTransitionMinDistanceParams", .enumValues = kMinDistanceParams},
         {.name = L"AdaptiveMinDistancePercent", .kind = kDouble, .id = L"61092D73-E3CB-491D-A51E-6AAFE32A96CD", .number = 200},
         {.name = L"AdaptiveMinDistanceValue", .kind = kDouble, .id = L"8878878A-47C3-4211-8049-B439E0597113", .number = 0, .unit = L"mm"},
         {.name = L"InGroupTransitionType", .kind = kEnum, .id = L"9AB7FB15-CA42-4599-972C-4EC73F077DBE", .number = 2, .enumName = L"EntryExitType", .enumValues = kAllTransitions},
         {.name = L"InGroupMovementType", .kind = kEnum, .id = L"E08B13CD-83F8-4C01-82B9-5C422D1FD090", .number = 1, .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kAllMovements},
         {.name = L"OutGroupTransitionType", .kind = kEnum, .id = L"33AB3231-3235-4BCE-AC17-A8892F19BA6D", .number = 2, .enumName = L"EntryExitType", .enumValues = kAllTransitions},
         {.name = L"OutGroupMovementType", .kind = kEnum, .id = L"BDA7EDDC-C650-4736-8EE3-A3F6C210068B", .number = 1, .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kSteppedMovements},
         {.name = L"OutGroupMinDistanceParams", .kind = kEnum, .id = L"DB31CBE6-E2E8-47E3-9C17-A66B251FBFDD", .number = 0, .enumName = L"AuxiliaryTransitionMinDistanceParams", .enumValues = kMinDistanceParams},
         {.name = L"OutGroupMinDistancePercent", .kind = kDouble, .id = L"3A1D2F7B-7E80-4BB1-96F9-096F7822F461", .number = 200},
         {.name = L"OutGroupMinDistanceValue", .kind = kDouble, .id = L"1208FC69-3E83-441A-9E9C-A630FC93D430", .number = 0, .unit = L"mm"},
         {.name = L"OutGroupExtMinDistanceValue", .kind = kDouble, .id = L"61CBE2F5-9B95-4EF1-B81B-56E6723317E9", .number = 0, .unit = L"mm", .fromSource = true},
         {.name = L"LayerTransitionType", .kind = kEnum, .id = L"9CAB977D-D334-464C-9C5F-8361C8FF0727", .number = 3, .enumName = L"EntryExitType", .enumValues = kAllTransitions},
         {.name = L"LayerMovementType", .kind = kEnum, .id = L"BC20DD63-65E9-4421-AAC6-3809F243F0C1", .number = 0, .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kPlainMovements},
         {.name = L"LayerInGroupTransitionType", .kind = kEnum, .id = L"16C84844-13B1-4432-876D-B7BDF794991E", .number = 3, .enumName = L"EntryExitType", .enumValues = kAllTransitions},
         {.name = L"LayerInGroupMovementType", .kind = kEnum, .id = L"ABF66CAE-F8DC-44A0-BA05-DA72384023A5", .number = 0, .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kSteppedMovements},
         {.name = L"LayerOutGroupTransitionType", .kind = kEnum, .id = L"3E82E93B-CA65-4099-B977-D21C577530C3", .number = 3, .enumName = L"EntryExitType", .enumValues = kAllTransitions},
         {.name = L"LayerOutGroupMovementType", .kind = kEnum, .id = L"1100E60A-6432-4BB9-B23C-9B1EF23B6A11", .number = 0, .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kSteppedMovements},
         {.name = L"LayerOutGroupMinDistanceParams", .kind = kEnum, .id = L"22790A2A-28CA-49BD-AA25-A0622439E1B2", .number = 0, .enumName = L"AuxiliaryTransitionMinDistanceParams", .enumValues = kMinDistanceParams},
         {.name = L"LayerOutGroupMinDistancePercent", .kind = kDouble, .id = L"6C04D983-92A8-42C4-8889-DF876B8779AE", .number = 200},
         {.name = L"LayerOutGroupMinDistanceValue", .kind = kDouble, .id = L"0A7944C4-2969-46F6-868B-B1946A73F00D", .number = 0, .unit = L"mm"},
         {.name = L"LayerOutGroupExtMinDistanceValue", .kind = kDouble, .id = L"727D501F-D892-4591-B9DD-C653865C7669", .number = 0, .unit = L"mm", .fromSource = true},
         {.name = L"AreaTransitionType", .kind = kEnum, .id = L"C8876B2E-2E2C-4A40-A68F-DE9036EF4ABE", .number = 3, .enumName = L"EntryExitType", .enumValues = kShortTransitions},
         {.name = L"AreaMovementType", .kind = kEnum, .id = L"947C866F-A96F-451A-9F2A-039CB6A293F7", .number = 0, .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kPlainMovements},
         {.name = L"AreaSmallTransitionType", .kind = kEnum, .id = L"786136C5-BDDE-490E-8D16-3777FECA653B", .number = 3, .enumName = L"EntryExitType", .enumValues = kAllTransitions},
         {.name = L"AreaSmallMovementType", .kind = kEnum, .id = L"83A3B8B7-B756-484B-AA91-D9A217570933", .number = 0, .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kSteppedMovements},
         {.name = L"AreaLargeTransitionType", .kind = kEnum, .id = L"80FF6C7F-0861-4E1B-8F92-CDF308638481", .number = 3, .enumName = L"EntryExitType", .enumValues = kAllTransitions},
         {.name = L"AreaLargeMovementType", .kind = kEnum, .id = L"EE4168C4-0F55-4EE8-97B2-E0CD8D2C01A2", .number = 0, .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kSteppedMovements},
         {.name = L"AreaLargeMinDistanceValue", .kind = kDouble, .id = L"87750102-E41B-47DF-8A22-A4B10A2D1464", .number = 0, .unit = L"mm", .fromSource = true},
         {.name = L"AreaLargeExtMinDistanceParams", .kind = kEnum, .id = L"7C0F53A9-BFA0-400B-8014-76F0F92B102F", .number = 0, .enumName = L"AuxiliaryTransitionMinDistanceParams", .enumValues = kMinDistanceParams},
         {.name = L"AreaLargeExtMinDistancePercent", .kind = kDouble, .id = L"E53DF4BA-9B69-458E-A7BE-017176B1D2C7", .number = 200},
         {.name = L"AreaLargeExtMinDistanceValue", .kind = kDouble, .id = L"7A68B4FC-91F6-4991-AAB0-39ECDF6BE649", .number = 0, .unit = L"mm"}}};
    return table;
}
}  // namespace

TEST(MillingTransitionType, MatchesItsTableWithTheBuiltInTextsOfTheCountry) {
    ASSERT_TRUE(kCountrySet);
    ExpectedType table = TransitionTable();
    // English built-in texts stand in the name and leave the description
    // empty; the Russian ones are checked below.
    for (ExpectedParam& p : table.params) {
        if (const BuiltIn* b = FindBuiltIn(p.name)) {
            p.key = kCountry == Kavri::Kernel::Country::Russia ? b->russianName : b->englishName;
            p.hasHint = false;
        }
    }
    if (kCountry != Kavri::Kernel::Country::Russia) {
        ExpectTypeMatches(AuxiliaryTransitionParametersAccessor::GetType(), table);
    }
    const auto type = AuxiliaryTransitionParametersAccessor::GetType();
    int builtIns = 0;
    for (const auto& d : type->GetDescriptors()) {
        const BuiltIn* b = FindBuiltIn(d->GetSystemName());
        if (!b) continue;
        ++builtIns;
        SCOPED_TRACE(d->GetSystemName().ToUtf8());
        if (kCountry == Kavri::Kernel::Country::Russia) {
            EXPECT_EQ(d->GetName(), b->russianName);
            EXPECT_EQ(d->GetDescription(), b->russianDescription);
        } else {
            EXPECT_EQ(d->GetName(), b->englishName);
            EXPECT_EQ(d->GetDescription(), CString());
        }
    }
    EXPECT_EQ(builtIns, 6);
    // Every other member keeps its translation keys whatever the country.
    EXPECT_EQ(type->GetDescriptors()[0]->GetName(), L"KavriCAM:MW.Milling.Parameters.AuxiliaryTransition.TransitionType");
    EXPECT_EQ(AuxiliaryTransitionParametersAccessor::GetVersion(), 10u);
    ExpectValueListDomains(type, {{L"EntryExitType", L"KavriCAM:MW.Enums"},
                                  {L"AuxiliaryTransitionMovementType", L"KavriCAM:MW.Milling"},
                                  {L"AuxiliaryTransitionMinDistanceParams", L"KavriCAM:MW.Enums"}});
}

TEST(MillingTransitionType, TextsStayAsBuiltWhenTheSettingChangesLater) {
    const auto before = AuxiliaryTransitionParametersAccessor::GetType()->GetDescriptors()[1]->GetName();
    Kavri::Kernel::SetCOUNTRY(kCountry == Kavri::Kernel::Country::Russia ? Kavri::Kernel::Country::International
                                                                         : Kavri::Kernel::Country::Russia);
    EXPECT_EQ(AuxiliaryTransitionParametersAccessor::GetType()->GetDescriptors()[1]->GetName(), before);
    Kavri::Kernel::SetCOUNTRY(kCountry);
}

TEST(MillingTransitionType, AccessorReadsDefaultsAndWritesTheSet) {
    Parameters set(AuxiliaryTransitionParametersAccessor::GetType());
    AuxiliaryTransitionParametersAccessor transition(&set);
    EXPECT_EQ(transition.m_parameters, &set);
    EXPECT_EQ(transition.TransitionType.GetValue(), static_cast<int>(Enums::EntryExitType::WorkPlane));
    EXPECT_EQ(transition.LayerMovementType.GetValue(), static_cast<int>(AuxiliaryTransitionMovementType::Horizontal));
    EXPECT_TRUE(transition.AreaLargeMinDistanceValue.GetValue().IsFromSource());
    transition.InGroupMovementType.SetValue(static_cast<int>(AuxiliaryTransitionMovementType::Arc));
    transition.OutGroupMinDistanceValue.SetValueAs(4.0, KVUnits::Millimeter);
    AuxiliaryTransitionParametersAccessor again(&set);
    EXPECT_EQ(again.InGroupMovementType.GetValue(), 2);
    EXPECT_DOUBLE_EQ(again.OutGroupMinDistanceValue.GetValueAs(KVUnits::Millimeter), 4.0);
    EXPECT_DOUBLE_EQ(again.AdaptiveMinDistancePercent.GetValue().GetValue(), 200.0);
}

}  // namespace KAVRI_UNIT_ID
