#pragma once
// The shared value lists of the enumerated parameters. Each list is built once
// per process, at its first use, with display texts translated in the
// language active then; every call returns a new reference to that one list.

#include "kavri/host/EnumDescriptors.h"

#include <initializer_list>
#include <memory>

namespace Kavri::Cam::MW::Enums {

struct EnumValueSpec {
    int value;
    const wchar_t* name;
};

// Builds a list named `enumName` in the domain "KavriCAM:MW.Enums"; each
// value's text is the translation of "KavriCAM:MW.Enums.<enumName>.<value name>".
std::shared_ptr<EnumDescriptors> BuildEnumDescriptors(const wchar_t* enumName, std::initializer_list<EnumValueSpec> values);

enum class RotationDirection : int { Clockwise = 0, CounterClockwise = 1 };

#define KAVRI_ENUM_DESCRIPTORS(Name) std::shared_ptr<EnumDescriptors> Get##Name##Descriptors();
// Auxiliary movements.
KAVRI_ENUM_DESCRIPTORS(AuxiliarySafetyMovementType)
KAVRI_ENUM_DESCRIPTORS(AuxiliarySafetyZoneMode)
KAVRI_ENUM_DESCRIPTORS(AuxiliaryTransitionMinDistanceParams)
KAVRI_ENUM_DESCRIPTORS(AuxiliaryTransitionType)
KAVRI_ENUM_DESCRIPTORS(CutterRadiusCompensationType)
KAVRI_ENUM_DESCRIPTORS(Entry)
KAVRI_ENUM_DESCRIPTORS(Exit)
KAVRI_ENUM_DESCRIPTORS(HomePostion)
KAVRI_ENUM_DESCRIPTORS(LeadInOutType)
KAVRI_ENUM_DESCRIPTORS(LeadMovementParams)
KAVRI_ENUM_DESCRIPTORS(LeadTanExtParams)
KAVRI_ENUM_DESCRIPTORS(MillingEntryLinkType)
KAVRI_ENUM_DESCRIPTORS(MillingExitLinkType)
KAVRI_ENUM_DESCRIPTORS(MovementSequenceType)
KAVRI_ENUM_DESCRIPTORS(PassLinkType)
KAVRI_ENUM_DESCRIPTORS(PointSymbol)
KAVRI_ENUM_DESCRIPTORS(SafeTransitionType)
KAVRI_ENUM_DESCRIPTORS(TurningEntryLinkType)
KAVRI_ENUM_DESCRIPTORS(TurningExitLinkType)
KAVRI_ENUM_DESCRIPTORS(TurningSafeTransitionType)
// Geometry and machining options.
KAVRI_ENUM_DESCRIPTORS(AllowanceType)
KAVRI_ENUM_DESCRIPTORS(Axis)
KAVRI_ENUM_DESCRIPTORS(Border)
KAVRI_ENUM_DESCRIPTORS(CutSide)
KAVRI_ENUM_DESCRIPTORS(CuttingDirection)
KAVRI_ENUM_DESCRIPTORS(FaceToolLocation)
KAVRI_ENUM_DESCRIPTORS(InitialMachiningPosition)
KAVRI_ENUM_DESCRIPTORS(MachiningBoundary)
KAVRI_ENUM_DESCRIPTORS(MachiningOrder)
KAVRI_ENUM_DESCRIPTORS(MachiningPassMachiningOrder)
KAVRI_ENUM_DESCRIPTORS(MachiningPriority)
KAVRI_ENUM_DESCRIPTORS(MachiningSide)
KAVRI_ENUM_DESCRIPTORS(OneWayMachiningDirection)
KAVRI_ENUM_DESCRIPTORS(PathsConnection)
KAVRI_ENUM_DESCRIPTORS(PointContact)
KAVRI_ENUM_DESCRIPTORS(RotationDirection)
KAVRI_ENUM_DESCRIPTORS(SourceGeometry)
KAVRI_ENUM_DESCRIPTORS(ToolPointContact)
KAVRI_ENUM_DESCRIPTORS(TypeWalls)
KAVRI_ENUM_DESCRIPTORS(WayProcessing)
#undef KAVRI_ENUM_DESCRIPTORS

}  // namespace Kavri::Cam::MW::Enums
