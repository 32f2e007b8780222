#include "MeshShape.h"

#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace kvgeom {
namespace {

constexpr double kVertexTolerance = 1e-7;  // metres
// Points nearer than this are welded: the edge between them would be shorter
// than the tolerances of its two vertices.
constexpr double kWeld = 2 * kVertexTolerance;
// Triangles made between two looks at `step`.
constexpr std::size_t kStepEvery = 4096;

gp_Pnt PointOf(const MeshRec& m, std::size_t i) {
  return gp_Pnt(m.points[3 * i], m.points[3 * i + 1], m.points[3 * i + 2]);
}

// Each point's vertex number: points within kWeld of an earlier one take its
// number. A grid of kWeld cells finds the near ones among the 27 cells around.
std::vector<int> WeldPoints(const MeshRec& m, std::vector<gp_Pnt>& vertices) {
  const std::size_t n = m.points.size() / 3;
  std::vector<int> vertexOf(n);
  struct CellHash {
    // Unsigned, so that the far cells' products wrap instead of overflowing.
    std::size_t operator()(const std::array<std::int64_t, 3>& c) const {
      auto bits = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
      return static_cast<std::size_t>(bits(c[0]) * 73856093u ^ bits(c[1]) * 19349663u ^ bits(c[2]) * 83492791u);
    }
  };
  std::unordered_map<std::array<std::int64_t, 3>, std::vector<int>, CellHash> cells;
  cells.reserve(n);
  // Cell numbers are held well inside the 64-bit range (so that the cells
  // around one stay numbers too); points beyond it share the outermost cells,
  // where the distance test still tells them apart.
  auto cellIndex = [](double v) {
    constexpr double kLimit = 4.0e18;
    const double cell = std::floor(v / kWeld);
    return std::isnan(cell) ? 0 : static_cast<std::int64_t>(std::clamp(cell, -kLimit, kLimit));
  };
  auto cellOf = [&](const gp_Pnt& p) {
    return std::array<std::int64_t, 3>{cellIndex(p.X()), cellIndex(p.Y()), cellIndex(p.Z())};
  };
  for (std::size_t i = 0; i < n; ++i) {
    const gp_Pnt p = PointOf(m, i);
    const auto c = cellOf(p);
    int found = -1;
    for (int dx = -1; dx <= 1 && found < 0; ++dx)
      for (int dy = -1; dy <= 1 && found < 0; ++dy)
        for (int dz = -1; dz <= 1 && found < 0; ++dz) {
          const auto it = cells.find({c[0] + dx, c[1] + dy, c[2] + dz});
          if (it == cells.end()) continue;
          for (int v : it->second)
            if (vertices[static_cast<std::size_t>(v)].Distance(p) < kWeld) {
              found = v;
              break;
            }
        }
    if (found < 0) {
      found = static_cast<int>(vertices.size());
      vertices.push_back(p);
      cells[c].push_back(found);
    }
    vertexOf[i] = found;
  }
  return vertexOf;
}

struct EdgeUse {
  TopoDS_Edge edge;
  int forward = 0;   // triangles running from the lower vertex number to the higher
  int backward = 0;  // and the other way
};

std::string PointText(const gp_Pnt& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.6g, %.6g, %.6g) mm", p.X() * 1000, p.Y() * 1000, p.Z() * 1000);
  return text;
}

}  // namespace

MeshShape MeshToShape(const MeshRec& m, const std::function<bool(std::size_t, std::size_t)>& step) {
  MeshShape result;
  BRep_Builder b;
  std::vector<gp_Pnt> points;
  const std::vector<int> vertexOf = WeldPoints(m, points);
  std::vector<TopoDS_Vertex> vertices(points.size());
  auto vertex = [&](int i) -> const TopoDS_Vertex& {
    TopoDS_Vertex& v = vertices[static_cast<std::size_t>(i)];
    if (v.IsNull()) b.MakeVertex(v, points[static_cast<std::size_t>(i)], kVertexTolerance);
    return v;
  };
  std::unordered_map<std::uint64_t, EdgeUse> edges;
  TopoDS_Shell shell;
  b.MakeShell(shell);
  const std::size_t triangles = m.triangles.size() / 3;
  std::size_t faces = 0;
  double volume = 0;  // six times the signed volume the triangles enclose, by their winding
  for (std::size_t t = 0; t < triangles; ++t) {
    if (step && t % kStepEvery == 0 && !step(t, triangles)) {
      result.stopped = true;
      result.why = "interrupted";
      return result;
    }
    const int idx[3] = {vertexOf[static_cast<std::size_t>(m.triangles[3 * t])],
                        vertexOf[static_cast<std::size_t>(m.triangles[3 * t + 1])],
                        vertexOf[static_cast<std::size_t>(m.triangles[3 * t + 2])]};
    if (idx[0] == idx[1] || idx[1] == idx[2] || idx[0] == idx[2]) continue;
    const gp_Pnt& p0 = points[static_cast<std::size_t>(idx[0])];
    const gp_Vec n = gp_Vec(p0, points[static_cast<std::size_t>(idx[1])])
                         .Crossed(gp_Vec(p0, points[static_cast<std::size_t>(idx[2])]));
    if (n.Magnitude() < 1e-18) continue;  // no area
    volume += gp_Vec(p0.XYZ()).Dot(gp_Vec(points[static_cast<std::size_t>(idx[1])].XYZ())
                                       .Crossed(gp_Vec(points[static_cast<std::size_t>(idx[2])].XYZ())));
    TopoDS_Wire w;
    b.MakeWire(w);
    for (int k = 0; k < 3; ++k) {
      const int a = idx[k], c = idx[(k + 1) % 3];
      const auto [lo, hi] = std::minmax(a, c);
      EdgeUse& use = edges[static_cast<std::uint64_t>(lo) << 32 | static_cast<std::uint32_t>(hi)];
      if (use.edge.IsNull()) {
        const gp_Pnt& pl = points[static_cast<std::size_t>(lo)];
        const gp_Pnt& ph = points[static_cast<std::size_t>(hi)];
        b.MakeEdge(use.edge, new Geom_Line(pl, gp_Dir(gp_Vec(pl, ph))), kVertexTolerance);
        b.Add(use.edge, vertex(lo).Oriented(TopAbs_FORWARD));
        b.Add(use.edge, vertex(hi).Oriented(TopAbs_REVERSED));
        b.Range(use.edge, 0.0, pl.Distance(ph));
      }
      ++(a == lo ? use.forward : use.backward);
      b.Add(w, a == lo ? use.edge : TopoDS::Edge(use.edge.Reversed()));
    }
    w.Closed(Standard_True);
    TopoDS_Face f;
    b.MakeFace(f, new Geom_Plane(p0, gp_Dir(n)), kVertexTolerance);
    b.Add(f, w);
    b.Add(shell, f);
    ++faces;
  }
  if (faces == 0) {
    result.why = "no triangle of the file has an area";
    return result;
  }
  std::size_t open = 0;
  bool consistent = true;
  const EdgeUse* firstOpen = nullptr;
  for (const auto& [key, use] : edges) {
    if (use.forward + use.backward != 2) {
      ++open;
      if (!firstOpen) firstOpen = &use;
    }
    consistent = consistent && use.forward == use.backward;
  }
  shell.Closed(open == 0);
  if (open > 0) {
    result.open = std::to_string(open) + (open == 1 ? " edge belongs" : " edges belong") +
                  " to one triangle alone or to more than two, such as the edge from " +
                  PointText(BRep_Tool::Pnt(TopExp::FirstVertex(firstOpen->edge))) + " to " +
                  PointText(BRep_Tool::Pnt(TopExp::LastVertex(firstOpen->edge)));
    result.shape = shell;
    return result;
  }
  // Triangles wound alike (each edge run once each way) enclose a positive
  // volume when they face outwards; others are left to the classifier.
  if (consistent && volume < 0) shell.Reverse();
  TopoDS_Solid solid;
  b.MakeSolid(solid);
  b.Add(solid, shell);
  if (!consistent) BRepLib::OrientClosedSolid(solid);
  result.shape = solid;
  return result;
}

}  // namespace kvgeom
