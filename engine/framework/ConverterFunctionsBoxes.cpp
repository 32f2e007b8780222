#include "engine/framework/ConverterFunctionsBoxes.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctionsBodies.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/parameters/Linq.h"

#include "kavri/host/Identification.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Text.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Query.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Kavri::Cam::MW {

namespace {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

constexpr PK_BOX_s kZeroBox{{0, 0, 0, 0, 0, 0}};

// The box around the points (global coordinates) in the frame's coordinates.
template <size_t N>
PK_BOX_s BoxInFrame(const std::array<Vector3d, N>& globalPoints, const LCSystem& frame) {
    const Matrix4d toFrame = frame.GetMapFromGlobal();
    PK_BOX_s box{};
    for (size_t i = 0; i < N; ++i) {
        const Vector3d p = toFrame.TransformPoint(globalPoints[i]);
        for (size_t axis = 0; axis < 3; ++axis) {
            box.coord[axis] = i == 0 ? p[axis] : std::min(box.coord[axis], p[axis]);
            box.coord[axis + 3] = i == 0 ? p[axis] : std::max(box.coord[axis + 3], p[axis]);
        }
    }
    return box;
}

// A safety zone: its position point, or for a plane zone the rectangle of its
// length along the zone system's X axis and its width along its Y axis.
PK_BOX_s SafetyZoneBox(const SafetyZone& zone, const LCSystem& frame) {
    const LCSystem system = zone.GetGeomLCS(false);
    Vector3d position = system.GetOrigin();
    Vector3d stored;
    bool complete = true;
    for (kvmath::CartesianCoord axis : {kvmath::X, kvmath::Y, kvmath::Z}) {
        kvaux::RealParameter value;
        if (!zone.GetBaseProp().GetVarPosition(axis, value)) {
            complete = false;
            break;
        }
        stored[static_cast<size_t>(axis)] = value.GetValueAs(KVUnits::Meter);
    }
    if (complete) position = stored;
    if (zone.GetType() == static_cast<int>(SafetyZoneType::Point)) return BoxInFrame(std::array{position}, frame);

    const double halfWidth = zone.GetPlaneProp().GetPlaneWidth().GetValueAs(KVUnits::Meter) / 2.0;
    const double halfLength = zone.GetPlaneProp().GetPlaneLength().GetValueAs(KVUnits::Meter) / 2.0;
    const Vector3d inZone = system.GlobalToLocal(position);
    std::array<Vector3d, 4> corners;
    const double signs[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (size_t i = 0; i < 4; ++i)
        corners[i] = system.LocalToGlobal(inZone + Vector3d(signs[i][0] * halfLength, signs[i][1] * halfWidth, 0));
    return BoxInFrame(corners, frame);
}

// Any other scene object: its global box with all eight corners mapped into
// the frame, so that a rotated frame gets the box that holds them all.
PK_BOX_s SceneObjectBox(const SelScnObj& object, const LCSystem& frame) {
    double global[6];
    if (!object.GetBox(global, true)) return kZeroBox;
    std::array<Vector3d, 8> corners;
    for (size_t i = 0; i < 8; ++i)
        corners[i] = {global[(i & 1) ? 3 : 0], global[(i & 2) ? 4 : 1], global[(i & 4) ? 5 : 2]};
    return BoxInFrame(corners, frame);
}

// Kernel transforms of placements, deleted with the list.
class TransformList {
public:
    TransformList() = default;
    TransformList(const TransformList&) = delete;
    TransformList& operator=(const TransformList&) = delete;
    ~TransformList() { kvpk::DeleteEntities(static_cast<int>(tags_.size()), tags_.data()); }
    void Add(const Matrix4d& placement) { tags_.push_back(kvpk::Transf(&placement, true).GetPkTransfCopy()); }
    const std::vector<int>& Tags() const { return tags_; }

private:
    std::vector<int> tags_;
};

// A copy of the body moved by its placement (empty when it cannot be made).
kvpk::UniqueEntityPtr<int> PlacedCopy(const PKBodyInfo& body) {
    kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(body.body.GetEntity());
    if (copy) {
        const kvpk::Transf transf(&body.placement, true);
        TransformPkBody(copy, transf.GetPkTransfPtr(), 1e-6);
    }
    return copy;
}

PK_VECTOR_t ToPk(const Vector3d& v) { return {{v.x, v.y, v.z}}; }

// The extreme point of the bodies along the three directions in turn, the
// farthest from the origin over all bodies.
Vector3d Extreme(const std::vector<CamGeometryWrap>& geometries, const LCSystem& frame, const Vector3d& d1,
                 const Vector3d& d2, const Vector3d& d3) {
    Vector3d result = frame.GetOrigin();
    double best = std::numeric_limits<double>::lowest();
    const PK_BODY_find_extreme_o_t options;
    for (const PKBodyInfo& body : CamGeometryWrap::ToPkBodyInfo(geometries)) {
        const kvpk::UniqueEntityPtr<int> copy = PlacedCopy(body);
        PK_VECTOR_t position{};
        PK_TOPOL_t topol = PK_ENTITY_null;
        if (PK_BODY_find_extreme(copy.get(), ToPk(d1), ToPk(d2), ToPk(d3), &options, &position, &topol) !=
            PK_ERROR_no_errors) {
            kvpk::concurrency::Manager::flushLastError(true);
            continue;
        }
        const Vector3d point(position.coord[0], position.coord[1], position.coord[2]);
        const double d = (point - frame.GetOrigin()).LengthSquared();
        if (d - best > 1e-8) {
            best = d;
            result = point;
        }
    }
    return result;
}

}  // namespace

CString GetObjectIdString(GenericObjectInfo info) {
    const ShortKVObjectIDArray* chain = info.key.GetChain();
    if (!chain || chain->GetCount() == 0) return info.object ? info.object->GetObjectID().toString() : CString();
    std::vector<CString> parts;
    parts.reserve(chain->ids.size());
    for (uint32_t id : chain->ids) parts.push_back(KVObjectID(id).toString());
    return JoinStrings(parts, CString(L"_"));
}

namespace ConverterFunctions {

PK_BOX_s GetNABox(const SelectableObject* object, const LCSystem& frame) {
    using namespace Algorithms;
    if (!object) return kZeroBox;
    if (const auto* path = dynamic_cast<const Path2Dto3D*>(object)) return NABoxCalculator::Get(*path, frame);
    if (const IdentifyElem* element = object->AsIdentify()) return NABoxCalculator::Get(*element, frame);
    if (const auto* profile = dynamic_cast<const Profile2Dto3D*>(object)) return NABoxCalculator::Get(*profile, frame);
    if (const auto* workplane = dynamic_cast<const EuclideanWorkplane*>(object))
        return NABoxCalculator::Get(*workplane, frame);
    if (const auto* lcs = dynamic_cast<const LCSystem2Dto3D*>(object)) return NABoxCalculator::Get(*lcs, frame);
    if (const auto* zone = dynamic_cast<const SafetyZone*>(object)) return SafetyZoneBox(*zone, frame);
    const SelScnObj* scene = object->AsSelScnObj();
    return scene ? SceneObjectBox(*scene, frame) : kZeroBox;
}

DoubleValue GetSizeByAxis(const SelectableObject* object, const LCSystem& frame, kvmath::CartesianCoord axis) {
    const IdentifyElem* element = object ? object->AsIdentify() : nullptr;
    if (!element || axis < kvmath::X || axis > kvmath::Z) return DoubleValue(0.0, KVUnits::Meter);
    const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*element, frame);
    const auto a = static_cast<size_t>(axis);
    return DoubleValue(std::fabs(box.coord[a + 3] - box.coord[a]), KVUnits::Meter);
}

PK_BOX_s GetBoundBox(const std::vector<PKBodyInfo>& bodies, const LCSystem& frame,
                     const Kavri::Geometry::ReadProgress& progress) {
    std::vector<int> tags;
    TransformList transforms;
    tags.reserve(bodies.size());
    for (const PKBodyInfo& body : bodies) {
        tags.push_back(body.body.GetEntity());
        transforms.Add(body.placement);
    }
    return Algorithms::NABoxCalculator::Get(tags, transforms.Tags(), frame, progress);
}

PK_BOX_s GetBoundBox(const std::vector<PKBodyInfo>& bodies, const MCS* mcs,
                     const Kavri::Geometry::ReadProgress& progress) {
    return GetBoundBox(bodies, GetLcs(mcs), progress);
}

PK_BOX_s GetBoundBox(const std::vector<CamGeometryWrap>& geometries, const MCS* mcs,
                     const Kavri::Geometry::ReadProgress& progress) {
    return GetBoundBox(CamGeometryWrap::ToPkBodyInfo(geometries), mcs, progress);
}

PK_BOX_s GetBoundBox(const std::vector<GenericObjectInfo>& elements, const MCS* mcs, const Part* part) {
    return GetBoundBox(LinqWrap<PKBodyInfo>(GetPKBodyInfo(elements, part)).ToVector(), mcs);
}

Vector3d FindExtreme(const std::vector<CamGeometryWrap>& geometries, const LCSystem& frame) {
    return Extreme(geometries, frame, frame.GetXAxis(), frame.GetYAxis(), frame.GetZAxis());
}

Vector3d FindYExtreme(const std::vector<CamGeometryWrap>& geometries, const LCSystem& frame) {
    return Extreme(geometries, frame, frame.GetYAxis(), frame.GetXAxis(), frame.GetZAxis());
}

double FindNearestZDistance(const std::vector<CamGeometryWrap>& geometries, const LCSystem& frame) {
    double best = std::numeric_limits<double>::max();
    for (const PKBodyInfo& body : CamGeometryWrap::ToPkBodyInfo(geometries)) {
        const kvpk::UniqueEntityPtr<int> copy = PlacedCopy(body);
        const kvpk::UniqueEntityPtr<int> axis(CreatePkLine(frame.GetOrigin(), frame.GetZAxis()));
        kvpk::TopolRangeGeom range;
        if (range.Run(copy.get(), axis.get()) && range.GetResult() == PK_range_result_found_c &&
            best - range.GetDistance() > 1e-8)
            best = range.GetDistance();
    }
    return best;
}

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW
