#pragma once
// Kernel bodies the model does not hold as such: a sheet that fills a closed
// loop or path, one body of a profile made of several, a solid swept from a
// sheet; and the fill-hole operation record they use.

#include "engine/framework/CamGeometryWrap.h"

#include "kavri/host/ObjectInfo.h"
#include "kavri/host/RealParameter.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/math/Vector.h"

#include <vector>

namespace kvpk {

namespace common {
struct FillHoleData {
    PK_TOPOL_track_r_t tracking{0, nullptr};
    PK_fill_hole_result_t result = PK_fill_hole_result_unset_c;
    int nFaces = 0;
    PK_FACE_t* faces = nullptr;  // the faces made, kernel memory
    PK_ERROR_code_t error = PK_ERROR_no_errors;
    bool hasRun = false;
    PK_BODY_fill_hole_o_t options;
};
void ClearData(FillHoleData& d);
}  // namespace common

// PK_BODY_fill_hole with the stored options. A wire body becomes a sheet
// (same tag); the body stays the caller's.
class FillHole : public Operation<common::FillHoleData> {
public:
    ~FillHole() override = default;
    bool Run(PK_BODY_t body, int nEdges, const PK_EDGE_t* edges, double tolerance);
};

}  // namespace kvpk

namespace Kavri::Cam::MW::ConverterFunctions {

// How a sheet is swept into a solid: along the direction (global), from
// Backward behind the sheet to Forward ahead of it. Owner is the scene object
// the solid is made for.
struct ExtrudeData {
    KVM::SSE::Vector3d Direction;
    kvaux::RealParameter Forward;
    kvaux::RealParameter Backward;
    SelScnObj* Owner = nullptr;
};

// For a loop or a closed path: a sheet filling it, placed in global
// coordinates. For a profile: a copy of its one body (only when `out` holds
// none yet), or the union of copies of its bodies. The new body goes into
// `out`, which owns it. False when nothing could be made; `out` is then
// unchanged.
bool FillCurveOrProfile(GenericObjectInfo element, PKBodyInfo& out);
bool FillCurveOrProfile(CamGeometryWrap& geometry, PKBodyInfo& out);

// One body of the records' bodies in global coordinates: each body copied and
// moved by its placement, the copies after the first united into the first
// (a single record gives its placed copy, unless `out` holds a body already).
// The new body goes into `out`, which owns it; false when a copy or the union
// fails, `out` then unchanged.
bool UnitePlacedCopies(const std::vector<PKBodyInfo>& infos, PKBodyInfo& out);

// The solid swept from a copy of the sheet (the sheet is unchanged); the
// caller owns it. 0 when it cannot be made.
int ExtrudeSheet(int sheet, const ExtrudeData& data);

// Makes the body the part of an instance in a new assembly (kept with the
// body for the kernel's assembly-based queries).
void FixPkBody(kvpk::SharedEntityPtr& body);

}  // namespace Kavri::Cam::MW::ConverterFunctions
