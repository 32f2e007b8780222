#pragma once
// The planar geometry turning contours rest on: a wire through points,
// planar sheets bounded by wires, the outline wires of bodies seen along an
// axis, and the two kernel operations (curve outlines of bodies, projection
// of curves) as records that own what the kernel returns. Tags are 32-bit
// entity tags, metres; the caller owns every body handed out.

#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

#include <vector>

namespace kvpk {

// PK_BODY_make_curves_outline: the outline curves of bodies seen along a
// direction, kept until cleared (curves and arrays both).
struct BodyMakeCurvesOutlineData {
    PK_BODY_make_curves_outline_o_t options;
    PK_CURVE_t* curves = nullptr;
    PK_INTERVAL_t* intervals = nullptr;
    int* topolIndex = nullptr;
    PK_TOPOL_t* topols = nullptr;
    int* isSilhouette = nullptr;
    double achievedTolerance = 0.0;
    PK_ERROR_code_t error = PK_ERROR_no_errors;
    int count = 0;
};

class BodyMakeCurvesOutline : public BodyMakeCurvesOutlineData {
public:
    BodyMakeCurvesOutline() = default;
    BodyMakeCurvesOutline(const BodyMakeCurvesOutline&) = delete;
    BodyMakeCurvesOutline& operator=(const BodyMakeCurvesOutline&) = delete;
    ~BodyMakeCurvesOutline() { Clear(); }
    bool Run(int n, const PK_BODY_t* bodies, const PK_TRANSF_t* transforms, const KVM::SSE::Vector3d& direction);
    // Deletes the curves and frees the arrays.
    void Clear();
};

// PK_CURVE_project onto target entities; the results are kept until cleared.
struct CurveProjectData {
    PK_CURVE_project_o_t options;
    PK_ENTITY_track_r_t tracking{0, nullptr};
    PK_CURVE_project_r_t results{0, nullptr};
    PK_ERROR_code_t error = PK_ERROR_no_errors;
    bool hasRun = false;
};

class CurveProject : public CurveProjectData {
public:
    CurveProject() = default;
    CurveProject(const CurveProject&) = delete;
    CurveProject& operator=(const CurveProject&) = delete;
    ~CurveProject() { Clear(); }
    bool Run(int nCurves, const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals, int nTargets,
             const PK_ENTITY_t* targets);
    // Deletes the projected entities and frees the results.
    void Clear();
};

}  // namespace kvpk

namespace Kavri::Cam::MW::Turning {

// The curve-to-wire option presets of the turning contours.
enum class WirePreset { A, B };
// One wire of the curves (copies of them) with the preset's options.
kvpk::UniqueEntityPtr<int> MakeWireFromCurves(const std::vector<int>& curves, const std::vector<PK_INTERVAL_t>& intervals,
                                              WirePreset preset);

// A wire body of one line per segment between consecutive points (repeat
// the first point at the end for a closed polygon); segments whose points
// agree within 1e-8 are skipped. Empty on failure.
kvpk::UniqueEntityPtr<int> MakePolylineWire(const std::vector<KVM::SSE::Vector3d>& points);
// Planar sheets bounded by the closed wires on the plane (a point and its
// normal); on success `sheets` is replaced by the new sheets (the caller's),
// on failure it is left as it was. The wires are not changed.
bool MakeSheetFromWires(const std::vector<int>& wires, const KV3D::Axis& plane, std::vector<int>& sheets);
// The outline wires of the bodies (each moved by its transform) seen along
// the view axis, in the plane through its origin: sheets seen edge on first,
// then the connected pieces of the other bodies' outline. On success
// `outlines` is replaced; on failure it is left as it was.
bool MakeBodiesOutline(const KV3D::Axis& view, const std::vector<int>& bodies, const std::vector<int>& transforms,
                       std::vector<int>& outlines);

}  // namespace Kavri::Cam::MW::Turning
