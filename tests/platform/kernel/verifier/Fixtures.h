#pragma once
// Small stocks, tools and poses for the verifier tests.

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "kavri/kernel/mwTools.h"
#include "kavri/verifier/mwMachSimVerifier.h"

namespace vtest {

using Mesh = cadcam::mwTMesh<float>;
using P = cadcam::mwTPoint3d<float>;

// A box with outward-facing triangles (12).
inline mwvMeshPtr Box(P lo, P hi) {
    auto m = std::make_shared<Mesh>(1);
    P c[8] = {{lo.x(), lo.y(), lo.z()}, {hi.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), lo.z()}, {lo.x(), hi.y(), lo.z()},
              {lo.x(), lo.y(), hi.z()}, {hi.x(), lo.y(), hi.z()}, {hi.x(), hi.y(), hi.z()}, {lo.x(), hi.y(), hi.z()}};
    const int f[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : f) {
        m->AddTriangle(c[q[0]], c[q[1]], c[q[2]]);
        m->AddTriangle(c[q[0]], c[q[2]], c[q[3]]);
    }
    return mwvMeshPtr(std::shared_ptr<Mesh>(m));
}

// A bar of radius r about the Z axis from z0 to z1, as a prism of n sides whose
// faces touch the circle of radius r (the bar's volume, within the n-gon's).
inline mwvMeshPtr Bar(float r, float z0, float z1, int n = 512) {
    auto m = std::make_shared<Mesh>(1);
    const float R = r / static_cast<float>(std::cos(std::numbers::pi / n));
    for (int k = 0; k < n; ++k) {
        double a0 = 2 * std::numbers::pi * k / n, a1 = 2 * std::numbers::pi * (k + 1) / n;
        P b0(R * std::cos(a0), R * std::sin(a0), z0), b1(R * std::cos(a1), R * std::sin(a1), z0);
        P t0(b0.x(), b0.y(), z1), t1(b1.x(), b1.y(), z1);
        m->AddTriangle(P(0, 0, z0), b1, b0);
        m->AddTriangle(P(0, 0, z1), t0, t1);
        m->AddTriangle(b0, b1, t1);
        m->AddTriangle(b0, t1, t0);
    }
    return mwvMeshPtr(std::shared_ptr<Mesh>(m));
}

// A tube about the Z axis from z0 to z1, radius r0 to r1, each wall a prism of n
// sides that touches its circle.
inline mwvMeshPtr Tube(float r0, float r1, float z0, float z1, int n = 512) {
    auto m = std::make_shared<Mesh>(1);
    const float c = static_cast<float>(std::cos(std::numbers::pi / n)), R0 = r0 / c, R1 = r1 / c;
    for (int k = 0; k < n; ++k) {
        double a0 = 2 * std::numbers::pi * k / n, a1 = 2 * std::numbers::pi * (k + 1) / n;
        auto at = [](float r, double a, float z) { return P(r * std::cos(a), r * std::sin(a), z); };
        const P o0 = at(R1, a0, z0), o1 = at(R1, a1, z0), O0 = at(R1, a0, z1), O1 = at(R1, a1, z1);
        const P i0 = at(R0, a0, z0), i1 = at(R0, a1, z0), I0 = at(R0, a0, z1), I1 = at(R0, a1, z1);
        m->AddTriangle(o0, o1, O1), m->AddTriangle(o0, O1, O0);  // outside, facing out
        m->AddTriangle(i0, I1, i1), m->AddTriangle(i0, I0, I1);  // bore, facing the axis
        m->AddTriangle(i0, i1, o1), m->AddTriangle(i0, o1, o0);  // bottom, facing down
        m->AddTriangle(I0, O1, I1), m->AddTriangle(I0, O0, O1);  // top, facing up
    }
    return mwvMeshPtr(std::shared_ptr<Mesh>(m));
}

inline mwvFrame At(double x, double y, double z) {
    mwvFrame f;
    f.position = P(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return f;
}

// The tool axis turned from +Z towards +X by `degrees`.
inline mwvFrame Tilted(double x, double y, double z, double degrees) {
    mwvFrame f = At(x, y, z);
    double h = degrees * std::numbers::pi / 360.0;
    f.rotation[0] = static_cast<float>(std::cos(h));
    f.rotation[2] = static_cast<float>(std::sin(h));
    return f;
}

inline misc::mwAutoPointer<cadcam::mwTool> Tool(cadcam::mwTool* t) { return misc::mwAutoPointer<cadcam::mwTool>(t); }
inline misc::mwAutoPointer<cadcam::mwTool> Flat(double d, double flute = 30, double length = 40) {
    return Tool(new mwEndMill(d, {}, flute, length, {}, 1));
}
inline misc::mwAutoPointer<cadcam::mwTool> Ball(double d, double flute = 30, double length = 40) {
    return Tool(new mwSphereMill(d, {}, flute, length, {}, 1));
}
inline misc::mwAutoPointer<cadcam::mwTool> Bull(double d, double rc, double flute = 30, double length = 40) {
    return Tool(new mwBullMill(d, {}, flute, length, {}, rc, 1));
}

// Settings: every part removes; optionally also reports.
inline mwvToolSettings Removing(bool reports = false) {
    mwvToolSettings s;
    for (auto& g : s.groups) {
        g[mwvToolSettings::Removes] = 1;
        g[mwvToolSettings::Reports] = reports ? 1 : 0;
    }
    return s;
}

// A verifier over one stock with one tool (id 1) selected and removing.
inline std::unique_ptr<mwMachSimVerifier> Make(float precision, const std::vector<mwvMeshPtr>& stock,
                                                const misc::mwAutoPointer<cadcam::mwTool>& tool,
                                                const mwvToolSettings& settings = Removing()) {
    auto v = mwMachSimVerifier::Create();
    v->SetPrecision(precision);
    v->SetStock(stock, -1.0f, P(0, 0, 0), P(0, 0, 0));
    v->AddTool(tool, 1);
    v->SetCurrentTool(1);
    v->SetToolSettings(settings, true);
    return v;
}

// Highest material of the column through (x, y); -inf when it is empty.
inline float Top(const mwMachSimVerifier& v, double x, double y) {
    auto c = v.GetColumn(x, y);
    return c.empty() ? -INFINITY : c.back().second;
}

// Signed volume of a closed mesh.
inline double Volume(const Mesh& m) {
    double v = 0;
    const auto& p = m.GetPoints();
    for (const auto& t : m.GetTriangles()) {
        const auto &a = p[t.points[0]], &b = p[t.points[1]], &c = p[t.points[2]];
        v += double(a.x()) * (double(b.y()) * c.z() - double(b.z()) * c.y()) -
             double(a.y()) * (double(b.x()) * c.z() - double(b.z()) * c.x()) +
             double(a.z()) * (double(b.x()) * c.y() - double(b.y()) * c.x());
    }
    return v / 6;
}

// Every edge used once in each direction.
inline bool IsClosed(const Mesh& m) {
    std::map<std::pair<int, int>, int> edges;
    for (const auto& t : m.GetTriangles())
        for (int k = 0; k < 3; ++k) ++edges[{t.points[k], t.points[(k + 1) % 3]}];
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

// Export settings of a result mesh: closed, faces merged within a fifth of the cell.
inline mwvExportSettings Closed(mwMachSimVerifier& v) {
    auto s = v.GetMeshSettings();
    s.closedExport = 1;
    v.SetMeshSettings(s);
    mwvExportSettings e;
    e.tolerance = v.GetPrecision() / 5;
    e.mergeFaces = 1;
    return e;
}

}  // namespace vtest
