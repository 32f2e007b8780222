#include "engine/parameters/EnumDescriptorSets.h"

#include "engine/parameters/TranslateKey.h"

#include <vector>

namespace Kavri::Cam::MW::Enums {

namespace {
constexpr const wchar_t* kDomain = L"KavriCAM:MW.Enums";
}

std::shared_ptr<EnumDescriptors> BuildEnumDescriptors(const wchar_t* enumName, std::initializer_list<EnumValueSpec> values) {
    std::vector<EnumDescriptor> entries;
    entries.reserve(values.size());
    for (const auto& v : values) {
        CString key = CString(kDomain) + L"." + enumName + L"." + v.name;
        entries.emplace_back(CString(v.name), TranslateKey(key), IntValue(v.value));
    }
    return std::make_shared<EnumDescriptors>(CString(enumName), CString(kDomain), std::move(entries));
}

// One function per enumeration; the function-local static is built at the
// first call (a failed build leaves it unbuilt, so the next call tries again).
#define KAVRI_ENUM_SET(Name, ...)                                                   \
    std::shared_ptr<EnumDescriptors> Get##Name##Descriptors() {                     \
        static const std::shared_ptr<EnumDescriptors> set = BuildEnumDescriptors(L## #Name, {__VA_ARGS__}); \
        return set;                                                                 \
    }

KAVRI_ENUM_SET(AuxiliarySafetyMovementType, {0, L"Direct"}, {1, L"Horizontal"})
KAVRI_ENUM_SET(AuxiliarySafetyZoneMode, {0, L"Plane"}, {1, L"Point"})
KAVRI_ENUM_SET(AuxiliaryTransitionMinDistanceParams, {0, L"ToolDiameterPercent"}, {1, L"Value"})
KAVRI_ENUM_SET(AuxiliaryTransitionType, {2, L"Movement"}, {3, L"RapidMovement"}, {4, L"SafeMovement"}, {5, L"SafeZone"})
KAVRI_ENUM_SET(CutterRadiusCompensationType, {0, L"Default"}, {1, L"FullDiameter"}, {2, L"Wear"}, {3, L"Off"})
KAVRI_ENUM_SET(Entry, {0, L"Employ"}, {1, L"Ignore"})
KAVRI_ENUM_SET(Exit, {0, L"AsEntry"}, {1, L"Employ"}, {2, L"Ignore"})
KAVRI_ENUM_SET(HomePostion, {0, L"AsStart"}, {1, L"Ignore"}, {2, L"StartPoint"}, {3, L"EndPoint"})
KAVRI_ENUM_SET(LeadInOutType, {0, L"Arc"}, {1, L"HorizontalArc"}, {2, L"VerticalArc"}, {3, L"OrthogonalArc"},
               {4, L"Section"}, {5, L"TangentSection"}, {6, L"OrthogonalSection"}, {7, L"Profile"}, {8, L"Screw"})
KAVRI_ENUM_SET(LeadMovementParams, {0, L"WidthAndLength"}, {1, L"SweepAndDiameter"})
KAVRI_ENUM_SET(LeadTanExtParams, {0, L"ToolDiameterPercent"}, {1, L"Value"})
KAVRI_ENUM_SET(MillingEntryLinkType, {0, L"None"}, {1, L"ClearanceArea"}, {2, L"RapidDistance"})
KAVRI_ENUM_SET(MillingExitLinkType, {0, L"AsEntry"}, {1, L"None"}, {2, L"ClearanceArea"}, {3, L"RapidDistance"})
KAVRI_ENUM_SET(MovementSequenceType, {0, L"XYZ"}, {1, L"XY_Z"}, {2, L"Z_XY"})
KAVRI_ENUM_SET(PassLinkType, {0, L"ClearanceArea"}, {1, L"RapidDistance"}, {2, L"FeedDistanceApproach"}, {3, L"Direct"},
               {4, L"Spline"}, {5, L"StepByZ"}, {6, L"ShortestDistance"}, {7, L"BySurface"})
KAVRI_ENUM_SET(PointSymbol, {0, L"Circle"}, {1, L"Square"}, {2, L"Triangle"}, {3, L"Star"}, {4, L"Plus"}, {5, L"Cross"},
               {6, L"Cube"}, {7, L"Tetrahedron"})
KAVRI_ENUM_SET(SafeTransitionType, {0, L"AutomaticPlane"}, {1, L"UserDefinedPlane"}, {2, L"FromSafeZone"})
KAVRI_ENUM_SET(TurningEntryLinkType, {0, L"None"}, {1, L"FromPoint"})
KAVRI_ENUM_SET(TurningExitLinkType, {0, L"AsEntry"}, {1, L"None"}, {2, L"ToPoint"})
KAVRI_ENUM_SET(TurningSafeTransitionType, {0, L"None"}, {1, L"AbsoluteDiameter"}, {2, L"RelativeValue"},
               {3, L"FromSafeZone"})

KAVRI_ENUM_SET(AllowanceType, {0, L"Global"}, {1, L"RadialAxial"})
KAVRI_ENUM_SET(Axis, {0, L"X"}, {1, L"Y"}, {2, L"Z"})
KAVRI_ENUM_SET(Border, {0, L"Beyond"}, {1, L"Upon"}, {2, L"Inside"})
KAVRI_ENUM_SET(CutSide, {0, L"Auto"}, {1, L"Inside"}, {2, L"Outside"})
KAVRI_ENUM_SET(CuttingDirection, {0, L"ToAxis"}, {1, L"FromAxis"})
KAVRI_ENUM_SET(FaceToolLocation, {0, L"BeyondLWA"}, {1, L"UponLWA"}, {2, L"InsideLWA"})
KAVRI_ENUM_SET(InitialMachiningPosition, {0, L"Inside"}, {1, L"Outside"}, {2, L"Top"}, {3, L"Bottom"}, {4, L"Auto"})
KAVRI_ENUM_SET(MachiningBoundary, {0, L"Unused"}, {1, L"Silhouette"}, {2, L"ToolContact"}, {3, L"TopEdge"},
               {4, L"BottomEdge"}, {5, L"BottomFace"})
KAVRI_ENUM_SET(MachiningOrder, {0, L"FromCenter"}, {1, L"ToCenter"})
KAVRI_ENUM_SET(MachiningPassMachiningOrder, {0, L"AfterLastDepthStep"}, {1, L"AfterEachDepthStep"})
KAVRI_ENUM_SET(MachiningPriority, {0, L"Levels"}, {1, L"Regions"}, {2, L"Passes"})
KAVRI_ENUM_SET(MachiningSide, {0, L"Left"}, {1, L"Right"}, {2, L"Center"}, {3, L"Outside"}, {4, L"Inside"})
KAVRI_ENUM_SET(OneWayMachiningDirection, {0, L"Climb"}, {1, L"Conventional"})
KAVRI_ENUM_SET(PathsConnection, {0, L"MinimizeLinkLength"}, {1, L"CurveStartPoint"}, {2, L"MidpointLongestLine"},
               {3, L"UserDefinedStartPoint"})
KAVRI_ENUM_SET(PointContact, {0, L"Center"}, {1, L"Diameter"})
KAVRI_ENUM_SET(RotationDirection, {0, L"Clockwise"}, {1, L"CounterClockwise"})
KAVRI_ENUM_SET(SourceGeometry, {0, L"Part"}, {1, L"Stock"}, {2, L"UserDefined"})
KAVRI_ENUM_SET(ToolPointContact, {0, L"Auto"}, {1, L"Center"}, {2, L"Face"}, {3, L"Radius"}, {4, L"User"})
KAVRI_ENUM_SET(TypeWalls, {0, L"Vertical"}, {1, L"Inclined"})
KAVRI_ENUM_SET(WayProcessing, {0, L"Processing"}, {1, L"Avoid"})

#undef KAVRI_ENUM_SET

}  // namespace Kavri::Cam::MW::Enums
