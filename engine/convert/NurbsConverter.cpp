#include "engine/convert/NurbsConverter.h"

#include "engine/framework/PkEntityHelpers.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Operation.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <map>

namespace Kavri::Cam::MW {

namespace {

std::vector<double> ExpandKnots(int count, const double* knots, const int* multiplicities) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        for (int m = 0; m < multiplicities[i]; ++m) out.push_back(knots[i]);
    return out;
}

// The standard form of a B-curve; an empty form (flushed) when the kernel
// refuses. Its arrays are freed with the holder.
struct BCurveForm {
    explicit BCurveForm(PK_BCURVE_t curve) {
        if (PK_BCURVE_ask(curve, &sf) != PK_ERROR_no_errors) {
            FlushPkError();
            sf = PK_BCURVE_sf_t{0, 0, 0, PK_LOGICAL_false, nullptr, 0, nullptr, nullptr, PK_LOGICAL_false,
                                PK_LOGICAL_false};
        }
        vertices.Reset(sf.vertex);
        multiplicities.Reset(sf.knot_mult);
        knots.Reset(sf.knot);
    }
    bool Empty() const { return sf.n_vertices <= 0 || sf.degree < 1 || sf.vertex_dim < 2; }
    std::vector<double> Knots() const { return ExpandKnots(sf.n_knots, sf.knot, sf.knot_mult); }

    PK_BCURVE_sf_t sf{};
    PkMemoryGuard vertices, multiplicities, knots;
};

// A 2D B-curve in parameter space: u, v and the weight as they are.
mwCurve ParameterCurve(PK_BCURVE_t curve) {
    const BCurveForm form(curve);
    if (form.Empty()) return {};
    std::vector<cadcam::mwUVControlPoint> points;
    points.reserve(static_cast<size_t>(form.sf.n_vertices));
    for (int i = 0; i < form.sf.n_vertices; ++i) {
        const double* v = form.sf.vertex + static_cast<size_t>(i) * form.sf.vertex_dim;
        cadcam::mwUVControlPoint p(v[0], v[1], 1.0);
        if (form.sf.vertex_dim >= 3) p.w = v[2];
        points.push_back(p);
    }
    return mwCurve(points, static_cast<short>(form.sf.degree), form.Knots());
}

double Distance(const KVM::SSE::Vector3d& a, const KVM::SSE::Vector3d& b) { return (a - b).Length(); }
bool Meets(double distance) { return distance > -1e-4 && distance < 1e-4; }

}  // namespace

PkMemoryTags CopyToPkMemory(const std::vector<int>& tags) {
    PkMemoryTags out;
    if (tags.empty()) return out;
    void* memory = nullptr;
    if (PK_MEMORY_alloc(tags.size() * sizeof(int), &memory) != PK_ERROR_no_errors || !memory) {
        FlushPkError();
        return out;
    }
    std::memcpy(memory, tags.data(), tags.size() * sizeof(int));
    out.tags = static_cast<int*>(memory);
    out.count = static_cast<int>(tags.size());
    return out;
}

mwCurve NurbsConverter::ConvertBCurve(PK_BCURVE_t curve) const {
    const BCurveForm form(curve);
    if (form.Empty()) return {};
    const double factor = GetUnitFactor(KVUnits::Meter, GetLengthUnit());
    std::vector<cadcam::mwControlPoint> points;
    points.reserve(static_cast<size_t>(form.sf.n_vertices));
    for (int i = 0; i < form.sf.n_vertices; ++i) {
        const double* v = form.sf.vertex + static_cast<size_t>(i) * form.sf.vertex_dim;
        cadcam::mwControlPoint p;
        p.x = v[0] * factor;
        p.y = v[1] * factor;
        if (form.sf.vertex_dim >= 3) p.z = v[2] * factor;
        if (form.sf.vertex_dim >= 4) p.w = v[3];  // the weight carries no length
        points.push_back(p);
    }
    return mwCurve(points, static_cast<short>(form.sf.degree), form.Knots());
}

std::unique_ptr<mwCurvArray> NurbsConverter::ConvertWires(const int& wire, bool keepEdgeCurves, bool deleteRedundant) {
    if (wire == PK_ENTITY_null) return nullptr;
    PK_BODY_type_t type = 0;
    if (PK_BODY_ask_type(wire, &type) != PK_ERROR_no_errors) {
        FlushPkError();
        return nullptr;
    }
    if (type != PK_BODY_type_wire_c && type != PK_BODY_type_sheet_c) return nullptr;

    auto result = std::make_unique<mwCurvArray>();
    // Splitting changes the body it splits: the pieces come from a copy,
    // deleted with them afterwards.
    kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(wire);
    if (!copy) return nullptr;
    std::vector<kvpk::UniqueEntityPtr<int>> pieces;
    {
        int count = 0;
        PK_BODY_t* split = nullptr;
        const kvpk::WireAccessor whole(copy.get());
        if (whole.Disjoin(count, split) && count > 0) {
            const PkMemoryGuard guard(split);
            const int first = copy.release();
            for (int i = 0; i < count; ++i) pieces.emplace_back(split[i]);
            if (std::none_of(split, split + count, [first](int b) { return b == first; })) pieces.emplace_back(first);
        } else {
            pieces.push_back(std::move(copy));
        }
    }

    for (const auto& piece : pieces) {
        if (deleteRedundant) {
            kvpk::DeleteRedundant redundant;
            redundant.Run(piece.get());  // a wire it cannot tidy is converted as it is
        }
        kvpk::WireAccessor accessor(piece.get());
        accessor.ResetOrderedEdges();
        accessor.InitOrderedEdges();
        PkMemoryTags edges = CopyToPkMemory(accessor.GetInfo().edges);
        if (!edges.tags && PK_BODY_ask_edges(piece.get(), &edges.count, &edges.tags) != PK_ERROR_no_errors) {
            FlushPkError();
            edges = PkMemoryTags{};
        }
        const PkMemoryGuard edgesGuard(edges.tags);

        std::vector<mwCurve> curves;
        for (int i = 0; i < edges.count; ++i) {
            PK_CURVE_t curve = PK_ENTITY_null;
            PK_CLASS_t curveClass = 0;
            PK_VECTOR_t ends[2];
            PK_INTERVAL_t interval{{0.0, 0.0}};
            PK_LOGICAL_t sense = PK_LOGICAL_true;
            if (PK_EDGE_ask_geometry(edges.tags[i], PK_LOGICAL_true, &curve, &curveClass, ends, &interval, &sense) !=
                PK_ERROR_no_errors) {
                FlushPkError();
                curve = PK_ENTITY_null;
                interval = PK_INTERVAL_t{{0.0, 0.0}};
                sense = PK_LOGICAL_true;
            }
            MakeBCurve bcurve;
            if (!bcurve.Run(curve, interval)) return nullptr;
            mwCurve converted = ConvertBCurve(bcurve.bcurve);
            bcurve.Clear();
            if (converted.IsEmpty()) continue;
            if (!sense) converted.Reverse();
            curves.push_back(std::move(converted));
        }
        if (curves.empty()) continue;
        if (keepEdgeCurves) {
            for (const mwCurve& c : curves) result->AddCurve(c);
            continue;
        }
        mwCurve joined = curves.front();
        for (size_t i = 1; i < curves.size(); ++i) joined = JoinCurves(joined, curves[i]);
        result->AddCurve(joined);
    }
    return result;
}

std::optional<mwCurve> NurbsConverter::ConvertSegment(const KVM::SSE::Vector3d& start,
                                                     const KVM::SSE::Vector3d& end) const {
    // The line a segment body's edge lies on, over the edge's interval: the
    // same B-curve as the body's edge gives, for a fraction of its cost.
    std::vector<int> lines;
    std::vector<PK_INTERVAL_t> intervals;
    if (!Algorithms::CreatePolyline({start, end}, lines, intervals)) return std::nullopt;
    const kvpk::UniqueEntityPtr<int> line(lines.front());
    MakeBCurve bcurve;
    if (!bcurve.Run(line.get(), intervals.front())) return std::nullopt;
    mwCurve converted = ConvertBCurve(bcurve.bcurve);
    bcurve.Clear();
    if (converted.IsEmpty()) return std::nullopt;
    return converted;
}

std::pair<KVM::SSE::Vector3d, KVM::SSE::Vector3d> NurbsConverter::GetCurveEnds(const mwCurve& curve) {
    const auto& knots = curve.GetKnotVector();
    if (knots.empty()) return {};
    return {FromMwPoint(curve.EvaluatePoint(knots.front())), FromMwPoint(curve.EvaluatePoint(knots.back()))};
}

mwCurve NurbsConverter::JoinCurves(const mwCurve& a, const mwCurve& b) {
    const auto [a0, a1] = GetCurveEnds(a);
    const auto [b0, b1] = GetCurveEnds(b);
    const double d1 = Distance(a0, b1), d2 = Distance(a1, b0);
    if (Meets(d2) && d2 - d1 < 1e-5) return a + b;
    if (Meets(d1)) return b + a;
    mwCurve reversed = b;
    reversed.Reverse();
    const double d3 = Distance(a0, b0), d4 = Distance(a1, b1);
    if (Meets(d3) && d3 - d4 < 1e-5) return reversed + a;
    if (Meets(d4)) return a + reversed;
    return a + b;
}

std::unique_ptr<mwCurvArray> NurbsConverter::ReverseCurveOrder(const mwCurvArray* array) {
    if (!array) return nullptr;
    auto out = std::make_unique<mwCurvArray>(*array);
    const size_t n = array->Size();
    for (size_t i = 0; i < n; ++i) out->SetCurve(n - 1 - i, array->GetCurve(i));
    return out;
}

std::unique_ptr<mwSurfArray> NurbsConverter::ConvertBody(int body, const KVM::SSE::Matrix4d* placement) {
    if (body == PK_ENTITY_null || kvpk::EntityAccessor(body).GetClass() != PK_CLASS_body) return nullptr;
    auto result = std::make_unique<mwSurfArray>();
    const kvpk::UniqueEntityPtr<int> copy = CopyAndTransformPkBody(body, placement, 1e-6);
    int count = 0;
    PK_FACE_t* faces = nullptr;
    if (!copy || PK_BODY_ask_faces(copy.get(), &count, &faces) != PK_ERROR_no_errors) {
        if (copy) FlushPkError();
        count = 0;
        faces = nullptr;
    }
    const PkMemoryGuard guard(faces);
    for (int i = 0; i < count; ++i)
        if (std::unique_ptr<mwSurface> surface = ConvertFace(faces[i])) result->AddSurface(*surface);
    return result;
}

std::unique_ptr<mwSurface> NurbsConverter::ConvertFace(int face) {
    if (face == PK_ENTITY_null || kvpk::EntityAccessor(face).GetClass() != PK_CLASS_face) return nullptr;
    FaceOutputSurfTrimmed output;
    if (!output.Run(face)) return nullptr;
    const std::optional<std::vector<mwTrimLoop>> loops = ConvertTrimLoops(output.trimData);
    if (!loops) return nullptr;  // a face without its loops would be machined untrimmed
    std::unique_ptr<mwSurface> surface = ConvertBSurface(output.surface, *loops);
    surface->SetReversed(output.sense != PK_LOGICAL_true);
    mwTessellator tessellator;
    const auto mesh = tessellator.GetTessellationFromSurf(*surface, 0.1);
    if (tessellator.GetTessellationErrorCode() != 0) return nullptr;
    if (!mesh) misc::detail::ThrowNullPointerException("tessellation of a face");
    surface->SetMesh(mesh);
    return surface;
}

std::optional<std::vector<mwTrimLoop>> NurbsConverter::ConvertTrimLoops(const PK_TRIM_DATA_t& trim) {
    std::map<uint64_t, std::vector<mwCurve>> byLoop;
    for (int i = 0; i < trim.n_spcurves; ++i) {
        PK_SPCURVE_sf_t sf{0, 0};
        if (PK_SPCURVE_ask(trim.spcurves[i], &sf) != PK_ERROR_no_errors) {
            FlushPkError();
            return std::nullopt;
        }
        mwCurve curve = ParameterCurve(sf.curve);
        if (curve.IsEmpty()) return std::nullopt;
        const auto key = static_cast<uint64_t>(static_cast<int64_t>(trim.trim_loop[i]));
        byLoop[key].push_back(std::move(curve));
    }
    std::vector<mwTrimLoop> loops;
    loops.reserve(byLoop.size());
    for (const auto& [number, curves] : byLoop) {
        mwCurve loop = curves.front();
        for (size_t i = 1; i < curves.size(); ++i) loop = loop + curves[i];
        loops.emplace_back(loop);
    }
    return loops;
}

std::unique_ptr<mwSurface> NurbsConverter::ConvertBSurface(int bsurface, const std::vector<mwTrimLoop>& loops) {
    PK_BSURF_sf_t sf{};
    if (PK_BSURF_ask(bsurface, &sf) != PK_ERROR_no_errors) {
        FlushPkError();
        sf = PK_BSURF_sf_t{};
    }
    const PkMemoryGuard vertices(sf.vertex), uMultiplicities(sf.u_knot_mult), vMultiplicities(sf.v_knot_mult),
        uKnots(sf.u_knot), vKnots(sf.v_knot);
    if (sf.n_u_vertices <= 0 || sf.n_v_vertices <= 0 || sf.vertex_dim < 3) return std::make_unique<mwSurface>();

    const double factor = GetUnitFactor(KVUnits::Meter, GetLengthUnit());
    cadcam::mw2dControlMatrix points(static_cast<size_t>(sf.n_u_vertices), static_cast<size_t>(sf.n_v_vertices));
    for (size_t i = 0; i < points.GetRows(); ++i)
        for (size_t j = 0; j < points.GetColumns(); ++j) {
            const double* v = sf.vertex + (i * points.GetColumns() + j) * static_cast<size_t>(sf.vertex_dim);
            cadcam::mwControlPoint& p = points(i, j);
            p = cadcam::mwControlPoint(v[0] * factor, v[1] * factor, v[2] * factor, 1.0);
            if (sf.vertex_dim >= 4) p.w = v[3];
        }
    const std::vector<double> u = ExpandKnots(sf.n_u_knots, sf.u_knot, sf.u_knot_mult);
    const std::vector<double> v = ExpandKnots(sf.n_v_knots, sf.v_knot, sf.v_knot_mult);
    cadcam::mwUVKnotVectors knots(u.size(), v.size());
    for (size_t i = 0; i < u.size(); ++i) knots.SetUKnot(i, u[i]);
    for (size_t i = 0; i < v.size(); ++i) knots.SetVKnot(i, v[i]);
    const auto ud = static_cast<short>(sf.u_degree), vd = static_cast<short>(sf.v_degree);
    if (loops.empty()) return std::make_unique<mwSurface>(points, ud, vd, knots);
    return std::make_unique<mwSurface>(points, ud, vd, knots, loops, true);
}

mwCurve NurbsConverter::MakeArcCurve(const KVM::SSE::Vector3d& start, const KVM::SSE::Vector3d& end,
                                     const KVM::SSE::Vector3d& center, const KVM::SSE::Vector3d& normal,
                                     int direction) {
    const mathdef::mwTVector3<double> s = ToMwPoint(start), e = ToMwPoint(end), c = ToMwPoint(center);
    const mathdef::mwTVector3<double> nRaw = ToMwPoint(normal);
    const double length = std::sqrt(nRaw.x() * nRaw.x() + nRaw.y() * nRaw.y() + nRaw.z() * nRaw.z());
    const mathdef::mwTVector3<double> n = length > 0 ? nRaw * (1.0 / length) : nRaw;
    const mathdef::mwTVector3<double> cs = c - s;
    const double along = cs.x() * n.x() + cs.y() * n.y() + cs.z() * n.z();
    const mathdef::mwTVector3<double> projected = c - n * along;
    const mathdef::mwTVector3<double> r = projected - s;
    const double radius = std::sqrt(r.x() * r.x() + r.y() * r.y() + r.z() * r.z());
    return mwGeos2Nurbs::Convert(geoDef::mwTArcCircleFactory<double>::Create(s, e, projected, n, radius, direction, {}));
}

mwCurve NurbsConverter::MakeLineCurve(const KVM::SSE::Vector3d& start, const KVM::SSE::Vector3d& end) {
    return mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create(ToMwPoint(start), ToMwPoint(end), {}));
}

}  // namespace Kavri::Cam::MW
