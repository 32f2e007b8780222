#pragma once
// The turning conversion: brings the user's turning geometry (picked bodies,
// faces, edges and profiles, the part, the stock and the fixture) into the
// turning half plane of the machining's coordinate system (the plane of its
// X and Z axes, Z the spindle axis, on one side of it), limits it to the
// axial and radial ranges, and hands drive curves and containments to the
// kernel; and it sets up the turning tool (cutting side, reference point,
// tilt) and the one-to-one turning calculation parameters.
//
// The converter holds no data of its own; its setters return it so that calls
// chain, its static members need no instance. Host lengths are metres; every
// body a member makes belongs to the caller (or is deleted before it
// returns). Kernel errors are flushed and give a false or empty result, never
// an exception.

#include "engine/convert/BasicMwConverter.h"
#include "engine/framework/CamGeometryWrap.h"
#include "engine/parameters/EnumDescriptorSets.h"

#include "kavri/host/AutoBodyArray.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/RangeWithUnit.h"
#include "kavri/host/Tool.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/LCSystem.h"
#include "kavri/math/Vector.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Kavri::Cam {
class Fixture;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {

using RotationDirection = Enums::RotationDirection;
// Four corners of a rectangle in the turning plane (global coordinates,
// metres): 1 and 2 share one radial limit, 3 and 4 the other; 2 and 3 lie on
// the upper axial limit, 1 and 4 on the lower one.
using RectangleCorners = std::array<KVM::SSE::Vector3d, 4>;

// The turning limits: a coordinate system, the axial range (positions along
// its Z axis) and the radial range (diameters).
struct TurningLimits {
    std::optional<LCSystem> lcs;
    std::optional<kvaux::RangeWithUnit> axialRange;
    std::optional<kvaux::RangeWithUnit> radialRange;
};

class TurningConverter : public BasicMwConverter {
public:
    using BasicMwConverter::BasicMwConverter;

    // ---- Tool side and direction against the spindle direction -------------
    // (direction is not 2) differs from (r is not clockwise).
    static bool IsClockwiseAndRight(Tool& tool, RotationDirection r);
    // (side is 1) differs from (r is clockwise). Its negation is the mirror
    // condition: turning geometry is reflected to the other side of the axis.
    static bool IsDirectionRelevant(Tool& tool, RotationDirection r);
    // Whether the tool's contours are mirrored across the axis: exactly one
    // of "the geometry side is 2" and "the direction is not 2" holds.
    static bool IsReflectTool(Tool& tool);
    // Null tool: side and direction 0.
    static bool IsMirrored(Tool* tool, RotationDirection r);

    // ---- Tool set-up ---------------------------------------------------------
    // The kernel's cutting side from the tool's nearest corner turned by the
    // angle (groove cutters: from the blade's setting); turning tools only.
    TurningConverter& SetCuttingSide(Tool* tool, RotationDirection r, const DoubleValue& angle);
    // The centre of the contour's arc nearest to the contour origin, turned by
    // -angle; (0, 0) without contour or arc.
    static KVM::SSE::Vector2d GetToolCornerCenter(Tool* tool, const DoubleValue& angle);
    // The point the path guides relative to the tool's export origin, after
    // the tilt: (x, 0, z) in metres. mode: the tracking point mirrored
    // through its corner centre, whatever the tilt.
    static KVM::SSE::Vector3d GetToolReferencePoint(Machining& machining, RotationDirection r, const DoubleValue& tilt,
                                                    bool mode);
    // Converts the tool with its holder for the kernel (the passes keep both
    // out of the material, whether or not a holder clearance is set) and sets
    // tilt and reference point; turning tools only.
    TurningConverter& SetToolReferencePoint(Tool* tool, RotationDirection r, const DoubleValue& tilt, bool mode);
    // The same with the tilt always 90 degrees less the tilt.
    TurningConverter& SetThreadingToolReferencePoint(Tool* tool, RotationDirection r, const DoubleValue& tilt,
                                                     bool mode);
    // 1 when the tool describes its side and that side is not 2; else 0.
    static int GetToolSpindleDirection(Tool* tool);

    // ---- One-to-one turning parameters --------------------------------------
    TurningConverter& SetBackupAngle(const DoubleValue& angle);
    TurningConverter& SetBackupDistance(const DoubleValue& distance);
    TurningConverter& SetBackupFlg(bool backup);
    TurningConverter& SetHolderClearance(const DoubleValue& clearance);
    TurningConverter& SetHolderClearanceFlg(bool use);
    TurningConverter& SetMultiCutsRoughFlg(bool multiple);
    // Refuses (std::invalid_argument naming the value) a negative count.
    TurningConverter& SetNumberOfRoughCuts(const IntValue& count);
    TurningConverter& SetRoughPassSpacing(const DoubleValue& spacing);
    TurningConverter& SetPeckingDepth(const DoubleValue& depth);
    TurningConverter& SetPeckingRetract(const DoubleValue& retract);
    TurningConverter& SetUsePeckingFlg(bool use);
    TurningConverter& SetStepover(const DoubleValue& stepover);

    // ---- Spun outlines and the mirror ----------------------------------------
    // The movement of the MCS onto itself turned half a turn about Z when the
    // mirror condition holds for the tool; the identity without tool or else.
    static KVM::SSE::Matrix4d GetMirrorTransform(const BasicMwConverter& converter, Tool* tool, RotationDirection r);
    // Appends the spun outline of the bodies to spin and a placed copy of each
    // planar contour, all reflected to the other side of the axis where the
    // mirror condition holds (each with transform 0). False, nothing
    // appended, when an outline or a copy cannot be made.
    static bool GetSpunOutline(const BasicMwConverter& converter, const std::vector<CamGeometryWrap>& geometry,
                               const LCSystem& lcs, AutoBodyArray& bodies, AutoBodyArray& transforms,
                               RotationDirection r);
    // The cut-off and face defaults' outline bodies: placed copies of the
    // planar contours (mirrored where the mirror condition does not hold),
    // then the spun outline of the bodies to spin; replaces the outputs. False,
    // outputs unchanged, when an outline or a copy cannot be made.
    static bool GetOutlineBodies(const BasicMwConverter& converter, const std::vector<CamGeometryWrap>& toSpin,
                                 const std::vector<CamGeometryWrap>& planar, const LCSystem& lcs, RotationDirection r,
                                 AutoBodyArray& bodies, AutoBodyArray& transforms);
    static kvpk::UniqueEntityPtr<int> MakeSpunOutline(const std::vector<int>& bodies,
                                                      const std::vector<KVM::SSE::Matrix4d>& placements,
                                                      const LCSystem& lcs);
    static kvpk::UniqueEntityPtr<int> MakeSpunOutlineOfGeometry(const std::vector<CamGeometryWrap>& geometry,
                                                                const LCSystem& lcs);
    // The outer boundary of planar bodies in the plane through the point with
    // the normal, as a wire or a sheet. One body: a copy placed by its
    // transform, turned into the kind asked for.
    static kvpk::UniqueEntityPtr<int> MakePlanarOuter(const std::vector<int>& bodies, const std::vector<int>& transforms,
                                                      const KVM::SSE::Vector3d& point, const KVM::SSE::Vector3d& normal,
                                                      bool wantWire);
    // (diameter B / 2, axial B), (diameter B / 2, axial A), (diameter A / 2,
    // axial A), (diameter A / 2, axial B) in the turning plane, mapped by the matrix.
    static RectangleCorners GetSectionRectangleCorners(const DoubleValue& axialA, const DoubleValue& axialB,
                                                       const DoubleValue& diameterA, const DoubleValue& diameterB,
                                                       const KVM::SSE::Matrix4d& matrix);
    // The bodies to spin and the planar contours of the turning target
    // geometry, each element once.
    static void SplitSpunAndPlanarGeometry(const std::vector<CamGeometryWrap>& geometry,
                                           std::vector<CamGeometryWrap>& toSpin, std::vector<CamGeometryWrap>& planar);

    // ---- Part outlines -----------------------------------------------------------
    // Closed outlines in the turning plane of the part's elements (already
    // without the excluded ones), widened by the part's allowances where the
    // strategy S takes its offsets from the part: one spun outline per group
    // of solids with equal allowances, one wire per planar profile. Appends
    // wires and transforms on success; false, nothing appended, on failure.
    // Defined in TurningPartOutlines.h.
    template <class S>
    static bool GetPartOutlines(const BasicMwConverter& converter, const std::vector<CamGeometryWrap>& elements,
                                const LCSystem& lcs, AutoBodyArray& wires, AutoBodyArray& transforms,
                                int spindleDirection);
    // The solids to spin and the planar contours of part elements, in order.
    static void SplitPartGeometry(const std::vector<CamGeometryWrap>& elements, std::vector<CamGeometryWrap>& toSpin,
                                  std::vector<CamGeometryWrap>& planar);

    // ---- Containment contours ------------------------------------------------
    // The part of the closed outline inside the rectangle: its closed
    // outline, or with `extend` its open outer contour (BuildContainmentContour).
    static kvpk::UniqueEntityPtr<int> ClipOutlineByRectangle(const RectangleCorners& corners, int outline,
                                                             const LCSystem& lcs, bool extend);
    // The outer side of the clipped outline between its axial extremes,
    // extended along an axial limit where the unclipped outline runs on it.
    static kvpk::UniqueEntityPtr<int> BuildContainmentContour(const RectangleCorners& corners, int outline,
                                                              const LCSystem& lcs, kvpk::UniqueEntityPtr<int> clipped);
    static kvpk::UniqueEntityPtr<int> MakeClosedPolyline(const RectangleCorners& corners);
    static bool MakeLineSegment(const KVM::SSE::Vector3d& from, const KVM::SSE::Vector3d& to,
                                kvpk::UniqueEntityPtr<int>& curve, PK_INTERVAL_t& interval);
    static bool FindBodyExtreme(int body, const KVM::SSE::Vector3d& d1, const KVM::SSE::Vector3d& d2,
                                const KVM::SSE::Vector3d& d3, KVM::SSE::Vector3d& point, int& topology);

    // ---- Kernel inputs ---------------------------------------------------------
    // The planar outer of the target geometry, clipped by the rectangle when
    // given, in MCS coordinates, as the kernel's drive curves.
    bool SetDriveCurves(const std::vector<int>& bodies, const std::vector<int>& transforms, const LCSystem& lcs,
                        const std::optional<RectangleCorners>& rectangle, bool extend);
    // The stock's spun outline, clipped and grown, as the kernel's stock
    // containment with trimming by the stock on. False when no outline results.
    bool SetStockContainment(const std::shared_ptr<IEnumerable<PKBodyInfo>>& stock, const LCSystem& lcs,
                             const DoubleValue& offset, const DoubleValue& tolerance,
                             const std::optional<RectangleCorners>& rectangle);
    // The rectangle of the ranges as the kernel's 2D containment.
    TurningConverter& SetRangeContainment(const DoubleValue& axialA, const DoubleValue& axialB,
                                          const DoubleValue& diameterA, const DoubleValue& diameterB,
                                          const KVM::SSE::Matrix4d& matrix);
    // The region of the picked target geometry within the limits and outside
    // the fixture, as the kernel's 2D containment curves.
    static bool SetPartContainment(TurningConverter& converter, const std::vector<int>& targetBodies,
                                   std::vector<KVM::SSE::Matrix4d> targetPlacements,
                                   const std::vector<int>& edgeOwnerBodies, const std::vector<int>& fixtureBodies,
                                   std::vector<KVM::SSE::Matrix4d> fixturePlacements, const LCSystem& lcs,
                                   RotationDirection r, const kvaux::RangeWithUnit& axialRange,
                                   const kvaux::RangeWithUnit& radialRange);
    static kvpk::UniqueEntityPtr<int> MakeLimitsRectangle(const TurningLimits& limits);
    static bool CrossesLimitsRectangle(const TurningLimits& limits, const std::vector<int>& bodies,
                                       const std::vector<KVM::SSE::Matrix4d>& placements);

    // ---- Area processing -------------------------------------------------------
    // The part of the processing area outside the fixture zone, as planar
    // sheets appended to `sheets`.
    static bool GetFixtureFreeArea(const BasicMwConverter& converter, const Fixture* fixture, const LCSystem& lcs,
                                   RotationDirection r, const DoubleValue& safeGap,
                                   const kvaux::RangeWithUnit& axialRange, const kvaux::RangeWithUnit& radialRange,
                                   std::vector<int>& sheets);
    // The same area as the fixture bodies of the profile and rough
    // conversions: appended to `bodies`, which then own the sheets; nothing
    // appended when the area does not reach the fixture. False, nothing
    // appended, when the area cannot be made.
    static bool GetFixtureRotationBodies(const BasicMwConverter& converter, const Fixture* fixture, const LCSystem& lcs,
                                         RotationDirection r, const DoubleValue& safeGap,
                                         const kvaux::RangeWithUnit& axialRange,
                                         const kvaux::RangeWithUnit& diameterRange, AutoBodyArray& bodies);
    static kvpk::UniqueEntityPtr<int> GetFixtureBoxOutline(const Fixture* fixture, const LCSystem& lcs,
                                                           const DoubleValue& safeGap);
    // The fixture's box turned about the axis, grown by the safe gap: its
    // section in the turning plane, as a wire; empty when it cannot be made.
    static kvpk::UniqueEntityPtr<int> GetFixtureSectionOutline(const Fixture* fixture, const LCSystem& lcs,
                                                               const DoubleValue& safeGap);
    // Hands the kernel that section in the machine frame (FixtureCurves),
    // which the tool's holder keeps off; false when it cannot be made.
    bool SetFixtureSection(const Fixture* fixture, const LCSystem& lcs, const DoubleValue& safeGap);
    static bool ClipBodyToArea(int body, const LCSystem& lcs, AutoBodyArray& kept, AutoBodyArray& cutOff,
                               const kvaux::RangeWithUnit& axialRange, const kvaux::RangeWithUnit& radialRange);
    static kvpk::UniqueEntityPtr<int> MakeAreaSheet(const LCSystem& lcs, const kvaux::RangeWithUnit& axialRange,
                                                    const kvaux::RangeWithUnit& radialRange);
    // The four corners of the groove's processing area (model space, metres);
    // zeros without stock (or, taking Z from the part, without part).
    static RectangleCorners GetGrooveAreaCorners(const BasicMwConverter& converter, const DoubleValue& firstAxial,
                                                 const DoubleValue& secondAxial, const DoubleValue& firstRadial,
                                                 const DoubleValue& secondRadial, const KVM::SSE::Matrix4d& matrix,
                                                 bool zFromPart, bool radiusFromPart);

private:
    static bool GetFixtureZone(Tool* tool, const AutoBodyArray& kept, const LCSystem& lcs, RotationDirection r,
                               const kvaux::RangeWithUnit& radialRange, kvpk::UniqueEntityPtr<int>& zone);
    static bool SubtractFromArea(kvpk::UniqueEntityPtr<int> area, kvpk::UniqueEntityPtr<int> zone,
                                 std::vector<int>& out);
    // Moves the body into MCS coordinates; false for a singular MCS.
    bool ToMachineCoordinates(int body) const;
    // Hands curves to the kernel through `set`; false when none result.
    std::unique_ptr<mwCurvArray> ConvertWire(int wire, bool keepEdgeCurves) const;
    mwTurningTpCalcParams& Turning() const;
    TurningConverter& SetToolReferencePoint(Tool* tool, RotationDirection r, const DoubleValue& tilt, bool mode,
                                            bool threading);
};

// The centre of the tool contour's arc farthest from the contour's origin,
// turned by the tilt; (0, 0) when the logic fills no contour.
KVM::SSE::Vector2d GetTurningToolTipCenter(Tool* tool, const DoubleValue& tilt);
// The tool's reference point of the machining (GetToolReferencePoint).
inline KVM::SSE::Vector3d GetToolTrackingOffset(Machining& machining, RotationDirection r, const DoubleValue& tilt,
                                                bool mode) {
    return TurningConverter::GetToolReferencePoint(machining, r, tilt, mode);
}

// The inverse of the system's map to global coordinates; none when the
// system's axes are singular (no frame can be taken back).
std::optional<KVM::SSE::Matrix4d> InverseMapToGlobal(const LCSystem& lcs);
// The reflection in the plane through the system's origin normal to its X
// axis (normalised when longer than the single-precision epsilon).
KVM::SSE::Matrix4d MirrorAcrossRadialAxis(const LCSystem& lcs);

}  // namespace Kavri::Cam::MW
