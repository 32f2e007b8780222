#include "engine/strategies/wireframe/ThreeAxisProfileDriveCurves.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningKernelSteps.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/trianglebased/RoughConverter.h"
#include "engine/strategies/wireframe/ThreeAxisProfileEnums.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/ModelObject.h"
#include "kavri/kvpk/Accessors.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW::Wireframe::ThreeAxis {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
namespace Algo = Kavri::Cam::Algorithms;
namespace CF = ConverterFunctions;

namespace {
constexpr double kZeroLength = 1e-8;  // m

// The geometries of the body kinds in the order the kernel takes them: 0, 1, 3, 2.
std::vector<CamGeometryWrap> BodiesOf(const std::map<ElemTypes, std::vector<CamGeometryWrap>>& byKind) {
    std::vector<CamGeometryWrap> bodies;
    for (int kind : {0, 1, 3, 2})
        if (auto found = byKind.find(static_cast<ElemTypes>(kind)); found != byKind.end())
            bodies.insert(bodies.end(), found->second.begin(), found->second.end());
    return bodies;
}

// The placed bodies of the piece's parent objects, each taken once.
void AddParentBodies(const GenericObjectInfo& piece, std::vector<PKBodyInfo>& bodies) {
    if (!piece.object) return;
    CParentsArray parents;
    piece.object->GetParents(parents);
    for (CKVObject* parent : parents) {
        SelScnObj* scene = parent ? parent->AsSelScnObj() : nullptr;
        if (!scene) continue;
        for (GeometricBody* body : scene->GetSolids()) {
            PKBodyInfo record;
            record.placement = Matrix4d::IDENTITY;
            if (!body || !body->getInstanceAux(record.body, record.placement)) continue;
            if (TriangleBased::FindSameBodyInfo(bodies.begin(), bodies.end(), record) == bodies.end())
                bodies.push_back(record);
        }
    }
}

// One wire of the drive geometry turned into kernel curves (see the header).
void AddWire(const DriveCurvesInput& input, bool sideFlag, int wire, const AllowanceData& allowance, bool reverse,
             double startMetres, mwCurvArray& curves) {
    if (!wire) return;
    kvpk::UniqueEntityPtr<int> working = CopyPkEntity(wire);
    if (!working) return;
    working = RestartWireAt(std::move(working), startMetres);

    const double axial = allowance.AxialOrGlobal().GetValueAs(KVUnits::Meter.GetUnit());
    if (axial <= -kZeroLength || axial >= kZeroLength) {
        Vector3d z = input.lcs.GetZAxis();
        if (z.Length() > 1.1920928955078125e-07) z = z / z.Length();
        const Matrix4d lift = Matrix4d::Translation(z * axial);
        TransformPkBodyByMatrix(working.get(), &lift, 1e-6);
    }

    // The kernel's stock remain is the machining's radial value: a wire with
    // another allowance is widened by the difference.
    const DoubleValue own = allowance.RadialOrGlobal();
    const DoubleValue machining = input.allowance.RadialOrGlobal();
    if (input.machiningSide != static_cast<int>(ThreeAxisMachiningSide::Center) && own.IsValueNotEqual(machining)) {
        const double ownMetres = own.GetValueAs(KVUnits::Meter.GetUnit());
        const double machiningMetres = machining.GetValueAs(KVUnits::Meter.GetUnit());
        const double difference = sideFlag ? machiningMetres - ownMetres : ownMetres - machiningMetres;
        if (kvpk::UniqueEntityPtr<int> widened = Algo::WireOutlineCalculator::Expand(working.get(), difference))
            working = std::move(widened);
    }

    const Matrix4d toMcs = input.lcs.GetMapToGlobal().Inverse();
    TransformPkBodyByMatrix(working.get(), &toMcs, 1e-6);
    std::unique_ptr<mwCurvArray> converted = input.nurbs->ConvertWires(working.get(), false, false);
    if (!converted) return;
    if (!reverse) {
        curves.AddCurves(*converted);
        return;
    }
    for (std::size_t i = 0; i < converted->Size(); ++i) {
        mwCurve curve = converted->GetCurve(i);
        curve.Reverse();
        curves.AddCurve(curve);
    }
}
}  // namespace

kvpk::UniqueEntityPtr<int> RestartWireAt(kvpk::UniqueEntityPtr<int> wire, double lengthMetres) {
    if (!wire || (lengthMetres > -kZeroLength && lengthMetres < kZeroLength)) return wire;
    kvpk::WireAccessor accessor(wire.get());
    const double total = accessor.FindLength();
    std::vector<PK_CURVE_t> curves, tail;
    std::vector<PK_INTERVAL_t> intervals, tailIntervals;
    if (!accessor.CutGeometryByLength(lengthMetres, total, false, curves, intervals) ||
        !accessor.CutGeometryByLength(0.0, lengthMetres, false, tail, tailIntervals))
        return wire;
    curves.insert(curves.end(), tail.begin(), tail.end());
    intervals.insert(intervals.end(), tailIntervals.begin(), tailIntervals.end());
    kvpk::UniqueEntityPtr<int> joined = JoinCurvesToWire(curves, intervals, PK_wire_orient_head_to_tail_c);
    if (!joined) return wire;
    kvpk::WireAccessor ordered(joined.get());
    ordered.ResetOrderedEdges();
    ordered.InitOrderedEdges();
    return joined;
}

std::shared_ptr<IEnumerable<PKBodyInfo>> CheckBodiesFor(std::vector<CamGeometryWrap> partGeometries,
                                                        std::vector<CamGeometryWrap> targets,
                                                        std::initializer_list<int> pickedKinds) {
    const auto partByKind = CF::GetCountTypes(partGeometries);
    const auto targetByKind = CF::GetCountTypes(targets);
    const bool onlyWires = !targetByKind.empty() && std::all_of(targetByKind.begin(), targetByKind.end(), [](const auto& e) {
        const int kind = static_cast<int>(e.first);
        return kind == 4 || kind == 5;
    });
    std::vector<CamGeometryWrap> partBodies = BodiesOf(partByKind);
    if (onlyWires && !partBodies.empty()) return CamGeometryWrap::ToPkBodyInfoEnum(partBodies);

    const bool picked = std::any_of(pickedKinds.begin(), pickedKinds.end(), [&](int kind) {
        return targetByKind.count(static_cast<ElemTypes>(kind)) != 0;
    });
    if (!picked) return CamGeometryWrap::ToPkBodyInfoEnum(partGeometries);

    // Picked pieces are checked against the bodies they lie on, unless those
    // bodies are drive geometry themselves.
    const std::vector<CamGeometryWrap> targetBodies = BodiesOf(targetByKind);
    std::vector<PKBodyInfo> bodies;
    for (int kind : pickedKinds) {
        auto found = targetByKind.find(static_cast<ElemTypes>(kind));
        if (found == targetByKind.end()) continue;
        for (const CamGeometryWrap& piece : found->second) {
            const GenericObjectInfo info = piece.GetInfo();
            const bool parentIsTarget = std::any_of(targetBodies.begin(), targetBodies.end(), [&](const CamGeometryWrap& body) {
                return CF::IsParent(info, body.GetInfo());
            });
            if (!parentIsTarget) AddParentBodies(info, bodies);
        }
    }
    if (bodies.empty()) return nullptr;
    return std::make_shared<VectorSequence<PKBodyInfo>>(std::move(bodies));
}

DriveCurvesResult BuildDriveCurves(const DriveCurvesInput& input) {
    DriveCurvesResult result;
    if (input.checkCollisions) result.checkBodies = CheckBodiesFor(input.partGeometries, input.targets, {6, 7, 8});

    bool sideFlag = false;
    switch (static_cast<ThreeAxisMachiningSide>(input.machiningSide)) {
    case ThreeAxisMachiningSide::Left: sideFlag = !input.clockwise; break;
    case ThreeAxisMachiningSide::Right: sideFlag = input.clockwise; break;
    case ThreeAxisMachiningSide::Inside: sideFlag = true; break;
    default: break;
    }

    mwCurvArray& curves = *result.curves;
    for (int i = 0; i < static_cast<int>(input.targets.size()); ++i) {
        if (auto run = input.joinedEdges.find(i); run != input.joinedEdges.end()) {
            // A run of joined elements counts once, as its first element.
            AddWire(input, sideFlag, run->second.second.GetEntity(), input.allowances.at(i), false, 0.0, curves);
            i = run->second.first;
            continue;
        }
        const CamGeometryWrap& target = input.targets[i];
        std::vector<kvpk::UniqueEntityPtr<int>> wires;
        if (input.part) {
            wires = target.GetWires(false);
        } else {
            for (const PKBodyInfo& body : target.GetPkInfos())
                for (auto& piece : Algo::WireOutlineCalculator::GetDisjoinWires(body.body.GetEntity(), body.placement))
                    wires.push_back(std::move(piece));
        }
        const std::vector<DoubleValue>& starts = input.startPoints.at(i);
        for (std::size_t j = 0; j < wires.size(); ++j) {
            const double start = j < starts.size() ? starts[j].GetValueAs(KVUnits::Meter.GetUnit()) : 0.0;
            AddWire(input, sideFlag, wires[j].get(), input.allowances.at(i), input.reverse.at(i), start, curves);
        }
    }
    return result;
}

}  // namespace Kavri::Cam::MW::Wireframe::ThreeAxis
