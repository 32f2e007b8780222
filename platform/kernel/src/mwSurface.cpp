#include "kavri/kernel/mwSurface.h"

#include <algorithm>
#include <cmath>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace cadcam {

void mw2dControlMatrix::Fields(kvmw::mwFieldVisitor& v) {
    std::vector<double> flat;
    std::int32_t rows = static_cast<std::int32_t>(rows_), cols = static_cast<std::int32_t>(cols_);
    if (!v.Reading())
        for (const auto& c : pts_) flat.insert(flat.end(), {c.x, c.y, c.z, c.w});
    kvmw::VisitField(v, "Rows", rows);
    kvmw::VisitField(v, "Columns", cols);
    kvmw::VisitField(v, "Points", flat);
    if (v.Reading()) {
        if (rows < 0 || cols < 0 || flat.size() != static_cast<size_t>(rows) * static_cast<size_t>(cols) * 4)
            v.Fail("control matrix size does not match its points");
        rows_ = rows;
        cols_ = cols;
        pts_.clear();
        for (size_t i = 0; i < flat.size(); i += 4) pts_.emplace_back(flat[i], flat[i + 1], flat[i + 2], flat[i + 3]);
    }
}

}  // namespace cadcam

namespace {
struct H4 {
    double x = 0, y = 0, z = 0, w = 0;
};

// Homogeneous de Boor on one parameter direction.
H4 DeBoor(const std::vector<H4>& P, int p, const std::vector<double>& U, double t) {
    int n = static_cast<int>(P.size());
    double a = U[p], b = U[n];
    t = std::clamp(t, a, b);
    int k;
    if (t >= b) {
        k = n - 1;
        while (k > p && U[k] >= b) --k;
    } else {
        k = static_cast<int>(std::upper_bound(U.begin() + p, U.begin() + n + 1, t) - U.begin()) - 1;
        k = std::clamp(k, p, n - 1);
    }
    std::vector<H4> d(p + 1);
    for (int j = 0; j <= p; ++j) d[j] = P[k - p + j];
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            int i = k - p + j;
            double den = U[i + p - r + 1] - U[i];
            double al = den > 0 ? (t - U[i]) / den : 0.0;
            d[j] = {d[j - 1].x + (d[j].x - d[j - 1].x) * al, d[j - 1].y + (d[j].y - d[j - 1].y) * al,
                    d[j - 1].z + (d[j].z - d[j - 1].z) * al, d[j - 1].w + (d[j].w - d[j - 1].w) * al};
        }
    return d[p];
}

std::string CheckSurface(const cadcam::mw2dControlMatrix& m, short ud, short vd, const cadcam::mwUVKnotVectors& k) {
    if (m.GetRows() == 0 && m.GetColumns() == 0) return {};
    if (ud < 1 || vd < 1) return "degree below 1";
    if (m.GetRows() < static_cast<size_t>(ud) + 1 || m.GetColumns() < static_cast<size_t>(vd) + 1)
        return "too few control points for the degrees";
    if (k.GetUKnots().size() != m.GetRows() + ud + 1 || k.GetVKnots().size() != m.GetColumns() + vd + 1)
        return "knot counts do not match the control points";
    for (const auto* kv : {&k.GetUKnots(), &k.GetVKnots()})
        for (size_t i = 1; i < kv->size(); ++i)
            if (!((*kv)[i] >= (*kv)[i - 1])) return "knots decrease";
    for (const auto& c : m.GetPoints())
        if (!(c.w > 0) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z))
            return "control point not finite or with a weight that is not positive";
    return {};
}
}  // namespace

mwSurface::mwSurface(const cadcam::mw2dControlMatrix& points, short uDegree, short vDegree,
                     const cadcam::mwUVKnotVectors& knots)
    : points_(points), uDegree_(uDegree), vDegree_(vDegree), knots_(knots) {
    std::string why = CheckSurface(points_, uDegree_, vDegree_, knots_);
    if (!why.empty()) throw misc::mwException(misc::mwErrorCodes::InvalidInput, ("Invalid surface: " + why).c_str());
}

mwSurface::mwSurface(const cadcam::mw2dControlMatrix& points, short uDegree, short vDegree,
                     const cadcam::mwUVKnotVectors& knots, const std::vector<mwTrimLoop>& loops, bool trimmed)
    : mwSurface(points, uDegree, vDegree, knots) {
    loops_ = loops;
    trimmed_ = trimmed;
}

cadcam::mwTPoint3d<double> mwSurface::EvaluatePoint(double u, double v) const {
    if (points_.GetRows() == 0) misc::detail::ThrowNullPointerException("control points of an empty surface");
    std::vector<H4> col(points_.GetRows());
    for (size_t i = 0; i < points_.GetRows(); ++i) {
        std::vector<H4> row(points_.GetColumns());
        for (size_t j = 0; j < points_.GetColumns(); ++j) {
            const auto& c = points_(i, j);
            row[j] = {c.x * c.w, c.y * c.w, c.z * c.w, c.w};
        }
        col[i] = DeBoor(row, vDegree_, knots_.GetVKnots(), v);
    }
    H4 h = DeBoor(col, uDegree_, knots_.GetUKnots(), u);
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

void mwSurface::Fields(kvmw::mwFieldVisitor& v) {
    std::int16_t ud = uDegree_, vd = vDegree_;
    kvmw::VisitField(v, "ControlPoints", points_);
    kvmw::VisitField(v, "UDegree", ud);
    kvmw::VisitField(v, "VDegree", vd);
    kvmw::VisitField(v, "Knots", knots_);
    kvmw::VisitField(v, "TrimLoops", loops_);
    kvmw::VisitField(v, "Trimmed", trimmed_);
    kvmw::VisitField(v, "Reversed", reversed_);
    kvmw::VisitField(v, "Mesh", mesh_);
    if (v.Reading()) {
        uDegree_ = ud;
        vDegree_ = vd;
        std::string why = CheckSurface(points_, uDegree_, vDegree_, knots_);
        if (!why.empty()) v.Fail("invalid surface: " + why);
    }
}

misc::mwAutoPointer<cadcam::mwTMesh<double>> mwTessellator::GetTessellationFromSurf(const mwSurface& s, double tol) {
    error_ = 0;
    const auto& m = s.GetControlPoints();
    if (m.GetRows() == 0 || m.GetColumns() == 0) {
        error_ = 1;
        return {};
    }
    const auto& U = s.GetKnots().GetUKnots();
    const auto& V = s.GetKnots().GetVKnots();
    double u0 = U[s.GetUDegree()], u1 = U[m.GetRows()], v0 = V[s.GetVDegree()], v1 = V[m.GetColumns()];
    // Grid density from the control net's size and the tolerance.
    auto count = [&](size_t n, short deg) {
        double extent = 0;
        for (size_t i = 0; i + 1 < m.GetPoints().size(); ++i) {
            const auto& a = m.GetPoints()[i];
            const auto& b = m.GetPoints()[i + 1];
            extent = std::max(extent, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
        }
        double t = tol > 1e-6 ? tol : 1e-6;
        int c = static_cast<int>((n - deg) * std::max(1.0, std::sqrt(extent / t)) * (deg > 1 ? 1.0 : 0.0)) + 1;
        return std::clamp(c, 1, 200);
    };
    int nu = count(m.GetRows(), s.GetUDegree()), nv = count(m.GetColumns(), s.GetVDegree());
    auto mesh = misc::mwAutoPointer<cadcam::mwTMesh<double>>(new cadcam::mwTMesh<double>(1));
    std::vector<std::vector<cadcam::mwTPoint3d<double>>> grid(nu + 1, std::vector<cadcam::mwTPoint3d<double>>(nv + 1));
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j)
            grid[i][j] = s.EvaluatePoint(u0 + (u1 - u0) * i / nu, v0 + (v1 - v0) * j / nv);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const auto &a = grid[i][j], &b = grid[i + 1][j], &c = grid[i + 1][j + 1], &d = grid[i][j + 1];
            if (s.IsReversed()) {
                mesh->AddTriangle(a, c, b);
                mesh->AddTriangle(a, d, c);
            } else {
                mesh->AddTriangle(a, b, c);
                mesh->AddTriangle(a, c, d);
            }
        }
    return mesh;
}
