#pragma once
// The model queries behind the milling auxiliary defaults that do not depend
// on the strategy: heights as optional lengths and how they combine, the
// elements of a part with the allowances it defines, the point a selected
// object stands for, and the display of a safety zone.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/framework/VariantValue.h"
#include "kavri/host/CamObjects.h"
#include "kavri/math/LCSystem.h"
#include "kavri/pk/pk.h"

#include <initializer_list>
#include <optional>
#include <tuple>
#include <vector>

namespace Kavri::Cam::MW::Milling {

// A height in the machining's coordinate system; absent: nothing to measure.
using Height = std::optional<DoubleValue>;
// A geometry with its axial and radial allowance.
using ElementRecord = std::tuple<CamGeometryWrap, DoubleValue, DoubleValue>;

// The highest Z of a box (its sixth number), metres.
DoubleValue BoxTop(const PK_BOX_s& box);

// Raises `running` to `candidate` when it is absent or strictly lower; a tie
// keeps the running height.
void RaiseTo(Height& running, const Height& candidate);
// The highest of the heights, in the order given (ties keep the earlier).
Height HighestOf(std::initializer_list<Height> heights);
// The bound a movement level must keep above a height: the gap plus the
// height's ceiling in whole millimetres (the gap's unit is kept).
DoubleValue LevelBound(const DoubleValue& gap, const DoubleValue& height);

// The identifiers of a ";"-separated list, empty parts left out.
std::vector<CString> SplitIdentifiers(const CString& text);
// The part's geometries, without the excluded ones when `excludeById`, each
// with the allowance the part gives its object (0 m for an object the part
// does not list; a common allowance for both directions).
std::vector<ElementRecord> PartElementRecords(const Part& part, const std::vector<CString>& excluded, bool excludeById);
// The top of the object owning a selected face or loop; absent for any other
// geometry.
Height OwnerTop(const CamGeometryWrap& geometry, const LCSystem& lcs);
// Whether a selected object has anything to measure.
bool HasExtent(const SelectableObject* object);

// The point a selected object stands for, global: a point object's point, a
// vertex, an edge's circle centre or the middle of its ends. None for a null
// object, any other object, or an edge whose geometry cannot be read.
std::optional<KVM::SSE::Vector3d> GetSelectedObjectPoint(SelectableObject* object);
// One coordinate (axis 0, 1, 2) of the point of a point object, a vertex or a
// safety zone, in the system, metres; `current` for a null object, nothing
// for any other object.
VariantValue GetSelectedObjectCoordinate(SelectableObject* object, int axis, const LCSystem& lcs,
                                         const DoubleValue& current);

// How a safety zone is displayed; the marker size a plain number of millimetres.
DoubleValue ZoneMarkerSize(const SafetyZone& zone);
IntValue ZoneColor(const SafetyZone& zone);
IntValue ZoneSymbol(const SafetyZone* zone);
DoubleValue ZoneTransparency(const SafetyZone& zone);
DoubleValue ZonePlaneLength(const SafetyZone& zone);
DoubleValue ZonePlaneWidth(const SafetyZone& zone);
// Without a zone: 1.2 times the larger X (axis 0) or Y (axis 1) extent of
// part and fixture, 50 mm with neither.
DoubleValue ZoneExtentFromModel(const Part* part, const Fixture* fixture, const LCSystem& lcs, int axis);

}  // namespace Kavri::Cam::MW::Milling
