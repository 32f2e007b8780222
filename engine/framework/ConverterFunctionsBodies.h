#pragma once
// The kernel bodies behind selected geometry as sequences of body infos
// (placed in global coordinates), moving such sequences, and pairing bodies
// and geometry with their machining allowance.
//
// A null sequence means that there are no bodies; every operation accepts
// one. Nothing is cached: every call builds new sequences.

#include "engine/framework/CamGeometryWrap.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Enumerable.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/Values.h"
#include "kavri/math/Vector.h"
#include "kavri/win/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam::MW {

// A machining allowance: one common allowance (Type 0), or separate axial
// and radial allowances (Type 1). Millimetres when taken from the part.
struct AllowanceData {
    int32_t Type = 0;
    DoubleValue Common{0.0};
    DoubleValue Axial{0.0};
    DoubleValue Radial{0.0};

    // The radial (axial) value of separate allowances, else the common one.
    DoubleValue RadialOrGlobal() const { return Type == 1 ? Radial : Common; }
    DoubleValue AxialOrGlobal() const { return Type == 1 ? Axial : Common; }
};

struct PkBodyInfoAllowance {
    PKBodyInfo BodyInfo;
    AllowanceData Allowance;
};

struct CamGeometryAllowance {
    CamGeometryWrap Geometry;
    AllowanceData Allowance;
    int32_t Way = 0;  // a bounding element's processing way (Processing 0, Avoid 1); 0 for targets
};

// No geometry, a common allowance of 0 without unit, setting 0.
extern const CamGeometryAllowance EmptyGeometryAllowance;

// Every geometry with the same allowance.
std::vector<CamGeometryAllowance> MakeGeometryAllowances(const std::vector<CamGeometryWrap>& geometries,
                                                         AllowanceData allowance);
// Every geometry with the given allowance, or with the part's allowance of
// its object when none is given (the part's global allowance for a geometry
// that is none of the part's objects).
std::vector<CamGeometryAllowance> MakeGeometryAllowances(const std::vector<CamGeometryWrap>& geometries,
                                                         const Part* part, std::optional<AllowanceData> allowance);
// The part's own geometry less the bodies and pictures whose identifier is
// excluded, with allowances as above.
std::vector<CamGeometryAllowance> MakePartGeometryAllowances(const Part& part, const std::vector<CString>& excludedIds,
                                                             std::optional<AllowanceData> allowance);

namespace ConverterFunctions {

using BodyInfos = std::shared_ptr<IEnumerable<PKBodyInfo>>;

// The bodies of one model reference (null when it has none).
BodyInfos GetPKBodyInfo(const ModelRefValue& value, CKvw32Doc& doc);
// The bodies of all references in order (null when none has any).
BodyInfos GetPKBodyInfo(std::shared_ptr<IEnumerable<ModelRefValue*>> values, CKvw32Doc& doc);
// The bodies of all elements in order, each element's bodies moved by the
// part's placement of its first solid for that element (null when none).
BodyInfos GetPKBodyInfo(std::vector<GenericObjectInfo> elements, const Part* part);
// The body infos of the records, allowances dropped (never null).
BodyInfos GetPKBodyInfo(std::vector<PkBodyInfoAllowance> list);

// The bodies with every placement followed by the matrix. A matrix within
// 1e-8 of the identity gives the input pointer itself; otherwise a new,
// never null sequence.
BodyInfos TransformPKBodyInfos(BodyInfos bodies, const KVM::SSE::Matrix4d& m);

// The part's body infos that pass the filter and belong to one of its
// referenced objects, each with that object's allowance; bodies of objects
// whose first body is a sheet or faceted body are left out. An empty filter
// throws std::bad_function_call.
std::vector<PkBodyInfoAllowance> GetBodyInfoAllowance(const Part& part, std::function<bool(PKBodyInfo)> filter);

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW
