#pragma once
// The value lists and enumerations of the turning groups. The lists are
// built once per process, at their first use; every call returns a new
// reference to that one list. Unlike the common lists they live in the
// turning domains: "KavriCAM:MW.Turning.Parameters" for the movement and lead
// lists, "KavriCAM:MW.Turning" for the feed lists.

#include "kavri/host/EnumDescriptors.h"

#include <cstdint>
#include <memory>

namespace Kavri::Cam::MW::Turning::Enums {

// The order of the two axis moves to and from a start or end position.
enum class MovementSequenceType : int32_t { X_Z = 0, Z_X = 1, XZ = 2 };
// Whether a movement gap is a position or a distance from the machined diameter.
enum class MovementCoordType : int32_t { Absolute = 0, Incremental = 1 };
// Where a lead takes its length and angle from.
enum class LeadInOutInherited : int32_t { AsDefaultLeadIn = 0, AsDefaultLeadOut = 1, User = 2 };

std::shared_ptr<EnumDescriptors> GetMovementSequenceTypeDescriptors();
std::shared_ptr<EnumDescriptors> GetMovementCoordTypeDescriptors();
std::shared_ptr<EnumDescriptors> GetLeadInOutInheritedDescriptors();

}  // namespace Kavri::Cam::MW::Turning::Enums

namespace Kavri::Cam::MW::Turning {

// The turning parameters' translation keys begin with this.
inline constexpr const wchar_t* kTurningKeyPrefix = L"KavriCAM:MW.Turning.";

// A feed given as a value or as a percentage of the feed rate.
enum class FeedRateParams : int32_t { Value = 0, Percent = 1 };
// The link feed: the machine's rapid or a value.
enum class RapidFeedParams : int32_t { Accelerated = 0, Value = 1 };

std::shared_ptr<EnumDescriptors> GetPlungeFeedRateParamsDescriptors();
std::shared_ptr<EnumDescriptors> GetProcessFeedRateParamsDescriptors();
std::shared_ptr<EnumDescriptors> GetRapidFeedParamsDescriptors();

// The side of the part a contour strategy cuts: taken from the tool, the
// outside or inside diameter, or the face.
enum class CuttingSideType : int32_t { Auto = 0, Outside = 1, Inside = 2, Face = 3 };
// Where a groove is cut: into a diameter or into a face.
enum class GrooveCuttingSide : int32_t { Diameter = 0, Face = 1 };
// Whether a groove machining plunges the groove out or finishes its walls.
enum class GrooveStrategyType : int32_t { Groove = 0, Profile = 1 };

std::shared_ptr<EnumDescriptors> GetCuttingSideTypeDescriptors();
std::shared_ptr<EnumDescriptors> GetGrooveCuttingSideDescriptors();
std::shared_ptr<EnumDescriptors> GetGrooveStrategyTypeDescriptors();

// What equidistant rough passes are offsets of: the part or the stock.
enum class OffsetFormType : int32_t { Part = 0, Stock = 1 };
// The direction of parallel rough passes: along the axis or across it.
enum class RoughPathsType : int32_t { Axial = 0, Radial = 1 };
// When the cusps rough passes leave are cut off: after each layer or at the end.
enum class RemoveCuspsType : int32_t { AfterEachLayer = 0, AfterAllLayers = 1 };
// The side of the axis a thread lies on, and how its cuts deepen.
enum class ThreadingStrategyType : int32_t { Inside = 0, Outside = 1 };
enum class ProcessingMethodType : int32_t { EqualDepth = 0, EqualArea = 1 };
// The end a conical thread widens towards.
enum class ConicalThreadType : int32_t { Left = 0, Right = 1 };

std::shared_ptr<EnumDescriptors> GetOffsetFormTypeDescriptors();
std::shared_ptr<EnumDescriptors> GetRoughPathsTypeDescriptors();
std::shared_ptr<EnumDescriptors> GetRemoveCuspsTypeDescriptors();
std::shared_ptr<EnumDescriptors> GetThreadingStrategyTypeDescriptors();
std::shared_ptr<EnumDescriptors> GetProcessingMethodTypeDescriptors();
std::shared_ptr<EnumDescriptors> GetConicalThreadTypeDescriptors();

}  // namespace Kavri::Cam::MW::Turning
