#pragma once
// Where the holes of a hole strategy lie: one hole's start point in a local
// system, the height of the movement level above it, the highest hole and the
// first hole's start height. Templates over the hole group (any group whose
// first member is the `Point` reference of the hole); the collection is the
// strategy's hole collection member.
//
// A system whose map to global coordinates cannot be inverted gives no
// point at all (never a point made of NaN); the callers that need a point
// report it (see SingularSystemMessage).

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/parameters/CollectionParameterAccessors.h"
#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Values.h"
#include "kavri/math/LCSystem.h"

#include <memory>
#include <optional>

namespace Kavri::Cam::MW::HoleMaking {

// The inverse of the system's map to global coordinates; none when the system
// is singular (its axes span no volume).
std::optional<KVM::SSE::Matrix4d> MapFromGlobal(const LCSystem& lcs);

// "The machining's coordinate system is singular ...": the text callers report
// for a system MapFromGlobal refuses.
const wchar_t* SingularSystemMessage();

// The hole at a position: 0 .. count - 1, or from the end for a negative
// position (-1 the last, -count the first); empty for any other position or
// an item that is not a hole group.
template <class P>
std::shared_ptr<P> GetAt(AggregateCollectionParameterAccessorT<P>& holes, int index) {
    const int count = holes.GetCount();
    if (count < 1) return nullptr;
    if (index >= count || index < -count) return nullptr;
    return holes.GetAt(index < 0 ? index + count : index);
}

// The start point of a hole object in `lcs`, metres; none without object, point
// or an invertible system.
std::optional<KVM::SSE::Vector3d> HoleStartIn(SelectableObject* object, const LCSystem& lcs);

// One hole's start point in `lcs`, metres.
template <class P>
std::optional<KVM::SSE::Vector3d> GetHolePoint(AggregateCollectionParameterAccessorT<P>& holes, int index,
                                               CKvw32Doc& document, const LCSystem& lcs) {
    const std::shared_ptr<P> hole = GetAt(holes, index);
    if (!hole) return std::nullopt;
    return HoleStartIn(hole->Point.GetObjectInfo(document).object, lcs);
}

// The local Z of one hole's start point, metres.
template <class P>
std::optional<DoubleValue> GetHoleStartHeight(AggregateCollectionParameterAccessorT<P>& holes, int index,
                                              CKvw32Doc& document, const LCSystem& lcs) {
    const auto point = GetHolePoint(holes, index, document, lcs);
    if (!point) return std::nullopt;
    return DoubleValue(point->z, KVUnits::Meter);
}

// The movement level's height above one hole for an entry or exit type:
// StartEndPoint (3) the hole's Z + RapidMovementGap, ClearancePlane (4) the
// hole's Z + SafetyMovementGap, ClearanceArea (5) the safe plane's height
// above the hole (the level's Z when the plane is not inclined); none for any
// other type or a hole without point.
std::optional<DoubleValue> MovementLevelZ(int entryExitType, const KVM::SSE::Vector3d& hole,
                                          AuxiliaryMovementLevelParametersAccessor& level, CKvw32Doc& document,
                                          const MCS* mcs, SafetyZone* zone);

template <class P>
std::optional<DoubleValue> GetMovementLevelZ(int entryExitType, AggregateCollectionParameterAccessorT<P>& holes,
                                             int index, AuxiliaryMovementLevelParametersAccessor& level,
                                             CKvw32Doc& document, const MCS* mcs, SafetyZone* zone) {
    const auto point = GetHolePoint(holes, index, document, ConverterFunctions::GetLcs(mcs));
    if (!point) return std::nullopt;
    return MovementLevelZ(entryExitType, *point, level, document, mcs, zone);
}

// The highest local Z of the holes' start points (the first of equal
// heights), metres; none when no hole has a point.
template <class P>
std::optional<DoubleValue> GetHolesExtent(const MCS* mcs, AggregateCollectionParameterAccessorT<P>& holes,
                                          CKvw32Doc& document) {
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    std::optional<DoubleValue> top;
    const int count = holes.GetCount();
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<P> hole = holes.GetAt(i);
        if (!hole) continue;
        const auto point = HoleStartIn(hole->Point.GetObjectInfo(document).object, lcs);
        if (point && (!top || point->z > top->GetValueAs(KVUnits::Meter))) top = DoubleValue(point->z, KVUnits::Meter);
    }
    return top;
}

}  // namespace Kavri::Cam::MW::HoleMaking
