#include "engine/convert/HoleMakingConverter.h"

#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/NumericTolerance.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"
#include "kavri/kvpk/Transf.h"

#include <cmath>
#include <sstream>
#include <string>

namespace Kavri::Cam::MW {

namespace {

// More passes than a thread mill makes in any hole; a count above it comes of
// a pass length or pitch far too small for the depth.
constexpr long kMaxThreadPasses = 10000;

using KVM::SSE::Vector3d;

[[noreturn]] void RefuseThreadPasses(const std::string& what) {
    throw misc::mwException(misc::mwErrorCodes::InvalidInput, ("Thread milling passes: " + what).c_str());
}

std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// ---- Type-bound setters ---------------------------------------------------------

mwHoleMakingSharedParams& HoleMakingConverter::TypeParams() const {
    mwHoleMakingBasedTpCalcParams& holes = GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams();
    switch (type_) {
    case Reaming:
        return holes.GetReamingParams();
    case ThreadTapping:
        return holes.GetThreadTappingParams();
    case ThreadMilling:
        return holes.GetThreadMillingParams();
    default:
        return holes.GetDrillingParams();
    }
}

HoleMakingConverter& HoleMakingConverter::SetApproachFeedRate(const DoubleValue& value) {
    TypeParams().GetFeedsParams().SetApproachFeedRate(value.GetValue());
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetRetractFeedRate(const DoubleValue& value) {
    TypeParams().GetFeedsParams().SetRetractFeedRate(value.GetValue());
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetApproachFlag(bool flag) {
    TypeParams().GetFeedsParams().SetApproachFlg(flag);
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetRetractFlag(bool flag) {
    TypeParams().GetFeedsParams().SetRetractFlg(flag);
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetRapidApproachMode(bool rapid) {
    TypeParams().GetFeedsParams().SetApproachMode(rapid ? mwHoleMakingFeedsParams::APPROACH_RAPID
                                                        : mwHoleMakingFeedsParams::APPROACH_FEED);
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetRapidRetractMode(bool rapid) {
    TypeParams().GetFeedsParams().SetRetractMode(rapid ? mwHoleMakingFeedsParams::RETRACT_RAPID
                                                       : mwHoleMakingFeedsParams::RETRACT_FEED);
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetExitValue(const DoubleValue& value) {
    TypeParams().SetBreakthroughDistance(Length(value));
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetHoleBottom(int holeBottom) {
    TypeParams().SetBreakthroughFlg(holeBottom == 1);
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetHoleDepth(const DoubleValue& value) {
    TypeParams().SetUseCustomDepthForLinesFlg(true);
    TypeParams().SetDepth(Length(value));
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetPauseTime(const DoubleValue& value) {
    TypeParams().SetDwellTime(value.GetValueAs(KVUnits::Second));
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetPlaneIncremental(const DoubleValue& value) {
    TypeParams().SetStartEndPointDistance(Length(value));
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetSafePoint(const DoubleValue& value) {
    TypeParams().SetSafePointDistance(Length(value));
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetDefaultLeadInPercentage(const DoubleValue& value) {
    Links().GetLeadInDefaultParams().SetFeedRatePercent(value.GetValue());
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetDefaultLeadOutPercentage(const DoubleValue& value) {
    Links().GetLeadOutDefaultParams().SetFeedRatePercent(value.GetValue());
    return *this;
}

HoleMakingConverter& HoleMakingConverter::SetIncrementalHeight(const DoubleValue& a, const DoubleValue& b,
                                                               const DoubleValue& c,
                                                               const std::optional<DoubleValue>& d) {
    const DoubleValue height = d && c.IsValueEqual(*d) ? a : a - b;
    Links().SetClearancePlaneIncrementalHeightFlg(true);
    Links().SetClearancePlaneIncrementalHeight(Length(height));
    return *this;
}

// ---- Hole lines ------------------------------------------------------------------

DoubleValue HoleMakingConverter::CounterboreExtraDepth(const Machining& machining) {
    Tool* tool = machining.GetTool().GetReferencedTool();
    if (auto counterbore = ToolAccessorOf<Tools2::CounterboreAxialToolParametersAccessor>(tool))
        return counterbore->PilotLength.GetValue();
    return DoubleValue(0.0, KVUnits::Meter);
}

HoleMakingConverter& HoleMakingConverter::SetHoleLines(const MCS* mcs, const std::vector<HolePoint>& holes,
                                                       bool skipSmallHoles, const HoleMakingLinesSettings& settings) {
    const std::vector<DrillingPointData> records = DrillingRecords(mcs, holes, skipSmallHoles, settings);
    if (records.empty()) return *this;
    mwCurvArray lines;
    const NurbsConverter nurbs(GetContext(), GetGeoLib());
    PreparationPass pass(GetContext(), records.size(), 0.75, 1.0);
    for (const DrillingPointData& record : records) {
        pass.Step();
        if (const std::optional<mwCurve> line = nurbs.ConvertSegment(record.start, record.end)) lines.AddCurve(*line);
    }
    GetGeoLib().SetHoleMakingLines(lines);
    return *this;
}

std::vector<HoleMakingConverter::DrillingPointData> HoleMakingConverter::DrillingRecords(
    const MCS* mcs, const std::vector<HolePoint>& holes, bool skipSmallHoles, const HoleMakingLinesSettings& settings) {
    std::vector<DrillingPointData> records = CollectPointsData(mcs, holes, settings);
    if (records.empty()) return records;
    const double toolDiameter =
        ConverterFunctions::GetMillingToolDiameter(GetContext().GetMachining()).GetValueAs(KVUnits::Meter);
    std::erase_if(records, [&](const DrillingPointData& record) {
        const bool small = std::abs(record.radius) >= kTol && 2 * record.radius - toolDiameter < -kTol;
        return (skipSmallHoles && small) || (record.length > -kTol && record.length < kTol);
    });
    return records;
}

std::vector<HoleMakingConverter::DrillingPointData> HoleMakingConverter::CollectPointsData(
    const MCS* mcs, const std::vector<HolePoint>& holes, const HoleMakingLinesSettings& settings) {
    std::vector<DrillingPointData> records;
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    const Vector3d axis = lcs.GetZAxis();
    const double extra = settings.extraDepth.GetValueAs(KVUnits::Meter);
    PreparationPass pass(GetContext(), holes.size(), 0.6, 0.75);
    for (const HolePoint& hole : holes) {
        pass.Step();
        const std::optional<Vector3d> top = GetFromPoint(hole.object.object, lcs);
        if (!top) continue;
        if (!(hole.depth.GetValueAs(KVUnits::Meter) > kTol) || !(hole.diameter.GetValueAs(KVUnits::Meter) > -kTol))
            continue;
        const double depth = (settings.depth ? *settings.depth : hole.depth).GetValueAs(KVUnits::Meter);
        const double radius = hole.diameter.GetValueAs(KVUnits::Meter) * 0.5;
        if (settings.passes) {
            AddThreadPasses(*top, axis, depth, radius, extra, *settings.passes, records);
            continue;
        }
        DrillingPointData record;
        record.start = *top;
        record.length = extra + depth;
        record.end = *top - axis * record.length;
        record.radius = radius;
        records.push_back(record);
    }
    bool inverted = true;
    const KVM::SSE::Matrix4d toMcs = ConverterFunctions::GetMapToGlobal(lcs).Inverse(&inverted);
    if (inverted)
        for (DrillingPointData& record : records) {
            record.start = toMcs.TransformPoint(record.start);
            record.end = toMcs.TransformPoint(record.end);
        }
    return records;
}

void HoleMakingConverter::AddThreadPasses(const Vector3d& top, const Vector3d& z, double depth, double radius,
                                          double extra, const ThreadMillingPasses& passes,
                                          std::vector<DrillingPointData>& out) {
    // The thread's pitch as the thread-milling conversion wrote it.
    const mwHoleMakingThreadMillingParams& thread =
        GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetThreadMillingParams();
    double pitch = 0;
    if (thread.GetThreadType() != 0) {
        if (!(thread.GetTPI() > 0) || !std::isfinite(thread.GetTPI()))
            RefuseThreadPasses("the thread's TPI " + Number(thread.GetTPI()) +
                               " is not above zero; give the thread a count of threads per inch");
        pitch = kvtypes::Unit::Convert(1.0, KVUnits::Inch, KVUnits::Meter) / thread.GetTPI();
    } else {
        pitch = kvtypes::Unit::Convert(thread.GetPitch(), KVUnits::Millimeter, KVUnits::Meter);
    }
    if (!(pitch > 0) || !std::isfinite(pitch))
        RefuseThreadPasses("the thread's pitch " + Number(thread.GetPitch()) +
                           " mm is not above zero; give the thread a pitch");

    // The axial length one pass of the tool covers: its pitch times its teeth.
    auto tool = ToolAccessorOf<Tools2::ThreadMillParametersAccessor>(GetContext().GetTool());
    const double L = tool ? tool->Pitch.GetValueAs(KVUnits::Meter) : 0.0;
    const int N = tool ? tool->Teeth.GetValue() : 0;
    if (!(L > 0) || !std::isfinite(L))
        RefuseThreadPasses("the tool's Pitch " + Number(L * 1000) +
                           " mm is not above zero; use a thread mill with a pitch");
    if (N <= 0)
        RefuseThreadPasses("the tool's Teeth " + std::to_string(N) +
                           " is not above zero; use a thread mill with at least one tooth");
    const double T = N * L;

    const double P = pitch;
    const double E = passes.exit ? passes.exitValue.GetValueAs(KVUnits::Meter) : 0.0;
    double Dp = depth + P * 0.5;
    const Vector3d S = top + z * (P / 2);
    auto bounded = [](double count) {
        if (!std::isfinite(count) || count > kMaxThreadPasses)
            RefuseThreadPasses("the hole needs " + Number(count) + " passes, more than " +
                               std::to_string(kMaxThreadPasses) + "; check the depth, the pitch and the tool");
        return static_cast<long>(count);
    };
    auto c = [&](double x) { return bounded(std::ceil(std::floor(x / P + kTol) * P / T - kTol)); };

    long k = 0;
    bool ext = false;
    if (passes.method == 1) {
        k = bounded(passes.count);
        if (passes.exit && k >= 2) {
            ext = true;
            k = std::max(k, c(E + Dp));
        }
    } else {
        k = c(Dp);
        if (passes.exit && k >= 2) {
            ext = true;
            k = c(E + Dp);
        }
    }

    auto add = [&](const Vector3d& start, const Vector3d& end, double length) {
        out.push_back(DrillingPointData{start, end, radius, length});
    };
    if (k < 2) {
        add(S - z * (Dp - P), S - z * Dp, extra + Dp);
        return;
    }
    if (ext) Dp += E;
    const double W = std::floor(Dp / P + kTol) * P;
    const double rem = Dp - W;
    const double q = W / (k * L);
    double s = std::floor(q + kTol) * L;
    if (s > -kTol && s < kTol) s = L;
    double C = (k - 1) * s + T + P;
    if (Dp - C > kTol) {
        s = std::ceil(q - kTol) * L;
        k = bounded(std::ceil(W / s - kTol));
        C = (k - 1) * s + T + P;
    }
    const bool uncovered = Dp - C > kTol;
    // The last pass reaches the exit: the breakthrough is one pitch.
    auto breakthrough = [&](const Vector3d& start, const Vector3d& end) {
        if (!ext) return;
        TypeParams().SetBreakthroughFlg(true);
        TypeParams().SetBreakthroughDistance(
            kvtypes::Unit::Convert((end - start).Length(), KVUnits::Meter, GetLengthUnit()));
    };
    for (long j = 1; j <= k; ++j) {
        if (!passes.fromHoleEnd) {
            if (j == 1 && uncovered) {
                const Vector3d end = S - z * (Dp - (k - 1) * s);
                add(end + z * (P + rem), end, P + rem);
            } else if (j < k) {
                const Vector3d end = S - z * (Dp - (k - j) * s);
                add(end + z * P, end, P);
            } else {
                const Vector3d start = S - z * (Dp - P), end = S - z * Dp;
                add(start, end, P);
                breakthrough(start, end);
            }
        } else {
            if (j == 1) {
                const Vector3d end = S - z * Dp, start = end + z * P;
                add(start, end, P);
                breakthrough(start, end);
            } else if (j == k && uncovered) {
                const Vector3d end = S - z * (Dp - (k - 1) * s);
                add(end + z * (rem + P), end, rem + P);
            } else {
                const Vector3d end = S - z * (Dp - (j - 1) * s);
                add(end + z * P, end, P);
            }
        }
    }
}

// ---- Points and planes -------------------------------------------------------------

namespace {

std::optional<Vector3d> CircleCentre(const std::optional<PK_CIRCLE_sf_s>& circle) {
    if (!circle) return std::nullopt;
    const PK_VECTOR_t& c = circle->basis_set.location;
    return Vector3d(c.coord[0], c.coord[1], c.coord[2]);
}

}  // namespace

std::optional<Vector3d> HoleAxisLocation(const kvpk::FaceInfo& face) {
    PK_AXIS2_sf_t basis{};
    if (face.GetSurfaceClass() == PK_CLASS_cyl) {
        PK_CYL_sf_t cyl{};
        if (PK_CYL_ask(face.GetSurface(), &cyl) != PK_ERROR_no_errors) {
            FlushPkError();
            return std::nullopt;
        }
        basis = cyl.basis_set;
    } else {
        PK_CONE_sf_t cone{};
        if (PK_CONE_ask(face.GetSurface(), &cone) != PK_ERROR_no_errors) {
            FlushPkError();
            return std::nullopt;
        }
        basis = cone.basis_set;
    }
    return Vector3d(basis.location.coord[0], basis.location.coord[1], basis.location.coord[2]);
}

std::optional<Vector3d> HoleMakingConverter::GetFromPoint(SelectableObject* object, const LCSystem& lcs) {
    if (!object) return std::nullopt;
    if (const auto* point = dynamic_cast<const Point2Dto3D*>(object)) return point->GetPoint();
    if (const auto* path = dynamic_cast<const Path2Dto3D*>(object)) {
        KVM::SSE::Matrix4d placement;
        const int wire = path->GetWireBody(placement);
        if (!wire) return std::nullopt;
        return CircleCentre(Algorithms::CircleGeometryHelper::GetWireCircleParams(wire, placement));
    }
    if (const auto* profile = dynamic_cast<const Profile2Dto3D*>(object)) {
        const std::vector<PK_BODY_t>& wires = profile->GetCurves().GetWires();
        if (wires.size() != 1) return std::nullopt;
        return CircleCentre(Algorithms::CircleGeometryHelper::GetWireCircleParams(wires.front()));
    }
    const IdentifyElem* element = object->AsIdentify();
    if (!element) return std::nullopt;
    int tag = 0;
    KVM::SSE::Matrix4d placement = KVM::SSE::Matrix4d::IDENTITY;
    switch (element->GetIdentifyType()) {
    case IdentifyType::Vertex: {
        if (!TopologyInfo(element).GetEntity(true, tag, placement)) return std::nullopt;
        const kvpk::VertexInfo vertex(tag);
        if (!vertex.IsValid()) return std::nullopt;
        return placement.TransformPoint(vertex.GetPoint());
    }
    case IdentifyType::Edge: {
        if (!TopologyInfo(element).GetEntity(true, tag, placement)) return std::nullopt;
        const std::optional<Vector3d> centre =
            CircleCentre(Algorithms::CircleGeometryHelper::GetEdgeCircleParams(tag));
        if (!centre) return std::nullopt;
        return placement.TransformPoint(*centre);
    }
    case IdentifyType::Face: {
        if (!TopologyInfo(element).GetEntity(false, tag, placement)) return std::nullopt;
        const kvpk::FaceInfo face(tag);
        if (face.GetSurfaceClass() != PK_CLASS_cyl && face.GetSurfaceClass() != PK_CLASS_cone) return std::nullopt;
        const std::optional<Vector3d> location = HoleAxisLocation(face);
        if (!location) return std::nullopt;
        const KVM::SSE::Matrix4d toGlobal = ConverterFunctions::GetMapToGlobal(lcs);
        bool inverted = true;
        const KVM::SSE::Matrix4d toLocal = toGlobal.Inverse(&inverted);
        if (!inverted) return std::nullopt;
        Vector3d local = toLocal.TransformPoint(placement.TransformPoint(*location));
        const kvpk::UniqueEntityPtr<int> transform(kvpk::Transf::Convert(placement));
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get({tag}, {transform.get()}, lcs);
        local.z = box.coord[5];
        return toGlobal.TransformPoint(local);
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::pair<Vector3d, Vector3d>> HoleMakingConverter::GetNotZNormal(
    AuxiliaryMovementLevelParametersAccessor* level, CKvw32Doc& document, const MCS* mcs, SafetyZone* safetyZone) {
    if (!level || level->SafetyZoneMode.GetValue() != 0) return std::nullopt;
    SelectableObject* source = level->InheritedZ.GetValue() ? safetyZone : level->Element.GetObjectInfo(document).object;
    if (source) return ConverterFunctions::GetNotZNormal(source, mcs);

    AuxiliaryOrientationParametersAccessor* orientation = level->Orientation.Get();
    Vector3d n(orientation->Rzx.GetValue().GetValue(), orientation->Rzy.GetValue().GetValue(),
               orientation->Rzz.GetValue().GetValue());
    constexpr double e = 1.1920928955078125e-7;
    if (n.Length() > e) n = n / n.Length();
    const Vector3d u = Vector3d::VZ;
    const Vector3d cross = n.Cross(u);
    const double bound = n.Length() * u.Length() * e;
    if (n.Length() < e ||
        (std::abs(cross.x) < bound && std::abs(cross.y) < bound && std::abs(cross.z) < bound))
        return std::nullopt;
    if (n.Dot(u) < -1e-8) n = -n;
    const Vector3d point(level->X.GetValueAs(KVUnits::Meter), level->Y.GetValueAs(KVUnits::Meter),
                         level->Z.GetValueAs(KVUnits::Meter));
    return std::make_pair(n, point);
}

}  // namespace Kavri::Cam::MW
