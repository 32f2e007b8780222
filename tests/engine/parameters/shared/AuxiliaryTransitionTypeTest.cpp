#include "AuxiliaryValueLists.h"
#include "TypeTableCheck.h"

#include "engine/parameters/shared/AuxiliaryTransitionParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {

const ValueList kTransitionTypes{{2, L"Movement"}, {3, L"RapidMovement"}, {4, L"SafeMovement"}, {5, L"SafeZone"}};
const ValueList kMovementTypes{{0, L"Line"}, {1, L"Spline"}};
}  // namespace

TEST(AuxiliaryTransitionType, MatchesItsTable) {
    ExpectTypeMatches(AuxiliaryTransitionParametersAccessor::GetType(),
        {L"97F3EB6B-A28A-4D18-AC35-4093B1620C65", 16, L"KavriCAM:MW.Parameters.AuxiliaryTransition.",
         L"KavriCAM:MW.Parameters.AuxiliaryTransition",
         {{.name = L"HoleTransitionType", .kind = kEnum, .id = L"67A8E990-1526-4D16-A3FD-9AD8F0CF411A", .number = 3,
           .enumName = L"AuxiliaryTransitionType", .enumValues = kTransitionTypes},
          {.name = L"HoleMovementType", .kind = kEnum, .id = L"BDA737AE-6644-4545-A202-EA279A683C45", .number = 0,
           .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kMovementTypes},
          {.name = L"AreaTransitionType", .kind = kEnum, .id = L"B80ADC8C-9F10-4AB5-8C33-EC6F795904A7", .number = 3,
           .enumName = L"AuxiliaryTransitionType", .enumValues = kTransitionTypes},
          {.name = L"AreaMovementType", .kind = kEnum, .id = L"191C20AD-07AC-4277-9282-6BD006167915", .number = 0,
           .enumName = L"AuxiliaryTransitionMovementType", .enumValues = kMovementTypes},
          {.name = L"AreaMinDistanceParams", .kind = kEnum, .id = L"3932BB16-643D-4A37-ACA4-BFA265F9963C", .number = 0,
           .enumName = L"AuxiliaryTransitionMinDistanceParams",
           .enumValues = {{0, L"ToolDiameterPercent"}, {1, L"Value"}}},
          {.name = L"AreaMinDistancePercent", .kind = kDouble, .id = L"3D02FE37-3A6F-44B0-9C8F-4CA30BD67E13", .number = 200.0},
          {.name = L"AreaMinDistanceValue", .kind = kDouble, .id = L"64BE5FAC-C730-4595-ADD1-570E349A5879", .number = 0.0,
           .unit = L"mm"}}});
    EXPECT_EQ(AuxiliaryTransitionParametersAccessor::GetVersion(), 16u);
}

TEST(AuxiliaryTransitionType, AccessorReadsAndWritesTheSet) {
    Parameters set(AuxiliaryTransitionParametersAccessor::GetType());
    AuxiliaryTransitionParametersAccessor transition(&set);
    EXPECT_EQ(transition.m_parameters, &set);
    EXPECT_EQ(transition.AreaTransitionType.GetValue(), 3);
    EXPECT_EQ(transition.AreaMovementType.GetValue(), 0);
    EXPECT_DOUBLE_EQ(transition.AreaMinDistancePercent.GetValue().GetValue(), 200.0);
    EXPECT_DOUBLE_EQ(transition.AreaMinDistanceValue.GetValueAs(KVUnits::Millimeter), 0.0);

    transition.AreaTransitionType.SetValue(5);  // SafeZone
    transition.AreaMovementType.SetValue(1);    // Spline
    transition.AreaMinDistanceParams.SetValue(1);
    transition.AreaMinDistanceValue.SetValueAs(12.5, KVUnits::Millimeter);

    AuxiliaryTransitionParametersAccessor again(&set);
    EXPECT_EQ(again.AreaTransitionType.GetValue(), 5);
    EXPECT_EQ(again.AreaMovementType.GetValue(), 1);
    EXPECT_EQ(again.AreaMinDistanceParams.GetValue(), 1);
    EXPECT_DOUBLE_EQ(again.AreaMinDistanceValue.GetValueAs(KVUnits::Millimeter), 12.5);
    EXPECT_EQ(again.HoleTransitionType.GetValue(), 3);  // the hole side is untouched
    EXPECT_EQ(again.HoleMovementType.GetValue(), 0);
}

}  // namespace KAVRI_UNIT_ID
