#include "engine/parameters/EnumDescriptorSets.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::Enums;

namespace {
struct ExpectedSet {
    std::shared_ptr<EnumDescriptors> (*get)();
    const wchar_t* name;
    std::vector<std::pair<int, const wchar_t*>> values;
};

std::vector<ExpectedSet> Table() {
    return {
        {&GetAuxiliarySafetyMovementTypeDescriptors, L"AuxiliarySafetyMovementType", {{0, L"Direct"}, {1, L"Horizontal"}}},
        {&GetAuxiliarySafetyZoneModeDescriptors, L"AuxiliarySafetyZoneMode", {{0, L"Plane"}, {1, L"Point"}}},
        {&GetAuxiliaryTransitionMinDistanceParamsDescriptors, L"AuxiliaryTransitionMinDistanceParams", {{0, L"ToolDiameterPercent"}, {1, L"Value"}}},
        {&GetAuxiliaryTransitionTypeDescriptors, L"AuxiliaryTransitionType", {{2, L"Movement"}, {3, L"RapidMovement"}, {4, L"SafeMovement"}, {5, L"SafeZone"}}},
        {&GetCutterRadiusCompensationTypeDescriptors, L"CutterRadiusCompensationType", {{0, L"Default"}, {1, L"FullDiameter"}, {2, L"Wear"}, {3, L"Off"}}},
        {&GetEntryDescriptors, L"Entry", {{0, L"Employ"}, {1, L"Ignore"}}},
        {&GetExitDescriptors, L"Exit", {{0, L"AsEntry"}, {1, L"Employ"}, {2, L"Ignore"}}},
        {&GetHomePostionDescriptors, L"HomePostion", {{0, L"AsStart"}, {1, L"Ignore"}, {2, L"StartPoint"}, {3, L"EndPoint"}}},
        {&GetLeadInOutTypeDescriptors, L"LeadInOutType", {{0, L"Arc"}, {1, L"HorizontalArc"}, {2, L"VerticalArc"}, {3, L"OrthogonalArc"}, {4, L"Section"}, {5, L"TangentSection"}, {6, L"OrthogonalSection"}, {7, L"Profile"}, {8, L"Screw"}}},
        {&GetLeadMovementParamsDescriptors, L"LeadMovementParams", {{0, L"WidthAndLength"}, {1, L"SweepAndDiameter"}}},
        {&GetLeadTanExtParamsDescriptors, L"LeadTanExtParams", {{0, L"ToolDiameterPercent"}, {1, L"Value"}}},
        {&GetMillingEntryLinkTypeDescriptors, L"MillingEntryLinkType", {{0, L"None"}, {1, L"ClearanceArea"}, {2, L"RapidDistance"}}},
        {&GetMillingExitLinkTypeDescriptors, L"MillingExitLinkType", {{0, L"AsEntry"}, {1, L"None"}, {2, L"ClearanceArea"}, {3, L"RapidDistance"}}},
        {&GetMovementSequenceTypeDescriptors, L"MovementSequenceType", {{0, L"XYZ"}, {1, L"XY_Z"}, {2, L"Z_XY"}}},
        {&GetPassLinkTypeDescriptors, L"PassLinkType", {{0, L"ClearanceArea"}, {1, L"RapidDistance"}, {2, L"FeedDistanceApproach"}, {3, L"Direct"}, {4, L"Spline"}, {5, L"StepByZ"}, {6, L"ShortestDistance"}, {7, L"BySurface"}}},
        {&GetPointSymbolDescriptors, L"PointSymbol", {{0, L"Circle"}, {1, L"Square"}, {2, L"Triangle"}, {3, L"Star"}, {4, L"Plus"}, {5, L"Cross"}, {6, L"Cube"}, {7, L"Tetrahedron"}}},
        {&GetSafeTransitionTypeDescriptors, L"SafeTransitionType", {{0, L"AutomaticPlane"}, {1, L"UserDefinedPlane"}, {2, L"FromSafeZone"}}},
        {&GetTurningEntryLinkTypeDescriptors, L"TurningEntryLinkType", {{0, L"None"}, {1, L"FromPoint"}}},
        {&GetTurningExitLinkTypeDescriptors, L"TurningExitLinkType", {{0, L"AsEntry"}, {1, L"None"}, {2, L"ToPoint"}}},
        {&GetTurningSafeTransitionTypeDescriptors, L"TurningSafeTransitionType", {{0, L"None"}, {1, L"AbsoluteDiameter"}, {2, L"RelativeValue"}, {3, L"FromSafeZone"}}},
        {&GetAllowanceTypeDescriptors, L"AllowanceType", {{0, L"Global"}, {1, L"RadialAxial"}}},
        {&GetAxisDescriptors, L"Axis", {{0, L"X"}, {1, L"Y"}, {2, L"Z"}}},
        {&GetBorderDescriptors, L"Border", {{0, L"Beyond"}, {1, L"Upon"}, {2, L"Inside"}}},
        {&GetCutSideDescriptors, L"CutSide", {{0, L"Auto"}, {1, L"Inside"}, {2, L"Outside"}}},
        {&GetCuttingDirectionDescriptors, L"CuttingDirection", {{0, L"ToAxis"}, {1, L"FromAxis"}}},
        {&GetFaceToolLocationDescriptors, L"FaceToolLocation", {{0, L"BeyondLWA"}, {1, L"UponLWA"}, {2, L"InsideLWA"}}},
        {&GetInitialMachiningPositionDescriptors, L"InitialMachiningPosition", {{0, L"Inside"}, {1, L"Outside"}, {2, L"Top"}, {3, L"Bottom"}, {4, L"Auto"}}},
        {&GetMachiningBoundaryDescriptors, L"MachiningBoundary", {{0, L"Unused"}, {1, L"Silhouette"}, {2, L"ToolContact"}, {3, L"TopEdge"}, {4, L"BottomEdge"}, {5, L"BottomFace"}}},
        {&GetMachiningOrderDescriptors, L"MachiningOrder", {{0, L"FromCenter"}, {1, L"ToCenter"}}},
        {&GetMachiningPassMachiningOrderDescriptors, L"MachiningPassMachiningOrder", {{0, L"AfterLastDepthStep"}, {1, L"AfterEachDepthStep"}}},
        {&GetMachiningPriorityDescriptors, L"MachiningPriority", {{0, L"Levels"}, {1, L"Regions"}, {2, L"Passes"}}},
        {&GetMachiningSideDescriptors, L"MachiningSide", {{0, L"Left"}, {1, L"Right"}, {2, L"Center"}, {3, L"Outside"}, {4, L"Inside"}}},
        {&GetOneWayMachiningDirectionDescriptors, L"OneWayMachiningDirection", {{0, L"Climb"}, {1, L"Conventional"}}},
        {&GetPathsConnectionDescriptors, L"PathsConnection", {{0, L"MinimizeLinkLength"}, {1, L"CurveStartPoint"}, {2, L"MidpointLongestLine"}, {3, L"UserDefinedStartPoint"}}},
        {&GetPointContactDescriptors, L"PointContact", {{0, L"Center"}, {1, L"Diameter"}}},
        {&GetRotationDirectionDescriptors, L"RotationDirection", {{0, L"Clockwise"}, {1, L"CounterClockwise"}}},
        {&GetSourceGeometryDescriptors, L"SourceGeometry", {{0, L"Part"}, {1, L"Stock"}, {2, L"UserDefined"}}},
        {&GetToolPointContactDescriptors, L"ToolPointContact", {{0, L"Auto"}, {1, L"Center"}, {2, L"Face"}, {3, L"Radius"}, {4, L"User"}}},
        {&GetTypeWallsDescriptors, L"TypeWalls", {{0, L"Vertical"}, {1, L"Inclined"}}},
        {&GetWayProcessingDescriptors, L"WayProcessing", {{0, L"Processing"}, {1, L"Avoid"}}},
    };
}
}  // namespace

TEST(EnumDescriptorSets, EveryListHasItsNamesIntegersAndKeysInOrder) {
    auto table = Table();
    ASSERT_EQ(table.size(), 40u);
    for (const auto& expected : table) {
        auto set = expected.get();
        ASSERT_TRUE(set);
        SCOPED_TRACE(CString(expected.name).ToUtf8());
        EXPECT_EQ(set->GetName(), expected.name);
        EXPECT_EQ(set->GetDomain(), L"KavriCAM:MW.Enums");
        ASSERT_EQ(set->GetCount(), static_cast<int>(expected.values.size()));
        for (int i = 0; i < set->GetCount(); ++i) {
            const auto& e = set->GetAt(i);
            EXPECT_EQ(e.GetName(), expected.values[static_cast<size_t>(i)].second);
            EXPECT_EQ(e.GetIntValue(), expected.values[static_cast<size_t>(i)].first);
            // No catalogue is loaded, so the display text is the value's key.
            EXPECT_EQ(e.GetDisplayName(), CString(L"KavriCAM:MW.Enums.") + expected.name + L"." + e.GetName());
        }
    }
}

TEST(EnumDescriptorSets, OneSharedSetPerEnumeration) {
    auto a = GetPointSymbolDescriptors();
    long before = a.use_count();
    auto b = GetPointSymbolDescriptors();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(b.use_count(), before + 1);

    // A position in the list is not the stored value.
    EXPECT_EQ(GetAuxiliaryTransitionTypeDescriptors()->GetAt(0).GetIntValue(), 2);
    // The same integer names different values in different lists.
    EXPECT_EQ(GetMachiningSideDescriptors()->FindByValue(4)->GetName(), L"Inside");
    EXPECT_EQ(GetInitialMachiningPositionDescriptors()->FindByValue(4)->GetName(), L"Auto");
}

}  // namespace KAVRI_UNIT_ID
